#include "Engine/Controls/EditBox.h"

#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Scale9Sprite.h"

namespace engine {

namespace {

bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

}  // namespace

std::size_t utf8Length(const std::string& text) {
    std::size_t n = 0;
    for (unsigned char c : text)
        if (!isContinuation(c)) ++n;
    return n;
}

std::string truncateUtf8(const std::string& text, int maxCharacters) {
    if (maxCharacters <= 0) return text;
    int count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isContinuation(static_cast<unsigned char>(text[i]))) continue;
        if (count == maxCharacters) return text.substr(0, i);
        ++count;
    }
    return text;
}

EditBox* EditBox::create(const Size& size, Scale9Sprite* normal, Scale9Sprite* pressed,
                         Scale9Sprite* disabled) {
    auto* box = new EditBox();
    if (!box->initWithSize(size, normal, pressed, disabled)) {
        delete box;
        return nullptr;
    }
    box->autorelease();
    return box;
}

EditBox::~EditBox() = default;

bool EditBox::initWithSize(const Size& size, Scale9Sprite* normal, Scale9Sprite* pressed,
                           Scale9Sprite* disabled) {
    if (!ControlButton::init()) return false;
    textLabel_ = Label::createWithSystemFont("", fontName_, fontSize_);
    addChild(textLabel_, 2);
    if (normal) setBackgroundSpriteForState(normal, ControlState::Normal);
    if (pressed) setBackgroundSpriteForState(pressed, ControlState::Highlighted);
    if (disabled) setBackgroundSpriteForState(disabled, ControlState::Disabled);
    setPreferredSize(size);
    addHandler(
        control_event::kTouchUpInside, [this](Ref*, ControlEvent) { beginEditing(); }, this);
    refreshLabel();
    return true;
}

void EditBox::setText(const std::string& text) {
    text_ = text;
    refreshLabel();
}

void EditBox::setPlaceHolder(const std::string& text) {
    placeholder_ = text;
    refreshLabel();
}

void EditBox::setFont(const std::string& fontName, float fontSize) {
    fontName_ = fontName;
    fontSize_ = fontSize;
    refreshLabel();
}

void EditBox::setFontName(const std::string& fontName) {
    setFont(fontName, fontSize_);
}
void EditBox::setFontSize(float fontSize) {
    setFont(fontName_, fontSize);
}

void EditBox::setFontColor(const Color3B& color) {
    fontColor_ = color;
    refreshLabel();
}

void EditBox::setPlaceholderFont(const std::string& fontName, float fontSize) {
    setFont(fontName, fontSize);
}

void EditBox::setPlaceholderFontColor(const Color3B& color) {
    placeholderColor_ = color;
    refreshLabel();
}

void EditBox::setInputFlag(EditBoxInputFlag flag) {
    inputFlag_ = flag;
    refreshLabel();
}

const std::string& EditBox::getDisplayedText() const {
    return displayed_;
}

void EditBox::refreshLabel() {
    if (!textLabel_) return;
    if (text_.empty()) {
        displayed_ = placeholder_;
        textLabel_->setColor(placeholderColor_);
    } else {
        displayed_ = inputFlag_ == EditBoxInputFlag::Password ? std::string(utf8Length(text_), '*') : text_;
        textLabel_->setColor(fontColor_);
    }
    textLabel_->setString(displayed_);
    textLabel_->setFontName(fontName_);
    textLabel_->setFontSize(fontSize_);
    const Size& size = getContentSize();
    textLabel_->setAnchorPoint(Vec2(0.0f, 0.5f));
    textLabel_->setPosition(Vec2(4.0f, size.height / 2));
}

void EditBox::needsLayout() {
    ControlButton::needsLayout();
    refreshLabel();
}

void EditBox::beginEditing() {
    if (editing_ || !isEnabled()) return;
    editing_ = true;
    if (delegate_) delegate_->editBoxEditingDidBegin(this);
}

void EditBox::typeText(const std::string& text) {
    if (!isEnabled()) return;
    if (!editing_) beginEditing();
    std::string cut = truncateUtf8(text, maxLength_);
    if (cut == text_) return;
    text_ = cut;
    refreshLabel();
    if (delegate_) delegate_->editBoxTextChanged(this, text_);
}

void EditBox::endEditing() {
    if (!editing_) return;
    editing_ = false;
    if (delegate_) delegate_->editBoxEditingDidEnd(this);
}

void EditBox::pressReturn() {
    if (!editing_) return;
    retain();
    endEditing();
    if (delegate_) delegate_->editBoxReturn(this);
    release();
}

}  // namespace engine
