#include "Support/LoopbackServer.h"

#include <arpa/inet.h>
#include <enet/enet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Common/Classes/Network/ENetClient.h"
#include "Common/Classes/Util/DeploymentConfig.h"

namespace testsupport {

namespace {

// The serial number of a peer's connection (kept in its data).
std::uint32_t ConnectionOf(const ENetPeer* peer) {
    // The number is held in the pointer value itself, so there is nothing to allocate or free. A
    // peer that was never numbered gives 0.
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(peer->data));
}

// With MORVEL_SOURCE_DIR set to /src the result is /src/config/deployment.json; without the
// variable the path is relative to the working directory.
std::string SourceConfigPath() {
    const char* source = std::getenv("MORVEL_SOURCE_DIR");
    return std::string(source != nullptr ? source : ".") + "/config/deployment.json";
}

}  // namespace

LoopbackServer::LoopbackServer(const PacketKeyTable& keys) : m_keys(keys) {
    // Non-blocking, so neither a read of an empty counter nor a write to a full one can stall a
    // thread. If creation fails the descriptor is negative and Start refuses to run.
    m_wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

LoopbackServer::~LoopbackServer() {
    // The thread polls m_wakeFd and Stop writes to it, so the descriptor may be closed only after
    // Stop has joined the thread.
    Stop();
    if (m_wakeFd >= 0) close(m_wakeFd);
}

bool LoopbackServer::Start() {
    if (m_started || m_wakeFd < 0) return false;
    if (!ENetClient::ENetInitialize()) return false;
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    // Port 0 lets the system pick a free port, so several servers can run side by side. The number
    // chosen is read back from the socket below.
    address.port = 0;
    m_host = enet_host_create(&address, m_peerLimit, 1, 0, 0);
    if (m_host == nullptr) {
        // Balances the ENetInitialize above, since Stop returns early for a server that never
        // started.
        ENetClient::ENetDestroy();
        return false;
    }
    // The client needs the same range coder to read what is compressed here.
    enet_host_compress_with_range_coder(m_host);
    ENetAddress bound{};
    if (enet_socket_get_address(m_host->socket, &bound) == 0) m_port = bound.port;
    if (m_port == 0) m_port = m_host->address.port;
    m_started = true;
    // The thread starts last, because Run uses m_host without a lock and expects it to be
    // complete.
    m_thread = std::thread(&LoopbackServer::Run, this);
    return true;
}

void LoopbackServer::Stop() {
    if (!m_started) return;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_stop = true;
    }
    // Without the wake the thread could sleep out its poll, up to 50 ms, before it saw m_stop. The
    // lock is released first because Run needs it to read the flag.
    Wake();
    m_thread.join();
    // Run still disconnects its peers and flushes the host on its way out, so the host must
    // outlive the join.
    enet_host_destroy(m_host);
    m_host = nullptr;
    m_started = false;
    ENetClient::ENetDestroy();
}

// The command is stored before the wake. Whichever way the two threads interleave, the thread
// finds either the command in the queue or the eventfd readable at its next poll, so no command
// waits unnoticed.
void LoopbackServer::Enqueue(Command command) {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_commands.push_back(std::move(command));
    }
    Wake();
}

// The rule takes effect when the server thread applies the command, not when the call returns.
// Since the call only queues, a rule's own callback can add rules without changing m_rules while
// HandleRequest walks it.
void LoopbackServer::AddRule(Rule rule) {
    Command command;
    command.kind = Command::AddRule;
    command.rule = std::move(rule);
    Enqueue(std::move(command));
}

void LoopbackServer::Reply(ServerProtocol::command_t command, const Payload& reply, std::uint32_t delayMs) {
    Rule rule;
    rule.command = command;
    rule.replies.push_back(reply);
    rule.delayMs = delayMs;
    AddRule(std::move(rule));
}

void LoopbackServer::Push(const Payload& payload, std::uint32_t delayMs) {
    Command command;
    command.kind = Command::Push;
    command.payload = payload;
    command.delayMs = delayMs;
    Enqueue(std::move(command));
}

void LoopbackServer::PushRaw(std::vector<std::uint8_t> bytes) {
    Command command;
    command.kind = Command::PushRaw;
    command.bytes = std::move(bytes);
    Enqueue(std::move(command));
}

