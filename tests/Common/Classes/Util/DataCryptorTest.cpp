// The data-file cipher: SEED-256, little-endian words, ECB behind a 4-byte length header.
//
// Known answers: the round function and the SS tables against RFC 4269's 128-bit vectors (each word
// byte-swapped for this form) and against OpenSSL's SEED-128 on random keys, and the 256-bit key schedule
// against a block enciphered by the published reference code in this form.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/seed.h>

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "Common/Classes/Util/DataCryptor.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Hex(const std::string& text) {
    Bytes out;
    for (std::size_t i = 0; i + 1 < text.size();) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        out.push_back(static_cast<std::uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
        i += 2;
    }
    return out;
}

// This form reads words little-endian where the published vectors read them big-endian.
Bytes SwapWords(Bytes b) {
    for (std::size_t i = 0; i + 3 < b.size(); i += 4) {
        std::swap(b[i], b[i + 3]);
        std::swap(b[i + 1], b[i + 2]);
    }
    return b;
}

std::uint32_t LoadLE(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

void StoreLE(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// SEED-128 in this form's word order, built from the production G (the SS tables) and round function F.
Bytes Seed128FromParts(const Bytes& key, const Bytes& plain) {
    std::uint32_t a = LoadLE(&key[0]), b = LoadLE(&key[4]), c = LoadLE(&key[8]), d = LoadLE(&key[12]);
    std::uint32_t k[32];
    for (int i = 0; i < 16; ++i) {
        const std::uint32_t kc = i == 0 ? 0x9e3779b9u : (0x9e3779b9u << i) | (0x9e3779b9u >> (32 - i));
        k[2 * i] = DataCryptor::G(a + c - kc);
        k[2 * i + 1] = DataCryptor::G(b - d + kc);
        if (i % 2 == 0) {
            const std::uint32_t t = a;
            a = (a >> 8) ^ (b << 24);
            b = (b >> 8) ^ (t << 24);
        } else {
            const std::uint32_t t = c;
            c = (c << 8) ^ (d >> 24);
            d = (d << 8) ^ (t >> 24);
        }
    }
    std::uint32_t l0 = LoadLE(&plain[0]), l1 = LoadLE(&plain[4]), r0 = LoadLE(&plain[8]),
                  r1 = LoadLE(&plain[12]);
    for (int i = 0; i < 16; ++i) {
        std::uint32_t f0, f1;
        DataCryptor::F(r0, r1, k[2 * i], k[2 * i + 1], &f0, &f1);
        const std::uint32_t n0 = l0 ^ f0, n1 = l1 ^ f1;
        l0 = r0;
        l1 = r1;
        r0 = n0;
        r1 = n1;
    }
    Bytes out(16);
    StoreLE(&out[0], r0);
    StoreLE(&out[4], r1);
    StoreLE(&out[8], l0);
    StoreLE(&out[12], l1);
    return out;
}

// The S-boxes recovered from the production SS tables (SS0 holds S1, SS1 holds S2 under masks that
// together cover every bit).
struct SBoxes {
    std::uint8_t s1[256], s2[256];
};

SBoxes RecoveredSBoxes() {
    SBoxes boxes{};
    for (int x = 0; x < 256; ++x) {
        const std::uint32_t w0 = DataCryptor::SS()[0][x];
        const std::uint32_t w1 = DataCryptor::SS()[1][x];
        boxes.s1[x] = static_cast<std::uint8_t>((w0 & 0xff) | ((w0 >> 8) & 0xff));
        boxes.s2[x] = static_cast<std::uint8_t>((w1 & 0xff) | ((w1 >> 24) & 0xff));
    }
    return boxes;
}

// G as the description writes it: the two S-boxes on the four bytes, then the mask-and-xor mixing.
std::uint32_t DescriptionG(const SBoxes& boxes, std::uint32_t x) {
    const std::uint8_t m[4] = {0xfc, 0xf3, 0xcf, 0x3f};
    const std::uint8_t y0 = boxes.s1[x & 0xff];
    const std::uint8_t y1 = boxes.s2[(x >> 8) & 0xff];
    const std::uint8_t y2 = boxes.s1[(x >> 16) & 0xff];
    const std::uint8_t y3 = boxes.s2[(x >> 24) & 0xff];
    const std::uint8_t z0 = (y0 & m[0]) ^ (y1 & m[1]) ^ (y2 & m[2]) ^ (y3 & m[3]);
    const std::uint8_t z1 = (y0 & m[1]) ^ (y1 & m[2]) ^ (y2 & m[3]) ^ (y3 & m[0]);
    const std::uint8_t z2 = (y0 & m[2]) ^ (y1 & m[3]) ^ (y2 & m[0]) ^ (y3 & m[1]);
    const std::uint8_t z3 = (y0 & m[3]) ^ (y1 & m[0]) ^ (y2 & m[1]) ^ (y3 & m[2]);
    return std::uint32_t(z3) << 24 | std::uint32_t(z2) << 16 | std::uint32_t(z1) << 8 | z0;
}

struct Rfc4269Vector {
    const char* key;
    const char* plain;
    const char* cipher;
};

// RFC 4269, Appendix B.
const Rfc4269Vector kRfc4269[] = {
    {"00000000000000000000000000000000", "000102030405060708090A0B0C0D0E0F",
     "5EBAC6E0054E166819AFF1CC6D346CDB"},
    {"000102030405060708090A0B0C0D0E0F", "00000000000000000000000000000000",
     "C11F22F20140505084483597E4370F43"},
    {"4706480851E61BE85D74BFB3FD956185", "83A2F8A288641FB9A4E9A5CC2F131C7D",
     "EE54D13EBCAE706D226BC3142CD40D4A"},
    {"28DBC3BC49FFD87DCFA509B11D422BE7", "B41E6BE2EBA84A148E2EED84593C5EC7",
     "9B9B7BFCD1813CB95D0B3618F40F5122"},
};

TEST(DataCryptorTest, RoundFunctionAndSSTablesMatchRfc4269Vectors) {
    for (const Rfc4269Vector& v : kRfc4269) {
        SCOPED_TRACE(v.key);
        const Bytes cipher = Seed128FromParts(SwapWords(Hex(v.key)), SwapWords(Hex(v.plain)));
        EXPECT_EQ(SwapWords(cipher), Hex(v.cipher));
    }
}

TEST(DataCryptorTest, SSTablesHoldTheSBoxesUnderTheirMasks) {
    // SS0[0] and SS1[0] are the published first entries; every SS table is a byte permutation in disguise.
    EXPECT_EQ(DataCryptor::SS()[0][0], 0x2989a1a8u);
    EXPECT_EQ(DataCryptor::SS()[1][0], 0x38380830u);
    EXPECT_EQ(DataCryptor::SS()[2][0], 0xa1a82989u);
    EXPECT_EQ(DataCryptor::SS()[3][0], 0x08303838u);
    // The S-boxes are permutations with the published constant terms S1[0] = 169, S2[0] = 56.
    const SBoxes boxes = RecoveredSBoxes();
    EXPECT_EQ(boxes.s1[0], 169);
    EXPECT_EQ(boxes.s2[0], 56);
    EXPECT_EQ(std::set<std::uint8_t>(boxes.s1, boxes.s1 + 256).size(), 256u);
    EXPECT_EQ(std::set<std::uint8_t>(boxes.s2, boxes.s2 + 256).size(), 256u);
    // Each table places its S-box under the masks exactly as the description's G mixes them.
    for (std::uint32_t x = 0; x < 256; ++x) {
        for (int byte = 0; byte < 4; ++byte) {
            const std::uint32_t word = x << (8 * byte);
            ASSERT_EQ(DataCryptor::G(word), DescriptionG(boxes, word)) << "byte " << byte << " value " << x;
        }
    }
    std::mt19937 random(7u);
    for (int n = 0; n < 10000; ++n) {
        const std::uint32_t word = static_cast<std::uint32_t>(random());
        ASSERT_EQ(DataCryptor::G(word), DescriptionG(boxes, word));
    }
}

TEST(DataCryptorTest, RoundFunctionAndSSTablesAgreeWithOpenSslSeed128OnRandomKeys) {
    std::mt19937 random(20261227u);
    for (int n = 0; n < 500; ++n) {
        std::uint8_t key[16], block[16], expected[16];
        for (auto& b : key)
            b = static_cast<std::uint8_t>(random());
        for (auto& b : block)
            b = static_cast<std::uint8_t>(random());
        SEED_KEY_SCHEDULE schedule;
        SEED_set_key(key, &schedule);
        SEED_ecb_encrypt(block, expected, &schedule, 1);
        // The production parts give the same, word-swapped.
        const Bytes viaParts =
            SwapWords(Seed128FromParts(SwapWords(Bytes(key, key + 16)), SwapWords(Bytes(block, block + 16))));
        ASSERT_EQ(viaParts, Bytes(expected, expected + 16)) << "block " << n;
    }
}

// Enciphered by the published SEED-256 reference code in this form (its byte-order conversion not
// applied): key bytes 00 01 .. 1f, one block 00 01 .. 0f.
DataCryptor::Key CountingKey() {
    DataCryptor::Key key;
    for (std::size_t i = 0; i < key.size(); ++i)
        key[i] = static_cast<std::uint8_t>(i);
    return key;
}

const char* const kCountingPlain = "000102030405060708090a0b0c0d0e0f";
const char* const kCountingCipher = "10a94cf8c8d6173851f51a0bf13e022a";

TEST(DataCryptorTest, Seed256MatchesTheReferenceKnownAnswer) {
    DataCryptor cryptor;
    cryptor.Initialize(CountingKey());
    Bytes block = Hex(kCountingPlain);
    cryptor.EncryptBlock(block.data());
    EXPECT_EQ(block, Hex(kCountingCipher));
    cryptor.DecryptBlock(block.data());
    EXPECT_EQ(block, Hex(kCountingPlain));
}

TEST(DataCryptorTest, FileFormOfTheKnownAnswerBlock) {
    // The whole-buffer paths (two blocks at a time, then one) give the known block at every position.
    DataCryptor cryptor;
    cryptor.Initialize(CountingKey());
    const Bytes plainBlock = Hex(kCountingPlain);
    Bytes plain;
    for (int n = 0; n < 3; ++n)
        plain.insert(plain.end(), plainBlock.begin(), plainBlock.end());
    const std::vector<unsigned char> file = cryptor.Encrypt(plain.data(), plain.size());
    ASSERT_EQ(file.size(), 4u + 48u);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 4), Hex("30000000"));
    for (int n = 0; n < 3; ++n)
        EXPECT_EQ(Bytes(file.begin() + 4 + 16 * n, file.begin() + 20 + 16 * n), Hex(kCountingCipher)) << n;
    std::vector<unsigned char> back;
    ASSERT_TRUE(cryptor.Decrypt(file.data(), file.size(), back));
    EXPECT_EQ(Bytes(back.begin(), back.end()), plain);
}

