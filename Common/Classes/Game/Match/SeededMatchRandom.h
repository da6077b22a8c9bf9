// The match's random source for a run that must repeat from its seed: the C library's 48-bit generator
// computed here (the same numbers with every C library), a Mersenne twister of its own seeded from the
// seed, and a clock that starts at the seed and follows the game time the run has advanced, never the
// wall clock. The rules reseed the generator from the clock (the session at start, every battle), so the
// game time decides those draws as the wall clock would on a device.
// GL thread only.
#pragma once

#include <cstdint>
#include <random>

#include "Common/Classes/Game/State/MatchRandom.h"

class SeededMatchRandom : public IRandomSource {
public:
    explicit SeededMatchRandom(long seed);

    long Lrand48() override;
    void Srand48(long seed) override;
    // The seed plus the whole seconds of game time advanced.
    std::time_t Time() override;
    int GetTimeOfDay(timeval* out) override;
    std::uint32_t Tr1Rand() override;

    // The run's game time goes on (a frame's step).
    void Advance(double seconds);
    // The game time starts again from the seed (a match that must repeat whatever came before it).
    void RestartClock() { m_elapsed = 0.0; }
    double GetElapsed() const { return m_elapsed; }

private:
    long m_seed;
    std::uint64_t m_state = 0;
    double m_elapsed = 0.0;
    std::mt19937 m_twister;
};
