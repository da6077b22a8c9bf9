// Touch dispatch: targeted priority, claiming and swallowing, standard sets, layers and the back key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Scene/Director.h"
#include "Engine/Scene/Layer.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/TouchDispatcher.h"
#include "Engine/Testing/EngineHarness.h"

using namespace engine;
using engine::testing::EngineHarness;

namespace {

// A delegate that logs every call as "<name>:<event>" into a shared trace.
class Probe : public TouchDelegate {
public:
    // claims is the answer that touchBegan gives to each touch. The trace is shared and not owned,
    // so it must outlive the probe's callbacks.
    Probe(std::string name, std::vector<std::string>* trace, bool claims = true)
        : name_(std::move(name)), trace_(trace), claims_(claims) {}
    // Logs before it runs the hook, so whatever the hook sets off appears later in the trace.
    // claims_ is read after the hook, which therefore must not destroy its own probe; the
    // dispatcher learns of the claim when this returns.
    bool touchBegan(Touch* touch) override {
        log("began");
        last = touch->getLocation();
        if (onBegan) onBegan();
        return claims_;
    }
    void touchMoved(Touch*) override { log("moved"); }
    void touchEnded(Touch* touch) override {
        log("ended");
        last = touch->getLocation();
    }
    void touchCancelled(Touch*) override { log("cancelled"); }
    // The set callbacks log the number of touches, which shows whether the touches of one event
    // arrive together or singly.
    void touchesBegan(const TouchSet& touches) override {
        log("set-began/" + std::to_string(touches.size()));
    }
    void touchesMoved(const TouchSet& touches) override {
        log("set-moved/" + std::to_string(touches.size()));
    }
    void touchesEnded(const TouchSet& touches) override {
        log("set-ended/" + std::to_string(touches.size()));
    }

    // Location of the latest began or ended; a move leaves it as it is.
    Vec2 last;
    std::function<void()> onBegan;

private:
    void log(const std::string& event) { trace_->push_back(name_ + ":" + event); }
    std::string name_;
    std::vector<std::string>* trace_;
    bool claims_;
};

}  // namespace

// Registered from the highest number to the lowest, while the lowest number is asked first. The
// three would each claim, so the silence of p0 and p10 comes from the swallowing claim alone.
TEST(TouchTest, TargetedDelegatesAreAskedByPriorityAndASwallowingClaimStopsTheTouch) {
    EngineHarness harness;
    std::vector<std::string> trace;
    Probe low("p10", &trace), mid("p0", &trace), high("p-128", &trace);
    TouchDispatcher& d = TouchDispatcher::getInstance();
    d.addTargetedDelegate(&low, 10, true);
    d.addTargetedDelegate(&mid, 0, true);
    d.addTargetedDelegate(&high, -128, true);
    harness.touchBegan(Vec2(10, 10));
    harness.touchMoved(Vec2(20, 10));
    harness.touchEnded(Vec2(30, 10));
    EXPECT_EQ(trace, (std::vector<std::string>{"p-128:began", "p-128:moved", "p-128:ended"}));
}

TEST(TouchTest, DeclinedTouchesGoOnAndOnlyTheClaimerGetsMovedAndEnded) {
    EngineHarness harness;
    std::vector<std::string> trace;
    // Registered as swallowing but declines: the flag takes effect with a claim, so the touch
    // passes on to the claimer.
    Probe first("first", &trace, false), claimer("claimer", &trace), later("later", &trace);
    Probe standard("std", &trace);
    TouchDispatcher& d = TouchDispatcher::getInstance();
    d.addTargetedDelegate(&first, -10, true);
    d.addTargetedDelegate(&claimer, 0, true);
    d.addTargetedDelegate(&later, 5, true);
    d.addStandardDelegate(&standard, 0);
    harness.touchBegan(Vec2(1, 1));
    harness.touchMoved(Vec2(2, 2));
    harness.touchEnded(Vec2(3, 3));
    EXPECT_EQ(trace,
              (std::vector<std::string>{"first:began", "claimer:began", "claimer:moved", "claimer:ended"}));
    // The end of the touch must also clear the dispatcher's record of it, not just notify the
    // claimer.
    EXPECT_EQ(d.activeTouchCount(), 0u);
}

