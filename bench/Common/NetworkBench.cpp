// The game-server transport against its floors, each pair measured in the same run:
//   framing    EncodePacket (copy, header, XOR with the key) against glibc's memcpy of the same 546 bytes
//   round trip a request and its reply through the message manager and the loopback server against a
//              raw ENet ping-pong of the same 546 bytes between two bare hosts
// After the table it prints the ratios they are judged by. `--repeat framing|memcpy|request|raw COUNT`
// instead does COUNT of one of the four and nothing else, for timing the whole process from outside.
#include <benchmark/benchmark.h>
#include <enet/enet.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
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

// A bare ENet client serviced on the calling thread.
class RawClient {
public:
    explicit RawClient(std::uint16_t port) {
        host_ = enet_host_create(nullptr, 1, 1, 0, 0);
        enet_host_compress_with_range_coder(host_);
        ENetAddress address{};
        enet_address_set_host_ip(&address, "127.0.0.1");
        address.port = port;
        peer_ = enet_host_connect(host_, &address, 1, 0);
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

// Counts the replies the message manager delivers.
class ReplyCounter : public IMessageObjerver {
public:
    void OnNotificed(ENetworkNoti::Type type, const void*) override {
        if (type == ENetworkNoti::Payload) ++replies;
    }
    int replies = 0;
};

// The client side of the game: a request through the message manager's connection, the reply through the
// receive thread and the queue, delivered by Notify() (called in a loop, as fast as frames could).
class GameClient {
public:
    GameClient() : server_(testsupport::DeploymentKeyTable()) {
        testsupport::InstallDeploymentConfig();
        MessageManager::DestroyInstance();
        MessageManager::Instance()->Initialize(false);
        MessageManager::Instance()->RegisterObjerver(&counter_);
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
        MessageManager::Instance()->ConnectToGameServer("127.0.0.1", server_.Port());
        server_.WaitForConnects(1, std::chrono::seconds(5));
        WaitFor(0);  // the connected notification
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
        return WaitFor(expected);
    }

private:
    bool WaitFor(int replies) {
        const Clock::time_point end = Clock::now() + std::chrono::seconds(2);
        do {
            MessageManager::Instance()->Notify();
            if (counter_.replies >= replies && MessageManager::Instance()->GetQueueSize() == 0) return true;
            CpuRelax();
        } while (Clock::now() < end);
        return false;
    }

    ReplyCounter counter_;
    testsupport::LoopbackServer server_;
};

_payload EchoRequest() {
    _payload request = RandomPayload(9);
    request.bytes[0] = 40;
    request.bytes[1] = 0;
    return request;
}

void BM_RequestReplyThroughLoopbackServer(benchmark::State& state) {
    GameClient client;
    const _payload request = EchoRequest();
    for (auto _ : state) {
        if (!client.RoundTrip(request)) state.SkipWithError("a reply was lost");
    }
}
BENCHMARK(BM_RequestReplyThroughLoopbackServer)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_RawENetPingPong(benchmark::State& state) {
    RawEchoServer server;
    RawClient client(server.Port());
    const _payload payload = RandomPayload(9);
    std::uint8_t packet[ServerProtocol::kPacketSize];
    std::memcpy(packet + 3, payload.bytes, sizeof(payload.bytes));
    for (auto _ : state) {
        if (!client.RoundTrip(packet, sizeof(packet))) state.SkipWithError("a reply was lost");
    }
}
BENCHMARK(BM_RawENetPingPong)->Unit(benchmark::kMicrosecond)->UseRealTime();

using benchsupport::Median;

// One round trip of each in turn per iteration; "ratio" is the game's median time over the raw median
// time (medians, because a round trip is a few tens of microseconds and a descheduled thread costs
// milliseconds).
void BM_RoundTripAgainstRawENet(benchmark::State& state) {
    GameClient game;
    RawEchoServer server;
    RawClient raw(server.Port());
    const _payload request = EchoRequest();
    std::uint8_t packet[ServerProtocol::kPacketSize];
    std::memcpy(packet + 3, request.bytes, sizeof(request.bytes));
    std::vector<double> ours, bare;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        const bool a = game.RoundTrip(request);
        ours.push_back(Seconds(Clock::now() - start));
        start = Clock::now();
        const bool b = raw.RoundTrip(packet, sizeof(packet));
        bare.push_back(Seconds(Clock::now() - start));
        if (!a || !b) state.SkipWithError("a reply was lost");
    }
    const double rawMedian = Median(bare);
    state.counters["ratio"] = rawMedian > 0 ? Median(ours) / rawMedian : 0.0;
    state.counters["ours_us"] = Median(ours) * 1e6;
    state.counters["raw_us"] = rawMedian * 1e6;
}
BENCHMARK(BM_RoundTripAgainstRawENet)->Unit(benchmark::kMicrosecond)->UseRealTime();

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // With repetitions, the median stands for the benchmark; otherwise its one run.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type != Run::RT_Iteration && !median) continue;
            const std::string name = run.run_name.function_name;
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
// (/usr/bin/time): COUNT packets framed or copied, or COUNT round trips through the game's client and the
// loopback server or between the two bare hosts.
int Repeat(const std::string& kind, const char* countText) {
    char* end = nullptr;
    const long count = std::strtol(countText, &end, 10);
    const std::set<std::string> kinds = {"framing", "memcpy", "request", "raw"};
    if (kinds.count(kind) == 0 || end == countText || *end != '\0' || count < 0 || count > 1000000000) {
        std::fprintf(stderr, "usage: --repeat framing|memcpy|request|raw COUNT (0 to 1000000000)\n");
        return 2;
    }
    const _payload request = EchoRequest();
    std::uint8_t packet[ServerProtocol::kPacketSize];
    std::memcpy(packet + 3, request.bytes, sizeof(request.bytes));
    if (kind == "framing") {
        const PacketKeyTable& keys = testsupport::DeploymentKeyTable();
        _encodedPacket encoded;
        for (long i = 0; i < count; ++i) {
            PacketCodec::EncodePacket(keys, request, static_cast<std::uint8_t>(i), &encoded);
            benchmark::DoNotOptimize(&encoded);
            benchmark::ClobberMemory();
        }
    } else if (kind == "memcpy") {
        _encodedPacket copy;
        for (long i = 0; i < count; ++i) {
            benchmark::DoNotOptimize(packet);
            glibcMemcpy(&copy, packet, sizeof(copy));
            benchmark::DoNotOptimize(&copy);
            benchmark::ClobberMemory();
        }
    } else if (kind == "request") {
        GameClient client;
        for (long i = 0; i < count; ++i) {
            if (!client.RoundTrip(request)) {
                std::fprintf(stderr, "reply %ld was lost\n", i + 1);
                return 1;
            }
        }
    } else {
        RawEchoServer server;
        RawClient client(server.Port());
        for (long i = 0; i < count; ++i) {
            if (!client.RoundTrip(packet, sizeof(packet))) {
                std::fprintf(stderr, "reply %ld was lost\n", i + 1);
                return 1;
            }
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
    if (const double r = Find(reporter.ratios, "BM_RoundTripAgainstRawENet"); r > 0) {
        std::printf(
            "round-trip ratio, interleaved (request and reply through the loopback server / raw ENet "
            "ping-pong): %.3f (target <= 1.20)\n",
            r);
    }
    benchmark::Shutdown();
    ENetClient::ENetDestroy();
    return 0;
}
