// The story area map and its friends popup, reached from the hub by taps: the cells' states, the own
// figure and the friend markers, the friends popup's list and its closing, the story match's request
// chain and its notices, the gold completion, and the tutorial's three types.
#include "Common/Classes/Game/UI/Lobby/StoryMode/StoryModeFixture.h"
#include "Common/Classes/Game/UI/PopUp/Lobby/LobbyPopUpEnergy.h"
#include "Common/Classes/Util/SpriteImage.h"

namespace story_ui_test {
namespace {

// Every test in this class starts from the hub and reaches the map by way of the world screen.
// World 2 holds stages 10 to 18, so a cell's step is its stage number minus 9: stage 13, where the
// tests expect the own figure, is step 4.
class StoryAreaTest : public StoryTest {
public:
    // The account has to be complete before this call, because the login happens inside it. The
    // result can be null, so each caller asserts on it before using the map.
    StoryAreaMap* EnterWorldTwo(const testsupport::TestAccount& account = StoryAccount()) {
        EnterLobbyAs(account);
        // A fatal assertion inside a helper only returns from that helper. Without this check the
        // walk would go on into screens that a failed login did not bring up.
        if (HasFatalFailure()) return nullptr;
        EnterWorld();
        return EnterArea(2);
    }
};

TEST_F(StoryAreaTest, TheCellsShowClearedLockedAndTheOwnFigureOnTheCurrentStage) {
    StoryAreaMap* area = EnterWorldTwo();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(TextOf(area->GetTitle()), "The Iron Hills");
    ASSERT_EQ(area->GetCells().size(), 9u);
    for (StoryAreaMapItem* cell : area->GetCells()) {
        // The step counts from 1 within the world, and it is also the number the cell prints:
        // stage 13 shows "4", not "13".
        const int step = cell->GetStep();
        SCOPED_TRACE(step);
        const bool cleared = step < 4;  // stages 10 to 12 lie below stage 13
        // The current cell shares full opacity and the decoration with the cleared ones, but not
        // the finish mark. Step 4 is expected to show _nDeco2, since 4 % 3 is 1 and the node names
        // count from 1.
        const bool current = step == 4;
        auto* sprite = dynamic_cast<engine::Sprite*>(cell->GetMember("_sCell"));
        EXPECT_EQ(sprite->getOpacity(), cleared || current ? 255 : 100);
        EXPECT_EQ(Shown(cell->GetMember("_nFinish")), cleared);
        EXPECT_EQ(Shown(cell->GetMember("_nLock")), !cleared && !current);
        EXPECT_EQ(Shown(cell->GetMember("_nGeneral")), current);
        EXPECT_EQ(TextOf(cell->GetMember("_tStageIndex")), std::to_string(step));
        // Exactly the row's decoration on a cleared cell (decoration = step % 3).
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(Shown(cell->GetMember("_nDeco" + std::to_string(k + 1))),
                      (cleared || current) && k == step % 3)
                << k;
        // Inside the 800 x 480 screen, below the top bar.
        const engine::Vec2 at = cell->convertToWorldSpace(engine::Vec2());
        EXPECT_TRUE(at.x > 0 && at.x < 800 && at.y > 0 && at.y < 430) << at.x << " " << at.y;
    }
    // The line to a cleared cell is drawn solid.
    EXPECT_EQ(area->GetLine(2)->getOpacity(), 255);  // stage 12's line (step 3)
    // Lines are indexed from 0, so index 6 belongs to step 7, stage 16. That stage is still locked
    // and its line is expected to be fainter.
    EXPECT_EQ(area->GetLine(6)->getOpacity(), 150);
}

TEST_F(StoryAreaTest, AFriendMarkerShowsTheFirstFriendOnAStageAndNeverOneWithoutAStage) {
    StoryAreaMap* area = EnterWorldTwo();
    ASSERT_NE(area, nullptr);
    // Steps 2 and 6 are stages 11 and 15, the two with friends on them. The comparison runs over
    // all cells, so a marker missing there fails the test just as an extra one elsewhere does.
    for (StoryAreaMapItem* cell : area->GetCells())
        EXPECT_EQ(Shown(cell->GetMember("_nFriend")), cell->GetStep() == 2 || cell->GetStep() == 6)
            << cell->GetStep();
}

TEST_F(StoryAreaTest, AWorldBeforeTheCurrentOneIsClearedThroughWithoutTheOwnFigure) {
    EnterLobbyAs(StoryAccount());
    EnterWorld();
    // World 1 ends at stage 9, below the account's stage 13. Every cell must therefore be finished
    // and unlocked, and the own figure belongs to none of them.
    StoryAreaMap* area = EnterArea(1);
    ASSERT_NE(area, nullptr);
    for (StoryAreaMapItem* cell : area->GetCells()) {
        EXPECT_TRUE(Shown(cell->GetMember("_nFinish"))) << cell->GetStep();
        EXPECT_FALSE(Shown(cell->GetMember("_nLock"))) << cell->GetStep();
        EXPECT_FALSE(Shown(cell->GetMember("_nGeneral"))) << cell->GetStep();
    }
}

TEST_F(StoryAreaTest, TheFriendsPopupListsTheStagesFriendsInListOrderAndAnyTouchClosesIt) {
    StoryAreaMap* area = EnterWorldTwo();
    ASSERT_NE(area, nullptr);
    // The friend marker has a button of its own, separate from _btnCell, which opens the stage.
    // Step 2 is stage 11, the id checked on the popup below.
    Tap(area->GetCell(2)->GetMember("_btnFriendCell"));
    ASSERT_TRUE(Frames([area] { return area->GetFriendPopUp() != nullptr; }));
    StoryFriendPopUp* popup = area->GetFriendPopUp();
    EXPECT_EQ(popup->GetStageId(), 11);
    // The popup keeps positions in the friend list, not names. Positions 0 and 2 are Bryn and
    // Dara, and the rows must follow the same order.
    EXPECT_EQ(popup->GetFriends(), (std::vector<int>{0, 2}));
    ASSERT_EQ(popup->GetRows().size(), 2u);
    EXPECT_EQ(TextOf(popup->GetRows()[0]->GetName()), "Bryn");
    EXPECT_EQ(TextOf(popup->GetRows()[1]->GetName()), "Dara");
    EXPECT_GT(popup->GetRows()[0]->getPositionY(), popup->GetRows()[1]->getPositionY());  // the first on top
    EXPECT_EQ(TextOf(popup->GetTitle()), "Friends on this stage");
    // An unknown country shows the table's first row's flag, as a known one shows its own.
    engine::Sprite* first = engine::Sprite::create();
    // The reference sprite goes through the same flag function, so the test compares frame names
    // and does not depend on what the frame is called. Dara is the friend with the unknown
    // country, Bryn the one with a known one.
    SetNationalFlagImage(first, "kr");  // the flag of the table's first row
    EXPECT_EQ(popup->GetRows()[1]->GetFlag()->getDisplayFrameName(), first->getDisplayFrameName());
    EXPECT_NE(popup->GetRows()[0]->GetFlag()->getDisplayFrameName(), first->getDisplayFrameName());
    // The map's cell buttons are off while the popup is open. Cell 4 stands in for the others, and
    // it is checked again once the popup has closed.
    EXPECT_FALSE(area->GetCell(4)->GetMember("_btnCell") != nullptr &&
                 dynamic_cast<engine::ControlButton*>(area->GetCell(4)->GetMember("_btnCell"))->isEnabled());
    // A touch that ends on a row closes it as one outside.
    Tap(popup->GetRows()[0]);
    // The popup is looked up through the map on each pass, because the pointer taken earlier must
    // not be used once it has closed.
    ASSERT_TRUE(Frames([area] { return area->GetFriendPopUp() == nullptr; }));
    EXPECT_TRUE(dynamic_cast<engine::ControlButton*>(area->GetCell(4)->GetMember("_btnCell"))->isEnabled());
}

TEST_F(StoryAreaTest, AFriendWhoseLordIsNotInTheTableIsListedWithoutTheLordsCostume) {
    StoryAreaMap* area = EnterWorldTwo();
    ASSERT_NE(area, nullptr);
    // Step 6 is stage 15, with Enno and Gale. Gale's lord is the one missing from the table: the
    // row must still be listed with its name, and only the costume node stays hidden.
    Tap(area->GetCell(6)->GetMember("_btnFriendCell"));
    ASSERT_TRUE(Frames([area] { return area->GetFriendPopUp() != nullptr; }));
    const auto& rows = area->GetFriendPopUp()->GetRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(TextOf(rows[0]->GetName()), "Enno");
    EXPECT_EQ(TextOf(rows[1]->GetName()), "Gale");
    EXPECT_FALSE(Shown(rows[1]->getChildByName("_nCharacterUpgrade")));
}

TEST_F(StoryAreaTest, AFriendsPopupForAStageThatIsNotThereLeavesTheButtonsOn) {
    StoryAreaMap* area = EnterWorldTwo();
    ASSERT_NE(area, nullptr);
    StoryModeManager::Instance()->m_clickedAreaIndex = 40;  // world 2 has 9 stages
    // The callback takes the clicked cell from the manager's index, not from its argument, which
    // is null here. It is called directly because no cell on the map could produce index 40.
    // Opening the popup turns the cell buttons off and closing it turns them on, so an opening
    // that fails must leave them on, or nothing would bring them back.
    area->Callback(StoryAreaMapItem::kOpenFriends, nullptr);
    EXPECT_EQ(area->GetFriendPopUp(), nullptr);
    for (StoryAreaMapItem* cell : area->GetCells())
        EXPECT_TRUE(dynamic_cast<engine::ControlButton*>(cell->GetMember("_btnCell"))->isEnabled());
}

TEST_F(StoryAreaTest, TheStoryMatchAsksForTheAddressThenTheRoomAndLeadsIntoTheWaitingRoom) {
    // Both answers are set before the map is entered: the server supplies the game address, and
    // the service's room answer 1 lets the match through. The refusal test uses answer 2 for the
    // opposite result.
    server_.SetGameServer({"127.0.0.1", 7777});
    services_.roomAnswer = 1;
    StoryAreaMap* area = EnterWorldTwo();
    ASSERT_NE(area, nullptr);
    StoryStagePopUp* popup = OpenStage(4);
    ASSERT_NE(popup, nullptr);
    area->retain();                   // read after its scene has gone
    Tap(popup->GetButton("_btnOK"));  // stage 13: a multiplayer mission, energy left
    EXPECT_TRUE(Frames([] { return dynamic_cast<GameRoomScene*>(Running()) != nullptr; }));
    // Message 31 is the address request. It must go out exactly once, ahead of the quick match
    // that needs the address.
    EXPECT_EQ(Received(31), 1);
    EXPECT_TRUE(services_.Called("QuickMatch 101 " + std::to_string(StoryMode::QuickMatchPlayers())));
    EXPECT_TRUE(services_.GetRoom().storyMode);
    // The waiting room is already running here. The extra time gives a repeated scene change the
    // chance to show up in the count below.
    FramesFor(0.2);
    EXPECT_EQ(area->GetSceneChanges(), 1);
    area->release();
}

// One row per step of the request chain that can be refused, with the notice the player should
// then see.
struct RefusalCase {
    bool addressRefused;
    int notice;
};
class StoryRefusalTest : public StoryAreaTest, public ::testing::WithParamInterface<RefusalCase> {};
TEST_P(StoryRefusalTest, ARefusedStepShowsItsNoticeAndStaysOnTheMap) {
    // Leaving the game server unset is what makes the address step fail. The room answer below is
    // a refusal in both cases, but it only counts when the address step succeeds.
    if (!GetParam().addressRefused) server_.SetGameServer({"127.0.0.1", 7777});
    services_.roomAnswer = 2;
    StoryAreaMap* area = EnterWorldTwo();
    ASSERT_NE(area, nullptr);
    StoryStagePopUp* popup = OpenStage(4);
    ASSERT_NE(popup, nullptr);
    Tap(popup->GetButton("_btnOK"));
    ASSERT_TRUE(Frames([area] { return !NoticesOver(area).empty(); }));
    EXPECT_EQ(NoticesOver(area), (std::vector<int>{GetParam().notice}));
    // After a refusal the map must be idle again, still the same object, and the room must not be
    // marked as a story match.
    EXPECT_EQ(area->GetRequest(), StoryAreaMap::REQUEST_NONE);
    EXPECT_EQ(Area(), area);
    EXPECT_FALSE(services_.GetRoom().storyMode);
}
INSTANTIATE_TEST_SUITE_P(Cases, StoryRefusalTest,
                         ::testing::Values(RefusalCase{true, StoryAreaMap::kNoticeAddressRefused},
                                           RefusalCase{false, StoryAreaMap::kNoticeMatchRefused}));

TEST_F(StoryAreaTest, WithoutEnergyTheChallengeOpensTheEnergyPopupAndItsCloseClosesTheStage) {
    // The sample account is copied and its energy emptied before login, so the map already opens
    // with the shortage in place.
    testsupport::TestAccount account = StoryAccount();
    account.user.energy = 0;
    StoryAreaMap* area = EnterWorldTwo(account);
    ASSERT_NE(area, nullptr);
    StoryStagePopUp* popup = OpenStage(4);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(Shown(popup->GetMember("_sNeedGameLife")));
    Tap(popup->GetButton("_btnOK"));
    ASSERT_TRUE(Frames([area] { return area->GetEnergyPopUp() != nullptr; }));
    // The energy check comes before the request chain, so not even the address request may have
    // been sent.
    EXPECT_EQ(Received(31), 0);
    auto* energy = dynamic_cast<LobbyPopUpEnergy*>(area->GetEnergyPopUp());
    ASSERT_NE(energy, nullptr);
    Tap(energy->GetCancelButton());
    ASSERT_TRUE(
        Frames([area] { return area->GetEnergyPopUp() == nullptr && area->GetStagePopUp() == nullptr; }));
}

TEST_F(StoryAreaTest, GoldCompletionConfirmedSkipsTheStageAndRebuildsTheMap) {
    StoryAreaMap* area = EnterWorldTwo();
    ASSERT_NE(area, nullptr);
    StoryStagePopUp* popup = OpenStage(4);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetPrice(), 65);  // half of 130 for 1 of 2
    Tap(popup->GetButton("_btnComplete"));
    ASSERT_NE(popup->GetNotice(), nullptr);
    EXPECT_EQ(popup->GetNotice()->GetDescriptionLabel()->getString(), "Finish this stage now for 65 gold?");
    Tap(popup->GetNotice()->GetOkButton());
    // The wait for the message has to come first. The map is also at REQUEST_NONE before anything
    // is sent, so the second wait alone could pass too early.
    ASSERT_TRUE(Frames([this] { return Received(244) == 1; }));
    ASSERT_TRUE(Frames([area] { return area->GetRequest() == StoryAreaMap::REQUEST_NONE; }));
    EXPECT_GT(account().userInfo.storyStage, 13u);
    // The server's story update rebuilt the map with stage 13 cleared and reopened the popup on the
    // reported stage with its progress.
    ASSERT_NE(area->GetCell(4), nullptr);
    EXPECT_TRUE(Shown(area->GetCell(4)->GetMember("_nFinish")));
    ASSERT_NE(area->GetStagePopUp(), nullptr);
    // The reopened popup stands on stage 14, which is step 5 of world 2 (14 - 9). It is fetched
    // from the map again, since the pointer from before the rebuild may be stale.
    EXPECT_EQ(TextOf(area->GetStagePopUp()->GetMember("_tStage")), "The Iron Hills - 5");
}

TEST_F(StoryAreaTest, ARefusedGoldCompletionShowsNotice74AndGivesTheButtonsBack) {
    // Message 244 is the gold completion. The failure has to be in place before the confirmation
    // sends it.
    server_.SetReplies(244, {lobby_ui_test::Failure()});
    StoryAreaMap* area = EnterWorldTwo();
    ASSERT_NE(area, nullptr);
    StoryStagePopUp* popup = OpenStage(4);
    ASSERT_NE(popup, nullptr);
    Tap(popup->GetButton("_btnComplete"));
    ASSERT_NE(popup->GetNotice(), nullptr);
    Tap(popup->GetNotice()->GetOkButton());
    ASSERT_TRUE(Frames([area] {
        return NoticesOver(area) == std::vector<int>{StoryAreaMap::kNoticeGoldRefused};
    })) << NoticesOver(area).size();
    // The notice alone is not enough: the cells must also accept taps again, or the player would
    // be stuck on the map.
    EXPECT_TRUE(dynamic_cast<engine::ControlButton*>(area->GetCell(4)->GetMember("_btnCell"))->isEnabled());
}

TEST_F(StoryAreaTest, AStageThatOpensTheNextWorldLeavesForTheWorldScreenOnce) {
    testsupport::TestAccount sample = StoryAccount();
    sample.user.storyStage = 18;  // world 2's last stage
    StoryAreaMap* area = EnterWorldTwo(sample);
    ASSERT_NE(area, nullptr);
    // Each world has 9 stages, so 19 is the first stage of world 3. Progress is written straight
    // into the account and the popup's exit is then reported by hand, which tests the map's
    // decision without playing a match.
    account().userInfo.storyStage = 19;  // done: world 3 begins
    area->Callback(StoryStagePopUp::kExitAfterCompletion, nullptr);
    EXPECT_TRUE(area->IsStageDone());
    EXPECT_EQ(area->GetSceneChanges(), 1);
    ASSERT_TRUE(Frames([] { return World() != nullptr; }));
}

TEST_F(StoryAreaTest, AStageDoneInTheSameWorldUnlocksTheNextCellBeforeThePlayersEyes) {
    StoryAreaMap* area = EnterWorldTwo();
    ASSERT_NE(area, nullptr);
    // Stage 14 is step 5, still in world 2. The map therefore stays, with no scene change, and
    // plays the unlocking on cell 5.
    account().userInfo.storyStage = 14;
    area->Callback(StoryStagePopUp::kExitAfterCompletion, nullptr);
    EXPECT_EQ(area->GetSceneChanges(), 0);
    StoryAreaMapItem* next = area->GetCell(5);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetLastTimeline(), "DefaultUnLock");
    EXPECT_TRUE(Shown(next->GetMember("_nGeneral")));
    // The timeline's name is set at once, but the lock disappears only as the animation runs, so
    // this check needs frames.
    ASSERT_TRUE(Frames([next] { return !Shown(next->GetMember("_nLock")); }));
}

