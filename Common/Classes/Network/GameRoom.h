// The room service: takes the player from the lobby into an online match. It owns the game-server
// connection ("Game Server"), has the account authorised there, finds, creates or joins a room of two to
// four players, keeps the room's seats, ready flags and owner, relays emoticons and invitations, starts
// loading, and collects the records a match (or a resumed match) is built from: the players' summaries,
// the board's libraries and treasure chests, and the resume records.
//
// Polling (IGameService): a request sets status 0 and its command (GameRoomType::EStatus); the reply sets
// status 1 or 2, the result (GameRoomType::EResult) and command 16. Pushes become queued messages
// (GameRoomType::EMessage) that the waiting room and the match screens take each frame.
//
// Admission. A room operation while the game server is not connected first clears the service, keeps its
// arguments, connects (command 1) and sends the authorisation with the account's uid and session key when
// the connection is up; the operation itself goes out when reply 2 names the local uid. While connected
// and authorised, operations go out at once.
//
// What it takes in. Only payloads that came on the "Game Server" connection (a lobby reply with the same
// id never touches the room); replies naming another room are ignored; counts from the wire are cut to the
// four seats and to what the payload holds. The start of a match is signalled once (message 7), when both
// the library list and the treasure chests are in, so that a screen acting on the first signal has both.
// The service keeps no time-outs: the screens decide how long to wait.
//
// Idle values after Clear(): command 0, result 0, status 0. GL thread only (the message queue has its
// own lock, IGameService.h).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Common/Classes/Network/IGameService.h"
#include "Common/Classes/Network/RoomRecords.h"

class Account;

struct GameRoomType {
    static constexpr int kIdleCommand = 0;
    static constexpr int kIdleResult = 0;
    static constexpr int kDoneCommand = 16;
    // The map a room's match is played on (a map id as the server gives it, the table's + 100): the
    // four-seat battlefield (map 1) for more than two seated players, else the two-seat one (map 2),
    // whatever map the room was made for. The waiting room readies it and the game server plays it.
    static constexpr int MatchMapId(int seatedPlayers) { return (seatedPlayers > 2 ? 1 : 2) + 100; }

    // The values of command.
    struct EStatus {
        enum Type {
            None = 0,
            Authorizing = 1,
            QuickMatch = 2,
            QuickMatchUnify = 3,
            CreateRoom = 4,
            JoinRoom = 5,  // also the rejoin of a running match
            Rejoin = 6,    // pending kind only
            Ready = 7,
            Unready = 8,
            BuyGameArtifice = 9,
            StartLoading = 12,
            FinishLoading = 13,
            OneMoreRoom = 14,  // pending kind only
            InviteList = 15,
            Done = 16,
        };
    };

    // The result codes after a failure.
    struct EResult {
        enum Type { Refused = 0, AuthorizationRefused = 1, RoomRefused = 2 };
    };

    // The kinds of the queued messages.
    struct EMessage {
        enum Type {
            UserJoined = 1,
            UserReady = 2,
            UserUnready = 3,
            ReadyCleared = 4,
            Emoticon = 5,
            LoadingStarts = 6,
            BoardRecords = 7,
            Value17 = 8,
            FirstPlayer = 9,
            Resume = 10,
            UserLeft = 11,
            OwnerChanged = 12,
            ConnectionLost = 13,
            Invited = 14,
        };
    };

    // A queued push: its kind and ten 32-bit words, zero unless the kind fills them. The first word is
    // value; kind 5 puts the sender's uid in words[0]; kind 10 fills value and words[0..6] from the resume
    // header (bytes 2, 3, 4, value A, background image, byte 13, poison state, recruiting fortress) and
    // points at the service's resume lists, which stay owned by the service.
    struct Message {
        std::int32_t kind = 0;
        std::int32_t value = 0;
        std::int32_t words[9] = {};
        const std::vector<std::shared_ptr<_ReconnectPlayerInfo>>* reconnectPlayers = nullptr;
        const std::vector<std::shared_ptr<_ReconnectFortressInfo>>* reconnectFortresses = nullptr;
    };
};

// Where the lobby service keeps the game server to connect to and the invitation chosen to join (its
// answer to the quick-match address request, GetInvitedRoomInfo).
struct RoomDestination {
    std::string host;
    int port = 0;
    std::int32_t roomNumber = 0;
    std::int32_t roomKey = 0;
};

class GameRoom : public IGameService<GameRoomType> {
public:
    using EStatus = GameRoomType::EStatus;
    using EMessage = GameRoomType::EMessage;
    using DestinationSource = std::function<RoomDestination()>;

    GameRoom() = default;
    ~GameRoom() override;

    // Registers the service with the message manager (once, however often it is called) and clears it.
    void Initialize();
    // Unregisters it.
    void Destroy();

    // The account whose uid, session key and running match the service uses (not owned).
    void SetAccount(Account* account) { m_account = account; }
    // Where the lobby's game server and chosen invitation are read; without one both are empty.
    void SetLobbyDestination(DestinationSource source) { m_lobbyDestination = std::move(source); }

