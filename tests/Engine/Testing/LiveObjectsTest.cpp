// The harness fails a test that leaves reference-counted objects alive once its scenes are torn down.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "Engine/Base/Ref.h"
#include "Engine/Scene/ActionInterval.h"
#include "Engine/Scene/Node.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Testing/EngineHarness.h"

using namespace engine;
using engine::testing::EngineHarness;

namespace {

Node* g_leaked = nullptr;

void leakOneNode() {
    EngineHarness harness;
    harness.runScene(Scene::create());
    g_leaked = Node::create();
    g_leaked->retain();  // a reference nobody gives back
}

void leakThroughACycle() {
    EngineHarness harness;
    Scene* scene = harness.runScene(Scene::create());
    Node* node = Node::create();
    scene->addChild(node);
    node->setUserObject(node);  // the node keeps itself: removing it from the scene does not free it
    g_leaked = node;
}

TEST(LiveObjectsTest, AReferenceLeftBehindFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(leakOneNode(),
                            "1 reference-counted object(s) created during the test are still alive");
    ASSERT_NE(g_leaked, nullptr);
    EXPECT_EQ(g_leaked->getReferenceCount(), 1u);
    g_leaked->release();
    g_leaked = nullptr;

    EXPECT_NONFATAL_FAILURE(leakThroughACycle(), "still alive after its scene was torn down");
    ASSERT_NE(g_leaked, nullptr);
    g_leaked->retain();
    g_leaked->setUserObject(nullptr);  // breaks the cycle
    EXPECT_EQ(g_leaked->getReferenceCount(), 1u);
    g_leaked->release();
    g_leaked = nullptr;
}

TEST(LiveObjectsTest, WhatTheSceneAndThePoolHoldGoesWithTheTeardown) {
    const std::size_t before = Ref::liveCount();
    {
        EngineHarness harness;
        Scene* scene = harness.runScene(Scene::create());
        for (int i = 0; i < 10; ++i) {
            Node* node = Node::create();
            scene->addChild(node);
            node->runAction(RepeatForever::create(RotateBy::create(1.0f, 90)));
        }
        Node::create();  // only the pool holds it
        harness.step(3);
        EXPECT_GT(Ref::liveCount(), before + 10);
    }
    EXPECT_EQ(Ref::liveCount(), before);
}

TEST(LiveObjectsTest, ObjectsFromBeforeTheHarnessAreNotCounted) {
    Node* outer = Node::create();
    outer->retain();
    { EngineHarness harness; }  // would fail this test if outer counted
    EXPECT_EQ(outer->getReferenceCount(), 1u);
    outer->release();
}

}  // namespace
