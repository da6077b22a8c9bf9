#include "Common/Classes/Game/Logic/Map/BoardReport.h"

#include <vector>

#include "Common/Classes/Game/Logic/Map/DataBoardTables.h"
#include "Common/Classes/Game/Logic/Map/MapLogic.h"
#include "Common/Classes/Util/TileMapGeometry.h"
#include "Engine/TileMap/TMXTiledMap.h"

namespace {

const char* ColourName(int colour) {
    switch (colour) {
        case 0:
            return "red";
        case 1:
            return "blue";
        case 2:
            return "yellow";
        case 3:
            return "green";
        default:
            return "none";
    }
}

const char* SizeName(int size) {
    switch (size) {
        case 0:
            return "0";
        case 1:
            return "1";
        case 2:
            return "2";
        case 3:
            return "3";
        default:
            return "unset";
    }
}

void PrintCell(std::ostream& out, const engine::Vec2& cell) {
    out << "(" << static_cast<int>(cell.x) << ", " << static_cast<int>(cell.y) << ")";
}

}  // namespace

void PrintBoard(const MapLogic& board, std::ostream& out) {
    out << "map: " << board.getMapWidth() << " x " << board.getMapHeight() << " tiles, path of "
        << board.getPathLength() << " cells, " << board.getFortressIds().size() << " fortresses\n";
    out << "start cell: ";
    PrintCell(out, board.getStartCell());
    out << "\nseat start cells:";
    for (const engine::Vec2& cell : board.getPlayerStartCells()) {
        out << " ";
        PrintCell(out, cell);
    }
    out << "\nseat previous cells:";
    for (const engine::Vec2& cell : board.getPlayerPrevCells()) {
        out << " ";
        PrintCell(out, cell);
    }
    out << "\ndice cell: ";
    PrintCell(out, board.getDiceCell());
    out << "\nring (" << board.getPathList().size() << " steps from the start cell):\n";
    int step = 0;
    for (const engine::Vec2& cell : board.getPathList()) {
        out << "  " << ++step << " ";
        PrintCell(out, cell);
        const int fortressId = board.getFortressIDForCharacter(cell);
        const int shopId = board.getShopIDForCharacter(cell);
        MapLogic::Fortress_Info info;
        if (fortressId != 0 && board.getFortressInfoByID(fortressId, &info)) {
            out << " fortress " << fortressId << " size " << SizeName(info.size) << " colour "
                << ColourName(info.color);
        } else if (shopId != 0) {
            const char* name = ShopKindName(shopId);
            out << " shop " << shopId << " " << (name != nullptr ? name : "unknown");
        } else {
            out << " path";
        }
        if (cell == board.getStartCell()) out << " (start)";
        out << "\n";
    }
    out << "zones (runs of fortress cells along the ring):\n";
    std::vector<int> run;
    int runs = 0;
    auto flush = [&]() {
        if (run.empty()) return;
        out << "  zone " << ++runs << ":";
        for (int id : run)
            out << " " << id;
        out << "\n";
        run.clear();
    };
    for (const engine::Vec2& cell : board.getPathList()) {
        const int id = board.getFortressIDForCharacter(cell);
        if (id == 0) {
            flush();
        } else {
            run.push_back(id);
        }
    }
    flush();
    out << "zone counts:";
    for (int colour = 0; colour < 4; ++colour) {
        out << " " << ColourName(colour) << " " << board.getNearThreeFortressCount(colour);
    }
    out << "\n";
}

int PrintStageBoard(int stageId, std::ostream& out, const IBoardTables& tables) {
    IBoardTables::StageRow stage;
    if (!tables.FindStage(stageId, &stage)) {
        out << "board: no stage " << stageId << " in the game data\n";
        return 1;
    }
    engine::TMXTiledMap* map = engine::TMXTiledMap::create(stage.mapFile);
    if (map == nullptr) {
        out << "board: stage " << stageId << ": the map " << stage.mapFile << " cannot be read\n";
        return 1;
    }
    map->retain();
    setGlobalTileMap(map);
    MapLogic* board = MapLogic::create(stageId, -1, &tables, nullptr);
    if (board != nullptr) board->setMakeNodes(false);
    const bool built = board != nullptr && board->initializeTileMap(map);
    if (built) {
        out << "stage " << stageId << ": " << stage.mapFile << "\n";
        PrintBoard(*board, out);
    } else {
        out << "board: stage " << stageId << ": the board cannot be built\n";
    }
    clearGlobalTileMap();
    map->release();
    return built ? 0 : 1;
}

int PrintStageBoard(int stageId, std::ostream& out) {
    const DataBoardTables tables;
    return PrintStageBoard(stageId, out, tables);
}

const char* ShopKindName(int shopId) {
    switch (shopId) {
        case MapLogic::kShopCasino:
            return "casino";
        case MapLogic::kShopLibrary:
            return "library";
        case MapLogic::kShopRecruiting:
            return "recruiting centre";
        case MapLogic::kShopArtifice:
            return "artifice shop";
        case MapLogic::kShopWarp:
            return "warp";
        case MapLogic::kShopUpgrade:
            return "upgrade";
        case MapLogic::kShopGarden:
            return "garden";
        case MapLogic::kShopVolcano:
            return "volcano";
        default:
            return nullptr;
    }
}
