// The item panel opened by the hub: its first tab from the page index with the top bar's title following
// it, tab presses by taps, the codes 25, 26 and 32 of the page under it, and the cube badge with the
// cube page's 21.
#include "Common/Classes/Game/UI/Lobby/Item/Cube/CubeUI.h"
#include "Common/Classes/Game/UI/Lobby/Item/Cup/SelectCupPopUp.h"
#include "Common/Classes/Game/UI/Lobby/Item/Dice/SelectDicePopUp.h"
#include "Common/Classes/Game/UI/Lobby/LobbyHubFixture.h"
#include "Common/Classes/Game/UI/Lobby/LobbyStandIns.h"
#include "Common/Classes/Game/UI/Lobby/UIScene/ItemMenuUI.h"
#include "Engine/Base/Value.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/SpriteTesting.h"

namespace lobby_ui_test {
namespace {

class ItemMenuTest : public LobbyHubTest {
public:
    void SetUp() override {
        LobbyHubTest::SetUp();
        if (HasFatalFailure()) return;
        LogIn();
        EnterIdleLobby();
    }
    ItemMenuUI* Open(int index) {
        hub_->Callback(CALLBACK_GOTO_SHOP, engine::Integer::create(index));
        return Opened();
    }
    ItemMenuUI* Opened() {
        EXPECT_TRUE(
            Frames([this] { return hub_->IsPageOpen() && hub_->GetTopBar()->GetBackButton()->isEnabled(); }));
        return dynamic_cast<ItemMenuUI*>(hub_->GetCurrentPage());
    }
    // The page under the panel done with its requests (the spinner blocks the screen meanwhile).
    bool Settled() {
        return Frames([] { return !IndicatorManager::Instance()->IsPlaying(); });
    }
    void Close() {
        EXPECT_TRUE(Settled());
        TapBar("_btnBack");
        EXPECT_TRUE(Frames([this] { return !hub_->IsPageOpen(); }));
    }
    std::string BarTitle() const { return engine::testing::labelText(hub_->GetTopBar()->GetTitle(5)); }
    // The page under the panel reports a code to its target, as the item pages do.
    static void PageSends(ItemMenuUI* menu, CallbackType code) {
        UIPageBase* page = menu->GetCurrentPage();
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(page->GetCallbackTarget(), menu);
        page->GetCallbackTarget()->Callback(code, page);
    }
    static void ExpectTabs(ItemMenuUI* menu, const std::vector<bool>& enabled) {
        for (int tab = 0; tab < menu->GetNoTab(); ++tab)
            EXPECT_EQ(menu->GetTabButton(tab)->isEnabled(), enabled[static_cast<std::size_t>(tab)])
                << "tab " << tab;
    }
};

// The hub's item button opens the panel on its dice tab.
TEST_F(ItemMenuTest, TheHubsItemButtonOpensTheDiceTab) {
    TapMember("_btnItemMenu");
    ItemMenuUI* menu = Opened();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetCurrentTab(), ItemMenuUI::TAB_DICE);
    EXPECT_EQ(menu->GetSceneIndex(), SCENEINDEX_ITEM_DICE);
    EXPECT_EQ(BarTitle(), "Dice");
    EXPECT_TRUE(menu->GetUnboundMembers().empty());
    Close();
}

// The panel's first tab for the index it was opened with, the index it then shows, the top bar's title
// and the page under it; the tab shown is off, highlighted and in front of the other two.
TEST_F(ItemMenuTest, TheFirstTabFollowsTheIndexAndTheTopBarItsTitle) {
    struct Case {
        int index;
        int tab;
        const char* title;
    };
    const Case cases[] = {
        {SCENEINDEX_ITEM_DICE, ItemMenuUI::TAB_DICE, "Dice"},
        {SCENEINDEX_ITEM_CUP, ItemMenuUI::TAB_CUP, "Cups"},
        {SCENEINDEX_ITEM_CUBE, ItemMenuUI::TAB_CUBE, "Reward cubes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("index " + std::to_string(c.index));
        ItemMenuUI* menu = Open(c.index);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->GetCurrentTab(), c.tab);
        EXPECT_EQ(menu->GetSceneIndex(), c.index);
        EXPECT_EQ(hub_->GetTopBar()->GetSceneIndex(), c.index);
        EXPECT_EQ(BarTitle(), c.title);
        if (c.tab == ItemMenuUI::TAB_CUBE) {
            EXPECT_NE(dynamic_cast<CubeUI*>(menu->GetCurrentPage()), nullptr);
        } else if (c.tab == ItemMenuUI::TAB_CUP) {
            EXPECT_NE(dynamic_cast<SelectCupPopUp*>(menu->GetCurrentPage()), nullptr);
        } else {
            EXPECT_NE(dynamic_cast<SelectDicePopUp*>(menu->GetCurrentPage()), nullptr);
        }
        EXPECT_EQ(menu->GetPagesBuilt(), 1);
        const char* captions[] = {"Dice", "Cups", "Cubes"};
        for (int tab = 0; tab < menu->GetNoTab(); ++tab) {
            engine::ControlButton* button = menu->GetTabButton(tab);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->getCurrentTitle(), captions[tab]);
            EXPECT_EQ(button->isEnabled(), tab != c.tab) << "tab " << tab;
            EXPECT_EQ(button->isHighlighted(), tab == c.tab) << "tab " << tab;
            EXPECT_EQ(button->getZOrder(), tab == c.tab ? 3 : tab) << "tab " << tab;
        }
        Close();
    }
}

