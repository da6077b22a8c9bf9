// Labels measured by their font and drawn where they were measured: sizes against the font file's own
// metrics read with FreeType here, word wrapping, the ink inside the content box, and a golden image of
// alignment, wrapping, shadow, stroke, colour and a bitmap font.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "Engine/Sprites/Font.h"
#include "Engine/Sprites/Label.h"
#include "RenderTestSupport.h"

namespace {

using engine::FontCache;
using engine::Label;
using engine::Scene;
using engine::TextHAlignment;
using engine::TextVAlignment;
using rendertest::Color3B;
using rendertest::Image;
using rendertest::RenderTest;
using rendertest::Size;
using rendertest::Vec2;

class LabelRenderTest : public RenderTest {};

// The font file's own numbers: advances and line spacing in design units, straight from FreeType.
struct FontMetrics {
    float unitsPerEm = 0;
    float lineSpacing = 0;
    std::vector<std::pair<char32_t, float>> advances;

    static FontMetrics read(const std::string& path, const std::u32string& text) {
        FontMetrics m;
        FT_Library lib = nullptr;
        EXPECT_EQ(FT_Init_FreeType(&lib), 0);
        FT_Face face = nullptr;
        EXPECT_EQ(FT_New_Face(lib, path.c_str(), 0, &face), 0) << path;
        if (!face) return m;
        m.unitsPerEm = face->units_per_EM;
        m.lineSpacing = face->height;
        for (char32_t c : text) {
            EXPECT_EQ(FT_Load_Char(face, c, FT_LOAD_NO_SCALE), 0);
            m.advances.push_back({c, static_cast<float>(face->glyph->advance.x)});
        }
        FT_Done_Face(face);
        FT_Done_FreeType(lib);
        return m;
    }
    float width(float size) const {
        float sum = 0;
        for (const auto& a : advances)
            sum += a.second;
        return sum * size / unitsPerEm;
    }
    float lineHeight(float size) const { return lineSpacing * size / unitsPerEm; }
};

TEST_F(LabelRenderTest, MeasuredSizeIsTheFontsOwnMetrics) {
    struct Case {
        Label::Kind kind;
        const char* font;
        const char* file;  // what the font resolves to
        std::u32string text;
        float size;
    };
    const Case cases[] = {
        {Label::Kind::TTF, "common/Font/Helvetica-Bold.ttf", "common/Font/Helvetica-Bold.ttf", U"Lord", 24},
        {Label::Kind::System, "Helvetica-Bold", "common/Font/Helvetica-Bold.ttf", U"Fortress 1000", 14},
        {Label::Kind::System, "common/Font/Helvetica-Bold", "common/Font/Helvetica-Bold.ttf", U"Wide WWW",
         24},
        {Label::Kind::System, "Helvetica", "common/Font/Helvetica.ttf", U"iiii llll", 30},
        {Label::Kind::System, "Arial", "common/Font/Helvetica.ttf", U"Arial has Helvetica's widths", 12},
    };
    for (const Case& c : cases) {
        std::string utf8;
        for (char32_t ch : c.text)
            utf8 += static_cast<char>(ch);  // ASCII cases
        SCOPED_TRACE(utf8 + " in " + c.font);
        Label* label = c.kind == Label::Kind::TTF ? Label::createWithTTF(utf8, c.font, c.size)
                                                  : Label::createWithSystemFont(utf8, c.font, c.size);
        ASSERT_FALSE(label->isFontMissing());
        EXPECT_EQ(FontCache::getInstance().fileForSystemFont(c.font), c.file);
        const FontMetrics font =
            FontMetrics::read(engine::FileUtils::getInstance().fullPathForFilename(c.file), c.text);
        EXPECT_NEAR(label->getContentSize().width, font.width(c.size), 0.01f);
        EXPECT_NEAR(label->getContentSize().height, font.lineHeight(c.size), 0.01f);
        EXPECT_NEAR(label->getLineHeight(), font.lineHeight(c.size), 0.01f);
        // Two lines are twice as high, as wide as the wider.
        label->setString(utf8 + "\n" + utf8.substr(0, 1));
        EXPECT_NEAR(label->getContentSize().width, font.width(c.size), 0.01f);
        EXPECT_NEAR(label->getContentSize().height, 2 * font.lineHeight(c.size), 0.01f);
    }
    // Bold is wider than regular: the two shipped faces are really different fonts.
    EXPECT_GT(Label::createWithSystemFont("Lord", "Helvetica-Bold", 24)->getContentSize().width,
              Label::createWithSystemFont("Lord", "Helvetica", 24)->getContentSize().width);
    EXPECT_TRUE(takeWarnings().empty());
}

TEST_F(LabelRenderTest, SetWidthWrapsAtSpacesAndInsideOverlongWords) {
    struct Case {
        const char* text;
        float width;
        int lines;
    };
    // Helvetica 20: "one" 33.4, "two" 31.1, "three" 45.6, a space 5.6 points.
    const Case cases[] = {
        {"one two three", 0, 1},                 // no width: one line
        {"one two three", 60, 3},                // no two words fit together
        {"one two three", 75, 2},                // "one two" fits, "three" does not
        {"one two three", 200, 1},               // all fit
        {"abcdefghijklmnopqrstuvwxyz", 100, 3},  // one word wider than the width breaks between characters
        {"one\ntwo", 200, 2},                    // newlines always break
        {"one   two", 40, 2},                    // spaces at a break are dropped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.width));
        Label* label = Label::createWithSystemFont(c.text, "Helvetica", 20, Size(c.width, 0));
        const float lineHeight = label->getLineHeight();
        EXPECT_NEAR(label->getContentSize().height, lineHeight * c.lines, 0.01f);
        if (c.width > 0) {
            EXPECT_EQ(label->getContentSize().width, c.width);
        }
        // Every glyph starts inside the width and the lines are where the height says.
        for (const engine::LabelGlyph& g : label->getGlyphs()) {
            if (c.width > 0) {
                EXPECT_LT(g.x, c.width);
            }
            EXPECT_LT(g.y, lineHeight * c.lines);
        }
    }
}

// The box of pixels brighter than black, in design coordinates (y up): minX, minY, maxX, maxY.
struct Ink {
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    bool any() const { return maxX >= minX; }
};
Ink inkOf(const Image& image) {
    Ink ink;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t p = image.at(x, y);
            if (Image::redOf(p) + Image::greenOf(p) + Image::blueOf(p) < 60) continue;
            const float dx = static_cast<float>(x);
            const float dy = static_cast<float>(image.height - 1 - y);
            ink.minX = std::min(ink.minX, dx);
            ink.maxX = std::max(ink.maxX, dx + 1);
            ink.minY = std::min(ink.minY, dy);
            ink.maxY = std::max(ink.maxY, dy + 1);
        }
    }
    return ink;
}

