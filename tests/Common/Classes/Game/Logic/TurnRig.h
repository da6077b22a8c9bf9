// A turn state machine over a small ring board, three seats and the fakes of TurnTestSupport.h.
//
// The board (28 cells, walked clockwise from the start S at (1,1) coming from (1,2)):
//   step  1 (2,1) fortress 101     step  8 (8,2) library         step 14 (8,8)
//   step  2 (3,1)                   step  9 (8,3) recruiting      step 21 (1,8) volcano
//   step  3 (4,1) fortress 102     step 10 (8,4) artifice shop   step 28 (1,1) the start
//   step  4 (5,1) casino           step 11 (8,5) warp cell
//   step  5 (6,1) fortress 103     step 12 (8,6) upgrade cell
//   step  6 (7,1) fortress 104     step 13 (8,7) garden
//   step  7 (8,1)
// Seats 1, 2 and 3 (colours red, blue, yellow) play in that order; every controller is the remote
// seat's unless a test installs others. Replies are given by the test through the communicator.
#pragma once

#include <filesystem>

#include "Common/Classes/Game/Logic/Map/BoardTestSupport.h"
#include "Common/Classes/Game/Logic/TurnTestSupport.h"
#include "Common/Classes/Game/State/StateFakes.h"
#include "Engine/Testing/EngineHarness.h"

namespace turntest {

inline Vec2 Cell(int x, int y) {
    return Vec2(static_cast<float>(x), static_cast<float>(y));
}

// The cell a walk of n steps from the start reaches.
inline Vec2 StepCell(int n) {
    static const std::vector<Vec2> ring = [] {
        std::vector<Vec2> cells;
        for (int x = 2; x <= 8; ++x)
            cells.push_back(Cell(x, 1));
        for (int y = 2; y <= 8; ++y)
            cells.push_back(Cell(8, y));
        for (int x = 7; x >= 1; --x)
            cells.push_back(Cell(x, 8));
        for (int y = 7; y >= 1; --y)
            cells.push_back(Cell(1, y));
        return cells;
    }();
    return ring[static_cast<std::size_t>((n - 1) % 28)];
}

// The cells of a walk of n steps that starts after step `from` (0 = the start cell).
inline std::vector<Vec2> Walk(int from, int steps) {
    std::vector<Vec2> path;
    for (int i = from + 1; i <= from + steps; ++i)
        path.push_back(StepCell(i));
    return path;
}

inline std::vector<Vec2> WalkFromStart(int steps) {
    return Walk(0, steps);
}

// A seat controller that records every Action with whether the piece was still moving, and answers
// each kind as the test scripts it (by default: done at once, nothing to report).
class ScriptedPlayer : public PlayerLogic {
public:
    struct Given {
        PlayerLogic::Action action;
        bool whileMoving;
    };
    using Answer = std::function<void(ScriptedPlayer&, const Action&)>;

    ScriptedPlayer(_GAMEOBJECT_SET* objects, ArtificeEvent& hand, const FakePieces* pieces)
        : PlayerLogic(objects, hand), m_pieces(pieces) {}

    void Progress(const Action& action) override {
        given.push_back({action, m_pieces->GetStatus(GetPlayerIndex()) == IGamePieces::kMoving});
        SetState(EState::Acting);
        SetAction(action);
        auto it = answers.find(action.kind);
        if (it != answers.end()) {
            it->second(*this, action);
        } else {
            Finish(EResult::Nothing);
        }
    }
    void Update(float) override {}
    // Kinds of the Actions given so far.
    std::vector<int> Kinds() const {
        std::vector<int> kinds;
        for (const auto& g : given)
            kinds.push_back(g.action.kind);
        return kinds;
    }
    void Done(int result) { Finish(result); }
    // The result to report before Done.
    Result& Outcome() { return MutableResult(); }
    void Wait() { SetState(EState::RequestSent); }

