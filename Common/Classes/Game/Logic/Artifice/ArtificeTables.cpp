/*
 * Answers artifice, fortress and text lookups by asking DataManager and TextManager anew on each
 * call, so no row or text is kept here. A table that is not loaded ends as a null row or an empty
 * name, which callers must expect.
 */
#include "Common/Classes/Game/Logic/Artifice/ArtificeTables.h"

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Manager/TextManager.h"

const IArtificeTables& IArtificeTables::Default() {
    static const DataArtificeTables tables;
    return tables;
}

const _ARTIFICE_DATA* DataArtificeTables::GetArtifice(int id) const {
    const ArtificeData* table = DataManager::Instance()->GetTable<ArtificeData>("artifice");
    // Ids count from 1 while the container counts from 0: with 17 rows, id 1 reads element 0, id
    // 17 reads element 16, and 0 or 18 gives null.
    if (table == nullptr || id < 1 || id > static_cast<int>(table->GetContainer().size())) return nullptr;
    return table->GetContainer()[static_cast<std::size_t>(id - 1)].get();
}

const _ARTIFICE_DATA* DataArtificeTables::GetArtificeFromInvocationTime(int kind, int time) const {
    const ArtificeData* table = DataManager::Instance()->GetTable<ArtificeData>("artifice");
    return table != nullptr ? table->GetDataFromInvocationTime(kind, time) : nullptr;
}

std::string DataArtificeTables::GetFortressName(int fortressId) const {
    const FortressData* table = DataManager::Instance()->GetTable<FortressData>("fortress");
    const _FORTRESS_DATA* row = table != nullptr ? table->GetDataByIndex(fortressId) : nullptr;
    return row != nullptr ? row->name : std::string();
}

std::string DataArtificeTables::GetText(const std::string& key) const {
    return TextManager::Instance()->GetText(key.c_str());
}
