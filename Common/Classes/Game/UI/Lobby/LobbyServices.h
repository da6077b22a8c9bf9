// What the lobby hub and its top bar ask of the online services and of the platform, in one place: the
// account's record they show and the hand-over values they read and write, the requests the hub sends,
// and the platform calls of its buttons. The hub runs the same over either implementation:
//
//   NetworkLobbyServices  ServiceSystem's account, lobby and room and the message manager: the lobby
//                         server answers (the application once a player has logged in: InstallNetwork;
//                         the tests, over the loopback servers).
//   OfflineLobbyServices  no server: the lobby an offline match lands on. Its account is a local one
//                         built from the sample tables (the first lord with its default generals, level
//                         1, full energy), logged in; every request is answered on the tick after the one
//                         it was made in, as a lobby server with empty lists would answer: the mail,
//                         friend, ranking, achievement, collection and VIP requests and a quick login
//                         succeed, a quick match and a rejoin fail; the platform has no login. The page
//                         a match's result screen asks the lobby to open is the offline reward account's
//                         (RewardServices), where those screens leave it.
//
// The polled words are the services' own (status, command and result of GetAccount(), GetLobby() and
// GetRoom(): done 20, 81 and 16). Get() is the installed implementation, or the offline one.
// GL thread only.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class Account;
class GameLobby;
class GameRoom;

class ILobbyServices {
public:
    virtual ~ILobbyServices() = default;

    // ---- the records and their polled words
    virtual Account& GetAccount() = 0;
    virtual GameLobby& GetLobby() = 0;
    virtual GameRoom& GetRoom() = 0;
    // The network tick: the replies that came since the last frame are taken in.
    virtual void Update(float dt) = 0;

    // ---- the account
    // False when nothing could be sent (the hub then asks to reconnect).
    virtual bool QuickLogin(const std::string& language) = 0;
    // The lobby page a finished match asks for (0 lord compose, 1 general deck, 2 the lord-card shop,
    // 3 one more quick match, 4 the story area map, 5 none).
    virtual int GetNextLobbyPage() = 0;
    virtual void SetNextLobbyPage(int page) = 0;

    // ---- the lobby service (done: the lobby's command 81)
    virtual void RequestMailList() = 0;
    virtual void RequestFriendList() = 0;
    // Marks the cached mail list stale (no request).
    virtual void ClearMailList() = 0;
    virtual void RequestRanking(int userId) = 0;
    virtual void RequestAchievement() = 0;
    virtual void RequestDailyAchievement() = 0;
    virtual void RequestCollectList() = 0;
    virtual void RequestVipInfo() = 0;
    // The game server of a quick match on that map for that many players.
    virtual void GetQuickMatchInfo(int mapId, int playerCount) = 0;
    virtual void MarketReview() = 0;
    virtual std::size_t GetFriendCount() = 0;
    // The ids of the completed achievements, in the list's order.
    virtual std::vector<int> GetCompletedAchievements() = 0;
    // The web page layer is shown.
    virtual bool IsWebPageOpen() = 0;

    // ---- the room service (done: the room's command 16)
    // Joins the room of the running game the account reported (rejoin) or of the lobby's address.
    virtual void JoinRoom(bool rejoin) = 0;
    virtual void QuickMatch(int mapId, int playerCount) = 0;
    // The map of the room being joined.
    virtual int GetRoomMapId() = 0;
    virtual void ClearRoomStoryMode() = 0;

    // ---- the message manager: the web notice was offered since the last logout
    virtual bool IsNoticeShown() = 0;
    virtual void SetNoticeShown(bool shown) = 0;

    // ---- the platform
    virtual bool IsGoogleSignedIn() = 0;
    virtual void SetGooglePlayServiceLogin() = 0;
    virtual void ShowGoogleAchievement() = 0;
    virtual void UnlockGoogleAchievement(const std::string& key) = 0;
    // An account-linking login started from the options page is under way.
    virtual bool IsLinkingLogin() = 0;
    // Opens the store's page of the game (the link was checked by the caller).
    virtual void OpenMarket(const std::string& link) = 0;
};

// The offline implementation (see the file comment).
class OfflineLobbyServices : public ILobbyServices {
public:
    static constexpr int kOfflineUserId = 1;

    OfflineLobbyServices();
    ~OfflineLobbyServices() override;

    Account& GetAccount() override;
    GameLobby& GetLobby() override { return *m_lobby; }
    GameRoom& GetRoom() override { return *m_room; }
    void Update(float dt) override;

    bool QuickLogin(const std::string& language) override;
    int GetNextLobbyPage() override;
    void SetNextLobbyPage(int page) override;

