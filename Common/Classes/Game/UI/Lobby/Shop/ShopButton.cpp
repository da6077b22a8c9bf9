/*
 * Runs one product button of the shop, from its looks to the end of a purchase. Load reads the
 * layout, ties the button to a row of the shop table and fills it. The Try methods start a
 * purchase only from IDLE, run the checks and send one request. From there the scheduled Update
 * polls the lobby or the cash purchase until Finish brings m_state back to IDLE, unlocks the shop
 * and shows a notice. Lord and general draws end in a card reveal instead of the success notice.
 */
#include "Common/Classes/Game/UI/Lobby/Shop/ShopButton.h"

#include <vector>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Game/UI/Card/General/CardGeneralAnimation.h"
#include "Common/Classes/Game/UI/Card/Lord/CardLordAnimation.h"
#include "Common/Classes/Game/UI/Lobby/Shop/ShopListUI.h"
#include "Common/Classes/Game/UI/Lobby/Shop/U8CashPurchase.h"
#include "Common/Classes/Game/UI/NoticePopUp/NoticePopUpUI.h"
#include "Common/Classes/Manager/IndicatorManager.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Manager/U8SDKManager.h"
#include "Common/Classes/Network/Account.h"
#include "Common/Classes/Network/GameLobby.h"
#include "Common/Classes/Network/ServiceSystem.h"
#include "Common/Classes/Util/Formatting.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/NotificationCenter.h"
#include "Engine/Base/Value.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"
#include "Engine/Sprites/SpriteFrame.h"

namespace {

// The kShop numbers are compared with a row's shopType, the kKind numbers with its itemType and
// the kCost numbers with its costType. Equal values across the groups are unrelated: 0 is the lord
// shop, the lord kind or coins, depending on the field.
constexpr int kShopLord = 0;
constexpr int kShopGeneral = 1;
// Sent as the cost type of a free general draw, together with an amount of 0.
constexpr int kCostFree = 10;
constexpr int kMoreGeneralsThanLevelAllows = 50;
constexpr int kShopCoin = 2;
constexpr int kShopCash = 3;
constexpr int kShopMaterial = 8;
constexpr int kShopVip = 13;
constexpr int kKindLord = 0;
constexpr int kKindDice = 5;
constexpr int kKindCup = 6;
constexpr int kKindExpBoost = 7;
constexpr int kKindMonthlyGold = 11;
constexpr int kCostCoin = 0;
constexpr int kCostGold = 1;
constexpr int kCostJade = 4;
constexpr std::size_t kMostLordCards = 200;

// ShowNotice casts these values straight to NOTICE_TYPE, so they must stay equal to that
// enumeration's numbers. Finish takes 0 as "no notice", so no entry may use 0.
enum Notice {
    kFailed = 8,
    kDone = 9,
    kPaidGoodsLater = 10,
    kNoCoin = 11,
    kNoGold = 13,
    kLevelTooLow = 14,
    kOwned = 15,
    kInventoryFull = 16,
    kVipTooLow = 17,
    kLimitReached = 18,
    kNoJade = 87,
};

GameLobby& Lobby() {
    return ServiceSystem::Instance()->GetLobby();
}
Account& TheAccount() {
    return ServiceSystem::Instance()->GetAccount();
}
const char* Text(const char* key) {
    return TextManager::Instance()->GetText(key);
}
// The account's purchases of a VIP row so far.
int VipCount(int rowId) {
    // Null entries are skipped, and a row without an entry counts as 0 purchases.
    for (const auto& entry : TheAccount().vipPurchases)
        if (entry && entry->itemId == rowId) return static_cast<int>(entry->count);
    return 0;
}
void Post(const char* name, engine::Ref* payload) {
    engine::NotificationCenter::getInstance().postNotification(name, payload);
}

}  // namespace

ShopButton* ShopButton::create() {
    auto* button = new ShopButton();
    if (!button->init()) {
        delete button;
        return nullptr;
    }
    button->autorelease();
    return button;
}

bool ShopButton::init() {
    return UIPageBase::init();
}

ShopButton::~ShopButton() {
    // The notice holds its own reference, taken in ShowNotice; the loop below balances the retain
    // that assignMember takes on every bound node.
    engine::safeRelease(m_notice);
    for (auto& entry : m_nodes)
        entry.second->release();
}

