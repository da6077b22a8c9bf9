#include "Support/OnlineMatch.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <sstream>
#include <thread>

#include "Common/Classes/App/AppDelegate.h"
#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Game/Logic/AIPlayerLogic.h"
#include "Common/Classes/Game/Logic/GameLogicBase.h"
#include "Common/Classes/Game/Logic/Modes/GameLogic.h"
#include "Common/Classes/Game/Match/MatchTranscript.h"
#include "Common/Classes/Game/Match/ResultScreenTapper.h"
#include "Common/Classes/Game/Match/SeededMatchRandom.h"
#include "Common/Classes/Game/Scene/ContainerLayers.h"
#include "Common/Classes/Game/Scene/GameLogicFactory.h"
#include "Common/Classes/Game/Scene/GameManager.h"
#include "Common/Classes/Game/Scene/GameScenes.h"
#include "Common/Classes/Game/UI/GameRoom/GameRoomUI.h"
#include "Common/Classes/Game/UI/InGame/DiceBoard.h"
#include "Common/Classes/Game/UI/InGame/InGameUI.h"
#include "Common/Classes/Game/UI/InGame/InGameUiItem.h"
#include "Common/Classes/Game/UI/Lobby/LobbyServices.h"
#include "Common/Classes/Game/UI/Lobby/LobbyUI.h"
#include "Common/Classes/Game/UI/ScreenFlow.h"
#include "Common/Classes/Manager/IndicatorManager.h"
#include "Common/Classes/Manager/MessageManager.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Network/OnlineServiceAdapters.h"
#include "Common/Classes/Network/ServiceSystem.h"
#include "Common/Classes/Util/DeploymentConfig.h"
#include "Common/Classes/Util/JSONParser.h"
#include "Engine/Base/Context.h"
#include "Engine/Base/Log.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Network/HttpClient.h"
#include "Engine/Platform/FileUtils.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/TouchDispatcher.h"
#include "Support/GameServer.h"
#include "Support/LobbyServer.h"
#include "Support/MatchReferee.h"
#include "Support/Web/WebTestServer.h"

namespace {

using testsupport::TestAccount;
using Clock = std::chrono::steady_clock;

constexpr float kStep = 1.0f / 45.0f;
constexpr std::uint32_t kFirstUid = 4101;
// Waits of the screens' part, in frames: a login, a room, the players of a room.
constexpr std::uint64_t kLoginFrames = 45 * 60;
constexpr std::uint64_t kRoomFrames = 45 * 120;
// A silent server: the game's own connection time-out when none is given (its longest), and how long
// after it the clients may take to give their notice and leave.
constexpr std::uint32_t kGameTimeoutMs = 20000;
constexpr std::uint32_t kSilenceMarginMs = 15000;

bool LoadData(const std::string& resources, const std::string& writable) {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.setResourceRoot(resources);
    std::error_code ec;
    std::filesystem::create_directories(writable, ec);
    files.setWritablePath(writable + "/");
    const bool texts = TextManager::Instance()->InitializeFromJSON(DataManager::kDataFolder, "systext.kxd",
                                                                   NOTIONAL_ENG, true);
    const bool tables = DataManager::Instance()->InitializeFromJSON(DataManager::kDataFolder) &&
                        DataManager::Instance()->InitializeData();
    ReleaseParserManager();
    return texts && tables;
}

// The login platform as the platform manager gives it: the account's token.
class TokenPlatform : public IPlatformAccountValues {
public:
    explicit TokenPlatform(const TestAccount& account) : m_account(account) {}
    void FillPlatformValues(WebRequestParameters& values) override {
        values.platformKind = 1;
        values.accessToken = m_account.platformToken;
        values.nickname = m_account.user.nickname;
        values.u8UserId = "u8-" + std::to_string(m_account.uid);
        values.u8Channel = "31";
    }

private:
    TestAccount m_account;
};

bool IsShown(const engine::Node* node) {
    for (const engine::Node* n = node; n != nullptr; n = n->getParent()) {
        if (!n->isVisible()) return false;
        if (n->getParent() == nullptr) return n->isRunning();
    }
    return false;
}

void Tap(engine::ControlButton* button) {
    const engine::Size size = button->getContentSize();
    const engine::Vec2 design =
        button->convertToWorldSpace(engine::Vec2(size.width / 2.0f, size.height / 2.0f));
    const engine::Vec2 window = engine::Director::getInstance().convertToUI(design);
    engine::TouchDispatcher& touches = engine::TouchDispatcher::getInstance();
    touches.handleTouches(engine::TouchPhase::Began, {engine::TouchPoint{0, window}});
    touches.handleTouches(engine::TouchPhase::Ended, {engine::TouchPoint{0, window}});
}

// The session's scene flow, with the match's board seed drawn just before the waiting room readies the
// match (as the harness does itself when it readies it).
class SeedingFlow : public IScreenFlow {
public:
    IScreenFlow* inner = nullptr;
    std::function<void()> beforeReady;
    int GetGameType() const override { return inner->GetGameType(); }
    void ReadyGame(int type, int gameId, int option) override {
        if (beforeReady) beforeReady();
        inner->ReadyGame(type, gameId, option);
    }
    void ChangeScene(int next, bool withTip) override { inner->ChangeScene(next, withTip); }
    void ShowLoginScene() override { inner->ShowLoginScene(); }
    void ShowIntroScene(int scenarioId) override { inner->ShowIntroScene(scenarioId); }
    void ShowGameRoomScene(int gameId, int roomValue) override {
        inner->ShowGameRoomScene(gameId, roomValue);
    }
    engine::Node* GetCountDownNode(int player) override { return inner->GetCountDownNode(player); }
};

}  // namespace

// ---------------------------------------------------------------------------------------------------
// One client

