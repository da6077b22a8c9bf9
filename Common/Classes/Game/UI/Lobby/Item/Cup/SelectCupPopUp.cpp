/*
 * Runs the lobby's cup page: a strip of cup widgets, the selected cup's stats and upgrade cost,
 * and the buying, equipping and upgrading of cups. m_status decides what the page is waiting for.
 * A button handler opens a popup or sends a lobby request and sets the status, and the scheduled
 * Update polls that popup or request and moves the page on. Selection flows from a shop row
 * through setSelectCup to the refresh methods, which read the tables and the account afresh. The
 * lobby background is dimmed when such a flow starts, and the path that ends the flow must undim
 * it.
 */
#include "Common/Classes/Game/UI/Lobby/Item/Cup/SelectCupPopUp.h"

#include <algorithm>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Data/Tables/LobbyTables.h"
#include "Common/Classes/Game/UI/Lobby/Item/Cup/CupItem.h"
#include "Common/Classes/Game/UI/Lobby/Item/Cup/DiceCupPreviewUI.h"
#include "Common/Classes/Game/UI/Lobby/Item/ItemStrip.h"
#include "Common/Classes/Game/UI/NoticePopUp/NoticePopUpUI.h"
#include "Common/Classes/Game/UI/PopUp/Lobby/CupPopupUpgradeResult.h"
#include "Common/Classes/Game/UI/Tutorial/SystemTutorialUI.h"
#include "Common/Classes/Manager/IndicatorManager.h"
#include "Common/Classes/Manager/SoundManager.h"
#include "Common/Classes/Manager/StoryModeManager.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Network/Account.h"
#include "Common/Classes/Network/GameLobby.h"
#include "Common/Classes/Network/ServiceSystem.h"
#include "Common/Classes/Util/Formatting.h"
#include "Common/Classes/Util/LabelHelpers.h"
#include "Common/Classes/Util/SortCompare.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Base/Log.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

namespace {

constexpr int kSoundButton = 0;
// Values of a shop row's costType that checkAvailablePrice knows how to test; another cost type
// passes its check untested.
constexpr int kCostCoin = 0;
constexpr int kCostGold = 1;
// Values of a shop row's shopPlace. The VIP place makes the price check look at the VIP level, and
// the reward place keeps the buy button off.
constexpr int kVipPlace = 1;
constexpr int kRewardPlace = 2;
// Notice kinds handed to NoticePopUpUI::Load, so the numbers must agree with the kinds that popup
// knows.
constexpr int kNoticeConfirmPurchase = 7;
constexpr int kNoticePurchaseFailed = 8;
constexpr int kNoticeNoCoin = 11;
constexpr int kNoticeNoGlaze = 12;
constexpr int kNoticeNoGold = 13;
constexpr int kNoticeLowLevel = 14;
constexpr int kNoticeLowVip = 17;
constexpr int kNoticeNotEquipped = 27;
constexpr float kOverlap = 0.94f;  // neighbours on the strip overlap by 6 % of a width
// Label colour for a cup that cannot be bought now; kBuyColour marks the one case where the buy
// button is on.
const engine::Color3B kCoveredColour{224, 196, 154};
const engine::Color3B kBuyColour{255, 38, 0};

// Indexed by the same number as the bonus array of a cup row, so the order here must follow that
// array and the length must cover the six kinds refreshCupStat walks through.
const char* const kStatTexts[] = {"lord_stat_text_soldier",     "lord_stat_text_building",
                                  "lord_stat_text_life",        "lord_stat_text_fortress",
                                  "lord_stat_text_dicecontrol", "ui_selectcup_enhance"};

GameLobby& Lobby() {
    return ServiceSystem::Instance()->GetLobby();
}
Account& TheAccount() {
    return ServiceSystem::Instance()->GetAccount();
}
const char* Text(const char* key) {
    return TextManager::Instance()->GetText(key);
}
// These three helpers accept null because a member stays null until the layout binds it; the
// refresh methods can then run without testing each widget.
void Show(engine::Node* node, bool on) {
    if (node != nullptr) node->setVisible(on);
}
void Enable(engine::ControlButton* button, bool on) {
    if (button != nullptr) button->setEnabled(on);
}
void SetLabel(engine::Label* label, const std::string& text) {
    if (label != nullptr) label->setString(text);
}
// Null when the table is not loaded, so callers must test the result.
const _CUP_DATA* CupRow(int cup) {
    const auto* table = DataManager::Instance()->GetTable<CupData>("cup");
    return table != nullptr ? table->GetData(cup) : nullptr;
}
const CupUpgradeData* Upgrades() {
    return DataManager::Instance()->GetTable<CupUpgradeData>("cup_upgrade");
}
const _CUP_UPGRADE_DATA* UpgradeRow(int grade) {
    const CupUpgradeData* table = Upgrades();
    return table != nullptr ? table->GetData(grade) : nullptr;
}
// Returns 0 without a table. No grade is then below the top, so upgrading is closed instead of
// reading a missing row.
int TopGrade() {
    const CupUpgradeData* table = Upgrades();
    return table != nullptr ? table->GetMaxGrade() : 0;
}
// A VIP row carries its cup in vipItemId, other rows in productId. Code that needs the cup of a
// row should come through here and not read productId directly.
int CupOfRow(const _SHOP_DATA& row) {
    return row.shopType == SelectCupPopUp::kVipShopType ? row.vipItemId : row.productId;
}

}  // namespace

SelectCupPopUp* SelectCupPopUp::create() {
    auto* page = new SelectCupPopUp();
    // Until autorelease is called the page belongs to this function, so a failed init has to
    // delete it by hand.
    if (!page->init()) {
        delete page;
        return nullptr;
    }
    page->autorelease();
    return page;
}

bool SelectCupPopUp::init() {
    return UIPageBase::init();
}

