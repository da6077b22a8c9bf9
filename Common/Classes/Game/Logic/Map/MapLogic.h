// The board of a match: a layer over the stage's tile map that turns the map's layers into the path the
// pieces walk, the start, dice and seat cells, the direction of each cell, the fortress and shop cells
// and the zones of neighbouring fortresses.
//
// Cells are tile coordinates (column x, row y) held in a Vec2; tile index i is (i mod W, i div W).
// kNoCell (-10000, -10000) means "no cell"; callers test for it with IsNoCell(), never by comparing with
// (0, 0), which is a real cell.
//
// Layers are found by substring of their name: "dice", "start", "npcposition", "direction",
// "prop" + "fortress" (one layer per fortress: "fortressid", optional "color" and "size"),
// "prop" + "shop" ("shopid" 1..8), "baseground" (the path), "player<n>pos" and "player<n>prev".
//
// Walks never step back onto the cell they came from and choose uniformly at forks (MatchRandom).
// A walk stops early at a dead end, and a walk towards a target stops after one lap of the path, so no
// walk can run for ever on a malformed board.
//
// GL thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Common/Classes/Game/Logic/Map/BoardSeams.h"
#include "Common/Classes/Game/State/MatchBoard.h"
#include "Engine/Scene/Layer.h"

namespace engine {
class Label;
class Node;
class Sprite;
class TMXLayer;
class TMXTiledMap;
}  // namespace engine
class IVolcanoListener;
class MapArrowBottomEffect;
class MapArrowEffect;
class MapBookIcon;
class MapDankiClickEffect;
class MapDankiEffect;
class MapDiceCount;
class MapGarden;
class MapRecruiting;
class MapTreasureChestIcon;
class MapVolcano;

class MapLogic : public engine::Layer, public IMatchBoard {
public:
    struct Fortress_Info {
        int color = 4;  // EPlayerColor::Type, 4 none
        int size = 4;   // EFortressSize::Type, 4 unset
        int fortressId = 0;
    };
    struct Near_Fortress_Data {
        int fortressId = 0;
        std::vector<std::int32_t> unitedIds;
    };
    struct Near_Fortress_Info {
        int fortressId = 0;
        int unitedCount = 0;
    };

    // A node drawn on a cell that highlighting tints.
    struct Map_Object {
        engine::Vec2 cell;
        engine::Node* node = nullptr;  // retained by the board
    };

    static const engine::Color3B kDimTint;
    static const engine::Color3B kNormalTint;

    static constexpr float kNoCellCoord = -10000.0f;
    static const engine::Vec2 kNoCell;
    static bool IsNoCell(const engine::Vec2& cell) { return cell == kNoCell; }

    // Shop ids of the "shopid" property.
    enum ShopKind {
        kShopCasino = 1,
        kShopLibrary = 2,
        kShopRecruiting = 3,
        kShopArtifice = 4,
        kShopWarp = 5,
        kShopUpgrade = 6,
        kShopGarden = 7,
        kShopVolcano = 8
    };

    // Ground tile ids of fortress cells on the "baseground" layer.
    static constexpr std::uint32_t kGroundNeutral = 8;
    static std::uint32_t GroundTileForColor(int colour);  // 11 red, 10 blue, 9 yellow, 13 green, else 8

    // Autoreleased. tables and presentation may be null (no rows found, nothing presented); neither is
    // owned and both must outlive the board.
    static MapLogic* create(int stageId, int backgroundMapId, const IBoardTables* tables,
                            IBoardPresentation* presentation);
    ~MapLogic() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;

    // ---- building
    // Builds the whole board from the map and adds the board as a child of the map. The map is not
    // retained (it holds the board); it must outlive every use of the board. False when the map is null.
    bool initializeTileMap(engine::TMXTiledMap* map);
    void initializeMap(const std::vector<engine::TMXLayer*>& layers);
    void initializePath(const std::vector<engine::TMXLayer*>& layers);
    void initCharacterPath(const std::vector<std::uint32_t>& tileIds);
    void initPathList();

    // Whether the build makes the board's nodes and map objects (on by default; a text report of the
    // board needs none). Set before initializeTileMap.
    void setMakeNodes(bool make) { m_makeNodes = make; }

