// Fakes for the on-device rules: a ring board, the pieces' cells, the rules tables, a reply recorder and a
// fixture with three seats, two generals and three fortresses.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Game/Communication/LocalListener.h"
#include "Common/Classes/Game/State/StateFakes.h"

using engine::Vec2;

inline constexpr int kRing = 10;  // the fake board is a ring of cells (0,0)..(9,0); the start is (0,0)

inline Vec2 C(int x) {
    return Vec2(static_cast<float>(x), 0.0f);
}

class FakeRulesBoard : public ILocalRulesBoard {
public:
    std::map<int, int> fortressAtX;  // fortress id by cell column
    std::vector<Vec2> libraryCells;
    std::vector<int> libraryIds;
    int shopDistance = -1;
    std::vector<int> moveSteps;

    ReplyPath MovePath(const Vec2& from, const Vec2&, int steps) override {
        moveSteps.push_back(steps);
        ReplyPath path;
        for (int i = 1; i <= steps; ++i)
            path.push_back(C((static_cast<int>(from.x) + i) % kRing));
        return path;
    }
    ReplyPath DirectMovePath(const Vec2& from, const Vec2&, const Vec2& target) override {
        ReplyPath path;
        for (int i = 1; i <= kRing; ++i) {
            path.push_back(C((static_cast<int>(from.x) + i) % kRing));
            if (path.back() == target) break;
        }
        return path;
    }
    ReplyPath ReachPath(const Vec2& from, const Vec2& previous, const Vec2& target, int maxSteps) override {
        ReplyPath path = DirectMovePath(from, previous, target);
        if (path.empty() || path.back() != target || static_cast<int>(path.size()) > maxSteps) return {};
        return path;
    }
    int GetShopDistance(const Vec2&, const Vec2&, int shopId) override {
        return shopId == LocalListener::kArtificeShop ? shopDistance : -1;
    }
    int GetFortressIdAt(const Vec2& cell) const override {
        auto it = fortressAtX.find(static_cast<int>(cell.x));
        return cell.y == 0.0f && it != fortressAtX.end() ? it->second : 0;
    }
    bool IsPathCell(const Vec2& cell) const override {
        return cell.y == 0.0f && cell.x >= 0.0f && cell.x < kRing;
    }
    std::vector<Vec2> GetLibraryCells() const override { return libraryCells; }
    std::vector<int> GetLibraryIds() const override { return libraryIds; }
    int GetCellIndex(const Vec2& cell) const override { return static_cast<int>(cell.x + 100 * cell.y); }
    Vec2 GetStartCell() const override { return C(0); }
    // One lap from the start: (1,0) .. (9,0), then the start (0,0).
    ReplyPath GetPathList() const override {
        ReplyPath lap;
        for (int i = 1; i <= kRing; ++i)
            lap.push_back(C(i % kRing));
        return lap;
    }
};

class FakePieces : public ILocalRulesPieces {
public:
    std::map<int, std::pair<Vec2, Vec2>> cells;
    bool GetCells(int player, Vec2* cell, Vec2* previous) const override {
        auto it = cells.find(player);
        if (it == cells.end()) return false;
        *cell = it->second.first;
        *previous = it->second.second;
        return true;
    }
};

class FakeRulesTables : public ILocalRulesTables {
public:
    std::vector<_ARTIFICE_DATA> artifices;
    std::vector<_FORTUNEDICE_DATA> dice;
    std::vector<_FORTUNE_DATA> good;
    std::vector<_FORTUNE_DATA> bad;

    int GetArtificeCount() const override { return static_cast<int>(artifices.size()); }
    const _ARTIFICE_DATA* GetArtifice(int id) const override {
        for (const auto& row : artifices) {
            if (row.id == id) return &row;
        }
        return nullptr;
    }
    const _FORTUNEDICE_DATA* GetFortuneDice(int id) const override {
        for (const auto& row : dice) {
            if (row.id == id) return &row;
        }
        return nullptr;
    }
    int GetGoodFortuneCount() const override { return static_cast<int>(good.size()); }
    int GetMisfortuneCount() const override { return static_cast<int>(bad.size()); }
    const _FORTUNE_DATA* GetGoodFortune(int i) const override { return At(good, i); }
    const _FORTUNE_DATA* GetMisfortune(int i) const override { return At(bad, i); }

    void AddArtifice(int id, int time) {
        _ARTIFICE_DATA row;
        row.id = id;
        row.invocationTime = time;
        artifices.push_back(row);
    }
    static _FORTUNE_DATA Card(int effect, int perRoundMin, int perRoundMax, int baseMin, int baseMax) {
        _FORTUNE_DATA row;
        row.effect = effect;
        row.values[FortuneCardColumns::kPerRoundMin] = perRoundMin;
        row.values[FortuneCardColumns::kPerRoundMax] = perRoundMax;
        row.values[FortuneCardColumns::kBaseMin] = baseMin;
        row.values[FortuneCardColumns::kBaseMax] = baseMax;
        return row;
    }

private:
    static const _FORTUNE_DATA* At(const std::vector<_FORTUNE_DATA>& rows, int i) {
        return i >= 1 && i <= static_cast<int>(rows.size()) ? &rows[static_cast<std::size_t>(i - 1)]
                                                            : nullptr;
    }
};

