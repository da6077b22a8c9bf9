/*
 * Drives one in-process application through an online match, a frame at a time, as a small state
 * machine. StepFrame enters the client's context, advances the seeded random source, runs one
 * director frame and then lets the current phase look at the services or the scene and do at most
 * one player's action. Phases lead from the web login to the match and back to the lobby, and a
 * refusal or a wait that runs out ends the client with a failure text. The free functions at the
 * end compare traffic totals, so that a runner can tell when a frame's messages have all arrived.
 */
#include "Support/OnlineClient.h"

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
// Waits of the screens' part, in frames: a login, a room, the players of a room.
constexpr std::uint64_t kLoginFrames = 45 * 60;
// Counted in stepped frames, not in wall time: 45 * 120 = 5400 frames stand for 120 seconds of
// game time, however quickly the runner steps them.
constexpr std::uint64_t kRoomFrames = 45 * 120;

// Works on the FileUtils, TextManager and DataManager of the current context, so the caller must
// have entered its context first. The paths are set before anything is read. A directory that
// can't be created raises nothing here, because the error goes into ec.
bool LoadData(const std::string& resources, const std::string& writable) {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.setResourceRoot(resources);
    std::error_code ec;
    std::filesystem::create_directories(writable, ec);
    files.setWritablePath(writable + "/");
    const bool texts = TextManager::Instance()->InitializeFromJSON(DataManager::kDataFolder, "systext.kxd",
                                                                   NOTIONAL_ENG, true);
    // InitializeData runs only if the JSON tables loaded. The tables are tried even when the texts
    // failed.
    const bool tables = DataManager::Instance()->InitializeFromJSON(DataManager::kDataFolder) &&
                        DataManager::Instance()->InitializeData();
    // The parsers are released before the result is looked at, so a failed load lets go of them
    // too.
    ReleaseParserManager();
    return texts && tables;
}

// The login platform as the platform manager gives it: the account's token.
class TokenPlatform : public IPlatformAccountValues {
public:
    // Keeps a copy of the account, so the values can be asked for at any time while this object
    // lives, without regard to the caller's account.
    explicit TokenPlatform(const TestAccount& account) : m_account(account) {}
    void FillPlatformValues(WebRequestParameters& values) override {
        values.platformKind = 1;
        values.accessToken = m_account.platformToken;
        values.nickname = m_account.user.nickname;
        // The id is built from the uid: uid 7 gives "u8-7", so accounts with different uids get
        // different ids.
        values.u8UserId = "u8-" + std::to_string(m_account.uid);
        values.u8Channel = "31";
    }

private:
    TestAccount m_account;
};

// Walks from the node up to its root. One invisible ancestor is enough to hide it, and the root
// must be running, so a button in a detached tree or in a scene that is not on stage counts as not
// shown. Null gives false.
bool IsShown(const engine::Node* node) {
    for (const engine::Node* n = node; n != nullptr; n = n->getParent()) {
        if (!n->isVisible()) return false;
        if (n->getParent() == nullptr) return n->isRunning();
    }
    return false;
}

