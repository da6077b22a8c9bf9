// The game session: owns a match from ReadyGame to EndGame and performs every scene change.
//
// ReadyGame stores which game is to be played; the play scene's layer starts the loader
// (LoadGameResource); UpdateGame, once per frame, delivers the match replies, prepares the mode's match
// data (ReadyScenarioMode, ReadyTutorialMode, ReadyMultiPlayMode) until it is ready, advances the loader,
// runs the rules engine and, once loaded, the pre-game step, the pieces, the map and the HUD. It returns 0
// in exactly one frame, the one in which loading finishes (the play layer then adds the match's nodes and
// calls StartGame), 2 in the frame in which the board could not be loaded (the match is then over; the
// play layer tells the player and returns to the lobby), and 1 otherwise. EndGame releases the match and
// clears the effects, the speech bubbles, the camera and the board registered for the geometry helpers.
//
// The session wires the match's collaborators: the communicator's listeners (the local, tutorial and
// scenario rules on the device, with their context: the match, the board, the pieces, the tables, the game
// id and the user id; the game server's listener is the networking layer's, installed with
// SetServerListenerMaker), the board's presentation, and the match random source, seeded at Initialize.
// The account it reads is OnlineServices::Account(); Initialize installs the local profile when no
// account is installed.
//
// The session owns the match's object set (_GAMEOBJECT_SET): it is the set's session (IGameSession),
// fills its camera (the board Camera), effects (the effect manager), tables and popups, and its loader
// fills the presentation (the pieces are GamePlayers; the HUD, dice board and guide come from the object
// factory of MatchSeams.h). The rules engine of the game type is made through the rules factory
// (MakeGameLogic unless SetRulesFactory replaced it) when the mode's match data is prepared.
// A Singleton created on first use and initialised once at start-up. GL thread only.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Common/Classes/Game/Communication/GameCommunicator.h"
#include "Common/Classes/Game/Communication/LocalListener.h"
#include "Common/Classes/Game/Communication/ScenarioListener.h"
#include "Common/Classes/Game/Logic/GameObjectSet.h"
#include "Common/Classes/Game/Logic/GameSession.h"
#include "Common/Classes/Game/Logic/TurnTables.h"
#include "Common/Classes/Game/Scene/MatchSeams.h"
#include "Common/Classes/Game/UI/ScreenFlow.h"
#include "Common/Classes/Util/Singleton.h"
#include "Engine/Scene/Touch.h"

namespace engine {
class Layer;
}
class GameLogicBase;
class GamePlayingData;
class GamePlayers;
class GameResourceLoader;
class LocalAccountProfile;
class WritableGameDataAccessor;

// NEXT_SCENE_TYPE.
enum NEXT_SCENE_TYPE : int {
    NEXT_SCENE_LOBBY = 1,
    NEXT_SCENE_PLAY = 2,
    NEXT_SCENE_LOGIN = 3,
    NEXT_SCENE_DADIVED_LOBBY = 4,
};

class GameManager : public Singleton<GameManager>, public IScreenFlow, public IGameSession {
public:
    using EGameType = IGameSession::EGameType;
    // UpdateGame's answers.
    enum UpdateResult { UPDATE_LOADED = 0, UPDATE_RUNNING = 1, UPDATE_ABORTED = 2 };

    ~GameManager() override;

    void Initialize() override;
    // Does nothing; the destructor releases what the session holds.
    void Destroy() override {}

    void ReadyGame(EGameType::Type type, int gameId, int option);
    void ReadyGame(int type, int gameId, int option) override {
        ReadyGame(static_cast<EGameType::Type>(type), gameId, option);
    }
    // Tutorials 1001-1004 first start the system tutorial at their step; then ReadyGame and the play scene.
    void StartTutorial(int gameId);
    void ChangeScene(int next, bool withTip) override;

    // ---- IGameSession (the rest are below with the fields)
    GameCommunicator* GetGameCommunicator() override { return m_communicator.get(); }
    // The match state; between matches it holds nothing.
    GamePlayingData* GetPlayingData() override { return m_playingData.get(); }
    void DisconnectToGameServer() override;
    void EndGame() override;
    // Kept, and handed to the account as where the lobby goes next (EAutoMovingTarget).
    void SetAfterMatchDestination(int destination) override;
    void SetReviewInfo() override { m_reviewPending = true; }
    void SendStageEvent(const std::string& name, bool complete) override;
    // The room's story challenge is read with the room service's match records; until then none.
    int GetStoryChallengeStage() const override { return 0; }

