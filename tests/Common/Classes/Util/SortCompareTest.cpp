// The shared sort orders, as (a < b, b < a) pairs, and their strict weak ordering.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "Common/Classes/Data/DataTestSupport.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Data/Tables/LobbyTables.h"
#include "Common/Classes/Game/State/GameRecords.h"
#include "Common/Classes/Util/SortCompare.h"

namespace {

// A table file: one row object per vector, members c0, c1, ... in order.
std::string Rows(const std::vector<std::vector<int>>& rows) {
    std::string json = "[";
    for (std::size_t r = 0; r < rows.size(); ++r) {
        json += r ? ",{" : "{";
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            json += (c ? ",\"c" : "\"c") + std::to_string(c) + "\":" + std::to_string(rows[r][c]);
        }
        json += "}";
    }
    return json + "]";
}

class SortCompareTest : public DataFileTest {
protected:
    void SetUp() override {
        DataFileTest::SetUp();
        WriteEncrypted("common/data/tablelist.kxd",
                       R"([{"table":"general.kxd"},{"table":"general_train_new.kxd"},{"table":"lord.kxd"},)"
                       R"({"table":"shelf_general.kxd"},{"table":"shelf_lord.kxd"}])");
        // general: id, _, _, hp, strength, intellect
        WriteEncrypted("common/data/general.kxd", Rows({{1, 0, 0, 100, 50, 10},
                                                        {2, 0, 0, 90, 90, 10},
                                                        {3, 0, 0, 100, 40, 10},
                                                        {4, 0, 0, 100, 50, 30}}));
        // general_train_new: class, level, hp bonus, strength bonus, intellect bonus
        WriteEncrypted("common/data/general_train_new.kxd", Rows({{1, 1, 0, 0, 0}, {2, 1, 5, 20, 0}}));
        // lord: id, unique, _, grade (looked up by position)
        WriteEncrypted("common/data/lord.kxd", Rows({{1, 1, 0, 1}, {2, 1, 0, 2}, {3, 2, 0, 2}}));
        WriteEncrypted("common/data/shelf_general.kxd", Rows({{1, 30}, {2, 10}, {3, 20}}));
        WriteEncrypted("common/data/shelf_lord.kxd", Rows({{1, 2}, {2, 1}}));
        DataManager* data = DataManager::Instance();
        ASSERT_TRUE(data->InitializeFromJSON());
        ASSERT_TRUE(data->BindData("general", std::make_shared<GeneralData>()));
        ASSERT_TRUE(data->BindData("general_train_new", std::make_shared<GeneralTrainNewData>()));
        ASSERT_TRUE(data->BindData("lord", std::make_shared<LordData>()));
        ASSERT_TRUE(data->BindData("shelf_general", std::make_shared<ShelfGeneralData>()));
        ASSERT_TRUE(data->BindData("shelf_lord", std::make_shared<ShelfLordData>()));
    }
};

template <typename T, typename Less>
void ExpectPairs(const char* name, Less less, const std::vector<std::tuple<T, T, bool, bool>>& cases) {
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& [a, b, ab, ba] = cases[i];
        EXPECT_EQ(less(a, b), ab) << name << " case " << i << " (a < b)";
        EXPECT_EQ(less(b, a), ba) << name << " case " << i << " (b < a)";
    }
}

TEST(EffectiveStatTest, HealthWeighting) {
    const std::tuple<int, int, int> cases[] = {
        {80, 100, 80}, {80, 50, 56}, {80, 150, 80}, {80, 0, 32}, {100, 25, 55},
    };
    for (const auto& [stat, hp, expected] : cases)
        EXPECT_EQ(EffectiveGeneralStat(stat, hp), expected) << hp;
}

TEST_F(SortCompareTest, MatchGenerals) {
    const GameGeneralData full(1, 80, 60, 100, 100), half(2, 80, 60, 50, 100), over(3, 80, 60, 150, 150),
        knockedOut(4, 80, 90, 0, 100), weak(5, 40, 40, 100, 100);
    using P = GeneralPair;
    ExpectPairs<P>("GeneralStrengthCompare", GeneralStrengthCompare,
                   {{P{&full, nullptr}, P{&half, nullptr}, true, false},
                    {P{&over, nullptr}, P{&full, nullptr}, false, false},
                    {P{&knockedOut, nullptr}, P{&weak, nullptr}, false, true},
                    {P{nullptr, nullptr}, P{&weak, nullptr}, false, true}});
    ExpectPairs<P>("GeneralIntCompare", GeneralIntCompare,
                   {{P{&full, nullptr}, P{&half, nullptr}, true, false},
                    {P{&knockedOut, nullptr}, P{&weak, nullptr}, false, true},
                    {P{&over, nullptr}, P{&full, nullptr}, false, false}});
}

