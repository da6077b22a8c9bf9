// Loading a large generated table set (60 tables of 2,000 rows) through InitializeFromJSON and
// InitializeData, against the floor of reading, deciphering and parsing the same files alone.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Util/DataCryptor.h"
#include "Common/Classes/Util/JSONParser.h"
#include "Engine/Platform/FileUtils.h"

namespace {

constexpr int kTables = 60;
constexpr int kRows = 2000;

// Names the game binds, so InitializeData builds its real table classes from the generated rows.
const char* const kNames[] = {"game_config",
                              "general",
                              "fortress",
                              "artifice",
                              "goodfortune",
                              "misfortune",
                              "fortunedice",
                              "battlepattern",
                              "battlepattern_mantoman",
                              "lord",
                              "lord_stat_up",
                              "shop",
                              "exp_user",
                              "exp_lord",
                              "loadingtip",
                              "treasurechest",
                              "recommenditem",
                              "singlescenario",
                              "guide",
                              "systemtutorial",
                              "composecost",
                              "scenario_artificechance",
                              "scenario_third_dicechance",
                              "emblem",
                              "rank_reward",
                              "general_charge",
                              "cube",
                              "cup",
                              "mixcost",
                              "attendancereward",
                              "cup_level",
                              "promotionpopup",
                              "promotion_terms",
                              "tutorialquiz",
                              "countrycode",
                              "achievement",
                              "item_color",
                              "general_train",
                              "genral_train_max",
                              "general_train_new",
                              "general_promotion",
                              "help",
                              "room_emoticon",
                              "vip",
                              "conquest",
                              "conquest_complete",
                              "cup_upgrade",
                              "loadingimage",
                              "terms",
                              "shelf_lord",
                              "shelf_general",
                              "bg_image",
                              "attendance_special",
                              "attendance28",
                              "conquest_new_world",
                              "conquest_new_stage",
                              "promotion_bonus",
                              "voice_type",
                              "national_buff",
                              "evenodd_price"};
static_assert(sizeof(kNames) / sizeof(kNames[0]) == kTables);

struct TableSet {
    std::string root;
    std::vector<std::string> files;
    DataCryptor::Key key{};