// Gives back the references taken for the strip widgets, the popups and the bound layout members.
// A member newly added to assignMember needs its release here too.
SelectCupPopUp::~SelectCupPopUp() {
    ClearItems();
    engine::safeRelease(m_question);
    engine::safeRelease(m_result);
    engine::safeRelease(m_preview);
    engine::safeRelease(m_tutorial);
    engine::safeRelease(m_content);
    engine::safeRelease(_nBuy);
    engine::safeRelease(_btnBuy);
    engine::safeRelease(_vPrice);
    engine::safeRelease(_sMoneyIcon);
    engine::safeRelease(_tLabelBuy);
    engine::safeRelease(_nNeedLevel);
    engine::safeRelease(_tStaticLabelNeed);
    engine::safeRelease(_vNeedLevel);
    engine::safeRelease(_nEquip);
    engine::safeRelease(_btnEquip);
    engine::safeRelease(_tStaticTextEquipedNoticeLabel);
    engine::safeRelease(_nodeEquipedNotice);
    engine::safeRelease(_scrollCupList);
    engine::safeRelease(_btnCompose);
    engine::safeRelease(_tStaticComposeCost);
    engine::safeRelease(_sCostIcon);
    engine::safeRelease(_vValueComposeCost);
    engine::safeRelease(_vStuffAmount);
    engine::safeRelease(_tCupName);
    engine::safeRelease(_tCurrentEnchanceStep);
    engine::safeRelease(_tNextEnchanceStep);
    engine::safeRelease(_btnDetail);
    engine::safeRelease(_btnHelp);
    for (int k = 0; k < kStatLines; ++k) {
        engine::safeRelease(_tStatDesc[k]);
        engine::safeRelease(_vCupStatValue[k]);
        engine::safeRelease(_nStatGage[k]);
    }
}

SelectCupPopUp* SelectCupPopUp::Load(engine::Node* parent) {
    engine::LayoutLoaderLibrary* library = engine::LayoutLoaderLibrary::create();
    library->registerClass<SelectCupPopUp>(kLoaderName);
    engine::LayoutReader* reader = engine::LayoutReader::create(library);
    // The cast gives null both when the layout cannot be read and when its root is of another
    // class, so the one log line covers both.
    auto* page = dynamic_cast<SelectCupPopUp*>(reader->readNodeGraphFromFile(kLayoutFile, parent));
    if (page == nullptr) engine::logError("SelectCupPopUp: %s could not be read", kLayoutFile);
    return page;
}

// Balances the retain made for each widget in initializeCupItemList. The widgets may still hang
// under m_content afterwards, which is why that method removes the content node next.
void SelectCupPopUp::ClearItems() {
    for (CupItem* item : m_items)
        engine::safeRelease(item);
    m_items.clear();
}

// ---------------------------------------------------------------------------------------------------
// Entering and leaving

void SelectCupPopUp::onEnter() {
    UIPageBase::onEnter();
    // The order matters. The widgets must exist before setEquipedCup can select and scroll to one,
    // the second refresh marks the equipped cup now that m_equippedCup is set, and the tutorial
    // comes last because selecting a cup would switch on buttons it has just disabled.
    initializeUI();
    setEquipedCup(TheAccount().userInfo.cupId);
    refreshCupItemList();
    StartTutorialIfAsked();
    schedule(&SelectCupPopUp::Update, kUpdateInterval);
    m_scheduled = true;
}

void SelectCupPopUp::onExit() {
    if (m_scheduled) unschedule(&SelectCupPopUp::Update);
    m_scheduled = false;
    // Only the three waiting states have started the indicator, so only they stop it; PollRequest
    // will not run again to do so once the page is unscheduled.
    if (m_status == ECup::EQUIP_ASKED || m_status == ECup::BUY_ASKED || m_status == ECup::UPGRADE_ASKED)
        IndicatorManager::Instance()->Stop();
    // Unlike EndTutorial this leaves m_lobbyPageStage as it is, so a tutorial broken off by
    // leaving the page can start again on the next entry.
    if (m_tutorial != nullptr) {
        SystemTutorialUI::Finish();
        engine::safeRelease(m_tutorial);
    }
    UIPageBase::onExit();
}

void SelectCupPopUp::initializeUI() {
    SetLabel(_tStaticTextEquipedNoticeLabel, Text("ui_selectcup_equiped_label"));
    SetLabel(_tStaticComposeCost, Text("selectcup_btn_enchant_desc"));
    SetLabel(_tStaticLabelNeed, Text("ui_dice_need_more_level"));
    SetControlButtonLabel(_btnEquip, Text("ui_selectdice_do_equip"));
    SetControlButtonLabel(_btnDetail, Text("ui_selectcup_preview"));
    SetControlButtonLabel(_btnCompose, Text("ui_selectcup_upgrade"));
    initializeCupItemList();
    refreshCupItemList();
}

// ---------------------------------------------------------------------------------------------------
// The strip

const _SHOP_DATA* SelectCupPopUp::ShopRow(int shopRow) {
    // Row 0 stands for the default cup, which has no shop row. Callers read null as "nothing to
    // buy here".
    if (shopRow == 0) return nullptr;
    const auto* shop = DataManager::Instance()->GetTable<ShopData>("shop");
    const _SHOP_DATA* row = shop != nullptr ? shop->GetDataFromIndex(shopRow) : nullptr;
    // The id is compared so that a lookup answering with a different row counts as not found.
    return row != nullptr && row->id == shopRow ? row : nullptr;
}

bool SelectCupPopUp::Owns(int cup) const {
    // The default cup is owned without an inventory entry, so a new account still has a cup to
    // equip and upgrade.
    return cup == kDefaultCup || TheAccount().IsIncludingInInventory(kCupKind, cup);
}

