// The popups a person's seat answers during a match, beyond those the rules open: fortress management,
// the toll's pay-or-fight question and the battle selection. They are reached through the match's popup
// set: the scene layer's IMatchPopUps also implements ISeatPopUps (SeatPopUpsOf finds it), creates each
// popup through the popup factory, fills it and places it.
//
// Like every match popup they post "PopUp" with an even number when they open and that number plus one
// when they close; the controller reads the answer back once the close number arrived (or the popup went
// away). A Show* call returns null when the popup cannot be made. GL thread only.
#pragma once

#include <memory>

#include "Common/Classes/Game/Logic/MatchPopUps.h"

struct _GAMEOBJECT_SET;

// Kind 5: buy, raise or leave a fortress.
class IFortressManagementPopUp : public IMatchPopUp {
public:
    // The player left without buying (the cancel button, the back key or the count-down).
    virtual bool IsCancelled() const = 0;
    // EFortressSize::Type chosen.
    virtual int GetChosenSize() const = 0;
};

// Kind 7: pay the toll or fight for the fortress.
class IFortressPayPopUp : public IMatchPopUp {
public:
    // True: pay the toll; false: fight.
    virtual bool IsPay() const = 0;
};

// Kind 35: the general to send into a battle.
class IBattleSelectPopUp : public IMatchPopUp {
public:
    // The chosen general's id; 0 when none was chosen.
    virtual int GetSelectedGeneral() const = 0;
};

class ISeatPopUps {
public:
    virtual ~ISeatPopUps() = default;
    // mode 0: the fortress the player stands on.
    virtual std::shared_ptr<IFortressManagementPopUp> ShowFortressManagement(int player, int fortress,
                                                                             int mode) = 0;
    virtual std::shared_ptr<IFortressPayPopUp> ShowFortressPay(int fortress, int player,
                                                               int nearFortressCount) = 0;
    // battleKind: EBattle::Type.
    virtual std::shared_ptr<IBattleSelectPopUp> ShowBattleSelect(int player, int fortress,
                                                                 int battleKind) = 0;
};

// The seat popups of the match's popup set; null when the set offers none.
ISeatPopUps* SeatPopUpsOf(const _GAMEOBJECT_SET* objects);
