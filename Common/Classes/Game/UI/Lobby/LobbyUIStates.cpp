// The hub's requests: the handlers that send them, the polling of their replies by state, the back key
// and the answers to the notice dialog.
#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/LobbyTables.h"
#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Game/Scene/ContainerLayers.h"
#include "Common/Classes/Game/Scene/GameScenes.h"
#include "Common/Classes/Game/UI/Lobby/LobbyServices.h"
#include "Common/Classes/Game/UI/Lobby/LobbyUI.h"
#include "Common/Classes/Game/UI/Lobby/UserInfoUI.h"
#include "Common/Classes/Game/UI/NoticePopUp/NoticePopUpUI.h"
#include "Common/Classes/Game/UI/ScreenFlow.h"
#include "Common/Classes/Game/UI/Tutorial/SystemTutorialUI.h"
#include "Common/Classes/Manager/IndicatorManager.h"
#include "Common/Classes/Manager/SoundManager.h"
#include "Common/Classes/Network/Account.h"
#include "Common/Classes/Network/GameLobby.h"
#include "Common/Classes/Network/GameRoom.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/Value.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Scene/Director.h"
#include "Engine/Sprites/Sprite.h"

namespace {

constexpr int kSoundButton = 1;
// These numbers select the text that NoticePopUpUI shows. The quit question and the failure
// notices share one id space, so a new constant must not reuse an id.
constexpr int kNoticeJoinRoomFail = 39;
constexpr int kNoticeQuickMatchFail = 41;
constexpr int kNoticeRejoinFail = 52;
constexpr int kNoticeDisconnected = 61;
constexpr int kNoticeQuit = 100;
constexpr int kNoticePlatformWarning = 101;
// The tutorial whose multiplayer button leads to the unification map.
constexpr int kUnificationTutorial = 74;
constexpr int kUnificationLayerTag = 2;
constexpr int kReconnectGame = 3;
// Passed to ScreenFlow::ChangeScene after ReadyGame has prepared the rejoined game; it is a scene
// number and unrelated to kUnificationLayerTag, which has the same value.
constexpr int kPlayScene = 2;
// The only links the review may open: the store's own.
const char* const kStoreScheme = "market://";

IndicatorManager* Spinner() {
    return IndicatorManager::Instance();
}

// The review information: entry 0's number marks the question enabled, entry 1's marks it asked, entry
// 3's text is the store link (the account leaves it empty: the question is then never asked).
bool ReviewFlag(const _REVIEW_INFO& info, std::size_t entry) {
    // An entry beyond the end of the list counts as not set, so a short or empty list reads as
    // "not enabled" and "not asked" instead of being indexed out of range.
    return info.entries.size() > entry && info.entries[entry].first != 0;
}

void MarkReviewAsked(_REVIEW_INFO& info) {
    // The list may be shorter than two entries, so it is grown before entry 1 is written. The
    // added entries start with number 0, which leaves the enabled flag in entry 0 off if it was
    // not there before.
    if (info.entries.size() < 2) info.entries.resize(2);
    info.entries[1].first = 1;
}

std::string ReviewLink(const _REVIEW_INFO& info) {
    return info.entries.size() > 3 ? info.entries[3].second : std::string();
}

// The players of a quick match: column 10 of "singlescenario" row 101.
int QuickMatchPlayers() {
    const auto* table = DataManager::Instance()->GetTable<SingleScenarioData>("singlescenario");
    const _SINGLESCENARIO_DATA* row =
        table != nullptr ? table->GetDataByIndex(LobbyUI::kQuickMatchMap) : nullptr;
    // The id is compared again because the lookup may hand back a row other than the one asked
    // for; without a matching row the player count is 0.
    return row != nullptr && row->id == LobbyUI::kQuickMatchMap ? row->matchPlayerNum : 0;
}

}  // namespace

// Every timed request goes through here, so that the clock starts at zero with the state. Setting
// m_state alone would leave the seconds of an earlier request running, and the new one could time
// out at once.
void LobbyUI::BeginRequest(int state) {
    m_state = state;
    m_requestSeconds = 0.0f;
}

bool LobbyUI::RequestTimedOut() const {
    // The comparison is strict: a request that has waited exactly the timeout is still waiting.
    // The polling methods treat a timeout like a failed reply.
    return m_requestSeconds > GetRequestTimeout();
}

