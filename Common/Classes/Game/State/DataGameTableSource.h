// The table source of a real match: the rows the match reads, copied from the loaded tables.
//
// Made by the game session once the tables are loaded (FromDataManager) and handed to the match
// container; a table that is not loaded reads as empty. Tests may build it from table objects.
#pragma once

#include <memory>
#include <vector>

#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Game/State/GameTableSource.h"

class DataManager;

class DataGameTableSource : public IGameTableSource {
public:
    struct Tables {
        const FortressData* fortress = nullptr;
        const LordData* lord = nullptr;
        const LordStatUpData* lordStatUp = nullptr;
        const CupData* cup = nullptr;
        const CupUpgradeData* cupUpgrade = nullptr;
        const GeneralData* general = nullptr;
        const BattleVarsData* battleVars = nullptr;
        const BattlePatternManToManData* manToMan = nullptr;
    };

    explicit DataGameTableSource(const Tables& tables);
    static std::shared_ptr<DataGameTableSource> FromDataManager(const DataManager& manager);

    const _FORTRESS_DATA* GetFortress(int fortressId) const override;
    const GameLordRow* GetLord(int lordId) const override;
    const GameLordStatUpRow* GetLordStatUp(int key, int level) const override;
    const GameCupRow* GetCup(int cupId) const override;
    const GameCupUpgradeRow* GetCupUpgrade(int grade) const override;
    const GameGeneralRow* GetGeneral(int generalId) const override;
    const _BATTLE_VARS_DATA* GetBattleVars() const override;
    std::vector<const _BATTLEPATTERN_MANTOMAN_DATA*> GetManToManPatterns(int level, bool win) const override;

private:
    std::vector<_FORTRESS_DATA> m_fortresses;
    std::vector<GameLordRow> m_lords;
    std::vector<GameLordStatUpRow> m_statUps;
    std::vector<GameCupRow> m_cups;
    std::vector<GameCupUpgradeRow> m_cupUpgrades;
    std::vector<GameGeneralRow> m_generals;
    std::vector<_BATTLE_VARS_DATA> m_battleVars;
    std::vector<_BATTLEPATTERN_MANTOMAN_DATA> m_patterns;
};
