// The data check on a tiny data set of its own: an empty table, a table that is not in the list and a
// text key without a text.
#include <gtest/gtest.h>

#include <sstream>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/DataTestSupport.h"
#include "Common/Classes/Data/Tables/SampleDataCheck.h"
#include "Common/Classes/Manager/TextManager.h"

class SampleDataCheckTest : public DataFileTest {};

TEST_F(SampleDataCheckTest, ReportsEmptyTablesUnboundTablesAndMissingTexts) {
    WriteEncrypted("strings/eng/systext.kxd", R"({"known": "Known text"})");
    WriteEncrypted("common/data/tablelist.kxd", R"([{"table": "lord.kxd"}, {"table": "general.kxd"}])");
    WriteEncrypted("common/data/lord.kxd", "[]");
    WriteEncrypted("common/data/general.kxd",
                   R"([{"id": 1, "a": 0, "name": "T:known"}, {"id": 2, "a": 0, "name": "T:unknown"},
                       {"id": 3, "a": 0, "name": "T:"}])");
    ASSERT_TRUE(TextManager::Instance()->InitializeFromJSON("strings/", "systext.kxd", NOTIONAL_ENG, true));
    ASSERT_TRUE(DataManager::Instance()->InitializeFromJSON());
    DataManager::Instance()->InitializeData();

    std::ostringstream out;
    const int faults = CheckSampleData(out);
    const std::string report = out.str();
    EXPECT_NE(report.find("table \"lord\" is empty\n"), std::string::npos) << report;
    EXPECT_EQ(report.find("table \"general\""), std::string::npos) << report;
    EXPECT_NE(report.find("table \"fortress\" is not bound\n"), std::string::npos) << report;
    EXPECT_NE(report.find("text \"unknown\" is missing\n"), std::string::npos) << report;
    EXPECT_EQ(report.find("\"known\""), std::string::npos) << report;
    EXPECT_EQ(report.find("sample data complete"), std::string::npos);
    EXPECT_EQ(faults, 1 + 61 + 1);  // lord empty, 61 names not listed, one text
}

TEST_F(SampleDataCheckTest, OpensOnlyTheFilesTheDataManagerAccepts) {
    WriteEncrypted("strings/eng/systext.kxd", R"({"known": "Known text"})");
    // Files outside the data folder, each naming a text that does not exist: the check must not see them.
    WriteEncrypted("common/outside.kxd", R"([{"id": 1, "name": "T:outside"}])");
    WriteEncrypted("common/data/sub/inner.kxd", R"([{"id": 1, "name": "T:inner"}])");
    WriteEncrypted("common/data/lord.kxd", R"([{"id": 1, "name": "T:known"}])");
    WriteEncrypted("common/data/tablelist.kxd",
                   R"([{"table": "../outside.kxd"}, {"table": "sub/inner.kxd"}, {"table": "lord.kxd"}])");
    ASSERT_TRUE(TextManager::Instance()->InitializeFromJSON("strings/", "systext.kxd", NOTIONAL_ENG, true));
    ASSERT_TRUE(DataManager::Instance()->InitializeFromJSON());
    DataManager::Instance()->InitializeData();

    std::ostringstream out;
    CheckSampleData(out);
    const std::string report = out.str();
    EXPECT_EQ(report.find("\"outside\""), std::string::npos) << report;
    EXPECT_EQ(report.find("\"inner\""), std::string::npos) << report;
    EXPECT_EQ(report.find("\"known\""), std::string::npos) << report;
    EXPECT_EQ(report.find("table \"lord\""), std::string::npos) << report;
}

TEST(TableFileNameTest, OnlyPlainNamesOfTheDataFolder) {
    struct Case {
        std::string name;
        bool accepted;
    };
    const Case cases[] = {
        {"lord.kxd", true},
        {"two.dots.kxd", true},
        {"x..kxd", true},
        {"", false},
        {"../outside.kxd", false},
        {"..", false},
        {"..hidden.kxd", false},
        {"sub/x.kxd", false},
        {"/etc/passwd", false},
        {"sub\\x.kxd", false},
        {std::string("a\0b", 3), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DataManager::IsTableFileName(c.name), c.accepted) << c.name;
}
