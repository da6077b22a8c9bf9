// The soak: many seeds on every stage and tutorial, each with its own mix of seats, played whole by the
// launched application one after another in the same process. Every match ends (a winner or the round
// limit) and leaves the lobby running, nothing is logged as an error or a fault, and its transcript
// prints every change of every seat's soldiers (the standings of each round add up). One test per game,
// so that CTest runs them side by side; each is bounded in time: it plays its first match, then goes on
// with the next seeds while its time lasts (MORVEL_SOAK_SECONDS per game, default 3; under the sanitizers
// the same budget plays fewer matches). A failing match is named by the main command's arguments that
// play it again.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "Common/Classes/Game/Match/MatchAppFixture.h"
#include "Common/Classes/Game/Match/OfflineMatch.h"
#include "Common/Classes/Game/Match/TranscriptLedger.h"
#include "Common/Classes/Game/Scene/GameManager.h"
#include "Common/Classes/Game/Scene/GameScenes.h"
#include "Engine/Base/Log.h"
#include "Engine/Scene/Director.h"

namespace {

constexpr int kStages = 14;
constexpr int kFirstTutorial = 1001;
constexpr int kTutorials = 4;
constexpr int kGames = kStages + kTutorials;
constexpr double kDefaultSeconds = 3.0;

// The seat kinds a soak deals out: the computer policies and the stage's own choice for every seat, and
// for the local seat automatic play and the new player's hand too.
const char* const kOpponents[] = {"stage", "idiot", "smart", "tutorial", "genius"};
const char* const kLocals[] = {"auto", "stage", "genius", "idiot", "smart", "tutorial", "hand"};

double SoakSeconds() {
    const char* text = std::getenv("MORVEL_SOAK_SECONDS");
    if (text == nullptr || *text == '\0') return kDefaultSeconds;
    char* end = nullptr;
    const double seconds = std::strtod(text, &end);
    return end != text && *end == '\0' && seconds >= 0.0 ? seconds : kDefaultSeconds;
}

struct SoakMatch {
    OfflineMatchSetup setup;
    std::string seats;  // as --seats names them ("" for a tutorial)

    std::string Arguments() const {
        std::ostringstream text;
        if (setup.tutorial) {
            text << "--tutorial " << setup.gameId;
        } else {
            text << "--stage " << setup.gameId;
        }
        text << " --seed " << setup.seed;
        if (!seats.empty()) text << " --seats " << seats;
        return text.str();
    }
};

// The pass-th match of a game (0-13 the stages, 14-17 the tutorials): the seed and the seat mix move on
// with every pass.
SoakMatch NthMatch(int game, int pass) {
    SoakMatch match;
    match.setup.seed = 1 + pass * kGames + game;
    if (game >= kStages) {
        match.setup.tutorial = true;
        match.setup.gameId = kFirstTutorial + game - kStages;
        // The local seat is the new player's hand, the tutorial's own.
        match.setup.frameCap = OfflineMatchSetup::DefaultFrameCap(true);
        return match;
    }
    match.setup.gameId = game + 1;
    const std::size_t seats = OfflineMatch::StageSeats(match.setup.gameId).size();
    constexpr int kOpponentKinds = sizeof(kOpponents) / sizeof(kOpponents[0]);
    constexpr int kLocalKinds = sizeof(kLocals) / sizeof(kLocals[0]);
    match.seats = kLocals[(pass + game) % kLocalKinds];
    for (std::size_t s = 1; s < seats; ++s)
        match.seats +=
            std::string(",") + kOpponents[(pass * 3 + game + static_cast<int>(s)) % kOpponentKinds];
    std::string error;
    EXPECT_TRUE(SeatPlan::Parse(match.seats, &match.setup.seats, &error)) << error;
    return match;
}

class MatchSoakFixture : public match_test::MatchAppTest {
protected:
    void SetUp() override {
        match_test::MatchAppTest::SetUp();
        // Errors and faults are collected; the rest still reaches standard error.
        engine::setLogHook([this](engine::LogLevel level, const std::string& line) {
            if (level != engine::LogLevel::Error && level != engine::LogLevel::Assert) return;
            std::lock_guard<std::mutex> lock(mutex_);
            errors_.push_back(line);
        });
        engine::clearAssertionLog();
    }
    void TearDown() override {
        engine::setLogHook(nullptr);
        match_test::MatchAppTest::TearDown();
    }
    std::vector<std::string> TakeErrors() {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<std::string> errors;
        errors.swap(errors_);
        return errors;
    }

