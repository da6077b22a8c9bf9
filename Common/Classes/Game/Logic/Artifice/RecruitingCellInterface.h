// The recruiting centre's choice: any fortress of the user, sent as RecruitingFortress(user, x, y); its
// reply (RecruitingFortressReplyData, 27) moves the recruiting mark to that fortress.
#pragma once

#include <vector>

#include "Common/Classes/Game/Logic/Artifice/CellInterface.h"

class RecruitingCellInterface : public CellInterface {
public:
    static constexpr int kShopSpeech = 7;
    static constexpr const char* kGuideKey = "ingame_guide_msg_artifice_recruitingfortress";

    RecruitingCellInterface() : CellInterface(ECellInterface::Recruiting) {}

    void ShowDescription() override;
    void Decision(int x, int y) override;
    int HighlightTargetCell() override;
    void TouchesEnded(const engine::TouchSet& touches) override;
    void UpdateFromReplyData(EReply::Type kind, IReplyData* reply) override;

    // The user's fortresses, in his list's order.
    std::vector<int> OwnFortresses() const;
};
