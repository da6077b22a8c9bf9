// The turn-order show (the graph's scale, the cards' places, the versus round, the close after the
// last card) and the winning conditions (texts by kind and game id, the "^" pieces, the one-per-second
// lines, the timed close).
#include <gtest/gtest.h>

#include <cmath>

#include "Common/Classes/Game/UI/PopUp/DecideTurn/DecideTurnItem.h"
#include "Common/Classes/Game/UI/PopUp/DecideTurn/DecideTurnPopUp.h"
#include "Common/Classes/Game/UI/PopUp/WinningCondition/WinningConditionItem.h"
#include "Common/Classes/Game/UI/PopUp/WinningCondition/WinningConditionPopUp.h"
#include "MatchPopUpTestSupport.h"

namespace {

// Checks the turn-order show and the list of winning conditions. Scale, signs, condition texts,
// slots and pieces come from static functions that are tested on their own with tables of values;
// the remaining tests open real popups on a seated match and step time. In the turn-order show one
// largest stat, taken over all cards, scales the graphs, and the cards play their timelines in
// turn before the popup closes. In the conditions popup the game id picks a row, its used slots
// become texts, and each text is cut at "^" and spread over the labels of a line. Opening and
// closing are followed through the codes posted under "PopUp".
struct ScaleCase {
    int maximum;
    float scale;
};

// GraphScale is a pure function of the maximum, so no match has to be prepared.
class GraphScaleTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(GraphScaleTest, TheLargestStatFillsItsShareOfTheAxis) {
    const float k = DecideTurnItem::GraphScale(GetParam().maximum);
    // Kept apart from the value check so that a division of zero by zero is reported as what it
    // is.
    EXPECT_FALSE(std::isnan(k));
    EXPECT_FLOAT_EQ(k, GetParam().scale);
}

// Above 100 the graph shrinks to fit: 150 gives 100/150. From 70 to 100 it is drawn as it is. A
// small maximum is enlarged, 35 by 2 to reach 70. Zero and negative maxima give 1, so there is no
// division by them.
INSTANTIATE_TEST_SUITE_P(Maximum, GraphScaleTest,
                         ::testing::Values(ScaleCase{150, 100.0f / 150.0f}, ScaleCase{101, 100.0f / 101.0f},
                                           ScaleCase{100, 1.0f}, ScaleCase{71, 1.0f}, ScaleCase{70, 1.0f},
                                           ScaleCase{35, 2.0f}, ScaleCase{0, 1.0f}, ScaleCase{-4, 1.0f}));

// The pair holds the first player's sign and then the one shown by all the others, which is why a
// single losing sign is enough.
TEST(VersusRoundTest, TheFirstPlayersSignBeatsEveryOther) {
    // 1 beats 2, 2 beats 3, 3 beats 1.
    EXPECT_EQ(DecideTurnPopUp::RpsSigns(1), std::make_pair(1, 2));
    EXPECT_EQ(DecideTurnPopUp::RpsSigns(2), std::make_pair(2, 3));
    // The last sign wraps round: the one after 3 is 1.
    EXPECT_EQ(DecideTurnPopUp::RpsSigns(3), std::make_pair(3, 1));
}

class DecideTurnTest : public popup_test::MatchPopUpTest {
protected:
    // The last seat's lord plays at lordLevel (its stats grow with the level).
    DecideTurnPopUp* Open(int players, int first, int lordLevel = 1) {
        // Player p sits at position p - 1 and plays lord p.
        for (int p = 1; p <= players; ++p) {
            GamePlayerData* seat = AddPlayer(p, p - 1, p - 1, 10000, p);
            // The lord is replaced before the popup is set up, because the setup reads the stats
            // to find the graph's maximum.
            if (p == players && lordLevel > 1) seat->SetLordData(GameLordData(p, lordLevel, 1, 1));
        }
        SetTurn(0, 1);
        auto* popup = Make<DecideTurnPopUp>(POPUP_DECIDE_TURN);
        popup->SetPopUp(first, 2);
        Show(popup);
        return popup;
    }
};

class DecideTurnPlacesTest : public DecideTurnTest, public ::testing::WithParamInterface<int> {};

TEST_P(DecideTurnPlacesTest, TheCardsTakeThePlacesOfTheirCount) {
    const int n = GetParam();
    DecideTurnPopUp* popup = Open(n, 1);
    ASSERT_EQ(popup->GetCards().size(), static_cast<std::size_t>(n));
    // Each group starts with as many place markers as its number, and the cards are added to the
    // group that matches the count. With three players the groups hold 2, 6 and 4 children, so a
    // card put into the wrong group shows in two of the sums.
    for (int group = 2; group <= 4; ++group)
        EXPECT_EQ(Find(popup, "_nPlayer" + std::to_string(group))->getChildren().size(),
                  static_cast<std::size_t>(group) + (group == n ? n : 0))
            << "group " << group;
    for (int i = 0; i < n; ++i) {
        DecideTurnItem* card = popup->GetCards()[i];
        EXPECT_EQ(card->getParent(), Find(popup, "_nPlayer" + std::to_string(n)));
        // The markers give the places: with three players, card 0 must lie exactly on
        // "_nPlayer_3_1".
        EXPECT_EQ(card->getPosition(),
                  Find(popup, "_nPlayer_" + std::to_string(n) + "_" + std::to_string(i + 1))->getPosition());
        EXPECT_EQ(card->GetPlayerIndex(), i + 1);
        // Streamed text is evaluated when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(card->GetUnboundMembers().empty()) << card->GetUnboundMembers().front();
    }
}

INSTANTIATE_TEST_SUITE_P(Players, DecideTurnPlacesTest, ::testing::Values(2, 3, 4));

TEST_F(DecideTurnTest, TheMatchsLargestStatReachesTheTipOfItsAxis) {
    // A lord of level 60 has a stat above 100, which the graph scales down to the axis's tip.
    DecideTurnPopUp* popup = Open(2, 2, 60);
    // Starts below any possible stat, so the first one compared is taken.
    int best = -1;
    int bestAxis = 0;
    // Maps the order of the polygon's points to the order of the stats: point 1, the dice axis,
    // reads stat 4.
    const int axisStat[5] = {0, 4, 3, 2, 1};  // soldier, dice, fortress, life, building
    for (int i = 0; i < 2; ++i) {
        const DecideTurnItem::Stats stats = DecideTurnItem::StatsOf(i + 1);
        for (int a = 0; a < 5; ++a) {
            // The strict comparison keeps the first of equal stats, which decides whose axis is
            // examined below.
            if (stats.full[axisStat[a]] > best) {
                best = stats.full[axisStat[a]];
                // Card and axis are packed into one number and taken apart later by dividing by
                // 10: 13 is card 1, axis 3. This works because there are fewer than ten axes.
                bestAxis = i * 10 + a;
            }
        }
    }
    ASSERT_EQ(popup->GetGraphMaximum(), best);
    // Makes sure that level 60 really pushes a stat past 100; otherwise the scaling down would not
    // be exercised.
    ASSERT_GT(best, 100);
    DecideTurnItem* card = popup->GetCards()[bestAxis / 10];
    const char* tips[5] = {"_nodeSoldierMax", "_nodeDiceMax", "_nodeFortressMax", "_nodeLifeMax",
                           "_nodeBuildingMax"};
    // The marker and the polygon point are compared as they stand, so both have to be measured
    // from the same origin.
    const engine::Vec2 tip = Find(card, tips[bestAxis % 10])->getPosition();
    const engine::Vec2 point = card->GetCupPolygon()[bestAxis % 10];
    EXPECT_NEAR(point.x, tip.x, 1e-3);
    EXPECT_NEAR(point.y, tip.y, 1e-3);
    // A stat without a cup bonus is the same point on both polygons.
    const DecideTurnItem::Stats stats = DecideTurnItem::StatsOf(card->GetPlayerIndex());
    for (int a = 0; a < 5; ++a) {
        // The full value includes the cup bonus and the own value does not. Where they agree there
        // is no bonus, and the two outlines must meet.
        if (stats.full[axisStat[a]] == stats.own[axisStat[a]]) {
            EXPECT_EQ(card->GetCupPolygon()[a], card->GetOwnPolygon()[a]) << a;
        }
    }
}

TEST_F(DecideTurnTest, EachStatPointLiesTowardsItsAxisNameFromTheGraphsCentre) {
    // The polygon is drawn about the graph's centre: a point must head for the name of its own axis, or
    // the chart reads one stat as another (or is drawn off its axes altogether).
    DecideTurnPopUp* popup = Open(4, 1, 30);
    const char* names[5] = {"_tStaticSoldier", "_tStaticDice", "_tStaticFortress", "_tStaticLife",
                            "_tStaticBuilding"};
    for (DecideTurnItem* card : popup->GetCards()) {
        engine::Node* graph = Find(card, "_nodeStatGraph");
        ASSERT_NE(graph, nullptr);
        // The loop below indexes five points, so a shorter polygon has to end the test first.
        ASSERT_EQ(card->GetOwnPolygon().size(), 5u);
        for (int a = 0; a < 5; ++a) {
            engine::Node* name = Find(card, names[a]);
            ASSERT_NE(name, nullptr) << names[a];
            // The name label may hang under another node than the graph, so its position goes
            // through world space into the graph's own coordinates.
            const engine::Vec2 toName =
                graph->convertToNodeSpace(name->getParent()->convertToWorldSpace(name->getPosition()));
            const engine::Vec2 point = card->GetOwnPolygon()[a];
            const float pointLength = std::hypot(point.x, point.y);
            // Rejects a polygon collapsed onto the centre, and keeps the division below away from
            // zero.
            ASSERT_GT(pointLength, 1.0f) << names[a];
            const float cosine =
                (point.x * toName.x + point.y * toName.y) / (pointLength * std::hypot(toName.x, toName.y));
            // A cosine above 0.9 allows about 26 degrees of deviation. Neighbouring axes of a
            // regular five-pointed graph are 72 degrees apart, so a point drawn on the wrong axis
            // cannot pass.
            EXPECT_GT(cosine, 0.9f) << card->GetPlayerIndex() << " " << names[a] << " point " << point.x
                                    << "," << point.y << " name " << toName.x << "," << toName.y;
        }
    }
}

TEST_F(DecideTurnTest, ClosesOnceAfterTheLastOutroWithTheFirstPlayersWinningSign) {
    random_.value = 2;  // r = 3: the first player shows 3, the others 1
    DecideTurnPopUp* popup = Open(3, 2);
    harness_.clearNotifications();
    // Six card timelines of 0.6 s each, one after the other.
    harness_.stepSeconds(3.4);
    EXPECT_TRUE(Posts("PopUp").empty());
    EXPECT_EQ(popup->GetStep(), 5);
    // Brings the time to 4.4 seconds, past the end of the last timeline.
    harness_.stepSeconds(1.0);
    EXPECT_EQ(Posts("PopUp"), (std::vector<std::string>{"49"}));
    // Player 2 was passed as the first player, so his card alone shows sign 3 and the two others
    // show the losing 1.
    for (DecideTurnItem* card : popup->GetCards())
        EXPECT_EQ(FrameOf(card, "_sOredrResult"),
                  card->GetPlayerIndex() == 2 ? "UI_game_turn_3.png" : "UI_game_turn_1.png");
    // Two more seconds without a second post prove that the finished timelines do not close the
    // popup again.
    harness_.stepSeconds(2.0);
    EXPECT_EQ(Posts("PopUp").size(), 1u);
}

TEST_F(DecideTurnTest, WithoutAMatchThereIsNothingToWaitFor) {
    // Without a match there are no players to make cards for, so the popup has to close by itself
    // within half a second instead of waiting for timelines that never start.
    context_.match = nullptr;
    auto* popup = Make<DecideTurnPopUp>(POPUP_DECIDE_TURN);
    popup->SetPopUp(1, 0);
    Show(popup);
    harness_.clearNotifications();
    harness_.stepSeconds(0.5);
    EXPECT_EQ(Posts("PopUp"), (std::vector<std::string>{"49"}));
}

// ---- winning conditions

struct TextCase {
    int kind;
    // The target of the condition: how many fortresses, duels or soldiers are asked for. For kind
    // 14 it is the row of a lord.
    int value;
    // What has been reached so far, shown as the first number in "(1/4)".
    int count;
    // Some games have their own wording, so the same kind can read differently and drop its
    // progress.
    int gameId;
    const char* text;
};

class ConditionTextTest : public popup_test::MatchPopUpTest,
                          public ::testing::WithParamInterface<TextCase> {};

TEST_P(ConditionTextTest, ByKindAndGame) {
    const TextCase& c = GetParam();
    // The two names fill the brackets of kind 13. The final 3 is the number of important
    // fortresses, which is the second number in kind 2's "(2/3)".
    EXPECT_EQ(
        WinningConditionPopUp::ConditionText(c.kind, c.value, c.count, c.gameId, {"Ashford", "Oakvale"}, 3),
        c.text);
}

// Progress is a count for most kinds but a percentage for kind 11: 12500 of 50000 gives 25%. Kind
// 3 keeps its "(1/3)" in game 100 and loses it in games 101 and 1002. Kind 12 has two marks and
// therefore three pieces. Kinds 4, 15 and 16 give an empty text.
INSTANTIATE_TEST_SUITE_P(Kinds, ConditionTextTest,
                         ::testing::Values(TextCase{0, 0, 0, 5, "Bankrupt every other player"},
                                           TextCase{0, 0, 0, 101, "Be the last one standing"},
                                           TextCase{1, 4, 1, 5, "Hold 4 large fortresses^(1/4)"},
                                           TextCase{2, 0, 2, 5, "Hold every important fortress^(2/3)"},
                                           TextCase{2, 0, 0, 1004, "Take the important fortress"},
                                           TextCase{3, 3, 1, 100, "Unite 3 zones^(1/3)"},
                                           TextCase{3, 3, 0, 101, "Unite 3 neighbouring fortresses"},
                                           TextCase{3, 3, 0, 1002, "Unite three fortresses"},
                                           TextCase{4, 20, 0, 5, ""},
                                           TextCase{5, 6, 2, 5, "Hold 6 small fortresses^(2/6)"},
                                           TextCase{6, 4, 0, 5, "Hold 4 medium fortresses^(0/4)"},
                                           TextCase{7, 1, 0, 100, "Hold 1 king fortresses^(0/1)"},
                                           TextCase{7, 2, 0, 104, "Build 2 king fortresses"},
                                           TextCase{7, 1, 0, 1003, "Build a king fortress"},
                                           TextCase{8, 5, 1, 5, "Use 5 artifices^(1/5)"},
                                           TextCase{9, 3, 2, 5, "Win 3 duels^(2/3)"},
                                           TextCase{10, 3, 0, 5, "Win the casino 3 times^(0/3)"},
                                           TextCase{11, 50000, 12500, 5, "Recruit 50000 soldiers^25%"},
                                           // A target of 0 divides nothing.
                                           TextCase{11, 0, 12500, 5, "Recruit 0 soldiers^0%"},
                                           TextCase{12, 5, 2, 5, "Run^5 laps^(2/5)"},
                                           TextCase{13, 3, 0, 5, "Take [Ashford], [Oakvale]"},
                                           TextCase{14, 0, 0, 1001, "Bankrupt the enemy lord"},
                                           TextCase{15, 1, 1, 5, ""}, TextCase{16, 1, 1, 5, ""}));

TEST_F(ConditionTextTest, TheEnemyLordIsNamedByHisRow) {
    const std::string name = DataManager::Instance()->GetTable<LordData>("lord")->GetData(2)->name;
    // Value 2 names the lord's row. With value 0 in game 1001, the case above, the text speaks of
    // the enemy lord without a name.
    EXPECT_EQ(WinningConditionPopUp::ConditionText(14, 2, 0, 14, {}, 0), "Bankrupt " + name);
}

TEST_F(ConditionTextTest, TheRealConditionsAreShownEvenAfterAnEmptySlot) {
    // Kind 16 marks an unused slot. The result lists slot indexes and not kinds, so the 5 in the
    // middle is reported as slot 1.
    EXPECT_EQ(WinningConditionPopUp::ConditionSlots({16, 5, 16}), (std::vector<int>{1}));
    EXPECT_EQ(WinningConditionPopUp::ConditionSlots({16, 16, 16}), (std::vector<int>{}));
    // Kind 4 keeps its slot although its text can be empty; being unused is decided by the kind
    // alone.
    EXPECT_EQ(WinningConditionPopUp::ConditionSlots({0, 4, 2}), (std::vector<int>{0, 1, 2}));
}

struct PiecesCase {
    NOTIONALCODE language;
    std::string text;
    std::vector<std::string> pieces;
};

class ConditionPiecesTest : public popup_test::MatchPopUpTest,
                            public ::testing::WithParamInterface<PiecesCase> {};

TEST_P(ConditionPiecesTest, CutAtTheMarkInTheLanguagesOrder) {
    // Pieces takes no language of its own and follows the one the text manager has loaded, so the
    // texts are loaded again for each case.
    ASSERT_TRUE(
        TextManager::Instance()->InitializeFromJSON("strings/", "systext.kxd", GetParam().language, true));
    EXPECT_EQ(WinningConditionPopUp::Pieces(GetParam().text), GetParam().pieces);
}

// English turns two or three pieces round, so that "a^b^c" becomes c, b, a, while Korean and
// Japanese keep the written order. Four pieces stay as written even in English. Empty pieces are
// dropped: "a^^b^c" gives three, and a lone "^" gives none.
INSTANTIATE_TEST_SUITE_P(Languages, ConditionPiecesTest,
                         ::testing::Values(PiecesCase{NOTIONAL_ENG, "a^b", {"b", "a"}},
                                           PiecesCase{NOTIONAL_KOR, "a^b", {"a", "b"}},
                                           PiecesCase{NOTIONAL_ENG, "a^b^c", {"c", "b", "a"}},
                                           PiecesCase{NOTIONAL_JPN, "a^^b^c", {"a", "b", "c"}},
                                           PiecesCase{NOTIONAL_ENG, "a^b^c^d", {"a", "b", "c", "d"}},
                                           PiecesCase{NOTIONAL_ENG, "^", {}},
                                           PiecesCase{NOTIONAL_ENG, "plain", {"plain"}}));

class WinningConditionTest : public popup_test::MatchPopUpTest {
protected:
    // The popup lives for the given seconds. The last flag decides whether closing posts "59"; the
    // opening "58" comes either way.
    WinningConditionPopUp* Open(float seconds, int gameId, bool oneAtATime, bool notify) {
        auto* popup = Make<WinningConditionPopUp>(POPUP_WINNING_CONDITION);
        popup->SetPopUp(seconds, gameId, oneAtATime, {}, notify);
        Show(popup);
        return popup;
    }
    // Counts the children of the three-condition group, so it suits games with three conditions.
    static int Lines(WinningConditionPopUp* popup) {
        return static_cast<int>(Find(popup, "_nCondition_3")->getChildren().size());
    }
};

TEST_F(WinningConditionTest, OneLinePerSecondAndNoneDueAfterTheClose) {
    harness_.clearNotifications();
    WinningConditionPopUp* popup = Open(1.5f, 101, true, true);
    EXPECT_EQ(popup->GetConditionCount(), 3);
    // The first line appears on opening; the second is due after one second and the third after
    // two.
    EXPECT_EQ(Lines(popup), 1);
    EXPECT_EQ(LabelText(popup, "_tMaxTurn"), "Turn limit: 30");
    harness_.stepSeconds(1.05);
    EXPECT_EQ(Lines(popup), 2);
    // Now at 1.55 seconds, past the lifetime of 1.5 but before the third line is due.
    harness_.stepSeconds(0.5);
    EXPECT_EQ(Posts("PopUp"), (std::vector<std::string>{"58", "59"}));
    EXPECT_EQ(popup->getParent(), nullptr);
    // Runs well past the two-second mark. The popup is still read after it has closed, so a line
    // added late would be seen.
    harness_.stepSeconds(2.0);
    EXPECT_EQ(Lines(popup), 2) << "the third line was due after the close";
    EXPECT_EQ(popup->GetLinesShown(), 2);
}

TEST_F(WinningConditionTest, AllTogetherWithTheRowsTurnLimitAndASilentCloseForTheHud) {
    harness_.clearNotifications();
    WinningConditionPopUp* popup = Open(2.0f, 101, false, false);
    EXPECT_EQ(Lines(popup), 3);
    EXPECT_EQ(LabelText(popup, "_tMaxTurn"), "Turn limit: 30");
    // Game 2 has two conditions, so its lines go into the two-condition group.
    WinningConditionPopUp* stage = Open(2.0f, 2, false, false);
    EXPECT_EQ(Find(stage, "_nCondition_2")->getChildren().size(), 2u);
    EXPECT_EQ(LabelText(stage, "_tMaxTurn"), "Turn limit: 30");
    harness_.stepSeconds(2.5);
    // Two popups were opened and both have closed, but with notify off the list holds their two
    // opening codes and no "59".
    EXPECT_EQ(Posts("PopUp"), (std::vector<std::string>{"58", "58"}));
    EXPECT_EQ(popup->getParent(), nullptr);
}

TEST_F(WinningConditionTest, TheLinesShowTheirPiecesInTheTwoAndThreeLabelForms) {
    WinningConditionPopUp* popup = Open(5.0f, 4, false, true);  // "Hold 3 large fortresses^(0/3)"
    auto* line = dynamic_cast<WinningConditionItem*>(Find(popup, "_nCondition_1")->getChildren().front());
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->GetUnboundMembers().empty());
    EXPECT_TRUE(Visible(line, "_nTwoText"));
    EXPECT_FALSE(Visible(line, "_tDescription"));
    // The pieces are turned round for English, so the progress takes the first label and the
    // sentence the second.
    EXPECT_EQ(LabelText(line, "_tTwoText_1"), "(0/3)");
    EXPECT_EQ(LabelText(line, "_tTwoText_2"), "Hold 3 large fortresses");
    EXPECT_FLOAT_EQ(Find(line, "_tTwoText_1")->getPositionX(), 143.0f);
    // The place is named by the number of conditions and then by the line: "_nPos_Condition_1_1"
    // is the first line of one.
    EXPECT_EQ(line->getPosition(), Find(popup, "_nPos_Condition_1_1")->getPosition());
    WinningConditionPopUp* laps = Open(5.0f, 12, false, true);  // "Run^6 laps^(0/6)"
    auto* three = dynamic_cast<WinningConditionItem*>(Find(laps, "_nCondition_1")->getChildren().front());
    EXPECT_TRUE(Visible(three, "_nThreeText"));
    // With three pieces the order is reversed too: "Run^6 laps^(0/6)" puts the progress first and
    // "Run" last.
    EXPECT_EQ(LabelText(three, "_tthreeText_1"), "(0/6)");
    EXPECT_EQ(LabelText(three, "_tthreeText_3"), "Run");
    WinningConditionPopUp* plain = Open(5.0f, 1, false, true);
    auto* description =
        dynamic_cast<WinningConditionItem*>(Find(plain, "_nCondition_1")->getChildren().front());
    // A text without a mark is a single piece and uses the plain label instead of the two-label or
    // three-label form.
    EXPECT_TRUE(Visible(description, "_tDescription"));
    EXPECT_EQ(LabelText(description, "_tDescription"), "Bankrupt every other player");
}

