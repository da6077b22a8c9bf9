// What the request tests share: a message manager connected to a lobby and a game server on loopback,
// expected payloads written as bytes at offsets, and the decode-and-encode check of the request layouts.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Common/Classes/Manager/MessageManager.h"
#include "Common/Classes/Network/Requests/RequestLayout.h"
#include "Support/LoopbackServer.h"

namespace requesttest {

using namespace std::chrono_literals;
using ServerProtocol::_payload;

// A payload written by hand: named bytes at offsets, every other byte zero.
class Expected {
public:
    Expected& Bytes(std::size_t offset, std::vector<int> bytes) {
        for (std::size_t i = 0; i < bytes.size(); ++i)
            Set(offset + i, bytes[i]);
        return *this;
    }
    // The characters of text from offset (the terminator and the rest of the field stay zero).
    Expected& Chars(std::size_t offset, const std::string& text) {
        for (std::size_t i = 0; i < text.size(); ++i)
            Set(offset + i, static_cast<unsigned char>(text[i]));
        return *this;
    }
    _payload Payload() const {
        _payload payload;
        std::memset(payload.bytes, 0, sizeof(payload.bytes));
        for (const auto& [offset, byte] : m_bytes)
            payload.bytes[offset] = static_cast<std::uint8_t>(byte);
        return payload;
    }

private:
    void Set(std::size_t offset, int byte) {
        ASSERT_LT(offset, ServerProtocol::kPayloadSize) << "an expected byte lies outside the payload";
        m_bytes.emplace_back(offset, byte);
    }
    std::vector<std::pair<std::size_t, int>> m_bytes;
};

// The differences between two payloads, as "offset: got xx, want yy" lines (empty when equal).
inline std::string Differences(const _payload& got, const _payload& want) {
    std::string text;
    for (std::size_t i = 0; i < sizeof(got.bytes); ++i) {
        if (got.bytes[i] == want.bytes[i]) continue;
        char line[64];
        std::snprintf(line, sizeof(line), "  %zu: got %02X, want %02X\n", i, got.bytes[i], want.bytes[i]);
        text += line;
    }
    return text;
}

// The test server's side: the payload decodes as Request and encodes back to the same bytes.
template <class Request>
bool DecodesAndEncodesBack(const _payload& payload) {
    Request request;
    if (!DecodeRequest(payload, &request)) return false;
    _payload again;
    PayloadWriter writer(again, Request::kCommand);
    EncodeRequest(request, writer);
    return writer.Ok() && std::memcmp(again.bytes, payload.bytes, sizeof(again.bytes)) == 0;
}

// A message manager with "Lobby" and "Game Server" connected to two loopback servers.
class ConnectedManager {
public:
    ConnectedManager() : lobby(testsupport::DeploymentKeyTable()), game(testsupport::DeploymentKeyTable()) {}

    // Call from SetUp (fatal failures end the test).
    void Start() {
        ASSERT_TRUE(testsupport::InstallDeploymentConfig());
        MessageManager::DestroyInstance();
        ASSERT_TRUE(manager()->Initialize(false));
        manager()->SetDeviceUUID("uuid-0001");
        manager()->SetPushToken("token-abc");
        ASSERT_TRUE(lobby.Start());
        ASSERT_TRUE(game.Start());
        manager()->ConnectToLobbyServer("127.0.0.1", lobby.Port());
        manager()->ConnectToGameServer("127.0.0.1", game.Port());
        ASSERT_TRUE(lobby.WaitForConnects(1, 5s));
        ASSERT_TRUE(game.WaitForConnects(1, 5s));
        const auto end = std::chrono::steady_clock::now() + 5s;
        while (!(manager()->IsConnectedLobbyServer() && manager()->IsConnectedGameServer()) &&
               std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(1ms);
        }
        ASSERT_TRUE(manager()->IsConnectedLobbyServer());
        ASSERT_TRUE(manager()->IsConnectedGameServer());
    }
    ~ConnectedManager() { MessageManager::DestroyInstance(); }

    static MessageManager* manager() { return MessageManager::Instance(); }

    testsupport::LoopbackServer lobby;
    testsupport::LoopbackServer game;
};

}  // namespace requesttest
