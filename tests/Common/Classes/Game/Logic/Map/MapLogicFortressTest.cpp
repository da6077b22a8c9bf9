// Fortresses, shops, united groups, zone counts and painting on small synthetic maps.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "BoardTestSupport.h"

namespace {

using boardtest::BoardTest;
using boardtest::Cells;
using boardtest::SyntheticBoard;
using engine::Vec2;

// Checks how a board reads fortresses and shops from a generated map, how it counts zones, pairs
// and united groups, and what it shows when a fortress changes hands. The tests lay out a small
// ring as rows of text, build a board from it and compare the board's records, the tile ids of its
// ground layer and the text calls noted by the presentation double. The call log grows from the
// build on, so a test that compares the whole log clears it first. R, B and N are the colour
// values for red, blue and unowned.
constexpr int R = 0, B = 1, N = 4;

// Ring order from the start (4,1): 103, 102, 101, the rest of the ring, then 107, 106, 105, 104 and the
// start. Two runs of fortress cells, three and four long, with the start cell between them.
SyntheticBoard ZoneBoard() {
    SyntheticBoard ring = boardtest::Ring28();
    // Ids run from left to right, not in walking order: 101 to 103 stand on (1,1) to (3,1) and 104
    // to 107 on (5,1) to (8,1). The expected values below rest on this numbering.
    ring.rows[1] = ".FFFSFFFF.";
    return ring;
}

class MapLogicFortressTest : public BoardTest {
protected:
    // Writes the records directly, with size 0, and skips changeFortressColor, so it suits tests
    // that look at counts and not at castles or ground. Fortresses that are not listed keep their
    // colour.
    void Paint(MapLogic* board, const std::vector<std::pair<int, int>>& colours) {
        for (const auto& c : colours)
            board->setFortressInfoByID(c.first, MapLogic::Fortress_Info{c.second, 0, c.first});
    }
    // An unknown id fails the EXPECT but does not stop the test; the colour of a default
    // Fortress_Info is returned then.
    static int Colour(MapLogic* board, int id) {
        MapLogic::Fortress_Info info;
        EXPECT_TRUE(board->getFortressInfoByID(id, &info));
        return info.color;
    }
    // The layer is used without a null check, so the map must have a baseground layer. The ids met
    // below are 2 for a fortress as the map draws it, 8 for neutral, 10 for blue, 11 for red and 1
    // for a plain path cell.
    static std::uint32_t Ground(MapLogic* board, const Vec2& cell) {
        return board->getTileMap()->layerNamed("baseground")->tileGIDAt(cell);
    }
};

TEST_F(MapLogicFortressTest, FortressesAndShopsAreReadFromTheirLayers) {
    SyntheticBoard ring = ZoneBoard();
    // The digits put shops 1 to 7 on (1,8) to (7,8) and leave (8,8) plain. Row 4 adds shop 8 on
    // (1,4) and a second 2 on (8,4), which gives the board two libraries; the 5 is the warp cell.
    ring.rows[8] = ".1234567#.";
    ring.rows[4] = ".8......2.";
    // Set before Build, because the neutral ground of an important fortress is already in place
    // once the board has been read.
    tables_.important = {102};
    MapLogic* board = Build(ring);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->getFortressIds(), (std::vector<int>{101, 102, 103, 104, 105, 106, 107}));
    EXPECT_EQ(board->getFortressIDForCharacter(Vec2(2, 1)), 102);
    EXPECT_EQ(board->getFortressIDForTouch(Vec2(8, 1)), 107);
    // The start cell lies between the two runs and has no fortress, which is answered with 0.
    EXPECT_EQ(board->getFortressIDForCharacter(Vec2(4, 1)), 0);
    for (int shop = 1; shop <= 7; ++shop)
        EXPECT_EQ(board->getShopIDForCharacter(Vec2(shop, 8)), shop);
    EXPECT_EQ(board->getShopIDForTouch(Vec2(1, 4)), 8);
    EXPECT_EQ(board->getShopIDForCharacter(Vec2(8, 8)), 0);
    EXPECT_EQ(board->getWarpCells(), Cells({{5, 8}}));
    // Libraries in layer then tile order: (2,8) and (8,4).
    EXPECT_EQ(board->getLibraryPosIndex(), Cells({{8, 4}, {2, 8}}));
    // An index is y times the board's width of 10, plus x: (8,4) gives 48 and (2,8) gives 82.
    EXPECT_EQ(board->getLibraryIndex(), (std::vector<int>{4 * 10 + 8, 8 * 10 + 2}));
    MapLogic::Fortress_Info info;
    ASSERT_TRUE(board->getFortressInfoByID(105, &info));
    EXPECT_EQ(info.color, 4);
    EXPECT_EQ(info.size, 4);
    EXPECT_FALSE(board->getFortressInfoByID(999, &info));
    EXPECT_EQ(board->getTilePos(105), Vec2(6, 1));
    // An unknown id gives kNoCell, so a caller has to compare with it before using the cell.
    EXPECT_EQ(board->getTilePos(999), MapLogic::kNoCell);
    // Castles: one per fortress, the first told so.
    ASSERT_EQ(presentation_.With("castle").size(), 7u);
    EXPECT_EQ(presentation_.With("castle")[0], "castle 101 at (1,1) dir 3 first");
    EXPECT_EQ(presentation_.With("castle")[1], "castle 102 at (2,1) dir 3");
    // The important fortress gets the neutral ground; the others keep the map's tile.
    EXPECT_EQ(Ground(board, Vec2(2, 1)), 8u);
    EXPECT_EQ(Ground(board, Vec2(1, 1)), 2u);
}