void LoopbackServer::DisconnectAll() {
    Command command;
    command.kind = Command::DisconnectAll;
    Enqueue(std::move(command));
}

// A negative index goes back to a random key for each packet, as Frame decides. Packets already
// framed and queued keep the key they were encoded with.
void LoopbackServer::SetReplyKeyIndex(int index) {
    Command command;
    command.kind = Command::KeyIndex;
    command.value = index;
    Enqueue(std::move(command));
}

void LoopbackServer::SetRecording(bool record) {
    Command command;
    command.kind = Command::Record;
    command.value = record ? 1 : 0;
    Enqueue(std::move(command));
}

// The connection is looked up when the command is applied, and the delay counts from then. If the
// connection has ended by that time the payload is dropped.
void LoopbackServer::SendTo(std::uint32_t connection, const Payload& payload, std::uint32_t delayMs) {
    Command command;
    command.kind = Command::SendTo;
    command.connection = connection;
    command.payload = payload;
    command.delayMs = delayMs;
    Enqueue(std::move(command));
}

void LoopbackServer::Disconnect(std::uint32_t connection) {
    Command command;
    command.kind = Command::DisconnectOne;
    command.connection = connection;
    Enqueue(std::move(command));
}

// The delay applies in both directions: to packets received and again to their answers. With 100
// ms added and a rule delay of 50 ms, a request is handled 100 ms after it arrives and its answer
// leaves 150 ms later, 250 ms in all. Packets already queued keep their due times.
void LoopbackServer::SetAddedDelay(std::uint32_t delayMs) {
    Command command;
    command.kind = Command::AddedDelay;
    command.delayMs = delayMs;
    Enqueue(std::move(command));
}

void LoopbackServer::SetSilent(bool silent) {
    Command command;
    command.kind = Command::Silent;
    command.value = silent ? 1 : 0;
    Enqueue(std::move(command));
}

// Sums the connections that are still open; the counts of an ended one are erased with it, so the
// totals can fall.
LoopbackServer::Traffic LoopbackServer::GetTraffic() const {
    std::lock_guard<std::mutex> lock(m_lock);
    Traffic traffic;
    for (const auto& entry : m_counts) {
        traffic.received += entry.second.received;
        traffic.sent += entry.second.sent;
    }
    // A command counts as waiting from the moment it is queued: first in m_commands, then through
    // m_applying while it is carried out, then as an entry in m_waiting if it left a timed packet
    // behind.
    traffic.waiting = m_waiting + m_commands.size() + (m_applying ? 1 : 0);
    traffic.connections = static_cast<int>(m_counts.size());
    return traffic;
}

ENetPeer* LoopbackServer::FindConnection(std::uint32_t connection) const {
    for (ENetPeer* peer : m_peers) {
        if (ConnectionOf(peer) == connection) return peer;
    }
    return nullptr;
}

// Publishes the sizes of the two timed queues, which other threads may not read directly. It takes
// m_lock, which is not recursive, so a caller must not hold it.
void LoopbackServer::UpdateWaiting() {
    std::lock_guard<std::mutex> lock(m_lock);
    m_waiting = m_outgoing.size() + m_incoming.size();
    m_applying = false;
}

int LoopbackServer::ConnectCount() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_connects;
}

int LoopbackServer::DisconnectCount() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_disconnects;
}

int LoopbackServer::ConnectedPeerCount() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_connectedPeers;
}

std::vector<LoopbackServer::Received> LoopbackServer::ReceivedPackets() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_received;
}

std::vector<LoopbackServer::Payload> LoopbackServer::Requests() const {
    std::lock_guard<std::mutex> lock(m_lock);
    std::vector<Payload> requests;
    for (const Received& packet : m_received) {
        if (packet.accepted) requests.push_back(packet.payload);
    }
    return requests;
}

// The count is a total since the server was made, not since this call: to wait for a second
// connection, pass 2. The same holds for the two waits below.
bool LoopbackServer::WaitForConnects(int count, std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(m_lock);
    return m_changed.wait_for(lock, timeout, [&] { return m_connects >= count; });
}

bool LoopbackServer::WaitForDisconnects(int count, std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(m_lock);
    return m_changed.wait_for(lock, timeout, [&] { return m_disconnects >= count; });
}

bool LoopbackServer::WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(m_lock);
    // Compares the counter of accepted packets rather than m_received, so the wait works with
    // recording switched off too.
    return m_changed.wait_for(lock, timeout, [&] { return m_acceptedCount >= count; });
}

