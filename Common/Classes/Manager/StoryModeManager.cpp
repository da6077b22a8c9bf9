#include "Common/Classes/Manager/StoryModeManager.h"

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/LobbyTables.h"

namespace {

const IStoryProgressSource* g_progressSource = nullptr;

// A stage the table does not hold (a new account's stage 0) reads the first row.
const _STORY_AREA_DATA* StageRow(int stage) {
    const StoryAreaData* table = DataManager::Instance()->GetTable<StoryAreaData>("conquest_new_stage");
    if (table == nullptr || table->GetContainer().empty()) return nullptr;
    const int rows = static_cast<int>(table->GetContainer().size());
    return table->GetData(stage >= 1 && stage <= rows ? stage : 1);
}

}  // namespace

void StoryModeManager::SetStoryProgressSource(const IStoryProgressSource* source) {
    ENGINE_ASSERT_GL_THREAD();
    g_progressSource = source;
}

const IStoryProgressSource* StoryModeManager::GetStoryProgressSource() {
    return g_progressSource;
}

int StoryModeManager::RegionOf(int stage) {
    const _STORY_AREA_DATA* row = StageRow(stage);
    return row == nullptr ? 0 : row->region;
}

int StoryModeManager::StepOf(int stage) {
    const _STORY_AREA_DATA* row = StageRow(stage);
    return row == nullptr ? 0 : row->step;
}

void StoryModeManager::Clear() {
    m_world = 0;
    m_area = 0;
    m_clickedWorldIndex = 0;
    m_clickedAreaIndex = 0;
    m_lobbyPageStage = 0;
    m_stageProgress = 0;
    m_updateMessage = false;
    m_reportedStage = 0;
    m_reportedValue = 0;
    m_reportedProgress = 0;
    m_reportedDone = false;
    m_lobbyPageToOpen = kNoLobbyPage;
}

void StoryModeManager::FillStoryModeData() {
    ENGINE_ASSERT_GL_THREAD();
    const int stage = g_progressSource == nullptr ? 0 : g_progressSource->GetStoryStage();
    if (stage < kPastLastStage) {
        m_currentStage = stage;
        m_world = RegionOf(stage);
        m_area = StepOf(stage);
        const bool done = g_progressSource != nullptr && g_progressSource->IsStoryStageDone();
        m_stageProgress = (g_progressSource == nullptr || done) ? 0 : g_progressSource->GetStoryProgress();
    } else {
        m_currentStage = kPastLastStage;
        m_world = kPastLastWorld;
        m_area = kPastLastArea;
        m_stageProgress = 0;
    }
}

void StoryModeManager::SetUpdateMessage(unsigned stage, unsigned value, unsigned progress, bool done) {
    m_updateMessage = true;
    m_reportedStage = static_cast<std::int32_t>(stage);
    m_reportedValue = static_cast<std::int32_t>(value);
    m_reportedProgress = static_cast<std::int32_t>(progress);
    m_reportedDone = done;
    FillStoryModeData();
}

int StoryModeManager::GetClickedWorldIndex() const {
    if (m_updateMessage) return RegionOf(m_reportedStage);
    if (m_clickedWorldIndex != 0) return m_clickedWorldIndex;
    const int stage = g_progressSource == nullptr ? 0 : g_progressSource->GetStoryStage();
    return RegionOf(stage);
}

int StoryModeManager::GetClickedAreaIndex() const {
    if (m_updateMessage) return StepOf(m_reportedStage);
    return m_clickedAreaIndex;
}
