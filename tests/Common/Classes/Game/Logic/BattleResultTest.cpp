#include <gtest/gtest.h>

#include "Common/Classes/Game/Logic/BattleResult.h"
#include "Common/Classes/Game/State/StateFakes.h"
#include "Engine/Base/Log.h"

namespace {

// Attacker 11 (general 1 at slot 0, strength 80) against fortress 1 of seat 12 (generals 9 and 2).
class BattleResultFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogHook([](engine::LogLevel, const std::string&) {}, true);
        _FORTRESS_DATA& row = m.tables->AddFortress(1, 1000, 2000, 3000, 4000);
        row.toll[1] = 400;
        m.tables->AddFortress(2, 1000, 2000, 3000, 4000);
        m.tables->AddFortress(3, 1000, 2000, 3000, 4000);
        plainLord = m.tables->AddLord(ELordPassiveKind::None, 0);
        m.AddSeat(11, 300, EPlayerColor::Red, plainLord);
        m.AddSeat(12, 900, EPlayerColor::Blue, plainLord);
        m.AddGeneral(11, 1, 80, 50, 100);
        m.AddGeneral(12, 9, 80, 100, 100);
        m.AddGeneral(12, 2, 70, 39, 100);
        m.AddFortress(1, 12, 1500);
        m.AddFortress(2, 12, 500);
        m.AddFortress(3, 12, 250);
        random.now = 123456;
    }
    void TearDown() override { engine::setLogHook(nullptr); }

    void AddPattern(int level, const char* result, std::vector<std::string> words) {
        _BATTLEPATTERN_MANTOMAN_DATA row;
        row.gapLevel = level;
        row.result = result;
        row.patterns = std::move(words);
        m.tables->patterns.push_back(row);
    }

    MatchFixture m;
    FakeBoard board;
    ScriptedRandom random;
    int plainLord = 0;
};

TEST_F(BattleResultFixture, ReseedsFromTheClockBeforeEachBattle) {
    ScopedRandomSource scope(&random);
    FillBattleResult(*m.match, &board, EBattle::ManToMan, 11, 0, -1, 1);
    random.now = 123457;
    FillBattleResult(*m.match, &board, EBattle::Normal, 11, 0, -1, 1);
    EXPECT_EQ(random.seeds, (std::vector<long>{123456, 123457}));
}

TEST_F(BattleResultFixture, NormalBattleGivesNoReply) {
    ScopedRandomSource scope(&random);
    const BattleOutcome outcome = FillBattleResult(*m.match, &board, EBattle::Normal, 11, 0, 0, 1);
    EXPECT_EQ(outcome.kind, EReply::Empty);
    EXPECT_EQ(outcome.reply, nullptr);
}

TEST_F(BattleResultFixture, UndefendedDuelAndSiege) {
    ScopedRandomSource scope(&random);
    BattleOutcome duel = FillBattleResult(*m.match, &board, EBattle::ManToMan, 11, 0, -1, 1);
    ASSERT_EQ(duel.kind, EReply::ManToManBattleResult);
    auto* d = static_cast<ManToManBattleResultReplyData*>(duel.reply.get());
    EXPECT_EQ(d->result, 0);
    EXPECT_EQ(d->attackerHpLoss, 30);
    EXPECT_EQ(d->defenderHpLoss, 0);
    EXPECT_EQ(d->attackerPower, 80);
    EXPECT_EQ(d->attackerMilitary, 300);
    EXPECT_EQ(d->defenderMilitary, 900);
    EXPECT_TRUE(d->blows.empty());
    EXPECT_EQ(d->undefended, 1);

    BattleOutcome siege = FillBattleResult(*m.match, &board, EBattle::Siege, 11, 0, -1, 1);
    ASSERT_EQ(siege.kind, EReply::SiegeBattleResult);
    auto* s = static_cast<SiegeBattleResultReplyData*>(siege.reply.get());
    EXPECT_EQ(s->result, 1);
    EXPECT_EQ(s->attackerHpLoss, 40);
    EXPECT_EQ(s->fortressLoss, 1500);
    EXPECT_EQ(s->defenderMilitary, 2400);
    EXPECT_EQ(s->rounds, 0);
    EXPECT_EQ(s->roundLosses, std::vector<int>{0});
    EXPECT_EQ(random.drawsTaken, 0);
}

