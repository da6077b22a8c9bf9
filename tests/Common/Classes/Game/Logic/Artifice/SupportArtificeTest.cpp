// The support artifices: prosperity, recovery and the starting-soldier bonus act at once; warp and
// upgrade choose a cell by touch (through the engine's touch dispatch, the board camera and the board),
// offering exactly what they accept.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/Common/Classes/Game/Logic/Artifice/ArtificeRig.h"

namespace arttest {
namespace {

using S = EFortressSize::Type;
constexpr int kLocalSeat = ArtificeRig::kLocal;

struct ProsperityCase {
    const char* name;
    std::vector<std::pair<int, int>> fortresses;  // (fortress, soldiers); 103 pays no tribute
    int added;
    std::vector<std::string> flights;
    const char* mood;
};

class Prosperity : public ArtificeRig, public ::testing::WithParamInterface<ProsperityCase> {};

TEST_P(Prosperity, EveryOwnFortressPaysItsTributeAtOnce) {
    const ProsperityCase& c = GetParam();
    for (auto& row : mf.tables->fortresses) {
        if (row.id == 103) std::fill(std::begin(row.tributePercent), std::end(row.tributePercent), 0);
    }
    for (const auto& [fortress, soldiers] : c.fortresses)
        Own(fortress, kLocal, S::Small, soldiers);
    Own(105, 2, S::Small, 900);  // another seat's fortress pays nothing to the user
    const int before = mf.match->GetPlayerData(kLocal)->GetMilitary();
    auto card = UseCard<ProsperityArtifice>(EArtifice::Prosperity);
    card->ShowDescription();
    EXPECT_EQ(card->WaitAction(true), 0) << "no choice";
    EXPECT_EQ(card->GetState(), Artifice::kInvoking);
    EXPECT_EQ(mf.match->GetPlayerData(kLocal)->GetMilitary() - before, c.added) << c.name;
    EXPECT_EQ(effects.calls, c.flights) << c.name;
    EXPECT_EQ(pieces.calls, (std::vector<std::string>{c.mood})) << c.name;
    EXPECT_TRUE(Choices().empty()) << "nothing is asked of the rules";
}

INSTANTIATE_TEST_SUITE_P(
    Tributes, Prosperity,
    ::testing::Values(ProsperityCase{"tributes of 10, 0 and 5 give 15",
                                     {{102, 100}, {103, 700}, {104, 50}},
                                     15,
                                     {"soldiers 10+0", "soldiers 5+0"},
                                     "happy 1"},
                      ProsperityCase{"no fortress adds nothing", {}, 0, {}, "sad 1"},
                      ProsperityCase{"only a fortress that pays nothing", {{103, 700}}, 0, {}, "sad 1"}));

TEST_F(ArtificeRig, RecoveryHealsEveryGeneralOfTheUserBy30) {
    mf.AddGeneral(2, 99, 50, 50, 10);
    auto card = UseCard<RecoveryArtifice>(EArtifice::Recovery);
    EXPECT_EQ(card->WaitAction(true), 0);
    EXPECT_EQ(mf.match->GetGeneralData(kLocal, 11)->GetHP(), 130);
    EXPECT_EQ(mf.match->GetGeneralData(kLocal, 12)->GetHP(), 90);
    EXPECT_EQ(mf.match->GetGeneralData(2, 99)->GetHP(), 10) << "another seat's general";
    EXPECT_EQ(effects.calls, (std::vector<std::string>{"life up 30"})) << "shown once on the piece";
    EXPECT_EQ(pieces.calls, (std::vector<std::string>{"happy 1"}));
}

TEST_F(ArtificeRig, TheStartingSoldierBonusChangesNothingOnTheDevice) {
    const std::string before = mf.Dump();
    auto card = UseCard<StartSoldierBonusArtifice>(EArtifice::StartSoldierBonus);
    EXPECT_EQ(card->WaitAction(true), 0);
    EXPECT_EQ(card->GetState(), Artifice::kInvoking);
    Frames(46);
    EXPECT_EQ(card->GetState(), Artifice::kDone);
    EXPECT_EQ(mf.Dump(), before);
    EXPECT_TRUE(Choices().empty());
}

// ---------------------------------------------------------------------------------------------------
// Warp

struct WarpCase {
    const char* name;
    Vec2 piece, previous;
    std::function<Vec2(ArtificeRig&)> point;  // the window point tapped
    const char* request;                      // "" when the touch is ignored
};

class WarpTouch : public ArtificeRig, public ::testing::WithParamInterface<WarpCase> {};

TEST_P(WarpTouch, ACellUpToTwelveStepsAheadIsADestination) {
    const WarpCase& c = GetParam();
    pieces.Place(kLocal, c.piece, c.previous);
    auto card = UseCard<WarpArtifice>(EArtifice::Warp);
    ASSERT_EQ(card->WaitAction(true), 1);
    harness.tap(c.point(*this));
    if (*c.request == '\0') {
        EXPECT_TRUE(Choices().empty()) << c.name;
        EXPECT_FALSE(card->IsChosen()) << "the choice stays open: " << c.name;
    } else {
        EXPECT_EQ(Choices(), (std::vector<std::string>{c.request})) << c.name;
        EXPECT_EQ(camera.moves, (std::vector<float>{0.0f})) << c.name;
        EXPECT_EQ(camera.scrolls, (std::vector<bool>{false})) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cells, WarpTouch,
    ::testing::Values(WarpCase{"twelve cells ahead", Cell(1, 0), Cell(0, 0),
                               [](ArtificeRig& r) { return r.WindowPointOf(Cell(7, 6)); }, "warp 1 7 6"},
                      WarpCase{"thirteen cells ahead", Cell(1, 0), Cell(0, 0),
                               [](ArtificeRig& r) { return r.WindowPointOf(Cell(7, 7)); }, ""},
                      WarpCase{"one cell ahead", Cell(1, 0), Cell(0, 0),
                               [](ArtificeRig& r) { return r.WindowPointOf(Cell(2, 0)); }, "warp 1 2 0"},
                      WarpCase{"the piece's own cell", Cell(1, 0), Cell(0, 0),
                               [](ArtificeRig& r) { return r.WindowPointOf(Cell(1, 0)); }, ""},
                      WarpCase{"a cell behind the piece", Cell(1, 0), Cell(0, 0),
                               [](ArtificeRig& r) { return r.WindowPointOf(Cell(0, 1)); }, ""},
                      WarpCase{"cell (0, 0) three cells ahead", Cell(0, 3), Cell(0, 4),
                               [](ArtificeRig& r) { return r.WindowPointOf(Cell(0, 0)); }, "warp 1 0 0"},
                      WarpCase{"off the path: no cell, no forfeit", Cell(1, 0), Cell(0, 0),
                               [](ArtificeRig& r) { return r.OffPathPoint(); }, ""},
                      WarpCase{"off the board", Cell(1, 0), Cell(0, 0),
                               [](ArtificeRig&) { return Vec2(2, 2); }, ""}));

TEST_F(ArtificeRig, TheWarpHighlightsExactlyTheCellsItAccepts) {
    auto card = UseCard<WarpArtifice>(EArtifice::Warp);
    card->WaitAction(true);
    std::vector<Vec2> shown = board->getVisibleWarpMarkerCells();
    std::vector<Vec2> reach = card->GetReachableCells();
    ASSERT_EQ(reach.size(), 12u);
    auto order = [](const Vec2& a, const Vec2& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; };
    std::sort(shown.begin(), shown.end(), order);
    std::sort(reach.begin(), reach.end(), order);
    EXPECT_EQ(shown, reach);
}

// A ring with a shortcut down column 3: from (3,0) the walk goes on along the top or down the middle.
class WarpFork : public ArtificeRig {
public:
    std::vector<std::string> BoardRows() const override {
        return {"FSF#FF#F", "#..#...3", "#..#...4", "#..#...5",
                "#..#...6", "F..#...#", "#..#...#", "#F######"};
    }
};

TEST_F(WarpFork, AtAForkTheCellsShownAreTheOnesAccepted) {
    for (int attempt = 0; attempt < 6; ++attempt) {
        listener->requests.clear();
        auto card = UseCard<WarpArtifice>(EArtifice::Warp);
        card->WaitAction(true);
        const std::vector<Vec2>& reach = card->GetReachableCells();
        ASSERT_GE(reach.size(), 3u);
        const bool down = std::find(reach.begin(), reach.end(), Cell(3, 1)) != reach.end();
        const Vec2 otherBranch = down ? Cell(4, 0) : Cell(3, 1);
        const Vec2 thisBranch = down ? Cell(3, 2) : Cell(5, 0);
        ASSERT_EQ(std::find(reach.begin(), reach.end(), otherBranch), reach.end());
        for (const Vec2& cell : board->getVisibleWarpMarkerCells())
            EXPECT_NE(std::find(reach.begin(), reach.end(), cell), reach.end())
                << "a marker outside the walk";
        TapCell(otherBranch);
        EXPECT_TRUE(Choices().empty()) << "not shown, not accepted";
        TapCell(thisBranch);
        EXPECT_EQ(Choices().size(), 1u);
        IReplyData rest;
        card->UpdateFromReplyData(EReply::Cancel, &rest);
        EXPECT_TRUE(board->getVisibleWarpMarkerCells().empty());
    }
}

TEST_F(ArtificeRig, TheWarpReplyCarriesThePathAndTheNextCard) {
    auto card = UseCard<WarpArtifice>(EArtifice::Warp, 2);
    card->WaitAction(false);
    card->Warp(7, 2);
    EXPECT_EQ(Choices(), (std::vector<std::string>{"warp 2 7 2"}));
    EXPECT_TRUE(camera.moves.empty()) << "a computer seat's choice moves no camera";
    WarpReplyData reply(1, 6, boardtest::Cells({{2, 0}, {3, 0}}), 0, 0, 0);
    card->UpdateFromReplyData(EReply::Warp, &reply);
    card->Invoke();
    EXPECT_EQ(card->GetState(), Artifice::kDone);
    EXPECT_EQ(card->GetPath(), boardtest::Cells({{2, 0}, {3, 0}}));
    EXPECT_EQ(card->GetNextArtificeIndex(), 6);
    EXPECT_TRUE(board->getVisibleWarpMarkerCells().empty());
    card->Warp(kArtificeNoCell, kArtificeNoCell);
    EXPECT_EQ(ChoiceCount(), 1) << "one choice per use";
}

// ---------------------------------------------------------------------------------------------------
// Upgrade

struct UpgradeCase {
    const char* name;
    int owner;
    int size;
    bool offered;
};

class UpgradeSizes : public ArtificeRig, public ::testing::WithParamInterface<UpgradeCase> {};

TEST_P(UpgradeSizes, OnlyTheUsersFortressesOfSize0To2AreOffered) {
    const UpgradeCase& c = GetParam();
    Own(105, kLocal, S::Small);  // keeps the choice open
    Own(102, c.owner, c.size);
    auto card = UseCard<UpgradeFotressArtifice>(EArtifice::UpgradeFortress);
    presentation.calls.clear();
    ASSERT_EQ(card->WaitAction(true), 1);
    EXPECT_EQ(!presentation.With("castle animation 102 3").empty(), c.offered) << c.name;
    TapCell(Cell(2, 0));
    EXPECT_EQ(Choices(), c.offered ? std::vector<std::string>{"upgrade 1 2 0"} : std::vector<std::string>{})
        << c.name;
}

INSTANTIATE_TEST_SUITE_P(Fortresses, UpgradeSizes,
                         ::testing::Values(UpgradeCase{"size 0", kLocalSeat, S::Small, true},
                                           UpgradeCase{"size 1", kLocalSeat, S::Medium, true},
                                           UpgradeCase{"size 2", kLocalSeat, S::Large, true},
                                           UpgradeCase{"the largest size", kLocalSeat, S::XLarge, false},
                                           UpgradeCase{"another seat's", 2, S::Small, false}));

TEST_F(ArtificeRig, UpgradeWithNothingToRaiseEndsWithoutARequest) {
    Own(102, kLocal, S::XLarge);
    auto card = UseCard<UpgradeFotressArtifice>(EArtifice::UpgradeFortress);
    EXPECT_EQ(card->WaitAction(true), 0);
    EXPECT_EQ(card->GetState(), Artifice::kDone);
    EXPECT_TRUE(Choices().empty());
    EXPECT_EQ(FakeCountDown::made, 0);
}

TEST_F(ArtificeRig, TheUpgradeReplyRaisesTheFortressAsItsRecordHasIt) {
    Own(102, kLocal, S::Medium, 2000);
    auto card = UseCard<UpgradeFotressArtifice>(EArtifice::UpgradeFortress);
    card->WaitAction(true);
    TapCell(Cell(2, 0));
    ASSERT_EQ(LastChoice(), "upgrade 1 2 0");
    UpgradeFortressReplyData reply(kLocal, 102, 2, 2000);
    card->UpdateFromReplyData(EReply::UpgradeFortress, &reply);
    EXPECT_EQ(card->GetState(), Artifice::kDone);
    presentation.calls.clear();
    card->Invoke();
    EXPECT_EQ(mf.match->GetFortressData(102)->GetMilitary(), 4000);
    EXPECT_EQ(mf.match->GetFortressData(102)->GetSize(), S::Large);
    ASSERT_EQ(presentation.With("paint 102").size(), 1u);
    EXPECT_EQ(presentation.With("paint 102").front().substr(0, 13), "paint 102 0/2");
    EXPECT_EQ(pieces.calls, (std::vector<std::string>{"happy 1"}));
    EXPECT_EQ(card->GetState(), Artifice::kInvoking);
}

}  // namespace
}  // namespace arttest
