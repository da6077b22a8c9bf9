// Packet framing and the XOR cipher: round trips, a known-answer vector, what a received packet must be,
// and the key table's own checks.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "Common/Classes/Network/PacketCipher.h"
#include "Support/LoopbackServer.h"

using ServerProtocol::_encodedPacket;
using ServerProtocol::_payload;

namespace {

// Key k is a 64-character text; key 7 is "0123456789abcdef" four times, so its bytes are plain characters.
std::vector<std::string> TestKeys() {
    // TestKeys is shared by Table() and the tests that recompute the cipher by hand, so both sides
    // see the same characters. There are 255 keys, indices 0 to 254; index 255 has no key, and
    // later tests rely on that.
    std::vector<std::string> keys;
    const std::string digits = "0123456789abcdef";
    for (int k = 0; k < 255; ++k) {
        std::string key;
        // Multiplying j by 3 visits all 16 digits before repeating, so each key has a period of
        // 16. Key 200 starts at 200 * 5 % 16 = 8 and reads "8be1...". Keys whose indices differ by
        // 16 come out equal (key 7 aside), so Fill has to accept duplicates.
        for (int j = 0; j < 64; ++j)
            key += digits[(k == 7 ? j : k * 5 + j * 3) % 16];
        keys.push_back(key);
    }
    return keys;
}

PacketKeyTable Table() {
    PacketKeyTable table;
    // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function
    // returning void. If Fill fails, the test is marked as failed but still goes on with the
    // table.
    EXPECT_TRUE(table.Fill(TestKeys()));
    return table;
}

// Fills the whole payload with i * 31 + seed modulo 256. As 31 is odd, 256 consecutive bytes are
// all different, so a byte written to the wrong place or XORed with the wrong key character shows
// up. With seed 3 the bytes run 3, 34, 65 and so on.
_payload Pattern(unsigned seed) {
    _payload payload;
    for (std::size_t i = 0; i < sizeof(payload.bytes); ++i)
        payload.bytes[i] = static_cast<std::uint8_t>(i * 31 + seed);
    return payload;
}

// Copies the packet's object representation, which is what goes on the wire: key index at 0,
// length at 1 and 2, payload from 3. This holds only while the struct has no padding; the
// known-answer test checks the size of 546.
std::vector<std::uint8_t> Bytes(const _encodedPacket& packet) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(&packet);
    return std::vector<std::uint8_t>(p, p + sizeof(packet));
}

}  // namespace

TEST(PacketCipherTest, EveryKeyIndexRoundTripsAndFramesTheHeader) {
    const PacketKeyTable keys = Table();
    const _payload payload = Pattern(3);
    // All 255 valid indices are tried, and ASSERT stops at the first bad one instead of reporting
    // the same failure for the rest.
    for (int index = 0; index < 255; ++index) {
        _encodedPacket packet;
        PacketCodec::EncodePacket(keys, payload, static_cast<std::uint8_t>(index), &packet);
        ASSERT_EQ(packet.keyIndex, index);
        // The length is stored low byte first: 0x021F is 543, the full payload size.
        ASSERT_EQ(packet.length[0], 0x1F);
        ASSERT_EQ(packet.length[1], 0x02);
        // Guards against an encoder that only copies. Key characters are never zero, so XOR has to
        // change the bytes.
        ASSERT_NE(std::memcmp(packet.payload.bytes, payload.bytes, sizeof(payload.bytes)), 0) << index;

        _payload decoded;
        ASSERT_EQ(PacketCodec::DecodeReceivedPacket(keys, &packet, sizeof(packet), &decoded),
                  PacketCodec::DecodeResult::Accepted);
        ASSERT_EQ(std::memcmp(decoded.bytes, payload.bytes, sizeof(payload.bytes)), 0)
            << "key index " << index;
    }
}

