// One connection to a game server: an ENet client host with a single peer, and a receive thread that
// services the host and reports what happens to its delegate.
//
// Threads. ENet is not thread-safe: the GL thread sends, queries and disconnects while the receive
// thread services the same host. Every ENet call on this client's host and peer therefore runs under the
// client's own lock, and the receive thread services without waiting (a zero time-out) under it, then
// waits for the socket outside it; it never holds the lock while it calls its delegate. A local
// Disconnect or Destroy wakes the wait at once. For a short while after a send (a quarter of a millisecond),
// until a packet arrives, the thread does not sleep between two services: a quick reply is read as it
// arrives, without the thread having to be woken for it first; where the process has a single processor
// it sleeps at once (polling there would only hold up the thread that answers). The events of one
// service and those ENet already holds behind it are taken under one hold of the lock and reported in
// order outside it; a received packet is handed to the delegate where ENet put it, without a copy. The
// receive thread is owned by the client: Destroy (and the destructor) stops and joins it, so no report ever
// comes from a client that no longer exists and nothing is left running once a client is gone. A client must
// therefore never be destroyed on its own receive thread (nor from inside its delegate).
//
// Lifetime of one connection: Initialize (host created) -> Connect (the thread starts; no wait) ->
// OnENetConnect when the server answers -> OnENetReceive per packet -> OnENetDisconnect once, when the
// server ends the connection, ENet gives up on it (time-outs), or after a local Disconnect. A client that
// is destroyed before its connection ends reports nothing more.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

struct _ENetHost;
struct _ENetPeer;

class ENetClient;

// How a receive thread reports. Every call runs on the receive thread of the client concerned.
class IENetClientDelegate {
public:
    // The connection is established.
    virtual void OnENetConnect(const ENetClient* client) = 0;
    // A packet arrived; data holds its length bytes and is valid during the call only.
    virtual void OnENetReceive(const ENetClient* client, const void* data, std::size_t length) = 0;
    // The connection has ended or could not be made; the client's host is already gone.
    virtual void OnENetDisconnect(const ENetClient* client) = 0;

protected:
    virtual ~IENetClientDelegate() = default;
};

// ENet's peer time-outs and the receive thread's longest wait; the defaults are the game's.
struct ENetTimeouts {
    std::uint32_t limit = 32;
    std::uint32_t minimumMs = 10000;
    std::uint32_t maximumMs = 20000;
    std::uint32_t pingIntervalMs = 3000;
    // The longest the receive thread waits for the socket between two services of the host (it wakes
    // earlier when data arrives or the client is disconnected or destroyed).
    std::uint32_t idleWaitMs = 100;
};

class ENetClient {
public:
    ENetClient();
    virtual ~ENetClient();
    ENetClient(const ENetClient&) = delete;
    ENetClient& operator=(const ENetClient&) = delete;

    // Start and shut down the ENet library. Counted: every ENetInitialize that succeeded is matched by
    // one ENetDestroy, and the library is shut down with the last.
    static bool ENetInitialize();
    static void ENetDestroy();

    // Destroy(), then creates the client host (no bound address, 1 peer, 1 channel, no bandwidth
    // limits) with ENet's range-coder compression. True when the host exists.
    bool Initialize();
    // Resolves host, asks for a connection on port with 1 channel and connect data 0, sets the peer's
    // time-outs and ping interval and starts the receive thread; does not wait for the answer. False (and
    // no thread, no report) when there is no host, the name does not resolve, the port is not a port or
    // ENet gives no peer.
    bool Connect(const std::string& host, int port, IENetClientDelegate* delegate);
    // Sends a copy of the bytes as one reliable packet on channel 0 and flushes at once. False when
    // there is no connected peer or ENet refuses the packet.
    bool Send(const void* data, std::size_t length);
    // True when there is a peer in ENet's connected state.
    bool IsConnected() const;
    // Disconnects the peer at once (ENet's immediate disconnect, data 0) and forgets it; the receive
    // thread then reports the end of the connection.
    void Disconnect();
    // Stops and joins the receive thread (without a report), resets the peer and destroys the host.
    void Destroy();

    // Used by the next Connect.
    void SetTimeouts(const ENetTimeouts& timeouts) { m_timeouts = timeouts; }
    const ENetTimeouts& GetTimeouts() const { return m_timeouts; }

    // Receive threads running in the process (tests: nothing is left running).
    static int GetRunningThreadCount() { return s_runningThreads.load(); }
    // The processors the calling thread may run on (its affinity), at least 1. A connection made on a
    // single one does not poll for the reply after a send.
    static int ProcessorsAvailable();
    // Whether the receive thread of the connection being made polls for a while after each send (set by
    // Connect).
    bool PollsAfterSend() const {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_pollAfterSend;
    }

private:
    // The receive thread's context, read once when the thread starts.
    struct ThreadContext {
        _ENetHost* host = nullptr;
        IENetClientDelegate* delegate = nullptr;
        ENetClient* client = nullptr;
        _ENetPeer* peer = nullptr;
        std::uint32_t idleWaitMs = 100;
    };

    void RecvThreadFunc(ThreadContext context);              // receive thread
    void WaitForSocket(int socketFd, std::uint32_t waitMs);  // receive thread
    void Wake();

    mutable std::mutex m_lock;  // every ENet call on m_host and m_peer
    _ENetHost* m_host = nullptr;
    _ENetPeer* m_peer = nullptr;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    int m_wakeFd = -1;  // an eventfd that ends the receive thread's wait early
    // Until this steady-clock time (nanoseconds since its epoch) the receive thread services the host
    // without sleeping in between: a reply to what was just sent is due (see Send).
    std::atomic<std::int64_t> m_replyDue{0};
    bool m_pollAfterSend = true;  // guarded by m_lock
    ENetTimeouts m_timeouts;

    static std::atomic<int> s_runningThreads;
};
