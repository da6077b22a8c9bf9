// Timelines: when completions and callback keyframes fire, chaining, tweening, property interpolation,
// sound keyframes and auto-play. Frames are the harness's fixed 1/45 s steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Audio/AudioEngine.h"
#include "Engine/Base/Log.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Layout/Timeline.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Layer.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Sprites/Sprite.h"
#include "Engine/Sprites/SpriteFrame.h"
#include "Engine/Sprites/SpriteTesting.h"
#include "Engine/Testing/EngineHarness.h"

using namespace engine;

namespace {

// Records callbacks and completions with the frame they came on.
class Recorder : public Layer, public LayoutSelectorResolver, public LayoutAnimationDelegate {
public:
    static Recorder* create() {
        auto* r = new Recorder();
        r->init();
        r->autorelease();
        return r;
    }
    Control::Handler resolveControlHandler(Ref*, const std::string&) override { return {}; }
    LayoutCallback resolveCallback(Ref* target, const std::string& name) override {
        if (target != this) return {};
        return [this, name](Node*) {
            std::string line = name + "@" + std::to_string(frame());
            events.push_back(line);
            if (sink) sink->push_back(line);
            if (onCallback) onCallback(name);
            if (name == removeOn) removeFromParent();  // may destroy this layout
        };
    }
    void onSequenceCompleted(LayoutAnimationManager* manager, const std::string& name) override {
        events.push_back("done:" + name + "@" + std::to_string(frame()));
        if (onCompleted) onCompleted(manager, name);
    }
    static long frame() { return static_cast<long>(Director::getInstance().getFrameCount()); }

    std::vector<std::string> events;
    std::vector<std::string>* sink = nullptr;
    std::string removeOn;
    std::function<void(const std::string&)> onCallback;
    std::function<void(LayoutAnimationManager*, const std::string&)> onCompleted;

private:
    Recorder() = default;
};

class LayoutAnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        clearAssertionLog();
        scene = harness.runScene(Scene::create());
    }

    // Reads the layout into a Recorder root added to the running scene.
    Recorder* load(const std::string& text) {
        LayoutLoaderLibrary* library = LayoutLoaderLibrary::create();
        library->registerClass<Recorder>("Recorder");
        LayoutReader* reader = LayoutReader::create(library);
        Node* root = reader->readNodeGraphFromData(text.data(), text.size(), nullptr, Size(800, 480));
        EXPECT_NE(root, nullptr) << reader->getLastError();
        if (!root) return nullptr;
        scene->addChild(root);
        auto* recorder = static_cast<Recorder*>(root);
        animations = reader->getAnimationManager();
        animations->setDelegate(recorder);
        return recorder;
    }

    engine::testing::EngineHarness harness;
    Scene* scene = nullptr;
    LayoutAnimationManager* animations = nullptr;
};

// Full precision, so times like 1/45 reach the file exactly.
std::string num(double v) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    return buffer;
}

std::string withSequence(const std::string& sequences, const std::string& rootExtra = "") {
    return R"({"root": {"type": "Layer", "class": "Recorder")" + rootExtra + R"(}, "sequences": [)" +
           sequences + "]}";
}

TEST_F(LayoutAnimationTest, CompletionComesOnTheFirstTickAtWhichTheLengthHasElapsedNeverInsideTheCall) {
    // length -> the frame (counted from the call) whose tick completes it, at 1/45 s.
    struct Case {
        double length;
        int frame;
    };
    const Case cases[] = {{0.0, 1},      {0.01, 1}, {1.0 / 45, 1}, {0.023, 2},
                          {2.0 / 45, 2}, {0.5, 23}, {1.0, 45},     {1.5, 68}};
    for (const Case& c : cases) {
        SCOPED_TRACE("length " + std::to_string(c.length));
        Recorder* r = load(withSequence(R"({"name": "play", "length": )" + num(c.length) + "}"));
        ASSERT_NE(r, nullptr);
        const long start = Recorder::frame();
        ASSERT_TRUE(animations->runSequence("play"));
        EXPECT_TRUE(r->events.empty()) << "nothing completes inside the call";
        EXPECT_EQ(animations->getRunningSequenceName(), "play");
        harness.stepUntil([&] { return !r->events.empty(); }, 200);
        ASSERT_EQ(r->events.size(), 1u);
        EXPECT_EQ(r->events[0], "done:play@" + std::to_string(start + c.frame));
        EXPECT_EQ(animations->getRunningSequenceName(), "");
        EXPECT_EQ(animations->getLastCompletedSequenceName(), "play");
        r->removeFromParent();
    }
}

TEST_F(LayoutAnimationTest, CallbackKeyframesFireOnceEachOnTheTickTheirTimeIsPassed) {
    // keyframe time -> frame after the call on which it fires (1/45 s = 0.0222...).
    struct Case {
        const char* name;
        double time;
        int frame;
    };
    const Case cases[] = {{"onStart", 0.0, 1},        {"onEarly", 0.01, 1},  {"onOneFrame", 1.0 / 45, 1},
                          {"onJustAfter", 0.0223, 2}, {"onLanding", 0.1, 5}, {"onVoice_Happy", 0.5, 23},
                          {"onEnd", 1.0, 45}};
    std::string callbacks;
    for (const Case& c : cases) {
        if (!callbacks.empty()) callbacks += ",";
        callbacks += R"({"time": )" + num(c.time) + R"(, "name": ")" + c.name + R"("})";
    }
    Recorder* r = load(withSequence(R"({"name": "play", "length": 1.0, "callbacks": [)" + callbacks + "]}"));
    ASSERT_NE(r, nullptr);
    const long start = Recorder::frame();
    animations->runSequence("play");
    EXPECT_TRUE(r->events.empty());
    harness.step(60);
    std::vector<std::string> expected;
    for (const Case& c : cases)
        expected.push_back(std::string(c.name) + "@" + std::to_string(start + c.frame));
    expected.push_back("done:play@" + std::to_string(start + 45));
    EXPECT_EQ(r->events, expected);
    EXPECT_TRUE(assertionLog().empty());
}

TEST_F(LayoutAnimationTest, ASequenceStartedDuringAFrameStartsCountingOnTheNextFrame) {
    Recorder* r = load(withSequence(R"({"name": "a", "length": 0.0}, {"name": "b", "length": 0.0})"));
    ASSERT_NE(r, nullptr);
    // The delegate starts "b" when "a" completes: "b" must wait for the next tick.
    r->onCompleted = [](LayoutAnimationManager* m, const std::string& name) {
        if (name == "a") m->runSequence("b");
    };
    const long start = Recorder::frame();
    animations->runSequence("a");
    harness.step(3);
    EXPECT_EQ(r->events, (std::vector<std::string>{"done:a@" + std::to_string(start + 1),
                                                   "done:b@" + std::to_string(start + 2)}));
}

// Starts a sequence from a timer, in the middle of a frame.
class Starter : public Node {
public:
    static Starter* create(LayoutAnimationManager* manager) {
        auto* s = new Starter();
        s->init();
        s->autorelease();
        s->manager = manager;
        return s;
    }
    void start(float) {
        startedOn = Recorder::frame();
        manager->runSequence("zero");
    }
    LayoutAnimationManager* manager = nullptr;
    long startedOn = 0;
};

TEST_F(LayoutAnimationTest, ASequenceStartedByATimerCompletesOnTheNextFrameNotTheSameOne) {
    Recorder* r = load(withSequence(R"({"name": "zero", "length": 0.0})"));
    ASSERT_NE(r, nullptr);
    Starter* starter = Starter::create(animations);
    scene->addChild(starter);
    starter->scheduleOnce(&Starter::start, 0.0f);
    harness.step(3);
    ASSERT_NE(starter->startedOn, 0);
    EXPECT_EQ(r->events, std::vector<std::string>{"done:zero@" + std::to_string(starter->startedOn + 1)});
}

