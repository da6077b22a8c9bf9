// The scheduler: per-frame updates in priority order, timers by accumulated host time, safety of
// unscheduling from callbacks, pause and resume.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Engine/Scene/Director.h"
#include "Engine/Scene/Layer.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Testing/EngineHarness.h"

using namespace engine;
using engine::testing::EngineHarness;

namespace {

// The tests compare differences of this counter, so the value it has when a test begins doesn't
// matter.
std::uint64_t frameNow() {
    return Director::getInstance().getFrameCount();
}

// A node that records its callbacks for the tests to read back: ticks and others by frame number,
// updates by summed time and, if a trace is given, by name. The trace belongs to the test and must
// outlive the node's updates.
class Ticker : public Node {
public:
    static Ticker* create(std::vector<std::string>* trace = nullptr, const std::string& name = "") {
        auto* node = new Ticker();
        node->trace = trace;
        node->setName(name);
        // The caller gets a pointer without a reference of its own, so a parent or an explicit
        // retain has to keep the node alive.
        node->autorelease();
        return node;
    }
    void update(float dt) override {
        // Null unless the test checks the order of updates; time is summed either way.
        if (trace) trace->push_back(getName());
        updateTime += dt;
    }
    void tick(float dt) {
        tickFrames.push_back(frameNow());
        tickTime += dt;
        // Runs last: the tick is already recorded, and no member is read after a callback that may
        // have removed this node from its parent.
        if (onTick) onTick();
    }
    void other(float) { otherFrames.push_back(frameNow()); }

    std::vector<std::string>* trace = nullptr;
    std::vector<std::uint64_t> tickFrames, otherFrames;
    double tickTime = 0, updateTime = 0;
    std::function<void()> onTick;
};

// Puts a node under the running scene, starting an empty scene on the first call and reusing it on
// later ones. Starting the scene uses up a frame, so callers read frameNow() after this call. The
// returned pointer is borrowed from the scene and lasts as long as the node has a parent.
Ticker* onStage(EngineHarness& harness, Ticker* node) {
    node->retain();  // across the frame runScene steps
    if (!harness.runningScene()) harness.runScene(Scene::create());
    harness.runningScene()->addChild(node);
    // Gives back the reference taken above; from here the parent's reference keeps the node alive.
    node->release();
    return node;
}

// Turns absolute frame numbers into offsets from start. The subtraction is unsigned, so a frame
// before start would wrap to a huge number and fail the comparison.
std::vector<std::uint64_t> relative(const std::vector<std::uint64_t>& frames, std::uint64_t start) {
    std::vector<std::uint64_t> out;
    for (std::uint64_t f : frames)
        out.push_back(f - start);
    return out;
}

}  // namespace

// One row of the timer table. repeat counts the calls after the first, so 2 gives three calls and
// 0 gives one; delay takes the place of the first interval.
struct TimerCase {
    float interval;
    unsigned repeat;
    float delay;
    int frames;
    std::vector<std::uint64_t> fires;  // frames after scheduling (between frames)
};

// A step is 1/45 s, so 0.5 s is 22.5 frames and the first call comes on frame 23. The surplus half
// frame is carried over: the second call comes at 45, not 46, and the third at 67.5, rounded up to
// 68. With a delay of 1.0 and an interval of 0.5 the calls come at 45 and 68. A zero interval
// fires once per frame.
TEST(SchedulerTest, TimersFireOnTheFrameWhereTheirTimeHasElapsed) {
    const TimerCase cases[] = {
        {0.5f, kRepeatForever, 0.0f, 100, {23, 45, 68, 90}},
        {1.0f / 30.0f, kRepeatForever, 0.0f, 8, {2, 3, 5, 6, 8}},
        {0.1f, kRepeatForever, 0.0f, 20, {5, 9, 14, 18}},
        {0.2f, 2, 0.0f, 60, {9, 18, 27}},
        {1.0f, 0, 0.0f, 100, {45}},
        {2.5f, kRepeatForever, 0.0f, 230, {113, 225}},
        {0.5f, 1, 1.0f, 100, {45, 68}},
        {0.0f, 2, 0.0f, 10, {1, 2, 3}},
        {0.0f, 0, 0.2f, 20, {9}},
    };
    for (const TimerCase& c : cases) {
        // A new harness for each row keeps the timers of one row out of the next.
        EngineHarness harness;
        Ticker* node = onStage(harness, Ticker::create());
        const std::uint64_t start = frameNow();
        node->schedule(&Ticker::tick, c.interval, c.repeat, c.delay);
        harness.step(c.frames);
        EXPECT_EQ(relative(node->tickFrames, start), c.fires)
            << "interval " << c.interval << " repeat " << c.repeat << " delay " << c.delay;
    }
}

