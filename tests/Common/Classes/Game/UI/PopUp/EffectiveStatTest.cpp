// The effective-stat rule shared by the battle screens: the HP factor, the truncated and rounded
// values, and the condition bands.
#include <gtest/gtest.h>

#include "Common/Classes/Game/UI/PopUp/Match/GeneralCondition.h"
#include "Common/Classes/Util/SortCompare.h"

namespace {

struct StatCase {
    int hp;
    int stat;
    int truncated;
    int rounded;
    GeneralCondition::Type condition;
};

class EffectiveStatTest : public ::testing::TestWithParam<StatCase> {};

TEST_P(EffectiveStatTest, WeakensBelowFullHealth) {
    const StatCase& c = GetParam();
    EXPECT_EQ(EffectiveGeneralStat(c.stat, c.hp), c.truncated);
    EXPECT_EQ(RoundedEffectiveGeneralStat(c.stat, c.hp), c.rounded);
    EXPECT_EQ(GeneralCondition::Of(c.hp), c.condition);
}

INSTANTIATE_TEST_SUITE_P(
    Bands, EffectiveStatTest,
    ::testing::Values(StatCase{120, 80, 80, 80, GeneralCondition::Fresh},
                      StatCase{100, 80, 80, 80, GeneralCondition::Fresh},
                      StatCase{99, 80, 79, 80, GeneralCondition::Tired},      // 79.52
                      StatCase{50, 80, 56, 56, GeneralCondition::Tired},      // 80 x 0.7
                      StatCase{50, 75, 52, 53, GeneralCondition::Tired},      // 52.5: truncated or rounded up
                      StatCase{49, 80, 55, 56, GeneralCondition::Exhausted},  // 55.52
                      StatCase{0, 80, 32, 32, GeneralCondition::Exhausted},   // factor 0.4
                      StatCase{-30, 80, 32, 32, GeneralCondition::Exhausted}));

TEST(EffectiveStatFactorTest, IsSinglePrecisionInTheRulesOrder) {
    EXPECT_FLOAT_EQ(GeneralHpFactor(99), 0.994f);
    EXPECT_FLOAT_EQ(GeneralHpFactor(50), 0.7f);
    EXPECT_FLOAT_EQ(GeneralHpFactor(0), 0.4f);
    EXPECT_FLOAT_EQ(GeneralHpFactor(250), 1.0f);
    // The same rule orders the general lists.
    EXPECT_EQ(EffectiveGeneralStatValue(80, 100), 80.0f);
}

}  // namespace
