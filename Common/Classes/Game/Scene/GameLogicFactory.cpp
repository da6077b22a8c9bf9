/*
 * Turns a game type into the rules engine that plays it. The single-player engines receive a
 * bundle of services whose session part forwards to GameManager and whose popup part asks
 * GameManager for the play layer and object set when it needs them. The online engine gets the
 * installed match account instead. GameManager calls this while preparing a match, unless another
 * rules factory has been set there.
 */
#include "Common/Classes/Game/Scene/GameLogicFactory.h"

#include "Common/Classes/Game/Logic/GameLogicBase.h"
#include "Common/Classes/Game/Logic/Modes/GameLogic.h"
#include "Common/Classes/Game/Logic/Modes/ScenarioGameLogic.h"
#include "Common/Classes/Game/Logic/Modes/SingleMatchUI.h"
#include "Common/Classes/Game/Logic/Modes/TutorialGameLogic.h"
#include "Common/Classes/Game/Scene/GameManager.h"
#include "Common/Classes/Game/UI/Tutorial/SystemTutorialUI.h"
#include "Engine/Base/Log.h"

namespace {

// The single-player rules' side of the game session.
class SessionFlags : public ISingleMatchSession {
public:
    // Holds no state: each call goes to the GameManager instance, so the engine and the session
    // see the same exit and step flags.
    engine::Node* GetPlayLayer() override { return GameManager::Instance()->GetPlayLayer(); }
    int GetTutorialBattleStep() const override { return GameManager::Instance()->GetTutorialBattleStep(); }
    void SetTutorialBattleStep(int step) override { GameManager::Instance()->SetTutorialBattleStep(step); }
    bool IsTutorialExitAsked() const override { return GameManager::Instance()->IsTutorialExitAsked(); }
    void SetTutorialExitAsked(bool asked) override { GameManager::Instance()->SetTutorialExitAsked(asked); }
    void SetTutorialInputAllowed(bool allowed) override {
        GameManager::Instance()->SetTutorialInputAllowed(allowed);
    }
    bool IsScenarioExitAsked() const override { return GameManager::Instance()->IsScenarioExitAsked(); }
    void SetScenarioExitAsked(bool asked) override { GameManager::Instance()->SetScenarioExitAsked(asked); }
};

// The flags object is static because the bundle carries a bare pointer to it, which must outlive
// the engine. The popup object is made anew for each engine and shared through the bundle.
SingleMatchServices ModeServices() {
    static SessionFlags flags;
    SingleMatchServices services;
    services.session = &flags;
    // Passed as functions and not as values, so a layer or object set that changes after this call
    // is still found.
    services.ui =
        std::make_shared<SingleMatchUI>([] { return GameManager::Instance()->GetPlayLayer(); },
                                        [] { return GameManager::Instance()->GetObjectSet(); },
                                        [] { return GameManager::Instance()->IsTutorialExitAsked(); });
    return services;
}

}  // namespace

std::shared_ptr<GameLogicBase> MakeGameLogic(int gameType, _GAMEOBJECT_SET* objects) {
    switch (gameType) {
        case IGameSession::EGameType::Tutorial: {
            // The tutorial's script starts from the overlay's type: when the start of the tutorial did
            // not set it (no starter installed, or another type left current), the type of this
            // tutorial starts now; the type it already runs keeps its place.
            const int type = TutorialGameLogic::OverlayTypeOf(
                objects != nullptr && objects->session != nullptr ? objects->session->GetGameId() : 0);
            // A negative type means there is no overlay to start for this game id. Without objects
            // or session the lookup runs with id 0.
            if (type >= 0 && SystemTutorialUI::_tutorialType != type) SystemTutorialUI::Start(type);
            return std::make_shared<TutorialGameLogic>(objects, ModeServices());
        }
        case IGameSession::EGameType::Scenario:
            return std::make_shared<ScenarioGameLogic>(objects, ModeServices());
        case IGameSession::EGameType::Multiplayer:
        case IGameSession::EGameType::Reconnect:
            // A rejoined match uses the same engine as a fresh one; the difference is made later,
            // when GameManager calls SetRejoined.
            return std::make_shared<GameLogic>(objects, OnlineMatchAccount::Installed());
        default:
            engine::logWarning("match: no rules engine for game type %d", gameType);
            // The caller has to cope with null: GameManager then runs the match without rules.
            return nullptr;
    }
}
