/*
 * Runs a pack purchase as a state machine. SetEventPopUp or BuyPromotion puts it in its first
 * state, and Update then looks at whatever the current state waits for: a dialog's flags, the
 * lobby's command, status and result, or the store's purchase status. Progress therefore depends
 * on the owner calling Update. The server steps leave their outcome in the shared lobby and
 * account objects, and the pack's table row is looked up again by m_kind wherever it is needed.
 * Finish marks the end, after which the owner reads IsDone and IsBought.
 */
#include "Common/Classes/Game/UI/PopUp/Promotion/PromotionPopUpLayer.h"

#include <algorithm>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Game/UI/NoticePopUp/NoticePopUpUI.h"
#include "Common/Classes/Game/UI/PopUp/Alert/AlertPopUp_Text.h"
#include "Common/Classes/Game/UI/PopUp/Promotion/EventPopUp.h"
#include "Common/Classes/Manager/CustomFunctionManager.h"
#include "Common/Classes/Manager/DataEyeManager.h"
#include "Common/Classes/Manager/IndicatorManager.h"
#include "Common/Classes/Manager/PopUpManager.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Manager/U8SDKManager.h"
#include "Common/Classes/Network/Account.h"
#include "Common/Classes/Network/GameLobby.h"
#include "Common/Classes/Network/ServiceSystem.h"
#include "Engine/Base/NotificationCenter.h"
#include "Engine/Base/Value.h"
#include "Engine/Platform/UserDefault.h"

namespace {

constexpr int kNoticeFailed = 8;
constexpr int kNoticeDone = 9;
constexpr int kNoticePaidGoodsLater = 10;
constexpr float kWaitStepSeconds = 1.0f;

GameLobby& Lobby() {
    return ServiceSystem::Instance()->GetLobby();
}
Account& TheAccount() {
    return ServiceSystem::Instance()->GetAccount();
}
// Null both when the table is missing and when it has no row for the kind, so callers test the
// result once for both cases.
const _PROMOTIONPOPUP_DATA* PackRow(int kind) {
    const auto* table = DataManager::Instance()->GetTable<PromotionPopUpData>("promotionpopup");
    return table != nullptr ? table->GetData(kind) : nullptr;
}

// A function-local static, built at first use and shared by all layers. An empty runner means that
// the store itself is called.
PromotionPopUpLayer::PaymentRunner& Runner() {
    static PromotionPopUpLayer::PaymentRunner runner;
    return runner;
}
std::function<int()>& DaySource() {
    static std::function<int()> source;
    return source;
}

}  // namespace

void PromotionPopUpLayer::SetPaymentRunner(PaymentRunner runner) {
    Runner() = std::move(runner);
}

void PromotionPopUpLayer::SetDaySource(std::function<int()> source) {
    DaySource() = std::move(source);
}

// An installed source wins; an empty std::function tests false and falls through to the platform's
// day.
int PromotionPopUpLayer::Today() {
    if (DaySource()) return DaySource()();
    return CustomFunctionManager::Instance()->CMGetDay();
}

std::string PromotionPopUpLayer::SettingKey(int kind) {
    return kSettingPrefix + std::to_string(kind);
}

// Only equality counts: with 15 stored the popup is held back on day 15 and shown again on 16, or
// on any other day. With nothing stored, 0 is compared.
bool PromotionPopUpLayer::IsShownToday(int kind) {
    return engine::UserDefault::getInstance().getIntegerForKey(SettingKey(kind).c_str(), 0) != Today();
}

