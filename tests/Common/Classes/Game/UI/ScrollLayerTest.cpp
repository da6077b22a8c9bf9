// The scroll list: which rows are shown, buttons that stop reacting once the list is dragged, and the
// hit areas of buttons in rows cut by the view's edge.
#include <gtest/gtest.h>

#include "Common/Classes/Game/UI/PopUp/ScrollLayer.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Controls/ScrollView.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/Touch.h"
#include "Engine/Testing/EngineHarness.h"

namespace {

// Six rows of 100 points make 600 against a view of 300, so the content offset runs from 0 down to
// -300.
constexpr int kRows = 6;

class ScrollLayerTest : public ::testing::Test {
protected:
    // Six rows of 100 points along the axis, each with one button; the view shows three of them.
    void Build(engine::ScrollViewDirection direction) {
        vertical_ = direction == engine::ScrollViewDirection::Vertical;
        // A test may call Build more than once, and the old pointers belong to the scene that is
        // about to be replaced.
        buttons_.clear();
        scene_ = harness_.runScene(engine::Scene::create());
        list_ = ScrollLayer::create();
        list_->setContentSize(vertical_ ? engine::Size(200, 600) : engine::Size(600, 200));
        for (int i = 0; i < kRows; ++i) {
            engine::Layer* row = engine::Layer::create();
            row->setContentSize(vertical_ ? engine::Size(200, 100) : engine::Size(100, 200));
            // Row i starts at 100 * i along the axis, so in a vertical list row 0 is the lowest.
            row->setPosition(vertical_ ? engine::Vec2(0, 100.0f * i) : engine::Vec2(100.0f * i, 0));
            engine::ControlButton* button = engine::ControlButton::create();
            button->setPreferredSize(engine::Size(80, 40));
            button->setPosition(engine::Vec2(50, 50));
            row->addChild(button);
            list_->addChild(row);
            buttons_.push_back(button);
        }
        view_ =
            engine::ScrollView::create(vertical_ ? engine::Size(200, 300) : engine::Size(300, 200), list_);
        view_->setDirection(direction);
        view_->setBounceable(true);
        view_->setPosition(engine::Vec2(100, 100));
        scene_->addChild(view_);
        // Comes last because the list needs its rows and the view in place: tests read the row
        // visibility and the button list straight after Build, without a step.
        list_->setScrollView(view_);
    }

    // Takes world coordinates, not ones relative to the view, and passes the same point for both
    // locations. The touch is autoreleased, so callers don't free it.
    engine::Touch* TouchAt(float x, float y) {
        auto* touch = new engine::Touch(1);
        touch->autorelease();
        touch->setLocation(engine::Vec2(x, y), engine::Vec2(x, y));
        return touch;
    }

