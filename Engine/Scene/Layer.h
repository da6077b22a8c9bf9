// Layers: nodes that receive touches and the back key, and a solid-colour layer.
//
// setTouchEnabled registers the layer with the touch dispatcher while it is running (on enter, off on
// exit). By default it is a standard (multi-touch) delegate; in TouchMode::OneByOne it is a targeted
// delegate with the layer's priority and swallow flag. Override registerWithTouchDispatcher to register
// differently. setKeypadEnabled does the same for the back key (keyBackClicked).
// GL thread only.
#pragma once

#include "Engine/Scene/Node.h"
#include "Engine/Scene/TouchDispatcher.h"

namespace engine {

enum class TouchMode { AllAtOnce, OneByOne };

class Layer : public Node, public TouchDelegate, public KeypadDelegate {
public:
    static Layer* create();
    bool init() override;
    ~Layer() override;

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setTouchMode(TouchMode mode);
    TouchMode getTouchMode() const { return touchMode_; }
    void setTouchPriority(int priority);
    int getTouchPriority() const { return touchPriority_; }
    // Only for TouchMode::OneByOne; true by default.
    void setSwallowsTouches(bool swallows);
    bool isSwallowsTouches() const { return swallowsTouches_; }
    // Registers this layer with the dispatcher; called on enter when touch is enabled.
    virtual void registerWithTouchDispatcher();

    void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return keypadEnabled_; }

    void onEnter() override;
    void onExit() override;

protected:
    Layer() = default;

private:
    void reregister();

    bool touchEnabled_ = false;
    bool keypadEnabled_ = false;
    bool swallowsTouches_ = true;
    TouchMode touchMode_ = TouchMode::AllAtOnce;
    int touchPriority_ = 0;
};

// A layer filled with one colour (its colour and opacity are the node's).
class LayerColor : public Layer {
public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool initWithColor(const Color4B& color, float width, float height);
    bool init() override;

    // Changes width and height separately (the content size).
    void changeWidth(float width);
    void changeHeight(float height);
    void changeWidthAndHeight(float width, float height);

protected:
    LayerColor() = default;
};

// A layer shaded from one colour to another along a direction (the renderer draws it). The node's
// colour and opacity are the start colour's.
class LayerGradient : public LayerColor {
public:
    static LayerGradient* create(const Color4B& start, const Color4B& end);
    static LayerGradient* create(const Color4B& start, const Color4B& end, const Vec2& direction);
    bool initWithColor(const Color4B& start, const Color4B& end, const Vec2& direction);

    void setStartColor(const Color3B& color) { setColor(color); }
    const Color3B& getStartColor() const { return getColor(); }
    void setEndColor(const Color3B& color) { endColor_ = color; }
    const Color3B& getEndColor() const { return endColor_; }
    void setStartOpacity(std::uint8_t opacity) { setOpacity(opacity); }
    std::uint8_t getStartOpacity() const { return getOpacity(); }
    void setEndOpacity(std::uint8_t opacity) { endOpacity_ = opacity; }
    std::uint8_t getEndOpacity() const { return endOpacity_; }
    // Default (0, -1): from top to bottom.
    void setVector(const Vec2& direction) { vector_ = direction; }
    const Vec2& getVector() const { return vector_; }

protected:
    LayerGradient() = default;

private:
    Color3B endColor_;
    std::uint8_t endOpacity_ = 255;
    Vec2 vector_{0.0f, -1.0f};
};

}  // namespace engine