class OnlineClient : public IMatchObserver {
public:
    struct Options {
        int index = 1;  // 1-based
        TestAccount account;
        SeatKind seat;
        long seed = 1;
        long matchSeed = 1;  // the match's seed, shared by every application of the match
        std::string resources;
        std::string writable;
        std::string gameHost = "127.0.0.1";
        int gamePort = 0;
        int mapId = 0;
        int players = 2;
        bool waitingRoom = false;
        bool lobbyHub = false;
        std::uint32_t connectionTimeoutMs = 0;
        std::map<int, std::string> labels;  // uid -> what plays that seat
    };

    explicit OnlineClient(const Options& options)
        : m_options(options), m_context(engine::context::create()), m_transcript(m_out) {
        engine::context::Scope scope(m_context);
        m_running = Launch();
        if (!m_running) Fail("its application did not start");
    }

    ~OnlineClient() override {
        engine::context::Scope scope(m_context);
        if (ScreenFlow::Get() == &m_flow) ScreenFlow::Install(m_flow.inner);
        if (GameManager::HasInstance()) {
            GameManager* session = GameManager::Instance();
            session->SetMatchObserver(nullptr);
            if (session->GetGameType() != GameManager::EGameType::None) session->EndGame();
            session->SetRulesFactory(nullptr);
        }
        m_app.reset();
        if (ServiceSystem::HasInstance()) {
            NetworkServices::Uninstall();
            ServiceSystem::Instance()->Destroy();
            ServiceSystem::DestroyInstance();
        }
        engine::HttpClient::destroyInstance();
        MatchRandom::SetSource(nullptr);
        testsupport::ReleaseContextObjects();
    }

    engine::context::Id Context() const { return m_context; }
    bool IsDone() const { return m_done; }
    const OnlineClientOutcome& Outcome() const { return m_outcome; }
    std::string TranscriptText() const { return m_out.str(); }
    bool InMatch() const { return m_phase == Phase::Match; }
    // It has had its seat in the room (a quick match answered), now or before.
    bool Seated() const { return m_seated; }
    // Whether it may ask for a quick match yet: the clients take their seats one after another, in the
    // order of their numbers, so that the seats (and with them the turn order) do not hang on which
    // login happened to end first.
    void AllowMatching(bool allowed) { m_mayMatch = allowed; }

    // The traffic of its connection of that name.
    NetworkManager::Traffic Traffic(const std::string& name) {
        engine::context::Scope scope(m_context);
        if (!MessageManager::HasInstance()) return NetworkManager::Traffic();
        return MessageManager::Instance()->GetNetworkManager().GetTraffic(name);
    }
    // Its web requests are all answered.
    bool WebSettled() {
        engine::context::Scope scope(m_context);
        engine::HttpClient* http = engine::HttpClient::getInstance();
        return http->getRunningCount() == 0 && http->getPendingCount() == http->getReadyCount();
    }

    void StepFrame() {
        if (m_done || !m_running) return;
        engine::context::Scope scope(m_context);
        m_random->Advance(kStep);
        engine::Director::getInstance().mainLoop(kStep);
        ++m_outcome.frames;
        Screens();
    }

    void MarkSilence(Clock::time_point when) { m_silence = when; }

    // IMatchObserver: the transcript, and the local seat's automatic play once the match has started.
    void OnMatchStarted(const GamePlayingData& match, const MapLogic* board) override {
        if (m_options.seat.type == SeatKind::Auto) GameManager::Instance()->SetAutoDice(true);
        // The clock counts the match's own frames, not the logins and the loading before them, whose
        // frames vary with the load (the battles' seeds do not follow the clock: they follow the match).
        if (!m_rejoin) m_random->RestartClock();
        for (const auto& entry : match.GetPlayerDataMap()) {
            auto label = m_options.labels.find(entry.first);
            if (label != m_options.labels.end())
                m_transcript.SetSeatLabel(entry.second.GetColor(), label->second);
        }
        m_transcript.OnMatchStarted(match, board);
    }
    void OnReply(EReply::Type kind, const IReplyData& data, const GamePlayingData& match) override {
        if (kind == EReply::SystemMessage) m_outcome.sawNotice = true;
        m_transcript.OnReply(kind, data, match);
    }
    void OnFrame(const GamePlayingData& match, const GameLogicBase* rules,
                 const _GAMEOBJECT_SET& objects) override {
        m_transcript.OnFrame(match, rules, objects);
    }
    // The changes the client's rules make themselves (a toll, a tribute, a lap's salary) have lines of
    // their own, as offline.
    void OnStateChanged(const MatchStateChange& change, const GamePlayingData& match) override {
        m_transcript.OnStateChanged(change, match);
    }
    void OnMatchEnded(const GamePlayingData& match) override { m_transcript.OnMatchEnded(match); }
    void OnMatchAbandoned(int gameId) override { m_transcript.OnMatchAbandoned(gameId); }

private:
    enum class Phase { Login, AutoLogin, Lobby, Matching, Room, WaitingRoom, Loading, Match, Done };