void SelectCupPopUp::initializeCupItemList() {
    // Rebuilds the strip from nothing, so it can be called again after a purchase. Earlier CupItem
    // pointers are invalid afterwards, and the selection and the equipped marks have to be set
    // again by the caller.
    ClearItems();
    if (m_content != nullptr) m_content->removeFromParentAndCleanup(true);
    engine::safeRelease(m_content);
    engine::Node* content = engine::Node::create();
    engine::safeAssign(m_content, content);

    // Loads one widget and keeps it in m_items with a reference of its own, so the list does not
    // depend on the content node for its lifetime. A widget that fails to load is left out and the
    // rest of the strip is still built.
    auto add = [&](int shopRow, int grade) {
        CupItem* item = CupItem::Load(nullptr);
        if (item == nullptr) return;
        item->Set(shopRow, grade);
        item->SetTouchHandler([this](CupItem* touched) { OnTouchItem(touched); });
        item->retain();
        m_items.push_back(item);
    };
    add(0, 0);  // the default cup, always first
    // Borrowed pointers into the shop table, used only while this method runs.
    std::vector<const _SHOP_DATA*> rows;
    if (const auto* shop = DataManager::Instance()->GetTable<ShopData>("shop")) {
        for (const auto& row : shop->GetContainer())
            if (row != nullptr && row->itemType == kCupKind && row->onSale) rows.push_back(row.get());
    }
    // By shop type, then sort order: a strict order even over normal and VIP rows together.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const _SHOP_DATA* a, const _SHOP_DATA* b) { return SortShopIndex(*a, *b); });
    for (const _SHOP_DATA* row : rows) {
        const int cup = CupOfRow(*row);
        // An owned cup gets one widget even if two rows sell it: the first row in sort order wins
        // and later ones are skipped. A cup not yet owned keeps a widget per row, since the rows
        // may differ in price and conditions.
        if (Owns(cup)) {
            if (isExistCupItem(cup)) continue;
            add(row->id, TheAccount().GetCupLevel(cup));
        } else {
            add(row->id, 0);
        }
    }

    // Runs after the list is complete because the layout works on the whole strip; the handler
    // captures above only fire on later touches.
    item_strip::LayOut(m_items, kOverlap, content, _scrollCupList, this);
}

void SelectCupPopUp::refreshCupItemList() {
    // Updates the marks on the existing widgets without rebuilding them, which is enough when the
    // equipped cup changes but no row needs adding or dropping.
    for (CupItem* item : m_items) {
        item->Equipe(item->GetCup() == m_equippedCup);
        item->SetPossession(Owns(item->GetCup()));
    }
}

CupItem* SelectCupPopUp::GetCupItem(int cup) const {
    // Returns the first match, so for an unowned cup sold by two rows it is the widget of the row
    // sorted first. Null when the strip has no widget for the cup.
    for (CupItem* item : m_items)
        if (item->GetCup() == cup) return item;
    return nullptr;
}

bool SelectCupPopUp::isExistCupItem(int cup) const {
    return GetCupItem(cup) != nullptr;
}

void SelectCupPopUp::focusScrollItem(int cup) {
    item_strip::Focus(_scrollCupList, m_content, GetCupItem(cup));
}

void SelectCupPopUp::OnTouchItem(CupItem* item) {
    // Touches are ignored while a question, request or popup has set the status. The selection
    // therefore cannot move between asking about a cup and acting on the answer, which reads
    // m_selectedShopRow or m_selectedCup.
    if (m_status != ECup::IDLE || item == nullptr || item->IsSelected()) return;
    setSelectCup(item->GetShopRow());
}

// ---------------------------------------------------------------------------------------------------
// The selection

void SelectCupPopUp::setEquipedCup(int cup) {
    m_equippedCup = cup;
    const auto* shop = DataManager::Instance()->GetTable<ShopData>("shop");
    int row = shop != nullptr ? shop->GetDataIndex(kCupShopType, cup) : 0;
    // A cup listed under a row the strip does not show is selected through its own widget.
    if (CupItem* item = GetCupItem(cup)) row = item->GetShopRow();
    // Also moves the selection to the equipped cup, so after a successful equip the details and
    // buttons are redrawn for it.
    setSelectCup(row);
    focusScrollItem(cup);
}

void SelectCupPopUp::setSelectCup(int shopRow) {
    // Compares shop rows and not cups, so of two widgets for the same cup only the one with the
    // chosen row lights up. Row 0 selects the default cup's widget.
    for (CupItem* item : m_items)
        item->Select(item->GetShopRow() == shopRow);
    refreshSelectedCupInfo(shopRow);
}