ShopButton* ShopButton::Load(int rowId, ShopListUI* owner) {
    engine::LayoutLoaderLibrary* library = engine::LayoutLoaderLibrary::create();
    library->registerClass<ShopButton>(kLoaderName);
    engine::LayoutReader* reader = engine::LayoutReader::create(library);
    auto* button = dynamic_cast<ShopButton*>(reader->readNodeGraphFromFile(kLayoutFile, nullptr));
    if (button == nullptr) {
        engine::logError("ShopButton: %s could not be read", kLayoutFile);
        return nullptr;
    }
    // The row id and the owner have to be set before Row and Fill run, because Row looks the
    // product up by m_rowId.
    button->m_rowId = rowId;
    button->m_owner = owner;
    // Fill dereferences the row without a check, so a button whose row is not in the table must be
    // dropped here.
    if (button->Row() == nullptr) return nullptr;
    button->Fill();
    return button;
}

const _SHOP_DATA* ShopButton::Row() const {
    const auto* table = DataManager::Instance()->GetTable<ShopData>("shop");
    // The row id doubles as the index into the table. The row found there must carry the same id,
    // so a table out of step with its ids gives null instead of another product. The lookup is
    // repeated on every call and nothing is cached.
    if (table == nullptr || m_rowId < 0) return nullptr;
    const _SHOP_DATA* row = table->GetDataFromIndex(m_rowId);
    return row != nullptr && row->id == m_rowId ? row : nullptr;
}

engine::Node* ShopButton::GetMember(const std::string& name) const {
    const auto found = m_nodes.find(name);
    return found != m_nodes.end() ? found->second : nullptr;
}

void ShopButton::Show(const char* member, bool on) const {
    // A member the layout does not have is passed over silently, so a misspelt name shows up only
    // as a node that never changes.
    if (engine::Node* node = GetMember(member)) node->setVisible(on);
}

void ShopButton::SetText(const char* member, const std::string& text) const {
    // Does nothing when the member is absent or is not a label.
    if (auto* label = dynamic_cast<engine::Label*>(GetMember(member))) label->setString(text);
}

bool ShopButton::IsCovered() const {
    // The cover's visibility is itself the record of whether the product is blocked; no separate
    // flag is kept. A layout without the cover counts as not covered.
    engine::Node* cover = GetMember("_layerDisable");
    return cover != nullptr && cover->isVisible();
}

engine::Size ShopButton::getButtonSize() const {
    engine::Node* item = GetMember("_btnItem");
    if (item == nullptr) return engine::Size();
    engine::Size size = item->getContentSize();
    // Only the width follows the item's scale: an item of 200 by 80 at scale 0.5 is reported as
    // 100 by 80. Without the item the size is a default one.
    size.width *= item->getScaleX();
    return size;
}

// ---------------------------------------------------------------------------------------------------
// Filling

