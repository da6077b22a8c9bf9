/*
 * Finds a stage's row by walking the loaded table and returns its three winning-condition kinds,
 * in the form PolicyRules::IsDespoilRestricted takes them.
 */
#include "Common/Classes/Game/Logic/PolicyTables.h"

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/MatchTables.h"

std::vector<int> DataPolicyTables::GetStageWinningKinds(int stageId) const {
    const SingleScenarioData* table = DataManager::Instance()->GetTable<SingleScenarioData>("singlescenario");
    if (table == nullptr) return {};
    for (const auto& row : table->GetContainer()) {
        if (row->id == stageId)
            return {row->winningCondition[0], row->winningCondition[1], row->winningCondition[2]};
    }
    return {};
}

const DataPolicyTables& DataPolicyTables::Shared() {
    // Built on the first call and kept until the program ends, so the returned reference may be
    // held.
    static const DataPolicyTables tables;
    return tables;
}
