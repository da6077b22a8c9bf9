// A whole offline match played by the real session: GameManager::ReadyGame, the scene change to the
// play scene, the loading page and its minimum time, the turn machine made through the session's factory,
// the real pieces walking on the real board under the real camera, and the on-device rules server
// answering through the communicator's queue. Four computer seats (the test computer controller) play
// a stage of the shipped scenario table from a seed; the HUD, the dice board and the match popups are
// stand-ins that take their time. The match must end (a winner or the round limit) within a bounded
// number of frames and leave for the lobby; the next ReadyGame of the same session starts clean.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <set>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Game/Logic/GameLogicBase.h"
#include "Common/Classes/Game/Logic/Map/MapLogic.h"
#include "Common/Classes/Game/Logic/TestComputerPlayer.h"
#include "Common/Classes/Game/Match/MatchFakes.h"
#include "Common/Classes/Game/Models/GamePlayers.h"
#include "Common/Classes/Game/Models/PlayerLayer.h"
#include "Common/Classes/Game/Scene/Camera.h"
#include "Common/Classes/Game/Scene/GameManager.h"
#include "Common/Classes/Game/Scene/GameResourceLoader.h"
#include "Common/Classes/Game/Scene/GameScenes.h"
#include "Common/Classes/Game/Scene/MapTileLayer.h"
#include "Common/Classes/Game/Scene/PlayScene.h"
#include "Common/Classes/Game/State/GamePlayingData.h"
#include "Common/Classes/Game/UI/UITestSupport.h"
#include "Common/Classes/Manager/AchievementAlarmManager.h"
#include "Common/Classes/Manager/EffectManager.h"
#include "Common/Classes/Manager/PopUpManager.h"
#include "Common/Classes/Manager/SpeechManager.h"
#include "Common/Classes/Manager/StoryModeManager.h"
#include "Common/Classes/Util/TileMapGeometry.h"
#include "Engine/Scene/Director.h"
#include "Engine/TileMap/TMXTiledMap.h"

