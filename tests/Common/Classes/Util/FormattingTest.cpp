// Number, duration and string helpers, and the format checks for texts used as formats.
#include <gtest/gtest.h>

#include <climits>

#include "Common/Classes/Data/DataTestSupport.h"
#include "Common/Classes/Util/Formatting.h"

namespace {

class FormattingTest : public DataFileTest {
protected:
    // Loads texts (plain JSON) in the given language.
    void LoadTexts(NOTIONALCODE code, const std::string& json) {
        WritePlain(std::string("strings/") + TextManager::GetNationalPath(code) + "/systext.json", json);
        ASSERT_TRUE(TextManager::Instance()->InitializeFromJSON("strings/", "systext.json", code, false));
    }
};

TEST_F(FormattingTest, NumbersToText) {
    struct Case {
        std::string actual;
        const char* expected;
    };
    const Case cases[] = {
        {IntToString(-1234), "-1234"},
        {IntToString("pic_%02d.png", 7), "pic_07.png"},
        {Int64ToString(123456789012345LL), "123456789012345"},
        {IntToStringComma(1234567), "1,234,567"},
        {IntToStringComma(-1000), "-1,000"},
        {IntToStringComma(999), "999"},
        {IntToStringComma(0), "0"},
        {IntToStringComma(-999), "-999"},
        {IntToStringComma(1000), "1,000"},
        {IntToStringComma(INT_MIN), "-2,147,483,648"},
        {FloatToString(2.5f, 0), "2.5"},
        {FloatToString(2.5f, 9), "2.5"},
        {FloatToString(2.5f, 3), "2.500"},
        {FloatToString(2.5f, 8), "2.50000000"},
        {IntToAmountString(3), "x3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, c.expected);
}

TEST_F(FormattingTest, IntToManStringByLanguage) {
    struct Case {
        NOTIONALCODE language;
        int n;
        const char* expected;
    };
    const Case cases[] = {
        {NOTIONAL_KOR, 123456, "12m3456"},
        {NOTIONAL_KOR, 120000, "12m"},
        {NOTIONAL_KOR, 10005, "1m5"},
        {NOTIONAL_KOR, -123456, "-12m3456"},
        {NOTIONAL_KOR, -120000, "-12m"},
        {NOTIONAL_KOR, 9999, "9999"},
        {NOTIONAL_KOR, -9999, "-9999"},
        {NOTIONAL_KOR, 10000, "1m"},
        {NOTIONAL_JPN, 10000, "1n"},
        {NOTIONAL_CHN, 20005, "2n5"},
        {NOTIONAL_TWN, 20005, "2b5"},
        {NOTIONAL_ENG, 10000, "10,000"},
        {NOTIONAL_ENG, 123456, "123,456"},
        // No language chosen: no unit letter, so the digits are grouped instead of reading "25".
        {NOTIONAL_NONE, 20005, "20,005"},
        {NOTIONAL_KOR, INT_MIN, "-214748m3648"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        LoadTexts(c.language, "{}");
        EXPECT_EQ(IntToManString(c.n), c.expected);
    }
}

TEST_F(FormattingTest, Rounding) {
    struct Case {
        int actual;
        int expected;
    };
    const Case cases[] = {
        {RoundOff(-1.2f), 0},
        {RoundOff(1.5f), 2},
        {RoundOff(1.49f), 1},
        {GetRoundingUpValueFromPercent(150, 15), 23},
        {GetRoundingUpValueFromPercent(200, 15), 30},
        {GetRoundingUpValueFromPercent(3, 33), 1},
        {GetRoundingUpValueFromPercent(100, 10), 10},
        {GetRoundingUpValueFromPercent_Float(150.0f, 15.0f), 23},
    };
    for (std::size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
        EXPECT_EQ(cases[i].actual, cases[i].expected) << i;
}

TEST_F(FormattingTest, Durations) {
    struct Case {
        std::string actual;
        const char* expected;
    };
    const Case cases[] = {
        {std::to_string(secondToHour(3599)), "1"},
        {std::to_string(secondToHour(3600)), "2"},
        {std::to_string(secondToDay(86400)), "2"},
        {std::to_string(secondToMinute(59)), "1"},
        {std::to_string(secondToYear(365 * 86400)), "1"},
        {secondToMinuteStr(3725), "1:02"},
        {secondToMinuteStr(4200), "1:10"},
        {secondToString(3725), "2:05"},
        {secondToString(3670), "1:10"},
        {secondToStringColon(3725, 3), "1: 02: 05"},
        {secondToStringColon(3725, 2), "1: 02: "},
        {secondToStringColon(125, 2), "02: 05"},
        {secondToStringColon(125, 1), "02: "},
        {secondToStringColon(5, 1), "05"},
        {secondToStringColon(90000, 3), "25: 00: 00"},
        {secondToStringColon(3725, 0), ""},
        {secondToStringColon(3725, -1), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, c.expected);
}

TEST_F(FormattingTest, LocalisedDurationsAndRanks) {
    LoadTexts(NOTIONAL_ENG, R"({
        "textformat_time_week": "%dw", "textformat_time_day": "%dd", "textformat_time_hour": "%dh",
        "textformat_time_minute": "%dm", "textformat_time_second": "%ds",
        "rank_textformat_expire_time_day": "ends in %d days", "rank_textformat_expire_time_day_2": "%d days left",
        "rank_textformat_expire_time_second": "%d s", "rank_textformat_expire_time_end": "ended",
        "rank_type_ranking": "rank %d", "rank_type_cutline": "top %d%%",
        "rank_type_notenoughplaycount": "play more"})");
    struct Case {
        std::string actual;
        const char* expected;
    };
    const Case cases[] = {
        {secondToPeriod(7 * 86400 - 1), "6d"},
        {secondToPeriod(7 * 86400), "1w"},
        {secondToPeriod(59), "59s"},
        {secondToPeriod(3600), "1h"},
        {secondToPeriod(61), "1m"},
        {secondToExpireTime(0, true), "ended"},
        {secondToExpireTime(0, false), "ended"},
        {secondToExpireTime(2 * 86400, true), "ends in 2 days"},
        {secondToExpireTime(2 * 86400, false), "2 days left"},
        {secondToExpireTime(5, true), "5 s"},
        // A key without a text shows as the key itself.
        {secondToExpireTime(3600, false), "rank_textformat_expire_time_hour_2"},
        {secondToStringColonORday(2 * 86400 + 5, 3), "2d"},
        {secondToStringColonORday(125, 2), "02: 05"},
        {RankDataToString(0, 12), "rank 12"},
        {RankDataToString(1, 5), "top 5%"},
        {RankDataToString(2, 5), "play more"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, c.expected);
}

TEST_F(FormattingTest, FormattingGrowsWithoutReusingItsArguments) {
    const std::string long250(250, 'q');
    // Longer than the first 100-character attempt, with arguments after the long one: a second pass over
    // a consumed va_list would print garbage for them.
    struct Case {
        std::string actual;
        std::string expected;
    };
    const Case cases[] = {
        {FormatPrintf("%s", long250.c_str()), long250},
        {FormatPrintf("%s|%d|%s|%.2f", long250.c_str(), 42, "tail", 1.5), long250 + "|42|tail|1.50"},
        {FormatPrintf("%s", ""), ""},
        {FormatString("%s", long250), long250},
        {FormatString("%s|%d|%s|%.2f", long250, 42, "tail", 1.5), long250 + "|42|tail|1.50"},
        {FormatString(std::string("%d-%d"), 1, 2), "1-2"},
        {FormatString("%05.1f|%x|%c|%lld", 2.25, 255, 'A', 1234567890123LL), "002.2|ff|A|1234567890123"},
        {FormatString("no conversions"), "no conversions"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, c.expected);
}

TEST_F(FormattingTest, FormatStringWithATextAsFormat) {
    // The callers' pattern: a text of the data used as the format.
    LoadTexts(NOTIONAL_ENG, R"({"fmt_ok":"%d wins","fmt_stray":"%s%s%n%s wins %d %d"})");
    EXPECT_EQ(FormatString(TextManager::Instance()->GetText("fmt_ok"), 3), "3 wins");
    EXPECT_EQ(FormatString(TextManager::Instance()->GetText("fmt_stray"), 3), "3%s%n%s wins %d %d");
}

TEST_F(FormattingTest, TextsUsedAsFormatsCannotReachBeyondTheirArguments) {
    struct Case {
        const char* format;
        std::string actual;
        const char* expected;
    };
    const Case cases[] = {
        {"plain", SafeFormat("rank %d", {7}), "rank 7"},
        {"extra conversion", SafeFormat("%d and %d", {7}), "7 and %d"},
        {"string conversion on an int", SafeFormat("name %s", {7}), "name 7"},
        {"stray %s without arguments", SafeFormat("%s%s%s%s", {}), "%s%s%s%s"},
        {"%n never writes", SafeFormat("%n%d", {3}), "%n3"},
        {"star width", SafeFormat("%*d", {3}), "%*d"},
        {"unknown conversion", SafeFormat("%q %d", {3}), "%q 3"},
        {"trailing percent", SafeFormat("100%", {3}), "100%"},
        {"escaped percent", SafeFormat("%d%%", {50}), "50%"},
        {"int conversion on a real", SafeFormat("%d", {2.9}), "2"},
        {"real conversion on an int", SafeFormat("%.1f", {2}), "2.0"},
        {"length modifiers", SafeFormat("%ld %lld %hd", {1, 2, 3}), "1 2 3"},
        {"huge width stays text", SafeFormat("%999999d", {1}), "%999999d"},
        {"flags and width", SafeFormat("%05d|%-3d|%+d", {42, 7, 5}), "00042|7  |+5"},
        {"text argument", SafeFormat("%s!", {std::string("hi")}), "hi!"},
        {"hex", SafeFormat("%x", {255}), "ff"},
        {"IntToString checks too", IntToString("%s%s%n", 5), "5%s%n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.format;
    EXPECT_LE(SafeFormat("%999999d", {1}).size(), 100u);
}

TEST_F(FormattingTest, SplitAndPoints) {
    struct SplitCase {
        std::string text;
        const char* separators;
        std::vector<std::string> tokens;
    };
    const SplitCase splits[] = {
        {"a,,b,", ",", {"a", "b"}},       {"", ",", {}},         {",,,", ",", {}},
        {"a b;c", " ;", {"a", "b", "c"}}, {"abc", ",", {"abc"}},
    };
    for (SplitCase c : splits)
        EXPECT_EQ(split(c.text, c.separators), c.tokens) << c.text;

    struct PointCase {
        const char* text;
        engine::Vec2 point;
    };
    const PointCase points[] = {
        {"12,34", {12, 34}}, {"12", {0, 0}}, {"1,2,3", {0, 0}}, {"-5, 7", {-5, 7}}, {"", {0, 0}},
    };
    for (const PointCase& c : points)
        EXPECT_EQ(StringToPoint(c.text), c.point) << c.text;

    std::string mixed = "AbC-Z[@";
    StringToLower(mixed);
    EXPECT_EQ(mixed, "abc-z[@");
    EXPECT_EQ(toLower('Q'), 'q');
    EXPECT_EQ(toLower('@'), '@');
}

TEST_F(FormattingTest, ClockDifferencesAreSmallAndNonNegative) {
    const double a = getTime();
    const double b = getTime();
    EXPECT_GE(b - a, 0.0);
    EXPECT_LT(b - a, 1000.0);
}

}  // namespace