// Pins the wire format to fixed numbers. A round trip alone would still pass if encoding and
// decoding shared the same mistake, such as a key offset by one.
TEST(PacketCipherTest, KnownAnswerUsesTheKeyCharactersRepeatingEvery64Bytes) {
    const PacketKeyTable keys = Table();
    _payload payload;
    // Zero bytes let the key show through, since 0 ^ key[i] is key[i]. The 0x41 bytes sit at the
    // start and end of the first 64-byte block, at the start of the second block and on the last
    // payload byte.
    std::memset(payload.bytes, 0, sizeof(payload.bytes));
    payload.bytes[0] = 0x41;
    payload.bytes[63] = 0x41;
    payload.bytes[64] = 0x41;
    payload.bytes[542] = 0x41;
    _encodedPacket packet;
    PacketCodec::EncodePacket(keys, payload, 7, &packet);
    const std::vector<std::uint8_t> wire = Bytes(packet);
    ASSERT_EQ(wire.size(), 546u);
    EXPECT_EQ(wire[0], 7);
    EXPECT_EQ(wire[3 + 0], 0x71);   // 'A' ^ '0'
    EXPECT_EQ(wire[3 + 1], 0x31);   // 0 ^ '1'
    EXPECT_EQ(wire[3 + 15], 0x66);  // 0 ^ 'f'
    EXPECT_EQ(wire[3 + 63], 0x27);  // 'A' ^ 'f', the key's 64th character
    EXPECT_EQ(wire[3 + 64], 0x71);  // the key starts again
    EXPECT_EQ(wire[3 + 65], 0x31);
    // 541 % 64 is 29, and as key 7 repeats its 16 digits, character 29 is digit 13, 'd'. The last
    // block is a partial one: 543 is 8 * 64 + 31.
    EXPECT_EQ(wire[3 + 541], 0x64);  // 0 ^ key[29] = 'd'
    EXPECT_EQ(wire[3 + 542], 0x24);  // 'A' ^ key[30] = 'e'
}

// CryptPacket works in place and takes its range from the packet's own length field. XOR is its
// own inverse, so running it over an encoded packet deciphers it.
TEST(PacketCipherTest, CryptDeciphersOnlyTheBytesTheLengthNames) {
    const PacketKeyTable keys = Table();
    const _payload payload = Pattern(9);
    _encodedPacket packet;
    PacketCodec::EncodePacket(keys, payload, 42, &packet);
    // Keeps the enciphered bytes, both to compare the untouched tail with and to start the second
    // half of the test from a fully enciphered packet.
    const _encodedPacket enciphered = packet;
    packet.length[0] = 10;
    packet.length[1] = 0;
    PacketCodec::CryptPacket(keys, &packet);
    EXPECT_EQ(std::memcmp(packet.payload.bytes, payload.bytes, 10), 0);
    // The remaining 543 - 10 = 533 bytes must still be enciphered.
    EXPECT_EQ(std::memcmp(packet.payload.bytes + 10, enciphered.payload.bytes + 10, 533), 0);

    // A length above 543 never reaches past the payload (the packet's neighbours stay untouched).
    struct {
        _encodedPacket packet;
        // The guard lies directly behind the packet, so a loop that trusted the length 0xFFFF
        // would change its 0xAB bytes. CryptPacket limits such a length to 543, whereas
        // DecodeReceivedPacket refuses it as BadLength.
        std::uint8_t guard[64];
    } framed;
    framed.packet = enciphered;
    framed.packet.length[0] = 0xFF;
    framed.packet.length[1] = 0xFF;
    std::memset(framed.guard, 0xAB, sizeof(framed.guard));
    PacketCodec::CryptPacket(keys, &framed.packet);
    EXPECT_EQ(std::memcmp(framed.packet.payload.bytes, payload.bytes, 543), 0);
    for (std::uint8_t byte : framed.guard)
        ASSERT_EQ(byte, 0xAB);
}

