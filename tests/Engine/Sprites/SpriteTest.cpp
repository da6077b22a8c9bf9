#include <string>

#include "Engine/Sprites/Sprite.h"
#include "Engine/Sprites/SpriteTesting.h"
#include "SpritesTestSupport.h"

namespace {

using engine::Color3B;
using engine::Rect;
using engine::Size;
using engine::Sprite;
using engine::SpriteFrame;
using engine::SpriteFrameCache;
using engine::Vec2;

class SpriteTest : public SpritesTest {
protected:
    void SetUp() override {
        SpritesTest::SetUp();
        ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile(kDiceAtlas));
    }
    static SpriteFrame* frame(const char* name) {
        return SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    }
};

TEST_F(SpriteTest, ContentSizeFollowsTheFrame) {
    struct Case {
        const char* name;
        Size contentSize;
        bool rotated;
    };
    const Case cases[] = {
        {"dice_01.png", {64, 64}, false},
        {"dice_02.png", {64, 64}, false},  // trimmed: the untrimmed size counts
        {"dice_03.png", {40, 64}, true},
    };
    for (const Case& c : cases) {
        Sprite* sprite = Sprite::createWithSpriteFrameName(c.name);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getContentSize(), c.contentSize) << c.name;
        EXPECT_EQ(sprite->isTextureRectRotated(), c.rotated) << c.name;
        EXPECT_EQ(sprite->getTextureRect(), frame(c.name)->getRect()) << c.name;
        EXPECT_TRUE(sprite->isFrameDisplayed(frame(c.name))) << c.name;
        EXPECT_EQ(sprite->getDisplayFrameName(), c.name);
        EXPECT_EQ(engine::testing::displayedFrameName(sprite), c.name);
    }
    EXPECT_EQ(Sprite::createWithSpriteFrameName("dice_02.png")->getOffsetPosition(), Vec2(1, -1));
    EXPECT_TRUE(takeWarnings().empty());
}

TEST_F(SpriteTest, MissingFrameGivesAnEmptySpriteAndAWarning) {
    Sprite* sprite = Sprite::createWithSpriteFrameName("dice_99.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(oneWarningAbout("dice_99.png"));
    EXPECT_EQ(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size());
    EXPECT_EQ(sprite->getDisplayFrameName(), "");
    // A missing frame on an existing sprite leaves it as it was.
    sprite = Sprite::createWithSpriteFrameName("dice_01.png");
    sprite->setSpriteFrame("dice_98.png");
    EXPECT_TRUE(oneWarningAbout("dice_98.png"));
    EXPECT_EQ(sprite->getDisplayFrameName(), "dice_01.png");
    EXPECT_FALSE(sprite->initWithSpriteFrameName("dice_97.png"));
    EXPECT_TRUE(oneWarningAbout("dice_97.png"));
    EXPECT_EQ(sprite->getContentSize(), Size(64, 64));
    EXPECT_NE(Sprite::createWithSpriteFrame(nullptr), nullptr);
    EXPECT_TRUE(oneWarningAbout("no frame"));
}

TEST_F(SpriteTest, MissingFileGivesAnEmptySpriteAndAWarning) {
    Sprite* sprite = Sprite::create("images/gone.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(oneWarningAbout("images/gone.png"));
    EXPECT_EQ(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size());

    sprite = Sprite::create("images/bg.png");
    ASSERT_NE(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(40, 30));
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 40, 30));
    EXPECT_EQ(Sprite::create("images/bg.png", Rect(5, 5, 10, 12))->getContentSize(), Size(10, 12));
}

TEST_F(SpriteTest, ReinitialisingResetsAnchorColourAndOpacityButSetFrameDoesNot) {
    Sprite* sprite = Sprite::createWithSpriteFrameName("dice_01.png");
    sprite->setAnchorPoint(Vec2(0.5f, 0));
    sprite->setColor(Color3B(10, 20, 30));
    sprite->setOpacity(40);
    sprite->setFlipX(true);

    sprite->setDisplayFrame(frame("dice_03.png"));
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0));
    EXPECT_EQ(sprite->getColor(), Color3B(10, 20, 30));
    EXPECT_EQ(sprite->getOpacity(), 40);
    EXPECT_TRUE(sprite->isFlipX());
    EXPECT_EQ(sprite->getDisplayFrameName(), "dice_03.png");
    EXPECT_FALSE(sprite->isFrameDisplayed(frame("dice_01.png")));

    ASSERT_TRUE(sprite->initWithSpriteFrame(frame("dice_04.png")));
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(sprite->getColor(), Color3B(255, 255, 255));
    EXPECT_EQ(sprite->getOpacity(), 255);
    EXPECT_FALSE(sprite->isFlipX());
    EXPECT_EQ(sprite->getDisplayFrameName(), "dice_04.png");
}

