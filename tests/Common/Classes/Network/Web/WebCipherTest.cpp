// The web parameter cipher: the Base64 variant, the XOR with the parameter key and the body form.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Common/Classes/Network/WebCipher.h"
#include "Common/Classes/Network/WebClient.h"
#include "Common/Classes/Util/DeploymentConfig.h"

namespace {

struct EncodeCase {
    std::vector<std::uint8_t> bytes;
    const char* text;
};

TEST(WebCipherTest, Base64VariantVectors) {
    const EncodeCase cases[] = {
        {{}, ""},
        {{'a'}, "YQ=="},               // one byte in the last group: two pads
        {{'a', 'b'}, "YWI="},          // two bytes: one pad
        {{'a', 'b', 'c'}, "YWJj"},     // a full group
        {{0xF8}, "-A=="},              // index 62 is "-", not "+"
        {{0xFF}, "/w=="},              // index 63 is "/"
        {{0xFB, 0xEF, 0xBE}, "----"},  // 62 in every position
        {{0x00, 0x10, 0x83}, "ABCD"},
        {{'M', 'a', 'n', 'y'}, "TWFueQ=="},
    };
    for (const EncodeCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(WebCipher::Base64Encode(c.bytes), c.text);
        std::vector<std::uint8_t> back;
        ASSERT_TRUE(WebCipher::Base64Decode(c.text, back));
        EXPECT_EQ(back, c.bytes);
    }
}

TEST(WebCipherTest, TheAllocatingEncoderSizesAndTerminatesItsOutput) {
    const unsigned char data[] = {'a', 'b', 'c', 'd'};
    char* out = nullptr;
    ASSERT_EQ(base64_encode(data, sizeof data, &out), 0);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(std::strlen(out), 8u);  // 4 * ceil(4 / 3)
    EXPECT_STREQ(out, "YWJjZA==");
    delete[] out;
}

TEST(WebCipherTest, StrictDecodingRefusesOtherForms) {
    const char* bad[] = {
        "+A==",      // the standard alphabet's 62
        "YQ=",       // not a multiple of 4
        "Y===",      // three pads
        "YQ==YQ==",  // a pad before the end
        "Y=Q=",      // data after a pad
        "YW J",      // outside the alphabet
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        std::vector<std::uint8_t> out{1, 2, 3};
        EXPECT_FALSE(WebCipher::Base64Decode(text, out));
        EXPECT_TRUE(out.empty());
    }
}

TEST(WebCipherTest, XorUsesTheKeyCharacterAtThePositionModuloItsLength) {
    const std::string key = "ABCDEFGHIJKLMNOPQRST";  // 20 characters
    const std::string text(45, 'x');
    const std::vector<std::uint8_t> out = WebCipher::Xor(text, key);
    ASSERT_EQ(out.size(), text.size());
    for (std::size_t i : {0u, 1u, 19u, 20u, 21u, 39u, 40u, 44u}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(out[i], static_cast<std::uint8_t>('x' ^ key[i % 20]));
    }
}

TEST(WebCipherTest, ABodyDeciphersBackToItsExactPairs) {
    const std::string key = "01234567890123456789";
    const WebCipher::Pairs pairs = {
        {"code", "2"}, {"token", "tok=en/with+signs"}, {"name", ""}, {"version", "1.0.3"}, {"lan", "chn"}};
    const std::string body = WebCipher::EncodeBody(WebCipher::JoinPairs(pairs), key);
    EXPECT_EQ(body.compare(0, 2, "a="), 0);
    WebCipher::Pairs back;
    ASSERT_TRUE(WebCipher::DecodeWebBody(body, key, back));
    EXPECT_EQ(back, pairs);
    // With another key the text does not come back.
    WebCipher::Pairs other;
    EXPECT_FALSE(WebCipher::DecodeWebBody(body, "abcdefghijabcdefghij", other) && other == pairs);
}

TEST(WebCipherTest, DataEncryptUsesTheDeploymentKeyAndIsDeterministic) {
    const DeploymentConfig saved = DeploymentConfig::Current();
    DeploymentConfig config = saved;
    config.webParameterKey = "ZYXWVUTSRQPONMLKJIHG";
    DeploymentConfig::Install(config);

    EXPECT_EQ(WebClient::DataEncrypt(""), "a=");
    const std::string four = WebClient::DataEncrypt("id=7");
    ASSERT_EQ(four.size(), 10u);  // "a=" and 8 characters
    EXPECT_EQ(four.substr(8), "==");
    EXPECT_EQ(four, "a=" + WebCipher::Base64Encode(WebCipher::Xor("id=7", config.webParameterKey)));
    EXPECT_EQ(WebClient::DataEncrypt("id=7"), four);  // no random part

    DeploymentConfig::Install(saved);
}

TEST(WebCipherTest, PairJoiningAndTheBarCheck) {
    EXPECT_EQ(WebCipher::JoinPairs({{"a", "1"}, {"b", "2"}, {"c", ""}}), "a=1||b=2||c=");
    EXPECT_EQ(WebCipher::JoinPairs({}), "");
    EXPECT_TRUE(WebCipher::ValuesAreJoinable({{"a", "x=y&z"}}));
    EXPECT_FALSE(WebCipher::ValuesAreJoinable({{"a", "ok"}, {"b", "x|y"}}));
}

}  // namespace
