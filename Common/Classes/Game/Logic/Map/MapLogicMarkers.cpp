// The board's markers and effects: background and frame, highlighting, warp, click, arrow, recruiting
// and dice-count markers, treasure chests, the library, garden and volcano objects and the ground bounce.
#include <algorithm>

#include "Common/Classes/Game/Logic/Map/MapLogic.h"
#include "Common/Classes/Game/Models/Map/MapMarkers.h"
#include "Common/Classes/Game/Models/Map/MapVolcano.h"
#include "Common/Classes/Util/TileMapGeometry.h"
#include "Engine/Scene/ActionInterval.h"
#include "Engine/Sprites/Animation.h"
#include "Engine/Sprites/Sprite.h"
#include "Engine/Sprites/SpriteFrame.h"
#include "Engine/TileMap/TMXTiledMap.h"

using engine::Vec2;

// Node colours multiply the texture in engines of this kind, so 110 of 255 leaves about 43% of the
// brightness, while white in kNormalTint gives back the image's own colours.
const engine::Color3B MapLogic::kDimTint(110, 110, 110);
const engine::Color3B MapLogic::kNormalTint(255, 255, 255);

namespace {

bool Listed(const std::vector<Vec2>& cells, const Vec2& cell) {
    return std::find(cells.begin(), cells.end(), cell) != cells.end();
}

// Takes the nodes off the screen as well as dropping the list's references. The removal comes
// first, while the list's own reference still keeps the node alive; the cleanup flag also stops
// its running actions.
template <typename T>
void RemoveAll(std::vector<T*>& list) {
    for (T* node : list) {
        if (node == nullptr) continue;
        node->removeFromParentAndCleanup(true);
        node->release();
    }
    list.clear();
}

// Drops the references and leaves the nodes attached to their parent. Use RemoveAll when they must
// also vanish from the map.
template <typename T>
void ReleaseAll(std::vector<T*>& list) {
    for (T* node : list) {
        if (node != nullptr) node->release();
    }
    list.clear();
}

}  // namespace

// Gives back the references taken by the add, view and initialize methods here. Nothing is
// detached, so a node that the map still holds lives on until the map lets it go. The lists are
// emptied and can be filled again afterwards.
void MapLogic::releaseMarkers() {
    for (Map_Object& object : m_mapObjects) {
        if (object.node != nullptr) object.node->release();
    }
    m_mapObjects.clear();
    for (auto& entry : m_cellNodes)
        entry.second->release();
    m_cellNodes.clear();
    ReleaseAll(m_backgroundAndFrame);
    // The background is held twice, by this member and as an entry of m_backgroundAndFrame, so it
    // needs this release besides the one from the list above.
    engine::safeRelease(m_background);
    ReleaseAll(m_warpMarkers);
    ReleaseAll(m_clickMarkers);
    ReleaseAll(m_arrowMarkers);
    ReleaseAll(m_arrowBottoms);
    ReleaseAll(m_recruitingMarkers);
    ReleaseAll(m_diceCounts);
    ReleaseAll(m_spareDiceCounts);
    ReleaseAll(m_chests);
    ReleaseAll(m_bookIcons);
    ReleaseAll(m_gardens);
    // A volcano still attached to the map can outlive our reference, so its listener is cleared
    // first; otherwise it would keep a pointer to an object that may be gone.
    for (MapVolcano* volcano : m_volcanoes)
        volcano->setListener(nullptr);
    ReleaseAll(m_volcanoes);
    engine::safeRelease(m_recruitingSprite);
    engine::safeRelease(m_soldierCounter);
}

// Records the node under its cell for tinting and keeps a reference to it. Null is refused here
// because SetHighlightCell and ResetHighlightCell call through object.node without a check.
void MapLogic::addMapObject(const Vec2& cell, engine::Node* node) {
    if (node == nullptr) return;
    node->retain();
    m_mapObjects.push_back(Map_Object{cell, node});
}