    // The match has started (the closing effect of a grown group plays only then).
    void setMatchStarted(bool started) { m_matchStarted = started; }

    // ---- walking: the visited cells, the arrival last, the start not included.
    const std::vector<engine::Vec2>& movePath(const engine::Vec2& from, const engine::Vec2& previous,
                                              int steps);
    const std::vector<engine::Vec2>& directMovePath(const engine::Vec2& from, const engine::Vec2& previous,
                                                    const engine::Vec2& target);
    // The shortest walk (never stepping back, as the walks go) that arrives on the target within
    // maxSteps steps, whatever branch the forks on the way take; empty when there is none. Draws nothing.
    std::vector<engine::Vec2> reachPath(const engine::Vec2& from, const engine::Vec2& previous,
                                        const engine::Vec2& target, int maxSteps) const;
    // 1-based steps after which a lap first stands on a cell of that shop id; -1 when none.
    int getShopDistance(const engine::Vec2& from, const engine::Vec2& previous, int shopId);
    // The same for the start cell.
    int getStartPoint(const engine::Vec2& from, const engine::Vec2& previous);
    const std::vector<engine::Vec2>& getLastPath() const { return m_lastPath; }

    // ---- directions
    // 0 east, 1 west, 2 south, 3 north; 3 when no direction tile covers the cell.
    int getTileDirectionForMap(const engine::Vec2& cell) const;
    // 1 east, 0 west, 3 south, 2 north; 3 when none.
    int getCellDirection(const engine::Vec2& cell) const;
    // The axis along which the ring passes the cell: 0 to a smaller column, 1 to a smaller row, 2 to a
    // larger row, 3 to a larger column; 4 at a corner or off the ring.
    int GetPathDirection(const engine::Vec2& cell) const;

    // ---- coordinates
    // The path cell under a touch (pixels on the map), or kNoCell.
    engine::Vec2 getTilePos(const engine::Vec2& point) const;
    engine::Vec2 logicTilePosFromLocationForCharacter(const engine::Vec2& point) const;
    engine::Vec2 logicTilePosFromTileCoord(const engine::Vec2& cell) const;
    engine::Vec2 getTileIndex(int index) const;
    int getMapIndexFromTileCoord(const engine::Vec2& cell) const;
    engine::Vec2 charOffset(int count, int place, const engine::Vec2& cell) const;
    bool isPathCell(const engine::Vec2& cell) const;
    const std::vector<engine::Vec2>& getNeighbours(const engine::Vec2& cell) const;

    // ---- fortresses and shops
    int getFortressIDForCharacter(const engine::Vec2& cell) const;
    int getFortressIDForTouch(const engine::Vec2& cell) const { return getFortressIDForCharacter(cell); }
    int getShopIDForCharacter(const engine::Vec2& cell) const;
    int getShopIDForTouch(const engine::Vec2& cell) const { return getShopIDForCharacter(cell); }
    // The fortress's cell (the same tile every lookup uses), or kNoCell.
    engine::Vec2 getTilePos(int fortressId) const;
    std::vector<int> getLibraryIndex() const;
    std::vector<engine::Vec2> getLibraryPosIndex() const;
    // False (out untouched) when the board has no such fortress.
    bool getFortressInfoByID(int fortressId, Fortress_Info* out) const;
    void setFortressInfoByID(int fortressId, const Fortress_Info& info);
    const std::vector<int>& getFortressIds() const { return m_fortressIds; }
    const std::vector<engine::Vec2>& getWarpCells() const { return m_warpCells; }

    // ---- ownership and zones
    std::vector<Near_Fortress_Info> changeFortressColor(int fortressId, int colour, int size, bool animate);
    std::vector<Near_Fortress_Info> changeFortressColor(const engine::Vec2& cell, int colour, int size,
                                                        bool animate);
    std::vector<int> getNearFortressList(int fortressId);
    int getNearThreeFortressCount(int colour) const;
    std::vector<int> getNearTwoFortress(int colour) const;
    void changeFortressTileColor(const engine::Vec2& cell, int fortressId, int colour);
    void initImportantFortress(const engine::Vec2& cell, bool important);
    void changeNearFortressEffectColor(int colour, int fortressId);
    // Shows the first frame and loops through the names in reverse order, 1/6 s a frame.
    void startNearFortressEffectAnimation(engine::Sprite* sprite, const std::vector<std::string>& frames);
    // Shows nothing (kept for the callers).
    void coinEffect(int fortressId, int a, int b);
    void coinEffect(const engine::Vec2& pixel, int a, int b) {}
    // The frame image the fortress's zone frame shows; "" when hidden.
    std::string getNearFortressEffect(int fortressId) const;

