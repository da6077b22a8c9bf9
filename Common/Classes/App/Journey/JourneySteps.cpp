/*
 * Takes a list of steps frame by frame, with the position in m_current and a stop in m_stood.
 * Frame begins a step on its first frame, calls its work, then moves on, stops or stays; the work
 * steers the walk through SetPhase, Screen and Fail.
 */
#include "Common/Classes/App/Journey/JourneySteps.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace journey {

Walk::Walk(std::vector<Step> steps, std::ostream* out) : m_steps(std::move(steps)), m_out(out) {}

std::uint64_t Walk::FrameBudget() const {
    std::uint64_t total = 0;
    for (const Step& step : m_steps) {
        // Compares by subtraction, so the sum itself cannot wrap; a total too large stays at the
        // maximum.
        if (total > std::numeric_limits<std::uint64_t>::max() - step.timeoutFrames)
            return std::numeric_limits<std::uint64_t>::max();
        total += step.timeoutFrames;
    }
    return total;
}

void Walk::Say(const std::string& line) {
    if (m_out == nullptr) return;
    *m_out << "journey: " << line << "\n";
    m_out->flush();
}

void Walk::Screen(const std::string& name) {
    if (std::find(m_screens.begin(), m_screens.end(), name) != m_screens.end()) return;
    m_screens.push_back(name);
    Say("screen " + name);
}

void Walk::SetPhase(int phase) {
    m_phase = phase;
    m_phaseFrames = 0;
}

void Walk::Fail(const std::string& why) {
    // The first reason stands, and m_current is a valid index below.
    if (Over()) return;
    m_stood = true;
    m_stoodAt = m_steps[m_current].name;
    m_why = why;
    Say("stood at step " + m_stoodAt + ": " + why);
}

std::string Walk::Current() const {
    return Over() ? std::string() : m_steps[m_current].name;
}

void Walk::Begin() {
    m_begun = true;
    m_stepFrames = 0;
    m_phaseFrames = 0;
    m_phase = 0;
    m_screens.clear();
    Say("step " + std::to_string(m_current + 1) + "/" + std::to_string(m_steps.size()) + " " +
        m_steps[m_current].name);
}

void Walk::Frame() {
    if (Over()) return;
    if (!m_begun) Begin();
    ++m_frames;
    ++m_stepFrames;
    ++m_phaseFrames;
    const Step& step = m_steps[m_current];
    // A step without work is reached on its first frame.
    const bool reached = step.frame ? step.frame(*this) : true;
    // Work that calls Fail and still returns true does not count as reached.
    if (m_stood) return;
    if (reached) {
        Say("reached " + step.name);
        ++m_current;
        m_begun = false;
        return;
    }
    // With a time-out of 3 the work gets three calls; with 0 it still gets one.
    if (m_stepFrames >= step.timeoutFrames)
        Fail("not reached within its time-out of " + std::to_string(step.timeoutFrames) + " frames");
}

}  // namespace journey
