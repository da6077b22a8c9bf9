// The game-server transport against its floors, each pair measured in the same run:
//   framing    EncodePacket (copy, header, XOR with the key) against glibc's memcpy of the same 546 bytes
//   round trip a request and its reply through the message manager against a raw ENet ping-pong of the
//              same 546 bytes, both through one bare echo host with the same ENet settings
// After the table it prints the ratios they are judged by. `--repeat framing|memcpy|request|raw|loopback
// COUNT` instead does COUNT of one kind and nothing else, for timing the whole process from outside
// (loopback: requests through the loopback game server, which decodes and frames each one anew).
#include <benchmark/benchmark.h>
#include <enet/enet.h>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Common/Classes/Manager/MessageManager.h"
#include "Common/Classes/Network/ENetClient.h"
#include "Common/Classes/Network/PacketCipher.h"
#include "Median.h"
#include "Support/LoopbackServer.h"

using ServerProtocol::_encodedPacket;
using ServerProtocol::_payload;

namespace {

using Clock = std::chrono::steady_clock;

_payload RandomPayload(unsigned seed) {
    std::mt19937 random(seed);
    _payload payload;
    for (auto& byte : payload.bytes)
        byte = static_cast<std::uint8_t>(random());
    return payload;
}

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// ---- framing ---------------------------------------------------------------------------------------

constexpr int kBatch = 1000;

// glibc's memcpy itself, called through a pointer the compiler cannot see through: with the size known
// it would otherwise copy inline, which is not what the framing is measured against.
using CopyFunction = void* (*)(void*, const void*, std::size_t);
CopyFunction volatile glibcMemcpy = &::memcpy;

void BM_EncodePacket(benchmark::State& state) {
    const PacketKeyTable& keys = testsupport::DeploymentKeyTable();
    const _payload payload = RandomPayload(1);
    _encodedPacket packet;
    std::uint8_t index = 0;
    for (auto _ : state) {
        PacketCodec::EncodePacket(keys, payload, index++, &packet);
        benchmark::DoNotOptimize(&packet);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(sizeof(packet)));
}
BENCHMARK(BM_EncodePacket);

void BM_DecodeReceivedPacket(benchmark::State& state) {
    const PacketKeyTable& keys = testsupport::DeploymentKeyTable();
    _encodedPacket packet;
    PacketCodec::EncodePacket(keys, RandomPayload(2), 77, &packet);
    _payload payload;
    for (auto _ : state) {
        benchmark::DoNotOptimize(PacketCodec::DecodeReceivedPacket(keys, &packet, sizeof(packet), &payload));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(sizeof(packet)));
}
BENCHMARK(BM_DecodeReceivedPacket);

void BM_Memcpy546(benchmark::State& state) {
    const _payload payload = RandomPayload(1);
    std::uint8_t source[sizeof(_encodedPacket)];
    std::memcpy(source + 3, payload.bytes, sizeof(payload.bytes));
    _encodedPacket packet;
    for (auto _ : state) {
        benchmark::DoNotOptimize(source);
        glibcMemcpy(&packet, source, sizeof(packet));
        benchmark::DoNotOptimize(&packet);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(sizeof(packet)));
}
BENCHMARK(BM_Memcpy546);

// Batches of both in turn within each iteration; "ratio" is the framing speed over memcpy's.
void BM_FramingAgainstMemcpy(benchmark::State& state) {
    const PacketKeyTable& keys = testsupport::DeploymentKeyTable();
    const _payload payload = RandomPayload(3);
    std::uint8_t source[sizeof(_encodedPacket)];
    std::memcpy(source + 3, payload.bytes, sizeof(payload.bytes));
    _encodedPacket packet;
    double framing = 0.0, copying = 0.0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        for (int i = 0; i < kBatch; ++i) {
            PacketCodec::EncodePacket(keys, payload, static_cast<std::uint8_t>(i), &packet);
            benchmark::DoNotOptimize(&packet);
            benchmark::ClobberMemory();
        }
        framing += Seconds(Clock::now() - start);
        start = Clock::now();
        for (int i = 0; i < kBatch; ++i) {
            benchmark::DoNotOptimize(source);
            glibcMemcpy(&packet, source, sizeof(packet));
            benchmark::DoNotOptimize(&packet);
            benchmark::ClobberMemory();
        }
        copying += Seconds(Clock::now() - start);
    }
    state.counters["ratio"] = framing > 0 ? copying / framing : 0.0;
}
BENCHMARK(BM_FramingAgainstMemcpy)->Unit(benchmark::kMicrosecond);

