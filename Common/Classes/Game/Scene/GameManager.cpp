/*
 * Carries one match from choice to clean-up and moves between the scenes around it. ReadyGame
 * records what to play, LoadGameResource ties the match state to the play layer, and UpdateGame
 * then prepares data, loads the board and runs the rules frame by frame until EndGame unloads and
 * clears. The match state is shared by the rules, the communicator's listeners and the loader, and
 * changes made through the writer are reported to the match observer. Initialize must come before
 * any match, because it creates the state, loader, communicator and writer.
 */
#include "Common/Classes/Game/Scene/GameManager.h"

#include <set>

#include "Common/Classes/Data/DataCalculator.h"
#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Game/Communication/TutorialListener.h"
#include "Common/Classes/Game/Logic/GameLogicBase.h"
#include "Common/Classes/Game/Logic/Map/MapLogic.h"
#include "Common/Classes/Game/Models/GamePlayers.h"
#include "Common/Classes/Game/Models/PlayerLayer.h"
#include "Common/Classes/Game/Scene/Camera.h"
#include "Common/Classes/Game/Scene/ContainerLayers.h"
#include "Common/Classes/Game/Scene/GameLogicFactory.h"
#include "Common/Classes/Game/Scene/GameResourceLoader.h"
#include "Common/Classes/Game/Scene/GameScenes.h"
#include "Common/Classes/Game/Scene/LocalAccountProfile.h"
#include "Common/Classes/Game/Scene/MapTileLayer.h"
#include "Common/Classes/Game/State/DataGameTableSource.h"
#include "Common/Classes/Game/State/GamePlayingData.h"
#include "Common/Classes/Game/State/MatchRandom.h"
#include "Common/Classes/Game/State/WritableGameDataAccessor.h"
#include "Common/Classes/Game/UI/OnlineServices.h"
#include "Common/Classes/Game/UI/RewardServices.h"
#include "Common/Classes/Manager/EffectManager.h"
#include "Common/Classes/Manager/MessageManager.h"
#include "Common/Classes/Manager/SpeechManager.h"
#include "Common/Classes/Util/TileMapGeometry.h"
#include "Engine/Base/Log.h"
#include "Engine/Scene/Director.h"

namespace {

// Tutorial ids are tested as ranges between these constants, so 1003 is covered although it has no
// name of its own.
constexpr int kTutorialWithSiege = 1002;
constexpr int kTutorialWithItems = 1004;
constexpr int kFirstTutorial = 1001;

// The game server's slot until the networking layer installs its listener: every request is answered
// with a rest, so that the rules never wait for a reply that will not come.
class NoServerListener : public GameCommunicator::ICommunicationListener {
public:
    using ICommunicationListener::ICommunicationListener;
    void DiceNumber(int, bool, int, int) override { Refuse("DiceNumber"); }
    void ConflictWinner(int) override { Refuse("ConflictWinner"); }
    void Rest(int) override { Refuse("Rest"); }
    void FortressManagement(int, int, int) override { Refuse("FortressManagement"); }
    void TaxPayment(int, int) override { Refuse("TaxPayment"); }
    void Battle(int, int, int, int) override { Refuse("Battle"); }
    void Nomination(int, int, int, int) override { Refuse("Nomination"); }
    void CasinoStart(int) override { Refuse("CasinoStart"); }
    void Casino(int, int) override { Refuse("Casino"); }
    void Book(int) override { Refuse("Book"); }
    void ChangeArtifice(int, bool) override { Refuse("ChangeArtifice"); }
    void Artifice(int, int, bool) override { Refuse("Artifice"); }
    void Warp(int, int, int) override { Refuse("Warp"); }
    void MapWarp(int, int, int) override { Refuse("MapWarp"); }
    void UpgradeFortress(int, int, int) override { Refuse("UpgradeFortress"); }
    void RecruitingFortress(int, int, int) override { Refuse("RecruitingFortress"); }
    void Steal(int, int) override { Refuse("Steal"); }
    void GeneralDisease(int, int) override { Refuse("GeneralDisease"); }
    void PassOut(int, int) override { Refuse("PassOut"); }
    void TakeFortress(int, int, int, int) override { Refuse("TakeFortress"); }
    void SwapFortress(int, int, int, int, int, int) override { Refuse("SwapFortress"); }
    void DegradeFortress(int, int, int, int) override { Refuse("DegradeFortress"); }
    void WaitForGameFinish() override { Refuse("WaitForGameFinish"); }
    void Replay() override { Refuse("Replay"); }
    void Sync(int) override { Refuse("Sync"); }
    // These three get no reply at all, unlike the requests that go through Refuse.
    void Betting(int) override {}
    void Emoticon(int) override {}
    void GoodByeSync(int) override {}
    void DoNotUseBluff(int) override { Refuse("DoNotUseBluff"); }
    void DoNotUseImpregnable(int) override { Refuse("DoNotUseImpregnable"); }
    void SiegeBattleStart(int, int) override { Refuse("SiegeBattleStart"); }

private:
    // The reply carries a data object even though there is nothing to say, since ReplyRelay
    // ignores replies whose data is null.
    void Refuse(const char* request) {
        engine::logWarning("match: no game server for %s; answering rest", request);
        Reply(EReply::Cancel, std::make_shared<CancelReplyData>());
    }
};

template <typename T>
const T* Table(const char* name) {
    return DataManager::Instance()->GetTable<T>(name);
}

// Callers must be ready for null: default generals then become id 0, and an AI player keeps the
// name its record was made with.
const _LORD_DATA* LordRow(int lordId) {
    const auto* lords = Table<LordData>("lord");
    return lords != nullptr ? lords->GetData(lordId) : nullptr;
}

}  // namespace

