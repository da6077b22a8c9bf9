// The class-up page opened from the hub by taps: which cards may be the target and which are material,
// four ticks at most, the currency choice, the class-up on the loopback lobby server with the reveal and
// the list read again, a refusal, and the list scrolled to the old target within its bounds.
#include <algorithm>
#include <set>

#include "Common/Classes/Game/UI/Card/General/CardGeneralClassUp.h"
#include "Common/Classes/Game/UI/Card/General/CardPagesFixture.h"
#include "Common/Classes/Game/UI/NoticePopUp/NoticePopUpUI.h"
#include "Common/Classes/Game/UI/PopUp/Lobby/CardChargePopUp.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Controls/ScrollView.h"

namespace cards_ui_test {
namespace {

constexpr int kClassUpTab = 2;
constexpr int kClassUpRequest = 245;

// The cards of the other pages, with more copies of general 1: 2031 at class 2, 2032-2035 at class 1,
// level 1, and 2040 at the top level of class 1 (the last card of the list).
testsupport::TestAccount ClassUpAccount() {
    testsupport::TestAccount account = CardsAccount();
    struct Extra {
        std::uint32_t uid;
        std::uint8_t grade;
        std::uint8_t level;
    };
    for (const Extra& extra : {Extra{2031, 2, 1}, Extra{2032, 1, 1}, Extra{2033, 1, 1}, Extra{2034, 1, 1},
                               Extra{2035, 1, 1}, Extra{2040, 1, 10}}) {
        Replies::GeneralCardEntry entry;
        entry.uid = extra.uid;
        entry.generalId = 1;
        entry.grade = extra.grade;
        entry.level = extra.level;
        account.generalCards.push_back(entry);
    }
    return account;
}

class CardGeneralClassUpTest : public CardPagesTest {
public:
    void SetUp() override {
        LobbyHubTest::SetUp();
        if (HasFatalFailure()) return;
        LogIn(ClassUpAccount());
        if (HasFatalFailure()) return;
        EnterIdleLobby();
    }
    void TearDown() override {
        CardGeneralClassUp::SetRevealOpener(nullptr);
        CardPagesTest::TearDown();
    }

