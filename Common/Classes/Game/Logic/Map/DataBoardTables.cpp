#include "Common/Classes/Game/Logic/Map/DataBoardTables.h"

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/MatchTables.h"

namespace {

bool EndsWith(const std::string& text, const char* suffix) {
    const std::string tail(suffix);
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

bool DataBoardTables::FindFortress(int fortressId, FortressRow* out) const {
    const auto* table = DataManager::Instance()->GetTable<FortressData>("fortress");
    if (table == nullptr) return false;
    // The lookup answers the first record for an unknown id: check the id.
    const _FORTRESS_DATA* row = table->GetDataByIndex(fortressId);
    if (row == nullptr || row->id != fortressId) return false;
    if (out != nullptr) {
        out->name = row->name;
        out->important = row->important;
    }
    return true;
}

bool DataBoardTables::FindStage(int stageId, StageRow* out) const {
    const auto* table = DataManager::Instance()->GetTable<SingleScenarioData>("singlescenario");
    if (table == nullptr) return false;
    const _SINGLESCENARIO_DATA* row = table->GetDataByIndex(stageId);
    if (row == nullptr || row->id != stageId) return false;
    if (out != nullptr) {
        out->mapFile = row->mapFile;
        // Only an atlas description is taken as the stage's frames file.
        out->spriteFrames = EndsWith(row->text5, ".plist") ? row->text5 : std::string();
        out->background = EndsWith(row->text4, ".png") ? row->text4 : std::string();
        // The stage's frame: the atlas of column 1 and the frame name of column 45, when column 1 names
        // an atlas (the sample stages keep their title there and have no frame).
        if (EndsWith(row->title, ".plist") && !row->text45.empty()) {
            out->frameSpriteFrames = row->title;
            out->frameName = row->text45;
        }
        out->matchPlayers = row->matchPlayerNum;
    }
    return true;
}

std::string DataBoardTables::BackgroundOfMap(int mapId) const {
    const auto* table = DataManager::Instance()->GetTable<BGImageData>("bg_image");
    if (table == nullptr) return std::string();
    const _BGIMAGE_DATA* row = table->GetDataFromMapID(mapId);
    return row != nullptr && row->mapId == mapId ? row->image : std::string();
}
