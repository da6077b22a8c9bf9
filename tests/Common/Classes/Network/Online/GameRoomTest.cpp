// The room service: the authorisation chain against the loopback game server, the seat tables of the room
// and joined replies, the generic result's sub-codes, the connection a payload came on, the board records'
// signal, and a cleared room.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "Common/Classes/Manager/MessageManager.h"
#include "Common/Classes/Network/Account.h"
#include "Common/Classes/Network/GameRoom.h"
#include "Common/Classes/Network/Replies/RoomReplies.h"
#include "Support/GameServer.h"
#include "Support/LoopbackServer.h"
#include "Support/TestAccounts.h"

using namespace std::chrono_literals;
using ServerProtocol::_payload;

namespace {

// The uid of the local player throughout these tests. The server fixture also registers kUid + 1
// as a second account.
constexpr int kUid = 4101;

// Builds the payload with the project's own encoder, so a decode test covers the round trip from
// record to bytes and back. The check is an EXPECT because gtest's ASSERT macros return without a
// value and cannot stand in a function that returns one.
template <class Reply>
_payload Encoded(const Reply& reply) {
    _payload payload{};
    EXPECT_TRUE(EncodeReply(reply, payload));
    return payload;
}

// Gives each player a name derived from its uid, such as "player7" for 7. The entry carries no
// seat: the seat number travels beside it, in RoomInfo::seats or UserJoined::seat.
Replies::ClientEntry Client(int uid, bool owner = false) {
    Replies::ClientEntry entry;
    entry.uid = uid;
    entry.name = "player" + std::to_string(uid);
    entry.owner = owner;
    return entry;
}

// Feeds encoded replies straight into Decode, with no server or connection. The room is given the
// address of account_, so account_ is declared first and outlives it.
class GameRoomDecodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        account_.userInfo.uid = kUid;
        room_.SetAccount(&account_);
        room_.Clear();
    }
    // The room as a quick match waiting for its room.
    void Waiting() { room_.SetPending(GameRoomType::EStatus::QuickMatch); }

    Account account_;
    GameRoom room_;
};

