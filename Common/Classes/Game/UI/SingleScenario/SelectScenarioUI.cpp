/*
 * Runs the scenario selection page: it fills the list and the map, turns row presses into a
 * selection and leads the start button to a match, an intro or a notice. Rows report a press
 * through the notification centre with their id as text; OnScenarioButton stores it in m_selected,
 * then redraws rewards, map focus and row highlight. The stored index is the row id minus one, so
 * tutorial rows, whose ids begin at 1001, share one field with the scenarios. A timer refreshes
 * the play count between onEnter and onExit. Rows, icons and bound nodes are held by reference
 * count until the destructor.
 */
#include "Common/Classes/Game/UI/SingleScenario/SelectScenarioUI.h"

#include <cstdlib>
#include <functional>
#include <string>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Game/UI/Lobby/LobbyServices.h"
#include "Common/Classes/Game/UI/NoticePopUp/NoticePopUpUI.h"
#include "Common/Classes/Game/UI/OnlineServices.h"
#include "Common/Classes/Game/UI/PopUp/ScrollLayer.h"
#include "Common/Classes/Game/UI/ScreenFlow.h"
#include "Common/Classes/Game/UI/SingleScenario/SelectScenarioWidgets.h"
#include "Common/Classes/Game/UI/Tutorial/SystemTutorialUI.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Network/Account.h"
#include "Common/Classes/Util/Formatting.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/NotificationCenter.h"
#include "Engine/Base/Value.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Controls/ScrollView.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Sprites/Label.h"

namespace {

constexpr int kTutorialGame = 0;
constexpr int kPlayScene = 2;
constexpr int kDailyLimitColumn = 4;  // "vip" column 5
// The map slot of the selected scenario is lifted to 100 so that its icon draws over the other
// slots, which SetFocusIcon puts at 1.
constexpr int kSelectedZOrder = 100;
constexpr int kIconZOrder = 1;

// A bound label is null when the layout has no node of that name, so label writes go through this
// check.
void SetText(engine::Label* label, const std::string& text) {
    if (label != nullptr) label->setString(text);
}

Account& TheAccount() {
    return LobbyServices::Get()->GetAccount();
}

// The overlay of the system tutorial shown in the running scene, if any.
SystemTutorialUI* FindOverlay(engine::Node* node) {
    if (node == nullptr) return nullptr;
    // The search is depth-first: a node is tested before its children, and the first match ends
    // it.
    if (auto* overlay = dynamic_cast<SystemTutorialUI*>(node)) return overlay;
    for (engine::Node* child : node->getChildren())
        if (SystemTutorialUI* found = FindOverlay(child)) return found;
    return nullptr;
}

}  // namespace

// A page whose init fails is deleted by hand because it is not in the autorelease pool yet. A
// caller that wants to keep the result must retain it or attach it to a parent.
SelectScenarioUI* SelectScenarioUI::create() {
    auto* page = new SelectScenarioUI();
    if (!page->init()) {
        delete page;
        return nullptr;
    }
    page->autorelease();
    return page;
}

// The class is registered under kLoaderName so that the reader can build the layout's root as this
// type. The cast turns a root of another type into null, so a wrong layout is logged and returned
// just like an unreadable one.
SelectScenarioUI* SelectScenarioUI::Load(engine::Node* parent) {
    engine::LayoutLoaderLibrary* library = engine::LayoutLoaderLibrary::create();
    library->registerClass<SelectScenarioUI>(kLoaderName);
    engine::LayoutReader* reader = engine::LayoutReader::create(library);
    auto* page = dynamic_cast<SelectScenarioUI*>(reader->readNodeGraphFromFile(kLayoutFile, parent));
    if (page == nullptr) engine::logError("SelectScenarioUI: %s could not be read", kLayoutFile);
    return page;
}

// Gives back the references held on the bound nodes. The loops take each array element by
// reference, so safeRelease works on the member itself and not on a copy.
SelectScenarioUI::~SelectScenarioUI() {
    ReleaseLists();
    engine::safeRelease(_tCount);
    engine::safeRelease(_tTimer);
    engine::safeRelease(_vCount);
    engine::safeRelease(_vTimer);
    engine::safeRelease(_btnStart);
    engine::safeRelease(_scrollView);
    for (engine::Node*& holder : _nReward)
        engine::safeRelease(holder);
    engine::safeRelease(_nNoMore);
    engine::safeRelease(_tNoNore);
    engine::safeRelease(_tNoNore_s);
    engine::safeRelease(_trewardrist);
    engine::safeRelease(_nGradation);
    for (engine::Node*& slot : _nScenario)
        engine::safeRelease(slot);
}

