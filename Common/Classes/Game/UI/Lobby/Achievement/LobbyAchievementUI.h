// The achievements page (lobby page 19) and the daily missions page (page 20): one row per achievement
// in progress (the next step of each type, sorted by id), then one per completed achievement (sorted by
// id), from the lobby service's lists and the "achievement" table. The hub asks for the lists before it
// opens the page; the page sends nothing. On the daily page a row's shortcut asks the hub to open the
// page where the mission is done; on page 19 the shortcut is dropped.
//
// Completed ids the table lacks are not listed.
//
// Layout "common/ccbi/LobbyAchievementUI.ccbi", loader "LobbyAchievementUI". GL thread only.
#pragma once

#include <utility>
#include <vector>

#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/MemberTable.h"
#include "Common/Classes/Game/UI/PopUp/UISceneBase.h"

namespace engine {
class Label;
class ScrollView;
}  // namespace engine

class LobbyAchievementItem;

class LobbyAchievementUI : public UISceneBase, public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/LobbyAchievementUI.ccbi";
    static constexpr const char* kLoaderName = "LobbyAchievementUI";
    static constexpr float kRowHeight = 82.0f;
    static constexpr float kRowWidth = 714.0f;

    static LobbyAchievementUI* create();
    static LobbyAchievementUI* Load(engine::Node* parent);
    ~LobbyAchievementUI() override;
    void onEnter() override;

    // Before the page enters the scene.
    void SetDaily(bool daily) { m_daily = daily; }
    bool IsDaily() const { return m_daily; }
    // The shortcut of a daily row (27) goes to the page's target on the daily page only.
    void Callback(CallbackType type, engine::Ref* object) override;

    void refreshStaticTexts();
    int getLastCompletedStep(int type) const;
    void collectAchievementInfo();
    void updateAchievementScroll();

    const std::vector<std::pair<int, int>>& GetInProgress() const { return m_inProgress; }
    const std::vector<int>& GetCompleted() const { return m_completed; }
    const std::vector<LobbyAchievementItem*>& GetRows() const { return m_rows; }
    engine::ScrollView* GetScrollView() const { return _scrollList; }

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    void onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) override;
    Members GetDeclaredMembers() const override { return m_members.Declared(); }

private:
    LobbyAchievementUI();

    MemberTable m_members;
    engine::ScrollView* _scrollList = nullptr;
    engine::Label* _tStaticAchievementBack = nullptr;
    engine::Label* _tStaticAchievement = nullptr;
    bool m_daily = false;
    std::vector<int> m_completed;
    std::vector<std::pair<int, int>> m_inProgress;
    std::vector<LobbyAchievementItem*> m_rows;
};
