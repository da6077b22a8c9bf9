// The draw pass: transforms, opacity and tint, scale-9 slices, clipping, determinism, placeholders and
// the director's frame rendering. Each scene is checked against the node geometry pixel by pixel where
// the expected colour follows from it, and against a golden image for the whole picture.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "Engine/Controls/ScrollView.h"
#include "Engine/Scene/Layer.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Scale9Sprite.h"
#include "Engine/Sprites/Sprite.h"
#include "Engine/Sprites/Texture.h"
#include "RenderTestSupport.h"

namespace {

using engine::Director;
using engine::Label;
using engine::LayerColor;
using engine::Node;
using engine::Rect;
using engine::Renderer;
using engine::Scale9Sprite;
using engine::Scene;
using engine::Sprite;
using rendertest::Color3B;
using rendertest::Image;
using rendertest::kBlue;
using rendertest::kGreen;
using rendertest::kRed;
using rendertest::kYellow;
using rendertest::near;
using rendertest::RenderTest;
using rendertest::Size;
using rendertest::Vec2;

// Adds nothing of its own to RenderTest. The tests below take the fixtures_ folder, harness_,
// renderScene and takeWarnings from it, and they also reach singletons such as the director and
// the texture cache, so a test that changes one of those has to put it back.
class DrawPassTest : public RenderTest {};

// One combination of node settings for the transform grid. A negative scale mirrors through the
// node's transform, while flipX and flipY mirror the picture inside the node's box, so the two
// kinds of mirroring are covered separately.
struct TransformCase {
    Vec2 anchor;
    float scaleX, scaleY;
    float rotation;
    bool flipX, flipY;
};

// Builds the full product of 3 anchors, 2 scales, 2 rotations and 3 flips, which is 36 cases. That
// exactly fills the 9 x 4 grid the test lays them out in; a 37th case would get row 36 / 9 = 4 and
// a centre at y = 540, above the 480-high picture.
std::vector<TransformCase> transformCases() {
    std::vector<TransformCase> cases;
    for (const Vec2& anchor : {Vec2(0, 0), Vec2(0.5f, 0.5f), Vec2(1, 1)})
        for (const auto& scale : {std::pair<float, float>(1.5f, 1.5f), std::pair<float, float>(-1.0f, 1.25f)})
            for (float rotation : {0.0f, 60.0f})
                for (int flip = 0; flip < 3; ++flip)
                    cases.push_back({anchor, scale.first, scale.second, rotation, flip == 1, flip == 2});
    return cases;
}

// A point of the picture (pixels, y down from its top-left) in the sprite's node space.
Vec2 pictureToNode(const Sprite* sprite, float px, float py) {
    // Node space has y up from the bottom of the 40 x 32 picture, so y turns over first, and then
    // each flip mirrors the point within the box. For example, picture point (6, 5) becomes (6,
    // 27), and with flipX it becomes (34, 27).
    float x = px;
    float y = 32 - py;
    if (sprite->isFlippedX()) x = 40 - x;
    if (sprite->isFlippedY()) y = 32 - y;
    return Vec2(x, y);
}

// Draws every case in one frame, then looks for each coloured quadrant where the node's own
// geometry says it must be. The expected place comes from convertToWorldSpace and not from the
// renderer, so a renderer that disagrees with the nodes fails here.
TEST_F(DrawPassTest, AnchorScaleRotationAndFlipPlaceEveryQuadrant) {
    Scene* scene = Scene::create();
    const std::vector<TransformCase> cases = transformCases();
    std::vector<Sprite*> sprites;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const TransformCase& c = cases[i];
        Sprite* sprite = Sprite::createWithSpriteFrameName("quad.png");
        sprite->setAnchorPoint(c.anchor);
        sprite->setScale(c.scaleX, c.scaleY);
        sprite->setRotation(c.rotation);
        sprite->setFlipX(c.flipX);
        sprite->setFlipY(c.flipY);
        // Centre the transformed box in its cell of a 9 x 4 grid.
        const Vec2 cell(88.0f * static_cast<float>(i % 9) + 44, 120.0f * static_cast<float>(i / 9) + 60);
        // The box is read before a position is set, so it is relative to the origin and its centre
        // is the offset to take away. For case 0 (anchor 0,0, scale 1.5, no rotation) the box is
        // 60 x 48 with its centre at (30, 24), and the cell centre (44, 60) gives position (14,
        // 36). Setting the position first would shift the box and put the sprite in the wrong
        // place.
        const Rect box = sprite->boundingBox();
        sprite->setPosition(cell -
                            Vec2(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2));
        scene->addChild(sprite);
        sprites.push_back(sprite);
    }
    const Image image = renderScene(scene);
    struct Probe {
        float px, py;
        Color3B colour;
    };
    // One point per quadrant, 6 pixels in from the sides and 5 from the top or bottom of the
    // picture. Staying near the corners keeps the points clear of the lines where two quadrants
    // meet, where smoothing would mix their colours.
    const Probe probes[] = {{6, 5, kRed}, {34, 5, kGreen}, {6, 27, kBlue}, {34, 27, kYellow}};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const TransformCase& c = cases[i];
        for (const Probe& p : probes) {
            // The flip is undone in node space first, and the node's anchor, scale and rotation
            // then carry the point into the scene. This order lets one table of probes serve all
            // the cases.
            const Vec2 world = sprites[i]->convertToWorldSpace(pictureToNode(sprites[i], p.px, p.py));
            EXPECT_TRUE(near(at(image, world.x, world.y), p.colour))
                << "case " << i << ": anchor (" << c.anchor.x << "," << c.anchor.y << ") scale " << c.scaleX
                << "x" << c.scaleY << " rotation " << c.rotation << " flip " << c.flipX << c.flipY
                << ", probe (" << p.px << "," << p.py << ")";
        }
    }
    EXPECT_TRUE(matchesGolden(image, "transforms"));
}

