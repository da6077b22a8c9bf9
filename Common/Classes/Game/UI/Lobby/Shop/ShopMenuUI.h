// The shop: a full-screen lobby page with six tabs (the card shop's lord and general tabs, or the item
// shop's cash, coin, material and VIP tabs; one group shows at a time) over the current tab's list
// (ShopListUI). The hub opens it for its pages 22 to 31; the page's first tab follows that index, and
// the hub's 28 switches the tab of an open shop. A tab press is ignored while a popup of the list holds
// the top bar (23 ... 24); 25 and 26 turn the tabs off and on. Every code but 28 goes on to the hub.
//
// Layout "common/ccbi/ShopMenuUI.ccbi", loader "ShopMenuUI". GL thread only.
#pragma once

#include <array>

#include "Common/Classes/Game/UI/PopUp/UISceneBase.h"

class ShopListUI;
namespace engine {
class ControlButton;
}

class ShopMenuUI : public UISceneBase {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/ShopMenuUI.ccbi";
    static constexpr const char* kLoaderName = "ShopMenuUI";
    static constexpr int kListPageIndex = 8;

    enum eTabStatus { TAB_LORD = 0, TAB_GENERAL, TAB_CASH, TAB_COIN, TAB_MATERIAL, TAB_VIP, TAB_NONE };
    static constexpr int kTabs = TAB_NONE;

    static ShopMenuUI* create();
    ~ShopMenuUI() override;
    bool init() override;
    static ShopMenuUI* Load(engine::Node* owner);

    void onEnter() override;
    // The open slide has ended: the list may show the pack's daily popup (not while a story challenge
    // brought the player here).
    void Open() override;

    static eTabStatus getTabIndexFromScene(int sceneIndex);
    static int ShopTypeOf(eTabStatus tab);
    void SetTab(eTabStatus tab);
    void SetEnableButton(bool on);
    eTabStatus GetTab() const { return m_tab; }
    ShopListUI* GetList() const { return m_list; }
    engine::ControlButton* GetTabButton(int tab) const;
    bool IsTopBarLent() const { return m_topBarLent; }

    void Callback(CallbackType code, engine::Ref* object) override;
    void onBtn_Tab(engine::Ref* sender, engine::ControlEvent event);

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;

private:
    ShopMenuUI() = default;
    void openPage(eTabStatus tab);
    void closePage();

    eTabStatus m_tab = TAB_NONE;
    ShopListUI* m_list = nullptr;  // retained while shown
    bool m_topBarLent = false;
    std::array<engine::ControlButton*, kTabs> m_tabs{};  // retained
    std::array<engine::Node*, 5> m_icons{};              // retained; the VIP tab has none
};