// One cell may hold several nodes: entries are appended without looking for an earlier one. The
// reference taken here is given back in releaseMarkers.
void MapLogic::addCellNode(const Vec2& cell, engine::Node* node) {
    if (node == nullptr) return;
    node->retain();
    m_cellNodes.push_back({cell, node});
}

// Positions the node and gives it a draw order, whether or not it is already on the map. Without a
// map or a node it does nothing.
void MapLogic::placeOnCell(engine::Node* node, const Vec2& cell, int depth, bool withGroundOffset) {
    if (node == nullptr || m_map == nullptr) return;
    node->setPosition(tilePosFromTileCoord(cell) + (withGroundOffset ? m_groundOffset : Vec2()));
    // The column adds 100 per step to the depth: a marker of depth 3002 in column 4 gets 3402, and
    // one of depth 2002 in the same column gets 2402. Ten columns equal a depth step of 1000, so
    // the depth alone decides the order only within a column.
    const int z = static_cast<int>(cell.x) * 100 + depth;
    if (node->getParent() == m_map) {
        m_map->reorderChild(node, z);
    } else {
        // A node can have one parent at a time, so it leaves the old one before addChild. Passing
        // false keeps its running actions alive through the move.
        if (node->getParent() != nullptr) node->removeFromParentAndCleanup(false);
        m_map->addChild(node, z);
    }
}

// The returned pointers are borrowed: no reference is taken for the caller, who must retain a node
// to keep it past releaseMarkers.
std::vector<engine::Node*> MapLogic::getCellNodes(const Vec2& cell) const {
    std::vector<engine::Node*> nodes;
    for (const auto& entry : m_cellNodes) {
        if (entry.first == cell) nodes.push_back(entry.second);
    }
    return nodes;
}

// ---- background and frame

void MapLogic::initializeBG(const std::string& image, engine::TMXTiledMap* map) {
    if (map == nullptr) return;
    const engine::Size tile = map->getTileSize();
    // Map size in pixels, from tiles times tile size: 20 by 15 tiles of 64 by 64 give 1280 by 960,
    // and the background is then centred at (640, 480).
    m_mapPixelSize =
        engine::Size(map->getMapSize().width * tile.width, map->getMapSize().height * tile.height);
    // Replaces an earlier background. The list's reference goes first, then the node leaves the
    // map, and the member's reference goes last because m_background is needed for both the search
    // and the removal.
    if (m_background != nullptr) {
        const auto it = std::find(m_backgroundAndFrame.begin(), m_backgroundAndFrame.end(), m_background);
        if (it != m_backgroundAndFrame.end()) {
            (*it)->release();
            m_backgroundAndFrame.erase(it);
        }
        m_background->removeFromParentAndCleanup(true);
        engine::safeRelease(m_background);
    }
    engine::Sprite* sprite = engine::Sprite::create(image);
    sprite->setPosition(Vec2(m_mapPixelSize.width / 2, m_mapPixelSize.height / 2));
    m_backgroundSize = sprite->getContentSize();
    map->addChild(sprite, 0);
    engine::safeAssign(m_background, sprite);
    // This reference belongs to the list entry; the one behind m_background is separate.
    sprite->retain();
    m_backgroundAndFrame.push_back(sprite);
}

void MapLogic::initializeframe(const std::string& spriteFrames, const std::string& frameName,
                               engine::TMXTiledMap* map) {
    if (map == nullptr) return;
    // The frame is looked up by name in the shared cache, so its sheet has to be loaded before the
    // sprite is created.
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(spriteFrames);
    engine::Sprite* frame = engine::Sprite::createWithSpriteFrameName(frameName);
    const engine::Size tile = map->getTileSize();
    frame->setPosition(
        Vec2(map->getMapSize().width * tile.width / 2, map->getMapSize().height * tile.height / 2));
    // Order 1 puts the frame above the background, which is added at 0. Being in the same list, it
    // is dimmed and restored together with the background.
    map->addChild(frame, 1);
    frame->retain();
    m_backgroundAndFrame.push_back(frame);
}