    std::mutex mutex_;
    std::vector<std::string> errors_;
};

class MatchSoakTest : public MatchSoakFixture, public ::testing::WithParamInterface<int> {};

TEST_P(MatchSoakTest, EveryMatchOfManySeedsEndsWithoutAnError) {
    const double budget = SoakSeconds();
    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&start]() {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    int played = 0;
    int rounds = 0;
    for (int pass = 0; pass == 0 || elapsed() < budget; ++pass) {
        const SoakMatch match = NthMatch(GetParam(), pass);
        std::string error;
        ASSERT_TRUE(OfflineMatch::Check(match.setup, &error)) << match.Arguments() << ": " << error;
        std::ostringstream transcript;
        const OfflineMatchOutcome outcome = OfflineMatch::Play(match.setup, transcript);
        ++played;
        rounds += outcome.rounds;
        const std::string text = transcript.str();
        const std::string tail = text.size() > 3000 ? text.substr(text.size() - 3000) : text;
        ASSERT_EQ(outcome.result, OfflineMatchOutcome::Ended)
            << "morvel " << match.Arguments() << " did not end:\n"
            << tail;
        EXPECT_NE(text.find("\nend: after "), std::string::npos) << match.Arguments() << "\n" << tail;
        const match_test::LedgerResult ledger = match_test::ReconcileSoldiers(text);
        EXPECT_TRUE(ledger.faults.empty())
            << "morvel " << match.Arguments() << ": the soldiers do not add up, " << ledger.faults.size()
            << " times, first at " << (ledger.faults.empty() ? "" : ledger.faults.front());
        EXPECT_NE(dynamic_cast<LobbyScene*>(engine::Director::getInstance().getRunningScene()), nullptr)
            << match.Arguments();
        const std::vector<std::string> errors = TakeErrors();
        EXPECT_TRUE(errors.empty()) << "morvel " << match.Arguments() << " logged " << errors.size()
                                    << " errors, the first: " << errors.front();
        const std::vector<std::string> faults = engine::assertionLog();
        EXPECT_TRUE(faults.empty()) << "morvel " << match.Arguments() << " logged the fault "
                                    << faults.front();
        engine::clearAssertionLog();
        if (HasFailure()) return;
    }
    std::printf("soak: %d matches (%d rounds) in %.1f s\n", played, rounds, elapsed());
}

INSTANTIATE_TEST_SUITE_P(Games, MatchSoakTest, ::testing::Range(0, kGames),
                         [](const ::testing::TestParamInfo<int>& info) {
                             const int game = info.param;
                             if (game >= kStages) return "tutorial" + std::to_string(game - kStages + 1);
                             return std::string(game < 9 ? "stage0" : "stage") + std::to_string(game + 1);
                         });

// The mix the soak deals: every stage with each local kind within a few passes, and seeds that differ.
class MatchSoakPlanTest : public match_test::MatchAppTest {};

TEST_F(MatchSoakPlanTest, DealsEveryGameAndEveryLocalKindWithDistinctSeeds) {
    std::vector<long> seeds;
    std::vector<std::string> firstLocals;
    for (int n = 0; n < 7 * kGames; ++n) {
        const SoakMatch match = NthMatch(n % kGames, n / kGames);
        seeds.push_back(match.setup.seed);
        if (match.setup.gameId == 3 && !match.setup.tutorial) {
            firstLocals.push_back(match.seats.substr(0, match.seats.find(',')));
            EXPECT_EQ(std::count(match.seats.begin(), match.seats.end(), ','), 3) << match.seats;
        }
    }
    for (std::size_t i = 1; i < seeds.size(); ++i)
        EXPECT_NE(seeds[i], seeds[i - 1]);
    EXPECT_EQ(firstLocals,
              (std::vector<std::string>{"genius", "idiot", "smart", "tutorial", "hand", "auto", "stage"}));
    EXPECT_EQ(NthMatch(kStages, 0).setup.gameId, kFirstTutorial);
    EXPECT_TRUE(NthMatch(kGames - 1, 2).setup.tutorial);
    EXPECT_EQ(NthMatch(kStages - 1, 1).setup.gameId, kStages);
}

}  // namespace
