// The two-price choice over the lobby hub, with the sample account signed in through the loopback lobby
// server, answered by taps through touch dispatch: the presets' prices and currencies, an option the
// account cannot pay, and the first press deciding.
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Game/UI/Lobby/LobbyHubFixture.h"
#include "Common/Classes/Game/UI/PopUp/Lobby/CardChargePopUp.h"
#include "Common/Classes/Game/UI/PopUp/Lobby/LobbyPopUpTestSupport.h"

namespace lobby_ui_test {
namespace {

// The owner's side: every report it hears.
class Reports : public CallbackInterface {
public:
    // Codes are kept in the order they arrive, so a test can check both what was reported and that
    // nothing followed it.
    void Callback(CallbackType code, engine::Ref* object) override {
        codes.push_back(code);
        last = object;
    }
    std::vector<CallbackType> codes;
    engine::Ref* last = nullptr;
};

// Each test starts in the idle lobby with the account signed in. The popups are added to the hub
// by the test itself, so their choice goes to reports_ and no hub flow acts on it.
class CardChargePopUpTest : public LobbyHubTest {
public:
    void SetUp() override {
        LobbyHubTest::SetUp();
        // As a fatal assertion only leaves the base SetUp, the login must not go on after one.
        if (HasFatalFailure()) return;
        LogIn();
        EnterIdleLobby();
    }
    // Loaded over the hub with a preset, the test's reports as its target.
    CardChargePopUp* Show(const std::function<void(CardChargePopUp&)>& preset) {
        // Target and preset are set before the popup joins the hub, so it is complete when it
        // first appears. The short run of frames lets it settle before a test taps it. The result
        // is null if loading failed.
        CardChargePopUp* popup = CardChargePopUp::Load(hub_);
        if (popup == nullptr) return nullptr;
        popup->SetCallbackTarget(&reports_);
        preset(*popup);
        hub_->addChild(popup, 50);
        FramesFor(0.05);
        return popup;
    }
    static std::string T(const char* key) { return TextManager::Instance()->GetText(key); }
    Reports reports_;
};

// firstOn belongs to the coin option and secondOn to the cash option; each depends on its own
// currency alone.
struct PayCase {
    std::uint32_t coin;
    std::uint32_t cash;
    bool firstOn;
    bool secondOn;
};

// Promotion for 500 coins or 20 cash.
TEST_F(CardChargePopUpTest, AnOptionTheAccountCannotPayIsOffAndSaysWhy) {
    // The row's id is 3, the value given to SetPromotion below; 500 and 20 are the two prices the
    // labels must show.
    lobby_popup_test::BindRows<ComposeCostData>("composecost",
                                                {{"3", "0", "0", "0", "500", "20", "0", "1", "0"}});
    // The middle case pins the comparison: holding exactly the price is enough, and one less of
    // either currency turns that option off.
    const PayCase cases[] = {
        {300, 50, false, true},   // too few coins
        {500, 20, true, true},    // exactly the prices
        {499, 19, false, false},  // neither
    };
    for (const PayCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.coin) + " coins, " + std::to_string(c.cash) + " cash");
        // The balance is set before the popup is made, because the buttons are expected to be on
        // or off as soon as it is shown.
        account().userInfo.coin = c.coin;
        account().userInfo.cash = c.cash;
        CardChargePopUp* popup = Show([](CardChargePopUp& p) { p.SetPromotion(3); });
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->GetText("_coinLabel"), "500");
        EXPECT_EQ(popup->GetText("_goldLabel"), "20");
        EXPECT_EQ(popup->GetText("_chargeLabel"), T("ui_promotioncard_promotion"));
        engine::ControlButton* first = popup->GetButton("_btnCoinCharge");
        engine::ControlButton* second = popup->GetButton("_btnGoldCharge");
        EXPECT_EQ(first->isEnabled(), c.firstOn);
        EXPECT_EQ(second->isEnabled(), c.secondOn);
        // The button's title doubles as the explanation: the offer when it can be paid, the
        // missing currency when it cannot.
        EXPECT_EQ(first->getTitleForState(engine::ControlState::Normal),
                  T(c.firstOn ? "ui_upgrade_general_promotion_coin" : "cardchargepopup_not_enough_coin"));
        EXPECT_EQ(second->getTitleForState(engine::ControlState::Normal),
                  T(c.secondOn ? "ui_upgrade_general_promotion_cash" : "cardchargepopup_not_enough_gold"));
        // A disabled option takes no press.
        Tap(first);
        // With 300 coins the tap leaves the choice at none and reports nothing; with 500 it
        // decides for the first option and reports once.
        EXPECT_EQ(popup->GetChoice(),
                  c.firstOn ? CardChargePopUp::CHOICE_FIRST : CardChargePopUp::CHOICE_NONE);
        EXPECT_EQ(reports_.codes.size(), c.firstOn ? 1u : 0u);
        popup->removeFromParentAndCleanup(true);
        // Emptied for the next case, so the count there covers one popup only.
        reports_.codes.clear();
    }
}

