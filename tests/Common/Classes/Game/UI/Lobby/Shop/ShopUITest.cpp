// The shop against the loopback lobby server, driven by taps: the tabs of the lobby's shop pages, the
// rows each tab lists, a game-money purchase with its checks and the server's answers, and a cash
// purchase through the payment SDK's status up to the server's payment push.
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <tuple>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Data/Tables/LobbyTables.h"
#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Game/UI/Card/General/CardGeneralAnimation.h"
#include "Common/Classes/Game/UI/Card/Lord/CardLordAnimation.h"
#include "Common/Classes/Game/UI/Lobby/CardThumbnail.h"
#include "Common/Classes/Game/UI/Lobby/LobbyHubFixture.h"
#include "Common/Classes/Game/UI/Lobby/Shop/PendingPurchases.h"
#include "Common/Classes/Game/UI/Lobby/Shop/ShopButton.h"
#include "Common/Classes/Game/UI/Lobby/Shop/ShopListUI.h"
#include "Common/Classes/Game/UI/Lobby/Shop/ShopMenuUI.h"
#include "Common/Classes/Game/UI/NoticePopUp/NoticePopUpUI.h"
#include "Common/Classes/Game/UI/PopUp/Promotion/EventPopUp.h"
#include "Common/Classes/Game/UI/PopUp/Promotion/PromotionPopUpLayer.h"
#include "Common/Classes/Game/UI/Tutorial/SystemTutorialUI.h"
#include "Common/Classes/Manager/PurchaseManager.h"
#include "Common/Classes/Manager/StoryModeManager.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Manager/U8SDKManager.h"
#include "Common/Classes/Util/Formatting.h"
#include "Engine/Base/NotificationCenter.h"
#include "Engine/Base/Value.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Platform/FileUtils.h"
#include "Engine/Platform/UserDefault.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/SpriteTesting.h"

