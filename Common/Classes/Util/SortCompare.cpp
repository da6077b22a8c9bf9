#include "Common/Classes/Util/SortCompare.h"

#include <algorithm>
#include <cstdint>
#include <tuple>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Data/Tables/LobbyTables.h"
#include "Common/Classes/Game/State/GameRecords.h"

namespace {

const IGeneralCardInfoSource* g_cardSource = nullptr;

template <typename T>
const T* Table(const char* name) {
    if (!DataManager::HasInstance()) return nullptr;
    return DataManager::Instance()->GetTable<T>(name);
}

// Health, strength and intellect of a card: the general's base values plus its class and level bonus.
struct CardStats {
    int hp = 0;
    int strength = 0;
    int intellect = 0;
};

CardStats StatsOf(const _InvenGeneralCardInfo& card) {
    CardStats stats;
    if (const GeneralData* generals = Table<GeneralData>("general")) {
        if (const _GENERAL_DATA* general = generals->GetData(static_cast<int>(card.generalId))) {
            stats.hp = general->hp;
            stats.strength = general->strength;
            stats.intellect = general->intellect;
        }
    }
    if (const GeneralTrainNewData* train = Table<GeneralTrainNewData>("general_train_new")) {
        if (const _GENERALTRAIN_NEW_DATA* bonus =
                train->GetData(static_cast<int>(card.grade), static_cast<int>(card.level))) {
            stats.hp += bonus->hpBonus;
            stats.strength += bonus->strengthBonus;
            stats.intellect += bonus->intellectBonus;
        }
    }
    return stats;
}

int GradeOf(const _InvenLordCardInfo& card) {
    if (const LordData* lords = Table<LordData>("lord")) {
        if (const _LORD_DATA* lord = lords->GetData(static_cast<int>(card.lordId))) return lord->grade;
    }
    return 0;
}

int EffectiveStrength(const GeneralPair& g) {
    return g.first != nullptr ? EffectiveGeneralStat(g.first->GetStrength(), g.first->GetHP()) : 0;
}

int EffectiveIntellect(const GeneralPair& g) {
    return g.first != nullptr ? EffectiveGeneralStat(g.first->GetIntellect(), g.first->GetHP()) : 0;
}

// The card's uid as the orders compare it: unsigned.
std::uint32_t Uid(const _InvenGeneralCardInfo& card) {
    return static_cast<std::uint32_t>(card.uid);
}
std::uint32_t Uid(const _InvenLordCardInfo& card) {
    return static_cast<std::uint32_t>(card.uid);
}

}  // namespace

void SetGeneralCardInfoSource(const IGeneralCardInfoSource* source) {
    g_cardSource = source;
}

const IGeneralCardInfoSource* GetGeneralCardInfoSource() {
    return g_cardSource;
}

float GeneralHpFactor(int hp) {
    const float h = static_cast<float>(std::max(0, std::min(hp, 100))) / 100.0f;
    const float scaled = h * 0.6f;
    return scaled + 0.4f;
}

float EffectiveGeneralStatValue(int stat, int hp) {
    if (hp >= 100) return static_cast<float>(stat);
    return static_cast<float>(stat) * GeneralHpFactor(hp);
}

int EffectiveGeneralStat(int stat, int hp) {
    return static_cast<int>(EffectiveGeneralStatValue(stat, hp));
}

int RoundedEffectiveGeneralStat(int stat, int hp) {
    return static_cast<int>(EffectiveGeneralStatValue(stat, hp) + 0.5f);
}

bool GeneralStrengthCompare(const GeneralPair& a, const GeneralPair& b) {
    return EffectiveStrength(a) > EffectiveStrength(b);
}

bool GeneralIntCompare(const GeneralPair& a, const GeneralPair& b) {
    return EffectiveIntellect(a) > EffectiveIntellect(b);
}

void RefreshGeneralCards(std::vector<_InvenGeneralCardInfo>& cards) {
    if (g_cardSource == nullptr) return;
    for (_InvenGeneralCardInfo& card : cards) {
        if (const _InvenGeneralCardInfo* current = g_cardSource->GetGeneralCardInfo(card.uid)) {
            card = *current;
        }
    }
}

bool SortGeneralChangeHp(const _InvenGeneralCardInfo& a, const _InvenGeneralCardInfo& b) {
    const CardStats x = StatsOf(a), y = StatsOf(b);
    return std::make_tuple(y.hp, y.strength) < std::make_tuple(x.hp, x.strength);
}

bool SortGeneralChangeStr(const _InvenGeneralCardInfo& a, const _InvenGeneralCardInfo& b) {
    const CardStats x = StatsOf(a), y = StatsOf(b);
    return std::make_tuple(y.strength, y.hp) < std::make_tuple(x.strength, x.hp);
}

