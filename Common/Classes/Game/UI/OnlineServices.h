// The online services as the game session, the screen containers and the notice dialog use them: the
// account, the lobby service, the room service and the platform managers, each behind a small interface.
//
// The services follow one polling pattern: a request sets the status to pending (0) and the command to
// the request's kind; the reply sets the status (1 succeeded, 2 failed), the result code and the
// service's done command (account 20, lobby 81, room 16). Screens poll; nothing calls them back.
//
// The networking layer installs its services here (Install*); until it does, the account is the one
// GameManager installs (a local profile built from the sample tables) or, before that, an empty one,
// and the lobby, room and platform are offline: their queues are empty and a request fails at once.
// The installed objects are not owned and must outlive their use (or be uninstalled with nullptr).
// GL thread only, except where a comment says otherwise.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace EServiceStatus {
enum Type { Pending = 0, Succeeded = 1, Failed = 2 };
}  // namespace EServiceStatus

// Status, command and result code of one service.
class IPolledService {
public:
    virtual ~IPolledService() = default;
    virtual int GetStatus() const = 0;
    virtual int GetCommand() const = 0;
    virtual int GetResultCode() const = 0;
    // Status pending and command 0, so that a poll started now passes only on the reply to a request
    // made after it, never on a done command left over from an earlier one.
    virtual void ResetStatus() = 0;
    // The service's timers (the network pump calls it once per tick).
    virtual void Update(float dt) = 0;
};

// ---- the account

// The owned lord card the account plays with.
struct AccountLordCard {
    int cardId = 0;
    int lordId = 0;
    int level = 1;
    int generalSlots[3] = {};  // general ids assigned to the lord; 0 = empty (the lord row's default)
};

// One owned general card of the deck.
struct AccountGeneralCard {
    int cardId = 0;
    int generalId = 0;
    int generalClass = 1;
    int level = 1;
};

// What a match reads of the account.
class IAccountProfile {
public:
    static constexpr int kDeckSize = 5;
    virtual ~IAccountProfile() = default;
    // The user id: the local player's player index in a match.
    virtual int GetUserId() const = 0;
    virtual std::string GetNickname() const = 0;
    // The account's own value that the local player's record takes instead of the room's.
    virtual int GetOwnValue() const = 0;
    virtual AccountLordCard GetSelectedLordCard() const = 0;
    // 0 = none equipped.
    virtual int GetEquippedCupId() const = 0;
    // The level of an owned cup; 0 when not owned.
    virtual int GetCupLevel(int cupId) const = 0;
    // The five deck cards, in deck order.
    virtual std::vector<AccountGeneralCard> GetDeck() const = 0;
};

class IAccountService : public IAccountProfile, public IPolledService {
public:
    static constexpr int kCommandDone = 20;
    virtual bool HasEnergy() const = 0;
    // The tutorial screens clear it when the tutorial ends.
    virtual bool IsTutorialMarked() const = 0;
    virtual bool IsLobbyConnected() const = 0;
    // A blocked login: the text key of the reason and the seconds the block still lasts.
    virtual std::string GetBlockReasonKey() const = 0;
    virtual long long GetBlockSeconds() const = 0;
    // The server's text of a forced notice.
    virtual std::string GetServerMessage() const = 0;
    // Seconds before a requested deletion of the account.
    virtual long long GetDeleteSecondsLeft() const = 0;
    // Seconds the application spent in the background (advances the energy and daily timers).
    virtual void SetDelayTime(float seconds) = 0;
    virtual void Logout() = 0;
    virtual void Leave() = 0;
    virtual void LeaveCancel() = 0;
    virtual void HSPLeave(const std::string& memberNumber) = 0;
    // Forgets the logged-in account.
    virtual void Clear() = 0;
};

// ---- the lobby service

// A message the lobby server pushed.
struct LobbyMessage {
    enum Kind { Invitation = 0, Achievements = 1, Collection = 2, AlarmBlock = 3, PaymentComplete = 4 };
    int kind = Invitation;
    // Invitation: the two lobby keys, the room's game id and value, the inviter's name, an extra key.
    int keyA = 0;
    int keyB = 0;
    int gameId = 0;
    int roomValue = 0;
    std::string name;
    int extraKey = 0;
    // Achievements: the achievement ids; Collection: the collection id first.
    std::vector<int> ids;
};

class ILobbyService : public IPolledService {
public:
    static constexpr int kCommandDone = 81;
    // The oldest pushed message, taken off the queue; null when there is none. Any thread may push;
    // the service guards its queue.
    virtual std::shared_ptr<LobbyMessage> PopMessage() = 0;
    // Set while the web-page screen is shown.
    virtual bool IsWebPageOpen() const = 0;
    // Looks up a received invitation (done: command 81; status 1 found, 2 not).
    virtual void GetInvitedRoomInfo(int keyA, int keyB, int extraKey) = 0;
    // Mark the cached mail and friend lists stale.
    virtual void ClearMailList() = 0;
    virtual void ClearFriendList() = 0;
};

// ---- the room service