    // ---- markers and effects
    void initializeBG(const std::string& image, engine::TMXTiledMap* map);
    void initializeframe(const std::string& spriteFrames, const std::string& frameName,
                         engine::TMXTiledMap* map);
    void SetBGImage(int mapId);
    void SetHighlightCell(const std::vector<engine::Vec2>& cells);
    void ResetHighlightCell();
    // Warp markers on every path cell but the given one and the warp cells, which stay selectable.
    void viewWarpCellEffect(const engine::Vec2& cell, const engine::Vec2& unused);
    // Warp markers on the cells of a walk of that many steps (its own random choices).
    void viewWarpCellEffect(const engine::Vec2& from, const engine::Vec2& previous, int steps, int colour);
    void viewWarpCellEffectByPoint(const engine::Vec2& cell);
    void hideWarpCellEffect();
    void viewWarpClickEffect(const engine::Vec2& cell);
    void hideWarpClickEffect();
    void viewArrowEffect(const engine::Vec2& cell);
    void hideArrowEffect();
    void viewMapRecruitingEffect(const engine::Vec2& cell, int kind);
    void hideMapRecruitingEffect();
    void viewMapDiceCount(const engine::Vec2& cell, int n);
    void hideMapDiceCount();
    void setTreasureChest(int tileIndex, int value);
    bool checkAcquireTreasureChest(const engine::Vec2& cell);
    void changeLibraryValueByIndex(int tileIndex, int a, int b, int c, int d, int e, int f);
    void SetPoisonAnimation(const std::string& name);
    void ShowVolcano();
    // Not owned; handed to every volcano (and cleared from them with nullptr).
    void setVolcanoListener(IVolcanoListener* listener);
    void SetrecruitingSprit(int unused);
    void setSoldierCount(int unused) { SetrecruitingSprit(unused); }
    // Places the soldier-turn counter on a cell (the start layer names the cell).
    void initSoldierCountUI(const engine::Vec2& cell);
    void setSoldierTurn(int turn);
    engine::Node* getSoldierCounter() const { return m_soldierCounter; }
    void SetGoundBounding(const engine::Vec2& cell);
    void playBuildEffect();

    // Markers as shown now (for the turn logic and tests).
    std::vector<engine::Vec2> getVisibleWarpMarkerCells() const;
    const std::vector<engine::Vec2>& getWarpMarkerCells() const { return m_warpMarkerCells; }
    const std::vector<MapDankiEffect*>& getWarpMarkers() const { return m_warpMarkers; }
    const std::vector<MapDankiClickEffect*>& getClickMarkers() const { return m_clickMarkers; }
    const std::vector<MapArrowEffect*>& getArrowMarkers() const { return m_arrowMarkers; }
    const std::vector<MapArrowBottomEffect*>& getArrowBottomMarkers() const { return m_arrowBottoms; }
    const std::vector<MapRecruiting*>& getRecruitingMarkers() const { return m_recruitingMarkers; }
    const std::vector<MapDiceCount*>& getDiceCountMarkers() const { return m_diceCounts; }
    const std::vector<MapTreasureChestIcon*>& getTreasureChests() const { return m_chests; }
    const std::vector<MapBookIcon*>& getLibraryIcons() const { return m_bookIcons; }
    const std::vector<MapGarden*>& getGardens() const { return m_gardens; }
    const std::vector<MapVolcano*>& getVolcanoes() const { return m_volcanoes; }
    const std::vector<Map_Object>& getMapObjects() const { return m_mapObjects; }
    // The nodes that bounce when a piece passes the cell.
    std::vector<engine::Node*> getCellNodes(const engine::Vec2& cell) const;
    engine::Sprite* getBackground() const { return m_background; }
    const engine::Size& getBackgroundSize() const { return m_backgroundSize; }
    engine::Sprite* getRecruitingSprite() const { return m_recruitingSprite; }

