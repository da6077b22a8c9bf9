// Fakes of the match parts other areas build (the rules engine, the HUD, the pieces, the dice board,
// the guide and the camera), and a fixture that runs the session on the shipped data with the fake
// services of the UI tests.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Game/Logic/Map/MapLogic.h"
#include "Common/Classes/Game/Scene/GameManager.h"
#include "Common/Classes/Game/Scene/GameResourceLoader.h"
#include "Common/Classes/Game/Scene/MapTileLayer.h"
#include "Common/Classes/Game/Scene/MatchSeams.h"
#include "Common/Classes/Game/State/GamePlayingData.h"
#include "Common/Classes/Game/UI/UITestSupport.h"
#include "Common/Classes/Manager/AchievementAlarmManager.h"
#include "Common/Classes/Manager/EffectManager.h"
#include "Common/Classes/Manager/PopUpManager.h"
#include "Common/Classes/Manager/SpeechManager.h"
#include "Common/Classes/Util/TileMapGeometry.h"
#include "Engine/Scene/Layer.h"
#include "Engine/Sprites/Label.h"

namespace session_test {

class FakeRules : public IMatchRules {
public:
    explicit FakeRules(int type) : gameType(type) {}
    void Initialize(std::shared_ptr<WritableGameDataAccessor>) override { ++initialized; }
    void Start() override { ++started; }
    void Update(float) override { ++updates; }
    void TouchesBegan(const engine::TouchSet&) override { ++touches; }
    void TouchesMoved(const engine::TouchSet&) override { ++touches; }
    void TouchesEnded(const engine::TouchSet&) override { ++touches; }
    bool CheckBankruptcy(int player, bool) override { return bankrupt.count(player) != 0; }
    void UpdateFortressColor() override { ++fortressColours; }
    void RejoinWinningCondition() override { ++rejoinedWinning; }
    void SetRejoined(bool on) override { rejoined = on; }
    void EndPreWaitBattleAction(bool fight) override { fights.push_back(fight); }

    int gameType;
    int initialized = 0;
    int started = 0;
    int updates = 0;
    int touches = 0;
    int fortressColours = 0;
    int rejoinedWinning = 0;
    bool rejoined = false;
    std::map<int, bool> bankrupt;
    std::vector<bool> fights;
};

class FakeHud : public engine::Layer, public IInGameHud {
public:
    static FakeHud* create() {
        auto* hud = new FakeHud();
        hud->init();
        hud->autorelease();
        hud->holder = engine::Node::create();
        hud->addChild(hud->holder);
        return hud;
    }
    engine::Node* GetNode() override { return this; }
    void setPlayer(const GamePlayingData& match) override { filledWith = match.GetPlayerDataMap().size(); }
    void updatePlayer(bool) override { ++refreshes; }
    void showBankruptcy(int player) override { bankruptShown.push_back(player); }
    engine::Node* GetCountDownNode(int) override { return holder; }

    std::size_t filledWith = 0;
    int refreshes = 0;
    std::vector<int> bankruptShown;
    engine::Node* holder = nullptr;
};

class FakePieces : public IMatchPieces {
public:
    explicit FakePieces(std::vector<std::string>* log) : m_log(log) {}
    bool GetCells(int player, engine::Vec2* cell, engine::Vec2* previous) const override {
        auto found = cells.find(player);
        if (found == cells.end()) return false;
        *cell = found->second;
        *previous = MapLogic::kNoCell;  // a piece that has not moved yet
        return true;
    }
    void Clear() override {
        cells.clear();
        if (m_log) m_log->push_back("pieces cleared");
    }
    bool AddPlayer(const GamePlayerData& record, int grade, engine::TMXTiledMap* map, bool local) override {
        added.push_back(record.GetPlayerIndex());
        grades.push_back(grade);
        if (local) localPlayer = record.GetPlayerIndex();
        cells[record.GetPlayerIndex()] = engine::Vec2();
        onMap = map != nullptr;
        return true;
    }
    void SetVisible(bool on) override { visible = on; }
    void GoToStartTileCoord(const engine::Vec2& cell) override {
        for (auto& entry : cells)
            entry.second = cell;
        start = cell;
    }
    void Update(float) override { ++updates; }
    void SetTileCoord(int player, const engine::Vec2& cell) override { cells[player] = cell; }