void LoopbackServer::Wake() {
    if (m_wakeFd < 0) return;
    const std::uint64_t one = 1;
    // The result can be ignored: a write fails on a full counter, and then the descriptor is
    // readable already, so the thread wakes anyway.
    ssize_t written = write(m_wakeFd, &one, sizeof(one));
    (void)written;
}

// Runs on the server thread only, so m_random needs no lock. The whole packet structure is sent
// whatever the payload's length, so each framed packet has the same size before any cut.
std::vector<std::uint8_t> LoopbackServer::Frame(const Payload& payload) {
    const int index = m_keyIndex >= 0 ? m_keyIndex : static_cast<int>(m_random() % PacketKeyTable::kKeyCount);
    ServerProtocol::_encodedPacket packet;
    PacketCodec::EncodePacket(m_keys, payload, static_cast<std::uint8_t>(index), &packet);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&packet);
    return std::vector<std::uint8_t>(bytes, bytes + sizeof(packet));
}

void LoopbackServer::ApplyCommands() {
    std::deque<Command> commands;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // Taking the whole queue in one swap keeps the lock short, and commands queued meanwhile
        // wait for the next pass.
        commands.swap(m_commands);
        // Set under the same lock as the swap, so that GetTraffic never sees the commands gone
        // from the queue and not yet counted elsewhere. UpdateWaiting clears it.
        if (!commands.empty()) m_applying = true;
    }
    for (Command& command : commands) {
        switch (command.kind) {
            case Command::AddRule:
                m_rules.push_back(std::move(command.rule));
                break;
            case Command::Push: {
                Outgoing out;
                // The added delay is not applied to a push. With no peer named, SendDue gives it
                // to those connected when it falls due, and it is lost if there are none.
                out.due = Clock::now() + std::chrono::milliseconds(command.delayMs);
                out.bytes = Frame(command.payload);
                m_outgoing.push_back(std::move(out));
                break;
            }
            case Command::PushRaw: {
                Outgoing out;
                out.due = Clock::now();
                // The bytes go out exactly as given, without Frame, which lets a test send
                // malformed packets.
                out.bytes = std::move(command.bytes);
                m_outgoing.push_back(std::move(out));
                break;
            }
            case Command::DisconnectAll:
                // The peers stay in m_peers until ENet reports the disconnect event in Run, so the
                // list does not change during this loop.
                for (ENetPeer* peer : m_peers)
                    enet_peer_disconnect(peer, 0);
                break;
            case Command::KeyIndex:
                m_keyIndex = command.value;
                break;
            case Command::Record:
                m_record = command.value != 0;
                break;
            case Command::SendTo: {
                ENetPeer* peer = FindConnection(command.connection);
                if (peer == nullptr) break;  // the connection has ended
                Outgoing out;
                out.due = Clock::now() + std::chrono::milliseconds(command.delayMs + m_addedDelayMs);
                out.bytes = Frame(command.payload);
                out.peer = peer;
                m_outgoing.push_back(std::move(out));
                break;
            }
            case Command::DisconnectOne:
                if (ENetPeer* peer = FindConnection(command.connection)) enet_peer_disconnect(peer, 0);
                break;
            case Command::AddedDelay:
                m_addedDelayMs = command.delayMs;
                break;
            case Command::Silent:
                m_silent = command.value != 0;
                break;
        }
    }
    UpdateWaiting();
}

// Splits the held packets into due and later ones and stores the later ones before handling
// anything, because HandleRequest can reach UpdateWaiting, which reads the size of m_incoming.
void LoopbackServer::HandleDueIncoming() {
    const Clock::time_point now = Clock::now();
    std::vector<Incoming> later;
    std::vector<Incoming> due;
    for (Incoming& in : m_incoming) {
        if (in.due > now) {
            later.push_back(std::move(in));
        } else {
            due.push_back(std::move(in));
        }
    }
    m_incoming.swap(later);
    for (Incoming& in : due) {
        // A packet of a connection that ended meanwhile is dropped with it.
        if (std::find(m_peers.begin(), m_peers.end(), in.peer) == m_peers.end()) continue;
        HandleRequest(in.peer, in.bytes.data(), in.bytes.size());
    }
    UpdateWaiting();
}

