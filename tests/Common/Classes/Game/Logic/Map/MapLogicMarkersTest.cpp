// The board's markers and effects on small synthetic maps.
#include <algorithm>
#include <sstream>

#include "BoardTestSupport.h"
#include "Common/Classes/Game/Models/Map/MapMarkers.h"
#include "Common/Classes/Game/Models/Map/MapVolcano.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"
#include "Engine/Sprites/SpriteFrame.h"

namespace {

using boardtest::BoardTest;
using boardtest::Cells;
using boardtest::SyntheticBoard;
using engine::Vec2;

// Ring28 with fortresses 101 (2,1) and 102 (6,1), warp cells (1,4) and (8,4), a library (3,8), a
// garden (5,8) and a volcano (6,8).
SyntheticBoard MarkerBoard() {
    SyntheticBoard ring = boardtest::Ring28();
    // 101 on (2,1) lies on the side the walk takes from the start (4,1), and 102 on (6,1) on the
    // side it leaves behind. The tests use this to have one castle within twelve steps and one
    // beyond.
    ring.rows[1] = ".#F#S#F##.";
    ring.rows[4] = ".5......5.";
    ring.rows[8] = ".##2#78##.";
    return ring;
}

class MapLogicMarkersTest : public BoardTest {
protected:
    // Sorts a copy by row and then column, so that two lists of distinct cells can be compared
    // without regard to the order in which markers were shown.
    static std::vector<Vec2> Sorted(std::vector<Vec2> cells) {
        std::sort(cells.begin(), cells.end(),
                  [](const Vec2& a, const Vec2& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
        return cells;
    }
};

TEST_F(MapLogicMarkersTest, WarpChoiceMarksEveryPathCellButThePieceAndTheWarpCells) {
    MapLogic* board = Build(MarkerBoard());
    ASSERT_NE(board, nullptr);
    // One marker for each of the 28 path cells exists from the build on.
    ASSERT_EQ(board->getWarpMarkers().size(), 28u);
    EXPECT_TRUE(board->getVisibleWarpMarkerCells().empty()) << "hidden at creation";
    const Vec2 piece(4, 1);
    board->viewWarpCellEffect(piece, MapLogic::kNoCell);
    std::vector<Vec2> expected;
    for (const Vec2& cell : board->getPathCells()) {
        // The piece's cell and the two warp cells drop out, which leaves 25 of the 28.
        if (cell != piece && cell != Vec2(1, 4) && cell != Vec2(8, 4)) expected.push_back(cell);
    }
    EXPECT_EQ(Sorted(board->getVisibleWarpMarkerCells()), Sorted(expected));
    // Only the warp cells' objects are dimmed, and no castle (every fortress is selectable).
    for (const MapLogic::Map_Object& object : board->getMapObjects()) {
        const bool warp = object.cell == Vec2(1, 4) || object.cell == Vec2(8, 4);
        // Objects off the path are passed over, so nothing is claimed about their tint.
        if (board->isPathCell(object.cell)) {
            EXPECT_EQ(object.node->getColor() == MapLogic::kDimTint, warp)
                << object.cell.x << "," << object.cell.y;
        }
    }
    EXPECT_TRUE(presentation_.With("tint").empty());

    // The reset reports a tint for both castles although neither had been dimmed, so the tint
    // calls first appear here.
    board->ResetHighlightCell();
    for (const MapLogic::Map_Object& object : board->getMapObjects()) {
        EXPECT_EQ(object.node->getColor(), MapLogic::kNormalTint);
    }
    EXPECT_EQ(presentation_.With("tint"),
              (std::vector<std::string>{"tint 101 255 reset", "tint 102 255 reset"}));
}

TEST_F(MapLogicMarkersTest, WarpCardMarksTheTwelveCellsAhead) {
    MapLogic* board = Build(MarkerBoard());
    ASSERT_NE(board, nullptr);
    // Walks two cells so that the board has a last path to keep; marking the twelve cells must not
    // overwrite it.
    const std::vector<Vec2> before = board->movePath(board->getStartCell(), MapLogic::kNoCell, 2);
    // (5,1) is the start's neighbour on the side the walk does not take. The twelve steps are
    // three to the left as far as (1,1), seven down to (1,8) and two to the right, ending on
    // (3,8). Unlike the choice above, the warp cell (1,4) is marked as well.
    board->viewWarpCellEffect(board->getStartCell(), Vec2(5, 1), 12, 0);
    const std::vector<Vec2> ahead = Cells(
        {{3, 1}, {2, 1}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}, {1, 8}, {2, 8}, {3, 8}});
    EXPECT_EQ(Sorted(board->getVisibleWarpMarkerCells()), Sorted(ahead));
    EXPECT_EQ(board->getLastPath(), before) << "the turn's last walk is kept";

    // Hiding clears the markers and puts the castles of marked fortresses back to their default.
    presentation_.calls.clear();
    board->hideWarpCellEffect();
    EXPECT_TRUE(board->getVisibleWarpMarkerCells().empty());
    // 101 on (2,1) is among the twelve cells and 102 on (6,1) is not, so a single castle is put
    // back.
    EXPECT_EQ(presentation_.With("castle animation"), (std::vector<std::string>{"castle animation 101 0"}));
}

TEST_F(MapLogicMarkersTest, WarpTargetOnAFortressHighlightsItsCastle) {
    MapLogic* board = Build(MarkerBoard());
    ASSERT_NE(board, nullptr);
    // Marks the one cell given. It holds 102, whose castle is set to animation 3; hiding the marks
    // of the previous test set its castle to 0.
    board->viewWarpCellEffectByPoint(Vec2(6, 1));
    EXPECT_EQ(board->getVisibleWarpMarkerCells(), Cells({{6, 1}}));
    EXPECT_EQ(presentation_.With("castle animation"), (std::vector<std::string>{"castle animation 102 3"}));
}

TEST_F(MapLogicMarkersTest, TreasureChestIsTakenOnce) {
    MapLogic* board = Build(MarkerBoard());
    ASSERT_NE(board, nullptr);
    // A chest is placed by map index while it is taken by cell, so the board converts the cell
    // here.
    board->setTreasureChest(board->getMapIndexFromTileCoord(Vec2(1, 2)), 1);
    board->setTreasureChest(board->getMapIndexFromTileCoord(Vec2(1, 3)), 2);
    ASSERT_EQ(board->getTreasureChests().size(), 2u);
    EXPECT_EQ(board->getTreasureChests()[0]->getParent(), board->getTileMap());
    // The depth comes from the cell's x: 1 * 100 + 3001 = 3101.
    EXPECT_EQ(board->getTreasureChests()[0]->getZOrder(), 1 * 100 + 3001);
    // Taking a chest removes it from the list. The same cell then answers false, like (5,5), which
    // never had one, and the chest with id 2 moves up to index 0.
    EXPECT_TRUE(board->checkAcquireTreasureChest(Vec2(1, 2)));
    ASSERT_EQ(board->getTreasureChests().size(), 1u);
    EXPECT_EQ(board->getTreasureChests()[0]->getChestId(), 2);
    EXPECT_FALSE(board->checkAcquireTreasureChest(Vec2(1, 2)));
    EXPECT_FALSE(board->checkAcquireTreasureChest(Vec2(5, 5)));
    EXPECT_TRUE(board->checkAcquireTreasureChest(Vec2(1, 3)));
    EXPECT_TRUE(board->getTreasureChests().empty());
}

TEST_F(MapLogicMarkersTest, RecruitingMarkerFacesAlongItsFirstNeighbour) {
    MapLogic* board = Build(MarkerBoard());
    ASSERT_NE(board, nullptr);
    // The sign follows the first neighbour: (1,1) lies to the left of (2,1), which gives -1, while
    // (1,3) lies above (1,4), which gives 1. The table has two cells of each kind.
    struct Case {
        Vec2 cell;
        float scaleX;
    } cases[] = {
        {Vec2(2, 1), -1.0f},  // first listed neighbour: the left one
        {Vec2(1, 4), 1.0f},   // the upper one
        {Vec2(8, 8), 1.0f},   // the upper one
        {Vec2(4, 8), -1.0f},  // the left one
    };
    for (const Case& c : cases) {
        board->viewMapRecruitingEffect(c.cell, 2);
        // Each call appends a marker, even off the path, so the newest is at the back.
        MapRecruiting* marker = board->getRecruitingMarkers().back();
        EXPECT_EQ(marker->getScaleX(), c.scaleX) << c.cell.x << "," << c.cell.y;
        // (2,1) gives 2 * 100 + 3002 = 3202 and (8,8) gives 3802, one above a chest in the same
        // column.
        EXPECT_EQ(marker->getZOrder(), static_cast<int>(c.cell.x) * 100 + 3002);
        EXPECT_EQ(marker->getCurrentTimeline(), "MapCastleSolIn");
        EXPECT_EQ(marker->getImage(), "map_cas_up_c.png");
    }
    // Off the path: made, never placed or shown.
    board->viewMapRecruitingEffect(Vec2(4, 4), 1);
    EXPECT_EQ(board->getRecruitingMarkers().back()->getCurrentTimeline(), "");
    // Hiding plays the closing timeline, even on the marker that was never placed, and removes
    // none: four from the table and one off the path make the 5 below.
    board->hideMapRecruitingEffect();
    EXPECT_EQ(board->getRecruitingMarkers().back()->getCurrentTimeline(), "MapCastleSolOut");
    EXPECT_EQ(board->getRecruitingMarkers().size(), 5u) << "markers are kept";
}

TEST_F(MapLogicMarkersTest, DiceCountClickAndArrowMarkersComeAndGo) {
    MapLogic* board = Build(MarkerBoard());
    ASSERT_NE(board, nullptr);
    engine::Node* map = board->getTileMap();
    // Taken before the first marker is made, so the later sums do not depend on what the build
    // itself put on the map.
    const std::size_t children = map->getChildrenCount();
    const std::vector<Vec2> ahead = board->movePath(board->getStartCell(), MapLogic::kNoCell, 12);
    // A marker's number is its place in the walk, counted from 1, so index 4 reads 5.
    for (std::size_t i = 0; i < ahead.size(); ++i)
        board->viewMapDiceCount(ahead[i], static_cast<int>(i) + 1);
    board->viewMapDiceCount(Vec2(4, 4), 99);
    // Twelve on the path and one for (4,4), which is listed but stays invisible.
    ASSERT_EQ(board->getDiceCountMarkers().size(), 13u);
    EXPECT_EQ(board->getDiceCountMarkers()[4]->getLabel()->getString(), "5");
    EXPECT_EQ(board->getDiceCountMarkers()[4]->getPosition(), tilePosFromTileCoord(ahead[4])) << "no offset";
    EXPECT_FALSE(board->getDiceCountMarkers()[12]->isVisible());
    board->viewWarpClickEffect(Vec2(1, 2));
    board->viewArrowEffect(Vec2(8, 8));
    // An arrow is a pair of nodes on one cell. For x = 8 the arrow lies at 3802 and its bottom at
    // 2802.
    EXPECT_EQ(board->getArrowMarkers()[0]->getZOrder(), 8 * 100 + 3002);
    EXPECT_EQ(board->getArrowBottomMarkers()[0]->getZOrder(), 8 * 100 + 2002);
    EXPECT_EQ(board->getClickMarkers()[0]->getZOrder(), 1 * 100 + 2002);
    // 13 dice counts, one click marker, one arrow and one arrow bottom make 16, so the invisible
    // dice count is a child of the map too.
    EXPECT_EQ(map->getChildrenCount(), children + 16);
    board->hideMapDiceCount();
    board->hideWarpClickEffect();
    board->hideArrowEffect();
    // Back at the starting number, which also shows that hideArrowEffect removes the arrow's
    // bottom along with the arrow.
    EXPECT_EQ(map->getChildrenCount(), children);
    EXPECT_TRUE(board->getDiceCountMarkers().empty());
    EXPECT_TRUE(board->getClickMarkers().empty());
    EXPECT_TRUE(board->getArrowMarkers().empty());
}

// The dice counts taken off the board are shown again rather than read again: shown on the same cells,
// the second time's markers are the first time's, and on every frame they stand, scale and read as the
// newly read ones did.
TEST_F(MapLogicMarkersTest, DiceCountsShownAgainPlayAsNewlyReadOnes) {
    MapLogic* board = Build(MarkerBoard());
    ASSERT_NE(board, nullptr);
    engine::Node* map = board->getTileMap();
    const std::size_t children = map->getChildrenCount();
    const std::vector<Vec2> ahead = board->movePath(board->getStartCell(), MapLogic::kNoCell, 12);
    ASSERT_EQ(ahead.size(), 12u);
    // Each marker's state on each of a few frames, as text.
    const auto play = [&](std::vector<MapDiceCount*>* markers) {
        std::vector<std::string> states;
        for (std::size_t i = 0; i < ahead.size(); ++i)
            board->viewMapDiceCount(ahead[i], static_cast<int>(i) + 1);
        *markers = board->getDiceCountMarkers();
        for (int frame = 0; frame < 30; ++frame) {
            for (MapDiceCount* m : board->getDiceCountMarkers()) {
                std::ostringstream s;
                // Whatever a reused marker fails to reset, such as its scale, its place in the
                // timeline or a child's opacity, makes its text differ from that of the first run.
                s << frame << ": " << m->getLabel()->getString() << " at " << m->getPosition().x << ","
                  << m->getPosition().y << " z " << m->getZOrder() << " scale " << m->getScaleX() << ","
                  << m->getScaleY() << (m->isVisible() ? " shown" : " hidden") << " "
                  << m->getRunningTimeline() << " " << m->getAnimations()->getRunningTime() << " parent "
                  << (m->getParent() == map);
                for (engine::Node* child : m->getChildren())
                    s << " | " << child->getScaleX() << "," << child->getScaleY() << " "
                      << int(child->getOpacity());
                states.push_back(s.str());
            }
            // Steps after recording, so frame 0 is the state right after the markers are shown.
            harness_.step(1);
        }
        board->hideMapDiceCount();
        EXPECT_EQ(map->getChildrenCount(), children);
        return states;
    };
    std::vector<MapDiceCount*> first;
    std::vector<MapDiceCount*> second;
    const std::vector<std::string> fresh = play(&first);
    // Off the path a marker is read (and never shown) rather than taken from the spare ones; taken off,
    // it is a spare one too.
    board->viewMapDiceCount(Vec2(4, 4), 99);
    ASSERT_EQ(board->getDiceCountMarkers().size(), 1u);
    MapDiceCount* offPath = board->getDiceCountMarkers()[0];
    EXPECT_FALSE(offPath->isVisible());
    // Twelve spare markers are waiting by now, and the one made off the path must be none of them.
    EXPECT_EQ(std::count(first.begin(), first.end(), offPath), 0);
    board->hideMapDiceCount();
    const std::vector<std::string> again = play(&second);
    EXPECT_EQ(again, fresh);
    // The off-path marker has become a spare as well, so there are thirteen to choose from for
    // twelve cells. Without this line, a second run that picked it up would fail the check below.
    first.push_back(offPath);
    // Finding each one exactly once in the first list shows that the second run made no new
    // marker.
    for (MapDiceCount* m : second)
        EXPECT_EQ(std::count(first.begin(), first.end(), m), 1) << "shown before";
}

TEST_F(MapLogicMarkersTest, GroundBounceMovesOnlyVisibleNodes) {
    MapLogic* board = Build(MarkerBoard());
    ASSERT_NE(board, nullptr);
    const std::vector<engine::Node*> shown = board->getCellNodes(Vec2(3, 8));   // the library's ground
    const std::vector<engine::Node*> hidden = board->getCellNodes(Vec2(1, 4));  // a warp cell's ground
    // An empty list would let the loops below pass without checking anything.
    ASSERT_FALSE(shown.empty());
    ASSERT_FALSE(hidden.empty());
    for (engine::Node* node : hidden)
        node->setVisible(false);
    // A node that is visible when the call is made gets one action, and a hidden one gets none.
    // The two cells are bounced after the hiding for that reason.
    board->SetGoundBounding(Vec2(3, 8));
    board->SetGoundBounding(Vec2(1, 4));
    for (engine::Node* node : shown)
        EXPECT_EQ(node->numberOfRunningActions(), 1u);
    for (engine::Node* node : hidden)
        EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(MapLogicMarkersTest, GroundTilesAreMapObjectsThatDimAndBounce) {
    MapLogic* board = Build(MarkerBoard());
    ASSERT_NE(board, nullptr);
    engine::TMXTiledMap* map = board->getTileMap();
    engine::TMXLayer* ground = map->layerNamed("baseground");
    ASSERT_NE(ground, nullptr);
    // One sprite per path tile, each a map object and a cell node of its cell; no other layer made any.
    EXPECT_EQ(ground->getTileSpriteCount(), board->getPathCells().size());
    for (engine::Node* child : map->getChildren()) {
        // The map has children that are not layers, so the cast picks the layers out.
        if (auto* layer = dynamic_cast<engine::TMXLayer*>(child)) {
            if (layer != ground) {
                EXPECT_EQ(layer->getTileSpriteCount(), 0u) << layer->getLayerName();
            }
        }
    }
    for (const Vec2& cell : board->getPathCells()) {
        engine::Sprite* tile = ground->getTileAt(cell);
        ASSERT_NE(tile, nullptr);
        // The sprite must be listed once and together with its own cell; being entered twice, or
        // under another cell, fails the count.
        const auto& objects = board->getMapObjects();
        EXPECT_EQ(
            std::count_if(objects.begin(), objects.end(),
                          [&](const MapLogic::Map_Object& o) { return o.node == tile && o.cell == cell; }),
            1)
            << cell.x << "," << cell.y;
        const std::vector<engine::Node*> nodes = board->getCellNodes(cell);
        EXPECT_EQ(std::count(nodes.begin(), nodes.end(), tile), 1);
    }

    // Highlighting dims the ground of the cells not listed, and the reset restores it.
    const Vec2 listed(2, 1);
    const Vec2 other(7, 1);
    board->SetHighlightCell({listed});
    EXPECT_EQ(ground->getTileAt(listed)->getColor(), MapLogic::kNormalTint);
    EXPECT_EQ(ground->getTileAt(other)->getColor(), MapLogic::kDimTint);
    board->ResetHighlightCell();
    EXPECT_EQ(ground->getTileAt(other)->getColor(), MapLogic::kNormalTint);

    // The bounce moves the ground under the piece and brings it back.
    harness_.runScene(engine::Scene::create())->addChild(map);
    engine::Sprite* tile = ground->getTileAt(other);
    // Noted before the bounce starts, as the place the tile has to come back to.
    const Vec2 rest = tile->getPosition();
    board->SetGoundBounding(other);
    EXPECT_EQ(tile->numberOfRunningActions(), 1u);
    EXPECT_EQ(ground->getTileAt(listed)->numberOfRunningActions(), 0u);
    // After 0.1 seconds the tile is above its resting place. After 0.7 in all, the action has
    // ended and the tile is back, with a small tolerance for rounding. A longer bounce would need
    // a longer wait here.
    harness_.stepSeconds(0.1);
    EXPECT_GT(tile->getPosition().y, rest.y);
    harness_.stepSeconds(0.6);
    EXPECT_EQ(tile->numberOfRunningActions(), 0u);
    EXPECT_NEAR(tile->getPosition().y, rest.y, 1e-3f);

    // A painted fortress ground keeps its sprite, which now shows the new tile.
    engine::Sprite* fortressGround = ground->getTileAt(Vec2(2, 1));
    const std::uint32_t gidBefore = ground->tileGIDAt(Vec2(2, 1));
    // A copy and not a reference, so the repaint cannot change the old value it is compared with.
    const engine::Rect before = fortressGround->getTextureRect();
    board->changeFortressColor(101, 0, 0, true);
    // Stops the test if the tile id did not change, because the texture check below would then
    // show nothing.
    ASSERT_NE(ground->tileGIDAt(Vec2(2, 1)), gidBefore);
    EXPECT_EQ(ground->getTileAt(Vec2(2, 1)), fortressGround);
    EXPECT_FALSE(fortressGround->getTextureRect() == before);
}

TEST_F(MapLogicMarkersTest, ABoardWithoutNodesMakesNoGroundSprites) {
    std::string xml = boardtest::BuildTmx(MarkerBoard());
    engine::TMXTiledMap* map = engine::TMXTiledMap::createWithXML(xml);
    ASSERT_NE(map, nullptr);
    setGlobalTileMap(map);
    MapLogic* board = MapLogic::create(1, -1, &tables_, &presentation_);
    // Has to precede initializeTileMap, which makes the nodes. That is why this board is put
    // together by hand and not through Build.
    board->setMakeNodes(false);
    ASSERT_TRUE(board->initializeTileMap(map));
    EXPECT_EQ(map->layerNamed("baseground")->getTileSpriteCount(), 0u);
    EXPECT_TRUE(board->getMapObjects().empty());
}

TEST_F(MapLogicMarkersTest, SecondBackgroundReplacesTheFirst) {
    MapLogic* board = Build(MarkerBoard());
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->getBackground(), nullptr);
    board->SetBGImage(2);
    engine::Sprite* first = board->getBackground();
    ASSERT_NE(first, nullptr);
    // Keeps the sprite alive for the checks below, as setting the second background takes it off
    // the map while the test still reads its parent.
    first->retain();
    EXPECT_EQ(first->getParent(), board->getTileMap());
    EXPECT_EQ(first->getZOrder(), 0);
    board->SetBGImage(3);
    EXPECT_EQ(first->getParent(), nullptr);
    ASSERT_NE(board->getBackground(), nullptr);
    EXPECT_EQ(board->getBackground()->getParent(), board->getTileMap());
    EXPECT_EQ(board->getBackgroundMapId(), 3);
    int backgrounds = 0;
    for (engine::Node* child : board->getTileMap()->getChildren()) {
        // Looks for both pointers, so a first background left on the map would bring the count to
        // 2.
        if (child == first || child == board->getBackground()) ++backgrounds;
    }
    EXPECT_EQ(backgrounds, 1);
    first->release();
    // Highlighting dims the background, and the reset brings it back.
    board->SetHighlightCell({});
    EXPECT_EQ(board->getBackground()->getColor(), MapLogic::kDimTint);
    board->ResetHighlightCell();
    EXPECT_EQ(board->getBackground()->getColor(), MapLogic::kNormalTint);
}

TEST_F(MapLogicMarkersTest, ShopObjectsFollowTheirCommands) {
    MapLogic* board = Build(MarkerBoard());
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->getLibraryIcons().size(), 1u);
    ASSERT_EQ(board->getGardens().size(), 1u);
    ASSERT_EQ(board->getVolcanoes().size(), 1u);
    MapBookIcon* icon = board->getLibraryIcons()[0];
    EXPECT_FALSE(icon->isVisible());
    // (4,8) is the cell next to the library on (3,8). The values passed are the same in both
    // calls, so the index alone decides whether the icon appears.
    board->changeLibraryValueByIndex(board->getMapIndexFromTileCoord(Vec2(4, 8)), 0, 2, 0, 2, 3, 0);
    EXPECT_FALSE(icon->isVisible()) << "another tile";
    board->changeLibraryValueByIndex(board->getMapIndexFromTileCoord(Vec2(3, 8)), 0, 2, 0, 2, 3, 0);
    EXPECT_TRUE(icon->isVisible());