TEST(DataCryptorTest, Seed256DiffersFromSeed128WithTheKeyHalf) {
    // A 256-bit schedule that ignored the second half, or ran 16 rounds, would match SEED-128 here.
    const Bytes key = Hex(kRfc4269[2].key);
    DataCryptor::Key key256{};
    std::copy(key.begin(), key.end(), key256.begin());
    DataCryptor cryptor;
    cryptor.Initialize(key256);
    Bytes block = SwapWords(Hex(kRfc4269[2].plain));
    cryptor.EncryptBlock(block.data());
    EXPECT_NE(SwapWords(block), Hex(kRfc4269[2].cipher));
}

DataCryptor::Key RandomKey() {
    std::random_device device;
    DataCryptor::Key key;
    for (auto& b : key)
        b = static_cast<std::uint8_t>(device());
    return key;
}

TEST(DataCryptorTest, FileSizesFollowThePaddedForm) {
    DataCryptor cryptor;
    cryptor.Initialize(RandomKey());
    struct Case {
        std::size_t plain;
        std::size_t file;
    };
    const Case cases[] = {{0, 4}, {1, 20}, {15, 20}, {16, 20}, {17, 36}, {32, 36}, {33, 52}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plain);
        Bytes plain(c.plain, 0x5a);
        const Bytes file = cryptor.Encrypt(plain.data(), plain.size());
        ASSERT_EQ(file.size(), c.file);
        EXPECT_EQ(LoadLE(file.data()), c.plain);
        Bytes back;
        ASSERT_TRUE(cryptor.Decrypt(file.data(), file.size(), back));
        EXPECT_EQ(back, plain);

        // The buffer interface gives the same bytes.
        unsigned char* buffer = nullptr;
        DataCryptor::AllocEncryptBuffer(&buffer, static_cast<unsigned>(c.plain));
        const unsigned size = cryptor.EncryptData(buffer, plain.data(), static_cast<unsigned>(c.plain));
        ASSERT_EQ(size, c.file);
        EXPECT_EQ(Bytes(buffer, buffer + size), file);
        unsigned char* out = nullptr;
        DataCryptor::AllocDecryptBuffer(&out, size);
        bool ok = false;
        EXPECT_EQ(cryptor.DecryptData(out, buffer, size, &ok), c.plain);
        EXPECT_TRUE(ok);
        EXPECT_EQ(Bytes(out, out + c.plain), plain);
        DataCryptor::DeallocBuffer(&buffer);
        DataCryptor::DeallocBuffer(&out);
        EXPECT_EQ(buffer, nullptr);
        EXPECT_EQ(out, nullptr);
    }
}