TEST_F(LayoutAnimationTest, ALengthThatIsAMultipleOfTheFrameTimeEndsOnThatFrameDespiteRounding) {
    // 0.7f is a little below 0.7, so three frames add up to slightly less than 2.1.
    Recorder* r = load(
        withSequence(R"({"name": "long", "length": 2.1, "callbacks": [{"time": 1.4, "name": "onMid"}]})"));
    ASSERT_NE(r, nullptr);
    const long start = Recorder::frame();
    animations->runSequence("long");
    for (int i = 0; i < 4; ++i)
        Director::getInstance().mainLoop(0.7f);
    EXPECT_EQ(r->events, (std::vector<std::string>{"onMid@" + std::to_string(start + 2),
                                                   "done:long@" + std::to_string(start + 3)}));
}

TEST_F(LayoutAnimationTest, ChainedSequencesRunOneAfterAnother) {
    Recorder* r = load(withSequence(R"({"name": "open", "length": 0.1, "next": "idle"},
                                        {"name": "idle", "length": 0.05})"));
    ASSERT_NE(r, nullptr);
    const long start = Recorder::frame();
    animations->runSequence("open");
    harness.step(5);
    ASSERT_EQ(r->events.size(), 1u);
    EXPECT_EQ(r->events[0], "done:open@" + std::to_string(start + 5));
    EXPECT_EQ(animations->getRunningSequenceName(), "idle")
        << "the next sequence is running when the delegate hears";
    harness.step(3);
    ASSERT_EQ(r->events.size(), 2u);
    EXPECT_EQ(r->events[1], "done:idle@" + std::to_string(start + 8));
}

TEST_F(LayoutAnimationTest, ReplacingOrStoppingASequenceDoesNotCompleteIt) {
    Recorder* r =
        load(withSequence(R"({"name": "a", "length": 0.1, "callbacks": [{"time": 0.1, "name": "onA"}]},
                                        {"name": "b", "length": 0.2})"));
    ASSERT_NE(r, nullptr);
    animations->runSequence("a");
    harness.step(2);
    animations->runSequence("b");
    harness.step(4);
    animations->stopSequence();
    harness.step(20);
    EXPECT_TRUE(r->events.empty());
    EXPECT_FALSE(animations->isSequenceRunning());
}

TEST_F(LayoutAnimationTest, TheCompletedCallbackGetsTheNameAndMayBeCleared) {
    Recorder* r = load(withSequence(R"({"name": "in", "length": 0.05})"));
    ASSERT_NE(r, nullptr);
    animations->setDelegate(nullptr);
    std::vector<std::string> names;
    animations->setCompletedCallback([&](const std::string& name) { names.push_back(name); });
    animations->runSequence("in");
    harness.step(5);
    EXPECT_EQ(names, std::vector<std::string>{"in"});
    animations->clearCompletedCallback();
    animations->runSequence("in");
    harness.step(5);
    EXPECT_EQ(names.size(), 1u);
}

TEST_F(LayoutAnimationTest, TimelinesWaitWhileTheRootIsNotInTheRunningScene) {
    Recorder* r = load(withSequence(R"({"name": "play", "length": 0.05})"));
    ASSERT_NE(r, nullptr);
    r->retain();
    r->removeFromParent();
    animations->runSequence("play");
    harness.step(10);
    EXPECT_TRUE(r->events.empty());
    scene->addChild(r);
    r->release();
    harness.step(3);
    EXPECT_EQ(r->events.size(), 1u);
}

TEST_F(LayoutAnimationTest, AutoPlayStartsWhenReadAndUnknownNamesAreRefused) {
    Recorder* r = load(R"({"root": {"type": "Layer", "class": "Recorder"}, "autoPlay": "intro",
                          "sequences": [{"name": "intro", "length": 0.0}]})");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(animations->getAutoPlaySequenceName(), "intro");
    EXPECT_EQ(animations->getRunningSequenceName(), "intro");
    harness.step();
    EXPECT_EQ(r->events.size(), 1u);
    setLogHook(nullptr, true);
    EXPECT_FALSE(animations->runSequence("nope"));
    setLogHook(nullptr, false);
    EXPECT_FLOAT_EQ(animations->getSequenceLength("intro"), 0.0f);
    EXPECT_FLOAT_EQ(animations->getSequenceLength("nope"), -1.0f);
}

TEST_F(LayoutAnimationTest, PropertyKeyframesInterpolateAndOtherSequencesRestoreTheFileValues) {
    Recorder* r = load(R"({"root": {"type": "Layer", "class": "Recorder", "children": [
        {"type": "Sprite", "name": "s", "position": [0, 0], "opacity": 200, "animations": {
          "move": {
            "position": [{"time": 0, "value": [0, 0]}, {"time": 1, "value": [90, 45]}],
            "opacity": [{"time": 0, "value": 0, "easing": "instant"}, {"time": 0.5, "value": 255}],
            "visible": [{"time": 0, "value": false}, {"time": 0.5, "value": true}],
            "color": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [200, 100, 50]}],
            "scale": [{"time": 0, "value": 1}, {"time": 1, "value": [2, 3], "easing": "easeIn"}],
            "rotation": [{"time": 0, "value": 0, "easing": "easeIn", "rate": 2},
                         {"time": 1, "value": 100}]}}}]},
      "sequences": [{"name": "move", "length": 1}, {"name": "still", "length": 1}]})");
    ASSERT_NE(r, nullptr);
    Node* s = r->getChildByName("s");
    animations->runSequence("move");
    EXPECT_EQ(s->getOpacity(), 0) << "time 0 is applied at the start";
    EXPECT_FALSE(s->isVisible());
    harness.step(9);  // 0.2 s
    EXPECT_NEAR(s->getPositionX(), 18.0f, 1e-3);
    EXPECT_NEAR(s->getPositionY(), 9.0f, 1e-3);
    EXPECT_EQ(s->getOpacity(), 0) << "instant holds until the next keyframe";
    EXPECT_FALSE(s->isVisible());
    EXPECT_EQ(s->getColor(), Color3B(40, 20, 10));
    EXPECT_NEAR(s->getScaleX(), 1.2f, 1e-4);
    EXPECT_NEAR(s->getRotation(), 4.0f, 1e-3) << "ease in, rate 2: 100 * 0.2^2";
    harness.step(14);  // 23 frames: past 0.5 s
    EXPECT_EQ(s->getOpacity(), 255);
    EXPECT_TRUE(s->isVisible());
    harness.step(30);
    EXPECT_EQ(s->getPosition(), Vec2(90, 45)) << "the end value stays";
    EXPECT_NEAR(s->getScaleY(), 3.0f, 1e-6);

    animations->runSequence("still");
    EXPECT_EQ(s->getPosition(), Vec2(0, 0))
        << "a sequence that does not animate it puts back the file's value";
    EXPECT_EQ(s->getOpacity(), 200);
    EXPECT_TRUE(s->isVisible());
}