bool SortGeneralChangeInt(const _InvenGeneralCardInfo& a, const _InvenGeneralCardInfo& b) {
    const CardStats x = StatsOf(a), y = StatsOf(b);
    return std::make_tuple(y.intellect, y.hp) < std::make_tuple(x.intellect, x.hp);
}

bool SortGeneralChangeBClass(const _InvenGeneralCardInfo& a, const _InvenGeneralCardInfo& b) {
    // class desc, level desc, general id asc, inventory id asc.
    return std::make_tuple(b.grade, b.level, a.generalId, Uid(a)) <
           std::make_tuple(a.grade, a.level, b.generalId, Uid(b));
}

bool SortGeneralSellBClass(const _InvenGeneralCardInfo& a, const _InvenGeneralCardInfo& b) {
    return std::make_tuple(a.grade, a.level, a.generalId, Uid(a)) <
           std::make_tuple(b.grade, b.level, b.generalId, Uid(b));
}

bool SortGeneralSellLevel(const _InvenGeneralCardInfo& a, const _InvenGeneralCardInfo& b) {
    return std::make_tuple(a.level, Uid(a)) < std::make_tuple(b.level, Uid(b));
}

bool SortGeneralSellGet(const _InvenGeneralCardInfo& a, const _InvenGeneralCardInfo& b) {
    return Uid(a) < Uid(b);
}

bool SortLordInventoryIDCompare(const _InvenLordCardInfo& a, const _InvenLordCardInfo& b) {
    return Uid(a) > Uid(b);
}

bool SortLordLevelCompare(const _InvenLordCardInfo& a, const _InvenLordCardInfo& b) {
    // level desc, grade desc, inventory id desc.
    return std::make_tuple(b.level, GradeOf(b), Uid(b)) < std::make_tuple(a.level, GradeOf(a), Uid(a));
}

bool SortLordGradeCompare(const _InvenLordCardInfo& a, const _InvenLordCardInfo& b) {
    // grade desc, level desc, inventory id desc.
    return std::make_tuple(GradeOf(b), b.level, Uid(b)) < std::make_tuple(GradeOf(a), a.level, Uid(a));
}

bool SortLordStuffCompare(const _InvenLordCardInfo& a, const _InvenLordCardInfo& b) {
    // grade desc, level asc, inventory id asc.
    return std::make_tuple(GradeOf(b), a.level, Uid(a)) < std::make_tuple(GradeOf(a), b.level, Uid(b));
}

bool SortLordGradeSell(const _InvenLordCardInfo& a, const _InvenLordCardInfo& b) {
    // grade asc, lord id asc, level asc, inventory id desc.
    return std::make_tuple(GradeOf(a), a.lordId, a.level, Uid(b)) <
           std::make_tuple(GradeOf(b), b.lordId, b.level, Uid(a));
}

// Rows of another shop kind order by kind, so the order is total (a row of another kind "never less"
// both ways would not be a strict weak order, and std::sort may run off the range on one).
bool SortShopIndex(const _SHOP_DATA& a, const _SHOP_DATA& b) {
    return std::make_tuple(a.shopType, a.sortOrder) < std::make_tuple(b.shopType, b.sortOrder);
}

bool SortBookShelfGeneral(const _GENERAL_DATA& a, const _GENERAL_DATA& b) {
    const ShelfGeneralData* shelf = Table<ShelfGeneralData>("shelf_general");
    if (shelf == nullptr) return false;
    const _SHELF_GENERAL_DATA* x = shelf->GetData(a.id);
    const _SHELF_GENERAL_DATA* y = shelf->GetData(b.id);
    return (x != nullptr ? x->order : 0) < (y != nullptr ? y->order : 0);
}

bool SortBookShelfLord(const _LORD_DATA& a, const _LORD_DATA& b) {
    const ShelfLordData* shelf = Table<ShelfLordData>("shelf_lord");
    if (shelf == nullptr) return false;
    const _SHELF_LORD_DATA* x = shelf->GetData(a.id);
    const _SHELF_LORD_DATA* y = shelf->GetData(b.id);
    return (x != nullptr ? x->order : 0) < (y != nullptr ? y->order : 0);
}

bool SortProgressingAchievementCompare(const std::pair<int, int>& a, const std::pair<int, int>& b) {
    return a.first < b.first;
}

bool SortCompletedAchievementCompare(int a, int b) {
    return a < b;
}

bool FriendListScoreSort(const std::shared_ptr<_FriendInfo>& a, const std::shared_ptr<_FriendInfo>& b) {
    if (a == nullptr || b == nullptr) return a != nullptr && b == nullptr;
    return a->points > b->points;
}

bool SortTopRanking(const std::shared_ptr<_TopRankingInfo>& a, const std::shared_ptr<_TopRankingInfo>& b) {
    if (a == nullptr || b == nullptr) return a != nullptr && b == nullptr;
    return a->rank < b->rank;
}
