#include "Common/Classes/Network/ServiceSystem.h"

#include "Common/Classes/Manager/MessageManager.h"

ServiceSystem::ServiceSystem() {
    m_account.SetLobby(&m_lobby);
    m_lobby.SetAccount(&m_account);
    m_room.SetAccount(&m_account);
    // The room connects to the game server the lobby answered the quick match with, and joins the
    // invitation chosen in the lobby.
    m_room.SetLobbyDestination([this] {
        return RoomDestination{m_lobby.gameServerHost, m_lobby.gameServerPort, m_lobby.gameRoomNumber,
                               m_lobby.gameRoomKey};
    });
}

ServiceSystem::~ServiceSystem() {
    Destroy();
}

void ServiceSystem::Initialize() {
    ENGINE_ASSERT_GL_THREAD();
    m_account.Initialize();
    m_lobby.Initialize();
    m_room.Initialize();
}

void ServiceSystem::Destroy() {
    m_account.Destroy();
    m_lobby.Destroy();
    m_room.Destroy();
}

void ServiceSystem::Update(float dt) {
    ENGINE_ASSERT_GL_THREAD();
    MessageManager::Instance()->Notify();
    m_account.Update(dt);
    m_lobby.Update(dt);
    m_room.Update(dt);
}
