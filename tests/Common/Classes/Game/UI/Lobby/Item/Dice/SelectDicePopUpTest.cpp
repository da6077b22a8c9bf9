// The fortune dice page in the item panel, against the loopback lobby server, driven by taps: the dice
// panel of owned, rented, VIP, reward and level-locked dice, a rental running out on the strip, renting
// only while idle, the starter pack's promotion and its purchase, and the cup upgrade tutorial.
#include <algorithm>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Data/Tables/LobbyTables.h"
#include "Common/Classes/Game/UI/Lobby/Item/Cup/SelectCupPopUp.h"
#include "Common/Classes/Game/UI/Lobby/Item/Dice/DiceItem.h"
#include "Common/Classes/Game/UI/Lobby/Item/Dice/SelectDicePopUp.h"
#include "Common/Classes/Game/UI/Lobby/LobbyHubFixture.h"
#include "Common/Classes/Game/UI/Lobby/UIScene/ItemMenuUI.h"
#include "Common/Classes/Game/UI/PopUp/Lobby/CardChargePopUp.h"
#include "Common/Classes/Game/UI/PopUp/Promotion/EventPopUp.h"
#include "Common/Classes/Game/UI/PopUp/Promotion/PromotionPopUpLayer.h"
#include "Common/Classes/Manager/U8SDKManager.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Platform/UserDefault.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/SpriteTesting.h"

namespace lobby_ui_test {
namespace {

// The sample shop's dice rows: 11 the default die (never shown), 12 die 2 for 60 gold from level 2,
// 13 die 3 for 90 gold from level 3, 23 the VIP row of die 2 for 300 gold from VIP grade 1. Die 2 rents
// for 20 gold a day and 100 a week. The starter pack (promotion 2) holds die 3 and cup 2.
constexpr int kDice2Row = 12;
constexpr int kDice3Row = 13;
constexpr int kVipDice2Row = 23;
// The day number the tests give the promotion layer in place of the calendar's. The starter pack
// counts as put off when the stored day equals it, so 17 hides the pack and 16 shows it.
constexpr int kToday = 17;

// Fixture for the dice page, which also swaps out the promotion layer's two outside inputs, the
// current day and the store's payment call. The helpers that return pages or widgets give null
// when something is not there, so a test asserts on them before use.
class SelectDicePopUpTest : public LobbyHubTest {
public:
    void SetUp() override {
        LobbyHubTest::SetUp();
        PromotionPopUpLayer::SetDaySource([] { return kToday; });
        // Stands in for the store: it keeps the texts and marks the purchase as requested, nothing
        // more. A payment therefore stays pending until the test sets the outcome through
        // SetPurchaseStatus.
        PromotionPopUpLayer::SetPaymentRunner([this](const std::vector<std::string>& texts) {
            payments_.push_back(texts);
            U8SDKManager::Instance()->SetPurchaseStatus(U8SDKManager::kRequested);
        });
        // The stored day and the purchase status live in singletons that outlast a test, so both
        // are put back to a known start. Day 0 differs from kToday, which means the pack is not
        // put off.
        engine::UserDefault::getInstance().setIntegerForKey("Promotion_2", 0);
        U8SDKManager::Instance()->SetPurchaseStatus(U8SDKManager::kNone);
    }
    // The payment runner captures this fixture, so it has to be taken out before the fixture is
    // destroyed, or a later payment would call into a dead object.
    void TearDown() override {
        PromotionPopUpLayer::SetDaySource(nullptr);
        PromotionPopUpLayer::SetPaymentRunner(nullptr);
        U8SDKManager::Instance()->SetPurchaseStatus(U8SDKManager::kNone);
        LobbyHubTest::TearDown();
    }
    // Logs in with the default die equipped and no rentals, whatever the sample says about either.
    // A test that wants a rental or another equipped die has to write it to account() after this
    // call.
    void Enter(testsupport::TestAccount sample = HubAccount()) {
        sample.user.diceId = 1;
        sample.rentedDice.clear();
        LogIn(sample);
        EnterIdleLobby();
    }
    // Opens the item panel from the idle lobby and waits until it can be tapped. It uses EXPECT
    // because ASSERT cannot be used in a function that returns a value; a failed opening is
    // reported here and handed on as null.
    ItemMenuUI* OpenMenu() {
        TapMember("_btnItemMenu");
        EXPECT_TRUE(Frames([this] { return dynamic_cast<ItemMenuUI*>(hub_->GetCurrentPage()) != nullptr; }));
        auto* menu = dynamic_cast<ItemMenuUI*>(hub_->GetCurrentPage());
        if (menu != nullptr) {
            // The panel opens on the dice page by itself, so no tab is tapped here; the cup page
            // needs a tap on its tab.
            EXPECT_TRUE(
                Frames([menu] { return dynamic_cast<SelectDicePopUp*>(menu->GetCurrentPage()) != nullptr; }));
            // Taps land where they aim once the panel has slid in.
            EXPECT_TRUE(Frames([menu] { return menu->GetOpenAction() == nullptr; }));
            FramesFor(0.1);
        }
        return menu;
    }
    // Null covers both a panel that did not open and a current page of another type.
    SelectDicePopUp* OpenDice() {
        ItemMenuUI* menu = OpenMenu();
        return menu != nullptr ? dynamic_cast<SelectDicePopUp*>(menu->GetCurrentPage()) : nullptr;
    }
    // Shop rows in the strip's order, which lets one comparison check both the content and the
    // order. The default die has no row of its own here and reads as 0.
    static std::vector<int> Strip(SelectDicePopUp* page) {
        std::vector<int> rows;
        for (DiceItem* item : page->GetDiceItems())
            rows.push_back(item->GetShopRow());
        return rows;
    }
    // Finds the widget by shop row, not by die, because one die can stand in the strip twice: die
    // 2 has rows 12 and 23. Look the widget up again after initializeDiceItemList instead of
    // keeping the pointer.
    static DiceItem* ItemOfRow(SelectDicePopUp* page, int row) {
        for (DiceItem* item : page->GetDiceItems())
            if (item->GetShopRow() == row) return item;
        return nullptr;
    }
    std::string Text(SelectDicePopUp* page, const std::string& member) const {
        return engine::testing::labelText(dynamic_cast<engine::Label*>(page->GetMember(member)));
    }
    engine::ControlButton* ButtonOf(SelectDicePopUp* page, const std::string& member) const {
        return dynamic_cast<engine::ControlButton*>(page->GetMember(member));
    }
    // A member that is not found reads as hidden, so a false result alone does not show that the
    // name exists.
    bool Visible(SelectDicePopUp* page, const std::string& member) const {
        engine::Node* node = page->GetMember(member);
        return node != nullptr && node->isVisible();
    }
    bool HubEnabled() const { return hub_->GetTopBar()->GetBackButton()->isEnabled(); }
    // Takes the question itself and not the page, so it serves both the page's questions and the
    // promotion layer's confirmation. It does not wait for the question to close; the caller
    // follows with Settled or Frames. On a null question the assertion ends only this helper, not
    // the test. A notice with a single button has its OK in the centre.
    void Answer(NoticePopUpUI* question, bool ok) {
        ASSERT_NE(question, nullptr);
        Tap(ok ? (question->IsTwoButtons() ? question->GetOkButton() : question->GetCenterOkButton())
               : question->GetCancelButton());
    }
    // Waits for both conditions, since a question can still be on the page when the status alone
    // would look finished. False means the time ran out.
    bool Settled(SelectDicePopUp* page) {
        return Frames([page] {
            return page->GetStatus() == SelectDicePopUp::EDice::IDLE && page->GetQuestion() == nullptr;
        });
    }
    // Puts an item straight into the client's account without asking the server; kind 5 is a die
    // and kind 6 a cup. The page does not learn of it here, so call this before opening the page
    // or rebuild the strip afterwards.
    static void OwnItem(int kind, int id) {
        auto item = std::make_shared<_InventoryInfo>();
        item->kind = kind;
        item->itemId = id;
        item->count = 1;
        account().items.push_back(item);
    }

