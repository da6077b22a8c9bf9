/*
 * Fills the upgrade shop's alert from the running match and starts its timeline. The constructor
 * ties layout names to fields, and SetPopUp_Upgrade then puts the texts, two flags of one kind,
 * and the current player's lord portraits and costume into them. Outside a tutorial it runs
 * "effect", whose end makes the base class close the popup.
 */
#include "Common/Classes/Game/UI/PopUp/Alert/AlertPopUp_Upgrade.h"

#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Game/State/GamePlayingData.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

AlertPopUp_Upgrade* AlertPopUp_Upgrade::create() {
    auto* popup = new AlertPopUp_Upgrade();
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

AlertPopUp_Upgrade::AlertPopUp_Upgrade() : ArtificeAlertBase(kKind, kOpenCode) {
    Declare("_sFlag1", _sFlag1);
    Declare("_sFlag2", _sFlag2);
    Declare("_tDesc", _tDesc);
    Declare("_tTitle", _tTitle);
    Declare("_sLordImage1", _sLordImage1);
    Declare("_sLordImage2", _sLordImage2);
    Declare("_nCharacterUpgrade", m_costume.holder);
    Declare("_sCharacterUpgradeHat", m_costume.hat);
    Declare("_sCharacterUpgradeCloth", m_costume.cloth);
}

void AlertPopUp_Upgrade::SetPopUp_Upgrade(int flagKind) {
    SetLabel(_tTitle, Text("ui_shopupgrade_title"));
    SetLabel(_tDesc, Text("ui_shopupgrade_desc"));
    SetFlag(_sFlag1, flagKind);
    SetFlag(_sFlag2, flagKind);
    const GamePlayingData* match = Match();
    const GamePlayerData* current = match != nullptr ? match->GetCurrentPlayerData() : nullptr;
    // Without a match or a current player the id is 0; the portraits are then set only if a lord
    // row exists for 0, while the costume call is made in either case.
    const int lordId = current != nullptr ? current->GetLordData().GetLordID() : 0;
    if (const _LORD_DATA* lord = LordRow(lordId)) {
        SetGeneralFaceImage(_sLordImage2, 0, lord->resourceName);
        SetGeneralImage(_sLordImage1, 2, lord->resourceName);
        for (engine::Sprite* sprite : {_sLordImage1, _sLordImage2})
            if (sprite != nullptr) sprite->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    }
    SetCharacterUpgradeSet(m_costume.holder, m_costume.hat, m_costume.cloth, lordId);
    if (!IsTutorialGame()) RunAnimation("effect");
}
