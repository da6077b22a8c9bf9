#include <gtest/gtest.h>

#include "Common/Classes/Game/State/DataGameTableSource.h"
#include "Common/Classes/Game/State/GamePlayingData.h"

namespace {

// A raw row of n cells, all "0" except the given ones.
tagValueSet Row(std::size_t n, std::initializer_list<std::pair<std::size_t, const char*>> cells) {
    tagValueSet row;
    row.values.assign(n, "0");
    for (const auto& cell : cells)
        row.values[cell.first] = cell.second;
    return row;
}

TEST(DataGameTableSource, ReadsTheLoadedTables) {
    LordData lords;
    tagDataTable lordTable;
    lordTable.rows.push_back(Row(32, {{5, "10"}, {10, "7"}, {24, "LIBRARY_DOUBLE"}, {25, "40"}, {29, "3"}}));
    lords.ConstructFrom(lordTable);
    LordStatUpData statUps;
    tagDataTable statUpTable;
    statUpTable.rows.push_back(Row(4, {{0, "1"}, {3, "99"}}));
    statUpTable.rows.push_back(Row(4, {{0, "7"}, {1, "3"}, {3, "5"}}));
    statUps.ConstructFrom(statUpTable);
    CupData cups;
    tagDataTable cupTable;
    cupTable.rows.push_back(Row(12, {{0, "1"}, {7, "7"}}));
    cups.ConstructFrom(cupTable);
    CupUpgradeData upgrades;
    tagDataTable upgradeTable;
    upgradeTable.rows.push_back(Row(7, {{0, "1"}, {3, "15"}}));
    upgrades.ConstructFrom(upgradeTable);
    GeneralData generals;
    tagDataTable generalTable;
    generalTable.rows.push_back(Row(21, {{0, "4"}, {9, "x"}, {15, "1"}}));
    generals.ConstructFrom(generalTable);
    FortressData fortresses;
    tagDataTable fortressTable;
    fortressTable.rows.push_back(
        Row(17, {{0, "8"}, {10, "100"}, {11, "200"}, {14, "1"}, {15, "2"}, {16, "RED"}}));
    fortresses.ConstructFrom(fortressTable);

    DataGameTableSource::Tables tables;
    tables.lord = &lords;
    tables.lordStatUp = &statUps;
    tables.cup = &cups;
    tables.cupUpgrade = &upgrades;
    tables.general = &generals;
    tables.fortress = &fortresses;
    auto source = std::make_shared<DataGameTableSource>(tables);

    ASSERT_NE(source->GetLord(1), nullptr);
    EXPECT_EQ(source->GetLord(0), nullptr);  // a seat without a lord finds no row
    EXPECT_EQ(source->GetLord(1)->passiveType, ELordPassiveKind::LibraryDouble);
    EXPECT_EQ(source->GetLord(1)->lapBonusKind, 3);
    EXPECT_TRUE(source->GetGeneral(4)->libraryDouble);
    EXPECT_EQ(source->GetGeneral(5), nullptr);
    EXPECT_EQ(source->GetBattleVars(), nullptr);  // not loaded
    EXPECT_TRUE(source->GetManToManPatterns(0, true).empty());

    GamePlayingData match;
    match.SetTables(source);
    GamePlayerData seat(11, EPlayerType::Local, 0, EPlayerColor::Red, EUiPosition::LeftTop);
    seat.SetLordData(GameLordData(1, 3, 1, 1));
    match.AddPlayerData(seat);
    EXPECT_EQ(match.GetPlayerData(11)->GetLordData().GetCombinedStat(GameLordData::Building), 10 + 5 + 9);

    match.AddFortressData(GameFortressData(8));
    match.UpdateMapData({8});
    EXPECT_EQ(match.GetImportantFortressCount(), 1);
    EXPECT_EQ(match.GetFortressData(8)->GetMilitaryTo(1), 200);
}

}  // namespace
