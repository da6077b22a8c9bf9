/*
 * Keeps one tab open at a time. A press, or the scene index on entry, leads to SetTab, which swaps
 * the enabled buttons, and then to openPage, which drops the old page, builds the new one and
 * reports to the callback target. Codes from the page enter Callback, change the buttons or the
 * top bar flag, and go on upward. Buttons and tabs share one index, and a button stays null until
 * the layout binds it.
 */
#include "Common/Classes/Game/UI/Lobby/UIScene/CardMenuUI.h"

#include "Common/Classes/Game/UI/Lobby/LobbyScreens.h"
#include "Common/Classes/Manager/SoundManager.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Util/LabelHelpers.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Layout/LayoutAnimationManager.h"
#include "Engine/Layout/LayoutBinding.h"

namespace {

constexpr int kSoundButton = 1;

}  // namespace

// m_buttons is sized from m_tabs because the parameter has been moved from by then, so m_tabs must
// stay declared first. m_tab starts one past the end (4 for four tabs), so the first SetTab for a
// real tab is not taken for a repeat.
CardMenuUI::CardMenuUI(std::vector<Tab> tabs, bool guardsTopBar, const char* source)
    : m_tabs(std::move(tabs)),
      m_buttons(m_tabs.size(), nullptr),
      m_guardsTopBar(guardsTopBar),
      m_source(source),
      m_tab(static_cast<int>(m_tabs.size())) {}

CardMenuUI::~CardMenuUI() {
    // Cleared so that a timeline ending later cannot call into a destroyed container.
    if (m_animations != nullptr) m_animations->clearCompletedCallback();
    for (engine::ControlButton*& button : m_buttons)
        engine::safeRelease(button);
    engine::safeRelease(m_page);
}

void CardMenuUI::onEnter() {
    UISceneBase::onEnter();
    refreshStaticText();
    SetTab(TabForIndex(GetSceneIndex()));
}

void CardMenuUI::onExit() {
    UISceneBase::onExit();
}

engine::ControlButton* CardMenuUI::GetTabButton(int tab) const {
    return tab >= 0 && tab < GetNoTab() ? m_buttons[static_cast<std::size_t>(tab)] : nullptr;
}

void CardMenuUI::refreshStaticText() {
    TextManager* texts = TextManager::Instance();
    for (std::size_t t = 0; t < m_tabs.size(); ++t)
        if (m_buttons[t] != nullptr) SetControlButtonLabel(m_buttons[t], texts->GetText(m_tabs[t].textKey));
}

void CardMenuUI::SetTab(int tab) {
    if (tab == m_tab) return;
    if (tab < 0 || tab >= GetNoTab()) return;
    // m_tab is still the old tab here; openPage changes it. The open tab's button is disabled so
    // that it cannot be pressed again.
    if (engine::ControlButton* current = GetTabButton(m_tab)) current->setEnabled(true);
    if (engine::ControlButton* next = GetTabButton(tab)) next->setEnabled(false);
    openPage(tab);
}

// With four tabs, going from 0 to 2 puts button 0 back at z-order 0 and lifts button 2 to 4. If no
// page can be built, m_page stays null, yet the tab changes and the hub is told.
void CardMenuUI::openPage(int tab) {
    closePage();
    if (engine::ControlButton* current = GetTabButton(m_tab)) {
        current->setHighlighted(false);
        current->setZOrder(m_tab);
    }
    m_tab = tab;
    if (engine::ControlButton* next = GetTabButton(m_tab)) {
        next->setHighlighted(true);
        next->setZOrder(GetNoTab());
    }
    UIPageBase* page = getUIPage(tab);
    if (page != nullptr) {
        addChild(page);
        engine::safeAssign(m_page, page);
    }
    // Sent last, once getUIPage has set the scene index of the new tab.
    if (CallbackInterface* target = GetCallbackTarget()) target->Callback(CALLBACK_SCENE_INDEX_CHANGED, this);
}

UIPageBase* CardMenuUI::getUIPage(int tab) {
    if (tab < 0 || tab >= GetNoTab()) return nullptr;
    const Tab& row = m_tabs[static_cast<std::size_t>(tab)];
    UIPageBase* page = LobbyScreens::MakeCardPage(row.pageClass, this);
    SetSceneIndex(row.sceneIndex);
    if (page != nullptr) {
        page->SetCallbackTarget(this);
        ++m_pagesBuilt;
    }
    return page;
}

void CardMenuUI::closePage() {
    if (m_page == nullptr) return;
    // Detached while still retained, so the page lives until the release below.
    m_page->removeFromParentAndCleanup(true);
    engine::safeRelease(m_page);
}

void CardMenuUI::SetEnableButton(bool enable) {
    for (engine::ControlButton* button : m_buttons)
        if (button != nullptr) button->setEnabled(enable);
}

void CardMenuUI::runAnimation(const std::string& name) {
    m_timeline = name;
    if (m_animations != nullptr) m_animations->runSequence(name);
}

void CardMenuUI::onBtn_Tab(engine::Ref* sender, engine::ControlEvent) {
    if (m_guardsTopBar) {
        // Tested before the sound, so a blocked press is silent as well.
        if (m_topBarTaken) return;
        SoundManager::Instance()->PlayEffectSound(kSoundButton);
    }
    auto* button = dynamic_cast<engine::Node*>(sender);
    // SetTab ignores tags outside the range of tabs.
    if (button != nullptr) SetTab(button->getTag());
}

void CardMenuUI::Callback(CallbackType code, engine::Ref* object) {
    CallbackInterface* target = GetCallbackTarget();
    switch (code) {
        case CALLBACK_TAKE_TOP_BAR:
            if (m_guardsTopBar && target != nullptr) m_topBarTaken = true;
            break;
        case CALLBACK_RETURN_TOP_BAR:
            if (m_guardsTopBar && target != nullptr) m_topBarTaken = false;
            break;
        case CALLBACK_BACKGROUND_DISABLE:
            SetEnableButton(false);
            break;
        case CALLBACK_BACKGROUND_ENABLE:
            // This turns on the current tab as well, so its own state is put back right after:
            // with tab 1 of 3 open, button 1 ends disabled at z-order 3.
            SetEnableButton(true);
            if (engine::ControlButton* current = GetTabButton(m_tab)) {
                current->setEnabled(false);
                current->setHighlighted(true);
                current->setZOrder(GetNoTab());
            }
            break;
        default:
            break;
    }
    if (target != nullptr) target->Callback(code, object);
}

bool CardMenuUI::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    if (target != this) return false;
    for (std::size_t t = 0; t < m_tabs.size(); ++t) {
        if (name != m_tabs[t].member) continue;
        engine::bindLayoutMember(m_buttons[t], node, m_source, __func__, __LINE__);
        return true;
    }
    return false;
}

engine::Control::Handler CardMenuUI::resolveControlHandler(engine::Ref* target, const std::string& name) {
    LAYOUT_BIND_HANDLER(this, "onBtn_Tab", CardMenuUI::onBtn_Tab);
    return {};
}

void CardMenuUI::onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) {
    // A manager reported for another node is ignored.
    if (node == this) m_animations = animations;
}

IBoundMemberList::Members CardMenuUI::GetDeclaredMembers() const {
    Members out;
    for (std::size_t t = 0; t < m_tabs.size(); ++t)
        out.emplace_back(m_tabs[t].member, m_buttons[t]);
    return out;
}