namespace lobby_ui_test {
namespace {

using Product = testsupport::LobbyTestServer::Product;

constexpr int kCoinPouchRow = 5;  // 10000 coin for 10 gold
constexpr int kGoldRow = 8;       // 550 gold, a cash row
constexpr int kLordPackRow = 1;   // one lord card for 100 gold
constexpr int kVipDiceRow = 23;   // dice 2 of the VIP shop, VIP grade 1, 300 gold

// Counts the "ShopTouchEnable" "1" posts while it lives.
struct TouchPosts : engine::Ref {
    TouchPosts() {
        engine::NotificationCenter::getInstance().addObserver(this, &TouchPosts::On, "ShopTouchEnable");
    }
    ~TouchPosts() override {
        engine::NotificationCenter::getInstance().removeObserver(this, "ShopTouchEnable");
    }
    void On(engine::Ref* value) {
        auto* text = dynamic_cast<engine::String*>(value);
        if (text != nullptr && text->getString() == "1") ++ones;
    }
    int ones = 0;
};

class ShopUITest : public LobbyHubTest {
public:
    void SetUp() override {
        LobbyHubTest::SetUp();
        if (HasFatalFailure()) return;
        U8SDKManager::Instance()->SetPurchaseStatus(U8SDKManager::kNone);
        // The pending-purchase file in a folder of the test's own.
        std::string pattern = (std::filesystem::temp_directory_path() / "morvel-shop-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern + "/";
        oldWritable_ = engine::FileUtils::getInstance().getWritablePath();
        engine::FileUtils::getInstance().setWritablePath(folder_);
    }
    void TearDown() override {
        U8SDKManager::Instance()->SetPurchaseStatus(U8SDKManager::kNone);
        LobbyHubTest::TearDown();
        if (!folder_.empty()) {
            engine::FileUtils::getInstance().setWritablePath(oldWritable_);
            std::error_code ignored;
            std::filesystem::remove_all(folder_, ignored);
        }
    }
    // The orders of the pending-purchase file.
    static std::vector<std::string> Pending() {
        IgnoredPurchaseMap purchases;
        PurchaseManager::Instance()->LoadIgnoredReciptInfo(purchases);
        std::vector<std::string> orders;
        for (const auto& entry : purchases)
            orders.push_back(entry.first);
        return orders;
    }
    std::string folder_;
    std::string oldWritable_;
    void Enter(const testsupport::TestAccount& sample = HubAccount()) {
        LogIn(sample);
        EnterIdleLobby();
    }
    // The shop opened by the hub's shop button, on the tab tapped afterwards.
    ShopMenuUI* OpenShop(ShopMenuUI::eTabStatus tab = ShopMenuUI::TAB_CASH) {
        TapMember("_btnShop");
        EXPECT_TRUE(Frames([this] { return dynamic_cast<ShopMenuUI*>(hub_->GetCurrentPage()) != nullptr; }));
        auto* shop = dynamic_cast<ShopMenuUI*>(hub_->GetCurrentPage());
        if (shop == nullptr) return nullptr;
        // Taps land once the page has slid in.
        EXPECT_TRUE(Frames([this, shop] { return HubEnabled() && shop->GetOpenAction() == nullptr; }));
        if (tab != shop->GetTab()) Tap(shop->GetTabButton(tab));
        EXPECT_EQ(shop->GetTab(), tab);
        return shop;
    }
    bool HubEnabled() const { return hub_->GetTopBar()->GetBackButton()->isEnabled(); }
    ShopButton* Select(ShopMenuUI* shop, int row) {
        ShopListUI* list = shop->GetList();
        if (list == nullptr) return nullptr;
        ShopButton* button = list->getShopButton(row);
        if (button == nullptr) return nullptr;
        if (list->GetSelected() != row) Tap(button->GetMember("_btnItem"));
        EXPECT_EQ(list->GetSelected(), row);
        return button;
    }
    void TapBuy(ShopMenuUI* shop) { Tap(shop->GetList()->GetMember("_btnBuy")); }
    std::string Text(engine::Node* node) const {
        return engine::testing::labelText(dynamic_cast<engine::Label*>(node));
    }
    // The card reveal of type T on the list page, if one is there.
    template <class T>
    static T* RevealOn(ShopListUI* list) {
        for (engine::Node* child : list->getChildren())
            if (auto* reveal = dynamic_cast<T*>(child)) return reveal;
        return nullptr;
    }
    // A card draw is over: the button idle without a notice, its reveal on the list page above the shop,
    // the list and the hub locked until the reveal has shown its last card and the player has touched
    // it away. check runs on the reveal while it is up.
    template <class T>
    bool RevealOver(ShopMenuUI* shop, ShopButton* button, const std::function<void(T*)>& check = {}) {
        ShopListUI* list = shop->GetList();
        if (!Frames([&] { return button->GetState() == ShopButton::IDLE && RevealOn<T>(list) != nullptr; }))
            return false;
        T* reveal = RevealOn<T>(list);
        EXPECT_FALSE(button->IsNoticeOpen()) << "the reveal stands for the notice";
        EXPECT_EQ(reveal->getZOrder(), ShopButton::kRevealZOrder);
        if (check) check(reveal);
        EXPECT_TRUE(Frames([&] { return reveal->IsFinished(); }));
        FramesFor(1.0);  // the last timeline over
        EXPECT_FALSE(list->IsEnabled()) << "the shop is locked while the cards are shown";
        EXPECT_FALSE(HubEnabled());
        harness_.tap(engine::Vec2(400, 240));
        return Frames([&] { return RevealOn<T>(list) == nullptr && list->IsEnabled() && HubEnabled(); });
    }
    // The purchase is over: the button idle with its notice, the list and the hub enabled again.
    bool Over(ShopMenuUI* shop, ShopButton* button) {
        return Frames([&] {
            return button->GetState() == ShopButton::IDLE && button->IsNoticeOpen() &&
                   shop->GetList()->IsEnabled();
        });
    }
};

TEST(ShopTabTest, TheLobbyPageGivesTheTabAndTheTabItsShopType) {
    const std::pair<int, ShopMenuUI::eTabStatus> pages[] = {
        {22, ShopMenuUI::TAB_CASH},    {23, ShopMenuUI::TAB_COIN},     {24, ShopMenuUI::TAB_LORD},
        {25, ShopMenuUI::TAB_GENERAL}, {26, ShopMenuUI::TAB_MATERIAL}, {27, ShopMenuUI::TAB_VIP},
        {28, ShopMenuUI::TAB_CASH},    {31, ShopMenuUI::TAB_CASH},     {35, ShopMenuUI::TAB_CASH}};
    for (const auto& [page, tab] : pages)
        EXPECT_EQ(ShopMenuUI::getTabIndexFromScene(page), tab) << "page " << page;
    const int types[] = {0, 1, 3, 2, 8, 13, -1};
    for (int tab = 0; tab <= ShopMenuUI::TAB_NONE; ++tab)
        EXPECT_EQ(ShopMenuUI::ShopTypeOf(static_cast<ShopMenuUI::eTabStatus>(tab)), types[tab])
            << "tab " << tab;
}

// The hub's shop button opens the cash tab with the item group of tabs; a tapped tab of the card group
// (reached by the hub's switch to the lord page) shows only the card tabs; the current tab is off.
TEST_F(ShopUITest, TheShopOpensOnTheCashTabAndTheGroupsFollowTheTab) {
    Enter();
    ShopMenuUI* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    struct Case {
        int sceneIndex;
        ShopMenuUI::eTabStatus tab;
        int shopType;
    };
    const Case cases[] = {{22, ShopMenuUI::TAB_CASH, 3},
                          {23, ShopMenuUI::TAB_COIN, 2},
                          {24, ShopMenuUI::TAB_LORD, 0},
                          {27, ShopMenuUI::TAB_VIP, 13},
                          {26, ShopMenuUI::TAB_MATERIAL, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE("page " + std::to_string(c.sceneIndex));
        if (c.sceneIndex != 22)
            shop->Callback(CALLBACK_SWITCH_SHOP_TAB, engine::Integer::create(c.sceneIndex));
        EXPECT_EQ(shop->GetTab(), c.tab);
        ASSERT_NE(shop->GetList(), nullptr);
        EXPECT_EQ(shop->GetList()->GetShopType(), c.shopType);
        for (int tab = 0; tab < ShopMenuUI::kTabs; ++tab) {
            const bool cards = tab <= ShopMenuUI::TAB_GENERAL;
            EXPECT_EQ(shop->GetTabButton(tab)->isVisible(), cards == (c.tab <= ShopMenuUI::TAB_GENERAL))
                << "tab " << tab;
            EXPECT_EQ(shop->GetTabButton(tab)->isEnabled(), tab != c.tab) << "tab " << tab;
        }
        EXPECT_EQ(shop->GetSceneIndex(), c.sceneIndex) << "the hub's page of the tab";
    }
    // A tab tapped while a popup holds the top bar does nothing.
    shop->Callback(CALLBACK_TAKE_TOP_BAR, shop);
    Tap(shop->GetTabButton(ShopMenuUI::TAB_VIP));
    EXPECT_EQ(shop->GetTab(), ShopMenuUI::TAB_MATERIAL);
    shop->Callback(CALLBACK_RETURN_TOP_BAR, shop);
    Tap(shop->GetTabButton(ShopMenuUI::TAB_VIP));
    EXPECT_EQ(shop->GetTab(), ShopMenuUI::TAB_VIP);
}

// Each tab lists the on-sale rows of its shop type that some shop lists, by their sort order; the
// buttons are the rows, side by side, and the first one is selected with its texts and price.
TEST_F(ShopUITest, EachTabListsItsOnSaleRowsInOrder) {
    Enter();
    ShopMenuUI* shop = OpenShop(ShopMenuUI::TAB_COIN);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(ShopListUI::ListedRows(2), (std::vector<int>{5, 6})) << "row 22 is off sale and in no shop";
    EXPECT_EQ(ShopListUI::ListedRows(0), (std::vector<int>{1, 2}));
    EXPECT_EQ(ShopListUI::ListedRows(13), (std::vector<int>{20, 21, 23, 24}));
    EXPECT_EQ(ShopListUI::ListedRows(8), (std::vector<int>{17, 18, 19, 25}));
    ShopListUI* list = shop->GetList();
    ASSERT_EQ(list->GetButtons().size(), 2u);
    EXPECT_EQ(list->GetButtons()[0]->GetRowId(), 5);
    EXPECT_EQ(list->GetButtons()[1]->GetRowId(), 6);
    EXPECT_GT(list->GetButtons()[1]->getPositionX(), list->GetButtons()[0]->getPositionX());
    EXPECT_EQ(list->GetSelected(), 5);
    EXPECT_EQ(Text(list->GetMember("_tProductNameBasic")), "Pouch of Coins");
    EXPECT_EQ(Text(list->GetMember("_vPrice")), IntToAmountString(10));
    EXPECT_EQ(Text(list->GetButtons()[0]->GetMember("_vAmount")), "x10000");
    Tap(list->GetButtons()[1]->GetMember("_btnItem"));
    EXPECT_EQ(list->GetSelected(), 6);
    EXPECT_EQ(Text(list->GetMember("_tProductNameBasic")), "Chest of Coins");
    EXPECT_TRUE(list->GetButtons()[1]->GetMember("_sFrameSelected")->isVisible());
    EXPECT_FALSE(list->GetButtons()[0]->GetMember("_sFrameSelected")->isVisible());
}

// A cash row's price is the platform's price text with the buy symbol, "wait" without a price list.
TEST_F(ShopUITest, ACashRowShowsThePlatformPrice) {
    const auto* shop = DataManager::Instance()->GetTable<ShopData>("shop");
    ASSERT_NE(shop, nullptr);
    const _SHOP_DATA* row = shop->GetDataFromIndex(kGoldRow);
    ASSERT_NE(row, nullptr);
    U8SDKManager::Instance()->SetProductInfo(ShopData());
    EXPECT_EQ(ShopListUI::PlatformPriceText(*row), "Wait...");
    U8SDKManager::Instance()->SetProductInfo(*shop);
    EXPECT_EQ(ShopListUI::PlatformPriceText(*row), "5900 Buy");
}

// A coin purchase by taps: the request, the server's delivery, the account's balances, notice 9, and
// the list and the hub enabled again once.
TEST_F(ShopUITest, ACoinPurchaseIsDeliveredAndTheAccountUpdated) {
    server_.AddProduct({2, 1, 1, 10, Product::Coin, 10000});
    Enter();
    ShopMenuUI* shop = OpenShop(ShopMenuUI::TAB_COIN);
    ASSERT_NE(shop, nullptr);
    ShopButton* button = Select(shop, kCoinPouchRow);
    ASSERT_NE(button, nullptr);
    const std::uint32_t coin = account().userInfo.coin;
    const std::uint32_t cash = account().userInfo.cash;
    TapBuy(shop);
    EXPECT_EQ(button->GetState(), ShopButton::SENT);
    EXPECT_FALSE(shop->GetList()->IsEnabled());
    EXPECT_FALSE(HubEnabled());
    ASSERT_TRUE(Over(shop, button));
    EXPECT_EQ(button->GetNoticeKind(), 9);
    EXPECT_EQ(Received(70), 1);
    EXPECT_EQ(account().userInfo.coin, coin + 10000);
    EXPECT_EQ(account().userInfo.cash, cash - 10);
    EXPECT_EQ(book_->FindByUid(sample_.user.uid)->user.coin, coin + 10000);
    EXPECT_TRUE(HubEnabled());
    Tap(button->GetNotice()->GetCenterOkButton());
    EXPECT_TRUE(Frames([button] { return !button->IsNoticeOpen(); }));
}

// The device's checks, in order: ownership before money, money, inventory room (200 lord cards), VIP
// grade; a refused check sends nothing, shows its notice and leaves the list enabled.
TEST_F(ShopUITest, TheChecksRefuseInOrderBeforeAnythingIsSent) {
    server_.AddProduct({2, 1, 1, 10, Product::Coin, 10000});
    server_.AddProduct({0, 1, 1, 100, Product::LordCards, 1});
    testsupport::TestAccount sample = HubAccount();
    sample.user.vipLevel = 1;
    Replies::ItemEntry dice;  // the VIP shop's dice, owned
    dice.kind = 5;
    dice.itemId = 2;
    dice.count = 1;
    sample.items.push_back(dice);
    Enter(sample);
    struct Case {
        const char* name;
        ShopMenuUI::eTabStatus tab;
        int row;
        std::function<void(Account&)> change;  // on the device's account, before the tap
        int notice;                            // 0: the request goes out
    };
    const auto lordCards = [](std::size_t n) {
        return [n](Account& a) {
            a.lordCards.clear();
            for (std::size_t k = 0; k < n; ++k)
                a.lordCards[static_cast<std::int32_t>(5000 + k)] = std::make_shared<_InvenLordCardInfo>();
            a.userInfo.cash = 340;
        };
    };
    const Case cases[] = {
        {"owned before money", ShopMenuUI::TAB_VIP, kVipDiceRow, [](Account& a) { a.userInfo.cash = 0; }, 15},
        {"no gold", ShopMenuUI::TAB_COIN, kCoinPouchRow, [](Account& a) { a.userInfo.cash = 9; }, 13},
        {"exactly the gold", ShopMenuUI::TAB_COIN, kCoinPouchRow, [](Account& a) { a.userInfo.cash = 10; },
         0},
        {"199 lords and one more", ShopMenuUI::TAB_LORD, kLordPackRow, lordCards(199), 0},
        {"200 lords", ShopMenuUI::TAB_LORD, kLordPackRow, lordCards(200), 16},
    };
    ShopMenuUI* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The lord tab is not in the item group: the hub switches to it (its lord page, 24).
        if (c.tab == ShopMenuUI::TAB_LORD) {
            shop->Callback(CALLBACK_SWITCH_SHOP_TAB, engine::Integer::create(SCENEINDEX_SHOP_LORD_CARD));
        } else if (shop->GetTab() != c.tab) {
            Tap(shop->GetTabButton(c.tab));
        }
        ASSERT_EQ(shop->GetTab(), c.tab);
        ShopButton* button = Select(shop, c.row);
        ASSERT_NE(button, nullptr);
        c.change(account());
        const int sent = Received(70);
        TapBuy(shop);
        if (c.notice != 0) {
            EXPECT_EQ(button->GetState(), ShopButton::IDLE);
            EXPECT_EQ(button->GetNoticeKind(), c.notice);
            EXPECT_TRUE(shop->GetList()->IsEnabled());
            EXPECT_TRUE(HubEnabled());
            FramesFor(0.2);
            EXPECT_EQ(Received(70), sent);
        } else if (c.tab == ShopMenuUI::TAB_LORD) {
            EXPECT_EQ(button->GetState(), ShopButton::SENT);
            EXPECT_TRUE(RevealOver<CardLordAnimation>(shop, button));  // a drawn lord is revealed
            EXPECT_EQ(Received(70), sent + 1);
            continue;
        } else {
            EXPECT_EQ(button->GetState(), ShopButton::SENT);
            EXPECT_TRUE(Over(shop, button));
            EXPECT_EQ(button->GetNoticeKind(), 9);
            EXPECT_EQ(Received(70), sent + 1);
        }
        ASSERT_NE(button->GetNotice(), nullptr);
        Tap(button->GetNotice()->GetCenterOkButton());
        ASSERT_TRUE(Frames([button] { return !button->IsNoticeOpen(); }));
    }
}

// The detail panel's stat lines and dice faces by the selected row: a lord row's five stats (base and
// the level-1 stat-up, three digits, the gauge a hundredth of the value up to full), a VIP cup's stats
// above 0 in kind order on at most five lines with the rest blank, a VIP dice's six faces with its special
// face glowing; a coin row shows neither, and the buy label an owned cup hid comes back.
TEST_F(ShopUITest, TheDetailPanelShowsTheStatLinesAndDiceFacesOfTheSelectedRow) {
    const std::string kStatKeys[] = {"lord_stat_text_soldier",     "lord_stat_text_building",
                                     "lord_stat_text_life",        "lord_stat_text_fortress",
                                     "lord_stat_text_dicecontrol", "ui_selectcup_enhance"};
    constexpr int kVipCupRow = kVipDiceRow + 1;
    testsupport::TestAccount sample = HubAccount();
    sample.user.vipLevel = 1;
    Replies::ItemEntry owned;  // the VIP shop's cup, owned
    owned.kind = 6;
    owned.itemId = DataManager::Instance()->GetTable<ShopData>("shop")->GetData(kVipCupRow)->vipItemId;
    owned.count = 1;
    sample.items.push_back(owned);
    Enter(sample);
    DataManager* data = DataManager::Instance();
    const _SHOP_DATA* cupRow = data->GetTable<ShopData>("shop")->GetData(kVipCupRow);
    const _SHOP_DATA* diceRow = data->GetTable<ShopData>("shop")->GetData(kVipDiceRow);
    const _SHOP_DATA* lordRow = data->GetTable<ShopData>("shop")->GetData(kLordPackRow);
    ASSERT_TRUE(cupRow && diceRow && lordRow);
    ASSERT_EQ(cupRow->itemType, 6);
    ASSERT_NE(lordRow->lordId, 0);
    // Line k (1-5): caption, value text and gauge scale.
    const auto line = [this](ShopListUI* list, int k) {
        const std::string n = std::to_string(k);
        return std::make_tuple(Text(list->GetMember("_tStatDesc" + n)),
                               Text(list->GetMember("_vStatValue" + n)),
                               list->GetMember("_nStatGage" + n)->getScaleX());
    };
    const auto caption = [&](int kind) {
        return std::string(TextManager::Instance()->GetText(kStatKeys[kind].c_str()));
    };

    ShopMenuUI* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    shop->Callback(CALLBACK_SWITCH_SHOP_TAB, engine::Integer::create(SCENEINDEX_SHOP_LORD_CARD));
    ASSERT_NE(Select(shop, kLordPackRow), nullptr);
    ShopListUI* list = shop->GetList();
    EXPECT_TRUE(list->GetMember("_nStat")->isVisible());
    EXPECT_FALSE(list->GetMember("_nodeDiceInfo")->isVisible());
    const _LORD_DATA* lord = data->GetTable<LordData>("lord")->GetData(lordRow->lordId);
    ASSERT_NE(lord, nullptr);
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        const _LORD_STATUP_DATA* up =
            data->GetTable<LordStatUpData>("lord_stat_up")->GetData(lord->statUpKey[k - 1], 1);
        const int value = lord->baseStat[k - 1] + (up != nullptr ? up->increase : 0);
        char digits[16];
        std::snprintf(digits, sizeof digits, "%03d", value);
        EXPECT_EQ(line(list, k), std::make_tuple(caption(k - 1), std::string(digits),
                                                 std::clamp(value * 0.01f, 0.0f, 1.0f)));
    }