// Undoes the retain calls of BuildList and BuildIcons and the safeAssign of m_list. The vectors
// are emptied after the releases, so no pointer to a destroyed row or icon stays behind.
void SelectScenarioUI::ReleaseLists() {
    for (SelectScenarioButton*& row : m_tutorialButtons)
        engine::safeRelease(row);
    for (SelectScenarioButton*& row : m_scenarioButtons)
        engine::safeRelease(row);
    for (SelectScenarioIcon*& icon : m_icons)
        engine::safeRelease(icon);
    m_tutorialButtons.clear();
    m_scenarioButtons.clear();
    m_icons.clear();
    engine::safeRelease(m_list);
}

// An id outside 1001 to 1004 yields 0, the same type as row 1001, so the result does not tell an
// unknown row from the first one.
int SelectScenarioUI::TutorialTypeFor(int rowId) {
    switch (rowId) {
        case 1001:
            return 0;
        case 1002:
            return 43;
        case 1003:
            return 79;
        case 1004:
            return 88;
        default:
            return 0;
    }
}

// The fallback of 0 closes the scenarios: callers test plays >= limit, and 0 >= 0 already holds
// before the first play.
int SelectScenarioUI::DailyLimit(int vipLevel) {
    const auto* table = DataManager::Instance()->GetTable<VipData>("vip");
    const _VIP_DATA* row = table != nullptr ? table->GetData(vipLevel) : nullptr;
    return row != nullptr ? row->values[kDailyLimitColumn] : 0;
}

// May run again for the same page: texts, observers and the timer are set up on each entry, while
// the list and the icons are built just while m_list is null.
void SelectScenarioUI::onEnter() {
    UISceneBase::onEnter();
    engine::NotificationCenter& centre = engine::NotificationCenter::getInstance();
    centre.addObserver(this, &SelectScenarioUI::OnScenarioButton, SelectScenarioButton::kNotification);
    centre.addObserver(this, &SelectScenarioUI::OnNotice, NoticePopUpUI::kNotification);
    schedule(&SelectScenarioUI::RefreshCount, 1.0f);
    TextManager* texts = TextManager::Instance();
    SetText(_tCount, texts->GetText("ui_select_scenario_count"));
    SetText(_tTimer, texts->GetText("ui_select_scenario_timer"));
    if (_btnStart != nullptr) {
        _btnStart->setTitleForState(texts->GetText("ui_text_btnstart"), engine::ControlState::Normal);
        // Start waits for a row press; OnScenarioButton enables it according to the row's lock.
        _btnStart->setEnabled(false);
    }
    SetText(_tNoNore, texts->GetText("ui_select_scenario_nomore"));
    SetText(_tNoNore_s, texts->GetText("ui_select_scenario_nomore"));
    SetText(_trewardrist, texts->GetText("ui_select_scenario_rewardrist"));
    ShowCount();
    if (m_list == nullptr) {
        BuildList();
        BuildIcons();
    }
    const Account& account = TheAccount();
    if (_nNoMore != nullptr)
        _nNoMore->setVisible(static_cast<int>(account.userInfo.dailyScenarioPlays) >=
                             DailyLimit(account.userInfo.vipLevel));
}

// Mirrors onEnter. Without it the notification centre and the scheduler would go on calling a page
// that has left the scene.
void SelectScenarioUI::onExit() {
    engine::NotificationCenter& centre = engine::NotificationCenter::getInstance();
    centre.removeObserver(this, SelectScenarioButton::kNotification);
    centre.removeObserver(this, NoticePopUpUI::kNotification);
    unschedule(&SelectScenarioUI::RefreshCount);
    UISceneBase::onExit();
}

// Shows plays and limit in the form "3 / 10". A negative remaining time is shown as 0.
void SelectScenarioUI::ShowCount() {
    const Account& account = TheAccount();
    const int plays = static_cast<int>(account.userInfo.dailyScenarioPlays);
    SetText(_vCount, std::to_string(plays) + " / " + std::to_string(DailyLimit(account.userInfo.vipLevel)));
    SetText(_vTimer, secondToMinuteStr(
                         account.userInfo.dailyResetSeconds > 0 ? account.userInfo.dailyResetSeconds : 0));
}

