// Per-frame updates and timers.
//
// Each frame (Scheduler::update(dt), called by the director) first calls every per-frame update, in
// priority order (lower first), then insertion order; then advances every timer in insertion order.
//
// Timers count host time only. A timer accumulates the frame time of each frame and fires on the frame
// where its accumulated time reaches its interval (the first time: its delay, or its interval when the
// delay is 0). A frame longer than the interval fires it once per interval that elapsed (catching up),
// each call receiving the interval, so the sum of the times passed equals the time elapsed. An interval
// of 0 fires every frame with the frame time. Leftover time is kept, so a 0.5 s timer at 1/45 s steps
// fires on frames 23, 45, 68, ...
//
// Anything scheduled while a frame is in progress starts counting on the next frame; anything scheduled
// between frames counts the whole next frame. Unscheduling (even the running callback, or other
// targets) and scheduling from inside a callback are safe. A paused target's updates and timers are
// skipped and do not accumulate time.
//
// Node targets are retained while they have updates or timers; Node::cleanup removes them. Scheduling,
// finding and removing one target's entries costs the same however many targets there are, so tearing
// down a scene is linear in its nodes.
// GL thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Engine/Scene/Node.h"

namespace engine {

class Scheduler {
public:
    Scheduler() = default;
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Node timers (the Node helpers call these). Scheduling an already scheduled selector updates its
    // interval, repeat and delay.
    void schedule(SEL_SCHEDULE selector, Node* target, float interval, unsigned repeat, float delay,
                  bool paused);
    void unschedule(SEL_SCHEDULE selector, Node* target);
    bool isScheduled(SEL_SCHEDULE selector, const Node* target) const;
    // Calls target->update(dt) every frame.
    void scheduleUpdate(Node* target, int priority, bool paused);

    // Function timers for objects that are not nodes, identified by (target, key). target is not
    // retained: unschedule before it goes away.
    void schedule(std::function<void(float)> callback, void* target, const std::string& key, float interval,
                  unsigned repeat, float delay, bool paused);
    void unschedule(const std::string& key, void* target);
    bool isScheduled(const std::string& key, const void* target) const;
    void scheduleUpdate(std::function<void(float)> callback, void* target, int priority, bool paused);

    void unscheduleUpdate(const void* target);
    // Removes the target's per-frame update and every timer.
    void unscheduleAllForTarget(const void* target);
    void unscheduleAll();

    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    std::size_t updateCount() const;
    std::size_t timerCount() const;

    // Marks the start of a frame; the director calls it before anything else in the frame.
    void beginFrame() { ++frame_; }
    void update(float dt);

private:
    struct TargetState;
    struct Timer {
        const void* target;
        SEL_SCHEDULE selector;
        std::string key;
        std::function<void(float)> callback;
        double interval;
        double delay;
        double elapsed;
        unsigned repeat;
        unsigned fired;
        std::uint64_t startFrame;
        bool alive;
        const TargetState* state;  // its target's, set when it is added; valid while it is alive
    };
    struct Update {
        const void* target;
        std::function<void(float)> callback;  // empty for a node's update()
        int priority;
        std::uint64_t sequence;
        std::uint64_t startFrame;
        bool alive;
        const TargetState* state;  // as a timer's
    };
    // What one target has scheduled, so that finding or removing it never walks the other targets.
    struct TargetState {
        Node* node = nullptr;  // retained while count > 0, when the target is a node
        bool paused = false;
        int count = 0;
        std::vector<Timer*> timers;  // its live timers
        Update* update = nullptr;    // its live per-frame update
    };

    TargetState& acquire(const void* target, Node* node, bool paused);
    void releaseTarget(const void* target);
    Timer* findTimer(const void* target, SEL_SCHEDULE selector, const std::string* key) const;
    void addTimer(Timer timer, Node* node, bool paused);
    void killTimer(Timer* timer);
    void addUpdate(Update entry, Node* node, bool paused);
    void insertSorted(std::unique_ptr<Update> entry);
    void runTimer(Timer* timer, float dt);
    void fire(Timer* timer, float dt);
    // Frees the entries killed so far: at the end of a frame, or between frames once they are the half.
    void compact();
    void compactIfMostlyDead();

    // Entries are killed in place (alive = false) and freed by compact(), so a removal costs the same
    // however many entries there are and pointers stay valid while a frame runs.
    std::vector<std::unique_ptr<Update>> updates_;  // sorted by (priority, sequence)
    std::vector<std::unique_ptr<Update>> pendingUpdates_;
    std::vector<std::unique_ptr<Timer>> timers_;  // in insertion order
    std::size_t deadUpdates_ = 0;
    std::size_t deadTimers_ = 0;
    // Node-based: a target's state stays where it is while the target has entries.
    std::unordered_map<const void*, TargetState> targets_;
    std::uint64_t frame_ = 0;
    std::uint64_t sequence_ = 0;
    bool updating_ = false;
};

}  // namespace engine
