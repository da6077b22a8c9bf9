// The duel and the siege as they were decided: the rounds and their gauges, the deciding blows, the
// defender without a general, the running losses within the loss list, the support and the remarks.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "Common/Classes/Game/UI/PopUp/Battle/BattleManToManPopUp.h"
#include "Common/Classes/Game/UI/PopUp/Battle/BattleSiegePopUp.h"
#include "MatchPopUpTestSupport.h"

namespace {

using popup_test::General;

// Base of the duel and siege tests: player 1 is the left side and the attacker, player 2 the right
// side and the defender. The helpers build a popup and play it frame by frame until it announces
// its close.
class BattlePresentationTest : public popup_test::MatchPopUpTest {
protected:
    void SetUp() override {
        popup_test::MatchPopUpTest::SetUp();
        AddPlayer(1, 0, 0, 30000, 1, {{1, 80, 50, 100}, {2, 60, 60, 100}});
        // A single general, so slot 0 is the defender's one valid slot. The tests with slot -1 and
        // slot 7 rely on that.
        AddPlayer(2, 1, 1, 30000, 2, {{3, 70, 70, 100}});
        SetTurn(0, 1);
    }
    BattleManToManPopUp* Duel(const std::vector<int>& hits, bool exhausted = false, int rightSlot = 0) {
        auto* popup = Make<BattleManToManPopUp>(POPUP_BATTLE_MANTOMAN);
        // An exhausted defender has slot -1 whatever rightSlot says. The values 80 and 70 are
        // handed in by the caller, not taken from the generals' slots.
        popup->SetPopUp(1, 2, 0, exhausted ? -1 : rightSlot, 80, 70, 1500, hits, exhausted);
        popup->setParentWithBattlePosition(layer_);
        return popup;
    }
    // Plays the popup to its close; the timelines it ran, in order.
    std::vector<std::string> PlayToClose(PopUpBase* popup) {
        std::vector<std::string> run;
        engine::LayoutAnimationManager* animations = popup->GetAnimations();
        std::string last;
        harness_.stepUntil(
            [&]() {
                const std::string& now = animations->getRunningSequenceName();
                // Sampled once per check, so a name is recorded when it changes. The same timeline
                // twice in a row counts once unless a moment without a running timeline lies
                // between; tests that compare the list avoid repeated rounds.
                if (!now.empty() && now != last) run.push_back(now);
                last = now;
                return popup->HasAnnouncedClose();
            },
            2000);
        return run;
    }
};

// A list of hits and the rounds it must produce. Names and losses run in parallel, one entry per
// timeline.
struct PatternCase {
    std::vector<int> hits;
    std::vector<std::string> names;
    // Losses are running totals out of 100, not the loss of the single round.
    std::vector<int> leftLoss;
    std::vector<int> rightLoss;
    // 1 when the left side wins, 2 when it loses, 3 when no blow decided the duel.
    int result;
};

class DuelPatternTest : public ::testing::TestWithParam<PatternCase> {};

TEST_P(DuelPatternTest, BuildsTheRoundsAndTheWinner) {
    const PatternCase& c = GetParam();
    int result = 0;
    // A duel of one hit has a builder of its own, because its start and its ending are a single
    // timeline.
    const _MANTOMAN_PATTERN p = c.hits.size() == 1
                                    ? BattleManToManPopUp::BattlePatternManToManOnePunch(c.hits[0], &result)
                                    : BattleManToManPopUp::BattlePatternManToMan(c.hits, &result);
    EXPECT_EQ(p.names, c.names);
    EXPECT_EQ(p.leftLoss, c.leftLoss);
    EXPECT_EQ(p.rightLoss, c.rightLoss);
    EXPECT_EQ(result, c.result);
}

// In {1, 7, 4} hit 1 takes 20 from the right, hit 7 takes 20 from the left and hit 4 brings the
// right to 100. In {3, 3, 3} the total stops at 100 instead of reaching 150. The unknown hit 99
// adds no round, so {1, 99} stays undecided.
INSTANTIATE_TEST_SUITE_P(
    Rounds, DuelPatternTest,
    ::testing::Values(
        PatternCase{{1, 7, 4}, {"start", "left", "right", "rightEnd"}, {0, 0, 20, 20}, {0, 20, 20, 100}, 1},
        PatternCase{{2, 2}, {"start", "leftCritical", "leftCritical"}, {0, 0, 0}, {0, 40, 80}, 3},
        PatternCase{{3, 3, 3},
                    {"start", "leftCritical", "leftCritical", "leftCritical"},
                    {0, 0, 0, 0},
                    {0, 50, 100, 100},
                    3},
        PatternCase{{6, 0, 11},
                    {"start", "battle", "battle", "leftEndCritical"},
                    {0, 10, 10, 100},
                    {0, 0, 10, 10},
                    2},
        PatternCase{{12}, {"starttoEndRight"}, {100}, {100}, 1},
        PatternCase{{13}, {"starttoEndLeft"}, {100}, {100}, 2},
        PatternCase{{4}, {"starttoEndRight"}, {100}, {100}, 1},
        // The deciding blows of the highest grade end a longer duel too.
        PatternCase{{1, 8, 12},
                    {"start", "left", "rightCritical", "rightEndCritical"},
                    {0, 0, 40, 40},
                    {0, 20, 20, 100},
                    1},
        PatternCase{{7, 2, 13},
                    {"start", "right", "leftCritical", "leftEndCritical"},
                    {0, 20, 20, 100},
                    {0, 0, 40, 40},
                    2},
        PatternCase{{1, 99}, {"start", "left"}, {0, 0}, {0, 20}, 3}));

TEST_F(BattlePresentationTest, TheRoundsDrainTheGaugesAndTheLoserLeavesBeforeTheResult) {
    BattleManToManPopUp* popup = Duel({1, 7, 4});
    EXPECT_EQ(LabelText(popup, "_resultLabel"), "Victory!");
    EXPECT_EQ(LabelText(popup, "_resultMilitaryLabel"), IntToManString(1500));
    harness_.clearNotifications();
    const std::vector<std::string> run = PlayToClose(popup);
    EXPECT_EQ(run, (std::vector<std::string>{"start", "left", "right", "rightEnd", "Result"}));
    // A gauge is 100 minus the running loss: the right side lost 100 and is empty, the left lost
    // 20 and stands at 80.
    EXPECT_FLOAT_EQ(popup->GetRightGauge(), 0.0f);
    EXPECT_FLOAT_EQ(popup->GetLeftGauge(), 80.0f);
    EXPECT_FALSE(Visible(popup, "_playerNode_2"));
    EXPECT_TRUE(Visible(popup, "_playerNode_1"));
    EXPECT_EQ(Posts("PopUp"), (std::vector<std::string>{"5"}));
}

TEST_F(BattlePresentationTest, AOneBlowDuelEndsWithItsOwnEnding) {
    BattleManToManPopUp* popup = Duel({13});
    const std::vector<std::string> run = PlayToClose(popup);
    // This ending replaces the "Result" timeline that closes a longer duel.
    EXPECT_EQ(run, (std::vector<std::string>{"starttoEndLeft", "starttoEndLeftEnd"}));
    EXPECT_EQ(popup->GetResult(), BattleManToManPopUp::kLeftLoses);
    EXPECT_EQ(LabelText(popup, "_resultLabel"), "Defeat");
}

TEST_F(BattlePresentationTest, ADefenderWithoutAGeneralIsNotLookedUp) {
    // Slot -1: the right side keeps its layout's pictures and shows no name or value.
    BattleManToManPopUp* popup = Duel({}, true);
    EXPECT_EQ(LabelText(popup, "_nameLabel_2"), "");
    EXPECT_EQ(LabelText(popup, "_strLabel_2"), "");
    // The picture the layout itself brings, untouched because there is no general to take one
    // from.
    EXPECT_EQ(FrameOf(popup, "_characterSprite_2"), "UI_sin_char_gen01.png");
    const std::vector<std::string> run = PlayToClose(popup);
    EXPECT_EQ(run, (std::vector<std::string>{"startNo", "rightEndNo", "ResultNo"}));
    EXPECT_FLOAT_EQ(popup->GetRightGauge(), 100.0f) << "no gauge moves";
    EXPECT_EQ(popup->GetResult(), BattleManToManPopUp::kLeftWins);
}

// Slot 7 is past the list, so no name is found. The value 70 still shows, because it comes with
// the call; this differs from the exhausted defender, whose value stays blank.
TEST_F(BattlePresentationTest, ASlotPastTheDefendersListShowsNoGeneral) {
    BattleManToManPopUp* popup = Duel({1, 4}, false, 7);
    EXPECT_EQ(LabelText(popup, "_nameLabel_2"), "");
    EXPECT_EQ(LabelText(popup, "_strLabel_2"), "70");
}

TEST_F(BattlePresentationTest, TheLocalUsersSideIsMarked) {
    BattleManToManPopUp* popup = Duel({4});
    EXPECT_TRUE(Visible(popup, "_userNameNode_1"));
    EXPECT_FALSE(Visible(popup, "_userNameNode_2"));
    // User 9 takes part on neither side, as when watching a duel of others, so neither name is
    // marked.
    m_match.SetLocalUserId(9);
    BattleManToManPopUp* watched = Duel({4});
    EXPECT_FALSE(Visible(watched, "_userNameNode_1"));
    EXPECT_FALSE(Visible(watched, "_userNameNode_2"));
}

class SiegeTest : public BattlePresentationTest {
protected:
    // Sets up the besieged fortress 1001, owned by player 2, and attacks it with player 1. The
    // number of turns and the loss list are separate arguments and may differ in length, which
    // several tests use.
    BattleSiegePopUp* Siege(int turns, const std::vector<int>& losses, int result, bool exhausted = false,
                            const std::vector<int>& zone = {}, int size = 1) {
        AddFortress(1001, 2, 8000, size);
        auto* popup = Make<BattleSiegePopUp>(POPUP_BATTLE_SIEGE);
        popup->SetPopUp(1001, zone, 1, 2, 0, exhausted ? -1 : 0, 0, 0, turns, losses, result, exhausted);
        popup->setParentWithBattlePosition(layer_);
        return popup;
    }
};

TEST_F(SiegeTest, TheWorkedExampleRunsTheLossesAndKeepsOneLabelOfEach) {
    BattleSiegePopUp* popup = Siege(3, {120, 80, 0, 0}, BattleSiegePopUp::kWon);
    // The middle timeline is chosen by the number of turns, here 3.
    EXPECT_EQ(popup->GetTimelines(), (std::vector<std::string>{"BattleStart", "Battle3", "BattleWin"}));
    // Running sums of the loss list: 120, then 120 + 80 = 200, then 200 twice because the last two
    // turns cost nothing.
    const char* sums[] = {"-120", "-200", "-200", "-200"};
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(LabelText(popup, "_turnValueLabel_" + std::to_string(k)), std::to_string(k - 1));
        EXPECT_EQ(LabelText(popup, "_minusMilitaryLabel_" + std::to_string(k)), sums[k - 1]);
    }
    EXPECT_EQ(LabelText(popup, "_resultLabel"), "Fortress taken!");
    EXPECT_EQ(LabelText(popup, "_resultMilitaryLabel"), "200");
    EXPECT_TRUE(Visible(popup, "_castleSprite_2"));
    EXPECT_FALSE(Visible(popup, "_castleSprite_1"));
    harness_.clearNotifications();
    // Stops as soon as the final timeline begins, because the labels have to be looked at before
    // the popup closes.
    harness_.stepUntil([&]() { return popup->GetAnimations()->getRunningSequenceName() == "BattleWin"; },
                       400);
    // Turn labels count from 0, so the last of 3 turns is on label 4, while the loss after 3 turns
    // is on label 3. Those two stay visible and the others are hidden.
    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(Visible(popup, "_turnValueLabel_" + std::to_string(k)), k == 4) << k;
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(Visible(popup, "_minusMilitaryLabel_" + std::to_string(k)), k == 3) << k;
    harness_.stepUntil([&]() { return popup->HasAnnouncedClose(); }, 400);
    EXPECT_EQ(Posts("PopUp"), (std::vector<std::string>{"7"}));
}

