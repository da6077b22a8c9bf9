// Whole matches on the shipped boards, for the tests that play them to the end: the build's assets,
// texts and tables; four seats with the first four lords, their default generals, 100000 soldiers and
// dice items 1-4 (the first seat is the local account's); the on-device rules answering every request
// through the communicator; and the presentation fakes of the turn tests, which take their time.
//
// A test derives its fixture from ShippedMatchTest and plays one match with PlayShippedMatch, giving
// the dice and popup fakes it wants, how the seats are made and what its fakes do each frame.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Game/Logic/Map/DataBoardTables.h"
#include "Common/Classes/Game/Logic/TurnTestSupport.h"
#include "Common/Classes/Game/State/DataGameTableSource.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Util/DeploymentConfig.h"
#include "Common/Classes/Util/JSONParser.h"
#include "Common/Classes/Util/TileMapGeometry.h"
#include "Engine/Testing/EngineHarness.h"
#include "Engine/TileMap/TMXTiledMap.h"

namespace shippedmatch {

using namespace turntest;

// Frames one match may take at most: 30 rounds of four seats at about 25 seconds of game time a turn.
constexpr int kFrameCap = 30 * 4 * 25 * 45;
constexpr int kFirstSeat = 1001;

// The build's assets, texts and tables, loaded for each test.
class ShippedMatchTest : public ::testing::Test {
public:
    void SetUp() override {
        const char* build = std::getenv("MORVEL_BUILD_DIR");
        ASSERT_NE(build, nullptr);
        const std::string root = std::string(build) + "/assets/";
        harness.setResourceRoot(root);
        std::string error;
        ASSERT_TRUE(DeploymentConfig::LoadAtStartup(root, &error)) << error;
        ReleaseParserManager();
        ASSERT_TRUE(
            TextManager::Instance()->InitializeFromJSON("strings/", "systext.kxd", NOTIONAL_ENG, true));
        DataManager* data = DataManager::Instance();
        data->Destroy();
        data->Initialize();
        ASSERT_TRUE(data->InitializeFromJSON());
        ASSERT_TRUE(data->InitializeData());
    }

    void TearDown() override {
        ReleaseParserManager();
        TextManager::DestroyInstance();
        DataManager::DestroyInstance();
        engine::AutoreleasePool::getInstance().clear();
    }

    // The first stage of each board of the scenario table.
    static std::vector<std::pair<int, std::string>> Boards() {
        std::vector<std::pair<int, std::string>> boards;
        std::set<std::string> seen;
        const DataBoardTables tables;
        for (int stage : {1, 2, 3, 1001}) {
            IBoardTables::StageRow row;
            if (tables.FindStage(stage, &row) && seen.insert(row.mapFile).second)
                boards.emplace_back(stage, row.mapFile);
        }
        return boards;
    }

