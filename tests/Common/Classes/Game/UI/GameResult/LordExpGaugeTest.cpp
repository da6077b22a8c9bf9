// The lord gauge's plan from the "exp_lord" rows (a level span of 0 at the top level divides nothing)
// and its run at one gauge per second with level-ups.
#include <gtest/gtest.h>

#include <cmath>

#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/LordExpGauge.h"

namespace {

// Grade 2: level 1 from 0 (span 100), 2 from 100 (200), 3 from 300 (span 0: the top level).
ExpLordData Table() {
    // Built from text cells in the order of the columns, so the table goes through its own
    // parsing.
    tagDataTable raw;
    raw.columns = {"grade", "level", "exp", "span"};
    for (const auto& row : std::vector<std::vector<std::string>>{
             {"2", "1", "0", "100"}, {"2", "2", "100", "200"}, {"2", "3", "300", "0"}})
        raw.rows.push_back(tagValueSet{row});
    ExpLordData table;
    table.ConstructFrom(raw);
    return table;
}

// The level and experience are those after the gain; the start of the gauge has to be worked back
// from experience minus gained.
struct PlanCase {
    const char* name;
    int level;
    int experience;
    int gained;
    float start;
    float target;
    int levelUps;
    bool top;
};

class GaugePlan : public ::testing::TestWithParam<PlanCase> {};

TEST_P(GaugePlan, TheGaugeStartsWhereTheExperienceWasAndEndsWhereItIs) {
    const PlanCase& c = GetParam();
    const ExpLordData table = Table();
    const LordExpGauge::Plan plan = LordExpGauge::Make(&table, 2, c.level, c.experience, c.gained);
    EXPECT_FLOAT_EQ(plan.start, c.start);
    EXPECT_FLOAT_EQ(plan.target, c.target);
    EXPECT_EQ(plan.levelUps, c.levelUps);
    EXPECT_EQ(plan.topReached, c.top);
    // A division by the top level's span of 0 would show here as infinity or NaN.
    EXPECT_TRUE(std::isfinite(plan.start) && std::isfinite(plan.target));
}

// First case: 250 - 50 = 200, and level 2 runs from 100 over 200, so the gauge goes from 100/200 =
// 0.5 to 150/200 = 0.75. Second: 300 - 260 = 40 lies in level 1 at 40/100 = 0.4, and passing 100
// and 300 makes two level-ups. Third: 330 is already past 300, so the gauge is full at both ends
// with no level-up.
INSTANTIATE_TEST_SUITE_P(Cases, GaugePlan,
                         ::testing::Values(PlanCase{"inside_a_level", 2, 250, 50, 0.5f, 0.75f, 0, false},
                                           PlanCase{"two_level_ups", 3, 300, 260, 0.4f, 1.0f, 2, true},
                                           PlanCase{"at_the_top_already", 3, 350, 20, 1.0f, 1.0f, 0, true},
                                           PlanCase{"nothing_gained", 1, 30, 0, 0.3f, 0.3f, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GaugeFraction, ASpanOfZeroOrNoTableReadsAsAFullGauge) {
    const ExpLordData table = Table();
    EXPECT_FLOAT_EQ(LordExpGauge::Fraction(&table, 2, 3, 300), 1.0f);
    // With no span the experience does not matter, however far it lies past the level's start.
    EXPECT_FLOAT_EQ(LordExpGauge::Fraction(&table, 2, 3, 12345), 1.0f);
    EXPECT_FLOAT_EQ(LordExpGauge::Fraction(nullptr, 2, 1, 50), 1.0f);
    EXPECT_FLOAT_EQ(LordExpGauge::Fraction(&table, 2, 2, 150), 0.25f);
}

TEST(GaugeRun, ItFillsToFullPerLevelUpThenToTheTarget) {
    LordGaugeRun run;
    // The arguments are the start, the target, the level-ups and whether the top is reached.
    run.Start(0.5f, 0.25f, 2, false);
    int levelUps = 0;
    int steps = 0;
    // Declared outside the loop so that the last step can be checked after it.
    LordGaugeRun::Step step;
    // The limit of 1000 ends the test even if the run never stops.
    while (run.IsRunning() && steps < 1000) {
        step = run.Advance(0.01f);
        if (step.levelUp) ++levelUps;
        ++steps;
    }
    EXPECT_TRUE(step.stopped);
    EXPECT_EQ(levelUps, 2);
    EXPECT_FLOAT_EQ(run.GetValue(), 0.25f);
    // The tolerance allows for rounding, as 0.01 has no exact float value and the sums may cross a
    // full gauge a step early or late.
    EXPECT_NEAR(steps, 50 + 100 + 25, 2) << "0.5 + 1 + 0.25 gauges at one per second";
}

TEST(GaugeRun, AtTheTopItStopsFullAfterTheLastLevelUp) {
    LordGaugeRun run;
    // The target of 0.2 is not used at the top: the run covers only the 0.1 left to full, about 10
    // steps of 0.01, and stays there.
    run.Start(0.9f, 0.2f, 1, true);
    int steps = 0;
    while (run.IsRunning() && steps < 1000) {
        run.Advance(0.01f);
        ++steps;
    }
    EXPECT_FLOAT_EQ(run.GetValue(), 1.0f);
    EXPECT_NEAR(steps, 10, 1);
    EXPECT_FLOAT_EQ(LordGaugeRun::Scale(run.GetValue(), 58.0f), 58.0f);
    // The value is held between 0 and 1 before scaling, so -0.5 gives 0 and 2 gives the full 58.
    EXPECT_FLOAT_EQ(LordGaugeRun::Scale(-0.5f, 58.0f), 0.0f);
    EXPECT_FLOAT_EQ(LordGaugeRun::Scale(2.0f, 58.0f), 58.0f);
}

}  // namespace
