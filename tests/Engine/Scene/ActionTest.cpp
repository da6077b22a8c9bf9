// Actions advance by host frame time only and end on the frame where their time has elapsed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/Scene/ActionEase.h"
#include "Engine/Scene/ActionInstant.h"
#include "Engine/Scene/ActionInterval.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Testing/EngineHarness.h"

using namespace engine;
using engine::testing::EngineHarness;

namespace {

// The tests mostly compare differences of this counter, so the value it starts from does not
// matter to them.
std::uint64_t frameNow() {
    return Director::getInstance().getFrameCount();
}

// A running node in a running scene.
Node* stage(EngineHarness& harness) {
    // The node joins the scene before the scene runs, so it is already running when a test gives
    // it an action. The scene holds the node, and tests use the returned pointer without releasing
    // it.
    Scene* scene = Scene::create();
    Node* node = Node::create();
    scene->addChild(node);
    harness.runScene(scene);
    return node;
}

}  // namespace

// One duration and the frame it must end on at 45 frames a second. 0.33 s is 14.85 frames, so it
// ends on frame 15; 0.2 s is exactly 9 and must not slip to 10 through float rounding. Zero is the
// exception to the ceil rule: it still needs one frame to run.
struct DurationCase {
    float duration;
    std::uint64_t endFrame;  // counted from the frame after the action was run (between frames)
};

// ceil(duration * 45), with exact multiples of the step ending on that frame.
const DurationCase kDurations[] = {
    {0.0f, 1},   {1.0f / 45.0f, 1}, {1.0f / 30.0f, 2}, {0.05f, 3}, {0.1f, 5},   {0.2f, 9},
    {0.25f, 12}, {0.33f, 15},       {0.5f, 23},        {1.0f, 45}, {2.5f, 113},
};

TEST(ActionTest, DelayEndsOnTheFrameWhereItsTimeHasElapsed) {
    for (const DurationCase& c : kDurations) {
        EngineHarness harness;
        Node* node = stage(harness);
        const std::uint64_t start = frameNow();
        // If the callback did not run, fired would stay 0 and the unsigned difference below would
        // not match the expected frame.
        std::uint64_t fired = 0;
        node->runAction(
            Sequence::create(DelayTime::create(c.duration), CallFunc::create([&] { fired = frameNow(); })));
        // The three extra frames let a late callback still record its frame, so a failure shows
        // how late it was.
        harness.step(static_cast<int>(c.endFrame) + 3);
        EXPECT_EQ(fired - start, c.endFrame) << "duration " << c.duration;
        EXPECT_EQ(node->numberOfRunningActions(), 0u);
    }
}

TEST(ActionTest, MoveToReachesItsEndExactlyOnItsLastFrame) {
    for (const DurationCase& c : kDurations) {
        if (c.duration == 0.0f) continue;
        EngineHarness harness;
        Node* node = stage(harness);
        node->runAction(MoveTo::create(c.duration, Vec2(90, -45)));
        // Stops one frame short of the end. For 1/45 s that is step(0), so the checks then see the
        // node before its first frame.
        harness.step(static_cast<int>(c.endFrame) - 1);
        EXPECT_EQ(node->numberOfRunningActions(), 1u) << "duration " << c.duration;
        EXPECT_NE(node->getPosition(), Vec2(90, -45)) << "duration " << c.duration;
        harness.step(1);
        EXPECT_EQ(node->numberOfRunningActions(), 0u) << "duration " << c.duration;
        EXPECT_EQ(node->getPosition(), Vec2(90, -45)) << "duration " << c.duration;
    }
}

TEST(ActionTest, ActionRunDuringAFrameStartsCountingOnTheNextFrame) {
    EngineHarness harness;
    Node* node = stage(harness);
    std::uint64_t runFrame = 0, fired = 0;
    // The handler is called on every frame, but runFrame lets it start the action once. Zero means
    // not started yet, so the frame count must be nonzero by the time the handler is called.
    const int id = Director::getInstance().addFrameStartHandler([&] {
        if (runFrame != 0) return;
        runFrame = frameNow();
        node->runAction(
            Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { fired = frameNow(); })));
    });
    harness.step(30);
    // The handler captures locals by reference and is registered with the Director singleton, so
    // it is removed before they go out of scope.
    Director::getInstance().removeHandler(id);
    // 0.5 s is 22.5 frames, so 23 are needed after the frame that started the action. If that
    // frame's own time counted, the difference would be 22.
    EXPECT_EQ(fired - runFrame, 23u);
}

