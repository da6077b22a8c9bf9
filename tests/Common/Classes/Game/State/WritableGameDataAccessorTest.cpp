#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <vector>

#include "Common/Classes/Game/State/WritableGameDataAccessor.h"
#include "Engine/Base/Log.h"
#include "StateFakes.h"

namespace {

// Seat 11 (lord 1, no passive) pays; seat 12 (lord 2, conflict passive) owns fortress 1.
// Seat 11 owns fortresses 2 and 3. Every seat has generals 1 and 2 at HP 100.
class WriterFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogHook([](engine::LogLevel, const std::string&) {}, true);
        m.tables->AddFortress(1, 1000, 2000, 3000, 4000, false, 1);
        m.tables->AddFortress(2, 1000, 2000, 3000, 4000, false, 1);
        m.tables->AddFortress(3, 1000, 2000, 3000, 4000, false, 1);
        m.tables->AddLord(ELordPassiveKind::None, 0, 3);
        m.tables->AddLord(ELordPassiveKind::UserConfliction, 0, 1);
        m.AddSeat(11, 700, EPlayerColor::Red, 1);
        m.AddSeat(12, 1000, EPlayerColor::Blue, 2);
        for (int player : {11, 12}) {
            m.AddGeneral(player, 1, 100, 100, 100);
            m.AddGeneral(player, 2, 100, 100, 100);
        }
        m.AddFortress(1, 12, 1500);
        m.AddFortress(2, 11, 2500);
        m.AddFortress(3, 11, 3500);
        m.SetOrder({11, 12}, 0, 0);
        m.match->SetLocalUserId(11);
    }
    void TearDown() override { engine::setLogHook(nullptr); }

    const GamePlayerData& Seat(int player) { return *m.match->GetPlayerData(player); }
    const GameFortressData& Fortress(int id) { return *m.match->GetFortressData(id); }
    const GameGeneralData& General(int player, int id) { return *m.match->GetGeneralData(player, id); }
    void ExpectFortressReset(int id) {
        EXPECT_EQ(Fortress(id).GetOwnerPlayerIndex(), 0);
        EXPECT_EQ(Fortress(id).GetMilitary(), 0);
        EXPECT_EQ(Fortress(id).GetSize(), 1);  // the row's initial size
    }

    MatchFixture m;
    WritableGameDataAccessor writer{m.match};
};

TEST_F(WriterFixture, PayTaxCreditsWhatWasPaidAndBankrupts) {
    EXPECT_TRUE(writer.PayTax(11, 1, 1000));
    EXPECT_EQ(Seat(11).GetMilitary(), 0);
    EXPECT_TRUE(Seat(11).IsBankruptcy());
    EXPECT_EQ(Seat(12).GetMilitary(), 1700);
    ExpectFortressReset(2);
    ExpectFortressReset(3);
    EXPECT_EQ(Fortress(1).GetOwnerPlayerIndex(), 12);
}

TEST_F(WriterFixture, TaxReplyCreditsFullAmount) {
    const TaxPaymentReplyData reply(11, 1, 1000);
    EXPECT_TRUE(writer.UpdateTaxPayment(&reply));
    EXPECT_EQ(Seat(12).GetMilitary(), 2000);
    EXPECT_TRUE(Seat(11).IsBankruptcy());
    ExpectFortressReset(2);
}

TEST_F(WriterFixture, RevivalCardHoldsOffBankruptcy) {
    writer.SetPlayerArtifice(11, kRevivalArtificeId);
    writer.PayTax(11, 1, 1000);
    EXPECT_EQ(Seat(11).GetMilitary(), 0);
    EXPECT_FALSE(Seat(11).IsBankruptcy());
    EXPECT_EQ(Fortress(2).GetOwnerPlayerIndex(), 11);
    EXPECT_TRUE(writer.RevivalPlayer(11));
    EXPECT_EQ(Seat(11).GetMilitary(), 30000);
    EXPECT_EQ(Seat(11).GetArtifice(), 0);
}

// Every operation that can leave a seat without soldiers: the seat ends flagged and its fortresses reset.
struct BankruptPath {
    const char* name;
    std::function<void(WritableGameDataAccessor&)> apply;
};

class BankruptcyPaths : public WriterFixture, public ::testing::WithParamInterface<BankruptPath> {};

