#include "Common/Classes/Network/PacketCipher.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define MORVEL_WIDE_LANES 1
#endif

using ServerProtocol::_encodedPacket;
using ServerProtocol::_payload;
using ServerProtocol::kPacketSize;
using ServerProtocol::kPayloadSize;

namespace {

constexpr std::size_t kKeyLength = PacketKeyTable::kKeyLength;

// Sixteen bytes XORed at once: a vector type that GCC and Clang lower to SSE or NEON registers (or to
// plain words). A key length is four of them, kept in registers, written out so that no loop over an
// array sends them through memory.
typedef std::uint8_t Lane __attribute__((vector_size(16)));
static_assert(kKeyLength == 4 * sizeof(Lane), "a key is four lanes");

struct KeyLanes {
    Lane a, b, c, d;
};

inline Lane Load(const std::uint8_t* p) {
    Lane lane;
    std::memcpy(&lane, p, sizeof(lane));
    return lane;
}

inline void Store(std::uint8_t* p, Lane lane) {
    std::memcpy(p, &lane, sizeof(lane));
}

// XORs one whole key length; in and out may be the same buffer.
inline void XorBlock(const std::uint8_t* in, std::uint8_t* out, const KeyLanes& key) {
    const Lane a = Load(in) ^ key.a;
    const Lane b = Load(in + 16) ^ key.b;
    const Lane c = Load(in + 32) ^ key.c;
    const Lane d = Load(in + 48) ^ key.d;
    Store(out, a);
    Store(out + 16, b);
    Store(out + 32, c);
    Store(out + 48, d);
}

// out[i] = in[i] ^ key[i mod 64] for i < size; in and out may be the same buffer. key holds the key
// twice (128 bytes), so that sixteen key bytes can be loaded from any key position.
inline void XorWithKeyNarrow(const std::uint8_t* in, std::uint8_t* out, std::size_t size,
                             const std::uint8_t* key) {
    if (size < sizeof(Lane)) {
        for (std::size_t i = 0; i < size; ++i)
            out[i] = in[i] ^ key[i];
        return;
    }
    // The last sixteen bytes, from the input as it is now (stored last: where they overlap what the lanes
    // before them wrote, they hold the same values).
    const std::size_t lastStart = size - sizeof(Lane);
    const Lane last = Load(in + lastStart) ^ Load(key + lastStart % kKeyLength);
    const KeyLanes lanes{Load(key), Load(key + 16), Load(key + 32), Load(key + 48)};
    std::size_t done = 0;
    for (; done + kKeyLength <= size; done += kKeyLength)
        XorBlock(in + done, out + done, lanes);
    for (; done + sizeof(Lane) <= size; done += sizeof(Lane)) {
        Store(out + done, Load(in + done) ^ Load(key + done % kKeyLength));
    }
    Store(out + lastStart, last);
}

#if MORVEL_WIDE_LANES
constexpr std::size_t kWide = 32;  // bytes in one AVX2 register

// The same with thirty-two bytes at once, for processors with AVX2 (the last lane and the lanes past
// the whole key lengths read at most 95 bytes into the doubled key). size is at least kWide.
__attribute__((target("avx2"))) void XorWithKeyWide(const std::uint8_t* in, std::uint8_t* out,
                                                    std::size_t size, const std::uint8_t* key) {
    const std::size_t lastStart = size - kWide;
    const __m256i last =
        _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + lastStart)),
                         _mm256_loadu_si256(reinterpret_cast<const __m256i*>(key + lastStart % kKeyLength)));
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(key));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(key + kWide));
    std::size_t done = 0;
    for (; done + kKeyLength <= size; done += kKeyLength) {
        const __m256i a =
            _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + done)), low);
        const __m256i b =
            _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + done + kWide)), high);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + done), a);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + done + kWide), b);
    }
    if (done + kWide <= size) {
        const __m256i a =
            _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + done)), low);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + done), a);
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + lastStart), last);
}

bool ProcessorHasAvx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}

// Whether the wide lanes are used: what the processor has, unless a test says otherwise. Read on any thread.
std::atomic<bool> g_wideLanes{ProcessorHasAvx2()};
#endif

inline void XorWithKey(const std::uint8_t* in, std::uint8_t* out, std::size_t size, const std::uint8_t* key) {
#if MORVEL_WIDE_LANES
    if (size >= kWide && g_wideLanes.load(std::memory_order_relaxed)) {
        XorWithKeyWide(in, out, size, key);
        return;
    }
#endif
    XorWithKeyNarrow(in, out, size, key);
}

}  // namespace

