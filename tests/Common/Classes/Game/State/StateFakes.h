// Fakes for the seams of the match state: in-memory tables, a scripted generator and clock, a board.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Common/Classes/Game/State/GamePlayingData.h"
#include "Common/Classes/Game/State/GameTableSource.h"
#include "Common/Classes/Game/State/MatchBoard.h"
#include "Common/Classes/Game/State/MatchRandom.h"

// Tables held in memory; tests fill the vectors directly.
class FakeTables : public IGameTableSource {
public:
    std::vector<_FORTRESS_DATA> fortresses;
    std::vector<GameLordRow> lords;  // position 1 = lords[0]
    std::vector<GameLordStatUpRow> statUps;
    std::vector<GameCupRow> cups;
    std::vector<GameCupUpgradeRow> cupUpgrades;
    std::vector<GameGeneralRow> generals;
    std::vector<_BATTLE_VARS_DATA> battleVars;
    std::vector<_BATTLEPATTERN_MANTOMAN_DATA> patterns;

    const _FORTRESS_DATA* GetFortress(int id) const override {
        for (const auto& row : fortresses) {
            if (row.id == id) return &row;
        }
        return fortresses.empty() ? nullptr : &fortresses.front();
    }
    const GameLordRow* GetLord(int id) const override {
        return id >= 1 && id <= static_cast<int>(lords.size()) ? &lords[static_cast<std::size_t>(id - 1)]
                                                               : nullptr;
    }
    const GameLordStatUpRow* GetLordStatUp(int key, int level) const override {
        for (const auto& row : statUps) {
            if (row.key == key && row.level == level) return &row;
        }
        return statUps.empty() ? nullptr : &statUps.front();
    }
    const GameCupRow* GetCup(int id) const override {
        return id >= 1 && id <= static_cast<int>(cups.size()) ? &cups[static_cast<std::size_t>(id - 1)]
                                                              : nullptr;
    }
    const GameCupUpgradeRow* GetCupUpgrade(int grade) const override {
        for (const auto& row : cupUpgrades) {
            if (row.grade == grade) return &row;
        }
        return cupUpgrades.empty() ? nullptr : &cupUpgrades.front();
    }
    const GameGeneralRow* GetGeneral(int id) const override {
        for (const auto& row : generals) {
            if (row.id == id) return &row;
        }
        return nullptr;
    }
    const _BATTLE_VARS_DATA* GetBattleVars() const override {
        return battleVars.empty() ? nullptr : &battleVars.front();
    }
    std::vector<const _BATTLEPATTERN_MANTOMAN_DATA*> GetManToManPatterns(int level, bool win) const override {
        std::vector<const _BATTLEPATTERN_MANTOMAN_DATA*> rows;
        for (const auto& row : patterns) {
            if (row.gapLevel == level && row.result == (win ? "win" : "lose")) rows.push_back(&row);
        }
        return rows;
    }

    // A fortress row: tolls, tribute percents and soldier requirements per size.
    _FORTRESS_DATA& AddFortress(int id, int r0, int r1, int r2, int r3, bool important = false,
                                int initialSize = 0) {
        _FORTRESS_DATA row;
        row.id = id;
        row.soldiersNeeded[0] = r0;
        row.soldiersNeeded[1] = r1;
        row.soldiersNeeded[2] = r2;
        row.soldiersNeeded[3] = r3;
        row.important = important;
        row.initialSize = initialSize;
        fortresses.push_back(row);
        return fortresses.back();
    }
    // A lord with one passive and no stats; returns its 1-based id.
    int AddLord(int passiveType, int passiveValue, int lapBonusKind = 0) {
        GameLordRow row;
        row.passiveType = passiveType;
        row.passiveValue = passiveValue;
        row.lapBonusKind = lapBonusKind;
        lords.push_back(row);
        return static_cast<int>(lords.size());
    }
};

// Every draw comes from a script; running out of it fails the test. The clock is fixed.
class ScriptedRandom : public IRandomSource {
public:
    std::deque<long> draws;
    std::vector<long> seeds;
    std::time_t now = 1700000000;
    int drawsTaken = 0;