// However a frame is stored in the atlas, the sprite must look and measure like the untrimmed,
// upright picture. The same four picture points are probed on all three frames.
TEST_F(DrawPassTest, RotatedAndTrimmedAtlasFramesShowThePicture) {
    Scene* scene = Scene::create();
    struct FrameCase {
        const char* frame;
        bool wholePicture;  // false: only the red quadrant exists (trimmed)
    };
    const FrameCase cases[] = {{"quad.png", true}, {"quad_rot.png", true}, {"quad_trim.png", false}};
    std::vector<Sprite*> sprites;
    for (int i = 0; i < 3; ++i) {
        Sprite* sprite = Sprite::createWithSpriteFrameName(cases[i].frame);
        // The trimmed and the rotated frame must still report the full 40 x 32. Anchoring and
        // layout rest on this size, and so do the probes below, which convert points measured in
        // the whole picture.
        EXPECT_EQ(sprite->getContentSize(), Size(40, 32)) << cases[i].frame;
        sprite->setScale(2);
        sprite->setPosition(150.0f + 200.0f * static_cast<float>(i), 240);
        scene->addChild(sprite);
        sprites.push_back(sprite);
    }
    const Image image = renderScene(scene);
    for (int i = 0; i < 3; ++i) {
        // Takes a point in picture pixels, y down, and turns it into node space by 32 - py. No
        // flip is handled because none of these sprites is flipped.
        auto colourAt = [&](float px, float py) {
            const Vec2 world = sprites[i]->convertToWorldSpace(Vec2(px, 32 - py));
            return at(image, world.x, world.y);
        };
        EXPECT_TRUE(near(colourAt(6, 5), kRed)) << cases[i].frame;
        // The black background. Where the trimmed frame has no pixels, the background must show
        // through instead of a neighbour from the atlas or a stretched red quadrant.
        const Color3B none(0, 0, 0);
        EXPECT_TRUE(near(colourAt(34, 5), cases[i].wholePicture ? kGreen : none)) << cases[i].frame;
        EXPECT_TRUE(near(colourAt(6, 27), cases[i].wholePicture ? kBlue : none)) << cases[i].frame;
        EXPECT_TRUE(near(colourAt(34, 27), cases[i].wholePicture ? kYellow : none)) << cases[i].frame;
    }
    EXPECT_TRUE(matchesGolden(image, "atlas_frames"));
}

