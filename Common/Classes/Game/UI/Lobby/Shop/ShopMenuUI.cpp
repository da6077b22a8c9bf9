/*
 * Turns tab presses, the hub's scene index and the tab-switch callback into one current tab, and
 * swaps the list shown for it. These requests meet in SetTab, which refreshes the tab row and
 * hands over to openPage; that drops the old list, moves m_tab, loads and fills a new list, then
 * stores the matching scene index and reports the change. m_tab has to keep the old tab until
 * openPage, because both steps use it to reset the previous button. Codes from the list come back
 * through Callback, which may lock the tabs before passing them on.
 */
#include "Common/Classes/Game/UI/Lobby/Shop/ShopMenuUI.h"

#include "Common/Classes/Game/UI/Lobby/Shop/ShopListUI.h"
#include "Common/Classes/Manager/SoundManager.h"
#include "Common/Classes/Manager/StoryModeManager.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Util/LabelHelpers.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/Value.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Layout/LayoutReader.h"

namespace {

constexpr int kSoundButton = 1;
// One above the highest tab index (5), since an unselected tab that was shown before goes back to
// its own index as z-order.
constexpr int kSelectedZOrder = 6;
// This table and the two below are indexed by eTabStatus, so their order must follow the enum.
const char* const kTabMembers[] = {"_tabLord", "_tabGeneral",  "_tabCash",
                                   "_tabCoin", "_tabMaterial", "_tabVip"};
const char* const kTabTexts[] = {"ui_shop_tab_lord", "ui_shop_tab_general",  "ui_shop_tab_cash",
                                 "ui_shop_tab_coin", "ui_shop_tab_material", "ui_shop_tab_vip"};
const char* const kIconMembers[] = {"_sIconLord", "_sIconGeneral", "_sIconCash", "_sIconCoin",
                                    "_sIconMaterial"};

}  // namespace

