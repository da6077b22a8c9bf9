// Golden rows and lookups of the card, item and shop tables.
#include <gtest/gtest.h>

#include "Common/Classes/Data/Tables/CardTables.h"
#include "TableFixtures.h"

using namespace tables_test;

TEST(CardTables, LordGolden) {
    auto t = Build<LordData>(
        {Golden(32, {{2, "name"}, {22, "res"}, {23, "1"}, {24, "POISON_GARDEN"}, {26, "2"}})});
    const _LORD_DATA* r = t.GetData(1);
    EXPECT_EQ(r->id, Col(0));
    EXPECT_EQ(r->uniqueId, Col(1));
    EXPECT_EQ(r->name, "name");
    EXPECT_EQ(r->grade, Col(3));
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(r->baseStat[i], Col(4 + i)) << i;
        EXPECT_EQ(r->statUpKey[i], Col(9 + i)) << i;
        EXPECT_EQ(r->defaultGeneral[i], Col(14 + i)) << i;
    }
    EXPECT_EQ(r->voiceType, Col(19));
    EXPECT_EQ(r->value20, Col(20));
    EXPECT_EQ(r->value21, Col(21));
    EXPECT_EQ(r->resourceName, "res");
    EXPECT_TRUE(r->flag23);
    EXPECT_EQ(r->passiveType, 13);
    EXPECT_EQ(r->passiveValue, Col(25));
    EXPECT_TRUE(r->materialOnly);
    EXPECT_EQ(r->value27, Col(27));
    EXPECT_EQ(r->value28, Col(28));
    EXPECT_EQ(r->lapBonusKind, Col(29));
    EXPECT_EQ(r->value30, Col(30));
    EXPECT_EQ(r->nation, Col(31));
}

TEST(CardTables, LordFlagsAndLookups) {
    auto t = Build<LordData>(
        {Cells({"1", "7", "a", "1"}), Cells({"2", "7", "b", "2"}), Cells({"3", "7", "c", "2"})});
    EXPECT_FALSE(t.GetData(1)->flag23);
    EXPECT_EQ(t.GetData(7, 2)->name, "b");
    EXPECT_EQ(t.GetData(7, 9)->name, "a");
    auto flags = Build<LordData>({Golden(27, {{23, "2"}, {26, "0"}})});
    EXPECT_FALSE(flags.GetData(1)->flag23);  // equal to one only
    EXPECT_FALSE(flags.GetData(1)->materialOnly);
    const char* passives[] = {"DICE_MILITARY",
                              "USER_CONFLICTION",
                              "INTEREST_BONUS",
                              "RANDOM_PROPERTY",
                              "CASINO_BONUS",
                              "SIEGE_DAMAGE_BONUS",
                              "PROPERTY_BONUS",
                              "LAST_INTEREST_BONUS",
                              "IGNORE_MISFORTUNE",
                              "MANTOMAN_INFINITE_HEALTH",
                              "INCREASE_HEALTH_DICE_FORTUNE",
                              "INCREASE_RUNLAP",
                              "RECRUITING_BONUS",
                              "POISON_GARDEN",
                              "LIBRARY_DOUBLE"};
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(LordData::GetPassiveType(passives[i]), i);
    EXPECT_EQ(LordData::GetPassiveType("dice_military"), 15);
}

TEST(CardTables, LordStatUpAndExpLord) {
    auto up = Build<LordStatUpData>({Golden(4), Cells({"3", "2", "0", "9"}), Cells({"3", "2", "0", "10"})});
    EXPECT_EQ(up.GetData(1)->key, Col(0));
    EXPECT_EQ(up.GetData(1)->level, Col(1));
    EXPECT_EQ(up.GetData(1)->value2, Col(2));
    EXPECT_EQ(up.GetData(1)->increase, Col(3));
    EXPECT_EQ(up.GetData(3, 2)->increase, 9);
    EXPECT_EQ(up.GetData(3, 5)->increase, Col(3));

    auto golden = Build<ExpLordData>({Golden(4)});
    EXPECT_EQ(golden.GetData(1)->grade, Col(0));
    EXPECT_EQ(golden.GetData(1)->level, Col(1));
    EXPECT_EQ(golden.GetData(1)->expNeeded, Col(2));
    EXPECT_EQ(golden.GetData(1)->span, Col(3));
}

