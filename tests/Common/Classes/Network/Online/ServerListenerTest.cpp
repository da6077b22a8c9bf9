// The match listener of an online match: every operation of the rules as the one game-server request it
// sends (or none), the casino's reward steps, the replies that send the player back, the paged map warp,
// and the held match end and reward records, which are handed on once.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Common/Classes/Game/Communication/GameCommunicator.h"
#include "Common/Classes/Game/State/GamePlayingData.h"
#include "Common/Classes/Network/Replies/MatchReplies.h"
#include "Common/Classes/Network/Replies/RoomReplies.h"
#include "Common/Classes/Network/Requests/RequestTestSupport.h"
#include "Common/Classes/Network/ServerListener.h"

using namespace std::chrono_literals;
using ServerProtocol::_payload;

namespace {

// The three ids differ, so a request that puts a seat where the room number belongs, or swaps the
// two seats, cannot match the expected one.
constexpr int kLocal = 501;
constexpr int kRemote = 502;
constexpr int kRoom = 77;

// Keeps what the communicator delivers as two parallel lists: kinds[i] is the kind of records[i].
// It holds a share of each record, so a test can still read one after the listener has let go of
// it.
class RecordingObserver : public GameCommunicator::ICommunicatinoObserver {
public:
    void OnReplied(EReply::Type kind, std::shared_ptr<IReplyData> data) override {
        kinds.push_back(kind);
        records.push_back(std::move(data));
    }
    std::vector<EReply::Type> kinds;
    std::vector<std::shared_ptr<IReplyData>> records;
};

// A match of a local and a remote seat, and fortress 7 marked still at size 1 beside fortress 8.
class ListenerFixture {
public:
    // Builds the match first, then the listener over it, and registers the observer last. The
    // listener sees the match, the room and the user only through the context's callables.
    ListenerFixture() {
        match.SetLocalUserId(kLocal);
        match.GetPlayerDataMap()[kLocal].SetType(EPlayerType::Local);
        match.GetPlayerDataMap()[kRemote].SetType(EPlayerType::Remote);
        // Both fortresses start at size 1 and differ only in the still mark, so the
        // FortressManagement cases can tell the effect of the mark from the effect of a changed
        // size.
        match.GetFortressDataMap()[7].SetSize(1);
        match.GetFortressDataMap()[8].SetSize(1);
        match.SetIsFortressStill(7, true);
        ServerListenerContext context;
        // The lambda captures this and returns the address of the fixture's own match. A copied or
        // moved fixture would leave the listener reading the old object, so each test builds its
        // fixture in place.
        context.match = [this] { return &match; };
        context.roomNumber = [] { return kRoom; };
        context.userId = [] { return kLocal; };
        listener = std::make_unique<ServerListener>(&communicator, context);
        communicator.RegisterObserver(&observer);
    }
    // The communicator was given a bare pointer to the observer. It is taken back here, in the
    // destructor body, while both members still exist.
    ~ListenerFixture() { communicator.UnregisterObserver(&observer); }

    // Decodes payload as one of the game server's and delivers what the listener handed on.
    void Hear(const _payload& payload) {
        listener->Decode(payload);
        // Delivery is a separate step from decoding. A test that calls the listener directly,
        // without Hear, has to call Procceed itself before it looks at the observer.
        communicator.Procceed();
    }
    // Turns a typed reply into a raw payload, so tests go through the same decoding as a payload
    // from the server. The inner call picks the plain overload, because a non-template wins over
    // an equally good template, so it does not recurse. A failed ASSERT_TRUE leaves only this
    // function: the failure is recorded, but the calling test goes on.
    template <class Reply>
    void Hear(const Reply& reply) {
        _payload payload{};
        ASSERT_TRUE(EncodeReply(reply, payload));
        Hear(payload);
    }

    // Members are destroyed in reverse order, so the listener goes first, before the communicator
    // and the match it points to. Keep the listener declared last.
    GamePlayingData match;
    GameCommunicator communicator;
    RecordingObserver observer;
    std::unique_ptr<ServerListener> listener;
};

// ---------------------------------------------------------------------------------------------------
// Requests

class ServerListenerRequestTest : public ::testing::Test {
protected:
    void SetUp() override { connected_.Start(); }

