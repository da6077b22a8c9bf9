#include "Common/Classes/Data/Tables/LobbyTables.h"

using namespace DataCell;

// ---------------------------------------------------------------------------------------------------
void AchievementData::ConstructFrom(const tagDataTable& table) {
    for (const tagValueSet& row : table.rows) {
        _ACHIEVEMENT_DATA& r = AddRecord();
        r.id = ToInt(row, 0);
        r.type = GetType(ToString(row, 1));
        r.step = ToInt(row, 3);
        r.name = ToString(row, 2);
        r.description = ToString(row, 4);
        r.target = ToInt(row, 5);
        r.rewardType = GetRewardType(ToString(row, 6));
        r.rewardId = ToInt(row, 7);
        r.rewardAmount = ToInt(row, 8);
        r.hasFormat = DoHaveFormatChar(r.description);
        r.daily = ToFlag(row, 9);
        r.platformId = ToString(row, 10);
        r.listed = ToFlag(row, 11);
    }
}

bool AchievementData::DoHaveFormatChar(const std::string& description) {
    return description.find("%%d") != 0;
}

int AchievementData::GetDataIndex(int type, int step) const {
    const _ACHIEVEMENT_DATA* found =
        FindFirst([=](const _ACHIEVEMENT_DATA& r) { return r.type == type && r.step == step; });
    return found != nullptr ? found->id : 0;
}

int AchievementData::GetLastCompleteFromProgress(int type, int progress, int step) const {
    const _ACHIEVEMENT_DATA* best = nullptr;
    for (const auto& r : m_container) {
        if (r->type != type || r->step <= step || r->target <= progress) continue;
        if (best == nullptr || r->target < best->target) best = r.get();
    }
    return best != nullptr ? best->id : GetDataIndex(type, 1);
}

const _ACHIEVEMENT_DATA* AchievementData::GetDailyData() const {
    return FindFirstOr([](const _ACHIEVEMENT_DATA& r) { return r.type == 41; });
}

int AchievementData::GetType(const std::string& word) {
    static const KeywordMap map{{{"singleClear3", 0},
                                 {"singleClear4", 1},
                                 {"singleClear5", 2},
                                 {"singleClear6", 3},
                                 {"singleClear7", 4},
                                 {"singleClear8", 5},
                                 {"singleClear9", 6},
                                 {"singleClear10", 7},
                                 {"singleClear11", 8},
                                 {"singleClear12", 9},
                                 {"singleClear13", 10},
                                 {"singleClear14", 11},
                                 {"singleClear15", 12},
                                 {"singleReward", 13},
                                 {"multiFriendComplete", 14},
                                 {"multiQuickComplete", 15},
                                 {"multiQuickWin", 16},
                                 {"multiQuickWinChain", 17},
                                 {"multiQuickLose", 18},
                                 {"multiQuickWinBySurvive", 19},
                                 {"multiQuickWinBy4Impr", 20},
                                 {"multiQuickWinByAllBase", 21},
                                 {"multiQuickWinBy3Chain", 22},
                                 {"multiQuickWinTurnOver", 23},
                                 {"lordGetGrade2", 24},
                                 {"lordGetGrade3", 25},
                                 {"lordGetGrade4", 26},
                                 {"lordMaxLevelGrade2", 27},
                                 {"lordMaxLevelGrade3", 28},
                                 {"lordMaxLevelGrade4", 29},
                                 {"generalUnlockByLevel", 30},
                                 {"diceGet", 31},
                                 {"cubeOpen", 32},
                                 {"friendCount", 33},
                                 {"dailyMultiComplete", 34},
                                 {"singleClear16", 35},
                                 {"dailyGeneralGacha", 37},
                                 {"dailyGeneralLevelUp", 38},
                                 {"dailyLordGacha", 39},
                                 {"dailyLordLevelUp", 40},
                                 {"dailyMissionComplete", 41}},
                                -1};
    return map.Lookup(word);
}