// Compares the drawn colour and the reported opacity with values multiplied by hand, for each mix
// of cascade flags in the table and for a deeper chain.
TEST_F(DrawPassTest, OpacityAndTintCascadeAsTheNodesSay) {
    // Both cascade flags are set on the child, not on the parent: in this engine it is the
    // receiving node that says whether its parent's values reach it.
    struct Case {
        std::uint8_t parentOpacity;
        Color3B parentColour;
        std::uint8_t childOpacity;
        Color3B childColour;
        bool cascadeOpacity, cascadeColour;
    };
    const Color3B white(255, 255, 255);
    const Case cases[] = {
        {255, white, 255, white, false, false},                // as drawn
        {128, Color3B(255, 0, 0), 255, white, false, false},   // a parent's values do not reach a child
        {128, white, 255, white, true, false},                 // cascaded opacity
        {255, Color3B(0, 255, 255), 255, white, false, true},  // cascaded tint
        {128, Color3B(0, 255, 255), 200, Color3B(255, 128, 255), true, true},  // both, multiplied
        {0, white, 255, white, true, true},                    // a transparent parent hides the child
        {255, white, 64, Color3B(255, 255, 0), false, false},  // the child's own values
    };
    Scene* scene = Scene::create();
    std::vector<Sprite*> children;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        Node* parent = Node::create();
        parent->setOpacity(c.parentOpacity);
        parent->setColor(c.parentColour);
        parent->setPosition(60.0f + 100.0f * static_cast<float>(i), 240);
        Sprite* child = Sprite::createWithSpriteFrameName("quad.png");
        child->setOpacity(c.childOpacity);
        child->setColor(c.childColour);
        child->setCascadeOpacityEnabled(c.cascadeOpacity);
        child->setCascadeColorEnabled(c.cascadeColour);
        child->setScale(2);
        parent->addChild(child);
        scene->addChild(parent);
        children.push_back(child);
    }
    // A chain of three cascading nodes multiplies all three.
    Node* top = Node::create();
    // The top node sets no cascade flag, since it has nothing to take over from above; middle and
    // leaf each need their own for the product to reach the leaf.
    top->setOpacity(128);
    top->setPosition(400, 100);
    Node* middle = Node::create();
    middle->setOpacity(128);
    middle->setCascadeOpacityEnabled(true);
    Sprite* leaf = Sprite::createWithSpriteFrameName("quad.png");
    leaf->setCascadeOpacityEnabled(true);
    leaf->setScale(2);
    middle->addChild(leaf);
    top->addChild(middle);
    scene->addChild(top);

    const Image image = renderScene(scene);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // Whole-number division drops the fraction, as the displayed opacity is expected to. The
        // case with both cascades gives 200 * 128 / 255 = 100.
        const int opacity = c.cascadeOpacity ? c.childOpacity * c.parentOpacity / 255 : c.childOpacity;
        Color3B tint = c.childColour;
        if (c.cascadeColour) {
            // The tint multiplies channel by channel. In the case with both cascades, (255, 128,
            // 255) under a parent of (0, 255, 255) becomes (0, 128, 255), and at opacity 100 the
            // yellow quadrant should then show as (0, 50, 0).
            tint = Color3B(static_cast<std::uint8_t>(tint.r * c.parentColour.r / 255),
                           static_cast<std::uint8_t>(tint.g * c.parentColour.g / 255),
                           static_cast<std::uint8_t>(tint.b * c.parentColour.b / 255));
        }
        // The yellow quadrant (255, 255, 0), tinted, over black.
        const Color3B expected(static_cast<std::uint8_t>(tint.r * opacity / 255),
                               static_cast<std::uint8_t>(tint.g * opacity / 255), 0);
        // Node space has y up, so (34, 5) is the lower right of the picture, the yellow quadrant.
        // Yellow has no blue, which is why the expected blue is 0 whatever the tint.
        const Vec2 world = children[i]->convertToWorldSpace(Vec2(34, 5));
        EXPECT_TRUE(near(at(image, world.x, world.y), expected)) << "case " << i;
        // The reported opacity is compared exactly, unlike the pixel, so a change in how the nodes
        // round would show here first.
        EXPECT_EQ(children[i]->getDisplayedOpacity(), opacity) << "case " << i;
    }
    const Vec2 leafPoint = leaf->convertToWorldSpace(Vec2(34, 5));
    // 128 * 128 / 255 is 64 at the middle node, and the leaf's own 255 leaves it at 64, so yellow
    // over black gives (64, 64, 0).
    EXPECT_TRUE(near(at(image, leafPoint.x, leafPoint.y), Color3B(64, 64, 0)));
    EXPECT_TRUE(matchesGolden(image, "cascade"));
}