    CardGeneralClassUp* Open() {
        auto* page = OpenPage<CardGeneralClassUp>(kClassUpTab);
        if (page == nullptr) return nullptr;
        EXPECT_TRUE(Frames([page] { return page->IsLoaded(); }));
        return page;
    }
    static std::set<int> Ids(const std::vector<CardGeneral*>& cards) {
        std::set<int> ids;
        for (CardGeneral* card : cards)
            ids.insert(card->GetInventoryId());
        return ids;
    }
    void Choose(CardGeneralClassUp* page, int uid) {
        TapIn(List(page), Find(page->GetListCards(), uid), true);
    }
    void Tick(CardGeneralClassUp* page, int uid) {
        TapIn(dynamic_cast<engine::ScrollView*>(page->GetMember("_scrollStuffList")),
              Find(page->GetMaterials(), uid), false);
    }
    static engine::ScrollView* List(CardGeneralClassUp* page) {
        return dynamic_cast<engine::ScrollView*>(page->GetMember("_scrollGeneralList"));
    }
    std::string Count(CardGeneralClassUp* page) const {
        return Text(dynamic_cast<engine::Label*>(page->GetMember("_tGeneralCount")));
    }
    static NoticePopUpUI* Notice(CardGeneralClassUp* page, int kind) {
        for (engine::Node* child : page->getChildren())
            if (auto* shown = dynamic_cast<NoticePopUpUI*>(child))
                if (shown->GetKind() == kind && !shown->IsClosed()) return shown;
        return nullptr;
    }
    // A target of general 1 and four of its copies ticked, then the class-up button.
    CardChargePopUp* AskToClassUp(CardGeneralClassUp* page, int target) {
        Choose(page, target);
        int ticked = 0;
        for (int uid : Ids(page->GetMaterials()))
            if (ticked < 4) {
                Tick(page, uid);
                ++ticked;
            }
        EXPECT_EQ(page->GetMaterialCount(), 4);
        Tap(page->GetButton("_btnClassUp"));
        return page->GetChargePopUp();
    }
};

// Only a card at the top level of its class, below the top class, is a target; its material is every
// other copy of the same general at the same class outside the deck.
TEST_F(CardGeneralClassUpTest, TargetsAndMaterialsFollowClassLevelAndDeck) {
    CardGeneralClassUp* page = Open();
    ASSERT_NE(page, nullptr);
    struct Case {
        int uid;
        const char* refusal;  // null: chosen
    };
    const Case cases[] = {
        {2013, "A card in your deck cannot be used."},                           // class 4, top level
        {2012, "Only a card at the top level of its class can be classed up."},  // class 2, level 4
        {2003, "Only a card at the top level of its class can be classed up."},  // class 1, level 1
        {2006, nullptr},                                                         // class 1, level 10
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uid);
        Choose(page, c.uid);
        NoticePopUpUI* notice = Notice(page, NoticePopUpUI::kCustomKind);
        if (c.refusal == nullptr) {
            EXPECT_EQ(notice, nullptr);
            ASSERT_TRUE(page->HasTarget());
            EXPECT_EQ(page->GetTarget()->GetInventoryId(), c.uid);
            continue;
        }
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(Text(notice->GetDescriptionLabel()), c.refusal);
        EXPECT_FALSE(page->HasTarget());
        Tap(notice->GetCenterOkButton());
        ASSERT_TRUE(Frames([page] { return Notice(page, NoticePopUpUI::kCustomKind) == nullptr; }));
    }
    // Not the deck's 2001, not 2031 (class 2), not the target itself.
    const std::set<int> expected = {2007, 2008, 2009, 2010, 2011, 2032, 2033, 2034, 2035, 2040};
    EXPECT_EQ(Ids(page->GetMaterials()), expected);
    EXPECT_EQ(Count(page), "0/4");
    for (CardGeneral* card : page->GetListCards())
        EXPECT_EQ(card->IsFrameShown(), card->GetInventoryId() != 2006) << card->GetInventoryId();