    // One entry per payment call, holding its texts in the order they were passed.
    std::vector<std::vector<std::string>> payments_;
};

// The strip: the default die first, a die not owned once per row that sells it; rented dice under each
// row, owned ones once.
TEST_F(SelectDicePopUpTest, TheStripShowsTheDefaultDieFirstAndEachOfferedRow) {
    Enter();
    SelectDicePopUp* page = OpenDice();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->GetUnboundMembers().empty());
    EXPECT_TRUE(page->GetDiceItems()[0]->GetUnboundMembers().empty());
    // Die 2 is not owned and two rows sell it, so it appears under 12 and again under 23. Row 11,
    // the default die's own, is left out because that die already leads the strip as 0.
    EXPECT_EQ(Strip(page), (std::vector<int>{0, kDice2Row, kDice3Row, kVipDice2Row}));
    EXPECT_EQ(page->GetSelectedDice(), 1);
    EXPECT_TRUE(page->GetDiceItems()[0]->IsEquipped());
    const auto& items = page->GetDiceItems();
    const float w = items[0]->getContentSize().width;
    // Neighbours overlap by 4 % of a width: widgets 100 wide would stand 96 apart.
    EXPECT_FLOAT_EQ(items[1]->getPosition().x - items[0]->getPosition().x, 0.96f * w);