    // The VIP cup: its stats as the table case gives them, at upgrade grade 0.
    _SHOP_DATA& cupShopRow = const_cast<_SHOP_DATA&>(*cupRow);
    _CUP_DATA& cup = const_cast<_CUP_DATA&>(*data->GetTable<CupData>("cup")->GetData(cupRow->vipItemId));
    const _CUP_DATA savedCup = cup;
    const _CUP_UPGRADE_DATA* grade0 = data->GetTable<CupUpgradeData>("cup_upgrade")->GetData(0);
    const int percent = 100 + (grade0 != nullptr ? grade0->statPercent : 0);
    struct Case {
        const char* name;
        std::array<int, 6> bonus;
        std::vector<int> kinds;  // the kinds on the lines, in order
    };
    const Case cases[] = {
        {"three stats, two blank lines", {0, 50, 0, 120, 0, 30}, {1, 3, 5}},
        {"all six: the sixth has no line", {10, 20, 30, 40, 50, 60}, {0, 1, 2, 3, 4}},
        {"none", {0, 0, 0, 0, 0, 0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::copy(c.bonus.begin(), c.bonus.end(), cup.bonus);
        // Leave for the coin tab (the hub's switch, as the card tabs hide the item tabs) and come back by
        // a tap: the panel is refilled.
        shop->Callback(CALLBACK_SWITCH_SHOP_TAB, engine::Integer::create(SCENEINDEX_SHOP_COIN));
        ASSERT_EQ(shop->GetTab(), ShopMenuUI::TAB_COIN);
        Tap(shop->GetTabButton(ShopMenuUI::TAB_VIP));
        ASSERT_NE(Select(shop, kVipCupRow), nullptr);
        list = shop->GetList();
        EXPECT_TRUE(list->GetMember("_nStat")->isVisible());
        EXPECT_FALSE(list->GetMember("_nodeDiceInfo")->isVisible());
        for (int k = 1; k <= 5; ++k) {
            SCOPED_TRACE(k);
            if (k <= static_cast<int>(c.kinds.size())) {
                const int kind = c.kinds[k - 1];
                const int value = GetRoundingUpValueFromPercent(c.bonus[kind], percent);
                char digits[16];
                std::snprintf(digits, sizeof digits, "%03d", value);
                EXPECT_EQ(line(list, k), std::make_tuple(caption(kind), std::string(digits),
                                                         std::clamp(value * 0.01f, 0.0f, 1.0f)));
            } else {
                EXPECT_EQ(line(list, k), std::make_tuple(std::string(), std::string(), 0.0f));
            }
        }
    }
    cup = savedCup;

    // An owned VIP cup hides the buy label; the dice row after it shows its faces and the label again.
    ASSERT_TRUE(account().IsIncludingInInventory(6, cupShopRow.vipItemId));
    Tap(shop->GetTabButton(ShopMenuUI::TAB_CASH));
    Tap(shop->GetTabButton(ShopMenuUI::TAB_VIP));
    ASSERT_EQ(shop->GetTab(), ShopMenuUI::TAB_VIP);
    ASSERT_NE(Select(shop, kVipCupRow), nullptr);
    list = shop->GetList();
    EXPECT_TRUE(list->GetMember("_nPossesion")->isVisible());
    EXPECT_FALSE(list->GetMember("_nLabelBuy")->isVisible());
    ASSERT_NE(Select(shop, kVipDiceRow), nullptr);
    EXPECT_TRUE(list->GetMember("_nodeDiceInfo")->isVisible());
    EXPECT_FALSE(list->GetMember("_nStat")->isVisible());
    EXPECT_TRUE(list->GetMember("_nLabelBuy")->isVisible()) << "the dice is not owned";
    EXPECT_FALSE(list->GetMember("_nPossesion")->isVisible());
    const _FORTUNEDICE_DATA* dice =
        data->GetTable<FortuneDiceData>("fortunedice")->GetData(diceRow->vipItemId);
    ASSERT_NE(dice, nullptr);
    for (int k = 1; k <= 6; ++k) {
        SCOPED_TRACE(k);
        const std::string n = std::to_string(k);
        const bool special = k == dice->cupBoostFace + 1;
        EXPECT_EQ(list->GetMember("_nEffect" + n)->isVisible(), special);
        EXPECT_EQ(list->GetMember("_sFortuneDiceAni" + n)->isVisible(), special);
        EXPECT_TRUE(list->GetMember("_sFortuneDice" + n)->isVisible());
    }

    // A coin row: neither.
    Tap(shop->GetTabButton(ShopMenuUI::TAB_COIN));
    list = shop->GetList();
    EXPECT_FALSE(list->GetMember("_nStat")->isVisible());
    EXPECT_FALSE(list->GetMember("_nodeDiceInfo")->isVisible());
}

// A VIP dice bought: the account owns it, notice 9, and the possession mark goes on the VIP rows of
// that dice (matched on the VIP item column), not on the VIP cup row, whose product number is its own.
TEST_F(ShopUITest, ABoughtVipDiceIsMarkedOwnedOnItsOwnRow) {
    server_.AddProduct({9, 4, 1, 300, Product::Dice, 2});
    testsupport::TestAccount sample = HubAccount();
    sample.user.vipLevel = 1;
    Enter(sample);
    ShopMenuUI* shop = OpenShop(ShopMenuUI::TAB_VIP);
    ASSERT_NE(shop, nullptr);
    ShopButton* dice = Select(shop, kVipDiceRow);
    ASSERT_NE(dice, nullptr);
    ShopButton* cup = shop->GetList()->getShopButton(kVipDiceRow + 1);
    ASSERT_NE(cup, nullptr);
    EXPECT_FALSE(dice->GetMember("_nodePossesionLabel")->isVisible());
    TapBuy(shop);
    ASSERT_TRUE(Over(shop, dice));
    EXPECT_EQ(dice->GetNoticeKind(), 9);
    EXPECT_TRUE(account().IsIncludingInInventory(5, 2));
    EXPECT_TRUE(dice->GetMember("_nodePossesionLabel")->isVisible());
    EXPECT_FALSE(cup->GetMember("_nodePossesionLabel")->isVisible());
    EXPECT_TRUE(shop->GetList()->GetMember("_nPossesion")->isVisible()) << "the panel of the selected row";
}

// Today's free lord draw, offered on the single-card lord row while the account has it: it skips the
// money check (no gold at all), and once drawn the account's free draw is used, the offer goes and the
// next buy of the row is checked for its gold again.
TEST_F(ShopUITest, TheFreeLordDrawSkipsTheMoneyCheckAndIsUsedOnce) {
    server_.AddProduct({0, 1, 10, 0, Product::LordCards, 1});
    Enter();  // the sample account has its free draw
    ShopMenuUI* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    shop->Callback(CALLBACK_SWITCH_SHOP_TAB, engine::Integer::create(SCENEINDEX_SHOP_LORD_CARD));
    ShopButton* button = Select(shop, kLordPackRow);
    ASSERT_NE(button, nullptr);
    ShopListUI* list = shop->GetList();
    ASSERT_TRUE(list->GetMember("_nFreeLord")->isVisible());
    EXPECT_EQ(Text(list->GetMember("_tLabelBuy")), "Free today");
    account().userInfo.cash = 0;
    const int lords = static_cast<int>(account().lordCards.size());
    Tap(list->GetMember("_btnFreeLord"));
    EXPECT_EQ(button->GetState(), ShopButton::SENT) << "no money check for the free draw";
    ASSERT_TRUE(RevealOver<CardLordAnimation>(shop, button));
    EXPECT_EQ(static_cast<int>(account().lordCards.size()), lords + 1);
    EXPECT_EQ(account().userInfo.freeLordCard, 0);
    EXPECT_FALSE(list->GetMember("_nFreeLord")->isVisible()) << "the free draw is used";
    EXPECT_EQ(Text(list->GetMember("_tLabelBuy")), "Buy");
    const int sent = Received(70);
    TapBuy(shop);
    EXPECT_EQ(button->GetNoticeKind(), 13) << "a paid draw is checked for its gold";
    FramesFor(0.2);
    EXPECT_EQ(Received(70), sent);
}

// A paid lord draw: the cards the server delivered are revealed on the list page, the lords of the
// lobby's bought list in its order, and no notice; the shop and the hub stay locked until the reveal is
// touched away, and then a second purchase can start.
TEST_F(ShopUITest, ALordDrawRevealsTheBoughtLordsAndLocksTheShopUntilClosed) {
    server_.AddProduct({0, 1, 10, 0, Product::LordCards, 1});
    testsupport::TestAccount sample = HubAccount();
    sample.user.freeLordCard = 0;
    Enter(sample);
    account().userInfo.cash = 1000;
    ShopMenuUI* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    shop->Callback(CALLBACK_SWITCH_SHOP_TAB, engine::Integer::create(SCENEINDEX_SHOP_LORD_CARD));
    ShopButton* button = Select(shop, kLordPackRow);
    ASSERT_NE(button, nullptr);
    for (int draw = 1; draw <= 2; ++draw) {
        SCOPED_TRACE(draw);
        const std::size_t lords = account().lordCards.size();
        const std::uint32_t cash = account().userInfo.cash;
        TapBuy(shop);
        EXPECT_EQ(button->GetState(), ShopButton::SENT);
        ASSERT_TRUE(RevealOver<CardLordAnimation>(shop, button, [](CardLordAnimation* reveal) {
            std::vector<int> bought;
            for (const auto& entry : LobbyServices::Get()->GetLobby().boughtLordCards)
                bought.push_back(entry.second->lordId);
            EXPECT_FALSE(bought.empty());
            EXPECT_EQ(reveal->GetIds(), bought);
        }));
        EXPECT_EQ(account().lordCards.size(), lords + 1);
        EXPECT_EQ(account().userInfo.cash, cash - 100);
        EXPECT_EQ(button->GetNoticeKind(), 0);
    }
}

// The server's refusals by the lobby's result: 14 VIP grade, 15 limit, 3 level, anything else failed.
TEST_F(ShopUITest, ARefusedPurchaseShowsTheNoticeOfItsCode) {
    // Server codes 37, 38 and 14 are the lobby's results 14, 15 and 3.
    const std::pair<std::uint32_t, int> cases[] = {{37, 17}, {38, 18}, {14, 14}, {2, 8}};
    server_.AddProduct({2, 1, 1, 10, Product::Coin, 10000});
    Enter();
    ShopMenuUI* shop = OpenShop(ShopMenuUI::TAB_COIN);
    ASSERT_NE(shop, nullptr);
    ShopButton* button = Select(shop, kCoinPouchRow);
    ASSERT_NE(button, nullptr);
    const std::uint32_t coin = account().userInfo.coin;
    for (const auto& [code, notice] : cases) {
        SCOPED_TRACE("code " + std::to_string(code));
        server_.SetReplies(70, {Failure(code)}, 1);
        TapBuy(shop);
        ASSERT_TRUE(Over(shop, button));
        EXPECT_EQ(button->GetNoticeKind(), notice);
        EXPECT_EQ(account().userInfo.coin, coin);
        Tap(button->GetNotice()->GetCenterOkButton());
        ASSERT_TRUE(Frames([button] { return !button->IsNoticeOpen(); }));
    }
}

// A cash purchase: the coming payment reported (261), the SDK asked with the server's order and the
// row's texts, then the SDK's outcome: failed (notice 8, nothing on record), or paid: on record in the
// pending-purchase file before the wait, then the server's push of this order within the ten steps
// (notice 9: delivered once, the account's cash from the push, the record removed), a push of another
// order only (not this purchase's: notice 10 after ten steps, the record kept for the next start), or
// no push (notice 10, kept). The list stays disabled the whole payment.
TEST_F(ShopUITest, ACashPurchaseRunsThroughThePaymentAndWaitsForThePushOfItsOrder) {
    struct Case {
        const char* name;
        int outcome;       // what the SDK reports
        double pushAfter;  // seconds after paid at which the provider reports the payment; < 0: never
        bool otherOrder;   // the push that comes answers another order
        int notice;
    };
    const Case cases[] = {
        {"failed", U8SDKManager::kFailed, -1, false, 8},
        {"paid, pushed", U8SDKManager::kPaid, 2.5, false, 9},
        {"paid, pushed in the step the counter reaches ten", U8SDKManager::kPaid, 9.5, false, 9},
        {"paid, another order pushed", U8SDKManager::kPaid, 2.5, true, 10},
        {"paid, never pushed", U8SDKManager::kPaid, -1, false, 10},
    };
    testsupport::TestAccount sample = HubAccount();
    sample.user.level = 10;  // the gold row needs level 8
    Enter(sample);
    ShopMenuUI* shop = OpenShop(ShopMenuUI::TAB_CASH);
    ASSERT_NE(shop, nullptr);
    ShopButton* button = Select(shop, kGoldRow);
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->IsCovered());
    U8SDKManager* sdk = U8SDKManager::Instance();
    std::vector<std::string> kept;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int reports = Received(261);
        std::unique_ptr<TouchPosts, void (*)(TouchPosts*)> posts(new TouchPosts(),
                                                                 [](TouchPosts* p) { p->release(); });
        TapBuy(shop);
        EXPECT_EQ(button->GetState(), ShopButton::PAYMENT_REPORTED);
        ASSERT_TRUE(Frames([&] { return button->GetState() == ShopButton::PAYING; }));
        EXPECT_EQ(Received(261), reports + 1);
        const std::string order = button->CashPurchase().Order();
        EXPECT_EQ(order, account().paymentOrder1);
        EXPECT_EQ(order.rfind("order-4242-2-", 0), 0u) << order;
        EXPECT_EQ(sdk->GetPurchaseStatus(), U8SDKManager::kRequested);
        EXPECT_FALSE(shop->GetList()->IsEnabled());
        EXPECT_EQ(Pending(), kept) << "nothing on record before the payment";
        const std::uint32_t cash = account().userInfo.cash;
        sdk->SetPurchaseStatus(c.outcome);  // the SDK's callback, as its thread stores it
        if (c.outcome == U8SDKManager::kPaid) {
            ASSERT_TRUE(Frames([&] { return button->GetState() == ShopButton::WAITING_PUSH; }));
            std::vector<std::string> recorded = kept;
            recorded.push_back(order);
            std::sort(recorded.begin(), recorded.end());
            EXPECT_EQ(Pending(), recorded) << "on record before the goods are awaited";
            if (c.pushAfter >= 0) {
                FramesFor(c.pushAfter);
                EXPECT_EQ(button->GetState(), ShopButton::WAITING_PUSH);
                EXPECT_FALSE(shop->GetList()->IsEnabled()) << "never re-enabled in the middle of a payment";
                EXPECT_EQ(posts->ones, 0);
                TapBuy(shop);  // a second purchase cannot start
                FramesFor(0.1);
                EXPECT_EQ(Received(261), reports + 1);
                EXPECT_EQ(button->CashPurchase().Order(), order);
                std::string pushed = order;
                if (c.otherOrder) {
                    Replies::PaymentComplete other;
                    other.order = pushed = "order-4242-2-999";
                    other.cash = account().userInfo.cash;
                    server_.Push(other);
                } else {
                    ASSERT_TRUE(server_.NotifyPaid(order));  // the payment provider's report
                }
                // The push taken in by the services before the button's next step.
                ASSERT_TRUE(Pump([&] { return account().HasCompletedPayment(pushed); }));
                EXPECT_EQ(button->GetState(), ShopButton::WAITING_PUSH);
            } else {
                FramesFor(8.5);
                EXPECT_EQ(button->GetState(), ShopButton::WAITING_PUSH);
                EXPECT_FALSE(shop->GetList()->IsEnabled());
            }
        }
        ASSERT_TRUE(Over(shop, button));
        EXPECT_EQ(button->GetNoticeKind(), c.notice);
        FramesFor(0.1);
        EXPECT_EQ(posts->ones, 1) << "the list is enabled once, when the payment is over";
        if (c.notice == 9) {
            EXPECT_EQ(sdk->GetPurchaseStatus(), U8SDKManager::kNone);
            EXPECT_EQ(account().userInfo.cash, cash + testsupport::LobbyTestServer::kCashOfOrder);
            EXPECT_EQ(account().userInfo.cash, book_->FindByUid(sample_.user.uid)->user.cash);
        } else if (c.outcome == U8SDKManager::kPaid) {
            kept.push_back(order);
            std::sort(kept.begin(), kept.end());
        }
        EXPECT_EQ(Pending(), kept);
        for (const auto& state : server_.Orders()) {
            if (state.order == order) {
                EXPECT_EQ(state.deliveries, c.notice == 9 ? 1 : 0);
            }
        }
        EXPECT_TRUE(HubEnabled());
        Tap(button->GetNotice()->GetCenterOkButton());
        ASSERT_TRUE(Frames([button] { return !button->IsNoticeOpen(); }));
        sdk->SetPurchaseStatus(U8SDKManager::kNone);
    }
}

// While the SDK is still paying, the server's push of another order (which the lobby layer announces
// with the complete status, whatever order it answers) does not make this payment paid: nothing goes on
// record and the button waits for the SDK; this order's own push then completes it.
TEST_F(ShopUITest, APushOfAnotherOrderDoesNotMakeAPaymentPaid) {
    testsupport::TestAccount sample = HubAccount();
    sample.user.level = 10;
    Enter(sample);
    ShopMenuUI* shop = OpenShop(ShopMenuUI::TAB_CASH);
    ASSERT_NE(shop, nullptr);
    ShopButton* button = Select(shop, kGoldRow);
    ASSERT_NE(button, nullptr);
    TapBuy(shop);
    ASSERT_TRUE(Frames([&] { return button->GetState() == ShopButton::PAYING; }));
    const std::string order = button->CashPurchase().Order();
    Replies::PaymentComplete other;
    other.order = "order-4242-7-77";
    other.cash = account().userInfo.cash;
    server_.Push(other);
    ASSERT_TRUE(Pump([&] { return account().HasCompletedPayment(other.order); }));
    U8SDKManager* sdk = U8SDKManager::Instance();
    sdk->SetPurchaseStatus(U8SDKManager::kComplete);
    FramesFor(0.5);
    EXPECT_EQ(button->GetState(), ShopButton::PAYING);
    EXPECT_TRUE(Pending().empty());
    sdk->SetPurchaseStatus(U8SDKManager::kPaid);
    ASSERT_TRUE(Frames([&] { return button->GetState() == ShopButton::WAITING_PUSH; }));
    EXPECT_EQ(Pending(), std::vector<std::string>{order});
    ASSERT_TRUE(server_.NotifyPaid(order));
    ASSERT_TRUE(Over(shop, button));
    EXPECT_EQ(button->GetNoticeKind(), 9);
    EXPECT_TRUE(Pending().empty());
}

// The next start finds the purchases paid but not confirmed in the pending-purchase file and asks the
// server for each: one the server delivered already (its push was lost) is confirmed without being
// granted again, one it had not heard of as paid yet is delivered now; both leave the file. A purchase
// the server refuses stays for the start after.
TEST_F(ShopUITest, TheNextStartDeliversThePendingPurchasesOnce) {
    testsupport::TestAccount sample = HubAccount();
    LogIn(sample);
    // Three orders of the server: one paid and delivered while the game was away, one paid (the
    // provider reports it when asked), one never paid.
    const auto order = [this](int product) {
        lobby().BuyCashForU8SDK(product, 0);
        EXPECT_TRUE(Pump([] { return lobby().command == GameLobbyType::kDoneCommand; }));
        return account().paymentOrder1;
    };
    const std::string delivered = order(2);
    const std::string paid = order(3);
    const std::string unpaid = order(4);
    ASSERT_TRUE(server_.NotifyPaid(delivered));
    server_.SetPaymentProvider([paid](const std::string& o) { return o == paid; });
    ASSERT_TRUE(
        Pump([this] { return account().userInfo.cash == book_->FindByUid(sample_.user.uid)->user.cash; }));
    for (const std::string& o : {delivered, paid, unpaid}) {
        IGNOREDPURCHASEDATA purchase;
        purchase.first = 2;
        ASSERT_TRUE(PurchaseManager::Instance()->SavePendingPurchase(o, purchase));
    }
    const std::uint32_t cash = account().userInfo.cash;
    PendingPurchases pending;
    ASSERT_TRUE(pending.Start());
    ASSERT_TRUE(Pump([&] { return !pending.Update(1.0f / 30); }));
    EXPECT_EQ(pending.Delivered(), 2);
    EXPECT_EQ(pending.Kept(), 1);
    EXPECT_EQ(Pending(), std::vector<std::string>{unpaid});
    EXPECT_EQ(account().userInfo.cash, cash + testsupport::LobbyTestServer::kCashOfOrder) << "granted once";
    EXPECT_EQ(account().userInfo.cash, book_->FindByUid(sample_.user.uid)->user.cash);
    for (const auto& state : server_.Orders())
        EXPECT_EQ(state.deliveries, state.order == unpaid ? 0 : 1) << state.order;
    // Asked again, the refused one stays and nothing is granted twice.
    ASSERT_TRUE(pending.Start());
    ASSERT_TRUE(Pump([&] { return !pending.Update(1.0f / 30); }));
    EXPECT_EQ(pending.Kept(), 1);
    EXPECT_EQ(account().userInfo.cash, book_->FindByUid(sample_.user.uid)->user.cash);
}

// A purchase paid while the game was killed before the server's push: its record is in the pending-
// purchase file, and the hub's start-up asks the server for it before anything else; it is delivered
// once and leaves the file.
TEST_F(ShopUITest, TheHubsStartDeliversAPurchaseCutOffBeforeItsPush) {
    testsupport::TestAccount sample = HubAccount();
    LogIn(sample);
    lobby().BuyCashForU8SDK(2, 0);
    ASSERT_TRUE(Pump([] { return lobby().command == GameLobbyType::kDoneCommand; }));
    const std::string order = account().paymentOrder1;
    server_.SetPaymentProvider([order](const std::string& o) { return o == order; });
    IGNOREDPURCHASEDATA purchase;
    purchase.first = 2;
    purchase.receipt1 = account().paymentOrder2;
    ASSERT_TRUE(PurchaseManager::Instance()->SavePendingPurchase(order, purchase));
    const std::uint32_t cash = account().userInfo.cash;
    const int mailRequests = Received(83);
    EnterIdleLobby();
    EXPECT_TRUE(Pending().empty());
    EXPECT_EQ(Received(139), 1);
    EXPECT_EQ(Received(83), mailRequests + 1) << "the start-up goes on afterwards";
    EXPECT_EQ(account().userInfo.cash, cash + testsupport::LobbyTestServer::kCashOfOrder);
    ASSERT_EQ(server_.Orders().size(), 1u);
    EXPECT_EQ(server_.Orders()[0].deliveries, 1);
    // The provider's report that comes after finds the order delivered.
    EXPECT_TRUE(server_.NotifyPaid(order));
    FramesFor(0.2);
    EXPECT_EQ(server_.Orders()[0].deliveries, 1);
    EXPECT_EQ(account().userInfo.cash, cash + testsupport::LobbyTestServer::kCashOfOrder);
}

// The rows a tab lists: on sale, of its shop type, not of the unlisted place, the promotion pack's cash
// row only while the account still offers promotion 1 in the shop; by sort order (ties in table order).
TEST_F(ShopUITest, TheListTakesTheRowsItsFiltersLetThrough) {
    Enter();
    auto* shop = DataManager::Instance()->GetTable<ShopData>("shop");
    ASSERT_NE(shop, nullptr);
    _SHOP_DATA& chest = const_cast<_SHOP_DATA&>(*shop->GetDataFromIndex(6));
    const _SHOP_DATA saved = chest;
    struct Case {
        const char* name;
        int shopType;
        std::function<void()> change;
        std::vector<int> rows;
    };
    const Case cases[] = {
        {"coin", 2, [] {}, {5, 6}},
        {"a row of the unlisted place", 2, [&] { chest.shopPlace = ShopListUI::kUnlistedPlace; }, {5}},
        {"a row off sale", 2, [&] { chest.onSale = false; }, {5}},
        {"a row of another type", 2, [&] { chest.shopType = 8; }, {5}},
        {"the sort order first", 2, [&] { chest.sortOrder = 0; }, {6, 5}},
        {"a tie keeps the table's order",
         2,
         [&] { chest.sortOrder = shop->GetDataFromIndex(5)->sortOrder; },
         {5, 6}},
        {"cash with the pack offered", 3, [] { account().userInfo.shopPromotionIds = {1}; }, {7, 8, 9}},
        {"cash without it", 3, [] { account().userInfo.shopPromotionIds = {2}; }, {8, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        EXPECT_EQ(ShopListUI::ListedRows(c.shopType), c.rows);
        chest = saved;
    }
}

// Price texts: a cash row's platform price (a product key missing from the list gives the blank and the
// symbol only), a game-money row's "x" and amount on the list, with thousands separators on the button.
TEST_F(ShopUITest, ThePriceTextsOfEachKindOfRow) {
    Enter();
    const auto* shop = DataManager::Instance()->GetTable<ShopData>("shop");
    ASSERT_NE(shop, nullptr);
    U8SDKManager::Instance()->SetProductInfo(*shop);
    _SHOP_DATA missing = *shop->GetDataFromIndex(kGoldRow);
    missing.productKey = "com.example.morvel.unknown";
    EXPECT_EQ(ShopListUI::PlatformPriceText(missing), " Buy");
    ShopMenuUI* menu = OpenShop(ShopMenuUI::TAB_MATERIAL);
    ASSERT_NE(menu, nullptr);
    ShopButton* peaches = Select(menu, 17);  // 3000 coin
    ASSERT_NE(peaches, nullptr);
    EXPECT_EQ(Text(peaches->GetMember("_vPrice")), "x3,000");
    EXPECT_EQ(Text(menu->GetList()->GetMember("_vPrice")), "x3000");
    EXPECT_TRUE(menu->GetList()->GetMember("_vPrice")->isVisible());
    EXPECT_FALSE(menu->GetList()->GetMember("_tSymbolPrice")->isVisible());
    Tap(menu->GetTabButton(ShopMenuUI::TAB_CASH));
    ShopButton* gold = Select(menu, kGoldRow);
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(Text(gold->GetMember("_tSymbolPrice")), "5900 Buy");
    EXPECT_EQ(Text(menu->GetList()->GetMember("_tSymbolPrice")), "5900 Buy");
    EXPECT_FALSE(menu->GetList()->GetMember("_vPrice")->isVisible());
}

// A row the shop has no request for (a material other than the experience boost) is refused with the
// failure notice at once: the purchase is not dropped silently, and the list and the hub are enabled.
TEST_F(ShopUITest, ARowTheShopCannotSellIsRefusedWithANotice) {
    Enter();
    ShopMenuUI* shop = OpenShop(ShopMenuUI::TAB_MATERIAL);
    ASSERT_NE(shop, nullptr);
    ShopButton* peaches = Select(shop, 17);
    ASSERT_NE(peaches, nullptr);
    const int sent = Received(70);
    TapBuy(shop);
    EXPECT_EQ(peaches->GetState(), ShopButton::IDLE);
    EXPECT_EQ(peaches->GetNoticeKind(), 8);
    EXPECT_TRUE(shop->GetList()->IsEnabled());
    EXPECT_TRUE(HubEnabled());
    FramesFor(0.2);
    EXPECT_EQ(Received(70), sent);
}

// ---------------------------------------------------------------------------------------------------
// The promotion pack, the lord details and the way back to the story

constexpr int kPackRow = 7;  // the cash row of promotion 1's product
constexpr int kToday = 23;

class ShopPromotionTest : public ShopUITest {
public:
    void SetUp() override {
        ShopUITest::SetUp();
        if (HasFatalFailure()) return;
        PromotionPopUpLayer::SetDaySource([] { return kToday; });
        PromotionPopUpLayer::SetPaymentRunner([this](const std::vector<std::string>& texts) {
            payments_.push_back(texts);
            U8SDKManager::Instance()->SetPurchaseStatus(U8SDKManager::kRequested);
        });
        engine::UserDefault::getInstance().setIntegerForKey("Promotion_1", 0);
    }
    void TearDown() override {
        PromotionPopUpLayer::SetDaySource(nullptr);
        PromotionPopUpLayer::SetPaymentRunner(nullptr);
        StoryModeManager::Instance()->ChangeUpdateMessage(false);
        StoryModeManager::Instance()->m_lobbyPageStage = 0;
        ShopUITest::TearDown();
    }
    void Answer(NoticePopUpUI* question, bool ok) {
        ASSERT_NE(question, nullptr);
        Tap(ok ? (question->IsTwoButtons() ? question->GetOkButton() : question->GetCenterOkButton())
               : question->GetCancelButton());
    }
    void CloseShop() {
        TapBar("_btnBack");
        ASSERT_TRUE(Frames([this] { return Idle() && hub_->GetCurrentPage() == nullptr; }));
    }
    std::vector<std::vector<std::string>> payments_;
};

// Records what a list reports.
struct Owner : CallbackInterface {
    void Callback(CallbackType code, engine::Ref*) override { codes.push_back(code); }
    int Count(CallbackType code) const {
        return static_cast<int>(std::count(codes.begin(), codes.end(), code));
    }
    std::vector<int> codes;
};

// The pack's daily popup once the shop has slid in: only while the account offers promotion 1, the day
// stored under "Promotion_1" is not today and no story challenge brought the player here. While it
// stands the list selects nothing and the lobby is dimmed; closing it undims the lobby, and the day is
// stored only when "not today" was ticked.
TEST_F(ShopPromotionTest, TheDailyPackPopupOpensOnlyWhenItIsDue) {
    struct Case {
        const char* name;
        bool offered;
        int storedDay;
        int storyStage;
        bool tick;
        bool shown;
    };
    const Case cases[] = {
        {"due, not today ticked", true, 0, 0, true, true},
        {"due, closed without the tick", true, kToday - 1, 0, false, true},
        {"put off for today", true, kToday, 0, false, false},
        {"not offered", false, 0, 0, false, false},
        {"a story challenge", true, 0, 1, false, false},
    };
    Enter();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        account().promotionPopups.clear();
        if (c.offered) account().promotionPopups = {1};
        engine::UserDefault::getInstance().setIntegerForKey("Promotion_1", c.storedDay);
        StoryModeManager::Instance()->m_lobbyPageStage = c.storyStage;
        TapMember("_btnShop");
        ASSERT_TRUE(Frames([this] { return dynamic_cast<ShopMenuUI*>(hub_->GetCurrentPage()) != nullptr; }));
        auto* shop = dynamic_cast<ShopMenuUI*>(hub_->GetCurrentPage());
        ASSERT_TRUE(Frames([shop] { return shop->GetOpenAction() == nullptr; }));
        FramesFor(0.2);
        ShopListUI* list = shop->GetList();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->IsPromotionBusy(), c.shown);
        EXPECT_EQ(HubEnabled(), !c.shown) << "the lobby is dimmed under the popup, and only then";
        StoryModeManager::Instance()->m_lobbyPageStage = 0;
        if (c.shown) {
            PromotionPopUpLayer* layer = list->GetPromotion();
            ASSERT_NE(layer, nullptr);
            EventPopUp* popup = layer->GetEventPopUp();
            ASSERT_NE(popup, nullptr);
            EXPECT_EQ(layer->GetKind(), PromotionPopUpLayer::PROMOTION_PICTURE);
            const int selected = list->GetSelected();
            ShopButton* other = list->GetButtons().back();
            ASSERT_NE(other->GetRowId(), selected);
            list->Callback_Select(other);
            EXPECT_EQ(list->GetSelected(), selected) << "nothing is selected under the popup";
            if (c.tick) Tap(popup->GetButton("_btnCheckBox"));
            Tap(popup->GetButton("_btnOK"));
            ASSERT_TRUE(Frames([list] { return !list->IsPromotionBusy(); }));
            EXPECT_EQ(list->GetPromotion(), nullptr);
            EXPECT_TRUE(list->IsEnabled());
            EXPECT_TRUE(Frames([this] { return HubEnabled(); })) << "the dim is always undimmed";
            EXPECT_EQ(Received(194), 0) << "closing buys nothing";
        }
        EXPECT_EQ(engine::UserDefault::getInstance().getIntegerForKey("Promotion_1", 0),
                  c.tick ? kToday : c.storedDay)
            << "the day is stored only when ticked";
        CloseShop();
    }
}

// A tap on the daily popup's picture asks whether to buy the pack; the question's cancel goes back to
// the popup, whose close ends the layer and undims the lobby.
TEST_F(ShopPromotionTest, TheDailyPopupsPictureAsksToBuyThePack) {
    Enter();
    account().promotionPopups = {1};
    TapMember("_btnShop");
    ASSERT_TRUE(Frames([this] { return dynamic_cast<ShopMenuUI*>(hub_->GetCurrentPage()) != nullptr; }));
    auto* shop = dynamic_cast<ShopMenuUI*>(hub_->GetCurrentPage());
    ShopListUI* list = shop->GetList();
    ASSERT_TRUE(Frames([list] { return list->GetPromotion() != nullptr; }));
    PromotionPopUpLayer* layer = list->GetPromotion();
    EventPopUp* popup = layer->GetEventPopUp();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getParent(), layer);
    Tap(popup->GetButton("_btnImage"));
    ASSERT_TRUE(Frames([layer] { return layer->GetState() == PromotionPopUpLayer::CONFIRM_SHOWN; }));
    Answer(layer->GetConfirm(), false);
    ASSERT_TRUE(Frames([layer] { return layer->GetState() == PromotionPopUpLayer::POPUP_SHOWN; }));
    EXPECT_TRUE(list->IsPromotionBusy());
    Tap(popup->GetButton("_btnOK"));
    ASSERT_TRUE(Frames([list] { return !list->IsPromotionBusy(); }));
    EXPECT_TRUE(Frames([this] { return HubEnabled(); }));
    EXPECT_EQ(Received(194), 0);
    CloseShop();
}

// A story challenge of drawing a lord or a general runs its tutorial over the list when it enters, and
// the pack's daily popup waits: the lord draw's tutorial is passed at its first step, the general
// draw's at once; the player's selection takes the overlay away and forgets the challenge.
TEST_F(ShopPromotionTest, ADrawChallengeRunsItsTutorialInsteadOfTheDailyPopup) {
    struct Case {
        int mission;
        int tutorial;
    };
    const Case cases[] = {{ShopListUI::kDrawLordMission, ShopListUI::kDrawLordTutorial},
                          {ShopListUI::kDrawGeneralMission, ShopListUI::kDrawGeneralTutorial}};
    const auto* stages = DataManager::Instance()->GetTable<StoryAreaData>("conquest_new_stage");
    ASSERT_NE(stages, nullptr);
    Enter();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tutorial);
        int stage = 0;
        for (int k = 1; k <= static_cast<int>(stages->GetContainer().size()) && stage == 0; ++k)
            if (stages->GetData(k) != nullptr && stages->GetData(k)->missionType == c.mission) stage = k;
        ASSERT_NE(stage, 0) << "the sample story has that challenge";
        account().promotionPopups = {1};
        StoryModeManager* story = StoryModeManager::Instance();
        story->m_lobbyPageStage = stage;
        TapMember("_btnShop");
        ASSERT_TRUE(Frames([this] { return dynamic_cast<ShopMenuUI*>(hub_->GetCurrentPage()) != nullptr; }));
        auto* shop = dynamic_cast<ShopMenuUI*>(hub_->GetCurrentPage());
        ASSERT_TRUE(Frames([shop] { return shop->GetOpenAction() == nullptr; }));
        ShopListUI* list = shop->GetList();
        ASSERT_NE(list->GetTutorial(), nullptr);
        EXPECT_EQ(SystemTutorialUI::_tutorialType, c.tutorial);
        EXPECT_FALSE(list->IsPromotionBusy()) << "no daily popup under a challenge";
        EXPECT_EQ(story->m_lobbyPageStage, stage);
        FramesFor(0.2);
        EXPECT_EQ(list->IsTutorialPassed(), c.tutorial == ShopListUI::kDrawGeneralTutorial);
        SystemTutorialUI::_step = 1;
        ASSERT_TRUE(Frames([list] { return list->IsTutorialPassed(); }));
        EXPECT_TRUE(HubEnabled());
        list->select(list->GetButtons().back());
        EXPECT_EQ(list->GetTutorial(), nullptr);
        EXPECT_EQ(story->m_lobbyPageStage, 0);
        EXPECT_EQ(SystemTutorialUI::_tutorialType, ESystemTutorialType::None);
        account().promotionPopups.clear();
        CloseShop();
    }
}

