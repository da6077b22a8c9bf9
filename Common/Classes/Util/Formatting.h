// Number, duration and string helpers for display text, and the clock.
//
// Two ways to format:
//   FormatString(format, ...)  printf-style with typed arguments, through SafeFormat: safe for any format.
//   FormatPrintf(format, ...)  plain printf for literal formats (checked by the compiler).
//   SafeFormat(format, {args}) for formats that come from data (texts of TextManager, table cells): the
//                              format is parsed here and each conversion takes the next argument of the
//                              typed list. "%n", "*" widths, unknown conversions and conversions without
//                              an argument are copied to the output as text; a conversion whose argument
//                              has another type converts the argument; extra arguments are ignored.
//                              No text can make it read or write memory it does not own.
//
// Functions that read texts use TextManager (GL thread). Stateless otherwise.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "Engine/Base/Geometry.h"

// One argument of SafeFormat.
class FormatArg {
public:
    enum class Kind { Integer, Real, Text };

    FormatArg(int v) : m_kind(Kind::Integer), m_integer(v) {}
    FormatArg(unsigned v) : m_kind(Kind::Integer), m_integer(v) {}
    FormatArg(long v) : m_kind(Kind::Integer), m_integer(v) {}
    FormatArg(long long v) : m_kind(Kind::Integer), m_integer(v) {}
    FormatArg(unsigned long v) : m_kind(Kind::Integer), m_integer(static_cast<long long>(v)) {}
    FormatArg(unsigned long long v) : m_kind(Kind::Integer), m_integer(static_cast<long long>(v)) {}
    FormatArg(double v) : m_kind(Kind::Real), m_real(v) {}
    FormatArg(float v) : m_kind(Kind::Real), m_real(v) {}
    FormatArg(const char* v) : m_kind(Kind::Text), m_text(v != nullptr ? v : "") {}
    FormatArg(const std::string& v) : m_kind(Kind::Text), m_text(v) {}

    Kind kind() const { return m_kind; }
    long long integer() const { return m_integer; }
    double real() const { return m_real; }
    const std::string& text() const { return m_text; }

private:
    Kind m_kind;
    long long m_integer = 0;
    double m_real = 0.0;
    std::string m_text;
};

std::string SafeFormat(const std::string& format, std::initializer_list<FormatArg> args);

// printf-style formatting of any length. The format may come from data (a text of TextManager): it goes
// through SafeFormat, so a stray or extra conversion shows as text and never reads a missing argument.
template <typename... Args>
std::string FormatString(const std::string& format, const Args&... args) {
    return SafeFormat(format, {FormatArg(args)...});
}

// printf itself, for formats written in the code (checked by the compiler): any length; each attempt
// formats from its own copy of the argument list.
std::string FormatPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatPrintfV(const char* format, va_list args) __attribute__((format(printf, 1, 0)));

// --- numbers to text ------------------------------------------------------------------------------
std::string IntToString(int n);
// The caller's format with one int (through SafeFormat), at most 127 characters.
std::string IntToString(const char* format, int n);
std::string Int64ToString(long long n);
// Digits of |n| in groups of three with ",", "-" in front when negative: 1234567 -> 1,234,567.
std::string IntToStringComma(int n);
// "%.<digits>f" for digits 1..8, "%.1f" otherwise.
std::string FloatToString(float v, int digits);
// "x<n>".
std::string IntToAmountString(int n);
// Short form in units of ten thousand with the current language's unit letter (see Formatting.cpp).
std::string IntToManString(int n);
// kind 0: text "rank_type_ranking" with value; 1: "rank_type_cutline"; else "rank_type_notenoughplaycount".
std::string RankDataToString(int kind, int value);

// --- numbers ----------------------------------------------------------------------------------------
// (int)(x + 0.5), truncating towards zero.
int RoundOff(float x);
// The percentage of a value rounded up at hundredth resolution, in single precision: 150 at 15 -> 23.
int GetRoundingUpValueFromPercent(int value, int percent);
int GetRoundingUpValueFromPercent_Float(float value, float percent);

// --- durations (seconds in) ----------------------------------------------------------------------------
int secondToDay(int s);     // s / 86400 + 1
int secondToYear(int s);    // secondToDay(s) / 365
int secondToHour(int s);    // s / 3600 + 1
int secondToMinute(int s);  // s / 60 + 1
// "H:MM"-like hours and minutes: 3725 -> 1:02.
std::string secondToMinuteStr(int s);
// Minutes and seconds within the hour: 3725 -> 2:05.
std::string secondToString(int s);
// Up to parts colon fields "H: MM: SS" (see Formatting.cpp): (3725, 3) -> "1: 02: 05".
std::string secondToStringColon(int s, int parts);
// The day text when s covers a day or more, otherwise secondToStringColon.
std::string secondToStringColonORday(int s, int parts);
// The largest non-zero unit (week, day, hour, minute, second) with its text.
std::string secondToPeriod(int s);
// Like secondToPeriod with the expiry texts ("_2" forms when first is false); the end text at 0.
std::string secondToExpireTime(int s, bool first);

// --- strings -------------------------------------------------------------------------------------------
// Maximal runs of characters not in separators; empty tokens never appear.
std::vector<std::string> split(std::string& text, std::string separators);
// "12,34" -> (12, 34); any other number of tokens -> (0, 0).
engine::Vec2 StringToPoint(const std::string& text);
char toLower(char c);
void StringToLower(std::string& s);

// --- clock -------------------------------------------------------------------------------------------------
// Wall clock in milliseconds modulo 2^32 read as signed 32-bit; only differences are meaningful.
double getTime();
