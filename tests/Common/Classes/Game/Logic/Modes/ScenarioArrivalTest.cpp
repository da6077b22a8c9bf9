// The arrival of a stage against the turn machine's own, on the same board and seats: a stage picks up no
// treasure chest, asks the local player the pay-or-fight question early whenever his soldiers cover the
// toll (with a toll-time artifice in hand and on automatic play too), and lets the cell choices act
// without waiting for the arrival.
#include <tuple>

#include "Common/Classes/Game/Logic/Artifice/CellInterface.h"
#include "Common/Classes/Game/Logic/Modes/ScenarioRig.h"

namespace {

using namespace modestest;
using A = PlayerLogic::EAction;
using turntest::StepCell;

// A local seat that a person plays, or one that a policy plays (which answers nothing before arrival).
class LocalSeat : public ReportingPlayer {
public:
    using ReportingPlayer::ReportingPlayer;
    bool AsksBeforeArrival() const override { return person; }
    bool person = true;
};

class ArrivalRig : public ScenarioRig {
public:
    // The rules (the stage's, or the turn machine's own) started, at the local seat's first throw.
    void StartAtLocalThrow(bool stage, bool person = true) {
        if (stage) MakeScenario(Stage({}), false);
        logic->SetPlayerLogicMaker(
            [this, person](const GamePlayerData&, _GAMEOBJECT_SET* objects, ArtificeEvent& hand) {
                auto player = std::make_shared<LocalSeat>(objects, hand, &pieces);
                player->person = person;
                scripted.push_back(player);
                return player;
            });
        logic->Start();
        ASSERT_TRUE(RunUntil(
            [&] { return logic->GetStatus() == S::DiceAction && logic->GetCurrentPlayer() == kLocal; }));
    }
    turntest::ScriptedPlayer& Local() { return Scripted(kLocal); }
    // The local seat's first Action after its throw (null when none came).
    const turntest::ScriptedPlayer::Given* FirstCellAction() {
        if (!RunUntil([&] { return Local().given.size() >= 2; })) return nullptr;
        return &Local().given[1];
    }
    void Throw(std::vector<engine::Vec2> path, bool tollArtifice = false) {
        const int steps = static_cast<int>(path.size());
        comm.OnRepliedFromListener(
            EReply::DiceNumber, std::make_shared<DiceNumberReplyData>(
                                    1, steps - 1, 0, 0, -1, 0, 0, std::move(path), std::uint8_t{tollArtifice},
                                    0, 0, std::uint8_t{0}, 20, std::uint8_t{0}, 0));
    }
};

std::string RulesName(bool stage) {
    return stage ? "Stage" : "TurnMachine";
}

// ---------------------------------------------------------------------------------------------------
// The treasure chest

class TreasureTest : public ArrivalRig, public ::testing::WithParamInterface<bool> {};

TEST_P(TreasureTest, OnlyTheTurnMachinesArrivalPicksItUp) {
    const bool stage = GetParam();
    board->setTreasureChest(board->getMapIndexFromTileCoord(StepCell(2)), 1);
    ASSERT_EQ(board->getTreasureChests().size(), 1u);
    StartAtLocalThrow(stage);
    Throw(WalkFromStart(2));
    ASSERT_NE(FirstCellAction(), nullptr);
    EXPECT_EQ(board->getTreasureChests().size(), stage ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Rules, TreasureTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return RulesName(info.param); });

// ---------------------------------------------------------------------------------------------------
// The early pay-or-fight question

struct EarlyCase {
    const char* name;
    bool tollArtifice;  // the throw's reply says a toll-time artifice is in hand
    bool autoDice;
    bool person;  // the local seat is played by a person (not by a policy)
    // The first Action on the foreign fortress and whether it came during the walk, by the rules.
    int baseAction;
    bool baseEarly;
    int stageAction;
    bool stageEarly;
};

const EarlyCase kEarly[] = {
    {"a person who can pay", false, false, true, A::PayOrFight, true, A::PayOrFight, true},
    {"a toll-time artifice in hand", true, false, true, A::PayTax, true, A::PayOrFight, true},
    {"the automatic-play setting", false, true, true, A::PayTax, false, A::PayOrFight, true},
    {"a seat played by a policy", false, false, false, A::PayTax, true, A::PayTax, true},
};

class EarlyChoiceTest : public ArrivalRig,
                        public ::testing::WithParamInterface<std::tuple<bool, EarlyCase>> {};

TEST_P(EarlyChoiceTest, IsAskedWhileThePieceWalks) {
    const bool stage = std::get<0>(GetParam());
    const EarlyCase& c = std::get<1>(GetParam());
    Own(101, 2, 1000);  // step 1: a foreign fortress whose toll the local seat covers
    session.autoDice = c.autoDice;
    StartAtLocalThrow(stage, c.person);
    Throw(WalkFromStart(1), c.tollArtifice);
    const turntest::ScriptedPlayer::Given* first = FirstCellAction();
    ASSERT_NE(first, nullptr) << c.name;
    EXPECT_EQ(first->action.kind, stage ? c.stageAction : c.baseAction) << c.name;
    EXPECT_EQ(first->whileMoving, stage ? c.stageEarly : c.baseEarly) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Rules, EarlyChoiceTest,
                         ::testing::Combine(::testing::Bool(), ::testing::ValuesIn(kEarly)),
                         [](const ::testing::TestParamInfo<std::tuple<bool, EarlyCase>>& info) {
                             return RulesName(std::get<0>(info.param)) + "Case" +
                                    std::to_string(info.index % (sizeof(kEarly) / sizeof(kEarly[0])));
                         });

// ---------------------------------------------------------------------------------------------------
// The cell choices given during the walk

class CellChoiceTest : public ArrivalRig, public ::testing::WithParamInterface<std::tuple<bool, int>> {};

TEST_P(CellChoiceTest, WaitForTheArrivalOnlyInTheTurnMachine) {
    const bool stage = std::get<0>(GetParam());
    const int step = std::get<1>(GetParam());  // 11 the warp cell, 12 the upgrade cell
    StartAtLocalThrow(stage);
    bool asked = false;
    bool armed = false;
    for (int kind : {A::WarpCell, A::UpgradeCell}) {
        Local().answers[kind] = [&](turntest::ScriptedPlayer& p, const PlayerLogic::Action&) {
            asked = true;
            armed = p.GetCellInterface() != nullptr && p.GetCellInterface()->IsDecisionArmed();
            p.Wait();
        };
    }
    Throw(WalkFromStart(step));
    ASSERT_TRUE(RunUntil([&] { return asked; }));
    EXPECT_TRUE(Local().given.back().whileMoving) << "the choice is given during the walk";
    EXPECT_EQ(armed, stage) << "a touch made during the walk goes out at once only in a stage";
}

INSTANTIATE_TEST_SUITE_P(Rules, CellChoiceTest,
                         ::testing::Combine(::testing::Bool(), ::testing::Values(11, 12)),
                         [](const ::testing::TestParamInfo<std::tuple<bool, int>>& info) {
                             return RulesName(std::get<0>(info.param)) + "Step" +
                                    std::to_string(std::get<1>(info.param));
                         });

}  // namespace