PromotionPopUpLayer* PromotionPopUpLayer::create() {
    auto* layer = new PromotionPopUpLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool PromotionPopUpLayer::init() {
    return engine::Layer::init();
}

// The busy indicator is running in just these three states. PAYING is not among them because the
// indicator is stopped before the store is called. The layer gives up only its references here, so
// a notice on the host stays up.
PromotionPopUpLayer::~PromotionPopUpLayer() {
    if (m_state == CHECK_SENT || m_state == PAYMENT_REPORTED || m_state == WAITING_PUSH)
        IndicatorManager::Instance()->Stop();
    engine::safeRelease(m_popup);
    engine::safeRelease(m_confirm);
    engine::safeRelease(m_feedback);
}

// Falls back to the layer itself when it has no parent, so the result is never null.
engine::Node* PromotionPopUpLayer::Host() {
    if (m_host != nullptr) return m_host;
    return getParent() != nullptr ? getParent() : this;
}

// Can be called again on the same layer: the flags are reset and leftover dialogs removed before
// the new popup is read.
void PromotionPopUpLayer::SetEventPopUp(engine::Node* host, int kind) {
    m_host = host;
    m_kind = kind;
    m_done = false;
    m_bought = false;
    RemovePopUp();
    RemoveConfirm();
    EventPopUp* popup = EventPopUp::Load(this);
    if (popup == nullptr) {  // nothing to show: over at once
        m_state = IDLE;
        m_done = true;
        return;
    }
    popup->SetKind(kind);
    addChild(popup, kPopUpZOrder);
    // This second reference, besides the parent's, keeps m_popup valid after it has left the tree,
    // which Update relies on when it tests getParent().
    engine::safeAssign(m_popup, popup);
    m_state = POPUP_SHOWN;
}

// A null host keeps the one set before, unlike SetEventPopUp, which overwrites it. As no popup
// lies underneath, a cancelled confirmation ends the run instead of going back to one.
void PromotionPopUpLayer::BuyPromotion(engine::Node* host) {
    if (host != nullptr) m_host = host;
    m_done = false;
    m_bought = false;
    RemovePopUp();
    m_kind = PROMOTION_PICTURE;
    ShowConfirm();
    m_state = m_confirm != nullptr ? CONFIRM_SHOWN : IDLE;
    if (m_confirm == nullptr) m_done = true;
}

// Reports nothing to its callers; they tell success by m_confirm being set afterwards.
void PromotionPopUpLayer::ShowConfirm() {
    RemoveConfirm();
    NoticePopUpUI* confirm =
        NoticePopUpUI::Load("ui_popup_notice_title", "ui_notice_purchase_confirm_description", true, this);
    if (confirm == nullptr) return;
    confirm->SetOwnerPolled(true);
    engine::safeAssign(m_confirm, confirm);
}

void PromotionPopUpLayer::RemoveConfirm() {
    if (m_confirm == nullptr) return;
    m_confirm->removeFromParentAndCleanup(true);
    engine::safeRelease(m_confirm);
}

void PromotionPopUpLayer::RemovePopUp() {
    if (m_popup == nullptr) return;
    m_popup->removeFromParentAndCleanup(true);
    engine::safeRelease(m_popup);
}

void PromotionPopUpLayer::Finish() {
    m_state = IDLE;
    m_done = true;
}

// The kind is recorded even when no notice could be loaded. Only the latest feedback is kept;
// safeAssign replaces the former one.
void PromotionPopUpLayer::ShowNotice(int kind) {
    NoticePopUpUI* notice = NoticePopUpUI::Load(kind, false, Host());
    m_noticeKind = kind;
    engine::safeAssign(m_feedback, static_cast<engine::Node*>(notice));
}

// Unlike a notice, the alert is added to the host here. When the manager gives nothing or another
// type, the cast yields null and the run goes on without an alert. m_noticeKind is left as it was.
void PromotionPopUpLayer::ShowAlert(const char* key) {
    auto* alert = dynamic_cast<AlertPopUp_Text*>(
        PopUpManager::Instance()->GetSpecificTypePopUp(POPUP_ALERT_TEXT, Host()));
    if (alert == nullptr) return;
    alert->SetPopUp_AlertText(TextManager::Instance()->GetText(key), kAlertSeconds);
    Host()->addChild(alert, kAlertZOrder);
    engine::safeAssign(m_feedback, static_cast<engine::Node*>(alert));
}

void PromotionPopUpLayer::TakeOutOfLists(bool alsoShopButton) {
    Account& account = TheAccount();
    account.RemovePromotionPopUp(m_kind, alsoShopButton);
    if (!alsoShopButton) return;
    // The account leaves the shop's list alone once the popup list is empty; a paid pack must leave it
    // whatever the popup list holds, or its row would still be offered.
    auto& ids = account.userInfo.shopPromotionIds;
    // Removes every copy of the kind and does nothing when it is not listed.
    ids.erase(std::remove(ids.begin(), ids.end(), static_cast<std::uint32_t>(m_kind)), ids.end());
}

// Runs as soon as the store reports the payment, before the server's push, so the payment is
// recorded even if the push never comes. m_order was copied when the store was called, so it names
// that order whatever the account holds by now.
void PromotionPopUpLayer::ReportPayment() {
    const _PROMOTIONPOPUP_DATA* row = PackRow(m_kind);
    if (row == nullptr) return;
    const Account& account = TheAccount();
    DataEyeManager* dataEye = DataEyeManager::Instance();
    dataEye->PaymentSuccessInLevel(m_order, std::to_string(row->productId), static_cast<double>(row->price),
                                   "CNY", "ChannelID", std::to_string(account.userInfo.level));
    dataEye->SetUserTag("\xE4\xBB\x98\xE8\xB4\xB9\xE7\x8E\xA9\xE5\xAE\xB6",
                        std::to_string(account.userInfo.vipLevel));
    dataEye->GetItem("0", "gold", row->gold, "inapp_buy");
}

// Completion is tested before the step limit, so a push seen on the tenth step still counts as
// confirmed.
void PromotionPopUpLayer::WaitStep() {
    ++m_waitSteps;
    U8SDKManager* sdk = U8SDKManager::Instance();
    if (sdk->GetPurchaseStatus() == U8SDKManager::kComplete) {
        IndicatorManager::Instance()->Stop();
        // Cleared so that a later purchase does not take this completion for its own.
        sdk->SetPurchaseStatus(U8SDKManager::kNone);
        Finish();
        m_bought = true;
        TakeOutOfLists(true);
        ShowNotice(kNoticeDone);
        return;
    }
    if (m_waitSteps < kWaitSteps) return;
    IndicatorManager::Instance()->Stop();
    Finish();
    m_bought = true;
    TakeOutOfLists(true);  // paid: its goods follow, and it is not offered again
    ShowNotice(kNoticePaidGoodsLater);
}

void PromotionPopUpLayer::Update(float dt) {
    GameLobby& lobby = Lobby();
    switch (m_state) {
        case POPUP_SHOWN:
            if (m_popup == nullptr) return Finish();
            // Buying is tested before closing, so it wins if both flags are set. The flag is
            // cleared first: if the confirmation cannot be loaded, the popup stays usable and the
            // same press is not handled again on the next tick.
            if (m_popup->IsBuy()) {
                m_popup->ClearBuy();
                ShowConfirm();
                if (m_confirm != nullptr) {
                    m_popup->SetButtonsEnabled(false);
                    m_state = CONFIRM_SHOWN;
                }
            } else if (m_popup->IsClose() || m_popup->getParent() == nullptr) {
                // Also reached when the popup lost its parent without its close button; a ticked
                // box is honoured either way.
                if (m_popup->IsNotToday()) {
                    engine::UserDefault& settings = engine::UserDefault::getInstance();
                    settings.setIntegerForKey(SettingKey(m_kind).c_str(), Today());
                    settings.flush();
                }
                RemovePopUp();
                Finish();
                // Done on any close, ticked or not. With false, the removal from the shop's list
                // in TakeOutOfLists is skipped.
                TakeOutOfLists(false);
            }
            break;
        case CONFIRM_SHOWN: {
            // A missing dialog counts as cancelled, which also keeps the parent test further down
            // from using a null pointer.
            const int pressed =
                m_confirm != nullptr ? m_confirm->GetPressedButton() : NoticePopUpUI::PRESSED_CANCEL;
            if (pressed == NoticePopUpUI::PRESSED_OK) {
                // The popup goes before the server is asked, so a later refusal ends the run
                // rather than returning to it.
                RemovePopUp();
                RemoveConfirm();
                m_state = CHECK_SENT;
                lobby.PromotionCheck(m_kind);
                IndicatorManager::Instance()->Start(Host());
            } else if (pressed == NoticePopUpUI::PRESSED_CANCEL || m_confirm->getParent() == nullptr) {
                RemoveConfirm();
                if (m_popup != nullptr) {
                    m_popup->SetButtonsEnabled(true);
                    m_state = POPUP_SHOWN;
                } else {
                    Finish();
                }
            }
            break;
        }
        case CHECK_SENT:
            // Waits for the lobby to finish its command; this state has no time limit of its own.
            if (lobby.command != GameLobbyType::kDoneCommand) break;
            IndicatorManager::Instance()->Stop();
            if (lobby.status == GameLobby::kSucceeded) {
                // The row supplies the id for the report, so without it the purchase stops here,
                // before anything is paid.
                const _PROMOTIONPOPUP_DATA* row = PackRow(m_kind);
                if (row == nullptr) {
                    Finish();
                    ShowNotice(kNoticeFailed);
                    break;
                }
                m_state = PAYMENT_REPORTED;
                lobby.BuyCashForU8SDK(0, row->id);
                IndicatorManager::Instance()->Start(Host());
                break;
            }
            if (lobby.result == kResultExpired || lobby.result == kResultUsed) {
                ShowAlert(lobby.result == kResultExpired ? "inapp_promotion_msg_expired"
                                                         : "inapp_promotion_msg_used");
                // Nothing was paid here; the flag only tells the owner to stop offering the pack.
                m_bought = true;
            } else {
                ShowNotice(kNoticeFailed);  // a refusal the player is told of
            }
            TakeOutOfLists(false);
            Finish();
            break;
        case PAYMENT_REPORTED:
            if (lobby.command != GameLobbyType::kDoneCommand) break;
            // Posted before the status is judged, so listeners hear it whether the report
            // succeeded or not.
            engine::NotificationCenter::getInstance().postNotification("ShopTouchEnable",
                                                                       engine::String::create("1"));
            IndicatorManager::Instance()->Stop();
            if (lobby.status != GameLobby::kSucceeded) {
                Finish();
                ShowNotice(kNoticeFailed);
                break;
            }
            if (const _PROMOTIONPOPUP_DATA* row = PackRow(m_kind)) {
                const Account& account = TheAccount();
                // Kept for ReportPayment, which runs some ticks later.
                m_order = account.paymentOrder1;
                m_state = PAYING;
                // The order is fixed, since the texts are passed on by position. The cast gives
                // the price as whole digits, "30" where to_string of a floating value would give
                // "30.000000".
                const std::vector<std::string> texts = {account.paymentOrder1,
                                                        account.paymentOrder2,
                                                        std::to_string(row->productId),
                                                        row->texts[7],
                                                        row->texts[8],
                                                        std::to_string(static_cast<int>(row->price))};
                if (Runner()) {
                    Runner()(texts);
                } else {
                    U8SDKManager::Instance()->Purchase(texts[0], texts[1], texts[2], texts[3], texts[4],
                                                       texts[5]);
                }
            } else {
                Finish();
                ShowNotice(kNoticeFailed);
            }
            break;
        case PAYING: {
            U8SDKManager* sdk = U8SDKManager::Instance();
            const int status = sdk->GetPurchaseStatus();
            if (status == U8SDKManager::kPaid) {
                ReportPayment();
                // Both counters start afresh because the layer can be used for more than one
                // purchase.
                m_waited = 0.0f;
                m_waitSteps = 0;
                m_state = WAITING_PUSH;
                IndicatorManager::Instance()->Start(Host());
            } else if (status == U8SDKManager::kFailed) {
                // Cleared so that the next purchase does not begin by reading this failure.
                sdk->SetPurchaseStatus(U8SDKManager::kNone);
                Finish();
                ShowNotice(kNoticeFailed);
            }
            break;
        }
        case WAITING_PUSH:
            m_waited += dt;
            // A long frame can cover several steps: a dt of 2.5 from zero runs two and carries 0.5
            // over. The state is tested each time because WaitStep may finish the run; going on
            // would show a second notice.
            while (m_state == WAITING_PUSH && m_waited >= kWaitStepSeconds) {
                m_waited -= kWaitStepSeconds;
                WaitStep();
            }
            break;
        default:
            break;
    }
}
