// The hub's pages: the page table (which indexes open a page and which none), every page opened through
// it with its title and closed by the top bar's back button, a second page ignored, the shop's tab
// switch, the quick match after a page, a back with nothing open, and the main screen's page buttons.
#include "Common/Classes/Game/UI/Lobby/Achievement/LobbyAchievementUI.h"
#include "Common/Classes/Game/UI/Lobby/Friend/LobbyUIFriend.h"
#include "Common/Classes/Game/UI/Lobby/LobbyHubFixture.h"
#include "Common/Classes/Game/UI/Lobby/LobbyScreens.h"
#include "Common/Classes/Game/UI/Lobby/LobbyStandIns.h"
#include "Common/Classes/Game/UI/Lobby/Ranking/LobbyRankingUI.h"
#include "Common/Classes/Game/UI/Lobby/Shop/ShopMenuUI.h"
#include "Common/Classes/Game/UI/Lobby/UIScene/GeneralMenuUI.h"
#include "Common/Classes/Game/UI/Lobby/UIScene/ItemMenuUI.h"
#include "Common/Classes/Game/UI/Lobby/UIScene/LordMenuUI.h"
#include "Common/Classes/Game/UI/PopUp/UISceneBase.h"
#include "Common/Classes/Game/UI/SingleScenario/SelectScenarioUI.h"
#include "Engine/Base/Value.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/SpriteTesting.h"

