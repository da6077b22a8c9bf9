// Texts used as formats go through the checked formatter: a patched text with stray or hostile
// conversions shows as text and reads no missing value, and a long one is cut to 255 bytes between two
// characters.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Common/Classes/Game/UI/GameResult/ResultTestSupport.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/CubeRewardPopUp.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/GameResultPopUpMulti.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/ResultTexts.h"
#include "Common/Classes/Util/Formatting.h"

namespace {

using result_test::ResultTest;

class ResultFormats : public ResultTest {
protected:
    // Replaces the texts with these (the other keys then show as themselves).
    void LoadTexts(const std::string& json) {
        const std::string folder = harness_.writableDir() + "texts/";
        std::filesystem::create_directories(folder + "eng");
        std::ofstream(folder + "eng/systext.json") << json;
        ASSERT_TRUE(
            TextManager::Instance()->InitializeFromJSON(folder.c_str(), "systext.json", NOTIONAL_ENG, false));
    }
};

TEST_F(ResultFormats, HostileConversionsInAPatchedTextShowAsText) {
    LoadTexts(R"({"gameresult_popup_exp": "%s%n%d%d%x%*d", "text_format_plus": "%.9999999f",
                  "cube_reward_win": "%d %s %n %s"})");
    RANKLIST row;
    row.rank = 1;
    row.player = 7;
    row.name = "Tester";
    row.secondListValue = 250;
    row.fifthListValue = 35;
    auto* result = Make<GameResultPopUpMulti>(GameResultPopUpMulti::kKind);
    ASSERT_NE(result, nullptr);
    result->SetPopUp(1, {row, RANKLIST()}, false, 0, 0, {}, 0, false);
    const GameResultPopUpMulti::Page& page = result->GetPage(0);
    EXPECT_EQ(TextOf(page.rewardExp), SafeFormat("%s%n%d%d%x%*d", {250}));
    EXPECT_NE(TextOf(page.rewardExp).find("%n"), std::string::npos) << "%n is copied, never written through";
    EXPECT_LE(TextOf(page.lordGaugeText).size(), ResultTexts::kMaxFormatted);

    auto* cube = Make<CubeRewardPopUp>(CubeRewardPopUp::kKind);
    ASSERT_NE(cube, nullptr);
    cube->SetMultiRewardPopUp(1, false);
    cube->setParentWithDefaultPosition(playLayer_);
    EXPECT_EQ(TextOf(harness_.find("_tDescription")),
              SafeFormat("%d %s %n %s", {std::string("cube_name_1")}));
}

TEST_F(ResultFormats, ALongTextIsCutBetweenTwoCharacters) {
    std::string long_text;
    for (int i = 0; i < 200; ++i)
        long_text += "\xC3\xA9";  // é, two bytes each
    LoadTexts("{\"gameresult_popup_exp\": \"" + long_text + "%d\"}");
    const std::string cut = ResultTexts::Format("gameresult_popup_exp", 5);
    EXPECT_EQ(cut.size(), 254u) << "255 would split a character";
    EXPECT_EQ(cut, long_text.substr(0, 254));
    EXPECT_EQ(ResultTexts::Cut("short"), "short");
}

}  // namespace