    std::vector<int> added;
    std::vector<int> grades;
    int localPlayer = 0;
    bool visible = true;
    bool onMap = false;
    int updates = 0;
    engine::Vec2 start;
    std::map<int, engine::Vec2> cells;

private:
    std::vector<std::string>* m_log;
};

class FakeObjects : public IMatchObjectFactory {
public:
    engine::Node* LoadGuide(engine::Node*) override {
        log.push_back("guide");
        guide = engine::Layer::create();
        return guide;
    }
    IInGameHud* LoadHud(engine::Node*) override {
        log.push_back("hud");
        hud = FakeHud::create();
        return hud;
    }
    std::unique_ptr<IMatchPieces> CreatePieces() override {
        log.push_back("pieces");
        auto made = std::make_unique<FakePieces>(&log);
        pieces = made.get();
        return made;
    }
    engine::Node* LoadDiceBoard(engine::Node*, engine::Node* mapLayer,
                                const engine::Vec2& position) override {
        log.push_back("dice");
        dice = engine::Layer::create();
        dicePosition = position;
        diceMapLayer = mapLayer;
        return dice;
    }
    std::vector<std::string> log;
    engine::Node* guide = nullptr;
    FakeHud* hud = nullptr;
    FakePieces* pieces = nullptr;
    engine::Node* dice = nullptr;
    engine::Node* diceMapLayer = nullptr;
    engine::Vec2 dicePosition;
};

class FakeCamera : public IBoardCamera {
public:
    void Initialize() override { ++initialized; }
    void Init(engine::Node* layer, const engine::Size&, const engine::Size&, const engine::Size&,
              const engine::Size&) override {
        mapLayer = layer;
        ++inits;
    }
    void Update(float) override { ++updates; }
    void TouchesBegan(const engine::TouchSet&) override { ++touches; }
    void TouchesMoved(const engine::TouchSet&) override { ++touches; }
    void TouchesEnded(const engine::TouchSet&) override { ++touches; }
    void MoveToTop(float seconds) override { moves.push_back(seconds); }
    void ShakeView() override { ++shakes; }
    float GetScale() const override { return 1.0f; }
    void Destroy() override { ++destroyed; }

    int initialized = 0;
    int inits = 0;
    int updates = 0;
    int touches = 0;
    int shakes = 0;
    int destroyed = 0;
    std::vector<float> moves;
    engine::Node* mapLayer = nullptr;
};

// The session on the shipped data, with the fakes installed.
class SessionTest : public ::testing::Test {
protected:
    static constexpr float kFrame = engine::testing::EngineHarness::kFrameTime;

    void SetUp() override {
        ui_test::LoadShippedData(harness_);
        DestroySingletons();
        services_.account.userId = 100;
        services_.account.nickname = "Me";
        services_.account.lordCard.lordId = 6;
        services_.account.lordCard.level = 4;
        services_.account.equippedCup = 3;
        services_.account.cupLevel = 2;
        for (int i = 0; i < 5; ++i) {
            AccountGeneralCard card;
            card.cardId = 50 + i;
            card.generalId = 10 + i;
            card.generalClass = 2;
            card.level = 3;
            services_.account.deck.push_back(card);
        }
        session()->SetObjectFactory(&objects_);
        session()->SetCamera(&camera_);
        session()->SetRulesFactory([this](int type, _GAMEOBJECT_SET*) {
            auto made = std::make_shared<FakeRules>(type);
            rules_.push_back(made);
            return made;
        });
        session()->Initialize();
    }
    void TearDown() override {
        DestroySingletons();
        clearGlobalTileMap();
        ui_test::UnloadShippedData();
    }
    static void DestroySingletons() {
        GameManager::DestroyInstance();
        EffectManager::DestroyInstance();
        SpeechManager::DestroyInstance();
        AchievementAlarmManager::DestroyInstance();
        IndicatorManager::DestroyInstance();
        SoundManager::DestroyInstance();
        PopUpManager::DestroyInstance();
    }
    static GameManager* session() { return GameManager::Instance(); }
    FakeRules* rules() { return rules_.empty() ? nullptr : rules_.back().get(); }

    // A play layer stand-in: a layer in the running scene that the loader uses as parent.
    engine::Layer* RunPlayParent() {
        engine::Scene* scene = harness_.runScene(engine::Scene::create());
        engine::Layer* parent = engine::Layer::create();
        scene->addChild(parent);
        return parent;
    }

    // Drives UpdateGame frame by frame (as the play layer does) until it answers 0; the frames it took.
    int UpdateUntilLoaded(int maxFrames = 45 * 10) {
        for (int frame = 1; frame <= maxFrames; ++frame) {
            harness_.step(1);
            if (session()->UpdateGame(kFrame) == GameManager::UPDATE_LOADED) return frame;
        }
        return -1;
    }

    engine::testing::EngineHarness harness_;
    ui_test::ScopedServices services_;
    FakeObjects objects_;
    FakeCamera camera_;
    std::vector<std::shared_ptr<FakeRules>> rules_;
};

}  // namespace session_test
