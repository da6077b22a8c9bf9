// Golden images of the general-card pages, so that a person can judge them: each page opened from the hub
// by taps with the cards account signed in through the loopback lobby server. Rewritten with
// MORVEL_UPDATE_GOLDEN=1 as the other render goldens are.
#include <cstdlib>

#include "Common/Classes/Game/UI/Card/General/CardGeneralChange.h"
#include "Common/Classes/Game/UI/Card/General/CardGeneralClassUp.h"
#include "Common/Classes/Game/UI/Card/General/CardGeneralCompose.h"
#include "Common/Classes/Game/UI/Card/General/CardGeneralSell.h"
#include "Common/Classes/Game/UI/Card/General/CardPagesFixture.h"
#include "Common/Classes/Game/UI/PopUp/Lobby/CardChargePopUp.h"
#include "Engine/Base/Image.h"
#include "Engine/Testing/GoldenImage.h"

namespace cards_ui_test {
namespace {

class CardGoldenTest : public CardPagesTest {
public:
    void SetUp() override {
        CardPagesTest::SetUp();
        if (HasFatalFailure()) return;
    }
    void ExpectGolden(const std::string& name) {
        FramesFor(0.6);  // the slide and every timeline over
        engine::Image image;
        ASSERT_TRUE(engine::testing::renderCurrentFrame(image));
        EXPECT_EQ(image.width, 800);
        EXPECT_EQ(image.height, 480);
        const char* source = std::getenv("MORVEL_SOURCE_DIR");
        ASSERT_NE(source, nullptr);
        const engine::testing::GoldenResult result = engine::testing::compareWithGolden(
            image,
            std::string(source) + "/tests/Common/Classes/Game/UI/Card/General/golden/" + name + ".png");
        EXPECT_TRUE(result.ok) << result.message;
    }
};

TEST_F(CardGoldenTest, TheDeckPage) {
    auto* page = OpenPage<CardGeneralChange>(0);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(Frames([page] { return !page->IsLoading(); }));
    Tap(page->GetButton("_btnChangeNation"));  // nation 1: the other nations' cards dimmed
    ExpectGolden("general_deck");
}

TEST_F(CardGoldenTest, TheSellPageWithTwoCardsTicked) {
    auto* page = OpenPage<CardGeneralSell>(3);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(Frames([page] { return !page->IsLoading() && page->GetCards().size() > 9; }));
    TapCard(page->GetCards()[1]);
    TapCard(page->GetCards()[9]);
    ExpectGolden("general_sell");
}

TEST_F(CardGoldenTest, TheComposePageWithATargetAndTwoMaterials) {
    auto* page = OpenPage<CardGeneralCompose>(1);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(Frames([page] { return page->IsLoaded(); }));
    TapCard(page->GetListCards()[3]);
    ASSERT_TRUE(page->HasTarget());
    ASSERT_GE(page->GetMaterials().size(), 2u);
    TapCard(page->GetMaterials()[0]);
    TapCard(page->GetMaterials()[1]);
    ExpectGolden("general_compose");
}

// The class-up page with a top-level target and four copies ticked, then its currency choice over it.
TEST_F(CardGoldenTest, TheClassUpPageAndItsCurrencyChoice) {
    auto* page = OpenPage<CardGeneralClassUp>(2);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(Frames([page] { return page->IsLoaded(); }));
    CardGeneral* target = nullptr;
    for (CardGeneral* card : page->GetListCards())
        if (card->GetInventoryId() == 2006) target = card;
    TapCard(target);
    ASSERT_TRUE(page->HasTarget());
    ASSERT_EQ(page->GetMaterials().size(), 5u);
    for (int k = 0; k < 4; ++k)
        TapCard(page->GetMaterials()[static_cast<std::size_t>(k)]);
    ExpectGolden("general_class_up");
    Tap(page->GetButton("_btnClassUp"));
    ASSERT_NE(page->GetChargePopUp(), nullptr);
    ExpectGolden("general_class_up_charge");
}

TEST_F(CardGoldenTest, TheLordCardInformationPopup) {
    TapMember("_btnLord");
    ASSERT_TRUE(Frames([this] { return hub_->GetTopBar()->GetSceneIndex() == SCENEINDEX_LORD_INFO; }));
    ExpectGolden("lord_card_info");
}

}  // namespace
}  // namespace cards_ui_test
