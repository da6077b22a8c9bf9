/*
 * Shows a title, a description and a picture until a timer runs out or an artifice-end
 * notification arrives. Both ways of closing meet in closeAlert, which drops the timer and closes
 * with the popup's own code. init adds the observer, and onExit takes back the observer, the timer
 * and the animation callback.
 */
#include "Common/Classes/Game/UI/PopUp/Alert/AlertPopUp_Image.h"

#include "Common/Classes/Game/UI/PopUp/Alert/AlertPopUp_Text.h"
#include "Engine/Layout/LayoutAnimationManager.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"
#include "Engine/Sprites/SpriteFrame.h"

AlertPopUp_Image* AlertPopUp_Image::create() {
    auto* popup = new AlertPopUp_Image();
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

AlertPopUp_Image::~AlertPopUp_Image() {
    // These releases balance the references held by the members that the layout reader binds, so a
    // new bound member needs one here as well.
    engine::safeRelease(_nImageAlert);
    engine::safeRelease(_sImageAlertImage);
    engine::safeRelease(_tImageAlertTitle);
    engine::safeRelease(_tImageAlertDiscription);
}

bool AlertPopUp_Image::init() {
    SetPayload(kOpenCode);
    if (!PopUpBase::init()) return false;
    // The observer is added only after the base init succeeds. create() deletes a popup whose init
    // failed, and the notification centre must not be left pointing at it.
    engine::NotificationCenter::getInstance().addObserver(this, &AlertPopUp_Image::onArtificeEnd,
                                                          AlertPopUp_Text::kArtificeEndNotification);
    return true;
}

void AlertPopUp_Image::onExit() {
    if (GetAnimations() != nullptr) GetAnimations()->clearCompletedCallback();
    engine::NotificationCenter::getInstance().removeObserver(this, AlertPopUp_Text::kArtificeEndNotification);
    unschedule(&AlertPopUp_Image::closeAlert);
    PopUpBase::onExit();
}

void AlertPopUp_Image::SetPopUp_ImageAlert(const std::string& title, const std::string& description,
                                           const std::string& frameName, float seconds) {
    scheduleOnce(&AlertPopUp_Image::closeAlert, seconds);
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::getInstance();
    if (_sImageAlertImage != nullptr && frames.hasSpriteFrame(frameName)) {
        _sImageAlertImage->setDisplayFrame(frames.getSpriteFrameByName(frameName));
    }
    if (_tImageAlertTitle != nullptr) _tImageAlertTitle->setString(title);
    if (_tImageAlertDiscription != nullptr) _tImageAlertDiscription->setString(description);
}

void AlertPopUp_Image::closeAlert(float) {
    // When the notification comes first, the timer is still pending; removing it keeps the popup
    // from being closed a second time.
    unschedule(&AlertPopUp_Image::closeAlert);
    CloseWithOwnCode();
}

void AlertPopUp_Image::onArtificeEnd(engine::Ref*) {
    closeAlert(0.0f);
}

bool AlertPopUp_Image::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    LAYOUT_BIND_MEMBER(this, "_nImageAlert", _nImageAlert);
    LAYOUT_BIND_MEMBER(this, "_sImageAlertImage", _sImageAlertImage);
    LAYOUT_BIND_MEMBER(this, "_tImageAlertTitle", _tImageAlertTitle);
    LAYOUT_BIND_MEMBER(this, "_tImageAlertDiscription", _tImageAlertDiscription);
    return false;
}

// The names repeat those in assignMember, so a member added there belongs in this list too.
IBoundMemberList::Members AlertPopUp_Image::GetDeclaredMembers() const {
    return {{"_nImageAlert", _nImageAlert},
            {"_sImageAlertImage", _sImageAlertImage},
            {"_tImageAlertTitle", _tImageAlertTitle},
            {"_tImageAlertDiscription", _tImageAlertDiscription}};
}
