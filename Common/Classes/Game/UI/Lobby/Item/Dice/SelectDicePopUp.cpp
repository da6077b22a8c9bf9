/*
 * Runs the dice page: builds the strip from the shop table, shows the selected die with its equip,
 * buy or rental panel, and carries out what the player asks. Control passes through m_status:
 * buttons and answers set it, and the scheduled Update uses it to poll the lobby request, the
 * rental choice, the promotion or the open dialog. Blocked keeps a second action from starting
 * meanwhile. An action dims the lobby, and the path that ends it has to undim it. After a
 * successful reply the strip and the selection are brought up to date from the account.
 */
#include "Common/Classes/Game/UI/Lobby/Item/Dice/SelectDicePopUp.h"

#include <algorithm>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Game/UI/Lobby/Item/Dice/DiceItem.h"
#include "Common/Classes/Game/UI/Lobby/Item/ItemStrip.h"
#include "Common/Classes/Game/UI/Lobby/UIScene/ItemMenuUI.h"
#include "Common/Classes/Game/UI/NoticePopUp/NoticePopUpUI.h"
#include "Common/Classes/Game/UI/PopUp/Lobby/CardChargePopUp.h"
#include "Common/Classes/Game/UI/PopUp/Promotion/PromotionPopUpLayer.h"
#include "Common/Classes/Game/UI/PopUp/UISceneBase.h"
#include "Common/Classes/Game/UI/Tutorial/SystemTutorialUI.h"
#include "Common/Classes/Manager/DataEyeManager.h"
#include "Common/Classes/Manager/IndicatorManager.h"
#include "Common/Classes/Manager/SoundManager.h"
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
// Values of a shop row's costType. The account holds gold under the name cash, so gold prices are
// compared with userInfo.cash.
constexpr int kCostCoin = 0;
constexpr int kCostGold = 1;
// Values of a shop row's shopPlace. A gold row in the VIP place is checked against the player's
// VIP level before the price, and a row in the reward place keeps its buy button off.
constexpr int kVipPlace = 1;
constexpr int kRewardPlace = 2;
constexpr int kCashColour = 0;  // EItemColorType
constexpr int kNoticeConfirmPurchase = 7;
constexpr int kNoticePurchaseFailed = 8;
constexpr int kNoticeNoCoin = 11;
constexpr int kNoticeNoGold = 13;
constexpr int kNoticeLowLevel = 14;
constexpr int kNoticeLowVip = 17;
constexpr int kNoticeNotEquipped = 27;
constexpr float kOverlap = 0.96f;  // neighbours on the strip overlap by 4 % of a width
// The buy label takes this colour when the VIP level is too low or the die is a reward; kBuyColour
// goes with a button that works.
const engine::Color3B kCoveredColour{224, 196, 154};
const engine::Color3B kBuyColour{255, 38, 0};

GameLobby& Lobby() {
    return ServiceSystem::Instance()->GetLobby();
}
Account& TheAccount() {
    return ServiceSystem::Instance()->GetAccount();
}
const char* Text(const char* key) {
    return TextManager::Instance()->GetText(key);
}
// Show, Enable and SetLabel do nothing for a node the layout left out, so the refresh code can
// list its changes without checks.
void Show(engine::Node* node, bool on) {
    if (node != nullptr) node->setVisible(on);
}
void Enable(engine::ControlButton* button, bool on) {
    if (button != nullptr) button->setEnabled(on);
}
void SetLabel(engine::Label* label, const std::string& text) {
    if (label != nullptr) label->setString(text);
}
// Null when the table is not there or has no such die; callers have to check.
const _FORTUNEDICE_DATA* DiceRow(int dice) {
    const auto* table = DataManager::Instance()->GetTable<FortuneDiceData>("fortunedice");
    return table != nullptr ? table->GetData(dice) : nullptr;
}
// A VIP row names its die in vipItemId, while BuyDice still sends the row's productId. Code that
// needs the die itself must therefore ask here.
int DiceOfRow(const _SHOP_DATA& row) {
    return row.shopType == SelectDicePopUp::kVipShopType ? row.vipItemId : row.productId;
}

}  // namespace

SelectDicePopUp* SelectDicePopUp::create() {
    auto* page = new SelectDicePopUp();
    if (!page->init()) {
        delete page;
        return nullptr;
    }
    page->autorelease();
    return page;
}

bool SelectDicePopUp::init() {
    return UIPageBase::init();
}

SelectDicePopUp::~SelectDicePopUp() {
    ClearItems();
    engine::safeRelease(m_question);
    engine::safeRelease(m_rentalChoice);
    engine::safeRelease(m_promotion);
    engine::safeRelease(m_tutorial);
    engine::safeRelease(m_content);
    // Releases the bound nodes through the member list, so a node bound in assignMember but left
    // out of GetDeclaredMembers would leak.
    for (const auto& member : GetDeclaredMembers()) {
        auto* node = const_cast<engine::Node*>(member.second);
        if (node != nullptr) node->release();
    }
}

SelectDicePopUp* SelectDicePopUp::Load(engine::Node* parent) {
    engine::LayoutLoaderLibrary* library = engine::LayoutLoaderLibrary::create();
    library->registerClass<SelectDicePopUp>(kLoaderName);
    engine::LayoutReader* reader = engine::LayoutReader::create(library);
    auto* page = dynamic_cast<SelectDicePopUp*>(reader->readNodeGraphFromFile(kLayoutFile, parent));
    if (page == nullptr) engine::logError("SelectDicePopUp: %s could not be read", kLayoutFile);
    return page;
}