namespace {

using match_test::ClockSeededRandom;
using match_test::TimedObjects;
using match_test::TimedPopUps;

// The four-seat stage of the shipped scenario table.
constexpr int kStage = 3;
constexpr int kUser = 100;
// Frames a match may take at most: 30 rounds of four seats at about 25 seconds of game time a turn,
// after the loading page.
constexpr int kFrameCap = 30 * 4 * 25 * 45;

struct MatchOutcome {
    bool ended = false;        // the rules ended the match and the lobby runs
    int transitionFrames = 0;  // frames of the transition scene
    int loadingFrames = 0;     // frames until loading finished
    bool loadingPageShown = false;
    int frames = 0;  // frames from the play scene to the end
    int rounds = 0;
    int seats = 0;
    int resultPopUps = 0;
    // The match's own result when the result popup opened: its winning kind and ranking.
    int winningKind = -1;
    std::vector<int> ranking;
    int cameraBusyFrames = 0;
    bool cameraOnBoard = true;  // the camera drove the board's map layer all match long
    bool piecesOnBoard = true;  // every piece stood on a path cell of the board, on the tile map
    bool freshAtLoad = false;   // no owned fortress, every seat on the start cell, new rules
    std::map<int, std::set<std::pair<int, int>>> cells;  // cells each seat's piece stood on
    double seconds = 0.0;
};

class SessionMatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui_test::LoadShippedData(harness_);
        DestroySingletons();
        services_.account.userId = kUser;
        services_.account.nickname = "Me";
        services_.account.lordCard.lordId = 1;
        services_.account.lordCard.level = 1;
        services_.account.equippedCup = 1;
        services_.account.cupLevel = 1;
        const auto* lords = DataManager::Instance()->GetTable<LordData>("lord");
        ASSERT_NE(lords, nullptr);
        const _LORD_DATA* lord = lords->GetData(1);
        ASSERT_NE(lord, nullptr);
        for (int i = 0; i < IAccountProfile::kDeckSize; ++i) {
            AccountGeneralCard card;
            card.cardId = 500 + i;
            card.generalId = lord->defaultGeneral[i];
            card.generalClass = 1;
            card.level = 1;
            services_.account.deck.push_back(card);
        }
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
        StoryModeManager::DestroyInstance();
        Camera::DestroyInstance();
    }
    static GameManager* session() { return GameManager::Instance(); }
    engine::Scene* running() { return engine::Director::getInstance().getRunningScene(); }

    // The session as the application sets it up, with the stand-ins and four computer seats.
    void StartSession() {
        session()->SetObjectFactory(&objects_);
        session()->SetMatchPopUps(&popUps_);
        session()->SetRulesFactory([this](int type, _GAMEOBJECT_SET* objects) {
            // The turn machine itself: the scenario rules (their end, reward and result) have whole
            // matches of their own under the label modes.
            std::shared_ptr<GameLogicBase> rules =
                type == GameManager::EGameType::None ? nullptr : std::make_shared<GameLogicBase>(objects);
            if (rules) {
                rules->SetPlayerLogicMaker(
                    [this](const GamePlayerData&, _GAMEOBJECT_SET* set, ArtificeEvent& hand) {
                        auto seat = std::make_shared<turntest::TestComputerPlayer>(set, hand);
                        ++seatsMade_;
                        return seat;
                    });
            }
            made_.push_back(rules.get());
            return rules;
        });
        // The local seat plays automatically, as the computer seats do.
        session()->SetAutoDice(true);
        session()->Initialize();
    }

    MatchOutcome Play(int stage) {
        MatchOutcome outcome;
        const auto start = std::chrono::steady_clock::now();
        harness_.runScene(engine::Scene::create());
        session()->ReadyGame(GameManager::EGameType::Scenario, stage, -1);
        session()->ChangeScene(NEXT_SCENE_PLAY, true);
        for (int i = 0; i < 10 && dynamic_cast<PlayScene*>(running()) == nullptr; ++i) {
            harness_.step(1);
            if (dynamic_cast<RefreshCacheScene*>(running()) != nullptr) ++outcome.transitionFrames;
        }
        auto* scene = dynamic_cast<PlayScene*>(running());
        EXPECT_NE(scene, nullptr) << "the play scene runs after the transition";
        if (scene == nullptr) return outcome;
        popUps_ = TimedPopUps();
        popUps_.layer = scene->GetLayer();
        outcome.loadingPageShown = session()->GetLoader()->GetLoadingPage() != nullptr;
        const std::size_t rulesBefore = made_.size();

        const _GAMEOBJECT_SET* objects = session()->GetObjectSet();
        Camera* camera = Camera::Instance();
        bool loaded = false;
        for (outcome.frames = 1; outcome.frames <= kFrameCap; ++outcome.frames) {
            harness_.step(1);
            if (session()->GetGameType() == GameManager::EGameType::None) {
                outcome.ended = true;
                break;
            }
            if (!session()->IsResourceLoaded()) continue;
            const GamePlayingData* match = session()->GetPlayingData();
            GamePlayers* pieces = session()->GetPieces();
            if (!loaded) {
                loaded = true;
                outcome.loadingFrames = outcome.frames;
                outcome.seats = static_cast<int>(match->GetGameStatus().GetTurnOrder().size());
                outcome.freshAtLoad = made_.size() == rulesBefore + 1 && pieces != nullptr &&
                                      static_cast<int>(pieces->GetPlayers().size()) == outcome.seats;
                for (const auto& fortress : match->GetFortressDataMap())
                    outcome.freshAtLoad = outcome.freshAtLoad && fortress.second.GetOwnerPlayerIndex() == 0;
            }
            outcome.rounds = std::max(outcome.rounds, match->GetGameStatus().GetRound());
            if (outcome.winningKind < 0 && popUps_.Count(45) > 0) {
                outcome.winningKind = static_cast<int>(match->CheckGameWinner(&outcome.ranking));
            }
            outcome.cameraOnBoard = outcome.cameraOnBoard && camera->GetBoardLayer() == objects->mapLayer &&
                                    objects->camera == camera;
            if (camera->IsBusy()) ++outcome.cameraBusyFrames;
            auto* layer = dynamic_cast<MapTileLayer*>(objects->mapLayer);
            for (const auto& entry : pieces->GetPlayers()) {
                const PlayerLayer* piece = entry.second;
                const engine::Vec2 cell = piece->GetTileCoord();
                if (outcome.cells[entry.first]
                        .insert({static_cast<int>(cell.x), static_cast<int>(cell.y)})
                        .second) {
                    const bool onPath = objects->mapLogic->isPathCell(cell);
                    const bool onMap = layer != nullptr &&
                                       piece->getParent() == static_cast<engine::Node*>(layer->getTileMap());
                    EXPECT_TRUE(onPath && onMap) << "seat " << entry.first << " at " << cell.x << ","
                                                 << cell.y << " frame " << outcome.frames;
                    outcome.piecesOnBoard = outcome.piecesOnBoard && onPath && onMap;
                }
            }
        }
        outcome.resultPopUps = popUps_.Count(45);
        // The scene change the rules asked for: one transition frame, then the lobby.
        harness_.step(3);
        outcome.ended = outcome.ended && dynamic_cast<LobbyScene*>(running()) != nullptr;
        outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return outcome;
    }

    // What must hold of every match the session plays.
    void ExpectWholeMatch(const MatchOutcome& outcome) {
        EXPECT_TRUE(outcome.ended) << "the match did not end within " << kFrameCap << " frames";
        EXPECT_EQ(outcome.transitionFrames, 1);
        EXPECT_TRUE(outcome.loadingPageShown);
        EXPECT_GT(outcome.loadingFrames,
                  static_cast<int>(GameResourceLoader::LOADINGPAGE_MIN_VISIBLE_TIME * 45))
            << "the loading page stays its minimum time";
        EXPECT_LT(outcome.loadingFrames,
                  static_cast<int>(GameResourceLoader::LOADINGPAGE_MIN_VISIBLE_TIME * 45) + 10);
        EXPECT_TRUE(outcome.freshAtLoad) << "a new rules engine, one piece a seat, no fortress owned";
        EXPECT_EQ(outcome.seats, 4);
        EXPECT_TRUE(outcome.cameraOnBoard);
        EXPECT_GT(outcome.cameraBusyFrames, 0) << "the rules moved the camera";
        EXPECT_TRUE(outcome.piecesOnBoard);
        EXPECT_EQ(outcome.cells.size(), 4u);
        for (const auto& entry : outcome.cells)
            EXPECT_GE(entry.second.size(), 5u) << "seat " << entry.first << " walked the board";
        EXPECT_EQ(outcome.resultPopUps, 1) << "one result popup";
        // A winner, or the round limit.
        EXPECT_GE(outcome.winningKind, GamePlayingData::EWinning::Bankruptcy);
        EXPECT_LE(outcome.winningKind, GamePlayingData::EWinning::Turn);
        EXPECT_FALSE(outcome.ranking.empty());
        if (outcome.winningKind == GamePlayingData::EWinning::Turn) {
            EXPECT_GT(outcome.rounds, GameLogicBase::kTurnLimit);
        }
        // Nothing of the match is left in the session.
        const _GAMEOBJECT_SET* objects = session()->GetObjectSet();
        EXPECT_EQ(session()->GetGameType(), GameManager::EGameType::None);
        EXPECT_EQ(session()->GetRules(), nullptr);
        EXPECT_EQ(session()->GetPieces(), nullptr);
        EXPECT_EQ(objects->mapLogic, nullptr);
        EXPECT_EQ(objects->mapLayer, nullptr);
        EXPECT_EQ(objects->inGameUI, nullptr);
        EXPECT_EQ(objects->diceBoard, nullptr);
        EXPECT_EQ(objects->gamePlayers, nullptr);
        EXPECT_TRUE(session()->GetPlayingData()->GetPlayerDataMap().empty());
        EXPECT_EQ(getGlobalTileMap(), nullptr);
        EXPECT_EQ(Camera::Instance()->GetBoardLayer(), nullptr);
    }

    static void Report(const char* what, long seed, const MatchOutcome& outcome) {
        std::printf(
            "[ match    ] %s, seed %ld: %d frames (%d loading), round %d, winning kind %d, first seat %d, "
            "%.2f s\n",
            what, seed, outcome.frames, outcome.loadingFrames, outcome.rounds, outcome.winningKind,
            outcome.ranking.empty() ? 0 : outcome.ranking.front(), outcome.seconds);
    }

    engine::testing::EngineHarness harness_;
    ui_test::ScopedServices services_;
    TimedObjects objects_;
    TimedPopUps popUps_;
    std::vector<const GameLogicBase*> made_;
    int seatsMade_ = 0;
};