int AchievementData::GetRewardType(const std::string& word) {
    static const KeywordMap map{
        {{"LORD_CARD", 0}, {"COIN", 2}, {"CASH", 3}, {"CUBE", 7}, {"PEACH", 9}, {"JADE", 12}}, -1};
    return map.Lookup(word);
}

// ---------------------------------------------------------------------------------------------------
void AttendanceRewardData::ConstructFrom(const tagDataTable& table) {
    for (const tagValueSet& row : table.rows) {
        _ATTENDANCE_REWARD_DATA& r = AddRecord();
        r.id = ToInt(row, 0);
        for (std::size_t day = 0; day < 7; ++day) {
            r.kind[day] = GetAttendanceRewardType(ToString(row, 1 + 3 * day));
            r.value1[day] = ToInt(row, 2 + 3 * day);
            r.value2[day] = ToInt(row, 3 + 3 * day);
        }
    }
}

int AttendanceRewardData::GetAttendanceRewardType(const std::string& word) {
    static const KeywordMap map{{{"COIN", 0},
                                 {"CASH", 1},
                                 {"LORD", 2},
                                 {"GENERAL", 3},
                                 {"ENERGY", 4},
                                 {"JADE", 5},
                                 {"CUBE", 6},
                                 {"LORD_PACK", 7},
                                 {"LORD_RANDOM", 8}},
                                14};
    return map.Lookup(word);
}

void Attendance28Data::ConstructFrom(const tagDataTable& table) {
    for (const tagValueSet& row : table.rows) {
        _ATTENDANCE_DATA& r = AddRecord();
        r.day = ToInt(row, 0);
        r.rewardType = GetAttendanceRewardType(ToString(row, 1));
        r.detail = ToInt(row, 2);
        r.amount = ToInt(row, 3);
        r.vipDoubleRank = ToInt(row, 4);
    }
}

const _ATTENDANCE_DATA* Attendance28Data::GetData(int key) const {
    return FindLastOr([key](const _ATTENDANCE_DATA& r) { return r.day == key; });
}

int Attendance28Data::GetAttendanceRewardType(const std::string& word) {
    static const KeywordMap map{{{"COIN", 0},
                                 {"CASH", 1},
                                 {"LORD", 2},
                                 {"GENERAL", 3},
                                 {"ENERGY", 4},
                                 {"JADE", 5},
                                 {"CUBE", 6},
                                 {"LORD_PACK", 7},
                                 {"LORD_RANDOM", 8},
                                 {"EXP_BOOST", 9},
                                 {"PEACH", 10},
                                 {"GLAZE", 11},
                                 {"ELIXIR", 12},
                                 {"FLAG", 13}},
                                14};
    return map.Lookup(word);
}

void Attendance_specialData::ConstructFrom(const tagDataTable& table) {
    for (const tagValueSet& row : table.rows) {
        _ATTENDANCE_DATA& r = AddRecord();
        r.day = ToInt(row, 0);
        r.rewardType = GetAttendanceRewardType(ToString(row, 1));
        r.detail = ToInt(row, 2);
        r.amount = ToInt(row, 3);
        r.vipDoubleRank = ToInt(row, 4);
    }
}

const _ATTENDANCE_DATA* Attendance_specialData::GetData(int key) const {
    return FindLastOr([key](const _ATTENDANCE_DATA& r) { return r.day == key; });
}

// ---------------------------------------------------------------------------------------------------
void ConquestData::ConstructFrom(const tagDataTable& table) {
    for (const tagValueSet& row : table.rows) {
        _CONQUEST_DATA& r = AddRecord();
        r.id = ToInt(row, 0);
        r.step = ToInt(row, 1);
        r.name = ToString(row, 2);
        r.actorType = GetActorType(ToString(row, 3));
        r.actorId = ToInt(row, 4);
        ToInts(row, 5, r.missionValue);
        r.flag8 = ToFlagPositive(row, 8);
        r.missionType = GetMissionType(ToString(row, 9));
        r.goal = ToInt(row, 10);
        r.rewardType = GetRewardType(ToString(row, 11));
        r.rewardId = ToInt(row, 12);
        r.rewardAmount = ToInt(row, 13);
        r.reward2Type = GetRewardType(ToString(row, 14));
        r.reward2Id = ToInt(row, 15);
        r.reward2Amount = ToInt(row, 16);
        r.decoration = ToInt(row, 17);
        r.uiPosition = ToInt(row, 18);
    }
}

