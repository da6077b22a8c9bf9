/*
 * Runs one online match the way a client would, as a spectator whose session lives in its own
 * engine context, and uses it to decide when and how the players are answered. A player's request
 * enters by OnRequest and waits in m_pending until the spectator's match has reached that point;
 * Handle then puts it to the rules server, whose replies land in a scratch communicator. Flush
 * encodes those replies, sends them to the players and decodes the same bytes into the spectator's
 * session, so both sides follow one stream. The session's own rules call back through Listener,
 * which releases waiting throws, plays dropped seats and reports the hand-over and the finish.
 * StepFrame has to be called regularly: it drives the session, sends the board records once the
 * board is loaded and ages the waiting requests.
 */
#include "Support/MatchReferee.h"

#include <algorithm>
#include <filesystem>

#include "Common/Classes/App/AppDelegate.h"
#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Game/Communication/LocalListener.h"
#include "Common/Classes/Game/Logic/AIPlayerLogic.h"
#include "Common/Classes/Game/Logic/Map/MapLogic.h"
#include "Common/Classes/Game/Logic/Modes/GameLogic.h"
#include "Common/Classes/Game/Logic/NetworkPlayerLogic.h"
#include "Common/Classes/Game/Match/MatchTranscript.h"
#include "Common/Classes/Game/Match/SeededMatchRandom.h"
#include "Common/Classes/Game/Models/GamePlayers.h"
#include "Common/Classes/Game/Scene/GameManager.h"
#include "Common/Classes/Game/Scene/LocalAccountProfile.h"
#include "Common/Classes/Game/State/GamePlayingData.h"
#include "Common/Classes/Game/State/WritableGameDataAccessor.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Network/GameRoom.h"
#include "Common/Classes/Network/OnlineServiceAdapters.h"
#include "Common/Classes/Network/Replies/MatchReplies.h"
#include "Common/Classes/Network/Replies/RoomReplies.h"
#include "Common/Classes/Network/Requests/MatchRequests.h"
#include "Common/Classes/Network/Requests/RoomRequests.h"
#include "Common/Classes/Network/ServerListener.h"
#include "Common/Classes/Util/JSONParser.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/NotificationCenter.h"
#include "Engine/Base/Ref.h"
#include "Engine/Platform/FileUtils.h"
#include "Engine/Scene/Director.h"
#include "Engine/Sprites/Animation.h"
#include "Engine/Sprites/SpriteFrame.h"
#include "Engine/Sprites/Texture.h"
#include "Support/MatchReplyEncoder.h"

namespace testsupport {

namespace {

using Payload = ServerProtocol::_payload;

// The step of the single frame Launch may run to get a first scene; afterwards the caller of
// StepFrame chooses the step.
constexpr float kFrame = 1.0f / 45.0f;
constexpr int kSpectator = 0;    // the spectator's own user id: no seat of the match
constexpr int kCupItemKind = 6;  // an item of the account that is a cup
// Indexed by place in the final ranking, together with kRewardCoin: the winner gets 100 and 600,
// the fourth 30 and 150.
constexpr int kRewardExperience[4] = {100, 70, 50, 30};
constexpr int kRewardCoin[4] = {600, 450, 300, 150};
// The frames a player's choice waits for the spectator's match to come to it before it is answered anyway.
constexpr int kChoiceWaitFrames = 45 * 10;

// A refused reply is logged under its command number, which is why Reply must have a kCommand.
template <class Reply>
Payload Encode(const Reply& reply) {
    Payload payload{};
    if (!EncodeReply(reply, payload))
        engine::logError("game server: reply %u refused by its layout",
                         static_cast<unsigned>(Reply::kCommand));
    return payload;
}

// Clamps instead of wrapping: 300 becomes 255 and -5 becomes 0, where a bare cast would give 44
// and 251.
std::uint8_t Byte(int value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

// A cell coordinate of a request: two bytes, signed.
int Coordinate(int wire) {
    // The reader hands the two bytes over unsigned, so the sign has to be restored here: 65535
    // becomes -1, while 12 stays 12.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(wire));
}

// The session's board and pieces as the rules server reads them.
class SessionBoard : public ILocalRulesBoard {
public:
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
    // Built anew for each call, because the one SessionBoard is static and outlives any match; a
    // kept pointer would go stale with the session it came from. The object set is dereferenced
    // unchecked, so the rules may ask about the board only while the session has one.
    static MapLogicRulesBoard Board() {
        return MapLogicRulesBoard(GameManager::Instance()->GetObjectSet()->mapLogic);
    }
};

class SessionPieces : public ILocalRulesPieces {
public:
    // False without pieces, and the outputs are then left untouched, so a caller must test the
    // result before it reads the cells.
    bool GetCells(int player, engine::Vec2* cell, engine::Vec2* previous) const override {
        const GamePlayers* pieces = GameManager::Instance()->GetPieces();
        return pieces != nullptr && pieces->GetCells(player, cell, previous);
    }
};

// The spectator's room: the room's records, and nothing sent (it has no connection).
class SpectatorRoom : public NetworkRoomService {
public:
    using NetworkRoomService::NetworkRoomService;
    void FinishLoadig() override {}
};

// The spectator's rules: the online rules, that never give up waiting for a hand-over or a finish (the
// players are behind it, never the other way round), and whose seats can change hands.
class RefereeRules : public GameLogic {
public:
    using GameLogic::GameLogic;
    // The wait is zeroed ahead of the base update, so it can't add up from frame to frame and
    // reach the point where the online rules stop waiting. UpdateCheckGameFinish does the same for
    // the finish.
    void UpdateReadyForNext(float dt) override {
        m_replyWait = 0.0f;
        GameLogic::UpdateReadyForNext(dt);
    }
    void UpdateCheckGameFinish(float dt) override {
        m_replyWait = 0.0f;
        GameLogic::UpdateCheckGameFinish(dt);
    }
    // Gives the seat a new controller; a seat in the middle of an action is handed that action again.
    void Replace(int player, bool computer) {
        // Taken by reference, since the assignment below has to change the slot in m_players
        // itself.
        for (std::shared_ptr<PlayerLogic>& controller : m_players) {
            if (controller == nullptr || controller->GetPlayerIndex() != player) continue;
            // Action and state are read before the slot is overwritten; afterwards the controller
            // in it is the new one, which knows nothing of the interrupted action.
            const PlayerLogic::Action action = controller->GetAction();
            const int state = controller->GetState();
            std::shared_ptr<PlayerLogic> next;
            // The computer controller makes its choices itself and its requests come back through
            // Listener; the network controller waits for replies to what the player sends.
            if (computer) {
                next = std::make_shared<AIPlayerLogic>(AIPlayerLogic::EAIPlayer::Smart, m_objects,
                                                       m_artificeEvent);
            } else {
                next = std::make_shared<NetworkPlayerLogic>(m_objects, m_artificeEvent);
            }
            next->SetPlayerIndex(player);
            controller = next;
            // Only these three roles can owe the match something. RequestSent counts as unfinished
            // too: OnPlayerDropped throws the player's waiting requests away, so without a second
            // Progress nobody would make the choice and the match would stand still.
            const bool acting =
                player == m_currentPlayer || player == m_targetPlayer || player == m_revivalPlayer;
            if (acting && (state == PlayerLogic::EState::Acting || state == PlayerLogic::EState::RequestSent))
                next->Progress(action);
            return;
        }
    }
};

}  // namespace

// The listener of the spectator's communicator: its rules' requests. For a seat the rules play (a dropped
// player's) they are that seat's requests; for the others only the throw matters (the rules have come to
// it), and the hand-over and the finish of the spectator itself.
class MatchReferee::Listener : public GameCommunicator::ICommunicationListener {
public:
    Listener(GameCommunicator* owner, MatchReferee& referee)
        : ICommunicationListener(owner), m_referee(referee) {}

