// The network services (the account and the room service under ServiceSystem, the message manager) as
// the game session, the screens and the online rules see them (OnlineServices, IOnlineMatchAccount).
//
// NetworkServices::Install() puts them in place of the offline defaults; Uninstall() restores what was
// there. The adapters hold no state of their own: every call reads or drives the services.
//
// The room's messages as the session takes them: the start of a match (7, once both board lists are in),
// the first player (9) and the resume record (10, copied out of the service's lists). The match set-up
// is read from the room's records when the start message is taken.
// GL thread only.
#pragma once

#include <memory>

#include "Common/Classes/Game/Logic/Modes/GameLogic.h"
#include "Common/Classes/Game/UI/OnlineServices.h"

class Account;
class GameRoom;

// The room service behind IRoomService.
class NetworkRoomService : public IRoomService {
public:
    explicit NetworkRoomService(GameRoom& room) : m_room(room) {}

    int GetStatus() const override;
    int GetCommand() const override;
    int GetResultCode() const override;
    void ResetStatus() override;
    void Update(float dt) override;
    std::shared_ptr<RoomMessage> TakeMessage(int kind) override;
    const RoomMatchSetup& GetMatchSetup() const override { return m_setup; }
    const RoomClientInfo* GetClientInfo(int userId) const override;
    std::string GetNameFromID(int userId) const override;
    void FinishLoadig() override;
    void InvitedJoinRoom() override;
    void SetLastMapInfo(int gameId, int playerCount) override;
    void SetInvited(bool invited) override;

    // The match set-up from the room's records as they stand (the start message builds it too).
    static RoomMatchSetup MakeMatchSetup(const GameRoom& room);
    static std::shared_ptr<const RoomReconnectRecord> MakeReconnectRecord(const GameRoom& room,
                                                                          const std::int32_t words[10]);

private:
    GameRoom& m_room;
    RoomMatchSetup m_setup;
    mutable RoomClientInfo m_client;
};

// The account behind IAccountService and IOnlineMatchAccount.
class NetworkAccountService : public IAccountService, public IOnlineMatchAccount {
public:
    explicit NetworkAccountService(Account& account) : m_account(account) {}

    int GetUserId() const override;
    std::string GetNickname() const override;
    int GetOwnValue() const override;
    AccountLordCard GetSelectedLordCard() const override;
    int GetEquippedCupId() const override;
    int GetCupLevel(int cupId) const override;
    std::vector<AccountGeneralCard> GetDeck() const override;

    int GetStatus() const override;
    int GetCommand() const override;
    int GetResultCode() const override;
    void ResetStatus() override;
    void Update(float dt) override;

    bool HasEnergy() const override;
    bool IsTutorialMarked() const override;
    bool IsLobbyConnected() const override;
    std::string GetBlockReasonKey() const override;
    long long GetBlockSeconds() const override;
    std::string GetServerMessage() const override;
    long long GetDeleteSecondsLeft() const override;
    void SetDelayTime(float seconds) override;
    void Logout() override;
    void Leave() override;
    void LeaveCancel() override;
    void HSPLeave(const std::string& memberNumber) override;
    void Clear() override;

    // IOnlineMatchAccount
    int GetLevel() const override;
    int GetExperience() const override;
    void SetLevelUp(bool levelUp) override;
    void FillGeneralCount() override;

private:
    Account& m_account;
};

// The message manager behind IPlatformServices (the platform's own managers are not part of it: their
// calls do nothing).
class NetworkPlatformServices : public IPlatformServices {
public:
    void NotifyNetwork() override;
    void SetLobbyInitialized(bool) override {}
    void DisconnectToLobbyServer() override;
    void WithDrawHSP() override { m_hspStatus = 3; }
    int GetHSPProcessStatus() const override { return m_hspStatus; }
    void SetHSPProcessStatus(int status) override { m_hspStatus = status; }
    std::string GetHSPMemberNumber() const override { return std::string(); }
    void SetPurchaseStatus(int) override {}

private:
    int m_hspStatus = 0;
};

// The three adapters over ServiceSystem's services, installed together.
class NetworkServices {
public:
    // Makes the adapters over ServiceSystem::Instance() and installs them (again: replaces them).
    static void Install();
    // Restores what was installed before; nothing when not installed.
    static void Uninstall();
    static bool IsInstalled();
};

// The game server's listener of the session (GameManager::SetServerListenerMaker): a ServerListener over
// the session's match, the room's number and the account's uid.
GameCommunicator::ICommunicationListener* MakeSessionServerListener(GameCommunicator* communicator);