// The insets cut the 30 x 30 picture into nine 10 x 10 parts. The sizes cover the natural size,
// stretching along one axis, stretching along both, and a box too small for its corners.
TEST_F(DrawPassTest, Scale9KeepsCornersAndStretchesEdgesAtEverySize) {
    // 16 x 12 is smaller than two 10-pixel corners in both directions, so the corners have to give
    // way there and all four must still be visible.
    const Size sizes[] = {Size(30, 30), Size(120, 30), Size(30, 100), Size(160, 90), Size(16, 12)};
    Scene* scene = Scene::create();
    std::vector<Scale9Sprite*> sprites;
    float x = 20;
    for (const Size& size : sizes) {
        Scale9Sprite* nine = Scale9Sprite::create("nine.png", Rect(0, 0, 30, 30), Rect(10, 10, 10, 10));
        nine->setPreferredSize(size);
        nine->setAnchorPoint(Vec2(0, 0));
        nine->setPosition(x, 150);
        // Leaves 20 pixels between neighbours, so the check 4 pixels to the right of each box
        // falls on bare background and not on the next sprite.
        x += size.width + 20;
        scene->addChild(nine);
        sprites.push_back(nine);
    }
    const Image image = renderScene(scene);
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        // With the anchor at (0, 0), the position is the box's lower left corner, and the probes
        // below can be added straight to it.
        const Vec2 o = sprites[i]->getPosition();
        const Size s = sizes[i];
        // Comes to 3 for each size listed, which lies inside the corner even in the 16 x 12 box.
        // The quarter of the width takes over only for boxes narrower than 12.
        const float in = std::min(3.0f, s.width / 4);
        EXPECT_TRUE(near(at(image, o.x + in, o.y + s.height - in), kRed)) << "top-left, size " << i;
        EXPECT_TRUE(near(at(image, o.x + s.width - in, o.y + s.height - in), kGreen))
            << "top-right, size " << i;
        EXPECT_TRUE(near(at(image, o.x + in, o.y + in), kBlue)) << "bottom-left, size " << i;
        EXPECT_TRUE(near(at(image, o.x + s.width - in, o.y + in), kYellow)) << "bottom-right, size " << i;
        // The centre and edge colours are checked only where both sides hold at least the natural
        // 30 pixels. The 16 x 12 box has no room for a middle part between its corners.
        if (s.width >= 30 && s.height >= 30) {
            EXPECT_TRUE(near(at(image, o.x + s.width / 2, o.y + s.height / 2), Color3B(128, 128, 128)))
                << "centre, size " << i;
            EXPECT_TRUE(near(at(image, o.x + s.width / 2, o.y + 3), Color3B(255, 255, 255)))
                << "edge, size " << i;
        }
        // Nothing outside the box.
        EXPECT_TRUE(near(at(image, o.x + s.width + 4, o.y + s.height / 2), Color3B(0, 0, 0))) << "size " << i;
    }
    EXPECT_TRUE(matchesGolden(image, "scale9"));
}

