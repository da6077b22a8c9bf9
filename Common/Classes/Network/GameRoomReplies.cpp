// The room service's share of the game server's replies and pushes, and the game-server connection's
// events. Payloads are taken only from the "Game Server" connection.
#include <algorithm>
#include <cstring>

#include "Common/Classes/Manager/MessageManager.h"
#include "Common/Classes/Network/Account.h"
#include "Common/Classes/Network/GameRoom.h"
#include "Common/Classes/Network/Replies/RoomReplies.h"
#include "Engine/Base/Log.h"

using ServerProtocol::_payload;

namespace {

// Compared with the answer code of the three room requests. A different code there changes
// nothing, because the room info reply, not the answer, completes such a request.
constexpr std::int32_t kRefusedCode = 2;

// Reads payload as Reply, logging when a count had to be cut to what the payload holds.
template <class Reply>
bool Read(const _payload& payload, Reply& reply) {
    // A cut count is only logged: the reply is still used with its shortened lists. A false return
    // is the real failure, and the callers then drop the payload without touching the room.
    bool clamped = false;
    if (!DecodeReply(payload, &reply, &clamped)) return false;
    if (clamped) {
        engine::logWarning("room: reply %u: a count was cut to what the payload holds",
                           static_cast<unsigned>(Reply::kCommand));
    }
    return true;
}

// Reads payload with Reply's layout whatever its id: for the ids that share one layout.
template <class Reply>
bool ReadShared(const _payload& payload, Reply& reply) {
    // Decodes into a local reply and moves it out only when the reader is still good, so a failed
    // read leaves the caller's reply as it was. The warning takes the id from the reader, since
    // Reply::kCommand may be that of another id with the same layout.
    PayloadReader reader(payload);
    Reply decoded{};
    decoded.Layout(reader);
    if (reader.Clamped()) {
        engine::logWarning("room: reply %u: a count was cut to what the payload holds",
                           static_cast<unsigned>(reader.Command()));
    }
    if (!reader.Ok()) return false;
    reply = std::move(decoded);
    return true;
}

// Builds a new seat record for both the full room info and a single join. The country is cut to
// two characters; substr from position 0 also accepts a shorter or empty text and returns what
// there is.
std::shared_ptr<_ClientInfo> MakeClient(const Replies::ClientEntry& entry) {
    auto client = std::make_shared<_ClientInfo>();
    client->uid = entry.uid;
    client->name = entry.name;
    client->owner = entry.owner;
    client->ready = entry.ready;
    client->flag = entry.flag;
    client->value = entry.value;
    client->profileValue = entry.profileValue;
    client->countryCode = entry.country.substr(0, 2);
    return client;
}

// Used for match summaries and resume records alike, so both get the same mapping of the four
// abilities. It returns a value; the resume path wraps it in a shared pointer, the summary path
// stores it directly.
_GeneralInfo MakeGeneral(const Replies::GeneralEntry& entry) {
    _GeneralInfo general;
    general.inventoryId = entry.inventoryId;
    general.generalId = entry.generalId;
    general.abilityA = entry.abilities[0];
    general.abilityB = entry.abilities[1];
    general.abilityC = entry.abilities[2];
    general.abilityD = entry.abilities[3];
    general.flagA = entry.flagA;
    general.valueA = entry.valueA;
    general.valueB = entry.valueB;
    general.flagB = entry.flagB;
    return general;
}

}  // namespace

// The type decides what data points at: a payload for Payload, the connection's name as C text for
// the two connection events. The null test comes first because both branches dereference the
// pointer.
void GameRoom::OnNotificed(ENetworkNoti::Type type, const void* data) {
    if (data == nullptr) return;
    if (type == ENetworkNoti::Payload) {
        // A lobby reply may carry the same id as a room reply: only the game server's are the room's.
        if (MessageManager::GetNotificationSource() != MessageManager::GAME_SERVER) return;
        OnPayload(*static_cast<const _payload*>(data));
        return;
    }
    if (type == ENetworkNoti::Connected || type == ENetworkNoti::Disconnected)
        OnConnectionEvent(type, static_cast<const char*>(data));
}

