#include "Common/Classes/Game/State/MatchRandom.h"

#include <cstdlib>
#include <random>

std::uint32_t IRandomSource::Tr1Rand() {
    static std::mt19937 engine(static_cast<std::mt19937::result_type>(std::time(nullptr)));
    return static_cast<std::uint32_t>(engine());
}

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
std::uint32_t Tr1Rand() {
    return g_source->Tr1Rand();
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
