// Golden rows of the match tables: every column lands in its own field.
#include <gtest/gtest.h>

#include "Common/Classes/Data/Tables/MatchTables.h"
#include "TableFixtures.h"

using namespace tables_test;

TEST(MatchTables, GameConfigGolden) {
    auto t = Build<GameConfigData>({Golden(7, {{3, "s3"}, {4, "s4"}})});
    const _GAME_CONFIG_DATA* r = t.GetData();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->id, Col(0));
    EXPECT_EQ(r->energyChargeSeconds, Col(1));
    EXPECT_EQ(r->value2, Col(2));
    EXPECT_EQ(r->text3, "s3");
    EXPECT_EQ(r->text4, "s4");
    EXPECT_EQ(r->value5, Col(5));
    EXPECT_EQ(r->reviewExcept, Col(6));
    EXPECT_EQ(t.GetReviewExcept(), Col(6));
    EXPECT_EQ(GameConfigData().GetReviewExcept(), 0);
}

TEST(MatchTables, FortressGoldenRegroupsTollsTributesAndSoldiers) {
    auto t = Build<FortressData>({Golden(17, {{1, "name"}, {14, "1"}, {15, "2"}, {16, "YELLOW"}})});
    const _FORTRESS_DATA* r = t.GetData(1);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->id, Col(0));
    EXPECT_EQ(r->name, "name");
    for (int size = 0; size < 4; ++size) {
        EXPECT_EQ(r->toll[size], Col(2 + 2 * size)) << size;
        EXPECT_EQ(r->tributePercent[size], Col(3 + 2 * size)) << size;
        EXPECT_EQ(r->soldiersNeeded[size], Col(10 + size)) << size;
    }
    EXPECT_TRUE(r->important);
    EXPECT_EQ(r->initialSize, 2);
    EXPECT_EQ(r->color, 2);
}

TEST(MatchTables, FortressByIdAndColourWords) {
    auto t = Build<FortressData>({Cells({"1001", "a"}), Cells({"2009", "b"}), Cells({"2009", "c"})});
    EXPECT_EQ(t.GetDataByIndex(2009)->name, "b");
    EXPECT_EQ(t.GetDataByIndex(77)->name, "a");
    EXPECT_FALSE(t.GetData(1)->important);
    EXPECT_EQ(t.GetData(1)->color, 4);  // short row: the colour cell is missing
    const std::pair<const char*, int> words[] = {{"RED", 0}, {"BLUE", 1}, {"YELLOW", 2}, {"GREEN", 3},
                                                 {"red", 4}, {"", 4},     {"PURPLE", 4}};
    for (const auto& w : words)
        EXPECT_EQ(FortressData::GetUserColorType(w.first), w.second) << w.first;
}

TEST(MatchTables, ArtificeGoldenReordersKindFirst) {
    auto t = Build<ArtificeData>({Golden(
        8, {{1, "name"}, {2, "offence"}, {3, "desc"}, {4, "msg"}, {6, "volcanoDefence"}, {7, "pic"}})});
    const _ARTIFICE_DATA* r = t.GetData(1);
    EXPECT_EQ(r->id, Col(0));
    EXPECT_EQ(r->kind, 1);
    EXPECT_EQ(r->name, "name");
    EXPECT_EQ(r->description, "desc");
    EXPECT_EQ(r->message, "msg");
    EXPECT_EQ(r->value5, Col(5));
    EXPECT_EQ(r->invocationTime, 7);
    EXPECT_EQ(r->image, "pic");
}

TEST(MatchTables, ArtificeKeywordsAndInvocationSearch) {
    const std::pair<const char*, int> kinds[] = {
        {"defence", 0}, {"offence", 1}, {"support", 2}, {"Defence", 3}};
    for (const auto& w : kinds)
        EXPECT_EQ(ArtificeData::GetArtificeKind(w.first), w.second) << w.first;
    const std::pair<const char*, int> times[] = {{"immediately", 0},     {"artificeDefence", 1},
                                                 {"fortressDefense", 2}, {"confliction", 3},
                                                 {"afterAction", 4},     {"revival", 5},
                                                 {"absoluteDefence", 6}, {"volcanoDefence", 7},
                                                 {"fortressDefence", 8}, {"", 8}};
    for (const auto& w : times)
        EXPECT_EQ(ArtificeData::GetInvocationTime(w.first), w.second) << w.first;
    auto t = Build<ArtificeData>({Cells({"4", "", "support", "", "", "", "afterAction"}),
                                  Cells({"1", "", "defence", "", "", "", "artificeDefence"}),
                                  Cells({"15", "", "defence", "", "", "", "artificeDefence"})});
    EXPECT_EQ(t.GetDataFromInvocationTime(0, 1)->id, 1);
    EXPECT_EQ(t.GetDataFromInvocationTime(0, 7)->id, 4);  // none: the first record
}