    // With die 2 owned, row 12 shows it and row 23 would only repeat it, so the VIP row drops out.
    OwnItem(5, 2);
    page->initializeDiceItemList();
    EXPECT_EQ(Strip(page), (std::vector<int>{0, kDice2Row, kDice3Row})) << "an owned die once";
    // Takes back the die added above. This works because OwnItem appends and nothing has been
    // added since.
    account().items.pop_back();
    // Each entry is a die and its seconds left, here die 2 for an hour. A rental is not ownership,
    // so both rows that sell the die come back.
    account().rentedDice = {{2, 3600}};
    page->initializeDiceItemList();
    EXPECT_EQ(Strip(page), (std::vector<int>{0, kDice2Row, kDice3Row, kVipDice2Row}))
        << "a rented die per row";
    EXPECT_TRUE(ItemOfRow(page, kDice2Row)->IsRented());
    EXPECT_TRUE(ItemOfRow(page, kDice2Row)->GetMember("_nEquipedTime")->isVisible());
}

// The selected die's panel by what the player has of it and what its row asks.
TEST_F(SelectDicePopUpTest, TheDicePanelFollowsOwnedRentedVipPlaceAndLevel) {
    Enter();
    SelectDicePopUp* page = OpenDice();
    ASSERT_NE(page, nullptr);
    // The table belongs to the DataManager singleton and is edited in place for the reward case,
    // so the row's own place is kept and written back after the loop. The loop uses only EXPECT
    // checks, because an ASSERT would leave the test before that.
    auto* shop = const_cast<ShopData*>(DataManager::Instance()->GetTable<ShopData>("shop"));
    ASSERT_NE(shop, nullptr);
    auto* dice3 = const_cast<_SHOP_DATA*>(shop->GetDataFromIndex(kDice3Row));
    const int place = dice3->shopPlace;
    // What the player has and what the row asks, then the panel expected from it. A null label
    // means the buy label is not checked, while an empty one means it must be empty.
    struct Case {
        const char* name;
        int row;
        bool owned, rented;
        int level, vip;
        bool rewardPlace;
        int panel;
        bool buyEnabled, rentalEquip, needLevel, reward;
        const char* label;
    };
    // The VIP row asks for grade 1, so grades 0 and 1 lie on either side of its limit, and it gets
    // the plain buy panel without renting. Row 13 opens at level 3, so level 2 is one short. An
    // owned die comes down to equipping alone.
    const Case cases[] = {
        {"owned", kDice2Row, true, false, 7, 0, false, SelectDicePopUp::PANEL_EQUIP, false, false, false,
         false, nullptr},
        {"rented", kDice2Row, false, true, 7, 0, false, SelectDicePopUp::PANEL_RENTAL, true, true, false,
         false, "Buy"},
        {"on sale", kDice2Row, false, false, 7, 0, false, SelectDicePopUp::PANEL_RENTAL, true, false, false,
         false, "Buy"},
        {"vip too low", kVipDice2Row, false, false, 7, 0, false, SelectDicePopUp::PANEL_BUY, false, false,
         false, false, nullptr},
        {"vip", kVipDice2Row, false, false, 7, 1, false, SelectDicePopUp::PANEL_BUY, true, false, false,
         false, "Buy"},
        {"reward place", kDice3Row, false, false, 7, 0, true, SelectDicePopUp::PANEL_RENTAL, false, false,
         false, true, "Unification reward"},
        {"level too low", kDice3Row, false, false, 2, 0, false, SelectDicePopUp::PANEL_RENTAL, false, false,
         true, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one account, so the dice added by an earlier case are removed first; the
        // default die stays.
        account().items.erase(
            std::remove_if(account().items.begin(), account().items.end(),
                           [](const auto& item) { return item->kind == 5 && item->itemId != 1; }),
            account().items.end());
        // Owning and renting both mean die 2 here, so a case that sets either has to use one of
        // that die's rows.
        if (c.owned) OwnItem(5, 2);
        account().rentedDice.clear();
        if (c.rented) account().rentedDice = {{2, 3600}};
        account().userInfo.level = static_cast<std::uint8_t>(c.level);
        account().userInfo.vipLevel = static_cast<std::uint8_t>(c.vip);
        // Place 2 makes the row a reward that cannot be bought. The other cases get the row's own
        // place back, so the order of the cases does not matter.
        dice3->shopPlace = c.rewardPlace ? 2 : place;
        // The account and the shop row are changed before this point because the strip is built
        // from them. Selecting comes last, so that the panel is worked out from this case's state
        // on the rebuilt widgets.
        page->initializeDiceItemList();
        page->refreshDiceItemList();
        page->setSelectDice(c.row);  // as a touch on its widget selects it (the strip test taps them)
        EXPECT_EQ(page->GetSelectedShopRow(), c.row);
        EXPECT_TRUE(ItemOfRow(page, c.row)->IsSelected());
        EXPECT_EQ(page->GetPanel(), c.panel);
        // The panel is compared with each of the three constants, so these checks also prove that
        // the other two panels are hidden.
        EXPECT_EQ(Visible(page, "_nEquip"), c.panel == SelectDicePopUp::PANEL_EQUIP);
        EXPECT_EQ(Visible(page, "_nBuy"), c.panel == SelectDicePopUp::PANEL_BUY);
        EXPECT_EQ(Visible(page, "_nRental"), c.panel == SelectDicePopUp::PANEL_RENTAL);
        EXPECT_EQ(Visible(page, "_nNeedLevel"), c.needLevel);
        EXPECT_EQ(Visible(page, "_nRewardUnification"), c.reward);
        if (c.panel == SelectDicePopUp::PANEL_EQUIP) {
            EXPECT_TRUE(ButtonOf(page, "_btnEquip")->isEnabled());
            // The checks below concern the buy and rental controls, which an owned die's panel
            // does not show.
            continue;
        }
        EXPECT_EQ(ButtonOf(page, "_btnBuy")->isEnabled(), c.buyEnabled);
        if (c.label != nullptr) {
            EXPECT_EQ(Text(page, "_tLabelBuy"), c.label);
        }
        if (c.panel == SelectDicePopUp::PANEL_RENTAL) {
            EXPECT_EQ(ButtonOf(page, "_btnRentalEquip")->isEnabled(), c.rentalEquip);
            // The price for keeping the die for good goes away only for a reward die; one locked
            // by level still shows it.
            EXPECT_EQ(Visible(page, "_nAlways"), !c.reward);
        }
        if (c.needLevel) {
            EXPECT_EQ(Text(page, "_vNeedLevel"), "3");
        }
    }
    // Later tests read the same table, so the row must not stay a reward.
    dice3->shopPlace = place;
    // Die 2's prices: 60 for good, 20 a day.
    account().rentedDice.clear();
    page->initializeDiceItemList();
    // The last case left the account at level 2, which is just enough for this row.
    page->setSelectDice(kDice2Row);
    EXPECT_EQ(Text(page, "_tAlwaysPrice"), "x60");
    EXPECT_EQ(Text(page, "_tOneDayPrice"), "x20");
    EXPECT_EQ(Text(page, "_tDiceName"), "Lucky Die") << "the row's die";
    // The special face alone shows its effect.
    int effects = 0;
    for (int k = 1; k <= 6; ++k)
        effects += page->GetMember("_nEffect" + std::to_string(k))->isVisible() ? 1 : 0;
    // Each visible node adds one, so a sum of 1 means exactly one of the six faces shows its
    // effect.
    EXPECT_EQ(effects, 1);
    // Selecting and rebuilding send neither a purchase (70) nor a rental (238).
    EXPECT_EQ(Received(70) + Received(238), 0);
}

// A rental running out while the page is open: the widget's time goes and its equipped label with it.
TEST_F(SelectDicePopUpTest, ARentalRunningOutClearsItsWidget) {
    testsupport::TestAccount sample = HubAccount();
    Enter(sample);
    // Two seconds left on die 2, with that die equipped. Both are set after Enter, which would
    // overwrite them, and before the page opens and builds its widgets.
    account().rentedDice = {{2, 2}};
    account().userInfo.diceId = 2;
    SelectDicePopUp* page = OpenDice();
    ASSERT_NE(page, nullptr);
    // This pointer is kept across the end of the rental, so the test relies on the widget being
    // updated in place and not replaced by a rebuilt strip.
    DiceItem* rented = ItemOfRow(page, kDice2Row);
    ASSERT_NE(rented, nullptr);
    EXPECT_TRUE(rented->IsRented());
    EXPECT_TRUE(rented->IsEquipped());
    EXPECT_TRUE(rented->GetMember("_nEquipedTime")->isVisible());
    EXPECT_FALSE(
        engine::testing::labelText(dynamic_cast<engine::Label*>(rented->GetMember("_tEquipedTime"))).empty());
    // Six seconds leave ample room for the two-second rental to end by the page's own clock;
    // nothing is refreshed by hand.
    ASSERT_TRUE(Frames([rented] { return !rented->IsRented(); }, std::chrono::milliseconds(6000)));
    EXPECT_FALSE(rented->GetMember("_nEquipedTime")->isVisible());
    EXPECT_FALSE(rented->IsEquipped());
    EXPECT_FALSE(rented->GetMember("_nodeEquipedLabel")->isVisible());
}

// Renting by taps: the choice popup, the question with the days, the request with the week's kind; a
// rental is refused while an equip reply is still under way, and that reply is still taken.
TEST_F(SelectDicePopUpTest, ARentalIsTakenOnlyWhileIdleAndEveryReplyIsHandled) {
    Enter();
    SelectDicePopUp* page = OpenDice();
    ASSERT_NE(page, nullptr);
    // The rental buttons act on the selected die, so the selection has to come first.
    Tap(ItemOfRow(page, kDice2Row)->GetButton());
    Tap(ButtonOf(page, "_btnOneDay"));
    CardChargePopUp* choice = page->GetRentalChoice();
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(page->GetStatus(), SelectDicePopUp::EDice::RENTAL_CHOICE);
    EXPECT_FALSE(HubEnabled());
    // In this popup the gold button stands for the week and the coin callback, used further down,
    // for a single day.
    Tap(choice->GetButton("_btnGoldCharge"));  // a week
    ASSERT_TRUE(Frames([page] { return page->GetStatus() == SelectDicePopUp::EDice::RENTAL_QUESTION; }));
    EXPECT_EQ(page->GetRentalDays(), 7);
    EXPECT_EQ(engine::testing::labelText(page->GetQuestion()->GetDescriptionLabel()),
              "Rent this die for 7 days?");
    // Read before the answer, because the OK sends the request that changes the balance.
    const std::uint32_t cash = account().userInfo.cash;
    Answer(page->GetQuestion(), true);
    ASSERT_TRUE(Settled(page));
    EXPECT_EQ(Received(238), 1);
    EXPECT_TRUE(account().IsRentalDice(2));
    // A week is 604800 seconds and some may have passed since the reply, so the check only asks
    // for more than six days, 518400.
    EXPECT_GT(account().RenTalDicTime(2), 6 * 86400) << "a week";
    // The week has its own price of 100 and is not seven days at 20, which would be 140.
    EXPECT_EQ(account().userInfo.cash, cash - 100) << "the week's price";
    EXPECT_TRUE(ItemOfRow(page, kDice2Row)->IsRented());
    EXPECT_TRUE(ButtonOf(page, "_btnRentalEquip")->isEnabled());
    EXPECT_TRUE(HubEnabled());

    // Equip the rented die with its reply held back; a rental tap meanwhile does nothing.
    testsupport::LobbyTestServer::Fault delay;
    delay.kind = testsupport::LobbyTestServer::Fault::Delay;
    delay.delayMs = 600;
    // Message 112 is the equip request. Holding its reply for 600 ms keeps the page in EQUIP_ASKED
    // long enough to try a rental in between.
    server_.SetFault(112, delay);
    Tap(ButtonOf(page, "_btnRentalEquip"));
    EXPECT_EQ(page->GetStatus(), SelectDicePopUp::EDice::EQUIP_ASKED);
    // Called directly and not tapped, so that the handler's own check of the status is tested and
    // not just a disabled button.
    page->onBtnRental(nullptr, 0);
    EXPECT_EQ(page->GetRentalChoice(), nullptr);
    EXPECT_EQ(page->GetStatus(), SelectDicePopUp::EDice::EQUIP_ASKED);
    // The page can only become idle again by taking the delayed reply, so this also shows that the
    // refused rental did not disturb it.
    ASSERT_TRUE(Settled(page));
    EXPECT_EQ(account().userInfo.diceId, 2);
    EXPECT_EQ(page->GetEquippedDice(), 2);
    EXPECT_TRUE(HubEnabled());
    EXPECT_FALSE(IndicatorManager::Instance()->IsPlaying());

    // Short of gold for a day: notice 13, nothing sent, its OK undims.
    account().userInfo.cash = 5;
    Tap(ItemOfRow(page, kDice3Row)->GetButton());
    Tap(ButtonOf(page, "_btnOneDay"));
    ASSERT_NE(page->GetRentalChoice(), nullptr);
    page->GetRentalChoice()->onBtn_coincharge(nullptr, 0);
    ASSERT_TRUE(Frames([page] { return page->GetQuestion() != nullptr; }));
    EXPECT_EQ(page->GetQuestion()->GetKind(), 13);
    Answer(page->GetQuestion(), true);
    EXPECT_TRUE(Settled(page));
    EXPECT_TRUE(HubEnabled());
    // Still the one request from the week's rental; the shortage was caught before sending.
    EXPECT_EQ(Received(238), 1);
}

// The starter pack's popup on entering: only while the account offers it, the player lacks its die
// (owned for good) or its cup, and it was not put off for today.
TEST_F(SelectDicePopUpTest, TheStarterPackIsOfferedAsItsGatesSay) {
    struct Case {
        const char* name;
        bool listed, ownsDice, rentsDice, ownsCup;
        int storedDay;
        bool shown;
    };
    // Lacking either the die or the cup is enough for the offer. Renting the die does not count as
    // having it, so that case is offered even though the cup is owned. The stored day hides the
    // pack only on an exact match: 17 does, 16 does not.
    const Case cases[] = {
        {"not listed", false, false, false, false, 0, false},
        {"lacks both", true, false, false, false, 0, true},
        {"owns both", true, true, false, true, 0, false},
        {"rents the die", true, false, true, true, 0, true},
        {"lacks the cup", true, true, false, false, 0, true},
        {"put off today", true, false, false, false, kToday, false},
        {"put off yesterday", true, false, false, false, kToday - 1, true},
    };
    // One login serves all the cases; each ends by going back to the idle lobby so that the next
    // opens a new page.
    Enter();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew for each case, because closing the popup takes the pack out of this list.
        account().promotionPopups.clear();
        if (c.listed) account().promotionPopups = {2};
        account().items.erase(std::remove_if(account().items.begin(), account().items.end(),
                                             [](const auto& item) {
                                                 return (item->kind == 5 && item->itemId == 3) ||
                                                        (item->kind == 6 && item->itemId == 2);
                                             }),
                              account().items.end());
        if (c.ownsDice) OwnItem(5, 3);
        if (c.ownsCup) OwnItem(6, 2);
        account().rentedDice.clear();
        if (c.rentsDice) account().rentedDice = {{3, 3600}};
        // Written before the page opens, since the page decides on opening whether to show the
        // pack.
        engine::UserDefault::getInstance().setIntegerForKey("Promotion_2", c.storedDay);
        SelectDicePopUp* page = OpenDice();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->IsPromotionShown(), c.shown);
        EXPECT_EQ(page->GetPromotion() != nullptr, c.shown);
        if (c.shown) {
            EXPECT_EQ(page->GetStatus(), SelectDicePopUp::EDice::PROMOTION_SHOWN);
            EXPECT_FALSE(HubEnabled());
            EXPECT_FALSE(page->GetMember("_btnHelp")->isVisible()) << "the page's buttons are hidden";
            EventPopUp* popup = page->GetPromotion()->GetEventPopUp();
            ASSERT_NE(popup, nullptr);
            EXPECT_EQ(popup->GetText("_tStarterTitle"), "Starter Pack");
            EXPECT_EQ(popup->GetText("_tStarterCount1"), "x1");
            Tap(popup->GetButton("_btnOK"));
            EXPECT_TRUE(Settled(page));
            EXPECT_FALSE(page->IsPromotionShown());
            EXPECT_TRUE(page->GetMember("_btnHelp")->isVisible());
            EXPECT_FALSE(account().IsPromotionPopUp(2)) << "closed: gone from the popup list";
            EXPECT_EQ(engine::UserDefault::getInstance().getIntegerForKey("Promotion_2", 0), c.storedDay)
                << "nothing stored without the tick";
        }
        // The back button must be enabled again before it is tapped, or the tap would do nothing
        // and the page would stay open for the next case.
        EXPECT_TRUE(Frames([this] { return HubEnabled(); }));
        TapBar("_btnBack");
        ASSERT_TRUE(Frames([this] { return Idle() && hub_->GetCurrentPage() == nullptr; }));
    }
}

