// The front end of the network layer: the game-server connections, the notification queue and its
// observers, the web endpoints, and the request builders of the game-server commands.
//
// Everything that comes up from the network (connected, payload, disconnected, web reply, web failure)
// is queued as it arrives and handed to the observers, in arrival order, when a screen's per-frame
// update calls Notify() (queued delivery, the game's setting: Initialize(false)). With direct delivery
// (Initialize(true)) the observers are called at once on the thread that reports: a receive thread
// for the game servers, so such observers must be thread-safe and must not add, remove or send.
//
// Threads. The receive threads only append to the queue (OnReceive), under the queue mutex. Notify()
// swaps the whole queue out under that mutex and delivers outside it, so an observer may do anything
// from OnNotificed: send, connect, disconnect, report a web failure (which is queued and delivered by
// the next Notify(), a frame later), even unregister itself or another observer (an observer removed
// during a delivery gets nothing more from it; one added during a delivery gets the next one). Every
// other operation is for the GL thread (asserted).
//
// Web requests: RequestHTTP(type) and its six wrappers send the request of an HTTPProtocol::Type to the
// web endpoint "HTTP" (the web base URL) through the network layer. Their values come from the device
// information stored here (the version name, the country code), the texts (the language's folder code)
// and the account (IWebAccountValues, installed by the account service). Web replies and failures come
// in through OnHttpResponse (GL thread): the web request layer calls it with the request's
// HTTPProtocol::Type, the body or the error text, and whether the request failed; it becomes
// notification 4 or 5 with an _HTTPResponseData. A failure found before anything was sent goes through
// the same entry (ReportHttpFailure), so its observers learn of it on a later frame.
#pragma once

#include <pthread.h>

#include <atomic>
#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "Common/Classes/Manager/IMessageObjerver.h"
#include "Common/Classes/Network/NetworkDefinitions.h"
#include "Common/Classes/Network/NetworkManager.h"
#include "Common/Classes/Network/Requests/RequestLayout.h"
#include "Common/Classes/Util/Singleton.h"

// One queued notification.
struct _NotificationData {
    enum Kind { PayloadRecord = 0, HttpRecord = 1 };
    virtual ~_NotificationData() = default;
    int kind = PayloadRecord;
    ENetworkNoti::Type type = ENetworkNoti::Payload;
};

struct _PayloadData : _NotificationData {
    ServerProtocol::_payload payload;
    std::string source;  // the connection it came on ("" when none is known)
};

struct _HTTPData : _NotificationData {
    _HTTPResponseData response;
};

// The values of the web requests that the account and the platform account hold: the platform and
// linking kinds, the access tokens, the nickname, the linking choice, the U8 user id and channel, the
// account's user id, the change keys of the last linking reply and the customer-centre message. The
// account service installs its own (MessageManager::SetWebAccountValues); until it does, those values
// are empty or zero and both kinds are 6 (no platform).
class IWebAccountValues {
public:
    virtual ~IWebAccountValues() = default;
    // Fills those fields of values (the device's and the texts' fields are filled already).
    virtual void FillWebAccountValues(WebRequestParameters& values) = 0;
};

