#include <gtest/gtest.h>

#include <string>

#include "Engine/Sprites/PropertyList.h"

namespace {

using engine::PlistValue;

TEST(PropertyListTest, GeometryStrings) {
    struct Case {
        const char* text;
        bool rectOk;
        engine::Rect rect;
    };
    const Case cases[] = {
        {"{{1,2},{3,4}}", true, {1, 2, 3, 4}},
        {" { {1.5, -2} , {30,40.25} } ", true, {1.5f, -2, 30, 40.25f}},
        {"{{1,2},{3}}", false, {}},
        {"{{1,2},{3,4}", false, {}},
        {"{{1,2},{3,4}}x", false, {}},
        {"{{a,2},{3,4}}", false, {}},
        {"{1,2}", false, {}},
        {"", false, {}},
        {"{{1,2},{3,4,5}}", false, {}},
    };
    for (const Case& c : cases) {
        engine::Rect out(9, 9, 9, 9);
        EXPECT_EQ(engine::parsePlistRect(c.text, out), c.rectOk) << c.text;
        if (c.rectOk) {
            EXPECT_EQ(out, c.rect) << c.text;
        } else {
            EXPECT_EQ(out, engine::Rect(9, 9, 9, 9)) << "output touched for " << c.text;
        }
    }
    engine::Vec2 p;
    EXPECT_TRUE(engine::parsePlistPoint("{-3, 4.5}", p));
    EXPECT_EQ(p, engine::Vec2(-3, 4.5f));
    EXPECT_FALSE(engine::parsePlistPoint("{1,2},{3,4}", p));
    engine::Size s;
    EXPECT_TRUE(engine::parsePlistSize("{64,32}", s));
    EXPECT_EQ(s, engine::Size(64, 32));
    EXPECT_FALSE(engine::parsePlistSize("{64,}", s));
}

TEST(PropertyListTest, ReadsNestedValuesInFileOrder) {
    const std::string doc =
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
        "<key>b</key><integer>7</integer>"
        "<key>a</key><array><true/><real>2.5</real><string>x</string></array>"
        "<key>c</key><dict><key>n</key><false/></dict>"
        "</dict></plist>";
    PlistValue root;
    std::string error;
    ASSERT_TRUE(engine::parsePropertyList(doc.data(), doc.size(), root, error)) << error;
    ASSERT_TRUE(root.isDict());
    ASSERT_EQ(root.keys(), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(root.find("b")->asNumber(), 7.0);
    const PlistValue* a = root.find("a");
    ASSERT_TRUE(a && a->isArray());
    ASSERT_EQ(a->values().size(), 3u);
    EXPECT_TRUE(a->values()[0].asBool());
    EXPECT_EQ(a->values()[1].asNumber(), 2.5);
    EXPECT_EQ(a->values()[2].text(), "x");
    EXPECT_FALSE(root.find("c")->find("n")->asBool(true));
    EXPECT_EQ(root.find("missing"), nullptr);
}

TEST(PropertyListTest, RejectsMalformedDocuments) {
    const char* docs[] = {
        "",
        "<plist><dict><key>a</key>",                       // truncated
        "<plist><dict><key>a</key></dict></plist>",        // key without value
        "<plist><dict><string>x</string></dict></plist>",  // value without key
        "<plist><dict><key>a</key><integer>12x</integer></dict></plist>",
        "<plist><dict><key>a</key><blob/></dict></plist>",  // unknown element
        "<plist></plist>",
    };
    for (const char* doc : docs) {
        PlistValue root;
        std::string error;
        EXPECT_FALSE(engine::parsePropertyList(doc, std::string(doc).size(), root, error)) << doc;
        EXPECT_FALSE(error.empty()) << doc;
        EXPECT_FALSE(root.isDict()) << doc;
    }
}

TEST(PropertyListTest, RefusesDeepNesting) {
    std::string doc = "<plist>";
    for (int i = 0; i < 80; ++i)
        doc += "<array>";
    for (int i = 0; i < 80; ++i)
        doc += "</array>";
    doc += "</plist>";
    PlistValue root;
    std::string error;
    EXPECT_FALSE(engine::parsePropertyList(doc.data(), doc.size(), root, error));
    EXPECT_NE(error.find("deep"), std::string::npos) << error;
}

// parsePropertyList reads the plain documents the atlas tools write without the general XML reader: each
// case says whether the plain reader takes it, and whatever it takes must come out as the general reader
// reads it (the same types, texts, keys and values); what it leaves, parsePropertyList reads (or refuses,
// with the same words) as the general reader does.
TEST(PropertyListTest, ThePlainReaderGivesWhatTheGeneralOneGivesOrLeavesTheDocumentToIt) {
    const auto describe = [](const PlistValue& v, const auto& self) -> std::string {
        std::string out = std::to_string(static_cast<int>(v.type())) + "'" + v.text() + "'";
        if (v.isDict() || v.isArray()) {
            out += "{";
            for (std::size_t i = 0; i < v.values().size(); ++i)
                out +=
                    (v.isDict() ? "'" + v.keys()[i] + "'=" : std::string()) + self(v.values()[i], self) + ";";
            out += "}";
        }
        return out;
    };
    const std::string head = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
)";
    const std::string atlas = head + R"(<plist version="1.0">
    <dict>
        <key>frames</key>
        <dict>
            <key>a.png</key>
            <dict>
                <key>frame</key><string>{{0,0},{64,64}}</string>
                <key>rotated</key><false/>
                <key>aliases</key><array/>
                <key>list</key><array><integer>1</integer><real> 2.5 </real><true/></array>
            </dict>
        </dict>
        <key>metadata</key>
        <dict><key>format</key><integer>2</integer><key>empty</key><string></string><key>blank</key><string>
   </string><key>spaced</key><string>  a b  </string><key>n</key><string/></dict>
    </dict>
</plist>
)";
    std::string deep;  // nested past the limit
    for (int i = 0; i < 70; ++i)
        deep += "<array>";
    deep += "</array>";
    struct Case {
        const char* name;
        std::string text;
        bool plain;  // the plain reader takes it
    };
    const Case cases[] = {
        {"an atlas as the tools write it", atlas, true},
        {"no declaration, a bare dict", "<dict><key>k</key><string>v</string></dict>", true},
        {"attributes, single quotes, self-closed containers",
         "<plist version='1.0'><dict a=\"1\" b='2'><key/><dict/></dict></plist>", true},
        {"nested deep within the limit", std::string(60, ' ') + "<array><array><array/></array></array>",
         true},
        {"an entity", head + "<plist><string>a &amp; b</string></plist>", false},
        {"a comment", head + "<plist><!-- c --><dict/></plist>", false},
        {"carriage returns", "<plist>\r\n<dict/>\r\n</plist>", false},
        {"CDATA", "<plist><string><![CDATA[x]]></string></plist>", false},
        {"text between elements", "<plist><dict>x<key>k</key><string>v</string></dict></plist>", false},
        {"an element inside a string", "<plist><string>a<b/>c</string></plist>", false},
        {"a mismatched end", "<plist><dict></array></plist>", false},
        {"a key without a value", "<plist><dict><key>k</key></dict></plist>", false},
        {"not a number", "<plist><integer>x</integer></plist>", false},
        {"an unknown element", "<plist><set/></plist>", false},
        {"two values", "<plist><dict/><dict/></plist>", false},
        {"something after the end", "<plist><dict/></plist><dict/>", false},
        {"an empty plist", "<plist></plist>", false},
        {"cut short", "<plist><dict><key>k</key><string>v", false},
        {"a byte-order mark", "\xEF\xBB\xBF<dict/>", false},
        {"too deep", deep, false},
        {"nothing", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlistValue plain;
        EXPECT_EQ(engine::detail::readPlainPropertyList(c.text.data(), c.text.size(), plain), c.plain);
        PlistValue general;
        std::string generalError;
        const bool generalOk =
            engine::detail::parsePropertyListAsXml(c.text.data(), c.text.size(), general, generalError);
        if (c.plain) {
            ASSERT_TRUE(generalOk) << generalError;
            EXPECT_EQ(describe(plain, describe), describe(general, describe));
        }
        PlistValue parsed;
        std::string error;
        EXPECT_EQ(engine::parsePropertyList(c.text.data(), c.text.size(), parsed, error), generalOk);
        EXPECT_EQ(error, generalError);
        EXPECT_EQ(describe(parsed, describe), describe(general, describe));
    }
}

}  // namespace