    std::map<int, Answer> answers;
    std::vector<Given> given;

private:
    const FakePieces* m_pieces;
};

class TurnRig : public ::testing::Test {
public:
    static constexpr float kDt = 1.0f / 45.0f;

    TurnRig() : scope(&rnd) {}

    void SetUp() override {
        const char* source = std::getenv("MORVEL_SOURCE_DIR");
        ASSERT_NE(source, nullptr);
        const std::string root = harness.writableDir() + "resources/";
        std::filesystem::create_directories(root + "common/ccbi");
        for (const auto& entry :
             std::filesystem::directory_iterator(std::string(source) + "/assets/ccbi/MapObjects")) {
            std::filesystem::copy_file(entry.path(), root + "common/ccbi/" + entry.path().filename().string(),
                                       std::filesystem::copy_options::overwrite_existing);
        }
        harness.setResourceRoot(root);

        map = engine::TMXTiledMap::createWithXML(boardtest::BuildTmx(boardtest::Rows(BoardRows())));
        ASSERT_NE(map, nullptr);
        map->retain();
        setGlobalTileMap(map);
        board = MapLogic::create(1, -1, &boardTables, &presentation);
        board->retain();
        ASSERT_TRUE(board->initializeTileMap(map));

        for (int id : {101, 102, 103, 104}) {
            _FORTRESS_DATA& row = mf.tables->AddFortress(id, 1000, 3000, 6000, 10000);
            for (int size = 0; size < 4; ++size) {
                row.toll[size] = 300 * (size + 1);
                row.tributePercent[size] = 10;
            }
            mf.AddFortress(id);
        }
        _BATTLE_VARS_DATA vars;
        vars.lapSalary = 5000;
        vars.volcanoDamagePercent = 10;
        mf.tables->battleVars.push_back(vars);
        for (int player = 1; player <= 3; ++player) {
            GamePlayerData* seat = mf.AddSeat(player, 50000, player - 1);
            seat->SetType(EPlayerType::Remote);
            seat->SetName("seat " + std::to_string(player));
            mf.AddGeneral(player, player * 10 + 1, 50, 50, 100);
            pieces.Place(player, Cell(1, 1), Cell(1, 2));
        }
        mf.SetOrder({1, 2, 3});
        mf.match->SetLocalUserId(9);  // no seat is local unless a test says so
        mf.match->SetBoard(board);
        writer = std::make_shared<WritableGameDataAccessor>(mf.match);

        comm.SetListenerFactory([this](GameCommunicator::EListener::Type, GameCommunicator* owner) {
            auto* made = new RecordingListener(owner);
            if (listener == nullptr) listener = made;
            return made;
        });
        comm.Initialize(writer);
        comm.SetListenerType(GameCommunicator::EListener::Local);

        session.communicator = &comm;
        session.match = mf.match.get();
        pieces.currentPlayer = [this] { return mf.match->GetCurrentPlayerIndex(); };
        set.session = &session;
        set.inGameUI = &ui;
        set.mapLogic = board;
        set.diceBoard = &dice;
        set.gamePlayers = &pieces;
        set.camera = &camera;
        set.effects = &effects;
        set.popUps = &popUps;
        set.tables = &tables;
        logic = std::make_shared<GameLogicBase>(&set);
        logic->Initialize(writer);
    }

    virtual std::vector<std::string> BoardRows() const {
        return {
            "..........", ".SF#F1FF#.", ".#......2.", ".#......3.", ".#......4.",
            ".#......5.", ".#......6.", ".#......7.", ".8#######.", "..........",
        };
    }

    // Every seat gets a ScriptedPlayer.
    void UseScriptedPlayers() {
        logic->SetPlayerLogicMaker(
            [this](const GamePlayerData&, _GAMEOBJECT_SET* objects, ArtificeEvent& hand) {
                auto player = std::make_shared<ScriptedPlayer>(objects, hand, &pieces);
                scripted.push_back(player);
                return player;
            });
    }
    ScriptedPlayer& Scripted(int player) {
        for (const auto& s : scripted) {
            if (s->GetPlayerIndex() == player) return *s;
        }
        ADD_FAILURE() << "no scripted seat " << player;
        return *scripted.front();
    }