TEST_F(MapLogicFortressTest, ZoneCounts) {
    MapLogic* board = Build(ZoneBoard());
    ASSERT_NE(board, nullptr);
    // The expected counts all fit one sum: in each run take half the number of fortresses of the
    // colour, rounded down, then add the runs. RRR gives 1, RRRR gives 2, and two reds in each run
    // give 1 + 1 = 2. The start cell splits the runs, so 103 and 104 give 0 + 0. What stands
    // between two reds of a run does not matter, as RBR and R.R show.
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> colours;  // fortress id, colour (the others none)
        int red;
    } cases[] = {
        {"RRR", {{101, R}, {102, R}, {103, R}}, 1},
        {"RRRR", {{104, R}, {105, R}, {106, R}, {107, R}}, 2},
        {"RBR", {{101, R}, {102, B}, {103, R}}, 1},
        {"R start R", {{103, R}, {104, R}}, 0},
        {"RR.RR.start", {{101, R}, {102, R}, {106, R}, {107, R}}, 2},
        {"R.R", {{101, R}, {103, R}}, 1},
        {"none", {}, 0},
        {"RRR and RRRR", {{101, R}, {102, R}, {103, R}, {104, R}, {105, R}, {106, R}, {107, R}}, 3},
    };
    for (const Case& c : cases) {
        // The cases share one board, so all seven ids go back to N first; otherwise a case would
        // inherit colours from the one before.
        Paint(board, {{101, N}, {102, N}, {103, N}, {104, N}, {105, N}, {106, N}, {107, N}});
        Paint(board, c.colours);
        EXPECT_EQ(board->getNearThreeFortressCount(R), c.red) << c.name;
    }
    // Blue inside a red run: one blue alone makes no zone.
    Paint(board, {{101, R}, {102, B}, {103, R}});
    EXPECT_EQ(board->getNearThreeFortressCount(B), 0);
}

TEST_F(MapLogicFortressTest, PairCompletion) {
    SyntheticBoard ring = boardtest::Ring28();
    ring.rows[1] = ".#FFS#FFF.";  // runs: 102, 101 (two) and 105, 104, 103 (three)
    MapLogic* board = Build(ring);
    ASSERT_NE(board, nullptr);
    // A run of exactly two gives an answer: the other member of the pair when one is red and the
    // other is not, be it unowned or blue. Two reds leave nothing to complete, and a red in the
    // run of three gives an empty list.
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> colours;
        std::vector<int> expected;
    } cases[] = {
        {"red and unowned", {{101, R}}, {102}},        {"unowned and red", {{102, R}}, {101}},
        {"two reds", {{101, R}, {102, R}}, {}},        {"run of three", {{103, R}}, {}},
        {"red and blue", {{101, R}, {102, B}}, {102}},
    };
    for (const Case& c : cases) {
        Paint(board, {{101, N}, {102, N}, {103, N}, {104, N}, {105, N}});
        Paint(board, c.colours);
        EXPECT_EQ(board->getNearTwoFortress(R), c.expected) << c.name;
        // The two methods differ in name by the case of one letter and must return the same list.
        EXPECT_EQ(board->GetNearTwoFortress(R), c.expected) << c.name;
    }
}