// Closing the pack with "not today" ticked stores today; the confirmation's cancel goes back to the
// popup.
TEST_F(SelectDicePopUpTest, NotTodayStoresTheDayAndCancelReturnsToThePopup) {
    Enter();
    account().promotionPopups = {2};
    SelectDicePopUp* page = OpenDice();
    ASSERT_NE(page, nullptr);
    PromotionPopUpLayer* layer = page->GetPromotion();
    ASSERT_NE(layer, nullptr);
    EventPopUp* popup = layer->GetEventPopUp();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->GetUnboundMembers().empty());
    Tap(popup->GetButton("_btnStarter"));
    ASSERT_TRUE(Frames([layer] { return layer->GetState() == PromotionPopUpLayer::CONFIRM_SHOWN; }));
    EXPECT_FALSE(popup->GetButton("_btnOK")->isEnabled()) << "the popup waits under its question";
    // A second tap while the question covers the popup. It must have no effect now, nor be
    // remembered and carried out once the popup returns, which the short wait further down checks.
    Tap(popup->GetButton("_btnStarter"));
    Answer(layer->GetConfirm(), false);
    ASSERT_TRUE(Frames([layer] { return layer->GetState() == PromotionPopUpLayer::POPUP_SHOWN; }));
    // The same object comes back, so the popup is kept under the question and not built again.
    EXPECT_EQ(layer->GetEventPopUp(), popup) << "back to the popup";
    EXPECT_TRUE(popup->GetButton("_btnOK")->isEnabled());
    FramesFor(0.2);
    EXPECT_EQ(layer->GetState(), PromotionPopUpLayer::POPUP_SHOWN)
        << "no buy was kept from under the question";
    // The tick by itself is only a choice; the day is checked after the popup has been closed with
    // it set.
    Tap(popup->GetButton("_btnCheckBox"));
    EXPECT_TRUE(popup->IsNotToday());
    Tap(popup->GetButton("_btnOK"));
    EXPECT_TRUE(Settled(page));
    EXPECT_EQ(engine::UserDefault::getInstance().getIntegerForKey("Promotion_2", 0), kToday);
    EXPECT_TRUE(HubEnabled());
    // Message 194 is the check made before a payment, sent only once the confirmation is accepted.
    EXPECT_EQ(Received(194), 0);
}

