// The director's frame: scene changes at frame boundaries, the autorelease drain, the frame order,
// handlers and window-to-design conversion.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Scene/ActionInstant.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Layer.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Testing/EngineHarness.h"

using engine::Director;
using engine::Node;
using engine::Scene;
using engine::Vec2;
using engine::testing::EngineHarness;

namespace {

// Counts live instances so a test can see when the pool or a release deletes one.
class CountedNode : public Node {
public:
    static int live;
    static CountedNode* create() {
        auto* node = new CountedNode();
        node->autorelease();
        return node;
    }
    ~CountedNode() override { --live; }

private:
    CountedNode() { ++live; }
};
int CountedNode::live = 0;

// A scene that asks for a replacement from its per-frame update on a chosen frame.
class SwitchingScene : public Scene {
public:
    static SwitchingScene* create() {
        auto* scene = new SwitchingScene();
        scene->init();
        scene->autorelease();
        return scene;
    }
    void update(float) override {
        const std::uint64_t frame = Director::getInstance().getFrameCount();
        if (frame == switchFrame) {
            Director::getInstance().replaceScene(next);
            runningDuringSwitchFrame = Director::getInstance().getRunningScene();
        }
    }
    std::uint64_t switchFrame = 0;
    Scene* next = nullptr;
    Scene* runningDuringSwitchFrame = nullptr;
};

// A scene that records the frames of its callbacks and updates.
class RecordingScene : public Scene {
public:
    static RecordingScene* create() {
        auto* scene = new RecordingScene();
        scene->init();
        scene->autorelease();
        return scene;
    }
    void onEnter() override {
        Scene::onEnter();
        enterFrame = Director::getInstance().getFrameCount();
        scheduleUpdate();
    }
    void update(float) override { updateFrames.push_back(Director::getInstance().getFrameCount()); }
    std::uint64_t enterFrame = 0;
    std::vector<std::uint64_t> updateFrames;
};

}  // namespace

TEST(DirectorTest, ReplacementAskedDuringFrameIsCurrentFromNextFrame) {
    EngineHarness harness;
    SwitchingScene* first = SwitchingScene::create();
    RecordingScene* second = RecordingScene::create();
    first->retain();  // read after the director lets go of it
    second->retain();
    first->next = second;
    first->switchFrame = 5;
    first->scheduleUpdate();
    harness.runScene(first);  // frame 1
    ASSERT_EQ(harness.runningScene(), first);

    harness.step(3);  // frames 2-4
    EXPECT_EQ(harness.runningScene(), first);
    harness.step(1);  // frame 5: asked here
    EXPECT_EQ(first->runningDuringSwitchFrame, first) << "still the old scene inside the frame that asked";
    EXPECT_EQ(harness.runningScene(), second);
    EXPECT_TRUE(second->isRunning());
    EXPECT_TRUE(second->updateFrames.empty()) << "the new scene's updates start with the next frame";

    harness.step(1);  // frame 6
    EXPECT_EQ(second->updateFrames, (std::vector<std::uint64_t>{6}));
    EXPECT_EQ(first->getReferenceCount(), 1u) << "the director released the old scene";
    EXPECT_FALSE(first->isRunning());
    first->release();
    second->release();
}

TEST(DirectorTest, SceneAskedBetweenFramesIsCurrentForTheWholeNextFrame) {
    EngineHarness harness;
    RecordingScene* scene = RecordingScene::create();
    Director::getInstance().runWithScene(scene);
    EXPECT_EQ(harness.runningScene(), nullptr) << "nothing changes until the next frame";
    EXPECT_TRUE(Director::getInstance().isSceneChangePending());
    harness.step(1);
    EXPECT_EQ(harness.runningScene(), scene);
    EXPECT_EQ(scene->enterFrame, 0u) << "entered before frame 1 began";
    EXPECT_EQ(scene->updateFrames, (std::vector<std::uint64_t>{1}));
}

TEST(DirectorTest, OutgoingSceneIsCleanedUpAndReleased) {
    EngineHarness harness;
    CountedNode::live = 0;
    Scene* first = Scene::create();
    CountedNode* child = CountedNode::create();
    first->addChild(child);
    harness.runScene(first);
    EXPECT_EQ(CountedNode::live, 1);
    harness.runScene(Scene::create());
    EXPECT_EQ(CountedNode::live, 0) << "the old scene and its tree are gone after the change";
}