TEST_F(MapLogicFortressTest, UnitedGroupsFollowTouchingFortressesOfOneColour) {
    MapLogic* board = Build(ZoneBoard());
    ASSERT_NE(board, nullptr);
    // Red 101 touches blue 102, which touches red 103; 101 and 103 do not touch.
    board->changeFortressColor(102, B, 0, false);
    board->changeFortressColor(103, R, 0, false);
    std::vector<MapLogic::Near_Fortress_Info> group = board->changeFortressColor(101, R, 0, false);
    // Holds group by reference, so the same lambda reads the new result after group is assigned
    // again. It returns -1 for a fortress without an entry, which keeps that apart from an entry
    // whose count is 0.
    auto united = [&](int id) {
        for (const auto& entry : group) {
            if (entry.fortressId == id) return entry.unitedCount;
        }
        return -1;
    };
    EXPECT_EQ(united(101), 0);
    EXPECT_EQ(united(102), 0);
    EXPECT_EQ(united(103), 0);
    EXPECT_TRUE(board->GetNearFortressList(101).empty());

    // Turning 102 red joins all three. The count is the number of other fortresses in the group,
    // so each has 2; 101 and 103 count one another through 102.
    group = board->changeFortressColor(102, R, 0, false);
    EXPECT_EQ(united(101), 2);
    EXPECT_EQ(united(102), 2);
    EXPECT_EQ(united(103), 2);
    std::vector<int> list = board->GetNearFortressList(101);
    // Sorted because the members matter here and not their order.
    std::sort(list.begin(), list.end());
    EXPECT_EQ(list, (std::vector<int>{102, 103}));
    EXPECT_EQ(board->getNearFortressList(103).size(), 2u);
    // The zone frames of the group show red.
    EXPECT_EQ(board->getNearFortressEffect(101), "map_cas_effect_a_64_24.png");
    EXPECT_EQ(board->getNearFortressEffect(103), "map_cas_effect_a_64_24.png");
    // 105 is unowned and in the other run, so it has no frame and its name is empty.
    EXPECT_EQ(board->getNearFortressEffect(105), "");
}

TEST_F(MapLogicFortressTest, ChangeFortressColorPaintsCastleGroundAndZoneCounts) {
    MapLogic* board = Build(ZoneBoard(), /*matchStarted=*/true);
    ASSERT_NE(board, nullptr);
    for (int id : {104, 105, 106, 107})
        board->changeFortressColor(id, R, 0, true);
    EXPECT_EQ(board->getNearThreeFortressCount(R), 2);
    EXPECT_EQ(Ground(board, Vec2(6, 1)), 11u);
    presentation_.calls.clear();

    // 105 goes blue: the castle and the ground follow, red loses a zone.
    std::vector<MapLogic::Near_Fortress_Info> group = board->changeFortressColor(105, B, 1, true);
    // The text gives the new colour and size, then the old ones: 105 goes from red, size 0, to
    // blue, size 1.
    EXPECT_EQ(presentation_.With("paint"), (std::vector<std::string>{"paint 105 1/1 from 0/0 animated"}));
    EXPECT_EQ(Ground(board, Vec2(6, 1)), 10u);
    EXPECT_EQ(Colour(board, 105), B);
    // The run now reads R B R R. Three reds halve to 1, and a single blue halves to 0.
    EXPECT_EQ(board->getNearThreeFortressCount(R), 1);
    EXPECT_EQ(board->getNearThreeFortressCount(B), 0);
    EXPECT_TRUE(presentation_.With("close").empty()) << "105 has no blue neighbour";
    // One entry for each of 104 to 107, all owned at this point.
    EXPECT_EQ(group.size(), 4u);

    // 104 goes blue too: blue gains a zone and a group, which closes with its effect and sound.
    presentation_.calls.clear();
    group = board->changeFortressColor(104, B, 0, false);
    // The run now reads B B R R, so each colour has two fortresses and a count of 1.
    EXPECT_EQ(board->getNearThreeFortressCount(R), 1);
    EXPECT_EQ(board->getNearThreeFortressCount(B), 1);
    EXPECT_EQ(Ground(board, Vec2(5, 1)), 10u);
    // The whole log is compared, so the order counts too: the paint, then the sound, then the
    // closing effect for the two blues.
    EXPECT_EQ(presentation_.calls, (std::vector<std::string>{"paint 104 1/0 from 0/0", "sound 24 after 0.0",
                                                             "close dir 3 group 2"}));
    // Sold: back to neutral ground.
    board->changeFortressColor(104, N, 0, false);
    EXPECT_EQ(Ground(board, Vec2(5, 1)), 8u);
    // 105 is the last blue of the run, and one alone halves to 0.
    EXPECT_EQ(board->getNearThreeFortressCount(B), 0);
}