// Presses the middle of the button through the touch dispatcher, as a finger would, instead of
// calling its handler. The button must not be null, and the client's context must be entered,
// since both the director and the dispatcher are looked up there.
void Tap(engine::ControlButton* button) {
    const engine::Size size = button->getContentSize();
    const engine::Vec2 design =
        button->convertToWorldSpace(engine::Vec2(size.width / 2.0f, size.height / 2.0f));
    // The dispatcher is fed window coordinates, so the point goes from the button's own space to
    // the world and then to the window.
    const engine::Vec2 window = engine::Director::getInstance().convertToUI(design);
    engine::TouchDispatcher& touches = engine::TouchDispatcher::getInstance();
    touches.handleTouches(engine::TouchPhase::Began, {engine::TouchPoint{0, window}});
    // The end has the same touch id and the same point as the beginning, which makes the pair one
    // tap without movement.
    touches.handleTouches(engine::TouchPhase::Ended, {engine::TouchPoint{0, window}});
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// One client

class OnlineClient::Application {
public:
    using Options = OnlineClientOptions;

    // The context is created first and entered only in the body. The callbacks are set before
    // Launch, because Launch hands m_watch to the session as its observer. If Launch fails, the
    // object still exists, already done and carrying the failure.
    explicit Application(const Options& options)
        : m_options(options),
          m_context(engine::context::create()),
          m_transcript(m_out),
          m_watch(m_transcript, options.labels) {
        m_watch.onStart = [this] { MatchStarted(); };
        m_watch.onReply = [this](EReply::Type kind) {
            if (kind == EReply::SystemMessage) m_outcome.sawNotice = true;
        };
        engine::context::Scope scope(m_context);
        m_running = Launch();
        if (!m_running) Fail("its application did not start");
    }

    // Everything that reaches into the context's singletons is taken down in this body, while the
    // scope holds. The members' own destructors run after the scope has been left.
    ~Application() {
        engine::context::Scope scope(m_context);
        // The flow is a member of this object, so the session must not keep pointing to it. The
        // former flow is put back only if ours is still the installed one.
        if (ScreenFlow::Get() == &m_flow) ScreenFlow::Install(m_flow.inner);
        if (GameManager::HasInstance()) {
            GameManager* session = GameManager::Instance();
            // The observer goes before EndGame, so ending a match that is still running can't
            // write to the transcript through m_watch.
            session->SetMatchObserver(nullptr);
            if (session->GetGameType() != GameManager::EGameType::None) session->EndGame();
            session->SetRulesFactory(nullptr);
        }
        m_app.reset();
        // The services may already be gone, for instance through the tear-down entry that Launch
        // registers for them; HasInstance keeps this from creating or destroying them again.
        if (ServiceSystem::HasInstance()) {
            NetworkServices::Uninstall();
            ServiceSystem::Instance()->Destroy();
            ServiceSystem::DestroyInstance();
        }
        engine::HttpClient::destroyInstance();
        // MatchRandom holds a plain pointer to m_random, which is destroyed right after this body,
        // so the pointer is cleared first.
        MatchRandom::SetSource(nullptr);
        testsupport::ReleaseContextObjects();
    }

    engine::context::Id Context() const { return m_context; }
    bool IsDone() const { return m_done; }
    const OnlineClientOutcome& Outcome() const { return m_outcome; }
    std::string TranscriptText() const { return m_out.str(); }
    // True from the moment the match has been readied, so the loading of the play scene counts as
    // well. It turns false again when the client is done.
    bool InMatch() const { return m_phase == Phase::Match; }
    // It has had its seat in the room (a quick match answered), now or before.
    bool Seated() const { return m_seated; }
    // Whether it may ask for a quick match yet: the clients take their seats one after another, in the
    // order of their numbers, so that the seats (and with them the turn order) do not hang on which
    // login happened to end first.
    void AllowMatching(bool allowed) { m_mayMatch = allowed; }

    // The order matters: the random source's clock moves first so that the frame runs at its new
    // time, and Screens comes last so that the player reacts to what this frame brought. A client
    // that is done or did not start ignores the call, and its frame count stands still.
    void StepFrame() {
        if (m_done || !m_running) return;
        engine::context::Scope scope(m_context);
        m_random->Advance(kStep);
        engine::Director::getInstance().mainLoop(kStep);
        ++m_outcome.frames;
        Screens();
    }

    void MarkSilence(Clock::time_point when) { m_silence = when; }

private:
    // The local seat's automatic play once the match has started (the transcript is the watch's).
    void MatchStarted() {
        // Only the Auto seat kind switches automatic dice on; for another kind the setting made in
        // Launch stays.
        if (m_options.seat.type == SeatKind::Auto) GameManager::Instance()->SetAutoDice(true);
        // The clock counts the match's own frames, not the logins and the loading before them, whose
        // frames vary with the load (the battles' seeds do not follow the clock: they follow the match).
        if (!m_rejoin) m_random->RestartClock();
    }

    // The usual way is Login, AutoLogin, Lobby, Matching, then Room or WaitingRoom, then Match and
    // Done. A rejoin goes from Matching straight to Match, and Fail jumps to Done from any phase.
    enum class Phase { Login, AutoLogin, Lobby, Matching, Room, WaitingRoom, Loading, Match, Done };

    // Builds the application in dependency order: data, random source, platform values, manager
    // entries, the application itself, then the hooks on its session, and at last the first scene.
    // It returns false when the data does not load, the hub's map row is missing or the
    // application's run gives a non-zero result.
    bool Launch() {
        if (!LoadData(m_options.resources, m_options.writable)) return false;
        // The call both checks and sets. With two clients and a row that asks for four players it
        // returns 4 and leaves 2 in this context's table; only 0, for a missing row, stops the
        // launch.
        if (m_options.lobbyHub) {
            // The hub's quick match asks for the player count of its map's row: as many as the clients.
            if (testsupport::QuickMatchPlayers(m_options.players) == 0) return false;
        }
        TextManager::Instance()->SetLocationCode(NOTIONAL_ENG);
        // Owned here but handed to MatchRandom as a plain pointer, so it has to live until the
        // destructor clears that source.
        m_random = std::make_unique<SeededMatchRandom>(m_options.seed);
        // A battle it draws is drawn as the server draws it, whatever the frames the network took.
        m_random->SeedBattlesFromProgress(m_options.matchSeed);
        MatchRandom::SetSource(m_random.get());
        m_platform = std::make_unique<TokenPlatform>(m_options.account);
        // The entries have to be in place before the AppDelegate below is created and run.
        // MessageManager is entered ahead of ServiceSystem, whose start function already uses it
        // for the timeouts and the application version.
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
                // Zero leaves the connection's own timeouts alone. Otherwise minimum and maximum
                // are the same, which fixes the time to a lost connection, and pings go out four
                // times within it but not more often than every 50 ms: 1000 gives 250, while 120
                // would give 30 and is raised to 50.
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
                // The account gets a plain pointer, so m_platform must outlive the services; the
                // destructor's body removes these before the member goes.
                account.SetPlatformValues(m_platform.get());
                // The hub's way connects to the game server the lobby server answers its quick match with.
                if (m_options.lobbyHub) return;
                // The destination is captured by value, so the room can ask for it at any later
                // time without reaching back into this object.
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
        session->SetMatchObserver(&m_watch);
        if (m_options.waitingRoom) {
            // Install returns the flow that was there before. SeedingFlow forwards to inner
            // without a null check, so the session takes that place when there was none.
            m_flow.inner = ScreenFlow::Install(&m_flow);
            if (m_flow.inner == nullptr) m_flow.inner = session;
            // Seeding waits until the match is readied because the seed depends on the room
            // number, which is not known before the client has a room. The same match seed and
            // room number go into the call in the other ways to a match.
            m_flow.beforeReady = [this] {
                MatchRandom::Srand48(
                    testsupport::MatchBoardSeed(m_options.matchSeed, TheRoom().roomInfo.roomNumber));
            };
        }
        const SeatKind seat = m_options.seat;
        // The local seat's controller as an offline match makes it: automatic play or the policy.
        SeatPlan plan;
        // The local player's colour is not known until the match starts, so all the colours get
        // the same seat kind and the lookup fits whichever one it turns out to be.
        for (int colour = 0; colour < SeatPlan::kSeats; ++colour)
            plan.Set(colour, seat);
        // Both lambdas hold their own copy of the plan, so rules made later do not depend on this
        // function's local variable.
        session->SetRulesFactory([plan](int type, _GAMEOBJECT_SET* objects) {
            std::shared_ptr<GameLogicBase> rules = MakeGameLogic(type, objects);
            if (rules != nullptr) {
                rules->SetPlayerLogicMaker([plan](const GamePlayerData& record, _GAMEOBJECT_SET* set,
                                                  ArtificeEvent& hand) -> std::shared_ptr<PlayerLogic> {
                    // Only the local player gets a controller from the plan. For the others the
                    // maker returns null, as their moves do not come from this client's seat.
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
        // Each tap on a result screen becomes a transcript line, so the way out of the match is
        // recorded together with the match.
        m_tapper.SetReport([this](int kind, const std::string& member,
                                  const std::vector<std::pair<std::string, std::string>>& labels) {
            m_transcript.Note(ResultScreenTapper::Line(kind, member, labels));
        });
        engine::Director& director = engine::Director::getInstance();
        // If nothing is on stage yet, one frame is run first, so that the scene changes below
        // start from a director that has already stepped.
        if (director.getRunningScene() == nullptr) director.mainLoop(kStep);
        // A starting seed for the draws before the match. The rejoin, the Room phase and the
        // seeding flow each set the board seed again just before ReadyGame.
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

    // The first failure wins: later calls return at once and can't overwrite its reason. The
    // transcript is copied as it stands at that moment, while the session itself is left for the
    // destructor to end.
    void Fail(const std::string& why) {
        if (m_done) return;
        m_outcome.failure = why;
        m_outcome.transcript = m_out.str();
        m_done = true;
        m_phase = Phase::Done;
    }

    // Both the wait counter and the one-request flag belong to a phase, so a new phase begins with
    // a full wait and may send its own request.
    void Enter(Phase phase) {
        m_phase = phase;
        m_waited = 0;
        m_asked = false;
    }

    // Counts one frame per call and fails the client on the call that reaches the limit: with
    // 5400, the first 5399 calls return false and the next one returns true. A caller that goes on
    // after it must test the result.
    bool Waited(std::uint64_t limit, const char* what) {
        if (++m_waited < limit) return false;
        Fail(std::string("no answer while ") + what);
        return true;
    }

    // Drops the room's pushes the waiting room would show.
    void DrainRoomMessages() {
        // Messages are taken one by one for each kind until null comes back, so several of a kind
        // that arrived in the same frame are all removed.
        IRoomService* room = OnlineServices::Room();
        for (int kind : {1, 2, 3, 4, 5, 8, 11, 12, 14})
            while (room->TakeMessage(kind) != nullptr) {
            }
    }

    // Runs once after each director frame. Each phase first sends its request, then looks at the
    // answer in later frames, and a change of phase takes effect in the next frame.
    void Screens() {
        // On the hub's way an empty scene is on stage until the login is over, so nothing else
        // would pump the services and the login would not get on.
        if (m_options.lobbyHub && (m_phase == Phase::Login || m_phase == Phase::AutoLogin))
            ServiceSystem::Instance()->Update(kStep);
        switch (m_phase) {
            case Phase::Login: {
                Account& account = TheAccount();
                // m_asked lets the request go out once. The return matters too: the command is
                // first looked at in the next frame, after the services have had time to work on
                // it.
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
                // Being logged in is enough by itself: the client goes on even if the command is
                // not marked done or its status is not 1. Without it, the wait lasts until the
                // command is done.
                if (account.command != AccountType::kDoneCommand && !account.userInfo.loggedIn) {
                    Waited(kLoginFrames, "logging in at the lobby");
                    return;
                }
                if (account.status != 1 && !account.userInfo.loggedIn) return Fail("the lobby login failed");
                // The hub's scene comes only now, with the account logged in. On the other way the
                // lobby scene has been running since Launch.
                if (m_options.lobbyHub) GameManager::Instance()->ChangeScene(NEXT_SCENE_LOBBY, false);
                Enter(Phase::Lobby);
                return;
            }
            case Phase::Lobby: {
                // The lists of the login come in the frames after it; a running match is among them.
                if (++m_waited < 10) return;
                GameRoom& room = TheRoom();
                // A game address left in the account means that a match of this account is still
                // running, which calls for a rejoin instead of a new quick match.
                const bool running = !TheAccount().playingGameAddress.empty();
                if (m_options.lobbyHub) {
                    HubQuickMatch();
                    return;
                }
                // Waiting for one's turn concerns new seats only. A client with a running match
                // has its seat already and may go back at once.
                if (!running && !m_mayMatch) return;
                if (running) {
                    // Remembered for the rest of the run: the match then keeps the random source's
                    // clock as it is, and Match looks for the join control.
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
                // Here the hub talks to the room service itself, so the client reads the outcome
                // from the screen and not from the room's command.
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
                    // The seed is set before ReadyGame because the board's draws follow from it.
                    // The call uses the room number, so it can't be made before the room has
                    // answered.
                    MatchRandom::Srand48(
                        testsupport::MatchBoardSeed(m_options.matchSeed, room.roomInfo.roomNumber));
                    GameManager::Instance()->ReadyGame(GameManager::EGameType::Reconnect, room.roomInfo.mapId,
                                                       0);
                    GameManager::Instance()->ChangeScene(NEXT_SCENE_PLAY, true);
                    Enter(Phase::Match);
                    return;
                }
                // Set on getting the room, not on starting the match, so the runner can already
                // let the next client ask while this one waits.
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
                // Looked for ahead of the other work of this phase: once loading starts, the ready
                // and start requests no longer matter. The message's value goes on to ReadyGame as
                // its option.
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
                // The limit covers the whole stay in the room, so a player who does not come or
                // does not get ready ends in this failure too.
                if (Waited(kRoomFrames, "waiting in the room")) return;
                // Nobody gets ready before the room is full: with players at 3 and two seated, the
                // client just waits.
                if (room.GetUserCount() < m_options.players) return;
                const _ClientInfo* owner = room.GetOwnerClientInfo();
                const bool own = owner != nullptr && owner->uid == room.LocalUid();
                // A member reports ready once. The owner starts only when all are ready, so it may
                // pass here for many frames before its single request. After either one, the
                // client waits for the loading message.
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
        // Null whenever another scene, no layer or another screen is up, so callers can ask in any
        // frame and take null as not there yet.
        auto* scene = dynamic_cast<LobbyScene*>(engine::Director::getInstance().getRunningScene());
        return scene != nullptr && scene->GetLayer() != nullptr
                   ? dynamic_cast<LobbyUI*>(scene->GetLayer()->GetScreen())
                   : nullptr;
    }

    // In the hub: once its start-up is over and nothing is under way, the multiplayer button is tapped
    // (when this client's turn to take a seat has come).
    void HubQuickMatch() {
        LobbyUI* hub = Hub();
        // Each part can hold back a tap: the start-up steps, a state other than idle, a page about
        // to open or a playing indicator.
        const bool idle = hub != nullptr && hub->GetInitStep() == LOBBY_INIT_DONE &&
                          hub->GetLobbyState() == LOBBY_STATE_IDLE && hub->IsReady() &&
                          !hub->IsPagePending() && !IndicatorManager::Instance()->IsPlaying();
        auto* button = hub != nullptr
                           ? dynamic_cast<engine::ControlButton*>(hub->GetMember("_btnGameMultiStart"))
                           : nullptr;
        // One frame in which the button can't be pressed puts the count back to zero, so the
        // reaction time is made up of consecutive pressable frames.
        if (!idle || button == nullptr || !button->isEnabled() || !IsShown(button)) {
            m_startFrames = 0;
            if (Waited(kLoginFrames, "the lobby hub starting up") && hub != nullptr) {
                // Waited has already stored the failure text by now, so this adds the hub's step
                // and state to it. Without a hub there is nothing to add.
                m_outcome.failure += " (hub step " + std::to_string(hub->GetInitStep()) + ", state " +
                                     std::to_string(hub->GetLobbyState()) + ")";
            }
            return;
        }
        // The turn is tested first, so the frames are not counted while the client must wait, and
        // the reaction time starts when its turn comes.
        if (!m_mayMatch || ++m_startFrames < ResultScreenTapper::kReactionFrames) return;
        Tap(button);
        m_startFrames = 0;
        Enter(Phase::Matching);
    }

    // The waiting room's screen, once the room scene runs it.
    static GameRoomUI* RoomScreen() {
        // The same lookup as Hub, for the room scene. Matching also uses it as the sign that the
        // hub's quick match has led to a room.
        auto* scene = dynamic_cast<GameRoomScene*>(engine::Director::getInstance().getRunningScene());
        return scene != nullptr && scene->GetLayer() != nullptr
                   ? dynamic_cast<GameRoomUI*>(scene->GetLayer()->GetScreen())
                   : nullptr;
    }

    // In the waiting room: its seat table and count-down go to the transcript as they change; once every
    // player has a seat a member taps ready and the owner, when its start is enabled, taps start. The
    // room itself readies the match when the start-loading message comes.
    void WaitingRoom() {
        // A game type other than None means that the room has readied the match. It is tested
        // before the wait is counted, so a match that starts in the last allowed frame is not
        // taken for a failure.
        if (GameManager::Instance()->GetGameType() != GameManager::EGameType::None) {
            Enter(Phase::Match);
            return;
        }
        if (Waited(kRoomFrames, "waiting in the waiting room")) return;
        GameRoomUI* screen = RoomScreen();
        if (screen == nullptr || screen->GetScreenState() != GameRoomUI::STATE_IN_ROOM) return;
        std::vector<std::string> lines = screen->DescribeSeats();
        std::string countDown;
        // The count-down, when there is one, is the last line; rfind with position 0 tests whether
        // the line begins with that text. It is split off so that a changing count does not write
        // the whole seat table again.
        if (!lines.empty() && lines.back().rfind("room: count-down", 0) == 0) {
            countDown = lines.back();
            lines.pop_back();
        }
        // One changed line writes the complete table again, so each block in the transcript can be
        // read by itself.
        if (lines != m_roomSeats) {
            for (const std::string& line : lines)
                m_transcript.Note(line);
            m_roomSeats = lines;
        }
        if (countDown != m_roomCountDown) {
            // The end of a count-down is remembered but not written. If the same line shows up
            // again later, it therefore differs from the empty one and is written once more.
            if (!countDown.empty()) m_transcript.Note(countDown);
            m_roomCountDown = countDown;
        }
        // Nothing is tapped before all the seats are taken, and after one tap this client is
        // finished with the button. The transcript lines above still go on.
        if (TheRoom().GetUserCount() < m_options.players || m_tapped) return;
        engine::ControlButton* start = screen->GetStartButton();
        // The same button is used for getting ready and for starting. For the owner it becomes
        // enabled later, so the check also makes it wait for the others.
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
        // The shared pointer keeps the rules alive through this call, even if a tap below made the
        // session drop them. It can be null outside a match.
        const std::shared_ptr<GameLogicBase> rules = session->GetRules();
        // Taking the seat back after a rejoin: the join control of the local panel, once shown.
        if (m_rejoin && rules != nullptr) {
            if (auto* hud = dynamic_cast<InGameUI*>(session->GetObjectSet()->inGameUI)) {
                InGameUiItem* local = hud->GetLocalItem();
                engine::ControlButton* join = local != nullptr ? local->GetJoinButton() : nullptr;
                const auto* online = dynamic_cast<const GameLogic*>(rules.get());
                // The frame count stands last in the condition, so only frames in which the
                // control can be pressed add to it. After a tap it starts from zero, and the tap
                // is repeated as long as no replay has been requested.
                if (join != nullptr && online != nullptr && !online->IsReplayRequested() &&
                    join->isEnabled() && IsShown(join) &&
                    ++m_joinFrames >= ResultScreenTapper::kReactionFrames) {
                    Tap(join);
                    m_joinFrames = 0;
                }
            }
        }
        // The stretch between the last move and the transcript's end. Missing rules count as
        // ending as well, because the result screens may still be up when they are gone.
        const bool ending = m_transcript.Started() && !m_transcript.Ended() &&
                            (rules == nullptr || rules->GetStatus() == GameLogicBase::EGameStatus::End ||
                             rules->GetStatus() == GameLogicBase::EGameStatus::CheckGameFinish);
        if (ending && session->GetPlayLayer() != nullptr) m_tapper.Update(session->GetPlayLayer());
        // Both must hold: the transcript has its end and the session has let go of the game. A
        // scene change may still be under way then, so the next test waits for the lobby or the
        // login scene.
        if (!m_transcript.Ended() || session->GetGameType() != GameManager::EGameType::None) return;
        // Out of the match: back in the lobby after its end, or sent back by a notice.
        const engine::Scene* scene = director.getRunningScene();
        const bool lobby = dynamic_cast<const LobbyScene*>(scene) != nullptr;
        const bool login = dynamic_cast<const LoginScene*>(scene) != nullptr;
        if (!lobby && !login) return;
        m_outcome.backFromMatch = true;
        m_outcome.backInHub = lobby && Hub() != nullptr;
        // A proper end needs three things: the lobby and not the login scene, a winning kind in
        // the transcript, and no system message during the match.
        m_outcome.endedProperly = lobby && m_transcript.WinningKind() >= 0 && !m_outcome.sawNotice;
        // A default time point means that MarkSilence was not called. The span is measured on the
        // steady clock in real seconds, not in frames.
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
    // True at first, so a client that runs without others to wait for needs no call to
    // AllowMatching.
    bool m_mayMatch = true;
    Phase m_phase = Phase::Login;
    std::uint64_t m_waited = 0;
    bool m_asked = false;
    int m_joinFrames = 0;
    bool m_tapped = false;
    // Shared by the hub's multiplayer button and the room's start button. The hub puts it back to
    // zero when it taps, so the room starts counting afresh.
    int m_startFrames = 0;
    std::vector<std::string> m_roomSeats;
    std::string m_roomCountDown;
    testsupport::SeedingFlow m_flow;
    Clock::time_point m_silence;
    // The order of these three members matters: the transcript is built on the stream and the
    // watch on the transcript, and members are constructed in the order they are declared.
    std::ostringstream m_out;
    MatchTranscript m_transcript;
    testsupport::TranscriptWatch m_watch;
    ResultScreenTapper m_tapper;
    std::unique_ptr<SeededMatchRandom> m_random;
    std::unique_ptr<TokenPlatform> m_platform;
    std::unique_ptr<AppDelegate> m_app;
    OnlineClientOutcome m_outcome;
};

// ---------------------------------------------------------------------------------------------------

OnlineClient::OnlineClient(const OnlineClientOptions& options)
    : m_app(std::make_unique<Application>(options)) {}
// Defined here because the unique_ptr needs the complete Application to delete it, and the header
// only declares that class.
OnlineClient::~OnlineClient() = default;
engine::context::Id OnlineClient::Context() const {
    return m_app->Context();
}
bool OnlineClient::IsDone() const {
    return m_app->IsDone();
}
const OnlineClientOutcome& OnlineClient::Outcome() const {
    return m_app->Outcome();
}
std::string OnlineClient::TranscriptText() const {
    return m_app->TranscriptText();
}
bool OnlineClient::InMatch() const {
    return m_app->InMatch();
}
bool OnlineClient::Seated() const {
    return m_app->Seated();
}
void OnlineClient::AllowMatching(bool allowed) {
    m_app->AllowMatching(allowed);
}
void OnlineClient::StepFrame() {
    m_app->StepFrame();
}
void OnlineClient::MarkSilence(Clock::time_point when) {
    m_app->MarkSilence(when);
}

namespace testsupport {

// The start callback runs first, so the client restarts its clock before anything is written. The
// labels follow and must be set before the transcript hears of the start, since they name the
// seats in it. They are found by uid and stored by colour; a uid without a label is passed over.
void TranscriptWatch::OnMatchStarted(const GamePlayingData& match, const MapLogic* board) {
    if (onStart) onStart();
    for (const auto& entry : match.GetPlayerDataMap()) {
        auto label = m_labels.find(entry.first);
        if (label != m_labels.end()) m_transcript.SetSeatLabel(entry.second.GetColor(), label->second);
    }
    m_transcript.OnMatchStarted(match, board);
}

void TranscriptWatch::OnReply(EReply::Type kind, const IReplyData& data, const GamePlayingData& match) {
    // The callback comes before the transcript, so a system message is already noted in the
    // outcome when its line is written.
    if (onReply) onReply(kind);
    m_transcript.OnReply(kind, data, match);
}

void TranscriptWatch::OnFrame(const GamePlayingData& match, const GameLogicBase* rules,
                              const _GAMEOBJECT_SET& objects) {
    m_transcript.OnFrame(match, rules, objects);
}

void TranscriptWatch::OnStateChanged(const MatchStateChange& change, const GamePlayingData& match) {
    m_transcript.OnStateChanged(change, match);
}

void TranscriptWatch::OnMatchEnded(const GamePlayingData& match) {
    m_transcript.OnMatchEnded(match);
}

void TranscriptWatch::OnMatchAbandoned(int gameId) {
    m_transcript.OnMatchAbandoned(gameId);
}

// Enters the given context for the length of the call, so one runner can ask about several
// applications in turn. Without a message manager the two connections keep their default values.
ApplicationTraffic TrafficOf(engine::context::Id context) {
    engine::context::Scope scope(context);
    ApplicationTraffic traffic;
    if (MessageManager::HasInstance()) {
        const NetworkManager& network = MessageManager::Instance()->GetNetworkManager();
        traffic.lobby = network.GetTraffic(MessageManager::LOBBY_SERVER);
        traffic.game = network.GetTraffic(MessageManager::GAME_SERVER);
    }
    engine::HttpClient* http = engine::HttpClient::getInstance();
    // Settled means that no request is running and each pending one is ready: two pending and two
    // ready pass, two pending and one ready do not.
    traffic.webSettled = http->getRunningCount() == 0 && http->getPendingCount() == http->getReadyCount();
    return traffic;
}

// Compares sums, since a server counts its traffic over all clients: if two clients sent 10 and 12
// messages to the lobby, the lobby must have received 22. The answer holds for the moment of the
// call, so a caller that gets false has to read the traffic again.
bool NetworkQuiet(const std::vector<ApplicationTraffic>& applications, LoopbackServer& lobby,
                  bool lobbySilent, GameTestServer& game, bool gameSilent) {
    if (game.HasWork()) return false;
    struct Side {
        std::uint64_t sent = 0;
        std::uint64_t received = 0;
    };
    Side toLobby;
    Side toGame;
    for (const ApplicationTraffic& application : applications) {
        // A connection in transition makes the totals unreliable, so one of them is enough to
        // answer no. For a side that is silent this is not asked.
        if ((!lobbySilent && !application.lobby.settled) || (!gameSilent && !application.game.settled))
            return false;
        // Only live connections go into the sums, so they can be compared with what the server
        // counts for its clients.
        if (application.lobby.live) {
            toLobby.sent += application.lobby.sent;
            toLobby.received += application.lobby.received;
        }
        if (application.game.live) {
            toGame.sent += application.game.sent;
            toGame.received += application.game.received;
        }
        if (!application.webSettled) return false;
    }
    if (!lobbySilent) {
        const LoopbackServer::Traffic server = lobby.GetTraffic();
        // The comparison is crosswise: what the server received against what the clients sent, and
        // the other way round. A difference in either direction means that something is still on
        // its way.
        if (server.waiting != 0 || server.received != toLobby.sent || server.sent != toLobby.received)
            return false;
    }
    if (gameSilent) return true;
    const LoopbackServer::Traffic server = game.Transport().GetTraffic();
    return server.waiting == 0 && server.received == toGame.sent && server.sent == toGame.received;
}

// Reads or changes the loaded table of the current context, so each application needs its own
// call. The result is the count before the change, which a caller can pass back later to restore
// it.
int QuickMatchPlayers(int players) {
    const auto* table = DataManager::Instance()->GetTable<SingleScenarioData>("singlescenario");
    const _SINGLESCENARIO_DATA* row =
        table != nullptr ? table->GetDataByIndex(LobbyUI::kQuickMatchMap) : nullptr;
    // The id is compared too, so a row that does not belong to the quick match's map is neither
    // read nor changed.
    if (row == nullptr || row->id != LobbyUI::kQuickMatchMap) return 0;
    const int was = row->matchPlayerNum;
    // The table gives out const rows, so the cast is needed to write. The change is made in place
    // and holds for later readers of this row in the same context; zero or a negative number only
    // reads.
    if (players > 0) const_cast<_SINGLESCENARIO_DATA*>(row)->matchPlayerNum = players;
    return was;
}

}  // namespace testsupport