class MessageManager : public Singleton<MessageManager>,
                       private INetworkDelegate,
                       private IWebParameterSource {
public:
    static constexpr const char* HTTP_SERVER = "HTTP";
    static constexpr const char* LOBBY_SERVER = "Lobby";
    static constexpr const char* GAME_SERVER = "Game Server";

    ~MessageManager() override;

    // The same as Initialize(true).
    void Initialize() override;
    // Starts the network layer (ENet, the packet key table), registers the web endpoint "HTTP" with the
    // web base URL, stores the delivery mode and fills the protocol table. False when the network layer
    // could not start (logged): nothing can then be sent.
    bool Initialize(bool direct);
    // Ends every connection (their threads are joined) and shuts the network layer down.
    void Destroy() override;
    // Whether Initialize ran (and Destroy did not since), and with which delivery.
    bool IsInitialized() const { return m_initialized; }
    bool IsDirectDelivery() const { return m_direct; }

    // Observers, in registration order; registering twice gives two deliveries.
    void RegisterObjerver(IMessageObjerver* observer);
    // Removes every entry of observer.
    void UnregisterObjerver(IMessageObjerver* observer);
    // How many times observer is registered (each registration gets its own delivery).
    std::size_t GetRegistrationCount(const IMessageObjerver* observer) const;

    // Connections.
    void ConnectToLobbyServer(const std::string& host, int port);
    void ConnectToGameServer(const std::string& host, int port);
    void DisconnectToLobbyServer();
    void DisconnectToGameServer();
    bool IsConnectedLobbyServer() const;
    bool IsConnectedGameServer() const;

    // Delivery.
    // Hands every queued notification to every observer in arrival order; the queue is empty afterwards
    // except for what was queued during the delivery.
    void Notify();
    // Hands one notification to every observer at once; source names the connection it came on.
    void Notify(ENetworkNoti::Type type, const void* data);
    void Notify(ENetworkNoti::Type type, const void* data, const std::string& source);
    // During a delivery, the name of the connection the notification came on ("Lobby" or "Game Server",
    // also for 1 and 3); "" outside a delivery and for web notifications. Observers check that a payload
    // came from the server it belongs to. Any thread (each sees its own delivery).
    static const std::string& GetNotificationSource();
    // Empties the queue without delivering.
    void Clear();
    // Notifications waiting for the next Notify().
    std::size_t GetQueueSize() const;

    // Queue one notification (any thread).
    void PushNotificationData(ENetworkNoti::Type type, const ServerProtocol::_payload* payload,
                              const std::string& source = std::string());
    void PushNotificationData(ENetworkNoti::Type type, const _HTTPResponseData* response);

    // From the network layer (INetworkDelegate). OnReceive: receive threads. OnHttpResponse: GL thread;
    // type 5 when failed, else 4.
    void OnReceive(ENetworkNoti::Type type, const ServerProtocol::_payload* payload) override;
    void OnReceiveFrom(const std::string& connection, ENetworkNoti::Type type,
                       const ServerProtocol::_payload* payload) override;
    void OnHttpResponse(int httpType, std::string text, bool failed) override;
    // A web request that failed before it could be sent: notification 5 for its type, on a later frame.
    void ReportHttpFailure(HTTPProtocol::Type type, const std::string& error);

    // Web requests. RequestHTTP sends the request of the type (NetworkManager::Request on "HTTP" with the
    // protocol table's path); its reply or failure arrives as notification 4 or 5 with that type. A
    // request refused before sending (a value holding "|", no usable key or address) fails the same way,
    // on a later frame. Nothing is sent before Initialize.
    void RequestHTTP(HTTPProtocol::Type type);
    void GetLobbyServerInfo() { RequestHTTP(HTTPProtocol::LobbyServerInfo); }
    void PlatformLogin() { RequestHTTP(HTTPProtocol::PlatformLogin); }
    void PlatformJoin() { RequestHTTP(HTTPProtocol::PlatformJoin); }
    void PlatformMapping() { RequestHTTP(HTTPProtocol::PlatformMapping); }
    void PlatformMappingSelect() { RequestHTTP(HTTPProtocol::PlatformMappingSelect); }
    void PostCustomerCenter() { RequestHTTP(HTTPProtocol::CustomerCenter); }
    // The account's values of the web requests (not owned; null restores the empty ones).
    void SetWebAccountValues(IWebAccountValues* values) { m_webAccount = values; }
    // Every value a web request built now carries.
    WebRequestParameters GetWebRequestParameters() override;

    // The web requests' paths by HTTPProtocol::Type ("" for a type out of range).
    const std::string& GetProtocolPath(int type) const;
    // The web base URL: the deployment's web server address followed by "/morvel".
    const std::string& GetHttpServerURL() const { return m_httpServerURL; }
    const std::string& GetNoticePageURL() const { return m_noticePageURL; }
    const std::string& GetVersionPageURLPrefix() const { return m_versionPageURLPrefix; }
    // The version page of the app version stored by SetAppVersion.
    std::string GetVersionPageURL() const;
    const std::string& GetCustomerCenterURLPrefix() const { return m_customerCenterURLPrefix; }

    // Device and session strings that requests carry. They are never logged.
    void SetPushToken(const std::string& token) { m_pushToken = token; }
    const std::string& GetPushToken() const { return m_pushToken; }
    void SetDeviceUUID(const std::string& uuid) { m_deviceUUID = uuid; }
    const std::string& GetDeviceUUID() const { return m_deviceUUID; }
    void SetAppVersion(const std::string& version) { m_appVersion = version; }
    const std::string& GetAppVersion() const { return m_appVersion; }
    // The device's country code ("CN" until the start-up stores the platform's).
    void SetCountryCode(const std::string& country) { m_countryCode = country; }
    const std::string& GetCountryCode() const { return m_countryCode; }
    // Whether the lobby showed the web notice page in this session.
    void SetNoticeShown(bool shown) { m_noticeShown = shown; }
    bool IsNoticeShown() const { return m_noticeShown; }

    NetworkManager& GetNetworkManager() { return m_network; }

    // Game-server requests: one builder per command. Each fills a payload with the command's layout
    // (Network/Requests/), sends it on the connection the command belongs to ("Lobby" or "Game Server")
    // and returns; the answer comes back later as a payload notification. Nothing is sent when that
    // connection is missing or not up. A text longer than its field is cut to fit (logged, without the
    // text); a list that does not fit in the payload or its count byte is refused: logged as an error and
    // nothing is sent. No builder logs what it sends.
    // Account and progress (lobby server).
    void CheckVersion(int uid, double version);
    void CheckEMailDuplication(const std::string& email);
    void Join(const std::string& email, const std::string& nickname, const std::string& password,
              const std::string& language, const std::string& country);
    void Login(const std::string& email, const std::string& password, const std::string& language,
               const std::string& country);
    void AutoLogin(const std::string& userId, const std::string& key, const std::string& language,
                   const std::string& country);
    void QuickLogin(const std::string& userId, const std::string& key, const std::string& language);
    void FindIDPassword(const std::string& email);
    void Logout(int uid);
    void Leave(int uid);
    void LeaveCancel(int uid);
    void HSPLogin(long long member, const std::string& token, const std::string& language,
                  const std::string& country);
    void HSPQuickLogin(long long member, const std::string& key);
    void HSPJoin(long long member, const std::string& token, const std::string& language);
    void HSPLeave(int uid, long long member);
    void SelectNewUserCard(int uid, int lord);
    void GetTutorialReward(int uid, int cleared);
    void GetTutorialReward(int uid, int cleared, int value, const std::vector<int>& list);
    void TutorialClear(int uid, int tutorial);
    void GetSingleReward(int uid, int a, int b, int c);
    void RetrySingle(int uid);

    // Friends and gifts (lobby server).
    void GetFriendList(int uid);
    void SearchFriend(int uid, const std::string& nickname);
    void RequestFriend(int uid, int user);
    void AcceptFriend(int uid, int user);
    void RejectFriend(int uid, int user);
    void CancelFriend(int uid, int user);
    void RecommendFriend(int uid);
    void SendEnergy(int uid, int user);
    void SendJade(int uid, int user);
    void SendJadeAll(int uid);
    void AcceptJade(int uid, int value);
    void RequestFaceBookInvite(int uid);
    // Mail (lobby server).
    void GetMailList(int uid);
    void AcceptMail(int uid, int mail);
    void ReadMail(int uid, int mail);
    void RemoveReadMail(int uid, int value);
    void RequestAllMaill(int uid);
    // Rankings and unification (lobby server).
    void RequestRanking(int uid);
    void RequestTopRanking(int uid);
    void RequestCountryRanking(int uid, const std::string& country);
    void RequestHonorRanking(int uid);
    void RequestWorldRanking(int uid);
    void RequestInitUnification(int uid);
    void RequestUnificationRankingInfo(int uid);
    void SkipUnification(int uid);
    // Achievements, collection and account extras (lobby server).
    void RequestAchievement(int uid);
    void RequestDailyAchievement(int uid);
    void RequestCollectList(int uid);
    void RequestVipInfo(int uid);
    void RequestSecondReward(int uid, unsigned int reward);
    void ChangeVisibleEmblem(int uid, bool visible);
    void NationalFlagOnOff(int uid, int on);
    void MarKetReview(int uid);
    void PromotionCheck(int uid, int promotion);
    void MonthlyGoldCheck(int uid);
    void CouponInput(int uid, const std::string& coupon);
    void GetAccountInfoBySNO(long long member, int uid);

    // Equipment and deck (lobby server).
    void ChangeMyLord(int uid, int card);
    void ChangeMyGeneral(int uid, int lord, const std::vector<int>& generals);
    void ChangeMyDice(int uid, int dice);
    void ChangeMyCup(int uid, int cup);
    // Lord cards (lobby server).
    void CombineLordCard(int uid, int target, const std::vector<int>& materials);
    void PromoteLordCard(int uid, int card, int withGold);
    void MixLordCard(int uid, int a, int b, int c);
    void SellLordCard(int uid, const std::vector<int>& cards);
    // General cards (lobby server).
    void ComposeGeneralCard(int uid, int target, const std::vector<int>& materials);
    void ClassUpGeneralCard(int uid, int target, const std::vector<int>& materials, int costType);
    void PromoteGeneralCard(int uid, int card, int value);
    void SellGeneralCard(int uid, const std::vector<int>& cards);
    void UpgradeGeneralCard(int uid, int card);
    void SafetyUpgradeGeneralCard(int uid, int card);
    void PerfectUpgradeGeneralCard(int uid, int card);
    // Reward cubes (lobby server).
    void GetCubeList(int uid);
    void CubeOpen(int uid, int cube);
    void CubeComplete(int uid, int cube);
    void CubeAccelerate(int uid, int cube, unsigned char costType);
    // Shop and purse (lobby server).
    void BuyShopProduct(int uid, unsigned char shopType, unsigned int product, int pay);
    void ChargeEnergy(int uid);
    void RentalDice(int uid, unsigned int dice, unsigned int kind);
    void RequestCupLevelUp(int uid, unsigned int cup);
    void RequestCupUpgrade(int uid, unsigned int cup);
    void BuyCashForU8SDK(int uid, unsigned int product, int promotion);
    void BuyShopCash(int uid, unsigned int product, unsigned int parts, unsigned int part,
                     const std::string& text, int value);
    void HSPInAppPurchase(int uid, long long product);
    void HSPInAppPurchase(int uid, long long product, int value);
    // Room information (lobby server).
    void RequestQuickMatch(int uid, int map, unsigned char players);
    void RequestCreateRoom(int uid, int map, unsigned char players);

    // Rooms (game server).
    void AuthorizeGameServer(int uid, const std::string& key);
    void QuickMatch(int uid, int map, unsigned char players);
    void QuickMatchUnify(int uid, int map, unsigned char players);
    void CreateRoom(int uid, int map, unsigned char players);
    void JoinRoom(int uid, int room, unsigned int key);
    void InviteGameFiend(int uid, int room, int friendUid, int value);
    void RequestInviteList(int uid, int room);
    void ReadyForGame(int uid, int room, const std::vector<int>& items);
    void UnreadyForGame(int uid, int room);
    void BuyGameArtifice(int uid, int room);
    void RoomEmoticon(int uid, int room, unsigned char emoticon);
    void StartLoading(int uid, int room, const std::vector<int>& items);
    void FinishLoading(int uid, int room);
    void LeaveGame(int uid, int room);

    // In-match actions (game server).
    void DiceControl(int player, bool flag, int room, int a, int b);
    void Rest(int player, int room);
    void ManageFortress(int player, int room, int fortress, int size);
    void AfterBattleManageFortress(int player, int room, int fortress, int size);
    void TaxPayment(int player, int room, int choice);
    void ManToManBattle(int player, int room, int a, bool flag, int b);
    void NormalBattle(int player, int room, int a, bool flag, int b);
    void SiegeBattle(int player, int room, int a, bool flag, int b);
    void CasinoStart(int player, int room);
    void Casino(int player, int room, short bowl);
    void Library(int player, int room);
    void ChangeArtifice(int player, int room, bool replace);
    void UseArtifice(int player, int room, int artifice, bool flag);
    void DoNotUseBluff(int player, int room);
    void DoNotUseImpregnable(int player, int room);
    void SiegeBattleStart(int player, int room);
    void MapWarp(int player, int room, int x, int y);
    void ArtificeWarp(int player, int room, int x, int y);
    void ArtificeUpgradeFortress(int player, int room, int x, int y);
    void ArtificeRecruitingFortress(int player, int room, int x, int y);
    void ArtificeSteal(int player, int room, int target);
    void ArtificeGeneralDisease(int player, int room, int target);
    void ArtificePassOut(int player, int room, int target);
    void ArtificeTakeFortress(int player, int room, int target, int x, int y);
    void ArtificeDegradeFortress(int player, int room, int target, int x, int y);
    void ArtificeSwapFortress(int player, int room, int ownX, int ownY, int enemyX, int enemyY);
    void SyncTurn(int player, int room);
    void ReplayUser(int uid, int room);
    void Betting(int uid, int room, int bet);
    void Emoticon(int uid, int room, unsigned char emoticon);
    void GoodByeSync(int player, int room);
    void Recruit(int a, int b, int c, int d);

    // The command log: when switched on, each request sent logs its command id and the builder's name and
    // parameter names, never a value. Off unless switched on.
    void SetCommandLog(bool on) { m_commandLog = on; }

private:
    friend class Singleton<MessageManager>;
    MessageManager();

    // Encodes request and sends it (see the request builders above).
    template <class Request>
    void SendRequest(Request request, const char* signature) {
        ServerProtocol::_payload payload;
        PayloadWriter writer(payload, Request::kCommand);
        EncodeRequest(std::move(request), writer);
        SendPayload(Request::kServer, writer, signature);
    }
    void SendPayload(RequestServer server, const PayloadWriter& writer, const char* signature);
    void PrintCommandLog(ServerProtocol::command_t command, const char* signature);

    void MakeProtocolTable();
    void MakePageURLs();
    void Deliver(const _NotificationData& record);

    std::vector<IMessageObjerver*> m_observers;
    std::list<std::shared_ptr<_NotificationData>> m_queue;  // guarded by m_queueMutex
    mutable pthread_mutex_t m_queueMutex;
    // The queue's length, also readable without the mutex: Notify() takes the mutex only when there is
    // something to deliver.
    std::atomic<std::size_t> m_queued{0};
    bool m_direct = false;
    NetworkManager m_network;
    std::string m_protocolTable[HTTPProtocol::Count];
    std::string m_pushToken;
    std::string m_deviceUUID;
    std::string m_appVersion;
    std::string m_countryCode = "CN";
    IWebAccountValues* m_webAccount = nullptr;
    bool m_initialized = false;
    bool m_noticeShown = false;
    bool m_commandLog = false;
    std::string m_httpServerURL;
    std::string m_noticePageURL;
    std::string m_versionPageURLPrefix;
    std::string m_customerCenterURLPrefix;
};