    bool Launch() {
        if (!LoadData(m_options.resources, m_options.writable)) return false;
        if (m_options.lobbyHub) {
            // The hub's quick match asks for the player count of its map's row: as many as the clients.
            const auto* table = DataManager::Instance()->GetTable<SingleScenarioData>("singlescenario");
            const _SINGLESCENARIO_DATA* row =
                table != nullptr ? table->GetDataByIndex(LobbyUI::kQuickMatchMap) : nullptr;
            if (row == nullptr || row->id != LobbyUI::kQuickMatchMap) return false;
            const_cast<_SINGLESCENARIO_DATA*>(row)->matchPlayerNum = m_options.players;
        }
        TextManager::Instance()->SetLocationCode(NOTIONAL_ENG);
        m_random = std::make_unique<SeededMatchRandom>(m_options.seed);
        // A battle it draws is drawn as the server draws it, whatever the frames the network took.
        m_random->SeedBattlesFromProgress(m_options.matchSeed);
        MatchRandom::SetSource(m_random.get());
        m_platform = std::make_unique<TokenPlatform>(m_options.account);
        AppDelegate::ResetManagers();
        AppDelegate::SetManager(
            "MessageManager", [] { MessageManager::Instance()->Initialize(false); },
            [] {
                MessageManager::Instance()->Destroy();
                MessageManager::DestroyInstance();
            });
        const std::uint32_t timeout = m_options.connectionTimeoutMs;
        AppDelegate::SetManager(
            "ServiceSystem",
            [this, timeout] {
                if (timeout > 0) {
                    ENetTimeouts timeouts;
                    timeouts.minimumMs = timeout;
                    timeouts.maximumMs = timeout;
                    timeouts.pingIntervalMs = std::max<std::uint32_t>(50, timeout / 4);
                    MessageManager::Instance()->GetNetworkManager().SetConnectionTimeouts(timeouts);
                }
                MessageManager::Instance()->SetAppVersion("1.0.3");
                ServiceSystem::Instance()->Initialize();
                NetworkServices::Install();
                Account& account = ServiceSystem::Instance()->GetAccount();
                account.SetPlatformValues(m_platform.get());
                // The hub's way connects to the game server the lobby server answers its quick match with.
                if (m_options.lobbyHub) return;
                const RoomDestination destination{m_options.gameHost, m_options.gamePort, 0, 0};
                ServiceSystem::Instance()->GetRoom().SetLobbyDestination(
                    [destination] { return destination; });
            },
            [] {
                NetworkServices::Uninstall();
                ServiceSystem::Instance()->Destroy();
                ServiceSystem::DestroyInstance();
            });
        m_app = std::make_unique<AppDelegate>();
        if (m_app->run() != 0) return false;

        GameManager* session = GameManager::Instance();
        session->SetMatchObserver(this);
        if (m_options.waitingRoom) {
            m_flow.inner = ScreenFlow::Install(&m_flow);
            if (m_flow.inner == nullptr) m_flow.inner = session;
            m_flow.beforeReady = [this] {
                MatchRandom::Srand48(
                    testsupport::MatchBoardSeed(m_options.matchSeed, TheRoom().roomInfo.roomNumber));
            };
        }
        const SeatKind seat = m_options.seat;
        // The local seat's controller as an offline match makes it: automatic play or the policy.
        SeatPlan plan;
        for (int colour = 0; colour < SeatPlan::kSeats; ++colour)
            plan.Set(colour, seat);
        session->SetRulesFactory([plan](int type, _GAMEOBJECT_SET* objects) {
            std::shared_ptr<GameLogicBase> rules = MakeGameLogic(type, objects);
            if (rules != nullptr) {
                rules->SetPlayerLogicMaker([plan](const GamePlayerData& record, _GAMEOBJECT_SET* set,
                                                  ArtificeEvent& hand) -> std::shared_ptr<PlayerLogic> {
                    if (record.GetType() != EPlayerType::Local) return nullptr;
                    return plan.MakeController(record, set, hand, [](bool fight) {
                        GameManager::Instance()->EndPreWaitBattleAction(fight);
                    });
                });
            }
            return rules;
        });
        session->SetAutoDice(m_options.seat.type == SeatKind::Auto);
        DiceBoard::SetRising(true);
        m_tapper.SetReport([this](int kind, const std::string& member,
                                  const std::vector<std::pair<std::string, std::string>>& labels) {
            std::ostringstream text;
            text << "screen";
            if (kind != 0) text << " " << kind;
            text << ":";
            for (const auto& label : labels)
                text << " " << label.first << "=\"" << label.second << "\"";
            text << " -> " << member;
            m_transcript.Note(text.str());
        });
        engine::Director& director = engine::Director::getInstance();
        if (director.getRunningScene() == nullptr) director.mainLoop(kStep);
        MatchRandom::Srand48(static_cast<long>(MatchRandom::Time()));
        if (m_options.lobbyHub) {
            // The hub enters once the account has logged in (as after a login screen); the client pumps
            // the services meanwhile.
            director.replaceScene(engine::Scene::create());
            return true;
        }
        // The lobby's screens are not part of this build; the lobby scene pumps the services meanwhile.
        session->ChangeScene(NEXT_SCENE_LOBBY, false);
        return true;
    }

    Account& TheAccount() { return ServiceSystem::Instance()->GetAccount(); }
    GameRoom& TheRoom() { return ServiceSystem::Instance()->GetRoom(); }

    void Fail(const std::string& why) {
        if (m_done) return;
        m_outcome.failure = why;
        m_outcome.transcript = m_out.str();
        m_done = true;
        m_phase = Phase::Done;
    }

    void Enter(Phase phase) {
        m_phase = phase;
        m_waited = 0;
        m_asked = false;
    }

    bool Waited(std::uint64_t limit, const char* what) {
        if (++m_waited < limit) return false;
        Fail(std::string("no answer while ") + what);
        return true;
    }

    // Drops the room's pushes the waiting room would show.
    void DrainRoomMessages() {
        IRoomService* room = OnlineServices::Room();
        for (int kind : {1, 2, 3, 4, 5, 8, 11, 12, 14})
            while (room->TakeMessage(kind) != nullptr) {
            }
    }

