/*
 * Works through the stored purchases as a queue: Start loads it and sends the first request, and
 * Update, called every tick, waits for the reply, counts the outcome and lets AskNext send the
 * following one. Each entry gets one request per run, and the two counters together reach the
 * number of entries when the run ends.
 */
#include "Common/Classes/Game/UI/Lobby/Shop/PendingPurchases.h"

#include "Common/Classes/Manager/PurchaseManager.h"
#include "Common/Classes/Network/GameLobby.h"
#include "Common/Classes/Network/ServiceSystem.h"
#include "Engine/Base/Log.h"

bool PendingPurchases::Start() {
    m_entries.clear();
    m_next = 0;
    m_delivered = 0;
    m_kept = 0;
    m_asked = false;
    IgnoredPurchaseMap purchases;
    PurchaseManager::Instance()->LoadIgnoredReciptInfo(purchases);
    for (const auto& [order, purchase] : purchases) {
        if (order.empty()) continue;  // nothing the server could find
        m_entries.push_back({order, purchase.first, purchase.second});
    }
    m_running = !m_entries.empty();
    if (m_running) AskNext();
    return m_running;
}

void PendingPurchases::AskNext() {
    if (m_next >= m_entries.size()) {
        m_running = false;
        return;
    }
    const Entry& entry = m_entries[m_next];
    ServiceSystem::Instance()->GetLobby().BuyCashProduct(entry.first, entry.order, entry.second);
    m_asked = true;
}

bool PendingPurchases::Update(float) {
    if (!m_running) return false;
    GameLobby& lobby = ServiceSystem::Instance()->GetLobby();
    // The lobby's done state counts as a reply only while m_asked is set, so it cannot be taken
    // for an entry that was not sent.
    if (!m_asked || lobby.command != GameLobbyType::kDoneCommand) return true;
    m_asked = false;
    const Entry& entry = m_entries[m_next];
    if (lobby.status == GameLobby::kSucceeded) {
        if (PurchaseManager::Instance()->RemovePendingPurchase(entry.order)) {
            ++m_delivered;
        } else {
            engine::logWarning("shop: a delivered order stays in the pending purchases");
            // The order is still stored, so it counts as kept although the server delivered it.
            ++m_kept;
        }
    } else {
        engine::logWarning("shop: a pending purchase was not confirmed (result %d), kept for later",
                           lobby.result);
        ++m_kept;
    }
    ++m_next;
    AskNext();
    return m_running;
}
