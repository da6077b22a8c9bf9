#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Engine/Sprites/DrawNode.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/ProgressTimer.h"
#include "Engine/Sprites/Scale9Sprite.h"
#include "Engine/Sprites/Sprite.h"
#include "Engine/Sprites/SpriteBatchNode.h"
#include "Engine/Sprites/SpriteTesting.h"
#include "SpritesTestSupport.h"

namespace {

using engine::Color3B;
using engine::Label;
using engine::ProgressTimer;
using engine::Rect;
using engine::Size;
using engine::Sprite;
using engine::SpriteFrameCache;
using engine::TextHAlignment;
using engine::TextVAlignment;
using engine::Vec2;

class NodesTest : public SpritesTest {
protected:
    void SetUp() override {
        SpritesTest::SetUp();
        ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile(kDiceAtlas));
    }
};

TEST_F(NodesTest, ProgressTimerClampsItsValues) {
    ProgressTimer* bar = ProgressTimer::create(Sprite::createWithSpriteFrameName("dice_01.png"));
    EXPECT_EQ(bar->getContentSize(), Size(64, 64));
    struct Case {
        float set;
        float expected;
    };
    const Case cases[] = {
        {50, 50},        {0, 0},      {100, 100}, {-1, 0},
        {100.5f, 100},   {1e9f, 100}, {-1e9f, 0}, {std::numeric_limits<float>::quiet_NaN(), 0},
        {33.25f, 33.25f}};
    for (const Case& c : cases) {
        bar->setPercentage(c.set);
        EXPECT_EQ(bar->getPercentage(), c.expected) << c.set;
    }
    bar->setMidpoint(Vec2(-2, 0.25f));
    EXPECT_EQ(bar->getMidpoint(), Vec2(0, 0.25f));
    bar->setBarChangeRate(Vec2(1, 3));
    EXPECT_EQ(bar->getBarChangeRate(), Vec2(1, 1));
}

TEST_F(NodesTest, HorizontalBarShowsItsShare) {
    // The battle gauges: bar type, midpoint (0, 0), change rate (1, 0).
    ProgressTimer* bar = ProgressTimer::create(Sprite::createWithSpriteFrameName("dice_01.png"));
    bar->setType(ProgressTimer::Type::Bar);
    bar->setMidpoint(Vec2(0, 0));
    bar->setBarChangeRate(Vec2(1, 0));
    bar->setPercentage(25);
    EXPECT_EQ(bar->getBarShownRect(), Rect(0, 0, 16, 64));
    bar->setMidpoint(Vec2(1, 0));
    EXPECT_EQ(bar->getBarShownRect(), Rect(48, 0, 16, 64));
    bar->setColor(Color3B(1, 2, 3));
    EXPECT_EQ(bar->getSprite()->getColor(), Color3B(1, 2, 3));
}

TEST_F(NodesTest, ProgressToMovesByHostTime) {
    ProgressTimer* bar = ProgressTimer::create(Sprite::createWithSpriteFrameName("dice_01.png"));
    bar->setPercentage(20);
    engine::ProgressTo* to = engine::ProgressTo::create(1.0f, 120);  // the target is clamped to 100
    to->startWithTarget(bar);
    to->step(0.5f);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 60);
    to->step(0.5f);
    EXPECT_TRUE(to->isDone());
    EXPECT_FLOAT_EQ(bar->getPercentage(), 100);
    to->stop();

    engine::ProgressFromTo* fromTo = engine::ProgressFromTo::create(2.0f, 100, 0);
    fromTo->startWithTarget(bar);
    fromTo->step(0.5f);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 75);
    fromTo->stop();

    engine::ProgressTo* lost = engine::ProgressTo::create(1.0f, 50);
    lost->startWithTarget(Sprite::create());
    EXPECT_TRUE(oneWarningAbout("not a progress timer"));
    lost->step(1.0f);
    lost->stop();
    EXPECT_NE(ProgressTimer::create(nullptr), nullptr);
    EXPECT_TRUE(oneWarningAbout("no sprite"));
}