// The pack bought: the check, the payment report, the store's payment with the six texts, then the
// server's push or not. Expired (6) and used (7) refusals count as bought; a pack paid but never
// confirmed is taken out of both lists so that it cannot be paid twice.
TEST_F(SelectDicePopUpTest, APromotionPurchaseEndsOnEveryPath) {
    // One way for a purchase to end: what the server's check says, what the store answers, how
    // long the push takes, and then what the layer must report.
    struct Case {
        const char* name;
        std::uint32_t refusal;  // 0: the check passes
        int outcome;            // the store's answer
        double pushAfter;       // < 0: never
        bool bought;
        int notice;  // 0: an alert instead
    };
    // The first three cases stop at the server's check, so their outcome is not handed to the
    // store. Of the two paid cases, one gets its push after 2.5 seconds and the other waits until
    // the layer gives up; both count as bought.
    const Case cases[] = {
        {"expired", 28, 0, -1, true, 0},
        {"used", 29, 0, -1, true, 0},
        {"refused otherwise", 2, 0, -1, false, 8},
        {"payment failed", 0, U8SDKManager::kFailed, -1, false, 8},
        {"paid and pushed", 0, U8SDKManager::kPaid, 2.5, true, 9},
        {"paid, never pushed", 0, U8SDKManager::kPaid, -1, true, 10},
    };
    Enter();
    U8SDKManager* sdk = U8SDKManager::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        payments_.clear();
        // The pack is in two lists, the popups shown on entering and the shop's button. Earlier
        // cases may have taken it out of either, so both are filled again before the page opens.
        account().promotionPopups = {2};
        account().userInfo.shopPromotionIds = {2};
        if (c.refusal != 0) {
            server_.SetReplies(194, {Failure(c.refusal)}, 1);
        }
        SelectDicePopUp* page = OpenDice();
        ASSERT_NE(page, nullptr);
        PromotionPopUpLayer* layer = page->GetPromotion();
        ASSERT_NE(layer, nullptr);
        // The page lets the layer go when it ends, while the checks below still read its result.
        // This reference keeps it alive until the release at the end of the case.
        layer->retain();
        Tap(layer->GetEventPopUp()->GetButton("_btnStarter"));
        ASSERT_TRUE(Frames([layer] { return layer->GetConfirm() != nullptr; }));
        Answer(layer->GetConfirm(), true);
        if (c.refusal == 0) {
            // The layer stays in this state because the payment runner only marked the purchase as
            // requested; the test then plays the store's part by setting the outcome.
            ASSERT_TRUE(Frames([layer] { return layer->GetState() == PromotionPopUpLayer::PAYING; }));
            ASSERT_EQ(payments_.size(), 1u);
            EXPECT_EQ(payments_[0][0], account().paymentOrder1);
            EXPECT_EQ(payments_[0][2], "2") << "the pack's product id";
            EXPECT_EQ(payments_[0][5], "9") << "the price, truncated";
            EXPECT_EQ(payments_[0][3], "Special Offer 2");
            sdk->SetPurchaseStatus(c.outcome);
            if (c.outcome == U8SDKManager::kPaid) {
                ASSERT_TRUE(
                    Frames([layer] { return layer->GetState() == PromotionPopUpLayer::WAITING_PUSH; }));
                if (c.pushAfter >= 0) {
                    // Money taken is not enough: the layer must still be waiting after 2.5
                    // seconds, and only the completed status, which stands for the server's push,
                    // ends it.
                    FramesFor(c.pushAfter);
                    EXPECT_FALSE(layer->IsDone());
                    sdk->SetPurchaseStatus(U8SDKManager::kComplete);
                } else {
                    // After 8.5 seconds the layer must still wait. The six seconds allowed below
                    // bring the total to 14.5, which covers the ten one-second steps after which
                    // it gives up.
                    FramesFor(8.5);
                    EXPECT_FALSE(layer->IsDone()) << "ten steps of a second";
                }
            }
        }
        ASSERT_TRUE(Frames([layer] { return layer->IsDone(); }, std::chrono::milliseconds(6000)));
        EXPECT_EQ(layer->GetState(), PromotionPopUpLayer::IDLE);
        EXPECT_EQ(layer->IsBought(), c.bought);
        if (c.notice != 0) {
            // A notice is known by its kind; an alert leaves the kind at 0, so its feedback node
            // is checked instead.
            EXPECT_EQ(layer->GetLastNoticeKind(), c.notice);
        } else {
            ASSERT_NE(layer->GetLastFeedback(), nullptr);
            EXPECT_EQ(layer->GetLastNoticeKind(), 0);
        }
        // A failed payment leaves the pack offered; every other end takes it off the popup list.
        EXPECT_EQ(account().IsPromotionPopUp(2), c.outcome == U8SDKManager::kFailed);
        // Notices 9 and 10 are the two ends after the store took the money, with and without the
        // server's push.
        const bool paid = c.notice == 9 || c.notice == 10;
        EXPECT_EQ(account().IsShopButtonPromotionPopUp(2), !paid) << "a paid pack leaves the shop's list";
        if (paid) {
            // A confirmed purchase clears the status, while an unconfirmed one leaves it set. That
            // is why the status is reset by hand before the next case.
            EXPECT_EQ(sdk->GetPurchaseStatus() == U8SDKManager::kNone, c.notice == 9);
        }
        EXPECT_TRUE(Settled(page));
        EXPECT_FALSE(page->IsPromotionShown());
        EXPECT_TRUE(Frames([this] { return HubEnabled(); }));
        EXPECT_FALSE(IndicatorManager::Instance()->IsPlaying());
        EXPECT_EQ(layer->getParent(), nullptr) << "the page let the layer go";
        // The notice or alert stands over the page after the layer has gone.
        engine::Node* feedback = layer->GetLastFeedback();
        ASSERT_NE(feedback, nullptr);
        // The feedback hangs on the page and not on the layer, so it outlasts the layer's removal.
        EXPECT_EQ(feedback->getParent(), page);
        // A notice waits for its OK, whereas an alert goes away by itself within the four seconds
        // allowed below.
        if (auto* notice = dynamic_cast<NoticePopUpUI*>(feedback)) {
            EXPECT_FALSE(notice->IsTwoButtons());
            Tap(notice->GetCenterOkButton());
        }
        EXPECT_TRUE(
            Frames([feedback] { return feedback->getParent() == nullptr; }, std::chrono::milliseconds(4000)))
            << "an alert closes itself";
        // Balances the retain above, and comes only after the last read from the layer.
        layer->release();
        sdk->SetPurchaseStatus(U8SDKManager::kNone);
        TapBar("_btnBack");
        ASSERT_TRUE(Frames([this] { return Idle() && hub_->GetCurrentPage() == nullptr; }));
    }
}

