/*
 * Plays the game server for tests: it admits connections by their account's session key, seats
 * players in rooms and hands a running match to a referee. The network callbacks run on the server
 * thread and do no more than add events to an inbox under a lock. Pump, called on the driving
 * thread, takes the events out and handles them, so rooms and connections need no lock, but
 * nothing is answered until it runs. A request changes a room or goes on to the room's referee,
 * whose answers come back through the room's output to the players' connections.
 */
#include "Support/GameServer.h"

#include <algorithm>

#include "Common/Classes/Network/GameRoom.h"
#include "Common/Classes/Network/Replies/RoomReplies.h"
#include "Common/Classes/Network/Requests/RoomRequests.h"
#include "Engine/Base/Log.h"

namespace testsupport {

namespace {

constexpr int kMinPlayers = 2;
// Also the number of seats each room is built with; a room for two has four seats, and TakeSeat
// uses the first two.
constexpr int kMaxPlayers = 4;
constexpr std::int32_t kRefused = 2;

template <class Reply>
ServerProtocol::_payload Encode(const Reply& reply) {
    ServerProtocol::_payload payload{};
    // A layout that refuses is only logged; the payload is still returned, and the callers send it
    // without a further check.
    if (!EncodeReply(reply, payload))
        engine::logError("game server: reply %u refused by its layout", Reply::kCommand);
    return payload;
}

// The acting player of a request: its first field.
int ActingPlayer(const ServerProtocol::_payload& request) {
    return PayloadReader(request).ReadI32(2);
}

// Decides between the room's switch and the referee. A new case in HandleRequest needs its number
// here too, or the request goes to the referee and never reaches the switch.
bool IsRoomRequest(ServerProtocol::command_t command) {
    switch (command) {
        case 0:
        case 4:
        case 5:
        case 6:
        case 11:
        case 12:
        case 14:
        case 15:
        case 104:
        case 110:
        case 202:
        case 235:
        case 239:
            return true;
        default:
            return false;
    }
}

}  // namespace

// A room goes from Waiting to Playing to Over and never back. It is erased when its last player
// leaves while it waits; a room whose match has ended stays in the map, and RoomOf passes over it.
struct GameTestServer::Room {
    int number = 0;
    int key = 0;
    int mapId = 0;
    // The size asked for, not the number present; Seated counts those, and a match starts only
    // when the two are equal.
    int players = 0;
    bool quick = false;
    RoomState state = RoomState::Waiting;
    std::vector<GameTestServer::Seat> seats = std::vector<GameTestServer::Seat>(kMaxPlayers);
    std::set<int> playing;  // the uids of the match
    // Declared before the referee, so it is destroyed after it: the referee is made with a
    // reference to this output.
    std::unique_ptr<RoomOutput> output;
    std::unique_ptr<IMatchReferee> referee;

    int Seated() const {
        return static_cast<int>(
            std::count_if(seats.begin(), seats.end(), [](const auto& s) { return s.uid != 0; }));
    }
    // Free seats hold uid 0, so a search for 0 would give the first free seat; callers pass the
    // uid of an admitted player.
    int SeatOf(int uid) const {
        for (std::size_t k = 0; k < seats.size(); ++k) {
            if (seats[k].uid == uid) return static_cast<int>(k);
        }
        return -1;
    }
};

// The room's side of its match's rules: what they send goes to the room's live players.
class GameTestServer::RoomOutput : public IMatchOutput {
public:
    // Keeps the room's number rather than a pointer and looks the room up on each use, so a room
    // that is gone means nothing is sent.
    RoomOutput(GameTestServer& server, int room) : m_server(server), m_room(room) {}
    void Broadcast(const Payload& payload) override {
        if (Room* room = m_server.FindRoom(m_room)) {
            for (int uid : room->playing)
                SendTo(uid, payload);
        }
    }
    void SendTo(int uid, const Payload& payload) override {
        // A player who has dropped out has no connection and is passed over; the payload is not
        // kept for a later rejoin.
        const std::uint32_t connection = m_server.ConnectionOf(uid);
        if (connection != 0) m_server.Send(connection, payload);
    }
    bool IsConnected(int uid) const override { return m_server.ConnectionOf(uid) != 0; }
    void MatchOver() override {
        if (Room* room = m_server.FindRoom(m_room)) m_server.EndMatch(*room);
    }

private:
    GameTestServer& m_server;
    int m_room;
};

GameTestServer::GameTestServer(std::shared_ptr<TestAccountBook> book, const PacketKeyTable& keys)
    : m_book(std::move(book)), m_server(keys) {
    // Set before Start, so the first connection already has a handler to report to.
    m_server.SetPeerHandler(this);
}

GameTestServer::~GameTestServer() {
    // Stopped before the members are destroyed, because the callbacks use the lock and the inbox.
    Stop();
}

bool GameTestServer::Start() {
    return m_server.Start();
}

void GameTestServer::Stop() {
    m_server.Stop();
}

// ---------------------------------------------------------------------------------------------------
// The server thread

void GameTestServer::OnConnected(std::uint32_t connection) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_inbox.push_back({Event::Connected, connection, {}});
}