TEST_F(NodesTest, LabelPropertiesRoundTrip) {
    Label* ttf = Label::createWithTTF("Lord", "common/Font/Helvetica-Bold.ttf", 24, Size(360, 0),
                                      TextHAlignment::Center, TextVAlignment::Bottom);
    Label* system = Label::createWithSystemFont("", "Helvetica-Bold", 14);
    Label* bitmap = Label::createWithBMFont("10", "fonts/digits.fnt", TextHAlignment::Right);
    EXPECT_EQ(ttf->getKind(), Label::Kind::TTF);
    EXPECT_EQ(system->getKind(), Label::Kind::System);
    EXPECT_EQ(bitmap->getKind(), Label::Kind::BMFont);
    EXPECT_EQ(ttf->getFontName(), "common/Font/Helvetica-Bold.ttf");
    EXPECT_EQ(ttf->getFontSize(), 24);
    EXPECT_EQ(ttf->getDimensions(), Size(360, 0));
    EXPECT_EQ(ttf->getHorizontalAlignment(), TextHAlignment::Center);
    EXPECT_EQ(ttf->getVerticalAlignment(), TextVAlignment::Bottom);
    EXPECT_EQ(bitmap->getHorizontalAlignment(), TextHAlignment::Right);
    EXPECT_TRUE(takeWarnings().empty());

    for (Label* label : {ttf, system, bitmap}) {
        const std::string text = "병력 1000\nline two";
        label->setString(text);
        EXPECT_EQ(label->getString(), text);
        EXPECT_EQ(engine::testing::labelText(label), text);
        label->setFontSize(18.5f);
        EXPECT_EQ(label->getFontSize(), 18.5f);
        label->setFontSize(-3);
        EXPECT_EQ(label->getFontSize(), 0);
        label->setDimensions(Size(100, 40));
        EXPECT_EQ(label->getDimensions(), Size(100, 40));
        EXPECT_EQ(label->getContentSize(), Size(100, 40));
        label->setHorizontalAlignment(TextHAlignment::Left);
        label->setVerticalAlignment(TextVAlignment::Center);
        EXPECT_EQ(label->getHorizontalAlignment(), TextHAlignment::Left);
        EXPECT_EQ(label->getVerticalAlignment(), TextVAlignment::Center);
        label->setColor(Color3B(255, 200, 0));
        EXPECT_EQ(label->getColor(), Color3B(255, 200, 0));
        EXPECT_FALSE(label->isShadowEnabled());
        label->enableShadow(Size(2, -2), 0.5f, 1);
        EXPECT_TRUE(label->isShadowEnabled());
        EXPECT_EQ(label->getShadowOffset(), Size(2, -2));
        EXPECT_EQ(label->getShadowOpacity(), 0.5f);
        label->disableShadow();
        EXPECT_FALSE(label->isShadowEnabled());
        label->enableStroke(Color3B(0, 0, 0), 2);
        EXPECT_TRUE(label->isStrokeEnabled());
        EXPECT_EQ(label->getStrokeSize(), 2);
        label->disableStroke();
        EXPECT_FALSE(label->isStrokeEnabled());
    }
    std::string out = "stale";
    EXPECT_FALSE(engine::testing::readLabelText(Sprite::create(), out));
    EXPECT_EQ(out, "");
}

TEST_F(NodesTest, LabelWithAMissingFontMeasuresByEstimate) {
    // A TrueType file that does not exist: a warning, then half the font size per character and one
    // font size per line.
    Label* missing = Label::createWithTTF("abcd", "common/Font/Missing.ttf", 20);
    EXPECT_TRUE(oneWarningAbout("not found"));
    EXPECT_TRUE(missing->isFontMissing());
    EXPECT_EQ(missing->getContentSize(), Size(40, 20));
    missing->setString("ab\n가나다라마");
    EXPECT_EQ(missing->getContentSize(), Size(50, 40));
    missing->setDimensions(Size(300, 0));
    EXPECT_EQ(missing->getContentSize(), Size(300, 40));
    missing->setString("");
    EXPECT_EQ(missing->getContentSize(), Size(300, 0));
    // A set width wraps inside a word only when the word alone is wider: three 10-point characters fit in 30.
    missing->setDimensions(Size(30, 0));
    missing->setString("abcdefgh");
    EXPECT_EQ(missing->getContentSize(), Size(30, 60));
    EXPECT_TRUE(takeWarnings().empty()) << "the missing file is reported once";

    // A shipped font is found and is not missing.
    Label* shipped = Label::createWithSystemFont("abcd", "Helvetica-Bold", 20);
    EXPECT_FALSE(shipped->isFontMissing());
    EXPECT_TRUE(takeWarnings().empty());
}

TEST_F(NodesTest, BitmapLabelSizes) {
    // A bitmap font: glyph advances and the font's line height; glyphs it lacks are reported.
    Label* bitmap = Label::createWithBMFont("10n", "fonts/digits.fnt");
    ASSERT_TRUE(bitmap->isBitmapFontLoaded());
    EXPECT_EQ(bitmap->getContentSize(), Size(7 + 11 + 12, 24));
    EXPECT_TRUE(bitmap->getMissingGlyphs().empty());
    bitmap->setString("no가");
    EXPECT_EQ(bitmap->getMissingGlyphs(), (std::vector<char32_t>{U'o'}));
    bitmap->setString("1010");
    bitmap->setMaxLineWidth(20);
    EXPECT_EQ(bitmap->getContentSize(), Size(18, 48));
}