// ---- round trips -----------------------------------------------------------------------------------
//
// Both sides of the ratio go through the same server: one bare ENet host that sends every packet straight
// back as it came. The game's client gets its own framed request back (a packet it accepts and delivers);
// the raw client sends the same 546 framed bytes and gets them back. Both client hosts and peers are made
// with the same ENet settings (one peer, one channel, the range coder, the game's peer time-outs and ping
// interval), so the ratio is what the game's client adds to the bare exchange: its framing, its receive
// thread, the decoding and the queue up to the observer.

// A bare ENet host on its own thread that sends every packet straight back.
class RawEchoServer {
public:
    RawEchoServer() {
        ENetAddress address{};
        enet_address_set_host_ip(&address, "127.0.0.1");
        host_ = enet_host_create(&address, 4, 1, 0, 0);
        enet_host_compress_with_range_coder(host_);
        ENetAddress bound{};
        enet_socket_get_address(host_->socket, &bound);
        port_ = bound.port;
        thread_ = std::thread([this] {
            while (!stop_.load()) {
                ENetEvent event;
                if (enet_host_service(host_, &event, 20) > 0 && event.type == ENET_EVENT_TYPE_RECEIVE) {
                    ENetPacket* reply = enet_packet_create(event.packet->data, event.packet->dataLength,
                                                           ENET_PACKET_FLAG_RELIABLE);
                    enet_peer_send(event.peer, 0, reply);
                    enet_host_flush(host_);
                    enet_packet_destroy(event.packet);
                }
            }
        });
    }
    ~RawEchoServer() {
        stop_.store(true);
        thread_.join();
        enet_host_destroy(host_);
    }
    std::uint16_t Port() const { return port_; }

private:
    ENetHost* host_ = nullptr;
    std::uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// A bare ENet client serviced on the calling thread, with the game client's host and peer settings.
class RawClient {
public:
    explicit RawClient(std::uint16_t port) {
        host_ = enet_host_create(nullptr, 1, 1, 0, 0);
        enet_host_compress_with_range_coder(host_);
        ENetAddress address{};
        enet_address_set_host_ip(&address, "127.0.0.1");
        address.port = port;
        peer_ = enet_host_connect(host_, &address, 1, 0);
        const ENetTimeouts timeouts;
        enet_peer_timeout(peer_, timeouts.limit, timeouts.minimumMs, timeouts.maximumMs);
        enet_peer_ping_interval(peer_, timeouts.pingIntervalMs);
        ENetEvent event;
        while (enet_host_service(host_, &event, 1000) > 0 && event.type != ENET_EVENT_TYPE_CONNECT) {
        }
    }
    ~RawClient() {
        enet_peer_disconnect_now(peer_, 0);
        enet_host_destroy(host_);
    }
    bool RoundTrip(const std::uint8_t* data, std::size_t size) {
        enet_peer_send(peer_, 0, enet_packet_create(data, size, ENET_PACKET_FLAG_RELIABLE));
        enet_host_flush(host_);
        ENetEvent event;
        for (;;) {
            if (enet_host_service(host_, &event, 1000) <= 0) return false;
            if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                enet_packet_destroy(event.packet);
                return true;
            }
        }
    }

private:
    ENetHost* host_ = nullptr;
    ENetPeer* peer_ = nullptr;
};

// Eases a polling loop off the core it shares with other threads.
inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

// Counts the connections and the replies the message manager delivers.
class ReplyCounter : public IMessageObjerver {
public:
    void OnNotificed(ENetworkNoti::Type type, const void*) override {
        if (type == ENetworkNoti::Connected) ++connects;
        if (type == ENetworkNoti::Payload) ++replies;
    }
    int connects = 0;
    int replies = 0;
};

