#include "Common/Classes/Data/Tables/CardTables.h"

#include <algorithm>

using namespace DataCell;

// ---------------------------------------------------------------------------------------------------
void LordData::ConstructFrom(const tagDataTable& table) {
    for (const tagValueSet& row : table.rows) {
        _LORD_DATA& r = AddRecord();
        r.id = ToInt(row, 0);
        r.uniqueId = ToInt(row, 1);
        r.name = ToString(row, 2);
        r.grade = ToInt(row, 3);
        for (std::size_t i = 0; i < 5; ++i) {
            r.baseStat[i] = ToInt(row, 4 + i);
            r.statUpKey[i] = ToInt(row, 9 + i);
            r.defaultGeneral[i] = ToInt(row, 14 + i);
        }
        r.voiceType = ToInt(row, 19);
        r.value20 = ToInt(row, 20);
        r.value21 = ToInt(row, 21);
        r.resourceName = ToString(row, 22);
        r.flag23 = ToFlagOne(row, 23);
        r.passiveType = GetPassiveType(ToString(row, 24));
        r.passiveValue = ToInt(row, 25);
        r.materialOnly = ToFlag(row, 26);
        r.value27 = ToInt(row, 27);
        r.value28 = ToInt(row, 28);
        r.lapBonusKind = ToInt(row, 29);
        r.value30 = ToInt(row, 30);
        r.nation = ToInt(row, 31);
    }
}

const _LORD_DATA* LordData::GetData(int uniqueId, int grade) const {
    return FindFirstOr([=](const _LORD_DATA& r) { return r.uniqueId == uniqueId && r.grade == grade; });
}

int LordData::GetPassiveType(const std::string& word) {
    static const KeywordMap map{{{"DICE_MILITARY", 0},
                                 {"USER_CONFLICTION", 1},
                                 {"INTEREST_BONUS", 2},
                                 {"RANDOM_PROPERTY", 3},
                                 {"CASINO_BONUS", 4},
                                 {"SIEGE_DAMAGE_BONUS", 5},
                                 {"PROPERTY_BONUS", 6},
                                 {"LAST_INTEREST_BONUS", 7},
                                 {"IGNORE_MISFORTUNE", 8},
                                 {"MANTOMAN_INFINITE_HEALTH", 9},
                                 {"INCREASE_HEALTH_DICE_FORTUNE", 10},
                                 {"INCREASE_RUNLAP", 11},
                                 {"RECRUITING_BONUS", 12},
                                 {"POISON_GARDEN", 13},
                                 {"LIBRARY_DOUBLE", 14}},
                                15};
    return map.Lookup(word);
}

void LordStatUpData::ConstructFrom(const tagDataTable& table) {
    for (const tagValueSet& row : table.rows) {
        _LORD_STATUP_DATA& r = AddRecord();
        r.key = ToInt(row, 0);
        r.level = ToInt(row, 1);
        r.value2 = ToInt(row, 2);
        r.increase = ToInt(row, 3);
    }
}

const _LORD_STATUP_DATA* LordStatUpData::GetData(int key, int level) const {
    return FindFirstOr([=](const _LORD_STATUP_DATA& r) { return r.key == key && r.level == level; });
}

// ---------------------------------------------------------------------------------------------------
void ExpLordData::ConstructFrom(const tagDataTable& table) {
    for (const tagValueSet& row : table.rows) {
        _EXP_LORD_DATA& r = AddRecord();
        r.grade = ToInt(row, 0);
        r.level = ToInt(row, 1);
        r.expNeeded = ToInt(row, 2);
        r.span = ToInt(row, 3);
    }
}

const _EXP_LORD_DATA* ExpLordData::Find(int grade, int level) const {
    return FindFirst([=](const _EXP_LORD_DATA& r) { return r.grade == grade && r.level == level; });
}

const _EXP_LORD_DATA* ExpLordData::GetData(int grade, int level) const {
    const _EXP_LORD_DATA* found = Find(grade, level);
    return found != nullptr ? found : First();
}

bool ExpLordData::GetIsExistData(int grade, int level) const {
    return Find(grade, level) != nullptr;
}

int ExpLordData::GetMaxLevelFromGrade(int grade) const {
    int level = 0;
    for (const auto& r : m_container) {
        if (r->grade == grade) level = std::max(level, r->level);
    }
    return level;
}

