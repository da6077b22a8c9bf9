// The busy spinner: where it is shown, its animation, and the touches it swallows while shown.
#include <gtest/gtest.h>

#include <climits>

#include "Common/Classes/Manager/IndicatorManager.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Layer.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/TouchDispatcher.h"
#include "Engine/Sprites/Sprite.h"
#include "Engine/Sprites/SpriteTesting.h"
#include "Engine/Sprites/Texture.h"
#include "Engine/Testing/EngineHarness.h"

namespace {

// A targeted handler that claims every touch and counts them.
class TouchProbe : public engine::TouchDelegate {
public:
    bool touchBegan(engine::Touch*) override {
        ++began;
        return true;
    }
    int began = 0;
};

class IndicatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        IndicatorManager::DestroyInstance();
        engine::testing::resetSpriteCaches();
        scene_ = harness_.runScene(engine::Scene::create());
        a_ = engine::Layer::create();
        b_ = engine::Layer::create();
        scene_->addChild(a_);
        scene_->addChild(b_);
    }
    void TearDown() override {
        IndicatorManager::DestroyInstance();
        engine::TouchDispatcher::getInstance().removeDelegate(&probe_);
        engine::testing::resetSpriteCaches();
    }

    static IndicatorManager* manager() { return IndicatorManager::Instance(); }
    static ActivityIndicator* spinner() { return manager()->GetIndicator(); }

    engine::testing::EngineHarness harness_;
    engine::Scene* scene_ = nullptr;
    engine::Layer* a_ = nullptr;
    engine::Layer* b_ = nullptr;
    TouchProbe probe_;
};

TEST_F(IndicatorTest, NothingBeforeTheFirstStart) {
    EXPECT_FALSE(manager()->IsPlaying());
    manager()->Stop();
    // Fault mended: positioning a spinner that does not exist yet does nothing.
    manager()->SetPosition(engine::Vec2(10, 10));
    manager()->SetDefultPosition();
    EXPECT_EQ(spinner(), nullptr);
    EXPECT_FALSE(manager()->IsPlaying());
}

TEST_F(IndicatorTest, StartShowsTheSpinnerOverItsParent) {
    manager()->Start(a_);
    ASSERT_NE(spinner(), nullptr);
    EXPECT_TRUE(manager()->IsPlaying());
    EXPECT_EQ(spinner()->getParent(), a_);
    EXPECT_EQ(spinner()->getZOrder(), INT_MAX);
    EXPECT_EQ(engine::testing::displayedFrameName(spinner()->getSprite()), "indicator_ani_01.png");
    EXPECT_EQ(spinner()->getIndicatorPosition(), engine::Vec2(400, 240));
    EXPECT_EQ(spinner()->getSprite()->getScale(), 0.75f);
    EXPECT_TRUE(engine::testing::EngineHarness::isShown(spinner()->getSprite()));
    EXPECT_EQ(spinner()->getMismatchCount(), 0u) << "the sprite shows the batch node's texture";
    ASSERT_NE(spinner()->getTexture(), nullptr);
    EXPECT_FALSE(spinner()->getTexture()->isPlaceholder()) << "the spinner's texture is shipped";
}

TEST_F(IndicatorTest, ASecondStartKeepsTheFirstParent) {
    manager()->Start(a_);
    ActivityIndicator* first = spinner();
    manager()->Start(b_);
    EXPECT_EQ(spinner(), first) << "one spinner per run";
    EXPECT_EQ(spinner()->getParent(), a_);
    manager()->Stop();
    EXPECT_EQ(spinner()->getParent(), nullptr);
    EXPECT_EQ(a_->getChildrenCount(), 0u);
    EXPECT_FALSE(manager()->IsPlaying());
    manager()->Start(b_);
    EXPECT_EQ(spinner(), first);
    EXPECT_EQ(spinner()->getParent(), b_);
    EXPECT_TRUE(manager()->IsPlaying());
}

