// The on-device rules: the reply each request queues for fixed draws, the refusals of bad requests,
// the casino, the fortune die, the blocked attacks and the battle pairing.
#include "Common/Classes/Game/Communication/LocalListener.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Game/Logic/BattleResult.h"
#include "ListenerFakes.h"

namespace {

// --- Replies of the draw-free operations ---

TEST_F(LocalListenerTest, PlainOperationsReplyWithTheirRecords) {
    // Each case pairs one request with the kind of reply it must queue and a check of that reply's
    // fields. The check takes the base type, so one loop can run cases whose replies have
    // different concrete types.
    struct Case {
        std::string name;
        std::function<void(LocalListener&)> call;
        EReply::Type kind;
        std::function<void(const IReplyData&)> check;
    };
    // The lambdas below capture these pointers by value and ask the fortress itself for the
    // expected price and toll. The expectations therefore follow the fixture's data, while the
    // soldier counts are written out as plain numbers.
    const GameFortressData* f101 = mf.match->GetFortressData(101);
    const GameFortressData* f102 = mf.match->GetFortressData(102);
    const std::vector<Case> cases = {
        {"conflict on a shared cell", [](LocalListener& l) { l.ConflictWinner(1); }, EReply::PlayerConflict,
         [](const IReplyData& r) {
             // Casting to a reference makes a reply of the wrong concrete type throw
             // std::bad_cast, which gtest reports as a failure; a pointer cast would yield null
             // and need its own check. The requesting seat comes back as the winner and the other
             // seat on the cell as the loser; with nobody else there, the next case expects loser
             // 0.
             auto& d = dynamic_cast<const PlayerConflictReplyData&>(r);
             EXPECT_EQ(d.winner, 1);
             EXPECT_EQ(d.loser, 2);
         }},
        {"conflict alone", [](LocalListener& l) { l.ConflictWinner(3); }, EReply::PlayerConflict,
         [](const IReplyData& r) { EXPECT_EQ(dynamic_cast<const PlayerConflictReplyData&>(r).loser, 0); }},
        {"rest", [](LocalListener& l) { l.Rest(1); }, EReply::Cancel, [](const IReplyData&) {}},
        {"fortress management", [](LocalListener& l) { l.FortressManagement(1, 102, 3); },
         EReply::FortressMng,
         [f102](const IReplyData& r) {
             auto& d = dynamic_cast<const FortressMngReplyData&>(r);
             EXPECT_EQ(d.player, 1);
             EXPECT_EQ(d.fortress, 102);
             // Size 3 means 400 soldiers for this fortress. The upgrade case further down reaches
             // the same 400 by another request, so the two expectations have to change together.
             EXPECT_EQ(d.military, 400);
             EXPECT_EQ(d.price, f102->GetPriceMilitaryTo(1, 3));
         }},
        {"fortress management of another seat's fortress (a takeover)",
         [](LocalListener& l) { l.FortressManagement(1, 101, 2); }, EReply::FortressMng,
         [f101](const IReplyData& r) {
             // Seat 1 may manage a fortress that seat 2 owns, and ownership alone is no ground for
             // refusal. The price is asked for seat 1, the seat that takes over, and not for the
             // owner.
             auto& d = dynamic_cast<const FortressMngReplyData&>(r);
             EXPECT_EQ(d.player, 1);
             EXPECT_EQ(d.fortress, 101);
             EXPECT_EQ(d.military, 200);
             EXPECT_EQ(d.price, f101->GetPriceMilitaryTo(1, 2));
         }},
        {"toll within the soldiers", [](LocalListener& l) { l.TaxPayment(1, 101); }, EReply::TaxPayment,
         [f101](const IReplyData& r) {
             auto& d = dynamic_cast<const TaxPaymentReplyData&>(r);
             EXPECT_EQ(d.payer, 1);
             EXPECT_EQ(d.fortress, 101);
             // This guards the next case as well as this one: the toll has to be above 5, or the
             // amount of 5 expected from seat 3 would not prove that the payer's soldiers cap it.
             EXPECT_GT(f101->GetTax(), 5);
             EXPECT_EQ(d.amount, f101->GetTax());
         }},
        {"toll capped by the soldiers", [](LocalListener& l) { l.TaxPayment(3, 101); }, EReply::TaxPayment,
         [](const IReplyData& r) { EXPECT_EQ(dynamic_cast<const TaxPaymentReplyData&>(r).amount, 5); }},
        {"casino start", [](LocalListener& l) { l.CasinoStart(1); }, EReply::CasinoStart,
         [](const IReplyData&) {}},
        {"artifice used", [](LocalListener& l) { l.Artifice(1, 5, true); }, EReply::Artifice,
         [](const IReplyData& r) {
             auto& d = dynamic_cast<const ArtificeReplyData&>(r);
             EXPECT_EQ(d.player, 1);
             EXPECT_EQ(d.artifice, 5);
         }},
        {"change artifice", [](LocalListener& l) { l.ChangeArtifice(1, true); }, EReply::ChangeArtifice,
         [](const IReplyData& r) {
             auto& d = dynamic_cast<const ChangeArtificeReplyData&>(r);
             EXPECT_EQ(d.player, 1);
             // The flag passed to the request comes back as 1 or 0 in replaced.
             // PlainThrowWalksTheDiceSum covers the false side.
             EXPECT_EQ(d.replaced, 1);
         }},
        {"recruiting", [](LocalListener& l) { l.RecruitingFortress(1, 6, 0); }, EReply::RecruitingFortress,
         [](const IReplyData& r) {
             EXPECT_EQ(dynamic_cast<const RecruitingFortressReplyData&>(r).fortress, 102);
         }},
        {"upgrade", [](LocalListener& l) { l.UpgradeFortress(1, 6, 0); }, EReply::UpgradeFortress,
         [](const IReplyData& r) {
             auto& d = dynamic_cast<const UpgradeFortressReplyData&>(r);
             EXPECT_EQ(d.fortress, 102);
             // The fortress is found by its cell, here (6, 0) for 102, and the reply carries the
             // size after the upgrade, not the step. The added soldiers are the difference to the
             // new size's full count: 400 - 250 = 150.
             EXPECT_EQ(d.size, 3);
             EXPECT_EQ(d.added, 400 - 250);
         }},
        {"degrade", [](LocalListener& l) { l.DegradeFortress(1, 2, 4, 0); }, EReply::DegradeFortress,
         [](const IReplyData& r) {
             auto& d = dynamic_cast<const DegradeFortressReplyData&>(r);
             EXPECT_EQ(d.target, 2);
             EXPECT_EQ(d.fortress, 101);
             // Degrading mirrors the upgrade: size is the one reached, and removed is how far the
             // count falls, 150 - 10 = 140. The cell (4, 0) leads to fortress 101, which must
             // belong to the target, seat 2.
             EXPECT_EQ(d.size, 0);
             EXPECT_EQ(d.removed, 150 - 10);
         }},
        {"disease", [](LocalListener& l) { l.GeneralDisease(1, 2); }, EReply::GeneralDisease,
         [](const IReplyData& r) { EXPECT_EQ(dynamic_cast<const GeneralDiseaseReplyData&>(r).target, 2); }},
        {"pass out", [](LocalListener& l) { l.PassOut(1, 2); }, EReply::PassOut,
         [](const IReplyData& r) { EXPECT_EQ(dynamic_cast<const PassOutReplyData&>(r).target, 2); }},
        {"take fortress", [](LocalListener& l) { l.TakeFortress(1, 2, 4, 0); }, EReply::TakeFortress,
         [](const IReplyData& r) {
             auto& d = dynamic_cast<const TakeFortressReplyData&>(r);
             EXPECT_EQ(d.target, 2);
             EXPECT_EQ(d.fortress, 101);
         }},
        {"swap fortress", [](LocalListener& l) { l.SwapFortress(1, 2, 6, 0, 4, 0); }, EReply::SwapFortress,
         [](const IReplyData& r) {
             auto& d = dynamic_cast<const SwapFortressReplyData&>(r);
             // The request names the thrower's own cell first and the enemy's second, (6, 0) and
             // then (4, 0). Mixing up the two pairs would exchange 101 and 102 in these fields.
             EXPECT_EQ(d.target, 2);
             EXPECT_EQ(d.enemyFortress, 101);
             EXPECT_EQ(d.ownFortress, 102);
         }},
        {"bluff, generals left", [](LocalListener& l) { l.DoNotUseBluff(1); }, EReply::DoNotUseBluff,
         [](const IReplyData& r) { EXPECT_EQ(dynamic_cast<const DoNotUseBluffReplyData&>(r).exhausted, 0); }},
        {"bluff, exhausted", [](LocalListener& l) { l.DoNotUseBluff(3); }, EReply::DoNotUseBluff,
         [](const IReplyData& r) { EXPECT_EQ(dynamic_cast<const DoNotUseBluffReplyData&>(r).exhausted, 1); }},
        {"impregnable", [](LocalListener& l) { l.DoNotUseImpregnable(2); }, EReply::DoNotUseImpregnable,
         [](const IReplyData& r) {
             EXPECT_EQ(dynamic_cast<const DoNotUseImpregnableReplyData&>(r).player, 2);
         }},
        {"siege start", [](LocalListener& l) { l.SiegeBattleStart(1, 101); }, EReply::SiegeBattleStart,
         [](const IReplyData& r) {
             auto& d = dynamic_cast<const SiegeBattleStartReplyData&>(r);
             EXPECT_EQ(d.player, 1);
             EXPECT_EQ(d.defender, 2);
             // A 1 says that the defender holds no artifice that can be used in a siege.
             // SiegeDefenceOnlyForFortressDefenceTime shows which invocation time turns it to 0.
             EXPECT_EQ(d.noSiegeDefence, 1);
         }},
        {"turn sync, no new round", [](LocalListener& l) { l.Sync(1); }, EReply::TurnSync,
         [](const IReplyData& r) {
             // The vector has one entry per seat even when nothing is recovered, so a reader of
             // the reply can index it without a special case for turns inside a round.
             EXPECT_EQ(dynamic_cast<const TurnSyncReplyData&>(r).recovery, (std::vector<int>{0, 0, 0}));
         }},
    };
    // The cases share one listener and one match with no reset between them. That works because a
    // request leaves the match as it was, so a later case still finds the soldiers and sizes of
    // the setup.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.call(*listener);
        auto replies = Take();
        // This has to be an ASSERT: with an empty queue the lines below would index past the end
        // of the vector. Exactly one reply also means that no request here goes unanswered or is
        // answered twice.
        ASSERT_EQ(replies.size(), 1u);
        EXPECT_EQ(replies[0].first, c.kind);
        ASSERT_NE(replies[0].second, nullptr);
        c.check(*replies[0].second);
        // The counter runs on through the loop, so a draw taken by one case also fails the cases
        // after it; the first failing trace names the culprit.
        EXPECT_EQ(rnd.drawsTaken, 0);
    }
}