void GameRoom::OnConnectionEvent(ENetworkNoti::Type type, const char* name) {
    if (std::strcmp(name, MessageManager::GAME_SERVER) != 0) return;
    if (type == ENetworkNoti::Connected) {
        // The authorisation is sent only when this service asked for the connection through
        // Authorize. With another command the event is ignored, and the pending operation still
        // waits for the Authorized reply.
        if (command == EStatus::Authorizing)
            MessageManager::Instance()->AuthorizeGameServer(LocalUid(), SessionKey());
        return;
    }
    // Screens learn of the loss from this message; command and status keep their values. The seats
    // and summaries are emptied, and the board flags are reset so that lists received before the
    // loss do not count towards a later match's signal.
    Push(EMessage::ConnectionLost);
    userInfo.Clear();
    roomInfo.roomNumber = 0;
    roomInfo.roomOption = 0;
    roomInfo.entryCount = 0;
    roomInfo.mapId = 0;
    roomInfo.slots.clear();
    m_librariesIn = m_chestsIn = m_boardSignalled = false;
}

// Routes a payload by its id; an unknown id is ignored. Handlers for pushes update the seats first
// and then queue a message, so a screen taking the message finds the room already changed.
void GameRoom::OnPayload(const _payload& payload) {
    const ServerProtocol::command_t id = ServerProtocol::GetCommand(payload);
    switch (id) {
        case Replies::QuickMatchAnswer::kCommand:
        case Replies::CreateRoomAnswer::kCommand:
        case Replies::JoinRoomAnswer::kCommand: {
            // The three answers share one layout, so one type reads them all. Code 2 ends the
            // request as failed with RoomRefused; after any other code the request goes on waiting
            // for the room info.
            Replies::QuickMatchAnswer answer;
            if (ReadShared(payload, answer) && static_cast<std::int32_t>(answer.code) == kRefusedCode)
                SetDone(kFailed, GameRoomType::EResult::RoomRefused);
            break;
        }
        case Replies::Authorized::kCommand: {
            Replies::Authorized reply;
            if (!Read(payload, reply)) break;
            // The reply's code carries a uid, not a result number. With local uid 57, code 57
            // authorises and code 58 fails with AuthorizationRefused. The flag is set before the
            // pending operation runs, because operations go out directly only when authorised.
            authorized = static_cast<std::int32_t>(reply.code) == LocalUid();
            if (authorized) {
                RunPendingOperation();
            } else {
                SetDone(kFailed, GameRoomType::EResult::AuthorizationRefused);
            }
            break;
        }
        case Replies::RoomInfo::kCommand:
            // Taken only while a room request waits, so an unrequested room info cannot replace
            // the seats and numbers of the room the player is in.
            if (IsWaitingForRoomInfo()) OnRoomInfo(payload);
            break;
        case Replies::UserJoined::kCommand:
            OnUserJoined(payload);
            break;
        case Replies::UserLeft::kCommand: {
            Replies::UserLeft reply;
            // The field called value holds the room number in this reply and in the owner and
            // ready replies below, which is why it goes through RoomMatches.
            if (!Read(payload, reply) || !RoomMatches(static_cast<std::int32_t>(reply.value))) break;
            const auto uid = static_cast<std::int32_t>(reply.uid);
            // The seat is freed before the owner is looked up. An owner who stays is marked ready,
            // so that IsAllReady, which asks every occupied seat, depends only on the other
            // players.
            RemoveClientInfo(uid);
            if (auto owner = GetOwnerClientInfo_NConst(); owner != nullptr && owner->uid != uid)
                owner->ready = true;
            Push(EMessage::UserLeft, uid);
            break;
        }
        case Replies::OwnerChanged::kCommand: {
            Replies::OwnerChanged reply;
            if (!Read(payload, reply) || !RoomMatches(static_cast<std::int32_t>(reply.value))) break;
            const auto uid = static_cast<std::int32_t>(reply.uid);
            auto owner = GetOwnerClientInfo_NConst();
            // The old owner loses only the owner flag and keeps its ready state, while the new one
            // gets both flags because an owner counts as ready. A reply naming the present owner
            // changes no seat but is still queued for the screens.
            if (owner != nullptr && owner->uid != uid) {
                owner->owner = false;
                if (auto next = GetClientInfo_NConst(uid)) {
                    next->owner = true;
                    next->ready = true;
                }
            }
            Push(EMessage::OwnerChanged, uid);
            break;
        }
        case Replies::UserReady::kCommand:
        case Replies::UserUnready::kCommand: {
            Replies::UserReady reply;
            if (!ReadShared(payload, reply) || !RoomMatches(static_cast<std::int32_t>(reply.value))) break;
            const auto uid = static_cast<std::int32_t>(reply.uid);
            // Both ids share the layout, so the id alone tells ready from unready. The local
            // player's own ready echo is what completes a ready request; another player's leaves
            // the command alone. A uid without a seat changes no record, but its message is still
            // queued.
            const bool ready = id == Replies::UserReady::kCommand;
            if (ready && uid == LocalUid()) SetDone(kSucceeded, 0);
            if (auto client = GetClientInfo_NConst(uid)) client->ready = ready;
            Push(ready ? EMessage::UserReady : EMessage::UserUnready, uid);
            break;
        }
        case Replies::ReadyCleared::kCommand: {
            Replies::ReadyCleared reply;
            if (!Read(payload, reply) || !RoomMatches(static_cast<std::int32_t>(reply.value))) break;
            ResetAllReady();
            Push(EMessage::ReadyCleared);
            break;
        }
        case Replies::LoadingStarts::kCommand: {
            Replies::LoadingStarts reply;
            // The room is checked before anything else, since this reply closes the lobby
            // connection and resets the board flags; one for another room must do neither.
            if (!Read(payload, reply) || !RoomMatches(reply.room)) break;
            MessageManager::Instance()->DisconnectToLobbyServer();
            // Every player in the room can get this push, but only one whose own StartLoading
            // request is waiting has a command to complete. The flags are then reset before the
            // message is queued, so lists from an earlier match cannot count for this one.
            if (command == EStatus::StartLoading) SetDone(kSucceeded, 0);
            // The board records of this match follow.
            m_librariesIn = m_chestsIn = m_boardSignalled = false;
            Push(EMessage::LoadingStarts, reply.value);
            break;
        }
        case Replies::FirstPlayer::kCommand: {
            Replies::FirstPlayer reply;
            if (!Read(payload, reply) || !RoomMatches(reply.room)) break;
            Push(EMessage::FirstPlayer, reply.value);
            break;
        }
        case Replies::RoomValue17::kCommand: {
            Replies::RoomValue17 reply;
            if (Read(payload, reply)) Push(EMessage::Value17, static_cast<std::int32_t>(reply.value));
            break;
        }
        case Replies::GenericResult::kCommand:
            OnGenericResult(payload);
            break;
        case Replies::PlayerSummaries::kCommand:
            OnSummaries(payload);
            break;
        case Replies::ResumePlayers::kCommand:
            OnResumePlayers(payload);
            break;
        case Replies::ResumeFortresses::kCommand:
            OnResumeFortresses(payload);
            break;
        case Replies::GameArtificeBought::kCommand: {
            Replies::GameArtificeBought reply;
            if (!Read(payload, reply)) break;
            gameArtifice = reply.artifice;
            SetDone(kSucceeded, 0);
            break;
        }
        // The second argument tells whether the reply's room number must match: it is compared for
        // the room variants of libraries and chests and not for the plain ones, though each pair
        // shares its handler and layout.
        case Replies::RoomLibraries::kCommand:
            OnLibraries(payload, true);
            break;
        case Replies::Libraries::kCommand:
            OnLibraries(payload, false);
            break;
        case Replies::RoomChests::kCommand:
            OnChests(payload, true);
            break;
        case Replies::Chests::kCommand:
            OnChests(payload, false);
            break;
        case Replies::RoomEmoticon::kCommand: {
            Replies::RoomEmoticon reply;
            if (!Read(payload, reply) || !RoomMatches(reply.room)) break;
            // Built by hand because Push fills only value, and an emoticon needs two words: which
            // one it is and who sent it.
            auto message = std::make_shared<Message>();
            message->kind = EMessage::Emoticon;
            message->value = reply.emoticon;
            message->words[0] = reply.uid;
            PushMessage(std::move(message));
            break;
        }
        case Replies::InviteList::kCommand:
            // SetDone moves the command on after the last page, so pages that arrive when no list
            // is being requested are dropped instead of being added to the finished list.
            if (command == EStatus::InviteList) OnInviteList(payload);
            break;
        default:
            break;
    }
}

