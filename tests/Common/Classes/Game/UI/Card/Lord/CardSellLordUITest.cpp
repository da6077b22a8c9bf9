// The lord sale page against the loopback lobby server, opened from the hub by taps: the equipped lord
// never offered, the warning by level and grade, the twenty-first tick refused, a re-sort clearing the
// ticks, a sale sent and the grid rebuilt from the account, a failed sale giving its notice.
#include "Common/Classes/Game/UI/Card/Lord/CardSellLordUI.h"

#include <algorithm>

#include "Common/Classes/Game/UI/Card/Lord/CardLord.h"
#include "Common/Classes/Game/UI/Lobby/LobbyHubFixture.h"
#include "Common/Classes/Game/UI/Lobby/UIScene/LordMenuUI.h"
#include "Common/Classes/Util/Formatting.h"
#include "Engine/Controls/ScrollView.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/SpriteTesting.h"

namespace lobby_ui_test {
namespace {

// The hub's account with lords of several grades, levels and nations (901 equipped), a material-only
// lord, and enough level-1 lords of grade 1 to tick more than twenty.
testsupport::TestAccount LordAccount(int extra) {
    // Starts from the hub's account and replaces only its lord cards and the equipped lord, so the
    // page has exactly the cards listed here plus the extra ones.
    testsupport::TestAccount account = HubAccount();
    account.lordCards.clear();
    // Each row is uid, lord id and level. The expected totals, warnings and sort orders further
    // down are worked out from these rows, so a change here must be carried through to them.
    const int lords[][3] = {{901, 1, 1},  {902, 2, 2},   {903, 13, 3}, {904, 6, 1},
                            {905, 11, 1}, {906, 16, 20}, {907, 61, 1}, {908, 27, 1}};
    for (const auto& l : lords) {
        Replies::LordCardEntry card;
        card.uid = static_cast<std::uint32_t>(l[0]);
        card.lordId = static_cast<std::uint16_t>(l[1]);
        card.level = static_cast<std::uint8_t>(l[2]);
        account.lordCards.push_back(card);
    }
    for (int k = 0; k < extra; ++k) {
        Replies::LordCardEntry card;
        card.uid = static_cast<std::uint32_t>(920 + k);
        // Walks through lords 1, 6, 11 and 16 and starts over: k = 0 gives 1, k = 3 gives 16, k =
        // 4 gives 1 again. The uids run from 920, so twenty extra cards end at 939.
        card.lordId = static_cast<std::uint16_t>(1 + 5 * (k % 4));
        card.level = 1;
        account.lordCards.push_back(card);
    }
    account.user.deckLord = 901;
    return account;
}

// Start logs in and taps its way from the hub to the sale page, leaving it in page_ for the
// helpers, so no helper may be called before it. Shown, TapCard and Ticked work by uid, which
// keeps the tests independent of where a sort has put a card. Server traffic is judged by
// Received(212), the number of sale requests the loopback server has had.
class CardSellLordUITest : public LobbyHubTest {
public:
    // Asserts inside a helper end only the helper. When one fails, page_ may still be null as the
    // test goes on.
    void Start(int extra = 0) {
        LogIn(LordAccount(extra));
        EnterIdleLobby();
        TapMember("_btnLordMenu");
        ASSERT_TRUE(
            Frames([this] { return hub_->IsPageOpen() && hub_->GetTopBar()->GetBackButton()->isEnabled(); }));
        auto* menu = dynamic_cast<LordMenuUI*>(hub_->GetCurrentPage());
        ASSERT_NE(menu, nullptr);
        Tap(menu->GetTabButton(2));
        page_ = dynamic_cast<CardSellLordUI*>(menu->GetCurrentPage());
        ASSERT_NE(page_, nullptr);
        ASSERT_TRUE(Frames([this] { return page_->GetLoadingState() == 3; }));
    }
    // Gives null for a card that is not on offer, which the tests use to show that a card is
    // equipped or sold. The pointer should be asked for anew after the grid is rebuilt.
    CardLord* Shown(std::int32_t uid) const {
        for (CardLord* card : page_->GetShownCards())
            if (card->GetRecord().uid == uid) return card;
        return nullptr;
    }
    void TapCard(std::int32_t uid) {
        CardLord* card = Shown(uid);
        ASSERT_NE(card, nullptr) << uid;
        // Scrolled into view first: the grid is longer than the view.
        engine::ScrollView* view = page_->GetScrollView();
        const float y = card->getPosition().y;
        const float top = view->getViewSize().height;
        engine::Vec2 offset = view->getContentOffset();
        // Moves the card to the middle of the view, held within the scroll range. With a view 300
        // high, a card at y 500 asks for 150 - 500 = -350, and a lowest offset of -200 would hold
        // it there; a card at y 50 asks for 100 and gets 0.
        offset.y = std::min(0.0f, std::max(view->minContainerOffset().y, top / 2.0f - y));
        view->setContentOffset(offset);
        Tap(card->GetButton());
    }
    std::vector<std::int32_t> Ticked() const {
        std::vector<std::int32_t> ids;
        for (const _InvenLordCardInfo& card : page_->GetTicked())
            ids.push_back(card.uid);
        return ids;
    }
    // Finds the first notice among the page's direct children. Null means none is open, so the
    // tests wait for null to know that a notice has closed.
    NoticePopUpUI* PageNotice() const {
        for (engine::Node* child : page_->getChildren())
            if (auto* notice = dynamic_cast<NoticePopUpUI*>(child)) return notice;
        return nullptr;
    }
    CardSellLordUI* page_ = nullptr;
};

TEST_F(CardSellLordUITest, EveryCardButTheEquippedOneIsOfferedAndBound) {
    Start();
    EXPECT_TRUE(page_->GetUnboundMembers().empty());
    // Eight cards are owned and 901 is equipped, which leaves seven. The counter below still reads
    // 8, since it counts the owned cards and not the offered ones.
    EXPECT_EQ(page_->GetShownCards().size(), 7u);
    EXPECT_EQ(Shown(901), nullptr);
    for (std::int32_t uid : {902, 903, 904, 905, 906, 907, 908})
        EXPECT_NE(Shown(uid), nullptr) << uid;
    EXPECT_EQ(engine::testing::labelText(page_->GetMember("_tCurrentCardCount")), "8");
    EXPECT_EQ(engine::testing::labelText(page_->GetMember("_tMaxCardCount")), "200");
    EXPECT_FALSE(page_->GetSellButton()->isEnabled()) << "nothing ticked";
    EXPECT_TRUE(page_->GetSortButton()->isEnabled());
    // Grade ascending first: the grade-3 lord last.
    EXPECT_EQ(page_->GetShownCards().back()->GetRecord().uid, 903);
}

// Sale prices per level: grade 1 50, grade 2 100, grade 3 150.
TEST_F(CardSellLordUITest, TheWarningAndTheTotalFollowTheTickedCards) {
    Start();
    struct Case {
        std::vector<std::int32_t> ticks;
        bool warning;
        int total;
    };
    // A card brings its level times the price of its grade: 906 gives 20 x 50 = 1000, and 904 with
    // 903 gives 50 + 3 x 150 = 500. Card 908 is grade 2 at level 1 and needs no warning, while 902
    // of the same grade does at level 2. One such card is enough to warn for the whole selection.
    const Case cases[] = {
        {{904}, false, 50}, {{904, 905}, false, 100}, {{908}, false, 100},     {{902}, true, 200},
        {{903}, true, 450}, {{906}, true, 1000},      {{904, 903}, true, 500},
    };
    for (const Case& c : cases) {
        std::vector<_InvenLordCardInfo> cards;
        for (std::int32_t uid : c.ticks)
            cards.push_back(Shown(uid)->GetRecord());
        // Both functions are static and work on plain records, so the table can be checked without
        // ticking anything on the page.
        EXPECT_EQ(CardSellLordUI::NeedsWarning(cards), c.warning) << c.ticks.front();
        EXPECT_EQ(CardSellLordUI::SaleTotal(cards), c.total) << c.ticks.front();
    }
    TapCard(904);
    TapCard(903);
    EXPECT_EQ(page_->GetSaleTotal(), 500);
    EXPECT_EQ(engine::testing::labelText(page_->GetCostLabel()), "500");
    EXPECT_TRUE(page_->GetSellButton()->isEnabled());
    Tap(page_->GetSellButton());
    NoticePopUpUI* notice = PageNotice();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(engine::testing::labelText(notice->GetDescriptionLabel()), "A sold lord is gone for good.");
    // Cancelling must close the notice without a request, and the ticks must stay, as the next
    // step relies on 904 still being ticked.
    Tap(notice->GetCancelButton());
    ASSERT_TRUE(Frames([this] { return PageNotice() == nullptr; }));
    EXPECT_EQ(Received(212), 0);
    // A second tap takes the tick off 903. Only 904 at level 1 is left, so the same button now
    // opens the plain question instead of the warning.
    TapCard(903);
    Tap(page_->GetSellButton());
    notice = PageNotice();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(engine::testing::labelText(notice->GetDescriptionLabel()), "Sell card");
    Tap(notice->GetCancelButton());
    ASSERT_TRUE(Frames([this] { return PageNotice() == nullptr; }));
}

TEST_F(CardSellLordUITest, TheTwentyFirstTickIsRefusedAndASortClearsTheTicks) {
    Start(20);
    std::vector<std::int32_t> offered;
    for (CardLord* card : page_->GetShownCards())
        offered.push_back(card->GetRecord().uid);
    // Eight cards plus twenty extra, less the equipped one, make 27. That leaves enough to try a
    // twenty-first tick.
    ASSERT_EQ(offered.size(), 27u);
    // The uids were copied out beforehand, so the taps follow the original order. Ticks 0 to 19
    // are taken and the one at index 20 is refused without a check mark.
    for (int k = 0; k < 21; ++k)
        TapCard(offered[static_cast<std::size_t>(k)]);
    EXPECT_EQ(Ticked().size(), 20u);
    EXPECT_FALSE(Shown(offered[20])->GetCheckBoxVisible());
    // The cap counts the cards ticked now, not the taps made: 20 falls to 19, and the card refused
    // before brings it back to 20.
    TapCard(offered[0]);  // one off, then another may go on
    TapCard(offered[20]);
    EXPECT_EQ(Ticked().size(), 20u);
    EXPECT_TRUE(Shown(offered[20])->GetCheckBoxVisible());
    EXPECT_FALSE(Shown(offered[0])->GetCheckBoxVisible());
    EXPECT_EQ(engine::testing::labelText(page_->GetCostLabel()), IntToStringComma(page_->GetSaleTotal()));

    // Kept as a copy before the tap, so that the button's title can be compared after the sort has
    // changed.
    const std::string gradeTitle = page_->GetSortButton()->getCurrentTitle();
    Tap(page_->GetSortButton());
    EXPECT_EQ(page_->GetSortType(), CardSellLordUI::SortType::Level);
    EXPECT_NE(page_->GetSortButton()->getCurrentTitle(), gradeTitle);
    // A re-sort drops the whole selection, so the total returns to 0 and the sell button goes dark
    // with it.
    EXPECT_TRUE(Ticked().empty());
    EXPECT_EQ(page_->GetSaleTotal(), 0);
    EXPECT_FALSE(page_->GetSellButton()->isEnabled());
    EXPECT_EQ(page_->GetShownCards().front()->GetRecord().uid, 906) << "level 20 first";
    Tap(page_->GetSortButton());
    EXPECT_EQ(page_->GetSortType(), CardSellLordUI::SortType::InventoryId);
    EXPECT_EQ(page_->GetShownCards().front()->GetRecord().uid, 939) << "newest first";
    // The third tap returns to Grade, closing the circle of Grade, Level and InventoryId.
    Tap(page_->GetSortButton());
    EXPECT_EQ(page_->GetSortType(), CardSellLordUI::SortType::Grade);
}

TEST_F(CardSellLordUITest, ASaleGoesToTheServerAndTheGridIsRebuiltWithoutTheSoldCards) {
    Start();
    // Taken by value before the sale, as the account's own figure changes when the reply is
    // handled.
    const std::uint32_t coin = account().userInfo.coin;
    TapCard(904);
    TapCard(905);
    Tap(page_->GetSellButton());
    NoticePopUpUI* notice = PageNotice();
    ASSERT_NE(notice, nullptr);
    Tap(notice->GetOkButton());
    ASSERT_TRUE(Frames([this] { return Received(212) == 1; }));
    // The request reaching the server is not the end of it. The reply must be handled and the
    // page's animation be over before the grid and the buttons are in their final state.
    ASSERT_TRUE(Frames([this] { return !page_->IsRequestPending() && !page_->IsAnimating(); }));
    EXPECT_EQ(Shown(904), nullptr);
    EXPECT_EQ(Shown(905), nullptr);
    EXPECT_EQ(page_->GetShownCards().size(), 5u);
    // The card has to be gone from the account as well, not just from the grid. The counter
    // agrees: 8 owned less 2 sold is 6, of which 5 are shown.
    EXPECT_EQ(account().GetLordCardInfo(904), nullptr);
    EXPECT_GT(account().userInfo.coin, coin);
    EXPECT_EQ(engine::testing::labelText(page_->GetMember("_tCurrentCardCount")), "6");
    EXPECT_TRUE(page_->GetSortButton()->isEnabled());
    EXPECT_FALSE(page_->GetSellButton()->isEnabled());
    // Leaves time for a repeated request to arrive, so that the count of one means something.
    FramesFor(0.3);
    EXPECT_EQ(Received(212), 1) << "sent once";
    EXPECT_TRUE(hub_->GetTopBar()->GetBackButton()->isEnabled()) << "the lobby lit again";
}

TEST_F(CardSellLordUITest, AFailedSaleGivesItsNoticeAndKeepsTheTicks) {
    Start();
    // Set up before the sale is confirmed, so the request meets the failure reply.
    server_.SetReplies(212, {Failure()}, 1);
    TapCard(904);
    Tap(page_->GetSellButton());
    ASSERT_NE(PageNotice(), nullptr);
    Tap(PageNotice()->GetOkButton());
    ASSERT_TRUE(Frames([this] {
        NoticePopUpUI* notice = PageNotice();
        // The confirmation is a NoticePopUpUI too, so finding any notice would not do. The kind
        // tells the failure notice apart, and the pending check makes sure the reply has been
        // handled.
        return !page_->IsRequestPending() && notice != nullptr && notice->GetKind() == 20;
    }));
    // Nothing was sold, so the selection stays as it was and the sell button stays lit for another
    // try.
    EXPECT_EQ(Ticked(), std::vector<std::int32_t>{904});
    EXPECT_NE(Shown(904), nullptr);
    EXPECT_TRUE(page_->GetSortButton()->isEnabled());
    EXPECT_TRUE(page_->GetSellButton()->isEnabled());
    Tap(PageNotice()->GetCenterOkButton());
    ASSERT_TRUE(Frames([this] { return PageNotice() == nullptr; }));
    EXPECT_TRUE(hub_->GetTopBar()->GetBackButton()->isEnabled()) << "the lobby lit again";
}

}  // namespace
}  // namespace lobby_ui_test