void GameTestServer::OnRequest(std::uint32_t connection, const Payload& request) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_inbox.push_back({Event::Request, connection, request});
}

void GameTestServer::OnDisconnected(std::uint32_t connection) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_inbox.push_back({Event::Disconnected, connection, {}});
}

// ---------------------------------------------------------------------------------------------------
// The driving thread

bool GameTestServer::HasWork() const {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (!m_inbox.empty()) return true;
    }
    // A referee can have work of its own while the inbox is empty, so a caller waiting for quiet
    // has to ask both.
    for (const auto& entry : m_rooms) {
        if (entry.second->referee != nullptr && entry.second->referee->HasWork()) return true;
    }
    return false;
}

int GameTestServer::RunningMatches() const {
    int count = 0;
    for (const auto& entry : m_rooms)
        count += entry.second->state == RoomState::Playing ? 1 : 0;
    return count;
}

IMatchReferee* GameTestServer::Referee(int room) const {
    auto found = m_rooms.find(room);
    // Null for an unknown room and for one whose match has not started; a room that is over still
    // gives its referee.
    return found != m_rooms.end() ? found->second->referee.get() : nullptr;
}

void GameTestServer::Pump() {
    std::vector<Event> events;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // The whole inbox is taken in one swap and handled with the lock released, so the server
        // thread is not held up; what arrives meanwhile waits for the next pump.
        events.swap(m_inbox);
    }
    // Between two pumps the players' requests are taken in the order of their uids (each player's in the
    // order they came); a connection event goes with the requests of its connection's uid.
    auto keyOf = [this](const Event& event) {
        if (event.kind == Event::Request) return ActingPlayer(event.payload);
        // The keys are worked out before any event is handled, so a new connection is not in the
        // map yet and gets key 0, which puts it ahead of requests with positive uids, its own
        // admission among them.
        auto found = m_connections.find(event.connection);
        return found != m_connections.end() ? found->second.uid : 0;
    };
    std::vector<std::pair<int, std::size_t>> order;
    order.reserve(events.size());
    for (std::size_t k = 0; k < events.size(); ++k)
        order.emplace_back(keyOf(events[k]), k);
    // Requests of players 9, 4 and 9 give (9,0), (4,1), (9,2) and are handled as (4,1), (9,0),
    // (9,2). The order between players then does not hang on which thread was quicker, and the
    // stable sort keeps each player's own order.
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& entry : order)
        Handle(events[entry.second]);
}

void GameTestServer::Handle(const Event& event) {
    switch (event.kind) {
        case Event::Connected:
            m_connections[event.connection] = Connection();
            break;
        case Event::Request:
            HandleRequest(event.connection, event.payload);
            break;
        case Event::Disconnected:
            ConnectionEnded(event.connection);
            break;
    }
}

void GameTestServer::Send(std::uint32_t connection, const Payload& payload) {
    m_server.SendTo(connection, payload);
}

std::uint32_t GameTestServer::ConnectionOf(int uid) const {
    // Connections not yet admitted carry uid 0, so without this a search for 0 would find one of
    // them.
    if (uid == 0) return 0;
    for (const auto& entry : m_connections) {
        if (entry.second.uid == uid) return entry.first;
    }
    return 0;
}

