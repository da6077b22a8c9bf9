// Lords and generals with their growth tables, dice cups, reward cubes, item colours, the shop and its
// promotions, VIP levels, emblems and ranking rewards.
//
// Tables whose columns carry no fixed meaning keep them in a `values` array indexed so that the
// comment beside it gives the column of each element.
#pragma once

#include <string>
#include <vector>

#include "Common/Classes/Data/DataAccessor.h"

// ---------------------------------------------------------------------------------------------------
// "lord" (style A). Stats in the order tribute, recruiting, recovery, fortress, dice.
struct _LORD_DATA {
    int id = 0;
    int uniqueId = 0;  // shared by the grades of one lord
    std::string name;
    int grade = 0;
    int baseStat[5] = {};        // columns 4..8
    int statUpKey[5] = {};       // columns 9..13, keys of "lord_stat_up"
    int defaultGeneral[5] = {};  // columns 14..18
    int voiceType = 0;           // 19, row of "voice_type"
    int value20 = 0;
    int value21 = 0;
    std::string resourceName;   // 22
    bool flag23 = false;        // flag equal to one
    int passiveType = 15;       // 24, ELordPassive::Type
    int passiveValue = 0;       // 25
    bool materialOnly = false;  // 26
    int value27 = 0;
    int value28 = 0;
    int lapBonusKind = 0;  // 29: 1, 2 or 3
    int value30 = 0;
    int nation = 0;  // 31: 1..4
};

class LordData : public DataAccessor<_LORD_DATA> {
public:
    void ConstructFrom(const tagDataTable& table) override;
    const _LORD_DATA* GetData(int key) const override { return ByPosition(key); }
    // The first record of that unique id and grade, else the first record.
    const _LORD_DATA* GetData(int uniqueId, int grade) const;
    // "DICE_MILITARY" 0 ... "LIBRARY_DOUBLE" 14; otherwise 15.
    static int GetPassiveType(const std::string& word);
};

// "lord_stat_up" (style A)
struct _LORD_STATUP_DATA {
    int key = 0;
    int level = 0;
    int value2 = 0;
    int increase = 0;
};

class LordStatUpData : public DataAccessor<_LORD_STATUP_DATA> {
public:
    void ConstructFrom(const tagDataTable& table) override;
    const _LORD_STATUP_DATA* GetData(int key) const override { return ByPosition(key); }
    // The first record of that key and level, else the first record.
    const _LORD_STATUP_DATA* GetData(int key, int level) const;
};

// "exp_lord" (style A)
struct _EXP_LORD_DATA {
    int grade = 0;
    int level = 0;
    int expNeeded = 0;  // total experience to reach the level
    int span = 0;       // experience from this level to the next
};

class ExpLordData : public DataAccessor<_EXP_LORD_DATA> {
public:
    void ConstructFrom(const tagDataTable& table) override;
    const _EXP_LORD_DATA* GetData(int key) const override { return ByPosition(key); }
    const _EXP_LORD_DATA* GetData(int grade, int level) const;
    bool GetIsExistData(int grade, int level) const;
    // The largest level of the grade, 0 when there is none.
    int GetMaxLevelFromGrade(int grade) const;
    // The last level from 1 up whose requirement exp reaches (0 when below level 1's).
    int GetLevelFromNeed(int grade, int exp) const;

private:
    const _EXP_LORD_DATA* Find(int grade, int level) const;
};

// "exp_user" (style A): values[i] is column i (0 the level, 1 the experience needed, 3 coin reward,
// 4 cash reward, 5..8 the level's bonuses).
struct _EXP_USER_DATA {
    int values[9] = {};
};

class ExpUserData : public DataAccessor<_EXP_USER_DATA> {
public:
    void ConstructFrom(const tagDataTable& table) override;
    const _EXP_USER_DATA* GetData(int key) const override { return ByPosition(key); }
};

// ---------------------------------------------------------------------------------------------------
// "general" (style D on the id)
struct _GENERAL_DATA {
    int id = 0;
    int unlockLevel = 0;  // 1
    std::string name;
    int hp = 0;                // 3
    int strength = 0;          // 4
    int intellect = 0;         // 5
    int rageHp = 0;            // 6: the values for a general assigned to the lord
    int rageStrength = 0;      // 7
    int rageIntellect = 0;     // 8
    std::string resourceName;  // 9
    std::string weapon;        // 10
    int horse = 0;             // 11
    int voice = 0;             // 12: 1..7
    int value13 = 0;
    bool female = false;         // 14, flag equal to one
    bool libraryDouble = false;  // 15
    int value16 = 0;
    int value17 = 0;
    int value18 = 0;
    int value19 = 0;
    int nation = 0;       // 20: 1..4
    bool noname = false;  // column 9 begins with "noname"
};

