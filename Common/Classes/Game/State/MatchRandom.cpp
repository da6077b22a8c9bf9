#include "Common/Classes/Game/State/MatchRandom.h"

#include <cstdlib>

long SystemRandomSource::Lrand48() {
    return ::lrand48();
}
void SystemRandomSource::Srand48(long seed) {
    ::srand48(seed);
}
std::time_t SystemRandomSource::Time() {
    return std::time(nullptr);
}
int SystemRandomSource::GetTimeOfDay(timeval* out) {
    return ::gettimeofday(out, nullptr);
}

namespace MatchRandom {
namespace {
SystemRandomSource g_system;
IRandomSource* g_source = &g_system;
}  // namespace

long Lrand48() {
    return g_source->Lrand48();
}
void Srand48(long seed) {
    g_source->Srand48(seed);
}
std::time_t Time() {
    return g_source->Time();
}
int GetTimeOfDay(timeval* out) {
    return g_source->GetTimeOfDay(out);
}

IRandomSource* SetSource(IRandomSource* source) {
    IRandomSource* previous = g_source == &g_system ? nullptr : g_source;
    g_source = source != nullptr ? source : &g_system;
    return previous;
}

IRandomSource* Source() {
    return g_source;
}

}  // namespace MatchRandom
