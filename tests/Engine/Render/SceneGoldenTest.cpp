// Golden images of whole screens built by the game's code from the shipped assets: a sample stage's
// board (the tile map with the board's own nodes) and a shipped layout file.
#include <string>

#include "Common/Classes/Game/Logic/Map/BoardSeams.h"
#include "Common/Classes/Game/Logic/Map/MapLogic.h"
#include "Common/Classes/Util/TileMapGeometry.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Scene/Layer.h"
#include "Engine/TileMap/TMXTiledMap.h"
#include "RenderTestSupport.h"

namespace {

using engine::Scene;
using rendertest::Color3B;
using rendertest::Image;
using rendertest::RenderTest;
using rendertest::Size;
using rendertest::Vec2;

// Stage 1 of the sample scenario table: board_01 with the map-object atlas; fortresses named by id.
class SampleTables : public IBoardTables {
public:
    // Answers for whatever id is asked, so no fortress lookup fails; only 1005 is marked
    // important. A null out is allowed and leaves just the yes.
    bool FindFortress(int fortressId, FortressRow* out) const override {
        if (out) {
            out->name = "Fort " + std::to_string(fortressId);
            out->important = fortressId == 1005;
        }
        return true;
    }
    // Knows stage 1 only; for other ids it returns false and leaves out untouched.
    bool FindStage(int stageId, StageRow* out) const override {
        if (stageId != 1) return false;
        if (out) {
            out->mapFile = "map/board_01.tmx";
            out->spriteFrames = "common/Atlas/map_set.plist";
        }
        return true;
    }
    std::string BackgroundOfMap(int) const override { return ""; }
};

class SceneGoldenTest : public RenderTest {
protected:
    // Runs even when an ASSERT has left the test body early, so the global map is cleared before
    // the harness, a fixture member, is destroyed.
    void TearDown() override {
        clearGlobalTileMap();
        RenderTest::TearDown();
    }
};

// Counts pixels that differ in any channel, alpha included, from opaque black.
int litPixels(const Image& image) {
    int lit = 0;
    for (std::uint32_t p : image.pixels)
        if (p != Image::pack(255, 0, 0, 0)) ++lit;
    return lit;
}

TEST_F(SceneGoldenTest, SampleStageBoard) {
    const SampleTables tables;
    engine::TMXTiledMap* map = engine::TMXTiledMap::create("map/board_01.tmx");
    ASSERT_NE(map, nullptr);
    setGlobalTileMap(map);
    MapLogic* board = MapLogic::create(1, -1, &tables, nullptr);
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(board->initializeTileMap(map));
    // The whole map, fitted into the screen.
    const Size size = map->getContentSize();
    // The smaller ratio makes both sides fit. A 1600 x 480 map gives min(0.5, 1) = 0.5, is drawn
    // 800 x 240 and sits at (0, 120).
    const float scale = std::min(800 / size.width, 480 / size.height);
    map->setScale(scale);
    map->setPosition((800 - size.width * scale) / 2, (480 - size.height * scale) / 2);
    Scene* scene = Scene::create();
    scene->addChild(map);
    const Image image = renderScene(scene);
    // One sixteenth of the screen is 24000 pixels, so a blank picture fails here with a clear
    // message as well as in the golden comparison.
    EXPECT_GT(litPixels(image), 800 * 480 / 16) << "the board and its objects are drawn";
    EXPECT_TRUE(takeWarnings().empty());
    EXPECT_TRUE(matchesGolden(image, "board_stage1"));
}

TEST_F(SceneGoldenTest, ShippedLayoutFile) {
    // SetUp loads only the fixture atlas, so this one is loaded before the layout is read.
    ASSERT_TRUE(
        engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("common/Atlas/map_set.plist"));
    engine::LayoutLoaderLibrary* library = engine::LayoutLoaderLibrary::create();
    library->registerLoader("MapBookIcon", [] { return engine::Layer::create(); });
    engine::LayoutReader* reader = engine::LayoutReader::create(library);
    engine::Node* root =
        reader->readNodeGraphFromFile("common/ccbi/MapBookIcon.ccbi", nullptr, Size(800, 480));
    ASSERT_NE(root, nullptr);
    root->setPosition(400, 160);
    root->setScale(1.5f);
    Scene* scene = Scene::create();
    // Added first so that it lies behind the layout. The count below compares with this same
    // colour, so change both together; pack takes alpha first, Color4B takes it last.
    scene->addChild(engine::LayerColor::create(engine::Color4B(30, 40, 60, 255)));
    scene->addChild(root);
    const Image image = renderScene(scene);
    int drawn = 0;
    for (std::uint32_t p : image.pixels)
        if (p != Image::pack(255, 30, 40, 60)) ++drawn;
    EXPECT_GT(drawn, 128 * 128) << "the layout's pictures are drawn over the background";
    EXPECT_TRUE(takeWarnings().empty());
    EXPECT_TRUE(matchesGolden(image, "layout_map_book_icon"));
}

}  // namespace
