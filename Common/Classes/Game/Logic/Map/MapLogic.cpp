#include "Common/Classes/Game/Logic/Map/MapLogic.h"

#include <algorithm>
#include <cstdlib>

#include "Common/Classes/Game/Models/Map/MapMarkers.h"
#include "Common/Classes/Game/Models/Map/MapVolcano.h"
#include "Common/Classes/Game/State/MatchRandom.h"
#include "Common/Classes/Util/TileMapGeometry.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/Thread.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"
#include "Engine/Sprites/SpriteFrame.h"
#include "Engine/TileMap/TMXTiledMap.h"

using engine::Vec2;

const Vec2 MapLogic::kNoCell(MapLogic::kNoCellCoord, MapLogic::kNoCellCoord);

namespace {

bool Contains(const std::string& name, const char* word) {
    return name.find(word) != std::string::npos;
}

float PropertyFloat(const engine::TMXLayer* layer, const char* name) {
    return std::strtof(layer->getProperty(name).c_str(), nullptr);
}

// A property that is present and reads as a whole number.
bool PropertyIntStrict(const engine::TMXLayer* layer, const char* name, int* out) {
    if (!layer->hasProperty(name)) return false;
    const std::string text = layer->getProperty(name);
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || end == text.c_str() || *end != '\0') return false;
    *out = static_cast<int>(value);
    return true;
}

int StepCode(const Vec2& step) {
    if (step.y < 0) return 1;
    if (step.x < 0) return 0;
    if (step.y > 0) return 2;
    if (step.x > 0) return 3;
    return 4;
}

// A sprite of a cached frame, or an empty sprite when the atlas is not loaded (no warning: boards are
// read headless as well).
engine::Sprite* FrameSprite(const std::string& frame) {
    if (engine::SpriteFrameCache::getInstance().hasSpriteFrame(frame)) {
        return engine::Sprite::createWithSpriteFrameName(frame);
    }
    return engine::Sprite::create();
}

const char* ShopGroundFrame(int shopId) {
    switch (shopId) {
        case MapLogic::kShopCasino:
            return "map_u_01.png";
        case MapLogic::kShopLibrary:
            return "map_u_02.png";
        case MapLogic::kShopRecruiting:
            return "map_u_03.png";
        case MapLogic::kShopWarp:
            return "map_u_05.png";
        case MapLogic::kShopUpgrade:
            return "map_u_04.png";
        case MapLogic::kShopGarden:
            return "map_u_06.png";
        case MapLogic::kShopVolcano:
            return "map_u_07_1.png";
        default:
            return nullptr;
    }
}

const char* ZoneFrameImage(int colour) {
    switch (colour) {
        case 0:
            return "map_cas_effect_a_64_24.png";
        case 1:
            return "map_cas_effect_b_64_24.png";
        case 2:
            return "map_cas_effect_c_64_24.png";
        case 3:
            return "map_cas_effect_d_64_24.png";
        default:
            return "";
    }
}

constexpr int kMaxDraws = 64;

}  // namespace

std::uint32_t MapLogic::GroundTileForColor(int colour) {
    switch (colour) {
        case 0:
            return 11;
        case 1:
            return 10;
        case 2:
            return 9;
        case 3:
            return 13;
        default:
            return kGroundNeutral;
    }
}

MapLogic* MapLogic::create(int stageId, int backgroundMapId, const IBoardTables* tables,
                           IBoardPresentation* presentation) {
    MapLogic* board = new MapLogic();
    board->m_stageId = stageId;
    board->m_backgroundMapId = backgroundMapId;
    board->m_tables = tables;
    board->m_presentation = presentation;
    if (!board->init()) {
        delete board;
        return nullptr;
    }
    board->autorelease();
    return board;
}

MapLogic::~MapLogic() {
    for (auto& entry : m_zoneFrames) {
        if (entry.second != nullptr) entry.second->release();
    }
    releaseMarkers();
}

bool MapLogic::init() {
    return engine::Layer::init();
}

void MapLogic::onEnter() {
    engine::Layer::onEnter();
}

void MapLogic::onExit() {
    // The match is over for the volcanoes too.
    setVolcanoListener(nullptr);
    engine::Layer::onExit();
}

// ---------------------------------------------------------------------------------------------------
// Building

bool MapLogic::initializeTileMap(engine::TMXTiledMap* map) {
    ENGINE_ASSERT_GL_THREAD();
    if (map == nullptr) {
        engine::logError("MapLogic: no tile map for stage %d", m_stageId);
        return false;
    }
    m_map = map;
    m_layers.clear();
    for (engine::Node* child : map->getChildren()) {
        if (auto* layer = dynamic_cast<engine::TMXLayer*>(child)) {
            layer->setAntiAliasTexParameters();
            m_layers.push_back(layer);
        }
    }
    IBoardTables::StageRow stage;
    if (m_tables != nullptr && m_tables->FindStage(m_stageId, &stage) && !stage.spriteFrames.empty()) {
        engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(stage.spriteFrames);
    }
    m_width = static_cast<int>(map->getMapSize().width);
    m_height = static_cast<int>(map->getMapSize().height);
    m_cellCount = m_width * m_height;
    initializeMap(m_layers);
    initializePath(m_layers);
    const std::string background = m_backgroundMapId < 0 ? stage.background
                                   : m_tables != nullptr ? m_tables->BackgroundOfMap(m_backgroundMapId)
                                                         : std::string();
    if (!background.empty() && m_makeNodes) initializeBG(background, map);
    if (m_makeNodes && !stage.frameSpriteFrames.empty() && !stage.frameName.empty()) {
        initializeframe(stage.frameSpriteFrames, stage.frameName, map);
    }
    map->addChild(this);
    return true;
}

