#include "Engine/Host/HostRunner.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "Engine/Base/Thread.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/TouchDispatcher.h"

namespace engine {

HostEvent HostEvent::touchAtDesign(std::uint64_t frame, Kind kind, int touchId, const Vec2& design) {
    return HostEvent{frame, kind, touchId, Director::getInstance().convertToUI(design)};
}

void HostRunner::addEvent(const HostEvent& event) {
    auto pos = std::upper_bound(script_.begin(), script_.end(), event,
                                [](const HostEvent& l, const HostEvent& r) { return l.frame < r.frame; });
    script_.insert(pos, event);
}

void HostRunner::setScript(const std::vector<HostEvent>& events) {
    // Sorted once (events of one frame keep their order), so a script in any order costs n log n.
    script_ = events;
    std::stable_sort(script_.begin(), script_.end(),
                     [](const HostEvent& l, const HostEvent& r) { return l.frame < r.frame; });
}

void HostRunner::deliver(const HostEvent& event) {
    TouchDispatcher& touches = TouchDispatcher::getInstance();
    const std::vector<TouchPoint> points{TouchPoint{event.touchId, event.window}};
    switch (event.kind) {
        case HostEvent::Kind::TouchBegan:
            touches.handleTouches(TouchPhase::Began, points);
            break;
        case HostEvent::Kind::TouchMoved:
            touches.handleTouches(TouchPhase::Moved, points);
            break;
        case HostEvent::Kind::TouchEnded:
            touches.handleTouches(TouchPhase::Ended, points);
            break;
        case HostEvent::Kind::TouchCancelled:
            touches.handleTouches(TouchPhase::Cancelled, points);
            break;
        case HostEvent::Kind::BackKey:
            touches.dispatchBackKey();
            break;
    }
}

std::uint64_t HostRunner::run() {
    ENGINE_ASSERT_GL_THREAD();
    using Clock = std::chrono::steady_clock;
    Director& director = Director::getInstance();
    stopReason_ = StopReason::None;
    timeRun_ = 0.0;
    std::uint64_t frames = 0;
    std::size_t nextEvent = 0;
    Clock::time_point last = Clock::now();

    while (true) {
        if (stopCondition_ && stopCondition_()) {
            stopReason_ = StopReason::Condition;
            break;
        }
        if (director.hasEnded()) {
            stopReason_ = StopReason::DirectorEnded;
            break;
        }
        if (frames >= options_.maxFrames) {
            stopReason_ = StopReason::FrameLimit;
            break;
        }
        while (nextEvent < script_.size() && script_[nextEvent].frame <= frames)
            deliver(script_[nextEvent++]);

        float dt = options_.step;
        if (options_.realtime) {
            const auto interval = std::chrono::duration<double>(director.getAnimationInterval());
            const auto due = last + std::chrono::duration_cast<Clock::duration>(interval);
            std::this_thread::sleep_until(due);
            const Clock::time_point now = Clock::now();
            dt = std::min(options_.maxRealtimeStep, std::chrono::duration<float>(now - last).count());
            last = now;
        }
        director.mainLoop(dt);
        timeRun_ += dt;
        ++frames;
        if (frameObserver_) frameObserver_(frames);
    }
    return frames;
}

}  // namespace engine
