#include "Common/Classes/Game/Logic/Artifice/RecruitingCellInterface.h"

#include "Common/Classes/Game/Communication/GameCommunicator.h"
#include "Common/Classes/Game/Logic/GameObjectSet.h"

void RecruitingCellInterface::ShowDescription() {
    SetState(kDescribed);
}

void RecruitingCellInterface::Decision(int x, int y) {
    if (x == kNoCellCoord && y == kNoCellCoord) {
        SendRest();
    } else {
        GameCommunicator* communicator =
            Objects() != nullptr ? Objects()->Session().GetGameCommunicator() : nullptr;
        if (communicator != nullptr) communicator->RecruitingFortress(GetUser(), x, y);
    }
    SetChosen(true);
}

int RecruitingCellInterface::HighlightTargetCell() {
    Decision(kNoCellCoord, kNoCellCoord);
    return 1;
}