TEST(DataCryptorTest, EmptyPlaintextIsFourZeroBytes) {
    DataCryptor cryptor;
    cryptor.Initialize(RandomKey());
    EXPECT_EQ(cryptor.Encrypt(nullptr, 0), Bytes(4, 0));
}

TEST(DataCryptorTest, SeventeenBytesArePaddedWithZerosBeforeEnciphering) {
    DataCryptor cryptor;
    cryptor.Initialize(RandomKey());
    Bytes plain(17, 0xee);
    Bytes file = cryptor.Encrypt(plain.data(), plain.size());
    ASSERT_EQ(file.size(), 36u);
    cryptor.DecryptBlock(&file[4 + 16]);
    EXPECT_EQ(file[4 + 16], 0xee);
    EXPECT_EQ(Bytes(file.begin() + 21, file.end()), Bytes(15, 0));
}

TEST(DataCryptorTest, WholeBuffersMatchBlockByBlock) {
    // Buffers are enciphered two blocks at a time; each block must still equal the single-block cipher.
    DataCryptor cryptor;
    cryptor.Initialize(RandomKey());
    std::mt19937 random(11u);
    for (std::size_t blocks = 1; blocks <= 5; ++blocks) {
        SCOPED_TRACE(blocks);
        Bytes plain(16 * blocks);
        for (auto& b : plain)
            b = static_cast<std::uint8_t>(random());
        Bytes whole = plain;
        cryptor.EncryptBlocks(whole.data(), blocks);
        Bytes single = plain;
        for (std::size_t i = 0; i < blocks; ++i)
            cryptor.EncryptBlock(&single[16 * i]);
        EXPECT_EQ(whole, single);
        cryptor.DecryptBlocks(whole.data(), blocks);
        EXPECT_EQ(whole, plain);
        for (std::size_t i = 0; i < blocks; ++i)
            cryptor.DecryptBlock(&single[16 * i]);
        EXPECT_EQ(single, plain);
    }
}