int ExpLordData::GetLevelFromNeed(int grade, int exp) const {
    int level = 0;
    for (const _EXP_LORD_DATA* r = Find(grade, 1); r != nullptr && exp >= r->expNeeded;
         r = Find(grade, level + 1)) {
        ++level;
    }
    return level;
}

void ExpUserData::ConstructFrom(const tagDataTable& table) {
    for (const tagValueSet& row : table.rows) {
        _EXP_USER_DATA& r = AddRecord();
        ToInts(row, 0, r.values);
    }
}

// ---------------------------------------------------------------------------------------------------
void GeneralData::ConstructFrom(const tagDataTable& table) {
    for (const tagValueSet& row : table.rows) {
        _GENERAL_DATA& r = AddRecord();
        r.id = ToInt(row, 0);
        r.unlockLevel = ToInt(row, 1);
        r.name = ToString(row, 2);
        r.hp = ToInt(row, 3);
        r.strength = ToInt(row, 4);
        r.intellect = ToInt(row, 5);
        r.rageHp = ToInt(row, 6);
        r.rageStrength = ToInt(row, 7);
        r.rageIntellect = ToInt(row, 8);
        r.resourceName = ToString(row, 9);
        r.weapon = ToString(row, 10);
        r.horse = ToInt(row, 11);
        r.voice = ToInt(row, 12);
        r.value13 = ToInt(row, 13);
        r.female = ToFlagOne(row, 14);
        r.libraryDouble = ToFlag(row, 15);
        r.value16 = ToInt(row, 16);
        r.value17 = ToInt(row, 17);
        r.value18 = ToInt(row, 18);
        r.value19 = ToInt(row, 19);
        r.nation = ToInt(row, 20);
        r.noname = r.resourceName.compare(0, 6, "noname") == 0;
    }
}

const _GENERAL_DATA* GeneralData::GetData(int key) const {
    return FindLastOr([key](const _GENERAL_DATA& r) { return r.id == key; });
}

void GeneralTrainData::ConstructFrom(const tagDataTable& table) {
    for (const tagValueSet& row : table.rows) {
        _GENERALTRAIN_DATA& r = AddRecord();
        ToInts(row, 0, r.values);
    }
}

const _GENERALTRAIN_DATA* GeneralTrainData::GetData(int key) const {
    return FindLastOr([key](const _GENERALTRAIN_DATA& r) { return r.values[0] == key; });
}

void GeneralTrainMaxData::ConstructFrom(const tagDataTable& table) {
    for (const tagValueSet& row : table.rows) {
        _GENERALTRAINMAX_DATA& r = AddRecord();
        ToInts(row, 0, r.values);
    }
}

// ---------------------------------------------------------------------------------------------------
void GeneralTrainNewData::ConstructFrom(const tagDataTable& table) {
    for (const tagValueSet& row : table.rows) {
        _GENERALTRAIN_NEW_DATA& r = AddRecord();
        r.generalClass = ToInt(row, 0);
        r.level = ToInt(row, 1);
        r.hpBonus = ToInt(row, 2);
        r.strengthBonus = ToInt(row, 3);
        r.intellectBonus = ToInt(row, 4);
        r.expStart = ToInt(row, 5);
        r.expGap = ToInt(row, 6);
        r.composeCoin = ToInt(row, 7);
        r.value8 = ToInt(row, 8);
    }
}

const _GENERALTRAIN_NEW_DATA* GeneralTrainNewData::GetData(int key) const {
    return FindLastOr([key](const _GENERALTRAIN_NEW_DATA& r) { return r.level == key; });
}

const _GENERALTRAIN_NEW_DATA* GeneralTrainNewData::Find(int generalClass, int level) const {
    return FindFirst(
        [=](const _GENERALTRAIN_NEW_DATA& r) { return r.generalClass == generalClass && r.level == level; });
}

const _GENERALTRAIN_NEW_DATA* GeneralTrainNewData::GetData(int generalClass, int level) const {
    const _GENERALTRAIN_NEW_DATA* found = Find(generalClass, level);
    return found != nullptr ? found : First();
}

int GeneralTrainNewData::GetExpGap(int generalClass, int level) const {
    const _GENERALTRAIN_NEW_DATA* found = Find(generalClass, level);
    return found != nullptr ? found->expGap : 0;
}