// The board the on-device rules read: the board of the match being played, none between matches.
class GameManager::RulesBoard : public ILocalRulesBoard {
public:
    // Keeps the address of the session's object set, not of a board, so the helper can be built
    // before any board exists.
    explicit RulesBoard(const _GAMEOBJECT_SET* objects) : m_objects(objects) {}
    ReplyPath MovePath(const engine::Vec2& from, const engine::Vec2& previous, int steps) override {
        return Board().MovePath(from, previous, steps);
    }
    ReplyPath DirectMovePath(const engine::Vec2& from, const engine::Vec2& previous,
                             const engine::Vec2& target) override {
        return Board().DirectMovePath(from, previous, target);
    }
    ReplyPath ReachPath(const engine::Vec2& from, const engine::Vec2& previous, const engine::Vec2& target,
                        int maxSteps) override {
        return Board().ReachPath(from, previous, target, maxSteps);
    }
    int GetShopDistance(const engine::Vec2& from, const engine::Vec2& previous, int shopId) override {
        return Board().GetShopDistance(from, previous, shopId);
    }
    int GetFortressIdAt(const engine::Vec2& cell) const override { return Board().GetFortressIdAt(cell); }
    bool IsPathCell(const engine::Vec2& cell) const override { return Board().IsPathCell(cell); }
    std::vector<engine::Vec2> GetLibraryCells() const override { return Board().GetLibraryCells(); }
    std::vector<int> GetLibraryIds() const override { return Board().GetLibraryIds(); }
    int GetCellIndex(const engine::Vec2& cell) const override { return Board().GetCellIndex(cell); }
    engine::Vec2 GetStartCell() const override { return Board().GetStartCell(); }
    ReplyPath GetPathList() const override { return Board().GetPathList(); }

private:
    // Wraps the current board anew on each call, so a board replaced between two matches is picked
    // up without telling the listeners.
    MapLogicRulesBoard Board() const { return MapLogicRulesBoard(m_objects->mapLogic); }
    const _GAMEOBJECT_SET* m_objects;
};

// The pieces the on-device rules read: those of the match being played.
class GameManager::RulesPieces : public ILocalRulesPieces {
public:
    explicit RulesPieces(const GameManager* session) : m_session(session) {}
    // False before the loader has pieces to offer; the output cells are then left untouched.
    bool GetCells(int player, engine::Vec2* cell, engine::Vec2* previous) const override {
        const GamePlayers* pieces = m_session->GetPieces();
        return pieces != nullptr && pieces->GetCells(player, cell, previous);
    }

private:
    const GameManager* m_session;
};

// Hands every reply to the session's match observer, with the match state as it stands.
class GameManager::ReplyRelay : public GameCommunicator::ICommunicatinoObserver {
public:
    explicit ReplyRelay(const GameManager* session) : m_session(session) {}
    void OnReplied(EReply::Type kind, std::shared_ptr<IReplyData> data) override {
        IMatchObserver* observer = m_session->m_observer;
        // Replies that come in after the match was cleared are not passed on, since the state they
        // refer to is already empty.
        if (observer == nullptr || data == nullptr || m_session->m_gameType == EGameType::None) return;
        observer->OnReply(kind, *data, *m_session->m_playingData);
    }

private:
    const GameManager* m_session;
};

// Hands every change the match state's writer reports to the session's match observer.
class GameManager::StateRelay : public IMatchStateWatcher {
public:
    explicit StateRelay(const GameManager* session) : m_session(session) {}
    void OnStateChanged(const MatchStateChange& change) override {
        IMatchObserver* observer = m_session->m_observer;
        // The same gate as for replies: changes written while no match is set stay unseen by the
        // observer.
        if (observer == nullptr || m_session->m_gameType == EGameType::None) return;
        observer->OnStateChanged(change, *m_session->m_playingData);
    }

private:
    const GameManager* m_session;
};

// The helpers receive this and the object set while the session is still being built, which works
// because their constructors store the pointers and do nothing else.
GameManager::GameManager()
    : m_rulesBoard(std::make_unique<RulesBoard>(&m_objects)),
      m_rulesPieces(std::make_unique<RulesPieces>(this)),
      m_replyRelay(std::make_unique<ReplyRelay>(this)),
      m_stateRelay(std::make_unique<StateRelay>(this)) {
    // The object set borrows these members, so whatever keeps a pointer to the set must not
    // outlive the session.
    m_objects.session = this;
    m_objects.effects = &m_effects;
    m_objects.tables = &m_turnTables;
}

GameManager::~GameManager() {
    // A match still being played (the application ends in its middle) ends as the rules would end it,
    // so that its board, pieces, camera and popups go with it.
    m_observer = nullptr;
    // The pointers are tested because a session that was never initialised has none of them and
    // EndGame uses the state and loader unchecked. The observer has been detached above, so it
    // hears nothing of this last ending.
    if (m_gameType != EGameType::None && m_loader && m_playingData && m_communicator) EndGame();
    // Uninstalls itself only while it is still the installed one; a flow installed later by
    // someone else stays in place.
    if (ScreenFlow::Get() == this) ScreenFlow::Install(nullptr);
    // The fallback account belongs to this object and is about to be destroyed, so the global slot
    // must not keep pointing at it.
    if (m_localAccount && OnlineServices::Account() == m_localAccount.get())
        OnlineServices::InstallAccount(nullptr);
    if (m_loader) m_loader->UnloadResources(&m_objects);
    // LoadGameResource published this state globally; the pointer is withdrawn before the state
    // can go.
    if (m_playingData) SetRunningPlayingData(nullptr);
    if (m_rules) m_rules->Destroy();
    m_rules.reset();
    if (m_communicator) m_communicator->Destroy();
}

