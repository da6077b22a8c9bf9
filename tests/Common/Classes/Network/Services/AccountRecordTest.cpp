// The account's records: balances that never wrap, lookups that give nothing for what does not exist,
// the inventory and promotion rules, the deck lord's experience and rage generals, and what clearing the
// account keeps.
#include <gtest/gtest.h>

#include <limits>

#include "AccountTestSupport.h"

using namespace accounttest;

namespace {

// Adds nothing to the base fixture and does not log in, so a test that needs a session calls LogIn
// itself.
class AccountRecordTest : public AccountTablesTest {};

// The four balances UpdateCost can touch, with energy as narrow as in the user record so that a
// wrap at 8 bits would show.
struct Purse {
    std::uint32_t coin, cash, jade;
    std::uint8_t energy;
};

}  // namespace

// Each case loads all four balances and checks all four afterwards, so a charge taken from the
// wrong one fails as surely as a wrong amount.
TEST_F(AccountRecordTest, UpdateCostTakesFromTheRightBalanceAndStopsAtZero) {
    struct Case {
        int type;
        int amount;
        Purse before, after;
    };
    // A cost larger than the balance empties it: 51 of 50 cash leaves 0. Real money and the
    // unknown type 7 leave all four balances alone. A negative amount adds: 4294967294 + 5 would
    // pass the largest 32-bit value, so the coin stays at 4294967295.
    const Case cases[] = {
        {ECostType::Coin, 300, {1000, 50, 7, 3}, {700, 50, 7, 3}},
        {ECostType::Coin, 300, {100, 50, 7, 3}, {0, 50, 7, 3}},  // not 4294967096
        {ECostType::Cash, 20, {1000, 50, 7, 3}, {1000, 30, 7, 3}},
        {ECostType::Cash, 51, {1000, 50, 7, 3}, {1000, 0, 7, 3}},
        {ECostType::RealMoney, 500, {1000, 50, 7, 3}, {1000, 50, 7, 3}},
        {ECostType::Energy, 1, {1000, 50, 7, 3}, {1000, 50, 7, 2}},
        {ECostType::Energy, 1, {1000, 50, 7, 0}, {1000, 50, 7, 0}},  // the 8-bit energy: not 255
        {ECostType::Jade, 7, {1000, 50, 7, 3}, {1000, 50, 0, 3}},
        {ECostType::Jade, 8, {1000, 50, 7, 3}, {1000, 50, 0, 3}},
        {7, 100, {1000, 50, 7, 3}, {1000, 50, 7, 3}},
        {ECostType::Coin, -5, {4294967294u, 0, 0, 0}, {4294967295u, 0, 0, 0}},  // a refund stops at the top
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        _UserInfoDetail& user = account().userInfo;
        user.coin = c.before.coin;
        user.cash = c.before.cash;
        user.jade = c.before.jade;
        user.energy = c.before.energy;
        account().UpdateCost(c.type, c.amount);
        EXPECT_EQ(user.coin, c.after.coin) << "case " << i;
        EXPECT_EQ(user.cash, c.after.cash) << "case " << i;
        EXPECT_EQ(user.jade, c.after.jade) << "case " << i;
        EXPECT_EQ(user.energy, c.after.energy) << "case " << i;
    }
}

// With true as second argument the amount leaves the balance at once and is remembered with its
// sign turned: -300 takes the coin from 1000 to 700 and makes pendingCoin 300.
TEST_F(AccountRecordTest, HeldBackCoinAndCashComeBackWithTheTemporaryCoin) {
    _UserInfoDetail& user = account().userInfo;
    user.coin = 1000;
    user.cash = 10;
    account().AddCoin(-300, true);  // a stake held back during a game
    account().AddCash(-4, true);
    EXPECT_EQ(user.coin, 700u);
    EXPECT_EQ(account().pendingCoin, 300);
    EXPECT_EQ(account().pendingCash, 4);
    // Gives both held amounts back in one call despite its name: 700 + 300 coin and 6 + 4 cash.
    account().UpdateTemporaryCoin();
    EXPECT_EQ(user.coin, 1000u);
    EXPECT_EQ(user.cash, 10u);
    EXPECT_EQ(account().pendingCoin, 0);
    account().AddCash(-50, false);
    EXPECT_EQ(user.cash, 0u) << "cash never wraps below zero";
    // The points go to the jade balance; there is no separate point balance to look for.
    account().AddPoint(9);
    EXPECT_EQ(user.jade, 9u);
}