TEST_F(MapLogicFortressTest, RepaintingWithTheSameValuesChangesNothingYetReportsTheGroup) {
    MapLogic* board = Build(ZoneBoard(), true);
    ASSERT_NE(board, nullptr);
    board->changeFortressColor(101, R, 0, false);
    board->changeFortressColor(102, R, 0, false);
    // Drops the calls of the build and of the two real changes, so an empty log shows that the
    // third call asked for nothing, even with its animation flag set.
    presentation_.calls.clear();
    const std::vector<MapLogic::Near_Fortress_Info> group = board->changeFortressColor(102, R, 0, true);
    EXPECT_TRUE(presentation_.calls.empty());
    // 101 and 102 each count the other. The unowned 103 of the same run has no entry.
    ASSERT_EQ(group.size(), 2u);
    EXPECT_EQ(group[0].unitedCount, 1);
    EXPECT_EQ(group[1].unitedCount, 1);
}

TEST_F(MapLogicFortressTest, LargestSizePlaysTheBuildEffect) {
    MapLogic* board = Build(ZoneBoard());
    ASSERT_NE(board, nullptr);
    board->changeFortressColor(105, R, 3, true);
    // The log is not cleared here; the exact match also shows that the build itself adds no
    // effect, and the next line the same for sounds.
    EXPECT_EQ(presentation_.With("effect"), (std::vector<std::string>{"effect 11 scale 1.0"}));
    EXPECT_EQ(presentation_.With("sound"), (std::vector<std::string>{"sound 22 after 1.0"}));
}

TEST_F(MapLogicFortressTest, ColourAndSizeOutsideTheirRangesAreRefused) {
    MapLogic* board = Build(ZoneBoard());
    ASSERT_NE(board, nullptr);
    // Each pair has one bad half, colour 5 or -1, or size 5 or -2, so every refusal has a single
    // cause. The first pair spells out its type because bare braces alone give the loop nothing to
    // deduce.
    for (const auto& bad : {std::pair<int, int>{5, 0}, {-1, 0}, {0, 5}, {0, -2}}) {
        EXPECT_TRUE(board->changeFortressColor(101, bad.first, bad.second, false).empty());
    }
    // An empty list alone does not prove a refusal, since a fortress without a neighbour in its
    // run gives one too; hence the checks on the colour and the paint calls.
    EXPECT_EQ(Colour(board, 101), N);
    EXPECT_TRUE(presentation_.With("paint").empty());
    EXPECT_TRUE(board->changeFortressColor(999, R, 0, false).empty());
}

TEST_F(MapLogicFortressTest, PreOwnedFortressesArePaintedAtLoadWithoutTheClosingEffect) {
    SyntheticBoard ring = ZoneBoard();
    // Each entry is a fortress id, then colour and size. 103 gets neither its colour nor a paint
    // call.
    ring.preOwned = {{101, {B, 0}}, {102, {B, 1}}, {103, {9, 9}}};
    MapLogic* board = Build(ring);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(Colour(board, 101), B);
    EXPECT_EQ(Colour(board, 102), B);
    EXPECT_EQ(Colour(board, 103), N) << "an out-of-range colour on the layer is not taken";
    EXPECT_EQ(Ground(board, Vec2(1, 1)), 10u);
    EXPECT_EQ(presentation_.With("paint"), (std::vector<std::string>{"paint 101 1/0 from 4/0 animated",
                                                                     "paint 102 1/1 from 4/0 animated"}));
    EXPECT_TRUE(presentation_.With("close").empty());
    // Two blues in the run of three halve to 1, so owners set at load count just as later ones do.
    EXPECT_EQ(board->getNearThreeFortressCount(B), 1);
}

