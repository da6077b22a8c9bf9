// The node tree: ownership, ordering, life cycle, lookups, transforms and cleanup.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Engine/Base/Log.h"
#include "Engine/Scene/ActionInterval.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Testing/EngineHarness.h"

using namespace engine;
using engine::testing::EngineHarness;

namespace {

// Records its life-cycle calls into a shared trace.
class TraceNode : public Node {
public:
    static TraceNode* create(const std::string& name, std::vector<std::string>* trace) {
        auto* node = new TraceNode();
        node->setName(name);
        node->trace_ = trace;
        node->autorelease();
        return node;
    }
    void onEnter() override {
        Node::onEnter();
        trace_->push_back("enter " + getName());
    }
    void onExit() override {
        Node::onExit();
        trace_->push_back("exit " + getName());
    }
    void cleanup() override {
        Node::cleanup();
        trace_->push_back("cleanup " + getName());
    }
    void tick(float) { ++ticks; }
    int ticks = 0;

private:
    std::vector<std::string>* trace_ = nullptr;
};

std::vector<std::string> childNames(const Node* parent) {
    std::vector<std::string> names;
    for (const Node* child : parent->getChildren())
        names.push_back(child->getName());
    return names;
}

Node* named(const char* name) {
    Node* node = Node::create();
    node->setName(name);
    return node;
}

}  // namespace

TEST(NodeTest, ChildrenAreOrderedByZThenArrival) {
    EngineHarness harness;
    Node* parent = Node::create();
    parent->addChild(named("a"), 2);
    parent->addChild(named("b"), 0);
    parent->addChild(named("c"), 2);
    parent->addChild(named("d"), -1);
    parent->addChild(named("e"), 0);
    EXPECT_EQ(childNames(parent), (std::vector<std::string>{"d", "b", "e", "a", "c"}));

    parent->reorderChild(parent->getChildByName("a"), 2);
    EXPECT_EQ(childNames(parent), (std::vector<std::string>{"d", "b", "e", "c", "a"}))
        << "a reordered child goes after its equal-z siblings";
    parent->getChildByName("d")->setZOrder(5);
    EXPECT_EQ(childNames(parent), (std::vector<std::string>{"b", "e", "c", "a", "d"}));
    EXPECT_EQ(parent->getChildByName("d")->getZOrder(), 5);
}

TEST(NodeTest, ParentHoldsOneReferenceAndRemovalReleasesIt) {
    EngineHarness harness;
    Node* parent = Node::create();
    parent->retain();
    Node* child = Node::create();
    child->retain();  // ours
    parent->addChild(child, 0, 42);
    EXPECT_EQ(child->getReferenceCount(), 2u + 1u) << "ours, the parent's, and the pool's";
    harness.step(1);  // drain
    EXPECT_EQ(child->getReferenceCount(), 2u);
    EXPECT_EQ(child->getParent(), parent);
    EXPECT_EQ(parent->getChildByTag(42), child);
    parent->removeChildByTag(42);
    EXPECT_EQ(child->getReferenceCount(), 1u);
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    child->release();
    parent->release();
}

TEST(NodeTest, AddingAChildThatHasAParentIsRefused) {
    EngineHarness harness;
    Node* a = Node::create();
    Node* b = Node::create();
    Node* child = Node::create();
    a->addChild(child);
    b->addChild(child);
    EXPECT_EQ(child->getParent(), a);
    EXPECT_EQ(b->getChildrenCount(), 0u);
    a->addChild(nullptr);
    EXPECT_EQ(a->getChildrenCount(), 1u);
}

TEST(NodeTest, LifeCycleCallbacksFollowTheRunningScene) {
    EngineHarness harness;
    std::vector<std::string> trace;
    Scene* scene = Scene::create();
    TraceNode* parent = TraceNode::create("p", &trace);
    parent->addChild(TraceNode::create("c", &trace));
    scene->addChild(parent);
    harness.runScene(scene);
    EXPECT_EQ(trace, (std::vector<std::string>{"enter c", "enter p"}));
    EXPECT_TRUE(parent->isRunning());

    trace.clear();
    TraceNode* late = TraceNode::create("late", &trace);
    parent->addChild(late);
    EXPECT_EQ(trace, (std::vector<std::string>{"enter late"}))
        << "added to a running parent: entered at once";
    trace.clear();
    parent->removeFromParentAndCleanup(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"exit c", "exit late", "exit p", "cleanup c", "cleanup late",
                                               "cleanup p"}));
    EXPECT_FALSE(late->isRunning());
}

TEST(NodeTest, RemoveWithoutCleanupKeepsTimersAndActions) {
    EngineHarness harness;
    std::vector<std::string> trace;
    Scene* scene = Scene::create();
    TraceNode* node = TraceNode::create("n", &trace);
    node->retain();
    scene->addChild(node);
    harness.runScene(scene);
    node->schedule(&TraceNode::tick, 0.1f);
    node->runAction(MoveBy::create(1.0f, Vec2(10, 0)));
    node->removeFromParentAndCleanup(false);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    EXPECT_TRUE(node->isScheduled(&TraceNode::tick));
    harness.step(10);
    EXPECT_EQ(node->ticks, 0) << "paused while off stage";
    scene->addChild(node);
    harness.step(5);
    EXPECT_EQ(node->ticks, 1) << "resumed on entering again";
    node->removeFromParent();
    node->release();
}

