/*
 * Ties the room service to the message manager: Initialize unregisters before it registers, so
 * repeated calls leave one registration, and only then clears the service's state.
 */
#include "Common/Classes/Network/GameRoom.h"

#include "Common/Classes/Manager/MessageManager.h"

GameRoom::~GameRoom() = default;

void GameRoom::Initialize() {
    MessageManager* messages = MessageManager::Instance();
    messages->UnregisterObjerver(this);
    messages->RegisterObjerver(this);
    Clear();
}

void GameRoom::Destroy() {
    if (MessageManager::HasInstance()) MessageManager::Instance()->UnregisterObjerver(this);
}

void GameRoom::OnNotificed(ENetworkNoti::Type, const void*) {}

void GameRoom::Update(float) {}