void MapLogic::initializeMap(const std::vector<engine::TMXLayer*>& layers) {
    // Fortress readers paint ground tiles: know the path layer whatever the layer order.
    for (engine::TMXLayer* layer : layers) {
        if (Contains(layer->getLayerName(), "baseground")) {
            m_baseGround = layer;
            break;
        }
    }
    for (engine::TMXLayer* layer : layers) {
        if (Contains(layer->getLayerName(), "dice")) initializeDicePoint(layer);
    }
    for (engine::TMXLayer* layer : layers) {
        const std::string& name = layer->getLayerName();
        if (Contains(name, "start")) initializeStartPoint(layer);
        if (Contains(name, "npcposition")) initializeNpcPos(layer);
        if (Contains(name, "direction")) initializeDirection(layer);
        if (Contains(name, "prop")) {
            layer->setVisible(false);
            if (Contains(name, "fortress")) initializeFortress(layer);
            if (Contains(name, "shop")) initializeShop(layer);
        }
        if (Contains(name, "baseground")) initializeBaseGround(layer);
    }
    prepareFortressTable();
    // Seat cells: "player<n>pos" for n = 1, 2, ... and, independently, "player<n>prev".
    for (const char* suffix : {"pos", "prev"}) {
        std::vector<Vec2>& cells = std::string(suffix) == "pos" ? m_playerStartCells : m_playerPrevCells;
        cells.clear();
        bool found = true;
        while (found) {
            found = false;
            const std::string seat = "player" + std::to_string(cells.size() + 1);
            for (engine::TMXLayer* layer : layers) {
                const std::string& name = layer->getLayerName();
                if (!Contains(name, seat.c_str()) || !Contains(name, suffix)) continue;
                Vec2 last = kNoCell;
                const auto& tiles = layer->getTiles();
                for (std::size_t i = 0; i < tiles.size(); ++i) {
                    if (tiles[i] != 0) last = getTileIndex(static_cast<int>(i));
                }
                cells.push_back(last);
                found = true;
                break;
            }
        }
    }
    // The stage's pre-owned fortresses are painted as if bought.
    for (FortressLayer& fortress : m_fortresses) {
        const Fortress_Info wanted = fortress.info;
        if (wanted.color != 4 && wanted.size != 4) {
            fortress.info.size = 0;
            fortress.info.color = 4;
            changeFortressColor(wanted.fortressId, wanted.color, wanted.size, true);
        }
    }
}

void MapLogic::initializePath(const std::vector<engine::TMXLayer*>& layers) {
    m_cellCount = m_width * m_height;
    for (engine::TMXLayer* layer : layers) {
        if (!Contains(layer->getLayerName(), "baseground")) continue;
        initCharacterPath(layer->getTiles());
        initWarpCellEffect(layer);
        initPathList();
    }
}

void MapLogic::initCharacterPath(const std::vector<std::uint32_t>& tileIds) {
    m_pathCells.clear();
    int minX = 0, maxX = -1, minY = 0, maxY = -1;
    for (std::size_t i = 0; i < tileIds.size() && static_cast<int>(i) < m_cellCount; ++i) {
        if (tileIds[i] == 0) continue;
        const Vec2 cell = getTileIndex(static_cast<int>(i));
        const int x = static_cast<int>(cell.x), y = static_cast<int>(cell.y);
        if (m_pathCells.empty()) {
            minX = maxX = x;
            minY = maxY = y;
        }
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
        m_pathCells.push_back(cell);
    }
    const engine::Size tile = m_map != nullptr ? m_map->getTileSize() : engine::Size();
    m_pathAreaSize = m_pathCells.empty() ? engine::Size()
                                         : engine::Size(static_cast<float>(maxX - minX + 1) * tile.width,
                                                        static_cast<float>(maxY - minY + 1) * tile.height);
    m_neighbours.assign(static_cast<std::size_t>(std::max(m_cellCount, 0)), {});
    for (const Vec2& a : m_pathCells) {
        auto& list = m_neighbours[static_cast<std::size_t>(a.x * m_height + a.y)];
        for (const Vec2& b : m_pathCells) {
            const float dx = b.x - a.x, dy = b.y - a.y;
            if ((dx == 0 && (dy == 1 || dy == -1)) || (dy == 0 && (dx == 1 || dx == -1))) list.push_back(b);
        }
    }
}

void MapLogic::initPathList() {
    m_pathList = movePath(m_startCell, kNoCell, m_pathLength);
}

void MapLogic::initializeDicePoint(engine::TMXLayer* layer) {
    const auto& tiles = layer->getTiles();
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        if (tiles[i] == 0) continue;
        m_diceCell = getTileIndex(static_cast<int>(i));
        break;
    }
    const float lowered = PropertyFloat(layer, "diceoffsety");
    layer->setPosition(PropertyFloat(layer, "offsetx"), PropertyFloat(layer, "offsety") - lowered);
    const Vec2 pixel = tilePosFromTileCoord(m_diceCell);
    m_dicePosition = Vec2(pixel.x, pixel.y - lowered);
}

void MapLogic::initializeStartPoint(engine::TMXLayer* layer) {
    const auto& tiles = layer->getTiles();
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        if (tiles[i] == 0) continue;
        m_startCell = getTileIndex(static_cast<int>(i));
        layer->setTileVisible(m_startCell, false);
        break;
    }
    const float halfTile = m_map != nullptr ? m_map->getTileSize().height / 2.0f : 0.0f;
    m_characterOffset = Vec2(PropertyFloat(layer, "offsetx"), PropertyFloat(layer, "offsety"));
    m_fortressOffset =
        Vec2(PropertyFloat(layer, "fortressoffsetx"), PropertyFloat(layer, "fortressoffsety") + halfTile);
    m_nameBoardOffset =
        Vec2(PropertyFloat(layer, "nameboardoffsetx"), PropertyFloat(layer, "nameboardoffsety") + halfTile);
    m_groundOffset =
        Vec2(PropertyFloat(layer, "groundoffsetx"), PropertyFloat(layer, "groundoffsety") + halfTile);
    m_touchOffset = Vec2(PropertyFloat(layer, "touchoffsetx"), PropertyFloat(layer, "touchoffsety"));
    if (layer->hasProperty("soldiercountindexx") && layer->hasProperty("soldiercountindexy")) {
        m_soldierCountCell = Vec2(static_cast<float>(layer->getPropertyInt("soldiercountindexx")),
                                  static_cast<float>(layer->getPropertyInt("soldiercountindexy")));
        initSoldierCountUI(m_soldierCountCell);
    }
}

