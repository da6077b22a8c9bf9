// What the request builders do with input that does not fit: texts cut to their fields, lists refused,
// a long purchase text in parts, game-server commands kept off the lobby connection, and secrets kept
// out of the log.
#include <gtest/gtest.h>

#include <mutex>

#include "Common/Classes/Network/Requests/AccountRequests.h"
#include "Common/Classes/Network/Requests/CardRequests.h"
#include "Engine/Base/Log.h"
#include "RequestTestSupport.h"

using namespace requesttest;

namespace {

// Captures every log line while it lives.
class LogCapture {
public:
    // The hook holds a pointer to this object, so the object must stay in place while it lives.
    // The lock lets lines arrive from another thread while the test reads them.
    LogCapture() {
        engine::setLogHook(
            [this](engine::LogLevel level, const std::string& line) {
                std::lock_guard<std::mutex> lock(m_lock);
                m_lines.emplace_back(level, line);
            },
            true);
    }
    // The body of a destructor runs before the members are destroyed, so the hook is gone before
    // the vector it writes to.
    ~LogCapture() { engine::setLogHook(nullptr); }
    // Returns a copy made under the lock, so a caller can loop over it while further lines come
    // in.
    std::vector<std::pair<engine::LogLevel, std::string>> Lines() const {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_lines;
    }
    // Takes the lock through Lines(), so it must not be called with m_lock held. The level has to
    // match exactly: a text logged as a warning is not found when an error is asked for.
    bool Contains(engine::LogLevel level, const std::string& part) const {
        for (const auto& [lineLevel, line] : Lines()) {
            if (lineLevel == level && line.find(part) != std::string::npos) return true;
        }
        return false;
    }

private:
    // Mutable, so that the const readers can lock it.
    mutable std::mutex m_lock;
    std::vector<std::pair<engine::LogLevel, std::string>> m_lines;
};

// Starts the servers before each test. The tests send through manager() and read what arrived from
// servers_.lobby or servers_.game.
class RequestFaultTest : public ::testing::Test {
protected:
    void SetUp() override { servers_.Start(); }
    static MessageManager& manager() { return *ConnectedManager::manager(); }
    // The one request that arrives at server after the call.
    static _payload Received(testsupport::LoopbackServer& server) {
        // EXPECT and not ASSERT, because a failed ASSERT returns no value and this function must
        // return one. If nothing arrives, the caller gets an empty payload, since back() on an
        // empty list is undefined.
        EXPECT_TRUE(server.WaitForRequests(1, 5s));
        const auto requests = server.Requests();
        return requests.empty() ? _payload{} : requests.back();
    }
    ConnectedManager servers_;
};

// Width counts the closing zero byte, so a field of width 50 carries at most 49 characters.
struct TextField {
    std::size_t offset;
    std::size_t width;
    char fill;
};

// The expected payload of a row is put together from command, fields and others, so a byte that
// must not be zero has to be named in one of them.
struct CutCase {
    const char* name;
    RequestServer server;
    std::function<void(MessageManager&)> send;
    int command;
    std::vector<TextField> fields;  // every text field, each given 600 characters of its fill
    std::vector<std::pair<std::size_t, std::vector<int>>> others;  // the fields around them, intact
};

// 600 is more than the widest field in the table, 541 bytes, so a text made here never fits.
std::string Long(char fill) {
    return std::string(600, fill);
}

// Neighbouring fields touch, so a text that runs over its field damages the next one. In Join, 2 +
// 50 = 52, 52 + 31 = 83, 83 + 20 = 103, 103 + 4 = 107, and 107 + 436 = 543 ends the payload.
std::vector<CutCase> CutCases() {
    return {
        {"Join",
         RequestServer::Lobby,
         [](MessageManager& m) { m.Join(Long('a'), Long('b'), Long('c'), Long('d'), Long('e')); },
         23,
         {{2, 50, 'a'}, {52, 31, 'b'}, {83, 20, 'c'}, {103, 4, 'd'}, {107, 436, 'e'}},
         {}},
        {"Login",
         RequestServer::Lobby,
         [](MessageManager& m) {
             // Login has no argument for the device id and the push token. It takes both from the
             // manager, so they are set before the call and checked at offsets 247 and 287.
             m.SetDeviceUUID(Long('u'));
             m.SetPushToken(Long('t'));
             m.Login(Long('a'), Long('p'), Long('l'), Long('c'));
         },
         24,
         {{2, 50, 'a'}, {52, 65, 'p'}, {247, 40, 'u'}, {287, 192, 't'}, {479, 4, 'l'}, {483, 60, 'c'}},
         {{245, {1, 0}}}},
        {"QuickLogin",
         RequestServer::Lobby,
         [](MessageManager& m) { m.QuickLogin(Long('i'), Long('k'), Long('l')); },
         26,
         {{2, 50, 'i'}, {52, 65, 'k'}, {479, 4, 'l'}},
         {}},
        {"HSPLogin",
         RequestServer::Lobby,
         [](MessageManager& m) {
             m.SetDeviceUUID(Long('u'));
             m.HSPLogin(0x0102, Long('t'), Long('l'), Long('c'));
         },
         169,
         {{10, 400, 't'}, {412, 40, 'u'}, {452, 4, 'l'}, {456, 87, 'c'}},
         {{2, {2, 1}}, {410, {1, 0}}}},
        {"HSPJoin",
         RequestServer::Lobby,
         [](MessageManager& m) { m.HSPJoin(0x0102, Long('t'), Long('l')); },
         173,
         {{10, 400, 't'}, {412, 40, 'u'}, {452, 91, 'l'}},
         {{2, {2, 1}}, {410, {1, 0}}}},
        {"CheckEMailDuplication",
         RequestServer::Lobby,
         [](MessageManager& m) { m.CheckEMailDuplication(Long('e')); },
         22,
         {{2, 541, 'e'}},
         {}},
        {"CouponInput",
         RequestServer::Lobby,
         [](MessageManager& m) { m.CouponInput(5, Long('q')); },
         196,
         {{6, 537, 'q'}},
         {{2, {5, 0, 0, 0}}}},
        {"BuyShopCash",
         RequestServer::Lobby,
         [](MessageManager& m) { m.BuyShopCash(5, 6, 1, 1, Long('x'), -1); },
         139,
         {{13, 480, 'x'}},
         {{2, {5, 0, 0, 0}}, {6, {6, 0, 0, 0}}, {10, {1, 1, 1}}, {493, {0xFF, 0xFF, 0xFF, 0xFF}}}},
        {"AuthorizeGameServer",
         RequestServer::GameServer,
         [](MessageManager& m) { m.AuthorizeGameServer(5, Long('k')); },
         2,
         {{6, 537, 'k'}},
         {{2, {5, 0, 0, 0}}}},
    };
}

// Test names say which row failed; the bytes of a row say nothing.
void PrintTo(const CutCase& row, std::ostream* out) {
    *out << row.name;
}

// RequestFaultTest is already a gtest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class TextCutTest : public RequestFaultTest, public ::testing::WithParamInterface<CutCase> {};

}  // namespace

