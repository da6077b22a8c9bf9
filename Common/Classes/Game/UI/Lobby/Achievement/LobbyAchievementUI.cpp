/*
 * Builds a scrolling page of achievements, or of daily missions when m_daily is set, from the
 * lobby's data. On entering, the page writes its title, collects ids into a completed and an
 * in-progress list, and then creates one LobbyAchievementItem per id. That order matters, because
 * the scroll is built purely from the two lists. m_daily steers the title, the in-progress filter,
 * the way rows are filled and the forwarding of shortcuts, so it has to be set before onEnter.
 */
#include "Common/Classes/Game/UI/Lobby/Achievement/LobbyAchievementUI.h"

#include <algorithm>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/LobbyTables.h"
#include "Common/Classes/Game/UI/Lobby/Achievement/LobbyAchievementItem.h"
#include "Common/Classes/Game/UI/Lobby/Friend/SocialTexts.h"
#include "Common/Classes/Game/UI/Lobby/LobbyServices.h"
#include "Common/Classes/Game/UI/Login/ScreenLoad.h"
#include "Common/Classes/Game/UI/PopUp/ScrollLayer.h"
#include "Common/Classes/Network/GameLobby.h"
#include "Engine/Controls/ScrollView.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Sprites/Label.h"

namespace {

const AchievementData* Table() {
    if (!DataManager::HasInstance()) return nullptr;
    return DataManager::Instance()->GetTable<AchievementData>("achievement");
}

// Compares the id again because the lookup may return a row with a different id.
const _ACHIEVEMENT_DATA* Row(const AchievementData& table, int id) {
    const _ACHIEVEMENT_DATA* row = table.GetData(id);
    return row != nullptr && row->id == id ? row : nullptr;
}

}  // namespace

LobbyAchievementUI::LobbyAchievementUI() {
    m_members.Add("_scrollList", _scrollList);
    m_members.Add("_tStaticAchievementBack", _tStaticAchievementBack);
    m_members.Add("_tStaticAchievement", _tStaticAchievement);
}

LobbyAchievementUI* LobbyAchievementUI::create() {
    return CreateScreen(new LobbyAchievementUI());
}

LobbyAchievementUI* LobbyAchievementUI::Load(engine::Node* parent) {
    return ReadScreen<LobbyAchievementUI>(kLoaderName, kLayoutFile, parent);
}

LobbyAchievementUI::~LobbyAchievementUI() {
    m_members.ReleaseAll();
}

void LobbyAchievementUI::onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager*) {
    if (node == this) setTouchEnabled(true);
}

void LobbyAchievementUI::onEnter() {
    UISceneBase::onEnter();
    refreshStaticTexts();
    collectAchievementInfo();
    updateAchievementScroll();
}

void LobbyAchievementUI::Callback(CallbackType type, engine::Ref* object) {
    // The hub is every page's target (for the slides): the shortcut reaches it from the daily page only.
    if (type == LobbyAchievementItem::kShortcutCallback && !m_daily) return;
    // Passes the call on unchanged; with no target set it is dropped.
    if (CallbackInterface* target = GetCallbackTarget()) target->Callback(type, object);
}

void LobbyAchievementUI::refreshStaticTexts() {
    const std::string title =
        SocialTexts::Text(m_daily ? "ui_lobby_daily_mission" : "lobby_achievement_title");
    SocialTexts::SetLabel(_tStaticAchievementBack, title);
    SocialTexts::SetLabel(_tStaticAchievement, title);
}

// If steps 1, 2 and 3 of a type are completed the result is 3, whatever the order of the ids. Zero
// means that no step is completed or that the table is not available.
int LobbyAchievementUI::getLastCompletedStep(int type) const {
    const AchievementData* table = Table();
    if (table == nullptr) return 0;
    int last = 0;
    for (int id : LobbyServices::Get()->GetLobby().completedAchievements) {
        const _ACHIEVEMENT_DATA* row = Row(*table, id);
        if (row != nullptr && row->type == type) last = std::max(last, row->step);
    }
    return last;
}

// Both lists are emptied first, so a page entered again does not gather duplicates, and a missing
// table leaves them empty.
void LobbyAchievementUI::collectAchievementInfo() {
    m_completed.clear();
    m_inProgress.clear();
    const AchievementData* table = Table();
    if (table == nullptr) return;
    GameLobby& lobby = LobbyServices::Get()->GetLobby();
    for (int id : lobby.completedAchievements)
        if (Row(*table, id) != nullptr) m_completed.push_back(id);
    std::sort(m_completed.begin(), m_completed.end());
    for (const auto& record : lobby.achievementProgress) {
        if (record == nullptr) continue;
        const int type = record->achievementType;
        const int progress = record->progress;
        // The table picks the achievement to show from the type, the progress and the last
        // completed step; 0 is treated as no candidate.
        const int candidate = table->GetLastCompleteFromProgress(type, progress, getLastCompletedStep(type));
        const _ACHIEVEMENT_DATA* row = candidate != 0 ? Row(*table, candidate) : nullptr;
        // Keeps listed rows of this page's kind that are still short of their target: with target
        // 10, progress 9 stays and progress 10 is left out.
        if (row == nullptr || !row->listed || row->daily != m_daily || progress >= row->target) continue;
        m_inProgress.emplace_back(candidate, progress);
    }
    std::sort(m_inProgress.begin(), m_inProgress.end(),
              [](const std::pair<int, int>& a, const std::pair<int, int>& b) { return a.first < b.first; });
}

void LobbyAchievementUI::updateAchievementScroll() {
    // Cleared before the container is replaced, since the entries are rows of the old container.
    m_rows.clear();
    if (_scrollList == nullptr) return;
    ScrollLayer* container = ScrollLayer::create();
    _scrollList->setContainer(container);
    auto add = [&](int id, bool completed, int progress) {
        LobbyAchievementItem* row = LobbyAchievementItem::Load(this);
        if (row == nullptr) return;
        const bool filled =
            m_daily ? row->SetDaily(id, completed, progress) : row->Set(id, completed, progress);
        if (!filled) return;
        row->SetCallbackTarget(this);
        // The index is the number of rows already added, so a row that failed to load or fill
        // leaves no gap.
        row->setPosition(engine::Vec2(0.0f, -kRowHeight * static_cast<float>(m_rows.size())));
        container->addChild(row);
        m_rows.push_back(row);
    };
    // Unfinished entries come first, then the completed ones, each group by ascending id.
    // Completed rows get progress 0 because their text shows only the target.
    for (const auto& entry : m_inProgress)
        add(entry.first, false, entry.second);
    for (int id : m_completed)
        add(id, true, 0);
    const std::size_t n = m_rows.size();
    if (n > 0) {
        // Rows were stacked downwards from 0, so all are lifted until the last one sits at 0. With
        // three rows of height h, the positions 0, -h and -2h become 2h, h and 0.
        const float raise = kRowHeight * static_cast<float>(n - 1);
        for (LobbyAchievementItem* row : m_rows)
            row->setPositionY(row->getPositionY() + raise);
        container->setContentSize(engine::Size(kRowWidth, kRowHeight * static_cast<float>(n) + 5.0f));
        const float viewHeight = _scrollList->getViewSize().height;
        // Lines the top of the content up with the top of the view, so the list opens at its first
        // row. Content 500 high in a view of 300 gets the offset -200.
        _scrollList->setContentOffset(engine::Vec2(0.0f, -(container->getContentSize().height - viewHeight)),
                                      false);
    }
    container->setScrollView(_scrollList);
}

bool LobbyAchievementUI::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    return target == this && m_members.Bind(name, node);
}
