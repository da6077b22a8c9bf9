// Table loading: the cell conversion, the table list, table names, short rows, binding, reloads.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <cmath>
#include <cstdio>
#include <random>

#include "Common/Classes/Data/DataManager.h"
#include "DataTestSupport.h"

namespace {

class DataManagerTest : public DataFileTest {
protected:
    void LoadTexts(const std::string& json) {
        WritePlain("strings/eng/systext.json", json);
        ASSERT_TRUE(
            TextManager::Instance()->InitializeFromJSON("strings/", "systext.json", NOTIONAL_ENG, false));
    }
};

// A table that keeps every raw row, to see what binding handed it.
class RowsTable : public DataAccessor<tagValueSet> {
public:
    void ConstructFrom(const tagDataTable& table) override {
        ++constructed;
        for (const tagValueSet& row : table.rows)
            AddRecord() = row;
    }
    const tagValueSet* GetData(int key) const override { return ByPosition(key); }
    int constructed = 0;
};

TEST_F(DataManagerTest, GetValueTurnsEveryCellIntoText) {
    LoadTexts(R"({"greeting": "Hello", "empty": ""})");
    const std::string large(400, '9');
    struct Case {
        const char* json;
        std::string expected;
    };
    const Case cases[] = {
        {R"("plain")", "plain"},
        {R"("")", ""},
        {R"("T:")", "T:"},
        {R"("T:greeting")", "Hello"},
        {R"("T:empty")", ""},
        {R"("T:no_such_key")", "no_such_key"},
        {R"("t:greeting")", "t:greeting"},
        {"7", "7"},
        {"-7", "-7"},
        {"0", "0"},
        {"2147483647", "2147483647"},
        {"-2147483648", "-2147483648"},
        {"0.5", "0.500000"},
        {"-2.25", "-2.250000"},
        {"5.0", "5.000000"},
        {"1e2", "100.000000"},
        {"2147483648", ""},
        {"-2147483649", ""},
        {"9007199254740993", ""},
        {"18446744073709551615", ""},
        {"true", ""},
        {"false", ""},
        {"null", ""},
        {"[1]", ""},
        {R"({"a":1})", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        rapidjson::Document cell;
        cell.Parse(c.json);
        ASSERT_FALSE(cell.HasParseError());
        EXPECT_EQ(DataManager::GetValue(cell), c.expected);
    }
}

TEST_F(DataManagerTest, GetValueHoldsAnyDouble) {
    // "%f" of 1e308 has 309 digits before the point: more than any small fixed buffer.
    rapidjson::Document cell;
    cell.Parse("1e308");
    const std::string text = DataManager::GetValue(cell);
    EXPECT_EQ(text.size(), 316u);
    EXPECT_EQ(text.substr(0, 4), "1000");
    EXPECT_EQ(text.substr(text.size() - 7), ".000000");
    cell.Parse("-1.7976931348623157e308");
    EXPECT_EQ(DataManager::GetValue(cell).size(), 317u);
}

TEST_F(DataManagerTest, GetValueOfDoublesIsPrintfFixedSix) {
    // Against printf itself, on values near rounding boundaries and on random ones.
    std::vector<double> values = {0.1,           0.37,   -0.5,  1234.5678,     0.0000005,      0.0000015,
                                  2.0000005,     1e-7,   -1e-7, 0.1234565,     999999.9999995, 1073741823.5,
                                  1073741824.25, 3.0e15, -0.0,  123456.000001, 7.0e-300};
    std::mt19937_64 random(17u);
    for (int i = 0; i < 20000; ++i) {
        const double scale = std::pow(10.0, static_cast<double>(random() % 16) - 8.0);
        values.push_back((static_cast<double>(random() % 2000001) - 1000000.0) * scale / 1000.0);
        values.push_back(static_cast<double>(random() % 100000) / 1000.0);
    }
    for (double v : values) {
        rapidjson::Document cell;
        cell.SetDouble(v);
        char expected[400];
        std::snprintf(expected, sizeof(expected), "%f", v);
        ASSERT_EQ(DataManager::GetValue(cell), expected) << v;
    }
}

TEST_F(DataManagerTest, TableNameEndsAtTheLastDot) {
    struct Case {
        const char* file;
        const char* name;
    };
    const Case cases[] = {
        {"lord.kxd", "lord"}, {"a.b.kxd", "a.b"}, {"plain", "plain"}, {".kxd", ""}, {"x.", "x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DataManager::TableNameFromFileName(c.file), c.name) << c.file;
}

TEST_F(DataManagerTest, LoadsTheListedTablesWithShortRowsAndTextReferences) {
    LoadTexts(R"({"name_1": "First"})");
    WriteEncrypted(
        "common/data/tablelist.kxd",
        R"([{"table":"two.dots.kxd"},{"table":7},{"other":"x.kxd"},{"table":"rows.kxd"},)"
        R"({"table":"missing.kxd"},{"table":"broken.kxd"},{"table":"../escape.kxd"},{"table":"sub/x.kxd"},)"
        R"({"table":""}])");
    WriteEncrypted("common/data/two.dots.kxd", R"([{"id":1}])");
    WriteEncrypted("common/data/rows.kxd",
                   R"([{"id":1,"name":"T:name_1","value":0.5},{"id":2,"name":"b"},{"id":3,"x":true,"y":4}])");
    WriteEncrypted("common/data/broken.kxd", "[{");
    WriteEncrypted("common/data/x.kxd", R"([{"id":1}])");
    WriteEncrypted("common/escape.kxd", R"([{"id":1}])");
    WriteEncrypted("common/data/sub/x.kxd", R"([{"id":1}])");

    DataManager* data = DataManager::Instance();
    testing::internal::CaptureStdout();
    ASSERT_TRUE(data->InitializeFromJSON("ignored/"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Need To Reinstall\nNeed To Reinstall\n");

    // Only string "table" members naming a file of the data folder count; x.kxd is not listed.
    std::vector<std::string> names;
    for (const auto& entry : data->GetRawTables())
        names.push_back(entry.first);
    EXPECT_EQ(names, (std::vector<std::string>{"broken", "missing", "rows", "two.dots"}));

    const tagDataTable* rows = data->GetRawTable("rows");
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->columns, (std::vector<std::string>{"id", "name", "value"}));
    ASSERT_EQ(rows->rows.size(), 3u);
    EXPECT_EQ(rows->rows[0].values, (std::vector<std::string>{"1", "First", "0.500000"}));
    // A short row is short: its missing cells are absent, not empty.
    EXPECT_EQ(rows->rows[1].values, (std::vector<std::string>{"2", "b"}));
    EXPECT_FALSE(rows->rows[1].Has(2));
    EXPECT_EQ(rows->rows[1].Get(2), "");
    EXPECT_EQ(rows->rows[2].values, (std::vector<std::string>{"3", "", "4"}));

    // Missing and unparsable files give empty tables that still bind.
    EXPECT_TRUE(data->GetRawTable("missing")->rows.empty());
    EXPECT_TRUE(data->GetRawTable("broken")->columns.empty());
    auto empty = std::make_shared<RowsTable>();
    EXPECT_TRUE(data->BindData("broken", empty));
    EXPECT_EQ(empty->GetData(1), nullptr);
}

TEST_F(DataManagerTest, ATableNestedTooDeeplyIsALoadFailureOfThatTableAlone) {
    WriteEncrypted("common/data/tablelist.kxd", R"([{"table":"deep.kxd"},{"table":"good.kxd"}])");
    // Some 100,000 levels, a few hundred kilobytes: the recursive parser ran out of stack on it.
    WriteEncrypted("common/data/deep.kxd", R"([{"id":1,"x":)" + std::string(100000, '['));
    WriteEncrypted("common/data/good.kxd", R"([{"id":7}])");
    DataManager* data = DataManager::Instance();
    testing::internal::CaptureStdout();
    ASSERT_TRUE(data->InitializeFromJSON());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Need To Reinstall\n");
    ASSERT_NE(data->GetRawTable("deep"), nullptr);
    EXPECT_TRUE(data->GetRawTable("deep")->rows.empty());
    ASSERT_NE(data->GetRawTable("good"), nullptr);
    ASSERT_EQ(data->GetRawTable("good")->rows.size(), 1u);
    EXPECT_EQ(data->GetRawTable("good")->rows[0].values, (std::vector<std::string>{"7"}));
}

TEST_F(DataManagerTest, ATableListThatFailsIsAFailureNotALoad) {
    struct Case {
        const char* what;
        std::string list;  // "" = no file
    };
    const Case cases[] = {
        {"missing", ""},
        {"unparsable", "[{\"table\":"},
        {"not an array", R"({"table":"a.kxd"})"},
        {"nested 100,000 levels deep", "[{\"table\":\"a.kxd\"}," + std::string(100000, '[')}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.list.empty()) WriteEncrypted("common/data/tablelist.kxd", c.list);
        WriteEncrypted("common/data/a.kxd", R"([{"id":1}])");
        DataManager* data = DataManager::Instance();
        data->Initialize();
        testing::internal::CaptureStdout();
        EXPECT_FALSE(data->InitializeFromJSON());
        testing::internal::GetCapturedStdout();
        EXPECT_TRUE(data->LoadFailed());
        EXPECT_TRUE(data->GetRawTables().empty());
        EXPECT_FALSE(data->InitializeData());
        EXPECT_FALSE(data->IsInitialized());
        EXPECT_FALSE(data->BindData("a", std::make_shared<RowsTable>()));
        EXPECT_EQ(data->GetData("a"), nullptr);
    }
}

TEST_F(DataManagerTest, BindingReplacingAndDestroying) {
    WriteEncrypted("common/data/tablelist.kxd", R"([{"table":"lord.kxd"}])");
    WriteEncrypted("common/data/lord.kxd", R"([{"id":1},{"id":2}])");
    DataManager* data = DataManager::Instance();
    ASSERT_TRUE(data->InitializeFromJSON());
    EXPECT_TRUE(data->InitializeData());
    EXPECT_TRUE(data->IsInitialized());

    EXPECT_FALSE(data->BindData("not_listed", std::make_shared<RowsTable>()));
    EXPECT_EQ(data->GetData("not_listed"), nullptr);

    auto first = std::make_shared<RowsTable>();
    std::weak_ptr<RowsTable> firstAlive = first;
    ASSERT_TRUE(data->BindData("lord", first));
    first.reset();
    ASSERT_FALSE(firstAlive.expired());
    auto second = std::make_shared<RowsTable>();
    ASSERT_TRUE(data->BindData("lord", second));
    // The second binding builds a fresh object and releases the first.
    EXPECT_TRUE(firstAlive.expired());
    EXPECT_EQ(data->GetTable<RowsTable>("lord"), second.get());
    EXPECT_EQ(second->constructed, 1);
    EXPECT_EQ(second->GetContainer().size(), 2u);

    data->Destroy();
    EXPECT_EQ(data->GetData("lord"), nullptr);
    EXPECT_TRUE(data->GetRawTables().empty());
    EXPECT_TRUE(data->IsInitialized());  // Destroy leaves the flag
}

TEST(MapAddOrUpdateTest, InsertsOrReplaces) {
    std::map<std::string, std::shared_ptr<int>> map;
    MapAddOrUpdate(map, std::string("a"), std::make_shared<int>(1));
    MapAddOrUpdate(map, std::string("b"), std::make_shared<int>(2));
    MapAddOrUpdate(map, std::string("a"), std::make_shared<int>(3));
    EXPECT_EQ(map.size(), 2u);
    EXPECT_EQ(*map["a"], 3);
    EXPECT_EQ(*map["b"], 2);
}

}  // namespace