TEST(MatchTables, FortuneGoodHasFourValuesMisfortuneFive) {
    auto good = Build<GoodFortuneData>({Golden(8, {{1, "n"}, {2, "general_hp"}})});
    auto bad = Build<MisfortuneData>({Golden(8, {{1, "n"}, {2, "interest"}})});
    const _FORTUNE_DATA* g = good.GetData(1);
    const _FORTUNE_DATA* b = bad.GetData(1);
    EXPECT_EQ(g->id, Col(0));
    EXPECT_EQ(g->name, "n");
    EXPECT_EQ(g->effect, 3);
    EXPECT_EQ(b->effect, 1);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(g->values[i], Col(3 + i));
        EXPECT_EQ(b->values[i], Col(3 + i));
    }
    EXPECT_EQ(g->values[4], 0);
    EXPECT_EQ(b->values[4], Col(7));
    EXPECT_EQ(GoodFortuneData::GetEffectType("military"), 0);
    EXPECT_EQ(MisfortuneData::GetEffectType("hp"), 2);
    EXPECT_EQ(MisfortuneData::GetEffectType("HP"), 4);
}

TEST(MatchTables, FortuneDiceGoldenRegroupsFaces) {
    std::map<int, std::string> cells{{19, "img"}, {20, "name"}, {21, "desc"},
                                     {23, "cap"}, {24, "CASH"}, {26, "cash"}};
    const char* kinds[] = {"draw", "movement", "onemore", "goodfortune", "poison", "nothing"};
    for (int f = 0; f < 6; ++f) {
        cells[1 + 3 * f] = kinds[f];
        cells[3 + 3 * f] = f == 0 ? "0.25" : std::to_string(f) + ".5";
    }
    auto t = Build<FortuneDiceData>({Golden(28, cells)});
    const _FORTUNEDICE_DATA* r = t.GetData(1);
    EXPECT_EQ(r->id, Col(0));
    EXPECT_EQ(r->image, "img");
    EXPECT_EQ(r->name, "name");
    EXPECT_EQ(r->description, "desc");
    const int kindValues[] = {0, 1, 2, 3, 7, 8};
    for (int f = 0; f < 6; ++f) {
        EXPECT_EQ(r->faceKind[f], kindValues[f]) << f;
        EXPECT_EQ(r->faceValue[f], Col(2 + 3 * f)) << f;
    }
    const float chances[] = {0.25f, 1.5f, 2.5f, 3.5f, 4.5f, 5.5f};
    for (int f = 0; f < 6; ++f)
        EXPECT_EQ(r->faceChance[f], chances[f]) << f;
    EXPECT_EQ(r->cupBoostFace, Col(22));
    EXPECT_EQ(r->caption, "cap");
    EXPECT_EQ(r->firstCostType, 1);
    EXPECT_EQ(r->firstPrice, Col(25));
    EXPECT_EQ(r->secondCostType, 10);  // lower-case "cash" is not in the map
    EXPECT_EQ(r->secondPrice, Col(27));
}

TEST(MatchTables, FortuneDiceTextInIntegerColumnIsZero) {
    auto t = Build<FortuneDiceData>({Cells({"3", "movement", "abc", "0.25"})});
    EXPECT_EQ(t.GetData(1)->faceValue[0], 0);
    EXPECT_EQ(t.GetData(1)->faceChance[0], 0.25f);
    EXPECT_EQ(t.GetData(1)->faceKind[5], 8);  // missing cells
}

