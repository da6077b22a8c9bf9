// One product of a shop list: a row of the "shop" table shown as a button (picture, amount, bonus, price
// or platform price, VIP limit, covers), which also runs the purchase of that row.
//
// A game-money purchase (coin, gold or jade) is checked on the device (already owned, money, inventory
// room, VIP grade, in that order), sent to the lobby service and polled; a cash row is paid through the
// U8 payment SDK: the coming payment is reported to the lobby server, the SDK is asked with the server's
// order, and once it reports paid the purchase is written to the pending-purchase file and the button
// waits up to ten 1 s steps for the server's payment push of that order (U8CashPurchase).
// Outcomes are notices. The notices are owner-polled dialogs: only the button's own dialog answers it.
//
// States: 9 idle, 0 game-money checks, 8 a general-card draw's checks, 2 request sent, 5 payment reported, 6
// SDK paying, 7 waiting for the push. "ShopTouchEnable" "1" is posted once when a purchase is over (never in
// the middle of a payment), "ShopRefreshPossesion" with the button after a dice or cup bought.
//
// Layout "common/ccbi/ShopButton.ccbi", loader "ShopButton". GL thread only.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "Common/Classes/Game/UI/Lobby/Shop/U8CashPurchase.h"
#include "Common/Classes/Game/UI/PopUp/UIPageBase.h"

struct _SHOP_DATA;
class NoticePopUpUI;
class ShopListUI;

class ShopButton : public UIPageBase {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/ShopButton.ccbi";
    static constexpr const char* kLoaderName = "ShopButton";
    static constexpr float kUpdateInterval = 1.0f / 30.0f;
    static constexpr int kWaitSteps = U8CashPurchase::kWaitSteps;
    static constexpr int kRevealZOrder = 10000;

    enum State {
        CHECKS = 0,
        SENT = 2,
        PAYMENT_REPORTED = 5,
        PAYING = 6,
        WAITING_PUSH = 7,
        GENERAL_CHECKS = 8,
        IDLE = 9
    };
    enum PayKind { PAY_GOLD = 0, PAY_JADE = 1, PAY_FREE = 2 };

    static ShopButton* create();
    ~ShopButton() override;
    bool init() override;
    // Reads the button and fills it from the row; null when the layout or the row is missing.
    static ShopButton* Load(int rowId, ShopListUI* owner);

    void onEnter() override;
    void onExit() override;

    const _SHOP_DATA* Row() const;
    // The payment of a cash row (its order once the server has answered).
    const U8CashPurchase& CashPurchase() const { return *m_cash; }
    int GetRowId() const { return m_rowId; }
    int GetState() const { return m_state; }
    bool IsNoticeOpen() const { return m_notice != nullptr; }
    NoticePopUpUI* GetNotice() const { return m_notice; }
    int GetNoticeKind() const { return m_noticeKind; }
    engine::Size getButtonSize() const;
    engine::Node* GetMember(const std::string& name) const;
    bool IsCovered() const;

    void Select(bool on);
    void TryItemBuy();
    void TryLordBuy(int payKind);
    void TryCashBuyForU8SDK();
    // A general-card draw paid by pay kind: gold (the price), jade (the jade price) or today's free draw.
    void TryGeneralCard(int payKind);

    bool CheckAlreadyHave() const;
    bool CheckMoney() const;
    bool CheckBlankInInventory() const;
    bool CheckVipGrade() const;
    void SetPossession(bool owned);
    void SetVipPossession(bool owned);

    void Update(float dt);
    void onBtn_Select(engine::Ref* sender, engine::ControlEvent event);

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;

private:
    ShopButton() = default;
    void Fill();
    void BuyItem();
    void BuyCashForU8SDK();
    void BuyGeneralCard();
    void HandleReply();
    // The reveal of the drawn cards on the list page, over everything of the shop.
    void StartLordReveal();
    void StartGeneralReveal();
    void Finish(int noticeKind);
    void ShowNotice(int kind);
    void TakeNoticeAnswer();
    engine::Node* Host();
    void Show(const char* member, bool on) const;
    void SetText(const char* member, const std::string& text) const;

    int m_rowId = -1;
    int m_state = IDLE;
    int m_payKind = PAY_GOLD;
    int m_vipCount = 0;
    int m_vipLimit = 0;
    int m_remainDays = 0;
    std::unique_ptr<U8CashPurchase> m_cash = std::make_unique<U8CashPurchase>();  // a cash row's payment
    ShopListUI* m_owner = nullptr;
    NoticePopUpUI* m_notice = nullptr;  // retained while shown
    int m_noticeKind = 0;
    bool m_scheduled = false;
    std::map<std::string, engine::Node*> m_nodes;  // the bound nodes, retained
};
