// Whole offline matches played by the real controllers: four computer seats of each policy, and a local
// seat on automatic play against three computer seats, on every shipped board, with the shipped tables,
// the on-device rules answering every request and presentation fakes that take their time (the hidden
// casino plays its rounds, the automatic gauge stops by itself). Each seeded match must end with a
// winner or at the round limit within a bounded number of frames, and leave for the lobby once.
#include <cstdio>
#include <map>
#include <set>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Game/Logic/AIPlayerLogic.h"
#include "Common/Classes/Game/Logic/LocalPlayerLogicWithAI.h"
#include "Common/Classes/Game/Logic/Map/DataBoardTables.h"
#include "Common/Classes/Game/Logic/Players/SeatRig.h"
#include "Common/Classes/Game/State/DataGameTableSource.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Util/DeploymentConfig.h"
#include "Common/Classes/Util/JSONParser.h"
#include "Common/Classes/Util/TileMapGeometry.h"
#include "Engine/Testing/EngineHarness.h"
#include "Engine/TileMap/TMXTiledMap.h"

namespace {

using namespace seattest;
using S = GameLogicBase::EGameStatus;
using L = AIPlayerLogic::EAIPlayer;

// Frames one match may take at most: 30 rounds of four seats at about 25 seconds of game time a turn.
constexpr int kFrameCap = 30 * 4 * 25 * 45;
constexpr int kFirstSeat = 1001;
// The policy of a match whose first seat is the local one playing automatically.
constexpr int kLocalAutoPlay = -1;

// A computer seat that counts the Actions it is given.
class CountingComputer : public AIPlayerLogic {
public:
    CountingComputer(int level, _GAMEOBJECT_SET* objects, ArtificeEvent& hand, std::map<int, int>* counts)
        : AIPlayerLogic(level, objects, hand), m_counts(counts) {}
    void Progress(const Action& action) override {
        ++(*m_counts)[action.kind];
        AIPlayerLogic::Progress(action);
    }

private:
    std::map<int, int>* m_counts;
};

struct MatchOutcome {
    bool ended = false;
    int frames = 0;
    int rounds = 0;
    int resultKind = -1;
    int bankrupt = 0;
    int casinos = 0;
    std::vector<std::string> controllers;
    std::map<int, int> actions;  // Actions given to the computer seats of the policy matches, by kind
};

class SeatMatches : public ::testing::Test {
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

    MatchOutcome Play(int stage, const std::string& mapFile, unsigned long long seed, int policy) {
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
        SetUpMatch(*match, *writer, *board, policy == kLocalAutoPlay);

        FakeSession session;
        FakeUI ui;
        FakePieces pieces;
        FakeCamera camera;
        GaugeDice dice;
        FakeEffects effects;
        SeatPopUpSet popUps;
        popUps.match = match.get();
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
        session.gameId = stage;
        // The local account's seat plays automatically (a computer seat in the policy matches): nobody is
        // asked the pay-or-fight question a person's seat is asked while its piece walks.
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
            if (policy != kLocalAutoPlay) {
                logic->SetPlayerLogicMaker(
                    [policy, &outcome](const GamePlayerData&, _GAMEOBJECT_SET* objects,
                                       ArtificeEvent& hand) -> std::shared_ptr<PlayerLogic> {
                        return std::make_shared<CountingComputer>(policy, objects, hand, &outcome.actions);
                    });
            }
            logic->Start();
            for (const auto& controller : logic->GetPlayerLogics()) {
                if (dynamic_cast<LocalPlayerLogicWithAI*>(controller.get()) != nullptr) {
                    outcome.controllers.push_back("auto");
                } else if (auto* ai = dynamic_cast<AIPlayerLogic*>(controller.get())) {
                    outcome.controllers.push_back("computer " + Str(ai->GetLevel()));
                } else {
                    outcome.controllers.push_back("other");
                }
            }
            for (; outcome.frames < kFrameCap && session.endGames == 0; ++outcome.frames) {
                logic->Update(1.0f / 45.0f);
                ui.Tick();
                pieces.Tick();
                dice.TickGauge();
                dice.Tick();
                camera.Tick();
                popUps.TickAll();
                engine::AutoreleasePool::getInstance().clear();
            }
            outcome.ended = session.endGames == 1 && session.scenes == std::vector<int>{1} &&
                            logic->GetStatus() == S::Idle;
            if (!outcome.ended) {
                auto current = logic->CurrentPlayerLogic();
                ADD_FAILURE() << "stuck in status " << logic->GetStatus() << " seat "
                              << logic->GetCurrentPlayer() << " target " << logic->GetTargetPlayer()
                              << " action " << (current ? current->GetAction().kind : -1) << " state "
                              << (current ? current->GetState() : -1) << " result "
                              << (current ? current->GetResultKind() : -1) << " queue head "
                              << logic->GetReplyQueue().First().kind << " popup closed "
                              << logic->IsPopUpClosed() << " at "
                              << CellText(pieces.getCurCellTileCoord(logic->GetCurrentPlayer()));
            }
        }
        outcome.rounds = match->GetGameStatus().GetRound();
        outcome.resultKind = popUps.resultKind;
        outcome.casinos = static_cast<int>(popUps.casinos.size());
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

