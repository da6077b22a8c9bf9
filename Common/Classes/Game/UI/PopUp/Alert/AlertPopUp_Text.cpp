/*
 * Shows a text for a given number of seconds and then closes itself. SetPopUp_AlertText starts the
 * timer, and both the timer and an "ArtificeEnd" notification end in closeAlert, which picks an
 * announced or a silent close from m_notifyOnClose. onExit undoes what init and the timer set up.
 */
#include "Common/Classes/Game/UI/PopUp/Alert/AlertPopUp_Text.h"

#include "Engine/Layout/LayoutAnimationManager.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Sprites/Label.h"

AlertPopUp_Text* AlertPopUp_Text::create() {
    auto* popup = new AlertPopUp_Text();
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

AlertPopUp_Text::~AlertPopUp_Text() {
    engine::safeRelease(_nTextAlert);
    engine::safeRelease(_contentLabel);
}

bool AlertPopUp_Text::init() {
    SetPayload(kOpenCode);
    if (!PopUpBase::init()) return false;
    // Registered only after the base init succeeds, so a popup that create() deletes on failure
    // leaves no observer behind.
    engine::NotificationCenter::getInstance().addObserver(this, &AlertPopUp_Text::onArtificeEnd,
                                                          kArtificeEndNotification);
    return true;
}

void AlertPopUp_Text::onExit() {
    // Callback, observer and timer all lead back to this popup, so they go before the base exit.
    if (GetAnimations() != nullptr) GetAnimations()->clearCompletedCallback();
    engine::NotificationCenter::getInstance().removeObserver(this, kArtificeEndNotification);
    unschedule(&AlertPopUp_Text::closeAlert);
    PopUpBase::onExit();
}

void AlertPopUp_Text::SetPopUp_AlertText(const std::string& text, float seconds) {
    scheduleOnce(&AlertPopUp_Text::closeAlert, seconds);
    if (_contentLabel != nullptr) _contentLabel->setString(text);
}

void AlertPopUp_Text::closeAlert(float) {
    // An artifice that ends early would otherwise leave the timer pending, to close the popup a
    // second time.
    unschedule(&AlertPopUp_Text::closeAlert);
    SetPayload(GetCloseCode());
    if (m_notifyOnClose) {
        doClose();
    } else {
        doCloseWithoutNoti();
    }
}

void AlertPopUp_Text::onArtificeEnd(engine::Ref*) {
    closeAlert(0.0f);
}

bool AlertPopUp_Text::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    LAYOUT_BIND_MEMBER(this, "_nTextAlert", _nTextAlert);
    LAYOUT_BIND_MEMBER(this, "_contentLabel", _contentLabel);
    return false;
}

IBoundMemberList::Members AlertPopUp_Text::GetDeclaredMembers() const {
    return {{"_nTextAlert", _nTextAlert}, {"_contentLabel", _contentLabel}};
}