void MapLogic::SetBGImage(int mapId) {
    m_backgroundMapId = mapId;
    const std::string image = m_tables != nullptr ? m_tables->BackgroundOfMap(mapId) : std::string();
    // With no image the method stops before initializeBG, so a background already shown stays.
    // m_backgroundMapId has changed to the new map by then.
    if (image.empty()) {
        engine::logWarning("MapLogic: no background for map %d", mapId);
        return;
    }
    initializeBG(image, m_map);
}

// ---- highlighting

void MapLogic::SetHighlightCell(const std::vector<Vec2>& cells) {
    for (engine::Node* node : m_backgroundAndFrame)
        node->setColor(kDimTint);
    for (const Map_Object& object : m_mapObjects) {
        if (!Listed(cells, object.cell)) object.node->setColor(kDimTint);
    }
    if (m_presentation != nullptr) {
        for (const FortressLayer& fortress : m_fortresses) {
            if (!Listed(cells, fortress.cell))
                m_presentation->TintCastle(fortress.info.fortressId, kDimTint, false);
        }
    }
    for (std::size_t i = 0; i < m_bookIcons.size(); ++i) {
        // m_bookIconTiles runs parallel to m_bookIcons and holds tile indices, so the index is
        // turned into a cell before the comparison.
        if (!Listed(cells, getTileIndex(m_bookIconTiles[i]))) m_bookIcons[i]->setColor(kDimTint);
    }
}

void MapLogic::ResetHighlightCell() {
    for (engine::Node* node : m_backgroundAndFrame)
        node->setColor(kNormalTint);
    for (const Map_Object& object : m_mapObjects)
        object.node->setColor(kNormalTint);
    if (m_presentation != nullptr) {
        for (const FortressLayer& fortress : m_fortresses) {
            m_presentation->TintCastle(fortress.info.fortressId, kNormalTint, true);
        }
    }
    for (MapBookIcon* icon : m_bookIcons)
        icon->setColor(kNormalTint);
}

// ---- warp and choice markers

void MapLogic::viewWarpCellEffect(const Vec2& cell, const Vec2&) {
    std::vector<Vec2> selectable;
    for (std::size_t i = 0; i < m_warpMarkerCells.size(); ++i) {
        const Vec2& c = m_warpMarkerCells[i];
        const bool warp = Listed(m_warpCells, c);
        if (m_warpMarkers[i] != nullptr) m_warpMarkers[i]->setVisible(c != cell && !warp);
        if (!warp) selectable.push_back(c);
    }
    SetHighlightCell(selectable);
}

// Shows the markers lying on the path of a walk of the given steps and hides the others. Unlike
// the overload above, it leaves the highlighting alone.
void MapLogic::viewWarpCellEffect(const Vec2& from, const Vec2& previous, int steps, int) {
    // Its own walk: the last walk of the turn logic is kept.
    const std::vector<Vec2> kept = m_lastPath;
    walk(from, previous, steps, nullptr);
    // walk leaves its result in m_lastPath, so it is copied out before the saved path is put back.
    const std::vector<Vec2> cells = m_lastPath;
    m_lastPath = kept;
    for (std::size_t i = 0; i < m_warpMarkerCells.size(); ++i) {
        if (m_warpMarkers[i] != nullptr) m_warpMarkers[i]->setVisible(Listed(cells, m_warpMarkerCells[i]));
    }
}

// Animates the markers on the chosen cell and, if a fortress stands there, its castle too.
// fortressIndexAt gives a negative index when there is none. hideWarpCellEffect later switches the
// castle to animation 0.
void MapLogic::viewWarpCellEffectByPoint(const Vec2& cell) {
    for (std::size_t i = 0; i < m_warpMarkerCells.size(); ++i) {
        if (m_warpMarkerCells[i] != cell || m_warpMarkers[i] == nullptr) continue;
        m_warpMarkers[i]->RunAnimation();
    }
    const int fortress = fortressIndexAt(cell);
    if (fortress >= 0 && m_presentation != nullptr) {
        m_presentation->RunCastleAnimation(m_fortresses[static_cast<std::size_t>(fortress)].info.fortressId,
                                           3);
    }
}

