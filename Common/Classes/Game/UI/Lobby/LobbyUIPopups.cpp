// The popups over the hub: their one entry point by kind, each one's opener and closer, the notification
// handlers and the system-tutorial helpers.
#include <climits>

#include "Common/Classes/Game/UI/Lobby/LobbyScreens.h"
#include "Common/Classes/Game/UI/Lobby/LobbyServices.h"
#include "Common/Classes/Game/UI/Lobby/LobbyUI.h"

#include "Common/Classes/Game/UI/Lobby/Dadived/LobbyDadivedPopup.h"
#include "Common/Classes/Game/UI/Lobby/UserInfoUI.h"
#include "Common/Classes/Game/UI/NoticePopUp/NoticePopUpUI.h"
#include "Common/Classes/Game/UI/PopUp/PopUpBase.h"
#include "Common/Classes/Game/UI/PopUp/UIPageBase.h"
#include "Common/Classes/Game/UI/Tutorial/SystemTutorialUI.h"
#include "Common/Classes/Game/UI/Tutorial/TutorialSummary.h"
#include "Common/Classes/Manager/IndicatorManager.h"
#include "Common/Classes/Manager/SoundManager.h"
#include "Common/Classes/Network/Account.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/NotificationCenter.h"
#include "Engine/Base/Value.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Layout/LayoutReader.h"