// Seat numbers on the wire count from 1, while GetClientInfoFromIndex counts from 0. Each entry's
// uid is its position in the list plus one, so the expected table shows which entry landed where.
TEST_F(GameRoomDecodeTest, TheRoomsSeatTableTakesSeatsOneToFourAndAtMostFourEntries) {
    struct Case {
        const char* what;
        int entries;                       // the count sent
        std::vector<std::uint16_t> seats;  // the seat numbers of the entries sent
        std::vector<int> seated;           // the uid in each of the four seats afterwards (0: free)
    };
    // Traced for "out of order": the first entry (uid 1) names seat 4 and lands at index 3, the
    // second (uid 2) names seat 2 and lands at index 1, giving {0, 2, 0, 1}. An entry with a seat
    // outside 1 to 4 is dropped without disturbing the others: for {5, 3} only uid 2 is seated, at
    // index 2.
    const Case cases[] = {
        {"seats one to four", 4, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {"out of order", 2, {4, 2}, {0, 2, 0, 1}},
        {"seat 0 does not exist", 2, {0, 1}, {2, 0, 0, 0}},
        {"seat 5 does not exist", 2, {5, 3}, {0, 0, 2, 0}},
        {"more than four entries", 9, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {"a negative count", -3, {}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one room, so the seats of the case before must go first. Clear also
        // drops the pending request, which is why Waiting has to follow it and not precede it.
        room_.Clear();
        Waiting();
        Replies::RoomInfo reply;
        reply.room = 1001;
        reply.mapId = 102;
        reply.entryCount = c.entries;
        // clients[k] and seats[k] belong together by index; the first entry is the owner.
        for (std::size_t k = 0; k < c.seats.size(); ++k) {
            reply.clients.push_back(Client(static_cast<int>(k + 1), k == 0));
            reply.seats[k] = c.seats[k];
        }
        room_.Decode(Encoded(reply));
        EXPECT_EQ(room_.command, GameRoomType::kDoneCommand);
        EXPECT_EQ(room_.status, GameRoom::kSucceeded);
        EXPECT_EQ(room_.roomInfo.roomNumber, 1001);
        // The counts sent include 9 and -3. What the room keeps must stay within its four seats,
        // since code that loops up to entryCount would otherwise run past them.
        EXPECT_GE(room_.roomInfo.entryCount, 0);
        EXPECT_LE(room_.roomInfo.entryCount, 4);
        for (int seat = 0; seat < 4; ++seat) {
            const _ClientInfo* client = room_.GetClientInfoFromIndex(seat);
            // A free seat comes back as null and is read as uid 0, the mark for "free" in the case
            // table.
            EXPECT_EQ(client != nullptr ? client->uid : 0, c.seated[static_cast<std::size_t>(seat)])
                << "seat " << seat;
        }
        // An index just outside the table on either side must give null and not a neighbouring
        // entry.
        EXPECT_EQ(room_.GetClientInfoFromIndex(4), nullptr);
        EXPECT_EQ(room_.GetClientInfoFromIndex(-1), nullptr);
    }
}

// The room starts with its owner in seat 1. Then uid 7 takes seat 3 (index 2) and uid 10 takes
// seat 2 (index 1), while uids 8 and 9 name seats 0 and 5, which do not exist, and get none.
TEST_F(GameRoomDecodeTest, AJoinedPlayerTakesTheSeatItsNumberNames) {
    Waiting();
    Replies::RoomInfo info;
    info.room = 1001;
    info.entryCount = 1;
    info.clients = {Client(kUid, true)};
    info.seats[0] = 1;
    room_.Decode(Encoded(info));
    // Pairs of seat number and uid, in the order the joins arrive. The last valid join comes after
    // two bad ones, so it also shows that these leave the room usable.
    const std::pair<std::uint16_t, int> joins[] = {{3, 7}, {0, 8}, {5, 9}, {2, 10}};
    for (const auto& [seat, uid] : joins) {
        Replies::UserJoined joined;
        joined.client = Client(uid);
        joined.seat = seat;
        room_.Decode(Encoded(joined));
    }
    EXPECT_EQ(room_.GetClientInfoFromIndex(0)->uid, kUid);
    EXPECT_EQ(room_.GetClientInfoFromIndex(1)->uid, 10);
    EXPECT_EQ(room_.GetClientInfoFromIndex(2)->uid, 7);
    EXPECT_EQ(room_.GetClientInfoFromIndex(3), nullptr);
    // Only seated players count: the owner, 7 and 10.
    EXPECT_EQ(room_.GetUserCount(), 3);
    // Every join is told to the waiting room, the seatless ones too.
    int joinedMessages = 0;
    // PopMessage gives null once the queue is empty. Messages of other kinds are drained but not
    // counted, so what the room reply itself queued does not change the total.
    while (auto message = room_.PopMessage())
        joinedMessages += message->kind == GameRoomType::EMessage::UserJoined ? 1 : 0;
    EXPECT_EQ(joinedMessages, 4);
}

TEST_F(GameRoomDecodeTest, AClearedRoomHasNoSeatAtAnyIndex) {
    Waiting();
    Replies::RoomInfo info;
    info.room = 1001;
    info.entryCount = 2;
    info.clients = {Client(kUid, true), Client(5)};
    info.seats[0] = 1;
    info.seats[1] = 2;
    room_.Decode(Encoded(info));
    // Proves the second seat was filled before the clear; without it the checks below could pass
    // on a room that never had a guest.
    ASSERT_NE(room_.GetClientInfoFromIndex(1), nullptr);
    room_.Clear();
    // Covers the four real seats as well as indices below and above the table.
    for (int seat : {-1, 0, 1, 2, 3, 4, 100})
        EXPECT_EQ(room_.GetClientInfoFromIndex(seat), nullptr) << seat;
    EXPECT_EQ(room_.GetUserCount(), 0);
    EXPECT_EQ(room_.GetOwnerClientInfo(), nullptr);
}

// Three outcomes are possible: sub-code 2 fails the request as RoomRefused, 1, 6 and 8 fail it as
// Refused, and the others tried here leave it waiting as if nothing had come.
TEST_F(GameRoomDecodeTest, TheGenericResultFailsAWaitingRequestByItsSubCode) {
    struct Case {
        std::uint32_t code;
        int status;  // after the reply
        int result;
    };
    const Case cases[] = {
        {2, GameRoom::kFailed, GameRoomType::EResult::RoomRefused},
        {1, GameRoom::kFailed, GameRoomType::EResult::Refused},
        {6, GameRoom::kFailed, GameRoomType::EResult::Refused},
        {8, GameRoom::kFailed, GameRoomType::EResult::Refused},
        {0, GameRoom::kPending, GameRoomType::kIdleResult},
        {3, GameRoom::kPending, GameRoomType::kIdleResult},
        {99, GameRoom::kPending, GameRoomType::kIdleResult},
    };
    for (const Case& c : cases) {
        // A failed request ends in kDoneCommand, so each case needs a newly pending one; otherwise
        // the next code would meet a service with nothing to fail.
        room_.Clear();
        Waiting();
        room_.Decode(Encoded(Replies::GenericResult{{}, c.code}));
        EXPECT_EQ(room_.status, c.status) << c.code;
        EXPECT_EQ(room_.result, c.result) << c.code;
        // A failure also moves the command to done, which is what a caller waits for. An ignored
        // code must leave the command on QuickMatch so that the real reply can still complete it.
        EXPECT_EQ(room_.command, c.status == GameRoom::kPending ? GameRoomType::EStatus::QuickMatch
                                                                : GameRoomType::kDoneCommand)
            << c.code;
    }
    // An idle service is failed by nothing.
    room_.Clear();
    // Code 2 would fail a waiting request. The status of an idle service is kPending too, so it is
    // the command that tells idle from waiting.
    room_.Decode(Encoded(Replies::GenericResult{{}, 2}));
    EXPECT_EQ(room_.command, GameRoomType::kIdleCommand);
    EXPECT_EQ(room_.status, GameRoom::kPending);
}

TEST_F(GameRoomDecodeTest, TheStartOfTheMatchIsSignalledOnceWhenBothBoardListsAreIn) {
    // The two lists may arrive in either order, and the signal must come with whichever is second.
    for (bool librariesFirst : {true, false}) {
        SCOPED_TRACE(librariesFirst ? "libraries first" : "chests first");
        room_.Clear();
        Waiting();
        Replies::RoomInfo info;
        info.room = 1001;
        info.entryCount = 1;
        info.clients = {Client(kUid, true)};
        info.seats[0] = 1;
        room_.Decode(Encoded(info));
        // Empties the queue of what the room reply caused, so the count of 0 further down speaks
        // of the board lists alone.
        while (room_.PopMessage() != nullptr) {
        }
        // The library list comes in two pages. The second page is copied from the first to keep
        // the same room and page total, and only its number and entries change.
        Replies::RoomLibraries first;
        first.room = 1001;
        first.pages = 2;
        first.page = 1;
        first.entries = {{11, 3, 4}};
        Replies::RoomLibraries second = first;
        second.page = 2;
        second.entries = {{12, 5, 6}, {13, 7, 8}};
        Replies::RoomChests chests;
        chests.room = 1001;
        // Each pair is a cell and a value. Value 0 marks an empty slot, so of these four only
        // cells 40 and 42 become chests, and index 1 of the list is cell 42 with 700.
        chests.chests = {{40, 500}, {41, 0}, {42, 700}, {43, 0}};
        // Encoded once and kept, so the repeat below sends exactly the same pages again.
        const _payload libraries[] = {Encoded(first), Encoded(second)};
        auto board = [&](bool withLibraries) {
            if (withLibraries) {
                for (const _payload& page : libraries)
                    room_.Decode(page);
            } else {
                room_.Decode(Encoded(chests));
            }
        };
        // For "libraries first" this sends both pages and no chests; for "chests first" it sends
        // the chests alone.
        board(librariesFirst);
        EXPECT_EQ(room_.GetMessageCount(), 0u) << "one list alone signals nothing";
        board(!librariesFirst);
        // A second copy of each list signals nothing more.
        board(librariesFirst);
        // By now each list has arrived twice.
        board(!librariesFirst);
        int signals = 0;
        while (auto message = room_.PopMessage())
            signals += message->kind == GameRoomType::EMessage::BoardRecords ? 1 : 0;
        EXPECT_EQ(signals, 1);
        // One library from the first page and two from the second. The repeated pages must not be
        // appended, which would make six.
        ASSERT_EQ(room_.libraryList.size(), 3u);
        EXPECT_EQ(room_.libraryList[0]->libraryId, 11);
        EXPECT_EQ(room_.libraryList[2]->libraryId, 13);
        ASSERT_EQ(room_.treasureChestList.size(), 2u) << "the empty chest slots are no chests";
        EXPECT_EQ(room_.treasureChestList[1]->cell, 42);
        EXPECT_EQ(room_.treasureChestList[1]->value, 700);
    }
}

// The room first becomes 1001 through a normal reply. A chest list for 2002 must then leave no
// trace, or a late reply from a room already left could overwrite the present board.
TEST_F(GameRoomDecodeTest, RepliesOfAnotherRoomAreIgnored) {
    Waiting();
    Replies::RoomInfo info;
    info.room = 1001;
    info.entryCount = 1;
    info.clients = {Client(kUid, true)};
    info.seats[0] = 1;
    room_.Decode(Encoded(info));
    Replies::RoomChests chests;
    chests.room = 2002;
    chests.chests = {{40, 500}};
    room_.Decode(Encoded(chests));
    EXPECT_TRUE(room_.treasureChestList.empty());
}

// ---------------------------------------------------------------------------------------------------
// On the wire

class GameRoomServerTest : public ::testing::Test {
protected:
    // The order matters: the message manager is made anew so that no subscriber of an earlier test
    // remains, the accounts exist before the server that is given them, and the server is started
    // before its port is asked for.
    void SetUp() override {
        ASSERT_TRUE(testsupport::InstallDeploymentConfig());
        MessageManager::DestroyInstance();
        ASSERT_TRUE(MessageManager::Instance()->Initialize(false));
        book_ = std::make_shared<testsupport::TestAccountBook>();
        book_->Add(testsupport::MakeSampleAccount(kUid, "Host"));
        book_->Add(testsupport::MakeSampleAccount(kUid + 1, "Guest"));
        server_ = std::make_unique<testsupport::GameTestServer>(book_);
        ASSERT_TRUE(server_->Start());
        account_.userInfo.uid = kUid;
        // The key the server's own book holds for this uid, so authorisation succeeds unless a
        // test replaces it.
        account_.sessionKey = book_->FindByUid(kUid)->sessionKey;
        room_.SetAccount(&account_);
        room_.Initialize();
        const RoomDestination destination{"127.0.0.1", server_->Port(), 0, 0};
        // The destination is captured by value because the room calls this function after SetUp
        // has returned and its local variable is gone.
        room_.SetLobbyDestination([destination] { return destination; });
    }
    // Taken down in the reverse order of use: the room goes while the message manager and the
    // server still exist, then the manager, then the server.
    void TearDown() override {
        room_.Destroy();
        MessageManager::DestroyInstance();
        server_.reset();
    }

    // Runs the server and the deliveries until done() or the time is out (a way out for a condition that
    // never comes, generous for a loaded machine).
    bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 60s) {
        // The test calls the server's pump and the message delivery itself, by turns, so an
        // exchange of several steps advances a little with each pass. The condition is looked at
        // after both, and false means the time ran out.
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            server_->Pump();
            MessageManager::Instance()->Notify();
            if (done()) return true;
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }
    // The requests the server took, by command id.
    std::vector<int> Commands() const {
        // Kept in order of arrival and without filtering, so comparing the whole list also catches
        // a request that should not have been sent.
        std::vector<int> ids;
        for (const auto& payload : server_->Transport().Requests())
            ids.push_back(ServerProtocol::GetCommand(payload));
        return ids;
    }

    // Shared with the server, which checks sessions against the same accounts the test reads its
    // key from.
    std::shared_ptr<testsupport::TestAccountBook> book_;
    std::unique_ptr<testsupport::GameTestServer> server_;
    Account account_;
    GameRoom room_;
};

TEST_F(GameRoomServerTest, AQuickMatchConnectsAuthorisesAndThenSendsItsRequest) {
    // Only starts the chain. Nothing has been pumped yet, so the next check sees the state before
    // any reply could arrive.
    room_.QuickMatch(102, 2);
    EXPECT_EQ(room_.command, GameRoomType::EStatus::Authorizing) << "not connected: it connects first";
    // The command passes from Authorizing through the quick match to done, so this one wait covers
    // connecting, authorising and the request itself.
    ASSERT_TRUE(RunUntil([&] { return room_.command == GameRoomType::kDoneCommand; }));
    EXPECT_EQ(room_.status, GameRoom::kSucceeded);
    EXPECT_TRUE(room_.authorized);
    // The authorisation went first, the quick match only after the reply named the local uid.
    EXPECT_EQ(Commands(), (std::vector<int>{2, 0}));
    // The server chooses the number, so the test can only ask that there is one.
    EXPECT_NE(room_.roomInfo.roomNumber, 0);
    ASSERT_NE(room_.GetClientInfoFromIndex(0), nullptr);
    EXPECT_EQ(room_.GetClientInfoFromIndex(0)->uid, kUid);
    EXPECT_EQ(room_.GetOwnerClientInfo()->uid, kUid);
    // Authorised and connected, the next operation goes out at once.
    room_.LeaveGame();
}

TEST_F(GameRoomServerTest, AnAuthorisationNamingAnotherUidIsRefusedAndNothingElseIsSent) {
    // Set after SetUp, so the uid is still a known one and the key alone is wrong.
    account_.sessionKey = "not-the-key";
    room_.QuickMatch(102, 2);
    ASSERT_TRUE(RunUntil([&] { return room_.command == GameRoomType::kDoneCommand; }));
    EXPECT_EQ(room_.status, GameRoom::kFailed);
    EXPECT_EQ(room_.result, GameRoomType::EResult::AuthorizationRefused);
    EXPECT_FALSE(room_.authorized);
    // The condition is never true, so this simply runs both ends for another 100 ms. A quick match
    // wrongly sent after the refusal would have time to show up in the list below.
    RunUntil([] { return false; }, 100ms);
    EXPECT_EQ(Commands(), (std::vector<int>{2}));
}

TEST_F(GameRoomServerTest, ALobbyReplyWithTheRoomsIdNeverTouchesTheRoom) {
    // Makes the room wait without sending anything, so no server reply can interfere with the two
    // payloads delivered by hand.
    room_.SetPending(GameRoomType::EStatus::QuickMatch);
    _payload result = Encoded(Replies::GenericResult{{}, 2});
    // The bytes are the same in both deliveries and only the server named as their source differs.
    // From the lobby they must change nothing; from the game server sub-code 2 fails the request
    // as RoomRefused.
    MessageManager::Instance()->Notify(ENetworkNoti::Payload, result.bytes, MessageManager::LOBBY_SERVER);
    EXPECT_EQ(room_.command, GameRoomType::EStatus::QuickMatch);
    EXPECT_EQ(room_.status, GameRoom::kPending);
    MessageManager::Instance()->Notify(ENetworkNoti::Payload, result.bytes, MessageManager::GAME_SERVER);
    EXPECT_EQ(room_.status, GameRoom::kFailed);
    EXPECT_EQ(room_.result, GameRoomType::EResult::RoomRefused);
}

}  // namespace