TEST_F(LabelRenderTest, GlyphsAreDrawnInsideTheMeasuredBox) {
    struct Case {
        const char* text;
        float size;
        Vec2 anchor;
        TextHAlignment align;
        Size dimensions;
    };
    const Case cases[] = {
        {"Hamburg", 40, Vec2(0.5f, 0.5f), TextHAlignment::Left, Size()},
        {"MAP 1000", 24, Vec2(0, 0), TextHAlignment::Left, Size()},
        {"right", 30, Vec2(1, 1), TextHAlignment::Right, Size(300, 100)},
        {"centre", 30, Vec2(0.5f, 0.5f), TextHAlignment::Center, Size(300, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Scene* scene = Scene::create();
        Label* label = Label::createWithSystemFont(c.text, "Helvetica-Bold", c.size, c.dimensions, c.align,
                                                   TextVAlignment::Top);
        label->setAnchorPoint(c.anchor);
        label->setPosition(400, 240);
        scene->addChild(label);
        const Image image = renderScene(scene);
        const Ink ink = inkOf(image);
        ASSERT_TRUE(ink.any());
        const engine::Rect box = label->boundingBox();
        // Inside the box (antialiasing may touch one pixel beyond).
        EXPECT_GE(ink.minX, box.getMinX() - 1);
        EXPECT_LE(ink.maxX, box.getMaxX() + 1);
        EXPECT_GE(ink.minY, box.getMinY() - 1);
        EXPECT_LE(ink.maxY, box.getMaxY() + 1);
        // And filling it across: the ink of a line is nearly as wide as the line's advances.
        float first = 1e9f, last = 0;
        for (const engine::LabelGlyph& g : label->getGlyphs()) {
            first = std::min(first, g.x);
            last = std::max(last, g.x);
        }
        const float lineWidth = last - first;
        EXPECT_GT(ink.maxX - ink.minX, lineWidth * 0.8f);
        // Capitals reach well above the baseline: at least half the font size of ink.
        EXPECT_GT(ink.maxY - ink.minY, c.size * 0.5f);
        if (c.align == TextHAlignment::Right) {
            EXPECT_NEAR(ink.maxX, box.getMaxX(), 4);
        }
        if (c.align == TextHAlignment::Center) {
            EXPECT_NEAR((ink.minX + ink.maxX) / 2, (box.getMinX() + box.getMaxX()) / 2, 3);
        }
    }
}

TEST_F(LabelRenderTest, LabelsGolden) {
    // A bitmap font of two glyphs whose page is two coloured boxes.
    Image page(32, 16, Image::pack(0, 0, 0, 0));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            page.at(x, y) = rendertest::opaque(Color3B(255, 128, 0));
            page.at(16 + x, y) = rendertest::opaque(Color3B(0, 160, 255));
        }
    ASSERT_TRUE(engine::savePngFile(page, fixtures_ + "boxes.png"));
    std::ofstream fnt(fixtures_ + "boxes.fnt");
    fnt << "info face=\"boxes\" size=16\ncommon lineHeight=20 base=16 scaleW=32 scaleH=16 pages=1\n"
           "page id=0 file=\"boxes.png\"\nchars count=2\n"
           "char id=49 x=0 y=0 width=16 height=16 xoffset=0 yoffset=2 xadvance=18 page=0\n"
           "char id=50 x=16 y=0 width=16 height=16 xoffset=1 yoffset=2 xadvance=18 page=0\n";
    fnt.close();

    Scene* scene = Scene::create();
    auto add = [&](Label* label, float x, float y) {
        label->setPosition(x, y);
        scene->addChild(label);
        return label;
    };
    for (int i = 0; i < 3; ++i) {
        const TextHAlignment align[] = {TextHAlignment::Left, TextHAlignment::Center, TextHAlignment::Right};
        add(Label::createWithSystemFont("aligned", "Helvetica-Bold", 24, Size(240, 0), align[i]), 140,
            440.0f - 34.0f * static_cast<float>(i));
    }
    add(Label::createWithSystemFont("a longer text that wraps inside its width", "Helvetica", 20,
                                    Size(220, 0), TextHAlignment::Center),
        140, 250);
    Label* shadow = add(Label::createWithSystemFont("Shadow", "Helvetica-Bold", 36), 560, 420);
    shadow->enableShadow(Size(3, -3), 0.8f);
    shadow->setColor(Color3B(255, 220, 0));
    Label* stroke = add(Label::createWithTTF("Stroke", "common/Font/Helvetica-Bold.ttf", 36), 560, 340);
    stroke->enableStroke(Color3B(200, 0, 0), 2);
    Label* faded = add(Label::createWithSystemFont("faded 50%", "Helvetica", 28), 560, 260);
    faded->setOpacity(128);
    Label* bitmap = add(Label::createWithBMFont("1212\n21", "boxes.fnt", TextHAlignment::Right), 560, 150);
    ASSERT_TRUE(bitmap->isBitmapFontLoaded());
    EXPECT_EQ(bitmap->getContentSize(), Size(72, 40));
    Label* rotated = add(Label::createWithSystemFont("rotated 30", "Helvetica-Bold", 26), 180, 100);
    rotated->setRotation(30);
    const Image image = renderScene(scene);
    // The bitmap glyphs come from the page: the first "1" of the right-aligned first line at its box.
    const Vec2 one = bitmap->convertToWorldSpace(Vec2(8, 40 - 2 - 8));
    EXPECT_TRUE(rendertest::near(at(image, one.x, one.y), Color3B(255, 128, 0)));
    const Vec2 two = bitmap->convertToWorldSpace(Vec2(18 + 1 + 8, 40 - 2 - 8));
    EXPECT_TRUE(rendertest::near(at(image, two.x, two.y), Color3B(0, 160, 255)));
    EXPECT_TRUE(takeWarnings().empty());
    EXPECT_TRUE(matchesGolden(image, "labels"));
}

}  // namespace

