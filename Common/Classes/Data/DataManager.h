// Loads the static game data and owns the typed tables.
//
// Loading has two steps. InitializeFromJSON() reads the table list "tablelist.kxd" and every table file
// it names from "common/data/" into raw tables (each cell turned into text by GetValue()).
// InitializeData() then creates one typed table per name (BindGameTables) and fills it from its raw
// table. Everything else reads game data through GetData(name) / GetTable<T>(name).
//
// Texts must be loaded first (TextManager): cells "T:<key>" are resolved while the tables load.
// A table list that is missing or fails to parse is a load failure: InitializeFromJSON() returns false,
// LoadFailed() is set and InitializeData() leaves IsInitialized() clear.
//
// GL thread only; not re-entrant (the loader uses the shared JSON document).
#pragma once

#include <map>
#include <memory>
#include <string>

#include <rapidjson/document.h>

#include "Common/Classes/Data/DataAccessor.h"
#include "Common/Classes/Util/Singleton.h"

class DataManager : public Singleton<DataManager> {
public:
    using RawTableMap = std::map<std::string, tagDataTable>;
    using TableMap = std::map<std::string, std::shared_ptr<IDataConstructor>>;

    // The folder the data files are read from.
    static constexpr const char* kDataFolder = "common/data/";
    static constexpr const char* kTableListFile = "tablelist.kxd";

    // Clears the initialised flag and the failure flag.
    void Initialize() override;
    // Empties the raw and the typed tables; the flags stay.
    void Destroy() override;

    // Loads every raw table named in the table list. The folder argument is not used: the data folder is
    // always kDataFolder. Returns false (and sets LoadFailed()) when the list cannot be read or parsed.
    // A listed file that is missing or fails to parse gives an empty raw table.
    bool InitializeFromJSON(const char* folder = kDataFolder);

    // Creates and binds every typed table (BindGameTables), then sets the initialised flag when the
    // table list was loaded. Returns IsInitialized().
    bool InitializeData();

    // Binds one typed table: false (doing nothing) when no raw table of that name was loaded; otherwise
    // fills the object from the raw table and stores it under the name, replacing any earlier one.
    bool BindData(const std::string& name, std::shared_ptr<IDataConstructor> table);

    // The typed table bound under name, or null. The manager keeps ownership.
    IDataConstructor* GetData(const std::string& name) const;
    // The same, converted to the class bound under that name (null when absent or of another class).
    template <typename T>
    T* GetTable(const std::string& name) const {
        return dynamic_cast<T*>(GetData(name));
    }

    // The text of one cell: a string as is, or the text of "T:<key>" through TextManager (the key itself
    // when there is no text; "T:" alone stays); an integer that fits 32 bits signed as "%d"; any other
    // double in "%f" form, whatever its size; everything else (booleans, null, objects, arrays, integers
    // outside 32 bits) the empty text.
    static std::string GetValue(const rapidjson::Value& cell);

    // The table name of a file name: up to (not including) its last '.'.
    static std::string TableNameFromFileName(const std::string& fileName);

    // Whether a table-list entry names a file of the data folder: not empty, no folder, no NUL, not
    // starting with "..". Everything that opens listed files checks this first.
    static bool IsTableFileName(const std::string& fileName);

    bool IsInitialized() const { return m_initialized; }
    bool LoadFailed() const { return m_loadFailed; }

    const RawTableMap& GetRawTables() const { return m_rawTables; }
    const tagDataTable* GetRawTable(const std::string& name) const;
    const TableMap& GetTables() const { return m_tables; }

private:
    friend class Singleton<DataManager>;
    DataManager() = default;

    RawTableMap m_rawTables;
    TableMap m_tables;
    bool m_initialized = false;
    bool m_loadFailed = false;
    // Set when the last InitializeFromJSON read the table list; cleared by Destroy.
    bool m_listLoaded = false;
};