// Without swallowing, a claim doesn't hold up the touch: both targeted delegates get it in
// priority order, then the standard one gets it as a set of one. The end follows the same order.
TEST(TouchTest, NonSwallowingClaimersShareTheTouchWithLaterDelegates) {
    EngineHarness harness;
    std::vector<std::string> trace;
    Probe sharer("sharer", &trace), claimer("claimer", &trace), standard("std", &trace);
    TouchDispatcher& d = TouchDispatcher::getInstance();
    d.addTargetedDelegate(&sharer, 0, false);
    d.addTargetedDelegate(&claimer, 1, false);
    d.addStandardDelegate(&standard, 0);
    harness.touchBegan(Vec2(1, 1));
    harness.touchEnded(Vec2(1, 1));
    EXPECT_EQ(trace, (std::vector<std::string>{"sharer:began", "claimer:began", "std:set-began/1",
                                               "sharer:ended", "claimer:ended", "std:set-ended/1"}));
}

TEST(TouchTest, StandardDelegatesGetTheUnswallowedTouchesAsASet) {
    EngineHarness harness;
    std::vector<std::string> trace;
    Probe standard("std", &trace);
    TouchDispatcher& d = TouchDispatcher::getInstance();
    d.addStandardDelegate(&standard, 0);
    // handleTouches takes window positions, as the platform would send them, so the design points
    // are converted first.
    const Vec2 w1 = Director::getInstance().convertToUI(Vec2(10, 10));
    const Vec2 w2 = Director::getInstance().convertToUI(Vec2(20, 20));
    d.handleTouches(TouchPhase::Began, {TouchPoint{1, w1}, TouchPoint{2, w2}});
    // Touch 2 moves on its own, to the place where touch 1 began. Touches are matched by id and
    // not by position, and the set holds just the one that changed.
    d.handleTouches(TouchPhase::Moved, {TouchPoint{2, w1}});
    d.handleTouches(TouchPhase::Ended, {TouchPoint{1, w1}, TouchPoint{2, w2}});
    EXPECT_EQ(trace, (std::vector<std::string>{"std:set-began/2", "std:set-moved/1", "std:set-ended/2"}));
}

// At equal priority the newest registration is asked first: what was put on screen last (a popup's button
// over the HUD below it) gets the touch before what lies under it.
TEST(TouchTest, AtEqualPrioritiesTheNewestRegistrationIsAskedFirst) {
    EngineHarness harness;
    std::vector<std::string> trace;
    // They decline, so that the touch gets round to all three and the full order shows. With no
    // claimer, the end of the tap adds nothing to the trace.
    Probe a("a", &trace, false), b("b", &trace, false), c("c", &trace, false);
    TouchDispatcher& d = TouchDispatcher::getInstance();
    d.addTargetedDelegate(&a, 0, true);
    d.addTargetedDelegate(&b, 0, true);
    d.addTargetedDelegate(&c, 0, true);
    harness.tap(Vec2(5, 5));
    EXPECT_EQ(trace, (std::vector<std::string>{"c:began", "b:began", "a:began"}));
}

TEST(TouchTest, DelegatesRemovedOrAddedDuringDispatchAreSafe) {
    EngineHarness harness;
    std::vector<std::string> trace;
    Probe remover("remover", &trace, false), victim("victim", &trace), added("added", &trace);
    // On the heap, since it is to be deleted in the middle of a dispatch; the other probes live
    // until the test ends.
    auto* doomed = new Probe("doomed", &trace);
    TouchDispatcher& d = TouchDispatcher::getInstance();
    d.addTargetedDelegate(&remover, 0, true);
    d.addTargetedDelegate(&victim, 1, true);
    d.addTargetedDelegate(doomed, 2, true);
    // Runs while the dispatcher is going through its delegates: one entry ahead is removed, one is
    // destroyed and a new one is added behind them.
    remover.onBegan = [&] {
        d.removeDelegate(&victim);
        delete doomed;  // unregisters itself
        d.addTargetedDelegate(&added, 3, true);
        remover.onBegan = nullptr;
    };
    harness.touchBegan(Vec2(5, 5));
    EXPECT_EQ(trace, (std::vector<std::string>{"remover:began"}))
        << "removed delegates get nothing, added wait";
    // Nobody claimed the first touch, as the probe added during it wasn't asked, so its end is
    // silent. The tap after it is a new touch: remover declines again and added claims it.
    harness.touchEnded(Vec2(5, 5));
    harness.tap(Vec2(5, 5));
    EXPECT_EQ(trace,
              (std::vector<std::string>{"remover:began", "remover:began", "added:began", "added:ended"}));
}

TEST(TouchTest, AClaimerRemovedMidTouchGetsNoMore) {
    EngineHarness harness;
    std::vector<std::string> trace;
    Probe claimer("claimer", &trace);
    TouchDispatcher& d = TouchDispatcher::getInstance();
    d.addTargetedDelegate(&claimer, 0, true);
    harness.touchBegan(Vec2(5, 5));
    // The touch is still down and held by this claimer, so the dispatcher has to forget the claim
    // as well as the registration.
    d.removeDelegate(&claimer);
    harness.touchMoved(Vec2(6, 6));
    harness.touchEnded(Vec2(6, 6));
    EXPECT_EQ(trace, (std::vector<std::string>{"claimer:began"}));
}

