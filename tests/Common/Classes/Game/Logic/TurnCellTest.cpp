// The arrival cell's action, whether it may start while the piece still walks, the duel and the siege
// set-ups, and the resolution of results: the toll paid once while a revival is offered and resolved,
// a conquered fortress recounting both owners' zones, a won siege managed in the same turn, the
// volcano keeping one soldier, the exhausted-generals toll.
#include "Common/Classes/Game/Logic/TurnRig.h"

namespace {

using namespace turntest;
using S = GameLogicBase::EGameStatus;
using A = PlayerLogic::EAction;
using R = PlayerLogic::EResult;

// Drives one turn from the throw to the arrival cell and checks which Actions the seats receive
// and what the results do to soldiers, owners and zones. Owners, soldiers and dice faces are set
// before Start, scripted answers right after it, and then a dice reply sends the piece to a chosen
// step. From there the tests advance frames until a recorded Action, popup or status appears,
// supplying server replies by hand where the turn waits for one. The parametrised fixtures cover
// the cell table and early decisions, and TurnSiege shares a won siege between two tests.
class TurnCell : public TurnRig {
public:
    // The scripted seats are selected before Start, which is when the seats are created.
    void SetUp() override {
        TurnRig::SetUp();
        UseScriptedPlayers();
    }
    // The scripted seats are made at Start.
    void StartScripted(const std::function<void()>& script) {
        // Answers can be installed only once Start has made the seats, and they must be in place
        // before the frames that lead to the throw.
        logic->Start();
        if (script) script();
        ASSERT_TRUE(RunToStatus(S::DiceAction));
    }
    void PayTollWhenAsked(int player) {
        // The tax is read when the question comes, not when the answer is installed, so it
        // reflects the fortress as it stands at that moment.
        Scripted(player).answers[A::PayTax] = [this](ScriptedPlayer& p, const PlayerLogic::Action&) {
            const GameFortressData* fortress = mf.match->GetFortressData(p.GetCurrentFortressIndex());
            p.PayTax(p.GetCurrentFortressIndex(), fortress->GetTax());
        };
    }
};

// ---------------------------------------------------------------------------------------------------
// The cell's action

struct CellCase {
    // Used only as the message of a failed check; the generated test names come from the row's
    // position.
    const char* name;
    int step;
    int owner;  // of fortress 101 at step 1 (0 unowned)
    int size;
    int soldiers;      // of the mover
    int action;        // the first Action the mover gets
    bool early;        // ...while its piece still walks, when the mover is the local seat
    // -1 means that a remote mover gets the same Action as a local one.
    int remoteAction;  // the first Action of a remote mover, when it differs
};

// The second half of the tuple tells whether the mover, seat 1, is also the local seat.
class TurnCellAction : public TurnCell, public ::testing::WithParamInterface<std::tuple<CellCase, bool>> {};

TEST_P(TurnCellAction, TheCellDecidesTheActionAndWhetherItStartsBeforeArrival) {
    const CellCase& c = std::get<0>(GetParam());
    const bool local = std::get<1>(GetParam());
    if (local) mf.match->SetLocalUserId(1);
    if (c.owner != 0) Own(101, c.owner, 1000, c.size);
    // The writer adds rather than sets, so the difference to the present count is passed.
    // Computing it after the fortress is placed makes the total exact whatever the placing did to
    // it.
    writer->AddPlayerMilitary(1, c.soldiers - Soldiers(1));
    StartScripted(nullptr);
    DiceReply(WalkFromStart(c.step));
    // The throw is recorded first, so waiting for a last entry of another kind guarantees that
    // given[1] exists. An Action of kind None is recorded too and ends the wait.
    ASSERT_TRUE(RunUntil(
        [&] { return !Scripted(1).given.empty() && Scripted(1).given.back().action.kind != A::Throw; }));
    const ScriptedPlayer::Given& first = Scripted(1).given[1];
    // For the affordable foreign fortress a local mover expects PayOrFight, while a remote one
    // expects PayTax from the last column. In the rows with -1 both expect the same Action.
    EXPECT_EQ(first.action.kind, local || c.remoteAction < 0 ? c.action : c.remoteAction) << c.name;
    // A remote mover never starts early, whatever the row says; a local one does so only where the
    // row allows it.
    EXPECT_EQ(first.whileMoving, local && c.early) << c.name;
    // Running on to the end of the turn shows that the Action, once answered, does not leave the
    // turn hanging.
    ASSERT_TRUE(RunUntil([&] { return logic->GetStatus() == S::ReadyForNext; })) << c.name;
}

// Steps count from the start cell, and fortress 101 stands at step 1, so only those rows use owner
// and size. The casino, library, recruiting centre, shop, garden and volcano wait for arrival even
// for the local seat. New rows belong at the end, since the test names carry the row number.
const CellCase kCells[] = {
    {"an unowned fortress is bought", 1, 0, EFortressSize::Small, 50000, A::FortressManagement, true, -1},
    {"the seat's own fortress is managed", 1, 1, EFortressSize::Small, 50000, A::FortressManagement, true,
     -1},
    {"an own fortress of the largest size asks nothing", 1, 1, EFortressSize::XLarge, 50000, A::None, true,
     -1},
    {"an affordable foreign fortress asks pay or fight early", 1, 2, EFortressSize::Small, 50000,
     A::PayOrFight, true, A::PayTax},
    {"a foreign fortress the seat cannot afford asks the toll", 1, 2, EFortressSize::Small, 100, A::PayTax,
     true, -1},
    {"a plain cell asks nothing", 2, 0, 0, 50000, A::None, true, -1},
    {"the casino", 4, 0, 0, 50000, A::Casino, false, -1},
    {"the library", 8, 0, 0, 50000, A::Library, false, -1},
    {"the recruiting centre", 9, 0, 0, 50000, A::RecruitingCell, false, -1},
    {"the artifice shop (a hand that keeps nothing)", 10, 0, 0, 50000, A::None, false, -1},
    {"the warp cell", 11, 0, 0, 50000, A::WarpCell, true, -1},
    {"the upgrade cell", 12, 0, 0, 50000, A::UpgradeCell, true, -1},
    {"the garden", 13, 0, 0, 50000, A::RecoveryCenter, false, -1},
    {"the volcano", 21, 0, 0, 50000, A::Volcano, false, -1},
};

INSTANTIATE_TEST_SUITE_P(Cells, TurnCellAction,
                         ::testing::Combine(::testing::ValuesIn(kCells), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<CellCase, bool>>& info) {
                             // Combine varies its last generator fastest and Bool gives false
                             // before true, so two neighbouring indices share a row: index 4 is
                             // Case2Remote and index 5 is Case2Local.
                             return "Case" + std::to_string(info.index / 2) +
                                    (std::get<1>(info.param) ? "Local" : "Remote");
                         });

struct PreCellCase {
    const char* name;
    int gameType;
    int localUser;
    // A position in the order {1, 2, 3} and not a seat number: 0 is seat 1, and 2 is seat 3.
    int currentOrder;
    bool autoDice;
    bool available;
};

class TurnPreCell : public TurnCell, public ::testing::WithParamInterface<PreCellCase> {};

// The question is put while the machine waits for the throw, so only the game type, the dice mode
// and the seat on turn can decide it.
TEST_P(TurnPreCell, OnlyTheLocalSeatByIndexDecidesEarly) {
    const PreCellCase& c = GetParam();
    session.gameType = c.gameType;
    session.autoDice = c.autoDice;
    mf.match->SetLocalUserId(c.localUser);
    // A comparison by name would take seat 2 for the local seat; the last row, with seat 2 on
    // turn, catches that.
    mf.match->GetPlayerData_NConst(2)->SetName("seat 1");  // the local account's name on another seat
    mf.SetOrder({1, 2, 3}, 0, c.currentOrder);
    StartScripted(nullptr);
    EXPECT_EQ(logic->AvailablePreCellAction(), c.available) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Seats, TurnPreCell,
    ::testing::Values(
        PreCellCase{"scenario, local seat", IGameSession::EGameType::Scenario, 1, 0, false, true},
        PreCellCase{"online, local seat", IGameSession::EGameType::Multiplayer, 1, 0, false, true},
        PreCellCase{"tutorial", IGameSession::EGameType::Tutorial, 1, 0, false, false},
        PreCellCase{"automatic dice", IGameSession::EGameType::Scenario, 1, 0, true, false},
        PreCellCase{"another seat", IGameSession::EGameType::Scenario, 1, 2, false, false},
        PreCellCase{"another seat with the local name", IGameSession::EGameType::Scenario, 1, 1, false,
                    false}));

// ---------------------------------------------------------------------------------------------------
// Battles

TEST_F(TurnCell, ADuelGivesBothSidesTheGeneralChoiceWithKind0) {
    // At this size the toll leads straight to the duel, without the PayOrFight offer that a Medium
    // fortress brings.
    Own(101, 2, 1000, EFortressSize::XLarge);
    StartScripted([this] { PayTollWhenAsked(1); });
    ThrowAndLand(WalkFromStart(1));
    // The owner receives no Action before the duel, so its first entry is the general choice.
    ASSERT_TRUE(RunUntil([&] { return Scripted(2).given.size() == 1; }));
    const PlayerLogic::Action& attacker = Scripted(1).given.back().action;
    const PlayerLogic::Action& defender = Scripted(2).given.back().action;
    EXPECT_EQ(Scripted(1).Kinds(), (std::vector<int>{A::Throw, A::PayTax, A::ChooseGeneral}));
    for (const PlayerLogic::Action* a : {&attacker, &defender}) {
        EXPECT_EQ(a->kind, A::ChooseGeneral);
        // Attacker, defender, fortress id and battle kind are the same for both sides; each seat
        // finds its role by comparing its index with the first two.
        EXPECT_EQ(std::vector<int>(a->args, a->args + 4), (std::vector<int>{1, 2, 101, EBattle::ManToMan}));
    }
    EXPECT_EQ(logic->GetTargetPlayer(), 2);
}

TEST_F(TurnCell, ASiegeWithoutDefenceGivesBothSidesTheGeneralChoiceWithKind2) {
    Own(101, 2, 1000, EFortressSize::Medium);
    StartScripted([this] {
        PayTollWhenAsked(1);
        Scripted(1).answers[A::PayOrFight] = [](ScriptedPlayer& p, const PlayerLogic::Action&) {
            p.SiegeBattleStart(p.GetCurrentFortressIndex());
        };
    });
    ThrowAndLand(WalkFromStart(1));
    // The siege request only reaches the listener, so the turn stands still until the start reply
    // is supplied by hand.
    ASSERT_TRUE(RunUntil([&] { return listener->Count("siege 1 101") == 1; }));
    Reply<SiegeBattleStartReplyData>(EReply::SiegeBattleStart, 1, 2, std::uint8_t{1});
    ASSERT_TRUE(RunUntil([&] { return Scripted(2).given.size() == 1; }));
    EXPECT_EQ(Scripted(2).given.back().action.kind, A::ChooseGeneral);
    const PlayerLogic::Action& siege = Scripted(1).given.back().action;
    EXPECT_EQ(std::vector<int>(siege.args, siege.args + 4), (std::vector<int>{1, 2, 101, EBattle::Siege}));
}

// The warp card's result is the only copy of its path: the piece walks it to the chosen cell (and stands
// there facing the way the board walks), and the arrival there is the next cell action.
TEST_F(TurnCell, AWarpByCardWalksThePieceToTheChosenCellAndActsThere) {
    const std::vector<Vec2> warp = Walk(2, 4);  // steps 3 to 6: fortress 104 is the target
    StartScripted([&] {
        Scripted(1).answers[A::None] = [&warp](ScriptedPlayer& p, const PlayerLogic::Action&) {
            PlayerLogic::Result& result = p.Outcome();
            // The result is reset before it is filled so that nothing from the throw remains. The
            // cell count in value2 has to agree with the length of the path in cells.
            result = PlayerLogic::Result();
            result.value1 = 4;
            result.value2 = static_cast<int>(warp.size());
            result.cells = warp;
            p.Done(R::ArtificeWarp);
        };
    });
    ThrowAndLand(WalkFromStart(2));
    // The first move is the dice walk to step 2 and the second is the warp.
    ASSERT_TRUE(RunUntil([&] { return pieces.moves.size() == 2; }));
    EXPECT_EQ(pieces.moves.back(), warp);
    // The entries are the throw, the None of the plain cell at step 2, and then the Action of the
    // warp's target. The size check alone would not tell which Action came last.
    ASSERT_TRUE(RunUntil(
        [&] { return Scripted(1).given.size() >= 3 && Scripted(1).given.back().action.kind != A::None; }));
    EXPECT_EQ(pieces.getCurCellTileCoord(1), StepCell(6));
    // The tile before the target is the one the piece faces away from, so it must be step 5 and
    // not the step 2 where the warp began.
    EXPECT_EQ(pieces.getPrevTileCoord(1), StepCell(5));
    EXPECT_EQ(Scripted(1).given.back().action.kind, A::FortressManagement) << "fortress 104 is acted on";
    EXPECT_EQ(logic->GetNextArtificeIndex(), 4);
}

// A siege of fortress 104 (blue, seat 2, paired with 103) that seat 1 wins.
class TurnSiege : public TurnCell {
public:
    // Leaves the turn just after the siege result has been delivered, before any frame has acted
    // on it. The callers wait for the effects they check.
    void WinSiegeOf104() {
        Own(103, 2, 1000);
        Own(104, 2, 1000);
        writer->UpdateNearThreeFortressZoneCount(EPlayerColor::Blue,
                                                 board->getNearThreeFortressCount(EPlayerColor::Blue));
        // The zone has to count 1 beforehand, otherwise the later 0 would say nothing about a
        // recount.
        ASSERT_EQ(mf.match->GetZoneCount(EPlayerColor::Blue), 1);
        StartScripted([this] {
            PayTollWhenAsked(1);
            Scripted(1).answers[A::PayOrFight] = [](ScriptedPlayer& p, const PlayerLogic::Action&) {
                p.SiegeBattleStart(p.GetCurrentFortressIndex());
            };
            // Both sides hold their general choice open, so no battle request interferes and the
            // outcome comes only from the result reply below.
            Scripted(1).answers[A::ChooseGeneral] = [](ScriptedPlayer& p, const PlayerLogic::Action&) {
                p.Wait();
            };
            Scripted(2).answers[A::ChooseGeneral] = [](ScriptedPlayer& p, const PlayerLogic::Action&) {
                p.Wait();
            };
        });
        ThrowAndLand(WalkFromStart(6));
        ASSERT_TRUE(RunUntil([&] { return listener->Count("siege 1 104") == 1; }));
        Reply<SiegeBattleStartReplyData>(EReply::SiegeBattleStart, 1, 2, std::uint8_t{1});
        ASSERT_TRUE(RunUntil([&] { return Scripted(2).given.size() == 1; }));
        // The fortress falls: every defending soldier is lost.
        Reply<SiegeBattleResultReplyData>(EReply::SiegeBattleResult, 1, 104, 0, 0, 5, 5, 10, 10, 1, 100, 1000,
                                          Soldiers(1) - 100, Soldiers(2), 0, 3, std::vector<int>{},
                                          std::uint8_t{0});
    }
};

TEST_F(TurnSiege, AConqueredFortressRecountsTheFormerOwnersZoneToo) {
    WinSiegeOf104();
    ASSERT_TRUE(RunUntil([&] { return popUps.Count(4) == 1 && logic->GetStatus() == S::CellAction; }));
    EXPECT_EQ(popUps.siegeCode, 1);
    // A conquered fortress first belongs to nobody; the winner takes it through the management
    // Action that follows.
    EXPECT_EQ(mf.match->GetFortressData(104)->GetOwnerPlayerIndex(), 0);
    EXPECT_EQ(mf.match->GetZoneCount(EPlayerColor::Blue), 0) << "the former owner's zone is gone";
}

TEST_F(TurnSiege, AWonSiegeLetsTheWinnerManageTheFortressInTheSameTurn) {
    WinSiegeOf104();
    ASSERT_TRUE(RunUntil([&] { return Scripted(1).given.back().action.kind == A::FortressManagement; }));
    EXPECT_TRUE(mf.match->GetFortressData(104)->IsStill());
    // The defender is no longer the target once the siege is over, so the management step starts
    // without an opponent.
    EXPECT_EQ(logic->GetTargetPlayer(), 0);
    // Each fighter uses up one battle item, winner and loser alike. The int braces make the pair
    // hold two ints instead of an int and an enum, matching the recorded entries.
    EXPECT_EQ(std::count(ui.items.begin(), ui.items.end(), std::make_pair(1, int{IInGameUI::kItemBattle})),
              1);
    EXPECT_EQ(std::count(ui.items.begin(), ui.items.end(), std::make_pair(2, int{IInGameUI::kItemBattle})),
              1);
    EXPECT_EQ(ui.Count("siege lose"), 1);
    ASSERT_TRUE(RunToStatus(S::ReadyForNext));
}

// ---------------------------------------------------------------------------------------------------
// Tolls, revival, volcano

TEST_F(TurnCell, ATollIsPaidOnceWhileARevivalIsOfferedAndResolved) {
    Own(101, 2, 1000);
    const int toll = mf.match->GetFortressData(101)->GetTax();
    // Seat 1 owns exactly the toll, so paying it leaves 0 soldiers, and with the revival artifice
    // in hand the offer follows.
    writer->AddPlayerMilitary(1, toll - Soldiers(1));
    writer->SetPlayerArtifice(1, kRevivalArtificeId);
    const int ownerBefore = Soldiers(2);
    StartScripted([this] {
        PayTollWhenAsked(1);
        // The revival controller takes a few frames to decide.
        Scripted(1).answers[A::Revival] = [](ScriptedPlayer& p, const PlayerLogic::Action&) { p.Wait(); };
    });
    ThrowAndLand(WalkFromStart(1));
    ASSERT_TRUE(RunUntil([&] { return logic->GetRevivalPlayer() == 1; }));
    EXPECT_EQ(Soldiers(1), 0);
    // The revival stays open for these frames, and a turn that handled the toll again on each
    // frame would pay it repeatedly.
    Frames(30);
    EXPECT_EQ(Soldiers(2), ownerBefore + toll) << "the toll is paid once";
    EXPECT_EQ(ui.Count("toll hidden"), 1);
    // Ends the waiting Action from outside, as a controller does after some frames.
    Scripted(1).Done(R::Nothing);
    ASSERT_TRUE(RunUntil([&] { return logic->GetRevivalPlayer() == 0; }));
    EXPECT_EQ(Soldiers(1), 30000) << "the revival reached its resolution";
    EXPECT_EQ(mf.match->GetPlayerData(1)->GetArtifice(), 0);
    ASSERT_TRUE(RunToStatus(S::ReadyForNext));
    // Checked again at the end of the turn, because the resolution of the revival is a second
    // point where the toll could be taken.
    EXPECT_EQ(Soldiers(2), ownerBefore + toll);
    EXPECT_FALSE(mf.match->IsBankruptcyPlayerIndex(1));
    EXPECT_EQ(Scripted(1).Kinds().back(), A::PayOrFight) << "after the toll, the fight is offered";
}

TEST_F(TurnCell, TheVolcanoNeverTakesTheLastSoldier) {
    // At 100 percent the plain calculation would leave nothing, so the last soldier survives only
    // through the lower limit.
    mf.tables->battleVars.front().volcanoDamagePercent = 100;
    // The way to step 21 passes the recruiting centre at step 9, which pays 5000: 100 + 5000 =
    // 5100, less 5099, leaves 1.
    writer->AddPlayerMilitary(1, 100 - Soldiers(1));
    StartScripted([this] {
        Scripted(1).answers[A::Volcano] = [](ScriptedPlayer& p, const PlayerLogic::Action&) {
            p.Volcano(false);
        };
    });
    ThrowAndLand(WalkFromStart(21));
    ASSERT_TRUE(RunToStatus(S::ReadyForNext));
    EXPECT_EQ(Soldiers(1), 1);
    // 100 soldiers and the salary of the recruiting centre passed on the way, all but one lost.
    EXPECT_EQ(effects.Count("volcano -5099"), 1);
    EXPECT_FALSE(mf.match->IsBankruptcyPlayerIndex(1));
}

// The same XLarge fortress leads to a duel in the earlier test. Here the toll is doubled instead,
// and seat 2 receives no Action at all.
TEST_F(TurnCell, ExhaustedGeneralsPayTheTollTwiceAndFightNoDuel) {
    Own(101, 2, 1000, EFortressSize::XLarge);
    const int toll = mf.match->GetFortressData(101)->GetTax();
    const int before = Soldiers(1);
    StartScripted([this] { PayTollWhenAsked(1); });
    comm.OnRepliedFromListener(
        EReply::DiceNumber, std::make_shared<DiceNumberReplyData>(1, 0, 0, 0, -1, 0, 0, WalkFromStart(1), 0,
                                                                  0, 0, std::uint8_t{1}, 20, 0, 0));
    // The popup has to appear before the totals count, as it marks the path taken by exhausted
    // generals.
    ASSERT_TRUE(RunUntil([&] { return popUps.Count(48) == 1; }));
    ASSERT_TRUE(RunToStatus(S::ReadyForNext));
    EXPECT_EQ(Soldiers(1), before - 2 * toll);
    EXPECT_TRUE(Scripted(2).given.empty()) << "no duel";
}

// The die has one face, kOneMore, and the reply names face 1, so a further throw is already due
// when the piece reaches the garden.
TEST_F(TurnCell, AGardenResultIsHeldUntilItsPopupWhenAnExtraThrowFollows) {
    tables.AddDie(1, DiceEvent::kOneMore);
    // Minus 1 keeps the popup open until the test closes it. With a timed close, the ten frames
    // below could not show that the turn really waits.
    popUps.closeFrames[47] = -1;
    StartScripted([this] {
        Scripted(1).answers[A::RecoveryCenter] = [](ScriptedPlayer& p, const PlayerLogic::Action&) {
            p.RecoveryCenter();
        };
    });
    DiceReply(WalkFromStart(13), 1);
    ASSERT_TRUE(RunUntil([&] { return popUps.Count(47) == 1; }));
    Frames(10);
    EXPECT_EQ(logic->GetStatus(), S::CellEvent);
    popUps.Last(47)->Close();
    ASSERT_TRUE(RunToStatus(S::DiceAction));
    // The same seat throws again, so the extra throw outlasted the wait for the popup.
    EXPECT_EQ(logic->GetCurrentPlayer(), 1);
}

}  // namespace