    void Screens() {
        if (m_options.lobbyHub && (m_phase == Phase::Login || m_phase == Phase::AutoLogin))
            ServiceSystem::Instance()->Update(kStep);
        switch (m_phase) {
            case Phase::Login: {
                Account& account = TheAccount();
                if (!m_asked) {
                    account.PlatformLogin();
                    m_asked = true;
                    return;
                }
                if (account.command != AccountType::kDoneCommand) {
                    Waited(kLoginFrames, "logging in on the web");
                    return;
                }
                if (account.status != 1) return Fail("the web login failed");
                Enter(Phase::AutoLogin);
                return;
            }
            case Phase::AutoLogin: {
                Account& account = TheAccount();
                if (!m_asked) {
                    account.PlatformAutoLogin("eng", m_options.account.user.countryCode);
                    m_asked = true;
                    return;
                }
                if (account.command != AccountType::kDoneCommand && !account.userInfo.loggedIn) {
                    Waited(kLoginFrames, "logging in at the lobby");
                    return;
                }
                if (account.status != 1 && !account.userInfo.loggedIn) return Fail("the lobby login failed");
                if (m_options.lobbyHub) GameManager::Instance()->ChangeScene(NEXT_SCENE_LOBBY, false);
                Enter(Phase::Lobby);
                return;
            }
            case Phase::Lobby: {
                // The lists of the login come in the frames after it; a running match is among them.
                if (++m_waited < 10) return;
                GameRoom& room = TheRoom();
                const bool running = !TheAccount().playingGameAddress.empty();
                if (m_options.lobbyHub) {
                    HubQuickMatch();
                    return;
                }
                if (!running && !m_mayMatch) return;
                if (running) {
                    m_rejoin = true;
                    m_outcome.rejoined = true;
                    room.JoinRoom(true);
                } else {
                    room.QuickMatch(m_options.mapId, m_options.players);
                }
                Enter(Phase::Matching);
                return;
            }
            case Phase::Matching: {
                GameRoom& room = TheRoom();
                if (m_options.lobbyHub) {
                    // The hub changes to the waiting room once the room service has the seat.
                    if (RoomScreen() != nullptr) {
                        m_seated = true;
                        Enter(Phase::WaitingRoom);
                        return;
                    }
                    Waited(kRoomFrames, "the hub's quick match");
                    return;
                }
                DrainRoomMessages();
                if (room.command != GameRoomType::kDoneCommand) {
                    Waited(kRoomFrames, "waiting for a room");
                    return;
                }
                if (room.status != 1) return Fail("the room was refused");
                if (m_rejoin) {
                    MatchRandom::Srand48(
                        testsupport::MatchBoardSeed(m_options.matchSeed, room.roomInfo.roomNumber));
                    GameManager::Instance()->ReadyGame(GameManager::EGameType::Reconnect, room.roomInfo.mapId,
                                                       0);
                    GameManager::Instance()->ChangeScene(NEXT_SCENE_PLAY, true);
                    Enter(Phase::Match);
                    return;
                }
                m_seated = true;
                if (m_options.waitingRoom) {
                    // The player's way: the room scene, whose screen is the waiting room.
                    engine::Director::getInstance().replaceScene(GameRoomScene::Scene());
                    Enter(Phase::WaitingRoom);
                    return;
                }
                Enter(Phase::Room);
                return;
            }
            case Phase::WaitingRoom:
                WaitingRoom();
                return;
            case Phase::Room: {
                GameRoom& room = TheRoom();
                IRoomService* rooms = OnlineServices::Room();
                if (auto loading = rooms->TakeMessage(GameRoomType::EMessage::LoadingStarts)) {
                    DrainRoomMessages();
                    MatchRandom::Srand48(
                        testsupport::MatchBoardSeed(m_options.matchSeed, room.roomInfo.roomNumber));
                    // The board of the players seated, as the waiting room and the game server take it.
                    GameManager::Instance()->ReadyGame(GameManager::EGameType::Multiplayer,
                                                       GameRoomType::MatchMapId(room.GetUserCount()),
                                                       loading->value);
                    GameManager::Instance()->ChangeScene(NEXT_SCENE_PLAY, true);
                    Enter(Phase::Match);
                    return;
                }
                DrainRoomMessages();
                if (Waited(kRoomFrames, "waiting in the room")) return;
                if (room.GetUserCount() < m_options.players) return;
                const _ClientInfo* owner = room.GetOwnerClientInfo();
                const bool own = owner != nullptr && owner->uid == room.LocalUid();
                if (!own && !m_asked) {
                    room.ReadyGame({});
                    m_asked = true;
                } else if (own && !m_asked && room.IsAllReady()) {
                    room.StartLoading({});
                    m_asked = true;
                }
                return;
            }
            case Phase::Match:
                Match();
                return;
            default:
                return;
        }
    }

    // The lobby hub, once the lobby scene runs it.
    static LobbyUI* Hub() {
        auto* scene = dynamic_cast<LobbyScene*>(engine::Director::getInstance().getRunningScene());
        return scene != nullptr && scene->GetLayer() != nullptr
                   ? dynamic_cast<LobbyUI*>(scene->GetLayer()->GetScreen())
                   : nullptr;
    }

    // In the hub: once its start-up is over and nothing is under way, the multiplayer button is tapped
    // (when this client's turn to take a seat has come).
    void HubQuickMatch() {
        LobbyUI* hub = Hub();
        const bool idle = hub != nullptr && hub->GetInitStep() == LOBBY_INIT_DONE &&
                          hub->GetLobbyState() == LOBBY_STATE_IDLE && hub->IsReady() &&
                          !hub->IsPagePending() && !IndicatorManager::Instance()->IsPlaying();
        auto* button = hub != nullptr
                           ? dynamic_cast<engine::ControlButton*>(hub->GetMember("_btnGameMultiStart"))
                           : nullptr;
        if (!idle || button == nullptr || !button->isEnabled() || !IsShown(button)) {
            m_startFrames = 0;
            if (Waited(kLoginFrames, "the lobby hub starting up") && hub != nullptr) {
                m_outcome.failure += " (hub step " + std::to_string(hub->GetInitStep()) + ", state " +
                                     std::to_string(hub->GetLobbyState()) + ")";
            }
            return;
        }
        if (!m_mayMatch || ++m_startFrames < ResultScreenTapper::kReactionFrames) return;
        Tap(button);
        m_startFrames = 0;
        Enter(Phase::Matching);
    }

    // The waiting room's screen, once the room scene runs it.
    static GameRoomUI* RoomScreen() {
        auto* scene = dynamic_cast<GameRoomScene*>(engine::Director::getInstance().getRunningScene());
        return scene != nullptr && scene->GetLayer() != nullptr
                   ? dynamic_cast<GameRoomUI*>(scene->GetLayer()->GetScreen())
                   : nullptr;
    }

