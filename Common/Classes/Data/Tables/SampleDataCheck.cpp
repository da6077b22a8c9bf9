#include "Common/Classes/Data/Tables/SampleDataCheck.h"

#include <set>
#include <string>
#include <vector>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/TableCatalog.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Util/JSONParser.h"

namespace {

// The file names the table list names, in order; names the data manager refuses are left out too.
std::vector<std::string> ListedFiles() {
    std::vector<std::string> files;
    JSONParser* parser = GetParserManager();
    if (!parser->LoadEncryptedFile(DataManager::kTableListFile, DataManager::kDataFolder)) return files;
    const rapidjson::Value& root = parser->GetRoot();
    if (!root.IsArray()) return files;
    for (const rapidjson::Value& entry : root.GetArray()) {
        const rapidjson::Value& name = JSONParser::Member(entry, "table");
        if (!name.IsString()) continue;
        std::string file(name.GetString(), name.GetStringLength());
        if (DataManager::IsTableFileName(file)) files.push_back(std::move(file));
    }
    return files;
}

// Every text key referenced by a string cell of one table file.
void CollectTextKeys(const std::string& file, std::set<std::string>& keys) {
    JSONParser* parser = GetParserManager();
    if (!parser->LoadEncryptedFile(file.c_str(), DataManager::kDataFolder)) return;
    const rapidjson::Value& root = parser->GetRoot();
    if (!root.IsArray()) return;
    for (const rapidjson::Value& row : root.GetArray()) {
        if (!row.IsObject()) continue;
        for (const auto& member : row.GetObject()) {
            if (!member.value.IsString()) continue;
            const std::string cell(member.value.GetString(), member.value.GetStringLength());
            if (cell.size() > 2 && cell.compare(0, 2, "T:") == 0) keys.insert(cell.substr(2));
        }
    }
}

}  // namespace

int CheckSampleData(std::ostream& out) {
    int faults = 0;
    DataManager* data = DataManager::Instance();
    for (const std::string& name : GameTableNames()) {
        const tagDataTable* raw = data->GetRawTable(name);
        if (data->GetData(name) == nullptr) {
            out << "table \"" << name << "\" is not bound\n";
            ++faults;
        } else if (raw == nullptr || raw->rows.empty()) {
            out << "table \"" << name << "\" is empty\n";
            ++faults;
        }
    }

    std::set<std::string> keys;
    for (const std::string& file : ListedFiles())
        CollectTextKeys(file, keys);
    const TextManager* texts = TextManager::Instance();
    for (const std::string& key : keys) {
        if (texts->CheckExistText(key.c_str())[0] == '\0') {
            out << "text \"" << key << "\" is missing\n";
            ++faults;
        }
    }

    if (faults == 0) out << "sample data complete\n";
    return faults;
}