// Besides the texts, this takes down _nNoMore once the plays fall below the limit, for example
// after the count is reset while the page is open. It does not put the node up; onEnter does that.
void SelectScenarioUI::RefreshCount(float) {
    ShowCount();
    const Account& account = TheAccount();
    if (_nNoMore != nullptr && _nNoMore->isVisible() &&
        static_cast<int>(account.userInfo.dailyScenarioPlays) < DailyLimit(account.userInfo.vipLevel))
        _nNoMore->setVisible(false);
}

// Row ids are made from the two counts and not read from the table, so the table's ids must run
// without gaps from 1001 for tutorials and from 1 for scenarios.
void SelectScenarioUI::BuildList() {
    const auto* table = DataManager::Instance()->GetTable<SingleScenarioData>("singlescenario");
    const int tutorials = table != nullptr ? table->GetTutorialScenarioCount() : 0;
    const int scenarios = table != nullptr ? table->GetSingleScenarioCount() : 0;
    ScrollLayer* list = ScrollLayer::create();
    if (list == nullptr) return;
    engine::safeAssign(m_list, list);
    list->setAnchorPoint(engine::Vec2(0.0f, 1.0f));
    std::vector<int> ids;
    for (int k = 1; k <= tutorials; ++k)
        ids.push_back(1000 + k);
    for (int k = 1; k <= scenarios; ++k)
        ids.push_back(k);
    const int rows = static_cast<int>(ids.size());
    engine::Size button;
    int n = 0;
    for (int id : ids) {
        SelectScenarioButton* row = SelectScenarioButton::Load(id, this);
        if (row == nullptr) continue;
        button = row->getButtonSize();
        // The y axis points up, so the first row gets the highest position. With 6 rows of height
        // 100, n = 0 lands at 500 and n = 5 at 0. This needs rows of one common height.
        row->setPosition(engine::Vec2(0.0f, rows * button.height - (n + 1) * button.height));
        list->addChild(row);
        // The vectors hold their own reference, which ReleaseLists gives back.
        row->retain();
        (id > SelectScenario::kLastScenarioId ? m_tutorialButtons : m_scenarioButtons).push_back(row);
        ++n;
    }
    list->setContentSize(engine::Size(button.width, rows * button.height));
    if (_scrollView != nullptr) {
        _scrollView->setContainer(list);
        // The offset moves the list so that its top edge meets the top of the view. A list of 600
        // in a view of 400 hides 200 and gets the offset -200; a list of 200 gets +200 and so also
        // starts at the top.
        const float hidden = list->getContentSize().height - _scrollView->getViewSize().height;
        _scrollView->setContentOffset(engine::Vec2(0.0f, -hidden), false);
        list->setScrollView(_scrollView);
        // The gradation has to lie over the scrolling rows, hence one step above the scroll view.
        if (_nGradation != nullptr) _nGradation->setZOrder(_scrollView->getZOrder() + 1);
    }
}

// The icon for scenario k hangs in the map slot named by the row's value37, not in slot k.
void SelectScenarioUI::BuildIcons() {
    const auto* table = DataManager::Instance()->GetTable<SingleScenarioData>("singlescenario");
    const int scenarios = table != nullptr ? table->GetSingleScenarioCount() : 0;
    for (int k = 1; k <= scenarios; ++k) {
        SelectScenarioIcon* icon = SelectScenarioIcon::Load(k, this);
        if (icon == nullptr) continue;
        icon->retain();
        m_icons.push_back(icon);
        const _SINGLESCENARIO_DATA* row = SelectScenario::Row(k);
        const int m = row != nullptr ? row->value37 : 0;
        // A slot number outside 1 to kMapSlots, or 0 for a missing row, gives no slot. The icon
        // then stays in m_icons without a parent, kept alive by the retain above.
        if (engine::Node* slot = GetMapSlot(m)) slot->addChild(icon);
    }
}

// The cleared selection maps to id 0, which no row has since ids start at 1, so SelectBtn may ask
// for it and gets null.
SelectScenarioButton* SelectScenarioUI::FindButton(int id) const {
    for (const auto* list : {&m_tutorialButtons, &m_scenarioButtons})
        for (SelectScenarioButton* row : *list)
            if (row->GetId() == id) return row;
    return nullptr;
}

