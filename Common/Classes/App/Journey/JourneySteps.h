// The journey's table of steps and the walker that takes them one after the other, one frame at a time.
//
// A step has a name, a time-out in frames and its work: a function called once per frame while the step
// is the current one, which does what a person would do on that frame (a tap, a look at the screen) and
// says whether the step has reached its end. A step that has not reached its end within its time-out, or
// whose work gives up (Fail), stops the walk there: the journey stood at that step. Each frame of the
// walk counts towards the current step's time-out, so no step waits for ever.
//
// Lines (to the stream given): "journey: step N/M NAME" when a step begins, "journey: reached NAME" when it
// ends, and what the steps say (Say, Screen); on a stop, "journey: stood at step NAME: WHY". No line
// carries a frame count or anything else that changes from one run to the next; the frames are in
// FramesRun() and StoodAtFrames().
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace journey {

class Walk;

struct Step {
    std::string name;
    std::uint64_t timeoutFrames = 0;
    // One frame of the step; true once it has reached its end.
    std::function<bool(Walk&)> frame;
};

class Walk {
public:
    Walk(std::vector<Step> steps, std::ostream* out);

    // One frame of the current step. Nothing once the walk is over.
    void Frame();
    // The walk is over: every step reached, or it stood at one.
    bool Over() const { return m_current >= m_steps.size() || m_stood; }
    bool Finished() const { return m_current >= m_steps.size() && !m_stood; }
    // The step the walk stood at (empty when it finished) and why.
    const std::string& StoodAt() const { return m_stoodAt; }
    const std::string& Why() const { return m_why; }
    std::uint64_t StoodAtFrames() const { return m_stepFrames; }
    std::uint64_t FramesRun() const { return m_frames; }
    std::size_t StepsReached() const { return m_current; }
    std::size_t StepCount() const { return m_steps.size(); }
    // The frames every step may take together: the longest a walk can run.
    std::uint64_t FrameBudget() const;

    // ---- for a step's work
    // Frames the current step has run (1 on its first frame) and a phase of its own, 0 when it begins.
    std::uint64_t StepFrames() const { return m_stepFrames; }
    int Phase() const { return m_phase; }
    // Sets the phase and starts counting its frames again.
    void SetPhase(int phase);
    std::uint64_t PhaseFrames() const { return m_phaseFrames; }
    // "journey: LINE".
    void Say(const std::string& line);
    // "journey: screen NAME", once per step for each screen.
    void Screen(const std::string& name);
    // The step gives up: the walk stands at it with the reason.
    void Fail(const std::string& why);
    // The name of the current step (empty once over).
    std::string Current() const;

private:
    void Begin();

    std::vector<Step> m_steps;
    std::ostream* m_out;
    std::size_t m_current = 0;
    bool m_begun = false;
    bool m_stood = false;
    std::string m_stoodAt;
    std::string m_why;
    std::uint64_t m_frames = 0;
    std::uint64_t m_stepFrames = 0;
    std::uint64_t m_phaseFrames = 0;
    int m_phase = 0;
    std::vector<std::string> m_screens;
};

}  // namespace journey
