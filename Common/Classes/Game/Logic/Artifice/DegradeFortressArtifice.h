// Artifice 14: lowers a fortress of another player by one size (a fortress of size 1 or more). The
// local player touches one of the highlighted fortresses within 10 seconds; the request is
// DegradeFortress(user, owner, x, y) and the reply DegradeFortressReplyData (35). The rules size the
// lowered fortress by its remaining soldiers, so the board paints the fortress from its record once the
// reply has been applied (on the first frame of the invoke wait), never a size of its own.
#pragma once

#include "Common/Classes/Game/Logic/Artifice/FortressOffenceArtifice.h"

class DegradeFortressArtifice : public FortressOffenceArtifice {
public:
    static constexpr float kCountDownSeconds = 10.0f;
    static constexpr int kSmallestSize = 1;
    static constexpr const char* kGuideKey = "ingame_guide_msg_artifice_degrade";

    DegradeFortressArtifice() : FortressOffenceArtifice(EArtifice::DegradeFortress) {}

    void Clear() override;
    void Update(float dt) override;
    int WaitAction(bool local) override;
    void TouchesEnded(const engine::TouchSet& touches) override;
    void UpdateFromReplyData(EReply::Type kind, IReplyData* reply) override;
    void Invoke() override;
    bool AvailableUse() const override;
    std::vector<int> ChoosableFortresses() const override;

    // Sends the choice: the fortress at (x, y) of that owner; (-10000, -10000) or no owner sends Rest.
    // Also called by computer seats. One choice per use.
    void ChooseTheFortress(int owner, int x, int y);
    void ShowFortressChoicePopup();
    void ShowDegradeFortressResultPopup();

protected:
    void OnCountDownOver() override;
    // Touches are taken whether or not the card is enabled; the limit target does not apply.
    bool TouchNeedsEnable() const override { return false; }

private:
    // Paints the lowered fortress as its record now is.
    void PaintFromRecord();

    bool m_paintPending = false;
};
