// The rules of the four scripted tutorial matches (game ids 1001-1004). The turn machinery is the
// base's; nearly every status handler first looks at the tutorial step and, at the steps the step
// script names (TutorialStepScript.cpp), shows a help page or an overlay step, locks or unlocks the
// buttons of the popups in play, waits for the player to read or tap, and moves the step on. A handler
// whose step has no row does the base's work.
//
// The end of a tutorial logs in again and records the tutorial as finished; a failure asks whether to
// try again (one question at a time). The end button asks whether to skip the tutorial; skipping stores
// -1 under "TUTORLALSTATE" and returns to the lobby. The skip stays available whenever no popup or help
// is open, so a step whose condition never comes can always be left.
// GL thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Common/Classes/Game/Logic/GameLogicBase.h"
#include "Common/Classes/Game/Logic/Modes/SingleMatchSeams.h"

class TutorialGameLogic : public GameLogicBase {
public:
    // ETutorialStatus::Type values used outside the script.
    static constexpr int kNoStep = 156;
    static constexpr int kFirstTutorial = 1001;
    static constexpr int kSkipNotice = 88;
    static constexpr int kRetryNotice = 89;
    static constexpr const char* kTutorialStateKey = "TUTORLALSTATE";

    // The end steps (UpdateEnd).
    enum EndStep { kEndIdle = 0, kEndLogin = 3, kEndComplete = 4 };

    // The handlers the step script keys its rows by.
    enum class Handler {
        Opening,       // UpdateOpening
        DiceAction,    // UpdateDiceAction
        DiceThrowing,  // UpdateDiceThrowing
        DiceEvent,     // UpdateDiceEvent
        Moving,        // UpdateMoving, once the piece stopped
        Arrival,       // WaitCellAction
        CellAction,    // UpdateCellAction
        CellEvent,     // UpdateCellEvent, once the popup closed
        CameraAction,  // UpdateCameraAction
        CheckFinish,   // UpdateCheckGameFinish
        ThrowDice,     // ThrowDice
        EventOccur,    // CellEventOccur
    };

    TutorialGameLogic(_GAMEOBJECT_SET* set, SingleMatchServices services);
    ~TutorialGameLogic() override;

    // ---- GameLogicBase
    void Destroy() override;
    void Clear() override;
    void Start() override;
    void Update(float dt) override;
    void WinningRequirement() override;
    void ShowOpening() override;
    void ThrowDice() override;
    void WaitCellAction() override;
    void WaitBattleAction() override;
    void CellEventOccur() override;
    void CheckGameFinish(bool arrived) override;
    void Finish() override;
    void UpdateWinningRequirement(float dt) override;
    void UpdateOpening(float dt) override;
    void UpdateDiceAction(float dt) override;
    void UpdateDiceThrowing(float dt) override;
    void UpdateDiceEvent(float dt) override;
    void UpdateMoving(float dt) override;
    void UpdateCellAction(float dt) override;
    void UpdateCellEvent(float dt) override;
    void UpdateCameraAction(float dt) override;
    void UpdateBankruptcyChecking(float dt) override;
    void UpdateCheckGameFinish(float dt) override;
    void UpdateEnd(float dt) override;
    void MakePlayerLogic() override;
    void CheckInterest() override;
    bool AvailablePreCellAction() override { return false; }

    // ---- own steps
    void ChangeTutorialStatus(int step);
    void ShowWinningRequirement();
    void SetTutorialStart();
    void SetSystemTutorial();
    void ShowTutorialPopUp(int content);
    void ReleaseTutorialTextPopUp();
    void ShowGameResultEvent();
    void RequestQuickLogin();
    void RequestCompleteTutorial();
    void AskRetryRequest();
    // "NoticeAskTutorialComplete": "1" tries the end again, any other answer leaves to the login scene.
    void DoNotificationNoticePopUp(engine::Ref* payload);
    // "NoticeSkipTutorial": "1" skips the tutorial, any other answer goes on.
    void doNotificationInEndGame(engine::Ref* payload);

