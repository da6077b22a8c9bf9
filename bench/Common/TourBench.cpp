// The whole screen tour, as `morvel --tour DIR` draws it: every screen of the tour's table opened over the
// launched application (the host's own composition), settled, drawn to a PNG file and listed on the index
// page. The data is loaded and the application launched once, before timing; each iteration is one whole
// tour into a folder of its own. Its CPU time (process CPU, every thread) is the figure to hold under 5 s.
// Counters: the screens drawn and those that opened cleanly.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "Common/Classes/App/AppDelegate.h"
#include "Common/Classes/App/DataReport.h"
#include "Common/Classes/App/ScreenTour/ScreenTour.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/Thread.h"
#include "Engine/Platform/FileUtils.h"
#include "Host/ApplicationFactory.h"

namespace {

// The shipped assets of this build (<build>/assets next to <build>/bench) and a writable folder of its own.
bool StartApplication(std::unique_ptr<engine::Application>* app, std::filesystem::path* scratch,
                      std::string* error) {
    engine::markGLThread();
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        *error = "cannot find the program's folder";
        return false;
    }
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.setResourceRoot((exe.parent_path().parent_path() / "assets").string());
    *scratch = std::filesystem::temp_directory_path() / "morvel_tour_bench";
    std::filesystem::create_directories(*scratch / "data", ec);
    files.setWritablePath((*scratch / "data").string());
    std::ostringstream report;
    if (RunDataReport(files.getResourceRoot(), report, 3) != 0) {
        *error = "the shipped data cannot be loaded (are the assets built?)\n" + report.str();
        return false;
    }
    AppDelegate::ResetManagers();
    *app = createApplication();
    if ((*app)->run() != 0) {
        *error = "the application did not start";
        return false;
    }
    return true;
}

void BM_WholeTour(benchmark::State& state) {
    // The tour keeps every screen's log lines itself; the application's start-up lines are not timed.
    engine::setLogHook([](engine::LogLevel, const std::string&) {}, true);
    std::unique_ptr<engine::Application> app;
    std::filesystem::path scratch;
    std::string error;
    if (!StartApplication(&app, &scratch, &error)) {
        engine::setLogHook(nullptr);
        state.SkipWithError(error.c_str());
        return;
    }
    screen_tour::Report report;
    int run = 0;
    for (auto _ : state) {
        const std::string folder = (scratch / ("tour-" + std::to_string(run++ % 2))).string();
        if (!screen_tour::PrepareFolder(folder, &error) ||
            !screen_tour::Run(screen_tour::Screens(), folder, screen_tour::Options(), &report, &error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    state.counters["screens"] = static_cast<double>(report.screens.size());
    state.counters["clean"] = static_cast<double>(report.screens.size() - report.Failed().size());
    app.reset();
    engine::setLogHook(nullptr);
}
BENCHMARK(BM_WholeTour)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
