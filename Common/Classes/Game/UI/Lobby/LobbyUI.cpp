// The hub's life cycle, its bindings, the per-frame update and the start-up sequence.
#include "Common/Classes/Game/UI/Lobby/LobbyUI.h"

#include <algorithm>

#include "Common/Classes/Data/Tables/LobbyTables.h"
#include "Common/Classes/Game/Scene/GameScenes.h"
#include "Common/Classes/Game/UI/Lobby/LobbyServices.h"
#include "Common/Classes/Game/UI/Lobby/UserInfoUI.h"
#include "Common/Classes/Game/UI/NoticePopUp/NoticePopUpUI.h"
#include "Common/Classes/Game/UI/PopUp/UISceneBase.h"
#include "Common/Classes/Game/UI/Tutorial/SystemTutorialUI.h"
#include "Common/Classes/Manager/IndicatorManager.h"
#include "Common/Classes/Manager/StoryModeManager.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Manager/UserInfoManager.h"
#include "Common/Classes/Network/Account.h"
#include "Common/Classes/Network/GameLobby.h"
#include "Common/Classes/Util/Formatting.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/NotificationCenter.h"
#include "Engine/Base/Value.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Layout/LayoutAnimationManager.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Platform/UserDefault.h"
#include "Engine/Scene/Director.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

namespace {

// Runs the lobby hub from creation to exit: it binds the layout's nodes and handlers, enters with
// or without a login, and walks a start-up sequence one step at a time. onEnter goes to InitLobby
// when the account is logged in, otherwise it asks for a quick login first. StartInitialize then
// begins the steps, and Update drives them once a frame through m_step (which step) and m_phase (0
// idle, 1 start, 2 waiting for a reply, 3 waiting for a popup, 4 finished). A separate m_state
// tracks the hub's own requests and the lost-session and server-message conditions. EndInitialize
// is the normal way out and gives the hub back to the player.
const char* const kAttendanceSetting = "ATTENANCE";
// The next-page numbers 0 to 4 name a destination: ChangeShopScene handles 0, 1, 2 and 4,
// ChangeGameRoomScene handles 3. The value 5 means that no hand-over is waiting.
constexpr int kNoLobbyPage = 5;
constexpr int kNoPage = SCENEINDEX_NONE;
constexpr int kNoticeDisconnected = 61;
constexpr int kNoticeDeletion = 75;
constexpr int kFirstSystemTutorial = 89;
// Written back to the account once the first reward has been looked at, so that the reward-page
// step does nothing the next time.
constexpr int kNoRewardType = 13;

// One value for the whole program, not one per hub, so a changed timeout outlives the hub and also
// applies to a request that is already waiting.
float g_requestTimeout = LobbyUI::kDefaultRequestTimeout;

// Tolerates null, because a member stays null when the layout has no node of its name.
void Show(engine::Node* node, bool visible) {
    if (node != nullptr) node->setVisible(visible);
}

IndicatorManager* Spinner() {
    return IndicatorManager::Instance();
}

}  // namespace

void LobbyUI::SetRequestTimeout(float seconds) {
    g_requestTimeout = seconds;
}

float LobbyUI::GetRequestTimeout() {
    return g_requestTimeout;
}

// A failed init() is deleted directly, since the hub is not yet in the autorelease pool. On
// success the caller gets an autoreleased object and must retain it or add it to a parent to keep
// it.
LobbyUI* LobbyUI::create() {
    auto* hub = new LobbyUI();
    if (!hub->init()) {
        delete hub;
        return nullptr;
    }
    hub->autorelease();
    return hub;
}