    void LoadGameResource(engine::Node* playLayer);
    void UnloadGameResource();
    int UpdateGame(float dt);
    void StartGame();
    bool IsResourceLoaded() const { return m_resourcesLoaded; }
    void DeliveryTouchesBegan(const engine::TouchSet& touches);
    void DeliveryTouchesMoved(const engine::TouchSet& touches);
    void DeliveryTouchesEnded(const engine::TouchSet& touches);
    void Clear();

    void EndPreWaitBattleAction(bool fight);
    void SetGinseng(bool on, int player);
    void SetManifesto(bool on, int player);
    void SetDoubleLapBonus(bool on, int player);
    void SetEvenOddRestCount(int count, int player);
    void DiceView();
    void ShakeView();

    std::shared_ptr<WritableGameDataAccessor> GetWriter() const { return m_writer; }
    std::shared_ptr<GameLogicBase> GetRules() const { return m_rules; }
    GameResourceLoader* GetLoader() const { return m_loader.get(); }
    _GAMEOBJECT_SET* GetObjectSet() { return &m_objects; }
    // The pieces of the match being played; null between matches.
    GamePlayers* GetPieces() const;

    // Internal steps (public for the tests).
    void FillPlayerUIPos(const std::vector<int>& positions);
    void FillScenarioGameData(int gameId);
    void FillGeneralInfo(int playerIndex);
    void FillFortressInfo();
    int ReadyScenarioMode();
    int ReadyTutorialMode();
    int ReadyMultiPlayMode(bool reconnect);
    void ReadyForGameData();
    int CheckPreGameProcess();

    // ---- the seams
    // Replaces MakeGameLogic (tests; a factory that returns null leaves the match without rules).
    void SetRulesFactory(MatchRulesFactory factory) { m_rulesFactory = std::move(factory); }
    void SetObjectFactory(IMatchObjectFactory* factory);
    IMatchObjectFactory* GetObjectFactory() const { return m_objectFactory; }
    // The match popups (not owned); without them every popup the rules open counts as closed at once.
    void SetMatchPopUps(IMatchPopUps* popUps) { m_objects.popUps = popUps; }
    IMatchPopUps* GetMatchPopUps() const { return m_objects.popUps; }
    // The observer of the matches played (not owned; null: none). It sees every reply before the rules.
    void SetMatchObserver(IMatchObserver* observer) { m_observer = observer; }
    IMatchObserver* GetMatchObserver() const { return m_observer; }
    // Makes the game server's listener (the networking layer's); without one that slot refuses every
    // request with a rest answer, so that nothing waits for it.
    using ServerListenerMaker = std::function<GameCommunicator::ICommunicationListener*(GameCommunicator*)>;
    void SetServerListenerMaker(ServerListenerMaker maker) { m_serverListenerMaker = std::move(maker); }
    // Starts the system tutorial at a step (the tutorial screens'); without one StartTutorial only readies
    // the game.
    using SystemTutorialStarter = std::function<void(int step)>;
    void SetSystemTutorialStarter(SystemTutorialStarter starter) { m_tutorialStarter = std::move(starter); }

    // ---- IScreenFlow and IGameSession
    int GetGameType() const override { return m_gameType; }
    void ShowLoginScene() override;
    void ShowIntroScene(int scenarioId) override;
    void ShowGameRoomScene(int gameId, int roomValue) override;
    engine::Node* GetCountDownNode(int player) override;

