// The host loop: fixed steps, stop conditions, the frame limit and a script of input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Host/HostRunner.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Layer.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Testing/EngineHarness.h"

using namespace engine;
using engine::testing::EngineHarness;

namespace {

// A layer that logs touches and back keys with the director's frame number.
class ScriptLayer : public Layer {
public:
    static ScriptLayer* create(std::vector<std::string>* trace) {
        auto* layer = new ScriptLayer();
        layer->init();
        layer->trace_ = trace;
        layer->setTouchMode(TouchMode::OneByOne);
        layer->setTouchEnabled(true);
        layer->setKeypadEnabled(true);
        layer->autorelease();
        return layer;
    }
    bool touchBegan(Touch* t) override {
        note("began", t);
        return true;
    }
    void touchMoved(Touch* t) override { note("moved", t); }
    void touchEnded(Touch* t) override { note("ended", t); }
    void keyBackClicked() override {
        trace_->push_back("back@" + std::to_string(Director::getInstance().getFrameCount()));
    }

private:
    void note(const char* what, Touch* t) {
        trace_->push_back(std::string(what) + "@" + std::to_string(Director::getInstance().getFrameCount()) +
                          " " + std::to_string(static_cast<int>(t->getLocation().x)) + "," +
                          std::to_string(static_cast<int>(t->getLocation().y)));
    }
    std::vector<std::string>* trace_ = nullptr;
};

}  // namespace

TEST(HostRunnerTest, StopsAtTheFrameLimitWithFixedSteps) {
    EngineHarness harness;
    HostRunner::Options options;
    options.maxFrames = 90;
    HostRunner runner(options);
    EXPECT_EQ(runner.run(), 90u);
    EXPECT_EQ(runner.getStopReason(), HostRunner::StopReason::FrameLimit);
    EXPECT_EQ(Director::getInstance().getFrameCount(), 90u);
    EXPECT_NEAR(runner.getTimeRun(), 2.0, 1e-5);
    EXPECT_NEAR(Director::getInstance().getTotalTime(), 2.0, 1e-5);
}

TEST(HostRunnerTest, StopsWhenTheConditionHolds) {
    EngineHarness harness;
    HostRunner runner;
    runner.setStopCondition([] { return Director::getInstance().getTotalTime() >= 1.0 - 1e-9; });
    EXPECT_EQ(runner.run(), 45u);
    EXPECT_EQ(runner.getStopReason(), HostRunner::StopReason::Condition);

    HostRunner already;
    already.setStopCondition([] { return true; });
    EXPECT_EQ(already.run(), 0u) << "a condition that holds at the start runs no frame";
}

TEST(HostRunnerTest, StopsWhenTheDirectorEnds) {
    EngineHarness harness;
    harness.runScene(Scene::create());
    HostRunner runner;
    int frames = 0;
    const int id = Director::getInstance().addFrameStartHandler([&] {
        if (++frames == 10) Director::getInstance().end();
    });
    EXPECT_EQ(runner.run(), 10u);
    EXPECT_EQ(runner.getStopReason(), HostRunner::StopReason::DirectorEnded);
    Director::getInstance().removeHandler(id);
}

TEST(HostRunnerTest, FeedsAScriptOfTouchesAndBackKeysBeforeTheirFrames) {
    EngineHarness harness;
    Director::getInstance().setFrameSize(Size(1280, 720));
    std::vector<std::string> trace;
    Scene* scene = Scene::create();
    scene->addChild(ScriptLayer::create(&trace));
    harness.runScene(scene);  // frame 1
    using Kind = HostEvent::Kind;
    HostRunner::Options options;
    options.maxFrames = 20;
    HostRunner runner(options);
    runner.setScript({
        HostEvent::backKey(10),
        HostEvent::touch(2, Kind::TouchBegan, 0, Vec2(640, 360)),  // window: design (400, 240)
        HostEvent::touchAtDesign(5, Kind::TouchMoved, 0, Vec2(410, 250)),
        HostEvent::touchAtDesign(5, Kind::TouchEnded, 0, Vec2(420, 260)),  // same frame, kept in order
    });
    EXPECT_EQ(runner.run(), 20u);
    // An event for run frame k comes just before it, when the director has done 1 (runScene) + k frames.
    EXPECT_EQ(trace,
              (std::vector<std::string>{"began@3 400,240", "moved@6 410,250", "ended@6 420,260", "back@11"}));
}

TEST(HostRunnerTest, RealTimeGivesEachFrameTheMeasuredTime) {
    EngineHarness harness;
    Director::getInstance().setAnimationInterval(1.0 / 200.0);
    HostRunner::Options options;
    options.realtime = true;
    options.maxFrames = 4;
    HostRunner runner(options);
    EXPECT_EQ(runner.run(), 4u);
    EXPECT_GE(runner.getTimeRun(), 4 * (1.0 / 200.0) - 1e-4) << "the loop waits for the animation interval";
    EXPECT_LE(runner.getTimeRun(), 4 * options.maxRealtimeStep + 1e-6);
    EXPECT_NEAR(Director::getInstance().getTotalTime(), runner.getTimeRun(), 1e-5);
}