TEST(ActionTest, ProgressFollowsHostTimeOnly) {
    EngineHarness harness;
    Node* node = stage(harness);
    node->runAction(MoveBy::create(1.0f, Vec2(450, 0)));
    harness.step(9);  // 0.2 s
    // 0.2 s of a 1 s move over 450 gives 90.
    EXPECT_NEAR(node->getPositionX(), 90.0f, 1e-3);
    Director::getInstance().mainLoop(0.3f);  // a long frame
    // The long frame counts in full: 0.2 + 0.3 = 0.5 s, half of 450.
    EXPECT_NEAR(node->getPositionX(), 225.0f, 1e-3);
    // Far more time than is left; the progress must stop at the end and not run past 450.
    Director::getInstance().mainLoop(5.0f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 450.0f);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST(ActionTest, SequenceCarriesLeftoverTimeIntoTheNextAction) {
    EngineHarness harness;
    Node* node = stage(harness);
    std::vector<std::uint64_t> calls;
    node->runAction(Sequence::create(
        MoveBy::create(0.3f, Vec2(30, 0)), CallFunc::create([&] { calls.push_back(frameNow()); }),
        MoveBy::create(0.2f, Vec2(0, 20)), CallFunc::create([&] { calls.push_back(frameNow()); })));
    const std::uint64_t start = frameNow();
    harness.step(14);  // 14/45 s = 0.3111: the first move is done, 0.0111 s into the second
    EXPECT_FLOAT_EQ(node->getPositionX(), 30.0f);
    // This is the check that proves the carry: 0.0111 s of the 0.2 s move gives y = 1.11. Without
    // the carry y would still be 0 here.
    EXPECT_NEAR(node->getPositionY(), 20.0f * (14.0f / 45.0f - 0.3f) / 0.2f, 1e-3);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0] - start, 14u);
    harness.step(9);  // 23/45 s = 0.511
    EXPECT_EQ(node->getPosition(), Vec2(30, 20));
    ASSERT_EQ(calls.size(), 2u);
    // 0.5 s is 22.5 frames, so frame 23. Dropping the leftover would also give 14 + 9 = 23, so
    // this line alone does not show the carry.
    EXPECT_EQ(calls[1] - start, 23u);
}

TEST(ActionTest, OneLongFrameRunsAWholeSequenceInOrder) {
    EngineHarness harness;
    Node* node = stage(harness);
    std::string trace;
    node->runAction(Sequence::create(CallFunc::create([&] { trace += "a"; }), DelayTime::create(0.1f),
                                     CallFunc::create([&] { trace += "b"; }),
                                     MoveTo::create(0.1f, Vec2(5, 5)),
                                     CallFunc::create([&] { trace += "c"; })));
    // One frame of 1 s covers the whole 0.2 s sequence, so each child must be finished, and each
    // callback called in its turn, within a single update.
    Director::getInstance().mainLoop(1.0f);
    EXPECT_EQ(trace, "abc");
    EXPECT_EQ(node->getPosition(), Vec2(5, 5));
}

TEST(ActionTest, SpawnLastsAsLongAsItsLongestAction) {
    EngineHarness harness;
    Node* node = stage(harness);
    int calls = 0;
    node->runAction(Spawn::create(MoveTo::create(0.2f, Vec2(10, 0)), ScaleTo::create(0.5f, 2.0f),
                                  CallFunc::create([&] { ++calls; })));
    // 9 frames are 0.2 s: the move is done while the scale, which needs 23 frames, is still under
    // way.
    harness.step(9);
    EXPECT_EQ(node->getPosition(), Vec2(10, 0));
    EXPECT_LT(node->getScale(), 2.0f);
    harness.step(14);
    EXPECT_FLOAT_EQ(node->getScale(), 2.0f);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    // The callback takes no time, yet it must not be called again on the later frames while the
    // spawn waits for the scale.
    EXPECT_EQ(calls, 1);
}

