// The popups the rules open during a match, behind one interface: the scene layer implements it over
// the popup factory (which alone knows the popup kinds), creates each popup on the session's popup
// layer, fills it with the call named here and places it (the battles at the battle position).
//
// Every popup posts the engine notification "PopUp" with an even integer string when it opens and that
// number plus one when it closes. The rules hold a popup through IMatchPopUp and wait for its own close
// number; a popup that went away without posting reports IsOpen() false.
//
// A Show* call returns null when the popup cannot be made; the rules then go on as if it had closed.
// GL thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Common/Classes/Game/Communication/ReplyData.h"

// One row of the match result popup.
struct RANKLIST {
    std::int32_t rank = 0;
    std::string name;
    std::int32_t lord = 0;
    std::int32_t colour = 0;
    std::int32_t firstListValue = 0;
    _RewardScore score;
    std::int32_t coin = 0;
    std::int32_t secondListValue = 0;
    std::int32_t fifthListValue = 0;
    std::int32_t cubeB = 0;
    std::int32_t cubeA = 0;
    std::int32_t ownValue = 0;
    bool sixthListFlag = false;
    std::int32_t clientValue = 0;
    std::string clientText;
    std::int32_t seventhListValue = 0;
    // The player index of the row's seat (the result finds the local player's row by it).
    std::int32_t player = 0;
};

// A popup held by the rules (the popup base's side of it).
class IMatchPopUp {
public:
    virtual ~IMatchPopUp() = default;
    // The even number the popup posted on "PopUp" when it opened; it posts that plus one on closing.
    virtual int GetPopUpCode() const = 0;
    // False once the popup has closed or was removed.
    virtual bool IsOpen() const = 0;
    // Whether the popup posts its close number when it closes (on by default).
    virtual void SetPostOnClose(bool post) = 0;
    // Closes and removes the popup without posting its close number.
    virtual void doCloseWithoutNoti() = 0;
};

// The casino double-up popup.
class ICasinoPopUp : public IMatchPopUp {
public:
    enum State { kWaitGoOnOrStop = 3, kWaitBowl = 5 };
    enum Button { kNone = 0, kGoOn = 1, kStop = 2, kBowl1 = 3, kBowl2 = 4 };

    virtual int GetState() const = 0;
    virtual int GetPressedButton() const = 0;
    virtual void SetPressedButton(int button) = 0;
    // Soldiers won so far.
    virtual int GetWinnings() const = 0;
    virtual void SetWinningBowl(int bowl) = 0;
    virtual void SetPlayer(int player) = 0;
    virtual void SetNextHint(int hint) = 0;
    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual void Bowl1() = 0;
    virtual void Bowl2() = 0;
    // A remote seat's casino runs hidden.
    virtual void SetHidden(bool hidden) = 0;
};

// A two-button question: its answer once it has closed, 0 confirm; 1 cancel, back or time-out.
class IMatchQuestionPopUp : public IMatchPopUp {
public:
    virtual int GetAnswer() const = 0;
};

// The artifice's target choice: one slot per other player, a preselected slot and its own count-down.
class IArtificeTargetPopUp : public IMatchPopUp {
public:
    // The player index at the chosen panel position once it has closed; 0 when no slot was chosen.
    virtual int GetSelectedPlayer() const = 0;
    // Switches its touches.
    virtual void SetEnable(bool enable) = 0;
    // Leaves a single selectable slot (that player; 0: every slot).
    virtual void SetLimitTargetIndex(int target) = 0;
};