// Tapping another tab builds its page, takes the old one off and tells the hub the new index; the tab
// shown builds nothing again.
TEST_F(ItemMenuTest, ATappedTabSwitchesThePageAndTheTabShownRebuildsNothing) {
    ItemMenuUI* menu = Open(SCENEINDEX_ITEM_DICE);
    ASSERT_NE(menu, nullptr);
    UIPageBase* first = nullptr;
    engine::safeAssign(first, menu->GetCurrentPage());
    engine::ControlButton* dice = menu->GetTabButton(ItemMenuUI::TAB_DICE);
    dice->setEnabled(true);  // as a press on the shown tab would find it if it were on
    Tap(dice);
    EXPECT_EQ(menu->GetPagesBuilt(), 1);
    EXPECT_EQ(menu->GetCurrentPage(), first);
    dice->setEnabled(false);
    Tap(menu->GetTabButton(ItemMenuUI::TAB_CUBE));
    EXPECT_TRUE(Settled());
    EXPECT_EQ(menu->GetPagesBuilt(), 2);
    EXPECT_EQ(menu->GetCurrentTab(), ItemMenuUI::TAB_CUBE);
    EXPECT_EQ(menu->GetSceneIndex(), SCENEINDEX_ITEM_CUBE);
    EXPECT_EQ(hub_->GetTopBar()->GetSceneIndex(), SCENEINDEX_ITEM_CUBE);
    EXPECT_EQ(BarTitle(), "Reward cubes");
    EXPECT_EQ(first->getParent(), nullptr) << "the dice page taken off the panel";
    engine::safeRelease(first);
    ExpectTabs(menu, {true, true, false});
    EXPECT_EQ(menu->GetTabButton(ItemMenuUI::TAB_DICE)->getZOrder(), 0);
    EXPECT_FALSE(menu->GetTabButton(ItemMenuUI::TAB_DICE)->isHighlighted());
    Tap(menu->GetTabButton(ItemMenuUI::TAB_CUP));
    EXPECT_EQ(menu->GetSceneIndex(), SCENEINDEX_ITEM_CUP);
    EXPECT_NE(dynamic_cast<SelectCupPopUp*>(menu->GetCurrentPage()), nullptr);
    Close();
}

