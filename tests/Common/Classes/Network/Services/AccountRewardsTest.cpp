// The account's grants: user experience with its level-up rule, mail gifts by gift type, the reward
// kinds of games, stories and paid products, and the local tutorial grants.
#include <gtest/gtest.h>

#include "AccountTestSupport.h"

using namespace accounttest;

namespace {

// Fixture for the account grant tests. Each test starts from a freshly logged-in plain user, calls
// the account's grant methods directly and then reads the account's fields, cards and items. The
// checks rely on that user's starting balances: 1000 coin, 100 cash, 3 energy and no jade or
// glaze.
class AccountRewardsTest : public AccountTablesTest {
protected:
    // The base setup has to run first, because the login works on what it prepares.
    void SetUp() override {
        AccountTablesTest::SetUp();
        LogIn(PlainUser());
    }
    // Counts inventory entries, not copies: a single stack holding five copies counts as 1. That
    // lets a test tell a merged stack from a second entry for the same item.
    int CountItems(int kind, int itemId) const {
        int count = 0;
        for (const auto& item : account().items)
            count += item->kind == kind && item->itemId == itemId;
        return count;
    }
};

}  // namespace

// Experience is a running total that is not reset on a level-up, so one gain can cross several
// level starts. Reward kind 6 takes the gain as its third argument.
TEST_F(AccountRewardsTest, UserExperienceRaisesTheLevelByEveryStartItReachesUpTo60) {
    // Level n starts at 100 (n - 1) experience and needs 100.
    struct Case {
        const char* label;
        int level;
        std::uint32_t exp;
        int gain;
        int levelAfter;
        std::uint32_t expAfter;
        bool levelUp;
    };
    // In the first row 0 + 300 lands on the start of level 4, and reaching a start is enough. The
    // cap limits the level, not the experience: at 59, 5800 + 100000 is kept as 105800 while the
    // level stops at 60. A user already at 60 gains nothing, so 5900 stays.
    const Case cases[] = {
        {"three levels at once, the last exactly on its start", 1, 0, 300, 4, 300, true},
        {"just short of the next level", 1, 0, 99, 1, 99, false},
        {"exactly the next level's start", 1, 0, 100, 2, 100, true},
        {"the cap at 60", 59, 5800, 100000, 60, 105800, true},
        {"nothing at all at 60", 60, 5900, 500, 60, 5900, false},
        {"a level with more to go", 30, 2950, 40, 30, 2990, false},
    };
    for (const Case& c : cases) {
        account().userInfo.level = static_cast<std::uint8_t>(c.level);
        account().userInfo.userExp = c.exp;
        // All cases share one account, so the flag is cleared here to make sure a true result
        // comes from this case's gain.
        account().levelUpPending = false;
        account().FillSingleReward(6, 0, c.gain, 0);
        EXPECT_EQ(account().userInfo.level, c.levelAfter) << c.label;
        EXPECT_EQ(account().userInfo.userExp, c.expAfter) << c.label;
        EXPECT_EQ(account().levelUpPending, c.levelUp) << c.label;
    }
}

