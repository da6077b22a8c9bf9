#include "Engine/Scene/Layer.h"

#include "Engine/Base/Thread.h"
#include "Engine/Scene/Director.h"

namespace engine {

Layer* Layer::create() {
    auto* layer = new Layer();
    layer->init();
    layer->autorelease();
    return layer;
}

bool Layer::init() {
    Node::init();
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance().getWinSize());
    return true;
}

Layer::~Layer() {
    TouchDispatcher::getInstance().removeDelegate(this);
    TouchDispatcher::getInstance().removeKeypadDelegate(this);
}

void Layer::registerWithTouchDispatcher() {
    TouchDispatcher& dispatcher = TouchDispatcher::getInstance();
    if (touchMode_ == TouchMode::OneByOne) {
        dispatcher.addTargetedDelegate(this, touchPriority_, swallowsTouches_);
    } else {
        dispatcher.addStandardDelegate(this, touchPriority_);
    }
}

void Layer::reregister() {
    if (!touchEnabled_ || !isRunning()) return;
    TouchDispatcher::getInstance().removeDelegate(this);
    registerWithTouchDispatcher();
}

void Layer::setTouchEnabled(bool enabled) {
    ENGINE_ASSERT_GL_THREAD();
    if (touchEnabled_ == enabled) return;
    touchEnabled_ = enabled;
    if (!isRunning()) return;
    if (enabled) {
        registerWithTouchDispatcher();
    } else {
        TouchDispatcher::getInstance().removeDelegate(this);
    }
}

void Layer::setTouchMode(TouchMode mode) {
    if (touchMode_ == mode) return;
    touchMode_ = mode;
    reregister();
}

void Layer::setTouchPriority(int priority) {
    if (touchPriority_ == priority) return;
    touchPriority_ = priority;
    reregister();
}

void Layer::setSwallowsTouches(bool swallows) {
    if (swallowsTouches_ == swallows) return;
    swallowsTouches_ = swallows;
    reregister();
}

void Layer::setKeypadEnabled(bool enabled) {
    ENGINE_ASSERT_GL_THREAD();
    if (keypadEnabled_ == enabled) return;
    keypadEnabled_ = enabled;
    if (!isRunning()) return;
    if (enabled) {
        TouchDispatcher::getInstance().addKeypadDelegate(this);
    } else {
        TouchDispatcher::getInstance().removeKeypadDelegate(this);
    }
}

void Layer::onEnter() {
    // Registered before the children: at equal priority the newest registration is asked first, so the
    // children (drawn over their layer) come before it.
    if (touchEnabled_) registerWithTouchDispatcher();
    if (keypadEnabled_) TouchDispatcher::getInstance().addKeypadDelegate(this);
    Node::onEnter();
}

void Layer::onExit() {
    if (touchEnabled_) TouchDispatcher::getInstance().removeDelegate(this);
    if (keypadEnabled_) TouchDispatcher::getInstance().removeKeypadDelegate(this);
    Node::onExit();
}

// LayerColor

LayerColor* LayerColor::create() {
    auto* layer = new LayerColor();
    layer->init();
    layer->autorelease();
    return layer;
}

LayerColor* LayerColor::create(const Color4B& color) {
    const Size win = Director::getInstance().getWinSize();
    return create(color, win.width, win.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new LayerColor();
    layer->initWithColor(color, width, height);
    layer->autorelease();
    return layer;
}

bool LayerColor::init() {
    const Size win = Director::getInstance().getWinSize();
    return initWithColor(Color4B(0, 0, 0, 0), win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    Layer::init();
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::changeWidth(float width) {
    setContentSize(Size(width, getContentSize().height));
}

void LayerColor::changeHeight(float height) {
    setContentSize(Size(getContentSize().width, height));
}

void LayerColor::changeWidthAndHeight(float width, float height) {
    setContentSize(Size(width, height));
}

// LayerGradient

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end) {
    return create(start, end, Vec2(0.0f, -1.0f));
}

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end, const Vec2& direction) {
    auto* layer = new LayerGradient();
    layer->initWithColor(start, end, direction);
    layer->autorelease();
    return layer;
}

bool LayerGradient::initWithColor(const Color4B& start, const Color4B& end, const Vec2& direction) {
    const Size win = Director::getInstance().getWinSize();
    LayerColor::initWithColor(start, win.width, win.height);
    endColor_ = Color3B(end.r, end.g, end.b);
    endOpacity_ = end.a;
    vector_ = direction;
    return true;
}

}  // namespace engine
