// Artifice 11: raises one of the user's fortresses of size 2 or less by one size. Only those fortresses
// are highlighted and only they are accepted; with none the card ends at once and nothing is sent. The
// local player has 10 seconds (in tutorials too).
//
// UpgradeFortress(x, y) sends the choice (also called by computer seats): UpgradeFortress(user, x, y),
// or Rest for (-10000, -10000). The reply UpgradeFortressReplyData (26) names the fortress, its new
// size and the soldiers added; Invoke writes the soldiers and paints the fortress as its record then
// is. GL thread only.
#pragma once

#include <vector>

#include "Common/Classes/Game/Logic/Artifice/SupportArtifice.h"

class UpgradeFotressArtifice : public CellChoiceArtifice {
public:
    static constexpr int kLargestSize = 2;
    static constexpr const char* kGuideKey = "ingame_guide_msg_artifice_upgradefortress";

    UpgradeFotressArtifice();

    void Clear() override;
    int WaitAction(bool local) override;
    void UpdateFromReplyData(EReply::Type kind, IReplyData* reply) override;
    void Invoke() override;

    // Sends the fortress at (x, y); (-10000, -10000) sends Rest. One choice per use.
    void UpgradeFortress(int x, int y) { SendChoice(x, y); }
    // The user's fortresses that may be raised, in his list's order.
    std::vector<int> UpgradableFortresses() const;

    int GetFortress() const { return m_fortress; }
    int GetNewSize() const { return m_newSize; }
    int GetAddedMilitary() const { return m_added; }

protected:
    bool Accepts(const engine::Vec2& cell) const override;

private:
    int m_fortress = 0;
    int m_newSize = 0;
    int m_added = 0;
};
