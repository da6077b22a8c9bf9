// The sell page opened from the hub by taps: the cards outside the deck, ticks and their price, the
// question before a valuable card is sold, the sale on the loopback lobby server and its refusal.
#include "Common/Classes/Game/UI/Card/General/CardGeneralSell.h"
#include "Common/Classes/Game/UI/Card/General/CardPagesFixture.h"
#include "Common/Classes/Game/UI/NoticePopUp/NoticePopUpUI.h"
#include "Engine/Controls/ControlButton.h"

namespace cards_ui_test {
namespace {

class CardGeneralSellTest : public CardPagesTest {
public:
    CardGeneralSell* Open() {
        auto* page = OpenPage<CardGeneralSell>(3);
        if (page == nullptr) return nullptr;
        EXPECT_TRUE(Frames([page] { return !page->IsLoading() && !page->GetCards().empty(); }));
        return page;
    }
    static CardGeneral* Card(CardGeneralSell* page, int uid) {
        for (CardGeneral* card : page->GetCards())
            if (card->GetInventoryId() == uid) return card;
        return nullptr;
    }
    std::string Price(CardGeneralSell* page) const {
        return Text(dynamic_cast<engine::Label*>(page->GetMember("_vSellCost")));
    }
    void Tick(CardGeneralSell* page, int uid) { TapCard(Card(page, uid)); }
    bool Idle(CardGeneralSell* page) { return page->GetState() == CardGeneralSell::STATE_IDLE; }
};

// Only the cards outside the deck are listed, class by class; the count shown is the owned count.
TEST_F(CardGeneralSellTest, TheListHoldsTheCardsOutsideTheDeck) {
    CardGeneralSell* page = Open();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->GetCards().size(), 22u);
    for (int uid = 2001; uid <= 2005; ++uid)
        EXPECT_EQ(Card(page, uid), nullptr) << uid;
    EXPECT_EQ(Text(dynamic_cast<engine::Label*>(page->GetMember("_tCurrentCardCount"))), "27");
    EXPECT_EQ(page->GetCards().back()->GetInventoryId(), 2013) << "class 4 last";
    EXPECT_EQ(Price(page), "0");
    EXPECT_FALSE(page->GetButton("_btnSell")->isEnabled());
    // Rows of eight, the first row at the top of the container.
    CardGeneral* first = page->GetCards()[0];
    CardGeneral* ninth = page->GetCards()[8];
    EXPECT_GT(first->getParent()->getPosition().y, ninth->getParent()->getPosition().y);
    EXPECT_FLOAT_EQ(first->getPosition().x, ninth->getPosition().x);
    EXPECT_EQ(first->getParent()->getChildrenCount(), 8u);
}

// Two class-1 cards at levels 3 and 5, at 10 coins a level, sell for 80 without a question; the page is
// then built again from the account without them.
TEST_F(CardGeneralSellTest, TwoLowCardsSellForEightyWithoutAQuestion) {
    CardGeneralSell* page = Open();
    ASSERT_NE(page, nullptr);
    Tick(page, 2007);
    Tick(page, 2008);
    EXPECT_EQ(page->GetTickCount(), 2);
    EXPECT_EQ(Price(page), "80");
    ASSERT_TRUE(page->GetButton("_btnSell")->isEnabled());
    const std::uint32_t coin = account().userInfo.coin;
    Tap(page->GetButton("_btnSell"));
    EXPECT_EQ(page->GetWarning(), nullptr);
    EXPECT_EQ(page->GetState(), CardGeneralSell::STATE_WAIT_REPLY);
    ASSERT_TRUE(Frames([&] { return Idle(page) && !page->IsLoading(); }));
    EXPECT_EQ(Received(256), 1);
    EXPECT_FALSE(account().GetGeneralCardInfo(2007));
    EXPECT_FALSE(account().GetGeneralCardInfo(2008));
    EXPECT_EQ(account().userInfo.coin, coin + 100) << "the server's credit";
    EXPECT_EQ(page->GetCards().size(), 20u);
    EXPECT_EQ(Card(page, 2007), nullptr);
    EXPECT_EQ(Text(dynamic_cast<engine::Label*>(page->GetMember("_tCurrentCardCount"))), "25");
    EXPECT_EQ(Price(page), "0");
    EXPECT_TRUE(page->GetButton("_btnSort")->isEnabled());
}

// A class-2 card among the ticked asks first: cancel keeps the ticks and sends nothing; OK sells.
TEST_F(CardGeneralSellTest, AValuableCardAsksFirstAndOnlyItsOwnAnswerCounts) {
    CardGeneralSell* page = Open();
    ASSERT_NE(page, nullptr);
    Tick(page, 2007);
    Tick(page, 2012);  // class 2, level 4: 4 x 20
    EXPECT_EQ(Price(page), "110");
    Tap(page->GetButton("_btnSell"));
    NoticePopUpUI* warning = page->GetWarning();
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(page->GetState(), CardGeneralSell::STATE_ASKING);
    // Another dialog's OK is not this page's answer.
    NoticePopUpUI* other = NoticePopUpUI::Load("ui_notice_common_title", "card_general_fail", false, hub_);
    ASSERT_NE(other, nullptr);
    Tap(other->GetCenterOkButton());
    FramesFor(0.2);
    EXPECT_EQ(page->GetState(), CardGeneralSell::STATE_ASKING);
    Tap(warning->GetCancelButton());
    ASSERT_TRUE(Frames([&] { return Idle(page); }));
    EXPECT_EQ(page->GetTickCount(), 2);
    EXPECT_EQ(Received(256), 0);

    Tap(page->GetButton("_btnSell"));
    ASSERT_NE(page->GetWarning(), nullptr);
    Tap(page->GetWarning()->GetOkButton());
    ASSERT_TRUE(Frames([&] { return Received(256) == 1 && Idle(page) && !page->IsLoading(); }));
    EXPECT_FALSE(account().GetGeneralCardInfo(2012));
}

// A sort drops every tick; the sort steps class, level, arrival and back; the twenty-first tick is
// refused.
TEST_F(CardGeneralSellTest, ASortClearsTheTicksAndTheTwentyFirstTickIsRefused) {
    CardGeneralSell* page = Open();
    ASSERT_NE(page, nullptr);
    Tick(page, 2007);
    Tick(page, 2013);
    const char* titles[] = {"By level", "By arrival", "By grade"};
    for (int press = 0; press < 3; ++press) {
        Tap(page->GetButton("_btnSort"));
        EXPECT_EQ(page->GetSort(), (press + 1) % 3);
        EXPECT_EQ(page->GetButton("_btnSort")->getCurrentTitle(), titles[press]);
        EXPECT_EQ(page->GetTickCount(), 0);
        EXPECT_EQ(Price(page), "0");
        EXPECT_FALSE(page->GetButton("_btnSell")->isEnabled());
        for (CardGeneral* card : page->GetCards())
            EXPECT_FALSE(card->GetIsStuffCheckBox());
    }
    Tap(page->GetButton("_btnSort"));  // by level: 2006 (level 10) goes last among class 1...
    for (CardGeneral* card : page->GetCards())
        TapCard(card);
    EXPECT_EQ(page->GetTickCount(), CardGeneralSell::kMaxTicks);
    int ticked = 0;
    for (CardGeneral* card : page->GetCards())
        ticked += card->GetIsStuffCheckBox() ? 1 : 0;
    EXPECT_EQ(ticked, 20);
    EXPECT_FALSE(page->GetCards()[20]->GetIsStuffCheckBox());
    TapCard(page->GetCards()[0]);  // unticking frees a place
    TapCard(page->GetCards()[21]);
    EXPECT_TRUE(page->GetCards()[21]->GetIsStuffCheckBox());
    EXPECT_EQ(page->GetTickCount(), 20);
}

// A refused sale shows notice 63 and leaves the ticks and the cards.
TEST_F(CardGeneralSellTest, ARefusedSaleShowsItsNoticeAndKeepsTheTicks) {
    CardGeneralSell* page = Open();
    ASSERT_NE(page, nullptr);
    server_.SetReplies(256, {lobby_ui_test::Failure()}, 1);
    Tick(page, 2009);
    Tap(page->GetButton("_btnSell"));
    ASSERT_TRUE(Frames([&] { return Idle(page); }));
    bool notice = false;
    for (engine::Node* child : page->getChildren())
        if (auto* shown = dynamic_cast<NoticePopUpUI*>(child)) notice = notice || shown->GetKind() == 63;
    EXPECT_TRUE(notice);
    EXPECT_TRUE(Card(page, 2009)->GetIsStuffCheckBox());
    EXPECT_TRUE(account().GetGeneralCardInfo(2009));
    EXPECT_TRUE(page->GetButton("_btnSell")->isEnabled());
}

}  // namespace
}  // namespace cards_ui_test
