// Whole offline matches played by the real controllers: four computer seats of each policy, and a local
// seat on automatic play against three computer seats, on every shipped board, with the shipped tables,
// the on-device rules answering every request and presentation fakes that take their time (the hidden
// casino plays its rounds, the automatic gauge stops by itself). Each seeded match must end with a
// winner or at the round limit within a bounded number of frames, and leave for the lobby once.
#include <cstdio>
#include <map>

#include "Common/Classes/Game/Logic/AIPlayerLogic.h"
#include "Common/Classes/Game/Logic/LocalPlayerLogicWithAI.h"
#include "Common/Classes/Game/Logic/Players/SeatRig.h"
#include "Common/Classes/Game/Logic/ShippedMatchRig.h"

namespace {

using namespace seattest;
using namespace shippedmatch;
using L = AIPlayerLogic::EAIPlayer;

// The policy of a match whose first seat is the local one playing automatically.
constexpr int kLocalAutoPlay = -1;

// A computer seat that counts the Actions it is given.
class CountingComputer : public AIPlayerLogic {
public:
    // The map is borrowed, not owned. It must outlive the controller, and the seats of a match
    // share one map, so the counts are totals over the match.
    CountingComputer(int level, _GAMEOBJECT_SET* objects, ArtificeEvent& hand, std::map<int, int>* counts)
        : AIPlayerLogic(level, objects, hand), m_counts(counts) {}
    // Counts first and then lets the real controller act, so the play itself is unchanged. A kind
    // seen for the first time starts from zero.
    void Progress(const Action& action) override {
        ++(*m_counts)[action.kind];
        AIPlayerLogic::Progress(action);
    }

private:
    std::map<int, int>* m_counts;
};

// Extends the rig's own run record, so that the rig's part can be assigned alone without losing
// what was collected here.
struct MatchOutcome : MatchRun {
    int casinos = 0;
    std::vector<std::string> controllers;
    std::map<int, int> actions;  // Actions given to the computer seats of the policy matches, by kind
};

class SeatMatches : public ShippedMatchTest {
public:
    // Plays one match to its end. The fakes and the outcome are locals that the setup reaches by
    // pointer and by reference, so the callbacks may be used only while PlayShippedMatch runs.
    MatchOutcome Play(int stage, const std::string& mapFile, unsigned long long seed, int policy) {
        MatchOutcome outcome;
        GaugeDice dice;
        SeatPopUpSet popUps;
        MatchSetup setup;
        setup.stage = stage;
        setup.mapFile = mapFile;
        setup.seed = seed;
        setup.localFirst = policy == kLocalAutoPlay;
        setup.sessionGameId = stage;
        setup.dice = &dice;
        setup.popUps = &popUps;
        // The battle popup reads a seat's generals through this pointer. Without it the popup
        // would offer an empty list and no button.
        setup.prepare = [&](GamePlayingData& match) { popUps.match = &match; };
        setup.beforeStart = [&](GameLogicBase& logic) {
            // Returning here leaves the machine's own maker in place, so the automatic match also
            // tests which controller each type of seat gets.
            if (policy == kLocalAutoPlay) return;
            logic.SetPlayerLogicMaker(
                [policy, &outcome](const GamePlayerData&, _GAMEOBJECT_SET* objects,
                                   ArtificeEvent& hand) -> std::shared_ptr<PlayerLogic> {
                    return std::make_shared<CountingComputer>(policy, objects, hand, &outcome.actions);
                });
        };
        // Notes the kind of each controller in seat order, so a test can tell that the intended
        // ones were playing.
        setup.afterStart = [&](GameLogicBase& logic) {
            for (const auto& controller : logic.GetPlayerLogics()) {
                if (dynamic_cast<LocalPlayerLogicWithAI*>(controller.get()) != nullptr) {
                    outcome.controllers.push_back("auto");
                } else if (auto* ai = dynamic_cast<AIPlayerLogic*>(controller.get())) {
                    outcome.controllers.push_back("computer " + Str(ai->GetLevel()));
                } else {
                    outcome.controllers.push_back("other");
                }
            }
        };
        // The gauge goes first, so a stop it reaches is already visible when the board ticks in
        // the same frame.
        setup.tickDice = [&] {
            dice.TickGauge();
            dice.Tick();
        };
        setup.tickPopUps = [&] { popUps.TickAll(); };
        // Assigns only the MatchRun part. A plain assignment to the whole outcome would wipe the
        // controllers and Action counts filled in during the match.
        static_cast<MatchRun&>(outcome) = PlayShippedMatch(setup);
        // The set keeps each casino it made, so the size is the number opened during the match.
        outcome.casinos = static_cast<int>(popUps.casinos.size());
        return outcome;
    }