void MapLogic::hideWarpCellEffect() {
    for (std::size_t i = 0; i < m_warpMarkerCells.size(); ++i) {
        MapDankiEffect* marker = m_warpMarkers[i];
        if (marker == nullptr) continue;
        // Visibility is tested before the marker is hidden, so castles whose marker was not
        // showing keep their current animation.
        if (marker->isVisible()) {
            const int fortress = fortressIndexAt(m_warpMarkerCells[i]);
            if (fortress >= 0 && m_presentation != nullptr) {
                m_presentation->RunCastleAnimation(
                    m_fortresses[static_cast<std::size_t>(fortress)].info.fortressId, 0);
            }
        }
        marker->setVisible(false);
    }
}

std::vector<Vec2> MapLogic::getVisibleWarpMarkerCells() const {
    std::vector<Vec2> cells;
    for (std::size_t i = 0; i < m_warpMarkerCells.size(); ++i) {
        if (m_warpMarkers[i] != nullptr && m_warpMarkers[i]->isVisible())
            cells.push_back(m_warpMarkerCells[i]);
    }
    return cells;
}

// Creates a click marker and keeps it in m_clickMarkers until hideWarpClickEffect. A cell off the
// path still gets one, attached but invisible, so removal works the same way in both cases.
void MapLogic::viewWarpClickEffect(const Vec2& cell) {
    MapDankiClickEffect* marker = m_map != nullptr ? MapDankiClickEffect::Load(m_map) : nullptr;
    if (marker == nullptr) return;
    marker->retain();
    m_clickMarkers.push_back(marker);
    if (isPathCell(cell)) {
        placeOnCell(marker, cell, 2002, true);
    } else {
        marker->setVisible(false);
        m_map->addChild(marker);
    }
}

void MapLogic::hideWarpClickEffect() {
    RemoveAll(m_clickMarkers);
}

// Loads the arrow and its bottom part independently, so either one can appear if the other fails
// to load. In column 3 they get orders 3302 and 2302, which draws the arrow over the bottom.
void MapLogic::viewArrowEffect(const Vec2& cell) {
    if (m_map == nullptr) return;
    MapArrowEffect* arrow = MapArrowEffect::Load(m_map);
    MapArrowBottomEffect* bottom = MapArrowBottomEffect::Load(m_map);
    const bool onPath = isPathCell(cell);
    if (arrow != nullptr) {
        arrow->retain();
        m_arrowMarkers.push_back(arrow);
        if (onPath) {
            placeOnCell(arrow, cell, 3002, true);
        } else {
            arrow->setVisible(false);
            m_map->addChild(arrow);
        }
    }
    if (bottom != nullptr) {
        bottom->retain();
        m_arrowBottoms.push_back(bottom);
        if (onPath) {
            placeOnCell(bottom, cell, 2002, true);
        } else {
            bottom->setVisible(false);
            m_map->addChild(bottom);
        }
    }
}

void MapLogic::hideArrowEffect() {
    RemoveAll(m_arrowMarkers);
    RemoveAll(m_arrowBottoms);
}

// ---- recruiting and dice markers

void MapLogic::viewMapRecruitingEffect(const Vec2& cell, int kind) {
    MapRecruiting* marker = m_map != nullptr ? MapRecruiting::Load(m_map) : nullptr;
    if (marker == nullptr) return;
    marker->retain();
    m_recruitingMarkers.push_back(marker);
    // The marker is attached before the path check, so placeOnCell below finds it on the map and
    // merely reorders it.
    m_map->addChild(marker, 3001);
    if (!isPathCell(cell)) return;
    const auto& neighbours = getNeighbours(cell);
    // Only the first neighbour counts. For cell (4, 7), a first neighbour (3, 7) mirrors the
    // marker, while (4, 6) leaves it as loaded.
    if (!neighbours.empty() && neighbours.front().y == cell.y) {
        // The first neighbour is to the left or right: face along the row.
        marker->setScaleX(-1.0f);
    }
    placeOnCell(marker, cell, 3002, true);
    marker->RunAnimation("MapCastleSolIn", kind);
}

