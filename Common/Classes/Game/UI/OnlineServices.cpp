#include "Common/Classes/Game/UI/OnlineServices.h"

#include <algorithm>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Engine/Base/Context.h"

namespace {

// A request of an offline service fails at once: status failed, the service's done command.
class OfflinePoll {
public:
    explicit OfflinePoll(int done) : m_done(done) {}
    int Status() const { return m_status; }
    int Command() const { return m_command; }
    // Returns to the state before any request: Pending with command 0. A poller that resets first
    // therefore can't mistake an earlier failure for the reply to its new request.
    void Reset() {
        m_status = EServiceStatus::Pending;
        m_command = 0;
    }
    // Sets the done command together with the failed status, so a poller waiting for the command
    // ends its wait at once instead of running into its timeout. Both values stay until the next
    // Reset.
    void Fail() {
        m_status = EServiceStatus::Failed;
        m_command = m_done;
    }

private:
    int m_done;
    int m_status = EServiceStatus::Pending;
    int m_command = 0;
};

// Account used while none is installed: neutral values, an empty deck and no block reason.
// HasEnergy answers true, so an energy check does not stop play offline. The logout and leave
// requests share one poll, so its state reflects the latest call or reset.
class EmptyAccount : public IAccountService {
public:
    int GetUserId() const override { return 0; }
    std::string GetNickname() const override { return std::string(); }
    int GetOwnValue() const override { return 0; }
    AccountLordCard GetSelectedLordCard() const override { return AccountLordCard(); }
    int GetEquippedCupId() const override { return 0; }
    int GetCupLevel(int) const override { return 0; }
    std::vector<AccountGeneralCard> GetDeck() const override { return {}; }
    int GetStatus() const override { return m_poll.Status(); }
    int GetCommand() const override { return m_poll.Command(); }
    int GetResultCode() const override { return 0; }
    void ResetStatus() override { m_poll.Reset(); }
    void Update(float) override {}
    bool HasEnergy() const override { return true; }
    bool IsTutorialMarked() const override { return false; }
    bool IsLobbyConnected() const override { return false; }
    std::string GetBlockReasonKey() const override { return std::string(); }
    long long GetBlockSeconds() const override { return 0; }
    std::string GetServerMessage() const override { return std::string(); }
    long long GetDeleteSecondsLeft() const override { return 0; }
    void SetDelayTime(float) override {}
    void Logout() override { m_poll.Fail(); }
    void Leave() override { m_poll.Fail(); }
    void LeaveCancel() override { m_poll.Fail(); }
    void HSPLeave(const std::string&) override { m_poll.Fail(); }
    void Clear() override {}

private:
    OfflinePoll m_poll{kCommandDone};
};

class OfflineLobby : public ILobbyService {
public:
    int GetStatus() const override { return m_poll.Status(); }
    int GetCommand() const override { return m_poll.Command(); }
    int GetResultCode() const override { return 0; }
    void ResetStatus() override { m_poll.Reset(); }
    void Update(float) override {}
    // Null stands for an empty queue, so a loop that drains messages ends on its first call.
    std::shared_ptr<LobbyMessage> PopMessage() override { return nullptr; }
    bool IsWebPageOpen() const override { return false; }
    void GetInvitedRoomInfo(int, int, int) override { m_poll.Fail(); }
    void ClearMailList() override {}
    void ClearFriendList() override {}

private:
    OfflinePoll m_poll{kCommandDone};
};

class OfflineRoom : public IRoomService {
public:
    int GetStatus() const override { return m_poll.Status(); }
    int GetCommand() const override { return m_poll.Command(); }
    int GetResultCode() const override { return 0; }
    void ResetStatus() override { m_poll.Reset(); }
    void Update(float) override {}
    std::shared_ptr<RoomMessage> TakeMessage(int) override { return nullptr; }
    const RoomMatchSetup& GetMatchSetup() const override { return m_setup; }
    const RoomClientInfo* GetClientInfo(int) const override { return nullptr; }
    std::string GetNameFromID(int) const override { return std::string(); }
    void FinishLoadig() override {}
    void InvitedJoinRoom() override { m_poll.Fail(); }
    void SetLastMapInfo(int, int) override {}
    void SetInvited(bool) override {}

private:
    OfflinePoll m_poll{kCommandDone};
    // Kept as a member because GetMatchSetup returns a reference, which must stay valid after the
    // call; it holds the default setup.
    RoomMatchSetup m_setup;
};

class OfflinePlatform : public IPlatformServices {
public:
    void NotifyNetwork() override {}
    void SetLobbyInitialized(bool) override {}
    void DisconnectToLobbyServer() override {}
    // The status changes within the call itself, so a caller polling GetHSPProcessStatus sees the
    // result straight away. It stays until SetHSPProcessStatus overwrites it.
    void WithDrawHSP() override { m_hspStatus = 3; }
    int GetHSPProcessStatus() const override { return m_hspStatus; }
    void SetHSPProcessStatus(int status) override { m_hspStatus = status; }
    std::string GetHSPMemberNumber() const override { return std::string(); }
    void SetPurchaseStatus(int) override {}

private:
    int m_hspStatus = 0;
};

// The offline defaults and the installed services of each application (engine/Base/Context.h).
struct Services {
    EmptyAccount emptyAccount;
    OfflineLobby offlineLobby;
    OfflineRoom offlineRoom;
    OfflinePlatform offlinePlatform;
    OfflineSinglePlay offlineSinglePlay;
    // A null slot means the offline member above answers. The slots are plain pointers and nothing
    // here deletes what they point to, so an installed service must outlive its time in the slot.
    IAccountService* account = nullptr;
    ILobbyService* lobby = nullptr;
    IRoomService* room = nullptr;
    IPlatformServices* platform = nullptr;
    ISinglePlayService* singlePlay = nullptr;
};
Services& Current() {
    static engine::ContextLocal<Services> values;
    return values.get();
}

// The installed service of each kind, or its offline default.
IAccountService* AccountOf(Services& current) {
    return current.account != nullptr ? current.account : &current.emptyAccount;
}
ILobbyService* LobbyOf(Services& current) {
    return current.lobby != nullptr ? current.lobby : &current.offlineLobby;
}
IRoomService* RoomOf(Services& current) {
    return current.room != nullptr ? current.room : &current.offlineRoom;
}
IPlatformServices* PlatformOf(Services& current) {
    return current.platform != nullptr ? current.platform : &current.offlinePlatform;
}
ISinglePlayService* SinglePlayOf(Services& current) {
    return current.singlePlay != nullptr ? current.singlePlay : &current.offlineSinglePlay;
}

// Returns the earlier pointer so that whoever installs a service can put the previous one back
// later. Null is a valid value on both sides: passing it restores the offline default, and getting
// it back means the default was in use.
template <typename T>
T* Swap(T*& slot, T* value) {
    T* previous = slot;
    slot = value;
    return previous;
}

}  // namespace

