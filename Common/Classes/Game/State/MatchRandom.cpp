#include "Common/Classes/Game/State/MatchRandom.h"

#include <cstdlib>
#include <random>
#include "Engine/Base/Context.h"

std::uint32_t IRandomSource::Tr1Rand() {
    static std::mt19937 engine(static_cast<std::mt19937::result_type>(std::time(nullptr)));
    return static_cast<std::uint32_t>(engine());
}

long IRandomSource::BattleSeed(const BattleKey&) {
    return static_cast<long>(Time());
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
// The source of each application (null: the system's).
IRandomSource*& Installed() {
    static engine::ContextLocal<IRandomSource*> sources;
    return sources.get();
}
IRandomSource* Current() {
    IRandomSource* source = Installed();
    return source != nullptr ? source : &g_system;
}
}  // namespace

long Lrand48() {
    return Current()->Lrand48();
}
void Srand48(long seed) {
    Current()->Srand48(seed);
}
std::time_t Time() {
    return Current()->Time();
}
int GetTimeOfDay(timeval* out) {
    return Current()->GetTimeOfDay(out);
}
std::uint32_t Tr1Rand() {
    return Current()->Tr1Rand();
}
long BattleSeed(const BattleKey& battle) {
    return Current()->BattleSeed(battle);
}

IRandomSource* SetSource(IRandomSource* source) {
    IRandomSource* previous = Installed();
    Installed() = source;
    return previous;
}

IRandomSource* Source() {
    return Current();
}

}  // namespace MatchRandom