int GeneralTrainNewData::GetMaxLevelFromGrade(int generalClass) const {
    int level = 0;
    for (const auto& r : m_container) {
        if (r->generalClass == generalClass) level = std::max(level, r->level);
    }
    return level;
}

int GeneralTrainNewData::GetLevel(int generalClass, int exp) const {
    const int maxLevel = GetMaxLevelFromGrade(generalClass);
    int level = 1;
    long long sum = GetExpGap(generalClass, 1);
    // A class without records, or whose gaps are all 0, would loop forever: stop at the largest level.
    while (exp >= sum && level < maxLevel) {
        ++level;
        sum += GetExpGap(generalClass, level);
    }
    return level;
}

void GeneralPromotionData::ConstructFrom(const tagDataTable& table) {
    for (const tagValueSet& row : table.rows) {
        _GENERALPROMOTION_DATA& r = AddRecord();
        ToInts(row, 0, r.values);
    }
}

void GeneralChargeData::ConstructFrom(const tagDataTable& table) {
    for (const tagValueSet& row : table.rows) {
        _GENERALCHARGE_DATA& r = AddRecord();
        r.costType = GetCostType(ToString(row, 0));
        r.value1 = ToInt(row, 1);
        r.value2 = ToInt(row, 2);
    }
}

const _GENERALCHARGE_DATA* GeneralChargeData::GetData(int key) const {
    return FindLastOr([key](const _GENERALCHARGE_DATA& r) { return r.costType == key; });
}

int GeneralChargeData::GetCostType(const std::string& word) {
    static const KeywordMap map{{{"coin", 0}, {"cash", 1}, {"peach", 9}}, 10};
    return map.Lookup(word);
}

void ComposeCostData::ConstructFrom(const tagDataTable& table) {
    for (const tagValueSet& row : table.rows) {
        _COMPOSE_COST_DATA& r = AddRecord();
        r.grade = ToInt(row, 0);
        r.composeCoinPerLevel = ToInt(row, 1);
        r.sameMaterialExp = ToInt(row, 2);
        r.otherMaterialExp = ToInt(row, 3);
        r.promotionCoin = ToInt(row, 4);
        r.promotionCash = ToInt(row, 5);
        r.salePricePerLevel = ToInt(row, 6);
        r.promotable = ToInt(row, 7);
        r.rageSlotCount = ToInt(row, 8);
    }
}

const _COMPOSE_COST_DATA* ComposeCostData::GetData(int key) const {
    return FindFirstOr([key](const _COMPOSE_COST_DATA& r) { return r.grade == key; });
}

void MixCostData::ConstructFrom(const tagDataTable& table) {
    for (const tagValueSet& row : table.rows) {
        _MIXCOST_DATA& r = AddRecord();
        r.id = ToInt(row, 0);
        r.coin = ToInt(row, 1);
    }
}

// ---------------------------------------------------------------------------------------------------
void CubeData::ConstructFrom(const tagDataTable& table) {
    for (const tagValueSet& row : table.rows) {
        _CUBE_DATA& r = AddRecord();
        r.id = ToInt(row, 0);
        r.name = ToString(row, 1);
        r.grade = ToInt(row, 2);
        r.image = ToString(row, 3);
        r.jadePrice = ToInt(row, 4);
        r.goldPrice = ToInt(row, 5);
        r.openSeconds = ToInt(row, 6);
        for (std::size_t base = 7; base < row.size(); base += 5) {
            _CUBE_REWARD reward;
            reward.kind = GetRewardType(ToString(row, base));
            if (reward.kind == 14) continue;
            reward.id = ToInt(row, base + 1);
            reward.amount = ToInt(row, base + 2);
            reward.value = ToInt(row, base + 3);
            reward.text = ToString(row, base + 4);
            r.rewards.push_back(reward);
        }
    }
}

int CubeData::GetRewardType(const std::string& word) {
    static const KeywordMap map{{{"COIN", 0},
                                 {"CASH", 1},
                                 {"ENERGY", 2},
                                 {"LORD", 3},
                                 {"LORD_PACK", 4},
                                 {"CUBE", 5},
                                 {"PEACH", 9},
                                 {"ELIXIR", 10},
                                 {"FLAG", 11},
                                 {"GLAZE", 12},
                                 {"JADE", 13}},
                                14};
    return map.Lookup(word);
}