void GameRoom::OnGenericResult(const _payload& payload) {
    // Only while a room request of this service waits: an idle or finished service is not failed by
    // a result nobody here asked for.
    if (command <= EStatus::None || command >= EStatus::Done) return;
    Replies::GenericResult reply;
    if (!Read(payload, reply)) return;
    // Refused is 0, the same number as the result of a success, so a caller must tell the two
    // apart by status. For example, code 6 while a ready request waits gives a failed status with
    // result 0. Codes not listed leave the request waiting.
    switch (static_cast<std::int32_t>(reply.code)) {
        case 2:
            SetDone(kFailed, GameRoomType::EResult::RoomRefused);
            break;
        case 1:
        case 6:
        case 8:
            SetDone(kFailed, GameRoomType::EResult::Refused);
            break;
        default:
            break;
    }
}

void GameRoom::OnRoomInfo(const _payload& payload) {
    Replies::RoomInfo reply;
    if (!Read(payload, reply)) return;
    roomInfo.roomNumber = reply.room;
    gameArtifice = reply.gameArtifice;
    roomInfo.roomOption = reply.option;
    roomInfo.entryCount = static_cast<std::int32_t>(reply.Entries());
    roomInfo.mapId = reply.mapId;
    // All seats are recreated empty first: this drops the previous room's players, and Seat
    // refuses an entry when the seats do not exist.
    roomInfo.slots.assign(_RoomInfo::kSeats, nullptr);
    for (std::size_t i = 0; i < reply.clients.size(); ++i) {
        // Seats are numbered from 1 on the wire and from 0 here: seat 1 goes to index 0 and seat 4
        // to index 3. Seat 0 becomes -1, which Seat refuses.
        const int seat = static_cast<int>(reply.seats[i]) - 1;
        if (!Seat(seat, MakeClient(reply.clients[i])))
            engine::logWarning("room: reply 7 names seat %u, which does not exist", reply.seats[i]);
    }
    // Completes the waiting quick match, creation or join. An entry with a bad seat number is
    // logged and left out, but the request still succeeds with the remaining players.
    SetDone(kSucceeded, 0);
}

