// The tile-map nodes: layers, GIDs, positions and properties, and failed loads.
#include <gtest/gtest.h>
#include <zlib.h>

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Engine/Base/Ref.h"
#include "Engine/Base/Thread.h"
#include "Engine/Platform/FileUtils.h"
#include "Engine/Sprites/Sprite.h"
#include "Engine/Sprites/Texture.h"
#include "Engine/TileMap/TMXTiledMap.h"
#include "TileMapTestSupport.h"

namespace engine {
namespace {

using test::ErrorCapture;
using test::fixtureDir;

class TMXTiledMapTest : public ::testing::Test {
protected:
    void SetUp() override { markGLThread(); }
    void TearDown() override { AutoreleasePool::getInstance().clear(); }
};

std::string orthogonalMap(int w, int h, int tw, int th) {
    std::string csv;
    for (int i = 0; i < w * h; ++i)
        csv += (i ? "," : "") + std::to_string(i % 3 + 1);
    return "<map orientation=\"orthogonal\" width=\"" + std::to_string(w) + "\" height=\"" +
           std::to_string(h) + "\" tilewidth=\"" + std::to_string(tw) + "\" tileheight=\"" +
           std::to_string(th) +
           "\"><tileset firstgid=\"1\" tilewidth=\"8\" tileheight=\"8\"/>"
           "<layer name=\"ground\"><data encoding=\"csv\">" +
           csv + "</data></layer></map>";
}

TEST_F(TMXTiledMapTest, LoadsTheFixtureBoard) {
    ErrorCapture errors;
    TMXTiledMap* map = TMXTiledMap::create(fixtureDir() + "board_zlib.tmx");
    ASSERT_NE(map, nullptr) << errors.text();
    EXPECT_EQ(map->getMapSize(), Size(4, 3));
    EXPECT_EQ(map->getTileSize(), Size(64, 32));
    EXPECT_EQ(map->getMapOrientation(), TMXOrientation::Isometric);
    EXPECT_EQ(map->getContentSize(), Size(224, 112));  // the diamond's bounding box
    EXPECT_EQ(map->getProperty("title"), "fixture board");
    EXPECT_EQ(map->getPropertyInt("stage"), 7);
    EXPECT_EQ(map->getProperty("absent"), "");
    EXPECT_EQ(map->getPropertyInt("absent", -5), -5);

    // The layers are the map's children, in file order, named after the layer.
    ASSERT_EQ(map->getChildrenCount(), 3u);
    const char* names[] = {"baseground", "startposition", "direction"};
    for (std::size_t i = 0; i < 3; ++i) {
        auto* layer = dynamic_cast<TMXLayer*>(map->getChildren()[i]);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->getLayerName(), names[i]);
        EXPECT_EQ(layer->getName(), names[i]);
        EXPECT_EQ(map->layerNamed(names[i]), layer);
    }
    EXPECT_EQ(map->layerNamed("nothing"), nullptr);

    TMXLayer* start = map->layerNamed("startposition");
    EXPECT_EQ(start->getPropertyInt("tilecenteroffsety"), -8);
    EXPECT_TRUE(start->hasProperty("tilecenteroffsety"));
    EXPECT_EQ(start->getLayerSize(), Size(4, 3));
    EXPECT_EQ(start->tileGIDAt(Vec2(1, 1)), 3u);
    EXPECT_EQ(start->tileGIDAt(Vec2(0, 1)), 0u);
    EXPECT_TRUE(start->isVisible());
    EXPECT_EQ(start->getOpacity(), 255);

    TMXLayer* direction = map->layerNamed("direction");
    EXPECT_FALSE(direction->isVisible());
    EXPECT_EQ(direction->getOpacity(), 128);
    std::uint32_t flags = 0;
    EXPECT_EQ(direction->tileGIDAt(Vec2(0, 0), &flags), 1u);
    EXPECT_EQ(flags, kTMXFlippedHorizontally);
    EXPECT_EQ(direction->tileGIDAt(Vec2(3, 1), &flags), 3u);
    EXPECT_EQ(flags, kTMXFlippedVertically);
    // Tile properties through the map, as the board reads a cell's direction.
    const TMXProperties* props = map->propertiesForGID(direction->tileGIDAt(Vec2(3, 1)));
    ASSERT_NE(props, nullptr);
    EXPECT_EQ(props->at("direction"), "north");
    EXPECT_EQ(map->propertiesForGID(direction->tileGIDAt(Vec2(2, 2)))->at("kind"), "castle");

