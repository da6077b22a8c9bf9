/*
 * Shows the products of one shop type as a horizontal strip of buttons, keeps one selected, fills
 * the info and price panels from its table row and starts its purchase. InitShop builds the strip
 * and makes the first selection; Select then runs the refresh methods, which find the button again
 * by the row id in m_selected. A buy press locks the page and dims the lobby, then hands over to
 * the ShopButton, whose "ShopTouchEnable" post unlocks the page, or to the promotion layer, which
 * Update drives until it is done. m_enabled is the lock shared by selection and press handlers,
 * and m_promotionBusy marks the time the promotion layer is in charge.
 */
#include "Common/Classes/Game/UI/Lobby/Shop/ShopListUI.h"

#include <algorithm>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Data/Tables/LobbyTables.h"
#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Game/UI/Lobby/CardThumbnail.h"
#include "Common/Classes/Game/UI/Lobby/Shop/ShopButton.h"
#include "Common/Classes/Game/UI/PopUp/Promotion/PromotionPopUpLayer.h"
#include "Common/Classes/Game/UI/PopUp/ScrollLayer.h"
#include "Common/Classes/Game/UI/Tutorial/SystemTutorialUI.h"
#include "Common/Classes/Manager/SoundManager.h"
#include "Common/Classes/Manager/StoryModeManager.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Manager/U8SDKManager.h"
#include "Common/Classes/Network/Account.h"
#include "Common/Classes/Network/ServiceSystem.h"
#include "Common/Classes/Util/Formatting.h"
#include "Common/Classes/Util/LabelHelpers.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/NotificationCenter.h"
#include "Engine/Base/Value.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Controls/ScrollView.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

namespace {

// The kShop values are compared with a row's shopType and the kKind values with its itemType. They
// are separate number ranges, so a 5 in one does not mean the same as a 5 in the other.
constexpr int kShopLord = 0;
constexpr int kShopGeneral = 1;
constexpr int kShopCash = 3;
constexpr int kShopVip = 13;
constexpr int kKindMonthlyGold = 11;
constexpr const char* kTouchEnable = "ShopTouchEnable";
constexpr const char* kRefreshPossession = "ShopRefreshPossesion";
constexpr const char* kPopUp = "PopUpUI";
constexpr int kSoundButton = 1;
constexpr int kKindDice = 5;
constexpr int kKindCup = 6;
// The captions of the stat kinds: the lord's five, then the cup's enhancement.
const char* const kStatTexts[] = {"lord_stat_text_soldier",     "lord_stat_text_building",
                                  "lord_stat_text_life",        "lord_stat_text_fortress",
                                  "lord_stat_text_dicecontrol", "ui_selectcup_enhance"};

const char* Text(const char* key) {
    return TextManager::Instance()->GetText(key);
}
const ShopData* Shop() {
    return DataManager::Instance()->GetTable<ShopData>("shop");
}
// Takes the pack's product id from row 1 of the table. The result is compared directly with a
// row's productId, so -1, returned when the table or the row is missing, must not be used as a
// real product id.
int PromotionProduct() {
    const auto* table = DataManager::Instance()->GetTable<PromotionPopUpData>("promotionpopup");
    const _PROMOTIONPOPUP_DATA* row = table != nullptr ? table->GetData(1) : nullptr;
    return row != nullptr ? row->productId : -1;
}

}  // namespace

// The list is handed to the autorelease pool only after init has succeeded, which is why a failed
// one is deleted directly. A caller that wants to keep it has to retain it or add it to a parent.
ShopListUI* ShopListUI::create() {
    auto* list = new ShopListUI();
    if (!list->init()) {
        delete list;
        return nullptr;
    }
    list->autorelease();
    return list;
}

bool ShopListUI::init() {
    if (!UIPageBase::init()) return false;
    engine::NotificationCenter& centre = engine::NotificationCenter::getInstance();
    centre.addObserver(this, &ShopListUI::onTouchEnable, kTouchEnable);
    centre.addObserver(this, &ShopListUI::onPopUp, kPopUp);
    centre.addObserver(this, &ShopListUI::onRefreshPossession, kRefreshPossession);
    // Records that the three observers are registered. They are removed once, in onExit, or in the
    // destructor for a list that never entered the stage; a destroyed list left registered would
    // be called through a dangling pointer.
    m_observing = true;
    return true;
}

ShopListUI::~ShopListUI() {
    if (m_observing) {
        engine::NotificationCenter& centre = engine::NotificationCenter::getInstance();
        centre.removeObserver(this, kTouchEnable);
        centre.removeObserver(this, kPopUp);
        centre.removeObserver(this, kRefreshPossession);
    }
    engine::safeRelease(m_promotion);
    engine::safeRelease(m_detail);
    engine::safeRelease(m_tutorial);
    // Balances the retain that assignMember took for each bound node.
    for (auto& entry : m_nodes)
        entry.second->release();
}