TEST_F(StoryAreaTest, TheStoryTutorialRunsFromTheFirstCellToItsLastTypeAndClearsTheFlag) {
    EnterLobbyAs(StoryAccount());
    // Both flags are set after the login, which supplies the account, and before the world is
    // entered, where the tutorial is to run.
    account().SetSystemTutorialStart(true);
    account().storyReturn = true;  // a new player's, which has the lobby open the tutorial
    StoryWorldUI* world = EnterWorld();
    ASSERT_NE(world, nullptr);
    // The overlay holds the screen's touches; the world button is what its step points at.
    world->GetWorldMap()->onBtn_Stage(world->GetWorldMap()->GetWorldButton(1),
                                      engine::control_event::kTouchUpInside);
    // The wait covers the cells as well as the map, because the checks that follow read cells 1
    // and 2.
    ASSERT_TRUE(Frames([] { return Area() != nullptr && !Area()->GetCells().empty(); }));
    StoryAreaMap* area = Area();
    ASSERT_NE(area->GetTutorial(), nullptr);
    EXPECT_EQ(SystemTutorialUI::_tutorialType, StoryAreaMap::kTutorialEnter);
    EXPECT_TRUE(dynamic_cast<engine::ControlButton*>(area->GetCell(1)->GetMember("_btnCell"))->isEnabled());
    // During the first tutorial type only the cell being pointed at may react, so the player
    // cannot leave the path.
    EXPECT_FALSE(dynamic_cast<engine::ControlButton*>(area->GetCell(2)->GetMember("_btnCell"))->isEnabled());
    area->GetCell(1)->onBtn_Cell(nullptr, engine::control_event::kTouchUpInside);
    ASSERT_TRUE(Frames([area] { return area->GetStagePopUp() != nullptr; }));
    EXPECT_EQ(SystemTutorialUI::_tutorialType, StoryAreaMap::kTutorialStage);
    EXPECT_FALSE(area->GetStagePopUp()->GetButton("_btnOneButton")->isEnabled());
    // This static flag stands for the player finishing the step. Until it is set, the popup's
    // start button stays disabled; afterwards the tutorial moves to its last type and the button
    // comes back.
    SystemTutorialUI::_stepComplete = true;
    ASSERT_TRUE(Frames([] { return SystemTutorialUI::_tutorialType == StoryAreaMap::kTutorialEnd; }));
    EXPECT_FALSE(account().systemTutorialStart);
    EXPECT_FALSE(account().storyReturn) << "the lobby would open the first tutorial again on every return";
    EXPECT_TRUE(area->GetStagePopUp()->GetButton("_btnOneButton")->isEnabled());
    // The exit ends the tutorial and takes the overlay away.
    area->GetStagePopUp()->onBtn_exit(nullptr, engine::control_event::kTouchUpInside);
    ASSERT_TRUE(Frames([area] { return area->GetStagePopUp() == nullptr; }));
    EXPECT_EQ(area->GetTutorial(), nullptr);
    // The tutorial type is static and outlives the map, so a value left here would carry over into
    // whatever runs next in the same process.
    EXPECT_EQ(SystemTutorialUI::_tutorialType, ESystemTutorialType::None);
}

TEST_F(StoryAreaTest, BackFromTheAreaMapReturnsToTheWorldScreen) {
    StoryAreaMap* area = EnterWorldTwo();
    ASSERT_NE(area, nullptr);
    // Back leads one level up, to the world screen, and not straight to the hub.
    Tap(area->GetTopBar()->GetNode("_btnBack"));
    ASSERT_TRUE(Frames([] { return World() != nullptr; }));
}

}  // namespace
}  // namespace story_ui_test
