// The board report on the shipped sample tables, read as the application reads them: enciphered files
// under "common/data/", the stage's map under its table name.
#include <filesystem>
#include <sstream>

#include "Common/Classes/Data/DataTestSupport.h"
#include "Common/Classes/Game/Logic/Map/BoardReport.h"
#include "Common/Classes/Game/Logic/Map/DataBoardTables.h"
#include "Engine/Base/Ref.h"
#include "Engine/Testing/EngineHarness.h"

namespace {

// Reads a file of the source tree whole; a missing file gives an empty text. The environment
// variable must be set, because a string cannot be built from a null pointer.
std::string SourceText(const std::string& relative) {
    std::ifstream in(std::string(std::getenv("MORVEL_SOURCE_DIR")) + "/" + relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class BoardReportDataTest : public DataFileTest {
protected:
    void SetUp() override {
        DataFileTest::SetUp();
        // The list names the tables to load, so a table added to the loop below needs an entry
        // here as well.
        WriteEncrypted(
            "common/data/tablelist.kxd",
            R"([{"table": "fortress.kxd"}, {"table": "singlescenario.kxd"}, {"table": "bg_image.kxd"}])");
        for (const char* table : {"fortress", "singlescenario", "bg_image"}) {
            WriteEncrypted(std::string("common/data/") + table + ".kxd",
                           SourceText(std::string("assets/data/") + table + ".json"));
        }
        // Maps are written as plain text, unlike the tables. A stage whose map is not in this list
        // has no board to print.
        for (const char* board : {"board_01", "board_02", "board_03", "board_tutorial", "board_tutorial_4"}) {
            WritePlain(std::string("map/") + board + ".tmx",
                       SourceText(std::string("assets/maps/") + board + ".tmx"));
        }
        // The list is read first and the tables after it, once all files are in place. A failure
        // stops the test before it looks anything up.
        ASSERT_TRUE(DataManager::Instance()->InitializeFromJSON());
        ASSERT_TRUE(DataManager::Instance()->InitializeData());
    }
    void TearDown() override {
        // Pooled objects left over from printing the boards are released before the base fixture
        // is taken down.
        engine::AutoreleasePool::getInstance().clear();
        DataFileTest::TearDown();
    }
};

TEST_F(BoardReportDataTest, EveryStageOfTheSampleTablePrintsItsBoard) {
    const DataBoardTables tables;
    // The report returns 0 for a stage it can print; its text is added to the failure message to
    // show how far it got.
    for (int stage : {1, 2, 3, 4, 14, 101, 104, 1001, 1004}) {
        std::ostringstream out;
        EXPECT_EQ(PrintStageBoard(stage, out), 0) << stage << "\n" << out.str();
        EXPECT_NE(out.str().find("stage " + std::to_string(stage) + ": map/board_"), std::string::npos);
        EXPECT_NE(out.str().find("zone 1:"), std::string::npos);
    }
    IBoardTables::FortressRow row;
    EXPECT_TRUE(tables.FindFortress(1005, &row));
    EXPECT_TRUE(row.important);
    EXPECT_FALSE(tables.FindFortress(999, &row)) << "an unknown id is not the table's first row";
    IBoardTables::StageRow stage;
    EXPECT_FALSE(tables.FindStage(5000, &stage));
    EXPECT_TRUE(tables.FindStage(1001, &stage));
    EXPECT_EQ(stage.mapFile, "map/board_tutorial.tmx");
    // The sample stages keep a text key in the frame's atlas column: no frame is taken from it.
    EXPECT_EQ(stage.frameSpriteFrames, "");
    EXPECT_EQ(stage.frameName, "");
    EXPECT_EQ(tables.BackgroundOfMap(3), "ingame_bg_03.png");
    EXPECT_EQ(tables.BackgroundOfMap(77), "");
    std::ostringstream out;
    // A stage without a row gives 1 instead of an empty report.
    EXPECT_EQ(PrintStageBoard(5000, out), 1);
    std::ostringstream first;
    ASSERT_EQ(PrintStageBoard(1, first), 0);
    // The newline in the searched text pins the end of the line, so an additional fortress after
    // 1009 would fail.
    EXPECT_NE(first.str().find("zone 3: 1006 1007 1008 1009\n"), std::string::npos) << first.str();
    EXPECT_NE(first.str().find("  28 (5, 2) path (start)\n"), std::string::npos) << first.str();
    EXPECT_NE(first.str().find("  19 (9, 7) shop 2 library\n"), std::string::npos) << first.str();
}

}  // namespace