    engine::testing::EngineHarness harness_;
    engine::Scene* scene_ = nullptr;
    ScrollLayer* list_ = nullptr;
    engine::ScrollView* view_ = nullptr;
    // One button for each row in row order, so buttons_[i] sits in row i.
    std::vector<engine::ControlButton*> buttons_;
    bool vertical_ = true;
};

// All lengths are along the scroll axis: where the row starts relative to the view, the row's
// length and the view's length.
struct VisibleCase {
    float position;
    float row;
    float view;
    bool visible;
};

class RowVisibleTest : public ::testing::TestWithParam<VisibleCase> {};

// A row shows while its start lies strictly between minus two rows and the view's length plus two
// rows. With rows of 100 and a view of 300 that is -200 to 500: -199 and 499 show, -200 and 500
// don't.
TEST_P(RowVisibleTest, ShownWithinTwoRowsOfTheView) {
    EXPECT_EQ(ScrollLayer::IsRowVisible(GetParam().position, GetParam().row, GetParam().view),
              GetParam().visible);
}

INSTANTIATE_TEST_SUITE_P(Rows, RowVisibleTest,
                         ::testing::Values(VisibleCase{-200, 100, 300, false},
                                           VisibleCase{-199, 100, 300, true}, VisibleCase{0, 100, 300, true},
                                           VisibleCase{499, 100, 300, true},
                                           VisibleCase{500, 100, 300, false}));

TEST_F(ScrollLayerTest, RowsFarOutsideTheViewHideAndComeBackAsTheListScrolls) {
    Build(engine::ScrollViewDirection::Vertical);
    EXPECT_EQ(list_->GetRowSize(), engine::Size(200, 100));
    const auto& rows = list_->getChildren();
    // At offset 0 row 4 starts at 400, below the limit of 500, while row 5 starts exactly at 500
    // and is hidden.
    EXPECT_TRUE(rows[4]->isVisible());
    EXPECT_FALSE(rows[5]->isVisible());
    // Every row moves down by 300: row 0 starts at -300 and row 1 at -200, both hidden, row 2 at
    // -100 and row 5 at 200, both shown.
    view_->setContentOffset(engine::Vec2(0, -300));
    // Gives the list a frame to bring the rows in line with the new offset before they are read.
    harness_.step(1);
    EXPECT_FALSE(rows[0]->isVisible());
    EXPECT_FALSE(rows[1]->isVisible());
    EXPECT_TRUE(rows[2]->isVisible());
    EXPECT_TRUE(rows[5]->isVisible());
    view_->setContentOffset(engine::Vec2(0, 0));
    harness_.step(1);
    EXPECT_TRUE(rows[0]->isVisible());
    EXPECT_FALSE(rows[5]->isVisible());
}

TEST_F(ScrollLayerTest, AFivePointDragStillPressesASixPointDragDoesNot) {
    for (int travel : {5, 6}) {
        // A fresh list for each distance, so the first drag leaves nothing behind for the second.
        Build(engine::ScrollViewDirection::Vertical);
        engine::ControlButton* button = buttons_[1];
        // Stands in for a finger already pressing the button, so that losing the highlight during
        // the drag can be seen.
        button->setHighlighted(true);
        list_->touchBegan(TouchAt(150, 150));
        // The finger goes from 150 to 155 or 156. Five points still count as a press; at six the
        // button loses both its touch handling and its highlight.
        list_->touchMoved(TouchAt(150, 150.0f + static_cast<float>(travel)));
        EXPECT_EQ(button->isTouchEnabled(), travel < 6) << travel;
        EXPECT_EQ(button->isHighlighted(), travel < 6) << travel;
        list_->touchEnded(TouchAt(150, 150.0f + static_cast<float>(travel)));
        EXPECT_TRUE(button->isTouchEnabled()) << "touch handling comes back when the finger lifts";
    }
}

// In world coordinates a row starts at 100 + 100 * row + offset, and the view covers 100 to 400.
// At offset -50 row 0 covers 50 to 150 and is cut by the near edge, row 1 covers 150 to 250 and
// lies inside, and row 3 covers 350 to 450 and is cut by the far edge.
struct CollapseCase {
    bool vertical;
    int row;
    float offset;  // content offset along the axis
    float touch;   // touch coordinate along the axis
    bool restored;
    float anchor;  // along the axis, when collapsed
};

class CollapseTest : public ScrollLayerTest, public ::testing::WithParamInterface<CollapseCase> {};

TEST_P(CollapseTest, ButtonsOfRowsCutByTheEdgeOnlyAnswerOnTheVisiblePart) {
    const CollapseCase& c = GetParam();
    Build(c.vertical ? engine::ScrollViewDirection::Vertical : engine::ScrollViewDirection::Horizontal);
    view_->setContentOffset(c.vertical ? engine::Vec2(0, c.offset) : engine::Vec2(c.offset, 0));
    engine::ControlButton* button = buttons_[static_cast<std::size_t>(c.row)];
    // The shape is noted before the touch, because touchBegan is what may change it.
    const engine::Size size = button->getContentSize();
    const engine::Vec2 position = button->getPosition();
    const engine::Vec2 anchor = button->getAnchorPoint();
    // Across the axis the touch stays at 150, inside the view's 100 to 300, so only the coordinate
    // along the axis decides the case.
    list_->touchBegan(c.vertical ? TouchAt(150, c.touch) : TouchAt(c.touch, 150));
    if (c.restored) {
        EXPECT_EQ(button->getContentSize(), size);
        EXPECT_EQ(button->getPosition(), position);
        EXPECT_EQ(button->getAnchorPoint(), anchor);
    } else if (c.vertical) {
        // A collapsed button has no length along the axis, so nothing is left to hit, and it moves
        // back by half its old length. An 80 by 40 button at (50, 50) becomes 80 by 0 at (50, 30).
        EXPECT_EQ(button->getContentSize(), engine::Size(size.width, 0));
        EXPECT_EQ(button->getAnchorPoint(), engine::Vec2(anchor.x, c.anchor));
        EXPECT_EQ(button->getPosition(), engine::Vec2(position.x, position.y - size.height / 2.0f));
    } else {
        // The same along x: an 80 by 40 button at (50, 50) becomes 0 by 40 at (10, 50).
        EXPECT_EQ(button->getContentSize(), engine::Size(0, size.height));
        EXPECT_EQ(button->getAnchorPoint(), engine::Vec2(c.anchor, anchor.y));
        EXPECT_EQ(button->getPosition(), engine::Vec2(position.x - size.width / 2.0f, position.y));
    }
    // Reset has to bring back the size and position from before the touch, whether or not the
    // button was collapsed.
    list_->Reset();
    EXPECT_EQ(button->getContentSize(), size);
    EXPECT_EQ(button->getPosition(), position);
}

// The view stands at (100, 100), 300 points along the axis; rows are 100 points.
INSTANTIATE_TEST_SUITE_P(
    Edges, CollapseTest,
    ::testing::Values(CollapseCase{true, 0, -50, 120, true,
                                   0},  // sticks out below, touch above the view's foot
                      CollapseCase{true, 0, -50, 80, false, 1},     // sticks out below, touch below it
                      CollapseCase{true, 1, -50, 200, true, 0},     // inside, touch inside
                      CollapseCase{true, 1, -50, 260, false, 0},    // inside, touch outside
                      CollapseCase{true, 3, -50, 200, false, 0},    // sticks out above
                      CollapseCase{false, 1, -50, 50, true, 0},     // inside: always restored
                      CollapseCase{false, 3, -50, 350, true, 0},    // sticks out right, touch inside
                      CollapseCase{false, 3, -50, 450, false, 0},   // sticks out right, touch beyond it
                      CollapseCase{false, 0, -50, 150, true, 0},    // sticks out left, touch inside
                      CollapseCase{false, 0, -50, 50, false, 1}));  // sticks out left, touch before it

TEST_F(ScrollLayerTest, RefreshCollectsButtonsAnywhereInARow) {
    Build(engine::ScrollViewDirection::Vertical);
    engine::Node* holder = engine::Node::create();
    holder->addChild(engine::ControlButton::create());
    // The second button sits one level deeper, under a plain node, so a search of the row's direct
    // children misses it.
    list_->getChildren()[0]->addChild(holder);
    list_->setScrollView(view_);
    EXPECT_EQ(list_->GetButtonList()[0].buttons.size(), 1u) << "direct children only";
    // This call searches the whole tree under each row, so it has to follow when buttons are
    // nested in a row after the view was set.
    list_->RefreshButtonList();
    EXPECT_EQ(list_->GetButtonList()[0].buttons.size(), 2u);
}

}  // namespace