// Gives back the reference initializeDiceItemList took for each widget. Emptying the list as well
// keeps a second call, such as the destructor's, from releasing a widget twice.
void SelectDicePopUp::ClearItems() {
    for (DiceItem* item : m_items)
        engine::safeRelease(item);
    m_items.clear();
}

// ---------------------------------------------------------------------------------------------------
// Entering and leaving

void SelectDicePopUp::onEnter() {
    UIPageBase::onEnter();
    initializeUI();
    // The strip must exist by now, because the equipped die's widget is looked up for its row and
    // for scrolling. The widgets are refreshed once more afterwards, since the refresh inside
    // initializeUI ran before the equipped die was read from the account.
    setEquipedDice(TheAccount().userInfo.diceId);
    refreshDiceItemList();
    // Arriving under kGotoItemTutorial moves on to kGotoCubeTutorial: the overlay goes up, the
    // lobby is dimmed, the panel is told and the strip stops scrolling. While m_tutorial is set,
    // Blocked also turns away touches on dice and the buy, equip and rental buttons.
    if (SystemTutorialUI::_tutorialType == kGotoItemTutorial) {
        SetSystemTutorialUI();
        SendToLobby_Background_Disable();
        SendCallback(ItemMenuUI::CALLBACK_ITEM_TUTORIAL_TO_CUBE);
        if (_scrollDiceList != nullptr) _scrollDiceList->setTouchEnabled(false);
    }
    // The pack is not offered over the tutorial, whose lock its close would lift.
    m_promotionPending = m_tutorial == nullptr;
    schedule(&SelectDicePopUp::Update, kUpdateInterval);
    m_scheduled = true;
}

void SelectDicePopUp::onExit() {
    // The flag makes sure that only an Update that was really scheduled is taken off.
    if (m_scheduled) unschedule(&SelectDicePopUp::Update);
    m_scheduled = false;
    // PollRequest normally stops the indicator, but it no longer runs once Update is unscheduled,
    // so a request still waiting must have its indicator stopped here.
    if (m_status == EDice::EQUIP_ASKED || m_status == EDice::BUY_ASKED || m_status == EDice::RENTAL_ASKED)
        IndicatorManager::Instance()->Stop();
    UIPageBase::onExit();
}

void SelectDicePopUp::initializeUI() {
    SetLabel(_tStaticTextEquipedNoticeLabel, Text("ui_selectdice_equiped_label"));
    SetLabel(_tStaticLabelNeed, Text("ui_dice_need_more_level"));
    SetControlButtonLabel(_btnEquip, Text("ui_selectdice_do_equip"));
    SetLabel(_tStaticRewardUnification, Text("ui_selectdice_reward_dadived"));
    SetLabel(_tAlways, Text("dice_rental_unlimited"));
    SetLabel(_tOneDay, Text("dice_rental_oneday"));
    initializeDiceItemList();
    refreshDiceItemList();
}

// ---------------------------------------------------------------------------------------------------
// The strip

const _SHOP_DATA* SelectDicePopUp::ShopRow(int shopRow) {
    // Row 0 stands for the default die, which has no shop row. Callers read null as the default
    // die or as nothing to buy.
    if (shopRow == 0) return nullptr;
    const auto* shop = DataManager::Instance()->GetTable<ShopData>("shop");
    const _SHOP_DATA* row = shop != nullptr ? shop->GetDataFromIndex(shopRow) : nullptr;
    // The id is compared as well, so that a lookup landing on another row cannot show or sell the
    // wrong die.
    return row != nullptr && row->id == shopRow ? row : nullptr;
}

// The default die counts as owned without an inventory entry. Owning does not rule out a rental,
// so code that means owned for good tests Owns(dice) && !Rents(dice).
bool SelectDicePopUp::Owns(int dice) const {
    return dice == kDefaultDice || TheAccount().IsIncludingInInventory(kDiceKind, dice);
}

bool SelectDicePopUp::Rents(int dice) const {
    return dice != kDefaultDice && TheAccount().IsRentalDice(static_cast<std::uint64_t>(dice));
}