void MapLogic::initializeNpcPos(engine::TMXLayer* layer) {
    const auto& tiles = layer->getTiles();
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        if (tiles[i] != 0) m_npcCell = getTileIndex(static_cast<int>(i));
    }
}

void MapLogic::initializeDirection(engine::TMXLayer* layer) {
    layer->setVisible(false);
    m_directionLayers.push_back(layer);
}

void MapLogic::initializeFortress(engine::TMXLayer* layer) {
    const auto& tiles = layer->getTiles();
    auto first = std::find_if(tiles.begin(), tiles.end(), [](std::uint32_t gid) { return gid != 0; });
    if (first == tiles.end()) return;
    FortressLayer fortress;
    fortress.layer = layer;
    fortress.cell = getTileIndex(static_cast<int>(first - tiles.begin()));
    layer->setTileVisible(fortress.cell, false);
    const int id = layer->getPropertyInt("fortressid", 0);
    fortress.info.fortressId = id;
    IBoardTables::FortressRow row;
    const bool known = m_tables != nullptr && m_tables->FindFortress(id, &row);
    if (!known)
        engine::logWarning("MapLogic: fortress %d of layer %s is not in the fortress table", id,
                           layer->getLayerName().c_str());
    int colour = 4, size = 4;
    if (PropertyIntStrict(layer, "color", &colour) && PropertyIntStrict(layer, "size", &size)) {
        if (colour >= 0 && colour <= 4 && size >= 0 && size <= 4) {
            fortress.info.color = colour;
            fortress.info.size = size;
        } else {
            engine::logWarning("MapLogic: fortress %d has colour %d and size %d out of range; left unowned",
                               id, colour, size);
        }
    }
    m_fortressIds.push_back(id);
    m_fortresses.push_back(fortress);

    const Vec2 pixel = tilePosFromTileCoord(fortress.cell);
    const int column = static_cast<int>(fortress.cell.x);
    // Cells facing north take the mirrored arrangement, the castle included.
    const bool mirrored = getTileDirectionForMap(fortress.cell) == 3;
    auto at = [&](const Vec2& offset) { return pixel + Vec2(mirrored ? -offset.x : offset.x, offset.y); };
    if (m_map != nullptr && m_makeNodes) {
        engine::Sprite* frame = FrameSprite("map_cas_effect_a_64_24.png");
        frame->setVisible(false);
        frame->setPosition(at(m_groundOffset));
        m_map->addChild(frame, column * 100 + 2999);
        frame->retain();
        m_zoneFrames[id] = frame;

        engine::Sprite* marker = FrameSprite("map_r_important.png");
        marker->setVisible(false);
        marker->setPosition(at(m_groundOffset));
        m_map->addChild(marker, column * 100 + 2002);
        engine::Sprite* highlight = FrameSprite("map_r_important.png");
        highlight->setVisible(known && row.important);
        highlight->setOpacity(255);
        highlight->setPosition(at(m_groundOffset));
        m_map->addChild(highlight, column * 100 + 2002);
        engine::Sprite* base = FrameSprite("map_cas_04_a.png");
        base->setAnchorPoint(Vec2(0.5f, 0.0f));
        base->setPosition(at(m_fortressOffset));
        m_map->addChild(base, column * 100 + 2002);
        engine::Label* name = engine::Label::createWithSystemFont(row.name, "common/Font/Helvetica-Bold", 24);
        engine::Label* shadow =
            engine::Label::createWithSystemFont(row.name, "common/Font/Helvetica-Bold", 24);
        name->setColor(kNormalTint);
        shadow->setColor(engine::Color3B(0, 0, 0));
        shadow->setOpacity(80);
        for (engine::Label* label : {name, shadow}) {
            label->setScaleX(0.8f);
            label->setScaleY(0.9f);
        }
        name->setPosition(at(m_nameBoardOffset));
        shadow->setPosition(at(m_nameBoardOffset) + Vec2(1, -1));
        m_map->addChild(name, column * 100 + 2011);
        m_map->addChild(shadow, column * 100 + 2010);
        addMapObject(fortress.cell, name);
        addMapObject(fortress.cell + Vec2(0, 1), shadow);
        addMapObject(fortress.cell, marker);
        addMapObject(fortress.cell, base);
        addCellNode(fortress.cell, base);
    }
    if (m_presentation != nullptr) {
        m_presentation->AddCastle(id, fortress.cell, at(m_fortressOffset),
                                  getTileDirectionForMap(fortress.cell), m_fortresses.size() == 1);
    }
    initImportantFortress(fortress.cell, known && row.important);
}

