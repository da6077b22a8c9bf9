// The online services of the game in one place: the account, the lobby and the room, owned by value in
// that order. ServiceSystem registers them with the message manager at start-up and gives them their
// per-frame tick; screens reach them through it and poll them.
//
//     ServiceSystem* services = ServiceSystem::Instance();
//     services->Update(dt);                       // first thing in a screen's update
//     if (services->GetAccount().command == AccountType::kDoneCommand) ...
//
// Update(dt) hands every queued network notification to the observers first (MessageManager::Notify),
// then ticks the account, the lobby and the room in that order, so that the replies that came since the
// last frame are taken in before the screen polls. GL thread only.
#pragma once

#include "Common/Classes/Network/Account.h"
#include "Common/Classes/Network/GameLobby.h"
#include "Common/Classes/Network/GameRoom.h"
#include "Common/Classes/Util/Singleton.h"

class ServiceSystem : public Singleton<ServiceSystem> {
public:
    ~ServiceSystem() override;

    // Account, lobby and room Initialize(), in that order: each registers once with the message manager
    // (a second call leaves one registration) and clears itself. The last manager the launch initialises.
    // The order matters: the account takes in a purchase's or a card operation's answer while the lobby
    // still shows the request pending, so it must see each payload before the lobby does.
    void Initialize() override;
    // Account, lobby and room Destroy(), in that order: each unregisters.
    void Destroy() override;
    // MessageManager::Notify() (the message manager is made when there is none), then the account's, the
    // lobby's and the room's Update(dt).
    void Update(float dt);

    Account& GetAccount() { return m_account; }
    GameLobby& GetLobby() { return m_lobby; }
    GameRoom& GetRoom() { return m_room; }

private:
    friend class Singleton<ServiceSystem>;
    ServiceSystem();

    // Destroyed in the reverse order: the room, the lobby, then the account.
    Account m_account;
    GameLobby m_lobby;
    GameRoom m_room;
};
