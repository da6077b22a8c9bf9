// The shared lookup styles and cell conversions of the typed tables.
#include <gtest/gtest.h>

#include "Common/Classes/Data/DataAccessor.h"

namespace {

struct Record {
    int col0 = 0;
    int col1 = 0;
    int row = 0;  // 1-based row number, to see which record came back
};

// One table class that exposes every style.
class StyleTable : public DataAccessor<Record> {
public:
    void ConstructFrom(const tagDataTable& table) override {
        int n = 0;
        for (const tagValueSet& row : table.rows) {
            Record& r = AddRecord();
            r.col0 = DataCell::ToInt(row, 0);
            r.col1 = DataCell::ToInt(row, 1);
            r.row = ++n;
        }
    }
    const Record* GetData(int key) const override { return StyleA(key); }

    const Record* StyleA(int key) const { return ByPosition(key); }
    const Record* StyleAPrime(int key) const { return ByPosition(static_cast<long long>(key) - 1); }
    const Record* StyleB(int key) const { return ByPosition(static_cast<long long>(key) + 1); }
    const Record* StyleC(int) const { return First(); }
    const Record* StyleD(int key) const {
        return FindLastOr([key](const Record& r) { return r.col0 == key; });
    }
    const Record* StyleE(int key) const {
        return FindLastOr([key](const Record& r) { return r.col1 == key; });
    }
    const Record* StyleF(int key) const {
        return FindFirstOr([key](const Record& r) { return r.col0 == key; });
    }
    const Record* StyleG(int key) const {
        return FindFirstOrPosition([key](const Record& r) { return r.col0 == key; }, key);
    }
};

tagDataTable Table(const std::vector<std::vector<std::string>>& rows) {
    tagDataTable table;
    table.columns = {"c0", "c1"};
    for (const auto& row : rows)
        table.rows.push_back(tagValueSet{row});
    return table;
}

int RowOf(const Record* r) {
    return r == nullptr ? 0 : r->row;
}

TEST(DataAccessorTest, LookupStyles) {
    StyleTable table;
    // rows:        1        2        3        4        5
    table.ConstructFrom(Table({{"10", "1"}, {"20", "2"}, {"10", "3"}, {"30", "2"}, {"3", "9"}}));
    StyleTable empty;
    empty.ConstructFrom(Table({}));

    using Style = const Record* (StyleTable::*)(int) const;
    struct Case {
        const char* style;
        Style lookup;
        int key;
        int row;  // expected row; 0 = null
    };
    const Case cases[] = {
        {"A", &StyleTable::StyleA, 1, 1},       {"A", &StyleTable::StyleA, 5, 5},
        {"A", &StyleTable::StyleA, 0, 1},       {"A", &StyleTable::StyleA, 6, 1},
        {"A", &StyleTable::StyleA, -3, 1},      {"A'", &StyleTable::StyleAPrime, 2, 1},
        {"A'", &StyleTable::StyleAPrime, 3, 2}, {"A'", &StyleTable::StyleAPrime, 1, 1},
        {"B", &StyleTable::StyleB, 0, 1},       {"B", &StyleTable::StyleB, 1, 2},
        {"B", &StyleTable::StyleB, 4, 5},       {"B", &StyleTable::StyleB, 5, 1},
        {"C", &StyleTable::StyleC, 99, 1},      {"D", &StyleTable::StyleD, 10, 3},
        {"D", &StyleTable::StyleD, 20, 2},      {"D", &StyleTable::StyleD, 77, 1},
        {"E", &StyleTable::StyleE, 2, 4},       {"E", &StyleTable::StyleE, 77, 1},
        {"F", &StyleTable::StyleF, 10, 1},      {"F", &StyleTable::StyleF, 30, 4},
        {"F", &StyleTable::StyleF, 77, 1},      {"G", &StyleTable::StyleG, 30, 4},
        {"G", &StyleTable::StyleG, 3, 5},       {"G", &StyleTable::StyleG, 2, 2},
        {"G", &StyleTable::StyleG, 77, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RowOf((table.*c.lookup)(c.key)), c.row) << c.style << " key " << c.key;
        EXPECT_EQ((empty.*c.lookup)(c.key), nullptr) << c.style << " on an empty table";
    }
    EXPECT_EQ(table.GetContainer().size(), 5u);
    EXPECT_EQ(RowOf(table.GetData(0)), 1);
}

TEST(DataAccessorTest, CellConversions) {
    const tagValueSet row{{"12", "2.500000", "", "abc", "1", "-3", "0", "0.25", "-1e2", "01"}};
    struct IntCase {
        std::size_t column;
        int value;
        bool flag, flagOne, flagPositive, flagPresent;
    };
    const IntCase cases[] = {
        {0, 12, true, false, true, true},    {1, 2, true, false, true, true},
        {2, 0, false, false, false, false},  {3, 0, false, false, false, false},
        {4, 1, true, true, true, true},      {5, -3, true, false, false, true},
        {6, 0, false, false, false, false},  {9, 1, true, false, true, true},
        {42, 0, false, false, false, false},  // beyond a short row
    };
    for (const IntCase& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(DataCell::ToInt(row, c.column), c.value);
        EXPECT_EQ(DataCell::ToFlag(row, c.column), c.flag);
        EXPECT_EQ(DataCell::ToFlagOne(row, c.column), c.flagOne);
        EXPECT_EQ(DataCell::ToFlagPositive(row, c.column), c.flagPositive);
        EXPECT_EQ(DataCell::ToFlagPresent(row, c.column), c.flagPresent);
    }
    EXPECT_EQ(DataCell::ToFloat(row, 7), 0.25f);
    EXPECT_EQ(DataCell::ToFloat(row, 8), -100.0f);
    EXPECT_EQ(DataCell::ToFloat(row, 42), 0.0f);
    EXPECT_EQ(DataCell::ToString(row, 3), "abc");
    EXPECT_EQ(DataCell::ToString(row, 42), "");
}

TEST(DataAccessorTest, KeywordMapsAreExactAndFallBack) {
    const DataCell::KeywordMap cost{{{"CASH", 1}}, 10};
    const tagValueSet row{{"CASH", "cash", "", "CASH "}};
    struct Case {
        std::size_t column;
        int value;
    };
    const Case cases[] = {{0, 1}, {1, 10}, {2, 10}, {3, 10}, {9, 10}};
    for (const Case& c : cases)
        EXPECT_EQ(DataCell::ToKeyword(row, c.column, cost), c.value) << c.column;
}

}  // namespace
