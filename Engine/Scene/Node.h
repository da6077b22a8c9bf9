// The scene-graph node.
//
// A node has a position (of its anchor point, in its parent's space), an anchor point (0..1 of the
// content size), a content size, scale (x and y; -1 flips), rotation (degrees, clockwise), opacity and
// colour (optionally cascading to children), visibility, a z-order and a tag/name. Children are kept
// sorted by z-order, then by arrival (addChild or reorderChild), so siblings of equal z keep a stable
// order. A parent holds one reference on each child; removing a child releases it.
//
// Running: a node is running while it is in the running scene. Its timers and actions only advance while
// it is running (they are paused on onExit and resumed on onEnter). cleanup() stops its actions and
// timers, and those of its children.
//
// Timers take member functions of the node's own class:
//     schedule(&MyLayer::tick, 0.5f);   unschedule(&MyLayer::tick);
// GL thread only.
#pragma once

#include <climits>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "Engine/Base/Geometry.h"
#include "Engine/Base/Ref.h"

namespace engine {

class Action;
class ActionManager;
class Node;
class Scheduler;
class Touch;

// A timer callback: a member function of a Node subclass taking the elapsed time in seconds.
using SEL_SCHEDULE = void (Node::*)(float);

constexpr int kNodeTagInvalid = -1;
// A repeat count meaning "until unscheduled".
constexpr unsigned kRepeatForever = UINT_MAX - 1;

// A 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // this applied after other: (this * other)(p) == this(other(p)).
    AffineTransform concat(const AffineTransform& other) const;
    AffineTransform inverse() const;
    Rect apply(const Rect& r) const;
};

class Node : public Ref {
public:
    static Node* create();
    virtual bool init();
    ~Node() override;

