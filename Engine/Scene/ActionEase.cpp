#include "Engine/Scene/ActionEase.h"

#include <cmath>

#include "Engine/Base/Log.h"
#include "Engine/Scene/Interpolation.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979323846f;

template <typename T>
T* make(T* ease, ActionInterval* action) {
    if (!action) {
        logWarning("ease: null action");
        delete ease;
        return nullptr;
    }
    ease->initWithAction(action);
    ease->autorelease();
    return ease;
}

float bounce(float t) {
    if (t < 1.0f / 2.75f) return 7.5625f * t * t;
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

}  // namespace

ActionEase::~ActionEase() {
    safeRelease(inner_);
}

bool ActionEase::initWithAction(ActionInterval* action) {
    initWithDuration(action->getDuration());
    safeAssign(inner_, action);
    return true;
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    // The ends are exact whatever the curve's rounding.
    const float eased = t <= 0.0f ? 0.0f : t >= 1.0f ? 1.0f : ease(t);
    inner_->update(eased);
}

#define ENGINE_EASE_CREATE(Name)                 \
    Name* Name::create(ActionInterval* action) { \
        return make(new Name(), action);         \
    }

#define ENGINE_EASE_CREATE_RATE(Name, field)                  \
    Name* Name::create(ActionInterval* action, float value) { \
        Name* ease = make(new Name(), action);                \
        if (ease) ease->field = value;                        \
        return ease;                                          \
    }

ENGINE_EASE_CREATE_RATE(EaseIn, rate_)
ENGINE_EASE_CREATE_RATE(EaseOut, rate_)
ENGINE_EASE_CREATE_RATE(EaseInOut, rate_)
ENGINE_EASE_CREATE_RATE(EaseElasticOut, period_)
ENGINE_EASE_CREATE(EaseSineIn)
ENGINE_EASE_CREATE(EaseSineOut)
ENGINE_EASE_CREATE(EaseSineInOut)
ENGINE_EASE_CREATE(EaseExponentialIn)
ENGINE_EASE_CREATE(EaseExponentialOut)
ENGINE_EASE_CREATE(EaseBackIn)
ENGINE_EASE_CREATE(EaseBackOut)
ENGINE_EASE_CREATE(EaseBackInOut)
ENGINE_EASE_CREATE(EaseBounceOut)

#undef ENGINE_EASE_CREATE
#undef ENGINE_EASE_CREATE_RATE

float EaseIn::ease(float t) const {
    return curves::easeIn(t, rate_);
}

float EaseOut::ease(float t) const {
    return curves::easeOut(t, rate_);
}

float EaseInOut::ease(float t) const {
    return curves::easeInOut(t, rate_);
}

float EaseSineIn::ease(float t) const {
    return 1.0f - std::cos(t * kPi / 2.0f);
}

float EaseSineOut::ease(float t) const {
    return std::sin(t * kPi / 2.0f);
}

float EaseSineInOut::ease(float t) const {
    return -0.5f * (std::cos(kPi * t) - 1.0f);
}

float EaseExponentialIn::ease(float t) const {
    return std::pow(2.0f, 10.0f * (t - 1.0f));
}

float EaseExponentialOut::ease(float t) const {
    return 1.0f - std::pow(2.0f, -10.0f * t);
}

float EaseBackIn::ease(float t) const {
    return curves::backIn(t);
}

float EaseBackOut::ease(float t) const {
    return curves::backOut(t);
}

float EaseBackInOut::ease(float t) const {
    return curves::backInOut(t);
}

float EaseBounceOut::ease(float t) const {
    return bounce(t);
}

float EaseElasticOut::ease(float t) const {
    const float s = period_ / 4.0f;
    return std::pow(2.0f, -10.0f * t) * std::sin((t - s) * 2.0f * kPi / period_) + 1.0f;
}

}  // namespace engine
