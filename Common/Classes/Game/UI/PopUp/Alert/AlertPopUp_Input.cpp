/*
 * Runs a dialog in which the player types a code and confirms or cancels. Load reads it from its
 * layout, and onEnter sets the texts and plays the "effect" timeline if there is one; the edit box
 * is built only after that. The buttons and the back key just raise flags, which stay raised, so
 * the owner has to poll them and act. SetText then swaps the input for a result message.
 */
#include "Common/Classes/Game/UI/PopUp/Alert/AlertPopUp_Input.h"

#include "Common/Classes/Game/UI/NoticePopUp/NoticePopUpUI.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Util/LabelHelpers.h"
#include "Engine/Base/Log.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Layout/LayoutAnimationManager.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Scale9Sprite.h"

AlertPopUp_Input* AlertPopUp_Input::create() {
    auto* dialog = new AlertPopUp_Input();
    if (!dialog->init()) {
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

AlertPopUp_Input* AlertPopUp_Input::Load(engine::Node* parent) {
    engine::LayoutLoaderLibrary* library = engine::LayoutLoaderLibrary::create();
    // The class is registered under the loader name before reading, so that the reader can create
    // this type for the layout's node. The cast gives null both for a failed read and for a root
    // of another type.
    library->registerClass<AlertPopUp_Input>(kLoaderName);
    engine::LayoutReader* reader = engine::LayoutReader::create(library);
    return dynamic_cast<AlertPopUp_Input*>(reader->readNodeGraphFromFile(kLayoutFile, parent));
}

AlertPopUp_Input::~AlertPopUp_Input() {
    // The box may be held elsewhere and outlive the dialog, so its delegate pointer is cleared
    // before the dialog's reference is dropped.
    if (m_editBox != nullptr) m_editBox->setDelegate(nullptr);
    engine::safeRelease(m_editBox);
    engine::safeRelease(_btnOK);
    engine::safeRelease(_btnCancel);
    engine::safeRelease(_contentLabel);
    engine::safeRelease(_editBoxLayer);
    engine::safeRelease(_tResultText);
    engine::safeRelease(_nEditBox);
}

bool AlertPopUp_Input::init() {
    if (!engine::Layer::init()) return false;
    // Key events are switched on so that keyBackClicked is reached.
    setKeypadEnabled(true);
    return true;
}

void AlertPopUp_Input::onEnter() {
    engine::Layer::onEnter();
    TextManager* texts = TextManager::Instance();
    if (_contentLabel != nullptr) _contentLabel->setString(texts->GetText("alertpopup_input_coupon"));
    if (_btnOK != nullptr) SetControlButtonLabel(_btnOK, texts->GetText("alertpopup_input_ok"));
    if (_btnCancel != nullptr) SetControlButtonLabel(_btnCancel, texts->GetText("alertpopup_input_cancel"));
    if (_tResultText != nullptr) _tResultText->setVisible(false);
    // onEnter runs each time the dialog enters the scene. Once the box exists, neither the
    // timeline nor the building is repeated.
    if (m_editBox != nullptr) return;
    if (m_animations != nullptr && m_animations->hasSequence(kEffectTimeline)) {
        // The callback captures this, which is why onExit clears it. The name check ignores the
        // end of other timelines.
        m_animations->setCompletedCallback([this](const std::string& name) {
            if (name == kEffectTimeline) BuildEditBox();
        });
        m_animations->runSequence(kEffectTimeline);
    } else {
        BuildEditBox();
    }
}

void AlertPopUp_Input::onExit() {
    if (m_animations != nullptr) m_animations->clearCompletedCallback();
    engine::Layer::onExit();
}

void AlertPopUp_Input::BuildEditBox() {
    // A second call with the box already built returns quietly; the warning is only for a layout
    // that lacks one of the two nodes.
    if (m_editBox != nullptr || _editBoxLayer == nullptr || _nEditBox == nullptr) {
        if (m_editBox == nullptr) engine::logWarning("AlertPopUp_Input: no place for the edit box");
        return;
    }
    engine::Scale9Sprite* background = engine::Scale9Sprite::createWithSpriteFrameName("frame_input_m.png");
    // The background is fully transparent, so the box draws no frame of its own over the layout.
    if (background != nullptr) background->setOpacity(0);
    engine::EditBox* box = engine::EditBox::create(_editBoxLayer->getContentSize(), background);
    if (box == nullptr) return;
    // Size and position come from _editBoxLayer, but the box becomes a child of _nEditBox. The
    // position is therefore read in _nEditBox's coordinates, and moving either node in the layout
    // affects where the box lands.
    box->setPosition(_editBoxLayer->getPosition());
    box->setFontSize(24.0f);
    box->setFontColor(engine::Color3B(255, 255, 255));
    box->setPlaceholderFontColor(engine::Color3B(118, 90, 56));
    box->setMaxLength(kMaxLength);
    box->setInputMode(engine::EditBoxInputMode::SingleLine);
    box->setReturnType(engine::KeyboardReturnType::Done);
    box->setInputFlag(engine::EditBoxInputFlag::Sensitive);
    box->setDelegate(this);
    // safeAssign takes the dialog's own reference, which the destructor releases; addChild gives
    // the parent a separate one.
    engine::safeAssign(m_editBox, box);
    _nEditBox->addChild(box);
}

void AlertPopUp_Input::onBtn_OK(engine::Ref*, engine::ControlEvent) {
    m_ok = true;
}

void AlertPopUp_Input::onBtn_Cancel(engine::Ref*, engine::ControlEvent) {
    m_cancel = true;
}

void AlertPopUp_Input::keyBackClicked() {
    // Back is ignored while a system message is up, so one press does not also cancel the dialog
    // beneath it. A missing or disabled cancel button blocks it too.
    if (NoticePopUpUI::isExistSystemMessage) return;
    if (_btnCancel != nullptr && _btnCancel->isEnabled())
        onBtn_Cancel(nullptr, engine::control_event::kTouchUpInside);
}

void AlertPopUp_Input::SetText(_CouponError result) {
    if (_editBoxLayer != nullptr) _editBoxLayer->setVisible(false);
    if (m_editBox != nullptr) m_editBox->setVisible(false);
    if (_btnOK != nullptr) _btnOK->setVisible(false);
    if (_btnCancel != nullptr) _btnCancel->setVisible(false);
    // The input is hidden before this check, so it disappears even when the layout has no result
    // label.
    if (_tResultText == nullptr) return;
    _tResultText->setVisible(true);
    // The key stays null for a value outside 0 to 3, and the check below then shows an empty text
    // instead of looking up null. For example, COUPON_LIMIT (2) shows "coupon_msg_limit".
    const char* key = nullptr;
    switch (result) {
        case COUPON_SUCCESS:
            key = "coupon_msg_success";
            break;
        case COUPON_INVALID:
            key = "coupon_msg_invalid";
            break;
        case COUPON_LIMIT:
            key = "coupon_msg_limit";
            break;
        case COUPON_USED:
            key = "coupon_msg_used";
            break;
    }
    _tResultText->setString(key != nullptr ? TextManager::Instance()->GetText(key) : "");
}

bool AlertPopUp_Input::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    LAYOUT_BIND_MEMBER(this, "_btnOK", _btnOK);
    LAYOUT_BIND_MEMBER(this, "_btnCancel", _btnCancel);
    LAYOUT_BIND_MEMBER(this, "_contentLabel", _contentLabel);
    LAYOUT_BIND_MEMBER(this, "_editBoxLayer", _editBoxLayer);
    LAYOUT_BIND_MEMBER(this, "_tResultText", _tResultText);
    LAYOUT_BIND_MEMBER(this, "_nEditBox", _nEditBox);
    return false;
}

engine::Control::Handler AlertPopUp_Input::resolveControlHandler(engine::Ref* target,
                                                                 const std::string& name) {
    LAYOUT_BIND_HANDLER(this, "onBtn_OK", AlertPopUp_Input::onBtn_OK);
    LAYOUT_BIND_HANDLER(this, "onBtn_Cancel", AlertPopUp_Input::onBtn_Cancel);
    return {};
}

void AlertPopUp_Input::onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) {
    // Only the dialog's own load counts; a call for another node would otherwise replace the
    // animation manager that onEnter uses.
    if (node != this) return;
    m_animations = animations;
    setTouchEnabled(true);
}

IBoundMemberList::Members AlertPopUp_Input::GetDeclaredMembers() const {
    return {{"_btnOK", _btnOK},
            {"_btnCancel", _btnCancel},
            {"_contentLabel", _contentLabel},
            {"_editBoxLayer", _editBoxLayer},
            {"_tResultText", _tResultText},
            {"_nEditBox", _nEditBox}};
}