// Recomputes the cipher one byte at a time and compares it with the codec for all 544 lengths from
// 0 to 543. Every remainder left after whole blocks is therefore covered, as is the empty range.
TEST(PacketCipherTest, CryptMatchesTheBytewiseDefinitionAtEveryLength) {
    const PacketKeyTable keys = Table();
    const std::vector<std::string> text = TestKeys();
    for (std::size_t length = 0; length <= 543; ++length) {
        _encodedPacket packet;
        PacketCodec::EncodePacket(keys, Pattern(static_cast<unsigned>(length)), 200, &packet);
        // Taken before the length is changed, so it still has the header for 543 bytes and the
        // fully enciphered payload.
        const _encodedPacket before = packet;
        packet.length[0] = static_cast<std::uint8_t>(length & 0xFF);
        packet.length[1] = static_cast<std::uint8_t>(length >> 8);
        PacketCodec::CryptPacket(keys, &packet);
        for (std::size_t i = 0; i < 543; ++i) {
            const std::uint8_t expected =
                i < length ? static_cast<std::uint8_t>(before.payload.bytes[i] ^ text[200][i % 64])
                           : before.payload.bytes[i];
            ASSERT_EQ(packet.payload.bytes[i], expected) << "length " << length << ", byte " << i;
        }

        // The receiving side deciphers the same bytes into a separate payload.
        _payload received;
        // Decoding the full packet first leaves plain bytes throughout received. The second decode
        // must then overwrite the tail too: if it skipped the bytes past the shorter length, plain
        // bytes would remain there and the comparison below would fail.
        ASSERT_EQ(PacketCodec::DecodeReceivedPacket(keys, &before, sizeof(before), &received),
                  PacketCodec::DecodeResult::Accepted);
        _encodedPacket framed = before;
        framed.length[0] = static_cast<std::uint8_t>(length & 0xFF);
        framed.length[1] = static_cast<std::uint8_t>(length >> 8);
        ASSERT_EQ(PacketCodec::DecodeReceivedPacket(keys, &framed, sizeof(framed), &received),
                  PacketCodec::DecodeResult::Accepted);
        // Both routes must agree on all 543 bytes, so bytes beyond the named length are copied
        // across still enciphered.
        ASSERT_EQ(std::memcmp(received.bytes, packet.payload.bytes, 543), 0) << "length " << length;
    }
}

// Keys without any period shorter than 64 (the test keys above repeat every 16 characters, which would
// hide a lane XORed with the wrong quarter of its key).
std::vector<std::string> AperiodicKeys() {
    // The fixed seed gives the same keys on every run, so a failure can be repeated. The generator
    // is used directly because the standard defines its output exactly, while the results of the
    // library's distributions may differ between implementations. With a period of 16, key[16]
    // equals key[0], and a lane using the wrong quarter would go unnoticed.
    std::mt19937 random(4711);
    const std::string digits = "0123456789abcdef";
    std::vector<std::string> keys(255);
    for (std::string& key : keys) {
        for (int j = 0; j < 64; ++j)
            key += digits[random() % 16];
    }
    return keys;
}