class GeneralData : public DataAccessor<_GENERAL_DATA> {
public:
    void ConstructFrom(const tagDataTable& table) override;
    const _GENERAL_DATA* GetData(int key) const override;
};

// "general_train" (style D): values[i] is column i.
struct _GENERALTRAIN_DATA {
    int values[11] = {};
};

class GeneralTrainData : public DataAccessor<_GENERALTRAIN_DATA> {
public:
    void ConstructFrom(const tagDataTable& table) override;
    const _GENERALTRAIN_DATA* GetData(int key) const override;
};

// "genral_train_max" (style A): values[i] is column i.
struct _GENERALTRAINMAX_DATA {
    int values[6] = {};
};

class GeneralTrainMaxData : public DataAccessor<_GENERALTRAINMAX_DATA> {
public:
    void ConstructFrom(const tagDataTable& table) override;
    const _GENERALTRAINMAX_DATA* GetData(int key) const override { return ByPosition(key); }
};

// "general_train_new" (style E on the level)
struct _GENERALTRAIN_NEW_DATA {
    int generalClass = 0;
    int level = 0;
    int hpBonus = 0;         // 2
    int strengthBonus = 0;   // 3
    int intellectBonus = 0;  // 4
    int expStart = 0;        // 5: experience at which the level starts
    int expGap = 0;          // 6: experience to the next level
    int composeCoin = 0;     // 7: coin cost of one compose material
    int value8 = 0;
};

class GeneralTrainNewData : public DataAccessor<_GENERALTRAIN_NEW_DATA> {
public:
    void ConstructFrom(const tagDataTable& table) override;
    const _GENERALTRAIN_NEW_DATA* GetData(int key) const override;
    const _GENERALTRAIN_NEW_DATA* GetData(int generalClass, int level) const;
    int GetExpGap(int generalClass, int level) const;
    int GetMaxLevelFromGrade(int generalClass) const;
    // The level reached with exp, never above the class's largest level.
    int GetLevel(int generalClass, int exp) const;

private:
    const _GENERALTRAIN_NEW_DATA* Find(int generalClass, int level) const;
};

// "general_promotion" (style A): values[i] is column i.
struct _GENERALPROMOTION_DATA {
    int values[6] = {};
};

class GeneralPromotionData : public DataAccessor<_GENERALPROMOTION_DATA> {
public:
    void ConstructFrom(const tagDataTable& table) override;
    const _GENERALPROMOTION_DATA* GetData(int key) const override { return ByPosition(key); }
};

// "general_charge" (style D on the currency)
struct _GENERALCHARGE_DATA {
    int costType = 10;
    int value1 = 0;
    int value2 = 0;
};

class GeneralChargeData : public DataAccessor<_GENERALCHARGE_DATA> {
public:
    void ConstructFrom(const tagDataTable& table) override;
    const _GENERALCHARGE_DATA* GetData(int key) const override;
    // "coin" 0, "cash" 1, "peach" 9; otherwise 10.
    static int GetCostType(const std::string& word);
};

// "composecost" (style F on the grade)
struct _COMPOSE_COST_DATA {
    int grade = 0;
    int composeCoinPerLevel = 0;  // 1
    int sameMaterialExp = 0;      // 2
    int otherMaterialExp = 0;     // 3
    int promotionCoin = 0;        // 4
    int promotionCash = 0;        // 5
    int salePricePerLevel = 0;    // 6
    int promotable = 0;           // 7
    int rageSlotCount = 0;        // 8
};

class ComposeCostData : public DataAccessor<_COMPOSE_COST_DATA> {
public:
    void ConstructFrom(const tagDataTable& table) override;
    const _COMPOSE_COST_DATA* GetData(int key) const override;
};

// "mixcost" (style A': key - 1)
struct _MIXCOST_DATA {
    int id = 0;
    int coin = 0;
};

class MixCostData : public DataAccessor<_MIXCOST_DATA> {
public:
    void ConstructFrom(const tagDataTable& table) override;
    const _MIXCOST_DATA* GetData(int key) const override {
        return ByPosition(static_cast<long long>(key) - 1);
    }
};

// ---------------------------------------------------------------------------------------------------
// "cube" (style A). Reward groups of five cells from column 7; groups of kind 14 are left out.
struct _CUBE_REWARD {
    int kind = 14;
    int id = 0;
    int amount = 0;
    int value = 0;
    std::string text;
};

struct _CUBE_DATA {
    int id = 0;
    std::string name;
    int grade = 0;  // colour grade 1..5
    std::string image;
    int jadePrice = 0;
    int goldPrice = 0;
    int openSeconds = 0;
    std::vector<_CUBE_REWARD> rewards;
};

