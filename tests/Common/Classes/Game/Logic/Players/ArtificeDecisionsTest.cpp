// The targets the computer seats and the local automatic play give the cards they draw: by card, by
// policy, ties to the earlier seat, the Genius aiming at the person on this device, and the cards that
// have nothing to aim at.
#include <gtest/gtest.h>

#include <functional>

#include "Common/Classes/Game/Logic/AIPlayerLogic.h"
#include "Common/Classes/Game/Logic/Artifice/FakeArtificeTables.h"
#include "Common/Classes/Game/Logic/LocalPlayerLogic.h"
#include "Common/Classes/Game/Logic/LocalPlayerLogicWithAI.h"
#include "Common/Classes/Game/Logic/Players/SeatRig.h"
#include "Common/Classes/Game/Logic/PolicyRules.h"

namespace {

using namespace seattest;
using A = PlayerLogic::EAction;
using R = PlayerLogic::EResult;
using St = PlayerLogic::EState;
using L = AIPlayerLogic::EAIPlayer;

// Shared fixture for the card tests. A test arranges the board, creates a seat in `seat`, gives it
// its player index, then drives it by an action and controller frames. What the seat decides is
// read back from the recorded request strings, such as "steal 1 2" for seat 1 stealing from seat
// 2.
class CardRig : public SeatRig {
public:
    void SetUp() override {
        SeatRig::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the next line would go on with a rig that may be half built.
        if (HasFatalFailure()) return;
        // The event keeps working from these tables during the test, so they are installed before
        // a seat draws a card.
        logic->GetArtificeEvent().SetTables(&cards);
        pieces.Place(1, StepCell(1), StepCell(28));
    }
    void TearDown() override {
        // The seat was built on the rig's `set` and artifice event, so it is released before the
        // base class takes the rig down.
        seat.reset();
        SeatRig::TearDown();
    }
    // Sets the soldiers in hand and the total to the same number, so a policy comparing either one
    // sees the same order of seats.
    void SetSoldiers(int player, int soldiers) {
        Player(player).SetMilitary(soldiers);
        Player(player).SetTotalMilitary(soldiers);
    }
    // The soldiers go to zero first, then the player's own bankruptcy state is refreshed, then the
    // match is told. Player and match both record bankruptcy, so a test that did one half would
    // leave them disagreeing.
    void Bankrupt(int player) {
        Player(player).SetMilitary(0);
        Player(player).UpdateBankruptcy();
        mf.match->AddBankruptcyPlayer(player);
    }
    // Plays the drawn card: its description, then the frames of its target choice.
    void Play(int artifice) {
        // The seat must already have its player index here. The null check that follows does not
        // stop the test, so a refused card also shows up as a missing request.
        seat->Progress(PlayerLogic::Action(A::UseArtifice, artifice));
        EXPECT_NE(seat->GetArtifice(), nullptr) << "the hand lets the seat use card " << artifice;
        // Runs at most three frames and stops at the first request or when the seat is done. A
        // card that never decides therefore fails the caller's comparison instead of looping for
        // ever.
        for (int i = 0; i < 3 && Requests().empty() && seat->GetState() != St::Done; ++i)
            ControllerFrame(*seat);
    }

