// Golden images of two typical match popups drawn from their shipped layouts where the match places
// them, so that a person can judge them: the general choice with all five generals, and the fortress
// offer after a won siege.
// After an intended change: MORVEL_UPDATE_GOLDEN=1 ctest --test-dir build/test -L popups.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Common/Classes/Game/Communication/ReplyData.h"
#include "Common/Classes/Game/UI/PopUp/Battle/BattleSelectPopUp.h"
#include "Common/Classes/Game/UI/PopUp/Fortress/FortressManagementPopUp.h"
#include "Engine/Base/Image.h"
#include "Engine/Testing/GoldenImage.h"
#include "MatchPopUpTestSupport.h"

namespace {

std::string GoldenPath(const std::string& name) {
    const char* source = std::getenv("MORVEL_SOURCE_DIR");
    return std::string(source != nullptr ? source : ".") + "/tests/Common/Classes/Game/UI/PopUp/golden/" +
           name + ".png";
}

class MatchPopUpGoldenTest : public popup_test::MatchPopUpTest {
protected:
    void SetUp() override {
        popup_test::MatchPopUpTest::SetUp();
        AddPlayer(1, 0, 0, 42000, 1,
                  {{1, 80, 50, 100}, {2, 64, 90, 70}, {3, 95, 40, 45}, {4, 70, 70, 100}, {5, 55, 85, 100}});
        AddPlayer(2, 1, 1, 30000, 2, {{6, 60, 60, 100}});
        SetTurn(0, 1);
    }
    // Draws the popup where the match places it: on a layer at the middle of the screen (the play
    // layer's place), at the ordinary popup position, over a plain background.
    bool Matches(PopUpBase* popup, const std::string& name) {
        flow_.holder->setVisible(false);
        layer_->addChild(engine::LayerColor::create(engine::Color4B(20, 24, 32, 255)), -1);
        engine::Node* playLayer = engine::Node::create();
        playLayer->setPosition(engine::Vec2(400.0f, 240.0f));
        layer_->addChild(playLayer);
        popup->setParentWithDefaultPosition(playLayer);
        harness_.step(2);
        engine::Image image;
        if (!engine::testing::renderCurrentFrame(image)) return false;
        const engine::testing::GoldenResult result =
            engine::testing::compareWithGolden(image, GoldenPath(name));
        EXPECT_TRUE(result.ok) << result.message;
        return result.ok;
    }
};

TEST_F(MatchPopUpGoldenTest, BattleSelectionWithAllFiveGenerals) {
    AddFortress(1001, 2, 5000, 1);
    engine::UserDefault::getInstance().setBoolForKey("ChangeGeneral", true);
    auto* popup = Make<BattleSelectPopUp>(POPUP_BATTLE_SELECT);
    popup->SetPopUp(1, 1001, EBattle::Siege);
    EXPECT_TRUE(Matches(popup, "battle_select_siege"));
}

TEST_F(MatchPopUpGoldenTest, FortressOfferAfterAWonSiege) {
    AddFortress(1001, 2, 6000, 1, true);
    auto* popup = Make<FortressManagementPopUp>(POPUP_FORTRESS_MANAGEMENT);
    popup->setPopUp(1, 1001, false);
    EXPECT_TRUE(Matches(popup, "fortress_offer_after_siege"));
}

}  // namespace
