// Whole offline matches: four computer seats on every shipped board, the shipped tables, the on-device
// rules answering every request through the communicator, and presentation fakes that take their
// time. Each seeded match must end with a winner or at the round limit within a bounded number of
// frames, and leave the match for the lobby once.
#include <cstdio>
#include <map>

#include "Common/Classes/Game/Logic/ShippedMatchRig.h"
#include "Common/Classes/Game/Logic/TestComputerPlayer.h"

namespace {

using namespace shippedmatch;

// What one match leaves behind: the run's own figures and the sum of the four seats' Action
// counters, so the test can add up several matches.
struct MatchOutcome {
    MatchRun run;
    std::map<int, int> actions;  // Actions given to the seats, by kind
};

class OfflineMatch : public ShippedMatchTest {
public:
    // Plays one match to its end or to the frame cap. The dice and popup fakes are locals whose
    // addresses go into the setup, so they must stay in scope until PlayShippedMatch returns. The
    // same seed and size limit give the seats of one match a common style.
    MatchOutcome Play(int stage, const std::string& mapFile, unsigned long long seed, int largestSize) {
        MatchOutcome outcome;
        FakeDice dice;
        FakePopUps popUps;
        std::vector<std::shared_ptr<TestComputerPlayer>> seats;
        MatchSetup setup;
        setup.stage = stage;
        setup.mapFile = mapFile;
        setup.seed = seed;
        setup.dice = &dice;
        setup.popUps = &popUps;
        setup.beforeStart = [&](GameLogicBase& logic) {
            // The maker captures seats and largestSize by reference, so it may run only while Play
            // is on the stack. It is set in beforeStart because the seats must be made by it when
            // the match starts.
            logic.SetPlayerLogicMaker(
                [&](const GamePlayerData&, _GAMEOBJECT_SET* objects, ArtificeEvent& hand) {
                    // The extra shared pointer kept here lets the counters be read after the match
                    // has finished with its seats.
                    seats.push_back(std::make_shared<TestComputerPlayer>(objects, hand, largestSize));
                    return seats.back();
                });
        };
        outcome.run = PlayShippedMatch(setup);
        for (const auto& seat : seats) {
            // Adds seat by seat: if two seats got kind 5 three and four times, the entry for 5
            // becomes 7.
            for (const auto& entry : seat->actions)
                outcome.actions[entry.first] += entry.second;
        }
        return outcome;
    }
};

TEST_F(OfflineMatch, SeededMatchesOfFourComputerSeatsEndOnEveryShippedBoard) {
    const auto boards = Boards();
    ASSERT_EQ(boards.size(), 4u);
    int matches = 0;
    long frames = 0;
    int longest = 0;
    std::map<int, int> actions;
    for (const auto& board : boards) {
        // The pairs are a seed and the largest fortress size the seats build. Two seeds play
        // without a tight limit, the others stop at Small and Medium, which gives matches of a
        // different course.
        for (const auto& style :
             std::vector<std::pair<unsigned long long, int>>{{11, EFortressSize::XLarge},
                                                             {23, EFortressSize::XLarge},
                                                             {37, EFortressSize::Small},
                                                             {41, EFortressSize::Medium}}) {
            const unsigned long long seed = style.first;
            SCOPED_TRACE(board.second + " seed " + std::to_string(seed));
            const MatchOutcome played = Play(board.first, board.second, seed, style.second);
            for (const auto& entry : played.actions)
                actions[entry.first] += entry.second;
            const MatchRun& outcome = played.run;
            EXPECT_TRUE(outcome.ended) << "the match did not end within " << kFrameCap << " frames";
            EXPECT_LT(outcome.frames, kFrameCap);
            const bool roundLimit = outcome.rounds >= 31;
            const bool lastStanding = outcome.bankrupt == 3;
            // A Bankruptcy finish needs a reason: round 31 reached or three seats bankrupt. With
            // round 12 and two bankrupt, the three terms are false and the check fails; another
            // winning kind passes here and is bounded by the range checks below.
            EXPECT_TRUE(roundLimit || lastStanding ||
                        outcome.resultKind != GamePlayingData::EWinning::Bankruptcy)
                << "a bankruptcy finish leaves one seat";
            EXPECT_GE(outcome.resultKind, GamePlayingData::EWinning::Bankruptcy);
            EXPECT_LE(outcome.resultKind, GamePlayingData::EWinning::Turn);
            // A finish by turns has to come exactly at the limit, neither in an earlier round nor
            // after running past it.
            if (outcome.resultKind == GamePlayingData::EWinning::Turn) {
                EXPECT_EQ(outcome.rounds, 31);
            }
            std::printf("[ match    ] %s seed %llu: %d frames, round %d, winning kind %d, %d bankrupt\n",
                        board.second.c_str(), seed, outcome.frames, outcome.rounds, outcome.resultKind,
                        outcome.bankrupt);
            ++matches;
            frames += outcome.frames;
            longest = std::max(longest, outcome.frames);
        }
    }
    std::printf("[ matches  ] %d matches, %ld frames in all, the longest %d frames (cap %d)\n", matches,
                frames, longest, kFrameCap);
    // Four boards times four styles. The count catches a shortened list of styles, which would
    // otherwise pass with fewer matches.
    EXPECT_EQ(matches, 16);
    for (const auto& entry : actions)
        std::printf("[ actions  ] kind %d: %d\n", entry.first, entry.second);
}

}  // namespace