// A count beyond the list adds up what is there, and an empty list or a negative count gives 0.
// With 4 turns and the single loss 300, the fourth label therefore still reads -300.
TEST_F(SiegeTest, TheTotalNeverReadsPastTheLossList) {
    EXPECT_EQ(BattleSiegePopUp::SumOfLosses({300}, 4), 300);
    EXPECT_EQ(BattleSiegePopUp::SumOfLosses({}, 2), 0);
    EXPECT_EQ(BattleSiegePopUp::SumOfLosses({5, 6, 7}, -1), 0);
    BattleSiegePopUp* popup = Siege(4, {300}, BattleSiegePopUp::kLost);
    EXPECT_EQ(popup->GetTotalLoss(), 300);
    EXPECT_EQ(LabelText(popup, "_minusMilitaryLabel_4"), "-300");
    EXPECT_EQ(LabelText(popup, "_resultLabel"), "The siege failed");
}

// Zero turns selects "Battle0", and an exhausted defender leaves the layout's picture in place.
TEST_F(SiegeTest, WithoutADefenderTheGarrisonFallsAtOnce) {
    BattleSiegePopUp* popup = Siege(0, {0}, BattleSiegePopUp::kWon, true);
    EXPECT_EQ(popup->GetTimelines(), (std::vector<std::string>{"BattleStart", "Battle0", "BattleWin"}));
    EXPECT_EQ(FrameOf(popup, "_characterSprite_2"), "UI_sin_char_gen01.png");
}

