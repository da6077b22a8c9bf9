#include <gtest/gtest.h>

#include <algorithm>

#include "Common/Classes/Game/Logic/Battle.h"
#include "Common/Classes/Game/State/StateFakes.h"

namespace {

struct SiegeDamageCase {
    int defence, soldiers, support, sizeCode;
    int expected;
};

class CalSiegeDamageTable : public ::testing::TestWithParam<SiegeDamageCase> {};

TEST_P(CalSiegeDamageTable, Examples) {
    const SiegeDamageCase& c = GetParam();
    EXPECT_EQ(CBattle::CalSiegeDamage(c.defence, c.soldiers, c.support, c.sizeCode), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, CalSiegeDamageTable,
                         ::testing::Values(
                             //              b    soldiers support size  expected
                             SiegeDamageCase{100, 1000, 0, 2, 1170},  // 130 % -> 1300 x 0.9
                             SiegeDamageCase{85, 200, 50, 1,
                                             199},  // 90 % -> 180; support 85 % of 50 = 42.5; 222 x 0.9
                             SiegeDamageCase{100, 1000, 0, 1, 1260},  // 140 %
                             SiegeDamageCase{100, 1000, 0, 0, 1620},  // 180 %
                             SiegeDamageCase{100, 1000, 0, 3, 1620},  // size code 3 as size 0
                             SiegeDamageCase{95, 1000, 0, 2, 1012},   // 112.5 %
                             SiegeDamageCase{95, 1000, 0, 0, 1417},   // 157.5 %
                             SiegeDamageCase{80, 1000, 0, 3, 900},    // 100 %
                             SiegeDamageCase{79, 1000, 0, 2, 547},    // 60.83 % -> 608
                             SiegeDamageCase{69, 1000, 0, 1, 403},    // 44.85 % -> 448
                             SiegeDamageCase{40, 1000, 0, 0, 234},    // 26 %
                             SiegeDamageCase{39, 1000, 0, 2, 105},    // 11.7 %
                             SiegeDamageCase{0, 1000, 0, 2, 0},
                             // The lower edge of each band, and the top of the 90-99 band.
                             SiegeDamageCase{99, 1000, 0, 1, 1192},  // 132.5 %
                             SiegeDamageCase{90, 1000, 0, 2, 900},   // 100 %
                             SiegeDamageCase{90, 1000, 0, 0, 1305},  // 145 %
                             SiegeDamageCase{89, 1000, 0, 1, 846},   // 94 %
                             SiegeDamageCase{89, 1000, 0, 0, 981},   // 109 %
                             SiegeDamageCase{70, 1000, 0, 2, 485},   // 53.9 %
                             // Support is always taken at the size-2 percentage.
                             SiegeDamageCase{85, 200, 50, 0, 226},     // 105 % -> 210; 85 % of 50; 252 x 0.9
                             SiegeDamageCase{100, 200, 50, 3, 382}));  // 180 % -> 360; 130 % of 50 = 65

TEST(CBattle, HealthFactor) {
    EXPECT_DOUBLE_EQ(CBattle::Factor(0), 0.4);
    EXPECT_DOUBLE_EQ(CBattle::Factor(100), 1.0);
    EXPECT_DOUBLE_EQ(CBattle::Factor(150), 1.0);
    EXPECT_EQ(CBattle::EffectivePower(100, 0), 40);
    EXPECT_EQ(CBattle::EffectivePower(100, 50), 70);
    EXPECT_EQ(CBattle::ShownPower(100, 50), 70);
}

struct DuelCase {
    int atkStrength, atkHp, defStrength, defHp;
    long draw;
    int expectedResult;
    int expectedLevel;
};

class ManToManTable : public ::testing::TestWithParam<DuelCase> {};

TEST_P(ManToManTable, ChanceByGapAndLevel) {
    const DuelCase& c = GetParam();
    ScriptedRandom random;
    random.draws = {c.draw};
    ScopedRandomSource scope(&random);
    CBattle battle;
    const int result = battle.ManToManBattle(c.atkStrength, c.atkHp, c.defStrength, c.defHp);
    EXPECT_EQ(result, c.expectedResult);
    EXPECT_EQ(battle.GetManToManGapLevel(result, c.atkStrength, c.atkHp, c.defStrength, c.defHp),
              c.expectedLevel);
}

INSTANTIATE_TEST_SUITE_P(Table, ManToManTable,
                         ::testing::Values(
                             //       atk        def       draw result level
                             DuelCase{80, 100, 80, 100, 49, 1, 0},  // equal: the attacker wins below 50
                             DuelCase{80, 100, 80, 100, 50, -1,
                                      5},  // equal, draw 50: the defender wins, an upset
                             DuelCase{81, 100, 80, 100, 74, 1, 0},     // gap 1: chance 75
                             DuelCase{81, 100, 80, 100, 75, -1, 5},    // gap 1 upset
                             DuelCase{80, 100, 83, 100, 80, -1, 1},    // gap 3 for the defender: chance 81
                             DuelCase{80, 100, 83, 100, 81, 1, 5},     // the weaker attacker wins
                             DuelCase{86, 100, 80, 100, 0, 1, 2},      // gap 6
                             DuelCase{89, 100, 80, 100, 98, 1, 3},     // gap 9: chance 99
                             DuelCase{89, 100, 80, 100, 99, -1, 5},    // gap 9, last draw: upset
                             DuelCase{90, 100, 80, 100, 99, 1, 4},     // gap 10: always the stronger
                             DuelCase{100, 0, 50, 100, 99, -1, 4},     // HP 0: 40 against 50, gap 10
                             DuelCase{100, 150, 90, 100, 99, 1, 4}));  // HP above 100 counts as 100

TEST(CBattle, ChanceByGap) {
    const int expected[] = {50, 75, 78, 81, 85, 89, 94, 99, 99, 99, 100, 100};
    for (int gap = 0; gap < 12; ++gap) {
        EXPECT_EQ(CBattle::ChanceByGap(gap), expected[gap]) << gap;
        EXPECT_EQ(CBattle::ChanceByGap(-gap), expected[gap]) << -gap;
    }
    EXPECT_EQ(CBattle::ChanceByGap(1000), 100);
}

struct GapLevelCase {
    int atkStrength, defStrength;  // both at full HP
    int result;
    int expectedLevel;
};

class GapLevelTable : public ::testing::TestWithParam<GapLevelCase> {};

TEST_P(GapLevelTable, ByGapWhenTheExpectedSideWins) {
    const GapLevelCase& c = GetParam();
    const CBattle battle;
    EXPECT_EQ(battle.GetManToManGapLevel(c.result, c.atkStrength, 100, c.defStrength, 100), c.expectedLevel);
}

INSTANTIATE_TEST_SUITE_P(Table, GapLevelTable,
                         ::testing::Values(
                             //           atk def result level
                             GapLevelCase{80, 80, 1, 0}, GapLevelCase{81, 80, 1, 0},  // 0-1
                             GapLevelCase{82, 80, 1, 1}, GapLevelCase{83, 80, 1, 1},  // 2-3
                             GapLevelCase{84, 80, 1, 2}, GapLevelCase{86, 80, 1, 2},  // 4-6
                             GapLevelCase{87, 80, 1, 3}, GapLevelCase{89, 80, 1, 3},  // 7-9
                             GapLevelCase{90, 80, 1, 4}, GapLevelCase{200, 0, 1, 4},  // 10 and more
                             GapLevelCase{80, 82, -1, 1},
                             GapLevelCase{80, 87, -1, 3},  // the defender stronger
                             GapLevelCase{80, 80, -1, 5},  // defender wins at gap 0
                             GapLevelCase{90, 80, -1, 5}, GapLevelCase{80, 90, 1, 5}));  // upsets

TEST(CBattle, FinishingBlowComesLast) {
    for (int result : {1, -1}) {
        ScriptedRandom random;
        // finishing hit 1; keys for winner hits 0 and 2, then for the two loser hits
        random.draws = {1, 999, 3, 998, 0};
        ScopedRandomSource scope(&random);
        CBattle battle;
        const std::vector<int> blows = battle.GetManToManBattlePattern(result, {0, 2, 4}, {1, 3});
        ASSERT_EQ(blows.size(), 5u);
        if (result == 1) {
            EXPECT_EQ(blows,
                      (std::vector<int>{9, 12, 7, 0, 5}));  // loser 3 (key 0), winner 4 (3) ... finisher 5
        } else {
            EXPECT_EQ(blows, (std::vector<int>{3, 13, 1, 6, 11}));
        }
    }
}

struct FinisherCase {
    int result;
    int hit;
    int expected;
};

class FinishingCodes : public ::testing::TestWithParam<FinisherCase> {};

TEST_P(FinishingCodes, BySideAndHit) {
    ScriptedRandom random;
    random.draws = {0};
    ScopedRandomSource scope(&random);
    CBattle battle;
    EXPECT_EQ(battle.GetManToManBattlePattern(GetParam().result, {GetParam().hit}, {}),
              std::vector<int>{GetParam().expected});
}

INSTANTIATE_TEST_SUITE_P(Table, FinishingCodes,
                         ::testing::Values(FinisherCase{1, 0, 4}, FinisherCase{1, 1, 4},
                                           FinisherCase{1, 2, 5}, FinisherCase{1, 3, 5},
                                           FinisherCase{1, 4, 12}, FinisherCase{-1, 0, 10},
                                           FinisherCase{-1, 1, 10}, FinisherCase{-1, 2, 11},
                                           FinisherCase{-1, 3, 11}, FinisherCase{-1, 4, 13}));

TEST(CBattle, PatternWithoutWinnerHitsHasNoFinishingBlow) {
    ScriptedRandom random;
    random.draws = {5, 2};
    ScopedRandomSource scope(&random);
    CBattle battle;
    EXPECT_EQ(battle.GetManToManBattlePattern(1, {}, {0, 4}), (std::vector<int>{13, 6}));
    EXPECT_EQ(random.drawsTaken, 2);
}

TEST(CBattle, PatternArrayFormChecksRoom) {
    ScriptedRandom random;
    random.draws = {0, 10};
    ScopedRandomSource scope(&random);
    CBattle battle;
    const int winners[] = {1};
    const int losers[] = {2};
    int small[1] = {-7};
    EXPECT_EQ(battle.GetManToManBattlePattern(1, winners, 1, losers, 1, small, 1), -1);
    EXPECT_EQ(small[0], -7);
    int out[2] = {};
    EXPECT_EQ(battle.GetManToManBattlePattern(1, winners, 1, losers, 1, out, 2), 0);
    EXPECT_EQ(out[0], 8);
    EXPECT_EQ(out[1], 4);
}

struct RoundsCase {
    int strength;  // at full HP: the effective strength
    std::vector<long> roundDraws;
    int expectedRounds;
};

class SiegeRounds : public ::testing::TestWithParam<RoundsCase> {};

TEST_P(SiegeRounds, ByEffectiveStrength) {
    const RoundsCase& c = GetParam();
    ScriptedRandom random;
    random.draws.assign(c.roundDraws.begin(), c.roundDraws.end());
    random.draws.push_back(0);  // damage jitter
    for (int i = 0; i < 4; ++i)
        random.draws.push_back(0);  // per-round jitter
    ScopedRandomSource scope(&random);
    CBattle battle;
    int damage = 0, rounds = 0, extra = -1;
    std::vector<int> losses;
    // Defence 39 against 1000 soldiers of size 2: 105 per round; the attacker is far richer.
    EXPECT_EQ(battle.SiegeBattle(c.strength, 100, 100000, 0, 39, 100, 1000, 0, 2, &damage, &rounds, &losses,
                                 &extra),
              1);
    EXPECT_EQ(rounds, c.expectedRounds);
    EXPECT_EQ(static_cast<int>(losses.size()), c.expectedRounds);
    EXPECT_EQ(extra, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, SiegeRounds,
                         ::testing::Values(RoundsCase{101, {}, 1}, RoundsCase{200, {}, 1},
                                           RoundsCase{100, {79}, 1},  // 87 - 7 = 80: a draw below 80
                                           RoundsCase{100, {80}, 2}, RoundsCase{91, {16}, 1},  // 87 - 70 = 17
                                           RoundsCase{91, {17}, 2}, RoundsCase{85, {}, 2},
                                           RoundsCase{80, {0}, 2}, RoundsCase{80, {80}, 3},
                                           RoundsCase{65, {}, 3}, RoundsCase{60, {87}, 3},  // 92 - 4 = 88
                                           RoundsCase{60, {88}, 4}, RoundsCase{40, {}, 4}));

TEST(CBattle, SiegeDamageSplitOverRounds) {
    ScriptedRandom random;
    // d = 85: two rounds. base 105, D = 210; jitter: 210 - 4.2 + 8 = 213; round 1: 105 - 2.1 + 3 = 105.
    random.draws = {8, 3};
    ScopedRandomSource scope(&random);
    CBattle battle;
    int damage = 0, rounds = 0, extra = 0;
    std::vector<int> losses;
    EXPECT_EQ(battle.SiegeBattle(85, 100, 5000, 0, 39, 100, 1000, 0, 2, &damage, &rounds, &losses, &extra),
              1);
    EXPECT_EQ(damage, 213);
    EXPECT_EQ(rounds, 2);
    EXPECT_EQ(losses, (std::vector<int>{105, 108}));
}

TEST(CBattle, SiegeBonusReducesDamage) {
    ScriptedRandom random;
    random.draws = {0};
    ScopedRandomSource scope(&random);
    CBattle battle;
    int damage = 0, rounds = 0, extra = 0;
    std::vector<int> losses;
    // d = 150: one round; base 1170 (defence 100, size 2, 1000 soldiers); 1170 - 23.4 -> 1146; -20 % -> 916.
    battle.SiegeBattle(150, 100, 5000, 20, 100, 100, 1000, 0, 2, &damage, &rounds, &losses, &extra);
    EXPECT_EQ(damage, 916);
    EXPECT_EQ(losses, std::vector<int>{916});
}

struct FailedSiegeCase {
    int attackerSoldiers;
    int fortressSoldiers;
    int expectedLoss;
};

class FailedSiege : public ::testing::TestWithParam<FailedSiegeCase> {};

TEST_P(FailedSiege, Losses) {
    const FailedSiegeCase& c = GetParam();
    ScriptedRandom random;
    random.draws = {0, 0, 0, 0, 0, 0};
    ScopedRandomSource scope(&random);
    CBattle battle;
    int damage = 0, rounds = 0, extra = 0;
    std::vector<int> losses;
    // d = 40: four rounds of a strong defence.
    EXPECT_EQ(battle.SiegeBattle(40, 100, c.attackerSoldiers, 0, 100, 100, c.fortressSoldiers, 0, 2, &damage,
                                 &rounds, &losses, &extra),
              -1);
    EXPECT_EQ(damage, c.expectedLoss);
    int sum = 0;
    for (int loss : losses)
        sum += loss;
    EXPECT_EQ(sum, damage);
    EXPECT_LE(rounds, 4);
}

INSTANTIATE_TEST_SUITE_P(Table, FailedSiege,
                         ::testing::Values(FailedSiegeCase{1000, 2000,
                                                           1000},  // fewer than the fortress: all lost
                                           FailedSiegeCase{3000, 2000, 2700},  // otherwise 90 %
                                           FailedSiegeCase{2000, 2000, 1800}));

}  // namespace
