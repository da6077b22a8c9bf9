// The online match set-up from the room's records: seats from the summaries, colours from the order
// slots, the local seat, the messages the session waits for (others stay queued), and a resumed match.
#include <gtest/gtest.h>

#include "Common/Classes/Game/Models/GamePlayers.h"
#include "Common/Classes/Game/Models/Map/BoardCastles.h"
#include "Common/Classes/Game/Models/Map/MapCastle.h"
#include "Common/Classes/Game/Models/PlayerLayer.h"
#include "Common/Classes/Game/Scene/BoardPresentation.h"
#include "Common/Classes/Game/Scene/SessionFakes.h"
#include "Common/Classes/Game/State/WritableGameDataAccessor.h"

namespace {

using session_test::SessionTest;

// Feeds room records and queued messages into the session and checks the match it builds from
// them. SeatThree fills the fake room, ReadyGame then picks the kind of match, and the session
// looks in the queue for the message its current phase needs: the game start before the match
// data, then the first player or, on a reconnect, the saved record. Messages of other kinds have
// to remain queued. Tests that go on past the match data call UpdateGame themselves after a
// harness step, because no play layer runs here to do it.
class MultiplayerTest : public SessionTest {
protected:
    // Three users: 100 (the local one), 205 and 310; the order slots seat them 310, 100, 205.
    void SeatThree() {
        RoomMatchSetup& setup = services_.room.setup;
        // The summaries arrive as 205, 100, 310 while the order slots say 310, 100, 205, so
        // numbering seats by arrival would swap 205 and 310 and fail the colour checks.
        for (int uid : {205, 100, 310}) {
            RoomSeatSummary seat;
            seat.userId = uid;
            seat.soldiers = 50000 + uid;
            seat.diceId = 2;
            seat.cupId = 4;
            seat.cupLevel = 1;
            // Artifice and ginseng are each given to one seat only, so a value that lands on the
            // wrong player shows.
            seat.artifice = uid == 205 ? 3 : 0;
            seat.ginseng = uid == 310;
            seat.betBudget = uid * 10;
            seat.lordId = 6;
            seat.lordLevel = 2;
            for (int i = 0; i < 5; ++i) {
                seat.generals[i].generalId = 20 + i;
                seat.generals[i].strength = 70;
                seat.generals[i].intellect = 60;
                seat.generals[i].hp = 90;
                seat.generals[i].maxHp = 100;
            }
            setup.seats.push_back(seat);
        }
        setup.orderSlots[0] = 310;
        setup.orderSlots[1] = 100;
        setup.orderSlots[2] = 205;
        setup.setupValue = 7;
        setup.libraries.push_back({12, 2, 4});
        setup.chests.push_back({33, 9});
        // The 5 given here must not reach the match: the local seat takes its value from the
        // account's ownValue, 77.
        services_.room.clients.push_back({100, "Me", "KR", 5});
        services_.room.clients.push_back({205, "Bea", "CN", 8});
        // 310 has no client record.
        services_.account.ownValue = 77;
    }
};

TEST_F(MultiplayerTest, SeatsComeFromTheSummariesAndColoursFromTheOrderSlots) {
    SeatThree();
    services_.room.Push(1);  // a user joined: not for the session
    services_.room.Push(RoomMessage::GameStart);
    session()->ReadyGame(2, 101, 4);
    session()->ReadyForGameData();
    ASSERT_TRUE(session()->IsGameDataReady());
    EXPECT_EQ(session()->GetGameCommunicator()->GetListenerType(), GameCommunicator::EListener::Server);
    const GamePlayingData& match = *session()->GetPlayingData();
    EXPECT_EQ(match.GetGameStatus().GetTurnOrder(), (std::vector<int>{310, 100, 205}));
    EXPECT_EQ(match.GetGameStatus().GetSyncCounter(), 7);
    // User 100 stands in order slot 1.
    EXPECT_EQ(session()->GetLocalTurnOrderPosition(), 1);

    struct Seat {
        int uid, type, colour, position;
        std::string text;
        int value;
    };
    // Colour is the index of the order slot. The interface positions follow the turn order from
    // the seat after the local one: slot 2 (205) gets 0, slot 0 (310) wraps round to 1, and the
    // local slot 1 gets 2. Type is 0 for the local user and 2 for the others.
    for (const Seat& s :
         {Seat{100, 0, 1, 2, "KR", 77}, Seat{205, 2, 2, 0, "CN", 8}, Seat{310, 2, 0, 1, "", 0}}) {
        const GamePlayerData* player = match.GetPlayerData(s.uid);
        ASSERT_NE(player, nullptr) << s.uid;
        EXPECT_EQ(player->GetType(), s.type) << s.uid;
        EXPECT_EQ(player->GetColor(), s.colour) << s.uid;
        EXPECT_EQ(player->GetUiPosition(), s.position) << s.uid;
        EXPECT_EQ(player->GetClientText(), s.text) << s.uid;
        EXPECT_EQ(player->GetClientValue(), s.value) << s.uid;
        EXPECT_EQ(player->GetMilitary(), 50000 + s.uid);
        EXPECT_EQ(player->GetLordData().GetLordID(), 6);
        EXPECT_EQ(player->GetGeneralList(), (std::vector<int>{20, 21, 22, 23, 24}));
        ASSERT_NE(match.GetGeneralData(s.uid, 22), nullptr);
        EXPECT_EQ(match.GetGeneralData(s.uid, 22)->GetMaxHP(), 100);
    }
    EXPECT_EQ(match.GetPlayerData(205)->GetArtifice(), 3);
    EXPECT_TRUE(match.GetPlayerData(310)->HasGinSeng());
    EXPECT_EQ(match.GetPlayerData(310)->GetName(), "") << "no client record: defaults";
    EXPECT_EQ(match.GetPlayerData(205)->GetName(), "Bea");
    // The local seat's own budget, 100 * 10; the first summary's would be 2050.
    EXPECT_EQ(session()->GetBetBudget(), 1000);
    ASSERT_EQ(session()->GetPlayingData()->GetLibraryDataContainer().size(), 1u);
    // The record went in as {12, 2, 4}: the amount comes out unchanged, but the kind is 1 and not
    // the raw 2.
    EXPECT_EQ(session()->GetPlayingData()->GetLibraryDataContainer()[0].kind, 1);
    EXPECT_EQ(session()->GetPlayingData()->GetLibraryDataContainer()[0].amount, 4);
    ASSERT_EQ(services_.room.queue.size(), 1u) << "the other message stays queued";
    EXPECT_EQ(services_.room.queue.front()->kind, 1);
}

TEST_F(MultiplayerTest, WaitsForTheGameStartWithoutTakingOtherMessages) {
    SeatThree();
    services_.room.Push(9, 310);
    session()->ReadyGame(2, 101, 4);
    // Repeated calls while the start is missing must neither complete the set-up nor use up the
    // message of kind 9.
    for (int i = 0; i < 3; ++i)
        session()->ReadyForGameData();
    EXPECT_FALSE(session()->IsGameDataReady());
    EXPECT_EQ(services_.room.queue.size(), 1u);
}

TEST_F(MultiplayerTest, TheFirstPlayerMessageSetsTheFirstTurnAndLoadingIsReportedOnce) {
    SeatThree();
    services_.room.Push(RoomMessage::GameStart);
    session()->ReadyGame(2, 101, 4);
    session()->LoadGameResource(RunPlayParent());
    // UpdateUntilLoaded answers -1 when its frame limit runs out, so a positive count means that
    // loading ended.
    ASSERT_GT(UpdateUntilLoaded(), 0);
    EXPECT_EQ(services_.room.finishedLoading, 1);
    // Loading is over and the queue is empty: the pre-game phase has to stay open during these
    // frames and not choose a first turn by itself.
    for (int i = 0; i < 5; ++i) {
        harness_.step(1);
        session()->UpdateGame(kFrame);
    }
    EXPECT_FALSE(session()->IsPreGameDone()) << "waits for the first player";
    services_.room.Push(11, 205);  // a user left: stays queued
    // This lies behind message 11, so the session has to look past the head of the queue to find
    // it.
    services_.room.Push(RoomMessage::FirstPlayer, 205);
    harness_.step(1);
    session()->UpdateGame(kFrame);
    EXPECT_TRUE(session()->IsPreGameDone());
    // The message names user 205, who sits in order slot 2; the first and current turns hold the
    // slot, not the user id.
    EXPECT_EQ(session()->GetPlayingData()->GetGameStatus().GetFirstOrder(), 2);
    EXPECT_EQ(session()->GetPlayingData()->GetGameStatus().GetCurrentOrder(), 2);
    EXPECT_EQ(services_.room.queue.size(), 1u);
    EXPECT_EQ(services_.room.finishedLoading, 1);
}

TEST_F(MultiplayerTest, AReconnectSkipsTheMinimumTimeAndResumesFromTheRecord) {
    SeatThree();
    services_.room.Push(RoomMessage::GameStart);
    // Type 3 is the resumed match; the tests above use type 2 for a fresh one.
    session()->ReadyGame(3, 101, -1);
    session()->LoadGameResource(RunPlayParent());
    const int frames = UpdateUntilLoaded();
    ASSERT_GT(frames, 0);
    EXPECT_LT(frames, 20) << "no six seconds of loading page on a reconnect";
    // A resumed match does not report its loading to the room, whereas a fresh one reports it
    // once.
    EXPECT_EQ(services_.room.finishedLoading, 0);
    // In a fresh match the local user has type 0; here it is 2, the same as the remote seats.
    EXPECT_EQ(session()->GetPlayingData()->GetPlayerData(100)->GetType(), 2);
    ASSERT_NE(rules(), nullptr);
    session()->StartGame();
    // FakeRules answers the bankruptcy check from this map and not from the soldier count, so the
    // entry must be in place before the record is applied; otherwise the HUD would not be told
    // about 205.
    rules()->bankrupt[205] = true;

    auto record = std::make_shared<RoomReconnectRecord>();
    for (int uid : {310, 100, 205}) {
        RoomReconnectRecord::Player player;
        player.userId = uid;
        player.soldiers = uid == 205 ? 0 : 4000;
        player.totalSoldiers = 9000;
        // Integer division gives each user a separate column: 310 stands on 3, 100 on 1 and 205 on
        // 2.
        player.tileX = uid / 100;
        player.tileY = 5;
        for (int i = 0; i < 5; ++i) {
            player.generals[i].generalId = 20 + i;
            player.generals[i].strength = 40;
            player.generals[i].intellect = 30;
            player.generals[i].hp = 50;
            player.generals[i].maxHp = 100;
        }
        record->players.push_back(player);
    }
    record->round = 9;
    record->firstSeat = 1;
    record->currentSeat = 2;
    record->poisoned = true;
    // The first and last ids of the list, so with more than one fortress the recruiting mark and
    // the ownership land on different ones.
    const int fortress = session()->GetObjectSet()->mapLogic->getFortressIds().front();
    record->recruitingFortress = fortress;
    const int owned = session()->GetObjectSet()->mapLogic->getFortressIds().back();
    record->fortresses.push_back({owned, 310, 1200, 2});
    services_.room.Push(RoomMessage::Reconnect, 0, record);
    harness_.step(1);
    session()->UpdateGame(kFrame);
    ASSERT_TRUE(session()->IsPreGameDone());
    const GamePlayingData& match = *session()->GetPlayingData();
    EXPECT_EQ(match.GetGameStatus().GetRound(), 9);
    EXPECT_EQ(match.GetPlayerData(100)->GetMilitary(), 4000);
    // The seat summary gave 70 and the record says 40, so the record has replaced the values the
    // match was set up with.
    EXPECT_EQ(match.GetGeneralData(100, 21)->GetStrength(), 40);
    GamePlayers* pieces = session()->GetPieces();
    ASSERT_NE(pieces, nullptr);
    ASSERT_NE(pieces->GetPlayer(310), nullptr);
    EXPECT_TRUE(pieces->GetPlayer(310)->isVisible());
    EXPECT_EQ(pieces->GetPlayer(310)->GetTileCoord(), engine::Vec2(3, 5));
    EXPECT_EQ(pieces->GetPlayer(100)->GetTileCoord(), engine::Vec2(1, 5));
    EXPECT_EQ(objects_.hud->bankruptShown, (std::vector<int>{205}));
    EXPECT_TRUE(rules()->IsRejoined());
    // The fortress colours and the winning memory were brought up to the record.
    const BoardCastles& castles = session()->GetLoader()->GetBoardPresentation()->Castles();
    ASSERT_NE(castles.castleOf(owned), nullptr);
    // The record names the owner by user id; on the board this has to become that seat's colour,
    // which is 0 for 310 by the order slots.
    EXPECT_EQ(castles.castleOf(owned)->getOwnerColour(), match.GetPlayerData(310)->GetColor());
    EXPECT_EQ(castles.castleOf(owned)->getFortressSize(), match.GetFortressData(owned)->GetSize());
    // 4000 soldiers are few; a bankrupt seat's none are not warned of.
    EXPECT_TRUE(rules()->LowSoldierAlarmed(match.GetPlayerData(310)->GetColor()));
    EXPECT_FALSE(rules()->LowSoldierAlarmed(match.GetPlayerData(205)->GetColor()));
    EXPECT_TRUE(match.GetFortressData(fortress)->IsRecruitingTarget());
}

}  // namespace