TEST(NodeTest, CleanupStopsActionsAndTimersOfTheWholeSubtree) {
    EngineHarness harness;
    std::vector<std::string> trace;
    Scene* scene = Scene::create();
    TraceNode* parent = TraceNode::create("p", &trace);
    TraceNode* child = TraceNode::create("c", &trace);
    parent->addChild(child);
    scene->addChild(parent);
    harness.runScene(scene);
    for (TraceNode* n : {parent, child}) {
        n->schedule(&TraceNode::tick, 0.1f);
        n->scheduleUpdate();
        n->runAction(MoveBy::create(1.0f, Vec2(10, 0)));
    }
    harness.step(5);
    EXPECT_EQ(parent->ticks, 1);
    Scheduler& scheduler = Director::getInstance().getScheduler();
    EXPECT_EQ(scheduler.timerCount(), 2u);
    EXPECT_EQ(scheduler.updateCount(), 2u);
    EXPECT_EQ(Director::getInstance().getActionManager().totalRunningActions(), 2u);

    parent->retain();
    child->retain();
    parent->removeFromParentAndCleanup(true);
    EXPECT_EQ(scheduler.timerCount(), 0u);
    EXPECT_EQ(scheduler.updateCount(), 0u);
    EXPECT_EQ(Director::getInstance().getActionManager().totalRunningActions(), 0u);
    EXPECT_EQ(parent->numberOfRunningActions(), 0u);
    EXPECT_EQ(child->numberOfRunningActions(), 0u);
    harness.step(10);
    EXPECT_EQ(parent->ticks, 1);
    EXPECT_EQ(child->ticks, 1);
    EXPECT_EQ(child->getReferenceCount(), 2u) << "the scheduler and manager let go of the node";
    child->release();
    parent->release();
}

TEST(NodeTest, LookupsByTagNameAndDescendant) {
    EngineHarness harness;
    Node* root = Node::create();
    Node* a = named("a");
    Node* b = named("b");
    Node* leaf = named("leaf");
    root->addChild(a, 0, 1);
    root->addChild(b, 0, 2);
    b->addChild(leaf);
    EXPECT_EQ(root->getChildByTag(2), b);
    EXPECT_EQ(root->getChildByTag(kNodeTagInvalid), nullptr);
    EXPECT_EQ(root->getChildByName("leaf"), nullptr) << "direct children only";
    EXPECT_EQ(root->findDescendantByName("leaf"), leaf);
    EXPECT_EQ(root->findDescendantByName("none"), nullptr);
    EXPECT_EQ(leaf->getParent()->getParent(), root);
    EXPECT_EQ(leaf->getParentAs<Scene>(), nullptr);
}

TEST(NodeTest, UserObjectIsRetained) {
    EngineHarness harness;
    Node* node = Node::create();
    Node* object = Node::create();
    node->setUserObject(object);
    node->retain();
    harness.step(1);
    EXPECT_EQ(object->getReferenceCount(), 1u);
    node->setUserObject(nullptr);
    node->release();
}

TEST(NodeTest, RemoveAllChildrenExitsAndReleasesEach) {
    EngineHarness harness;
    std::vector<std::string> trace;
    Scene* scene = Scene::create();
    scene->addChild(TraceNode::create("x", &trace));
    scene->addChild(TraceNode::create("y", &trace));
    harness.runScene(scene);
    trace.clear();
    scene->removeAllChildren();
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(trace, (std::vector<std::string>{"exit x", "cleanup x", "exit y", "cleanup y"}));
}

TEST(NodeTest, CascadedOpacityAndColour) {
    EngineHarness harness;
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    parent->setColor(Color3B(255, 0, 128));
    child->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 128) << "no cascade by default";
    child->setCascadeOpacityEnabled(true);
    child->setCascadeColorEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getDisplayedColor(), Color3B(255, 0, 128));
}

struct TransformCase {
    const char* name;
    Vec2 position, anchor;
    Size size;
    float scaleX, scaleY, rotation;
    Vec2 local, world;
};

