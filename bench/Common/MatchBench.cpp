// A whole offline match of four computer players, fast-forwarded headless at the fixed 1/45 s step by the
// launched application, as the main command plays it: sample stage 3 with seed 1 and the seats genius,
// smart, idiot, genius, which plays its 30 rounds to the round limit. The data is loaded and the
// application launched once, and one match played, before timing; each iteration is one match from the
// session's start to the lobby. Counters: the rounds and frames of a match, and the real time it stands for
// (frames / 45 s).
//
// Beside it, the match's floor: the same stage, seed, seats and round limit through the rules alone (the
// stage's rules on the turn machine, the on-device rules server answering through the communicator, the
// state writer and the seats' controllers) on the same board, without scenes: what the rules ask of the
// presentation goes to the turn tests' stand-ins, which take their time as the real parts do. The
// interleaved benchmark plays one of each per iteration and prints how many times its floor the whole
// match costs (the medians of their CPU times).
//
// `--repeat whole|floor COUNT` instead plays COUNT matches of one kind after the launch and nothing else,
// for timing the whole process from outside; `--repeat floor 0` is the launch alone.
//
// The peak resident memory of the main command: `morvel --stats` prints it with the CPU time used.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Common/Classes/App/AppDelegate.h"
#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Game/Communication/ScenarioListener.h"
#include "Common/Classes/Game/Logic/Map/DataBoardTables.h"
#include "Common/Classes/Game/Logic/Modes/ModesFakes.h"
#include "Common/Classes/Game/Logic/Modes/ScenarioGameLogic.h"
#include "Common/Classes/Game/Logic/TurnTestSupport.h"
#include "Common/Classes/Game/Match/OfflineMatch.h"
#include "Common/Classes/Game/Match/SeededMatchRandom.h"
#include "Common/Classes/Game/State/DataGameTableSource.h"
#include "Common/Classes/Util/TileMapGeometry.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/NotificationCenter.h"
#include "Engine/TileMap/TMXTiledMap.h"
#include "Median.h"
#include "bench/Common/LaunchedApp.h"

namespace {

constexpr int kStage = 3;
constexpr long kSeed = 1;
constexpr const char* kSeats = "genius,smart,idiot,genius";
constexpr double kFramesPerSecond = 45.0;
constexpr float kStep = 1.0f / 45.0f;

// The launched application for the whole run: one launch, however many benchmarks use it. Only the lines
// of a fault reach standard error: a match logs its missing art as warnings.
struct Application {
    std::unique_ptr<AppDelegate> app;
    std::string error;
    OfflineMatchSetup setup;

