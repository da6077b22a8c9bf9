// A whole offline match of four computer players, fast-forwarded headless at the fixed 1/45 s step by the
// launched application, as the main command plays it: sample stage 3 with seed 1 and the seats genius,
// smart, idiot, genius, which plays its 30 rounds to the round limit. The data is loaded and the
// application launched once, before timing; each iteration is one match from the session's start to the
// lobby. Counters: the rounds and frames of a match, and the real time it stands for (frames / 45 s).
//
// The peak resident memory of the main command: `morvel --stats` prints it with the CPU time used.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "Common/Classes/App/AppDelegate.h"
#include "Common/Classes/App/DataReport.h"
#include "Common/Classes/Game/Match/OfflineMatch.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/Thread.h"
#include "Engine/Platform/FileUtils.h"

namespace {

constexpr int kStage = 3;
constexpr long kSeed = 1;
constexpr const char* kSeats = "genius,smart,idiot,genius";
constexpr double kFramesPerSecond = 45.0;

// The shipped assets of this build (<build>/assets next to <build>/bench) and a writable folder of its own.
bool StartApplication(std::unique_ptr<AppDelegate>* app, std::string* error) {
    engine::markGLThread();
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        *error = "cannot find the program's folder";
        return false;
    }
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.setResourceRoot((exe.parent_path().parent_path() / "assets").string());
    const std::filesystem::path writable = std::filesystem::temp_directory_path() / "morvel_match_bench";
    std::filesystem::create_directories(writable, ec);
    files.setWritablePath(writable.string());
    std::ostringstream report;
    if (RunDataReport(files.getResourceRoot(), report, 3) != 0) {
        *error = "the shipped data cannot be loaded (are the assets built?)\n" + report.str();
        return false;
    }
    AppDelegate::ResetManagers();
    *app = std::make_unique<AppDelegate>();
    if ((*app)->run() != 0) {
        *error = "the application did not start";
        return false;
    }
    return true;
}

void BM_WholeMatchOfFourComputers(benchmark::State& state) {
    // Only the lines of a fault reach standard error: a match logs its missing art as warnings.
    engine::setLogHook([](engine::LogLevel, const std::string&) {}, true);
    std::unique_ptr<AppDelegate> app;
    std::string error;
    if (!StartApplication(&app, &error)) {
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
