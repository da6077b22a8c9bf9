// The C library generator, the shared Mersenne twister and the clock, as the match uses them, behind one
// replaceable source.
//
// The rules call MatchRandom::Lrand48(), Srand48() and Time() exactly where they would call lrand48(),
// srand48() and time(); the default source forwards to those functions. The dice board's automatic stop
// draws from the shared twister (MT19937, seeded with the time when the library loads) through
// MatchRandom::Tr1Rand(). The seed of each battle comes from MatchRandom::BattleSeed(): the device's source
// answers the clock, as the rules always did; a source that replays a match may answer from the match's
// own progress instead. A test installs its own source (ScopedRandomSource) to fix every draw and the
// clock.
//
// GL thread only, like the rules that use it.
#pragma once

#include <sys/time.h>

#include <cstdint>
#include <ctime>

// Where a battle stands in its match: what a seed drawn from the match's progress is made of.
struct BattleKey {
    int round = 0;
    int kind = 0;  // EBattle::Type
    int attacker = 0;
    int attackerSlot = 0;
    int defenderSlot = 0;
    int fortress = 0;
};

class IRandomSource {
public:
    virtual ~IRandomSource() = default;
    virtual long Lrand48() = 0;
    virtual void Srand48(long seed) = 0;
    virtual std::time_t Time() = 0;
    virtual int GetTimeOfDay(timeval* out) = 0;
    // One unsigned 32-bit draw of the twister; by default the shared one.
    virtual std::uint32_t Tr1Rand();
    // The seed the rules reseed the generator with before a battle; by default the clock (Time()).
    virtual long BattleSeed(const BattleKey& battle);
};

// Forwards to lrand48, srand48, time and gettimeofday.
class SystemRandomSource : public IRandomSource {
public:
    long Lrand48() override;
    void Srand48(long seed) override;
    std::time_t Time() override;
    int GetTimeOfDay(timeval* out) override;
};

namespace MatchRandom {

long Lrand48();
void Srand48(long seed);
std::time_t Time();
int GetTimeOfDay(timeval* out);
std::uint32_t Tr1Rand();
long BattleSeed(const BattleKey& battle);

// Replaces the source (nullptr restores the system source); returns the previous one.
IRandomSource* SetSource(IRandomSource* source);
IRandomSource* Source();

}  // namespace MatchRandom

// Installs a source for the lifetime of the object and restores the previous one afterwards.
class ScopedRandomSource {
public:
    explicit ScopedRandomSource(IRandomSource* source) : m_previous(MatchRandom::SetSource(source)) {}
    ~ScopedRandomSource() { MatchRandom::SetSource(m_previous); }
    ScopedRandomSource(const ScopedRandomSource&) = delete;
    ScopedRandomSource& operator=(const ScopedRandomSource&) = delete;

private:
    IRandomSource* m_previous;
};