TEST(ActionTest, RepeatAndRepeatForeverCountTurnsByTime) {
    EngineHarness harness;
    Node* node = stage(harness);
    int turns = 0, forever = 0;
    node->runAction(
        Repeat::create(Sequence::create(DelayTime::create(0.2f), CallFunc::create([&] { ++turns; })), 3));
    node->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++forever; }))));
    // After 0.2 s the first action has ended one turn and the second two, both exactly on this
    // frame.
    harness.step(9);
    EXPECT_EQ(turns, 1);
    EXPECT_EQ(forever, 2);
    harness.step(36);  // 1 s in all
    EXPECT_EQ(turns, 3);
    // A turn of 0.1 s is 4.5 frames. If each turn began afresh on a frame it would take 5, and 45
    // frames would hold only 9 turns.
    EXPECT_EQ(forever, 10) << "leftover time carries into each turn, so nothing drifts";
    // The three turns of the first action ended at 0.6 s; only the endless one is left.
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    Director::getInstance().mainLoop(0.35f);
    // A single frame can end several turns: at 1.35 s in all, turns 11, 12 and 13 have ended.
    EXPECT_EQ(forever, 13);
}

TEST(ActionTest, RelativeActionsInsideRepeatStartFromTheCurrentState) {
    EngineHarness harness;
    Node* node = stage(harness);
    // Each turn must take its start from where the node is now. Reusing the first start would
    // leave x at 1, not 4.
    node->runAction(Repeat::create(MoveBy::create(0.1f, Vec2(1, 0)), 4));
    node->runAction(RotateBy::create(0.2f, 90));
    harness.step(30);
    EXPECT_FLOAT_EQ(node->getPositionX(), 4.0f);
    EXPECT_FLOAT_EQ(node->getRotation(), 90.0f);
}

// A property action and the state it must leave. The loop calls setUp before the action is run, so
// the action starts from that state; make is a function so that the action is created only once
// the case has its own harness and node.
struct PropertyCase {
    const char* name;
    std::function<FiniteTimeAction*()> make;
    std::function<void(Node*)> setUp;
    std::function<bool(Node*)> atEnd;
};

TEST(ActionTest, PropertyActionsEndAtTheirTarget) {
    // RotateTo goes the short way: from 10 to 350 is +340, which becomes -20, so the node ends at
    // -10 and not at 350. ScaleBy multiplies the scale it starts from: 1.5 x 2 = 3.
    const PropertyCase cases[] = {
        {"ScaleTo", [] { return ScaleTo::create(0.2f, 3.0f, -1.0f); }, [](Node*) {},
         [](Node* n) { return n->getScaleX() == 3.0f && n->getScaleY() == -1.0f; }},
        {"ScaleBy", [] { return ScaleBy::create(0.2f, 2.0f); }, [](Node* n) { n->setScale(1.5f); },
         [](Node* n) { return n->getScale() == 3.0f; }},
        {"RotateTo short way", [] { return RotateTo::create(0.2f, 350.0f); },
         [](Node* n) { n->setRotation(10); },
         [](Node* n) { return std::fabs(n->getRotation() - (-10.0f)) < 1e-4f; }},
        {"FadeOut", [] { return FadeOut::create(0.2f); }, [](Node*) {},
         [](Node* n) { return n->getOpacity() == 0; }},
        {"FadeIn", [] { return FadeIn::create(0.2f); }, [](Node* n) { n->setOpacity(0); },
         [](Node* n) { return n->getOpacity() == 255; }},
        {"FadeTo", [] { return FadeTo::create(0.2f, 128); }, [](Node*) {},
         [](Node* n) { return n->getOpacity() == 128; }},
        {"TintTo", [] { return TintTo::create(0.2f, 10, 20, 30); }, [](Node*) {},
         [](Node* n) { return n->getColor() == Color3B(10, 20, 30); }},
        {"Hide", [] { return Hide::create(); }, [](Node*) {}, [](Node* n) { return !n->isVisible(); }},
        {"Show", [] { return Show::create(); }, [](Node* n) { n->setVisible(false); },
         [](Node* n) { return n->isVisible(); }},
        {"Place", [] { return Place::create(Vec2(7, 8)); }, [](Node*) {},
         [](Node* n) { return n->getPosition() == Vec2(7, 8); }},
    };
    for (const PropertyCase& c : cases) {
        EngineHarness harness;
        Node* node = stage(harness);
        c.setUp(node);
        node->runAction(c.make());
        // 9 frames are exactly the 0.2 s of the timed actions; Hide, Show and Place take no time
        // and are done by then as well.
        harness.step(9);
        EXPECT_TRUE(c.atEnd(node)) << c.name;
        EXPECT_EQ(node->numberOfRunningActions(), 0u) << c.name;
    }
}

