// The rules engine of one match: a per-frame state machine that walks each turn through its phases
// (throw, fortune event, move, arrival, cell action, cell event, winning checks, next player).
//
// It never decides for a seat: it hands the seat's controller (PlayerLogic) an Action and polls it. It
// never computes a dice, battle or casino outcome: those arrive as replies through the match
// communicator, which the machine observes and pumps once per frame (Update calls Procceed first), and
// wait in its reply queue until the phase that needs them takes them. Taken replies are applied to the
// match state through its single writer; the presentation is driven through the match's object set.
//
// Waits have a way out: a popup wait ends on that popup's own close number (or when the popup went
// away), a reply that nobody takes is never queued, a stale reply left for controllers that are no
// longer acting is dropped, and a refused throw ends the turn.
//
// The variants of the modes (online, scenario, tutorial) derive from it. GL thread only.
#pragma once

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Common/Classes/Game/Communication/GameCommunicator.h"
#include "Common/Classes/Game/Logic/Artifice/ArtificeEvent.h"
#include "Common/Classes/Game/Logic/Artifice/CellInterface.h"
#include "Common/Classes/Game/Logic/DiceEvent.h"
#include "Common/Classes/Game/Logic/GameObjectSet.h"
#include "Common/Classes/Game/Logic/MatchTrace.h"
#include "Common/Classes/Game/Logic/PlayerLogic.h"
#include "Common/Classes/Game/Logic/ReplyDataQueue.h"
#include "Common/Classes/Game/State/GamePlayingData.h"
#include "Engine/Base/Ref.h"
#include "Engine/Scene/TouchDispatcher.h"

class WritableGameDataAccessor;

class GameLogicBase : public GameCommunicator::ICommunicatinoObserver, public engine::Ref {
public:
    struct EGameStatus {
        enum Type {
            WaitingForLoading = 0,
            WinningRequirement = 1,
            Opening = 2,
            DicePresentation = 3,
            PassOut = 4,
            DiceAction = 5,
            DiceThrowing = 6,
            DiceEvent = 7,
            Moving = 8,
            PlayerConflict = 9,
            CellAction = 10,
            CellEvent = 11,
            CameraAction = 12,
            BankruptcyChecking = 13,
            BankruptcyCheckingUnused = 14,
            GameFinishWarning = 15,
            CheckGameFinish = 16,
            ReadyForNext = 17,
            SystemMessage = 18,
            Unused = 19,
            End = 20,
            Idle = 21,
        };
    };

    // Who takes a reply.
    struct ECommunicator {
        enum Type { Logic = 0, Players = 1, Nobody = 2 };
    };

    // SystemMessageData::message.
    struct EMessage {
        enum Type { Error = 0, PlayerLeft = 1, Kicked = 2, Disconnected = 3 };
    };

    // Presentation steps.
    enum PresentationStep { kArtificeShown = 1, kResultShown = 2, kMatchPopUpShown = 3, kNothingStarted = 4 };

    // Builds the controller of a seat; null leaves the choice to MakePlayerLogic.
    using PlayerLogicMaker =
        std::function<std::shared_ptr<PlayerLogic>(const GamePlayerData&, _GAMEOBJECT_SET*, ArtificeEvent&)>;

    static constexpr int MAP_DICE_COUNT = 12;
    static constexpr float VOLCANO_DAMAGE_DELAYTIME = 1.6f;
    static constexpr float FINISHWARNING_PLUSETIME = 1.0f;
    static constexpr float FINISHWARNING_TIME = 2.0f;
    static constexpr float kWarningSeconds = 3.0f;
    static constexpr int kTurnLimit = 30;
    // How long the hand-over and finish phases wait for their reply before going on without it.
    static constexpr float kReplyWaitSeconds = 30.0f;
    // The trace files are started over once they would grow past these sizes.
    static constexpr std::size_t kStatusTraceBytes = 512 * 1024;
    static constexpr std::size_t kTributeTraceBytes = 128 * 1024;

    explicit GameLogicBase(_GAMEOBJECT_SET* set);
    ~GameLogicBase() override;

    // ---- the game session's side
    void OnReplied(EReply::Type kind, std::shared_ptr<IReplyData> data) override;
    void Initialize(std::shared_ptr<WritableGameDataAccessor> writer);
    virtual void Destroy();
    virtual void Clear();
    virtual void Start();
    virtual void Update(float dt);
    virtual void TouchesBegan(const engine::TouchSet& touches);
    virtual void TouchesMoved(const engine::TouchSet& touches);
    virtual void TouchesEnded(const engine::TouchSet& touches);
    // The pay-or-fight answer given before the piece arrived.
    void EndPreWaitBattleAction(bool fight);
    void RejoinWinningCondition();
    void UpdateFortressColor();
    // Set by the session once a reconnected match has been brought up to date.
    void SetRejoined(bool rejoined) { m_rejoined = rejoined; }
    bool IsRejoined() const { return m_rejoined; }
    // Replaces how seat controllers are made (tests, and until every controller kind exists).
    void SetPlayerLogicMaker(PlayerLogicMaker maker) { m_maker = std::move(maker); }

