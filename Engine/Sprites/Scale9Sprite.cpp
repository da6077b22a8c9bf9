#include "Engine/Sprites/Scale9Sprite.h"

#include <algorithm>

#include "Engine/Base/Log.h"
#include "Engine/Sprites/SpriteFrame.h"
#include "Engine/Sprites/Texture.h"

namespace engine {

namespace {

Scale9Sprite* finish(Scale9Sprite* sprite) {
    sprite->autorelease();
    return sprite;
}

// Splits length into three parts: the two fixed ends keep their sizes while they fit; the middle takes
// the rest. When the ends do not fit they shrink in proportion and the middle is 0.
void slice(float length, float startCap, float endCap, float out[3]) {
    float caps = startCap + endCap;
    if (length >= caps) {
        out[0] = startCap;
        out[1] = length - caps;
        out[2] = endCap;
    } else if (caps > 0) {
        out[0] = length * startCap / caps;
        out[1] = 0;
        out[2] = length - out[0];
    } else {
        out[0] = out[2] = 0;
        out[1] = length;
    }
}

}  // namespace

Scale9Sprite* Scale9Sprite::initWith(SpriteFrame* frame, const Rect& capInsets) {
    init();
    setAnchorPoint(Vec2(0.5f, 0.5f));
    capInsets_ = capInsets;
    if (frame) setSpriteFrame(frame);
    return this;
}

Scale9Sprite* Scale9Sprite::create() {
    return finish((new Scale9Sprite())->initWith(nullptr, Rect()));
}

Scale9Sprite* Scale9Sprite::create(const std::string& file) {
    Texture2D* texture = TextureCache::getInstance().addImage(file);  // warns when missing
    Size size = texture ? texture->getContentSize() : Size();
    SpriteFrame* frame =
        texture ? SpriteFrame::createWithTexture(texture, Rect(0, 0, size.width, size.height)) : nullptr;
    return finish((new Scale9Sprite())->initWith(frame, Rect()));
}

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& rect, const Rect& capInsets) {
    Texture2D* texture = TextureCache::getInstance().addImage(file);  // warns when missing
    SpriteFrame* frame = texture ? SpriteFrame::createWithTexture(texture, rect) : nullptr;
    return finish((new Scale9Sprite())->initWith(frame, capInsets));
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame) logWarning("Scale9Sprite: no frame to show");
    return finish((new Scale9Sprite())->initWith(frame, capInsets));
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    // The cache warns about a missing frame.
    SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    return finish((new Scale9Sprite())->initWith(frame, capInsets));
}

Scale9Sprite::~Scale9Sprite() {
    safeRelease(frame_);
}

bool Scale9Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        logWarning("Scale9Sprite: no frame to show");
        return false;
    }
    bool hadFrame = frame_ != nullptr;
    safeAssign(frame_, frame);
    originalSize_ = frame->getOriginalSize();
    if (!hadFrame && getContentSize() == Size()) setContentSize(originalSize_);
    return true;
}

bool Scale9Sprite::setSpriteFrame(const std::string& name) {
    return setSpriteFrame(SpriteFrameCache::getInstance().getSpriteFrameByName(name));
}

const std::string& Scale9Sprite::getSpriteFrameName() const {
    static const std::string none;
    return frame_ ? frame_->getName() : none;
}

Texture2D* Scale9Sprite::getTexture() const {
    return frame_ ? frame_->getTexture() : nullptr;
}

void Scale9Sprite::setContentSize(const Size& size) {
    Node::setContentSize(Size(std::max(0.0f, size.width), std::max(0.0f, size.height)));
}

void Scale9Sprite::setCapInsets(const Rect& insets) {
    capInsets_ = insets;
}

Rect Scale9Sprite::getEffectiveCapInsets() const {
    const float w = originalSize_.width;
    const float h = originalSize_.height;
    if (capInsets_.size.width <= 0 && capInsets_.size.height <= 0 && capInsets_.origin == Vec2()) {
        return Rect(w / 3, h / 3, w / 3, h / 3);
    }
    float x = std::clamp(capInsets_.origin.x, 0.0f, w);
    float y = std::clamp(capInsets_.origin.y, 0.0f, h);
    float cw = std::clamp(capInsets_.size.width, 0.0f, w - x);
    float ch = std::clamp(capInsets_.size.height, 0.0f, h - y);
    return Rect(x, y, cw, ch);
}

void Scale9Sprite::getSliceSizes(float columns[3], float rows[3]) const {
    Rect centre = getEffectiveCapInsets();
    slice(getContentSize().width, centre.getMinX(), originalSize_.width - centre.getMaxX(), columns);
    slice(getContentSize().height, centre.getMinY(), originalSize_.height - centre.getMaxY(), rows);
}

}  // namespace engine