class IMatchPopUps {
public:
    virtual ~IMatchPopUps() = default;
    // Kind 10: a text alert shown for that time; it closes itself.
    virtual std::shared_ptr<IMatchPopUp> ShowAlertText(const std::string& text, float seconds) = 0;
    // Kind 12.
    virtual std::shared_ptr<IMatchPopUp> ShowLibraryResult(int player, int kind, int amount, int bonus,
                                                           int doubleKind, int doubleAmount, int doubleBonus,
                                                           float seconds) = 0;
    // Kind 24: the turn-order show.
    virtual std::shared_ptr<IMatchPopUp> ShowDecideTurn(int firstPlayer, int style) = 0;
    // Kind 34.
    virtual std::shared_ptr<IMatchPopUp> ShowDefeat(int player) = 0;
    // Kind 45.
    virtual std::shared_ptr<IMatchPopUp> ShowGameResultMulti(int winningKind,
                                                             const std::vector<RANKLIST>& rows, bool flag,
                                                             std::uint8_t byte, int value,
                                                             const std::vector<_RewardItem>& items,
                                                             int value2, bool lastFlag) = 0;
    // Kind 47: the garden (recovery or poison centre) result.
    virtual std::shared_ptr<IMatchPopUp> ShowGardenResult(int player, int amount, float seconds) = 0;
    // Kind 48.
    virtual std::shared_ptr<IMatchPopUp> ShowExhaustedAll(int player, int tax) = 0;
    // Kind 4, at the battle position; resultCode 1 won, 2 lost, 3 otherwise.
    virtual std::shared_ptr<IMatchPopUp> ShowSiegeBattle(const SiegeBattleResultReplyData& result,
                                                         const std::vector<int>& zone, int attacker,
                                                         int defender, int resultCode) = 0;
    // Kind 3, at the battle position.
    virtual std::shared_ptr<IMatchPopUp> ShowManToManBattle(const ManToManBattleResultReplyData& result,
                                                            int attacker, int defender) = 0;
    // Kind 9: opens the casino at stage 1 and starts it; not interactive for a computer or remote seat.
    virtual std::shared_ptr<ICasinoPopUp> ShowCasino(bool interactive, const std::string& lordResourceName,
                                                     int hint) = 0;

    // ---- artifices (the defaults make no popup)
    // Kind 19 with the artifice cards above the text (SetArtifice(heldId, newId); newId 0 shows one
    // card) and both buttons; outside tutorials a 10-second count-down on the user's panel (-1: the
    // current player's), whose time-out answers cancel.
    virtual std::shared_ptr<IMatchQuestionPopUp> ShowArtificeQuestion(int /*heldId*/, int /*newId*/,
                                                                      const std::string& /*text*/,
                                                                      int /*user*/) {
        return nullptr;
    }
    // Kind 13: the artifice with the user's lord; it closes itself when its animation ends.
    virtual std::shared_ptr<IMatchPopUp> ShowArtificeAlert(int /*artifice*/, int /*lordId*/) {
        return nullptr;
    }
    // Kind 23: the target players of the artifice.
    virtual std::shared_ptr<IArtificeTargetPopUp> ShowSelectArtificeTarget(int /*artifice*/) {
        return nullptr;
    }
    // Kind 15 and kind 16: the fortress taken or lowered; they close on their own.
    virtual std::shared_ptr<IMatchPopUp> ShowArtificeTakeCastle(int /*userLord*/, int /*targetLord*/,
                                                                int /*userColour*/, int /*targetColour*/,
                                                                int /*size*/, const std::string& /*name*/) {
        return nullptr;
    }
    virtual std::shared_ptr<IMatchPopUp> ShowArtificeDegradeCastle(int /*userLord*/, int /*targetLord*/,
                                                                   int /*userColour*/, int /*targetColour*/,
                                                                   int /*size*/,
                                                                   const std::string& /*name*/) {
        return nullptr;
    }
    // Kind 14: the two fortresses swapped, the one the target receives first; it closes on its own.
    virtual std::shared_ptr<IMatchPopUp> ShowArtificeSwapCastle(int /*userLord*/, int /*targetLord*/,
                                                                int /*userColour*/, int /*targetColour*/,
                                                                int /*sizeToTarget*/, int /*sizeToUser*/,
                                                                const std::string& /*nameToTarget*/,
                                                                const std::string& /*nameToUser*/) {
        return nullptr;
    }
    // The results of the other modes and of a player who left (null where they are not made):
    // kind 45 filled from the server's reward record of a player who left a running match;
    virtual std::shared_ptr<IMatchPopUp> ShowExitResult(const GameRewardReplyData& /*reward*/) {
        return nullptr;
    }
    // kind 39, the interlude before a scenario's or a tutorial's result (closes itself);
    virtual std::shared_ptr<IMatchPopUp> ShowGameResultEvent() { return nullptr; }
    // kind 46, a scenario's result: the winning kind, the stage id and whether the local player won.
    virtual std::shared_ptr<IMatchPopUp> ShowGameResultSingle(int /*winningKind*/, int /*stageId*/,
                                                              bool /*won*/) {
        return nullptr;
    }
};
