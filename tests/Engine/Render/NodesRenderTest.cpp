// The other drawable nodes: colour and gradient layers, bar and radial progress timers, draw-node
// shapes, a batch node's sprites and the tiles of a TMX layer.
#include <fstream>
#include <string>

#include "Engine/Scene/Layer.h"
#include "Engine/Sprites/DrawNode.h"
#include "Engine/Sprites/ProgressTimer.h"
#include "Engine/Sprites/Sprite.h"
#include "Engine/Sprites/SpriteBatchNode.h"
#include "Engine/TileMap/TMXTiledMap.h"
#include "RenderTestSupport.h"

namespace {

using engine::Color4B;
using engine::Color4F;
using engine::DrawNode;
using engine::LayerColor;
using engine::LayerGradient;
using engine::ProgressTimer;
using engine::Scene;
using engine::Sprite;
using engine::TMXTiledMap;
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

class NodesRenderTest : public RenderTest {};

TEST_F(NodesRenderTest, LayersTimersShapesBatchesAndTiles) {
    // A 2 x 1 tileset of 32 x 32 tiles: red, then blue; an orthogonal 3 x 2 map using both, one flipped.
    Image tiles(64, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
            tiles.at(x, y) = rendertest::opaque(x < 32 ? (x < 8 ? kYellow : kRed) : kBlue);
    ASSERT_TRUE(engine::savePngFile(tiles, fixtures_ + "tiles.png"));
    const std::string tmx =
        "<?xml version=\"1.0\"?><map version=\"1.2\" orientation=\"orthogonal\" width=\"3\" height=\"2\" "
        "tilewidth=\"32\" tileheight=\"32\"><tileset firstgid=\"1\" name=\"t\" tilewidth=\"32\" "
        "tileheight=\"32\" "
        "tilecount=\"2\" columns=\"2\"><image source=\"tiles.png\" width=\"64\" height=\"32\"/></tileset>"
        "<layer name=\"ground\" width=\"3\" height=\"2\"><data "
        "encoding=\"csv\">1,2,0,\n2,1,2147483649</data></layer>"
        "</map>";

    Scene* scene = Scene::create();
    LayerColor* plain = LayerColor::create(Color4B(40, 80, 120, 255), 100, 60);
    plain->setPosition(20, 400);
    scene->addChild(plain);
    LayerGradient* gradient = LayerGradient::create(Color4B(255, 0, 0, 255), Color4B(0, 0, 255, 255));
    gradient->changeWidthAndHeight(100, 60);
    gradient->setPosition(140, 400);
    scene->addChild(gradient);

    ProgressTimer* bar = ProgressTimer::create(Sprite::createWithSpriteFrameName("quad.png"));
    bar->setType(ProgressTimer::Type::Bar);
    bar->setMidpoint(Vec2(0, 0.5f));
    bar->setBarChangeRate(Vec2(1, 0));
    bar->setPercentage(50);
    bar->setScale(2);
    bar->setPosition(330, 420);
    scene->addChild(bar);
    ProgressTimer* dial = ProgressTimer::create(Sprite::createWithSpriteFrameName("quad.png"));
    dial->setPercentage(25);
    dial->setScale(2);
    dial->setPosition(450, 420);
    scene->addChild(dial);

    DrawNode* shapes = DrawNode::create();
    const Vec2 triangle[] = {Vec2(0, 0), Vec2(80, 0), Vec2(40, 60)};
    shapes->drawPolygon(triangle, 3, Color4F(0, 1, 0, 1), 2, Color4F(1, 1, 1, 1));
    shapes->drawDot(Vec2(120, 30), 15, Color4F(1, 0.5f, 0, 1));
    shapes->drawSegment(Vec2(150, 0), Vec2(220, 60), 4, Color4F(0.5f, 0.5f, 1, 1));
    shapes->setPosition(540, 380);
    scene->addChild(shapes);

    engine::SpriteBatchNode* batch = engine::SpriteBatchNode::create("fixture_atlas.png");
    for (int i = 0; i < 4; ++i) {
        Sprite* sprite = Sprite::createWithSpriteFrameName(i % 2 ? "quad_rot.png" : "quad.png");
        sprite->setPosition(60.0f + 60.0f * static_cast<float>(i), 280);
        batch->addChild(sprite);
    }
    scene->addChild(batch);

    TMXTiledMap* map = TMXTiledMap::createWithXML(tmx, fixtures_);
    ASSERT_NE(map, nullptr);
    map->setPosition(400, 200);
    scene->addChild(map);

    const Image image = renderScene(scene);
    EXPECT_TRUE(near(at(image, 70, 430), Color3B(40, 80, 120)));
    // The gradient runs from its start colour at the top to its end colour at the bottom.
    EXPECT_TRUE(near(at(image, 190, 458), Color3B(255, 0, 0), 12));
    EXPECT_TRUE(near(at(image, 190, 402), Color3B(0, 0, 255), 12));
    // The bar shows its left half.
    const auto barAt = [&](float px, float py) {
        const Vec2 w = bar->convertToWorldSpace(Vec2(px, 32 - py));
        return at(image, w.x, w.y);
    };
    EXPECT_TRUE(near(barAt(6, 5), kRed));
    EXPECT_TRUE(near(barAt(14, 27), kBlue));
    EXPECT_TRUE(near(barAt(26, 5), Color3B(0, 0, 0)));
    EXPECT_TRUE(near(barAt(34, 27), Color3B(0, 0, 0)));
    // A quarter dial: from twelve to three o'clock.
    const auto dialAt = [&](float px, float py) {
        const Vec2 w = dial->convertToWorldSpace(Vec2(px, 32 - py));
        return at(image, w.x, w.y);
    };
    EXPECT_TRUE(near(dialAt(30, 8), kGreen));
    EXPECT_TRUE(near(dialAt(10, 8), Color3B(0, 0, 0)));
    EXPECT_TRUE(near(dialAt(30, 24), Color3B(0, 0, 0)));
    // Shapes: the triangle's inside, the dot, the segment's middle.
    EXPECT_TRUE(near(at(image, 580, 400), Color3B(0, 255, 0)));
    EXPECT_TRUE(near(at(image, 660, 410), Color3B(255, 128, 0)));
    EXPECT_TRUE(near(at(image, 725, 410), Color3B(128, 128, 255)));
    // Batch children draw like any sprite.
    EXPECT_TRUE(near(at(image, 60 - 14, 280 + 11), kRed));
    EXPECT_TRUE(near(at(image, 120 - 14, 280 + 11), kRed));
    // Tiles: row 0 is the top row; GID 1 red (yellow stripe at its left), 2 blue, 0 empty; the last
    // tile is GID 1 flipped horizontally (stripe on the right).
    EXPECT_TRUE(near(at(image, 400 + 20, 200 + 48), kRed));
    EXPECT_TRUE(near(at(image, 400 + 2, 200 + 48), kYellow));
    EXPECT_TRUE(near(at(image, 400 + 48, 200 + 48), kBlue));
    EXPECT_TRUE(near(at(image, 400 + 80, 200 + 48), Color3B(0, 0, 0)));
    EXPECT_TRUE(near(at(image, 400 + 48, 200 + 16), kRed));
    EXPECT_TRUE(near(at(image, 400 + 94, 200 + 16), kYellow));
    EXPECT_TRUE(near(at(image, 400 + 66, 200 + 16), kRed));
    EXPECT_TRUE(takeWarnings().empty());
    EXPECT_TRUE(matchesGolden(image, "nodes"));
}

TEST_F(NodesRenderTest, ATileWithASpriteIsDrawnOnceAsThatSprite) {
    // A board dims and bounces tiles through their sprites: the layer must then draw the tile only
    // through its sprite, or a moved tile shows twice.
    Image tiles(64, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
            tiles.at(x, y) = rendertest::opaque(x < 32 ? kRed : kBlue);
    ASSERT_TRUE(engine::savePngFile(tiles, fixtures_ + "tiles2.png"));
    const std::string tmx =
        "<?xml version=\"1.0\"?><map version=\"1.2\" orientation=\"orthogonal\" width=\"2\" height=\"1\" "
        "tilewidth=\"32\" tileheight=\"32\"><tileset firstgid=\"1\" name=\"t\" tilewidth=\"32\" "
        "tileheight=\"32\" tilecount=\"2\" columns=\"2\"><image source=\"tiles2.png\" width=\"64\" "
        "height=\"32\"/></tileset><layer name=\"ground\" width=\"2\" height=\"1\"><data "
        "encoding=\"csv\">1,2</data></layer></map>";
    Scene* scene = Scene::create();
    TMXTiledMap* map = TMXTiledMap::createWithXML(tmx, fixtures_);
    ASSERT_NE(map, nullptr);
    map->setPosition(400, 200);
    scene->addChild(map);
    engine::TMXLayer* layer = map->layerNamed("ground");
    ASSERT_NE(layer, nullptr);
    Sprite* blue = layer->getTileAt(Vec2(1, 0));
    ASSERT_NE(blue, nullptr);
    blue->setPosition(blue->getPosition() + Vec2(100, 0));

    const Image image = renderScene(scene);
    EXPECT_TRUE(near(at(image, 400 + 16, 200 + 16), kRed));
    EXPECT_TRUE(near(at(image, 400 + 148, 200 + 16), kBlue));
    EXPECT_TRUE(near(at(image, 400 + 48, 200 + 16), Color3B(0, 0, 0)));
}

}  // namespace
