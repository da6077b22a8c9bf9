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

// A popup whose owner reads an answer after its close (the seat controllers' and the artifices').
class IMatchChoicePopUp : public IMatchPopUp {
public:
    // The answer flag: 0 yes or OK, 1 no, cancelled or timed out (the toll question: 1 pays the toll).
    virtual int GetAnswer() const = 0;
    // What was chosen: the fortress size, the general id, the target's or the bet's player index;
    // -1 when nothing was.
    virtual int GetChoice() const = 0;
    // The tutorial's switches of the artifice target's buttons (nothing for the other popups).
    virtual void SetEnable(bool enabled) = 0;
    virtual void SetLimitTargetIndex(int index) = 0;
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

    // The popups the seat controllers and the artifices open. An implementation that has none of them
    // shows nothing (null).
    // Kind 35: the general for a battle (EBattle::Type); the choice is the general id.
    virtual std::shared_ptr<IMatchChoicePopUp> ShowBattleSelect(int player, int fortressId, int battleKind) {
        return nullptr;
    }
    // Kind 5: buy or strengthen the fortress; answer 1 cancelled, the choice is the size bought.
    virtual std::shared_ptr<IMatchChoicePopUp> ShowFortressManagement(int player, int fortressId) {
        return nullptr;
    }
    // Kind 7: pay the toll (answer 1) or fight (answer 0).
    virtual std::shared_ptr<IMatchChoicePopUp> ShowFortressPay(int fortressId, int player, int unitedCount) {
        return nullptr;
    }
    // Kind 23: the target of an artifice; the choice is the target's player index, -1 for none.
    virtual std::shared_ptr<IMatchChoicePopUp> ShowArtificeTarget(int artificeId) { return nullptr; }
    // Kind 13: the artifice the local player plays.
    virtual std::shared_ptr<IMatchPopUp> ShowArtifice(int artificeId, int userLordId) { return nullptr; }
    // Kinds 14, 15 and 16: the results of the fortress artifices (sizes and owners before the reply
    // is applied).
    virtual std::shared_ptr<IMatchPopUp> ShowSwapCastle(int userLordId, int targetLordId, int userColour,
                                                        int targetColour, int givenSize, int receivedSize,
                                                        const std::string& givenName,
                                                        const std::string& receivedName) {
        return nullptr;
    }
    virtual std::shared_ptr<IMatchPopUp> ShowTakeCastle(int userLordId, int targetLordId, int userColour,
                                                        int targetColour, int size, const std::string& name) {
        return nullptr;
    }
    virtual std::shared_ptr<IMatchPopUp> ShowDegradeCastle(int userLordId, int targetLordId, int userColour,
                                                           int targetColour, int size,
                                                           const std::string& name) {
        return nullptr;
    }
    // Kind 28: the winning conditions, closing after the seconds (posting its close only with notify).
    virtual std::shared_ptr<IMatchPopUp> ShowWinningCondition(float seconds, int gameId, bool oneAtATime,
                                                              const std::vector<std::string>& fortressNames,
                                                              bool notify) {
        return nullptr;
    }
    // Kind 31: the spectator's bet; it answers on "UserBettingPopUp" ("65"), the choice is the player
    // bet on (0: no bet).
    virtual std::shared_ptr<IMatchChoicePopUp> ShowUserBetting() { return nullptr; }
};