void CupData::ConstructFrom(const tagDataTable& table) {
    for (const tagValueSet& row : table.rows) {
        _CUP_DATA& r = AddRecord();
        r.id = ToInt(row, 0);
        r.value = ToInt(row, 1);
        r.name = ToString(row, 2);
        r.text3 = ToString(row, 3);
        r.text4 = ToString(row, 4);
        r.imageNumber = ToInt(row, 5);
        ToInts(row, 6, r.bonus);
    }
}

void CupLevelData::ConstructFrom(const tagDataTable& table) {
    for (const tagValueSet& row : table.rows) {
        _CUP_LEVEL_DATA& r = AddRecord();
        ToInts(row, 0, r.values);
    }
}

void CupUpgradeData::ConstructFrom(const tagDataTable& table) {
    for (const tagValueSet& row : table.rows) {
        _CUP_UPGRADE_DATA& r = AddRecord();
        r.grade = ToInt(row, 0);
        r.shownValue = ToInt(row, 1);
        r.value2 = ToInt(row, 2);
        r.statPercent = ToInt(row, 3);
        r.coinCost = ToInt(row, 4);
        r.glazeCost = ToInt(row, 5);
        r.effectStep = ToInt(row, 6);
    }
}

const _CUP_UPGRADE_DATA* CupUpgradeData::GetData(int key) const {
    return FindFirstOr([key](const _CUP_UPGRADE_DATA& r) { return r.grade == key; });
}

int CupUpgradeData::GetMaxGrade() const {
    int grade = 0;
    bool any = false;
    for (const auto& r : m_container) {
        grade = any ? std::max(grade, r->grade) : r->grade;
        any = true;
    }
    return grade;
}

int CupUpgradeData::GetMinLevelForEffectStep(int step) const {
    const _CUP_UPGRADE_DATA* found =
        FindFirst([step](const _CUP_UPGRADE_DATA& r) { return r.effectStep == step; });
    return found != nullptr ? found->grade : 0;
}

int CupUpgradeData::GetMaxLevelForEffectStep(int step) const {
    int grade = 0;
    bool any = false;
    for (const auto& r : m_container) {
        if (r->effectStep != step) continue;
        grade = any ? std::max(grade, r->grade) : r->grade;
        any = true;
    }
    return grade;
}

void ItemColorData::ConstructFrom(const tagDataTable& table) {
    for (const tagValueSet& row : table.rows) {
        _ITEMCOLOR_DATA& r = AddRecord();
        r.type = GetType(ToString(row, 0));
        ToInts(row, 1, r.values);
    }
}

const _ITEMCOLOR_DATA* ItemColorData::GetData(int key) const {
    return FindLastOr([key](const _ITEMCOLOR_DATA& r) { return r.type == key; });
}

int ItemColorData::GetType(const std::string& word) {
    static const KeywordMap map{{{"cash", 0},        {"coin", 1},         {"life", 2},
                                 {"jade", 3},        {"peach", 4},        {"pill", 5},
                                 {"exp", 6},         {"quick", 7},        {"lucky", 8},
                                 {"chance", 9},      {"strategy", 10},    {"dogged", 11},
                                 {"militiaman", 12}, {"redHorse", 13},    {"card_gold", 14},
                                 {"card_coin", 15},  {"super_lucky", 16}, {"super_redHorse", 17},
                                 {"glaze", 18},      {"lordpack", 19},    {"flag", 20},
                                 {"cube_1", 21},     {"cube_2", 22},      {"cube_3", 23},
                                 {"cube_4", 24},     {"cube_5", 25}},
                                26};
    return map.Lookup(word);
}

