// Artifice 10: takes a fortress of another player whose size is 2 or less. The local player touches
// one of the highlighted fortresses within 10 seconds (no count-down while a tutorial runs); the
// request is TakeFortress(user, owner, x, y) and the reply TakeFortressReplyData (20). Invoke paints
// the fortress in the user's colour and recounts the zones of both colours: the user's, which gained
// it, and the former owner's, which lost it.
#pragma once

#include "Common/Classes/Game/Logic/Artifice/ForeignFortressArtifice.h"

class TakeFortressArtifice : public ForeignFortressArtifice {
public:
    static constexpr int kLargestSize = 2;
    static constexpr const char* kGuideKey = "ingame_guide_msg_artifice_takefortress";

    TakeFortressArtifice();

protected:
    void PaintResult(const GameFortressData& fortress, int target) override;
};