    // GoogleTest builds a new fixture object for each test, so each one starts with its own
    // connection. The game member is the loopback server whose recorded requests the first test
    // compares.
    requesttest::ConnectedManager connected_;
};

// Spells out no wire layout. Each operation is run next to the builder call it should amount to,
// and the two recorded payloads are compared. The numeric arguments within a call mostly differ,
// so a swapped pair shows up as a difference.
TEST_F(ServerListenerRequestTest, EachOperationSendsItsRequestInTheBuildersArgumentOrder) {
    ListenerFixture f;
    ServerListener& l = *f.listener;
    MessageManager* m = MessageManager::Instance();
    struct Case {
        const char* what;
        std::function<void()> operation;
        std::function<void()> expected;  // the builder call it must amount to; empty: nothing is sent
    };
    // Not every argument passes straight through. Battle(0, kLocal, 11, 12) becomes ManToManBattle
    // with 12 before 11 and true between them; Nomination sends false there. Emoticon(260) is
    // expected as 4, which is 260 - 256. SwapFortress leaves out the other seat and
    // SiegeBattleStart leaves out the 7. All cases share one listener and run in order, so state
    // set by one is still there for the next.
    const std::vector<Case> cases = {
        {"DiceNumber, local seat", [&] { l.DiceNumber(kLocal, true, 3, 2); },
         [&] { m->DiceControl(kLocal, true, kRoom, 3, 2); }},
        {"DiceNumber, remote seat", [&] { l.DiceNumber(kRemote, true, 3, 2); }, {}},
        {"DiceNumber, a seat not in the match", [&] { l.DiceNumber(999, false, 1, 1); }, {}},
        {"ConflictWinner", [&] { l.ConflictWinner(kLocal); }, {}},
        {"Rest", [&] { l.Rest(kRemote); }, [&] { m->Rest(kRemote, kRoom); }},
        {"FortressManagement, still and resized", [&] { l.FortressManagement(kLocal, 7, 3); },
         [&] { m->AfterBattleManageFortress(kLocal, kRoom, 7, 3); }},
        {"FortressManagement, still at its size", [&] { l.FortressManagement(kLocal, 7, 1); },
         [&] { m->ManageFortress(kLocal, kRoom, 7, 1); }},
        {"FortressManagement, not still", [&] { l.FortressManagement(kLocal, 8, 2); },
         [&] { m->ManageFortress(kLocal, kRoom, 8, 2); }},
        {"TaxPayment", [&] { l.TaxPayment(kLocal, 4); }, [&] { m->TaxPayment(kLocal, kRoom, 4); }},
        {"Battle, duel", [&] { l.Battle(0, kLocal, 11, 12); },
         [&] { m->ManToManBattle(kLocal, kRoom, 12, true, 11); }},
        {"Battle, normal", [&] { l.Battle(1, kLocal, 13, 14); },
         [&] { m->NormalBattle(kLocal, kRoom, 14, true, 13); }},
        {"Battle, siege", [&] { l.Battle(2, kLocal, 15, 16); },
         [&] { m->SiegeBattle(kLocal, kRoom, 16, true, 15); }},
        {"Battle, none", [&] { l.Battle(3, kLocal, 1, 2); }, {}},
        {"Nomination, duel", [&] { l.Nomination(0, kRemote, 21, 22); },
         [&] { m->ManToManBattle(kRemote, kRoom, 22, false, 21); }},
        {"Nomination, normal", [&] { l.Nomination(1, kRemote, 23, 24); },
         [&] { m->NormalBattle(kRemote, kRoom, 24, false, 23); }},
        {"Nomination, siege", [&] { l.Nomination(2, kRemote, 25, 26); },
         [&] { m->SiegeBattle(kRemote, kRoom, 26, false, 25); }},
        {"CasinoStart", [&] { l.CasinoStart(kLocal); }, [&] { m->CasinoStart(kLocal, kRoom); }},
        {"Casino", [&] { l.Casino(kLocal, 2); }, [&] { m->Casino(kLocal, kRoom, 2); }},
        {"Book", [&] { l.Book(kLocal); }, [&] { m->Library(kLocal, kRoom); }},
        {"ChangeArtifice", [&] { l.ChangeArtifice(kLocal, true); },
         [&] { m->ChangeArtifice(kLocal, kRoom, true); }},
        {"Artifice", [&] { l.Artifice(kLocal, 31, true); }, [&] { m->UseArtifice(kLocal, kRoom, 31, true); }},
        {"Warp", [&] { l.Warp(kLocal, 5, 6); }, [&] { m->ArtificeWarp(kLocal, kRoom, 5, 6); }},
        {"MapWarp", [&] { l.MapWarp(kLocal, 7, 8); }, [&] { m->MapWarp(kLocal, kRoom, 7, 8); }},
        {"UpgradeFortress", [&] { l.UpgradeFortress(kLocal, 9, 10); },
         [&] { m->ArtificeUpgradeFortress(kLocal, kRoom, 9, 10); }},
        {"RecruitingFortress", [&] { l.RecruitingFortress(kLocal, 11, 12); },
         [&] { m->ArtificeRecruitingFortress(kLocal, kRoom, 11, 12); }},
        {"Steal", [&] { l.Steal(kLocal, kRemote); }, [&] { m->ArtificeSteal(kLocal, kRoom, kRemote); }},
        {"GeneralDisease", [&] { l.GeneralDisease(kLocal, kRemote); },
         [&] { m->ArtificeGeneralDisease(kLocal, kRoom, kRemote); }},
        {"PassOut", [&] { l.PassOut(kLocal, kRemote); }, [&] { m->ArtificePassOut(kLocal, kRoom, kRemote); }},
        {"TakeFortress", [&] { l.TakeFortress(kLocal, kRemote, 13, 14); },
         [&] { m->ArtificeTakeFortress(kLocal, kRoom, kRemote, 13, 14); }},
        {"SwapFortress", [&] { l.SwapFortress(kLocal, kRemote, 1, 2, 3, 4); },
         [&] { m->ArtificeSwapFortress(kLocal, kRoom, 1, 2, 3, 4); }},
        {"DegradeFortress", [&] { l.DegradeFortress(kLocal, kRemote, 15, 16); },
         [&] { m->ArtificeDegradeFortress(kLocal, kRoom, kRemote, 15, 16); }},
        {"WaitForGameFinish", [&] { l.WaitForGameFinish(); }, {}},
        {"Replay", [&] { l.Replay(); }, [&] { m->ReplayUser(kLocal, kRoom); }},
        {"Sync", [&] { l.Sync(kRemote); }, [&] { m->SyncTurn(kRemote, kRoom); }},
        {"Betting", [&] { l.Betting(3); }, [&] { m->Betting(kLocal, kRoom, 3); }},
        {"Emoticon", [&] { l.Emoticon(260); }, [&] { m->Emoticon(kLocal, kRoom, 4); }},
        {"GoodByeSync", [&] { l.GoodByeSync(kRemote); }, [&] { m->GoodByeSync(kRemote, kRoom); }},
        {"DoNotUseBluff", [&] { l.DoNotUseBluff(kLocal); }, [&] { m->DoNotUseBluff(kLocal, kRoom); }},
        {"DoNotUseImpregnable", [&] { l.DoNotUseImpregnable(kLocal); },
         [&] { m->DoNotUseImpregnable(kLocal, kRoom); }},
        {"SiegeBattleStart", [&] { l.SiegeBattleStart(kLocal, 7); },
         [&] { m->SiegeBattleStart(kLocal, kRoom); }},
    };
    // One case at a time: what the operation sent, then what its builder call sends, compared.
    testsupport::LoopbackServer& game = connected_.game;
    // Counts the requests already accounted for, which makes it the index of the next one as well.
    // It moves by 1 after a case that sends nothing (the marker) and by 2 after a compared case
    // (the operation and its builder call).
    std::size_t received = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.operation();
        // An empty std::function tests false. Silence cannot be seen by waiting for it, so a known
        // request is sent behind the operation. If DiceNumber for the remote seat did send
        // something, that request would sit at index received, in the marker's place.
        if (!c.expected) {
            // A marker request right after: it must be the next thing the server sees.
            m->GoodByeSync(12345, 1);
            ASSERT_TRUE(game.WaitForRequests(received + 1, 5s));
            const _payload marker = game.Requests()[received];
            received += 1;
            // 203 is the command expected of the GoodByeSync marker sent just above.
            EXPECT_EQ(ServerProtocol::GetCommand(marker), 203) << "the operation sent a request";
            continue;
        }
        // The operation has already run, so its request is at index received and the builder's
        // follows at received + 1. If the operation sent nothing, only one request arrives and the
        // wait below fails after five seconds.
        c.expected();
        ASSERT_TRUE(game.WaitForRequests(received + 2, 5s));
        const std::vector<_payload> requests = game.Requests();
        // This has to be fatal: with a wrong count the indexes of every later case would be out of
        // step.
        ASSERT_EQ(requests.size(), received + 2) << "more than one request";
        EXPECT_EQ(requesttest::Differences(requests[received], requests[received + 1]), "");
        received += 2;
    }
    // The Battle cases ran with 0, 1, 2 and then 3, and the nominations after them with 0, 1 and
    // 2. Had a nomination stored its type, this would read 2. Reordering the Battle cases changes
    // the expected value.
    EXPECT_EQ(l.GetBattleType(), 3) << "the last battle request named none; nominations leave it";
}

