#include "Common/Classes/Game/UI/Tutorial/TutorialText.h"

#include "Engine/Controls/ControlButton.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

namespace {

void Show(engine::Node* node, bool shown) {
    if (node != nullptr) node->setVisible(shown);
}

}  // namespace

TutorialText* TutorialText::create() {
    auto* popup = new TutorialText();
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

TutorialText::~TutorialText() {
    engine::safeRelease(_boxNode);
    for (engine::Sprite*& sprite : _imageSprite)
        engine::safeRelease(sprite);
    engine::safeRelease(_titleLabel);
    engine::safeRelease(_contentLabel);
    engine::safeRelease(_arrowNode);
    engine::safeRelease(_pointNode);
    engine::safeRelease(_confirmButton);
    engine::safeRelease(_btnTutorialPass);
    engine::safeRelease(_nodeSkipButton);
    engine::safeRelease(_tSkip);
}

bool TutorialText::init() {
    SetPayload(kOpenCode);
    if (!PopUpBase::init()) return false;
    engine::NotificationCenter::getInstance().addObserver(this, &TutorialText::onPayEnd, kPayEndNotification);
    return true;
}

void TutorialText::onExit() {
    engine::NotificationCenter::getInstance().removeObserver(this, kPayEndNotification);
    PopUpBase::onExit();
}

void TutorialText::SetPopUp(bool showBox, int picture, const std::string& title, const std::string& content,
                            bool showArrow, const engine::Vec2& arrowPoint, float angle, bool showPointer,
                            const engine::Vec2& pointerPoint) {
    Show(_boxNode, showBox);
    if (showBox) {
        if (_titleLabel != nullptr) _titleLabel->setString(title);
        if (_contentLabel != nullptr) _contentLabel->setString(content);
        for (int i = 0; i < 4; ++i)
            Show(_imageSprite[i], i == picture);
    }
    Show(_arrowNode, showArrow);
    if (showArrow && _arrowNode != nullptr) {
        _arrowNode->setPosition(arrowPoint);
        _arrowNode->setRotation(angle);
    }
    Show(_pointNode, showPointer);
    if (showPointer && _pointNode != nullptr) _pointNode->setPosition(pointerPoint);
    Show(_btnTutorialPass, false);
}

void TutorialText::SetPopUpPointButton(const engine::Vec2& point) {
    Show(_boxNode, false);
    Show(_arrowNode, false);
    Show(_pointNode, true);
    if (_pointNode != nullptr) _pointNode->setPosition(point);
    if (_confirmButton != nullptr) _confirmButton->setEnabled(false);
    Show(_btnTutorialPass, false);
}

void TutorialText::ClosePopUp() {
    if (m_finished) return;
    m_finished = true;
    SetPayload(GetCloseCode());
    doCloseWithoutNoti();
}

void TutorialText::onConfirm(engine::Ref*, engine::ControlEvent) {
    ClosePopUp();
}

bool TutorialText::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    LAYOUT_BIND_MEMBER(this, "_boxNode", _boxNode);
    LAYOUT_BIND_MEMBER(this, "_imageSprite_1", _imageSprite[0]);
    LAYOUT_BIND_MEMBER(this, "_imageSprite_2", _imageSprite[1]);
    LAYOUT_BIND_MEMBER(this, "_imageSprite_3", _imageSprite[2]);
    LAYOUT_BIND_MEMBER(this, "_imageSprite_4", _imageSprite[3]);
    LAYOUT_BIND_MEMBER(this, "_titleLabel", _titleLabel);
    LAYOUT_BIND_MEMBER(this, "_contentLabel", _contentLabel);
    LAYOUT_BIND_MEMBER(this, "_arrowNode", _arrowNode);
    LAYOUT_BIND_MEMBER(this, "_pointNode", _pointNode);
    LAYOUT_BIND_MEMBER(this, "_confirmButton", _confirmButton);
    LAYOUT_BIND_MEMBER(this, "_btnTutorialPass", _btnTutorialPass);
    LAYOUT_BIND_MEMBER(this, "_nodeSkipButton", _nodeSkipButton);
    LAYOUT_BIND_MEMBER(this, "_tSkip", _tSkip);
    return false;
}

engine::Control::Handler TutorialText::resolveControlHandler(engine::Ref* target, const std::string& name) {
    LAYOUT_BIND_HANDLER(this, "onConfirm", TutorialText::onConfirm);
    LAYOUT_BIND_HANDLER(this, "onTutorialPass", TutorialText::onTutorialPass);
    return {};
}

IBoundMemberList::Members TutorialText::GetDeclaredMembers() const {
    return {{"_boxNode", _boxNode},
            {"_imageSprite_1", _imageSprite[0]},
            {"_imageSprite_2", _imageSprite[1]},
            {"_imageSprite_3", _imageSprite[2]},
            {"_imageSprite_4", _imageSprite[3]},
            {"_titleLabel", _titleLabel},
            {"_contentLabel", _contentLabel},
            {"_arrowNode", _arrowNode},
            {"_pointNode", _pointNode},
            {"_confirmButton", _confirmButton}};
}