// Fault mended: a screen torn down while its spinner turned (no Stop) does not keep later screens
// from showing it.
TEST_F(IndicatorTest, ParentTornDownWithoutStop) {
    engine::Layer* screen = engine::Layer::create();
    scene_->addChild(screen);
    manager()->Start(screen);
    scene_->removeChild(screen);
    harness_.step();  // the screen is deleted with the frame's autorelease pool
    EXPECT_EQ(spinner()->getParent(), nullptr);
    manager()->Start(b_);
    EXPECT_EQ(spinner()->getParent(), b_);
    EXPECT_TRUE(manager()->IsPlaying());
    EXPECT_TRUE(spinner()->getSprite()->isVisible());
}

TEST_F(IndicatorTest, TurnsThroughItsEighteenFrames) {
    manager()->Start(a_);
    engine::Sprite* sprite = spinner()->getSprite();
    struct Case {
        double seconds;  // since Start
        const char* frame;
    };
    // One turn is 1.8 s at 0.1 s per frame; the steps are frames of 1/45 s.
    const Case cases[] = {{0.05, "indicator_ani_01.png"}, {0.25, "indicator_ani_03.png"},
                          {0.95, "indicator_ani_10.png"}, {1.75, "indicator_ani_18.png"},
                          {1.85, "indicator_ani_01.png"}, {2.05, "indicator_ani_03.png"}};
    engine::Director& director = engine::Director::getInstance();
    const double start = director.getTotalTime();
    for (const Case& c : cases) {
        harness_.stepUntil([&] { return director.getTotalTime() - start >= c.seconds; });
        EXPECT_EQ(engine::testing::displayedFrameName(sprite), c.frame) << c.seconds;
    }
}

TEST_F(IndicatorTest, SwallowsTouchesWhileShown) {
    engine::TouchDispatcher::getInstance().addTargetedDelegate(&probe_, 1, true);
    harness_.tap(engine::Vec2(100, 100));
    EXPECT_EQ(probe_.began, 1) << "without the spinner the handler gets the touch";

    manager()->Start(a_);
    harness_.step();
    harness_.tap(engine::Vec2(100, 100));
    harness_.tap(engine::Vec2(700, 50));
    EXPECT_EQ(probe_.began, 1) << "the spinner takes every touch";

    manager()->Stop();
    harness_.tap(engine::Vec2(100, 100));
    EXPECT_EQ(probe_.began, 2);
}

TEST_F(IndicatorTest, PositionAndDefaultPosition) {
    manager()->Start(a_);
    manager()->SetPosition(engine::Vec2(120, 80));
    EXPECT_EQ(spinner()->getIndicatorPosition(), engine::Vec2(120, 80));
    EXPECT_EQ(spinner()->getPosition(), engine::Vec2(0, 0)) << "the batch node stays";
    manager()->SetDefultPosition();
    EXPECT_EQ(spinner()->getIndicatorPosition(), engine::Vec2(400, 240));
}

TEST_F(IndicatorTest, StoppedSpinnerHidesItsSprite) {
    manager()->Start(a_);
    manager()->Stop();
    EXPECT_FALSE(spinner()->getSprite()->isVisible());
    EXPECT_EQ(spinner()->getSprite()->numberOfRunningActions(), 0u);
    spinner()->setHidesWhenStopped(false);
    manager()->Start(a_);
    spinner()->stopAnimating();
    EXPECT_TRUE(spinner()->getSprite()->isVisible());
    EXPECT_FALSE(manager()->IsPlaying());
}

TEST_F(IndicatorTest, DestroyDropsTheSpinner) {
    manager()->Start(a_);
    manager()->Destroy();
    EXPECT_EQ(spinner(), nullptr);
    EXPECT_EQ(a_->getChildrenCount(), 0u);
    EXPECT_FALSE(manager()->IsPlaying());
    manager()->Start(nullptr);
    EXPECT_EQ(spinner(), nullptr);
}

}  // namespace
