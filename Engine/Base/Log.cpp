#include "Engine/Base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    LogHook hook;
    bool quiet = false;
    std::vector<std::string> assertions;
};

LogState& state() {
    static LogState s;
    return s;
}

void write(LogLevel level, const char* format, va_list args) {
    char stackBuffer[1024];
    va_list copy;
    va_copy(copy, args);
    int needed = std::vsnprintf(stackBuffer, sizeof stackBuffer, format, copy);
    va_end(copy);
    std::string line;
    if (needed < 0) {
        line = "(unformattable log line)";
    } else if (static_cast<size_t>(needed) < sizeof stackBuffer) {
        line.assign(stackBuffer, static_cast<size_t>(needed));
    } else {
        line.resize(static_cast<size_t>(needed) + 1);
        std::vsnprintf(line.data(), line.size(), format, args);
        line.resize(static_cast<size_t>(needed));
    }

    LogState& s = state();
    LogHook hook;
    bool quiet;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (level == LogLevel::Assert) s.assertions.push_back(line);
        hook = s.hook;
        quiet = s.quiet;
    }
    if (hook) hook(level, line);
    if (!quiet) {
        static const char* const prefix[] = {"", "warning: ", "error: ", "assert: "};
        std::fprintf(stderr, "%s%s\n", prefix[static_cast<int>(level)], line.c_str());
    }
}

}  // namespace

#define ENGINE_LOG_BODY(level)  \
    va_list args;               \
    va_start(args, format);     \
    write(level, format, args); \
    va_end(args)

void log(const char* format, ...) {
    ENGINE_LOG_BODY(LogLevel::Info);
}
void logWarning(const char* format, ...) {
    ENGINE_LOG_BODY(LogLevel::Warning);
}
void logError(const char* format, ...) {
    ENGINE_LOG_BODY(LogLevel::Error);
}
void logAssert(const char* format, ...) {
    ENGINE_LOG_BODY(LogLevel::Assert);
}

#undef ENGINE_LOG_BODY

void setLogHook(LogHook hook, bool quiet) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.hook = std::move(hook);
    s.quiet = quiet;
}

std::vector<std::string> assertionLog() {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.assertions;
}

void clearAssertionLog() {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.assertions.clear();
}

}  // namespace engine
