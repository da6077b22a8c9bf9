// The two-price choice over the hub with the cards account signed in: each preset's prices and the
// options the balance cannot pay, and the choice made once, by taps or the back key.
#include "Common/Classes/Game/UI/Card/General/CardPagesFixture.h"
#include "Common/Classes/Game/UI/Lobby/CardChargePopUp.h"
#include "Engine/Controls/ControlButton.h"

namespace cards_ui_test {
namespace {

class CardChargePopUpTest : public CardPagesTest {
public:
    CardChargePopUp* Show() {
        CardChargePopUp* popup = CardChargePopUp::Load(hub_);
        EXPECT_NE(popup, nullptr);
        if (popup != nullptr) hub_->addChild(popup, 200);
        return popup;
    }
};

// Class 2 costs 4000 coins or 20 gold, a grade-2 promotion 10000 coins or 100 gold, renting die 2 20 gold
// a day or 100 a week; an option above what the account holds of its currency is off and says so.
TEST_F(CardChargePopUpTest, EachPresetShowsItsPricesAndTurnsOffWhatCannotBePaid) {
    enum Preset { CLASS_UP, PROMOTION, RENTAL };
    struct Case {
        Preset preset;
        std::uint32_t coin;
        std::uint32_t cash;
        const char* first;
        const char* second;
        const char* firstTitle;  // null: off and "not enough"
        const char* secondTitle;
    };
    const Case cases[] = {
        {CLASS_UP, 4000, 20, "4000", "20", "Pay in coins", "Pay in gold"},
        {CLASS_UP, 3999, 340, "4000", "20", nullptr, "Pay in gold"},
        {PROMOTION, 128500, 99, "10000", "100", "Pay in coins", nullptr},
        {RENTAL, 0, 99, "20", "100", "One day", nullptr},
        {RENTAL, 100000, 19, "20", "100", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.preset << " " << c.coin << " " << c.cash);
        account().userInfo.coin = c.coin;
        account().userInfo.cash = c.cash;
        CardChargePopUp* popup = Show();
        ASSERT_NE(popup, nullptr);
        if (c.preset == CLASS_UP) popup->SetGeneralClassUp(2);
        if (c.preset == PROMOTION) popup->SetPromotion(2);
        if (c.preset == RENTAL) popup->SetRental(2);
        EXPECT_EQ(Text(popup->GetFirstPrice()), c.first);
        EXPECT_EQ(Text(popup->GetSecondPrice()), c.second);
        // A rental is paid in gold both ways.
        const char* firstShort =
            c.preset == RENTAL ? "You do not have enough gold." : "You do not have enough coins.";
        EXPECT_EQ(popup->GetFirstButton()->isEnabled(), c.firstTitle != nullptr);
        EXPECT_EQ(popup->GetFirstButton()->getCurrentTitle(),
                  c.firstTitle != nullptr ? c.firstTitle : firstShort);
        EXPECT_EQ(popup->GetSecondButton()->isEnabled(), c.secondTitle != nullptr);
        EXPECT_EQ(popup->GetSecondButton()->getCurrentTitle(),
                  c.secondTitle != nullptr ? c.secondTitle : "You do not have enough gold.");
        EXPECT_EQ(popup->GetCancelButton()->getCurrentTitle(), "Cancel");
        popup->removeFromParentAndCleanup(true);
    }
}

// The first press is the choice, told once to the target; later presses and the back key change nothing.
TEST_F(CardChargePopUpTest, TheFirstPressIsTheChoiceToldOnce) {
    CardChargePopUp* popup = Show();
    ASSERT_NE(popup, nullptr);
    popup->SetGeneralClassUp(1);
    Presses owner;
    popup->SetCallbackTarget(&owner);
    EXPECT_EQ(popup->GetChoice(), CardChargePopUp::CHOICE_NONE);
    Tap(popup->GetSecondButton());
    EXPECT_EQ(popup->GetChoice(), CardChargePopUp::CHOICE_SECOND);
    Tap(popup->GetFirstButton());
    Tap(popup->GetCancelButton());
    harness_.backKey();
    EXPECT_EQ(popup->GetChoice(), CardChargePopUp::CHOICE_SECOND);
    ASSERT_EQ(owner.codes.size(), 1u);
    EXPECT_EQ(owner.codes[0], CardChargePopUp::kChosenCode);
    EXPECT_EQ(owner.objects[0], popup);
}

// The back key cancels, unless a system notice is showing.
TEST_F(CardChargePopUpTest, TheBackKeyCancelsUnlessASystemNoticeShows) {
    CardChargePopUp* popup = Show();
    ASSERT_NE(popup, nullptr);
    popup->SetGeneralClassUp(1);
    NoticePopUpUI::isExistSystemMessage = true;
    popup->keyBackClicked();
    EXPECT_EQ(popup->GetChoice(), CardChargePopUp::CHOICE_NONE);
    NoticePopUpUI::isExistSystemMessage = false;
    harness_.backKey();
    EXPECT_EQ(popup->GetChoice(), CardChargePopUp::CHOICE_CANCEL);
}

}  // namespace
}  // namespace cards_ui_test