// On every frame each animated property holds exactly its track sampled at the sequence's time (the
// running time, up to the length): tracks of many keyframes, keyframes at equal times, a first keyframe
// after the start, every easing; frame times that vary, a long frame that skips keyframes, and runs
// started again from the start or replaced by the other sequence of the same tracks in mid-run.
TEST_F(LayoutAnimationTest, EveryFrameWritesTheTracksSampledAtTheSequencesTime) {
    const std::string keys = R"("position": [{"time": 0, "value": [0, 0]}, {"time": 0.2, "value": [30, -10],
          "easing": "easeOut", "rate": 3}, {"time": 0.2, "value": [50, 5]}, {"time": 0.7, "value": [-20, 40],
          "easing": "backInOut"}, {"time": 1.3, "value": [10, 10]}],
        "scale": [{"time": 0.3, "value": 1, "easing": "backOut"}, {"time": 0.9, "value": [2, 0.5],
          "easing": "easeInOut", "rate": 2.5}, {"time": 1.1, "value": 1.5}],
        "rotation": [{"time": 0, "value": 0, "easing": "backIn"}, {"time": 0.4, "value": 90,
          "easing": "easeIn"}, {"time": 0.8, "value": -45, "easing": "instant"}, {"time": 1.2, "value": 10}],
        "opacity": [{"time": 0.1, "value": 10}, {"time": 0.5, "value": 250, "easing": "easeOut"},
          {"time": 1.0, "value": 0}],
        "visible": [{"time": 0, "value": true}, {"time": 0.35, "value": false}, {"time": 0.6, "value": true},
          {"time": 0.6, "value": false}, {"time": 0.95, "value": true}],
        "color": [{"time": 0.05, "value": [255, 0, 10]}, {"time": 0.75, "value": [0, 200, 100],
          "easing": "easeIn", "rate": 1.5}, {"time": 1.25, "value": [9, 9, 9]}])";
    Recorder* r = load(R"({"root": {"type": "Layer", "class": "Recorder", "children": [
        {"type": "Sprite", "name": "s", "animations": {"one": {)" +
                       keys + R"(}, "two": {)" + keys + R"(}}}]},
      "sequences": [{"name": "one", "length": 1.4}, {"name": "two", "length": 1.3}]})");
    ASSERT_NE(r, nullptr);
    Node* s = r->getChildByName("s");
    const LayoutNodeDesc& desc = animations->getDocument()->root.children[0];
    const Size parent = r->getContentSize();
    const auto check = [&](const std::string& sequence, int frame) {
        const double time = std::min(animations->getRunningTime(),
                                     static_cast<double>(animations->getSequenceLength(sequence)));
        for (const PropertyTrack& track : desc.animations.at(sequence)) {
            SCOPED_TRACE(::testing::Message() << sequence << " frame " << frame << " time " << time << " "
                                              << animatedPropertyName(track.property));
            const TrackValue v = sampleTrack(track.property, track.keyframes, parent, time);
            switch (track.property) {
                case AnimatedProperty::Position:
                    ASSERT_EQ(s->getPosition(), v.vec);
                    break;
                case AnimatedProperty::Scale:
                    ASSERT_EQ(s->getScaleX(), v.vec.x);
                    ASSERT_EQ(s->getScaleY(), v.vec.y);
                    break;
                case AnimatedProperty::Rotation:
                    ASSERT_EQ(s->getRotation(), v.number);
                    break;
                case AnimatedProperty::Opacity:
                    ASSERT_EQ(s->getOpacity(), static_cast<int>(std::round(v.number)));
                    break;
                case AnimatedProperty::Visible:
                    ASSERT_EQ(s->isVisible(), v.flag);
                    break;
                case AnimatedProperty::Color:
                    ASSERT_EQ(s->getColor(), v.color);
                    break;
                case AnimatedProperty::Frame:
                    break;
            }
        }
    };
    constexpr float kStep = engine::testing::EngineHarness::kFrameTime;
    std::string running = "one";
    animations->runSequence(running);
    check(running, -1);
    for (int k = 0; k < 400; ++k) {
        if (k == 40 || k == 170) {
            running = "one";
            animations->runSequence(running);  // again from the start
        }
        if (k == 95 || k == 260) {
            running = "two";
            animations->runSequence(running);
        }
        if (k == 300) {
            running = "one";
            animations->runSequence(running);
        }
        const float dt = k == 20 || k == 120 ? 0.3f : k % 7 == 3 ? 1.0f / 30 : k % 11 == 5 ? 0.0f : kStep;
        Director::getInstance().mainLoop(dt);
        if (!animations->isSequenceRunning()) break;
        ASSERT_NO_FATAL_FAILURE(check(running, k));
    }
}

TEST_F(LayoutAnimationTest, AFrameWritesOnlyWhatItsSequenceStillAnimates) {
    // "spin" turns the sprite for a second and grows it for 0.2 s; its opacity and visibility only
    // "fade" animates. What code sets on a property the running sequence no longer writes stays.
    Recorder* r = load(R"({"root": {"type": "Layer", "class": "Recorder", "children": [
        {"type": "Sprite", "name": "s", "opacity": 200, "animations": {
          "spin": {"rotation": [{"time": 0, "value": 0}, {"time": 1, "value": 90}],
                   "scale": [{"time": 0, "value": 1}, {"time": 0.2, "value": 2}]},
          "fade": {"opacity": [{"time": 0, "value": 0}], "visible": [{"time": 0, "value": false}]}}}]},
      "sequences": [{"name": "spin", "length": 1}, {"name": "fade", "length": 1}]})");
    ASSERT_NE(r, nullptr);
    Node* s = r->getChildByName("s");
    s->setOpacity(10);
    s->setVisible(false);
    animations->runSequence("spin");
    EXPECT_EQ(s->getOpacity(), 200) << "the start puts the file's value back";
    EXPECT_TRUE(s->isVisible());
    harness.step(3);
    s->setOpacity(50);
    s->setRotation(500);
    harness.step(1);
    EXPECT_EQ(s->getOpacity(), 50) << "a property without keyframes is written once, at the start";
    EXPECT_NEAR(s->getRotation(), 8.0f, 1e-3) << "a keyframed one every frame";
    harness.step(10);  // past the scale track's last keyframe
    EXPECT_NEAR(s->getScaleX(), 2.0f, 1e-6);
    s->setScale(3.0f);
    harness.step(5);
    EXPECT_NEAR(s->getScaleX(), 3.0f, 1e-6) << "a track's last value is written once";
    EXPECT_NEAR(s->getRotation(), 38.0f, 1e-3);
    animations->runSequence("spin");
    EXPECT_EQ(s->getOpacity(), 200) << "starting again writes everything again";
    EXPECT_NEAR(s->getScaleX(), 1.0f, 1e-6);
}

TEST_F(LayoutAnimationTest, AHiddenLayoutKeepsItsTimeAndWritesWhenShownAgain) {
    Recorder* r = load(R"({"root": {"type": "Layer", "class": "Recorder", "children": [
        {"type": "Node", "name": "n", "animations": {"turn": {"rotation": [
          {"time": 0, "value": 0}, {"time": 1, "value": 90}]}}}]},
      "sequences": [{"name": "turn", "length": 1, "callbacks": [{"time": 0.5, "name": "onHalf"}]}]})");
    ASSERT_NE(r, nullptr);
    Node* n = r->getChildByName("n");
    const long start = Recorder::frame();
    animations->runSequence("turn");
    r->setVisible(false);
    harness.step(9);  // 0.2 s
    n->setRotation(5);
    harness.step(18);  // 0.6 s
    EXPECT_EQ(n->getRotation(), 5) << "nothing is written while the layout is not shown";
    EXPECT_EQ(r->events, std::vector<std::string>{"onHalf@" + std::to_string(start + 23)})
        << "callbacks keep their time";
    r->setVisible(true);
    harness.step(1);
    EXPECT_NEAR(n->getRotation(), 90.0f * 28 / 45, 1e-3) << "shown again: the value of that time";
    harness.step(20);
    EXPECT_EQ(r->events.back(), "done:turn@" + std::to_string(start + 45));
}