// The pack row's buy button hands the purchase to the promotion layer: its question's cancel ends it
// with the list as it was; a pack paid and confirmed by the server's push rebuilds the list without it
// and selects the first row left.
TEST_F(ShopPromotionTest, ThePackRowIsBoughtThroughThePromotionLayer) {
    Enter();
    U8SDKManager* sdk = U8SDKManager::Instance();
    for (const bool buy : {false, true}) {
        SCOPED_TRACE(buy ? "bought" : "cancelled");
        account().promotionPopups.clear();
        account().userInfo.shopPromotionIds = {1};
        ShopMenuUI* shop = OpenShop(ShopMenuUI::TAB_CASH);
        ASSERT_NE(shop, nullptr);
        ShopListUI* list = shop->GetList();
        ASSERT_EQ(list->getShopButton(kPackRow), list->GetButtons().front());
        ASSERT_NE(Select(shop, kGoldRow), nullptr);
        ASSERT_NE(Select(shop, kPackRow), nullptr);
        TapBuy(shop);
        PromotionPopUpLayer* layer = list->GetPromotion();
        ASSERT_NE(layer, nullptr);
        layer->retain();  // for its notice after the list let it go
        EXPECT_TRUE(list->IsPromotionBusy());
        EXPECT_FALSE(list->IsEnabled());
        EXPECT_FALSE(HubEnabled());
        EXPECT_EQ(layer->GetState(), PromotionPopUpLayer::CONFIRM_SHOWN);
        EXPECT_EQ(layer->GetEventPopUp(), nullptr) << "the question alone";
        EXPECT_EQ(list->getShopButton(kPackRow)->GetState(), ShopButton::IDLE) << "the button pays nothing";
        TapBuy(shop);
        Answer(layer->GetConfirm(), buy);
        if (buy) {
            ASSERT_TRUE(Frames([layer] { return layer->GetState() == PromotionPopUpLayer::PAYING; }));
            ASSERT_EQ(payments_.size(), 1u) << "one payment, however many taps";
            EXPECT_EQ(payments_[0][2], "1") << "the pack's product id";
            sdk->SetPurchaseStatus(U8SDKManager::kPaid);
            ASSERT_TRUE(Frames([layer] { return layer->GetState() == PromotionPopUpLayer::WAITING_PUSH; }));
            sdk->SetPurchaseStatus(U8SDKManager::kComplete);
        }
        ASSERT_TRUE(Frames([list] { return !list->IsPromotionBusy(); }, std::chrono::milliseconds(6000)));
        EXPECT_EQ(list->GetPromotion(), nullptr);
        EXPECT_TRUE(list->IsEnabled());
        EXPECT_TRUE(Frames([this] { return HubEnabled(); })) << "the dim is always undimmed";
        std::vector<int> rows;
        for (ShopButton* button : list->GetButtons())
            rows.push_back(button->GetRowId());
        if (buy) {
            EXPECT_EQ(rows, (std::vector<int>{8, 9})) << "the bought pack is listed no more";
            EXPECT_EQ(list->GetSelected(), 8);
            EXPECT_FALSE(account().IsShopButtonPromotionPopUp(1));
        } else {
            EXPECT_EQ(rows, (std::vector<int>{kPackRow, 8, 9}));
            EXPECT_EQ(list->GetSelected(), kPackRow);
            EXPECT_EQ(Received(194), 0);
        }
        if (buy) {
            auto* notice = dynamic_cast<NoticePopUpUI*>(layer->GetLastFeedback());
            ASSERT_NE(notice, nullptr);
            EXPECT_EQ(layer->GetLastNoticeKind(), 9);
            Tap(notice->GetCenterOkButton());
            ASSERT_TRUE(Frames([notice] { return notice->getParent() == nullptr; }));
        }
        layer->release();
        sdk->SetPurchaseStatus(U8SDKManager::kNone);
        CloseShop();
    }
}