TEST_F(ServerListenerRequestTest, ADiceRequestClearsTheDrawnArtificeAndANominationKeepsTheBattleType) {
    ListenerFixture f;
    Replies::DiceNumber throwReply;
    throwReply.player = kLocal;
    throwReply.nextArtifice = 9;
    // The path holds nothing but the end cell, so the throw has no steps. The test needs only the
    // artifice index that comes with it.
    throwReply.path.cells = {{Replies::PathCell::kEnd, Replies::PathCell::kEnd}};
    f.Hear(throwReply);
    EXPECT_EQ(f.listener->GetDrawnArtifice(), 9);
    // The remote seat is chosen on purpose: the table above shows that its throw sends no request,
    // so the clearing cannot depend on sending one.
    f.listener->DiceNumber(kRemote, false, 0, 0);
    EXPECT_EQ(f.listener->GetDrawnArtifice(), 0) << "cleared by every throw request, sent or not";
    // The two types differ, 2 and then 0, so a nomination that overwrote the battle type would be
    // noticed.
    f.listener->Battle(2, kLocal, 1, 2);
    f.listener->Nomination(0, kRemote, 1, 2);
    EXPECT_EQ(f.listener->GetBattleType(), 2);
}

// ---------------------------------------------------------------------------------------------------
// The casino

