// What the account tests share: small data tables the account reads, a service system on a message
// manager that is connected to nothing, and the deliveries a frame would make (a payload from a named
// connection, a connection event, a web reply).
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Common/Classes/Data/DataTestSupport.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Manager/MessageManager.h"
#include "Common/Classes/Network/Replies/AccountReplies.h"
#include "Common/Classes/Network/ServiceSystem.h"
#include "Support/LobbyServer.h"

namespace accounttest {

using ServerProtocol::_payload;

// A table file: one row object per vector, members c0, c1, ... in order.
inline std::string Rows(const std::vector<std::vector<int>>& rows) {
    std::string json = "[";
    for (std::size_t r = 0; r < rows.size(); ++r) {
        json += r ? ",{" : "{";
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            json += (c ? ",\"c" : "\"c") + std::to_string(c) + "\":" + std::to_string(rows[r][c]);
        json += "}";
    }
    return json + "]";
}

// A "lord" row: id, unique id, name, grade, ... nation at column 31.
inline std::vector<int> LordRow(int id, int grade, int nation) {
    std::vector<int> row(32, 0);
    row[0] = id;
    row[1] = id;
    row[3] = grade;
    row[31] = nation;
    return row;
}

// A "general" row: id, unlock level, ... nation at column 20.
inline std::vector<int> GeneralRow(int id, int unlockLevel, int nation) {
    std::vector<int> row(21, 0);
    row[0] = id;
    row[1] = unlockLevel;
    row[20] = nation;
    return row;
}

// The tables of the account: "exp_user" (levels 1-60, level n starts at 100 (n - 1) and needs 100, coin
// bonus 10 n, cash bonus n), "exp_lord" (grades 1 and 2, levels 1-5, level n at 50 (n - 1)), "lord",
// "general", "mixcost", "composecost", "charge_energy" and "game_config" (the energy interval).
class AccountTablesTest : public DataFileTest {
protected:
    static constexpr int kEnergyInterval = 480;

    void SetUp() override {
        DataFileTest::SetUp();
        WriteTables(kEnergyInterval);
        ServiceSystem::DestroyInstance();
        MessageManager::DestroyInstance();
        // A message manager with its packet keys and no connection: requests go nowhere, silently; the
        // web endpoint is removed so that web requests go nowhere either.
        ASSERT_TRUE(testsupport::InstallDeploymentConfig());
        ASSERT_TRUE(MessageManager::Instance()->Initialize(false));
        MessageManager::Instance()->GetNetworkManager().RemoveHttpClient(MessageManager::HTTP_SERVER);
        services()->Initialize();
    }
    void TearDown() override {
        ServiceSystem::DestroyInstance();
        MessageManager::DestroyInstance();
        DataFileTest::TearDown();
    }

    void WriteTables(int energyInterval) {
        ReleaseParserManager();
        DataCryptor::SetUserKey(key());  // the deployment settings installed since bring their own key
        WriteEncrypted("common/data/tablelist.kxd",
                       R"([{"table":"exp_user.kxd"},{"table":"exp_lord.kxd"},{"table":"lord.kxd"},)"
                       R"({"table":"general.kxd"},{"table":"mixcost.kxd"},{"table":"composecost.kxd"},)"
                       R"({"table":"charge_energy.kxd"},{"table":"game_config.kxd"}])");
        std::vector<std::vector<int>> expUser;
        for (int level = 1; level <= 60; ++level)
            expUser.push_back({level, 100 * (level - 1), 100, 10 * level, level, 0, 0, 0, 0});
        WriteEncrypted("common/data/exp_user.kxd", Rows(expUser));
        std::vector<std::vector<int>> expLord;
        for (int grade = 1; grade <= 2; ++grade) {
            for (int level = 1; level <= 5; ++level)
                expLord.push_back({grade, level, 50 * (level - 1), 50});
        }
        WriteEncrypted("common/data/exp_lord.kxd", Rows(expLord));
        WriteEncrypted("common/data/lord.kxd", Rows({LordRow(1, 1, 1), LordRow(2, 2, 2), LordRow(3, 1, 3),
                                                     LordRow(4, 1, 1), LordRow(5, 1, 1), LordRow(6, 1, 1),
                                                     LordRow(7, 1, 1), LordRow(8, 2, 1), LordRow(9, 1, 1)}));
        WriteEncrypted("common/data/general.kxd",
                       Rows({GeneralRow(38, 1, 1), GeneralRow(40, 2, 1), GeneralRow(42, 3, 2),
                             GeneralRow(44, 4, 1), GeneralRow(46, 4, 2)}));
        WriteEncrypted("common/data/mixcost.kxd", Rows({{1, 1000}, {2, 2000}, {3, 3000}}));
        WriteEncrypted("common/data/composecost.kxd",
                       Rows({{1, 0, 0, 0, 0, 0, 0, 0, 2}, {2, 0, 0, 0, 0, 0, 0, 0, 3}}));
        WriteEncrypted("common/data/charge_energy.kxd", Rows({{10, 5}}));
        WriteEncrypted("common/data/game_config.kxd", Rows({{1, energyInterval, 5, 0, 0, 5000, 0}}));
        ASSERT_TRUE(DataManager::Instance()->InitializeFromJSON());
        ASSERT_TRUE(DataManager::Instance()->InitializeData());
    }

