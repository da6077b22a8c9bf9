// Whole offline matches: four computer seats on every shipped board, the shipped tables, the on-device
// rules answering every request through the communicator, and presentation fakes that take their
// time. Each seeded match must end with a winner or at the round limit within a bounded number of
// frames, and leave the match for the lobby once.
#include <cstdio>
#include <set>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Game/Logic/Map/DataBoardTables.h"
#include "Common/Classes/Game/Logic/TestComputerPlayer.h"
#include "Common/Classes/Game/Logic/TurnTestSupport.h"
#include "Common/Classes/Game/State/DataGameTableSource.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Util/DeploymentConfig.h"
#include "Common/Classes/Util/JSONParser.h"
#include "Common/Classes/Util/TileMapGeometry.h"
#include "Engine/Platform/FileUtils.h"
#include "Engine/Testing/EngineHarness.h"
#include "Engine/TileMap/TMXTiledMap.h"

namespace {

using namespace turntest;
using S = GameLogicBase::EGameStatus;

// Frames one match may take at most: 30 rounds of four seats at about 25 seconds of game time a turn.
constexpr int kFrameCap = 30 * 4 * 25 * 45;
constexpr int kFirstSeat = 1001;

struct MatchOutcome {
    bool ended = false;
    int frames = 0;
    int rounds = 0;
    int resultKind = -1;
    int bankrupt = 0;
    std::map<int, int> actions;  // Actions given to the seats, by kind
};

class OfflineMatch : public ::testing::Test {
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

    MatchOutcome Play(int stage, const std::string& mapFile, unsigned long long seed, int largestSize) {
        MatchOutcome outcome;
        SeededRandom rnd(seed);
        ScopedRandomSource scope(&rnd);
        engine::NotificationCenter::getInstance().reset();

        engine::TMXTiledMap* map = engine::TMXTiledMap::create(mapFile);
        EXPECT_NE(map, nullptr) << mapFile;
        if (map == nullptr) return outcome;
        map->retain();
        setGlobalTileMap(map);
        const DataBoardTables boardTables;
        MapLogic* board = MapLogic::create(stage, -1, &boardTables, nullptr);
        board->retain();
        EXPECT_TRUE(board->initializeTileMap(map));

        auto match = std::make_shared<GamePlayingData>();
        match->SetTables(DataGameTableSource::FromDataManager(*DataManager::Instance()));
        match->SetBoard(board);
        auto writer = std::make_shared<WritableGameDataAccessor>(match);
        SetUpMatch(*match, *writer, *board);

        FakeSession session;
        FakeUI ui;
        FakePieces pieces;
        FakeCamera camera;
        FakeDice dice;
        FakeEffects effects;
        FakePopUps popUps;
        const std::vector<int>& order = match->GetGameStatus().GetTurnOrder();
        for (std::size_t i = 0; i < order.size(); ++i)
            pieces.Place(order[i], board->getPlayerStartCells()[i], board->getPlayerPrevCells()[i]);
        pieces.currentPlayer = [&] { return match->GetCurrentPlayerIndex(); };

        MapLogicRulesBoard rulesBoard(board);
        PiecesForRules rulesPieces(pieces);
        DataLocalRulesTables rulesTables;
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
        // The local account's seat plays automatically, as the computer seats do (nobody answers the
        // pay-or-fight question that a person's seat is asked while its piece walks).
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
            std::vector<std::shared_ptr<TestComputerPlayer>> seats;
            logic->SetPlayerLogicMaker(
                [&](const GamePlayerData&, _GAMEOBJECT_SET* objects, ArtificeEvent& hand) {
                    seats.push_back(std::make_shared<TestComputerPlayer>(objects, hand, largestSize));
                    return seats.back();
                });
            logic->Start();
            for (; outcome.frames < kFrameCap && session.endGames == 0; ++outcome.frames) {
                logic->Update(1.0f / 45.0f);
                ui.Tick();
                pieces.Tick();
                dice.Tick();
                camera.Tick();
                popUps.Tick();
                engine::AutoreleasePool::getInstance().clear();
            }
            for (const auto& seat : seats) {
                for (const auto& entry : seat->actions)
                    outcome.actions[entry.first] += entry.second;
            }
            outcome.ended = session.endGames == 1 && session.scenes == std::vector<int>{1} &&
                            logic->GetStatus() == S::Idle;
            if (!outcome.ended) {
                auto current = logic->CurrentPlayerLogic();
                ADD_FAILURE() << "stuck in status " << logic->GetStatus() << " seat "
                              << logic->GetCurrentPlayer() << " target " << logic->GetTargetPlayer()
                              << " revival " << logic->GetRevivalPlayer() << " action "
                              << (current ? current->GetAction().kind : -1) << " state "
                              << (current ? current->GetState() : -1) << " result "
                              << (current ? current->GetResultKind() : -1) << " queue head "
                              << logic->GetReplyQueue().First().kind << " popup closed "
                              << logic->IsPopUpClosed() << " at "
                              << CellText(pieces.getCurCellTileCoord(logic->GetCurrentPlayer()))
                              << " piece status " << pieces.GetStatus(logic->GetCurrentPlayer());
            }
        }
        outcome.rounds = match->GetGameStatus().GetRound();
        outcome.resultKind = popUps.resultKind;
        for (const auto& entry : match->GetPlayerDataMap())
            outcome.bankrupt += entry.second.IsBankruptcy() ? 1 : 0;
        EXPECT_EQ(popUps.Count(45), 1) << "one result popup";