// Builds the strip anew on entering and whenever a purchase, rental or pack may have changed what
// the player has. The new widgets carry no marks, so callers follow up with refreshDiceItemList
// and a selection.
void SelectDicePopUp::initializeDiceItemList() {
    ClearItems();
    // The old strip has to leave the scene before its reference is dropped; otherwise it would
    // stay under its parent beside the new one.
    if (m_content != nullptr) m_content->removeFromParentAndCleanup(true);
    engine::safeRelease(m_content);
    engine::Node* content = engine::Node::create();
    engine::safeAssign(m_content, content);

    auto add = [&](int shopRow) {
        DiceItem* item = DiceItem::Load(nullptr);
        // A widget that cannot be read is left out, so a die on sale may have no widget and
        // GetDiceItem may return null for it.
        if (item == nullptr) return;
        item->Set(shopRow);
        // The handler holds a bare pointer to the page, so a widget must not take touches after
        // the page is gone.
        item->SetTouchHandler([this](DiceItem* touched) { OnTouchItem(touched); });
        // Load hands out an autoreleased widget; this reference keeps it for the list until
        // ClearItems.
        item->retain();
        m_items.push_back(item);
    };
    add(0);  // the default die, always first
    std::vector<const _SHOP_DATA*> rows;
    if (const auto* shop = DataManager::Instance()->GetTable<ShopData>("shop")) {
        // Only dice rows marked as on sale get a widget, apart from the default die added above.
        for (const auto& row : shop->GetContainer())
            if (row != nullptr && row->itemType == kDiceKind && row->onSale) rows.push_back(row.get());
    }
    // By shop type, then sort order: a strict order even over normal and VIP rows together.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const _SHOP_DATA* a, const _SHOP_DATA* b) { return SortShopIndex(*a, *b); });
    for (const _SHOP_DATA* row : rows) {
        const int dice = DiceOfRow(*row);
        // If two rows offer die 5, a player who owns it for good sees it once, under the row
        // sorted first. For anyone else, a renter included, both rows stay, as each is a separate
        // offer. A shop row for the default die is skipped too, because that die is always owned
        // and already on the strip.
        if (Owns(dice) && !Rents(dice) && isExistDiceItem(dice)) continue;
        add(row->id);
    }

    item_strip::LayOut(m_items, kOverlap, content, _scrollDiceList, this);
}

// Marks go by die, not by row, so two widgets offering the same die both show as equipped or
// owned. Selection, in contrast, goes by shop row.
void SelectDicePopUp::refreshDiceItemList() {
    for (DiceItem* item : m_items) {
        item->Equipe(item->GetDice() == m_equippedDice);
        item->SetPossession(Owns(item->GetDice()));
    }
}

// Returns the first match in strip order when a die is offered by more than one row.
DiceItem* SelectDicePopUp::GetDiceItem(int dice) const {
    for (DiceItem* item : m_items)
        if (item->GetDice() == dice) return item;
    return nullptr;
}

bool SelectDicePopUp::isExistDiceItem(int dice) const {
    return GetDiceItem(dice) != nullptr;
}

void SelectDicePopUp::focusScrollItem(int dice) {
    item_strip::Focus(_scrollDiceList, m_content, GetDiceItem(dice));
}

// The status alone is not enough: it is IDLE while a notice is up, while the promotion waits for
// the panel to open and during the tutorial. Each of these is therefore tested by itself.
bool SelectDicePopUp::Blocked() const {
    return m_status != EDice::IDLE || m_promotionShown || m_promotionPending || m_tutorial != nullptr ||
           m_question != nullptr || m_rentalChoice != nullptr;
}

void SelectDicePopUp::OnTouchItem(DiceItem* item) {
    if (Blocked() || item == nullptr || item->IsSelected()) return;
    setSelectDice(item->GetShopRow());
}

// ---------------------------------------------------------------------------------------------------
// The selection

void SelectDicePopUp::setEquipedDice(int dice) {
    // Stored before the selection, because refreshSelectedDiceInfo compares the selected die with
    // it to set the equip button and the equipped notice.
    m_equippedDice = dice;
    const auto* shop = DataManager::Instance()->GetTable<ShopData>("shop");
    int row = shop != nullptr ? shop->GetDataIndex(kDiceShopType, dice) : 0;
    // A die listed under a row the strip does not show is selected through its own widget.
    if (DiceItem* item = GetDiceItem(dice)) row = item->GetShopRow();
    setSelectDice(row);
    focusScrollItem(dice);
}

void SelectDicePopUp::setSelectDice(int shopRow) {
    // Each widget is told, so the earlier selection is cleared in the same pass. Matching the row
    // instead of the die lights only the touched one of two offers for the same die.
    for (DiceItem* item : m_items)
        item->Select(item->GetShopRow() == shopRow);
    refreshSelectedDiceInfo(shopRow);
}

