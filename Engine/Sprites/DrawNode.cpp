#include "Engine/Sprites/DrawNode.h"

#include <algorithm>

#include "Engine/Base/Log.h"

namespace engine {

DrawNode* DrawNode::create() {
    auto* node = new DrawNode();
    node->init();
    node->autorelease();
    return node;
}

void DrawNode::drawPolygon(const Vec2* vertices, unsigned count, const Color4F& fill, float borderWidth,
                           const Color4F& border) {
    if (!vertices || count < 3) {
        logWarning("DrawNode: a polygon needs 3 corners, got %u", vertices ? count : 0u);
        return;
    }
    shapes_.push_back({ShapeKind::Polygon, std::vector<Vec2>(vertices, vertices + count), fill,
                       std::max(0.0f, borderWidth), border});
}

void DrawNode::drawDot(const Vec2& position, float radius, const Color4F& color) {
    shapes_.push_back({ShapeKind::Dot, {position}, color, std::max(0.0f, radius), color});
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    shapes_.push_back({ShapeKind::Segment, {from, to}, color, std::max(0.0f, radius), color});
}

}  // namespace engine
