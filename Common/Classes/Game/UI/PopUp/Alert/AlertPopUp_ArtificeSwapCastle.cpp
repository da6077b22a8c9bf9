/*
 * Shows two lords and the two fortresses they exchange, each fortress drawn once per owner.
 * create() registers the layout nodes in the constructor and runs init();
 * SetPopUp_ArtificeSwapCastle then fills them and starts the animation. "Given" is the fortress
 * the user hands over and "received" the one that comes from the target.
 */
#include "Common/Classes/Game/UI/PopUp/Alert/AlertPopUp_ArtificeSwapCastle.h"

#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

AlertPopUp_ArtificeSwapCastle* AlertPopUp_ArtificeSwapCastle::create() {
    auto* popup = new AlertPopUp_ArtificeSwapCastle();
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

AlertPopUp_ArtificeSwapCastle::AlertPopUp_ArtificeSwapCastle() : ArtificeAlertBase(kKind, kOpenCode) {
    Declare("_tSwapGiveFortressName", _tSwapGiveFortressName);
    Declare("_tSwapGetFortressName", _tSwapGetFortressName);
    Declare("_sSwapCastleOffenceFace", _sSwapCastleOffenceFace);
    Declare("_sSwapCastleOffenceFace2", _sSwapCastleOffenceFace2);
    Declare("_sSwapCastleDefenceFace", _sSwapCastleDefenceFace);
    Declare("_sSwapCastleDefenceFace2", _sSwapCastleDefenceFace2);
    Declare("_sSwapGiveFortressMine", _sSwapGiveFortressMine);
    Declare("_sSwapGetFortressEnemy", _sSwapGetFortressEnemy);
    Declare("_sSwapGiveFortressEnemy", _sSwapGiveFortressEnemy);
    Declare("_sSwapGetFortressMine", _sSwapGetFortressMine);
    Declare("_nCharacterUpgradeOffence", m_offence.holder);
    Declare("_sCharacterUpgradeHatOffence", m_offence.hat);
    Declare("_sCharacterUpgradeClothOffence", m_offence.cloth);
    Declare("_nCharacterUpgradeDefence", m_defence.holder);
    Declare("_sCharacterUpgradeHatDefence", m_defence.hat);
    Declare("_sCharacterUpgradeClothDefence", m_defence.cloth);
}

// The two lord ids, two colours and two sizes are all plain ints, so arguments passed in the wrong
// order still compile and merely draw the wrong picture.
void AlertPopUp_ArtificeSwapCastle::SetPopUp_ArtificeSwapCastle(int userLordId, int targetLordId,
                                                                int userColour, int targetColour,
                                                                int givenSize, int receivedSize,
                                                                const std::string& givenName,
                                                                const std::string& receivedName) {
    SetLabel(_tSwapGiveFortressName, givenName);
    SetLabel(_tSwapGetFortressName, receivedName);
    SetPortrait(_sSwapCastleOffenceFace, userLordId, "");
    SetPortrait(_sSwapCastleOffenceFace2, userLordId, "_01");
    SetPortrait(_sSwapCastleDefenceFace, targetLordId, "");
    SetPortrait(_sSwapCastleDefenceFace2, targetLordId, "_02");
    SetCharacterUpgradeSet(m_offence.holder, m_offence.hat, m_offence.cloth, userLordId);
    SetCharacterUpgradeSet(m_defence.holder, m_defence.hat, m_defence.cloth, targetLordId);
    // A fortress keeps its size and only its colour changes: the first two calls draw the old
    // owners, the last two the new ones. With givenSize 1, receivedSize 3, userColour 0 and
    // targetColour 2 the four sprites get (1, 0), (3, 2), (1, 2) and (3, 0) as size and colour.
    SetCastle(_sSwapGiveFortressMine, givenSize, userColour);
    SetCastle(_sSwapGetFortressEnemy, receivedSize, targetColour);
    SetCastle(_sSwapGiveFortressEnemy, givenSize, targetColour);
    SetCastle(_sSwapGetFortressMine, receivedSize, userColour);
    RunAnimation("effect");
}
