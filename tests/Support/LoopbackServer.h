// A game server for tests and the main command's online match: an ENet host on 127.0.0.1 with an
// ephemeral port that speaks the client's 546-byte framing with the same packet key table, and that a
// test scripts or a server of its own drives (a peer handler).
//
// Scripting. Rules say what the server does when a request arrives: a rule matches a command id, answers
// with fixed replies or with replies computed from the request, after an optional delay, and may end the
// connection afterwards; a rule can be limited to a number of uses. A scripted rule computes each reply
// with its own delay, and may put it on the wire cut short (a framing the client drops). Rules are tried in
// the order they were added; a request that no rule matches is recorded and not answered (a lost reply).
// Pushes send payloads to every connected client unasked; raw sends put arbitrary bytes on the wire
// (malformed packets). Everything the server receives is recorded with its framing (size, key index, length)
// and, when the framing is sound, its deciphered payload.
//
// A server of its own (the lobby's, the game server's) sets a peer handler: every accepted request that no
// rule answers goes to it with its connection's serial number (1, 2, ... in the order the connections
// came, never reused), as do the connection events; it answers with SendTo. Traffic counts what went over
// the live connections, so that a host running clients beside the server can tell when everything sent
// has arrived. An added delay holds every packet in both directions; a silent server stops servicing its
// connections altogether, as a hung server would.
//
// Threads. The server owns one thread, the only one that touches its ENet host. The scripting and
// observing calls may come from any thread; scripting calls are queued for the server thread and take
// effect within a millisecond or so. The Wait* calls block the caller until the condition holds or the
// time-out passes.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "Common/Classes/Network/PacketCipher.h"
#include "Common/Classes/Network/ServerProtocol.h"

struct _ENetHost;
struct _ENetPeer;

namespace testsupport {

class LoopbackServer {
public:
    using Payload = ServerProtocol::_payload;
    using Responder = std::function<std::vector<Payload>(const Payload& request)>;

    // One reply of a scripted rule.
    struct Outbound {
        Payload payload{};
        std::uint32_t delayMs = 0;  // after the request arrived
        std::size_t cutTo = 0;      // when non-zero, only the first cutTo bytes of the packet are sent
    };
    // The replies to one request; peer is the connection it came on (ENet's incoming peer id).
    using Script = std::function<std::vector<Outbound>(const Payload& request, std::uint32_t peer)>;

    struct Rule {
        ServerProtocol::command_t command = 0;
        std::vector<Payload> replies;  // sent in order
        Responder respond;             // when set, computes the replies instead
        Script script;                 // when set, computes the replies with their own delays instead
        std::uint32_t delayMs = 0;     // before the replies go out
        bool disconnect = false;       // end the connection after the replies
        int uses = -1;                 // how many requests it answers; -1 = every one
    };

    // One packet as it arrived.
    struct Received {
        std::size_t size = 0;       // bytes on the wire
        std::uint8_t keyIndex = 0;  // byte 0
        std::uint16_t length = 0;   // bytes 1-2
        bool accepted = false;      // the framing checks passed; payload is deciphered
        Payload payload{};
        std::uint32_t peer = 0;  // which connection (ENet's incoming peer id)
    };

    // What a server of its own hears. Server thread.
    class IPeerHandler {
    public:
        virtual ~IPeerHandler() = default;
        virtual void OnConnected(std::uint32_t /*connection*/) {}
        virtual void OnRequest(std::uint32_t connection, const Payload& request) = 0;
        virtual void OnDisconnected(std::uint32_t /*connection*/) {}
    };

    // What went over the live connections.
    struct Traffic {
        std::uint64_t received = 0;  // packets received and handled
        std::uint64_t sent = 0;      // packets put on the wire
        std::size_t waiting = 0;     // packets and commands waiting to be sent or handled
        int connections = 0;
    };

    explicit LoopbackServer(const PacketKeyTable& keys);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // The connections the server holds at once (8 unless set before Start). A client that died is
    // still held until its connection times out.
    void SetPeerLimit(std::size_t peers) { m_peerLimit = peers; }
    // Binds 127.0.0.1 on an ephemeral port and starts the server thread. False when ENet fails.
    bool Start();
    // Ends every connection at once and joins the thread. Idempotent.
    void Stop();
    std::uint16_t Port() const { return m_port; }

    // Scripting.
    void AddRule(Rule rule);
    // A rule that answers every request with command with one reply.
    void Reply(ServerProtocol::command_t command, const Payload& reply, std::uint32_t delayMs = 0);
    // Sends payload to every connected client, after delayMs.
    void Push(const Payload& payload, std::uint32_t delayMs = 0);
    // Sends bytes exactly as given to every connected client; no bytes at all make an empty packet.
    void PushRaw(std::vector<std::uint8_t> bytes);
    // Ends every connection from the server's side (the clients see an ordinary disconnection).
    void DisconnectAll();
    // Key index of every packet the server sends from now on; -1 (the default) draws one per packet.
    void SetReplyKeyIndex(int index);
    // Whether received packets are kept (benchmarks turn it off).
    void SetRecording(bool record);

