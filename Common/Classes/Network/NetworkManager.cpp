/*
 * Keeps the named game server connections and web endpoints, and passes what arrives on them to
 * one delegate. Outgoing payloads are enciphered on the GL thread and given to the connection's
 * client; incoming packets are deciphered on that client's receive thread and handed straight to
 * the delegate. Both sides meet in the connection table, which m_tableLock guards, and an event
 * from a client without a live entry there is dropped. The lock is released before a client is
 * joined or the delegate is called. The key table has to be filled before the first connection is
 * added.
 */
#include "Common/Classes/Network/NetworkManager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "Common/Classes/Util/DeploymentConfig.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/Thread.h"
#include "Engine/Platform/AtomicFile.h"
#include "Engine/Platform/FileUtils.h"

using ServerProtocol::_encodedPacket;
using ServerProtocol::_payload;

NetworkManager::NetworkManager() = default;

NetworkManager::~NetworkManager() {
    Destroy();
}

// Both parts are attempted even if ENet fails to start, and the result is true only when both
// succeed. Calling it again does not start ENet twice, but it returns false while connections
// exist, because the key table is then refused.
bool NetworkManager::Initalize(INetworkDelegate* delegate) {
    ENGINE_ASSERT_GL_THREAD();
    SetNetworkDelegate(delegate);
    m_web.Initalize(delegate, m_webParameters);
    if (!m_enetStarted) m_enetStarted = ENetClient::ENetInitialize();
    const bool keys = FillEncodeKeyInfo();
    return m_enetStarted && keys;
}

// The receive threads load this pointer while the GL thread may be changing it, hence the atomic
// store. m_web is given its delegate separately, through its own Initalize.
void NetworkManager::SetNetworkDelegate(INetworkDelegate* delegate) {
    m_delegate.store(delegate);
}

void NetworkManager::Destroy() {
    ENGINE_ASSERT_GL_THREAD();
    std::map<std::string, Connection> released;
    {
        std::lock_guard<std::mutex> lock(m_tableLock);
        // Once the table is empty, the receive threads find no entry for their client, so
        // connections closed here report nothing. Joining with the lock held would deadlock, since
        // those threads take it in their callbacks.
        released.swap(m_clients);
    }
    released.clear();  // joins every receive thread, outside the table lock
    // ENet is shut down only after the clients in the table have been let go.
    if (m_enetStarted) ENetClient::ENetDestroy();
    m_enetStarted = false;
    // Web requests still in flight are answered to nobody.
    m_web.Initalize(nullptr, m_webParameters);
}

void NetworkManager::AddENetClient(const std::string& name, const std::string& host, int port) {
    ENGINE_ASSERT_GL_THREAD();
    auto client = std::make_shared<ENetClient>();
    client->SetTimeouts(m_timeouts);
    const bool created = client->Initialize();
    std::shared_ptr<ENetClient> replaced;
    {
        std::lock_guard<std::mutex> lock(m_tableLock);
        Connection& entry = m_clients[name];
        // From here the old client has no entry, so its late events are dropped. It is carried out
        // of the locked block because its thread may be waiting for this very lock.
        replaced = std::move(entry.client);
        // Clears the old connection's flags; a leftover ended mark would silence the new client.
        entry = Connection();
        entry.client = client;
    }
    replaced.reset();  // stops and joins the old client's thread: it reports nothing more
    // Stored before connecting, so that the connect report (which may come at once) finds its name.
    if (created && client->Connect(host, port, this)) return;

    // Fault mended: a connection that cannot even be attempted is reported as ended, as a refused one
    // would be, so that callers waiting for notification 1 or 3 are not left waiting; its host is freed.
    client->Destroy();
    {
        std::lock_guard<std::mutex> lock(m_tableLock);
        auto it = m_clients.find(name);
        if (it == m_clients.end() || it->second.client != client) return;
        // The entry stays in the table, so the name answers as not connected until it is replaced
        // or removed.
        it->second.ended = true;
    }
    ReportName(ENetworkNoti::Disconnected, name);
}

// Ends a connection in one of two ways. A connected one is only asked to disconnect: its entry
// stays, its thread later marks it ended and reports Disconnected, and a further call then erases
// it. Any other is erased at once without a report.
void NetworkManager::RemoveENetClient(const std::string& name) {
    ENGINE_ASSERT_GL_THREAD();
    std::shared_ptr<ENetClient> disconnect;
    std::shared_ptr<ENetClient> released;
    {
        std::lock_guard<std::mutex> lock(m_tableLock);
        auto it = m_clients.find(name);
        if (it == m_clients.end()) return;
        Connection& entry = it->second;
        // Either sign is enough: once Connected has been reported, its end must be reported too,
        // even if the client no longer counts as connected.
        if (!entry.ended && (entry.connectReported || entry.client->IsConnected())) {
            // Its thread reports the end (3), once, and marks the entry.
            disconnect = entry.client;
        } else {
            // Never connected (or already ended): erased; a connect report that has not gone up yet finds
            // no entry, so nothing at all is reported.
            released = std::move(entry.client);
            m_clients.erase(it);
        }
    }
    if (disconnect) disconnect->Disconnect();
    released.reset();  // joins its thread, outside the table lock
}

