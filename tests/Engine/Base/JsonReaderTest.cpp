// The JSON reader of outside input: no recursion, a nesting limit, and refusals that say where.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "Engine/Base/JsonReader.h"

#if defined(__SANITIZE_ADDRESS__)
#define MORVEL_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MORVEL_ADDRESS_SANITIZER 1
#endif
#endif

namespace {

using engine::kJsonMaxDepth;

// depth nested arrays (or objects holding one member each) around a number.
std::string nested(unsigned depth, bool objects = false) {
    std::string text;
    for (unsigned i = 0; i < depth; ++i)
        text += objects ? "{\"a\":" : "[";
    text += "1";
    for (unsigned i = 0; i < depth; ++i)
        text += objects ? "}" : "]";
    return text;
}

struct DepthCase {
    const char* what;
    std::string text;
    bool ok;
    std::size_t offset;  // of a refusal: the bracket that opens the level past the limit
};

TEST(JsonReaderTest, NestingUpToTheLimitParsesAndDeeperIsAParseError) {
    const std::size_t arrays = kJsonMaxDepth;       // each level is "["
    const std::size_t objects = 5 * kJsonMaxDepth;  // each level is {"a":
    const std::vector<DepthCase> cases = {
        {"flat", "[1, {\"a\": [2, 3]}]", true, 0},
        {"arrays at the limit", nested(kJsonMaxDepth), true, 0},
        {"objects at the limit", nested(kJsonMaxDepth, true), true, 0},
        {"arrays one past the limit", nested(kJsonMaxDepth + 1), false, arrays},
        {"objects one past the limit", nested(kJsonMaxDepth + 1, true), false, objects},
        // A few hundred kilobytes that overflowed the stack of a recursive parser.
        {"100,000 levels, unclosed", std::string(100000, '['), false, arrays},
        {"100,000 levels, closed", nested(100000), false, arrays},
        {"100,000 levels of objects", nested(100000, true), false, objects},
    };
    for (const DepthCase& c : cases) {
        SCOPED_TRACE(c.what);
        rapidjson::Document doc;
        doc.SetObject();  // a stale value must not survive a failed parse
        const engine::JsonResult result = engine::parseJson(doc, c.text.data(), c.text.size());
        EXPECT_EQ(static_cast<bool>(result), c.ok) << result.message;
        if (c.ok) {
            EXPECT_TRUE(result.message.empty());
            EXPECT_FALSE(doc.IsNull());
        } else {
            EXPECT_EQ(result.message, "arrays and objects nested deeper than 256 levels");
            EXPECT_EQ(result.offset, c.offset);
            EXPECT_TRUE(doc.IsNull());
        }
    }
}

TEST(JsonReaderTest, InPlaceParsingHasTheSameLimitAndKeepsStringsInTheBuffer) {
    std::string good = "{\"name\": \"value\"}";
    rapidjson::Document doc;
    ASSERT_TRUE(engine::parseJsonInsitu(doc, good.data()));
    EXPECT_STREQ(doc["name"].GetString(), "value");
    EXPECT_GE(doc["name"].GetString(), good.data());
    EXPECT_LT(doc["name"].GetString(), good.data() + good.size());

    std::string deep = nested(100000);
    const engine::JsonResult result = engine::parseJsonInsitu(doc, deep.data());
    EXPECT_FALSE(result);
    EXPECT_EQ(result.offset, std::size_t{kJsonMaxDepth});
    EXPECT_TRUE(doc.IsNull());
}

TEST(JsonReaderTest, OtherErrorsKeepTheParsersMessageAndOffset) {
    struct Case {
        std::string text;
        const char* message;
        std::size_t offset;
    };
    const std::vector<Case> cases = {
        {"", "The document is empty.", 0},
        {"[1, 2", "Missing a comma or ']' after an array element.", 5},
        {"{\"a\" 1}", "Missing a colon after a name of object member.", 5},
        {"[1] [2]", "The document root must not be followed by other values.", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        rapidjson::Document doc;
        const engine::JsonResult result = engine::parseJson(doc, c.text.data(), c.text.size());
        EXPECT_FALSE(result);
        EXPECT_EQ(result.message, c.message);
        EXPECT_EQ(result.offset, c.offset);
        EXPECT_EQ(engine::describeJsonError(result),
                  std::string(c.message) + " at offset " + std::to_string(c.offset));
    }
    rapidjson::Document doc;
    EXPECT_FALSE(engine::parseJson(doc, nullptr, 10));
    // A NUL byte ends the text, as it ends a C string.
    const std::string cut("[1]\0[2]", 7);
    ASSERT_TRUE(engine::parseJson(doc, cut.data(), cut.size()));
    EXPECT_EQ(doc.Size(), 1u);
}

TEST(JsonReaderTest, ParseFlagsPassThrough) {
    const std::string text = "[NaN, -Infinity, 0.1000000000000000055511151231257827]";
    rapidjson::Document plain;
    EXPECT_FALSE(engine::parseJson(plain, text.data(), text.size()));
    rapidjson::Document relaxed;
    ASSERT_TRUE((engine::parseJson<rapidjson::kParseNanAndInfFlag | rapidjson::kParseFullPrecisionFlag>(
        relaxed, text.data(), text.size())));
    EXPECT_TRUE(relaxed[0].GetDouble() != relaxed[0].GetDouble());
    EXPECT_EQ(relaxed[1].GetDouble(), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(relaxed[2].GetDouble(), 0.1);
}

#ifdef MORVEL_ADDRESS_SANITIZER
// Parses three bytes of text that lack the terminating NUL the parser looks for.
void parseUnterminated() {
    char* text = new char[3];
    std::memcpy(text, "[1,", 3);
    rapidjson::Document doc;
    doc.Parse(text);
    delete[] text;
}
#endif

// The sanitizer build checks the JSON library's own reads: text handed over without its terminating NUL
// is read past its end inside the parser, and that must be reported.
TEST(JsonReaderDeathTest, TheSanitizerBuildSeesABadReadInsideTheJsonLibrary) {
#ifndef MORVEL_ADDRESS_SANITIZER
    GTEST_SKIP() << "not built with AddressSanitizer";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(parseUnterminated(), "heap-buffer-overflow");
#endif
}

}  // namespace
