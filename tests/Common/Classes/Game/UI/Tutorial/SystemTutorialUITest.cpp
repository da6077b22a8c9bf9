// The tutorial overlay from its shipped layout and the shipped "systemtutorial" rows: taps on a text
// box step through the rows of the current type and complete it; a tutorial question open holds it;
// the pass button completes the type at once; a type started again keeps its place.
#include <gtest/gtest.h>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Game/UI/Tutorial/SystemTutorialUI.h"
#include "Common/Classes/Game/UI/UITestSupport.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Sprites/Label.h"

namespace {

using ui_test::ScreenTest;

// The overlay's progress (_tutorialType, _step, _stepComplete) and the hold check are static, so
// they outlast any one overlay node. The fixture puts them back before and after each test;
// otherwise a test could start in the middle of another's type.
class OverlayTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // A failed ASSERT inside the base SetUp returns from that function alone, so the failure
        // has to be looked for here before going on.
        if (HasFatalFailure()) return;
        SystemTutorialUI::Finish();
        SystemTutorialUI::_stepComplete = false;
        SystemTutorialUI::SetHoldCheck(nullptr);
    }
    void TearDown() override {
        // The check may be a lambda holding references to locals of the test body, which are gone
        // by now, so it is dropped first.
        SystemTutorialUI::SetHoldCheck(nullptr);
        SystemTutorialUI::Finish();
        if (overlay_ != nullptr) overlay_->removeFromParent();
        ScreenTest::TearDown();
    }
    // The overlay on the screen's layer, on top, showing the type's current row.
    void Open(int type, bool hidePass) {
        // The type is chosen before the node exists because it is static state; Begin then runs
        // with the overlay already in the tree.
        SystemTutorialUI::Start(type);
        overlay_ = SystemTutorialUI::Load(layer_, hidePass);
        ASSERT_NE(overlay_, nullptr);
        layer_->addChild(overlay_, SystemTutorialUI::kTopZOrder);
        overlay_->Begin();
        harness_.step();
    }
    // Expected texts and points are read from the shipped table, so editing a row's wording needs
    // no change here. Null when the table is missing.
    const _SYSTEMTUTORIAL_DATA* Row(int type, int step) const {
        const auto* rows = DataManager::Instance()->GetTable<SystemTutorialData>("systemtutorial");
        return rows != nullptr ? rows->GetData(type, step) : nullptr;
    }
    void Tap() {
        harness_.tap(engine::Vec2(400, 240));
        harness_.step();
    }

    SystemTutorialUI* overlay_ = nullptr;
};

TEST_F(OverlayTest, TapsStepThroughTheRowsOfTheTypeAndCompleteIt) {
    const int rows = SystemTutorialUI::GetCountFromType(ESystemTutorialType::Start);
    ASSERT_GE(rows, 2);
    Open(ESystemTutorialType::Start, true);
    // The checks come before the tap, so the last row must still be incomplete while it shows.
    // With 3 rows, the taps at steps 0 and 1 lead to 1 and 2, and the tap at step 2 completes the
    // type.
    for (int step = 0; step < rows; ++step) {
        const _SYSTEMTUTORIAL_DATA* row = Row(ESystemTutorialType::Start, step);
        ASSERT_NE(row, nullptr) << step;
        EXPECT_EQ(SystemTutorialUI::_step, step);
        EXPECT_FALSE(SystemTutorialUI::_stepComplete) << step;
        EXPECT_EQ(overlay_->GetKind(), SystemTutorialUI::kTextBox) << step;
        EXPECT_EQ(overlay_->GetContentLabel()->getString(), row->content) << step;
        EXPECT_EQ(overlay_->GetPoint(), engine::Vec2(row->pointX, row->pointY)) << step;
        Tap();
    }
    EXPECT_TRUE(SystemTutorialUI::_stepComplete);
    EXPECT_FALSE(overlay_->isVisible());
    const int step = SystemTutorialUI::_step;
    Tap();
    EXPECT_EQ(SystemTutorialUI::_step, step) << "a hidden overlay takes no taps";
}

TEST_F(OverlayTest, AnOpenTutorialQuestionHoldsTheOverlay) {
    bool asked = true;
    SystemTutorialUI::SetHoldCheck([&] { return asked; });
    Open(ESystemTutorialType::Start, true);
    // Two held taps, so that saved-up taps would show: after the release a single tap must give
    // step 1, not 3.
    Tap();
    Tap();
    EXPECT_EQ(SystemTutorialUI::_step, 0);
    asked = false;
    Tap();
    EXPECT_EQ(SystemTutorialUI::_step, 1);
}

TEST_F(OverlayTest, ThePassButtonCompletesTheTypeAtOnceAndTheMatchesHaveNone) {
    Open(ESystemTutorialType::Start, false);
    ASSERT_NE(overlay_->GetPassButton(), nullptr);
    EXPECT_TRUE(engine::testing::EngineHarness::isShown(overlay_->GetPassButton()));
    // The event is sent straight to the button, so the test depends on neither its position nor a
    // further frame.
    overlay_->GetPassButton()->sendActionsForControlEvents(engine::control_event::kTouchUpInside);
    EXPECT_TRUE(SystemTutorialUI::_stepComplete);
    EXPECT_TRUE(overlay_->IsPassed());
    EXPECT_FALSE(overlay_->isVisible());

    // Open overwrites overlay_, and TearDown removes just the overlay held there, so the first one
    // is taken off by hand.
    overlay_->removeFromParent();
    SystemTutorialUI::Finish();
    Open(ESystemTutorialType::Scenario2, true);
    EXPECT_FALSE(engine::testing::EngineHarness::isShown(overlay_->GetPassButton()))
        << "a scripted match shows no pass button";
}

TEST_F(OverlayTest, StartingTheCurrentTypeAgainKeepsItsPlaceAndANewTypeStartsAtItsFirstRow) {
    Open(ESystemTutorialType::Start, true);
    Tap();
    ASSERT_EQ(SystemTutorialUI::_step, 1);
    SystemTutorialUI::Start(ESystemTutorialType::Start);
    EXPECT_EQ(SystemTutorialUI::_step, 1);
    // Set by hand, so that the false expected below can come from nothing but Start with a new
    // type.
    SystemTutorialUI::_stepComplete = true;
    SystemTutorialUI::Start(ESystemTutorialType::Scenario2);
    EXPECT_EQ(SystemTutorialUI::_tutorialType, ESystemTutorialType::Scenario2);
    EXPECT_EQ(SystemTutorialUI::_step, 0);
    EXPECT_FALSE(SystemTutorialUI::_stepComplete);
}

}  // namespace
