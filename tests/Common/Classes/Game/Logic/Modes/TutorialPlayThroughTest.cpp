// The four tutorials played to their end by the launched application, as the main command plays them,
// with a new player's hand at the local seat: it taps where the overlay points, answers the popups by
// tapping their buttons and holds the throw button of the dice board. Every tutorial step reached is
// recorded and compared with the committed list golden/tutorial<id>_steps.txt
// (MORVEL_UPDATE_GOLDEN=1 writes the lists again). A tutorial that stalls fails with the step it
// stalled at, by the frame cap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Common/Classes/Game/Match/MatchAppFixture.h"
#include "Common/Classes/Game/Match/NewPlayerHand.h"
#include "Common/Classes/Game/Match/OfflineMatch.h"

#ifndef MORVEL_MODES_GOLDEN_DIR
#error "MORVEL_MODES_GOLDEN_DIR must name the folder of the golden step lists"
#endif

namespace {

// About 25 minutes of game time: far more than a tutorial takes.
constexpr std::uint64_t kFrameCap = 45ULL * 60 * 25;
// The tutorials the sample board does not fit wait for ever at a step: about 8 minutes of game time,
// well after the last step they reach.
constexpr std::uint64_t kPartialFrameCap = 45ULL * 60 * 8;

// What one play-through saw.
struct PlayThrough {
    OfflineMatchOutcome outcome;
    std::string transcript;
    std::vector<int> steps;
    std::vector<int> lessonTargets;
    // The dice the board showed once step 25's throw was revealed.
    std::pair<int, int> diceAtPerfectThrow{0, 0};
    // The even-odd bet's rest counters each time they changed.
    std::vector<std::pair<int, int>> betCounters;
    int touches = 0;
    std::string lastAim;
    std::uint64_t lastStepFrame = 0;  // the frame the last step was reached in
};

std::string GoldenPath(int gameId) {
    return std::string(MORVEL_MODES_GOLDEN_DIR) + "/tutorial" + std::to_string(gameId) + "_steps.txt";
}

std::string StepList(const std::vector<int>& steps) {
    std::ostringstream out;
    for (int step : steps)
        out << step << "\n";
    return out.str();
}

class TutorialPlayThroughTest : public match_test::MatchAppTest {
protected:
    static PlayThrough Play(int gameId, std::uint64_t frameCap = kFrameCap) {
        PlayThrough seen;
        OfflineMatchSetup setup;
        setup.gameId = gameId;
        setup.tutorial = true;
        setup.seed = gameId;
        setup.frameCap = frameCap;
        std::string error;
        EXPECT_TRUE(SeatPlan::Parse("touch", &setup.seats, &error)) << error;
        NewPlayerHand hand;
        std::ostringstream transcript;
        seen.outcome = OfflineMatch::Play(setup, transcript, [&](std::uint64_t frame) { hand.Step(frame); });
        seen.steps = hand.StepsReached();
        seen.lastStepFrame = hand.LastStepFrame();
        seen.lessonTargets = hand.LessonTargets();
        seen.diceAtPerfectThrow = hand.PerfectThrowDice();
        seen.betCounters = hand.BetCounters();
        seen.transcript = transcript.str();
        seen.touches = hand.Touches();
        seen.lastAim = hand.LastAim();
        return seen;
    }

    static void CompareWithGolden(int gameId, const std::vector<int>& steps) {
        const std::string path = GoldenPath(gameId);
        const std::string actual = StepList(steps);
        const char* update = std::getenv("MORVEL_UPDATE_GOLDEN");
        if (update != nullptr && std::string(update) == "1") {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << actual;
            ASSERT_TRUE(out.good()) << "could not write " << path;
            return;
        }
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in.good()) << "no golden step list " << path << " (MORVEL_UPDATE_GOLDEN=1 writes it)";
        std::ostringstream golden;
        golden << in.rdbuf();
        EXPECT_EQ(actual, golden.str()) << "the steps of tutorial " << gameId << " differ from " << path;
    }
};

bool Reached(const PlayThrough& seen, int step) {
    for (int s : seen.steps)
        if (s == step) return true;
    return false;
}

std::string Describe(const PlayThrough& seen) {
    const int at = seen.steps.empty() ? -1 : seen.steps.back();
    std::ostringstream out;
    out << "last step " << at << " (reached in frame " << seen.lastStepFrame << ") after "
        << seen.outcome.frames << " frames and " << seen.touches << " touches (last aim: " << seen.lastAim
        << ")\nsteps:\n"
        << StepList(seen.steps) << "\ntranscript tail:\n"
        << seen.transcript.substr(seen.transcript.size() > 3000 ? seen.transcript.size() - 3000 : 0);
    return out.str();
}

void KeepTranscript(int gameId, const PlayThrough& seen) {
    // MORVEL_TUTORIAL_TRANSCRIPTS=<folder> keeps the printed matches, to see what a change of rules did.
    if (const char* folder = std::getenv("MORVEL_TUTORIAL_TRANSCRIPTS")) {
        std::ofstream(std::string(folder) + "/tutorial" + std::to_string(gameId) + ".txt") << seen.transcript;
    }
}