void MapLogic::initializeShop(engine::TMXLayer* layer) {
    m_shopLayers.push_back(layer);
    const int shopId = layer->getPropertyInt("shopid", 0);
    const char* ground = ShopGroundFrame(shopId);
    if (shopId < kShopCasino || shopId > kShopVolcano) {
        engine::logWarning("MapLogic: shop layer %s has shop id %d outside 1..8",
                           layer->getLayerName().c_str(), shopId);
    }
    const auto& tiles = layer->getTiles();
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        if (tiles[i] == 0) continue;
        const Vec2 cell = getTileIndex(static_cast<int>(i));
        layer->setTileVisible(cell, false);
        if (shopId == kShopWarp) m_warpCells.push_back(cell);
        if (ground == nullptr || m_map == nullptr || !m_makeNodes) continue;
        engine::Sprite* sprite = FrameSprite(ground);
        const bool mirrored = (shopId == kShopLibrary || shopId == kShopUpgrade || shopId == kShopGarden ||
                               shopId == kShopVolcano) &&
                              cell.x > m_diceCell.x;
        if (mirrored) sprite->setScaleX(-1.0f);
        placeOnCell(sprite, cell, 3001, true);
        addMapObject(cell, sprite);
        addCellNode(cell, sprite);
        engine::Node* object = nullptr;
        if (shopId == kShopLibrary) {
            if (MapBookIcon* icon = MapBookIcon::Load(m_map)) {
                icon->retain();
                m_bookIcons.push_back(icon);
                m_bookIconTiles.push_back(getMapIndexFromTileCoord(cell));
                object = icon;
            }
        } else if (shopId == kShopGarden) {
            if (MapGarden* garden = MapGarden::Load(m_map)) {
                garden->retain();
                m_gardens.push_back(garden);
                object = garden;
            }
        } else if (shopId == kShopVolcano) {
            if (MapVolcano* volcano = MapVolcano::Load(m_map)) {
                volcano->retain();
                volcano->setListener(m_volcanoListener);
                m_volcanoes.push_back(volcano);
                object = volcano;
            }
        } else if (shopId == kShopRecruiting && m_recruitingSprite == nullptr) {
            engine::safeAssign(m_recruitingSprite, sprite);
            SetrecruitingSprit(0);
        }
        if (object != nullptr) {
            // Only the ground sprite is mirrored: the objects keep their facing (the book's digits read
            // the right way round).
            placeOnCell(object, cell, 3001, true);
            if (shopId == kShopVolcano || shopId == kShopGarden) addMapObject(cell, object);
        }
    }
}

void MapLogic::initializeBaseGround(engine::TMXLayer* layer) {
    if (m_baseGround == nullptr) m_baseGround = layer;
    if (layer == nullptr || !m_makeNodes) return;
    // Each path tile's sprite is a map object of its cell (highlighting tints it) and bounces under a
    // passing piece. The layer makes sprites for these tiles only.
    const auto& tiles = layer->getTiles();
    for (std::size_t i = 0; i < tiles.size() && static_cast<int>(i) < m_cellCount; ++i) {
        if ((tiles[i] & engine::kTMXGIDMask) == 0) continue;
        const Vec2 cell = getTileIndex(static_cast<int>(i));
        engine::Sprite* ground = layer->getTileAt(cell);
        addMapObject(cell, ground);
        addCellNode(cell, ground);
    }
}

void MapLogic::initWarpCellEffect(engine::TMXLayer* layer) {
    const auto& tiles = layer->getTiles();
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        if (tiles[i] == 0) continue;
        ++m_pathLength;
        const Vec2 cell = getTileIndex(static_cast<int>(i));
        MapDankiEffect* marker = m_map != nullptr && m_makeNodes ? MapDankiEffect::Load(m_map) : nullptr;
        if (marker != nullptr) {
            marker->retain();
            marker->setVisible(false);
            // Every direction takes the ground position (east and south cells as well).
            placeOnCell(marker, cell, 2001, true);
        }
        m_warpMarkers.push_back(marker);
        m_warpMarkerCells.push_back(cell);
    }
}

// ---------------------------------------------------------------------------------------------------
// Walking

bool MapLogic::pickNeighbour(const Vec2& c, const Vec2& p, Vec2* out) const {
    const auto& list = getNeighbours(c);
    const auto allowed = std::find_if(list.begin(), list.end(), [&p](const Vec2& n) { return n != p; });
    if (allowed == list.end()) return false;  // a dead end, or not a path cell
    const long n = static_cast<long>(list.size());
    for (int draw = 0; draw < kMaxDraws; ++draw) {
        const long k = ((MatchRandom::Lrand48() % n) + n) % n;
        if (list[static_cast<std::size_t>(k)] != p) {
            *out = list[static_cast<std::size_t>(k)];
            return true;
        }
    }
    *out = *allowed;
    return true;
}

void MapLogic::walk(const Vec2& from, const Vec2& previous, int steps, const Vec2* target) {
    ENGINE_ASSERT_GL_THREAD();
    m_lastPath.clear();
    Vec2 d;
    const auto& first = getNeighbours(from);
    if (IsNoCell(previous) && !first.empty()) d = first.front() - from;
    if (first.size() >= 3) {
        Vec2 next;
        if (pickNeighbour(from, previous, &next)) d = next - from;
    }
    Vec2 c = from, p = previous;
    // Towards a target, one lap at most.
    const int limit = target != nullptr ? m_pathLength : steps;
    for (int i = 0; i < limit; ++i) {
        Vec2 next;
        if (d != Vec2()) {
            next = c + d;
        } else if (!pickNeighbour(c, p, &next)) {
            break;
        }
        p = c;
        c = next;
        m_lastPath.push_back(c);
        d = Vec2();
        if (target != nullptr && c == *target) break;
    }
}

const std::vector<Vec2>& MapLogic::movePath(const Vec2& from, const Vec2& previous, int steps) {
    walk(from, previous, steps, nullptr);
    return m_lastPath;
}

const std::vector<Vec2>& MapLogic::directMovePath(const Vec2& from, const Vec2& previous,
                                                  const Vec2& target) {
    walk(from, previous, 0, &target);
    return m_lastPath;
}

