/*
 * Builds the controller list of a single-player match by walking the turn order and giving each
 * seat the first controller that fits: the maker's, an AI one, a local one or, as the last resort,
 * one for a network player.
 */
#include "Common/Classes/Game/Logic/Modes/SingleMatchControllers.h"

#include "Common/Classes/Game/Logic/AIPlayerLogic.h"
#include "Common/Classes/Game/Logic/LocalPlayerLogic.h"
#include "Common/Classes/Game/Logic/NetworkPlayerLogic.h"
#include "Engine/Base/Log.h"

std::vector<std::shared_ptr<PlayerLogic>> MakeSingleMatchControllers(
    const GamePlayingData& match, const GameLogicBase::PlayerLogicMaker& maker, _GAMEOBJECT_SET* objects,
    ArtificeEvent& hand, int computerLevel, std::function<void(bool fight)> preBattle) {
    std::vector<std::shared_ptr<PlayerLogic>> players;
    for (int player : match.GetGameStatus().GetTurnOrder()) {
        const GamePlayerData* seat = match.GetPlayerData(player);
        std::shared_ptr<PlayerLogic> controller;
        if (seat != nullptr && maker) controller = maker(*seat, objects, hand);
        // The maker may return null for a seat; that seat then falls through to the choice by its
        // player type.
        if (controller == nullptr && seat != nullptr && seat->GetType() == EPlayerType::AI)
            controller = std::make_shared<AIPlayerLogic>(computerLevel, objects, hand);
        if (controller == nullptr && seat != nullptr && seat->GetType() == EPlayerType::Local) {
            auto local = std::make_shared<LocalPlayerLogic>(objects, hand);
            local->SetPreBattleAnswer(preBattle);
            controller = local;
        }
        // A seat without a record is logged but still gets a controller, so the list keeps one
        // entry per position: the order {2, 0, 1} gives three controllers with player indexes 2, 0
        // and 1.
        if (controller == nullptr) {
            if (seat == nullptr)
                engine::logError("rules: the turn order names seat %d, which has no record", player);
            controller = std::make_shared<NetworkPlayerLogic>(objects, hand);
        }
        controller->SetPlayerIndex(player);
        players.push_back(std::move(controller));
    }
    return players;
}