// The detail button of a lord row opens the lord's information over the list, which takes the top bar:
// the tabs are ignored meanwhile and the bar's back closes the popup, not the shop.
TEST_F(ShopPromotionTest, TheLordDetailsHoldTheTopBarUntilTheyClose) {
    Enter();
    ShopMenuUI* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    shop->Callback(CALLBACK_SWITCH_SHOP_TAB, engine::Integer::create(SCENEINDEX_SHOP_LORD_CARD));
    ASSERT_NE(Select(shop, kLordPackRow), nullptr);
    ShopListUI* list = shop->GetList();
    ASSERT_TRUE(list->GetMember("_nDetail")->isVisible());
    Tap(list->GetMember("_btnDetail"));
    CardThumbnail* detail = list->GetDetail();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->getParent(), list);
    EXPECT_TRUE(shop->IsTopBarLent());
    EXPECT_FALSE(list->IsEnabled());
    const auto* shopTable = DataManager::Instance()->GetTable<ShopData>("shop");
    const auto* lords = DataManager::Instance()->GetTable<LordData>("lord");
    const _LORD_DATA* lord = lords->GetData(shopTable->GetData(kLordPackRow)->lordId);
    ASSERT_NE(lord, nullptr);
    EXPECT_EQ(Text(detail->GetMember("_lord_name")), lord->name);
    Tap(shop->GetTabButton(ShopMenuUI::TAB_GENERAL));
    EXPECT_EQ(shop->GetTab(), ShopMenuUI::TAB_LORD) << "a tab is ignored under the popup";
    TapBar("_btnBack");
    ASSERT_TRUE(Frames([list] { return list->GetDetail() == nullptr; }));
    EXPECT_EQ(hub_->GetCurrentPage(), shop) << "the back closed the popup only";
    EXPECT_FALSE(shop->IsTopBarLent());
    EXPECT_TRUE(list->IsEnabled());
    EXPECT_TRUE(HubEnabled());
    Tap(shop->GetTabButton(ShopMenuUI::TAB_GENERAL));
    EXPECT_EQ(shop->GetTab(), ShopMenuUI::TAB_GENERAL);
    EXPECT_FALSE(shop->GetList()->GetMember("_nDetail")->isVisible()) << "no details for a general row";
    CloseShop();
}