// The same scene is built and drawn with clipping on and off. The second pass shows that the
// content really reaches the probed points, so black in the first pass can only come from
// clipping.
TEST_F(DrawPassTest, ScrollViewClipsItsContainerToTheView) {
    for (bool clipping : {true, false}) {
        SCOPED_TRACE(clipping ? "clipping" : "not clipping");
        Scene* scene = Scene::create();
        LayerColor* content = LayerColor::create(engine::Color4B(0, 200, 0, 255), 400, 300);
        engine::ScrollView* view = engine::ScrollView::create(Size(200, 100), content);
        view->setClippingToBounds(clipping);
        view->setPosition(100, 100);
        // The view covers x 100 to 300 and y 100 to 200. This offset puts the content's origin at
        // (50, 0), so the content spans x 50 to 450 and y 0 to 300 and sticks out on every side.
        view->setContentOffset(Vec2(-50, -100));
        Sprite* sprite = Sprite::createWithSpriteFrameName("quad.png");
        sprite->setPosition(150, 190);  // straddles the view's top edge
        sprite->setScale(2);
        content->addChild(sprite);
        scene->addChild(view);
        const Image image = renderScene(scene);
        EXPECT_TRUE(near(at(image, 150, 150), Color3B(0, 200, 0)));
        const Vec2 inside = sprite->convertToWorldSpace(Vec2(6, 5));  // blue, inside the view
        const Vec2 above = sprite->convertToWorldSpace(Vec2(6, 27));  // red, above the view
        // Guards the probes themselves: the view's top edge is at y = 200, and the two points must
        // lie on either side of it or the colour checks would prove nothing. The sprite's centre
        // lands at (200, 190), which puts the points at y = 168 and y = 212.
        ASSERT_LT(inside.y, 200);
        ASSERT_GT(above.y, 200);
        EXPECT_TRUE(near(at(image, inside.x, inside.y), kBlue)) << "the part of the sprite inside the view";
        const Color3B outside = clipping ? Color3B(0, 0, 0) : Color3B(0, 200, 0);
        EXPECT_TRUE(near(at(image, 350, 150), outside)) << "right of the view";
        EXPECT_TRUE(near(at(image, 150, 90), outside)) << "below the view";
        EXPECT_TRUE(near(at(image, above.x, above.y), clipping ? Color3B(0, 0, 0) : kRed))
            << "the sprite above the view";
        // One golden image serves this test, and it holds the clipped picture, so the other pass
        // is not compared with it.
        if (clipping) {
            EXPECT_TRUE(matchesGolden(image, "clipping"));
        }
    }
}

