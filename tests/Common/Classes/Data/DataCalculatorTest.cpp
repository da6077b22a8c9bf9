// The derived lord and fortress values, with their single-precision constants.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Common/Classes/Data/DataCalculator.h"

namespace {

TEST(DataCalculatorTest, IntegerResults) {
    using DataCalculator::Data;
    using DataCalculator::FortressData;
    using DataCalculator::LordData;
    struct Case {
        const char* what;
        int actual;
        int expected;
    };
    const Case cases[] = {
        {"percent 7 of 50", Data.GetValueFromPercent(7, 50), 3},
        {"percent -7 of 50", Data.GetValueFromPercent(-7, 50), -3},
        {"percent 200 of 15", Data.GetValueFromPercent(200, 15), 30},
        {"recruiting 101, 0", LordData.GetRecruiting(101, 0), 50},
        {"recruiting 100, 10", LordData.GetRecruiting(100, 10), 51},
        {"size requirement 1000, 100", LordData.GetFortressSizeReq(1000, 100), 699},
        {"size requirement 1000, 0", LordData.GetFortressSizeReq(1000, 0), 1000},
        {"tax 1000, 2", FortressData.GetTax(1000, 2), 3000},
        {"tax 1000, 1", FortressData.GetTax(1000, 1), 2000},
        {"tax 1000, 0", FortressData.GetTax(1000, 0), 1000},
        {"tax 1000, -1", FortressData.GetTax(1000, -1), 1000},
        {"tribute 1000, 15, 1.0", FortressData.GetTributeMilitary(1000, 15, 1.0), 150},
        {"tribute 333, 33, 1.1", FortressData.GetTributeMilitary(333, 33, 1.1), 120},
        {"library at 0, draw 0", LordDataCalc::LibraryBonusFromDraw(0, 0), 0},
        {"library at 10, draw 0", LordDataCalc::LibraryBonusFromDraw(10, 0), 2},
        {"library at 10, draw 30", LordDataCalc::LibraryBonusFromDraw(10, 30), 2},
        {"library at 10, draw 31", LordDataCalc::LibraryBonusFromDraw(10, 31), 1},
        {"library at 10, draw 90", LordDataCalc::LibraryBonusFromDraw(10, 90), 1},
        {"library at 10, draw 91", LordDataCalc::LibraryBonusFromDraw(10, 91), 0},
        {"library at 10, draw 999", LordDataCalc::LibraryBonusFromDraw(10, 999), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.what;
}

TEST(DataCalculatorTest, RatesUseTheWidenedFloatConstants) {
    using DataCalculator::FortressData;
    using DataCalculator::LordData;
    struct Case {
        const char* what;
        double actual;
        double expected;
    };
    const Case cases[] = {
        {"military bonus 10", LordData.GetFortressMilitaryBonus(10), 10 * static_cast<double>(0.003f)},
        {"tax rate 10", LordData.GetFortressTaxRate(10), 1 + 10 * static_cast<double>(0.004f)},
        {"tribute rate 10", LordData.GetTributeMilitaryRate(10), 1 + 10 * static_cast<double>(0.01f)},
        {"dice speed 10", LordData.GetDiceControllSpeedRate(10), 1 - 10 * static_cast<double>(0.002f)},
        {"casino alt", LordData.GetCasinoBonusPercent(10, true), 10 * static_cast<double>(0.4f)},
        {"casino", LordData.GetCasinoBonusPercent(10, false), 5.0},
        {"recovery", LordData.GetGeneralRecoveryBonusPercent(10), 10 * static_cast<double>(0.8f)},
        {"auto dice", LordData.GetAutoDiceRate(10), 25.0},
        {"united 0", FortressData.GetUnitedBonusRate(0), 1.0},
        {"united 1", FortressData.GetUnitedBonusRate(1), 2.0},
        {"united 5", FortressData.GetUnitedBonusRate(5), 3.0},
        {"united -1", FortressData.GetUnitedBonusRate(-1), 1.0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.what;
    // Not the decimal constant: 0.003f widened is 0.003000000026077032.
    EXPECT_NE(LordData.GetFortressMilitaryBonus(1), 0.003);
}

TEST(DataCalculatorTest, LibraryBonusDrawsFromTheCLibraryGenerator) {
    srand48(12345);
    int counts[3] = {};
    for (int i = 0; i < 20000; ++i)
        ++counts[DataCalculator::LordData.GetLibraryBonus(10)];
    // 31 and 60 chances in 1000.
    EXPECT_NEAR(counts[2] / 20000.0, 0.031, 0.006);
    EXPECT_NEAR(counts[1] / 20000.0, 0.060, 0.008);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(DataCalculator::LordData.GetLibraryBonus(0), 0);
}

}  // namespace