_InvenGeneralCardInfo Card(std::uint32_t inventory, std::uint32_t general, std::uint32_t cls,
                           std::uint32_t level) {
    return _InvenGeneralCardInfo{static_cast<std::int32_t>(inventory), static_cast<std::uint16_t>(general),
                                 static_cast<std::uint8_t>(cls), static_cast<std::uint8_t>(level)};
}

TEST_F(SortCompareTest, GeneralCards) {
    using C = _InvenGeneralCardInfo;
    // Stats: general 1 (100, 50), 2 (90, 90), 3 (100, 40), 4 (100, 50, int 30); class 2 level 1 adds (5, 20).
    ExpectPairs<C>("SortGeneralChangeHp", SortGeneralChangeHp,
                   {{Card(1, 1, 0, 0), Card(2, 2, 0, 0), true, false},
                    {Card(1, 1, 0, 0), Card(2, 3, 0, 0), true, false},
                    {Card(1, 1, 0, 0), Card(2, 4, 0, 0), false, false},
                    {Card(1, 2, 2, 1), Card(2, 1, 0, 0), false, true}});
    ExpectPairs<C>("SortGeneralChangeStr", SortGeneralChangeStr,
                   {{Card(1, 2, 0, 0), Card(2, 1, 0, 0), true, false},
                    {Card(1, 3, 2, 1), Card(2, 1, 0, 0), true, false},
                    {Card(1, 1, 0, 0), Card(2, 4, 0, 0), false, false}});
    ExpectPairs<C>("SortGeneralChangeInt", SortGeneralChangeInt,
                   {{Card(1, 4, 0, 0), Card(2, 1, 0, 0), true, false},
                    {Card(1, 1, 0, 0), Card(2, 2, 0, 0), true, false}});
    ExpectPairs<C>("SortGeneralChangeBClass", SortGeneralChangeBClass,
                   {{Card(1, 5, 3, 1), Card(2, 5, 3, 1), true, false},
                    {Card(9, 5, 4, 1), Card(2, 5, 3, 9), true, false},
                    {Card(9, 5, 3, 2), Card(2, 5, 3, 1), true, false},
                    {Card(9, 4, 3, 1), Card(2, 5, 3, 1), true, false},
                    {Card(1, 5, 3, 1), Card(1, 5, 3, 1), false, false}});
    ExpectPairs<C>("SortGeneralSellBClass", SortGeneralSellBClass,
                   {{Card(1, 5, 3, 1), Card(2, 5, 3, 1), true, false},
                    {Card(9, 5, 2, 9), Card(2, 5, 3, 1), true, false},
                    {Card(9, 5, 3, 1), Card(2, 5, 3, 2), true, false},
                    {Card(9, 4, 3, 1), Card(2, 5, 3, 1), true, false}});
    ExpectPairs<C>("SortGeneralSellLevel", SortGeneralSellLevel,
                   {{Card(1, 5, 3, 1), Card(2, 5, 3, 1), true, false},
                    {Card(9, 5, 3, 1), Card(2, 5, 3, 2), true, false}});
    ExpectPairs<C>("SortGeneralSellGet", SortGeneralSellGet,
                   {{Card(1, 0, 0, 0), Card(2, 0, 0, 0), true, false},
                    // Inventory ids compare unsigned.
                    {Card(1, 0, 0, 0), Card(0x80000000u, 0, 0, 0), true, false},
                    {Card(3, 0, 0, 0), Card(3, 9, 9, 9), false, false}});
}

class FakeAccount : public IGeneralCardInfoSource {
public:
    const _InvenGeneralCardInfo* GetGeneralCardInfo(std::int32_t id) const override {
        for (const auto& card : cards) {
            if (card.uid == id) return &card;
        }
        return nullptr;
    }
    std::vector<_InvenGeneralCardInfo> cards;
};

TEST_F(SortCompareTest, CardsAreRefreshedFromTheAccountOnceBeforeSorting) {
    FakeAccount account;
    account.cards = {Card(1, 1, 7, 7)};
    SetGeneralCardInfoSource(&account);
    std::vector<_InvenGeneralCardInfo> cards = {Card(1, 1, 0, 0), Card(2, 2, 1, 1)};
    RefreshGeneralCards(cards);
    SetGeneralCardInfoSource(nullptr);
    EXPECT_EQ(cards[0].grade, 7u);  // the account's current record
    EXPECT_EQ(cards[1].grade, 1u);  // not the account's: kept as given
}

_InvenLordCardInfo Lord(std::uint32_t inventory, std::uint32_t lord, std::uint32_t level) {
    return _InvenLordCardInfo{static_cast<std::int32_t>(inventory), static_cast<std::uint16_t>(lord),
                              static_cast<std::uint8_t>(level)};
}