TEST_F(MapLogicFortressTest, AFortressCellIsTheSameTileForEveryLookup) {
    SyntheticBoard ring = ZoneBoard();
    // 104's layer also covers a second tile further along the edge.
    ring.rows[1] = ".FFFSF#FF.";
    // With (6,1) a plain path cell, 104 stands alone on (5,1) while its layer also has a tile on
    // (6,1).
    ring.extraFortressTiles = {{104, {{6, 1}}}};
    MapLogic* board = Build(ring);
    ASSERT_NE(board, nullptr);
    const Vec2 cell = board->getTilePos(104);
    EXPECT_EQ(cell, Vec2(5, 1));
    EXPECT_EQ(presentation_.With("castle")[3], "castle 104 at (5,1) dir 3");
    board->changeFortressColor(104, R, 0, false);
    EXPECT_EQ(Ground(board, Vec2(5, 1)), 11u);
    // Painting changes the ground at the fortress's own cell; the layer's second tile keeps the
    // plain ground.
    EXPECT_EQ(Ground(board, Vec2(6, 1)), 1u);
    // Both tiles of the layer name the fortress.
    EXPECT_EQ(board->getFortressIDForCharacter(Vec2(6, 1)), 104);
    // The overload taking a cell looks up the fortress first, so (6,1) recolours 104. The list is
    // empty because 104 has no neighbour in its run, and the next line shows that the change was
    // made.
    EXPECT_EQ(board->changeFortressColor(Vec2(6, 1), B, 0, false).size(), 0u);
    EXPECT_EQ(Colour(board, 104), B);
}

// The fortress of a cell is the first fortress layer (in layer order) with a tile there, for every
// cell: whole cells on and off the board, fractional, negative and non-finite ones, and cells two
// layers cover; and it follows a fortress layer's tiles when they are rewritten (or emptied).
TEST_F(MapLogicFortressTest, TheFortressOfACellIsTheFirstLayerWithATileThereWhateverTheCell) {
    SyntheticBoard ring = ZoneBoard();
    // Three cells are covered twice: (5,1) by 102 and 104, (6,1) by 104 and 105, and (0,0) by 102
    // and 104. The lower id comes first in each case.
    ring.extraFortressTiles = {{104, {{6, 1}, {0, 0}}}, {102, {{5, 1}, {0, 0}}}};
    MapLogic* board = Build(ring);
    ASSERT_NE(board, nullptr);
    engine::TMXTiledMap* map = board->getTileMap();
    const std::vector<int> ids = board->getFortressIds();
    ASSERT_EQ(ids.size(), 7u);
    // What each cell should give: the first of the fortresses, in their order, whose layer has a tile.
    const auto expected = [&](const Vec2& cell) {
        for (int id : ids) {
            const engine::TMXLayer* layer = map->layerNamed("prop_fortress_" + std::to_string(id));
            if (layer == nullptr) continue;
            const engine::Size size = layer->getLayerSize();
            // A negated range test also skips NaN, which fails every comparison. Asking for x < 0
            // or x >= width instead would let NaN through to tileGIDAt.
            if (!(cell.x >= 0 && cell.y >= 0 && cell.x < size.width && cell.y < size.height)) continue;
            if (cell.x != std::floor(cell.x) || cell.y != std::floor(cell.y)) continue;
            if (layer->tileGIDAt(cell) != 0) return id;
        }
        return 0;
    };
    std::vector<Vec2> cells;
    for (int y = -2; y <= 12; ++y)
        for (int x = -2; x <= 12; ++x)
            cells.emplace_back(static_cast<float>(x), static_cast<float>(y));
    // -0.0 compares equal to 0, so that cell is on the board and gives 102, as (0,0) does. The
    // other six must give 0.
    for (const Vec2& odd : {Vec2(5.5f, 1), Vec2(5, 1.25f), Vec2(-0.0f, 0), Vec2(-0.5f, 0), Vec2(1e9f, 1),
                            Vec2(std::nanf(""), 1), Vec2(1, std::numeric_limits<float>::infinity())})
        cells.push_back(odd);
    const auto checkAll = [&](const char* when) {
        SCOPED_TRACE(when);
        int fortressCells = 0;
        for (const Vec2& cell : cells) {
            const int want = expected(cell);
            EXPECT_EQ(board->getFortressIDForCharacter(cell), want) << "(" << cell.x << ", " << cell.y << ")";
            if (want != 0) ++fortressCells;
        }
        return fortressCells;
    };
    // Nine is made up of the seven cells of row 1, (0,0), and (0,0) once more as -0.0.
    EXPECT_EQ(checkAll("as read"), 9) << "seven fortress cells and two more tiles, (0,0) and the start's";
    EXPECT_EQ(board->getFortressIDForCharacter(Vec2(0, 0)), 102) << "the first layer of the two";
    engine::TMXLayer* first = map->layerNamed("prop_fortress_102");
    ASSERT_NE(first, nullptr);
    first->removeTileAt(Vec2(0, 0));
    EXPECT_EQ(board->getFortressIDForCharacter(Vec2(0, 0)), 104) << "the other layer's tile, once emptied";
    checkAll("after a tile was emptied");
    // Copies the layer's own tile id to a cell outside the ring. A lookup table filled once at
    // load would miss this write and the removal above, so anything stored has to follow the
    // layer.
    first->setTileGID(first->tileGIDAt(Vec2(2, 1)), Vec2(9, 9));
    EXPECT_EQ(board->getFortressIDForCharacter(Vec2(9, 9)), 102);
    checkAll("after a tile was written");
}