    // IMatchBoard
    std::vector<int> GetNearTwoFortress(int colour) const override { return getNearTwoFortress(colour); }
    std::vector<int> GetNearFortressList(int fortressId) const override;

    // ---- board state
    engine::TMXTiledMap* getTileMap() const { return m_map; }
    int getStageId() const { return m_stageId; }
    int getBackgroundMapId() const { return m_backgroundMapId; }
    int getMapWidth() const { return m_width; }
    int getMapHeight() const { return m_height; }
    int getPathLength() const { return m_pathLength; }
    const std::vector<engine::Vec2>& getPathCells() const { return m_pathCells; }
    const std::vector<engine::Vec2>& getPathList() const { return m_pathList; }
    const engine::Size& getPathAreaSize() const { return m_pathAreaSize; }
    const engine::Vec2& getStartCell() const { return m_startCell; }
    engine::Vec2 getStartPosition() const;
    const engine::Vec2& getNpcCell() const { return m_npcCell; }
    const engine::Vec2& getDiceCell() const { return m_diceCell; }
    const engine::Vec2& getDicePosition() const { return m_dicePosition; }
    const std::vector<engine::Vec2>& getPlayerStartCells() const { return m_playerStartCells; }
    const std::vector<engine::Vec2>& getPlayerPrevCells() const { return m_playerPrevCells; }
    const engine::Vec2& getCharacterOffset() const { return m_characterOffset; }
    const engine::Vec2& getFortressOffset() const { return m_fortressOffset; }
    const engine::Vec2& getNameBoardOffset() const { return m_nameBoardOffset; }
    const engine::Vec2& getGroundOffset() const { return m_groundOffset; }
    const engine::Vec2& getTouchOffset() const { return m_touchOffset; }
    const engine::Vec2& getSoldierCountCell() const { return m_soldierCountCell; }

private:
    MapLogic() = default;

    struct FortressLayer {
        engine::TMXLayer* layer = nullptr;
        engine::Vec2 cell;
        Fortress_Info info;
    };

    // Per-layer readers.
    void initializeDicePoint(engine::TMXLayer* layer);
    void initializeStartPoint(engine::TMXLayer* layer);
    void initializeNpcPos(engine::TMXLayer* layer);
    void initializeDirection(engine::TMXLayer* layer);
    void initializeFortress(engine::TMXLayer* layer);
    void initializeShop(engine::TMXLayer* layer);
    void initializeBaseGround(engine::TMXLayer* layer);
    void initWarpCellEffect(engine::TMXLayer* layer);

    // Walk core: counts steps (steps >= 0) or stops on target; stops at a dead end and after maxSteps.
    void walk(const engine::Vec2& from, const engine::Vec2& previous, int steps, const engine::Vec2* target);
    // One draw among the neighbours of c other than p; false at a dead end.
    bool pickNeighbour(const engine::Vec2& c, const engine::Vec2& p, engine::Vec2* out) const;

    int fortressIndexById(int fortressId) const;
    int fortressIndexAt(const engine::Vec2& cell) const;
    int scanFortressAt(const engine::Vec2& cell) const;
    void prepareFortressTable();
    std::vector<Near_Fortress_Data> checkNearFortress(int fortressIndex, int colour);
    Near_Fortress_Data getNearFortressData(const engine::Vec2& cell, const std::vector<int>& layers,
                                           int fortressIndex) const;
    engine::Vec2 getNearFortressPoint(const engine::Vec2& cell, int fortressIndex) const;
    std::vector<int> collectTouching(int fortressIndex) const;
    void setNearFortressEffect(int fortressId, const std::string& image);
    // The "direction" word of the cell as 0 east, 1 west, 2 south, 3 north; -1 when none.
    int directionValue(const engine::Vec2& cell) const;
    void addMapObject(const engine::Vec2& cell, engine::Node* node);
    void addCellNode(const engine::Vec2& cell, engine::Node* node);
    void placeOnCell(engine::Node* node, const engine::Vec2& cell, int depth, bool withGroundOffset);
    void releaseMarkers();
    bool layerHasTile(const engine::TMXLayer* layer, const engine::Vec2& cell) const;

