#include "Common/Classes/Data/Tables/MatchTables.h"

#include "Common/Classes/Util/Formatting.h"

#include <cstdlib>

using namespace DataCell;

// ---------------------------------------------------------------------------------------------------
void GameConfigData::ConstructFrom(const tagDataTable& table) {
    for (const tagValueSet& row : table.rows) {
        _GAME_CONFIG_DATA& r = AddRecord();
        r.id = ToInt(row, 0);
        r.energyChargeSeconds = ToInt(row, 1);
        r.value2 = ToInt(row, 2);
        r.text3 = ToString(row, 3);
        r.text4 = ToString(row, 4);
        r.value5 = ToInt(row, 5);
        r.reviewExcept = ToInt(row, 6);
    }
}

int GameConfigData::GetReviewExcept() const {
    const _GAME_CONFIG_DATA* first = First();
    return first != nullptr ? first->reviewExcept : 0;
}

// ---------------------------------------------------------------------------------------------------
void FortressData::ConstructFrom(const tagDataTable& table) {
    for (const tagValueSet& row : table.rows) {
        _FORTRESS_DATA& r = AddRecord();
        r.id = ToInt(row, 0);
        r.name = ToString(row, 1);
        for (int size = 0; size < 4; ++size) {
            r.toll[size] = ToInt(row, 2 + 2 * size);
            r.tributePercent[size] = ToInt(row, 3 + 2 * size);
            r.soldiersNeeded[size] = ToInt(row, 10 + size);
        }
        r.important = ToFlag(row, 14);
        r.initialSize = ToInt(row, 15);
        r.color = GetUserColorType(ToString(row, 16));
    }
}

const _FORTRESS_DATA* FortressData::GetDataByIndex(int id) const {
    return FindFirstOr([id](const _FORTRESS_DATA& r) { return r.id == id; });
}

int FortressData::GetUserColorType(const std::string& word) {
    static const KeywordMap map{{{"RED", 0}, {"BLUE", 1}, {"YELLOW", 2}, {"GREEN", 3}}, 4};
    return map.Lookup(word);
}

// ---------------------------------------------------------------------------------------------------
void ArtificeData::ConstructFrom(const tagDataTable& table) {
    for (const tagValueSet& row : table.rows) {
        _ARTIFICE_DATA& r = AddRecord();
        r.id = ToInt(row, 0);
        r.kind = GetArtificeKind(ToString(row, 2));
        r.name = ToString(row, 1);
        r.description = ToString(row, 3);
        r.message = ToString(row, 4);
        r.value5 = ToInt(row, 5);
        r.invocationTime = GetInvocationTime(ToString(row, 6));
        r.image = ToString(row, 7);
    }
}

const _ARTIFICE_DATA* ArtificeData::GetDataFromInvocationTime(int kind, int time) const {
    return FindFirstOr([=](const _ARTIFICE_DATA& r) { return r.kind == kind && r.invocationTime == time; });
}

int ArtificeData::GetArtificeKind(const std::string& word) {
    static const KeywordMap map{{{"defence", 0}, {"offence", 1}, {"support", 2}}, 3};
    return map.Lookup(word);
}

int ArtificeData::GetInvocationTime(const std::string& word) {
    static const KeywordMap map{{{"immediately", 0},
                                 {"artificeDefence", 1},
                                 {"fortressDefense", 2},
                                 {"confliction", 3},
                                 {"afterAction", 4},
                                 {"revival", 5},
                                 {"absoluteDefence", 6},
                                 {"volcanoDefence", 7}},
                                8};
    return map.Lookup(word);
}

// ---------------------------------------------------------------------------------------------------
void GoodFortuneData::ConstructFrom(const tagDataTable& table) {
    for (const tagValueSet& row : table.rows) {
        _FORTUNE_DATA& r = AddRecord();
        r.id = ToInt(row, 0);
        r.name = ToString(row, 1);
        r.effect = GetEffectType(ToString(row, 2));
        for (int i = 0; i < 4; ++i)
            r.values[i] = ToInt(row, 3 + i);
    }
}