void ShopButton::Fill() {
    const _SHOP_DATA& row = *Row();
    if (engine::Node* item = GetMember("_btnItem")) item->setTag(row.id);
    if (auto* picture = dynamic_cast<engine::Sprite*>(GetMember("_sButton"))) {
        engine::SpriteFrameCache& cache = engine::SpriteFrameCache::getInstance();
        const std::string name = row.buttonImage + ".png";
        if (cache.hasSpriteFrame(name)) {
            picture->setSpriteFrame(cache.getSpriteFrameByName(name));
        } else {
            picture->setVisible(false);  // a product without its picture shows none
        }
    }
    for (const char* hidden : {"_layerDisable", "_tLargeDescription", "_nRemainTime", "_nNeedLevel",
                               "_nVipAmount", "_nEquipedTime"})
        Show(hidden, false);
    // The row's amount includes the bonus, so the two are shown apart: an amount of 12 with a
    // bonus of 2 reads "x10" and "+2". When the bonus makes up the whole amount, the difference is
    // 0 and the main figure is hidden.
    const int amount = row.amount - row.bonusAmount;
    Show("_vAmount", amount >= 1 && !row.hideAmount);
    SetText("_vAmount", "x" + std::to_string(amount));
    Show("_nBonus", row.bonusAmount >= 1);
    SetText("_tBonusValue", "+" + std::to_string(row.bonusAmount));
    const Account& account = TheAccount();
    const std::string price = "x" + IntToStringComma(static_cast<int>(row.price));
    if (row.shopType == kShopCash) {
        Show("_tSymbolPrice", true);
        Show("_vPrice", false);
        SetText("_tSymbolPrice", ShopListUI::PlatformPriceText(row));
        // While days of monthly gold remain, the button is covered and shows how many are left.
        if (row.itemType == kKindMonthlyGold && account.userInfo.monthlyGoldDays != 0) {
            m_remainDays = account.userInfo.monthlyGoldDays;
            SetText("_tRemainTime", FormatString(Text("ui_shop_format_remain_time"), m_remainDays));
            Show("_nRemainTime", true);
            Show("_layerDisable", true);
        }
    } else if (row.shopType == kShopVip) {
        Show("_vAmount", false);
        Show("_tSymbolPrice", false);
        Show("_vPrice", true);
        SetText("_vPrice", price);
        if (row.itemType == kKindDice || row.itemType == kKindCup) {
            // An owned dice or cup skips the VIP grade demand, while a lord row always passes
            // false and so always has its grade checked.
            SetVipPossession(account.IsIncludingInInventory(row.itemType, row.vipItemId));
        } else if (row.itemType == kKindLord) {
            SetVipPossession(false);
            m_vipCount = VipCount(row.id);
            const int grade = account.userInfo.vipLevel;
            // Grades 1 to 4 pick entries 0 to 3, so grade 3 reads vipLimit[2]. Any other grade
            // gets 0, which both the counter here and the check in BuyItem treat as no limit.
            m_vipLimit = grade >= 1 && grade <= 4 ? row.vipLimit[grade - 1] : 0;
            if (m_vipLimit >= 1) {
                Show("_nVipAmount", true);
                SetText("_vVipBuy", FormatString(Text("format_progress"), m_vipCount, m_vipLimit));
                // A limit that is already used up, such as 2 of 2, covers the button from the
                // start.
                if (m_vipCount >= m_vipLimit) Show("_layerDisable", true);
            }
        }
    } else {
        Show("_tSymbolPrice", false);
        Show("_vPrice", true);
        SetText("_vPrice", price);
    }
    const std::string& name = row.name;
    Show("_nNameTag", !name.empty());
    Show("_tLargeDescription", !name.empty());
    SetText("_tLargeDescription", name);
    // Has to follow the VIP and limit steps. When the player's level is high enough it returns
    // before touching the cover, so a cover set above stays; when the level is too low it adds the
    // cover itself.
    SetPossession(false);
    Select(false);
}

void ShopButton::SetVipPossession(bool owned) {
    // Ownership wins over the grade: an owned product is neither covered nor given a grade text
    // here.
    if (owned) return;
    const _SHOP_DATA* row = Row();
    if (row == nullptr || TheAccount().userInfo.vipLevel >= row->vipGrade) return;
    // Borrows the remaining-time label for the needed grade, so a row can show only one of the two
    // texts.
    SetText("_tRemainTime", FormatString(Text("ui_shop_need_vip"), row->vipGrade));
    Show("_nRemainTime", true);
    Show("_layerDisable", true);
}

void ShopButton::SetPossession(bool owned) {
    Show("_nodePossesionLabel", owned);
    // Hidden first, so a call made after the player has reached the level clears an earlier level
    // demand.
    Show("_nNeedLevel", false);
    const _SHOP_DATA* row = Row();
    // A needed level of 0 or less means no demand, and reaching the level exactly is enough: level
    // 10 passes a demand of 10. In these cases the cover is left as it was.
    if (row == nullptr || row->neededLevel <= 0 || TheAccount().userInfo.level >= row->neededLevel) return;
    SetText("_vNeedLevel", std::to_string(row->neededLevel));
    Show("_nNeedLevel", !owned);
    // For a product above the player's level, ownership also lifts the cover.
    Show("_layerDisable", !owned);
}

void ShopButton::Select(bool on) {
    Show("_sFrameSelected", on);
}

// ---------------------------------------------------------------------------------------------------
// Entering and leaving