// A label whose text changes lays out and draws exactly as a label made with the new text: the same size,
// line height and glyphs, and the same pixels, whatever another label laid out in between.
TEST_F(LabelRenderTest, AChangedTextLaysOutAndDrawsAsAFreshLabel) {
    struct Case {
        const char* before;
        const char* after;
        bool ttf;
        Size dimensions;
        TextHAlignment h;
        TextVAlignment v;
    };
    const Case cases[] = {
        {"9,999", "10,000", false, Size(), TextHAlignment::Left, TextVAlignment::Top},  // a counter grows
        {"10,000", "9", false, Size(), TextHAlignment::Center, TextVAlignment::Top},    // and shrinks
        {"one two three", "one two", false, Size(75, 0), TextHAlignment::Center, TextVAlignment::Top},
        {"two\nlines", "three\nshort\nlines", false, Size(200, 120), TextHAlignment::Right,
         TextVAlignment::Center},
        {"a\nb\nc\n", "abc  ", false, Size(300, 100), TextHAlignment::Center, TextVAlignment::Bottom},
        {"word   ", "   word", false, Size(), TextHAlignment::Right, TextVAlignment::Top},
        {"ab", "abcdefghijklmnopqrstuvwxyz", false, Size(100, 0), TextHAlignment::Left, TextVAlignment::Top},
        {"Stroke", "Strokes and more", true, Size(), TextHAlignment::Left, TextVAlignment::Top},
        {"", "x", false, Size(), TextHAlignment::Left, TextVAlignment::Top},
        {"gone", "", false, Size(), TextHAlignment::Left, TextVAlignment::Top},
    };
    auto make = [](const Case& c, const char* text) {
        return c.ttf
                   ? Label::createWithTTF(text, "common/Font/Helvetica-Bold.ttf", 30, c.dimensions, c.h, c.v)
                   : Label::createWithSystemFont(text, "Helvetica", 24, c.dimensions, c.h, c.v);
    };
    auto draw = [this](Label* label) {
        Scene* scene = Scene::create();
        label->setPosition(400, 240);
        scene->addChild(label);
        return renderScene(scene);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.before + "\" -> \"" + c.after + "\"");
        Label* changed = make(c, c.before);
        // Another label's layout in between: many glyphs, several lines, trailing spaces.
        Label::createWithSystemFont("a long text that wraps\nover lines   ", "Helvetica", 20, Size(90, 0));
        changed->setString(c.after);
        Label* fresh = make(c, c.after);
        EXPECT_EQ(changed->getContentSize(), fresh->getContentSize());
        EXPECT_EQ(changed->getLineHeight(), fresh->getLineHeight());
        const std::vector<engine::LabelGlyph>& a = changed->getGlyphs();
        const std::vector<engine::LabelGlyph>& b = fresh->getGlyphs();
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i) {
            SCOPED_TRACE("glyph " + std::to_string(i));
            EXPECT_EQ(a[i].glyph, b[i].glyph);
            EXPECT_EQ(a[i].x, b[i].x);
            EXPECT_EQ(a[i].y, b[i].y);
        }
        // Kept through both frames: a frame drains the autorelease pool.
        changed->retain();
        fresh->retain();
        const Image drawnChanged = draw(changed);
        const Image drawnFresh = draw(fresh);
        EXPECT_TRUE(drawnChanged.pixels == drawnFresh.pixels);
        changed->release();
        fresh->release();
    }
    EXPECT_TRUE(takeWarnings().empty());
}