// Records the packet, whether or not it decodes, and then answers it from the rules or passes it
// to the handler. Called on the server thread without m_lock held.
void LoopbackServer::HandleRequest(ENetPeer* peer, const void* data, std::size_t size) {
    Received packet;
    packet.size = size;
    // This is ENet's slot number, which a later connection can take over, unlike the serial from
    // ConnectionOf.
    packet.peer = peer->incomingPeerID;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    if (size >= 1) packet.keyIndex = bytes[0];
    // The length is little-endian: bytes 0x34 and 0x12 give 0x1234, or 4660. It is read from the
    // raw bytes, so it is known for rejected packets as well, while a packet under three bytes
    // keeps the default.
    if (size >= 3) packet.length = static_cast<std::uint16_t>(bytes[1] | bytes[2] << 8);
    packet.accepted = PacketCodec::DecodeReceivedPacket(m_keys, data, size, &packet.payload) ==
                      PacketCodec::DecodeResult::Accepted;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (packet.accepted) ++m_acceptedCount;
        if (m_record) m_received.push_back(packet);
    }
    m_changed.notify_all();
    // Counted once it has been handled (its answers queued, or handed to the peer handler).
    struct Counted {
        LoopbackServer& server;
        std::uint32_t connection;
        // Runs on each way out of HandleRequest, after immediate answers have been counted as
        // sent. Counting the request earlier would let a test see the connection as quiet between
        // request and answer. The lookup avoids creating an entry for a connection that is gone.
        ~Counted() {
            std::lock_guard<std::mutex> lock(server.m_lock);
            auto it = server.m_counts.find(connection);
            if (it != server.m_counts.end()) ++it->second.received;
        }
    } counted{*this, ConnectionOf(peer)};
    if (!packet.accepted) return;

    const ServerProtocol::command_t command = ServerProtocol::GetCommand(packet.payload);
    for (Rule& rule : m_rules) {
        // Rules are tried in the order they were added. A negative use count never runs out, and a
        // spent rule is passed over: with a one-use rule ahead of an unlimited one for the same
        // command, the first request gets the former and later requests the latter.
        if (rule.command != command || rule.uses == 0) continue;
        if (rule.uses > 0) --rule.uses;
        // Taken before the callback runs, so the time it needs does not lengthen the delays.
        const Clock::time_point arrived = Clock::now();
        if (rule.script) {
            bool now = false;
            for (const Outbound& reply : rule.script(packet.payload, packet.peer)) {
                Outgoing out;
                out.due = arrived + std::chrono::milliseconds(reply.delayMs + m_addedDelayMs);
                out.bytes = Frame(reply.payload);
                // A cut of 0 means the whole packet; a cut of 10 sends just the first 10 bytes,
                // and one at or above the full size changes nothing.
                if (reply.cutTo != 0 && reply.cutTo < out.bytes.size()) out.bytes.resize(reply.cutTo);
                out.peer = peer;
                now = now || reply.delayMs == 0;
                m_outgoing.push_back(std::move(out));
            }
            if (rule.disconnect) {
                Outgoing out;
                out.due = arrived + std::chrono::milliseconds(rule.delayMs);
                out.peer = peer;
                out.disconnectAfter = true;
                m_outgoing.push_back(std::move(out));
            }
            if (now) SendDue();
            return;
        }
        const std::vector<Payload> replies = rule.respond ? rule.respond(packet.payload) : rule.replies;
        const Clock::time_point due = arrived + std::chrono::milliseconds(rule.delayMs + m_addedDelayMs);
        for (const Payload& reply : replies) {
            Outgoing out;
            out.due = due;
            out.bytes = Frame(reply);
            out.peer = peer;
            m_outgoing.push_back(std::move(out));
        }
        if (rule.disconnect) {
            Outgoing out;
            out.due = due;
            // The entry carries no packet, only the disconnect. Queued behind the replies with the
            // same due time, it is reached after them in the same SendDue pass.
            out.packet = false;
            out.peer = peer;
            out.disconnectAfter = true;
            m_outgoing.push_back(std::move(out));
        }
        // Sends at once instead of waiting for the next pass. If an added delay is in force the
        // answer is not due yet and simply stays queued.
        if (rule.delayMs == 0) SendDue();
        return;
    }
    // Called without m_lock, so the handler can use SendTo and the other queuing calls, which take
    // that lock.
    if (m_handler != nullptr) m_handler->OnRequest(ConnectionOf(peer), packet.payload);
}