// A one-shot timer removes itself after its call, so isScheduled is false afterwards although
// nothing unscheduled it. The 60 steps run past frame 45, where the second timer's 1.0 s is up,
// and would show a second call on the next frames.
TEST(SchedulerTest, ScheduleOnceFiresOnceAfterItsDelay) {
    EngineHarness harness;
    Ticker* node = onStage(harness, Ticker::create());
    const std::uint64_t start = frameNow();
    node->scheduleOnce(&Ticker::tick, 0.0f);
    node->scheduleOnce(&Ticker::other, 1.0f);
    harness.step(60);
    EXPECT_EQ(relative(node->tickFrames, start), (std::vector<std::uint64_t>{1}))
        << "delay 0: the next frame";
    EXPECT_EQ(relative(node->otherFrames, start), (std::vector<std::uint64_t>{45}));
    EXPECT_FALSE(node->isScheduled(&Ticker::tick));
}

TEST(SchedulerTest, ALongFrameCatchesUpOncePerElapsedInterval) {
    EngineHarness harness;
    Ticker* node = onStage(harness, Ticker::create());
    node->schedule(&Ticker::tick, 0.1f);
    // The loop is driven directly, as the test needs frames of a chosen length. 0.35 s holds three
    // intervals of 0.1 s and leaves 0.05 s over.
    Director::getInstance().mainLoop(0.35f);
    EXPECT_EQ(node->tickFrames.size(), 3u);
    // Three calls of 0.1 s add up to 0.3; passing the frame's 0.35 s to the calls would give a
    // larger sum.
    EXPECT_NEAR(node->tickTime, 0.3, 1e-6) << "each call receives the interval";
    Director::getInstance().mainLoop(0.05f);  // 0.05 left over + 0.05
    EXPECT_EQ(node->tickFrames.size(), 4u);
}

TEST(SchedulerTest, TimerScheduledDuringAFrameStartsCountingNextFrame) {
    EngineHarness harness;
    Ticker* node = onStage(harness, Ticker::create());
    std::uint64_t scheduledAt = 0;
    // The handler schedules from inside a frame, before that frame's timers and updates have run,
    // which is where a new entry could wrongly be given the current frame's time.
    const int id = Director::getInstance().addFrameStartHandler([&] {
        // The handler stays registered for all 51 frames, so zero stands for "not scheduled yet"
        // and later frames leave the timer alone.
        if (scheduledAt) return;
        scheduledAt = frameNow();
        node->schedule(&Ticker::tick, 0.5f);
        node->scheduleUpdate();
    });
    harness.step(1);
    EXPECT_EQ(node->updateTime, 0.0) << "the update starts with the next frame";
    harness.step(50);
    Director::getInstance().removeHandler(id);
    ASSERT_FALSE(node->tickFrames.empty());
    // 0.5 s is 22.5 frames, so 23 whole frames after the scheduling one. Had the scheduling frame
    // counted too, the difference would be 22.
    EXPECT_EQ(node->tickFrames[0] - scheduledAt, 23u);
    // Of the 51 frames stepped, the first adds nothing, which leaves 50 frames of 1/45 s, about
    // 1.111 s.
    EXPECT_NEAR(node->updateTime, 50.0 / 45.0, 1e-5);
}

