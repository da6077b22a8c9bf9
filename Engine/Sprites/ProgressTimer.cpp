#include "Engine/Sprites/ProgressTimer.h"

#include <algorithm>
#include <cmath>

#include "Engine/Base/Log.h"
#include "Engine/Sprites/Sprite.h"

namespace engine {

namespace {
float clampUnit(float v) {
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}
float clampPercent(float v) {
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 100.0f);
}
}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    auto* timer = new ProgressTimer();
    timer->init();
    timer->setAnchorPoint(Vec2(0.5f, 0.5f));
    if (!sprite) logWarning("ProgressTimer: no sprite");
    timer->setSprite(sprite);
    timer->autorelease();
    return timer;
}

ProgressTimer::~ProgressTimer() {
    safeRelease(sprite_);
}

void ProgressTimer::setSprite(Sprite* sprite) {
    safeAssign(sprite_, sprite);
    setContentSize(sprite_ ? sprite_->getContentSize() : Size());
}

void ProgressTimer::setPercentage(float percentage) {
    percentage_ = clampPercent(percentage);
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) {
    midpoint_ = Vec2(clampUnit(midpoint.x), clampUnit(midpoint.y));
}

void ProgressTimer::setBarChangeRate(const Vec2& rate) {
    barChangeRate_ = Vec2(clampUnit(rate.x), clampUnit(rate.y));
}

Rect ProgressTimer::getBarShownRect() const {
    const Size size = getContentSize();
    const float alpha = percentage_ / 100.0f;
    // Along an axis with rate r the shown fraction is r * alpha + (1 - r); it grows out of the midpoint.
    const float fx = barChangeRate_.x * alpha + (1.0f - barChangeRate_.x);
    const float fy = barChangeRate_.y * alpha + (1.0f - barChangeRate_.y);
    const float w = size.width * fx;
    const float h = size.height * fy;
    const float x = (size.width - w) * midpoint_.x;
    const float y = (size.height - h) * midpoint_.y;
    return Rect(x, y, w, h);
}

void ProgressTimer::setColor(const Color3B& color) {
    Node::setColor(color);
    if (sprite_) sprite_->setColor(color);
}

void ProgressTimer::setOpacity(std::uint8_t opacity) {
    Node::setOpacity(opacity);
    if (sprite_) sprite_->setOpacity(opacity);
}

ProgressTo* ProgressTo::create(float duration, float percentage) {
    auto* action = new ProgressTo();
    action->initWithDuration(duration);
    action->to_ = clampPercent(percentage);
    action->autorelease();
    return action;
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    timer_ = dynamic_cast<ProgressTimer*>(target);
    if (!timer_ && target) logWarning("ProgressTo: the target is not a progress timer");
    if (timer_ && !fixedStart_) from_ = timer_->getPercentage();
}

void ProgressTo::update(float t) {
    if (timer_) timer_->setPercentage(from_ + (to_ - from_) * t);
}

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
    auto* action = new ProgressFromTo();
    action->initWithDuration(duration);
    action->from_ = clampPercent(fromPercentage);
    action->to_ = clampPercent(toPercentage);
    action->fixedStart_ = true;
    action->autorelease();
    return action;
}

}  // namespace engine