void LoopbackServer::SendBytes(ENetPeer* peer, const std::vector<std::uint8_t>& bytes) {
    // ENet's range coder reads the data of an empty packet made the usual way, which has none: an empty
    // packet points at a byte of ours instead, which it neither copies nor frees.
    static const std::uint8_t kNothing = 0;
    ENetPacket* packet =
        bytes.empty()
            ? enet_packet_create(&kNothing, 0, ENET_PACKET_FLAG_RELIABLE | ENET_PACKET_FLAG_NO_ALLOCATE)
            : enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
    if (enet_peer_send(peer, 0, packet) != 0) {
        // ENet takes ownership of a packet only when the send succeeds, so a refused one must be
        // freed here, and it is not counted.
        enet_packet_destroy(packet);
        return;
    }
    std::lock_guard<std::mutex> lock(m_lock);
    auto it = m_counts.find(ConnectionOf(peer));
    // Counted before SendDue flushes the host, so the server's total is already up when the client
    // can receive the packet.
    if (it != m_counts.end()) ++it->second.sent;
}

void LoopbackServer::SendDue() {
    const Clock::time_point now = Clock::now();
    std::vector<Outgoing> later;
    bool sent = false;
    // Entries that are due leave in the order they were queued, not by due time: if one delayed by
    // 20 ms was queued before one delayed by 10 ms and both are due in this pass, the first still
    // goes first.
    for (Outgoing& out : m_outgoing) {
        if (out.due > now) {
            later.push_back(std::move(out));
            continue;
        }
        const std::vector<ENetPeer*>& peers = m_peers;
        // An entry for a peer that is no longer connected is dropped. An entry without a peer goes
        // to all current ones.
        if (out.peer != nullptr && std::find(peers.begin(), peers.end(), out.peer) == peers.end()) continue;
        std::vector<ENetPeer*> targets = out.peer != nullptr ? std::vector<ENetPeer*>{out.peer} : peers;
        for (ENetPeer* peer : targets) {
            if (out.packet) SendBytes(peer, out.bytes);
            // The later form lets ENet deliver the packets already queued for the peer before it
            // disconnects; the plain form would discard them.
            if (out.disconnectAfter) enet_peer_disconnect_later(peer, 0);
        }
        sent = true;
    }
    m_outgoing.swap(later);
    // Pushes the packets onto the socket now; otherwise they would wait until the host is next
    // serviced.
    if (sent) enet_host_flush(m_host);
    UpdateWaiting();
}

int LoopbackServer::NextWaitMs() const {
    // Never sleeps longer than 50 ms, so that ENet is serviced often enough for its resends and
    // pings even when nothing is queued.
    int wait = 50;
    const Clock::time_point now = Clock::now();
    auto until = [&](Clock::time_point due) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(due - now).count();
        // The cast drops fractions of a millisecond, so one is added: 2.7 ms left gives a wait of
        // 3, and 0.4 ms gives 1. Without it the loop would spin through the last fraction before
        // each due time.
        wait = std::min<int>(wait, left < 0 ? 0 : static_cast<int>(left) + 1);
    };
    for (const Outgoing& out : m_outgoing)
        until(out.due);
    for (const Incoming& in : m_incoming)
        until(in.due);
    return wait;
}

