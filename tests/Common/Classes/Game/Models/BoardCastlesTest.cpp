// The board painting its castles through the map objects.
#include <filesystem>
#include <memory>

#include "Common/Classes/Game/Logic/Map/BoardTestSupport.h"
#include "Common/Classes/Game/Models/Map/BoardCastles.h"
#include "Common/Classes/Game/Models/Map/MapCastle.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Sprites/Sprite.h"

namespace {

using engine::Vec2;

class BoardCastlesTest : public boardtest::BoardTest {
protected:
    void SetUp() override {
        boardtest::BoardTest::SetUp();
        scene_ = harness_.runScene(engine::Scene::create());
    }
    void TearDown() override {
        castles_.reset();
        scene_->removeAllChildrenWithCleanup(true);
        boardtest::BoardTest::TearDown();
    }

    engine::Scene* scene_ = nullptr;
    std::unique_ptr<BoardCastles> castles_;
};

TEST_F(BoardCastlesTest, PaintingAFortressChangesItsCastle) {
    engine::TMXTiledMap* map = engine::TMXTiledMap::createWithXML(boardtest::BuildTmx([] {
        boardtest::SyntheticBoard ring = boardtest::Ring28();
        ring.rows[1] = ".FFFSFFFF.";
        ring.directions = {"..........", ".wn......."};
        return ring;
    }()));
    ASSERT_NE(map, nullptr);
    scene_->addChild(map);
    setGlobalTileMap(map);
    castles_ = std::make_unique<BoardCastles>(map, &presentation_);
    MapLogic* board = MapLogic::create(1, -1, &tables_, castles_.get());
    ASSERT_TRUE(board->initializeTileMap(map));

    for (int id : board->getFortressIds())
        ASSERT_NE(castles_->castleOf(id), nullptr) << id;
    MapCastle* west = castles_->castleOf(101);
    MapCastle* north = castles_->castleOf(102);
    EXPECT_TRUE(west->isFirstCastle());
    EXPECT_FALSE(north->isFirstCastle());
    EXPECT_EQ(west->getScaleX(), 1.0f);
    EXPECT_EQ(north->getScaleX(), -1.0f);
    EXPECT_EQ(west->getParent(), map);
    EXPECT_EQ(west->getZOrder(), 1 * 100 + 3000);

    board->changeFortressColor(102, 3, 2, true);
    EXPECT_EQ(north->getRunningTimeline(), "MapCastle1Out");
    harness_.stepSeconds(0.35);
    EXPECT_EQ(north->getCastleImage(), "map_cas_03_d.png");
    EXPECT_EQ(north->getRunningTimeline(), "MapCastle1In") << "an animated change plays the sound";
    // The board effects still hear the change.
    EXPECT_EQ(presentation_.With("paint"), (std::vector<std::string>{"paint 102 3/2 from 4/4 animated"}));
    EXPECT_EQ(west->getCastleImage(), "map_cas_01.png");

    // Highlighting tints the castles of cells that cannot be chosen; the reset puts them back.
    west->setPosition(Vec2(1, 1));
    board->SetHighlightCell({Vec2(3, 1)});
    EXPECT_EQ(west->getCastleSprite()->getColor(), MapLogic::kDimTint);
    board->ResetHighlightCell();
    EXPECT_EQ(west->getCastleSprite()->getColor(), MapLogic::kNormalTint);
    EXPECT_NE(west->getPosition(), Vec2(1, 1)) << "back in its place";
    // The warp highlight on a fortress cell runs the castle's effect timeline.
    harness_.stepSeconds(1.0);
    board->viewWarpCellEffectByPoint(board->getTilePos(101));
    EXPECT_EQ(west->getRunningTimeline(), "MapCastleEffect");
    board->hideWarpCellEffect();
    EXPECT_EQ(west->getRunningTimeline(), "MapCastleDefault");
}

}  // namespace
