// The loopback game server: the ENet server of LoopbackServer speaking the game server's side of rooms
// and matches, for tests and the main command's online match.
//
// Admission. A connection is admitted by AuthorizeGameServer (2) with an account of the book and its
// session key: 2 naming that uid; anything else: 2 naming 0. Every later request must name the admitted
// uid as its acting player (its first field); a request that names another seat, or that comes before
// admission, is dropped (and logged). A second admission of the same uid ends the older connection.
//
// Rooms, for two to four players:
//   0 QuickMatch, 239 QuickMatchUnify  a waiting room of that map and player count with a free seat, or a
//                                       new one: 7 (the room) to the player, 8 (joined) to the others
//   4 CreateRoom                        a new room of its own: 7
//   5 JoinRoom                          the room of that number and key while it waits: as above; the room
//                                       of a running match with key 0, for one of its players whose
//                                       connection ended: 7, then the resume records at the next turn
//                                       hand-over (the rules side's); otherwise 5 with 2
//   11 ReadyForGame, 12 UnreadyForGame  11 or 12 to everyone in the room
//   14 StartLoading                     from the owner of a full room whose players are all ready: 14 to
//                                       everyone, and the match starts (the rules side sends the match's
//                                       records) on the board of its seat count, whatever map the room was
//                                       made for (GameRoomType::MatchMapId); otherwise 36 with 2
//   202 RoomEmoticon                    202 to everyone
//   110 BuyGameArtifice                 110 with no artifice; 235 RequestInviteList: an empty list
//   6 LeaveGame, or the end of the connection while the room waits: the seat is freed, 3 to the others,
//                                       10 when the owner left
// The seat owner is the first player seated; an owner is always ready.
//
// Matches. When a match starts the server makes its rules side (SetRefereeMaker; tests/Support/MatchReferee.h
// plays it by the project's own rules) and hands it every in-match request of the room's players, the
// end of a player's connection and a player's return; the rules side answers through the room
// (IMatchOutput), to everyone or to one player. While the match lasts, the book records for each player
// the match to rejoin (the lobby server reports it after a login).
//
// Order. Requests are taken on the server thread and handled by Pump() on the thread that drives the
// rules side (the GL thread of the host), requests of different players that arrived between two pumps in
// the order of their uids and each player's in the order they came, so that a match does not depend on
// which packet the network happened to deliver first.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "Support/LoopbackServer.h"
#include "Support/TestAccounts.h"

namespace testsupport {

// What the rules side of a match sends through its room.
class IMatchOutput {
public:
    using Payload = ServerProtocol::_payload;
    virtual ~IMatchOutput() = default;
    // To every player of the room whose connection is live.
    virtual void Broadcast(const Payload& payload) = 0;
    // To one player (nothing when the player's connection has ended).
    virtual void SendTo(int uid, const Payload& payload) = 0;
    // Whether the player's connection is live.
    virtual bool IsConnected(int uid) const = 0;
    // The match is over: the room closes and the book forgets the match.
    virtual void MatchOver() = 0;
};

// A match about to start.
struct MatchStart {
    int room = 0;
    int mapId = 0;  // the table's map id + 100
    int option = 0;
    std::vector<TestAccount> players;  // in seat order
};

// The rules side of a running match.
class IMatchReferee {
public:
    using Payload = ServerProtocol::_payload;
    virtual ~IMatchReferee() = default;
    // An in-match request of a player of the match (its acting player is that player).
    virtual void OnRequest(int uid, const Payload& request) = 0;
    // The player's connection ended; its seat is played for it until it returns.
    virtual void OnPlayerDropped(int uid) = 0;
    // The player asked to rejoin (its connection is live again): it is sent the match as it stands.
    virtual void OnPlayerRejoining(int uid) = 0;
    // True while requests wait to be answered or replies to be sent.
    virtual bool HasWork() const { return false; }
};

class GameTestServer : public LoopbackServer::IPeerHandler {
public:
    using Payload = ServerProtocol::_payload;
    using RefereeMaker = std::function<std::unique_ptr<IMatchReferee>(const MatchStart&, IMatchOutput&)>;

    explicit GameTestServer(std::shared_ptr<TestAccountBook> book,
                            const PacketKeyTable& keys = DeploymentKeyTable());
    ~GameTestServer() override;
    GameTestServer(const GameTestServer&) = delete;
    GameTestServer& operator=(const GameTestServer&) = delete;

    bool Start();
    void Stop();
    std::uint16_t Port() const { return m_server.Port(); }
    LoopbackServer& Transport() { return m_server; }
    TestAccountBook& Book() { return *m_book; }

    // The rules side made for each match (none: a match starts and nobody answers its requests).
    void SetRefereeMaker(RefereeMaker maker) { m_makeReferee = std::move(maker); }
    // The host the book records for a running match (default 127.0.0.1).
    void SetAddress(const std::string& host) { m_host = host; }

    // Handles what came since the last call. The thread that drives the rules side.
    void Pump();
    // True when requests wait for Pump() or a rules side has work left.
    bool HasWork() const;
    // The rooms that exist and those whose match runs (tests).
    std::size_t RoomCount() const { return m_rooms.size(); }
    int RunningMatches() const;
    // The rules side of the room's match; null when none runs.
    IMatchReferee* Referee(int room) const;

    // LoopbackServer::IPeerHandler (server thread).
    void OnConnected(std::uint32_t connection) override;
    void OnRequest(std::uint32_t connection, const Payload& request) override;
    void OnDisconnected(std::uint32_t connection) override;

private:
    struct Event {
        enum Kind { Connected, Request, Disconnected } kind = Request;
        std::uint32_t connection = 0;
        Payload payload{};
    };
    struct Connection {
        int uid = 0;  // admitted uid, 0 before
    };
    struct Seat {
        int uid = 0;
        std::string name;
        bool owner = false;
        bool ready = false;
        std::uint8_t profileValue = 0;
        std::string country;
    };
    enum class RoomState { Waiting, Playing, Over };
    struct Room;
    class RoomOutput;

    void Handle(const Event& event);
    void HandleRequest(std::uint32_t connection, const Payload& request);
    void Admit(std::uint32_t connection, const Payload& request);
    void ConnectionEnded(std::uint32_t connection);
    void TakeSeat(Room& room, int uid, std::uint32_t connection);
    void Leave(Room& room, int uid);
    void StartMatch(Room& room);
    void EndMatch(Room& room);
    Room* RoomOf(int uid);
    Room* FindRoom(int number);
    void Send(std::uint32_t connection, const Payload& payload);
    void SendToRoom(const Room& room, const Payload& payload, int except = 0);
    std::uint32_t ConnectionOf(int uid) const;
    Payload RoomInfoFor(const Room& room) const;
    Payload Joined(const Room& room, int seat) const;

    std::shared_ptr<TestAccountBook> m_book;
    LoopbackServer m_server;
    RefereeMaker m_makeReferee;
    std::string m_host = "127.0.0.1";

    mutable std::mutex m_lock;
    std::vector<Event> m_inbox;  // guarded by m_lock

    // The driving thread only.
    std::map<std::uint32_t, Connection> m_connections;
    std::map<int, std::unique_ptr<Room>> m_rooms;
    int m_nextRoom = 1001;
};

}  // namespace testsupport