TEST(DataCryptorTest, EqualBlocksGiveEqualCipherBlocks) {
    DataCryptor cryptor;
    cryptor.Initialize(RandomKey());
    Bytes plain(32, 0x11);
    const Bytes file = cryptor.Encrypt(plain.data(), plain.size());
    EXPECT_EQ(Bytes(file.begin() + 4, file.begin() + 20), Bytes(file.begin() + 20, file.begin() + 36));
    EXPECT_NE(Bytes(file.begin() + 4, file.begin() + 20), Bytes(16, 0x11));
}

// Malformed files: exact-size heap buffers, so the sanitizer build catches any read or write outside.
TEST(DataCryptorTest, MalformedFilesAreRejectedWithoutTouchingOutsideTheBuffers) {
    DataCryptor cryptor;
    cryptor.Initialize(RandomKey());
    Bytes good = cryptor.Encrypt(reinterpret_cast<const unsigned char*>("0123456789abcdefXYZ"), 19);
    ASSERT_EQ(good.size(), 36u);
    struct Case {
        const char* what;
        Bytes file;
    };
    Bytes longHeader = good;
    StoreLE(longHeader.data(), 33);  // 33 > 32 enciphered bytes
    Bytes hugeHeader = good;
    StoreLE(hugeHeader.data(), 0xffffffffu);
    Bytes partial(good.begin(), good.end() - 5);  // 4 + 27: a trailing partial block
    Bytes headerOnlyPartial(good.begin(), good.begin() + 4 + 7);
    const Case cases[] = {
        {"empty", {}},
        {"1 byte", {0x01}},
        {"3 bytes", {0x00, 0x00, 0x00}},
        {"header length exceeds data", longHeader},
        {"header length far beyond data", hugeHeader},
        {"trailing partial block", partial},
        {"partial first block", headerOnlyPartial},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<unsigned char[]> src(new unsigned char[c.file.size() + 1]);
        if (!c.file.empty()) std::memcpy(src.get(), c.file.data(), c.file.size());
        Bytes plain{1, 2, 3};
        EXPECT_FALSE(cryptor.Decrypt(src.get(), c.file.size(), plain));
        EXPECT_TRUE(plain.empty());
        EXPECT_FALSE(DataCryptor::CheckForm(src.get(), c.file.size(), nullptr));

        unsigned char* out = nullptr;
        DataCryptor::AllocDecryptBuffer(&out, static_cast<unsigned>(c.file.size()));
        if (c.file.size() < 4) {
            EXPECT_EQ(out, nullptr);
        }
        bool ok = true;
        EXPECT_EQ(cryptor.DecryptData(out, src.get(), static_cast<unsigned>(c.file.size()), &ok), 0u);
        EXPECT_FALSE(ok);
        DataCryptor::DeallocBuffer(&out);
    }
}

