// A unification region cell over the hub: its tint by progress and ratio, the cell filled from its row
// (finish mark, decoration, progress text, a goal of 0), the one-second progress animation, and the
// seeded idle loop, which never plays a special on a completed region.
#include <set>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/LobbyTables.h"
#include "Common/Classes/Game/State/MatchRandom.h"
#include "Common/Classes/Game/UI/Lobby/Dadived/LobbyDadivedItem.h"
#include "Common/Classes/Game/UI/Lobby/LobbyHubFixture.h"
#include "Common/Classes/Game/UI/Lobby/StoryMode/StoryModeCommon.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

namespace unification_ui_test {
namespace {

// The fixture signs in and idles the hub lobby before a test body runs, so cells are tried as
// children of a live hub and not on their own.
class UnificationCellTest : public lobby_ui_test::LobbyHubTest {
public:
    // A fatal assertion in a helper ends only that helper, so SetUp checks HasFatalFailure after
    // the base set-up and again after the login. Without the checks it would go on to enter a
    // lobby that no session stands behind.
    void SetUp() override {
        LobbyHubTest::SetUp();
        if (HasFatalFailure()) return;
        LogIn();
        if (HasFatalFailure()) return;
        EnterIdleLobby();
    }
    // Loads a cell, puts it on the hub and only then fills it from the region's row. It uses
    // EXPECT and an explicit null return because gtest's ASSERT macros need a void function, so
    // callers assert the pointer themselves. The hub keeps the cell until the caller calls
    // removeFromParent.
    LobbyDadivedItem* Cell(int region, int progress, int target) {
        LobbyDadivedItem* cell = LobbyDadivedItem::Load(hub_);
        EXPECT_NE(cell, nullptr);
        if (cell == nullptr) return nullptr;
        cell->setPosition(engine::Vec2(400.0f, 240.0f));
        hub_->addChild(cell, 50);
        cell->Set(region, progress, target);
        return cell;
    }
    // Reads the row straight from the conquest table, so a test can compare the cell with the data
    // and not with copied literals.
    static const _CONQUEST_DATA* Row(int region) {
        return StoryMode::RowById(DataManager::Instance()->GetTable<ConquestData>("conquest"), region);
    }
    // A node that is missing or is no label gives a marker text, so a comparison fails with a
    // readable value and not with a crash.
    static std::string TextOf(engine::Node* node) {
        auto* label = dynamic_cast<engine::Label*>(node);
        return label != nullptr ? label->getString() : std::string("<no label>");
    }
};

TEST_F(UnificationCellTest, TheTintFollowsTheProgressAndTheRatio) {
    struct Case {
        int progress;
        float ratio;
        int opacity, r, g, b;
    };
    // The steps are inclusive at their lower end: 0.49 still has opacity 120 while 0.5 has 170,
    // and 0.99 has 170 while 1.0 has 200. A ratio above 1 stays in the last step. Progress 0 is
    // decided before the ratio, so a ratio of 0.7 still gives the white tint at 30.
    for (const Case& c : std::vector<Case>{{0, 0.0f, 30, 255, 255, 255},
                                           {0, 0.7f, 30, 255, 255, 255},  // no progress yet, whatever the bar
                                           {1, 0.0f, 120, 255, 100, 0},
                                           {1, 0.49f, 120, 255, 100, 0},
                                           {1, 0.5f, 170, 255, 80, 0},
                                           {1, 0.99f, 170, 255, 80, 0},
                                           {1, 1.0f, 200, 255, 50, 0},
                                           {1, 1.5f, 200, 255, 50, 0}}) {
        SCOPED_TRACE(testing::Message() << "progress " << c.progress << " ratio " << c.ratio);
        const LobbyDadivedItem::Tint tint = LobbyDadivedItem::TintOf(c.progress, c.ratio);
        EXPECT_EQ(tint.opacity, c.opacity);
        EXPECT_EQ(tint.r, c.r);
        EXPECT_EQ(tint.g, c.g);
        EXPECT_EQ(tint.b, c.b);
    }
}

TEST_F(UnificationCellTest, ACellShowsItsRowItsProgressAndItsFinishMark) {
    const int region = 2;  // goal 3
    const _CONQUEST_DATA* row = Row(region);
    ASSERT_NE(row, nullptr);
    // The case table is worked out for a goal of 3, so the test stops here if the data changes,
    // before it can report misleading bar and tint values.
    ASSERT_EQ(row->goal, 3);
    struct Case {
        int progress;
        bool finished;
        int opacity;
        float bar;
    };
    // With a goal of 3, progress 1 is a ratio of 0.33, under the 0.5 step, hence opacity 120;
    // progress 2 is 0.67, hence 170. Progress 5 has the full bar and the strongest tint of a
    // finished region, but the finish mark is expected only at progress 3.
    for (const Case& c : std::vector<Case>{{0, false, 30, 0.0f},
                                           {1, false, 120, 1.0f / 3.0f},
                                           {2, false, 170, 2.0f / 3.0f},
                                           {3, true, 200, 1.0f},
                                           {5, false, 200, 1.0f}}) {
        SCOPED_TRACE(testing::Message() << "progress " << c.progress);
        LobbyDadivedItem* cell = Cell(region, c.progress, c.progress);
        ASSERT_NE(cell, nullptr);
        // The finish node and the general node exclude each other: one of them is visible in each
        // case.
        EXPECT_EQ(cell->GetNode("_nFinish")->isVisible(), c.finished);
        EXPECT_EQ(cell->GetNode("_nGeneral")->isVisible(), !c.finished);
        EXPECT_EQ(TextOf(cell->GetNode("_tRegionTag")), row->name);
        EXPECT_EQ(TextOf(cell->GetNode("_tProgress")), std::to_string(c.progress) + " / 3");
        EXPECT_EQ(cell->GetNode("_sCell")->getOpacity(), c.opacity);
        EXPECT_FLOAT_EQ(cell->GetNode("_layerGradientProgress")->getScaleX(), c.bar)
            << "clamped to a full bar";
        // The row counts decorations from 0 while the nodes are numbered from 1, so decoration 0
        // lights _nDeco1 and the other two must be hidden.
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(cell->GetNode("_nDeco" + std::to_string(k + 1))->isVisible(), k == row->decoration);
        // Taken off the hub before the next round, as the next cell is placed at the same position
        // and depth.
        cell->removeFromParent();
    }
    // A region the table does not hold has a goal of 0: a full bar, no division.
    LobbyDadivedItem* none = Cell(999, 0, 0);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->GetGoal(), 0);
    EXPECT_FLOAT_EQ(none->GetNode("_layerGradientProgress")->getScaleX(), 1.0f);
    none->removeFromParent();
}

TEST_F(UnificationCellTest, TheProgressAnimationTakesOneSecondAndAnEqualTargetEndsAtOnce) {
    // Start 0 and target 3 differ here, unlike in the tests that pass the same value twice, so the
    // animation has a distance to cover.
    LobbyDadivedItem* cell = Cell(2, 0, 3);
    ASSERT_NE(cell, nullptr);
    cell->StartProgress();
    EXPECT_TRUE(cell->IsAnimating());
    cell->Update(0.5f);
    EXPECT_TRUE(cell->IsAnimating());
    // Half of the second covers half of the distance: 0 + (3 - 0) * 0.5 = 1.5. The label drops the
    // fraction and reads 1, while the tint waits for the stored progress.
    EXPECT_NEAR(cell->GetDisplayedProgress(), 1.5f, 1e-4f);
    EXPECT_EQ(TextOf(cell->GetNode("_tProgress")), "1 / 3");
    EXPECT_EQ(cell->GetNode("_sCell")->getOpacity(), 30) << "the stored progress is still 0";
    // The second half completes one second. Only now does the stored progress become the target,
    // and with it the tint jumps from 30 to 200.
    cell->Update(0.5f);
    EXPECT_FALSE(cell->IsAnimating());
    EXPECT_EQ(cell->GetProgress(), 3);
    EXPECT_EQ(TextOf(cell->GetNode("_tProgress")), "3 / 3");
    EXPECT_EQ(cell->GetNode("_sCell")->getOpacity(), 200);
    cell->Update(0.5f);  // not animating: nothing moves
    EXPECT_EQ(cell->GetProgress(), 3);
    cell->removeFromParent();

    LobbyDadivedItem* still = Cell(2, 2, 2);
    ASSERT_NE(still, nullptr);
    still->StartProgress();
    still->Update(0.01f);
    EXPECT_FALSE(still->IsAnimating()) << "a target equal to the start ends on the first update";
    EXPECT_EQ(still->GetProgress(), 2);
    still->removeFromParent();
}

TEST_F(UnificationCellTest, TheSeededIdleLoopPlaysSpecialsOnlyOnAnOpenRegion) {
    const std::set<std::string> specials = {"Default_ani01", "Default_ani02", "Default_ani03"};
    struct Case {
        int progress;
        bool specialsExpected;
    };
    // Region 2 has a goal of 3, so progress 3 is the completed region and progress 1 an open one.
    for (const Case& c : std::vector<Case>{{3, false}, {1, true}}) {
        SCOPED_TRACE(testing::Message() << "progress " << c.progress);
        // Seeded before the cell is made in each round, so both rounds draw from the same sequence
        // and the check that a special was seen gives the same answer on each run.
        MatchRandom::Srand48(7);
        LobbyDadivedItem* cell = Cell(2, c.progress, c.progress);
        ASSERT_NE(cell, nullptr);
        // Dropping the focus puts the cell on its plain timeline, which is the starting point the
        // loop below relies on.
        cell->SetFocus(false);
        EXPECT_EQ(cell->GetLastTimeline(), "Default");
        int seen = 0;
        for (int i = 0; i < 300; ++i) {
            // A copy, because the next call may change the last timeline and the old name is still
            // needed for the checks.
            const std::string before = cell->GetLastTimeline();
            // The end of a timeline is reported by hand, so 300 steps of the idle loop pass
            // without running frames for them.
            cell->OnTimelineEnded(before);
            const std::string& next = cell->GetLastTimeline();
            if (specials.count(next) != 0) {
                ++seen;
                EXPECT_EQ(before, "Default");
                // The loop counter still holds the plain loops that led up to the special when it
                // starts; it is expected back at 0 once the special has ended and the plain
                // timeline follows.
                EXPECT_GT(cell->GetDefaultLoops(), 4) << "a special follows at least five plain loops";
            } else {
                EXPECT_EQ(next, "Default");
                if (specials.count(before) != 0) {
                    EXPECT_EQ(cell->GetDefaultLoops(), 0);
                }
            }
        }
        // Checked after the whole run, since a special depends on the random draws and no single
        // step has to produce one.
        EXPECT_EQ(seen > 0, c.specialsExpected);
        cell->removeFromParent();
    }
    // Focus and the tutorial guide loop on themselves.
    LobbyDadivedItem* cell = Cell(2, 1, 1);
    ASSERT_NE(cell, nullptr);
    cell->SetFocus(true);
    cell->OnTimelineEnded("Focus");
    EXPECT_EQ(cell->GetLastTimeline(), "Focus");
    cell->SetGuide();
    cell->OnTimelineEnded("tutorial_guide");
    EXPECT_EQ(cell->GetLastTimeline(), "tutorial_guide");
    cell->removeFromParent();
}

TEST_F(UnificationCellTest, ATapOnTheCellTellsItsTarget) {
    // Records the type and sender of each call, so the test can check how often the target was
    // told as well as what it was told.
    struct Target : CallbackInterface {
        std::vector<std::pair<int, engine::Ref*>> calls;
        void Callback(CallbackType type, engine::Ref* object) override { calls.push_back({type, object}); }
    } target;
    LobbyDadivedItem* cell = Cell(2, 1, 1);
    ASSERT_NE(cell, nullptr);
    cell->SetCallbackTarget(&target);
    FramesFor(0.05);
    Tap(cell->GetNode("_btnCell"));
    FramesFor(0.05);
    // Fatal on purpose: the lines below index the first call, which must exist.
    ASSERT_EQ(target.calls.size(), 1u);
    EXPECT_EQ(target.calls[0].first, 1);
    EXPECT_EQ(target.calls[0].second, cell);
    // The target stays registered, so an unchanged count of 1 shows that the disabled button holds
    // the tap back.
    cell->SetButtonEnable(false);
    Tap(cell->GetNode("_btnCell"));
    FramesFor(0.05);
    EXPECT_EQ(target.calls.size(), 1u) << "a disabled cell tells nothing";
    cell->removeFromParent();
}

}  // namespace
}  // namespace unification_ui_test