void SelectCupPopUp::refreshSelectedCupInfo(int shopRow) {
    const _SHOP_DATA* row = ShopRow(shopRow);
    // An unknown row falls back to row 0 and the default cup together, so m_selectedShopRow and
    // m_selectedCup always describe the same choice.
    m_selectedShopRow = row != nullptr ? shopRow : 0;
    m_selectedCup = row != nullptr ? CupOfRow(*row) : kDefaultCup;
    const int cup = m_selectedCup;
    const bool owned = Owns(cup);
    // A cup not owned is shown at grade 0, so its stats appear without the bonus of a higher
    // grade.
    const int grade = owned ? TheAccount().GetCupLevel(cup) : 0;
    const _CUP_DATA* cupRow = CupRow(cup);
    SetLabel(_tCupName, cupRow != nullptr ? cupRow->name : std::string());
    Show(_nodeEquipedNotice, cup == m_equippedCup);
    // The equip and buy groups exclude each other. The second test covers the fallback to the
    // default cup, for which there is no row to take a price from.
    if (owned || row == nullptr) {
        Show(_nBuy, false);
        Show(_nEquip, true);
        // Read from the equipped cup itself, not from the widgets, which a change of the equipped cup
        // marks only afterwards: the button of the cup just equipped is off at once.
        const bool equipped = cup == m_equippedCup;
        Enable(_btnEquip, !equipped);
        Show(_nodeEquipedNotice, equipped);
    } else {
        const Account& account = TheAccount();
        Show(_nBuy, true);
        Show(_nEquip, false);
        SetGameMoneyIcon(_sMoneyIcon, row->costType);
        SetLabel(_vPrice, "x" + IntToStringComma(static_cast<int>(row->price)));
        SetGameMoneyColor(_vPrice, row->priceColor);
        Show(_nNeedLevel, false);
        // Off by default; only the last branch below turns it on. Whether the player can pay is
        // not tested here but on the press, where a notice can explain the refusal.
        Enable(_btnBuy, false);
        // The first failing condition decides the label: VIP level, then reward-only cups, then
        // player level. With vipGrade 3 and a player at VIP 2 the label asks for VIP 3, even if
        // the level is too low as well.
        if (account.userInfo.vipLevel < row->vipGrade) {
            SetLabel(_tLabelBuy, FormatString(Text("ui_shop_need_vip"), row->vipGrade));
            if (_tLabelBuy != nullptr) _tLabelBuy->setColor(kCoveredColour);
        } else if (row->shopPlace == kRewardPlace) {
            SetLabel(_tLabelBuy, Text("ui_selectdice_reward_dadived"));
            if (_tLabelBuy != nullptr) _tLabelBuy->setColor(kCoveredColour);
        } else if (row->neededLevel > account.userInfo.level) {
            SetLabel(_tLabelBuy, "");
            Show(_nNeedLevel, true);
            SetLabel(_vNeedLevel, std::to_string(row->neededLevel));
        } else {
            Enable(_btnBuy, true);
            SetLabel(_tLabelBuy, Text("ui_selectdice_do_buy"));
            if (_tLabelBuy != nullptr) _tLabelBuy->setColor(kBuyColour);
        }
    }
    // All three read the same cup and grade, so the stats, cost and step text cannot disagree.
    // This also sets the upgrade button again after setEnableButton has switched everything on.
    refreshCupStat(cup, grade);
    refreshCupComposeCost(cup, grade);
    refreshCupComposeStep(cup, grade);
}

void SelectCupPopUp::refreshCupStat(int cup, int grade) {
    const _CUP_DATA* row = CupRow(cup);
    const _CUP_UPGRADE_DATA* upgrade = UpgradeRow(grade);
    // Grades without an upgrade row count as no bonus, so the base stats are still shown.
    const int bonus = upgrade != nullptr ? upgrade->statPercent : 0;
    int line = 0;
    for (int kind = 0; kind < 6 && row != nullptr && line < kStatLines; ++kind) {
        const int stat = row->bonus[kind];
        if (stat <= 0) continue;
        // The grade's percentage is added to 100: a stat of 40 with a bonus of 10 is taken at 110
        // percent and gives 44.
        const int value = GetRoundingUpValueFromPercent(stat, 100 + bonus);
        SetLabel(_tStatDesc[line], Text(kStatTexts[kind]));
        // The format pads to two digits, so 5 reads "05". The gauge treats 100 as full: 44 scales
        // it to 0.44, and a value above 100 stays at 1.
        SetLabel(_vCupStatValue[line], FormatString("%.02d", value));
        if (_nStatGage[line] != nullptr)
            _nStatGage[line]->setScaleX(std::clamp(static_cast<float>(value) / 100.0f, 0.0f, 1.0f));
        ++line;
    }
    // Blanks the lines this cup does not use; otherwise the values of the cup selected before
    // would stay on screen.
    for (; line < kStatLines; ++line) {
        SetLabel(_tStatDesc[line], "");
        SetLabel(_vCupStatValue[line], "");
        if (_nStatGage[line] != nullptr) _nStatGage[line]->setScaleX(0.0f);
    }
}

void SelectCupPopUp::refreshCupComposeCost(int cup, int grade) {
    // The cost shown is that of the grade being bought, so a cup at grade 2 reads row 3. At the
    // top grade there is no next row and the else branch closes the upgrade.
    const _CUP_UPGRADE_DATA* next = grade < TopGrade() ? UpgradeRow(grade + 1) : nullptr;
    if (Owns(cup) && next != nullptr) {
        Show(_sCostIcon, true);
        // The button is on even when the player is short of coins or glaze; tryCupLevelUp checks
        // that on the press and shows the matching notice.
        Enable(_btnCompose, true);
        SetLabel(_vValueComposeCost, FormatString("x%d", next->coinCost));
        SetLabel(_vStuffAmount, "x" + std::to_string(next->glazeCost));
        Show(_tStaticComposeCost, true);
    } else {
        Show(_sCostIcon, false);
        Enable(_btnCompose, false);
        SetLabel(_vValueComposeCost, "");
        Show(_tStaticComposeCost, false);
        SetLabel(_vStuffAmount, "x0");
    }
}

void SelectCupPopUp::refreshCupComposeStep(int cup, int grade) {
    (void)cup;
    const _CUP_UPGRADE_DATA* row = UpgradeRow(grade);
    // The current step is shown for unowned cups too, as grade 0. The next step is left empty at
    // the top grade, where there is no further percentage to promise.
    SetLabel(_tCurrentEnchanceStep, FormatString(Text("selectcup_current_ehchance_step"), grade,
                                                 row != nullptr ? row->statPercent : 0));
    const _CUP_UPGRADE_DATA* next = grade < TopGrade() ? UpgradeRow(grade + 1) : nullptr;
    SetLabel(_tNextEnchanceStep,
             next != nullptr ? FormatString(Text("selectcup_next_ehchance_step"), next->statPercent) : "");
}

// Switches the buttons, the scrolling and the widgets as one block, without regard to what the
// selection allows. After enabling, callers run setSelectCup so that buying, equipping and
// upgrading are narrowed down again.
void SelectCupPopUp::setEnableButton(bool enable) {
    Enable(_btnDetail, enable);
    Enable(_btnBuy, enable);
    Enable(_btnCompose, enable);
    Enable(_btnEquip, enable);
    Enable(_btnHelp, enable);
    if (_scrollCupList != nullptr) _scrollCupList->setTouchEnabled(enable);
    for (CupItem* item : m_items)
        item->SetEnableButton(enable);
}

// ---------------------------------------------------------------------------------------------------
// The checks

