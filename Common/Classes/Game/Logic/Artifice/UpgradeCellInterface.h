// The upgrade cell's choice: one of the user's fortresses to raise by one size, sent as UpgradeFortress.
// No cell is offered: waiting for the choice sends Rest at once.
#pragma once

#include "Common/Classes/Game/Logic/Artifice/CellInterface.h"

class UpgradeCellInterface : public CellInterface {
public:
    UpgradeCellInterface() : CellInterface(ECellInterface::Upgrade) {}

    void ShowDescription() override;
    void Decision(int x, int y) override;
    int HighlightTargetCell() override;
};