// 25 turns the three tabs off (and the hub's buttons); 26 turns them on but the tab shown; 32 (the dice
// page's tutorial) turns on the cube tab alone.
TEST_F(ItemMenuTest, ThePagesWorkCodesAndTheTutorialsCodeSetTheTabs) {
    ItemMenuUI* menu = Open(SCENEINDEX_ITEM_CUP);
    ASSERT_NE(menu, nullptr);
    PageSends(menu, CALLBACK_BACKGROUND_DISABLE);
    ExpectTabs(menu, {false, false, false});
    EXPECT_FALSE(hub_->GetTopBar()->GetBackButton()->isEnabled()) << "25 passed on to the hub";
    PageSends(menu, ItemMenuUI::CALLBACK_ITEM_TUTORIAL_TO_CUBE);
    ExpectTabs(menu, {false, false, true});
    Tap(menu->GetTabButton(ItemMenuUI::TAB_CUBE));
    EXPECT_EQ(menu->GetCurrentTab(), ItemMenuUI::TAB_CUBE) << "the tutorial's way on to the cubes";
    EXPECT_TRUE(Settled());
    PageSends(menu, CALLBACK_BACKGROUND_DISABLE);
    PageSends(menu, CALLBACK_BACKGROUND_ENABLE);
    ExpectTabs(menu, {true, true, false});
    EXPECT_TRUE(menu->GetTabButton(ItemMenuUI::TAB_CUBE)->isHighlighted());
    EXPECT_EQ(menu->GetTabButton(ItemMenuUI::TAB_CUBE)->getZOrder(), 3);
    EXPECT_TRUE(hub_->GetTopBar()->GetBackButton()->isEnabled()) << "26 passed on to the hub";
    Close();
}

// The badge shows the account's cube state when the panel enters (whatever its tab) and again on the cube
// page's 21; a 21 from another tab's page, or an unknown state, leaves it as it is.
TEST_F(ItemMenuTest, TheCubeBadgeFollowsTheAccountsCubeState) {
    struct Case {
        int state;
        bool shown;
        const char* text;
    };
    const Case cases[] = {{0, false, ""}, {1, true, "n"}, {2, true, "o"}};
    for (const Case& c : cases) {
        SCOPED_TRACE("state " + std::to_string(c.state));
        account().userInfo.rewardCubeState = static_cast<std::uint8_t>(c.state);
        // The dice tab: the cube page's own list would change the account's state.
        ItemMenuUI* menu = Open(SCENEINDEX_ITEM_DICE);
        ASSERT_NE(menu, nullptr);
        ASSERT_NE(menu->GetCubeBadge(), nullptr);
        EXPECT_EQ(menu->GetCubeBadge()->isVisible(), c.shown);
        if (c.shown) {
            EXPECT_EQ(engine::testing::labelText(menu->GetCubeStateLabel()), c.text);
        }
        Close();
    }
    account().userInfo.rewardCubeState = 0;
    ItemMenuUI* menu = Open(SCENEINDEX_ITEM_DICE);
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->GetCubeBadge()->isVisible());
    account().userInfo.rewardCubeState = 2;
    PageSends(menu, ItemMenuUI::CALLBACK_CUBE_STATE_CHANGED);
    EXPECT_FALSE(menu->GetCubeBadge()->isVisible()) << "a 21 outside the cube tab";
    Tap(menu->GetTabButton(ItemMenuUI::TAB_CUBE));
    EXPECT_TRUE(Settled());
    account().userInfo.rewardCubeState = 1;
    PageSends(menu, ItemMenuUI::CALLBACK_CUBE_STATE_CHANGED);
    EXPECT_TRUE(menu->GetCubeBadge()->isVisible());
    EXPECT_EQ(engine::testing::labelText(menu->GetCubeStateLabel()), "n");
    account().userInfo.rewardCubeState = 7;
    PageSends(menu, ItemMenuUI::CALLBACK_CUBE_STATE_CHANGED);
    EXPECT_TRUE(menu->GetCubeBadge()->isVisible());
    EXPECT_EQ(engine::testing::labelText(menu->GetCubeStateLabel()), "n")
        << "an unknown state changes nothing";
    Close();
}

}  // namespace
}  // namespace lobby_ui_test
