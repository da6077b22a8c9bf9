// The lobby's start-up after an entry, against the loopback lobby server: the thirteen steps in order
// with the two list requests and their replies, a failed mail list ending it at once, the web notice
// once per logout, the attendance popups of the stored setting, the page a finished match asked for,
// a list that never comes, and the buttons staying off while a hand-over's quick match is asked for.
#include <algorithm>

#include "Common/Classes/Game/UI/Lobby/LobbyHubFixture.h"
#include "Common/Classes/Game/UI/Lobby/LobbyStandIns.h"
#include "Common/Classes/Game/UI/Lobby/UIScene/GeneralMenuUI.h"
#include "Common/Classes/Game/UI/Lobby/UIScene/LordMenuUI.h"
#include "Common/Classes/Game/UI/PopUp/UISceneBase.h"
#include "Engine/Platform/UserDefault.h"
#include "Engine/Sprites/SpriteTesting.h"

namespace lobby_ui_test {
namespace {

using namespace std::chrono_literals;

// The position of the first request of that id in what the server received; -1 when none came.
int FirstRequest(testsupport::LobbyTestServer& server, ServerProtocol::command_t id) {
    const auto& requests = server.Transport().Requests();
    for (std::size_t i = 0; i < requests.size(); ++i)
        if (ServerProtocol::GetCommand(requests[i]) == id) return static_cast<int>(i);
    return -1;
}

class LobbyStartupTest : public LobbyHubTest {
protected:
    // Enters the lobby and records each start-up step it stands at, frame by frame, until it is idle.
    std::vector<int> EnterRecordingSteps() {
        std::vector<int> steps;
        EnterLobby();
        EXPECT_NE(hub_, nullptr);
        if (hub_ == nullptr) return steps;
        EXPECT_TRUE(Frames([&] {
            const int step = hub_->GetInitStep();
            if (steps.empty() || steps.back() != step) steps.push_back(step);
            return Idle();
        }));
        return steps;
    }
    void SetAttendance(int value) { engine::UserDefault::getInstance().setIntegerForKey("ATTENANCE", value); }
    // Taps the close button of the popup the hub holds as that kind and waits until it is gone.
    void CloseHeld(int kind) {
        engine::ControlButton* close = CloseButtonOf(hub_->GetHeldPopUp(kind));
        ASSERT_NE(close, nullptr) << "kind " << kind;
        ASSERT_TRUE(Frames([&] { return ReadyToClose(hub_->GetHeldPopUp(kind)); })) << "kind " << kind;
        Tap(close);
        ASSERT_TRUE(Frames([&] { return hub_->GetHeldPopUp(kind) == nullptr; })) << "kind " << kind;
    }
};

TEST_F(LobbyStartupTest, AnEntryRunsTheThirteenStepsInOrderWithTheTwoListsAndEndsIdle) {
    LogIn();
    EnterLobby();
    ASSERT_NE(hub_, nullptr);
    // At once: the start-up has begun, the hub takes no input.
    EXPECT_EQ(hub_->GetInitStep(), LOBBY_INIT_MAIL_LIST);
    EXPECT_FALSE(hub_->IsReady());
    EXPECT_FALSE(Button("_btnShop")->isEnabled());
    EXPECT_TRUE(IndicatorManager::Instance()->IsPlaying());
    // The mail list is asked for and awaited.
    ASSERT_TRUE(Frames([this] { return hub_->GetStepPhase() == 2; }));
    EXPECT_EQ(lobby().command, GameLobbyType::ECommand::RequestMailList);

    std::vector<int> steps = {hub_->GetInitStep()};
    ASSERT_TRUE(Frames([&] {
        if (steps.back() != hub_->GetInitStep()) steps.push_back(hub_->GetInitStep());
        return Idle();
    }));
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
    // The mail list (83) first, then the friend list (28), each once, answered by the server.
    EXPECT_EQ(Received(83), 1);
    EXPECT_EQ(Received(28), 1);
    EXPECT_LT(FirstRequest(server_, 83), FirstRequest(server_, 28));
    EXPECT_TRUE(lobby().mailListFresh);
    EXPECT_TRUE(lobby().friendListFresh);
    // Idle: the buttons on, the top bar on the main page, the account's lord on the screen.
    EXPECT_TRUE(Button("_btnShop")->isEnabled());
    EXPECT_TRUE(Button("_btnGameMultiStart")->isEnabled());
    ASSERT_NE(hub_->GetTopBar(), nullptr);
    EXPECT_TRUE(hub_->GetTopBar()->isVisible());
    EXPECT_EQ(hub_->GetTopBar()->GetSceneIndex(), SCENEINDEX_MAIN);
    EXPECT_EQ(engine::testing::labelText(hub_->GetMember("_vLordName")), "Aldric Vane");
    EXPECT_EQ(hub_->GetPopupKind(), LobbyUI::LobbyPopup::None);
    EXPECT_TRUE(hub_->GetIsReadyForReadMessage());
}

TEST_F(LobbyStartupTest, AFailedMailListEndsTheStartUpAtOnce) {
    LogIn();
    SetAttendance(3);  // would open the attendance popups at step 6
    server_.SetReplies(83, {Failure(2)}, 1);
    const std::vector<int> steps = EnterRecordingSteps();
    EXPECT_EQ(steps, (std::vector<int>{1, 14}));
    EXPECT_EQ(Received(28), 0) << "the friend list is not asked for";
    EXPECT_EQ(hub_->GetPopupKind(), LobbyUI::LobbyPopup::None) << "no attendance of that entry";
    EXPECT_EQ(hub_->GetHeldPopUp(LobbyUI::LobbyPopup::MonthlyAttendance), nullptr);
    EXPECT_TRUE(Button("_btnShop")->isEnabled());
    EXPECT_TRUE(hub_->IsReady());
}

TEST_F(LobbyStartupTest, TheWebNoticeIsOfferedOnceBetweenTwoLogouts) {
    testsupport::TestAccount sample = HubAccount();
    sample.user.startupFlag = 1;
    LogIn(sample);
    // First entry: offered at step 4 and waited for.
    SetAttendance(6);
    EnterLobby();
    ASSERT_TRUE(Frames([this] { return hub_->GetHeldPopUp(LobbyUI::LobbyPopup::NoticeWeb) != nullptr; }));
    EXPECT_EQ(hub_->GetInitStep(), LOBBY_INIT_WEB_NOTICE);
    EXPECT_EQ(hub_->GetPopupKind(), LobbyUI::LobbyPopup::NoticeWeb);
    EXPECT_FALSE(Button("_btnShop")->isEnabled()) << "closing the notice leaves the start-up's buttons off";
    CloseHeld(LobbyUI::LobbyPopup::NoticeWeb);
    EXPECT_FALSE(Button("_btnShop")->isEnabled());
    ASSERT_TRUE(
        Frames([this] { return hub_->GetHeldPopUp(LobbyUI::LobbyPopup::MonthlyAttendance) != nullptr; }));
    CloseHeld(LobbyUI::LobbyPopup::MonthlyAttendance);
    ASSERT_TRUE(Frames([this] { return Idle(); }));

    // Entering again in the same session: not offered.
    SetAttendance(6);
    EnterLobby();
    ASSERT_TRUE(
        Frames([this] { return hub_->GetHeldPopUp(LobbyUI::LobbyPopup::MonthlyAttendance) != nullptr; }));
    EXPECT_GT(hub_->GetInitStep(), LOBBY_INIT_WEB_NOTICE);
    CloseHeld(LobbyUI::LobbyPopup::MonthlyAttendance);
    ASSERT_TRUE(Frames([this] { return Idle(); }));

    // After a logout and a new login it is offered again.
    harness_.runScene(engine::Scene::create());
    account().Logout();
    ASSERT_TRUE(Pump([] { return account().command == AccountType::kDoneCommand; }));
    ASSERT_EQ(account().status, 1);
    account().Login(sample.email, sample.password, "eng", "CN");
    ASSERT_TRUE(
        Pump([] { return account().command == AccountType::kDoneCommand && account().userInfo.loggedIn; }));
    SetAttendance(6);
    EnterLobby();
    ASSERT_TRUE(Frames([this] { return hub_->GetHeldPopUp(LobbyUI::LobbyPopup::NoticeWeb) != nullptr; }));
}

// The stored attendance value opens the monthly popup with it; 1 to 5 are followed by the daily popup of
// that day, 6 and above by none.
TEST_F(LobbyStartupTest, TheStoredAttendanceOpensTheMonthlyPopupAndUpToFiveTheDailyOne) {
    LogIn();
    struct Case {
        int stored;
        bool daily;
    };
    for (const Case& c : {Case{3, true}, Case{6, false}, Case{5, true}}) {
        SCOPED_TRACE("ATTENANCE " + std::to_string(c.stored));
        SetAttendance(c.stored);
        EnterLobby();
        ASSERT_TRUE(
            Frames([this] { return hub_->GetHeldPopUp(LobbyUI::LobbyPopup::MonthlyAttendance) != nullptr; }));
        EXPECT_EQ(engine::UserDefault::getInstance().getIntegerForKey("ATTENANCE", -1), 0)
            << "read and cleared";
        EXPECT_EQ(hub_->GetPendingDailyAttendance(), c.daily ? c.stored : 0);
        EXPECT_EQ(hub_->GetInitStep(), LOBBY_INIT_ATTENDANCE);
        CloseHeld(LobbyUI::LobbyPopup::MonthlyAttendance);
        EXPECT_EQ(hub_->GetHeldPopUp(LobbyUI::LobbyPopup::DailyAttendance) != nullptr, c.daily);
        if (c.daily) {
            EXPECT_EQ(hub_->GetPopupKind(), LobbyUI::LobbyPopup::DailyAttendance);
            EXPECT_EQ(hub_->GetInitStep(), LOBBY_INIT_ATTENDANCE) << "the step waits for the daily popup";
            CloseHeld(LobbyUI::LobbyPopup::DailyAttendance);
        }
        ASSERT_TRUE(Frames([this] { return Idle(); }));
        EXPECT_FALSE(account().noAttendancePopup);
    }
    // Nothing stored: no popup, and the account is told.
    EnterIdleLobby();
    EXPECT_TRUE(account().noAttendancePopup);
}

// The page a finished match asked for: 0 lord compose, 1 the general deck, 2 the lord-card shop, 3 one
// more quick match, 4 the story area map, 5 nothing; each sets it back to 5. The loading picture covers
// the hub (and the top bar is hidden) until the hand-over is done.
TEST_F(LobbyStartupTest, ThePageAFinishedMatchAskedForOpensAfterTheStartUp) {
    LogIn();
    struct Case {
        int nextPage;
        int openedPage;  // -1: none
        const char* what;
    };
    const Case cases[] = {{0, SCENEINDEX_LORD_COMPOSE, "lord compose"},
                          {1, SCENEINDEX_GENERAL_CHANGE, "general deck"},
                          {2, SCENEINDEX_SHOP_LORD_CARD, "lord-card shop"},
                          {3, -1, "quick match"},
                          {4, -1, "story area map"},
                          {5, -1, "nothing"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        account().nextLobbyPage = c.nextPage;
        const int quickMatches = Received(31);
        EnterLobby();
        ASSERT_NE(hub_, nullptr);
        EXPECT_EQ(hub_->GetLoadingPicture() != nullptr, c.nextPage != 5);
        if (c.nextPage != 5) {
            EXPECT_FALSE(hub_->GetTopBar()->isVisible());
        }
        if (c.nextPage == 4) {
            ASSERT_TRUE(Frames([] {
                return dynamic_cast<StoryAreaMapScene*>(engine::Director::getInstance().getRunningScene()) !=
                       nullptr;
            }));
            EXPECT_EQ(account().nextLobbyPage, 5);
            continue;
        }
        if (c.nextPage == 3) {
            ASSERT_TRUE(Frames([&] { return Received(31) == quickMatches + 1; }));
            EXPECT_EQ(hub_->GetInitStep(), LOBBY_INIT_DONE) << "the start-up ends at step 10";
            // No game server: the quick match fails, the loading picture goes.
            ASSERT_TRUE(Frames([this] { return !Notices().empty(); }));
            EXPECT_EQ(Notices(), (std::vector<int>{39}));
            EXPECT_EQ(hub_->GetLoadingPicture(), nullptr);
            EXPECT_EQ(account().nextLobbyPage, 5);
            continue;
        }
        ASSERT_TRUE(Frames([&] { return Idle() && (c.openedPage < 0 || hub_->IsPageOpen()); }));
        EXPECT_EQ(hub_->GetLoadingPicture(), nullptr);
        EXPECT_TRUE(hub_->GetTopBar()->isVisible());
        EXPECT_EQ(account().nextLobbyPage, 5);
        if (c.openedPage < 0) {
            EXPECT_FALSE(hub_->IsPageOpen());
            continue;
        }
        ASSERT_NE(hub_->GetCurrentPage(), nullptr);
        EXPECT_EQ(hub_->GetCurrentPage()->GetSceneIndex(), c.openedPage);
        EXPECT_EQ(hub_->GetTopBar()->GetSceneIndex(), c.openedPage);
    }
}

TEST_F(LobbyStartupTest, AListThatNeverComesEndsTheStartUpInTheReconnectQuestion) {
    LogIn();
    LobbyUI::SetRequestTimeout(1.0f);
    lobby().SetRequestTimeout(120.0f);  // the lobby's own time-out would not end the wait first
    testsupport::LobbyTestServer::Fault drop;
    drop.kind = testsupport::LobbyTestServer::Fault::Drop;
    server_.SetFault(28, drop);  // the friend list never comes
    EnterLobby();
    ASSERT_TRUE(Frames([this] { return !Notices().empty(); }, 6000ms));
    EXPECT_EQ(Notices(), (std::vector<int>{61}));
    EXPECT_EQ(hub_->GetLobbyState(), LOBBY_STATE_SESSION_LOST);
    EXPECT_EQ(hub_->GetInitStep(), LOBBY_INIT_DONE);
    EXPECT_FALSE(Button("_btnShop")->isEnabled());
    EXPECT_FALSE(IndicatorManager::Instance()->IsPlaying());
}

// A finished match asked for one more quick match: while it is being asked for no button can start
// another request (a press would overwrite it).
TEST_F(LobbyStartupTest, TheButtonsStayOffWhileTheHandOversQuickMatchIsAskedFor) {
    LogIn();
    testsupport::LobbyTestServer::Fault hold;
    hold.kind = testsupport::LobbyTestServer::Fault::Delay;
    hold.delayMs = 1500;
    server_.SetFault(31, hold);  // the answer to the quick match's request comes late
    account().nextLobbyPage = 3;
    EnterLobby();
    ASSERT_TRUE(Frames([this] { return hub_->GetLobbyState() == LOBBY_STATE_QUICK_MATCH_INFO; }));
    ASSERT_TRUE(Frames([this] { return hub_->GetInitStep() == LOBBY_INIT_DONE; }));
    for (const char* button : {"_btnRank", "_btnShop", "_btnGameMultiStart", "_btnVip"})
        EXPECT_FALSE(Button(button)->isEnabled()) << button;
    hub_->SetEnableButton(true);  // what an ending popup or the start-up's end would ask
    EXPECT_FALSE(Button("_btnRank")->isEnabled());
    TapMember("_btnRank");
    FramesFor(0.2);
    EXPECT_EQ(Received(149), 0) << "the ranking request did not overtake the quick match";
    EXPECT_EQ(hub_->GetLobbyState(), LOBBY_STATE_QUICK_MATCH_INFO);
}

}  // namespace
}  // namespace lobby_ui_test