int GoodFortuneData::GetEffectType(const std::string& word) {
    static const KeywordMap map{{{"military", 0}, {"interest", 1}, {"hp", 2}, {"general_hp", 3}}, 4};
    return map.Lookup(word);
}

void MisfortuneData::ConstructFrom(const tagDataTable& table) {
    for (const tagValueSet& row : table.rows) {
        _FORTUNE_DATA& r = AddRecord();
        r.id = ToInt(row, 0);
        r.name = ToString(row, 1);
        r.effect = GetEffectType(ToString(row, 2));
        for (int i = 0; i < 5; ++i)
            r.values[i] = ToInt(row, 3 + i);
    }
}

// ---------------------------------------------------------------------------------------------------
void FortuneDiceData::ConstructFrom(const tagDataTable& table) {
    for (const tagValueSet& row : table.rows) {
        _FORTUNEDICE_DATA& r = AddRecord();
        r.id = ToInt(row, 0);
        r.image = ToString(row, 19);
        r.name = ToString(row, 20);
        r.description = ToString(row, 21);
        for (int face = 0; face < 6; ++face) {
            r.faceKind[face] = GetType(ToString(row, 1 + 3 * face));
            r.faceValue[face] = ToInt(row, 2 + 3 * face);
            r.faceChance[face] = ToFloat(row, 3 + 3 * face);
        }
        r.cupBoostFace = ToInt(row, 22);
        r.caption = ToString(row, 23);
        r.firstCostType = GetCostType(ToString(row, 24));
        r.firstPrice = ToInt(row, 25);
        r.secondCostType = GetCostType(ToString(row, 26));
        r.secondPrice = ToInt(row, 27);
    }
}

int FortuneDiceData::GetType(const std::string& word) {
    static const KeywordMap map{{{"draw", 0},
                                 {"movement", 1},
                                 {"onemore", 2},
                                 {"goodfortune", 3},
                                 {"misfortune", 4},
                                 {"artifice", 5},
                                 {"volunteer", 6},
                                 {"poison", 7}},
                                8};
    return map.Lookup(word);
}

int FortuneDiceData::GetCostType(const std::string& word) {
    static const KeywordMap map{{{"CASH", 1}}, 10};
    return map.Lookup(word);
}

// ---------------------------------------------------------------------------------------------------
namespace {
// Cells first..last (inclusive) up to, not including, the first empty one.
std::vector<std::string> ReadPatterns(const tagValueSet& row, std::size_t first, std::size_t last) {
    std::vector<std::string> patterns;
    for (std::size_t column = first; column <= last; ++column) {
        const std::string& cell = row.Get(column);
        if (cell.empty()) break;
        patterns.push_back(cell);
    }
    return patterns;
}
}  // namespace

void BattlePatternSiegeData::ConstructFrom(const tagDataTable& table) {
    for (const tagValueSet& row : table.rows)
        AddRecord().patterns = ReadPatterns(row, 1, 5);
}

void BattlePatternManToManData::ConstructFrom(const tagDataTable& table) {
    for (const tagValueSet& row : table.rows) {
        _BATTLEPATTERN_MANTOMAN_DATA& r = AddRecord();
        r.id = ToInt(row, 0);
        r.gapLevel = ToInt(row, 1);
        r.result = ToString(row, 2);
        r.value3 = ToInt(row, 3);
        r.patterns = ReadPatterns(row, 4, 7);
    }
}

// ---------------------------------------------------------------------------------------------------
void BattleVarsData::ConstructFrom(const tagDataTable& table) {
    for (const tagValueSet& row : table.rows) {
        _BATTLE_VARS_DATA& r = AddRecord();
        r.volcanoDamagePercent = ToInt(row, 0);
        r.lapSalary = ToInt(row, 1);
        r.value2 = ToInt(row, 2);
        r.value3 = ToInt(row, 3);
    }
}

