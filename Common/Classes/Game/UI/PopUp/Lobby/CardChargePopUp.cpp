/*
 * Offers two priced options and a cancel, and reports the first press to one target. After
 * loading, the owner sets the target and calls one of the three Set methods; each looks up its
 * prices in a data table and passes them to Preset, which fills the labels and icons and disables
 * what the account's balance does not cover. The three button handlers and the back key all end in
 * Choose, which stores the choice before calling the target, so the target can read it inside the
 * callback. Nothing here spends money or removes the popup.
 */
#include "Common/Classes/Game/UI/PopUp/Lobby/CardChargePopUp.h"

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Game/UI/NoticePopUp/NoticePopUpUI.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Network/ServiceSystem.h"
#include "Common/Classes/Util/Formatting.h"
#include "Common/Classes/Util/LabelHelpers.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Base/Log.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Scene/TouchDispatcher.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

namespace {

constexpr int kCoin = 0;
constexpr int kCash = 1;
// Number colours (EItemColorType): 0 cash, 1 coin.
constexpr int kCashColour = 0;
// The colour numbers run opposite to the cost types (coin is type 0 but colour 1), so a type must
// be mapped and never passed on as a colour.
constexpr int kCoinColour = 1;

const char* Text(const char* key) {
    return TextManager::Instance()->GetText(key);
}

void SetLabel(engine::Label* label, const std::string& text) {
    if (label != nullptr) label->setString(text);
}

}  // namespace

CardChargePopUp::CardChargePopUp() {
    // These strings are the names the layout reader hands to assignMember, so they have to match
    // the layout file and not merely the fields.
    m_members.Add("_btnCancel", _btnCancel);
    m_members.Add("_btnCoinCharge", _btnCoinCharge);
    m_members.Add("_btnGoldCharge", _btnGoldCharge);
    m_members.Add("_chargeLabel", _chargeLabel);
    m_members.Add("_coinLabel", _coinLabel);
    m_members.Add("_goldLabel", _goldLabel);
    m_members.Add("_sFirstIcon", _sFirstIcon);
    m_members.Add("_sSecondIcon", _sSecondIcon);
}

CardChargePopUp::~CardChargePopUp() = default;