// A hidden layout is not visited on every frame, yet its callbacks, completions and time must be those
// of the same layout shown: each case plays a looping layout under a hidden holder beside a shown twin
// for 150 frames and compares what they heard, frame by frame, and the values once the hidden one is
// shown. What a case does on a frame happens between frames unless it says otherwise.
TEST_F(LayoutAnimationTest, AHiddenLayoutHearsItsEventsOnTheFramesAShownOneDoes) {
    const std::string text = R"({"root": {"type": "Layer", "class": "Recorder", "children": [
        {"type": "Node", "name": "n", "animations": {"spin": {"rotation": [
          {"time": 0, "value": 0}, {"time": 0.3, "value": 90}]}}}]},
      "sequences": [{"name": "spin", "length": 0.3, "next": "spin", "callbacks": [
        {"time": 0.1, "name": "a"}, {"time": 0.2, "name": "b"}],
        "sounds": [{"time": 0.15, "file": "common/sound/effect_19.ogg"}]}]})";
    struct Pair {
        Recorder* shown = nullptr;
        Recorder* hidden = nullptr;
        LayoutAnimationManager* shownAnimations = nullptr;
        LayoutAnimationManager* hiddenAnimations = nullptr;
        Node* holder = nullptr;
    };
    struct Case {
        const char* name;
        bool hiddenFirst;  // the hidden layout is read first and so ticks first
        int trigger;       // a third layout whose callback (between the twins' events) shows the holder:
                           // 0 none, 1 read before the twins, 2 after them
        std::function<float(int)> frameTime;
        std::function<void(int, Pair&)> between;  // before frame k
    };
    constexpr float kStep = engine::testing::EngineHarness::kFrameTime;
    const auto steady = [](int) { return kStep; };
    const Case cases[] = {
        {"stays hidden", false, 0, steady, [](int, Pair&) {}},
        {"stays hidden, read first", true, 0, steady, [](int, Pair&) {}},
        {"the frame time changes", false, 0,
         [](int k) { return k >= 20 && k < 50 ? 1.0f / 30
                            : k >= 90         ? 0.05f
                                              : kStep; }, [](int, Pair&) {}},
        {"shown and hidden again", false, 0, steady,
         [](int k, Pair& p) {
             if (k == 17 || k == 80) p.holder->setVisible(true);
             if (k == 30 || k == 95) p.holder->setVisible(false);
         }},
        {"moved under a shown parent and back", true, 0, steady,
         [](int k, Pair& p) {
             if (k != 25 && k != 60) return;
             p.hidden->retain();
             p.hidden->removeFromParent();
             (k == 25 ? p.holder->getParent() : p.holder)->addChild(p.hidden);
             p.hidden->release();
         }},
        {"both leave the scene for a while", false, 0, steady,
         [](int k, Pair& p) {
             if (k == 20) {
                 for (Recorder* r : {p.shown, p.hidden}) {
                     r->retain();
                     r->removeFromParent();
                 }
             } else if (k == 45) {
                 p.holder->getParent()->addChild(p.shown);
                 p.holder->addChild(p.hidden);
                 p.shown->release();
                 p.hidden->release();
             }
         }},
        {"the shown one's callback shows it during the frame", false, 0, steady,
         [](int k, Pair& p) {
             if (k != 0) return;
             p.shown->onCallback = [&p](const std::string& name) {
                 if (name == "a") p.holder->setVisible(!p.holder->isVisible());
             };
         }},
        {"the shown one's callback shows it during the frame, read first", true, 0, steady,
         [](int k, Pair& p) {
             if (k != 0) return;
             p.shown->onCallback = [&p](const std::string& name) {
                 if (name == "a") p.holder->setVisible(!p.holder->isVisible());
             };
         }},
        {"a third layout read first shows it during the frame", false, 1, steady, [](int, Pair&) {}},
        {"a third layout read last shows it during the frame", true, 2, steady, [](int, Pair&) {}},
        {"the shown one's completion shows it during the frame, read first", true, 0, steady,
         [](int k, Pair& p) {
             if (k != 0) return;
             p.shown->onCompleted = [&p](LayoutAnimationManager*, const std::string&) {
                 p.holder->setVisible(!p.holder->isVisible());
             };
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pair p;
        p.holder = Node::create();
        p.holder->setVisible(false);
        scene->addChild(p.holder);
        const auto loadTrigger = [&] {
            Recorder* trigger = load(withSequence(R"({"name": "t", "length": 0.27,
                "callbacks": [{"time": 0.27, "name": "t"}]})"));
            ASSERT_NE(trigger, nullptr);
            trigger->onCallback = [&p](const std::string&) { p.holder->setVisible(true); };
            animations->runSequence("t");
        };
        if (c.trigger == 1) loadTrigger();
        for (bool hidden : {c.hiddenFirst, !c.hiddenFirst}) {
            Recorder* r = load(text);
            ASSERT_NE(r, nullptr);
            (hidden ? p.hidden : p.shown) = r;
            (hidden ? p.hiddenAnimations : p.shownAnimations) = animations;
            if (hidden) {
                r->retain();
                r->removeFromParent();
                p.holder->addChild(r);
                r->release();
            }
        }
        if (c.trigger == 2) loadTrigger();
        p.shownAnimations->runSequence("spin");
        p.hiddenAnimations->runSequence("spin");
        for (int k = 0; k < 150; ++k) {
            c.between(k, p);
            Director::getInstance().mainLoop(c.frameTime(k));
            ASSERT_EQ(p.hidden->events, p.shown->events) << "frame " << k;
            ASSERT_EQ(p.hiddenAnimations->getRunningTime(), p.shownAnimations->getRunningTime())
                << "frame " << k;
            if (engine::testing::EngineHarness::isShown(p.hidden)) {
                ASSERT_EQ(p.hidden->getChildByName("n")->getRotation(),
                          p.shown->getChildByName("n")->getRotation())
                    << "shown on frame " << k;
            }
        }
        EXPECT_GE(p.shown->events.size(), 24u) << "eight rounds of the loop at least";
        p.shown->onCompleted = nullptr;
        p.shown->onCallback = nullptr;
        p.shown->removeFromParent();
        p.holder->removeFromParent();
    }
}

// A shown layout whose tracks have all written their last values sleeps too: beside a twin with one more
// track that never settles (so it is visited every frame), it hears the same events on the same frames,
// keeps the same time and writes nothing more over what code sets meanwhile.
TEST_F(LayoutAnimationTest, ASettledLayoutHearsItsEventsOnTheFramesABusyOneDoes) {
    const std::string settles = R"({"type": "Node", "name": "n", "animations": {"spin": {"rotation": [
          {"time": 0, "value": 0}, {"time": 0.05, "value": 90}]}}})";
    const std::string busy = R"({"type": "Node", "name": "m", "animations": {"spin": {"rotation": [
          {"time": 0, "value": 0}, {"time": 0.3, "value": 90}]}}})";
    const auto text = [&](bool withBusy) {
        return R"({"root": {"type": "Layer", "class": "Recorder", "children": [)" + settles +
               (withBusy ? ", " + busy : std::string()) + R"(]},
          "sequences": [{"name": "spin", "length": 0.3, "next": "spin", "callbacks": [
            {"time": 0.1, "name": "a"}, {"time": 0.2, "name": "b"}]}]})";
    };
    struct Case {
        const char* name;
        std::function<float(int)> frameTime;
        bool leaves;  // both leave the scene from frame 30 to 50
    };
    constexpr float kStep = engine::testing::EngineHarness::kFrameTime;
    const Case cases[] = {
        {"stays", [](int) { return kStep; }, false},
        {"the frame time changes", [](int k) { return k >= 20 && k < 50 ? 1.0f / 30 : kStep; }, false},
        {"leaves the scene for a while", [](int) { return kStep; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder* quiet = load(text(false));
        ASSERT_NE(quiet, nullptr);
        LayoutAnimationManager* quietAnimations = animations;
        Recorder* twin = load(text(true));
        ASSERT_NE(twin, nullptr);
        LayoutAnimationManager* twinAnimations = animations;
        quietAnimations->runSequence("spin");
        twinAnimations->runSequence("spin");
        for (int k = 0; k < 120; ++k) {
            if (k == 12) {
                quiet->getChildByName("n")->setRotation(5);
                twin->getChildByName("n")->setRotation(5);
            }
            if (c.leaves && k == 30) {
                for (Recorder* r : {quiet, twin}) {
                    r->retain();
                    r->removeFromParent();
                }
            }
            if (c.leaves && k == 50) {
                for (Recorder* r : {quiet, twin}) {
                    scene->addChild(r);
                    r->release();
                }
            }
            Director::getInstance().mainLoop(c.frameTime(k));
            ASSERT_EQ(quiet->events, twin->events) << "frame " << k;
            ASSERT_EQ(quietAnimations->getRunningTime(), twinAnimations->getRunningTime()) << "frame " << k;
            ASSERT_EQ(quiet->getChildByName("n")->getRotation(), twin->getChildByName("n")->getRotation())
                << "frame " << k;
        }
        EXPECT_GE(quiet->events.size(), 15u);
        quiet->removeFromParent();
        twin->removeFromParent();
    }
}

// A hidden layout that loops with nobody to tell of its ends counts its rounds instead of waking for them:
// beside a shown twin it keeps the same time and last completed name on every frame, writes what the twin
// writes once shown, and hears its ends on the twin's frames as soon as a delegate or completed callback
// is set. The sequence has a property without keyframes ("m"'s opacity, set back at every start), and what
// a case does on a frame happens between frames unless it says otherwise.
TEST_F(LayoutAnimationTest, AHiddenLoopWithNobodyToTellCountsItsRoundsAsAShownOneEndsThem) {
    const std::string text = R"({"root": {"type": "Layer", "class": "Recorder", "children": [
        {"type": "Node", "name": "n", "animations": {"pulse": {"scale": [
          {"time": 0, "value": 1}, {"time": 0.15, "value": 1.5}, {"time": 0.3, "value": 1}]},
          "spin": {"rotation": [{"time": 0, "value": 0}, {"time": 0.5, "value": 180}]}}},
        {"type": "Node", "name": "m", "opacity": 200, "animations": {"spin": {"opacity": [
          {"time": 0, "value": 0}, {"time": 0.5, "value": 255}]}}}]},
      "sequences": [{"name": "pulse", "length": 0.3, "next": "pulse"}, {"name": "spin", "length": 0.5}]})";
    struct Pair {
        Recorder* shown = nullptr;
        Recorder* hidden = nullptr;
        LayoutAnimationManager* shownAnimations = nullptr;
        LayoutAnimationManager* hiddenAnimations = nullptr;
        Node* holder = nullptr;
        Recorder* trigger = nullptr;  // read first: its callback runs before the twins' visits
    };
    struct Case {
        const char* name;
        std::function<float(int)> frameTime;
        // Before frame k, done alike to both twins unless it concerns the holder.
        std::function<void(int, Pair&, LayoutAnimationManager*, Recorder*)> between;
    };
    constexpr float kStep = engine::testing::EngineHarness::kFrameTime;
    const auto steady = [](int) { return kStep; };
    const auto none = [](int, Pair&, LayoutAnimationManager*, Recorder*) {};
    const Case cases[] = {
        {"stays hidden", steady, none},
        {"the frame time changes",
         [](int k) { return k >= 20 && k < 50 ? 1.0f / 30
                            : k >= 90         ? 0.05f
                                              : kStep; }, none},
        {"shown and hidden again", steady,
         [](int k, Pair& p, LayoutAnimationManager*, Recorder*) {
             if (k == 17 || k == 80 || k == 140) p.holder->setVisible(true);
             if (k == 30 || k == 95) p.holder->setVisible(false);
         }},
        {"both leave the scene for a while", steady,
         [](int k, Pair& p, LayoutAnimationManager*, Recorder* r) {
             if (k == 20) {
                 r->retain();
                 r->removeFromParent();
             } else if (k == 45) {
                 (r == p.hidden ? p.holder : p.holder->getParent())->addChild(r);
                 r->release();
             }
         }},
        {"a delegate is set while hidden", steady,
         [](int k, Pair&, LayoutAnimationManager* a, Recorder* r) {
             if (k == 40) a->setDelegate(r);
         }},
        {"a completed callback is set on the frame of an end", steady,
         [](int k, Pair&, LayoutAnimationManager* a, Recorder* r) {
             // 14 frames a round: the second round ends on frame 27.
             if (k == 27)
                 a->setCompletedCallback([r](const std::string& name) {
                     r->events.push_back("heard:" + name + "@" + std::to_string(Recorder::frame()));
                 });
         }},
        {"a completed callback is set during the frame of an end", steady,
         [](int k, Pair& p, LayoutAnimationManager*, Recorder*) {
             if (k != 0) return;
             p.trigger->onCallback = [&p](const std::string&) {
                 for (auto [a, r] : {std::pair{p.shownAnimations, p.shown}, {p.hiddenAnimations, p.hidden}})
                     a->setCompletedCallback([r = r](const std::string& name) {
                         r->events.push_back("heard:" + name + "@" + std::to_string(Recorder::frame()));
                     });
             };
         }},
        {"another sequence with a tween while hidden, then shown", steady,
         [](int k, Pair& p, LayoutAnimationManager* a, Recorder*) {
             if (k == 50) a->runSequence("spin", 0.2f);
             if (k == 60) p.holder->setVisible(true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pair p;
        p.holder = Node::create();
        p.holder->setVisible(false);
        scene->addChild(p.holder);
        // Its callback comes on frame 27, the end of the twins' second round.
        p.trigger = load(withSequence(R"({"name": "t", "length": 1, "callbacks": [{"time": )" +
                                      num(27.0 / 45) + R"(, "name": "t"}]})"));
        ASSERT_NE(p.trigger, nullptr);
        animations->runSequence("t");
        for (bool hidden : {true, false}) {
            Recorder* r = load(text);
            ASSERT_NE(r, nullptr);
            animations->setDelegate(nullptr);
            (hidden ? p.hidden : p.shown) = r;
            (hidden ? p.hiddenAnimations : p.shownAnimations) = animations;
            if (hidden) {
                r->retain();
                r->removeFromParent();
                p.holder->addChild(r);
                r->release();
            }
        }
        p.shownAnimations->runSequence("pulse");
        p.hiddenAnimations->runSequence("pulse");
        for (int k = 0; k < 150; ++k) {
            c.between(k, p, p.shownAnimations, p.shown);
            c.between(k, p, p.hiddenAnimations, p.hidden);
            Director::getInstance().mainLoop(c.frameTime(k));
            ASSERT_EQ(p.hidden->events, p.shown->events) << "frame " << k;
            ASSERT_EQ(p.hiddenAnimations->getRunningTime(), p.shownAnimations->getRunningTime())
                << "frame " << k;
            ASSERT_EQ(p.hiddenAnimations->getRunningSequenceName(),
                      p.shownAnimations->getRunningSequenceName())
                << "frame " << k;
            ASSERT_EQ(p.hiddenAnimations->getLastCompletedSequenceName(),
                      p.shownAnimations->getLastCompletedSequenceName())
                << "frame " << k;
            if (engine::testing::EngineHarness::isShown(p.hidden)) {
                for (const char* name : {"n", "m"}) {
                    const Node* h = p.hidden->getChildByName(name);
                    const Node* s = p.shown->getChildByName(name);
                    ASSERT_EQ(h->getScaleX(), s->getScaleX()) << name << " shown on frame " << k;
                    ASSERT_EQ(h->getRotation(), s->getRotation()) << name << " shown on frame " << k;
                    ASSERT_EQ(h->getOpacity(), s->getOpacity()) << name << " shown on frame " << k;
                }
            }
        }
        EXPECT_TRUE(engine::testing::EngineHarness::isShown(p.hidden) ||
                    std::string(c.name).find("shown") == std::string::npos)
            << "the case shows it at the end";
        p.trigger->onCallback = nullptr;
        p.trigger->removeFromParent();
        p.shown->removeFromParent();
        p.holder->removeFromParent();
    }
}

// A loop whose rounds passed while it was hidden goes on, once shown, through the same segments as one
// that was shown all along: from where a start leaves it (here two keyframes at the start, so a start
// already stands on the second segment), whatever code wrote meanwhile and whatever the frame time.
TEST_F(LayoutAnimationTest, ALoopShownAfterQuietRoundsWritesEverySegmentAsAShownOne) {
    const std::string text = R"({"root": {"type": "Layer", "class": "Recorder", "children": [
        {"type": "Sprite", "name": "n", "animations": {"pulse": {
          "position": [{"time": 0, "value": [5, 5]}, {"time": 0, "value": [10, 20]},
            {"time": 0.2, "value": [40, -20], "easing": "easeOut"}, {"time": 0.3, "value": [0, 0]}],
          "scale": [{"time": 0, "value": 1}, {"time": 0, "value": 2, "easing": "backOut"},
            {"time": 0.25, "value": [0.5, 3]}],
          "visible": [{"time": 0, "value": true}, {"time": 0, "value": false},
            {"time": 0.1, "value": true, "easing": "backOut"}, {"time": 0.2, "value": false}],
          "opacity": [{"time": 0, "value": 255}, {"time": 0, "value": 0}, {"time": 0.3, "value": 200}]}}}]},
      "sequences": [{"name": "pulse", "length": 0.3, "next": "pulse"}]})";
    struct Case {
        const char* name;
        std::function<float(int)> frameTime;
        bool codeWrites;  // code sets the animated properties of both twins now and then
    };
    constexpr float kStep = engine::testing::EngineHarness::kFrameTime;
    const Case cases[] = {
        {"steady frames", [](int) { return kStep; }, false},
        {"code writes meanwhile", [](int) { return kStep; }, true},
        {"the frame time changes",
         [](int k) { return k >= 30 && k < 60 ? 1.0f / 30
                            : k % 13 == 4     ? 0.05f
                                              : kStep; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* holder = Node::create();
        holder->setVisible(false);
        scene->addChild(holder);
        Recorder* shown = load(text);
        ASSERT_NE(shown, nullptr);
        LayoutAnimationManager* shownAnimations = animations;
        Recorder* hidden = load(text);
        ASSERT_NE(hidden, nullptr);
        LayoutAnimationManager* hiddenAnimations = animations;
        for (LayoutAnimationManager* a : {shownAnimations, hiddenAnimations})
            a->setDelegate(nullptr);  // nobody to tell: the hidden twin counts its rounds
        hidden->retain();
        hidden->removeFromParent();
        holder->addChild(hidden);
        hidden->release();
        shownAnimations->runSequence("pulse");
        hiddenAnimations->runSequence("pulse");
        int compared = 0;
        for (int k = 0; k < 160; ++k) {
            if (k == 41 || k == 100) holder->setVisible(true);
            if (k == 75) holder->setVisible(false);
            if (c.codeWrites && k % 17 == 8)
                for (Recorder* r : {shown, hidden}) {
                    Node* n = r->getChildByName("n");
                    n->setPosition(Vec2(-7, 7));
                    n->setScale(9);
                    n->setOpacity(1);
                    n->setVisible(k % 2 == 0);
                }
            Director::getInstance().mainLoop(c.frameTime(k));
            ASSERT_EQ(hiddenAnimations->getRunningTime(), shownAnimations->getRunningTime()) << "frame " << k;
            if (!engine::testing::EngineHarness::isShown(hidden)) continue;
            const Node* h = hidden->getChildByName("n");
            const Node* s = shown->getChildByName("n");
            ASSERT_EQ(h->getPosition(), s->getPosition()) << "frame " << k;
            ASSERT_EQ(h->getScaleX(), s->getScaleX()) << "frame " << k;
            ASSERT_EQ(h->getScaleY(), s->getScaleY()) << "frame " << k;
            ASSERT_EQ(h->getOpacity(), s->getOpacity()) << "frame " << k;
            ASSERT_EQ(h->isVisible(), s->isVisible()) << "frame " << k;
            ++compared;
        }
        EXPECT_GT(compared, 80);
        // And the shown twin holds the track sampled at its time.
        const double time = std::min(shownAnimations->getRunningTime(), 0.3);
        const auto& tracks = shownAnimations->getDocument()->root.children[0].animations.at("pulse");
        const auto track = std::find_if(tracks.begin(), tracks.end(), [](const PropertyTrack& t) {
            return t.property == AnimatedProperty::Position;
        });
        ASSERT_NE(track, tracks.end());
        const TrackValue position =
            sampleTrack(AnimatedProperty::Position, track->keyframes, shown->getContentSize(), time);
        EXPECT_EQ(shown->getChildByName("n")->getPosition(), position.vec);
        shown->removeFromParent();
        holder->removeFromParent();
    }
}

// What shows that a quiet hidden loop is not visited at its ends: a value code sets on its animated node
// while it is hidden stays until it wakes (the start values of its last round are written then: when it
// is shown or stopped), where a loop whose ends are heard writes its start values at each end.
TEST_F(LayoutAnimationTest, AHiddenLoopWritesItsStartValuesAtItsEndsOnlyWhenTheyAreHeard) {
    const std::string text = R"({"root": {"type": "Layer", "class": "Recorder", "children": [
        {"type": "Node", "name": "n", "animations": {"pulse": {"scale": [
          {"time": 0, "value": 1}, {"time": 0.15, "value": 1.5}, {"time": 0.3, "value": 1}]}}}]},
      "sequences": [{"name": "pulse", "length": 0.3, "next": "pulse"}]})";
    for (bool heard : {false, true}) {
        for (bool stopped : {false, true}) {
            SCOPED_TRACE(std::string(heard ? "its ends are heard" : "nobody hears its ends") +
                         (stopped ? ", stopped" : ", shown"));
            Node* holder = Node::create();
            holder->setVisible(false);
            scene->addChild(holder);
            Recorder* r = load(text);
            ASSERT_NE(r, nullptr);
            if (!heard) animations->setDelegate(nullptr);
            r->retain();
            r->removeFromParent();
            holder->addChild(r);
            r->release();
            animations->runSequence("pulse");
            harness.step(3);
            Node* n = r->getChildByName("n");
            n->setScale(3.0f);
            harness.step(30);  // two ends
            EXPECT_EQ(animations->getLastCompletedSequenceName(), "pulse");
            EXPECT_EQ(n->getScaleX(), heard ? 1.0f : 3.0f);
            if (stopped) {
                animations->stopSequence();
                EXPECT_EQ(n->getScaleX(), 1.0f) << "the start values of the last round";
            }
            holder->setVisible(true);
            harness.step(1);
            if (stopped) {
                EXPECT_EQ(n->getScaleX(), 1.0f);
            } else {
                EXPECT_GT(n->getScaleX(), 1.0f);
                EXPECT_LT(n->getScaleX(), 1.5f);
            }
            holder->removeFromParent();
        }
    }
}