GamePlayers* GameManager::GetPieces() const {
    return m_loader ? m_loader->GetPieces() : nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Set-up

void GameManager::Initialize() {
    // Seeds the generator that later draws the first player of a single-player match.
    MatchRandom::Srand48(static_cast<long>(MatchRandom::Time()));
    // A repeated call starts over, so an earlier communicator is shut down before it is replaced.
    if (m_communicator) m_communicator->Destroy();
    m_playingData = std::make_shared<GamePlayingData>();
    m_loader = std::make_shared<GameResourceLoader>();
    m_communicator = std::make_shared<GameCommunicator>();
    // The first observer: the match observer sees each reply before the rules take it.
    m_communicator->RegisterObserver(m_replyRelay.get());
    // Writer and session share one state object. Changes made through the writer reach the
    // StateRelay; those made on the state directly, as most of the seat filling is, do not pass
    // through the writer.
    m_writer = std::make_shared<WritableGameDataAccessor>(m_playingData);
    m_writer->SetWatcher(m_stateRelay.get());
    // The factory has to be in place before the communicator is initialised and asked for a
    // listener.
    InstallListenerFactory();
    m_communicator->Initialize(m_writer);
    m_playingData->Initialize();
    m_loader->Initialize();
    // The loader asks this on its own schedule, which lets it wait for the seats and rules
    // prepared by ReadyForGameData.
    m_loader->SetDataReadyCheck([this]() { return m_gameDataReady; });
    m_loader->SetObjectFactory(m_objectFactory);
    if (m_rules) m_rules->Destroy();
    m_rules.reset();

    m_gameType = EGameType::None;
    m_tutorialInputAllowed = true;
    m_gameDataReady = m_resourcesLoaded = m_preGameDone = m_panelRefresh = false;
    m_userInformationOpen = m_scenarioExitAsked = m_tutorialExitAsked = false;
    m_tutorialBattleStep = 0;
    m_localOrderPosition = 0;

    // An account installed by someone else takes precedence; the on-device profile fills an empty
    // slot so that later calls can rely on an account being there.
    if (!OnlineServices::HasAccount()) {
        m_localAccount = std::make_unique<LocalAccountProfile>();
        OnlineServices::InstallAccount(m_localAccount.get());
    }
    ScreenFlow::Install(this);
}

void GameManager::InstallListenerFactory() {
    // Builds the listener that answers the rules' requests for the chosen type. The lambdas
    // capture the session and read its fields when called, so one factory serves every match; the
    // session must outlive the communicator's use of it.
    m_communicator->SetListenerFactory(
        [this](GameCommunicator::EListener::Type type,
               GameCommunicator* owner) -> GameCommunicator::ICommunicationListener* {
            LocalRulesContext context;
            context.match = [this]() -> const GamePlayingData* {
                // Null between matches, so on-device rules cannot read a state that has been
                // cleared.
                return m_gameType != EGameType::None ? m_playingData.get() : nullptr;
            };
            context.board = m_rulesBoard.get();
            context.pieces = m_rulesPieces.get();
            context.tables = &m_rulesTables;
            // A function, because the game id changes with each ReadyGame while a listener may
            // already exist.
            context.gameId = [this]() { return m_gameId; };
            auto userId = [this]() { return AccountUserId(); };
            switch (type) {
                case GameCommunicator::EListener::Local:
                    return new LocalListener(owner, context);
                case GameCommunicator::EListener::Server:
                    // An installed networking layer wins; otherwise NoServerListener keeps the
                    // rules from waiting.
                    if (m_serverListenerMaker) return m_serverListenerMaker(owner);
                    return new NoServerListener(owner);
                case GameCommunicator::EListener::Tutorial:
                    return new TutorialListener(owner, context, userId,
                                                [this]() { return m_tutorialBattleStep; });
                case GameCommunicator::EListener::Scenario:
                    return new ScenarioListener(owner, context, &m_scenarioTables, userId);
                default:
                    return new SilentListener(owner);
            }
        });
}

void GameManager::SetObjectFactory(IMatchObjectFactory* factory) {
    // Stored as well as forwarded, so the factory can be set before or after Initialize.
    m_objectFactory = factory;
    if (m_loader) m_loader->SetObjectFactory(factory);
}

int GameManager::AccountUserId() const {
    return OnlineServices::Account()->GetUserId();
}

// Only notes the choice. It has to run before LoadGameResource and UpdateGame, which read these
// three fields.
void GameManager::ReadyGame(EGameType::Type type, int gameId, int option) {
    m_gameType = type;
    m_gameId = gameId;
    m_option = option;
}

void GameManager::StartTutorial(int gameId) {
    // One start step per tutorial, indexed from 1001: game 1003 takes index 2 and starts at step
    // 79. The range test below keeps the index within the four entries.
    static const int kSteps[] = {0, 43, 79, 88};
    if (gameId >= kFirstTutorial && gameId <= kTutorialWithItems && m_tutorialStarter) {
        m_tutorialStarter(kSteps[gameId - kFirstTutorial]);
    }
    ReadyGame(EGameType::Tutorial, gameId, -1);
    ChangeScene(NEXT_SCENE_PLAY, true);
}

// Goes through an intermediate cache-refresh scene, which is told the real target. If either
// object cannot be created, the current scene simply stays.
void GameManager::ChangeScene(int next, bool withTip) {
    RefreshCacheScene* scene = RefreshCacheScene::create();
    RefreshCacheLayer* layer = RefreshCacheLayer::create();
    if (scene == nullptr || layer == nullptr) return;
    scene->SetLayer(layer);
    scene->addChild(layer);
    layer->SetNextScene(next, withTip);
    engine::Director::getInstance().replaceScene(scene);
}

void GameManager::ShowLoginScene() {
    engine::Director::getInstance().replaceScene(LoginScene::Scene());
}

void GameManager::ShowIntroScene(int scenarioId) {
    IntroScene* scene = IntroScene::Scene();
    if (scene == nullptr) return;
    // The intro is filled before the scene is shown, so it never appears without its scenario.
    if (scene->GetLayer() != nullptr) scene->GetLayer()->InitIntro(scenarioId);
    engine::Director::getInstance().replaceScene(scene);
}

void GameManager::ShowGameRoomScene(int gameId, int roomValue) {
    GameRoomScene* scene = GameRoomScene::create();
    GameRoomLayer* layer = GameRoomLayer::create();
    if (scene == nullptr || layer == nullptr) return;
    scene->SetLayer(layer);
    scene->addChild(layer);
    // The room is joined before the scene is replaced; the layer has already built its screen in
    // init.
    layer->JoinRoom(gameId, roomValue);
    engine::Director::getInstance().replaceScene(scene);
}

engine::Node* GameManager::GetCountDownNode(int player) {
    return m_objects.inGameUI != nullptr ? m_objects.inGameUI->GetCountDownNode(player) : nullptr;
}

// The destination is kept here and also handed to the reward account, so both places agree on
// where the player goes next.
void GameManager::SetAfterMatchDestination(int destination) {
    m_afterMatchDestination = destination;
    RewardServices::Account()->SetAutoMovingTarget(destination);
}

void GameManager::DisconnectToGameServer() {
    // HasInstance is asked first so that a disconnect does not create the manager merely to close
    // it.
    if (MessageManager::HasInstance()) MessageManager::Instance()->DisconnectToGameServer();
}

// The event goes to the log and nowhere else.
void GameManager::SendStageEvent(const std::string& name, bool complete) {
    engine::log("match: stage event %s %s", name.c_str(), complete ? "complete" : "failed");
}

// ---------------------------------------------------------------------------------------------------
// The frame

void GameManager::LoadGameResource(engine::Node* playLayer) {
    m_playLayer = playLayer;
    m_objects.camera = Camera::Instance();
    m_playingData->SetLocalUserId(AccountUserId());
    m_playingData->SetTables(DataGameTableSource::FromDataManager(*DataManager::Instance()));
    SetRunningPlayingData(m_playingData);
    m_loader->SetMatch(m_playingData.get(), AccountUserId());
    m_loader->LoadResources(playLayer, &m_objects, m_gameId, m_option);
}

void GameManager::UnloadGameResource() {
    m_loader->UnloadResources(&m_objects);
}

// One frame of the match, in a fixed order: replies first, then preparation, loading, rules and
// finally the visible pieces. The return value tells the caller whether the match is running, has
// just loaded or was abandoned.
int GameManager::UpdateGame(float dt) {
    m_communicator->Procceed();
    if (!m_gameDataReady) {
        // Tried again each frame until it succeeds; an online match may wait many frames here for
        // the start message of the room.
        ReadyForGameData();
        if (m_gameDataReady) m_loader->SetLoading(m_gameType == EGameType::Reconnect);
    }
    m_loader->Update(dt);
    if (m_loader->HasFailed()) {
        // Log, loading page and observer come before EndGame, because EndGame resets the game id
        // they report.
        engine::logError("match: the board of game %d could not be loaded; the match is abandoned", m_gameId);
        m_loader->RemoveLoadingPage();
        if (m_observer != nullptr) m_observer->OnMatchAbandoned(m_gameId);
        EndGame();
        return UPDATE_ABORTED;
    }
    if (m_rules) {
        // The rules may end the match (and drop themselves) in their update.
        const std::shared_ptr<GameLogicBase> rules = m_rules;
        rules->Update(dt);
    }
    // This flag is set at the bottom of the function, so the block first runs in the frame after
    // loading has finished. If the rules ended the match just above, the flag is already false and
    // the block is skipped.
    if (m_resourcesLoaded) {
        // Repeated until the step reports 1: online matches wait here for the first player or the
        // reconnect record.
        if (!m_preGameDone) m_preGameDone = CheckPreGameProcess() == 1;
        if (GamePlayers* pieces = GetPieces()) pieces->Update(dt);
        if (MapTileLayer* layer = dynamic_cast<MapTileLayer*>(m_objects.mapLayer)) layer->Update(dt);
        if (m_panelRefresh && m_objects.inGameUI != nullptr) m_objects.inGameUI->updatePlayer(false);
        // The observer sees frames from StartGame on, not while the match is still being prepared.
        if (m_observer != nullptr && m_matchStarted)
            m_observer->OnFrame(*m_playingData, m_rules.get(), m_objects);
    }
    if (m_loader->IsFinished()) {
        m_resourcesLoaded = true;
        m_panelRefresh = true;
        // The state learns of the board here because the board does not exist before loading is
        // done.
        if (m_objects.mapLogic != nullptr) m_playingData->SetBoard(m_objects.mapLogic);
        // Only a fresh online match reports the end of loading to the room; a reconnect does not.
        if (m_gameType == EGameType::Multiplayer) OnlineServices::Room()->FinishLoadig();
        return UPDATE_LOADED;
    }
    return UPDATE_RUNNING;
}

void GameManager::StartGame() {
    // Set before the rules start, so that an end reached inside Start is still reported to the
    // observer by EndGame.
    m_matchStarted = true;
    if (m_observer != nullptr) m_observer->OnMatchStarted(*m_playingData, m_objects.mapLogic);
    if (m_rules) m_rules->Start();
}

void GameManager::DeliveryTouchesBegan(const engine::TouchSet& touches) {
    // Touches made during loading are discarded, as the rules exist before the board does.
    if (m_resourcesLoaded && m_rules) m_rules->TouchesBegan(touches);
}

void GameManager::DeliveryTouchesMoved(const engine::TouchSet& touches) {
    if (m_resourcesLoaded && m_rules) m_rules->TouchesMoved(touches);
}

void GameManager::DeliveryTouchesEnded(const engine::TouchSet& touches) {
    if (m_resourcesLoaded && m_rules) m_rules->TouchesEnded(touches);
}

// Ends a match in an order that matters: the observer reads the final state, the rules let go of
// their links, the objects are unloaded, and Clear empties the state last. The observer is told
// only if StartGame was reached.
void GameManager::EndGame() {
    if (m_observer != nullptr && m_matchStarted) m_observer->OnMatchEnded(*m_playingData);
    m_matchStarted = false;
    // The rules stop observing the communicator and the popups before their objects go.
    if (m_rules) m_rules->Destroy();
    UnloadGameResource();
    // The shared managers are taken down after the unloading, and the object set's camera pointer
    // is dropped along with the camera.
    EffectManager::Instance()->Destroy();
    SpeechManager::Instance()->Destroy();
    Camera::Instance()->Destroy();
    m_objects.camera = nullptr;
    clearGlobalTileMap();
    // The state must not keep pointing at a board whose match has been unloaded.
    m_playingData->SetBoard(nullptr);
    Clear();
}

// Returns the session to no match while keeping the state, loader and communicator objects for the
// next one. It also clears m_matchStarted, so a later EndGame does not report the same match
// twice.
void GameManager::Clear() {
    m_gameType = EGameType::None;
    m_gameId = 0;
    m_gameDataReady = m_resourcesLoaded = m_preGameDone = m_panelRefresh = false;
    m_userInformationOpen = m_scenarioExitAsked = m_tutorialExitAsked = false;
    m_resultPending = false;
    m_matchStarted = false;
    m_tutorialBattleStep = 0;
    // A session never initialised (a logout before any match) has nothing of a match to clear.
    if (m_playingData) m_playingData->Clear();
    if (m_loader) m_loader->Clear();
    if (m_communicator) m_communicator->Clear();
    // Releases the engine without calling its Destroy; EndGame has done that beforehand.
    m_rules.reset();
}

void GameManager::EndPreWaitBattleAction(bool fight) {
    if (m_rules) m_rules->EndPreWaitBattleAction(fight);
}

// This setter and the three below go through the writer and not straight to the state, so the
// observer hears of the change. They need an initialised session.
void GameManager::SetGinseng(bool on, int player) {
    m_writer->SetGinSeng(on, player);
}
void GameManager::SetManifesto(bool on, int player) {
    m_writer->SetManifesto(on, player);
}
void GameManager::SetDoubleLapBonus(bool on, int player) {
    m_writer->SetDoubleLapBonus(on, player);
}
void GameManager::SetEvenOddRestCount(int count, int player) {
    m_writer->SetEvenOddRestCount(count, player);
}

void GameManager::DiceView() {
    Camera::Instance()->MoveToTop(0.3f);
}

void GameManager::ShakeView() {
    Camera::Instance()->ShakeView();
}

// ---------------------------------------------------------------------------------------------------
// Preparing a match

void GameManager::ReadyForGameData() {
    // Picks the preparation for the game type. Single-player types finish in one call, while
    // online ones return 0 until the room has sent its start message.
    int ready = 0;
    switch (m_gameType) {
        case EGameType::Tutorial:
            ready = ReadyTutorialMode();
            break;
        case EGameType::Scenario:
            ready = ReadyScenarioMode();
            break;
        case EGameType::Multiplayer:
            ready = ReadyMultiPlayMode(false);
            break;
        case EGameType::Reconnect:
            ready = ReadyMultiPlayMode(true);
            break;
        default:
            // With no known type the ready flag is left as it was.
            return;
    }
    m_gameDataReady = ready == 1;
}

// Any earlier engine is destroyed first, so two engines never listen to the communicator together.
// Initialize is given the writer, which is how the rules change the state.
void GameManager::MakeRules() {
    if (m_rules) m_rules->Destroy();
    // An installed rules factory replaces MakeGameLogic completely, even when it returns null.
    m_rules = m_rulesFactory ? m_rulesFactory(m_gameType, &m_objects) : MakeGameLogic(m_gameType, &m_objects);
    if (m_rules) {
        m_rules->Initialize(m_writer);
    } else {
        engine::logWarning("match: no rules engine for game type %d", m_gameType);
    }
}

int GameManager::ReadyScenarioMode() {
    // The listener type is chosen before the rules are made, so the engine finds the right partner
    // for its first request.
    m_communicator->SetListenerType(GameCommunicator::EListener::Scenario);
    MakeRules();
    FillScenarioGameData(m_gameId);
    FillFortressInfo();
    return 1;
}

int GameManager::ReadyTutorialMode() {
    m_communicator->SetListenerType(GameCommunicator::EListener::Tutorial);
    MakeRules();
    // Draws a random first player, which the fixed order below then overrides for the four known
    // tutorials.
    FillScenarioGameData(m_gameId);
    FillFortressInfo();
    GameStatus& status = m_playingData->GetGameStatus();
    // These are positions in the turn order, not user ids: the first tutorial opens with the
    // second seat, the other three with the first.
    if (m_gameId == kFirstTutorial) {
        status.SetFirstOrder(1);
        status.SetCurrentOrder(1);
    } else if (m_gameId >= kTutorialWithSiege && m_gameId <= kTutorialWithItems) {
        status.SetFirstOrder(0);
        status.SetCurrentOrder(0);
    }
    return 1;
}

// Seats the players of a stage from its table row: the account's user takes the seat named by
// userColor and AI players take the rest. Without a row nobody is seated and the match state stays
// as it was.
void GameManager::FillScenarioGameData(int gameId) {
    const auto* stages = Table<SingleScenarioData>("singlescenario");
    const _SINGLESCENARIO_DATA* row = stages != nullptr ? stages->GetDataByIndex(gameId) : nullptr;
    if (row == nullptr) {
        engine::logError("match: no stage row for game %d", gameId);
        return;
    }
    // The lookup may hand back a row with another id. Play goes on with that row, while the
    // tutorial tests below still use the requested game id.
    if (row->id != gameId)
        engine::logWarning("match: game %d is not a stage; playing stage %d", gameId, row->id);
    IAccountService* account = OnlineServices::Account();
    const int userId = account->GetUserId();

    struct Seat {
        int seat, lord, soldiers, dice, position;
    };
    std::vector<Seat> seats;
    for (int s = 0; s < 4; ++s) {
        // A lord id of 0 marks an empty seat. The seat number is kept in the entry, so skipping a
        // seat does not shift the ones after it.
        if (row->seatLord[s] != 0) {
            seats.push_back(
                {s, row->seatLord[s], row->seatSoldiers[s], row->seatDice[s], row->seatUiPosition[s]});
        }
    }
    // Caps the seats at the row's player count by dropping the last ones: four occupied seats with
    // a count of 3 leave three. A negative or larger count changes nothing.
    if (row->playerNum >= 0 && static_cast<std::size_t>(row->playerNum) < seats.size()) {
        seats.resize(static_cast<std::size_t>(row->playerNum));
    }

    const AccountLordCard card = account->GetSelectedLordCard();
    const std::vector<AccountGeneralCard> deck = account->GetDeck();
    const int equippedCup = account->GetEquippedCupId();
    std::vector<int> order;
    int k = 0;
    m_deckEntries.clear();
    for (const Seat& seat : seats) {
        const bool user = seat.seat == row->userColor;
        // AI players get ids just above the user's. With user 50 in the second of three seats the
        // ids become 51, 50, 52, and that is also the turn order.
        const int index = user ? userId : userId + (++k);
        order.push_back(index);
        GamePlayerData record(index, user ? EPlayerType::Local : EPlayerType::AI, seat.soldiers, seat.seat,
                              seat.position);
        record.SetDiceID(seat.dice);
        const _LORD_DATA* lordRow = nullptr;
        if (user) {
            // The lord data falls back to cup 1 when none is equipped, whereas the player's own
            // cup below may stay 0.
            const int lordCup = equippedCup != 0 ? equippedCup : 1;
            record.SetLordData(GameLordData(card.lordId, card.level, lordCup, account->GetCupLevel(lordCup)));
            lordRow = LordRow(card.lordId);
            // The later tutorials play with cup 1 whatever the account has equipped; 1004 also
            // switches on the three item effects.
            if (gameId == 1002 || gameId == 1003) {
                record.SetCup(1, 0);
            } else if (gameId == kTutorialWithItems) {
                record.SetCup(1, 0);
                record.SetGinSeng(true);
                record.SetManifesto(true);
                record.SetDoubleLapBonus(true);
            } else {
                record.SetCup(equippedCup, equippedCup != 0 ? account->GetCupLevel(equippedCup) : 0);
            }
            // The siege tutorial plays the lord's default generals, so its outcome does not depend
            // on the player's own deck.
            if (gameId == kTutorialWithSiege) {
                for (int i = 0; i < IAccountProfile::kDeckSize; ++i) {
                    const int general = lordRow != nullptr ? lordRow->defaultGeneral[i] : 0;
                    record.AddGeneralIndex(general);
                    m_deckEntries.push_back(general);
                }
            } else {
                // The player record takes general ids and m_deckEntries takes card ids, slot by
                // slot. Short decks are padded with 0 so that both lists keep kDeckSize entries.
                for (int i = 0; i < IAccountProfile::kDeckSize; ++i) {
                    const bool has = static_cast<std::size_t>(i) < deck.size();
                    record.AddGeneralIndex(has ? deck[static_cast<std::size_t>(i)].generalId : 0);
                    m_deckEntries.push_back(has ? deck[static_cast<std::size_t>(i)].cardId : 0);
                }
            }
            record.SetName(account->GetNickname());
        } else {
            // AI lords play at class and level values of 1, whatever the user's level is.
            record.SetLordData(GameLordData(seat.lord, 1, 1, 1));
            record.SetCup(gameId == kTutorialWithSiege ? 7 : 1, 0);
            lordRow = LordRow(seat.lord);
            for (int i = 0; i < IAccountProfile::kDeckSize; ++i) {
                record.AddGeneralIndex(lordRow != nullptr ? lordRow->defaultGeneral[i] : 0);
            }
            if (lordRow != nullptr) record.SetName(lordRow->name);
        }
        // The record must be in the state before FillGeneralInfo, which looks the player up there.
        m_playingData->AddPlayerData(record);
        FillGeneralInfo(index);
    }
    GameStatus& status = m_playingData->GetGameStatus();
    // Assigned after seating because the order is complete only now; the assignment replaces the
    // status wholesale, so the first order has to be set afterwards.
    status = GameStatus(0, 0, order);
    // Draws a position in the order: with three players a draw of 7 gives 7 % 3 = 1, the second.
    // An empty order is handled apart to avoid dividing by zero.
    const long first = order.empty() ? 0 : MatchRandom::Lrand48() % static_cast<long>(order.size());
    status.SetFirstOrder(static_cast<int>(first));
    status.SetCurrentOrder(static_cast<int>(first));
}

// Creates the fighting values for each general in a player's list. The account's own cards bring
// class, level, partner values and training bonuses; AI players and the siege tutorial use the
// plain table row at class 1, level 1.
void GameManager::FillGeneralInfo(int playerIndex) {
    const GamePlayerData* player = m_playingData->GetPlayerData(playerIndex);
    if (player == nullptr) return;
    const auto* generals = Table<GeneralData>("general");
    const auto* train = Table<GeneralTrainNewData>("general_train_new");
    IAccountService* account = OnlineServices::Account();
    const bool localDeck = playerIndex == account->GetUserId() && m_gameId != kTutorialWithSiege;
    const std::vector<AccountGeneralCard> deck =
        localDeck ? account->GetDeck() : std::vector<AccountGeneralCard>();
    // The generals assigned to the lord card; an empty slot stands for the lord row's default general.
    std::set<int> partners;
    // Zero ids are left out of the set, so an empty deck slot can never count as a partner.
    if (localDeck) {
        const AccountLordCard card = account->GetSelectedLordCard();
        const _LORD_DATA* lord = LordRow(card.lordId);
        for (int slot = 0; slot < 3; ++slot) {
            const int id = card.generalSlots[slot] != 0 ? card.generalSlots[slot]
                           : lord != nullptr            ? lord->defaultGeneral[slot]
                                                        : 0;
            if (id != 0) partners.insert(id);
        }
    }
    const std::vector<int> list = player->GetGeneralList();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const int id = list[i];
        const _GENERAL_DATA* row = generals != nullptr ? generals->GetData(id) : nullptr;
        // A general without a table row still gets a record with zero base values, which keeps one
        // record per list entry.
        int hp = row != nullptr ? row->hp : 0;
        int strength = row != nullptr ? row->strength : 0;
        int intellect = row != nullptr ? row->intellect : 0;
        int cls = 1;
        int level = 1;
        int partner = 0;
        if (localDeck) {
            // Relies on the general list having the order of the deck, as FillScenarioGameData
            // wrote it; index i must mean the same card in both.
            if (i < deck.size()) {
                cls = deck[i].generalClass;
                level = deck[i].level;
            }
            if (partners.count(id) != 0 && row != nullptr) {
                partner = 1;
                // A partner's rage values replace the base values, and the training bonus is then
                // added on top. With a base hp of 100, rage hp of 130 and a bonus of 20, the
                // general starts with 150.
                hp = row->rageHp;
                strength = row->rageStrength;
                intellect = row->rageIntellect;
            }
            const _GENERALTRAIN_NEW_DATA* bonus = train != nullptr ? train->GetData(cls, level) : nullptr;
            if (bonus != nullptr) {
                hp += bonus->hpBonus;
                strength += bonus->strengthBonus;
                intellect += bonus->intellectBonus;
            }
        }
        m_playingData->AddGeneralData(playerIndex,
                                      GameGeneralData(id, strength, intellect, hp, hp, cls, level, partner));
    }
}

