// The story world screen, entered from the lobby hub by a tap: the open worlds, the opening timeline,
// the world buttons' events, the tutorial's world 1, and back to the lobby.
#include "Common/Classes/Game/UI/Lobby/StoryMode/StoryModeFixture.h"
#include "Engine/Controls/ScrollView.h"

namespace story_ui_test {
namespace {

// The account stands on stage 13 in world 2, so worlds 1 and 2 are open. A closed world's picture
// is tinted 130, 130, 130 but its button stays enabled, so the tap itself must be turned down.
TEST_F(StoryTest, TheHubOpensTheWorldsUpToTheCurrentOneAndBackLeavesForTheLobby) {
    EnterLobbyAs(StoryAccount());
    StoryWorldUI* world = EnterWorld();
    ASSERT_NE(world, nullptr);
    StoryWorldMap* map = world->GetWorldMap();
    EXPECT_EQ(map->GetOpenWorlds(), 2);
    for (int n = 1; n <= StoryWorldMap::kWorldCount; ++n) {
        SCOPED_TRACE(n);
        const engine::Color3B colour = map->GetWorldPicture(n)->getColor();
        EXPECT_EQ(colour.r == 130 && colour.g == 130 && colour.b == 130, n > 2);
        EXPECT_EQ(TextOf(map->GetWorldName(n)), StoryMode::WorldName(n));
        EXPECT_TRUE(map->GetWorldButton(n)->isEnabled());
    }
    EXPECT_EQ(TextOf(map->GetWorldName(1)), "The Green Vale");
    // The screen lies inside the screen, below the top bar.
    const engine::Vec2 origin = world->GetScrollView()->convertToWorldSpace(engine::Vec2());
    // The origin is the lower edge, as y grows upwards; the upper edge may reach 430 at most, to
    // leave room for the top bar.
    EXPECT_GE(origin.y, 0.0f);
    EXPECT_LE(origin.y + world->GetScrollView()->getViewSize().height, 430.0f);

    // A closed world does nothing.
    Tap(map->GetWorldButton(5));
    // Frames run first so that a change of screen would have happened; World() would then no
    // longer give the same pointer.
    FramesFor(0.2);
    EXPECT_EQ(World(), world);

    Tap(world->GetTopBar()->GetNode("_btnBack"));
    ASSERT_TRUE(Frames([] { return dynamic_cast<LobbyScene*>(Running()) != nullptr; }));
}

struct OpeningCase {
    int openWorlds;
    const char* timeline;
};
class StoryOpeningTest : public ::testing::TestWithParam<OpeningCase> {};
// The number is padded to two digits: 7 gives Stage07open, and 10 gives Stage10open with no
// further zero.
TEST_P(StoryOpeningTest, TheOpeningTimelineIsNamedByTheOpenWorlds) {
    EXPECT_EQ(StoryWorldMap::OpeningName(GetParam().openWorlds), GetParam().timeline);
}
INSTANTIATE_TEST_SUITE_P(Cases, StoryOpeningTest,
                         ::testing::Values(OpeningCase{1, "Stage01open"}, OpeningCase{7, "Stage07open"},
                                           OpeningCase{9, "Stage09open"}, OpeningCase{10, "Stage10open"}));

TEST_F(StoryTest, PastTheLastStageEveryWorldOpens) {
    testsupport::TestAccount account = StoryAccount();
    account.user.storyStage = 62;  // past the last stage: world 8
    EnterLobbyAs(account);
    StoryWorldUI* world = EnterWorld();
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(StoryModeManager::Instance()->m_world, StoryModeManager::kPastLastWorld);
    for (int n = 1; n <= StoryWorldMap::kWorldCount; ++n)
        EXPECT_NE(world->GetWorldMap()->GetWorldPicture(n)->getColor().r, 130) << n;
}

TEST_F(StoryTest, UnderTheSystemTutorialOnlyWorldOneCanBePressed) {
    EnterLobbyAs(StoryAccount());
    // The flag is set after signing in, since it goes to the signed-in account, and before
    // EnterWorld, so that the world screen finds it on opening. Only world 1 then counts as open,
    // though the account stands in world 2, and the other buttons are disabled outright.
    account().SetSystemTutorialStart(true);
    StoryWorldUI* world = EnterWorld();
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->GetWorldMap()->GetOpenWorlds(), 1);
    ASSERT_NE(world->GetTutorial(), nullptr);
    EXPECT_EQ(SystemTutorialUI::_tutorialType, StoryWorldUI::kStoryTutorialType);
    EXPECT_TRUE(world->GetWorldMap()->GetWorldButton(1)->isEnabled());
    for (int n = 2; n <= StoryWorldMap::kWorldCount; ++n)
        EXPECT_FALSE(world->GetWorldMap()->GetWorldButton(n)->isEnabled()) << n;
    // A top bar without a back button passes as well as one whose button is disabled; the null
    // check keeps a missing one from being dereferenced.
    EXPECT_FALSE(world->GetTopBar()->GetNode("_btnBack") != nullptr &&
                 dynamic_cast<engine::ControlButton*>(world->GetTopBar()->GetNode("_btnBack"))->isEnabled());
}

TEST_F(StoryTest, AWorldsHighlightFollowsTheFingerAndLiftingOutsideOpensNothing) {
    EnterLobbyAs(StoryAccount());
    StoryWorldUI* world = EnterWorld();
    ASSERT_NE(world, nullptr);
    StoryWorldMap* map = world->GetWorldMap();
    engine::ControlButton* button = map->GetWorldButton(1);
    const engine::Size size = button->getContentSize();
    const engine::Vec2 centre = button->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    // The touch is given in parts so that the highlight can be checked while the finger is down.
    // Moving 300 up takes the finger off the button before it lifts.
    harness_.touchBegan(centre);
    harness_.step();
    EXPECT_TRUE(Shown(map->GetWorldFocus(1)));
    EXPECT_FALSE(Shown(map->GetWorldFocus(2)));
    harness_.touchMoved(centre + engine::Vec2(0, 300));
    harness_.touchEnded(centre + engine::Vec2(0, 300));
    FramesFor(0.2);
    EXPECT_EQ(World(), world);
    for (int n = 1; n <= StoryWorldMap::kWorldCount; ++n)
        EXPECT_FALSE(Shown(map->GetWorldFocus(n))) << n;

    // A full tap on the same button does open the area, so the earlier touch was turned down for
    // where it ended.
    Tap(button);
    ASSERT_TRUE(Frames([] { return Area() != nullptr; }));
    EXPECT_EQ(StoryModeManager::Instance()->m_clickedWorldIndex, 1);
}

}  // namespace
}  // namespace story_ui_test
