#include "Engine/Sprites/Sprite.h"

#include "Engine/Base/Log.h"
#include "Engine/Sprites/SpriteFrame.h"
#include "Engine/Sprites/Texture.h"

namespace engine {

namespace {

template <typename Init>
Sprite* makeSprite(Sprite* sprite, Init init) {
    sprite->init();
    init(sprite);  // a failed init leaves the empty sprite, as documented
    sprite->autorelease();
    return sprite;
}

Rect wholeTexture(const Texture2D* texture) {
    Size size = texture ? texture->getContentSize() : Size();
    return Rect(0, 0, size.width, size.height);
}

}  // namespace

Sprite* Sprite::create() {
    return makeSprite(new Sprite(), [](Sprite*) {});
}

Sprite* Sprite::create(const std::string& file) {
    return makeSprite(new Sprite(), [&](Sprite* s) { s->initWithFile(file); });
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    return makeSprite(new Sprite(), [&](Sprite* s) { s->initWithFile(file, rect); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return makeSprite(new Sprite(), [&](Sprite* s) { s->initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    return makeSprite(new Sprite(), [&](Sprite* s) { s->initWithTexture(texture, rect, rotated); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return makeSprite(new Sprite(), [&](Sprite* s) { s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return makeSprite(new Sprite(), [&](Sprite* s) { s->initWithSpriteFrameName(name); });
}

Sprite::~Sprite() {
    safeRelease(texture_);
}

bool Sprite::init() {
    if (!Node::init()) return false;
    reset(nullptr, Rect(), false, Size(), nullptr);
    return true;
}

void Sprite::reset(Texture2D* texture, const Rect& rect, bool rotated, const Size& untrimmed,
                   SpriteFrame* frame) {
    safeAssign(texture_, texture);
    setTextureRect(rect, rotated, untrimmed);
    offsetPosition_ = frame ? frame->getOffset() : Vec2();
    frameName_ = frame ? frame->getName() : std::string();
    missingPicture_ = false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setColor(Color3B(255, 255, 255));
    setOpacity(255);
    flipX_ = false;
    flipY_ = false;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        logWarning("Sprite: no frame to show");
        return false;
    }
    reset(frame->getTexture(), frame->getRect(), frame->isRotated(), frame->getOriginalSize(), frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    // The cache warns (once per name) about a missing frame.
    SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    if (!frame) {
        missingPicture_ = true;
        return false;
    }
    return initWithSpriteFrame(frame);
}

bool Sprite::initWithTexture(Texture2D* texture) {
    if (!texture) {
        logWarning("Sprite: no texture to show");
        return false;
    }
    Rect rect = wholeTexture(texture);
    reset(texture, rect, false, rect.size, nullptr);
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!texture) {
        logWarning("Sprite: no texture to show");
        return false;
    }
    reset(texture, rect, rotated, rect.size, nullptr);
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    // The texture cache warns about a missing file.
    Texture2D* texture = TextureCache::getInstance().addImage(file);
    if (!texture) {
        missingPicture_ = true;
        return false;
    }
    return initWithTexture(texture);
}

bool Sprite::initWithFile(const std::string& file, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance().addImage(file);
    if (!texture) {
        missingPicture_ = true;
        return false;
    }
    return initWithTexture(texture, rect, false);
}

void Sprite::setDisplayFrame(SpriteFrame* frame) {
    if (!frame) {
        logWarning("Sprite: no frame to show");
        return;
    }
    safeAssign(texture_, frame->getTexture());
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
    offsetPosition_ = frame->getOffset();
    frameName_ = frame->getName();
    missingPicture_ = false;
}

void Sprite::setSpriteFrame(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    if (frame) setDisplayFrame(frame);
}

bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    return frame && frame->getTexture() == texture_ && frame->getRect() == rect_ &&
           frame->isRotated() == rotated_;
}

SpriteFrame* Sprite::displayFrame() const {
    SpriteFrame* frame =
        SpriteFrame::createWithTexture(texture_, rect_, rotated_, offsetPosition_, getContentSize());
    frame->setName(frameName_);
    return frame;
}

void Sprite::setTextureRect(const Rect& rect) {
    setTextureRect(rect, rotated_, rect.size);
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    Rect r = rect;
    if (r.size.width < 0 || r.size.height < 0) {
        logWarning("Sprite: negative texture rectangle %gx%g; using zero size", r.size.width, r.size.height);
        if (r.size.width < 0) r.size.width = 0;
        if (r.size.height < 0) r.size.height = 0;
    }
    Size untrimmed = untrimmedSize;
    if (untrimmed.width < 0) untrimmed.width = 0;
    if (untrimmed.height < 0) untrimmed.height = 0;
    rect_ = r;
    rotated_ = rotated;
    setContentSize(untrimmed);
}

void Sprite::setTexture(Texture2D* texture) {
    if (texture == texture_) return;
    bool hadTexture = texture_ != nullptr;
    safeAssign(texture_, texture);
    frameName_.clear();
    if (texture) missingPicture_ = false;
    if (!hadTexture && texture) setTextureRect(wholeTexture(texture), false, texture->getContentSize());
}

}  // namespace engine
