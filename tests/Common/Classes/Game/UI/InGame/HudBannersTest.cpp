// The HUD's badges, banners and indicators: the item badge's kinds and play state, the guide banner, the
// turn glow, and the round counter the board makes through its presentation.
#include <gtest/gtest.h>

#include "Common/Classes/Game/Logic/Map/MapLogic.h"
#include "Common/Classes/Game/UI/InGame/HudBanners.h"
#include "Common/Classes/Game/UI/InGame/HudBoardPresentation.h"
#include "Common/Classes/Game/UI/InGame/InGameUiItemUse.h"
#include "Common/Classes/Util/TileMapGeometry.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"
#include "Engine/TileMap/TMXTiledMap.h"
#include "HudTestSupport.h"

namespace {

using hud_test::HudTest;
using Kind = InGameUiItemUse::GameItemType;

// Puts HUD widgets through their setters and reads the result back from their own nodes, labels
// and timelines. The badge tests get their widget from Make, which places it in the fixture's
// layer, and move time on only through the harness, so the state within a call can be told from
// the state after some steps. The round counter is tested twice: once as a board obtains it
// through its presentation, and once driven directly. The board tests set a global tile map, which
// their fixture clears before the base tear-down.
class BadgeTest : public HudTest {
protected:
    // A failed load is recorded as a failure, but the null is still returned, because the ASSERT
    // macros cannot be used in a function that returns a value. Callers therefore have to assert
    // on the result before using it.
    InGameUiItemUse* Make() {
        InGameUiItemUse* badge = InGameUiItemUse::Load(nullptr);
        EXPECT_NE(badge, nullptr);
        if (badge != nullptr) layer_->addChild(badge);
        return badge;
    }
    static std::string Running(InGameUiItemUse* badge) {
        return badge->GetAnimations()->getRunningSequenceName();
    }
};

// One row gives the kind passed to Set and what must follow. The three picture flags may all be
// false while the badge itself is visible, as for kind 3, which shows through its "stratagy"
// timeline.
struct BadgeCase {
    int kind;
    bool visible;
    bool ginseng, manifesto, doubleLap;
    const char* afterSet;  // the timeline running after Set ("" none)
    const char* played;    // the timeline Play runs
};

// WithParamInterface adds only the parameter, so the test fixture itself comes from the single
// BadgeTest base.
class BadgeKindTest : public BadgeTest, public ::testing::WithParamInterface<BadgeCase> {};

TEST_P(BadgeKindTest, SetShowsTheKindsPictureAndPlayCompletesOnItsTimelinesEnd) {
    const BadgeCase& c = GetParam();
    InGameUiItemUse* badge = Make();
    ASSERT_NE(badge, nullptr);
    badge->Set(c.kind);
    EXPECT_EQ(badge->isVisible(), c.visible);
    EXPECT_EQ(badge->GetGinseng()->isVisible(), c.ginseng);
    EXPECT_EQ(badge->GetManifesto()->isVisible(), c.manifesto);
    EXPECT_EQ(badge->GetDoubleLapBonus()->isVisible(), c.doubleLap);
    EXPECT_EQ(Running(badge), c.afterSet);
    EXPECT_EQ(badge->GetAutoPlayLabel()->getString(), "Automatic play is on");
    badge->Play();
    // For kinds 3, 4 and 5 this name equals the one after Set, so it cannot show on its own that
    // Play did anything; the play state on the next line does.
    EXPECT_EQ(Running(badge), c.played);
    EXPECT_EQ(badge->GetPlayState(), InGameUiItemUse::kPlaying);
    EXPECT_FALSE(badge->IsComplete()) << "never within the call";
    ASSERT_TRUE(harness_.stepUntil([&]() { return badge->IsComplete(); }, 60));
    // The kind is unchanged here, yet Set must still bring a completed badge back to idle.
    badge->Set(c.kind);
    EXPECT_EQ(badge->GetPlayState(), InGameUiItemUse::kIdle);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BadgeKindTest,
                         ::testing::Values(BadgeCase{1, true, true, false, false, "itemDefault", "item"},
                                           BadgeCase{2, true, false, true, false, "itemDefault", "item"},
                                           BadgeCase{6, true, false, false, true, "itemDefault", "item"},
                                           BadgeCase{3, true, false, false, false, "stratagy", "stratagy"},
                                           BadgeCase{4, true, false, false, false, "stratagyme",
                                                     "stratagyme"},
                                           BadgeCase{5, true, false, false, false, "AutoPlay", "AutoPlay"}));

TEST_F(BadgeTest, SettingTheSameTagKindTwicePlaysItOnce) {
    InGameUiItemUse* badge = Make();
    ASSERT_NE(badge, nullptr);
    badge->Set(Kind::Artifice);
    EXPECT_EQ(Running(badge), "stratagy");
    // Lets the first timeline run out. Otherwise the name would still be "stratagy" after the
    // second Set, and a restart could not be told from the first run.
    harness_.stepSeconds(1.0);
    EXPECT_EQ(Running(badge), "");
    badge->Set(Kind::Artifice);
    EXPECT_EQ(Running(badge), "") << "the kind did not change";
    EXPECT_EQ(badge->GetPreviousKind(), Kind::Artifice);
    badge->Set(Kind::MyArtifice);
    EXPECT_EQ(Running(badge), "stratagyme");
}

TEST_F(BadgeTest, SetZeroHidesTheBadge) {
    InGameUiItemUse* badge = Make();
    ASSERT_NE(badge, nullptr);
    // The badge is shown first, so that its being hidden below can only come from the second Set.
    badge->Set(Kind::Ginseng);
    ASSERT_TRUE(badge->isVisible());
    badge->Set(Kind::Empty);
    EXPECT_FALSE(badge->isVisible());
    EXPECT_FALSE(badge->GetGinseng()->isVisible());
}

TEST_F(BadgeTest, ThePlayStateCyclesIdlePlayingCompleteIdle) {
    InGameUiItemUse* badge = Make();
    ASSERT_NE(badge, nullptr);
    badge->Set(Kind::Manifesto);
    // The states are gathered in one list and compared at the end: Set gives 0, Play gives 1, a
    // single step leaves 1, a further 0.7 seconds gives 2, and Set returns it to 0.
    std::vector<int> states{badge->GetPlayState()};
    badge->Play();
    states.push_back(badge->GetPlayState());
    harness_.step();
    states.push_back(badge->GetPlayState());
    harness_.stepSeconds(0.7);
    states.push_back(badge->GetPlayState());
    badge->Set(Kind::Manifesto);
    states.push_back(badge->GetPlayState());
    EXPECT_EQ(states, (std::vector<int>{0, 1, 1, 2, 0}));
}

TEST_F(HudTest, TheGuideShowsItsTextWithItsTimelineAndHides) {
    AlertGuideUI* guide = AlertGuideUI::Load(nullptr);
    ASSERT_NE(guide, nullptr);
    layer_->addChild(guide);
    // Hidden first, so that the visibility checked below comes from Show and not from the state
    // the layout loads with.
    guide->Hide();
    guide->Show("Pick a fortress");
    EXPECT_TRUE(guide->isVisible());
    EXPECT_EQ(guide->GetGuideLabel()->getString(), "Pick a fortress");
    EXPECT_EQ(guide->GetCurrentTimeline(), "Animation");
    guide->Hide();
    EXPECT_FALSE(guide->isVisible());
}

TEST_F(HudTest, TheTurnGlowTakesTheColour) {
    InGameUIMainPlayerTurn* glow = InGameUIMainPlayerTurn::Load(nullptr);
    ASSERT_NE(glow, nullptr);
    // No step is run afterwards, so the colour has to reach the sprite within this call.
    glow->Set(engine::Color3B(0, 178, 225));
    EXPECT_EQ(glow->GetColorSprite()->getColor(), engine::Color3B(0, 178, 225));
}

// ---------------------------------------------------------------------------------------------------
// The round counter on the board

class SampleBoardTables : public IBoardTables {
public:
    // Every id is found, and the name is built from it: 3 gives "Fort 3". A null out asks only
    // whether the row exists.
    bool FindFortress(int fortressId, FortressRow* out) const override {
        if (out) out->name = "Fort " + std::to_string(fortressId);
        return true;
    }
    // Stage 1 is the only one known, which is the id the counter test passes to MapLogic::create.
    bool FindStage(int stageId, StageRow* out) const override {
        if (stageId != 1) return false;
        if (out) {
            out->mapFile = "map/board_01.tmx";
            out->matchPlayers = players;
        }
        return true;
    }
    std::string BackgroundOfMap(int) const override { return ""; }
    // Copied into the row at each FindStage call, so a test has to change it before the board
    // looks the stage up.
    int players = 4;
};

// The size doubles as the frame index, 0 or 1, so 1 - size names the other frame. For {2, 1},
// frame 1 must be visible and frame 0 hidden.
struct CounterCase {
    int players;
    int size;
};

class SoldierCounterTest : public HudTest, public ::testing::WithParamInterface<CounterCase> {
protected:
    // Done here rather than at the end of the test, so that the global map is cleared even when an
    // ASSERT leaves the test early.
    void TearDown() override {
        clearGlobalTileMap();
        HudTest::TearDown();
    }
};

// The board makes its round counter through the presentation: the HUD's counter, of the small size for
// a stage of fewer than three players, placed on the board's counter cell; the board's round goes to it.
TEST_P(SoldierCounterTest, TheBoardMakesTheHudsCounterAndShowsTheRoundOnIt) {
    SampleBoardTables tables;
    tables.players = GetParam().players;
    HudBoardPresentation presentation(nullptr);
    engine::TMXTiledMap* map = engine::TMXTiledMap::create("map/board_01.tmx");
    ASSERT_NE(map, nullptr);
    setGlobalTileMap(map);
    MapLogic* board = MapLogic::create(1, -1, &tables, &presentation);
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(board->initializeTileMap(map));
    InGameSoldierCountUI* counter = presentation.GetCounter();
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(board->getSoldierCounter(), counter);
    EXPECT_EQ(counter->getParent(), map);
    EXPECT_EQ(counter->GetSize(), GetParam().size);
    EXPECT_TRUE(counter->GetFrame(GetParam().size)->isVisible());
    EXPECT_FALSE(counter->GetFrame(1 - GetParam().size)->isVisible());
    board->setSoldierTurn(7);
    EXPECT_EQ(counter->GetTurnLabel(GetParam().size)->getString(), "7");
}

// Three and two players lie on either side of the limit between the sizes.
INSTANTIATE_TEST_SUITE_P(Players, SoldierCounterTest,
                         ::testing::Values(CounterCase{4, 0}, CounterCase{3, 0}, CounterCase{2, 1}));

}  // namespace

