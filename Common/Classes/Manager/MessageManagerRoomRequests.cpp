// The game-server room request builders of the message manager.
#include "Common/Classes/Manager/MessageManager.h"
#include "Common/Classes/Network/Requests/RoomRequests.h"

// Like the other builders here, this fills a local request object and gives it to SendRequest with
// a fixed text that names the call. Nothing is checked first, so uid and key go into the request
// as the caller gave them.
void MessageManager::AuthorizeGameServer(int uid, const std::string& key) {
    Requests::AuthorizeGameServer r;
    r.uid = uid;
    r.text = key;
    // The text holds the parameter names and not their values, so the key itself does not appear
    // in it.
    SendRequest(r, "AuthorizeGameServer(uid, key)");
}

void MessageManager::QuickMatch(int uid, int map, unsigned char players) {
    Requests::QuickMatch r;
    r.uid = uid;
    r.map = map;
    r.players = players;
    SendRequest(r, "QuickMatch(uid, map, players)");
}

// Fills the same three fields as QuickMatch; the request type and the text are what tell the two
// apart.
void MessageManager::QuickMatchUnify(int uid, int map, unsigned char players) {
    Requests::QuickMatchUnify r;
    r.uid = uid;
    r.map = map;
    r.players = players;
    SendRequest(r, "QuickMatchUnify(uid, map, players)");
}

void MessageManager::CreateRoom(int uid, int map, unsigned char players) {
    Requests::CreateRoom r;
    r.uid = uid;
    r.map = map;
    r.players = players;
    SendRequest(r, "CreateRoom(uid, map, players)");
}

void MessageManager::JoinRoom(int uid, int room, unsigned int key) {
    Requests::JoinRoom r;
    r.uid = uid;
    r.room = room;
    // The cast to int keeps the 32 bits of the key, so a key above 2147483647 is stored as a
    // negative number: 4294967295 becomes -1. Code that reads value back as a key has to cast it
    // to unsigned int again.
    r.value = static_cast<int>(key);
    SendRequest(r, "JoinRoom(uid, room, key)");
}

void MessageManager::InviteGameFiend(int uid, int room, int friendUid, int value) {
    Requests::InviteGameFiend r;
    r.uid = uid;
    r.room = room;
    r.friendUid = friendUid;
    r.value = value;
    SendRequest(r, "InviteGameFiend(uid, room, friendUid, value)");
}

void MessageManager::RequestInviteList(int uid, int room) {
    Requests::RequestInviteList r;
    r.uid = uid;
    r.room = room;
    SendRequest(r, "RequestInviteList(uid, room)");
}

void MessageManager::ReadyForGame(int uid, int room, const std::vector<int>& items) {
    Requests::ReadyForGame r;
    r.uid = uid;
    r.room = room;
    r.items = items;
    SendRequest(r, "ReadyForGame(uid, room, items)");
}

void MessageManager::UnreadyForGame(int uid, int room) {
    Requests::UnreadyForGame r;
    r.uid = uid;
    r.room = room;
    SendRequest(r, "UnreadyForGame(uid, room)");
}

void MessageManager::BuyGameArtifice(int uid, int room) {
    Requests::BuyGameArtifice r;
    r.uid = uid;
    r.room = room;
    SendRequest(r, "BuyGameArtifice(uid, room)");
}

void MessageManager::RoomEmoticon(int uid, int room, unsigned char emoticon) {
    Requests::RoomEmoticon r;
    r.uid = uid;
    r.room = room;
    // The parameter type limits the emoticon to 0 to 255 before it reaches value.
    r.value = emoticon;
    SendRequest(r, "RoomEmoticon(uid, room, emoticon)");
}

// Fills the same fields as ReadyForGame, so a change to how items are given touches both builders.
void MessageManager::StartLoading(int uid, int room, const std::vector<int>& items) {
    Requests::StartLoading r;
    r.uid = uid;
    r.room = room;
    r.items = items;
    SendRequest(r, "StartLoading(uid, room, items)");
}

void MessageManager::FinishLoading(int uid, int room) {
    Requests::FinishLoading r;
    r.uid = uid;
    r.room = room;
    SendRequest(r, "FinishLoading(uid, room)");
}

void MessageManager::LeaveGame(int uid, int room) {
    Requests::LeaveGame r;
    r.uid = uid;
    r.room = room;
    SendRequest(r, "LeaveGame(uid, room)");
}