// The mail's gift type picks which balance or card list changes. Every row checks all the balances
// and both card lists, so a grant that also touched something else would fail.
TEST_F(AccountRewardsTest, AMailGrantsItsGiftByTypeAndAmount) {
    // The first number is the uid the card is stored under and the second is the lord or general
    // id. Entry 602 has lord id 0 and stands for an empty slot.
    const std::vector<_InvenLordCardInfo> lords = {{601, 2, 1}, {602, 0, 1}, {603, 3, 1}};
    const std::vector<_InvenGeneralCardInfo> generals = {{900, 38, 2, 3, 7}, {901, 40, 1, 1, 0}};
    struct Case {
        const char* label;
        int giftType;
        int amount;
        // Uids in the order the account's card container yields them, since the vectors are
        // compared element by element.
        std::vector<std::int32_t> lordCards;     // the lord cards owned afterwards
        std::vector<std::int32_t> generalCards;  // the general cards owned afterwards
        // Totals after the grant, not gains: a gift of 50 coin is written as 1050.
        std::uint32_t coin, cash, jade, glaze, boost;
        int energy, cube;
    };
    // An amount of 2 for lord cards covers entries 601 and 602, and the empty 602 still uses up
    // its place, so only 601 arrives. The type for several lord cards ignores its amount of 1 and
    // takes 603 as well. Energy of 3 + 300 stops at 255.
    const Case cases[] = {
        {"lord cards: the first two entries, skipping lord id 0",
         GIFTTYPE::LordCard,
         2,
         {601},
         {},
         1000,
         100,
         0,
         0,
         0,
         3,
         0},
        {"lord cards: an amount above the entries sent",
         GIFTTYPE::LordCard,
         20,
         {601, 603},
         {},
         1000,
         100,
         0,
         0,
         0,
         3,
         0},
        {"a general card", GIFTTYPE::GeneralCard, 1, {}, {900}, 1000, 100, 0, 0, 0, 3, 0},
        {"coin", GIFTTYPE::Coin, 50, {}, {}, 1050, 100, 0, 0, 0, 3, 0},
        {"cash", GIFTTYPE::Cash, 5, {}, {}, 1000, 105, 0, 0, 0, 3, 0},
        {"energy, up to the byte", GIFTTYPE::Energy, 300, {}, {}, 1000, 100, 0, 0, 0, 255, 0},
        {"jade", GIFTTYPE::Jade, 7, {}, {}, 1000, 100, 7, 0, 0, 3, 0},
        {"a reward cube", GIFTTYPE::RewardCube, 1, {}, {}, 1000, 100, 0, 0, 0, 3, 1},
        {"several lord cards: all ten entries",
         GIFTTYPE::LordCards,
         1,
         {601, 603},
         {},
         1000,
         100,
         0,
         0,
         0,
         3,
         0},
        {"experience boost", GIFTTYPE::ExpBoost, 3, {}, {}, 1000, 100, 0, 0, 3, 3, 0},
        {"glaze", GIFTTYPE::Glaze, 9, {}, {}, 1000, 100, 0, 9, 0, 3, 0},
        {"a peach is not the account's", GIFTTYPE::Peach, 9, {}, {}, 1000, 100, 0, 0, 0, 3, 0},
    };
    for (const Case& c : cases) {
        // The expected totals are absolute, so each row needs the starting balances back. Cards
        // and the cube state are reset separately below.
        LogIn(PlainUser());
        account().lordCards.clear();
        account().generalCards.clear();
        account().userInfo.rewardCubeState = 0;
        auto mail = std::make_shared<_MailInfo>();
        mail->mailId = 8;
        mail->giftType = static_cast<std::uint8_t>(c.giftType);
        mail->amount = c.amount;
        // The update call receives only the mail id, so the gift type and amount have to be found
        // through the lobby's list.
        lobby().mailList = {mail};
        // Both card lists are passed for every type, which shows that a coin or jade mail leaves
        // them unused.
        account().UpdateMailIncluded(8, 0, lords, generals);
        std::vector<std::int32_t> ownedLords, ownedGenerals;
        for (const auto& [uid, card] : account().lordCards)
            ownedLords.push_back(uid);
        for (const auto& [uid, card] : account().generalCards)
            ownedGenerals.push_back(uid);
        EXPECT_EQ(ownedLords, c.lordCards) << c.label;
        EXPECT_EQ(ownedGenerals, c.generalCards) << c.label;
        const _UserInfoDetail& u = account().userInfo;
        EXPECT_EQ(u.coin, c.coin) << c.label;
        EXPECT_EQ(u.cash, c.cash) << c.label;
        EXPECT_EQ(u.jade, c.jade) << c.label;
        EXPECT_EQ(u.glaze, c.glaze) << c.label;
        EXPECT_EQ(u.expBoostGames, c.boost) << c.label;
        EXPECT_EQ(u.energy, c.energy) << c.label;
        EXPECT_EQ(u.rewardCubeState, c.cube) << c.label;
    }
    // A general card arrives as it was sent; a cube state other than 0 stays; an unknown mail gives nothing.
    auto mail = std::make_shared<_MailInfo>();
    mail->mailId = 8;
    mail->giftType = GIFTTYPE::GeneralCard;
    mail->amount = 1;
    lobby().mailList = {mail};
    account().generalCards.clear();
    account().UpdateMailIncluded(8, 0, lords, generals);
    ASSERT_NE(account().GetGeneralCardInfo(900), nullptr);
    EXPECT_EQ(account().GetGeneralCardInfo(900)->exp, 7);
    account().userInfo.rewardCubeState = 2;
    // The lobby's list shares this mail object, so changing the type here is enough for the next
    // call with id 8.
    mail->giftType = GIFTTYPE::RewardCube;
    account().UpdateMailIncluded(8, 0, {}, {});
    EXPECT_EQ(account().userInfo.rewardCubeState, 2);
    const std::uint32_t coin = account().userInfo.coin;
    account().UpdateMailIncluded(99, 0, lords, generals);
    EXPECT_EQ(account().userInfo.coin, coin);
}

