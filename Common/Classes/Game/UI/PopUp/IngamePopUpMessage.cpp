/*
 * Runs a confirmation popup from its creation to the player's answer. The layout binds labels and
 * buttons by name, onEnter captions the buttons, and SetPopUp fills in the texts and picks the
 * button set. Both handlers end in Answer, which records the choice and starts the close. Touch is
 * switched off through doTouchEnabled at init and back on at exit.
 */
#include "Common/Classes/Game/UI/PopUp/IngamePopUpMessage.h"

#include "Common/Classes/Manager/SoundManager.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Util/LabelHelpers.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Sprites/Label.h"

IngamePopUpMessage* IngamePopUpMessage::create() {
    auto* popup = new IngamePopUpMessage();
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

IngamePopUpMessage::~IngamePopUpMessage() {
    // A member added to the layout needs an entry here as well as in assignMember and
    // GetDeclaredMembers.
    engine::safeRelease(_contentLabel);
    engine::safeRelease(_tTitle);
    engine::safeRelease(_tTitle_s);
    engine::safeRelease(_cancelButton);
    engine::safeRelease(_confirmButton);
    engine::safeRelease(_confirmButtonCenter);
}

bool IngamePopUpMessage::init() {
    SetPayload(kOpenCode);
    if (!PopUpBase::init()) return false;
    // Paired with doTouchEnabled(true) in onExit; dropping either call leaves the other without
    // its counterpart.
    doTouchEnabled(false);
    return true;
}

void IngamePopUpMessage::onEnter() {
    PopUpBase::onEnter();
    TextManager* texts = TextManager::Instance();
    const char* confirm = texts->GetText("popup_twobutton_confirm");
    // Both confirm buttons get the same caption, since SetPopUp may show either one. Each is
    // checked because a layout need not contain it.
    if (_confirmButton != nullptr) SetControlButtonLabel(_confirmButton, confirm);
    if (_confirmButtonCenter != nullptr) SetControlButtonLabel(_confirmButtonCenter, confirm);
    if (_cancelButton != nullptr)
        SetControlButtonLabel(_cancelButton, texts->GetText("popup_twobutton_cancel"));
}

void IngamePopUpMessage::onExit() {
    PopUpBase::onExit();
    doTouchEnabled(true);
}

void IngamePopUpMessage::SetPopUp(const std::string& title, const std::string& text, bool twoButtons) {
    // With twoButtons false, the side pair is hidden and the centre button shown; the two sets are
    // not visible together.
    if (_confirmButton != nullptr) _confirmButton->setVisible(twoButtons);
    if (_cancelButton != nullptr) _cancelButton->setVisible(twoButtons);
    if (_confirmButtonCenter != nullptr) _confirmButtonCenter->setVisible(!twoButtons);
    if (_contentLabel != nullptr) _contentLabel->setString(text);
    if (_tTitle != nullptr) _tTitle->setString(title);
    if (_tTitle_s != nullptr) _tTitle_s->setString(title);
}

void IngamePopUpMessage::Answer(int answer, int sound) {
    // A second tap while the popup is closing must not replace the first answer or repeat the
    // sound.
    if (HasAnnouncedClose()) return;
    // Replaces the open code set in init. Payload and answer are both written before doClose so
    // that they are in place when the close begins.
    SetPayload(GetCloseCode());
    SetAnswer(answer);
    SoundManager::Instance()->PlayEffectSound(sound);
    doClose();
}

void IngamePopUpMessage::onConfirm(engine::Ref*, engine::ControlEvent) {
    // The second argument is the effect sound's number: confirm plays 0, cancel plays 2.
    Answer(ANSWER_YES, 0);
}

void IngamePopUpMessage::onCancel(engine::Ref*, engine::ControlEvent) {
    Answer(ANSWER_NO, 2);
}

bool IngamePopUpMessage::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    LAYOUT_BIND_MEMBER(this, "_contentLabel", _contentLabel);
    LAYOUT_BIND_MEMBER(this, "_tTitle", _tTitle);
    LAYOUT_BIND_MEMBER(this, "_tTitle_s", _tTitle_s);
    LAYOUT_BIND_MEMBER(this, "_cancelButton", _cancelButton);
    LAYOUT_BIND_MEMBER(this, "_confirmButton", _confirmButton);
    LAYOUT_BIND_MEMBER(this, "_confirmButtonCenter", _confirmButtonCenter);
    return false;
}

engine::Control::Handler IngamePopUpMessage::resolveControlHandler(engine::Ref* target,
                                                                   const std::string& name) {
    LAYOUT_BIND_HANDLER(this, "onConfirm", IngamePopUpMessage::onConfirm);
    LAYOUT_BIND_HANDLER(this, "onCancel", IngamePopUpMessage::onCancel);
    return {};
}

IBoundMemberList::Members IngamePopUpMessage::GetDeclaredMembers() const {
    return {{"_contentLabel", _contentLabel},   {"_tTitle", _tTitle},
            {"_tTitle_s", _tTitle_s},           {"_cancelButton", _cancelButton},
            {"_confirmButton", _confirmButton}, {"_confirmButtonCenter", _confirmButtonCenter}};
}
