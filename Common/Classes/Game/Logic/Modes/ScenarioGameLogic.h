// The rules of a single-player stage: the local player against one to three computer seats, on the
// board and with the starting fortresses and winning conditions of the stage's "singlescenario" row.
//
// It keeps the whole turn machinery of GameLogicBase and replaces the opening (the stage's conditions,
// the arrows on the important fortresses, the starting fortresses), the winning checks (the row's
// three condition slots after bankruptcy), the warnings before a throw, the turn limit (the row's own,
// with a paid offer of ten more rounds when it runs out) and the end of the match: a fresh login, the
// stage reward, the result popup. It counts the local player's deeds that some conditions need
// (artifice-shop visits, man-to-man duels, casino prizes, laps).
//
// The end runs as a step machine (the finish steps below) in which every wait has a way out: a refused
// or lost reply (each request has its own ticket and a time limit), a declined question, a failed
// extension. The local player is the seat whose player index is the account's user id.
// GL thread only.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Common/Classes/Game/Logic/GameLogicBase.h"
#include "Common/Classes/Game/Logic/Modes/SingleMatchSeams.h"
#include "Common/Classes/Game/State/WritableGameDataAccessor.h"

// The columns of a stage row the scenario rules read.
struct ScenarioStage {
    int turnLimit = kDefaultTurnLimit;                                  // column 11
    int aiPolicy = 0;                                                   // column 41 less one
    GameLogicBase::WinningSlot slots[3] = {{16, 0}, {16, 0}, {16, 0}};  // columns 31-36

    static constexpr int kDefaultTurnLimit = 30;
    // The row of that stage id in the loaded tables; false (and the defaults) without one.
    static bool FromTables(int stageId, ScenarioStage* out);
};

class ScenarioGameLogic : public GameLogicBase {
public:
    // EWinningType::Type: how a single-player stage is decided.
    struct EWinningType {
        enum Type {
            Bankruptcy = 0,
            LargeFortress = 1,
            ImportantFortress = 2,
            NearThreeFortress = 3,
            Turn = 4,
            SmallFortress = 5,
            MiddleFortress = 6,
            KingFortress = 7,
            Artifice = 8,
            MtomBattle = 9,
            Casino = 10,
            RecruitMilitary = 11,
            RunLap = 12,
            DespoilFortress = 13,
            BankruptcyTarget = 14,
            None = 16,
            // The local player left the stage (the exit question answered yes): it counts as lost.
            Left = 17,
        };
    };

    // The steps of the end of the match (UpdateCheckGameFinish).
    enum FinishStep {
        kFinishLogin = 0,        // the result event closes, then the login
        kFinishLoginWait = 1,    // the login's reply
        kFinishLoginRetry = 2,   // the retry question after a failed login
        kFinishRewardWait = 3,   // the reward's reply
        kFinishRewardRetry = 4,  // the retry question after a failed reward request
        kFinishTurnLogin = 5,    // the login after the turn limit ran out
        kFinishTurnRetry = 6,    // the retry question after that login failed
        kFinishAddTurn = 7,      // the offer of ten more rounds
        kFinishExtendWait = 8,   // the extension's reply
        kFinishExtendFail = 9,   // the alert that the extension could not be had
        kFinishUnused = 10,
        kFinishIdle = 11,
    };

    static constexpr int kArtificeShop = 4;
    static constexpr int kExtraRounds = 10;
    static constexpr int kWinningKinds = 16;
    static constexpr float kArrowSeconds = 3.0f;
    static constexpr float kRequirementSeconds = 3.0f;
    static constexpr float kAddTurnFailSeconds = 3.0f;

    ScenarioGameLogic(_GAMEOBJECT_SET* set, SingleMatchServices services);
    ~ScenarioGameLogic() override;

    // The stage row to play instead of the loaded one (tests).
    void SetStage(const ScenarioStage& stage);

    // ---- GameLogicBase
    void Destroy() override;
    void Clear() override;
    void Start() override;
    // An exit confirmed in the exit question is carried out here, at the start of the next frame
    // (LeaveAsLost).
    void Update(float dt) override;
    void WinningRequirement() override;
    void ShowOpening() override;
    void GameFinishWarning() override;
    void WaitDiceAction() override;
    void Move() override;
    void WaitCellAction() override;
    void CellEventOccur() override;
    void CheckGameFinish(bool arrived) override;
    void ReadyForNext() override;
    void UpdateWinningRequirement(float dt) override;
    void UpdateOpening(float dt) override;
    void UpdateCheckGameFinish(float dt) override;
    void UpdateEnd(float dt) override;
    void UpdateDicePresentation(float dt) override;
    bool CheckWinnerFromTurn() override;
    void MakePlayerLogic() override;
    void ShowResult() override;
    bool ShowGameFinishWaring() override;
    bool AvailablePreCellAction() override;
    // A stage's arrival picks up no treasure chest, offers the early pay-or-fight choice whenever the
    // soldiers cover the toll, and lets the cell choices act without waiting for the arrival.
    bool PicksUpTreasureChest() const override { return false; }
    bool EarlyChoiceHasFurtherConditions() const override { return false; }
    bool MarksCellChoiceWait() const override { return false; }