TEST_P(TextCutTest, EveryTextIsCutToItsFieldAndTheRestStandsWhereItBelongs) {
    const CutCase& c = GetParam();
    // The device strings of the fixture hold 'u' for the commands that use them but are not filled here.
    manager().SetDeviceUUID(Long('u'));
    // Capturing starts after the device id is stored, so the warnings checked below come from the
    // row's own send function. The HSPJoin row needs that stored id, because it expects 'u' at 412
    // and sets none itself.
    LogCapture log;
    c.send(manager());
    testsupport::LoopbackServer& server = c.server == RequestServer::Lobby ? servers_.lobby : servers_.game;
    const _payload got = Received(server);
    Expected expected;
    // The command is a two-byte number with the low byte first: 169 is 0xA9 followed by 0x00.
    expected.Bytes(0, {c.command & 0xFF, c.command >> 8});
    // One character less than the width, because the last byte of a field stays zero. The 'a' text
    // of Join fills bytes 2 to 50 and byte 51 must be zero.
    for (const TextField& field : c.fields)
        expected.Chars(field.offset, std::string(field.width - 1, field.fill));
    for (const auto& [offset, bytes] : c.others)
        expected.Bytes(offset, bytes);
    EXPECT_EQ(Differences(got, expected.Payload()), "");
    // Each cut field needs its own warning. The words around the number keep offset 2 from being
    // found in a line about offset 52.
    for (const TextField& field : c.fields) {
        EXPECT_TRUE(
            log.Contains(engine::LogLevel::Warning, "offset " + std::to_string(field.offset) + " was cut"))
            << "no warning for the text at " << field.offset;
    }
    // Four letters in a row are enough to catch even a short piece of an 'a' text, such as the
    // email given to Join and Login.
    for (const auto& entry : log.Lines()) {
        EXPECT_EQ(entry.second.find("aaaa"), std::string::npos) << "a text reached the log: " << entry.second;
    }
}