// Many hidden layouts asleep at once, started on different frames (so they wake on different frames,
// some on the same ones), shown and hidden again one or two at a time in a scrambled order: each hears
// the same events on the same frames, keeps the same time and, when shown, shows the same value as its
// twin started with it and never hidden.
TEST_F(LayoutAnimationTest, ManySleepingLayoutsWokenInAnyOrderKeepTheirTime) {
    const std::string text = R"({"root": {"type": "Layer", "class": "Recorder", "children": [
        {"type": "Node", "name": "n", "animations": {"spin": {"rotation": [
          {"time": 0, "value": 0}, {"time": 0.3, "value": 90}]}}}]},
      "sequences": [{"name": "spin", "length": 0.3, "next": "spin", "callbacks": [
        {"time": 0.1, "name": "a"}, {"time": 0.2, "name": "b"}]}]})";
    constexpr int kCount = 13;
    struct Pair {
        Node* holder;
        Recorder* hidden;
        LayoutAnimationManager* hiddenAnimations;
        Recorder* shown;
        LayoutAnimationManager* shownAnimations;
    };
    std::vector<Pair> pairs;
    for (int i = 0; i < kCount; ++i) {
        Node* holder = Node::create();
        holder->setVisible(false);
        scene->addChild(holder);
        Recorder* layout = load(text);
        ASSERT_NE(layout, nullptr);
        LayoutAnimationManager* layoutAnimations = animations;
        layout->retain();
        layout->removeFromParent();
        holder->addChild(layout);
        layout->release();
        Recorder* twin = load(text);
        ASSERT_NE(twin, nullptr);
        pairs.push_back({holder, layout, layoutAnimations, twin, animations});
    }
    int shownChecks = 0;
    for (int k = 0; k < 300; ++k) {
        if (k % 3 == 0 && k < 3 * kCount) {
            const Pair& p = pairs[static_cast<std::size_t>(k / 3)];
            p.hiddenAnimations->runSequence("spin");
            p.shownAnimations->runSequence("spin");
        }
        if (k > 60 && k % 4 == 0) {
            Node* holder = pairs[static_cast<std::size_t>(k * 5 % kCount)].holder;
            holder->setVisible(!holder->isVisible());
        }
        if (k > 60 && k % 9 == 0) {
            Node* holder = pairs[static_cast<std::size_t>(k * 3 % kCount)].holder;
            holder->setVisible(!holder->isVisible());
        }
        Director::getInstance().mainLoop(engine::testing::EngineHarness::kFrameTime);
        for (int i = 0; i < kCount; ++i) {
            const Pair& p = pairs[static_cast<std::size_t>(i)];
            ASSERT_EQ(p.hidden->events, p.shown->events) << "layout " << i << ", frame " << k;
            ASSERT_EQ(p.hiddenAnimations->getRunningTime(), p.shownAnimations->getRunningTime())
                << "layout " << i << ", frame " << k;
            if (!p.holder->isVisible()) continue;
            ++shownChecks;
            ASSERT_EQ(p.hidden->getChildByName("n")->getRotation(),
                      p.shown->getChildByName("n")->getRotation())
                << "layout " << i << ", frame " << k;
        }
    }
    EXPECT_GE(pairs.back().shown->events.size(), 40u);
    EXPECT_GE(shownChecks, 300);
}

