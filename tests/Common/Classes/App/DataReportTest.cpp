// The main command's check of the shipped data: besides the tables and the texts their cells name, every
// text the code names (the tutorial's screens and script, the rules' speeches) must exist.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "Common/Classes/App/AppDelegate.h"
#include "Common/Classes/App/DataReport.h"
#include "Common/Classes/Manager/NamedTexts.h"
#include "Engine/Testing/EngineHarness.h"

namespace {

class DataReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppDelegate::ResetManagers();
        std::ostringstream report;
        ASSERT_EQ(RunDataReport(harness_.resourceRoot(), report, 3), 0) << report.str();
    }
    void TearDown() override { NamedTexts::Forget("DataReportTest"); }

    engine::testing::EngineHarness harness_;
};

bool Named(const std::string& owner, const std::string& key) {
    const auto& all = NamedTexts::All();
    return std::any_of(all.begin(), all.end(),
                       [&](const NamedText& entry) { return entry.owner == owner && entry.key == key; });
}

TEST_F(DataReportTest, TheShippedDataHasEveryTextTheTutorialScreensAndTheRulesName) {
    // The tutorial's help popup and the rules' speeches are among the names checked.
    EXPECT_TRUE(Named("TutorialPopUp", "tutorial_new_text_180"));
    EXPECT_TRUE(Named("TutorialPopUp", "tutorial_popup_int_general"));
    EXPECT_TRUE(Named("GameLogicBase", "lordpassive_speak_propertybonus"));
    std::ostringstream out;
    EXPECT_EQ(CheckShippedData(out), 0) << out.str();
    EXPECT_EQ(out.str(), "sample data complete\n");
}

TEST_F(DataReportTest, ANamedTextThatIsNotShippedIsReportedWithWhoNamesIt) {
    NamedTexts::Add("DataReportTest",
                    {"data_report_test_page", "tutorial_new_text_180", nullptr, "data_report_test_page"});
    std::ostringstream out;
    EXPECT_EQ(CheckShippedData(out), 1) << out.str();
    EXPECT_EQ(out.str(), "text \"data_report_test_page\" (DataReportTest) is missing\n");
}

// Every text key written out in the code, whichever screen or rule names it (a literal of one of the text
// families below, not a prefix that a number completes), has an English text in the shipped sample texts.
TEST(CodeTextsTest, EveryTextKeyTheCodeSpellsOutIsShipped) {
    namespace fs = std::filesystem;
    const fs::path source = std::getenv("MORVEL_SOURCE_DIR");
    std::set<std::string> shipped;
    {
        std::ifstream texts(source / "assets" / "strings" / "eng" / "systext.json");
        ASSERT_TRUE(texts);
        static const std::regex entry("^ \"([^\"]+)\": ");
        std::string line;
        std::smatch m;
        while (std::getline(texts, line)) {
            if (std::regex_search(line, m, entry)) shipped.insert(m[1].str());
        }
    }
    ASSERT_GT(shipped.size(), 1000u);
    static const char* const kFamilies[] = {
        "ui_",  "popup_",         "tutorial_",        "alert_",     "lordpassive_", "ingameui_",
        "msg_", "InGameUI_text_", "scenario_answer_", "rank_type_", "textformat_",  "ingame_guide_msg_"};
    auto isKey = [](const std::string& word) {
        if (word.empty() || word.back() == '_') return false;
        for (const char* family : kFamilies) {
            if (word.rfind(family, 0) == 0) return true;
        }
        return false;
    };
    std::map<std::string, std::string> missing;  // key -> the file naming it
    int keys = 0;
    for (const auto& file : fs::recursive_directory_iterator(source / "Common" / "Classes")) {
        const std::string ext = file.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        // The screen tour names its screens in words of the same families ("alert_input"); the texts it
        // shows are checked by the tour itself, which fails on a screen that shows a missing text.
        if (file.path().parent_path().filename() == "ScreenTour") continue;
        std::ifstream in(file.path());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Every string literal made of letters, digits and underscores only.
        for (std::size_t open = text.find('"'); open != std::string::npos; open = text.find('"', open + 1)) {
            const std::size_t close = text.find('"', open + 1);
            if (close == std::string::npos) break;
            const std::string word = text.substr(open + 1, close - open - 1);
            const bool plain = std::all_of(word.begin(), word.end(), [](char c) {
                return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
            });
            // An analytics event's name ("tutorial_end") is no text.
            static const std::string kEvent = "SendEventADX(";
            const bool event =
                open >= kEvent.size() && text.compare(open - kEvent.size(), kEvent.size(), kEvent) == 0;
            if (plain && !event && isKey(word)) {
                ++keys;
                if (shipped.count(word) == 0) missing.emplace(word, file.path().filename().string());
            }
            open = close;
        }
    }
    EXPECT_GT(keys, 300);
    for (const auto& entry : missing)
        ADD_FAILURE() << "text \"" << entry.first << "\" (" << entry.second << ") is not shipped";
}

}  // namespace
