// A new player's hand at the local seat of a tutorial, for a run without a person at the screen: each
// frame it reads what the running scene shows and touches it through the engine's touch dispatch as a
// finger would. It taps where the tutorial overlay points (its confirm when the overlay has one on),
// answers the topmost popup by the button a new player presses, taps the highlighted fortress a card's
// board choice allows (the lesson's target when it names one), chooses the one even-odd bet the dice
// board offers alone and holds the throw button. A target is touched once it has been shown for
// kReactionFrames frames in a row; the throw is held for kHoldFrames frames.
//
// On the way it records what the tutorial showed: the steps reached, the dice shown once the perfect
// throw was revealed, the even-odd bet's counters each time they changed and the lessons' targets.
// Once the rules have ended the match the end screens are the runner's (ResultScreenTapper).
// GL thread only.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Base/Geometry.h"

namespace engine {
class Node;
}  // namespace engine

class NewPlayerHand {
public:
    static constexpr int kReactionFrames = 20;
    static constexpr int kHoldFrames = 12;
    // The step whose dice are the perfect throw's, once revealed.
    static constexpr int kPerfectThrowShownStep = 26;

    // One frame of the running application: reads the session's tutorial, then acts on the running scene.
    void Step(std::uint64_t frame);
    // One frame on root; ended: the rules have ended the match (the hand rests, a held throw is let go).
    void Act(engine::Node* root, bool ended);

    // What the tutorial showed so far.
    const std::vector<int>& StepsReached() const { return m_steps; }
    std::uint64_t LastStepFrame() const { return m_lastStepFrame; }
    const std::vector<int>& LessonTargets() const { return m_lessonTargets; }
    // The dice shown at the perfect throw; {0, 0} until then.
    std::pair<int, int> PerfectThrowDice() const { return m_perfectThrow; }
    // The even-odd bet's {left, allowed} each time they changed.
    const std::vector<std::pair<int, int>>& BetCounters() const { return m_betCounters; }

    int Touches() const { return m_touches; }
    // What the last touch aimed at ("overlay <type>/<step>", "<popup kind>:<member>", "even", "throw").
    const std::string& LastAim() const { return m_last; }

    // The target being looked at, to tell whether it stayed the same between frames.
    struct Aim {
        enum Kind { None, TapPoint, TapButton, HoldThrow } kind = None;
        engine::Vec2 window;
        const engine::Node* target = nullptr;  // compared only, never followed
        std::string what;
    };

private:
    void Observe(std::uint64_t frame);
    static Aim Choose(engine::Node* root);

    Aim m_aim;
    int m_frames = 0;
    int m_holding = 0;
    engine::Vec2 m_holdAt;
    int m_touches = 0;
    std::string m_last;

    std::vector<int> m_steps;
    std::uint64_t m_lastStepFrame = 0;
    std::vector<int> m_lessonTargets;
    std::pair<int, int> m_perfectThrow{0, 0};
    std::vector<std::pair<int, int>> m_betCounters;
};