// Sets m_selectedShopRow, m_selectedDice and m_panel, which the button handlers act on, then the
// name, the faces and one of three panels: equip, rental or buy. A row that cannot be found falls
// back to row 0 and the default die. Call it again whenever ownership, rental or the equipped die
// changes for the selection.
void SelectDicePopUp::refreshSelectedDiceInfo(int shopRow) {
    const _SHOP_DATA* row = ShopRow(shopRow);
    m_selectedShopRow = row != nullptr ? shopRow : 0;
    m_selectedDice = row != nullptr ? DiceOfRow(*row) : kDefaultDice;
    const int dice = m_selectedDice;
    const _FORTUNEDICE_DATA* diceRow = DiceRow(dice);
    SetLabel(_tDiceName, diceRow != nullptr ? diceRow->name : std::string());
    SetLabel(_tDiceDesc, diceRow != nullptr ? diceRow->description : std::string());
    // The special face: the die's 0-based face index, shown as face 1-6.
    const int special = diceRow != nullptr ? diceRow->cupBoostFace + 1 : 0;
    // A cupBoostFace of 2 gives special 3, so the effect shows at k = 3, which is array slot 2.
    // Without a die row special is 0, which matches no face.
    for (int k = 1; k <= kFaces; ++k) {
        if (_sFortuneDice[k - 1] != nullptr) SetMoveOptionDice(_sFortuneDice[k - 1], k - 1, dice);
        const bool effect = k == special;
        Show(_nEffect[k - 1], effect);
        Show(_sFortuneDiceAni[k - 1], effect);
        if (effect && _sFortuneDiceAni[k - 1] != nullptr)
            SetMoveOptionDice(_sFortuneDiceAni[k - 1], k - 1, dice);
    }
    const bool rented = Rents(dice);
    // No row means the default die. A rented die does not stop here even if the inventory lists
    // it, because it can still be bought for good or rented again.
    if (row == nullptr || (Owns(dice) && !rented)) {
        m_panel = PANEL_EQUIP;
        Show(_nBuy, false);
        Show(_nRental, false);
        Show(_nRewardUnification, false);
        Show(_nEquip, true);
        // Read from the equipped die itself, which the widgets learn only afterwards.
        const bool equipped = dice == m_equippedDice;
        Enable(_btnEquip, !equipped);
        Show(_nodeEquipedNotice, equipped);
        return;
    }
    // Everything is hidden and the buy button switched off first, so nothing of the previous die's
    // panel remains and the branches below only turn on what applies.
    const Account& account = TheAccount();
    Show(_nBuy, false);
    Show(_nRental, false);
    Show(_nEquip, false);
    Show(_nRewardUnification, false);
    Show(_nNeedLevel, false);
    Enable(_btnBuy, false);
    SetGameMoneyIcon(_sMoneyIcon, row->costType);
    // The rental panel needs a normal row priced in gold and a die with a one-day price. VIP rows,
    // coin rows and dice without that price get the plain buy panel.
    if (row->shopType != kVipShopType && row->costType == kCostGold && diceRow != nullptr &&
        diceRow->firstPrice > 0) {
        m_panel = PANEL_RENTAL;
        Show(_nRental, true);
        Show(_nAlways, true);
        // The price is cut to a whole number just as in BuyDice, so the number shown is the number
        // sent.
        SetLabel(_tAlwaysPrice, "x" + IntToStringComma(static_cast<int>(row->price)));
        SetGameMoneyColor(_tAlwaysPrice, kCashColour);
        SetLabel(_tOneDayPrice, "x" + IntToStringComma(diceRow->firstPrice));
        SetGameMoneyColor(_tOneDayPrice, kCashColour);
        SetControlButtonLabel(_btnRentalEquip, Text("scene_changelord_do_equip"));
        // A rented die gets its equip button here, since the equip panel is kept for dice owned
        // for good.
        Enable(_btnRentalEquip, rented && dice != m_equippedDice);
    } else {
        m_panel = PANEL_BUY;
        Show(_nBuy, true);
        SetLabel(_vPrice, "x" + IntToStringComma(static_cast<int>(row->price)));
        SetGameMoneyColor(_vPrice, row->priceColor);
    }
    // The first obstacle found is the one shown: VIP level, then reward, then player level. If a
    // row needs VIP grade 3 and a higher level, a player at VIP 2 reads only about the VIP grade.
    // The last branch alone turns the buy button on.
    if (account.userInfo.vipLevel < row->vipGrade) {
        SetLabel(_tLabelBuy, FormatString(Text("ui_shop_need_vip"), row->vipGrade));
        if (_tLabelBuy != nullptr) _tLabelBuy->setColor(kCoveredColour);
    } else if (row->shopPlace == kRewardPlace) {
        Show(_nRewardUnification, true);
        // The rental panel may have shown the purchase for good just above; a reward die takes it
        // away again.
        Show(_nAlways, false);
        SetLabel(_tLabelBuy, Text("ui_selectdice_reward_dadived"));
        if (_tLabelBuy != nullptr) _tLabelBuy->setColor(kCoveredColour);
    } else if (row->neededLevel > account.userInfo.level) {
        // The label is emptied because the needed level is shown by _nNeedLevel instead.
        SetLabel(_tLabelBuy, "");
        Show(_nNeedLevel, true);
        SetLabel(_vNeedLevel, std::to_string(row->neededLevel));
    } else {
        Enable(_btnBuy, true);
        SetLabel(_tLabelBuy, Text("ui_selectdice_do_buy"));
        if (_tLabelBuy != nullptr) _tLabelBuy->setColor(kBuyColour);
    }
}

// The buttons are hidden or shown, not disabled, so the enabled state chosen by
// refreshSelectedDiceInfo outlasts the call. The strip's scrolling and the dice widgets are
// switched off in earnest.
void SelectDicePopUp::SetbuttonEnable(bool enable) {
    for (engine::ControlButton* button :
         {_btnBuy, _btnAlways, _btnEquip, _btnOneDay, _btnRentalEquip, _btnHelp})
        Show(button, enable);
    if (_scrollDiceList != nullptr) _scrollDiceList->setTouchEnabled(enable);
    for (DiceItem* item : m_items)
        item->setButtonEnable(enable);
}

// ---------------------------------------------------------------------------------------------------
// The checks

int SelectDicePopUp::checkAvailablePrice(int shopRow) const {
    const _SHOP_DATA* row = ShopRow(shopRow);
    // With no row there is nothing to compare; BuyDice looks the row up again and gives up if it
    // is missing.
    if (row == nullptr) return OK;
    const auto& user = TheAccount().userInfo;
    // The level or VIP test comes before the balance, so a player short of both hears about the
    // level first. Having exactly the price is enough: 500 coin pay for a price of 500.
    switch (row->costType) {
        case kCostCoin:
            if (row->neededLevel > 0 && row->neededLevel > user.level) return LOW_LEVEL;
            return row->price > static_cast<float>(user.coin) ? NO_COIN : OK;
        case kCostGold:
            if (row->shopPlace == kVipPlace && user.vipLevel < row->vipGrade) return LOW_VIP;
            return row->price > static_cast<float>(user.cash) ? NO_GOLD : OK;
        default:
            return OK;
    }
}

