/*
 * Drives a single cash payment as a state machine that its owner advances by calling Update once a
 * tick. Start reports the payment to the lobby; the later phases poll words that other parts write
 * (the lobby's command, the SDK's purchase status, the account's completed payments). The order
 * text taken from the account links them: the SDK is asked to pay it, the pending record is stored
 * under it, and the server's push is matched against it.
 */
#include "Common/Classes/Game/UI/Lobby/Shop/U8CashPurchase.h"

#include "Common/Classes/Manager/PurchaseManager.h"
#include "Common/Classes/Manager/U8SDKManager.h"
#include "Common/Classes/Network/Account.h"
#include "Common/Classes/Network/GameLobby.h"
#include "Common/Classes/Network/ServiceSystem.h"
#include "Engine/Base/Log.h"

void U8CashPurchase::Start(const Product& product) {
    // A Start during a running payment is dropped without a sign, so the order and product being
    // paid cannot be overwritten.
    if (m_phase != IDLE) return;
    m_product = product;
    m_order.clear();
    m_order2.clear();
    m_recorded = false;
    m_phase = REPORTED;
    ServiceSystem::Instance()->GetLobby().BuyCashForU8SDK(product.itemNumber, product.promotion);
}

// Resets the phase alone: Order() and IsRecorded() keep their values until the next Start, so the
// caller can still read them after the outcome.
U8CashPurchase::Outcome U8CashPurchase::End(Outcome outcome) {
    m_phase = IDLE;
    return outcome;
}

U8CashPurchase::Outcome U8CashPurchase::Update(float dt) {
    GameLobby& lobby = ServiceSystem::Instance()->GetLobby();
    Account& account = ServiceSystem::Instance()->GetAccount();
    U8SDKManager* sdk = U8SDKManager::Instance();
    switch (m_phase) {
        case REPORTED:
            if (lobby.command != GameLobbyType::kDoneCommand) return RUNNING;
            // A success without an order text fails too: there would be nothing to pay or to match
            // the push by.
            if (lobby.status != GameLobby::kSucceeded || account.paymentOrder1.empty()) return End(FAILED);
            m_order = account.paymentOrder1;
            m_order2 = account.paymentOrder2;
            m_phase = PAYING;
            sdk->Purchase(m_order, m_order2, std::to_string(m_product.itemNumber), m_product.name,
                          m_product.description, std::to_string(m_product.price));
            return RUNNING;
        case PAYING: {
            const int status = sdk->GetPurchaseStatus();
            if (status == U8SDKManager::kFailed) {
                // The failure is taken off the status word, so that it is not left there for a
                // later payment to read.
                sdk->SetPurchaseStatus(U8SDKManager::kNone);
                return End(FAILED);
            }
            // Paid, or the server's push of this order came first and took the status word (a push of
            // another order does not make this payment paid).
            const bool paid = status == U8SDKManager::kPaid ||
                              (status == U8SDKManager::kComplete && account.HasCompletedPayment(m_order));
            if (!paid) return RUNNING;
            // Paid: on record before anything waits for the goods, so that a purchase cut off from here
            // on is asked for again at the next start.
            IGNOREDPURCHASEDATA purchase;
            purchase.first = m_product.itemNumber;
            purchase.second = 0;
            purchase.receipt1 = m_order2;
            m_recorded = PurchaseManager::Instance()->SavePendingPurchase(m_order, purchase);
            if (!m_recorded)
                engine::logError("shop: the paid order could not be written to the pending purchases");
            m_phase = WAITING_PUSH;
            m_waited = 0.0f;
            m_waitSteps = 0;
            return RUNNING;
        }
        case WAITING_PUSH:
            m_waited += dt;
            // Whole seconds are spent and the rest carries over: a tick of 2.5 s runs two steps
            // and leaves 0.5. The push is looked for before the step limit, so one found on the
            // tenth step still counts as delivered.
            while (m_waited >= 1.0f) {
                m_waited -= 1.0f;
                ++m_waitSteps;
                if (account.TakeCompletedPayment(m_order)) {
                    // The payment is over: its status goes back to none.
                    const int now = sdk->GetPurchaseStatus();
                    if (now == U8SDKManager::kPaid || now == U8SDKManager::kComplete)
                        sdk->SetPurchaseStatus(U8SDKManager::kNone);
                    if (!PurchaseManager::Instance()->RemovePendingPurchase(m_order))
                        engine::logWarning("shop: a delivered order stays in the pending purchases");
                    return End(DELIVERED);
                }
                if (m_waitSteps >= kWaitSteps) return End(PAID_GOODS_LATER);
            }
            return RUNNING;
        // An idle tick answers RUNNING as well; IsRunning() tells the two apart.
        case IDLE:
        default:
            return RUNNING;
    }
}
