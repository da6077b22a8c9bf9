// Game-server requests as data: one structure per command, holding the command's arguments and its
// layout, written once as a template over PayloadWriter (the client's builders) and PayloadReader (the
// test servers' decoders).
//
// A request structure derives from RequestCommand, which gives it
//   static constexpr ServerProtocol::command_t kCommand   its command id (bytes 0-1)
//   static constexpr RequestServer kServer                 the connection it goes on
// and has
//   template <class IO> void Layout(IO& io)                its fields at their byte offsets
// Offsets are those of the payload; every byte a layout does not name is zero.
#pragma once

#include <string>
#include <vector>

#include "Common/Classes/Network/PayloadReader.h"
#include "Common/Classes/Network/PayloadWriter.h"
#include "Common/Classes/Network/ServerProtocol.h"

enum class RequestServer { Lobby, GameServer };

// The platform code that login requests carry.
constexpr int kRequestPlatformCode = 1;

// Fills payload with request. The writer reports refused fields and cut texts.
template <class Request>
void EncodeRequest(Request request, PayloadWriter& writer) {
    request.Layout(writer);
}

// Reads payload as request: false when its command id is not the request's, or a field lay outside the
// payload. Counts from the payload are cut to what fits (see PayloadReader).
template <class Request>
bool DecodeRequest(const ServerProtocol::_payload& payload, Request* request) {
    PayloadReader reader(payload);
    if (reader.Command() != Request::kCommand) return false;
    Request decoded{};
    decoded.Layout(reader);
    if (!reader.Ok()) return false;
    *request = decoded;
    return true;
}

// The command id and the connection of a request: the base of every request structure.
template <ServerProtocol::command_t C, RequestServer S>
struct RequestCommand {
    static constexpr ServerProtocol::command_t kCommand = C;
    static constexpr RequestServer kServer = S;
};