// Result 3 has a notice of its own; other failures share the general one.
int SelectDicePopUp::FailureNotice(int result) {
    return result == 3 ? kNoticeLowLevel : kNoticePurchaseFailed;
}

// There are two prices: one day costs firstPrice, and any other length, in practice the 7 days of
// TakeRentalChoice, costs secondPrice. A die without a row gives 0.
int SelectDicePopUp::RentalPrice(int dice, int days) {
    const _FORTUNEDICE_DATA* row = DiceRow(dice);
    if (row == nullptr) return 0;
    return days == 1 ? row->firstPrice : row->secondPrice;
}

// ---------------------------------------------------------------------------------------------------
// The buttons and the questions

void SelectDicePopUp::Ask(int status, const std::string& title, const std::string& text) {
    NoticePopUpUI* question = NoticePopUpUI::Load(title, text, true, this);
    // With no dialog there will be no answer for TakeAnswer to find, so the dimming done by the
    // caller has to be undone here.
    if (question == nullptr) {
        m_status = EDice::IDLE;
        SendToLobby_Background_Enable();
        return;
    }
    // The page reads the pressed button itself in TakeAnswer, so the dialog has to be left to its
    // owner.
    question->SetOwnerPolled(true);
    engine::safeAssign(m_question, question);
    // Set only once the dialog exists; TakeAnswer later uses it to tell which question was
    // answered.
    m_status = status;
}

// A one-button notice the page waits for like its questions: its OK undims the lobby.
void SelectDicePopUp::ShowNotice(int kind) {
    // Idle matters here: the notice shares m_question with the questions, and with no question
    // status its OK only undims the lobby and cannot start a purchase or rental.
    m_status = EDice::IDLE;
    NoticePopUpUI* notice = NoticePopUpUI::Load(kind, false, this);
    if (notice == nullptr) {
        SendToLobby_Background_Enable();
        return;
    }
    notice->SetOwnerPolled(true);
    engine::safeAssign(m_question, notice);
}

void SelectDicePopUp::onBuy(engine::Ref*, engine::ControlEvent) {
    if (Blocked()) return;
    SoundManager::Instance()->PlayEffectSound(kSoundButton);
    if (m_selectedShopRow == 0 || m_selectedDice == kDefaultDice) return;
    // A rented die may be bought for good; one already owned for good may not be bought again.
    if (Owns(m_selectedDice) && !Rents(m_selectedDice)) return;
    tryBuyDice(m_selectedShopRow, m_selectedDice);
}

void SelectDicePopUp::tryBuyDice(int shopRow, int dice) {
    (void)dice;
    // Dimmed before the checks, because a notice and a cancelled question both end by undimming.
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
    m_status = EDice::BUY_QUESTION;
}

// Runs after the player has agreed. The request is only sent here; PollRequest picks up the reply
// in a later update, and until then the lobby stays dimmed.
void SelectDicePopUp::BuyDice(int shopRow) {
    const _SHOP_DATA* row = ShopRow(shopRow);
    if (row == nullptr) {
        SendToLobby_Background_Enable();
        return;
    }
    // Kept for the reply, when PollRequest needs the row to report the purchase and to select it
    // on the rebuilt strip.
    m_boughtShopRow = shopRow;
    const int price = static_cast<int>(row->price);
    if (row->shopType == kVipShopType) {
        Lobby().BuyVipDiceProduct(row->id, row->productId, row->costType, price);
    } else {
        Lobby().BuyDiceProduct(row->id, row->productId, row->costType, price);
    }
    IndicatorManager::Instance()->Start(this);
    m_status = EDice::BUY_ASKED;
}

void SelectDicePopUp::onDoEquip(engine::Ref*, engine::ControlEvent) {
    if (Blocked()) return;
    SoundManager::Instance()->PlayEffectSound(kSoundButton);
    const int dice = m_selectedDice;
    if (!Owns(dice) && !Rents(dice)) return;
    if (dice == m_equippedDice) return;
    EquipDice(dice);
}

// m_equippedDice is not changed yet. It follows the account once the lobby service has confirmed,
// so a refused request leaves the marks as they were.
void SelectDicePopUp::EquipDice(int dice) {
    SendToLobby_Background_Disable();
    Lobby().ChangeMyDice(dice);
    IndicatorManager::Instance()->Start(this);
    m_status = EDice::EQUIP_ASKED;
}

void SelectDicePopUp::onBtnRental(engine::Ref*, engine::ControlEvent) {
    // Only while idle: a reply under way would otherwise never be taken.
    if (Blocked() || m_selectedDice == kDefaultDice || m_panel != PANEL_RENTAL) return;
    SoundManager::Instance()->PlayEffectSound(kSoundButton);
    CardChargePopUp* choice = CardChargePopUp::Load(this);
    if (choice == nullptr) return;
    choice->SetRental(m_selectedDice);
    addChild(choice, kPromotionZOrder);
    engine::safeAssign(m_rentalChoice, choice);
    // The choice arrives in a later update, so the die it concerns is noted now for TryRentalDice.
    m_rentalDice = m_selectedDice;
    m_status = EDice::RENTAL_CHOICE;
    SendToLobby_Background_Disable();
}

