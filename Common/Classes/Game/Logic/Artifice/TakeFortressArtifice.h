// Artifice 10: takes a fortress of another player whose size is 2 or less. The local player touches
// one of the highlighted fortresses within 10 seconds (no count-down while a tutorial runs); the
// request is TakeFortress(user, owner, x, y) and the reply TakeFortressReplyData (20). Invoke paints
// the fortress in the user's colour and recounts the zones of both colours: the user's, which gained
// it, and the former owner's, which lost it.
#pragma once

#include "Common/Classes/Game/Logic/Artifice/FortressOffenceArtifice.h"

class TakeFortressArtifice : public FortressOffenceArtifice {
public:
    static constexpr float kCountDownSeconds = 10.0f;
    static constexpr int kLargestSize = 2;
    static constexpr const char* kGuideKey = "ingame_guide_msg_artifice_takefortress";

    TakeFortressArtifice() : FortressOffenceArtifice(EArtifice::TakeFortress) {}

    int WaitAction(bool local) override;
    void TouchesEnded(const engine::TouchSet& touches) override;
    void UpdateFromReplyData(EReply::Type kind, IReplyData* reply) override;
    void Invoke() override;
    bool AvailableUse() const override;
    std::vector<int> ChoosableFortresses() const override;

    // Sends the choice: the fortress at (x, y) of that owner; (-10000, -10000) or no owner sends Rest.
    // Also called by computer seats. One choice per use.
    void ChooseTheFortress(int owner, int x, int y);
    // Highlights the choosable fortresses.
    void ShowFortressChoicePopup();
    void ShowTakeFortressResultPopup();

protected:
    void OnCountDownOver() override;
};