ShopListUI* ShopListUI::Load(engine::Node* owner) {
    engine::LayoutLoaderLibrary* library = engine::LayoutLoaderLibrary::create();
    library->registerClass<ShopListUI>(kLoaderName);
    engine::LayoutReader* reader = engine::LayoutReader::create(library);
    auto* list = dynamic_cast<ShopListUI*>(reader->readNodeGraphFromFile(kLayoutFile, owner));
    // The cast also gives null when the root of the layout is of another class, so that case is
    // logged as unreadable too. The caller has to handle a null result.
    if (list == nullptr) engine::logError("ShopListUI: %s could not be read", kLayoutFile);
    return list;
}

void ShopListUI::onEnter() {
    UIPageBase::onEnter();
    SetText("_tStaticLabelNeed", Text("ui_dice_need_more_level"));
    SetText("_tStaticPossesionLabel", Text("ui_shop_possession"));
    SetText("_tStaticDetailDesc", Text("shop_detail_infomation_desc"));
    SetText("_tCashGeneral", Text("ui_shop_generalcard_cash"));
    // The flag keeps a repeated onEnter from scheduling Update a second time; onExit clears it
    // together with the unschedule.
    if (!m_scheduled) schedule(&ShopListUI::Update, kUpdateInterval);
    m_scheduled = true;
    StartTutorialIfAsked();
}

void ShopListUI::StartTutorialIfAsked() {
    StoryModeManager* story = StoryModeManager::Instance();
    // m_lobbyPageStage is the key of the stage that sent the player here, and 0 means there is
    // none. A stage whose mission is neither the lord draw nor the general draw leaves tutorial at
    // 0 and starts nothing.
    if (m_tutorial != nullptr || story->m_lobbyPageStage == 0) return;
    const auto* table = DataManager::Instance()->GetTable<StoryAreaData>("conquest_new_stage");
    const _STORY_AREA_DATA* row = table != nullptr ? table->GetData(story->m_lobbyPageStage) : nullptr;
    if (row == nullptr) return;
    int tutorial = 0;
    if (row->missionType == kDrawLordMission) tutorial = kDrawLordTutorial;
    if (row->missionType == kDrawGeneralMission) tutorial = kDrawGeneralTutorial;
    if (tutorial == 0) return;
    // The tutorial is started before its overlay is loaded, so a failed load has to take the start
    // back with Finish.
    SystemTutorialUI::Start(tutorial);
    SystemTutorialUI* overlay = SystemTutorialUI::Load(this, false);
    if (overlay == nullptr) {
        SystemTutorialUI::Finish();
        return;
    }
    addChild(overlay, SystemTutorialUI::kTopZOrder);
    engine::safeAssign(m_tutorial, overlay);
    // Until this turns true, Update does nothing but watch the tutorial, so neither the promotion
    // nor the story map can come up over it.
    m_tutorialPassed = false;
    overlay->Begin();
    SendToLobby_Background_Enable();
}

// Called when the player selects a product, starts a purchase or leaves the page. The stage is
// cleared even if no overlay was up, so that a later onEnter does not start a tutorial for a
// challenge already acted on.
void ShopListUI::RemoveTutorialUI() {
    if (m_tutorial != nullptr) {
        SystemTutorialUI::Finish();
        m_tutorial->removeFromParentAndCleanup(true);
        engine::safeRelease(m_tutorial);
    }
    StoryModeManager::Instance()->m_lobbyPageStage = 0;
}

void ShopListUI::onExit() {
    if (m_observing) {
        engine::NotificationCenter& centre = engine::NotificationCenter::getInstance();
        centre.removeObserver(this, kTouchEnable);
        centre.removeObserver(this, kPopUp);
        centre.removeObserver(this, kRefreshPossession);
        m_observing = false;
    }
    if (m_scheduled) unschedule(&ShopListUI::Update);
    m_scheduled = false;
    RemoveTutorialUI();
    UIPageBase::onExit();
}

// An unbound name gives null. Show, SetText and the other users test for it, so a layout without
// some member loses only that part of the display.
engine::Node* ShopListUI::GetMember(const std::string& name) const {
    const auto found = m_nodes.find(name);
    return found != m_nodes.end() ? found->second : nullptr;
}

void ShopListUI::Show(const char* member, bool on) const {
    if (engine::Node* node = GetMember(member)) node->setVisible(on);
}

void ShopListUI::SetText(const char* member, const std::string& text) const {
    if (auto* label = dynamic_cast<engine::Label*>(GetMember(member))) label->setString(text);
}

// ---------------------------------------------------------------------------------------------------
// The list

