#include "Common/Classes/Game/Logic/Artifice/UpgradeCellInterface.h"

#include "Common/Classes/Game/Communication/GameCommunicator.h"
#include "Common/Classes/Game/Logic/GameObjectSet.h"

void UpgradeCellInterface::ShowDescription() {
    SetState(kDescribed);
}

void UpgradeCellInterface::Decision(int x, int y) {
    if (x == kNoCellCoord && y == kNoCellCoord) {
        SendRest();
    } else {
        GameCommunicator* communicator =
            Objects() != nullptr ? Objects()->Session().GetGameCommunicator() : nullptr;
        if (communicator != nullptr) communicator->UpgradeFortress(GetUser(), x, y);
    }
    SetChosen(true);
}

int UpgradeCellInterface::HighlightTargetCell() {
    Decision(kNoCellCoord, kNoCellCoord);
    return 1;
}