// ---------------------------------------------------------------------------------------------------
// Handlers

// The touch phases of the three buttons that light up while held: down lights the button alone, up
// outside puts every button back; true for the press that acts (up inside).
bool LobbyUI::ButtonPhase(engine::Ref* sender, engine::ControlEvent event) {
    auto* button = dynamic_cast<engine::ControlButton*>(sender);
    if (event == engine::control_event::kTouchDown) {
        // All buttons are disabled first and the pressed one is enabled again after it; in the
        // reverse order the held button would be switched off too and its release would not
        // arrive.
        SetEnableButton(false);
        if (button != nullptr) {
            button->setEnabled(true);
            button->setHighlighted(true);
        }
        return false;
    }
    if (event == engine::control_event::kTouchUpOutside) {
        SetEnableButton(true);
        if (button != nullptr) button->setHighlighted(false);
        return false;
    }
    // Every event other than the two above ends here, so the caller acts on it. The buttons
    // disabled on touch down stay disabled, and the caller keeps them so until its reply is
    // handled.
    return true;
}

void LobbyUI::onBtn_Rank(engine::Ref*, engine::ControlEvent) {
    // While the quit question is open the state must stay LOBBY_STATE_EXIT_ASKED, because
    // doNoticeNotification reads it to know which question was answered. A request started now
    // would overwrite it, so each button handler begins with this check.
    if (m_state == LOBBY_STATE_EXIT_ASKED) return;
    SoundManager::Instance()->PlayEffectSound(kSoundButton);
    Services().RequestRanking(TheAccount().userInfo.uid);
    Spinner()->Start(this);
    // m_ready stays false until UpdateLobbyReply has handled the answer, the failure or the
    // timeout.
    m_ready = false;
    BeginRequest(LOBBY_STATE_RANKING);
    SetEnableButton(false);
}

void LobbyUI::onBtn_Achievement(engine::Ref* sender, engine::ControlEvent event) {
    if (m_state == LOBBY_STATE_EXIT_ASKED) return;
    // The touch phases only change the look of the buttons; the sound and the request come with
    // the event for which ButtonPhase returns true.
    if (!ButtonPhase(sender, event)) return;
    SoundManager::Instance()->PlayEffectSound(kSoundButton);
    SetEnableButton(false);
    Services().RequestAchievement();
    Spinner()->Start(this);
    m_ready = false;
    BeginRequest(LOBBY_STATE_ACHIEVEMENT);
}

void LobbyUI::onBtn_Mission(engine::Ref* sender, engine::ControlEvent event) {
    if (m_state == LOBBY_STATE_EXIT_ASKED) return;
    if (!ButtonPhase(sender, event)) return;
    SoundManager::Instance()->PlayEffectSound(kSoundButton);
    SetEnableButton(false);
    Services().RequestDailyAchievement();
    Spinner()->Start(this);
    m_ready = false;
    BeginRequest(LOBBY_STATE_DAILY_MISSION);
}

void LobbyUI::onBtn_BookShelf(engine::Ref*, engine::ControlEvent) {
    if (m_state == LOBBY_STATE_EXIT_ASKED) return;
    SoundManager::Instance()->PlayEffectSound(kSoundButton);
    SetEnableButton(false);
    Services().RequestCollectList();
    Spinner()->Start(this);
    m_ready = false;
    BeginRequest(LOBBY_STATE_BOOK_SHELF);
}

void LobbyUI::onBtn_Vip(engine::Ref*, engine::ControlEvent) {
    if (m_state == LOBBY_STATE_EXIT_ASKED) return;
    SoundManager::Instance()->PlayEffectSound(kSoundButton);
    const _UserInfoDetail& user = TheAccount().userInfo;
    // The popup opens at once for a player with VIP level 0 or with VIP seconds left. Only a level
    // above 0 whose seconds have run down to 0, for example level 3 with 0 seconds, asks the
    // service first; UpdateLobbyReply then opens the same popup.
    if (user.vipLevel == 0 || user.vipSeconds != 0) {
        addPopup(LobbyPopup::Vip);
        return;
    }
    Services().RequestVipInfo();
    Spinner()->Start(this);
    BeginRequest(LOBBY_STATE_VIP);
    SetEnableButton(false);
}

