// The board's table rows read from the loaded game data ("fortress", "singlescenario", "bg_image").
// GL thread only.
#pragma once

#include "Common/Classes/Game/Logic/Map/BoardSeams.h"

class DataBoardTables : public IBoardTables {
public:
    bool FindFortress(int fortressId, FortressRow* out) const override;
    bool FindStage(int stageId, StageRow* out) const override;
    std::string BackgroundOfMap(int mapId) const override;
};