    // Checks that hold for any finished match, followed by what each way of winning requires of
    // the round and the bankrupt seats.
    void CheckEnded(const MatchOutcome& outcome) {
        EXPECT_TRUE(outcome.ended) << "the match did not end within " << kFrameCap << " frames";
        EXPECT_LT(outcome.frames, kFrameCap);
        EXPECT_GE(outcome.resultKind, GamePlayingData::EWinning::Bankruptcy);
        EXPECT_LE(outcome.resultKind, GamePlayingData::EWinning::Turn);
        // A match stopped by the round limit reports round 31.
        if (outcome.resultKind == GamePlayingData::EWinning::Turn) {
            EXPECT_EQ(outcome.rounds, 31);
        }
        if (outcome.resultKind == GamePlayingData::EWinning::Bankruptcy) {
            // With four seats, three bankruptcies leave one winner.
            EXPECT_EQ(outcome.bankrupt, 3) << "a bankruptcy finish leaves one seat";
        }
    }
};

// Individual matches may go without a casino or a drawn card, so those two checks are made on the
// totals over all boards and policies.
TEST_F(SeatMatches, FourComputerSeatsOfEachPolicyEndOnEveryShippedBoard) {
    const auto boards = Boards();
    ASSERT_EQ(boards.size(), 4u);
    int matches = 0;
    int casinos = 0;
    long frames = 0;
    int longest = 0;
    std::map<int, int> actions;
    for (int policy : {L::Idiot, L::Smart, L::Tutorial, L::Genius}) {
        for (const auto& board : boards) {
            // Each policy has its own fixed seed, shared by the boards: a policy value of 1 gives
            // 101 + 7 = 108. A failing match can therefore be replayed exactly.
            const unsigned long long seed = 101 + static_cast<unsigned long long>(policy) * 7;
            SCOPED_TRACE(board.second + " policy " + Str(policy));
            const MatchOutcome outcome = Play(board.first, board.second, seed, policy);
            // Confirms that the maker was used for all four seats, at the requested level.
            EXPECT_EQ(outcome.controllers, std::vector<std::string>(4, "computer " + Str(policy)));
            CheckEnded(outcome);
            std::printf(
                "[ match    ] %s policy %d: %d frames, round %d, winning kind %d, %d bankrupt, %d casinos\n",
                board.second.c_str(), policy, outcome.frames, outcome.rounds, outcome.resultKind,
                outcome.bankrupt, outcome.casinos);
            ++matches;
            frames += outcome.frames;
            longest = std::max(longest, outcome.frames);
            casinos += outcome.casinos;
            for (const auto& entry : outcome.actions)
                actions[entry.first] += entry.second;
        }
    }
    std::printf("[ matches  ] %d matches, %ld frames in all, the longest %d frames (cap %d), %d casinos\n",
                matches, frames, longest, kFrameCap, casinos);
    for (const auto& entry : actions)
        std::printf("[ actions  ] kind %d: %d\n", entry.first, entry.second);
    // Four policies on four boards.
    EXPECT_EQ(matches, 16);
    EXPECT_GT(casinos, 0) << "the hidden casino was played";
    // Indexing a kind that was never counted yields 0, so the check fails cleanly instead of
    // throwing.
    EXPECT_GT(actions[PlayerLogic::EAction::UseArtifice], 0) << "drawn cards were played";
}

// Uses the machine's own controllers instead of the counting ones, so the Action counts stay empty
// here and aren't checked.
TEST_F(SeatMatches, ALocalSeatOnAutomaticPlayAgainstThreeComputersEndsOnEveryShippedBoard) {
    const auto boards = Boards();
    ASSERT_EQ(boards.size(), 4u);
    int matches = 0;
    long frames = 0;
    int longest = 0;
    for (const auto& board : boards) {
        // Two fixed seeds on each of the four boards give the 8 matches expected at the end.
        for (unsigned long long seed : {5ULL, 17ULL}) {
            SCOPED_TRACE(board.second + " seed " + Str(static_cast<int>(seed)));
            const MatchOutcome outcome = Play(board.first, board.second, seed, kLocalAutoPlay);
            // The local seat comes first, and the three computer seats play at level 1.
            EXPECT_EQ(outcome.controllers,
                      (std::vector<std::string>{"auto", "computer 1", "computer 1", "computer 1"}))
                << "the machine makes the controllers by seat type";
            CheckEnded(outcome);
            std::printf(
                "[ match    ] %s seed %llu (automatic local seat): %d frames, round %d, winning kind %d, "
                "%d bankrupt\n",
                board.second.c_str(), seed, outcome.frames, outcome.rounds, outcome.resultKind,
                outcome.bankrupt);
            ++matches;
            frames += outcome.frames;
            longest = std::max(longest, outcome.frames);
        }
    }
    std::printf("[ matches  ] %d matches, %ld frames in all, the longest %d frames (cap %d)\n", matches,
                frames, longest, kFrameCap);
    EXPECT_EQ(matches, 8);
}

}  // namespace