namespace {

// A random text of letters, spaces of each kind, newlines, a Latin-1 letter and a wide character.
std::string RandomText(std::mt19937& random) {
    static const char* const kPieces[] = {
        "a", "W", "i", ".", " ", "\t", "\n", "\xc3\xa9", "\xe4\xb8\xad", "\xe3\x80\x80", "7"};
    std::uniform_int_distribution<int> length(0, 24);
    std::uniform_int_distribution<int> piece(0, static_cast<int>(std::size(kPieces)) - 1);
    std::string text;
    for (int n = length(random); n > 0; --n)
        text += kPieces[piece(random)];
    return text;
}

}  // namespace

namespace {

// The layout rules spelled out step by step: paragraphs at newlines, words and space runs measured
// as runs, a word that does not fit after others starts a line (the spaces before it dropped), a word
// wider than the width breaks between its characters, spaces ending a paragraph take room. Left and
// top aligned; the glyphs as (glyph, x, line).
struct Placed {
    unsigned glyph;
    float x;
    std::size_t line;
};
std::vector<Placed> WordWalk(const std::u32string& text, const engine::FontFace& face, float size, float wrap,
                             std::size_t& lineCount) {
    const auto isSpace = [](char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; };
    std::vector<Placed> placed;
    std::size_t line = 0;
    std::size_t lineBegin = 0;
    float lineWidth = 0;
    lineCount = 0;
    const auto endLine = [&] {
        ++lineCount;
        ++line;
        lineBegin = placed.size();
        lineWidth = 0;
    };
    std::size_t i = 0;
    while (i <= text.size() && !text.empty()) {
        float pendingSpace = 0;
        std::vector<std::pair<unsigned, float>> spaces;
        while (i < text.size() && text[i] != U'\n') {
            const bool space = isSpace(text[i]);
            std::vector<std::pair<unsigned, float>> run;
            float runWidth = 0;
            while (i < text.size() && text[i] != U'\n' && isSpace(text[i]) == space) {
                const unsigned glyph = face.glyphIndex(text[i]);
                run.push_back({glyph, runWidth});
                runWidth += face.advance(glyph, size);
                ++i;
            }
            if (space) {
                spaces = run;
                pendingSpace = runWidth;
                continue;
            }
            const bool lineEmpty = placed.size() == lineBegin;
            const bool fits =
                wrap <= 0 || (lineEmpty ? runWidth <= wrap : lineWidth + pendingSpace + runWidth <= wrap);
            if (!fits && !lineEmpty) {
                endLine();
                pendingSpace = 0;
                spaces.clear();
            }
            for (const auto& s : spaces)
                placed.push_back({s.first, lineWidth + s.second, line});
            lineWidth += pendingSpace;
            spaces.clear();
            pendingSpace = 0;
            float start = 0;
            for (std::size_t k = 0; k < run.size(); ++k) {
                const float end = k + 1 < run.size() ? run[k + 1].second : runWidth;
                if (wrap > 0 && placed.size() != lineBegin && lineWidth + (end - start) > wrap &&
                    lineWidth > 0)
                    endLine();
                placed.push_back({run[k].first, lineWidth, line});
                lineWidth += end - start;
                start = end;
            }
        }
        for (const auto& s : spaces)
            placed.push_back({s.first, lineWidth + s.second, line});
        lineWidth += pendingSpace;
        endLine();
        if (i >= text.size()) break;
        ++i;
        if (i == text.size()) {
            endLine();
            break;
        }
    }
    return placed;
}

}  // namespace

