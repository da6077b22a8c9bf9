// The seat controllers of a single-player match, one per position of the turn order: the maker's when
// one is given (tests), else a person's seat played by hand (never automatically; its pay-or-fight
// answer given while the piece still walks goes to preBattle), a computer seat with the policy of that
// level, and any other seat following the replies. GL thread only.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Common/Classes/Game/Logic/GameLogicBase.h"

std::vector<std::shared_ptr<PlayerLogic>> MakeSingleMatchControllers(
    const GamePlayingData& match, const GameLogicBase::PlayerLogicMaker& maker, _GAMEOBJECT_SET* objects,
    ArtificeEvent& hand, int computerLevel, std::function<void(bool fight)> preBattle);
