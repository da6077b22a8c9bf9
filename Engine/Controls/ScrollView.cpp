#include "Engine/Controls/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "Engine/Scene/Touch.h"
#include "Engine/Scene/TouchDispatcher.h"

namespace engine {

ScrollView* ScrollView::create() {
    return create(Size(200, 200), nullptr);
}

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    auto* view = new ScrollView();
    if (!view->init()) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    view->setViewSize(viewSize);
    if (container)
        view->setContainer(container);
    else {
        Layer* layer = Layer::create();
        layer->setContentSize(viewSize);
        view->setContainer(layer);
    }
    return view;
}

ScrollView::~ScrollView() = default;

bool ScrollView::init() {
    if (!Layer::init()) return false;
    setTouchMode(TouchMode::OneByOne);
    setSwallowsTouches(false);
    setTouchEnabled(true);
    return true;
}

void ScrollView::setViewSize(const Size& size) {
    viewSize_ = Size(std::max(0.0f, size.width), std::max(0.0f, size.height));
    setContentSize(viewSize_);
}

void ScrollView::setContainer(Node* container) {
    if (!container || container == container_) return;
    if (container_) removeChild(container_, true);
    container_ = container;
    container_->setIgnoreAnchorPointForPosition(true);
    container_->setAnchorPoint(Vec2());
    container_->setPosition(Vec2());
    Layer::addChild(container_, 0, container_->getTag());
    animating_ = false;
}

void ScrollView::addChild(Node* child, int zOrder, int tag) {
    if (container_ && child != container_)
        container_->addChild(child, zOrder, tag);
    else
        Layer::addChild(child, zOrder, tag);
}

Vec2 ScrollView::minContainerOffset() const {
    if (!container_) return {};
    const Size& c = container_->getContentSize();
    return {viewSize_.width - c.width * container_->getScaleX(),
            viewSize_.height - c.height * container_->getScaleY()};
}

Vec2 ScrollView::maxContainerOffset() const {
    return {0, 0};
}

Vec2 ScrollView::clamp(const Vec2& offset) const {
    Vec2 lo = minContainerOffset();
    Vec2 hi = maxContainerOffset();
    return {std::max(lo.x, std::min(hi.x, offset.x)), std::max(lo.y, std::min(hi.y, offset.y))};
}

Vec2 ScrollView::getContentOffset() const {
    return container_ ? container_->getPosition() : Vec2();
}

void ScrollView::moveContainer(const Vec2& offset) {
    if (!container_) return;
    container_->setPosition(offset);
    if (delegate_) delegate_->scrollViewDidScroll(this);
}

void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kRelocateDuration);
        return;
    }
    animating_ = false;
    moveContainer(bounceable_ ? offset : clamp(offset));
}

void ScrollView::setContentOffsetInDuration(const Vec2& offset, float duration) {
    if (!container_) return;
    if (!(duration > 0)) {
        animating_ = false;
        moveContainer(offset);
        return;
    }
    animating_ = true;
    animationFrom_ = getContentOffset();
    animationTo_ = offset;
    animationDuration_ = duration;
    animationElapsed_ = 0.0;
    scheduleUpdate();
}

void ScrollView::update(float dt) {
    if (!animating_) {
        unscheduleUpdate();
        return;
    }
    animationElapsed_ += dt;
    double t = animationElapsed_ / animationDuration_;
    if (t + 1e-6 >= 1.0) {
        animating_ = false;
        unscheduleUpdate();
        moveContainer(animationTo_);
        return;
    }
    float f = static_cast<float>(t);
    moveContainer(Vec2(animationFrom_.x + (animationTo_.x - animationFrom_.x) * f,
                       animationFrom_.y + (animationTo_.y - animationFrom_.y) * f));
}

void ScrollView::onExit() {
    dragging_ = false;
    touchId_ = -1;
    Layer::onExit();
}

void ScrollView::relocateContainer() {
    Vec2 target = clamp(getContentOffset());
    if (target != getContentOffset()) setContentOffsetInDuration(target, kRelocateDuration);
}

void ScrollView::registerWithTouchDispatcher() {
    TouchDispatcher::getInstance().addTargetedDelegate(this, getTouchPriority(), false);
}

bool ScrollView::isInsideView(const Vec2& worldPoint) const {
    Vec2 local = convertToNodeSpace(worldPoint);
    return Rect(0, 0, viewSize_.width, viewSize_.height).containsPoint(local);
}

bool ScrollView::touchBegan(Touch* touch) {
    if (!isVisible() || !container_ || touchId_ != -1) return false;
    for (const Node* n = getParent(); n; n = n->getParent())
        if (!n->isVisible()) return false;
    if (!isInsideView(touch->getLocation())) return false;
    touchId_ = touch->getID();
    touchStart_ = touch->getLocation();
    lastTouch_ = touchStart_;
    dragging_ = true;
    touchMoved_ = false;
    animating_ = false;
    return true;
}

void ScrollView::touchMoved(Touch* touch) {
    if (!isVisible() || !container_ || !dragging_ || touch->getID() != touchId_) return;
    const Vec2 location = touch->getLocation();
    if (!touchMoved_) {
        Vec2 d = location - touchStart_;
        float distance = direction_ == ScrollViewDirection::Horizontal ? std::fabs(d.x)
                         : direction_ == ScrollViewDirection::Vertical ? std::fabs(d.y)
                                                                       : std::sqrt(d.x * d.x + d.y * d.y);
        if (distance < kMoveThreshold) return;
        touchMoved_ = true;
        lastTouch_ = location;
        return;
    }
    Vec2 delta = location - lastTouch_;
    lastTouch_ = location;
    if (direction_ == ScrollViewDirection::Horizontal) delta.y = 0;
    if (direction_ == ScrollViewDirection::Vertical) delta.x = 0;
    Vec2 offset = getContentOffset() + delta;
    moveContainer(bounceable_ ? offset : clamp(offset));
}

void ScrollView::touchEnded(Touch* touch) {
    if (touch->getID() != touchId_) return;
    touchId_ = -1;
    dragging_ = false;
    touchMoved_ = false;
    if (bounceable_) relocateContainer();
}

void ScrollView::touchCancelled(Touch* touch) {
    touchEnded(touch);
}

}  // namespace engine
