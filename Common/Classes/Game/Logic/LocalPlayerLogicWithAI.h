// The local seat while its player lets the game play for him: whenever automatic play is on at the
// moment an Action arrives, the Action is answered by the automatic-play policy instead of through
// popups; with automatic play off it is the person's controller. The switch is the game session's and
// is read at every Action, so turning it on or off takes effect at the next Action.
//
// GL thread only.
#pragma once

#include <memory>
#include <vector>

#include "Common/Classes/Game/Logic/LocalPlayerLogic.h"

class AutoLocalPlayerLogicState;

class LocalPlayerLogicWithAI : public LocalPlayerLogic {
public:
    struct EAIPlayer {
        enum Type { Basic = 0, Count = 1 };
    };

    LocalPlayerLogicWithAI(int policy, _GAMEOBJECT_SET* objects, ArtificeEvent& hand);
    ~LocalPlayerLogicWithAI() override;

    void Progress(const Action& action) override;
    void Update(float dt) override;
    void DoNotification(engine::Ref* payload) override;
    // On automatic play the policy answers the pay-or-fight question on arrival only.
    bool AsksBeforeArrival() const override;

    void FillAILogicState();
    std::shared_ptr<AutoLocalPlayerLogicState> CurrentAIPlayerLogicState() const;
    // Whether the Action in progress is played automatically.
    bool IsAutomatic() const { return m_automatic; }

    // ---- operations of the policy
    // The drawn artifice becomes the held one and starts; the Action ends with a Rest when there is none.
    void CheckArtifice();

private:
    bool m_automatic = false;
    int m_policy;
    std::vector<std::shared_ptr<AutoLocalPlayerLogicState>> m_policies;
};
