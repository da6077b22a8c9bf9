// The purchase of a promotion pack, a one-time pack paid with real money: an invisible layer that a page
// adds above itself and drives with Update every tick. It shows the pack's popup (EventPopUp), asks for
// confirmation, asks the lobby server whether the pack may still be bought, reports the coming payment,
// has the platform's store take the payment and waits for the server's payment push; then it is done,
// and bought when the pack must no longer be offered.
//
// States: 0 idle or finished, 1 pack popup shown, 2 confirmation shown, 3 promotion check sent, 6 payment
// reported, 7 the store paying, 8 waiting for the server's push (ten 1 s steps at most).
//
// Every path ends in state 0 with done set. A pack the server refuses as expired (6) or used (7) says so
// in a 2 s alert and counts as bought; any other refusal, a refused report and a failed payment show
// notice 8. A pack paid but not confirmed within the ten steps shows notice 10 and, like a confirmed
// one (notice 9), is taken out of both of the account's promotion lists, so that it cannot be paid again.
// Closing the popup with "not today" ticked stores today under "Promotion_" + kind.
//
// The notices and alerts go on the host the owner names (they outlive the layer, which the owner takes
// away once it is done); the confirmation is the layer's own dialog, whose answer only it reads.
// GL thread only; the store's status is an atomic the platform's thread writes (U8SDKManager).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Engine/Scene/Layer.h"

class EventPopUp;
class NoticePopUpUI;

class PromotionPopUpLayer : public engine::Layer {
public:
    enum PromotionPopUpType { PROMOTION_PICTURE = 1, PROMOTION_STARTER = 2, PROMOTION_GENERAL = 3 };
    enum State {
        IDLE = 0,
        POPUP_SHOWN = 1,
        CONFIRM_SHOWN = 2,
        CHECK_SENT = 3,
        PAYMENT_REPORTED = 6,
        PAYING = 7,
        WAITING_PUSH = 8,
    };
    static constexpr int kWaitSteps = 10;
    static constexpr float kAlertSeconds = 2.0f;
    static constexpr int kPopUpZOrder = 3;
    static constexpr int kAlertZOrder = 5;
    static constexpr const char* kSettingPrefix = "Promotion_";
    // The lobby server's refusals of a promotion check.
    static constexpr int kResultExpired = 6;
    static constexpr int kResultUsed = 7;

    // The store's payment of a pack: the server's two order texts, the pack's product id, name,
    // description and price. By default the shop's payment entry (U8SDKManager::Purchase).
    using PaymentRunner = std::function<void(const std::vector<std::string>& texts)>;
    static void SetPaymentRunner(PaymentRunner runner);
    // Today's day number. By default the platform's (CustomFunctionManager::CMGetDay).
    static void SetDaySource(std::function<int()> source);
    static int Today();
    // The stored setting of a kind's "not today": "Promotion_<kind>".
    static std::string SettingKey(int kind);
    // Whether the pack's popup may be shown today: the day stored under its setting is not today.
    static bool IsShownToday(int kind);

    static PromotionPopUpLayer* create();
    ~PromotionPopUpLayer() override;
    bool init() override;

    // The pack popup of that kind; notices and alerts go on host (the layer's parent when null).
    void SetEventPopUp(engine::Node* host, int kind);
    // The confirmation of promotion 1 without its popup (the shop's buy button).
    void BuyPromotion(engine::Node* host = nullptr);
    void Update(float dt);

    int GetState() const { return m_state; }
    int GetKind() const { return m_kind; }
    bool IsDone() const { return m_done; }
    bool IsBought() const { return m_bought; }
    EventPopUp* GetEventPopUp() const { return m_popup; }
    NoticePopUpUI* GetConfirm() const { return m_confirm; }
    // The last notice or alert shown on the host (null when none was).
    engine::Node* GetLastFeedback() const { return m_feedback; }
    int GetLastNoticeKind() const { return m_noticeKind; }

private:
    PromotionPopUpLayer() = default;
    void ShowConfirm();
    void RemoveConfirm();
    void RemovePopUp();
    void Finish();
    void ShowNotice(int kind);
    void ShowAlert(const char* key);
    void TakeOutOfLists(bool alsoShopButton);
    void WaitStep();
    void ReportPayment();
    engine::Node* Host();

    int m_state = IDLE;
    int m_kind = PROMOTION_PICTURE;
    bool m_done = false;
    bool m_bought = false;
    float m_waited = 0.0f;  // seconds of the current wait step
    int m_waitSteps = 0;
    std::string m_order;
    engine::Node* m_host = nullptr;      // not owned: the owner page, which holds the layer
    EventPopUp* m_popup = nullptr;       // retained while shown
    NoticePopUpUI* m_confirm = nullptr;  // retained while shown
    engine::Node* m_feedback = nullptr;  // retained: the last notice or alert
    int m_noticeKind = 0;
};