struct SupportCase {
    std::vector<std::pair<int, int>> zone;  // id, size
    // Soldiers shown. The rows fit size plus one per fortress: sizes 1 and 2 give 2 + 3 = 5, while
    // sizes 3, 3 and 2 would give 11 and are held at 8.
    int nodes;
};

class SiegeSupportTest : public SiegeTest, public ::testing::WithParamInterface<SupportCase> {};

TEST_P(SiegeSupportTest, ShowsASoldierPerSizeUpToEight) {
    std::vector<int> ids;
    int expected = 0;
    for (const auto& entry : GetParam().zone) {
        AddFortress(entry.first, 2, 4000, entry.second);
        ids.push_back(entry.first);
        // A fortress of 4000 sends 400, a tenth, whatever its size; the size affects the number of
        // soldiers drawn but not the total.
        expected += 400;
    }
    BattleSiegePopUp* popup = Siege(1, {10}, BattleSiegePopUp::kLost, false, ids);
    EXPECT_EQ(popup->GetSupportNodesShown(), GetParam().nodes);
    // With an empty zone there is no support, and its text node has to stay hidden.
    EXPECT_EQ(Visible(popup, "_supportTextNode"), !ids.empty());
    EXPECT_EQ(popup->GetSupportTotal(), expected);
}

