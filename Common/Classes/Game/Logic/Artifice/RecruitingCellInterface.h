// The recruiting centre's choice: one of the user's fortresses to mark, sent as RecruitingFortress.
// No cell is offered: waiting for the choice sends Rest at once.
#pragma once

#include "Common/Classes/Game/Logic/Artifice/CellInterface.h"

class RecruitingCellInterface : public CellInterface {
public:
    RecruitingCellInterface() : CellInterface(ECellInterface::Recruiting) {}

    void ShowDescription() override;
    void Decision(int x, int y) override;
    int HighlightTargetCell() override;
};