void EvenOddPriceData::ConstructFrom(const tagDataTable& table) {
    for (const tagValueSet& row : table.rows) {
        _EVENODDPRICE_DATA& r = AddRecord();
        r.id = ToInt(row, 0);
        r.price = ToInt(row, 1);
    }
}

void TreasureChestData::ConstructFrom(const tagDataTable& table) {
    for (const tagValueSet& row : table.rows) {
        _TREASURECHEST_DATA& r = AddRecord();
        r.id = ToInt(row, 0);
        r.icon = ToInt(row, 1);
    }
}

void NationalbuffData::ConstructFrom(const tagDataTable& table) {
    for (const tagValueSet& row : table.rows) {
        _NATIONALBUFF_DATA& r = AddRecord();
        r.id = ToInt(row, 0);
        r.generalCount = ToInt(row, 1);
        r.bonusPercent = ToInt(row, 2);
    }
}

const _NATIONALBUFF_DATA* NationalbuffData::GetDataToGneralCount(int n) const {
    const _NATIONALBUFF_DATA* first = First();
    if (first == nullptr || n <= first->generalCount) return first;
    return FindFirstOr([n](const _NATIONALBUFF_DATA& r) { return r.generalCount == n; });
}

void VoiceTypeData::ConstructFrom(const tagDataTable& table) {
    for (const tagValueSet& row : table.rows) {
        _VOICE_TYPE_DATA& r = AddRecord();
        r.id = ToInt(row, 0);
        r.happy = ToInt(row, 1);
        r.sad = ToInt(row, 2);
        r.please = ToInt(row, 3);
        r.angry = ToInt(row, 4);
        r.surprise = ToInt(row, 5);
    }
}

void RoomEmoticonData::ConstructFrom(const tagDataTable& table) {
    for (const tagValueSet& row : table.rows) {
        _ROOM_EMOTICON_DATA& r = AddRecord();
        r.id = ToInt(row, 0);
        r.name = ToString(row, 1);
    }
}

void BGImageData::ConstructFrom(const tagDataTable& table) {
    for (const tagValueSet& row : table.rows) {
        _BGIMAGE_DATA& r = AddRecord();
        r.id = ToInt(row, 0);
        r.mapId = ToInt(row, 1);
        r.image = ToString(row, 2);
    }
}

const _BGIMAGE_DATA* BGImageData::GetDataFromMapID(int mapId) const {
    return FindLastOr([mapId](const _BGIMAGE_DATA& r) { return r.mapId == mapId; });
}

// ---------------------------------------------------------------------------------------------------
void ScenarioArtificeChanceData::ConstructFrom(const tagDataTable& table) {
    for (const tagValueSet& row : table.rows) {
        _SCENARIO_ARTIFICECHANCE_DATA& r = AddRecord();
        r.id = ToInt(row, 0);
        for (std::size_t column = 1; column < row.size(); ++column)
            r.chances.push_back(ToFloat(row, column));
    }
}

const _SCENARIO_ARTIFICECHANCE_DATA* ScenarioArtificeChanceData::GetData(int key) const {
    return FindFirstOrPosition([key](const _SCENARIO_ARTIFICECHANCE_DATA& r) { return r.id == key; }, key);
}

float ScenarioArtificeChanceData::GetMaxPercent(int id) const {
    const _SCENARIO_ARTIFICECHANCE_DATA* record = GetData(id);
    float sum = 0.0f;
    if (record == nullptr) return sum;
    for (float chance : record->chances)
        sum += chance;
    return sum;
}

void ScenarioThirdDiceChanceData::ConstructFrom(const tagDataTable& table) {
    for (const tagValueSet& row : table.rows) {
        _SCENARIO_THIRDDICECHANCE_DATA& r = AddRecord();
        r.id = ToInt(row, 0);
        for (std::size_t column = 1; column <= 6; ++column)
            r.chances.push_back(ToFloat(row, column));
    }
}

const _SCENARIO_THIRDDICECHANCE_DATA* ScenarioThirdDiceChanceData::GetData(int key) const {
    return FindFirstOrPosition([key](const _SCENARIO_THIRDDICECHANCE_DATA& r) { return r.id == key; }, key);
}

