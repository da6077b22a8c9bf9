// Touch and back-key dispatch.
//
// Targeted delegates get one touch at a time. For each touch that begins, targeted delegates are asked
// in priority order (lower value first; equal priorities in registration order) until one claims it
// (touchBegan returns true). The claimer, and only it, receives that touch's moved, ended and cancelled.
// A claimer that swallows keeps the touch from every later delegate; a delegate that claims without
// swallowing lets the touch go on to the next ones, which may claim it too.
// Standard delegates then get, as a set, the touches no swallowing claimer took, in priority order.
//
// Delegates may be added or removed while a touch is being dispatched: a removed delegate receives
// nothing more, an added one takes part from the next event. Delegates are not retained; a delegate
// leaving (or being destroyed) unregisters itself. A delegate may also cancel every touch from inside a
// call (a popup opening on touch-down does): the claimers so far receive the cancel, and the cancelled
// touch goes to no further delegate.
//
// The back key goes to every registered keypad delegate, in registration order.
// GL thread only.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "Engine/Scene/Touch.h"

namespace engine {

class TouchDelegate {
public:
    TouchDelegate() = default;
    TouchDelegate(const TouchDelegate&) = delete;
    TouchDelegate& operator=(const TouchDelegate&) = delete;
    virtual ~TouchDelegate();

    // Targeted form. Return true to claim the touch.
    virtual bool touchBegan(Touch* touch) { return false; }
    virtual void touchMoved(Touch* touch) {}
    virtual void touchEnded(Touch* touch) {}
    virtual void touchCancelled(Touch* touch) {}

    // Standard (multi-touch) form.
    virtual void touchesBegan(const TouchSet& touches) {}
    virtual void touchesMoved(const TouchSet& touches) {}
    virtual void touchesEnded(const TouchSet& touches) {}
    virtual void touchesCancelled(const TouchSet& touches) {}
};

class KeypadDelegate {
public:
    KeypadDelegate() = default;
    KeypadDelegate(const KeypadDelegate&) = delete;
    KeypadDelegate& operator=(const KeypadDelegate&) = delete;
    virtual ~KeypadDelegate();

    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// A touch as the host reports it: an id and a window location (pixels, origin top-left).
struct TouchPoint {
    int id;
    Vec2 window;
};

class TouchDispatcher {
public:
    static TouchDispatcher& getInstance();

    void addStandardDelegate(TouchDelegate* delegate, int priority);
    void addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches);
    void removeDelegate(TouchDelegate* delegate);
    void removeAllDelegates();
    bool hasDelegate(const TouchDelegate* delegate) const;
    void setPriority(TouchDelegate* delegate, int priority);
    // Turns all touch delivery off or on (on by default).
    void setDispatchEvents(bool enabled) { enabled_ = enabled; }
    bool isDispatchEvents() const { return enabled_; }

    // Host entry: window coordinates are converted to design coordinates through the director.
    void handleTouches(TouchPhase phase, const std::vector<TouchPoint>& points);
    // Touches currently down.
    std::size_t activeTouchCount() const { return touches_.size(); }
    // Cancels every active touch (delivering cancelled) and forgets them.
    void cancelAllTouches();

    void addKeypadDelegate(KeypadDelegate* delegate);
    void removeKeypadDelegate(KeypadDelegate* delegate);
    bool hasKeypadDelegate(const KeypadDelegate* delegate) const;
    // Delivers the back key; returns how many delegates received it.
    int dispatchBackKey();
    int dispatchMenuKey();

    // Forgets every delegate and touch without delivering anything (tests).
    void reset();

private:
    TouchDispatcher() = default;

    struct Handler {
        TouchDelegate* delegate;
        int priority;
        bool targeted;
        bool swallows;
        std::uint64_t id;  // registration id, also the tie-break for equal priorities
    };

    const Handler* findLive(std::uint64_t id) const;
    // Still down (not ended or cancelled meanwhile, e.g. by a delegate cancelling every touch).
    bool isActive(const Touch* touch) const;
    void sortHandlers();
    void dispatch(TouchPhase phase, const TouchSet& touches);
    int dispatchKey(bool back);

    std::vector<Handler> handlers_;
    std::vector<std::pair<KeypadDelegate*, std::uint64_t>> keypad_;
    std::map<int, Touch*> touches_;
    // touch id -> registration ids of the targeted handlers that claimed it
    std::map<int, std::vector<std::uint64_t>> claims_;
    std::uint64_t nextId_ = 1;
    bool enabled_ = true;
};

}  // namespace engine