void ShopButton::onEnter() {
    UIPageBase::onEnter();
    // The fixed captions are read from the text table on each entry, not in Fill, which runs once
    // from Load.
    SetText("_tStaticBonus", Text("ui_shop_bonus"));
    SetText("_tPossesionLabel", Text("ui_shop_possession"));
    SetText("_tStaticLevelLimit", Text("shop_need_more_level"));
    schedule(&ShopButton::Update, kUpdateInterval);
    m_scheduled = true;
}

void ShopButton::onExit() {
    // The flag pairs this with the schedule call in onEnter, so an exit without a matching entry
    // unschedules nothing.
    if (m_scheduled) unschedule(&ShopButton::Update);
    m_scheduled = false;
    // Once Update is unscheduled nothing polls the purchase to its Finish, so a spinner started
    // for it has to be stopped here.
    if (m_state != IDLE) IndicatorManager::Instance()->Stop();
    UIPageBase::onExit();
}

engine::Node* ShopButton::Host() {
    // The list page that holds the scroll view (null-checked up the chain; the button itself at worst).
    engine::Node* host = m_owner;
    return host != nullptr ? host : this;
}

// ---------------------------------------------------------------------------------------------------
// Checks

bool ShopButton::CheckAlreadyHave() const {
    // The result is the reverse of the name: true means the purchase may go on, and only a VIP
    // dice or cup already in the inventory gives false.
    const _SHOP_DATA* row = Row();
    if (row == nullptr || row->shopType != kShopVip) return true;
    if (row->itemType != kKindDice && row->itemType != kKindCup) return true;
    return !TheAccount().IsIncludingInInventory(row->itemType, row->vipItemId);
}

bool ShopButton::CheckMoney() const {
    const _SHOP_DATA* row = Row();
    if (row == nullptr) return false;
    const auto& user = TheAccount().userInfo;
    // The exact price is enough: 300 coins buy a product of 300. A cost type without a case here
    // counts as affordable, so the check holds back only the three known currencies.
    switch (row->costType) {
        case kCostCoin:
            return row->price <= static_cast<float>(user.coin);
        case kCostGold:
            return row->price <= static_cast<float>(user.cash);
        case kCostJade:
            return row->price <= static_cast<float>(user.jade);
        default:
            return true;
    }
}

bool ShopButton::CheckBlankInInventory() const {
    const _SHOP_DATA* row = Row();
    if (row != nullptr && row->shopType == kShopGeneral) {
        const Account& account = TheAccount();
        const auto* levels = DataManager::Instance()->GetTable<ExpUserData>("exp_user");
        const _EXP_USER_DATA* level = levels != nullptr ? levels->GetData(account.userInfo.level) : nullptr;
        // Room for generals is a value of the player's level row plus 50, with 0 for the level
        // part if the row is missing. With 100 from the table the room is 150, so 148 cards and a
        // pack of 2 pass while a pack of 3 is refused.
        const int room = (level != nullptr ? level->values[8] : 0) + kMoreGeneralsThanLevelAllows;
        return static_cast<int>(account.generalCards.size()) + std::max(0, row->amount) <= room;
    }
    if (row == nullptr || row->shopType != kShopLord) return true;
    // Lords have a fixed ceiling that does not depend on the level: 198 cards and a pack of 2
    // reach 200 and pass, a pack of 3 does not. A negative amount counts as 0, so the conversion
    // to an unsigned size cannot wrap.
    return TheAccount().lordCards.size() + static_cast<std::size_t>(std::max(0, row->amount)) <=
           kMostLordCards;
}

bool ShopButton::CheckVipGrade() const {
    const _SHOP_DATA* row = Row();
    // A missing row passes here; BuyItem has refused it before this check is reached.
    return row == nullptr || TheAccount().userInfo.vipLevel >= row->vipGrade;
}

// ---------------------------------------------------------------------------------------------------
// Purchases

void ShopButton::TryItemBuy() {
    // A second tap while a purchase is open is ignored, since m_state and m_payKind describe a
    // single purchase.
    if (m_state != IDLE) return;
    // Stands for an ordinary paid purchase, not for the currency: BuyItem charges in the row's own
    // costType.
    m_payKind = PAY_GOLD;
    m_state = CHECKS;
    BuyItem();
}

void ShopButton::TryLordBuy(int payKind) {
    if (m_state != IDLE) return;
    m_payKind = payKind;
    m_state = CHECKS;
    BuyItem();
}