std::vector<Vec2> MapLogic::reachPath(const Vec2& from, const Vec2& previous, const Vec2& target,
                                      int maxSteps) const {
    // Breadth first over (cell, the cell it was entered from): the first arrival is the shortest walk.
    struct Step {
        Vec2 cell;
        Vec2 previous;
        int parent;
    };
    std::vector<Step> steps{{from, previous, -1}};
    std::vector<std::pair<Vec2, Vec2>> seen{{from, previous}};
    std::size_t level = 0;
    std::size_t levelEnd = 1;
    for (int depth = 1; depth <= maxSteps && level < steps.size(); ++depth) {
        for (std::size_t i = level; i < levelEnd; ++i) {
            const Step here = steps[i];
            const auto& around = getNeighbours(here.cell);
            std::vector<Vec2> next;
            if (i == 0 && IsNoCell(previous) && around.size() < 3) {
                // Without a cell it came from, a piece leaves a plain cell towards its first neighbour.
                if (!around.empty()) next.push_back(around.front());
            } else {
                for (const Vec2& cell : around)
                    if (cell != here.previous) next.push_back(cell);
            }
            for (const Vec2& cell : next) {
                const std::pair<Vec2, Vec2> state{cell, here.cell};
                if (std::find(seen.begin(), seen.end(), state) != seen.end()) continue;
                seen.push_back(state);
                steps.push_back({cell, here.cell, static_cast<int>(i)});
                if (cell != target) continue;
                std::vector<Vec2> path;
                for (int k = static_cast<int>(steps.size()) - 1; k > 0;
                     k = steps[static_cast<std::size_t>(k)].parent)
                    path.push_back(steps[static_cast<std::size_t>(k)].cell);
                std::reverse(path.begin(), path.end());
                return path;
            }
        }
        level = levelEnd;
        levelEnd = steps.size();
    }
    return {};
}

int MapLogic::getShopDistance(const Vec2& from, const Vec2& previous, int shopId) {
    const std::vector<Vec2>& lap = movePath(from, previous, m_pathLength);
    for (std::size_t i = 0; i < lap.size(); ++i) {
        if (getShopIDForCharacter(lap[i]) == shopId) return static_cast<int>(i) + 1;
    }
    return -1;
}

int MapLogic::getStartPoint(const Vec2& from, const Vec2& previous) {
    const std::vector<Vec2>& lap = movePath(from, previous, m_pathLength);
    for (std::size_t i = 0; i < lap.size(); ++i) {
        if (lap[i] == m_startCell) return static_cast<int>(i) + 1;
    }
    return -1;
}

// ---------------------------------------------------------------------------------------------------
// Directions

int MapLogic::directionValue(const Vec2& cell) const {
    int value = -1;  // 0 east, 1 west, 2 south, 3 north, -1 none or another word
    for (const engine::TMXLayer* layer : m_directionLayers) {
        if (!layerHasTile(layer, cell) || m_map == nullptr) continue;
        const engine::TMXProperties* props = m_map->propertiesForGID(layer->tileGIDAt(cell));
        if (props == nullptr) continue;
        const auto it = props->find("direction");
        const std::string word = it != props->end() ? it->second : "";
        value = word == "east" ? 0 : word == "west" ? 1 : word == "south" ? 2 : word == "north" ? 3 : -1;
    }
    return value;
}

int MapLogic::getTileDirectionForMap(const Vec2& cell) const {
    const int value = directionValue(cell);
    return value < 0 ? 3 : value;
}

int MapLogic::getCellDirection(const Vec2& cell) const {
    static const int kCodes[4] = {1, 0, 3, 2};
    const int value = directionValue(cell);
    return value < 0 ? 3 : kCodes[value];
}

int MapLogic::GetPathDirection(const Vec2& cell) const {
    const auto it = std::find(m_pathList.begin(), m_pathList.end(), cell);
    if (it == m_pathList.end()) return 4;
    const std::size_t k = static_cast<std::size_t>(it - m_pathList.begin());
    const Vec2& before = k == 0 ? m_pathList.back() : m_pathList[k - 1];
    const Vec2& after = k + 1 == m_pathList.size() ? m_pathList.front() : m_pathList[k + 1];
    const int in = StepCode(cell - before);
    const int out = StepCode(after - cell);
    return in == out ? in : 4;
}

// ---------------------------------------------------------------------------------------------------
// Coordinates

Vec2 MapLogic::getTilePos(const Vec2& point) const {
    if (m_map == nullptr || m_width <= 0 || m_height <= 0) return kNoCell;
    const Vec2 p = point - m_touchOffset;
    // The conversion clamps into the map; a touch beyond the map's edge is no cell at all.
    const engine::Size tile = m_map->getTileSize();
    if (tile.width <= 0 || tile.height <= 0) return kNoCell;
    const float u = p.x / tile.width, v = p.y / tile.height;
    const float W = static_cast<float>(m_width), H = static_cast<float>(m_height);
    const float a = (H - v) + u - W / 2.0f, b = (H - v) - u + W / 2.0f;
    if (a < 0 || b < 0 || a >= W || b >= H) return kNoCell;
    const Vec2 cell = tilePosFromLocation(p);
    return isPathCell(cell) ? cell : kNoCell;
}

Vec2 MapLogic::logicTilePosFromLocationForCharacter(const Vec2& point) const {
    return tilePosFromLocation(point - m_characterOffset);
}

Vec2 MapLogic::logicTilePosFromTileCoord(const Vec2& cell) const {
    return tilePosFromTileCoord(cell);
}

Vec2 MapLogic::getTileIndex(int index) const {
    if (m_width <= 0) return Vec2();
    return Vec2(static_cast<float>(index % m_width), static_cast<float>(index / m_width));
}

int MapLogic::getMapIndexFromTileCoord(const Vec2& cell) const {
    return static_cast<int>(cell.x) + static_cast<int>(cell.y) * m_width;
}