TEST_F(SortCompareTest, LordCards) {
    using L = _InvenLordCardInfo;
    // Grades by lord id (position): 1 -> 1, 2 -> 2, 3 -> 2.
    ExpectPairs<L>(
        "SortLordInventoryIDCompare", SortLordInventoryIDCompare,
        {{Lord(2, 1, 1), Lord(1, 1, 1), true, false}, {Lord(1, 1, 1), Lord(1, 2, 5), false, false}});
    ExpectPairs<L>("SortLordLevelCompare", SortLordLevelCompare,
                   {{Lord(1, 1, 5), Lord(2, 2, 4), true, false},
                    {Lord(1, 2, 4), Lord(2, 1, 4), true, false},
                    {Lord(2, 2, 4), Lord(1, 3, 4), true, false}});
    ExpectPairs<L>("SortLordGradeCompare", SortLordGradeCompare,
                   {{Lord(1, 2, 1), Lord(2, 1, 9), true, false},
                    {Lord(1, 2, 5), Lord(2, 3, 4), true, false},
                    {Lord(2, 2, 4), Lord(1, 3, 4), true, false}});
    ExpectPairs<L>("SortLordStuffCompare", SortLordStuffCompare,
                   {{Lord(1, 2, 9), Lord(2, 1, 1), true, false},
                    {Lord(1, 2, 4), Lord(2, 3, 5), true, false},
                    {Lord(1, 2, 4), Lord(2, 3, 4), true, false}});
    ExpectPairs<L>("SortLordGradeSell", SortLordGradeSell,
                   {{Lord(1, 1, 9), Lord(2, 2, 1), true, false},
                    {Lord(1, 2, 9), Lord(2, 3, 1), true, false},
                    {Lord(1, 2, 1), Lord(2, 2, 2), true, false},
                    {Lord(2, 2, 1), Lord(1, 2, 1), true, false}});
}

_SHOP_DATA Shop(int kind, int order) {
    _SHOP_DATA row;
    row.shopType = kind;
    row.sortOrder = order;
    return row;
}

TEST_F(SortCompareTest, ShopRowsAreAStrictWeakOrder) {
    using S = _SHOP_DATA;
    ExpectPairs<S>("SortShopIndex", SortShopIndex,
                   {{Shop(1, 1), Shop(1, 2), true, false},
                    {Shop(1, 2), Shop(1, 2), false, false},
                    // Rows of different kinds order by kind: "never less either way" would break
                    // transitivity of equivalence ((0,5) ~ (1,1) ~ (0,1) but (0,1) < (0,5)).
                    {Shop(0, 5), Shop(1, 1), true, false}});
    std::mt19937 random(3u);
    std::vector<S> rows;
    for (int i = 0; i < 200; ++i)
        rows.push_back(Shop(static_cast<int>(random() % 4), static_cast<int>(random() % 10)));
    for (const S& a : rows) {
        EXPECT_FALSE(SortShopIndex(a, a));
        for (const S& b : rows) {
            if (!SortShopIndex(a, b)) continue;
            EXPECT_FALSE(SortShopIndex(b, a));
            for (const S& c : rows) {
                if (SortShopIndex(b, c)) {
                    ASSERT_TRUE(SortShopIndex(a, c));
                }
            }
        }
    }
    std::sort(rows.begin(), rows.end(), SortShopIndex);
    EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end(), SortShopIndex));
}

TEST_F(SortCompareTest, ShelvesAchievementsFriendsAndRankings) {
    _GENERAL_DATA g1, g2, g3;
    g1.id = 1;
    g2.id = 2;
    g3.id = 3;
    ExpectPairs<_GENERAL_DATA>("SortBookShelfGeneral", SortBookShelfGeneral,
                               {{g2, g3, true, false}, {g3, g1, true, false}, {g1, g1, false, false}});
    _LORD_DATA l1, l2;
    l1.id = 1;
    l2.id = 2;
    ExpectPairs<_LORD_DATA>("SortBookShelfLord", SortBookShelfLord, {{l2, l1, true, false}});
    ExpectPairs<std::pair<int, int>>("SortProgressingAchievementCompare", SortProgressingAchievementCompare,
                                     {{{1, 9}, {2, 0}, true, false}, {{1, 9}, {1, 0}, false, false}});
    ExpectPairs<int>("SortCompletedAchievementCompare", SortCompletedAchievementCompare,
                     {{1, 2, true, false}, {2, 2, false, false}});
    auto Friend = [](int points) {
        auto entry = std::make_shared<_FriendInfo>();
        entry->points = points;
        return entry;
    };
    ExpectPairs<std::shared_ptr<_FriendInfo>>("FriendListScoreSort", FriendListScoreSort,
                                              {{Friend(900), Friend(100), true, false},
                                               {Friend(5), Friend(5), false, false},
                                               {Friend(1), nullptr, true, false}});
    auto Rank = [](int rank) {
        auto entry = std::make_shared<_TopRankingInfo>();
        entry->rank = rank;
        return entry;
    };
    ExpectPairs<std::shared_ptr<_TopRankingInfo>>(
        "SortTopRanking", SortTopRanking,
        {{Rank(1), Rank(2), true, false}, {Rank(3), Rank(3), false, false}});
}

}  // namespace