// The shop's buy button's way in: the confirmation alone, whose cancel ends the layer (done, not bought).
TEST_F(SelectDicePopUpTest, TheShopsBuyCancelledEndsThePromotion) {
    Enter();
    PromotionPopUpLayer* layer = PromotionPopUpLayer::create();
    ASSERT_NE(layer, nullptr);
    // The test adds the layer itself, with no dice page to own it, so it also has to step it and
    // remove it.
    hub_->addChild(layer, 100);
    layer->BuyPromotion(hub_);
    EXPECT_EQ(layer->GetKind(), PromotionPopUpLayer::PROMOTION_PICTURE);
    EXPECT_EQ(layer->GetState(), PromotionPopUpLayer::CONFIRM_SHOWN);
    // There is no popup behind this confirmation, so a cancel has nothing to go back to and ends
    // the layer, unlike on the dice page.
    EXPECT_EQ(layer->GetEventPopUp(), nullptr);
    Answer(layer->GetConfirm(), false);
    // Nothing else steps the layer here, so the condition advances it by one frame time at each
    // check.
    ASSERT_TRUE(Frames([layer] {
        layer->Update(engine::testing::EngineHarness::kFrameTime);
        return layer->IsDone();
    }));
    EXPECT_FALSE(layer->IsBought());
    EXPECT_EQ(layer->GetState(), PromotionPopUpLayer::IDLE);
    EXPECT_EQ(Received(194), 0);
    layer->removeFromParentAndCleanup(true);
}