// The two cash are taken as far as they are there and the reward is granted all the same: with 1
// cash left the coin still goes from 10 to 510. Refusing a player who has too little is not done
// here.
TEST_F(AccountRecordTest, TheSecondRewardCostsTwoCashWithoutWrappingAndAddsItsKind) {
    _UserInfoDetail& user = account().userInfo;
    user.cash = 1;
    user.coin = 10;
    account().UpdateOneMoreReward(GIFTTYPE::Coin, 500);
    EXPECT_EQ(user.cash, 0u);
    EXPECT_EQ(user.coin, 510u);
    // Three calls at two cash each on a balance of 5: it goes 5, 3, 1 and then stops at 0.
    user.cash = 5;
    account().UpdateOneMoreReward(GIFTTYPE::Glaze, 3);
    account().UpdateOneMoreReward(GIFTTYPE::Jade, 4);
    account().UpdateOneMoreReward(GIFTTYPE::Cash, 100);  // another kind only costs the cash
    EXPECT_EQ(user.cash, 0u);
    EXPECT_EQ(user.glaze, 3u);
    EXPECT_EQ(user.jade, 4u);
}

// The argument replaces the cash balance and is not added to it, while the energy gained comes
// from the table and is added.
TEST_F(AccountRecordTest, AnEnergyRefillSetsTheCashAndAddsTheTablesEnergyUpToTheByte) {
    _UserInfoDetail& user = account().userInfo;
    user.energy = 2;
    account().UpdateChargeEnergy(70);
    EXPECT_EQ(user.cash, 70u);
    EXPECT_EQ(user.energy, 7u);  // row 1 of "charge_energy" gives 5
    // 253 + 5 is 258, which a byte would turn into 2, so the energy has to stop at 255. The cash
    // of -1 becomes 0 and not 4294967295.
    user.energy = 253;
    account().UpdateChargeEnergy(-1);
    EXPECT_EQ(user.energy, 255u);
    EXPECT_EQ(user.cash, 0u);
}

// Callers tell a missing entry by the result's kind: a null pointer for a record, an empty text
// for a notice, 0 for a number and false for a question. A 0 therefore does not say whether the
// entry exists.
TEST_F(AccountRecordTest, LookupsOfWhatDoesNotExistGiveNothing) {
    GiveLordCard(1, 1);
    GiveGeneralCard(2, 38);
    GiveItem(6, 3, 1, 4);
    account().notices = {"one"};
    EXPECT_NE(account().GetLordCardInfo(1), nullptr);
    EXPECT_EQ(account().GetLordCardInfo(2), nullptr);
    EXPECT_NE(account().GetGeneralCardInfo(2), nullptr);
    EXPECT_EQ(account().GetGeneralCardInfo(1), nullptr);
    EXPECT_NE(account().GetInventoryInfo(0), nullptr);
    EXPECT_EQ(account().GetInventoryInfo(1), nullptr);
    // The largest index catches a bounds check written as index + 1 <= size, which would wrap to 0
    // and let it through.
    EXPECT_EQ(account().GetInventoryInfo(std::numeric_limits<std::size_t>::max()), nullptr);
    EXPECT_EQ(account().GetUnificationInfo(0), nullptr);
    EXPECT_EQ(account().GetVipPurchaseInfo(0), nullptr);
    EXPECT_EQ(account().GetNotice(0), "one");
    EXPECT_EQ(account().GetNotice(1), "");
    EXPECT_EQ(account().GetCupLevel(3), 4);
    EXPECT_EQ(account().GetCupLevel(4), 0);
    EXPECT_EQ(account().GetUnificationData(9), 0);
    EXPECT_EQ(account().RenTalDicTime(9), 0);
    EXPECT_FALSE(account().IsRentalDice(9));
    account().ChangePromote(99, 5, 1);  // a card that is not owned: nothing, no crash
    account().EraseLordInven(99);
    // The kind matches the owned cup but the id does not, so the one item has to remain.
    account().EraseItemInven(6, 99);
    EXPECT_EQ(account().items.size(), 1u);
}

// Kind 5 is a dice and kind 6 a cup. A dice may be listed with count 0, as one that is only rented
// is, and then does not count as owned. The last check shows that the kind belongs to the key: id
// 11 exists, but only as a dice.
TEST_F(AccountRecordTest, ADiceNeedsACountToBeOwnedACupDoesNot) {
    GiveItem(5, 11, 0);
    GiveItem(6, 12, 0);
    GiveItem(5, 13, 1);
    EXPECT_FALSE(account().IsIncludingInInventory(5, 11));
    EXPECT_TRUE(account().IsIncludingInInventory(6, 12));
    EXPECT_TRUE(account().IsIncludingInInventory(5, 13));
    EXPECT_FALSE(account().IsIncludingInInventory(6, 11));
}

