#include "Common/Classes/Game/Scene/GameLogicFactory.h"

#include "Common/Classes/Game/Logic/GameLogicBase.h"
#include "Engine/Base/Log.h"

std::shared_ptr<GameLogicBase> MakeGameLogic(int gameType, _GAMEOBJECT_SET* objects) {
    switch (gameType) {
        case IGameSession::EGameType::Tutorial:
        case IGameSession::EGameType::Scenario:
        case IGameSession::EGameType::Multiplayer:
        case IGameSession::EGameType::Reconnect:
            return std::make_shared<GameLogicBase>(objects);
        default:
            engine::logWarning("match: no rules engine for game type %d", gameType);
            return nullptr;
    }
}