ShopMenuUI* ShopMenuUI::create() {
    auto* menu = new ShopMenuUI();
    if (!menu->init()) {
        delete menu;
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

bool ShopMenuUI::init() {
    return UISceneBase::init();
}

ShopMenuUI::~ShopMenuUI() {
    for (engine::ControlButton*& tab : m_tabs)
        engine::safeRelease(tab);
    for (engine::Node*& icon : m_icons)
        engine::safeRelease(icon);
    engine::safeRelease(m_list);
}

// The cast also yields null when the layout's root is of another type, so callers must expect
// null.
ShopMenuUI* ShopMenuUI::Load(engine::Node* owner) {
    engine::LayoutLoaderLibrary* library = engine::LayoutLoaderLibrary::create();
    library->registerClass<ShopMenuUI>(kLoaderName);
    engine::LayoutReader* reader = engine::LayoutReader::create(library);
    auto* menu = dynamic_cast<ShopMenuUI*>(reader->readNodeGraphFromFile(kLayoutFile, owner));
    if (menu == nullptr) engine::logError("ShopMenuUI: %s could not be read", kLayoutFile);
    return menu;
}

// Indices without a case, such as 22 or 30, fall to the cash tab.
ShopMenuUI::eTabStatus ShopMenuUI::getTabIndexFromScene(int sceneIndex) {
    switch (sceneIndex) {
        case 23:
            return TAB_COIN;
        case 24:
            return TAB_LORD;
        case 25:
            return TAB_GENERAL;
        case 26:
            return TAB_MATERIAL;
        case 27:
            return TAB_VIP;
        default:
            return TAB_CASH;
    }
}

// Shop types don't follow tab order: TAB_CASH (2) gives type 3 and TAB_COIN (3) gives type 2.
// TAB_NONE gives -1.
int ShopMenuUI::ShopTypeOf(eTabStatus tab) {
    static const int types[] = {0, 1, 3, 2, 8, 13};
    return tab >= TAB_LORD && tab < TAB_NONE ? types[tab] : -1;
}

engine::ControlButton* ShopMenuUI::GetTabButton(int tab) const {
    return tab >= 0 && tab < kTabs ? m_tabs[static_cast<std::size_t>(tab)] : nullptr;
}

void ShopMenuUI::onEnter() {
    UISceneBase::onEnter();
    for (int k = 0; k < kTabs; ++k)
        SetControlButtonLabel(m_tabs[static_cast<std::size_t>(k)],
                              TextManager::Instance()->GetText(kTabTexts[k]));
    // m_tab starts as TAB_NONE, so the first entry always opens a page; a later entry that
    // resolves to the same tab keeps the existing list.
    SetTab(getTabIndexFromScene(GetSceneIndex()));
}

void ShopMenuUI::Open() {
    if (m_list != nullptr && StoryModeManager::Instance()->m_lobbyPageStage == 0) m_list->SetPromotionPopUp();
}

void ShopMenuUI::SetTab(eTabStatus tab) {
    if (tab == m_tab) return;
    // The shown tab's button stays disabled so that it can't be pressed again. m_tab still names
    // the old tab here.
    if (engine::ControlButton* current = GetTabButton(m_tab)) current->setEnabled(true);
    if (engine::ControlButton* next = GetTabButton(tab)) next->setEnabled(false);
    for (engine::ControlButton* button : m_tabs)
        if (button != nullptr) button->setVisible(false);
    for (engine::Node* icon : m_icons)
        if (icon != nullptr) icon->setVisible(false);
    // Splits the row into two groups: for TAB_COIN (3) this is false, so tabs 0 and 1 stay hidden
    // and 2 to 5 are shown.
    const bool cards = tab <= TAB_GENERAL;
    for (int k = 0; k < kTabs; ++k) {
        if ((k <= TAB_GENERAL) != cards) continue;
        if (engine::ControlButton* button = GetTabButton(k)) button->setVisible(true);
        // The size check matters for TAB_VIP: its index 5 is past the five icons.
        if (k < static_cast<int>(m_icons.size()) && m_icons[static_cast<std::size_t>(k)] != nullptr)
            m_icons[static_cast<std::size_t>(k)]->setVisible(true);
    }
    openPage(tab);
}

void ShopMenuUI::closePage() {
    if (m_list == nullptr) return;
    // The menu's own reference keeps the list alive through the removal; it is given up only
    // afterwards.
    m_list->removeFromParentAndCleanup(true);
    engine::safeRelease(m_list);
}

void ShopMenuUI::openPage(eTabStatus tab) {
    closePage();
    // Null on the first open, when m_tab is TAB_NONE. Otherwise the old button drops back to its
    // place in the row.
    if (engine::ControlButton* previous = GetTabButton(m_tab)) {
        previous->setHighlighted(false);
        previous->setZOrder(m_tab);
    }
    m_tab = tab;
    if (engine::ControlButton* button = GetTabButton(tab)) {
        button->setHighlighted(true);
        button->setZOrder(kSelectedZOrder);
    }
    // TAB_NONE only closes the old page; it would also index past the six entries of the pages
    // table below.
    if (tab != TAB_NONE) {
        ShopListUI* list = ShopListUI::Load(this);
        if (list != nullptr) {
            // Filled before it enters the stage, where a story challenge's tutorial may start over it.
            list->InitShop(ShopTypeOf(tab), kListPageIndex);
            // Set before addChild, so that codes the list sends while entering already reach this
            // menu.
            list->SetCallbackTarget(this);
            addChild(list);
            engine::safeAssign(m_list, list);
        }
        // The hub's page of the tab, so that the top bar and the next entry follow the tab shown.
        static const SCENEINDEX pages[] = {SCENEINDEX_SHOP_LORD_CARD, SCENEINDEX_SHOP_25,
                                           SCENEINDEX_SHOP_CASH,      SCENEINDEX_SHOP_COIN,
                                           SCENEINDEX_SHOP_ITEM,      static_cast<SCENEINDEX>(27)};
        // Stored even if the list failed to load, and before the callback below, so that its
        // receiver can read the new index.
        SetSceneIndex(pages[tab]);
    }
    SendCallback(CALLBACK_SCENE_INDEX_CHANGED);
}

// Turning the tabs on enables them all first, so the current one has to be disabled and raised
// again to keep its selected look.
void ShopMenuUI::SetEnableButton(bool on) {
    for (engine::ControlButton* button : m_tabs)
        if (button != nullptr) button->setEnabled(on);
    if (!on) return;
    if (engine::ControlButton* current = GetTabButton(m_tab)) {
        current->setEnabled(false);
        current->setHighlighted(true);
        current->setZOrder(kSelectedZOrder);
    }
}

void ShopMenuUI::Callback(CallbackType code, engine::Ref* object) {
    switch (code) {
        case CALLBACK_TAKE_TOP_BAR:
            m_topBarLent = true;
            break;
        case CALLBACK_RETURN_TOP_BAR:
            m_topBarLent = false;
            break;
        case CALLBACK_BACKGROUND_DISABLE:
            SetEnableButton(false);
            break;
        case CALLBACK_BACKGROUND_ENABLE:
            SetEnableButton(true);
            break;
        case CALLBACK_SWITCH_SHOP_TAB:
            // The object carries a scene index, not a tab: 26 selects TAB_MATERIAL. Any other
            // object type is dropped without a tab change.
            if (auto* index = dynamic_cast<engine::Integer*>(object))
                SetTab(getTabIndexFromScene(index->getValue()));
            return;
        default:
            break;
    }
    if (CallbackInterface* target = GetCallbackTarget()) target->Callback(code, object);
}

void ShopMenuUI::onBtn_Tab(engine::Ref* sender, engine::ControlEvent) {
    if (m_topBarLent) return;
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (button == nullptr) return;
    // The layout's button tags must equal the eTabStatus values; the range check keeps a stray tag
    // out of the cast below.
    const int tab = button->getTag();
    if (tab < 0 || tab >= kTabs) return;
    SoundManager::Instance()->PlayEffectSound(kSoundButton);
    SetTab(static_cast<eTabStatus>(tab));
}

// A node's slot is the position of its name in the member tables, so layout names and table
// entries must match exactly.
bool ShopMenuUI::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    for (int k = 0; k < kTabs; ++k)
        LAYOUT_BIND_MEMBER(this, kTabMembers[k], m_tabs[static_cast<std::size_t>(k)]);
    for (std::size_t k = 0; k < m_icons.size(); ++k)
        LAYOUT_BIND_MEMBER(this, kIconMembers[k], m_icons[k]);
    return false;
}

engine::Control::Handler ShopMenuUI::resolveControlHandler(engine::Ref* target, const std::string& name) {
    LAYOUT_BIND_HANDLER(this, "onBtn_Tab", ShopMenuUI::onBtn_Tab);
    return {};
}
