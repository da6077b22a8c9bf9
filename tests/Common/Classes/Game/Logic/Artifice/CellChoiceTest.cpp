// The special-cell choices (the warp cell, the upgrade cell, the recruiting centre), chosen by touch
// through the engine's touch dispatch, the board camera and the board: what each offers, the decision
// step (one decision per arming, a touch made while disarmed sent after re-arming), the replies and
// the recruiting mark that moves.
#include <gtest/gtest.h>

#include <algorithm>

#include "Common/Classes/Game/Models/Map/MapMarkers.h"
#include "tests/Common/Classes/Game/Logic/Artifice/ArtificeRig.h"

namespace arttest {
namespace {

using S = EFortressSize::Type;

// The tests share one order of calls: make the choice, show its description, then wait for the
// action. Touches count only after that last step.
class CellChoiceTest : public ArtificeRig {
protected:
    // The choice described and opened for the local seat.
    template <class Choice>
    std::shared_ptr<Choice> Open(int expected = 1) {
        // `expected` is what WaitAction must return: 1 when the choice opened and there is
        // something to choose, 0 when it cancelled itself because nothing qualifies.
        auto made = UseChoice<Choice>();
        made->ShowDescription();
        EXPECT_EQ(made->GetState(), CellInterface::kDescribed);
        EXPECT_EQ(made->WaitAction(true), expected);
        return made;
    }
};

struct DescriptionCase {
    // Compared with the ECellInterface values to pick the class to build, so it must match one of
    // the three branches; `made` stays null until one does.
    int kind;
    const char* bubble;
};

class CellDescription : public CellChoiceTest, public ::testing::WithParamInterface<DescriptionCase> {};

TEST_P(CellDescription, EachChoiceOpensWithItsShopBubble) {
    const DescriptionCase& c = GetParam();
    std::shared_ptr<CellInterface> made;
    if (c.kind == ECellInterface::Warp) made = UseChoice<WarpCellInterface>();
    if (c.kind == ECellInterface::Upgrade) made = UseChoice<UpgradeCellInterface>();
    if (c.kind == ECellInterface::Recruiting) made = UseChoice<RecruitingCellInterface>();
    made->ShowDescription();
    EXPECT_EQ(made->GetState(), CellInterface::kDescribed);
    // Only the last interface call is compared, so the bubble has to be the final thing
    // ShowDescription asks for.
    EXPECT_EQ(ui.calls.back(), c.bubble);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, CellDescription,
    ::testing::Values(
        DescriptionCase{0, "shop 1 6 ui_shopwarp_title ui_shopwarp_desc UI_popup_trick_icon_danki.png"},
        DescriptionCase{
            1, "shop 1 5 ui_shopupgrade_title ui_shopupgrade_desc UI_popup_trick_icon_upgradecastle.png"},
        DescriptionCase{
            2, "shop 1 7 popup_recruitingcenter_title ui_shoprecruiting_desc UI_dice_event_03.png"}));

// ---------------------------------------------------------------------------------------------------
// The warp cell

struct WarpCellCase {
    const char* name;
    // Receives the fixture as an argument because the parameter values are built before any
    // fixture exists.
    std::function<void(ArtificeRig&)> touch;
    const char* request;  // "" when the touch is ignored
};

class WarpCellTouch : public CellChoiceTest, public ::testing::WithParamInterface<WarpCellCase> {};

TEST_P(WarpCellTouch, AnyPathCellButAWarpCellIsADestination) {
    const WarpCellCase& c = GetParam();
    // The piece stands on the warp cell (7, 3) with (7, 2) behind it, which is what the cases for
    // the cell itself and for the cell behind it refer to.
    pieces.Place(kLocal, Cell(7, 3), Cell(7, 2));
    auto made = Open<WarpCellInterface>();
    c.touch(*this);
    Frames(2);
    // Tests the first character: an empty literal holds just its terminator, whereas comparing the
    // pointers would say nothing about the content.
    if (*c.request == '\0') {
        EXPECT_TRUE(Choices().empty()) << "ignored, no forfeit: " << c.name;
        // An ignored touch must not linger as a pending decision either, or it could be sent on a
        // later frame.
        EXPECT_FALSE(made->IsDecisionPending()) << c.name;
    } else {
        EXPECT_EQ(Choices(), (std::vector<std::string>{c.request})) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Touches, WarpCellTouch,
    ::testing::Values(
        WarpCellCase{"cell (0, 0)", [](ArtificeRig& r) { r.TapCell(Cell(0, 0)); }, "map warp 1 0,0"},
        WarpCellCase{"a cell behind the piece", [](ArtificeRig& r) { r.TapCell(Cell(7, 2)); },
                     "map warp 1 7,2"},
        WarpCellCase{"the far side", [](ArtificeRig& r) { r.TapCell(Cell(3, 7)); }, "map warp 1 3,7"},
        WarpCellCase{"the warp cell itself", [](ArtificeRig& r) { r.TapCell(Cell(7, 3)); }, ""},
        WarpCellCase{"off the path", [](ArtificeRig& r) { r.harness.tap(r.OffPathPoint()); }, ""},
        WarpCellCase{"a drag", [](ArtificeRig& r) { r.DragFromCell(Cell(0, 0)); }, ""}));

// The markers are the visible side of the rule the touches follow: what is marked can be chosen.
TEST_F(CellChoiceTest, TheWarpCellMarksEveryPathCellButWarpCells) {
    pieces.Place(kLocal, Cell(7, 3), Cell(7, 2));
    Open<WarpCellInterface>();
    const std::vector<Vec2> shown = board->getVisibleWarpMarkerCells();
    // Exactly one path cell is left out, and the next check shows that it is the warp cell (7, 3).
    EXPECT_EQ(shown.size(), board->getPathList().size() - 1);
    EXPECT_EQ(std::find(shown.begin(), shown.end(), Cell(7, 3)), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), Cell(0, 0)), shown.end());
}

// Covers both halves of the decision step: a held touch is sent on the first frame after arming,
// and arming again once it was sent does not open a second decision.
TEST_F(CellChoiceTest, ATouchWhileDisarmedIsSentOnceAfterReArming) {
    pieces.Place(kLocal, Cell(7, 3), Cell(7, 2));
    auto made = Open<WarpCellInterface>();
    made->SetDecisionArmed(false);
    TapCell(Cell(2, 0));
    EXPECT_TRUE(made->IsDecisionPending());
    // Ten frames with the touch held show that time alone does not release it; only arming does.
    Frames(10);
    EXPECT_TRUE(Choices().empty()) << "held while disarmed";
    made->SetDecisionArmed(true);
    Frame();
    EXPECT_EQ(Choices(), (std::vector<std::string>{"map warp 1 2,0"}));
    Frames(5);
    made->SetDecisionArmed(true);
    // (3, 0) would be a valid destination, so it is refused only because the decision has already
    // been made.
    TapCell(Cell(3, 0));
    Frames(5);
    EXPECT_EQ(ChoiceCount(), 1) << "one decision";
    // The whole exchange moves the camera once, although the choice was armed more than once.
    EXPECT_EQ(camera.moves, (std::vector<float>{0.0f}));
}

TEST_F(CellChoiceTest, TheWarpCellsReplyCarriesTheMove) {
    pieces.Place(kLocal, Cell(7, 3), Cell(7, 2));
    auto made = Open<WarpCellInterface>();
    MapWarpReplyData reply(kLocal, boardtest::Cells({{7, 4}, {7, 5}}), 9, 0, 0, 0, 0, 0, 0, 0);
    // The reply is handed straight to the choice, without the queue, so path, index and markers
    // can be checked at once with no frame run.
    made->UpdateFromReplyData(EReply::MapWarp, &reply);
    EXPECT_EQ(made->GetPath(), boardtest::Cells({{7, 4}, {7, 5}}));
    EXPECT_EQ(made->GetNextArtificeIndex(), 9);
    EXPECT_TRUE(board->getVisibleWarpMarkerCells().empty());
    IReplyData rest;
    // A cancel carries no path. It has to clear the one left by the earlier reply, otherwise the
    // piece could be sent along a stale route.
    made->UpdateFromReplyData(EReply::Cancel, &rest);
    EXPECT_TRUE(made->GetPath().empty());
}

// ---------------------------------------------------------------------------------------------------
// The upgrade cell and the recruiting centre

struct FortressChoiceCase {
    const char* name;
    int kind;
    // The id of the only fortress that may be chosen, or 0 for no limit.
    int limit;
    int tapped;
    const char* request;  // "" when ignored
    // Expected GetIsChoose after the touch. It is true only for an accepted upgrade; a recruiting
    // choice leaves it false even when its request is sent.
    bool isChoose;
};

class FortressChoice : public CellChoiceTest, public ::testing::WithParamInterface<FortressChoiceCase> {};

TEST_P(FortressChoice, ATouchChoosesOneOfTheUsersFortresses) {
    const FortressChoiceCase& c = GetParam();
    // Three sizes for the local seat and one fortress for seat 2, so that each refusal in the
    // cases has a single cause: size, owner or limit.
    Own(102, kLocal, S::Small);
    Own(104, kLocal, S::Large);
    Own(103, kLocal, S::XLarge);
    Own(105, 2, S::Small);
    // The two branches give pointers to different classes, so each is converted to the base
    // pointer first to give the conditional one common type.
    std::shared_ptr<CellInterface> made =
        c.kind == ECellInterface::Upgrade ? std::shared_ptr<CellInterface>(Open<UpgradeCellInterface>())
                                          : std::shared_ptr<CellInterface>(Open<RecruitingCellInterface>());
    // Set after the choice is open, so the limit has to be respected when the touch comes, not
    // just when the choice starts.
    made->SetLimitTargetIndex(c.limit);
    const Vec2 cells[] = {Cell(2, 0), Cell(4, 0), Cell(5, 0), Cell(7, 0)};
    // Ids 102 to 105 map to the array in order: for 104 the index is 2, which is cell (5, 0) and
    // the request "upgrade 1 5 0".
    TapCell(cells[c.tapped - 102]);
    Frame();
    if (*c.request == '\0') {
        EXPECT_TRUE(Choices().empty()) << c.name;
    } else {
        EXPECT_EQ(Choices(), (std::vector<std::string>{c.request})) << c.name;
    }
    EXPECT_EQ(made->GetIsChoose(), c.isChoose) << c.name;
}

// Fortress 103 is the telling case: at the largest size it is refused for an upgrade but accepted
// for recruiting, which looks only at the owner.
INSTANTIATE_TEST_SUITE_P(
    Fortresses, FortressChoice,
    ::testing::Values(
        FortressChoiceCase{"upgrade: an own fortress", 1, 0, 102, "upgrade 1 2 0", true},
        FortressChoiceCase{"upgrade: not the largest size", 1, 0, 103, "", false},
        FortressChoiceCase{"upgrade: not another seat's", 1, 0, 105, "", false},
        FortressChoiceCase{"upgrade: only the limit target", 1, 104, 102, "", false},
        FortressChoiceCase{"upgrade: the limit target", 1, 104, 104, "upgrade 1 5 0", true},
        FortressChoiceCase{"recruiting: any own fortress", 2, 0, 103, "recruiting 1 4 0", false},
        FortressChoiceCase{"recruiting ignores the limit target", 2, 104, 102, "recruiting 1 2 0", false},
        FortressChoiceCase{"recruiting: not another seat's", 2, 0, 105, "", false}));

TEST_F(CellChoiceTest, NothingToChooseCancelsTheChoiceWithoutARequest) {
    // The only own fortress is already at the largest size, so the upgrade has no candidate.
    Own(103, kLocal, S::XLarge);
    auto upgrade = Open<UpgradeCellInterface>(0);
    EXPECT_EQ(upgrade->GetState(), CellInterface::kCancelled);
    choice.reset();
    // Recruiting would accept that fortress whatever its size, so it has to change hands before
    // there is nothing left to choose.
    mf.match->GetFortressData_NConst(103)->ChangeOwnerPlayerIndex(2);
    auto recruiting = Open<RecruitingCellInterface>(0);
    EXPECT_EQ(recruiting->GetState(), CellInterface::kCancelled);
    Frames(3);
    EXPECT_TRUE(Choices().empty());
    EXPECT_EQ(FakeCountDown::made, 0);
}

// The choice itself still opens in the tutorial, since Open expects WaitAction to return 1; only
// the count-down and the guide are left out. The second half shows that the game type is what
// makes the difference.
TEST_F(CellChoiceTest, TheUpgradeCellShowsNoCountDownInATutorial) {
    Own(102, kLocal, S::Small);
    session.gameType = IGameSession::EGameType::Tutorial;
    Open<UpgradeCellInterface>();
    EXPECT_EQ(FakeCountDown::made, 0);
    EXPECT_FALSE(guide.visible);
    choice.reset();
    session.gameType = IGameSession::EGameType::Scenario;
    Open<UpgradeCellInterface>();
    EXPECT_EQ(FakeCountDown::made, 1);
    EXPECT_EQ(guide.shown, UpgradeCellInterface::kGuideKey);
}

TEST_F(CellChoiceTest, TheUpgradeReplyRaisesTheFortress) {
    Own(102, kLocal, S::Small, 800);
    auto made = Open<UpgradeCellInterface>();
    TapCell(Cell(2, 0));
    Frame();
    // Drops the calls made while choosing, so that the single paint found below must come from the
    // reply.
    presentation.calls.clear();
    UpgradeFortressReplyData reply(kLocal, 102, 1, 1500);
    made->UpdateFromReplyData(EReply::UpgradeFortress, &reply);
    // 800 soldiers at the start plus the 1500 in the reply.
    EXPECT_EQ(mf.match->GetFortressData(102)->GetMilitary(), 2300);
    ASSERT_EQ(presentation.With("paint 102").size(), 1u);
    // The first 13 characters cover the fortress and the part after it; whatever follows in the
    // call is left open.
    EXPECT_EQ(presentation.With("paint 102").front().substr(0, 13), "paint 102 0/1");
    EXPECT_EQ(pieces.calls.back(), "happy 1");
    EXPECT_EQ(camera.scrolls.back(), false);
}

TEST_F(CellChoiceTest, TheRecruitingMarkMovesToTheChosenFortress) {
    Own(103, kLocal, S::Small);
    Own(104, kLocal, S::Medium);
    auto first = Open<RecruitingCellInterface>();
    TapCell(Cell(4, 0));
    Frame();
    RecruitingFortressReplyData toFirst(kLocal, 103);
    first->UpdateFromReplyData(EReply::RecruitingFortress, &toFirst);
    ASSERT_EQ(board->getRecruitingMarkers().size(), 1u);
    // Keeps hold of this one mark so that it can be watched after the second choice has added its
    // own.
    MapRecruiting* firstMark = board->getRecruitingMarkers().front();
    EXPECT_TRUE(firstMark->isVisible());

    auto second = Open<RecruitingCellInterface>();
    TapCell(Cell(5, 0));
    Frame();
    RecruitingFortressReplyData toSecond(kLocal, 104);
    second->UpdateFromReplyData(EReply::RecruitingFortress, &toSecond);
    EXPECT_EQ(Choices(), (std::vector<std::string>{"recruiting 1 4 0", "recruiting 1 5 0"}));
    // The data switches as soon as the reply is applied, while the old mark takes some frames to
    // disappear, hence the wait that follows.
    EXPECT_FALSE(mf.match->GetFortressData(103)->IsRecruitingTarget());
    EXPECT_TRUE(mf.match->GetFortressData(104)->IsRecruitingTarget());
    ASSERT_TRUE(RunUntil([&] { return !firstMark->isVisible(); }, 200)) << "the old mark leaves";
    // Counts visible marks instead of the size of the list, because a mark that has left may still
    // be in it.
    int visible = 0;
    for (MapRecruiting* mark : board->getRecruitingMarkers())
        visible += mark->isVisible() ? 1 : 0;
    EXPECT_EQ(visible, 1);
    EXPECT_TRUE(board->getRecruitingMarkers().back()->isVisible());
    EXPECT_EQ(board->getRecruitingMarkers().back()->getColour(), EPlayerColor::Red);
}

// No touch takes part here: the decision is made by a direct call, and the no-cell pair turns into
// a rest for seat 2 at once, without a frame.
TEST_F(CellChoiceTest, AComputerSeatsNoCellIsARestWithoutACountDown) {
    Own(102, 2, S::Small);
    auto made = UseChoice<UpgradeCellInterface>(2);
    made->ShowDescription();
    EXPECT_EQ(made->WaitAction(false), 1);
    made->Decision(kArtificeNoCell, kArtificeNoCell);
    EXPECT_EQ(Choices(), (std::vector<std::string>{"rest 2"}));
    EXPECT_EQ(FakeCountDown::made, 0);
    EXPECT_FALSE(guide.visible);
}

}  // namespace
}  // namespace arttest