TEST(ActionTest, FadeOutMidwayIsProportional) {
    EngineHarness harness;
    Node* node = stage(harness);
    node->runAction(FadeOut::create(0.4f));
    harness.step(9);
    // Half of the fade leaves 127.5, so the tolerance of 1 accepts either rounding.
    EXPECT_NEAR(node->getOpacity(), 128, 1);
}

// Gives every ease the same shape, an action in and the eased action out, whether or not its
// create takes a rate.
struct EaseCase {
    const char* name;
    std::function<ActionInterval*(ActionInterval*)> wrap;
};

TEST(ActionTest, EveryEaseStartsAtZeroAndEndsExactlyAtOne) {
    const EaseCase cases[] = {
        {"EaseIn", [](ActionInterval* a) { return EaseIn::create(a, 2.0f); }},
        {"EaseOut", [](ActionInterval* a) { return EaseOut::create(a, 2.0f); }},
        {"EaseInOut", [](ActionInterval* a) { return EaseInOut::create(a, 3.0f); }},
        {"EaseSineIn", [](ActionInterval* a) { return EaseSineIn::create(a); }},
        {"EaseSineOut", [](ActionInterval* a) { return EaseSineOut::create(a); }},
        {"EaseSineInOut", [](ActionInterval* a) { return EaseSineInOut::create(a); }},
        {"EaseExponentialIn", [](ActionInterval* a) { return EaseExponentialIn::create(a); }},
        {"EaseExponentialOut", [](ActionInterval* a) { return EaseExponentialOut::create(a); }},
        {"EaseBackIn", [](ActionInterval* a) { return EaseBackIn::create(a); }},
        {"EaseBackOut", [](ActionInterval* a) { return EaseBackOut::create(a); }},
        {"EaseBackInOut", [](ActionInterval* a) { return EaseBackInOut::create(a); }},
        {"EaseElasticOut", [](ActionInterval* a) { return EaseElasticOut::create(a); }},
        {"EaseBounceOut", [](ActionInterval* a) { return EaseBounceOut::create(a); }},
    };
    for (const EaseCase& c : cases) {
        EngineHarness harness;
        Node* node = stage(harness);
        node->setPosition(100, 0);
        // 0.33 s is 14.85 frames: frame 14 is the last one short of the end and frame 15 ends the
        // move.
        node->runAction(c.wrap(MoveTo::create(0.33f, Vec2(200, 0))));
        harness.step(14);
        // Tests for not equal rather than less than, because curves such as EaseBackOut go past
        // the target before they settle.
        EXPECT_NE(node->getPositionX(), 200.0f) << c.name;
        harness.step(1);
        // An exact comparison, so each curve must give 1 at the end. The plain exponential 1 -
        // 2^(-10t) gives only 0.99902 at t = 1, which would leave the node near 199.9.
        EXPECT_EQ(node->getPositionX(), 200.0f) << c.name;
        EXPECT_EQ(node->numberOfRunningActions(), 0u) << c.name;
    }
}

// A curve, a time from 0 to 1 and the value expected there. The eases are not run on a node; the
// test calls ease() directly.
struct CurveCase {
    const char* name;
    ActionEase* ease;
    float t;
    float expected;
};

