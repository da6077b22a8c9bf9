// The host's data path over a small shipped folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "Common/Classes/App/DataReport.h"
#include "DataTestSupport.h"

namespace {

class DataReportTest : public DataFileTest {
protected:
    void WriteConfig() {
        static const char kHex[] = "0123456789abcdef";
        std::string hex;
        for (std::uint8_t b : key()) {
            hex.push_back(kHex[b >> 4]);
            hex.push_back(kHex[b & 15]);
        }
        WritePlain("deployment.json", R"({"development":true,"dataFileKey":")" + hex + R"("})");
    }
};

TEST_F(DataReportTest, ReportsTheLanguageAndEveryTableWithItsRows) {
    unsetenv("MORVEL_DEPLOYMENT_CONFIG");
    WriteConfig();
    DataCryptor::ClearUserKey();  // the report installs the key from the configuration
    WriteEncrypted("common/data/eng/systext.kxd", R"({"a":"A","b":"B"})");
    WriteEncrypted("common/data/tablelist.kxd", R"([{"table":"zz_sample.kxd"},{"table":"aa_other.kxd"}])");
    WriteEncrypted("common/data/zz_sample.kxd", R"([{"id":1},{"id":2},{"id":3}])");
    WriteEncrypted("common/data/aa_other.kxd", R"([])");
    std::ostringstream out;
    EXPECT_EQ(RunDataReport(root(), out, NOTIONAL_ENG), 0) << out.str();
    const std::string text = out.str();
    EXPECT_NE(text.find("language: eng (3), 2 texts\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  zz_sample: 3 rows"), std::string::npos) << text;
    EXPECT_NE(text.find("  aa_other: 0 rows"), std::string::npos) << text;
}

TEST_F(DataReportTest, NoLanguageChosenReadsEnglish) {
    unsetenv("MORVEL_DEPLOYMENT_CONFIG");
    WriteConfig();
    WriteEncrypted("common/data/eng/systext.kxd", R"({"a":"A"})");
    WriteEncrypted("common/data/tablelist.kxd", "[]");
    std::ostringstream out;
    EXPECT_EQ(RunDataReport(root(), out, NOTIONAL_NONE), 0) << out.str();
    EXPECT_NE(out.str().find("language: eng (3), 1 texts"), std::string::npos) << out.str();
}

TEST_F(DataReportTest, FailuresAreReportedAsFailures) {
    unsetenv("MORVEL_DEPLOYMENT_CONFIG");
    std::ostringstream noConfig;
    EXPECT_EQ(RunDataReport(root(), noConfig, NOTIONAL_ENG), 1);
    EXPECT_NE(noConfig.str().find("deployment configuration not loaded"), std::string::npos);

    WriteConfig();
    WriteEncrypted("common/data/eng/systext.kxd", R"({"a":"A"})");
    std::ostringstream noList;
    testing::internal::CaptureStdout();
    EXPECT_EQ(RunDataReport(root(), noList, NOTIONAL_ENG), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Need To Reinstall\n");
    EXPECT_NE(noList.str().find("the table list could not be loaded"), std::string::npos) << noList.str();
}

}  // namespace

namespace {

// The shipped form built from assets/ by this build (tables, texts and the deployment configuration).
TEST(ShippedDataTest, TheShippedTextsAndTablesLoad) {
    // The harness's variable when it arrives, else the build folder this test was configured in.
    const char* build = std::getenv("MORVEL_BUILD_DIR");
    if (build == nullptr) build = MORVEL_TEST_BUILD_DIR;
    const std::string root = std::string(build) + "/assets/";
    if (!std::filesystem::exists(root + "common/data/tablelist.kxd")) GTEST_SKIP() << "no shipped data built";
    unsetenv("MORVEL_DEPLOYMENT_CONFIG");
    engine::FileUtils::getInstance().reset();
    std::ostringstream out;
    const int status = RunDataReport(root, out, NOTIONAL_ENG);
    EXPECT_EQ(status, 0) << out.str();
    EXPECT_NE(out.str().find("language: eng (3)"), std::string::npos) << out.str();
    // Every table of the list is bound (the game binds 63 names) and none is empty.
    EXPECT_NE(out.str().find("tables: 63 bound of 63 loaded\n"), std::string::npos) << out.str();
    EXPECT_EQ(out.str().find(" rows (not bound)"), std::string::npos) << out.str();
    EXPECT_EQ(out.str().find(": 0 rows"), std::string::npos) << out.str();
    ReleaseParserManager();
    TextManager::DestroyInstance();
    DataManager::DestroyInstance();
    DataCryptor::ClearUserKey();
    engine::FileUtils::getInstance().reset();
}

}  // namespace