    // ---- the winning conditions
    // The kind that decided the match (0-14), or 16; fills the winners (the ranking from the winner)
    // when a seat won and leaves them untouched otherwise.
    int CheckGameWinner(std::vector<int>* winners);
    int GetWinnerFromBankruptcy(std::vector<int>* winners);
    int GetWinnerFromLargeFortress(std::vector<int>* winners, int slot);
    int GetWinnerFromImportantFortress(std::vector<int>* winners, int slot);
    int GetWinnerFromNearThreeFortress(std::vector<int>* winners, int slot);
    int GetWinnerFromSmallFortress(std::vector<int>* winners, int slot);
    int GetWinnerFromMiddleFortress(std::vector<int>* winners, int slot);
    int GetWinnerFromKingFortress(std::vector<int>* winners, int slot);
    int GetWinnerFromArtifice(std::vector<int>* winners, int slot);
    int GetWinnerFromMtomBattle(std::vector<int>* winners, int slot);
    int GetWinnerFromCasino(std::vector<int>* winners, int slot);
    int GetWinnerFromRecruitMilitary(std::vector<int>* winners, int slot);
    int GetWinnerFromRunLap(std::vector<int>* winners, int slot);
    int GetWinnerFromDespoilFortress(std::vector<int>* winners, int slot);
    int GetWinnerFromBankruptcyTarget(std::vector<int>* winners, int slot);
    int GetWinnerFromTurn(std::vector<int>* winners);

    // 0 when the round that starts is the fourth before the last (five left), 1 when it is the last,
    // otherwise 2.
    int CheckTurn();

    // ---- own steps
    void ShowWinningRequirement();
    void ShowGameResultEvent();
    void AskRetry();
    void ShowAddTurn();
    void ShowAddTurnFail();
    // Leaves at once: no result, no reward (a failed login after the match, answered "leave").
    void ScenarioGameEnd();
    // The exit question answered yes: the stage is lost. The leaver is ranked last (after the others in
    // their standing), and the end runs as after a loss without a reward: no interlude, the login, the
    // result popup of a defeat, then the lobby.
    void LeaveAsLost();
    // "NoticePopUpUI" while the exit question is open: "1" leaves the match, "2" goes on.
    void doNotificationInEndGame(engine::Ref* payload);

    // ---- state (tests)
    int GetStageId() const { return m_stageId; }
    const ScenarioStage& GetStage() const { return m_stage; }
    int GetRequirementPhase() const { return m_requirementPhase; }
    int GetFinishStep() const { return m_finishStep; }
    // Every finish step taken since the match started, in order (kept when the match is left).
    const std::vector<int>& GetFinishStepHistory() const { return m_finishHistory; }
    int GetArtificeShopVisits() const { return m_artificeShopVisits; }
    int GetDuels() const { return m_duels; }
    int GetCasinoLevel() const { return m_casinoLevel; }
    int GetLaps() const { return m_scenarioLaps; }
    const std::vector<int>& GetStartingFortresses() const { return m_startingFortresses; }
    int GetWinningKind() const { return m_winningKind; }
    // The player index of the seat that left the stage; 0 when nobody did.
    int GetLeaver() const { return m_leaver; }
    // The reached count of a kind as last written (0 when never written).
    int GetWinningCount(int kind) const;
    bool IsEnding() const { return m_ending; }

protected:
    ISingleMatchUI* UIs() const { return m_services.ui.get(); }
    ISinglePlayService& Service() const;
    ISingleMatchSession* ModeSession() const { return m_services.session; }

private:
    int LocalPlayer() const;
    void WriteCount(int kind, int count);
    int CountOwnedOfSize(int minimumSize, int maximumSize) const;
    int RunSlotTest(int kind, std::vector<int>* winners, int slot);
    // Holds a popup made by the modes' popups and waits for its close.
    void HoldModePopUp(std::shared_ptr<IMatchPopUp> popUp);
    // The steps' shared moves.
    void StartLogin(int nextStep);
    // The stage reward when the match deserves one (a win, or a decision other than bankruptcy, below
    // the day's limit), else the end.
    void RequestRewardOrEnd();
    void RequestReward();
    // Ends the finish steps: the result follows once the finish reply is there (or its wait ran out).
    void EndFinishSteps();
    // The match is lost by the round limit (the offer declined or not had): the result, without a reward.
    void EndLostByTurnLimit();
    // True when the ticket settled (ok says how) or its wait ran out (a failure).
    bool TicketSettled(int ticket, float dt, bool* ok);
    void StartSpinner();
    void StopSpinner();
    void LeaveMatch(bool review);
    void SetFinishStep(int step);

    SingleMatchServices m_services;
    int m_stageId = 0;
    ScenarioStage m_stage;
    bool m_stageOverride = false;
    int m_requirementPhase = 0;
    int m_finishStep = kFinishIdle;
    std::vector<int> m_finishHistory;
    int m_artificeShopVisits = 0;
    int m_duels = 0;
    int m_casinoLevel = 0;
    int m_scenarioLaps = 0;
    engine::Vec2 m_lapStartCell;
    bool m_lapStartPending = true;
    std::vector<int> m_startingFortresses;
    std::vector<ReconnectFortressState> m_startingStates;
    int m_winningKind = EWinningType::None;
    int m_leaver = 0;
    std::shared_ptr<PlayerLogic> m_lastController;
    std::array<int, kWinningKinds> m_counts{};
    bool m_diceHintOffered = false;
    bool m_turnLimitReached = false;
    std::shared_ptr<IMatchQuestion> m_question;
    int m_ticket = 0;
    float m_ticketWait = 0.0f;
    bool m_ending = false;
    float m_endingWait = 0.0f;
    bool m_observingExit = false;
    bool m_exitRequested = false;
    bool m_spinning = false;
};
