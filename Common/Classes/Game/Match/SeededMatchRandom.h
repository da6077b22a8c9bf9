// The match's random source for a run that must repeat from its seed: the C library's 48-bit generator
// computed here (the same numbers with every C library), a Mersenne twister of its own seeded from the
// seed, and a clock that starts at the seed and follows the game time the run has advanced, never the
// wall clock. The rules reseed the generator from the clock (the session at start, every battle), so the
// game time decides those draws as the wall clock would on a device.
//
// A match whose frames depend on something outside it (an online match, whose requests wait for the
// network) seeds its battles from the match's progress instead (SeedBattlesFromProgress): the match's seed
// and the battle's round, kind, seats, slots and fortress, whatever the frames spent before it, so that
// every application of the match that draws a battle draws the same.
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
    long BattleSeed(const BattleKey& battle) override;

    // The battles' seeds come from the match's seed (the same in every application of the match) and the
    // battle's place in the match, no longer from the clock.
    void SeedBattlesFromProgress(long matchSeed) {
        m_progressSeeds = true;
        m_matchSeed = matchSeed;
    }

    // The run's game time goes on (a frame's step).
    void Advance(double seconds);
    // The game time starts again from the seed (a match that must repeat whatever came before it).
    void RestartClock() { m_elapsed = 0.0; }
    double GetElapsed() const { return m_elapsed; }

private:
    long m_seed;
    bool m_progressSeeds = false;
    long m_matchSeed = 0;
    std::uint64_t m_state = 0;
    double m_elapsed = 0.0;
    std::mt19937 m_twister;
};