// Both lane widths against the bytewise definition: every length in place (CryptPacket) and into a
// separate payload (DecodeReceivedPacket), and the whole payload with every key index (EncodePacket), the
// last key's doubled copy read to its end.
TEST(PacketCipherTest, BothLaneWidthsMatchTheBytewiseDefinition) {
    const std::vector<std::string> text = AperiodicKeys();
    PacketKeyTable keys;
    ASSERT_TRUE(keys.Fill(text));
    struct Width {
        const char* name;
        bool wide;
    };
    // The sixteen-byte pass comes first, so it has already run when a processor without AVX2 skips
    // the rest. The test is then reported as skipped, although the first pass was checked.
    for (const Width& width : {Width{"sixteen bytes", false}, Width{"thirty-two bytes", true}}) {
        if (width.wide && !PacketCodec::detail::HasWideLanes()) {
            // GTEST_SKIP returns from the test, so the setting has to be put back before it and
            // not only at the end.
            PacketCodec::detail::UseWideLanes(true);
            GTEST_SKIP() << "the processor has no AVX2: the wide lanes are not used here";
        }
        PacketCodec::detail::UseWideLanes(width.wide);
        // Confirms that the switch took effect; otherwise both passes could run the same lanes and
        // prove nothing about the other width.
        ASSERT_EQ(PacketCodec::detail::UsesWideLanes(), width.wide) << width.name;
        for (std::size_t length = 0; length <= 543; ++length) {
            // Ties the key to the length so that one loop varies both. Indices wrap after 254:
            // length 254 uses the last key, length 255 uses key 0 and length 543 uses key 33.
            const std::uint8_t index = static_cast<std::uint8_t>(length % 255);
            _encodedPacket packet;
            PacketCodec::EncodePacket(keys, Pattern(static_cast<unsigned>(length) + 5), index, &packet);
            const _encodedPacket before = packet;
            packet.length[0] = static_cast<std::uint8_t>(length & 0xFF);
            packet.length[1] = static_cast<std::uint8_t>(length >> 8);
            // Copied after the length is set but before CryptPacket changes the payload, so both
            // routes start from the same enciphered bytes.
            _encodedPacket framed = packet;
            PacketCodec::CryptPacket(keys, &packet);
            _payload received;
            ASSERT_EQ(PacketCodec::DecodeReceivedPacket(keys, &framed, sizeof(framed), &received),
                      PacketCodec::DecodeResult::Accepted);
            for (std::size_t i = 0; i < 543; ++i) {
                const std::uint8_t expected =
                    i < length ? static_cast<std::uint8_t>(before.payload.bytes[i] ^ text[index][i % 64])
                               : before.payload.bytes[i];
                ASSERT_EQ(packet.payload.bytes[i], expected)
                    << width.name << ", length " << length << ", byte " << i;
                ASSERT_EQ(received.bytes[i], expected)
                    << width.name << ", length " << length << ", byte " << i;
            }
        }
        const _payload payload = Pattern(11);
        // The loop above pairs each key with only a few lengths. Here every key is used over the
        // full 543 bytes, and on the encoding side.
        for (int index = 0; index < 255; ++index) {
            _encodedPacket packet;
            PacketCodec::EncodePacket(keys, payload, static_cast<std::uint8_t>(index), &packet);
            for (std::size_t i = 0; i < 543; ++i) {
                ASSERT_EQ(packet.payload.bytes[i],
                          static_cast<std::uint8_t>(payload.bytes[i] ^ text[index][i % 64]))
                    << width.name << ", key " << index << ", byte " << i;
            }
        }
    }
    // The lane choice belongs to the codec and not to an object of this test, so it is switched
    // back to wide for the tests that follow.
    PacketCodec::detail::UseWideLanes(true);
}

// One received packet: the size handed to the decoder, the key index and length written into its
// header, and the result they must give.
struct ReceivedCase {
    const char* name;
    std::size_t size;
    std::uint8_t keyIndex;
    std::uint16_t length;
    PacketCodec::DecodeResult expected;
};

class ReceivedPacketTest : public ::testing::TestWithParam<ReceivedCase> {};

TEST_P(ReceivedPacketTest, AcceptedOnlyWhenWellFramed) {
    const ReceivedCase& c = GetParam();
    const PacketKeyTable keys = Table();
    const _payload payload = Pattern(1);
    _encodedPacket packet;
    PacketCodec::EncodePacket(keys, payload, 200, &packet);
    // The header is changed after enciphering with key 200, so the payload need not match its
    // index. Accepted here speaks only of the framing: "last key" passes although its bytes were
    // enciphered with another key.
    packet.keyIndex = c.keyIndex;
    packet.length[0] = static_cast<std::uint8_t>(c.length & 0xFF);
    packet.length[1] = static_cast<std::uint8_t>(c.length >> 8);
    std::vector<std::uint8_t> wire = Bytes(packet);
    // The encoded packet is 546 bytes. Resizing to 545 drops the last one, 547 adds a zero, and 0
    // leaves an empty buffer.
    wire.resize(c.size, 0);

    _payload out;
    // The marker shows whether the decoder wrote anything: a rejected packet must leave the
    // caller's payload exactly as it was.
    std::memset(out.bytes, 0xEE, sizeof(out.bytes));
    EXPECT_EQ(PacketCodec::DecodeReceivedPacket(keys, wire.data(), wire.size(), &out), c.expected) << c.name;
    if (c.expected != PacketCodec::DecodeResult::Accepted) {
        for (std::uint8_t byte : out.bytes)
            ASSERT_EQ(byte, 0xEE) << "a rejected packet wrote the payload";
    }
}