INSTANTIATE_TEST_SUITE_P(Zones, SiegeSupportTest,
                         ::testing::Values(SupportCase{{}, 0}, SupportCase{{{1002, 1}, {1003, 2}}, 5},
                                           SupportCase{{{1002, 3}, {1003, 3}, {1004, 2}}, 8}));

TEST_F(SiegeTest, TheSupportTextNamesTheFortresses) {
    AddFortress(1002, 2, 4000, 0);
    BattleSiegePopUp* popup = Siege(1, {10}, BattleSiegePopUp::kLost, false, {1002});
    // Read from the same table as the popup, so the test does not fix the fortress's name.
    const std::string name =
        DataManager::Instance()->GetTable<FortressData>("fortress")->GetDataByIndex(1002)->name;
    EXPECT_EQ(LabelText(popup, "_supportContentLabel"), "[" + name + "] send 400 soldiers");
}

TEST_F(SiegeTest, FiveDifferentRemarksInTheDrawnOrder) {
    random_.sequence = {1, 2, 3, 4, 5, 6, 7, 8};  // every entry swapped with itself: the texts' order
    BattleSiegePopUp* first = Siege(1, {10}, BattleSiegePopUp::kLost);
    std::vector<std::string> firstRemarks;
    for (int k = 1; k <= 5; ++k)
        firstRemarks.push_back(LabelText(first, "_speakLabel_" + std::to_string(k)));
    EXPECT_EQ(firstRemarks.front(), "Charge!");
    // A set drops duplicates, so five entries left means that no remark was used twice.
    EXPECT_EQ(std::set<std::string>(firstRemarks.begin(), firstRemarks.end()).size(), 5u);
    random_.sequence = {0, 0, 0, 0, 0, 0, 0, 0};
    // The first siege has used up draws, so the position goes back to the start along with the new
    // sequence.
    random_.next = 0;
    BattleSiegePopUp* second = Siege(1, {10}, BattleSiegePopUp::kLost);
    std::vector<std::string> secondRemarks;
    for (int k = 1; k <= 5; ++k)
        secondRemarks.push_back(LabelText(second, "_speakLabel_" + std::to_string(k)));
    EXPECT_EQ(std::set<std::string>(secondRemarks.begin(), secondRemarks.end()).size(), 5u);
    EXPECT_NE(firstRemarks, secondRemarks);
}