void LoopbackServer::Run() {
    std::vector<ENetPeer*>& peers = m_peers;
    peers.clear();
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            if (m_stop) break;
        }
        // Commands are applied even while the server is silent, or the command that ends the
        // silence would never take effect.
        ApplyCommands();
        if (m_silent) {
            // Nothing is serviced: no acknowledgement, no answer, no event.
            pollfd wake{m_wakeFd, POLLIN, 0};
            if (poll(&wake, 1, 50) > 0) {
                std::uint64_t count;
                ssize_t got = read(m_wakeFd, &count, sizeof(count));
                (void)got;
            }
            continue;
        }
        HandleDueIncoming();
        SendDue();
        ENetEvent event;
        const int serviced = enet_host_service(m_host, &event, 0);
        if (serviced > 0) {
            switch (event.type) {
                case ENET_EVENT_TYPE_CONNECT: {
                    peers.push_back(event.peer);
                    // The serial is stored in the peer before the handler hears of the connection,
                    // because FindConnection and the traffic counts go by it.
                    const std::uint32_t connection = ++m_lastConnection;
                    event.peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(connection));
                    {
                        std::lock_guard<std::mutex> lock(m_lock);
                        ++m_connects;
                        m_connectedPeers = static_cast<int>(peers.size());
                        m_counts[connection] = Counts();
                    }
                    if (m_handler != nullptr) m_handler->OnConnected(connection);
                    break;
                }
                case ENET_EVENT_TYPE_RECEIVE:
                    if (m_addedDelayMs > 0) {
                        Incoming in;
                        in.due = Clock::now() + std::chrono::milliseconds(m_addedDelayMs);
                        in.peer = event.peer;
                        // The bytes are copied because the ENet packet is destroyed below, long
                        // before the held request is handled.
                        in.bytes.assign(event.packet->data, event.packet->data + event.packet->dataLength);
                        m_incoming.push_back(std::move(in));
                        UpdateWaiting();
                    } else {
                        HandleRequest(event.peer, event.packet->data, event.packet->dataLength);
                    }
                    enet_packet_destroy(event.packet);
                    break;
                case ENET_EVENT_TYPE_DISCONNECT: {
                    // Taken off the list first, so that queued packets for this peer are dropped
                    // by the checks in SendDue and HandleDueIncoming.
                    peers.erase(std::remove(peers.begin(), peers.end(), event.peer), peers.end());
                    const std::uint32_t connection = ConnectionOf(event.peer);
                    {
                        std::lock_guard<std::mutex> lock(m_lock);
                        ++m_disconnects;
                        m_connectedPeers = static_cast<int>(peers.size());
                        m_counts.erase(connection);
                    }
                    if (m_handler != nullptr && connection != 0) m_handler->OnDisconnected(connection);
                    break;
                }
                case ENET_EVENT_TYPE_NONE:
                    break;
            }
            m_changed.notify_all();
            // Goes round again without sleeping, since ENet may hold further events already read
            // from the socket, which poll would not report.
            continue;
        }
        pollfd fds[2];
        fds[0].fd = m_host->socket;
        fds[0].events = POLLIN;
        fds[0].revents = 0;
        fds[1].fd = m_wakeFd;
        fds[1].events = POLLIN;
        fds[1].revents = 0;
        // Only the eventfd is drained here, and one read resets it however many wakes have piled
        // up. Data on the socket is left for enet_host_service in the next pass.
        if (poll(fds, 2, NextWaitMs()) > 0 && (fds[1].revents & POLLIN) != 0) {
            std::uint64_t count;
            ssize_t got = read(m_wakeFd, &count, sizeof(count));
            (void)got;
        }
    }
    // Disconnecting at once raises no event on this side, so the handler is not called and the
    // disconnect count does not rise for peers still connected at Stop.
    for (ENetPeer* peer : peers)
        enet_peer_disconnect_now(peer, 0);
    peers.clear();
    enet_host_flush(m_host);
}

// Binds a loopback socket that is never read, so a client sending to its port gets no answer of
// any kind. If a step fails, m_port keeps its initial value.
SilentUdpPort::SilentUdpPort() {
    m_socket = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (m_socket < 0) return;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t size = sizeof(address);
    if (bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
        m_port = ntohs(address.sin_port);
    }
}

SilentUdpPort::~SilentUdpPort() {
    if (m_socket >= 0) close(m_socket);
}

// The port number is copied out before the socket closes on return. Nothing reserves the number
// afterwards.
std::uint16_t ClosedUdpPort() {
    SilentUdpPort port;
    return port.Port();
}

// The file is read once, on the first call, and the table is shared from then on. If loading
// fails, the table stays as its constructor left it.
const PacketKeyTable& DeploymentKeyTable() {
    static const PacketKeyTable table = [] {
        PacketKeyTable keys;
        DeploymentConfig config;
        if (DeploymentConfig::LoadFile(SourceConfigPath(), config, nullptr)) keys.Fill(config.packetKeyTable);
        return keys;
    }();
    return table;
}

// Reads the file on each call, and leaves the installed configuration untouched when loading
// fails.
bool InstallDeploymentConfig() {
    DeploymentConfig config;
    if (!DeploymentConfig::LoadFile(SourceConfigPath(), config, nullptr)) return false;
    DeploymentConfig::Install(config);
    return true;
}

}  // namespace testsupport
