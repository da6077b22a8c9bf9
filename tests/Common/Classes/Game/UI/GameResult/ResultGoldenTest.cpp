// The multiplayer result as it is drawn in a typical state: three players, the local player second,
// won by important fortresses, after the gauge and the reward casino, with the buttons on. Compared
// with a committed golden image (MORVEL_UPDATE_GOLDEN=1 rewrites it).
#include <gtest/gtest.h>

#include <cstdlib>

#include "Common/Classes/Game/UI/GameResult/ResultTestSupport.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/GameResultPopUpCasino.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/GameResultPopUpCasinoItem.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/GameResultPopUpMulti.h"
#include "Engine/Base/Log.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Testing/GoldenImage.h"

namespace {

using result_test::ResultTest;

RANKLIST Row(int rank, int player, const char* name, int lord, int colour) {
    RANKLIST row;
    row.rank = rank;
    row.player = player;
    row.name = name;
    row.lord = lord;
    row.colour = colour;
    row.coin = 400 - 100 * rank;
    row.score.rankPoint = 40 - 20 * rank;
    row.score.boostScore = 5;
    row.score.countryScore = 3;
    row.clientValue = rank + 1;
    row.clientText = "KR";
    return row;
}

class ResultGolden : public ResultTest {
protected:
    void SetUp() override {
        ResultTest::SetUp();
        engine::setLogHook(
            [this](engine::LogLevel level, const std::string& line) {
                if (level == engine::LogLevel::Warning) warnings_.push_back(line);
            },
            true);
    }
    void TearDown() override {
        engine::setLogHook(nullptr);
        ResultTest::TearDown();
    }
    std::vector<std::string> warnings_;
};

TEST_F(ResultGolden, TheMultiplayerResultOfASecondPlace) {
    services_.account.lordCard.level = 3;
    rewards_.lordCardExp = 400;
    rewards_.nation = 2;
    std::vector<RANKLIST> rows = {Row(1, 21, "Red Baron", 1, 0), Row(2, 7, "Tester", 6, 1),
                                  Row(3, 23, "Green Fox", 11, 3)};
    rows[1].fifthListValue = 120;
    rows[1].secondListValue = 250;
    rows[1].ownValue = 2;
    auto* popup = Make<GameResultPopUpMulti>(GameResultPopUpMulti::kKind);
    ASSERT_NE(popup, nullptr);
    popup->SetPopUp(1, rows, false, 0, 5,
                    {{GIFTTYPE::Coin, 0, 300}, {GIFTTYPE::Jade, 0, 3}, {GIFTTYPE::Glaze, 0, 2}}, 0, false);
    popup->setParentWithDefaultPosition(playLayer_);
    ASSERT_TRUE(StepUntil([&] { return popup->GetCasino() != nullptr; }));
    GameResultPopUpCasino* casino = popup->GetCasino();
    ASSERT_TRUE(StepUntil([&] { return casino->GetBowl(0)->IsButtonEnabled(); }));
    Tap(casino->GetBowl(0)->GetSelectButton());
    ASSERT_TRUE(StepUntil([&] { return casino->GetFinishWithOnemoreButton()->isEnabled(); }));
    Tap(casino->GetFinishWithOnemoreButton());
    ASSERT_TRUE(popup->GetButton(EAutoMovingTarget::Lobby)->isEnabled());
    // The effects turn for a player who did not win: the picture is taken at a fixed time after the start.
    harness_.step(10);

    engine::Image image;
    ASSERT_TRUE(engine::testing::renderCurrentFrame(image));
    EXPECT_TRUE(warnings_.empty()) << warnings_.front();
    const char* source = std::getenv("MORVEL_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const engine::testing::GoldenResult result = engine::testing::compareWithGolden(
        image, std::string(source) + "/tests/Common/Classes/Game/UI/GameResult/golden/result_multi.png");
    EXPECT_TRUE(result.ok) << result.message;
}

}  // namespace