Vec2 MapLogic::charOffset(int count, int place, const Vec2& cell) const {
    static const Vec2 kOne[] = {Vec2(0, -3)};
    static const Vec2 kTwo[] = {Vec2(-14, 2), Vec2(14, 4)};
    static const Vec2 kMany[] = {Vec2(0, -3), Vec2(-14, 2), Vec2(14, 4), Vec2(0, 8)};
    if (count < 1 || count > 4 || place < 1 || place > count) return Vec2();
    if (getTileDirectionForMap(cell) == 0) return Vec2();
    if (count == 1) return kOne[0];
    if (count == 2) return kTwo[place - 1];
    return kMany[place - 1];
}

bool MapLogic::isPathCell(const Vec2& cell) const {
    return std::find(m_pathCells.begin(), m_pathCells.end(), cell) != m_pathCells.end();
}

const std::vector<Vec2>& MapLogic::getNeighbours(const Vec2& cell) const {
    static const std::vector<Vec2> kNone;
    if (!(cell.x >= 0 && cell.y >= 0 && cell.x < static_cast<float>(m_width) &&
          cell.y < static_cast<float>(m_height)))
        return kNone;
    const std::size_t index =
        static_cast<std::size_t>(static_cast<int>(cell.x) * m_height + static_cast<int>(cell.y));
    return index < m_neighbours.size() ? m_neighbours[index] : kNone;
}

bool MapLogic::layerHasTile(const engine::TMXLayer* layer, const Vec2& cell) const {
    if (layer == nullptr) return false;
    const engine::Size size = layer->getLayerSize();
    // Written so that a cell that is not a number is outside too.
    if (!(cell.x >= 0 && cell.y >= 0 && cell.x < size.width && cell.y < size.height)) return false;
    if (cell.x != static_cast<float>(static_cast<int>(cell.x)) ||
        cell.y != static_cast<float>(static_cast<int>(cell.y)))
        return false;
    return layer->tileGIDAt(cell) != 0;
}

// ---------------------------------------------------------------------------------------------------
// Fortresses and shops

int MapLogic::fortressIndexById(int fortressId) const {
    for (std::size_t i = 0; i < m_fortresses.size(); ++i) {
        if (m_fortresses[i].info.fortressId == fortressId) return static_cast<int>(i);
    }
    return -1;
}

void MapLogic::prepareFortressTable() {
    m_fortressAtSeen.clear();
    m_fortressAtWidth = 0;
    m_fortressAtHeight = 0;
    for (const FortressLayer& fortress : m_fortresses) {
        const engine::TMXLayer* layer = fortress.layer;
        m_fortressAtSeen.emplace_back(layer, layer ? layer->getGIDWrites() : 0);
        if (!layer) continue;
        m_fortressAtWidth = std::max(m_fortressAtWidth, static_cast<int>(layer->getLayerSize().width));
        m_fortressAtHeight = std::max(m_fortressAtHeight, static_cast<int>(layer->getLayerSize().height));
    }
    m_fortressAt.assign(
        static_cast<std::size_t>(m_fortressAtWidth) * static_cast<std::size_t>(m_fortressAtHeight), -1);
    for (int y = 0; y < m_fortressAtHeight; ++y) {
        for (int x = 0; x < m_fortressAtWidth; ++x) {
            m_fortressAt[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_fortressAtWidth) +
                         static_cast<std::size_t>(x)] =
                scanFortressAt(Vec2(static_cast<float>(x), static_cast<float>(y)));
        }
    }
}

int MapLogic::scanFortressAt(const Vec2& cell) const {
    for (std::size_t i = 0; i < m_fortresses.size(); ++i) {
        if (layerHasTile(m_fortresses[i].layer, cell)) return static_cast<int>(i);
    }
    return -1;
}

int MapLogic::fortressIndexAt(const Vec2& cell) const {
    // The first fortress whose layer has a tile at the cell: from the table while it matches the
    // fortresses and their tiles, else by looking at each layer.
    bool current = m_fortressAtSeen.size() == m_fortresses.size();
    for (std::size_t i = 0; current && i < m_fortresses.size(); ++i) {
        const engine::TMXLayer* layer = m_fortresses[i].layer;
        current = m_fortressAtSeen[i].first == layer &&
                  m_fortressAtSeen[i].second == (layer ? layer->getGIDWrites() : 0);
    }
    if (!current) return scanFortressAt(cell);
    // Only whole cells inside the table can hold a tile of any fortress layer.
    if (!(cell.x >= 0 && cell.y >= 0 && cell.x < static_cast<float>(m_fortressAtWidth) &&
          cell.y < static_cast<float>(m_fortressAtHeight)))
        return -1;
    if (cell.x != static_cast<float>(static_cast<int>(cell.x)) ||
        cell.y != static_cast<float>(static_cast<int>(cell.y)))
        return -1;
    return m_fortressAt[static_cast<std::size_t>(cell.y) * static_cast<std::size_t>(m_fortressAtWidth) +
                        static_cast<std::size_t>(cell.x)];
}

int MapLogic::getFortressIDForCharacter(const Vec2& cell) const {
    const int index = fortressIndexAt(cell);
    return index < 0 ? 0 : m_fortresses[static_cast<std::size_t>(index)].info.fortressId;
}

int MapLogic::getShopIDForCharacter(const Vec2& cell) const {
    for (const engine::TMXLayer* layer : m_shopLayers) {
        if (layerHasTile(layer, cell)) return layer->getPropertyInt("shopid", 0);
    }
    return 0;
}

Vec2 MapLogic::getTilePos(int fortressId) const {
    const int index = fortressIndexById(fortressId);
    return index < 0 ? kNoCell : m_fortresses[static_cast<std::size_t>(index)].cell;
}

std::vector<int> MapLogic::getLibraryIndex() const {
    std::vector<int> indices;
    for (const Vec2& cell : getLibraryPosIndex())
        indices.push_back(getMapIndexFromTileCoord(cell));
    return indices;
}

