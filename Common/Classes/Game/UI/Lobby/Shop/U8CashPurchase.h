// The payment of a cash product through the U8 payment SDK, as the shop's product button runs it:
//
//   5  the coming payment reported to the lobby server (BuyCashForU8SDK), which answers with its order;
//   6  the SDK asked to pay that order (the six texts: the two order texts, the item number, the
//      product's name and description, its price); it answers paid or failed (a cancel is a failure);
//   7  paid: the purchase is written to the pending-purchase file first, then the button waits up to ten
//      1 s steps for the server's payment push of this very order (a push that answers another order
//      is not this purchase's). The push delivers: the account takes its balances from it, and the
//      purchase is removed from the file. Without the push in ten steps the purchase stays in the file:
//      the goods follow when the server confirms, and the next start asks for them (PendingPurchases).
//
// No UI: the button shows the outcome. GL thread only (the SDK's status is written by the platform's
// threads, an atomic word).
#pragma once

#include <string>

class U8CashPurchase {
public:
    static constexpr int kWaitSteps = 10;  // 1 s steps waiting for the server's payment push

    enum Phase { IDLE = 9, REPORTED = 5, PAYING = 6, WAITING_PUSH = 7 };
    enum Outcome {
        RUNNING = 0,
        FAILED = 8,            // refused by the server or by the SDK; nothing was paid
        DELIVERED = 9,         // paid and delivered
        PAID_GOODS_LATER = 10  // paid, the delivery not confirmed yet (kept in the file)
    };

    struct Product {
        int itemNumber = 0;  // the shop row's item number
        std::string name;
        std::string description;
        int price = 0;      // truncated to an integer
        int promotion = 0;  // the promotion pack the payment buys (0: a shop row)
    };

    // Reports the coming payment; REPORTED. Nothing when a payment is running already.
    void Start(const Product& product);
    // One tick; the outcome once the payment is over (the phase is then IDLE again).
    Outcome Update(float dt);

    Phase GetPhase() const { return m_phase; }
    bool IsRunning() const { return m_phase != IDLE; }
    // The server's order of the running payment ("" before its answer).
    const std::string& Order() const { return m_order; }
    // Whether the paid purchase could be written to the pending-purchase file.
    bool IsRecorded() const { return m_recorded; }

private:
    Outcome End(Outcome outcome);

    Phase m_phase = IDLE;
    Product m_product;
    std::string m_order;
    std::string m_order2;
    float m_waited = 0.0f;
    int m_waitSteps = 0;
    bool m_recorded = false;
};
