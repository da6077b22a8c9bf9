#include "Common/Classes/Game/UI/OnlineServices.h"

namespace {

// A request of an offline service fails at once: status failed, the service's done command.
class OfflinePoll {
public:
    explicit OfflinePoll(int done) : m_done(done) {}
    int Status() const { return m_status; }
    int Command() const { return m_command; }
    void Reset() {
        m_status = EServiceStatus::Pending;
        m_command = 0;
    }
    void Fail() {
        m_status = EServiceStatus::Failed;
        m_command = m_done;
    }

private:
    int m_done;
    int m_status = EServiceStatus::Pending;
    int m_command = 0;
};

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
    RoomMatchSetup m_setup;
};

class OfflinePlatform : public IPlatformServices {
public:
    void NotifyNetwork() override {}
    void SetLobbyInitialized(bool) override {}
    void DisconnectToLobbyServer() override {}
    void WithDrawHSP() override { m_hspStatus = 3; }
    int GetHSPProcessStatus() const override { return m_hspStatus; }
    void SetHSPProcessStatus(int status) override { m_hspStatus = status; }
    std::string GetHSPMemberNumber() const override { return std::string(); }
    void SetPurchaseStatus(int) override {}

private:
    int m_hspStatus = 0;
};

EmptyAccount g_emptyAccount;
OfflineLobby g_offlineLobby;
OfflineRoom g_offlineRoom;
OfflinePlatform g_offlinePlatform;

IAccountService* g_account = nullptr;
ILobbyService* g_lobby = nullptr;
IRoomService* g_room = nullptr;
IPlatformServices* g_platform = nullptr;

template <typename T>
T* Swap(T*& slot, T* value) {
    T* previous = slot;
    slot = value;
    return previous;
}

}  // namespace

namespace OnlineServices {

IAccountService* Account() {
    return g_account != nullptr ? g_account : &g_emptyAccount;
}
ILobbyService* Lobby() {
    return g_lobby != nullptr ? g_lobby : &g_offlineLobby;
}
IRoomService* Room() {
    return g_room != nullptr ? g_room : &g_offlineRoom;
}
IPlatformServices* Platform() {
    return g_platform != nullptr ? g_platform : &g_offlinePlatform;
}

IAccountService* InstallAccount(IAccountService* account) {
    return Swap(g_account, account);
}
ILobbyService* InstallLobby(ILobbyService* lobby) {
    return Swap(g_lobby, lobby);
}
IRoomService* InstallRoom(IRoomService* room) {
    return Swap(g_room, room);
}
IPlatformServices* InstallPlatform(IPlatformServices* platform) {
    return Swap(g_platform, platform);
}
bool HasAccount() {
    return g_account != nullptr;
}

void Update(float dt) {
    Platform()->NotifyNetwork();
    Account()->Update(dt);
    Lobby()->Update(dt);
    Room()->Update(dt);
}

}  // namespace OnlineServices
