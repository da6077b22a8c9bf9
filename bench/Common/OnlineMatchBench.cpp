// A whole online match of four clients and the loopback servers in one process (tests/Support/OnlineMatch.h),
// played in step and fast-forwarded as the main command's --online 4 plays it: seed 3 (a match that goes
// to the round limit of 30 rounds), every local seat on automatic play. The data is loaded once, before
// timing; each iteration is one match from the servers' start and the four logins to every client back in the
// lobby. The time counted is the process's CPU time (the servers' threads with the clients'); the wall time
// is beside it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>

#include "Common/Classes/App/DataReport.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/Thread.h"
#include "Engine/Platform/FileUtils.h"
#include "Support/OnlineMatch.h"

namespace {

void BM_OnlineMatchOfFourClients(benchmark::State& state) {
    // Only the lines of a fault reach standard error.
    engine::setLogHook([](engine::LogLevel, const std::string&) {}, true);
    engine::markGLThread();
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::string resources = (exe.parent_path().parent_path() / "assets").string();
    engine::FileUtils::getInstance().setResourceRoot(resources);
    std::ostringstream report;
    if (ec || RunDataReport(resources, report, 3) != 0) {
        engine::setLogHook(nullptr);
        state.SkipWithError("the shipped data cannot be loaded (are the assets built?)");
        return;
    }
    OnlineMatchSetup setup;
    setup.clients = 4;
    setup.seed = 3;
    setup.resources = resources;
    setup.writable = (std::filesystem::temp_directory_path() / "morvel_online_bench").string();
    OnlineMatchOutcome outcome;
    double wall = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        outcome = OnlineMatch::Play(setup);
        wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(outcome.frames);
        if (!outcome.AllEndedProperly() || !outcome.agree) {
            state.SkipWithError("the online match did not end properly on every client");
            break;
        }
        if (outcome.rounds != 30) {
            state.SkipWithError("the match did not go to the round limit: it is not the match measured");
            break;
        }
    }
    state.counters["rounds"] = outcome.rounds;
    state.counters["frames"] = static_cast<double>(outcome.frames);
    state.counters["wall_s"] = wall;
    engine::setLogHook(nullptr);
}
BENCHMARK(BM_OnlineMatchOfFourClients)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