std::vector<int> ShopListUI::ListedRows(int shopType) {
    // Keeps the rows of this shop type that are on sale and have a listed place, then returns
    // their ids in display order. For example, ids 10, 11 and 12 with sort orders 2, 1 and 2 come
    // out as 11, 10, 12.
    std::vector<const _SHOP_DATA*> rows;
    const ShopData* shop = Shop();
    if (shop == nullptr) return {};
    const int promotion = PromotionProduct();
    const Account& account = ServiceSystem::Instance()->GetAccount();
    for (const auto& row : shop->GetContainer()) {
        if (row == nullptr || row->shopType != shopType || !row->onSale || row->shopPlace == kUnlistedPlace)
            continue;
        // The promotion pack is an ordinary cash row, but it is listed only while the account
        // still allows its shop button. This is why the list is built anew after the pack has been
        // bought.
        if (shopType == kShopCash && row->productId == promotion && !account.IsShopButtonPromotionPopUp(1))
            continue;
        rows.push_back(row.get());
    }
    // One shop type here, ordered by the sort order; a stable sort keeps ties in the table's order.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const _SHOP_DATA* a, const _SHOP_DATA* b) { return a->sortOrder < b->sortOrder; });
    std::vector<int> ids;
    for (const _SHOP_DATA* row : rows)
        ids.push_back(row->id);
    return ids;
}

// While the SDK has delivered no products, the text is the "wait" caption. The text is worked out
// only when refreshPrice runs, so products arriving later show at the next refresh.
std::string ShopListUI::PlatformPriceText(const _SHOP_DATA& row) {
    const ProductInfoList list = U8SDKManager::Instance()->GetProductInfo();
    if (list.empty()) return Text("wait");
    std::string price;
    for (const auto& entry : list)
        if (entry.first == row.productKey) price = entry.second;
    return price + " " + Text("shop_buy_symbol");
}

void ShopListUI::InitShop(int shopType, int pageIndex) {
    m_shopType = shopType;
    m_pageIndex = pageIndex;
    // 0 stands for no selection. It has to be reset before the first Select, which ignores a
    // button whose row id equals m_selected and would otherwise skip a rebuilt button of the same
    // row.
    m_selected = 0;
    InitScrollView();
    for (const char* hidden : {"_nodeDiceInfo", "_nStat", "_nNeedLevel", "_nPossesion", "_nDetail", "_nInfo",
                               "_nInfoLong", "_nDice", "_nGeneralButton", "_nFreeLord", "_nFreeGeneral"})
        Show(hidden, false);
    if (!m_buttons.empty()) Select(m_buttons.front(), false);
}

void ShopListUI::InitScrollView() {
    // m_buttons does not own its pointers: the buttons live as children of the scroll layer. The
    // vector is emptied before a new layer takes the place of the old one, so it holds no pointer
    // to a button that goes with it.
    m_buttons.clear();
    auto* view = dynamic_cast<engine::ScrollView*>(GetMember("_scrollView"));
    if (view == nullptr) return;
    ScrollLayer* layer = ScrollLayer::create();
    engine::Size buttonSize;
    for (int id : ListedRows(m_shopType)) {
        ShopButton* button = ShopButton::Load(id, this);
        if (button == nullptr) continue;
        buttonSize = button->getButtonSize();
        // The position comes from the number of buttons loaded so far, so a row that fails to load
        // leaves no gap. With a width of 180, the third button is placed at x = 360.
        button->setPosition(engine::Vec2(static_cast<float>(m_buttons.size()) * buttonSize.width, 0.0f));
        layer->addChild(button);
        m_buttons.push_back(button);
    }
    // The layer is sized from the last button loaded, which relies on equal button sizes: three
    // buttons of width 180 make 540. With no button loaded, the size stays at its default.
    layer->setContentSize(
        engine::Size(static_cast<float>(m_buttons.size()) * buttonSize.width, buttonSize.height));
    view->setContainer(layer);
    view->setContentOffset(engine::Vec2(0.0f, 0.0f));
    layer->setScrollView(view);
    // Raises the frame above the view, so that the buttons scroll beneath its edges.
    if (engine::Node* frame = GetMember("_nScrollFrame")) frame->setZOrder(view->getZOrder() + 1);
}

// Looking the button up by row id instead of keeping a pointer means a selection cannot outlive a
// rebuilt strip. Null means nothing is selected or the row is not listed, and the callers then do
// nothing.
ShopButton* ShopListUI::getShopButton(int rowId) const {
    for (ShopButton* button : m_buttons)
        if (button->GetRowId() == rowId) return button;
    return nullptr;
}

void ShopListUI::select(ShopButton* button) {
    Select(button, true);
}