// ---------------------------------------------------------------------------------------------------
void SingleScenarioData::ConstructFrom(const tagDataTable& table) {
    for (const tagValueSet& row : table.rows) {
        _SINGLESCENARIO_DATA& r = AddRecord();
        r.id = ToInt(row, 0);
        r.title = ToString(row, 1);
        r.description = ToString(row, 2);
        r.mapFile = ToString(row, 3);
        r.text4 = ToString(row, 4);
        r.text5 = ToString(row, 5);
        r.text6 = ToString(row, 6);
        r.kind = ToInt(row, 7);
        r.recommendPlayerNum = ToInt(row, 8);
        r.playerNum = ToInt(row, 9);
        r.matchPlayerNum = ToInt(row, 10);
        r.turnLimit = ToInt(row, 11);
        r.userColor = GetUserColorType(ToString(row, 12));
        for (int seat = 0; seat < 4; ++seat) {
            const std::size_t base = 13 + 4 * static_cast<std::size_t>(seat);
            r.seatLord[seat] = ToInt(row, base);
            r.seatSoldiers[seat] = ToInt(row, base + 1);
            r.seatDice[seat] = ToInt(row, base + 2);
            r.seatUiPosition[seat] = GetUiPosition(ToString(row, base + 3));
        }
        r.openCondition = GetOpenCondition(ToString(row, 29));
        r.openValue = ToInt(row, 30);
        for (int i = 0; i < 3; ++i) {
            r.winningCondition[i] = GetWinningCondition(ToString(row, 31 + 2 * i));
            r.winningValue[i] = ToInt(row, 32 + 2 * i);
        }
        r.value37 = ToInt(row, 37);
        r.thirdDiceChanceId = ToInt(row, 38);
        r.userArtificeChanceId = ToInt(row, 39);
        r.otherArtificeChanceId = ToInt(row, 40);
        r.aiPolicy = ToInt(row, 41);
        r.text42 = ToString(row, 42);
        r.text43 = ToString(row, 43);
        r.text44 = ToString(row, 44);
        r.text45 = ToString(row, 45);
        r.value46 = ToInt(row, 46);
        r.value47 = ToInt(row, 47);
        for (int g = 0; g < 5; ++g) {
            const std::size_t base = 48 + 5 * static_cast<std::size_t>(g);
            r.rewardKind[g] = GetRewardType(ToString(row, base));
            r.rewardValue1[g] = ToInt(row, base + 1);
            r.rewardValue2[g] = ToInt(row, base + 2);
            r.rewardValue3[g] = ToInt(row, base + 3);
        }
        r.value73 = ToInt(row, 73);
        r.text74 = ToString(row, 74);
        r.value75 = ToInt(row, 75);
    }
}

const _SINGLESCENARIO_DATA* SingleScenarioData::GetDataByIndex(int id) const {
    return FindFirstOr([id](const _SINGLESCENARIO_DATA& r) { return r.id == id; });
}

const _SINGLESCENARIO_DATA* SingleScenarioData::GetDataByPlayerNum(int n) const {
    return FindFirstOr([n](const _SINGLESCENARIO_DATA& r) { return r.kind == 0 && r.matchPlayerNum == n; });
}

const _SINGLESCENARIO_DATA* SingleScenarioData::GetDataByRecommendPlayerNum(int n) const {
    return FindFirstOr(
        [n](const _SINGLESCENARIO_DATA& r) { return r.kind == 0 && r.recommendPlayerNum == n; });
}

int SingleScenarioData::GetSingleScenarioCount() const {
    int count = 0;
    for (const auto& r : m_container)
        count += r->kind == 1 ? 1 : 0;
    return count;
}

int SingleScenarioData::GetTutorialScenarioCount() const {
    int count = 0;
    for (const auto& r : m_container)
        count += r->kind == 2 ? 1 : 0;
    return count;
}