// The loopback game server, answering command 40 with the request as command 41.
class LoopbackEchoServer {
public:
    LoopbackEchoServer() : server_(testsupport::DeploymentKeyTable()) {
        server_.SetRecording(false);
        testsupport::LoopbackServer::Rule echo;
        echo.command = 40;
        echo.respond = [](const _payload& request) {
            _payload reply = request;
            reply.bytes[0] = 41;
            return std::vector<_payload>{reply};
        };
        server_.AddRule(echo);
        server_.Start();
    }
    std::uint16_t Port() const { return server_.Port(); }

private:
    testsupport::LoopbackServer server_;
};

// How the GL thread waits for the reply: asleep until the network layer has queued something for it (as
// the raw client sleeps in ENet's wait until its reply is there), or calling Notify() in a loop, as fast as
// frames could (it then holds a processor of its own all the while).
enum class GlWait { Sleep, Poll };

// Stands between the network layer and the message manager: queues as the message manager does, then
// wakes the GL thread (one futex wake; the GL thread's wait is one futex wait, no lock on either side).
class WakingDelegate : public INetworkDelegate {
public:
    explicit WakingDelegate(MessageManager* manager) : manager_(manager) {}
    // Receive threads.
    void OnReceive(ENetworkNoti::Type type, const ServerProtocol::_payload* payload) override {
        OnReceiveFrom(std::string(), type, payload);
    }
    void OnReceiveFrom(const std::string& connection, ENetworkNoti::Type type,
                       const ServerProtocol::_payload* payload) override {
        manager_->OnReceiveFrom(connection, type, payload);
        queued_.store(1, std::memory_order_release);
        syscall(SYS_futex, &queued_, FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
    }
    void OnHttpResponse(int type, std::string text, bool failed) override {
        manager_->OnHttpResponse(type, std::move(text), failed);
    }
    // GL thread: until something was queued since the last call, or about the time-out passed.
    void Wait(std::chrono::milliseconds timeout) {
        if (queued_.exchange(0, std::memory_order_acquire) != 0) return;
        timespec wait{};
        wait.tv_sec = static_cast<time_t>(timeout.count() / 1000);
        wait.tv_nsec = static_cast<long>(timeout.count() % 1000) * 1000000L;
        syscall(SYS_futex, &queued_, FUTEX_WAIT_PRIVATE, 0, &wait, nullptr, 0);
        queued_.store(0, std::memory_order_relaxed);
    }

private:
    MessageManager* manager_;
    std::atomic<int> queued_{0};  // the futex word: 1 once something was queued
};

// The client side of the game: a request through the message manager's connection, the reply through the
// receive thread and the queue, delivered by Notify().
class GameClient {
public:
    explicit GameClient(std::uint16_t port, GlWait wait = GlWait::Poll) : wait_(wait) {
        testsupport::InstallDeploymentConfig();
        MessageManager::DestroyInstance();
        MessageManager* manager = MessageManager::Instance();
        manager->Initialize(false);
        waking_ = std::make_unique<WakingDelegate>(manager);
        manager->RegisterObjerver(&counter_);
        if (wait_ == GlWait::Sleep) manager->GetNetworkManager().SetNetworkDelegate(waking_.get());
        manager->ConnectToGameServer("127.0.0.1", port);
        WaitFor([this] { return counter_.connects >= 1; });
    }
    ~GameClient() {
        MessageManager::Instance()->UnregisterObjerver(&counter_);
        MessageManager::DestroyInstance();
    }
    bool RoundTrip(const _payload& request) {
        const int expected = counter_.replies + 1;
        if (!MessageManager::Instance()->GetNetworkManager().SendENet(MessageManager::GAME_SERVER, request)) {
            return false;
        }
        return WaitFor([&] { return counter_.replies >= expected; });
    }

private:
    template <typename Done>
    bool WaitFor(Done done) {
        const Clock::time_point end = Clock::now() + std::chrono::seconds(2);
        do {
            MessageManager::Instance()->Notify();
            if (done() && MessageManager::Instance()->GetQueueSize() == 0) return true;
            if (wait_ == GlWait::Sleep) {
                waking_->Wait(std::chrono::milliseconds(100));
            } else {
                CpuRelax();
            }
        } while (Clock::now() < end);
        return false;
    }