void SelectDicePopUp::TakeRentalChoice() {
    if (m_rentalChoice == nullptr) {
        m_status = EDice::IDLE;
        SendToLobby_Background_Enable();
        return;
    }
    const int choice = m_rentalChoice->GetChoice();
    // No choice while the popup is still attached means the player is deciding. No choice once it
    // has been detached means it was closed, and the code runs on to the undimming at the end.
    if (choice == CardChargePopUp::CHOICE_NONE && m_rentalChoice->getParent() != nullptr) return;
    m_rentalChoice->removeFromParentAndCleanup(true);
    // Released before going on, since Blocked counts a held choice popup and TryRentalDice may
    // open a dialog next.
    engine::safeRelease(m_rentalChoice);
    if (choice == CardChargePopUp::CHOICE_FIRST) return TryRentalDice(m_rentalDice, 1);
    if (choice == CardChargePopUp::CHOICE_SECOND) return TryRentalDice(m_rentalDice, 7);
    m_status = EDice::IDLE;
    SendToLobby_Background_Enable();
}

void SelectDicePopUp::TryRentalDice(int dice, int days) {
    const int price = RentalPrice(dice, days);
    // Both sides are widened to one signed 64-bit type, so the comparison does not depend on how
    // cash is stored.
    if (static_cast<std::int64_t>(price) > static_cast<std::int64_t>(TheAccount().userInfo.cash))
        return ShowNotice(kNoticeNoGold);
    m_rentalDice = dice;
    m_rentalDays = days;
    Ask(EDice::RENTAL_QUESTION, "lobbyui_review_title", FormatString(Text("dice_rental_question"), days));
}

void SelectDicePopUp::RentalDice() {
    // PollRequest selects m_boughtShopRow after a rental as well, so the row is noted although
    // nothing is bought. Rentals are always charged in gold.
    m_boughtShopRow = m_selectedShopRow;
    Lobby().RentalDiceProduct(m_rentalDice, m_rentalDays, kCostGold, RentalPrice(m_rentalDice, m_rentalDays));
    IndicatorManager::Instance()->Start(this);
    m_status = EDice::RENTAL_ASKED;
}

void SelectDicePopUp::onBtnHelp(engine::Ref*, engine::ControlEvent) {
    // Help does not go through Blocked, so it also answers during a request or a question; only
    // the promotion holds it back.
    if (m_promotionShown) return;
    SoundManager::Instance()->PlayEffectSound(kSoundButton);
    SendCallback(CALLBACK_HELP);
}

// Polled by Update while the page is idle or a question is open. It serves questions and notices
// alike, and a dialog that left the scene without a press counts as cancelled.
void SelectDicePopUp::TakeAnswer() {
    if (m_question == nullptr) return;
    const int pressed = m_question->GetPressedButton();
    if (pressed == NoticePopUpUI::PRESSED_NONE && m_question->getParent() != nullptr) return;
    m_question->removeFromParentAndCleanup(true);
    engine::safeRelease(m_question);
    const int status = m_status;
    m_status = EDice::IDLE;  // a cancelled (or lost) question leaves nothing pending
    // These two paths return without undimming, because a request follows and the lobby has to
    // stay dimmed until its reply.
    if (pressed == NoticePopUpUI::PRESSED_OK && status == EDice::BUY_QUESTION)
        return BuyDice(m_selectedShopRow);
    if (pressed == NoticePopUpUI::PRESSED_OK && status == EDice::RENTAL_QUESTION) return RentalDice();
    SendToLobby_Background_Enable();
}

// ---------------------------------------------------------------------------------------------------
// The promotion and the tutorial

bool SelectDicePopUp::SetPromotionPopUp() {
    Account& account = TheAccount();
    if (!account.IsPromotionPopUp(kPromotion)) return false;
    const auto* bonus = DataManager::Instance()->GetTable<PromotionBonusData>("promotion_bonus");
    const _PROMOTION_BONUS_DATA* pack = bonus != nullptr ? bonus->GetData(kPromotion) : nullptr;
    // The pack's values name a die in slot 1 and a cup in slot 2. It is held back only when the
    // player has both; owning the cup and merely renting the die still brings the offer.
    if (pack != nullptr) {
        const int dice = pack->values[1];
        const int cup = pack->values[2];
        const bool hasDice = account.IsIncludingInInventory(kDiceKind, dice) && !Rents(dice);
        const bool hasCup = account.IsIncludingInInventory(6, cup);
        if (hasDice && hasCup) return false;
    }
    if (!PromotionPopUpLayer::IsShownToday(kPromotion)) return false;
    if (m_promotion == nullptr) {
        PromotionPopUpLayer* layer = PromotionPopUpLayer::create();
        if (layer == nullptr) return false;
        engine::safeAssign(m_promotion, layer);
    }
    m_promotion->SetEventPopUp(this, kPromotion);
    if (m_promotion->getParent() == nullptr) addChild(m_promotion, kPromotionZOrder);
    SetbuttonEnable(false);
    SendToLobby_Background_Disable();
    // Both are needed: the flag holds off the help button and other actions, while the status
    // makes Update call DrivePromotion.
    m_promotionShown = true;
    m_status = EDice::PROMOTION_SHOWN;
    return true;
}