// Ties each layout name to the member pointer it fills; assignMember later binds through this
// table. The strings must match the names in the layout exactly, or the member stays null.
LobbyUI::LobbyUI() {
    MemberTable& m = m_members;
    m.Add("_btnGeneralMenu", _btnGeneralMenu);
    m.Add("_btnNotice", _btnNotice);
    m.Add("_btnShop", _btnShop);
    m.Add("_btnGameSingleStart", _btnGameSingleStart);
    m.Add("_btnLord", _btnLord);
    m.Add("_btnLordMenu", _btnLordMenu);
    m.Add("_btnGameMultiStart", _btnGameMultiStart);
    m.Add("_btnRank", _btnRank);
    m.Add("_btnItemMenu", _btnItemMenu);
    m.Add("_btnVip", _btnVip);
    m.Add("_webExitButton", _webExitButton);
    m.Add("_btnAchievement", _btnAchievement);
    m.Add("_btnUnification", _btnUnification);
    m.Add("_btnItemFriend", _btnItemFriend);
    m.Add("_btnBookShelf", _btnBookShelf);
    m.Add("_btnMission", _btnMission);
    m.Add("_btnNationalBuff", _btnNationalBuff);
    m.Add("_btnGachaCard", _btnGachaCard);
    m.Add("_btnGoogleplay", _btnGoogleplay);
    m.Add("_btnMonthlyGoldDay", _btnMonthlyGoldDay);
    m.Add("_tDeck", _tDeck);
    m.Add("_tNotice", _tNotice);
    m.Add("_tShop", _tShop);
    m.Add("_tGameSingleStart", _tGameSingleStart);
    m.Add("_tLordChange", _tLordChange);
    m.Add("_tGameMultiStart", _tGameMultiStart);
    m.Add("_tStaticRankButtonLabel", _tStaticRankButtonLabel);
    m.Add("_tItem", _tItem);
    m.Add("_vLordName", _vLordName);
    m.Add("_vLordLevel", _vLordLevel);
    m.Add("_vLordCardCount", _vLordCardCount);
    m.Add("_tBoxState", _tBoxState);
    m.Add("_tVip", _tVip);
    m.Add("_tStaticAchievement", _tStaticAchievement);
    m.Add("_tStaticBookShelf", _tStaticBookShelf);
    m.Add("_tUnification", _tUnification);
    m.Add("_tDaily", _tDaily);
    m.Add("_tFriend", _tFriend);
    m.Add("_tStaticMission", _tStaticMission);
    m.Add("_tNationalBuff", _tNationalBuff);
    m.Add("_tBuffPercent", _tBuffPercent);
    m.Add("_tGachaCard", _tGachaCard);
    m.Add("_tMonthlyGoldDay", _tMonthlyGoldDay);
    m.Add("_tRemainDay", _tRemainDay);
    m.Add("_sLordImage", _sLordImage);
    m.Add("_sLordImage2", _sLordImage2);
    m.Add("_sCharacterUpgradeHat", _sCharacterUpgradeHat);
    m.Add("_sCharacterUpgradeCloth", _sCharacterUpgradeCloth);
    m.Add("_sLordInfoFlag", _sLordInfoFlag);
    m.Add("_sBoxState", _sBoxState);
    m.Add("_sVipMark", _sVipMark);
    m.Add("_sUnificationAlarm", _sUnificationAlarm);
    m.Add("_sDailyIcon", _sDailyIcon);
    m.Add("_sNationalIcon", _sNationalIcon);
    m.Add("_sBuffPercent", _sBuffPercent);
    m.Add("_sIconGeneral", _sIconGeneral);
    m.Add("_sIconItem", _sIconItem);
    m.Add("_sLockLord", _sLockLord);
    m.Add("_sLockGeneral", _sLockGeneral);
    m.Add("_sLockItem", _sLockItem);
    m.Add("_sLockMulty", _sLockMulty);
    m.Add("_loadNode", _loadNode);
    m.Add("_flagNode", _flagNode);
    m.Add("_nCharacterUpgrade", _nCharacterUpgrade);
    m.Add("_nGenerals", _nGenerals);
    m.Add("_nodeDaily", _nodeDaily);
    m.Add("_achievementNode", _achievementNode);
    m.Add("_nBookShelf", _nBookShelf);
    m.Add("_nodeNational", _nodeNational);
    m.Add("_nGachaCard", _nGachaCard);
    m.Add("_nFreeCard", _nFreeCard);
    m.Add("_nHotCard", _nHotCard);
    m.Add("_nDailyAchievement", _nDailyAchievement);
    m.Add("_googlePlayNode", _googlePlayNode);
    m.Add("_nEmptyEnergy", _nEmptyEnergy);
    m.Add("_nMonthlyGoldDay", _nMonthlyGoldDay);
    m.Add("_nRemainDay", _nRemainDay);
    m.Add("_nIconLord", _nIconLord);
    for (int n = 0; n < kDeckSlots; ++n) {
        // The layout counts from 1 and the arrays from 0: n = 0 with layer = 1 gives
        // "_tGeneralName_1_2". The promote icon has no underscore before its number, as in
        // "_sGeneralPromoteIcon1".
        const std::string slot = std::to_string(n + 1);
        m.Add("_generalNode_" + slot, _generalNode[n]);
        m.Add("_sGeneralImage_" + slot, _sGeneralImage[n]);
        for (int layer = 0; layer < kNameLayers; ++layer)
            m.Add("_tGeneralName_" + slot + "_" + std::to_string(layer + 1), _tGeneralName[n][layer]);
        m.Add("_sGeneralPromoteIcon" + slot, _sGeneralPromoteIcon[n]);
    }
}

LobbyUI::~LobbyUI() {
    // The completion callback captures this as a raw pointer, so it must be gone before the hub
    // is, in case the animation manager lives longer.
    if (m_animations != nullptr) m_animations->clearCompletedCallback();
    removeLobbyObserver();
    engine::NotificationCenter::getInstance().removeAllObservers(this);
    // These popups are held by reference count as well as by the node tree, so each hold is given
    // back here. The top bar and the loading picture are missing on purpose: they are held only as
    // children.
    for (engine::Node** held : {&m_mailBox, &m_fullOptions, &m_options, &m_dailyAttendance,
                                &m_monthlyAttendance, &m_rankingReward, &m_tutorialSummary, &m_lordInfo,
                                &m_unificationMission, &m_webPage, &m_nationalBuff, &m_energy, &m_vip})
        engine::safeRelease(*held);
    engine::safeRelease(m_tutorial);
    engine::safeRelease(m_page);
    m_members.ReleaseAll();
}