    static Application& Get() {
        static Application* instance = [] {
            auto* a = new Application();
            engine::setLogHook([](engine::LogLevel, const std::string&) {}, true);
            if (StartLaunchedApp("morvel_match_bench", &a->app, &a->error)) {
                a->setup.gameId = kStage;
                a->setup.seed = kSeed;
                if (SeatPlan::Parse(kSeats, &a->setup.seats, &a->error))
                    OfflineMatch::Check(a->setup, &a->error);
            }
            return a;
        }();
        return *instance;
    }
    // The launched application with one whole match played: what a process reads once (atlases, layouts,
    // the board) is read, so that every timed match costs the same.
    static Application& WarmedUp() {
        Application& a = Get();
        static const bool played = [&a] {
            if (!a.Ok()) return false;
            std::ostringstream transcript;
            if (OfflineMatch::Play(a.setup, transcript).result != OfflineMatchOutcome::Ended)
                a.error = "the match did not end";
            return true;
        }();
        (void)played;
        return a;
    }
    bool Ok() const { return app != nullptr && error.empty(); }
};

double ProcessSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

using benchsupport::Median;

// ---- the whole match --------------------------------------------------------------------------------

bool PlayWholeMatch(const OfflineMatchSetup& setup, OfflineMatchOutcome* outcome) {
    std::ostringstream transcript;
    *outcome = OfflineMatch::Play(setup, transcript);
    benchmark::DoNotOptimize(outcome->lines);
    return outcome->result == OfflineMatchOutcome::Ended;
}

void BM_WholeMatchOfFourComputers(benchmark::State& state) {
    Application& application = Application::WarmedUp();
    if (!application.Ok()) {
        state.SkipWithError(application.error.c_str());
        return;
    }
    OfflineMatchOutcome outcome;
    for (auto _ : state) {
        if (!PlayWholeMatch(application.setup, &outcome)) {
            state.SkipWithError("the match did not end");
            break;
        }
    }
    state.counters["rounds"] = outcome.rounds;
    state.counters["frames"] = static_cast<double>(outcome.frames);
    state.counters["game_s"] = static_cast<double>(outcome.frames) / kFramesPerSecond;
}
BENCHMARK(BM_WholeMatchOfFourComputers)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// ---- the rules alone --------------------------------------------------------------------------------

struct FloorOutcome {
    bool ended = false;
    int rounds = 0;
    std::uint64_t frames = 0;
};

// The seats of the stage's row, as the session fills them for a stage: its lords, soldiers, dice and
// places, each lord's default generals; the fortresses at their sizes from the fortress table; the turn
// order drawn from the match's seed.
void SetUpStage(GamePlayingData& match, int userId) {
    DataManager& data = *DataManager::Instance();
    const auto* stages = data.GetTable<SingleScenarioData>("singlescenario");
    const auto* lords = data.GetTable<LordData>("lord");
    const auto* generals = data.GetTable<GeneralData>("general");
    const auto* fortresses = data.GetTable<FortressData>("fortress");
    const _SINGLESCENARIO_DATA* row = stages != nullptr ? stages->GetDataByIndex(kStage) : nullptr;
    if (row == nullptr || lords == nullptr || generals == nullptr || fortresses == nullptr) return;
    std::vector<int> order;
    int k = 0;
    for (int s : OfflineMatch::StageSeats(kStage)) {
        const bool user = s == row->userColor;
        const int index = user ? userId : userId + (++k);
        order.push_back(index);
        GamePlayerData record(index, user ? EPlayerType::Local : EPlayerType::AI, row->seatSoldiers[s], s,
                              row->seatUiPosition[s]);
        record.SetDiceID(row->seatDice[s]);
        record.SetAutoDice(user);
        record.SetLordData(GameLordData(row->seatLord[s], 1, 1, 1));
        record.SetCup(1, 0);
        const _LORD_DATA* lord = lords->GetData(row->seatLord[s]);
        if (lord != nullptr) record.SetName(lord->name);
        for (int i = 0; i < 5; ++i)
            record.AddGeneralIndex(lord != nullptr ? lord->defaultGeneral[i] : 0);
        match.AddPlayerData(record);
        for (int id : record.GetGeneralList()) {
            const _GENERAL_DATA* general = generals->GetData(id);
            const int hp = general != nullptr ? general->hp : 0;
            match.AddGeneralData(index, GameGeneralData(id, general != nullptr ? general->strength : 0,
                                                        general != nullptr ? general->intellect : 0, hp, hp));
        }
    }
    const int rows = static_cast<int>(fortresses->GetContainer().size());
    for (int position = 1; position <= rows; ++position) {
        const _FORTRESS_DATA* fortress = fortresses->GetData(position);
        if (fortress == nullptr) continue;
        GameFortressData record(fortress->id);
        record.SetSize(fortress->initialSize);
        match.AddFortressData(record);
    }
    GameStatus& status = match.GetGameStatus();
    status = GameStatus(0, 0, order);
    const long first = order.empty() ? 0 : MatchRandom::Lrand48() % static_cast<long>(order.size());
    status.SetFirstOrder(static_cast<int>(first));
    status.SetCurrentOrder(static_cast<int>(first));
    match.SetLocalUserId(userId);
}

bool PlayRulesOnly(const OfflineMatchSetup& setup, FloorOutcome* outcome) {
    using namespace turntest;
    *outcome = FloorOutcome();
    constexpr int kUser = 1;
    SeededMatchRandom random(setup.seed);
    ScopedRandomSource scopedRandom(&random);
    engine::NotificationCenter::getInstance().reset();

    const DataBoardTables boardTables;
    IBoardTables::StageRow stage;
    if (!boardTables.FindStage(kStage, &stage)) return false;
    engine::TMXTiledMap* map = engine::TMXTiledMap::create(stage.mapFile);
    if (map == nullptr) return false;
    map->retain();
    setGlobalTileMap(map);
    MapLogic* board = MapLogic::create(kStage, -1, &boardTables, nullptr);
    board->retain();
    board->initializeTileMap(map);

    auto match = std::make_shared<GamePlayingData>();
    match->SetTables(DataGameTableSource::FromDataManager(*DataManager::Instance()));
    match->SetBoard(board);
    auto writer = std::make_shared<WritableGameDataAccessor>(match);
    MatchRandom::Srand48(static_cast<long>(MatchRandom::Time()));
    SetUpStage(*match, kUser);
    std::set<int> ids(board->getFortressIds().begin(), board->getFortressIds().end());
    match->UpdateMapData(ids);

    FakeSession session;
    session.gameId = kStage;
    session.autoDice = true;
    FakeUI ui;
    FakePieces pieces;
    FakeCamera camera;
    FakeEffects effects;
    FakeDice dice;
    FakePopUps popUps;
    // The stand-ins take their time in the proportions of the turn tests, eight times over, so that the
    // match takes about the game time of the whole match (some 28,000 frames for its 30 rounds): the
    // rules wait as many frames for the presentation as they do there.
    constexpr int kSlower = 8;
    pieces.framesPerCell *= kSlower;
    dice.showFrames *= kSlower;
    ui.tollFrames *= kSlower;
    popUps.defaultCloseFrames *= kSlower;
    const std::vector<int>& order = match->GetGameStatus().GetTurnOrder();
    for (std::size_t i = 0; i < order.size(); ++i)
        pieces.Place(order[i], board->getPlayerStartCells()[i], board->getPlayerPrevCells()[i]);
    pieces.currentPlayer = [&] { return match->GetCurrentPlayerIndex(); };

    MapLogicRulesBoard rulesBoard(board);
    PiecesForRules rulesPieces(pieces);
    DataLocalRulesTables rulesTables;
    DataScenarioTables scenarioTables;
    GameCommunicator communicator;
    communicator.SetListenerFactory(
        [&](GameCommunicator::EListener::Type type,
            GameCommunicator* owner) -> GameCommunicator::ICommunicationListener* {
            if (type != GameCommunicator::EListener::Scenario) return new SilentListener(owner);
            LocalRulesContext context;
            context.match = [&] { return static_cast<const GamePlayingData*>(match.get()); };
            context.board = &rulesBoard;
            context.pieces = &rulesPieces;
            context.tables = &rulesTables;
            context.gameId = [] { return kStage; };
            return new ScenarioListener(owner, context, &scenarioTables, [] { return kUser; });
        });
    communicator.Initialize(writer);
    communicator.SetListenerType(GameCommunicator::EListener::Scenario);
    session.communicator = &communicator;
    session.match = match.get();

    _GAMEOBJECT_SET objects;
    objects.session = &session;
    objects.inGameUI = &ui;
    objects.mapLogic = board;
    objects.diceBoard = &dice;
    objects.gamePlayers = &pieces;
    objects.camera = &camera;
    objects.effects = &effects;
    objects.popUps = &popUps;

    modestest::FakeModeSession modeSession;
    auto modeUI = std::make_shared<modestest::FakeModeUI>();
    modeUI->closeFrames *= kSlower;
    modestest::FakeSinglePlay service;
    SingleMatchServices services;
    services.session = &modeSession;
    services.ui = modeUI;
    services.service = &service;
    {
        auto rules = std::make_shared<ScenarioGameLogic>(&objects, services);
        const SeatPlan seats = setup.seats;
        rules->SetPlayerLogicMaker(
            [seats, &rules](const GamePlayerData& seat, _GAMEOBJECT_SET* set, ArtificeEvent& hand) {
                return seats.MakeController(seat, set, hand,
                                            [&rules](bool fight) { rules->EndPreWaitBattleAction(fight); });
            });
        rules->Initialize(writer);
        rules->Start();
        for (; outcome->frames < setup.frameCap && session.endGames == 0; ++outcome->frames) {
            random.Advance(kStep);
            communicator.Procceed();
            rules->Update(kStep);
            ui.Tick();
            pieces.Tick();
            dice.Tick();
            camera.Tick();
            popUps.Tick();
            modeUI->Tick();
            service.Tick();
            // The person at the end screens declines what the stage asks (ten more rounds).
            if (auto question = modeUI->OpenQuestion()) question->Answer(true);
            engine::AutoreleasePool::getInstance().clear();
        }
        rules->Destroy();
    }
    outcome->ended = session.endGames == 1;
    outcome->rounds = match->GetGameStatus().GetRound();
    communicator.Destroy();
    // The board never entered a scene, so what it started (a cell's hop when a piece lands) stayed
    // paused: stop it, as leaving a scene does, or every later match would carry it.
    board->cleanup();
    board->release();
    clearGlobalTileMap();
    map->cleanup();
    map->release();
    engine::AutoreleasePool::getInstance().clear();
    return outcome->ended;
}

void BM_RulesOnlyFloor(benchmark::State& state) {
    Application& application = Application::Get();
    if (!application.Ok()) {
        state.SkipWithError(application.error.c_str());
        return;
    }
    FloorOutcome outcome;
    for (auto _ : state) {
        if (!PlayRulesOnly(application.setup, &outcome)) {
            state.SkipWithError("the rules alone did not end the match");
            break;
        }
    }
    state.counters["rounds"] = outcome.rounds;
    state.counters["frames"] = static_cast<double>(outcome.frames);
    state.counters["game_s"] = static_cast<double>(outcome.frames) / kFramesPerSecond;
}
BENCHMARK(BM_RulesOnlyFloor)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// One of each per iteration, in turn; "ratio" is the whole match's median CPU time over its floor's.
void BM_WholeMatchAgainstItsFloor(benchmark::State& state) {
    Application& application = Application::WarmedUp();
    if (!application.Ok()) {
        state.SkipWithError(application.error.c_str());
        return;
    }
    std::vector<double> whole, floor;
    OfflineMatchOutcome match;
    FloorOutcome rules;
    for (auto _ : state) {
        double start = ProcessSeconds();
        const bool a = PlayWholeMatch(application.setup, &match);
        whole.push_back(ProcessSeconds() - start);
        start = ProcessSeconds();
        const bool b = PlayRulesOnly(application.setup, &rules);
        floor.push_back(ProcessSeconds() - start);
        if (!a || !b) {
            state.SkipWithError("a match did not end");
            break;
        }
    }
    const double floorMedian = Median(floor);
    state.counters["ratio"] = floorMedian > 0 ? Median(whole) / floorMedian : 0.0;
    state.counters["whole_ms"] = Median(whole) * 1e3;
    state.counters["floor_ms"] = floorMedian * 1e3;
    state.counters["rounds"] = match.rounds;
    state.counters["floor_rounds"] = rules.rounds;
}
BENCHMARK(BM_WholeMatchAgainstItsFloor)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type != Run::RT_Iteration && !median) continue;
            if (run.run_name.function_name != "BM_WholeMatchAgainstItsFloor") continue;
            if (!median && haveMedian) continue;
            haveMedian = haveMedian || median;
            auto it = run.counters.find("ratio");
            if (it != run.counters.end()) ratio = it->second.value;
        }
    }
    double ratio = 0.0;
    bool haveMedian = false;
};