namespace OnlineServices {

IAccountService* Account() {
    return AccountOf(Current());
}
ILobbyService* Lobby() {
    return LobbyOf(Current());
}
IRoomService* Room() {
    return RoomOf(Current());
}
IPlatformServices* Platform() {
    return PlatformOf(Current());
}

ISinglePlayService* SinglePlay() {
    return SinglePlayOf(Current());
}

IAccountService* InstallAccount(IAccountService* account) {
    return Swap(Current().account, account);
}
ILobbyService* InstallLobby(ILobbyService* lobby) {
    return Swap(Current().lobby, lobby);
}
IRoomService* InstallRoom(IRoomService* room) {
    return Swap(Current().room, room);
}
IPlatformServices* InstallPlatform(IPlatformServices* platform) {
    return Swap(Current().platform, platform);
}
ISinglePlayService* InstallSinglePlay(ISinglePlayService* service) {
    return Swap(Current().singlePlay, service);
}
// Reads the slot itself, because Account() falls back to the offline account and so can't show
// whether one is installed.
bool HasAccount() {
    return Current().account != nullptr;
}

void Update(float dt) {
    // The application's services are found once a frame; each slot is still read when its turn comes,
    // since an update may install or remove another service.
    Services& current = Current();
    PlatformOf(current)->NotifyNetwork();
    AccountOf(current)->Update(dt);
    LobbyOf(current)->Update(dt);
    RoomOf(current)->Update(dt);
    SinglePlayOf(current)->Update(dt);
}

}  // namespace OnlineServices

// ---------------------------------------------------------------------------------------------------
// The single-player service offline

namespace {

// Request kinds of the offline single-player service. Ask keeps at most one waiting request of
// each, and Update picks the outcome by them.
enum OfflineRequest { kLogin = 1, kReward = 2, kRetry = 3, kTutorial = 4 };
constexpr std::size_t kSettledKept = 16;

// The server's reward kind of a stage row's reward group ("GENERAL", "COIN", "CUBE", "PEACH"); 0 for a
// group the offline lobby does not grant.
int ServerRewardKind(int tableKind) {
    switch (tableKind) {
        case 1:
            return 1;
        case 2:
            return 2;
        // From here the two numberings part: 1 and 2 map to themselves, but 6 becomes 7 and 7
        // becomes 9, so a table kind can't be passed on unconverted.
        case 6:
            return 7;
        case 7:
            return 9;
        default:
            return 0;
    }
}

}  // namespace