    void RequestMailList() override { Answer(Lobby, 40, true); }
    void RequestFriendList() override { Answer(Lobby, 33, true); }
    void ClearMailList() override {}
    void RequestRanking(int) override { Answer(Lobby, 47, true); }
    void RequestAchievement() override { Answer(Lobby, 66, true); }
    void RequestDailyAchievement() override { Answer(Lobby, 67, true); }
    void RequestCollectList() override { Answer(Lobby, 73, true); }
    void RequestVipInfo() override { Answer(Lobby, 71, true); }
    void GetQuickMatchInfo(int, int) override { Answer(Lobby, 45, false); }
    void MarketReview() override { Answer(Lobby, 60, false); }
    std::size_t GetFriendCount() override { return 0; }
    std::vector<int> GetCompletedAchievements() override { return {}; }
    bool IsWebPageOpen() override { return false; }

    void JoinRoom(bool) override { Answer(Room, 5, false); }
    void QuickMatch(int, int) override { Answer(Room, 3, false); }
    int GetRoomMapId() override { return 0; }
    void ClearRoomStoryMode() override {}

    bool IsNoticeShown() override { return m_noticeShown; }
    void SetNoticeShown(bool shown) override { m_noticeShown = shown; }

    bool IsGoogleSignedIn() override { return false; }
    void SetGooglePlayServiceLogin() override {}
    void ShowGoogleAchievement() override {}
    void UnlockGoogleAchievement(const std::string&) override {}
    bool IsLinkingLogin() override { return false; }
    void OpenMarket(const std::string&) override {}

    // The local account as a new offline session starts it (the tests, a new run).
    void Reset();

private:
    enum Service { AccountService, Lobby, Room };
    struct Pending {
        Service service = Lobby;
        bool succeeds = false;
        int frames = 1;  // ticks before the answer
    };
    void Answer(Service service, int command, bool succeeds);
    void FillAccount();

    std::unique_ptr<Account> m_account;
    std::unique_ptr<GameLobby> m_lobby;
    std::unique_ptr<GameRoom> m_room;
    std::vector<Pending> m_pending;
    bool m_filled = false;
    bool m_noticeShown = false;
};

// The network implementation over ServiceSystem and the message manager (see the file comment).
class NetworkLobbyServices : public ILobbyServices {
public:
    Account& GetAccount() override;
    GameLobby& GetLobby() override;
    GameRoom& GetRoom() override;
    void Update(float dt) override;

    bool QuickLogin(const std::string& language) override;
    int GetNextLobbyPage() override;
    void SetNextLobbyPage(int page) override;

    void RequestMailList() override;
    void RequestFriendList() override;
    void ClearMailList() override;
    void RequestRanking(int userId) override;
    void RequestAchievement() override;
    void RequestDailyAchievement() override;
    void RequestCollectList() override;
    void RequestVipInfo() override;
    void GetQuickMatchInfo(int mapId, int playerCount) override;
    void MarketReview() override;
    std::size_t GetFriendCount() override;
    std::vector<int> GetCompletedAchievements() override;
    bool IsWebPageOpen() override;

    void JoinRoom(bool rejoin) override;
    void QuickMatch(int mapId, int playerCount) override;
    int GetRoomMapId() override;
    void ClearRoomStoryMode() override;

    bool IsNoticeShown() override;
    void SetNoticeShown(bool shown) override;

    bool IsGoogleSignedIn() override;
    void SetGooglePlayServiceLogin() override;
    void ShowGoogleAchievement() override;
    void UnlockGoogleAchievement(const std::string& key) override;
    bool IsLinkingLogin() override;
    void OpenMarket(const std::string& link) override;
};

namespace LobbyServices {

// The installed implementation, or the offline one.
ILobbyServices* Get();
// nullptr restores the offline one; returns the previous one (null when it was the offline one).
ILobbyServices* Install(ILobbyServices* services);
// The offline implementation (always there).
OfflineLobbyServices& Offline();

// The application's network implementation. A login that enters the lobby installs it, and with it the
// single-player service over the lobby server (OnlineServices::InstallSinglePlay) and the account, room
// and platform services an online match is played over (NetworkServices); they are made on the
// first entry and kept until the application ends; entering again changes nothing. UninstallNetwork, at
// the application's end, takes them away and destroys them: the offline ones come back where they were
// installed, any other installed implementation stays.
void InstallNetwork();
void UninstallNetwork();
// The network implementation is the installed one.
bool IsNetworkInstalled();

}  // namespace LobbyServices
