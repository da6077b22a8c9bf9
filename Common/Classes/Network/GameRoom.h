// The room service: the IGameService of the multiplayer waiting room and the game-server connection of
// an online match.
//
// What stands here is the service's frame: ServiceSystem registers it and ticks it. Its requests, its
// reply decoding and its room records are added on this frame; until then it answers nothing.
//
// Idle values after Clear(): command 0, result 0, status 0. The done command is 16. GL thread only (the
// message queue has its own lock, IGameService.h).
#pragma once

#include <cstdint>

#include "Common/Classes/Network/IGameService.h"

struct GameRoomType {
    static constexpr int kIdleCommand = 0;
    static constexpr int kIdleResult = 0;
    static constexpr int kDoneCommand = 16;

    // A push for the room screens: its kind and its value.
    struct Message {
        std::int32_t kind = 0;
        std::int32_t value = 0;
    };
};

class GameRoom : public IGameService<GameRoomType> {
public:
    GameRoom() = default;
    ~GameRoom() override;

    // Registers the service with the message manager (once, however often it is called) and clears it.
    void Initialize();
    // Unregisters it.
    void Destroy();

    void OnNotificed(ENetworkNoti::Type type, const void* data) override;
    void Update(float dt) override;
};