TEST_F(LayoutAnimationTest, ASequenceThatShowsItsHiddenRootRunsItsKeyframes) {
    Recorder* r = load(R"({"root": {"type": "Layer", "class": "Recorder", "visible": false, "animations": {
        "appear": {"visible": [{"time": 0, "value": false}, {"time": 0.1, "value": true}],
                   "opacity": [{"time": 0, "value": 0}, {"time": 0.2, "value": 255}]}}},
      "sequences": [{"name": "appear", "length": 0.2}]})");
    ASSERT_NE(r, nullptr);
    animations->runSequence("appear");
    harness.step(5);
    EXPECT_TRUE(r->isVisible());
    harness.step(5);
    EXPECT_EQ(r->getOpacity(), 255);
}

TEST_F(LayoutAnimationTest, ALayoutAnotherTimelineShowsGetsThatFramesValues) {
    // The child layout is read (and so ticks) before the parent layout that shows it.
    Recorder* child = load(R"({"root": {"type": "Layer", "class": "Recorder", "children": [
        {"type": "Node", "name": "n", "animations": {"turn": {"rotation": [
          {"time": 0, "value": 0}, {"time": 1, "value": 90}]}}}]},
      "sequences": [{"name": "turn", "length": 1}]})");
    ASSERT_NE(child, nullptr);
    LayoutAnimationManager* childAnimations = animations;
    Recorder* parent = load(R"({"root": {"type": "Layer", "class": "Recorder", "children": [
        {"type": "Node", "name": "holder", "visible": false, "animations": {"show": {"visible": [
          {"time": 0, "value": false}, {"time": 0.2, "value": true}]}}}]},
      "sequences": [{"name": "show", "length": 1}]})");
    ASSERT_NE(parent, nullptr);
    child->retain();
    child->removeFromParent();
    parent->getChildByName("holder")->addChild(child);
    child->release();
    childAnimations->runSequence("turn");
    animations->runSequence("show");
    Node* n = child->getChildByName("n");
    harness.step(9);  // the holder is shown on the ninth frame
    EXPECT_TRUE(parent->getChildByName("holder")->isVisible());
    EXPECT_NEAR(n->getRotation(), 90.0f * 9 / 45, 1e-3);
}

