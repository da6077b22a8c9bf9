// A progress bar or dial over a sprite, and the actions that move it.
//
// The timer shows part of its sprite: for a bar, the part given by the percentage, growing from the
// midpoint along the axes whose bar change rate is 1; for a radial timer, a sector swept clockwise
// from twelve o'clock (anticlockwise when reversed) round the midpoint. The percentage is clamped to
// 0..100 (not-a-number gives 0). The content size is the sprite's. GL thread.
#pragma once

#include "Engine/Scene/Action.h"
#include "Engine/Scene/Node.h"

namespace engine {

class Sprite;

class ProgressTimer : public Node {
public:
    enum class Type { Radial, Bar };

    // The timer retains the sprite. A null sprite logs a warning and gives a timer without one.
    static ProgressTimer* create(Sprite* sprite);
    ~ProgressTimer() override;

    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return sprite_; }

    void setType(Type type) { type_ = type; }
    Type getType() const { return type_; }
    void setPercentage(float percentage);
    float getPercentage() const { return percentage_; }
    // Each component is clamped to 0..1.
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return midpoint_; }
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return barChangeRate_; }
    void setReverseDirection(bool reverse) { reverse_ = reverse; }
    bool isReverseDirection() const { return reverse_; }

    // The part of the content box a bar shows at the current percentage (node space).
    Rect getBarShownRect() const;

    // Tint and opacity go to the sprite as well.
    void setColor(const Color3B& color) override;
    void setOpacity(std::uint8_t opacity) override;

protected:
    ProgressTimer() = default;

private:
    Sprite* sprite_ = nullptr;
    Type type_ = Type::Radial;
    float percentage_ = 0;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1.0f, 1.0f};
    bool reverse_ = false;
};

// Moves a progress timer's percentage to a value over a duration (from the value at start).
class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float duration, float percentage);
    // The target must be a ProgressTimer; another node is left alone (warning).
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ProgressTo() = default;
    float from_ = 0;
    float to_ = 0;
    bool fixedStart_ = false;
    ProgressTimer* timer_ = nullptr;
};

class ProgressFromTo : public ProgressTo {
public:
    static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);

private:
    ProgressFromTo() = default;
};

}  // namespace engine