    // Four seats with the first four lords, their default generals, 100000 soldiers and dice items 1-4;
    // the board's fortresses and libraries. The first seat is the local account's: a computer seat, or
    // the local seat on automatic play.
    static void SetUpMatch(GamePlayingData& match, WritableGameDataAccessor& writer, const MapLogic& board,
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
            seat.SetName(local ? "local" : "computer " + Str(i + 1));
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

    void CheckEnded(const MatchOutcome& outcome) {
        EXPECT_TRUE(outcome.ended) << "the match did not end within " << kFrameCap << " frames";
        EXPECT_LT(outcome.frames, kFrameCap);
        EXPECT_GE(outcome.resultKind, GamePlayingData::EWinning::Bankruptcy);
        EXPECT_LE(outcome.resultKind, GamePlayingData::EWinning::Turn);
        if (outcome.resultKind == GamePlayingData::EWinning::Turn) {
            EXPECT_EQ(outcome.rounds, 31);
        }
        if (outcome.resultKind == GamePlayingData::EWinning::Bankruptcy) {
            EXPECT_EQ(outcome.bankrupt, 3) << "a bankruptcy finish leaves one seat";
        }
    }

    engine::testing::EngineHarness harness;
};

TEST_F(SeatMatches, FourComputerSeatsOfEachPolicyEndOnEveryShippedBoard) {
    const auto boards = Boards();
    ASSERT_EQ(boards.size(), 4u);
    int matches = 0;
    int casinos = 0;
    long frames = 0;
    int longest = 0;
    std::map<int, int> actions;
    for (int policy : {L::Idiot, L::Smart, L::Tutorial, L::Genius}) {
        for (const auto& board : boards) {
            const unsigned long long seed = 101 + static_cast<unsigned long long>(policy) * 7;
            SCOPED_TRACE(board.second + " policy " + Str(policy));
            const MatchOutcome outcome = Play(board.first, board.second, seed, policy);
            EXPECT_EQ(outcome.controllers, std::vector<std::string>(4, "computer " + Str(policy)));
            CheckEnded(outcome);
            std::printf(
                "[ match    ] %s policy %d: %d frames, round %d, winning kind %d, %d bankrupt, %d casinos\n",
                board.second.c_str(), policy, outcome.frames, outcome.rounds, outcome.resultKind,
                outcome.bankrupt, outcome.casinos);
            ++matches;
            frames += outcome.frames;
            longest = std::max(longest, outcome.frames);
            casinos += outcome.casinos;
            for (const auto& entry : outcome.actions)
                actions[entry.first] += entry.second;
        }
    }
    std::printf("[ matches  ] %d matches, %ld frames in all, the longest %d frames (cap %d), %d casinos\n",
                matches, frames, longest, kFrameCap, casinos);
    for (const auto& entry : actions)
        std::printf("[ actions  ] kind %d: %d\n", entry.first, entry.second);
    EXPECT_EQ(matches, 16);
    EXPECT_GT(casinos, 0) << "the hidden casino was played";
    EXPECT_GT(actions[PlayerLogic::EAction::UseArtifice], 0) << "drawn cards were played";
}

TEST_F(SeatMatches, ALocalSeatOnAutomaticPlayAgainstThreeComputersEndsOnEveryShippedBoard) {
    const auto boards = Boards();
    ASSERT_EQ(boards.size(), 4u);
    int matches = 0;
    long frames = 0;
    int longest = 0;
    for (const auto& board : boards) {
        for (unsigned long long seed : {5ULL, 17ULL}) {
            SCOPED_TRACE(board.second + " seed " + Str(static_cast<int>(seed)));
            const MatchOutcome outcome = Play(board.first, board.second, seed, kLocalAutoPlay);
            EXPECT_EQ(outcome.controllers,
                      (std::vector<std::string>{"auto", "computer 1", "computer 1", "computer 1"}))
                << "the machine makes the controllers by seat type";
            CheckEnded(outcome);
            std::printf(
                "[ match    ] %s seed %llu (automatic local seat): %d frames, round %d, winning kind %d, "
                "%d bankrupt\n",
                board.second.c_str(), seed, outcome.frames, outcome.rounds, outcome.resultKind,
                outcome.bankrupt);
            ++matches;
            frames += outcome.frames;
            longest = std::max(longest, outcome.frames);
        }
    }
    std::printf("[ matches  ] %d matches, %ld frames in all, the longest %d frames (cap %d)\n", matches,
                frames, longest, kFrameCap);
    EXPECT_EQ(matches, 8);
}

}  // namespace