    GlWait wait_;
    std::unique_ptr<WakingDelegate> waking_;
    ReplyCounter counter_;
};

_payload EchoRequest() {
    _payload request = RandomPayload(9);
    request.bytes[0] = 40;
    request.bytes[1] = 0;
    return request;
}

// The request framed as the game's client frames it: the bytes the raw client sends.
_encodedPacket FramedEchoRequest() {
    _encodedPacket packet;
    PacketCodec::EncodePacket(testsupport::DeploymentKeyTable(), EchoRequest(), 77, &packet);
    return packet;
}

const std::uint8_t* Bytes(const _encodedPacket& packet) {
    return reinterpret_cast<const std::uint8_t*>(&packet);
}

void BM_RequestReplyThroughLoopbackServer(benchmark::State& state) {
    LoopbackEchoServer server;
    GameClient client(server.Port());
    const _payload request = EchoRequest();
    for (auto _ : state) {
        if (!client.RoundTrip(request)) state.SkipWithError("a reply was lost");
    }
}
BENCHMARK(BM_RequestReplyThroughLoopbackServer)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_RawENetPingPong(benchmark::State& state) {
    RawEchoServer server;
    RawClient client(server.Port());
    const _encodedPacket packet = FramedEchoRequest();
    for (auto _ : state) {
        if (!client.RoundTrip(Bytes(packet), sizeof(packet))) state.SkipWithError("a reply was lost");
    }
}
BENCHMARK(BM_RawENetPingPong)->Unit(benchmark::kMicrosecond)->UseRealTime();

using benchsupport::Median;

// One round trip of each in turn per iteration, both through the one echo host; "ratio" is the game's
// median time over the raw median time (medians, because a round trip is a few tens of microseconds and
// a descheduled thread costs milliseconds). Argument 0: the GL thread sleeps until the reply is queued,
// as the raw client sleeps until its reply is there (the like-for-like figure); 1: it polls.
void BM_RoundTripAgainstRawENet(benchmark::State& state) {
    RawEchoServer server;
    GameClient game(server.Port(), state.range(0) == 0 ? GlWait::Sleep : GlWait::Poll);
    RawClient raw(server.Port());
    const _payload request = EchoRequest();
    const _encodedPacket packet = FramedEchoRequest();
    std::vector<double> ours, bare;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        const bool a = game.RoundTrip(request);
        ours.push_back(Seconds(Clock::now() - start));
        start = Clock::now();
        const bool b = raw.RoundTrip(Bytes(packet), sizeof(packet));
        bare.push_back(Seconds(Clock::now() - start));
        if (!a || !b) state.SkipWithError("a reply was lost");
    }
    const double rawMedian = Median(bare);
    state.counters["ratio"] = rawMedian > 0 ? Median(ours) / rawMedian : 0.0;
    state.counters["ours_us"] = Median(ours) * 1e6;
    state.counters["raw_us"] = rawMedian * 1e6;
}
BENCHMARK(BM_RoundTripAgainstRawENet)
    ->ArgName("gl_polls")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // With repetitions, the median stands for the benchmark; otherwise its one run.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type != Run::RT_Iteration && !median) continue;
            // The function's name with its arguments ("BM_X/gl_polls:0"), without the time and repetitions.
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
            if (!median && medians.count(name) != 0) continue;
            if (median) medians.insert(name);
            auto ratio = run.counters.find("ratio");
            if (ratio != run.counters.end()) ratios[name] = ratio->second.value;
        }
    }
    std::map<std::string, double> ratios;
    std::set<std::string> medians;
};

double Find(const std::map<std::string, double>& values, const std::string& prefix) {
    for (const auto& [name, value] : values) {
        if (name.rfind(prefix, 0) == 0) return value;
    }
    return 0.0;
}

