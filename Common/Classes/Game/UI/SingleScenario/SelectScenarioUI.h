// The scenario selection page (lobby page 1): the tutorial rows and then the scenarios of the
// "singlescenario" table in a scrolling list, one icon per scenario on a map, the five rewards of the
// selected scenario, and the day's scenario plays against the limit of the player's VIP row with the time
// left until the daily reset.
//
// A row press selects the row (pressing the selected row again clears the selection); start is enabled
// exactly when the selected row is not locked. Start with nothing selected shows notice 54; a tutorial
// row starts its system tutorial and the tutorial match; a scenario with the day's plays used up shows
// notice 82 (its OK still opens the intro); any other scenario drops the lobby connection and opens the
// scenario's intro.
//
// Layout "common/ccbi/SelectScenarioUI.ccbi", loader "SelectScenarioUI"; the hub builds it through its
// page table (LobbyScreens). GL thread only.
#pragma once

#include <vector>

#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Common/Classes/Game/UI/PopUp/UISceneBase.h"

class SelectScenarioButton;
class SelectScenarioIcon;
class ScrollLayer;
namespace engine {
class ControlButton;
class Label;
class ScrollView;
}  // namespace engine

class SelectScenarioUI : public UISceneBase, public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/SelectScenarioUI.ccbi";
    static constexpr const char* kLoaderName = "SelectScenarioUI";
    static constexpr int kNoSelection = -1;
    static constexpr int kMapSlots = 50;
    static constexpr int kRewards = 5;
    static constexpr int kNoticeNoSelection = 54;
    static constexpr int kNoticePlaysUsedUp = 82;

    static SelectScenarioUI* create();
    static SelectScenarioUI* Load(engine::Node* parent);
    ~SelectScenarioUI() override;

    void onEnter() override;
    void onExit() override;

    // The system tutorial type a tutorial row starts (the tutorial match's own numbering).
    static int TutorialTypeFor(int rowId);
    // The daily scenario limit of a VIP level ("vip" column 5); 0 without a row.
    static int DailyLimit(int vipLevel);

    void onBtn_start(engine::Ref* sender, engine::ControlEvent event);
    // "SelectScenarioButton" with the row id as text.
    void OnScenarioButton(engine::Ref* payload);
    void OnNotice(engine::Ref*) {}
    void RefreshCount(float dt);

    int GetSelectedIndex() const { return m_selected; }
    engine::ControlButton* GetStartButton() const { return _btnStart; }
    const std::vector<SelectScenarioButton*>& GetTutorialButtons() const { return m_tutorialButtons; }
    const std::vector<SelectScenarioButton*>& GetScenarioButtons() const { return m_scenarioButtons; }
    const std::vector<SelectScenarioIcon*>& GetIcons() const { return m_icons; }
    // The row of that id in the list; null when there is none.
    SelectScenarioButton* FindButton(int id) const;
    engine::Node* GetRewardHolder(int n) const { return n >= 1 && n <= kRewards ? _nReward[n - 1] : nullptr; }
    engine::Node* GetMapSlot(int m) const { return m >= 1 && m <= kMapSlots ? _nScenario[m - 1] : nullptr; }
    engine::Node* GetNoMore() const { return _nNoMore; }
    engine::Label* GetCountLabel() const { return _vCount; }
    engine::Label* GetTimerLabel() const { return _vTimer; }
    engine::ScrollView* GetScrollView() const { return _scrollView; }

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    Members GetDeclaredMembers() const override;

private:
    SelectScenarioUI() = default;
    void BuildList();
    void BuildIcons();
    void ShowCount();
    void SetSelectScenarioInfo();
    void SetFocusIcon();
    void SelectBtn();
    void ReleaseLists();
    void AdvanceSystemTutorial();

    int m_selected = kNoSelection;
    int m_previous = kNoSelection;
    std::vector<SelectScenarioButton*> m_tutorialButtons;  // retained
    std::vector<SelectScenarioButton*> m_scenarioButtons;  // retained
    std::vector<SelectScenarioIcon*> m_icons;              // retained
    ScrollLayer* m_list = nullptr;                         // retained

    engine::Label* _tCount = nullptr;
    engine::Label* _tTimer = nullptr;
    engine::Label* _vCount = nullptr;
    engine::Label* _vTimer = nullptr;
    engine::ControlButton* _btnStart = nullptr;
    engine::ScrollView* _scrollView = nullptr;
    engine::Node* _nReward[kRewards] = {};
    engine::Node* _nNoMore = nullptr;
    engine::Label* _tNoNore = nullptr;
    engine::Label* _tNoNore_s = nullptr;
    engine::Label* _trewardrist = nullptr;
    engine::Node* _nGradation = nullptr;
    engine::Node* _nScenario[kMapSlots] = {};
};
