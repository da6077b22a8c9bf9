/*
 * Fills the defeat popup from the match record of one player and plays its single animation, whose
 * end closes it. setPopUp drives everything: texts and portraits are set first, so they are in
 * place when "effect" starts.
 */
#include "Common/Classes/Game/UI/PopUp/DeFeatPopup.h"

#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Game/State/GamePlayingData.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

namespace {

// The bottom-centre anchor makes portraits of different heights stand on the same line; it is set
// only if the frame was shown.
void ShowPortrait(engine::Sprite* sprite, const std::string& res,
                  bool (*show)(engine::Sprite*, const std::string&)) {
    if (show(sprite, "UI_char_2_" + res + ".png")) sprite->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
}

}  // namespace

DeFeatPopup* DeFeatPopup::create() {
    auto* popup = new DeFeatPopup();
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

DeFeatPopup::DeFeatPopup() : MatchPopUpBase(0, kOpenCode) {
    DeclareNumbered("_Label_Defeat_", m_defeat, 0);
    DeclareNumbered("_Label_name_", m_name, 0);
    DeclareNumbered("_sprite_general_", m_general, 0);
    Declare("_sprite_lord", _sprite_lord);
    Declare("_nCharacterUpgrade", _nCharacterUpgrade);
    Declare("_sCharacterUpgradeHat", _sCharacterUpgradeHat);
    Declare("_sCharacterUpgradeCloth", _sCharacterUpgradeCloth);
}

bool DeFeatPopup::init() {
    SetPayload(kOpenCode);
    return PopUpBase::init();
}

void DeFeatPopup::setPopUp(int player) {
    m_player = player;
    SetText();
    SetTexture();
    RunAnimation("effect");
}

void DeFeatPopup::SetText() {
    const GamePlayerData* record = Player(m_player);
    // Without a record the name lines are emptied rather than left with the layout's text.
    const std::string name = record != nullptr ? record->GetName() : std::string();
    for (engine::Label* label : m_defeat)
        SetLabel(label, Text("popup_text_Defeat"));
    for (engine::Label* label : m_name)
        SetLabel(label, name);
}

void DeFeatPopup::SetTexture() {
    const GamePlayerData* record = Player(m_player);
    if (record == nullptr) return;
    const int lordId = record->GetLordData().GetLordID();
    if (const _LORD_DATA* lord = LordRow(lordId)) ShowPortrait(_sprite_lord, lord->resourceName, &ShowFrame);
    SetCharacterUpgradeSet(_nCharacterUpgrade, _sCharacterUpgradeHat, _sCharacterUpgradeCloth, lordId);
    const std::vector<int>& generals = record->GetGeneralList();
    // Stops at the shorter of the two lists: three generals fill portraits 0 to 2. A general
    // without a table row leaves his own portrait as laid out and does not shift the others.
    for (std::size_t k = 0; k < m_general.size() && k < generals.size(); ++k) {
        if (const _GENERAL_DATA* row = GeneralRow(generals[k]))
            ShowPortrait(m_general[k], row->resourceName, &ShowFrame);
    }
}

void DeFeatPopup::OnAnimationEnd(const std::string& name) {
    // The name check keeps the end of another sequence from closing the popup.
    if (name == "effect") CloseWithCode();
}