int SingleScenarioData::GetRewardType(const std::string& word) {
    static const KeywordMap map{{{"LORD", 0},
                                 {"GENERAL", 1},
                                 {"COIN", 2},
                                 {"CASH", 3},
                                 {"ENERGY", 4},
                                 {"LORD_PACK", 5},
                                 {"CUBE", 6},
                                 {"PEACH", 7},
                                 {"GLAZE", 8},
                                 {"ELIXIR", 9},
                                 {"FLAG", 10}},
                                11};
    return map.Lookup(word);
}

int SingleScenarioData::GetUiPosition(const std::string& word) {
    static const KeywordMap map{{{"LEFTTOP", 0}, {"RIGHTTOP", 1}, {"RIGHTBOTTOM", 2}, {"LEFTBOTTOM", 3}}, 4};
    return map.Lookup(word);
}

int SingleScenarioData::GetWinningCondition(const std::string& word) {
    static const KeywordMap map{{{"BANKRUPTCY", 0},
                                 {"LARGEFORTRESS", 1},
                                 {"IMPORTANTFORTRESS", 2},
                                 {"NEARTHREEFORTRESS", 3},
                                 {"TURN", 4},
                                 {"SMALLFORTRESS", 5},
                                 {"MIDDLEFORTRESS", 6},
                                 {"KINGFORTRESS", 7},
                                 {"ARTIFICE", 8},
                                 {"MTOMBATTLE", 9},
                                 {"CASINO", 10},
                                 {"RECRUITMILITARY", 11},
                                 {"RUNLAP", 12},
                                 {"DESPOILFORTRESS", 13},
                                 {"BANKRUPTCYTARGET", 14}},
                                16};
    return map.Lookup(word);
}

int SingleScenarioData::GetOpenCondition(const std::string& word) {
    static const KeywordMap map{{{"LEVEL", 0}}, 2};
    return map.Lookup(word);
}

// ---------------------------------------------------------------------------------------------------
void SystemTutorialData::ConstructFrom(const tagDataTable& table) {
    for (const tagValueSet& row : table.rows) {
        _SYSTEMTUTORIAL_DATA& r = AddRecord();
        r.id = ToInt(row, 0);
        r.type = GetTutorialType(ToString(row, 1));
        r.step = ToInt(row, 2);
        r.displayMode = ToInt(row, 3);
        r.textBox = ToFlagPositive(row, 4);
        // A screen point written as "x,y" (the shared point rule: two integer tokens, else (0, 0)).
        const engine::Vec2 point = StringToPoint(ToString(row, 5));
        r.pointX = point.x;
        r.pointY = point.y;
        r.pictureNumber = ToInt(row, 6);
        r.title = ToString(row, 7);
        r.content = ToString(row, 8);
    }
}

const _SYSTEMTUTORIAL_DATA* SystemTutorialData::GetData(int type, int step) const {
    return FindFirstOr([=](const _SYSTEMTUTORIAL_DATA& r) { return r.type == type && r.step == step; });
}

int SystemTutorialData::GetCountFromType(int type) const {
    int count = 0;
    for (const auto& r : m_container)
        count += r->type == type ? 1 : 0;
    return count;
}