std::vector<Vec2> MapLogic::getLibraryPosIndex() const {
    std::vector<Vec2> cells;
    for (const engine::TMXLayer* layer : m_shopLayers) {
        if (layer->getPropertyInt("shopid", 0) != kShopLibrary) continue;
        const auto& tiles = layer->getTiles();
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            if (tiles[i] != 0) cells.push_back(getTileIndex(static_cast<int>(i)));
        }
    }
    return cells;
}

bool MapLogic::getFortressInfoByID(int fortressId, Fortress_Info* out) const {
    const int index = fortressIndexById(fortressId);
    if (index < 0 || out == nullptr) return false;
    *out = m_fortresses[static_cast<std::size_t>(index)].info;
    return true;
}

void MapLogic::setFortressInfoByID(int fortressId, const Fortress_Info& info) {
    const int index = fortressIndexById(fortressId);
    if (index < 0) return;
    m_fortresses[static_cast<std::size_t>(index)].info.color = info.color;
    m_fortresses[static_cast<std::size_t>(index)].info.size = info.size;
}

// ---------------------------------------------------------------------------------------------------
// Ownership and zones

std::vector<MapLogic::Near_Fortress_Info> MapLogic::changeFortressColor(int fortressId, int colour, int size,
                                                                        bool animate) {
    ENGINE_ASSERT_GL_THREAD();
    const int index = fortressIndexById(fortressId);
    if (index < 0) return {};
    if (colour < 0 || colour > 4 || size < 0 || size > 4) {
        engine::logWarning("MapLogic: fortress %d cannot take colour %d and size %d", fortressId, colour,
                           size);
        return {};
    }
    FortressLayer& fortress = m_fortresses[static_cast<std::size_t>(index)];
    const Fortress_Info old = fortress.info;
    const bool noted = old.color != colour || old.size != size;
    if (noted) {
        fortress.info.color = colour;
        fortress.info.size = size;
        const Vec2 pixel = tilePosFromTileCoord(fortress.cell);
        if (size == 3 && m_presentation != nullptr) {
            m_presentation->PlayBoardEffect(11, pixel, 1.0f);
            m_presentation->PlaySound(22, 1.0f);
        }
        if (m_presentation != nullptr) {
            m_presentation->ChangeCastleColor(fortressId, colour, size, old.color, old.size, animate);
        }
        changeFortressTileColor(fortress.cell, fortressId, colour);
    }
    const std::vector<Near_Fortress_Data> group = checkNearFortress(index, colour);
    if (old.color != colour) {
        for (const Near_Fortress_Data& entry : group) {
            if (entry.fortressId != fortressId || entry.unitedIds.empty()) continue;
            if (m_presentation != nullptr) m_presentation->PlaySound(24, 0.0f);
            if (m_matchStarted && m_presentation != nullptr) {
                Vec2 sum = tilePosFromTileCoord(fortress.cell);
                for (int united : entry.unitedIds)
                    sum = sum + tilePosFromTileCoord(getTilePos(united));
                const float n = static_cast<float>(entry.unitedIds.size() + 1);
                m_presentation->PlayCloseFortress(Vec2(sum.x / n, sum.y / n),
                                                  getTileDirectionForMap(fortress.cell),
                                                  static_cast<int>(entry.unitedIds.size()) + 1);
            }
        }
    }
    std::vector<Near_Fortress_Info> result;
    for (const Near_Fortress_Data& entry : group) {
        result.push_back({entry.fortressId, static_cast<int>(entry.unitedIds.size())});
    }
    return result;
}

std::vector<MapLogic::Near_Fortress_Info> MapLogic::changeFortressColor(const Vec2& cell, int colour,
                                                                        int size, bool animate) {
    const int id = getFortressIDForCharacter(cell);
    if (id == 0 && fortressIndexAt(cell) < 0) return {};
    return changeFortressColor(id, colour, size, animate);
}

Vec2 MapLogic::getNearFortressPoint(const Vec2& cell, int fortressIndex) const {
    const engine::TMXLayer* layer = m_fortresses[static_cast<std::size_t>(fortressIndex)].layer;
    const float maxX = static_cast<float>(std::max(m_width - 1, 0));
    const float maxY = static_cast<float>(std::max(m_height - 1, 0));
    const Vec2 candidates[4] = {Vec2(cell.x - 1, cell.y), Vec2(cell.x + 1, cell.y), Vec2(cell.x, cell.y - 1),
                                Vec2(cell.x, cell.y + 1)};
    for (Vec2 c : candidates) {
        c.x = std::clamp(c.x, 0.0f, maxX);
        c.y = std::clamp(c.y, 0.0f, maxY);
        if (layerHasTile(layer, c)) return c;
    }
    return kNoCell;
}

std::vector<int> MapLogic::collectTouching(int fortressIndex) const {
    std::vector<int> layers{fortressIndex};
    std::vector<Vec2> cells{m_fortresses[static_cast<std::size_t>(fortressIndex)].cell};
    for (std::size_t i = 0; i < cells.size(); ++i) {
        for (std::size_t j = 0; j < m_fortresses.size(); ++j) {
            if (static_cast<int>(j) == layers[i]) continue;
            const Vec2 p = getNearFortressPoint(cells[i], static_cast<int>(j));
            if (IsNoCell(p) || std::find(cells.begin(), cells.end(), p) != cells.end()) continue;
            cells.push_back(p);
            layers.push_back(static_cast<int>(j));
        }
    }
    return layers;
}