TEST_P(BankruptcyPaths, ResetFortressesOfTheBankruptSeat) {
    GetParam().apply(writer);
    EXPECT_EQ(Seat(11).GetMilitary(), 0) << GetParam().name;
    EXPECT_TRUE(Seat(11).IsBankruptcy()) << GetParam().name;
    EXPECT_TRUE(Seat(11).GetFortressList().empty()) << GetParam().name;
    ExpectFortressReset(2);
    ExpectFortressReset(3);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BankruptcyPaths,
    ::testing::Values(BankruptPath{"PayTax", [](WritableGameDataAccessor& w) { w.PayTax(11, 1, 5000); }},
                      BankruptPath{"TaxPayment reply",
                                   [](WritableGameDataAccessor& w) {
                                       const TaxPaymentReplyData r(11, 1, 700);
                                       w.UpdateTaxPayment(&r);
                                   }},
                      BankruptPath{"AddPlayerMilitary",
                                   [](WritableGameDataAccessor& w) { w.AddPlayerMilitary(11, -700); }},
                      BankruptPath{"FortressMng reply",
                                   [](WritableGameDataAccessor& w) {
                                       const FortressMngReplyData r(11, 2, 3000, 700);
                                       w.UpdateFortressManagement(&r);
                                   }},
                      BankruptPath{"PlayerConflict reply",
                                   [](WritableGameDataAccessor& w) {
                                       const PlayerConflictReplyData r(12, 11);
                                       w.UpdatePlayerConfliction(&r);
                                   }},
                      BankruptPath{"Casino reply",
                                   [](WritableGameDataAccessor& w) {
                                       const CasinoReplyData r(11, 1, 2, 1, 0, 0);
                                       w.GetGamePlayerData(11)->SetMilitary(0);
                                       w.UpdateCasinoResult(&r);
                                   }},
                      BankruptPath{"Battle and nomination replies",
                                   [](WritableGameDataAccessor& w) {
                                       const BattleReplyData b(EBattle::ManToMan, 1, 11, 0);
                                       const NominationReplyData n(12, 0, -1, 30, 30, 0, 1500, 0, {}, {});
                                       w.UpdateBattleResult(&b, &n);
                                   }},
                      BankruptPath{"SiegeBattleResult reply",
                                   [](WritableGameDataAccessor& w) {
                                       const SiegeBattleResultReplyData r(11, 1, 0, 0, 40, 25, 0, 0, -1, 700,
                                                                          0, 0, 1000, 0, 2, {350, 350}, 0);
                                       w.UpdateSiegeBattleResult(&r);
                                   }},
                      BankruptPath{"ManToManBattleResult reply", [](WritableGameDataAccessor& w) {
                                       const ManToManBattleResultReplyData r(11, 1, 0, 0, 30, 30, 0, 0, -1,
                                                                             900, 0, 1000, {}, 0);
                                       w.UpdateManToManBattleResult(&r);
                                   }}));

// Replies naming a seat, fortress or general that does not exist change nothing.
struct MissingCase {
    const char* name;
    std::function<bool(WritableGameDataAccessor&)> apply;
};

