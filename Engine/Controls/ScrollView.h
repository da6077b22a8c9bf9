// A scroll view: a window of viewSize onto a container node that moves under it.
//
// The content offset is the container's position. Its bounds: at most (0, 0) and at least
// (viewWidth - containerWidth * scaleX, viewHeight - containerHeight * scaleY) (when the container is
// smaller than the view the lower bound wins, which keeps the container's top at the view's top). A
// view that does not bounce clamps every offset it is given into those bounds; a bouncing one lets
// code set any offset and, after a drag, moves back inside in kRelocateDuration.
//
// Children added to the scroll view go into its container. Animated offsets move linearly over their
// duration, stepped by host frame time while the view is running. The delegate hears every change of
// the offset.
//
// Touch: one finger at a time, a targeted delegate (not swallowing) at the layer's touch priority. A
// touch that begins inside the view is claimed; once it has moved kMoveThreshold points from where it
// began, moves drag the container along the view's direction.
// GL thread only.
#pragma once

#include "Engine/Scene/Layer.h"

namespace engine {

class ScrollView;

enum class ScrollViewDirection { Horizontal = 0, Vertical = 1, Both = 2 };

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView* view) = 0;
    virtual void scrollViewDidZoom(ScrollView* view) {}
};

class ScrollView : public Layer {
public:
    static constexpr float kRelocateDuration = 0.15f;
    static constexpr float kMoveThreshold = 7.0f;

    // A 200 x 200 view over an empty container.
    static ScrollView* create();
    // A null container gets an empty layer the size of the view.
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    ~ScrollView() override;
    bool init() override;

    // The view size is also the scroll view's own content size.
    void setViewSize(const Size& size);
    const Size& getViewSize() const { return viewSize_; }

    // Replaces the container (the old one is removed with cleanup); null is ignored. The container is
    // placed with its origin at the offset, ignoring its anchor point.
    void setContainer(Node* container);
    Node* getContainer() const { return container_; }

    void setDirection(ScrollViewDirection direction) { direction_ = direction; }
    ScrollViewDirection getDirection() const { return direction_; }
    void setBounceable(bool bounceable) { bounceable_ = bounceable; }
    bool isBounceable() const { return bounceable_; }
    void setClippingToBounds(bool clipping) { clipping_ = clipping; }
    bool isClippingToBounds() const { return clipping_; }

    // Sets the offset at once, or, animated, moves to it over kRelocateDuration.
    void setContentOffset(const Vec2& offset, bool animated = false);
    // Moves to the offset over the duration (0 = at once).
    void setContentOffsetInDuration(const Vec2& offset, float duration);
    Vec2 getContentOffset() const;
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;
    bool isOffsetAnimating() const { return animating_; }

    void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }
    ScrollViewDelegate* getDelegate() const { return delegate_; }

    bool isDragging() const { return dragging_; }
    bool isTouchMoved() const { return touchMoved_; }

    // Goes into the container (the container itself goes to the view).
    void addChild(Node* child, int zOrder, int tag) override;
    using Node::addChild;

    void registerWithTouchDispatcher() override;
    bool touchBegan(Touch* touch) override;
    void touchMoved(Touch* touch) override;
    void touchEnded(Touch* touch) override;
    void touchCancelled(Touch* touch) override;

    void update(float dt) override;
    void onExit() override;

protected:
    ScrollView() = default;

private:
    Vec2 clamp(const Vec2& offset) const;
    void moveContainer(const Vec2& offset);
    void relocateContainer();
    bool isInsideView(const Vec2& worldPoint) const;

    Node* container_ = nullptr;  // a child of this view
    Size viewSize_;
    ScrollViewDirection direction_ = ScrollViewDirection::Both;
    bool bounceable_ = true;
    bool clipping_ = true;
    ScrollViewDelegate* delegate_ = nullptr;

    bool dragging_ = false;
    bool touchMoved_ = false;
    int touchId_ = -1;
    Vec2 touchStart_;
    Vec2 lastTouch_;

    bool animating_ = false;
    Vec2 animationFrom_;
    Vec2 animationTo_;
    float animationDuration_ = 0.0f;
    double animationElapsed_ = 0.0;
};

}  // namespace engine