    static ServiceSystem* services() { return ServiceSystem::Instance(); }
    static Account& account() { return services()->GetAccount(); }
    static GameLobby& lobby() { return services()->GetLobby(); }

    // A notification as the next frame would hand it over, from the named connection.
    static void DeliverPayload(const _payload& payload,
                               const std::string& source = MessageManager::LOBBY_SERVER) {
        MessageManager::Instance()->Notify(ENetworkNoti::Payload, payload.bytes, source);
    }
    template <class Reply>
    static void Deliver(const Reply& reply, const std::string& source = MessageManager::LOBBY_SERVER) {
        DeliverPayload(testsupport::LobbyTestServer::Encode(reply), source);
    }
    static void DeliverConnection(ENetworkNoti::Type type, const std::string& name) {
        _payload payload{};
        std::memcpy(payload.bytes, name.data(), name.size());
        MessageManager::Instance()->Notify(type, payload.bytes, name);
    }
    static void DeliverWeb(int httpType, const std::string& body, bool failed = false) {
        _HTTPResponseData record;
        record.httpType = httpType;
        record.text = body;
        MessageManager::Instance()->Notify(failed ? ENetworkNoti::HttpFailure : ENetworkNoti::HttpReply,
                                           &record);
    }

    // Signs the account in as the lobby would: a quick login sent on the lobby connection, then the
    // login-success reply with that user record.
    static void LogIn(const Replies::UserInfo& user, const std::string& key = "session-key") {
        account().QuickLogin("eng");
        DeliverConnection(ENetworkNoti::Connected, MessageManager::LOBBY_SERVER);
        Replies::LoginSuccess login;
        login.key = key;
        login.user = user;
        Deliver(login);
        ASSERT_TRUE(account().userInfo.loggedIn);
    }
    // A plain signed-in user: uid 77, level 5, 1000 coin, 100 cash, energy 3 of 5, deck lord card 10.
    static Replies::UserInfo PlainUser() {
        Replies::UserInfo user;
        user.uid = 77;
        user.nickname = "Player";
        user.level = 5;
        user.userExp = 400;
        user.coin = 1000;
        user.cash = 100;
        user.energy = 3;
        user.maxEnergy = 5;
        user.deckLord = 10;
        user.dailyResetSeconds = 3600;
        return user;
    }
    // A lord card of the account.
    static void GiveLordCard(std::int32_t uid, int lordId, int level = 1, int exp = 0) {
        auto card = std::make_shared<_InvenLordCardInfo>();
        card->uid = uid;
        card->lordId = static_cast<std::uint16_t>(lordId);
        card->level = static_cast<std::uint8_t>(level);
        card->exp = exp;
        account().lordCards[uid] = card;
    }
    static void GiveGeneralCard(std::int32_t uid, int generalId, int grade = 1) {
        auto card = std::make_shared<_InvenGeneralCardInfo>();
        card->uid = uid;
        card->generalId = static_cast<std::uint16_t>(generalId);
        card->grade = static_cast<std::uint8_t>(grade);
        account().generalCards[uid] = card;
    }
    static std::shared_ptr<_InventoryInfo> GiveItem(int kind, int itemId, int count, int level = 0) {
        auto item = std::make_shared<_InventoryInfo>();
        item->kind = static_cast<std::uint8_t>(kind);
        item->itemId = itemId;
        item->count = count;
        item->level = static_cast<std::uint8_t>(level);
        account().items.push_back(item);
        return item;
    }
    // The lobby service with a request of that command under way.
    static void LobbyPending(int command) {
        lobby().status = 0;
        lobby().command = command;
    }
};

}  // namespace accounttest