// A delegate may cancel every touch from its began handler (a popup that opens on touch-down does): the
// touch ends there, the claimers before it hear of the cancel, and nobody after it hears of the touch.
TEST(TouchTest, CancellingEveryTouchFromABeganHandlerEndsTheTouchThere) {
    EngineHarness harness;
    std::vector<std::string> trace;
    Probe earlier("earlier", &trace), opener("opener", &trace), later("later", &trace);
    Probe standard("std", &trace);
    TouchDispatcher& d = TouchDispatcher::getInstance();
    d.addTargetedDelegate(&earlier, -10, false);
    d.addTargetedDelegate(&opener, 0, false);
    d.addTargetedDelegate(&later, 10, true);
    d.addStandardDelegate(&standard, 0);
    // The three targeted probes claim this touch: the first two share it, the third swallows it,
    // and the standard probe gets nothing.
    harness.touchBegan(Vec2(50, 50), 1);  // another finger, already down and claimed
    trace.clear();
    opener.onBegan = [&] {
        opener.onBegan = nullptr;
        d.cancelAllTouches();
    };
    harness.touchBegan(Vec2(5, 5), 2);
    // The first touch's claimers are cancelled in priority order, then the second touch's. For the
    // second that is earlier alone: opener is still inside its began handler, so its claim hasn't
    // reached the dispatcher, and later hasn't been asked.
    EXPECT_EQ(trace, (std::vector<std::string>{"earlier:began", "opener:began", "earlier:cancelled",
                                               "opener:cancelled", "later:cancelled", "earlier:cancelled"}));
    EXPECT_EQ(d.activeTouchCount(), 0u);
    trace.clear();
    harness.touchEnded(Vec2(5, 5), 2);  // no longer down: ignored
    harness.touchEnded(Vec2(50, 50), 1);
    // The cancel ended both touches, so lifting either finger is reported to no one.
    EXPECT_TRUE(trace.empty());

    // The next touch goes round as usual.
    harness.tap(Vec2(5, 5), 2);
    // Later swallows the touch, which is why the standard probe is missing here too.
    EXPECT_EQ(trace, (std::vector<std::string>{"earlier:began", "opener:began", "later:began",
                                               "earlier:ended", "opener:ended", "later:ended"}));
}

TEST(TouchTest, TouchLocationsAreConvertedFromWindowToDesign) {
    EngineHarness harness;
    // A frame with other proportions than the design, so a missing conversion or a missing flip of
    // y would give different numbers.
    Director::getInstance().setFrameSize(Size(1280, 720));
    std::vector<std::string> trace;
    Probe probe("p", &trace);
    TouchDispatcher::getInstance().addTargetedDelegate(&probe, 0, true);
    // Window (640, 180) at 1280x720 is design (400, 360).
    TouchDispatcher::getInstance().handleTouches(TouchPhase::Began, {TouchPoint{0, Vec2(640, 180)}});
    // 640 is the middle of the window's width. 180 is a quarter of 720 down from the top; design y
    // grows upwards, so that is three quarters of 480, or 360.
    EXPECT_NEAR(probe.last.x, 400.0f, 1e-3);
    EXPECT_NEAR(probe.last.y, 360.0f, 1e-3);
    harness.touchEnded(Vec2(100, 50));  // the harness converts design to window and back
    EXPECT_NEAR(probe.last.x, 100.0f, 1e-3);
    EXPECT_NEAR(probe.last.y, 50.0f, 1e-3);
}

// Id 9 has not begun, so there is no claimer to tell, although a delegate that would claim it is
// registered.
TEST(TouchTest, UnknownTouchesAreIgnored) {
    EngineHarness harness;
    std::vector<std::string> trace;
    Probe probe("p", &trace);
    TouchDispatcher::getInstance().addTargetedDelegate(&probe, 0, true);
    harness.touchMoved(Vec2(1, 1), 9);
    harness.touchEnded(Vec2(1, 1), 9);
    EXPECT_TRUE(trace.empty());
}