TEST_F(BattleResultFixture, DuelLostPaysTollCappedBySoldiers) {
    AddPattern(5, "win", {"critical", "normal"});
    AddPattern(5, "lose", {"even", "bogus"});
    // Equal power (80 v 80): draw 50 loses; the upset is level 5.
    random.draws = {50, 0, 0, /*finisher*/ 1, /*key*/ 500, /*loser key*/ 100};
    ScopedRandomSource scope(&random);
    const BattleOutcome outcome = FillBattleResult(*m.match, &board, EBattle::ManToMan, 11, 0, 0, 1);
    ASSERT_EQ(outcome.kind, EReply::ManToManBattleResult);
    auto* d = static_cast<ManToManBattleResultReplyData*>(outcome.reply.get());
    EXPECT_EQ(d->result, -1);
    EXPECT_EQ(d->toll, 300);  // tax 400, but he holds 300
    EXPECT_EQ(d->attackerMilitary, 0);
    EXPECT_EQ(d->attackerHpLoss, 30);
    EXPECT_EQ(d->defenderHpLoss, 30);
    EXPECT_EQ(d->blows, (std::vector<int>{0, 8, 10}));  // loser even, winner critical, finishing from normal
}

TEST_F(BattleResultFixture, InfiniteHealthSparesGeneralNine) {
    m.tables->lords[0].passiveType = ELordPassiveKind::ManToManInfiniteHealth;  // both seats share the lord
    random.draws = {99};  // upset at equal power: the defender (general 9) wins
    ScopedRandomSource scope(&random);
    const BattleOutcome outcome = FillBattleResult(*m.match, &board, EBattle::ManToMan, 11, 0, 0, 1);
    auto* d = static_cast<ManToManBattleResultReplyData*>(outcome.reply.get());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->result, -1);
    EXPECT_EQ(d->attackerHpLoss, 30);
    EXPECT_EQ(d->defenderHpLoss, 0);
    EXPECT_TRUE(d->blows.empty());  // no pattern rows for the level: no draw, no division by zero
}

TEST_F(BattleResultFixture, SiegeUsesSupportAndIntellect) {
    board.nearGroup[1] = {2, 3};  // support 50 + 25
    // Attacker strength 80 at full HP: rounds 2 or 3 by one draw; take 3 with a high draw.
    random.draws = {99, 0, 0, 0};
    ScopedRandomSource scope(&random);
    const BattleOutcome outcome = FillBattleResult(*m.match, &board, EBattle::Siege, 11, 0, 1, 1);
    ASSERT_EQ(outcome.kind, EReply::SiegeBattleResult);
    auto* s = static_cast<SiegeBattleResultReplyData*>(outcome.reply.get());
    // Defender intellect 39: 11.7 % of 1500 = 175; support 75 at 11.7 % = 8.775; (183) x 0.9 = 164 per round.
    EXPECT_EQ(s->defenderPower, 39);
    EXPECT_EQ(s->result, -1);         // 3 x 164 = 492, minus 2 % = 482: more than he has
    EXPECT_EQ(s->attackerLoss, 300);  // fewer than the fortress: all lost
    EXPECT_EQ(s->attackerMilitary, 0);
    EXPECT_EQ(s->attackerHpLoss, 40);
    EXPECT_EQ(s->defenderHpLoss, 25);
    // Rounds of 164 - 2 % = 160 until the 300 are spent: the split ends early, after two rounds.
    EXPECT_EQ(s->roundLosses, (std::vector<int>{160, 140}));
    EXPECT_EQ(s->rounds, 2);
}

TEST_F(BattleResultFixture, MissingRecordsGiveNoReply) {
    ScopedRandomSource scope(&random);
    EXPECT_EQ(FillBattleResult(*m.match, &board, EBattle::Siege, 99, 0, 0, 1).kind, EReply::Empty);
    EXPECT_EQ(FillBattleResult(*m.match, &board, EBattle::Siege, 11, 0, 0, 99).kind, EReply::Empty);
    EXPECT_EQ(FillBattleResult(*m.match, &board, EBattle::Siege, 11, 4, 0, 1).kind, EReply::Empty);
    EXPECT_EQ(FillBattleResult(*m.match, &board, EBattle::ManToMan, 11, 0, 2, 1).kind, EReply::Empty);
}

TEST(FortressSizeToServer, Maps) {
    EXPECT_EQ(GetFortressSizetoServer(0), 0);
    EXPECT_EQ(GetFortressSizetoServer(2), 2);
    EXPECT_EQ(GetFortressSizetoServer(3), 3);
    EXPECT_EQ(GetFortressSizetoServer(4), 3);
}

}  // namespace
