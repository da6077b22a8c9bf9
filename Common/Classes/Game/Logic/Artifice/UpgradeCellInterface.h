// The upgrade cell's choice: one of the user's fortresses of size 2 or less, sent as
// UpgradeFortress(user, x, y); its reply (UpgradeFortressReplyData, 26) raises the fortress. With a
// limit target (the tutorial) only that fortress is accepted; the count-down and the guide are not
// shown in tutorials.
#pragma once

#include <vector>

#include "Common/Classes/Game/Logic/Artifice/CellInterface.h"

class UpgradeCellInterface : public CellInterface {
public:
    static constexpr int kShopSpeech = 5;
    static constexpr int kLargestSize = 2;
    static constexpr const char* kGuideKey = "ingame_guide_msg_artifice_upgradefortress";

    UpgradeCellInterface() : CellInterface(ECellInterface::Upgrade) {}

    void ShowDescription() override;
    void Decision(int x, int y) override;
    int HighlightTargetCell() override;
    void TouchesEnded(const engine::TouchSet& touches) override;
    void UpdateFromReplyData(EReply::Type kind, IReplyData* reply) override;

    // The user's fortresses that may be raised, in his list's order.
    std::vector<int> UpgradableFortresses() const;
};