// ---------------------------------------------------------------------------------------------------
void ShopData::ConstructFrom(const tagDataTable& table) {
    for (const tagValueSet& row : table.rows) {
        _SHOP_DATA& r = AddRecord();
        r.id = ToInt(row, 0);
        r.shopType = GetShopType(ToString(row, 1));
        r.productId = ToInt(row, 2);
        r.label = GetLabelType(ToString(row, 3));
        r.bonusAmount = ToInt(row, 4);
        r.productName = ToString(row, 5);
        r.name = ToString(row, 6);
        r.description = ToString(row, 7);
        r.price = ToFloat(row, 8);
        r.costType = GetCostType(ToString(row, 9));
        r.itemType = GetItemType(ToString(row, 11));
        r.neededLevel = ToInt(row, 10);
        r.amount = ToInt(row, 12);
        r.text13 = ToString(row, 13);
        r.productKey = ToString(row, 14);
        r.buttonImage = ToString(row, 15);
        r.text16 = ToString(row, 16);
        r.sortOrder = ToInt(row, 17);
        r.amountColor = GetItemColorType(ToString(row, 18));
        r.color19 = GetItemColorType(ToString(row, 19));
        r.priceColor = GetItemColorType(ToString(row, 20));
        r.hideAmount = ToFlagPresent(row, 21);
        r.lordId = ToInt(row, 22);
        r.vipGrade = ToInt(row, 23);
        r.vipItemId = ToInt(row, 24);
        ToInts(row, 25, r.vipLimit);
        r.shopPlace = GetWhereShopType(ToString(row, 29));
        r.longInfo = ToFlag(row, 30);
        r.jadePrice = static_cast<float>(ToInt(row, 31));
        r.secondCostType = GetCostType(ToString(row, 32));
        r.value33 = ToInt(row, 33);
        r.onSale = ToFlag(row, 34);
    }
}

const _SHOP_DATA* ShopData::GetDataFromIndex(int id) const {
    return FindFirstOr([id](const _SHOP_DATA& r) { return r.id == id; });
}

int ShopData::GetDataIndex(int shopType, int product) const {
    const _SHOP_DATA* found = FindFirst([=](const _SHOP_DATA& r) {
        return r.shopType == shopType && r.productId == product && r.shopPlace != 3;
    });
    return found != nullptr ? found->id : 0;
}

int ShopData::GetShopType(const std::string& word) {
    static const KeywordMap map{{{"lord_card", 0},
                                 {"general_card", 1},
                                 {"coin", 2},
                                 {"cash", 3},
                                 {"life", 4},
                                 {"dice", 5},
                                 {"cup", 6},
                                 {"exp_boost", 7},
                                 {"material_new", 8},
                                 {"vip", 13}},
                                14};
    return map.Lookup(word);
}

int ShopData::GetItemType(const std::string& word) {
    static const KeywordMap map{{{"lord_card", 0},
                                 {"general_card", 1},
                                 {"coin", 2},
                                 {"cash", 3},
                                 {"life", 4},
                                 {"dice", 5},
                                 {"cup", 6},
                                 {"exp_boost", 7},
                                 {"peach", 9},
                                 {"elixir", 10},
                                 {"cash_time", 11},
                                 {"flag", 12}},
                                14};
    return map.Lookup(word);
}

int ShopData::GetCostType(const std::string& word) {
    static const KeywordMap map{{{"coin", 0}, {"cash", 1}, {"kr_won", 2}, {"jade", 4}}, 10};
    return map.Lookup(word);
}

int ShopData::GetLabelType(const std::string& word) {
    static const KeywordMap map{{{"new", 0}, {"hot", 1}}, 2};
    return map.Lookup(word);
}

int ShopData::GetWhereShopType(const std::string& word) {
    static const KeywordMap map{{{"normalshop", 0}, {"vipshop", 1}, {"dadived", 2}}, 3};
    return map.Lookup(word);
}

int ShopData::GetItemColorType(const std::string& word) {
    return ItemColorData::GetType(word);
}

void RecommendItemData::ConstructFrom(const tagDataTable& table) {
    for (const tagValueSet& row : table.rows) {
        _RECOMMENDITEM_DATA& r = AddRecord();
        r.id = ToInt(row, 0);
        r.costType = GetCostType(ToString(row, 1));
        r.value2 = ToInt(row, 2);
        r.itemKind = ToInt(row, 3);
    }
}

const _RECOMMENDITEM_DATA* RecommendItemData::GetDataToItemType(int kind) const {
    if (FindFirst([kind](const _RECOMMENDITEM_DATA& r) { return r.itemKind == kind; }) == nullptr) {
        return First();
    }
    return ByPosition(static_cast<long long>(kind) + 1);
}

int RecommendItemData::GetCostType(const std::string& word) {
    static const KeywordMap map{{{"COIN", 0}, {"CASH", 1}}, 10};
    return map.Lookup(word);
}

