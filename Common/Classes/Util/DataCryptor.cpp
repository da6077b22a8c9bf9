#include "Common/Classes/Util/DataCryptor.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include <openssl/evp.h>

namespace {

// The two published SEED S-boxes.
static constexpr std::uint8_t kS1[256] = {
    0xa9, 0x85, 0xd6, 0xd3, 0x54, 0x1d, 0xac, 0x25, 0x5d, 0x43, 0x18, 0x1e, 0x51, 0xfc, 0xca, 0x63,
    0x28, 0x44, 0x20, 0x9d, 0xe0, 0xe2, 0xc8, 0x17, 0xa5, 0x8f, 0x03, 0x7b, 0xbb, 0x13, 0xd2, 0xee,
    0x70, 0x8c, 0x3f, 0xa8, 0x32, 0xdd, 0xf6, 0x74, 0xec, 0x95, 0x0b, 0x57, 0x5c, 0x5b, 0xbd, 0x01,
    0x24, 0x1c, 0x73, 0x98, 0x10, 0xcc, 0xf2, 0xd9, 0x2c, 0xe7, 0x72, 0x83, 0x9b, 0xd1, 0x86, 0xc9,
    0x60, 0x50, 0xa3, 0xeb, 0x0d, 0xb6, 0x9e, 0x4f, 0xb7, 0x5a, 0xc6, 0x78, 0xa6, 0x12, 0xaf, 0xd5,
    0x61, 0xc3, 0xb4, 0x41, 0x52, 0x7d, 0x8d, 0x08, 0x1f, 0x99, 0x00, 0x19, 0x04, 0x53, 0xf7, 0xe1,
    0xfd, 0x76, 0x2f, 0x27, 0xb0, 0x8b, 0x0e, 0xab, 0xa2, 0x6e, 0x93, 0x4d, 0x69, 0x7c, 0x09, 0x0a,
    0xbf, 0xef, 0xf3, 0xc5, 0x87, 0x14, 0xfe, 0x64, 0xde, 0x2e, 0x4b, 0x1a, 0x06, 0x21, 0x6b, 0x66,
    0x02, 0xf5, 0x92, 0x8a, 0x0c, 0xb3, 0x7e, 0xd0, 0x7a, 0x47, 0x96, 0xe5, 0x26, 0x80, 0xad, 0xdf,
    0xa1, 0x30, 0x37, 0xae, 0x36, 0x15, 0x22, 0x38, 0xf4, 0xa7, 0x45, 0x4c, 0x81, 0xe9, 0x84, 0x97,
    0x35, 0xcb, 0xce, 0x3c, 0x71, 0x11, 0xc7, 0x89, 0x75, 0xfb, 0xda, 0xf8, 0x94, 0x59, 0x82, 0xc4,
    0xff, 0x49, 0x39, 0x67, 0xc0, 0xcf, 0xd7, 0xb8, 0x0f, 0x8e, 0x42, 0x23, 0x91, 0x6c, 0xdb, 0xa4,
    0x34, 0xf1, 0x48, 0xc2, 0x6f, 0x3d, 0x2d, 0x40, 0xbe, 0x3e, 0xbc, 0xc1, 0xaa, 0xba, 0x4e, 0x55,
    0x3b, 0xdc, 0x68, 0x7f, 0x9c, 0xd8, 0x4a, 0x56, 0x77, 0xa0, 0xed, 0x46, 0xb5, 0x2b, 0x65, 0xfa,
    0xe3, 0xb9, 0xb1, 0x9f, 0x5e, 0xf9, 0xe6, 0xb2, 0x31, 0xea, 0x6d, 0x5f, 0xe4, 0xf0, 0xcd, 0x88,
    0x16, 0x3a, 0x58, 0xd4, 0x62, 0x29, 0x07, 0x33, 0xe8, 0x1b, 0x05, 0x79, 0x90, 0x6a, 0x2a, 0x9a,
};
static constexpr std::uint8_t kS2[256] = {
    0x38, 0xe8, 0x2d, 0xa6, 0xcf, 0xde, 0xb3, 0xb8, 0xaf, 0x60, 0x55, 0xc7, 0x44, 0x6f, 0x6b, 0x5b,
    0xc3, 0x62, 0x33, 0xb5, 0x29, 0xa0, 0xe2, 0xa7, 0xd3, 0x91, 0x11, 0x06, 0x1c, 0xbc, 0x36, 0x4b,
    0xef, 0x88, 0x6c, 0xa8, 0x17, 0xc4, 0x16, 0xf4, 0xc2, 0x45, 0xe1, 0xd6, 0x3f, 0x3d, 0x8e, 0x98,
    0x28, 0x4e, 0xf6, 0x3e, 0xa5, 0xf9, 0x0d, 0xdf, 0xd8, 0x2b, 0x66, 0x7a, 0x27, 0x2f, 0xf1, 0x72,
    0x42, 0xd4, 0x41, 0xc0, 0x73, 0x67, 0xac, 0x8b, 0xf7, 0xad, 0x80, 0x1f, 0xca, 0x2c, 0xaa, 0x34,
    0xd2, 0x0b, 0xee, 0xe9, 0x5d, 0x94, 0x18, 0xf8, 0x57, 0xae, 0x08, 0xc5, 0x13, 0xcd, 0x86, 0xb9,
    0xff, 0x7d, 0xc1, 0x31, 0xf5, 0x8a, 0x6a, 0xb1, 0xd1, 0x20, 0xd7, 0x02, 0x22, 0x04, 0x68, 0x71,
    0x07, 0xdb, 0x9d, 0x99, 0x61, 0xbe, 0xe6, 0x59, 0xdd, 0x51, 0x90, 0xdc, 0x9a, 0xa3, 0xab, 0xd0,
    0x81, 0x0f, 0x47, 0x1a, 0xe3, 0xec, 0x8d, 0xbf, 0x96, 0x7b, 0x5c, 0xa2, 0xa1, 0x63, 0x23, 0x4d,
    0xc8, 0x9e, 0x9c, 0x3a, 0x0c, 0x2e, 0xba, 0x6e, 0x9f, 0x5a, 0xf2, 0x92, 0xf3, 0x49, 0x78, 0xcc,
    0x15, 0xfb, 0x70, 0x75, 0x7f, 0x35, 0x10, 0x03, 0x64, 0x6d, 0xc6, 0x74, 0xd5, 0xb4, 0xea, 0x09,
    0x76, 0x19, 0xfe, 0x40, 0x12, 0xe0, 0xbd, 0x05, 0xfa, 0x01, 0xf0, 0x2a, 0x5e, 0xa9, 0x56, 0x43,
    0x85, 0x14, 0x89, 0x9b, 0xb0, 0xe5, 0x48, 0x79, 0x97, 0xfc, 0x1e, 0x82, 0x21, 0x8c, 0x1b, 0x5f,
    0x77, 0x54, 0xb2, 0x1d, 0x25, 0x4f, 0x00, 0x46, 0xed, 0x58, 0x52, 0xeb, 0x7e, 0xda, 0xc9, 0xfd,
    0x30, 0x95, 0x65, 0x3c, 0xb6, 0xe4, 0xbb, 0x7c, 0x0e, 0x50, 0x39, 0x26, 0x32, 0x84, 0x69, 0x93,
    0x37, 0xe7, 0x24, 0xa4, 0xcb, 0x53, 0x0a, 0x87, 0xd9, 0x4c, 0x83, 0x8f, 0xce, 0x3b, 0x4a, 0xb7,
};

// Masks of the G function.
constexpr std::uint32_t kM0 = 0xfc, kM1 = 0xf3, kM2 = 0xcf, kM3 = 0x3f;

struct SSTables {
    std::uint32_t t[4][256];
};

// The SS tables: the S-box outputs already masked and placed, so G is four lookups.
constexpr SSTables MakeSS() {
    SSTables ss{};
    for (int x = 0; x < 256; ++x) {
        const std::uint32_t a = kS1[x];
        const std::uint32_t b = kS2[x];
        ss.t[0][x] = (a & kM3) << 24 | (a & kM2) << 16 | (a & kM1) << 8 | (a & kM0);
        ss.t[1][x] = (b & kM0) << 24 | (b & kM3) << 16 | (b & kM2) << 8 | (b & kM1);
        ss.t[2][x] = (a & kM1) << 24 | (a & kM0) << 16 | (a & kM3) << 8 | (a & kM2);
        ss.t[3][x] = (b & kM2) << 24 | (b & kM1) << 16 | (b & kM0) << 8 | (b & kM3);
    }
    return ss;
}

constexpr SSTables kSS = MakeSS();

// The key-schedule constants: KC0 is the golden-ratio word, KCi its left rotation by i.
constexpr std::uint32_t RotL(std::uint32_t x, int n) {
    return n == 0 ? x : (x << n) | (x >> (32 - n));
}
constexpr std::uint32_t KC(int i) {
    return RotL(0x9e3779b9u, i);
}

inline std::uint32_t GFunc(std::uint32_t x) {
    return kSS.t[0][x & 0xff] ^ kSS.t[1][(x >> 8) & 0xff] ^ kSS.t[2][(x >> 16) & 0xff] ^ kSS.t[3][x >> 24];
}

inline std::uint32_t LoadLE(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

inline void StoreLE(unsigned char* p, std::uint32_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
    p[2] = static_cast<unsigned char>(v >> 16);
    p[3] = static_cast<unsigned char>(v >> 24);
}

// One round: (L0, L1) ^= F(R0, R1, K0, K1).
inline void Round(std::uint32_t& l0, std::uint32_t& l1, std::uint32_t r0, std::uint32_t r1,
                  const std::uint32_t* k) {
    std::uint32_t t0 = r0 ^ k[0];
    std::uint32_t t1 = r1 ^ k[1];
    t1 ^= t0;
    t1 = GFunc(t1);
    t0 += t1;
    t0 = GFunc(t0);
    t1 += t0;
    t1 = GFunc(t1);
    t0 += t1;
    l0 ^= t0;
    l1 ^= t1;
}

inline void EncryptOne(const std::uint32_t* rk, unsigned char* block) {
    std::uint32_t l0 = LoadLE(block), l1 = LoadLE(block + 4), r0 = LoadLE(block + 8), r1 = LoadLE(block + 12);
    for (int i = 0; i < DataCryptor::kRounds; i += 2) {
        Round(l0, l1, r0, r1, rk + 2 * i);
        Round(r0, r1, l0, l1, rk + 2 * i + 2);
    }
    StoreLE(block, r0);
    StoreLE(block + 4, r1);
    StoreLE(block + 8, l0);
    StoreLE(block + 12, l1);
}

inline void DecryptOne(const std::uint32_t* rk, unsigned char* block) {
    std::uint32_t l0 = LoadLE(block), l1 = LoadLE(block + 4), r0 = LoadLE(block + 8), r1 = LoadLE(block + 12);
    for (int i = DataCryptor::kRounds - 1; i > 0; i -= 2) {
        Round(l0, l1, r0, r1, rk + 2 * i);
        Round(r0, r1, l0, l1, rk + 2 * i - 2);
    }
    StoreLE(block, r0);
    StoreLE(block + 4, r1);
    StoreLE(block + 8, l0);
    StoreLE(block + 12, l1);
}

// Two independent blocks at once: one SEED round is a chain of three dependent table lookups, so
// interleaving two blocks (ECB has no chaining) keeps the processor busy while each chain waits.
inline void DecryptTwo(const std::uint32_t* rk, unsigned char* x, unsigned char* y) {
    std::uint32_t a0 = LoadLE(x), a1 = LoadLE(x + 4), a2 = LoadLE(x + 8), a3 = LoadLE(x + 12);
    std::uint32_t b0 = LoadLE(y), b1 = LoadLE(y + 4), b2 = LoadLE(y + 8), b3 = LoadLE(y + 12);
    for (int i = DataCryptor::kRounds - 1; i > 0; i -= 2) {
        Round(a0, a1, a2, a3, rk + 2 * i);
        Round(b0, b1, b2, b3, rk + 2 * i);
        Round(a2, a3, a0, a1, rk + 2 * i - 2);
        Round(b2, b3, b0, b1, rk + 2 * i - 2);
    }
    StoreLE(x, a2);
    StoreLE(x + 4, a3);
    StoreLE(x + 8, a0);
    StoreLE(x + 12, a1);
    StoreLE(y, b2);
    StoreLE(y + 4, b3);
    StoreLE(y + 8, b0);
    StoreLE(y + 12, b1);
}

inline void EncryptTwo(const std::uint32_t* rk, unsigned char* x, unsigned char* y) {
    std::uint32_t a0 = LoadLE(x), a1 = LoadLE(x + 4), a2 = LoadLE(x + 8), a3 = LoadLE(x + 12);
    std::uint32_t b0 = LoadLE(y), b1 = LoadLE(y + 4), b2 = LoadLE(y + 8), b3 = LoadLE(y + 12);
    for (int i = 0; i < DataCryptor::kRounds; i += 2) {
        Round(a0, a1, a2, a3, rk + 2 * i);
        Round(b0, b1, b2, b3, rk + 2 * i);
        Round(a2, a3, a0, a1, rk + 2 * i + 2);
        Round(b2, b3, b0, b1, rk + 2 * i + 2);
    }
    StoreLE(x, a2);
    StoreLE(x + 4, a3);
    StoreLE(x + 8, a0);
    StoreLE(x + 12, a1);
    StoreLE(y, b2);
    StoreLE(y + 4, b3);
    StoreLE(y + 8, b0);
    StoreLE(y + 12, b1);
}

DataCryptor::Key g_userKey{};
bool g_hasUserKey = false;
unsigned g_userKeyGeneration = 1;

}  // namespace

DataCryptor::~DataCryptor() {
    // Round keys are key material: do not leave them in freed memory.
    volatile std::uint32_t* p = m_roundKeys;
    for (int i = 0; i < 2 * kRounds; ++i)
        p[i] = 0;
}

void DataCryptor::SetUserKey(const Key& key) {
    g_userKey = key;
    g_hasUserKey = true;
    ++g_userKeyGeneration;
}

unsigned DataCryptor::UserKeyGeneration() {
    return g_userKeyGeneration;
}

bool DataCryptor::HasUserKey() {
    return g_hasUserKey;
}

void DataCryptor::ClearUserKey() {
    volatile std::uint8_t* p = g_userKey.data();
    for (std::size_t i = 0; i < kKeySize; ++i)
        p[i] = 0;
    g_hasUserKey = false;
    ++g_userKeyGeneration;
}

bool DataCryptor::Initialize() {
    if (!g_hasUserKey) {
        std::memset(m_roundKeys, 0, sizeof(m_roundKeys));
        m_initialized = false;
        m_keyGeneration = 0;
        return false;
    }
    Initialize(g_userKey);
    m_keyGeneration = g_userKeyGeneration;
    return true;
}

// The SEED-256 key schedule of the published reference code. Round i takes its keys from the key words
// A..H as
//   T0 = ((A + C) ^ E) - F ^ KCi,   T1 = ((B - D) ^ G) + H ^ KCi,   K_i = (G(T0), G(T1)),
// after updating, for i > 0, by r = 9, 9, 11, 11, 12, 12 bits in turn:
//   odd i:  A = A >> r ^ B << (32 - r), B from C, C from D, D from the old A;
//   even i: E = E << r ^ F >> (32 - r), F from G, G from H, H from the old E.
// The odd update is not the mirror image of the even one: its words take their low bits from the next
// word in A, B, C, D order, as the reference does.
void DataCryptor::Initialize(const Key& key) {
    std::uint32_t w[8];
    for (int i = 0; i < 8; ++i)
        w[i] = LoadLE(key.data() + 4 * i);
    std::uint32_t a = w[0], b = w[1], c = w[2], d = w[3], e = w[4], f = w[5], g = w[6], h = w[7];
    static constexpr int kRot[6] = {9, 9, 11, 11, 12, 12};
    for (int i = 0; i < kRounds; ++i) {
        if (i > 0) {
            const int rot = kRot[(i - 1) % 6];
            if (i % 2 == 1) {
                const std::uint32_t t = a;
                a = (a >> rot) ^ (b << (32 - rot));
                b = (b >> rot) ^ (c << (32 - rot));
                c = (c >> rot) ^ (d << (32 - rot));
                d = (d >> rot) ^ (t << (32 - rot));
            } else {
                const std::uint32_t t = e;
                e = (e << rot) ^ (f >> (32 - rot));
                f = (f << rot) ^ (g >> (32 - rot));
                g = (g << rot) ^ (h >> (32 - rot));
                h = (h << rot) ^ (t >> (32 - rot));
            }
        }
        const std::uint32_t t0 = (((a + c) ^ e) - f) ^ KC(i);
        const std::uint32_t t1 = (((b - d) ^ g) + h) ^ KC(i);
        m_roundKeys[2 * i] = GFunc(t0);
        m_roundKeys[2 * i + 1] = GFunc(t1);
    }
    m_initialized = true;
    m_keyGeneration = 0;
}

std::size_t DataCryptor::EncryptedSize(std::size_t len) {
    return kHeaderSize + (len + kBlockSize - 1) / kBlockSize * kBlockSize;
}

void DataCryptor::AllocEncryptBuffer(unsigned char** out, unsigned len) {
    const std::size_t size = EncryptedSize(len);
    unsigned char* buffer = new unsigned char[size];
    StoreLE(buffer, len);
    std::memset(buffer + kHeaderSize + len, 0, size - kHeaderSize - len);
    *out = buffer;
}

unsigned DataCryptor::EncryptData(unsigned char* out, const unsigned char* src, unsigned len) const {
    const std::size_t size = EncryptedSize(len);
    if (len > 0) std::memcpy(out + kHeaderSize, src, len);
    EncryptBlocks(out + kHeaderSize, (size - kHeaderSize) / kBlockSize);
    return static_cast<unsigned>(size);
}

void DataCryptor::AllocDecryptBuffer(unsigned char** out, unsigned size) {
    // new[] of zero bytes is valid; a buffer shorter than the header gets none.
    *out = size < kHeaderSize ? nullptr : new unsigned char[size - kHeaderSize];
}

unsigned DataCryptor::DecryptData(unsigned char* out, const unsigned char* src, unsigned size,
                                  bool* ok) const {
    std::uint32_t length = 0;
    if (out == nullptr || src == nullptr || !CheckForm(src, size, &length)) {
        if (ok != nullptr) *ok = false;
        return 0;
    }
    const std::size_t body = size - kHeaderSize;
    if (body > 0) std::memcpy(out, src + kHeaderSize, body);
    DecryptBlocks(out, body / kBlockSize);
    if (ok != nullptr) *ok = true;
    return length;
}

void DataCryptor::DeallocBuffer(unsigned char** p) {
    delete[] * p;
    *p = nullptr;
}

bool DataCryptor::CheckForm(const unsigned char* src, std::size_t size, std::uint32_t* plainLength) {
    if (src == nullptr || size < kHeaderSize) return false;
    const std::size_t body = size - kHeaderSize;
    if (body % kBlockSize != 0) return false;
    const std::uint32_t length = LoadLE(src);
    if (length > body) return false;
    if (plainLength != nullptr) *plainLength = length;
    return true;
}

std::vector<unsigned char> DataCryptor::Encrypt(const unsigned char* src, std::size_t len) const {
    std::vector<unsigned char> out(EncryptedSize(len), 0);
    StoreLE(out.data(), static_cast<std::uint32_t>(len));
    if (len > 0) std::memcpy(out.data() + kHeaderSize, src, len);
    EncryptBlocks(out.data() + kHeaderSize, (out.size() - kHeaderSize) / kBlockSize);
    return out;
}

bool DataCryptor::Decrypt(const unsigned char* src, std::size_t size,
                          std::vector<unsigned char>& plain) const {
    plain.clear();
    std::uint32_t length = 0;
    if (!CheckForm(src, size, &length)) return false;
    const std::size_t body = size - kHeaderSize;
    plain.assign(src + kHeaderSize, src + size);
    DecryptBlocks(plain.data(), body / kBlockSize);
    plain.resize(length);
    return true;
}

void DataCryptor::EncryptBlock(unsigned char block[kBlockSize]) const {
    EncryptOne(m_roundKeys, block);
}

void DataCryptor::DecryptBlock(unsigned char block[kBlockSize]) const {
    DecryptOne(m_roundKeys, block);
}

void DataCryptor::DecryptBlocks(unsigned char* data, std::size_t count) const {
    std::size_t i = 0;
    for (; i + 1 < count; i += 2)
        DecryptTwo(m_roundKeys, data + i * kBlockSize, data + (i + 1) * kBlockSize);
    if (i < count) DecryptOne(m_roundKeys, data + i * kBlockSize);
}

void DataCryptor::EncryptBlocks(unsigned char* data, std::size_t count) const {
    std::size_t i = 0;
    for (; i + 1 < count; i += 2)
        EncryptTwo(m_roundKeys, data + i * kBlockSize, data + (i + 1) * kBlockSize);
    if (i < count) EncryptOne(m_roundKeys, data + i * kBlockSize);
}

std::uint32_t DataCryptor::G(std::uint32_t x) {
    return GFunc(x);
}

void DataCryptor::F(std::uint32_t r0, std::uint32_t r1, std::uint32_t k0, std::uint32_t k1,
                    std::uint32_t* out0, std::uint32_t* out1) {
    std::uint32_t l0 = 0, l1 = 0;
    const std::uint32_t k[2] = {k0, k1};
    Round(l0, l1, r0, r1, k);
    *out0 = l0;
    *out1 = l1;
}

const std::uint32_t (&DataCryptor::SS())[4][256] {
    return kSS.t;
}

std::string DataCryptor::GenerateMd5(const char* data, unsigned len) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    static const char empty = 0;
    if (EVP_Digest(data != nullptr ? data : &empty, len, digest, &digestLength, EVP_md5(), nullptr) != 1) {
        return std::string();
    }
    static const char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(2 * digestLength);
    for (unsigned i = 0; i < digestLength; ++i) {
        text.push_back(kHex[digest[i] >> 4]);
        text.push_back(kHex[digest[i] & 0x0f]);
    }
    return text;
}

std::string DataCryptor::GenerateMd5FromFile(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return std::string();
    std::vector<char> bytes;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        const long size = std::ftell(file);
        if (size > 0 && std::fseek(file, 0, SEEK_SET) == 0) {
            bytes.resize(static_cast<std::size_t>(size));
            bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
        }
    }
    std::fclose(file);
    return GenerateMd5(bytes.data(), static_cast<unsigned>(bytes.size()));
}