// Mixes rotation, scale, opacity, tint and text so that many blending and sampling paths run, then
// demands equal bytes with no tolerance. Golden comparisons depend on this.
TEST_F(DrawPassTest, TheSameFrameRendersToTheSameBytes) {
    Scene* scene = Scene::create();
    for (int i = 0; i < 12; ++i) {
        Sprite* sprite = Sprite::createWithSpriteFrameName(i % 2 ? "quad_rot.png" : "quad.png");
        sprite->setPosition(40.0f + 60.0f * static_cast<float>(i),
                            100.0f + 20.0f * static_cast<float>(i % 5));
        sprite->setRotation(17.0f * static_cast<float>(i));
        sprite->setScale(0.7f + 0.1f * static_cast<float>(i));
        // Runs from 120 to 230, and the green tint below from 0 to 220, so with 12 sprites neither
        // wraps around in its 8 bits.
        sprite->setOpacity(static_cast<std::uint8_t>(120 + 10 * i));
        sprite->setColor(Color3B(255, static_cast<std::uint8_t>(20 * i), 200));
        scene->addChild(sprite);
    }
    Label* label = Label::createWithSystemFont("Same bytes, every time", "Helvetica-Bold", 26);
    label->setPosition(400, 380);
    label->setRotation(-8);
    scene->addChild(label);
    const Image first = renderScene(scene);
    Image second;
    // Draws the scene that is already running once more, without rebuilding it, so any difference
    // comes from drawing alone.
    ASSERT_TRUE(engine::testing::renderCurrentFrame(second));
    EXPECT_TRUE(first.pixels == second.pixels);
    std::vector<unsigned char> a, b;
    ASSERT_TRUE(engine::encodePng(first, a));
    // Equal pixels must also encode to equal files, so the encoder is checked separately from the
    // renderer.
    ASSERT_TRUE(engine::encodePng(second, b));
    EXPECT_TRUE(a == b);
    // Not a blank frame.
    EXPECT_GT(std::count_if(first.pixels.begin(), first.pixels.end(),
                            [](std::uint32_t p) { return p != Image::pack(255, 0, 0, 0); }),
              20000);
}

// Covers four ways a picture or font can be missing, plus an unknown system font name, which must
// not count as missing. Each missing one has to show a visible box and leave the rest of the frame
// intact.
TEST_F(DrawPassTest, MissingPicturesAndFontsAreWarnedPlaceholders) {
    // An atlas whose image file is missing.
    std::ofstream plist(fixtures_ + "lost.plist");
    plist << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist "
             "version=\"1.0\"><dict><key>frames</key><dict>\n"
          << rendertest::frameEntry("lost_frame.png", "{{0,0},{60,40}}", false, "{0,0}", "{60,40}")
          << "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
          << "<key>textureFileName</key><string>lost_atlas.png</string>"
          << "<key>size</key><string>{64,64}</string></dict></dict></plist>\n";
    // Closing writes out the stream's buffer. Without it the cache could read an empty or cut-off
    // atlas file on the next line.
    plist.close();
    ASSERT_TRUE(engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("lost.plist"));
    takeWarnings();

    Scene* scene = Scene::create();
    Sprite* lostAtlas = Sprite::createWithSpriteFrameName("lost_frame.png");
    lostAtlas->setPosition(100, 240);
    Sprite* noFrame = Sprite::createWithSpriteFrameName("no_such_frame.png");
    noFrame->setPosition(300, 240);
    Sprite* noFile = Sprite::create("no_such_file.png");
    noFile->setPosition(400, 240);
    Label* noFont = Label::createWithTTF("lost font", "common/Font/NoSuchFont.ttf", 30);
    noFont->setPosition(600, 240);
    Label* unknownName = Label::createWithSystemFont("default face", "NoSuchSystemFont", 30);
    unknownName->setPosition(400, 100);
    for (Node* node : std::vector<Node*>{lostAtlas, noFrame, noFile, noFont, unknownName})
        scene->addChild(node);
    EXPECT_TRUE(noFrame->isMissingPicture());
    EXPECT_TRUE(noFile->isMissingPicture());
    // The frame is known from the plist, so the sprite does not count as missing its picture. The
    // lost image file comes to light only when pixels are needed, which is why the log checked
    // below must name it.
    EXPECT_FALSE(lostAtlas->isMissingPicture());
    // Drops the warnings from creating the nodes, so the log read further down holds only those
    // from running and drawing the scene.
    takeWarnings();

    harness_.runScene(scene);
    Image image;
    Renderer::Stats stats;
    // The renderer is called directly here, not through renderScene, because the test needs the
    // placeholder count from its statistics.
    ASSERT_TRUE(Renderer::render(scene, engine::kDesignSize, 800, 480, image, &stats));
    // The lost atlas image, the missing frame, the missing file and the missing font. The unknown
    // system font name must not add a fifth.
    EXPECT_EQ(stats.placeholders, 4);
    const Color3B magenta(204, 0, 204);  // the placeholder colour at 80 % over black
    EXPECT_TRUE(near(at(image, 100 - 15, 240), magenta)) << "the frame of the missing atlas image";
    EXPECT_TRUE(near(at(image, 300 - 6, 240), magenta)) << "a sprite whose frame is missing";
    EXPECT_TRUE(near(at(image, 400 - 6, 240), magenta)) << "a sprite whose file is missing";
    EXPECT_TRUE(near(at(image, 600 - noFont->getContentSize().width / 4, 240), magenta)) << "a missing font";
    // A system font name that is not shipped falls back to the default face: real glyphs, no box.
    EXPECT_FALSE(unknownName->isFontMissing());
    int lit = 0;
    // Walks the row through the middle of the text and counts bright pixels, which only glyph
    // strokes can supply here.
    for (float x = 300; x < 500; x += 1)
        if (at(image, x, 100).r > 128) ++lit;
    EXPECT_GT(lit, 20);
    // A point 14 pixels above the middle of the line must stay black. A placeholder box behind the
    // text would colour it.
    EXPECT_TRUE(near(at(image, 400 - unknownName->getContentSize().width / 4, 100 + 14), Color3B(0, 0, 0)));

    std::string log;
    for (const std::string& w : takeWarnings())
        log += w + "\n";
    EXPECT_NE(log.find("lost_atlas.png"), std::string::npos) << log;
    EXPECT_NE(log.find("NoSuchFont.ttf"), std::string::npos) << log;
    // Warned once, not once per frame.
    Image again;
    ASSERT_TRUE(Renderer::render(scene, engine::kDesignSize, 800, 480, again));
    EXPECT_TRUE(takeWarnings().empty());
    EXPECT_TRUE(matchesGolden(image, "placeholders"));
}