TEST_F(SpriteTest, CropKeepsOrSetsTheRotatedFlag) {
    // The game's crops: the middle of a frame's width, a window of a fixed height about the middle,
    // and an origin moved down the texture with a shorter height.
    struct Case {
        const char* frame;
        Rect crop;
        bool keepRotation;
        Size contentSize;
        bool rotated;
    };
    const Case cases[] = {
        {"dice_01.png", {12, 0, 40, 64}, true, {40, 64}, false},
        {"dice_03.png", {128, 12, 40, 40}, true, {40, 40}, true},
        {"dice_03.png", {128, 0, 20, 64}, false, {20, 64}, false},
        {"dice_04.png", {192, 24, 64, 24}, true, {64, 24}, false},
        {"dice_01.png", {0, 0, -5, 10}, true, {0, 10}, false},  // negative sizes are taken as 0
    };
    for (const Case& c : cases) {
        Sprite* sprite = Sprite::createWithSpriteFrameName(c.frame);
        SpriteFrame* f = frame(c.frame);
        if (c.keepRotation) {
            sprite->setTextureRect(c.crop, f->isRotated(), c.crop.size);
        } else {
            sprite->setTextureRect(c.crop, false, c.crop.size);
        }
        EXPECT_EQ(sprite->getContentSize(), c.contentSize) << c.frame;
        EXPECT_EQ(sprite->isTextureRectRotated(), c.rotated) << c.frame;
        EXPECT_EQ(sprite->getTexture(), f->getTexture()) << c.frame;
        // The crop still shows the frame's picture.
        EXPECT_EQ(sprite->getDisplayFrameName(), c.frame);
        EXPECT_FALSE(sprite->isFrameDisplayed(f)) << c.frame;
    }
    takeWarnings();
    // The plain form keeps the current rotation.
    Sprite* rotated = Sprite::createWithSpriteFrameName("dice_03.png");
    rotated->setTextureRect(Rect(130, 0, 30, 50));
    EXPECT_TRUE(rotated->isTextureRectRotated());
    EXPECT_EQ(rotated->getContentSize(), Size(30, 50));
}

TEST_F(SpriteTest, ReinitialiseOnItsOwnTextureWithAFrameRectangle) {
    // As the portraits do: the sprite's texture, the frame's rectangle narrowed about its centre, and
    // the frame's rotation flag.
    Sprite* sprite = Sprite::createWithSpriteFrameName("dice_01.png");
    SpriteFrame* f = frame("dice_03.png");
    Rect r = f->getRect();
    r.origin.x += (r.size.width - 20) / 2;
    r.size.width = 20;
    ASSERT_TRUE(sprite->initWithTexture(sprite->getTexture(), r, f->isRotated()));
    EXPECT_EQ(sprite->getTextureRect(), Rect(138, 0, 20, 64));
    EXPECT_TRUE(sprite->isTextureRectRotated());
    EXPECT_EQ(sprite->getContentSize(), Size(20, 64));
    EXPECT_EQ(sprite->getDisplayFrameName(), "");
    EXPECT_FALSE(sprite->initWithTexture(nullptr, r, false));
    EXPECT_TRUE(oneWarningAbout("no texture"));
}

TEST_F(SpriteTest, DisplayFrameCopiesWhatIsShown) {
    Sprite* sprite = Sprite::createWithSpriteFrameName("dice_02.png");
    SpriteFrame* copy = sprite->displayFrame();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, frame("dice_02.png"));
    EXPECT_EQ(copy->getName(), "dice_02.png");
    Sprite* other = Sprite::create();
    other->setDisplayFrame(copy);
    EXPECT_TRUE(other->isFrameDisplayed(frame("dice_02.png")));
    EXPECT_EQ(other->getContentSize(), Size(64, 64));
}

}  // namespace
