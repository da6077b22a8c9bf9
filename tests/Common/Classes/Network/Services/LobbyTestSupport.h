// What the lobby tests share: the account's small tables with a "shop" and a "singlescenario" table
// added, a signed-in account, payloads built byte by byte, and a fixture that signs the sample account in
// through the loopback lobby server and runs frames as a screen does.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "Common/Classes/Network/Replies/LobbyReplies.h"
#include "Common/Classes/Network/Services/AccountTestSupport.h"
#include "Support/LobbyServer.h"
#include "Support/LobbyTraffic.h"

namespace lobbytest {

using ServerProtocol::_payload;

// A payload written byte by byte, for layouts checked independently of the reply structures.
class Bytes {
public:
    explicit Bytes(std::uint16_t command) { U16(0, command); }
    Bytes& U8(std::size_t offset, unsigned value) { return Put(offset, value, 1); }
    Bytes& U16(std::size_t offset, unsigned value) { return Put(offset, value, 2); }
    Bytes& U32(std::size_t offset, std::uint32_t value) { return Put(offset, value, 4); }
    Bytes& Chars(std::size_t offset, const std::string& text) {
        for (std::size_t i = 0; i < text.size(); ++i)
            U8(offset + i, static_cast<unsigned char>(text[i]));
        return *this;
    }
    const _payload& Payload() const { return m_payload; }

private:
    Bytes& Put(std::size_t offset, std::uint64_t value, std::size_t width) {
        EXPECT_LE(offset + width, sizeof(m_payload.bytes));
        for (std::size_t i = 0; i < width && offset + i < sizeof(m_payload.bytes); ++i)
            m_payload.bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
        return *this;
    }
    _payload m_payload{};
};

// A table row object of JSON cells in column order (members c0, c1, ...).
inline std::string Row(const std::vector<std::string>& cells) {
    std::string json = "{";
    for (std::size_t c = 0; c < cells.size(); ++c)
        json += (c ? ",\"c" : "\"c") + std::to_string(c) + "\":" + cells[c];
    return json + "}";
}

// A "shop" row: id, shop kind keyword, product, price, place keyword ("normalshop", or "" for none).
inline std::string ShopRow(int id, const std::string& kind, int product, const std::string& price,
                           const std::string& place = "normalshop") {
    std::vector<std::string> cells(35, "0");
    cells[0] = std::to_string(id);
    cells[1] = "\"" + kind + "\"";
    cells[2] = std::to_string(product);
    cells[8] = price;
    cells[29] = "\"" + place + "\"";
    for (int text : {3, 5, 6, 7, 9, 11, 13, 14, 15, 16, 18, 19, 20, 32})
        cells[static_cast<std::size_t>(text)] = "\"\"";
    return Row(cells);
}

// A "singlescenario" row: id, kind 2 (tutorial), the first reward group of coin, column 46.
inline std::string ScenarioRow(int id, int coin, int column46) {
    std::vector<std::string> cells(76, "0");
    cells[0] = std::to_string(id);
    for (int text : {1,  2,  3,  4,  5,  6,  12, 16, 20, 24, 28, 29, 31, 33, 35,
                     42, 43, 44, 45, 48, 53, 58, 63, 68, 52, 57, 62, 67, 72, 74})
        cells[static_cast<std::size_t>(text)] = "\"\"";
    cells[7] = "2";
    cells[46] = std::to_string(column46);
    cells[48] = "\"LORD_PACK\"";
    cells[49] = "1";
    cells[53] = "\"COIN\"";
    cells[54] = std::to_string(coin);
    return Row(cells);
}

// The account's tables, then "shop" (lord pack 2 at 120.9 cash, a coin product at 30, a life product at
// 15, a VIP lord at 75, row 9 at 9.5) and "singlescenario" (1001: 1000 coin, column 46 = 40; 1002: 1500
// coin, column 46 = 60).
class LobbyTablesTest : public accounttest::AccountTablesTest {
protected:
    void SetUp() override {
        accounttest::AccountTablesTest::SetUp();
        WriteLobbyTables();
    }

    void WriteLobbyTables() {
        ReleaseParserManager();
        DataCryptor::SetUserKey(key());  // the deployment settings installed since bring their own key
        WriteEncrypted("common/data/tablelist.kxd",
                       R"([{"table":"exp_user.kxd"},{"table":"exp_lord.kxd"},{"table":"lord.kxd"},)"
                       R"({"table":"general.kxd"},{"table":"mixcost.kxd"},{"table":"composecost.kxd"},)"
                       R"({"table":"charge_energy.kxd"},{"table":"game_config.kxd"},{"table":"shop.kxd"},)"
                       R"({"table":"singlescenario.kxd"}])");
        WriteEncrypted("common/data/shop.kxd",
                       "[" + ShopRow(3, "lord_card", 2, "120.9") + "," + ShopRow(4, "coin", 7, "30") + "," +
                           ShopRow(5, "life", 8, "15") + "," + ShopRow(6, "vip", 11, "75") + "," +
                           ShopRow(9, "dice", 12, "9.5") + "," + ShopRow(10, "lord_card", 5, "80", "") + "]");
        WriteEncrypted("common/data/singlescenario.kxd", "[" + ScenarioRow(1, 0, 0) + "," +
                                                             ScenarioRow(1001, 1000, 40) + "," +
                                                             ScenarioRow(1002, 1500, 60) + "]");
        ASSERT_TRUE(DataManager::Instance()->InitializeFromJSON());
        ASSERT_TRUE(DataManager::Instance()->InitializeData());
    }