    int m_stageId = 0;
    int m_backgroundMapId = -1;
    const IBoardTables* m_tables = nullptr;
    IBoardPresentation* m_presentation = nullptr;
    bool m_matchStarted = false;
    bool m_makeNodes = true;

    engine::TMXTiledMap* m_map = nullptr;  // not retained (the map holds the board)
    std::vector<engine::TMXLayer*> m_layers;
    std::vector<engine::TMXLayer*> m_directionLayers;
    std::vector<engine::TMXLayer*> m_shopLayers;
    engine::TMXLayer* m_baseGround = nullptr;
    int m_width = 0;
    int m_height = 0;
    int m_cellCount = 0;

    std::vector<engine::Vec2> m_pathCells;
    std::vector<std::vector<engine::Vec2>> m_neighbours;  // by x * H + y
    int m_pathLength = 0;
    std::vector<engine::Vec2> m_pathList;
    engine::Size m_pathAreaSize;
    std::vector<engine::Vec2> m_lastPath;

    engine::Vec2 m_startCell;
    engine::Vec2 m_npcCell;
    engine::Vec2 m_diceCell;
    engine::Vec2 m_dicePosition;
    std::vector<engine::Vec2> m_playerStartCells;
    std::vector<engine::Vec2> m_playerPrevCells;
    engine::Vec2 m_characterOffset;
    engine::Vec2 m_fortressOffset;
    engine::Vec2 m_nameBoardOffset;
    engine::Vec2 m_groundOffset;
    engine::Vec2 m_touchOffset;
    engine::Vec2 m_soldierCountCell = kNoCell;

    std::vector<FortressLayer> m_fortresses;  // in layer order
    // fortressIndexAt by cell (row by row over the largest fortress layer), made once the fortresses are
    // read; it holds while the fortress layers and their GID writes are those it was made from (else
    // the layers are looked at one by one).
    std::vector<int> m_fortressAt;
    int m_fortressAtWidth = 0;
    int m_fortressAtHeight = 0;
    std::vector<std::pair<const engine::TMXLayer*, std::uint64_t>> m_fortressAtSeen;
    std::vector<int> m_fortressIds;
    std::vector<engine::Vec2> m_warpCells;
    std::map<int, engine::Sprite*> m_zoneFrames;  // by fortress id; children of the map
    std::map<int, std::string> m_zoneFrameImages;

    // Markers and effects. Every pointer here is retained by the board; the nodes are children of the map.
    std::vector<Map_Object> m_mapObjects;
    std::vector<std::pair<engine::Vec2, engine::Node*>> m_cellNodes;
    std::vector<engine::Node*> m_backgroundAndFrame;
    engine::Sprite* m_background = nullptr;
    engine::Size m_backgroundSize;
    engine::Size m_mapPixelSize;
    std::vector<MapDankiEffect*> m_warpMarkers;  // by ordinal, in path-tile order (null when unreadable)
    std::vector<engine::Vec2> m_warpMarkerCells;
    std::vector<MapDankiClickEffect*> m_clickMarkers;
    std::vector<MapArrowEffect*> m_arrowMarkers;
    std::vector<MapArrowBottomEffect*> m_arrowBottoms;
    std::vector<MapRecruiting*> m_recruitingMarkers;
    std::vector<MapDiceCount*> m_diceCounts;
    std::vector<MapDiceCount*>
        m_spareDiceCounts;  // taken off the board, shown again before a new one is read
    std::vector<MapTreasureChestIcon*> m_chests;
    std::vector<MapBookIcon*> m_bookIcons;
    std::vector<int> m_bookIconTiles;
    std::vector<MapGarden*> m_gardens;
    std::vector<MapVolcano*> m_volcanoes;
    engine::Sprite* m_recruitingSprite = nullptr;
    engine::Node* m_soldierCounter = nullptr;
    IVolcanoListener* m_volcanoListener = nullptr;
};