// Plays the closing animation on the newest marker. This call neither detaches it nor takes it out
// of the list, so its reference stays until releaseMarkers.
void MapLogic::hideMapRecruitingEffect() {
    if (m_recruitingMarkers.empty()) return;
    m_recruitingMarkers.back()->RunAnimation("MapCastleSolOut", 4);
}

// Shows a count on a cell, reusing a marker put aside by hideMapDiceCount when there is one. Spare
// markers are used for path cells alone; a cell off the path gets a newly loaded, hidden one.
void MapLogic::viewMapDiceCount(const Vec2& cell, int n) {
    if (m_map == nullptr) return;
    MapDiceCount* marker = nullptr;
    if (isPathCell(cell) && !m_spareDiceCounts.empty()) {
        // One taken off before starts again as a newly read one (it is placed and counted below).
        marker = m_spareDiceCounts.back();
        // The reference moves with the pointer from the spare list to m_diceCounts, so this branch
        // has no retain, unlike the loading one.
        m_spareDiceCounts.pop_back();
        marker->Restart();
    } else {
        marker = MapDiceCount::Load(m_map);
        if (marker == nullptr) return;
        marker->retain();
    }
    m_diceCounts.push_back(marker);
    if (!isPathCell(cell)) {
        marker->setVisible(false);
        m_map->addChild(marker);
        return;
    }
    marker->setVisible(true);
    marker->setScale(1.0f);
    placeOnCell(marker, cell, 3002, false);
    marker->SetCount(n);
}

// Detaches the markers and keeps them for reuse. Their references pass to m_spareDiceCounts, which
// keeps them alive without a parent.
void MapLogic::hideMapDiceCount() {
    for (MapDiceCount* marker : m_diceCounts) {
        marker->removeFromParentAndCleanup(true);
        m_spareDiceCounts.push_back(marker);
    }
    m_diceCounts.clear();
}

// ---- shop objects

void MapLogic::setTreasureChest(int tileIndex, int value) {
    MapTreasureChestIcon* chest = m_map != nullptr ? MapTreasureChestIcon::Load(m_map) : nullptr;
    if (chest == nullptr) return;
    chest->Set(tileIndex, value);
    const Vec2 cell = getTileIndex(tileIndex);
    // The tile index serves as the node's tag as well, so the chest can be found among the map's
    // children by its tile.
    chest->setTag(tileIndex);
    placeOnCell(chest, cell, 3001, false);
    chest->retain();
    m_chests.push_back(chest);
}

// Collects one chest on the cell and reports whether there was one. If two share a tile, a single
// call takes the first in the list.
bool MapLogic::checkAcquireTreasureChest(const Vec2& cell) {
    const int index = getMapIndexFromTileCoord(cell);
    for (auto it = m_chests.begin(); it != m_chests.end(); ++it) {
        if ((*it)->getCellIndex() != index) continue;
        // The pointer is copied out because erase invalidates the iterator. Our reference is
        // dropped after Getting, so the chest stays alive during that call.
        MapTreasureChestIcon* chest = *it;
        m_chests.erase(it);
        chest->Getting();
        chest->release();
        return true;
    }
    return false;
}

void MapLogic::changeLibraryValueByIndex(int tileIndex, int a, int b, int c, int d, int e, int f) {
    for (std::size_t i = 0; i < m_bookIcons.size(); ++i) {
        if (m_bookIconTiles[i] == tileIndex) m_bookIcons[i]->setBookInfo(a, b, c, d, e, f);
    }
}