TEST_F(AccountRewardsTest, AGameRewardAddsCardsAndCopiesAndLeavesAnOwnedCardAsItIs) {
    GiveLordCard(5, 1, 7, 300);
    // Uid 5 is already owned as lord 1 at level 7. The grant names lord 2 for the same uid, and
    // the existing card wins.
    account().FillSingleReward(0, 2, 0, 5);
    EXPECT_EQ(account().GetLordCardInfo(5)->lordId, 1) << "an owned card stays as it was";
    EXPECT_EQ(account().GetLordCardInfo(5)->level, 7);
    // With a level given, the card takes that level and the third argument as its experience.
    // Without one, as for uid 7 below, it starts at level 1 and the 40 is not used.
    account().FillSingleReward(0, 2, 40, 6, 4);
    EXPECT_EQ(account().GetLordCardInfo(6)->level, 4);
    EXPECT_EQ(account().GetLordCardInfo(6)->exp, 40);
    account().FillSingleReward(0, 2, 40, 7);
    EXPECT_EQ(account().GetLordCardInfo(7)->level, 1);
    EXPECT_EQ(account().GetLordCardInfo(7)->exp, 0);

    // Kind 1 adds copies of a general. The two grants merge into one stack, 3 + 2 = 5, stored
    // under item kind 0.
    account().FillSingleReward(1, 38, 3, 0);
    account().FillSingleReward(1, 38, 2, 0);
    const auto stack = account().GetInventoryInfoFromItemID(0, 38);
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->count, 5);
    EXPECT_EQ(stack->itemValue, 1);
    EXPECT_EQ(CountItems(0, 38), 1);

    account().FillSingleReward(5, 0, 1000, 0);
    EXPECT_EQ(account().userInfo.energy, 255) << "energy stops at the byte";
    account().FillSingleReward(9, 1, 1, 1);  // not a kind of game reward: nothing
}

// Kind 21 marks a general as new without granting copies. An existing stack keeps its count, and a
// missing one is created with 0 copies, so finding an entry does not mean that copies are owned.
TEST_F(AccountRewardsTest, AGeneralMadeKnownNeverLosesTheCopiesAlreadyOwned) {
    GiveItem(0, 38, 7);
    account().UpdateUnificationReward(21, 38, 0, 0);
    const auto stack = account().GetInventoryInfoFromItemID(0, 38);
    EXPECT_EQ(stack->count, 7);
    EXPECT_TRUE(stack->isNew);
    account().UpdateUnificationReward(21, 40, 0, 0);
    ASSERT_NE(account().GetInventoryInfoFromItemID(0, 40), nullptr);
    EXPECT_EQ(account().GetInventoryInfoFromItemID(0, 40)->count, 0);
    EXPECT_TRUE(account().GetInventoryInfoFromItemID(0, 40)->isNew);
}

TEST_F(AccountRewardsTest, StoryPromotionAndUnificationRewards) {
    account().rentedDice.push_back({4, 100});
    // Kind 22 stores the dice under item kind 5 and also removes the rental entry with the same
    // id.
    account().UpdateUnificationReward(22, 4, 0, 0);
    EXPECT_TRUE(account().IsIncludingInInventory(5, 4));
    EXPECT_FALSE(account().IsRentalDice(4)) << "a dice for good ends its rental";
    account().UpdateUnificationReward(23, 6, 0, 0);
    account().UpdateUnificationReward(23, 6, 0, 0);
    EXPECT_EQ(CountItems(6, 6), 1) << "a story cup already owned is not added twice";
    // For a lord card the last argument is the uid it is stored under, here 55; the 2 is the lord
    // id.
    account().UpdateUnificationReward(0, 2, 0, 55);
    EXPECT_NE(account().GetLordCardInfo(55), nullptr);
    account().UpdateUnificationReward(12, 0, 5, 0);
    EXPECT_EQ(account().userInfo.glaze, 5u);

    account().FillPromotionItem(23, 6, 0);
    EXPECT_EQ(CountItems(6, 6), 2) << "a cup of a paid product is appended, owned or not";
    account().FillPromotionItem(12, 0, 4);
    EXPECT_EQ(account().userInfo.glaze, 9u);
    account().FillPromotionItem(2, 0, 100);  // coin is not a kind of paid-product reward
    EXPECT_EQ(account().userInfo.coin, 1000u);

    // Kind 13 adds a dice with the given count only if it is not owned yet. Kind 12, which grants
    // glaze in the calls above, adds no dice here.
    account().FillUnificationReward(13, 4, 3);
    EXPECT_EQ(CountItems(5, 4), 1) << "the dice is owned already";
    account().FillUnificationReward(13, 9, 3);
    EXPECT_EQ(account().GetInventoryInfoFromItemID(5, 9)->count, 3);
    account().FillUnificationReward(12, 10, 1);
    EXPECT_EQ(CountItems(5, 10), 0);

    // Purchases are merged by id and keep the order of first purchase: 3 twice gives a count of 2,
    // then 4 gives 1.
    account().AddVipPurchaseItem(3);
    account().AddVipPurchaseItem(3);
    account().AddVipPurchaseItem(4);
    ASSERT_EQ(account().vipPurchases.size(), 2u);
    EXPECT_EQ(account().vipPurchases[0]->count, 2);
    EXPECT_EQ(account().vipPurchases[1]->count, 1);
}

