// Scroll views: offset bounds, animated offsets over frames, touch scrolling and the delegate.
#include <gtest/gtest.h>

#include "Engine/Controls/ScrollView.h"
#include "Engine/Scene/Layer.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Testing/EngineHarness.h"

using namespace engine;

namespace {

class Counter : public ScrollViewDelegate {
public:
    void scrollViewDidScroll(ScrollView*) override { ++scrolls; }
    int scrolls = 0;
};

class ScrollViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = harness.runScene(Scene::create());
        Layer* rows = Layer::create();
        rows->setContentSize(Size(100, 500));
        view = ScrollView::create(Size(100, 200), rows);
        view->setPosition(Vec2(100, 100));  // the view covers x 100-200, y 100-300
        view->setDirection(ScrollViewDirection::Vertical);
        view->setDelegate(&counter);
        scene->addChild(view);
    }
    engine::testing::EngineHarness harness;
    Scene* scene = nullptr;
    ScrollView* view = nullptr;
    Counter counter;
};

TEST_F(ScrollViewTest, AViewThatDoesNotBounceClampsOffsets) {
    view->setBounceable(false);
    EXPECT_EQ(view->minContainerOffset(), Vec2(0, -300));
    struct Case {
        Vec2 asked;
        Vec2 got;
    };
    const Case cases[] = {{{0, -300}, {0, -300}},
                          {{0, -1000}, {0, -300}},
                          {{0, 50}, {0, 0}},
                          {{-20, -100}, {-0.0f, -100}},
                          {{30, -150}, {0, -150}}};
    for (const Case& c : cases) {
        view->setContentOffset(c.asked);
        EXPECT_EQ(view->getContentOffset(), c.got) << c.asked.x << "," << c.asked.y;
    }
    EXPECT_EQ(counter.scrolls, 5);
}

TEST_F(ScrollViewTest, AContainerSmallerThanTheViewKeepsItsTopAtTheTop) {
    view->setBounceable(false);
    Layer* small = Layer::create();
    small->setContentSize(Size(100, 50));
    view->setContainer(small);
    view->setContentOffset(Vec2(0, -500));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 150));
}

TEST_F(ScrollViewTest, AnAnimatedOffsetMovesOverFrames) {
    view->setContentOffsetInDuration(Vec2(0, -300), 0.2f);  // nine frames at 1/45 s
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0)) << "nothing moves inside the call";
    EXPECT_TRUE(view->isOffsetAnimating());
    harness.step(3);
    EXPECT_NEAR(view->getContentOffset().y, -100.0f, 1e-3);
    harness.step(5);
    EXPECT_LT(view->getContentOffset().y, -250.0f);
    EXPECT_TRUE(view->isOffsetAnimating());
    harness.step(1);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -300));
    EXPECT_FALSE(view->isOffsetAnimating());
    const int scrolls = counter.scrolls;
    harness.step(5);
    EXPECT_EQ(counter.scrolls, scrolls) << "the animation is over";

    view->setContentOffset(Vec2(0, -100), true);
    harness.step(static_cast<int>(ScrollView::kRelocateDuration * 45) + 1);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -100));
}

TEST_F(ScrollViewTest, DraggingScrollsAlongTheDirectionAndBouncesBackInside) {
    harness.touchBegan(Vec2(150, 150));
    harness.touchMoved(Vec2(150, 153));  // under the threshold: nothing yet
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    harness.touchMoved(Vec2(150, 160));  // the drag starts here
    harness.touchMoved(Vec2(170, 140));  // 20 down, 20 right: only y counts
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -20));
    EXPECT_TRUE(view->isDragging());
    harness.touchMoved(Vec2(170, 200));  // 60 up: past the top bound, allowed while bouncing
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 40));
    harness.touchEnded(Vec2(170, 200));
    EXPECT_FALSE(view->isDragging());
    harness.step(10);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0)) << "moved back inside the bounds";
}

TEST_F(ScrollViewTest, TouchesOutsideTheViewOrWithTouchOffAreIgnored) {
    view->setBounceable(false);
    harness.touchBegan(Vec2(50, 150));
    harness.touchMoved(Vec2(50, 100));
    harness.touchEnded(Vec2(50, 100));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    view->setTouchEnabled(false);
    harness.touchBegan(Vec2(150, 250));
    harness.touchMoved(Vec2(150, 150));
    harness.touchMoved(Vec2(150, 100));
    harness.touchEnded(Vec2(150, 100));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    view->setTouchEnabled(true);
    harness.touchBegan(Vec2(150, 250));
    harness.touchMoved(Vec2(150, 200));
    harness.touchMoved(Vec2(150, 100));
    harness.touchEnded(Vec2(150, 100));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -100));
}

TEST_F(ScrollViewTest, ChildrenGoIntoTheContainer) {
    Node* row = Node::create();
    view->addChild(row);
    EXPECT_EQ(row->getParent(), view->getContainer());
}

}  // namespace