class MissingRecords : public WriterFixture, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingRecords, ChangeNothing) {
    const std::string before = m.Dump();
    EXPECT_FALSE(GetParam().apply(writer)) << GetParam().name;
    EXPECT_EQ(m.Dump(), before) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, MissingRecords,
    ::testing::Values(MissingCase{"mng: missing seat",
                                  [](WritableGameDataAccessor& w) {
                                      const FortressMngReplyData r(99, 1, 3000, 100);
                                      return w.UpdateFortressManagement(&r);
                                  }},
                      MissingCase{"mng: missing fortress",
                                  [](WritableGameDataAccessor& w) {
                                      const FortressMngReplyData r(11, 99, 3000, 100);
                                      return w.UpdateFortressManagement(&r);
                                  }},
                      MissingCase{"tax: missing fortress",
                                  [](WritableGameDataAccessor& w) {
                                      const TaxPaymentReplyData r(11, 99, 100);
                                      return w.UpdateTaxPayment(&r);
                                  }},
                      MissingCase{"tax: missing payer",
                                  [](WritableGameDataAccessor& w) {
                                      const TaxPaymentReplyData r(99, 1, 100);
                                      return w.UpdateTaxPayment(&r);
                                  }},
                      MissingCase{"battle: attacker slot outside the list",
                                  [](WritableGameDataAccessor& w) {
                                      const BattleReplyData b(EBattle::Siege, 1, 11, 5);
                                      const NominationReplyData n(12, 0, 1, 30, 30, 0, 0, 0, {}, {});
                                      return w.UpdateBattleResult(&b, &n);
                                  }},
                      MissingCase{"battle: defender slot outside the list",
                                  [](WritableGameDataAccessor& w) {
                                      const BattleReplyData b(EBattle::Siege, 1, 11, 0);
                                      const NominationReplyData n(12, 7, 1, 30, 30, 0, 0, 0, {}, {});
                                      return w.UpdateBattleResult(&b, &n);
                                  }},
                      MissingCase{"steal: missing victim",
                                  [](WritableGameDataAccessor& w) {
                                      const StealReplyData r(99, 100);
                                      return w.UpdateSteal(&r);
                                  }},
                      MissingCase{"disease: missing victim",
                                  [](WritableGameDataAccessor& w) {
                                      const GeneralDiseaseReplyData r(99);
                                      return w.UpdateGeneralDisease(&r);
                                  }},
                      MissingCase{"pass out: missing victim",
                                  [](WritableGameDataAccessor& w) {
                                      const PassOutReplyData r(99);
                                      return w.UpdatePassOut(&r);
                                  }},
                      MissingCase{"take: fortress 0",
                                  [](WritableGameDataAccessor& w) {
                                      const TakeFortressReplyData r(12, 0);
                                      return w.UpdateTakingFortress(&r);
                                  }},
                      MissingCase{"take: missing fortress",
                                  [](WritableGameDataAccessor& w) {
                                      const TakeFortressReplyData r(12, 99);
                                      return w.UpdateTakingFortress(&r);
                                  }},
                      MissingCase{"swap: other seat 0",
                                  [](WritableGameDataAccessor& w) {
                                      const SwapFortressReplyData r(0, 1, 2);
                                      return w.UpdateSwapingFortress(&r);
                                  }},
                      MissingCase{"swap: missing own fortress",
                                  [](WritableGameDataAccessor& w) {
                                      const SwapFortressReplyData r(12, 1, 99);
                                      return w.UpdateSwapingFortress(&r);
                                  }},
                      MissingCase{"degrade: missing fortress",
                                  [](WritableGameDataAccessor& w) {
                                      const DegradeFortressReplyData r(12, 99, 0, 500);
                                      return w.UpdateDegradeFortress(&r);
                                  }},
                      MissingCase{"artifice: missing seat",
                                  [](WritableGameDataAccessor& w) {
                                      const ChangeArtificeReplyData r(99, 4, 1);
                                      return w.UpdateChangingArtifice(&r);
                                  }},
                      MissingCase{"conflict: missing loser",
                                  [](WritableGameDataAccessor& w) {
                                      const PlayerConflictReplyData r(12, 0);
                                      return w.UpdatePlayerConfliction(&r);
                                  }},
                      MissingCase{"casino: missing seat",
                                  [](WritableGameDataAccessor& w) {
                                      const CasinoReplyData r(99, 1, 1, 1, 5000, 0);
                                      return w.UpdateCasinoResult(&r);
                                  }},
                      MissingCase{"book: missing seat",
                                  [](WritableGameDataAccessor& w) {
                                      const BookReplyData r(99, 0, 5, 0, 3, 0, 0, 1, 0, 2);
                                      return w.UpdateLibraryResult(&r);
                                  }},
                      MissingCase{"turn sync: more entries than seats",
                                  [](WritableGameDataAccessor& w) {
                                      const TurnSyncReplyData r({5, 5, 5});
                                      return w.UpdateTurnSync(&r);
                                  }},
                      MissingCase{"siege: missing attacker general",
                                  [](WritableGameDataAccessor& w) {
                                      const SiegeBattleResultReplyData r(11, 1, 3, -1, 40, 25, 0, 0, 1, 100,
                                                                         1500, 0, 0, 0, 1, {100}, 0);
                                      return w.UpdateSiegeBattleResult(&r);
                                  }},
                      MissingCase{"siege: missing fortress",
                                  [](WritableGameDataAccessor& w) {
                                      const SiegeBattleResultReplyData r(11, 99, 0, 0, 40, 25, 0, 0, 1, 100,
                                                                         1500, 0, 0, 0, 1, {100}, 0);
                                      return w.UpdateSiegeBattleResult(&r);
                                  }},
                      MissingCase{"duel: defender slot outside the list",
                                  [](WritableGameDataAccessor& w) {
                                      const ManToManBattleResultReplyData r(11, 1, 0, 4, 30, 30, 0, 0, -1,
                                                                            500, 0, 0, {}, 0);
                                      return w.UpdateManToManBattleResult(&r);
                                  }},
                      MissingCase{"PayTax: missing fortress",
                                  [](WritableGameDataAccessor& w) { return w.PayTax(11, 99, 100); }},
                      MissingCase{
                          "AddPlayerGeneralHP: missing general",
                          [](WritableGameDataAccessor& w) { return w.AddPlayerGeneralHP(11, 77, -50); }},
                      MissingCase{"UpgradeFortress: missing fortress",
                                  [](WritableGameDataAccessor& w) { return w.UpgradeFortress(11, 99, 500); }},
                      MissingCase{"UpdateVolcano: missing seat",
                                  [](WritableGameDataAccessor& w) { return w.UpdateVolcano(99, 5); }}));