// A fixed amount of work and nothing else, for timing the whole process from outside (/usr/bin/time):
// the launch, then COUNT matches of one kind, none played first. COUNT 0 is the launch alone.
int Repeat(const std::string& kind, const char* countText) {
    char* end = nullptr;
    const long count = std::strtol(countText, &end, 10);
    if ((kind != "whole" && kind != "floor") || end == countText || *end != '\0' || count < 0 ||
        count > 1000) {
        std::fprintf(stderr, "usage: --repeat whole|floor COUNT (0 to 1000)\n");
        return 2;
    }
    Application& application = Application::Get();
    if (!application.Ok()) {
        std::fprintf(stderr, "%s\n", application.error.c_str());
        return 1;
    }
    for (long i = 0; i < count; ++i) {
        OfflineMatchOutcome match;
        FloorOutcome rules;
        const bool ended = kind == "whole" ? PlayWholeMatch(application.setup, &match)
                                           : PlayRulesOnly(application.setup, &rules);
        if (!ended) {
            std::fprintf(stderr, "match %ld did not end\n", i + 1);
            return 1;
        }
    }
    std::printf("%ld %s match(es) after the launch\n", count, kind == "whole" ? "whole" : "rules-only");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--repeat") {
        const int status = Repeat(argv[2], argv[3]);
        engine::setLogHook(nullptr);
        return status;
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (reporter.ratio > 0)
        std::printf(
            "whole match / rules-only floor, interleaved (medians of CPU time): %.2f (target <= 3.0)\n",
            reporter.ratio);
    benchmark::Shutdown();
    engine::setLogHook(nullptr);
    return 0;
}