void LobbyUI::onBtn_Googleplay(engine::Ref*, engine::ControlEvent) {
    if (m_state == LOBBY_STATE_EXIT_ASKED) return;
    SoundManager::Instance()->PlayEffectSound(kSoundButton);
    // There are three cases: a signed-in player gets the achievement request, a player whose
    // googlePlayState is not 0 is sent to the login, and everyone else sees the platform notice.
    // Only the first case starts a polled request.
    if (Services().IsGoogleSignedIn()) {
        Services().RequestAchievement();
        Spinner()->Start(this);
        m_ready = false;
        BeginRequest(LOBBY_STATE_PLATFORM_ACHIEVEMENT);
        SetEnableButton(false);
    } else if (TheAccount().userInfo.googlePlayState != 0) {
        Services().SetGooglePlayServiceLogin();
    } else {
        NoticePopUpUI::Load(kNoticePlatformWarning, false, this);
    }
}

void LobbyUI::onBtn_gamemultistart(engine::Ref*, engine::ControlEvent) {
    if (m_state == LOBBY_STATE_EXIT_ASKED) return;
    SoundManager::Instance()->PlayEffectSound(kSoundButton);
    // The tutorial is tested before the lock and the energy, so its step reaches the unification
    // map even when the multiplayer button is still locked or the player has no energy.
    if (m_tutorial != nullptr && SystemTutorialUI::_tutorialType == kUnificationTutorial) {
        LobbyDadivEdScene* scene = LobbyDadivEdScene::create();
        LobbyDadivEdLayer* layer = LobbyDadivEdLayer::create();
        if (scene == nullptr || layer == nullptr) return;
        layer->setTag(kUnificationLayerTag);
        scene->SetLayer(layer);
        // The layer is both registered with the scene through SetLayer and added as its child;
        // being a child is what makes it part of the running scene.
        scene->addChild(layer);
        engine::log("Basic Scene : Option : %d", kUnificationLayerTag);
        engine::Director::getInstance().replaceScene(scene);
        return;
    }
    if (_sLockMulty != nullptr && _sLockMulty->isVisible()) {
        ShowLockNotice(3);
        return;
    }
    if (TheAccount().userInfo.energy != 0) {
        RequestQuickMatch();
    } else {
        SetChargeEnergyPopUp();
    }
}

// First of two stages: this asks the lobby service for the match information, and
// UpdateQuickMatchInfo sends the actual match request once that has succeeded. Callers check lock
// and energy beforehand, as nothing is checked here.
void LobbyUI::RequestQuickMatch() {
    BeginRequest(LOBBY_STATE_QUICK_MATCH_INFO);
    Spinner()->Start(this);
    m_ready = false;
    SetEnableButton(false);
    Services().GetQuickMatchInfo(kQuickMatchMap, QuickMatchPlayers());
}

void LobbyUI::tryPopMailBoxUI() {
    // The old list is emptied before the new one is requested, so mails of an earlier visit do not
    // remain in it while the reply is on its way. The popup opens from UpdateLobbyReply when the
    // list has arrived.
    Services().ClearMailList();
    Services().RequestMailList();
    Spinner()->Start(this);
    BeginRequest(LOBBY_STATE_MAILBOX);
    m_ready = false;
    SetEnableButton(false);
}

bool LobbyUI::isEnableExit() const {
    // The start-up counts as running between its first step and LOBBY_INIT_DONE; LOBBY_INIT_NONE
    // means that it has not begun. UpdateLobbyReply uses the same test.
    const bool startUpRunning = m_step != LOBBY_INIT_NONE && m_step != LOBBY_INIT_DONE;
    return m_popup == LobbyPopup::None && !m_pageOpen && !m_pagePending && m_topBar != nullptr &&
           !m_topBar->GetHaveBackButton() && m_state == LOBBY_STATE_IDLE && !m_topBar->IsOpenUserInfo() &&
           !startUpRunning;
}

void LobbyUI::keyBackClicked() {
    if (NoticePopUpUI::isExistSystemMessage) return;
    // Quitting is offered only from the bare hub: an open popup or page, a running request or an
    // unfinished start-up makes the back key do nothing here.
    if (!isEnableExit()) return;
    NoticePopUpUI::Load(kNoticeQuit, true, this);
    // This state blocks the button handlers and makes the next notice answer count as the answer
    // to the quit question.
    m_state = LOBBY_STATE_EXIT_ASKED;
    if (m_topBar != nullptr) m_topBar->SetExitConfirmation(true);
}