bool LobbyUI::init() {
    if (!engine::Layer::init()) return false;
    schedule(&LobbyUI::Update, 0.0f);  // once every frame, never twice
    setKeypadEnabled(true);
    return true;
}

ILobbyServices& LobbyUI::Services() const {
    // Fetched on every call and dereferenced unchecked, so the lobby services must be in place for
    // as long as a hub is alive. Don't keep the reference across frames.
    return *LobbyServices::Get();
}

Account& LobbyUI::TheAccount() const {
    return Services().GetAccount();
}

// ---------------------------------------------------------------------------------------------------
// Bindings

bool LobbyUI::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    // Takes only names meant for this hub; false tells the loader that the name was not bound
    // here.
    return target == this && m_members.Bind(name, node);
}

bool LobbyUI::assignCustomProperty(engine::Ref* target, const std::string&, const engine::LayoutValue&) {
    // Claims every custom property aimed at the hub without storing its value.
    return target == this;
}

// Matches a handler name from the layout to a method. A name that is not in the list yields an
// empty handler, so a new button needs its line here as well as its method.
engine::Control::Handler LobbyUI::resolveControlHandler(engine::Ref* target, const std::string& name) {
    LAYOUT_BIND_HANDLER(this, "onBtn_lordmenu", LobbyUI::onBtn_lordmenu);
    LAYOUT_BIND_HANDLER(this, "onBtn_generalmenu", LobbyUI::onBtn_generalmenu);
    LAYOUT_BIND_HANDLER(this, "onBtn_notice", LobbyUI::onBtn_notice);
    LAYOUT_BIND_HANDLER(this, "onBtn_shop", LobbyUI::onBtn_shop);
    LAYOUT_BIND_HANDLER(this, "onBtn_gamesinglestart", LobbyUI::onBtn_gamesinglestart);
    LAYOUT_BIND_HANDLER(this, "onBtn_lord", LobbyUI::onBtn_lord);
    LAYOUT_BIND_HANDLER(this, "onBtn_gamemultistart", LobbyUI::onBtn_gamemultistart);
    LAYOUT_BIND_HANDLER(this, "onWebExit", LobbyUI::onWebExit);
    LAYOUT_BIND_HANDLER(this, "onBtn_Rank", LobbyUI::onBtn_Rank);
    LAYOUT_BIND_HANDLER(this, "onBtn_GachaCard", LobbyUI::onBtn_GachaCard);
    LAYOUT_BIND_HANDLER(this, "onBtn_Achievement", LobbyUI::onBtn_Achievement);
    LAYOUT_BIND_HANDLER(this, "onBtn_Itemmenu", LobbyUI::onBtn_Itemmenu);
    LAYOUT_BIND_HANDLER(this, "onBtn_Vip", LobbyUI::onBtn_Vip);
    LAYOUT_BIND_HANDLER(this, "onBtn_Unification", LobbyUI::onBtn_Unification);
    LAYOUT_BIND_HANDLER(this, "onBtn_Itemfriend", LobbyUI::onBtn_Itemfriend);
    LAYOUT_BIND_HANDLER(this, "onBtn_BookShelf", LobbyUI::onBtn_BookShelf);
    LAYOUT_BIND_HANDLER(this, "onBtn_NationalBuff", LobbyUI::onBtn_NationalBuff);
    LAYOUT_BIND_HANDLER(this, "onBtn_Mission", LobbyUI::onBtn_Mission);
    LAYOUT_BIND_HANDLER(this, "onBtn_Googleplay", LobbyUI::onBtn_Googleplay);
    LAYOUT_BIND_HANDLER(this, "onBtn_MonthlyGoldDay", LobbyUI::onBtn_MonthlyGoldDay);
    return {};
}

void LobbyUI::onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) {
    // Ignores the report for any node other than the hub itself, so that another node's animation
    // manager cannot replace the hub's.
    if (node != this) return;
    m_animations = animations;
    if (m_animations != nullptr)
        m_animations->setCompletedCallback([this](const std::string& name) { animationCallBack(name); });
    setTouchEnabled(true);
}

