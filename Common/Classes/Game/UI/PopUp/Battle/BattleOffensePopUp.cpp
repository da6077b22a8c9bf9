/*
 * Runs the attacker's choice of a battle kind and a general on top of the slot handling in
 * BattleChoicePopUpBase. SetPopUp loads the player's generals and settles the kind, which then
 * drives the sort, the slot opacity, the texts and the type held by BattleManager; onChange
 * repeats that chain with the other kind. Kind 0 is the duel and 2 the siege. The select buttons
 * stay disabled from onEnter until the intro callback.
 */
#include "Common/Classes/Game/UI/PopUp/Battle/BattleOffensePopUp.h"

#include "Common/Classes/Game/State/GamePlayingData.h"
#include "Common/Classes/Game/UI/PopUp/Match/MatchPopUpContext.h"
#include "Common/Classes/Manager/BattleManager.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Scene/Layer.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

BattleOffensePopUp* BattleOffensePopUp::create() {
    auto* popup = new BattleOffensePopUp();
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

BattleOffensePopUp::BattleOffensePopUp() : BattleChoicePopUpBase(kKind, kOpenCode) {
    // BattleManager is shared, so its type is reset here and reads as no battle until SetPopUp or
    // onChange sets one.
    BattleManager::Instance()->SetBattleType(BattleManager::kNoBattle);
    Declare("_rootNode", _rootNode);
    Declare("_playerLayer", _playerLayer);
    Declare("_changeButton", _changeButton);
    Declare("_battleTypeSprite_1", _battleTypeSprite_1);
    Declare("_battleTypeSprite_2", _battleTypeSprite_2);
    Declare("_battleTypeLabel", _battleTypeLabel);
    Declare("_contentLabel", _contentLabel);
    DeclareNumbered("_tTire_", m_tire, 1);
    Handle("onChange", &BattleOffensePopUp::onChange);
}

bool BattleOffensePopUp::init() {
    SetPayload(kOpenCode);
    return InitLayerOnly();
}

void BattleOffensePopUp::onEnter() {
    // It announces nothing when shown.
    engine::Layer::onEnter();
    SetSelectButtonsEnabled(false);
    RunAnimation("Intro");
}

void BattleOffensePopUp::SetPopUp(int player, int kind) {
    m_player = player;
    m_kind = kind;
    m_generals = BattleChoiceSlots::GeneralsOf(player);
    int shown = kind;
    if (IsTutorialGame()) {
        const int step = MatchPopUpContext::Get().GetTutorialBattleStep();
        // Tutorial step 1 forces the siege (2) and step 2 the duel (0). Any other step gives -1,
        // which skips the sort and leaves the battle type unset.
        shown = step == 1 ? 2 : (step == 2 ? 0 : -1);
        SetButtonEnabled(_changeButton, false);
        if (_changeButton != nullptr) _changeButton->setOpacity(100);
    }
    if (shown >= 0) {
        m_kind = shown;
        GeneralSort(shown);
        SetSlotsTextOpacity(shown);
        SetBattleTypeText(shown);
        BattleManager::Instance()->SetBattleType(shown);
    } else {
        // There is no kind to sort by, so the slots are filled from the list as GeneralsOf gave
        // it.
        BattleChoiceSlots::FillAll(m_slots, m_generals, _generalTiredSprite);
    }
    const GamePlayerData* record = Player(player);
    const int colour = record != nullptr ? record->GetColor() : 4;
    SetLayerColor(_playerLayer, colour);
    for (const BattleChoiceSlot& s : m_slots)
        SetWindowFrame(s.frame, colour);
    SetText(m_kind);
}

void BattleOffensePopUp::SetBattleTypeText(int kind) {
    // Every kind but 0 gets the siege sprite and texts.
    const bool duel = kind == 0;
    SetShown(_battleTypeSprite_1, duel);
    SetShown(_battleTypeSprite_2, !duel);
    SetLabel(_battleTypeLabel, Text(duel ? "popup_battleoffense_mtom" : "popup_battleoffense_siege"));
    SetLabel(_contentLabel,
             Text(duel ? "popup_battleoffense_mtom_content" : "popup_battleoffense_siege_content"));
}

void BattleOffensePopUp::SetText(int kind) {
    SetLabel(_selectLabel, Text("popup_battleoffense_select"));
    if (kind == 0) SetLabel(_helpLabel, Text("popup_battle_mantoman_help"));
    if (kind == 2) SetLabel(_helpLabel, Text("popup_battleoffense_help"));
    for (engine::Label* label : m_tire)
        SetLabel(label, Text("popup_battle_tire"));
}

void BattleOffensePopUp::onChange(engine::Ref*, engine::ControlEvent) {
    // Ignored once a general is chosen, and for a kind other than 0 or 2, which has no counterpart
    // to switch to.
    if (m_chosen || (m_kind != 0 && m_kind != 2)) return;
    m_kind = m_kind == 0 ? 2 : 0;
    GeneralSort(m_kind);
    SetSlotsTextOpacity(m_kind);
    SetBattleTypeText(m_kind);
    SetText(m_kind);
    BattleManager::Instance()->SetBattleType(m_kind);
}

void BattleOffensePopUp::SetGeneralDbIndex(int slot) {
    BattleChoicePopUpBase::SetGeneralDbIndex(slot);
    // The base call must come first, as m_chosenGeneral is read after it. On a negative value
    // BattleManager keeps the general it had.
    if (m_chosenGeneral >= 0) BattleManager::Instance()->SetBattleOffenseGeneral(m_chosenGeneral);
}

void BattleOffensePopUp::AnimationIntroCallBack() {
    if (IsTutorialGame()) {
        // The tutorial leaves only the first slot open, and only if there is a general in it.
        SetButtonEnabled(m_slots[0].select, !m_generals.empty());
    } else {
        SetSelectButtonsEnabled(true);
    }
}

void BattleOffensePopUp::AnimationOutroCallBack() {
    SetPayload(GetCloseCode());
    doCloseWithParent();
}
