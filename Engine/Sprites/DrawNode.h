// A node that records simple shapes: polygons, dots and segments, in node space; the renderer draws
// them and tests read them back. clear() forgets them. GL thread.
#pragma once

#include <vector>

#include "Engine/Scene/Node.h"

namespace engine {

// A colour with float components 0..1 (red, green, blue, alpha).
struct Color4F {
    float r = 0, g = 0, b = 0, a = 0;
    constexpr Color4F() = default;
    constexpr Color4F(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color4F& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

class DrawNode : public Node {
public:
    enum class ShapeKind { Polygon, Dot, Segment };
    struct Shape {
        ShapeKind kind;
        std::vector<Vec2> points;  // polygon corners; the dot's centre; the segment's two ends
        Color4F fillColor;         // the dot's and segment's colour
        float borderWidth;         // polygon border width; dot and segment radius
        Color4F borderColor;
    };

    static DrawNode* create();

    // A polygon needs at least 3 corners (fewer, or a null array: warning, nothing recorded). Negative
    // widths and radii are taken as 0.
    void drawPolygon(const Vec2* vertices, unsigned count, const Color4F& fill, float borderWidth,
                     const Color4F& border);
    void drawPolygon(const std::vector<Vec2>& vertices, const Color4F& fill, float borderWidth,
                     const Color4F& border) {
        drawPolygon(vertices.data(), static_cast<unsigned>(vertices.size()), fill, borderWidth, border);
    }
    void drawDot(const Vec2& position, float radius, const Color4F& color);
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    void clear() { shapes_.clear(); }

    const std::vector<Shape>& getShapes() const { return shapes_; }

protected:
    DrawNode() = default;

private:
    std::vector<Shape> shapes_;
};

}  // namespace engine
