// Tearing down a scene: 2,000, 8,000 and 32,000 nodes, each running an action, a timer and (every other
// node) a per-frame update, removed by replacing the scene. Only the frame that replaces it is timed.
#include <benchmark/benchmark.h>

#include <chrono>

#include "Engine/Base/Thread.h"
#include "Engine/Scene/ActionInterval.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Layer.h"
#include "Engine/Scene/Scene.h"

namespace {

class Ticking : public engine::Node {
public:
    static Ticking* create() {
        auto* node = new Ticking();
        node->autorelease();
        return node;
    }
    void tick(float dt) { setPositionY(getPositionY() + dt); }
    void update(float dt) override { setPositionX(getPositionX() + dt); }
};

// Layers of 100 nodes; runs one frame so every action and timer is under way.
void runBusyScene(int nodes, bool actions, bool timers) {
    using namespace engine;
    Scene* scene = Scene::create();
    Layer* layer = nullptr;
    for (int n = 0; n < nodes; ++n) {
        if (n % 100 == 0) {
            layer = Layer::create();
            scene->addChild(layer);
        }
        Ticking* node = Ticking::create();
        layer->addChild(node);
        if (actions) node->runAction(RepeatForever::create(RotateBy::create(1.0f + 0.001f * (n % 50), 90)));
        if (timers) {
            node->schedule(&Ticking::tick, 0.5f);
            if (n % 2 == 0) node->scheduleUpdate();
        }
    }
    Director::getInstance().replaceScene(scene);
    Director::getInstance().mainLoop(1.0f / 45.0f);
}

void BM_SceneTeardown(benchmark::State& state) {
    engine::markGLThread();
    engine::Director& director = engine::Director::getInstance();
    director.reset();
    const int nodes = static_cast<int>(state.range(0));
    for (auto _ : state) {
        runBusyScene(nodes, true, true);
        engine::Scene* empty = engine::Scene::create();
        const auto start = std::chrono::steady_clock::now();
        director.replaceScene(empty);
        director.mainLoop(1.0f / 45.0f);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.counters["nodes"] = nodes;
    director.reset();
}
BENCHMARK(BM_SceneTeardown)->Arg(2000)->Arg(8000)->Arg(32000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
