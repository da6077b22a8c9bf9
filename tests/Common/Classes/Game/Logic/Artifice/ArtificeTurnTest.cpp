// Artifices and cell choices inside whole turns of the rules engine: the local seat lands on the
// artifice shop or the warp cell, and the player chooses by touching the board as on the device (the
// engine's touch dispatch, the play layer's hand-over to the rules engine, the board camera, the
// board). The replies come through the communicator's queue.
#include <gtest/gtest.h>

#include "tests/Common/Classes/Game/Logic/Artifice/ArtificeRig.h"

namespace arttest {
namespace {

using S = EFortressSize::Type;
using Status = GameLogicBase::EGameStatus;

class ArtificeTurn : public ArtificeRig {
protected:
    // True once the latest action given to the local seat is this one and the seat has asked for a
    // decision that is still unanswered. The null and empty checks let it be polled from the first
    // frame, before the seat has been given anything.
    bool LocalWaits(int action) const {
        return localSeat != nullptr && !localSeat->kinds.empty() && localSeat->kinds.back() == action &&
               localSeat->GetState() == PlayerLogic::EState::RequestSent;
    }
};

TEST_F(ArtificeTurn, TheTakeCardDrawnAtTheShopIsPlayedByTouchingTheBoard) {
    // Fortress 104 lies on cell (5, 0) and 105 on (7, 0). Both belong to seat 2, so only their
    // size decides which of them can be taken.
    Own(104, 2, S::Medium);
    Own(105, 3, S::XLarge);
    StartLogic();
    Throw(WalkFromStart(8), EArtifice::TakeFortress);  // to the artifice shop at (7, 2)
    ASSERT_TRUE(RunUntil([&] { return LocalWaits(PlayerLogic::EAction::UseArtifice); }));
    const auto card = std::dynamic_pointer_cast<TakeFortressArtifice>(localSeat->GetArtifice());
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->GetState(), Artifice::kWaiting);

    // Neither touch may use up the choice: the valid touch on (5, 0) that follows still has to be
    // accepted.
    TapCell(Cell(7, 0));  // the largest size: not offered
    harness.tap(OffPathPoint());
    Frames(5);
    EXPECT_TRUE(Choices().empty()) << "ignored touches send nothing";
    TapCell(Cell(5, 0));
    // The request reads as user 1, owner 2, cell (5, 0). It is there straight after the touch,
    // with no frame run in between.
    EXPECT_EQ(Choices(), (std::vector<std::string>{"take 1 2 5 0"}));
    Frames(5);
    // The request alone changes nothing on the board; the new owner checked below comes from this
    // reply, which names seat 2 and fortress 104.
    Reply<TakeFortressReplyData>(EReply::TakeFortress, 2, 104);
    ASSERT_TRUE(RunUntil([&] { return popUps.results.size() == 1; }, 100));
    EXPECT_EQ(popUps.results[0]->kind, 15);
    ASSERT_TRUE(RunUntil([&] { return logic->GetStatus() == Status::ReadyForNext; }, 600));
    EXPECT_EQ(mf.match->GetFortressData(104)->GetOwnerPlayerIndex(), 1) << "the machine applied the reply";
    EXPECT_EQ(presentation.With("paint 104 0/1").size(), 1u) << "painted in the user's colour";
    // The list is unchanged at the end of the turn, so the reply and the pop-up did not make the
    // seat ask a second time.
    EXPECT_EQ(Choices(), (std::vector<std::string>{"take 1 2 5 0"}));
}

// Ignored touches must neither send a request nor stop the count-down. Its expiry sends the rest,
// and the cancel reply then lets the turn finish.
TEST_F(ArtificeTurn, AWarpCardLeftUnchosenEndsTheTurnWhenItsCountDownRunsOut) {
    StartLogic();
    Throw(WalkFromStart(8), EArtifice::Warp);
    ASSERT_TRUE(RunUntil([&] { return LocalWaits(PlayerLogic::EAction::UseArtifice); }));
    for (int i = 0; i < 3; ++i) {
        harness.tap(OffPathPoint());  // the no-cell point: never a destination
        Frames(10);
    }
    EXPECT_TRUE(Choices().empty());
    ASSERT_TRUE(RunUntil([&] { return ChoiceCount() > 0; }, 600));
    EXPECT_EQ(Choices(), (std::vector<std::string>{"rest 1"}));
    Reply<CancelReplyData>(EReply::Cancel);
    ASSERT_TRUE(RunUntil([&] { return logic->GetStatus() == Status::ReadyForNext; }, 300)) << "no hang";
    // Still the single rest: ending the turn must not send another one.
    EXPECT_EQ(ChoiceCount(), 1);
}

TEST_F(ArtificeTurn, AWarpDestinationTouchedDuringTheWalkIsSentOnArrival) {
    StartLogic();
    // One step further than the shop, which lies eight steps from the start.
    Throw(WalkFromStart(9));  // to the warp cell at (7, 3)
    ASSERT_TRUE(RunUntil([&] { return LocalWaits(PlayerLogic::EAction::WarpCell); }));
    ASSERT_EQ(pieces.GetStatus(kLocal), IGamePieces::kMoving) << "the choice opens while the piece walks";
    const std::shared_ptr<CellInterface> cellChoice = localSeat->GetCellInterface();
    ASSERT_NE(cellChoice, nullptr);
    // The choice is already open but not armed while the piece walks, so a touch is kept as
    // pending instead of being sent.
    EXPECT_FALSE(cellChoice->IsDecisionArmed());
    TapCell(Cell(0, 0));
    EXPECT_TRUE(cellChoice->IsDecisionPending());
    Frames(3);
    EXPECT_TRUE(Choices().empty()) << "held until the piece arrives";
    ASSERT_TRUE(RunUntil([&] { return ChoiceCount() > 0; }, 600));
    EXPECT_NE(pieces.GetStatus(kLocal), IGamePieces::kMoving) << "sent once the walk is over";
    EXPECT_EQ(Choices(), (std::vector<std::string>{"map warp 1 0,0"}));
    // The full walk of 27 steps ends on (0, 0). The first nine entries are the part already walked
    // to the warp cell, so the reply carries only the rest.
    const std::vector<Vec2> path = WalkFromStart(27);
    Reply<MapWarpReplyData>(EReply::MapWarp, kLocal, std::vector<Vec2>(path.begin() + 9, path.end()), 0,
                            std::uint8_t{0}, 0, 0, 0, 0, std::uint8_t{0}, 0);
    // The first move is the thrown walk and the second is the warp, so two entries mean the reply
    // has been applied.
    ASSERT_TRUE(RunUntil([&] { return pieces.moves.size() == 2; }, 300)) << "the machine moves the piece";
    EXPECT_EQ(pieces.moves.back().back(), Cell(0, 0));
    Frames(30);
    EXPECT_EQ(ChoiceCount(), 1);
}

}  // namespace
}  // namespace arttest