// The list's own first selection keeps the story challenge that brought the player here, so that its
// tutorial starts when the list enters the stage.
void ShopListUI::Select(ShopButton* button, bool byPlayer) {
    // A locked page or a running promotion refuses the selection, the list's own first one
    // included. Whoever calls InitShop therefore has to clear both states beforehand.
    if (button == nullptr || button->GetRowId() == m_selected || !m_enabled || m_promotionBusy) return;
    // The old button is deselected while m_selected still names it. The refresh methods read
    // m_selected, so they run after the assignment, and refreshInfomation goes first because it
    // hides the name panels that refreshProduct shows again.
    if (ShopButton* previous = getShopButton(m_selected)) previous->Select(false);
    button->Select(true);
    m_selected = button->GetRowId();
    refreshInfomation();
    refreshProduct();
    refreshPrice();
    if (byPlayer) RemoveTutorialUI();
}

// Starts from a neutral panel, with the optional parts hidden and the usual ones shown, then adds
// what the row's shop type calls for. Without this reset, parts of the previous product would stay
// visible.
void ShopListUI::refreshInfomation() {
    for (const char* hidden : {"_nodeDiceInfo", "_nStat", "_nNeedLevel", "_nPossesion", "_nDetail", "_nInfo",
                               "_nInfoLong", "_nDice", "_nGeneralButton", "_nFreeLord"})
        Show(hidden, false);
    Show("_nUnDice", true);
    Show("_nLabelBuy", true);  // an owned cup or dice of the previous selection hid it
    auto* buy = dynamic_cast<engine::ControlButton*>(GetMember("_btnBuy"));
    // The button starts from the page's lock. The tests further down only switch it off, so a
    // refresh during a purchase cannot enable it.
    if (buy != nullptr) buy->setEnabled(m_enabled);
    ShopButton* button = getShopButton(m_selected);
    const _SHOP_DATA* row = button != nullptr ? button->Row() : nullptr;
    if (row == nullptr) return;
    const Account& account = ServiceSystem::Instance()->GetAccount();
    if (m_shopType == kShopLord && row->lordId != 0) {
        refreshLordStat(row->lordId);
        Show("_nDetail", true);
    }
    if (m_shopType == kShopGeneral) {
        Show("_nGeneralButton", true);
        Show("_nUnDice", false);
        Show("_nDice", false);
        // The free offer depends on the row as well as the account, so it is worked out anew for
        // each selection; a general row with another amount hides the offer again.
        const bool free = IsFreeGeneralRow(*row);
        Show("_nFreeGeneral", free);
        SetText("_tJadeGeneral", Text(free ? "ui_shop_generalcard_free" : "ui_shop_generalcard_jade"));
        if (free)
            SetControlButtonLabel(dynamic_cast<engine::ControlButton*>(GetMember("_btnFreeGeneral")),
                                  Text("ui_shop_card_summon"));
    }
    if (m_shopType == kShopVip && row->itemType == kKindDice) {
        // Ownership is looked up by the VIP item id, as the row's product id does not name the
        // item here. An owned item shows the possession mark in place of the buy label.
        const bool owned = account.IsIncludingInInventory(kKindDice, row->vipItemId);
        refreshDiceInfo(row->vipItemId);
        Show("_nUnDice", true);
        Show("_nDice", false);
        Show("_nLabelBuy", !owned);
        Show("_nPossesion", owned);
    }
    if (m_shopType == kShopVip && row->itemType == kKindCup) {
        const bool owned = account.IsIncludingInInventory(kKindCup, row->vipItemId);
        Show("_nStat", true);
        refreshCupStat(row->vipItemId, 0);
        Show("_nPossesion", owned);
        Show("_nLabelBuy", !owned);
    }
    // While days of the monthly gold remain, the product cannot be bought again.
    if (m_shopType == kShopCash && row->itemType == kKindMonthlyGold &&
        account.userInfo.monthlyGoldDays != 0 && buy != nullptr)
        buy->setEnabled(false);
    if (button->IsCovered() && buy != nullptr) buy->setEnabled(false);
}

// Fills one stat line, or blanks it when the caption is null. The number has at least three digits
// and the gauge is full at 100: 75 shows "075" with a scale of 0.75, while 120 shows "120" with
// the gauge held at 1.
void ShopListUI::SetStatLine(int line, const char* caption, int value) {
    const std::string n = std::to_string(line);
    SetText(("_tStatDesc" + n).c_str(), caption != nullptr ? Text(caption) : "");
    SetText(("_vStatValue" + n).c_str(), caption != nullptr ? FormatString("%.03d", value) : "");
    if (engine::Node* gauge = GetMember("_nStatGage" + n))
        gauge->setScaleX(caption != nullptr ? std::clamp(static_cast<float>(value) * 0.01f, 0.0f, 1.0f)
                                            : 0.0f);
}

