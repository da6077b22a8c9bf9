// The shared sort orders of the lists the game shows or chooses from. Each is a strict weak order (a
// less-than predicate for std::sort): true when the first argument comes before the second. The sorts
// are not stable, so the tie-breaks listed are the only order among equal keys.
//
// Keys come from the match records, the data tables (through DataManager) and the account's cards.
// The general-card orders compare the cards as given: call RefreshGeneralCards() once before sorting to
// take the account's current record of each card (one lookup per card, not per comparison).
// GL thread only.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "Common/Classes/Util/AccountRecords.h"
#include "Common/Classes/Util/LobbyRecords.h"

class GameGeneralData;
struct _GENERAL_DATA;
struct _LORD_DATA;
struct _SHOP_DATA;

using GeneralPair = std::pair<const GameGeneralData*, const _GENERAL_DATA*>;

// The effective-stat rule, in one place. A general below 100 HP fights at a fraction of his stats:
//   factor = hp / 100 * 0.6 + 0.4, hp clamped to 0..100, evaluated in that order in single precision;
//   value  = stat * factor (the raw stat at 100 HP or more).
// The screens that show it truncate (the general lists, the battle choice, the player information)
// or round half up (the earlier battle choice and result screens).
float GeneralHpFactor(int hp);
float EffectiveGeneralStatValue(int stat, int hp);
// (int)value, truncated toward zero.
int EffectiveGeneralStat(int stat, int hp);
// (int)(value + 0.5).
int RoundedEffectiveGeneralStat(int stat, int hp);

// Effective strength / intellect, descending.
bool GeneralStrengthCompare(const GeneralPair& a, const GeneralPair& b);
bool GeneralIntCompare(const GeneralPair& a, const GeneralPair& b);

// Replaces each card by the account's current record of it, when the account has one.
void RefreshGeneralCards(std::vector<_InvenGeneralCardInfo>& cards);

// health + bonus desc, then strength + bonus desc.
bool SortGeneralChangeHp(const _InvenGeneralCardInfo& a, const _InvenGeneralCardInfo& b);
// strength + bonus desc, then health + bonus desc.
bool SortGeneralChangeStr(const _InvenGeneralCardInfo& a, const _InvenGeneralCardInfo& b);
// intellect + bonus desc, then health + bonus desc.
bool SortGeneralChangeInt(const _InvenGeneralCardInfo& a, const _InvenGeneralCardInfo& b);
// class desc, level desc, general id asc, inventory id asc.
bool SortGeneralChangeBClass(const _InvenGeneralCardInfo& a, const _InvenGeneralCardInfo& b);
// class asc, level asc, general id asc, inventory id asc.
bool SortGeneralSellBClass(const _InvenGeneralCardInfo& a, const _InvenGeneralCardInfo& b);
// level asc, inventory id asc.
bool SortGeneralSellLevel(const _InvenGeneralCardInfo& a, const _InvenGeneralCardInfo& b);
// inventory id asc (order of acquisition).
bool SortGeneralSellGet(const _InvenGeneralCardInfo& a, const _InvenGeneralCardInfo& b);

// inventory id desc (newest first).
bool SortLordInventoryIDCompare(const _InvenLordCardInfo& a, const _InvenLordCardInfo& b);
// level desc, grade desc, inventory id desc.
bool SortLordLevelCompare(const _InvenLordCardInfo& a, const _InvenLordCardInfo& b);
// grade desc, level desc, inventory id desc.
bool SortLordGradeCompare(const _InvenLordCardInfo& a, const _InvenLordCardInfo& b);
// grade desc, level asc, inventory id asc.
bool SortLordStuffCompare(const _InvenLordCardInfo& a, const _InvenLordCardInfo& b);
// grade asc, lord id asc, level asc, inventory id desc.
bool SortLordGradeSell(const _InvenLordCardInfo& a, const _InvenLordCardInfo& b);

// shop kind asc, then display order asc.
bool SortShopIndex(const _SHOP_DATA& a, const _SHOP_DATA& b);
// shelf order from "shelf_general" / "shelf_lord", asc.
bool SortBookShelfGeneral(const _GENERAL_DATA& a, const _GENERAL_DATA& b);
bool SortBookShelfLord(const _LORD_DATA& a, const _LORD_DATA& b);

// first of the pair asc / the value asc.
bool SortProgressingAchievementCompare(const std::pair<int, int>& a, const std::pair<int, int>& b);
bool SortCompletedAchievementCompare(int a, int b);
// ranking score desc / rank position asc; null entries go last.
bool FriendListScoreSort(const std::shared_ptr<_FriendInfo>& a, const std::shared_ptr<_FriendInfo>& b);
bool SortTopRanking(const std::shared_ptr<_TopRankingInfo>& a, const std::shared_ptr<_TopRankingInfo>& b);