    // Geometry.
    void setPosition(const Vec2& position) { position_ = position; }
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }

    void setAnchorPoint(const Vec2& anchor) { anchorPoint_ = anchor; }
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    Vec2 getAnchorPointInPoints() const;
    // When set, position places the node's origin (not its anchor); scale and rotation still pivot on
    // the anchor. Scenes and layers set it.
    void setIgnoreAnchorPointForPosition(bool ignore) { ignoreAnchorPointForPosition_ = ignore; }
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorPointForPosition_; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }

    void setScale(float scale) { setScale(scale, scale); }
    void setScale(float scaleX, float scaleY) {
        scaleX_ = scaleX;
        scaleY_ = scaleY;
    }
    // Returns scaleX; meaningful when both scales are equal.
    float getScale() const { return scaleX_; }
    void setScaleX(float scaleX) { scaleX_ = scaleX; }
    void setScaleY(float scaleY) { scaleY_ = scaleY; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    // Degrees, clockwise.
    void setRotation(float degrees) { rotation_ = degrees; }
    float getRotation() const { return rotation_; }

    // Opacity 0-255 and colour. With cascading enabled a node's displayed value is multiplied by its
    // parent's displayed value.
    virtual void setOpacity(std::uint8_t opacity);
    std::uint8_t getOpacity() const { return opacity_; }
    std::uint8_t getDisplayedOpacity() const;
    void setCascadeOpacityEnabled(bool enabled) { cascadeOpacity_ = enabled; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return color_; }
    Color3B getDisplayedColor() const;
    void setCascadeColorEnabled(bool enabled) { cascadeColor_ = enabled; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }

    virtual void setVisible(bool visible);
    bool isVisible() const { return visible_; }

    // Z-order among siblings. setZOrder on a child re-sorts its parent.
    void setZOrder(int z);
    int getZOrder() const { return zOrder_; }

    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }

    // The user object is retained; user data is a plain pointer the node never touches.
    void setUserObject(Ref* object);
    Ref* getUserObject() const { return userObject_; }
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }

    // Children.
    // The child keeps its own z-order and tag when none is given. Subclasses override the three-argument
    // form.
    void addChild(Node* child);
    void addChild(Node* child, int zOrder);
    virtual void addChild(Node* child, int zOrder, int tag);
    // Sets the child's z-order and moves it after its equal-z siblings.
    virtual void reorderChild(Node* child, int zOrder);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    // Sorted by z-order, then arrival.
    const std::vector<Node*>& getChildren() const;
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getChildByTag(int tag) const;
    // A direct child by name.
    Node* getChildByName(const std::string& name) const;
    // Depth-first search of the whole subtree (this node excluded), in child order.
    Node* findDescendantByName(const std::string& name) const;
    Node* getParent() const { return parent_; }
    // Typed access for the common "getParent() as X" pattern; nullptr when the type differs.
    template <typename T>
    T* getParentAs() const {
        return dynamic_cast<T*>(parent_);
    }

    // Life cycle. Overrides must call the base.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    // Stops actions and timers here and in every descendant.
    virtual void cleanup();
    bool isRunning() const { return running_; }
    // A watched node calls the watch hook (one for the program, set once) when it is shown after being
    // hidden and when it leaves the running scene; the layout timelines watch what hides them.
    using WatchHook = void (*)(Node* node);
    static void setWatchHook(WatchHook hook);
    void setWatched(bool watched) { watched_ = watched; }
    bool isWatched() const { return watched_; }

    // Transforms. Node space has its origin at the bottom-left of the content box.
    AffineTransform nodeToParentTransform() const;
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    // The same, relative to the anchor point.
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    Vec2 convertTouchToNodeSpaceAR(const Touch* touch) const;
    // The content box in the parent's space (axis-aligned bounds of the transformed box).
    Rect boundingBox() const;

    // Actions. runAction retains the action until it finishes or is stopped.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    unsigned numberOfRunningActions() const;

    // Timers. A per-frame update calls update(dt) every frame; lower priority values run first.
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt);

    // Calls selector every interval seconds (0 = every frame); after the first call (which comes after
    // delay, or after interval when delay is 0) it repeats `repeat` more times, kRepeatForever = always.
    template <typename T>
    void schedule(void (T::*selector)(float), float interval = 0.0f, unsigned repeat = kRepeatForever,
                  float delay = 0.0f) {
        scheduleSelector(toSelector(selector), interval, repeat, delay);
    }
    // Calls selector once, after delay seconds (0 = the next frame).
    template <typename T>
    void scheduleOnce(void (T::*selector)(float), float delay) {
        scheduleSelector(toSelector(selector), 0.0f, 0, delay);
    }
    template <typename T>
    void unschedule(void (T::*selector)(float)) {
        unscheduleSelector(toSelector(selector));
    }
    template <typename T>
    bool isScheduled(void (T::*selector)(float)) const {
        return isSelectorScheduled(toSelector(selector));
    }
    void scheduleSelector(SEL_SCHEDULE selector, float interval, unsigned repeat, float delay);
    void unscheduleSelector(SEL_SCHEDULE selector);
    bool isSelectorScheduled(SEL_SCHEDULE selector) const;
    // Removes every timer and the per-frame update.
    void unscheduleAllSelectors();

    // Pauses or resumes this node's timers and actions (not its children's).
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    Scheduler& getScheduler() const;
    ActionManager& getActionManager() const;

protected:
    Node();

    template <typename T>
    static SEL_SCHEDULE toSelector(void (T::*selector)(float)) {
        static_assert(std::is_base_of_v<Node, T>, "timer selectors are member functions of a Node subclass");
        return static_cast<SEL_SCHEDULE>(selector);
    }

private:
    void sortChildrenIfNeeded() const;
    void detachChild(Node* child, bool cleanup);
    void insertChild(Node* child, int zOrder);

    Vec2 position_;
    Vec2 anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    float rotation_ = 0.0f;
    std::uint8_t opacity_ = 255;
    Color3B color_;
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;
    bool visible_ = true;
    bool ignoreAnchorPointForPosition_ = false;
    bool running_ = false;
    bool watched_ = false;
    int zOrder_ = 0;
    unsigned long long orderOfArrival_ = 0;
    int tag_ = kNodeTagInvalid;
    std::string name_;
    Ref* userObject_ = nullptr;
    void* userData_ = nullptr;
    Node* parent_ = nullptr;
    mutable std::vector<Node*> children_;
    mutable bool childrenDirty_ = false;
};

}  // namespace engine
