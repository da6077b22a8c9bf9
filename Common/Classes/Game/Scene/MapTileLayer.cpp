#include "Common/Classes/Game/Scene/MapTileLayer.h"

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Util/TileMapGeometry.h"
#include "Engine/Base/Log.h"
#include "Engine/Scene/Director.h"
#include "Engine/TileMap/TMXTiledMap.h"

MapTileLayer* MapTileLayer::create() {
    auto* layer = new MapTileLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

MapTileLayer::~MapTileLayer() {
    if (m_tileMap != nullptr && m_tileMap->getParent() != nullptr)
        m_tileMap->removeFromParentAndCleanup(true);
}

bool MapTileLayer::LoadData(int gameId) {
    m_gameId = gameId;
    const auto* table = DataManager::Instance()->GetTable<SingleScenarioData>("singlescenario");
    const _SINGLESCENARIO_DATA* row = table != nullptr ? table->GetDataByIndex(gameId) : nullptr;
    if (row == nullptr) {
        engine::logError("MapTileLayer: no stage row for game %d", gameId);
        return false;
    }
    engine::TMXTiledMap* map = engine::TMXTiledMap::create(row->mapFile);
    if (map == nullptr) {
        engine::logError("MapTileLayer: the board %s of game %d could not be read", row->mapFile.c_str(),
                         gameId);
        return false;
    }
    m_tileMap = map;
    setGlobalTileMap(map);
    addChild(map);
    const engine::Size win = engine::Director::getInstance().getWinSize();
    m_offset = engine::Vec2(win.width / 2.0f, win.height / 2.0f);
    const engine::Size tiles = map->getMapSize();
    const engine::Size tile = map->getTileSize();
    setContentSize(engine::Size(tiles.width * tile.width, tiles.height * tile.height));
    return true;
}

engine::Vec2 MapTileLayer::tilePosFromLocationForTouch(const engine::Vec2& point, float cameraScale) const {
    const float s = cameraScale != 0.0f ? cameraScale : 1.0f;
    const engine::Vec2 origin((getPositionX() + m_offset.x) / s,
                              (getPositionY() + m_offset.y + m_offset2.y) / s);
    return tilePosFromLocation(engine::Vec2(point.x / s - origin.x, point.y / s - origin.y));
}