bool NetworkManager::IsConnected(const std::string& name) const {
    ENGINE_ASSERT_GL_THREAD();
    std::lock_guard<std::mutex> lock(m_tableLock);
    auto it = m_clients.find(name);
    return it != m_clients.end() && !it->second.ended && it->second.client->IsConnected();
}

// Returns false without sending when the key table is empty, the name is unknown or the connection
// has ended; otherwise the answer is the client's own.
bool NetworkManager::SendENet(const std::string& name, const _payload& payload) {
    ENGINE_ASSERT_GL_THREAD();
    if (!m_keys.IsFilled()) {
        engine::logError("a request was not sent: there is no packet key table");
        return false;
    }
    std::shared_ptr<ENetClient> client;
    {
        std::lock_guard<std::mutex> lock(m_tableLock);
        auto it = m_clients.find(name);
        if (it == m_clients.end() || it->second.ended) return false;
        // The shared pointer keeps the client alive after the lock is released, so encoding and
        // sending do not hold up the receive threads.
        client = it->second.client;
    }
    _encodedPacket packet;
    EncodePacket(payload, &packet);
    // The length is read out of the encoded packet, so EncodePacket has to come first. Only the
    // header and the used bytes are sent, not the whole structure.
    return client->Send(&packet, ServerProtocol::GetLength(packet) + ServerProtocol::kHeaderSize);
}

// Gives an empty string for a client that is unknown, replaced or already ended.
std::string NetworkManager::GetENetName(const ENetClient* client) const {
    std::lock_guard<std::mutex> lock(m_tableLock);
    std::string name;
    FindLive(client, &name);
    return name;
}

// Read by AddENetClient when it creates a client; existing connections are not touched here.
void NetworkManager::SetConnectionTimeouts(const ENetTimeouts& timeouts) {
    ENGINE_ASSERT_GL_THREAD();
    m_timeouts = timeouts;
}

bool NetworkManager::FillEncodeKeyInfo() {
    return FillEncodeKeyInfo(DeploymentConfig::Current().packetKeyTable);
}

bool NetworkManager::FillEncodeKeyInfo(const std::vector<std::string>& keys) {
    ENGINE_ASSERT_GL_THREAD();
    {
        std::lock_guard<std::mutex> lock(m_tableLock);
        // Ended entries count as well, since they still hold their client until removed.
        if (!m_clients.empty()) {
            // The receive threads read the table without a lock.
            engine::logError("the packet key table cannot change while connections exist");
            return false;
        }
    }
    std::string error;
    if (!m_keys.Fill(keys, &error)) {
        engine::logError("deployment configuration: %s; nothing can be sent to the game servers",
                         error.c_str());
        return false;
    }
    return true;
}

void NetworkManager::EncodePacket(const _payload& payload, _encodedPacket* packet) const {
    // lrand48 is never negative, so the remainder lies between 0 and kKeyCount - 1, a valid index
    // into the key table.
    const auto index = static_cast<std::uint8_t>(lrand48() % static_cast<long>(PacketKeyTable::kKeyCount));
    PacketCodec::EncodePacket(m_keys, payload, index, packet);
}

void NetworkManager::CryptPacket(_encodedPacket* packet) const {
    PacketCodec::CryptPacket(m_keys, packet);
}

void NetworkManager::AddHttpClient(const std::string& name, const std::string& url) {
    ENGINE_ASSERT_GL_THREAD();
    m_httpClients[name] = url;
}

void NetworkManager::RemoveHttpClient(const std::string& name) {
    ENGINE_ASSERT_GL_THREAD();
    m_httpClients.erase(name);
}

std::string NetworkManager::GetHttpClientURL(const std::string& name) const {
    auto it = m_httpClients.find(name);
    return it == m_httpClients.end() ? std::string() : it->second;
}

void NetworkManager::SetWebParameterSource(IWebParameterSource* source) {
    ENGINE_ASSERT_GL_THREAD();
    // Remembered as well as passed on, because Initalize and Destroy set up m_web again with it.
    m_webParameters = source;
    m_web.Initalize(m_delegate.load(), source);
}

void NetworkManager::Request(const std::string& name, const std::string& path, int type) {
    ENGINE_ASSERT_GL_THREAD();
    auto it = m_httpClients.find(name);
    if (it == m_httpClients.end()) return;  // an unknown endpoint: nothing sent, nothing reported
    m_web.Send(it->second, path, type);
}

void NetworkManager::OnChangedNetworkStatus(int type) {
    WriteNetworkStatus(type);
}

