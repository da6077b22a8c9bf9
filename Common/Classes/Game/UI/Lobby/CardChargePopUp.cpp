/*
 * Fills and runs a popup that offers two priced options and a cancel. Each public preset looks up
 * one table row and hands its two prices to Preset, which writes the texts and then disables what
 * the account cannot pay. It writes into the nodes bound while the layout is read, so the popup
 * must come from Load before a preset is called. The three buttons and the back key all end in
 * Choose, which lets one choice through for the life of the popup. Nothing here spends coin or
 * cash.
 */
#include "Common/Classes/Game/UI/Lobby/CardChargePopUp.h"

#include <string>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Game/UI/Lobby/LobbyServices.h"
#include "Common/Classes/Game/UI/NoticePopUp/NoticePopUpUI.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Network/Account.h"
#include "Common/Classes/Util/LabelHelpers.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Base/Log.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

namespace {

constexpr int kCoin = 0;  // ECostType
constexpr int kCash = 1;

const char* Text(const char* key) {
    return TextManager::Instance()->GetText(key);
}

}  // namespace

// Two-phase creation: null when init fails, otherwise an autoreleased popup, so the caller must
// add it to a parent or retain it to keep it.
CardChargePopUp* CardChargePopUp::create() {
    auto* popup = new CardChargePopUp();
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

// Registers create under the loader name so that the reader can build this class when the layout
// asks for it. The result is null when the file cannot be read or its root is another type, and
// callers have to check for that.
CardChargePopUp* CardChargePopUp::Load(engine::Node* parent) {
    engine::LayoutLoaderLibrary* library = engine::LayoutLoaderLibrary::create();
    library->registerLoader(kLoaderName,
                            [] { return static_cast<engine::Node*>(CardChargePopUp::create()); });
    engine::LayoutReader* reader = engine::LayoutReader::create(library);
    auto* popup = dynamic_cast<CardChargePopUp*>(reader->readNodeGraphFromFile(kLayoutFile, parent));
    if (popup == nullptr) engine::logError("CardChargePopUp: the layout could not be read");
    return popup;
}

// Gives back the reference held on each bound node; a member added to assignMember needs its line
// here too.
CardChargePopUp::~CardChargePopUp() {
    engine::safeRelease(_btnCancel);
    engine::safeRelease(_btnCoinCharge);
    engine::safeRelease(_btnGoldCharge);
    engine::safeRelease(_chargeLabel);
    engine::safeRelease(_coinLabel);
    engine::safeRelease(_goldLabel);
    engine::safeRelease(_sFirstIcon);
    engine::safeRelease(_sSecondIcon);
}

bool CardChargePopUp::init() {
    if (!engine::Layer::init()) return false;
    // Without this the layer gets no back key and keyBackClicked is not reached.
    setKeypadEnabled(true);
    return true;
}

// Column 1 of the row is the coin price and column 2 the cash price. A missing table or row gives
// 0 for both.
void CardChargePopUp::SetGeneralClassUp(int generalClass) {
    const auto* table = DataManager::Instance()->GetTable<GeneralPromotionData>("general_promotion");
    const _GENERALPROMOTION_DATA* row = table != nullptr ? table->GetData(generalClass) : nullptr;
    Preset("ui_upgrade_general_promotion_coin", "ui_upgrade_general_promotion_cash",
           "ui_promotioncard_promotion", row != nullptr ? row->values[1] : 0, kCoin,
           row != nullptr ? row->values[2] : 0, kCash);
}

void CardChargePopUp::SetPromotion(int grade) {
    const auto* table = DataManager::Instance()->GetTable<ComposeCostData>("composecost");
    const _COMPOSE_COST_DATA* row = table != nullptr ? table->GetData(grade) : nullptr;
    Preset("ui_upgrade_general_promotion_coin", "ui_upgrade_general_promotion_cash",
           "ui_promotioncard_promotion", row != nullptr ? row->promotionCoin : 0, kCoin,
           row != nullptr ? row->promotionCash : 0, kCash);
}

// Both options draw on the same cash balance. With prices 30 and 150 and 100 cash held, the first
// stays enabled and the second is disabled.
void CardChargePopUp::SetRental(int diceKind) {
    const auto* table = DataManager::Instance()->GetTable<FortuneDiceData>("fortunedice");
    const _FORTUNEDICE_DATA* row = table != nullptr ? table->GetData(diceKind) : nullptr;
    Preset("dice_rental_oneday", "dice_rental_week", "ui_selectdice_do_buy",
           row != nullptr ? row->firstPrice : 0, kCash, row != nullptr ? row->secondPrice : 0, kCash);
}

// The order matters: the normal button labels go in first, because the check at the end overwrites
// the label of an option that is too dear.
void CardChargePopUp::Preset(const char* first, const char* second, const char* title, int firstPrice,
                             int firstCurrency, int secondPrice, int secondCurrency) {
    SetControlButtonLabel(_btnCancel, Text("cardchargepopup_cancel"));
    SetControlButtonLabel(_btnCoinCharge, Text(first));
    SetControlButtonLabel(_btnGoldCharge, Text(second));
    if (_chargeLabel != nullptr) _chargeLabel->setString(Text(title));
    if (_coinLabel != nullptr) _coinLabel->setString(std::to_string(firstPrice));
    if (_goldLabel != nullptr) _goldLabel->setString(std::to_string(secondPrice));
    SetGameMoneyIcon(_sFirstIcon, firstCurrency);
    SetGameMoneyIcon(_sSecondIcon, secondCurrency);
    // The price colours: a coin price in the coin colour, a cash price in the plain one.
    SetItemBMFontColor(_coinLabel, firstCurrency == kCoin ? 1 : 0);
    SetItemBMFontColor(_goldLabel, secondCurrency == kCoin ? 1 : 0);
    const _UserInfoDetail& user = LobbyServices::Get()->GetAccount().userInfo;
    // Enables the button before testing, so a second preset on the same popup starts afresh. A
    // price equal to the balance is payable: 500 against 500 coin stays enabled, while 500 against
    // 499 is disabled and relabelled.
    const auto check = [&user](engine::ControlButton* button, int price, int currency) {
        if (button == nullptr) return;
        button->setEnabled(true);
        const long long held = currency == kCoin ? user.coin : user.cash;
        if (static_cast<long long>(price) <= held) return;
        button->setEnabled(false);
        SetControlButtonLabel(button, Text(currency == kCoin ? "cardchargepopup_not_enough_coin"
                                                             : "cardchargepopup_not_enough_gold"));
    };
    check(_btnCoinCharge, firstPrice, firstCurrency);
    check(_btnGoldCharge, secondPrice, secondCurrency);
}

// The choice is stored before the target is called, so the callback can read it through GetChoice,
// and a press that arrives during the callback is ignored. With no target the choice is still
// kept. No member is touched after the callback.
void CardChargePopUp::Choose(int choice) {
    if (m_choice != CHOICE_NONE) return;
    m_choice = choice;
    if (m_target != nullptr) m_target->Callback(static_cast<CallbackType>(kChosenCode), this);
}

void CardChargePopUp::onBtn_coincharge(engine::Ref*, engine::ControlEvent) {
    Choose(CHOICE_FIRST);
}

void CardChargePopUp::onBtn_goldcharge(engine::Ref*, engine::ControlEvent) {
    Choose(CHOICE_SECOND);
}

void CardChargePopUp::onBtn_cancel(engine::Ref*, engine::ControlEvent) {
    Choose(CHOICE_CANCEL);
}

// Back counts as cancel, but not while a system message is up, nor when the cancel button is
// missing or disabled.
void CardChargePopUp::keyBackClicked() {
    if (NoticePopUpUI::isExistSystemMessage) return;
    if (_btnCancel != nullptr && _btnCancel->isEnabled()) Choose(CHOICE_CANCEL);
}

// The names must match those in the layout file exactly; an unknown name falls through to false.
bool CardChargePopUp::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    LAYOUT_BIND_MEMBER(this, "_btnCancel", _btnCancel);
    LAYOUT_BIND_MEMBER(this, "_btnCoinCharge", _btnCoinCharge);
    LAYOUT_BIND_MEMBER(this, "_btnGoldCharge", _btnGoldCharge);
    LAYOUT_BIND_MEMBER(this, "_chargeLabel", _chargeLabel);
    LAYOUT_BIND_MEMBER(this, "_coinLabel", _coinLabel);
    LAYOUT_BIND_MEMBER(this, "_goldLabel", _goldLabel);
    LAYOUT_BIND_MEMBER(this, "_sFirstIcon", _sFirstIcon);
    LAYOUT_BIND_MEMBER(this, "_sSecondIcon", _sSecondIcon);
    return false;
}

engine::Control::Handler CardChargePopUp::resolveControlHandler(engine::Ref* target,
                                                                const std::string& name) {
    LAYOUT_BIND_HANDLER(this, "onBtn_cancel", CardChargePopUp::onBtn_cancel);
    LAYOUT_BIND_HANDLER(this, "onBtn_coincharge", CardChargePopUp::onBtn_coincharge);
    LAYOUT_BIND_HANDLER(this, "onBtn_goldcharge", CardChargePopUp::onBtn_goldcharge);
    return {};
}

// A snapshot of the pointers at the time of the call: members not yet bound by the layout appear
// as null.
IBoundMemberList::Members CardChargePopUp::GetDeclaredMembers() const {
    return {{"_btnCancel", _btnCancel},         {"_btnCoinCharge", _btnCoinCharge},
            {"_btnGoldCharge", _btnGoldCharge}, {"_chargeLabel", _chargeLabel},
            {"_coinLabel", _coinLabel},         {"_goldLabel", _goldLabel},
            {"_sFirstIcon", _sFirstIcon},       {"_sSecondIcon", _sSecondIcon}};
}
