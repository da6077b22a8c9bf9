// The tutorial's computer seats: the lessons' decisions by tutorial stage, round and seat, with the
// Idiot's rules where the script names nothing, and an Action ended in every case.
#include "Common/Classes/Game/Logic/AIPlayerLogic.h"
#include "Common/Classes/Game/Logic/AIPlayerLogicState.h"
#include "Common/Classes/Game/Logic/Players/SeatRig.h"

namespace {

using namespace seattest;
using A = PlayerLogic::EAction;
using L = AIPlayerLogic::EAIPlayer;

class TutorialComputer : public SeatRig {
public:
    void SetUp() override {
        SeatRig::SetUp();
        if (HasFatalFailure()) return;
        // The seats 1, 2 and 3 are the local player's index plus 1, 2 and 3.
        mf.match->SetLocalUserId(0);
        for (int player = 1; player <= 3; ++player)
            pieces.Place(player, StepCell(1), StepCell(28));  // every seat on fortress 101
    }
    void TearDown() override {
        seats.clear();
        SeatRig::TearDown();
    }
    std::shared_ptr<AIPlayerLogic> Seat(int level, int player) {
        auto seat = std::make_shared<AIPlayerLogic>(level, &set, logic->GetArtificeEvent());
        seat->SetPlayerIndex(player);
        seats.push_back(seat);
        return seat;
    }
    // What the seat requests for the Action at that stage and round.
    std::string Decide(int level, int stage, int round, int player, const PlayerLogic::Action& action,
                       std::shared_ptr<AIPlayerLogic> seat = nullptr) {
        session.gameId = stage;
        mf.match->GetGameStatus().SetRound(round);
        if (seat == nullptr) seat = Seat(level, player);
        Requests().clear();
        seat->Progress(action);
        return Requests().empty() ? std::string("(nothing)") : Requests().back();
    }
    std::vector<std::shared_ptr<AIPlayerLogic>> seats;
};

struct ManageCase {
    int stage, round, player;
    bool still;
    const char* request;  // "idiot": whatever the Idiot asks in the same place
};

TEST_F(TutorialComputer, FortressManagementFollowsTheLessonsTable) {
    const ManageCase cases[] = {
        {1001, 1, 1, false, "idiot"},
        {1001, 3, 2, false, "idiot"},
        {1002, 1, 1, false, "manage 1 101 size 0"},
        {1002, 1, 2, false, "manage 2 101 size 0"},
        {1002, 2, 3, false, "manage 3 101 size 0"},
        {1002, 3, 1, false, "manage 1 101 size 3"},
        {1002, 3, 2, false, "rest 2"},
        {1002, 4, 2, false, "idiot"},
        {1003, 1, 2, false, "manage 2 101 size 0"},
        {1003, 2, 1, false, "manage 1 101 size 0"},
        {1003, 2, 2, false, "manage 2 101 size 3"},
        {1003, 2, 3, false, "manage 3 101 size 0"},
        {1003, 3, 1, false, "manage 1 101 size 0"},
        {1003, 3, 2, false, "manage 2 101 size 3"},
        {1003, 3, 3, false, "rest 3"},
        {1003, 9, 1, false, "idiot"},
        {1004, 2, 2, true, "manage 2 101 size 3"},
        {1004, 2, 2, false, "manage 2 101 size 0"},
        {1004, 2, 1, true, "manage 1 101 size 0"},
        {1004, 6, 3, false, "manage 3 101 size 0"},
        {7, 1, 1, false, "rest 1"},
    };
    for (const ManageCase& c : cases) {
        const std::string label = std::to_string(c.stage) + " round " + std::to_string(c.round) + " seat +" +
                                  std::to_string(c.player);
        Give(101, 0, 0);
        mf.match->SetIsFortressStill(101, c.still);
        std::string expected = c.request;
        if (expected == "idiot")
            expected =
                Decide(L::Idiot, c.stage, c.round, c.player, PlayerLogic::Action(A::FortressManagement));
        EXPECT_EQ(Decide(L::Tutorial, c.stage, c.round, c.player, PlayerLogic::Action(A::FortressManagement)),
                  expected)
            << label;
    }
}

TEST_F(TutorialComputer, TheThirdComputerDeclinesTheFirstFortressOfTheFirstRoundAndKeepsTheNext) {
    for (int stage : {1002, 1003}) {
        auto seat = Seat(L::Tutorial, 3);
        Give(101, 0, 0);
        EXPECT_EQ(Decide(L::Tutorial, stage, 1, 3, PlayerLogic::Action(A::FortressManagement), seat),
                  "rest 3")
            << stage;
        EXPECT_EQ(Decide(L::Tutorial, stage, 1, 3, PlayerLogic::Action(A::FortressManagement), seat),
                  "manage 3 101 size 0")
            << stage;
        auto* script = dynamic_cast<TutorialAIPlayerLogicState*>(seat->CurrentAIPlayerLogicState().get());
        ASSERT_NE(script, nullptr);
        EXPECT_EQ(script->GetScriptStep(), 1);
    }
}

struct FightCase {
    int stage, round, player;
    const char* request;  // "idiot": the Idiot's answer in the same place
};

TEST_F(TutorialComputer, PayOrFightIsTheScriptedSiegeOrTheIdiotsAnswerAndAlwaysEnds) {
    const FightCase cases[] = {
        {1002, 2, 2, "siege 2 101"}, {1003, 2, 2, "siege 2 101"}, {1002, 1, 2, "idiot"},
        {1003, 2, 1, "idiot"},       {1001, 1, 1, "idiot"},       {1004, 2, 2, "idiot"},
    };
    for (const FightCase& c : cases) {
        const std::string label = std::to_string(c.stage) + " round " + std::to_string(c.round) + " seat +" +
                                  std::to_string(c.player);
        // A fortress far too strong to besiege: the Idiot pays without a coin flip.
        Give(101, c.player == 3 ? 1 : 3, 900000);
        std::string expected = c.request;
        if (expected == "idiot")
            expected = Decide(L::Idiot, c.stage, c.round, c.player, PlayerLogic::Action(A::PayOrFight));
        auto seat = Seat(L::Tutorial, c.player);
        EXPECT_EQ(Decide(L::Tutorial, c.stage, c.round, c.player, PlayerLogic::Action(A::PayOrFight), seat),
                  expected)
            << label;
        EXPECT_EQ(seat->GetState(), PlayerLogic::EState::RequestSent)
            << label << ": the Action ends in a request";
    }
}

// The third lesson once stalled on some clocks: its third computer, landing in round 1 on the player's
// fortress with three times its soldiers, besieged it when the Idiot's coin came up even, and the board
// left the lesson. In the first three lessons a computer now pays wherever the script names no siege, on
// every draw; the Idiot in the same place still flips its coin and besieges on an even draw.
TEST_F(TutorialComputer, OutsideItsScriptedSiegeALessonsComputerPaysOnEveryDraw) {
    DrawScript draws;
    const ScopedRandomSource scoped(&draws);
    const FightCase cases[] = {
        {1003, 1, 3, "rest 3"}, {1003, 3, 3, "rest 3"}, {1003, 2, 1, "rest 1"},      {1002, 1, 3, "rest 3"},
        {1002, 3, 1, "rest 1"}, {1001, 1, 1, "rest 1"}, {1003, 2, 2, "siege 2 101"},
    };
    for (const FightCase& c : cases) {
        for (long draw : {4L, 5L}) {
            const std::string label = std::to_string(c.stage) + " round " + std::to_string(c.round) +
                                      " seat +" + std::to_string(c.player) + " draw " + std::to_string(draw);
            // Another seat's fortress with few soldiers: a seat of three times as many may besiege it.
            Give(101, c.player == 3 ? 1 : 3, 100);
            Player(c.player).SetMilitary(90000);
            draws.values.assign({draw});
            draws.draws = 0;
            auto seat = Seat(L::Tutorial, c.player);
            EXPECT_EQ(
                Decide(L::Tutorial, c.stage, c.round, c.player, PlayerLogic::Action(A::PayOrFight), seat),
                c.request)
                << label;
            EXPECT_EQ(draws.draws, 0) << label << ": no coin is flipped";
            EXPECT_EQ(seat->GetState(), PlayerLogic::EState::RequestSent) << label;
        }
    }
    // The Idiot's coin decides in the same place: the fault the lessons no longer have.
    for (long draw : {4L, 5L}) {
        Give(101, 1, 100);
        Player(3).SetMilitary(90000);
        draws.values.assign({draw});
        EXPECT_EQ(Decide(L::Idiot, 1003, 1, 3, PlayerLogic::Action(A::PayOrFight)),
                  draw % 2 == 0 ? "siege 3 101" : "rest 3");
    }
}

struct GeneralCase {
    int stage, round, player;
    int battleKind;
    bool attacker;        // the side the Action puts the seat on
    const char* request;  // "idiot": the Idiot's pick
};

TEST_F(TutorialComputer, TheLessonsNameTheirGeneralsInTheRequestOfTheSeatsSide) {
    // Every seat's list: its own general first, then the lessons' generals.
    for (int player = 1; player <= 3; ++player) {
        for (int general : {40, 58, 31, 59})
            mf.AddGeneral(player, general, 50, 50, 100);
    }
    const GeneralCase cases[] = {
        // Lists: seat 1 [11, 40, 58, 31, 59], seat 2 [21, 40, ...], seat 3 [31, 40, 58, 31, 59].
        {1001, 1, 1, EBattle::Siege, false, "nominate 2 1 slot 1 101"},
        {1002, 2, 2, EBattle::Siege, true, "battle 2 2 slot 2 101"},
        {1003, 2, 2, EBattle::ManToMan, true, "battle 0 2 slot 2 101"},
        {1002, 3, 3, EBattle::Siege, false, "nominate 2 3 slot 0 101"},
        {1003, 3, 2, EBattle::Siege, true, "battle 2 2 slot 4 101"},
        // The same generals when the seat is on the other side: the request is that side's, else the
        // battle waits for ever for a general that never comes.
        {1003, 3, 2, EBattle::Siege, false, "nominate 2 2 slot 4 101"},
        {1002, 2, 2, EBattle::ManToMan, false, "nominate 0 2 slot 2 101"},
        {1001, 1, 1, EBattle::Siege, true, "battle 2 1 slot 1 101"},
        {1003, 3, 3, EBattle::Siege, true, "battle 2 3 slot 0 101"},
        {1001, 2, 1, EBattle::Siege, true, "idiot"},
        {1004, 3, 2, EBattle::Siege, false, "idiot"},
    };
    for (const GeneralCase& c : cases) {
        const std::string label = std::to_string(c.stage) + " round " + std::to_string(c.round) + " seat +" +
                                  std::to_string(c.player) + (c.attacker ? " attacking" : " defending");
        const PlayerLogic::Action action(A::ChooseGeneral, c.attacker ? c.player : 9,
                                         c.attacker ? 9 : c.player, 101, c.battleKind);
        std::string expected = c.request;
        if (expected == "idiot") expected = Decide(L::Idiot, c.stage, c.round, c.player, action);
        auto seat = Seat(L::Tutorial, c.player);
        EXPECT_EQ(Decide(L::Tutorial, c.stage, c.round, c.player, action, seat), expected) << label;
        EXPECT_EQ(seat->GetState(), PlayerLogic::EState::RequestSent) << label << ": the Action ends";
    }
}

TEST_F(TutorialComputer, ANamedGeneralMissingFromTheListFallsBackToTheIdiotsPick) {
    const PlayerLogic::Action action(A::ChooseGeneral, 2, 9, 101, EBattle::Siege);
    const std::string idiot = Decide(L::Idiot, 1002, 2, 2, action);
    EXPECT_EQ(Decide(L::Tutorial, 1002, 2, 2, action), idiot);
    EXPECT_EQ(idiot.find("slot -1"), std::string::npos) << "never an unchecked slot";
}

}  // namespace