// The "GOTOITEM" tutorial on the dice page: the overlay leads on to the cube tab, which alone is on;
// the dice do nothing.
TEST_F(SelectDicePopUpTest, TheItemTutorialLeadsOnToTheCubeTab) {
    Enter();
    // Started before the panel opens, because the dice page takes up the tutorial while it is
    // being opened; by the time it is checked below, the type has already moved on to the cube's.
    SystemTutorialUI::Start(SelectDicePopUp::kGotoItemTutorial);
    ItemMenuUI* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    auto* page = dynamic_cast<SelectDicePopUp*>(menu->GetCurrentPage());
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->GetTutorial(), nullptr);
    EXPECT_EQ(SystemTutorialUI::_tutorialType, SelectDicePopUp::kGotoCubeTutorial);
    FramesFor(0.1);
    EXPECT_TRUE(menu->GetTabButton(ItemMenuUI::TAB_CUBE)->isEnabled());
    EXPECT_FALSE(menu->GetTabButton(ItemMenuUI::TAB_CUP)->isEnabled());
    // The handlers are called directly to show that they refuse during the tutorial by themselves,
    // whatever the state of the buttons.
    page->onBuy(nullptr, 0);
    page->onDoEquip(nullptr, 0);
    EXPECT_EQ(page->GetStatus(), SelectDicePopUp::EDice::IDLE);
    EXPECT_EQ(page->GetQuestion(), nullptr);
    EXPECT_FALSE(page->IsPromotionShown());
    // The tutorial's state is static and would carry over into the next test.
    SystemTutorialUI::Finish();
}

