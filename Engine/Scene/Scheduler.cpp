#include "Engine/Scene/Scheduler.h"

#include <algorithm>

#include "Engine/Base/Log.h"
#include "Engine/Base/Thread.h"
#include "Engine/Scene/Action.h"

namespace engine {

namespace {

bool updateBefore(std::uint64_t lSeq, int lPri, std::uint64_t rSeq, int rPri) {
    return lPri != rPri ? lPri < rPri : lSeq < rSeq;
}

}  // namespace

Scheduler::~Scheduler() {
    unscheduleAll();
}

Scheduler::TargetState& Scheduler::acquire(const void* target, Node* node, bool paused) {
    auto [it, inserted] = targets_.try_emplace(target);
    TargetState& state = it->second;
    if (inserted) {
        state.paused = paused;
        state.node = node;
        if (node) node->retain();
    }
    ++state.count;
    return state;
}

void Scheduler::releaseTarget(const void* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    if (--it->second.count > 0) return;
    Node* node = it->second.node;
    targets_.erase(it);
    // The node may be deleted here; its destructor may call back into the scheduler.
    if (node) node->release();
}

Scheduler::Timer* Scheduler::findTimer(const void* target, SEL_SCHEDULE selector,
                                       const std::string* key) const {
    auto it = targets_.find(target);
    if (it == targets_.end()) return nullptr;
    for (Timer* timer : it->second.timers) {
        if (key ? (!timer->selector && timer->key == *key) : (timer->selector == selector)) return timer;
    }
    return nullptr;
}

void Scheduler::addTimer(Timer timer, Node* node, bool paused) {
    // Intervals below the comparison tolerance would fire without end in one frame: treat them as 0.
    if (timer.interval <= 2 * kActionTimeEpsilon) timer.interval = 0.0;
    if (Timer* existing = findTimer(timer.target, timer.selector, timer.selector ? nullptr : &timer.key)) {
        existing->interval = timer.interval;
        existing->repeat = timer.repeat;
        existing->delay = timer.delay;
        if (timer.callback) existing->callback = std::move(timer.callback);
        return;
    }
    TargetState& state = acquire(timer.target, node, paused);
    timer.state = &state;
    timers_.push_back(std::make_unique<Timer>(std::move(timer)));
    state.timers.push_back(timers_.back().get());
}

void Scheduler::schedule(SEL_SCHEDULE selector, Node* target, float interval, unsigned repeat, float delay,
                         bool paused) {
    ENGINE_ASSERT_GL_THREAD();
    if (!selector || !target) {
        logWarning("Scheduler::schedule: null selector or target ignored");
        return;
    }
    addTimer(Timer{target,
                   selector,
                   {},
                   {},
                   std::max(0.0f, interval),
                   std::max(0.0f, delay),
                   0.0,
                   repeat,
                   0,
                   frame_,
                   true,
                   nullptr},
             target, paused);
}

void Scheduler::schedule(std::function<void(float)> callback, void* target, const std::string& key,
                         float interval, unsigned repeat, float delay, bool paused) {
    ENGINE_ASSERT_GL_THREAD();
    if (!callback || !target) {
        logWarning("Scheduler::schedule: null callback or target ignored");
        return;
    }
    addTimer(Timer{target, nullptr, key, std::move(callback), std::max(0.0f, interval), std::max(0.0f, delay),
                   0.0, repeat, 0, frame_, true, nullptr},
             nullptr, paused);
}

void Scheduler::killTimer(Timer* timer) {
    if (!timer->alive) return;
    timer->alive = false;
    const void* target = timer->target;
    auto it = targets_.find(target);
    if (it != targets_.end()) {
        std::vector<Timer*>& timers = it->second.timers;
        timers.erase(std::find(timers.begin(), timers.end(), timer));
    }
    ++deadTimers_;
    compactIfMostlyDead();  // may free timer
    releaseTarget(target);
}

void Scheduler::unschedule(SEL_SCHEDULE selector, Node* target) {
    if (Timer* timer = findTimer(target, selector, nullptr)) killTimer(timer);
}

void Scheduler::unschedule(const std::string& key, void* target) {
    if (Timer* timer = findTimer(target, nullptr, &key)) killTimer(timer);
}

bool Scheduler::isScheduled(SEL_SCHEDULE selector, const Node* target) const {
    return findTimer(target, selector, nullptr) != nullptr;
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return findTimer(target, nullptr, &key) != nullptr;
}

void Scheduler::insertSorted(std::unique_ptr<Update> entry) {
    auto pos = std::upper_bound(updates_.begin(), updates_.end(), entry,
                                [](const std::unique_ptr<Update>& l, const std::unique_ptr<Update>& r) {
                                    return updateBefore(l->sequence, l->priority, r->sequence, r->priority);
                                });
    updates_.insert(pos, std::move(entry));
}

void Scheduler::addUpdate(Update entry, Node* node, bool paused) {
    auto existing = targets_.find(entry.target);
    if (existing != targets_.end() && existing->second.update) {
        logWarning("Scheduler::scheduleUpdate: the target already has a per-frame update");
        return;
    }
    TargetState& state = acquire(entry.target, node, paused);
    entry.sequence = ++sequence_;
    entry.startFrame = frame_;
    entry.state = &state;
    auto update = std::make_unique<Update>(std::move(entry));
    state.update = update.get();
    if (updating_) {
        pendingUpdates_.push_back(std::move(update));
    } else {
        insertSorted(std::move(update));
    }
}

void Scheduler::scheduleUpdate(Node* target, int priority, bool paused) {
    ENGINE_ASSERT_GL_THREAD();
    if (!target) return;
    addUpdate(Update{target, {}, priority, 0, 0, true, nullptr}, target, paused);
}

void Scheduler::scheduleUpdate(std::function<void(float)> callback, void* target, int priority, bool paused) {
    ENGINE_ASSERT_GL_THREAD();
    if (!callback || !target) return;
    addUpdate(Update{target, std::move(callback), priority, 0, 0, true, nullptr}, nullptr, paused);
}

void Scheduler::unscheduleUpdate(const void* target) {
    auto it = targets_.find(target);
    if (it == targets_.end() || !it->second.update) return;
    it->second.update->alive = false;
    it->second.update = nullptr;
    ++deadUpdates_;
    compactIfMostlyDead();
    releaseTarget(target);
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    if (targets_.find(target) == targets_.end()) return;
    unscheduleUpdate(target);
    // Looked up again each time: the last release erases the target's state (and may delete the node).
    while (true) {
        auto it = targets_.find(target);
        if (it == targets_.end() || it->second.timers.empty()) return;
        killTimer(it->second.timers.back());
    }
}

void Scheduler::unscheduleAll() {
    std::vector<const void*> targets;
    for (const auto& entry : targets_)
        targets.push_back(entry.first);
    for (const void* target : targets)
        unscheduleAllForTarget(target);
}

void Scheduler::pauseTarget(const void* target) {
    auto it = targets_.find(target);
    if (it != targets_.end()) it->second.paused = true;
}

void Scheduler::resumeTarget(const void* target) {
    auto it = targets_.find(target);
    if (it != targets_.end()) it->second.paused = false;
}

bool Scheduler::isTargetPaused(const void* target) const {
    auto it = targets_.find(target);
    return it != targets_.end() && it->second.paused;
}

std::size_t Scheduler::updateCount() const {
    return updates_.size() + pendingUpdates_.size() - deadUpdates_;
}

std::size_t Scheduler::timerCount() const {
    return timers_.size() - deadTimers_;
}

void Scheduler::fire(Timer* timer, float dt) {
    // Copy what the call needs: the callback may unschedule this timer or schedule others.
    const SEL_SCHEDULE selector = timer->selector;
    if (selector) {
        Node* node = static_cast<Node*>(const_cast<void*>(timer->target));
        node->retain();
        (node->*selector)(dt);
        node->release();
    } else {
        const std::function<void(float)> callback = timer->callback;
        callback(dt);
    }
}

// Timers are not freed while a frame runs (compact waits for its end), so timer stays valid throughout.
void Scheduler::runTimer(Timer* timer, float dt) {
    if (!timer->alive || timer->startFrame == frame_ || timer->state->paused) return;
    if (timer->interval == 0.0 && (timer->fired > 0 || timer->delay == 0.0)) {
        // Every frame, with the frame time.
        ++timer->fired;
        const bool last = timer->repeat != kRepeatForever && timer->fired > timer->repeat;
        fire(timer, dt);
        if (last && timer->alive) killTimer(timer);
        return;
    }
    timer->elapsed += dt;
    while (true) {
        const double due = timer->fired == 0 && timer->delay > 0.0 ? timer->delay : timer->interval;
        if (timer->elapsed + kActionTimeEpsilon < due) return;
        timer->elapsed = std::max(0.0, timer->elapsed - due);
        ++timer->fired;
        const bool last = timer->repeat != kRepeatForever && timer->fired > timer->repeat;
        fire(timer, static_cast<float>(due));
        if (!timer->alive) return;
        if (last) {
            killTimer(timer);
            return;
        }
        // An interval of 0 after a delay switches to every frame from the next frame.
        if (timer->interval == 0.0 || timer->state->paused) return;
    }
}

void Scheduler::update(float dt) {
    ENGINE_ASSERT_GL_THREAD();
    updating_ = true;
    for (std::size_t i = 0; i < updates_.size(); ++i) {
        Update* u = updates_[i].get();
        if (!u->alive || u->startFrame == frame_ || u->state->paused) continue;
        if (u->callback) {
            const std::function<void(float)> callback = u->callback;
            callback(dt);
        } else {
            Node* node = static_cast<Node*>(const_cast<void*>(u->target));
            node->retain();
            node->update(dt);
            node->release();
        }
    }
    // Timers scheduled during the pass start on the next frame.
    const std::size_t timerCountAtStart = timers_.size();
    for (std::size_t i = 0; i < timerCountAtStart; ++i)
        runTimer(timers_[i].get(), dt);
    updating_ = false;
    compact();
}

void Scheduler::compactIfMostlyDead() {
    if (updating_) return;
    const std::size_t entries = timers_.size() + updates_.size();
    if ((deadTimers_ + deadUpdates_) * 2 > entries) compact();
}

void Scheduler::compact() {
    if (deadTimers_ > 0) {
        timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                                     [](const std::unique_ptr<Timer>& t) { return !t->alive; }),
                      timers_.end());
    }
    if (deadUpdates_ > 0) {
        updates_.erase(std::remove_if(updates_.begin(), updates_.end(),
                                      [](const std::unique_ptr<Update>& u) { return !u->alive; }),
                       updates_.end());
    }
    deadTimers_ = 0;
    deadUpdates_ = 0;
    for (std::unique_ptr<Update>& entry : pendingUpdates_) {
        if (entry->alive) insertSorted(std::move(entry));
    }
    pendingUpdates_.clear();
}

}  // namespace engine