    // In the waiting room: its seat table and count-down go to the transcript as they change; once every
    // player has a seat a member taps ready and the owner, when its start is enabled, taps start. The
    // room itself readies the match when the start-loading message comes.
    void WaitingRoom() {
        if (GameManager::Instance()->GetGameType() != GameManager::EGameType::None) {
            Enter(Phase::Match);
            return;
        }
        if (Waited(kRoomFrames, "waiting in the waiting room")) return;
        GameRoomUI* screen = RoomScreen();
        if (screen == nullptr || screen->GetScreenState() != GameRoomUI::STATE_IN_ROOM) return;
        std::vector<std::string> lines = screen->DescribeSeats();
        std::string countDown;
        if (!lines.empty() && lines.back().rfind("room: count-down", 0) == 0) {
            countDown = lines.back();
            lines.pop_back();
        }
        if (lines != m_roomSeats) {
            for (const std::string& line : lines)
                m_transcript.Note(line);
            m_roomSeats = lines;
        }
        if (countDown != m_roomCountDown) {
            if (!countDown.empty()) m_transcript.Note(countDown);
            m_roomCountDown = countDown;
        }
        if (TheRoom().GetUserCount() < m_options.players || m_tapped) return;
        engine::ControlButton* start = screen->GetStartButton();
        if (start == nullptr || !start->isEnabled() || !IsShown(start)) {
            m_startFrames = 0;
            return;
        }
        if (++m_startFrames < ResultScreenTapper::kReactionFrames) return;
        Tap(start);
        m_tapped = true;
    }

    void Match() {
        GameManager* session = GameManager::Instance();
        engine::Director& director = engine::Director::getInstance();
        const std::shared_ptr<GameLogicBase> rules = session->GetRules();
        // Taking the seat back after a rejoin: the join control of the local panel, once shown.
        if (m_rejoin && rules != nullptr) {
            if (auto* hud = dynamic_cast<InGameUI*>(session->GetObjectSet()->inGameUI)) {
                InGameUiItem* local = hud->GetLocalItem();
                engine::ControlButton* join = local != nullptr ? local->GetJoinButton() : nullptr;
                const auto* online = dynamic_cast<const GameLogic*>(rules.get());
                if (join != nullptr && online != nullptr && !online->IsReplayRequested() &&
                    join->isEnabled() && IsShown(join) &&
                    ++m_joinFrames >= ResultScreenTapper::kReactionFrames) {
                    Tap(join);
                    m_joinFrames = 0;
                }
            }
        }
        const bool ending = m_transcript.Started() && !m_transcript.Ended() &&
                            (rules == nullptr || rules->GetStatus() == GameLogicBase::EGameStatus::End ||
                             rules->GetStatus() == GameLogicBase::EGameStatus::CheckGameFinish);
        if (ending && session->GetPlayLayer() != nullptr) m_tapper.Update(session->GetPlayLayer());
        if (!m_transcript.Ended() || session->GetGameType() != GameManager::EGameType::None) return;
        // Out of the match: back in the lobby after its end, or sent back by a notice.
        const engine::Scene* scene = director.getRunningScene();
        const bool lobby = dynamic_cast<const LobbyScene*>(scene) != nullptr;
        const bool login = dynamic_cast<const LoginScene*>(scene) != nullptr;
        if (!lobby && !login) return;
        m_outcome.backFromMatch = true;
        m_outcome.backInHub = lobby && Hub() != nullptr;
        m_outcome.endedProperly = lobby && m_transcript.WinningKind() >= 0 && !m_outcome.sawNotice;
        if (m_silence != Clock::time_point()) {
            m_outcome.secondsToLeave = std::chrono::duration<double>(Clock::now() - m_silence).count();
        }
        m_outcome.transcript = m_out.str();
        m_done = true;
        m_phase = Phase::Done;
    }

    Options m_options;
    engine::context::Id m_context;
    bool m_running = false;
    bool m_done = false;
    bool m_rejoin = false;
    bool m_seated = false;
    bool m_mayMatch = true;
    Phase m_phase = Phase::Login;
    std::uint64_t m_waited = 0;
    bool m_asked = false;
    int m_joinFrames = 0;
    bool m_tapped = false;
    int m_startFrames = 0;
    std::vector<std::string> m_roomSeats;
    std::string m_roomCountDown;
    SeedingFlow m_flow;
    Clock::time_point m_silence;
    std::ostringstream m_out;
    MatchTranscript m_transcript;
    ResultScreenTapper m_tapper;
    std::unique_ptr<SeededMatchRandom> m_random;
    std::unique_ptr<TokenPlatform> m_platform;
    std::unique_ptr<AppDelegate> m_app;
    OnlineClientOutcome m_outcome;
};

// ---------------------------------------------------------------------------------------------------
// The match

int OnlineMatchSetup::MapFor(int clients) {
    switch (clients) {
        case 3:
            return 103;
        case 4:
            return 101;
        default:
            return 102;
    }
}

bool OnlineMatchSetup::ThroughWaitingRoom() const {
    // The waiting room starts the board of its seat count, and the game server plays that board too.
    return waitingRoom || lobbyHub;
}

bool OnlineMatchOutcome::AllEndedProperly() const {
    return !clients.empty() && std::all_of(clients.begin(), clients.end(),
                                           [](const auto& client) { return client.endedProperly; });
}

bool OnlineMatch::Check(const OnlineMatchSetup& setup, std::string* error) {
    auto refuse = [error](const std::string& why) {
        if (error != nullptr) *error = why;
        return false;
    };
    if (setup.clients < OnlineMatchSetup::kMinClients || setup.clients > OnlineMatchSetup::kMaxClients)
        return refuse("an online match has 2 to 4 clients");
    if (setup.seats.size() > static_cast<std::size_t>(setup.clients))
        return refuse("more seat kinds than clients");
    for (const SeatKind& seat : setup.seats) {
        if (seat.type != SeatKind::Auto && seat.type != SeatKind::Computer)
            return refuse("a client's seat plays on automatic play (auto) or a computer policy");
    }
    if (setup.killClient < 0 || setup.killClient > setup.clients) return refuse("no such client to kill");
    if (setup.lobbyHub && setup.killClient > 0) return refuse("a match from the lobby hub kills no client");
    if (setup.resources.empty()) return refuse("no asset folder");
    return true;
}