    void TearDown() override {
        logic.reset();
        if (board != nullptr) board->release();
        clearGlobalTileMap();
        if (map != nullptr) map->release();
        engine::AutoreleasePool::getInstance().clear();
    }

    void Frame() {
        logic->Update(kDt);
        ui.Tick();
        pieces.Tick();
        dice.Tick();
        camera.Tick();
        popUps.Tick();
        engine::AutoreleasePool::getInstance().clear();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    // Frames until the predicate holds (checked before each frame); false after the cap.
    bool RunUntil(const std::function<bool()>& predicate, int cap = 2000) {
        for (int i = 0; i < cap; ++i) {
            if (predicate()) return true;
            Frame();
        }
        return predicate();
    }
    bool RunToStatus(int status, int cap = 2000) {
        return RunUntil([&] { return logic->GetStatus() == status; }, cap);
    }

    template <typename Record, typename... Args>
    std::shared_ptr<Record> Reply(EReply::Type kind, Args&&... args) {
        auto record = std::make_shared<Record>(std::forward<Args>(args)...);
        comm.OnRepliedFromListener(kind, record);
        return record;
    }
    // A dice reply walking the given path (dice 1 and steps - 1 shown).
    std::shared_ptr<DiceNumberReplyData> DiceReply(std::vector<Vec2> path, int face = 0, int card = 0,
                                                   int value = -1, int target = 0) {
        const int steps = static_cast<int>(path.size());
        auto dice = std::make_shared<DiceNumberReplyData>(1, std::max(0, steps - 1), face, card, value,
                                                          target, 0, std::move(path), 0, 0, 0, 0, 20, 0, 0);
        comm.OnRepliedFromListener(EReply::DiceNumber, dice);
        return dice;
    }
    void Own(int fortress, int owner, int soldiers, int size = EFortressSize::Small) {
        GameFortressData* record = mf.match->GetFortressData_NConst(fortress);
        record->ChangeOwnerPlayerIndex(owner);
        record->AddMilitary(soldiers);
        record->SetSize(size);
        mf.match->GetPlayerData_NConst(owner)->AddFortressIndex(fortress);
        board->changeFortressColor(fortress, owner - 1, size, false);
    }
    int Soldiers(int player) const { return mf.match->GetPlayerData(player)->GetMilitary(); }
    // Starts the match and runs to the first throw's wait.
    void StartToThrow() {
        logic->Start();
        ASSERT_TRUE(RunToStatus(GameLogicBase::EGameStatus::DiceAction));
    }
    // From the throw's wait: the current seat walks the path and lands (status 10 or later).
    void ThrowAndLand(std::vector<Vec2> path) {
        DiceReply(std::move(path));
        ASSERT_TRUE(RunUntil([&] { return logic->GetStatus() >= GameLogicBase::EGameStatus::CellAction; }));
    }

    engine::testing::EngineHarness harness;
    SeededRandom rnd{7};
    ScopedRandomSource scope;
    boardtest::FakeTables boardTables;
    boardtest::RecordingPresentation presentation;
    engine::TMXTiledMap* map = nullptr;
    MapLogic* board = nullptr;
    MatchFixture mf;
    std::shared_ptr<WritableGameDataAccessor> writer;
    GameCommunicator comm;
    RecordingListener* listener = nullptr;
    FakeSession session;
    FakeUI ui;
    FakePieces pieces;
    FakeCamera camera;
    FakeDice dice;
    FakeEffects effects;
    FakePopUps popUps;
    FakeTurnTables tables;
    _GAMEOBJECT_SET set;
    std::shared_ptr<GameLogicBase> logic;
    std::vector<std::shared_ptr<ScriptedPlayer>> scripted;
};

}  // namespace turntest
