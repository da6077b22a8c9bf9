// The shared part of the earlier battle-choice popups (offence and defence): the five general slots,
// the choice (the first select press; later ones do nothing), and the timelines "Intro" (buttons off),
// "Default" (looping) and "Outro" (then the close).
// GL thread only.
#pragma once

#include <array>

#include "Common/Classes/Game/UI/PopUp/Battle/BattleChoiceSlots.h"
#include "Common/Classes/Game/UI/PopUp/Match/MatchPopUpBase.h"

class BattleChoicePopUpBase : public MatchPopUpBase {
public:
    void onEnter() override;

    int GetChosenGeneral() const { return m_chosenGeneral; }
    int GetChoice() const override { return m_chosenGeneral; }
    bool IsChosen() const { return m_chosen; }
    const BattleChoiceSlots::Generals& GetGenerals() const { return m_generals; }
    void onSelect(int slot);

protected:
    BattleChoicePopUpBase(int kind, int openCode);

    void SetSelectButtonsEnabled(bool enabled);
    void GeneralSort(int kind);
    void SetSlotsTextOpacity(int kind);
    // The choice of a slot's general; the offence popup also tells the battle holder.
    virtual void SetGeneralDbIndex(int slot);
    // The end of "Intro" and of "Outro".
    virtual void AnimationIntroCallBack() = 0;
    virtual void AnimationOutroCallBack() = 0;
    void OnAnimationEnd(const std::string& name) override;

    std::array<BattleChoiceSlot, BattleChoiceSlots::kSlots> m_slots;
    BattleChoiceSlots::Generals m_generals;
    engine::Sprite* _generalTiredSprite = nullptr;
    engine::Label* _selectLabel = nullptr;
    engine::Label* _helpLabel = nullptr;
    int m_chosenGeneral = -1;
    bool m_chosen = false;

private:
    void onSelect_1(engine::Ref*, engine::ControlEvent) { onSelect(1); }
    void onSelect_2(engine::Ref*, engine::ControlEvent) { onSelect(2); }
    void onSelect_3(engine::Ref*, engine::ControlEvent) { onSelect(3); }
    void onSelect_4(engine::Ref*, engine::ControlEvent) { onSelect(4); }
    void onSelect_5(engine::Ref*, engine::ControlEvent) { onSelect(5); }
};