    // The lobby with a request of that command under way.
    static void Pending(int command) {
        lobby().status = 0;
        lobby().command = command;
    }
    static bool Done() { return lobby().command == GameLobbyType::kDoneCommand; }
    static bool Succeeded() { return Done() && lobby().status == 1 && lobby().result == 17; }
};

// Counts the payloads handed to the observers, by command id, after the services took them in (it
// registers after them).
class DeliveredCounter : public IMessageObjerver {
public:
    void OnNotificed(ENetworkNoti::Type type, const void* data) override {
        if (type != ENetworkNoti::Payload || data == nullptr) return;
        ++counts[ServerProtocol::GetCommand(*static_cast<const _payload*>(data))];
    }
    int Count(ServerProtocol::command_t id) const {
        const auto found = counts.find(id);
        return found != counts.end() ? found->second : 0;
    }
    std::map<ServerProtocol::command_t, int> counts;
};

// The sample account (uid 4100, "Player") and a second one ("Friendly", uid 5300) in the book; the
// sample account signed in through the loopback lobby server with an e-mail login.
class LobbyLoopbackTest : public LobbyTablesTest {
protected:
    static constexpr std::uint32_t kUid = 4100;
    static constexpr std::uint32_t kOtherUid = 5300;

    void SetUp() override {
        LobbyTablesTest::SetUp();
        if (HasFatalFailure()) return;
        sample = testsupport::MakeSampleAccount(kUid, "Player");
        book->Add(sample);
        book->Add(testsupport::MakeSampleAccount(kOtherUid, "Friendly"));
        ASSERT_TRUE(server.Start());
        MessageManager::Instance()->RegisterObjerver(&delivered);
        MessageManager::Instance()->ConnectToLobbyServer("127.0.0.1", server.Port());
        ASSERT_TRUE(Frames([] { return MessageManager::Instance()->IsConnectedLobbyServer(); }));
        account().Login(sample.email, sample.password, "eng", "CN");
        ASSERT_TRUE(Frames([] { return account().command == AccountType::kDoneCommand; }));
        ASSERT_EQ(account().status, 1);
        ASSERT_TRUE(account().userInfo.loggedIn);
        // The lists after the login.
        ASSERT_TRUE(Frames([this] { return delivered.Count(237) == 1; }));
    }
    void TearDown() override {
        if (MessageManager::HasInstance()) MessageManager::Instance()->UnregisterObjerver(&delivered);
        ServiceSystem::DestroyInstance();
        MessageManager::DestroyInstance();
        server.Stop();
        LobbyTablesTest::TearDown();
    }

    // Frames as a screen runs them (the services' tick, then the screen's check) until the condition holds
    // or the limit passes (a way out for a condition that never comes); whether it held. After each frame
    // the lobby connection settles, so that an answer comes on the frame after its request however loaded
    // the machine is.
    bool Frames(const std::function<bool()>& until,
                std::chrono::milliseconds limit = std::chrono::milliseconds(60000)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            services()->Update(1.0f / 45.0f);
            if (until()) return true;
            if (std::chrono::steady_clock::now() >= deadline) return false;
            testsupport::SettleLobbyTraffic(server);
        }
    }
    bool WaitDone() {
        return Frames([] { return Done(); });
    }
    // Pushes the payload through the server and runs frames until it was taken in.
    bool PushAndTake(const _payload& payload) {
        const ServerProtocol::command_t id = ServerProtocol::GetCommand(payload);
        const int before = delivered.Count(id);
        server.Transport().Push(payload);
        return Frames([&] { return delivered.Count(id) > before; });
    }
    // Requests of that id the server received.
    std::vector<_payload> Received(ServerProtocol::command_t id) const {
        std::vector<_payload> out;
        for (const _payload& request : server.Transport().Requests()) {
            if (ServerProtocol::GetCommand(request) == id) out.push_back(request);
        }
        return out;
    }
    testsupport::TestAccount Stored(std::uint32_t uid = kUid) const { return *book->FindByUid(uid); }

    std::shared_ptr<testsupport::TestAccountBook> book = std::make_shared<testsupport::TestAccountBook>();
    mutable testsupport::LobbyTestServer server{book};
    testsupport::TestAccount sample;
    DeliveredCounter delivered;
};

}  // namespace lobbytest
