// Easing: wraps an interval action and reshapes its progress. Every ease maps 0 to 0 and 1 to 1, so the
// wrapped action ends exactly at its end state. GL thread only.
#pragma once

#include "Engine/Scene/Action.h"

namespace engine {

class ActionEase : public ActionInterval {
public:
    ~ActionEase() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return inner_; }
    bool initWithAction(ActionInterval* action);
    // The reshaped progress (called for 0 < t < 1).
    virtual float ease(float t) const = 0;

private:
    ActionInterval* inner_ = nullptr;
};

// t^rate.
class EaseIn : public ActionEase {
public:
    static EaseIn* create(ActionInterval* action, float rate);
    float ease(float t) const override;

private:
    float rate_ = 1;
};

// t^(1/rate).
class EaseOut : public ActionEase {
public:
    static EaseOut* create(ActionInterval* action, float rate);
    float ease(float t) const override;

private:
    float rate_ = 1;
};

class EaseInOut : public ActionEase {
public:
    static EaseInOut* create(ActionInterval* action, float rate);
    float ease(float t) const override;

private:
    float rate_ = 1;
};

#define ENGINE_DECLARE_EASE(Name)                    \
    class Name : public ActionEase {                 \
    public:                                          \
        static Name* create(ActionInterval* action); \
        float ease(float t) const override;          \
    }

ENGINE_DECLARE_EASE(EaseSineIn);
ENGINE_DECLARE_EASE(EaseSineOut);
ENGINE_DECLARE_EASE(EaseSineInOut);
ENGINE_DECLARE_EASE(EaseExponentialIn);
ENGINE_DECLARE_EASE(EaseExponentialOut);
ENGINE_DECLARE_EASE(EaseBackIn);
ENGINE_DECLARE_EASE(EaseBackOut);
ENGINE_DECLARE_EASE(EaseBackInOut);
ENGINE_DECLARE_EASE(EaseBounceOut);

#undef ENGINE_DECLARE_EASE

class EaseElasticOut : public ActionEase {
public:
    static EaseElasticOut* create(ActionInterval* action, float period = 0.3f);
    float ease(float t) const override;

private:
    float period_ = 0.3f;
};

}  // namespace engine