void ShopButton::TryGeneralCard(int payKind) {
    if (m_state != IDLE) return;
    m_payKind = payKind;
    m_state = GENERAL_CHECKS;
    BuyGeneralCard();
}

void ShopButton::BuyGeneralCard() {
    const _SHOP_DATA* row = Row();
    if (row == nullptr || row->shopType != kShopGeneral) return Finish(kFailed);
    if (!CheckBlankInInventory()) return Finish(kInventoryFull);
    const Account& account = TheAccount();
    int costType = kCostFree;
    int amount = 0;
    // The pay kind chooses the currency here, unlike in BuyItem, where the row's costType does.
    // Gold takes price, jade takes jadePrice, and a free draw keeps the amount of 0 set above.
    switch (m_payKind) {
        case PAY_GOLD:
            amount = static_cast<int>(row->price);
            if (static_cast<std::int64_t>(amount) > static_cast<std::int64_t>(account.userInfo.cash))
                return Finish(kNoGold);
            costType = kCostGold;
            break;
        case PAY_JADE:
            amount = static_cast<int>(row->jadePrice);
            // A jade price of 0 means the product is not sold for jade; it ends as a failure, so
            // the draw is not sent with a cost of nothing.
            if (amount == 0 ||
                static_cast<std::int64_t>(amount) > static_cast<std::int64_t>(account.userInfo.jade))
                return Finish(amount == 0 ? kFailed : kNoJade);
            costType = kCostJade;
            break;
        case PAY_FREE:
            if (!account.userInfo.freeGeneralCard) return Finish(kFailed);
            break;
        default:
            return Finish(kFailed);
    }
    Lobby().BuyGeneralProduct(row->productId, costType, amount, m_payKind);
    // From this state on, Update waits for the lobby's done command and hands over to HandleReply.
    m_state = SENT;
    IndicatorManager::Instance()->Start(Host());
}

void ShopButton::TryCashBuyForU8SDK() {
    if (m_state != IDLE) return;
    // Set before the cash purchase starts, because this is the first of the states in which Update
    // polls m_cash.
    m_state = PAYMENT_REPORTED;
    BuyCashForU8SDK();
}

void ShopButton::BuyItem() {
    const _SHOP_DATA* row = Row();
    if (row == nullptr) return Finish(kFailed);
    // The order of the checks decides which notice the player sees: an owned dice that is also too
    // expensive is reported as owned, not as a lack of money.
    if (!CheckAlreadyHave()) return Finish(kOwned);
    // A free draw skips the money check, so a player with no coins can still make it.
    if (m_payKind != PAY_FREE && !CheckMoney()) {
        switch (row->costType) {
            case kCostCoin:
                return Finish(kNoCoin);
            case kCostJade:
                return Finish(kNoJade);
            default:
                return Finish(kNoGold);
        }
    }
    if (!CheckBlankInInventory()) return Finish(kInventoryFull);
    if (!CheckVipGrade()) return Finish(kVipTooLow);
    const int price = static_cast<int>(row->price);
    GameLobby& lobby = Lobby();
    bool sent = true;
    switch (row->shopType) {
        case kShopLord:
            lobby.BuyLordProduct(row->productId, row->costType, price, m_payKind);
            break;
        case kShopCoin:
            lobby.BuyCoinProduct(row->productId, row->costType, price);
            break;
        case kShopMaterial:
            // Of the material rows only the experience boost has a request; the others leave sent
            // false and end as failed below.
            sent = row->itemType == kKindExpBoost;
            if (sent) lobby.BuyExpBoostProduct(row->id, row->productId, row->costType, price);
            break;
        case kShopVip:
            if (row->itemType == kKindDice) {
                lobby.BuyVipDiceProduct(row->id, row->productId, row->costType, price);
            } else if (row->itemType == kKindCup) {
                lobby.BuyVipCupProduct(row->id, row->productId, row->costType, price);
            } else if (row->itemType == kKindLord) {
                // Repeats the limit test with the counts from Fill or the last reply, so the limit
                // holds even if the purchase is started on a covered button.
                if (m_vipLimit != 0 && m_vipCount >= m_vipLimit) return Finish(kLimitReached);
                lobby.BuyVipLordProduct(row->productId, row->costType, price);
            } else {
                sent = false;
            }
            break;
        default:
            sent = false;
            break;
    }
    // A row this shop cannot sell ends at once, so the list and the lobby are never left disabled.
    if (!sent) return Finish(kFailed);
    m_state = SENT;
    IndicatorManager::Instance()->Start(Host());
}