TEST_F(CardChargePopUpTest, TheFirstPressDecidesAndIsReportedOnce) {
    // Plenty of both currencies, so the later taps are ignored because a choice was made and not
    // because an option is off.
    account().userInfo.coin = 1000000;
    account().userInfo.cash = 100000;
    CardChargePopUp* popup = Show([](CardChargePopUp& p) { p.SetGeneralClassUp(1); });
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetChoice(), CardChargePopUp::CHOICE_NONE);
    Tap(popup->GetButton("_btnGoldCharge"));
    Tap(popup->GetButton("_btnCoinCharge"));
    Tap(popup->GetButton("_btnCancel"));
    EXPECT_EQ(popup->GetChoice(), CardChargePopUp::CHOICE_SECOND);
    // Comparing the whole list shows that neither the coin tap nor the cancel tap added a report
    // after the cash one.
    EXPECT_EQ(reports_.codes, (std::vector<CallbackType>{CardChargePopUp::kChosen}));
    EXPECT_EQ(reports_.last, popup);
    engine::clearAssertionLog();
    // The popup stays up after its choice, so its layout can still be checked here.
    lobby_popup_test::ExpectWhole("CardChargePopUp", popup);
}

// The rental: both prices in cash, from the die's "fortunedice" row; the back key cancels.
TEST_F(CardChargePopUpTest, TheRentalOffersADayAndAWeekInCashAndTheBackKeyCancels) {
    account().userInfo.cash = 100000;
    const auto* dice = DataManager::Instance()->GetTable<FortuneDiceData>("fortunedice");
    ASSERT_NE(dice, nullptr);
    // The expected prices come from the same row the preset uses, so the test holds when the
    // table's numbers change.
    const _FORTUNEDICE_DATA* row = dice->GetData(2);
    ASSERT_NE(row, nullptr);
    CardChargePopUp* popup = Show([](CardChargePopUp& p) { p.SetRental(2); });
    ASSERT_NE(popup, nullptr);
    // Despite its name, the coin label shows a cash price in this preset: the first is for a day,
    // the second for a week.
    EXPECT_EQ(popup->GetText("_coinLabel"), std::to_string(row->firstPrice));
    EXPECT_EQ(popup->GetText("_goldLabel"), std::to_string(row->secondPrice));
    EXPECT_EQ(popup->GetButton("_btnCoinCharge")->getTitleForState(engine::ControlState::Normal),
              T("dice_rental_oneday"));
    EXPECT_EQ(popup->GetButton("_btnGoldCharge")->getTitleForState(engine::ControlState::Normal),
              T("dice_rental_week"));
    // The back key counts as a decision like a press: it sets the cancel choice and sends a single
    // report.
    harness_.backKey();
    EXPECT_EQ(popup->GetChoice(), CardChargePopUp::CHOICE_CANCEL);
    EXPECT_EQ(reports_.codes.size(), 1u);
}

}  // namespace
}  // namespace lobby_ui_test