void GameRoom::OnUserJoined(const _payload& payload) {
    Replies::UserJoined reply;
    if (!Read(payload, reply)) return;
    // Uses the same shift from 1-based to 0-based seats as the room info. When the seat is refused
    // the message is queued all the same, so whoever takes it must allow for a uid that has no
    // seat record.
    if (!Seat(static_cast<int>(reply.seat) - 1, MakeClient(reply.client)))
        engine::logWarning("room: reply 8 names seat %u, which does not exist", reply.seat);
    Push(EMessage::UserJoined, reply.client.uid);
}

void GameRoom::OnSummaries(const _payload& payload) {
    Replies::PlayerSummaries reply;
    if (!Read(payload, reply) || !RoomMatches(reply.room)) return;
    // The summaries are replaced as a whole, and only after the room check, so a reply for another
    // room cannot wipe the ones already held.
    userInfo.Clear();
    userInfo.roomNumber = reply.room;
    // Entry i of games and entry i of lords describe the same player, so the loop stops at the
    // shorter list and adds to both together. With three games and two lords, two players are
    // stored and the lists stay aligned.
    for (std::size_t i = 0; i < reply.games.size() && i < reply.lords.size(); ++i) {
        const Replies::GameSummaryEntry& g = reply.games[i];
        auto game = std::make_shared<_ClientSimpleGameInfo>();
        game->uid = g.uid;
        game->soldiers = g.soldiers;
        game->diceId = static_cast<std::int16_t>(g.diceId);
        game->cupId = static_cast<std::int16_t>(g.cupId);
        game->cupLevel = static_cast<std::int16_t>(g.cupLevel);
        game->artifice = g.artifice;
        game->itemFlagA = g.itemFlagA;
        game->itemFlagB = g.itemFlagB;
        game->itemFlagC = g.itemFlagC;
        game->byteValue = g.byteValue;
        game->ownValue = g.ownValue;
        game->restCountA = g.restCountA;
        game->restCountB = g.restCountB;
        userInfo.games.push_back(std::move(game));

        const Replies::LordSummaryEntry& l = reply.lords[i];
        auto lord = std::make_shared<_ClientSimpleLordInfo>();
        lord->lordId = static_cast<std::int16_t>(l.lordId);
        lord->lordLevel = l.lordLevel;
        for (const Replies::GeneralEntry& general : l.generals)
            lord->generals.push_back(MakeGeneral(general));
        userInfo.lords.push_back(std::move(lord));
    }
}

