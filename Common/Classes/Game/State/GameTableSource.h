// The table rows the match state and the battle rules read, behind one interface.
//
// The records never reach DataManager themselves: the match container holds a table source, so
// tests build small tables in memory and the game session installs the loaded ones. Lookups return
// null for a missing row; the fallbacks the rules need (first row of "lord_stat_up" and
// "cup_upgrade", first row of "fortress") are the source's job, as the tables' own lookups do it.
#pragma once

#include <vector>

#include "Common/Classes/Data/Tables/MatchTables.h"

// The columns of a "lord" row the match reads.
struct GameLordRow {
    int baseStat[5] = {};   // columns 4-8: soldier, building, life, fortress, dice control
    int statUpKey[5] = {};  // columns 9-13: "lord_stat_up" keys of the same stats
    int passiveType = 15;   // column 24, ELordPassiveKind::Type
    int passiveValue = 0;   // column 25
    int lapBonusKind = 0;   // column 29: 1 health, 2 strength, 3 both
};

// One "lord_stat_up" row.
struct GameLordStatUpRow {
    int key = 0;       // column 0
    int level = 0;     // column 1
    int increase = 0;  // column 3
};

// The stat bonuses of a "cup" row (columns 6-10, same stat order as GameLordRow).
struct GameCupRow {
    int statBonus[5] = {};
};

// One "cup_upgrade" row.
struct GameCupUpgradeRow {
    int grade = 0;    // column 0
    int percent = 0;  // column 3
};

// The columns of a "general" row the match reads.
struct GameGeneralRow {
    int id = 0;
    bool libraryDouble = false;  // column 15
};

class IGameTableSource {
public:
    virtual ~IGameTableSource() = default;
    // "fortress" row of that fortress id, else the first row; null for an empty table.
    virtual const _FORTRESS_DATA* GetFortress(int fortressId) const = 0;
    // "lord" row at 1-based position lordId; null when there is no such row.
    virtual const GameLordRow* GetLord(int lordId) const = 0;
    // "lord_stat_up" row of that key and level, else the first row.
    virtual const GameLordStatUpRow* GetLordStatUp(int key, int level) const = 0;
    // "cup" row at 1-based position cupId; null when there is no such row.
    virtual const GameCupRow* GetCup(int cupId) const = 0;
    // "cup_upgrade" row of that grade, else the first row.
    virtual const GameCupUpgradeRow* GetCupUpgrade(int grade) const = 0;
    // "general" row of that general id; null when absent.
    virtual const GameGeneralRow* GetGeneral(int generalId) const = 0;
    // The first "battle_vars" row; null for an empty table.
    virtual const _BATTLE_VARS_DATA* GetBattleVars() const = 0;
    // Every "battlepattern_mantoman" row of that gap level and kind ("win" or "lose"), in row order.
    virtual std::vector<const _BATTLEPATTERN_MANTOMAN_DATA*> GetManToManPatterns(int level,
                                                                                 bool win) const = 0;
};
