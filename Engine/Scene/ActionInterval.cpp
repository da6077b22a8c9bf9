#include "Engine/Scene/ActionInterval.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Engine/Base/Log.h"
#include "Engine/Scene/Interpolation.h"
#include "Engine/Scene/Node.h"

namespace engine {

namespace {

template <typename T>
T* make(T* action) {
    action->autorelease();
    return action;
}

// Time inside a composite for progress t. At t = 1 every child is due, whatever the rounding of the
// composite's duration (a float) against the sum of its children's.
double localTime(float t, float duration) {
    if (t >= 1.0f) return std::numeric_limits<double>::infinity();
    return std::max(0.0, static_cast<double>(t) * duration);
}

}  // namespace

// MoveTo / MoveBy

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* action = new MoveTo();
    action->initWithDuration(duration);
    action->end_ = position;
    return make(action);
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveTo::update(float t) {
    if (target_) target_->setPosition(start_ + (end_ - start_) * t);
}

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* action = new MoveBy();
    action->initWithDuration(duration);
    action->delta_ = delta;
    return make(action);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveBy::update(float t) {
    if (target_) target_->setPosition(start_ + delta_ * t);
}

// ScaleTo / ScaleBy

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* action = new ScaleTo();
    action->initWithDuration(duration);
    action->endX_ = scaleX;
    action->endY_ = scaleY;
    return make(action);
}

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    auto* action = new ScaleBy();
    action->initWithDuration(duration);
    action->endX_ = scaleX;
    action->endY_ = scaleY;
    action->relative_ = true;
    return make(action);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!target_) return;
    const float endX = relative_ ? startX_ * endX_ : endX_;
    const float endY = relative_ ? startY_ * endY_ : endY_;
    target_->setScale(startX_ + (endX - startX_) * t, startY_ + (endY - startY_) * t);
}

// RotateTo / RotateBy

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* action = new RotateTo();
    action->initWithDuration(duration);
    action->end_ = degrees;
    return make(action);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = std::fmod(target->getRotation(), 360.0f);
    diff_ = std::fmod(end_ - start_, 360.0f);
    if (diff_ > 180.0f) diff_ -= 360.0f;
    if (diff_ < -180.0f) diff_ += 360.0f;
}

void RotateTo::update(float t) {
    if (target_) target_->setRotation(start_ + diff_ * t);
}

RotateBy* RotateBy::create(float duration, float degrees) {
    auto* action = new RotateBy();
    action->initWithDuration(duration);
    action->delta_ = degrees;
    return make(action);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}

// Fades

FadeTo* FadeTo::create(float duration, std::uint8_t opacity) {
    auto* action = new FadeTo();
    action->initWithDuration(duration);
    action->end_ = opacity;
    return make(action);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!target_) return;
    const float v = start_ + (end_ - start_) * t;
    target_->setOpacity(static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)));
}

FadeIn* FadeIn::create(float duration) {
    auto* action = new FadeIn();
    action->initWithDuration(duration);
    action->end_ = 255;
    return make(action);
}

void FadeIn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = 0;
    end_ = 255;
}

FadeOut* FadeOut::create(float duration) {
    auto* action = new FadeOut();
    action->initWithDuration(duration);
    action->end_ = 0;
    return make(action);
}

void FadeOut::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = 255;
    end_ = 0;
}

// TintTo

TintTo* TintTo::create(float duration, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    auto* action = new TintTo();
    action->initWithDuration(duration);
    action->end_ = Color3B(r, g, b);
    return make(action);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}

void TintTo::update(float t) {
    if (!target_) return;
    target_->setColor(Color3B(curves::lerpByte(start_.r, end_.r, t), curves::lerpByte(start_.g, end_.g, t),
                              curves::lerpByte(start_.b, end_.b, t)));
}

DelayTime* DelayTime::create(float duration) {
    auto* action = new DelayTime();
    action->initWithDuration(duration);
    return make(action);
}

// Sequence

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* sequence = new Sequence();
    double total = 0.0;
    for (FiniteTimeAction* action : actions) {
        if (!action) {
            logWarning("Sequence::create: null action skipped");
            continue;
        }
        action->retain();
        sequence->children_.push_back(Child{action, total, action->getDuration(), false, false});
        total += action->getDuration();
    }
    sequence->initWithDuration(static_cast<float>(total));
    return make(sequence);
}

Sequence::~Sequence() {
    for (Child& child : children_)
        child.action->release();
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (Child& child : children_)
        child.started = child.finished = false;
}

