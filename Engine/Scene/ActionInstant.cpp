#include "Engine/Scene/ActionInstant.h"

#include "Engine/Scene/Node.h"

namespace engine {

namespace {

template <typename T>
T* make(T* action) {
    action->autorelease();
    return action;
}

}  // namespace

Show* Show::create() {
    return make(new Show());
}

void Show::update(float) {
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() {
    return make(new Hide());
}

void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

ToggleVisibility* ToggleVisibility::create() {
    return make(new ToggleVisibility());
}

void ToggleVisibility::update(float) {
    if (target_) target_->setVisible(!target_->isVisible());
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* action = new RemoveSelf();
    action->cleanup_ = cleanup;
    return make(action);
}

void RemoveSelf::update(float) {
    if (target_) target_->removeFromParentAndCleanup(cleanup_);
}

Place* Place::create(const Vec2& position) {
    auto* action = new Place();
    action->position_ = position;
    return make(action);
}

void Place::update(float) {
    if (target_) target_->setPosition(position_);
}

CallFunc* CallFunc::create(std::function<void()> function) {
    auto* action = new CallFunc();
    action->function_ = std::move(function);
    return make(action);
}

CallFunc::~CallFunc() {
    safeRelease(held_);
}

void CallFunc::holdObject(Ref* object) {
    safeAssign(held_, object);
}

void CallFunc::update(float) {
    if (!function_) return;
    // Keep the function alive even if the call stops this action.
    const std::function<void()> function = function_;
    function();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> function) {
    auto* action = new CallFuncN();
    action->function_ = std::move(function);
    return make(action);
}

CallFuncN::~CallFuncN() {
    safeRelease(held_);
}

void CallFuncN::holdObject(Ref* object) {
    safeAssign(held_, object);
}

void CallFuncN::update(float) {
    if (!function_ || !target_) return;
    const std::function<void(Node*)> function = function_;
    function(target_);
}

}  // namespace engine