TEST(DirectorTest, AutoreleasePoolDrainsAtEndOfFrame) {
    EngineHarness harness;
    harness.runScene(Scene::create());
    CountedNode::live = 0;
    CountedNode* loose = CountedNode::create();
    CountedNode* kept = CountedNode::create();
    kept->retain();
    (void)loose;
    EXPECT_EQ(CountedNode::live, 2);
    harness.step(1);
    EXPECT_EQ(CountedNode::live, 1) << "the unretained node is gone, the retained one stays";
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
    EXPECT_EQ(CountedNode::live, 0);
}

TEST(DirectorTest, NodeCreatedDuringFrameSurvivesUntilTheFrameEnds) {
    EngineHarness harness;
    harness.runScene(Scene::create());
    CountedNode::live = 0;
    int liveAtPostActions = -1;
    const int id = Director::getInstance().addFrameStartHandler([] { CountedNode::create(); });
    const int post =
        Director::getInstance().addPostActionsHandler([&](float) { liveAtPostActions = CountedNode::live; });
    harness.step(1);
    EXPECT_EQ(liveAtPostActions, 1);
    EXPECT_EQ(CountedNode::live, 0);
    Director::getInstance().removeHandler(id);
    Director::getInstance().removeHandler(post);
}

TEST(DirectorTest, FrameOrderIsHandlersSchedulerActionsPostActions) {
    EngineHarness harness;
    std::vector<std::string> order;
    struct Probe : Node {
        std::vector<std::string>* order = nullptr;
        void update(float) override { order->push_back("update"); }
        void tick(float) { order->push_back("timer"); }
    };
    auto* probe = new Probe();
    probe->autorelease();
    probe->order = &order;
    Scene* scene = Scene::create();
    scene->addChild(probe);
    harness.runScene(scene);
    probe->scheduleUpdate();
    probe->schedule(&Probe::tick);
    probe->runAction(engine::CallFunc::create([&] { order.push_back("action"); }));
    const int a = Director::getInstance().addFrameStartHandler([&] { order.push_back("frame-start"); });
    const int b =
        Director::getInstance().addPostActionsHandler([&](float) { order.push_back("post-actions"); });
    harness.step(1);
    EXPECT_EQ(order, (std::vector<std::string>{"frame-start", "update", "timer", "action", "post-actions"}));
    Director::getInstance().removeHandler(a);
    Director::getInstance().removeHandler(b);
}

// Within one frame's run of handlers: each registered when the run began runs once, in registration
// order, unless one before it removed it; one removing itself finishes its call; one added during the
// run (also by a handler that removes itself and registers again) first runs on the next frame.
TEST(DirectorTest, HandlersChangedWhileTheyRunTakeEffectAsRegisteredAtTheStart) {
    EngineHarness harness;
    harness.runScene(Scene::create());
    Director& director = Director::getInstance();
    std::vector<std::string> order;
    int a = 0, b = 0, c = 0, d = 0, added = 0, again = 0;
    a = director.addPostActionsHandler([&](float) {
        order.push_back("a");
        if (!added) added = director.addPostActionsHandler([&](float) { order.push_back("added"); });
    });
    b = director.addPostActionsHandler([&, text = std::string("b, which removes itself")](float) {
        director.removeHandler(b);
        order.push_back(text.substr(0, 1));  // its own state is still there
        if (!again) again = director.addPostActionsHandler([&](float) { order.push_back("b again"); });
    });
    c = director.addPostActionsHandler([&](float) {
        order.push_back("c");
        director.removeHandler(d);
    });
    d = director.addPostActionsHandler([&](float) { order.push_back("d"); });
    harness.step(1);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
    order.clear();
    harness.step(1);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "c", "added", "b again"}));
    for (int id : {a, c, added, again})
        director.removeHandler(id);
    order.clear();
    harness.step(1);
    EXPECT_TRUE(order.empty());
}

TEST(DirectorTest, PauseStopsSchedulerAndActionsButNotFrameStartHandlers) {
    EngineHarness harness;
    harness.runScene(Scene::create());
    int starts = 0, posts = 0;
    const int a = Director::getInstance().addFrameStartHandler([&] { ++starts; });
    const int b = Director::getInstance().addPostActionsHandler([&](float) { ++posts; });
    Director::getInstance().pause();
    harness.step(3);
    EXPECT_EQ(starts, 3);
    EXPECT_EQ(posts, 0);
    Director::getInstance().resume();
    harness.step(1);
    EXPECT_EQ(posts, 1);
    Director::getInstance().stopAnimation();
    harness.step(2);
    EXPECT_EQ(starts, 4) << "a stopped animation runs no frame";
    Director::getInstance().startAnimation();
    Director::getInstance().removeHandler(a);
    Director::getInstance().removeHandler(b);
}