// Appends one line for each of the three reachability types and ignores other values.
void NetworkManager::WriteNetworkStatus(int type) {
    const char* prefix = nullptr;
    switch (type) {
        case ENetworkNoti::ReachableViaWiFi:
            prefix = "NetworkReachableWiFi:";
            break;
        case ENetworkNoti::ReachableViaWWAN:
            prefix = "NetworkReachableWWAN:";
            break;
        case ENetworkNoti::NetworkNotAvailable:
            prefix = "NetworkNotAvailible:";
            break;
        default:
            return;
    }
    const std::string path = engine::FileUtils::getInstance().getWritablePath() + "network_status.txt";
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char line[160];
    // The tm fields need shifting: tm_year counts from 1900 and tm_mon from 0, so 100 and 0 print
    // as 2000 and 01.
    const int length = std::snprintf(line, sizeof line, "%s[%04d-%02d-%02d %02d:%02d:%02d] [%s]\n", prefix,
                                     local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                     local.tm_min, local.tm_sec, GetIPAddress(true, true).c_str());
    std::string error;
    // snprintf returns the length the full text would need, which can exceed the buffer. A result
    // of 200 is cut to 159, the characters that line really holds before its terminator.
    if (length <= 0 ||
        !engine::appendToFile(path, line,
                              std::min<std::size_t>(sizeof line - 1, static_cast<std::size_t>(length)),
                              kNetworkStatusBytes, engine::kSharedFileMode, &error))
        engine::logWarning("cannot append to %s: %s", path.c_str(), error.c_str());
}

std::string NetworkManager::GetIPAddress(bool, bool) {
    return "0.0.0.0";
}

// The caller must hold m_tableLock and may use the returned pointer only while holding it.
// Skipping ended entries is what silences a finished client; on no match, name is left unchanged.
NetworkManager::Connection* NetworkManager::FindLive(const ENetClient* client, std::string* name) {
    for (auto& [key, entry] : m_clients) {
        if (!entry.ended && entry.client.get() == client) {
            if (name != nullptr) *name = key;
            return &entry;
        }
    }
    return nullptr;
}

const NetworkManager::Connection* NetworkManager::FindLive(const ENetClient* client,
                                                           std::string* name) const {
    // Casting const away is harmless here, as the search changes nothing and the result is const
    // again.
    return const_cast<NetworkManager*>(this)->FindLive(client, name);
}

void NetworkManager::ReportName(ENetworkNoti::Type type, const std::string& name) {
    // Loaded once, so that the pointer tested is the pointer called even if it changes in between.
    INetworkDelegate* delegate = m_delegate.load();
    if (delegate == nullptr) return;
    _payload payload;
    std::memset(payload.bytes, 0, sizeof(payload.bytes));
    // At most one byte less than the payload is copied, so the zero fill always leaves a
    // terminator: "Lobby" becomes five letters followed by zeros.
    std::memcpy(payload.bytes, name.data(), std::min(name.size(), sizeof(payload.bytes) - 1));
    delegate->OnReceiveFrom(name, type, &payload);
}

// receive thread
void NetworkManager::OnENetConnect(const ENetClient* client) {
    std::string name;
    {
        std::lock_guard<std::mutex> lock(m_tableLock);
        Connection* entry = FindLive(client, &name);
        if (entry == nullptr) return;  // replaced or removed meanwhile
        // Marked before the report goes up, so that a removal from then on takes the disconnecting
        // path.
        entry->connectReported = true;
    }
    // Sent without the lock, since a delegate that calls GetENetName would otherwise lock the same
    // mutex twice.
    ReportName(ENetworkNoti::Connected, name);
}

// receive thread
void NetworkManager::OnENetReceive(const ENetClient* client, const void* data, std::size_t length) {
    std::string name;
    {
        std::lock_guard<std::mutex> lock(m_tableLock);
        if (FindLive(client, &name) == nullptr) return;  // a silenced client
    }
    _payload payload;
    const PacketCodec::DecodeResult result =
        PacketCodec::DecodeReceivedPacket(m_keys, data, length, &payload);
    // A packet that fails to decode is logged and dropped; the connection itself carries on.
    if (result != PacketCodec::DecodeResult::Accepted) {
        engine::logWarning("dropped a received packet: %s", PacketCodec::DescribeDecodeResult(result));
        return;
    }
    INetworkDelegate* delegate = m_delegate.load();
    if (delegate != nullptr) delegate->OnReceiveFrom(name, ENetworkNoti::Payload, &payload);
}

// receive thread
void NetworkManager::OnENetDisconnect(const ENetClient* client) {
    std::string name;
    {
        std::lock_guard<std::mutex> lock(m_tableLock);
        Connection* entry = FindLive(client, &name);
        if (entry == nullptr) return;
        // The client stays in the entry until the GL thread removes or replaces it: it must not be freed
        // on its own thread.
        entry->ended = true;
    }
    // The entry is already marked, so a second end from the same client finds nothing live and is
    // not reported again.
    ReportName(ENetworkNoti::Disconnected, name);
}