TEST(SchedulerTest, UpdatesRunByPriorityThenInsertionBeforeTimers) {
    EngineHarness harness;
    std::vector<std::string> trace;
    Ticker* a = onStage(harness, Ticker::create(&trace, "a0"));
    Ticker* b = onStage(harness, Ticker::create(&trace, "b-5"));
    Ticker* c = onStage(harness, Ticker::create(&trace, "c0"));
    Ticker* d = onStage(harness, Ticker::create(&trace, "d3"));
    // The calls are made in the order a, d, b, c, so the expected trace can't come from call order
    // alone: -5 runs first, the two zeros keep their order of insertion, and 3 runs last.
    a->scheduleUpdate();
    d->scheduleUpdateWithPriority(3);
    b->scheduleUpdateWithPriority(-5);
    c->scheduleUpdate();
    // Belongs to the node that updates second, yet its call is expected after d's update: timers
    // wait until the updates of the other nodes are done too.
    a->schedule(&Ticker::tick);
    a->onTick = [&] { trace.push_back("timer"); };
    harness.step(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"b-5", "a0", "c0", "d3", "timer"}));
}

// The timers are due in the same frame, in the order a's tick, b's tick, a's other. The first
// callback therefore changes entries that the scheduler has still to reach, as well as the one it
// is running.
TEST(SchedulerTest, UnschedulingFromInsideCallbacksIsSafe) {
    EngineHarness harness;
    Ticker* a = onStage(harness, Ticker::create());
    Ticker* b = onStage(harness, Ticker::create());
    a->schedule(&Ticker::tick, 0.0f);
    b->schedule(&Ticker::tick, 0.0f);
    a->schedule(&Ticker::other, 0.0f);
    // a's tick unschedules itself, a's other timer and b's tick, then schedules a new one.
    a->onTick = [&] {
        a->unschedule(&Ticker::tick);
        a->unschedule(&Ticker::other);
        b->unschedule(&Ticker::tick);
        // Uses the same selector as the entry removed two lines above, so the scheduler has to
        // tell the new entry from the old one within the frame.
        a->scheduleOnce(&Ticker::other, 0.0f);
    };
    harness.step(1);
    EXPECT_EQ(a->tickFrames.size(), 1u);
    EXPECT_TRUE(b->tickFrames.empty()) << "unscheduled before its turn in the same frame";
    EXPECT_TRUE(a->otherFrames.empty()) << "the new timer starts next frame";
    harness.step(3);
    EXPECT_EQ(a->tickFrames.size(), 1u);
    EXPECT_EQ(a->otherFrames.size(), 1u);
    // The removed entries and the finished one-shot must both be gone, not merely skipped.
    EXPECT_EQ(Director::getInstance().getScheduler().timerCount(), 0u);
}

// onStage has released its reference, so the scene's is the last one the test knows of and the
// callback drops it while the node's own tick is running. The second step shows that no entry for
// the node is left to run.
TEST(SchedulerTest, RemovingTheLastReferenceFromACallbackIsSafe) {
    EngineHarness harness;
    Ticker* node = onStage(harness, Ticker::create());
    node->schedule(&Ticker::tick, 0.0f);
    node->onTick = [node] { node->removeFromParentAndCleanup(true); };
    harness.step(2);
    EXPECT_EQ(harness.runningScene()->getChildrenCount(), 0u);
    EXPECT_EQ(Director::getInstance().getScheduler().timerCount(), 0u);
}