void GameManager::FillFortressInfo() {
    const auto* fortresses = Table<FortressData>("fortress");
    if (fortresses == nullptr) return;
    // One record per row, under the row's own fortress id (the ids need not run from 1).
    const int rows = static_cast<int>(fortresses->GetContainer().size());
    for (int position = 1; position <= rows; ++position) {
        // Positions count from 1 here, hence the loop bounds; the record itself is stored under
        // row->id.
        const _FORTRESS_DATA* row = fortresses->GetData(position);
        if (row == nullptr) continue;
        GameFortressData fortress(row->id);
        fortress.SetSize(row->initialSize);
        m_playingData->AddFortressData(fortress);
    }
}

// Prepares an online match from the room's setup once the start message has arrived. Taking the
// message consumes it, so everything below runs once per start.
int GameManager::ReadyMultiPlayMode(bool reconnect) {
    IRoomService* room = OnlineServices::Room();
    // Other room messages stay queued for their readers.
    if (!room->TakeMessage(RoomMessage::GameStart)) return 0;
    const RoomMatchSetup& setup = room->GetMatchSetup();
    for (const RoomMatchSetup::Library& library : setup.libraries) {
        // The first number of a library entry is lowered by one: a 3 from the room is stored as 2.
        m_writer->FillLibraryData(library.libraryId, library.first - 1, library.second);
    }
    for (const RoomMatchSetup::Chest& chest : setup.chests)
        m_writer->FillTreasureChestData(chest.cell, chest.value);

    m_communicator->SetListenerType(GameCommunicator::EListener::Server);
    MakeRules();

    IAccountService* account = OnlineServices::Account();
    const int userId = account->GetUserId();
    for (std::size_t j = 0; j < setup.seats.size(); ++j) {
        const RoomSeatSummary& seat = setup.seats[j];
        const bool local = seat.userId == userId;
        // On a reconnect even the user's own seat is recorded as Remote; only a fresh match marks
        // it Local.
        const int type = local && !reconnect ? EPlayerType::Local : EPlayerType::Remote;
        // The colour is provisionally the seat index and the screen position is None. Both are
        // settled further down, once the turn order is known.
        GamePlayerData record(seat.userId, type, seat.soldiers, static_cast<int>(j), EUiPosition::None);
        record.SetName(room->GetNameFromID(seat.userId));
        record.SetArtifice(seat.artifice);
        record.SetDiceID(seat.diceId);
        record.SetCup(seat.cupId, seat.cupLevel);
        record.SetGinSeng(seat.ginseng);
        record.SetManifesto(seat.manifesto);
        record.SetDoubleLapBonus(seat.doubleLapBonus);
        for (const RoomGeneralSummary& general : seat.generals)
            record.AddGeneralIndex(general.generalId);
        if (local) {
            // The user's own value comes from the account in either case; the room's record, if
            // there is one, adds the text.
            record.SetClient(std::string(), account->GetOwnValue());
            if (const RoomClientInfo* client = room->GetClientInfo(seat.userId)) {
                record.SetClient(client->text, account->GetOwnValue());
            }
            m_betBudget = seat.betBudget;
        } else if (const RoomClientInfo* client = room->GetClientInfo(seat.userId)) {
            record.SetClient(client->text, client->value);
        } else {
            engine::logWarning("match: no client record for user %d; defaults used", seat.userId);
        }
        record.SetSnapshotValue(seat.restCountA);
        // The two rest counts have different targets: A becomes the snapshot value and B the
        // even-odd count.
        record.SetEvenOddRestCount(seat.restCountB);
        record.SetLordData(GameLordData(seat.lordId, seat.lordLevel, seat.cupId, seat.cupLevel));
        m_playingData->AddPlayerData(record);
        for (const RoomGeneralSummary& general : seat.generals) {
            // Unlike in single-player, the values arrive finished from the room, so neither
            // partner nor training bonuses are added here.
            m_playingData->AddGeneralData(
                seat.userId,
                GameGeneralData(general.generalId, general.strength, general.intellect, general.hp,
                                general.maxHp, general.generalClass, general.level, general.lordPartner));
        }
    }
    std::vector<int> order;
    for (int slot = 0; slot < 4; ++slot) {
        const int uid = setup.orderSlots[slot];
        // Empty slots are skipped in the order but still count for the colour: slots 0, 7, 0, 9
        // give the order 7, 9 with colours 1 and 3.
        if (uid == 0) continue;
        GamePlayerData* player = m_playingData->GetPlayerData_NConst(uid);
        if (player == nullptr) {
            engine::logWarning("match: order slot %d names user %d, who is not seated", slot, uid);
            // An unseated user must stay out of the order, since later steps look each entry up in
            // the state.
            continue;
        }
        order.push_back(uid);
        player->SetColor(slot);
    }
    m_playingData->GetGameStatus() = GameStatus(setup.setupValue, userId, order);
    FillFortressInfo();
    // Where the user sits in the turn order; it stays 0 if the user is not in it. FillPlayerUIPos
    // measures from this position.
    m_localOrderPosition = 0;
    for (std::size_t p = 0; p < order.size(); ++p) {
        if (order[p] == userId) {
            m_localOrderPosition = static_cast<int>(p);
            break;
        }
    }
    // The first entry is the user's own place, which is 2 in both layouts; the others follow in
    // turn order. Any seat count other than four uses the three-place list.
    if (setup.seats.size() == 4) {
        FillPlayerUIPos({2, 3, 0, 1});
    } else {
        FillPlayerUIPos({2, 0, 1});
    }
    return 1;
}