    board->SetPoisonAnimation("contaminate");
    EXPECT_EQ(board->getGardens()[0]->getCurrentTimeline(), "contaminate");

    // Names player 3 as the current one, which must reach the volcano as the player to explode,
    // and counts the HUD calls so that exactly one can be required.
    struct Listener : IVolcanoListener {
        int CurrentPlayerIndex() const override { return 3; }
        void RunHudVolcano() override { ++hud; }
        void ExplodePlayer(int) override {}
        int hud = 0;
    } listener;
    board->setVolcanoListener(&listener);
    board->ShowVolcano();
    EXPECT_EQ(board->getVolcanoes()[0]->getLevel(), 3);
    EXPECT_EQ(board->getVolcanoes()[0]->getPlayerToExplode(), 3);
    EXPECT_EQ(listener.hud, 1);
    // The listener is a local of this test body while the fixture lives on, so the board has to
    // drop the pointer before the body ends.
    board->setVolcanoListener(nullptr);

    // The volcano, garden and library ground sprites right of the dice cell (here (0,0)) are mirrored;
    // a warp cell's ground is not, and the objects on the cells keep their facing.
    struct Mirror {
        Vec2 cell;
        float groundScaleX;
    } grounds[] = {{Vec2(3, 8), -1.0f}, {Vec2(5, 8), -1.0f}, {Vec2(6, 8), -1.0f}, {Vec2(1, 4), 1.0f}};
    for (const Mirror& m : grounds) {
        // The helper leaves out the path layer's own tile, so exactly one node, the object's
        // ground sprite, must remain on each cell.
        const std::vector<engine::Node*> nodes = CellNodesBesideTheGround(board, m.cell);
        ASSERT_EQ(nodes.size(), 1u) << m.cell.x;
        EXPECT_EQ(nodes[0]->getScaleX(), m.groundScaleX) << m.cell.x;
    }
    EXPECT_FLOAT_EQ(icon->getScaleX(), 1.3f) << "the book's digits are not mirrored";
    EXPECT_FLOAT_EQ(board->getVolcanoes()[0]->getScaleX(), 1.3f);
    EXPECT_GT(board->getGardens()[0]->getScaleX(), 0.0f);