struct VolcanoCase {
    int soldiers;
    int damage;
    int expected;
};

class VolcanoTable : public WriterFixture, public ::testing::WithParamInterface<VolcanoCase> {};

TEST_P(VolcanoTable, LeavesAtLeastOneSoldier) {
    writer.GetGamePlayerData(11)->SetMilitary(GetParam().soldiers);
    writer.UpdateVolcano(11, GetParam().damage);
    EXPECT_EQ(Seat(11).GetMilitary(), GetParam().expected);
    EXPECT_FALSE(Seat(11).IsBankruptcy());
}

INSTANTIATE_TEST_SUITE_P(Table, VolcanoTable,
                         ::testing::Values(VolcanoCase{500, 500, 1}, VolcanoCase{501, 500, 1},
                                           VolcanoCase{502, 500, 2}, VolcanoCase{0, 500, 1}));

TEST_F(WriterFixture, ConflictWithPassiveMovesFourThousand) {
    writer.GetGamePlayerData(11)->SetMilitary(2500);
    writer.SetPlayerArtifice(11, kRevivalArtificeId);
    const PlayerConflictReplyData reply(12, 11);
    EXPECT_TRUE(writer.UpdatePlayerConfliction(&reply));
    EXPECT_EQ(Seat(11).GetMilitary(), 0);
    EXPECT_EQ(Seat(12).GetMilitary(), 5000);
    const PlayerConflictReplyData back(11, 12);  // seat 11's lord has no passive: 3000
    writer.UpdatePlayerConfliction(&back);
    EXPECT_EQ(Seat(11).GetMilitary(), 3000);
    EXPECT_EQ(Seat(12).GetMilitary(), 2000);
}

// What a watcher of the writer is told: each change of a seat's soldiers as applied (after the clamp at
// 0), with its cause; a change of nothing is not reported.
class RecordingWatcher : public IMatchStateWatcher {
public:
    void OnStateChanged(const MatchStateChange& change) override { changes.push_back(change); }
    std::vector<MatchStateChange> changes;
};

struct WatchedCase {
    const char* name;
    std::function<void(WritableGameDataAccessor&)> act;
    // (cause, player, delta) of each change reported, in order
    std::vector<std::tuple<EMilitaryCause::Type, int, int>> expected;
};

class WatchedChanges : public WriterFixture, public ::testing::WithParamInterface<WatchedCase> {};