CardChargePopUp* CardChargePopUp::create() {
    auto* popup = new CardChargePopUp();
    if (!popup->init()) {
        // Not yet autoreleased at this point, so a failed init has to delete the object by hand.
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

bool CardChargePopUp::init() {
    if (!engine::Layer::init()) return false;
    // Without this the layer would not receive keyBackClicked.
    setKeypadEnabled(true);
    return true;
}

CardChargePopUp* CardChargePopUp::Load(engine::Node* parent) {
    engine::LayoutLoaderLibrary* library = engine::LayoutLoaderLibrary::create();
    library->registerClass<CardChargePopUp>(kLoaderName);
    engine::LayoutReader* reader = engine::LayoutReader::create(library);
    auto* popup = dynamic_cast<CardChargePopUp*>(reader->readNodeGraphFromFile(kLayoutFile, parent));
    if (popup == nullptr) engine::logError("cards: %s could not be read", kLayoutFile);
    return popup;
}

bool CardChargePopUp::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    // A member meant for another target is refused before the table is consulted, so an equal name
    // elsewhere cannot overwrite a slot here.
    return target == this && m_members.Bind(name, node);
}

engine::Control::Handler CardChargePopUp::resolveControlHandler(engine::Ref* target,
                                                                const std::string& name) {
    LAYOUT_BIND_HANDLER(this, "onBtn_coincharge", CardChargePopUp::onBtn_coincharge);
    LAYOUT_BIND_HANDLER(this, "onBtn_goldcharge", CardChargePopUp::onBtn_goldcharge);
    LAYOUT_BIND_HANDLER(this, "onBtn_cancel", CardChargePopUp::onBtn_cancel);
    return {};
}

engine::ControlButton* CardChargePopUp::GetButton(const std::string& member) const {
    for (const auto& bound : m_members.Declared())
        if (bound.first == member)
            return dynamic_cast<engine::ControlButton*>(const_cast<engine::Node*>(bound.second));
    return nullptr;
}

// An unknown name, an unbound slot and a node that is not a label all give the same empty string.
std::string CardChargePopUp::GetText(const std::string& member) const {
    for (const auto& bound : m_members.Declared())
        if (bound.first == member) {
            auto* label = dynamic_cast<const engine::Label*>(bound.second);
            return label != nullptr ? label->getString() : std::string();
        }
    return std::string();
}

void CardChargePopUp::onEnter() {
    engine::Layer::onEnter();
    engine::TouchDispatcher::getInstance().addTargetedDelegate(this, kTouchPriority, true);
    // The buttons are moved ahead of the layer, which takes every touch; behind it they would
    // never be pressed. A button the layout lacks is skipped.
    for (engine::ControlButton* button : {_btnCancel, _btnCoinCharge, _btnGoldCharge})
        if (button != nullptr) button->setTouchPriority(kButtonTouchPriority);
}

void CardChargePopUp::onExit() {
    engine::TouchDispatcher::getInstance().removeDelegate(this);
    engine::Layer::onExit();
}

void CardChargePopUp::Preset(const char* cancel, const char* first, const char* second, const char* title,
                             int firstPrice, int firstType, int secondPrice, int secondType) {
    // The normal captions go in first because the check at the end may replace an option's caption
    // with the shortage text. Calling a preset again therefore restores captions as well as
    // prices.
    SetControlButtonLabel(_btnCancel, Text(cancel));
    SetControlButtonLabel(_btnCoinCharge, Text(first));
    SetControlButtonLabel(_btnGoldCharge, Text(second));
    SetLabel(_chargeLabel, Text(title));
    SetLabel(_coinLabel, IntToString(firstPrice));
    SetLabel(_goldLabel, IntToString(secondPrice));
    SetGameMoneyIcon(_sFirstIcon, firstType);
    SetGameMoneyIcon(_sSecondIcon, secondType);
    SetItemBMFontColor(_coinLabel, firstType == kCoin ? kCoinColour : kCashColour);
    SetItemBMFontColor(_goldLabel, secondType == kCoin ? kCoinColour : kCashColour);

    // An option the account cannot pay is off and says what is missing.
    const _UserInfoDetail& user = ServiceSystem::Instance()->GetAccount().userInfo;
    // Works on the balance at the time of the call; a later change of coins or cash shows only
    // after another preset. Any type other than coin is measured against cash.
    auto check = [&user](engine::ControlButton* button, int price, int type) {
        if (button == nullptr) return;
        // Switched on first, so that an option disabled by an earlier preset can come back.
        button->setEnabled(true);
        const long long held = type == kCoin ? user.coin : user.cash;
        // A balance equal to the price is enough: 500 coins against a price of 500 stays enabled,
        // while 499 disables the button and shows the coin shortage text.
        if (static_cast<long long>(price) <= held) return;
        button->setEnabled(false);
        SetControlButtonLabel(button, Text(type == kCoin ? "cardchargepopup_not_enough_coin"
                                                         : "cardchargepopup_not_enough_gold"));
    };
    check(_btnCoinCharge, firstPrice, firstType);
    check(_btnGoldCharge, secondPrice, secondType);
}

void CardChargePopUp::SetRental(int diceKind) {
    const auto* table = DataManager::Instance()->GetTable<FortuneDiceData>("fortunedice");
    const _FORTUNEDICE_DATA* row = table != nullptr ? table->GetData(diceKind) : nullptr;
    // Both prices are in cash, so one balance decides both options: with 100 cash and prices of 80
    // and 400, only the first stays enabled. A missing table or row shows 0 for both.
    Preset("cardchargepopup_cancel", "dice_rental_oneday", "dice_rental_week", "ui_selectdice_do_buy",
           row != nullptr ? row->firstPrice : 0, kCash, row != nullptr ? row->secondPrice : 0, kCash);
}

void CardChargePopUp::SetPromotion(int grade) {
    const auto* table = DataManager::Instance()->GetTable<ComposeCostData>("composecost");
    const _COMPOSE_COST_DATA* row = table != nullptr ? table->GetData(grade) : nullptr;
    Preset("cardchargepopup_cancel", "ui_upgrade_general_promotion_coin", "ui_upgrade_general_promotion_cash",
           "ui_promotioncard_promotion", row != nullptr ? row->promotionCoin : 0, kCoin,
           row != nullptr ? row->promotionCash : 0, kCash);
}

void CardChargePopUp::SetGeneralClassUp(int generalClass) {
    const auto* table = DataManager::Instance()->GetTable<GeneralPromotionData>("general_promotion");
    const _GENERALPROMOTION_DATA* row = table != nullptr ? table->GetData(generalClass) : nullptr;
    // The coin price is column 1 of the row's values and the cash price column 2; the captions are
    // the same as for a lord card's promotion.
    Preset("cardchargepopup_cancel", "ui_upgrade_general_promotion_coin", "ui_upgrade_general_promotion_cash",
           "ui_promotioncard_promotion", row != nullptr ? row->values[1] : 0, kCoin,
           row != nullptr ? row->values[2] : 0, kCash);
}

void CardChargePopUp::Choose(int choice) {
    // The guard also covers a press that arrives while the target is still inside its callback,
    // since m_choice is set before the call. Without a target the choice is still kept for
    // GetChoice.
    if (m_choice != CHOICE_NONE) return;
    m_choice = choice;
    if (m_target != nullptr) m_target->Callback(kChosen, this);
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

void CardChargePopUp::keyBackClicked() {
    if (NoticePopUpUI::isExistSystemMessage) return;
    // The back key counts as cancel only while the cancel button could be pressed, and not under a
    // system message. It goes through Choose as well, so after a price has been picked it changes
    // nothing.
    if (_btnCancel == nullptr || !_btnCancel->isEnabled()) return;
    onBtn_cancel(_btnCancel, engine::control_event::kTouchUpInside);
}