// In the story's update-message mode an idle list asks once for the story map; not while a purchase's
// notice stands or the list's touch is off, nor while the pack's popup is up.
TEST_F(ShopPromotionTest, InUpdateMessageModeAnIdleListAsksForTheStoryMapOnce) {
    struct Case {
        const char* name;
        std::function<void(ShopListUI*)> hold;
        int asked;
    };
    const Case cases[] = {
        {"idle", [](ShopListUI*) {}, 1},
        {"touch off",
         [](ShopListUI*) {
             engine::NotificationCenter::getInstance().postNotification("ShopTouchEnable",
                                                                        engine::String::create("0"));
         },
         0},
        {"the pack's popup",
         [](ShopListUI* list) {
             account().promotionPopups = {1};
             list->SetPromotionPopUp();
         },
         0},
    };
    Enter();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShopMenuUI* shop = OpenShop(ShopMenuUI::TAB_COIN);
        ASSERT_NE(shop, nullptr);
        ShopListUI* list = shop->GetList();
        Owner owner;
        list->SetCallbackTarget(&owner);
        c.hold(list);
        StoryModeManager::Instance()->ChangeUpdateMessage(true);
        FramesFor(0.5);
        StoryModeManager::Instance()->ChangeUpdateMessage(false);
        EXPECT_EQ(owner.Count(CALLBACK_OPEN_STORY_AREA_MAP), c.asked);
        list->SetCallbackTarget(shop);
        if (PromotionPopUpLayer* layer = list->GetPromotion()) {
            Tap(layer->GetEventPopUp()->GetButton("_btnOK"));
            ASSERT_TRUE(Frames([list] { return !list->IsPromotionBusy(); }));
        }
        engine::NotificationCenter::getInstance().postNotification("ShopTouchEnable",
                                                                   engine::String::create("1"));
        account().promotionPopups.clear();
        ASSERT_TRUE(Frames([this] { return HubEnabled(); }));
        CloseShop();
    }
}