    TMXLayer* base = map->layerNamed("baseground");
    EXPECT_EQ(base->getTiles(), (std::vector<std::uint32_t>{1, 2, 2, 1, 2, 0, 0, 2, 1, 2, 2, 1}));

    TMXObjectGroup* spawns = map->objectGroupNamed("spawns");
    ASSERT_NE(spawns, nullptr);
    EXPECT_EQ(map->getObjectGroups().size(), 1u);
    ASSERT_NE(spawns->objectNamed("npc"), nullptr);
    EXPECT_FLOAT_EQ(spawns->objectNamed("npc")->x, 100.5f);
    EXPECT_EQ(spawns->objectNamed("dice")->properties.at("seat"), "2");
    EXPECT_EQ(spawns->objectNamed("nobody"), nullptr);
    EXPECT_EQ(map->objectGroupNamed("none"), nullptr);
    EXPECT_TRUE(errors.lines.empty()) << errors.text();
}

TEST_F(TMXTiledMapTest, MapsAreAutoreleasedAndKeepTheirLayers) {
    TMXTiledMap* map = TMXTiledMap::create(fixtureDir() + "board_csv.tmx");
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(AutoreleasePool::getInstance().contains(map));
    map->retain();
    TMXLayer* layer = map->layerNamed("baseground");
    AutoreleasePool::getInstance().clear();
    EXPECT_EQ(map->getReferenceCount(), 1u);
    EXPECT_EQ(layer->getReferenceCount(), 1u);  // held by the map only
    EXPECT_EQ(map->layerNamed("baseground"), layer);
    map->release();
}

// A map named relative to the resource root loads with its external tileset whether the root was
// given relative (as on the host's command line) or absolute.
TEST_F(TMXTiledMapTest, LoadsUnderARelativeAndAnAbsoluteResourceRoot) {
    const char* source = std::getenv("MORVEL_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    std::vector<char> buffer(4096);
    ASSERT_NE(::getcwd(buffer.data(), buffer.size()), nullptr);
    const std::string saved = buffer.data();
    FileUtils& files = FileUtils::getInstance();
    const std::string relative = "tests/Engine/TileMap";
    for (const std::string& root : {relative, std::string(source) + "/" + relative}) {
        SCOPED_TRACE("root " + root);
        ASSERT_EQ(::chdir(source), 0);
        files.reset();
        files.setResourceRoot(root);
        ASSERT_EQ(::chdir("/"), 0);  // the root keeps naming the same folder
        ErrorCapture errors;
        TMXTiledMap* map = TMXTiledMap::create("fixtures/board_xml.tmx");
        ASSERT_NE(map, nullptr) << errors.text();
        EXPECT_EQ(map->getMapSize(), Size(4, 3));
        ASSERT_EQ(map->getTilesets().size(), 2u);
        EXPECT_EQ(map->getTilesets()[1].name, "props");  // from the .tsx beside the map
        EXPECT_TRUE(errors.lines.empty()) << errors.text();
    }
    files.reset();
    ASSERT_EQ(::chdir(saved.c_str()), 0);
}

struct PositionCase {
    Vec2 tile;
    Vec2 position;
};

TEST_F(TMXTiledMapTest, OrthogonalTilePositions) {
    TMXTiledMap* map = TMXTiledMap::createWithXML(orthogonalMap(5, 4, 32, 16));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getContentSize(), Size(160, 64));
    TMXLayer* layer = map->layerNamed("ground");
    for (const PositionCase& c :
         {PositionCase{{0, 0}, {0, 48}}, PositionCase{{4, 0}, {128, 48}}, PositionCase{{0, 3}, {0, 0}},
          PositionCase{{2, 1}, {64, 32}}, PositionCase{{4, 3}, {128, 0}}}) {
        EXPECT_EQ(layer->positionAt(c.tile), c.position) << c.tile.x << "," << c.tile.y;
    }
}

TEST_F(TMXTiledMapTest, IsometricTilePositions) {
    // 4 x 3 tiles of 64 x 32: the bounding box is 224 x 112; tile (0, 0) is the top diamond.
    TMXTiledMap* map = TMXTiledMap::create(fixtureDir() + "board_base64.tmx");
    ASSERT_NE(map, nullptr);
    TMXLayer* layer = map->layerNamed("startposition");
    for (const PositionCase& c : {PositionCase{{0, 0}, {64, 80}},   // top
                                  PositionCase{{3, 0}, {160, 32}},  // right corner
                                  PositionCase{{0, 2}, {0, 48}},    // left corner
                                  PositionCase{{3, 2}, {96, 0}},    // bottom
                                  PositionCase{{1, 1}, {64, 48}}}) {
        EXPECT_EQ(layer->positionAt(c.tile), c.position) << c.tile.x << "," << c.tile.y;
    }
    // Neighbours step by half a tile: +x goes down-right, +y down-left.
    Vec2 p = layer->positionAt(Vec2(1, 1));
    EXPECT_EQ(layer->positionAt(Vec2(2, 1)) - p, Vec2(32, -16));
    EXPECT_EQ(layer->positionAt(Vec2(1, 2)) - p, Vec2(-32, -16));
}

TEST_F(TMXTiledMapTest, SetTileGIDWritesAndOutOfRangeIsRefused) {
    TMXTiledMap* map = TMXTiledMap::create(fixtureDir() + "board_gzip.tmx");
    ASSERT_NE(map, nullptr);
    TMXLayer* base = map->layerNamed("baseground");
    base->setTileGID(4, Vec2(1, 1));
    EXPECT_EQ(base->tileGIDAt(Vec2(1, 1)), 4u);
    base->setTileGID(6 | kTMXFlippedDiagonally, Vec2(2, 1));
    std::uint32_t flags = 0;
    EXPECT_EQ(base->tileGIDAt(Vec2(2, 1), &flags), 6u);
    EXPECT_EQ(flags, kTMXFlippedDiagonally);
    base->removeTileAt(Vec2(0, 0));
    EXPECT_EQ(base->tileGIDAt(Vec2(0, 0)), 0u);
    EXPECT_EQ(base->getTiles()[5], 4u);  // (1, 1) is index 5

    const std::vector<std::uint32_t> before = base->getTiles();
    for (Vec2 bad : {Vec2(-1, 0), Vec2(4, 0), Vec2(0, 3), Vec2(0, -1), Vec2(100, 100), Vec2(0.5f, 1)}) {
        SCOPED_TRACE(std::to_string(bad.x) + "," + std::to_string(bad.y));
        ErrorCapture errors;
        base->setTileGID(3, bad);
        EXPECT_EQ(base->tileGIDAt(bad), 0u);
        EXPECT_EQ(errors.lines.size(), 2u);  // one warning each
        EXPECT_NE(errors.text().find("outside"), std::string::npos) << errors.text();
    }
    EXPECT_EQ(base->getTiles(), before);  // nothing was written

    // The board's GIDs are in the tilesets; one below the first tileset is refused.
    TMXTiledMap* other = TMXTiledMap::createWithXML(
        "<map width=\"1\" height=\"1\" tilewidth=\"8\" tileheight=\"8\"><tileset firstgid=\"8\" "
        "tilewidth=\"8\" "
        "tileheight=\"8\"/><layer name=\"l\"><data encoding=\"csv\">8</data></layer></map>");
    ASSERT_NE(other, nullptr);
    ErrorCapture errors;
    other->layerNamed("l")->setTileGID(5, Vec2(0, 0));
    EXPECT_EQ(other->layerNamed("l")->tileGIDAt(Vec2(0, 0)), 8u);
    EXPECT_EQ(errors.lines.size(), 1u);
    for (std::uint32_t gid : {8u, 11u, 10u, 9u, 13u}) {
        other->layerNamed("l")->setTileGID(gid, Vec2(0, 0));
        EXPECT_EQ(other->layerNamed("l")->tileGIDAt(Vec2(0, 0)), gid);
    }
}

TEST_F(TMXTiledMapTest, TileVisibilityAndFiltering) {
    TMXTiledMap* map = TMXTiledMap::create(fixtureDir() + "board_xml.tmx");
    ASSERT_NE(map, nullptr);
    TMXLayer* start = map->layerNamed("startposition");
    EXPECT_TRUE(start->isTileVisible(Vec2(1, 1)));
    start->setTileVisible(Vec2(1, 1), false);
    EXPECT_FALSE(start->isTileVisible(Vec2(1, 1)));
    EXPECT_TRUE(start->isTileVisible(Vec2(0, 1)));
    EXPECT_EQ(start->tileGIDAt(Vec2(1, 1)), 3u);  // hidden, not removed
    EXPECT_FALSE(start->isAntiAliased());
    start->setAntiAliasTexParameters();
    EXPECT_TRUE(start->isAntiAliased());
}

TEST_F(TMXTiledMapTest, MalformedMapsGiveNoMapAndALoggedError) {
    struct Case {
        const char* label;
        std::string xml;
    };
    const std::vector<Case> cases = {
        {"bad xml", "<map width=\"1\"><layer></map>"},
        {"bad base64",
         "<map width=\"2\" height=\"1\" tilewidth=\"8\" tileheight=\"8\"><layer name=\"l\"><data "
         "encoding=\"base64\">!!!!</data></layer></map>"},
        {"wrong length",
         "<map width=\"2\" height=\"1\" tilewidth=\"8\" tileheight=\"8\"><layer name=\"l\"><data "
         "encoding=\"csv\">1,2,3,4</data></layer></map>"},
        {"bad zlib",
         "<map width=\"2\" height=\"1\" tilewidth=\"8\" tileheight=\"8\"><layer name=\"l\"><data "
         "encoding=\"base64\" "
         "compression=\"zlib\">AQAAAAIAAAA=</data></layer></map>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ErrorCapture errors;
        EXPECT_EQ(TMXTiledMap::createWithXML(c.xml), nullptr);
        ASSERT_GE(errors.lines.size(), 2u);  // the reason, then the failed load
        EXPECT_NE(errors.lines.back().find("cannot load"), std::string::npos) << errors.text();
    }
    ErrorCapture errors;
    EXPECT_EQ(TMXTiledMap::create("no/such/map.tmx"), nullptr);
    EXPECT_NE(errors.text().find("cannot load no/such/map.tmx"), std::string::npos) << errors.text();
}

// zlib-compressed, base64-encoded layer data of count empty tiles.
std::string emptyLayerData(std::size_t count) {
    std::vector<unsigned char> raw(count * 4, 0);
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<unsigned char> packed(size);
    EXPECT_EQ(compress2(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 9), Z_OK);
    packed.resize(size);
    static const char kSymbols[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (std::size_t i = 0; i < packed.size(); i += 3) {
        const std::uint32_t n = std::uint32_t(packed[i]) << 16 |
                                (i + 1 < packed.size() ? std::uint32_t(packed[i + 1]) << 8 : 0) |
                                (i + 2 < packed.size() ? std::uint32_t(packed[i + 2]) : 0);
        text += kSymbols[(n >> 18) & 63];
        text += kSymbols[(n >> 12) & 63];
        text += i + 1 < packed.size() ? kSymbols[(n >> 6) & 63] : '=';
        text += i + 2 < packed.size() ? kSymbols[n & 63] : '=';
    }
    return text;
}

// A map of layers of 2048 x 2048 tiles, each a few kilobytes compressed.
std::string largeMap(int layers) {
    const std::string data = emptyLayerData(2048u * 2048u);
    std::string xml =
        "<map width=\"2048\" height=\"2048\" tilewidth=\"8\" tileheight=\"8\">"
        "<tileset firstgid=\"1\" tilewidth=\"8\" tileheight=\"8\"/>";
    for (int i = 0; i < layers; ++i) {
        xml += "<layer name=\"l" + std::to_string(i) + "\"><data encoding=\"base64\" compression=\"zlib\">" +
               data + "</data></layer>";
    }
    return xml + "</map>";
}

TEST_F(TMXTiledMapTest, AMapsLayersTogetherAreCappedAndTheirTilesHeldOnce) {
    // Two full layers reach the cap exactly: they load, and the map holds each tile id once.
    ASSERT_EQ(2L * 2048 * 2048, TMXMapInfo::kMaxMapTiles);
    ErrorCapture errors;
    TMXTiledMap* atCap = TMXTiledMap::createWithXML(largeMap(2));
    ASSERT_NE(atCap, nullptr) << errors.text();
    EXPECT_EQ(atCap->getTileIdCount(), 2u * 2048u * 2048u);
    EXPECT_EQ(atCap->layerNamed("l1")->getTiles().size(), 2048u * 2048u);
    atCap = nullptr;
    AutoreleasePool::getInstance().clear();

    // 32 such layers (some 700 KB of file) are refused at the first layer past the cap.
    const std::string hostile = largeMap(32);
    EXPECT_LT(hostile.size(), 1024u * 1024u);
    errors.lines.clear();
    TMXMapInfo info;
    EXPECT_FALSE(info.parseXML(hostile.data(), hostile.size()));
    EXPECT_NE(errors.text().find("too many tiles"), std::string::npos) << errors.text();
    EXPECT_NE(errors.text().find("\"l2\""), std::string::npos) << errors.text();
    EXPECT_TRUE(info.layers.empty());
    EXPECT_EQ(TMXTiledMap::createWithXML(hostile), nullptr);

    TMXTiledMap* small = TMXTiledMap::create(fixtureDir() + "board_csv.tmx");
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->getTileIdCount(), 3u * 12u);
}

TEST_F(TMXTiledMapTest, GroupedAndImageLayersBecomeChildrenInFileOrder) {
    const std::string xml =
        R"(<map orientation="orthogonal" width="2" height="1" tilewidth="8" tileheight="8">
 <tileset firstgid="1" tilewidth="8" tileheight="8"/>
 <layer name="top"><data encoding="csv">1,0</data></layer>
 <group name="g" offsetx="10" offsety="4" opacity="0.5">
  <properties><property name="zone" value="a"/></properties>
  <layer name="inner"><data encoding="csv">0,1</data></layer>
  <imagelayer name="picture" offsety="2"><image source="missing.png" width="16" height="6"/></imagelayer>
 </group>
 <layer name="last"><data encoding="csv">1,1</data></layer>
</map>)";
    ErrorCapture errors;
    TMXTiledMap* map = TMXTiledMap::createWithXML(xml);
    ASSERT_NE(map, nullptr) << errors.text();
    const std::vector<std::string> order = {"top", "inner", "picture", "last"};
    ASSERT_EQ(map->getChildrenCount(), order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(map->getChildren()[i]->getName(), order[i]);
        EXPECT_EQ(map->getChildren()[i]->getZOrder(), static_cast<int>(i));
    }
    TMXLayer* inner = map->layerNamed("inner");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->getPosition(), Vec2(10, -4));
    EXPECT_EQ(inner->getOpacity(), 128);
    EXPECT_EQ(inner->getProperty("zone"), "a");
    EXPECT_EQ(inner->positionAt(Vec2(1, 0)), Vec2(18, -4));

