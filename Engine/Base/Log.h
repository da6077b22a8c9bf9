// The engine log and the assertion log.
//
// log() writes printf-style lines to standard error. The assertion log collects layout-binding
// and similar programming faults; tests read it back. A hook can capture every line (tests).
// Thread-safe.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error, Assert };

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The assertion log: a line that marks a programming or asset fault.
void logAssert(const char* format, ...) __attribute__((format(printf, 1, 2)));

using LogHook = std::function<void(LogLevel, const std::string&)>;
// Replaces the hook that sees every line (nullptr removes it). Lines still reach standard error
// unless quiet is set.
void setLogHook(LogHook hook, bool quiet = false);

// Lines written to the assertion log since the last clear.
std::vector<std::string> assertionLog();
void clearAssertionLog();

}  // namespace engine