    // ---- state (read by the variants, the session and tests)
    int GetStatus() const { return m_status; }
    void ChangeStatus(int status) { m_status = status; }
    int GetCurrentPlayer() const { return m_currentPlayer; }
    int GetTargetPlayer() const { return m_targetPlayer; }
    int GetRevivalPlayer() const { return m_revivalPlayer; }
    bool IsPopUpClosed() const { return m_popUpClosed; }
    const std::shared_ptr<IMatchPopUp>& GetHeldPopUp() const { return m_popUp; }
    int GetPresentationStep() const { return m_presentationStep; }
    const ReplyDataQueue& GetReplyQueue() const { return m_queue; }
    const std::vector<std::shared_ptr<PlayerLogic>>& GetPlayerLogics() const { return m_players; }
    const std::shared_ptr<DiceNumberReplyData>& GetDiceReply() const { return m_diceReply; }
    const std::shared_ptr<GameFinishData>& GetFinishReply() const { return m_finishReply; }
    const DiceEvent& GetDiceEvent() const { return m_diceEvent; }
    ArtificeEvent& GetArtificeEvent() { return m_artificeEvent; }
    int GetTotalTribute() const { return m_totalTribute; }
    // The cells of the move under way (or the last one), whose own fortresses pay the tribute.
    const std::vector<engine::Vec2>& GetInterestPath() const { return m_interestPath; }
    bool IsPreCellAction() const { return m_preCellAction; }
    bool IsCellChoiceActive() const { return m_cellChoiceActive; }
    const std::vector<int>& GetWinners() const { return m_winners; }
    float GetRunningTime() const { return m_runningTime; }
    // The trace files; their block counters count for the life of the process.
    static MatchTrace& StatusTrace();
    static MatchTrace& TributeTrace();
    int GetNextArtificeIndex() const { return m_nextArtificeIndex; }
    float GetResultDelay() const { return m_resultDelay; }

    // ---- controllers
    std::shared_ptr<PlayerLogic> CurrentPlayerLogic() const;
    std::shared_ptr<PlayerLogic> TargetPlayerLogic() const;
    std::shared_ptr<PlayerLogic> RevivalPlayerLogic() const;
    std::shared_ptr<PlayerLogic> GetPlayerLogic(int player) const;
    // Clears the choice of that kind, assigns it to the player's controller and returns it.
    std::shared_ptr<CellInterface> GetCellInterface(int player, int kind);

    // ---- the turn (overridden by the variants)
    virtual void Begin();
    virtual void WinningRequirement();
    virtual void ShowOpening();
    virtual void PassOutTime();
    virtual void GameFinishWarning();
    virtual void WaitDiceAction();
    virtual void ThrowDice();
    virtual void DiceEventOccur();
    virtual void Move();
    virtual void CheckPlayerConfliction();
    virtual void WaitCellAction();
    virtual void WaitBattleAction();
    virtual void WaitExhaustionEvent();
    virtual void CellEventOccur();
    virtual void CheckBankruptcy(bool arrived);
    virtual bool CheckBankruptcy(int player, bool show);
    virtual void CheckGameFinish(bool arrived);
    virtual void ReadyForNext();
    virtual void Next();
    virtual void Finish();

    virtual void UpdateWaitingForLoading(float dt);
    virtual void UpdateWinningRequirement(float dt) {}
    virtual void UpdateOpening(float dt) {}
    virtual void UpdateDicePresentation(float dt) {}
    virtual void UpdatePassOut(float dt);
    virtual void UpdateGameFinishWarning(float dt);
    virtual void UpdateDiceAction(float dt);
    virtual void UpdateDiceThrowing(float dt);
    virtual void UpdateDiceEvent(float dt);
    virtual void UpdateMoving(float dt);
    virtual void UpdatePlayerConflict(float dt) {}
    virtual void UpdateCellAction(float dt);
    virtual void UpdateCellEvent(float dt);
    virtual void UpdateCameraAction(float dt) {}
    virtual void UpdateBankruptcyChecking(float dt);
    virtual void UpdateCheckGameFinish(float dt);
    virtual void UpdateReadyForNext(float dt);
    virtual void UpdateSystemMessage(float dt);
    virtual void UpdateEnd(float dt);

