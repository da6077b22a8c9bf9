#include "SeedReference.h"

namespace seedref {
namespace {

std::uint8_t S1[256];
std::uint8_t S2[256];

__extension__ typedef unsigned __int128 u128;

std::uint32_t ReadBE(const std::uint8_t* p) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v = (v << 8) | p[i];
    return v;
}

void WriteBE(std::uint8_t* p, std::uint32_t v) {
    for (int i = 3; i >= 0; --i) {
        p[i] = static_cast<std::uint8_t>(v & 0xff);
        v >>= 8;
    }
}

}  // namespace

// G: the two S-boxes on the four bytes, then the mask-and-xor mixing of the description.
std::uint32_t G(std::uint32_t x) {
    const std::uint8_t m[4] = {0xfc, 0xf3, 0xcf, 0x3f};
    const std::uint8_t y0 = S1[x & 0xff];
    const std::uint8_t y1 = S2[(x >> 8) & 0xff];
    const std::uint8_t y2 = S1[(x >> 16) & 0xff];
    const std::uint8_t y3 = S2[(x >> 24) & 0xff];
    const std::uint8_t z0 = (y0 & m[0]) ^ (y1 & m[1]) ^ (y2 & m[2]) ^ (y3 & m[3]);
    const std::uint8_t z1 = (y0 & m[1]) ^ (y1 & m[2]) ^ (y2 & m[3]) ^ (y3 & m[0]);
    const std::uint8_t z2 = (y0 & m[2]) ^ (y1 & m[3]) ^ (y2 & m[0]) ^ (y3 & m[1]);
    const std::uint8_t z3 = (y0 & m[3]) ^ (y1 & m[0]) ^ (y2 & m[1]) ^ (y3 & m[2]);
    return std::uint32_t(z3) << 24 | std::uint32_t(z2) << 16 | std::uint32_t(z1) << 8 | z0;
}

namespace {

// F(C, D) with the round key (K0, K1).
void F(std::uint32_t c, std::uint32_t d, std::uint32_t k0, std::uint32_t k1, std::uint32_t& outC,
       std::uint32_t& outD) {
    std::uint32_t cc = c ^ k0;
    std::uint32_t dd = d ^ k1;
    dd = G(cc ^ dd);
    cc = G(cc + dd);
    dd = G(dd + cc);
    cc = cc + dd;
    outC = cc;
    outD = dd;
}

std::uint32_t KC(int i) {
    const std::uint32_t golden = 0x9e3779b9u;
    return i == 0 ? golden : (golden << i) | (golden >> (32 - i));
}

u128 Join(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    return (u128(a) << 96) | (u128(b) << 64) | (u128(c) << 32) | u128(d);
}

void Split(u128 v, std::uint32_t& a, std::uint32_t& b, std::uint32_t& c, std::uint32_t& d) {
    a = static_cast<std::uint32_t>(v >> 96);
    b = static_cast<std::uint32_t>(v >> 64);
    c = static_cast<std::uint32_t>(v >> 32);
    d = static_cast<std::uint32_t>(v);
}

u128 RotR(u128 v, int n) {
    return (v >> n) | (v << (128 - n));
}

u128 RotL(u128 v, int n) {
    return (v << n) | (v >> (128 - n));
}

}  // namespace

void SetSBoxes(const std::uint8_t s1[256], const std::uint8_t s2[256]) {
    for (int i = 0; i < 256; ++i) {
        S1[i] = s1[i];
        S2[i] = s2[i];
    }
}

std::vector<std::uint32_t> KeySchedule(const std::uint8_t* key, std::size_t keyLength) {
    std::vector<std::uint32_t> k;
    if (keyLength == 16) {
        // A||B rotates right by 8 after odd-numbered rounds, C||D left by 8 after even-numbered ones.
        std::uint32_t a = ReadBE(key), b = ReadBE(key + 4), c = ReadBE(key + 8), d = ReadBE(key + 12);
        for (int i = 0; i < 16; ++i) {
            k.push_back(G(a + c - KC(i)));
            k.push_back(G(b - d + KC(i)));
            if (i % 2 == 0) {
                const std::uint64_t ab = (std::uint64_t(a) << 32 | b);
                const std::uint64_t r = (ab >> 8) | (ab << 56);
                a = static_cast<std::uint32_t>(r >> 32);
                b = static_cast<std::uint32_t>(r);
            } else {
                const std::uint64_t cd = (std::uint64_t(c) << 32 | d);
                const std::uint64_t r = (cd << 8) | (cd >> 56);
                c = static_cast<std::uint32_t>(r >> 32);
                d = static_cast<std::uint32_t>(r);
            }
        }
        return k;
    }
    // 256 bits: two 128-bit halves X = A||B||C||D and Y = E||F||G||H. Before round i (i >= 1) the
    // first half rotates right (odd i) or the second left (even i) by 9, 9, 11, 11, 12, 12, ...
    u128 x = Join(ReadBE(key), ReadBE(key + 4), ReadBE(key + 8), ReadBE(key + 12));
    u128 y = Join(ReadBE(key + 16), ReadBE(key + 20), ReadBE(key + 24), ReadBE(key + 28));
    const int amounts[3] = {9, 11, 12};
    for (int i = 0; i < 24; ++i) {
        if (i > 0) {
            const int amount = amounts[((i - 1) / 2) % 3];
            if (i % 2 == 1) {
                x = RotR(x, amount);
            } else {
                y = RotL(y, amount);
            }
        }
        std::uint32_t a, b, c, d, e, f, g, h;
        Split(x, a, b, c, d);
        Split(y, e, f, g, h);
        k.push_back(G((((a + c) ^ e) - f) ^ KC(i)));
        k.push_back(G((((b - d) ^ g) + h) ^ KC(i)));
    }
    return k;
}

void Encrypt(const std::vector<std::uint32_t>& roundKeys, std::uint8_t block[16]) {
    std::uint32_t l0 = ReadBE(block), l1 = ReadBE(block + 4), r0 = ReadBE(block + 8), r1 = ReadBE(block + 12);
    const std::size_t rounds = roundKeys.size() / 2;
    for (std::size_t i = 0; i < rounds; ++i) {
        std::uint32_t f0, f1;
        F(r0, r1, roundKeys[2 * i], roundKeys[2 * i + 1], f0, f1);
        const std::uint32_t n0 = l0 ^ f0, n1 = l1 ^ f1;
        l0 = r0;
        l1 = r1;
        r0 = n0;
        r1 = n1;
    }
    // The last round does not swap: undo the swap of the loop.
    WriteBE(block, r0);
    WriteBE(block + 4, r1);
    WriteBE(block + 8, l0);
    WriteBE(block + 12, l1);
}

void Decrypt(const std::vector<std::uint32_t>& roundKeys, std::uint8_t block[16]) {
    std::vector<std::uint32_t> reversed;
    for (std::size_t i = roundKeys.size() / 2; i-- > 0;) {
        reversed.push_back(roundKeys[2 * i]);
        reversed.push_back(roundKeys[2 * i + 1]);
    }
    Encrypt(reversed, block);
}

}  // namespace seedref