// Layouts shared by many commands.
namespace RequestShapes {

// 2 int32 uid.
template <ServerProtocol::command_t C, RequestServer S>
struct Uid : RequestCommand<C, S> {
    int uid = 0;
    template <class IO>
    void Layout(IO& io) {
        io.I32(2, uid);
    }
};

// 2 int32 uid; 6 int32 value.
template <ServerProtocol::command_t C, RequestServer S>
struct UidValue : RequestCommand<C, S> {
    int uid = 0;
    int value = 0;
    template <class IO>
    void Layout(IO& io) {
        io.I32(2, uid);
        io.I32(6, value);
    }
};

// 2 int32 uid; 6 int64 value.
template <ServerProtocol::command_t C, RequestServer S>
struct UidLong : RequestCommand<C, S> {
    int uid = 0;
    long long value = 0;
    template <class IO>
    void Layout(IO& io) {
        io.I32(2, uid);
        io.I64(6, value);
    }
};

// 2 int32 uid; 6 text[537].
template <ServerProtocol::command_t C, RequestServer S>
struct UidText : RequestCommand<C, S> {
    int uid = 0;
    std::string text;
    template <class IO>
    void Layout(IO& io) {
        io.I32(2, uid);
        io.Text(6, 537, text);
    }
};

// 2 text[541].
template <ServerProtocol::command_t C, RequestServer S>
struct Text : RequestCommand<C, S> {
    std::string text;
    template <class IO>
    void Layout(IO& io) {
        io.Text(2, 541, text);
    }
};

// 2 int32 uid; 6 int32 value; 10 uint8 byte.
template <ServerProtocol::command_t C, RequestServer S>
struct UidValueByte : RequestCommand<C, S> {
    int uid = 0;
    int value = 0;
    int byte = 0;
    template <class IO>
    void Layout(IO& io) {
        io.I32(2, uid);
        io.I32(6, value);
        io.U8(10, byte);
    }
};

// 2 int32 uid; 6 int32 a; 10 int32 b.
template <ServerProtocol::command_t C, RequestServer S>
struct UidTwoValues : RequestCommand<C, S> {
    int uid = 0;
    int a = 0;
    int b = 0;
    template <class IO>
    void Layout(IO& io) {
        io.I32(2, uid);
        io.I32(6, a);
        io.I32(10, b);
    }
};

// 2 int32 uid; 6 uint16 map; 8 uint8 number of players.
template <ServerProtocol::command_t C, RequestServer S>
struct MapPlayers : RequestCommand<C, S> {
    int uid = 0;
    int map = 0;
    int players = 0;
    template <class IO>
    void Layout(IO& io) {
        io.I32(2, uid);
        io.U16(6, map);
        io.U8(8, players);
    }
};

// 2 int32 uid; 6 int32 target; 10 uint8 number of materials; 11 one int32 per material.
template <ServerProtocol::command_t C, RequestServer S>
struct CountedMaterials : RequestCommand<C, S> {
    int uid = 0;
    int target = 0;
    std::vector<int> materials;
    template <class IO>
    void Layout(IO& io) {
        io.I32(2, uid);
        io.I32(6, target);
        io.CountedList(10, 11, 4, materials);
    }
};

// 2 int32 uid; 6 uint8 number of cards; 7 one int32 per card.
template <ServerProtocol::command_t C, RequestServer S>
struct CountedCards : RequestCommand<C, S> {
    int uid = 0;
    std::vector<int> cards;
    template <class IO>
    void Layout(IO& io) {
        io.I32(2, uid);
        io.CountedList(6, 7, 4, cards);
    }
};

// 2 int32 uid (or player); 6 int32 room.
template <ServerProtocol::command_t C, RequestServer S>
struct Room : RequestCommand<C, S> {
    int uid = 0;
    int room = 0;
    template <class IO>
    void Layout(IO& io) {
        io.I32(2, uid);
        io.I32(6, room);
    }
};

// 2 int32 uid (or player); 6 int32 room; 10 int32 value.
template <ServerProtocol::command_t C, RequestServer S>
struct RoomValue : RequestCommand<C, S> {
    int uid = 0;
    int room = 0;
    int value = 0;
    template <class IO>
    void Layout(IO& io) {
        io.I32(2, uid);
        io.I32(6, room);
        io.I32(10, value);
    }
};

// 2 int32 uid (or player); 6 int32 room; 10 uint8 value.
template <ServerProtocol::command_t C, RequestServer S>
struct RoomByte : RequestCommand<C, S> {
    int uid = 0;
    int room = 0;
    int value = 0;
    template <class IO>
    void Layout(IO& io) {
        io.I32(2, uid);
        io.I32(6, room);
        io.U8(10, value);
    }
};

// 2 int32 uid; 6 int32 room; 10 seven uint16 item slots.
template <ServerProtocol::command_t C, RequestServer S>
struct RoomItems : RequestCommand<C, S> {
    static constexpr std::size_t kSlots = 7;
    int uid = 0;
    int room = 0;
    std::vector<int> items;
    template <class IO>
    void Layout(IO& io) {
        io.I32(2, uid);
        io.I32(6, room);
        io.Slots(10, 2, kSlots, items);
    }
};

// 2 int32 player; 6 int32 room; 10 uint16 x; 12 uint16 y.
template <ServerProtocol::command_t C, RequestServer S>
struct RoomCell : RequestCommand<C, S> {
    int uid = 0;
    int room = 0;
    int x = 0;
    int y = 0;
    template <class IO>
    void Layout(IO& io) {
        io.I32(2, uid);
        io.I32(6, room);
        io.U16(10, x);
        io.U16(12, y);
    }
};

// 2 int32 player; 6 int32 room; 10 int32 target player; 14 uint16 x; 16 uint16 y.
template <ServerProtocol::command_t C, RequestServer S>
struct RoomTargetCell : RequestCommand<C, S> {
    int uid = 0;
    int room = 0;
    int target = 0;
    int x = 0;
    int y = 0;
    template <class IO>
    void Layout(IO& io) {
        io.I32(2, uid);
        io.I32(6, room);
        io.I32(10, target);
        io.U16(14, x);
        io.U16(16, y);
    }
};

}  // namespace RequestShapes

namespace Requests {
constexpr RequestServer kLobby = RequestServer::Lobby;
constexpr RequestServer kGameServer = RequestServer::GameServer;
}  // namespace Requests