MapLogic::Near_Fortress_Data MapLogic::getNearFortressData(const Vec2& cell, const std::vector<int>& layers,
                                                           int fortressIndex) const {
    Near_Fortress_Data data;
    const int colour = m_fortresses[static_cast<std::size_t>(fortressIndex)].info.color;
    std::vector<Vec2> listed{cell};
    if (colour != 4) {
        for (std::size_t i = 0; i < listed.size(); ++i) {
            for (int other : layers) {
                if (other == fortressIndex) continue;
                const FortressLayer& f = m_fortresses[static_cast<std::size_t>(other)];
                if (f.info.color != colour) continue;
                const Vec2 p = getNearFortressPoint(listed[i], other);
                if (IsNoCell(p) || std::find(listed.begin(), listed.end(), p) != listed.end()) continue;
                listed.push_back(p);
                data.unitedIds.push_back(f.info.fortressId);
            }
        }
    }
    data.fortressId =
        layers.size() > 1 ? m_fortresses[static_cast<std::size_t>(fortressIndex)].info.fortressId : 0;
    return data;
}

std::vector<MapLogic::Near_Fortress_Data> MapLogic::checkNearFortress(int fortressIndex, int colour) {
    const std::vector<int> layers = collectTouching(fortressIndex);
    std::vector<Near_Fortress_Data> kept;
    for (int index : layers) {
        const FortressLayer& f = m_fortresses[static_cast<std::size_t>(index)];
        Near_Fortress_Data data = getNearFortressData(f.cell, layers, index);
        if (data.fortressId == 0 || f.info.color == 4) continue;
        setNearFortressEffect(f.info.fortressId, "");
        kept.push_back(data);
    }
    const int startId = m_fortresses[static_cast<std::size_t>(fortressIndex)].info.fortressId;
    for (const Near_Fortress_Data& entry : kept) {
        if (entry.fortressId == startId && !entry.unitedIds.empty()) {
            changeNearFortressEffectColor(colour, entry.fortressId);
            for (int united : entry.unitedIds)
                changeNearFortressEffectColor(colour, united);
        } else {
            const int index = fortressIndexById(entry.fortressId);
            const int own = index < 0 ? 4 : m_fortresses[static_cast<std::size_t>(index)].info.color;
            for (int united : entry.unitedIds)
                changeNearFortressEffectColor(own, united);
        }
    }
    return kept;
}

std::vector<int> MapLogic::getNearFortressList(int fortressId) {
    const int index = fortressIndexById(fortressId);
    if (index < 0) return {};
    const FortressLayer& f = m_fortresses[static_cast<std::size_t>(index)];
    const Near_Fortress_Data data = getNearFortressData(f.cell, collectTouching(index), index);
    if (!data.unitedIds.empty()) {
        changeNearFortressEffectColor(f.info.color, fortressId);
        for (int united : data.unitedIds)
            changeNearFortressEffectColor(f.info.color, united);
    }
    return std::vector<int>(data.unitedIds.begin(), data.unitedIds.end());
}

std::vector<int> MapLogic::GetNearFortressList(int fortressId) const {
    const int index = fortressIndexById(fortressId);
    if (index < 0) return {};
    const FortressLayer& f = m_fortresses[static_cast<std::size_t>(index)];
    const Near_Fortress_Data data = getNearFortressData(f.cell, collectTouching(index), index);
    return std::vector<int>(data.unitedIds.begin(), data.unitedIds.end());
}

int MapLogic::getNearThreeFortressCount(int colour) const {
    int n = 0, total = 0;
    for (const Vec2& cell : m_pathList) {
        const int index = fortressIndexAt(cell);
        if (index < 0) {
            n = 0;
            continue;
        }
        if (m_fortresses[static_cast<std::size_t>(index)].info.color != colour) continue;
        if (++n == 2) {
            ++total;
            n = 0;
        }
    }
    return total;
}

std::vector<int> MapLogic::getNearTwoFortress(int colour) const {
    std::vector<int> result;
    std::vector<int> run;
    auto close = [&]() {
        if (run.size() == 2) {
            const bool a = m_fortresses[static_cast<std::size_t>(run[0])].info.color == colour;
            const bool b = m_fortresses[static_cast<std::size_t>(run[1])].info.color == colour;
            if (a != b)
                result.push_back(m_fortresses[static_cast<std::size_t>(a ? run[1] : run[0])].info.fortressId);
        }
        run.clear();
    };
    for (const Vec2& cell : m_pathList) {
        const int index = fortressIndexAt(cell);
        if (index < 0) {
            close();
        } else {
            run.push_back(index);
        }
    }
    return result;
}

void MapLogic::changeFortressTileColor(const Vec2& cell, int /*fortressId*/, int colour) {
    if (m_baseGround == nullptr || !layerHasTile(m_baseGround, cell)) return;
    m_baseGround->setTileGID(GroundTileForColor(colour), cell);
}

void MapLogic::initImportantFortress(const Vec2& cell, bool important) {
    if (!important || m_baseGround == nullptr || !layerHasTile(m_baseGround, cell)) return;
    m_baseGround->setTileGID(kGroundNeutral, cell);
}

void MapLogic::changeNearFortressEffectColor(int colour, int fortressId) {
    setNearFortressEffect(fortressId, ZoneFrameImage(colour));
}

void MapLogic::setNearFortressEffect(int fortressId, const std::string& image) {
    m_zoneFrameImages[fortressId] = image;
    const auto it = m_zoneFrames.find(fortressId);
    if (it == m_zoneFrames.end()) return;
    it->second->setVisible(!image.empty());
    if (!image.empty() && engine::SpriteFrameCache::getInstance().hasSpriteFrame(image)) {
        it->second->setSpriteFrame(image);
    }
}

std::string MapLogic::getNearFortressEffect(int fortressId) const {
    const auto it = m_zoneFrameImages.find(fortressId);
    return it == m_zoneFrameImages.end() ? std::string() : it->second;
}

Vec2 MapLogic::getStartPosition() const {
    return tilePosFromTileCoord(m_startCell) + m_characterOffset;
}
