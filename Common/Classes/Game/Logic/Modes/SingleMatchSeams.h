// What the rules of the single-player modes (a scenario stage, the four tutorials) use beyond the
// match's object set: the game session's flags and layer, the popups and dialogs of these modes, the
// busy spinner, the tutorial overlay, the tutorial side of the dice board and of the local seat's
// popups, and the single-player online service.
//
// Every popup is opened the rules' way: the held popup is released first, the new one is held and its
// own close number ends the wait (IMatchPopUp); a popup that cannot be made counts as closed at once.
// GL thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Common/Classes/Game/Logic/MatchPopUps.h"

namespace engine {
class Node;
}
class IDiceBoard;
class ISinglePlayService;
class PlayerLogic;
class ITutorialDiceBoard;
class IGuidedPopUp;

// What the single-player rules read and set of the game session beyond IGameSession.
class ISingleMatchSession {
public:
    virtual ~ISingleMatchSession() = default;
    // The layer the match's popups, dialogs, spinner and overlay go to; null without a play scene.
    virtual engine::Node* GetPlayLayer() = 0;
    // The tutorial presentation state the tutorial listener and the general choice read (1 and 5).
    virtual int GetTutorialBattleStep() const = 0;
    virtual void SetTutorialBattleStep(int step) = 0;
    // Set while a skip or retry question of a tutorial is open: the overlay then takes no taps.
    virtual bool IsTutorialExitAsked() const = 0;
    virtual void SetTutorialExitAsked(bool asked) = 0;
    // The popups take input again once the tutorial's help closed.
    virtual void SetTutorialInputAllowed(bool allowed) = 0;
    // Set while the scenario's exit question is open.
    virtual bool IsScenarioExitAsked() const = 0;
    virtual void SetScenarioExitAsked(bool asked) = 0;
};

// A question popup (two buttons): its answer is read once it closed.
class IMatchQuestion : public IMatchPopUp {
public:
    // True for cancel (and for a popup that went away without an answer).
    virtual bool IsCancelled() const = 0;
};

// A notice dialog shown by the rules; it answers on its own notification.
class IMatchNotice {
public:
    virtual ~IMatchNotice() = default;
    virtual bool IsOpen() const = 0;
    // Removes the dialog (answered or not).
    virtual void Close() = 0;
};

// The tutorial's help popup: the rules poll it until the player closed it.
class ITutorialHelp {
public:
    virtual ~ITutorialHelp() = default;
    // True once the player closed it (or it went away).
    virtual bool GetIsFinish() const = 0;
    // Removes it without a notification.
    virtual void Close() = 0;
};

// The tutorial overlay (the system tutorial's process-wide type, step and step-complete flag, and the
// overlay layer of the match).
class ITutorialOverlay {
public:
    virtual ~ITutorialOverlay() = default;
    // Loads the overlay on the session's layer, on top and hidden (nothing without a layer).
    virtual void Load() = 0;
    // Starts the type (a new type from its first row) and shows its current row.
    virtual void Show(int type) = 0;
    // The next row (or the type's completion).
    virtual void Advance() = 0;
    virtual void Hide() = 0;
    // No type is current any more; the overlay is removed.
    virtual void Finish() = 0;
    virtual int GetType() const = 0;
    virtual bool IsStepComplete() const = 0;
};

// The popups, dialogs and the spinner of the single-player modes.
class ISingleMatchUI {
public:
    virtual ~ISingleMatchUI() = default;
    // Kind 28: the stage's winning conditions (the names of the fortresses owned at the start).
    virtual std::shared_ptr<IMatchPopUp> ShowWinningCondition(bool scenario, float seconds, int stage,
                                                              bool showConditions,
                                                              const std::vector<std::string>& names,
                                                              bool showCounts) = 0;
    // Kind 30: a title and a text with one or two buttons.
    virtual std::shared_ptr<IMatchQuestion> ShowQuestion(const std::string& title, const std::string& text,
                                                         bool twoButtons) = 0;
    // Kind 10: a text alert that closes itself after the given seconds.
    virtual std::shared_ptr<IMatchPopUp> ShowAlertText(const std::string& text, float seconds) = 0;
    // Kind 39: the end-of-match event.
    virtual std::shared_ptr<IMatchPopUp> ShowGameResultEvent() = 0;
    // Kind 43: the stage's fortune dice, once per stage; true when it must not show (shown already, or
    // the stage has no dice text).
    virtual bool IsLoadingDiceDone(int stage) = 0;
    virtual std::shared_ptr<IMatchPopUp> ShowLoadingDice(int stage) = 0;
    // Kind 46: the stage's result.
    virtual std::shared_ptr<IMatchPopUp> ShowGameResultSingle(int winningKind, int stage, bool won) = 0;
    // Kind 32: a help page of the tutorial (TutorialPopUp::ContentState).
    virtual std::shared_ptr<ITutorialHelp> ShowTutorialHelp(int content) = 0;
    // A notice dialog of that kind with a title and a text key, on top of everything.
    virtual std::shared_ptr<IMatchNotice> ShowNotice(int kind, const std::string& title,
                                                     const std::string& text, bool twoButtons) = 0;
    // The busy spinner on the session's layer at (0, 0); Stop puts it back to its default position.
    virtual void StartSpinner() = 0;
    virtual void StopSpinner() = 0;
    // The tutorial overlay.
    virtual ITutorialOverlay& Overlay() = 0;