    engine::testing::EngineHarness harness;
};

// The four seats and the board's fortresses and libraries. The first seat is the local account's: a
// computer seat, or (localFirst) the local seat on automatic play.
inline void SetUpMatch(GamePlayingData& match, WritableGameDataAccessor& writer, const MapLogic& board,
                       bool localFirst) {
    const LordData* lords = DataManager::Instance()->GetTable<LordData>("lord");
    const GeneralData* generals = DataManager::Instance()->GetTable<GeneralData>("general");
    ASSERT_NE(lords, nullptr);
    ASSERT_NE(generals, nullptr);
    std::vector<int> order;
    for (int i = 0; i < 4; ++i) {
        const int player = kFirstSeat + i;
        const bool local = localFirst && i == 0;
        GamePlayerData seat(player, local ? EPlayerType::Local : EPlayerType::AI, 100000, i, i);
        seat.SetName(local ? "local" : "computer " + std::to_string(i + 1));
        seat.SetDiceID(i + 1);
        seat.SetAutoDice(local);
        GamePlayerData* added = match.AddPlayerData(seat);
        added->SetLordData(GameLordData(i + 1, 1, 1, 1));
        const _LORD_DATA* lord = lords->GetData(i + 1);
        for (int id : lord->defaultGeneral) {
            const _GENERAL_DATA* row = nullptr;
            for (const auto& g : generals->GetContainer()) {
                if (g->id == id) row = g.get();
            }
            if (row == nullptr) continue;
            added->AddGeneralIndex(id);
            match.AddGeneralData(player,
                                 GameGeneralData(id, row->strength, row->intellect, row->hp, row->hp));
        }
        order.push_back(player);
    }
    std::set<int> ids(board.getFortressIds().begin(), board.getFortressIds().end());
    for (int id : ids)
        match.AddFortressData(GameFortressData(id))->ResetFortressSize();
    match.UpdateMapData(ids);
    for (int cell : board.getLibraryIndex())
        writer.FillLibraryData(cell, EAbility::Strength, 5);
    match.GetGameStatus().SetTurnOrder(order);
    match.GetGameStatus().SetFirstOrder(0);
    match.GetGameStatus().SetCurrentOrder(0);
    match.SetLocalUserId(kFirstSeat);
}

// One match to play.
struct MatchSetup {
    int stage = 1;
    std::string mapFile;
    unsigned long long seed = 1;
    bool localFirst = false;
    // The game id the session reports (the turn tests' session reports 1 unless told).
    int sessionGameId = 1;
    // The test's dice and popup fakes.
    FakeDice* dice = nullptr;
    FakePopUps* popUps = nullptr;
    // Called on the match before its seats are made (e.g. to give the popups the match).
    std::function<void(GamePlayingData&)> prepare;
    // Called before the machine starts (e.g. to set its seat maker), and once it has made its seats.
    std::function<void(GameLogicBase&)> beforeStart;
    std::function<void(GameLogicBase&)> afterStart;
    // What the test's dice and popups do each frame (by default their Tick).
    std::function<void()> tickDice;
    std::function<void()> tickPopUps;
};

struct MatchRun {
    bool ended = false;  // left for the lobby once, the machine idle
    int frames = 0;
    int rounds = 0;
    int resultKind = -1;
    int bankrupt = 0;
};

inline MatchRun PlayShippedMatch(const MatchSetup& setup) {
    MatchRun run;
    SeededRandom rnd(setup.seed);
    ScopedRandomSource scope(&rnd);
    engine::NotificationCenter::getInstance().reset();

    engine::TMXTiledMap* map = engine::TMXTiledMap::create(setup.mapFile);
    EXPECT_NE(map, nullptr) << setup.mapFile;
    if (map == nullptr) return run;
    map->retain();
    setGlobalTileMap(map);
    const DataBoardTables boardTables;
    MapLogic* board = MapLogic::create(setup.stage, -1, &boardTables, nullptr);
    board->retain();
    EXPECT_TRUE(board->initializeTileMap(map));

    auto match = std::make_shared<GamePlayingData>();
    match->SetTables(DataGameTableSource::FromDataManager(*DataManager::Instance()));
    match->SetBoard(board);
    auto writer = std::make_shared<WritableGameDataAccessor>(match);
    SetUpMatch(*match, *writer, *board, setup.localFirst);
    if (setup.prepare) setup.prepare(*match);

    FakeSession session;
    FakeUI ui;
    FakePieces pieces;
    FakeCamera camera;
    FakeEffects effects;
    FakeDice& dice = *setup.dice;
    FakePopUps& popUps = *setup.popUps;
    const std::vector<int>& order = match->GetGameStatus().GetTurnOrder();
    for (std::size_t i = 0; i < order.size(); ++i)
        pieces.Place(order[i], board->getPlayerStartCells()[i], board->getPlayerPrevCells()[i]);
    pieces.currentPlayer = [&] { return match->GetCurrentPlayerIndex(); };

    MapLogicRulesBoard rulesBoard(board);
    PiecesForRules rulesPieces(pieces);
    DataLocalRulesTables rulesTables;
    const int stage = setup.stage;
    GameCommunicator comm;
    comm.SetListenerFactory([&](GameCommunicator::EListener::Type type,
                                GameCommunicator* owner) -> GameCommunicator::ICommunicationListener* {
        if (type != GameCommunicator::EListener::Local) return new SilentListener(owner);
        LocalRulesContext context;
        context.match = [&] { return static_cast<const GamePlayingData*>(match.get()); };
        context.board = &rulesBoard;
        context.pieces = &rulesPieces;
        context.tables = &rulesTables;
        context.gameId = [stage] { return stage; };
        return new LocalListener(owner, context);
    });
    comm.Initialize(writer);
    comm.SetListenerType(GameCommunicator::EListener::Local);
    session.communicator = &comm;
    session.match = match.get();
    session.gameId = setup.sessionGameId;
    // The local account's seat plays automatically (or is a computer seat): nobody is asked the
    // pay-or-fight question a person's seat is asked while its piece walks.
    session.autoDice = true;

    _GAMEOBJECT_SET set;
    set.session = &session;
    set.inGameUI = &ui;
    set.mapLogic = board;
    set.diceBoard = &dice;
    set.gamePlayers = &pieces;
    set.camera = &camera;
    set.effects = &effects;
    set.popUps = &popUps;
    {
        auto logic = std::make_shared<GameLogicBase>(&set);
        logic->Initialize(writer);
        if (setup.beforeStart) setup.beforeStart(*logic);
        logic->Start();
        if (setup.afterStart) setup.afterStart(*logic);
        for (; run.frames < kFrameCap && session.endGames == 0; ++run.frames) {
            logic->Update(1.0f / 45.0f);
            ui.Tick();
            pieces.Tick();
            if (setup.tickDice) {
                setup.tickDice();
            } else {
                dice.Tick();
            }
            camera.Tick();
            if (setup.tickPopUps) {
                setup.tickPopUps();
            } else {
                popUps.Tick();
            }
            engine::AutoreleasePool::getInstance().clear();
        }
        run.ended = session.endGames == 1 && session.scenes == std::vector<int>{1} &&
                    logic->GetStatus() == GameLogicBase::EGameStatus::Idle;
        if (!run.ended) {
            auto current = logic->CurrentPlayerLogic();
            ADD_FAILURE() << "stuck in status " << logic->GetStatus() << " seat " << logic->GetCurrentPlayer()
                          << " target " << logic->GetTargetPlayer() << " revival "
                          << logic->GetRevivalPlayer() << " action "
                          << (current ? current->GetAction().kind : -1) << " state "
                          << (current ? current->GetState() : -1) << " result "
                          << (current ? current->GetResultKind() : -1) << " queue head "
                          << logic->GetReplyQueue().First().kind << " popup closed " << logic->IsPopUpClosed()
                          << " at " << CellText(pieces.getCurCellTileCoord(logic->GetCurrentPlayer()))
                          << " piece status " << pieces.GetStatus(logic->GetCurrentPlayer());
        }
    }
    run.rounds = match->GetGameStatus().GetRound();
    run.resultKind = popUps.resultKind;
    for (const auto& entry : match->GetPlayerDataMap())
        run.bankrupt += entry.second.IsBankruptcy() ? 1 : 0;
    EXPECT_EQ(popUps.Count(45), 1) << "one result popup";

    comm.Destroy();
    board->release();
    clearGlobalTileMap();
    map->release();
    engine::AutoreleasePool::getInstance().clear();
    return run;
}

}  // namespace shippedmatch