// A linear search by layout name. Null can mean two things: the name is unknown, or it is known
// but no node was bound to it.
engine::Node* LobbyUI::GetMember(const std::string& name) const {
    for (const auto& entry : m_members.Declared())
        if (entry.first == name) return const_cast<engine::Node*>(entry.second);
    return nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Entry and exit

void LobbyUI::onEnter() {
    engine::Layer::onEnter();
    addLobbyObserver();
    m_sessionCheck = true;
    m_attendanceRewardValid = true;
    // These nodes depend on account or event data, so they start hidden and are shown again only
    // where that data calls for it.
    for (engine::Node* hidden :
         {static_cast<engine::Node*>(_webExitButton), _nodeDaily, _loadNode, _flagNode,
          static_cast<engine::Node*>(_sBoxState), static_cast<engine::Node*>(_tBoxState),
          static_cast<engine::Node*>(_sVipMark), _nodeNational, _nGachaCard, _nBookShelf, _nDailyAchievement,
          _achievementNode, _googlePlayNode})
        Show(hidden, false);
    for (engine::Node* slot : _generalNode)
        Show(slot, false);
    SetText();
    SetCubeState(0);
    // A waiting hand-over means another page or a match comes next, so the hub is covered with the
    // loading picture from its first frame.
    if (Services().GetNextLobbyPage() != kNoLobbyPage) SetStrengthBG();
    SetEnableButton(false);
    Account& account = TheAccount();
    if (account.userInfo.loggedIn) {
        InitLobby();
    } else {
        // The state is set before the login is sent: while it is LOBBY_STATE_QUICK_LOGIN, the
        // session check in Update does not take the missing login for a lost session.
        BeginRequest(LOBBY_STATE_QUICK_LOGIN);
        if (!Services().QuickLogin(TextManager::Instance()->GetLanguageCodeToString())) {
            Spinner()->Stop();
            NoticePopUpUI::LoadYesOrNo(kNoticeDisconnected, true, this);
            // The question is already on screen; this state keeps Update from asking it a second
            // time.
            m_state = LOBBY_STATE_SESSION_LOST;
        }
    }
    // Hidden last and on both paths, after InitLobby has had its chance to refresh the hub.
    Show(_btnGameSingleStart, false);
}

void LobbyUI::onExit() {
    removeLobbyObserver();
    unschedule(&LobbyUI::Update);
    unschedule(&LobbyUI::UpdateForDelay);
    // SetUserUI gave the manager a pointer to the top bar, which is a child of this hub, so the
    // manager must let go of it before the hub goes away.
    UserInfoManager::Instance()->Clear();
    engine::Layer::onExit();
}

// An account that still has a game address goes back to its room. The hub is then drawn without
// the start-up sequence, so that its list requests do not mix with the rejoin.
void LobbyUI::InitLobby() {
    Account& account = TheAccount();
    if (!account.playingGameAddress.empty()) {
        Services().JoinRoom(true);
        Spinner()->Start(this);
        Spinner()->SetDefultPosition();
        BeginRequest(LOBBY_STATE_REJOIN);
        SetLobby(false);
    } else {
        SetLobby(true);
    }
}

void LobbyUI::SetLobby(bool start) {
    if (Services().GetNextLobbyPage() == kNoLobbyPage) {
        RefreshLobbyUI();
    } else {
        // During a hand-over only the top bar is made, and it stays hidden under the loading
        // picture; LeaveHandOver does the full refresh and shows it later.
        SetUserUI();
        if (m_topBar != nullptr) m_topBar->setVisible(false);
    }
    if (start) StartInitialize();
}

// May be called repeatedly: an existing bar is kept, and after a failed load m_topBar is still
// null, so the next call tries again.
void LobbyUI::SetUserUI() {
    if (m_topBar != nullptr) return;
    UserInfoUI* bar = UserInfoUI::Load(this);
    if (bar == nullptr) return;
    bar->SetSceneIndex(SCENEINDEX_MAIN);
    bar->SetCallbackTarget(this);
    addChild(bar, kTopBarZOrder);
    m_topBar = bar;
    UserInfoManager::Instance()->SetUserInfoUI(bar);
}

// Covers the hub during a hand-over. Besides being the picture, m_loadingPicture marks that a
// hand-over is in progress: LeaveHandOver acts only while it is set.
void LobbyUI::SetStrengthBG() {
    for (engine::ControlButton* button : {_btnGeneralMenu, _btnNotice, _btnShop, _btnGameSingleStart,
                                          _btnLord, _btnLordMenu, _btnGameMultiStart, _btnRank})
        if (button != nullptr) button->setEnabled(false);
    if (m_loadingPicture != nullptr) return;
    engine::Sprite* picture = engine::Sprite::create(kLoadingPicture);
    if (picture == nullptr) return;
    const engine::Size win = engine::Director::getInstance().getWinSize();
    // Puts the picture in the middle of the window: a 960 by 640 window gives (480, 320).
    picture->setPosition(engine::Vec2(win.width / 2.0f, win.height / 2.0f));
    addChild(picture);
    m_loadingPicture = picture;
}

void LobbyUI::RemoveStrengthBG() {
    if (m_loadingPicture == nullptr) return;
    // The parent holds the only reference, so the pointer is dead after this call and has to be
    // cleared.
    m_loadingPicture->removeFromParentAndCleanup(true);
    m_loadingPicture = nullptr;
}

// Undoes what onEnter and SetLobby held back: the picture goes, the hub gets the refresh it
// skipped and the top bar appears. A second call does nothing.
void LobbyUI::LeaveHandOver() {
    if (m_loadingPicture == nullptr) return;
    RemoveStrengthBG();
    RefreshLobbyUI();
    if (m_topBar != nullptr) m_topBar->setVisible(true);
}

void LobbyUI::runAnimation(const std::string& name) {
    // The name is recorded even when there is no animation manager to play it.
    m_timeline = name;
    if (m_animations != nullptr) m_animations->runSequence(name);
}

bool LobbyUI::GetIsReadyForReadMessage() const {
    // True only after the start-up has ended and while the mailbox is not open.
    return m_ready && m_mailBox == nullptr;
}

bool LobbyUI::tryRefreshMailList() {
    // Refuses while a request or the start-up keeps the spinner turning, or while a page covers
    // the hub; the caller gets false and nothing has changed.
    if (Spinner()->IsPlaying() || m_pageOpen) return false;
    // The old list is emptied before the new one is asked for, so stale mail is not mixed with the
    // answer.
    Services().ClearMailList();
    Services().RequestMailList();
    BeginRequest(LOBBY_STATE_MAIL_REFRESH);
    m_ready = false;
    SetEnableButton(false);
    return true;
}

// ---------------------------------------------------------------------------------------------------
// The update

void LobbyUI::Update(float dt) {
    // The services run first, so the checks below see in the same frame whatever they changed in
    // the account and the lobby.
    Services().Update(dt);
    UpdateUnificationMission();
    Account& account = TheAccount();
    // The session check: a lost login asks to reconnect.
    if (m_sessionCheck && m_state != LOBBY_STATE_QUICK_LOGIN && m_state != LOBBY_STATE_SESSION_LOST &&
        !account.userInfo.loggedIn && SystemTutorialUI::_tutorialType == -1 &&
        !NoticePopUpUI::isExistSystemMessage) {
        Spinner()->Stop();
        if (!account.systemTutorialStart && !Services().IsLinkingLogin()) {
            SetEnableButton(false);
            NoticePopUpUI::LoadYesOrNo(kNoticeDisconnected, true, this);
            m_state = LOBBY_STATE_SESSION_LOST;
        }
    }
    // A server message: its OK ends the application.
    if (account.hasServerMessage && m_state != LOBBY_STATE_SERVER_MESSAGE) {
        NoticePopUpUI::Load("ui_notice_common_title", account.serverMessage, false, this, 62);
        SetEnableButton(false);
        m_state = LOBBY_STATE_SERVER_MESSAGE;
    }
    UpdateTutorialUI();
    UpdateInitialize();
    // Time counts for a start-up step only while it waits for a reply (phase 2), so a popup left
    // open in phase 3 never runs into the timeout.
    if (m_step != LOBBY_INIT_NONE && m_step != LOBBY_INIT_DONE && m_phase == 2) m_requestSeconds += dt;
    if (m_state != LOBBY_STATE_IDLE) m_requestSeconds += dt;
    if (!UpdateLobbyReply()) return;  // the hub leaves for another scene
    UpdateRequestStates();
}

// ---------------------------------------------------------------------------------------------------
// The start-up

void LobbyUI::StartInitialize() {
    Spinner()->Start(this);
    Spinner()->SetDefultPosition();
    SetEnableButton(false);
    m_ready = false;
    // Set to just before the first step, because NextInitializeStep counts up before it starts
    // anything.
    m_step = LOBBY_INIT_NONE;
    m_phase = 0;
    // Purchases paid but not confirmed delivered (the game stopped during them) are asked for first.
    m_pendingPurchases.Start();
    NextInitializeStep();
}

void LobbyUI::NextInitializeStep() {
    if (m_step <= LOBBY_INIT_REWARD_PAGE) ++m_step;
    // Must come before the check below: EndInitialize sets the phase to 0, and the reverse order
    // would put an ended start-up back to work.
    m_phase = 1;
    if (m_step == LOBBY_INIT_DONE) EndInitialize();
}

void LobbyUI::FinishCurrentInitializeStep() {
    // Only marks the step as finished; UpdateInitialize moves on from there. That lets a popup or
    // notification call it without starting the next step inside its own callback.
    m_phase = 4;
}

void LobbyUI::EndInitialize() {
    m_step = LOBBY_INIT_DONE;
    m_phase = 0;
    Spinner()->Stop();
    // A hand-over that opened nothing leaves no loading picture over the hub (a quick match keeps it
    // until it is answered).
    if (m_state != LOBBY_STATE_QUICK_MATCH_INFO && m_state != LOBBY_STATE_QUICK_MATCH) LeaveHandOver();
    SetEnableButton(true);
    m_ready = true;
}

void LobbyUI::UpdateInitialize() {
    if (m_phase == 0 || m_step == LOBBY_INIT_DONE) return;
    if (m_pendingPurchases.Update(0.0f)) return;  // the lobby service asks one request at a time
    // The checks run in phase order and are not exclusive, so one frame can carry a step through
    // several phases. A step with nothing to do goes from 1 straight to 4 without costing a frame
    // in between.
    if (m_phase == 1) StartInitializeStep();
    if (m_phase == 2) UpdateInitializeResponse();
    if (m_phase == 3) UpdateInitializeInterface();
    if (m_phase == 4) FinishInitializeStep();
}

// Starts the current step. A case that breaks has nothing to do and is finished at the bottom; a
// case that returns has either set the phase it waits in or ended the start-up. After
// EndInitialize a case must return, or the phase would be set to 4 again.
void LobbyUI::StartInitializeStep() {
    Account& account = TheAccount();
    switch (m_step) {
        case LOBBY_INIT_MAIL_LIST:
            // The clock restarts with each list request, so every list gets the full timeout.
            m_requestSeconds = 0.0f;
            m_phase = 2;
            Services().RequestMailList();
            return;
        case LOBBY_INIT_FRIEND_LIST:
            m_requestSeconds = 0.0f;
            m_phase = 2;
            Services().RequestFriendList();
            return;
        case LOBBY_INIT_STORY_MODE:
            StartStoryModeStep();
            return;
        case LOBBY_INIT_WEB_NOTICE:
            StartWebNoticeStep();
            return;
        case LOBBY_INIT_DELETION_NOTICE:
            if (!account.leaveRequested) break;
            // The spinner stops before a popup opens, as the step now waits for the player and not
            // for the server.
            Spinner()->Stop();
            NoticePopUpUI::Load("ui_notice_common_title",
                                FormatString(TextManager::Instance()->GetText("ui_notice_leave_remain_time"),
                                             secondToDay(std::max(0, account.leaveSeconds))),
                                false, this, kNoticeDeletion);
            m_phase = 3;
            return;
        case LOBBY_INIT_ATTENDANCE:
            StartAttendanceStep();
            return;
        case LOBBY_INIT_RANKING_REWARD: {
            // Popping removes the reward from the account, so it is shown once even if the hub is
            // entered again.
            std::shared_ptr<AccountType::_RankingReward> reward = account.PopRankingReward();
            if (!reward) break;
            Spinner()->Stop();
            ShowRankingRewardUI(reward->kind, reward->value1, reward->value2, reward->value3);
            m_phase = 3;
            return;
        }
        case LOBBY_INIT_LEVEL_UP:
            if (!account.levelUpPending) break;
            Spinner()->Stop();
            SetLevelUp();
            m_phase = 3;
            return;
        case LOBBY_INIT_REVIEW:
            if (!ReviewState()) break;
            Spinner()->Stop();
            m_phase = 3;
            return;
        case LOBBY_INIT_ROOM:
            if (ChangeGameRoomScene()) return;
            break;
        case LOBBY_INIT_FIRST_TUTORIAL:
            if (!account.storyReturn) break;
            // Ended first, because EndInitialize turns the buttons on and marks the hub ready; the
            // tutorial then sets up its overlay on a finished hub.
            EndInitialize();
            account.SetSystemTutorialStart(true);
            addPopup(LobbyPopup::SystemTutorial);
            SystemTutorialUI::Start(kFirstSystemTutorial);
            // The overlay is created before the tutorial number is set, and begins only after
            // that; the null check covers an overlay that could not be made.
            if (m_tutorial != nullptr) m_tutorial->Begin();
            return;
        case LOBBY_INIT_SHOP: {
            // This also uses up the waiting page, so a later visit to the hub does not open it
            // again.
            const int page = ChangeShopScene();
            if (page == kNoPage) break;
            EndInitialize();
            RemoveStrengthBG();
            if (page == SCENEINDEX_STORY_AREA_MAP) {
                // The story map is a scene of its own and replaces the hub, so the refresh and top
                // bar below are needed only for pages opened over the hub.
                engine::Director::getInstance().replaceScene(StoryAreaMapScene::Scene());
                return;
            }
            RefreshLobbyUI();
            if (m_topBar != nullptr) m_topBar->setVisible(true);
            addPopupScene(page);
            return;
        }
        case LOBBY_INIT_REWARD_PAGE: {
            if (account.firstRewardType == kNoRewardType) break;
            const int page = GetSceneIndexAboutRewardType(account.firstRewardType);
            // Cleared before the page is checked, so a reward type without a page is used up too.
            // Type 12 opens SCENEINDEX_ITEM_CUP; type 7 opens nothing and the step simply
            // finishes.
            account.firstRewardType = kNoRewardType;
            if (page == kNoPage) break;
            EndInitialize();
            addPopupScene(page);
            return;
        }
        default:
            break;
    }
    FinishCurrentInitializeStep();
}

void LobbyUI::StartStoryModeStep() {
    StoryModeManager* story = StoryModeManager::Instance();
    if (story->m_lobbyPageStage != 0) {
        const _STORY_AREA_DATA* row = StageRow(story->m_lobbyPageStage);
        // The page number serves only as a test that this challenge leads somewhere in the lobby.
        // SystemTutorialAboutStoryMode looks the stage up again and decides between a tutorial and
        // the page.
        const int page = row != nullptr ? GetSceneIndexAboutStoryMode(row->missionType) : kNoPage;
        if (page == kNoPage) {
            FinishCurrentInitializeStep();
            return;
        }
        // Comes before the tutorial, which leaves a single button on; ending the start-up
        // afterwards would turn the others back on.
        EndInitialize();
        RefreshLobbyUI();
        if (m_topBar != nullptr) m_topBar->setVisible(true);
        SystemTutorialAboutStoryMode(story->m_lobbyPageStage);
        return;
    }
    if (story->m_lobbyPageToOpen != StoryModeManager::kNoLobbyPage) {
        EndInitialize();
        // Goes through the same callback as a page's request to change to the shop, with the page
        // number boxed in an Integer. The number is read here and reset only afterwards.
        Callback(CALLBACK_GOTO_SHOP, engine::Integer::create(story->m_lobbyPageToOpen));
        story->m_lobbyPageToOpen = StoryModeManager::kNoLobbyPage;
        return;
    }
    FinishCurrentInitializeStep();
}

// The tutorials the story's challenges start on their menu: the overlay, then only that menu's button on
// (and its lock gone). Any other challenge opens its page.
void LobbyUI::SystemTutorialAboutStoryMode(int stageKey) {
    const _STORY_AREA_DATA* row = StageRow(stageKey);
    // An unknown stage gives -1, which matches no tutorial and no page. For example, mission 6
    // starts tutorial 105 on the item button, while mission 8 has no tutorial and opens
    // SCENEINDEX_ITEM_CUP.
    const int mission = row != nullptr ? row->missionType : -1;
    int tutorial = -1;
    engine::ControlButton* button = nullptr;
    engine::Sprite* lock = nullptr;
    if (mission == 16) {
        tutorial = 25;
        button = _btnLordMenu;
        lock = _sLockLord;
    } else if (mission == 18) {
        tutorial = 107;
        button = _btnGeneralMenu;
        lock = _sLockGeneral;
    } else if (mission == 6) {
        tutorial = 105;
        button = _btnItemMenu;
        lock = _sLockItem;
    }
    if (tutorial < 0) {
        addPopupScene(GetSceneIndexAboutStoryMode(mission));
        return;
    }
    addPopup(LobbyPopup::SystemTutorial);
    SystemTutorialUI::Start(tutorial);
    if (m_tutorial != nullptr) m_tutorial->Begin();
    // All buttons go off first and the one to be pressed comes on after; the other order would
    // turn that one off too.
    SetEnableButton(false);
    if (button != nullptr) button->setEnabled(true);
    Show(lock, false);
}

void LobbyUI::StartWebNoticeStep() {
    Account& account = TheAccount();
    // Only looks at the attendance data, without taking it: StartAttendanceStep is what pops the
    // reward and clears the setting.
    const bool pending = account.attendanceReward != nullptr ||
                         engine::UserDefault::getInstance().getIntegerForKey(kAttendanceSetting, 0) != 0;
    if (!pending || Services().IsNoticeShown()) {
        FinishCurrentInitializeStep();
        return;
    }
    // Marked before the start-up flag is checked, so an account without the flag also counts as
    // having had its notice and is not considered again.
    Services().SetNoticeShown(true);
    if (!account.userInfo.startupFlag) {
        FinishCurrentInitializeStep();
        return;
    }
    Spinner()->Stop();
    SetNotice();
    // UpdateInitializeInterface waits until m_webPage is null, so if no page was opened the step
    // finishes in this same frame.
    m_phase = 3;
}

void LobbyUI::StartAttendanceStep() {
    Account& account = TheAccount();
    std::shared_ptr<AccountType::_AttendanceReward> reward = account.PopAttendanceReward();
    int stored = 0;
    if (!account.userInfo.firstMultiDone) {
        engine::UserDefault& settings = engine::UserDefault::getInstance();
        // Read and reset together, so a stored value counts once. It is reset even when a reward
        // from the account takes precedence below. The key's spelling belongs to the saved data:
        // under another one, stored values would not be found.
        stored = settings.getIntegerForKey(kAttendanceSetting, 0);
        settings.setIntegerForKey(kAttendanceSetting, 0);
    }
    if (reward) {
        // The account's reward carries two values: value1 goes to the monthly popup and value2
        // waits as the daily one. A value1 of 0 still opens the popup but marks the reward as not
        // valid.
        m_pendingDaily = reward->value2;
        m_attendanceRewardValid = reward->value1 != 0;
        Spinner()->Stop();
        ShowAttendancePopUpMonth(reward->value1);
    } else if (stored != 0) {
        // Stored values up to 5 also leave a daily popup pending: 4 gives the monthly popup with 4
        // and a pending daily of 4, while 9 gives the monthly popup alone.
        m_pendingDaily = stored <= 5 ? stored : 0;
        m_attendanceRewardValid = true;
        Spinner()->Stop();
        ShowAttendancePopUpMonth(stored);
    } else {
        account.noAttendancePopup = true;
        FinishCurrentInitializeStep();
        return;
    }
    account.noAttendancePopup = false;
    m_phase = 3;
}

// A finished match asked for one more quick match: the start-up ends and the match is asked for; the
// buttons stay off until it is answered.
bool LobbyUI::ChangeGameRoomScene() {
    if (Services().GetNextLobbyPage() != 3) return false;
    Services().SetNextLobbyPage(kNoLobbyPage);
    // Asked first, so that the end of the start-up leaves the buttons off and the loading picture up;
    // the spinner turns until the match is answered.
    RequestQuickMatch();
    EndInitialize();
    // EndInitialize has just set the hub ready and stopped the spinner; both are reversed here, as
    // the match is still unanswered.
    m_ready = false;
    Spinner()->Start(this);
    return true;
}

// Turns the waiting page number into a scene index and uses it up: 1 gives
// SCENEINDEX_GENERAL_CHANGE and resets the number to 5. A number it does not know, such as 3, is
// left in place.
int LobbyUI::ChangeShopScene() {
    int page = kNoPage;
    switch (Services().GetNextLobbyPage()) {
        case 0:
            page = SCENEINDEX_LORD_COMPOSE;
            break;
        case 1:
            page = SCENEINDEX_GENERAL_CHANGE;
            break;
        case 2:
            page = SCENEINDEX_SHOP_LORD_CARD;
            break;
        case 4:
            page = SCENEINDEX_STORY_AREA_MAP;
            break;
        default:
            return kNoPage;
    }
    Services().SetNextLobbyPage(kNoLobbyPage);
    return page;
}

int LobbyUI::GetSceneIndexAboutStoryMode(int missionType) {
    switch (missionType) {
        case 4:
            return SCENEINDEX_LORD_COMPOSE;
        case 5:
            return SCENEINDEX_GENERAL_CHANGE;
        case 6:
            return SCENEINDEX_ITEM_CUBE;
        case 8:
            return SCENEINDEX_ITEM_CUP;
        case 16:
            return SCENEINDEX_SHOP_LORD_CARD;
        case 17:
            return SCENEINDEX_LORD_CHANGE;
        case 18:
            return SCENEINDEX_SHOP_25;
        default:
            return kNoPage;
    }
}

int LobbyUI::GetSceneIndexAboutRewardType(int rewardType) {
    switch (rewardType) {
        case 11:
            return SCENEINDEX_LORD_CHANGE_PROMOTE;
        case 12:
            return SCENEINDEX_ITEM_CUP;
        default:
            return kNoPage;
    }
}

void LobbyUI::UpdateInitializeResponse() {
    const GameLobby& lobby = Services().GetLobby();
    if (lobby.command != GameLobbyType::kDoneCommand) {
        // Strictly greater: with a timeout of 10 seconds, a wait of exactly 10 goes on for another
        // frame.
        if (m_requestSeconds > g_requestTimeout) StartInitializeTimeOut();
        return;
    }
    // An answered but failed request ends the whole start-up, so the remaining steps are skipped
    // and the player gets the hub, not a reconnect question.
    if (lobby.status != GameLobby::kSucceeded) {
        EndInitialize();
        return;
    }
    FinishCurrentInitializeStep();
}

// A list the start-up waits for never came: the start-up ends and the hub asks to reconnect.
void LobbyUI::StartInitializeTimeOut() {
    engine::logWarning("lobby: start-up step %d had no answer within %.0f s", m_step, g_requestTimeout);
    // Set by hand and not through EndInitialize, which would turn the buttons on and report the
    // hub as ready behind the question.
    m_step = LOBBY_INIT_DONE;
    m_phase = 0;
    Spinner()->Stop();
    SetEnableButton(false);
    NoticePopUpUI::LoadYesOrNo(kNoticeDisconnected, true, this);
    // Tells the session check in Update that the question is already open.
    m_state = LOBBY_STATE_SESSION_LOST;
}

void LobbyUI::UpdateInitializeInterface() {
    switch (m_step) {
        case LOBBY_INIT_WEB_NOTICE:
            if (m_webPage == nullptr) FinishCurrentInitializeStep();
            return;
        case LOBBY_INIT_ATTENDANCE:
            // The pending daily value counts as well as the two popups: it keeps the step waiting
            // in the gap after the monthly popup has closed and before the daily one has been
            // dealt with.
            if (m_dailyAttendance == nullptr && m_monthlyAttendance == nullptr && m_pendingDaily == 0)
                FinishCurrentInitializeStep();
            return;
        case LOBBY_INIT_RANKING_REWARD:
            if (m_rankingReward == nullptr) FinishCurrentInitializeStep();
            return;
        case LOBBY_INIT_DELETION_NOTICE:
        case LOBBY_INIT_LEVEL_UP:
        case LOBBY_INIT_REVIEW:
            return;  // finished by their notifications
        default:
            // A step that has no popup to wait for must not hold up the sequence, so it is
            // finished at once.
            FinishCurrentInitializeStep();
            return;
    }
}