INSTANTIATE_TEST_SUITE_P(Builders, TextCutTest, ::testing::ValuesIn(CutCases()),
                         [](const ::testing::TestParamInfo<CutCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(RequestFaultTest, ListsThatDoNotFitAreRefusedWithAnErrorAndNothingSent) {
    struct Case {
        const char* name;
        std::function<void(MessageManager&, const std::vector<int>&)> send;
        // What is left of the 543 bytes after the fixed part, divided by the entry size.
        // SellLordCard: (543 - 7) / 4 = 134. CombineLordCard: (543 - 11) / 4 = 133.
        // GetTutorialReward has two-byte entries: (543 - 9) / 2 = 267.
        std::size_t fits;  // the most entries the payload holds
    };
    const Case cases[] = {
        {"SellLordCard", [](MessageManager& m, const std::vector<int>& l) { m.SellLordCard(1, l); }, 134},
        {"SellGeneralCard", [](MessageManager& m, const std::vector<int>& l) { m.SellGeneralCard(1, l); },
         134},
        {"CombineLordCard", [](MessageManager& m, const std::vector<int>& l) { m.CombineLordCard(1, 2, l); },
         133},
        {"ComposeGeneralCard",
         [](MessageManager& m, const std::vector<int>& l) { m.ComposeGeneralCard(1, 2, l); }, 133},
        {"ClassUpGeneralCard",
         [](MessageManager& m, const std::vector<int>& l) { m.ClassUpGeneralCard(1, 2, l, 0); }, 133},
        {"ChangeMyGeneral", [](MessageManager& m, const std::vector<int>& l) { m.ChangeMyGeneral(1, 0, l); },
         134},
        {"GetTutorialReward",
         [](MessageManager& m, const std::vector<int>& l) { m.GetTutorialReward(1, 1, 0, l); }, 267},
    };
    // The server keeps the requests of earlier cases, so this is a running total over the whole
    // loop.
    std::size_t arrived = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture per case, so that the error of an earlier case cannot satisfy this one.
        LogCapture log;
        // One entry too many goes first and the longest fitting list second. The second is the
        // request to wait for, as a refusal gives the server nothing to report.
        c.send(manager(), std::vector<int>(c.fits + 1, 7));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "was not sent"));
        c.send(manager(), std::vector<int>(c.fits, 7));
        ++arrived;
        ASSERT_TRUE(servers_.lobby.WaitForRequests(arrived, 5s));
        // Leaves time for a request too many to arrive before the exact count is taken. A failed
        // count ends the test, because the totals of later cases would be wrong as well.
        std::this_thread::sleep_for(10ms);
        ASSERT_EQ(servers_.lobby.Requests().size(), arrived) << "the refused list was sent";
    }
    // A count byte holds the whole length of the longest list that fits (134 = 0x86), never a wrapped one.
    const _payload sold = servers_.lobby.Requests()[0];
    EXPECT_EQ(sold.bytes[6], 134);
    // One request arrived per case, so index 2 is the third case, CombineLordCard. Its last entry
    // starts at 11 + 4 * 132 = 539, where the low byte of 7 stands, and the zero high bytes follow
    // up to 542.
    const _payload combined = servers_.lobby.Requests()[2];
    EXPECT_EQ(combined.bytes[10], 133);
    EXPECT_EQ(combined.bytes[542], 0) << "the last four-byte entry ends at byte 542";
    EXPECT_EQ(combined.bytes[541], 0);
    EXPECT_EQ(combined.bytes[539], 7);
}

