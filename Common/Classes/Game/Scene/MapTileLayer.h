// The board map layer of a match: holds the stage's tile map (the "singlescenario" row's map file) and
// registers it as the board the geometry helpers use.
// GL thread only.
#pragma once

#include "Engine/Scene/Layer.h"

namespace engine {
class TMXTiledMap;
}

class MapTileLayer : public engine::Layer {
public:
    static MapTileLayer* create();
    ~MapTileLayer() override;
    MapTileLayer(const MapTileLayer&) = delete;
    MapTileLayer& operator=(const MapTileLayer&) = delete;

    // Reads the tile map of the stage (the table's first row when the id is absent). False when the
    // table has no row or the map cannot be read; nothing is registered then.
    bool LoadData(int gameId);
    // The tile under a touch location, with the camera's scale.
    engine::Vec2 tilePosFromLocationForTouch(const engine::Vec2& point, float cameraScale) const;

    // The board's touch handlers and update do nothing.
    void touchesBegan(const engine::TouchSet&) override {}
    void touchesMoved(const engine::TouchSet&) override {}
    void touchesEnded(const engine::TouchSet&) override {}
    void Update(float) {}

    engine::TMXTiledMap* getTileMap() const { return m_tileMap; }
    int getGameId() const { return m_gameId; }
    const engine::Vec2& getScreenOffset() const { return m_offset; }

private:
    MapTileLayer() = default;

    engine::TMXTiledMap* m_tileMap = nullptr;  // a child
    engine::Vec2 m_offset;
    engine::Vec2 m_offset2;
    int m_gameId = 2;
};