int SystemTutorialData::GetTutorialType(const std::string& word) {
    static const KeywordMap map{{{"START", 0},
                                 {"SUMMARY", 1},
                                 {"REDUCEENEMY", 2},
                                 {"STEALFORTRESS", 3},
                                 {"FIRSTDICE", 4},
                                 {"FIRSTMYTURN", 5},
                                 {"FIRSTMYDICE", 6},
                                 {"DICEEVENT", 7},
                                 {"SPECIALDICE", 8},
                                 {"MANAGEFORTRESS", 9},
                                 {"FORTRESSOCCUPY", 10},
                                 {"SECONDMYTURN", 11},
                                 {"FIRSTINTEREST", 12},
                                 {"MANAGEFORTRESS2", 13},
                                 {"FORTRESSOCCUPY2", 14},
                                 {"GETPAY", 15},
                                 {"NEARFORTRESS", 16},
                                 {"NEARFORTRESSOCCUPY", 17},
                                 {"GETPAY2", 18},
                                 {"UPGRADE", 19},
                                 {"UPGRADEFORTRESS", 20},
                                 {"FINISH1", 21},
                                 {"SPECIALSHOP", 22},
                                 {"QUIZ1COMPLETE", 23},
                                 {"LEVELUP", 24},
                                 {"GOTOCHANGELORD1", 25},
                                 {"GOTOPROMOTIONLORD", 26},
                                 {"PROMOTIONCARDUI", 27},
                                 {"GOTOCHANGELORD2", 28},
                                 {"CHANGELORDUI2", 29},
                                 {"FINISHLORDCARD", 30},
                                 {"GOTOGENERAL", 31},
                                 {"GENERALUI", 32},
                                 {"RECOMMENDGENERAL", 33},
                                 {"SAVEGENERAL", 34},
                                 {"CARDCOUNT", 35},
                                 {"FINISHGENERALCARD", 36},
                                 {"S5LOBBY", 37},
                                 {"GOTOITEM", 38},
                                 {"GOTOCUBE", 39},
                                 {"CUBEUI", 40},
                                 {"FINISHCUBE", 41},
                                 {"START2", 42},
                                 {"SCENARIO2", 43},
                                 {"S2START", 44},
                                 {"DECIDETURN2", 45},
                                 {"S2MANAGEFORTRESS", 47},
                                 {"S2SIEGEBATTLE1", 48},
                                 {"S2SIEGEBATTLE1POPUP", 49},
                                 {"S2SIEGEBATTLE2", 50},
                                 {"S2SIEGEBATTLE3", 51},
                                 {"S2SIEGEBATTLE4", 52},
                                 {"S2SIEGEBATTLERESULT", 53},
                                 {"S2SIEGEBATTLEATTACK", 54},
                                 {"S2SIEGEBATTLEATTACKSTART", 55},
                                 {"S2SELECTATTACKER", 56},
                                 {"S2SELECTATTACKER2", 57},
                                 {"S2SELECTATTACKER3", 58},
                                 {"S2SELECTATTACKER4", 59},
                                 {"S2SELECTATTACKER5", 60},
                                 {"S2SELECTATTACKER6", 61},
                                 {"S2SELECTATTACKER7", 62},
                                 {"S2FORTRESSOCCPY", 63},
                                 {"S2FORTRESSOCCPY2", 64},
                                 {"S2FORTRESSOCCPY3", 65},
                                 {"S2MANTOMAN", 66},
                                 {"S2MANTOMANPOPUP", 67},
                                 {"S2MANTOMANRESULT", 68},
                                 {"S2REWARD", 69},
                                 {"S3LOBBY", 70},
                                 {"GAMEROOMUI", 71},
                                 {"START3", 74},
                                 {"UNIFY", 75},
                                 {"UNIFY_SELECT", 76},
                                 {"UNIFY_GUIDE", 77},
                                 {"UNIFY_END", 78},
                                 {"SCENARIO3", 79},
                                 {"S3_ARTIFICE1", 80},
                                 {"S3_ARTIFICE1_SELECT", 81},
                                 {"S3_ARTIFICE2", 82},
                                 {"S3_ARTIFICE2_SELECT1", 83},
                                 {"S3_ARTIFICE2_2", 84},
                                 {"S3_ARTIFICE2_SELECT2", 85},
                                 {"S3_ARTIFICE3", 86},
                                 {"S3_ARTIFICE3_SELECT", 87},
                                 {"N_WELCOME_NEWBIE", 89},
                                 {"N_GOTOCONQUEST", 90},
                                 {"N_FIRST_WORLDMAP", 91},
                                 {"N_FIRST_STAGE", 92},
                                 {"N_FIRST_QUEST", 93},
                                 {"N_START_QUEST", 94},
                                 {"N_LORD_COMPOSE", 95},
                                 {"N_CHANGE_GENERAL", 96},
                                 {"N_OPEN_CUBE", 97},
                                 {"N_TRAIN_GENERAL", 98},
                                 {"N_UPGRADE_CUP", 99},
                                 {"N_GOTO_LORD_GACHA", 100},
                                 {"N_LORD_CHANGE", 101},
                                 {"N_LORD_CHANGE_CLICK", 102},
                                 {"N_LORD_GACHA", 103},
                                 {"N_GENERAL_GACHA", 104},
                                 {"N_GOTO_OPEN_CUBE", 105},
                                 {"N_GOTO_GENERAL_GACHA", 106},
                                 {"N_GOTO_CHANGE_GENERAL", 107},
                                 {"FIRSTDICE_CLICK", 108},
                                 {"S1_MANAGEFORTRESS_CLICK", 109},
                                 {"S1_DICE_PERFECT1", 110},
                                 {"S1_DICE_PERFECT2", 111},
                                 {"S1_SELECTATTACKER1", 112},
                                 {"S1_SIEGBATTLE", 113},
                                 {"S1_MANAGEFORTRESS2_CLICK", 114},
                                 {"S1_MANAGEFORTRESS3_CLICK", 115},
                                 {"S2_THIRDDICE1", 116},
                                 {"S2_THIRDDICE3", 117},
                                 {"S2_MANAGEFORTRESS_CLICK", 118},
                                 {"S2_AI_THIRDDICE", 119},
                                 {"S2_EVENODD_DICE", 120},
                                 {"S2_EVEN_DICE_CLICK", 121},
                                 {"S2_THROW_DICE_CLICK", 122},
                                 {"S2_ODD_DICE_CLICK", 123},
                                 {"S2_KINGFORTRESS_CLICK", 124},
                                 {"S3_SIEGEBATTLE1", 125},
                                 {"S3_UPGRADE", 126},
                                 {"S4_USE_ITEM", 127},
                                 {"S4_USE_ITEM_MANIFESTO", 128},
                                 {"S4_MANAGEFORTRESS_CLICK", 129},
                                 {"S4_SIEGEBATTLE_CLICK1", 130},
                                 {"S4_USE_GINSENG", 131},
                                 {"S4_SELECTGENERAL1", 132},
                                 {"S4_KINGFORTRESS_CLICK1", 133},
                                 {"S4_ARTIFICE1", 134},
                                 {"S4_ARTIFICE1_SELECT", 135},
                                 {"S4_USE_LUNLAP", 136},
                                 {"S4_ARTIFICE3", 137},
                                 {"S4_ARTIFICE3_SELECT1", 138},
                                 {"S4_ARTIFICE3_2", 139},
                                 {"S4_ARTIFICE3_SELECT2", 140},
                                 {"S4_ARTIFICE2", 141},
                                 {"S4_ARTIFICE2_SELECT", 142},
                                 {"N_CHANGE_GENERAL_SAVE", 143},
                                 {"S2_MANAGEFORTRESS_CLICK1", 144},
                                 {"S2_MANAGEFORTRESS_CLICK2", 145},
                                 {"S3_MANAGEFORTRESS_CLICK1", 146},
                                 {"S3_MANAGEFORTRESS_CLICK2", 147},
                                 {"S3_MANAGEFORTRESS_CLICK3", 148},
                                 {"S3_MANAGEFORTRESS_CLICK4", 149},
                                 {"S3_MANAGEFORTRESS_CLICK5", 150},
                                 {"S3_SELECTGENERAL1", 151}},
                                -1};
    return map.Lookup(word);
}

// ---------------------------------------------------------------------------------------------------
void TutorialQuizData::ConstructFrom(const tagDataTable& table) {
    for (const tagValueSet& row : table.rows) {
        _TUTORIALQUIZ_DATA& r = AddRecord();
        r.id = ToInt(row, 0);
        r.question = ToString(row, 1);
        r.gold = ToInt(row, 2);
        for (int i = 0; i < 3; ++i)
            r.answer[i] = ToString(row, 3 + static_cast<std::size_t>(i));
        r.rightAnswer = ToInt(row, 6);
    }
}