std::vector<std::string> OnlineMatch::SharedLines(const std::string& transcript) {
    std::vector<std::string> lines;
    std::istringstream in(transcript);
    std::string line;
    while (std::getline(in, line)) {
        // A client's own result screens show its own rewards; its seat lines say which seat is its own.
        // The waiting room's lines say which seat is its own too, and its count-down is its own.
        if (line.find(": screen") != std::string::npos || line.rfind("seat ", 0) == 0 ||
            line.rfind("room: ", 0) == 0)
            continue;
        // A cell's step is its place in the client's own ring of the board, which each client walks with
        // draws of its own at the forks: the cell is the same, its step need not be.
        const std::size_t step = line.find(" step ");
        if (step != std::string::npos) {
            const std::size_t end = line.find(' ', step + 6);
            if (end != std::string::npos) line.erase(step + 1, end - step);
        }
        lines.push_back(line);
    }
    // Within one turn a client sees a remote walk end as the seat's next reply comes, or after it: the
    // lines of a turn (those with the same round and seat) are compared in a fixed order.
    auto turnOf = [](const std::string& text) {
        const std::size_t colon = text.find(": ");
        return text.rfind('r', 0) == 0 && colon != std::string::npos ? text.substr(0, colon) : std::string();
    };
    for (std::size_t begin = 0; begin < lines.size();) {
        const std::string turn = turnOf(lines[begin]);
        std::size_t end = begin + 1;
        while (!turn.empty() && end < lines.size() && turnOf(lines[end]) == turn)
            ++end;
        std::sort(lines.begin() + static_cast<long>(begin), lines.begin() + static_cast<long>(end));
        begin = end;
    }
    return lines;
}

namespace {

// The servers and the clients of one match.
class Harness {
public:
    explicit Harness(const OnlineMatchSetup& setup) : m_setup(setup) {}

    bool Start(std::string* error) {
        const DeploymentConfig saved = DeploymentConfig::Current();
        m_saved = saved;
        PacketKeyTable keys;
        if (!keys.Fill(saved.packetKeyTable)) {
            *error = "the deployment settings hold no packet key table";
            return false;
        }
        m_book = std::make_shared<testsupport::TestAccountBook>();
        for (int k = 0; k < m_setup.clients; ++k) {
            TestAccount account = testsupport::MakeSampleAccount(kFirstUid + static_cast<std::uint32_t>(k),
                                                                 "Player" + std::to_string(k + 1));
            // Far enough in the story that the hub locks no menu (its multiplayer button among them).
            if (m_setup.lobbyHub) account.user.storyStage = LobbyUI::kLastLockingStage + 1;
            m_book->Add(account);
            m_accounts.push_back(account);
        }
        m_authority = std::make_unique<morvel::test::TestAuthority>();
        m_web = std::make_unique<morvel::test::WebTestServer>(*m_authority, saved.webParameterKey);
        m_lobby = std::make_unique<testsupport::LobbyTestServer>(m_book, keys);
        m_game = std::make_unique<testsupport::GameTestServer>(m_book, keys);
        if (!m_lobby->Start() || !m_game->Start()) {
            *error = "the loopback servers could not start";
            return false;
        }
        m_web->serveLoadBalancer("127.0.0.1", m_lobby->Port());
        m_lobby->SetGameServer({"127.0.0.1", m_game->Port()});
        m_web->serveAccountCalls(m_book);
        DeploymentConfig config = saved;
        config.webBaseUrl = m_web->address() + "/";
        config.webTrustedCertificates = m_authority->certificateFile();
        DeploymentConfig::Install(config);
        m_installed = true;
        if (m_setup.addedDelayMs > 0) {
            m_lobby->Transport().SetAddedDelay(m_setup.addedDelayMs);
            m_game->Transport().SetAddedDelay(m_setup.addedDelayMs);
        }
        testsupport::RefereeOptions options;
        options.resources = m_setup.resources;
        options.writable = m_setup.writable + "/server";
        options.seed = m_setup.seed;
        m_game->SetRefereeMaker(
            [this, options](const testsupport::MatchStart& start, testsupport::IMatchOutput& out) {
                auto referee = std::make_unique<testsupport::MatchReferee>(start, out, options);
                m_referee = referee.get();
                return std::unique_ptr<testsupport::IMatchReferee>(std::move(referee));
            });
        for (int k = 1; k <= m_setup.clients; ++k)
            m_clients.push_back(MakeClient(k, 0));
        m_seated.assign(m_clients.size(), false);
        return true;
    }

    ~Harness() {
        m_clients.clear();
        m_retired.clear();
        m_game.reset();
        m_lobby.reset();
        m_web.reset();
        m_authority.reset();
        if (m_installed) DeploymentConfig::Install(m_saved);
    }

    std::unique_ptr<OnlineClient> MakeClient(int index, int generation) {
        OnlineClient::Options options;
        options.index = index;
        options.account = m_accounts[static_cast<std::size_t>(index - 1)];
        if (static_cast<std::size_t>(index - 1) < m_setup.seats.size()) {
            options.seat = m_setup.seats[static_cast<std::size_t>(index - 1)];
        } else {
            options.seat.type = SeatKind::Auto;
        }
        options.seed = m_setup.seed * 7919 + index * 31 + generation;
        options.matchSeed = m_setup.seed;
        options.resources = m_setup.resources;
        options.writable = m_setup.writable + "/client" + std::to_string(index) +
                           (generation > 0 ? "-" + std::to_string(generation) : std::string());
        options.gamePort = m_game->Port();
        options.mapId = OnlineMatchSetup::MapFor(m_setup.clients);
        options.players = m_setup.clients;
        options.connectionTimeoutMs = m_setup.connectionTimeoutMs;
        options.waitingRoom = m_setup.ThroughWaitingRoom();
        options.lobbyHub = m_setup.lobbyHub;
        for (int k = 0; k < m_setup.clients; ++k) {
            SeatKind seat;
            seat.type = SeatKind::Auto;
            if (static_cast<std::size_t>(k) < m_setup.seats.size())
                seat = m_setup.seats[static_cast<std::size_t>(k)];
            options.labels[static_cast<int>(m_accounts[static_cast<std::size_t>(k)].uid)] =
                "client " + std::to_string(k + 1) + " (" + seat.Name() + ")";
        }
        return std::make_unique<OnlineClient>(options);
    }

