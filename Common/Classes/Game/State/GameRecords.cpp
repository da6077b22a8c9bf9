#include "Common/Classes/Game/State/GameRecords.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "Common/Classes/Data/DataCalculator.h"
#include "Common/Classes/Game/State/GamePlayingData.h"
#include "Common/Classes/Game/State/GameTableSource.h"
#include "Common/Classes/Game/State/MatchRandom.h"
#include "Common/Classes/Util/Formatting.h"

namespace {

int Clamp(int value, int low, int high) {
    return std::max(low, std::min(high, value));
}

// value + delta, held inside the int range: a delta from a reply may be of any size.
int SaturatingAdd(int value, int delta) {
    const long long sum = static_cast<long long>(value) + delta;
    return static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, sum)));
}

// Size index of the tables: sizes 0-2 as they are, anything else the largest column.
int SizeColumn(int size) {
    return size >= 0 && size <= 2 ? size : 3;
}

const LordDataCalc& LordCalc() {
    return DataCalculator::LordData;
}
const FortressDataCalc& FortressCalc() {
    return DataCalculator::FortressData;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// GameFortressData

const _FORTRESS_DATA* GameFortressData::Row() const {
    if (m_match == nullptr || m_match->Tables() == nullptr) return nullptr;
    return m_match->Tables()->GetFortress(m_fortressId);
}

void GameFortressData::Reset() {
    m_owner = 0;
    m_soldiers = 0;
    m_unitedCount = 0;
    ResetFortressSize();
}

void GameFortressData::ResetFortressSize() {
    if (m_soldiers != 0) return;
    const _FORTRESS_DATA* row = Row();
    m_size = row != nullptr ? row->initialSize : 0;
}

int GameFortressData::GetMilitaryTo(int size) const {
    const _FORTRESS_DATA* row = Row();
    return row != nullptr ? row->soldiersNeeded[SizeColumn(size)] : 0;
}

int GameFortressData::GetInsufficientPriceMilitary() const {
    return GetMilitaryTo(m_size) - m_soldiers;
}

int GameFortressData::GetPriceMilitaryTo(int player, int size) const {
    if (size == m_size && m_owner != 0) return GetInsufficientPriceMilitary();
    const int required = GetMilitaryTo(size);
    if (player == 0 || m_match == nullptr) return required;
    const GamePlayerData* buyer = m_match->GetPlayerData(player);
    if (buyer == nullptr) return required;
    const GameLordData& lord = buyer->GetLordData();
    return lord.GetReqToFortressSize(required) - lord.GetReqToFortressSize(m_soldiers);
}

int GameFortressData::GetTaxValue() const {
    const _FORTRESS_DATA* row = Row();
    const int toll = row != nullptr ? row->toll[SizeColumn(m_size)] : 0;
    return m_recruitingTarget ? toll * 2 : toll;
}

int GameFortressData::GetTax() const {
    return FortressCalc().GetTax(GetTaxValue(), m_unitedCount);
}

int GameFortressData::GetInterestValue() const {
    const _FORTRESS_DATA* row = Row();
    return row != nullptr ? row->tributePercent[SizeColumn(m_size)] : 0;
}

int GameFortressData::GetTributeMilitaryWithoutLordStatBonus() const {
    return FortressCalc().GetTributeMilitary(m_soldiers, GetInterestValue(), 1.0);
}

int GameFortressData::GetTributeMilitary() const {
    const GamePlayerData* owner = GetOwnerPlayerData();
    const double rate = owner != nullptr ? owner->GetLordData().GetTributeMilitaryRate() : 1.0;
    return FortressCalc().GetTributeMilitary(m_soldiers, GetInterestValue(), rate);
}

bool GameFortressData::IsImportant() const {
    const _FORTRESS_DATA* row = Row();
    return row != nullptr && row->important;
}

const GamePlayerData* GameFortressData::GetOwnerPlayerData() const {
    if (m_owner == 0 || m_match == nullptr) return nullptr;
    return m_match->GetPlayerData(m_owner);
}

GamePlayerData* GameFortressData::GetOwnerPlayerData_NConst() {
    if (m_owner == 0 || m_match == nullptr) return nullptr;
    return m_match->GetPlayerData_NConst(m_owner);
}

void GameFortressData::OffOwnersData() {
    UpdateOwnersData(-m_soldiers);
}
void GameFortressData::OnOwnersData() {
    UpdateOwnersData(m_soldiers);
}

void GameFortressData::UpdateOwnersData(int delta) {
    if (GamePlayerData* owner = GetOwnerPlayerData_NConst()) owner->AddTotalMilitary(delta);
}

void GameFortressData::ChangeOwnerPlayerIndex(int player) {
    if (player == m_owner) return;
    OffOwnersData();
    if (GamePlayerData* old = GetOwnerPlayerData_NConst()) old->RemoveFortressIndex(m_fortressId);
    m_owner = player;
    OnOwnersData();
    if (GamePlayerData* owner = GetOwnerPlayerData_NConst()) owner->AddFortressIndex(m_fortressId);
}

void GameFortressData::UpdateFortressSize() {
    if (m_soldiers == 0) return;
    const _FORTRESS_DATA* row = Row();
    const int r0 = row != nullptr ? row->soldiersNeeded[0] : 0;
    const int r1 = row != nullptr ? row->soldiersNeeded[1] : 0;
    const int r2 = row != nullptr ? row->soldiersNeeded[2] : 0;
    if (m_soldiers <= r0) {
        m_size = EFortressSize::Small;
    } else if (m_soldiers <= r1) {
        m_size = EFortressSize::Medium;
    } else if (m_soldiers <= r2) {
        m_size = EFortressSize::Large;
    } else {
        m_size = EFortressSize::XLarge;
    }
}

int GameFortressData::AddMilitary(int delta) {
    const int old = m_soldiers;
    m_soldiers = std::max(0, SaturatingAdd(old, delta));
    if (delta > 0) UpdateFortressSize();
    UpdateOwnersData(m_soldiers - old);
    if (m_soldiers == 0) ChangeOwnerPlayerIndex(0);
    return m_soldiers - old;
}

void GameFortressData::Degrade(int minimum, int delta) {
    if (m_size < minimum) return;
    const int old = m_soldiers;
    m_soldiers = std::max(0, SaturatingAdd(old, delta));
    UpdateFortressSize();
    UpdateOwnersData(m_soldiers - old);
}

// ---------------------------------------------------------------------------------------------------
// GameGeneralData

void GameGeneralData::SetValues(int strength, int intellect, int hp, int maxHp) {
    m_strength = Clamp(strength, 0, 200);
    m_intellect = Clamp(intellect, 0, 200);
    m_maxHp = Clamp(maxHp, 0, 200);
    m_hp = Clamp(hp, 0, m_maxHp);
}

void GameGeneralData::AddHP(int delta) {
    m_hp = std::min(m_maxHp, std::max(0, SaturatingAdd(m_hp, delta)));
}

void GameGeneralData::AddAbility(int kind, int delta) {
    switch (kind) {
        case EAbility::Strength:
            m_strength = Clamp(SaturatingAdd(m_strength, delta), 0, 200);
            break;
        case EAbility::Intellect:
            m_intellect = Clamp(SaturatingAdd(m_intellect, delta), 0, 200);
            break;
        case EAbility::Health:
            m_maxHp = Clamp(SaturatingAdd(m_maxHp, delta), 0, 200);
            m_hp = std::min(m_maxHp, std::max(0, SaturatingAdd(m_hp, delta)));
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------------------------------------------
// GameLordData

const GameLordRow* GameLordData::Row() const {
    if (m_match == nullptr || m_match->Tables() == nullptr) return nullptr;
    return m_match->Tables()->GetLord(m_lordId);
}

int GameLordData::GetPassiveType() const {
    const GameLordRow* row = Row();
    return row != nullptr ? row->passiveType : ELordPassiveKind::None;
}

int GameLordData::GetLapBonusKind() const {
    const GameLordRow* row = Row();
    return row != nullptr ? row->lapBonusKind : 0;
}

int GameLordData::GetCombinedStat(Stat stat) const {
    const GameLordRow* row = Row();
    if (row == nullptr) return 0;
    const IGameTableSource* tables = m_match->Tables();
    int combined = row->baseStat[stat];
    if (const GameLordStatUpRow* up = tables->GetLordStatUp(row->statUpKey[stat], m_level))
        combined += up->increase;
    const GameCupRow* cup = tables->GetCup(m_cupId);
    if (cup != nullptr && cup->statBonus[stat] >= 1) {
        const GameCupUpgradeRow* upgrade = tables->GetCupUpgrade(m_cupUpgrade);
        const int percent = upgrade != nullptr ? upgrade->percent : 0;
        combined += GetRoundingUpValueFromPercent(cup->statBonus[stat], percent + 100);
    }
    return combined;
}

double GameLordData::GetTributeMilitaryRate() const {
    return LordCalc().GetTributeMilitaryRate(GetCombinedStat(Soldier));
}

int GameLordData::GetVolcanoDamage(int base) const {
    const IGameTableSource* tables = m_match != nullptr ? m_match->Tables() : nullptr;
    const _BATTLE_VARS_DATA* vars = tables != nullptr ? tables->GetBattleVars() : nullptr;
    const double v = vars != nullptr ? vars->volcanoDamagePercent : 0;
    const int x = GetCombinedStat(Building);
    return static_cast<int>(std::ceil(base * (v / 100.0) * (1 - 0.004 * x)));
}

int GameLordData::GetCasinoPercent(bool flag) const {
    return static_cast<int>(LordCalc().GetCasinoBonusPercent(GetCombinedStat(Building), flag));
}

int GameLordData::GetLibraryBonus() const {
    // The one draw goes through the match generator so that tests fix it.
    return LordDataCalc::LibraryBonusFromDraw(GetCombinedStat(Building), MatchRandom::Lrand48() % 1000);
}

int GameLordData::GetRecruiting(int amount) const {
    return LordCalc().GetRecruiting(amount, GetCombinedStat(Building));
}

int GameLordData::GetGeneralRecoveryAdditionalValue() const {
    return GetCombinedStat(Life) / 10;
}

double GameLordData::GetForessReqMilitaryBonus() const {
    return LordCalc().GetFortressMilitaryBonus(GetCombinedStat(Fortress));
}

int GameLordData::GetReqToFortressSize(int soldiers) const {
    return LordCalc().GetFortressSizeReq(soldiers, GetCombinedStat(Fortress));
}

int GameLordData::GetAutoDiceRate() const {
    return static_cast<int>(LordCalc().GetAutoDiceRate(GetCombinedStat(DiceControl)) * 10);
}

double GameLordData::GetDiceControllBonusRate() const {
    return LordCalc().GetDiceControllSpeedRate(GetCombinedStat(DiceControl));
}

int GameLordData::PassiveValueIf(int kind) const {
    const GameLordRow* row = Row();
    return row != nullptr && row->passiveType == kind ? row->passiveValue : 0;
}

int GameLordData::GetDiceMilitaryBonus() const {
    return PassiveValueIf(ELordPassiveKind::DiceMilitary);
}
int GameLordData::GetInterestBonus() const {
    return PassiveValueIf(ELordPassiveKind::InterestBonus);
}

int GameLordData::GetPropertyBonus() const {
    const GameLordRow* row = Row();
    if (row == nullptr) return 0;
    if (row->passiveType == ELordPassiveKind::PropertyBonus) return row->passiveValue;
    if (row->passiveType == ELordPassiveKind::RandomProperty) {
        const long range = static_cast<long>(row->passiveValue) + 10;
        if (range <= 0) return 0;  // no range to draw from
        return static_cast<int>(MatchRandom::Lrand48() % range) - 10;
    }
    return 0;
}

int GameLordData::GetSiegeDamageBonus() const {
    return PassiveValueIf(ELordPassiveKind::SiegeDamageBonus);
}
int GameLordData::GetLastInterestBonus() const {
    return PassiveValueIf(ELordPassiveKind::LastInterestBonus);
}

bool GameLordData::IgnoreMisfortune() const {
    const long roll = MatchRandom::Lrand48() % 100 + 1;
    const GameLordRow* row = Row();
    return row != nullptr && row->passiveType == ELordPassiveKind::IgnoreMisfortune &&
           roll <= row->passiveValue;
}

int GameLordData::GetIncreaseHealthDiceFortuneBonus() const {
    return PassiveValueIf(ELordPassiveKind::IncreaseHealthDiceFortune);
}

int GameLordData::GetRecruitingBonus() const {
    return PassiveValueIf(ELordPassiveKind::RecruitingBonus);
}

bool GameLordData::GetLibraryDoubleBonus() const {
    const long roll = MatchRandom::Lrand48() % 100 + 1;
    const GameLordRow* row = Row();
    return row != nullptr && row->passiveType == ELordPassiveKind::LibraryDouble && roll <= row->passiveValue;
}

// ---------------------------------------------------------------------------------------------------
// GamePlayerData

int GamePlayerData::AddMilitary(int delta) {
    const int old = m_soldiers;
    m_soldiers = std::max(0, SaturatingAdd(old, delta));
    const int applied = m_soldiers - old;
    AddTotalMilitary(applied);
    return applied;
}

int GamePlayerData::AddTotalMilitary(int delta) {
    const int old = m_totalSoldiers;
    m_totalSoldiers = std::max(0, SaturatingAdd(old, delta));
    return m_totalSoldiers - old;
}

bool GamePlayerData::UpdateBankruptcy() {
    if (m_soldiers != 0) return false;
    m_soldiers = 0;
    m_totalSoldiers = 0;
    m_fortresses.clear();
    m_bankrupt = true;
    return true;
}

bool GamePlayerData::DecreasePassOutCount() {
    if (m_passOutCount <= 0) return false;
    --m_passOutCount;
    return true;
}

int GamePlayerData::GetFortressCount(int size) const {
    if (m_match == nullptr) return 0;
    int count = 0;
    for (int id : m_fortresses) {
        const GameFortressData* fortress = m_match->GetFortressData(id);
        if (fortress != nullptr && fortress->GetSize() == size) ++count;
    }
    return count;
}

namespace {
void RemoveFirst(std::vector<int>& list, int id) {
    auto it = std::find(list.begin(), list.end(), id);
    if (it != list.end()) list.erase(it);
}
}  // namespace

void GamePlayerData::RemoveFortressIndex(int id) {
    RemoveFirst(m_fortresses, id);
}
void GamePlayerData::RemoveGeneralIndex(int id) {
    RemoveFirst(m_generals, id);
}

int GamePlayerData::GetGeneralInvenIndex(int id) const {
    auto it = std::find(m_generals.begin(), m_generals.end(), id);
    return it == m_generals.end() ? -1 : static_cast<int>(it - m_generals.begin());
}
