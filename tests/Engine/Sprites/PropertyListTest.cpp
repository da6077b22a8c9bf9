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

}  // namespace