void PromotionPopUpData::ConstructFrom(const tagDataTable& table) {
    for (const tagValueSet& row : table.rows) {
        _PROMOTIONPOPUP_DATA& r = AddRecord();
        r.id = ToInt(row, 0);
        r.productId = ToInt(row, 1);
        r.price = ToFloat(row, 2);
        r.gold = ToInt(row, 3);
        for (std::size_t i = 0; i < 9; ++i)
            r.texts[i] = ToString(row, 4 + i);
    }
}

void PromotionPopUpTermsData::ConstructFrom(const tagDataTable& table) {
    for (const tagValueSet& row : table.rows) {
        _PROMOTIONPOPUP_TERMS_DATA& r = AddRecord();
        r.type = GetType(ToString(row, 0));
        r.value1 = ToInt(row, 1);
        r.value2 = ToInt(row, 2);
    }
}

const _PROMOTIONPOPUP_TERMS_DATA* PromotionPopUpTermsData::GetData(int key) const {
    return FindFirstOr([key](const _PROMOTIONPOPUP_TERMS_DATA& r) { return r.type == key; });
}

int PromotionPopUpTermsData::GetType(const std::string& word) {
    static const KeywordMap map{{{"lord", 0}, {"general", 1}, {"shop", 2}}, 3};
    return map.Lookup(word);
}

void PromotionBonusData::ConstructFrom(const tagDataTable& table) {
    for (const tagValueSet& row : table.rows) {
        _PROMOTION_BONUS_DATA& r = AddRecord();
        ToInts(row, 0, r.values);
    }
}

// ---------------------------------------------------------------------------------------------------
void VipData::ConstructFrom(const tagDataTable& table) {
    for (const tagValueSet& row : table.rows) {
        _VIP_DATA& r = AddRecord();
        r.level = ToInt(row, 0);
        ToInts(row, 1, r.values);
        r.flag8 = ToFlag(row, 8);
        r.value9 = ToInt(row, 9);
        for (std::size_t i = 0; i < 3; ++i)
            r.flags[i] = ToFlag(row, 10 + i);
        ToInts(row, 13, r.extra);
    }
}

const _VIP_DATA* VipData::GetData(int key) const {
    return FindLastOr([key](const _VIP_DATA& r) { return r.level == key; });
}

void VipListData::ConstructFrom(const tagDataTable& table) {
    for (const tagValueSet& row : table.rows) {
        _VIP_LIST_DATA& r = AddRecord();
        r.rank = ToInt(row, 0);
        r.icon = ToString(row, 1);
        r.value2 = ToInt(row, 2);
        r.description = ToString(row, 3);
    }
}

void ChargeEnergyData::ConstructFrom(const tagDataTable& table) {
    for (const tagValueSet& row : table.rows) {
        _CHARGE_ENERGY_DATA& r = AddRecord();
        r.cashPrice = ToInt(row, 0);
        r.energy = ToInt(row, 1);
    }
}

void EmblemData::ConstructFrom(const tagDataTable& table) {
    for (const tagValueSet& row : table.rows) {
        _EMBLEM_DATA& r = AddRecord();
        r.id = ToInt(row, 0);
        r.image = ToString(row, 2);
        r.name = ToString(row, 1);
        r.value3 = ToInt(row, 3);
    }
}

void RankRewardData::ConstructFrom(const tagDataTable& table) {
    for (const tagValueSet& row : table.rows) {
        _RANK_REWARD_DATA& r = AddRecord();
        r.id = ToInt(row, 0);
        r.rankType = GetRankType(ToString(row, 1));
        r.bound = ToInt(row, 2);
        r.costType = GetCostType(ToString(row, 3));
        r.money = ToInt(row, 4);
        ToInts(row, 5, r.cardValue);
        r.itemId = ToInt(row, 8);
        r.itemCount = ToInt(row, 9);
        r.emblemId = ToInt(row, 10);
        r.grade = ToInt(row, 11);
    }
}

const _RANK_REWARD_DATA* RankRewardData::GetDataFromGrade(int grade) const {
    return FindLastOr([grade](const _RANK_REWARD_DATA& r) { return r.grade == grade; });
}

int RankRewardData::GetRankType(const std::string& word) {
    static const KeywordMap map{{{"rank", 0}, {"cutline", 1}, {"score", 2}}, 3};
    return map.Lookup(word);
}

int RankRewardData::GetCostType(const std::string& word) {
    static const KeywordMap map{{{"coin", 0}, {"cash", 1}}, 10};
    return map.Lookup(word);
}
