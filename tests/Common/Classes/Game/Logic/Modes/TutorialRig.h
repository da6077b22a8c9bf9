// The tutorial rules over the scenario rig: a tutorial of the given overlay type and game id, and a
// player who reads every overlay row and closes every help page as it shows.
#pragma once

#include "Common/Classes/Game/Logic/Modes/ScenarioRig.h"
#include "Common/Classes/Game/Logic/Modes/TutorialGameLogic.h"

namespace modestest {

class TutorialRig : public ScenarioRig {
public:
    void MakeTutorial(int overlayType, int gameId = 1001) {
        logic.reset();
        session.gameType = IGameSession::EGameType::Tutorial;
        session.gameId = gameId;
        modeUI->overlay.type = overlayType;
        SingleMatchServices services;
        services.session = &modeSession;
        services.ui = modeUI;
        services.service = &service;
        tutorial = std::make_shared<TutorialGameLogic>(&set, services);
        logic = tutorial;
        UseReportingPlayers();
        logic->Initialize(writer);
        logic->Start();
    }
    // A player who reads every overlay row and closes every help page as it shows.
    void Guided() {
        everyFrame = [this] {
            modeUI->overlay.TapThrough();
            for (const auto& help : modeUI->helps)
                help->finished = true;
        };
    }

    std::shared_ptr<TutorialGameLogic> tutorial;
};

}  // namespace modestest
