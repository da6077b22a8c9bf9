#include "Common/Classes/Network/GameLobby.h"

#include "Common/Classes/Manager/MessageManager.h"

GameLobby::~GameLobby() = default;

void GameLobby::Initialize() {
    MessageManager* messages = MessageManager::Instance();
    messages->UnregisterObjerver(this);
    messages->RegisterObjerver(this);
    Clear();
}

void GameLobby::Destroy() {
    if (MessageManager::HasInstance()) MessageManager::Instance()->UnregisterObjerver(this);
}

void GameLobby::OnNotificed(ENetworkNoti::Type, const void*) {}

void GameLobby::Clear() {
    IGameService<GameLobbyType>::Clear();
}

void GameLobby::Update(float) {}

std::shared_ptr<_MailInfo> GameLobby::GetMailInfo(std::int32_t mailId) const {
    for (const auto& mail : mailList) {
        if (mail && mail->mailId == mailId) return mail;
    }
    return nullptr;
}

void GameLobby::ClearProductCost() {
    costType = kNoCostType;
    costAmount = 0;
}
