// Map pan and zoom: the clamp of the view inside the bounding rectangle, dragging, pinching and the
// node's anchor.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Common/Classes/Util/Scroller.h"
#include "Engine/Scene/Node.h"
#include "Engine/Scene/Touch.h"
#include "Engine/Testing/EngineHarness.h"

namespace {

class ScrollerTest : public ::testing::Test {
protected:
    void SetUp() override {
        node_ = engine::Node::create();
        node_->retain();
        node_->setContentSize(engine::Size(1600, 960));
        scroller_.SetNode(node_);
        scroller_.m_viewSize = engine::Size(800, 480);
        scroller_.m_boundRect = engine::Rect(0, 0, 1600, 960);
    }
    void TearDown() override {
        for (engine::Touch* touch : touches_)
            touch->release();
        node_->release();
    }

    // A set of touches at the given design points (ids 0, 1, ...).
    engine::TouchSet Touches(const std::vector<engine::Vec2>& points) {
        engine::TouchSet set;
        for (std::size_t i = 0; i < points.size(); ++i) {
            auto* touch = new engine::Touch(static_cast<int>(i));
            touch->setLocation(points[i], points[i]);
            touches_.push_back(touch);
            set.push_back(touch);
        }
        return set;
    }

    engine::testing::EngineHarness harness_;
    engine::Node* node_ = nullptr;
    Scroller scroller_;
    std::vector<engine::Touch*> touches_;
};

TEST_F(ScrollerTest, PositionIsClampedToKeepTheViewInside) {
    struct Case {
        float scale;
        engine::Vec2 asked;
        engine::Vec2 expected;
    };
    const Case cases[] = {
        {1.0f, {100, 100}, {-400, -240}},       // view centre held at (400, 240)
        {1.0f, {-500, -300}, {-500, -300}},     // inside: unchanged
        {1.0f, {-5000, -5000}, {-1200, -720}},  // far edge
        {2.0f, {0, 0}, {-200, -120}},           // zoomed in: the centre may come to 200, 120
        {2.0f, {-1600, -960}, {-1400, -840}},
        {0.5f, {-200, -100}, {-800, -480}},  // the whole map in view: the centre is held at its middle
    };
    for (const Case& c : cases) {
        scroller_.SetScale(c.scale);
        scroller_.SetPosition(c.asked);
        EXPECT_EQ(scroller_.GetPosition(), c.expected) << c.scale << " " << c.asked.x << "," << c.asked.y;
        EXPECT_EQ(node_->getPosition(), c.expected);
        EXPECT_EQ(node_->getScale(), c.scale);
    }
}

TEST_F(ScrollerTest, AnchorFollowsTheViewCentre) {
    scroller_.SetPosition(engine::Vec2(-800, -480));
    EXPECT_FLOAT_EQ(node_->getAnchorPoint().x, 0.5f);
    EXPECT_FLOAT_EQ(node_->getAnchorPoint().y, 0.5f);
    scroller_.SetPosition(engine::Vec2(100, 100));
    EXPECT_FLOAT_EQ(node_->getAnchorPoint().x, 400.0f / 1600.0f);
    EXPECT_FLOAT_EQ(node_->getAnchorPoint().y, 240.0f / 960.0f);
}

// Fault mended: an empty node (zero content size) keeps its anchor instead of getting 1/0.
TEST_F(ScrollerTest, EmptyNodeKeepsAFiniteAnchor) {
    engine::Node* empty = engine::Node::create();
    empty->setAnchorPoint(engine::Vec2(0.25f, 0.75f));
    scroller_.SetNode(empty);
    scroller_.SetPosition(engine::Vec2(-500, -300));
    EXPECT_TRUE(std::isfinite(empty->getAnchorPoint().x));
    EXPECT_TRUE(std::isfinite(empty->getAnchorPoint().y));
    EXPECT_EQ(empty->getAnchorPoint(), engine::Vec2(0.25f, 0.75f));
    EXPECT_EQ(empty->getPosition(), engine::Vec2(-500, -300));
    scroller_.SetNode(nullptr);
    scroller_.SetPosition(engine::Vec2(-500, -300));  // no node: the state still updates
    EXPECT_EQ(scroller_.GetPosition(), engine::Vec2(-500, -300));
}

TEST_F(ScrollerTest, DragPansByTheFingerStep) {
    scroller_.SetPosition(engine::Vec2(-500, -300));
    scroller_.TouchesBegan(Touches({{100, 100}}));
    EXPECT_EQ(scroller_.GetState(), Scroller::kDragging);
    scroller_.TouchesMoved(Touches({{130, 90}}));
    EXPECT_EQ(scroller_.GetPosition(), engine::Vec2(-470, -310));
    scroller_.TouchesMoved(Touches({{2000, 90}}));
    EXPECT_EQ(scroller_.GetPosition(), engine::Vec2(-400, -310)) << "clamped at the near edge";
    scroller_.TouchesEnded(Touches({{2000, 90}}));
    EXPECT_EQ(scroller_.GetState(), Scroller::kDragging) << "a drag stays until the next begin";
}

TEST_F(ScrollerTest, PinchZoomsByTheSpreadAndIsClamped) {
    scroller_.SetPosition(engine::Vec2(-800, -480));
    scroller_.TouchesBegan(Touches({{300, 240}, {400, 240}}));
    EXPECT_EQ(scroller_.GetState(), Scroller::kPinching);
    scroller_.TouchesMoved(Touches({{250, 240}, {450, 240}}));
    EXPECT_NEAR(scroller_.GetScale(), 1.0f + 100.0f / 576.888f * 2.0f, 1e-5);
    EXPECT_NEAR(scroller_.GetScale() - 1.0f, 0.347f, 0.001f);
    // The position is rescaled with the zoom when dragging is enabled.
    EXPECT_NEAR(scroller_.GetPosition().x, -800.0f * scroller_.GetScale(), 1e-2);

    scroller_.TouchesMoved(Touches({{0, 0}, {800, 480}}));
    scroller_.TouchesMoved(Touches({{0, 0}, {1600, 960}}));
    EXPECT_EQ(scroller_.GetScale(), 4.0f);
    scroller_.TouchesMoved(Touches({{400, 240}, {401, 240}}));
    scroller_.TouchesMoved(Touches({{400, 240}, {400, 240}}));
    EXPECT_EQ(scroller_.GetScale(), 0.5f);
    const float before = scroller_.GetScale();
    scroller_.TouchesMoved(Touches({{400, 240}}));
    EXPECT_EQ(scroller_.GetScale(), before) << "one finger in a pinch changes nothing";
    scroller_.TouchesEnded(Touches({{400, 240}}));
    EXPECT_EQ(scroller_.GetState(), Scroller::kIdle);
}

TEST_F(ScrollerTest, DragOnlyIgnoresTwoFingers) {
    scroller_.SetElementFlag(Scroller::kDrag);
    EXPECT_TRUE(scroller_.IsOnElement(Scroller::kDrag));
    EXPECT_FALSE(scroller_.IsOnElement(Scroller::kPinch));
    scroller_.TouchesBegan(Touches({{300, 240}, {400, 240}}));
    EXPECT_EQ(scroller_.GetState(), Scroller::kIdle);
    scroller_.TouchesBegan(Touches({{300, 240}}));
    EXPECT_EQ(scroller_.GetState(), Scroller::kDragging);
    scroller_.TouchesBegan(Touches({{300, 240}, {400, 240}}));
    EXPECT_EQ(scroller_.GetState(), Scroller::kDragging) << "a begin that fits no gesture keeps the state";

    scroller_.SetElementFlag(Scroller::kPinch);
    scroller_.SetNode(node_);
    scroller_.SetPosition(engine::Vec2(-800, -480));
    scroller_.TouchesBegan(Touches({{300, 240}}));
    EXPECT_EQ(scroller_.GetState(), Scroller::kIdle) << "pinch only: one finger does nothing";
    scroller_.TouchesBegan(Touches({{300, 240}, {400, 240}}));
    scroller_.TouchesMoved(Touches({{250, 240}, {450, 240}}));
    EXPECT_EQ(scroller_.GetPosition(), engine::Vec2(-800, -480)) << "without drag the position is kept";
}

TEST_F(ScrollerTest, LocalPointAndReset) {
    scroller_.SetScale(2.0f);
    scroller_.SetPosition(engine::Vec2(-500, -300));
    EXPECT_EQ(scroller_.GetLocalPoint(engine::Vec2(100, 60)), engine::Vec2(550, 330));
    scroller_.SetNode(node_);
    EXPECT_EQ(scroller_.GetScale(), 1.0f);
    EXPECT_EQ(scroller_.GetPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(scroller_.GetState(), Scroller::kIdle);
    EXPECT_EQ(scroller_.GetLocalPoint(engine::Vec2(100, 60)), engine::Vec2(100, 60));
}

}  // namespace