// A size of 0 x 0 stands for the design resolution, and other sizes set the picture's own size.
// The last one, 1280 x 720, also differs in shape from 800 x 480.
TEST_F(DrawPassTest, DirectorRendersAtTheDesignResolutionOrAWindowSize) {
    Scene* scene = Scene::create();
    LayerColor* left = LayerColor::create(engine::Color4B(255, 0, 0, 255), 400, 480);
    LayerColor* right = LayerColor::create(engine::Color4B(0, 0, 255, 255), 400, 480);
    right->setPosition(400, 0);
    scene->addChild(left);
    scene->addChild(right);
    struct SizeCase {
        int width, height, expectedWidth, expectedHeight;
    };
    const SizeCase sizes[] = {{0, 0, 800, 480}, {400, 240, 400, 240}, {1280, 720, 1280, 720}};
    for (const SizeCase& s : sizes) {
        const Image image = renderScene(scene, s.width, s.height);
        ASSERT_EQ(image.width, s.expectedWidth);
        ASSERT_EQ(image.height, s.expectedHeight);
        // The points at a quarter and three quarters of the width lie well away from the seam and
        // the borders, in flat colour, so exact equality can be asked at every size.
        EXPECT_EQ(image.at(image.width / 4, image.height / 2), rendertest::opaque(kRed));
        EXPECT_EQ(image.at(image.width * 3 / 4, image.height / 2), rendertest::opaque(kBlue));
    }
    Image bad;
    // A negative or an excessive size must be refused with false, not clamped to something
    // drawable.
    EXPECT_FALSE(engine::testing::renderCurrentFrame(bad, -5, 10));
    EXPECT_FALSE(engine::testing::renderCurrentFrame(bad, 100000, 10));
    Director::getInstance().setFrameRenderer(nullptr);
    // Empties the list first, so that the count of exactly one below belongs to the failed
    // renderFrame call.
    takeWarnings();
    EXPECT_FALSE(Director::getInstance().renderFrame(bad));
    const std::vector<std::string> warnings = takeWarnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("no renderer"), std::string::npos);
    // Puts back the renderer removed above. The director is a singleton, so leaving it without one
    // would make the next line fail and outlast this test.
    Renderer::install();
    EXPECT_TRUE(Director::getInstance().renderFrame(bad));
}