class CubeData : public DataAccessor<_CUBE_DATA> {
public:
    void ConstructFrom(const tagDataTable& table) override;
    const _CUBE_DATA* GetData(int key) const override { return ByPosition(key); }
    // "COIN" 0, "CASH" 1, "ENERGY" 2, "LORD" 3, "LORD_PACK" 4, "CUBE" 5, "PEACH" 9, "ELIXIR" 10,
    // "FLAG" 11, "GLAZE" 12, "JADE" 13; otherwise 14.
    static int GetRewardType(const std::string& word);
};

// "cup" (style A)
struct _CUP_DATA {
    int id = 0;
    int value = 0;  // raises the boosted face of a fortune die
    std::string name;
    std::string text3;
    std::string text4;
    int imageNumber = 0;  // 5
    int bonus[6] = {};    // 6..11, 6 the tribute stat
};

class CupData : public DataAccessor<_CUP_DATA> {
public:
    void ConstructFrom(const tagDataTable& table) override;
    const _CUP_DATA* GetData(int key) const override { return ByPosition(key); }
};

// "cup_level" (style A): values[i] is column i.
struct _CUP_LEVEL_DATA {
    int values[3] = {};
};

class CupLevelData : public DataAccessor<_CUP_LEVEL_DATA> {
public:
    void ConstructFrom(const tagDataTable& table) override;
    const _CUP_LEVEL_DATA* GetData(int key) const override { return ByPosition(key); }
};

// "cup_upgrade" (style F on the grade)
struct _CUP_UPGRADE_DATA {
    int grade = 0;
    int shownValue = 0;  // 1
    int value2 = 0;
    int statPercent = 0;  // 3
    int coinCost = 0;     // 4
    int glazeCost = 0;    // 5
    int effectStep = 0;   // 6
};

class CupUpgradeData : public DataAccessor<_CUP_UPGRADE_DATA> {
public:
    void ConstructFrom(const tagDataTable& table) override;
    const _CUP_UPGRADE_DATA* GetData(int key) const override;
    int GetMaxGrade() const;
    int GetMinLevelForEffectStep(int step) const;
    int GetMaxLevelForEffectStep(int step) const;
};

// "item_color" (style D on the colour kind): values[i] is column i + 1.
struct _ITEMCOLOR_DATA {
    int type = 26;  // EItemColorType::Type
    int values[6] = {};
};

class ItemColorData : public DataAccessor<_ITEMCOLOR_DATA> {
public:
    void ConstructFrom(const tagDataTable& table) override;
    const _ITEMCOLOR_DATA* GetData(int key) const override;
    // "cash" 0 ... "cube_5" 25; otherwise 26.
    static int GetType(const std::string& word);
};

// ---------------------------------------------------------------------------------------------------
// "shop" (style A)
struct _SHOP_DATA {
    int id = 0;
    int shopType = 14;  // EShopType::Type
    int productId = 0;
    int label = 2;
    int bonusAmount = 0;      // 4
    std::string productName;  // 5
    std::string name;         // 6
    std::string description;  // 7
    float price = 0.0f;       // 8
    int costType = 10;        // 9
    int itemType = 14;        // 11
    int neededLevel = 0;      // 10
    int amount = 0;           // 12
    std::string text13;
    std::string productKey;   // 14
    std::string buttonImage;  // 15
    std::string text16;
    int sortOrder = 0;        // 17
    int amountColor = 26;     // 18
    int color19 = 26;         // 19
    int priceColor = 26;      // 20
    bool hideAmount = false;  // 21, flag when present
    int lordId = 0;           // 22
    int vipGrade = 0;         // 23
    int vipItemId = 0;        // 24
    int vipLimit[4] = {};     // 25..28
    int shopPlace = 3;        // 29: 3 = listed in no shop
    bool longInfo = false;    // 30
    float jadePrice = 0.0f;   // 31
    int secondCostType = 10;  // 32
    int value33 = 0;
    bool onSale = false;  // 34
};

class ShopData : public DataAccessor<_SHOP_DATA> {
public:
    void ConstructFrom(const tagDataTable& table) override;
    const _SHOP_DATA* GetData(int key) const override { return ByPosition(key); }
    // The first record with that row id, else the first record.
    virtual const _SHOP_DATA* GetDataFromIndex(int id) const;
    // The row id of the first record of that shop kind and product listed in some shop, else 0.
    int GetDataIndex(int shopType, int product) const;

    static int GetShopType(const std::string& word);
    static int GetItemType(const std::string& word);
    static int GetCostType(const std::string& word);
    static int GetLabelType(const std::string& word);
    static int GetWhereShopType(const std::string& word);
    static int GetItemColorType(const std::string& word);
};

// "recommenditem" (style B: key + 1, the key counts from 0)
struct _RECOMMENDITEM_DATA {
    int id = 0;
    int costType = 10;
    int value2 = 0;
    int itemKind = 0;
};