TEST_P(WatchedChanges, ReportEachChangeOfASeatsSoldiersAsApplied) {
    RecordingWatcher watcher;
    writer.SetWatcher(&watcher);
    GetParam().act(writer);
    std::vector<std::tuple<EMilitaryCause::Type, int, int>> seen;
    for (const MatchStateChange& change : watcher.changes) {
        EXPECT_EQ(change.kind, MatchStateChange::Military);
        seen.emplace_back(change.cause, change.player, change.delta);
    }
    EXPECT_EQ(seen, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Writer, WatchedChanges,
    ::testing::Values(
        // Seat 11 holds 700: a toll of 1000 takes 700 and the owner gains as much.
        WatchedCase{"TollClampedAtWhatThePayerHas",
                    [](WritableGameDataAccessor& w) { w.PayTax(11, 1, 1000); },
                    {{EMilitaryCause::Toll, 11, -700}, {EMilitaryCause::Toll, 12, 700}}},
        WatchedCase{
            "SalaryWithItsCause",
            [](WritableGameDataAccessor& w) { w.AddPlayerMilitary(12, 5000, EMilitaryCause::Salary); },
            {{EMilitaryCause::Salary, 12, 5000}}},
        WatchedCase{"NothingAppliedNothingReported",
                    [](WritableGameDataAccessor& w) {
                        w.AddPlayerMilitary(12, 0, EMilitaryCause::Tribute);
                        w.AddPlayerMilitary(99, 500, EMilitaryCause::Tribute);
                    },
                    {}},
        WatchedCase{"VolcanoLeavesOne",
                    [](WritableGameDataAccessor& w) { w.UpdateVolcano(11, 5000); },
                    {{EMilitaryCause::Volcano, 11, -699}}},
        WatchedCase{"PurchaseByReply",
                    [](WritableGameDataAccessor& w) {
                        const FortressMngReplyData reply(12, 2, 3000, 600);
                        w.UpdateFortressManagement(&reply);
                    },
                    {{EMilitaryCause::FortressManagement, 12, -600}}},
        WatchedCase{"MeetingOnACell",
                    [](WritableGameDataAccessor& w) {
                        const PlayerConflictReplyData reply(12, 11);
                        w.UpdatePlayerConfliction(&reply);
                    },
                    {{EMilitaryCause::Conflict, 12, 4000}, {EMilitaryCause::Conflict, 11, -700}}}),
    [](const ::testing::TestParamInfo<WatchedCase>& info) { return std::string(info.param.name); });

TEST_F(WriterFixture, WatcherHearsOfTheGardenAndOfFortressesGiven) {
    RecordingWatcher watcher;
    writer.SetWatcher(&watcher);
    writer.UpdateRecoveryCenterResult(11, 20);
    ReconnectFortressState given;
    given.fortressId = 1;
    given.owner = 11;
    given.soldiers = 2000;
    writer.UpdateDataFromReconnectInfo({}, {given}, true);
    ASSERT_EQ(watcher.changes.size(), 2u);
    EXPECT_EQ(watcher.changes[0].kind, MatchStateChange::Recovery);
    EXPECT_EQ(watcher.changes[0].player, 11);
    EXPECT_EQ(watcher.changes[0].delta, 20);
    EXPECT_EQ(watcher.changes[1].kind, MatchStateChange::FortressGiven);
    EXPECT_EQ(watcher.changes[1].player, 11);
    EXPECT_EQ(watcher.changes[1].fortress, 1);
    EXPECT_EQ(watcher.changes[1].delta, 2000);
}

TEST_F(WriterFixture, LibraryResultDoublesForFlaggedGenerals) {
    m.tables->generals = {{1, true}, {2, false}};
    m.tables->lords[0].passiveType = ELordPassiveKind::LibraryDouble;
    const BookReplyData reply(11, EAbility::Strength, 5, 0, EAbility::Intellect, 5, 0, 1, 0, 3);
    writer.UpdateLibraryResult(&reply);
    EXPECT_EQ(General(11, 1).GetStrength(), 110);
    EXPECT_EQ(General(11, 1).GetIntellect(), 110);
    EXPECT_EQ(General(11, 2).GetStrength(), 105);
    EXPECT_EQ(General(11, 2).GetIntellect(), 105);

    const BookReplyData none(11, EAbility::Strength, 5, 0, 3, 5, 0, 1, 0, 3);  // second kind 3: never applied
    writer.UpdateLibraryResult(&none);
    EXPECT_EQ(General(11, 2).GetStrength(), 110);
    EXPECT_EQ(General(11, 2).GetIntellect(), 105);
}

TEST_F(WriterFixture, SiegeWithoutDefenderCostsSecondDamage) {
    const SiegeBattleResultReplyData reply(11, 1, 1, -1, 40, 15, 0, 0, 1, 0, 1500, 700, 2500, 0, 0, {0}, 1);
    EXPECT_TRUE(writer.UpdateSiegeBattleResult(&reply));
    EXPECT_EQ(General(11, 2).GetHP(), 85);
    EXPECT_EQ(General(12, 1).GetHP(), 100);
    EXPECT_EQ(Fortress(1).GetOwnerPlayerIndex(), 0);
    EXPECT_TRUE(Fortress(1).IsStill());
    EXPECT_EQ(Seat(12).GetMilitary(), 2500);
}

TEST_F(WriterFixture, DuelStakeCreditsAtMostWhatTheAttackerHad) {
    writer.GetGamePlayerData(11)->SetGinSeng(true);
    const ManToManBattleResultReplyData reply(11, 1, 0, 1, 30, 20, 0, 0, -1, 900, 0, 1000, {}, 0);
    writer.SetPlayerArtifice(11, kRevivalArtificeId);
    EXPECT_TRUE(writer.UpdateManToManBattleResult(&reply));
    EXPECT_EQ(Seat(11).GetMilitary(), 0);
    EXPECT_EQ(Seat(12).GetMilitary(), 1700);
    EXPECT_EQ(General(11, 1).GetHP(), 70);
    EXPECT_EQ(General(12, 2).GetHP(), 80);
    EXPECT_FALSE(Seat(11).HasGinSeng());
}

TEST_F(WriterFixture, ManagementBuysAndClearsManifesto) {
    writer.AddPlayerMilitary(11, 4300);
    writer.GetGamePlayerData(11)->SetManifesto(true);
    writer.GetGameFortressData(1)->AddMilitary(-1500);  // unowned now
    writer.GetGameFortressData(1)->SetIsStill(true);
    const FortressMngReplyData reply(11, 1, 2000, 1200);
    EXPECT_TRUE(writer.UpdateFortressManagement(&reply));
    EXPECT_FALSE(Seat(11).HasManifesto());
    EXPECT_EQ(Fortress(1).GetOwnerPlayerIndex(), 11);
    EXPECT_EQ(Fortress(1).GetMilitary(), 2000);
    EXPECT_FALSE(Fortress(1).IsStill());
    EXPECT_EQ(Seat(11).GetMilitary(), 3800);
    EXPECT_EQ(Seat(11).GetTotalMilitary(), 3800 + 2500 + 3500 + 2000);
}

TEST_F(WriterFixture, ArtificeAndPieceOperations) {
    const ChangeArtificeReplyData kept(11, 4, 0);
    writer.UpdateChangingArtifice(&kept);
    EXPECT_EQ(Seat(11).GetArtifice(), 0);
    const ChangeArtificeReplyData taken(11, 4, 1);
    writer.UpdateChangingArtifice(&taken);
    EXPECT_EQ(Seat(11).GetArtifice(), 4);
    const ArtificeReplyData used(11, 4);
    writer.UpdateUsingArtfice(&used);
    EXPECT_EQ(Seat(11).GetArtifice(), 0);

    const PassOutReplyData pass(12);
    writer.UpdatePassOut(&pass);
    EXPECT_EQ(Seat(12).GetPassOutCount(), 2);
    EXPECT_TRUE(writer.DecreasePassOutCount(12));
    EXPECT_EQ(Seat(12).GetPassOutCount(), 1);

    const GeneralDiseaseReplyData disease(12);
    writer.UpdateGeneralDisease(&disease);
    EXPECT_EQ(General(12, 1).GetHP(), 80);
    EXPECT_EQ(General(12, 2).GetHP(), 80);

    const StealReplyData steal(12, 300);  // the current seat (11) gains it
    writer.UpdateSteal(&steal);
    EXPECT_EQ(Seat(11).GetMilitary(), 1000);
    EXPECT_EQ(Seat(12).GetMilitary(), 700);
}

TEST_F(WriterFixture, FortressMoves) {
    const TakeFortressReplyData take(12, 1);
    writer.UpdateTakingFortress(&take);
    EXPECT_EQ(Fortress(1).GetOwnerPlayerIndex(), 11);
    EXPECT_EQ(Seat(12).GetTotalMilitary(), 1000);

    const SwapFortressReplyData swap(12, 1, 2);  // 11 takes 1 (already his) and gives 2
    writer.UpdateSwapingFortress(&swap);
    EXPECT_EQ(Fortress(2).GetOwnerPlayerIndex(), 12);
    EXPECT_EQ(Seat(12).GetFortressList(), std::vector<int>{2});

    const DegradeFortressReplyData degrade(11, 3, 2, 1000);
    writer.UpdateDegradeFortress(&degrade);
    EXPECT_EQ(Fortress(3).GetMilitary(), 2500);
    EXPECT_EQ(Fortress(3).GetSize(), 2);

    writer.RecruitingFortress(2);
    EXPECT_TRUE(Fortress(2).IsRecruitingTarget());
    EXPECT_FALSE(Fortress(1).IsRecruitingTarget());
    writer.RecruitingFortress(0);
    for (int id : {1, 2, 3})
        EXPECT_FALSE(Fortress(id).IsRecruitingTarget());

    writer.UpdateFortressUnitedCount({{1, 2}, {99, 1}});
    EXPECT_EQ(Fortress(1).GetUnitedCount(), 2);
    writer.UpgradeFortress(0, 1, 100);
    EXPECT_EQ(Fortress(1).GetMilitary(), 1600);
}

TEST_F(WriterFixture, TurnSyncAndLapBonus) {
    writer.AddPlayerGeneralHP(11, 0, -50);
    writer.AddPlayerGeneralHP(12, 2, -50);
    const TurnSyncReplyData sync({10, 20});
    writer.UpdateTurnSync(&sync);
    EXPECT_EQ(General(11, 1).GetHP(), 60);
    EXPECT_EQ(General(12, 1).GetHP(), 120);
    EXPECT_EQ(General(12, 2).GetHP(), 70);
    EXPECT_EQ(m.match->GetGameStatus().GetSyncCounter(), 1);

    writer.UpdatePlayerRunLapResult(11, 5);  // lap kind 3: health and strength
    EXPECT_EQ(General(11, 1).GetMaxHP(), 200);
    EXPECT_EQ(General(11, 1).GetHP(), 65);
    EXPECT_EQ(General(11, 1).GetStrength(), 105);
    writer.UpdatePlayerRunLapResult(12, 5);  // lap kind 1: health only
    EXPECT_EQ(General(12, 1).GetStrength(), 100);
    EXPECT_EQ(General(12, 2).GetHP(), 75);
}

TEST_F(WriterFixture, LibraryAndChestRecords) {
    writer.FillLibraryData(40, 0, 5);
    writer.FillLibraryData(41, 1, 2);
    writer.FillTreasureChestData(12, 3);
    EXPECT_TRUE(writer.UpdateLibraryData(41, 0, 4));
    EXPECT_FALSE(writer.UpdateLibraryData(50, 0, 4));
    EXPECT_EQ(m.match->GetLibraryData(41)->amount, 4);
    EXPECT_EQ(m.match->GetLibraryData(50), nullptr);
    EXPECT_EQ(m.match->GetTreasureChestData(0)->value, 3);
    EXPECT_EQ(m.match->GetTreasureChestData(1), nullptr);
}

TEST_F(WriterFixture, ReplayAndItemFlags) {
    writer.GetGamePlayerData(11)->SetType(EPlayerType::AI);
    writer.GetGamePlayerData(11)->SetDoubleLapBonus(true);
    EXPECT_TRUE(writer.ReplayUser());
    EXPECT_EQ(Seat(11).GetType(), EPlayerType::Local);
    writer.SetDoubleLapBonus(true, 11);  // the flag argument is ignored: always cleared
    EXPECT_FALSE(Seat(11).HasDoubleLapBonus());
    writer.SetEvenOddRestCount(3, 12);
    EXPECT_EQ(Seat(12).GetEvenOddRestCount(), 3);
}

TEST(WriterReconnect, RoomMessagePositionsAndSnapshots) {
    MatchFixture m;
    m.tables->AddFortress(1, 1000, 2000, 3000, 4000, false, 0);
    m.tables->AddFortress(2, 1000, 2000, 3000, 4000, false, 0);
    for (int player : {11, 12, 13, 14})
        m.AddSeat(player, 0);
    m.AddGeneral(11, 5, 50, 50, 50, 100);
    m.AddFortress(1);
    m.AddFortress(2);
    m.SetOrder({11, 12, 13, 14});
    WritableGameDataAccessor writer(m.match);

    ReconnectMessage message;
    message.players = {{11, 800, 3300, 4, 1, 2, 7, 1, {{5, 120, 130, 90, 150}}},
                       {12, 0, 0, 0, 0, 1, 0, 0, {}}};
    message.fortresses = {{1, 11, 2500, 0}, {2, 0, 0, 3}};
    message.firstSeat = 2;
    message.currentSeat = 1;
    message.round = 9;
    message.recruitingSoldiers = 450;
    writer.UpdateDataFromReconnectInfo(message);

    const GameStatus& status = m.match->GetGameStatus();
    EXPECT_EQ(status.GetFirstOrder(), 1);
    EXPECT_EQ(status.GetCurrentOrder(), 3);
    EXPECT_EQ(status.GetRound(), 9);
    EXPECT_EQ(m.match->GetRecruitingMilitary(), 450);

    const GamePlayerData* seat = m.match->GetPlayerData(11);
    EXPECT_EQ(seat->GetMilitary(), 800);
    EXPECT_EQ(seat->GetTotalMilitary(), 3300);  // the room's total already holds the fortress
    EXPECT_EQ(seat->GetArtifice(), 4);
    EXPECT_EQ(seat->GetDiceID(), 2);
    EXPECT_EQ(seat->GetSnapshotValue(), 7);
    EXPECT_EQ(seat->GetFortressList(), std::vector<int>{1});
    const GameGeneralData* general = m.match->GetGeneralData(11, 5);
    EXPECT_EQ(general->GetStrength(), 120);
    EXPECT_EQ(general->GetHP(), 90);
    EXPECT_EQ(general->GetMaxHP(), 150);
    EXPECT_EQ(m.match->GetFortressData(1)->GetSize(), 2);
    EXPECT_EQ(m.match->GetFortressData(2)->GetSize(), 3);

    EXPECT_TRUE(m.match->IsBankruptcyPlayerIndex(12));
    EXPECT_TRUE(m.match->ExistentBankruptcyPlayerIndex(12));
}

TEST(WriterReconnect, StageOpeningRaisesTotals) {
    MatchFixture m;
    m.tables->AddFortress(1, 1000, 2000, 3000, 4000);
    m.AddSeat(11, 500);
    m.AddFortress(1);
    WritableGameDataAccessor writer(m.match);
    writer.UpdateDataFromReconnectInfo({{11, 500, 500, 0, 0, 1, 0, 0, {}}}, {{1, 11, 1200, 0}}, true);
    EXPECT_EQ(m.match->GetPlayerData(11)->GetTotalMilitary(), 1700);
}

}  // namespace