GameTestServer::Room* GameTestServer::FindRoom(int number) {
    auto found = m_rooms.find(number);
    return found != m_rooms.end() ? found->second.get() : nullptr;
}

GameTestServer::Room* GameTestServer::RoomOf(int uid) {
    for (auto& entry : m_rooms) {
        Room& room = *entry.second;
        // Finished rooms stay in the map; passing over them lets their players enter a new room.
        if (room.state == RoomState::Over) continue;
        if (room.SeatOf(uid) >= 0 || room.playing.count(uid) != 0) return &room;
    }
    return nullptr;
}

void GameTestServer::SendToRoom(const Room& room, const Payload& payload, int except) {
    for (const GameTestServer::Seat& seat : room.seats) {
        // Free seats are passed over, and so is the one player named by except, who has been told
        // in another way.
        if (seat.uid == 0 || seat.uid == except) continue;
        const std::uint32_t connection = ConnectionOf(seat.uid);
        if (connection != 0) Send(connection, payload);
    }
}

void GameTestServer::HandleRequest(std::uint32_t connection, const Payload& request) {
    auto found = m_connections.find(connection);
    // The connection has already ended and its entry is erased, so there is nobody to answer.
    if (found == m_connections.end()) return;
    const ServerProtocol::command_t command = ServerProtocol::GetCommand(request);
    // Has to come before the uid check below, since a connection asking for admission has no uid
    // yet.
    if (command == Requests::AuthorizeGameServer::kCommand) {
        Admit(connection, request);
        return;
    }
    const int uid = found->second.uid;
    if (uid == 0) {
        engine::logWarning("game server: request %u before admission; dropped", command);
        return;
    }
    // The request names its player itself, so that uid must match the one the connection was
    // admitted with; otherwise one player could act for another.
    if (ActingPlayer(request) != uid) {
        engine::logWarning("game server: request %u of player %d names seat %d; dropped", command, uid,
                           ActingPlayer(request));
        return;
    }
    Room* room = RoomOf(uid);
    // What is not the room's business goes to the referee, and the end of loading does too.
    // Outside a running match such a request is dropped without an answer.
    if (!IsRoomRequest(command) || command == Requests::FinishLoading::kCommand) {
        if (room != nullptr && room->state == RoomState::Playing && room->referee != nullptr)
            room->referee->OnRequest(uid, request);
        return;
    }
    switch (command) {
        case Requests::QuickMatch::kCommand:
        case Requests::QuickMatchUnify::kCommand:
        case Requests::CreateRoom::kCommand: {
            // All three commands are read at the same offsets, so one struct serves them: the uid
            // takes bytes 2 to 5, the map 6 and 7, the player count 8.
            Requests::QuickMatch ask;
            ask.uid = uid;
            PayloadReader reader(request);
            ask.map = reader.ReadU16(6);
            ask.players = reader.ReadU8(8);
            // A player sits in one room at a time, and a room is for two to four; a request for
            // five is refused like one from a player already seated.
            if (room != nullptr || ask.players < kMinPlayers || ask.players > kMaxPlayers) {
                if (command == Requests::CreateRoom::kCommand) {
                    Replies::CreateRoomAnswer refused;
                    refused.code = kRefused;
                    Send(connection, Encode(refused));
                } else {
                    Replies::QuickMatchAnswer refused;
                    refused.code = kRefused;
                    Send(connection, Encode(refused));
                }
                return;
            }
            Room* target = nullptr;
            if (command != Requests::CreateRoom::kCommand) {
                for (auto& entry : m_rooms) {
                    Room& candidate = *entry.second;
                    // A quick match fills a waiting quick room of the same map and size: a request
                    // for three players never lands in a room for two. Rooms made by CreateRoom
                    // are left out and are entered with their key.
                    if (candidate.quick && candidate.state == RoomState::Waiting &&
                        candidate.mapId == ask.map && candidate.players == ask.players &&
                        candidate.Seated() < candidate.players) {
                        target = &candidate;
                        break;
                    }
                }
            }
            if (target == nullptr) {
                auto made = std::make_unique<Room>();
                made->number = m_nextRoom++;
                // Room 5 gets key 38. For a room number of zero or more the key is never 0, which
                // leaves 0 free to mean a rejoin in JoinRoom.
                made->key = made->number * 7 + 3;
                made->mapId = ask.map;
                made->players = ask.players;
                made->quick = command != Requests::CreateRoom::kCommand;
                // Taken before the move empties made; the room itself does not move, so the
                // pointer stays good.
                target = made.get();
                m_rooms[made->number] = std::move(made);
            }
            TakeSeat(*target, uid, connection);
            return;
        }
        case Requests::JoinRoom::kCommand: {
            Requests::JoinRoom ask;
            if (!DecodeRequest(request, &ask)) return;
            Room* target = FindRoom(ask.room);
            Replies::JoinRoomAnswer refused;
            refused.code = kRefused;
            // A rejoin brings 0 instead of the key and must come from a player of that match. It
            // is decided before the refusals below, which would turn the player away for already
            // having a room. The room's details go out first, then the referee takes over.
            if (target != nullptr && target->state == RoomState::Playing && ask.value == 0 &&
                target->playing.count(uid) != 0 && target->referee != nullptr) {
                Send(connection, RoomInfoFor(*target));
                target->referee->OnPlayerRejoining(uid);
                return;
            }
            if (room != nullptr || target == nullptr || target->state != RoomState::Waiting ||
                ask.value != target->key || target->Seated() >= target->players) {
                Send(connection, Encode(refused));
                return;
            }
            TakeSeat(*target, uid, connection);
            return;
        }
        case Requests::ReadyForGame::kCommand:
        case Requests::UnreadyForGame::kCommand: {
            if (room == nullptr || room->state != RoomState::Waiting) return;
            const bool ready = command == Requests::ReadyForGame::kCommand;
            // SeatOf cannot give -1 here: before a match starts, RoomOf finds a room by its seats
            // alone.
            GameTestServer::Seat& seat = room->seats[static_cast<std::size_t>(room->SeatOf(uid))];
            // The owner stays ready whatever it sends, so the start check never waits for the one
            // who starts the match.
            seat.ready = ready || seat.owner;
            Replies::UserReady reply;
            reply.uid = static_cast<std::uint32_t>(uid);
            reply.value = static_cast<std::uint32_t>(room->number);
            ServerProtocol::_payload payload = Encode(reply);
            if (!ready) {
                Replies::UserUnready unready;
                unready.uid = reply.uid;
                unready.value = reply.value;
                payload = Encode(unready);
            }
            SendToRoom(*room, payload);
            return;
        }
        case Requests::StartLoading::kCommand: {
            const bool owner = room != nullptr && room->SeatOf(uid) >= 0 &&
                               room->seats[static_cast<std::size_t>(room->SeatOf(uid))].owner;
            const bool allReady =
                room != nullptr && std::all_of(room->seats.begin(), room->seats.end(),
                                               [](const auto& s) { return s.uid == 0 || s.ready; });
            // A missing room makes owner false, and the test stops there before it reads the room.
            // A room for three with two seated is refused even when both are ready.
            if (!owner || room->state != RoomState::Waiting || room->Seated() != room->players || !allReady) {
                Replies::GenericResult refused;
                refused.code = kRefused;
                Send(connection, Encode(refused));
                return;
            }
            StartMatch(*room);
            return;
        }
        case Requests::RoomEmoticon::kCommand: {
            if (room == nullptr) return;
            Requests::RoomEmoticon ask;
            if (!DecodeRequest(request, &ask)) return;
            Replies::RoomEmoticon reply;
            reply.uid = uid;
            reply.room = room->number;
            // Only the low byte goes out: 258 would be sent as 2.
            reply.emoticon = static_cast<std::uint8_t>(ask.value);
            SendToRoom(*room, Encode(reply));
            return;
        }
        case Requests::BuyGameArtifice::kCommand:
            Send(connection, Encode(Replies::GameArtificeBought()));
            return;
        case Requests::RequestInviteList::kCommand: {
            Replies::InviteList empty;
            // An empty list is still page 1 of 1.
            empty.pages = 1;
            empty.page = 1;
            Send(connection, Encode(empty));
            return;
        }
        case Requests::LeaveGame::kCommand:
            // Only a waiting room gives up the seat; during a match this changes nothing.
            if (room != nullptr && room->state == RoomState::Waiting) Leave(*room, uid);
            return;
        default:
            return;
    }
}

