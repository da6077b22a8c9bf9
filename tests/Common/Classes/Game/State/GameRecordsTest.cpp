#include <gtest/gtest.h>

#include <climits>

#include "Common/Classes/Game/State/GameRecords.h"
#include "StateFakes.h"

namespace {

constexpr int kOwner = 11;

// A fortress with R0..R3 = 1000, 2000, 3000, 4000 and initial size 0, owned by seat 11.
struct FortressCase {
    int soldiers;  // before
    int delta;
    int expectedSize;
    int expectedSoldiers;
    int expectedOwner;
    int expectedApplied;
};

class AddMilitaryBoundaries : public ::testing::TestWithParam<FortressCase> {};

TEST_P(AddMilitaryBoundaries, SizeFollowsGainsOnly) {
    const FortressCase& c = GetParam();
    MatchFixture m;
    m.tables->AddFortress(1, 1000, 2000, 3000, 4000);
    m.AddSeat(kOwner, 10000);
    GameFortressData* fortress = m.AddFortress(1, kOwner, c.soldiers);
    const int totalBefore = m.match->GetPlayerData(kOwner)->GetTotalMilitary();

    EXPECT_EQ(fortress->AddMilitary(c.delta), c.expectedApplied);
    EXPECT_EQ(fortress->GetSize(), c.expectedSize);
    EXPECT_EQ(fortress->GetMilitary(), c.expectedSoldiers);
    EXPECT_EQ(fortress->GetOwnerPlayerIndex(), c.expectedOwner);
    if (c.expectedOwner == kOwner) {
        EXPECT_EQ(m.match->GetPlayerData(kOwner)->GetTotalMilitary(), totalBefore + c.expectedApplied);
    } else {
        EXPECT_TRUE(m.match->GetPlayerData(kOwner)->GetFortressList().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, AddMilitaryBoundaries,
                         ::testing::Values(
                             //           before  delta   size soldiers owner  applied
                             FortressCase{1, 999, 0, 1000, kOwner, 999},     // exactly R0 is size 0
                             FortressCase{1, 1000, 1, 1001, kOwner, 1000},   // just above R0
                             FortressCase{1, 1999, 1, 2000, kOwner, 1999},   // exactly R1 is size 1, not 2
                             FortressCase{2000, 1, 2, 2001, kOwner, 1},      // just above R1
                             FortressCase{2001, 999, 2, 3000, kOwner, 999},  // exactly R2
                             FortressCase{3000, 1, 3, 3001, kOwner, 1},      // above R2 is the largest size
                             FortressCase{3500, -3000, 3, 500, kOwner, -3000},  // losses never shrink
                             FortressCase{2001, -2001, 2, 0, 0, -2001},         // emptied: unowned, size kept
                             FortressCase{300, -500, 0, 0, 0,
                                          -300}));  // clamped at 0, applied change returned

struct DegradeCase {
    int soldiers;
    int minimum;
    int delta;
    int expectedSize;
    int expectedSoldiers;
};

class DegradeTable : public ::testing::TestWithParam<DegradeCase> {};

TEST_P(DegradeTable, KeepsOwner) {
    const DegradeCase& c = GetParam();
    MatchFixture m;
    m.tables->AddFortress(1, 1000, 2000, 3000, 4000);
    m.AddSeat(kOwner, 0);
    GameFortressData* fortress = m.AddFortress(1, kOwner, c.soldiers);
    fortress->Degrade(c.minimum, c.delta);
    EXPECT_EQ(fortress->GetSize(), c.expectedSize);
    EXPECT_EQ(fortress->GetMilitary(), c.expectedSoldiers);
    EXPECT_EQ(fortress->GetOwnerPlayerIndex(), kOwner);
    EXPECT_EQ(m.match->GetPlayerData(kOwner)->GetTotalMilitary(), c.expectedSoldiers);
}

INSTANTIATE_TEST_SUITE_P(Table, DegradeTable,
                         ::testing::Values(DegradeCase{1500, 2, -100, 1, 1500},  // below the minimum: nothing
                                           DegradeCase{3500, 2, -1000, 2, 2500},  // one size down
                                           DegradeCase{3500, 3, -3600, 3,
                                                       0}));  // emptied, owner and size kept

TEST(GameFortressData, ChangeOwnerMovesTotalsAndLists) {
    MatchFixture m;
    m.tables->AddFortress(1, 1000, 2000, 3000, 4000);
    m.AddSeat(11, 100);
    m.AddSeat(12, 100);
    GameFortressData* fortress = m.AddFortress(1, 11, 500);
    fortress->ChangeOwnerPlayerIndex(11);  // same owner: no duplicate entry
    EXPECT_EQ(m.match->GetPlayerData(11)->GetFortressList(), std::vector<int>{1});
    EXPECT_EQ(m.match->GetPlayerData(11)->GetTotalMilitary(), 600);

    fortress->ChangeOwnerPlayerIndex(12);
    EXPECT_TRUE(m.match->GetPlayerData(11)->GetFortressList().empty());
    EXPECT_EQ(m.match->GetPlayerData(11)->GetTotalMilitary(), 100);
    EXPECT_EQ(m.match->GetPlayerData(12)->GetFortressList(), std::vector<int>{1});
    EXPECT_EQ(m.match->GetPlayerData(12)->GetTotalMilitary(), 600);
}

TEST(GameFortressData, TaxTributeAndPrice) {
    MatchFixture m;
    _FORTRESS_DATA& row = m.tables->AddFortress(1, 1000, 2000, 3000, 4000);
    row.toll[1] = 300;
    row.tributePercent[1] = 7;
    GameLordRow lord;
    lord.baseStat[GameLordData::Fortress] = 100;  // requirement x (1 - 100 * 0.003f)
    lord.baseStat[GameLordData::Soldier] = 10;    // tribute rate 1.1
    m.tables->lords.push_back(lord);
    m.AddSeat(11, 5000, EPlayerColor::Red, 1);
    GameFortressData* fortress = m.AddFortress(1, 11, 1500);
    ASSERT_EQ(fortress->GetSize(), 1);

    fortress->SetUnitedCount(1);
    fortress->SetRecruitingTarget(true);
    EXPECT_EQ(fortress->GetTaxValue(), 600);
    EXPECT_EQ(fortress->GetTax(), 1200);
    fortress->SetUnitedCount(2);
    EXPECT_EQ(fortress->GetTax(), 1800);

    EXPECT_EQ(fortress->GetTributeMilitaryWithoutLordStatBonus(), 105);  // 1500 x 7 %
    EXPECT_EQ(fortress->GetTributeMilitary(), 115);                      // x 1.1, truncated

    // Same size, owned: the shortfall without lord reduction.
    EXPECT_EQ(fortress->GetPriceMilitaryTo(11, 1), 500);
    // Another size: target and current soldiers both reduced by the lord's fortress stat.
    EXPECT_EQ(fortress->GetPriceMilitaryTo(11, 2), 2099 - 1049);
    EXPECT_EQ(fortress->GetPriceMilitaryTo(0, 2), 3000);
}

struct AbilityCase {
    int kind;
    int delta;
    int strength, intellect, hp, maxHp;  // expected
};

class AddAbilityTable : public ::testing::TestWithParam<AbilityCase> {};

TEST_P(AddAbilityTable, ClampsToRanges) {
    const AbilityCase& c = GetParam();
    GameGeneralData general(1, 100, 100, 80, 120);
    general.AddAbility(c.kind, c.delta);
    EXPECT_EQ(general.GetStrength(), c.strength);
    EXPECT_EQ(general.GetIntellect(), c.intellect);
    EXPECT_EQ(general.GetHP(), c.hp);
    EXPECT_EQ(general.GetMaxHP(), c.maxHp);
}

INSTANTIATE_TEST_SUITE_P(Table, AddAbilityTable,
                         ::testing::Values(AbilityCase{0, 150, 200, 100, 80, 120},  // strength capped at 200
                                           AbilityCase{1, -150, 100, 0, 80, 120},   // intellect floored at 0
                                           AbilityCase{2, -300, 100, 100, 0,
                                                       0},  // health: max HP and HP to 0
                                           AbilityCase{2, 50, 100, 100, 130, 170},   // health raises both
                                           AbilityCase{2, 100, 100, 100, 180, 200},  // max HP capped at 200
                                           AbilityCase{5, 50, 100, 100, 80, 120}));  // unknown kind: nothing

TEST(GameGeneralData, HealthDropThenRaise) {
    GameGeneralData general(1, 0, 0, 80, 120);
    general.AddAbility(EAbility::Health, -300);
    general.AddAbility(EAbility::Health, 50);
    EXPECT_EQ(general.GetMaxHP(), 50);
    EXPECT_EQ(general.GetHP(), 50);
    general.AddHP(1000);
    EXPECT_EQ(general.GetHP(), 50);
    general.AddHP(-1000);
    EXPECT_EQ(general.GetHP(), 0);
}

TEST(GameLordData, CombinedStatAndCupPart) {
    MatchFixture m;
    GameLordRow lord;
    lord.baseStat[GameLordData::Building] = 10;
    lord.statUpKey[GameLordData::Building] = 7;
    m.tables->lords.push_back(lord);
    m.tables->statUps = {{1, 0, 99}, {7, 3, 5}};  // first row is the fallback
    GameCupRow cup;
    cup.statBonus[GameLordData::Building] = 7;
    m.tables->cups.push_back(cup);
    m.tables->cups.push_back(GameCupRow{});  // cup 2: no bonus
    m.tables->cupUpgrades = {{1, 15}, {2, 500}};

    GamePlayerData* seat = m.AddSeat(11, 0, EPlayerColor::Red, 1);
    seat->SetLordData(GameLordData(1, 3, 1, 1));
    EXPECT_EQ(seat->GetLordData().GetCombinedStat(GameLordData::Building), 10 + 5 + 9);  // 7 at 115 % -> 9
    seat->SetLordData(GameLordData(1, 4, 2, 2));  // level 4 falls back to the first stat-up row
    EXPECT_EQ(seat->GetLordData().GetCombinedStat(GameLordData::Building), 10 + 99 + 0);
    // A seat without a lord row reads every stat as 0.
    seat->SetLordData(GameLordData(0, 0, 1, 1));
    EXPECT_EQ(seat->GetLordData().GetCombinedStat(GameLordData::Building), 0);
    EXPECT_EQ(seat->GetLordData().GetPassiveType(), ELordPassiveKind::None);
}

struct PassiveDrawCase {
    int passiveType;
    int passiveValue;
    long draw;
    int expectedProperty;
};

class PropertyBonusTable : public ::testing::TestWithParam<PassiveDrawCase> {};

TEST_P(PropertyBonusTable, RandomPropertyRange) {
    const PassiveDrawCase& c = GetParam();
    MatchFixture m;
    const int lord = m.tables->AddLord(c.passiveType, c.passiveValue);
    m.AddSeat(11, 0, EPlayerColor::Red, lord);
    ScriptedRandom random;
    random.draws = {c.draw};
    ScopedRandomSource scope(&random);
    EXPECT_EQ(m.match->GetPlayerData(11)->GetLordData().GetPropertyBonus(), c.expectedProperty);
}

INSTANTIATE_TEST_SUITE_P(Table, PropertyBonusTable,
                         ::testing::Values(PassiveDrawCase{ELordPassiveKind::RandomProperty, 20, 0, -10},
                                           PassiveDrawCase{ELordPassiveKind::RandomProperty, 20, 29, 19},
                                           PassiveDrawCase{ELordPassiveKind::RandomProperty, 20, 30,
                                                           -10},  // wraps: 30 % 30
                                           PassiveDrawCase{ELordPassiveKind::PropertyBonus, 20, 5, 20}));

TEST(GameLordData, RandomPropertyWithEmptyRangeDrawsNothing) {
    MatchFixture m;
    const int lord = m.tables->AddLord(ELordPassiveKind::RandomProperty, -10);
    m.AddSeat(11, 0, EPlayerColor::Red, lord);
    ScriptedRandom random;
    ScopedRandomSource scope(&random);
    EXPECT_EQ(m.match->GetPlayerData(11)->GetLordData().GetPropertyBonus(), 0);
    EXPECT_EQ(random.drawsTaken, 0);
}

TEST(GameLordData, ChanceGettersDrawEveryCall) {
    MatchFixture m;
    const int lord = m.tables->AddLord(ELordPassiveKind::IgnoreMisfortune, 30);
    m.AddSeat(11, 0, EPlayerColor::Red, lord);
    ScriptedRandom random;
    random.draws = {29, 30, 0};  // rolls 30 (<= 30), 31, and a draw for the non-matching getter
    ScopedRandomSource scope(&random);
    const GameLordData& data = m.match->GetPlayerData(11)->GetLordData();
    EXPECT_TRUE(data.IgnoreMisfortune());
    EXPECT_FALSE(data.IgnoreMisfortune());
    EXPECT_FALSE(data.GetLibraryDoubleBonus());
    EXPECT_EQ(random.drawsTaken, 3);
}

TEST(GamePlayerData, MilitaryClampsAndBankruptcy) {
    GamePlayerData seat(11, EPlayerType::AI, 500, EPlayerColor::Red, EUiPosition::LeftTop);
    seat.AddTotalMilitary(1000);
    seat.AddFortressIndex(3);
    EXPECT_EQ(seat.AddMilitary(-800), -500);
    EXPECT_EQ(seat.GetTotalMilitary(), 1000);
    EXPECT_TRUE(seat.UpdateBankruptcy());
    EXPECT_TRUE(seat.IsBankruptcy());
    EXPECT_EQ(seat.GetTotalMilitary(), 0);
    EXPECT_EQ(seat.GetProperty(), 0);
    EXPECT_EQ(seat.AddTotalMilitary(-5), 0);
}

// Amounts from a reply may be of any size: the records hold their values at the ends of the range
// instead of wrapping (a wrapped gain would turn into a loss).
TEST(GameRecords, HugeDeltasSaturate) {
    GamePlayerData seat(11, EPlayerType::AI, 700, EPlayerColor::Red, EUiPosition::LeftTop);
    EXPECT_EQ(seat.AddMilitary(INT_MAX), INT_MAX - 700);
    EXPECT_EQ(seat.GetMilitary(), INT_MAX);
    EXPECT_EQ(seat.GetTotalMilitary(), INT_MAX);
    EXPECT_EQ(seat.AddMilitary(INT_MIN), -INT_MAX);
    EXPECT_EQ(seat.GetMilitary(), 0);
    EXPECT_EQ(seat.GetTotalMilitary(), 0);

    GameGeneralData general(1, 100, 100, 80, 120);
    general.AddHP(INT_MAX);
    EXPECT_EQ(general.GetHP(), 120);
    general.AddHP(INT_MIN);
    EXPECT_EQ(general.GetHP(), 0);
    general.AddAbility(EAbility::Strength, INT_MAX);
    general.AddAbility(EAbility::Intellect, INT_MIN);
    EXPECT_EQ(general.GetStrength(), 200);
    EXPECT_EQ(general.GetIntellect(), 0);
    general.AddAbility(EAbility::Health, INT_MAX);
    EXPECT_EQ(general.GetMaxHP(), 200);
    EXPECT_EQ(general.GetHP(), 200);

    MatchFixture m;
    m.tables->AddFortress(1, 1000, 2000, 3000, 4000);
    m.AddSeat(kOwner, 0);
    GameFortressData* fortress = m.AddFortress(1, kOwner, 3500);
    fortress->Degrade(0, INT_MIN);
    EXPECT_EQ(fortress->GetMilitary(), 0);
    EXPECT_EQ(fortress->GetOwnerPlayerIndex(), kOwner);
    EXPECT_EQ(fortress->AddMilitary(INT_MAX), INT_MAX);
    EXPECT_EQ(fortress->GetSize(), 3);
}

TEST(GamePlayerData, Lists) {
    GamePlayerData seat;
    seat.AddGeneralIndex(4);
    seat.AddGeneralIndex(9);
    seat.AddGeneralIndex(4);
    EXPECT_EQ(seat.GetGeneralInvenIndex(9), 1);
    seat.RemoveGeneralIndex(4);
    EXPECT_EQ(seat.GetGeneralList(), (std::vector<int>{9, 4}));
    EXPECT_EQ(seat.GetGeneralInvenIndex(7), -1);
    seat.SetPassOutCount(1);
    EXPECT_TRUE(seat.DecreasePassOutCount());
    EXPECT_FALSE(seat.DecreasePassOutCount());
}

}  // namespace
