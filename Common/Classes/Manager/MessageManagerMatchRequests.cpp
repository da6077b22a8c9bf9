// The in-match request builders of the message manager.
#include "Common/Classes/Manager/MessageManager.h"
#include "Common/Classes/Network/Requests/MatchRequests.h"

// Sends what a player does during a match: dice, battles, fortress handling, artifices, casino and
// turn syncing. Apart from Recruit, each method addresses its request with a uid and a room, and
// the player argument, where there is one, is what fills uid. The remaining arguments are copied
// over and the request goes to SendRequest. No match state is read or changed here, so whether an
// action fits the current turn, and in which order the calls come, is up to the caller.
void MessageManager::DiceControl(int player, bool flag, int room, int a, int b) {
    Requests::DiceControl r;
    r.uid = player;
    r.room = room;
    // The flag is the second parameter, while in the other methods with a room the room takes that
    // place. Ints and bools convert silently, so DiceControl(7, 3, true, 1, 2) would compile and
    // send flag true and room 1.
    r.flag = flag;
    r.a = a;
    r.b = b;
    SendRequest(r, "DiceControl(player, flag, room, a, b)");
}

void MessageManager::Rest(int player, int room) {
    Requests::Rest r;
    r.uid = player;
    r.room = room;
    SendRequest(r, "Rest(player, room)");
}

void MessageManager::ManageFortress(int player, int room, int fortress, int size) {
    Requests::ManageFortress r;
    r.uid = player;
    r.room = room;
    r.fortress = fortress;
    r.size = size;
    SendRequest(r, "ManageFortress(player, room, fortress, size)");
}

// The fields are the same as in ManageFortress. Only the request type marks the call as coming
// after a battle, so the caller must pick the method that fits the situation.
void MessageManager::AfterBattleManageFortress(int player, int room, int fortress, int size) {
    Requests::AfterBattleManageFortress r;
    r.uid = player;
    r.room = room;
    r.fortress = fortress;
    r.size = size;
    SendRequest(r, "AfterBattleManageFortress(player, room, fortress, size)");
}

void MessageManager::TaxPayment(int player, int room, int choice) {
    Requests::TaxPayment r;
    r.uid = player;
    r.room = room;
    r.value = choice;
    SendRequest(r, "TaxPayment(player, room, choice)");
}

// This method, NormalBattle and SiegeBattle have the same parameters and fields and differ only in
// request type. The flag sits between two ints, so a change to the order must be made in step at
// the callers, as the compiler may accept a mismatch.
void MessageManager::ManToManBattle(int player, int room, int a, bool flag, int b) {
    Requests::ManToManBattle r;
    r.uid = player;
    r.room = room;
    r.a = a;
    r.flag = flag;
    r.b = b;
    SendRequest(r, "ManToManBattle(player, room, a, flag, b)");
}

void MessageManager::NormalBattle(int player, int room, int a, bool flag, int b) {
    Requests::NormalBattle r;
    r.uid = player;
    r.room = room;
    r.a = a;
    r.flag = flag;
    r.b = b;
    SendRequest(r, "NormalBattle(player, room, a, flag, b)");
}

void MessageManager::SiegeBattle(int player, int room, int a, bool flag, int b) {
    Requests::SiegeBattle r;
    r.uid = player;
    r.room = room;
    r.a = a;
    r.flag = flag;
    r.b = b;
    SendRequest(r, "SiegeBattle(player, room, a, flag, b)");
}

void MessageManager::CasinoStart(int player, int room) {
    Requests::CasinoStart r;
    r.uid = player;
    r.room = room;
    SendRequest(r, "CasinoStart(player, room)");
}

void MessageManager::Casino(int player, int room, short bowl) {
    Requests::Casino r;
    r.uid = player;
    r.room = room;
    // A wider number is narrowed to short at the call: with a 16-bit short, 70000 would arrive as
    // 4464.
    r.bowl = bowl;
    SendRequest(r, "Casino(player, room, bowl)");
}

void MessageManager::Library(int player, int room) {
    Requests::Library r;
    r.uid = player;
    r.room = room;
    SendRequest(r, "Library(player, room)");
}

void MessageManager::ChangeArtifice(int player, int room, bool replace) {
    Requests::ChangeArtifice r;
    r.uid = player;
    r.room = room;
    r.replace = replace;
    SendRequest(r, "ChangeArtifice(player, room, replace)");
}

void MessageManager::UseArtifice(int player, int room, int artifice, bool flag) {
    Requests::UseArtifice r;
    r.uid = player;
    r.room = room;
    r.flag = flag;
    r.artifice = artifice;
    SendRequest(r, "UseArtifice(player, room, artifice, flag)");
}

// Not using the bluff is a request of its own, without a yes-or-no field. DoNotUseImpregnable
// works the same way.
void MessageManager::DoNotUseBluff(int player, int room) {
    Requests::DoNotUseBluff r;
    r.uid = player;
    r.room = room;
    SendRequest(r, "DoNotUseBluff(player, room)");
}

void MessageManager::DoNotUseImpregnable(int player, int room) {
    Requests::DoNotUseImpregnable r;
    r.uid = player;
    r.room = room;
    SendRequest(r, "DoNotUseImpregnable(player, room)");
}

// Carries just the player and room, while a, flag and b travel with SiegeBattle. This code keeps
// no link between the two calls.
void MessageManager::SiegeBattleStart(int player, int room) {
    Requests::SiegeBattleStart r;
    r.uid = player;
    r.room = room;
    SendRequest(r, "SiegeBattleStart(player, room)");
}