namespace {

using LobbyScreens::LobbyPopUp;
using LobbyScreens::LobbyPopUpValues;

constexpr int kSoundBack = 2;
constexpr int kPopUpZOrder = 5;
constexpr int kWebPageZOrder = 100;
constexpr int kMailBoxZOrder = 3;
constexpr int kNoticePage = 17;
constexpr int kNoticeAttendanceFail = 43;
// The ranking reward popup's own close code on "PopUp" (it opens with 70).
constexpr int kRankingRewardCloseCode = 71;
// Even for open, and the close code is this plus one, as doNotification expects of its codes.
constexpr int kRankingRewardOpenCode = 70;
constexpr int kTutorialUnificationButton = 90;
constexpr int kTutorialAfterStory = 89;

// These names are the link between posters and handlers. Each must match the posting side exactly,
// as a notification under another name reaches no handler here.
const char* const kPopUpUI = "PopUpUI";
const char* const kNotice = "NoticePopUpUI";
const char* const kSelectEquipment = "select_equipment";
const char* const kLevelUp = "LevelUpPopUp";
const char* const kUseGeneral = "GeneralUsePopUp";
const char* const kCloseHelp = "close_help";
const char* const kAttendance = "AttendancePopUp";

// Wraps the payload in an engine String because observers receive a Ref; doNotification gets its
// number back through PopUpBase::CodeOf.
void Post(const char* name, const char* payload) {
    engine::NotificationCenter::getInstance().postNotification(name, engine::String::create(payload));
}

// Packs up to four numbers for MakePopUp, with 0 in the places not given: Values(3) yields 3, 0,
// 0, 0. What each place means depends on the popup kind.
LobbyPopUpValues Values(int a, int b = 0, int c = 0, int d = 0) {
    LobbyPopUpValues values;
    values.values[0] = a;
    values.values[1] = b;
    values.values[2] = c;
    values.values[3] = d;
    return values;
}

// A popup that reports to an owner gets the hub as its target.
void Target(engine::Node* popup, CallbackInterface* hub) {
    // A popup that is not a UIPageBase is left as it is; it can still report through the closures
    // of its StandIn.
    if (auto* page = dynamic_cast<UIPageBase*>(popup)) page->SetCallbackTarget(hub);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Helpers

void LobbyUI::AddChild(engine::Node* node, int zOrder) {
    // A node that already has a parent keeps its place and order, so openers may call this without
    // knowing whether the popup was attached while being made. Null is ignored, too.
    if (node != nullptr && node->getParent() == nullptr) addChild(node, zOrder);
}

void LobbyUI::Release(engine::Node*& held) {
    engine::safeRelease(held);
}

// Takes a held popup off the hub and lets it go; nothing when none is held.
void LobbyUI::CloseByHub(engine::Node*& held) {
    if (held == nullptr) return;
    engine::Node* popup = held;
    // The slot is emptied before the popup is detached, so code that runs during the removal finds
    // nothing held and cannot close it a second time. The hub's reference is dropped last, which
    // keeps the local pointer valid until then.
    held = nullptr;
    popup->removeFromParentAndCleanup(true);
    popup->release();
}

LobbyScreens::StandIn LobbyUI::StandInCode(CallbackType code) {
    LobbyScreens::StandIn standIn;
    // Closing turns into a code: with CALLBACK_MAILBOX_CLOSED the closure enters Callback, whose
    // case takes the popup off and refreshes the hub. It captures the hub itself, so the hub must
    // outlive the popup.
    standIn.closed = [this, code](engine::Node*) { Callback(code, nullptr); };
    return standIn;
}

LobbyScreens::StandIn LobbyUI::StandInPost(const char* name, const char* payload) {
    LobbyScreens::StandIn standIn;
    // Only the two pointers are captured, not the text, so both must stay valid as long as the
    // popup. The callers here pass literals and file constants; a temporary string's c_str() would
    // dangle.
    standIn.closed = [name, payload](engine::Node*) { Post(name, payload); };
    return standIn;
}

engine::Node* LobbyUI::GetHeldPopUp(int kind) const {
    // Gives a borrowed pointer, null when that kind is not up or has no slot listed here. The
    // notice and help pages share m_webPage, so either kind returns whichever of them is open.
    switch (kind) {
        case LobbyPopup::MailBox:
            return m_mailBox;
        case LobbyPopup::FullOptions:
            return m_fullOptions;
        case LobbyPopup::Options:
            return m_options;
        case LobbyPopup::SystemTutorial:
            return m_tutorial;
        case LobbyPopup::DailyAttendance:
            return m_dailyAttendance;
        case LobbyPopup::MonthlyAttendance:
            return m_monthlyAttendance;
        case LobbyPopup::RankingReward:
            return m_rankingReward;
        case LobbyPopup::NoticeWeb:
        case LobbyPopup::HelpWeb:
            return m_webPage;
        case LobbyPopup::UnificationMission:
            return m_unificationMission;
        case LobbyPopup::LordInfo:
            return m_lordInfo;
        case LobbyPopup::Vip:
            return m_vip;
        case LobbyPopup::NationalBuff:
            return m_nationalBuff;
        default:
            return nullptr;
    }
}

// ---------------------------------------------------------------------------------------------------
// Observers

void LobbyUI::addLobbyObserver() {
    // The flag pairs this with removeLobbyObserver. Opening and closing pages calls the two in
    // turn, and a repeated call must not register the handlers twice.
    if (m_observers) return;
    m_observers = true;
    engine::NotificationCenter& center = engine::NotificationCenter::getInstance();
    center.addObserver(this, &LobbyUI::doNotification, kPopUpUI);
    center.addObserver(this, &LobbyUI::doNoticeNotification, kNotice);
    center.addObserver(this, &LobbyUI::doNotificationFromSelectEquipment, kSelectEquipment);
    center.addObserver(this, &LobbyUI::doNotificationFromLevelUpPopUp, kLevelUp);
    center.addObserver(this, &LobbyUI::doNotificationFromUseGeneral, kUseGeneral);
    center.addObserver(this, &LobbyUI::Callback_CloseHelp, kCloseHelp);
    center.addObserver(this, &LobbyUI::doNotificationFromAttendancePopUp, kAttendance);
}

void LobbyUI::removeLobbyObserver() {
    if (!m_observers) return;
    m_observers = false;
    engine::NotificationCenter& center = engine::NotificationCenter::getInstance();
    // This list must name the same notifications as addLobbyObserver; one left out would still
    // reach the hub while a page is open. The ranking reward's separate registration is not among
    // them, as its own opener and closer look after it.
    for (const char* name :
         {kPopUpUI, kNotice, kSelectEquipment, kLevelUp, kUseGeneral, kCloseHelp, kAttendance})
        center.removeObserver(this, name);
}

// ---------------------------------------------------------------------------------------------------
// The entry point

void LobbyUI::addPopup(int kind) {
    // Relies on MailBox being the lowest kind and None the highest. None itself passes: it matches
    // no case, so the call merely records that no popup is up.
    if (kind < LobbyPopup::MailBox || kind > LobbyPopup::None) return;
    switch (kind) {
        case LobbyPopup::MailBox:
            SetMailBoxUI();
            break;
        case LobbyPopup::FullOptions:
            SetOptionUI();
            break;
        case LobbyPopup::Options:
            SetOptionUIU8();
            break;
        case LobbyPopup::SystemTutorial:
            SetSystemTutorial();
            break;
        case LobbyPopup::NoticeWeb:
            ShowNoticeView();
            break;
        case LobbyPopup::LordInfo:
            SetLordInfoPopup();
            break;
        case LobbyPopup::Vip:
            SetVipPopUp();
            break;
        case LobbyPopup::NationalBuff:
            SetNationalBuffPopUp();
            break;
        default:
            break;  // built by their own openers, which record them here
    }
    // Records the kind last asked for. Whether its node really exists is told by the held pointer,
    // for instance through GetHeldPopUp.
    m_popup = kind;
}

// ---------------------------------------------------------------------------------------------------
// Openers and closers

void LobbyUI::SetMailBoxUI() {
    // An open mailbox is kept and the call does nothing. The openers below with the same check
    // follow this rule, so one slot never has to hold two popups.
    if (m_mailBox != nullptr) return;
    engine::Node* popup =
        LobbyScreens::MakePopUp(LobbyPopUp::MailBox, this, Values(0), StandInCode(CALLBACK_MAILBOX_CLOSED));
    // The slot is still empty at this point, so a popup that could not be made can be asked for
    // again later.
    if (popup == nullptr) return;
    Target(popup, this);
    AddChild(popup, kMailBoxZOrder);
    engine::safeAssign(m_mailBox, popup);
}

void LobbyUI::SetOptionUI() {
    if (m_fullOptions != nullptr) return;
    engine::Node* popup = LobbyScreens::MakePopUp(LobbyPopUp::FullOptions, this, Values(0),
                                                  StandInCode(CALLBACK_FULL_OPTIONS_CLOSED));
    if (popup == nullptr) return;
    Target(popup, this);
    AddChild(popup, kPopUpZOrder);
    engine::safeAssign(m_fullOptions, popup);
}

void LobbyUI::SetOptionUIU8() {
    if (m_options != nullptr) return;
    engine::Node* popup =
        LobbyScreens::MakePopUp(LobbyPopUp::Options, this, Values(0), StandInCode(CALLBACK_OPTIONS_CLOSED));
    if (popup == nullptr) return;
    Target(popup, this);
    AddChild(popup, kPopUpZOrder);
    engine::safeAssign(m_options, popup);
}

void LobbyUI::SetSystemTutorial() {
    m_state = LOBBY_STATE_IDLE;
    // An overlay that is already up is used again; only its absence leads to a new one being
    // loaded.
    if (m_tutorial == nullptr) {
        SystemTutorialUI* overlay = SystemTutorialUI::Load(this, false);
        if (overlay != nullptr) {
            addChild(overlay, SystemTutorialUI::kTopZOrder);
            engine::safeAssign(m_tutorial, overlay);
        }
    }
    SetEnableButton(false);
}

void LobbyUI::RemoveSystemTutorial() {
    if (m_tutorial == nullptr) return;
    m_tutorial->removeFromParentAndCleanup(true);
    engine::safeRelease(m_tutorial);
}

void LobbyUI::ShowAttendancePopUp(int day) {
    // Replaces an open popup instead of keeping it, because the new call may bring another day.
    CloseByHub(m_dailyAttendance);
    engine::Node* popup = LobbyScreens::MakePopUp(LobbyPopUp::DailyAttendance, this, Values(day),
                                                  StandInPost(kAttendance, "daily"));
    if (popup == nullptr) return;
    popup->setPosition(engine::Vec2(0.0f, 0.0f));
    AddChild(popup, kPopUpZOrder);
    engine::safeAssign(m_dailyAttendance, popup);
    // The popup is already built. This kind matches no case in addPopup, so the call only records
    // it in m_popup.
    addPopup(LobbyPopup::DailyAttendance);
}

void LobbyUI::HideAttendancePopUp() {
    CloseByHub(m_dailyAttendance);
    m_popup = LobbyPopup::None;
}

void LobbyUI::ShowAttendancePopUpMonth(int value) {
    CloseByHub(m_monthlyAttendance);
    engine::Node* popup = LobbyScreens::MakePopUp(LobbyPopUp::MonthlyAttendance, this, Values(value),
                                                  StandInPost(kAttendance, "month"));
    if (popup == nullptr) return;
    AddChild(popup, kPopUpZOrder);
    engine::safeAssign(m_monthlyAttendance, popup);
    addPopup(LobbyPopup::MonthlyAttendance);
}

void LobbyUI::HideAttendancePopUpMonth() {
    CloseByHub(m_monthlyAttendance);
    m_popup = LobbyPopup::None;
}

void LobbyUI::ShowRankingRewardUI(int kind, int value1, int value2, int value3) {
    // Hiding the old popup also takes back its registration, so the one below is not added on top
    // of it.
    if (m_rankingReward != nullptr) HideRankingRewardUI();
    // Registered before the popup is made, so an open code posted while it is being made is not
    // missed.
    PopUpBase::AddToNotification(this, &LobbyUI::doNotification);
    LobbyScreens::StandIn standIn;
    // Code 70 is even and turns the hub's buttons off in doNotification; 71 turns them on and
    // closes this popup. The temporary string lives until Post returns, so its c_str() is valid
    // for the whole call.
    standIn.opened = []() { Post(PopUpBase::kNotification, std::to_string(kRankingRewardOpenCode).c_str()); };
    standIn.closed = [](engine::Node*) {
        Post(PopUpBase::kNotification, std::to_string(kRankingRewardCloseCode).c_str());
    };
    engine::Node* popup = LobbyScreens::MakePopUp(LobbyPopUp::RankingReward, this,
                                                  Values(kind, value1, value2, value3), std::move(standIn));
    if (popup == nullptr) {
        // Without a popup no close code would come to end the registration, so it is taken back
        // here.
        PopUpBase::RemoveFromNotification(this);
        return;
    }
    popup->setPosition(engine::Vec2(0.0f, 0.0f));
    AddChild(popup, kPopUpZOrder);
    engine::safeAssign(m_rankingReward, popup);
    addPopup(LobbyPopup::RankingReward);
}

void LobbyUI::HideRankingRewardUI() {
    // Returns early when none is up, so the registration is removed and m_popup reset only for a
    // popup that was really shown.
    if (m_rankingReward == nullptr) return;
    CloseByHub(m_rankingReward);
    PopUpBase::RemoveFromNotification(this);
    m_popup = LobbyPopup::None;
}

void LobbyUI::SetNotice() {
    IndicatorManager::Instance()->Stop();
    SoundManager::Instance()->PlayEffectSound(kSoundBack);
    // Reaches ShowNoticeView through addPopup, which also records the kind.
    addPopup(LobbyPopup::NoticeWeb);
    if (_webExitButton != nullptr) _webExitButton->setVisible(false);
}

void LobbyUI::ShowNoticeView() {
    // The slot is shared with the help page, so no notice opens while either of them is up.
    if (m_webPage != nullptr) return;
    engine::Node* page = LobbyScreens::MakePopUp(LobbyPopUp::NoticeWeb, this, Values(kNoticePage),
                                                 StandInPost(kCloseHelp, ""));
    if (page == nullptr) return;
    AddChild(page, kWebPageZOrder);
    engine::safeAssign(m_webPage, page);
}

void LobbyUI::CloseNoticeView() {
    if (m_webPage == nullptr) return;
    m_popup = LobbyPopup::None;
    CloseByHub(m_webPage);
}

bool LobbyUI::SetHelpPopup() {
    const int help = m_topBar != nullptr ? m_topBar->GetHelpScene() : 0;
    // The top bar answers 0 when there is no help to show, as does a missing top bar here. The
    // false result tells Callback to leave the bar enabled.
    if (help == 0) return false;
    if (m_webPage == nullptr) {
        engine::Node* page = LobbyScreens::MakePopUp(LobbyPopUp::HelpWeb, this, Values(help),
                                                     StandInCode(CALLBACK_HELP_CLOSED));
        if (page == nullptr) return false;
        Target(page, this);
        AddChild(page, kWebPageZOrder);
        engine::safeAssign(m_webPage, page);
    }
    addPopup(LobbyPopup::HelpWeb);
    return true;
}

void LobbyUI::SetLordInfoPopup() {
    if (m_lordInfo != nullptr) return;
    Account& account = TheAccount();
    std::shared_ptr<_InvenLordCardInfo> card =
        account.GetLordCardInfo(static_cast<std::int32_t>(account.userInfo.deck.lord));
    LobbyScreens::StandIn standIn = StandInCode(CALLBACK_LORD_INFO_CLOSED);
    // Opening is reported as well as closing, so the top bar gets the lord info's index through
    // Callback just as it would from a page.
    standIn.opened = [this]() { Callback(CALLBACK_LORD_INFO_OPENED, nullptr); };
    // Without a card for the deck's lord the popup is made with id 0 and level 0 instead of
    // failing.
    engine::Node* popup =
        LobbyScreens::MakePopUp(LobbyPopUp::LordInfo, this,
                                Values(card ? card->lordId : 0, card ? card->level : 0), std::move(standIn));
    if (popup == nullptr) return;
    Target(popup, this);
    // Held before it is attached, so anything that runs on attaching and looks at m_lordInfo
    // already finds the popup.
    engine::safeAssign(m_lordInfo, popup);
    AddChild(popup, kPopUpZOrder);
    SetEnableButton(false);
    // CALLBACK_LORD_INFO_CLOSED runs the matching "UIIn"; the two must stay paired or the hub's
    // controls would not come back.
    runAnimation("UIOut");
}

void LobbyUI::SetVipPopUp() {
    if (m_vip != nullptr) return;
    engine::Node* popup =
        LobbyScreens::MakePopUp(LobbyPopUp::Vip, this, Values(0), StandInCode(CALLBACK_VIP_CLOSED));
    if (popup == nullptr) return;
    Target(popup, this);
    AddChild(popup, kPopUpZOrder);
    engine::safeAssign(m_vip, popup);
    SetEnableButton(false);
}

void LobbyUI::RemoveVipPopUp() {
    // The check keeps the buttons as they are when no VIP popup was up; otherwise a stray close
    // code would turn them on under something else.
    if (m_vip == nullptr) return;
    CloseByHub(m_vip);
    SetEnableButton(true);
}

void LobbyUI::SetChargeEnergyPopUp() {
    if (m_energy != nullptr) return;
    engine::Node* popup =
        LobbyScreens::MakePopUp(LobbyPopUp::Energy, this, Values(0), StandInCode(CALLBACK_ENERGY_CLOSED));
    if (popup == nullptr) return;
    Target(popup, this);
    AddChild(popup, kPopUpZOrder);
    engine::safeAssign(m_energy, popup);
    SetEnableButton(false);
}

void LobbyUI::RemoveChargeEnergyPopUp() {
    if (m_energy == nullptr) return;
    // The buttons come back here and not in Callback, so the closed and bought codes share this
    // step.
    CloseByHub(m_energy);
    SetEnableButton(true);
}

void LobbyUI::SetNationalBuffPopUp() {
    if (m_nationalBuff != nullptr) return;
    engine::Node* popup = LobbyScreens::MakePopUp(LobbyPopUp::NationalBuff, this, Values(0),
                                                  StandInCode(CALLBACK_NATIONAL_BUFF_CLOSED));
    if (popup == nullptr) return;
    AddChild(popup, kPopUpZOrder);
    engine::safeAssign(m_nationalBuff, popup);
    // They come back in the CALLBACK_NATIONAL_BUFF_CLOSED case, since RemoveNationalBuffPopUp only
    // takes the popup away.
    SetEnableButton(false);
}

void LobbyUI::RemoveNationalBuffPopUp() {
    CloseByHub(m_nationalBuff);
}

void LobbyUI::touchesEnded(const engine::TouchSet&) {
    // The end of a touch closes the national buff popup if it is up. Going through Callback rather
    // than the closer also resets m_popup and the buttons.
    if (m_nationalBuff != nullptr) Callback(CALLBACK_NATIONAL_BUFF_CLOSED, nullptr);
}

void LobbyUI::SetRecommendUnificationMission(int mission) {
    if (m_unificationMission != nullptr) return;
    Account& account = TheAccount();
    LobbyScreens::StandIn standIn;
    // No code exists for this popup, so the closure does the whole closing itself, with the same
    // three steps as UpdateUnificationMission.
    standIn.closed = [this](engine::Node*) {
        CloseByHub(m_unificationMission);
        m_popup = LobbyPopup::None;
        SetEnableButton(true);
    };
    engine::Node* popup = LobbyScreens::MakePopUp(
        LobbyPopUp::UnificationMission, this,
        Values(mission, account.GetUnificationData(mission), account.userInfo.unificationProgress),
        std::move(standIn));
    if (popup == nullptr) return;
    AddChild(popup, kPopUpZOrder);
    engine::safeAssign(m_unificationMission, popup);
    addPopup(LobbyPopup::UnificationMission);
}

void LobbyUI::UpdateUnificationMission() {
    auto* mission = dynamic_cast<LobbyDadivedPopup*>(m_unificationMission);
    // The cast gives null both when no mission is held and when the held node is of another type.
    // Such a node closes through its closure; a LobbyDadivedPopup is asked here whether it has
    // closed.
    if (mission == nullptr || !mission->IsClosed()) return;
    CloseByHub(m_unificationMission);
    m_popup = LobbyPopup::None;
    SetEnableButton(true);
}

void LobbyUI::SetTutorialMultiPlay() {
    m_state = LOBBY_STATE_IDLE;
    if (m_tutorialSummary == nullptr) {
        engine::LayoutLoaderLibrary* library = engine::LayoutLoaderLibrary::create();
        // The class must be registered before the file is read, so that the reader can build a
        // TutorialSummary for that name; without it the cast below would find none.
        library->registerClass<TutorialSummary>("TutorialSummary");
        engine::LayoutReader* reader = engine::LayoutReader::create(library);
        auto* summary = dynamic_cast<TutorialSummary*>(
            reader->readNodeGraphFromFile("common/ccbi/TutorialSummary.ccbi", this));
        // Leaves before the buttons are touched, so a layout that cannot be read does not lock the
        // hub.
        if (summary == nullptr) return;
        summary->SetPopUp(1);
        addChild(summary);
        engine::safeAssign(m_tutorialSummary, static_cast<engine::Node*>(summary));
    }
    SetEnableButton(false);
}

void LobbyUI::HideGeneralCard() {
    SetEnableButton(true);
}

// The level-up popup: shown once, the account's mark cleared; the start-up waits for "LevelUpPopUp".
void LobbyUI::SetLevelUp() {
    SetEnableButton(false);
    IndicatorManager::Instance()->Stop();
    Account& account = TheAccount();
    LobbyScreens::StandIn standIn;
    // The level-up popup tells of its close and takes itself away.
    standIn.closed = [](engine::Node* self) {
        // The hub keeps no pointer to this popup, so no closer could take it down. The post comes
        // first and the removal last, while self is still attached and valid.
        Post(kLevelUp, "");
        self->removeFromParentAndCleanup(true);
    };
    engine::Node* popup = LobbyScreens::MakePopUp(LobbyPopUp::LevelUp, this, Values(account.userInfo.level),
                                                  std::move(standIn));
    AddChild(popup, kPopUpZOrder);
    account.levelUpPending = false;
}

// ---------------------------------------------------------------------------------------------------
// Notifications

// "PopUpUI" (and "PopUp" while the ranking reward is up): popups post an even code when they open and
// that code plus one when they close. Only the ranking reward's own close code closes it.
void LobbyUI::doNotification(engine::Ref* object) {
    const int code = PopUpBase::CodeOf(object);
    // Even means opened, so the buttons go off and nothing else is refreshed: 70 stops here, while
    // 71 runs the rest.
    if (code % 2 == 0) {
        SetEnableButton(false);
        return;
    }
    SetEnableButton(true);
    Account& account = TheAccount();
    SetCubeState(account.userInfo.rewardCubeState);
    const int lords = static_cast<int>(account.lordCards.size());
    // The count is redrawn only when the number of cards differs from the last one seen: going
    // from 3 to 4 redraws it once, and the next close with 4 skips it.
    if (lords != m_lastLordCount) {
        refreshLordCount();
        m_lastLordCount = lords;
    }
    // The registration under the ranking reward's name ends inside this call, so it stands last.
    // Another odd code, such as 33, turns the buttons on but leaves the ranking reward up.
    if (m_rankingReward != nullptr && code == kRankingRewardCloseCode) HideRankingRewardUI();
}

void LobbyUI::doNotificationFromAttendancePopUp(engine::Ref*) {
    // The daily popup is checked first and ends the chain. The monthly one may lead on to it, so a
    // close that finds only the monthly popup goes on below.
    if (m_dailyAttendance != nullptr) {
        HideAttendancePopUp();
        return;
    }
    if (m_monthlyAttendance == nullptr) return;
    // Must precede ShowAttendancePopUp: it sets m_popup to None, which would otherwise wipe out
    // the kind the daily popup has just recorded.
    HideAttendancePopUpMonth();
    // With a valid reward and m_pendingDaily at 5, closing the monthly popup opens the daily one
    // for 5. If the reward is not valid, notice 43 is shown instead and the flag is set back, so
    // the notice comes once.
    if (m_attendanceRewardValid && m_pendingDaily != 0) {
        ShowAttendancePopUp(m_pendingDaily);
    } else if (!m_attendanceRewardValid) {
        NoticePopUpUI::Load(kNoticeAttendanceFail, false, this);
        m_attendanceRewardValid = true;
    }
    // Cleared on each path through here, so a later monthly close does not show the same daily
    // popup again.
    m_pendingDaily = 0;
}

void LobbyUI::doNotificationFromSelectEquipment(engine::Ref*) {
    SetEnableButton(true);
}

void LobbyUI::doNotificationFromLevelUpPopUp(engine::Ref*) {
    // Moves the start-up on to its next step; the closure in SetLevelUp posts the notification
    // that leads here.
    FinishCurrentInitializeStep();
}

void LobbyUI::doNotificationFromUseGeneral(engine::Ref*) {
    FinishCurrentInitializeStep();
}

void LobbyUI::Callback_CloseHelp(engine::Ref*) {
    // The page may already be gone, for example through CloseNoticeView, so the slot is checked
    // before closing while the buttons are handled either way.
    if (m_webPage != nullptr) {
        m_popup = LobbyPopup::None;
        CloseByHub(m_webPage);
    }
    // During the web notice step the start-up is still running, so the buttons stay off.
    if (m_step != LOBBY_INIT_WEB_NOTICE) SetEnableButton(true);
}

// ---------------------------------------------------------------------------------------------------
// The system tutorial

void LobbyUI::UpdateTutorialUI() {
    // Waits until tutorial 89 reports its step complete. Starting 90 changes the type, so later
    // calls stop at this check and the change happens once.
    if (m_tutorial == nullptr || SystemTutorialUI::_tutorialType != kTutorialAfterStory ||
        !SystemTutorialUI::_stepComplete)
        return;
    SetEnableButton(false);
    SystemTutorialUI::Start(kTutorialUnificationButton);
    m_tutorial->Begin();
    // Enabled after everything was turned off, which leaves this as the button the tutorial wants
    // pressed.
    if (_btnUnification != nullptr) _btnUnification->setEnabled(true);
}

void LobbyUI::refreshTutorialStatus() {
    SetEnableButton(false);
    // Coming back from a page moves some tutorials on by one: 36 becomes 37, 30 becomes 31 and 41
    // becomes 42. Any other type stays and is simply begun again below.
    switch (SystemTutorialUI::_tutorialType) {
        case 36:
            SystemTutorialUI::Start(37);
            break;
        case 30:
            SystemTutorialUI::Start(31);
            // Works only after the SetEnableButton(false) above; in the other order the button the
            // step needs would be turned off again.
            if (_btnGeneralMenu != nullptr) _btnGeneralMenu->setEnabled(true);
            break;
        case 41:
            SystemTutorialUI::Start(42);
            break;
        default:
            break;
    }
    if (m_tutorial != nullptr) {
        // Begin follows Start, so the overlay begins with the new tutorial type and not the one
        // just finished.
        m_tutorial->Begin();
        m_tutorial->setVisible(true);
    }
}