TEST_F(SessionMatchTest, TheSessionPlaysASeededMatchToItsEndAndTheNextStartsClean) {
    for (long seed : {1700000000L, 1700004242L}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        DestroySingletons();
        made_.clear();
        seatsMade_ = 0;
        ClockSeededRandom random(seed);
        ScopedRandomSource scope(&random);
        StartSession();

        const MatchOutcome first = Play(kStage);
        Report("first match", seed, first);
        ExpectWholeMatch(first);
        EXPECT_EQ(seatsMade_, 4) << "every seat has the computer controller";

        // EndGame has run (the rules asked for it); the same session readies the next match.
        const MatchOutcome second = Play(kStage);
        Report("next match", seed, second);
        ExpectWholeMatch(second);
        EXPECT_EQ(made_.size(), 2u);
        EXPECT_EQ(seatsMade_, 8);
        EXPECT_TRUE(first.frames != second.frames || first.cells != second.cells)
            << "the next match draws on from where the first left the random source";
    }
}

TEST_F(SessionMatchTest, TheSameSeedPlaysTheSameMatch) {
    MatchOutcome runs[2];
    for (MatchOutcome& run : runs) {
        DestroySingletons();
        ClockSeededRandom random(1700000777L);
        ScopedRandomSource scope(&random);
        StartSession();
        run = Play(kStage);
        ASSERT_TRUE(run.ended);
    }
    Report("replayed match", 1700000777L, runs[1]);
    EXPECT_EQ(runs[0].frames, runs[1].frames);
    EXPECT_EQ(runs[0].rounds, runs[1].rounds);
    EXPECT_EQ(runs[0].winningKind, runs[1].winningKind);
    EXPECT_EQ(runs[0].ranking, runs[1].ranking);
    EXPECT_EQ(runs[0].cells, runs[1].cells);
}

}  // namespace