    OnlineMatchOutcome Run(const OnlineMatch::FrameObserver& observer) {
        OnlineMatchOutcome outcome;
        std::uint64_t frame = 0;
        bool silenced = false;
        Clock::time_point silenceDeadline;
        // Once the server is silent the clients wait on the wall clock (their connections' time-outs):
        // the frames go on past the cap until every client is out or the time-out and a margin are over.
        auto goOn = [&] {
            if (frame < m_setup.frameCap) return true;
            return silenced && Clock::now() < silenceDeadline;
        };
        while (goOn()) {
            bool allDone = true;
            for (std::size_t k = 0; k < m_clients.size(); ++k) {
                OnlineClient& client = *m_clients[k];
                client.AllowMatching(k == 0 || m_seated[k - 1]);
                client.StepFrame();
                m_seated[k] = m_seated[k] || client.Seated();
                allDone = allDone && client.IsDone();
            }
            if (m_referee != nullptr && !m_referee->IsOver()) m_referee->StepFrame(kStep);
            ++frame;
            if (observer) observer(frame);
            if (m_setup.killClient > 0 && frame == m_setup.killFrame) Kill(m_setup.killClient);
            if (m_setup.silenceFrame > 0 && frame == m_setup.silenceFrame && !silenced) {
                silenced = true;
                m_game->Transport().SetSilent(true);
                const Clock::time_point now = Clock::now();
                const std::uint32_t timeout =
                    m_setup.connectionTimeoutMs > 0 ? m_setup.connectionTimeoutMs : kGameTimeoutMs;
                silenceDeadline = now + std::chrono::milliseconds(timeout + kSilenceMarginMs);
                for (auto& client : m_clients)
                    client->MarkSilence(now);
            }
            Settle(silenced);
            if (allDone) break;
            // A silent server answers nothing: a frame need not run faster than the clients' clocks.
            if (silenced) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        outcome.frames = frame;
        for (std::size_t k = 0; k < m_clients.size(); ++k) {
            OnlineClientOutcome client = m_clients[k]->Outcome();
            if (!m_clients[k]->IsDone()) {
                client.transcript = m_clients[k]->TranscriptText();
                client.failure = "the match did not end within " + std::to_string(frame) + " frames";
            }
            outcome.clients.push_back(client);
        }
        if (m_referee != nullptr) outcome.refereeTranscript = m_referee->Transcript();
        Compare(outcome);
        return outcome;
    }

private:
    // Everything sent in this frame has arrived and been answered, or the wait ran out.
    void Settle(bool silenced) {
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(m_setup.settleTimeoutMs);
        int rounds = 0;
        while (true) {
            m_game->Pump();
            if (Quiet(silenced)) return;
            if (Clock::now() >= deadline) {
                if (!m_warnedSettle)
                    engine::logWarning("online match: a frame went on before the network settled");
                m_warnedSettle = true;
                return;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(rounds++ < 20 ? 20 : 200));
        }
    }

    bool Quiet(bool silenced) {
        if (m_game->HasWork()) return false;
        struct Side {
            std::uint64_t sent = 0;
            std::uint64_t received = 0;
        };
        Side lobby;
        Side game;
        for (auto& client : m_clients) {
            const NetworkManager::Traffic toLobby = client->Traffic(MessageManager::LOBBY_SERVER);
            const NetworkManager::Traffic toGame = client->Traffic(MessageManager::GAME_SERVER);
            if (!toLobby.settled || (!silenced && !toGame.settled)) return false;
            if (toLobby.live) {
                lobby.sent += toLobby.sent;
                lobby.received += toLobby.received;
            }
            if (toGame.live) {
                game.sent += toGame.sent;
                game.received += toGame.received;
            }
            if (!client->WebSettled()) return false;
        }
        const testsupport::LoopbackServer::Traffic lobbyServer = m_lobby->Transport().GetTraffic();
        if (lobbyServer.waiting != 0 || lobbyServer.received != lobby.sent ||
            lobbyServer.sent != lobby.received)
            return false;
        if (silenced) return true;
        const testsupport::LoopbackServer::Traffic gameServer = m_game->Transport().GetTraffic();
        return gameServer.waiting == 0 && gameServer.received == game.sent &&
               gameServer.sent == game.received;
    }

    void Kill(int index) {
        auto& slot = m_clients[static_cast<std::size_t>(index - 1)];
        if (slot == nullptr) return;
        // Its application ends at once; a new one logs the same account in.
        m_retired.push_back(std::move(slot));
        m_retired.back().reset();
        slot = MakeClient(index, ++m_generations);
    }

    void Compare(OnlineMatchOutcome& outcome) const {
        outcome.agree = false;
        if (outcome.clients.empty()) return;
        const std::vector<std::string> first = OnlineMatch::SharedLines(outcome.clients.front().transcript);
        int rounds = 0;
        for (const std::string& line : first) {
            if (line.rfind("end: after ", 0) == 0) rounds = std::atoi(line.c_str() + 11);
        }
        outcome.rounds = rounds;
        for (std::size_t k = 1; k < outcome.clients.size(); ++k) {
            std::vector<std::string> other = OnlineMatch::SharedLines(outcome.clients[k].transcript);
            // A client that rejoined saw the match from its return: its own opening and the turn it came
            // back in (which it saw only in part) are left out, and the rest is the end of the others'.
            std::size_t offset = 0;
            if (outcome.clients[k].rejoined) {
                AlignRejoined(first, &other, &offset);
                if (other.empty()) {
                    outcome.agreement = "online: the clients disagree: client " + std::to_string(k + 1) +
                                        " saw no whole turn after its return as client 1 saw it";
                    return;
                }
            }
            const std::size_t count = std::max(first.size() - std::min(offset, first.size()), other.size());
            for (std::size_t line = 0; line < count; ++line) {
                const std::string* a = offset + line < first.size() ? &first[offset + line] : nullptr;
                const std::string* b = line < other.size() ? &other[line] : nullptr;
                if (a != nullptr && b != nullptr && *a == *b) continue;
                std::ostringstream text;
                text << "online: the clients disagree: client " << k + 1
                     << " differs from client 1 at its line " << line + 1 << ": \""
                     << (b != nullptr ? *b : std::string("(no line)")) << "\" against \""
                     << (a != nullptr ? *a : std::string("(no line)")) << "\"";
                const_cast<OnlineMatchOutcome&>(outcome).agreement = text.str();
                return;
            }
        }
        std::ostringstream text;
        text << "online: " << outcome.clients.size() << " clients, every client saw the same " << first.size()
             << " lines of " << rounds << " rounds and the same final standings";
        outcome.agreement = text.str();
        outcome.agree = true;
    }

    // The round and seat of a turn's line ("r05 red"); empty for a line outside the turns.
    static std::string TurnOf(const std::string& text) {
        const std::size_t colon = text.find(": ");
        return text.rfind('r', 0) == 0 && colon != std::string::npos ? text.substr(0, colon) : std::string();
    }
    // The lines of one turn from begin: up to the first line of another turn.
    static std::size_t TurnEnd(const std::vector<std::string>& lines, std::size_t begin) {
        const std::string turn = TurnOf(lines[begin]);
        std::size_t end = begin + 1;
        while (end < lines.size() && !turn.empty() && TurnOf(lines[end]) == turn)
            ++end;
        return end;
    }
    // A rejoined client saw the match from its return: the turns around its return it saw only in part.
    // Its lines are cut to begin with its first turn that the first client saw the same, and *offset is
    // where that turn begins in the first client's lines (their end when there is none).
    static void AlignRejoined(const std::vector<std::string>& first, std::vector<std::string>* other,
                              std::size_t* offset) {
        for (std::size_t begin = 0; begin < other->size(); begin = TurnEnd(*other, begin)) {
            const std::string turn = TurnOf((*other)[begin]);
            if (turn.empty()) continue;
            const std::size_t end = TurnEnd(*other, begin);
            for (std::size_t at = 0; at < first.size(); ++at) {
                if (TurnOf(first[at]) != turn) continue;
                const std::size_t atEnd = TurnEnd(first, at);
                if (atEnd - at == end - begin && std::equal(first.begin() + static_cast<long>(at),
                                                            first.begin() + static_cast<long>(atEnd),
                                                            other->begin() + static_cast<long>(begin))) {
                    other->erase(other->begin(), other->begin() + static_cast<long>(begin));
                    *offset = at;
                    return;
                }
                break;
            }
        }
        other->clear();
        *offset = first.size();
    }

    OnlineMatchSetup m_setup;
    DeploymentConfig m_saved;
    bool m_installed = false;
    bool m_warnedSettle = false;
    int m_generations = 0;
    std::shared_ptr<testsupport::TestAccountBook> m_book;
    std::vector<TestAccount> m_accounts;
    std::unique_ptr<morvel::test::TestAuthority> m_authority;
    std::unique_ptr<morvel::test::WebTestServer> m_web;
    std::unique_ptr<testsupport::LobbyTestServer> m_lobby;
    std::unique_ptr<testsupport::GameTestServer> m_game;
    testsupport::MatchReferee* m_referee = nullptr;
    std::vector<std::unique_ptr<OnlineClient>> m_clients;
    std::vector<bool> m_seated;  // each client has had its seat (a client made again keeps it)
    std::vector<std::unique_ptr<OnlineClient>> m_retired;
};

}  // namespace

OnlineMatchOutcome OnlineMatch::Play(const OnlineMatchSetup& setup, const FrameObserver& observer) {
    // The waiting room is the room scene's screen for every client of this match.
    struct RoomScreen {
        explicit RoomScreen(bool on) : on(on) {
            if (on)
                ContainerScreens::Register(GameRoomUI::kLoaderName,
                                           [] { return static_cast<engine::Node*>(GameRoomUI::create()); });
        }
        ~RoomScreen() {
            if (on) ContainerScreens::Register(GameRoomUI::kLoaderName, nullptr);
        }
        bool on;
    } roomScreen(setup.ThroughWaitingRoom());
    // The hub's way: the lobby scene's screen is the hub, over the services of each client's own context.
    struct HubScreen {
        explicit HubScreen(bool on) : on(on) {
            if (!on) return;
            ContainerScreens::Register(LobbyUI::kLoaderName,
                                       [] { return static_cast<engine::Node*>(LobbyUI::create()); });
            previous = LobbyServices::Install(&services);
        }
        ~HubScreen() {
            if (!on) return;
            LobbyServices::Install(previous);
            ContainerScreens::Register(LobbyUI::kLoaderName, nullptr);
        }
        bool on;
        NetworkLobbyServices services;
        ILobbyServices* previous = nullptr;
    } hubScreen(setup.lobbyHub);
    Harness harness(setup);
    std::string error;
    if (!harness.Start(&error)) {
        OnlineMatchOutcome outcome;
        outcome.agreement = "online: " + error;
        return outcome;
    }
    return harness.Run(observer);
}

void OnlineMatch::Print(const OnlineMatchOutcome& outcome, std::ostream& out) {
    for (std::size_t k = 0; k < outcome.clients.size(); ++k) {
        std::istringstream in(outcome.clients[k].transcript);
        std::string line;
        while (std::getline(in, line))
            out << "c" << k + 1 << " " << line << "\n";
        if (!outcome.clients[k].failure.empty())
            out << "c" << k + 1 << " client: " << outcome.clients[k].failure << "\n";
    }
    out << outcome.agreement << "\n";
}