// The cases stand on both sides of each limit: size 545, 546 and 547, key index 254 and 255,
// length 543 and 544. A length of 0 is valid and deciphers nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReceivedPacketTest,
    ::testing::Values(ReceivedCase{"well framed", 546, 200, 543, PacketCodec::DecodeResult::Accepted},
                      ReceivedCase{"last key", 546, 254, 543, PacketCodec::DecodeResult::Accepted},
                      ReceivedCase{"short length", 546, 0, 0, PacketCodec::DecodeResult::Accepted},
                      ReceivedCase{"one byte short", 545, 200, 543, PacketCodec::DecodeResult::WrongSize},
                      ReceivedCase{"one byte long", 547, 200, 543, PacketCodec::DecodeResult::WrongSize},
                      ReceivedCase{"empty", 0, 0, 0, PacketCodec::DecodeResult::WrongSize},
                      ReceivedCase{"key index 255", 546, 255, 543, PacketCodec::DecodeResult::BadKeyIndex},
                      ReceivedCase{"length 544", 546, 3, 544, PacketCodec::DecodeResult::BadLength},
                      ReceivedCase{"length FFFF", 546, 3, 0xFFFF, PacketCodec::DecodeResult::BadLength}),
    [](const ::testing::TestParamInfo<ReceivedCase>& info) {
        std::string name = info.param.name;
        for (char& ch : name) {
            // GoogleTest allows only letters, digits and underscores in a parameter name, so "key
            // index 255" becomes "key_index_255". Names must also stay unique within the suite.
            if (ch == ' ') ch = '_';
        }
        return name;
    });

TEST(PacketCipherTest, NoTableNothingEncodedOrAccepted) {
    PacketKeyTable empty;
    _payload payload = Pattern(5);
    _encodedPacket packet;
    // The marker stays in keyIndex if EncodePacket writes nothing; had it written, the index would
    // be 1. It also makes the length 0x5A5A, far above 543, so the NoKeys result shows that the
    // missing table is reported ahead of a bad length.
    std::memset(&packet, 0x5A, sizeof(packet));
    PacketCodec::EncodePacket(empty, payload, 1, &packet);
    EXPECT_EQ(packet.keyIndex, 0x5A);
    EXPECT_EQ(PacketCodec::DecodeReceivedPacket(empty, &packet, sizeof(packet), &payload),
              PacketCodec::DecodeResult::NoKeys);
}

TEST(PacketKeyTableTest, RefusesAWrongTableWithoutQuotingAKey) {
    std::vector<std::string> keys = TestKeys();
    const std::string secret = keys[100];
    PacketKeyTable table;
    std::string error;

    // One key too few. The error has to give the count found, 254, and the table has to stay
    // unfilled.
    std::vector<std::string> short_table(keys.begin(), keys.end() - 1);
    EXPECT_FALSE(table.Fill(short_table, &error));
    EXPECT_NE(error.find("254"), std::string::npos) << error;
    EXPECT_FALSE(table.IsFilled());

    keys[100] = secret.substr(0, 63);
    EXPECT_FALSE(table.Fill(keys, &error));
    EXPECT_NE(error.find("100"), std::string::npos) << error;
    // The test keys repeat every 16 characters, so searching for the first 16 finds a quoted key
    // even if only a quarter of it was printed.
    EXPECT_EQ(error.find(secret.substr(0, 16)), std::string::npos) << "a key appeared in the error";
    // Key 0 was valid in the refused list, yet it is not available: Fill takes the whole table or
    // nothing. The same object can still be filled afterwards.
    EXPECT_EQ(table.GetKey(0), nullptr);

    EXPECT_TRUE(table.Fill(TestKeys()));
    EXPECT_EQ(table.GetKeyCount(), 255u);
    EXPECT_EQ(table.GetKeyLength(), 64u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(table.GetKey(7)), 16), "0123456789abcdef");
    EXPECT_EQ(table.GetKey(255), nullptr);
}

TEST(PacketKeyTableTest, TheDeploymentTableHas255KeysOf64Characters) {
    const PacketKeyTable& table = testsupport::DeploymentKeyTable();
    ASSERT_TRUE(table.IsFilled());
    std::set<std::string> distinct;
    // GetKey returns plain bytes, so the length of 64 is given explicitly and no terminator is
    // needed. More than one distinct key is enough here; duplicates are allowed.
    for (std::size_t k = 0; k < 255; ++k)
        distinct.insert(std::string(reinterpret_cast<const char*>(table.GetKey(k)), 64));
    EXPECT_GT(distinct.size(), 1u);
}
