/*
 * Builds the popup for one played artifice card: create() registers the layout nodes and runs
 * init(), and SetPopUp_Artifice must then be called to fill them from the artifice's table row and
 * the user's lord and to start the animation.
 */
#include "Common/Classes/Game/UI/PopUp/Alert/AlertPopUp_Artifice.h"

#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

AlertPopUp_Artifice* AlertPopUp_Artifice::create() {
    auto* popup = new AlertPopUp_Artifice();
    // A failed init() comes before autorelease(), so the popup still belongs to this function and
    // is deleted directly.
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

AlertPopUp_Artifice::AlertPopUp_Artifice() : ArtificeAlertBase(kKind, kOpenCode) {
    Declare("_tArtificeName", _tArtificeName);
    Declare("_tArtificeDesc", _tArtificeDesc);
    Declare("_sArtificeImage", _sArtificeImage);
    Declare("_sArtificeLordFace", _sArtificeLordFace);
    Declare("_sArtificeLordFace2", _sArtificeLordFace2);
    Declare("_nCharacterUpgrade", m_costume.holder);
    Declare("_sCharacterUpgradeHat", m_costume.hat);
    Declare("_sCharacterUpgradeCloth", m_costume.cloth);
}

void AlertPopUp_Artifice::SetPopUp_Artifice(int artificeId, int userLordId) {
    // An id without a table row leaves the name, description and picture as they were; the lord
    // and the animation still follow.
    if (const _ARTIFICE_DATA* row = ArtificeRow(artificeId)) {
        SetLabel(_tArtificeName, row->name);
        SetLabel(_tArtificeDesc, row->description);
        ShowFrame(_sArtificeImage, row->image + ".png");
    }
    SetPortrait(_sArtificeLordFace, userLordId, "_01");
    SetPortrait(_sArtificeLordFace2, userLordId, "");
    SetCharacterUpgradeSet(m_costume.holder, m_costume.hat, m_costume.cloth, userLordId);
    RunAnimation(IsTutorialGame() ? "effectintro" : "effect");
}