// The overlay is looked up in the running scene on each call, so the page keeps no pointer that
// could outlive it.
void SelectScenarioUI::AdvanceSystemTutorial() {
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    if (SystemTutorialUI* overlay = FindOverlay(scene)) {
        overlay->Next(true);
    } else {
        // No overlay on the screen: the process-wide step moves on all the same.
        ++SystemTutorialUI::_step;
    }
}

void SelectScenarioUI::OnScenarioButton(engine::Ref* payload) {
    auto* text = dynamic_cast<engine::String*>(payload);
    if (text == nullptr) return;
    // Text that is not a number gives 0, an id without a row.
    const int id = std::atoi(text->getCString());
    if (SystemTutorialUI::IsProcessing()) {
        const int type = SystemTutorialUI::_tutorialType;
        // While a system tutorial runs, a press counts just for types 0 and 43 at step 1. Other
        // presses return here, before the selection is touched.
        if ((type != 0 && type != 43) || SystemTutorialUI::_step != 1) return;
        AdvanceSystemTutorial();
        if (_btnStart != nullptr) _btnStart->setEnabled(true);
    }
    // Scenario 1 is stored as 0 and tutorial row 1001 as 1000.
    m_selected = id - 1;
    // Start is for a row that is not locked (the lock already says whether the level and the previous
    // scenario allow it, and a row whose condition is not a level is always locked).
    const SelectScenarioButton* row = FindButton(id);
    if (_btnStart != nullptr) _btnStart->setEnabled(row != nullptr && !row->IsLocked());
    // SelectBtn comes last: it compares with m_previous and, for a repeated press, clears the
    // selection and redraws rewards and focus once more.
    SetSelectScenarioInfo();
    SetFocusIcon();
    SelectBtn();
}

// Empties the reward holders and refills them for a scenario. A tutorial row or a cleared
// selection leaves them empty.
void SelectScenarioUI::SetSelectScenarioInfo() {
    for (int n = 1; n <= kRewards; ++n) {
        engine::Node* holder = _nReward[n - 1];
        if (holder == nullptr) continue;
        // Without this the rewards of the previous selection would stay under the new ones.
        holder->removeAllChildrenWithCleanup(true);
        if (m_selected < 0 || m_selected >= SelectScenario::kLastScenarioId) continue;
        if (SelectScenarioReward* reward = SelectScenarioReward::Load(m_selected + 1, n - 1, this))
            holder->addChild(reward);
    }
}

void SelectScenarioUI::SetFocusIcon() {
    const bool scenario = m_selected >= 0 && m_selected < SelectScenario::kLastScenarioId;
    const _SINGLESCENARIO_DATA* row = scenario ? SelectScenario::Row(m_selected + 1) : nullptr;
    const int slot = row != nullptr ? row->value37 : 0;
    for (SelectScenarioIcon* icon : m_icons) {
        const _SINGLESCENARIO_DATA* own = SelectScenario::Row(icon->GetId());
        engine::Node* place = GetMapSlot(own != nullptr ? own->value37 : 0);
        // Slots are compared, not ids, so scenarios that share a slot are focused together.
        // Otherwise a later icon of the same slot would set its z-order back to kIconZOrder.
        const bool focused = scenario && own != nullptr && own->value37 == slot;
        if (focused) {
            icon->ShowFocus();
        } else {
            icon->HideFocus();
        }
        if (place != nullptr) place->setZOrder(focused ? kSelectedZOrder : kIconZOrder);
    }
}

// Pressing scenario 3 first gives m_selected 2 against m_previous -1 and highlights the row.
// Pressing it again finds 2 on both sides, takes the highlight off and leaves both at -1, so a
// third press selects it anew.
void SelectScenarioUI::SelectBtn() {
    SelectScenarioButton* current = FindButton(m_selected + 1);
    SelectScenarioButton* previous = FindButton(m_previous + 1);
    if (m_selected == m_previous) {
        // The selected row again: the selection is cleared.
        if (current != nullptr) current->SetHighlightedButton(false);
        // Start keeps its state: pressed now it asks for a selection.
        m_selected = kNoSelection;
        // The caller has already drawn rewards and focus for the row, so both are drawn again for
        // the empty selection.
        SetSelectScenarioInfo();
        SetFocusIcon();
    } else {
        if (previous != nullptr) previous->SetHighlightedButton(false);
        if (current != nullptr) current->SetHighlightedButton(true);
    }
    m_previous = m_selected;
}