    TMXImageLayer* picture = map->imageLayerNamed("picture");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(map->layerNamed("picture"), nullptr) << "not a tile layer";
    EXPECT_EQ(picture->getImageSource(), "missing.png");
    EXPECT_EQ(picture->getContentSize(), Size(16, 6));
    EXPECT_EQ(picture->getAnchorPoint(), Vec2(0, 0));
    // Its top-left corner 10 px right of and 6 px below the map's top-left; the map is 8 px high.
    EXPECT_EQ(picture->getPosition(), Vec2(10, 8 - 6 - 6));
    EXPECT_EQ(picture->getProperty("zone"), "a");
    EXPECT_EQ(picture->getTexture(), nullptr) << "no such image file";
}

TEST_F(TMXTiledMapTest, TileSpritesAreMadeOnRequestAndKept) {
    TMXTiledMap* map = TMXTiledMap::create(fixtureDir() + "board_xml.tmx");
    ASSERT_NE(map, nullptr);
    for (Node* child : map->getChildren()) {
        EXPECT_EQ(static_cast<TMXLayer*>(child)->getTileSpriteCount(), 0u)
            << "none before they are asked for";
    }
    TMXLayer* base = map->layerNamed("baseground");
    const std::size_t children = base->getChildrenCount();

    EXPECT_EQ(base->getTileAt(Vec2(1, 1)), nullptr) << "an empty tile";
    Sprite* sprite = base->getTileAt(Vec2(1, 0));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(base->getTileAt(Vec2(1, 0)), sprite) << "made once";
    EXPECT_EQ(base->getTileSpriteCount(), 1u);
    EXPECT_EQ(base->getChildrenCount(), children + 1);
    EXPECT_EQ(sprite->getParent(), base);
    EXPECT_EQ(sprite->getZOrder(), 1);
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(sprite->getPosition() + base->getPosition(), base->positionAt(Vec2(1, 0)));
    // GID 2 is the ground tileset's second tile: the right half of the top row of its 2 x 2 image.
    EXPECT_EQ(sprite->getTextureRect(), Rect(64, 0, 64, 32));
    EXPECT_EQ(sprite->getContentSize(), Size(64, 32));

    // A new GID reshapes it; hiding the tile hides it; emptying the tile removes it.
    base->setTileGID(3, Vec2(1, 0));
    EXPECT_EQ(base->getTileAt(Vec2(1, 0)), sprite);
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 32, 64, 32));
    base->setTileVisible(Vec2(1, 0), false);
    EXPECT_FALSE(sprite->isVisible());
    base->setTileVisible(Vec2(1, 0), true);
    EXPECT_TRUE(sprite->isVisible());
    sprite->retain();
    base->removeTileAt(Vec2(1, 0));
    EXPECT_EQ(sprite->getParent(), nullptr);
    EXPECT_EQ(base->getTileSpriteCount(), 0u);
    EXPECT_EQ(base->getTileAt(Vec2(1, 0)), nullptr);
    sprite->release();

    // Flips come from the GID; a hidden tile's sprite starts hidden; the other tileset's tiles have its size.
    TMXLayer* direction = map->layerNamed("direction");
    Sprite* flipped = direction->getTileAt(Vec2(0, 0));
    ASSERT_NE(flipped, nullptr);
    EXPECT_TRUE(flipped->isFlippedX());
    EXPECT_FALSE(flipped->isFlippedY());
    EXPECT_TRUE(direction->getTileAt(Vec2(3, 1))->isFlippedY());
    Sprite* prop = direction->getTileAt(Vec2(2, 2));  // GID 6: the props tileset's second tile
    ASSERT_NE(prop, nullptr);
    EXPECT_EQ(prop->getTextureRect(), Rect(64, 0, 64, 64));
    TMXLayer* start = map->layerNamed("startposition");
    start->setTileVisible(Vec2(1, 1), false);
    EXPECT_FALSE(start->getTileAt(Vec2(1, 1))->isVisible());
    EXPECT_EQ(direction->getTileSpriteCount(), 3u);
    EXPECT_EQ(start->getTileSpriteCount(), 1u);

    ErrorCapture errors;
    EXPECT_EQ(base->getTileAt(Vec2(9, 9)), nullptr);
    EXPECT_NE(errors.text().find("outside"), std::string::npos);
}

TEST_F(TMXTiledMapTest, TileSpritesShowTheirTilesetsImage) {
    const char* source = std::getenv("MORVEL_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const std::string image = std::string(source) + "/tests/Engine/Sprites/fixtures/images/bg.png";
    TMXTiledMap* map = TMXTiledMap::createWithXML(
        "<map width=\"1\" height=\"1\" tilewidth=\"8\" tileheight=\"8\"><tileset firstgid=\"1\" "
        "tilewidth=\"8\" "
        "tileheight=\"8\"><image source=\"" +
        image +
        "\" width=\"64\" height=\"64\"/></tileset><layer name=\"l\"><data "
        "encoding=\"csv\">1</data></layer></map>");
    ASSERT_NE(map, nullptr);
    Sprite* sprite = map->layerNamed("l")->getTileAt(Vec2(0, 0));
    ASSERT_NE(sprite, nullptr);
    ASSERT_NE(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getTexture(), TextureCache::getInstance().textureForKey(image));
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 8, 8));
}

}  // namespace
}  // namespace engine
