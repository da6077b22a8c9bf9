// The hub's popups: every kind 0 to 16 opened the way the hub opens it and closed by its own close
// (a tap on its close button: the stand-in's close, the options' OK, the web page's exit; or the
// notice's cancel), each let go when it closed, a repeated close harmless; the ranking reward closing on its
// own code only; the attendance chain with an invalid reward.
#include "Common/Classes/Game/UI/Lobby/LobbyHubFixture.h"
#include "Common/Classes/Game/UI/Lobby/LobbyStandIns.h"
#include "Common/Classes/Game/UI/PopUp/PopUpBase.h"
#include "Common/Classes/Game/UI/PopUp/UISceneBase.h"
#include "Engine/Base/NotificationCenter.h"
#include "Engine/Base/Value.h"
#include "Engine/Platform/UserDefault.h"

namespace lobby_ui_test {
namespace {

void Post(const char* name, const char* payload) {
    engine::NotificationCenter::getInstance().postNotification(name, engine::String::create(payload));
}

class LobbyPopupsTest : public LobbyHubTest {
public:
    void SetUp() override {
        LobbyHubTest::SetUp();
        if (HasFatalFailure()) return;
        LogIn();
        EnterIdleLobby();
    }
};

// One popup kind: how the hub is made to open it, the close it reports again afterwards, and the button
// that closes it (null when the popup the hub holds is not the screen that kind opens).
struct KindCase {
    int kind;
    const char* name;
    std::function<void(LobbyPopupsTest&)> open;
    std::function<void(LobbyPopupsTest&)> repeatClose;
    bool disablesHub = true;  // the opener switches the hub's buttons off itself
    engine::ControlButton* (*closeButton)(engine::Node*) = LobbyHubTest::StandInClose;
    double opening = 0.0;  // seconds of an opening timeline that holds the close button back
};

std::vector<KindCase> KindCases() {
    auto code = [](CallbackType c) { return [c](LobbyPopupsTest& t) { t.hub_->Callback(c, nullptr); }; };
    return {
        {LobbyUI::LobbyPopup::MailBox, "mailbox", [](LobbyPopupsTest& t) { t.TapBar("_btnMailbox"); },
         code(CALLBACK_MAILBOX_CLOSED), true, LobbyHubTest::MailBoxOk},
        {LobbyUI::LobbyPopup::FullOptions, "full options", code(CALLBACK_OPEN_FULL_OPTIONS),
         code(CALLBACK_FULL_OPTIONS_CLOSED), true, LobbyHubTest::FullOptionsOk},
        {LobbyUI::LobbyPopup::Options, "options", [](LobbyPopupsTest& t) { t.TapBar("_btnOption"); },
         code(CALLBACK_OPTIONS_CLOSED), true, LobbyHubTest::OptionsOk},
        {LobbyUI::LobbyPopup::DailyAttendance, "daily attendance",
         [](LobbyPopupsTest& t) { t.hub_->ShowAttendancePopUp(2); },
         [](LobbyPopupsTest&) { Post("AttendancePopUp", "daily"); }, false, LobbyHubTest::AttendanceOk},
        {LobbyUI::LobbyPopup::MonthlyAttendance, "monthly attendance",
         [](LobbyPopupsTest& t) { t.hub_->ShowAttendancePopUpMonth(9); },
         [](LobbyPopupsTest&) { Post("AttendancePopUp", "month"); }, false, LobbyHubTest::AttendanceOk},
        {LobbyUI::LobbyPopup::RankingReward, "ranking reward",
         [](LobbyPopupsTest& t) { t.hub_->ShowRankingRewardUI(0, 12, 300, 1); },
         [](LobbyPopupsTest&) { Post(PopUpBase::kNotification, "71"); }, true, LobbyHubTest::RankingRewardOk},
        {LobbyUI::LobbyPopup::NoticeWeb, "notice page", [](LobbyPopupsTest& t) { t.TapMember("_btnNotice"); },
         [](LobbyPopupsTest&) { Post("close_help", ""); }, false, LobbyHubTest::WebPageExit},
        {LobbyUI::LobbyPopup::HelpWeb, "help page",
         [](LobbyPopupsTest& t) {
             t.hub_->GetTopBar()->SetSceneIndex(SCENEINDEX_GENERAL_CHANGE);  // a page with a help page
             t.hub_->GetTopBar()->SetEnableButton(true);
             t.TapBar("_btnHelpWithAlarm");
         },
         code(CALLBACK_HELP_CLOSED), false, LobbyHubTest::WebPageExit},
        {LobbyUI::LobbyPopup::UnificationMission, "unification mission",
         [](LobbyPopupsTest& t) { t.hub_->SetRecommendUnificationMission(1); }, [](LobbyPopupsTest&) {},
         false, LobbyHubTest::MissionOk, 0.3},
        {LobbyUI::LobbyPopup::LordInfo, "lord information",
         [](LobbyPopupsTest& t) {
             t.TapMember("_btnLord");
             t.FramesFor(0.4);  // the back button comes on once the popup is in
         },
         code(CALLBACK_LORD_INFO_CLOSED), true, LobbyHubTest::LordInfoBack},
        {LobbyUI::LobbyPopup::Vip, "VIP", [](LobbyPopupsTest& t) { t.TapMember("_btnVip"); },
         code(CALLBACK_VIP_CLOSED), true, LobbyHubTest::VipOk},
        {LobbyUI::LobbyPopup::NationalBuff, "national buff",
         [](LobbyPopupsTest& t) { t.TapMember("_btnNationalBuff"); }, code(CALLBACK_NATIONAL_BUFF_CLOSED),
         true, LobbyHubTest::TouchOnTheHub},
    };
}

TEST_F(LobbyPopupsTest, EveryPopupKindOpensAndClosesAndARepeatedCloseIsHarmless) {
    for (const KindCase& c : KindCases()) {
        SCOPED_TRACE(c.name);
        EnterIdleLobby();
        c.open(*this);
        ASSERT_TRUE(Frames([&] { return hub_->GetHeldPopUp(c.kind) != nullptr; }));
        FramesFor(0.1);
        EXPECT_EQ(hub_->GetPopupKind(), c.kind);
        engine::Node* popup = hub_->GetHeldPopUp(c.kind);
        popup->retain();  // to see it let go
        engine::ControlButton* close = c.closeButton(popup);
        ASSERT_NE(close, nullptr) << "not the screen of that kind";
        EXPECT_EQ(popup->getParent(), hub_);
        if (c.disablesHub) {
            EXPECT_FALSE(Button("_btnShop")->isEnabled()) << "the hub's buttons are off under a popup";
        }
        ASSERT_TRUE(Frames([&] { return ReadyToClose(popup); }));
        FramesFor(c.opening);
        Tap(close);
        ASSERT_TRUE(Frames([&] { return hub_->GetHeldPopUp(c.kind) == nullptr; }));
        EXPECT_EQ(hub_->GetPopupKind(), LobbyUI::LobbyPopup::None);
        EXPECT_EQ(popup->getParent(), nullptr);
        EXPECT_EQ(popup->getReferenceCount(), 1u) << "the hub let it go";
        popup->release();
        FramesFor(0.2);
        EXPECT_TRUE(Button("_btnShop")->isEnabled());
        // The close reported again changes nothing.
        c.repeatClose(*this);
        FramesFor(0.2);
        EXPECT_EQ(hub_->GetPopupKind(), LobbyUI::LobbyPopup::None);
        EXPECT_EQ(hub_->GetHeldPopUp(c.kind), nullptr);
        EXPECT_FALSE(hub_->IsPageOpen());
        EXPECT_EQ(hub_->GetTopBar()->GetSceneIndex() == SCENEINDEX_MAIN,
                  c.kind != LobbyUI::LobbyPopup::HelpWeb);
    }
}

// The kinds without a stand-in of the hub's own: the system-tutorial overlay (3), the notice dialog (13)
// and none (16).
TEST_F(LobbyPopupsTest, TheTutorialOverlayTheNoticeAndNoneAreKindsToo) {
    hub_->addPopup(LobbyUI::LobbyPopup::SystemTutorial);
    EXPECT_EQ(hub_->GetPopupKind(), LobbyUI::LobbyPopup::SystemTutorial);
    ASSERT_NE(hub_->GetHeldPopUp(LobbyUI::LobbyPopup::SystemTutorial), nullptr);
    EXPECT_EQ(hub_->GetHeldPopUp(LobbyUI::LobbyPopup::SystemTutorial)->getZOrder(),
              SystemTutorialUI::kTopZOrder);
    hub_->RemoveSystemTutorial();
    hub_->RemoveSystemTutorial();
    EXPECT_EQ(hub_->GetHeldPopUp(LobbyUI::LobbyPopup::SystemTutorial), nullptr);
    hub_->removePopup();
    EXPECT_EQ(hub_->GetPopupKind(), LobbyUI::LobbyPopup::None);

    harness_.backKey();  // the exit question
    FramesFor(0.1);
    EXPECT_EQ(hub_->GetPopupKind(), LobbyUI::LobbyPopup::Notice);
    ASSERT_NE(Notice(), nullptr);
    Tap(Notice()->GetCancelButton());
    FramesFor(0.1);
    EXPECT_EQ(hub_->GetPopupKind(), LobbyUI::LobbyPopup::None);
    Post(NoticePopUpUI::kNotification, "2");
    EXPECT_EQ(hub_->GetPopupKind(), LobbyUI::LobbyPopup::None);
    EXPECT_EQ(hub_->GetLobbyState(), LOBBY_STATE_IDLE);
    hub_->addPopup(17);  // no such kind
    EXPECT_EQ(hub_->GetPopupKind(), LobbyUI::LobbyPopup::None);
}

// The web page's own exit (a button the page shows over the hub) closes the notice page and lets it go.
TEST_F(LobbyPopupsTest, TheWebExitClosesTheNoticePageAndLetsItGo) {
    TapMember("_btnNotice");
    ASSERT_TRUE(Frames([this] { return hub_->GetHeldPopUp(LobbyUI::LobbyPopup::NoticeWeb) != nullptr; }));
    engine::Node* page = hub_->GetHeldPopUp(LobbyUI::LobbyPopup::NoticeWeb);
    page->retain();
    hub_->onWebExit(nullptr, engine::control_event::kTouchUpInside);
    EXPECT_EQ(hub_->GetHeldPopUp(LobbyUI::LobbyPopup::NoticeWeb), nullptr);
    EXPECT_EQ(hub_->GetPopupKind(), LobbyUI::LobbyPopup::None);
    EXPECT_EQ(page->getParent(), nullptr);
    FramesFor(0.1);
    EXPECT_EQ(page->getReferenceCount(), 1u) << "the hub let it go";
    page->release();
    hub_->onWebExit(nullptr, engine::control_event::kTouchUpInside);  // nothing up: nothing happens
    EXPECT_EQ(hub_->GetPopupKind(), LobbyUI::LobbyPopup::None);
}

// Another popup's close code (any odd number) leaves the ranking reward up; its own (71) closes it.
TEST_F(LobbyPopupsTest, TheRankingRewardClosesOnItsOwnCodeOnly) {
    hub_->ShowRankingRewardUI(1, 3, 500, 2);
    ASSERT_NE(hub_->GetHeldPopUp(LobbyUI::LobbyPopup::RankingReward), nullptr);
    Post(PopUpBase::kNotification, "37");
    Post("PopUpUI", "5");
    Post(PopUpBase::kNotification, "1");
    FramesFor(0.1);
    EXPECT_NE(hub_->GetHeldPopUp(LobbyUI::LobbyPopup::RankingReward), nullptr);
    EXPECT_EQ(hub_->GetPopupKind(), LobbyUI::LobbyPopup::RankingReward);
    Post(PopUpBase::kNotification, "71");
    EXPECT_EQ(hub_->GetHeldPopUp(LobbyUI::LobbyPopup::RankingReward), nullptr);
    EXPECT_EQ(hub_->GetPopupKind(), LobbyUI::LobbyPopup::None);
    // And the hub no longer listens to "PopUp".
    hub_->SetEnableButton(true);
    Post(PopUpBase::kNotification, "70");
    EXPECT_TRUE(Button("_btnShop")->isEnabled());
}

// The start-up's attendance record says the reward was not valid: closing the monthly popup shows notice
// 43 once and no daily popup follows.
TEST_F(LobbyPopupsTest, AnInvalidAttendanceRewardEndsInItsNoticeInsteadOfTheDailyPopup) {
    auto reward = std::make_shared<AccountType::_AttendanceReward>();
    reward->value1 = 0;
    reward->value2 = 2;
    account().attendanceReward = reward;
    EnterLobby();
    ASSERT_TRUE(
        Frames([this] { return hub_->GetHeldPopUp(LobbyUI::LobbyPopup::MonthlyAttendance) != nullptr; }));
    EXPECT_FALSE(hub_->IsAttendanceRewardValid());
    EXPECT_EQ(hub_->GetPendingDailyAttendance(), 2);
    engine::Node* monthly = hub_->GetHeldPopUp(LobbyUI::LobbyPopup::MonthlyAttendance);
    ASSERT_TRUE(Frames([&] { return ReadyToClose(monthly); }));
    Tap(AttendanceOk(monthly));
    ASSERT_TRUE(Frames([this] { return !Notices().empty(); }));
    EXPECT_EQ(Notices(), (std::vector<int>{43}));
    EXPECT_EQ(hub_->GetHeldPopUp(LobbyUI::LobbyPopup::DailyAttendance), nullptr);
    EXPECT_TRUE(hub_->IsAttendanceRewardValid());
    TapNoticeOk();
    ASSERT_TRUE(Frames([this] { return Idle() && Notices().empty(); }));
}

}  // namespace
}  // namespace lobby_ui_test
