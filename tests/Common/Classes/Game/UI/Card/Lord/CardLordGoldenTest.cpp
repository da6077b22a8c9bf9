// Golden images of the lord cards, so that a person can judge them: the sale page of the lord container
// with the sample lords (two ticked), the change-lord page with a lord selected, and a three-card reveal
// at its end. Rewritten with
// MORVEL_UPDATE_GOLDEN=1 as the other render goldens are.
#include <cstdlib>

#include "Common/Classes/Game/UI/Card/Lord/CardComposeUI.h"
#include "Common/Classes/Game/UI/Card/Lord/CardLord.h"
#include "Common/Classes/Game/UI/Card/Lord/CardLordAnimation.h"
#include "Common/Classes/Game/UI/Card/Lord/CardSellLordUI.h"
#include "Common/Classes/Game/UI/Card/Lord/ChangeLordUI.h"
#include "Common/Classes/Game/UI/Lobby/LobbyHubFixture.h"
#include "Common/Classes/Game/UI/Lobby/UIScene/LordMenuUI.h"
#include "Engine/Base/Image.h"
#include "Engine/Testing/GoldenImage.h"

namespace lobby_ui_test {
namespace {

// Each test logs in with the same fixed account, brings one page to a settled state through taps,
// and hands the frame to ExpectGolden under a name of its own. The pictures depend on the
// account's cards and on how long the frames run before the capture, so changing the table or a
// wait changes the images. The last test leaves the hub and draws a reveal in a scene of its own.
class CardLordGoldenTest : public LobbyHubTest {
public:
    void SetUp() override {
        LobbyHubTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be asked
        // for here before the hub is used.
        if (HasFatalFailure()) return;
        testsupport::TestAccount sample = HubAccount();
        sample.user.energy = 5;  // full: no count-down, whose text would follow the time the test took
        sample.lordCards.clear();
        // Each row is uid, lord id and level. The tests pick cards by uid, so 903, 904, 906 and
        // 910 must stay; 906 carries level 20 for the promotion picture.
        const int lords[][3] = {{901, 1, 1},  {902, 2, 2},   {903, 13, 3}, {904, 6, 1},
                                {905, 11, 1}, {906, 16, 20}, {907, 61, 1}, {908, 27, 1},
                                {909, 22, 4}, {910, 35, 12}, {911, 44, 1}, {912, 57, 2}};
        for (const auto& l : lords) {
            Replies::LordCardEntry card;
            card.uid = static_cast<std::uint32_t>(l[0]);
            card.lordId = static_cast<std::uint16_t>(l[1]);
            card.level = static_cast<std::uint8_t>(l[2]);
            sample.lordCards.push_back(card);
        }
        // Names the equipped lord by uid, not by lord id. It has to be set before LogIn, which is
        // what hands the account over.
        sample.user.deckLord = 901;
        LogIn(sample);
        EnterIdleLobby();
        FramesFor(0.5);
    }
    // Returns void because the ASSERT macros need it. A failed assertion ends only this helper, so
    // each test calls it as its last step.
    void ExpectGolden(const std::string& name) {
        engine::Image image;
        ASSERT_TRUE(engine::testing::renderCurrentFrame(image));
        EXPECT_EQ(image.width, 800);
        EXPECT_EQ(image.height, 480);
        // The golden folder is found from the source tree, not the working directory. An unset
        // variable is caught here, as building a std::string from null is undefined.
        const char* source = std::getenv("MORVEL_SOURCE_DIR");
        ASSERT_NE(source, nullptr);
        const engine::testing::GoldenResult result = engine::testing::compareWithGolden(
            image, std::string(source) + "/tests/Common/Classes/Game/UI/Card/Lord/golden/" + name + ".png");
        EXPECT_TRUE(result.ok) << result.message;
    }
    // Returns a pointer, so it cannot use ASSERT. It records what it can with EXPECT and returns
    // null when a page is not of the expected type, which the caller asserts on.
    CardSellLordUI* OpenSale() {
        TapMember("_btnLordMenu");
        EXPECT_TRUE(
            Frames([this] { return hub_->IsPageOpen() && hub_->GetTopBar()->GetBackButton()->isEnabled(); }));
        auto* menu = dynamic_cast<LordMenuUI*>(hub_->GetCurrentPage());
        if (menu == nullptr) return nullptr;
        Tap(menu->GetTabButton(2));
        auto* page = dynamic_cast<CardSellLordUI*>(menu->GetCurrentPage());
        if (page == nullptr) return nullptr;
        // The tab's page exists before its cards do. Only after loading state 3 are the shown
        // cards asked for, and the extra half second lets the picture settle.
        EXPECT_TRUE(Frames([page] { return page->GetLoadingState() == 3; }));
        FramesFor(0.5);
        return page;
    }
};

TEST_F(CardLordGoldenTest, TheLordSalePage) {
    CardSellLordUI* page = OpenSale();
    ASSERT_NE(page, nullptr);
    // Picked by uid and not by position, so the same two cards are ticked whatever the sort order
    // is.
    for (CardLord* card : page->GetShownCards())
        if (card->GetRecord().uid == 904 || card->GetRecord().uid == 910) Tap(card->GetButton());
    FramesFor(0.2);
    EXPECT_EQ(page->GetTicked().size(), 2u);
    ExpectGolden("lord_sell");
}

TEST_F(CardLordGoldenTest, TheChangeLordPageWithALordSelected) {
    TapMember("_btnLordMenu");
    ASSERT_TRUE(
        Frames([this] { return hub_->IsPageOpen() && hub_->GetTopBar()->GetBackButton()->isEnabled(); }));
    auto* menu = dynamic_cast<LordMenuUI*>(hub_->GetCurrentPage());
    ASSERT_NE(menu, nullptr);
    auto* page = dynamic_cast<ChangeLordUI*>(menu->GetCurrentPage());
    ASSERT_NE(page, nullptr);
    // Waits for both conditions, since a page that is done loading but has no cards placed would
    // leave the loop below with nothing to tap.
    ASSERT_TRUE(Frames([page] { return !page->IsLoading() && !page->GetPlacedCards().empty(); }));
    for (CardLord* card : page->GetPlacedCards())
        if (card->GetRecord().uid == 903) Tap(card->GetButton());
    // Confirms that the tap landed. Without it, a missed card would appear only as an image
    // mismatch. The selected id is the uid, 903, not lord id 13.
    EXPECT_EQ(page->GetSelectedId(), 903);
    FramesFor(0.5);
    ExpectGolden("lord_change");
}

TEST_F(CardLordGoldenTest, TheLordComposePageWithATargetAndTwoMaterials) {
    TapMember("_btnLordMenu");
    ASSERT_TRUE(
        Frames([this] { return hub_->IsPageOpen() && hub_->GetTopBar()->GetBackButton()->isEnabled(); }));
    auto* menu = dynamic_cast<LordMenuUI*>(hub_->GetCurrentPage());
    ASSERT_NE(menu, nullptr);
    Tap(menu->GetTabButton(1));
    auto* page = dynamic_cast<CardComposeUI*>(menu->GetCurrentPage());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(Frames([page] { return page->GetLoadingState() == 3; }));
    // The target has to be chosen before the materials, because the shown materials are read only
    // once 904 is the target.
    for (CardLord* card : page->GetPlacedCards())
        if (card->GetRecord().uid == 904) Tap(card->GetButton());
    ASSERT_EQ(page->GetTarget().uid, 904);
    // Guards the two index accesses below; with fewer materials the test stops here instead of
    // reading past the end.
    ASSERT_GE(page->GetShownMaterials().size(), 2u);
    Tap(page->GetShownMaterials()[0]->GetButton());
    Tap(page->GetShownMaterials()[1]->GetButton());
    EXPECT_EQ(page->GetSelectedMaterials().size(), 2u);
    FramesFor(1.0);  // the gauge at its goal
    ExpectGolden("lord_compose");
}

// A lord at the top of its grade, the coin-or-cash choice of its promotion over the page.
TEST_F(CardLordGoldenTest, TheLordComposePageAsksCoinOrCashForAPromotion) {
    TapMember("_btnLordMenu");
    ASSERT_TRUE(
        Frames([this] { return hub_->IsPageOpen() && hub_->GetTopBar()->GetBackButton()->isEnabled(); }));
    auto* menu = dynamic_cast<LordMenuUI*>(hub_->GetCurrentPage());
    ASSERT_NE(menu, nullptr);
    Tap(menu->GetTabButton(1));
    auto* page = dynamic_cast<CardComposeUI*>(menu->GetCurrentPage());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(Frames([page] { return page->GetLoadingState() == 3; }));
    // Card 906 is lord 16 at level 20, the top of grade 1, so the compose page can offer its
    // promotion.
    for (CardLord* card : page->GetPlacedCards())
        if (card->GetRecord().uid == 906) Tap(card->GetButton());
    ASSERT_EQ(page->GetTarget().uid, 906);
    FramesFor(1.0);
    Tap(page->GetMember("_btnPromotion"));
    // The choice must already be open when the tap returns. The half second after it only lets the
    // pop-up settle for the picture.
    ASSERT_NE(page->GetChargePopUp(), nullptr);
    FramesFor(0.5);
    ExpectGolden("lord_compose_promotion");
}

TEST_F(CardLordGoldenTest, AThreeCardRevealAtItsEnd) {
    // Over a plain screen, so that the picture is the reveal's alone.
    engine::Scene* scene = harness_.runScene(engine::Scene::create());
    // The new scene replaces the hub on screen, so from here on nothing may rely on the hub's
    // pages.
    engine::Layer* layer = engine::Layer::create();
    scene->addChild(layer);
    CardLordAnimation* reveal = CardLordAnimation::Load(layer);
    ASSERT_NE(reveal, nullptr);
    layer->addChild(reveal, 10000);
    reveal->InitCardAni({2, 23, 39}, 0);
    ASSERT_TRUE(Frames([reveal] { return reveal->IsFinished(); }));
    // IsFinished turns true when the last picture is reached, while the spread's own timeline may
    // still be moving. One second more gives a still frame.
    FramesFor(1.0);
    ExpectGolden("lord_reveal_three");
}

}  // namespace
}  // namespace lobby_ui_test