struct Recorder : GameCommunicator::ICommunicatinoObserver {
    std::vector<std::pair<EReply::Type, std::shared_ptr<IReplyData>>> replies;
    void OnReplied(EReply::Type kind, std::shared_ptr<IReplyData> data) override {
        replies.emplace_back(kind, std::move(data));
    }
};

inline _FORTUNEDICE_DATA DiceRow(int id, std::vector<std::pair<int, float>> faces, int movement = 0) {
    _FORTUNEDICE_DATA row;
    row.id = id;
    for (std::size_t i = 0; i < faces.size() && i < 6; ++i) {
        row.faceKind[i] = faces[i].first;
        row.faceChance[i] = faces[i].second;
        row.faceValue[i] = faces[i].first == EFortune::Movement ? movement : 0;
    }
    return row;
}

class LocalListenerTest : public ::testing::Test {
protected:
    LocalListenerTest() : scope(&rnd) {
        comm.RegisterObserver(&recorder);
        mf.tables->AddFortress(101, 10, 100, 200, 400);
        mf.tables->AddFortress(102, 10, 100, 200, 400);
        mf.tables->AddFortress(103, 10, 100, 200, 400);
        for (auto& row : mf.tables->fortresses) {
            for (int& toll : row.toll)
                toll = 30;
        }
        buildingLord = mf.tables->AddLord(ELordPassiveKind::None, 0);
        mf.tables->lords.back().baseStat[1] = 100;  // building: casino percents 50 / 40
        lapLord = mf.tables->AddLord(kIncreaseRunLap, 0);
        lifeLord = mf.tables->AddLord(ELordPassiveKind::None, 0);
        mf.tables->lords.back().baseStat[2] = 50;  // life: 5 more HP every fourth round

        mf.AddSeat(1, 1000);
        mf.AddSeat(2, 200);
        mf.AddSeat(3, 5);
        mf.AddGeneral(1, 11, 80, 40, 100);
        mf.AddGeneral(2, 21, 50, 60, 100);
        mf.AddFortress(101, 2, 150)->SetSize(EFortressSize::Medium);
        mf.AddFortress(102, 1, 250)->SetSize(EFortressSize::Large);
        mf.AddFortress(103, 0, 0);
        mf.match->GetPlayerData_NConst(2)->AddFortressIndex(101);
        mf.match->GetPlayerData_NConst(1)->AddFortressIndex(102);
        mf.match->SetBoard(&nearBoard);
        mf.SetOrder({1, 2, 3});

        board.fortressAtX = {{4, 101}, {6, 102}, {8, 103}};
        pieces.cells[1] = {C(2), C(1)};
        pieces.cells[2] = {C(2), C(1)};
        pieces.cells[3] = {C(5), C(4)};
        for (int id = 1; id <= 5; ++id)
            tables.AddArtifice(id, EInvocationTime::Immediately);

        listener = std::make_unique<LocalListener>(&comm, MakeContext());
    }

    LocalRulesContext MakeContext() {
        LocalRulesContext context;
        context.match = [this] { return static_cast<const GamePlayingData*>(mf.match.get()); };
        context.board = &board;
        context.pieces = &pieces;
        context.tables = &tables;
        context.gameId = [this] { return gameId; };
        return context;
    }

    static constexpr int kIncreaseRunLap = ELordPassiveKind::IncreaseRunLap;

    std::vector<std::pair<EReply::Type, std::shared_ptr<IReplyData>>> Take() {
        comm.Procceed();
        auto out = std::move(recorder.replies);
        recorder.replies.clear();
        return out;
    }
    template <typename T>
    std::shared_ptr<T> One(EReply::Type kind) {
        auto replies = Take();
        EXPECT_EQ(replies.size(), 1u);
        if (replies.size() != 1) return nullptr;
        EXPECT_EQ(replies[0].first, kind);
        auto data = std::dynamic_pointer_cast<T>(replies[0].second);
        EXPECT_NE(data, nullptr);
        return data;
    }
    void SetLord(int player, int lordId) {
        mf.match->GetPlayerData_NConst(player)->SetLordData(GameLordData(lordId, 0, 1, 1));
    }
    void Draws(std::vector<long> values) { rnd.draws.assign(values.begin(), values.end()); }

    ScriptedRandom rnd;
    ScopedRandomSource scope;
    MatchFixture mf;
    FakeBoard nearBoard;
    FakeRulesBoard board;
    FakePieces pieces;
    FakeRulesTables tables;
    GameCommunicator comm;
    Recorder recorder;
    std::unique_ptr<LocalListener> listener;
    int buildingLord = 0;
    int lapLord = 0;
    int lifeLord = 0;
    int gameId = 7;
};
