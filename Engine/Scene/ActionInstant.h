// Instant actions: visibility, removal and callbacks. They happen on the step where their turn comes
// (inside a Sequence: when the time before them has elapsed). GL thread only.
#pragma once

#include <functional>
#include <type_traits>

#include "Engine/Base/Geometry.h"
#include "Engine/Scene/Action.h"

namespace engine {

class Show : public ActionInstant {
public:
    static Show* create();
    void update(float t) override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(float t) override;
};

class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
    void update(float t) override;
};

// Removes the target from its parent (with cleanup by default, which also stops this action).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    void update(float t) override;

private:
    bool cleanup_ = true;
};

class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    void update(float t) override;

private:
    Vec2 position_;
};

// Calls a function. The member form retains its object (when it is a Ref) until the action is freed.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> function);
    template <typename T>
    static CallFunc* create(T* object, void (T::*method)()) {
        CallFunc* action = create([object, method]() { (object->*method)(); });
        if constexpr (std::is_base_of_v<Ref, T>) action->holdObject(object);
        return action;
    }
    ~CallFunc() override;
    void update(float t) override;

protected:
    void holdObject(Ref* object);

private:
    std::function<void()> function_;
    Ref* held_ = nullptr;
};

// Calls a function with the action's target node.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> function);
    template <typename T>
    static CallFuncN* create(T* object, void (T::*method)(Node*)) {
        CallFuncN* action = create([object, method](Node* node) { (object->*method)(node); });
        if constexpr (std::is_base_of_v<Ref, T>) action->holdObject(object);
        return action;
    }
    ~CallFuncN() override;
    void update(float t) override;

protected:
    void holdObject(Ref* object);

private:
    std::function<void(Node*)> function_;
    Ref* held_ = nullptr;
};

}  // namespace engine