int OfflineSinglePlay::Ask(int kind, int value) {
    // A new request of a kind replaces the one still waiting: its ticket then reads as failed.
    m_pending.erase(std::remove_if(m_pending.begin(), m_pending.end(),
                                   [kind](const Request& request) { return request.kind == kind; }),
                    m_pending.end());
    const int ticket = m_nextTicket++;
    m_pending.push_back({ticket, kind, value});
    return ticket;
}

int OfflineSinglePlay::QuickLogin(const std::string& /*language*/) {
    return Ask(kLogin, 0);
}

// Empties the reward list at the time of asking, so rewards of an earlier stage can't be read
// while this ticket is pending. Update fills the list again when it settles the request.
int OfflineSinglePlay::GetSingleReward(int stage, int /*playSeconds*/, int /*round*/) {
    m_rewards.clear();
    return Ask(kReward, stage);
}

// Gold is checked and taken when Update settles the ticket, not here, so a retry replaced while
// still waiting costs nothing.
int OfflineSinglePlay::RetrySingle() {
    return Ask(kRetry, 0);
}

int OfflineSinglePlay::RequestTutorialClear(int tutorial) {
    return Ask(kTutorial, tutorial);
}

// A ticket found in neither list reads as Failed. That covers unknown and replaced tickets, and
// also settled ones old enough to have been dropped from the kept outcomes, even if they
// succeeded, so callers should read the result soon after it settles.
int OfflineSinglePlay::GetTicketState(int ticket) const {
    for (const Request& request : m_pending)
        if (request.ticket == ticket) return Pending;
    for (const auto& settled : m_settled)
        if (settled.first == ticket) return settled.second;
    return Failed;
}

void OfflineSinglePlay::Update(float /*dt*/) {
    if (m_pending.empty()) return;
    // Takes the whole batch out before settling it, so each ticket moves from waiting to settled
    // within this call. A request made after this point waits for the next Update.
    const std::vector<Request> replies = std::move(m_pending);
    m_pending.clear();
    for (const Request& request : replies) {
        int state = Succeeded;
        switch (request.kind) {
            case kReward: {
                // Counted before the stage is looked up, so a play of a stage without a row counts
                // too. A reward request replaced before it was settled does not.
                ++m_playsToday;
                const auto* stages = DataManager::Instance()->GetTable<SingleScenarioData>("singlescenario");
                const _SINGLESCENARIO_DATA* row = nullptr;
                if (stages != nullptr) {
                    for (const auto& candidate : stages->GetContainer())
                        if (candidate->id == request.value) row = candidate.get();
                }
                // Leaves the switch, not the loop: the ticket is still settled as Succeeded, just
                // with no rewards. This happens when the table is missing or no row has the
                // stage's id.
                if (row == nullptr) break;
                for (int g = 0; g < 5; ++g) {
                    const int kind = ServerRewardKind(row->rewardKind[g]);
                    if (kind == 0) continue;
                    SingleReward reward;
                    reward.kind = kind;
                    reward.value1 = row->rewardValue1[g];
                    reward.value2 = row->rewardValue3[g];
                    m_rewards.push_back(reward);
                }
                break;
            }
            case kRetry:
                // Gold equal to the price is enough: 10 gold at a price of 10 leaves 0, while 9
                // fails and stays 9.
                if (m_gold >= m_price) {
                    m_gold -= m_price;
                } else {
                    state = Failed;
                }
                break;
            case kTutorial:
                // Tutorials 1 to 4 are accepted; 0 or 5 fails and records nothing. Clearing the
                // same one again appends it again.
                if (request.value >= 1 && request.value <= 4) {
                    m_cleared.push_back(request.value);
                } else {
                    state = Failed;
                }
                break;
            // A login ends up here and keeps the initial Succeeded, so it can't fail offline.
            default:
                break;
        }
        m_settled.emplace_back(request.ticket, state);
    }
    // Drops the oldest outcomes, which stand first because results are appended in order. With 18
    // entries the first 2 go and 16 remain. The size check is needed, since with fewer than 16 the
    // end of the erased range would lie before the start of the list.
    if (m_settled.size() > kSettledKept)
        m_settled.erase(m_settled.begin(), m_settled.end() - static_cast<long>(kSettledKept));
}