void ShopButton::BuyCashForU8SDK() {
    const _SHOP_DATA* row = Row();
    if (row == nullptr) return Finish(kFailed);
    U8CashPurchase::Product product;
    product.itemNumber = row->productId;
    product.name = row->name;
    product.description = row->description;
    product.price = static_cast<int>(row->price);
    m_cash->Start(product);
    IndicatorManager::Instance()->Start(Host());
}

// Ends a purchase: idle, the spinner stopped, the list and the lobby enabled again (once), the notice.
void ShopButton::Finish(int noticeKind) {
    // The two checking states are left out: a purchase refused there has not started a spinner, so
    // none is stopped for it.
    const bool running =
        m_state == SENT || m_state == PAYMENT_REPORTED || m_state == PAYING || m_state == WAITING_PUSH;
    m_state = IDLE;
    m_payKind = PAY_GOLD;  // a free draw refused or done leaves no free kind for the next purchase
    if (running) IndicatorManager::Instance()->Stop();
    Post("ShopTouchEnable", engine::String::create("1"));
    if (noticeKind != 0) ShowNotice(noticeKind);
}

void ShopButton::ShowNotice(int kind) {
    // A button shows one notice at a time; a new one takes the place of the old, even if that was
    // never answered.
    if (m_notice != nullptr) {
        m_notice->removeFromParentAndCleanup(true);
        engine::safeRelease(m_notice);
    }
    NoticePopUpUI* notice = NoticePopUpUI::Load(static_cast<NOTICE_TYPE>(kind), false, Host());
    if (notice == nullptr) return;
    // The button reads the answer itself, in TakeNoticeAnswer on each tick, and removes the notice
    // afterwards.
    notice->SetOwnerPolled(true);
    engine::safeAssign(m_notice, notice);
    m_noticeKind = kind;
}

void ShopButton::TakeNoticeAnswer() {
    if (m_notice == nullptr) return;
    // Waits while no button is pressed and the notice is still on the stage. If something else
    // took it off the stage, it is released here without an answer.
    if (m_notice->GetPressedButton() == NoticePopUpUI::PRESSED_NONE && m_notice->getParent() != nullptr)
        return;
    m_notice->removeFromParentAndCleanup(true);
    engine::safeRelease(m_notice);
    m_noticeKind = 0;
}

void ShopButton::HandleReply() {
    GameLobby& lobby = Lobby();
    const bool ok = lobby.status == GameLobby::kSucceeded;
    const _SHOP_DATA* row = Row();
    if (!ok || row == nullptr) {
        // The server's result numbers and the notice numbers are separate sets: result 14 becomes
        // notice 17, while notice 14 is the one for result 3. Any other result, or a row that can
        // no longer be found, ends as a plain failure.
        switch (lobby.result) {
            case 14:
                return Finish(kVipTooLow);
            case 15:
                return Finish(kLimitReached);
            case 3:
                return Finish(kLevelTooLow);
            default:
                return Finish(kFailed);
        }
    }
    // The pay kind has to be read before Finish resets it, otherwise the account would go on
    // offering the free draw that was just used.
    if (row->shopType == kShopLord && m_payKind == PAY_FREE) {
        m_payKind = PAY_GOLD;
        TheAccount().UpdateFreeLordCard();  // today's free draw is used
    }
    if (row->shopType == kShopGeneral && m_payKind == PAY_FREE) {
        m_payKind = PAY_GOLD;
        TheAccount().UpdateFreeGeneralCard();  // today's free draw is used
    }
    if (row->shopType == kShopVip && row->itemType == kKindLord) {
        // The account is updated first, because VipCount reads the new total from it. With a limit
        // of 2, the second purchase turns the text to 2 of 2 and covers the button at once.
        TheAccount().AddVipPurchaseItem(row->id);
        m_vipCount = VipCount(row->id);
        SetText("_vVipBuy", FormatString(Text("format_progress"), m_vipCount, m_vipLimit));
        if (m_vipLimit != 0 && m_vipCount >= m_vipLimit) Show("_layerDisable", true);
    }
    if (row->shopType == kShopVip && (row->itemType == kKindDice || row->itemType == kKindCup))
        Post("ShopRefreshPossesion", this);
    const bool lordReveal =
        row->shopType == kShopLord || (row->shopType == kShopVip && row->itemType == kKindLord);
    if (lordReveal || row->shopType == kShopGeneral) {
        // The drawn cards are revealed in place of a notice; the reveal locks the shop ("ShopTouchEnable"
        // "0") from the moment it is on the stage until the player closes it ("1"), so it comes after the
        // purchase's own "1".
        Finish(0);
        if (lordReveal)
            StartLordReveal();
        else
            StartGeneralReveal();
        return;
    }
    Finish(kDone);
}

