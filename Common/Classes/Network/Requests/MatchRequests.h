// Requests of the game server during a match: one per decision of the local player. The first field is
// the acting player's id (the account's uid for ReplayUser, Betting and Emoticon), the second the room.
#pragma once

#include "Common/Classes/Network/Requests/RequestLayout.h"

namespace Requests {

// 40: 2 int32 player; 6 int32 room; 10 flag; 11 int32 a; 15 uint8 b.
struct DiceControl : RequestCommand<40, kGameServer> {
    int uid = 0;
    int room = 0;
    bool flag = false;
    int a = 0;
    int b = 0;
    template <class IO>
    void Layout(IO& io) {
        io.I32(2, uid);
        io.I32(6, room);
        io.Flag(10, flag);
        io.I32(11, a);
        io.U8(15, b);
    }
};

using Rest = RequestShapes::Room<52, kGameServer>;

// 42 and 147: 2 int32 player; 6 int32 room; 10 int32 fortress; 14 uint8 size.
template <ServerProtocol::command_t C>
struct FortressSize : RequestCommand<C, kGameServer> {
    int uid = 0;
    int room = 0;
    int fortress = 0;
    int size = 0;
    template <class IO>
    void Layout(IO& io) {
        io.I32(2, uid);
        io.I32(6, room);
        io.I32(10, fortress);
        io.U8(14, size);
    }
};
using ManageFortress = FortressSize<42>;
using AfterBattleManageFortress = FortressSize<147>;

using TaxPayment = RequestShapes::RoomValue<44, kGameServer>;  // 10 int32 payment choice

// 46, 48 and 50: 2 int32 player; 6 int32 room; 10 int32 a; 14 flag; 15 int32 b.
template <ServerProtocol::command_t C>
struct BattleChoice : RequestCommand<C, kGameServer> {
    int uid = 0;
    int room = 0;
    int a = 0;
    bool flag = false;
    int b = 0;
    template <class IO>
    void Layout(IO& io) {
        io.I32(2, uid);
        io.I32(6, room);
        io.I32(10, a);
        io.Flag(14, flag);
        io.I32(15, b);
    }
};
using ManToManBattle = BattleChoice<46>;
using NormalBattle = BattleChoice<48>;
using SiegeBattle = BattleChoice<50>;

using CasinoStart = RequestShapes::Room<84, kGameServer>;

// 64: 2 int32 player; 6 int32 room; 10 uint16 bowl.
struct Casino : RequestCommand<64, kGameServer> {
    int uid = 0;
    int room = 0;
    int bowl = 0;
    template <class IO>
    void Layout(IO& io) {
        io.I32(2, uid);
        io.I32(6, room);
        io.U16(10, bowl);
    }
};

using Library = RequestShapes::Room<66, kGameServer>;

// 92: 2 int32 player; 6 int32 room; 10 flag replace.
struct ChangeArtifice : RequestCommand<92, kGameServer> {
    int uid = 0;
    int room = 0;
    bool replace = false;
    template <class IO>
    void Layout(IO& io) {
        io.I32(2, uid);
        io.I32(6, room);
        io.Flag(10, replace);
    }
};

// 94: 2 int32 player; 6 int32 room; 10 flag; 11 uint16 artifice.
struct UseArtifice : RequestCommand<94, kGameServer> {
    int uid = 0;
    int room = 0;
    bool flag = false;
    int artifice = 0;
    template <class IO>
    void Layout(IO& io) {
        io.I32(2, uid);
        io.I32(6, room);
        io.Flag(10, flag);
        io.U16(11, artifice);
    }
};

using DoNotUseBluff = RequestShapes::Room<153, kGameServer>;
using DoNotUseImpregnable = RequestShapes::Room<155, kGameServer>;
using SiegeBattleStart = RequestShapes::Room<154, kGameServer>;
using MapWarp = RequestShapes::RoomCell<158, kGameServer>;
using ArtificeWarp = RequestShapes::RoomCell<87, kGameServer>;
using ArtificeUpgradeFortress = RequestShapes::RoomCell<125, kGameServer>;
using ArtificeRecruitingFortress = RequestShapes::RoomCell<257, kGameServer>;
using ArtificeSteal = RequestShapes::RoomValue<89, kGameServer>;  // 10 int32 target player
using ArtificeGeneralDisease = RequestShapes::RoomValue<96, kGameServer>;
using ArtificePassOut = RequestShapes::RoomValue<98, kGameServer>;
using ArtificeTakeFortress = RequestShapes::RoomTargetCell<100, kGameServer>;
using ArtificeDegradeFortress = RequestShapes::RoomTargetCell<213, kGameServer>;

// 127: 2 int32 player; 6 int32 room; 10 uint16 own x; 12 uint16 own y; 14 uint16 enemy x; 16 uint16 enemy y.
struct ArtificeSwapFortress : RequestCommand<127, kGameServer> {
    int uid = 0;
    int room = 0;
    int ownX = 0, ownY = 0, enemyX = 0, enemyY = 0;
    template <class IO>
    void Layout(IO& io) {
        io.I32(2, uid);
        io.I32(6, room);
        io.U16(10, ownX);
        io.U16(12, ownY);
        io.U16(14, enemyX);
        io.U16(16, enemyY);
    }
};

using SyncTurn = RequestShapes::Room<102, kGameServer>;
using ReplayUser = RequestShapes::Room<107, kGameServer>;
using Betting = RequestShapes::RoomValue<143, kGameServer>;  // 10 int32 bet
using Emoticon = RequestShapes::RoomByte<145, kGameServer>;  // 10 uint8 emoticon
using GoodByeSync = RequestShapes::Room<203, kGameServer>;

// 62: 2 int32 a; 6 int32 b; 10 int32 d; 14 int32 c (the fourth argument before the third).
struct Recruit : RequestCommand<62, kGameServer> {
    int a = 0, b = 0, c = 0, d = 0;
    template <class IO>
    void Layout(IO& io) {
        io.I32(2, a);
        io.I32(6, b);
        io.I32(10, d);
        io.I32(14, c);
    }
};

}  // namespace Requests
