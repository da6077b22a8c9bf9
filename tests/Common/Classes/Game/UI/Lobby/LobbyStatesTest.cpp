// The hub's requests after its start-up, against the loopback lobby server: each list request's state
// with a successful and a failed reply, the quick match through its two states to the waiting room, the
// back key's exit question and where it is refused, zero energy, a rejoin that fails, the market review
// and its link, a server message and a lost login.
#include "Common/Classes/Data/Tables/LobbyTables.h"
#include "Common/Classes/Game/UI/Lobby/LobbyHubFixture.h"
#include "Common/Classes/Game/UI/Lobby/LobbyStandIns.h"
#include "Common/Classes/Game/UI/PopUp/UISceneBase.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/SpriteTesting.h"

namespace lobby_ui_test {
namespace {

using namespace std::chrono_literals;

// Logs in but does not enter the lobby, so that each test can first set the account, the services
// and the server's replies that the entry will meet.
class LobbyStatesTest : public LobbyHubTest {
protected:
    void SetUp() override {
        LobbyHubTest::SetUp();
        if (HasFatalFailure()) return;
        LogIn();
    }
    bool RunningScene(const std::function<bool(engine::Scene*)>& is) {
        // The running scene is fetched anew in each frame, since the awaited change replaces it.
        // The result is false when the wait ends without a match.
        return Frames([&] { return is(engine::Director::getInstance().getRunningScene()); });
    }
};

// One request state of the hub: how it is asked for, the request id the server sees, the state while it
// is under way, and what its success shows.
struct ListCase {
    const char* name;
    // The press or call that starts the request. It gets the fixture, the hub and the services as
    // arguments because the table is built outside the test.
    std::function<void(LobbyHubTest&, LobbyUI*, TestLobbyServices&)> ask;
    ServerProtocol::command_t request;
    int state;
    // Must also be false after a failed reply, so it has to look at something that the request
    // alone does not change.
    std::function<bool(LobbyUI*, TestLobbyServices&)> succeeded;  // checked once the state is idle again
    bool clearsReady = true;  // the VIP request leaves the ready flag as it is
};

// The page pointer is tested before its index is read, so the function can be polled while no page
// is open yet.
bool PageOpen(LobbyUI* hub, int index) {
    return hub->IsPageOpen() && hub->GetCurrentPage() != nullptr &&
           hub->GetCurrentPage()->GetSceneIndex() == index;
}

// Some rows share a request id: both achievement rows send 199, and the mailbox and the mail
// refresh both send 83. The expected hub state is what tells such rows apart.
std::vector<ListCase> ListCases() {
    return {
        {"ranking", [](LobbyHubTest& t, LobbyUI*, TestLobbyServices&) { t.TapMember("_btnRank"); }, 149,
         LOBBY_STATE_RANKING,
         [](LobbyUI* hub, TestLobbyServices&) { return PageOpen(hub, SCENEINDEX_RANKING); }},
        {"achievements",
         [](LobbyHubTest& t, LobbyUI*, TestLobbyServices&) {
             // Shown and on as with a review-exception value.
             t.hub_->GetMember("_achievementNode")->setVisible(true);
             t.Button("_btnAchievement")->setEnabled(true);
             t.TapMember("_btnAchievement");
         },
         199, LOBBY_STATE_ACHIEVEMENT,
         [](LobbyUI* hub, TestLobbyServices&) { return PageOpen(hub, SCENEINDEX_ACHIEVEMENT); }},
        {"daily missions",
         [](LobbyHubTest& t, LobbyUI*, TestLobbyServices&) {
             t.hub_->GetMember("_nDailyAchievement")->setVisible(true);
             // The node is shown and the button enabled by hand, so that the tap tests the request
             // whatever the account's data would have made of the button.
             t.Button("_btnMission")->setEnabled(true);
             t.TapMember("_btnMission");
         },
         251, LOBBY_STATE_DAILY_MISSION,
         [](LobbyUI* hub, TestLobbyServices&) { return PageOpen(hub, SCENEINDEX_DAILY_MISSION); }},
        {"mailbox", [](LobbyHubTest& t, LobbyUI*, TestLobbyServices&) { t.TapBar("_btnMailbox"); }, 83,
         LOBBY_STATE_MAILBOX,
         [](LobbyUI* hub, TestLobbyServices&) {
             return hub->GetPopupKind() == LobbyUI::LobbyPopup::MailBox &&
                    hub->GetHeldPopUp(LobbyUI::LobbyPopup::MailBox) != nullptr;
         }},
        {"mail refresh", [](LobbyHubTest&, LobbyUI* hub, TestLobbyServices&) { hub->tryRefreshMailList(); },
         83, LOBBY_STATE_MAIL_REFRESH,
         [](LobbyUI* hub, TestLobbyServices&) {
             // A refresh opens nothing, so its success shows only in the list being marked fresh
             // while no page is open.
             return !hub->IsPageOpen() && LobbyHubTest::lobby().mailListFresh;
         }},
        {"VIP information",
         [](LobbyHubTest& t, LobbyUI*, TestLobbyServices&) {
             LobbyHubTest::account().userInfo.vipLevel = 2;
             LobbyHubTest::account().userInfo.vipSeconds = 0;
             t.TapMember("_btnVip");
         },
         231, LOBBY_STATE_VIP,
         [](LobbyUI* hub, TestLobbyServices&) { return hub->GetPopupKind() == LobbyUI::LobbyPopup::Vip; },
         false},
        {"platform achievements",
         [](LobbyHubTest&, LobbyUI* hub, TestLobbyServices& services) {
             // Set before the handler runs, so that the request is made as for a signed-in player.
             services.googleSignedIn = true;
             hub->onBtn_Googleplay(nullptr, engine::control_event::kTouchUpInside);  // its node is hidden
         },
         199, LOBBY_STATE_PLATFORM_ACHIEVEMENT,
         [](LobbyUI*, TestLobbyServices& services) { return services.Called("ShowGoogleAchievement"); }},
        {"collection", [](LobbyHubTest& t, LobbyUI*, TestLobbyServices&) { t.TapMember("_btnBookShelf"); },
         232, LOBBY_STATE_BOOK_SHELF,
         [](LobbyUI*, TestLobbyServices&) {
             // This success replaces the running scene, so the check asks the director and leaves
             // the hub pointer alone.
             return dynamic_cast<LobbyBookShelfScene*>(engine::Director::getInstance().getRunningScene()) !=
                    nullptr;
         }},
    };
}

// Every list request: success shows its page, popup or scene; failure leaves the hub idle with its
// buttons on and nothing shown.
TEST_F(LobbyStatesTest, EachListRequestActsOnItsReplyAndAFailureLeavesTheHubIdle) {
    for (const ListCase& c : ListCases()) {
        for (bool fails : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (fails ? " failing" : " succeeding"));
            // Without this the ShowGoogleAchievement call recorded in the succeeding round would
            // still be found in the failing one, and the failure would look like a success.
            services_.calls.clear();
            if (fails) server_.SetReplies(c.request, {Failure(2)}, 1);
            EnterIdleLobby();
            ASSERT_FALSE(HasFatalFailure());
            // Counted after the entry because the start-up sends requests of its own: 83 has
            // already gone out there, and only the one further request counts for the mailbox row.
            const int before = Received(c.request);
            c.ask(*this, hub_, services_);
            // Read before any waiting for the server: the press itself enters the state and turns
            // the buttons off, not the reply.
            EXPECT_EQ(hub_->GetLobbyState(), c.state);
            // For the usual row clearsReady is true and the hub must not be ready; for the VIP row
            // it is false and the hub must still be ready.
            EXPECT_EQ(hub_->IsReady(), !c.clearsReady);
            EXPECT_FALSE(Button("_btnShop")->isEnabled()) << "the buttons are off while it is asked";
            ASSERT_TRUE(Frames([&] { return Received(c.request) == before + 1; }));
            ASSERT_TRUE(Frames([&] { return hub_->GetLobbyState() == LOBBY_STATE_IDLE; }));
            if (!fails) {
                // Polled rather than read once, since the page, popup or scene may appear some
                // frames after the state has become idle.
                ASSERT_TRUE(Frames([&] { return c.succeeded(hub_, services_); }));
                continue;
            }
            // That something stays closed cannot be waited for, so half a second is given in which
            // a wrongly opened page or popup would show.
            FramesFor(0.5);
            EXPECT_FALSE(c.succeeded(hub_, services_));
            EXPECT_FALSE(hub_->IsPageOpen());
            EXPECT_EQ(hub_->GetPopupKind(), LobbyUI::LobbyPopup::None);
            EXPECT_TRUE(hub_->IsReady());
            EXPECT_TRUE(Button("_btnShop")->isEnabled());
            EXPECT_FALSE(IndicatorManager::Instance()->IsPlaying());
        }
    }
}

TEST_F(LobbyStatesTest, AQuickMatchAsksTheLobbyThenTheRoomAndEntersTheWaitingRoom) {
    // Gives the lobby's reply a game server to name. Without one the quick match ends in notice 39
    // and the room is never asked, as the failing test below shows.
    server_.SetGameServer({"127.0.0.1", 9100});
    services_.roomAnswer = 1;
    EnterIdleLobby();
    TapMember("_btnGameMultiStart");
    EXPECT_EQ(hub_->GetLobbyState(), LOBBY_STATE_QUICK_MATCH_INFO);
    ASSERT_TRUE(Frames([this] { return hub_->GetLobbyState() == LOBBY_STATE_QUICK_MATCH; }));
    EXPECT_EQ(Received(31), 1);
    EXPECT_EQ(lobby().gameServerHost, "127.0.0.1");
    EXPECT_TRUE(services_.Called("QuickMatch 101 4")) << "map 101 and its row's players";
    ASSERT_TRUE(Frames([this] { return hub_->IsRoomScenePending(); }));
    // The request is over and the state idle, yet the scene change is still pending while UIOut is
    // the hub's timeline. An idle state alone therefore does not mean that the hub stays.
    EXPECT_EQ(hub_->GetLobbyState(), LOBBY_STATE_IDLE);
    EXPECT_EQ(hub_->GetTimelineName(), "UIOut");
    ASSERT_TRUE(
        RunningScene([](engine::Scene* scene) { return dynamic_cast<GameRoomScene*>(scene) != nullptr; }));
    EXPECT_TRUE(services_.Called("ClearRoomStoryMode"));
}

TEST_F(LobbyStatesTest, AFailedQuickMatchShowsItsNoticeOnceAndGivesTheButtonsBack) {
    struct Case {
        const char* name;
        bool gameServer;
        int roomAnswer;
        int notice;
    };
    // The order matters: the game server set for the second case is not taken back, so the case
    // without one has to run first. Its room answer of 1 is never reached.
    for (const Case& c : {Case{"no game server", false, 1, 39}, Case{"the room refuses", true, 2, 41}}) {
        SCOPED_TRACE(c.name);
        if (c.gameServer) server_.SetGameServer({"127.0.0.1", 9100});
        services_.roomAnswer = c.roomAnswer;
        EnterIdleLobby();
        TapMember("_btnGameMultiStart");
        ASSERT_TRUE(Frames([this] { return !Notices().empty(); }));
        // Runs on after the first notice so that a second one would be caught: the list must hold
        // exactly the one expected kind.
        FramesFor(0.3);
        EXPECT_EQ(Notices(), (std::vector<int>{c.notice}));
        EXPECT_EQ(hub_->GetLobbyState(), LOBBY_STATE_IDLE);
        EXPECT_FALSE(hub_->IsRoomScenePending());
        EXPECT_TRUE(Button("_btnShop")->isEnabled());
    }
}

TEST_F(LobbyStatesTest, WithoutEnergyTheMultiplayerButtonOpensTheEnergyPopupAndAsksNothing) {
    // Set before the entry, so the hub already shows its empty-energy mark when it becomes idle
    // and the press is refused without asking the server.
    account().userInfo.energy = 0;
    EnterIdleLobby();
    EXPECT_TRUE(hub_->GetMember("_nEmptyEnergy")->isVisible());
    TapMember("_btnGameMultiStart");
    FramesFor(0.3);
    EXPECT_NE(hub_->GetEnergyPopUp(), nullptr);
    EXPECT_EQ(hub_->GetLobbyState(), LOBBY_STATE_IDLE);
    EXPECT_EQ(Received(31), 0);
    // Its close gives the buttons back.
    auto* popup = dynamic_cast<LobbyPopUpEnergy*>(hub_->GetEnergyPopUp());
    ASSERT_NE(popup, nullptr);
    Tap(popup->GetCancelButton());
    ASSERT_TRUE(Frames([this] { return hub_->GetEnergyPopUp() == nullptr; }));
    EXPECT_TRUE(Button("_btnShop")->isEnabled());
}

TEST_F(LobbyStatesTest, ALockedMultiplayerMenuShowsOnlyItsLockNotice) {
    account().userInfo.storyStage = 1;  // every menu locked
    EnterIdleLobby();
    ASSERT_TRUE(hub_->GetMember("_sLockMulty")->isVisible());
    // Enabled by hand so that the tap reaches the handler, which must refuse by itself and not
    // rely on the button being off.
    Button("_btnGameMultiStart")->setEnabled(true);
    TapMember("_btnGameMultiStart");
    FramesFor(0.3);
    EXPECT_EQ(Notices(), (std::vector<int>{NoticePopUpUI::kCustomKind}));
    // The story's first world followed by the step of its last stage of the multiplayer mission type.
    const auto* stages = DataManager::Instance()->GetTable<StoryAreaData>("conquest_new_stage");
    const _STORY_AREA_DATA* stage = stages->GetDataFromRegionAndMission(1, 3);
    ASSERT_NE(stage, nullptr);
    // The step follows the world's name without a space: a step of 5 would read "Clear The Green
    // Vale5 of the story to open this menu."
    EXPECT_EQ(engine::testing::labelText(Notice()->GetDescriptionLabel()),
              "Clear The Green Vale" + std::to_string(stage->step) + " of the story to open this menu.");
    EXPECT_EQ(hub_->GetEnergyPopUp(), nullptr);
    EXPECT_EQ(Received(31), 0);
}

// The back key asks whether to quit only on the idle main page.
TEST_F(LobbyStatesTest, TheBackKeyAsksToQuitOnlyOnTheIdleMainPage) {
    struct Case {
        const char* name;
        std::function<void(LobbyStatesTest&)> arrange;
    };
    const Case refused[] = {
        {"a page is open",
         [](LobbyStatesTest& t) {
             t.TapMember("_btnShop");
             ASSERT_TRUE(t.Frames([&] { return t.hub_->IsPageOpen(); }));
         }},
        {"a popup is open", [](LobbyStatesTest& t) { t.TapMember("_btnNationalBuff"); }},
        {"a request is out",
         [](LobbyStatesTest& t) {
             testsupport::LobbyTestServer::Fault hold;
             hold.kind = testsupport::LobbyTestServer::Fault::Delay;
             // Long enough to keep the ranking request unanswered through the short waits around
             // the back key, so the key really meets a request under way.
             hold.delayMs = 1500;
             t.server_.SetFault(149, hold);
             t.TapMember("_btnRank");
         }},
        {"the level panel is open", [](LobbyStatesTest& t) { t.TapBar("_btnLevelInfo"); }},
        {"a system message is shown", [](LobbyStatesTest&) { NoticePopUpUI::isExistSystemMessage = true; }},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        // Drops the delay an earlier round put on request 149, so that each entry starts from a
        // server that answers normally.
        server_.ClearFaults();
        EnterIdleLobby();
        c.arrange(*this);
        FramesFor(0.1);
        harness_.backKey();
        FramesFor(0.1);
        // Other notices may be up in these cases, so only kind 100, the question whether to quit,
        // is ruled out.
        for (int kind : Notices())
            EXPECT_NE(kind, 100);
        EXPECT_NE(hub_->GetLobbyState(), LOBBY_STATE_EXIT_ASKED);
        // The flag is static and outlives the hub. Left set, it would make the later rounds refuse
        // the key for the wrong reason and spoil the accepted case at the end.
        NoticePopUpUI::isExistSystemMessage = false;
    }
    server_.ClearFaults();
    EnterIdleLobby();
    harness_.backKey();
    EXPECT_EQ(hub_->GetLobbyState(), LOBBY_STATE_EXIT_ASKED);
    EXPECT_TRUE(hub_->GetTopBar()->IsExitConfirmation());
    FramesFor(0.1);
    EXPECT_EQ(Notices(), (std::vector<int>{100}));
    EXPECT_EQ(hub_->GetPopupKind(), LobbyUI::LobbyPopup::Notice);
    harness_.backKey();  // the notice's own back is its cancel; the hub's is refused in state 23
    FramesFor(0.1);
    EXPECT_TRUE(Notices().empty()) << "cancelled by the back key";
    EXPECT_EQ(hub_->GetLobbyState(), LOBBY_STATE_IDLE);
    EXPECT_FALSE(hub_->GetTopBar()->IsExitConfirmation());
    EXPECT_EQ(hub_->GetPopupKind(), LobbyUI::LobbyPopup::None);
}

// A running game the account reported: a failed rejoin says so and leaves the player in the lobby, whose
// start-up then runs; a successful one readies the reconnect game and enters the play scene.
TEST_F(LobbyStatesTest, AFailedRejoinStaysInTheLobbyAndASuccessfulOneEntersThePlayScene) {
    ui_test::RecordingFlow flow;
    // Puts the recorder in place for this scope, so the game's start is noted as text. The
    // recorder is declared first and so outlives the object that refers to it.
    ui_test::ScopedFlow scoped(&flow);
    account().playingGameAddress = "127.0.0.1:9100:77";
    services_.roomAnswer = 2;
    EnterLobby();
    // The rejoin is tried before the start-up: the hub stands in this state right after the entry,
    // and the mail list goes out only once the room has refused.
    EXPECT_EQ(hub_->GetLobbyState(), LOBBY_STATE_REJOIN);
    EXPECT_TRUE(services_.Called("JoinRoom rejoin"));
    ASSERT_TRUE(Frames([this] { return !Notices().empty(); }));
    EXPECT_EQ(Notices(), (std::vector<int>{52}));
    ASSERT_TRUE(Frames([this] { return Idle(); }));
    EXPECT_EQ(Received(83), 1) << "the start-up ran";
    EXPECT_TRUE(flow.calls.empty()) << flow.calls.front();
    // Emptied by the attempt, so a later entry does not try the same game again. The second half
    // therefore has to set a new address.
    EXPECT_TRUE(account().playingGameAddress.empty());

    account().playingGameAddress = "127.0.0.1:9100:78";
    services_.roomAnswer = 1;
    services_.roomMap = 102;
    EnterLobby();
    ASSERT_TRUE(Frames([&] { return flow.calls.size() == 2; }));
    // The order is part of the check: the game is readied with map 102, the one the room answered,
    // before the scene is changed.
    EXPECT_EQ(flow.calls, (std::vector<std::string>{"ReadyGame 3 102 -1", "ChangeScene 2 tip"}));
}

// The market review: asked at start-up step 9 when enabled and not asked yet; "yes" sends the review and
// opens the store's own link only.
TEST_F(LobbyStatesTest, TheReviewAnswerOpensOnlyTheStoresOwnLink) {
    struct Case {
        const char* link;
        bool opened;
    };
    for (const Case& c : {Case{"market://details?id=com.zelto.morvel", true},
                          Case{"https://example.invalid/app", false}, Case{"javascript:alert(1)", false}}) {
        SCOPED_TRACE(c.link);
        services_.calls.clear();
        // Filled anew in each round, since the question is asked only once. The first entry turns
        // it on and the fourth carries the link.
        account().reviewInfo.entries = {{1, ""}, {0, ""}, {0, ""}, {0, c.link}};
        EnterLobby();
        ASSERT_TRUE(Frames(
            [this] { return hub_->GetLobbyState() == LOBBY_STATE_REVIEW_ASKED && Notice() != nullptr; }));
        EXPECT_EQ(hub_->GetInitStep(), LOBBY_INIT_REVIEW);
        EXPECT_EQ(engine::testing::labelText(Notice()->GetTitleLabel()), "Rate the game");
        // Taken before the tap, so that a request sent at once by the press is still counted as
        // the new one.
        const int reviews = Received(192);
        Tap(Notice()->GetOkButton());
        EXPECT_EQ(hub_->GetLobbyState(), LOBBY_STATE_REVIEW_REPLY);
        ASSERT_TRUE(Frames([this] { return Idle(); }));
        EXPECT_EQ(Received(192), reviews + 1);
        // The review is sent for each of the three links; only the opening differs. The market
        // link must be passed on unchanged, while the web address and the script must not reach
        // OpenMarket.
        EXPECT_EQ(services_.Called("OpenMarket " + std::string(c.link)), c.opened);
        // Asked once: the next entry does not ask again.
        EnterIdleLobby();
        // The count would also stay the same if the question were merely shown again, but then the
        // entry above could not have become idle.
        EXPECT_EQ(Received(192), reviews + 1);
    }
}

TEST_F(LobbyStatesTest, AServerMessageAndALostLoginEachTakeTheHubToTheirNotice) {
    EnterIdleLobby();
    // Written straight into the account while the hub is idle: the hub has to notice it by itself
    // within the next frames, without a press or a request.
    account().hasServerMessage = true;
    account().serverMessage = "The servers close for maintenance at noon.";
    FramesFor(0.1);
    EXPECT_EQ(hub_->GetLobbyState(), LOBBY_STATE_SERVER_MESSAGE);
    // Fatal on a mismatch, because the next line reads the label of the notice that has to be
    // there.
    ASSERT_EQ(Notices(), (std::vector<int>{62}));
    EXPECT_EQ(engine::testing::labelText(Notice()->GetDescriptionLabel()), account().serverMessage);
    EXPECT_FALSE(Button("_btnShop")->isEnabled());

    // Taken back before the new entry, which would otherwise meet the message again and not reach
    // the idle state that the lost login starts from.
    account().hasServerMessage = false;
    EnterIdleLobby();
    account().userInfo.loggedIn = false;
    FramesFor(0.1);
    EXPECT_EQ(hub_->GetLobbyState(), LOBBY_STATE_SESSION_LOST);
    EXPECT_EQ(Notices(), (std::vector<int>{61}));
    EXPECT_FALSE(Button("_btnShop")->isEnabled());
}

}  // namespace
}  // namespace lobby_ui_test
