// The host loop: drives the director frame by frame.
//
// Fixed step (the default): every frame is given exactly `step` seconds (1/45 s) and frames follow each
// other without sleeping, so a run is as fast as the machine allows and fully repeatable. Real time:
// each frame is given the wall-clock time since the previous one (at most maxRealtimeStep), and the
// loop sleeps to keep to the director's animation interval.
//
// A script of input events can be fed: each event carries the run's frame index (0 = before the first
// frame) and is delivered just before that frame. Touch positions are window coordinates, as a real
// host reports them; HostEvent::touchAtDesign builds one from design coordinates.
//
// A frame observer, when set, is called after every frame with the number of frames run so far (1 after
// the first), for example to save a picture of that frame.
//
// run() stops when the stop condition holds (checked before every frame, so a condition that already
// holds runs no frame), when the frame limit is reached, or when the director has ended.
// GL thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "Engine/Base/Geometry.h"

namespace engine {

struct HostEvent {
    enum class Kind { TouchBegan, TouchMoved, TouchEnded, TouchCancelled, BackKey };
    std::uint64_t frame = 0;
    Kind kind = Kind::BackKey;
    int touchId = 0;
    Vec2 window;

    static HostEvent backKey(std::uint64_t frame) { return HostEvent{frame, Kind::BackKey, 0, Vec2()}; }
    static HostEvent touch(std::uint64_t frame, Kind kind, int touchId, const Vec2& window) {
        return HostEvent{frame, kind, touchId, window};
    }
    // Converts the design point to window coordinates with the director's current frame size.
    static HostEvent touchAtDesign(std::uint64_t frame, Kind kind, int touchId, const Vec2& design);
};

class HostRunner {
public:
    enum class StopReason { None, FrameLimit, Condition, DirectorEnded };

    struct Options {
        bool realtime = false;
        float step = 1.0f / 45.0f;
        std::uint64_t maxFrames = 450;
        float maxRealtimeStep = 0.25f;
    };

    HostRunner() = default;
    explicit HostRunner(const Options& options) : options_(options) {}

    void setOptions(const Options& options) { options_ = options; }
    const Options& getOptions() const { return options_; }
    void setStopCondition(std::function<bool()> condition) { stopCondition_ = std::move(condition); }
    void setFrameObserver(std::function<void(std::uint64_t)> observer) {
        frameObserver_ = std::move(observer);
    }
    // Events are kept sorted by frame; events of the same frame keep the order they were added in.
    void addEvent(const HostEvent& event);
    void setScript(const std::vector<HostEvent>& events);
    // The events in the order they are given.
    const std::vector<HostEvent>& getScript() const { return script_; }

    // Runs frames; returns how many ran.
    std::uint64_t run();
    StopReason getStopReason() const { return stopReason_; }
    // Host time given to the director by the last run.
    double getTimeRun() const { return timeRun_; }

private:
    void deliver(const HostEvent& event);

    Options options_;
    std::function<bool()> stopCondition_;
    std::function<void(std::uint64_t)> frameObserver_;
    std::vector<HostEvent> script_;
    StopReason stopReason_ = StopReason::None;
    double timeRun_ = 0.0;
};

}  // namespace engine