TEST_F(RequestFaultTest, ALongPurchaseTextTravelsInNumberedPartsOf479Characters) {
    // A run of letters that does not divide evenly into parts: the second part begins with 'L'
    // (479 % 26 = 11) and the third with 'W' (958 % 26 = 22), so swapped or repeated parts change
    // the joined text.
    std::string text;
    for (int i = 0; i < 1000; ++i)
        text += static_cast<char>('A' + i % 26);
    const std::vector<std::string> parts = Requests::BuyShopCash::SplitText(text);
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0].size(), 479u);
    EXPECT_EQ(parts[1].size(), 479u);
    EXPECT_EQ(parts[2].size(), 42u);
    for (std::size_t k = 0; k < parts.size(); ++k) {
        // Part numbers start at 1, while k starts at 0.
        manager().BuyShopCash(9, 12, static_cast<unsigned>(parts.size()), static_cast<unsigned>(k + 1),
                              parts[k], 3);
    }
    ASSERT_TRUE(servers_.lobby.WaitForRequests(3, 5s));
    std::string joined;
    const auto requests = servers_.lobby.Requests();
    for (std::size_t k = 0; k < requests.size(); ++k) {
        Requests::BuyShopCash part;
        ASSERT_TRUE(DecodeRequest(requests[k], &part));
        EXPECT_EQ(part.parts, 3u);
        EXPECT_EQ(part.part, k + 1);
        EXPECT_EQ(part.marker, 1);
        EXPECT_EQ(part.value, 3);
        joined += part.text;
    }
    EXPECT_EQ(joined, text);
    Requests::BuyShopCash last;
    ASSERT_TRUE(DecodeRequest(requests[2], &last));
    EXPECT_EQ(last.text.size(), 42u);
    // An empty text gives no parts, so a loop over them like the one above sends nothing. A text
    // of exactly 479 characters gives one part with no empty part after it.
    EXPECT_TRUE(Requests::BuyShopCash::SplitText("").empty());
    EXPECT_EQ(Requests::BuyShopCash::SplitText(std::string(479, 'z')).size(), 1u);
}

