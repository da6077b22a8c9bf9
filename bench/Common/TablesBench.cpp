// Loading the shipped sample set: deciphering, parsing and binding every table, beside the floor of
// deciphering and parsing the same files alone. Reads the assets built under MORVEL_BUILD_DIR (or the
// folder given by MORVEL_ASSET_ROOT).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Util/DeploymentConfig.h"
#include "Common/Classes/Util/JSONParser.h"
#include "Engine/Platform/FileUtils.h"

namespace {

bool SetUpAssets(benchmark::State& state) {
    static bool ready = false;
    if (ready) return true;
    const char* root = std::getenv("MORVEL_ASSET_ROOT");
    const char* build = std::getenv("MORVEL_BUILD_DIR");
    std::string folder = root != nullptr ? root : (build != nullptr ? std::string(build) + "/assets/" : "");
    if (folder.empty()) {
        state.SkipWithError("set MORVEL_BUILD_DIR (the build folder) or MORVEL_ASSET_ROOT");
        return false;
    }
    if (folder.back() != '/') folder += '/';
    engine::FileUtils::getInstance().setResourceRoot(folder);
    std::string error;
    if (!DeploymentConfig::LoadAtStartup(folder, &error)) {
        state.SkipWithError(error.c_str());
        return false;
    }
    if (!TextManager::Instance()->InitializeFromJSON("strings/", "systext.kxd", NOTIONAL_ENG, true)) {
        state.SkipWithError("the texts could not be loaded");
        return false;
    }
    ready = true;
    return true;
}

std::vector<std::string> TableFiles() {
    std::vector<std::string> files;
    JSONParser* parser = GetParserManager();
    parser->LoadEncryptedFile(DataManager::kTableListFile, DataManager::kDataFolder);
    const rapidjson::Value& root = parser->GetRoot();
    if (!root.IsArray()) return files;
    for (const rapidjson::Value& entry : root.GetArray()) {
        const rapidjson::Value& name = JSONParser::Member(entry, "table");
        if (name.IsString()) files.emplace_back(name.GetString());
    }
    return files;
}

// The whole load: the table list, every table file deciphered and parsed into raw tables, then every
// typed table bound.
void BM_LoadShippedTables(benchmark::State& state) {
    if (!SetUpAssets(state)) return;
    DataManager* data = DataManager::Instance();
    for (auto _ : state) {
        data->Destroy();
        data->InitializeFromJSON();
        data->InitializeData();
        benchmark::DoNotOptimize(data->GetData("lord"));
    }
    state.counters["tables"] = static_cast<double>(data->GetTables().size());
}
BENCHMARK(BM_LoadShippedTables)->Unit(benchmark::kMillisecond);

// The same with the texts loaded first, as a language change does.
void BM_LoadShippedTablesAndTexts(benchmark::State& state) {
    if (!SetUpAssets(state)) return;
    DataManager* data = DataManager::Instance();
    for (auto _ : state) {
        TextManager::Instance()->Destroy();
        TextManager::Instance()->InitializeFromJSON("strings/", "systext.kxd", NOTIONAL_ENG, true);
        data->Destroy();
        data->InitializeFromJSON();
        data->InitializeData();
        benchmark::DoNotOptimize(data->GetData("lord"));
    }
}
BENCHMARK(BM_LoadShippedTablesAndTexts)->Unit(benchmark::kMillisecond);

// The floor: the table list and every table file deciphered and parsed, nothing kept.
void BM_DecipherAndParseOnly(benchmark::State& state) {
    if (!SetUpAssets(state)) return;
    const std::vector<std::string> files = TableFiles();
    JSONParser* parser = GetParserManager();
    for (auto _ : state) {
        parser->LoadEncryptedFile(DataManager::kTableListFile, DataManager::kDataFolder);
        for (const std::string& file : files) {
            parser->LoadEncryptedFile(file.c_str(), DataManager::kDataFolder);
            benchmark::DoNotOptimize(parser->GetRoot().IsArray());
        }
    }
    state.counters["files"] = static_cast<double>(files.size() + 1);
}
BENCHMARK(BM_DecipherAndParseOnly)->Unit(benchmark::kMillisecond);

// Binding alone, from raw tables already loaded.
void BM_BindOnly(benchmark::State& state) {
    if (!SetUpAssets(state)) return;
    DataManager* data = DataManager::Instance();
    data->Destroy();
    data->InitializeFromJSON();
    for (auto _ : state) {
        data->InitializeData();
        benchmark::DoNotOptimize(data->GetData("lord"));
    }
}
BENCHMARK(BM_BindOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
