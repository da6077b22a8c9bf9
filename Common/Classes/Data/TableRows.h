// The shipped tables as the screens look them up: a table by name (none while there is no data manager),
// and the row of a table with an id (the tables look rows up by position; an id that no row has gives no
// row rather than the first one). GL thread only, like the data manager.
#pragma once

#include "Common/Classes/Data/DataManager.h"

namespace TableRows {

template <typename T>
const T* Table(const char* name) {
    if (!DataManager::HasInstance()) return nullptr;
    return DataManager::Instance()->GetTable<T>(name);
}

template <class Table, class Row>
const Row* RowById(const char* tableName, int id) {
    const auto* table = DataManager::Instance()->GetTable<Table>(tableName);
    if (table == nullptr) return nullptr;
    for (const auto& row : table->GetContainer())
        if (row->id == id) return row.get();
    return nullptr;
}

}  // namespace TableRows
