#include "Engine/Scene/Node.h"

#include <algorithm>
#include <cmath>

#include "Engine/Base/Log.h"
#include "Engine/Base/Thread.h"
#include "Engine/Scene/Action.h"
#include "Engine/Scene/ActionManager.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Scheduler.h"
#include "Engine/Scene/Touch.h"

namespace engine {

namespace {

// Arrival stamps order siblings of equal z-order; shared by every node so reorderChild moves a child
// after all its current equal-z siblings.
unsigned long long nextArrival() {
    static unsigned long long counter = 0;
    return ++counter;
}

}  // namespace

AffineTransform AffineTransform::concat(const AffineTransform& o) const {
    AffineTransform r;
    r.a = a * o.a + c * o.b;
    r.b = b * o.a + d * o.b;
    r.c = a * o.c + c * o.d;
    r.d = b * o.c + d * o.d;
    r.tx = a * o.tx + c * o.ty + tx;
    r.ty = b * o.tx + d * o.ty + ty;
    return r;
}

AffineTransform AffineTransform::inverse() const {
    const float det = a * d - b * c;
    if (det == 0.0f) return AffineTransform{0, 0, 0, 0, 0, 0};
    const float inv = 1.0f / det;
    AffineTransform r;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    r.tx = (c * ty - d * tx) * inv;
    r.ty = (b * tx - a * ty) * inv;
    return r;
}

Rect AffineTransform::apply(const Rect& rect) const {
    const Vec2 p[4] = {
        apply(Vec2(rect.getMinX(), rect.getMinY())), apply(Vec2(rect.getMaxX(), rect.getMinY())),
        apply(Vec2(rect.getMinX(), rect.getMaxY())), apply(Vec2(rect.getMaxX(), rect.getMaxY()))};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

Node::Node() : orderOfArrival_(nextArrival()) {}

Node* Node::create() {
    Node* node = new Node();
    node->init();
    node->autorelease();
    return node;
}

bool Node::init() {
    return true;
}

Node::~Node() {
    safeRelease(userObject_);
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
}

Vec2 Node::getAnchorPointInPoints() const {
    return Vec2(anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height);
}

void Node::setContentSize(const Size& size) {
    contentSize_ = size;
}

void Node::setOpacity(std::uint8_t opacity) {
    opacity_ = opacity;
}

std::uint8_t Node::getDisplayedOpacity() const {
    if (!cascadeOpacity_ || !parent_) return opacity_;
    return static_cast<std::uint8_t>(opacity_ * parent_->getDisplayedOpacity() / 255);
}

void Node::setColor(const Color3B& color) {
    color_ = color;
}

Color3B Node::getDisplayedColor() const {
    if (!cascadeColor_ || !parent_) return color_;
    const Color3B p = parent_->getDisplayedColor();
    return Color3B(static_cast<std::uint8_t>(color_.r * p.r / 255),
                   static_cast<std::uint8_t>(color_.g * p.g / 255),
                   static_cast<std::uint8_t>(color_.b * p.b / 255));
}

namespace {
Node::WatchHook watchHook = nullptr;
}  // namespace

void Node::setWatchHook(WatchHook hook) {
    watchHook = hook;
}

void Node::setVisible(bool visible) {
    const bool shown = visible && !visible_;
    visible_ = visible;
    if (shown && watched_ && watchHook) watchHook(this);
}

void Node::setZOrder(int z) {
    if (parent_) {
        parent_->reorderChild(this, z);
    } else {
        zOrder_ = z;
    }
}

void Node::setUserObject(Ref* object) {
    safeAssign(userObject_, object);
}

// Children.

void Node::addChild(Node* child) {
    addChild(child, child ? child->zOrder_ : 0, child ? child->tag_ : kNodeTagInvalid);
}

void Node::addChild(Node* child, int zOrder) {
    addChild(child, zOrder, child ? child->tag_ : kNodeTagInvalid);
}

void Node::addChild(Node* child, int zOrder, int tag) {
    ENGINE_ASSERT_GL_THREAD();
    if (!child) {
        logWarning("Node::addChild: null child ignored");
        return;
    }
    if (child->parent_) {
        logWarning("Node::addChild: the child already has a parent; ignored");
        return;
    }
    if (child == this) {
        logWarning("Node::addChild: a node cannot be its own child; ignored");
        return;
    }
    child->retain();
    child->tag_ = tag;
    insertChild(child, zOrder);
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child, int zOrder) {
    child->zOrder_ = zOrder;
    child->orderOfArrival_ = nextArrival();
    child->parent_ = this;
    children_.push_back(child);
    childrenDirty_ = true;
}

void Node::reorderChild(Node* child, int zOrder) {
    if (!child || child->parent_ != this) {
        logWarning("Node::reorderChild: not a child of this node");
        return;
    }
    child->zOrder_ = zOrder;
    child->orderOfArrival_ = nextArrival();
    childrenDirty_ = true;
}

void Node::sortChildrenIfNeeded() const {
    if (!childrenDirty_) return;
    std::stable_sort(children_.begin(), children_.end(), [](const Node* l, const Node* r) {
        if (l->zOrder_ != r->zOrder_) return l->zOrder_ < r->zOrder_;
        return l->orderOfArrival_ < r->orderOfArrival_;
    });
    childrenDirty_ = false;
}

const std::vector<Node*>& Node::getChildren() const {
    sortChildrenIfNeeded();
    return children_;
}

void Node::detachChild(Node* child, bool cleanup) {
    // The parent's reference keeps the child alive through its callbacks.
    if (running_) child->onExit();
    if (cleanup) child->cleanup();
    // The callbacks may have changed the child list; find the child again.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;  // already removed by a callback
    children_.erase(it);
    child->parent_ = nullptr;
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    ENGINE_ASSERT_GL_THREAD();
    if (!child) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    Node* child = getChildByTag(tag);
    if (!child) {
        logWarning("Node::removeChildByTag: no child with tag %d", tag);
        return;
    }
    removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    ENGINE_ASSERT_GL_THREAD();
    std::vector<Node*> children;
    children.swap(children_);
    for (Node* child : children) {
        if (running_) child->onExit();
        if (cleanup) child->cleanup();
        child->parent_ = nullptr;
    }
    for (Node* child : children)
        child->release();
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

Node* Node::getChildByTag(int tag) const {
    if (tag == kNodeTagInvalid) return nullptr;
    for (Node* child : getChildren())
        if (child->tag_ == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : getChildren())
        if (child->name_ == name) return child;
    return nullptr;
}

Node* Node::findDescendantByName(const std::string& name) const {
    for (Node* child : getChildren()) {
        if (child->name_ == name) return child;
        if (Node* found = child->findDescendantByName(name)) return found;
    }
    return nullptr;
}

// Life cycle. Children may add or remove siblings from their callbacks, so each pass walks a retained
// snapshot and skips children that have left this node meanwhile.

namespace {

// The children of the life-cycle passes below, retained while the pass visits them. The passes recurse, so
// the snapshots nest: each takes the end of one buffer and gives it back when it is done (no allocation).
template <typename Visit>
void forEachRetained(const std::vector<Node*>& children, Visit&& visit) {
    if (children.empty()) return;
    thread_local std::vector<Node*> buffer;
    const std::size_t from = buffer.size();
    buffer.insert(buffer.end(), children.begin(), children.end());
    const std::size_t to = buffer.size();
    for (std::size_t i = from; i < to; ++i)
        buffer[i]->retain();
    for (std::size_t i = from; i < to; ++i) {
        Node* child = buffer[i];  // by place: a nested pass may move the buffer
        visit(child);
        child->release();
    }
    buffer.resize(from);
}

}  // namespace

void Node::onEnter() {
    running_ = true;
    forEachRetained(getChildren(), [this](Node* child) {
        if (child->parent_ == this && !child->running_) child->onEnter();
    });
    resumeSchedulerAndActions();
}

void Node::onEnterTransitionDidFinish() {
    forEachRetained(getChildren(), [this](Node* child) {
        if (child->parent_ == this) child->onEnterTransitionDidFinish();
    });
}

void Node::onExit() {
    pauseSchedulerAndActions();
    running_ = false;
    if (watched_ && watchHook) watchHook(this);
    forEachRetained(getChildren(), [this](Node* child) {
        if (child->parent_ == this && child->running_) child->onExit();
    });
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllSelectors();
    forEachRetained(getChildren(), [](Node* child) { child->cleanup(); });
}

// Transforms.

AffineTransform Node::nodeToParentTransform() const {
    const Vec2 anchor = getAnchorPointInPoints();
    const float radians = rotation_ * 3.14159265358979323846f / 180.0f;
    const float cs = std::cos(radians);
    const float sn = std::sin(radians);
    // Scale, then rotate clockwise, about the anchor; the anchor lands on position (or, when the anchor
    // is ignored for positioning, the unrotated origin does).
    AffineTransform t;
    t.a = cs * scaleX_;
    t.b = -sn * scaleX_;
    t.c = sn * scaleY_;
    t.d = cs * scaleY_;
    Vec2 translate = position_;
    if (ignoreAnchorPointForPosition_) translate = translate + anchor;
    t.tx = translate.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = translate.y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_)
        t = p->nodeToParentTransform().concat(t);
    return t;
}

AffineTransform Node::worldToNodeTransform() const {
    return nodeToWorldTransform().inverse();
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return nodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return worldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return convertToNodeSpace(touch->getLocation());
}

Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch) const {
    return convertToNodeSpaceAR(touch->getLocation());
}

Rect Node::boundingBox() const {
    return nodeToParentTransform().apply(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// Actions.

Scheduler& Node::getScheduler() const {
    return Director::getInstance().getScheduler();
}

ActionManager& Node::getActionManager() const {
    return Director::getInstance().getActionManager();
}

Action* Node::runAction(Action* action) {
    ENGINE_ASSERT_GL_THREAD();
    if (!action) {
        logWarning("Node::runAction: null action ignored");
        return nullptr;
    }
    getActionManager().addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() {
    getActionManager().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    getActionManager().removeAction(action);
}

void Node::stopActionByTag(int tag) {
    getActionManager().removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return getActionManager().getActionByTag(tag, this);
}

unsigned Node::numberOfRunningActions() const {
    return getActionManager().numberOfRunningActionsInTarget(this);
}

// Timers.

void Node::scheduleUpdateWithPriority(int priority) {
    getScheduler().scheduleUpdate(this, priority, !running_);
}

void Node::unscheduleUpdate() {
    getScheduler().unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::scheduleSelector(SEL_SCHEDULE selector, float interval, unsigned repeat, float delay) {
    ENGINE_ASSERT_GL_THREAD();
    getScheduler().schedule(selector, this, interval, repeat, delay, !running_);
}

void Node::unscheduleSelector(SEL_SCHEDULE selector) {
    getScheduler().unschedule(selector, this);
}

bool Node::isSelectorScheduled(SEL_SCHEDULE selector) const {
    return getScheduler().isScheduled(selector, this);
}

void Node::unscheduleAllSelectors() {
    getScheduler().unscheduleAllForTarget(this);
}

void Node::pauseSchedulerAndActions() {
    getScheduler().pauseTarget(this);
    getActionManager().pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
    getScheduler().resumeTarget(this);
    getActionManager().resumeTarget(this);
}

}  // namespace engine