// A seated user's match summary and lord summary, as the game server sends them at the start of a match.
struct RoomGeneralSummary {
    int generalId = 0;
    int strength = 0;
    int intellect = 0;
    int hp = 0;
    int maxHp = 0;
    int generalClass = 1;
    int level = 1;
    int lordPartner = 0;
};

struct RoomSeatSummary {
    int userId = 0;
    int soldiers = 0;
    int diceId = 1;
    int cupId = 0;
    int cupLevel = 0;
    int artifice = 0;
    bool ginseng = false;
    bool manifesto = false;
    bool doubleLapBonus = false;
    int betBudget = 0;  // the user's own value (kept by the session for the local user only)
    int restCountA = 0;
    int restCountB = 0;
    int lordId = 0;
    int lordLevel = 1;
    RoomGeneralSummary generals[IAccountProfile::kDeckSize];
};

// The client record of a room slot.
struct RoomClientInfo {
    int userId = 0;
    std::string name;
    std::string text;  // the country code
    int value = 0;     // the profile value
};

// Everything the game-start message (kind 7) makes available.
struct RoomMatchSetup {
    struct Library {
        int libraryId = 0;
        int first = 0;   // 1-based book kind
        int second = 0;  // book amount
    };
    struct Chest {
        int cell = 0;
        int value = 0;
    };
    std::vector<Library> libraries;
    std::vector<Chest> chests;
    std::vector<RoomSeatSummary> seats;  // in the room's order
    int orderSlots[4] = {};              // user id per turn-order slot, 0 = empty
    int setupValue = 0;
};

// A resumed match (message kind 10).
struct RoomReconnectRecord {
    struct Player {
        int userId = 0;
        int soldiers = 0;
        int totalSoldiers = 0;
        int artifice = 0;
        int passOutCount = 0;
        int diceId = 1;
        int tileX = 0;
        int tileY = 0;
        int restCountA = 0;
        int restCountB = 0;
        RoomGeneralSummary generals[IAccountProfile::kDeckSize];
    };
    struct Fortress {
        int fortressId = 0;
        int owner = 0;
        int soldiers = 0;
        int size = 0;
    };
    std::vector<Player> players;
    std::vector<Fortress> fortresses;
    int firstSeat = 1;  // 1-based
    int round = 1;
    int currentSeat = 1;  // 1-based
    int recruitingSoldiers = 0;
    int backgroundMapId = 0;
    bool poisoned = false;
    int recruitingFortress = 0;  // 0 = none
};

// A message the game server pushed to the room.
struct RoomMessage {
    enum Kind { GameStart = 7, FirstPlayer = 9, Reconnect = 10 };
    int kind = 0;
    int value = 0;                                         // FirstPlayer: the user id of the first player
    std::shared_ptr<const RoomReconnectRecord> reconnect;  // Reconnect only
};

class IRoomService : public IPolledService {
public:
    static constexpr int kCommandDone = 16;
    // Takes the oldest queued message of that kind off the queue; messages of other kinds stay queued
    // in their order. Null when there is none.
    virtual std::shared_ptr<RoomMessage> TakeMessage(int kind) = 0;
    // The records of the match being started (valid once a game-start message was queued).
    virtual const RoomMatchSetup& GetMatchSetup() const = 0;
    // The client record of the slot holding that user; null when none.
    virtual const RoomClientInfo* GetClientInfo(int userId) const = 0;
    // That user's name, or "".
    virtual std::string GetNameFromID(int userId) const = 0;
    // Tells the game server this client has loaded the match.
    virtual void FinishLoadig() = 0;
    // Joins the room of the looked-up invitation (done: command 16) and marks the room as invited.
    virtual void InvitedJoinRoom() = 0;
    virtual void SetLastMapInfo(int gameId, int playerCount) = 0;
    virtual void SetInvited(bool invited) = 0;
};

// ---- the platform managers and the message manager

class IPlatformServices {
public:
    virtual ~IPlatformServices() = default;
    // Hands the queued network notifications to their observers (MessageManager::Notify).
    virtual void NotifyNetwork() = 0;
    // The message manager's mark that the lobby ran its start-up steps (cleared by a logout).
    virtual void SetLobbyInitialized(bool initialized) = 0;
    virtual void DisconnectToLobbyServer() = 0;
    // The platform account's withdrawal: process status 1 running, 2 done, 3 failed.
    virtual void WithDrawHSP() = 0;
    virtual int GetHSPProcessStatus() const = 0;
    virtual void SetHSPProcessStatus(int status) = 0;
    virtual std::string GetHSPMemberNumber() const = 0;
    // The payment SDK's purchase status (4: set by a lobby push).
    virtual void SetPurchaseStatus(int status) = 0;
};

// ---- the end of a single-player match

// One reward the lobby server grants for a finished stage: its kind (1 general card, 2 coin, 7 cube,
// 9 peach, ...) and two values (the amount, then the item: for a general card the count and the
// general id).
struct SingleReward {
    int kind = 0;
    int value1 = 0;
    int value2 = 0;
};