TEST_F(LayoutAnimationTest, ATweenMovesToTheFirstKeyframeFirst) {
    Recorder* r = load(R"({"root": {"type": "Layer", "class": "Recorder", "children": [
        {"type": "Node", "name": "n", "animations": {"a": {"rotation": [{"time": 0, "value": 90}]}}}]},
      "sequences": [{"name": "a", "length": 0.1, "callbacks": [{"time": 0, "name": "onStart"}]}]})");
    ASSERT_NE(r, nullptr);
    Node* n = r->getChildByName("n");
    const long start = Recorder::frame();
    animations->runSequence("a", 0.2f);
    EXPECT_EQ(n->getRotation(), 0) << "no jump at the start of a tween";
    harness.step(3);
    EXPECT_NEAR(n->getRotation(), 30.0f, 1e-3);
    harness.step(20);
    EXPECT_EQ(n->getRotation(), 90);
    EXPECT_EQ(r->events, (std::vector<std::string>{"onStart@" + std::to_string(start + 9),
                                                   "done:a@" + std::to_string(start + 14)}));
}

TEST_F(LayoutAnimationTest, ATweenOfAWholeNumberOfStepsEndsOnItsLastStepWhateverTheRounding) {
    // Three 0.9f steps add up to a little less than the 2.7f tween; the switch of a visibility and the
    // start of the sequence's own time still come on the third step.
    Recorder* r = load(R"({"root": {"type": "Layer", "class": "Recorder", "children": [
        {"type": "Node", "name": "n", "animations": {"hide": {"visible": [{"time": 0, "value": false}]}}}]},
      "sequences": [{"name": "hide", "length": 0, "callbacks": [{"time": 0, "name": "onHidden"}]}]})");
    ASSERT_NE(r, nullptr);
    Node* n = r->getChildByName("n");
    const long start = Recorder::frame();
    animations->runSequence("hide", 2.7f);
    const bool visible[] = {true, true, true, false};
    for (int frame = 1; frame <= 3; ++frame) {
        Director::getInstance().mainLoop(0.9f);
        EXPECT_EQ(n->isVisible(), visible[frame]) << "frame " << frame;
    }
    EXPECT_EQ(r->events, (std::vector<std::string>{"onHidden@" + std::to_string(start + 3),
                                                   "done:hide@" + std::to_string(start + 3)}));
}

TEST_F(LayoutAnimationTest, SoundKeyframesPlayThroughTheAudioEngine) {
    AudioEngine::end();
    Recorder* r = load(withSequence(R"({"name": "boom", "length": 0.2,
        "sounds": [{"time": 0.1, "file": "common/sound/effect_19.ogg", "gain": 0.5}]})"));
    ASSERT_NE(r, nullptr);
    animations->runSequence("boom");
    AudioEngine& audio = AudioEngine::getInstance();
    audio.takeRecording();
    harness.step(4);
    EXPECT_TRUE(audio.recording().empty());
    harness.step(1);
    harness.step(20);
    const std::vector<AudioCall> calls = audio.takeRecording();
    ASSERT_EQ(calls.size(), 1u) << "once, on frame 5 (0.1 s)";
    EXPECT_EQ(calls[0].name, "playEffect");
    ASSERT_GE(calls[0].args.size(), 5u);
    EXPECT_EQ(calls[0].args[0], "common/sound/effect_19.ogg");
    EXPECT_EQ(calls[0].args[4], "0.5");
}