namespace lobby_ui_test {
namespace {

bool HasPage(int index) {
    return (index >= 1 && index <= 7) || (index >= 9 && index <= 12) || (index >= 14 && index <= 20) ||
           (index >= 22 && index <= 31);
}

class LobbyPagesTest : public LobbyHubTest {
public:
    void SetUp() override {
        LobbyHubTest::SetUp();
        if (HasFatalFailure()) return;
        LogIn();
        EnterIdleLobby();
    }
    void GoTo(int index) { hub_->Callback(CALLBACK_GOTO_SHOP, engine::Integer::create(index)); }
    // Waits until a page is open and its slide-in is over (the top bar's buttons back on).
    bool PageShown() {
        return Frames([this] {
            return hub_->IsPageOpen() && hub_->GetCurrentPage() != nullptr &&
                   hub_->GetCurrentPage()->getPositionX() == 0.0f &&
                   hub_->GetTopBar()->GetBackButton()->isEnabled();
        });
    }
    bool PageClosed() {
        return Frames([this] { return !hub_->IsPageOpen() && !hub_->IsPagePending(); });
    }
    std::string BarTitle() const { return engine::testing::labelText(hub_->GetTopBar()->GetTitle(5)); }
};

TEST_F(LobbyPagesTest, TheTableHasAPageForEveryIndexButTheOnesThatOpenNone) {
    for (int index = -1; index <= 40; ++index)
        EXPECT_EQ(LobbyScreens::FindPage(index) != nullptr, HasPage(index)) << "index " << index;
    for (int index : {0, 8, 13, 21, 32, 33, 34, 35}) {
        SCOPED_TRACE("index " + std::to_string(index));
        hub_->addPopupScene(index);
        EXPECT_FALSE(hub_->IsPagePending()) << "refused before anything is built";
        EXPECT_FALSE(IndicatorManager::Instance()->IsPlaying());
        FramesFor(0.4);
        EXPECT_FALSE(hub_->IsPageOpen());
        EXPECT_TRUE(Button("_btnShop")->isEnabled());
    }
}

// Every page index opens its page through the table: the card containers for theirs, an empty page with
// its title for the pages other areas build; the top bar follows the page's index and shows its title;
// the back button closes it and the main screen comes back.
TEST_F(LobbyPagesTest, EveryPageOpensWithItsTitleAndClosesByTheBackButton) {
    TextManager* texts = TextManager::Instance();
    for (int index = 1; index <= 31; ++index) {
        if (!HasPage(index)) continue;
        SCOPED_TRACE("page " + std::to_string(index));
        GoTo(index);
        EXPECT_TRUE(hub_->IsPagePending());
        EXPECT_EQ(hub_->GetPageToOpen(), index);
        ASSERT_TRUE(PageShown());
        UISceneBase* page = hub_->GetCurrentPage();
        const LobbyScreens::Page* row = LobbyScreens::FindPage(index);
        if (index >= 2 && index <= 5) {
            EXPECT_NE(dynamic_cast<GeneralMenuUI*>(page), nullptr);
        } else if (index >= 6 && index <= 12) {
            EXPECT_NE(dynamic_cast<LordMenuUI*>(page), nullptr);
        } else if (index >= SCENEINDEX_FRIEND && index <= SCENEINDEX_DAILY_MISSION) {
            if (index == SCENEINDEX_FRIEND) {
                EXPECT_NE(dynamic_cast<LobbyUIFriend*>(page), nullptr);
            } else if (index == SCENEINDEX_RANKING) {
                EXPECT_NE(dynamic_cast<LobbyRankingUI*>(page), nullptr);
            } else {
                auto* feats = dynamic_cast<LobbyAchievementUI*>(page);
                ASSERT_NE(feats, nullptr);
                EXPECT_EQ(feats->IsDaily(), index == SCENEINDEX_DAILY_MISSION);
            }
            EXPECT_EQ(page->GetSceneIndex(), index);
            EXPECT_EQ(hub_->GetTopBar()->GetSceneIndex(), index);
            if (index == SCENEINDEX_FRIEND) {
                EXPECT_EQ(BarTitle(), texts->GetText(row->titleKey));
            }
        } else if (index == SCENEINDEX_SELECT_SCENARIO) {
            EXPECT_NE(dynamic_cast<SelectScenarioUI*>(page), nullptr);
            EXPECT_EQ(hub_->GetTopBar()->GetSceneIndex(), index);
        } else if (index >= SCENEINDEX_ITEM_DICE && index <= SCENEINDEX_ITEM_CUBE) {
            EXPECT_NE(dynamic_cast<ItemMenuUI*>(page), nullptr);
            EXPECT_EQ(page->GetSceneIndex(), index);
        } else if (index >= SCENEINDEX_SHOP_CASH && index <= SCENEINDEX_SHOP_LAST) {
            auto* shop = dynamic_cast<ShopMenuUI*>(page);
            ASSERT_NE(shop, nullptr);
            EXPECT_EQ(shop->GetTab(), ShopMenuUI::getTabIndexFromScene(index));
        } else {
            auto* empty = dynamic_cast<LobbyEmptyPage*>(page);
            ASSERT_NE(empty, nullptr);
            EXPECT_EQ(page->GetSceneIndex(), index);
            EXPECT_EQ(engine::testing::labelText(empty->GetTitleLabel()), texts->GetText(row->titleKey));
            EXPECT_EQ(hub_->GetTopBar()->GetSceneIndex(), index);
        }
        EXPECT_EQ(hub_->GetTopBar()->GetSceneIndex(), page->GetSceneIndex());
        EXPECT_TRUE(hub_->GetTopBar()->GetHaveBackButton());
        EXPECT_FALSE(Button("_btnShop")->isEnabled()) << "the main screen's buttons stay off under a page";
        hub_->SetEnableButton(true);
        EXPECT_FALSE(Button("_btnShop")->isEnabled());
        EXPECT_EQ(hub_->GetTimelineName(), "UIOut");
        TapBar("_btnBack");
        ASSERT_TRUE(PageClosed());
        EXPECT_EQ(hub_->GetTopBar()->GetSceneIndex(), SCENEINDEX_MAIN);
        EXPECT_EQ(BarTitle(), "");
        EXPECT_TRUE(Button("_btnShop")->isEnabled());
        EXPECT_EQ(hub_->GetTimelineName(), "UIIn");
    }
}

TEST_F(LobbyPagesTest, ASecondPageIsIgnoredWhileOneIsPendingOrOpen) {
    hub_->addPopupScene(SCENEINDEX_FRIEND);
    hub_->addPopupScene(SCENEINDEX_RANKING);  // inside the delay: the first stays
    EXPECT_EQ(hub_->GetPageToOpen(), SCENEINDEX_FRIEND);
    ASSERT_TRUE(PageShown());
    UISceneBase* friends = hub_->GetCurrentPage();
    EXPECT_EQ(friends->GetSceneIndex(), SCENEINDEX_FRIEND);
    hub_->addPopupScene(SCENEINDEX_RANKING);  // while open
    FramesFor(0.5);
    EXPECT_EQ(hub_->GetCurrentPage(), friends);
    // Code 27 closes the open page first and then opens the one asked for.
    GoTo(SCENEINDEX_RANKING);
    ASSERT_TRUE(Frames([this] {
        return hub_->GetCurrentPage() != nullptr &&
               hub_->GetCurrentPage()->GetSceneIndex() == SCENEINDEX_RANKING;
    }));
    ASSERT_TRUE(PageShown());
    EXPECT_EQ(hub_->GetPageAfterClose(), SCENEINDEX_NONE);
}

// Code 27 with a shop index while the shop is open switches its tab; page 25 is a shop tab the top bar
// does not count, so from there the shop closes and opens again.
TEST_F(LobbyPagesTest, GoingToAShopPageWhileTheShopIsOpenSwitchesItsTab) {
    GoTo(SCENEINDEX_SHOP_CASH);
    ASSERT_TRUE(PageShown());
    UISceneBase* shop = hub_->GetCurrentPage();
    // Held, so that the shop opened again cannot be built where this one lay and pass for it.
    shop->retain();
    GoTo(SCENEINDEX_SHOP_COIN);
    EXPECT_EQ(hub_->GetCurrentPage(), shop) << "the same page";
    EXPECT_EQ(shop->GetSceneIndex(), SCENEINDEX_SHOP_COIN);
    EXPECT_EQ(hub_->GetTopBar()->GetSceneIndex(), SCENEINDEX_SHOP_COIN);
    EXPECT_EQ(hub_->GetPageAfterClose(), SCENEINDEX_NONE);
    GoTo(SCENEINDEX_SHOP_25);
    EXPECT_EQ(hub_->GetTopBar()->GetSceneIndex(), SCENEINDEX_SHOP_25);
    EXPECT_FALSE(hub_->GetTopBar()->IsShopScene());
    EXPECT_EQ(BarTitle(), "") << "page 25 has no title";
    GoTo(SCENEINDEX_SHOP_LORD_CARD);
    const bool reopened = Frames([&] { return hub_->GetCurrentPage() != shop && hub_->IsPageOpen(); });
    EXPECT_EQ(shop->getParent(), nullptr) << "the first shop closed";
    shop->release();
    ASSERT_TRUE(reopened);
    ASSERT_TRUE(PageShown());
    EXPECT_EQ(hub_->GetCurrentPage()->GetSceneIndex(), SCENEINDEX_SHOP_LORD_CARD);
}

TEST_F(LobbyPagesTest, AQuickMatchAskedForFromAPageStartsWhenThePageHasClosed) {
    GoTo(SCENEINDEX_FRIEND);
    ASSERT_TRUE(PageShown());
    GoTo(SCENEINDEX_QUICK_MATCH);
    EXPECT_EQ(hub_->GetPageAfterClose(), SCENEINDEX_QUICK_MATCH);
    ASSERT_TRUE(Frames([this] { return Received(31) == 1; }));
    EXPECT_FALSE(hub_->IsPageOpen());
    EXPECT_EQ(hub_->GetPageAfterClose(), SCENEINDEX_NONE);
}

TEST_F(LobbyPagesTest, BackWithNothingOpenDoesNothing) {
    hub_->Callback(CALLBACK_BACK, nullptr);
    FramesFor(0.5);
    EXPECT_FALSE(hub_->IsPageOpen());
    EXPECT_TRUE(Idle());
    EXPECT_TRUE(Button("_btnShop")->isEnabled());
    EXPECT_TRUE(hub_->GetTopBar()->GetLevelInfoButton()->isEnabled());
}

// The main screen's buttons that open a page, each by a tap.
TEST_F(LobbyPagesTest, TheMainScreensButtonsOpenTheirPages) {
    const std::pair<const char*, int> buttons[] = {
        {"_btnShop", SCENEINDEX_SHOP_CASH},
        {"_btnItemFriend", SCENEINDEX_FRIEND},
        {"_btnGachaCard", SCENEINDEX_SHOP_LORD_CARD},
        {"_btnMonthlyGoldDay", SCENEINDEX_SHOP_CASH},
        {"_btnItemMenu", SCENEINDEX_ITEM_DICE},
        {"_btnLordMenu", SCENEINDEX_LORD_CHANGE},
        {"_btnGeneralMenu", SCENEINDEX_GENERAL_CHANGE},
    };
    for (const auto& button : buttons) {
        SCOPED_TRACE(button.first);
        hub_->GetMember("_nMonthlyGoldDay")->setVisible(true);  // shown as with a review-exception value
        TapMember(button.first);
        ASSERT_TRUE(PageShown());
        EXPECT_EQ(hub_->GetCurrentPage()->GetSceneIndex(), button.second);
        TapBar("_btnBack");
        ASSERT_TRUE(PageClosed());
    }
    TapMember("_btnUnification");
    ASSERT_TRUE(Frames([] {
        return dynamic_cast<StoryWorldScene*>(engine::Director::getInstance().getRunningScene()) != nullptr;
    }));
}

}  // namespace
}  // namespace lobby_ui_test