// Collects the resumed players page by page. Until the last page only reconnectPlayers grows; the
// account, the lobby connection and the summaries are left alone, so an incomplete set has no
// effect on them.
void GameRoom::OnResumePlayers(const _payload& payload) {
    Replies::ResumePlayers reply;
    if (!Read(payload, reply)) return;
    for (const Replies::ResumePlayerEntry& entry : reply.entries) {
        auto player = std::make_shared<_ReconnectPlayerInfo>();
        player->uid = entry.uid;
        player->soldiers = entry.soldiers;
        player->totalSoldiers = entry.totalSoldiers;
        player->artifice = entry.artifice;
        player->itemFlagA = entry.itemFlagA;
        player->itemFlagB = entry.itemFlagB;
        player->itemFlagC = entry.itemFlagC;
        player->byteValue = entry.byteValue;
        player->passOutCount = entry.passOutCount;
        player->diceId = entry.diceId;
        player->cupId = entry.cupId;
        player->cupLevel = entry.cupLevel;
        player->tileX = entry.tileX;
        player->tileY = entry.tileY;
        player->shortA = entry.shortA;
        player->shortB = entry.shortB;
        player->ownValue = entry.ownValue;
        player->restCountA = entry.restCountA;
        player->restCountB = entry.restCountB;
        player->lordId = entry.lordId;
        player->lordLevel = entry.lordLevel;
        for (const Replies::GeneralEntry& general : entry.generals)
            player->generals.push_back(std::make_shared<_GeneralInfo>(MakeGeneral(general)));
        reconnectPlayers.push_back(std::move(player));
    }
    if (!reply.IsLastPage()) return;
    // The complete list shows that the rejoin has been answered, so the account's note of a
    // running match is cleared. The service may have no account, hence the null test.
    if (m_account != nullptr) m_account->ClearPlayingGameInfo();
    MessageManager::Instance()->DisconnectToLobbyServer();
    // Builds the same summaries a new match gets from OnSummaries, so readers of userInfo find one
    // form in both cases. The room number comes from roomInfo, because none is read from this
    // reply.
    userInfo.Clear();
    userInfo.roomNumber = roomInfo.roomNumber;
    // Walks the collected list, not the entries of this reply, which are just the last page: pages
    // of two and one players give three summaries.
    for (const auto& player : reconnectPlayers) {
        auto game = std::make_shared<_ClientSimpleGameInfo>();
        game->uid = player->uid;
        // The summary takes the total, not the present number. A player with soldiers 300 and
        // totalSoldiers 500 gets 500 here, while the 300 stays in the resume record. The artifice
        // is likewise set to 0 here and kept there.
        game->soldiers = player->totalSoldiers;
        game->diceId = static_cast<std::int16_t>(player->diceId);
        game->cupId = static_cast<std::int16_t>(player->cupId);
        game->cupLevel = static_cast<std::int16_t>(player->cupLevel);
        game->itemFlagA = player->itemFlagA;
        game->itemFlagB = player->itemFlagB;
        game->itemFlagC = player->itemFlagC;
        game->byteValue = static_cast<std::uint8_t>(player->byteValue);
        game->ownValue = player->ownValue;
        game->restCountA = player->restCountA;
        game->restCountB = player->restCountB;
        game->artifice = 0;
        userInfo.games.push_back(std::move(game));

        auto lord = std::make_shared<_ClientSimpleLordInfo>();
        lord->lordId = static_cast<std::int16_t>(player->lordId);
        lord->lordLevel = static_cast<std::int16_t>(player->lordLevel);
        for (const auto& general : player->generals) {
            // Copied by value so that zeroing the inventory id affects only the summary; the
            // general in the resume record keeps its own id.
            _GeneralInfo copy = *general;
            copy.inventoryId = 0;
            lord->generals.push_back(copy);
        }
        userInfo.lords.push_back(std::move(lord));
    }
}