class RecommendItemData : public DataAccessor<_RECOMMENDITEM_DATA> {
public:
    void ConstructFrom(const tagDataTable& table) override;
    const _RECOMMENDITEM_DATA* GetData(int key) const override {
        return ByPosition(static_cast<long long>(key) + 1);
    }
    // When some record lists that item kind, the record at 1-based position kind + 1; else the first.
    virtual const _RECOMMENDITEM_DATA* GetDataToItemType(int kind) const;
    // "COIN" 0, "CASH" 1; otherwise 10.
    static int GetCostType(const std::string& word);
};

// "promotionpopup" (style A)
struct _PROMOTIONPOPUP_DATA {
    int id = 0;
    int productId = 0;
    float price = 0.0f;
    int gold = 0;
    std::string texts[9];  // columns 4..12
};

class PromotionPopUpData : public DataAccessor<_PROMOTIONPOPUP_DATA> {
public:
    void ConstructFrom(const tagDataTable& table) override;
    const _PROMOTIONPOPUP_DATA* GetData(int key) const override { return ByPosition(key); }
};

// "promotion_terms" (style F on the kind)
struct _PROMOTIONPOPUP_TERMS_DATA {
    int type = 3;
    int value1 = 0;
    int value2 = 0;
};

class PromotionPopUpTermsData : public DataAccessor<_PROMOTIONPOPUP_TERMS_DATA> {
public:
    void ConstructFrom(const tagDataTable& table) override;
    const _PROMOTIONPOPUP_TERMS_DATA* GetData(int key) const override;
    // "lord" 0, "general" 1, "shop" 2; otherwise 3.
    static int GetType(const std::string& word);
};

// "promotion_bonus" (style A): values[i] is column i.
struct _PROMOTION_BONUS_DATA {
    int values[5] = {};
};

class PromotionBonusData : public DataAccessor<_PROMOTION_BONUS_DATA> {
public:
    void ConstructFrom(const tagDataTable& table) override;
    const _PROMOTION_BONUS_DATA* GetData(int key) const override { return ByPosition(key); }
};

// ---------------------------------------------------------------------------------------------------
// "vip" (style D on the level)
struct _VIP_DATA {
    int level = 0;
    int values[7] = {};  // columns 1..7: 1 the total cash needed, 2 the experience bonus
    bool flag8 = false;
    int value9 = 0;
    bool flags[3] = {};  // columns 10..12
    int extra[4] = {};   // columns 13..16
};

class VipData : public DataAccessor<_VIP_DATA> {
public:
    void ConstructFrom(const tagDataTable& table) override;
    const _VIP_DATA* GetData(int key) const override;
};

// "vip_list" (style A)
struct _VIP_LIST_DATA {
    int rank = 0;
    std::string icon;
    int value2 = 0;
    std::string description;
};

class VipListData : public DataAccessor<_VIP_LIST_DATA> {
public:
    void ConstructFrom(const tagDataTable& table) override;
    const _VIP_LIST_DATA* GetData(int key) const override { return ByPosition(key); }
};

// "charge_energy" (style A)
struct _CHARGE_ENERGY_DATA {
    int cashPrice = 0;
    int energy = 0;
};

class ChargeEnergyData : public DataAccessor<_CHARGE_ENERGY_DATA> {
public:
    void ConstructFrom(const tagDataTable& table) override;
    const _CHARGE_ENERGY_DATA* GetData(int key) const override { return ByPosition(key); }
};

// "emblem" (style A)
struct _EMBLEM_DATA {
    int id = 0;
    std::string image;  // column 2
    std::string name;   // column 1
    int value3 = 0;
};

class EmblemData : public DataAccessor<_EMBLEM_DATA> {
public:
    void ConstructFrom(const tagDataTable& table) override;
    const _EMBLEM_DATA* GetData(int key) const override { return ByPosition(key); }
};

// "rank_reward" (style A)
struct _RANK_REWARD_DATA {
    int id = 0;
    int rankType = 3;
    int bound = 0;
    int costType = 10;
    int money = 0;          // 4
    int cardValue[3] = {};  // 5..7
    int itemId = 0;         // 8
    int itemCount = 0;      // 9
    int emblemId = 0;       // 10
    int grade = 0;          // 11
};

class RankRewardData : public DataAccessor<_RANK_REWARD_DATA> {
public:
    void ConstructFrom(const tagDataTable& table) override;
    const _RANK_REWARD_DATA* GetData(int key) const override { return ByPosition(key); }
    // The last record of that grade, else the first record.
    virtual const _RANK_REWARD_DATA* GetDataFromGrade(int grade) const;
    // "rank" 0, "cutline" 1, "score" 2; otherwise 3.
    static int GetRankType(const std::string& word);
    // "coin" 0, "cash" 1; otherwise 10.
    static int GetCostType(const std::string& word);
};