// Pixels are costly to decode, so creating a sprite, running its scene and stepping it must leave
// the texture undecoded. Only the request for a frame changes that.
TEST_F(DrawPassTest, NothingIsDecodedUntilAFrameIsAsked) {
    Sprite* sprite = Sprite::createWithSpriteFrameName("quad.png");
    ASSERT_NE(sprite->getTexture(), nullptr);
    EXPECT_FALSE(sprite->getTexture()->isDecoded());
    Scene* scene = Scene::create();
    scene->addChild(sprite);
    harness_.runScene(scene);
    harness_.step(10);
    EXPECT_FALSE(sprite->getTexture()->isDecoded());
    Image image;
    ASSERT_TRUE(engine::testing::renderCurrentFrame(image));
    EXPECT_TRUE(sprite->getTexture()->isDecoded());
}

TEST_F(DrawPassTest, AFrameDecodesOnlyTheRowsItDraws) {
    // A tall picture, a colour per band of eight rows; the sprites show rows 100-132 and 600-616 of it.
    Image tall(48, 1024);
    // The red value changes every eight rows and the blue one with every column, so a band read
    // from the wrong row or shifted sideways gives other colours. The largest values, 127 * 2 =
    // 254 and 47 * 5 = 235, still fit in 8 bits.
    for (int y = 0; y < tall.height; ++y)
        for (int x = 0; x < tall.width; ++x)
            tall.at(x, y) = rendertest::opaque(
                Color3B(static_cast<std::uint8_t>(y / 8 * 2), 90, static_cast<std::uint8_t>(x * 5)));
    ASSERT_TRUE(engine::savePngFile(tall, fixtures_ + "tall.png"));
    // Builds a fresh but identical scene on each call, so the two renders differ only in how much
    // of the picture is decoded.
    auto scene = [&] {
        Scene* s = Scene::create();
        Sprite* a = Sprite::create("tall.png", Rect(0, 100, 48, 32));
        a->setPosition(200, 240);
        a->setScale(3.0f);
        Sprite* b = Sprite::create("tall.png", Rect(8, 600, 40, 16));
        b->setPosition(560, 200);
        b->setRotation(30);
        s->addChild(a);
        s->addChild(b);
        return s;
    };
    const Image banded = renderScene(scene());
    engine::Texture2D* texture = engine::TextureCache::getInstance().textureForKey("tall.png");
    ASSERT_NE(texture, nullptr);
    // Rows are decoded at the picture's full width, even though the second sprite shows only 40 of
    // the 48 columns. That makes 48 rows * 48 pixels * 4 bytes = 9216, against 196608 for the
    // whole picture.
    EXPECT_EQ(texture->getDecodedBytes(), (32u + 16u) * 48 * 4) << "the two bands of rows, not the picture";
    // The cache's total must be the sum of these two textures, so no other texture may hold
    // decoded pixels at this point.
    EXPECT_EQ(engine::TextureCache::getInstance().getDecodedBytes(),
              texture->getDecodedBytes() +
                  engine::TextureCache::getInstance().textureForKey("fixture_atlas.png")->getDecodedBytes());
    // The same frame from the whole picture: the same pixels.
    texture->releasePixels();
    // Asking for the image after the release brings in the whole picture, so the next render reads
    // its rows from there and not from the two bands.
    ASSERT_NE(texture->getImage(), nullptr);
    const Image whole = renderScene(scene());
    // No tolerance: the enlarged and the rotated sprite must sample the same values from a band as
    // from the full picture, including at the first and last rows they show.
    EXPECT_EQ(banded.pixels, whole.pixels);
    EXPECT_TRUE(takeWarnings().empty());
}

}  // namespace