TEST(ActionTest, EaseCurvesAtKnownPoints) {
    EngineHarness harness;
    // An ease needs an action to wrap, but what it wraps does not affect the curve values, so each
    // gets a plain delay.
    auto inner = [] { return DelayTime::create(1.0f); };
    // With rate 2: 0.5^2 = 0.25, 0.25^(1/2) = 0.5, and for the first half of EaseInOut 0.5 x (2 x
    // 0.25)^2 = 0.125. The two back curves mirror each other: the out curve at 0.8 is 1 minus the
    // in curve at 0.2. The exponential at 0.5 is 1 - 2^-5.
    const CurveCase cases[] = {
        {"EaseIn 2 at .5", EaseIn::create(inner(), 2.0f), 0.5f, 0.25f},
        {"EaseOut 2 at .25", EaseOut::create(inner(), 2.0f), 0.25f, 0.5f},
        {"EaseInOut 2 at .25", EaseInOut::create(inner(), 2.0f), 0.25f, 0.125f},
        {"EaseSineOut at .5", EaseSineOut::create(inner()), 0.5f, 0.70710678f},
        {"EaseBackIn dips below 0", EaseBackIn::create(inner()), 0.2f, -0.04645056f},
        {"EaseBackOut overshoots", EaseBackOut::create(inner()), 0.8f, 1.04645056f},
        {"EaseBounceOut at .5", EaseBounceOut::create(inner()), 0.5f, 0.765625f},
        {"EaseExponentialOut at .5", EaseExponentialOut::create(inner()), 0.5f, 0.96875f},
    };
    for (const CurveCase& c : cases)
        EXPECT_NEAR(c.ease->ease(c.t), c.expected, 1e-5) << c.name;
}

TEST(ActionTest, TagsStopAndLookUp) {
    EngineHarness harness;
    Node* node = stage(harness);
    Action* a = MoveBy::create(1.0f, Vec2(10, 0));
    a->setTag(7);
    Action* b = RotateBy::create(1.0f, 10);
    b->setTag(8);
    node->runAction(a);
    node->runAction(b);
    EXPECT_EQ(node->getActionByTag(7), a);
    EXPECT_EQ(node->getActionByTag(9), nullptr);
    // Only the action with this tag goes; b must keep running, which the count below checks.
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    node->stopAction(b);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST(ActionTest, StoppingActionsFromInsideACallbackIsSafe) {
    EngineHarness harness;
    Node* node = stage(harness);
    int after = 0;
    // The sequence that stops everything runs between two other actions, so the update loop loses
    // the entry before it, its own and the one after it while it is still going through them.
    node->runAction(MoveBy::create(1.0f, Vec2(100, 0)));
    node->runAction(Sequence::create(DelayTime::create(0.1f),
                                     CallFunc::create([&] { node->stopAllActions(); }),
                                     CallFunc::create([&] { ++after; })));
    node->runAction(RotateBy::create(1.0f, 90));
    harness.step(10);
    EXPECT_EQ(after, 0) << "the stopped sequence runs nothing more";
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    // Holds the position after the stop; five more frames must not change it.
    const float x = node->getPositionX();
    harness.step(5);
    EXPECT_EQ(node->getPositionX(), x);
}

TEST(ActionTest, RemoveSelfInsideASequenceRemovesTheNodeSafely) {
    EngineHarness harness;
    Node* node = stage(harness);
    // Fetched beforehand, since the node may be gone once RemoveSelf has run. The checks below use
    // only the parent, which had this one child.
    Node* parent = node->getParent();
    int after = 0;
    node->runAction(
        Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(), CallFunc::create([&] { ++after; })));
    harness.step(10);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    EXPECT_EQ(after, 0) << "cleanup stopped the rest of the sequence";
}

TEST(ActionTest, CallFuncNGetsTheNodeAndMemberFormsRetainTheirObject) {
    EngineHarness harness;
    Node* node = stage(harness);
    Node* seen = nullptr;
    node->runAction(CallFuncN::create([&](Node* n) { seen = n; }));
    struct Counter : Node {
        int calls = 0;
        void hit() { ++calls; }
    };
    // The test owns the first reference; creating the CallFunc adds the second, so the object
    // outlives the action's use of it.
    auto* counter = new Counter();
    CallFunc* call = CallFunc::create(counter, &Counter::hit);
    EXPECT_EQ(counter->getReferenceCount(), 2u);
    node->runAction(call);
    // Both callbacks take no time, so one frame calls and finishes them.
    harness.step(1);
    EXPECT_EQ(seen, node);
    EXPECT_EQ(counter->calls, 1);
    EXPECT_EQ(counter->getReferenceCount(), 1u) << "the finished action let go of its object";
    // Drops the test's own reference, the last one.
    counter->release();
}

