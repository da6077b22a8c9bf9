// What the network tests share: a recorder of everything the network layer reports upward.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Common/Classes/Network/NetworkDefinitions.h"

namespace networktest {

using namespace std::chrono_literals;

// Records every notification with the thread-safe bookkeeping the receive threads need.
class NotificationRecorder : public INetworkDelegate {
public:
    struct Event {
        ENetworkNoti::Type type;
        std::string name;  // 1 and 3: the connection's name
        ServerProtocol::_payload payload;
    };

    void OnReceive(ENetworkNoti::Type type, const ServerProtocol::_payload* payload) override {
        Event event{type, std::string(), *payload};
        if (type == ENetworkNoti::Connected || type == ENetworkNoti::Disconnected) {
            const char* text = reinterpret_cast<const char*>(payload->bytes);
            event.name.assign(text, strnlen(text, sizeof(payload->bytes)));
        }
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_events.push_back(event);
        }
        m_changed.notify_all();
    }
    void OnHttpResponse(int, std::string, bool) override {}

    std::vector<Event> Events() const {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_events;
    }
    int Count(ENetworkNoti::Type type, const std::string& name = std::string()) const {
        std::lock_guard<std::mutex> lock(m_lock);
        return CountLocked(type, name);
    }
    // Waits until at least count notifications of type (with that name, when given) have arrived.
    bool WaitForCount(ENetworkNoti::Type type, int count, std::chrono::milliseconds timeout,
                      const std::string& name = std::string()) const {
        std::unique_lock<std::mutex> lock(m_lock);
        return m_changed.wait_for(lock, timeout, [&] { return CountLocked(type, name) >= count; });
    }

private:
    int CountLocked(ENetworkNoti::Type type, const std::string& name) const {
        int count = 0;
        for (const Event& event : m_events) {
            if (event.type == type && (name.empty() || event.name == name)) ++count;
        }
        return count;
    }

    mutable std::mutex m_lock;
    mutable std::condition_variable m_changed;
    std::vector<Event> m_events;
};

// A payload with a command id and a recognisable body.
inline ServerProtocol::_payload MakePayload(ServerProtocol::command_t command, unsigned seed) {
    ServerProtocol::_payload payload;
    for (std::size_t i = 0; i < sizeof(payload.bytes); ++i) {
        payload.bytes[i] = static_cast<std::uint8_t>(i * 13 + seed);
    }
    payload.bytes[0] = static_cast<std::uint8_t>(command & 0xFF);
    payload.bytes[1] = static_cast<std::uint8_t>(command >> 8);
    return payload;
}

inline bool SamePayload(const ServerProtocol::_payload& a, const ServerProtocol::_payload& b) {
    return std::memcmp(a.bytes, b.bytes, sizeof(a.bytes)) == 0;
}

// Polls a condition (for state without a wait of its own) until it holds or the time-out passes.
inline bool Eventually(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

}  // namespace networktest