// A purchase's notice standing holds the way back to the story until it is answered.
TEST_F(ShopPromotionTest, APurchasesNoticeHoldsTheStoryMapUntilAnswered) {
    Enter();
    ShopMenuUI* shop = OpenShop(ShopMenuUI::TAB_MATERIAL);
    ASSERT_NE(shop, nullptr);
    ShopButton* peaches = Select(shop, 17);
    ASSERT_NE(peaches, nullptr);
    TapBuy(shop);  // refused at once with a notice
    ASSERT_TRUE(peaches->IsNoticeOpen());
    ShopListUI* list = shop->GetList();
    Owner owner;
    list->SetCallbackTarget(&owner);
    StoryModeManager::Instance()->ChangeUpdateMessage(true);
    FramesFor(0.3);
    EXPECT_EQ(owner.Count(CALLBACK_OPEN_STORY_AREA_MAP), 0);
    Tap(peaches->GetNotice()->GetCenterOkButton());
    ASSERT_TRUE(Frames([peaches] { return !peaches->IsNoticeOpen(); }));
    FramesFor(0.3);
    StoryModeManager::Instance()->ChangeUpdateMessage(false);
    EXPECT_EQ(owner.Count(CALLBACK_OPEN_STORY_AREA_MAP), 1);
    list->SetCallbackTarget(shop);
}

