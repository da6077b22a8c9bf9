/*
 * Runs the choice of one general out of up to five slots. onEnter plays "Intro" with the buttons
 * off; its end calls the subclass's callback and starts "Default", which restarts itself until a
 * press. onSelect then latches the choice, turns the buttons off and plays "Outro", whose end goes
 * to the subclass to finish. The sort, the slot display and the choice share m_generals, so a slot
 * number means a place in its current order.
 */
#include "Common/Classes/Game/UI/PopUp/Battle/BattleChoicePopUpBase.h"

#include "Common/Classes/Manager/SoundManager.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

BattleChoicePopUpBase::BattleChoicePopUpBase(int kind, int openCode) : MatchPopUpBase(kind, openCode) {
    for (int i = 0; i < BattleChoiceSlots::kSlots; ++i) {
        const std::string n = std::to_string(i + 1);
        BattleChoiceSlot& s = m_slots[i];
        Declare("_generalSprite_" + n, s.general);
        Declare("_hpSprite_" + n, s.hp);
        Declare("_frame_" + n, s.frame);
        Declare("_nameLabel_" + n, s.name);
        Declare("_hpLabel_" + n, s.hpLabel);
        Declare("_strLabel_" + n, s.str);
        Declare("_intLabel_" + n, s.intellect);
        Declare("_tireNode_" + n, s.tired);
        Declare("_selectButton_" + n, s.select);
    }
    Declare("_generalTiredSprite", _generalTiredSprite);
    Declare("_selectLabel", _selectLabel);
    Declare("_helpLabel", _helpLabel);
    Handle("onSelect_1", &BattleChoicePopUpBase::onSelect_1);
    Handle("onSelect_2", &BattleChoicePopUpBase::onSelect_2);
    Handle("onSelect_3", &BattleChoicePopUpBase::onSelect_3);
    Handle("onSelect_4", &BattleChoicePopUpBase::onSelect_4);
    Handle("onSelect_5", &BattleChoicePopUpBase::onSelect_5);
}

void BattleChoicePopUpBase::onEnter() {
    MatchPopUpBase::onEnter();
    SetSelectButtonsEnabled(false);
    RunAnimation("Intro");
}

// Slots with no general behind them stay off even when the rest go on: with three generals only
// slots 0 to 2 are enabled.
void BattleChoicePopUpBase::SetSelectButtonsEnabled(bool enabled) {
    for (int i = 0; i < BattleChoiceSlots::kSlots; ++i)
        SetButtonEnabled(m_slots[i].select, enabled && i < static_cast<int>(m_generals.size()));
}

void BattleChoicePopUpBase::GeneralSort(int kind) {
    BattleChoiceSlots::Sort(m_generals, kind);
    BattleChoiceSlots::FillAll(m_slots, m_generals, _generalTiredSprite);
}

void BattleChoicePopUpBase::SetSlotsTextOpacity(int kind) {
    for (const BattleChoiceSlot& s : m_slots)
        BattleChoiceSlots::SetTextOpacity(s.hpLabel, s.str, s.intellect, kind);
}

// Does not set m_chosen, so a subclass may preset a general and a press can still replace him.
// With an empty list it returns early and the id keeps its former value, at first -1.
void BattleChoicePopUpBase::SetGeneralDbIndex(int slot) {
    if (slot < 0 || slot >= static_cast<int>(m_generals.size())) return;
    m_chosenGeneral = m_generals[slot].first.GetGeneralID();
    SoundManager::Instance()->PlayDirectEffectSoundByIndex(m_generals[slot].second.voice - 1);
}

// Slots count from 1 here, as in the layout names, so a press on 3 takes m_generals[2].
void BattleChoicePopUpBase::onSelect(int slot) {
    if (m_chosen || slot < 1 || slot > static_cast<int>(m_generals.size())) return;
    m_chosen = true;
    SetGeneralDbIndex(slot - 1);
    SetSelectButtonsEnabled(false);
    RunAnimation("Outro");
}

void BattleChoicePopUpBase::OnAnimationEnd(const std::string& name) {
    if (name == "Intro") {
        AnimationIntroCallBack();
        RunAnimation("Default");
    } else if (name == "Default") {
        RunAnimation("Default");
    } else if (name == "Outro") {
        AnimationOutroCallBack();
    }
}
