/*
 * Shows two lords and the one fortress that passes from the target to the user. create() registers
 * the layout nodes in the constructor and runs init(); SetPopUp_ArtificeTakeCastle then fills them
 * and starts the animation. The popup only displays the values it is given and changes no fortress
 * itself.
 */
#include "Common/Classes/Game/UI/PopUp/Alert/AlertPopUp_ArtificeTakeCastle.h"

#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

AlertPopUp_ArtificeTakeCastle* AlertPopUp_ArtificeTakeCastle::create() {
    auto* popup = new AlertPopUp_ArtificeTakeCastle();
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

AlertPopUp_ArtificeTakeCastle::AlertPopUp_ArtificeTakeCastle() : ArtificeAlertBase(kKind, kOpenCode) {
    Declare("_nArtificeAlertTakeCastle", _nArtificeAlertTakeCastle);
    Declare("_tTakeCastleName", _tTakeCastleName);
    Declare("_sTakeCastleOffenceFace", _sTakeCastleOffenceFace);
    Declare("_sTakeCastleOffenceFace2", _sTakeCastleOffenceFace2);
    Declare("_sTakeCastleDefenceFace", _sTakeCastleDefenceFace);
    Declare("_sTakeCastleDefenceFace2", _sTakeCastleDefenceFace2);
    Declare("_sTakeCastleDefenceCastle", _sTakeCastleDefenceCastle);
    Declare("_sTakeCastleOffenceCastle", _sTakeCastleOffenceCastle);
    Declare("_nCharacterUpgradeOffence", m_offence.holder);
    Declare("_sCharacterUpgradeHatOffence", m_offence.hat);
    Declare("_sCharacterUpgradeClothOffence", m_offence.cloth);
    Declare("_nCharacterUpgradeDefence", m_defence.holder);
    Declare("_sCharacterUpgradeHatDefence", m_defence.hat);
    Declare("_sCharacterUpgradeClothDefence", m_defence.cloth);
}

void AlertPopUp_ArtificeTakeCastle::SetPopUp_ArtificeTakeCastle(int userLordId, int targetLordId,
                                                                int userColour, int targetColour, int size,
                                                                const std::string& name) {
    SetLabel(_tTakeCastleName, name);
    SetPortrait(_sTakeCastleOffenceFace, userLordId, "");
    SetPortrait(_sTakeCastleOffenceFace2, userLordId, "_01");
    SetPortrait(_sTakeCastleDefenceFace, targetLordId, "");
    SetPortrait(_sTakeCastleDefenceFace2, targetLordId, "_02");
    // Each side has its own costume nodes, so dressing the target's lord does not overwrite the
    // user's.
    SetCharacterUpgradeSet(m_offence.holder, m_offence.hat, m_offence.cloth, userLordId);
    SetCharacterUpgradeSet(m_defence.holder, m_defence.hat, m_defence.cloth, targetLordId);
    // The same size is drawn twice because only the owner changes: with size 2, targetColour 1 and
    // userColour 3 the defence sprite gets (2, 1) and the offence sprite (2, 3).
    SetCastle(_sTakeCastleDefenceCastle, size, targetColour);
    SetCastle(_sTakeCastleOffenceCastle, size, userColour);
    // Started last, when the labels, portraits and castles already carry this event's values.
    RunAnimation("effect");
}