// Gives each player a screen position by distance in turns from the local user. With three
// players, the user at position 1 and places 2, 0, 1, the user gets 2, the next player 0 and the
// one after that 1.
void GameManager::FillPlayerUIPos(const std::vector<int>& positions) {
    if (positions.empty()) return;
    const std::vector<int>& order = m_playingData->GetGameStatus().GetTurnOrder();
    const int n = static_cast<int>(order.size());
    const int size = static_cast<int>(positions.size());
    for (int i = 0; i < n; ++i) {
        // The remainder of a negative number is negative in C++, so n is added before the second
        // modulo: (0 - 1) % 3 is -1 and becomes 2.
        int d = ((i - m_localOrderPosition) % n + n) % n;
        // Wraps the distance when there are more players than places, which keeps the index below
        // within the list.
        while (d >= size)
            d -= size;
        if (GamePlayerData* player =
                m_playingData->GetPlayerData_NConst(order[static_cast<std::size_t>(i)])) {
            player->SetUiPosition(positions[static_cast<std::size_t>(d)]);
        }
    }
}

// Last step before play, run each frame after loading until it returns 1. It needs the board, so
// it cannot be part of ReadyForGameData.
int GameManager::CheckPreGameProcess() {
    MapLogic* board = m_objects.mapLogic;
    // -1 stands for a state that has not been given its map yet. The test keeps the map data from
    // being set again while an online match is still waiting for its message.
    if (m_playingData->GetImportantFortressCount() == -1 && board != nullptr) {
        const std::vector<int>& ids = board->getFortressIds();
        m_playingData->UpdateMapData(std::set<int>(ids.begin(), ids.end()));
    }
    IRoomService* room = OnlineServices::Room();
    switch (m_gameType) {
        case EGameType::Tutorial:
        case EGameType::Scenario: {
            for (int player : m_playingData->GetGameStatus().GetTurnOrder()) {
                const GamePlayerData* record = m_playingData->GetPlayerData(player);
                if (record == nullptr) continue;
                // A random bonus is drawn once.
                const int bonus = record->GetLordData().GetPropertyBonus();
                if (bonus != 0) {
                    m_writer->AddPlayerMilitary(
                        player, DataCalculator::Data.GetValueFromPercent(bonus, record->GetMilitary()),
                        EMilitaryCause::PropertyBonus);
                }
            }
            if (board != nullptr) {
                for (int cell : board->getLibraryIndex()) {
                    GamePlayingData::_GAMELIBRARYDATA library;
                    library.cell = cell;
                    // Must come before FillLibraryData: the record is passed by pointer, and its
                    // kind and amount are read after the call.
                    m_playingData->SetLibraryInfo(&library);
                    m_writer->FillLibraryData(library.cell, library.kind, library.amount);
                }
            }
            return 1;
        }
        case EGameType::Multiplayer: {
            std::shared_ptr<RoomMessage> message = room->TakeMessage(RoomMessage::FirstPlayer);
            // Returning 0 leaves m_preGameDone false, so the next frame asks again.
            if (!message) return 0;
            const std::vector<int>& order = m_playingData->GetGameStatus().GetTurnOrder();
            // The message names a user, while the status wants a position in the order. A user who
            // is not in the order leaves position 0.
            int position = 0;
            for (std::size_t p = 0; p < order.size(); ++p) {
                if (order[p] == message->value) {
                    position = static_cast<int>(p);
                    break;
                }
            }
            m_playingData->GetGameStatus().SetFirstOrder(position);
            m_playingData->GetGameStatus().SetCurrentOrder(position);
            return 1;
        }
        case EGameType::Reconnect:
            return CheckReconnectRecord() ? 1 : 0;
        default:
            return 0;
    }
}