// The flag is set by the removal that empties the list, not by finding it empty. The second
// argument decides about the shop button: with false, id 4 stays in shopPromotionIds; with true,
// id 5 leaves both lists.
TEST_F(AccountRecordTest, PromotionPopupsAreDoneWhenTheLastOneIsRemoved) {
    account().RemovePromotionPopUp(4, true);
    EXPECT_FALSE(account().promotionsDone) << "an empty list is not a finished one";
    account().promotionPopups = {4, 5};
    account().userInfo.shopPromotionIds = {4, 5};
    account().RemovePromotionPopUp(4, false);
    EXPECT_FALSE(account().promotionsDone);
    EXPECT_TRUE(account().IsShopButtonPromotionPopUp(4));
    account().RemovePromotionPopUp(5, true);
    EXPECT_TRUE(account().promotionsDone);
    EXPECT_FALSE(account().IsShopButtonPromotionPopUp(5));
    EXPECT_FALSE(account().IsPromotionPopUp(5));
}

// Slots are numbered from 1 but stored from index 0, so slot 3 lands in promote[2]. Slots 0 and 4
// lie outside and must not write next to the array.
TEST_F(AccountRecordTest, PromotionSlotsOneToThreeChangeAndSlotZeroDoesNot) {
    GiveLordCard(1, 1);
    account().ChangePromote(1, 40, 0);
    account().ChangePromote(1, 41, 3);
    account().ChangePromote(1, 42, 4);
    const auto card = account().GetLordCardInfo(1);
    EXPECT_EQ(card->promote[0], 0);
    EXPECT_EQ(card->promote[1], 0);
    EXPECT_EQ(card->promote[2], 41);
}