int ConquestData::GetDataFromStepAndLord(int step, int lord) const {
    const _CONQUEST_DATA* found = FindFirst(
        [=](const _CONQUEST_DATA& r) { return r.step == step && r.actorType == 0 && r.actorId == lord; });
    return found != nullptr ? found->id : 0;
}

int ConquestData::GetIndexFromUiIndex(int position) const {
    const _CONQUEST_DATA* found =
        FindFirst([=](const _CONQUEST_DATA& r) { return r.uiPosition == position; });
    return found != nullptr ? found->id : 0;
}

int ConquestData::GetActorType(const std::string& word) {
    static const KeywordMap map{{{"LORD", 0}, {"GENERAL", 1}}, -1};
    return map.Lookup(word);
}

int ConquestData::GetMissionType(const std::string& word) {
    static const KeywordMap map{{{"WIN", 0},
                                 {"OCCUPY_FORTRESS", 1},
                                 {"IMPORTANTFORTRESS", 2},
                                 {"BANKRUPTCY", 3},
                                 {"KINGFORTRESS", 4},
                                 {"NEARTHREEFORTRESS", 5},
                                 {"MANTOMAN_WIN", 6},
                                 {"DEFENCE_FORTRESS", 7}},
                                -1};
    return map.Lookup(word);
}

int ConquestData::GetRewardType(const std::string& word) {
    static const KeywordMap map{
        {{"LORD_CARD", 0}, {"CUBE", 7}, {"ELIXIR", 10}, {"FLAG", 11}, {"MATERIAL_CUP", 13}}, -1};
    return map.Lookup(word);
}

void ConquestCompleteData::ConstructFrom(const tagDataTable& table) {
    for (const tagValueSet& row : table.rows) {
        _CONQUEST_COMPLETE_DATA& r = AddRecord();
        ToInts(row, 0, r.values);
    }
}

void StoryWorldData::ConstructFrom(const tagDataTable& table) {
    for (const tagValueSet& row : table.rows) {
        _STORY_WORLD_DATA& r = AddRecord();
        r.id = ToInt(row, 0);
        r.value1 = ToInt(row, 1);
        r.name = ToString(row, 2);
    }
}

// ---------------------------------------------------------------------------------------------------
void StoryAreaData::ConstructFrom(const tagDataTable& table) {
    for (const tagValueSet& row : table.rows) {
        _STORY_AREA_DATA& r = AddRecord();
        r.id = ToInt(row, 0);
        r.region = ToInt(row, 1);
        r.step = ToInt(row, 2);
        r.spot = ToInt(row, 3);
        r.line = ToInt(row, 4);
        r.decoration = ToInt(row, 5);
        r.missionType = GetMissionType(ToString(row, 6));
        r.missionText = ToString(row, 7);
        r.missionTarget = ToInt(row, 8);
        r.rewardType = GetRewardType(ToString(row, 9));
        r.rewardId = ToInt(row, 10);
        r.rewardAmount = ToInt(row, 11);
        r.rewardClass = ToInt(row, 12);
        r.buttonText = ToString(row, 13);
        r.lordId = ToInt(row, 14);
        r.rewardTitle = ToFlag(row, 15);
        r.goldPrice = ToInt(row, 16);
        for (std::size_t i = 0; i < 4; ++i)
            r.menuLock[i] = ToFlag(row, 17 + i);
    }
}

int StoryAreaData::GetIndexFromRegionAndStep(int region, int step) const {
    const _STORY_AREA_DATA* found =
        FindFirst([=](const _STORY_AREA_DATA& r) { return r.region == region && r.step == step; });
    return found != nullptr ? found->id : 0;
}

