// The popups the rules open that tell rather than ask: the winning conditions at the start of a match
// and, online, the bankrupt local player's bet on the winner. Like the seat popups they are reached
// through the match's popup set: the scene layer's IMatchPopUps also implements IMatchInfoPopUps
// (InfoPopUpsOf finds it). A Show* call returns null when the popup cannot be made. GL thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Common/Classes/Game/Logic/GameObjectSet.h"
#include "Common/Classes/Game/Logic/MatchPopUps.h"

// Kind 31: it answers on its own notification "UserBettingPopUp" ("64" open, "65" close), never on
// "PopUp".
class IUserBettingPopUp : public IMatchPopUp {
public:
    // The player bet on; 0 when no bet was placed (cancel, back key, time-out).
    virtual int GetChosenPlayer() const = 0;
};

class IMatchInfoPopUps {
public:
    virtual ~IMatchInfoPopUps() = default;
    // Kind 28: the conditions of the game id's row, one line at a time or all together, closing after
    // the seconds (its close code "59" posted only with notify).
    virtual std::shared_ptr<IMatchPopUp> ShowWinningCondition(float seconds, int gameId, bool oneAtATime,
                                                              const std::vector<std::string>& fortressNames,
                                                              bool notify) = 0;
    virtual std::shared_ptr<IUserBettingPopUp> ShowUserBetting() = 0;
};

// The information popups of the match's popup set; null when the set offers none.
inline IMatchInfoPopUps* InfoPopUpsOf(const _GAMEOBJECT_SET* objects) {
    return objects != nullptr ? dynamic_cast<IMatchInfoPopUps*>(objects->popUps) : nullptr;
}