namespace {

// The round counter writes its label only when the round changes, and keeps what each size's label shows
// apart: a size shown again after the other gets the round it is given.
TEST_F(HudTest, TheRoundCounterShowsEachRoundOnTheFrameOfItsSize) {
    InGameSoldierCountUI* counter = InGameSoldierCountUI::Load(nullptr);
    ASSERT_NE(counter, nullptr);
    // The counter is never given a parent, so the test holds its own reference until safeRelease
    // at the end.
    counter->retain();
    using Size = InGameSoldierCountUI::NodeSize;
    // A null small means that the small label must still show the text it was loaded with.
    struct Step {
        Size::Type size;
        int round;
        const char* large;  // what each label shows after the step
        const char* small;
    };
    const std::string largeBefore = counter->GetTurnLabel(Size::Large)->getString();
    const std::string smallBefore = counter->GetTurnLabel(Size::Small)->getString();
    // If a label already read "7" on loading, the steps with round 7 would pass without anything
    // being written.
    ASSERT_NE(largeBefore, "7");
    ASSERT_NE(smallBefore, "7");
    // The third step gives the small size a round the large one already shows; one remembered
    // round for both would skip that write. The fifth does the same the other way: the large label
    // still reads "7" and must become "8".
    const Step steps[] = {
        {Size::Large, 7, "7", nullptr}, {Size::Large, 7, "7", nullptr}, {Size::Small, 7, "7", "7"},
        {Size::Small, 8, "7", "8"},     {Size::Large, 8, "8", "8"},     {Size::Large, 9, "9", "8"},
        {Size::Small, 9, "9", "9"},
    };
    int n = 0;
    for (const Step& step : steps) {
        // Selects the size whose label the next call writes, so it has to come first.
        counter->initSoldierCount(step.size);
        counter->setSoldierTurn(step.round);
        EXPECT_EQ(counter->GetTurnLabel(Size::Large)->getString(), step.large) << "step " << n;
        EXPECT_EQ(counter->GetTurnLabel(Size::Small)->getString(),
                  step.small != nullptr ? step.small : smallBefore)
            << "step " << n;
        ++n;
    }
    engine::safeRelease(counter);
}

}  // namespace
