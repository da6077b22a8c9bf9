// Whether the application's lobby connection is quiet, and a wait until it is: every packet the client
// has sent has been handled by the loopback lobby server (its answers queued), and every packet the
// server has sent has reached the client. Answers the test delays on purpose are not waited for (they
// have not been sent yet), nor is anything once the connection has ended.
//
// A test that steps frames as fast as the machine goes waits for the connection to be quiet after each
// frame: an answer then comes on the frame after its request however loaded the machine is, and no
// game-time wait of the client runs out while the server has not had its turn.
#pragma once

#include <chrono>
#include <thread>

#include "Common/Classes/Manager/MessageManager.h"
#include "Support/LobbyServer.h"

namespace testsupport {

inline bool LobbyTrafficQuiet(LobbyTestServer& server) {
    if (!MessageManager::HasInstance()) return true;
    const NetworkManager::Traffic client =
        MessageManager::Instance()->GetNetworkManager().GetTraffic(MessageManager::LOBBY_SERVER);
    if (!client.live) return true;
    if (!client.settled) return false;
    const LoopbackServer::Traffic here = server.Transport().GetTraffic();
    return here.received == client.sent && here.sent == client.received;
}

// Waits until the connection is quiet or the limit passes (the way out of a packet that never comes).
inline void SettleLobbyTraffic(LobbyTestServer& server,
                               std::chrono::milliseconds limit = std::chrono::milliseconds(3000)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!LobbyTrafficQuiet(server) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    // The server's thread gets a turn even when nothing is on its way. While the server holds back a
    // reply the test delays on purpose, frames keep to about a millisecond each, so that a delay of some
    // hundred milliseconds stays well inside the client's own time-outs in game time.
    std::this_thread::sleep_for(server.Holding() ? std::chrono::microseconds(1000)
                                                 : std::chrono::microseconds(100));
}

}  // namespace testsupport
