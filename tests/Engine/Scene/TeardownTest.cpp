// Tearing down a scene takes time in proportion to its nodes, whatever they run.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "Engine/Scene/ActionInterval.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Layer.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Testing/EngineHarness.h"

using namespace engine;

namespace {

class Ticking : public Node {
public:
    static Ticking* create() {
        auto* node = new Ticking();
        node->autorelease();
        return node;
    }
    void tick(float) { ++ticks; }
    void update(float) override { ++updates; }
    int ticks = 0;
    int updates = 0;
};

struct Load {
    const char* what;
    bool actions;
    bool timers;  // a timer on every node, a per-frame update on every other one
};

// Runs a scene of `nodes` nodes (layers of 100) for a frame, then times the frame that replaces it.
double teardownSeconds(engine::testing::EngineHarness& harness, const Load& load, int nodes) {
    Scene* scene = Scene::create();
    Layer* layer = nullptr;
    for (int n = 0; n < nodes; ++n) {
        if (n % 100 == 0) {
            layer = Layer::create();
            scene->addChild(layer);
        }
        Ticking* node = Ticking::create();
        layer->addChild(node);
        if (load.actions) node->runAction(RepeatForever::create(RotateBy::create(1.0f, 90)));
        if (load.timers) {
            node->schedule(&Ticking::tick, 0.5f);
            if (n % 2 == 0) node->scheduleUpdate();
        }
    }
    harness.runScene(scene);
    harness.step(1);
    Director& director = Director::getInstance();
    const std::size_t expectedActions = load.actions ? static_cast<std::size_t>(nodes) : 0;
    EXPECT_EQ(director.getActionManager().totalRunningActions(), expectedActions);
    EXPECT_EQ(director.getScheduler().timerCount(), load.timers ? static_cast<std::size_t>(nodes) : 0);

    Scene* empty = Scene::create();
    const auto start = std::chrono::steady_clock::now();
    director.replaceScene(empty);
    harness.step(1);
    const auto end = std::chrono::steady_clock::now();
    EXPECT_EQ(director.getActionManager().totalRunningActions(), 0u);
    EXPECT_EQ(director.getScheduler().timerCount(), 0u);
    EXPECT_EQ(director.getScheduler().updateCount(), 0u);
    return std::chrono::duration<double>(end - start).count();
}

class TeardownTest : public ::testing::TestWithParam<Load> {};

// Eight times the nodes take eight to eleven times as long; a teardown that is quadratic in its nodes
// takes some 64 times as long. Both sizes stay small enough for the caches (from some 8,000 nodes on the
// time per node jumps with the cache misses, which a ratio across that edge would mistake for a quadratic
// cost). The test runs alone, and the best of seven runs of each size keeps what else the machine does
// out of it.
TEST_P(TeardownTest, EightTimesTheNodesTakeAboutEightTimesAsLong) {
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
    // The race detector's shadow memory makes the time per node grow with the nodes: no ratio holds there.
    GTEST_SKIP() << "a timing ratio is not measured under ThreadSanitizer";
#endif
#endif
    engine::testing::EngineHarness harness;
    double small = 1e9, large = 1e9;
    for (int run = 0; run < 7; ++run) {
        small = std::min(small, teardownSeconds(harness, GetParam(), 500));
        large = std::min(large, teardownSeconds(harness, GetParam(), 4000));
    }
    EXPECT_LT(large / small, 24.0) << "500 nodes: " << small * 1e3 << " ms, 4,000 nodes: " << large * 1e3
                                   << " ms";
}

INSTANTIATE_TEST_SUITE_P(Loads, TeardownTest,
                         ::testing::Values(Load{"actions", true, false}, Load{"timers", false, true}),
                         [](const ::testing::TestParamInfo<Load>& info) {
                             return std::string(info.param.what);
                         });

}  // namespace
