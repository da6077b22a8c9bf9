#include "Common/Classes/Game/State/DataGameTableSource.h"

#include <algorithm>

#include "Common/Classes/Data/DataManager.h"

namespace {

template <typename Table>
auto Rows(const Table* table) -> decltype(table->GetContainer()) {
    static const typename Table::ContainerType empty;
    return table != nullptr ? table->GetContainer() : empty;
}

}  // namespace

DataGameTableSource::DataGameTableSource(const Tables& tables) {
    for (const auto& row : Rows(tables.fortress))
        m_fortresses.push_back(*row);
    for (const auto& row : Rows(tables.lord)) {
        GameLordRow lord;
        std::copy(std::begin(row->baseStat), std::end(row->baseStat), lord.baseStat);
        std::copy(std::begin(row->statUpKey), std::end(row->statUpKey), lord.statUpKey);
        lord.passiveType = row->passiveType;
        lord.passiveValue = row->passiveValue;
        lord.lapBonusKind = row->lapBonusKind;
        m_lords.push_back(lord);
    }
    for (const auto& row : Rows(tables.lordStatUp))
        m_statUps.push_back({row->key, row->level, row->increase});
    for (const auto& row : Rows(tables.cup)) {
        GameCupRow cup;
        std::copy(row->bonus, row->bonus + 5, cup.statBonus);
        m_cups.push_back(cup);
    }
    for (const auto& row : Rows(tables.cupUpgrade))
        m_cupUpgrades.push_back({row->grade, row->statPercent});
    for (const auto& row : Rows(tables.general))
        m_generals.push_back({row->id, row->libraryDouble});
    for (const auto& row : Rows(tables.battleVars))
        m_battleVars.push_back(*row);
    for (const auto& row : Rows(tables.manToMan))
        m_patterns.push_back(*row);
}

std::shared_ptr<DataGameTableSource> DataGameTableSource::FromDataManager(const DataManager& manager) {
    Tables tables;
    tables.fortress = manager.GetTable<FortressData>("fortress");
    tables.lord = manager.GetTable<LordData>("lord");
    tables.lordStatUp = manager.GetTable<LordStatUpData>("lord_stat_up");
    tables.cup = manager.GetTable<CupData>("cup");
    tables.cupUpgrade = manager.GetTable<CupUpgradeData>("cup_upgrade");
    tables.general = manager.GetTable<GeneralData>("general");
    tables.battleVars = manager.GetTable<BattleVarsData>("battle_vars");
    tables.manToMan = manager.GetTable<BattlePatternManToManData>("battlepattern_mantoman");
    return std::make_shared<DataGameTableSource>(tables);
}

const _FORTRESS_DATA* DataGameTableSource::GetFortress(int fortressId) const {
    for (const auto& row : m_fortresses) {
        if (row.id == fortressId) return &row;
    }
    return m_fortresses.empty() ? nullptr : &m_fortresses.front();
}

const GameLordRow* DataGameTableSource::GetLord(int lordId) const {
    if (lordId < 1 || lordId > static_cast<int>(m_lords.size())) return nullptr;
    return &m_lords[static_cast<std::size_t>(lordId - 1)];
}

const GameLordStatUpRow* DataGameTableSource::GetLordStatUp(int key, int level) const {
    for (const auto& row : m_statUps) {
        if (row.key == key && row.level == level) return &row;
    }
    return m_statUps.empty() ? nullptr : &m_statUps.front();
}

const GameCupRow* DataGameTableSource::GetCup(int cupId) const {
    if (cupId < 1 || cupId > static_cast<int>(m_cups.size())) return nullptr;
    return &m_cups[static_cast<std::size_t>(cupId - 1)];
}

const GameCupUpgradeRow* DataGameTableSource::GetCupUpgrade(int grade) const {
    for (const auto& row : m_cupUpgrades) {
        if (row.grade == grade) return &row;
    }
    return m_cupUpgrades.empty() ? nullptr : &m_cupUpgrades.front();
}

const GameGeneralRow* DataGameTableSource::GetGeneral(int generalId) const {
    for (const auto& row : m_generals) {
        if (row.id == generalId) return &row;
    }
    return nullptr;
}

const _BATTLE_VARS_DATA* DataGameTableSource::GetBattleVars() const {
    return m_battleVars.empty() ? nullptr : &m_battleVars.front();
}

std::vector<const _BATTLEPATTERN_MANTOMAN_DATA*> DataGameTableSource::GetManToManPatterns(int level,
                                                                                          bool win) const {
    std::vector<const _BATTLEPATTERN_MANTOMAN_DATA*> rows;
    for (const auto& row : m_patterns) {
        if (row.gapLevel == level && row.result == (win ? "win" : "lose")) rows.push_back(&row);
    }
    return rows;
}