// 100 paused frames are about 2.2 s, enough for four calls of a 0.5 s timer if time still
// accumulated.
TEST(SchedulerTest, PausedTargetsNeitherRunNorAccumulate) {
    EngineHarness harness;
    Ticker* node = onStage(harness, Ticker::create());
    node->schedule(&Ticker::tick, 0.5f);
    node->scheduleUpdate();
    harness.step(10);
    node->pauseSchedulerAndActions();
    harness.step(100);
    EXPECT_TRUE(node->tickFrames.empty());
    EXPECT_NEAR(node->updateTime, 10.0 / 45.0, 1e-5);
    node->resumeSchedulerAndActions();
    const std::uint64_t resumed = frameNow();
    harness.step(20);
    ASSERT_EQ(node->tickFrames.size(), 1u);
    // The timer keeps the 10 frames it had: 22.5 less 10 leaves 12.5, so it fires on the 13th
    // frame after the resume. Starting over would take 23.
    EXPECT_EQ(node->tickFrames[0] - resumed, 13u) << "10 frames before the pause + 13 after";
}

TEST(SchedulerTest, ReschedulingUpdatesTheIntervalAndKeepsOneTimer) {
    EngineHarness harness;
    Ticker* node = onStage(harness, Ticker::create());
    node->schedule(&Ticker::tick, 1.0f);
    // The same selector on the same node changes the existing timer. 0.1 s is 4.5 frames, so it
    // fires on frame 5; the first interval of 1.0 s would give no call within these steps.
    node->schedule(&Ticker::tick, 0.1f);
    EXPECT_EQ(Director::getInstance().getScheduler().timerCount(), 1u);
    harness.step(5);
    EXPECT_EQ(node->tickFrames.size(), 1u);
    node->unscheduleAllSelectors();
    EXPECT_FALSE(node->isScheduled(&Ticker::tick));
}

TEST(SchedulerTest, FunctionTimersForObjectsThatAreNotNodes) {
    EngineHarness harness;
    Scheduler& scheduler = Director::getInstance().getScheduler();
    // Only its address is used, as the target that the entries are filed under together with the
    // key "poll".
    int owner = 0;
    int calls = 0;
    float perFrame = 0;
    scheduler.schedule([&](float) { ++calls; }, &owner, "poll", 0.2f, kRepeatForever, 0.0f, false);
    scheduler.scheduleUpdate([&](float dt) { perFrame += dt; }, &owner, 0, false);
    EXPECT_TRUE(scheduler.isScheduled("poll", &owner));
    harness.step(18);
    // 0.2 s is nine frames, so 18 frames give calls on 9 and 18, and the update sums the same 18
    // frames to 0.4 s.
    EXPECT_EQ(calls, 2);
    EXPECT_NEAR(perFrame, 0.4f, 1e-5);
    scheduler.unscheduleAllForTarget(&owner);
    harness.step(18);
    EXPECT_EQ(calls, 2);
}

