// The purchases paid but not confirmed delivered when the game last stopped: at start-up, once the
// account is logged in, each purchase of the pending-purchase file is asked of the lobby server again,
// one after the other (the purchase report: the item number, the order and the second number). The
// server delivers an order once: an order it delivered already is answered as delivered without
// granting it again. A purchase the server answered is removed from the file; one it refused, or whose
// answer never came (the lobby's time-out), stays for the next start.
//
// GL thread only; the lobby service must be idle while it runs (it sends one request at a time).
#pragma once

#include <string>
#include <vector>

class PendingPurchases {
public:
    // Reads the file; false when it holds nothing to ask for.
    bool Start();
    // One tick: true while requests are still running.
    bool Update(float dt);
    bool IsRunning() const { return m_running; }

    int Delivered() const { return m_delivered; }
    int Kept() const { return m_kept; }

private:
    void AskNext();

    struct Entry {
        std::string order;
        int first = 0;
        int second = 0;
    };
    std::vector<Entry> m_entries;
    std::size_t m_next = 0;
    bool m_running = false;
    bool m_asked = false;
    int m_delivered = 0;
    int m_kept = 0;
};
