// The harness itself: a clean engine, a temporary writable folder, stepping, lookups and recording.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Engine/Audio/AudioEngine.h"
#include "Engine/Base/NotificationCenter.h"
#include "Engine/Base/Value.h"
#include "Engine/Platform/FileUtils.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Layer.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/TouchDispatcher.h"
#include "Engine/Sprites/SpriteFrame.h"
#include "Engine/Testing/EngineHarness.h"

using namespace engine;
using engine::testing::EngineHarness;

namespace {

Node* named(const char* name) {
    Node* node = Node::create();
    node->setName(name);
    return node;
}

}  // namespace

TEST(EngineHarnessTest, GivesATemporaryWritableFolderAndRemovesIt) {
    std::string dir;
    {
        EngineHarness harness;
        dir = harness.writableDir();
        ASSERT_FALSE(dir.empty());
        EXPECT_TRUE(std::filesystem::is_directory(dir));
        EXPECT_EQ(FileUtils::getInstance().getWritablePath(), dir);
        const char text[] = "x";
        EXPECT_TRUE(FileUtils::getInstance().writeToFile("note.txt", text, 1));
        EXPECT_TRUE(std::filesystem::exists(dir + "note.txt"));
    }
    EXPECT_FALSE(std::filesystem::exists(dir));
    EXPECT_EQ(FileUtils::getInstance().getWritablePath(), "");
}

TEST(EngineHarnessTest, StartsFromACleanDirector) {
    {
        EngineHarness harness;
        harness.runScene(Scene::create());
        harness.step(5);
        Director::getInstance().setFrameSize(Size(1920, 1200));
    }
    EngineHarness harness;
    EXPECT_EQ(harness.runningScene(), nullptr);
    EXPECT_EQ(Director::getInstance().getFrameCount(), 0u);
    EXPECT_EQ(Director::getInstance().getFrameSize(), kDesignSize);
}

TEST(EngineHarnessTest, StepUntilStopsWhenThePredicateHoldsOrAtTheCap) {
    EngineHarness harness;
    int frames = -1;
    EXPECT_TRUE(harness.stepUntil([] { return Director::getInstance().getFrameCount() >= 7; }, 100, &frames));
    EXPECT_EQ(frames, 7);
    EXPECT_FALSE(harness.stepUntil([] { return false; }, 12, &frames));
    EXPECT_EQ(frames, 12);
    EXPECT_EQ(Director::getInstance().getFrameCount(), 19u);
    harness.stepSeconds(1.0);
    EXPECT_EQ(Director::getInstance().getFrameCount(), 64u);
}

TEST(EngineHarnessTest, FindsNodesByNameAndPathAndReadsVisibility) {
    EngineHarness harness;
    Scene* scene = Scene::create();
    Node* root = named("root");
    Node* child = named("child");
    Node* leaf = named("leaf");
    Node* other = named("leaf");
    scene->addChild(root);
    root->addChild(child);
    child->addChild(leaf);
    root->addChild(other, 5);
    harness.runScene(scene);

    EXPECT_EQ(harness.find("root/child/leaf"), leaf);
    EXPECT_EQ(harness.find("root/leaf"), other);
    EXPECT_EQ(harness.find("leaf"), leaf) << "depth first, in child order";
    EXPECT_EQ(harness.find("root/missing/leaf"), nullptr);
    EXPECT_EQ(harness.find("nothing"), nullptr);
    EXPECT_EQ(EngineHarness::findByPath(child, "leaf"), leaf);

    EXPECT_TRUE(EngineHarness::isShown(leaf));
    child->setVisible(false);
    EXPECT_FALSE(EngineHarness::isShown(leaf)) << "a hidden ancestor hides it";
    EXPECT_TRUE(EngineHarness::isShown(other));
    Node* offStage = Node::create();
    EXPECT_FALSE(EngineHarness::isShown(offStage)) << "not in the running scene";
    EXPECT_FALSE(EngineHarness::isShown(nullptr));
}

TEST(EngineHarnessTest, InjectsTouchesAndTheBackKeyAtDesignCoordinates) {
    EngineHarness harness;
    Director::getInstance().setFrameSize(Size(1920, 1200));
    struct Catcher : Layer {
        Vec2 began, ended;
        int backs = 0;
        bool touchBegan(Touch* t) override {
            began = t->getLocation();
            return true;
        }
        void touchEnded(Touch* t) override { ended = t->getLocation(); }
        void keyBackClicked() override { ++backs; }
    };
    auto* layer = new Catcher();
    layer->init();
    layer->autorelease();
    layer->setTouchMode(TouchMode::OneByOne);
    layer->setTouchEnabled(true);
    layer->setKeypadEnabled(true);
    Scene* scene = Scene::create();
    scene->addChild(layer);
    harness.runScene(scene);
    harness.touchBegan(Vec2(123, 45));
    harness.touchEnded(Vec2(700, 400));
    EXPECT_NEAR(layer->began.x, 123, 1e-3);
    EXPECT_NEAR(layer->began.y, 45, 1e-3);
    EXPECT_NEAR(layer->ended.x, 700, 1e-3);
    EXPECT_NEAR(layer->ended.y, 400, 1e-3);
    EXPECT_EQ(harness.backKey(), 1);
    EXPECT_EQ(layer->backs, 1);
}

TEST(EngineHarnessTest, RecordsNotifications) {
    EngineHarness harness;
    NotificationCenter::getInstance().postNotification("PopUp", Integer::create(4));
    NotificationCenter::getInstance().postNotification("close_help");
    EXPECT_EQ(harness.notificationNames(), (std::vector<std::string>{"PopUp", "close_help"}));
    ASSERT_EQ(harness.notifications().size(), 2u);
    EXPECT_EQ(harness.notifications()[0].payload, "4");
    harness.clearNotifications();
    EXPECT_TRUE(harness.notifications().empty());
}

TEST(EngineHarnessTest, RecordsAudioCallsAndStartsEachTestWithEmptyCachesAndRecording) {
    {
        EngineHarness harness;
        AudioEngine::getInstance().playBackgroundMusic("bgm.mp3", true);
        const std::vector<AudioCall> calls = harness.takeAudioCalls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0], (AudioCall{"playBackgroundMusic", {"bgm.mp3", "true"}}));
        EXPECT_TRUE(harness.takeAudioCalls().empty());

        SpriteFrame* frame = SpriteFrame::create("tex.png", Rect(0, 0, 8, 8));
        SpriteFrameCache::getInstance().addSpriteFrame(frame, "left_over.png");
        AudioEngine::getInstance().playEffect("left_over.wav");
    }
    EngineHarness next;
    EXPECT_FALSE(SpriteFrameCache::getInstance().hasSpriteFrame("left_over.png"));
    EXPECT_TRUE(next.takeAudioCalls().empty());
}