// Passes the page's time step on to the promotion and clears up once it reports being done. A
// missing layer counts as done, so the page cannot stay locked.
void SelectDicePopUp::DrivePromotion(float dt) {
    if (m_promotion != nullptr) m_promotion->Update(dt);
    if (m_promotion != nullptr && !m_promotion->IsDone()) return;
    // Read before the layer is released, as the branch below still needs it.
    const bool bought = m_promotion != nullptr && m_promotion->IsBought();
    if (m_promotion != nullptr) m_promotion->removeFromParentAndCleanup(true);
    engine::safeRelease(m_promotion);
    m_promotionShown = false;
    m_status = EDice::IDLE;
    SetbuttonEnable(true);
    // A bought pack can change which dice are owned, so the strip is rebuilt; otherwise the
    // selection is enough.
    if (bought) {
        const int row = m_selectedShopRow;
        initializeDiceItemList();
        refreshDiceItemList();
        setSelectDice(row);
    } else {
        setSelectDice(m_selectedShopRow);  // the buttons as the selection allows
    }
    SendToLobby_Background_Enable();
}

void SelectDicePopUp::SetSystemTutorialUI() {
    SystemTutorialUI::Start(kGotoCubeTutorial);
    SystemTutorialUI* overlay = SystemTutorialUI::Load(this, true);
    if (overlay == nullptr) return;
    addChild(overlay, kTutorialZOrder);
    engine::safeAssign(m_tutorial, overlay);
    overlay->Begin();
}

// ---------------------------------------------------------------------------------------------------
// The update

void SelectDicePopUp::ReportSpend(int costType, int price) const {
    // Called after the lobby service reported success, so the balance sent along is the one the
    // account holds at that moment.
    const auto& user = TheAccount().userInfo;
    const bool gold = costType == kCostGold;
    DataEyeManager::Instance()->LostCoin(
        "null", gold ? "gold" : "coin", price,
        gold ? static_cast<std::int64_t>(user.cash) : static_cast<std::int64_t>(user.coin));
}

// Finishes an equip, purchase or rental request. Until the command is done it returns at once,
// leaving the status and the indicator as they are for the next update.
void SelectDicePopUp::PollRequest() {
    GameLobby& lobby = Lobby();
    if (lobby.command != GameLobbyType::kDoneCommand) return;
    const bool ok = lobby.status == GameLobby::kSucceeded;
    // Copied before the reset, because it decides which failure notice to show and how a success
    // is taken in.
    const int status = m_status;
    IndicatorManager::Instance()->Stop();
    m_status = EDice::IDLE;
    if (!ok) {
        ShowNotice(status == EDice::EQUIP_ASKED ? kNoticeNotEquipped : FailureNotice(lobby.result));
        return;  // the notice's OK undims the lobby
    }
    if (status == EDice::EQUIP_ASKED) {
        setEquipedDice(TheAccount().userInfo.diceId);
        refreshDiceItemList();
    } else {
        // A purchase is reported as an item and as spending; a rental only as spending, at the
        // price for its length.
        if (status == EDice::BUY_ASKED) {
            if (const _SHOP_DATA* row = ShopRow(m_boughtShopRow)) {
                const int price = static_cast<int>(row->price);
                DataEyeManager::Instance()->BuyItem(std::to_string(DiceOfRow(*row)), "dice", 1, price,
                                                    row->costType == kCostGold ? "gold" : "coin",
                                                    "consumePoint");
                ReportSpend(row->costType, price);
            }
        } else {
            ReportSpend(kCostGold, RentalPrice(m_rentalDice, m_rentalDays));
        }
        // Widgets are created anew because ownership decides whether a die offered by two rows
        // appears once or twice. The old selection goes with them, so the row is selected again
        // and scrolled into view.
        initializeDiceItemList();
        refreshDiceItemList();
        setSelectDice(m_boughtShopRow);
        focusScrollItem(m_selectedDice);
    }
    SendToLobby_Background_Enable();
}

void SelectDicePopUp::Update(float dt) {
    if (m_promotionPending) {
        // The promotion waits until the panel's opening action is over. Under a parent that is no
        // UISceneBase there is nothing to wait for. The flag is cleared before the attempt, so the
        // offer is tried once each time the page is entered.
        auto* panel = dynamic_cast<UISceneBase*>(getParent());
        if (panel == nullptr || panel->GetOpenAction() == nullptr) {
            m_promotionPending = false;
            if (m_status == EDice::IDLE) SetPromotionPopUp();
        }
    }
    bool selectedEnded = false;
    for (DiceItem* item : m_items) {
        // SetRentalTime drops the rented state when the time is up, so comparing before and after
        // catches the one update in which a rental ends.
        const bool rented = item->IsRented();
        item->SetRentalTime();
        if (rented && !item->IsRented() && item->IsSelected()) selectedEnded = true;
    }
    // The panel on show may still offer to equip the die whose rental has just ended, so it is
    // worked out again, but not under an open dialog or a running request.
    if (selectedEnded && m_status == EDice::IDLE) refreshSelectedDiceInfo(m_selectedShopRow);
    // The default covers the idle state, where a notice may be open, and both questions;
    // TakeAnswer returns at once when there is no dialog.
    switch (m_status) {
        case EDice::EQUIP_ASKED:
        case EDice::BUY_ASKED:
        case EDice::RENTAL_ASKED:
            PollRequest();
            break;
        case EDice::RENTAL_CHOICE:
            TakeRentalChoice();
            break;
        case EDice::PROMOTION_SHOWN:
            DrivePromotion(dt);
            break;
        default:
            TakeAnswer();
            break;
    }
}

