#include "Common/Classes/Network/ENetClient.h"

#include <enet/enet.h>
#include <poll.h>
#include <sched.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

#include "Common/Classes/Network/ServerProtocol.h"
#include "Engine/Base/Log.h"

namespace {

// How long after a send the receive thread services the host without sleeping (a reply on the same
// machine or the same network comes within it; a slower one is waited for as before).
constexpr std::int64_t kReplyWindowNs = 250 * 1000;

std::int64_t SteadyNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

std::atomic<int> ENetClient::s_runningThreads{0};

int ENetClient::ProcessorsAvailable() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) != 0) return 1;
    const int count = CPU_COUNT(&set);
    return count > 0 ? count : 1;
}

namespace {

std::mutex g_libraryLock;
int g_libraryUsers = 0;

}  // namespace

bool ENetClient::ENetInitialize() {
    std::lock_guard<std::mutex> lock(g_libraryLock);
    if (g_libraryUsers == 0 && enet_initialize() != 0) {
        engine::logError("ENet could not be started");
        return false;
    }
    ++g_libraryUsers;
    return true;
}

void ENetClient::ENetDestroy() {
    std::lock_guard<std::mutex> lock(g_libraryLock);
    if (g_libraryUsers == 0) return;
    if (--g_libraryUsers == 0) enet_deinitialize();
}

ENetClient::ENetClient() {
    m_wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

ENetClient::~ENetClient() {
    Destroy();
    if (m_wakeFd >= 0) close(m_wakeFd);
}

bool ENetClient::Initialize() {
    Destroy();
    std::lock_guard<std::mutex> lock(m_lock);
    m_host = enet_host_create(nullptr, 1, 1, 0, 0);
    if (m_host == nullptr) {
        engine::logError("ENet could not create a client host");
        return false;
    }
    if (enet_host_compress_with_range_coder(m_host) != 0) {
        // The servers expect compressed packets; a host without the range coder could not talk to them.
        engine::logError("ENet could not switch the client host to range-coder compression");
        enet_host_destroy(m_host);
        m_host = nullptr;
        return false;
    }
    return true;
}

bool ENetClient::Connect(const std::string& host, int port, IENetClientDelegate* delegate) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_host == nullptr || m_peer != nullptr || m_thread.joinable() || delegate == nullptr) return false;
    if (m_wakeFd < 0) {
        engine::logError("a connection cannot be started: no wake-up descriptor");
        return false;
    }
    // The address is a deployment value or comes from a server reply: it is not logged.
    if (host.empty() || port <= 0 || port > 0xFFFF) {
        engine::logWarning("a connection was asked for with no server address or port");
        return false;
    }
    ENetAddress address{};
    if (enet_address_set_host(&address, host.c_str()) != 0) {
        engine::logWarning("the game server's address could not be resolved");
        return false;
    }
    address.port = static_cast<enet_uint16>(port);
    ENetPeer* peer = enet_host_connect(m_host, &address, 1, 0);
    if (peer == nullptr) {
        engine::logWarning("ENet gave no peer for a connection");
        return false;
    }
    enet_peer_timeout(peer, m_timeouts.limit, m_timeouts.minimumMs, m_timeouts.maximumMs);
    enet_peer_ping_interval(peer, m_timeouts.pingIntervalMs);
    m_peer = peer;
    // On a single processor a receive thread that does not sleep can only take it from the thread that
    // is about to answer or to send: there it waits for the socket at once.
    m_pollAfterSend = ProcessorsAvailable() > 1;
    m_stop.store(false);
    ThreadContext context;
    context.host = m_host;
    context.delegate = delegate;
    context.client = this;
    context.peer = peer;
    context.idleWaitMs = m_timeouts.idleWaitMs;
    s_runningThreads.fetch_add(1);
    m_thread = std::thread(&ENetClient::RecvThreadFunc, this, context);
    return true;
}

bool ENetClient::Send(const void* data, std::size_t length) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_host == nullptr || m_peer == nullptr || m_peer->state != ENET_PEER_STATE_CONNECTED) return false;
    ENetPacket* packet = enet_packet_create(data, length, ENET_PACKET_FLAG_RELIABLE);
    if (packet == nullptr) return false;
    if (enet_peer_send(m_peer, 0, packet) != 0) {
        // Not queued: the packet is still ours.
        enet_packet_destroy(packet);
        return false;
    }
    enet_host_flush(m_host);
    if (m_pollAfterSend) {
        m_replyDue.store(SteadyNanoseconds() + kReplyWindowNs, std::memory_order_relaxed);
        Wake();
    }
    return true;
}

bool ENetClient::IsConnected() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_peer != nullptr && m_peer->state == ENET_PEER_STATE_CONNECTED;
}

void ENetClient::Disconnect() {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_peer == nullptr) return;
        if (m_host != nullptr) enet_peer_disconnect_now(m_peer, 0);
        m_peer = nullptr;
    }
    Wake();
}