TEST_F(NodesTest, MissingOrBrokenBitmapFontWarns) {
    struct Case {
        const char* file;
        const char* warning;
    };
    const Case cases[] = {
        {"fonts/gone.fnt", "not found"}, {"fonts/no_common.fnt", "malformed"}, {"", "without"}};
    for (const Case& c : cases) {
        Label* label = Label::createWithBMFont("12", c.file);
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(oneWarningAbout(c.warning)) << c.file;
        EXPECT_FALSE(label->isBitmapFontLoaded());
        EXPECT_EQ(label->getString(), "12");
        EXPECT_TRUE(label->getMissingGlyphs().empty());
    }
}

TEST_F(NodesTest, Utf8Decoding) {
    struct Case {
        std::string text;
        std::vector<char32_t> expected;
    };
    const Case cases[] = {
        {"a", {U'a'}},
        {"\xea\xb0\x80", {0xac00}},
        {"\xf0\x9f\x8e\xb2", {0x1f3b2}},
        {"\xea\xb0", {0xfffd, 0xfffd}},              // truncated
        {"\xc0\xaf", {0xfffd, 0xfffd}},              // overlong
        {"\xed\xa0\x80", {0xfffd, 0xfffd, 0xfffd}},  // surrogate
        {"\xff"
         "a",
         {0xfffd, U'a'}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::decodeUtf8(c.text), c.expected) << c.text;
}

TEST_F(NodesTest, Scale9SpriteSlices) {
    auto* panel = engine::Scale9Sprite::createWithSpriteFrameName("dice_01.png", Rect(16, 16, 32, 32));
    EXPECT_EQ(panel->getOriginalSize(), Size(64, 64));
    EXPECT_EQ(panel->getPreferredSize(), Size(64, 64));
    EXPECT_EQ(engine::testing::displayedFrameName(panel), "dice_01.png");
    struct Case {
        Size preferred;
        float columns[3];
        float rows[3];
    };
    const Case cases[] = {
        {{200, 100}, {16, 168, 16}, {16, 68, 16}},
        {{32, 64}, {16, 0, 16}, {16, 32, 16}},
        {{16, 8}, {8, 0, 8}, {4, 0, 4}},  // smaller than the corners: they shrink
    };
    for (const Case& c : cases) {
        panel->setPreferredSize(c.preferred);
        EXPECT_EQ(panel->getContentSize(), c.preferred);
        float columns[3], rows[3];
        panel->getSliceSizes(columns, rows);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(columns[i], c.columns[i]) << c.preferred.width << " column " << i;
            EXPECT_EQ(rows[i], c.rows[i]) << c.preferred.height << " row " << i;
        }
    }
    // Empty insets: the middle third.
    auto* plain = engine::Scale9Sprite::createWithSpriteFrameName("dice_03.png");
    EXPECT_EQ(plain->getEffectiveCapInsets(), Rect(40.0f / 3, 64.0f / 3, 40.0f / 3, 64.0f / 3));
    // A new frame keeps the preferred size.
    panel->setPreferredSize(Size(120, 30));
    EXPECT_TRUE(panel->setSpriteFrame("dice_04.png"));
    EXPECT_EQ(panel->getPreferredSize(), Size(120, 30));
    EXPECT_TRUE(takeWarnings().empty());

    auto* missing = engine::Scale9Sprite::createWithSpriteFrameName("frame_input_m.png");
    ASSERT_NE(missing, nullptr);
    EXPECT_TRUE(oneWarningAbout("frame_input_m.png"));
    missing->setPreferredSize(Size(200, 40));
    EXPECT_EQ(missing->getPreferredSize(), Size(200, 40));
    EXPECT_EQ(missing->getSpriteFrame(), nullptr);
    auto* fromFile = engine::Scale9Sprite::create("images/bg.png");
    EXPECT_EQ(fromFile->getPreferredSize(), Size(40, 30));
    auto* noFile = engine::Scale9Sprite::create("images/gone.png");
    ASSERT_NE(noFile, nullptr);
    EXPECT_TRUE(oneWarningAbout("images/gone.png"));
    EXPECT_EQ(noFile->getPreferredSize(), Size());
}

