#include "Common/Classes/Util/Formatting.h"

#include <sys/time.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "Common/Classes/Manager/TextManager.h"
#include "Engine/Base/Log.h"

namespace {

// Largest result FormatString grows to (guards against a runaway vsnprintf failure loop).
constexpr std::size_t kFormatLimit = 1u << 24;

const char* Text(const char* key) {
    return TextManager::Instance()->GetText(key);
}

bool IsFlag(char c) {
    return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// snprintf of one value with a conversion pattern built here.
template <typename T>
void AppendOne(std::string& out, const std::string& pattern, T value) {
    char buffer[512];
    const int n = std::snprintf(buffer, sizeof(buffer), pattern.c_str(), value);
    if (n < 0) return;
    if (static_cast<std::size_t>(n) < sizeof(buffer)) {
        out.append(buffer, static_cast<std::size_t>(n));
        return;
    }
    std::string big(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(big.data(), big.size(), pattern.c_str(), value);
    big.pop_back();
    out += big;
}

}  // namespace

std::string SafeFormat(const std::string& format, std::initializer_list<FormatArg> args) {
    std::string out;
    out.reserve(format.size() + 16);
    auto next = args.begin();
    const std::size_t size = format.size();
    std::size_t i = 0;
    while (i < size) {
        const char c = format[i];
        if (c != '%') {
            out.push_back(c);
            ++i;
            continue;
        }
        if (i + 1 < size && format[i + 1] == '%') {
            out.push_back('%');
            i += 2;
            continue;
        }
        // %[flags][width][.precision][length]conversion; widths and precisions are capped at two digits.
        std::size_t j = i + 1;
        std::string flags, width, precision;
        while (j < size && IsFlag(format[j]) && flags.size() < 5)
            flags.push_back(format[j++]);
        while (j < size && IsDigit(format[j]) && width.size() < 2)
            width.push_back(format[j++]);
        bool hasPrecision = false;
        if (j < size && format[j] == '.') {
            hasPrecision = true;
            ++j;
            while (j < size && IsDigit(format[j]) && precision.size() < 2)
                precision.push_back(format[j++]);
        }
        while (j < size && (format[j] == 'l' || format[j] == 'h' || format[j] == 'z' || format[j] == 'j' ||
                            format[j] == 't' || format[j] == 'L')) {
            ++j;
        }
        const char conversion = j < size ? format[j] : '\0';
        const bool integerConversion = conversion == 'd' || conversion == 'i' || conversion == 'u' ||
                                       conversion == 'x' || conversion == 'X' || conversion == 'o' ||
                                       conversion == 'c';
        const bool realConversion = conversion == 'f' || conversion == 'F' || conversion == 'e' ||
                                    conversion == 'E' || conversion == 'g' || conversion == 'G';
        const bool textConversion = conversion == 's';
        if ((!integerConversion && !realConversion && !textConversion) || next == args.end()) {
            // Not a conversion we run (or nothing left to show): keep it as text.
            const std::size_t end = j < size ? j + 1 : size;
            out.append(format, i, end - i);
            i = end;
            continue;
        }
        const FormatArg& arg = *next++;
        std::string pattern = "%" + flags + width + (hasPrecision ? "." + precision : std::string());
        if (integerConversion) {
            long long value = arg.kind() == FormatArg::Kind::Integer ? arg.integer()
                              : arg.kind() == FormatArg::Kind::Real  ? static_cast<long long>(arg.real())
                                                                     : std::atoll(arg.text().c_str());
            if (conversion == 'c') {
                AppendOne(out, pattern + "c", static_cast<int>(static_cast<unsigned char>(value)));
            } else if (conversion == 'd' || conversion == 'i') {
                AppendOne(out, pattern + "lld", value);
            } else {
                AppendOne(out, pattern + "ll" + conversion, static_cast<unsigned long long>(value));
            }
        } else if (realConversion) {
            double value = arg.kind() == FormatArg::Kind::Real ? arg.real()
                           : arg.kind() == FormatArg::Kind::Integer
                               ? static_cast<double>(arg.integer())
                               : std::strtod(arg.text().c_str(), nullptr);
            AppendOne(out, pattern + conversion, value);
        } else {
            std::string value = arg.kind() == FormatArg::Kind::Text      ? arg.text()
                                : arg.kind() == FormatArg::Kind::Integer ? std::to_string(arg.integer())
                                                                         : std::to_string(arg.real());
            AppendOne(out, pattern + "s", value.c_str());
        }
        i = j + 1;
    }
    return out;
}

std::string FormatPrintfV(const char* format, va_list args) {
    if (format == nullptr) return std::string();
    std::string result(100, '\0');
    for (;;) {
        // Each attempt formats from its own copy: a va_list cannot be walked twice.
        va_list attempt;
        va_copy(attempt, args);
        const int n = std::vsnprintf(result.data(), result.size(), format, attempt);
        va_end(attempt);
        if (n >= 0 && static_cast<std::size_t>(n) < result.size()) {
            result.resize(static_cast<std::size_t>(n));
            return result;
        }
        const std::size_t wanted = n >= 0 ? static_cast<std::size_t>(n) + 1 : result.size() * 2;
        if (wanted > kFormatLimit) {
            engine::logWarning("FormatPrintf: result longer than %zu characters, dropped", kFormatLimit);
            return std::string();
        }
        result.resize(wanted);
    }
}

std::string FormatPrintf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string result = FormatPrintfV(format, args);
    va_end(args);
    return result;
}

std::string IntToString(int n) {
    return std::to_string(n);
}

std::string IntToString(const char* format, int n) {
    std::string text = SafeFormat(format != nullptr ? format : "", {n});
    if (text.size() > 127) text.resize(127);
    return text;
}

std::string Int64ToString(long long n) {
    return std::to_string(n);
}

std::string IntToStringComma(int n) {
    const long long value = n;
    const std::string digits = std::to_string(value < 0 ? -value : value);
    std::string out;
    const std::size_t lead = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
    out.append(digits, 0, lead);
    for (std::size_t i = lead; i < digits.size(); i += 3) {
        out.push_back(',');
        out.append(digits, i, 3);
    }
    return n < 0 ? "-" + out : out;
}

std::string FloatToString(float v, int digits) {
    static const char* const kFormats[9] = {"%.1f", "%.1f", "%.2f", "%.3f", "%.4f",
                                            "%.5f", "%.6f", "%.7f", "%.8f"};
    const char* format = digits >= 1 && digits <= 8 ? kFormats[digits] : kFormats[1];
    char buffer[400];
    std::snprintf(buffer, sizeof(buffer), format, static_cast<double>(v));
    return buffer;
}

std::string IntToAmountString(int n) {
    return FormatString("x%d", n);
}

// Language 3 (English) groups digits with commas. The others write the number in units of ten thousand
// with their unit letter: Korean "m", simplified Chinese and Japanese "n", traditional Chinese "b"; the
// remainder is not zero-padded (123456 -> 12m3456, 120000 -> 12m, 10005 -> 1m5). A language without a
// letter (none chosen) also groups with commas: without a letter the short form cannot be read.
std::string IntToManString(int n) {
    const char* letter = nullptr;
    switch (TextManager::Instance()->GetLocationCode()) {
        case NOTIONAL_KOR:
            letter = "m";
            break;
        case NOTIONAL_CHN:
            letter = "n";
            break;
        case NOTIONAL_TWN:
            letter = "b";
            break;
        case NOTIONAL_JPN:
            letter = "n";
            break;
        default:
            letter = nullptr;
            break;
    }
    if (letter == nullptr) return IntToStringComma(n);
    const long long value = n;
    if (value > 9999 || value < -9999) {
        const long long q = value / 10000;
        const long long r = (value < 0 ? -value : value) % 10000;
        return r == 0 ? FormatPrintf("%lld%s", q, letter) : FormatPrintf("%lld%s%lld", q, letter, r);
    }
    return FormatPrintf("%d", n);
}

std::string RankDataToString(int kind, int value) {
    if (kind == 0) return SafeFormat(Text("rank_type_ranking"), {value});
    if (kind == 1) return SafeFormat(Text("rank_type_cutline"), {value});
    return Text("rank_type_notenoughplaycount");
}

int RoundOff(float x) {
    return static_cast<int>(static_cast<double>(x) + 0.5);
}

int GetRoundingUpValueFromPercent(int value, int percent) {
    return GetRoundingUpValueFromPercent_Float(static_cast<float>(value), static_cast<float>(percent));
}

int GetRoundingUpValueFromPercent_Float(float value, float percent) {
    const float x = value * percent * 0.01f;
    int r = static_cast<int>(x);
    if (static_cast<int>(x * 100.0f) != static_cast<int>(static_cast<float>(r) * 100.0f)) {
        r = static_cast<int>(static_cast<double>(x) + 1.0);
    }
    return r;
}

int secondToDay(int s) {
    return s / 86400 + 1;
}

int secondToYear(int s) {
    return secondToDay(s) / 365;
}

int secondToHour(int s) {
    return s / 3600 + 1;
}

int secondToMinute(int s) {
    return s / 60 + 1;
}

std::string secondToMinuteStr(int s) {
    const int h = s / 3600;
    const int m = s % 3600 / 60;
    return FormatPrintf(m > 9 ? "%d:%d" : "%d:0%d", h, m);
}

std::string secondToString(int s) {
    const int r = s % 86400 % 3600;
    return FormatPrintf(r % 60 > 9 ? "%d:%d" : "%d:0%d", r / 60, r % 60);
}

// H counts all hours (days included). The separator is ": "; a field cut off by parts leaves its
// separator: (3725, 2) -> "1: 02: ", (125, 1) -> "02: ", (5, 1) -> "05"; parts <= 0 -> "".
std::string secondToStringColon(int s, int parts) {
    const int h = s / 3600;
    const int r = s % 86400 % 3600;
    const int m = r / 60;
    const int sec = r % 60;
    int count = 0;
    std::string text;
    if (parts > 0 && h > 0) {
        text += FormatPrintf("%d: ", h);
        text += FormatPrintf("%02d: ", m);
        count = 2;
    } else if (parts > 0 && m > 0) {
        text += FormatPrintf("%02d: ", m);
        count = 1;
    }
    if (count < parts && sec >= 0) text += FormatPrintf("%02d", sec);
    return text;
}

std::string secondToStringColonORday(int s, int parts) {
    const int d = s / 86400;
    if (d > 0) return SafeFormat(Text("textformat_time_day"), {d});
    return secondToStringColon(s, parts);
}

std::string secondToPeriod(int s) {
    if (const int w = s / 604800; w != 0) return SafeFormat(Text("textformat_time_week"), {w});
    if (const int d = s / 86400; d != 0) return SafeFormat(Text("textformat_time_day"), {d});
    if (const int h = s / 3600; h != 0) return SafeFormat(Text("textformat_time_hour"), {h});
    if (const int m = s / 60; m != 0) return SafeFormat(Text("textformat_time_minute"), {m});
    return SafeFormat(Text("textformat_time_second"), {s});
}

std::string secondToExpireTime(int s, bool first) {
    const std::string suffix = first ? "" : "_2";
    auto text = [&](const char* unit) {
        return std::string(Text(("rank_textformat_expire_time_" + std::string(unit) + suffix).c_str()));
    };
    // GetText returns the key itself when there is no text: copy before the temporary key dies.
    if (const int w = s / 604800; w != 0) return SafeFormat(text("week"), {w});
    if (const int d = s / 86400; d != 0) return SafeFormat(text("day"), {d});
    if (const int h = s / 3600; h != 0) return SafeFormat(text("hour"), {h});
    if (const int m = s / 60; m != 0) return SafeFormat(text("minute"), {m});
    if (s > 0) return SafeFormat(text("second"), {s});
    return Text("rank_textformat_expire_time_end");
}

std::vector<std::string> split(std::string& text, std::string separators) {
    std::vector<std::string> tokens;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = text.find_first_not_of(separators, pos);
        if (start == std::string::npos) break;
        std::size_t end = text.find_first_of(separators, start);
        if (end == std::string::npos) end = text.size();
        tokens.push_back(text.substr(start, end - start));
        pos = end;
    }
    return tokens;
}

engine::Vec2 StringToPoint(const std::string& text) {
    std::string copy = text;
    const std::vector<std::string> tokens = split(copy, ",");
    if (tokens.size() != 2) return engine::Vec2(0.0f, 0.0f);
    return engine::Vec2(static_cast<float>(std::atoi(tokens[0].c_str())),
                        static_cast<float>(std::atoi(tokens[1].c_str())));
}

char toLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

void StringToLower(std::string& s) {
    for (char& c : s)
        c = toLower(c);
}

double getTime() {
    timeval now{};
    gettimeofday(&now, nullptr);
    const std::uint32_t ms = static_cast<std::uint32_t>(static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                                                        static_cast<std::uint64_t>(now.tv_usec) / 1000u);
    return static_cast<double>(static_cast<std::int32_t>(ms));
}