    virtual void RequestSyncTurn();
    virtual bool UpdateCommunicationData(EReply::Type kind, IReplyData* reply);
    virtual int GetCommunicorType(EReply::Type kind) const;
    virtual void UpdateGameData(const ReplyDataQueue::_ELEMENT& element);
    virtual bool CheckWinnerFromTurn();
    virtual void MakePlayerLogic();
    virtual void ShowResult();
    virtual bool ShowGameFinishWaring();
    virtual void CheckInterest();
    virtual bool AvailablePreCellAction();
    // The points of the arrival (WaitCellAction) that a rules variant may turn:
    // the treasure chest on the cell is picked up;
    virtual bool PicksUpTreasureChest() const { return true; }
    // the early pay-or-fight choice needs, besides soldiers that cover the toll, no toll-time artifice in
    // hand and a game other than the tutorial;
    virtual bool EarlyChoiceHasFurtherConditions() const { return true; }
    // the controller's cell choice waits for the arrival (and is let act once the action is given).
    virtual bool MarksCellChoiceWait() const { return true; }

    // ---- shared steps
    void CheckCommunicationData(int target);
    // In a phase where no seat waits for a reply, a reply meant for the seats at the head is offered to
    // them once and dropped when nobody takes it; true when the head was handled so.
    bool DropStaleControllerReply();
    bool DeliverCommunicationData(EReply::Type kind, IReplyData* reply);
    void ReleasePopUp();
    // "PopUp" observer: the held popup's own close number marks it closed.
    void DoNotification(engine::Ref* payload);
    void ShowMessage(const std::string& text, float seconds);
    void ShowDecideTurn();
    void ShowPlayerSpeaking(int player, int passive, float delay);
    void ClearActionData();
    bool IsLastPlayer() const;
    void FillOffenceInfo();
    void CheckSystemMessage();
    void ShowSystemMessage(int kind, int value);

    // Dice and movement.
    // A move the cell gave (a warp): the piece walks the path and acts where it lands. The path is a copy:
    // the controller that reported it is cleared here.
    void MoveByEvent(int nextArtifice, std::vector<engine::Vec2> path);
    void CalculateTotalInterest(const std::vector<engine::Vec2>& path);
    int GetTribute(int fortress) const;
    int GetPureTribute(int fortress) const;
    void FillArrivalOwnFortress(const engine::Vec2& cell);
    void GetSalary(const engine::Vec2& position);
    void BoundingGround();
    void DumpTribute(int fortress, int tribute);
    void DumpStatus();

    // Cell actions and their results.
    void PreWaitBattleAction();
    void StartPreWaitBattleAction();
    bool ShowActionScript();
    void ShowPayTax(int payer, int fortress, int amount);
    void ShowLibraryResult();
    void ShowRecoveryCenterResult();
    void ShowPoisonCenterResult();
    void ShowVolcanoResult();
    void ShowSiegeBattle();
    void ShowManToManBattle();

    // Cell events, revival and bankruptcy.
    bool CheckRevival(int player);
    void UpdateRevival(float dt);
    void ShowBankruptcy(int player);
    void ShowDefeat(int player);
    void ShowExhaustedAll();
    void ChangeFortressColor(const engine::Vec2& cell, int colour, int size);
    void ChangeFortressColorUsingID(int fortress, int colour, int size);

    // Winning and the end of the match.
    void MultiGameEndSendDataEye(int position);
    void ImportantFortressCellEffect(int player);
    void XLargeFortressCellEffect();
    void NearTwoFortressCellEffect(const std::vector<int>& fortresses);
    void CheckFirstWinningCondition();
    bool FirstWinningShowAlarm();
    // One winning-condition slot of a scenario stage (kind and target value).
    struct WinningSlot {
        int kind = 0;
        int target = 0;
    };
    void CheckFirstWinningCondition(const std::vector<WinningSlot>& slots);
    std::vector<RANKLIST> MakeRankList() const;

