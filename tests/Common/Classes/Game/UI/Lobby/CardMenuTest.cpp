// The two card containers opened by the hub for their indexes: the first tab from the index with the top
// bar's title following it, a tab press (the same tab rebuilds nothing), tabs while a popup holds the top
// bar, and the codes 25 and 26 of the page under them.
#include "Common/Classes/Game/UI/Lobby/LobbyHubFixture.h"
#include "Common/Classes/Game/UI/Lobby/LobbyStandIns.h"
#include "Common/Classes/Game/UI/Lobby/UIScene/GeneralMenuUI.h"
#include "Common/Classes/Game/UI/Lobby/UIScene/LordMenuUI.h"
#include "Engine/Base/Value.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/SpriteTesting.h"

namespace lobby_ui_test {
namespace {

class CardMenuTest : public LobbyHubTest {
public:
    void SetUp() override {
        LobbyHubTest::SetUp();
        if (HasFatalFailure()) return;
        LogIn();
        EnterIdleLobby();
    }
    CardMenuUI* Open(int index) {
        hub_->Callback(CALLBACK_GOTO_SHOP, engine::Integer::create(index));
        EXPECT_TRUE(
            Frames([this] { return hub_->IsPageOpen() && hub_->GetTopBar()->GetBackButton()->isEnabled(); }));
        return dynamic_cast<CardMenuUI*>(hub_->GetCurrentPage());
    }
    void Close() {
        TapBar("_btnBack");
        EXPECT_TRUE(Frames([this] { return !hub_->IsPageOpen(); }));
    }
    std::string BarTitle() const { return engine::testing::labelText(hub_->GetTopBar()->GetTitle(5)); }
    std::string PageTitle(CardMenuUI* menu) const {
        auto* page = dynamic_cast<LobbyEmptyPage*>(menu->GetCurrentPage());
        return page != nullptr ? engine::testing::labelText(page->GetTitleLabel()) : std::string();
    }
};

// The container's first tab for the index it was opened with, the index it then shows and the top bar's
// title of it.
TEST_F(CardMenuTest, TheFirstTabFollowsTheIndexAndTheTopBarItsTitle) {
    struct Case {
        int index;
        bool general;
        int tab;
        int shown;
        const char* title;
        const char* page;
    };
    const Case cases[] = {
        {2, true, 0, 2, "Deck", "Deck"},
        {3, true, 1, 3, "Train generals", "Strengthen"},
        {4, true, 2, 4, "Train generals", "Class up"},
        {5, true, 3, 5, "Train generals", "Sell"},
        {6, false, 0, 6, "Lords", "Choose"},
        {7, false, 1, 7, "Strengthen lords", "Strengthen"},
        {9, false, 0, 6, "Lords", "Choose"},
        {10, false, 0, 6, "Lords", "Choose"},
        {11, false, 2, 11, "Sell lords", "Sell"},
        {12, false, 0, 6, "Lords", "Choose"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("index " + std::to_string(c.index));
        CardMenuUI* menu = Open(c.index);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(dynamic_cast<GeneralMenuUI*>(menu) != nullptr, c.general);
        EXPECT_EQ(menu->GetCurrentTab(), c.tab);
        EXPECT_EQ(menu->GetSceneIndex(), c.shown);
        EXPECT_EQ(hub_->GetTopBar()->GetSceneIndex(), c.shown);
        EXPECT_EQ(BarTitle(), c.title);
        EXPECT_EQ(PageTitle(menu), c.page);
        EXPECT_EQ(menu->GetPagesBuilt(), 1);
        // The tab buttons: labelled, the current one off, highlighted and in front.
        for (int tab = 0; tab < menu->GetNoTab(); ++tab) {
            engine::ControlButton* button = menu->GetTabButton(tab);
            ASSERT_NE(button, nullptr);
            EXPECT_FALSE(button->getCurrentTitle().empty());
            EXPECT_EQ(button->isEnabled(), tab != c.tab) << "tab " << tab;
        }
        EXPECT_TRUE(menu->GetTabButton(c.tab)->isHighlighted());
        EXPECT_EQ(menu->GetTabButton(c.tab)->getZOrder(), menu->GetNoTab());
        Close();
    }
}

// A tab press opens its page and tells the hub the new index; pressing the tab shown changes nothing
// (the page is not built again).
TEST_F(CardMenuTest, ATabPressSwitchesThePageAndTheTabShownRebuildsNothing) {
    for (int index : {SCENEINDEX_GENERAL_CHANGE, SCENEINDEX_LORD_CHANGE}) {
        SCOPED_TRACE("index " + std::to_string(index));
        CardMenuUI* menu = Open(index);
        ASSERT_NE(menu, nullptr);
        UIPageBase* first = menu->GetCurrentPage();
        ASSERT_NE(first, nullptr);
        first->retain();  // held, so that the page built next cannot take its address
        engine::ControlButton* current = menu->GetTabButton(0);
        current->setEnabled(true);  // as a press on the shown tab would find it if it were on
        Tap(current);
        EXPECT_EQ(menu->GetPagesBuilt(), 1);
        EXPECT_EQ(menu->GetCurrentPage(), first);
        Tap(menu->GetTabButton(1));
        EXPECT_EQ(menu->GetPagesBuilt(), 2);
        EXPECT_EQ(menu->GetCurrentTab(), 1);
        EXPECT_NE(menu->GetCurrentPage(), first);
        EXPECT_EQ(first->getParent(), nullptr) << "the first page left the menu";
        first->release();
        EXPECT_EQ(hub_->GetTopBar()->GetSceneIndex(), menu->GetSceneIndex());
        EXPECT_TRUE(menu->GetTabButton(0)->isEnabled());
        EXPECT_FALSE(menu->GetTabButton(1)->isEnabled());
        EXPECT_EQ(menu->GetTabButton(0)->getZOrder(), 0) << "back to its own tab number";
        Close();
    }
}

// While a popup holds the top bar the general container's tabs do nothing; the lord container's still
// switch.
TEST_F(CardMenuTest, WhileAPopupHoldsTheTopBarOnlyTheLordContainersTabsSwitch) {
    for (int index : {SCENEINDEX_GENERAL_CHANGE, SCENEINDEX_LORD_CHANGE}) {
        SCOPED_TRACE("index " + std::to_string(index));
        CardMenuUI* menu = Open(index);
        ASSERT_NE(menu, nullptr);
        UIPageBase* page = menu->GetCurrentPage();
        // The page under the container hands the top bar to a popup of its own: the code passes
        // through the container to the hub, which gives the popup the bar.
        ASSERT_NE(page, nullptr);
        LobbyEmptyPage* taker = LobbyEmptyPage::Load(page, "ui_help_title", true);
        menu->Callback(CALLBACK_TAKE_TOP_BAR, taker);
        const bool general = index == SCENEINDEX_GENERAL_CHANGE;
        EXPECT_EQ(menu->IsTopBarTaken(), general);
        EXPECT_EQ(hub_->GetTopBar()->GetCallbackTarget(), taker);
        Tap(menu->GetTabButton(2));
        EXPECT_EQ(menu->GetCurrentTab(), general ? 0 : 2);
        menu->Callback(CALLBACK_RETURN_TOP_BAR, nullptr);
        EXPECT_FALSE(menu->IsTopBarTaken());
        EXPECT_EQ(hub_->GetTopBar()->GetCallbackTarget(), hub_) << "24 reached the hub";
        Tap(menu->GetTabButton(1));
        EXPECT_EQ(menu->GetCurrentTab(), 1);
        Close();
    }
}

// 25 turns every tab off (and the top bar's buttons, at the hub); 26 turns them on again but the current
// tab, which stays off, highlighted and in front.
TEST_F(CardMenuTest, ThePagesWorkCodesTurnTheTabsOffAndOnButTheCurrentOne) {
    for (int index : {SCENEINDEX_GENERAL_COMPOSE, SCENEINDEX_LORD_SELL}) {
        SCOPED_TRACE("index " + std::to_string(index));
        CardMenuUI* menu = Open(index);
        ASSERT_NE(menu, nullptr);
        const int current = menu->GetCurrentTab();
        menu->GetCurrentPage()->SendToLobby_Background_Disable();
        for (int tab = 0; tab < menu->GetNoTab(); ++tab)
            EXPECT_FALSE(menu->GetTabButton(tab)->isEnabled()) << "tab " << tab;
        EXPECT_FALSE(hub_->GetTopBar()->GetBackButton()->isEnabled()) << "25 passed on to the hub";
        menu->GetCurrentPage()->SendToLobby_Background_Enable();
        for (int tab = 0; tab < menu->GetNoTab(); ++tab)
            EXPECT_EQ(menu->GetTabButton(tab)->isEnabled(), tab != current) << "tab " << tab;
        EXPECT_TRUE(menu->GetTabButton(current)->isHighlighted());
        EXPECT_EQ(menu->GetTabButton(current)->getZOrder(), menu->GetNoTab());
        EXPECT_TRUE(hub_->GetTopBar()->GetBackButton()->isEnabled()) << "26 passed on to the hub";
        Close();
    }
}

}  // namespace
}  // namespace lobby_ui_test
