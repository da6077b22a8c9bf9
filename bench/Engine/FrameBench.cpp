// One frame of a busy scene: 2,000 nodes, 500 running actions and 200 per-frame updates.
#include <benchmark/benchmark.h>

#include "Engine/Base/Thread.h"
#include "Engine/Scene/ActionEase.h"
#include "Engine/Scene/ActionInstant.h"
#include "Engine/Scene/ActionInterval.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Layer.h"
#include "Engine/Scene/Scene.h"

namespace {

class Updating : public engine::Node {
public:
    static Updating* create() {
        auto* node = new Updating();
        node->autorelease();
        return node;
    }
    void update(float dt) override { setPositionX(getPositionX() + dt); }
};

// Builds the scene: 20 layers of 100 nodes (2,000 in all, not counting the layers); every fourth node runs an
// action (eases, sequences and repeats mixed), the first 200 have a per-frame update.
void buildScene() {
    engine::Director& director = engine::Director::getInstance();
    engine::Scene* scene = engine::Scene::create();
    int actions = 0, updates = 0;
    for (int l = 0; l < 20; ++l) {
        engine::Layer* layer = engine::Layer::create();
        scene->addChild(layer, l);
        for (int i = 0; i < 100; ++i) {
            const int n = l * 100 + i;
            engine::Node* node = updates < 200 ? Updating::create() : engine::Node::create();
            if (updates < 200) {
                node->scheduleUpdate();
                ++updates;
            }
            if (n % 4 == 0 && actions < 500) {
                using namespace engine;
                ActionInterval* move = MoveBy::create(0.5f + 0.01f * (n % 7), Vec2(5, 0));
                switch (actions % 4) {
                    case 0:
                        node->runAction(RepeatForever::create(EaseSineInOut::create(move)));
                        break;
                    case 1:
                        node->runAction(RepeatForever::create(
                            Sequence::create(move, RotateBy::create(0.3f, 15), CallFunc::create([] {}))));
                        break;
                    case 2:
                        node->runAction(
                            RepeatForever::create(Spawn::create(move, FadeTo::create(0.4f, 100))));
                        break;
                    default:
                        node->runAction(RepeatForever::create(EaseBackOut::create(move)));
                        break;
                }
                ++actions;
            }
            layer->addChild(node, i % 5);
        }
    }
    director.runWithScene(scene);
    director.mainLoop(1.0f / 45.0f);
}

void BM_Frame(benchmark::State& state) {
    engine::markGLThread();
    engine::Director& director = engine::Director::getInstance();
    director.reset();
    buildScene();
    for (auto _ : state)
        director.mainLoop(1.0f / 45.0f);
    state.counters["actions"] = static_cast<double>(director.getActionManager().totalRunningActions());
    state.counters["updates"] = static_cast<double>(director.getScheduler().updateCount());
    director.reset();
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
