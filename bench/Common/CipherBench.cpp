// SEED-256 ECB deciphering of the data-file cipher next to OpenSSL's SEED-128 ECB, on the same bytes.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <benchmark/benchmark.h>
#include <openssl/seed.h>

#include <ctime>
#include <random>
#include <vector>

#include "Common/Classes/Util/DataCryptor.h"

namespace {

constexpr std::size_t kBytes = 1 << 20;

std::vector<unsigned char> RandomBytes(std::size_t n, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<unsigned char> bytes(n);
    for (auto& b : bytes)
        b = static_cast<unsigned char>(random());
    return bytes;
}

void BM_Seed256EcbDecrypt(benchmark::State& state) {
    const std::vector<unsigned char> keyBytes = RandomBytes(32, 1);
    DataCryptor::Key key;
    std::copy(keyBytes.begin(), keyBytes.end(), key.begin());
    DataCryptor cryptor;
    cryptor.Initialize(key);
    std::vector<unsigned char> data = RandomBytes(kBytes, 2);
    for (auto _ : state) {
        cryptor.DecryptBlocks(data.data(), data.size() / DataCryptor::kBlockSize);
        benchmark::DoNotOptimize(data.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kBytes));
}
BENCHMARK(BM_Seed256EcbDecrypt)->Unit(benchmark::kMicrosecond);

void BM_OpenSslSeed128EcbDecrypt(benchmark::State& state) {
    const std::vector<unsigned char> key = RandomBytes(16, 1);
    SEED_KEY_SCHEDULE schedule;
    SEED_set_key(key.data(), &schedule);
    std::vector<unsigned char> data = RandomBytes(kBytes, 2);
    for (auto _ : state) {
        for (std::size_t i = 0; i < data.size(); i += 16) {
            // The last argument 0 deciphers.
            SEED_ecb_encrypt(data.data() + i, data.data() + i, &schedule, 0);
        }
        benchmark::DoNotOptimize(data.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kBytes));
}
BENCHMARK(BM_OpenSslSeed128EcbDecrypt)->Unit(benchmark::kMicrosecond);

// Both on the same bytes in turn within each iteration, timed on this thread's CPU clock: the counter
// "ratio" is the SEED-256 speed over the OpenSSL SEED-128 speed.
void BM_CipherAgainstOpenSsl(benchmark::State& state) {
    const std::vector<unsigned char> keyBytes = RandomBytes(32, 1);
    DataCryptor::Key key;
    std::copy(keyBytes.begin(), keyBytes.end(), key.begin());
    DataCryptor cryptor;
    cryptor.Initialize(key);
    SEED_KEY_SCHEDULE schedule;
    SEED_set_key(keyBytes.data(), &schedule);
    std::vector<unsigned char> data = RandomBytes(kBytes, 2);
    auto cpu = [] {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
    };
    double ours = 0.0, theirs = 0.0;
    for (auto _ : state) {
        double start = cpu();
        cryptor.DecryptBlocks(data.data(), data.size() / DataCryptor::kBlockSize);
        benchmark::ClobberMemory();
        ours += cpu() - start;
        start = cpu();
        for (std::size_t i = 0; i < data.size(); i += 16) {
            SEED_ecb_encrypt(data.data() + i, data.data() + i, &schedule, 0);
        }
        benchmark::ClobberMemory();
        theirs += cpu() - start;
    }
    state.counters["seed256_MBps"] = static_cast<double>(state.iterations()) * kBytes / ours / 1e6;
    state.counters["openssl128_MBps"] = static_cast<double>(state.iterations()) * kBytes / theirs / 1e6;
    state.counters["ratio"] = ours > 0 ? theirs / ours : 0.0;
}
BENCHMARK(BM_CipherAgainstOpenSsl)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