void Sequence::stop() {
    for (Child& child : children_) {
        if (child.started && !child.finished) child.action->stop();
        child.finished = true;
    }
    ActionInterval::stop();
}

void Sequence::update(float t) {
    Node* target = target_;
    if (!target) return;
    // Time inside the sequence; every child whose span has passed is finished (update(1)) in order, so
    // the time left over from one child goes to the next.
    const double time = localTime(t, duration_);
    for (Child& child : children_) {
        if (child.finished) continue;
        if (!target_) return;  // a child stopped the sequence (for example by removing the node)
        const double end = child.start + child.duration;
        if (time + kActionTimeEpsilon >= end) {
            if (!child.started) {
                child.started = true;
                child.action->startWithTarget(target);
            }
            child.finished = true;
            child.action->update(1.0f);
            child.action->stop();
            continue;
        }
        if (time + kActionTimeEpsilon < child.start) return;
        if (!child.started) {
            child.started = true;
            child.action->startWithTarget(target);
        }
        child.action->update(static_cast<float>((time - child.start) / child.duration));
        return;
    }
}

// Spawn

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* spawn = new Spawn();
    float longest = 0.0f;
    for (FiniteTimeAction* action : actions) {
        if (!action) {
            logWarning("Spawn::create: null action skipped");
            continue;
        }
        action->retain();
        spawn->children_.push_back(Child{action, false});
        longest = std::max(longest, action->getDuration());
    }
    spawn->initWithDuration(longest);
    return make(spawn);
}

Spawn::~Spawn() {
    for (Child& child : children_)
        child.action->release();
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (Child& child : children_) {
        child.finished = false;
        child.action->startWithTarget(target);
    }
}

void Spawn::stop() {
    for (Child& child : children_) {
        if (!child.finished) child.action->stop();
        child.finished = true;
    }
    ActionInterval::stop();
}

void Spawn::update(float t) {
    const double time = localTime(t, duration_);
    for (Child& child : children_) {
        if (child.finished) continue;
        if (!target_) return;
        const double d = child.action->getDuration();
        if (time + kActionTimeEpsilon >= d) {
            child.finished = true;
            child.action->update(1.0f);
            child.action->stop();
        } else {
            child.action->update(static_cast<float>(time / d));
        }
    }
}

// Repeat

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action) {
        logWarning("Repeat::create: null action");
        return nullptr;
    }
    auto* repeat = new Repeat();
    repeat->inner_ = action;
    action->retain();
    repeat->times_ = times;
    repeat->initWithDuration(action->getDuration() * static_cast<float>(times));
    return make(repeat);
}

Repeat::~Repeat() {
    safeRelease(inner_);
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    innerRunning_ = false;
}

void Repeat::stop() {
    if (innerRunning_) inner_->stop();
    innerRunning_ = false;
    ActionInterval::stop();
}

void Repeat::update(float t) {
    Node* target = target_;
    if (!target || times_ == 0) return;
    const double d = inner_->getDuration();
    const double time = localTime(t, duration_);
    while (completed_ < times_) {
        if (!target_) return;
        if (!innerRunning_) {
            inner_->startWithTarget(target);
            innerRunning_ = true;
        }
        const double turnEnd = d * (completed_ + 1);
        if (time + kActionTimeEpsilon >= turnEnd) {
            inner_->update(1.0f);
            inner_->stop();
            innerRunning_ = false;
            ++completed_;
            continue;
        }
        inner_->update(static_cast<float>((time - d * completed_) / d));
        return;
    }
}

// RepeatForever

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) {
        logWarning("RepeatForever::create: null action");
        return nullptr;
    }
    auto* repeat = new RepeatForever();
    repeat->inner_ = action;
    action->retain();
    return make(repeat);
}

RepeatForever::~RepeatForever() {
    safeRelease(inner_);
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void RepeatForever::step(float dt) {
    Node* target = target_;
    if (!target) return;
    inner_->step(dt);
    // Start the next turn with the time left over; a zero-length inner action runs once per frame.
    int turns = 0;
    while (target_ && inner_->isDone() && inner_->getDuration() > 0.0f) {
        const double leftover = inner_->getElapsedSeconds() - inner_->getDuration();
        inner_->startWithTarget(target);
        inner_->step(static_cast<float>(std::max(0.0, leftover)));
        if (++turns > 1000) break;
    }
    if (target_ && inner_->isDone() && inner_->getDuration() <= 0.0f) inner_->startWithTarget(target);
}

}  // namespace engine