void ShopListUI::refreshLordStat(int lordId) {
    const auto* lords = DataManager::Instance()->GetTable<LordData>("lord");
    const _LORD_DATA* lord = lords != nullptr ? lords->GetData(lordId) : nullptr;
    if (lord == nullptr) return;
    const auto* ups = DataManager::Instance()->GetTable<LordStatUpData>("lord_stat_up");
    Show("_nStat", true);
    for (int k = 1; k <= kStatLines; ++k) {
        // Each value is the lord's base stat plus the increase of the stat's upgrade row with
        // second key 1. A base of 40 and an increase of 5 show 45; a missing upgrade row adds
        // nothing.
        const _LORD_STATUP_DATA* up = ups != nullptr ? ups->GetData(lord->statUpKey[k - 1], 1) : nullptr;
        SetStatLine(k, kStatTexts[k - 1], lord->baseStat[k - 1] + (up != nullptr ? up->increase : 0));
    }
}

void ShopListUI::refreshCupStat(int cup, int grade) {
    const auto* cups = DataManager::Instance()->GetTable<CupData>("cup");
    const _CUP_DATA* row = cups != nullptr ? cups->GetData(cup) : nullptr;
    const auto* upgrades = DataManager::Instance()->GetTable<CupUpgradeData>("cup_upgrade");
    const _CUP_UPGRADE_DATA* upgrade = upgrades != nullptr ? upgrades->GetData(grade) : nullptr;
    const int percent = upgrade != nullptr ? upgrade->statPercent : 0;
    int line = 1;
    for (int kind = 0; kind < 6 && row != nullptr && line <= kStatLines; ++kind) {
        if (row->bonus[kind] <= 0) continue;
        SetStatLine(line++, kStatTexts[kind], GetRoundingUpValueFromPercent(row->bonus[kind], percent + 100));
    }
    // Blanks the lines left over, which may still hold the stats of a lord or cup shown before. If
    // the cup's row is missing, this clears them all.
    for (; line <= kStatLines; ++line)
        SetStatLine(line, nullptr, 0);
}

void ShopListUI::refreshDiceInfo(int dice) {
    Show("_nodeDiceInfo", true);
    const auto* table = DataManager::Instance()->GetTable<FortuneDiceData>("fortunedice");
    const _FORTUNEDICE_DATA* row = table != nullptr ? table->GetData(dice) : nullptr;
    // A cupBoostFace of 3 gives special = 4, so the fourth face gets the effect and the glow. A
    // missing row gives 0, which matches no face because the loop starts at 1.
    const int special = row != nullptr ? row->cupBoostFace + 1 : 0;  // the 0-based face, as face 1-6
    for (int k = 1; k <= kDiceFaces; ++k) {
        const std::string n = std::to_string(k);
        if (auto* face = dynamic_cast<engine::Sprite*>(GetMember("_sFortuneDice" + n)))
            SetMoveOptionDice(face, k - 1, dice);
        Show(("_nEffect" + n).c_str(), k == special);
        Show(("_sFortuneDiceAni" + n).c_str(), k == special);
        if (auto* glow = dynamic_cast<engine::Sprite*>(GetMember("_sFortuneDiceAni" + n));
            glow && k == special)
            SetMoveOptionDice(glow, k - 1, dice);
    }
}

void ShopListUI::refreshProduct() {
    ShopButton* button = getShopButton(m_selected);
    const _SHOP_DATA* row = button != nullptr ? button->Row() : nullptr;
    if (row == nullptr) return;
    // Both the basic and the long panel are filled, and the row's longInfo flag decides which one
    // is seen.
    SetText("_tProductNameBasic", row->name);
    SetText("_tProductNameLong", row->name);
    SetText("_tProductDescBasic", row->description);
    SetText("_tProductDescLong", row->description);
    Show("_nInfo", !row->longInfo);
    Show("_nInfoLong", row->longInfo);
}

void ShopListUI::refreshPrice() {
    ShopButton* button = getShopButton(m_selected);
    const _SHOP_DATA* row = button != nullptr ? button->Row() : nullptr;
    if (row == nullptr) return;
    // The caption is set back first, as a free lord draw selected earlier may have changed it to
    // the free text.
    SetText("_tLabelBuy", Text("ui_selectdice_do_buy"));
    Show("_nFreeLord", false);
    if (IsFreeLordRow(*row)) {
        Show("_nFreeLord", true);
        SetText("_tLabelBuy", Text("ui_shop_generalcard_free"));
        SetControlButtonLabel(dynamic_cast<engine::ControlButton*>(GetMember("_btnFreeLord")),
                              Text("ui_shop_card_summon"));
    }
    if (row->shopType == kShopGeneral) {
        SetText("_tJadeGeneralPrice", "x" + IntToStringComma(static_cast<int>(row->jadePrice)));
        SetText("_tCashGeneralPrice", "x" + IntToStringComma(static_cast<int>(row->price)));
        // A jade price of 0 means the draw is not sold for jade, so that choice is hidden.
        Show("_nJadeGeneral", static_cast<int>(row->jadePrice) != 0);
    } else if (row->shopType == kShopCash) {
        // The game-money price and the platform price exclude each other. Both branches set both
        // nodes, because InitShop can reuse the page for another shop type.
        Show("_vPrice", false);
        Show("_tSymbolPrice", true);
        SetText("_tSymbolPrice", PlatformPriceText(*row));
    } else {
        Show("_vPrice", true);
        Show("_tSymbolPrice", false);
        SetText("_vPrice", IntToAmountString(static_cast<int>(row->price)));
    }
}

