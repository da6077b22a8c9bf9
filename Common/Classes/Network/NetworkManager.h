// The game-server connections by name, the packet framing, and the report of everything that happens on
// them to the upward delegate (the message manager).
//
// Connections are named ("Lobby", "Game Server"). Each is one ENetClient with its own receive thread;
// NetworkManager is the delegate of all of them and turns their events into upward notifications:
// 1 connected and 3 disconnected carry the connection's name as a C string at the start of a payload,
// 2 the deciphered payload of a received packet. A connection that has ended stays in the table, with no
// usable client, until it is removed or replaced: it is not connected and sends go nowhere.
//
// Failures the callers learn of (they wait for notification 1 or 3):
// - a connection that cannot even be attempted (no host, an address that does not resolve, no peer)
//   reports 3 at once, from the GL thread;
// - a refused or unanswered connection reports 3 when ENet's time-outs run out (SetConnectionTimeouts);
// - a received packet that fails the framing checks is dropped and logged.
//
// The web requests (WebClient.h) go to the web endpoints registered by name (AddHttpClient); their
// replies and failures reach the same delegate, on the GL thread (INetworkDelegate::OnHttpResponse).
//
// Threads. The public operations are for the GL thread (asserted). The IENetClientDelegate operations run
// on the receive threads. The connection table is guarded by its own lock, taken briefly and never held
// while a client is destroyed or a notification goes up; a client's lock may be taken under it, never
// the reverse. A replaced or removed client's thread is stopped and joined before the client is freed,
// so a report always comes from a live client and is matched against the table by that client: the
// old client of a replaced name finds no entry and is silent, its packets are dropped too. The packet
// key table is filled at initialisation, before any connection, and only read afterwards.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Common/Classes/Network/ENetClient.h"
#include "Common/Classes/Network/NetworkDefinitions.h"
#include "Common/Classes/Network/PacketCipher.h"
#include "Common/Classes/Network/ServerProtocol.h"
#include "Common/Classes/Network/WebClient.h"

class NetworkManager : public IENetClientDelegate {
public:
    NetworkManager();
    ~NetworkManager() override;
    NetworkManager(const NetworkManager&) = delete;
    NetworkManager& operator=(const NetworkManager&) = delete;

    // Stores the delegate (of the connections and the web requests), starts ENet and fills the packet key
    // table from the deployment configuration. False when ENet does not start or the table is missing or
    // malformed (logged, without the keys): nothing can then be sent or received on the connections.
    bool Initalize(INetworkDelegate* delegate);
    // Stores the delegate without starting anything.
    void SetNetworkDelegate(INetworkDelegate* delegate);
    // Removes every connection silently (their threads are joined) and shuts ENet down; web requests in
    // flight are answered to nobody. Idempotent.
    void Destroy();

    // Makes a client for name (replacing, silencing and releasing the one there), then connects it to
    // host:port. The outcome arrives as notification 1 or 3.
    void AddENetClient(const std::string& name, const std::string& host, int port);
    // A connected client (or one whose connection was reported) is disconnected and reports 3 from its
    // thread, once; any other entry is erased at once and reports nothing. An unknown name does nothing.
    void RemoveENetClient(const std::string& name);
    bool IsConnected(const std::string& name) const;
    // Frames the payload (a random key index) and sends the 546 bytes on the named connection. Nothing is
    // sent (false) when the name is unknown, its connection has ended or is not up yet, or there is no key
    // table.
    bool SendENet(const std::string& name, const ServerProtocol::_payload& payload);
    // The name under which client is stored, "" when no live entry holds it.
    std::string GetENetName(const ENetClient* client) const;

    // ENet time-outs of the clients added from now on (tests shorten them).
    void SetConnectionTimeouts(const ENetTimeouts& timeouts);
    const ENetTimeouts& GetConnectionTimeouts() const { return m_timeouts; }

    // Packet framing with the table this manager holds.
    bool FillEncodeKeyInfo();  // from the deployment configuration
    bool FillEncodeKeyInfo(const std::vector<std::string>& keys);
    const PacketKeyTable& GetKeyTable() const { return m_keys; }
    std::size_t GetKeyCount() const { return m_keys.GetKeyCount(); }
    std::size_t GetKeyLength() const { return m_keys.GetKeyLength(); }
    // Key index from the process's shared generator (lrand48) modulo 255.
    void EncodePacket(const ServerProtocol::_payload& payload, ServerProtocol::_encodedPacket* packet) const;
    void CryptPacket(ServerProtocol::_encodedPacket* packet) const;
    void DecodePacket(ServerProtocol::_encodedPacket* packet) const { CryptPacket(packet); }

    // The web endpoints by name (the web requests use them).
    void AddHttpClient(const std::string& name, const std::string& url);
    void RemoveHttpClient(const std::string& name);
    // The endpoint's base URL, "" when there is none.
    std::string GetHttpClientURL(const std::string& name) const;
    // Where the web requests take their values from (not owned; null: every value empty or zero).
    void SetWebParameterSource(IWebParameterSource* source);
    // Builds and sends the web request of the HTTPProtocol::Type to the endpoint's base URL + "/" + path
    // (WebClient::Send). An unknown endpoint name sends and reports nothing.
    void Request(const std::string& name, const std::string& path, int type);
    WebClient& GetWebClient() { return m_web; }

    // Network status trace: appends one line to "network_status.txt" in the writable directory for types
    // 6, 7 and 8 (others write nothing); the file starts over past kNetworkStatusBytes, and is never
    // written through a link or into anything but a regular file.
    static constexpr std::size_t kNetworkStatusBytes = 64u << 10;
    void OnChangedNetworkStatus(int type);
    void WriteNetworkStatus(int type);
    static std::string GetIPAddress(bool ipv4, bool wifi);

    // IENetClientDelegate: receive thread.
    void OnENetConnect(const ENetClient* client) override;
    void OnENetReceive(const ENetClient* client, const void* data, std::size_t length) override;
    void OnENetDisconnect(const ENetClient* client) override;

private:
    struct Connection {
        std::shared_ptr<ENetClient> client;
        bool ended = false;            // its end was reported (or it never started)
        bool connectReported = false;  // notification 1 went up for it
    };

    // The live entry holding client; m_tableLock must be held.
    Connection* FindLive(const ENetClient* client, std::string* name);
    const Connection* FindLive(const ENetClient* client, std::string* name) const;
    void ReportName(ENetworkNoti::Type type, const std::string& name);

    mutable std::mutex m_tableLock;
    std::map<std::string, Connection> m_clients;  // guarded by m_tableLock
    std::map<std::string, std::string> m_httpClients;
    PacketKeyTable m_keys;
    std::atomic<INetworkDelegate*> m_delegate{nullptr};
    ENetTimeouts m_timeouts;
    bool m_enetStarted = false;
    IWebParameterSource* m_webParameters = nullptr;
    WebClient m_web;
};