void MapLogic::SetPoisonAnimation(const std::string& name) {
    for (MapGarden* garden : m_gardens)
        garden->RunAnimation(name);
}

void MapLogic::ShowVolcano() {
    for (MapVolcano* volcano : m_volcanoes)
        volcano->ShowVolcano();
}

// The listener is a plain pointer and is not retained here. It must stay valid until it is
// replaced or releaseMarkers clears it from the volcanoes.
void MapLogic::setVolcanoListener(IVolcanoListener* listener) {
    m_volcanoListener = listener;
    for (MapVolcano* volcano : m_volcanoes)
        volcano->setListener(listener);
}

void MapLogic::SetrecruitingSprit(int) {
    if (m_recruitingSprite != nullptr) m_recruitingSprite->setVisible(true);
}

// Loops the frames from last to first without end: for a, b, c the animation runs c, b, a. Names
// missing from the cache are skipped. At a sixth of a second each, three frames make a half-second
// loop.
void MapLogic::startNearFortressEffectAnimation(engine::Sprite* sprite,
                                                const std::vector<std::string>& frames) {
    if (sprite == nullptr || frames.empty()) return;
    engine::SpriteFrameCache& cache = engine::SpriteFrameCache::getInstance();
    if (cache.hasSpriteFrame(frames.front())) sprite->setSpriteFrame(frames.front());
    engine::Animation* animation = engine::Animation::create();
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
        if (cache.hasSpriteFrame(*it)) animation->addSpriteFrameWithName(*it);
    }
    // If none of the names was cached there is nothing to repeat, and an endless action over an
    // empty animation must not be started.
    if (animation->getFrames().empty()) return;
    animation->setDelayPerUnit(1.0f / 6.0f);
    sprite->runAction(engine::RepeatForever::create(engine::Animate::create(animation)));
}

// Turns the fortress into a map position for the overload that does the work. A fortress with no
// cell on this map gives no effect.
void MapLogic::coinEffect(int fortressId, int a, int b) {
    const Vec2 cell = getTilePos(fortressId);
    if (IsNoCell(cell)) return;
    coinEffect(tilePosFromTileCoord(cell), a, b);
}

void MapLogic::initSoldierCountUI(const Vec2& cell) {
    if (m_presentation == nullptr || m_map == nullptr || !m_makeNodes) return;
    IBoardTables::StageRow stage;
    // True for a stage of two players, false for three or more, and also false when the tables or
    // the stage row are missing. The order of the tests matters: stage is read only after
    // FindStage has filled it.
    const bool fewPlayers =
        m_tables != nullptr && m_tables->FindStage(m_stageId, &stage) && stage.matchPlayers < 3;
    engine::Node* counter = m_presentation->CreateSoldierCounter(fewPlayers);
    if (counter == nullptr) return;
    counter->setScale(1.4f);
    placeOnCell(counter, cell, 3001, false);
    engine::safeAssign(m_soldierCounter, counter);
    // Also registering the counter as a cell node lets it bounce with the ground in
    // SetGoundBounding and appear in getCellNodes.
    addCellNode(cell, counter);
}

void MapLogic::setSoldierTurn(int turn) {
    if (m_presentation != nullptr) m_presentation->SetSoldierTurn(turn);
}

// ---- ground and sounds

void MapLogic::SetGoundBounding(const Vec2& cell) {
    for (const auto& entry : m_cellNodes) {
        if (entry.first != cell || !entry.second->isVisible()) continue;
        entry.second->runAction(engine::Sequence::create(
            engine::MoveBy::create(0.05f, Vec2(0, 7)), engine::MoveBy::create(0.15f, Vec2(0, 3)),
            engine::MoveBy::create(0.15f, Vec2(0, -3)), engine::MoveBy::create(0.15f, Vec2(0, -7))));
    }
}

void MapLogic::playBuildEffect() {
    if (m_presentation != nullptr) m_presentation->PlaySound(22, 0.0f);
}
