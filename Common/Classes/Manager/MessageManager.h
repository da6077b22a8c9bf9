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
// Web replies and failures come in through OnHttpResponse (GL thread): the web request layer calls it
// with the request's HTTPProtocol::Type, the body or the error text, and whether the request failed;
// it becomes notification 4 or 5 with an _HTTPResponseData. A failure found before anything was sent
// goes through the same entry (ReportHttpFailure), so its observers learn of it on a later frame.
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
};

struct _HTTPData : _NotificationData {
    _HTTPResponseData response;
};

class MessageManager : public Singleton<MessageManager>, private INetworkDelegate {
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

    // Observers, in registration order; registering twice gives two deliveries.
    void RegisterObjerver(IMessageObjerver* observer);
    // Removes every entry of observer.
    void UnregisterObjerver(IMessageObjerver* observer);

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
    // Hands one notification to every observer at once.
    void Notify(ENetworkNoti::Type type, const void* data);
    // Empties the queue without delivering.
    void Clear();
    // Notifications waiting for the next Notify().
    std::size_t GetQueueSize() const;

    // Queue one notification (any thread).
    void PushNotificationData(ENetworkNoti::Type type, const ServerProtocol::_payload* payload);
    void PushNotificationData(ENetworkNoti::Type type, const _HTTPResponseData* response);

    // From the network layer (INetworkDelegate). OnReceive: receive threads. OnHttpResponse: GL thread;
    // type 5 when failed, else 4.
    void OnReceive(ENetworkNoti::Type type, const ServerProtocol::_payload* payload) override;
    void OnHttpResponse(int httpType, std::string text, bool failed) override;
    // A web request that failed before it could be sent: notification 5 for its type, on a later frame.
    void ReportHttpFailure(HTTPProtocol::Type type, const std::string& error);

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
    // Whether the lobby showed the web notice page in this session.
    void SetNoticeShown(bool shown) { m_noticeShown = shown; }
    bool IsNoticeShown() const { return m_noticeShown; }

    NetworkManager& GetNetworkManager() { return m_network; }

private:
    friend class Singleton<MessageManager>;
    MessageManager();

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
    bool m_noticeShown = false;
    std::string m_httpServerURL;
    std::string m_noticePageURL;
    std::string m_versionPageURLPrefix;
    std::string m_customerCenterURLPrefix;
};