int SelectCupPopUp::checkAvailablePrice(int shopRow) const {
    // A row that is not found counts as OK here; BuyCup looks it up again and undims the lobby if
    // it is missing.
    const _SHOP_DATA* row = ShopRow(shopRow);
    if (row == nullptr) return OK;
    const auto& user = TheAccount().userInfo;
    switch (row->costType) {
        case kCostCoin:
            // The level is tested before the price, so a player short of both is told about the
            // level. A price equal to the balance passes: 500 coins buy a cup priced at 500.
            if (row->neededLevel > 0 && row->neededLevel > user.level) return LOW_LEVEL;
            return row->price > static_cast<float>(user.coin) ? NO_COIN : OK;
        case kCostGold:
            if (row->shopPlace == kVipPlace && user.vipLevel < row->vipGrade) return LOW_VIP;
            return row->price > static_cast<float>(user.cash) ? NO_GOLD : OK;
        default:
            return OK;
    }
}

int SelectCupPopUp::checkAvailableLevelUp(int cup, int grade) const {
    (void)cup;
    // A missing next row is treated like the top grade, so a gap in the table ends the upgrades
    // quietly instead of asking for an unknown cost.
    if (grade >= TopGrade()) return TOP_GRADE;
    const _CUP_UPGRADE_DATA* next = UpgradeRow(grade + 1);
    if (next == nullptr) return TOP_GRADE;
    const auto& user = TheAccount().userInfo;
    // Coins are tested before glaze, so a player short of both sees the coin notice. Having
    // exactly the cost is enough.
    if (static_cast<std::int64_t>(next->coinCost) > user.coin) return NO_COIN;
    if (static_cast<std::int64_t>(next->glazeCost) > user.glaze) return NO_GLAZE;
    return OK;
}

int SelectCupPopUp::FailureNotice(int result) {
    // Maps the lobby's result code after a failed purchase or upgrade. Codes without a case of
    // their own share the general failure notice.
    switch (result) {
        case 3:
            return kNoticeLowLevel;
        case 4:
            return kNoticeNoCoin;
        default:
            return kNoticePurchaseFailed;
    }
}

// ---------------------------------------------------------------------------------------------------
// The buttons and the questions

void SelectCupPopUp::Ask(int status, const std::string& title, const std::string& text) {
    // Expects the lobby to be dimmed already by the caller. If the popup cannot be loaded no
    // answer will ever come, so it undims the lobby itself and leaves the status idle.
    NoticePopUpUI* question = NoticePopUpUI::Load(title, text, true, this);
    if (question == nullptr) {
        SendToLobby_Background_Enable();
        return;
    }
    // The page picks the answer up itself in TakeAnswer, on a later Update.
    question->SetOwnerPolled(true);
    engine::safeAssign(m_question, question);
    m_status = status;
}

// A one-button notice the page waits for like its questions: its OK undims the lobby.
void SelectCupPopUp::ShowNotice(int kind) {
    NoticePopUpUI* notice = NoticePopUpUI::Load(kind, false, this);
    if (notice == nullptr) {
        SendToLobby_Background_Enable();
        return;
    }
    notice->SetOwnerPolled(true);
    // The status stays idle here, so Update reaches TakeAnswer through its default branch. The
    // non-null m_question is what holds back the buy, equip, upgrade and preview handlers
    // meanwhile.
    engine::safeAssign(m_question, notice);
}

void SelectCupPopUp::onBuy(engine::Ref*, engine::ControlEvent) {
    // Both tests are needed: the status covers requests and popups, while a plain notice is known
    // only by m_question.
    if (m_status != ECup::IDLE || m_question != nullptr) return;
    SoundManager::Instance()->PlayEffectSound(kSoundButton);
    if (m_selectedShopRow == 0 || Owns(m_selectedCup)) return;
    tryBuyCup(m_selectedShopRow, m_selectedCup);
}

void SelectCupPopUp::tryBuyCup(int shopRow, int cup) {
    (void)cup;
    // Dimmed before the checks because the refusals show a notice too, and closing that notice
    // undims the lobby again.
    SendToLobby_Background_Disable();
    switch (checkAvailablePrice(shopRow)) {
        case NO_GOLD:
            return ShowNotice(kNoticeNoGold);
        case NO_COIN:
            return ShowNotice(kNoticeNoCoin);
        case LOW_LEVEL:
            return ShowNotice(kNoticeLowLevel);
        case LOW_VIP:
            return ShowNotice(kNoticeLowVip);
        default:
            break;
    }
    NoticePopUpUI* question = NoticePopUpUI::Load(kNoticeConfirmPurchase, true, this);
    if (question == nullptr) {
        SendToLobby_Background_Enable();
        return;
    }
    question->SetOwnerPolled(true);
    engine::safeAssign(m_question, question);
    // Set only once the popup exists. TakeAnswer uses this status to tell a confirmed purchase
    // from a confirmed upgrade.
    m_status = ECup::BUY_QUESTION;
}

void SelectCupPopUp::BuyCup(int shopRow) {
    const _SHOP_DATA* row = ShopRow(shopRow);
    if (row == nullptr) {
        SendToLobby_Background_Enable();
        return;
    }
    // Kept apart from the selection because the strip is rebuilt when the purchase succeeds and
    // this row is then selected again.
    m_boughtShopRow = shopRow;
    const int price = static_cast<int>(row->price);
    if (row->shopType == kVipShopType) {
        Lobby().BuyVipCupProduct(row->id, row->productId, row->costType, price);
    } else {
        Lobby().BuyCupProduct(row->id, row->productId, row->costType, price);
    }
    IndicatorManager::Instance()->Start(this);
    // Hands over to PollRequest; the lobby stays dimmed from the question until the reply has been
    // handled.
    m_status = ECup::BUY_ASKED;
}