TEST_F(WinningConditionTest, TheHudsOpeningFillsTheProgressAndClosesWithoutACode) {
    auto* popup = Make<WinningConditionPopUp>(POPUP_WINNING_CONDITION);
    std::vector<int> counts(16, 0);
    // The counts are indexed by the kind of condition, and kind 9 is the one about duels.
    counts[9] = 2;
    // The last argument is the game id, which is also 9 here but has nothing to do with the index
    // used above.
    ASSERT_TRUE(WinningConditionPopUp::SetUpFromHud(popup, counts, {}, 9));
    EXPECT_FALSE(WinningConditionPopUp::SetUpFromHud(layer_, counts, {}, 9));
    // The progress is already in the text before the popup is shown.
    EXPECT_EQ(popup->WinnigText(0), "Win 2 duels^(2/2)");
    harness_.clearNotifications();
    Show(popup);
    EXPECT_EQ(Find(popup, "_nCondition_1")->getChildren().size(), 1u);
    harness_.stepSeconds(2.1);
    EXPECT_EQ(popup->getParent(), nullptr);
    // Opened this way the popup closes after about two seconds and posts nothing for it; the one
    // entry comes from the opening.
    EXPECT_EQ(Posts("PopUp"), (std::vector<std::string>{"58"}));
    auto* fresh = Make<WinningConditionPopUp>(POPUP_WINNING_CONDITION);
    fresh->SetPopUp(2.0f, 9, false, {}, true);
    // A popup set up without counts starts from 0, so the progress given to the earlier one is not
    // carried over.
    EXPECT_EQ(fresh->WinnigText(0), "Win 2 duels^(0/2)");
}

}  // namespace