    // ---- fields
    int GetGameId() const override { return m_gameId; }
    int GetOption() const { return m_option; }
    engine::Node* GetPlayLayer() const { return m_playLayer; }
    bool IsGameDataReady() const { return m_gameDataReady; }
    bool IsPreGameDone() const override { return m_preGameDone; }
    bool IsPanelRefresh() const { return m_panelRefresh; }
    void SetPanelRefresh(bool on) override { m_panelRefresh = on; }
    // The end of the match waits while a popup of the result (the cube reward) is still open: the
    // result-pending flag the result screens set and clear.
    bool IsCubePending() const override { return m_resultPending; }
    void SetCubePending(bool on) { m_resultPending = on; }
    bool IsTutorialInputAllowed() const { return m_tutorialInputAllowed; }
    void SetTutorialInputAllowed(bool on) { m_tutorialInputAllowed = on; }
    int GetTutorialBattleStep() const { return m_tutorialBattleStep; }
    void SetTutorialBattleStep(int step) { m_tutorialBattleStep = step; }
    int GetLocalTurnOrderPosition() const { return m_localOrderPosition; }
    void SetLocalTurnOrderPosition(int position) { m_localOrderPosition = position; }
    bool IsUserInformationOpen() const { return m_userInformationOpen; }
    void SetUserInformationOpen(bool on) { m_userInformationOpen = on; }
    bool IsScenarioExitAsked() const { return m_scenarioExitAsked; }
    void SetScenarioExitAsked(bool on) { m_scenarioExitAsked = on; }
    bool IsResultPending() const { return m_resultPending; }
    void SetResultPending(bool on) { m_resultPending = on; }
    bool IsTutorialExitAsked() const { return m_tutorialExitAsked; }
    void SetTutorialExitAsked(bool on) { m_tutorialExitAsked = on; }
    bool IsAutoDice() const override { return m_autoDice; }
    void SetAutoDice(bool on) { m_autoDice = on; }
    int GetBetBudget() const { return m_betBudget; }
    void SetBetBudget(int budget) { m_betBudget = budget; }
    const std::vector<int>& GetDeckEntries() const { return m_deckEntries; }
    // What the rules left for the account at the end of a match (-1: nothing yet).
    int GetAfterMatchDestination() const { return m_afterMatchDestination; }
    bool IsReviewPending() const { return m_reviewPending; }

private:
    friend class Singleton<GameManager>;
    GameManager();

    class RulesBoard;
    class RulesPieces;
    class ReplyRelay;
    class StateRelay;

    void InstallListenerFactory();
    void MakeRules();
    int AccountUserId() const;
    bool CheckReconnectRecord();

    _GAMEOBJECT_SET m_objects;
    int m_gameId = 0;
    int m_option = -1;
    int m_gameType = EGameType::None;
    engine::Node* m_playLayer = nullptr;
    bool m_gameDataReady = false;
    bool m_resourcesLoaded = false;
    bool m_preGameDone = false;
    bool m_panelRefresh = false;
    bool m_tutorialInputAllowed = true;
    int m_tutorialBattleStep = 0;
    int m_localOrderPosition = 0;
    bool m_userInformationOpen = false;
    bool m_scenarioExitAsked = false;
    bool m_resultPending = false;
    bool m_matchStarted = false;  // StartGame ran; EndGame not yet
    bool m_tutorialExitAsked = false;
    bool m_autoDice = false;
    int m_betBudget = 0;
    int m_afterMatchDestination = -1;
    bool m_reviewPending = false;
    std::shared_ptr<WritableGameDataAccessor> m_writer;
    std::shared_ptr<GameLogicBase> m_rules;
    std::shared_ptr<GamePlayingData> m_playingData;
    std::shared_ptr<GameResourceLoader> m_loader;
    std::shared_ptr<GameCommunicator> m_communicator;
    std::vector<int> m_deckEntries;

    MatchRulesFactory m_rulesFactory;
    IMatchObjectFactory* m_objectFactory = nullptr;
    EffectManagerEffects m_effects;
    DataTurnTables m_turnTables;
    ServerListenerMaker m_serverListenerMaker;
    SystemTutorialStarter m_tutorialStarter;
    std::unique_ptr<RulesBoard> m_rulesBoard;
    std::unique_ptr<RulesPieces> m_rulesPieces;
    DataLocalRulesTables m_rulesTables;
    DataScenarioTables m_scenarioTables;
    std::unique_ptr<LocalAccountProfile> m_localAccount;
    IMatchObserver* m_observer = nullptr;
    // Hands the communicator's replies to the observer; registered first, so it sees them first.
    std::unique_ptr<ReplyRelay> m_replyRelay;
    std::unique_ptr<StateRelay> m_stateRelay;
};
