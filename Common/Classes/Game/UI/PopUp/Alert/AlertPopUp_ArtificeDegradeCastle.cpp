/*
 * Shows two lords and one fortress before and after it loses a size. create() registers the layout
 * nodes in the constructor and runs init(); SetPopUp_ArtificeDegradeCastle then fills them and
 * starts the animation. The caller passes the size from before the loss, because the lowered one
 * is worked out here through LoweredSize.
 */
#include "Common/Classes/Game/UI/PopUp/Alert/AlertPopUp_ArtificeDegradeCastle.h"

#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

AlertPopUp_ArtificeDegradeCastle* AlertPopUp_ArtificeDegradeCastle::create() {
    auto* popup = new AlertPopUp_ArtificeDegradeCastle();
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

AlertPopUp_ArtificeDegradeCastle::AlertPopUp_ArtificeDegradeCastle() : ArtificeAlertBase(kKind, kOpenCode) {
    Declare("_tDegradeCastleName", _tDegradeCastleName);
    Declare("_sDegradeCastleOffenceFace", _sDegradeCastleOffenceFace);
    Declare("_sDegradeCastleOffenceFace2", _sDegradeCastleOffenceFace2);
    Declare("_sDegradeCastleDefenceFace", _sDegradeCastleDefenceFace);
    Declare("_sDegradeCastleDefenceFace2", _sDegradeCastleDefenceFace2);
    Declare("_sDegradeCastleDefenceCastle", _sDegradeCastleDefenceCastle);
    Declare("_sDegradeCastleOffenceCastle", _sDegradeCastleOffenceCastle);
    Declare("_nCharacterUpgradeOffence", m_offence.holder);
    Declare("_sCharacterUpgradeHatOffence", m_offence.hat);
    Declare("_sCharacterUpgradeClothOffence", m_offence.cloth);
    Declare("_nCharacterUpgradeDefence", m_defence.holder);
    Declare("_sCharacterUpgradeHatDefence", m_defence.hat);
    Declare("_sCharacterUpgradeClothDefence", m_defence.cloth);
}

// The unnamed third parameter is the user's colour. It is ignored because the fortress does not
// change hands, so both pictures take targetColour.
void AlertPopUp_ArtificeDegradeCastle::SetPopUp_ArtificeDegradeCastle(int userLordId, int targetLordId, int,
                                                                      int targetColour, int size,
                                                                      const std::string& name) {
    SetLabel(_tDegradeCastleName, name);
    SetPortrait(_sDegradeCastleOffenceFace, userLordId, "");
    SetPortrait(_sDegradeCastleOffenceFace2, userLordId, "_01");
    SetPortrait(_sDegradeCastleDefenceFace, targetLordId, "");
    SetPortrait(_sDegradeCastleDefenceFace2, targetLordId, "_02");
    SetCharacterUpgradeSet(m_offence.holder, m_offence.hat, m_offence.cloth, userLordId);
    SetCharacterUpgradeSet(m_defence.holder, m_defence.hat, m_defence.cloth, targetLordId);
    // The defence sprite holds the fortress before, the offence sprite the same fortress after:
    // size 2 gives 2 and then 1. A size that was already lowered would show both pictures one step
    // too small.
    SetCastle(_sDegradeCastleDefenceCastle, size, targetColour);
    SetCastle(_sDegradeCastleOffenceCastle, LoweredSize(size), targetColour);
    RunAnimation("effect");
}

int AlertPopUp_ArtificeDegradeCastle::LoweredSize(int size) {
    // Sizes count from 0, so 3 becomes 2 and 1 becomes 0, while 0 or a negative size gives 0.
    return size > 0 ? size - 1 : 0;
}