    TableSet() {
        root =
            (std::filesystem::temp_directory_path() / ("morvel-bench-" + std::to_string(getpid()))).string() +
            "/";
        std::filesystem::create_directories(root + "common/data/eng");
        std::random_device device;
        for (auto& b : key)
            b = static_cast<std::uint8_t>(device());
        DataCryptor::SetUserKey(key);
        DataCryptor cryptor;
        cryptor.Initialize(key);
        auto write = [&](const std::string& relative, const std::string& text) {
            const std::vector<unsigned char> file =
                cryptor.Encrypt(reinterpret_cast<const unsigned char*>(text.data()), text.size());
            std::ofstream(root + relative, std::ios::binary)
                .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
        };
        std::mt19937 random(99u);
        std::string texts = "{";
        for (int i = 0; i < 200; ++i)
            texts +=
                (i ? ",\"k" : "\"k") + std::to_string(i) + "\":\"text number " + std::to_string(i) + "\"";
        write("common/data/eng/systext.kxd", texts + "}");
        std::string list = "[";
        for (int t = 0; t < kTables; ++t) {
            const std::string file = std::string(kNames[t]) + ".kxd";
            files.push_back(file);
            list += (t ? ",{\"table\":\"" : "{\"table\":\"") + file + "\"}";
            std::string rows = "[";
            rows.reserve(kRows * 160);
            for (int r = 0; r < kRows; ++r) {
                rows += r ? ",{" : "{";
                rows += "\"id\":" + std::to_string(r + 1);
                rows += ",\"kind\":" + std::to_string(random() % 7);
                rows += ",\"name\":\"name_" + std::to_string(random() % 100000) + "\"";
                rows += ",\"label\":\"T:k" + std::to_string(random() % 200) + "\"";
                rows += ",\"a\":" + std::to_string(random() % 10000);
                rows += ",\"b\":" + std::to_string(random() % 1000);
                rows += ",\"chance\":0." + std::to_string(random() % 100);
                rows += ",\"word\":\"RED\"";
                rows += ",\"c\":" + std::to_string(random() % 50);
                rows += ",\"d\":" + std::to_string(random() % 3);
                rows += ",\"image\":\"img_" + std::to_string(random() % 500) + ".png\"";
                rows += ",\"e\":" + std::to_string(random() % 100000);
                rows += "}";
            }
            write("common/data/" + file, rows + "]");
        }
        write("common/data/tablelist.kxd", list + "]");
        engine::FileUtils::getInstance().setResourceRoot(root);
    }
    ~TableSet() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
};

TableSet& Set() {
    static TableSet set;
    return set;
}

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The two loading calls, as the game makes them after emptying the previous load.
std::size_t LoadOnce() {
    DataManager* data = DataManager::Instance();
    data->InitializeFromJSON("common/data/");
    data->InitializeData();
    return data->GetTables().size();
}

// The floor: every file read, deciphered and parsed into a document, nothing more, in the cheapest way
// (deciphered in place, parsed in place).
std::size_t FloorOnce(const DataCryptor& cryptor, const std::vector<std::string>& paths) {
    std::size_t values = 0;
    for (const std::string& path : paths) {
        std::vector<unsigned char> file;
        engine::FileUtils::getInstance().getFileData(path, "rb", file);
        cryptor.DecryptBlocks(file.data() + 4, (file.size() - 4) / 16);
        const std::uint32_t length = std::uint32_t(file[0]) | std::uint32_t(file[1]) << 8 |
                                     std::uint32_t(file[2]) << 16 | std::uint32_t(file[3]) << 24;
        file.resize(4 + length);
        file.push_back(0);
        rapidjson::Document doc(nullptr, 1024);
        doc.ParseInsitu(reinterpret_cast<char*>(file.data() + 4));
        values += doc.IsArray() ? doc.Size() : 0;
    }
    return values;
}

std::vector<std::string> Paths() {
    std::vector<std::string> paths = {"common/data/tablelist.kxd"};
    for (const std::string& file : Set().files)
        paths.push_back("common/data/" + file);
    return paths;
}

void BM_LoadTables(benchmark::State& state) {
    Set();
    TextManager::Instance()->InitializeFromJSON("common/data/", "systext.kxd", NOTIONAL_ENG, true);
    std::size_t bound = 0;
    for (auto _ : state) {
        // Only the two loading calls are timed; emptying the previous load is not part of them.
        state.PauseTiming();
        DataManager::Instance()->Destroy();
        state.ResumeTiming();
        bound = LoadOnce();
        benchmark::DoNotOptimize(bound);
    }
    ReleaseParserManager();
    state.counters["tables"] = static_cast<double>(bound);
    DataManager::Instance()->Destroy();
}
BENCHMARK(BM_LoadTables)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_DecipherAndParseFloor(benchmark::State& state) {
    DataCryptor cryptor;
    cryptor.Initialize(Set().key);
    const std::vector<std::string> paths = Paths();
    for (auto _ : state)
        benchmark::DoNotOptimize(FloorOnce(cryptor, paths));
}
BENCHMARK(BM_DecipherAndParseFloor)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Both in turn within each iteration, timed on this thread's CPU clock, so drift and other processes
// weigh on both sides alike: the counter "ratio" is load time / floor time.
void BM_LoadAgainstFloor(benchmark::State& state) {
    TextManager::Instance()->InitializeFromJSON("common/data/", "systext.kxd", NOTIONAL_ENG, true);
    DataCryptor cryptor;
    cryptor.Initialize(Set().key);
    const std::vector<std::string> paths = Paths();
    double load = 0.0, floor = 0.0, fromJson = 0.0;
    for (auto _ : state) {
        DataManager::Instance()->Destroy();
        double start = ThreadCpuSeconds();
        benchmark::DoNotOptimize(FloorOnce(cryptor, paths));
        floor += ThreadCpuSeconds() - start;
        start = ThreadCpuSeconds();
        DataManager::Instance()->InitializeFromJSON("common/data/");
        const double read = ThreadCpuSeconds();
        DataManager::Instance()->InitializeData();
        const double end = ThreadCpuSeconds();
        load += end - start;
        fromJson += read - start;
    }
    ReleaseParserManager();
    DataManager::Instance()->Destroy();
    state.counters["load_ms"] = load * 1e3 / static_cast<double>(state.iterations());
    state.counters["floor_ms"] = floor * 1e3 / static_cast<double>(state.iterations());
    state.counters["from_json_ms"] = fromJson * 1e3 / static_cast<double>(state.iterations());
    state.counters["ratio"] = floor > 0 ? load / floor : 0.0;
}
BENCHMARK(BM_LoadAgainstFloor)->Unit(benchmark::kMillisecond)->MinTime(4.0);

}  // namespace
