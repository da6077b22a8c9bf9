// Runs the data-core benchmarks and prints, after the usual table, the ratios they are judged by:
//   cipher   SEED-256 ECB deciphering speed / OpenSSL SEED-128 ECB deciphering speed (ideal 16/24 = 0.67)
//   loading  InitializeFromJSON + InitializeData time / decipher-and-parse time of the same files
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>

namespace {

// Keeps each benchmark's CPU time per iteration next to the console output (less disturbed by other
// processes than wall time). Both members of a ratio use the
// same time unit.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // With repetitions, the median stands for the benchmark; otherwise its one run.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if ((run.run_type != Run::RT_Iteration && !median) || run.iterations == 0) continue;
            const std::string name = run.run_name.function_name;
            if (!median && medians.count(name) != 0) continue;
            if (median) medians.insert(name);
            times[name] = run.GetAdjustedCPUTime();
            auto ratio = run.counters.find("ratio");
            if (ratio != run.counters.end()) ratios[name] = ratio->second.value;
        }
    }
    std::map<std::string, double> times;  // time per iteration, in each benchmark's own unit
    std::set<std::string> medians;
    std::map<std::string, double> ratios;  // the interleaved benchmarks' own ratios
};

double Find(const std::map<std::string, double>& times, const std::string& prefix) {
    for (const auto& [name, ns] : times) {
        if (name.rfind(prefix, 0) == 0) return ns;
    }
    return 0.0;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ours = Find(reporter.times, "BM_Seed256EcbDecrypt");
    const double openssl = Find(reporter.times, "BM_OpenSslSeed128EcbDecrypt");
    if (ours > 0 && openssl > 0) {
        std::printf("cipher ratio, separate runs (SEED-256 speed / OpenSSL SEED-128 speed): %.3f\n",
                    openssl / ours);
    }
    if (const double r = Find(reporter.ratios, "BM_CipherAgainstOpenSsl"); r > 0) {
        std::printf(
            "cipher ratio, interleaved (SEED-256 speed / OpenSSL SEED-128 speed): %.3f "
            "(target >= 0.60, ideal 0.67)\n",
            r);
    }
    const double load = Find(reporter.times, "BM_LoadTables");
    const double floor = Find(reporter.times, "BM_DecipherAndParseFloor");
    if (load > 0 && floor > 0) {
        std::printf(
            "loading ratio, separate runs (InitializeFromJSON + InitializeData / decipher and parse): %.3f\n",
            load / floor);
    }
    if (const double r = Find(reporter.ratios, "BM_LoadAgainstFloor"); r > 0) {
        std::printf(
            "loading ratio, interleaved (InitializeFromJSON + InitializeData / decipher and parse): %.3f "
            "(target <= 1.50)\n",
            r);
    }
    benchmark::Shutdown();
    return 0;
}