namespace {

// A layer that logs the touches and back keys it gets. It overrides both kinds of began, so the
// trace shows which touch mode it was registered with; ends are not logged.
class TouchLayer : public Layer {
public:
    static TouchLayer* create(std::vector<std::string>* trace, const std::string& name) {
        auto* layer = new TouchLayer();
        layer->init();
        // Has to be set before the layer can receive an event, since the callbacks use the pointer
        // without a check.
        layer->trace_ = trace;
        layer->setName(name);
        layer->autorelease();
        return layer;
    }
    bool touchBegan(Touch*) override {
        trace_->push_back(getName() + ":began");
        return true;
    }
    void touchesBegan(const TouchSet&) override { trace_->push_back(getName() + ":set-began"); }
    void keyBackClicked() override { trace_->push_back(getName() + ":back"); }

private:
    std::vector<std::string>* trace_ = nullptr;
};

}  // namespace

TEST(TouchTest, LayersRegisterWhileRunningAndTheBackKeyReachesKeypadLayers) {
    EngineHarness harness;
    std::vector<std::string> trace;
    Scene* scene = Scene::create();
    TouchLayer* multi = TouchLayer::create(&trace, "multi");
    // Keeps the default touch mode, which delivers sets: after the popup has gone, its entry reads
    // "set-began".
    multi->setTouchEnabled(true);
    TouchLayer* popup = TouchLayer::create(&trace, "popup");
    popup->setTouchMode(TouchMode::OneByOne);
    popup->setTouchPriority(-200);
    popup->setTouchEnabled(true);
    popup->setKeypadEnabled(true);
    TouchLayer* other = TouchLayer::create(&trace, "other");
    other->setKeypadEnabled(true);
    scene->addChild(multi);
    scene->addChild(popup);
    scene->addChild(other);
    // Enabling touches on a layer that isn't on stage just stores the wish; registration follows
    // when the scene runs.
    EXPECT_FALSE(TouchDispatcher::getInstance().hasDelegate(popup)) << "not running yet";
    harness.runScene(scene);
    EXPECT_TRUE(TouchDispatcher::getInstance().hasDelegate(popup));

    harness.tap(Vec2(400, 240));
    EXPECT_EQ(trace, (std::vector<std::string>{"popup:began"})) << "the swallowing popup takes it";
    trace.clear();
    // The return value is the number of layers reached. The back key isn't swallowed: it goes on
    // from popup to other, and skips multi, which hasn't enabled the keypad.
    EXPECT_EQ(harness.backKey(), 2);
    EXPECT_EQ(trace, (std::vector<std::string>{"popup:back", "other:back"}));

    trace.clear();
    // Leaving the scene withdraws the popup from touches and keys alike, so the same tap now gets
    // through to multi and the back key reaches one layer.
    popup->removeFromParent();
    harness.tap(Vec2(400, 240));
    EXPECT_EQ(harness.backKey(), 1);
    EXPECT_EQ(trace, (std::vector<std::string>{"multi:set-began", "other:back"}));
    multi->setTouchEnabled(false);
    // On a running layer, switching touches off takes effect at once, without waiting for a frame
    // or for the layer to leave.
    EXPECT_FALSE(TouchDispatcher::getInstance().hasDelegate(multi));
}

TEST(TouchTest, ColourLayersTakeTheirColoursOpacityAndSize) {
    EngineHarness harness;
    // The fourth component becomes the opacity and the other three the colour, which are read back
    // separately.
    LayerColor* layer = LayerColor::create(Color4B(0, 0, 0, 180), 801, 481);
    EXPECT_EQ(layer->getOpacity(), 180);
    EXPECT_EQ(layer->getColor(), Color3B(0, 0, 0));
    EXPECT_EQ(layer->getContentSize(), Size(801, 481));
    layer->changeWidth(10);
    // Changing the width leaves the height of 481 alone.
    EXPECT_EQ(layer->getContentSize(), Size(10, 481));
    // Created without a size, a colour layer covers the whole design area.
    EXPECT_EQ(LayerColor::create(Color4B(1, 2, 3, 4))->getContentSize(), kDesignSize);

    LayerGradient* gradient = LayerGradient::create(Color4B(10, 20, 30, 40), Color4B(50, 60, 70, 80));
    EXPECT_EQ(gradient->getStartColor(), Color3B(10, 20, 30));
    EXPECT_EQ(gradient->getStartOpacity(), 40);
    EXPECT_EQ(gradient->getEndColor(), Color3B(50, 60, 70));
    EXPECT_EQ(gradient->getEndOpacity(), 80);
    // No direction was given to create, so this is the default.
    EXPECT_EQ(gradient->getVector(), Vec2(0, -1));
    gradient->setScaleX(0.5f);
    // One half is exact in binary, so the floats can be compared for equality.
    EXPECT_EQ(gradient->getScaleX(), 0.5f);
}