// Locks or unlocks the page's own controls. The lobby background is not touched here, so callers
// that dim or undim it do so separately. m_enabled is set first because refreshInfomation reads it
// when the page is unlocked.
void ShopListUI::SetEnableButton(bool on) {
    m_enabled = on;
    if (auto* view = dynamic_cast<engine::ScrollView*>(GetMember("_scrollView"))) view->setTouchEnabled(on);
    for (const char* member : {"_btnBuy", "_btnDetail", "_btnJadeGeneral", "_btnCashGeneral"})
        if (auto* button = dynamic_cast<engine::ControlButton*>(GetMember(member))) button->setEnabled(on);
    if (auto* free = dynamic_cast<engine::ControlButton*>(GetMember("_btnFreeLord"))) free->setEnabled(on);
    if (auto* free = dynamic_cast<engine::ControlButton*>(GetMember("_btnFreeGeneral"))) free->setEnabled(on);
    if (on) {
        refreshInfomation();  // a covered product keeps its buy button off
        refreshPrice();       // and a free draw used is offered no more
    }
}

// Only the single draw can be free: a row with an amount of 10 is paid for even while the account
// holds a free lord card.
bool ShopListUI::IsFreeLordRow(const _SHOP_DATA& row) {
    return row.shopType == kShopLord && row.amount == 1 &&
           ServiceSystem::Instance()->GetAccount().userInfo.freeLordCard != 0;
}

void ShopListUI::onBtn_FreeLord(engine::Ref* sender, engine::ControlEvent) {
    if (!m_enabled) return;
    ShopButton* button = getShopButton(m_selected);
    const _SHOP_DATA* row = button != nullptr ? button->Row() : nullptr;
    auto* pressed = dynamic_cast<engine::Node*>(sender);
    if (row == nullptr || pressed == nullptr || !IsFreeLordRow(*row) ||
        button->GetState() != ShopButton::IDLE)
        return;
    // The page is locked before the purchase begins. If the purchase ended within the call, its
    // unlock would then come last; locking afterwards would undo it and leave the page dead.
    SendToLobby_Background_Disable();
    SetEnableButton(false);
    RemoveTutorialUI();
    // The pay kind is the tag of the pressed control, so the tags set in the layout have to match
    // ShopButton's PayKind values.
    button->TryLordBuy(pressed->getTag());
}

bool ShopListUI::IsFreeGeneralRow(const _SHOP_DATA& row) {
    return row.shopType == kShopGeneral && row.amount == 1 &&
           ServiceSystem::Instance()->GetAccount().userInfo.freeGeneralCard;
}

void ShopListUI::onBtn_BuyGeneralCard(engine::Ref* sender, engine::ControlEvent) {
    if (!m_enabled) return;
    ShopButton* button = getShopButton(m_selected);
    const _SHOP_DATA* row = button != nullptr ? button->Row() : nullptr;
    auto* pressed = dynamic_cast<engine::Node*>(sender);
    if (row == nullptr || pressed == nullptr || row->shopType != kShopGeneral ||
        button->GetState() != ShopButton::IDLE)
        return;
    // One handler serves the three general draw buttons, told apart by their tags: 0 pays gold, 1
    // jade and 2 takes the free draw.
    const int payKind = pressed->getTag();
    // The free draw is tested again at the press, since the panel only shows the account as it was
    // at the last refresh.
    if (payKind == ShopButton::PAY_FREE && !IsFreeGeneralRow(*row)) return;
    SendToLobby_Background_Disable();
    SetEnableButton(false);
    RemoveTutorialUI();
    button->TryGeneralCard(payKind);
}

// ---------------------------------------------------------------------------------------------------
// The buy button and the notifications

bool ShopListUI::IsPromotionRow(const _SHOP_DATA& row) {
    return row.shopType == kShopCash && row.productId == PromotionProduct();
}