    arttest::FakeArtificeTables cards;
    // Held by the base type so that Play and the frame helper can drive a computer seat, the
    // automatic play or the person's seat alike.
    std::shared_ptr<PlayerLogic> seat;
};

// One row of the target table: setUp arranges the board, then the card is played by seat 1, and
// `requests` is the full list expected in order. An extra request fails the row just as a missing
// one does.
struct CardCase {
    const char* name;
    int level;  // -1: the local automatic play
    int artifice;
    std::function<void(CardRig&)> setUp;
    std::vector<std::string> requests;
};

// googletest finds this by argument-dependent lookup when it prints a parameter. Without it a
// failing row would be shown as raw bytes.
void PrintTo(const CardCase& c, std::ostream* out) {
    *out << c.name;
}

// The parameter is added here and not in CardRig, so the plain TEST_F tests below can use the same
// fixture.
class CardTargets : public CardRig, public ::testing::WithParamInterface<CardCase> {};

TEST_P(CardTargets, AreChosenByCardAndPolicy) {
    const CardCase& c = GetParam();
    // The board is arranged before the seat exists. In the automatic branch the local user is set
    // afterwards, so a row with level -1 cannot choose another local user.
    c.setUp(*this);
    if (c.level < 0) {
        mf.match->SetLocalUserId(1);
        session.autoDice = true;
        auto local = std::make_shared<LocalPlayerLogicWithAI>(LocalPlayerLogicWithAI::EAIPlayer::Basic, &set,
                                                              logic->GetArtificeEvent());
        seat = local;
    } else {
        seat = std::make_shared<AIPlayerLogic>(c.level, &set, logic->GetArtificeEvent());
    }
    seat->SetPlayerIndex(1);
    Play(c.artifice);
    EXPECT_EQ(Requests(), c.requests) << c.name;
    // No reply to the request is given, so these frames check that a waiting seat does not send
    // its choice again.
    for (int i = 0; i < 5; ++i)
        ControllerFrame(*seat);
    EXPECT_EQ(Requests(), c.requests) << c.name << ": one choice only";
}

// Seats 1, 2, 3 in turn order; fortress cells 101 (2,1), 102 (4,1), 103 (6,1), 104 (7,1).
const CardCase kCards[] = {
    {"steal: most soldiers in hand, a tie to the earlier seat",
     L::Smart,
     7,
     [](CardRig& r) {
         // 5000 against 5000: seat 2 comes before seat 3 in turn order and wins the tie.
         r.SetSoldiers(2, 5000);
         r.SetSoldiers(3, 5000);
     },
     {"steal 1 2"}},
    {"steal: the richer seat",
     L::Idiot,
     7,
     [](CardRig& r) {
         r.SetSoldiers(2, 4000);
         r.SetSoldiers(3, 5000);
     },
     {"steal 1 3"}},
    {"steal: nobody else has soldiers",
     L::Smart,
     7,
     [](CardRig& r) {
         // With both opponents at 0 there is no target, and the card ends by the "rest" request
         // instead of a steal.
         r.SetSoldiers(2, 0);
         r.SetSoldiers(3, 0);
     },
     {"rest 1"}},
    {"the genius steals from the person here, bankrupt and poorer",
     L::Genius,
     7,
     [](CardRig& r) {
         // Seat 3 is the local user and has 0 soldiers against 9000 for seat 2, yet it is chosen:
         // for the Genius the person comes before both wealth and bankruptcy.
         r.mf.match->SetLocalUserId(3);
         r.SetSoldiers(2, 9000);
         r.Bankrupt(3);
     },
     {"steal 1 3"}},
    {"the genius spreads disease on the person here",
     L::Genius,
     8,
     [](CardRig& r) { r.mf.match->SetLocalUserId(3); },
     {"disease 1 3"}},
    {"a genius without a person in the match steals as the smart",
     L::Genius,
     7,
     [](CardRig& r) {
         // No local user is set in this row, so the choice falls back to comparing soldiers, and
         // 5000 beats 4000.
         r.SetSoldiers(2, 5000);
         r.SetSoldiers(3, 4000);
     },
     {"steal 1 2"}},
    {"a random opponent is never bankrupt", L::Smart, 9, [](CardRig& r) { r.Bankrupt(3); }, {"pass out 1 2"}},
    {"degrade: most soldiers, the largest size too",
     L::Smart,
     14,
     [](CardRig& r) {
         // The request names the acting seat, the target seat and the fortress cell. 900 beats 500
         // and the size does not matter to this policy, so fortress 102 at (4,1) is hit.
         r.Give(102, 2, 900, EFortressSize::XLarge);
         r.Give(103, 3, 500, EFortressSize::Medium);
     },
     {"degrade 1 2 (4,1)"}},
    {"the idiot never degrades the largest size",
     L::Idiot,
     14,
     [](CardRig& r) {
         // Same board as the row above, but XLarge is passed over here, which leaves the 500
         // soldiers of fortress 103.
         r.Give(102, 2, 900, EFortressSize::XLarge);
         r.Give(103, 3, 500, EFortressSize::Medium);
     },
     {"degrade 1 3 (6,1)"}},
    {"the tutorial degrades as the idiot",
     L::Tutorial,
     14,
     [](CardRig& r) {
         r.Give(102, 2, 900, EFortressSize::XLarge);
         r.Give(103, 3, 500, EFortressSize::Medium);
     },
     {"degrade 1 3 (6,1)"}},
    {"degrade: a tie goes to the earlier seat, not the lower fortress id",
     L::Smart,
     14,
     [](CardRig& r) {
         // The lower id, 101, is given to seat 3 on purpose. A search by fortress id would answer
         // (2,1), while a search by seat finds 104 of seat 2 first.
         r.Give(101, 3, 500, EFortressSize::Medium);
         r.Give(104, 2, 500, EFortressSize::Medium);
     },
     {"degrade 1 2 (7,1)"}},
    {"the genius degrades the person here first",
     L::Genius,
     14,
     [](CardRig& r) {
         // The person's fortress has 100 soldiers against 900 elsewhere, so a choice by strength
         // alone would give a different answer.
         r.mf.match->SetLocalUserId(3);
         r.Give(102, 2, 900, EFortressSize::Medium);
         r.Give(103, 3, 100, EFortressSize::Medium);
     },
     {"degrade 1 3 (6,1)"}},
    {"nothing to degrade: the card rests once",
     L::Smart,
     14,
     [](CardRig& r) { r.Give(102, 2, 900); },
     {"rest 1"}},
    {"take: below the largest size",
     L::Smart,
     10,
     [](CardRig& r) {
         // The 900 soldiers in the XLarge fortress do not count, and Large is still allowed, so
         // the 300 at (6,1) are taken.
         r.Give(102, 2, 900, EFortressSize::XLarge);
         r.Give(103, 3, 300, EFortressSize::Large);
     },
     {"take 1 3 (6,1)"}},
    {"the genius takes from the person here first",
     L::Genius,
     10,
     [](CardRig& r) {
         r.mf.match->SetLocalUserId(3);
         r.Give(102, 2, 900, EFortressSize::Medium);
         r.Give(103, 3, 100, EFortressSize::Medium);
     },
     {"take 1 3 (6,1)"}},
    {"swap: the weakest own against the strongest stronger enemy",
     L::Smart,
     12,
     [](CardRig& r) {
         // The weakest own fortress is 104 with 50. The 40 of fortress 102 is not stronger than
         // that, the 300 of fortress 103 is, so (7,1) is swapped for (6,1). The request lists the
         // own cell first.
         r.Give(101, 1, 100);
         r.Give(104, 1, 50);
         r.Give(102, 2, 40);
         r.Give(103, 3, 300);
     },
     {"swap 1 3 (7,1) (6,1)"}},
    {"swap without a stronger enemy: no choice",
     L::Smart,
     12,
     [](CardRig& r) {
         // The enemy's 400 does not exceed the own 500, so no pair qualifies and the card rests.
         r.Give(104, 1, 500);
         r.Give(102, 2, 400);
     },
     {"rest 1"}},
    {"the genius swaps with the person here first",
     L::Genius,
     12,
     [](CardRig& r) {
         // The person's 100 is enough to beat the own 50, so it is preferred to the 900 of seat 3.
         r.mf.match->SetLocalUserId(2);
         r.Give(104, 1, 50);
         r.Give(102, 2, 100);
         r.Give(103, 3, 900);
     },
     {"swap 1 2 (7,1) (4,1)"}},
    {"upgrade: the own fortress with most soldiers below the largest size",
     L::Smart,
     11,
     [](CardRig& r) {
         // Fortress 103 has more soldiers, 300 against 100, but is already XLarge, so the upgrade
         // goes to 101.
         r.Give(101, 1, 100);
         r.Give(103, 1, 300, EFortressSize::XLarge);
     },
     {"upgrade 1 (2,1)"}},
    {"warp: the recruiting centre with a pot within 12 cells",
     L::Idiot,
     4,
     [](CardRig& r) { r.mf.match->SetRecruitingMilitary(100); },
     {"warp 1 (8,3)"}},
    {"warp: an own size-2 fortress",
     L::Genius,
     4,
     [](CardRig& r) { r.Give(103, 1, 100, EFortressSize::Large); },
     {"warp 1 (6,1)"}},
    // The local automatic play.
    {"auto: degrade the first seat in the ranking that has a fortress to lower",
     -1,
     14,
     [](CardRig& r) {
         // The automatic play ranks seats, not fortresses: seat 3 leads with 90000 soldiers, so
         // its fortress of 100 is chosen over the 900 of seat 2.
         r.SetSoldiers(3, 90000);
         r.Give(103, 3, 100, EFortressSize::Medium);
         r.Give(102, 2, 900, EFortressSize::Large);
     },
     {"degrade 1 3 (6,1)"}},
    {"auto: take skips the largest size",
     -1,
     10,
     [](CardRig& r) {
         // Seat 3 still leads the ranking but has just an XLarge fortress, so the search moves on
         // to seat 2 and its Large one.
         r.SetSoldiers(3, 90000);
         r.Give(103, 3, 100, EFortressSize::XLarge);
         r.Give(102, 2, 900, EFortressSize::Large);
     },
     {"take 1 2 (4,1)"}},
    {"auto: never swaps",
     -1,
     12,
     [](CardRig& r) {
         // 50 against 900 would be a valid swap for a computer seat, so the rest here comes from
         // the policy and not from the board.
         r.Give(104, 1, 50);
         r.Give(103, 3, 900);
     },
     {"rest 1"}},
    {"auto: steals from the richest other seat",
     -1,
     7,
     [](CardRig& r) {
         r.SetSoldiers(2, 100);
         r.SetSoldiers(3, 90000);
     },
     {"steal 1 3"}},
    {"auto: warp to an own size-2 fortress",
     -1,
     4,
     [](CardRig& r) { r.Give(103, 1, 100, EFortressSize::Large); },
     {"warp 1 (6,1)"}},
};

// Each row becomes a test of its own. googletest refuses two tests of one name in a suite, so row
// names have to stay distinct.
INSTANTIATE_TEST_SUITE_P(Cases, CardTargets, ::testing::ValuesIn(kCards), CaseName());

// One row for a card held in hand when something happens to the seat, as opposed to a card just
// drawn. The negative seat kinds cannot clash with the computer levels, which are passed on to
// AIPlayerLogic as they are.
struct DefenceCase {
    const char* name;
    int seatKind;  // a level, -1 the automatic play, -2 the person's seat
    int action;
    int held;  // the card the seat holds
    std::vector<std::string> requests;
    int result;  // after the frames, without a reply
};

void PrintTo(const DefenceCase& c, std::ostream* out) {
    *out << c.name;
}

class DefenceCards : public CardRig, public ::testing::WithParamInterface<DefenceCase> {};

// Puts the card in the seat's hand, starts the action and runs three frames. In a request such as
// "artifice 1 3 1" the numbers are the seat, the card and whether it is used, so a declined
// question ends in 0.
TEST_P(DefenceCards, AreUsedByComputersAndAskedOfThePerson) {
    const DefenceCase& c = GetParam();
    Give(101, 2, 100);
    // The card has to be in hand before Progress, because the seat looks for a matching one when
    // it handles the action.
    Player().SetArtifice(c.held);
    if (c.seatKind == -1) {
        session.autoDice = true;
        seat = std::make_shared<LocalPlayerLogicWithAI>(0, &set, logic->GetArtificeEvent());
    } else if (c.seatKind == -2) {
        // The person's seat is the one belonging to this device, so seat 1 is made the local user
        // before it is built.
        mf.match->SetLocalUserId(1);
        seat = std::make_shared<LocalPlayerLogic>(&set, logic->GetArtificeEvent());
    } else {
        seat = std::make_shared<AIPlayerLogic>(c.seatKind, &set, logic->GetArtificeEvent());
    }
    seat->SetPlayerIndex(1);
    seat->Progress(PlayerLogic::Action(c.action, 9));
    for (int i = 0; i < 3; ++i)
        ControllerFrame(*seat);
    // An empty list means that nothing at all was asked for, as when the computer pays the toll
    // while holding a card of another kind.
    EXPECT_EQ(Requests(), c.requests) << c.name;
    // Where a card request was sent the result is still Nothing, since no reply arrives in this
    // test. Paying the toll and the volcano give their result without one.
    EXPECT_EQ(seat->GetResultKind(), c.result) << c.name;
}

// The person's questions cannot be shown here (the popup set makes none): they count as declined.
INSTANTIATE_TEST_SUITE_P(
    Cases, DefenceCards,
    ::testing::Values(
        DefenceCase{
            "computer toll: the bluff is played", L::Smart, A::PayTax, 3, {"artifice 1 3 1"}, R::Nothing},
        DefenceCase{"computer toll without a toll card pays", L::Smart, A::PayTax, 2, {}, R::PayToll},
        DefenceCase{"computer siege: the impregnable is played",
                    L::Idiot,
                    A::SiegeDefence,
                    2,
                    {"artifice 1 2 1"},
                    R::Nothing},
        DefenceCase{"computer attacked: the invalidation is played",
                    L::Genius,
                    A::DefenceArtifice,
                    1,
                    {"artifice 1 1 1"},
                    R::Nothing},
        DefenceCase{"computer attacked: the absolute defence counts at time 1",
                    L::Smart,
                    A::DefenceArtifice,
                    15,
                    {"artifice 1 15 1"},
                    R::Nothing},
        DefenceCase{"computer volcano: the fireguard, reported without a request",
                    L::Smart,
                    A::Volcano,
                    16,
                    {},
                    R::Volcano},
        DefenceCase{"automatic toll: the bluff is played", -1, A::PayTax, 3, {"artifice 1 3 1"}, R::Nothing},
        DefenceCase{"automatic siege: the impregnable is played",
                    -1,
                    A::SiegeDefence,
                    2,
                    {"artifice 1 2 1"},
                    R::Nothing},
        DefenceCase{"the person's toll question declined", -2, A::PayTax, 3, {"no bluff 1"}, R::Nothing},
        DefenceCase{
            "the person's siege question declined", -2, A::SiegeDefence, 2, {"no impregnable 1"}, R::Nothing},
        DefenceCase{"the person's attack question declined",
                    -2,
                    A::DefenceArtifice,
                    1,
                    {"artifice 1 1 0"},
                    R::Nothing}),
    CaseName());

TEST_F(CardRig, AFireguardOnTheVolcanoIsReportedUsed) {
    Player().SetArtifice(16);
    seat = std::make_shared<AIPlayerLogic>(L::Smart, &set, logic->GetArtificeEvent());
    seat->SetPlayerIndex(1);
    seat->Progress(PlayerLogic::Action(A::Volcano, 9));
    // Checked without running a frame: the volcano result is ready as soon as Progress returns.
    EXPECT_EQ(seat->GetResultKind(), R::Volcano);
    // A value of 1 reports the fireguard as used. It travels in the result, as this card sends no
    // request.
    EXPECT_EQ(seat->GetResult().value1, 1);
    // Fatal on purpose, because the next line dereferences the pointer.
    ASSERT_NE(seat->GetArtifice(), nullptr);
    EXPECT_EQ(seat->GetArtifice()->GetState(), Artifice::kDone);
}

TEST_F(CardRig, ACardThatNeedsNoTargetEndsOnTheFirstFrameAfterItsDescription) {
    // Both kinds of seat share one rig. The automatic one comes last because it switches on
    // autoDice, which is not switched off again.
    for (int level : {static_cast<int>(L::Smart), -1}) {
        Requests().clear();
        if (level < 0) {
            session.autoDice = true;
            seat = std::make_shared<LocalPlayerLogicWithAI>(0, &set, logic->GetArtificeEvent());
        } else {
            seat = std::make_shared<AIPlayerLogic>(level, &set, logic->GetArtificeEvent());
        }
        seat->SetPlayerIndex(1);
        seat->Progress(PlayerLogic::Action(A::UseArtifice, 17));
        ASSERT_NE(seat->GetArtifice(), nullptr);
        // Progress alone must not finish the card, as its description comes first. The single
        // frame below then takes it to Done.
        EXPECT_NE(seat->GetState(), St::Done);
        ControllerFrame(*seat);
        EXPECT_EQ(seat->GetState(), St::Done) << level;
        EXPECT_EQ(seat->GetResultKind(), R::ArtificeFinished) << level;
        EXPECT_TRUE(Requests().empty()) << level;
    }
}

TEST_F(CardRig, ARandomOpponentThatCannotBeFoundIsNoneAndTheCardRests) {
    DrawScript draws;
    // Declared after `draws`, so it is destroyed first and the scripted source is not left
    // installed once `draws` is gone.
    ScopedRandomSource scope(&draws);
    Bankrupt(2);
    Bankrupt(3);
    // Seats are numbered from 1, so 0 can stand for no opponent.
    EXPECT_EQ(PolicyRules::RandomOpponent(*mf.match, 1), 0);
    EXPECT_EQ(draws.draws, 0) << "no shuffle when no seat qualifies";
    seat = std::make_shared<AIPlayerLogic>(L::Smart, &set, logic->GetArtificeEvent());
    seat->SetPlayerIndex(1);
    // The same board seen through a seat: with no opponent to find, card 8 ends in a rest rather
    // than a request aimed at seat 0.
    Play(8);
    EXPECT_EQ(Requests(), std::vector<std::string>{"rest 1"});
}

TEST_F(CardRig, ShufflesAreBoundedAndFallBackToTheFirstOpponentInTurnOrder) {
    DrawScript draws;
    draws.fallback = 1;  // a swap that leaves seat 1 first every time (seats 1, 2, 3)
    ScopedRandomSource scope(&draws);
    // Seat 1 is the one asking and cannot be its own opponent, so every shuffle is rejected. After
    // the last one the answer is seat 2, the next in turn order.
    EXPECT_EQ(PolicyRules::RandomOpponent(*mf.match, 1), 2);
    // Shuffling three seats takes two draws, so the total proves that the limit was reached and
    // not passed.
    EXPECT_EQ(draws.draws, PolicyRules::kMaxShuffles * 2) << "two draws a shuffle, then no more";
}

// Differs from the swap row where an own fortress exists but no enemy is stronger: that one sends
// "rest 1", while here the card finishes inside the seat and nothing is sent.
TEST_F(CardRig, ASwapWithoutAnOwnFortressIsDoneWithoutARequest) {
    Give(103, 3, 900);
    seat = std::make_shared<AIPlayerLogic>(L::Smart, &set, logic->GetArtificeEvent());
    seat->SetPlayerIndex(1);
    Play(12);
    EXPECT_TRUE(Requests().empty());
    EXPECT_EQ(seat->GetResultKind(), R::ArtificeFinished);
}

}  // namespace