// A fixed amount of one kind of work and nothing else, for timing the whole process from outside
// (/usr/bin/time): COUNT packets framed or copied, COUNT round trips through the game's client (its GL
// thread asleep until the reply is queued) or the bare client against the echo host, or through the
// game's client and the loopback server.
int Repeat(const std::string& kind, const char* countText) {
    char* end = nullptr;
    const long count = std::strtol(countText, &end, 10);
    const std::set<std::string> kinds = {"framing", "memcpy", "request", "raw", "loopback"};
    if (kinds.count(kind) == 0 || end == countText || *end != '\0' || count < 0 || count > 1000000000) {
        std::fprintf(stderr, "usage: --repeat framing|memcpy|request|raw|loopback COUNT (0 to 1000000000)\n");
        return 2;
    }
    const _payload request = EchoRequest();
    const _encodedPacket framed = FramedEchoRequest();
    auto lost = [](long i) {
        std::fprintf(stderr, "reply %ld was lost\n", i + 1);
        return 1;
    };
    if (kind == "framing") {
        const PacketKeyTable& keys = testsupport::DeploymentKeyTable();
        _encodedPacket encoded;
        for (long i = 0; i < count; ++i) {
            PacketCodec::EncodePacket(keys, request, static_cast<std::uint8_t>(i), &encoded);
            benchmark::DoNotOptimize(&encoded);
            benchmark::ClobberMemory();
        }
    } else if (kind == "memcpy") {
        std::uint8_t packet[ServerProtocol::kPacketSize];
        std::memcpy(packet + 3, request.bytes, sizeof(request.bytes));
        _encodedPacket copy;
        for (long i = 0; i < count; ++i) {
            benchmark::DoNotOptimize(packet);
            glibcMemcpy(&copy, packet, sizeof(copy));
            benchmark::DoNotOptimize(&copy);
            benchmark::ClobberMemory();
        }
    } else if (kind == "request" || kind == "loopback") {
        std::unique_ptr<RawEchoServer> echo;
        std::unique_ptr<LoopbackEchoServer> loopback;
        if (kind == "request") {
            echo = std::make_unique<RawEchoServer>();
        } else {
            loopback = std::make_unique<LoopbackEchoServer>();
        }
        GameClient client(echo ? echo->Port() : loopback->Port(), GlWait::Sleep);
        for (long i = 0; i < count; ++i) {
            if (!client.RoundTrip(request)) return lost(i);
        }
    } else {
        RawEchoServer server;
        RawClient client(server.Port());
        for (long i = 0; i < count; ++i) {
            if (!client.RoundTrip(Bytes(framed), sizeof(framed))) return lost(i);
        }
    }
    std::printf("%s: %ld\n", kind.c_str(), count);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("MORVEL_SOURCE_DIR", MORVEL_BENCH_SOURCE_DIR, 0);
    ENetClient::ENetInitialize();
    if (argc == 4 && std::string(argv[1]) == "--repeat") {
        const int status = Repeat(argv[2], argv[3]);
        ENetClient::ENetDestroy();
        return status;
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (const double r = Find(reporter.ratios, "BM_FramingAgainstMemcpy"); r > 0) {
        std::printf(
            "framing ratio, interleaved (EncodePacket speed / glibc memcpy speed): %.3f (target >= 0.50)\n",
            r);
    }
    if (const double r = Find(reporter.ratios, "BM_RoundTripAgainstRawENet/gl_polls:0"); r > 0) {
        std::printf(
            "round-trip ratio, interleaved (request and reply through the message manager / raw ENet "
            "ping-pong, one echo host, both waiting asleep): %.3f (target <= 1.20)\n",
            r);
    }
    if (const double r = Find(reporter.ratios, "BM_RoundTripAgainstRawENet/gl_polls:1"); r > 0) {
        std::printf("round-trip ratio with the GL thread polling Notify() meanwhile: %.3f\n", r);
    }
    benchmark::Shutdown();
    ENetClient::ENetDestroy();
    return 0;
}