    // A server of its own. The handler is set before Start and must outlive the server thread.
    void SetPeerHandler(IPeerHandler* handler) { m_handler = handler; }
    // Sends payload on that connection after delayMs; nothing when it has ended.
    void SendTo(std::uint32_t connection, const Payload& payload, std::uint32_t delayMs = 0);
    // Ends that connection from the server's side.
    void Disconnect(std::uint32_t connection);
    // Every packet sent and every packet received waits that much longer (0: none).
    void SetAddedDelay(std::uint32_t delayMs);
    // Stops (true) or resumes servicing the connections.
    void SetSilent(bool silent);
    Traffic GetTraffic() const;

    // Observing.
    int ConnectCount() const;
    int DisconnectCount() const;
    int ConnectedPeerCount() const;
    std::vector<Received> ReceivedPackets() const;
    // The deciphered payloads of the accepted packets, in arrival order.
    std::vector<Payload> Requests() const;

    bool WaitForConnects(int count, std::chrono::milliseconds timeout) const;
    bool WaitForDisconnects(int count, std::chrono::milliseconds timeout) const;
    bool WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const;

private:
    using Clock = std::chrono::steady_clock;
    struct Outgoing {
        Clock::time_point due;
        std::vector<std::uint8_t> bytes;  // a whole packet as it goes on the wire
        bool packet = true;               // false: nothing is sent (a disconnection alone)
        _ENetPeer* peer = nullptr;        // null: every connected peer
        bool disconnectAfter = false;
    };
    struct Command {
        enum Kind {
            AddRule,
            Push,
            PushRaw,
            DisconnectAll,
            KeyIndex,
            Record,
            SendTo,
            DisconnectOne,
            AddedDelay,
            Silent
        } kind = AddRule;
        Rule rule;
        Payload payload{};
        std::uint32_t delayMs = 0;
        std::vector<std::uint8_t> bytes;
        int value = 0;
        std::uint32_t connection = 0;
    };
    // A received packet held for the added delay.
    struct Incoming {
        Clock::time_point due;
        _ENetPeer* peer = nullptr;
        std::vector<std::uint8_t> bytes;
    };

    void Run();  // server thread
    void Enqueue(Command command);
    void ApplyCommands();                                                     // server thread
    void HandleRequest(_ENetPeer* peer, const void* data, std::size_t size);  // server thread
    void HandleDueIncoming();                                                 // server thread
    _ENetPeer* FindConnection(std::uint32_t connection) const;                // server thread
    void UpdateWaiting();                                                     // server thread
    std::vector<std::uint8_t> Frame(const Payload& payload);                  // server thread
    void SendDue();                                                           // server thread
    void SendBytes(_ENetPeer* peer, const std::vector<std::uint8_t>& bytes);  // server thread
    int NextWaitMs() const;                                                   // server thread
    void Wake();

    PacketKeyTable m_keys;
    _ENetHost* m_host = nullptr;
    std::size_t m_peerLimit = 8;
    std::uint16_t m_port = 0;
    std::thread m_thread;
    int m_wakeFd = -1;
    bool m_started = false;

    // Server thread only.
    std::vector<Rule> m_rules;
    std::vector<Outgoing> m_outgoing;
    std::vector<_ENetPeer*> m_peers;  // connected
    std::mt19937 m_random{20240611u};
    int m_keyIndex = -1;
    bool m_record = true;
    IPeerHandler* m_handler = nullptr;
    std::vector<Incoming> m_incoming;
    std::uint32_t m_addedDelayMs = 0;
    bool m_silent = false;
    std::uint32_t m_lastConnection = 0;

    mutable std::mutex m_lock;
    mutable std::condition_variable m_changed;
    std::deque<Command> m_commands;    // guarded by m_lock
    bool m_stop = false;               // guarded by m_lock
    int m_connects = 0;                // guarded by m_lock
    int m_disconnects = 0;             // guarded by m_lock
    int m_connectedPeers = 0;          // guarded by m_lock
    std::vector<Received> m_received;  // guarded by m_lock
    std::size_t m_acceptedCount = 0;   // guarded by m_lock
    // Per live connection (by serial): packets received and sent. Guarded by m_lock.
    struct Counts {
        std::uint64_t received = 0;
        std::uint64_t sent = 0;
    };
    std::map<std::uint32_t, Counts> m_counts;
    std::size_t m_waiting = 0;  // guarded by m_lock: outgoing and held packets
    bool m_applying = false;    // guarded by m_lock: commands taken and not yet counted as waiting
};

// A UDP port on 127.0.0.1 that receives and never answers: a connection to it is never established.
class SilentUdpPort {
public:
    SilentUdpPort();
    ~SilentUdpPort();
    SilentUdpPort(const SilentUdpPort&) = delete;
    SilentUdpPort& operator=(const SilentUdpPort&) = delete;
    std::uint16_t Port() const { return m_port; }

private:
    int m_socket = -1;
    std::uint16_t m_port = 0;
};

// A port on 127.0.0.1 where nothing listens (it was bound a moment ago and released).
std::uint16_t ClosedUdpPort();

// The packet key table of the deployment configuration in the source tree (config/deployment.json),
// which client and servers share in the tests. Empty when the file cannot be read.
const PacketKeyTable& DeploymentKeyTable();
// Installs the source tree's deployment configuration as the current one (the client reads it).
bool InstallDeploymentConfig();

}  // namespace testsupport