TEST(NodeTest, ConvertToWorldSpaceWithAnchorScaleAndRotation) {
    EngineHarness harness;
    const TransformCase cases[] = {
        {"identity", {0, 0}, {0, 0}, {10, 10}, 1, 1, 0, {3, 4}, {3, 4}},
        {"translated", {100, 50}, {0, 0}, {10, 10}, 1, 1, 0, {3, 4}, {103, 54}},
        {"centre anchor", {100, 50}, {0.5f, 0.5f}, {20, 10}, 1, 1, 0, {0, 0}, {90, 45}},
        {"scaled about anchor", {100, 50}, {0.5f, 0.5f}, {20, 10}, 2, 3, 0, {0, 0}, {80, 35}},
        {"flipped x", {100, 50}, {0.5f, 0.5f}, {20, 10}, -1, 1, 0, {0, 0}, {110, 45}},
        {"rotated 90 clockwise", {100, 50}, {0, 0}, {10, 10}, 1, 1, 90, {10, 0}, {100, 40}},
        {"rotated and scaled about anchor", {0, 0}, {0.5f, 0.5f}, {10, 10}, 2, 2, 90, {10, 5}, {0, -10}},
        {"rotated 180", {50, 50}, {0.5f, 0.5f}, {10, 10}, 1, 1, 180, {10, 10}, {45, 45}},
    };
    for (const TransformCase& c : cases) {
        Node* node = Node::create();
        node->setPosition(c.position);
        node->setAnchorPoint(c.anchor);
        node->setContentSize(c.size);
        node->setScaleX(c.scaleX);
        node->setScaleY(c.scaleY);
        node->setRotation(c.rotation);
        const Vec2 world = node->convertToWorldSpace(c.local);
        EXPECT_NEAR(world.x, c.world.x, 1e-3) << c.name;
        EXPECT_NEAR(world.y, c.world.y, 1e-3) << c.name;
        const Vec2 back = node->convertToNodeSpace(world);
        EXPECT_NEAR(back.x, c.local.x, 1e-3) << c.name;
        EXPECT_NEAR(back.y, c.local.y, 1e-3) << c.name;
    }
}

TEST(NodeTest, NestedTransformsComposeThroughTheParentChain) {
    EngineHarness harness;
    Node* outer = Node::create();
    outer->setPosition(200, 100);
    outer->setScale(2.0f);
    Node* inner = Node::create();
    inner->setPosition(10, 0);
    inner->setRotation(90);
    outer->addChild(inner);
    const Vec2 world = inner->convertToWorldSpace(Vec2(5, 0));
    EXPECT_NEAR(world.x, 220.0f, 1e-3);
    EXPECT_NEAR(world.y, 90.0f, 1e-3);
    const Vec2 local = inner->convertToNodeSpace(Vec2(220, 90));
    EXPECT_NEAR(local.x, 5.0f, 1e-3);
    EXPECT_NEAR(local.y, 0.0f, 1e-3);
    EXPECT_NEAR(inner->convertToWorldSpaceAR(Vec2()).x, 220.0f, 1e-3) << "no size: AR equals origin";
}

TEST(NodeTest, LayersIgnoreTheAnchorForPositionAndBoundingBoxIsInParentSpace) {
    EngineHarness harness;
    Scene* scene = Scene::create();
    EXPECT_EQ(scene->getContentSize(), kDesignSize);
    EXPECT_EQ(scene->convertToWorldSpace(Vec2(0, 0)), Vec2(0, 0));
    scene->setPosition(10, 20);
    EXPECT_EQ(scene->convertToWorldSpace(Vec2(0, 0)), Vec2(10, 20));

    Node* box = Node::create();
    box->setContentSize(Size(40, 20));
    box->setAnchorPoint(Vec2(0.5f, 0.5f));
    box->setPosition(100, 100);
    EXPECT_EQ(box->boundingBox(), Rect(80, 90, 40, 20));
    box->setRotation(90);
    const Rect r = box->boundingBox();
    EXPECT_NEAR(r.origin.x, 90, 1e-3);
    EXPECT_NEAR(r.origin.y, 80, 1e-3);
    EXPECT_NEAR(r.size.width, 20, 1e-3);
    EXPECT_NEAR(r.size.height, 40, 1e-3);
}

struct BadCall {
    const char* name;
    std::function<void(Node* parent)> call;
    const char* logged;
};

TEST(NodeTest, BadCallsAreLoggedAndLeaveTheTreeUnchanged) {
    EngineHarness harness;
    Node* other = Node::create();
    Node* adopted = Node::create();
    other->addChild(adopted);
    const BadCall cases[] = {
        {"null child", [](Node* p) { p->addChild(nullptr); }, "null child"},
        {"child of another", [adopted](Node* p) { p->addChild(adopted); }, "already has a parent"},
        {"itself", [](Node* p) { p->addChild(p); }, "its own child"},
        {"reorder a stranger", [adopted](Node* p) { p->reorderChild(adopted, 3); }, "not a child"},
        {"remove a missing tag", [](Node* p) { p->removeChildByTag(99); }, "no child with tag 99"},
        {"null action", [](Node* p) { p->runAction(nullptr); }, "null action"},
    };
    for (const BadCall& c : cases) {
        std::vector<std::string> lines;
        setLogHook(
            [&](LogLevel level, const std::string& line) {
                if (level == LogLevel::Warning) lines.push_back(line);
            },
            true);
        Node* parent = Node::create();
        parent->addChild(Node::create(), 0, 1);
        c.call(parent);
        setLogHook(nullptr);
        ASSERT_EQ(lines.size(), 1u) << c.name;
        EXPECT_NE(lines[0].find(c.logged), std::string::npos) << c.name << ": " << lines[0];
        EXPECT_EQ(parent->getChildrenCount(), 1u) << c.name;
        EXPECT_EQ(adopted->getParent(), other) << c.name;
    }
}