// Asks for a review at most once and returns true when the question was shown, so the caller knows
// that it has to wait for the answer. With entry 0 set and no entry 1 in the list the question is
// asked; once MarkReviewAsked has set entry 1, or reviewState is not 0, it is not.
bool LobbyUI::ReviewState() {
    Account& account = TheAccount();
    const _REVIEW_INFO& info = account.GetReviewInfo();
    if (account.userInfo.reviewState != 0 || ReviewFlag(info, 1) || !ReviewFlag(info, 0)) return false;
    m_state = LOBBY_STATE_REVIEW_ASKED;
    NoticePopUpUI::Load("lobbyui_review_title", "lobbyui_review_content", true, this);
    return true;
}

// The notice dialog reports through one string: "0" registers it as the open popup, "1" and "2"
// close it with one of its two answers. The dialog does not say which question it asked, so
// m_state, and for the deletion notice m_step, decide what the answer means.
void LobbyUI::doNoticeNotification(engine::Ref* object) {
    auto* answer = dynamic_cast<engine::String*>(object);
    if (answer == nullptr) return;
    const std::string text = answer->getString();
    if (text == "0") {
        addPopup(LobbyPopup::Notice);
    } else if (text == "1") {
        removePopup();
        if (m_state == LOBBY_STATE_REVIEW_ASKED) {
            // Marked before the reply arrives, so that the question does not come back whatever
            // the service answers. The start-up step is finished later, by FinishReview.
            MarkReviewAsked(TheAccount().reviewInfo);
            Services().MarketReview();
            BeginRequest(LOBBY_STATE_REVIEW_REPLY);
        } else if (m_state == LOBBY_STATE_EXIT_ASKED) {
            m_state = LOBBY_STATE_IDLE;
        } else if (m_step == LOBBY_INIT_DELETION_NOTICE) {
            FinishCurrentInitializeStep();
        }
    } else if (text == "2") {
        removePopup();
        if (m_state == LOBBY_STATE_REVIEW_ASKED) {
            m_state = LOBBY_STATE_IDLE;
            MarkReviewAsked(TheAccount().reviewInfo);
            // With the review declined there is no reply to wait for, so the start-up goes on at
            // once.
            FinishCurrentInitializeStep();
        } else if (m_state == LOBBY_STATE_EXIT_ASKED) {
            m_state = LOBBY_STATE_IDLE;
            if (m_topBar != nullptr) m_topBar->SetExitConfirmation(false);
        }
    }
}

void LobbyUI::animationCallBack(const std::string&) {
    // Every finished animation of the layout calls this, whatever its name; only the flag set by
    // UpdateQuickMatch tells that "UIOut" was played to leave for the room. It is cleared before
    // the scene is replaced, so a second call does nothing.
    if (!m_roomScenePending) return;
    Services().ClearRoomStoryMode();
    m_roomScenePending = false;
    engine::Director::getInstance().replaceScene(GameRoomScene::Scene());
}

void LobbyUI::CheckGooglePlayService() {
    const auto* table = DataManager::Instance()->GetTable<AchievementData>("achievement");
    if (table == nullptr) return;
    std::vector<std::string> keys;
    for (int id : Services().GetCompletedAchievements()) {
        for (const auto& row : table->GetContainer()) {
            if (row->id != id) continue;
            // Achievements without a counterpart on the platform carry "none" or an empty id and
            // are passed over. The first row with the id decides, since the loop stops there.
            if (row->platformId != "none" && !row->platformId.empty()) keys.push_back(row->platformId);
            break;
        }
    }
    for (const std::string& key : keys)
        Services().UnlockGoogleAchievement(key);
}

// ---------------------------------------------------------------------------------------------------
// Polling