TEST_F(LayoutAnimationTest, ACallbackMayDestroyTheLayout) {
    Recorder* r = load(withSequence(R"({"name": "play", "length": 0.1,
        "callbacks": [{"time": 0.02, "name": "onGone"}, {"time": 0.02, "name": "onAfter"}]})"));
    ASSERT_NE(r, nullptr);
    harness.step();  // the pool lets go of the root: the scene holds the only reference
    std::vector<std::string> seen;
    r->sink = &seen;
    r->removeOn = "onGone";
    animations->runSequence("play");
    harness.step(10);
    ASSERT_EQ(seen.size(), 1u) << "the layout went away inside its first callback";
    EXPECT_EQ(seen[0].rfind("onGone@", 0), 0u);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(LayoutAnimationTest, FrameKeyframesSwitchTheDisplayedFrame) {
    for (const char* name : {"walk_1.png", "walk_2.png", "walk_3.png"})
        SpriteFrameCache::getInstance().addSpriteFrame(
            SpriteFrame::createWithTexture(nullptr, Rect(0, 0, 10, 10)), name);
    Recorder* r = load(R"({"root": {"type": "Layer", "class": "Recorder", "children": [
        {"type": "Sprite", "name": "s", "frame": "walk_1.png", "animations": {"walk": {"frame": [
          {"time": 0, "value": "walk_1.png"}, {"time": 0.1, "value": "walk_2.png"},
          {"time": 0.2, "value": "walk_3.png"}]}}}]},
      "sequences": [{"name": "walk", "length": 0.3}]})");
    ASSERT_NE(r, nullptr);
    auto* s = static_cast<Sprite*>(r->getChildByName("s"));
    animations->runSequence("walk");
    // frame after the call -> displayed frame (0.2 s is exactly frame 9)
    const std::pair<int, const char*> expected[] = {{1, "walk_1.png"}, {4, "walk_1.png"}, {5, "walk_2.png"},
                                                    {8, "walk_2.png"}, {9, "walk_3.png"}, {14, "walk_3.png"}};
    int frame = 0;
    for (const auto& [at, name] : expected) {
        harness.step(at - frame);
        frame = at;
        EXPECT_EQ(s->getDisplayFrameName(), name) << "frame " << at;
    }
    engine::testing::resetSpriteCaches();
}

TEST_F(LayoutAnimationTest, FrameAndVisibleKeyframesAtAFrameBoundarySwitchOnThatFrameWhateverTheRounding) {
    // Keyframes at exactly 2 and 3 steps, written as decimals. Some steps round below their decimal as a
    // float (0.7f, 0.9f), so the summed frame times fall just short of the keyframe; others round above.
    for (const char* name : {"walk_1.png", "walk_2.png", "walk_3.png"})
        SpriteFrameCache::getInstance().addSpriteFrame(
            SpriteFrame::createWithTexture(nullptr, Rect(0, 0, 10, 10)), name);
    const double steps[] = {1.0 / 45, 0.7, 0.9, 0.1, 1.0 / 60, 0.3};
    for (double step : steps) {
        SCOPED_TRACE("step " + num(step));
        Recorder* r = load(R"({"root": {"type": "Layer", "class": "Recorder", "children": [
            {"type": "Sprite", "name": "s", "frame": "walk_1.png", "animations": {"walk": {
              "frame": [{"time": 0, "value": "walk_1.png"}, {"time": )" +
                           num(2 * step) + R"(, "value": "walk_2.png"}, {"time": )" + num(3 * step) +
                           R"(, "value": "walk_3.png"}],
              "visible": [{"time": 0, "value": true}, {"time": )" +
                           num(2 * step) + R"(, "value": false}]}}}]},
          "sequences": [{"name": "walk", "length": )" +
                           num(4 * step) + "}]}");
        ASSERT_NE(r, nullptr);
        auto* s = static_cast<Sprite*>(r->getChildByName("s"));
        animations->runSequence("walk");
        const char* expected[] = {"walk_1.png", "walk_1.png", "walk_2.png", "walk_3.png", "walk_3.png"};
        const bool visible[] = {true, true, false, false, false};
        for (int frame = 1; frame <= 4; ++frame) {
            Director::getInstance().mainLoop(static_cast<float>(step));
            EXPECT_EQ(s->getDisplayFrameName(), expected[frame]) << "frame " << frame;
            EXPECT_EQ(s->isVisible(), visible[frame]) << "frame " << frame;
        }
        EXPECT_EQ(r->events, (std::vector<std::string>{"done:walk@" + std::to_string(Recorder::frame())}))
            << "the length of four steps ends on the fourth";
        r->removeFromParent();
    }
    engine::testing::resetSpriteCaches();
}

TEST_F(LayoutAnimationTest, TheFormatDocumentsExampleReads) {
    const char* source = std::getenv("MORVEL_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    std::ifstream in(std::string(source) + "/Engine/Layout/FORMAT.md");
    ASSERT_TRUE(in.good());
    std::stringstream text;
    text << in.rdbuf();
    const std::string doc = text.str();
    const std::size_t begin = doc.find("```json\n");
    ASSERT_NE(begin, std::string::npos);
    const std::size_t end = doc.find("```", begin + 8);
    const std::string example = doc.substr(begin + 8, end - begin - 8);

    class AlertPopUp_Text : public Layer {
    public:
        static AlertPopUp_Text* create() {
            auto* p = new AlertPopUp_Text();
            p->init();
            p->autorelease();
            return p;
        }
    };
    LayoutLoaderLibrary* library = LayoutLoaderLibrary::create();
    library->registerClass<AlertPopUp_Text>("AlertPopUp_Text");
    LayoutReader* reader = LayoutReader::create(library);
    setLogHook(nullptr, true);
    Node* root = reader->readNodeGraphFromData(example.data(), example.size(), nullptr, Size(800, 480));
    setLogHook(nullptr, false);
    ASSERT_NE(root, nullptr) << reader->getLastError();
    EXPECT_EQ(reader->getAnimationManager()->getRunningSequenceName(), "open");
    EXPECT_EQ(root->getContentSize(), Size(800, 480));
}

TEST(TimelineMath, ASegmentIsFoundFromTheCursorOnward) {
    std::vector<Keyframe> keys(3);
    keys[0].time = 0.0;
    keys[1].time = 0.5;
    keys[2].time = 1.0;
    struct Case {
        double time;
        std::size_t cursor;
        std::size_t expected;
    };
    const Case cases[] = {
        {-1.0, 0, 0}, {0.2, 0, 0}, {0.5, 0, 1}, {0.5 - 1e-9, 0, 1},  // within the boundary rule
        {0.7, 1, 1},  {2.0, 1, 2}, {1.0, 2, 2}, {0.1, 2, 0},         // time before the cursor: from the start
        {0.7, 9, 1},                                                 // a cursor past the end
    };
    for (const Case& c : cases)
        EXPECT_EQ(seekKeyframe(keys, c.time, c.cursor), c.expected) << c.time << " from " << c.cursor;
}

TEST(TimelineMath, AFrameTrackGivesItsKeyframesNamesWithoutCopies) {
    std::vector<Keyframe> keys(2);
    keys[0].value.frame = "walk_1.png";
    keys[0].easing = Easing::Instant;
    keys[1].time = 0.5;
    keys[1].value.frame = "walk_2.png";
    std::size_t cursor = 0;
    EXPECT_EQ(&sampleFrame(keys, 0.2, &cursor), &keys[0].value.frame);
    EXPECT_EQ(&sampleFrame(keys, 0.6, &cursor), &keys[1].value.frame);
    EXPECT_EQ(cursor, 1u);
}

TEST(TimelineMath, EasingCurves) {
    struct Case {
        Easing easing;
        float t;
        float expected;
    };
    const Case cases[] = {
        {Easing::Linear, 0.25f, 0.25f},     {Easing::Instant, 0.99f, 0.0f},
        {Easing::Instant, 1.0f, 1.0f},      {Easing::EaseIn, 0.5f, 0.25f},
        {Easing::EaseOut, 0.25f, 0.5f},     {Easing::EaseInOut, 0.25f, 0.125f},
        {Easing::EaseInOut, 0.75f, 0.875f}, {Easing::BackIn, 1.0f, 1.0f},
        {Easing::BackOut, 0.0f, 0.0f},      {Easing::Linear, -1.0f, 0.0f},
        {Easing::Linear, 2.0f, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(applyEasing(c.easing, 2.0f, c.t), c.expected, 1e-6) << c.t;
    EXPECT_LT(applyEasing(Easing::BackIn, 2.0f, 0.2f), 0.0f) << "back in overshoots below 0";
    EXPECT_GT(applyEasing(Easing::BackOut, 2.0f, 0.8f), 1.0f) << "back out overshoots above 1";
}

}  // namespace