// Does without the fixture, because the game server must stay unconnected here.
TEST(RequestConnectionTest, GameServerCommandsSentBeforeItsConnectionAreDroppedAndNeverGoOnLobby) {
    ASSERT_TRUE(testsupport::InstallDeploymentConfig());
    // Drops an instance left by an earlier test, so that the new one starts with no connections.
    MessageManager::DestroyInstance();
    MessageManager& manager = *MessageManager::Instance();
    ASSERT_TRUE(manager.Initialize(false));
    testsupport::LoopbackServer lobby(testsupport::DeploymentKeyTable());
    ASSERT_TRUE(lobby.Start());
    manager.ConnectToLobbyServer("127.0.0.1", lobby.Port());
    ASSERT_TRUE(lobby.WaitForConnects(1, 5s));
    // The server can see the connection before the manager reports it, so the manager's own state
    // is polled, for five seconds at most.
    const auto end = std::chrono::steady_clock::now() + 5s;
    while (!manager.IsConnectedLobbyServer() && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(manager.IsConnectedLobbyServer());

    manager.AuthorizeGameServer(1, "key");
    manager.QuickMatch(1, 105, 4);
    manager.ReadyForGame(1, 2, {1});
    manager.DiceControl(1, false, 2, 3, 4);
    manager.UseArtifice(1, 2, 3, true);
    manager.MapWarp(1, 2, 3, 4);
    manager.Emoticon(1, 2, 3);
    manager.Recruit(1, 2, 3, 4);
    manager.Logout(1);  // a lobby command, as a marker that the lobby connection carries traffic
    ASSERT_TRUE(lobby.WaitForRequests(1, 5s));
    // Gives a stray command time to arrive. One request with command 124, the Logout, then shows
    // that the game-server commands were not merely late.
    std::this_thread::sleep_for(50ms);
    const auto requests = lobby.Requests();
    ASSERT_EQ(requests.size(), 1u) << "a game-server command went to the lobby";
    EXPECT_EQ(ServerProtocol::GetCommand(requests[0]), 124);
    // The manager goes while the lobby server still exists; the reference taken above must not be
    // used after this.
    MessageManager::DestroyInstance();
}

TEST_F(RequestFaultTest, NoPasswordKeyOrTokenReachesTheLogAtAnyLevel) {
    // The secrets differ from one another, so a logged line shows which one leaked. Index 0 is a
    // password, 1 a session key, 2 a login token, 3 the push token, 4 the device id and 5 the
    // game-server key.
    const std::vector<std::string> secrets = {"pw-Secret-1",   "sess-Key-22",    "hsp-Token-333",
                                              "push-Tok-4444", "uuid-Dev-55555", "game-Key-666666"};
    // Starts before the setters, so that lines written while storing the token and the device id
    // are searched too.
    LogCapture log;
    manager().SetCommandLog(true);
    manager().SetPushToken(secrets[3]);
    manager().SetDeviceUUID(secrets[4]);
    manager().Login("someone@x.io", secrets[0], "eng", "CN");
    // 51 characters for a field of 20 bytes. The 19 that are kept still begin with the whole
    // secret, so a warning that quoted either text would be found.
    manager().Join("someone@x.io", "nick", secrets[0] + std::string(40, 'p'), "eng", "CN");  // cut: warned
    manager().AutoLogin("100", secrets[1], "eng", "CN");
    manager().QuickLogin("100", secrets[1], "eng");
    manager().HSPLogin(7, secrets[2], "eng", "CN");
    manager().HSPQuickLogin(7, secrets[1]);
    manager().HSPJoin(7, secrets[2] + std::string(500, 't'), "eng");  // cut: warned
    manager().AuthorizeGameServer(9, secrets[5]);
    // Waits for the seven lobby requests and the one game-server request before the connections
    // are closed below.
    ASSERT_TRUE(servers_.lobby.WaitForRequests(7, 5s));
    ASSERT_TRUE(servers_.game.WaitForRequests(1, 5s));
    // And once more with no connections left: nothing can be sent.
    manager().DisconnectToLobbyServer();
    manager().DisconnectToGameServer();
    manager().Login("someone@x.io", secrets[0], "eng", "CN");
    manager().AuthorizeGameServer(9, secrets[5]);
    manager().SetCommandLog(false);

    const auto lines = log.Lines();
    // Shows that the command log was really on, and that it names the arguments without their
    // values. Without this, the search below could pass on an empty log.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "request 24 Login(email, password, language, country)"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "was cut"));
    for (const auto& [level, line] : lines) {
        for (const std::string& secret : secrets) {
            EXPECT_EQ(line.find(secret), std::string::npos) << "logged: " << line;
        }
    }
}

TEST(RequestDecodeTest, TheServerDecoderChecksTheCommandAndCutsCountsToThePayload) {
    _payload payload;
    std::memset(payload.bytes, 0, sizeof(payload.bytes));
    payload.bytes[0] = 212;  // SellLordCard
    payload.bytes[6] = 250;  // more cards than 543 bytes hold
    // Card k gets the value k in its low byte. The last one starts at 7 + 4 * 133 = 539 and ends
    // with the payload at 542.
    for (std::size_t k = 0; k < 134; ++k)
        payload.bytes[7 + 4 * k] = static_cast<std::uint8_t>(k);
    Requests::SellLordCard sold;
    ASSERT_TRUE(DecodeRequest(payload, &sold));
    ASSERT_EQ(sold.cards.size(), 134u);
    EXPECT_EQ(sold.cards[133], 133);

    Requests::SellGeneralCard other;
    // Both sell requests have the same layout, so the command number is what tells them apart.
    EXPECT_FALSE(DecodeRequest(payload, &other)) << "command 212 decoded as 256";
    Requests::Login login;
    EXPECT_FALSE(DecodeRequest(payload, &login));
}