TEST(CardTables, ExpLordLevelFromNeed) {
    std::vector<tagValueSet> rows;
    const char* needs[] = {"10", "30", "60", "100", "150"};
    for (int level = 1; level <= 5; ++level)
        rows.push_back(Cells({"2", std::to_string(level), needs[level - 1], "0"}));
    rows.push_back(Cells({"3", "1", "0", "0"}));
    auto t = Build<ExpLordData>(rows);
    const std::pair<int, int> cases[] = {{0, 0},  {9, 0},   {10, 1},  {59, 2},
                                         {60, 3}, {149, 4}, {150, 5}, {99999, 5}};
    for (const auto& c : cases)
        EXPECT_EQ(t.GetLevelFromNeed(2, c.first), c.second) << c.first;
    EXPECT_EQ(t.GetLevelFromNeed(9, 1000), 0);
    EXPECT_EQ(t.GetMaxLevelFromGrade(2), 5);
    EXPECT_EQ(t.GetMaxLevelFromGrade(4), 0);
    EXPECT_TRUE(t.GetIsExistData(3, 1));
    EXPECT_FALSE(t.GetIsExistData(3, 2));
    EXPECT_EQ(t.GetData(2, 4)->expNeeded, 100);
    EXPECT_EQ(t.GetData(2, 6)->expNeeded, 10);
}

TEST(CardTables, PlainIntegerTablesKeepColumnOrder) {
    auto user = Build<ExpUserData>({Golden(9)});
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(user.GetData(1)->values[i], Col(i));
    auto train = Build<GeneralTrainData>({Golden(11)});
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(train.GetData(Col(0))->values[i], Col(i));
    auto trainMax = Build<GeneralTrainMaxData>({Golden(6)});
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(trainMax.GetData(1)->values[i], Col(i));
    auto promotion = Build<GeneralPromotionData>({Golden(6)});
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(promotion.GetData(1)->values[i], Col(i));
    auto cupLevel = Build<CupLevelData>({Golden(3)});
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(cupLevel.GetData(1)->values[i], Col(i));
    auto bonus = Build<PromotionBonusData>({Golden(5)});
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(bonus.GetData(1)->values[i], Col(i));
    auto mix = Build<MixCostData>({Golden(2)});
    EXPECT_EQ(mix.GetData(0)->id, Col(0));
    EXPECT_EQ(mix.GetData(0)->coin, Col(1));
    auto energy = Build<ChargeEnergyData>({Golden(2)});
    EXPECT_EQ(energy.GetData(1)->cashPrice, Col(0));
    EXPECT_EQ(energy.GetData(1)->energy, Col(1));
}

TEST(CardTables, GeneralGoldenAndNonameFlag) {
    auto t = Build<GeneralData>(
        {Golden(21, {{0, "7"}, {2, "name"}, {9, "res"}, {10, "weapon"}, {14, "1"}, {15, "1"}}),
         Golden(21, {{0, "8"}, {9, "noname_03"}, {14, "7"}, {15, "0"}})});
    const _GENERAL_DATA* r = t.GetData(7);
    EXPECT_EQ(r->id, 7);
    EXPECT_EQ(r->unlockLevel, Col(1));
    EXPECT_EQ(r->name, "name");
    EXPECT_EQ(r->hp, Col(3));
    EXPECT_EQ(r->strength, Col(4));
    EXPECT_EQ(r->intellect, Col(5));
    EXPECT_EQ(r->rageHp, Col(6));
    EXPECT_EQ(r->rageStrength, Col(7));
    EXPECT_EQ(r->rageIntellect, Col(8));
    EXPECT_EQ(r->resourceName, "res");
    EXPECT_EQ(r->weapon, "weapon");
    EXPECT_EQ(r->horse, Col(11));
    EXPECT_EQ(r->voice, Col(12));
    EXPECT_EQ(r->value13, Col(13));
    EXPECT_TRUE(r->female);
    EXPECT_TRUE(r->libraryDouble);
    EXPECT_EQ(r->value16, Col(16));
    EXPECT_EQ(r->value17, Col(17));
    EXPECT_EQ(r->value18, Col(18));
    EXPECT_EQ(r->value19, Col(19));
    EXPECT_EQ(r->nation, Col(20));
    EXPECT_FALSE(r->noname);
    EXPECT_TRUE(t.GetData(8)->noname);
    EXPECT_FALSE(t.GetData(8)->female);
    EXPECT_FALSE(t.GetData(8)->libraryDouble);
}