TEST_F(LabelRenderTest, LayoutsOfRandomTextsFollowTheWordWalk) {
    std::mt19937 random(51);
    std::uniform_int_distribution<int> widthPick(0, 5);
    static const float kWidths[] = {0, 1, 20, 47.5f, 90, 1.0e7f};
    for (int n = 0; n < 600; ++n) {
        const std::string text = RandomText(random);
        const float width = kWidths[widthPick(random)];
        SCOPED_TRACE("\"" + text + "\" in " + std::to_string(width));
        Label* label = Label::createWithSystemFont(text, "Helvetica", 24, Size(width, 0),
                                                   TextHAlignment::Left, TextVAlignment::Top);
        const engine::FontFace* face = label->getFontFace().get();
        ASSERT_NE(face, nullptr);
        std::u32string decoded;
        for (const char32_t c : engine::decodeUtf8(text))
            decoded += c;
        std::size_t lines = 0;
        const std::vector<Placed> expected = WordWalk(decoded, *face, 24, width, lines);
        EXPECT_EQ(label->getContentSize().height, label->getLineHeight() * static_cast<float>(lines));
        const std::vector<engine::LabelGlyph>& got = label->getGlyphs();
        ASSERT_EQ(got.size(), expected.size());
        const float ascent = face->ascender(24);
        for (std::size_t i = 0; i < got.size(); ++i) {
            const float y = label->getLineHeight() * static_cast<float>(expected[i].line) + ascent;
            EXPECT_EQ(got[i].glyph, expected[i].glyph) << i;
            EXPECT_EQ(std::memcmp(&got[i].x, &expected[i].x, sizeof(float)), 0) << i << ": " << got[i].x;
            EXPECT_EQ(std::memcmp(&got[i].y, &y, sizeof(float)), 0) << i;
        }
    }
    EXPECT_TRUE(takeWarnings().empty());
}