TEST_F(MapLogicFortressTest, CastleStandsOnItsBaseInBothArrangements) {
    SyntheticBoard ring = boardtest::Ring28();
    ring.rows[1] = ".F#FS####.";
    ring.directions = {"..........", ".w........"};  // 101 faces west, 102 has no direction (north)
    std::string xml = boardtest::BuildTmx(ring);
    const std::string marker = "<property name=\"tilecenteroffsety\" value=\"0\"/>";
    // The marker must match the generated text exactly, as replace throws when find has no result.
    // It is put back in front of the two added properties.
    xml.replace(xml.find(marker), marker.size(),
                marker +
                    "<property name=\"fortressoffsetx\" value=\"10\"/>"
                    "<property name=\"fortressoffsety\" value=\"4\"/>");
    MapLogic* board = BuildFromXml(xml);
    ASSERT_NE(board, nullptr);
    struct Case {
        int id;
        Vec2 cell;
        Vec2 offset;  // the fortress offset, its y grown by half a tile
    } cases[] = {
        {101, Vec2(1, 1), Vec2(10, 4 + boardtest::kTileH / 2)},
        {102, Vec2(3, 1), Vec2(-10, 4 + boardtest::kTileH / 2)},  // mirrored
    };
    for (const Case& c : cases) {
        const Vec2 expected = tilePosFromTileCoord(c.cell) + c.offset;
        // Asks count first, since operator[] would insert a default position for an id that was
        // never noted.
        ASSERT_EQ(presentation_.castlePixels.count(c.id), 1u) << c.id;
        EXPECT_EQ(presentation_.castlePixels[c.id], expected) << c.id;
        // The castle's base sprite is the fortress's bouncing node on its cell.
        const std::vector<engine::Node*> nodes = CellNodesBesideTheGround(board, c.cell);
        ASSERT_EQ(nodes.size(), 1u) << c.id;
        EXPECT_EQ(nodes[0]->getPosition(), expected) << c.id;
    }
}

TEST_F(MapLogicFortressTest, AFortressMissingFromTheTableIsStillOnTheBoard) {
    // 103 is left out of the tables but keeps its tile on the map, which is enough for its cell
    // and its place in the id list.
    tables_.missing = {103};
    MapLogic* board = Build(ZoneBoard());
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->getTilePos(103), Vec2(3, 1));
    EXPECT_EQ(board->getFortressIds().size(), 7u);
}

}  // namespace
