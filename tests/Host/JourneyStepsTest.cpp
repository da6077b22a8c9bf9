// The journey's walk over its table of steps: the steps in order with their lines, a step that is not
// reached within its time-out stops the walk there, a step that gives up stops it with its reason, and
// nothing runs once the walk is over.
#include "Common/Classes/App/Journey/JourneySteps.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using journey::Step;
using journey::Walk;

// A step reached on its n-th frame (never when n is 0).
Step ReachedOn(const std::string& name, std::uint64_t n, std::uint64_t timeout) {
    return {name, timeout, [n](Walk& walk) { return n != 0 && walk.StepFrames() >= n; }};
}

std::uint64_t RunOut(Walk& walk, std::uint64_t cap = 1000) {
    std::uint64_t frames = 0;
    while (!walk.Over() && frames < cap) {
        walk.Frame();
        ++frames;
    }
    return frames;
}

TEST(JourneyStepsTest, TheStepsAreTakenInOrderEachWithItsLines) {
    std::ostringstream out;
    Walk walk({ReachedOn("first", 3, 10),
               ReachedOn("second", 1, 10),
               {"third", 10,
                [](Walk& w) {
                    w.Screen("lobby");
                    w.Screen("lobby");  // once per step
                    if (w.Phase() == 0 && w.PhaseFrames() >= 2) w.SetPhase(1);
                    return w.Phase() == 1 && w.PhaseFrames() >= 2;
                }}},
              &out);
    EXPECT_EQ(walk.FrameBudget(), 30u);
    EXPECT_EQ(RunOut(walk), 3u + 1u + 4u);
    EXPECT_TRUE(walk.Over());
    EXPECT_TRUE(walk.Finished());
    EXPECT_EQ(walk.StoodAt(), "");
    EXPECT_EQ(walk.StepsReached(), 3u);
    EXPECT_EQ(out.str(),
              "journey: step 1/3 first\njourney: reached first\n"
              "journey: step 2/3 second\njourney: reached second\n"
              "journey: step 3/3 third\njourney: screen lobby\njourney: reached third\n");
}

// Each step counts its own frames against its own time-out; the walk stops at the one that ran out.
TEST(JourneyStepsTest, AStepNotReachedWithinItsTimeOutStopsTheWalkThere) {
    struct Case {
        std::uint64_t reachedOn;
        std::uint64_t timeout;
        bool finished;
    };
    const Case cases[] = {{5, 5, true}, {6, 5, false}, {0, 7, false}, {1, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("reached on " + std::to_string(c.reachedOn) + ", time-out " + std::to_string(c.timeout));
        std::ostringstream out;
        bool lastRan = false;
        Walk walk({ReachedOn("login", 2, 4),
                   ReachedOn("shop", c.reachedOn, c.timeout),
                   {"log-out", 4, [&lastRan](Walk&) { return lastRan = true; }}},
                  &out);
        const std::uint64_t frames = RunOut(walk);
        EXPECT_TRUE(walk.Over());
        EXPECT_EQ(walk.Finished(), c.finished);
        EXPECT_EQ(lastRan, c.finished);
        if (c.finished) continue;
        EXPECT_EQ(walk.StoodAt(), "shop");
        EXPECT_EQ(walk.StoodAtFrames(), c.timeout);
        EXPECT_EQ(frames, 2 + c.timeout) << "it ends on the step's last frame";
        EXPECT_EQ(walk.StepsReached(), 1u);
        EXPECT_NE(out.str().find("journey: stood at step shop: not reached within its time-out of " +
                                 std::to_string(c.timeout) + " frames\n"),
                  std::string::npos)
            << out.str();
        EXPECT_EQ(out.str().find("log-out"), std::string::npos);
    }
}

TEST(JourneyStepsTest, AStepThatGivesUpStopsTheWalkWithItsReason) {
    int after = 0;
    std::ostringstream out2;
    Walk failing({{"quick match", 100,
                   [](Walk& w) {
                       if (w.StepFrames() < 3) return false;
                       w.Fail("the lobby answered with a notice");
                       return true;  // what it says after giving up does not count
                   }},
                  {"after", 10, [&after](Walk&) { return ++after > 0; }}},
                 &out2);
    EXPECT_EQ(RunOut(failing), 3u);
    EXPECT_FALSE(failing.Finished());
    EXPECT_EQ(failing.StoodAt(), "quick match");
    EXPECT_EQ(failing.Why(), "the lobby answered with a notice");
    EXPECT_EQ(failing.Current(), "");
    EXPECT_EQ(after, 0) << "the step after it never ran";
    failing.Frame();
    EXPECT_EQ(failing.FramesRun(), 3u) << "nothing runs once the walk is over";
    EXPECT_EQ(out2.str(),
              "journey: step 1/2 quick match\n"
              "journey: stood at step quick match: the lobby answered with a notice\n");
}

TEST(JourneyStepsTest, AnEmptyTableIsFinishedAndABudgetThatOverflowsIsCapped) {
    Walk empty({}, nullptr);
    EXPECT_TRUE(empty.Over());
    EXPECT_TRUE(empty.Finished());
    Walk huge({ReachedOn("a", 1, ~0ULL), ReachedOn("b", 1, 5)}, nullptr);
    EXPECT_EQ(huge.FrameBudget(), ~0ULL);
}

}  // namespace