    // ---- the match's interface as these modes use it
    // The reached count of a stage's winning-condition kind (0-15), shown next to the conditions.
    virtual void WinningCount(int kind, int count) = 0;
    // The end button of a tutorial raised the skip request; the rules read and drop it.
    virtual bool IsSkipRequested() const = 0;
    virtual void ClearSkipRequest() = 0;
    // The tutorial side of the match's dice board; null when it has none.
    virtual ITutorialDiceBoard* TutorialDiceOf(IDiceBoard& board) = 0;
    // The popup a seat controller holds open, as the tutorial guides it; null when none is open.
    virtual std::shared_ptr<IGuidedPopUp> GuidedPopUpOf(PlayerLogic& controller) = 0;
};

// The tutorial side of the dice board (the real board implements it next to IDiceBoard; without it the
// tutorial's dice steps find every condition met and set nothing).
class ITutorialDiceBoard {
public:
    virtual ~ITutorialDiceBoard() = default;
    // The board is up and waits for the local player's throw.
    virtual bool IsActive() const = 0;
    // The player stopped the gauge (the throw's request went out).
    virtual bool IsThrowStarted() const = 0;
    // The reveal of the thrown dice has ended.
    virtual bool IsDiceRevealed() const = 0;
    virtual bool IsEvenChosen() const = 0;
    virtual bool IsOddChosen() const = 0;
    // Whether a tap stops the gauge.
    virtual void SetThrowInput(bool on) = 0;
    virtual void SetNeedleHeld(bool held) = 0;
    // Where the needle starts (degrees; -30 unless a lesson says otherwise).
    virtual void SetNeedleStartAngle(float degrees) = 0;
    // Keeps the needle showing through the board's button animations.
    virtual void SetFirstTutorialDice(bool on) = 0;
    virtual void SetTutorialPoint(bool on) = 0;
    // Every button of the board.
    virtual void SetButtonsEnable(bool on) = 0;
    virtual void SetEvenButton(bool enable, bool highlight) = 0;
    virtual void SetOddButton(bool enable, bool highlight) = 0;
    virtual void SetThrowButton(bool enable) = 0;
    // The even-odd bet's rest counters (left of total) and its price.
    virtual void SetTutorialEvenOddCount(int left, int total) = 0;
    virtual void SetEvenOddPrice(int price) = 0;
    // Shows the board again after its throw, or hides it.
    virtual void SetShown(bool shown) = 0;
};

// The popup a seat controller holds open, as the tutorial guides it: the fortress management (its
// choices, its buy and strengthen confirms and the lock that makes the confirms ignore taps) or the
// general choice (its five general slots and the change button).
class IGuidedPopUp {
public:
    virtual ~IGuidedPopUp() = default;
    virtual bool IsOpen() const = 0;
    // Every choice (management) or every general slot and the change button (general choice).
    virtual void SetButtonEnable(bool enable) = 0;
    virtual void SetOkButtonEnable(bool enable) = 0;
    virtual void SetS2OkButtonEnable(bool enable) = 0;
    virtual void SetButtonLock(bool locked) = 0;
    virtual void SetSlotEnable(bool enable, int slot) = 0;
    virtual void SetChangeButtonEnable(bool enable) = 0;
};

// A seat controller whose popups the tutorial guides (the local seat's).
class IGuidedController {
public:
    virtual ~IGuidedController() = default;
    // The popup it holds open now (management or general choice); null when none.
    virtual IGuidedPopUp* GetGuidedPopUp() = 0;
};

// What the single-player rules are made with. Null members read as the defaults: no session flags,
// popups that count as closed at once, the installed single-player service.
struct SingleMatchServices {
    ISingleMatchSession* session = nullptr;
    std::shared_ptr<ISingleMatchUI> ui;
    ISinglePlayService* service = nullptr;
};