    void OnNotificed(ENetworkNoti::Type type, const void* data) override;
    // Takes one payload as one that came on the game-server connection (OnNotificed does so after its
    // check of the connection; the loopback game server's own view of a room decodes through it).
    void Decode(const ServerProtocol::_payload& payload) { OnPayload(payload); }
    // The base clear, ClearRoomInfo(), the resume and library lists emptied, not authorised, nothing
    // pending, not invited. The treasure chests, the invite list, the last map and count and storyMode stay.
    void Clear() override;
    // Does nothing.
    void Update(float dt) override;
    // The pre-game artifice, the room's numbers and seats (no seat vector) and the players' summaries.
    void ClearRoomInfo();

    // ---- operations
    void QuickMatch(int mapId, int playerCount);
    void QuickMatchUnify(int mapId, int playerCount);
    void CreateRoom(int mapId, int playerCount);
    // Joins the chosen invitation's room, or (rejoin) the running match the account keeps.
    void JoinRoom(bool rejoin);
    void InvitedJoinRoom();
    void OneMoreRoom();
    // Connects and authorises for the kind; false at once when already authorised.
    bool Authorize(int kind);
    void ReadyGame(const std::vector<int>& ids);
    void UnreadyGame();
    void BuyGameArtifice();
    void StartLoading(const std::vector<int>& ids);
    void FinishLoadig();
    void RequestInviteList();
    void Emoticon(int id);
    void InviteGameFriend(int friendUid, int inviteValue);
    // Forgets the room and closes the game-server connection; the pre-game artifice and the
    // authorisation stay.
    void LeaveGame();

    // ---- queries
    void SetLastMapInfo(int mapId, int playerCount) {
        lastMapId = mapId;
        lastPlayerCount = playerCount;
    }
    int GetUserCount() const;
    // True when every occupied seat is ready (also for an empty room).
    bool IsAllReady() const;
    int GetOwnerSlotIndex() const;
    int GetUserSlotIndex(int uid) const;
    const _ClientInfo* GetOwnerClientInfo() const;
    const _ClientInfo* GetClientInfo(int uid) const;
    std::shared_ptr<_ClientInfo> GetOwnerClientInfo_NConst() const;
    std::shared_ptr<_ClientInfo> GetClientInfo_NConst(int uid) const;
    // The seat's record; null for a free seat and for a seat index outside the seats there are.
    const _ClientInfo* GetClientInfoFromIndex(int seat) const;
    void ResetAllReady();
    void RemoveClientInfo(int uid);
    // True while a room request (quick match, unification quick match, creation, join) waits.
    bool IsWaitingForRoomInfo() const;
    // The uid the service speaks for (the account's; 0 without one).
    int LocalUid() const;

    // ---- members
    _RoomInfo roomInfo;
    _GameUserInfo userInfo;
    std::int32_t pendingMapId = 0;
    std::int32_t pendingPlayerCount = 0;
    std::int32_t lastMapId = 0;
    std::int32_t lastPlayerCount = 0;
    std::int32_t gameArtifice = 0;  // 1-based, 0 none
    bool authorized = false;
    std::int32_t pendingKind = 0;
    bool invited = false;
    bool storyMode = false;
    std::vector<std::shared_ptr<_ReconnectPlayerInfo>> reconnectPlayers;
    std::vector<std::shared_ptr<_ReconnectFortressInfo>> reconnectFortresses;
    std::vector<std::shared_ptr<_LibraryInfo>> libraryList;
    std::vector<std::shared_ptr<_TreasureChestList>> treasureChestList;
    std::vector<std::shared_ptr<_InviteList>> inviteList;

private:
    void OnPayload(const ServerProtocol::_payload& payload);
    void OnConnectionEvent(ENetworkNoti::Type type, const char* name);
    bool IsConnected() const;
    bool RoomMatches(std::int32_t room) const { return room == roomInfo.roomNumber; }
    // Runs the room request of a quick match, unification quick match or creation (steps 1-5).
    void RoomRequest(int kind, int mapId, int playerCount);
    void RunPendingOperation();
    void Push(int kind, std::int32_t value = 0);
    // Puts a client entry into seat index (0-3); false when the seats do not exist or it is out of range.
    bool Seat(int seat, std::shared_ptr<_ClientInfo> client);
    // Queues the start-of-match signal once both board lists are in.
    void SignalBoardRecords();
    std::string SessionKey() const;

    void OnRoomInfo(const ServerProtocol::_payload& payload);
    void OnUserJoined(const ServerProtocol::_payload& payload);
    void OnSummaries(const ServerProtocol::_payload& payload);
    void OnResumePlayers(const ServerProtocol::_payload& payload);
    void OnResumeFortresses(const ServerProtocol::_payload& payload);
    void OnLibraries(const ServerProtocol::_payload& payload, bool checkRoom);
    void OnChests(const ServerProtocol::_payload& payload, bool checkRoom);
    void OnInviteList(const ServerProtocol::_payload& payload);
    void OnGenericResult(const ServerProtocol::_payload& payload);

    Account* m_account = nullptr;
    DestinationSource m_lobbyDestination;
    bool m_librariesIn = false;  // the library list is complete
    bool m_chestsIn = false;     // the treasure chests came
    bool m_boardSignalled = false;
    bool m_resumePlayersStarted = false;
    bool m_resumeFortressesStarted = false;
};