TEST_F(LocalListenerTest, FortressSizesAtTheEnds) {
    // At the largest size an upgrade is still answered with its own reply and not refused. The
    // size stays at 3 and the added count is 0, so applying the reply changes nothing.
    mf.match->GetFortressData_NConst(102)->SetSize(EFortressSize::XLarge);
    listener->UpgradeFortress(1, 6, 0);
    auto up = One<UpgradeFortressReplyData>(EReply::UpgradeFortress);
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->size, 3);
    EXPECT_EQ(up->added, 0);

    // The lower end behaves the same way: the size does not drop below 0 and no soldiers are
    // removed.
    mf.match->GetFortressData_NConst(101)->SetSize(EFortressSize::Small);
    listener->DegradeFortress(1, 2, 4, 0);
    auto down = One<DegradeFortressReplyData>(EReply::DegradeFortress);
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(down->size, 0);
    EXPECT_EQ(down->removed, 0);
}

TEST_F(LocalListenerTest, TurnSyncOnANewRound) {
    // Seat 2's lord is what sets the middle entry of the recovery apart from the others. It has to
    // be in place before the syncs, since the amounts are worked out at each call.
    SetLord(2, lifeLord);
    mf.SetOrder({1, 2, 3}, 0, 2);
    // This step separates the test from the plain sync case, where the order has not moved on and
    // the recovery is all zeros. If it returned false, the loop below would be testing the wrong
    // branch.
    ASSERT_TRUE(mf.match->UpdateOrder());
    struct Case {
        int round;
        std::vector<int> recovery;
    };
    // Each seat recovers 2, and seat 2's lord raises its share to 7 in rounds 5 and 1 but not in
    // round 6. Setting the round by hand lets one listener cover both outcomes, and the repeated
    // syncs show that asking again does not use the recovery up.
    for (const Case& c : {Case{5, {2, 7, 2}}, Case{6, {2, 2, 2}}, Case{1, {2, 7, 2}}}) {
        SCOPED_TRACE(c.round);
        mf.match->GetGameStatus().SetRound(c.round);
        listener->Sync(1);
        auto sync = One<TurnSyncReplyData>(EReply::TurnSync);
        ASSERT_NE(sync, nullptr);
        EXPECT_EQ(sync->recovery, c.recovery);
    }
}

TEST_F(LocalListenerTest, FinishCarriesTheWinnerAndRanking) {
    std::vector<int> ranking;
    // The expected values come from the match's own winner check. The reply's winnerKind is that
    // enum value plus one, so whoever reads the reply has to take the one off again.
    const int kind = static_cast<int>(mf.match->CheckGameWinner(&ranking)) + 1;
    listener->WaitForGameFinish();
    auto finish = One<GameFinishData>(EReply::GameFinish);
    ASSERT_NE(finish, nullptr);
    EXPECT_EQ(finish->winnerKind, kind);
    EXPECT_EQ(finish->ranking, ranking);
}

// --- Requests that do not fit the state ---