void SelectCupPopUp::onDoEquip(engine::Ref*, engine::ControlEvent) {
    if (m_status != ECup::IDLE || m_question != nullptr) return;
    SoundManager::Instance()->PlayEffectSound(kSoundButton);
    // Equipping the cup already in use would only cost a request, so it ends here, before the
    // status changes.
    if (!Owns(m_selectedCup) || m_selectedCup == m_equippedCup) return;
    EquipCup(m_selectedCup);
}

void SelectCupPopUp::EquipCup(int cup) {
    // m_equippedCup is not touched yet; PollRequest takes it from the account once the lobby
    // reports success, so a refused change leaves the page as it was.
    Lobby().ChangeMyCup(cup);
    IndicatorManager::Instance()->Start(this);
    m_status = ECup::EQUIP_ASKED;
}

void SelectCupPopUp::onCompose(engine::Ref*, engine::ControlEvent) {
    if (m_status != ECup::IDLE || m_question != nullptr) return;
    SoundManager::Instance()->PlayEffectSound(kSoundButton);
    tryCupLevelUp(m_selectedCup);
}

void SelectCupPopUp::tryCupLevelUp(int cup) {
    if (!Owns(cup)) return;
    const int grade = TheAccount().GetCupLevel(cup);
    const int check = checkAvailableLevelUp(cup, grade);
    // At the top grade nothing is asked, so nothing is dimmed either.
    if (check == TOP_GRADE) return;
    SendToLobby_Background_Disable();
    if (check == NO_GLAZE) return ShowNotice(kNoticeNoGlaze);
    if (check == NO_COIN) return ShowNotice(kNoticeNoCoin);
    const _CUP_UPGRADE_DATA* next = UpgradeRow(grade + 1);
    // The title goes in as a text key while the message is already looked up and formatted with
    // the next grade's shownValue.
    Ask(ECup::UPGRADE_QUESTION, "ui_notice_common_title",
        FormatString(Text("ui_cup_upgrade_check"), next != nullptr ? next->shownValue : 0));
}

void SelectCupPopUp::CupLevelUp(int cup) {
    // Remembered before the request goes out because the result popup shows the old grade beside
    // the new one.
    m_gradeBeforeUpgrade = TheAccount().GetCupLevel(cup);
    Lobby().RequestCupUpgrade(cup);
    IndicatorManager::Instance()->Start(this);
    m_status = ECup::UPGRADE_ASKED;
}

void SelectCupPopUp::onBtnDetail(engine::Ref*, engine::ControlEvent) {
    // The preview test stops a second preview from replacing the first while that one is still
    // attached.
    if (m_status != ECup::IDLE || m_question != nullptr || m_preview != nullptr) return;
    DiceCupPreviewUI* preview = DiceCupPreviewUI::Load(this);
    if (preview == nullptr) return;
    SendToLobby_Background_Disable();
    setEnableButton(false);
    m_status = ECup::PREVIEW_SHOWN;
    // The cup is set before addChild, so the popup knows what to show by the time it enters the
    // scene. It only raises a flag when closed; Update removes it.
    preview->Set(m_selectedCup);
    addChild(preview);
    engine::safeAssign(m_preview, preview);
}

void SelectCupPopUp::onBtnHelp(engine::Ref*, engine::ControlEvent) {
    SendCallback(CALLBACK_HELP);
}

void SelectCupPopUp::TakeAnswer() {
    if (m_question == nullptr) return;
    const int pressed = m_question->GetPressedButton();
    // A popup still on screen without a press means keep waiting. One that has lost its parent
    // without a press is treated as cancelled, so the page cannot hang on it.
    if (pressed == NoticePopUpUI::PRESSED_NONE && m_question->getParent() != nullptr) return;
    m_question->removeFromParentAndCleanup(true);
    engine::safeRelease(m_question);
    // The status is saved and cleared before acting, because BuyCup and CupLevelUp set the next
    // waiting state themselves and clearing it afterwards would lose their request.
    const int status = m_status;
    m_status = ECup::IDLE;  // a cancelled (or lost) question leaves nothing pending
    if (pressed == NoticePopUpUI::PRESSED_OK && status == ECup::BUY_QUESTION)
        return BuyCup(m_selectedShopRow);
    if (pressed == NoticePopUpUI::PRESSED_OK && status == ECup::UPGRADE_QUESTION)
        return CupLevelUp(m_selectedCup);
    // Reached for a cancelled question and for a plain notice, whose status was idle. A confirmed
    // request skips it and keeps the lobby dimmed until the reply.
    SendToLobby_Background_Enable();
}

// ---------------------------------------------------------------------------------------------------
// The update

void SelectCupPopUp::playLevelUpEventAnimation() {
    // If the popup cannot be loaded m_result stays null; PollRequest looks for that and sets the
    // status back to idle.
    m_status = ECup::RESULT_SHOWN;
    CupPopupUpgradeResult* popup = CupPopupUpgradeResult::Load(this);
    if (popup == nullptr) return;
    // Stays 0 when the deck's lord card is not found, and the popup is still shown.
    int lordId = 0;
    const Account& account = TheAccount();
    if (const auto card = account.GetLordCardInfo(static_cast<std::int32_t>(account.userInfo.deck.lord)))
        lordId = card->lordId;
    const GameLobby& lobby = Lobby();
    // Cup, new grade and flag come from the lobby's reply; the old grade is the one CupLevelUp
    // saved.
    popup->Set(lordId, lobby.cupUpgradeCupId, m_gradeBeforeUpgrade, lobby.cupUpgradeLevel,
               lobby.cupUpgradeFlag);
    addChild(popup);
    engine::safeAssign(m_result, popup);
}

