// Table loading as the start-up does it: a table list naming one table, that table enciphered, the data
// manager reading both and binding every typed table, then the sample-data check.
//
// Input: the table's name, a newline, the table's JSON (seeds: the shipped tables, each under its name).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/SampleDataCheck.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Util/JSONParser.h"
#include "Engine/Base/Thread.h"
#include "Engine/Platform/FileUtils.h"
#include "FuzzSupport.h"

namespace {

DataCryptor::Key g_key{};
// The longest name a file of the scratch folder may have (NAME_MAX of Linux file systems).
constexpr std::size_t kLongestFileName = 255;

void writeEnciphered(const std::string& relative, const std::uint8_t* data, std::size_t size) {
    const std::vector<unsigned char> file = fuzz::encipher(g_key, data, size);
    fuzz::writeScratch(relative, file.data(), file.size());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::markGLThread();
    fuzz::quietLogs();
    g_key = fuzz::installShippedKey();
    // The shipped texts, so that "T:" cells resolve as they do in the game.
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.setResourceRoot(std::string(MORVEL_FUZZ_BUILD_DIR) + "/assets");
    TextManager::Instance()->InitializeFromJSON(DataManager::kDataFolder, "systext.kxd", NOTIONAL_ENG, true);
    files.setResourceRoot(fuzz::scratchFolder());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::uint8_t* newline = static_cast<const std::uint8_t*>(std::memchr(data, '\n', size));
    if (!newline) return 0;
    const std::string file = std::string(reinterpret_cast<const char*>(data), newline - data) + ".kxd";
    const std::uint8_t* table = newline + 1;
    const std::size_t tableSize = size - static_cast<std::size_t>(table - data);

    rapidjson::StringBuffer list;
    rapidjson::Writer<rapidjson::StringBuffer> writer(list);
    writer.StartArray();
    writer.StartObject();
    writer.Key("table");
    writer.String(file.data(), static_cast<rapidjson::SizeType>(file.size()));
    writer.EndObject();
    writer.EndArray();
    writeEnciphered(std::string(DataManager::kDataFolder) + DataManager::kTableListFile,
                    reinterpret_cast<const std::uint8_t*>(list.GetString()), list.GetSize());
    // Only a name the manager accepts, and the file system can hold, may be written: anything else would
    // land outside the folder or cannot be made. The manager still reads the list that names it.
    const bool writable = DataManager::IsTableFileName(file) && file.size() <= kLongestFileName;
    if (writable) writeEnciphered(DataManager::kDataFolder + file, table, tableSize);

    DataManager* manager = DataManager::Instance();
    manager->Destroy();
    manager->Initialize();
    if (manager->InitializeFromJSON()) manager->InitializeData();
    std::ostringstream report;
    CheckSampleData(report);
    manager->Destroy();
    ReleaseParserManager();
    if (writable)
        engine::FileUtils::getInstance().removeFile(fuzz::scratchFolder() + DataManager::kDataFolder + file);
    return 0;
}