// The lobby service's reply to the list requests of the buttons.
bool LobbyUI::UpdateLobbyReply() {
    // Returns false only when the scene was replaced, in which case the caller must not go on
    // working with this lobby.
    const GameLobby& lobby = Services().GetLobby();
    const bool answered = lobby.command == GameLobbyType::kDoneCommand;
    const bool listState = m_state == LOBBY_STATE_MAIL_REFRESH || m_state == LOBBY_STATE_RANKING ||
                           m_state == LOBBY_STATE_ACHIEVEMENT || m_state == LOBBY_STATE_DAILY_MISSION ||
                           m_state == LOBBY_STATE_MAILBOX || m_state == LOBBY_STATE_VIP ||
                           m_state == LOBBY_STATE_PLATFORM_ACHIEVEMENT || m_state == LOBBY_STATE_BOOK_SHELF;
    if (listState && (answered || RequestTimedOut())) {
        if (answered && lobby.status == GameLobby::kSucceeded) {
            // The state is kept in a local and set to idle before the switch, so the popup or
            // scene that opens finds no request running.
            const int state = m_state;
            m_state = LOBBY_STATE_IDLE;
            Spinner()->Stop();
            switch (state) {
                case LOBBY_STATE_MAIL_REFRESH:
                    SetEnableButton(true);
                    break;
                case LOBBY_STATE_RANKING:
                    m_ready = true;
                    addPopupScene(SCENEINDEX_RANKING);
                    break;
                case LOBBY_STATE_ACHIEVEMENT:
                    m_ready = true;
                    addPopupScene(SCENEINDEX_ACHIEVEMENT);
                    break;
                case LOBBY_STATE_DAILY_MISSION:
                    m_ready = true;
                    addPopupScene(SCENEINDEX_DAILY_MISSION);
                    break;
                case LOBBY_STATE_MAILBOX:
                    m_ready = true;
                    addPopup(LobbyPopup::MailBox);
                    break;
                case LOBBY_STATE_VIP:
                    addPopup(LobbyPopup::Vip);
                    break;
                case LOBBY_STATE_PLATFORM_ACHIEVEMENT:
                    m_ready = true;
                    SetEnableButton(true);
                    CheckGooglePlayService();
                    Services().ShowGoogleAchievement();
                    break;
                case LOBBY_STATE_BOOK_SHELF:
                    m_ready = true;
                    engine::Director::getInstance().replaceScene(LobbyBookShelfScene::Scene());
                    return false;
                default:
                    break;
            }
        } else {
            // A reply that came but failed is silent, while one that never came leaves a warning.
            // Both put the buttons back and return to idle, so the player can simply press again.
            if (!answered)
                engine::logWarning("lobby: request state %d had no answer; it counts as failed", m_state);
            Spinner()->Stop();
            m_state = LOBBY_STATE_IDLE;
            m_ready = true;
            SetEnableButton(true);
        }
    }
    const bool startUpRunning = m_step != LOBBY_INIT_NONE && m_step != LOBBY_INIT_DONE;
    // Runs on every poll, not only after a reply: whenever nothing is going on the spinner is
    // stopped and the hub is ready. During the start-up or while a page is pending both are left
    // alone, because those use the spinner and the flag without a request state.
    if (m_state == LOBBY_STATE_IDLE && !startUpRunning && !m_pagePending) {
        Spinner()->Stop();
        m_ready = true;
    }
    return true;
}

// Handles the states that need more than opening a popup; the list requests of the buttons belong
// to UpdateLobbyReply, and their states fall through to the default here.
void LobbyUI::UpdateRequestStates() {
    switch (m_state) {
        case LOBBY_STATE_QUICK_LOGIN:
            UpdateQuickLogin();
            break;
        case LOBBY_STATE_REJOIN:
            UpdateRejoin();
            break;
        case LOBBY_STATE_REVIEW_REPLY:
            UpdateReviewReply();
            break;
        case LOBBY_STATE_QUICK_MATCH_INFO:
            UpdateQuickMatchInfo();
            break;
        case LOBBY_STATE_QUICK_MATCH:
            UpdateQuickMatch();
            break;
        default:
            break;
    }
}

void LobbyUI::ShowSessionLost() {
    Spinner()->Stop();
    NoticePopUpUI::LoadYesOrNo(kNoticeDisconnected, true, this);
    // None of the polling methods handles this state and isEnableExit refuses it, so the lobby
    // stays where it is until the notice is dealt with.
    m_state = LOBBY_STATE_SESSION_LOST;
}

