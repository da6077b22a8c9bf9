// Raw tables, the typed-table interface and the shared lookup rules of every game-data table.
//
// A raw table (tagDataTable) is what the loader reads from one data file: the column names and the rows,
// each cell already turned into text. A typed table derives from DataAccessor<Record>, turns each raw
// row into one Record in ConstructFrom() and answers GetData(key) with one of the lookup styles below.
//
// Cells are read by position and rows may be shorter than the first row: every cell accessor here
// checks the position and reads a missing cell as the empty text.
//
// GL thread only; tables are read-only between loads. Record pointers returned by lookups stay valid
// while the table object lives (until the next reload).
#pragma once

#include <cstddef>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Base/Log.h"

// One row of a raw table: the cells in the order of the row object's members.
struct tagValueSet {
    std::vector<std::string> values;

    std::size_t size() const { return values.size(); }
    bool Has(std::size_t column) const { return column < values.size(); }
    // The cell's text; the empty text when the row has no such cell.
    const std::string& Get(std::size_t column) const {
        static const std::string empty;
        return column < values.size() ? values[column] : empty;
    }
};

// One raw table: the member names of the first row, then every row in file order.
struct tagDataTable {
    std::vector<std::string> columns;
    std::vector<tagValueSet> rows;
};

// Cell conversions used by ConstructFrom(). A missing cell reads as the empty text.
namespace DataCell {

// The leading decimal integer (atoi rules): "" and "abc" give 0, "2.500000" gives 2.
inline int ToInt(const tagValueSet& row, std::size_t column) {
    return std::atoi(row.Get(column).c_str());
}
// Flag: the integer is not 0.
inline bool ToFlag(const tagValueSet& row, std::size_t column) {
    return ToInt(row, column) != 0;
}
// Flag equal to one: true only when the text is exactly "1".
inline bool ToFlagOne(const tagValueSet& row, std::size_t column) {
    return row.Get(column) == "1";
}
// Positive flag: the integer is greater than 0.
inline bool ToFlagPositive(const tagValueSet& row, std::size_t column) {
    return ToInt(row, column) > 0;
}
// Flag when present: false for the empty text, otherwise the integer is not 0.
inline bool ToFlagPresent(const tagValueSet& row, std::size_t column) {
    const std::string& text = row.Get(column);
    return !text.empty() && std::atoi(text.c_str()) != 0;
}
// The text read as a double (strtod) and narrowed to single precision.
inline float ToFloat(const tagValueSet& row, std::size_t column) {
    return static_cast<float>(std::strtod(row.Get(column).c_str(), nullptr));
}
inline std::string ToString(const tagValueSet& row, std::size_t column) {
    return row.Get(column);
}
// A run of integer cells, columns first .. first + N - 1, into a whole array of N fields.
template <std::size_t N>
inline void ToInts(const tagValueSet& row, std::size_t first, int (&out)[N]) {
    for (std::size_t i = 0; i < N; ++i)
        out[i] = ToInt(row, first + i);
}

// One keyword map: exact, case-sensitive words to numbers, and the value of every other word.
struct KeywordMap {
    std::initializer_list<std::pair<const char*, int>> words;
    int fallback;

    int Lookup(const std::string& word) const {
        for (const auto& entry : words) {
            if (word == entry.first) return entry.second;
        }
        return fallback;
    }
};

inline int ToKeyword(const tagValueSet& row, std::size_t column, const KeywordMap& map) {
    return map.Lookup(row.Get(column));
}

}  // namespace DataCell

// The interface under which DataManager stores every typed table.
class IDataConstructor {
public:
    virtual ~IDataConstructor() = default;
    // Appends one record per raw row, in row order. Does not clear what was there before.
    virtual void ConstructFrom(const tagDataTable& table) = 0;
};

// Base of every typed table. Key is int and Container a vector of shared records for every table.
//
// The protected helpers implement the lookup styles; a table's GetData() calls the one its style names:
//   A  ByPosition(key)          1-based position key
//   A' ByPosition(key - 1)
//   B  ByPosition(key + 1)      key counts from 0
//   C  First()                  the key is ignored
//   D  FindLastOr(pred)         last record matching, else the first
//   E  FindLastOr(pred)         (on column 1)
//   F  FindFirstOr(pred)        first record matching, else the first
//   G  FindFirstOrPosition(pred, key)   first record matching, else 1-based position key
// A position outside the table gives the first record; every lookup on an empty table gives null.
template <typename Record, typename Key = int, typename Container = std::vector<std::shared_ptr<Record>>>
class DataAccessor : public IDataConstructor {
public:
    using RecordType = Record;
    using KeyType = Key;
    using ContainerType = Container;

    void ConstructFrom(const tagDataTable& table) override = 0;
    virtual const Record* GetData(Key key) const = 0;
    // All records in row order.
    virtual const Container& GetContainer() const { return m_container; }

protected:
    // Appends a record (ConstructFrom's usual last step for a row).
    Record& AddRecord() {
        m_container.push_back(std::make_shared<Record>());
        return *m_container.back();
    }

    const Record* First() const { return m_container.empty() ? nullptr : m_container.front().get(); }

    const Record* ByPosition(long long position) const {
        if (m_container.empty()) return nullptr;
        if (position < 1 || position > static_cast<long long>(m_container.size())) {
#ifdef MORVEL_DEBUG
            engine::logWarning("data table: position %lld outside 1..%zu, using the first record", position,
                               m_container.size());
#endif
            return m_container.front().get();
        }
        return m_container[static_cast<std::size_t>(position - 1)].get();
    }

    template <typename Pred>
    const Record* FindFirst(Pred pred) const {
        for (const auto& record : m_container) {
            if (pred(*record)) return record.get();
        }
        return nullptr;
    }

    template <typename Pred>
    const Record* FindLast(Pred pred) const {
        for (auto it = m_container.rbegin(); it != m_container.rend(); ++it) {
            if (pred(**it)) return it->get();
        }
        return nullptr;
    }

    template <typename Pred>
    const Record* FindFirstOr(Pred pred) const {
        const Record* found = FindFirst(pred);
        return found != nullptr ? found : First();
    }

    template <typename Pred>
    const Record* FindLastOr(Pred pred) const {
        const Record* found = FindLast(pred);
        return found != nullptr ? found : First();
    }

    template <typename Pred>
    const Record* FindFirstOrPosition(Pred pred, long long position) const {
        const Record* found = FindFirst(pred);
        return found != nullptr ? found : ByPosition(position);
    }

    Container m_container;
};

// Inserts the pair when the key is absent; otherwise replaces the stored pointer (the previous object
// is released when nothing else holds it).
template <typename Map, typename K, typename V>
void MapAddOrUpdate(Map& map, const K& key, V&& value) {
    auto it = map.find(key);
    if (it == map.end()) {
        map.emplace(key, std::forward<V>(value));
    } else {
        it->second = std::forward<V>(value);
    }
}
