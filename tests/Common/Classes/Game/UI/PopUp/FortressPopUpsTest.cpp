// The fortress popups: the prices of each offer and what each button answers, the top size, the
// manifesto, the time-outs, the toll question and the fortress information.
#include <gtest/gtest.h>

#include "Common/Classes/Data/DataCalculator.h"
#include "Common/Classes/Game/UI/PopUp/Fortress/FortressInformationPopUp.h"
#include "Common/Classes/Game/UI/PopUp/Fortress/FortressManagementPopUp.h"
#include "Common/Classes/Game/UI/PopUp/Fortress/FortressPayPopUp.h"
#include "MatchPopUpTestSupport.h"

namespace {

// Opens the fortress management, toll and information popups and drives them by button, back key
// and simulated time. The outcome of a popup is read in two places: the code it posts on "PopUp",
// and the answer and size it keeps after closing. Tests set up the fortress, the player's soldiers
// and the game type first and build the popup last, so a changed situation is checked on a new
// popup. Expected prices are worked out here from the sizes' needs, the lord's reduction and the
// manifesto, and are compared with both the label and the button's state.
constexpr int kPlayer = 1;
constexpr int kOther = 2;
constexpr int kFortress = 1001;  // needs 2000, 6000, 12000 and 20000 soldiers for sizes 0-3

// Gives both players 50000 soldiers and player 1 the turn. The fortress is left to each test,
// since its owner, size and soldiers decide which offers appear.
class FortressTest : public popup_test::MatchPopUpTest {
protected:
    void SetUp() override {
        popup_test::MatchPopUpTest::SetUp();
        AddPlayer(kPlayer, 0, 0, 50000, 1, {{1, 80, 50, 100}});
        AddPlayer(kOther, 1, 1, 50000, 2, {{2, 60, 60, 100}});
        SetTurn(0, kPlayer);
    }
    // R(x): the soldiers x reduced by the player's lord.
    int R(int soldiers) {
        // Asks the lord data for the reduction, so the expected prices stay right if the lord's
        // figures change.
        return m_match.GetPlayerData(kPlayer)->GetLordData().GetReqToFortressSize(soldiers);
    }
    // Each call makes, fills and shows a new popup, so soldiers and manifesto have to be set
    // before it.
    FortressManagementPopUp* Manage() {
        auto* popup = Make<FortressManagementPopUp>(POPUP_FORTRESS_MANAGEMENT);
        popup->setPopUp(kPlayer, kFortress, false);
        Show(popup);
        return popup;
    }
    // Sends the event through the button itself, so the binding between the layout's button and
    // the popup's handler is tested too.
    void Touch(PopUpBase* popup, const char* button) {
        Button(popup, button)->sendActionsForControlEvents(engine::control_event::kTouchUpInside);
    }
};

struct OfferCase {
    int owner;  // 0 nobody
    int size;
    int soldiersInFortress;
    // For a fortress of another owner this brings two offers, the present size and the next one
    // up, in place of one; for the player's own fortress it changes nothing.
    bool still;
    bool manifesto;
};

class FortressPriceTest : public FortressTest, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(FortressPriceTest, ThePriceShownIsThePriceChecked) {
    const OfferCase& c = GetParam();
    AddFortress(kFortress, c.owner, c.soldiersInFortress, c.size, c.still);
    m_match.GetPlayerData_NConst(kPlayer)->SetManifesto(c.manifesto);
    const int req[4] = {2000, 6000, 12000, 20000};
    // A value of -1 means the offer does not exist in this case; the checks below use it to choose
    // which labels to read.
    int m = -1, s1 = -1, s2 = -1;
    if (c.owner == kPlayer) {
        // An upgrade costs the next size less the present one, corrected by the soldiers inside.
        // With no lord reduction, size 2 holding 9000 costs 20000 + (12000 - 9000) - 12000 =
        // 11000, and size 0 holding 2500 costs 6000 - 500 - 2000 = 3500.
        m = R(req[c.size + 1]) + (req[c.size] - c.soldiersInFortress) - R(req[c.size]);
    } else {
        auto buy = [&](int size) {
            int price = R(req[size]);
            // The manifesto takes 40 percent off the price the lord has already reduced: 6000
            // would become 3600.
            if (c.manifesto) price -= DataCalculator::Data.GetValueFromPercent(price, 40);
            return price;
        };
        if (c.still) {
            s1 = buy(c.size);
            // Size 3 is the last entry of the table, so there is no next size to price and the
            // index must not go past it.
            s2 = c.size + 1 <= 3 ? buy(c.size + 1) : -1;
        } else {
            m = buy(c.size);
        }
    }
    // The player has exactly the price of the first offer: strictly below is needed.
    const int first = m >= 0 ? m : s1;
    // Set before the popup is built, so that the popup judges the offer against exactly this
    // number.
    m_match.GetPlayerData_NConst(kPlayer)->SetMilitary(first);
    FortressManagementPopUp* popup = Manage();
    EXPECT_EQ(Visible(popup, "_s_Node"), c.still && c.owner != kPlayer);
    if (m >= 0) {
        EXPECT_EQ(LabelText(popup, "_m_vMilitary"), IntToManString(m));
        // OfferPrice is asked with the present size even for an upgrade, where the price returned
        // is that of reaching the next size.
        EXPECT_EQ(popup->OfferPrice(c.size), m);
        EXPECT_FALSE(Enabled(popup, "_m_btnOK")) << "a price equal to the soldiers";
    } else {
        EXPECT_EQ(LabelText(popup, "_s1_vMilitary"), IntToManString(s1));
        EXPECT_EQ(popup->OfferPrice(c.size), s1);
        EXPECT_FALSE(Enabled(popup, "_s1_btnOK"));
    }
    // One soldier more makes the offer affordable, at the price shown.
    m_match.GetPlayerData_NConst(kPlayer)->SetMilitary(first + 1);
    // A second popup is built instead of refreshing the first, whose buttons were set for the
    // smaller number of soldiers.
    FortressManagementPopUp* richer = Manage();
    EXPECT_TRUE(Enabled(richer, m >= 0 ? "_m_btnOK" : "_s1_btnOK"));
    if (s2 >= 0) {
        EXPECT_EQ(LabelText(richer, "_s2_vMilitary"), IntToManString(s2));
        // The second offer follows the same strict rule on its own price, so being able to pay for
        // the first does not switch it on.
        EXPECT_EQ(Enabled(richer, "_s2_btnOK"), s2 < first + 1);
    }
}

// The player's own rows have soldiers both above and below the size's need, 2500 against 2000 and
// 9000 against 12000, so the correction is tried in both directions.
INSTANTIATE_TEST_SUITE_P(
    Offers, FortressPriceTest,
    ::testing::Values(OfferCase{kPlayer, 0, 2500, false, false},
                      OfferCase{kPlayer, 1, 6500, false, true},  // no discount to upgrade
                      OfferCase{kPlayer, 2, 9000, false, false}, OfferCase{kOther, 1, 6000, false, false},
                      OfferCase{0, 0, 0, false, false}, OfferCase{kOther, 1, 6000, true, false},
                      OfferCase{kOther, 2, 12000, true, true}, OfferCase{kOther, 1, 6000, false, true}));

// The label and the button must use the same price. With no lord reduction the popup shows 3600
// and the player has 3601, far below the full 6000, so a check against the full price would leave
// the button off.
TEST_F(FortressTest, TheManifestoPriceIsTheOneTheButtonAccepts) {
    AddFortress(kFortress, kOther, 6000, 1);
    m_match.GetPlayerData_NConst(kPlayer)->SetManifesto(true);
    const int full = R(6000);
    const int shown = full - DataCalculator::Data.GetValueFromPercent(full, 40);
    m_match.GetPlayerData_NConst(kPlayer)->SetMilitary(shown + 1);  // enough for the price shown, not for R
    FortressManagementPopUp* popup = Manage();
    EXPECT_EQ(LabelText(popup, "_m_vMilitary"), IntToManString(shown));
    ASSERT_TRUE(Enabled(popup, "_m_btnOK"));
    harness_.clearNotifications();
    Touch(popup, "_m_btnOK");
    EXPECT_EQ(Posts("PopUp"), (std::vector<std::string>{"9"}));
    EXPECT_EQ(popup->GetAnswer(), PopUpBase::ANSWER_YES);
    EXPECT_EQ(popup->GetChosenSize(), 1);
}

TEST_F(FortressTest, AnOwnFortressAtTheTopSizeOffersNoUpgrade) {
    AddFortress(kFortress, kPlayer, 25000, 3);
    FortressManagementPopUp* popup = Manage();
    EXPECT_FALSE(Enabled(popup, "_m_btnOK"));
    // -1 is the answer for an offer that does not exist, so it must not be taken for a price.
    EXPECT_EQ(popup->OfferPrice(3), -1);
    harness_.clearNotifications();
    // Calls the handler directly, past the disabled button, to show that the handler refuses the
    // upgrade as well.
    popup->on_mBtn_ok(nullptr, engine::control_event::kTouchUpInside);  // even forced, no size 4
    EXPECT_TRUE(Posts("PopUp").empty());
    EXPECT_EQ(popup->GetChosenSize(), 3);
}

TEST_F(FortressTest, TheOfferAboveTheTopSizeIsOff) {
    AddFortress(kFortress, kOther, 25000, 3, true);
    FortressManagementPopUp* popup = Manage();
    // The player has 50000 soldiers, so the button is off because there is no size 4 and not for
    // want of soldiers.
    EXPECT_FALSE(Enabled(popup, "_s2_btnOK"));
    EXPECT_TRUE(Enabled(popup, "_s1_btnOK"));
    EXPECT_EQ(LabelText(popup, "_s1_vMilitary"), IntToManString(R(20000)));
}

// Answer 0 is yes and 1 is no. The chosen size is the one the button stands for: on a fortress of
// size 1 an upgrade gives 2, while a cancel leaves 1.
struct ButtonCase {
    int owner;
    int size;
    bool still;
    const char* button;
    int answer;
    int chosen;
};

class FortressButtonTest : public FortressTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(FortressButtonTest, EachButtonAnswersItsSize) {
    const ButtonCase& c = GetParam();
    AddFortress(kFortress, c.owner, c.size == 0 ? 1500 : 6000, c.size, c.still);
    FortressManagementPopUp* popup = Manage();
    harness_.clearNotifications();
    Touch(popup, c.button);
    EXPECT_EQ(Posts("PopUp"), (std::vector<std::string>{"9"}));
    // Answer and size are read after the touch, because the popup keeps them once it has closed.
    EXPECT_EQ(popup->GetAnswer(), c.answer);
    EXPECT_EQ(popup->GetChosenSize(), c.chosen);
    // A closed popup has also been taken off its layer.
    EXPECT_EQ(popup->getParent(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Buttons, FortressButtonTest,
                         ::testing::Values(ButtonCase{kPlayer, 1, false, "_m_btnOK", 0, 2},
                                           ButtonCase{kOther, 1, false, "_m_btnOK", 0, 1},
                                           ButtonCase{kOther, 1, true, "_s1_btnOK", 0, 1},
                                           ButtonCase{kOther, 1, true, "_s2_btnOK", 0, 2},
                                           ButtonCase{kOther, 1, false, "_m_btnCancel", 1, 1},
                                           ButtonCase{kOther, 1, true, "_s_btnCancel", 1, 1}));

TEST_F(FortressTest, TheCountDownRunningOutCancelsWithTheTimeOutCode) {
    AddFortress(kFortress, 0, 0, 0);
    FortressManagementPopUp* popup = Manage();
    popup_test::TypedCountDown* widget = LastCountDown();
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->shownType, 0);
    EXPECT_EQ(widget->shownPlayer, -1);
    harness_.clearNotifications();
    harness_.stepSeconds(10.1);
    // Running out of time posts "1", while a cancel by button or back key posts "9"; the answer is
    // no in both cases, so only the code tells them apart.
    EXPECT_EQ(Posts("PopUp"), (std::vector<std::string>{"1"}));
    EXPECT_EQ(popup->GetAnswer(), PopUpBase::ANSWER_NO);
    EXPECT_EQ(popup->GetChosenSize(), 0);
}

TEST_F(FortressTest, TheBackKeyCancelsExceptInATutorial) {
    AddFortress(kFortress, kOther, 6000, 1, true);
    FortressManagementPopUp* popup = Manage();
    harness_.clearNotifications();
    popup->keyBackClicked();
    EXPECT_EQ(Posts("PopUp"), (std::vector<std::string>{"9"}));
    EXPECT_EQ(popup->GetAnswer(), PopUpBase::ANSWER_NO);
    // Game type 0 is the tutorial, and it has to be set before the next popup is built.
    flow_.gameType = 0;
    // The list of widgets still holds the one from the first popup, so the test compares its
    // length instead of expecting it to be empty.
    const std::size_t made = popup_test::TypedCountDown::shown.size();
    FortressManagementPopUp* tutorial = Manage();
    EXPECT_EQ(popup_test::TypedCountDown::shown.size(), made) << "no count-down in a tutorial";
    harness_.clearNotifications();
    tutorial->keyBackClicked();
    EXPECT_TRUE(Posts("PopUp").empty());
    // With the back key ignored and the buttons off, the player cannot leave the tutorial's popup
    // early.
    EXPECT_FALSE(Enabled(tutorial, "_s_btnCancel"));
    EXPECT_FALSE(Enabled(tutorial, "_s1_btnOK"));
}

TEST_F(FortressTest, ConfirmingWaitsForPopUpInputAndTheLock) {
    AddFortress(kFortress, 0, 0, 0);
    FortressManagementPopUp* popup = Manage();
    // Popup input and the confirm lock are tried one at a time, so each is shown to block the
    // button by itself.
    context_.inputAllowed = false;
    harness_.clearNotifications();
    Touch(popup, "_m_btnOK");
    EXPECT_TRUE(Posts("PopUp").empty());
    context_.inputAllowed = true;
    popup->SetConfirmLock(true);
    Touch(popup, "_m_btnOK");
    EXPECT_TRUE(Posts("PopUp").empty());
    popup->SetConfirmLock(false);
    // The same popup accepts the touch once both are free, so the refused touches neither closed
    // it nor used it up.
    Touch(popup, "_m_btnOK");
    EXPECT_EQ(Posts("PopUp"), (std::vector<std::string>{"9"}));
}

class FortressPayTest : public FortressTest {
protected:
    // Player 2 owns the fortress, so the given player is the visitor who has to pay the toll or
    // fight. The player must already exist, with or without generals, when this is called.
    FortressPayPopUp* Pay(int player) {
        AddFortress(kFortress, kOther, 6000, 1);
        auto* popup = Make<FortressPayPopUp>(POPUP_FORTRESS_PAY);
        popup->SetPopUp(kFortress, player, 0);
        Show(popup);
        return popup;
    }
};

TEST_F(FortressPayTest, WhenTheTimeRunsOutAPlayerWithGeneralsFights) {
    FortressPayPopUp* popup = Pay(kPlayer);
    EXPECT_FALSE(Visible(popup, "_exhaustionNode"));
    popup_test::TypedCountDown* widget = LastCountDown();
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->shownType, 3);
    EXPECT_EQ(widget->shownPlayer, kPlayer);
    harness_.clearNotifications();
    // An expiry of the same type 3 that does not come from this popup's own widget must not answer
    // the question; the popup stays open until its own time is up.
    popup_test::PostForeignExpiry("CountDownInPay", 3);
    EXPECT_TRUE(Posts("PopUp").empty());
    harness_.stepSeconds(10.1);
    EXPECT_EQ(Posts("PopUp"), (std::vector<std::string>{"13"}));
    EXPECT_EQ(popup->GetAnswer(), FortressPayPopUp::kFight);
}

TEST_F(FortressPayTest, APlayerWithoutGeneralsCannotFightAndPaysWhenTheTimeRunsOut) {
    // Player 3 is added without generals, which is what makes the popup treat him as exhausted.
    AddPlayer(3, 2, 2, 50000, 3);
    FortressPayPopUp* popup = Pay(3);
    EXPECT_TRUE(popup->IsExhausted());
    EXPECT_FALSE(Enabled(popup, "_siegeButton"));
    EXPECT_TRUE(Visible(popup, "_exhaustionNode"));
    EXPECT_FALSE(Visible(popup, "_siegeLabel"));
    harness_.clearNotifications();
    // The handler is called past the disabled button and must refuse too, or a player without
    // generals could start a fight.
    popup->onSiege(nullptr, engine::control_event::kTouchUpInside);
    EXPECT_TRUE(Posts("PopUp").empty());
    harness_.stepSeconds(10.1);
    EXPECT_EQ(Posts("PopUp"), (std::vector<std::string>{"13"}));
    // The default depends on the generals: with some the player fights when time runs out, with
    // none he pays.
    EXPECT_EQ(popup->GetAnswer(), FortressPayPopUp::kPay);
}

TEST_F(FortressPayTest, PayOrFightByTouchAndTheTutorialsSiegeNotice) {
    FortressPayPopUp* popup = Pay(kPlayer);
    harness_.clearNotifications();
    // The toll popup's cancel button is the one that pays, so it does not leave the toll
    // unanswered.
    Touch(popup, "_cancelButton");
    EXPECT_EQ(Posts("PopUp"), (std::vector<std::string>{"13"}));
    EXPECT_EQ(popup->GetAnswer(), FortressPayPopUp::kPay);
    flow_.gameType = 0;
    FortressPayPopUp* tutorial = Pay(kPlayer);
    EXPECT_FALSE(Enabled(tutorial, "_cancelButton"));
    harness_.clearNotifications();
    tutorial->keyBackClicked();
    EXPECT_TRUE(Posts("PopUp").empty());
    // The lock holds the siege button back while the popup stays open, and the same button answers
    // once the lock is lifted.
    tutorial->SetSiegeLock(true);
    Touch(tutorial, "_siegeButton");
    EXPECT_TRUE(Posts("PopUp").empty());
    tutorial->SetSiegeLock(false);
    Touch(tutorial, "_siegeButton");
    EXPECT_EQ(Posts("PopUp"), (std::vector<std::string>{"13"}));
    // The fight is also announced on "FortressPayEnd", once, although the button was touched
    // twice.
    EXPECT_EQ(Posts("FortressPayEnd").size(), 1u);
    EXPECT_EQ(tutorial->GetAnswer(), FortressPayPopUp::kFight);
}

TEST_F(FortressTest, TheInformationShowsTheRowAndLeavesSilently) {
    AddFortress(kFortress, kOther, 6000, 1);
    auto* popup = Make<FortressInformationPopUp>(POPUP_FORTRESS_INFORMATION);
    popup->setPopUp(kFortress);
    harness_.clearNotifications();
    Show(popup);
    EXPECT_EQ(LabelText(popup, "_vUserName"), "player 2");
    EXPECT_EQ(LabelText(popup, "_vTax"), "2250");
    // This number is shown with a thousands separator, while the tax above is shown without one.
    EXPECT_EQ(LabelText(popup, "_vMilitaryK"), "20,000");
    EXPECT_EQ(FrameOf(popup, "_sfortressImg"), "UI_cas_02_b.png");
    Touch(popup, "_btnOK");
    // Closing this popup posts nothing on "PopUp", unlike the management and toll popups, so no
    // listener should wait for it there.
    EXPECT_TRUE(Posts("PopUp").empty());
    EXPECT_EQ(popup->getParent(), nullptr);
}

}  // namespace
