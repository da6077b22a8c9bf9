// Fixtures of the piece tests: a running scene shaped like the play scene (a play layer at the window
// centre, the board layer in it, the board's tile map in that) with a 28-cell ring, the shipped data
// tables and texts, a match of up to four players, and a driver that runs the pieces, the board effects,
// the camera and the speech bubbles every frame as the play layer does. Frames go through the harness,
// so the figures' timelines end on later ticks, as they do in the game.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Game/Logic/Map/MapLogic.h"
#include "Common/Classes/Game/Models/Avatar.h"
#include "Common/Classes/Game/Models/GamePlayers.h"
#include "Common/Classes/Game/Models/MapLogicPiecesBoard.h"
#include "Common/Classes/Game/Models/PlayerLayer.h"
#include "Common/Classes/Game/Scene/Camera.h"
#include "Common/Classes/Game/State/GamePlayingData.h"
#include "Common/Classes/Manager/EffectManager.h"
#include "Common/Classes/Manager/SoundManager.h"
#include "Common/Classes/Manager/SpeechManager.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Util/DeploymentConfig.h"
#include "Common/Classes/Util/JSONParser.h"
#include "Common/Classes/Util/TileMapGeometry.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Layer.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Sprites/Sprite.h"
#include "Engine/Testing/EngineHarness.h"
#include "Engine/TileMap/TMXTiledMap.h"
#include "tests/Common/Classes/Game/Logic/Map/BoardTestSupport.h"

namespace piecestest {

using engine::Vec2;

// The shipped lords of each grade used here ("lord" rows 1, 4 and 5: grades 1, 4 and 5).
constexpr int kLordGrade1 = 1;
constexpr int kLordGrade4 = 4;
constexpr int kLordGrade5 = 5;

// Runs the match's per-frame updates in the order of the play layer.
class FrameDriver : public engine::Node {
public:
    static FrameDriver* create() {
        auto* driver = new FrameDriver();
        driver->init();
        driver->autorelease();
        return driver;
    }
    void onEnter() override {
        engine::Node::onEnter();
        scheduleUpdate();
    }
    void update(float dt) override {
        if (players != nullptr) players->Update(dt);
        EffectManager::Instance()->Update(dt);
        Camera::Instance()->Update(dt);
        SpeechManager::Instance()->Update(dt);
    }
    GamePlayers* players = nullptr;
};

class PiecesFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = engine::testing::EngineHarness::kFrameTime;

    void SetUp() override {
        std::string error;
        ASSERT_TRUE(DeploymentConfig::LoadAtStartup(harness_.resourceRoot(), &error)) << error;
        ReleaseParserManager();
        ASSERT_TRUE(
            TextManager::Instance()->InitializeFromJSON("strings/", "systext.kxd", NOTIONAL_ENG, true));
        DataManager* data = DataManager::Instance();
        data->Destroy();
        data->Initialize();
        ASSERT_TRUE(data->InitializeFromJSON());
        ASSERT_TRUE(data->InitializeData());
        ReleaseParserManager();

        EffectManager::DestroyInstance();
        SpeechManager::DestroyInstance();
        Camera::DestroyInstance();
        Camera::Instance()->Initialize();

        scene_ = harness_.runScene(engine::Scene::create());
        const engine::Size win = engine::Director::getInstance().getWinSize();
        playLayer_ = engine::Layer::create();
        playLayer_->setPosition(Vec2(win.width / 2, win.height / 2));
        boardLayer_ = engine::Layer::create();
        driver_ = FrameDriver::create();
        scene_->addChild(driver_);
        scene_->addChild(playLayer_);
        playLayer_->addChild(boardLayer_, 1);

        map_ = engine::TMXTiledMap::createWithXML(boardtest::BuildTmx(boardtest::Ring28()));
        ASSERT_NE(map_, nullptr);
        setGlobalTileMap(map_);
        boardLayer_->addChild(map_);
        board_ = MapLogic::create(1, -1, &boardTables_, &boardPresentation_);
        ASSERT_TRUE(board_->initializeTileMap(map_));
        piecesBoard_ = std::make_unique<MapLogicPiecesBoard>(board_);

        EffectManager::Instance()->Initialize();
        EffectManager::Instance()->SetWorldLayer(map_);
        EffectManager::Instance()->SetScreenLayer(playLayer_);
        SpeechManager::Instance()->Initialize();
        SpeechManager::Instance()->SetLayer(playLayer_);

        players_ = GamePlayers::create();
        players_->SetMatch(&matchView_);
        players_->SetBoard(piecesBoard_.get());
        driver_->players = players_.get();
    }