// The general tab's draws by taps: gold at the row's price, jade at its jade price, today's free draw
// with no money asked; short of gold or jade the notice of that currency and nothing sent; the free
// draw used once.
TEST_F(ShopUITest, TheGeneralTabDrawsByGoldJadeAndTheFreeDraw) {
    constexpr int kGeneralPackRow = 3;  // one general for 5000 coin, product 1
    constexpr int kElitePackRow = 4;    // one general for 50 gold, product 2
    auto* table = DataManager::Instance()->GetTable<ShopData>("shop");
    ASSERT_NE(table, nullptr);
    _SHOP_DATA& elite = const_cast<_SHOP_DATA&>(*table->GetData(kElitePackRow));
    const _SHOP_DATA saved = elite;
    elite.jadePrice = 20.0f;
    struct Case {
        const char* name;
        int row;
        const char* member;
        std::uint32_t cash, jade;
        int notice;  // 0 delivered (the reveal, no notice)
        std::uint32_t cashAfter, jadeAfter;
    };
    const Case cases[] = {
        {"gold", kElitePackRow, "_btnCashGeneral", 340, 45, 0, 290, 45},
        {"jade", kElitePackRow, "_btnJadeGeneral", 340, 45, 0, 340, 25},
        {"short of gold", kElitePackRow, "_btnCashGeneral", 49, 45, 13, 49, 45},
        {"short of jade", kElitePackRow, "_btnJadeGeneral", 340, 19, 87, 340, 19},
        {"the free draw, no money", kGeneralPackRow, "_btnFreeGeneral", 0, 0, 0, 0, 0},
    };
    // The server hands the cards over; what they cost the device keeps from its request.
    server_.AddProduct({1, 2, 10, 0, Product::GeneralCards, 1});
    server_.AddProduct({1, 1, 10, 0, Product::GeneralCards, 1});
    testsupport::TestAccount sample = HubAccount();
    sample.user.freeGeneralCard = 1;
    Enter(sample);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        account().userInfo.cash = c.cash;
        account().userInfo.jade = c.jade;
        ShopMenuUI* shop = OpenShop();
        ASSERT_NE(shop, nullptr);
        shop->Callback(CALLBACK_SWITCH_SHOP_TAB, engine::Integer::create(SCENEINDEX_SHOP_25));
        ASSERT_EQ(shop->GetTab(), ShopMenuUI::TAB_GENERAL);
        ShopButton* button = Select(shop, c.row);
        ASSERT_NE(button, nullptr);
        ShopListUI* list = shop->GetList();
        EXPECT_TRUE(list->GetMember("_nGeneralButton")->isVisible());
        EXPECT_FALSE(list->GetMember("_nUnDice")->isVisible());
        EXPECT_TRUE(list->GetMember("_nFreeGeneral")->isVisible())
            << "a single draw while the free one is left";
        EXPECT_EQ(list->GetMember("_nJadeGeneral")->isVisible(), c.row == kElitePackRow)
            << "only with a jade price";
        if (c.row == kElitePackRow) {
            EXPECT_EQ(Text(list->GetMember("_tCashGeneralPrice")), "x50");
            EXPECT_EQ(Text(list->GetMember("_tJadeGeneralPrice")), "x20");
        }
        const int sent = Received(70);
        const std::size_t generals = account().generalCards.size();
        Tap(list->GetMember(c.member));
        if (c.notice == 0) {
            EXPECT_EQ(button->GetState(), ShopButton::SENT);
            ASSERT_TRUE(RevealOver<CardGeneralAnimation>(shop, button));
            EXPECT_EQ(Received(70), sent + 1);
            EXPECT_EQ(account().generalCards.size(), generals + 1);
        } else {
            EXPECT_EQ(button->GetState(), ShopButton::IDLE);
            FramesFor(0.2);
            EXPECT_EQ(Received(70), sent) << "nothing sent";
            EXPECT_TRUE(list->IsEnabled());
        }
        EXPECT_EQ(button->GetNoticeKind(), c.notice);
        EXPECT_EQ(account().userInfo.cash, c.cashAfter);
        EXPECT_EQ(account().userInfo.jade, c.jadeAfter);
        EXPECT_TRUE(Frames([this] { return HubEnabled(); })) << "the dim is always undimmed";
        if (c.row == kGeneralPackRow) {
            EXPECT_FALSE(account().userInfo.freeGeneralCard) << "today's free draw is used";
            EXPECT_FALSE(list->GetMember("_nFreeGeneral")->isVisible());
        }
        if (button->IsNoticeOpen()) {
            Tap(button->GetNotice()->GetCenterOkButton());
            ASSERT_TRUE(Frames([button] { return !button->IsNoticeOpen(); }));
        }
        TapBar("_btnBack");
        ASSERT_TRUE(Frames([this] { return Idle() && hub_->GetCurrentPage() == nullptr; }));
    }
    elite = saved;
}

// Room for generals: the owned ones and the draw within the level's room (its "exp_user" column 8)
// plus 50.
TEST_F(ShopUITest, AGeneralDrawNeedsRoomUpToTheLevelsRoomAndFifty) {
    Enter();
    ShopMenuUI* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    shop->Callback(CALLBACK_SWITCH_SHOP_TAB, engine::Integer::create(SCENEINDEX_SHOP_25));
    ShopButton* button = Select(shop, 4);
    ASSERT_NE(button, nullptr);
    const auto* levels = DataManager::Instance()->GetTable<ExpUserData>("exp_user");
    ASSERT_NE(levels, nullptr);
    const int room = levels->GetData(account().userInfo.level)->values[8] + 50;
    auto saved = account().generalCards;
    for (const int owned : {room - 1, room}) {
        SCOPED_TRACE(owned);
        account().generalCards.clear();
        for (int k = 0; k < owned; ++k)
            account().generalCards[50000 + k] = std::make_shared<_InvenGeneralCardInfo>();
        EXPECT_EQ(button->CheckBlankInInventory(), owned < room);
    }
    account().generalCards.clear();
    for (int k = 0; k < room; ++k)
        account().generalCards[50000 + k] = std::make_shared<_InvenGeneralCardInfo>();
    const int sent = Received(70);
    Tap(shop->GetList()->GetMember("_btnCashGeneral"));
    EXPECT_EQ(button->GetNoticeKind(), 16);
    FramesFor(0.2);
    EXPECT_EQ(Received(70), sent);
    account().generalCards = saved;
}

// A refused general draw's notice: another dialog's OK is not its answer (the button stays idle, nothing
// is sent, its own notice stays up), and its own OK closes it without running the draw again, so a
// shortfall cannot bring the same notice back for ever; the next draw is then checked afresh.
TEST_F(ShopUITest, ARefusedDrawsNoticeIsAnsweredOnlyByItsOwnOkAndRunsNothingAgain) {
    constexpr int kElitePackRow = 4;  // one general for 50 gold
    Enter();
    account().userInfo.cash = 10;
    ShopMenuUI* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    shop->Callback(CALLBACK_SWITCH_SHOP_TAB, engine::Integer::create(SCENEINDEX_SHOP_25));
    ShopButton* button = Select(shop, kElitePackRow);
    ASSERT_NE(button, nullptr);
    ShopListUI* list = shop->GetList();
    const int sent = Received(70);
    Tap(list->GetMember("_btnCashGeneral"));
    ASSERT_EQ(button->GetNoticeKind(), 13);
    NoticePopUpUI* own = button->GetNotice();
    ASSERT_NE(own, nullptr);

    // Another dialog over everything, answered OK by a tap.
    NoticePopUpUI* other = NoticePopUpUI::Load(static_cast<NOTICE_TYPE>(9), false, hub_);
    ASSERT_NE(other, nullptr);
    other->setZOrder(100000);
    other->retain();
    Tap(other->GetCenterOkButton());
    EXPECT_TRUE(Frames([other] { return other->getParent() == nullptr || other->IsClosed(); }));
    other->release();
    engine::NotificationCenter::getInstance().postNotification("NoticePopUpUI", engine::String::create("1"));
    FramesFor(0.2);
    EXPECT_EQ(button->GetNotice(), own) << "the own notice is still up";
    EXPECT_EQ(button->GetState(), ShopButton::IDLE);
    EXPECT_EQ(Received(70), sent);

    // Its own OK: closed, no second notice, nothing sent.
    Tap(own->GetCenterOkButton());
    ASSERT_TRUE(Frames([button] { return !button->IsNoticeOpen(); }));
    FramesFor(0.3);
    EXPECT_FALSE(button->IsNoticeOpen()) << "the draw is not run again";
    EXPECT_EQ(button->GetState(), ShopButton::IDLE);
    EXPECT_EQ(Received(70), sent);
    EXPECT_TRUE(list->IsEnabled());
    EXPECT_TRUE(HubEnabled());

    // With the gold now there, the next tap draws.
    account().userInfo.cash = 340;
    server_.AddProduct({1, 2, 10, 0, Product::GeneralCards, 1});
    Tap(list->GetMember("_btnCashGeneral"));
    EXPECT_EQ(button->GetState(), ShopButton::SENT);
    ASSERT_TRUE(RevealOver<CardGeneralAnimation>(shop, button));
    EXPECT_EQ(Received(70), sent + 1);
}

}  // namespace
}  // namespace lobby_ui_test
