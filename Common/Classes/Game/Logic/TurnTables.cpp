/*
 * Answers lookups from the tables DataManager holds under a name, fetching the table again on each
 * call and caching nothing. Rows are found either by scanning for an id or by a one-based
 * position, and a table that is not loaded gives the same result as a missing row. The row
 * pointers are borrowed from the table's container, so callers must not delete them or keep them
 * longer than the table.
 */
#include "Common/Classes/Game/Logic/TurnTables.h"

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Data/Tables/MatchTables.h"

namespace {

template <typename Table>
const Table* Loaded(const char* name) {
    return DataManager::Instance()->GetTable<Table>(name);
}

template <typename Row, typename Table>
const Row* RowAtPosition(const Table* table, int position) {
    // Valid positions run from 1 to the row count: with 5 rows, position 5 reads index 4, while 0
    // and 6 give null.
    if (table == nullptr || position < 1 || position > static_cast<int>(table->GetContainer().size()))
        return nullptr;
    return table->GetContainer()[static_cast<std::size_t>(position - 1)].get();
}

const _GENERAL_DATA* General(int id) {
    const GeneralData* table = Loaded<GeneralData>("general");
    if (table == nullptr) return nullptr;
    // A linear scan; if an id occurred twice, the first row would win.
    for (const auto& row : table->GetContainer()) {
        if (row->id == id) return row.get();
    }
    return nullptr;
}

}  // namespace

const _FORTUNEDICE_DATA* DataTurnTables::GetFortuneDice(int diceId) const {
    const FortuneDiceData* table = Loaded<FortuneDiceData>("fortunedice");
    if (table == nullptr) return nullptr;
    for (const auto& row : table->GetContainer()) {
        if (row->id == diceId) return row.get();
    }
    return nullptr;
}

int DataTurnTables::GetGoodFortuneCount() const {
    const GoodFortuneData* table = Loaded<GoodFortuneData>("goodfortune");
    return table != nullptr ? static_cast<int>(table->GetContainer().size()) : 0;
}

const _FORTUNE_DATA* DataTurnTables::GetGoodFortune(int position) const {
    return RowAtPosition<_FORTUNE_DATA>(Loaded<GoodFortuneData>("goodfortune"), position);
}

const _FORTUNE_DATA* DataTurnTables::GetMisfortune(int position) const {
    return RowAtPosition<_FORTUNE_DATA>(Loaded<MisfortuneData>("misfortune"), position);
}

std::string DataTurnTables::GetGeneralName(int generalId) const {
    const _GENERAL_DATA* row = General(generalId);
    return row != nullptr ? row->name : std::string();
}

int DataTurnTables::GetGeneralSecondColumn(int generalId) const {
    const _GENERAL_DATA* row = General(generalId);
    return row != nullptr ? row->unlockLevel : 0;
}

bool DataTurnTables::IsGeneralFemale(int generalId) const {
    const _GENERAL_DATA* row = General(generalId);
    return row != nullptr && row->female;
}

std::string DataTurnTables::GetLordResourceName(int lordId) const {
    // The lord id serves directly as the row position and is not compared with an id column, so
    // the table's row order matters.
    const _LORD_DATA* row = RowAtPosition<_LORD_DATA>(Loaded<LordData>("lord"), lordId);
    return row != nullptr ? row->resourceName : std::string();
}