    void TearDown() override {
        driver_->players = nullptr;
        players_.reset();
        EffectManager::DestroyInstance();
        SpeechManager::DestroyInstance();
        Camera::DestroyInstance();
        SoundManager::DestroyInstance();
        clearGlobalTileMap();
        ReleaseParserManager();
        TextManager::DestroyInstance();
        DataManager::DestroyInstance();
    }

    // A player of the match (index, lord, colour); the turn order is the order of the calls.
    GamePlayerData& AddPlayer(int index, int lordId, int colour) {
        GamePlayerData record(index, 0, 1000, colour, index - 1);
        record.SetLordData(GameLordData(lordId, 1, 0, 0));
        GamePlayerData* added = match_.AddPlayerData(record);
        std::vector<int> order = match_.GetGameStatus().GetTurnOrder();
        order.push_back(index);
        match_.GetGameStatus().SetTurnOrder(order);
        return *added;
    }
    void SetCurrent(int index) {
        const std::vector<int>& order = match_.GetGameStatus().GetTurnOrder();
        for (std::size_t i = 0; i < order.size(); ++i)
            if (order[i] == index) match_.GetGameStatus().SetCurrentOrder(static_cast<int>(i));
        ASSERT_EQ(match_.GetCurrentPlayerIndex(), index);
    }
    // The pieces of every player, on the ring's start cell, shown.
    void LoadPieces(int localPlayer = 1) {
        ASSERT_TRUE(players_->LoadPlayers(match_, map_, localPlayer, Start()));
        players_->SetVisible(true);
    }
    // A piece made by hand for a lord (not in the match's player map).
    PlayerLayer* MakePiece(int index, int lordId, int colour = 0) {
        GamePlayerData record(index, 0, 1000, colour, 0);
        record.SetLordData(GameLordData(lordId, 1, 0, 0));
        PlayerLayer* piece = GamePlayers::CreatePlayer(GamePlayers::LordGrade(lordId));
        EXPECT_NE(piece, nullptr);
        EXPECT_TRUE(piece->initWithData(record, map_));
        players_->addPlayer(index, piece);
        map_->addChild(piece);
        piece->SetTileCoord(Start());
        return piece;
    }

    Vec2 Start() const { return board_->getStartCell(); }
    // The ring's cells in walking order from the start cell: the next n cells.
    std::vector<Vec2> Walk(int n, int from = 0) const {
        const std::vector<Vec2>& ring = board_->getPathList();
        const auto start = std::find(ring.begin(), ring.end(), Start());
        const std::size_t first = static_cast<std::size_t>(start - ring.begin());
        std::vector<Vec2> cells;
        for (int k = 1; k <= n; ++k)
            cells.push_back(ring[(first + static_cast<std::size_t>(from + k)) % ring.size()]);
        return cells;
    }

    // Steps until the predicate holds; the frames it took (-1 when it never did).
    int FramesUntil(const std::function<bool()>& predicate, int cap = 45 * 20) {
        int frames = 0;
        return harness_.stepUntil(predicate, cap, &frames) ? frames : -1;
    }

    engine::testing::EngineHarness harness_;
    engine::Scene* scene_ = nullptr;
    engine::Layer* playLayer_ = nullptr;
    engine::Layer* boardLayer_ = nullptr;
    FrameDriver* driver_ = nullptr;
    engine::TMXTiledMap* map_ = nullptr;
    boardtest::FakeTables boardTables_;
    boardtest::RecordingPresentation boardPresentation_;
    MapLogic* board_ = nullptr;
    std::unique_ptr<MapLogicPiecesBoard> piecesBoard_;
    GamePlayingData match_;
    PlayingDataPiecesMatch matchView_{[this]() -> const GamePlayingData* { return &match_; }};
    std::shared_ptr<GamePlayers> players_;
};

}  // namespace piecestest
