// The offence artifices that choose a fortress on the board (take, degrade, swap), chosen by touch: a
// tap in window coordinates goes through the engine's touch dispatch, the board camera and the board to
// a path cell. What is highlighted is what a touch may choose; the guards (drag, a choice already sent,
// the limit target, the tutorial's switch); the two swap steps; the replies, the result popups and what
// the board and the zone counts show afterwards.
#include <gtest/gtest.h>

#include "Common/Classes/Game/Models/Map/MapMarkers.h"
#include "tests/Common/Classes/Game/Logic/Artifice/ArtificeRig.h"

namespace arttest {
namespace {

using S = EFortressSize::Type;

// The cell of each fortress of the board.
Vec2 CellOf(int fortress) {
    // The expected requests spell out these cells: fortress 104 at (5, 0) ends a take request with
    // "5 0". An id outside 101 to 107 falls through to (3, 7).
    switch (fortress) {
        case 101:
            return Cell(0, 0);
        case 102:
            return Cell(2, 0);
        case 103:
            return Cell(4, 0);
        case 104:
            return Cell(5, 0);
        case 105:
            return Cell(7, 0);
        case 106:
            return Cell(0, 5);
        case 107:
            return Cell(1, 7);
        default:
            return Cell(3, 7);
    }
}

class FortressTest : public ArtificeRig {
protected:
    bool Highlighted(int fortress) const {
        // This looks in the log of presentation calls, not at a current state. Tests clear the log
        // just before a step, so the answer covers only highlights started since then.
        return !presentation.With("castle animation " + std::to_string(fortress) + " 3").empty();
    }
};

struct TargetCase {
    const char* name;
    int card;
    int fortress;
    int owner;  // 0: unowned
    int size;
    // For the swap, accepted means that the card moves on to its second step.
    bool offered;         // highlighted and accepted
    const char* request;  // what an accepted touch sends ("" for the swap's first step)
};

class FortressTargets : public FortressTest, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(FortressTargets, WhatIsHighlightedIsWhatATouchMayChoose) {
    const TargetCase& c = GetParam();
    // Without it the refused take rows would have nothing to choose, the card would send "rest 1"
    // by itself, and the check for no requests would fail for the wrong reason.
    Own(105, 3, S::Medium);  // another valid target keeps the choice open
    Own(106, 1, S::Small);   // the user owns a fortress (the swap needs one)
    // Owner 0 skips the call, which leaves the fortress unowned.
    if (c.owner != 0) Own(c.fortress, c.owner, c.size);
    auto card = UseCard<FortressOffenceArtifice>(c.card);
    // Drops what the setup drew, so that a highlight found below was started by WaitAction.
    presentation.calls.clear();
    ASSERT_EQ(card->WaitAction(true), 1) << c.name;
    EXPECT_EQ(Highlighted(c.fortress), c.offered) << c.name;
    TapCell(CellOf(c.fortress));
    // Null for take and degrade. The swap sends nothing on its first tap, so its step is checked
    // instead and the request checks after the return do not apply.
    auto swap = std::dynamic_pointer_cast<SwapFortressArtifice>(card);
    if (swap != nullptr) {
        EXPECT_EQ(swap->GetStep(),
                  c.offered ? SwapFortressArtifice::kChooseEnemy : SwapFortressArtifice::kChooseOwn)
            << c.name;
        EXPECT_TRUE(Choices().empty()) << c.name;
        return;
    }
    if (c.offered) {
        EXPECT_EQ(Choices(), (std::vector<std::string>{c.request})) << c.name;
        EXPECT_TRUE(card->IsChoiceSent()) << c.name;
    } else {
        EXPECT_TRUE(Choices().empty()) << "ignored, the choice stays open: " << c.name;
        EXPECT_FALSE(card->IsChoiceSent()) << c.name;
    }
}

// Sizes run from Small 0 to XLarge 3: take accepts 0 to 2, degrade 1 to 3. A request lists the
// user, the owner and the cell, so "degrade 1 3 2 0" is user 1 against owner 3 at (2, 0). The (0,
// 0) rows make sure that zeros are not mistaken for a missing cell, which is kArtificeNoCell.
INSTANTIATE_TEST_SUITE_P(
    Cards, FortressTargets,
    ::testing::Values(
        TargetCase{"take: a foreign fortress of size 0", 10, 102, 2, S::Small, true, "take 1 2 2 0"},
        TargetCase{"take: a foreign fortress of size 2", 10, 102, 2, S::Large, true, "take 1 2 2 0"},
        TargetCase{"take: never the largest size", 10, 102, 2, S::XLarge, false, ""},
        TargetCase{"take: not the user's own", 10, 102, 1, S::Small, false, ""},
        TargetCase{"take: not an unowned fortress", 10, 102, 0, S::Small, false, ""},
        TargetCase{"take: cell (0, 0) is a real cell", 10, 101, 2, S::Medium, true, "take 1 2 0 0"},
        TargetCase{"degrade: not a fortress of size 0", 14, 102, 2, S::Small, false, ""},
        TargetCase{"degrade: size 1", 14, 102, 2, S::Medium, true, "degrade 1 2 2 0"},
        TargetCase{"degrade: the largest size", 14, 102, 3, S::XLarge, true, "degrade 1 3 2 0"},
        TargetCase{"degrade: not the user's own", 14, 102, 1, S::Large, false, ""},
        TargetCase{"degrade: cell (0, 0)", 14, 101, 3, S::Large, true, "degrade 1 3 0 0"},
        TargetCase{"swap, first step: the user's own of any size", 12, 102, 1, S::XLarge, true, ""},
        TargetCase{"swap, first step: not a foreign one", 12, 102, 2, S::Small, false, ""}));

TEST_F(FortressTest, TakeWithNothingToTakeSendsRestAtOnce) {
    // Both foreign fortresses have the size take refuses, so there are owners to take from but no
    // valid target.
    Own(102, 2, S::XLarge);
    Own(104, 3, S::XLarge);
    auto card = UseCard<TakeFortressArtifice>(EArtifice::TakeFortress);
    EXPECT_FALSE(card->AvailableUse());
    // Still 1, as for an open choice, because a request has gone out; the swap below returns 0
    // when it sends nothing and ends.
    EXPECT_EQ(card->WaitAction(true), 1);
    EXPECT_EQ(Choices(), (std::vector<std::string>{"rest 1"}));
    EXPECT_EQ(FakeCountDown::made, 0) << "nothing to count down";
}

TEST_F(FortressTest, SwapWithoutAFortressOfTheUserSendsNothingAndEnds) {
    // A foreign fortress alone is not enough, because the first step needs one of the user's own
    // to give away.
    Own(102, 2, S::Small);
    auto card = UseCard<SwapFortressArtifice>(EArtifice::SwapFortress);
    EXPECT_EQ(card->WaitAction(true), 0);
    EXPECT_EQ(card->GetState(), Artifice::kDone);
    EXPECT_TRUE(Choices().empty());
}

TEST_F(FortressTest, SwapChoosesTheOwnFortressThenTheForeignOne) {
    // Distinct texts for the two keys let the test see which step's guide is on screen.
    tables.texts[SwapFortressArtifice::kOwnGuideKey] = "pick yours";
    tables.texts[SwapFortressArtifice::kEnemyGuideKey] = "pick theirs";
    Own(103, 1, S::Medium);
    Own(102, 2, S::Large);
    auto card = UseCard<SwapFortressArtifice>(EArtifice::SwapFortress);
    presentation.calls.clear();
    ASSERT_EQ(card->WaitAction(true), 1);
    EXPECT_TRUE(Highlighted(103));
    EXPECT_FALSE(Highlighted(102));
    EXPECT_EQ(guide.shown, "pick yours");
    EXPECT_EQ(FakeCountDown::shownSeconds, 8.0f);

    // Fortress 102 becomes valid only in the second step, so this tap must neither advance the
    // card nor be remembered for later.
    TapCell(CellOf(102));  // a foreign fortress in the first step: nothing
    EXPECT_EQ(card->GetStep(), SwapFortressArtifice::kChooseOwn);
    // The log still holds 103's highlight from the first step; unless it is cleared, the check
    // that 103 is no longer lit would fail.
    presentation.calls.clear();
    TapCell(CellOf(103));
    EXPECT_EQ(card->GetStep(), SwapFortressArtifice::kChooseEnemy);
    EXPECT_EQ(card->GetOwnFortress(), 103);
    EXPECT_TRUE(Highlighted(102));
    EXPECT_FALSE(Highlighted(103)) << "the first step's highlight is gone";
    EXPECT_EQ(guide.shown, "pick theirs");
    EXPECT_EQ(FakeCountDown::made, 2) << "a new count-down";
    EXPECT_EQ(FakeCountDown::hidden, 1) << "the first one was taken off";
    EXPECT_TRUE(Choices().empty());

    TapCell(CellOf(103));  // the own fortress in the second step: nothing
    EXPECT_TRUE(Choices().empty());
    TapCell(CellOf(102));
    // User 1, owner 2, then the own cell before the foreign one: 103 at (4, 0) and 102 at (2, 0).
    EXPECT_EQ(Choices(), (std::vector<std::string>{"swap 1 2 4 0 2 0"}));
    EXPECT_EQ(card->GetStep(), SwapFortressArtifice::kChosen);
    EXPECT_FALSE(guide.visible);
    // Once the step is kChosen a valid target is ignored too, so the count stays at one.
    TapCell(CellOf(102));
    EXPECT_EQ(ChoiceCount(), 1);
}

TEST_F(FortressTest, TheComputersSwapSendsBothCellsAtOnce) {
    Own(103, 2, S::Medium);
    Own(102, 3, S::Large);
    auto card = UseCard<SwapFortressArtifice>(EArtifice::SwapFortress, 2);
    ASSERT_EQ(card->WaitAction(false), 1);
    EXPECT_EQ(FakeCountDown::made, 0) << "no count-down for a computer seat";
    // A computer seat skips the two steps and passes everything in one call: its own cell (4, 0),
    // the target seat 3 and that seat's cell (2, 0). The repeated call must not send a second
    // request.
    card->ChooseEnemyFortress(4, 0, 3, 2, 0);
    card->ChooseEnemyFortress(4, 0, 3, 2, 0);
    EXPECT_EQ(Choices(), (std::vector<std::string>{"swap 2 3 4 0 2 0"}));
    // A new card is needed because the first has already sent its choice. Given no foreign cell,
    // it forfeits with a rest instead of sending a swap with an invalid cell.
    auto other = UseCard<SwapFortressArtifice>(EArtifice::SwapFortress, 2);
    other->WaitAction(false);
    other->ChooseEnemyFortress(4, 0, 0, kArtificeNoCell, kArtificeNoCell);
    EXPECT_EQ(LastChoice(), "rest 2");
}

// ---------------------------------------------------------------------------------------------------
// Touch guards

struct GuardCase {
    const char* name;
    int card;
    // Runs once the choice is open. It gets the card as the common base class, which carries the
    // limit target and the switch that some cases set first.
    std::function<void(FortressTest&, FortressOffenceArtifice&)> touch;
    int requests;  // after the touch on fortress 102 (a valid target)
};

class FortressGuards : public FortressTest, public ::testing::WithParamInterface<GuardCase> {};

TEST_P(FortressGuards, OnlyAPlainTapOnAValidTargetChooses) {
    const GuardCase& c = GetParam();
    Own(102, 2, S::Medium);
    // A second valid target, used for the tap after a sent choice and as the limit target.
    Own(104, 2, S::Medium);
    auto card = UseCard<FortressOffenceArtifice>(c.card);
    ASSERT_EQ(card->WaitAction(true), 1);
    c.touch(*this, *card);
    EXPECT_EQ(ChoiceCount(), c.requests) << c.name;
    // The count alone could hide a forfeit, since a rest is a request as well; rfind from position
    // 0 matches only at the start of the string.
    for (const std::string& request : Choices())
        EXPECT_EQ(request.rfind("rest", 0), std::string::npos) << "a stray touch never forfeits: " << c.name;
}

// The limit target and the switch are set through the shared base class, yet of these two cards
// only take heeds them; the degrade rows expect a request under the very settings that silence
// take.
INSTANTIATE_TEST_SUITE_P(
    Touches, FortressGuards,
    ::testing::Values(
        GuardCase{"a plain tap", 10,
                  [](FortressTest& t, FortressOffenceArtifice&) { t.TapCell(CellOf(102)); }, 1},
        GuardCase{"a drag", 10,
                  [](FortressTest& t, FortressOffenceArtifice&) { t.DragFromCell(CellOf(102)); }, 0},
        GuardCase{"a drag on degrade", 14,
                  [](FortressTest& t, FortressOffenceArtifice&) { t.DragFromCell(CellOf(102)); }, 0},
        GuardCase{"off the path", 10,
                  [](FortressTest& t, FortressOffenceArtifice&) { t.harness.tap(t.OffPathPoint()); }, 0},
        GuardCase{"off the map", 14,
                  [](FortressTest& t, FortressOffenceArtifice&) { t.harness.tap(Vec2(3, 3)); }, 0},
        GuardCase{"a second tap after the choice was sent", 10,
                  [](FortressTest& t, FortressOffenceArtifice&) {
                      // The second tap goes to a different valid fortress, so it is the sent
                      // choice that blocks it and not a repeated cell.
                      t.TapCell(CellOf(102));
                      t.TapCell(CellOf(104));
                  },
                  1},
        GuardCase{"take: the limit target only", 10,
                  [](FortressTest& t, FortressOffenceArtifice& card) {
                      // Fortress 102 would otherwise be accepted; with the limit at 104 the tap is
                      // dropped and the choice stays open.
                      card.SetLimitTargetIndex(104);
                      t.TapCell(CellOf(102));
                  },
                  0},
        GuardCase{"take: the limit target itself", 10,
                  [](FortressTest& t, FortressOffenceArtifice& card) {
                      card.SetLimitTargetIndex(104);
                      t.TapCell(CellOf(104));
                  },
                  1},
        GuardCase{"degrade ignores the limit target", 14,
                  [](FortressTest& t, FortressOffenceArtifice& card) {
                      card.SetLimitTargetIndex(104);
                      t.TapCell(CellOf(102));
                  },
                  1},
        GuardCase{"take switched off by the tutorial", 10,
                  [](FortressTest& t, FortressOffenceArtifice& card) {
                      card.SetEnable(false);
                      t.TapCell(CellOf(102));
                  },
                  0},
        GuardCase{"degrade takes touches whatever the switch", 14,
                  [](FortressTest& t, FortressOffenceArtifice& card) {
                      card.SetEnable(false);
                      t.TapCell(CellOf(102));
                  },
                  1}));

TEST_F(FortressTest, AComputerSeatsChoiceTakesNoTouch) {
    // Owned by seat 3, hence a valid target for seat 2: the tap is ignored because the choice
    // belongs to a computer seat, not because of the fortress.
    Own(102, 3, S::Medium);
    auto card = UseCard<TakeFortressArtifice>(EArtifice::TakeFortress, 2);
    ASSERT_EQ(card->WaitAction(false), 1);
    TapCell(CellOf(102));
    EXPECT_TRUE(Choices().empty());
    // The computer chooses through this call instead of a touch, and the no-cell point turns the
    // choice into a rest.
    card->ChooseTheFortress(3, kArtificeNoCell, kArtificeNoCell);
    EXPECT_EQ(Choices(), (std::vector<std::string>{"rest 2"})) << "the no-cell point is no choice";
}

// ---------------------------------------------------------------------------------------------------
// Replies and results

TEST_F(FortressTest, TakeShowsItsResultAndRecountsTheZonesOfBothColours) {
    Own(103, 2, S::Medium);
    Own(104, 2, S::Large);
    // Red owns nothing yet, so 5 is deliberately wrong. Only a recount from the board can bring it
    // to 0; stepping the old number up or down would leave a trace of it.
    writer->UpdateNearThreeFortressZoneCount(EPlayerColor::Red, 5);   // stale counts
    writer->UpdateNearThreeFortressZoneCount(EPlayerColor::Blue, 1);  // blue's pair is a zone
    ASSERT_EQ(board->getNearThreeFortressCount(EPlayerColor::Blue), 1);
    // Gives the fortress a recruiting mark, which the take must redraw in the new owner's colour.
    mf.match->GetFortressData_NConst(104)->SetRecruitingTarget(true);
    pieces.Place(2, Cell(5, 0), Cell(4, 0));
    auto card = UseCard<TakeFortressArtifice>(EArtifice::TakeFortress);
    card->WaitAction(true);
    TapCell(CellOf(104));
    ASSERT_EQ(LastChoice(), "take 1 2 5 0");
    // The reply names the former owner and the fortress by id, while the request named the cell.
    TakeFortressReplyData reply(2, 104);
    card->UpdateFromReplyData(EReply::TakeFortress, &reply);
    EXPECT_EQ(card->GetState(), Artifice::kResult);
    ASSERT_EQ(popUps.results.size(), 1u);
    EXPECT_EQ(popUps.results[0]->kind, 15);
    EXPECT_EQ(popUps.results[0]->args, "21 22 0 1 2 fort104")
        << "lords, colours, size before the reply, name";
    presentation.calls.clear();
    card->Invoke();
    EXPECT_EQ(card->GetState(), Artifice::kInvoking);
    EXPECT_EQ(presentation.With("paint 104").size(), 1u);
    // Thirteen characters cover the fortress, its colour and its size: 104 in colour 0, the
    // user's, with its size 2 unchanged. The rest of the call is not compared.
    EXPECT_EQ(presentation.With("paint 104").front().substr(0, 13), "paint 104 0/2");
    EXPECT_EQ(mf.match->GetZoneCount(EPlayerColor::Red), 0);
    EXPECT_EQ(mf.match->GetZoneCount(EPlayerColor::Blue), 0) << "the former owner's pair is broken";
    EXPECT_EQ(effects.Count("effect 10"), 1);
    EXPECT_EQ(pieces.calls, (std::vector<std::string>{"sad 2"}));
    ASSERT_FALSE(board->getRecruitingMarkers().empty());
    EXPECT_EQ(board->getRecruitingMarkers().back()->getColour(), EPlayerColor::Red)
        << "the mark in the new colour";
    EXPECT_EQ(camera.moves, (std::vector<float>{0.3f}));
    EXPECT_EQ(camera.scrolls, (std::vector<bool>{false}));
    // The invocation is still running after 134 frames and over by 136, which puts a frame at
    // about 1/45 second for the three seconds.
    Frames(134);
    EXPECT_EQ(card->GetState(), Artifice::kInvoking);
    Frames(2);
    EXPECT_EQ(card->GetState(), Artifice::kDone) << "three seconds";
    EXPECT_EQ(card->GetPopUp(), nullptr) << "the result popup is let go";
}

TEST_F(FortressTest, DegradePaintsTheFortressAsItsRecordHasIt) {
    Own(102, 2, S::Large, 4000);
    auto card = UseCard<DegradeFortressArtifice>(EArtifice::DegradeFortress);
    card->WaitAction(true);
    TapCell(CellOf(102));
    ASSERT_EQ(LastChoice(), "degrade 1 2 2 0");
    // The rules lower it to size 1 and remove 3500 soldiers: 500 are left, which is size 0.
    DegradeFortressReplyData reply(2, 102, 1, 3500);
    card->UpdateFromReplyData(EReply::DegradeFortress, &reply);
    ASSERT_EQ(popUps.results.size(), 1u);
    EXPECT_EQ(popUps.results[0]->kind, 16);
    EXPECT_EQ(popUps.results[0]->args, "21 22 0 1 2 fort102");
    presentation.calls.clear();
    // Invoke runs before the record changes, so painting here would show the old strength. The
    // card puts the paint off to its next update, which is why nothing is drawn until Frame.
    card->Invoke();
    EXPECT_TRUE(presentation.With("paint 102").empty()) << "the record is not applied yet";
    writer->UpdateDegradeFortress(&reply);  // the turn state machine applies the reply right after
    ASSERT_EQ(mf.match->GetFortressData(102)->GetSize(), S::Small);
    Frame();
    ASSERT_EQ(presentation.With("paint 102").size(), 1u);
    // Colour 1 is the owner's, since degrading changes no ownership, and size 0 comes from the 500
    // soldiers left. Taking one off the old size 2 would have painted "1/1".
    EXPECT_EQ(presentation.With("paint 102").front().substr(0, 13), "paint 102 1/0")
        << "the owner's colour and the record's size, not the old size minus one";
}

TEST_F(FortressTest, SwapNamesTheFortressTheTargetReceivesFirstAndRecolours) {
    Own(103, 1, S::Medium);
    Own(104, 2, S::Large);
    Own(102, 2, S::Small);
    // A stale count that must be overwritten by the recount after the exchange.
    writer->UpdateNearThreeFortressZoneCount(EPlayerColor::Blue, 7);
    auto card = UseCard<SwapFortressArtifice>(EArtifice::SwapFortress);
    card->WaitAction(true);
    TapCell(CellOf(103));
    TapCell(CellOf(104));
    ASSERT_EQ(LastChoice(), "swap 1 2 4 0 5 0");
    // The reply gives the target seat, the fortress the user receives and the one the target
    // receives. The card's own and enemy fortress therefore change places: 103 was the own one
    // while choosing, and 104 is afterwards.
    SwapFortressReplyData reply(2, 104, 103);
    card->UpdateFromReplyData(EReply::SwapFortress, &reply);
    EXPECT_EQ(card->GetOwnFortress(), 104) << "the user receives";
    EXPECT_EQ(card->GetEnemyFortress(), 103) << "the target receives";
    ASSERT_EQ(popUps.results.size(), 1u);
    EXPECT_EQ(popUps.results[0]->kind, 14);
    // Lords and colours first, then sizes and names in the same order: 103 with size 1, which the
    // target receives, before 104 with size 2.
    EXPECT_EQ(popUps.results[0]->args, "21 22 0 1 1 2 fort103 fort104");
    presentation.calls.clear();
    card->Invoke();
    std::vector<std::string> paints;
    for (const std::string& call : presentation.With("paint"))
        paints.push_back(call.substr(0, 13));
    // Both fortresses are first painted in colour 4 and only then in their new owners' colours,
    // 104 in 0 and 103 in 1. Each keeps its own size throughout, because only the ownership is
    // exchanged.
    EXPECT_EQ(paints,
              (std::vector<std::string>{"paint 104 4/2", "paint 103 4/1", "paint 104 0/2", "paint 103 1/1"}));
    EXPECT_EQ(mf.match->GetZoneCount(EPlayerColor::Blue),
              board->getNearThreeFortressCount(EPlayerColor::Blue));
    EXPECT_NE(mf.match->GetZoneCount(EPlayerColor::Blue), 7);
}

TEST_F(FortressTest, ARestReplyEndsTheCardWithoutAResult) {
    Own(102, 2, S::Medium);
    auto card = UseCard<TakeFortressArtifice>(EArtifice::TakeFortress);
    card->WaitAction(true);
    // The tap has already sent a take for 102, so the reply has to undo a real choice and not just
    // an idle card.
    TapCell(CellOf(102));
    IReplyData rest;
    card->UpdateFromReplyData(EReply::Cancel, &rest);
    EXPECT_EQ(card->GetState(), Artifice::kDone);
    EXPECT_EQ(card->GetTarget(), 0);
    // Invoke is called even so, and must leave a finished card alone rather than start a result
    // with target 0.
    card->Invoke();
    EXPECT_EQ(card->GetState(), Artifice::kDone);
    EXPECT_TRUE(popUps.results.empty());
    EXPECT_TRUE(board->getVisibleWarpMarkerCells().empty()) << "the highlights are gone";
}

TEST_F(FortressTest, CancelEndsTheChoiceAndTakesItsCountDownAndGuideAway) {
    Own(102, 2, S::Medium);
    auto card = UseCard<DegradeFortressArtifice>(EArtifice::DegradeFortress);
    card->WaitAction(true);
    // Both must be running first, otherwise the checks after Cancel would pass without it having
    // done anything.
    ASSERT_TRUE(card->GetCountDown().IsRunning());
    ASSERT_TRUE(guide.visible);
    card->Cancel();
    EXPECT_EQ(card->GetState(), Artifice::kDone);
    EXPECT_FALSE(card->GetCountDown().IsRunning());
    EXPECT_FALSE(guide.visible);
    EXPECT_EQ(camera.scrolls, (std::vector<bool>{false}));
    // About 11 seconds at the frame length measured above, longer than the 8 seconds shown for the
    // swap's count-down, so one left running would have time to expire and forfeit.
    Frames(500);
    EXPECT_TRUE(Choices().empty()) << "no late rest";
}

}  // namespace
}  // namespace arttest