TEST(ServerListenerCasinoTest, TheRewardStepsMoveOverTheWinsOfOneVisit) {
    struct Case {
        const char* what;
        std::vector<int> results;
        int step;    // after the last result
        bool ended;  // the last result ended the visit
    };
    // Result 0 is a win, 1 a loss and 2 a stop. Wins move the step through 5000, 10000 and 20000,
    // and the third win reports the end by itself. A fourth stays at 20000 and reports false
    // again, so the end is reported on reaching the top step, not for being there. A loss after
    // two wins takes 10000 back to 0, while a stop after one win keeps 5000.
    const Case cases[] = {
        {"one win", {0}, 5000, false},
        {"two wins", {0, 0}, 10000, false},
        {"three wins end on the third", {0, 0, 0}, 20000, true},
        {"a fourth win keeps the top step", {0, 0, 0, 0}, 20000, false},
        {"a loss clears and ends", {0, 0, 1}, 0, true},
        {"a stop ends and keeps", {0, 2}, 5000, true},
        {"another value does not end", {0, 7}, 5000, false},
    };
    for (const Case& c : cases) {
        // The step lives in the listener and carries over between calls, so each case needs a new
        // one to start from no wins.
        ListenerFixture f;
        bool ended = false;
        for (int result : c.results)
            ended = f.listener->UpdateCasinoReward(result);
        EXPECT_EQ(f.listener->GetCasinoRewardStep(), c.step) << c.what;
        EXPECT_EQ(ended, c.ended) << c.what;
    }
}