TEST(DataCryptorTest, InitializeNeedsAnInstalledKey) {
    DataCryptor::ClearUserKey();
    DataCryptor cryptor;
    EXPECT_FALSE(cryptor.Initialize());
    EXPECT_FALSE(cryptor.IsInitialized());
    const DataCryptor::Key key = RandomKey();
    DataCryptor::SetUserKey(key);
    EXPECT_TRUE(cryptor.Initialize());
    DataCryptor direct;
    direct.Initialize(key);
    EXPECT_EQ(0, std::memcmp(cryptor.RoundKeys(), direct.RoundKeys(), 48 * sizeof(std::uint32_t)));
    DataCryptor::ClearUserKey();
}

TEST(DataCryptorTest, Md5Digests) {
    struct Case {
        const char* text;
        const char* digest;
    };
    // RFC 1321, appendix A.5.
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DataCryptor::GenerateMd5(c.text, static_cast<unsigned>(std::strlen(c.text))), c.digest)
            << c.text;
    }
}

TEST(DataCryptorTest, Md5FromFile) {
    EXPECT_EQ(DataCryptor::GenerateMd5FromFile("/nonexistent/morvel/file"), "");
    char path[] = "/tmp/morvel-md5-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "abc", 3), 3);
    close(fd);
    EXPECT_EQ(DataCryptor::GenerateMd5FromFile(path), "900150983cd24fb0d6963f7d28e17f72");
    std::remove(path);
}

}  // namespace