// An answer is sent in every case. Its code is the uid when the account and key match, and
// otherwise stays at the reply's default.
void GameTestServer::Admit(std::uint32_t connection, const Payload& request) {
    Requests::AuthorizeGameServer ask;
    Replies::Authorized answer;
    if (DecodeRequest(request, &ask)) {
        const auto account = m_book->FindByUid(static_cast<std::uint32_t>(ask.uid));
        // An account without a session has an empty key; without this test an empty text in the
        // request would match it.
        if (account && !account->sessionKey.empty() && account->sessionKey == ask.text) {
            // A second admission of the same account ends the older connection.
            const std::uint32_t older = ConnectionOf(ask.uid);
            if (older != 0 && older != connection) {
                // Cleared before the disconnect, so that when the older connection's end is
                // handled it has no uid and returns early. Otherwise it would take the player out
                // of the room, or report a drop, while the new connection is in use.
                m_connections[older].uid = 0;
                m_server.Disconnect(older);
            }
            m_connections[connection].uid = ask.uid;
            answer.code = static_cast<std::uint32_t>(ask.uid);
        } else {
            engine::logWarning(
                "game server: an admission with an unknown account or a wrong key was refused");
        }
    }
    Send(connection, Encode(answer));
}

void GameTestServer::ConnectionEnded(std::uint32_t connection) {
    auto found = m_connections.find(connection);
    if (found == m_connections.end()) return;
    // Copied out before the erase, which ends the iterator. With the entry gone, ConnectionOf no
    // longer finds this connection, so the messages below are not sent to it.
    const int uid = found->second.uid;
    m_connections.erase(found);
    if (uid == 0) return;
    Room* room = RoomOf(uid);
    if (room == nullptr) return;
    // A waiting room frees the seat at once. A running match keeps the player in its seats and its
    // playing set, which is what lets a later JoinRoom be taken as a rejoin.
    if (room->state == RoomState::Waiting) {
        Leave(*room, uid);
    } else if (room->state == RoomState::Playing && room->referee != nullptr) {
        room->referee->OnPlayerDropped(uid);
    }
}