    // The first step of the tutorial that runs with that overlay type.
    static int StartStepOf(int overlayType);
    // The overlay type a tutorial starts with (0, 43, 79, 88 for the game ids 1001-1004); -1 for any other.
    static int OverlayTypeOf(int gameId);

    // ---- state (tests)
    int GetTutorialStatus() const { return m_step; }
    // Every step the script moved to, in order (the start step first).
    const std::vector<int>& GetStepHistory() const { return m_history; }
    int GetEndStep() const { return m_endStep; }
    bool IsSkipQuestionOpen() const { return m_skipOpen; }
    bool HasCompletionQuestion() const { return m_question != nullptr; }
    bool IsHelpShown() const { return m_helpShown; }
    int GetQuestionsShown() const { return m_questionsShown; }
    // The targets the artifice lessons limited the held artifice to, in order.
    const std::vector<int>& GetLessonTargets() const { return m_lessonTargets; }

private:
    struct Row;
    static const std::vector<Row>& Script();
    // Runs the row of the current step for the handler; false when the step has none (the handler then
    // does the base's work).
    bool RunRow(Handler handler, float dt, int resultKind = -1);
    bool HasRow(Handler handler, int resultKind = -1) const;

    // The words of the script.
    ISingleMatchUI* UIs() const { return m_services.ui.get(); }
    ISinglePlayService& Service() const;
    ISingleMatchSession* ModeSession() const { return m_services.session; }
    ITutorialOverlay* Overlay() const;
    void ShowOverlay(int type);
    void AdvanceOverlay();
    bool TypeIs(int type) const;
    bool OverlayDone() const;
    bool NoHelp() const { return !m_helpShown; }
    // True once the shown help was closed; it is then released.
    bool HelpClosed();
    bool LocalTurn() const;
    int LocalPlayer() const;
    ITutorialDiceBoard& TutorialDice() const;
    // The popup the current (or the target) controller holds open; null when none is open.
    std::shared_ptr<IGuidedPopUp> ControllerPopUp(bool target = false) const;
    bool ControllerActionIs(int kind) const;
    void SetPresentationState(int state);
    bool PayConfirmed() const;
    // The base's toll payment of the current result (once), then, when goOn, the base's revival step.
    void Pay(float dt, bool goOn);
    void ManagedContinuation();
    // The fortress to the player with the soldiers of its size (fullSize: of size 3) in his colour.
    void GiveFortress(int fortress, int player, bool fullSize);
    void RefreshLibraries();
    void DefaultDiceAction(float dt);
    void ArtificeLesson(int lesson, float dt);
    // The even-odd lessons' steps: the bet offered on one button, its choice taken, the popup it leads
    // to guided, that guide read. Each answers as a script row does.
    bool OfferBet(int betsLeft, bool odd, int overlay, int nextStep);
    bool TakeBet(bool odd, int nextStep);
    bool GuideControllerPopUp(int overlay, int nextStep);
    bool FinishManagedGuide(int overlay);
    // The first tutorial's fortress lessons: the controller's popup locked on arrival, unlocked with
    // its guide when the cell action comes, and a toll paid with its help shown before the next step.
    bool LockControllerPopUpOnArrival();
    bool UnlockControllerPopUp(float dt, int overlay, int nextStep);
    bool PayTollWithHelp(float dt, int helpPopUp, int nextStep);
    void TakeReplies();
    void EndTutorial(int scene);

    SingleMatchServices m_services;
    int m_step = kNoStep;
    std::vector<int> m_history;
    std::shared_ptr<ITutorialHelp> m_help;
    bool m_helpShown = false;
    int m_endStep = kEndIdle;
    std::shared_ptr<IMatchNotice> m_question;
    std::shared_ptr<IMatchNotice> m_skipQuestion;
    bool m_skipOpen = false;
    int m_ticket = 0;
    float m_ticketWait = 0.0f;
    int m_questionsShown = 0;
    bool m_observing = false;
    bool m_tollAdvanced = false;
    // A way out chosen in a dialog, carried out at the next frame (1 the lobby, 3 the login scene).
    int m_leaveTo = 0;
    std::vector<int> m_lessonTargets;
};
