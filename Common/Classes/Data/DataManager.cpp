#include "Common/Classes/Data/DataManager.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string_view>
#include <utility>
#include <vector>

#include "Common/Classes/Data/TableBindings.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Util/JSONParser.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/Thread.h"

namespace {

// printf's "%f" (fixed, six decimals) of v, appended to out. The shortest decimal form that reads back
// as v is exact enough when |v| < 2^30 and it has at most six decimals: v then lies within 2^-23 of that
// decimal, far from any rounding boundary of the sixth decimal, so "%f" gives the same digits padded
// with zeros. Everything else goes through snprintf (the largest double has 309 digits before the point).
void AppendFixedSix(std::vector<std::string>& out, double v) {
    char buffer[64];
    if (v > -1073741824.0 && v < 1073741824.0) {
        // Room for the padding: at most 10 digits, a sign, the point and six decimals.
        auto result = std::to_chars(buffer, buffer + 40, v, std::chars_format::fixed);
        if (result.ec == std::errc()) {
            char* end = result.ptr;
            char* point = std::find(buffer, end, '.');
            const std::ptrdiff_t decimals = point == end ? 0 : end - point - 1;
            if (decimals <= 6) {
                if (point == end) *end++ = '.';
                for (std::ptrdiff_t i = decimals; i < 6; ++i)
                    *end++ = '0';
                out.emplace_back(buffer, end);
                return;
            }
        }
    }
    std::string text(400, '\0');
    const int n = std::snprintf(text.data(), text.size(), "%f", v);
    text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    out.push_back(std::move(text));
}

// Appends the text of one cell to out; texts is the text source of "T:" cells (null: the key stays).
void AppendCellText(std::vector<std::string>& out, const rapidjson::Value& cell, const TextManager* texts) {
    if (cell.IsString()) {
        const char* s = cell.GetString();
        const rapidjson::SizeType length = cell.GetStringLength();
        if (length > 2 && s[0] == 'T' && s[1] == ':') {
            // The key is looked up where it is; a NUL inside the cell ends it, as it would a C string.
            const std::string_view key(s + 2, std::char_traits<char>::length(s + 2));
            const std::string* text = texts != nullptr ? texts->FindText(key) : nullptr;
            if (text != nullptr) {
                out.push_back(*text);
            } else {
                out.emplace_back(key);
            }
            return;
        }
        out.emplace_back(s, length);
        return;
    }
    if (cell.IsInt()) {
        char buffer[16];
        auto result = std::to_chars(buffer, buffer + sizeof(buffer), cell.GetInt());
        out.emplace_back(buffer, result.ptr);
        return;
    }
    if (cell.IsDouble()) {
        AppendFixedSix(out, cell.GetDouble());
        return;
    }
    // Booleans, null, objects, arrays and integers outside 32 bits.
    out.emplace_back();
}

}  // namespace

void DataManager::Initialize() {
    ENGINE_ASSERT_GL_THREAD();
    m_initialized = false;
    m_loadFailed = false;
}

void DataManager::Destroy() {
    ENGINE_ASSERT_GL_THREAD();
    m_tables.clear();
    m_rawTables.clear();
    m_listLoaded = false;
}

std::string DataManager::GetValue(const rapidjson::Value& cell) {
    std::vector<std::string> text;
    AppendCellText(text, cell, TextManager::HasInstance() ? TextManager::Instance() : nullptr);
    return std::move(text.front());
}

std::string DataManager::TableNameFromFileName(const std::string& fileName) {
    const std::size_t dot = fileName.rfind('.');
    return dot == std::string::npos ? fileName : fileName.substr(0, dot);
}

bool DataManager::IsTableFileName(const std::string& fileName) {
    // A (patched) list names files of the data folder only: no folders, no way out of it.
    return !fileName.empty() && fileName.find_first_of("/\\") == std::string::npos &&
           fileName.find('\0') == std::string::npos && fileName.rfind("..", 0) != 0;
}

bool DataManager::InitializeFromJSON(const char* /*folder: always the data folder*/) {
    ENGINE_ASSERT_GL_THREAD();
    JSONParser* parser = GetParserManager();
    const TextManager* texts = TextManager::HasInstance() ? TextManager::Instance() : nullptr;

    const bool listParsed = parser->LoadEncryptedFile(kTableListFile, kDataFolder);
    const rapidjson::Value& list = parser->GetRoot();
    m_rawTables.clear();
    m_listLoaded = false;
    if (!listParsed || !list.IsArray()) {
        engine::logError("DataManager: the table list %s%s could not be read", kDataFolder, kTableListFile);
        m_loadFailed = true;
        return false;
    }
    std::vector<std::string> files;
    files.reserve(list.Size());
    for (const auto& entry : list.GetArray()) {
        const rapidjson::Value& table = JSONParser::Member(entry, "table");
        if (!table.IsString()) continue;
        std::string file(table.GetString(), table.GetStringLength());
        if (!IsTableFileName(file)) {
            engine::logError("DataManager: the table list names \"%s\", which is not a file of %s",
                             file.c_str(), kDataFolder);
            continue;
        }
        files.push_back(std::move(file));
    }

    for (const std::string& file : files) {
        tagDataTable raw;
        if (parser->LoadEncryptedFile(file.c_str(), kDataFolder)) {
            const rapidjson::Value& rows = parser->GetRoot();
            if (rows.IsArray()) {
                raw.rows.reserve(rows.Size());
                bool first = true;
                for (const auto& row : rows.GetArray()) {
                    tagValueSet values;
                    if (row.IsObject()) {
                        values.values.reserve(row.MemberCount());
                        for (auto it = row.MemberBegin(); it != row.MemberEnd(); ++it) {
                            if (first)
                                raw.columns.emplace_back(it->name.GetString(), it->name.GetStringLength());
                            AppendCellText(values.values, it->value, texts);
                        }
                    }
                    first = false;
                    raw.rows.push_back(std::move(values));
                }
            }
        } else {
            engine::logError("DataManager: the table file %s%s could not be read", kDataFolder, file.c_str());
        }
        MapAddOrUpdate(m_rawTables, TableNameFromFileName(file), std::move(raw));
    }
    m_listLoaded = true;
    m_loadFailed = false;
    return true;
}

bool DataManager::InitializeData() {
    ENGINE_ASSERT_GL_THREAD();
    BindGameTables(*this);
    m_initialized = m_listLoaded;
    return m_initialized;
}

bool DataManager::BindData(const std::string& name, std::shared_ptr<IDataConstructor> table) {
    ENGINE_ASSERT_GL_THREAD();
    auto raw = m_rawTables.find(name);
    if (raw == m_rawTables.end() || table == nullptr) return false;
    table->ConstructFrom(raw->second);
    MapAddOrUpdate(m_tables, name, std::move(table));
    return true;
}

IDataConstructor* DataManager::GetData(const std::string& name) const {
    auto it = m_tables.find(name);
    return it == m_tables.end() ? nullptr : it->second.get();
}

const tagDataTable* DataManager::GetRawTable(const std::string& name) const {
    auto it = m_rawTables.find(name);
    return it == m_rawTables.end() ? nullptr : &it->second;
}