TEST(ServerListenerCasinoTest, BattleResultsConvertBothWays) {
    // The server's -1 is the client's 2, while 1 and 0 are the same on both sides. A value outside
    // the known ones, such as 5, becomes 0.
    const int pairs[][2] = {{1, 1}, {-1, 2}, {0, 0}, {5, 0}};
    for (const auto& pair : pairs)
        EXPECT_EQ(ServerListener::ConvertToClientBattleResult(pair[0]), pair[1]) << pair[0];
    // The way back takes the client's numbering, so 2 gives -1. A -1 is not a client value and
    // falls to 0 like other unknown input.
    const int back[][2] = {{1, 1}, {2, -1}, {0, 0}, {-1, 0}};
    for (const auto& pair : back)
        EXPECT_EQ(ServerListener::ConvertToServerBattleResult(pair[0]), pair[1]) << pair[0];
}

// ---------------------------------------------------------------------------------------------------
// The replies that send the player back

TEST(ServerListenerNoticeTest, ServerErrorsKicksDeparturesAndTheLostConnectionBecomeSystemMessages) {
    struct Case {
        const char* what;
        std::function<void(ListenerFixture&)> hear;
        int kind;
        int value;
    };
    // The value that goes with the message depends on its kind: the result code (6) for a generic
    // result, the user id for a departure, and 0 for a kick or a lost connection. The first three
    // cases come in as payloads, the last as a network notification.
    const std::vector<Case> cases = {
        {"a generic result",
         [](ListenerFixture& f) {
             f.Hear(Replies::GenericResult{{}, 6});
         },
         0, 6},
        {"a player left",
         [](ListenerFixture& f) {
             Replies::UserLeft left;
             left.uid = kRemote;
             f.Hear(left);
         },
         1, kRemote},
        {"a kick", [](ListenerFixture& f) { f.Hear(Replies::Kicked{}); }, 2, 0},
        {"the game server's connection lost",
         [](ListenerFixture& f) {
             f.listener->OnNotificed(ENetworkNoti::Disconnected, MessageManager::GAME_SERVER);
             f.communicator.Procceed();
         },
         3, 0},
    };
    for (const Case& c : cases) {
        ListenerFixture f;
        c.hear(f);
        // Fatal, because the lines below index the first element. It also checks that one event
        // gives exactly one message.
        ASSERT_EQ(f.observer.kinds.size(), 1u) << c.what;
        EXPECT_EQ(f.observer.kinds[0], EReply::SystemMessage) << c.what;
        // A static_cast is not checked at run time; the kind is what tells which record type the
        // pointer may be read as.
        const auto* message = static_cast<const SystemMessageData*>(f.observer.records[0].get());
        EXPECT_EQ(message->message, c.kind) << c.what;
        EXPECT_EQ(message->player, c.value) << c.what;
    }
}

TEST(ServerListenerNoticeTest, TheLobbysConnectionAndItsPayloadsAreNotTheMatchs) {
    ListenerFixture f;
    // The same notification as in the case above, but naming the lobby server, so it must not
    // produce the lost-connection message.
    f.listener->OnNotificed(ENetworkNoti::Disconnected, MessageManager::LOBBY_SERVER);
    // A payload delivered outside a game-server notification (the lobby's own reply 36, say).
    _payload payload{};
    ASSERT_TRUE(EncodeReply(Replies::GenericResult{{}, 2}, payload));
    f.listener->OnNotificed(ENetworkNoti::Payload, &payload);
    // A payload notification without a payload must be passed over too, without reading through
    // the pointer.
    f.listener->OnNotificed(ENetworkNoti::Payload, nullptr);
    // Without this step the check below would pass even if the listener had queued something.
    f.communicator.Procceed();
    EXPECT_TRUE(f.observer.kinds.empty());
}

// ---------------------------------------------------------------------------------------------------
// Paged replies and held records

Replies::MapWarpPage WarpPage(int page, int pages, std::vector<Replies::PathCell> cells) {
    // Both pages carry the same values outside the cells, so the test does not settle which page
    // those fields are taken from. The numbers differ from field to field, so most mix-ups between
    // them would show.
    Replies::MapWarpPage r;
    r.player = kRemote;
    r.pages = pages;
    r.page = page;
    r.cells = std::move(cells);
    r.nextArtifice = 12;
    r.extra1 = 101;
    r.extra2 = 102;
    r.tollArtifice = true;
    r.casinoHint = 3;
    r.laps = 1;
    r.exhausted = true;
    r.gardenRecovery = 55;
    return r;
}