void ENetClient::Destroy() {
    m_stop.store(true);
    Wake();
    if (m_thread.joinable()) {
        if (m_thread.get_id() == std::this_thread::get_id()) {
            // A programming fault: joining from here would never return.
            engine::logAssert("an ENet client was destroyed on its own receive thread");
            std::abort();
        }
        m_thread.join();
    }
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_peer != nullptr && m_host != nullptr) enet_peer_reset(m_peer);
    m_peer = nullptr;
    if (m_host != nullptr) enet_host_destroy(m_host);
    m_host = nullptr;
}

void ENetClient::Wake() {
    if (m_wakeFd < 0) return;
    const std::uint64_t one = 1;
    // A full counter already wakes the thread; nothing to do when the write does not go through.
    ssize_t written = write(m_wakeFd, &one, sizeof(one));
    (void)written;
}

// receive thread
void ENetClient::WaitForSocket(int socketFd, std::uint32_t waitMs) {
    pollfd fds[2];
    fds[0].fd = socketFd;
    fds[0].events = POLLIN;
    fds[0].revents = 0;
    fds[1].fd = m_wakeFd;
    fds[1].events = POLLIN;
    fds[1].revents = 0;
    const int ready = poll(fds, 2, static_cast<int>(waitMs));
    if (ready > 0 && (fds[1].revents & POLLIN) != 0) {
        std::uint64_t count;
        ssize_t got = read(m_wakeFd, &count, sizeof(count));
        (void)got;
    }
}

// receive thread
void ENetClient::RecvThreadFunc(ThreadContext context) {
    ENetHost* host = context.host;
    ENetPeer* peer = context.peer;
    IENetClientDelegate* delegate = context.delegate;
    const ENetClient* client = context.client;
    const int socketFd = host->socket;  // fixed for the host's life, which this thread ends
    bool connected = false;
    // The events of one service: the first it gives and those ENet already holds behind it (one service
    // reads every datagram waiting and answers them), taken under one hold of the lock and reported in
    // order outside it. When the batch is full, ENet may hold more: they are taken before the socket is
    // read again.
    constexpr int kBatch = 16;
    ENetEvent events[kBatch];
    bool more = false;

    while (!m_stop.load()) {
        int count = 0;
        bool ended = false;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            int serviced =
                more ? enet_host_check_events(host, &events[0]) : enet_host_service(host, &events[0], 0);
            while (serviced > 0) {
                const ENetEventType type = events[count++].type;
                if (type == ENET_EVENT_TYPE_CONNECT) connected = true;
                // Nothing comes after the end of the one connection.
                if (type == ENET_EVENT_TYPE_DISCONNECT || count == kBatch) break;
                serviced = enet_host_check_events(host, &events[count]);
            }
            more = count == kBatch && events[count - 1].type != ENET_EVENT_TYPE_DISCONNECT;
            if (count == 0 && connected && peer->state != ENET_PEER_STATE_CONNECTED) {
                // Disconnected locally (or reset): no event comes for that.
                ended = true;
            }
        }
        // Reported outside the lock: the delegate may queue, and the GL thread may be sending. A received
        // packet is ours: read where ENet put it, then freed.
        for (int i = 0; i < count; ++i) {
            ENetEvent& event = events[i];
            if (ended || m_stop.load()) {
                if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
                continue;
            }
            switch (event.type) {
                case ENET_EVENT_TYPE_CONNECT:
                    delegate->OnENetConnect(client);
                    break;
                case ENET_EVENT_TYPE_RECEIVE: {
                    m_replyDue.store(0, std::memory_order_relaxed);  // it came: sleep between services again
                    const std::size_t length = event.packet->dataLength;
                    // An empty packet has no data at all (a null pointer): it is dropped as any other size.
                    if (length == ServerProtocol::kPacketSize && event.packet->data != nullptr) {
                        delegate->OnENetReceive(client, event.packet->data, length);
                    } else {
                        engine::logWarning("dropped a received packet of %zu bytes (a packet is %zu)", length,
                                           ServerProtocol::kPacketSize);
                    }
                    enet_packet_destroy(event.packet);
                    break;
                }
                case ENET_EVENT_TYPE_DISCONNECT:
                    ended = true;
                    break;
                case ENET_EVENT_TYPE_NONE:
                    break;
            }
        }
        if (ended || m_stop.load()) break;
        if (more) continue;
        if (SteadyNanoseconds() < m_replyDue.load(std::memory_order_relaxed)) {
            std::this_thread::yield();
            continue;
        }
        WaitForSocket(socketFd, context.idleWaitMs);
    }

    {
        std::lock_guard<std::mutex> lock(m_lock);
        enet_host_destroy(host);
        m_host = nullptr;
        m_peer = nullptr;
    }
    if (!m_stop.load()) delegate->OnENetDisconnect(client);
    s_runningThreads.fetch_sub(1);
}