TEST_F(LabelRenderTest, RememberedGlyphsFollowTheSizeAndTheFont) {
    const std::string text = "AW a\xc3\xa9";
    Label* label = Label::createWithSystemFont(text, "Helvetica", 10);
    // A single glyph measures its own advance at every size, in any order of sizes.
    Label* single = Label::createWithSystemFont("W", "Helvetica", 10);
    const engine::FontFace* face = single->getFontFace().get();
    ASSERT_NE(face, nullptr);
    for (const float size : {10.0f, 31.0f, 12.5f, 10.0f, 31.0f}) {
        single->setFontSize(size);
        EXPECT_EQ(single->getContentSize().width, face->advance(face->glyphIndex(U'W'), size)) << size;
    }
    struct Change {
        const char* font;
        float size;
    };
    for (const Change& change : {Change{"Helvetica", 30}, Change{"Helvetica-Bold", 30},
                                 Change{"Helvetica-Bold", 10}, Change{"Helvetica", 10}}) {
        SCOPED_TRACE(std::string(change.font) + " " + std::to_string(change.size));
        label->setFontName(change.font);
        label->setFontSize(change.size);
        // A fresh face knows nothing yet: the label must agree with one laid out from scratch.
        FontCache::getInstance().reset();
        Label* fresh = Label::createWithSystemFont(text, change.font, change.size);
        EXPECT_EQ(label->getContentSize(), fresh->getContentSize());
        const std::vector<engine::LabelGlyph>& a = label->getGlyphs();
        const std::vector<engine::LabelGlyph>& b = fresh->getGlyphs();
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].glyph, b[i].glyph) << i;
            EXPECT_EQ(a[i].x, b[i].x) << i;
            EXPECT_EQ(a[i].y, b[i].y) << i;
        }
    }
    EXPECT_TRUE(takeWarnings().empty());
}