// A purchase takes one of three ways: the promotion pack through its layer, other cash rows
// through the payment SDK, and the rest through the game-money checks. A button that is not idle
// still has a purchase running, so the press is ignored.
void ShopListUI::onBtn_Buy(engine::Ref*, engine::ControlEvent) {
    if (!m_enabled || m_promotionBusy) return;
    ShopButton* button = getShopButton(m_selected);
    const _SHOP_DATA* row = button != nullptr ? button->Row() : nullptr;
    if (row == nullptr || button->GetState() != ShopButton::IDLE) return;
    if (IsPromotionRow(*row)) {
        // The pack is paid through the promotion layer, which asks the player first.
        if (!ServiceSystem::Instance()->GetAccount().IsShopButtonPromotionPopUp(kPromotion))
            return RemoveTutorialUI();
        if (m_promotion == nullptr) {
            PromotionPopUpLayer* layer = PromotionPopUpLayer::create();
            if (layer == nullptr) return;
            engine::safeAssign(m_promotion, layer);
        }
        if (m_promotion->getParent() == nullptr) addChild(m_promotion, kPromotionZOrder);
        m_promotion->BuyPromotion(this);
        // From here Update passes its frames to DrivePromotion, which unlocks the page once the
        // layer is done. This way does not rely on the button's "ShopTouchEnable" post.
        m_promotionBusy = true;
        SetEnableButton(false);
        SendToLobby_Background_Disable();
        return;
    }
    SendToLobby_Background_Disable();
    SetEnableButton(false);
    RemoveTutorialUI();
    if (row->shopType == kShopCash) {
        button->TryCashBuyForU8SDK();
    } else {
        button->TryItemBuy();
    }
}

void ShopListUI::onBtn_Detail(engine::Ref*, engine::ControlEvent) {
    if (!m_enabled || m_detail != nullptr || m_promotionBusy) return;
    ShopButton* button = getShopButton(m_selected);
    const _SHOP_DATA* row = button != nullptr ? button->Row() : nullptr;
    // Only a row that names a lord has a card to show; a random draw has a lordId of 0.
    if (row == nullptr || row->lordId == 0) return;
    SoundManager::Instance()->PlayEffectSound(kSoundButton);
    CardThumbnail* popup = CardThumbnail::Load(this);
    if (popup == nullptr) return;
    addChild(popup);
    engine::safeAssign(m_detail, popup);
    // Makes this page the receiver of the popup's callbacks, so that its closing reaches Callback
    // and ends in CloseDetail. The page stays locked and the top bar taken until then.
    popup->target = this;
    popup->SetPopUp(row->lordId, 1, true);
    SendCallback(CALLBACK_TAKE_TOP_BAR);
    SetEnableButton(false);
}

void ShopListUI::CloseDetail() {
    // Makes a repeated closing callback harmless: the page is unlocked and the top bar given back
    // only once for each popup.
    if (m_detail == nullptr) return;
    m_detail->removeFromParentAndCleanup(true);
    engine::safeRelease(m_detail);
    SetEnableButton(true);
    SendCallback(CALLBACK_RETURN_TOP_BAR);
}

void ShopListUI::Callback(CallbackType code, engine::Ref*) {
    if (code == CALLBACK_LORD_INFO_CLOSED) {
        CloseDetail();
    } else if (code == CALLBACK_BACK && m_detail != nullptr) {
        // The back key only asks the popup to close. The page is unlocked when
        // CALLBACK_LORD_INFO_CLOSED arrives.
        m_detail->Close();
    }
}

// ---------------------------------------------------------------------------------------------------
// The pack's popup, the update

bool ShopListUI::SetPromotionPopUp() {
    // Returns true only if the popup has been put up. It is refused while a promotion is already
    // running, when the account does not offer it, or when it is not to be shown today.
    if (m_promotionBusy || !ServiceSystem::Instance()->GetAccount().IsPromotionPopUp(kPromotion) ||
        !PromotionPopUpLayer::IsShownToday(kPromotion))
        return false;
    if (m_promotion == nullptr) {
        PromotionPopUpLayer* layer = PromotionPopUpLayer::create();
        if (layer == nullptr) return false;
        engine::safeAssign(m_promotion, layer);
    }
    m_promotion->SetEventPopUp(this, kPromotion);
    if (m_promotion->getParent() == nullptr) addChild(m_promotion, kPromotionZOrder);
    SendToLobby_Background_Disable();
    m_promotionBusy = true;
    SetEnableButton(false);
    return true;
}

void ShopListUI::DrivePromotion(float dt) {
    // Without a layer nothing could ever report done, so the busy flag is dropped here; otherwise
    // Update would keep coming back to this method and the page would refuse selections.
    if (m_promotion == nullptr) {
        m_promotionBusy = false;
        return;
    }
    m_promotion->Update(dt);
    if (!m_promotion->IsDone()) return;
    // Read before the layer is released, as the result is lost with it.
    const bool bought = m_promotion->IsBought();
    // The layer goes; its notice or alert stays on the list.
    m_promotion->removeFromParentAndCleanup(true);
    engine::safeRelease(m_promotion);
    // The busy flag and the lock are both lifted before InitShop, because its first selection is
    // refused while either is set.
    m_promotionBusy = false;
    SetEnableButton(true);
    if (bought) {
        m_selected = 0;
        InitShop(m_shopType, m_pageIndex);  // the bought pack is no longer listed
    }
    SendToLobby_Background_Enable();
}

