/*
 * Closes an artifice alert once, on whichever comes first: the end of the "effect" timeline or the
 * "ArtificeEnd" notification, which init registers for and onExit gives up.
 */
#include "Common/Classes/Game/UI/PopUp/Alert/ArtificeAlertBase.h"

#include "Common/Classes/Data/Tables/CardTables.h"

bool ArtificeAlertBase::init() {
    SetPayload(GetOpenCode());
    if (!PopUpBase::init()) return false;
    engine::NotificationCenter::getInstance().addObserver(this, &ArtificeAlertBase::onArtificeEnd,
                                                          kArtificeEndNotification);
    return true;
}

void ArtificeAlertBase::onExit() {
    engine::NotificationCenter::getInstance().removeObserver(this, kArtificeEndNotification);
    unscheduleAllSelectors();
    MatchPopUpBase::onExit();
}

void ArtificeAlertBase::AlertCallBack() {
    // The timeline's end and the notification can both arrive for one popup; the flag lets only
    // the first go on to the close.
    if (m_closed) return;
    m_closed = true;
    CloseWithCode();
}

void ArtificeAlertBase::SetPortrait(engine::Sprite* sprite, int lordId, const char* suffix) {
    const _LORD_DATA* lord = LordRow(lordId);
    if (lord != nullptr) ShowFrame(sprite, "UI_char_2_" + lord->resourceName + suffix + ".png");
}

void ArtificeAlertBase::OnAnimationEnd(const std::string& name) {
    if (name == "effect") AlertCallBack();
}

void ArtificeAlertBase::onArtificeEnd(engine::Ref*) {
    AlertCallBack();
}
