// Fakes of the match parts other areas build (the HUD, the dice board and the guide) and a counting
// rules engine, and a fixture that runs the session on the shipped data, with the real pieces and
// camera, and the fake services of the UI tests.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Game/Logic/GameLogicBase.h"
#include "Common/Classes/Game/Logic/Map/MapLogic.h"
#include "Common/Classes/Game/Scene/Camera.h"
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

// The rules engine: the machine of the session with its frame, touches and bankruptcy check counted
// instead of played (Initialize, Start, the fortress colours and the winning memory run as they are).
class FakeRules : public GameLogicBase {
public:
    FakeRules(int type, _GAMEOBJECT_SET* objects) : GameLogicBase(objects), gameType(type) {}
    using GameLogicBase::CheckBankruptcy;
    // Initialize begins by clearing the machine.
    void Clear() override {
        ++initialized;
        GameLogicBase::Clear();
    }
    void Start() override {
        ++started;
        GameLogicBase::Start();
    }
    void Update(float) override { ++updates; }
    // A touch's window point, as the cell choices read it: the cell under it.
    void TouchesBegan(const engine::TouchSet& set) override {
        ++touches;
        for (engine::Touch* touch : set)
            touchedCells.push_back(m_objects->CellAt(touch->getLocation()));
    }
    void TouchesMoved(const engine::TouchSet&) override { ++touches; }
    void TouchesEnded(const engine::TouchSet&) override { ++touches; }
    bool CheckBankruptcy(int player, bool) override { return bankrupt.count(player) != 0; }
    // The winning memory: the seat of that colour has been warned of its few soldiers.
    bool LowSoldierAlarmed(int colour) const { return m_lowSoldierAlarmed[static_cast<std::size_t>(colour)]; }

    int gameType;
    int initialized = 0;
    int started = 0;
    int updates = 0;
    int touches = 0;
    std::vector<engine::Vec2> touchedCells;
    std::map<int, bool> bankrupt;
};

// A HUD that records what the session asks of it.
class FakeHud : public engine::Layer, public IInGameUI {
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
    void SetTurn(int, bool) override {}
    void showWait(int) override {}
    void hideWait() override {}
    void showPayTax(int, int, int, int) override {}
    void hidePayTax() override {}
    bool IsPayTaxFinished() const override { return true; }
    void showAlarm(int, int, int, bool, int) override {}
    void showSpeechInform(int, const std::string&, float) override {}
    void showSpeechStatUp(int, int, const std::string&, const std::string&, float) override {}
    void showSpeechOnemore(int, const std::string&, float) override {}
    void showSpeechDiceEvent(int, const std::string&, const std::string&, float) override {}
    void hideSpeech(int) override {}
    void showEmoticon(int, int) override {}
    void SetEmotionEnable(bool) override {}
    void SiegeBattleLose(int) override {}
    void SetUseGameItem(const GamePlayerData&, int) override {}
    engine::Vec2 GetPlayerUiPos(int) const override { return engine::Vec2(); }
    void doNotification(const std::string&) override {}

    std::size_t filledWith = 0;
    int refreshes = 0;
    std::vector<int> bankruptShown;
    engine::Node* holder = nullptr;
};

// A dice board that is a node and shows nothing.
class FakeDiceBoard : public engine::Layer, public IDiceBoard {
public:
    static FakeDiceBoard* create() {
        auto* dice = new FakeDiceBoard();
        dice->init();
        dice->autorelease();
        return dice;
    }
    engine::Node* GetNode() override { return this; }
    void Show(int, bool, float, int, int, int, bool) override {}
    void Throw(int, int, int, bool) override {}
    void Clear() override {}
    int GetThrowState() const override { return kHidden; }
    int GetDice1() const override { return 0; }
    int GetDice2() const override { return 0; }
    bool IsPerfect() const override { return false; }
    int GetBet() const override { return 0; }
    int GetZone() const override { return 0; }
};

class FakeObjects : public IMatchObjectFactory {
public:
    engine::Node* LoadGuide(engine::Node*) override {
        log.push_back("guide");
        guide = engine::Layer::create();
        return guide;
    }
    IInGameUI* LoadHud(engine::Node*) override {
        log.push_back("hud");
        hud = FakeHud::create();
        return hud;
    }
    IDiceBoard* LoadDiceBoard(engine::Node*, engine::Node* mapLayer, const engine::Vec2& position) override {
        log.push_back("dice");
        dice = FakeDiceBoard::create();
        dicePosition = position;
        diceMapLayer = mapLayer;
        return dice;
    }
    std::vector<std::string> log;
    engine::Node* guide = nullptr;
    FakeHud* hud = nullptr;
    FakeDiceBoard* dice = nullptr;
    engine::Node* diceMapLayer = nullptr;
    engine::Vec2 dicePosition;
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
        session()->SetRulesFactory([this](int type, _GAMEOBJECT_SET* objects) {
            auto made = std::make_shared<FakeRules>(type, objects);
            rules_.push_back(made);
            return made;
        });
        session()->Initialize();
    }
    void TearDown() override {
        rules_.clear();  // the rules stop observing before the session goes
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
        Camera::DestroyInstance();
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
    std::vector<std::shared_ptr<FakeRules>> rules_;
};

}  // namespace session_test
