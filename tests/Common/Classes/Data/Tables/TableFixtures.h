// Small raw tables for the table tests.
#pragma once

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "Common/Classes/Data/DataAccessor.h"

namespace tables_test {

// Golden cells: column c holds the number 100 + c unless set otherwise, so every integer field shows
// which column it was read from.
inline int Col(int c) {
    return 100 + c;
}

inline tagValueSet Golden(int columns, const std::map<int, std::string>& overrides = {}) {
    tagValueSet row;
    for (int c = 0; c < columns; ++c) {
        auto it = overrides.find(c);
        row.values.push_back(it != overrides.end() ? it->second : std::to_string(Col(c)));
    }
    return row;
}

inline tagValueSet Cells(std::initializer_list<std::string> cells) {
    return tagValueSet{cells};
}

inline tagDataTable Table(std::vector<tagValueSet> rows) {
    tagDataTable table;
    if (!rows.empty()) {
        for (std::size_t c = 0; c < rows.front().size(); ++c)
            table.columns.push_back("c" + std::to_string(c));
    }
    table.rows = std::move(rows);
    return table;
}

template <typename T>
T Build(std::vector<tagValueSet> rows) {
    T t;
    t.ConstructFrom(Table(std::move(rows)));
    return t;
}

}  // namespace tables_test