    long Lrand48() override {
        ++drawsTaken;
        if (draws.empty()) {
            ADD_FAILURE() << "the scripted generator ran out of draws";
            return 0;
        }
        const long value = draws.front();
        draws.pop_front();
        return value;
    }
    void Srand48(long seed) override { seeds.push_back(seed); }
    std::time_t Time() override { return now; }
    int GetTimeOfDay(timeval* out) override {
        out->tv_sec = now;
        out->tv_usec = 0;
        return 0;
    }
};

class FakeBoard : public IMatchBoard {
public:
    std::map<int, std::vector<int>> nearTwo;    // by colour
    std::map<int, std::vector<int>> nearGroup;  // by fortress id
    std::vector<int> GetNearTwoFortress(int colour) const override {
        auto it = nearTwo.find(colour);
        return it == nearTwo.end() ? std::vector<int>{} : it->second;
    }
    std::vector<int> GetNearFortressList(int id) const override {
        auto it = nearGroup.find(id);
        return it == nearGroup.end() ? std::vector<int>{} : it->second;
    }
};

// A match of seats with generals and fortresses over fake tables.
struct MatchFixture {
    std::shared_ptr<FakeTables> tables = std::make_shared<FakeTables>();
    std::shared_ptr<GamePlayingData> match = std::make_shared<GamePlayingData>();

    MatchFixture() { match->SetTables(tables); }

    GamePlayerData* AddSeat(int player, int soldiers, int colour = EPlayerColor::None, int lordId = 0) {
        GamePlayerData seat(player, EPlayerType::AI, soldiers, colour, EUiPosition::None);
        seat.SetLordData(GameLordData(lordId, 0, 1, 1));
        return match->AddPlayerData(seat);
    }
    GameGeneralData* AddGeneral(int player, int general, int strength, int intellect, int hp,
                                int maxHp = 200) {
        match->GetPlayerData_NConst(player)->AddGeneralIndex(general);
        return match->AddGeneralData(player, GameGeneralData(general, strength, intellect, hp, maxHp));
    }
    // A fortress record (its table row must exist) owned by owner with soldiers.
    GameFortressData* AddFortress(int id, int owner = 0, int soldiers = 0) {
        GameFortressData* fortress = match->AddFortressData(GameFortressData(id));
        fortress->ResetFortressSize();
        if (owner != 0) {
            fortress->ChangeOwnerPlayerIndex(owner);
            fortress->AddMilitary(soldiers);
        }
        return fortress;
    }
    void SetOrder(std::vector<int> order, int first = 0, int current = 0) {
        match->GetGameStatus().SetTurnOrder(std::move(order));
        match->GetGameStatus().SetFirstOrder(first);
        match->GetGameStatus().SetCurrentOrder(current);
    }

    // Every value the writer may change, as text: two equal dumps mean nothing changed.
    std::string Dump() const {
        std::ostringstream out;
        for (const auto& [id, seat] : match->GetPlayerDataMap()) {
            out << "P" << id << " " << seat.GetMilitary() << "/" << seat.GetTotalMilitary() << " a"
                << seat.GetArtifice() << " p" << seat.GetPassOutCount() << " b" << seat.IsBankruptcy() << " g"
                << seat.HasGinSeng() << " m" << seat.HasManifesto() << " d" << seat.HasDoubleLapBonus()
                << " t" << seat.GetType() << " e" << seat.GetEvenOddRestCount() << " [";
            for (int f : seat.GetFortressList())
                out << f << ",";
            out << "]\n";
        }
        for (const auto& [key, general] : match->GetGeneralDataMap()) {
            out << "G" << key.player << ":" << key.general << " " << general.GetStrength() << " "
                << general.GetIntellect() << " " << general.GetHP() << "/" << general.GetMaxHP() << "\n";
        }
        for (const auto& [id, fortress] : match->GetFortressDataMap()) {
            out << "F" << id << " o" << fortress.GetOwnerPlayerIndex() << " s" << fortress.GetMilitary()
                << " z" << fortress.GetSize() << " u" << fortress.GetUnitedCount() << " st"
                << fortress.IsStill() << " r" << fortress.IsRecruitingTarget() << "\n";
        }
        out << "sync" << match->GetGameStatus().GetSyncCounter();
        return out.str();
    }
};