// Pausing reaches every entry of the target that is paused and no other, whichever way the entry was
// made, also when a target's entries were all removed and made again (its record is then a new one),
// and when many other targets come and go between (their records move around the target's).
TEST(SchedulerTest, PausingReachesEveryEntryOfItsTargetOnly) {
    EngineHarness harness;
    Scheduler& scheduler = Director::getInstance().getScheduler();
    // Counters whose address doubles as the scheduler's target. The callbacks hold that address,
    // so an Owner may not move or die while it has entries.
    struct Owner {
        int timer = 0, update = 0;
    };
    struct Case {
        const char* name;
        bool remake;  // all entries removed and scheduled again before the pause
        int churn;    // other targets scheduled and removed before the pause
    };
    const Case cases[] = {{"as first scheduled", false, 0},
                          {"after a remake", true, 0},
                          {"after other targets came and went", false, 300},
                          {"after both", true, 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Owner paused, running;
        Ticker* node = onStage(harness, Ticker::create());
        // Gives a target one timer and one update, both due once per frame, so the counters grow
        // by the number of frames stepped.
        auto add = [&](Owner* o) {
            scheduler.schedule([o](float) { ++o->timer; }, o, "t", 0.0f, kRepeatForever, 0.0f, false);
            scheduler.scheduleUpdate([o](float) { ++o->update; }, o, 0, false);
        };
        add(&paused);
        add(&running);
        node->schedule(&Ticker::tick, 0.0f);
        node->scheduleUpdate();
        harness.step(1);
        if (c.remake) {
            scheduler.unscheduleAllForTarget(&paused);
            node->unscheduleAllSelectors();
            // The step between removal and renewal lets a frame pass in which the target has no
            // entries.
            harness.step(1);
            add(&paused);
            node->schedule(&Ticker::tick, 0.0f);
            node->scheduleUpdate();
            harness.step(1);
        }
        // Sized once and not changed afterwards, because growing the vector would move the owners
        // away from the addresses the scheduler holds.
        std::vector<Owner> others(static_cast<std::size_t>(c.churn));
        for (Owner& o : others)
            add(&o);
        for (Owner& o : others)
            scheduler.unscheduleAllForTarget(&o);
        const Owner before = paused;
        const std::size_t ticksBefore = node->tickFrames.size();
        const double updateBefore = node->updateTime;
        const int runningBefore = running.timer;
        scheduler.pauseTarget(&paused);
        node->pauseSchedulerAndActions();
        harness.step(5);
        EXPECT_EQ(paused.timer, before.timer);
        EXPECT_EQ(paused.update, before.update);
        EXPECT_EQ(node->tickFrames.size(), ticksBefore);
        // An exact comparison of doubles works here, since a paused node adds nothing to the sum.
        EXPECT_EQ(node->updateTime, updateBefore);
        // The neighbour with the same key "t" goes on through the five frames, so the pause is
        // tied to the target and not to the key.
        EXPECT_EQ(running.timer, runningBefore + 5);
        scheduler.resumeTarget(&paused);
        node->resumeSchedulerAndActions();
        harness.step(3);
        EXPECT_EQ(paused.timer, before.timer + 3);
        EXPECT_EQ(paused.update, before.update + 3);
        EXPECT_EQ(node->tickFrames.size(), ticksBefore + 3);
        // Both owners end with this loop pass while their callbacks hold pointers to them, so
        // their entries have to go first.
        scheduler.unscheduleAllForTarget(&paused);
        scheduler.unscheduleAllForTarget(&running);
        node->removeFromParentAndCleanup(true);
        harness.step(1);
    }
    // Checked after the last case: the harness is shared by the four, so an entry left behind by
    // an earlier one would show here.
    EXPECT_EQ(scheduler.timerCount(), 0u);
    EXPECT_EQ(scheduler.updateCount(), 0u);
}

namespace {

// Holds data and a virtual destructor, so it takes up room in front of the Layer part and the two
// bases have different addresses.
struct Payload {
    virtual ~Payload() = default;
    int value = 7;
};

// The node base is not the first base, so the selector needs a this-adjustment.
class MixedLayer : public Payload, public Layer {
public:
    static MixedLayer* create() {
        auto* layer = new MixedLayer();
        layer->init();
        layer->autorelease();
        return layer;
    }
    // Reads a member of the first base and writes one of the derived class; called with the
    // unadjusted address of the Node part, it would read and write the wrong memory.
    void tick(float) { seen += value; }
    int seen = 0;
};

}  // namespace

TEST(SchedulerTest, SelectorsOfClassesWithSeveralBasesReachTheRightObject) {
    EngineHarness harness;
    MixedLayer* layer = MixedLayer::create();
    Scene* scene = Scene::create();
    scene->addChild(layer);
    harness.runScene(scene);
    layer->schedule(&MixedLayer::tick, 0.0f);
    harness.step(3);
    // Three frames of 7 each.
    EXPECT_EQ(layer->seen, 21);
    // The selector has to compare equal to the scheduled one after the same conversion; otherwise
    // the sum would go on growing.
    layer->unschedule(&MixedLayer::tick);
    harness.step(3);
    EXPECT_EQ(layer->seen, 21);
}