// Cell k is (first + k, 100 + first + k), so calls can be chained: Cells(0, 12) ends at (11, 111)
// and Cells(12, 5) goes on from (12, 112).
std::vector<Replies::PathCell> Cells(int first, int count) {
    std::vector<Replies::PathCell> cells;
    for (int k = 0; k < count; ++k)
        cells.push_back({static_cast<std::int16_t>(first + k), static_cast<std::int16_t>(100 + first + k)});
    return cells;
}

TEST(ServerListenerPagedTest, AMapWarpOfTwoPagesIsHandedOnWholeWithItsLastPage) {
    ListenerFixture f;
    // A second page before any first is dropped.
    f.Hear(WarpPage(2, 2, Cells(90, 3)));
    // Twelve cells, numbered from 0. If the stray page before it had been kept, its cells from 90
    // on would turn up in the path or the record would have gone out early.
    f.Hear(WarpPage(1, 2, Cells(0, 12)));
    EXPECT_TRUE(f.observer.kinds.empty()) << "nothing before the last page";
    // The first page waits in the listener as the pending warp until the last one arrives.
    ASSERT_NE(f.listener->GetPendingMapWarp(), nullptr);
    std::vector<Replies::PathCell> last = Cells(12, 5);
    last.push_back({Replies::PathCell::kEnd, Replies::PathCell::kEnd});
    last.push_back({40, 40});  // after the end cell: not part of the path
    f.Hear(WarpPage(2, 2, last));
    ASSERT_EQ(f.observer.kinds.size(), 1u);
    EXPECT_EQ(f.observer.kinds[0], EReply::MapWarp);
    const auto* warp = static_cast<const MapWarpReplyData*>(f.observer.records[0].get());
    // 17 is the 12 cells of the first page plus the 5 before the end cell of the second. The end
    // cell and the (40, 40) behind it are not counted.
    ASSERT_EQ(warp->path.size(), 17u);
    for (std::size_t k = 0; k < warp->path.size(); ++k) {
        // Because the cells were numbered on from page to page, the index alone gives the expected
        // position: entry 12, the first of the second page, is (12, 112).
        EXPECT_EQ(warp->path[k].x, static_cast<float>(k)) << k;
        EXPECT_EQ(warp->path[k].y, static_cast<float>(100 + k)) << k;
    }
    EXPECT_EQ(warp->player, kRemote);
    EXPECT_EQ(warp->nextArtificeIndex, 12);
    EXPECT_EQ(warp->extra1, 101);
    EXPECT_EQ(warp->extra2, 102);
    EXPECT_EQ(warp->tollArtifice, 1);
    EXPECT_EQ(warp->casinoHint, 3);
    EXPECT_EQ(warp->laps, 1);
    EXPECT_EQ(warp->exhausted, 1);
    EXPECT_EQ(warp->gardenRecovery, 55);
    // Handing the record on also empties the slot, so the next warp starts from nothing.
    EXPECT_EQ(f.listener->GetPendingMapWarp(), nullptr);
}

Replies::MatchFinished Finish(bool progressFollows) {
    Replies::MatchFinished r;
    r.winnerKind = 2;
    // The remote seat's block comes first, which is what the ranking check relies on: the ranking
    // is expected in block order, 502 and then 501.
    for (int uid : {kRemote, kLocal}) {
        Replies::FinishBlock block;
        block.uid = uid;
        block.value4 = uid * 10;
        // Only the local player's block can announce a progress, so that one block is enough to
        // hold the whole match end back.
        block.progressFollows = progressFollows && uid == kLocal;
        r.blocks.push_back(block);
    }
    return r;
}

Replies::ProgressPage Progress(int value) {
    Replies::ProgressPage r;
    // Page 1 of 1 is complete by itself, so a single Hear is enough. The value passed in marks the
    // record, letting a test tell which progress was attached.
    r.pages = 1;
    r.page = 1;
    r.value8 = value;
    r.entries.resize(2);
    r.entries[0].values[0] = value;
    return r;
}

