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