TEST_F(NodesTest, BatchNodeWarnsAboutForeignChildren) {
    auto* batch = engine::SpriteBatchNode::create("common/Atlas/dice_set.png", 1);
    ASSERT_NE(batch->getTexture(), nullptr);
    EXPECT_EQ(batch->getCapacity(), 1u);
    Sprite* own = Sprite::createWithSpriteFrameName("dice_01.png");
    batch->addChild(own);
    EXPECT_TRUE(takeWarnings().empty());
    EXPECT_EQ(batch->getMismatchCount(), 0u);

    struct Case {
        engine::Node* child;
        const char* warning;
    };
    const Case cases[] = {
        {Sprite::create("images/bg.png"), "not the batch texture"},
        {engine::Node::create(), "not a sprite"},
        {Label::createWithSystemFont("x", "Arial", 10), "not a sprite"},
    };
    for (const Case& c : cases) {
        batch->addChild(c.child, 2, 7);
        EXPECT_TRUE(oneWarningAbout(c.warning));
        EXPECT_EQ(c.child->getParent(), batch);  // still added, as built
        EXPECT_EQ(c.child->getTag(), 7);
    }
    EXPECT_EQ(batch->getMismatchCount(), 3u);
    EXPECT_EQ(batch->getChildrenCount(), 4u);

    auto* orphan = engine::SpriteBatchNode::create("common/Atlas/none.png");
    ASSERT_NE(orphan, nullptr);
    EXPECT_TRUE(oneWarningAbout("none.png"));
    EXPECT_EQ(orphan->getTexture(), nullptr);
}

TEST_F(NodesTest, DrawNodeRecordsShapes) {
    auto* draw = engine::DrawNode::create();
    const std::vector<Vec2> pentagon = {{0, 10}, {9, 3}, {6, -8}, {-6, -8}, {-9, 3}};
    const engine::Color4F fill(1.0f, 0.5f, 0.0f, 0.6f);
    const engine::Color4F border(1.0f, 0.5f, 0.0f, 1.0f);
    draw->drawPolygon(pentagon, fill, 0.5f, border);
    draw->drawDot(Vec2(1, 1), 3, border);
    draw->drawSegment(Vec2(0, 0), Vec2(5, 5), -1, fill);
    draw->drawPolygon(pentagon.data(), 2, fill, 1, border);
    EXPECT_TRUE(oneWarningAbout("3 corners"));
    draw->drawPolygon(nullptr, 5, fill, 1, border);
    EXPECT_TRUE(oneWarningAbout("3 corners"));

    const auto& shapes = draw->getShapes();
    ASSERT_EQ(shapes.size(), 3u);
    EXPECT_EQ(shapes[0].kind, engine::DrawNode::ShapeKind::Polygon);
    EXPECT_EQ(shapes[0].points, pentagon);
    EXPECT_EQ(shapes[0].fillColor, fill);
    EXPECT_EQ(shapes[0].borderWidth, 0.5f);
    EXPECT_EQ(shapes[0].borderColor, border);
    EXPECT_EQ(shapes[1].kind, engine::DrawNode::ShapeKind::Dot);
    EXPECT_EQ(shapes[1].points, std::vector<Vec2>{Vec2(1, 1)});
    EXPECT_EQ(shapes[1].borderWidth, 3);
    EXPECT_EQ(shapes[2].kind, engine::DrawNode::ShapeKind::Segment);
    EXPECT_EQ(shapes[2].borderWidth, 0);
    draw->clear();
    EXPECT_TRUE(draw->getShapes().empty());
}

TEST_F(NodesTest, FrameLookupRecorder) {
    SpriteFrameCache::getInstance().getSpriteFrameByName("before.png");
    takeWarnings();
    {
        engine::testing::FrameLookupRecorder recorder;
        EXPECT_TRUE(recorder.lookups().empty());
        Sprite::createWithSpriteFrameName("dice_01.png");
        Sprite::createWithSpriteFrameName("in_button_01.png");
        SpriteFrameCache::getInstance().hasSpriteFrame("fl_default.png");
        EXPECT_EQ(recorder.names(),
                  (std::vector<std::string>{"dice_01.png", "in_button_01.png", "fl_default.png"}));
        EXPECT_EQ(recorder.missing(), (std::vector<std::string>{"in_button_01.png", "fl_default.png"}));
        EXPECT_TRUE(recorder.wasAsked("fl_default.png"));
        EXPECT_FALSE(recorder.wasAsked("before.png"));
        recorder.clear();
        EXPECT_TRUE(recorder.names().empty());
    }
    EXPECT_FALSE(SpriteFrameCache::getInstance().isRecording());
    EXPECT_EQ(engine::testing::displayedFrameName(engine::Node::create()), "");
}

}  // namespace
