// The whole journey, as `morvel --journey` walks it: the host program run as a child process in a
// scratch folder, against the loopback servers it starts itself; each iteration is one whole journey. The
// time of an iteration is the child's CPU time (user and system, every thread), the figure to hold under
// 10 s; its wall time and whether it reached every step are counters. The journey waits on real sockets
// between frames, so its wall time is longer than its CPU time.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

struct ChildRun {
    bool ran = false;
    int status = -1;
    double cpuSeconds = 0.0;
    double wallSeconds = 0.0;
};

// The host program of this build: <build>/Host/morvel next to <build>/bench.
std::string HostProgram() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::string();
    return (exe.parent_path().parent_path() / "Host" / "morvel").string();
}

ChildRun RunJourney(const std::string& program, const std::filesystem::path& folder) {
    ChildRun run;
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0) return run;
    if (child == 0) {
        if (chdir(folder.c_str()) != 0) _exit(127);
        // Its lines are not the benchmark's.
        if (std::freopen("journey.out", "w", stdout) == nullptr ||
            std::freopen("journey.err", "w", stderr) == nullptr)
            _exit(127);
        execl(program.c_str(), program.c_str(), "--journey", "--quiet", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) return run;
    run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.ran = WIFEXITED(status) && WEXITSTATUS(status) != 127;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    return run;
}

void BM_WholeJourney(benchmark::State& state) {
    const std::string program = HostProgram();
    if (program.empty() || !std::filesystem::exists(program)) {
        state.SkipWithError("the host program of this build is not there (build the morvel target)");
        return;
    }
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "morvel_journey_bench";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    ChildRun last;
    for (auto _ : state) {
        last = RunJourney(program, folder);
        if (!last.ran) {
            state.SkipWithError("the host program could not be run");
            break;
        }
        state.SetIterationTime(last.cpuSeconds);
    }
    state.counters["wall_s"] = last.wallSeconds;
    state.counters["finished"] = last.status == 0 ? 1.0 : 0.0;
}
BENCHMARK(BM_WholeJourney)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