TEST(MatchTables, BattlePatternsStopAtTheFirstEmptyCell) {
    auto siege = Build<BattlePatternSiegeData>(
        {Cells({"1", "a", "b", "", "d", "e"}), Cells({"2", "a", "b", "c", "d", "e", "f"}), Cells({"3"})});
    EXPECT_EQ(siege.GetData(1)->patterns, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(siege.GetData(2)->patterns, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    EXPECT_TRUE(siege.GetData(3)->patterns.empty());

    auto duel = Build<BattlePatternManToManData>(
        {Golden(9, {{2, "win"}, {4, "even"}, {5, "normal"}, {6, ""}, {7, "critical"}, {8, "x"}}),
         Golden(8, {{2, "lose"}, {4, "w"}, {5, "x"}, {6, "y"}, {7, "z"}})});
    const _BATTLEPATTERN_MANTOMAN_DATA* r = duel.GetData(1);
    EXPECT_EQ(r->id, Col(0));
    EXPECT_EQ(r->gapLevel, Col(1));
    EXPECT_EQ(r->result, "win");
    EXPECT_EQ(r->value3, Col(3));
    EXPECT_EQ(r->patterns, (std::vector<std::string>{"even", "normal"}));
    EXPECT_EQ(duel.GetData(2)->patterns, (std::vector<std::string>{"w", "x", "y", "z"}));
}

TEST(MatchTables, SmallIntegerTablesGolden) {
    auto vars = Build<BattleVarsData>({Golden(4)});
    EXPECT_EQ(vars.GetData(1)->volcanoDamagePercent, Col(0));
    EXPECT_EQ(vars.GetData(1)->lapSalary, Col(1));
    EXPECT_EQ(vars.GetData(1)->value2, Col(2));
    EXPECT_EQ(vars.GetData(1)->value3, Col(3));
    auto evenOdd = Build<EvenOddPriceData>({Golden(2)});
    EXPECT_EQ(evenOdd.GetData(1)->id, Col(0));
    EXPECT_EQ(evenOdd.GetData(1)->price, Col(1));
    auto chest = Build<TreasureChestData>({Golden(2)});
    EXPECT_EQ(chest.GetData(1)->id, Col(0));
    EXPECT_EQ(chest.GetData(1)->icon, Col(1));
    auto buff = Build<NationalbuffData>({Golden(3)});
    EXPECT_EQ(buff.GetData(1)->id, Col(0));
    EXPECT_EQ(buff.GetData(1)->generalCount, Col(1));
    EXPECT_EQ(buff.GetData(1)->bonusPercent, Col(2));
    auto voice = Build<VoiceTypeData>({Golden(6)});
    const _VOICE_TYPE_DATA* v = voice.GetData(1);
    EXPECT_EQ(v->id, Col(0));
    EXPECT_EQ(v->happy, Col(1));
    EXPECT_EQ(v->sad, Col(2));
    EXPECT_EQ(v->please, Col(3));
    EXPECT_EQ(v->angry, Col(4));
    EXPECT_EQ(v->surprise, Col(5));
    auto emoticon = Build<RoomEmoticonData>({Golden(2, {{1, "hi"}})});
    EXPECT_EQ(emoticon.GetData(1)->id, Col(0));
    EXPECT_EQ(emoticon.GetData(1)->name, "hi");
    auto bg = Build<BGImageData>({Golden(3, {{2, "bg.png"}})});
    EXPECT_EQ(bg.GetData(9)->id, Col(0));
    EXPECT_EQ(bg.GetData(9)->mapId, Col(1));
    EXPECT_EQ(bg.GetData(9)->image, "bg.png");
}

TEST(MatchTables, NationalBuffByGeneralCount) {
    auto t =
        Build<NationalbuffData>({Cells({"1", "3", "5"}), Cells({"2", "4", "8"}), Cells({"3", "5", "12"})});
    EXPECT_EQ(t.GetDataToGneralCount(1)->id, 1);  // below the first count: no search
    EXPECT_EQ(t.GetDataToGneralCount(3)->id, 1);
    EXPECT_EQ(t.GetDataToGneralCount(5)->id, 3);
    EXPECT_EQ(t.GetDataToGneralCount(9)->id, 1);
    EXPECT_EQ(NationalbuffData().GetDataToGneralCount(3), nullptr);
}

TEST(MatchTables, BackgroundByMapTakesTheLast) {
    auto t = Build<BGImageData>({Cells({"1", "0", "a"}), Cells({"2", "5", "b"}), Cells({"3", "5", "c"})});
    EXPECT_EQ(t.GetDataFromMapID(5)->image, "c");
    EXPECT_EQ(t.GetDataFromMapID(6)->image, "a");
}

TEST(MatchTables, ScenarioChancesAndTheirSum) {
    auto t = Build<ScenarioArtificeChanceData>(
        {Cells({"7", "0.25", "0.5"}), Cells({"2", "0.1", "0.2", "0.3", "0.4"})});
    EXPECT_EQ(t.GetData(7)->chances, (std::vector<float>{0.25f, 0.5f}));
    EXPECT_EQ(t.GetMaxPercent(7), 0.75f);
    EXPECT_EQ(t.GetMaxPercent(2), ((0.1f + 0.2f) + 0.3f) + 0.4f);
    EXPECT_EQ(t.GetData(1)->id, 7);  // not an id: position 1
    EXPECT_EQ(ScenarioArtificeChanceData().GetMaxPercent(1), 0.0f);

    auto third =
        Build<ScenarioThirdDiceChanceData>({Cells({"1", "0.5", "0.25", "0.125", "1", "2", "3", "9"})});
    EXPECT_EQ(third.GetData(1)->chances, (std::vector<float>{0.5f, 0.25f, 0.125f, 1.0f, 2.0f, 3.0f}));
}

TEST(MatchTables, SingleScenarioFullRowRegroupsSeatsConditionsAndRewards) {
    std::map<int, std::string> cells{{1, "t1"},
                                     {2, "t2"},
                                     {3, "map/board_01.tmx"},
                                     {4, "t4"},
                                     {5, "t5"},
                                     {6, "t6"},
                                     {7, "1"},
                                     {12, "GREEN"},
                                     {29, "LEVEL"},
                                     {31, "KINGFORTRESS"},
                                     {33, "TURN"},
                                     {35, "NONE"},
                                     {42, "t42"},
                                     {43, "t43"},
                                     {44, "t44"},
                                     {45, "t45"},
                                     {74, "t74"}};
    const char* positions[] = {"LEFTTOP", "RIGHTTOP", "RIGHTBOTTOM", "LEFTBOTTOM"};
    for (int s = 0; s < 4; ++s)
        cells[16 + 4 * s] = positions[s];
    const char* rewards[] = {"LORD", "CUBE", "FLAG", "nothing", "ELIXIR"};
    for (int g = 0; g < 5; ++g)
        cells[48 + 5 * g] = rewards[g];
    auto t = Build<SingleScenarioData>({Golden(76, cells)});
    const _SINGLESCENARIO_DATA* r = t.GetData(1);
    EXPECT_EQ(r->id, Col(0));
    EXPECT_EQ(r->title, "t1");
    EXPECT_EQ(r->description, "t2");
    EXPECT_EQ(r->mapFile, "map/board_01.tmx");
    EXPECT_EQ(r->text4, "t4");
    EXPECT_EQ(r->text5, "t5");
    EXPECT_EQ(r->text6, "t6");
    EXPECT_EQ(r->kind, 1);
    EXPECT_EQ(r->recommendPlayerNum, Col(8));
    EXPECT_EQ(r->playerNum, Col(9));
    EXPECT_EQ(r->matchPlayerNum, Col(10));
    EXPECT_EQ(r->turnLimit, Col(11));
    EXPECT_EQ(r->userColor, 3);
    for (int s = 0; s < 4; ++s) {
        EXPECT_EQ(r->seatLord[s], Col(13 + 4 * s)) << s;
        EXPECT_EQ(r->seatSoldiers[s], Col(14 + 4 * s)) << s;
        EXPECT_EQ(r->seatDice[s], Col(15 + 4 * s)) << s;
        EXPECT_EQ(r->seatUiPosition[s], s) << s;
    }
    EXPECT_EQ(r->openCondition, 0);
    EXPECT_EQ(r->openValue, Col(30));
    const int conditions[] = {7, 4, 16};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(r->winningCondition[i], conditions[i]) << i;
        EXPECT_EQ(r->winningValue[i], Col(32 + 2 * i)) << i;
    }
    EXPECT_EQ(r->value37, Col(37));
    EXPECT_EQ(r->thirdDiceChanceId, Col(38));
    EXPECT_EQ(r->userArtificeChanceId, Col(39));
    EXPECT_EQ(r->otherArtificeChanceId, Col(40));
    EXPECT_EQ(r->aiPolicy, Col(41));
    EXPECT_EQ(r->text42, "t42");
    EXPECT_EQ(r->text43, "t43");
    EXPECT_EQ(r->text44, "t44");
    EXPECT_EQ(r->text45, "t45");
    EXPECT_EQ(r->value46, Col(46));
    EXPECT_EQ(r->value47, Col(47));
    const int kinds[] = {0, 6, 10, 11, 9};
    for (int g = 0; g < 5; ++g) {
        EXPECT_EQ(r->rewardKind[g], kinds[g]) << g;
        EXPECT_EQ(r->rewardValue1[g], Col(49 + 5 * g)) << g;
        EXPECT_EQ(r->rewardValue2[g], Col(50 + 5 * g)) << g;
        EXPECT_EQ(r->rewardValue3[g], Col(51 + 5 * g)) << g;
    }
    EXPECT_EQ(r->value73, Col(73));
    EXPECT_EQ(r->text74, "t74");
    EXPECT_EQ(r->value75, Col(75));
}

TEST(MatchTables, SingleScenarioEmptySeatCellsAreZero) {
    auto t = Build<SingleScenarioData>({Golden(76, {{13, ""}, {14, ""}, {15, ""}, {16, ""}})});
    EXPECT_EQ(t.GetData(1)->seatLord[0], 0);
    EXPECT_EQ(t.GetData(1)->seatSoldiers[0], 0);
    EXPECT_EQ(t.GetData(1)->seatDice[0], 0);
    EXPECT_EQ(t.GetData(1)->seatUiPosition[0], 4);
}

TEST(MatchTables, SingleScenarioLookupsAndCounts) {
    // id, kind in column 7, recommend in 8, match players in 10
    auto row = [](const char* id, const char* kind, const char* recommend, const char* players) {
        return Golden(76, {{0, id}, {7, kind}, {8, recommend}, {10, players}});
    };
    auto t = Build<SingleScenarioData>({row("1", "1", "3", "3"), row("1001", "2", "3", "3"),
                                        row("101", "0", "2", "4"), row("102", "0", "4", "3"),
                                        row("103", "0", "4", "3")});
    EXPECT_EQ(t.GetDataByPlayerNum(3)->id, 102);  // skips the single-player and tutorial rows
    EXPECT_EQ(t.GetDataByPlayerNum(2)->id, 1);
    EXPECT_EQ(t.GetDataByRecommendPlayerNum(4)->id, 102);
    EXPECT_EQ(t.GetDataByRecommendPlayerNum(3)->id, 1);
    EXPECT_EQ(t.GetDataByIndex(1001)->id, 1001);
    EXPECT_EQ(t.GetDataByIndex(5)->id, 1);
    EXPECT_EQ(t.GetSingleScenarioCount(), 1);
    EXPECT_EQ(t.GetTutorialScenarioCount(), 1);
}

TEST(MatchTables, ScenarioKeywordMaps) {
    const char* conditions[] = {"BANKRUPTCY",
                                "LARGEFORTRESS",
                                "IMPORTANTFORTRESS",
                                "NEARTHREEFORTRESS",
                                "TURN",
                                "SMALLFORTRESS",
                                "MIDDLEFORTRESS",
                                "KINGFORTRESS",
                                "ARTIFICE",
                                "MTOMBATTLE",
                                "CASINO",
                                "RECRUITMILITARY",
                                "RUNLAP",
                                "DESPOILFORTRESS",
                                "BANKRUPTCYTARGET"};
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(SingleScenarioData::GetWinningCondition(conditions[i]), i);
    EXPECT_EQ(SingleScenarioData::GetWinningCondition("turn"), 16);
    EXPECT_EQ(SingleScenarioData::GetWinningCondition(""), 16);
    const char* rewards[] = {"LORD", "GENERAL", "COIN",  "CASH",   "ENERGY", "LORD_PACK",
                             "CUBE", "PEACH",   "GLAZE", "ELIXIR", "FLAG"};
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(SingleScenarioData::GetRewardType(rewards[i]), i);
    EXPECT_EQ(SingleScenarioData::GetRewardType("JADE"), 11);
    EXPECT_EQ(SingleScenarioData::GetOpenCondition("LEVEL"), 0);
    EXPECT_EQ(SingleScenarioData::GetOpenCondition("level"), 2);
    EXPECT_EQ(SingleScenarioData::GetUiPosition("CENTER"), 4);
    EXPECT_EQ(SingleScenarioData::GetUserColorType("BLUE"), 1);
}

TEST(MatchTables, SystemTutorialGoldenAndLookups) {
    auto t = Build<SystemTutorialData>(
        {Golden(9, {{1, "S2SELECTATTACKER5"}, {4, "3"}, {5, "12,-40"}, {7, "s7"}, {8, "s8"}}),
         Cells({"2", "START", "1", "0", "0", "bad"}), Cells({"3", "START", "2"}),
         Cells({"4", "START", "2", "9", "1", "320, 48.5"}), Cells({"5", "SUMMARY", "1", "0", "1", "1,2,3"})});
    const _SYSTEMTUTORIAL_DATA* r = t.GetData(1);
    EXPECT_EQ(r->id, Col(0));
    EXPECT_EQ(r->type, 60);
    EXPECT_EQ(r->step, Col(2));
    EXPECT_EQ(r->displayMode, Col(3));
    EXPECT_TRUE(r->textBox);
    EXPECT_EQ(r->pointX, 12.0f);
    EXPECT_EQ(r->pointY, -40.0f);
    EXPECT_EQ(r->pictureNumber, Col(6));
    EXPECT_EQ(r->title, "s7");
    EXPECT_EQ(r->content, "s8");
    EXPECT_FALSE(t.GetData(2)->textBox);
    EXPECT_EQ(t.GetData(2)->pointX, 0.0f);  // "bad": no comma
    EXPECT_EQ(t.GetData(3)->pointY, 0.0f);  // missing cell
    EXPECT_TRUE(t.GetData(4)->textBox);
    // The point rule reads two integer tokens: 48.5 reads as 48, and three tokens give (0, 0).
    EXPECT_EQ(t.GetData(4)->pointX, 320.0f);
    EXPECT_EQ(t.GetData(4)->pointY, 48.0f);
    EXPECT_EQ(t.GetData(5)->pointX, 0.0f);
    EXPECT_EQ(t.GetData(5)->pointY, 0.0f);
    EXPECT_EQ(t.GetData(0, 2)->id, 3);
    EXPECT_EQ(t.GetData(0, 7)->id, Col(0));
    EXPECT_EQ(t.GetCountFromType(0), 3);
    EXPECT_EQ(t.GetCountFromType(5), 0);
}

TEST(MatchTables, SystemTutorialWords) {
    const std::pair<const char*, int> words[] = {{"START", 0},
                                                 {"LEVELUP", 24},
                                                 {"GOTOCHANGELORD1", 25},
                                                 {"FINISHCUBE", 41},
                                                 {"DECIDETURN2", 45},
                                                 {"S2MANAGEFORTRESS", 47},
                                                 {"S2SELECTATTACKER", 56},
                                                 {"S2SELECTATTACKER7", 62},
                                                 {"GAMEROOMUI", 71},
                                                 {"START3", 74},
                                                 {"SCENARIO3", 79},
                                                 {"S3_ARTIFICE3_SELECT", 87},
                                                 {"N_WELCOME_NEWBIE", 89},
                                                 {"N_GOTO_CHANGE_GENERAL", 107},
                                                 {"FIRSTDICE_CLICK", 108},
                                                 {"S3_SELECTGENERAL1", 151},
                                                 {"start", -1},
                                                 {"", -1}};
    for (const auto& w : words)
        EXPECT_EQ(SystemTutorialData::GetTutorialType(w.first), w.second) << w.first;
}

TEST(MatchTables, TutorialQuizGolden) {
    auto t = Build<TutorialQuizData>({Golden(7, {{1, "q"}, {3, "a1"}, {4, "a2"}, {5, "a3"}})});
    const _TUTORIALQUIZ_DATA* r = t.GetData(1);
    EXPECT_EQ(r->id, Col(0));
    EXPECT_EQ(r->question, "q");
    EXPECT_EQ(r->gold, Col(2));
    EXPECT_EQ(r->answer[0], "a1");
    EXPECT_EQ(r->answer[1], "a2");
    EXPECT_EQ(r->answer[2], "a3");
    EXPECT_EQ(r->rightAnswer, Col(6));
}