// The order of the checks matters: an empty selection is caught before an id is formed, and
// tutorial rows leave before the daily limit is looked at, so they can be started with no plays
// left.
void SelectScenarioUI::onBtn_start(engine::Ref*, engine::ControlEvent) {
    IScreenFlow* flow = ScreenFlow::Get();
    if (m_selected == kNoSelection) {
        NoticePopUpUI::Load(static_cast<NOTICE_TYPE>(kNoticeNoSelection), false, this);
        return;
    }
    const int id = m_selected + 1;
    if (id > SelectScenario::kLastScenarioId) {
        SystemTutorialUI::Start(TutorialTypeFor(id));
        flow->ReadyGame(kTutorialGame, id, -1);
        flow->ChangeScene(kPlayScene, true);
        return;
    }
    const Account& account = TheAccount();
    if (static_cast<int>(account.userInfo.dailyScenarioPlays) >= DailyLimit(account.userInfo.vipLevel)) {
        // The notice receives the scenario id, since the page itself does nothing more for this
        // press.
        NoticePopUpUI::Load(static_cast<NOTICE_TYPE>(kNoticePlaysUsedUp), true, this, 0, 0, 0, 0,
                            std::string(), id);
        return;
    }
    OnlineServices::Platform()->DisconnectToLobbyServer();
    flow->ShowIntroScene(id);
}

// Numbered nodes are handled by prefix below; a name that matches nothing returns false.
bool SelectScenarioUI::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    LAYOUT_BIND_MEMBER(this, "_tCount", _tCount);
    LAYOUT_BIND_MEMBER(this, "_tTimer", _tTimer);
    LAYOUT_BIND_MEMBER(this, "_vCount", _vCount);
    LAYOUT_BIND_MEMBER(this, "_vTimer", _vTimer);
    LAYOUT_BIND_MEMBER(this, "_btnStart", _btnStart);
    LAYOUT_BIND_MEMBER(this, "_scrollView", _scrollView);
    LAYOUT_BIND_MEMBER(this, "_nNoMore", _nNoMore);
    LAYOUT_BIND_MEMBER(this, "_tNoNore", _tNoNore);
    LAYOUT_BIND_MEMBER(this, "_tNoNore_s", _tNoNore_s);
    LAYOUT_BIND_MEMBER(this, "_trewardrist", _trewardrist);
    LAYOUT_BIND_MEMBER(this, "_nGradation", _nGradation);
    // The 9 skips the prefix: "_nReward_3" gives 3 and fills index 2. A suffix that is not a
    // number gives 0 and fails the range check, and a second node with the same number does not
    // replace the first.
    if (target == this && name.rfind("_nReward_", 0) == 0) {
        const int n = std::atoi(name.c_str() + 9);
        if (n >= 1 && n <= kRewards && _nReward[n - 1] == nullptr) {
            _nReward[n - 1] = node;
            node->retain();
            return true;
        }
    }
    if (target == this && name.rfind("_nScenario_", 0) == 0) {
        const int m = std::atoi(name.c_str() + 11);
        if (m >= 1 && m <= kMapSlots && _nScenario[m - 1] == nullptr) {
            _nScenario[m - 1] = node;
            // Pairs with the release loop in the destructor.
            node->retain();
            return true;
        }
    }
    return false;
}

engine::Control::Handler SelectScenarioUI::resolveControlHandler(engine::Ref* target,
                                                                 const std::string& name) {
    LAYOUT_BIND_HANDLER(this, "onBtn_start", SelectScenarioUI::onBtn_start);
    return {};
}

// Lists the layout names with their current pointers; a member that was not bound appears with
// null.
IBoundMemberList::Members SelectScenarioUI::GetDeclaredMembers() const {
    Members members = {
        {"_tCount", _tCount},           {"_tTimer", _tTimer},        {"_vCount", _vCount},
        {"_vTimer", _vTimer},           {"_btnStart", _btnStart},    {"_scrollView", _scrollView},
        {"_nNoMore", _nNoMore},         {"_tNoNore", _tNoNore},      {"_tNoNore_s", _tNoNore_s},
        {"_trewardrist", _trewardrist}, {"_nGradation", _nGradation}};
    // The names are built with the same 1-based numbers that assignMember parses.
    for (int n = 1; n <= kRewards; ++n)
        members.emplace_back("_nReward_" + std::to_string(n), _nReward[n - 1]);
    for (int m = 1; m <= kMapSlots; ++m)
        members.emplace_back("_nScenario_" + std::to_string(m), _nScenario[m - 1]);
    return members;
}