// Serves one concern a frame, in order of priority: a tutorial not yet passed, then a running
// promotion, then the story map. The lord tutorial waits at step 0; at step 1 it counts as passed,
// and the other concerns get their turn from the next frame.
void ShopListUI::Update(float dt) {
    if (m_tutorial != nullptr && !m_tutorialPassed) {
        // The lord draw's tutorial is passed once its first step is shown, the general draw's at once.
        if (SystemTutorialUI::_tutorialType != kDrawLordTutorial || SystemTutorialUI::_step >= 1) {
            m_tutorialPassed = true;
            SendToLobby_Background_Enable();
        }
        return;
    }
    if (m_promotionBusy) {
        DrivePromotion(dt);
        return;
    }
    ShopButton* button = getShopButton(m_selected);
    // The story map replaces the page, so it is asked for only when no purchase, notice, card
    // popup or touch lock would be cut off by it.
    if (!m_storyMapAsked && StoryModeManager::Instance()->GetUpdateMessage() && button != nullptr &&
        button->GetState() == ShopButton::IDLE && !button->IsNoticeOpen() && m_touchEnabled &&
        m_detail == nullptr) {
        m_storyMapAsked = true;  // the hub replaces the page; once is enough
        SendCallback(CALLBACK_OPEN_STORY_AREA_MAP);
    }
}

void ShopListUI::onTouchEnable(engine::Ref* value) {
    auto* text = dynamic_cast<engine::String*>(value);
    // The string "0" turns touch off and other strings turn it on; a value that is not a string
    // counts as off.
    const bool on = text != nullptr && text->getString() != "0";
    // Stored even for a repeated post, because Update reads it. m_touchEnabled follows these posts
    // alone, while m_enabled also changes with the page's own locks.
    m_touchEnabled = on;
    if (on == m_enabled) return;  // a repeated post changes nothing and sends nothing
    SendCallback(on ? CALLBACK_BACKGROUND_ENABLE : CALLBACK_BACKGROUND_DISABLE);
    SetEnableButton(on);
}

void ShopListUI::onPopUp(engine::Ref* value) {
    auto* text = dynamic_cast<engine::String*>(value);
    if (text == nullptr) return;
    int code = 0;
    try {
        // Odd codes unlock the page and even ones lock it: 1 enables, 2 disables. Text that does
        // not start with a number, or one too large for an int, makes stoi throw and is ignored.
        code = std::stoi(text->getString());
    } catch (...) {
        return;
    }
    SetEnableButton(code % 2 != 0);
}

void ShopListUI::onRefreshPossession(engine::Ref* sender) {
    auto* bought = dynamic_cast<ShopButton*>(sender);
    const _SHOP_DATA* row = bought != nullptr ? bought->Row() : nullptr;
    if (row == nullptr || (row->shopType != 5 && row->shopType != 6 && row->shopType != kShopVip)) return;
    // A VIP row's item is its VIP item id, not its product number.
    const auto item = [](const _SHOP_DATA& r) { return r.shopType == kShopVip ? r.vipItemId : r.productId; };
    // The same item may be sold by several rows, so the buttons with the same item type and item
    // id are marked as owned, not just the one that was bought.
    for (ShopButton* button : m_buttons) {
        const _SHOP_DATA* other = button->Row();
        if (other != nullptr && other->itemType == row->itemType && item(*other) == item(*row))
            button->SetPossession(true);
    }
    refreshInfomation();
    refreshProduct();
}

// Takes in whatever named node the layout assigns to this page, so a new node can be reached
// through GetMember without a change here. A name bound twice keeps the later node and releases
// the earlier one.
bool ShopListUI::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    if (target != this || node == nullptr || name.empty()) return false;
    auto& slot = m_nodes[name];
    if (slot != nullptr) slot->release();
    node->retain();
    slot = node;
    return true;
}

// The layout's names are matched to methods here, and an unlisted name gets an empty handler. The
// paid and the free general draw share one method, which goes by the control's tag.
engine::Control::Handler ShopListUI::resolveControlHandler(engine::Ref* target, const std::string& name) {
    LAYOUT_BIND_HANDLER(this, "onBtn_Buy", ShopListUI::onBtn_Buy);
    LAYOUT_BIND_HANDLER(this, "onBtn_FreeLord", ShopListUI::onBtn_FreeLord);
    LAYOUT_BIND_HANDLER(this, "onBtn_Detail", ShopListUI::onBtn_Detail);
    LAYOUT_BIND_HANDLER(this, "onBtn_BuyGeneralCard", ShopListUI::onBtn_BuyGeneralCard);
    LAYOUT_BIND_HANDLER(this, "onBtn_FreeGeneral", ShopListUI::onBtn_BuyGeneralCard);
    // The shop keeps its rental panel hidden and rents nothing (the dice page does): a press would only
    // dim the lobby with nothing to undim it.
    LAYOUT_BIND_HANDLER(this, "onBtn_Rental", ShopListUI::onBtn_Ignored);
    return {};
}