namespace arttest {
namespace {

struct InvalidateCase {
    const char* name;
    bool used;  // the target uses his invalidation
};

// Runs a steal up to the point where its target may defend, holds the turn there, and then feeds
// in one of the two possible replies.
class InvalidatedAttack : public ArtificeTurn, public ::testing::WithParamInterface<InvalidateCase> {};

TEST_P(InvalidatedAttack, TheTurnGoesOnWhateverTheTargetDecides) {
    const InvalidateCase& c = GetParam();
    // Makes seat 2 the target picked in the pop-up, which is why the request below reads as user 1
    // stealing from 2.
    popUps.targetChoice = 2;
    // Filled in by the factory below when it is asked for seat 2. The lambda captures it by
    // reference, so it has to outlive the call.
    std::shared_ptr<turntest::ScriptedPlayer> target;
    StartLogic([&](const GamePlayerData& seat) -> std::shared_ptr<PlayerLogic> {
        auto made = std::make_shared<turntest::ScriptedPlayer>(&set, logic->GetArtificeEvent(), &pieces);
        // The scripted seat only waits when asked to defend. The decision stays open until the
        // test queues a reply, which makes the attacker's waiting observable.
        made->answers[PlayerLogic::EAction::DefenceArtifice] = [](turntest::ScriptedPlayer& p,
                                                                  const PlayerLogic::Action&) { p.Wait(); };
        if (seat.GetPlayerIndex() == 2) target = made;
        return made;
    });
    Throw(WalkFromStart(8), EArtifice::Steal);
    ASSERT_TRUE(RunUntil([&] { return ChoiceCount() > 0; }));
    ASSERT_EQ(Choices(), (std::vector<std::string>{"steal 1 2"}));
    Reply<InvalidateReplyData>(EReply::Invalidate, 1, 2, EArtifice::Steal);
    // The null check matters because the pointer is set only once the factory has made seat 2.
    ASSERT_TRUE(RunUntil([&] { return target != nullptr && !target->given.empty(); }, 60));
    EXPECT_EQ(target->given.back().action.kind, PlayerLogic::EAction::DefenceArtifice);
    Frames(20);
    EXPECT_NE(logic->GetStatus(), Status::ReadyForNext) << "the attacker waits for the target's decision";
    if (c.used) {
        Reply<ArtificeReplyData>(EReply::Artifice, 2, EArtifice::Invalidate);
    } else {
        Reply<StealReplyData>(EReply::Steal, 2, 400);  // declined: the attack goes ahead
    }
    ASSERT_TRUE(RunUntil([&] { return logic->GetStatus() == Status::ReadyForNext; }, 600))
        << "no hang: " << c.name;
    // The steal of 400 shows up as exactly one soldiers effect when the target declines, and as
    // none when the invalidation is used.
    EXPECT_EQ(effects.Count("soldiers 400+0"), c.used ? 0 : 1) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Decisions, InvalidatedAttack,
                         ::testing::Values(InvalidateCase{"used", true}, InvalidateCase{"declined", false}));

}  // namespace
}  // namespace arttest
