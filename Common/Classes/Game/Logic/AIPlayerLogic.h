// The controller of a computer seat. It takes the same Actions from the rules engine as a person's seat
// but answers them without popups: every decision goes to one of four policies (Idiot, Smart, Tutorial,
// Genius), of which its level picks one for the whole match. Requests and results are the base's.
//
// The casino runs in a popup the local player never sees: the policy paces it frame by frame, the
// replies play it in the popup, and the popup's own close number ends it. A casino that cannot be shown
// ends at once with nothing won. Every decision that finds nothing to choose still ends its Action
// (a Rest request, or a result handed back), so a computer seat never waits for ever.
//
// GL thread only.
#pragma once

#include <memory>
#include <vector>

#include "Common/Classes/Game/Logic/PlayerLogic.h"
#include "Common/Classes/Game/Logic/PopUpWait.h"

class AIPlayerLogicState;
class IPolicyTables;

namespace engine {
class Ref;
}

class AIPlayerLogic : public PlayerLogic {
public:
    struct EAIPlayer {
        enum Type { Idiot = 0, Smart = 1, Tutorial = 2, Genius = 3, Count = 4 };
    };

    // A level outside 0-3 is clamped (and logged).
    static int ClampLevel(int level);
    // The level a scenario stage names: its policy column holds the level + 1.
    static int LevelFromStageColumn(int column);

    AIPlayerLogic(int level, _GAMEOBJECT_SET* objects, ArtificeEvent& hand);
    ~AIPlayerLogic() override;

    void Clear() override;
    void Progress(const Action& action) override;
    void Update(float dt) override;
    bool UpdateCommunicationData(EReply::Type kind, IReplyData* reply) override;
    // A policy answers the pay-or-fight question on arrival only.
    bool AsksBeforeArrival() const override { return false; }

    // ---- the policies
    void FillAILogicState();
    std::shared_ptr<AIPlayerLogicState> CurrentAIPlayerLogicState() const;
    int GetLevel() const { return m_level; }
    // The stage rows the policies read (the loaded tables unless given others; not owned).
    void SetPolicyTables(const IPolicyTables* tables);
    const IPolicyTables& GetPolicyTables() const { return *m_tables; }

    // ---- operations the policies use
    // Takes the drawn artifice of the Action (usable now, or after the draw) and shows its description;
    // when the hand offers none the Action ends with a Rest request.
    void CheckArtifice();

    // ---- the hidden casino
    const std::shared_ptr<ICasinoPopUp>& GetCasinoPopUp() const { return m_casino.Get(); }
    // The casino's close number came (or no casino is held).
    bool IsPopUpAnswered() const { return !m_casino.IsWaiting(); }
    void AddPopUp(std::shared_ptr<ICasinoPopUp> popUp);
    void ReleasePopUp();
    // "PopUp" observer: the casino popup's own close number marks it answered.
    void DoNotification(engine::Ref* payload);

private:
    void OpenCasino();
    void UpdateCasino();
    void UpdateCellChoice(float dt);

    PopUpWait<ICasinoPopUp> m_casino;
    int m_level;
    std::vector<std::shared_ptr<AIPlayerLogicState>> m_policies;
    const IPolicyTables* m_tables;
};