void LobbyUI::UpdateQuickLogin() {
    const Account& account = TheAccount();
    if (account.command != AccountType::kDoneCommand && !RequestTimedOut()) return;
    if (account.command == AccountType::kDoneCommand && account.status == Account::kSucceeded) {
        // Idle first: the lobby may start a rejoin at once.
        m_state = LOBBY_STATE_IDLE;
        InitLobby();
    } else {
        ShowSessionLost();
    }
}

// A running game the account reported is rejoined; when that fails the player is told and stays in the
// lobby, which then starts as after any entry.
void LobbyUI::UpdateRejoin() {
    GameRoom& room = Services().GetRoom();
    if (room.command != GameRoomType::kDoneCommand && !RequestTimedOut()) return;
    Spinner()->Stop();
    if (room.command == GameRoomType::kDoneCommand && room.status == GameRoom::kSucceeded) {
        m_state = LOBBY_STATE_IDLE;
        IScreenFlow* flow = ScreenFlow::Get();
        // The game is prepared with its map before the scene changes, because the play scene is
        // entered with what ReadyGame has set.
        flow->ReadyGame(kReconnectGame, Services().GetRoomMapId(), -1);
        flow->ChangeScene(kPlayScene, true);
        return;
    }
    NoticePopUpUI::Load(kNoticeRejoinFail, false, this);
    // The reported game is forgotten before the lobby starts again; otherwise the start could find
    // it and try the same rejoin once more.
    TheAccount().ClearPlayingGameInfo();
    m_state = LOBBY_STATE_IDLE;
    SetLobby(true);
}

void LobbyUI::FinishReview() {
    const std::string link = ReviewLink(TheAccount().GetReviewInfo());
    if (link.compare(0, std::char_traits<char>::length(kStoreScheme), kStoreScheme) == 0) {
        Services().OpenMarket(link);
    } else {
        engine::logWarning("lobby: the review link is not the store's; it is not opened");
    }
    FinishCurrentInitializeStep();
}

void LobbyUI::UpdateReviewReply() {
    const GameLobby& lobby = Services().GetLobby();
    if (lobby.command != GameLobbyType::kDoneCommand && !RequestTimedOut()) return;
    // A timeout and a failed reply both count as a lost session here, unlike the button requests,
    // which just return to the hub.
    if (lobby.command != GameLobbyType::kDoneCommand || lobby.status != GameLobby::kSucceeded) {
        ShowSessionLost();
        return;
    }
    m_state = LOBBY_STATE_IDLE;
    SetEnableButton(true);
    FinishReview();
}

void LobbyUI::UpdateQuickMatchInfo() {
    const GameLobby& lobby = Services().GetLobby();
    if (lobby.command != GameLobbyType::kDoneCommand && !RequestTimedOut()) return;
    Spinner()->Stop();
    if (lobby.command == GameLobbyType::kDoneCommand && lobby.status == GameLobby::kSucceeded) {
        Spinner()->Start(this);
        Services().QuickMatch(kQuickMatchMap, QuickMatchPlayers());
        // BeginRequest restarts the clock, so the match request has the full timeout to itself.
        // From here the answer is read from the game room and no longer from the lobby service.
        BeginRequest(LOBBY_STATE_QUICK_MATCH);
        return;
    }
    m_state = LOBBY_STATE_IDLE;
    LeaveHandOver();
    SetEnableButton(true);
    NoticePopUpUI::Load(kNoticeJoinRoomFail, false, this);
}

void LobbyUI::UpdateQuickMatch() {
    GameRoom& room = Services().GetRoom();
    if (room.command != GameRoomType::kDoneCommand && !RequestTimedOut()) return;
    Spinner()->Stop();
    if (room.command == GameRoomType::kDoneCommand && room.status == GameRoom::kSucceeded) {
        m_state = LOBBY_STATE_IDLE;
        // The room scene is not opened here: the hub first plays its closing animation, and
        // animationCallBack replaces the scene when that is over. The flag has to be set before
        // the animation starts, as its callback looks at it.
        m_roomScenePending = true;
        runAnimation("UIOut");
        return;
    }
    m_state = LOBBY_STATE_IDLE;
    // Both quick match stages fail the same way: idle again, the hand-over left, the buttons back
    // and a notice that differs by stage.
    LeaveHandOver();
    SetEnableButton(true);
    NoticePopUpUI::Load(kNoticeQuickMatchFail, false, this);
}