TEST(ServerListenerHeldTest, AMatchEndThatAwaitsItsProgressIsHandedOnOnceWithIt) {
    ListenerFixture f;
    f.Hear(Finish(true));
    EXPECT_TRUE(f.observer.kinds.empty()) << "held for its progress";
    f.Hear(Progress(7));
    ASSERT_EQ(f.observer.kinds.size(), 1u);
    EXPECT_EQ(f.observer.kinds[0], EReply::GameFinish);
    // This bare pointer stays good to the end of the test because the observer keeps its share of
    // the record, even though the listener drops its own.
    const auto* finish = static_cast<const GameFinishData*>(f.observer.records[0].get());
    ASSERT_NE(finish->unification, nullptr);
    EXPECT_EQ(finish->unification->values[0], 7);
    EXPECT_EQ(finish->ranking, (std::vector<int>{kRemote, kLocal}));
    EXPECT_EQ(f.listener->GetPendingFinish(), nullptr);
    // A later progress finds nothing to attach to: nothing is sent again, the delivered record keeps its own.
    f.Hear(Progress(8));
    // With the finish already handed on, asking for it again must send nothing, so the count stays
    // at 1. The value stays 7, which shows that the second progress did not write into the
    // delivered record.
    f.listener->ReplyGameFinish();
    f.communicator.Procceed();
    EXPECT_EQ(f.observer.kinds.size(), 1u);
    EXPECT_EQ(finish->unification->values[0], 7);
}

TEST(ServerListenerHeldTest, ARewardRecordThatAwaitsItsProgressIsHandedOnOnceWithIt) {
    ListenerFixture f;
    Replies::MatchRewards rewards;
    rewards.ints[0] = 300;
    // Here the announcement is a number rather than a bool; 1 makes the listener hold the record.
    rewards.progressFollows = 1;
    f.Hear(rewards);
    EXPECT_TRUE(f.observer.kinds.empty());
    // The reward is held, not lost: nothing was delivered, yet the pending slot is filled.
    ASSERT_NE(f.listener->GetPendingReward(), nullptr);
    f.Hear(Progress(4));
    ASSERT_EQ(f.observer.kinds.size(), 1u);
    EXPECT_EQ(f.observer.kinds[0], EReply::GameReward);
    const auto* reward = static_cast<const GameRewardReplyData*>(f.observer.records[0].get());
    ASSERT_NE(reward->unification, nullptr);
    EXPECT_EQ(reward->values[0], 300);
    f.Hear(Progress(5));
    f.listener->ReplyGameRewardReplyData();
    f.communicator.Procceed();
    EXPECT_EQ(f.observer.kinds.size(), 1u);
    // Still 4 from the first progress. The 5 came after the reward had been handed on and must not
    // reach it.
    EXPECT_EQ(reward->unification->values[0], 4);
    EXPECT_EQ(f.listener->GetPendingReward(), nullptr);
}

TEST(ServerListenerHeldTest, RecordsThatAwaitNothingGoAtOnceAndAProgressAloneIsDropped) {
    ListenerFixture f;
    // No match end or reward is waiting, so this progress has no record to join. It must not be
    // stored either, which the null unification of the match end below confirms.
    f.Hear(Progress(1));
    EXPECT_TRUE(f.observer.kinds.empty());
    f.Hear(Finish(false));
    // Left at its defaults, the reward announces no progress and so goes out at once.
    Replies::MatchRewards rewards;
    f.Hear(rewards);
    // Both records arrive, in the order their replies were heard, which is what the two index
    // checks rely on.
    ASSERT_EQ(f.observer.kinds.size(), 2u);
    EXPECT_EQ(f.observer.kinds[0], EReply::GameFinish);
    EXPECT_EQ(f.observer.kinds[1], EReply::GameReward);
    EXPECT_EQ(static_cast<const GameFinishData*>(f.observer.records[0].get())->unification, nullptr);
    // Nothing is held, so asking to hand the held records on sends nothing.
    f.listener->ReplyGameFinish();
    f.listener->ReplyGameRewardReplyData();
    f.communicator.Procceed();
    EXPECT_EQ(f.observer.kinds.size(), 2u);
}

}  // namespace