// ---------------------------------------------------------------------------------------------------
// Binding

engine::Node* SelectDicePopUp::GetMember(const std::string& name) const {
    for (const auto& member : GetDeclaredMembers())
        if (member.first == name) return const_cast<engine::Node*>(member.second);
    return nullptr;
}

bool SelectDicePopUp::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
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
    LAYOUT_BIND_MEMBER(this, "_nodeEquipedNotice", _nodeEquipedNotice);
    LAYOUT_BIND_MEMBER(this, "_tStaticTextEquipedNoticeLabel", _tStaticTextEquipedNoticeLabel);
    LAYOUT_BIND_MEMBER(this, "_scrollDiceList", _scrollDiceList);
    LAYOUT_BIND_MEMBER(this, "_tDiceName", _tDiceName);
    LAYOUT_BIND_MEMBER(this, "_tDiceDesc", _tDiceDesc);
    LAYOUT_BIND_MEMBER(this, "_nRewardUnification", _nRewardUnification);
    LAYOUT_BIND_MEMBER(this, "_tStaticRewardUnification", _tStaticRewardUnification);
    LAYOUT_BIND_MEMBER(this, "_nRental", _nRental);
    LAYOUT_BIND_MEMBER(this, "_nAlways", _nAlways);
    LAYOUT_BIND_MEMBER(this, "_btnAlways", _btnAlways);
    LAYOUT_BIND_MEMBER(this, "_tAlwaysPrice", _tAlwaysPrice);
    LAYOUT_BIND_MEMBER(this, "_tAlways", _tAlways);
    LAYOUT_BIND_MEMBER(this, "_nOneDay", _nOneDay);
    LAYOUT_BIND_MEMBER(this, "_btnOneDay", _btnOneDay);
    LAYOUT_BIND_MEMBER(this, "_tOneDayPrice", _tOneDayPrice);
    LAYOUT_BIND_MEMBER(this, "_tOneDay", _tOneDay);
    LAYOUT_BIND_MEMBER(this, "_btnRentalEquip", _btnRentalEquip);
    LAYOUT_BIND_MEMBER(this, "_btnHelp", _btnHelp);
    // The layout counts faces from 1 and the arrays from 0, so "_nEffect3" goes to slot 2.
    for (int k = 0; k < kFaces; ++k) {
        const std::string n = std::to_string(k + 1);
        LAYOUT_BIND_MEMBER(this, "_sFortuneDice" + n, _sFortuneDice[k]);
        LAYOUT_BIND_MEMBER(this, "_sFortuneDiceAni" + n, _sFortuneDiceAni[k]);
        LAYOUT_BIND_MEMBER(this, "_nEffect" + n, _nEffect[k]);
    }
    return false;
}

engine::Control::Handler SelectDicePopUp::resolveControlHandler(engine::Ref* target,
                                                                const std::string& name) {
    // The first string is the name used in the layout, which for rental and help differs from the
    // method's by an underscore.
    LAYOUT_BIND_HANDLER(this, "onBuy", SelectDicePopUp::onBuy);
    LAYOUT_BIND_HANDLER(this, "onDoEquip", SelectDicePopUp::onDoEquip);
    LAYOUT_BIND_HANDLER(this, "onBtn_Rental", SelectDicePopUp::onBtnRental);
    LAYOUT_BIND_HANDLER(this, "onBtn_Help", SelectDicePopUp::onBtnHelp);
    return {};
}

// GetMember searches this list and the destructor releases through it. It must match assignMember,
// with each node listed once: a missing node would never be released, a doubled one released
// twice.
IBoundMemberList::Members SelectDicePopUp::GetDeclaredMembers() const {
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
                   {"_nodeEquipedNotice", _nodeEquipedNotice},
                   {"_tStaticTextEquipedNoticeLabel", _tStaticTextEquipedNoticeLabel},
                   {"_scrollDiceList", _scrollDiceList},
                   {"_tDiceName", _tDiceName},
                   {"_tDiceDesc", _tDiceDesc},
                   {"_nRewardUnification", _nRewardUnification},
                   {"_tStaticRewardUnification", _tStaticRewardUnification},
                   {"_nRental", _nRental},
                   {"_nAlways", _nAlways},
                   {"_btnAlways", _btnAlways},
                   {"_tAlwaysPrice", _tAlwaysPrice},
                   {"_tAlways", _tAlways},
                   {"_nOneDay", _nOneDay},
                   {"_btnOneDay", _btnOneDay},
                   {"_tOneDayPrice", _tOneDayPrice},
                   {"_tOneDay", _tOneDay},
                   {"_btnRentalEquip", _btnRentalEquip},
                   {"_btnHelp", _btnHelp}};
    for (int k = 0; k < kFaces; ++k) {
        const std::string n = std::to_string(k + 1);
        out.emplace_back("_sFortuneDice" + n, _sFortuneDice[k]);
        out.emplace_back("_sFortuneDiceAni" + n, _sFortuneDiceAni[k]);
        out.emplace_back("_nEffect" + n, _nEffect[k]);
    }
    return out;
}