// What the end of a scenario and of a tutorial ask of the account and lobby services: a fresh login
// after the offline match, the stage reward, the paid extension of the turn limit and the record of a
// finished tutorial.
//
// Every request returns a ticket, and only the reply to that very request settles it: a done command
// left over from another request (the reward list's reset, an earlier login) never ends a wait. A
// ticket that is unknown, or was replaced by a later request of the same kind, reads as failed. The
// callers give every wait a time limit of their own; a reply that never comes is a failure there.
class ISinglePlayService {
public:
    enum ETicket { Pending = 0, Succeeded = 1, Failed = 2 };

    virtual ~ISinglePlayService() = default;
    // Logs in again after the offline match (the language folder name).
    virtual int QuickLogin(const std::string& language) = 0;
    // Empties the reward list (no reply).
    virtual void ClearReward() = 0;
    // The reward of a finished stage; the reply fills the reward list.
    virtual int GetSingleReward(int stage, int playSeconds, int round) = 0;
    // Ten more rounds for the account's gold.
    virtual int RetrySingle() = 0;
    // Records tutorial 1-4 as finished.
    virtual int RequestTutorialClear(int tutorial) = 0;
    virtual int GetTicketState(int ticket) const = 0;
    virtual std::vector<SingleReward> GetRewardList() const = 0;
    // The account's gold and what ten more rounds cost.
    virtual int GetGold() const = 0;
    virtual int GetExtensionPrice() const = 0;
    // The stage plays of the day and the daily limit of the account's VIP level.
    virtual int GetScenarioPlaysToday() const = 0;
    virtual int GetDailyScenarioLimit() const = 0;
    // The account's system-tutorial-started flag and its two tutorial-progress flags.
    virtual void SetSystemTutorialStart(bool started) = 0;
    virtual void ClearTutorialProgress() = 0;
    // The replies (the network pump calls it once per tick).
    virtual void Update(float dt) = 0;
};

// The single-player service offline: it answers as the lobby server does for a single-player game, one
// tick after the request (the login succeeds; the reward is the stage's reward groups at their least
// amount, and counts as a play of the day; the extension succeeds while the gold covers its price and
// takes the price; a tutorial is recorded as finished).
class OfflineSinglePlay : public ISinglePlayService {
public:
    static constexpr int kDefaultExtensionPrice = 10;

    int QuickLogin(const std::string& language) override;
    void ClearReward() override { m_rewards.clear(); }
    int GetSingleReward(int stage, int playSeconds, int round) override;
    int RetrySingle() override;
    int RequestTutorialClear(int tutorial) override;
    int GetTicketState(int ticket) const override;
    std::vector<SingleReward> GetRewardList() const override { return m_rewards; }
    int GetGold() const override { return m_gold; }
    int GetExtensionPrice() const override { return m_price; }
    int GetScenarioPlaysToday() const override { return m_playsToday; }
    int GetDailyScenarioLimit() const override { return m_dailyLimit; }
    void SetSystemTutorialStart(bool started) override { m_tutorialStarted = started; }
    void ClearTutorialProgress() override { m_tutorialProgress = false; }
    void Update(float dt) override;

    // The offline account's values (tests and the local profile).
    void SetGold(int gold) { m_gold = gold; }
    void SetExtensionPrice(int price) { m_price = price; }
    void SetDailyScenarioLimit(int limit) { m_dailyLimit = limit; }
    bool IsSystemTutorialStarted() const { return m_tutorialStarted; }
    // The tutorials recorded as finished, in order.
    const std::vector<int>& GetClearedTutorials() const { return m_cleared; }

private:
    struct Request {
        int ticket = 0;
        int kind = 0;
        int value = 0;
    };
    int Ask(int kind, int value);

    std::vector<Request> m_pending;
    std::vector<std::pair<int, int>> m_settled;  // ticket, state (the last few)
    std::vector<SingleReward> m_rewards;
    std::vector<int> m_cleared;
    int m_nextTicket = 1;
    int m_gold = 0;
    int m_price = kDefaultExtensionPrice;
    int m_playsToday = 0;
    int m_dailyLimit = 1000;
    bool m_tutorialStarted = false;
    bool m_tutorialProgress = true;
};

namespace OnlineServices {

// The installed services, or the defaults described above.
IAccountService* Account();
ILobbyService* Lobby();
IRoomService* Room();
IPlatformServices* Platform();
ISinglePlayService* SinglePlay();

// Each returns the previously installed object (null for the default); nullptr restores the default.
IAccountService* InstallAccount(IAccountService* account);
ILobbyService* InstallLobby(ILobbyService* lobby);
IRoomService* InstallRoom(IRoomService* room);
IPlatformServices* InstallPlatform(IPlatformServices* platform);
ISinglePlayService* InstallSinglePlay(ISinglePlayService* service);
// True when an account other than the empty default is installed.
bool HasAccount();

// The network pump of every screen tick: the queued notifications, then the account, the lobby, the
// room and the single-player service advance their timers.
void Update(float dt);

}  // namespace OnlineServices
