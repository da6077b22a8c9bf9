// Artifice 14: lowers a fortress of another player by one size (a fortress of size 1 or more). The
// local player touches one of the highlighted fortresses within 10 seconds; the request is
// DegradeFortress(user, owner, x, y) and the reply DegradeFortressReplyData (35). The rules size the
// lowered fortress by its remaining soldiers, so the board paints the fortress from its record once the
// reply has been applied (on the first frame of the invoke wait), never a size of its own.
#pragma once

#include "Common/Classes/Game/Logic/Artifice/ForeignFortressArtifice.h"

class DegradeFortressArtifice : public ForeignFortressArtifice {
public:
    static constexpr int kSmallestSize = 1;
    static constexpr const char* kGuideKey = "ingame_guide_msg_artifice_degrade";

    DegradeFortressArtifice();

    void Clear() override;
    void Update(float dt) override;

protected:
    // Touches are taken whether or not the card is enabled; the limit target does not apply.
    bool TouchNeedsEnable() const override { return false; }
    void PaintResult(const GameFortressData& fortress, int target) override;

private:
    // Paints the lowered fortress as its record now is.
    void PaintFromRecord();

    bool m_paintPending = false;
};
