// The volcano gauge read from its shipped layout: the bar's fill follows the level at its own speed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Common/Classes/Game/Models/Map/MapVolcanoGage.h"
#include "Engine/Base/Ref.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Sprites/Sprite.h"
#include "Engine/Sprites/SpriteFrame.h"
#include "Engine/Testing/EngineHarness.h"

namespace {

namespace fs = std::filesystem;

// Checks how the volcano gauge's bar, target fill and timeline answer to the level, with the gauge
// loaded from its shipped layout. SetUp copies the layout and its atlas into a writable resource
// root, starts an empty scene and loads the gauge without adding it. Each test then adds the gauge
// to the scene itself, sets levels and steps harness frames, which move the bar. Settle turns
// those frames into seconds, so that a fill time can be checked against the bar's speed.
class MapVolcanoGageTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* source = std::getenv("MORVEL_SOURCE_DIR");
        ASSERT_NE(source, nullptr);
        const std::string root = harness_.writableDir() + "resources/";
        fs::create_directories(root + "common/ccbi");
        fs::create_directories(root + "common/Atlas");
        fs::copy_file(std::string(source) + "/assets/ccbi/MapObjects/MapVolcanoGage.ccbi",
                      root + "common/ccbi/MapVolcanoGage.ccbi");
        fs::copy_file(std::string(source) + "/assets/maps/map_set.plist",
                      root + "common/Atlas/map_set.plist");
        harness_.setResourceRoot(root);
        // The path is looked up under the resource root set just above, so the copies and the root
        // must come first.
        ASSERT_TRUE(
            engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("common/Atlas/map_set.plist"));
        scene_ = harness_.runScene(engine::Scene::create());
        gage_ = MapVolcanoGage::Load(scene_);
        ASSERT_NE(gage_, nullptr);
        ASSERT_NE(gage_->getGageLayer(), nullptr);
        ASSERT_NE(gage_->getBoomSprite(), nullptr);
    }
    void TearDown() override {
        // TearDown also runs when an assertion stops SetUp, and scene_ may then still be null.
        if (scene_ != nullptr) scene_->removeAllChildrenWithCleanup(true);
        engine::AutoreleasePool::getInstance().clear();
    }
    // Steps until the bar stops moving (at most ten seconds); the seconds it took.
    double Settle() {
        double seconds = 0.0;
        // The cap keeps a bar that never stops from hanging the test: about 10 comes back and the
        // caller's time check fails.
        while (gage_->isAnimating() && seconds < 10.0) {
            harness_.step();
            seconds += engine::testing::EngineHarness::kFrameTime;
        }
        return seconds;
    }

    engine::testing::EngineHarness harness_;
    engine::Scene* scene_ = nullptr;
    MapVolcanoGage* gage_ = nullptr;
};

TEST_F(MapVolcanoGageTest, EnteringTheSceneShowsAnEmptyBar) {
    engine::Layer* bar = gage_->getGageLayer();
    EXPECT_FALSE(bar->isVisible()) << "hidden in the layout";
    // Off zero on purpose, so that the 0 read after addChild shows that entering the scene reset
    // it.
    bar->setScaleY(0.7f);
    scene_->addChild(gage_);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_FLOAT_EQ(bar->getScaleY(), 0.0f);
    harness_.step(10);
    EXPECT_FLOAT_EQ(bar->getScaleY(), 0.0f) << "nothing to fill towards yet";
}

TEST_F(MapVolcanoGageTest, LevelsSetTheTargetAndTheTimeline) {
    scene_->addChild(gage_);
    struct Case {
        int level;
        float target;
        const char* timeline;
    };
    // The targets repeat every three levels as (level % 3) * 0.5: level 4 gives 1 * 0.5 = 0.5.
    const Case cases[] = {{0, 0.0f, "Default"}, {1, 0.5f, "Default"}, {2, 1.0f, "level2"},
                          {3, 0.0f, "level3"},  {4, 0.5f, "level3"},  {5, 1.0f, "level3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        gage_->SetVolcanoLevel(c.level);
        EXPECT_FLOAT_EQ(gage_->getTargetFill(), c.target);
        EXPECT_EQ(gage_->getCurrentTimeline(), c.timeline);
    }
}

TEST_F(MapVolcanoGageTest, TheBarRisesToItsTargetAndEmptiesWhenAboveIt) {
    scene_->addChild(gage_);
    engine::Layer* bar = gage_->getGageLayer();

    gage_->SetVolcanoLevel(1);
    harness_.step(9);  // 0.2 s: 0.1 filled
    EXPECT_NEAR(bar->getScaleY(), 0.1f, 1e-4f);
    EXPECT_NEAR(Settle(), 0.8, 0.05) << "0.5 of the bar at 0.5 a second, less the 0.2 s already run";
    EXPECT_FLOAT_EQ(bar->getScaleY(), 0.5f) << "stops on the target";

    gage_->SetVolcanoLevel(2);
    // The remaining half of the bar at 0.5 a second.
    EXPECT_NEAR(Settle(), 1.0, 0.05);
    EXPECT_FLOAT_EQ(bar->getScaleY(), 1.0f);

    // Above its target the bar runs down all the way, whatever the target.
    gage_->SetVolcanoLevel(1);
    EXPECT_EQ(gage_->getCurrentTimeline(), "Default");
    // From 1.0 to 0 at 0.5 a second is 2 s; a stop on the 0.5 target would take 1 s.
    EXPECT_NEAR(Settle(), 2.0, 0.05);
    EXPECT_FLOAT_EQ(bar->getScaleY(), 0.0f);

    // A level starts from the bar as it stands.
    bar->setScaleY(0.25f);
    gage_->SetVolcanoLevel(2);
    EXPECT_FLOAT_EQ(gage_->getFill(), 0.25f);
    // (1.0 - 0.25) / 0.5 = 1.5 s; a fill restarted from 0 would take 2 s.
    EXPECT_NEAR(Settle(), 1.5, 0.05);
    EXPECT_FLOAT_EQ(bar->getScaleY(), 1.0f);
}

TEST_F(MapVolcanoGageTest, TheBoomShowsWhileTheEruptionPlays) {
    scene_->addChild(gage_);
    engine::Sprite* boom = gage_->getBoomSprite();
    EXPECT_FALSE(boom->isVisible());
    gage_->SetVolcanoLevel(3);
    harness_.step();
    EXPECT_TRUE(boom->isVisible());
    // The boom goes away by itself, with no new level set.
    harness_.stepSeconds(1.1);
    EXPECT_FALSE(boom->isVisible());
}

}  // namespace
