// A whole offline match of four computer players, fast-forwarded headless at the fixed 1/45 s step by the
// launched application, as the main command plays it: sample stage 3 with seed 1 and the seats genius,
// smart, idiot, genius, which plays its 30 rounds to the round limit. The data is loaded and the
// application launched once, before timing; each iteration is one match from the session's start to the
// lobby. Counters: the rounds and frames of a match, and the real time it stands for (frames / 45 s).
//
// The peak resident memory of the main command: `morvel --stats` prints it with the CPU time used.
#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>
#include <string>

#include "Common/Classes/Game/Match/OfflineMatch.h"
#include "Engine/Base/Log.h"
#include "bench/Common/LaunchedApp.h"

namespace {

constexpr int kStage = 3;
constexpr long kSeed = 1;
constexpr const char* kSeats = "genius,smart,idiot,genius";
constexpr double kFramesPerSecond = 45.0;

void BM_WholeMatchOfFourComputers(benchmark::State& state) {
    // Only the lines of a fault reach standard error: a match logs its missing art as warnings.
    engine::setLogHook([](engine::LogLevel, const std::string&) {}, true);
    std::unique_ptr<AppDelegate> app;
    std::string error;
    if (!StartLaunchedApp("morvel_match_bench", &app, &error)) {
        engine::setLogHook(nullptr);
        state.SkipWithError(error.c_str());
        return;
    }
    OfflineMatchSetup setup;
    setup.gameId = kStage;
    setup.seed = kSeed;
    if (!SeatPlan::Parse(kSeats, &setup.seats, &error) || !OfflineMatch::Check(setup, &error)) {
        engine::setLogHook(nullptr);
        state.SkipWithError(error.c_str());
        return;
    }
    OfflineMatchOutcome outcome;
    for (auto _ : state) {
        std::ostringstream transcript;
        outcome = OfflineMatch::Play(setup, transcript);
        benchmark::DoNotOptimize(outcome.lines);
        if (outcome.result != OfflineMatchOutcome::Ended) {
            state.SkipWithError("the match did not end");
            break;
        }
    }
    state.counters["rounds"] = outcome.rounds;
    state.counters["frames"] = static_cast<double>(outcome.frames);
    state.counters["game_s"] = static_cast<double>(outcome.frames) / kFramesPerSecond;
    app.reset();
    engine::setLogHook(nullptr);
}
BENCHMARK(BM_WholeMatchOfFourComputers)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