ServerProtocol::_payload GameTestServer::RoomInfoFor(const Room& room) const {
    Replies::RoomInfo info;
    info.room = room.number;
    info.mapId = room.mapId;
    for (std::size_t k = 0; k < room.seats.size(); ++k) {
        const GameTestServer::Seat& seat = room.seats[k];
        if (seat.uid == 0) continue;
        Replies::ClientEntry entry;
        entry.uid = seat.uid;
        entry.name = seat.name;
        entry.owner = seat.owner;
        entry.ready = seat.ready;
        entry.profileValue = seat.profileValue;
        entry.country = seat.country;
        // Clients are listed without gaps, each with its seat counted from 1: players in seats 0
        // and 2 become clients 0 and 1 with seats 1 and 3. This line has to come before push_back,
        // as the size is the new client's index.
        info.seats[info.clients.size()] = static_cast<std::uint16_t>(k + 1);
        info.clients.push_back(entry);
    }
    info.entryCount = static_cast<std::int32_t>(info.clients.size());
    return Encode(info);
}

ServerProtocol::_payload GameTestServer::Joined(const Room& room, int seatIndex) const {
    const GameTestServer::Seat& seat = room.seats[static_cast<std::size_t>(seatIndex)];
    Replies::UserJoined joined;
    joined.client.uid = seat.uid;
    joined.client.name = seat.name;
    joined.client.owner = seat.owner;
    joined.client.ready = seat.ready;
    joined.client.profileValue = seat.profileValue;
    joined.client.country = seat.country;
    // Counted from 1, as in RoomInfoFor, so that both messages name the same seat.
    joined.seat = static_cast<std::uint16_t>(seatIndex + 1);
    return Encode(joined);
}

