#include "Common/Classes/Util/Scroller.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Engine/Scene/Node.h"

namespace {

std::vector<engine::Vec2> Locations(const engine::TouchSet& touches) {
    std::vector<engine::Vec2> out;
    out.reserve(touches.size());
    for (const engine::Touch* touch : touches) {
        if (touch != nullptr) out.push_back(touch->getLocation());
    }
    return out;
}

}  // namespace

float Scroller::PinchMeasure(const engine::Vec2& p, const engine::Vec2& q) {
    const float dx = q.x - p.x;
    const float dy = q.y - p.y;
    return std::sqrt(dx * dx + dy * dy);
}

void Scroller::SetNode(engine::Node* node) {
    m_node = nullptr;
    m_state = kIdle;
    m_touchReference = engine::Vec2();
    m_lastMovement = engine::Vec2();
    m_position = engine::Vec2();
    m_scale = 1.0f;
    m_node = node;
}

void Scroller::SetPosition(const engine::Vec2& position) {
    m_position = position;
    UpdateNode();
}

void Scroller::SetScale(float scale) {
    m_scale = scale;
    UpdateNode();
}

engine::Vec2 Scroller::GetLocalPoint(const engine::Vec2& point) const {
    return engine::Vec2(point.x / m_scale - m_position.x, point.y / m_scale - m_position.y);
}

void Scroller::UpdateNode() {
    engine::Vec2 centre(-m_position.x, -m_position.y);
    const float halfWidth = m_viewSize.width * 0.5f / m_scale;
    const float halfHeight = m_viewSize.height * 0.5f / m_scale;
    if (centre.x < m_boundRect.getMinX() + halfWidth) {
        centre.x = m_boundRect.getMinX() + halfWidth;
    } else if (centre.x > m_boundRect.getMaxX() - halfWidth) {
        centre.x = m_boundRect.getMaxX() - halfWidth;
    }
    if (centre.y < m_boundRect.getMinY() + halfHeight) {
        centre.y = m_boundRect.getMinY() + halfHeight;
    } else if (centre.y > m_boundRect.getMaxY() - halfHeight) {
        centre.y = m_boundRect.getMaxY() - halfHeight;
    }
    m_position = engine::Vec2(-centre.x, -centre.y);

    if (m_node == nullptr) return;
    m_node->setPosition(m_position);
    // An empty node (zero content size) keeps its anchor instead of dividing by zero.
    const engine::Size& content = m_node->getContentSize();
    engine::Vec2 anchor = m_node->getAnchorPoint();
    if (content.width != 0.0f) anchor.x = -m_position.x / content.width;
    if (content.height != 0.0f) anchor.y = -m_position.y / content.height;
    m_node->setAnchorPoint(anchor);
    m_node->setScale(m_scale);
}

void Scroller::TouchesBegan(const engine::TouchSet& touches) {
    const std::vector<engine::Vec2> points = Locations(touches);
    if (points.empty()) return;
    if (IsOnElement(kDrag) && points.size() == 1) {
        m_touchReference = points[0];
        m_state = kDragging;
    } else if (IsOnElement(kPinch) && points.size() > 1) {
        m_touchReference.x = PinchMeasure(points[0], points[1]);
        m_state = kPinching;
    }
}

void Scroller::TouchesMoved(const engine::TouchSet& touches) {
    const std::vector<engine::Vec2> points = Locations(touches);
    if (m_state == kDragging) {
        if (points.empty()) return;
        m_lastMovement = points[0] - m_touchReference;
        m_position = m_position + m_lastMovement;
        m_touchReference = points[0];
        UpdateNode();
    } else if (m_state == kPinching && points.size() >= 2) {
        const float measure = PinchMeasure(points[0], points[1]);
        float scale = m_scale + (measure - m_touchReference.x) / m_pinchNormaliser * m_zoomSpeed;
        scale = std::clamp(scale, m_minScale, m_maxScale);
        if (IsOnElement(kDrag)) {
            m_position = engine::Vec2(m_position.x / m_scale * scale, m_position.y / m_scale * scale);
        }
        m_scale = scale;
        m_touchReference.x = measure;
        UpdateNode();
    }
}

void Scroller::TouchesEnded(const engine::TouchSet& touches) {
    if (touches.empty()) return;
    if (m_state == kPinching) m_state = kIdle;
}
