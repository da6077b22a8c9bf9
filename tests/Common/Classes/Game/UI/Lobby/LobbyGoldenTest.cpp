// Golden images of the lobby hub, so that a person can judge its screens: the main screen with the sample
// account signed in through the loopback lobby server, the top bar on two pages, the general card
// container and the reward cube page. Rewritten with MORVEL_UPDATE_GOLDEN=1 as the other render goldens are.
#include <cstdlib>

#include "Common/Classes/Game/UI/Lobby/Item/Cube/CubeUI.h"
#include "Common/Classes/Game/UI/Lobby/Item/Cup/CupItem.h"
#include "Common/Classes/Game/UI/Lobby/Item/Cup/SelectCupPopUp.h"
#include "Common/Classes/Game/UI/Lobby/LobbyHubFixture.h"
#include "Common/Classes/Game/UI/Lobby/Shop/ShopListUI.h"
#include "Common/Classes/Game/UI/Lobby/Shop/ShopMenuUI.h"
#include "Common/Classes/Game/UI/Lobby/UIScene/ItemMenuUI.h"
#include "Engine/Base/Image.h"
#include "Engine/Base/Value.h"
#include "Engine/Testing/GoldenImage.h"

namespace lobby_ui_test {
namespace {

class LobbyGoldenTest : public LobbyHubTest {
public:
    void SetUp() override {
        LobbyHubTest::SetUp();
        if (HasFatalFailure()) return;
        testsupport::TestAccount sample = HubAccount();
        sample.user.energy = 5;  // full: no count-down, whose text would follow the time the test took
        LogIn(sample);
        EnterIdleLobby();
        FramesFor(0.5);  // every timeline over
    }
    void ExpectGolden(const std::string& name) {
        engine::Image image;
        ASSERT_TRUE(engine::testing::renderCurrentFrame(image));
        EXPECT_EQ(image.width, 800);
        EXPECT_EQ(image.height, 480);
        const char* source = std::getenv("MORVEL_SOURCE_DIR");
        ASSERT_NE(source, nullptr);
        const engine::testing::GoldenResult result = engine::testing::compareWithGolden(
            image, std::string(source) + "/tests/Common/Classes/Game/UI/Lobby/golden/" + name + ".png");
        EXPECT_TRUE(result.ok) << result.message;
    }
    void OpenPage(int index) {
        hub_->Callback(CALLBACK_GOTO_SHOP, engine::Integer::create(index));
        ASSERT_TRUE(
            Frames([this] { return hub_->IsPageOpen() && hub_->GetTopBar()->GetBackButton()->isEnabled(); }));
        FramesFor(0.5);
    }
};

TEST_F(LobbyGoldenTest, TheMainScreenWithTheSampleAccount) {
    ExpectGolden("lobby_main");
}

TEST_F(LobbyGoldenTest, TheTopBarOverTheFriendsPage) {
    OpenPage(SCENEINDEX_FRIEND);
    ExpectGolden("top_bar_friends");
}

TEST_F(LobbyGoldenTest, TheTopBarOverTheDicePage) {
    OpenPage(SCENEINDEX_ITEM_DICE);
    ExpectGolden("top_bar_item_dice");
}

TEST_F(LobbyGoldenTest, TheGeneralCardContainerOnItsClassUpTab) {
    OpenPage(SCENEINDEX_GENERAL_CLASS_UP);
    ExpectGolden("card_menu_general");
}

// The reward cube page with one cube opening and two closed, the first closed one selected: its
// rewards, its opening time and the open button.
class CubePageGoldenTest : public LobbyGoldenTest {
public:
    void SetUp() override {
        LobbyHubTest::SetUp();
        if (HasFatalFailure()) return;
        testsupport::TestAccount sample = HubAccount();
        sample.user.energy = 5;
        sample.cubes = {{31, 2, true, 1800}, {32, 3, false, 0}, {33, 1, false, 0}};
        LogIn(sample);
        EnterIdleLobby();
    }
};

TEST_F(CubePageGoldenTest, TheCubePageWithOneCubeOpening) {
    OpenPage(SCENEINDEX_ITEM_CUBE);
    auto* menu = dynamic_cast<ItemMenuUI*>(hub_->GetCurrentPage());
    ASSERT_NE(menu, nullptr);
    auto* page = dynamic_cast<CubeUI*>(menu->GetCurrentPage());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(Frames([page] { return page->GetStatus() == CubeUI::ECube::IDLE; }));
    Tap(page->GetSlotButton(1));
    ASSERT_EQ(page->GetSelected(), 1);
    FramesFor(0.5);
    ExpectGolden("cube_page");
}

// The shop's cash tab as the hub's shop button opens it: the item group of tabs, the cash rows, the
// first one selected with its platform price.
TEST_F(LobbyGoldenTest, TheShopsCashTab) {
    OpenPage(SCENEINDEX_SHOP_CASH);
    auto* shop = dynamic_cast<ShopMenuUI*>(hub_->GetCurrentPage());
    ASSERT_NE(shop, nullptr);
    ASSERT_NE(shop->GetList(), nullptr);
    EXPECT_FALSE(shop->GetList()->GetButtons().empty());
    FramesFor(0.5);
    ExpectGolden("shop_cash");
}

// The dice cup page as the item panel's cup tab opens it, the owned cup 3 selected by a tap: the strip
// with the equipped default cup, the owned and the offered cups, the cup's stats raised by its grade,
// the equip button and the next grade's costs.
class CupPageGoldenTest : public LobbyGoldenTest {
public:
    void SetUp() override {
        LobbyHubTest::SetUp();
        if (HasFatalFailure()) return;
        testsupport::TestAccount sample = HubAccount();
        sample.user.energy = 5;
        sample.user.cupId = 1;
        LogIn(sample);
        EnterIdleLobby();
    }
};

TEST_F(CupPageGoldenTest, TheCupPage) {
    OpenPage(SCENEINDEX_ITEM_CUP);
    auto* menu = dynamic_cast<ItemMenuUI*>(hub_->GetCurrentPage());
    ASSERT_NE(menu, nullptr);
    auto* page = dynamic_cast<SelectCupPopUp*>(menu->GetCurrentPage());
    ASSERT_NE(page, nullptr);
    ASSERT_GE(page->GetCupItems().size(), 3u);
    Tap(page->GetCupItems()[2]->GetButton());
    ASSERT_EQ(page->GetSelectedCup(), 3);
    FramesFor(0.5);
    ExpectGolden("cup_page");
}

}  // namespace
}  // namespace lobby_ui_test