// Puts a running match back as the server describes it. The state is restored first, then pieces,
// board and rules follow from it. False means the message has not come yet and the caller tries
// again next frame.
bool GameManager::CheckReconnectRecord() {
    std::shared_ptr<RoomMessage> message = OnlineServices::Room()->TakeMessage(RoomMessage::Reconnect);
    if (!message) return false;
    if (!message->reconnect) {
        engine::logError("match: a reconnect message without its record; the match resumes as set up");
        // True ends the waiting: the message is consumed, and asking again would not bring its
        // record.
        return true;
    }
    const RoomReconnectRecord& record = *message->reconnect;
    // The room's record is copied into the writer's own message type, so the state code does not
    // depend on the room service.
    ReconnectMessage state;
    for (const RoomReconnectRecord::Player& player : record.players) {
        ReconnectPlayerState seat;
        seat.player = player.userId;
        seat.soldiers = player.soldiers;
        seat.totalSoldiers = player.totalSoldiers;
        seat.artifice = player.artifice;
        seat.passOutCount = player.passOutCount;
        seat.diceId = player.diceId;
        seat.snapshotValue = player.restCountA;
        seat.evenOddRestCount = player.restCountB;
        for (const RoomGeneralSummary& general : player.generals) {
            ReconnectGeneralState g;
            // The target field has 16 bits, so general ids have to fit in 0 to 65535.
            g.generalId = static_cast<std::uint16_t>(general.generalId);
            g.strength = general.strength;
            g.intellect = general.intellect;
            g.hp = general.hp;
            g.maxHp = general.maxHp;
            seat.generals.push_back(g);
        }
        state.players.push_back(seat);
    }
    for (const RoomReconnectRecord::Fortress& fortress : record.fortresses) {
        state.fortresses.push_back({fortress.fortressId, fortress.owner, fortress.soldiers, fortress.size});
    }
    state.firstSeat = record.firstSeat;
    state.round = record.round;
    state.currentSeat = record.currentSeat;
    state.recruitingSoldiers = record.recruitingSoldiers;
    // Applied in one call before anything visible is touched, because the bankruptcy check and the
    // library loop below work on the restored state.
    m_writer->UpdateDataFromReconnectInfo(state);

    GamePlayers* pieces = GetPieces();
    if (pieces != nullptr) pieces->SetVisible(true);
    for (const RoomReconnectRecord::Player& player : record.players) {
        // A user without a piece is skipped for the placing but still goes through the bankruptcy
        // check.
        PlayerLayer* piece = pieces != nullptr ? pieces->GetPlayer(player.userId) : nullptr;
        if (piece != nullptr) {
            piece->SetTileCoord(
                engine::Vec2(static_cast<float>(player.tileX), static_cast<float>(player.tileY)));
        }
        // Players who were already out get their mark on the panel again, since the interface was
        // built fresh for this rejoin.
        if (m_rules && m_rules->CheckBankruptcy(player.userId, false) && m_objects.inGameUI != nullptr) {
            m_objects.inGameUI->showBankruptcy(player.userId);
        }
    }
    MapLogic* board = m_objects.mapLogic;
    if (board != nullptr) {
        board->SetBGImage(record.backgroundMapId);
        board->SetPoisonAnimation(record.poisoned ? "contaminate" : "idle");
    }
    // 0 means that no fortress is recruiting.
    if (record.recruitingFortress != 0) m_writer->RecruitingFortress(record.recruitingFortress);
    if (m_rules) {
        // Needs the restored owners, so it follows the state update; marking the rules as rejoined
        // comes after their own recomputation.
        m_rules->UpdateFortressColor();
        m_rules->RejoinWinningCondition();
        m_rules->SetRejoined(true);
    }
    // The board was loaded in its starting form, so libraries, chests and the soldier count are
    // copied onto it from the restored state.
    if (board != nullptr) {
        for (const GamePlayingData::_GAMELIBRARYDATA& library : m_playingData->GetLibraryDataContainer()) {
            board->changeLibraryValueByIndex(library.cell, library.amount, library.kind, library.amount,
                                             library.kind, 3, 0);
        }
        for (const GamePlayingData::_GAMETREASURECHESTDATA& chest :
             m_playingData->GetTreasureChestDataContainer()) {
            board->setTreasureChest(chest.cell, chest.value);
        }
        board->setSoldierCount(m_playingData->GetRecruitingMilitary());
    }
    return true;
}