// Size 1 hides the first castle picture; size 3 leaves all three visible.
TEST_F(SiegeTest, TheLargestFortressKeepsTheLayoutsCastles) {
    BattleSiegePopUp* popup = Siege(1, {10}, BattleSiegePopUp::kLost, false, {}, 3);
    for (int k = 1; k <= 3; ++k)
        EXPECT_TRUE(Visible(popup, "_castleSprite_" + std::to_string(k)));
}

// Every node of a tree as drawn, depth first: its name, visibility, position, scale, rotation, opacity,
// colour and size, a sprite's frame and a label's text.
void DescribeTree(const engine::Node* node, std::ostringstream& out) {
    // Opacity and colours are converted to int because byte values would be written as characters.
    out << node->getName() << (node->isVisible() ? " shown " : " hidden ") << node->getPosition().x << ','
        << node->getPosition().y << " x" << node->getScaleX() << ',' << node->getScaleY() << " r"
        << node->getRotation() << " o" << int(node->getOpacity()) << " c" << int(node->getColor().r) << ','
        << int(node->getColor().g) << ',' << int(node->getColor().b) << " s" << node->getContentSize().width
        << ',' << node->getContentSize().height;
    // Frame and text are added only for nodes that have them; other nodes are described by their
    // common properties.
    if (auto* sprite = dynamic_cast<const engine::Sprite*>(node))
        out << " frame " << sprite->getDisplayFrameName();
    if (auto* label = dynamic_cast<const engine::Label*>(node)) out << " text " << label->getString();
    out << " {";
    // Children are written before the closing brace, so a moved child or a changed order alters
    // the text, not just a changed property.
    for (const engine::Node* child : node->getChildren())
        DescribeTree(child, out);
    out << "}\n";
}

// The same siege shown a second time shows what it showed the first time, from its first frame to its
// close: the same tree, the same texts and frames, the same timelines at the same frames.
TEST_F(SiegeTest, ShownAgainItShowsWhatItShowedTheFirstTime) {
    AddFortress(1002, 2, 4000, 2);
    auto play = [&]() {
        // Both runs get the same draws from the beginning. Otherwise the remarks could differ and
        // the comparison would fail for that reason alone.
        random_.sequence = {1, 0, 2, 0, 3, 1, 5, 2};
        random_.next = 0;
        BattleSiegePopUp* popup = Siege(3, {120, 80, 40}, BattleSiegePopUp::kWon, false, {1002});
        std::vector<std::string> looks;
        // Takes a picture at every check up to the close, with the running timeline in front, so a
        // shift by a single frame shows as a difference.
        harness_.stepUntil(
            [&]() {
                std::ostringstream look;
                look << popup->GetAnimations()->getRunningSequenceName() << '\n';
                DescribeTree(popup, look);
                looks.push_back(look.str());
                return popup->HasAnnouncedClose();
            },
            2000);
        return looks;
    };
    const std::vector<std::string> first = play();
    const std::vector<std::string> second = play();
    // Guards against an empty success: two runs that closed at once would also be equal.
    ASSERT_GT(first.size(), 10u) << "the siege plays over many frames";
    // Must hold before the loop, which uses the length of the first run to index the second.
    ASSERT_EQ(first.size(), second.size());
    // Stops at the first frame that differs, since the frames after it would likely differ too and
    // each text holds a whole tree.
    for (std::size_t frame = 0; frame < first.size(); ++frame)
        ASSERT_EQ(first[frame], second[frame]) << "frame " << frame;
}

}  // namespace
