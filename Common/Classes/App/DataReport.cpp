/*
 * Loads texts and tables without a running game, prints what came in and turns the outcome into a
 * number. RunDataReport goes from resource root to deployment settings, language, texts and
 * tables, and leaves TextManager and DataManager filled. CheckShippedData loads nothing itself: it
 * looks at what those shared managers hold, so the data has to be loaded before it is called.
 */
#include "Common/Classes/App/DataReport.h"

#include <map>
#include <set>
#include <sstream>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/SampleDataCheck.h"
#include "Common/Classes/Manager/NamedTexts.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Util/DeploymentConfig.h"
#include "Common/Classes/Util/JSONParser.h"
#include "Engine/Platform/FileUtils.h"
#include "Engine/Platform/UserDefault.h"

namespace {

// Row count of a typed table: the raw rows it was built from.
std::size_t RowCount(const DataManager& data, const std::string& name) {
    // A name without a raw table counts as 0 rows.
    const tagDataTable* raw = data.GetRawTable(name);
    return raw != nullptr ? raw->rows.size() : 0;
}

}  // namespace

int RunDataReport(const std::string& resourceRoot, std::ostream& out, int languageCode) {
    engine::FileUtils::getInstance().setResourceRoot(resourceRoot);

    std::string error;
    if (!DeploymentConfig::LoadAtStartup(resourceRoot, &error)) {
        out << "data: deployment configuration not loaded: " << error << "\n";
        return 1;
    }

    int code = languageCode;
    if (code < 0) {
        code = engine::UserDefault::getInstance().getIntegerForKey(Definitions::kLanguageKey, NOTIONAL_NONE);
    }
    // A setting that was never stored comes back as NOTIONAL_NONE, which fails this test and
    // becomes English, as does any other code out of range.
    if (code < NOTIONAL_KOR || code >= NOTIONAL_NONE) code = NOTIONAL_ENG;
    const NOTIONALCODE language = static_cast<NOTIONALCODE>(code);

    // The order of the start-up loader: texts first (table cells refer to them), then the tables.
    TextManager* texts = TextManager::Instance();
    DataManager* data = DataManager::Instance();
    // Both managers are shared objects that may hold an earlier load, so they are emptied first
    // and the counts below belong to this run.
    texts->Destroy();
    data->Destroy();
    const bool textsLoaded =
        texts->InitializeFromJSON(DataManager::kDataFolder, "systext.kxd", language, true);
    out << "language: " << TextManager::GetNationalPath(language) << " (" << code << "), "
        << texts->GetTextCount() << " texts" << (textsLoaded ? "" : " (texts not loaded)") << "\n";

    const bool listLoaded = data->InitializeFromJSON(DataManager::kDataFolder);
    const bool bound = data->InitializeData();
    // Called before the results are tested, so the parser is released on the failing path too.
    ReleaseParserManager();
    if (!listLoaded || !bound) {
        out << "tables: the table list could not be loaded\n";
        return 1;
    }
    out << "tables: " << data->GetTables().size() << " bound of " << data->GetRawTables().size()
        << " loaded\n";
    for (const auto& entry : data->GetTables()) {
        const std::size_t rows = RowCount(*data, entry.first);
        out << "  " << entry.first << ": " << rows << (rows == 1 ? " row\n" : " rows\n");
    }
    // Tables in the list that no class was bound to.
    for (const auto& entry : data->GetRawTables()) {
        if (data->GetData(entry.first) == nullptr) {
            out << "  " << entry.first << ": " << entry.second.rows.size() << " rows (not bound)\n";
        }
    }
    // Missing texts do not cut the report short: the tables are still listed and the failure shows
    // in the return value.
    return textsLoaded ? 0 : 1;
}

int CheckShippedData(std::ostream& out) {
    std::ostringstream tables;
    int faults = CheckSampleData(tables);
    // Its faults, without its own verdict.
    std::istringstream lines(tables.str());
    std::string line;
    while (std::getline(lines, line)) {
        // The verdict is held back because the text check below can still add faults; it is
        // printed at the end when the total is 0.
        if (line != "sample data complete") out << line << "\n";
    }
    const TextManager* texts = TextManager::Instance();
    std::set<std::string> reported;
    for (const NamedText& named : NamedTexts::All()) {
        // The key enters the set only when its text is missing, as the first test ends the
        // condition otherwise. A missing key named by two owners is printed and counted once, with
        // the first owner.
        if (texts->CheckExistText(named.key.c_str())[0] != '\0' || !reported.insert(named.key).second)
            continue;
        out << "text \"" << named.key << "\" (" << named.owner << ") is missing\n";
        ++faults;
    }
    if (faults == 0) out << "sample data complete\n";
    return faults;
}
