/*
 * Announces a map warp with a title, a description and a lord's two pictures, dressed in that
 * lord's costume. SetPopUp_MapWarp does all the filling and then starts the timeline, which
 * differs in a tutorial game.
 */
#include "Common/Classes/Game/UI/PopUp/Alert/AlertPopUp_MapWarp.h"

#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

namespace {

void ShowKeepingAnchor(engine::Sprite* sprite, const std::string& frame,
                       bool (*show)(engine::Sprite*, const std::string&)) {
    if (sprite == nullptr) return;
    // The anchor is read before the frame changes and restored after, so the picture keeps the
    // layout's placement whatever show does to it. A frame that could not be shown needs no
    // restoring.
    const engine::Vec2 anchor = sprite->getAnchorPoint();
    if (show(sprite, frame)) sprite->setAnchorPoint(anchor);
}

}  // namespace

AlertPopUp_MapWarp* AlertPopUp_MapWarp::create() {
    auto* popup = new AlertPopUp_MapWarp();
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

AlertPopUp_MapWarp::AlertPopUp_MapWarp() : ArtificeAlertBase(kKind, kOpenCode) {
    Declare("_sLordImage1", _sLordImage1);
    Declare("_sLordImage2", _sLordImage2);
    Declare("_tCellDesc", _tCellDesc);
    Declare("_tCellTitle", _tCellTitle);
    Declare("_nCharacterUpgrade", m_costume.holder);
    Declare("_sCharacterUpgradeHat", m_costume.hat);
    Declare("_sCharacterUpgradeCloth", m_costume.cloth);
}

void AlertPopUp_MapWarp::SetPopUp_MapWarp(int lordId) {
    SetLabel(_tCellTitle, Text("ui_shopwarp_title"));
    SetLabel(_tCellDesc, Text("ui_shopwarp_desc"));
    // Without a table row for the lord, both pictures stay as they are, but the texts, the costume
    // call and the animation still go ahead.
    if (const _LORD_DATA* lord = LordRow(lordId)) {
        ShowKeepingAnchor(_sLordImage2, "UI_char_2_" + lord->resourceName + "_01.png", &ShowFrame);
        ShowKeepingAnchor(_sLordImage1, "UI_char_2_" + lord->resourceName + ".png", &ShowFrame);
    }
    SetCharacterUpgradeSet(m_costume.holder, m_costume.hat, m_costume.cloth, lordId);
    RunAnimation(IsTutorialGame() ? "effectintro" : "effect");
}