int StoryAreaData::GetRegionSize(int region) const {
    int count = 0;
    for (const auto& r : m_container)
        count += r->region == region ? 1 : 0;
    return count;
}

const _STORY_AREA_DATA* StoryAreaData::GetDataFromRegionAndMission(int region, int mission) const {
    return FindLastOr(
        [=](const _STORY_AREA_DATA& r) { return r.region == region && r.missionType == mission; });
}

int StoryAreaData::GetMissionType(const std::string& word) {
    static const KeywordMap map{
        {{"TUTORIAL1_CLEAR", 0},    {"TUTORIAL2_CLEAR", 1},     {"TUTORIAL3_CLEAR", 2},
         {"TUTORIAL4_CLEAR", 3},    {"LORD_COMPOSE", 4},        {"GENERAL_CHANGE", 5},
         {"CUBE_OPEN", 6},          {"GENERAL_TRAIN", 7},       {"CUP_UPGRADE", 8},
         {"MULTI_PLAY", 9},         {"MULTI_SURVIVE", 10},      {"MULTI_WIN", 11},
         {"KINGFORTRESS", 12},      {"BANKRUPTCY", 13},         {"NEARTHREEFORTRESS", 14},
         {"IMPORTANTFORTRESS", 15}, {"LORD_GACHA", 16},         {"LORD_CHANGE", 17},
         {"GENERAL_GACHA", 18},     {"WIN_IN_15_TURNS", 19},    {"MANTOMAN_WIN", 20},
         {"SIEGE_WIN", 21},         {"WIN_WITH_WEEK_BUFF", 22}, {"VISIT_ARTIFICE", 23},
         {"VISIT_GARDEN", 24},      {"VISIT_VOLCANO", 25},      {"VISIT_RECRUIT", 26},
         {"VISIT_LIBRARY", 27},     {"VISIT_UPGRADE", 28},      {"VISIT_WARP", 29}},
        30};
    return map.Lookup(word);
}

int StoryAreaData::GetRewardType(const std::string& word) {
    static const KeywordMap map{{{"LORD_CARD", 0},
                                 {"COIN", 2},
                                 {"CASH", 3},
                                 {"JADE", 5},
                                 {"CUBE", 6},
                                 {"LORD_RANDOM", 8},
                                 {"PEACH", 9},
                                 {"ELIXIR", 10},
                                 {"FLAG", 11},
                                 {"GLAZE", 12},
                                 {"EXP_BOOST", 16},
                                 {"GENERAL_OPEN", 21},
                                 {"DICE_OPEN", 22}},
                                255};
    return map.Lookup(word);
}

// ---------------------------------------------------------------------------------------------------
void CountryData::ConstructFrom(const tagDataTable& table) {
    for (const tagValueSet& row : table.rows) {
        _COUNTRY_DATA& r = AddRecord();
        r.code = ToString(row, 0);
        r.flagCode = ToString(row, 1);
        r.text2 = ToString(row, 2);
        r.nationCode = GetNationCode(ToString(row, 3));
    }
}

const _COUNTRY_DATA* CountryData::GetData(const std::string& code) const {
    return FindLastOr([&code](const _COUNTRY_DATA& r) { return r.code == code; });
}

const _COUNTRY_DATA* CountryData::GetcsStr(int language) const {
    return FindLastOr([language](const _COUNTRY_DATA& r) { return r.nationCode == language; });
}

int CountryData::GetNationCode(const std::string& word) {
    static const KeywordMap map{{{"Nation_kor", 0},
                                 {"Nation_chn", 1},
                                 {"Nation_twn", 2},
                                 {"Nation_eng", 3},
                                 {"Nation_jpn", 4},
                                 {"Nation_Non", 5}},
                                5};
    return map.Lookup(word);
}

void HelpData::ConstructFrom(const tagDataTable& table) {
    for (const tagValueSet& row : table.rows) {
        _HELP_DATA& r = AddRecord();
        r.keyword = ToString(row, 0);
        r.scene = GetSceneFromID(r.keyword);
        r.folder = ToString(row, 1);
        r.baseName = ToString(row, 2);
        r.extension = ToString(row, 3);
    }
}

