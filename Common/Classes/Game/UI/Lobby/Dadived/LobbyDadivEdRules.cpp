/*
 * Works from its arguments and the conquest table alone, reading no account or screen state; the
 * tag ResetNoticeFor gives is kept by the caller and comes back as heldTag when an answer is
 * judged.
 */
#include "Common/Classes/Game/UI/Lobby/Dadived/LobbyDadivEdRules.h"

#include <algorithm>

#include "Common/Classes/Data/Tables/LobbyTables.h"
#include "Common/Classes/Game/UI/Lobby/StoryMode/StoryModeCommon.h"
#include "Common/Classes/Util/AccountRecords.h"

namespace DadivEd {

float TotalProgressRate(const std::vector<std::shared_ptr<_UnificationInfo>>& entries,
                        const ConquestData* table) {
    if (table == nullptr || table->GetContainer().empty()) return 0.0f;
    double sum = 0.0;
    for (const std::shared_ptr<_UnificationInfo>& entry : entries) {
        if (entry == nullptr) continue;
        const _CONQUEST_DATA* row = StoryMode::RowById(table, entry->id);
        if (row == nullptr) continue;
        // With 4 rows in the table and two entries at 5 of 10 and 10 of 10, the sum is 1.5 and the
        // rate 37.5.
        sum += row->goal > 0 ? static_cast<double>(entry->value) / row->goal : 1.0;
    }
    const double rate = sum / static_cast<double>(table->GetContainer().size()) * 100.0;
    return static_cast<float>(std::min(100.0, std::max(0.0, rate)));
}

float PlacedContainerY(float cellY, float viewHeight, float mapHeight) {
    // View 600 and map 1000: a cell at 500 gives -200, one at 900 gives -600, raised to -400. A
    // map shorter than the view makes that limit positive, and the second test brings it to 0.
    float y = viewHeight * 0.5f - cellY;
    if (y < viewHeight - mapHeight) y = viewHeight - mapHeight;
    if (y > 0.0f) y = 0.0f;
    return y;
}

ResetNotice ResetNoticeFor(bool unifiedOnce, int resetsUsedToday, int resetsPerDay) {
    if (!unifiedOnce) return {kResetEnableGuide, "ui_unification_init_enable_guide", 1};
    if (resetsUsedToday < resetsPerDay) return {kResetQuestion, "ui_unification_question_record_init", 2};
    return {kResetLimit, "ui_unification_init_limit_per_day", 1};
}

bool AnswerSendsReset(int heldTag, int answer) {
    return heldTag == kResetQuestion && answer == 1;
}

bool AnswerClosesNotice(int heldTag, int answer) {
    return heldTag != kNoResetNotice && (answer == 1 || answer == 2);
}

}  // namespace DadivEd