namespace {

struct BattleResultCase {
    const char* name;
    int battle;
    int result;
    int attackerAfter;
    int fortressAfter;
    int defenderGain;
    int expectedAttacker;
    int expectedDefender;
    int expectedOwner;
    bool expectedStill;
};

class BattleReplyTable : public ::testing::TestWithParam<BattleResultCase> {
protected:
    void SetUp() override {
        m.tables->AddFortress(1, 1000, 2000, 3000, 4000);
        m.AddSeat(11, 700);
        m.AddSeat(12, 1000);
        m.AddGeneral(11, 1, 100, 100, 100);
        m.AddGeneral(12, 2, 100, 100, 100);
        m.AddFortress(1, 12, 1500);
        m.SetOrder({11, 12});
    }
    MatchFixture m;
};

TEST_P(BattleReplyTable, AppliesTheNominationOutcome) {
    const BattleResultCase& c = GetParam();
    WritableGameDataAccessor writer(m.match);
    const BattleReplyData battle(c.battle, 1, 11, 0);
    const NominationReplyData nomination(12, 0, c.result, 30, 25, c.attackerAfter, c.fortressAfter,
                                         c.defenderGain, {}, {});
    EXPECT_TRUE(writer.UpdateBattleResult(&battle, &nomination)) << c.name;
    EXPECT_EQ(m.match->GetPlayerData(11)->GetMilitary(), c.expectedAttacker) << c.name;
    EXPECT_EQ(m.match->GetPlayerData(12)->GetMilitary(), c.expectedDefender) << c.name;
    EXPECT_EQ(m.match->GetFortressData(1)->GetOwnerPlayerIndex(), c.expectedOwner) << c.name;
    EXPECT_EQ(m.match->GetFortressData(1)->IsStill(), c.expectedStill) << c.name;
    EXPECT_EQ(m.match->GetGeneralData(11, 1)->GetHP(), 70) << c.name;
    EXPECT_EQ(m.match->GetGeneralData(12, 2)->GetHP(), 75) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, BattleReplyTable,
    ::testing::Values(
        //               name             kind              res  atk   fort  gain  atk   def   owner still
        BattleResultCase{"siege won", EBattle::Siege, 1, 500, 0, 800, 500, 1800, 0, true},
        BattleResultCase{"siege won, fortress holds", EBattle::Siege, 1, 500, 300, 0, 500, 1000, 12, true},
        BattleResultCase{"duel lost pays the defender", EBattle::ManToMan, -1, 400, 1500, 0, 400, 1300, 12,
                         false},
        BattleResultCase{"duel won takes nothing from him", EBattle::ManToMan, 1, 900, 0, 0, 900, 1000, 0,
                         false},
        BattleResultCase{"normal battle lost", EBattle::Normal, -1, 600, 1500, 0, 600, 1000, 12, false}));

}  // namespace
