// The game server's replies and pushes about rooms (admission, seats, ready flags, the start of a match and
// the records a match or a resumed match is built from), as layouts shared by the room service's decoding
// (GameRoom) and the loopback game server's encoding (tests/Support/).
//
// All integers are little-endian; "int32 at n" is bytes n to n + 3 of the 543-byte payload. Texts are
// zero-terminated inside their field. Records inside a reply are laid out from their own first byte.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Common/Classes/Network/Replies/AccountReplies.h"
#include "Common/Classes/Network/Replies/ReplyLayout.h"

namespace Replies {

// ---- records inside the room replies

// 83 bytes, the same in replies 7 and 8: int32 uid 0; name text[65] 4; owner 69; ready 70; flag 71;
// uint16 value 73; uint8 profile value 79; country text[3] 80.
struct ClientEntry {
    static constexpr std::size_t kWidth = 83;
    std::int32_t uid = 0;
    std::string name;
    bool owner = false;
    bool ready = false;
    bool flag = false;
    std::uint16_t value = 0;
    std::uint8_t profileValue = 0;
    std::string country;
    template <class IO>
    void Layout(IO& io) {
        io.I32(0, uid);
        io.Text(4, 65, name);
        io.Flag(69, owner);
        io.Flag(70, ready);
        io.Flag(71, flag);
        io.U16(73, value);
        io.U8(79, profileValue);
        io.Text(80, 3, country);
    }
};

// 14 bytes, one general of a lord summary or of a resumed player: int32 inventory id 0; uint16 general
// id 4; abilities A-D one byte each at 6-9; flag A 10; value A 11; value B 12; flag B 13.
struct GeneralEntry {
    static constexpr std::size_t kWidth = 14;
    std::int32_t inventoryId = 0;
    std::uint16_t generalId = 0;
    std::uint8_t abilities[4] = {};
    bool flagA = false;
    std::uint8_t valueA = 0;
    std::uint8_t valueB = 0;
    bool flagB = false;
    template <class IO>
    void Layout(IO& io) {
        io.I32(0, inventoryId);
        io.U16(4, generalId);
        for (std::size_t k = 0; k < 4; ++k)
            io.U8(6 + k, abilities[k]);
        io.Flag(10, flagA);
        io.U8(11, valueA);
        io.U8(12, valueB);
        io.Flag(13, flagB);
    }
};

// The five generals of a record, from its own offset.
template <class IO>
void GeneralEntries(IO& io, std::size_t first, std::vector<GeneralEntry>& generals) {
    io.FixedRecords(first, GeneralEntry::kWidth, 5, generals);
}

// 29 bytes, a player's match summary: int32 uid 0; int32 soldiers 4; uint16 dice 12; uint16 cup 14;
// uint16 cup level 16; uint8 artifice 18; item flags A, B, C at 19, 20, 21; uint8 value 22; int32 own
// value 23; rest counts A and B at 27 and 28.
struct GameSummaryEntry {
    static constexpr std::size_t kWidth = 29;
    std::int32_t uid = 0;
    std::int32_t soldiers = 0;
    std::uint16_t diceId = 0;
    std::uint16_t cupId = 0;
    std::uint16_t cupLevel = 0;
    std::uint8_t artifice = 0;
    std::uint8_t itemFlagA = 0;
    std::uint8_t itemFlagB = 0;
    std::uint8_t itemFlagC = 0;
    std::uint8_t byteValue = 0;
    std::int32_t ownValue = 0;
    std::uint8_t restCountA = 0;
    std::uint8_t restCountB = 0;
    template <class IO>
    void Layout(IO& io) {
        io.I32(0, uid);
        io.I32(4, soldiers);
        io.U16(12, diceId);
        io.U16(14, cupId);
        io.U16(16, cupLevel);
        io.U8(18, artifice);
        io.U8(19, itemFlagA);
        io.U8(20, itemFlagB);
        io.U8(21, itemFlagC);
        io.U8(22, byteValue);
        io.I32(23, ownValue);
        io.U8(27, restCountA);
        io.U8(28, restCountB);
    }
};

// 93 bytes, a player's lord and deck: uint16 lord id 0; uint8 lord level 9; five generals from 23.
struct LordSummaryEntry {
    static constexpr std::size_t kWidth = 93;
    std::uint16_t lordId = 0;
    std::uint8_t lordLevel = 0;
    std::vector<GeneralEntry> generals;
    template <class IO>
    void Layout(IO& io) {
        io.U16(0, lordId);
        io.U8(9, lordLevel);
        GeneralEntries(io, 23, generals);
    }
};

// 115 bytes, a player of a match being resumed: int32 uid 0; int32 soldiers 4; int32 total soldiers 8;
// uint16 artifice 12; item flags A, B, C at 14, 15, 16; uint8 value 17; int32 pass-out count 18; uint16
// dice 22, cup 24, cup level 26; int16 tile x 28, tile y 30, short A 32, short B 34; int32 own value 36;
// rest counts A and B at 40 and 41; uint16 lord id 42; uint8 lord level 44; five generals from 45.
struct ResumePlayerEntry {
    static constexpr std::size_t kWidth = 115;
    std::int32_t uid = 0;
    std::int32_t soldiers = 0;
    std::int32_t totalSoldiers = 0;
    std::uint16_t artifice = 0;
    std::uint8_t itemFlagA = 0;
    std::uint8_t itemFlagB = 0;
    std::uint8_t itemFlagC = 0;
    std::uint8_t byteValue = 0;
    std::int32_t passOutCount = 0;
    std::uint16_t diceId = 0;
    std::uint16_t cupId = 0;
    std::uint16_t cupLevel = 0;
    std::int16_t tileX = 0;
    std::int16_t tileY = 0;
    std::int16_t shortA = 0;
    std::int16_t shortB = 0;
    std::int32_t ownValue = 0;
    std::uint8_t restCountA = 0;
    std::uint8_t restCountB = 0;
    std::uint16_t lordId = 0;
    std::uint8_t lordLevel = 0;
    std::vector<GeneralEntry> generals;
    template <class IO>
    void Layout(IO& io) {
        io.I32(0, uid);
        io.I32(4, soldiers);
        io.I32(8, totalSoldiers);
        io.U16(12, artifice);
        io.U8(14, itemFlagA);
        io.U8(15, itemFlagB);
        io.U8(16, itemFlagC);
        io.U8(17, byteValue);
        io.I32(18, passOutCount);
        io.U16(22, diceId);
        io.U16(24, cupId);
        io.U16(26, cupLevel);
        io.I16(28, tileX);
        io.I16(30, tileY);
        io.I16(32, shortA);
        io.I16(34, shortB);
        io.I32(36, ownValue);
        io.U8(40, restCountA);
        io.U8(41, restCountB);
        io.U16(42, lordId);
        io.U8(44, lordLevel);
        GeneralEntries(io, 45, generals);
    }
};

// 13 bytes, a fortress of a match being resumed: int32 fortress id 0; int32 owner 4; int32 soldiers 8;
// uint8 size 12.
struct ResumeFortressEntry {
    static constexpr std::size_t kWidth = 13;
    std::int32_t fortressId = 0;
    std::int32_t owner = 0;
    std::int32_t soldiers = 0;
    std::uint8_t size = 0;
    template <class IO>
    void Layout(IO& io) {
        io.I32(0, fortressId);
        io.I32(4, owner);
        io.I32(8, soldiers);
        io.U8(12, size);
    }
};

// 8 bytes, a library of the board: int32 library id 0; int16 position 4 (1-based); int16 value 6.
struct LibraryEntry {
    static constexpr std::size_t kWidth = 8;
    std::int32_t libraryId = 0;
    std::int16_t position = 0;
    std::int16_t value = 0;
    template <class IO>
    void Layout(IO& io) {
        io.I32(0, libraryId);
        io.I16(4, position);
        io.I16(6, value);
    }
};

// 6 bytes, a treasure chest of the board: int32 cell index 0; uint16 value 4 (0 = no chest).
struct ChestEntry {
    static constexpr std::size_t kWidth = 6;
    std::int32_t cell = 0;
    std::uint16_t value = 0;
    template <class IO>
    void Layout(IO& io) {
        io.I32(0, cell);
        io.U16(4, value);
    }
};

// 41 bytes, a friend who may be invited: int32 uid 0; name text[31] 4; int32 invite value 35; uint16
// lord id 39.
struct InviteEntry {
    static constexpr std::size_t kWidth = 41;
    std::int32_t uid = 0;
    std::string name;
    std::int32_t inviteValue = 0;
    std::uint16_t lordId = 0;
    template <class IO>
    void Layout(IO& io) {
        io.I32(0, uid);
        io.Text(4, 31, name);
        io.I32(35, inviteValue);
        io.U16(39, lordId);
    }
};

// ---- the replies

// 0, 4, 5: the answer to a quick match, a room creation and a join; 2 at 2 is a refusal (success comes as
// reply 7).
using QuickMatchAnswer = Code<0>;
using CreateRoomAnswer = Code<4>;
using JoinRoomAnswer = Code<5>;
// 2: int32 uid at 2, the account the game server has accepted.
using Authorized = Code<2>;
// 3 (a user left), 10 (the owner changed), 11 (ready), 12 (no longer ready): int32 uid 2; int32 room 6.
using UserLeft = UidValue<3>;
using OwnerChanged = UidValue<10>;
using UserReady = UidValue<11>;
using UserUnready = UidValue<12>;
// 13: every ready flag cleared; int32 room 2.
using ReadyCleared = Value<13, 2>;
// 17: int32 value 2.
using RoomValue17 = Value<17, 2>;
// 36: the generic result; int32 sub-code 2.
using GenericResult = Code<36>;
// 110, the pre-game artifice bought: GameArtificeBought of the account's replies (the same layout).

// A reply with int32 room 2 and int32 value 6: 14 (loading starts; the match option), 16 (the first
// player's uid).
template <ServerProtocol::command_t C>
struct RoomAndValue : ReplyCommand<C> {
    std::int32_t room = 0;
    std::int32_t value = 0;
    template <class IO>
    void Layout(IO& io) {
        io.I32(2, room);
        io.I32(6, value);
    }
};
using LoadingStarts = RoomAndValue<14>;
using FirstPlayer = RoomAndValue<16>;

// 7, the room: int32 room 2; uint8 pre-game artifice 6; uint8 option 7; int32 entry count 8; client
// entries of 83 bytes from 12 (at most four); uint16 seat number (1-4) of entry i at 344 + 2i; int32 map
// id 352 (the table's map id + 100).
struct RoomInfo : ReplyCommand<7> {
    static constexpr std::size_t kMaxEntries = 4;
    std::int32_t room = 0;
    std::uint8_t gameArtifice = 0;
    std::uint8_t option = 0;
    std::int32_t entryCount = 0;  // as sent; the entries read are cut to four
    std::vector<ClientEntry> clients;
    std::array<std::uint16_t, kMaxEntries> seats{};
    std::int32_t mapId = 0;
    // The entries the count names that the reply can hold.
    std::size_t Entries() const {
        return static_cast<std::size_t>(std::clamp<std::int32_t>(entryCount, 0, kMaxEntries));
    }
    template <class IO>
    void Layout(IO& io) {
        io.I32(2, room);
        io.U8(6, gameArtifice);
        io.U8(7, option);
        io.I32(8, entryCount);
        io.FixedRecords(12, ClientEntry::kWidth, Entries(), clients);
        for (std::size_t k = 0; k < kMaxEntries; ++k)
            io.U16(344 + 2 * k, seats[k]);
        io.I32(352, mapId);
    }
};

// 8, a user joined: the client entry at 2; uint16 seat number (1-4) at 85.
struct UserJoined : ReplyCommand<8> {
    ClientEntry client;
    std::uint16_t seat = 0;
    template <class IO>
    void Layout(IO& io) {
        io.Entry(2, client);
        io.U16(85, seat);
    }
};

// 37, the players' summaries: int32 room 2; uint8 count 6 (at most four are read); game summaries of 29
// bytes from 7; lord summaries of 93 bytes from 123, in the same order.
struct PlayerSummaries : ReplyCommand<37> {
    static constexpr std::size_t kMaxEntries = 4;
    std::int32_t room = 0;
    std::uint8_t count = 0;
    std::vector<GameSummaryEntry> games;
    std::vector<LordSummaryEntry> lords;
    std::size_t Entries() const { return std::min<std::size_t>(count, kMaxEntries); }
    template <class IO>
    void Layout(IO& io) {
        io.I32(2, room);
        io.U8(6, count);
        io.FixedRecords(7, GameSummaryEntry::kWidth, Entries(), games);
        io.FixedRecords(123, LordSummaryEntry::kWidth, Entries(), lords);
    }
};

// 108, a page of the players of a match being resumed (paged from byte 2, 115-byte entries from 5).
using ResumePlayers = PagedList<108, ResumePlayerEntry, ResumePlayerEntry::kWidth>;

// 109, a page of the fortresses of a match being resumed, with the header: uint8 values at 2, 3, 4;
// int32 value A 5; int32 background image 9; uint8 value 13; int32 poison state 14; int32 recruiting
// fortress 18; uint8 pages 22, page 23, entries 24; 13-byte fortress entries from 25.
struct ResumeFortresses : ReplyCommand<109> {
    static constexpr std::size_t kFirstEntry = 25;
    std::uint8_t header[3] = {};
    std::int32_t valueA = 0;
    std::int32_t background = 0;
    std::uint8_t headerByte = 0;
    std::int32_t poison = 0;
    std::int32_t recruitingFortress = 0;
    int pages = 0;
    int page = 0;
    std::vector<ResumeFortressEntry> entries;
    bool IsLastPage() const { return page == pages; }
    template <class IO>
    void Layout(IO& io) {
        for (std::size_t k = 0; k < 3; ++k)
            io.U8(2 + k, header[k]);
        io.I32(5, valueA);
        io.I32(9, background);
        io.U8(13, headerByte);
        io.I32(14, poison);
        io.I32(18, recruitingFortress);
        io.U8(22, pages);
        io.U8(23, page);
        io.Records(24, 1, kFirstEntry, ResumeFortressEntry::kWidth, entries);
    }
};

// 118 and 123, a page of the board's libraries: int32 room 2; uint8 pages 6, page 7, entries 8; 8-byte
// entries from 9.
template <ServerProtocol::command_t C>
struct LibraryPage : ReplyCommand<C> {
    static constexpr std::size_t kFirstEntry = 9;
    std::int32_t room = 0;
    int pages = 0;
    int page = 0;
    std::vector<LibraryEntry> entries;
    bool IsLastPage() const { return page == pages; }
    template <class IO>
    void Layout(IO& io) {
        io.I32(2, room);
        io.U8(6, pages);
        io.U8(7, page);
        io.Records(8, 1, kFirstEntry, LibraryEntry::kWidth, entries);
    }
};
using RoomLibraries = LibraryPage<118>;
using Libraries = LibraryPage<123>;

// 141 and 142, the board's treasure chests: int32 room 2; four 6-byte entries from 6.
template <ServerProtocol::command_t C>
struct ChestSlots : ReplyCommand<C> {
    static constexpr std::size_t kSlots = 4;
    std::int32_t room = 0;
    std::vector<ChestEntry> chests;
    template <class IO>
    void Layout(IO& io) {
        io.I32(2, room);
        io.FixedRecords(6, ChestEntry::kWidth, kSlots, chests);
    }
};
using RoomChests = ChestSlots<141>;
using Chests = ChestSlots<142>;

// 202, a room emoticon: int32 uid 2; int32 room 6; uint8 emoticon 10.
struct RoomEmoticon : ReplyCommand<202> {
    std::int32_t uid = 0;
    std::int32_t room = 0;
    std::uint8_t emoticon = 0;
    template <class IO>
    void Layout(IO& io) {
        io.I32(2, uid);
        io.I32(6, room);
        io.U8(10, emoticon);
    }
};

// 235, a page of the friends who may be invited (paged from byte 2, 41-byte entries from 5).
using InviteList = PagedList<235, InviteEntry, InviteEntry::kWidth>;

}  // namespace Replies
