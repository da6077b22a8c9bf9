// Fixtures of the board-effect and speech-bubble tests: a running scene with a board layer and a play
// layer, and a driver node that calls the managers' Update every frame (as the play layer does after
// the match update), so frames stepped through the harness run effects, bubbles and their timelines.
#pragma once

#include <gtest/gtest.h>

#include "Common/Classes/Manager/EffectManager.h"
#include "Common/Classes/Manager/SpeechManager.h"
#include "Engine/Scene/Layer.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Testing/EngineHarness.h"

namespace effects_test {

class ManagerDriver : public engine::Node {
public:
    static ManagerDriver* create() {
        auto* driver = new ManagerDriver();
        driver->init();
        driver->autorelease();
        return driver;
    }
    void onEnter() override {
        engine::Node::onEnter();
        scheduleUpdate();
    }
    void update(float dt) override {
        EffectManager::Instance()->Update(dt);
        SpeechManager::Instance()->Update(dt);
    }
};

class BoardFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = engine::testing::EngineHarness::kFrameTime;

    void SetUp() override {
        EffectManager::DestroyInstance();
        SpeechManager::DestroyInstance();
        scene_ = harness_.runScene(engine::Scene::create());
        world_ = engine::Layer::create();
        screen_ = engine::Layer::create();
        scene_->addChild(ManagerDriver::create());
        scene_->addChild(world_);
        scene_->addChild(screen_);
        effects()->Initialize();
        effects()->SetWorldLayer(world_);
        effects()->SetScreenLayer(screen_);
        speeches()->Initialize();
        speeches()->SetLayer(screen_);
    }
    void TearDown() override {
        EffectManager::DestroyInstance();
        SpeechManager::DestroyInstance();
    }

    static EffectManager* effects() { return EffectManager::Instance(); }
    static SpeechManager* speeches() { return SpeechManager::Instance(); }

    engine::testing::EngineHarness harness_;
    engine::Scene* scene_ = nullptr;
    engine::Layer* world_ = nullptr;
    engine::Layer* screen_ = nullptr;
};

}  // namespace effects_test