TEST(DirectorTest, PushPopAndEnd) {
    EngineHarness harness;
    Scene* base = Scene::create();
    harness.runScene(base);
    Scene* top = Scene::create();
    Director::getInstance().pushScene(top);
    harness.step(1);
    EXPECT_EQ(harness.runningScene(), top);
    EXPECT_FALSE(base->isRunning());
    Director::getInstance().popScene();
    harness.step(1);
    EXPECT_EQ(harness.runningScene(), base);
    EXPECT_TRUE(base->isRunning());
    Director::getInstance().end();
    EXPECT_FALSE(Director::getInstance().hasEnded());
    harness.step(1);
    EXPECT_EQ(harness.runningScene(), nullptr);
    EXPECT_TRUE(Director::getInstance().hasEnded());
}

TEST(DirectorTest, PurgeRunsEveryHandlerAndStoresTextureSettings) {
    EngineHarness harness;
    int purges = 0;
    const int a = Director::getInstance().addPurgeHandler([&] { ++purges; });
    const int b = Director::getInstance().addPurgeHandler([&] { purges += 10; });
    Director::getInstance().purgeCachedData();
    EXPECT_EQ(purges, 11);
    Director::getInstance().removeHandler(a);
    Director::getInstance().purgeCachedData();
    EXPECT_EQ(purges, 21);
    Director::getInstance().removeHandler(b);

    Director::getInstance().setPVRTextureKey(0x11111111u, 0x22222222u, 0x33333333u, 0xfedcba98u);
    Director::getInstance().setPVRImagesHavePremultipliedAlpha(true);
    EXPECT_EQ(Director::getInstance().getPVRTextureKey()[3], 0xfedcba98u);
    EXPECT_TRUE(Director::getInstance().getPVRImagesHavePremultipliedAlpha());
}

TEST(DirectorTest, FrameCounterAndTotalTimeFollowTheHostStep) {
    EngineHarness harness;
    harness.step(45);
    EXPECT_EQ(Director::getInstance().getFrameCount(), 45u);
    EXPECT_NEAR(Director::getInstance().getTotalTime(), 1.0, 1e-6);
    Director::getInstance().mainLoop(0.5f);
    EXPECT_NEAR(Director::getInstance().getTotalTime(), 1.5, 1e-6);
    EXPECT_FLOAT_EQ(Director::getInstance().getDeltaTime(), 0.5f);
}

struct WindowCase {
    float frameW, frameH;
    Vec2 window;
    Vec2 design;
};

TEST(DirectorTest, WindowToDesignExactFit) {
    EngineHarness harness;
    const WindowCase cases[] = {
        {800, 480, {0, 0}, {0, 480}},        {800, 480, {100, 80}, {100, 400}},
        {1280, 720, {0, 0}, {0, 480}},       {1280, 720, {1280, 720}, {800, 0}},
        {1280, 720, {640, 360}, {400, 240}}, {1280, 720, {320, 180}, {200, 360}},
        {1920, 1200, {1920, 0}, {800, 480}}, {1920, 1200, {480, 300}, {200, 360}},
        {1920, 1200, {960, 1200}, {400, 0}},
    };
    for (const WindowCase& c : cases) {
        Director::getInstance().setFrameSize(engine::Size(c.frameW, c.frameH));
        EXPECT_EQ(Director::getInstance().getWinSize(), engine::kDesignSize);
        const Vec2 design = Director::getInstance().convertToGL(c.window);
        EXPECT_NEAR(design.x, c.design.x, 1e-3) << c.frameW << "x" << c.frameH;
        EXPECT_NEAR(design.y, c.design.y, 1e-3) << c.frameW << "x" << c.frameH;
        const Vec2 back = Director::getInstance().convertToUI(design);
        EXPECT_NEAR(back.x, c.window.x, 1e-3);
        EXPECT_NEAR(back.y, c.window.y, 1e-3);
    }
}

TEST(DirectorTest, InvalidFrameSizeIsIgnored) {
    EngineHarness harness;
    Director::getInstance().setFrameSize(engine::Size(1280, 720));
    Director::getInstance().setFrameSize(engine::Size(0, 720));
    EXPECT_EQ(Director::getInstance().getFrameSize(), engine::Size(1280, 720));
}