    board->SetrecruitingSprit(0);
    EXPECT_EQ(board->getRecruitingSprite(), nullptr) << "no recruiting centre on this board";
    // There is no recruiting sprite at this point, and the call still plays its sound, with no
    // delay.
    board->playBuildEffect();
    EXPECT_EQ(presentation_.With("sound"), (std::vector<std::string>{"sound 22 after 0.0"}));
}

TEST_F(MapLogicMarkersTest, ZoneFrameAnimationRunsTheFramesBackwards) {
    const std::string root = harness_.resourceRoot();
    // copy_file does not create folders, so the target folder is made first.
    std::filesystem::create_directories(root + "/common/Atlas");
    // MORVEL_SOURCE_DIR must be set in the environment, as the sheet is copied from there.
    // copy_file throws when the target already exists, so the resource root must not hold the file
    // yet.
    std::filesystem::copy_file(std::string(std::getenv("MORVEL_SOURCE_DIR")) + "/assets/maps/map_set.plist",
                               root + "/common/Atlas/map_set.plist");
    // Loaded first so that the cache knows the two frame names used below.
    ASSERT_TRUE(
        engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("common/Atlas/map_set.plist"));
    MapLogic* board = Build(MarkerBoard());
    ASSERT_NE(board, nullptr);
    engine::Sprite* sprite = engine::Sprite::create();
    board->startNearFortressEffectAnimation(sprite,
                                            {"map_cas_effect_a_64_24.png", "map_cas_effect_b_64_24.png"});
    // The sprite shows a frame as soon as the call returns, before any step, and it is the first
    // name of the list.
    EXPECT_EQ(sprite->getDisplayFrameName(), "map_cas_effect_a_64_24.png");
    EXPECT_EQ(sprite->numberOfRunningActions(), 1u);
    engine::Sprite* untouched = engine::Sprite::create();
    // An empty list of frames is allowed and starts no action.
    board->startNearFortressEffectAnimation(untouched, {});
    EXPECT_EQ(untouched->numberOfRunningActions(), 0u);
}

TEST_F(MapLogicMarkersTest, PathLayerAfterTheFortressLayersStillTakesTheirGround) {
    SyntheticBoard ring = MarkerBoard();
    ring.preOwned = {{102, {1, 0}}};
    tables_.important = {101};
    std::string xml = boardtest::BuildTmx(ring);
    const std::size_t begin = xml.find("<layer name=\"baseground\"");
    // The search starts at this layer, so it finds its own closing tag, and end lies past the
    // newline after that tag.
    const std::size_t end = xml.find("</layer>", begin) + std::string("</layer>\n").size();
    const std::string path = xml.substr(begin, end - begin);
    xml.erase(begin, end - begin);
    // The new position is looked up after the erase, which shifts the text behind the cut. Placed
    // before the closing map tag, the path layer now follows the fortress layers, yet the grounds
    // of 101 and 102 must come out the same.
    xml.insert(xml.find("</map>"), path);
    MapLogic* board = BuildFromXml(xml);
    ASSERT_NE(board, nullptr);
    const engine::TMXLayer* ground = board->getTileMap()->layerNamed("baseground");
    EXPECT_EQ(ground->tileGIDAt(Vec2(2, 1)), 8u) << "important";
    EXPECT_EQ(ground->tileGIDAt(Vec2(6, 1)), 10u) << "pre-owned blue";
    EXPECT_EQ(board->getPathLength(), 28);
}

TEST_F(MapLogicMarkersTest, SoldierCounterSitsOnItsCellAndBounces) {
    SyntheticBoard ring = MarkerBoard();
    std::string xml = boardtest::BuildTmx(ring);
    const std::string marker = "<property name=\"tilecenteroffsety\" value=\"0\"/>";
    // Adds the counter's cell, (4,4), behind a property the generated map already has; replace
    // throws if that text is not found.
    xml.replace(xml.find(marker), marker.size(),
                marker +
                    "<property name=\"soldiercountindexx\" value=\"4\"/>"
                    "<property name=\"soldiercountindexy\" value=\"4\"/>");
    // Both settings must be in place before the board is built, since the counter is made during
    // the build. Two players for stage 1 give the counter noted as few.
    presentation_.makeCounter = true;
    tables_.stages[1].matchPlayers = 2;
    MapLogic* board = BuildFromXml(xml);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(presentation_.With("counter"), (std::vector<std::string>{"counter few"}));
    engine::Node* counter = board->getSoldierCounter();
    ASSERT_NE(counter, nullptr);
    // (4,4) lies inside the ring and off the path, so the counter's place comes from the two added
    // properties.
    EXPECT_EQ(board->getSoldierCountCell(), Vec2(4, 4));
    EXPECT_EQ(counter->getPosition(), tilePosFromTileCoord(Vec2(4, 4)));
    EXPECT_FLOAT_EQ(counter->getScaleX(), 1.4f);
    // The same rule as for a chest, based on the cell's x: 4 * 100 + 3001 = 3401.
    EXPECT_EQ(counter->getZOrder(), 4 * 100 + 3001);
    // The bounce also reaches a cell off the path, where the counter is the node to move.
    board->SetGoundBounding(Vec2(4, 4));
    EXPECT_EQ(counter->numberOfRunningActions(), 1u);
    board->setSoldierTurn(3);
    EXPECT_EQ(presentation_.With("soldier"), (std::vector<std::string>{"soldier turn 3"}));
}

}  // namespace
