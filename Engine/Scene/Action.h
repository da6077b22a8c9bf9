// Actions: changes applied to a node over time.
//
// An action is run on a node (Node::runAction), which hands it to the ActionManager. Every frame the
// manager calls step(dt) with the host's frame time; an interval action turns its accumulated time into
// a progress t in 0..1 and calls update(t). An action's clock starts when it is run: one run during a
// frame is first advanced on the next frame; one run between frames gets the whole next frame. An action
// is done on the frame where its accumulated time reaches its duration; that frame applies update(1).
//
// Subclasses override startWithTarget (read the start state, call the base first) and update(t).
// GL thread only.
#pragma once

#include "Engine/Base/Ref.h"

namespace engine {

class Node;

constexpr int kActionTagInvalid = -1;
// Tolerance, in seconds, when comparing accumulated time with a duration, so that a duration that is an
// exact multiple of the frame step ends on that frame despite rounding.
constexpr double kActionTimeEpsilon = 1e-6;

class Action : public Ref {
public:
    ~Action() override;

    // Binds the action to its target and resets its clock. The target is not retained (the manager
    // retains it while the action runs).
    virtual void startWithTarget(Node* target);
    // Called once when the action finishes or is stopped; clears the target.
    virtual void stop();
    virtual bool isDone() const;
    // Advances by dt seconds of host time.
    virtual void step(float dt);
    // Applies progress t (0 = start, 1 = end; eases may overshoot).
    virtual void update(float t);

    Node* getTarget() const { return target_; }
    void setTarget(Node* target) { target_ = target; }
    Node* getOriginalTarget() const { return originalTarget_; }

    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Action() = default;

    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = kActionTagInvalid;
};

// An action with a known duration (seconds).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float duration) { duration_ = duration; }

protected:
    float duration_ = 0.0f;
};

// An action spread over its duration. step() accumulates time; update(t) is called with
// min(1, elapsed / duration) and exactly 1 on the frame where the duration has elapsed.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override;
    void step(float dt) override;
    float getElapsed() const { return static_cast<float>(elapsed_); }
    double getElapsedSeconds() const { return elapsed_; }

protected:
    bool initWithDuration(float duration);

    double elapsed_ = 0.0;
};

// An action that happens at once: its first step applies update(1) and it is done.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override { return done_; }
    void step(float dt) override;

private:
    bool done_ = false;
};

}  // namespace engine
