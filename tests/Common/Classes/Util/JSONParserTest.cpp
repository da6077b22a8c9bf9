// The shared JSON document: enciphered and plain loads, parse failures, replacement, release.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Common/Classes/Data/DataTestSupport.h"
#include "Common/Classes/Util/JSONParser.h"
#include "Engine/Base/Log.h"

namespace {

class JSONParserTest : public DataFileTest {};

// Loads and returns what was printed on standard output.
template <typename F>
std::string Printed(F load) {
    testing::internal::CaptureStdout();
    load();
    return testing::internal::GetCapturedStdout();
}

TEST_F(JSONParserTest, EncipheredFileRoundTrip) {
    WriteEncrypted("common/data/t.kxd", R"([{"a":1,"b":"x"}])");
    JSONParser* parser = GetParserManager();
    ASSERT_TRUE(parser->LoadEncryptedFile("t.kxd", "common/data/"));
    ASSERT_TRUE(parser->GetRoot().IsArray());
    EXPECT_EQ(parser->GetRoot()[0]["b"].GetString(), std::string("x"));
}

TEST_F(JSONParserTest, FailuresPrintNeedToReinstallAndLeaveTheRootNull) {
    WriteEncrypted("bad.kxd", "[1, 2");
    WritePlain("short.kxd", std::string("\x01\x00", 2));
    WritePlain("partial.kxd", std::string(4 + 17, '\0'));
    std::string overlong(4 + 16, '\0');
    overlong[0] = 17;  // length 17 > 16 enciphered bytes
    WritePlain("overlong.kxd", overlong);
    WritePlain("plain-bad.json", "{\"a\":");
    // Some 100,000 levels: a few hundred kilobytes that used to overflow the stack.
    const std::string deep = "[{\"a\":" + std::string(100000, '[');
    WriteEncrypted("deep.kxd", deep);
    WritePlain("deep.json", deep);
    struct Case {
        const char* file;
        bool encrypted;
    };
    const Case cases[] = {
        {"bad.kxd", true},       {"short.kxd", true},   {"partial.kxd", true},
        {"overlong.kxd", true},  {"missing.kxd", true}, {"plain-bad.json", false},
        {"missing.json", false}, {"deep.kxd", true},    {"deep.json", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        JSONParser* parser = GetParserManager();
        ASSERT_TRUE(parser->LoadData("{\"before\":1}"));
        bool loaded = true;
        const std::string out = Printed([&] {
            loaded = c.encrypted ? parser->LoadEncryptedFile(c.file, "") : parser->LoadFile(c.file, "");
        });
        EXPECT_FALSE(loaded);
        EXPECT_EQ(out, "Need To Reinstall\n");
        EXPECT_TRUE(parser->GetRoot().IsNull());
        EXPECT_TRUE(parser->GetElement("before").IsNull());
    }
}

TEST_F(JSONParserTest, ARefusedFileIsNamedWithWhyItCannotBeRead) {
    const std::string text = R"({"ui_text_btnok":"OK","ui_text_btncancel":"Cancel","more":"texts here"})";
    WriteEncrypted("strings/eng/whole.kxd", text);
    std::ifstream in(root() + "strings/eng/whole.kxd", std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(whole.size(), 40u);
    WritePlain("strings/eng/cut-mid-block.kxd", whole.substr(0, whole.size() - 5));
    WritePlain("strings/eng/cut-at-a-block.kxd", whole.substr(0, whole.size() - 16));
    WritePlain("strings/eng/cut-in-header.kxd", whole.substr(0, 3));
    WritePlain("strings/eng/empty.kxd", "");
    WriteEncrypted("strings/eng/bad-json.kxd", text.substr(0, text.size() / 2));
    struct Case {
        const char* file;
        const char* why;
    };
    const Case cases[] = {
        {"cut-mid-block.kxd", "cut short or damaged"},
        {"cut-at-a-block.kxd", "cut short: its header announces more"},
        {"cut-in-header.kxd", "cut short: 3 bytes, less than its header"},
        {"empty.kxd", "missing or empty"},
        {"bad-json.kxd", "cannot be read: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::vector<std::string> lines;
        engine::setLogHook([&](engine::LogLevel, const std::string& line) { lines.push_back(line); }, true);
        Printed([&] { EXPECT_FALSE(GetParserManager()->LoadEncryptedFile(c.file, "strings/eng/")); });
        engine::setLogHook(nullptr);
        bool named = false;
        for (const std::string& line : lines)
            named = named || (line.find(std::string("strings/eng/") + c.file) != std::string::npos &&
                              line.find(c.why) != std::string::npos);
        EXPECT_TRUE(named) << (lines.empty() ? "no warning" : lines.back());
    }
}

TEST_F(JSONParserTest, ASecondLoadReplacesTheFirstDocument) {
    JSONParser* parser = GetParserManager();
    ASSERT_TRUE(parser->LoadData(R"({"first":1})"));
    ASSERT_TRUE(parser->LoadData(R"({"second":2})"));
    EXPECT_TRUE(parser->GetElement("first").IsNull());
    EXPECT_EQ(parser->GetElement("second").GetInt(), 2);
}

TEST_F(JSONParserTest, APlainFileIsParsedUpToItsFirstNulByte) {
    WritePlain("nul.json", std::string("{\"a\":1}\0garbage", 15));
    JSONParser* parser = GetParserManager();
    ASSERT_TRUE(parser->LoadFile("nul.json", ""));
    EXPECT_EQ(parser->GetElement("a").GetInt(), 1);
}

TEST_F(JSONParserTest, MissingMembersReadAsNullWithoutAMessage) {
    JSONParser* parser = GetParserManager();
    ASSERT_TRUE(parser->LoadData(R"({"a":[1]})"));
    const std::string out = Printed([&] {
        EXPECT_TRUE(parser->GetElement("nope").IsNull());
        EXPECT_TRUE(JSONParser::Member(parser->GetElement("a"), "x").IsNull());
    });
    EXPECT_EQ(out, "");
}

TEST_F(JSONParserTest, ReleaseTwiceIsHarmlessAndTheNextParserIsFresh) {
    ASSERT_TRUE(GetParserManager()->LoadData(R"({"a":1})"));
    ReleaseParserManager();
    ReleaseParserManager();
    EXPECT_TRUE(GetParserManager()->GetRoot().IsNull());
}

TEST_F(JSONParserTest, AKeyInstalledLaterIsUsedByTheExistingParser) {
    WriteEncrypted("k.kxd", R"({"a":1})");
    JSONParser* parser = GetParserManager();
    DataCryptor::ClearUserKey();
    const std::string out = Printed([&] { EXPECT_FALSE(parser->LoadEncryptedFile("k.kxd", "")); });
    EXPECT_EQ(out, "Need To Reinstall\n");
    DataCryptor::SetUserKey(key());
    EXPECT_TRUE(parser->LoadEncryptedFile("k.kxd", ""));
    EXPECT_EQ(parser->GetElement("a").GetInt(), 1);
}

TEST_F(JSONParserTest, AnEncipheredFileNeedsTheRightKey) {
    WriteEncrypted("k.kxd", R"({"a":1})");
    DataCryptor::Key other = key();
    other[0] ^= 1;
    DataCryptor::SetUserKey(other);
    ReleaseParserManager();
    JSONParser* parser = GetParserManager();
    const std::string out = Printed([&] { EXPECT_FALSE(parser->LoadEncryptedFile("k.kxd", "")); });
    EXPECT_EQ(out, "Need To Reinstall\n");
}

}  // namespace