TEST_F(AccountRewardsTest, GeneralCopiesForTheLevelsReached) {
    account().userInfo.level = 3;  // generals unlock at 1 (38), 2 (40), 3 (42) and 4 (44, 46)
    account().FillGeneralCount();
    // At level 3 the copies are for the generals unlocking at level 4, five of each. General 42,
    // which belongs to the current level, gets none.
    EXPECT_EQ(account().GetInventoryInfoFromItemID(0, 44)->count, 5);
    EXPECT_EQ(account().GetInventoryInfoFromItemID(0, 46)->count, 5);
    EXPECT_EQ(account().GetInventoryInfoFromItemID(0, 42), nullptr);
    account().userInfo.level = 1;
    // Covers the levels above the current one up to and including the argument: from 1 to 3 that
    // means generals 40 and 42. General 44 keeps its earlier 5, so it was not granted again.
    account().FillGeneralCountToNextLevel(3);
    EXPECT_EQ(account().GetInventoryInfoFromItemID(0, 40)->count, 5);
    EXPECT_EQ(account().GetInventoryInfoFromItemID(0, 42)->count, 5);
    EXPECT_EQ(account().GetInventoryInfoFromItemID(0, 38), nullptr);
    EXPECT_EQ(account().GetInventoryInfoFromItemID(0, 44)->count, 5);
}

// The steps build on each other: the first grant supplies cards 1 and 2 and the coin, the mix
// turns them into card 3, and the lord change puts that card in the deck.
TEST_F(AccountRewardsTest, TheLocalTutorialGrants) {
    GiveLordCard(10, 1);
    account().userInfo.deck.lord = 10;
    account().userInfo.level = 1;
    account().userInfo.userExp = 0;
    account().scenarios.clear();
    account().FillTutorialRewardTemporary();
    EXPECT_EQ(account().userInfo.level, 2);
    EXPECT_EQ(account().userInfo.userExp, 100u);
    EXPECT_EQ(account().userInfo.coin, 3000u);
    ASSERT_EQ(account().scenarios.size(), 1u);
    EXPECT_EQ(account().scenarios[0]->scenarioId, 1);
    for (int general : {38, 40, 42})
        EXPECT_EQ(account().GetInventoryInfoFromItemID(0, general)->count, 5) << general;
    for (std::int32_t uid : {1, 2}) {
        ASSERT_NE(account().GetLordCardInfo(uid), nullptr);
        EXPECT_EQ(account().GetLordCardInfo(uid)->lordId, 1);
        EXPECT_EQ(account().GetLordCardInfo(uid)->level, 10);
        EXPECT_EQ(account().GetLordCardInfo(uid)->exp, 990);
    }

    // The mix consumes both granted cards, adds uid 3 with lord 8, and takes the coin from 3000 to
    // 2000.
    account().MixTutorial();
    EXPECT_EQ(account().GetLordCardInfo(1), nullptr);
    EXPECT_EQ(account().GetLordCardInfo(2), nullptr);
    ASSERT_NE(account().GetLordCardInfo(3), nullptr);
    EXPECT_EQ(account().GetLordCardInfo(3)->lordId, 8);
    EXPECT_EQ(account().userInfo.coin, 2000u) << "the table's lookup of 2 charges its first row, 1000";

    account().TutorialChangeLord();
    EXPECT_EQ(account().userInfo.deck.lord, 3u);
    // The deck takes over the lobby's five slots position by position; empty slots stay 0 and the
    // order 40, 38 is not sorted.
    lobby().deckGenerals = {0, 0, 40, 38, 0};
    account().FillGeneralForTutorial();
    EXPECT_EQ(account().userInfo.deck.generals, (std::vector<std::uint32_t>{0, 0, 40, 38, 0}));
}