TEST_F(LocalListenerTest, BadRequestsAreAnsweredWithRestAndDrawNothing) {
    // Seat 3 still exists but has no piece any more. The second dice case thus fails on the
    // missing cell and not on the missing seat, which the first one covers.
    pieces.cells.erase(3);
    struct Case {
        const char* name;
        std::function<void(LocalListener&)> call;
    };
    // Each entry breaks one condition and keeps the rest valid, so a refusal points to a single
    // check. For example, cell (6, 0) holds a fortress, but it is seat 1's and not the target's,
    // and bowls 3 and -1 lie on either side of the accepted 0 to 2.
    const std::vector<Case> cases = {
        {"dice, missing seat", [](LocalListener& l) { l.DiceNumber(9, false, 0, 0); }},
        {"dice, no piece", [](LocalListener& l) { l.DiceNumber(3, false, 0, 0); }},
        {"conflict, missing seat", [](LocalListener& l) { l.ConflictWinner(9); }},
        {"management, missing fortress", [](LocalListener& l) { l.FortressManagement(1, 999, 1); }},
        {"management, size 5", [](LocalListener& l) { l.FortressManagement(1, 102, 5); }},
        {"management, size -1", [](LocalListener& l) { l.FortressManagement(1, 102, -1); }},
        {"toll, missing seat", [](LocalListener& l) { l.TaxPayment(9, 101); }},
        {"toll, missing fortress", [](LocalListener& l) { l.TaxPayment(1, 999); }},
        {"battle, missing seat", [](LocalListener& l) { l.Battle(0, 9, 0, 101); }},
        {"battle, kind 3", [](LocalListener& l) { l.Battle(3, 1, 0, 101); }},
        {"battle, missing general slot", [](LocalListener& l) { l.Battle(0, 1, 1, 101); }},
        {"battle, missing fortress", [](LocalListener& l) { l.Battle(0, 1, 0, 999); }},
        {"nomination, not the owner", [](LocalListener& l) { l.Nomination(0, 1, 0, 101); }},
        {"nomination, missing general slot", [](LocalListener& l) { l.Nomination(0, 2, 3, 101); }},
        {"casino, missing seat", [](LocalListener& l) { l.Casino(9, 1); }},
        {"casino, bowl 3", [](LocalListener& l) { l.Casino(1, 3); }},
        {"casino, bowl -1", [](LocalListener& l) { l.Casino(1, -1); }},
        {"book, off a library", [](LocalListener& l) { l.Book(1); }},
        {"change artifice, missing seat", [](LocalListener& l) { l.ChangeArtifice(9, true); }},
        {"declined invalidation, none blocked", [](LocalListener& l) { l.Artifice(1, 1, false); }},
        {"warp, off the path", [](LocalListener& l) { l.Warp(1, 3, 4); }},
        {"map warp, missing seat", [](LocalListener& l) { l.MapWarp(9, 3, 0); }},
        {"upgrade, no fortress", [](LocalListener& l) { l.UpgradeFortress(1, 5, 0); }},
        {"upgrade, foreign fortress", [](LocalListener& l) { l.UpgradeFortress(1, 4, 0); }},
        {"recruiting, foreign fortress", [](LocalListener& l) { l.RecruitingFortress(1, 4, 0); }},
        {"steal, missing target", [](LocalListener& l) { l.Steal(1, 9); }},
        {"steal, oneself", [](LocalListener& l) { l.Steal(1, 1); }},
        {"disease, missing target", [](LocalListener& l) { l.GeneralDisease(1, 9); }},
        {"pass out, missing thrower", [](LocalListener& l) { l.PassOut(9, 2); }},
        {"take, fortress of another seat", [](LocalListener& l) { l.TakeFortress(1, 2, 6, 0); }},
        {"swap, own cell foreign", [](LocalListener& l) { l.SwapFortress(1, 2, 4, 0, 4, 0); }},
        {"degrade, empty cell", [](LocalListener& l) { l.DegradeFortress(1, 2, 5, 0); }},
        {"sync, missing seat", [](LocalListener& l) { l.Sync(9); }},
        {"bluff, missing seat", [](LocalListener& l) { l.DoNotUseBluff(9); }},
        {"siege start, missing fortress", [](LocalListener& l) { l.SiegeBattleStart(1, 999); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.call(*listener);
        auto replies = Take();
        ASSERT_EQ(replies.size(), 1u);
        EXPECT_EQ(replies[0].first, EReply::Cancel);
        // A refused battle or nomination must not be kept as half of a pair. If it were, the next
        // valid request of the other sort would be matched with it and give a result from bad
        // data.
        EXPECT_FALSE(listener->HasPendingBattle());
        EXPECT_FALSE(listener->HasPendingNomination());
    }
    // A refusal that used up a random number would shift all later draws, so validation has to
    // come before the first draw. One check after the loop is enough because the counter is a
    // running total.
    EXPECT_EQ(rnd.drawsTaken, 0);
}

TEST_F(LocalListenerTest, NoMatchIsRefusedToo) {
    LocalRulesContext empty;
    // The second listener sends through the fixture's own communication object, so Take() also
    // collects what it queues. Its context has no match, and every request must find that out
    // before it touches any match data.
    LocalListener idle(&comm, empty);
    idle.DiceNumber(1, true, 0, 0);
    idle.WaitForGameFinish();
    idle.Casino(1, 1);
    auto replies = Take();
    ASSERT_EQ(replies.size(), 3u);
    for (const auto& reply : replies)
        EXPECT_EQ(reply.first, EReply::Cancel);
}

// --- Dice ---

TEST_F(LocalListenerTest, PlainThrowWalksTheDiceSum) {
    // Artifice ids count from 1 while the table rows count from 0, so artifice 4 is described by
    // row 3. The row's invocation time then sets the reply's tollArtifice flag.
    mf.match->GetPlayerData_NConst(1)->SetArtifice(4);
    tables.artifices[3].invocationTime = EInvocationTime::Confliction;
    // The draws are used in the order first die, second die, next artifice, variant: 3 % 6 + 1 =
    // 4, 10 % 6 + 1 = 5, 7 % 5 + 1 = 3, and the last gives variant 1. No number is set aside for
    // the fortune die because the request does not ask for it.
    Draws({3, 10, 7, 1});
    listener->DiceNumber(1, false, 9, 9);
    auto dice = One<DiceNumberReplyData>(EReply::DiceNumber);
    ASSERT_NE(dice, nullptr);
    EXPECT_EQ(dice->dice1, 4);
    EXPECT_EQ(dice->dice2, 5);
    EXPECT_EQ(dice->fortuneFace, 0);
    EXPECT_EQ(dice->fortuneCard, 0);
    // The value is -1 when no fortune die is thrown. A thrown die whose face has no value reports
    // 0 instead, as the table in FortuneFacesOfAPerfectThrow shows, so the two situations can be
    // told apart.
    EXPECT_EQ(dice->fortuneValue, -1);
    EXPECT_EQ(dice->nextArtificeIndex, 7 % 5 + 1);
    EXPECT_EQ(listener->GetNextArtificeIndex(), 3);
    ASSERT_EQ(dice->path.size(), 9u);
    // The path leaves out the cell the piece stands on and ends with the one it reaches. Nine
    // steps from C(2) run through C(9) and C(0) to C(1), which also makes one lap.
    EXPECT_EQ(dice->path.back(), C(1));
    EXPECT_EQ(dice->laps, 1);
    EXPECT_EQ(dice->tollArtifice, 1);
    EXPECT_EQ(dice->exhausted, 0);
    EXPECT_EQ(dice->gardenRecovery, 20);
    EXPECT_EQ(dice->variant, 1);
    EXPECT_TRUE(rnd.draws.empty());

    // The index drawn by the throw stays in the listener, and the exchange hands out exactly that
    // artifice, 3, without a new draw. The order of the two calls matters for this reason.
    listener->ChangeArtifice(1, false);
    auto change = One<ChangeArtificeReplyData>(EReply::ChangeArtifice);
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->artifice, 3);
    EXPECT_EQ(change->replaced, 0);
}

TEST_F(LocalListenerTest, TollArtificeFlagOnlyForConflictionTime) {
    mf.match->GetPlayerData_NConst(1)->SetArtifice(4);
    // Running through the invocation times from 0 to 8 shows that the flag is tied to one value
    // and not to a range around it.
    for (int time = 0; time <= 8; ++time) {
        SCOPED_TRACE(time);
        tables.artifices[3].invocationTime = time;
        EXPECT_EQ(listener->HasTollArtifice(1), time == EInvocationTime::Confliction);
    }
    // Artifice 0 means an empty hand. The answer has to be false even though row 3 still has the
    // matching time, so the flag depends on what the seat holds and not on the table alone.
    mf.match->GetPlayerData_NConst(1)->SetArtifice(0);
    tables.artifices[3].invocationTime = EInvocationTime::Confliction;
    EXPECT_FALSE(listener->HasTollArtifice(1));
}

TEST_F(LocalListenerTest, SiegeDefenceOnlyForFortressDefenceTime) {
    // The defender, not the attacker, holds the artifice, and id 2 is looked up in row 1. The loop
    // changes just that row's invocation time and leaves the holder and the request alone.
    mf.match->GetPlayerData_NConst(2)->SetArtifice(2);
    struct Case {
        int time;
        int noDefence;
    };
    for (const Case& c : {Case{EInvocationTime::FortressDefence, 0},
                          Case{EInvocationTime::AbsoluteDefence, 1}, Case{EInvocationTime::Confliction, 1}}) {
        SCOPED_TRACE(c.time);
        tables.artifices[1].invocationTime = c.time;
        listener->SiegeBattleStart(1, 101);
        auto start = One<SiegeBattleStartReplyData>(EReply::SiegeBattleStart);
        ASSERT_NE(start, nullptr);
        EXPECT_EQ(start->noSiegeDefence, c.noDefence);
    }
}

TEST_F(LocalListenerTest, FortuneFacesOfAPerfectThrow) {
    mf.match->GetPlayerData_NConst(1)->SetDiceID(3);
    // The weights add up to 100 and are read as running sums: 20, 40, 60, 80, 90, 100. The rolls
    // 5, 25, 45, 84 and 95 therefore land on faces 1, 2, 3, 5 and 6. The reply gives the position
    // of the face in the row, counted from 1. The last argument is the 2 steps that the movement
    // face adds.
    tables.dice.push_back(DiceRow(3,
                                  {{EFortune::Movement, 20.0f},
                                   {EFortune::OneMore, 20.0f},
                                   {EFortune::GoodFortune, 20.0f},
                                   {EFortune::Volunteer, 20.0f},
                                   {EFortune::Artifice, 10.0f},
                                   {EFortune::Draw, 10.0f}},
                                  2));
    tables.good.push_back(FakeRulesTables::Card(3, 0, 0, 5, 5));  // one general's HP
    struct Case {
        const char* name;
        int shopDistance;
        std::vector<long> draws;
        int face, card, value, target, steps;
    };
    // The first two draws of 0 make a throw of 1 and 1, so the plain walk is 2 steps. Movement
    // makes it 1 + 1 + 2 = 4, and the artifice face replaces the sum with the distance to the
    // shop, 7, unless that distance is -1. The longer draw list of goodfortune shows where its
    // extra draws fall: after the roll and before the variant.
    const std::vector<Case> cases = {
        // d1 d2 r3 roll ... variant
        {"movement adds its value", -1, {0, 0, 0, 5, 0}, 1, 0, 0, 0, 4},
        {"onemore", -1, {0, 0, 0, 25, 0}, 2, 0, 0, 0, 2},
        // card draw, HP range draw, target draw
        {"goodfortune on one general", -1, {0, 0, 0, 45, 0, 0, 0, 0}, 3, 1, 5, 0, 2},
        {"artifice walks to the shop", 7, {0, 0, 0, 84, 0}, 5, 0, 0, 0, 7},
        {"artifice without a shop", -1, {0, 0, 0, 84, 0}, 5, 0, 0, 0, 2},
        {"the last face", -1, {0, 0, 0, 95, 0}, 6, 0, 0, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The one-more case raises the streak, and a raised streak changes the weights of later
        // rolls. Setting it to 0 keeps each case independent of the order of the table.
        listener->SetOneMoreStreak(0);
        board.shopDistance = c.shopDistance;
        // The fake board records each walk it is asked for. Clearing the record lets the size
        // check below prove that a throw asks for one walk with the final step count, not one for
        // the dice and another for the face.
        board.moveSteps.clear();
        Draws(c.draws);
        listener->DiceNumber(1, true, 0, 0);
        auto dice = One<DiceNumberReplyData>(EReply::DiceNumber);
        ASSERT_NE(dice, nullptr);
        EXPECT_EQ(dice->fortuneFace, c.face);
        EXPECT_EQ(dice->fortuneCard, c.card);
        EXPECT_EQ(dice->fortuneValue, c.value);
        EXPECT_EQ(dice->fortuneTarget, c.target);
        ASSERT_EQ(board.moveSteps.size(), 1u);
        EXPECT_EQ(board.moveSteps[0], c.steps);
        EXPECT_TRUE(rnd.draws.empty());
    }
}

TEST_F(LocalListenerTest, OneMoreWeightFollowsTheStreak) {
    const _FORTUNEDICE_DATA row = DiceRow(1, {{EFortune::OneMore, 50.0f}, {EFortune::Draw, 50.0f}});
    struct Case {
        int streak, roll, face, streakAfter;
    };
    // With a weight of 50, a roll of 10 hits one-more at streaks 0 and 1. At streak 2 the share is
    // much smaller: 4 still hits while 7 and 10 fall through to the next face. At streak 3 even a
    // 1 misses, and at streak 4 the full weight is back, since 49 hits. A hit adds one to the
    // streak and any other face sets it to 0.
    const std::vector<Case> cases = {
        {0, 10, 1, 1}, {1, 10, 1, 2}, {2, 10, 2, 0}, {2, 7, 2, 0},
        {2, 4, 1, 3},  {3, 1, 2, 0},  {0, 60, 2, 0}, {4, 49, 1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "streak " << c.streak << " roll " << c.roll);
        // The streak is set by hand because the lookup itself changes it; without this line each
        // row would go on from the result of the row before.
        listener->SetOneMoreStreak(c.streak);
        EXPECT_EQ(listener->GetFortuneDiceNumber(c.roll, row), c.face);
        EXPECT_EQ(listener->GetOneMoreStreak(), c.streakAfter);
    }
}

TEST_F(LocalListenerTest, FortuneValues) {
    // Card numbers count from 1 within the list of their kind, so the two bad cards are misfortune
    // 1 and 2 and the two good ones goodfortune 1 and 2. The order of these pushes therefore
    // decides what the cases below refer to.
    tables.bad.push_back(FakeRulesTables::Card(0, 0, 0, 1000, 1000));  // soldiers
    tables.bad.push_back(FakeRulesTables::Card(2, 0, 0, 10, 20));      // HP of all
    tables.good.push_back(FakeRulesTables::Card(0, 10, 10, 100, 100));
    tables.good.push_back(FakeRulesTables::Card(1, 0, 0, 0, 0));  // tribute
    // The round feeds the per-round part of a card. Goodfortune card 1 gives 100 plus 10 for each
    // of 3 rounds, which is 130.
    mf.match->GetGameStatus().SetRound(3);
    struct Case {
        const char* name;
        int player, kind, card;
        std::vector<long> draws;
        int value;
    };
    // Good values are positive and misfortunes negative. The HP misfortune draws its ignore roll
    // and then its amount, 10 + 4 % 11 = 14, with no per-round draw. Volunteer reads the same card
    // as goodfortune and gets the same 130. The tribute card, poison, the draw face and a card
    // number past the list take no draw at all.
    const std::vector<Case> cases = {
        // misfortune: ignore roll, base, per round
        {"misfortune capped at 80 %", 2, EFortune::Misfortune, 1, {0, 0, 0}, -160},
        {"misfortune below the cap", 1, EFortune::Misfortune, 1, {0, 0, 0}, -800},
        {"misfortune on HP", 1, EFortune::Misfortune, 2, {0, 4}, -14},
        {"goodfortune with rounds", 1, EFortune::GoodFortune, 1, {0, 0}, 130},
        {"volunteer", 1, EFortune::Volunteer, 1, {0, 0}, 130},
        {"tribute", 1, EFortune::GoodFortune, 2, {}, 0},
        {"poison", 1, EFortune::Poison, 0, {}, -12},
        {"draw", 1, EFortune::Draw, 0, {}, 0},
        {"missing card", 1, EFortune::GoodFortune, 9, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Draws(c.draws);
        EXPECT_EQ(listener->GetFortuneValue(c.player, c.kind, c.card), c.value);
        // An empty queue proves the exact number of draws. One left over would be taken by
        // whatever is rolled next and would change its result.
        EXPECT_TRUE(rnd.draws.empty());
    }
    // A loss of soldiers stops at 80 % of what the seat has. With 1250 soldiers that limit is
    // 1000, so the card's full 1000 gets through, where the same card and seat gave -800 in the
    // table above.
    mf.match->GetPlayerData_NConst(1)->SetMilitary(1250);
    Draws({0, 0, 0});
    EXPECT_EQ(listener->GetFortuneValue(1, EFortune::Misfortune, 1), -1000);
}

TEST_F(LocalListenerTest, TargetIndexWithoutGeneralsDrawsNothing) {
    tables.bad.push_back(FakeRulesTables::Card(3, 0, 0, 1, 1));
    // Seat 3 has no generals, so there is no count to take a remainder by. The method has to
    // return before drawing, with 0 as the answer.
    EXPECT_EQ(listener->GetTargetIndex(3, EFortune::Misfortune, 1), 0);
    EXPECT_EQ(rnd.drawsTaken, 0);
    // Slot 0 is also a real answer, so the result alone does not tell the two situations apart;
    // the draw counter does. Seat 1 has a general to choose, and the choice costs one draw.
    Draws({7});
    EXPECT_EQ(listener->GetTargetIndex(1, EFortune::Misfortune, 1), 0);
    EXPECT_EQ(rnd.drawsTaken, 1);
}

TEST_F(LocalListenerTest, RandFromRange) {
    Draws({7});
    // Both ends of the range are included: 10 to 14 has five values, and 10 + 7 % 5 = 12.
    EXPECT_EQ(LocalListener::GetRandFromRange(10, 14), 12);
    EXPECT_EQ(LocalListener::GetRandFromRange(5, 2), 5);  // malformed row: no draw, no division
    EXPECT_EQ(rnd.drawsTaken, 1);
}

// --- Casino ---

TEST_F(LocalListenerTest, CasinoGames) {
    // A round holds a single call with its expected reply, and a case is a whole game. The
    // listener keeps the reward step between calls, so the rounds of a case have to run in this
    // order on the same listener.
    struct Round {
        int bowl;
        std::vector<long> draws;
        int shownBowl, winning, ends, reward;
    };
    struct Case {
        const char* name;
        std::vector<Round> rounds;
    };
    // A win draws the outcome and the hint check; a loss or stop only the outcome.
    const std::vector<Case> cases = {
        {"three wins",
         {{1, {0, 100}, 1, 1, 0, 0}, {2, {45, 100}, 2, 2, 0, 0}, {1, {40, 100}, 1, 1, 1, 20000}}},
        {"lose at the second", {{1, {50, 100}, 1, 1, 0, 0}, {1, {46}, 1, 2, 1, 0}}},
        {"lose at the first", {{2, {51}, 2, 1, 1, 0}}},
        {"lose at the third", {{1, {0, 100}, 1, 1, 0, 0}, {1, {0, 100}, 1, 1, 0, 0}, {2, {41}, 2, 1, 1, 0}}},
        {"stop at 10000", {{1, {0, 100}, 1, 1, 0, 0}, {1, {0, 100}, 1, 1, 0, 0}, {0, {0}, 0, 0, 1, 10000}}},
        {"stop at once", {{0, {0}, 0, 0, 1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::size_t i = 0; i < c.rounds.size(); ++i) {
            SCOPED_TRACE(i);
            const Round& r = c.rounds[i];
            Draws(r.draws);
            listener->Casino(1, r.bowl);
            auto reply = One<CasinoReplyData>(EReply::Casino);
            ASSERT_NE(reply, nullptr);
            EXPECT_EQ(reply->player, 1);
            EXPECT_EQ(reply->bowl, r.shownBowl);
            EXPECT_EQ(reply->winningBowl, r.winning);
            EXPECT_EQ(reply->ends, r.ends);
            EXPECT_EQ(reply->reward, r.reward);
            EXPECT_TRUE(rnd.draws.empty());
        }
        // Won, lost or stopped, a finished game has to clear its progress. The next case starts on
        // the same listener and would otherwise begin at a later round with a lower chance.
        EXPECT_EQ(listener->GetCasinoRewardStep(), 0);
        EXPECT_FALSE(listener->IsCasinoHintArmed());
    }
}

TEST_F(LocalListenerTest, ArmedHintWinsWhateverTheBowl) {
    SetLord(1, buildingLord);
    Draws({0, 1});  // hint check passes, hint bowl 2
    // The hint bowl is 1 % 2 + 1 = 2. The call returns the bowl and also arms the listener, which
    // then remembers it for the next game call.
    EXPECT_EQ(listener->CasinoBonus(1, false), 2);
    ASSERT_TRUE(listener->IsCasinoHintArmed());

    Draws({100});  // would lose without the hint
    listener->Casino(1, 1);
    auto first = One<CasinoReplyData>(EReply::Casino);
    ASSERT_NE(first, nullptr);
    // The player asked for bowl 1, but the armed hint puts its own bowl 2 in place of it, so the
    // reply's bowl can differ from the request. The draw of 100 is taken all the same, which keeps
    // the number of draws equal to that of an ordinary round.
    EXPECT_EQ(first->bowl, 2);
    EXPECT_EQ(first->winningBowl, 2);
    EXPECT_EQ(first->ends, 0);
    EXPECT_EQ(first->hint, 0);
    EXPECT_TRUE(listener->IsCasinoHintArmed());

    Draws({0});  // a win with the armed flag set draws no new hint
    listener->Casino(1, 1);
    auto second = One<CasinoReplyData>(EReply::Casino);
    ASSERT_NE(second, nullptr);
    // The hinted bowl serves one round: this time the requested bowl 1 is used and the draw
    // decides. The armed flag stays on after that and keeps a second hint from being offered.
    EXPECT_EQ(second->winningBowl, 1);
    EXPECT_TRUE(rnd.draws.empty());
}

TEST_F(LocalListenerTest, CasinoHintDrawnOnAWin) {
    SetLord(1, buildingLord);
    // The three draws come in a fixed order, and the last two are taken just because the first one
    // won. The hint travels in the reply of the round that was won, for use in the following one.
    Draws({0, 0, 1});  // win; hint check 0 < 50; hint bowl 2
    listener->Casino(1, 1);
    auto reply = One<CasinoReplyData>(EReply::Casino);
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply->hint, 2);
    EXPECT_TRUE(listener->IsCasinoHintArmed());
    EXPECT_TRUE(rnd.draws.empty());
}

TEST_F(LocalListenerTest, ActivateStartsAMatchClean) {
    Draws({0, 100});
    listener->Casino(1, 1);
    listener->SetOneMoreStreak(2);
    // Holding artifice 1, seat 2 can block the steal below, so the attack is kept waiting in the
    // listener instead of being answered at once. Together with the half battle after it, this
    // fills the state that Activate has to clear.
    mf.match->GetPlayerData_NConst(2)->SetArtifice(1);
    listener->Steal(1, 2);
    listener->Battle(0, 1, 0, 101);
    // The replies queued so far are not the subject here and are thrown away. The two ASSERTs then
    // make sure that there is progress to lose; otherwise the checks after Activate would pass on
    // a fresh listener too.
    Take();
    ASSERT_EQ(listener->GetCasinoRewardStep(), 5000);
    ASSERT_TRUE(listener->HasPendingBattle());
    listener->Activate();
    EXPECT_EQ(listener->GetCasinoRewardStep(), 0);
    EXPECT_EQ(listener->GetOneMoreStreak(), 0);
    EXPECT_EQ(listener->GetPendingArtifice(), 0);
    EXPECT_FALSE(listener->HasPendingBattle());
    EXPECT_FALSE(listener->IsCasinoHintArmed());
}

// --- Library ---

TEST_F(LocalListenerTest, BookReadsTheLibraryAndRerollsIt) {
    // The two lists run in parallel. The piece stands on C(2), the second entry, so the reply must
    // name library 7, the second id, and not 4.
    board.libraryCells = {C(5), C(2)};
    board.libraryIds = {4, 7};
    mf.match->GetLibraryDataContainer().push_back({2, EAbility::Intellect, 4});
    // The current ability and amount come from the match's record, while the first two draws
    // describe what the library offers next. The high values 999 and 99 make both bonus checks
    // fail, which leaves bonus 0 and secondKind 3.
    Draws({1, 5, 999, 99});  // next kind, next amount roll, lord bonus, double bonus
    listener->Book(1);
    auto book = One<BookReplyData>(EReply::Book);
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->player, 1);
    EXPECT_EQ(book->kind, EAbility::Intellect);
    EXPECT_EQ(book->amount, 4);
    EXPECT_EQ(book->bonus, 0);
    EXPECT_EQ(book->secondKind, 3);
    EXPECT_EQ(book->library, 7);
    EXPECT_EQ(book->nextKind, 1);
    EXPECT_EQ(book->nextAmount, 5);
    EXPECT_EQ(mf.match->GetLibraryData(2)->amount, 4);  // the record itself is the writer's
    EXPECT_TRUE(rnd.draws.empty());

    // With id -1 for the same cell there is no usable library, and the request is refused just as
    // it is when the piece stands off a library.
    board.libraryIds = {4, -1};
    listener->Book(1);
    EXPECT_NE(One<CancelReplyData>(EReply::Cancel), nullptr);
}

// --- Warps ---

TEST_F(LocalListenerTest, WarpAndMapWarp) {
    // The artifice index is drawn first, 2 % 5 + 1 = 3, and the hint check second; 100 fails it,
    // so the reply carries hint 0. The path begins with the cell after the piece and includes the
    // target.
    Draws({2, 100});  // artifice index, hint check
    listener->Warp(1, 6, 0);
    auto warp = One<WarpReplyData>(EReply::Warp);
    ASSERT_NE(warp, nullptr);
    EXPECT_EQ(warp->nextArtificeIndex, 3);
    EXPECT_EQ(warp->path, (ReplyPath{C(3), C(4), C(5), C(6)}));
    EXPECT_EQ(warp->casinoHint, 0);

    Draws({0, 100});
    listener->MapWarp(1, 6, 0);
    auto plain = One<MapWarpReplyData>(EReply::MapWarp);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->path.size(), 4u);
    EXPECT_EQ(plain->laps, 0);
    EXPECT_EQ(plain->nextArtificeIndex, 1);
    EXPECT_EQ(plain->gardenRecovery, 20);

    // A lord that lengthens the laps runs the board's whole lap first (from the start round to it), then
    // the warp from the piece: every ring cell once in the lap, the warp's cells after it.
    SetLord(1, lapLord);
    Draws({0, 100});
    listener->MapWarp(1, 6, 0);
    auto around = One<MapWarpReplyData>(EReply::MapWarp);
    ASSERT_NE(around, nullptr);
    // The ten cells of the lap come first and the four of the warp after them, 14 in all. C(3) to
    // C(6) therefore appear twice, so code that reads such a path must not treat a cell as unique
    // or take the first match for the end.
    EXPECT_EQ(around->path, (ReplyPath{C(1), C(2), C(3), C(4), C(5), C(6), C(7), C(8), C(9), C(0), C(3), C(4),
                                       C(5), C(6)}));
    EXPECT_GT(around->path.size(), board.GetPathList().size());
    // The added round counts as one lap. The same warp without this lord reports 0 laps, although
    // both end on the same cell.
    EXPECT_EQ(around->laps, 1);
    EXPECT_TRUE(rnd.draws.empty());
}

// --- Offence artifices and the invalidation ---

TEST_F(LocalListenerTest, StealTakesFifteenToThirtyPercent) {
    // With exactly 100 soldiers the stolen amount equals the percentage, so the expected numbers
    // can be read directly as 15 to 30.
    mf.match->GetPlayerData_NConst(2)->SetMilitary(100);
    struct Case {
        long draw;
        int amount;
    };
    // The share is 15 + draw % 16: 0 gives 15, 15 gives 30, 16 wraps round to 15 and 7 gives 22.
    // The pair 15 and 16 pins down that 30 is included and 31 never comes up.
    for (const Case& c : {Case{0, 15}, Case{15, 30}, Case{16, 15}, Case{7, 22}}) {
        SCOPED_TRACE(c.draw);
        Draws({c.draw});
        listener->Steal(1, 2);
        auto steal = One<StealReplyData>(EReply::Steal);
        ASSERT_NE(steal, nullptr);
        EXPECT_EQ(steal->target, 2);
        EXPECT_EQ(steal->amount, c.amount);
    }
}

TEST_F(LocalListenerTest, InvalidatedAttacksGoAheadOnlyForTheirTarget) {
    GamePlayerData* holder = mf.match->GetPlayerData_NConst(2);
    holder->SetArtifice(LocalListener::kInvalidateArtifice);
    holder->SetMilitary(100);
    struct Case {
        const char* name;
        std::function<void(LocalListener&)> attack;
        int artifice;
        std::vector<long> draws;
        EReply::Type declined;
    };
    // Declining to block lets the steal, disease, pass out and take go ahead with their usual
    // replies, whereas swap and degrade are answered with Cancel. Pass out is thrown by seat 3 to
    // show that the waiting attack is not tied to one attacker.
    const std::vector<Case> cases = {
        {"steal", [](LocalListener& l) { l.Steal(1, 2); }, 7, {15}, EReply::Steal},
        {"disease", [](LocalListener& l) { l.GeneralDisease(1, 2); }, 8, {}, EReply::GeneralDisease},
        {"pass out", [](LocalListener& l) { l.PassOut(3, 2); }, 9, {}, EReply::PassOut},
        {"take", [](LocalListener& l) { l.TakeFortress(1, 2, 4, 0); }, 10, {}, EReply::TakeFortress},
        {"swap", [](LocalListener& l) { l.SwapFortress(1, 2, 6, 0, 4, 0); }, 12, {}, EReply::Cancel},
        {"degrade", [](LocalListener& l) { l.DegradeFortress(1, 2, 4, 0); }, 14, {}, EReply::Cancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.attack(*listener);
        auto blocked = One<InvalidateReplyData>(EReply::Invalidate);
        ASSERT_NE(blocked, nullptr);
        EXPECT_EQ(blocked->target, 2);
        EXPECT_EQ(blocked->artifice, c.artifice);
        // The reply tells the target what is coming, and the listener keeps the same id so that a
        // later Artifice call can finish the attack. At this point nothing has been taken from the
        // target yet.
        EXPECT_EQ(listener->GetPendingArtifice(), c.artifice);

        // In the pass out case seat 3 is the attacker itself, and it is turned away like any
        // outsider.
        listener->Artifice(3, 1, false);  // not the target: refused, the attack keeps waiting
        EXPECT_NE(One<CancelReplyData>(EReply::Cancel), nullptr);
        EXPECT_EQ(listener->GetPendingArtifice(), c.artifice);

        // The draws are supplied only now, since the steal's amount is rolled when the target lets
        // it through and not when it is blocked: 15 + 15 % 16 = 30. Filling the queue earlier
        // would hide a roll made too soon.
        Draws(c.draws);
        listener->Artifice(2, 1, false);
        auto replies = Take();
        ASSERT_EQ(replies.size(), 1u);
        EXPECT_EQ(replies[0].first, c.declined);
        // For other kinds of reply the cast gives null and the block is skipped, so one loop can
        // check the steal and the take more closely than the rest.
        if (auto steal = std::dynamic_pointer_cast<StealReplyData>(replies[0].second)) {
            EXPECT_EQ(steal->target, 2);
            EXPECT_EQ(steal->amount, 30);
        }
        if (auto take = std::dynamic_pointer_cast<TakeFortressReplyData>(replies[0].second)) {
            EXPECT_EQ(take->target, 2);
            EXPECT_EQ(take->fortress, 101);
        }
        EXPECT_EQ(listener->GetPendingArtifice(), 0);

        // The waiting attack was cleared by the answer, so a further decline finds nothing to
        // release and draws nothing. Without that, a single attack could be carried out twice.
        listener->Artifice(1, 1, false);  // nothing is replayed later
        EXPECT_NE(One<CancelReplyData>(EReply::Cancel), nullptr);
        EXPECT_TRUE(rnd.draws.empty());
    }
}

TEST_F(LocalListenerTest, AnInvalidateHolderAnswersBeforeTheCellsAreChecked) {
    mf.match->GetPlayerData_NConst(2)->SetArtifice(LocalListener::kInvalidateArtifice);
    struct Case {
        const char* name;
        std::function<void(LocalListener&)> attack;
        int artifice;
    };
    // Without the invalidating artifice such requests end in Cancel, as
    // BadRequestsAreAnsweredWithRestAndDrawNothing shows. Here the target's right to answer is
    // looked at first, so the cells play no part in the reply.
    const std::vector<Case> cases = {
        {"take, empty cell", [](LocalListener& l) { l.TakeFortress(1, 2, 5, 0); }, 10},
        {"take, the thrower's own fortress", [](LocalListener& l) { l.TakeFortress(1, 2, 6, 0); }, 10},
        {"swap, own cell foreign", [](LocalListener& l) { l.SwapFortress(1, 2, 4, 0, 4, 0); }, 12},
        {"swap, enemy cell empty", [](LocalListener& l) { l.SwapFortress(1, 2, 6, 0, 5, 0); }, 12},
        {"degrade, empty cell", [](LocalListener& l) { l.DegradeFortress(1, 2, 5, 0); }, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.attack(*listener);
        auto blocked = One<InvalidateReplyData>(EReply::Invalidate);
        ASSERT_NE(blocked, nullptr);
        EXPECT_EQ(blocked->attacker, 1);
        EXPECT_EQ(blocked->target, 2);
        EXPECT_EQ(blocked->artifice, c.artifice);
        // Nobody answers between the cases, so each new blocked attack takes the place of the one
        // that was waiting. There is room for one, and it is the latest.
        EXPECT_EQ(listener->GetPendingArtifice(), c.artifice);
    }
    // A missing target or an attack on oneself names no one who could invalidate it.
    listener->TakeFortress(1, 9, 4, 0);
    EXPECT_NE(One<CancelReplyData>(EReply::Cancel), nullptr);
    // Seat 1 now holds the artifice itself, so a check of the holder alone would offer it a block
    // against its own attack. The refusal shows that attacker and target are compared before that.
    mf.match->GetPlayerData_NConst(1)->SetArtifice(LocalListener::kInvalidateArtifice);
    listener->DegradeFortress(1, 1, 6, 0);
    EXPECT_NE(One<CancelReplyData>(EReply::Cancel), nullptr);
    EXPECT_EQ(rnd.drawsTaken, 0);
}

TEST_F(LocalListenerTest, BiggestFortressSkipsTheLargestSize) {
    // The new fortress has to be known in three places: the tables, the match with seat 2 as
    // owner, and the seat's own index list. The search starts from the seat, so without the last
    // step 104 would not be considered and the test would pass for the wrong reason.
    mf.tables->AddFortress(104, 10, 100, 200, 400);
    mf.AddFortress(104, 2, 900)->SetSize(EFortressSize::XLarge);
    GamePlayerData* seat = mf.match->GetPlayerData_NConst(2);
    seat->AddFortressIndex(104);
    // Fortress 104 has 900 soldiers and the largest size, yet 101 is returned. The result is thus
    // the biggest among those below the top size, and 0 when the seat has no fortress to offer.
    EXPECT_EQ(listener->GetBiggestFortressID(*seat), 101);
    EXPECT_EQ(listener->GetBiggestFortressID(*mf.match->GetPlayerData(3)), 0);
}

// --- Battles ---

TEST_F(LocalListenerTest, BattlePairingGivesOneReplyInEitherOrder) {
    // All draws have the same value, so the result does not depend on which roll takes which
    // number. It depends on how many rolls are made, and that is measured separately.
    const std::vector<long> draws(40, 3);
    Draws(draws);
    // Calculating the fight directly gives the reference. The listener has to arrive at the same
    // result from its two half requests, which name the attacker's and the defender's general
    // separately.
    const BattleOutcome direct = FillBattleResult(*mf.match, &nearBoard, EBattle::ManToMan, 1, 0, 0, 101);
    ASSERT_EQ(direct.kind, EReply::ManToManBattleResult);
    const auto& expected = dynamic_cast<const ManToManBattleResultReplyData&>(*direct.reply);
    // The local list is never touched while the fake uses up its own copy, so the difference is
    // the number of draws one fight takes.
    const std::size_t used = draws.size() - rnd.draws.size();

    for (bool battleFirst : {true, false}) {
        SCOPED_TRACE(battleFirst);
        // Refilling the queue gives both orders the same starting point as the reference. What the
        // first pass left over would make the count at the end wrong.
        Draws(draws);
        if (battleFirst) {
            listener->Battle(EBattle::ManToMan, 1, 0, 101);
            // The first half is stored and answered with nothing at all, not even a Cancel.
            // Whoever sends one half has to wait for the other before expecting a reply.
            EXPECT_TRUE(Take().empty());
            listener->Nomination(EBattle::ManToMan, 2, 0, 101);
        } else {
            listener->Nomination(EBattle::ManToMan, 2, 0, 101);
            EXPECT_TRUE(Take().empty());
            listener->Battle(EBattle::ManToMan, 1, 0, 101);
        }
        auto result = One<ManToManBattleResultReplyData>(EReply::ManToManBattleResult);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->attacker, expected.attacker);
        EXPECT_EQ(result->fortress, 101);
        EXPECT_EQ(result->result, expected.result);
        EXPECT_EQ(result->toll, expected.toll);
        EXPECT_EQ(result->blows, expected.blows);
        EXPECT_EQ(result->attackerPower, expected.attackerPower);
        EXPECT_EQ(result->defenderPower, expected.defenderPower);
        // Using the same number of draws as the direct calculation shows that storing a half rolls
        // nothing and that the fight is worked out once.
        EXPECT_EQ(draws.size() - rnd.draws.size(), used);
        EXPECT_FALSE(listener->HasPendingBattle());
        EXPECT_FALSE(listener->HasPendingNomination());
    }
}

TEST_F(LocalListenerTest, SiegePairingAndUnpairedBattles) {
    Draws(std::vector<long>(40, 5));
    listener->Battle(EBattle::Siege, 1, 0, 101);
    // Slot -1 is accepted in a siege nomination and means that no general defends. It is passed on
    // in the reply with undefended set to 1, while a slot the seat does not have is refused in the
    // bad request table.
    listener->Nomination(EBattle::Siege, 2, -1, 101);
    auto siege = One<SiegeBattleResultReplyData>(EReply::SiegeBattleResult);
    ASSERT_NE(siege, nullptr);
    EXPECT_EQ(siege->undefended, 1);
    EXPECT_EQ(siege->defenderSlot, -1);

    // Both halves are valid by themselves and are paired as usual; the refusal comes when the pair
    // is resolved.
    listener->Battle(EBattle::Normal, 1, 0, 101);
    listener->Nomination(EBattle::Normal, 2, 0, 101);
    EXPECT_NE(One<CancelReplyData>(EReply::Cancel), nullptr);  // a normal battle has no result

    // The battle names the fight: a nomination given for another kind still defends this one.
    listener->Battle(EBattle::ManToMan, 1, 0, 101);
    listener->Nomination(EBattle::Siege, 2, 0, 101);
    auto duel = One<ManToManBattleResultReplyData>(EReply::ManToManBattleResult);
    ASSERT_NE(duel, nullptr);
    EXPECT_EQ(duel->fortress, 101);
    EXPECT_EQ(duel->defenderSlot, 0);

    // A nomination for another fortress comes from a seat that does not own the attacked one: its
    // general would defend another seat's fortress.
    listener->Battle(EBattle::ManToMan, 1, 0, 101);
    listener->Nomination(EBattle::ManToMan, 1, 0, 102);
    EXPECT_NE(One<CancelReplyData>(EReply::Cancel), nullptr);
    // A pair that is refused has to be used up as well. If either half stayed behind, the next
    // request would be matched with a fight that is already over.
    EXPECT_FALSE(listener->HasPendingBattle());
    EXPECT_FALSE(listener->HasPendingNomination());

    // This battle gets no nomination. Starting a siege drops it, so a nomination sent afterwards
    // cannot be paired with the abandoned fight.
    listener->Battle(EBattle::ManToMan, 1, 0, 101);
    listener->SiegeBattleStart(1, 101);
    EXPECT_NE(One<SiegeBattleStartReplyData>(EReply::SiegeBattleStart), nullptr);
    EXPECT_FALSE(listener->HasPendingBattle());
}

// --- The listener never writes the match ---

TEST_F(LocalListenerTest, MatchStateIsUnchangedByAnyRequest) {
    // With this artifice seat 2 makes the steal below wait, and the Artifice call after it
    // releases the attack. The run thus covers both the blocked and the released path.
    mf.match->GetPlayerData_NConst(2)->SetArtifice(1);
    board.libraryCells = {C(2)};
    board.libraryIds = {7};
    mf.match->GetLibraryDataContainer().push_back({2, EAbility::Strength, 3});
    // A die with a single face of weight 100 sends the perfect throw into the goodfortune branch
    // whatever the roll, so drawing and valuing a card is part of the run too.
    tables.dice.push_back(DiceRow(1, {{EFortune::GoodFortune, 100.0f}}));
    tables.good.push_back(FakeRulesTables::Card(0, 1, 2, 3, 4));
    mf.match->GetPlayerData_NConst(1)->SetDiceID(1);
    // The dump has to be taken after the setup above and before the first request, since those
    // lines change the match themselves.
    const std::string before = mf.Dump();
    const int round = mf.match->GetGameStatus().GetRound();
    Draws(std::vector<long>(400, 1));
    LocalListener& l = *listener;
    l.DiceNumber(1, true, 0, 0);
    l.DiceNumber(1, false, 0, 0);
    l.ConflictWinner(1);
    l.FortressManagement(1, 102, 3);
    l.TaxPayment(3, 101);
    l.Battle(0, 1, 0, 101);
    l.Nomination(0, 2, 0, 101);
    l.Battle(2, 1, 0, 101);
    l.Nomination(2, 2, 0, 101);
    l.CasinoStart(1);
    l.Casino(1, 1);
    l.Casino(1, 0);
    l.Book(1);
    l.ChangeArtifice(1, true);
    l.Steal(1, 2);
    l.Artifice(2, 1, false);
    l.Steal(1, 3);
    l.Warp(1, 5, 0);
    l.MapWarp(1, 5, 0);
    l.UpgradeFortress(1, 6, 0);
    l.RecruitingFortress(1, 6, 0);
    l.DegradeFortress(3, 1, 6, 0);
    l.WaitForGameFinish();
    l.Sync(1);
    l.DoNotUseBluff(1);
    l.SiegeBattleStart(1, 101);
    const auto replies = Take();
    // There are 26 calls, and each of the two battle pairs shares a single reply, which leaves 24.
    // The count makes sure that the requests were really answered; a listener that did nothing
    // would leave the match unchanged as well.
    EXPECT_GE(replies.size(), 24u);
    EXPECT_EQ(mf.Dump(), before);
    // The round and the library amount are compared on their own in addition to the dump. The
    // throw, the book and the sync report new values for the match in their replies, and writing
    // those values is left to whoever applies them.
    EXPECT_EQ(mf.match->GetGameStatus().GetRound(), round);
    EXPECT_EQ(mf.match->GetLibraryData(2)->amount, 3);
}

}  // namespace