void ShopButton::StartLordReveal() {
    std::vector<int> ids;
    for (const auto& entry : Lobby().boughtLordCards)  // in the list's key order
        if (entry.second != nullptr) ids.push_back(entry.second->lordId);
    CardLordAnimation* reveal = CardLordAnimation::Load(Host());
    if (reveal == nullptr) {
        engine::logError("ShopButton: the lord reveal cannot be read; the purchase is reported by a notice");
        // Finish has already run with no notice, so the purchase is closed and only the player's
        // confirmation is still owed.
        return ShowNotice(kDone);
    }
    Host()->addChild(reveal, kRevealZOrder);
    reveal->InitCardAni(ids, 0);
}

void ShopButton::StartGeneralReveal() {
    CardGeneralAnimation* reveal = CardGeneralAnimation::Load(Host());
    if (reveal == nullptr) {
        engine::logError(
            "ShopButton: the general reveal cannot be read; the purchase is reported by a notice");
        // As with the lords, the purchase has ended before this point, and the notice stands in
        // for the reveal.
        return ShowNotice(kDone);
    }
    Host()->addChild(reveal, kRevealZOrder);
    reveal->InitCardAni(0);
}

void ShopButton::Update(float dt) {
    // Runs in every state, so a notice from an earlier purchase can be closed while the next one
    // is under way.
    TakeNoticeAnswer();
    GameLobby& lobby = Lobby();
    switch (m_state) {
        case SENT:
            if (lobby.command == GameLobbyType::kDoneCommand) HandleReply();
            break;
        case PAYMENT_REPORTED:
        case PAYING:
        case WAITING_PUSH: {
            // The phase is noted before the tick so that a change made by Update can be told apart
            // from plain waiting; the spinner must be switched once per change, not on every tick.
            const int phase = m_cash->GetPhase();
            const U8CashPurchase::Outcome outcome = m_cash->Update(dt);
            // An ended payment's outcome is passed on as the notice kind, so the outcome numbers
            // have to match the notice numbers.
            if (outcome != U8CashPurchase::RUNNING) return Finish(outcome);
            if (m_cash->GetPhase() == phase) break;
            // The phase number is taken over as the button's state, so both enumerations must give
            // these phases the same values.
            m_state = m_cash->GetPhase();
            // The spinner runs while the server is asked or awaited, not while the SDK shows its page.
            if (m_state == PAYING) IndicatorManager::Instance()->Stop();
            if (m_state == WAITING_PUSH) IndicatorManager::Instance()->Start(Host());
            break;
        }
        default:
            break;
    }
}

void ShopButton::onBtn_Select(engine::Ref*, engine::ControlEvent) {
    // A tap only tells the list page which button was chosen; nothing is bought from here.
    if (m_owner != nullptr) m_owner->Callback_Select(this);
}

bool ShopButton::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    // Accepts only nodes bound to this button that have a name, and reports others as not taken.
    if (target != this || node == nullptr || name.empty()) return false;
    // Nodes are kept by their layout name and retained until the destructor; when a name is bound
    // twice, the later node takes the slot.
    auto& slot = m_nodes[name];
    if (slot != nullptr) slot->release();
    node->retain();
    slot = node;
    return true;
}

engine::Control::Handler ShopButton::resolveControlHandler(engine::Ref* target, const std::string& name) {
    LAYOUT_BIND_HANDLER(this, "onBtn_Select", ShopButton::onBtn_Select);
    // Any other handler name gets an empty handler.
    return {};
}