void SelectCupPopUp::PollRequest() {
    GameLobby& lobby = Lobby();
    // Runs on each Update while a request is out and does nothing until the lobby marks the
    // command as done.
    if (lobby.command != GameLobbyType::kDoneCommand) return;
    const bool ok = lobby.status == GameLobby::kSucceeded;
    const int status = m_status;
    IndicatorManager::Instance()->Stop();
    // Cleared before the outcome is handled: a failure notice needs the idle status for TakeAnswer
    // to be called, and the result popup then sets its own.
    m_status = ECup::IDLE;
    if (status == ECup::UPGRADE_ASKED && ok) {
        playLevelUpEventAnimation();
        if (m_result == nullptr) {  // no popup to wait for: the page comes back at once
            m_status = ECup::IDLE;
            setSelectCup(m_selectedShopRow);
            SendToLobby_Background_Enable();
        }
        return;
    }
    if (!ok) {
        ShowNotice(status == ECup::EQUIP_ASKED ? kNoticeNotEquipped : FailureNotice(lobby.result));
        return;  // the notice's OK undims the lobby
    }
    if (status == ECup::EQUIP_ASKED) {
        // Read from the account and not from the selection, so the page shows what the account
        // holds. The widgets are marked afterwards, once m_equippedCup has changed.
        setEquipedCup(TheAccount().userInfo.cupId);
        refreshCupItemList();
    } else if (status == ECup::BUY_ASKED) {
        // A full rebuild, because a bought cup now takes one widget at its own grade where several
        // rows may have stood before.
        initializeCupItemList();
        refreshCupItemList();
        setSelectCup(m_boughtShopRow);
        focusScrollItem(m_selectedCup);
    }
    SendToLobby_Background_Enable();
}

void SelectCupPopUp::Update(float) {
    // Runs ahead of the status switch so the end of the tutorial is noticed whatever the page is
    // waiting for.
    CheckTutorial();
    switch (m_status) {
        case ECup::EQUIP_ASKED:
        case ECup::BUY_ASKED:
        case ECup::UPGRADE_ASKED:
            PollRequest();
            break;
        case ECup::PREVIEW_SHOWN:
            // A preview that was detached from elsewhere counts as closed, so the page does not
            // stay disabled with nothing on screen.
            if (m_preview == nullptr || m_preview->IsClosed() || m_preview->getParent() == nullptr) {
                if (m_preview != nullptr) m_preview->removeFromParentAndCleanup(true);
                engine::safeRelease(m_preview);
                m_status = ECup::IDLE;
                SendToLobby_Background_Enable();
                setEnableButton(true);
                setSelectCup(m_selectedShopRow);  // the buttons as the selection allows
            }
            break;
        case ECup::RESULT_SHOWN:
            if (m_result == nullptr || m_result->IsClosed() || m_result->getParent() == nullptr) {
                if (m_result != nullptr) m_result->removeFromParentAndCleanup(true);
                engine::safeRelease(m_result);
                // Selecting again reads the account's grade anew, which brings the stats, cost and
                // step text up to the upgraded grade.
                setSelectCup(m_selectedShopRow);
                m_status = ECup::IDLE;
                SendToLobby_Background_Enable();
            }
            break;
        default:
            TakeAnswer();
            break;
    }
    // Tested after the switch, so it can fire in the same tick in which a popup was closed. The
    // story manager is asked last, only when nothing is pending on the page.
    if (m_status == ECup::IDLE && m_question == nullptr && m_result == nullptr &&
        StoryModeManager::Instance()->GetUpdateMessage())
        SendCallback(CALLBACK_OPEN_STORY_AREA_MAP);
}

// ---------------------------------------------------------------------------------------------------
// The cup upgrade tutorial

void SelectCupPopUp::StartTutorialIfAsked() {
    StoryModeManager* story = StoryModeManager::Instance();
    // A stage of 0 means no tutorial was asked for. The stage must also lead to a row whose
    // mission is the cup upgrade; other missions leave the page alone.
    if (m_tutorial != nullptr || story->m_lobbyPageStage == 0) return;
    const auto* table = DataManager::Instance()->GetTable<StoryAreaData>("conquest_new_stage");
    const _STORY_AREA_DATA* row = table != nullptr ? table->GetData(story->m_lobbyPageStage) : nullptr;
    if (row == nullptr || row->missionType != kUpgradeCupMission) return;
    SystemTutorialUI* overlay = SystemTutorialUI::Load(this, false);
    if (overlay == nullptr) return;
    // The tutorial type is started before the overlay is attached and begun, since the progress
    // lives in static members shared with the overlay.
    SystemTutorialUI::Start(kUpgradeCupTutorial);
    addChild(overlay, SystemTutorialUI::kTopZOrder);
    engine::safeAssign(m_tutorial, overlay);
    overlay->Begin();
    setEnableButton(false);
    SendToLobby_Background_Disable();
}

void SelectCupPopUp::CheckTutorial() {
    // The type is compared because that static state could belong to a different tutorial.
    if (m_tutorial == nullptr || SystemTutorialUI::_tutorialType != kUpgradeCupTutorial) return;
    // Ends only when the last step is complete. With a count of 3, finishing step 2 returns here,
    // and so does step 3 until _stepComplete is set.
    if (!SystemTutorialUI::_stepComplete ||
        SystemTutorialUI::_step < SystemTutorialUI::GetCountFromType(kUpgradeCupTutorial))
        return;
    EndTutorial();
    setEnableButton(true);
    setSelectCup(m_selectedShopRow);  // the buttons as the selection allows
    SendToLobby_Background_Enable();
}

void SelectCupPopUp::EndTutorial() {
    if (m_tutorial == nullptr) return;
    SystemTutorialUI::Finish();
    m_tutorial->removeFromParentAndCleanup(true);
    engine::safeRelease(m_tutorial);
    // Clears the request, so entering the page again does not start the finished tutorial once
    // more.
    StoryModeManager::Instance()->m_lobbyPageStage = 0;
}

// ---------------------------------------------------------------------------------------------------
// Binding

engine::Node* SelectCupPopUp::GetMember(const std::string& name) const {
    // Searches the list by layout name and returns null for an unknown name as well as for a
    // member not bound yet. The cast is needed because the list holds const pointers.
    for (const auto& member : GetDeclaredMembers())
        if (member.first == name) return const_cast<engine::Node*>(member.second);
    return nullptr;
}