// A story stage won whose challenge is a cup upgrade: the cup upgrade tutorial over the cup page, its
// buttons off and the lobby dimmed until its last step is done.
TEST_F(SelectDicePopUpTest, ACupUpgradeChallengeRunsTheCupTutorial) {
    const auto* stages = DataManager::Instance()->GetTable<StoryAreaData>("conquest_new_stage");
    ASSERT_NE(stages, nullptr);
    int stage = 0;
    // Stages count from 1, so 0 can mean that none was found. The loop stops at the first match
    // and skips numbers without data.
    for (int s = 1; s <= static_cast<int>(stages->GetContainer().size()) && stage == 0; ++s)
        if (stages->GetData(s) != nullptr &&
            stages->GetData(s)->missionType == SelectCupPopUp::kUpgradeCupMission)
            stage = s;
    ASSERT_NE(stage, 0) << "the sample story has a cup challenge";
    Enter();
    // Set before the panel opens, since the cup page takes from this stage which challenge to
    // teach. It is back at 0 once the tutorial has ended.
    StoryModeManager::Instance()->m_lobbyPageStage = stage;
    ItemMenuUI* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    Tap(menu->GetTabButton(ItemMenuUI::TAB_CUP));
    auto* page = dynamic_cast<SelectCupPopUp*>(menu->GetCurrentPage());
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->GetTutorial(), nullptr);
    EXPECT_EQ(SystemTutorialUI::_tutorialType, SelectCupPopUp::kUpgradeCupTutorial);
    FramesFor(0.1);
    EXPECT_FALSE(HubEnabled());
    EXPECT_FALSE(dynamic_cast<engine::ControlButton*>(page->GetMember("_btnCompose"))->isEnabled());
    // Jumps to the tutorial's last step and marks it done instead of tapping through them all; the
    // next frames then see it finished and the page drops it.
    SystemTutorialUI::_step = SystemTutorialUI::GetCountFromType(SelectCupPopUp::kUpgradeCupTutorial);
    SystemTutorialUI::_stepComplete = true;
    ASSERT_TRUE(Frames([page] { return page->GetTutorial() == nullptr; }));
    EXPECT_EQ(StoryModeManager::Instance()->m_lobbyPageStage, 0);
    EXPECT_EQ(SystemTutorialUI::_tutorialType, ESystemTutorialType::None);
    // The page has to give its buttons and the lobby back by itself once the tutorial is gone.
    EXPECT_TRUE(dynamic_cast<engine::ControlButton*>(page->GetMember("_btnCompose"))->isEnabled());
    EXPECT_TRUE(Frames([this] { return HubEnabled(); }));
}

}  // namespace
}  // namespace lobby_ui_test