    // The target pressed again and the nation filter stepped keep target and ticks.
    Tick(page, 2008);
    Choose(page, 2006);
    Tap(page->GetButton("_btnNational"));
    EXPECT_EQ(page->GetNationFilter(), 0);
    EXPECT_TRUE(page->HasTarget());
    EXPECT_EQ(page->GetMaterialCount(), 1);
    EXPECT_TRUE(Find(page->GetMaterials(), 2008)->GetIsStuffCheckBox());
}

// Four ticks at most (the fifth is refused), the button does nothing with fewer, the choice shows the
// class's two prices, a price above the balance is refused, and cancel sends nothing.
TEST_F(CardGeneralClassUpTest, FourTicksTheChoiceAndItsCancel) {
    CardGeneralClassUp* page = Open();
    ASSERT_NE(page, nullptr);
    Choose(page, 2006);
    for (int uid : {2007, 2008, 2009, 2010, 2011})
        Tick(page, uid);
    EXPECT_EQ(page->GetMaterialCount(), 4);
    EXPECT_EQ(Count(page), "4/4");
    EXPECT_FALSE(Find(page->GetMaterials(), 2011)->GetIsStuffCheckBox()) << "the fifth tick";
    Tick(page, 2008);
    EXPECT_EQ(Count(page), "3/4");
    Tap(page->GetButton("_btnClassUp"));
    EXPECT_EQ(page->GetChargePopUp(), nullptr) << "three materials";

    Tick(page, 2011);
    account().userInfo.cash = 5;  // class 1 costs 2000 coins or 10 gold
    Tap(page->GetButton("_btnClassUp"));
    CardChargePopUp* charge = page->GetChargePopUp();
    ASSERT_NE(charge, nullptr);
    EXPECT_EQ(charge->GetText("_coinLabel"), "2000");
    EXPECT_EQ(charge->GetText("_goldLabel"), "10");
    EXPECT_TRUE(charge->GetButton("_btnCoinCharge")->isEnabled());
    EXPECT_FALSE(charge->GetButton("_btnGoldCharge")->isEnabled());
    EXPECT_EQ(charge->GetButton("_btnGoldCharge")->getCurrentTitle(), "Not enough cash");
    EXPECT_FALSE(page->GetButton("_btnClassUp")->isEnabled());
    Tap(charge->GetButton("_btnGoldCharge"));
    EXPECT_EQ(charge->GetChoice(), CardChargePopUp::CHOICE_NONE);
    Tap(charge->GetButton("_btnCancel"));
    EXPECT_EQ(page->GetChargePopUp(), nullptr);
    EXPECT_EQ(charge->getParent(), nullptr);
    FramesFor(0.2);
    EXPECT_EQ(Received(kClassUpRequest), 0);
    EXPECT_EQ(page->GetState(), CardGeneralClassUp::STATE_IDLE);
    EXPECT_TRUE(page->GetButton("_btnClassUp")->isEnabled());
    EXPECT_EQ(page->GetMaterialCount(), 4) << "the page as it was";
}

// Paid in coin: the class-up reaches the server, the reveal holds the page until it closes, then the
// list is in the account's order again, without target or materials.
TEST_F(CardGeneralClassUpTest, AClassUpIsSentRevealedAndTheListReadAgain) {
    engine::Node* shown = nullptr;
    CardGeneralClassUp::SetRevealOpener([&shown](CardGeneralClassUp* page) {
        shown = engine::Node::create();
        page->addChild(shown, 10);
        return shown;
    });
    CardGeneralClassUp* page = Open();
    ASSERT_NE(page, nullptr);
    Tap(page->GetButton("_btnStr"));
    const std::uint32_t coin = account().userInfo.coin;
    CardChargePopUp* charge = AskToClassUp(page, 2006);
    ASSERT_NE(charge, nullptr);
    Tap(charge->GetButton("_btnCoinCharge"));
    EXPECT_EQ(charge->getParent(), nullptr);
    ASSERT_TRUE(Frames([page] { return page->GetState() == CardGeneralClassUp::STATE_REVEAL; }));
    EXPECT_EQ(Received(kClassUpRequest), 1);
    EXPECT_EQ(page->GetCostType(), 0);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(account().GetGeneralCardInfo(2006)->grade, 2) << "the server's answer";
    EXPECT_EQ(account().userInfo.coin, coin - 300) << "the server's price";
    FramesFor(0.2);
    EXPECT_EQ(page->GetState(), CardGeneralClassUp::STATE_REVEAL) << "until the reveal closes";

    page->Callback(static_cast<CallbackType>(CardGeneralClassUp::kRevealClosedCode), shown);
    EXPECT_EQ(page->GetState(), CardGeneralClassUp::STATE_IDLE);
    EXPECT_FALSE(page->HasTarget());
    EXPECT_TRUE(page->GetMaterials().empty());
    EXPECT_EQ(Count(page), "0/4");
    const auto& list = page->GetListCards();
    ASSERT_EQ(list.size(), 29u);
    EXPECT_TRUE(std::is_sorted(list.begin(), list.end(), [](CardGeneral* a, CardGeneral* b) {
        return a->GetInventoryId() < b->GetInventoryId();
    })) << "the account's order";
    EXPECT_TRUE(page->GetButton("_btnClassUp")->isEnabled());
}

// The card pools are made once, for the cards owned on entering: cards gained since (here while the
// reveal shows) are more than the pools hold, and the list read again shows what the pools hold without
// running past them.
TEST_F(CardGeneralClassUpTest, CardsGainedSinceEnteringDoNotRunPastThePools) {
    engine::Node* shown = nullptr;
    CardGeneralClassUp::SetRevealOpener([&shown](CardGeneralClassUp* page) {
        shown = engine::Node::create();
        page->addChild(shown, 10);
        return shown;
    });
    CardGeneralClassUp* page = Open();
    ASSERT_NE(page, nullptr);
    const std::size_t pool = account().generalCards.size();
    CardChargePopUp* charge = AskToClassUp(page, 2006);
    ASSERT_NE(charge, nullptr);
    Tap(charge->GetButton("_btnCoinCharge"));
    ASSERT_TRUE(Frames([page] { return page->GetState() == CardGeneralClassUp::STATE_REVEAL; }));
    for (std::int32_t uid = 2100; uid < 2112; ++uid) {
        auto card = std::make_shared<_InvenGeneralCardInfo>();
        card->uid = uid;
        card->generalId = 1;
        account().generalCards[uid] = card;
    }
    ASSERT_GT(account().generalCards.size(), pool);
    page->Callback(static_cast<CallbackType>(CardGeneralClassUp::kRevealClosedCode), shown);
    EXPECT_EQ(page->GetState(), CardGeneralClassUp::STATE_IDLE);
    EXPECT_EQ(page->GetListCards().size(), pool) << "as many as the pool holds";
    // A top-level target of general 1 offers its many copies as materials, as many as the pool holds.
    Choose(page, 2040);
    ASSERT_TRUE(page->HasTarget());
    EXPECT_LE(page->GetMaterials().size(), pool);
    EXPECT_FALSE(page->GetMaterials().empty());
}

// A refused class-up shows notice 20 and keeps target and ticks.
TEST_F(CardGeneralClassUpTest, ARefusalShowsItsNoticeAndKeepsThePage) {
    CardGeneralClassUp* page = Open();
    ASSERT_NE(page, nullptr);
    server_.SetReplies(kClassUpRequest, {lobby_ui_test::Failure()}, 1);
    CardChargePopUp* charge = AskToClassUp(page, 2006);
    ASSERT_NE(charge, nullptr);
    Tap(charge->GetButton("_btnGoldCharge"));
    ASSERT_TRUE(Frames([&] {
        return Received(kClassUpRequest) == 1 && page->GetState() == CardGeneralClassUp::STATE_IDLE;
    }));
    EXPECT_EQ(page->GetCostType(), 1);
    EXPECT_NE(Notice(page, 20), nullptr);
    ASSERT_TRUE(page->HasTarget());
    EXPECT_EQ(page->GetTarget()->GetInventoryId(), 2006);
    EXPECT_EQ(page->GetMaterialCount(), 4);
    EXPECT_EQ(account().GetGeneralCardInfo(2006)->grade, 1);
    EXPECT_TRUE(page->GetButton("_btnClassUp")->isEnabled());
}

// After the reveal the list shows the old target first, unless that would end the list inside its
// view: then the list's end meets the view's. (A view that does not bounce holds the same bound; the
// case shows what the player sees either way.)
TEST_F(CardGeneralClassUpTest, TheListScrollsToTheOldTargetWithinItsBounds) {
    CardGeneralClassUp* page = Open();
    ASSERT_NE(page, nullptr);
    for (int target : {2006, 2040}) {
        SCOPED_TRACE(target);
        CardChargePopUp* charge = AskToClassUp(page, target);
        ASSERT_NE(charge, nullptr);
        Tap(charge->GetButton("_btnCoinCharge"));
        // No reveal to show here: the page goes on one frame later.
        ASSERT_TRUE(
            Frames([&] { return page->GetState() == CardGeneralClassUp::STATE_IDLE && !page->HasTarget(); }));
        engine::ScrollView* view = List(page);
        CardGeneral* card = Find(page->GetListCards(), target);
        ASSERT_NE(card, nullptr);
        const float containerWidth = view->getContainer()->getContentSize().width;
        const float viewWidth = view->getViewSize().width;
        const float cellX = card->getParent()->getPosition().x;
        const float x = view->getContentOffset().x;
        if (target == 2006) {
            EXPECT_FLOAT_EQ(x, -cellX);
        } else {
            EXPECT_GT(-cellX + containerWidth, 0.0f);
            EXPECT_LT(-cellX + containerWidth, viewWidth) << "the last card would leave the view empty";
            EXPECT_FLOAT_EQ(x, -(containerWidth - viewWidth));
        }
    }
    EXPECT_EQ(Received(kClassUpRequest), 2);
}

}  // namespace
}  // namespace cards_ui_test