bool PacketKeyTable::Fill(const std::vector<std::string>& keys, std::string* error) {
    m_bytes.clear();
    if (keys.size() != kKeyCount) {
        if (error != nullptr) {
            *error = "the packet key table must hold 255 keys; it holds " + std::to_string(keys.size());
        }
        return false;
    }
    std::vector<std::uint8_t> bytes;
    bytes.reserve(kKeyCount * kStride);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].size() != kKeyLength) {
            if (error != nullptr) {
                *error = "packet key " + std::to_string(i) + " must have 64 characters; it has " +
                         std::to_string(keys[i].size());
            }
            return false;
        }
        // Each key twice over (see XorWithKey).
        bytes.insert(bytes.end(), keys[i].begin(), keys[i].end());
        bytes.insert(bytes.end(), keys[i].begin(), keys[i].end());
    }
    m_bytes = std::move(bytes);
    return true;
}

const std::uint8_t* PacketKeyTable::GetKey(std::size_t index) const {
    if (!IsFilled() || index >= kKeyCount) return nullptr;
    return m_bytes.data() + index * kStride;
}

namespace PacketCodec {

void EncodePacket(const PacketKeyTable& keys, const _payload& payload, std::uint8_t keyIndex,
                  _encodedPacket* packet) {
    if (packet == nullptr || !keys.IsFilled()) return;
    const std::uint8_t index = static_cast<std::uint8_t>(keyIndex % PacketKeyTable::kKeyCount);
    packet->keyIndex = index;
    packet->length[0] = static_cast<std::uint8_t>(kPayloadSize & 0xFF);
    packet->length[1] = static_cast<std::uint8_t>(kPayloadSize >> 8);
    // Copy and encipher in one pass.
    XorWithKey(payload.bytes, packet->payload.bytes, kPayloadSize, keys.GetKey(index));
}

void CryptPacket(const PacketKeyTable& keys, _encodedPacket* packet) {
    if (packet == nullptr) return;
    const std::uint8_t* key = keys.GetKey(packet->keyIndex);
    if (key == nullptr) return;
    const std::size_t length = std::min<std::size_t>(ServerProtocol::GetLength(*packet), kPayloadSize);
    XorWithKey(packet->payload.bytes, packet->payload.bytes, length, key);
}

DecodeResult DecodeReceivedPacket(const PacketKeyTable& keys, const void* data, std::size_t size,
                                  _payload* payload) {
    if (!keys.IsFilled()) return DecodeResult::NoKeys;
    if (data == nullptr || size != kPacketSize) return DecodeResult::WrongSize;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    const std::uint8_t index = bytes[0];
    if (index >= PacketKeyTable::kKeyCount) return DecodeResult::BadKeyIndex;
    const std::size_t length = static_cast<std::size_t>(bytes[1] | bytes[2] << 8);
    if (length > kPayloadSize) return DecodeResult::BadLength;
    if (payload != nullptr) {
        // Deciphered straight into the payload; bytes past the length are taken as they came.
        const std::uint8_t* body = bytes + ServerProtocol::kHeaderSize;
        XorWithKey(body, payload->bytes, length, keys.GetKey(index));
        std::memcpy(payload->bytes + length, body + length, kPayloadSize - length);
    }
    return DecodeResult::Accepted;
}

namespace detail {

bool HasWideLanes() {
#if MORVEL_WIDE_LANES
    return ProcessorHasAvx2();
#else
    return false;
#endif
}

bool UsesWideLanes() {
#if MORVEL_WIDE_LANES
    return g_wideLanes.load();
#else
    return false;
#endif
}

void UseWideLanes(bool wide) {
#if MORVEL_WIDE_LANES
    g_wideLanes.store(wide && ProcessorHasAvx2());
#else
    (void)wide;
#endif
}

}  // namespace detail

const char* DescribeDecodeResult(DecodeResult result) {
    switch (result) {
        case DecodeResult::Accepted:
            return "accepted";
        case DecodeResult::NoKeys:
            return "no packet key table";
        case DecodeResult::WrongSize:
            return "not 546 bytes";
        case DecodeResult::BadKeyIndex:
            return "key index not below 255";
        case DecodeResult::BadLength:
            return "length above 543";
    }
    return "unknown";
}

}  // namespace PacketCodec