    // For a seat that a player holds, the arguments are ignored, because the real ones come with
    // the player's own DiceControl request; the call merely tells that the throw has been reached.
    void DiceNumber(int player, bool perfect, int bet, int zone) override {
        if (m_referee.IsPlayedByRules(player)) {
            Computer(player, 40, [=](LocalListener& r) { r.DiceNumber(player, perfect, bet, zone); });
        } else {
            m_referee.OnRulesAskDice(player);
        }
    }
    void ConflictWinner(int) override {}
    void Rest(int p) override {
        Computer(p, 52, [=](LocalListener& r) { r.Rest(p); });
    }
    void FortressManagement(int p, int f, int s) override {
        Computer(p, 42, [=](LocalListener& r) { r.FortressManagement(p, f, s); });
    }
    void TaxPayment(int p, int f) override {
        Computer(p, 44, [=](LocalListener& r) { r.TaxPayment(p, f); });
    }
    // The battle kind comes first here and in Nomination, so the seat to test is the second
    // argument, not the first.
    void Battle(int b, int p, int g, int f) override {
        Computer(p, 46, [=](LocalListener& r) { r.Battle(b, p, g, f); });
    }
    void Nomination(int b, int p, int g, int f) override {
        Computer(p, 46, [=](LocalListener& r) { r.Nomination(b, p, g, f); });
    }
    void CasinoStart(int p) override {
        Computer(p, 84, [=](LocalListener& r) { r.CasinoStart(p); });
    }
    void Casino(int p, int bowl) override {
        Computer(p, 64, [=](LocalListener& r) { r.Casino(p, bowl); });
    }
    void Book(int p) override {
        Computer(p, 66, [=](LocalListener& r) { r.Book(p); });
    }
    void ChangeArtifice(int p, bool replace) override {
        Computer(p, 92, [=](LocalListener& r) { r.ChangeArtifice(p, replace); });
    }
    void Artifice(int p, int a, bool use) override {
        Computer(p, 94, [=](LocalListener& r) { r.Artifice(p, a, use); });
    }
    void Warp(int p, int x, int y) override {
        Computer(p, 87, [=](LocalListener& r) { r.Warp(p, x, y); });
    }
    void MapWarp(int p, int x, int y) override {
        Computer(p, 158, [=](LocalListener& r) { r.MapWarp(p, x, y); });
    }
    void UpgradeFortress(int p, int x, int y) override {
        Computer(p, 125, [=](LocalListener& r) { r.UpgradeFortress(p, x, y); });
    }
    void RecruitingFortress(int p, int x, int y) override {
        Computer(p, 257, [=](LocalListener& r) { r.RecruitingFortress(p, x, y); });
    }
    void Steal(int p, int t) override {
        Computer(p, 89, [=](LocalListener& r) { r.Steal(p, t); });
    }
    void GeneralDisease(int p, int t) override {
        Computer(p, 96, [=](LocalListener& r) { r.GeneralDisease(p, t); });
    }
    void PassOut(int p, int t) override {
        Computer(p, 98, [=](LocalListener& r) { r.PassOut(p, t); });
    }
    void TakeFortress(int p, int t, int x, int y) override {
        Computer(p, 100, [=](LocalListener& r) { r.TakeFortress(p, t, x, y); });
    }
    void SwapFortress(int p, int t, int ox, int oy, int ex, int ey) override {
        Computer(p, 127, [=](LocalListener& r) { r.SwapFortress(p, t, ox, oy, ex, ey); });
    }
    void DegradeFortress(int p, int t, int x, int y) override {
        Computer(p, 213, [=](LocalListener& r) { r.DegradeFortress(p, t, x, y); });
    }
    void WaitForGameFinish() override { m_referee.OnRulesFinish(); }
    void Replay() override {}
    // The argument is ignored: this is the spectator's own hand-over, whichever seat it names, and
    // HandOver weighs it against the players' SyncTurn requests.
    void Sync(int) override { m_referee.OnRulesSync(); }
    void Betting(int) override {}
    void Emoticon(int) override {}
    void GoodByeSync(int) override {}
    void DoNotUseBluff(int p) override {
        Computer(p, 153, [=](LocalListener& r) { r.DoNotUseBluff(p); });
    }
    void DoNotUseImpregnable(int p) override {
        Computer(p, 155, [=](LocalListener& r) { r.DoNotUseImpregnable(p); });
    }
    void SiegeBattleStart(int p, int f) override {
        Computer(p, 154, [=](LocalListener& r) { r.SiegeBattleStart(p, f); });
    }

private:
    // Calls for seats held by players are dropped, since those players send the same request
    // themselves and answering both would produce the replies twice. The command number is passed
    // on through OnComputerRequest to Flush, where it becomes the request field of the reply
    // context.
    void Computer(int player, int command, std::function<void(LocalListener&)> call) {
        if (m_referee.IsPlayedByRules(player)) m_referee.OnComputerRequest(player, call, command);
    }
    MatchReferee& m_referee;
};

// Collects the replies the rules server queued in the scratch communicator.
class MatchReferee::Collector : public GameCommunicator::ICommunicatinoObserver {
public:
    // Stores the reply and does nothing else, so the rules server has finished its whole answer
    // before anything is encoded or sent.
    void OnReplied(EReply::Type kind, std::shared_ptr<IReplyData> data) override {
        replies.emplace_back(kind, std::move(data));
    }
    // In the order the rules produced them. Whoever calls Procceed on the scratch communicator
    // swaps this list out right after, which leaves it empty for the next request.
    std::vector<std::pair<EReply::Type, std::shared_ptr<IReplyData>>> replies;
};

// The context is created first and made current for the whole body, because the managers are
// reached through their Instance calls and must be this match's own. When Launch fails m_running
// stays false, and StepFrame and Process then do nothing.
MatchReferee::MatchReferee(const MatchStart& start, IMatchOutput& output, const RefereeOptions& options)
    : m_output(output), m_start(start), m_options(options), m_context(engine::context::create()) {
    engine::context::Scope scope(m_context);
    m_running = Launch();
    if (m_running) {
        // The start comes before the game is readied, so that the spectator's room already holds
        // the room, the summaries and the first player when the session begins.
        SendStart();
        ReadyMatch();
    }
}

// Tears down in the reverse sense of Launch, with the match's context current, so that the
// singletons touched are this match's and not those of another one.
MatchReferee::~MatchReferee() {
    engine::context::Scope scope(m_context);
    // Launch may have failed before a session existed; asking for the instance then would create
    // one just to destroy it.
    if (GameManager::HasInstance()) {
        GameManager* session = GameManager::Instance();
        // The observer goes first, so that ending the game reports nothing more to the transcript.
        session->SetMatchObserver(nullptr);
        if (session->GetGameType() != GameManager::EGameType::None) session->EndGame();
        session->SetRulesFactory(nullptr);
    }
    m_app.reset();
    // The rules server was built on the scratch communicator and the collector is registered with
    // it, so the communicator is released after the rules are gone and the collector is
    // unregistered.
    m_rules.reset();
    m_decoder.reset();
    if (m_scratch != nullptr && m_collector != nullptr) m_scratch->UnregisterObserver(m_collector.get());
    m_scratch.reset();
    // The services and the random source were installed as plain pointers to members of this
    // object. They are withdrawn here because the members themselves are destroyed as soon as this
    // body ends.
    OnlineServices::InstallRoom(nullptr);
    OnlineServices::InstallAccount(nullptr);
    MatchRandom::SetSource(nullptr);
    ReleaseContextObjects();
}

// Empties the engine's shared objects of whichever context is current, so the caller must have
// opened the right scope. The autorelease pool is cleared last to take along anything the earlier
// steps put into it.
void ReleaseContextObjects() {
    engine::Director::getInstance().reset();
    engine::NotificationCenter::getInstance().reset();
    engine::AnimationCache::getInstance().removeAllAnimations();
    engine::SpriteFrameCache::getInstance().reset();
    engine::TextureCache::getInstance().removeAllTextures();
    engine::AutoreleasePool::getInstance().clear();
}

GamePlayingData* MatchReferee::Match() const {
    return GameManager::Instance()->GetPlayingData();
}

// Brings the spectator's session up to the point where a game can be readied: data, random source,
// account and room, application, rules server, and the hooks into the session. False when the data
// can't be loaded or the application doesn't start.
bool MatchReferee::Launch() {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.setResourceRoot(m_options.resources);
    // With an error code the call doesn't throw, and a directory that already exists is no error.
    std::error_code ec;
    std::filesystem::create_directories(m_options.writable, ec);
    files.setWritablePath(m_options.writable + "/");
    const auto language = static_cast<NOTIONALCODE>(m_options.language);
    // The loads run in this order and stop at the first that fails. The parser is released on both
    // outcomes, as nothing after this reads JSON through it here.
    if (!TextManager::Instance()->InitializeFromJSON(DataManager::kDataFolder, "systext.kxd", language,
                                                     true) ||
        !DataManager::Instance()->InitializeFromJSON(DataManager::kDataFolder) ||
        !DataManager::Instance()->InitializeData()) {
        ReleaseParserManager();
        engine::logError("game server: the match's data cannot be loaded");
        return false;
    }
    ReleaseParserManager();

    // Installed before the application runs, so that draws made while it starts already come from
    // the seeded source.
    m_random = std::make_unique<SeededMatchRandom>(m_options.seed);
    // The requests wait for the network, so the frames before a battle vary: its seed must not.
    m_random->SeedBattlesFromProgress(m_options.seed);
    MatchRandom::SetSource(m_random.get());
    // The account and the room must stand before the application runs too. The unique pointers
    // keep the ownership; the services just point at them.
    m_profile = std::make_unique<LocalAccountProfile>(kSpectator, "Referee");
    OnlineServices::InstallAccount(m_profile.get());
    m_room = std::make_unique<GameRoom>();
    m_roomService = std::make_unique<SpectatorRoom>(*m_room);
    OnlineServices::InstallRoom(m_roomService.get());

    AppDelegate::ResetManagers();
    m_app = std::make_unique<AppDelegate>();
    if (m_app->run() != 0) return false;

    GameManager* session = GameManager::Instance();
    // The rules server gets a communicator apart from the session's. Its replies can then be
    // turned into payloads first, and the spectator learns of them by decoding those payloads,
    // exactly as a player does.
    m_scratch = std::make_unique<GameCommunicator>();
    m_collector = std::make_unique<Collector>();
    m_scratch->RegisterObserver(m_collector.get());
    // Shared by every referee of the process. The board and the pieces hold no state and look the
    // session up on each call, so they serve whichever context is current.
    static DataLocalRulesTables tables;
    static SessionBoard board;
    static SessionPieces pieces;
    LocalRulesContext context;
    // A function rather than a pointer, because the game is readied after Launch and its playing
    // data must be looked up at the time of the question.
    context.match = []() -> const GamePlayingData* { return GameManager::Instance()->GetPlayingData(); };
    context.board = &board;
    context.pieces = &pieces;
    context.tables = &tables;
    const int gameId = m_start.mapId;
    context.gameId = [gameId] { return gameId; };
    m_rules = std::make_unique<LocalListener>(m_scratch.get(), context);
    m_rules->ResetMatchState();

    // Requests of the session's rules go to a Listener bound to this referee, where a client would
    // have sent them over its connection.
    session->SetServerListenerMaker([this](GameCommunicator* owner) { return new Listener(owner, *this); });
    ServerListenerContext decoding;
    decoding.match = []() -> const GamePlayingData* { return GameManager::Instance()->GetPlayingData(); };
    const int room = m_start.room;
    decoding.roomNumber = [room] { return room; };
    decoding.userId = [] { return kSpectator; };
    // Decodes into the session's own communicator, not the scratch one: this is the way by which
    // replies move the spectator's match.
    m_decoder = std::make_unique<ServerListener>(session->GetGameCommunicator(), std::move(decoding));
    // ReplaceController relies on this factory: it casts the session's rules to RefereeRules and
    // does nothing with any other kind.
    session->SetRulesFactory([](int, _GAMEOBJECT_SET* objects) -> std::shared_ptr<GameLogicBase> {
        return std::make_shared<RefereeRules>(objects, nullptr);
    });
    m_transcriptObserver = std::make_unique<MatchTranscript>(m_transcript);
    session->SetMatchObserver(m_transcriptObserver.get());

    engine::Director& director = engine::Director::getInstance();
    // One frame lets the director take up the first scene when starting the application hasn't
    // done so yet.
    if (director.getRunningScene() == nullptr) director.mainLoop(kFrame);
    // This seeds the draw of the first player in SendStart; ReadyMatch seeds again for the board.
    MatchRandom::Srand48(static_cast<long>(MatchRandom::Time()));
    return true;
}

void MatchReferee::ReadyMatch() {
    GameManager* session = GameManager::Instance();
    // Reseeded from the match seed and the room number, so the board doesn't depend on how many
    // numbers were drawn before it.
    MatchRandom::Srand48(MatchBoardSeed(m_options.seed, m_start.room));
    session->ReadyGame(GameManager::EGameType::Multiplayer, m_start.mapId, m_start.option);
    session->ChangeScene(NEXT_SCENE_PLAY, true);
}

// ---------------------------------------------------------------------------------------------------
// The start

void MatchReferee::SendStart() {
    // The room as the players know it, and the players' summaries.
    Replies::RoomInfo info;
    info.room = m_start.room;
    info.mapId = m_start.mapId;
    Replies::PlayerSummaries summaries;
    summaries.room = m_start.room;
    // Either table may be absent, so lordRow and row are checked before use; a general without a
    // row goes out with the abilities its entry starts with.
    const auto* lords = DataManager::Instance()->GetTable<LordData>("lord");
    const auto* generals = DataManager::Instance()->GetTable<GeneralData>("general");
    const auto* lordCards = &m_start.players;
    for (std::size_t k = 0; k < lordCards->size(); ++k) {
        const TestAccount& account = (*lordCards)[k];
        Replies::ClientEntry client;
        client.uid = static_cast<std::int32_t>(account.uid);
        client.name = account.user.nickname;
        // The first account counts as the owner. All are marked ready, since the match starts
        // without waiting in the room.
        client.owner = k == 0;
        client.ready = true;
        client.country = account.user.countryCode;
        // Seats hold client numbers counted from 1, so the account at index 2 is written as 3.
        info.seats[k] = static_cast<std::uint16_t>(k + 1);
        info.clients.push_back(client);

        Replies::GameSummaryEntry game;
        game.uid = client.uid;
        game.soldiers = m_options.startingSoldiers;
        // An account without a chosen die (id 0) plays with die 1.
        game.diceId = static_cast<std::uint16_t>(account.user.diceId != 0 ? account.user.diceId : 1);
        // The account's cup (the first one it holds; the first row of the cups without one).
        game.cupId = 1;
        for (const Replies::ItemEntry& item : account.items) {
            if (item.kind == kCupItemKind && item.itemId > 0) {
                game.cupId = static_cast<std::uint16_t>(item.itemId);
                game.cupLevel = static_cast<std::uint16_t>(item.level);
                break;
            }
        }
        Replies::LordSummaryEntry lord;
        lord.lordId = 1;
        lord.lordLevel = 1;
        // Looks for the card the account has put in its deck. When no card carries that uid the
        // lord stays number 1 at level 1, as set above.
        for (const Replies::LordCardEntry& card : account.lordCards) {
            if (card.uid == account.user.deckLord) {
                lord.lordId = card.lordId;
                lord.lordLevel = card.level;
            }
        }
        const _LORD_DATA* lordRow = lords != nullptr ? lords->GetData(lord.lordId) : nullptr;
        // The generals are the lord's default ones, not the account's own cards, and all start at
        // class 1 and level 1.
        for (int g = 0; g < IAccountProfile::kDeckSize; ++g) {
            Replies::GeneralEntry general;
            general.generalId =
                static_cast<std::uint16_t>(lordRow != nullptr ? lordRow->defaultGeneral[g] : 0);
            const _GENERAL_DATA* row = generals != nullptr ? generals->GetData(general.generalId) : nullptr;
            if (row != nullptr) {
                general.abilities[0] = Byte(row->strength);
                general.abilities[1] = Byte(row->intellect);
                // Hit points are written twice because the layout holds current and maximum apart;
                // SendResume fills the same two places with GetHP and GetMaxHP, which may differ
                // by then.
                general.abilities[2] = Byte(row->hp);
                general.abilities[3] = Byte(row->hp);
            }
            general.valueA = 1;  // class
            general.valueB = 1;  // level
            lord.generals.push_back(general);
        }
        summaries.games.push_back(game);
        summaries.lords.push_back(lord);
    }
    info.entryCount = static_cast<std::int32_t>(info.clients.size());
    summaries.count = static_cast<std::uint8_t>(summaries.games.size());
    // Encoded once and used twice, for the players and for the spectator's room, so the two can't
    // disagree about the start.
    const Payload summaryPayload = Encode(summaries);
    Send(summaryPayload);

    // The spectator's own room: the same records, with the board's records to come once its board is
    // loaded (its libraries are rolled then).
    m_room->SetPending(GameRoom::EStatus::QuickMatch);
    // The room record goes to the spectator alone; the players already have the room.
    m_room->Decode(Encode(info));
    m_room->Decode(summaryPayload);
    // An empty list marked as page 1 of 1 is complete in itself. It fills the place of the library
    // record until SendBoardRecords has the real one.
    Replies::Libraries none;
    none.room = m_start.room;
    none.pages = 1;
    none.page = 1;
    m_room->Decode(Encode(none));
    Replies::Chests chests;
    chests.room = m_start.room;
    m_room->Decode(Encode(chests));
    if (!m_start.players.empty()) {
        // The remainder turns the draw into an index: with four players a draw of 10 gives 2, the
        // third account. The test above keeps the division away from an empty list.
        const long pick = MatchRandom::Lrand48() % static_cast<long>(m_start.players.size());
        m_firstPlayer = static_cast<int>(m_start.players[static_cast<std::size_t>(pick)].uid);
    }
    // The spectator hears of the first player now, the players after the board records, both from
    // the same m_firstPlayer.
    Replies::FirstPlayer first;
    first.room = m_start.room;
    first.value = m_firstPlayer;
    m_room->Decode(Encode(first));
}

// Reads the libraries off the loaded board and sends them, the chests and the first player to the
// players. StepFrame calls it until it has succeeded once.
void MatchReferee::SendBoardRecords() {
    MapLogic* board = GameManager::Instance()->GetObjectSet()->mapLogic;
    std::shared_ptr<WritableGameDataAccessor> writer = GameManager::Instance()->GetWriter();
    // Leaves before m_boardSent is set, so the next frame tries again.
    if (board == nullptr || writer == nullptr) return;
    m_boardSent = true;
    Replies::Libraries libraries;
    libraries.room = m_start.room;
    libraries.pages = 1;
    libraries.page = 1;
    // The board gives just the cells. The kind and the amount are read back from the record after
    // SetLibraryInfo, then written into the spectator's own match, so it plays with the libraries
    // the players are told of.
    for (int cell : board->getLibraryIndex()) {
        GamePlayingData::_GAMELIBRARYDATA library;
        library.cell = cell;
        Match()->SetLibraryInfo(&library);
        writer->FillLibraryData(library.cell, library.kind, library.amount);
        Replies::LibraryEntry entry;
        entry.libraryId = library.cell;
        // Kinds count from 0 in the match and from 1 in the record: kind 0 is sent as 1.
        entry.position = static_cast<std::int16_t>(library.kind + 1);
        entry.value = static_cast<std::int16_t>(library.amount);
        libraries.entries.push_back(entry);
    }
    Replies::Chests chests;
    chests.room = m_start.room;
    // Kept as finished payloads, because SendResume repeats them to a returning player and rolling
    // them again would give other libraries.
    m_libraries = {Encode(libraries), Encode(chests)};
    for (const Payload& payload : m_libraries)
        Send(payload);
    Replies::FirstPlayer first;
    first.room = m_start.room;
    first.value = m_firstPlayer;
    Send(Encode(first));
}

// ---------------------------------------------------------------------------------------------------
// Frames and requests

void MatchReferee::StepFrame(float dt) {
    if (!m_running) return;
    engine::context::Scope scope(m_context);
    // The random source moves on before the frame runs, so what happens in the frame sees the
    // advanced state.
    m_random->Advance(dt);
    engine::Director::getInstance().mainLoop(dt);
    // Tested after the main loop, since loading may finish within that very frame.
    if (!m_boardSent && GameManager::Instance()->IsResourceLoaded()) SendBoardRecords();
    // Age counts calls of StepFrame, not tries: requests are tried again at other moments too, and
    // those must not shorten the wait.
    for (Pending& entry : m_pending)
        ++entry.age;
    Process();
}

bool MatchReferee::HasWork() const {
    return false;
}

// Tries the request at once, at age 0, instead of leaving it for the next frame; most of the delay
// a player would notice is saved when the match is already waiting.
void MatchReferee::OnRequest(int uid, const Payload& request) {
    engine::context::Scope scope(m_context);
    m_pending.push_back({uid, request});
    Process();
}

void MatchReferee::Process() {
    if (!m_running) return;
    std::set<int> waiting;  // players one of whose requests waits: their later ones wait behind it
    std::vector<Pending> kept;
    // A request may lead to others being queued (none today), so the list is taken first.
    std::vector<Pending> pending;
    pending.swap(m_pending);
    // A player's order is kept without holding up the others. If A's first request has to wait,
    // A's second isn't even tried, while B's, queued behind both, still is.
    for (Pending& entry : pending) {
        if (waiting.count(entry.uid) != 0 || !Handle(entry.uid, entry.request, entry.age)) {
            waiting.insert(entry.uid);
            kept.push_back(entry);
        }
    }
    // What was queued in the meantime goes behind the kept requests, so arrival order holds for
    // the next try.
    kept.insert(kept.end(), m_pending.begin(), m_pending.end());
    m_pending.swap(kept);
}

// The throw may have been waiting in m_pending for this moment, so the list is gone through now
// rather than at the end of the frame.
void MatchReferee::OnRulesAskDice(int player) {
    m_diceAsked.insert(player);
    Process();
}

// The same way a player's request takes at the end of Handle, without the waiting: the call comes
// from the spectator's rules, so the match is at that point by definition.
void MatchReferee::OnComputerRequest(int player, const std::function<void(LocalListener&)>& call,
                                     int command) {
    if (m_rules == nullptr) return;
    call(*m_rules);
    Flush(player, command);
}

// The spectator's match has come to the point where the seat's choice is awaited: its controller waits for
// a reply as the one who plays it.
bool MatchReferee::AwaitsChoiceOf(int uid) const {
    const std::shared_ptr<GameLogicBase> spectator = GameManager::Instance()->GetRules();
    if (spectator == nullptr) return false;
    // Seats are compared by user id. A choice can be owed by the player whose turn it is, the
    // target of an action or the one being revived; for anyone else the request has to wait.
    if (uid != spectator->GetCurrentPlayer() && uid != spectator->GetTargetPlayer() &&
        uid != spectator->GetRevivalPlayer())
        return false;
    const std::shared_ptr<PlayerLogic> controller = spectator->GetPlayerLogic(uid);
    return controller != nullptr && controller->GetState() == PlayerLogic::EState::RequestSent;
}

// True means the request is done with, whether answered or ignored; false leaves it in the list to
// be tried again. Cases that leave the switch by break have put something to the rules server and
// go on to Flush, the others return directly.
bool MatchReferee::Handle(int uid, const Payload& request, int age) {
    LocalListener& rules = *m_rules;
    const ServerProtocol::command_t command = ServerProtocol::GetCommand(request);
    // ReplayUser passes because it asks for the seat back. SyncTurn passes because a returned
    // player counts as dropped until the seat is handed over, yet HandOver already waits for it;
    // ignoring its SyncTurn would block the table.
    if (m_dropped.count(uid) != 0 && command != Requests::ReplayUser::kCommand &&
        command != Requests::SyncTurn::kCommand) {
        // The seat is played for it until it takes it back.
        return true;
    }
    // What remains after these exclusions answers a question of the match and must wait for it.
    // DiceControl has a wait of its own below, and the rest can come at any time.
    const bool choice =
        command != Requests::DiceControl::kCommand && command != Requests::SyncTurn::kCommand &&
        command != Requests::ReplayUser::kCommand && command != Requests::Emoticon::kCommand &&
        command != Requests::Betting::kCommand && command != Requests::GoodByeSync::kCommand &&
        command != Requests::FinishLoading::kCommand;
    if (choice && !AwaitsChoiceOf(uid)) {
        // At 45 steps a second the limit of 450 frames is ten seconds. Up to age 449 the request
        // waits; from 450 on it is answered with a warning, so a match that never gets there can't
        // hold the player for good.
        if (age < kChoiceWaitFrames) return false;
        engine::logWarning("game server: request %u of player %d answered before the match came to it",
                           command, uid);
    }
    switch (command) {
        case Requests::DiceControl::kCommand: {
            // Answered once the spectator's match has come to that player's throw.
            const std::shared_ptr<GameLogicBase> spectator = GameManager::Instance()->GetRules();
            // The throw waits for the match to be at the dice and for the turn to be this
            // player's, with the same limit of 450 frames.
            if ((spectator == nullptr || spectator->GetStatus() != GameLogicBase::EGameStatus::DiceAction ||
                 spectator->GetCurrentPlayer() != uid) &&
                age < kChoiceWaitFrames)
                return false;
            Requests::DiceControl r;
            // A request that doesn't decode reaches no rule; it is used up, and Flush finds
            // nothing to send for it.
            if (DecodeRequest(request, &r)) rules.DiceNumber(uid, r.flag, r.a, r.b);
            break;
        }
        case Requests::Rest::kCommand:
            rules.Rest(uid);
            break;
        case Requests::ManageFortress::kCommand:
        case Requests::AfterBattleManageFortress::kCommand: {
            Requests::ManageFortress r;
            // Both commands are read by position, the fortress from byte 10 and the soldiers'
            // field from the single byte at 14, so one case serves the two.
            PayloadReader reader(request);
            rules.FortressManagement(uid, reader.ReadI32(10), reader.ReadU8(14));
            (void)r;
            break;
        }
        case Requests::TaxPayment::kCommand: {
            Requests::TaxPayment r;
            if (DecodeRequest(request, &r)) rules.TaxPayment(uid, r.value);
            break;
        }
        case Requests::ManToManBattle::kCommand:
        case Requests::NormalBattle::kCommand:
        case Requests::SiegeBattle::kCommand: {
            // The three battle commands share one layout: the fortress in bytes 10 to 13, the flag
            // in 14, the slot from 15. The command gives the kind of battle, and the flag decides
            // between an attack and a nomination.
            PayloadReader reader(request);
            const int battle = command == Requests::ManToManBattle::kCommand ? EBattle::ManToMan
                               : command == Requests::NormalBattle::kCommand ? EBattle::Normal
                                                                             : EBattle::Siege;
            const int fortress = reader.ReadI32(10);
            const bool attack = reader.ReadFlag(14);
            const int slot = reader.ReadI32(15);
            if (attack) {
                rules.Battle(battle, uid, slot, fortress);
            } else {
                rules.Nomination(battle, uid, slot, fortress);
            }
            break;
        }
        case Requests::CasinoStart::kCommand:
            rules.CasinoStart(uid);
            break;
        case Requests::Casino::kCommand: {
            Requests::Casino r;
            if (DecodeRequest(request, &r)) rules.Casino(uid, r.bowl);
            break;
        }
        case Requests::Library::kCommand:
            rules.Book(uid);
            break;
        case Requests::ChangeArtifice::kCommand: {
            Requests::ChangeArtifice r;
            if (DecodeRequest(request, &r)) rules.ChangeArtifice(uid, r.replace);
            break;
        }
        case Requests::UseArtifice::kCommand: {
            Requests::UseArtifice r;
            if (DecodeRequest(request, &r)) rules.Artifice(uid, r.artifice, r.flag);
            break;
        }
        case Requests::MapWarp::kCommand:
        case Requests::ArtificeWarp::kCommand:
        case Requests::ArtificeUpgradeFortress::kCommand:
        case Requests::ArtificeRecruitingFortress::kCommand: {
            // All four carry a cell, x in bytes 10 and 11 and y in 12 and 13, and differ just in
            // the rule they call.
            PayloadReader reader(request);
            const int x = Coordinate(reader.ReadU16(10));
            const int y = Coordinate(reader.ReadU16(12));
            if (command == Requests::MapWarp::kCommand) rules.MapWarp(uid, x, y);
            if (command == Requests::ArtificeWarp::kCommand) rules.Warp(uid, x, y);
            if (command == Requests::ArtificeUpgradeFortress::kCommand) rules.UpgradeFortress(uid, x, y);
            if (command == Requests::ArtificeRecruitingFortress::kCommand)
                rules.RecruitingFortress(uid, x, y);
            break;
        }
        case Requests::ArtificeSteal::kCommand:
        case Requests::ArtificeGeneralDisease::kCommand:
        case Requests::ArtificePassOut::kCommand: {
            const int target = PayloadReader(request).ReadI32(10);
            if (command == Requests::ArtificeSteal::kCommand) rules.Steal(uid, target);
            if (command == Requests::ArtificeGeneralDisease::kCommand) rules.GeneralDisease(uid, target);
            if (command == Requests::ArtificePassOut::kCommand) rules.PassOut(uid, target);
            break;
        }
        case Requests::ArtificeTakeFortress::kCommand:
        case Requests::ArtificeDegradeFortress::kCommand: {
            // The target comes first here, so the cell starts four bytes later than in the
            // commands above, at 14.
            PayloadReader reader(request);
            const int target = reader.ReadI32(10);
            const int x = Coordinate(reader.ReadU16(14));
            const int y = Coordinate(reader.ReadU16(16));
            if (command == Requests::ArtificeTakeFortress::kCommand) rules.TakeFortress(uid, target, x, y);
            if (command == Requests::ArtificeDegradeFortress::kCommand)
                rules.DegradeFortress(uid, target, x, y);
            break;
        }
        case Requests::ArtificeSwapFortress::kCommand: {
            Requests::ArtificeSwapFortress r;
            if (!DecodeRequest(request, &r)) break;
            const engine::Vec2 enemy(static_cast<float>(Coordinate(r.enemyX)),
                                     static_cast<float>(Coordinate(r.enemyY)));
            // The target is not sent: the two fortresses name it.
            MapLogic* board = GameManager::Instance()->GetObjectSet()->mapLogic;
            const GameFortressData* fortress =
                board != nullptr ? Match()->GetFortressData(board->getFortressIDForCharacter(enemy))
                                 : nullptr;
            // Without a board or a fortress on that cell the target is passed as 0.
            const int target = fortress != nullptr ? fortress->GetOwnerPlayerIndex() : 0;
            rules.SwapFortress(uid, target, Coordinate(r.ownX), Coordinate(r.ownY), Coordinate(r.enemyX),
                               Coordinate(r.enemyY));
            break;
        }
        case Requests::DoNotUseBluff::kCommand:
            rules.DoNotUseBluff(uid);
            break;
        case Requests::DoNotUseImpregnable::kCommand:
            rules.DoNotUseImpregnable(uid);
            break;
        case Requests::SiegeBattleStart::kCommand: {
            // The fortress is not sent: it is the one the player stands on.
            engine::Vec2 cell;
            engine::Vec2 previous;
            const GamePlayers* pieces = GameManager::Instance()->GetPieces();
            MapLogic* board = GameManager::Instance()->GetObjectSet()->mapLogic;
            // GetCells needs a place for the previous cell as well, though only the current one is
            // used. If the pieces, the board or the cell are lacking, the fortress is passed as 0.
            const int fortress =
                pieces != nullptr && board != nullptr && pieces->GetCells(uid, &cell, &previous)
                    ? board->getFortressIDForCharacter(cell)
                    : 0;
            rules.SiegeBattleStart(uid, fortress);
            break;
        }
        case Requests::SyncTurn::kCommand:
            // Nothing is put to the rules yet: the request is one vote, and HandOver calls the
            // rules once for the whole table when the last vote is in.
            m_synced.insert(uid);
            HandOver();
            return true;
        case Requests::ReplayUser::kCommand:
            // Only a note. The seat changes hands in HandOver, between two turns, so the computer
            // finishes the turn it is in.
            if (m_dropped.count(uid) != 0) m_replaying.insert(uid);
            return true;
        // Passed on to everybody connected, the sender included, without asking the rules or the
        // spectator's session.
        case Requests::Emoticon::kCommand: {
            Replies::MatchEmoticon reply;
            reply.player = uid;
            reply.emoticon = PayloadReader(request).ReadU8(10);
            Send(Encode(reply));
            return true;
        }
        default:
            // The bet, the goodbye, the end of loading and the unknown: nothing to answer.
            return true;
    }
    Flush(uid, command);
    return true;
}

// Turns what the rules server has just queued into payloads, sends them and feeds them to the
// spectator. The player and the request number go into the context because a reply record alone
// doesn't name them to the encoder.
void MatchReferee::Flush(int player, int request) {
    m_scratch->Procceed();
    std::vector<std::pair<EReply::Type, std::shared_ptr<IReplyData>>> replies;
    // The list is taken out before anything is decoded, so should decoding lead to another
    // request, that one starts with an empty collector.
    replies.swap(m_collector->replies);
    for (std::size_t k = 0; k < replies.size(); ++k) {
        const EReply::Type kind = replies[k].first;
        const IReplyData& record = *replies[k].second;
        MatchReplyContext context;
        context.player = player;
        context.room = m_start.room;
        context.request = request;
        // A warp that runs into another player makes two records but is encoded as one: the loser
        // of the conflict goes into the warp's context and the conflict is skipped. Warp,
        // PlayerConflict, X therefore leads to two encodings, the warp with its loser and X.
        if (kind == EReply::Warp && k + 1 < replies.size() &&
            replies[k + 1].first == EReply::PlayerConflict) {
            context.otherPlayer = static_cast<const PlayerConflictReplyData&>(*replies[k + 1].second).loser;
            ++k;
        }
        // One record may need several payloads. Sending and decoding them in turn keeps the
        // spectator on the same sequence as the players.
        for (const Payload& payload : EncodeMatchReply(kind, record, context)) {
            Send(payload);
            m_decoder->Decode(payload);
        }
    }
}

void MatchReferee::Send(const Payload& payload, int only) {
    for (const TestAccount& account : m_start.players) {
        const int uid = static_cast<int>(account.uid);
        // Zero stands for everybody; another value names the one player to reach.
        if (only != 0 && uid != only) continue;
        // A player coming back gets the match at the next hand-over and what follows it.
        if (only == 0 && m_rejoining.count(uid) != 0) continue;
        // A payload for a player without a connection is dropped, not kept: the player gets the
        // whole state from SendResume on coming back.
        if (m_output.IsConnected(uid)) m_output.SendTo(uid, payload);
    }
}

// ---------------------------------------------------------------------------------------------------
// The hand-over, the finish and the players who leave and come back

void MatchReferee::OnRulesSync() {
    // Remembered until the table is complete, because the spectator may get here before the last
    // player or after all of them.
    m_rulesSynced = true;
    HandOver();
}

// Passes the turn on when the spectator's rules and all players still waited for have asked for
// it. It is called again whenever that may have changed: a SyncTurn, the rules' own sync, a player
// leaving or one coming back.
void MatchReferee::HandOver() {
    if (!m_rulesSynced) return;
    for (const TestAccount& account : m_start.players) {
        const int uid = static_cast<int>(account.uid);
        // Players without a connection or on their way back aren't waited for. With A and B synced
        // and C missing, nothing happens; once C has dropped, the same test passes.
        if (!m_output.IsConnected(uid) || m_rejoining.count(uid) != 0) continue;
        if (m_synced.count(uid) == 0) return;
    }
    // The votes are cleared before anything is sent, so that those for the next hand-over start
    // from nothing.
    m_rulesSynced = false;
    m_synced.clear();
    // A copy, because SendResume erases from m_rejoining while this loop runs, and because the
    // names are needed again below.
    const std::set<int> resumed = m_rejoining;
    for (int uid : resumed)
        SendResume(uid);
    // Seats go back to their players before the rules' Sync, so the turn it opens already finds
    // the player in control.
    for (int uid : m_replaying) {
        ReplaceController(uid, false);
        m_dropped.erase(uid);
        Send(Encode(Replies::Replayed()), uid);
    }
    m_replaying.clear();
    if (m_start.players.empty()) return;
    // One call covers the table, made in the name of the first account.
    m_rules->Sync(static_cast<int>(m_start.players.front().uid));
    m_scratch->Procceed();
    std::vector<std::pair<EReply::Type, std::shared_ptr<IReplyData>>> replies;
    replies.swap(m_collector->replies);
    for (const auto& reply : replies) {
        MatchReplyContext context;
        context.room = m_start.room;
        for (const Payload& payload : EncodeMatchReply(reply.first, *reply.second, context)) {
            // Those sent the match just now make this hand-over themselves.
            for (const TestAccount& account : m_start.players) {
                const int uid = static_cast<int>(account.uid);
                // Sent directly instead of through Send: the resumed players have left m_rejoining
                // by now, so Send would include them.
                if (resumed.count(uid) == 0 && m_output.IsConnected(uid)) m_output.SendTo(uid, payload);
            }
            m_decoder->Decode(payload);
        }
    }
}

void MatchReferee::OnRulesFinish() {
    // The rules server works out the ranking; of its replies only GameFinish is used.
    m_rules->WaitForGameFinish();
    m_scratch->Procceed();
    std::vector<std::pair<EReply::Type, std::shared_ptr<IReplyData>>> replies;
    replies.swap(m_collector->replies);
    for (const auto& reply : replies) {
        if (reply.first != EReply::GameFinish) continue;
        const auto& finish = static_cast<const GameFinishData&>(*reply.second);
        // Each reward goes to its own player, and before the common finish. The second of the
        // ranking gets 70 experience and 450 coins; a place beyond the fourth gets none.
        for (std::size_t k = 0; k < finish.ranking.size() && k < 4; ++k)
            Send(EncodeMatchRewards(kRewardExperience[k], kRewardCoin[k]), finish.ranking[k]);
        const Payload payload = EncodeMatchFinish(finish);
        Send(payload);
        m_decoder->Decode(payload);
    }
    // The output is told last, after the rewards and the finish have been handed to it.
    m_over = true;
    m_output.MatchOver();
}

void MatchReferee::OnPlayerDropped(int uid) {
    engine::context::Scope scope(m_context);
    // Marked as dropped before the controller is replaced. Replace may start the interrupted
    // action at once, and Listener lets a request through only for a seat the rules play.
    m_dropped.insert(uid);
    m_rejoining.erase(uid);
    m_replaying.erase(uid);
    // The computer will make the choice again, so a request still waiting from the player must not
    // be answered as well.
    m_pending.erase(
        std::remove_if(m_pending.begin(), m_pending.end(), [uid](const Pending& p) { return p.uid == uid; }),
        m_pending.end());
    ReplaceController(uid, true);
    // The table may have been waiting for just this player.
    HandOver();
}

void MatchReferee::OnPlayerRejoining(int uid) {
    engine::context::Scope scope(m_context);
    // Only a seat that was given up can be taken up again; anyone else already has the match.
    if (m_dropped.count(uid) == 0) return;
    // From here Send leaves the player out of what goes to everybody, until HandOver has sent the
    // state those payloads would build on.
    m_rejoining.insert(uid);
    HandOver();
}

void MatchReferee::ReplaceController(int player, bool computer) {
    // The cast gives null when no game has rules yet, and then nothing is replaced.
    if (auto* rules = dynamic_cast<RefereeRules*>(GameManager::Instance()->GetRules().get()))
        rules->Replace(player, computer);
}

// Sends one player the state of the match as payloads: the players, then the fortresses with the
// header, then the libraries and chests. HandOver calls it between two turns, before the rules
// move on, and the header's numbers count on that moment.
void MatchReferee::SendResume(int uid) {
    m_rejoining.erase(uid);
    const GamePlayingData& match = *Match();
    const GamePlayers* pieces = GameManager::Instance()->GetPieces();
    std::vector<Replies::ResumePlayerEntry> players;
    // Entries follow the turn order; an id without player data is passed over.
    for (int player : match.GetGameStatus().GetTurnOrder()) {
        const GamePlayerData* seat = match.GetPlayerData(player);
        if (seat == nullptr) continue;
        Replies::ResumePlayerEntry entry;
        entry.uid = player;
        entry.soldiers = seat->GetMilitary();
        entry.totalSoldiers = seat->GetTotalMilitary();
        entry.artifice = static_cast<std::uint16_t>(seat->GetArtifice());
        entry.itemFlagA = seat->HasGinSeng() ? 1 : 0;
        entry.itemFlagB = seat->HasManifesto() ? 1 : 0;
        entry.itemFlagC = seat->HasDoubleLapBonus() ? 1 : 0;
        entry.passOutCount = seat->GetPassOutCount();
        entry.diceId = static_cast<std::uint16_t>(seat->GetDiceID());
        entry.cupId = static_cast<std::uint16_t>(seat->GetCupID());
        entry.cupLevel = static_cast<std::uint16_t>(seat->GetCupUpgradeLevel());
        engine::Vec2 cell;
        engine::Vec2 previous;
        if (pieces != nullptr && pieces->GetCells(player, &cell, &previous)) {
            entry.tileX = static_cast<std::int16_t>(cell.x);
            entry.tileY = static_cast<std::int16_t>(cell.y);
        }
        entry.restCountA = Byte(seat->GetSnapshotValue());
        entry.restCountB = Byte(seat->GetEvenOddRestCount());
        entry.lordId = static_cast<std::uint16_t>(seat->GetLordData().GetLordID());
        entry.lordLevel = Byte(seat->GetLordData().GetLordLevel());
        for (int id : seat->GetGeneralList()) {
            Replies::GeneralEntry general;
            general.generalId = static_cast<std::uint16_t>(id);
            // A general without a record in the match goes out with its id alone, the rest as the
            // entry starts.
            if (const GameGeneralData* record = match.GetGeneralData(player, id)) {
                general.abilities[0] = Byte(record->GetStrength());
                general.abilities[1] = Byte(record->GetIntellect());
                general.abilities[2] = Byte(record->GetHP());
                general.abilities[3] = Byte(record->GetMaxHP());
                general.valueA = Byte(record->GetClass());
                general.valueB = Byte(record->GetLevel());
                general.flagB = record->GetLordPartner() != 0;
            }
            // An entry takes five generals at most; further ones are left out.
            if (entry.generals.size() < 5) entry.generals.push_back(general);
        }
        players.push_back(entry);
    }
    // Rounds up and makes at least one page, so an empty list is still announced. With room for 2
    // on a page, 5 entries would give (5 + 1) / 2 = 3 pages, the last holding one. The temporary
    // list lives until the loop has ended.
    for (const Payload& page : [&] {
             std::vector<Payload> pages;
             constexpr std::size_t kPerPage = Replies::ResumePlayers::kPerPage;
             const std::size_t count = std::max<std::size_t>(1, (players.size() + kPerPage - 1) / kPerPage);
             for (std::size_t p = 0; p < count; ++p) {
                 Replies::ResumePlayers list;
                 list.pages = static_cast<int>(count);
                 list.page = static_cast<int>(p + 1);
                 for (std::size_t k = p * kPerPage; k < players.size() && k < (p + 1) * kPerPage; ++k)
                     list.entries.push_back(players[k]);
                 pages.push_back(Encode(list));
             }
             return pages;
         }()) {
        Send(page, uid);
    }

    // The fortresses and the header: the first seat, the round and the seat whose turn comes next
    // (1-based), the recruiting soldiers and fortress.
    const GameStatus& status = match.GetGameStatus();
    // Decides the round sent below. In round 3, with the first seat next, the player is told 2 and
    // reaches 3 by moving on; with another seat next it is told 3, as no round begins there.
    const int next = status.GetCurrentOrder();
    Replies::ResumeFortresses header;
    header.header[0] = Byte(status.GetFirstOrder() + 1);
    // The player's rules move on to the next seat once more; a new round counts then.
    header.header[1] = Byte(status.GetRound() - (next == status.GetFirstOrder() ? 1 : 0));
    header.header[2] = Byte(next + 1);
    header.valueA = match.GetRecruitingMilitary();
    std::vector<Replies::ResumeFortressEntry> fortresses;
    for (const auto& entry : match.GetFortressDataMap()) {
        const GameFortressData& fortress = entry.second;
        // Set on the common header rather than on the entry, since the layout names a single
        // recruiting fortress.
        if (fortress.IsRecruitingTarget()) header.recruitingFortress = fortress.GetFortressID();
        Replies::ResumeFortressEntry item;
        item.fortressId = fortress.GetFortressID();
        item.owner = fortress.GetOwnerPlayerIndex();
        item.soldiers = fortress.GetMilitary();
        item.size = Byte(fortress.GetSize());
        fortresses.push_back(item);
    }
    // The bytes behind the fixed head divided by the width of an entry, rounded down, so no entry
    // runs over the end of the payload.
    constexpr std::size_t kPerPage = (ServerProtocol::kPayloadSize - Replies::ResumeFortresses::kFirstEntry) /
                                     Replies::ResumeFortressEntry::kWidth;
    // At least one page even without fortresses, because the header has to arrive.
    const std::size_t count = std::max<std::size_t>(1, (fortresses.size() + kPerPage - 1) / kPerPage);
    for (std::size_t p = 0; p < count; ++p) {
        // Starts as a copy, so the header stands on every page and none depends on another.
        Replies::ResumeFortresses page = header;
        page.pages = static_cast<int>(count);
        page.page = static_cast<int>(p + 1);
        for (std::size_t k = p * kPerPage; k < fortresses.size() && k < (p + 1) * kPerPage; ++k)
            page.entries.push_back(fortresses[k]);
        Send(Encode(page), uid);
    }
    // The very payloads sent at the start; the list is empty if the board records haven't gone out
    // yet.
    for (const Payload& payload : m_libraries)
        Send(payload, uid);
}

}  // namespace testsupport
