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

const Scheduler::Timer* Scheduler::findTimer(const void* target, SEL_SCHEDULE selector,
                                             const std::string* key) const {
    for (const Timer& timer : timers_) {
        if (!timer.alive || timer.target != target) continue;
        if (key ? (!timer.selector && timer.key == *key) : (timer.selector == selector)) return &timer;
    }
    return nullptr;
}

Scheduler::Timer* Scheduler::findTimer(const void* target, SEL_SCHEDULE selector, const std::string* key) {
    return const_cast<Timer*>(static_cast<const Scheduler*>(this)->findTimer(target, selector, key));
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
    acquire(timer.target, node, paused);
    timers_.push_back(std::move(timer));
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
                   true},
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
                   0.0, repeat, 0, frame_, true},
             nullptr, paused);
}

void Scheduler::killTimer(std::size_t index) {
    Timer& timer = timers_[index];
    if (!timer.alive) return;
    timer.alive = false;
    const void* target = timer.target;
    if (!updating_) {
        timers_.erase(timers_.begin() + static_cast<std::ptrdiff_t>(index));
    } else {
        needsCompact_ = true;
    }
    releaseTarget(target);
}

void Scheduler::unschedule(SEL_SCHEDULE selector, Node* target) {
    for (std::size_t i = 0; i < timers_.size(); ++i) {
        if (timers_[i].alive && timers_[i].target == target && timers_[i].selector == selector) {
            killTimer(i);
            return;
        }
    }
}

void Scheduler::unschedule(const std::string& key, void* target) {
    for (std::size_t i = 0; i < timers_.size(); ++i) {
        const Timer& t = timers_[i];
        if (t.alive && t.target == target && !t.selector && t.key == key) {
            killTimer(i);
            return;
        }
    }
}

bool Scheduler::isScheduled(SEL_SCHEDULE selector, const Node* target) const {
    return findTimer(target, selector, nullptr) != nullptr;
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return findTimer(target, nullptr, &key) != nullptr;
}

void Scheduler::addUpdate(Update entry, Node* node, bool paused) {
    auto alive = [&](const Update& u) { return u.alive && u.target == entry.target; };
    if (std::any_of(updates_.begin(), updates_.end(), alive) ||
        std::any_of(pendingUpdates_.begin(), pendingUpdates_.end(), alive)) {
        logWarning("Scheduler::scheduleUpdate: the target already has a per-frame update");
        return;
    }
    acquire(entry.target, node, paused);
    entry.sequence = ++sequence_;
    entry.startFrame = frame_;
    if (updating_) {
        pendingUpdates_.push_back(std::move(entry));
        return;
    }
    auto pos =
        std::upper_bound(updates_.begin(), updates_.end(), entry, [](const Update& l, const Update& r) {
            return updateBefore(l.sequence, l.priority, r.sequence, r.priority);
        });
    updates_.insert(pos, std::move(entry));
}

void Scheduler::scheduleUpdate(Node* target, int priority, bool paused) {
    ENGINE_ASSERT_GL_THREAD();
    if (!target) return;
    addUpdate(Update{target, {}, priority, 0, 0, true}, target, paused);
}

void Scheduler::scheduleUpdate(std::function<void(float)> callback, void* target, int priority, bool paused) {
    ENGINE_ASSERT_GL_THREAD();
    if (!callback || !target) return;
    addUpdate(Update{target, std::move(callback), priority, 0, 0, true}, nullptr, paused);
}

void Scheduler::unscheduleUpdate(const void* target) {
    for (auto* list : {&updates_, &pendingUpdates_}) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            Update& u = (*list)[i];
            if (!u.alive || u.target != target) continue;
            u.alive = false;
            if (updating_) {
                needsCompact_ = true;
            } else {
                list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
            }
            releaseTarget(target);
            return;
        }
    }
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    if (targets_.find(target) == targets_.end()) return;
    unscheduleUpdate(target);
    for (std::size_t i = timers_.size(); i > 0; --i) {
        if (timers_[i - 1].alive && timers_[i - 1].target == target) killTimer(i - 1);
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
    std::size_t n = 0;
    for (const auto* list : {&updates_, &pendingUpdates_})
        for (const Update& u : *list)
            n += u.alive ? 1 : 0;
    return n;
}

