// Requests of the game server: admission, rooms, preparation and loading.
#pragma once

#include "Common/Classes/Network/Requests/RequestLayout.h"

namespace Requests {

using AuthorizeGameServer = RequestShapes::UidText<2, kGameServer>;  // 6 text[537] session key
using QuickMatch = RequestShapes::MapPlayers<0, kGameServer>;        // map = the table's map id + 100
using QuickMatchUnify = RequestShapes::MapPlayers<239, kGameServer>;
using CreateRoom = RequestShapes::MapPlayers<4, kGameServer>;
using JoinRoom = RequestShapes::RoomValue<5, kGameServer>;  // 10 int32 room key

// 104: 2 int32 uid; 6 int32 room; 10 int32 invited friend; 14 int32 invitation value.
struct InviteGameFiend : RequestCommand<104, kGameServer> {
    int uid = 0;
    int room = 0;
    int friendUid = 0;
    int value = 0;
    template <class IO>
    void Layout(IO& io) {
        io.I32(2, uid);
        io.I32(6, room);
        io.I32(10, friendUid);
        io.I32(14, value);
    }
};

using RequestInviteList = RequestShapes::Room<235, kGameServer>;
using ReadyForGame = RequestShapes::RoomItems<11, kGameServer>;
using UnreadyForGame = RequestShapes::Room<12, kGameServer>;
using BuyGameArtifice = RequestShapes::Room<110, kGameServer>;
using RoomEmoticon = RequestShapes::RoomByte<202, kGameServer>;  // 10 uint8 emoticon
using StartLoading = RequestShapes::RoomItems<14, kGameServer>;
using FinishLoading = RequestShapes::Room<15, kGameServer>;
using LeaveGame = RequestShapes::Room<6, kGameServer>;

}  // namespace Requests