void GameRoom::OnResumeFortresses(const _payload& payload) {
    Replies::ResumeFortresses reply;
    if (!Read(payload, reply)) return;
    for (const Replies::ResumeFortressEntry& entry : reply.entries) {
        auto fortress = std::make_shared<_ReconnectFortressInfo>();
        fortress->fortressId = entry.fortressId;
        fortress->owner = entry.owner;
        fortress->soldiers = entry.soldiers;
        fortress->size = entry.size;
        reconnectFortresses.push_back(std::move(fortress));
    }
    // Earlier pages only add fortresses. The header values are taken from the last page, and the
    // one Resume message is queued then, when the fortress list is complete.
    if (!reply.IsLastPage()) return;
    auto message = std::make_shared<Message>();
    message->kind = EMessage::Resume;
    message->value = reply.header[0];
    message->words[0] = reply.header[1];
    message->words[1] = reply.header[2];
    message->words[2] = reply.valueA;
    message->words[3] = reply.background;
    message->words[4] = reply.headerByte;
    message->words[5] = reply.poison;
    message->words[6] = reply.recruitingFortress;
    // These point at the service's own vectors, not at copies. The addresses hold as long as the
    // service lives, but Clear() empties the contents, so the receiver must read the lists before
    // that happens.
    message->reconnectPlayers = &reconnectPlayers;
    message->reconnectFortresses = &reconnectFortresses;
    PushMessage(std::move(message));
}

void GameRoom::OnLibraries(const _payload& payload, bool checkRoom) {
    Replies::Libraries reply;  // 118 and 123 share their layout
    if (!ReadShared(payload, reply)) return;
    if (checkRoom && !RoomMatches(reply.room)) return;
    // Page 1 starts the list afresh, so a list sent again replaces the old one instead of doubling
    // it; later pages append. The room check comes earlier so that another room's page 1 cannot
    // empty this list.
    if (reply.page == 1) libraryList.clear();
    for (const Replies::LibraryEntry& entry : reply.entries) {
        auto library = std::make_shared<_LibraryInfo>();
        library->libraryId = entry.libraryId;
        library->position = entry.position;
        library->value = entry.value;
        libraryList.push_back(std::move(library));
    }
    if (!reply.IsLastPage()) return;
    // Set only on the last page, so a partly received list never counts as complete. Libraries and
    // chests both call SignalBoardRecords when done, so either may arrive first.
    m_librariesIn = true;
    SignalBoardRecords();
}

void GameRoom::OnChests(const _payload& payload, bool checkRoom) {
    Replies::Chests reply;  // 141 and 142 share their layout
    if (!ReadShared(payload, reply)) return;
    if (checkRoom && !RoomMatches(reply.room)) return;
    // The chests come in a single payload without pages, so each reply replaces the whole list.
    treasureChestList.clear();
    for (const Replies::ChestEntry& entry : reply.chests) {
        // An entry with value 0 is not stored: from cell 4 with value 0 and cell 9 with value 2,
        // only cell 9 remains. The list may end up empty and still counts as received, so a board
        // without chests does not hold back the signal.
        if (entry.value == 0) continue;
        auto chest = std::make_shared<_TreasureChestList>();
        chest->cell = entry.cell;
        chest->value = entry.value;
        treasureChestList.push_back(std::move(chest));
    }
    m_chestsIn = true;
    SignalBoardRecords();
}

void GameRoom::OnInviteList(const _payload& payload) {
    Replies::InviteList reply;
    if (!Read(payload, reply)) return;
    for (const Replies::InviteEntry& entry : reply.entries) {
        auto friendInfo = std::make_shared<_InviteList>();
        friendInfo->uid = entry.uid;
        friendInfo->name = entry.name;
        friendInfo->inviteValue = entry.inviteValue;
        friendInfo->lordId = entry.lordId;
        inviteList.push_back(std::move(friendInfo));
    }
    // Earlier pages leave the command at InviteList, which is what lets the following pages
    // through the check in OnPayload. The status therefore turns to succeeded only when the whole
    // list is in.
    if (reply.IsLastPage()) SetDone(kSucceeded, 0);
}
