// The base of the two card containers (GeneralMenuUI, LordMenuUI): a lobby page with a row of tab
// buttons and one card page under them. The hub opens the container for any of its indexes; the
// container picks its first tab from that index, builds the tab's page (LobbyScreens::MakeCardPage) and
// tells the hub its new index (22, the object the container), so that the top bar shows the tab's title.
// Every code of the page is passed on to the hub after the container's own handling (25 and 26 turn the
// tabs off and on, the current tab staying off and in front).
//
// A tab button's tag in the layout is its tab number; the number one past the last tab stands for no tab
// and is also the z-order of the selected tab's button. GL thread only.
#pragma once

#include <string>
#include <vector>

#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Common/Classes/Game/UI/PopUp/UISceneBase.h"

namespace engine {
class ControlButton;
class LayoutAnimationManager;
}  // namespace engine

class CardMenuUI : public UISceneBase, public IBoundMemberList {
public:
    // One tab: its bound button, the page it opens, the container's scene index while it is shown and
    // the text key of its button.
    struct Tab {
        const char* member;
        const char* pageClass;
        SCENEINDEX sceneIndex;
        const char* textKey;
    };

    ~CardMenuUI() override;
    void onEnter() override;
    void onExit() override;

    void SetTab(int tab);
    void SetEnableButton(bool enable);
    void runAnimation(const std::string& name);
    void Callback(CallbackType code, engine::Ref* object) override;
    void onBtn_Tab(engine::Ref* sender, engine::ControlEvent event);

    int GetCurrentTab() const { return m_tab; }
    int GetNoTab() const { return static_cast<int>(m_tabs.size()); }
    UIPageBase* GetCurrentPage() const { return m_page; }
    engine::ControlButton* GetTabButton(int tab) const;
    // How many pages the container has built.
    int GetPagesBuilt() const { return m_pagesBuilt; }
    bool IsTopBarTaken() const { return m_topBarTaken; }
    const std::string& GetTimelineName() const { return m_timeline; }

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    void onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) override;
    Members GetDeclaredMembers() const override;

protected:
    // guardsTopBar: tabs do nothing while a popup holds the top bar, and a tab press plays its sound.
    CardMenuUI(std::vector<Tab> tabs, bool guardsTopBar, const char* source);
    // The first tab for the index the hub opened the container with.
    virtual int TabForIndex(int index) const = 0;

private:
    void refreshStaticText();
    void openPage(int tab);
    UIPageBase* getUIPage(int tab);
    void closePage();

    std::vector<Tab> m_tabs;
    std::vector<engine::ControlButton*> m_buttons;  // retained, in tab order
    bool m_guardsTopBar;
    const char* m_source;
    std::string m_timeline;
    int m_tab;
    UIPageBase* m_page = nullptr;  // retained
    bool m_topBarTaken = false;
    int m_pagesBuilt = 0;
    engine::LayoutAnimationManager* m_animations = nullptr;
};