bool SelectCupPopUp::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    // Names meant for another target are refused, so nodes of nested layouts cannot land in this
    // page's members.
    if (target != this) return false;
    LAYOUT_BIND_MEMBER(this, "_nBuy", _nBuy);
    LAYOUT_BIND_MEMBER(this, "_btnBuy", _btnBuy);
    LAYOUT_BIND_MEMBER(this, "_vPrice", _vPrice);
    LAYOUT_BIND_MEMBER(this, "_sMoneyIcon", _sMoneyIcon);
    LAYOUT_BIND_MEMBER(this, "_tLabelBuy", _tLabelBuy);
    LAYOUT_BIND_MEMBER(this, "_nNeedLevel", _nNeedLevel);
    LAYOUT_BIND_MEMBER(this, "_tStaticLabelNeed", _tStaticLabelNeed);
    LAYOUT_BIND_MEMBER(this, "_vNeedLevel", _vNeedLevel);
    LAYOUT_BIND_MEMBER(this, "_nEquip", _nEquip);
    LAYOUT_BIND_MEMBER(this, "_btnEquip", _btnEquip);
    LAYOUT_BIND_MEMBER(this, "_tStaticTextEquipedNoticeLabel", _tStaticTextEquipedNoticeLabel);
    LAYOUT_BIND_MEMBER(this, "_nodeEquipedNotice", _nodeEquipedNotice);
    LAYOUT_BIND_MEMBER(this, "_scrollCupList", _scrollCupList);
    LAYOUT_BIND_MEMBER(this, "_btnCompose", _btnCompose);
    LAYOUT_BIND_MEMBER(this, "_tStaticComposeCost", _tStaticComposeCost);
    LAYOUT_BIND_MEMBER(this, "_sCostIcon", _sCostIcon);
    LAYOUT_BIND_MEMBER(this, "_vValueComposeCost", _vValueComposeCost);
    LAYOUT_BIND_MEMBER(this, "_vStuffAmount", _vStuffAmount);
    LAYOUT_BIND_MEMBER(this, "_tCupName", _tCupName);
    LAYOUT_BIND_MEMBER(this, "_tCurrentEnchanceStep", _tCurrentEnchanceStep);
    LAYOUT_BIND_MEMBER(this, "_tNextEnchanceStep", _tNextEnchanceStep);
    LAYOUT_BIND_MEMBER(this, "_btnDetail", _btnDetail);
    LAYOUT_BIND_MEMBER(this, "_btnHelp", _btnHelp);
    for (int k = 0; k < kStatLines; ++k) {
        // Layout names count from 1 and the arrays from 0: "_tStatDesc1" goes to index 0.
        const std::string n = std::to_string(k + 1);
        LAYOUT_BIND_MEMBER(this, "_tStatDesc" + n, _tStatDesc[k]);
        LAYOUT_BIND_MEMBER(this, "_vCupStatValue" + n, _vCupStatValue[k]);
        LAYOUT_BIND_MEMBER(this, "_nStatGage" + n, _nStatGage[k]);
    }
    // No name matched, which tells the reader that the page did not take the node.
    return false;
}

engine::Control::Handler SelectCupPopUp::resolveControlHandler(engine::Ref* target, const std::string& name) {
    // The quoted names are those used in the layout and differ from the method names in places,
    // such as "onBtn_Detail"; renaming a method must leave the string alone.
    LAYOUT_BIND_HANDLER(this, "onBuy", SelectCupPopUp::onBuy);
    LAYOUT_BIND_HANDLER(this, "onDoEquip", SelectCupPopUp::onDoEquip);
    LAYOUT_BIND_HANDLER(this, "onCompose", SelectCupPopUp::onCompose);
    LAYOUT_BIND_HANDLER(this, "onBtn_Detail", SelectCupPopUp::onBtnDetail);
    LAYOUT_BIND_HANDLER(this, "onBtn_Help", SelectCupPopUp::onBtnHelp);
    // An empty handler stands for a name this page does not know.
    return {};
}

IBoundMemberList::Members SelectCupPopUp::GetDeclaredMembers() const {
    // Lists the same names as assignMember, and the two must be kept in step for GetMember to find
    // a new member. Pointers not bound yet appear as null.
    Members out = {{"_nBuy", _nBuy},
                   {"_btnBuy", _btnBuy},
                   {"_vPrice", _vPrice},
                   {"_sMoneyIcon", _sMoneyIcon},
                   {"_tLabelBuy", _tLabelBuy},
                   {"_nNeedLevel", _nNeedLevel},
                   {"_tStaticLabelNeed", _tStaticLabelNeed},
                   {"_vNeedLevel", _vNeedLevel},
                   {"_nEquip", _nEquip},
                   {"_btnEquip", _btnEquip},
                   {"_tStaticTextEquipedNoticeLabel", _tStaticTextEquipedNoticeLabel},
                   {"_nodeEquipedNotice", _nodeEquipedNotice},
                   {"_scrollCupList", _scrollCupList},
                   {"_btnCompose", _btnCompose},
                   {"_tStaticComposeCost", _tStaticComposeCost},
                   {"_sCostIcon", _sCostIcon},
                   {"_vValueComposeCost", _vValueComposeCost},
                   {"_vStuffAmount", _vStuffAmount},
                   {"_tCupName", _tCupName},
                   {"_tCurrentEnchanceStep", _tCurrentEnchanceStep},
                   {"_tNextEnchanceStep", _tNextEnchanceStep},
                   {"_btnDetail", _btnDetail},
                   {"_btnHelp", _btnHelp}};
    for (int k = 0; k < kStatLines; ++k) {
        const std::string n = std::to_string(k + 1);
        out.emplace_back("_tStatDesc" + n, _tStatDesc[k]);
        out.emplace_back("_vCupStatValue" + n, _vCupStatValue[k]);
        out.emplace_back("_nStatGage" + n, _nStatGage[k]);
    }
    return out;
}