TEST(ActionTest, ActionsOfANodeThatIsNotRunningWaitUntilItEnters) {
    EngineHarness harness;
    Node* parent = stage(harness);
    Node* child = Node::create();
    child->runAction(MoveTo::create(0.2f, Vec2(10, 10)));
    // 20 frames are more than twice what the move needs, so it would have ended by now if time
    // counted off stage.
    harness.step(20);
    EXPECT_EQ(child->getPosition(), Vec2(0, 0)) << "paused while off stage";
    parent->addChild(child);
    // 9 frames are the full 0.2 s, counted from when the child enters; the time spent waiting is
    // not made up.
    harness.step(9);
    EXPECT_EQ(child->getPosition(), Vec2(10, 10));
}

TEST(ActionTest, ALongSequenceFinishesEveryChildOnItsLastFrame) {
    EngineHarness harness;
    Node* node = stage(harness);
    std::vector<FiniteTimeAction*> steps;
    // 30 x 0.7 s is 21 s, exactly 945 frames, while each single move takes 31.5. Rounding errors
    // from 30 hand-overs must not push the final callback to frame 946.
    for (int i = 0; i < 30; ++i)
        steps.push_back(MoveBy::create(0.7f, Vec2(1, 0)));
    int done = 0;
    steps.push_back(CallFunc::create([&] { ++done; }));
    node->runAction(Sequence::create(steps));
    harness.step(945);  // 21 s
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(node->getPositionX(), 30.0f);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

namespace {

// Everything a frame shows of a few nodes, folded into one number: positions, scales, rotations and
// opacities bit for bit, the running counts, and each callback with its frame and order.
struct FrameLog {
    // 64-bit FNV-1a: each byte is xored in and the result multiplied, so the hash depends on the
    // order of the values as well as on the values.
    std::uint64_t hash = 14695981039346656037ull;
    void add(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i)
            hash = (hash ^ bytes[i]) * 1099511628211ull;
    }
    // Hashes the bits, not the value: a change in the last bit, or -0.0 in place of 0.0, gives
    // another hash.
    void addFloat(float v) { add(&v, sizeof v); }
    // Smaller values such as the opacity are widened, so each adds eight bytes.
    void addInt(std::uint64_t v) { add(&v, sizeof v); }
    // The choice and order of these fields are part of the expected hashes; adding, dropping or
    // moving one changes every entry of the table.
    void node(const Node* n) {
        addFloat(n->getPositionX());
        addFloat(n->getPositionY());
        addFloat(n->getScaleX());
        addFloat(n->getScaleY());
        addFloat(n->getRotation());
        addInt(n->getOpacity());
        addInt(n->isVisible() ? 1 : 0);
        addInt(n->numberOfRunningActions());
    }
    void event(int what) {
        // A fixed marker goes in before each event, to set it apart from the node values around
        // it.
        addInt(0xe7e7u);
        addInt(static_cast<std::uint64_t>(what));
        // The count itself, not a difference, so the expected hashes hold only while a new harness
        // brings the count to the same value when the case starts.
        addInt(Director::getInstance().getFrameCount());
    }
};

// start is a plain function pointer, so the table's outer lambdas can capture nothing and get the
// nodes as arguments.
struct StepCase {
    const char* what;
    // Runs the actions on the three nodes; callbacks report to the log.
    void (*start)(Node* a, Node* b, Node* c, FrameLog& log);
    std::uint64_t hash;  // of 70 frames
};

// The log of the case now running, for the callbacks. It is set before start and cleared after the
// last frame; a Mark called outside that span would use a null pointer.
FrameLog* g_log = nullptr;

CallFunc* Mark(int what) {
    return CallFunc::create([what] { g_log->event(what); });
}

const StepCase kStepCases[] = {
    {"sequences of moves with callbacks between",
     [](Node* a, Node* b, Node*, FrameLog&) {
         // The marks fall on frame 9 (0.2 s) and frame 24 (0.53 s is 23.85 frames).
         a->runAction(Sequence::create(MoveBy::create(0.2f, Vec2(30, -7)), Mark(1),
                                       MoveBy::create(0.33f, Vec2(-3, 11)), Mark(2)));
         b->runAction(Sequence::create(DelayTime::create(0.1f), MoveTo::create(0.25f, Vec2(5, 5)), Mark(3)));
     },
     0xacc7bfb5fe6488a2ull},
    {"spawn, repeat and eases side by side",
     [](Node* a, Node* b, Node* c, FrameLog&) {
         // The fade ends on frame 14 and must hold 17 while the move goes on to frame 23.
         a->runAction(Spawn::create(MoveBy::create(0.5f, Vec2(40, 0)), FadeTo::create(0.3f, 17)));
         // Turns end at 0.1, 0.2, 0.3 and 0.4 s, that is on frames 5, 9, 14 and 18.
         b->runAction(Repeat::create(Sequence::create(RotateBy::create(0.1f, 33), Mark(4)), 4));
         c->runAction(EaseInOut::create(ScaleTo::create(0.7f, 2.5f), 2.0f));
         c->runAction(EaseIn::create(MoveTo::create(0.45f, Vec2(-20, 8)), 3.0f));
     },
     0x6ce25c841a9699d8ull},
    {"a callback stops another node's action and starts a third's",
     [](Node* a, Node* b, Node* c, FrameLog&) {
         b->runAction(MoveBy::create(1.0f, Vec2(100, 0)));
         // Captures the node pointers by value, because the callback is called on frame 9, long
         // after start has returned. The scene keeps the nodes alive until then.
         a->runAction(Sequence::create(DelayTime::create(0.2f), CallFunc::create([b, c] {
                                           g_log->event(5);
                                           b->stopAllActions();
                                           c->runAction(
                                               Sequence::create(RotateBy::create(0.3f, -90), Mark(6)));
                                       }),
                                       MoveBy::create(0.2f, Vec2(0, 9)), Mark(7)));
         c->runAction(FadeOut::create(0.5f));
     },
     0xbbf2a73cfe4b0e76ull},
    {"actions ending on the same frame on every node, then again",
     [](Node* a, Node* b, Node* c, FrameLog&) {
         // On all three nodes marks 8 and 9 fall on frame 9, and mark 10 and the end of the
         // rotation on frame 18, so the hash fixes the order in which nodes and their actions are
         // updated.
         for (Node* n : {a, b, c}) {
             n->runAction(Sequence::create(MoveBy::create(0.2f, Vec2(1, 2)), Mark(8)));
             n->runAction(
                 Sequence::create(DelayTime::create(0.2f), Mark(9), ScaleBy::create(0.2f, 1.5f), Mark(10)));
             n->runAction(RotateTo::create(0.4f, 45));
         }
     },
     0x221d670dc6200e95ull},
    {"a repeating sequence stopped by tag from a callback",
     [](Node* a, Node* b, Node*, FrameLog&) {
         // The twelfth turn is due at 0.6 s, the moment at which the other action stops this one,
         // so the hash also fixes which of the two comes first. Without the stop this action would
         // still be running at the final count.
         Action* forever = RepeatForever::create(Sequence::create(DelayTime::create(0.05f), Mark(11)));
         forever->setTag(3);
         a->runAction(forever);
         a->runAction(Sequence::create(DelayTime::create(0.6f), CallFunc::create([a] {
                                           g_log->event(12);
                                           a->stopActionByTag(3);
                                       })));
         // Hidden on frame 5 and shown again on frame 9; the visibility logged each frame records
         // the gap.
         b->runAction(Sequence::create(Show::create(), DelayTime::create(0.1f), Hide::create(), Mark(13),
                                       DelayTime::create(0.1f), Show::create()));
     },
     0xfe09261f62e05332ull},
};

}  // namespace

TEST(ActionTest, FramesOfATableOfActionsAreAsBefore) {
    for (const StepCase& c : kStepCases) {
        SCOPED_TRACE(c.what);
        EngineHarness harness;
        Scene* scene = Scene::create();
        Node* nodes[3] = {Node::create(), Node::create(), Node::create()};
        for (Node* n : nodes)
            scene->addChild(n);
        harness.runScene(scene);
        FrameLog log;
        g_log = &log;
        c.start(nodes[0], nodes[1], nodes[2], log);
        // 70 frames are about 1.56 s, longer than the actions of each case last, so the final
        // counts are 0. Events of a frame enter the hash before the node states of that frame,
        // which are read after the step.
        for (int frame = 0; frame < 70; ++frame) {
            harness.step(1);
            for (Node* n : nodes)
                log.node(n);
        }
        g_log = nullptr;
        // On a mismatch the new hash is printed in hex, the form the table uses.
        EXPECT_EQ(log.hash, c.hash) << std::hex << "0x" << log.hash;
        for (Node* n : nodes)
            EXPECT_EQ(n->numberOfRunningActions(), 0u);
    }
}