    const std::list<std::pair<int, int>>& GetFinishWarnings() const { return m_finishWarnings; }
    const std::list<std::pair<int, int>>& GetFirstAlarms() const { return m_firstAlarms; }

protected:
    GamePlayingData& Match() const;
    WritableGameDataAccessor& Writer() const { return *m_writer; }
    _GAMEOBJECT_SET* Objects() const { return m_objects; }
    MapLogic* Board() const { return m_mapLogic; }
    IInGameUI& UI() const { return m_objects->UI(); }
    IGamePieces& Pieces() const { return m_objects->Pieces(); }
    IDiceBoard& Dice() const { return m_objects->Dice(); }
    IBoardCamera& Camera() const { return m_objects->Camera(); }
    IMatchEffects& Effects() const { return m_objects->Effects(); }
    IMatchPopUps& PopUps() const { return m_objects->PopUps(); }
    IGameSession& Session() const { return m_objects->Session(); }
    GameCommunicator* Communicator() const { return m_objects->Session().GetGameCommunicator(); }
    bool IsLocalPlayer(int player) const;
    // Holds a newly opened popup and waits for its close number; a popup that could not be made counts
    // as closed at once.
    void HoldPopUp(std::shared_ptr<IMatchPopUp> popUp);
    // The fortress record at the current player's cell; null when none.
    const GameFortressData* CurrentFortress() const;
    int CurrentFortressId() const;
    // Plays the controller's artifice to its end; true once it is done.
    bool PlayArtificeToEnd(const std::shared_ptr<PlayerLogic>& controller, float dt);
    // The revival step of the cell-event phase, ending in CheckBankruptcy(arrived).
    void RevivalStep(float dt, bool arrived);
    // What follows the winner check after an arrival when nobody won: the exhaustion event, the battle
    // wait or the pay-or-fight answer given before the piece arrived.
    void ContinueAfterArrival();
    // The end of a move once the piece has landed: the passive mark, the laps, the tribute, the piece's
    // turn end and the conflict check that leads to the arrival.
    void FinishMove();
    // Records that hold a reply kind's class; false for a record of another kind.
    static bool IsRecordOfKind(EReply::Type kind, const IReplyData* record);

    // Members, as the variants use them.
    std::vector<std::shared_ptr<PlayerLogic>> m_players;
    _GAMEOBJECT_SET* m_objects;
    MapLogic* m_mapLogic = nullptr;
    engine::Node* m_mapLayer = nullptr;
    std::vector<std::shared_ptr<CellInterface>> m_cellInterfaces;
    int m_currentPlayer = 0;
    int m_targetPlayer = 0;
    int m_revivalPlayer = 0;
    int m_lastInterestFortress = 0;
    float m_timer = 0.0f;
    std::shared_ptr<IMatchPopUp> m_popUp;
    int m_presentationStep = kNothingStarted;
    bool m_popUpClosed = true;
    std::shared_ptr<WritableGameDataAccessor> m_writer;
    std::shared_ptr<DiceNumberReplyData> m_diceReply;
    std::shared_ptr<PlayerConflictReplyData> m_conflictReply;
    std::shared_ptr<GameFinishData> m_finishReply;
    std::shared_ptr<SystemMessageData> m_systemMessage;
    int m_offenceSoldiers = 0;
    int m_defenceSoldiers = 0;
    int m_totalTribute = 0;
    int m_nextArtificeIndex = 0;
    std::vector<int> m_winners;
    std::list<std::pair<int, int>> m_finishWarnings;
    std::list<std::pair<int, int>> m_firstAlarms;
    bool m_interestSpoken = false;
    std::vector<engine::Vec2> m_interestPath;
    engine::Vec2 m_interestCell;
    int m_interestIndex = -1;
    std::vector<engine::Vec2> m_groundPath;
    engine::Vec2 m_groundCell;
    int m_groundIndex = 0;
    DiceEvent m_diceEvent;
    ArtificeEvent m_artificeEvent;
    int m_status = EGameStatus::Idle;
    bool m_systemMessageBlocked = false;
    int m_systemMessageKind = 4;
    ReplyDataQueue m_queue;
    std::vector<bool> m_largeFortressAlarmed = std::vector<bool>(4, false);
    std::vector<bool> m_importantFortressAlarmed = std::vector<bool>(4, false);
    std::vector<bool> m_lowSoldierAlarmed = std::vector<bool>(4, false);
    bool m_passiveSpoken = false;
    bool m_scenarioImportantAlarm = false;
    bool m_scenarioLargeAlarm = false;
    bool m_scenarioSoldierAlarm = false;
    bool m_releaseOnTax = true;
    bool m_taxArtifice = false;
    bool m_analyticsPending = true;
    bool m_levelUpCounted = false;
    bool m_rejoined = false;
    engine::Vec2 m_firstCell;
    bool m_lapsPending = false;
    int m_laps = 0;
    int m_gardenAmount = 0;
    bool m_cellsHighlighted = false;
    bool m_exhaustionShown = false;
    bool m_ownFortressReached = false;
    float m_resultDelay = 0.0f;
    bool m_preCellAction = false;
    bool m_preBattleAsked = false;
    bool m_preBattleAnswered = false;
    bool m_fightChosen = false;
    bool m_cellChoiceActive = false;
    // The one-shot part of the current cell event has been applied (the rest may wait frames).
    bool m_cellEventApplied = false;
    // The result of the cell action being resolved, kept as it was when the event began (a revival
    // offered meanwhile gives the controller a new result).
    PlayerLogic::Result m_cellEventResult;
    // Seconds the hand-over (or the finish) has waited for its reply.
    float m_replyWait = 0.0f;
    float m_runningTime = 0.0f;
    PlayerLogicMaker m_maker;
};
