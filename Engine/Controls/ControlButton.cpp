#include "Engine/Controls/ControlButton.h"

#include <algorithm>

#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Scale9Sprite.h"
#include "Engine/Sprites/SpriteFrame.h"

namespace engine {

namespace {

std::size_t index(ControlState state) {
    return static_cast<std::size_t>(state);
}

}  // namespace

ControlButton* ControlButton::create() {
    auto* button = new ControlButton();
    if (!button->init()) {
        delete button;
        return nullptr;
    }
    button->autorelease();
    return button;
}

ControlButton* ControlButton::create(const std::string& title, const std::string& fontName, float fontSize) {
    ControlButton* button = create();
    if (!button) return nullptr;
    button->setTitleLabel(Label::createWithSystemFont(title, fontName, fontSize));
    button->setTitleForState(title, ControlState::Normal);
    return button;
}

ControlButton* ControlButton::create(Label* titleLabel, Scale9Sprite* background) {
    ControlButton* button = create();
    if (!button) return nullptr;
    if (titleLabel) {
        button->setTitleLabel(titleLabel);
        button->setTitleForState(titleLabel->getString(), ControlState::Normal);
    }
    if (background) button->setBackgroundSpriteForState(background, ControlState::Normal);
    return button;
}

ControlButton* ControlButton::create(Scale9Sprite* background) {
    return create(nullptr, background);
}

ControlButton::~ControlButton() {
    for (Scale9Sprite*& sprite : backgrounds_)
        safeRelease(sprite);
    safeRelease(titleLabel_);
}

bool ControlButton::init() {
    if (!Control::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setIgnoreAnchorPointForPosition(false);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    needsLayout();
    return true;
}

void ControlButton::setTitleForState(const std::string& title, ControlState state) {
    titles_[index(state)] = title;
    hasTitle_[index(state)] = true;
    if (!titleLabel_ && !title.empty()) setTitleLabel(Label::createWithSystemFont("", "Helvetica", 12.0f));
    needsLayout();
}

const std::string& ControlButton::getTitleForState(ControlState state) const {
    if (hasTitle_[index(state)]) return titles_[index(state)];
    return titles_[index(ControlState::Normal)];
}

void ControlButton::setTitleColorForState(const Color3B& color, ControlState state) {
    titleColors_[index(state)] = color;
    hasTitleColor_[index(state)] = true;
    needsLayout();
}

Color3B ControlButton::getTitleColorForState(ControlState state) const {
    if (hasTitleColor_[index(state)]) return titleColors_[index(state)];
    return titleColors_[index(ControlState::Normal)];
}

void ControlButton::setTitleLabel(Label* label) {
    if (label == titleLabel_) return;
    if (titleLabel_) {
        titleLabel_->removeFromParent();
        safeRelease(titleLabel_);
    }
    if (label) {
        safeAssign(titleLabel_, label);
        addChild(label, 1);
    }
    needsLayout();
}

void ControlButton::setTitleFont(const std::string& fontName, float fontSize) {
    if (!titleLabel_) setTitleLabel(Label::createWithSystemFont(getCurrentTitle(), fontName, fontSize));
    titleLabel_->setFontName(fontName);
    titleLabel_->setFontSize(fontSize);
    needsLayout();
}

void ControlButton::setBackgroundSpriteForState(Scale9Sprite* sprite, ControlState state) {
    Scale9Sprite*& slot = backgrounds_[index(state)];
    if (slot == sprite) return;
    if (slot) {
        slot->removeFromParent();
        safeRelease(slot);
    }
    if (sprite) {
        safeAssign(slot, sprite);
        sprite->setAnchorPoint(Vec2(0.5f, 0.5f));
        addChild(sprite, 0);
    }
    needsLayout();
}

bool ControlButton::setBackgroundSpriteFrameForState(const std::string& frameName, ControlState state) {
    if (!SpriteFrameCache::getInstance().hasSpriteFrame(frameName)) return false;
    Scale9Sprite* sprite = Scale9Sprite::createWithSpriteFrameName(frameName);
    if (!sprite) return false;
    setBackgroundSpriteForState(sprite, state);
    return true;
}

bool ControlButton::setBackgroundSpriteFrameForState(SpriteFrame* frame, ControlState state) {
    if (!frame) return false;
    Scale9Sprite* sprite = Scale9Sprite::createWithSpriteFrame(frame);
    if (!sprite) return false;
    setBackgroundSpriteForState(sprite, state);
    return true;
}

Scale9Sprite* ControlButton::getBackgroundSpriteForState(ControlState state) const {
    if (backgrounds_[index(state)]) return backgrounds_[index(state)];
    return backgrounds_[index(ControlState::Normal)];
}

void ControlButton::setPreferredSize(const Size& size) {
    preferredSize_ = Size(std::max(0.0f, size.width), std::max(0.0f, size.height));
    needsLayout();
}

void ControlButton::setMargins(float horizontal, float vertical) {
    marginH_ = horizontal;
    marginV_ = vertical;
    needsLayout();
}

void ControlButton::setEnabled(bool enabled) {
    if (!enabled) pushed_ = false;
    Control::setEnabled(enabled);
}

void ControlButton::setSelected(bool selected) {
    Control::setSelected(selected);
}

void ControlButton::setHighlighted(bool highlighted) {
    Control::setHighlighted(highlighted);
    if (zoomOnTouchDown_) setScale(highlighted && isPushed() ? 1.1f : 1.0f);
}

void ControlButton::needsLayout() {
    const ControlState state = getState();
    Scale9Sprite* shown = getBackgroundSpriteForState(state);
    for (Scale9Sprite* sprite : backgrounds_)
        if (sprite) sprite->setVisible(sprite == shown);

    Size titleSize;
    if (titleLabel_) {
        titleLabel_->setString(getTitleForState(state));
        titleLabel_->setColor(getTitleColorForState(state));
        titleSize = titleLabel_->getContentSize();
    }
    Size size = preferredSize_;
    if (size.width <= 0 || size.height <= 0) {
        Size fromTitle(titleSize.width + 2 * marginH_, titleSize.height + 2 * marginV_);
        if (!titleLabel_ || getTitleForState(state).empty()) fromTitle = Size();
        Size fromBackground = shown ? shown->getOriginalSize() : Size();
        if (size.width <= 0) size.width = std::max(fromTitle.width, fromBackground.width);
        if (size.height <= 0) size.height = std::max(fromTitle.height, fromBackground.height);
    }
    setContentSize(size);
    const Vec2 centre(size.width / 2, size.height / 2);
    for (Scale9Sprite* sprite : backgrounds_) {
        if (!sprite) continue;
        sprite->setPreferredSize(size);
        sprite->setPosition(centre);
    }
    if (titleLabel_) {
        titleLabel_->setAnchorPoint(Vec2(0.5f, 0.5f));
        titleLabel_->setPosition(centre);
    }
}

bool ControlButton::touchBegan(Touch* touch) {
    if (!isTouchInside(touch) || !isEnabled() || !hasVisibleParents()) return false;
    pushed_ = true;
    setHighlighted(true);
    sendActionsForControlEvents(control_event::kTouchDown);
    return true;
}

void ControlButton::touchMoved(Touch* touch) {
    if (!isEnabled() || !pushed_ || isSelected()) {
        if (isHighlighted()) setHighlighted(false);
        return;
    }
    const bool inside = isTouchInside(touch);
    if (inside && !isHighlighted()) {
        setHighlighted(true);
        sendActionsForControlEvents(control_event::kDragEnter);
    } else if (inside) {
        sendActionsForControlEvents(control_event::kDragInside);
    } else if (isHighlighted()) {
        setHighlighted(false);
        sendActionsForControlEvents(control_event::kDragExit);
    } else {
        sendActionsForControlEvents(control_event::kDragOutside);
    }
}

void ControlButton::touchEnded(Touch* touch) {
    const bool wasPushed = pushed_;
    pushed_ = false;
    setHighlighted(false);
    if (!wasPushed) return;
    sendActionsForControlEvents(isTouchInside(touch) ? control_event::kTouchUpInside
                                                     : control_event::kTouchUpOutside);
}

void ControlButton::touchCancelled(Touch* touch) {
    const bool wasPushed = pushed_;
    pushed_ = false;
    setHighlighted(false);
    if (wasPushed) sendActionsForControlEvents(control_event::kTouchCancel);
}

}  // namespace engine