TEST(CardTables, GeneralTrainNewGoldenAndLevels) {
    auto golden = Build<GeneralTrainNewData>({Golden(9)});
    const _GENERALTRAIN_NEW_DATA* g = golden.GetData(Col(1));
    EXPECT_EQ(g->generalClass, Col(0));
    EXPECT_EQ(g->level, Col(1));
    EXPECT_EQ(g->hpBonus, Col(2));
    EXPECT_EQ(g->strengthBonus, Col(3));
    EXPECT_EQ(g->intellectBonus, Col(4));
    EXPECT_EQ(g->expStart, Col(5));
    EXPECT_EQ(g->expGap, Col(6));
    EXPECT_EQ(g->composeCoin, Col(7));
    EXPECT_EQ(g->value8, Col(8));

    // class 2: gaps 10, 20, 30 for levels 1..3
    auto t = Build<GeneralTrainNewData>(
        {Cells({"2", "1", "0", "0", "0", "0", "10"}), Cells({"2", "2", "0", "0", "0", "0", "20"}),
         Cells({"2", "3", "0", "0", "0", "0", "30"}), Cells({"5", "1", "0", "0", "0", "0", "0"})});
    const std::pair<int, int> cases[] = {{0, 1}, {9, 1}, {10, 2}, {29, 2}, {30, 3}, {1000000, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(t.GetLevel(2, c.first), c.second) << c.first;
    EXPECT_EQ(t.GetLevel(5, 100), 1);  // a single level with a 0 gap stops there
    EXPECT_EQ(t.GetLevel(9, 100), 1);  // a class without records
    EXPECT_EQ(t.GetExpGap(2, 2), 20);
    EXPECT_EQ(t.GetExpGap(2, 4), 0);
    EXPECT_EQ(t.GetMaxLevelFromGrade(2), 3);
    EXPECT_EQ(t.GetMaxLevelFromGrade(3), 0);
    EXPECT_EQ(t.GetData(2, 3)->expGap, 30);
    EXPECT_EQ(t.GetData(2, 9)->expGap, 10);
}

TEST(CardTables, ChargeComposeAndCostWords) {
    auto charge = Build<GeneralChargeData>(
        {Golden(3, {{0, "peach"}}), Cells({"cash", "1", "2"}), Cells({"cash", "3", "4"})});
    EXPECT_EQ(charge.GetData(9)->value1, Col(1));
    EXPECT_EQ(charge.GetData(9)->value2, Col(2));
    EXPECT_EQ(charge.GetData(1)->value1, 3);    // style D: the last
    EXPECT_EQ(charge.GetData(0)->costType, 9);  // none is coin: the first
    EXPECT_EQ(GeneralChargeData::GetCostType("coin"), 0);
    EXPECT_EQ(GeneralChargeData::GetCostType("jade"), 10);

    auto compose = Build<ComposeCostData>({Golden(9)});
    const _COMPOSE_COST_DATA* c = compose.GetData(Col(0));
    EXPECT_EQ(c->grade, Col(0));
    EXPECT_EQ(c->composeCoinPerLevel, Col(1));
    EXPECT_EQ(c->sameMaterialExp, Col(2));
    EXPECT_EQ(c->otherMaterialExp, Col(3));
    EXPECT_EQ(c->promotionCoin, Col(4));
    EXPECT_EQ(c->promotionCash, Col(5));
    EXPECT_EQ(c->salePricePerLevel, Col(6));
    EXPECT_EQ(c->promotable, Col(7));
    EXPECT_EQ(c->rageSlotCount, Col(8));
}

TEST(CardTables, CubeRewardGroups) {
    auto golden = Build<CubeData>({Golden(12, {{1, "n"}, {3, "img"}, {7, "JADE"}, {11, "txt"}})});
    const _CUBE_DATA* g = golden.GetData(1);
    EXPECT_EQ(g->id, Col(0));
    EXPECT_EQ(g->name, "n");
    EXPECT_EQ(g->grade, Col(2));
    EXPECT_EQ(g->image, "img");
    EXPECT_EQ(g->jadePrice, Col(4));
    EXPECT_EQ(g->goldPrice, Col(5));
    EXPECT_EQ(g->openSeconds, Col(6));
    ASSERT_EQ(g->rewards.size(), 1u);
    EXPECT_EQ(g->rewards[0].kind, 13);
    EXPECT_EQ(g->rewards[0].id, Col(8));
    EXPECT_EQ(g->rewards[0].amount, Col(9));
    EXPECT_EQ(g->rewards[0].value, Col(10));
    EXPECT_EQ(g->rewards[0].text, "txt");

    // 22 cells: three groups at 7, 12, 17; the unknown word of the second is left out.
    auto t = Build<CubeData>({Golden(22, {{7, "COIN"}, {12, "MYSTERY"}, {17, "LORD"}}),
                              Golden(9, {{7, "CUBE"}})});  // a group cut short by the row's end
    const _CUBE_DATA* r = t.GetData(1);
    ASSERT_EQ(r->rewards.size(), 2u);
    EXPECT_EQ(r->rewards[0].kind, 0);
    EXPECT_EQ(r->rewards[1].kind, 3);
    EXPECT_EQ(r->rewards[1].id, Col(18));
    EXPECT_EQ(r->rewards[1].text, std::to_string(Col(21)));
    ASSERT_EQ(t.GetData(2)->rewards.size(), 1u);
    EXPECT_EQ(t.GetData(2)->rewards[0].kind, 5);
    EXPECT_EQ(t.GetData(2)->rewards[0].amount, 0);
    const std::pair<const char*, int> words[] = {
        {"COIN", 0},  {"CASH", 1},    {"ENERGY", 2}, {"LORD", 3},   {"LORD_PACK", 4}, {"CUBE", 5},
        {"PEACH", 9}, {"ELIXIR", 10}, {"FLAG", 11},  {"GLAZE", 12}, {"JADE", 13},     {"coin", 14}};
    for (const auto& w : words)
        EXPECT_EQ(CubeData::GetRewardType(w.first), w.second) << w.first;
}

TEST(CardTables, CupGoldenAndUpgradeSteps) {
    auto cup = Build<CupData>({Golden(12, {{2, "n"}, {3, "s3"}, {4, "s4"}}), Golden(8, {{6, ""}})});
    const _CUP_DATA* c = cup.GetData(1);
    EXPECT_EQ(c->id, Col(0));
    EXPECT_EQ(c->value, Col(1));
    EXPECT_EQ(c->name, "n");
    EXPECT_EQ(c->text3, "s3");
    EXPECT_EQ(c->text4, "s4");
    EXPECT_EQ(c->imageNumber, Col(5));
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(c->bonus[i], Col(6 + i)) << i;
    EXPECT_EQ(cup.GetData(2)->bonus[0], 0);
    EXPECT_EQ(cup.GetData(2)->bonus[2], 0);

    auto golden = Build<CupUpgradeData>({Golden(7)});
    const _CUP_UPGRADE_DATA* u = golden.GetData(Col(0));
    EXPECT_EQ(u->grade, Col(0));
    EXPECT_EQ(u->shownValue, Col(1));
    EXPECT_EQ(u->value2, Col(2));
    EXPECT_EQ(u->statPercent, Col(3));
    EXPECT_EQ(u->coinCost, Col(4));
    EXPECT_EQ(u->glazeCost, Col(5));
    EXPECT_EQ(u->effectStep, Col(6));

    auto t =
        Build<CupUpgradeData>({Cells({"0", "", "", "", "", "", "0"}), Cells({"1", "", "", "", "", "", "1"}),
                               Cells({"3", "", "", "", "", "", "1"}), Cells({"2", "", "", "", "", "", "1"})});
    EXPECT_EQ(t.GetMaxGrade(), 3);
    EXPECT_EQ(t.GetMinLevelForEffectStep(1), 1);
    EXPECT_EQ(t.GetMaxLevelForEffectStep(1), 3);
    EXPECT_EQ(t.GetMinLevelForEffectStep(5), 0);
    EXPECT_EQ(t.GetMaxLevelForEffectStep(5), 0);
    EXPECT_EQ(CupUpgradeData().GetMaxGrade(), 0);
}

TEST(CardTables, ItemColourGoldenAndWords) {
    auto t = Build<ItemColorData>({Golden(7, {{0, "super_redHorse"}})});
    EXPECT_EQ(t.GetData(17)->type, 17);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(t.GetData(17)->values[i], Col(1 + i));
    const char* words[] = {
        "cash",      "coin",      "life",        "jade",           "peach",  "pill",       "exp",
        "quick",     "lucky",     "chance",      "strategy",       "dogged", "militiaman", "redHorse",
        "card_gold", "card_coin", "super_lucky", "super_redHorse", "glaze",  "lordpack",   "flag",
        "cube_1",    "cube_2",    "cube_3",      "cube_4",         "cube_5"};
    for (int i = 0; i < 26; ++i)
        EXPECT_EQ(ItemColorData::GetType(words[i]), i) << words[i];
    EXPECT_EQ(ItemColorData::GetType("redhorse"), 26);
    EXPECT_EQ(ShopData::GetItemColorType("cube_5"), 25);
}

TEST(CardTables, ShopGoldenReordersItemKind) {
    std::map<int, std::string> cells{{1, "vip"},      {3, "hot"},    {5, "s5"},      {6, "s6"},
                                     {7, "s7"},       {8, "2.5"},    {9, "jade"},    {11, "cash_time"},
                                     {13, "s13"},     {14, "s14"},   {15, "s15"},    {16, "s16"},
                                     {18, "coin"},    {19, "glaze"}, {20, "flag"},   {21, "1"},
                                     {29, "dadived"}, {30, "1"},     {32, "kr_won"}, {34, "1"}};
    auto t = Build<ShopData>({Golden(35, cells)});
    const _SHOP_DATA* r = t.GetData(1);
    EXPECT_EQ(r->id, Col(0));
    EXPECT_EQ(r->shopType, 13);
    EXPECT_EQ(r->productId, Col(2));
    EXPECT_EQ(r->label, 1);
    EXPECT_EQ(r->bonusAmount, Col(4));
    EXPECT_EQ(r->productName, "s5");
    EXPECT_EQ(r->name, "s6");
    EXPECT_EQ(r->description, "s7");
    EXPECT_EQ(r->price, 2.5f);
    EXPECT_EQ(r->costType, 4);
    EXPECT_EQ(r->itemType, 11);
    EXPECT_EQ(r->neededLevel, Col(10));
    EXPECT_EQ(r->amount, Col(12));
    EXPECT_EQ(r->text13, "s13");
    EXPECT_EQ(r->productKey, "s14");
    EXPECT_EQ(r->buttonImage, "s15");
    EXPECT_EQ(r->text16, "s16");
    EXPECT_EQ(r->sortOrder, Col(17));
    EXPECT_EQ(r->amountColor, 1);
    EXPECT_EQ(r->color19, 18);
    EXPECT_EQ(r->priceColor, 20);
    EXPECT_TRUE(r->hideAmount);
    EXPECT_EQ(r->lordId, Col(22));
    EXPECT_EQ(r->vipGrade, Col(23));
    EXPECT_EQ(r->vipItemId, Col(24));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(r->vipLimit[i], Col(25 + i));
    EXPECT_EQ(r->shopPlace, 2);
    EXPECT_TRUE(r->longInfo);
    EXPECT_EQ(r->jadePrice, static_cast<float>(Col(31)));
    EXPECT_EQ(r->secondCostType, 2);
    EXPECT_EQ(r->value33, Col(33));
    EXPECT_TRUE(r->onSale);
}

TEST(CardTables, ShopHideFlagNeedsItsOwnCell) {
    auto t = Build<ShopData>(
        {Golden(35, {{21, ""}, {22, "1"}}), Golden(35, {{21, "1"}}), Golden(35, {{21, "0"}})});
    EXPECT_FALSE(t.GetData(1)->hideAmount);
    EXPECT_TRUE(t.GetData(2)->hideAmount);
    EXPECT_FALSE(t.GetData(3)->hideAmount);
}

TEST(CardTables, ShopLookupsAndWords) {
    auto row = [](const char* id, const char* kind, const char* product, const char* place) {
        return Golden(35, {{0, id}, {1, kind}, {2, product}, {29, place}});
    };
    auto t = Build<ShopData>(
        {row("5", "coin", "1", ""), row("6", "coin", "1", "normalshop"), row("7", "vip", "2", "vipshop")});
    EXPECT_EQ(t.GetDataIndex(2, 1), 6);  // the first row is listed in no shop
    EXPECT_EQ(t.GetDataIndex(13, 2), 7);
    EXPECT_EQ(t.GetDataIndex(0, 1), 0);
    EXPECT_EQ(t.GetDataFromIndex(7)->shopType, 13);
    EXPECT_EQ(t.GetDataFromIndex(1)->id, 5);
    EXPECT_EQ(t.GetData(2)->id, 6);  // positional
    const char* shopTypes[] = {"lord_card", "general_card", "coin",      "cash",        "life",
                               "dice",      "cup",          "exp_boost", "material_new"};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(ShopData::GetShopType(shopTypes[i]), i);
    EXPECT_EQ(ShopData::GetShopType("vip"), 13);
    EXPECT_EQ(ShopData::GetShopType("peach"), 14);
    const std::pair<const char*, int> items[] = {{"exp_boost", 7},  {"peach", 9}, {"elixir", 10},
                                                 {"cash_time", 11}, {"flag", 12}, {"material_new", 14},
                                                 {"vip", 14}};
    for (const auto& w : items)
        EXPECT_EQ(ShopData::GetItemType(w.first), w.second) << w.first;
    const std::pair<const char*, int> costs[] = {
        {"coin", 0}, {"cash", 1}, {"kr_won", 2}, {"jade", 4}, {"CASH", 10}};
    for (const auto& w : costs)
        EXPECT_EQ(ShopData::GetCostType(w.first), w.second) << w.first;
    EXPECT_EQ(ShopData::GetLabelType("new"), 0);
    EXPECT_EQ(ShopData::GetLabelType("sale"), 2);
    EXPECT_EQ(ShopData::GetWhereShopType("vipshop"), 1);
    EXPECT_EQ(ShopData::GetWhereShopType("lobby"), 3);
}

TEST(CardTables, RecommendAndPromotions) {
    auto golden = Build<RecommendItemData>({Cells({"x"}), Golden(4, {{1, "CASH"}})});
    const _RECOMMENDITEM_DATA* r = golden.GetData(1);  // key counts from 0: position 2
    EXPECT_EQ(r->id, Col(0));
    EXPECT_EQ(r->costType, 1);
    EXPECT_EQ(r->value2, Col(2));
    EXPECT_EQ(r->itemKind, Col(3));
    auto t = Build<RecommendItemData>({Cells({"1", "COIN", "5", "0"}), Cells({"2", "CASH", "6", "1"}),
                                       Cells({"3", "cash", "7", "2"}), Cells({"4", "COIN", "8", "5"})});
    EXPECT_EQ(t.GetDataToItemType(1)->id, 2);  // position kind + 1
    EXPECT_EQ(t.GetDataToItemType(2)->id, 3);
    EXPECT_EQ(t.GetDataToItemType(5)->id, 1);  // position 6 is outside: the first
    EXPECT_EQ(t.GetDataToItemType(7)->id, 1);  // no record of that kind
    EXPECT_EQ(t.GetData(2)->costType, 10);     // lower-case "cash"

    auto popup = Build<PromotionPopUpData>({Golden(13, {{2, "4.99"}, {4, "t0"}, {12, "t8"}})});
    const _PROMOTIONPOPUP_DATA* p = popup.GetData(1);
    EXPECT_EQ(p->id, Col(0));
    EXPECT_EQ(p->productId, Col(1));
    EXPECT_EQ(p->price, 4.99f);
    EXPECT_EQ(p->gold, Col(3));
    EXPECT_EQ(p->texts[0], "t0");
    EXPECT_EQ(p->texts[1], std::to_string(Col(5)));
    EXPECT_EQ(p->texts[8], "t8");

    auto terms = Build<PromotionPopUpTermsData>(
        {Golden(3, {{0, "general"}}), Cells({"general", "7"}), Cells({"shop", "8"})});
    EXPECT_EQ(terms.GetData(1)->type, 1);
    EXPECT_EQ(terms.GetData(1)->value1, Col(1));  // style F: the first
    EXPECT_EQ(terms.GetData(1)->value2, Col(2));
    EXPECT_EQ(terms.GetData(2)->value1, 8);
    EXPECT_EQ(terms.GetData(0)->value1, Col(1));
    EXPECT_EQ(PromotionPopUpTermsData::GetType("lord"), 0);
    EXPECT_EQ(PromotionPopUpTermsData::GetType("Lord"), 3);
}

TEST(CardTables, VipEmblemAndRankReward) {
    auto vip = Build<VipData>({Golden(17, {{0, "3"}, {8, "1"}, {10, "1"}, {11, "0"}, {12, "5"}})});
    const _VIP_DATA* v = vip.GetData(3);
    EXPECT_EQ(v->level, 3);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(v->values[i], Col(1 + i));
    EXPECT_TRUE(v->flag8);
    EXPECT_EQ(v->value9, Col(9));
    EXPECT_TRUE(v->flags[0]);
    EXPECT_FALSE(v->flags[1]);
    EXPECT_TRUE(v->flags[2]);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(v->extra[i], Col(13 + i));

    auto list = Build<VipListData>({Golden(4, {{1, "icon"}, {3, "desc"}})});
    EXPECT_EQ(list.GetData(1)->rank, Col(0));
    EXPECT_EQ(list.GetData(1)->icon, "icon");
    EXPECT_EQ(list.GetData(1)->value2, Col(2));
    EXPECT_EQ(list.GetData(1)->description, "desc");

    auto emblem = Build<EmblemData>({Golden(4, {{1, "name"}, {2, "image"}})});
    EXPECT_EQ(emblem.GetData(1)->id, Col(0));
    EXPECT_EQ(emblem.GetData(1)->name, "name");
    EXPECT_EQ(emblem.GetData(1)->image, "image");
    EXPECT_EQ(emblem.GetData(1)->value3, Col(3));

    auto rank = Build<RankRewardData>({Golden(12, {{1, "cutline"}, {3, "cash"}}),
                                       Cells({"2", "score", "", "coin", "", "", "", "", "", "", "", "4"}),
                                       Cells({"3", "x", "", "CASH", "", "", "", "", "", "", "", "4"})});
    const _RANK_REWARD_DATA* r = rank.GetData(1);
    EXPECT_EQ(r->id, Col(0));
    EXPECT_EQ(r->rankType, 1);
    EXPECT_EQ(r->bound, Col(2));
    EXPECT_EQ(r->costType, 1);
    EXPECT_EQ(r->money, Col(4));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(r->cardValue[i], Col(5 + i));
    EXPECT_EQ(r->itemId, Col(8));
    EXPECT_EQ(r->itemCount, Col(9));
    EXPECT_EQ(r->emblemId, Col(10));
    EXPECT_EQ(r->grade, Col(11));
    EXPECT_EQ(rank.GetDataFromGrade(4)->id, 3);
    EXPECT_EQ(rank.GetDataFromGrade(9)->id, Col(0));
    EXPECT_EQ(rank.GetData(2)->rankType, 2);
    EXPECT_EQ(rank.GetData(3)->rankType, 3);
    EXPECT_EQ(rank.GetData(3)->costType, 10);
}
