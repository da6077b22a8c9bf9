// Pan (one finger) and pinch zoom (two fingers) of one engine node, keeping the visible area inside a
// bounding rectangle.
//
// The position is the pan position: the negated centre of the view in the node's coordinates. Applying
// the state clamps the view centre c = -position so that the view (view size / scale) stays inside the
// bounding rectangle, then sets the node's position to the position, its anchor to
// (-position.x / content width, -position.y / content height) and its scale.
//
// The owner (the board camera) sets m_boundRect and m_viewSize directly, forwards its touch sets, and
// sets position and scale for its own moves. GL thread only.
#pragma once

#include "Engine/Base/Geometry.h"
#include "Engine/Scene/Touch.h"

namespace engine {
class Node;
}

class Scroller {
public:
    enum Element : unsigned { kDrag = 1u, kPinch = 2u, kAll = 0xFFFFFFFFu };
    enum State { kIdle = 0, kDragging = 1, kPinching = 3 };

    static constexpr float kPinchNormaliser = 576.888f;  // the diagonal of a 480 x 320 screen
    static constexpr float kMinScale = 0.5f;
    static constexpr float kMaxScale = 4.0f;
    static constexpr float kZoomSpeed = 2.0f;

    Scroller() = default;
    explicit Scroller(engine::Node* node) : m_node(node) {}
    virtual ~Scroller() = default;

    // Resets (state idle, reference, last movement and position (0, 0), scale 1), then attaches node
    // (not owned; it must outlive its use here or be replaced).
    void SetNode(engine::Node* node);
    engine::Node* GetNode() const { return m_node; }
    void SetElementFlag(unsigned mask) { m_elementFlag = mask; }
    // Whether any bit of e is enabled.
    bool IsOnElement(unsigned e) const { return (m_elementFlag & e) != 0; }

    // Set and apply (the scale is not clamped here; pinching clamps it).
    void SetPosition(const engine::Vec2& position);
    void SetScale(float scale);
    const engine::Vec2& GetPosition() const { return m_position; }
    float GetScale() const { return m_scale; }
    int GetState() const { return m_state; }

    // A screen point in the node's coordinates: (p.x / scale - position.x, p.y / scale - position.y).
    engine::Vec2 GetLocalPoint(const engine::Vec2& point) const;

    void TouchesBegan(const engine::TouchSet& touches);
    void TouchesMoved(const engine::TouchSet& touches);
    void TouchesEnded(const engine::TouchSet& touches);

    // The distance between two touch locations.
    static float PinchMeasure(const engine::Vec2& p, const engine::Vec2& q);

    // Written by the owner.
    engine::Rect m_boundRect;
    engine::Size m_viewSize;

private:
    // Clamps the position and applies it, the anchor and the scale to the node.
    void UpdateNode();

    unsigned m_elementFlag = kAll;
    engine::Node* m_node = nullptr;
    float m_pinchNormaliser = kPinchNormaliser;
    float m_minScale = kMinScale;
    float m_maxScale = kMaxScale;
    float m_zoomSpeed = kZoomSpeed;
    engine::Vec2 m_touchReference;  // drag: last location; pinch: x holds the last pinch measure
    engine::Vec2 m_lastMovement;
    int m_state = kIdle;
    float m_scale = 1.0f;
    engine::Vec2 m_position;
};
