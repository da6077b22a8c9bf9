// The C library generator and the clock, as the match rules use them, behind one replaceable source.
//
// The rules call MatchRandom::Lrand48(), Srand48() and Time() exactly where they would call lrand48(),
// srand48() and time(); the default source forwards to those functions. A test installs its own source
// (ScopedRandomSource) to fix every draw and the clock.
//
// GL thread only, like the rules that use it.
#pragma once

#include <sys/time.h>

#include <ctime>

class IRandomSource {
public:
    virtual ~IRandomSource() = default;
    virtual long Lrand48() = 0;
    virtual void Srand48(long seed) = 0;
    virtual std::time_t Time() = 0;
    virtual int GetTimeOfDay(timeval* out) = 0;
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
