#include "Common/Classes/Game/Match/SeededMatchRandom.h"

#include <cmath>

namespace {
// The 48-bit linear congruential generator of lrand48 and srand48.
constexpr std::uint64_t kMultiplier = 0x5DEECE66DULL;
constexpr std::uint64_t kIncrement = 0xB;
constexpr std::uint64_t kMask = (1ULL << 48) - 1;

// One step of the SplitMix64 mixer: every bit of the input reaches every bit of the output.
std::uint64_t Mix(std::uint64_t value) {
    value += 0x9E3779B97F4A7C15ULL;
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ULL;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBULL;
    return value ^ (value >> 31);
}
}  // namespace

SeededMatchRandom::SeededMatchRandom(long seed)
    : m_seed(seed), m_twister(static_cast<std::mt19937::result_type>(static_cast<unsigned long>(seed))) {
    Srand48(seed);
}

long SeededMatchRandom::Lrand48() {
    m_state = (kMultiplier * m_state + kIncrement) & kMask;
    return static_cast<long>(m_state >> 17);
}

void SeededMatchRandom::Srand48(long seed) {
    // srand48 keeps the low 32 bits of the seed as the high bits of the state.
    m_state = ((static_cast<std::uint64_t>(static_cast<std::uint32_t>(seed)) << 16) | 0x330EULL) & kMask;
}

std::time_t SeededMatchRandom::Time() {
    return static_cast<std::time_t>(m_seed + static_cast<long>(std::floor(m_elapsed)));
}

int SeededMatchRandom::GetTimeOfDay(timeval* out) {
    if (out == nullptr) return -1;
    const double whole = std::floor(m_elapsed);
    out->tv_sec = static_cast<decltype(out->tv_sec)>(m_seed + static_cast<long>(whole));
    out->tv_usec = static_cast<decltype(out->tv_usec)>((m_elapsed - whole) * 1e6);
    return 0;
}

std::uint32_t SeededMatchRandom::Tr1Rand() {
    return static_cast<std::uint32_t>(m_twister());
}

long SeededMatchRandom::BattleSeed(const BattleKey& battle) {
    if (!m_progressSeeds) return static_cast<long>(Time());
    std::uint64_t value = Mix(static_cast<std::uint64_t>(m_matchSeed));
    for (const int part : {battle.round, battle.kind, battle.attacker, battle.attackerSlot,
                           battle.defenderSlot, battle.fortress})
        value = Mix(value ^ static_cast<std::uint64_t>(static_cast<std::uint32_t>(part)));
    // Srand48 keeps 32 bits; a positive long holds them on every platform the game runs on.
    return static_cast<long>(value & 0x7FFFFFFFULL);
}

void SeededMatchRandom::Advance(double seconds) {
    if (seconds > 0.0) m_elapsed += seconds;
}