        comm.Destroy();
        board->release();
        clearGlobalTileMap();
        map->release();
        engine::AutoreleasePool::getInstance().clear();
        return outcome;
    }

    // Four computer seats with the first four lords, their default generals, 100000 soldiers and
    // dice items 1-4; the board's fortresses and libraries.
    static void SetUpMatch(GamePlayingData& match, WritableGameDataAccessor& writer, const MapLogic& board) {
        const LordData* lords = DataManager::Instance()->GetTable<LordData>("lord");
        const GeneralData* generals = DataManager::Instance()->GetTable<GeneralData>("general");
        ASSERT_NE(lords, nullptr);
        ASSERT_NE(generals, nullptr);
        std::vector<int> order;
        for (int i = 0; i < 4; ++i) {
            const int player = kFirstSeat + i;
            GamePlayerData seat(player, EPlayerType::AI, 100000, i, i);
            seat.SetName("computer " + std::to_string(i + 1));
            seat.SetDiceID(i + 1);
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

    engine::testing::EngineHarness harness;
};

TEST_F(OfflineMatch, SeededMatchesOfFourComputerSeatsEndOnEveryShippedBoard) {
    const auto boards = Boards();
    ASSERT_EQ(boards.size(), 4u);
    int matches = 0;
    long frames = 0;
    int longest = 0;
    std::map<int, int> actions;
    for (const auto& board : boards) {
        for (const auto& style :
             std::vector<std::pair<unsigned long long, int>>{{11, EFortressSize::XLarge},
                                                             {23, EFortressSize::XLarge},
                                                             {37, EFortressSize::Small},
                                                             {41, EFortressSize::Medium}}) {
            const unsigned long long seed = style.first;
            SCOPED_TRACE(board.second + " seed " + std::to_string(seed));
            const MatchOutcome outcome = Play(board.first, board.second, seed, style.second);
            for (const auto& entry : outcome.actions)
                actions[entry.first] += entry.second;
            EXPECT_TRUE(outcome.ended) << "the match did not end within " << kFrameCap << " frames";
            EXPECT_LT(outcome.frames, kFrameCap);
            const bool roundLimit = outcome.rounds >= 31;
            const bool lastStanding = outcome.bankrupt == 3;
            EXPECT_TRUE(roundLimit || lastStanding ||
                        outcome.resultKind != GamePlayingData::EWinning::Bankruptcy)
                << "a bankruptcy finish leaves one seat";
            EXPECT_GE(outcome.resultKind, GamePlayingData::EWinning::Bankruptcy);
            EXPECT_LE(outcome.resultKind, GamePlayingData::EWinning::Turn);
            if (outcome.resultKind == GamePlayingData::EWinning::Turn) {
                EXPECT_EQ(outcome.rounds, 31);
            }
            std::printf("[ match    ] %s seed %llu: %d frames, round %d, winning kind %d, %d bankrupt\n",
                        board.second.c_str(), seed, outcome.frames, outcome.rounds, outcome.resultKind,
                        outcome.bankrupt);
            ++matches;
            frames += outcome.frames;
            longest = std::max(longest, outcome.frames);
        }
    }
    std::printf("[ matches  ] %d matches, %ld frames in all, the longest %d frames (cap %d)\n", matches,
                frames, longest, kFrameCap);
    EXPECT_EQ(matches, 16);
    for (const auto& entry : actions)
        std::printf("[ actions  ] kind %d: %d\n", entry.first, entry.second);
}

}  // namespace