// One tutorial of the table below: where it starts and ends, and the local seat's first landing (its
// scripted first throw walked forwards from the start, away from the seat's previous cell).
struct TutorialCase {
    int gameId;
    int firstStep;
    int lastStep;              // the step it ends at
    bool ends;                 // played to its end (else only as far as the sample board lets it)
    const char* firstLanding;  // a line of the printed match
};

void PrintTo(const TutorialCase& c, std::ostream* out) {
    *out << "tutorial " << c.gameId;
}

class TutorialPlayThroughCases : public TutorialPlayThroughTest,
                                 public ::testing::WithParamInterface<TutorialCase> {};

// Each tutorial, played by touch from its first step: to the end of the match (the result shown, the
// lobby running) where the sample boards fit its script, else until the frame cap. What it reached is
// compared with its golden list (MORVEL_UPDATE_GOLDEN=1 writes it again).
TEST_P(TutorialPlayThroughCases, IsPlayedByTouchThroughItsSteps) {
    const TutorialCase& c = GetParam();
    const PlayThrough seen = Play(c.gameId, c.ends ? kFrameCap : kPartialFrameCap);
    KeepTranscript(c.gameId, seen);
    std::cout << "tutorial " << c.gameId << ": " << seen.steps.size() << " steps, last "
              << (seen.steps.empty() ? -1 : seen.steps.back()) << ", " << seen.outcome.frames << " frames, "
              << seen.touches << " touches\n";
    ASSERT_FALSE(seen.steps.empty()) << Describe(seen);
    EXPECT_EQ(seen.steps.front(), c.firstStep);
    EXPECT_GT(seen.touches, 0) << "the tutorial was played by touch";
    EXPECT_NE(seen.transcript.find(c.firstLanding), std::string::npos)
        << "the local seat's first move leaves the start away from its previous cell: " << Describe(seen);
    if (c.ends) {
        ASSERT_EQ(seen.outcome.result, OfflineMatchOutcome::Ended)
            << "tutorial " << c.gameId << " stalled: " << Describe(seen);
        EXPECT_EQ(seen.steps.back(), c.lastStep) << "the tutorial's last step, its end";
    } else {
        EXPECT_NE(seen.outcome.result, OfflineMatchOutcome::Abandoned) << Describe(seen);
        // Where it stands, for the next board that fits more of its script.
        std::cout << Describe(seen).substr(0, Describe(seen).find("\nsteps:")) << "\n";
    }
    CompareWithGolden(c.gameId, seen.steps);
}

INSTANTIATE_TEST_SUITE_P(Tutorials, TutorialPlayThroughCases,
                         ::testing::Values(TutorialCase{1001, 0, 34, true, "r01 red: lands on step 7 "},
                                           TutorialCase{1002, 39, 79, true, "r01 red: lands on step 6 "},
                                           TutorialCase{1003, 112, 111, true, "r01 red: lands on step 7 "},
                                           TutorialCase{1004, 135, 154, true, "r01 red: lands on step 4 "}));

// The lesson of the perfect throw shows 4 and 5 whatever the reply held.
TEST_F(TutorialPlayThroughTest, TheFirstTutorialsPerfectThrowShowsFourAndFive) {
    const PlayThrough seen = Play(1001);
    ASSERT_TRUE(Reached(seen, 25)) << Describe(seen);
    EXPECT_EQ(seen.diceAtPerfectThrow, std::make_pair(4, 5)) << "the perfect throw of step 25";
}

// The even-odd lessons of the second tutorial cost nothing and count down 3/3, 2/3, 1/3.
TEST_F(TutorialPlayThroughTest, TheSecondTutorialsEvenOddBetCountsDownByTouch) {
    const PlayThrough seen = Play(1002);
    ASSERT_TRUE(Reached(seen, 59)) << "the third even-odd lesson: " << Describe(seen);
    const std::vector<std::pair<int, int>> counters = {{3, 3}, {2, 3}, {1, 3}};
    EXPECT_EQ(seen.betCounters, counters) << "the even-odd bet's rest counters";
    EXPECT_TRUE(Reached(seen, 63)) << "the siege lesson: " << Describe(seen);
}

// The fourth tutorial's artifice lessons aim the card in the script's order: fortress 2004, then the
// player-target card's slot (the lesson's 1), then fortresses 2001 and 2009; each was chosen by touch.
TEST_F(TutorialPlayThroughTest, TheFourthTutorialsLessonsAimInOrder) {
    const PlayThrough seen = Play(1004);
    ASSERT_EQ(seen.outcome.result, OfflineMatchOutcome::Ended) << Describe(seen);
    ASSERT_TRUE(Reached(seen, 154)) << "the last lesson: " << Describe(seen);
    const std::vector<int> order = {2004, 1, 2001, 2009};
    EXPECT_EQ(seen.lessonTargets, order) << "the lessons' targets";
    for (const char* chosen : {"r03 red: takes fortress 2004 from yellow", "r04 red: steals ",
                               "r05 red: swaps fortress 2001 for fortress 2009 of "})
        EXPECT_NE(seen.transcript.find(chosen), std::string::npos) << chosen << "\n" << Describe(seen);
}

}  // namespace