// The coordinates are not compared with any map bounds here. ArtificeWarp, ArtificeUpgradeFortress
// and ArtificeRecruitingFortress use the same layout, so the request type alone decides what
// happens at x and y.
void MessageManager::MapWarp(int player, int room, int x, int y) {
    Requests::MapWarp r;
    r.uid = player;
    r.room = room;
    r.x = x;
    r.y = y;
    SendRequest(r, "MapWarp(player, room, x, y)");
}

void MessageManager::ArtificeWarp(int player, int room, int x, int y) {
    Requests::ArtificeWarp r;
    r.uid = player;
    r.room = room;
    r.x = x;
    r.y = y;
    SendRequest(r, "ArtificeWarp(player, room, x, y)");
}

void MessageManager::ArtificeUpgradeFortress(int player, int room, int x, int y) {
    Requests::ArtificeUpgradeFortress r;
    r.uid = player;
    r.room = room;
    r.x = x;
    r.y = y;
    SendRequest(r, "ArtificeUpgradeFortress(player, room, x, y)");
}

void MessageManager::ArtificeRecruitingFortress(int player, int room, int x, int y) {
    Requests::ArtificeRecruitingFortress r;
    r.uid = player;
    r.room = room;
    r.x = x;
    r.y = y;
    SendRequest(r, "ArtificeRecruitingFortress(player, room, x, y)");
}

// The target goes into value here and in ArtificeGeneralDisease and ArtificePassOut.
// ArtificeTakeFortress and ArtificeDegradeFortress also send coordinates and have a field named
// target instead.
void MessageManager::ArtificeSteal(int player, int room, int target) {
    Requests::ArtificeSteal r;
    r.uid = player;
    r.room = room;
    r.value = target;
    SendRequest(r, "ArtificeSteal(player, room, target)");
}

void MessageManager::ArtificeGeneralDisease(int player, int room, int target) {
    Requests::ArtificeGeneralDisease r;
    r.uid = player;
    r.room = room;
    r.value = target;
    SendRequest(r, "ArtificeGeneralDisease(player, room, target)");
}

void MessageManager::ArtificePassOut(int player, int room, int target) {
    Requests::ArtificePassOut r;
    r.uid = player;
    r.room = room;
    r.value = target;
    SendRequest(r, "ArtificePassOut(player, room, target)");
}

void MessageManager::ArtificeTakeFortress(int player, int room, int target, int x, int y) {
    Requests::ArtificeTakeFortress r;
    r.uid = player;
    r.room = room;
    r.target = target;
    r.x = x;
    r.y = y;
    SendRequest(r, "ArtificeTakeFortress(player, room, target, x, y)");
}

void MessageManager::ArtificeDegradeFortress(int player, int room, int target, int x, int y) {
    Requests::ArtificeDegradeFortress r;
    r.uid = player;
    r.room = room;
    r.target = target;
    r.x = x;
    r.y = y;
    SendRequest(r, "ArtificeDegradeFortress(player, room, target, x, y)");
}

// The own position comes before the enemy's, and x before y. For own (2, 3) and enemy (5, 1) the
// last four arguments are 2, 3, 5, 1; exchanging the pairs still compiles but reverses the roles.
void MessageManager::ArtificeSwapFortress(int player, int room, int ownX, int ownY, int enemyX, int enemyY) {
    Requests::ArtificeSwapFortress r;
    r.uid = player;
    r.room = room;
    r.ownX = ownX;
    r.ownY = ownY;
    r.enemyX = enemyX;
    r.enemyY = enemyY;
    SendRequest(r, "ArtificeSwapFortress(player, room, ownX, ownY, enemyX, enemyY)");
}

void MessageManager::SyncTurn(int player, int room) {
    Requests::SyncTurn r;
    r.uid = player;
    r.room = room;
    SendRequest(r, "SyncTurn(player, room)");
}

void MessageManager::ReplayUser(int uid, int room) {
    Requests::ReplayUser r;
    r.uid = uid;
    r.room = room;
    SendRequest(r, "ReplayUser(uid, room)");
}

void MessageManager::Betting(int uid, int room, int bet) {
    Requests::Betting r;
    r.uid = uid;
    r.room = room;
    r.value = bet;
    SendRequest(r, "Betting(uid, room, bet)");
}

void MessageManager::Emoticon(int uid, int room, unsigned char emoticon) {
    Requests::Emoticon r;
    r.uid = uid;
    r.room = room;
    // The parameter type limits this to 0 to 255, so a caller's 256 would already have become 0.
    r.value = emoticon;
    SendRequest(r, "Emoticon(uid, room, emoticon)");
}

void MessageManager::GoodByeSync(int player, int room) {
    Requests::GoodByeSync r;
    r.uid = player;
    r.room = room;
    SendRequest(r, "GoodByeSync(player, room)");
}

// Neither uid nor room is set in this request. The four numbers go into the fields of the same
// letters, so their order is all that tells them apart: Recruit(1, 2, 3, 4) sends 1 in a and 4 in
// d.
void MessageManager::Recruit(int a, int b, int c, int d) {
    Requests::Recruit r;
    r.a = a;
    r.b = b;
    r.c = c;
    r.d = d;
    SendRequest(r, "Recruit(a, b, c, d)");
}