void GameTestServer::TakeSeat(Room& room, int uid, std::uint32_t connection) {
    const auto account = m_book->FindByUid(static_cast<std::uint32_t>(uid));
    int free = -1;
    // Stops at the room's own size, so a room for two never fills its third and fourth seats.
    for (std::size_t k = 0; k < room.seats.size() && static_cast<int>(k) < room.players; ++k) {
        if (room.seats[k].uid == 0) {
            free = static_cast<int>(k);
            break;
        }
    }
    if (free < 0) return;
    GameTestServer::Seat& seat = room.seats[static_cast<std::size_t>(free)];
    seat.uid = uid;
    // An account that is not in the book still gets its seat, with a blank name and country.
    seat.name = account ? account->user.nickname : std::string();
    seat.country = account ? account->user.countryCode : std::string();
    seat.profileValue = account ? account->user.emblem : 0;
    // The uid is already set above, so a count of 1 means this player is alone and becomes the
    // owner.
    seat.owner = room.Seated() == 1;
    seat.ready = seat.owner;
    // The newcomer gets the whole room, itself included; the others get just the new player.
    Send(connection, RoomInfoFor(room));
    SendToRoom(room, Joined(room, free), uid);
}

void GameTestServer::Leave(Room& room, int uid) {
    const int index = room.SeatOf(uid);
    if (index < 0) return;
    const bool wasOwner = room.seats[static_cast<std::size_t>(index)].owner;
    // Cleared before the message goes out, so the player who left is not told of it; the owner
    // flag had to be read first.
    room.seats[static_cast<std::size_t>(index)] = GameTestServer::Seat();
    Replies::UserLeft left;
    left.uid = static_cast<std::uint32_t>(uid);
    left.value = static_cast<std::uint32_t>(room.number);
    SendToRoom(room, Encode(left));
    if (wasOwner) {
        // The first taken seat inherits the room: when the owner in seat 0 leaves seats 1 and 2
        // behind, seat 1 owns it. The new owner is made ready as well, as TakeSeat does.
        for (GameTestServer::Seat& seat : room.seats) {
            if (seat.uid == 0) continue;
            seat.owner = true;
            seat.ready = true;
            Replies::OwnerChanged changed;
            changed.uid = static_cast<std::uint32_t>(seat.uid);
            changed.value = static_cast<std::uint32_t>(room.number);
            SendToRoom(room, Encode(changed));
            break;
        }
    }
    // This destroys the room the reference names, so nothing may use it afterwards; both callers
    // are done with it by then.
    if (room.Seated() == 0) m_rooms.erase(room.number);
}

void GameTestServer::StartMatch(Room& room) {
    room.state = RoomState::Playing;
    // The board follows the players seated, as the waiting room readies it; a rejoin is told this map.
    room.mapId = GameRoomType::MatchMapId(room.Seated());
    MatchStart start;
    start.room = room.number;
    start.mapId = room.mapId;
    for (const GameTestServer::Seat& seat : room.seats) {
        if (seat.uid == 0) continue;
        room.playing.insert(seat.uid);
        if (const auto account = m_book->FindByUid(static_cast<std::uint32_t>(seat.uid)))
            start.players.push_back(*account);
        // The accounts note where their match runs for as long as it lasts; EndMatch clears the
        // same three fields.
        m_book->Update(static_cast<std::uint32_t>(seat.uid), [&](TestAccount& account) {
            account.playingHost = m_host;
            account.playingPort = Port();
            account.playingRoom = static_cast<std::uint32_t>(room.number);
        });
    }
    Replies::LoadingStarts loading;
    loading.room = room.number;
    loading.value = start.option;
    // Sent before the referee is made, so anything the referee sends while starting up reaches the
    // players after this.
    SendToRoom(room, Encode(loading));
    room.output = std::make_unique<RoomOutput>(*this, room.number);
    // With no maker set, or one that returns null, the match still counts as playing, but
    // HandleRequest drops the requests meant for a referee.
    if (m_makeReferee) room.referee = m_makeReferee(start, *room.output);
    if (room.referee == nullptr) engine::logWarning("game server: room %d plays with no rules", room.number);
}

// Reached from the referee through its output, so the room, referee and output are left in place:
// destroying them here could pull them away from under the call still running.
void GameTestServer::EndMatch(Room& room) {
    room.state = RoomState::Over;
    for (int uid : room.playing) {
        m_book->Update(static_cast<std::uint32_t>(uid), [](TestAccount& account) {
            account.playingHost.clear();
            account.playingPort = 0;
            account.playingRoom = 0;
        });
    }
}

}  // namespace testsupport