std::size_t Scheduler::timerCount() const {
    std::size_t n = 0;
    for (const Timer& t : timers_)
        n += t.alive ? 1 : 0;
    return n;
}

void Scheduler::fire(std::size_t index, float dt) {
    // Copy what the call needs: the callback may unschedule this timer or schedule others (which can
    // reallocate the timer list).
    const Timer& timer = timers_[index];
    const SEL_SCHEDULE selector = timer.selector;
    if (selector) {
        Node* node = static_cast<Node*>(const_cast<void*>(timer.target));
        node->retain();
        (node->*selector)(dt);
        node->release();
    } else {
        const std::function<void(float)> callback = timer.callback;
        callback(dt);
    }
}

void Scheduler::runTimer(std::size_t index, float dt) {
    {
        Timer& timer = timers_[index];
        if (!timer.alive || timer.startFrame == frame_ || isTargetPaused(timer.target)) return;
        if (timer.interval == 0.0 && (timer.fired > 0 || timer.delay == 0.0)) {
            // Every frame, with the frame time.
            ++timer.fired;
            const bool last = timer.repeat != kRepeatForever && timer.fired > timer.repeat;
            fire(index, dt);
            if (last && timers_[index].alive) killTimer(index);
            return;
        }
        timer.elapsed += dt;
    }
    while (true) {
        Timer& timer = timers_[index];
        const double due = timer.fired == 0 && timer.delay > 0.0 ? timer.delay : timer.interval;
        if (timer.elapsed + kActionTimeEpsilon < due) return;
        timer.elapsed = std::max(0.0, timer.elapsed - due);
        ++timer.fired;
        const bool last = timer.repeat != kRepeatForever && timer.fired > timer.repeat;
        fire(index, static_cast<float>(due));
        if (!timers_[index].alive) return;
        if (last) {
            killTimer(index);
            return;
        }
        // An interval of 0 after a delay switches to every frame from the next frame.
        if (timers_[index].interval == 0.0 || isTargetPaused(timers_[index].target)) return;
    }
}

void Scheduler::update(float dt) {
    ENGINE_ASSERT_GL_THREAD();
    updating_ = true;
    for (std::size_t i = 0; i < updates_.size(); ++i) {
        Update& u = updates_[i];
        if (!u.alive || u.startFrame == frame_ || isTargetPaused(u.target)) continue;
        if (u.callback) {
            const std::function<void(float)> callback = u.callback;
            callback(dt);
        } else {
            Node* node = static_cast<Node*>(const_cast<void*>(u.target));
            node->retain();
            node->update(dt);
            node->release();
        }
    }
    const std::size_t timerCountAtStart = timers_.size();
    for (std::size_t i = 0; i < timerCountAtStart; ++i)
        runTimer(i, dt);
    updating_ = false;
    compact();
}

void Scheduler::compact() {
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const Timer& t) { return !t.alive; }),
                  timers_.end());
    updates_.erase(std::remove_if(updates_.begin(), updates_.end(), [](const Update& u) { return !u.alive; }),
                   updates_.end());
    for (Update& entry : pendingUpdates_) {
        if (!entry.alive) continue;
        auto pos =
            std::upper_bound(updates_.begin(), updates_.end(), entry, [](const Update& l, const Update& r) {
                return updateBefore(l.sequence, l.priority, r.sequence, r.priority);
            });
        updates_.insert(pos, std::move(entry));
    }
    pendingUpdates_.clear();
    needsCompact_ = false;
}

}  // namespace engine