const _HELP_DATA* HelpData::GetDataFromScene(int scene) const {
    return FindLastOr([scene](const _HELP_DATA& r) { return r.scene == scene; });
}

int HelpData::GetSceneFromID(const std::string& word) {
    static const KeywordMap map{{{"LORDINFO", 1},
                                 {"CHANGELORD", 2},
                                 {"COMPOSELORD", 3},
                                 {"COMBINELORD", 4},
                                 {"CHANGEGENERAL", 5},
                                 {"UPGRADEGENERAL", 6},
                                 {"CHANGEDICE", 7},
                                 {"CHANGECUP", 8},
                                 {"CHANGELORDINSHOP", 9},
                                 {"CHANGEDICEINSHOP", 10},
                                 {"CHANGECUPINSHOP", 11},
                                 {"LORDUPGRADE", 12},
                                 {"LORDCHANGEUPGRADE", 13},
                                 {"VIP", 14},
                                 {"UNIFICATION", 15},
                                 {"OPTION_CS", 16}},
                                0};
    return map.Lookup(word);
}

void GuideData::ConstructFrom(const tagDataTable& table) {
    for (const tagValueSet& row : table.rows) {
        _GUIDE_DATA& r = AddRecord();
        r.id = ToInt(row, 0);
        r.next = ToInt(row, 1);
        r.key = ToString(row, 2);
    }
}

void LoadingTipData::ConstructFrom(const tagDataTable& table) {
    for (const tagValueSet& row : table.rows) {
        _LOADINGTIP_DATA& r = AddRecord();
        r.id = ToInt(row, 0);
        r.loadingType = GetLoadingType(ToString(row, 1));
        r.title = ToString(row, 2);
        r.text = ToString(row, 3);
        r.weight = ToInt(row, 4);
        r.altWeight = ToInt(row, 5);
    }
}

int LoadingTipData::GetLoadingType(const std::string& word) {
    static const KeywordMap map{
        {{"LORD", 0}, {"GENERAL", 1}, {"PROMOTE", 2}, {"DADIVED", 3}, {"MAPPING", 4}, {"AUTODICE", 5}}, 6};
    return map.Lookup(word);
}

void LoadingImageData::ConstructFrom(const tagDataTable& table) {
    for (const tagValueSet& row : table.rows) {
        _LOADINGIMAGE_DATA& r = AddRecord();
        r.id = ToInt(row, 0);
        r.file = ToString(row, 1);
    }
}

void TermsData::ConstructFrom(const tagDataTable& table) {
    for (const tagValueSet& row : table.rows) {
        _TERMS_DATA& r = AddRecord();
        r.id = ToInt(row, 0);
        r.folder = ToString(row, 1);
        r.baseName = ToString(row, 2);
        r.extension = ToString(row, 3);
    }
}

const _TERMS_DATA* TermsData::GetData(int key) const {
    return FindLastOr([key](const _TERMS_DATA& r) { return r.id == key; });
}

void ShelfLordData::ConstructFrom(const tagDataTable& table) {
    for (const tagValueSet& row : table.rows) {
        _SHELF_LORD_DATA& r = AddRecord();
        r.id = ToInt(row, 0);
        r.order = ToInt(row, 1);
        r.value2 = ToInt(row, 2);
        r.value3 = ToInt(row, 3);
    }
}

const _SHELF_LORD_DATA* ShelfLordData::GetData(int key) const {
    return FindFirstOr([key](const _SHELF_LORD_DATA& r) { return r.id == key; });
}

void ShelfGeneralData::ConstructFrom(const tagDataTable& table) {
    for (const tagValueSet& row : table.rows) {
        _SHELF_GENERAL_DATA& r = AddRecord();
        r.id = ToInt(row, 0);
        r.order = ToInt(row, 1);
    }
}

const _SHELF_GENERAL_DATA* ShelfGeneralData::GetData(int key) const {
    return FindFirstOr([key](const _SHELF_GENERAL_DATA& r) { return r.id == key; });
}
