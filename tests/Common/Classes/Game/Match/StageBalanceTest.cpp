// The sample stages make a game: each is played over 20 seeds with the local seat on automatic play
// against the stage's own computer players, the way the main command plays it; each is won at least
// twice and lost at least twice, every computer seat buys at least one fortress in every match that lasts
// ten rounds (a match the local seat wins sooner may give a seat no free fortress to stop on) and in one
// match at least, and every match prints every change of its seats' soldiers. Under the sanitizers the same
// matches are played for fewer seeds (they take far longer there), so only the purchases and the soldiers are
// checked.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Common/Classes/Game/Match/MatchAppFixture.h"
#include "Common/Classes/Game/Match/MatchTranscript.h"
#include "Common/Classes/Game/Match/OfflineMatch.h"
#include "Common/Classes/Game/Match/TranscriptLedger.h"

#if defined(__SANITIZE_ADDRESS__)
#define MORVEL_SANITIZED_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
#define MORVEL_SANITIZED_BUILD 1
#endif
#endif

namespace {

constexpr int kStages = 14;
constexpr int kSeeds = 20;
#if defined(MORVEL_SANITIZED_BUILD)
constexpr int kSeedsPlayed = 3;
#else
constexpr int kSeedsPlayed = kSeeds;
#endif
constexpr int kAtLeast = 2;
// A computer seat buys a fortress in every match of at least this many rounds.
constexpr int kRoundsToBuy = 10;

class StageBalanceTest : public match_test::MatchAppTest, public ::testing::WithParamInterface<int> {};

TEST_P(StageBalanceTest, IsWonAndLostOverTwentySeedsAndEveryComputerBuys) {
    const int stage = GetParam();
    int won = 0;
    int lost = 0;
    std::map<int, int> buyers;  // computer colour -> the matches it bought in
    for (int seed = 1; seed <= kSeedsPlayed; ++seed) {
        OfflineMatchSetup setup;
        setup.gameId = stage;
        setup.seed = seed;
        std::string error;
        ASSERT_TRUE(OfflineMatch::Check(setup, &error)) << error;
        std::ostringstream transcript;
        const OfflineMatchOutcome outcome = OfflineMatch::Play(setup, transcript);
        const std::string where =
            "morvel --stage " + std::to_string(stage) + " --seed " + std::to_string(seed);
        ASSERT_EQ(outcome.result, OfflineMatchOutcome::Ended) << where << " did not end";
        (outcome.localWon ? won : lost) += 1;
        EXPECT_EQ(outcome.computerSeats.size(), OfflineMatch::StageSeats(stage).size() - 1) << where;
        for (int colour : outcome.computerSeats) {
            const auto bought = outcome.purchases.find(colour);
            const bool buys = bought != outcome.purchases.end() && bought->second > 0;
            buyers[colour] += buys ? 1 : 0;
            EXPECT_TRUE(buys || outcome.rounds < kRoundsToBuy)
                << where << ": the " << MatchTranscript::ColourName(colour)
                << " computer bought no fortress in " << outcome.rounds << " rounds";
        }
        const match_test::LedgerResult ledger = match_test::ReconcileSoldiers(transcript.str());
        EXPECT_TRUE(ledger.faults.empty())
            << where << ": " << (ledger.faults.empty() ? "" : ledger.faults[0]);
    }
    for (const auto& [colour, matches] : buyers)
        EXPECT_GT(matches, 0) << "stage " << stage << ": the " << MatchTranscript::ColourName(colour)
                              << " computer never bought a fortress";
    if (kSeedsPlayed < kSeeds) return;
    EXPECT_GE(won, kAtLeast) << "stage " << stage << " won " << won << " of " << kSeeds;
    EXPECT_GE(lost, kAtLeast) << "stage " << stage << " lost " << lost << " of " << kSeeds;
}

INSTANTIATE_TEST_SUITE_P(Stages, StageBalanceTest, ::testing::Range(1, kStages + 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param < 10 ? "stage0" : "stage") +
                                    std::to_string(info.param);
                         });

}  // namespace