// UpdateLordExp finds its card through deck.lord, which is why that is set first. 120 experience
// lies between 100 and 150 and gives level 3.
TEST_F(AccountRecordTest, TheDeckLordsLevelFollowsItsExperience) {
    GiveLordCard(10, 2, 1, 0);  // grade 2
    account().userInfo.deck.lord = 10;
    account().UpdateLordExp(120);
    EXPECT_EQ(account().GetLordCardInfo(10)->exp, 120);
    EXPECT_EQ(account().GetLordCardInfo(10)->level, 3);  // levels start at 0, 50, 100, 150, 200
    // Adding the largest int to 120 would overflow, so the sum has to stop at the top, and the
    // level stops at the last one, 5.
    account().UpdateLordExp(std::numeric_limits<int>::max());
    EXPECT_EQ(account().GetLordCardInfo(10)->exp, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(account().GetLordCardInfo(10)->level, 5);
}

// The first argument has to be below the limit of the deck lord's grade: with limit 2, 1 passes
// and 2 does not. Without a deck lord there is neither nation nor limit, so even 0 is refused.
TEST_F(AccountRecordTest, ARageGeneralSharesTheLordsNationAndStaysBelowTheGradesLimit) {
    EXPECT_FALSE(account().CheckRageGeneral(0, 38)) << "no deck lord";
    GiveLordCard(10, 1);  // nation 1, grade 1: limit 2
    account().userInfo.deck.lord = 10;
    EXPECT_TRUE(account().CheckRageGeneral(1, 38));
    EXPECT_FALSE(account().CheckRageGeneral(2, 38));
    EXPECT_FALSE(account().CheckRageGeneral(0, 42)) << "another nation";
}

// The deck keeps its lord's uid while the card map is emptied, so after clearing, a lookup of
// deck.lord gives null until new cards arrive.
TEST_F(AccountRecordTest, ClearingTheAccountKeepsRentalsUnificationAndPendingRewards) {
    LogIn(PlainUser());
    GiveLordCard(1, 1);
    GiveGeneralCard(2, 38);
    GiveItem(5, 1, 1);
    account().rentedDice.push_back({7, 60});
    account().unificationInfos.push_back(std::make_shared<_UnificationInfo>(_UnificationInfo{1, 2}));
    account().attendanceReward = std::make_shared<AccountType::_AttendanceReward>();
    account().userInfo.deck.lord = 1;
    account().userInfo.dailyMissionDone = 3;
    account().userInfo.storyStage = 8;
    account().leaveRequested = true;
    account().ClearAccountData();
    EXPECT_TRUE(account().lordCards.empty());
    EXPECT_TRUE(account().generalCards.empty());
    EXPECT_TRUE(account().items.empty());
    EXPECT_TRUE(account().sessionUserId.empty());
    EXPECT_TRUE(account().sessionKey.empty());
    EXPECT_FALSE(account().leaveRequested);
    EXPECT_EQ(account().userInfo.coin, 0u);
    EXPECT_EQ(account().userInfo.uid, 0);
    EXPECT_FALSE(account().userInfo.loggedIn);
    EXPECT_EQ(account().loginKind, AccountType::ELoginKind::None);
    // Kept:
    EXPECT_EQ(account().rentedDice.size(), 1u);
    EXPECT_EQ(account().unificationInfos.size(), 1u);
    EXPECT_NE(account().attendanceReward, nullptr);
    EXPECT_EQ(account().userInfo.deck.lord, 1u);
    EXPECT_EQ(account().userInfo.dailyMissionDone, 3u);
    EXPECT_EQ(account().userInfo.storyStage, 8u);
}

// In a progress entry the first number is the id and the third the new value. Id 1 is known and
// goes from 10 to 15; id 2 is not and is added with 25. The list is set before the update, which
// merges it into unificationInfos.
TEST_F(AccountRecordTest, UnificationProgressUpdatesAndAddsEntries) {
    account().unificationInfos.push_back(std::make_shared<_UnificationInfo>(_UnificationInfo{1, 10}));
    _UnificationProgressInfo known{{1, 0, 15, 0}};
    _UnificationProgressInfo fresh{{2, 0, 25, 0}};
    account().SetUnificationProgressContainer({known, fresh}, true, 3, 4, 5, 6);
    account().UpdateUnificationInfoContainer();
    EXPECT_EQ(account().GetUnificationData(1), 15);
    EXPECT_EQ(account().GetUnificationData(2), 25);
    EXPECT_EQ(account().unificationProgressNumbers[2], 6u);
    account().ClearUnificationProgressContainer();
    EXPECT_TRUE(account().unificationProgressList.empty());
    EXPECT_FALSE(account().unificationProgressFlag);
}

// The sort orders have no account at hand and reach the cards through one global lookup.
TEST_F(AccountRecordTest, TheSortOrdersReadTheAccountsGeneralCards) {
    GiveGeneralCard(5, 40, 3);
    const IGeneralCardInfoSource* source = GetGeneralCardInfoSource();
    ASSERT_NE(source, nullptr) << "the account installs its lookup";
    ASSERT_NE(source->GetGeneralCardInfo(5), nullptr);
    EXPECT_EQ(source->GetGeneralCardInfo(5)->grade, 3);
    EXPECT_EQ(source->GetGeneralCardInfo(6), nullptr);
    // The global lookup has to be taken back with the services, or it would point to an account
    // that is gone. The local pointer must not be used after this.
    services()->Destroy();
    EXPECT_EQ(GetGeneralCardInfoSource(), nullptr);
}

// The result counts delimiters, not pieces: "u&" has one of each, "&&x" two delimiters but one
// kept piece. A text without the delimiter gives 0 and adds nothing, not even itself, so callers
// must handle that case.
TEST(SplitStringTest, CountsTheDelimitersAndKeepsEmptyPiecesOnlyWhenAsked) {
    struct Case {
        const char* text;
        const char* delimiter;
        bool keepEmpty;
        int count;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {"u&k", "&", false, 1, {"u", "k"}}, {"u&", "&", false, 1, {"u"}},
        {"u&", "&", true, 1, {"u", ""}},    {"&&x", "&", true, 2, {"", "", "x"}},
        {"&&x", "&", false, 2, {"x"}},      {"a&&b", "&&", false, 1, {"a", "b"}},
        {"abc", "&", false, 0, {}},         {"", "&", true, 0, {}},
        {"abc", "", true, 0, {}},
    };
    for (const Case& c : cases) {
        // The entry put in beforehand shows that pieces are appended and the vector is not
        // cleared.
        std::vector<std::string> out = {"before"};
        EXPECT_EQ(SplitString(c.text, c.delimiter, out, c.keepEmpty), c.count) << c.text;
        std::vector<std::string> expected = {"before"};
        expected.insert(expected.end(), c.pieces.begin(), c.pieces.end());
        EXPECT_EQ(out, expected) << c.text;
    }
}
