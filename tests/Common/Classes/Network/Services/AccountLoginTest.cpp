// The whole way in against the loopback servers: the web login or join, the load-balancer page, the
// lobby connection, the login request, the login-success reply and the lists after it; a wrong password;
// a lost connection; a stale answer of an earlier login; replies on the wrong connection; answers that
// never come or cannot be used; purchases at the recorded cost; and replies dropped, cut or corrupted.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>

#include "Common/Classes/Manager/MessageManager.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Network/Requests/AccountRequests.h"
#include "Common/Classes/Network/ServiceSystem.h"
#include "Common/Classes/Network/Web/WebTestFixture.h"
#include "Support/LobbyServer.h"

namespace morvel::test {
namespace {

using namespace std::chrono_literals;
using testsupport::LobbyTestServer;
using testsupport::MakeSampleAccount;
using testsupport::TestAccount;
using testsupport::TestAccountBook;

// Counts the payloads the message manager hands out, by the connection they came on.
class SourceCounter : public IMessageObjerver {
public:
    void OnNotificed(ENetworkNoti::Type type, const void*) override {
        if (type == ENetworkNoti::Payload) ++counts[MessageManager::GetNotificationSource()];
    }
    std::map<std::string, int> counts;
};

// The login platform as the platform manager would give it.
class FakePlatform : public IPlatformAccountValues {
public:
    void FillPlatformValues(WebRequestParameters& values) override {
        values.platformKind = 1;
        values.accessToken = token;
        values.nickname = nickname;
        values.u8UserId = "u8-1";
        values.u8Channel = "31";
    }
    std::string token;
    std::string nickname;
};

class AccountLoginTest : public WebTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(testsupport::InstallDeploymentConfig());
        WebTest::SetUp();
        ServiceSystem::DestroyInstance();
        MessageManager::DestroyInstance();
        ASSERT_TRUE(lobbyServer.Start());
        server->serveLoadBalancer("127.0.0.1", lobbyServer.Port());
        server->serveAccountCalls(book);
        TextManager::Instance()->SetLocationCode(NOTIONAL_ENG);
        messages()->SetAppVersion("1.0.3");
        ASSERT_TRUE(messages()->Initialize(false));
        services()->Initialize();
        account().SetPlatformValues(&platform);
    }
    void TearDown() override {
        ServiceSystem::DestroyInstance();
        MessageManager::DestroyInstance();
        TextManager::DestroyInstance();
        lobbyServer.Stop();
        WebTest::TearDown();
    }

    static MessageManager* messages() { return MessageManager::Instance(); }
    static ServiceSystem* services() { return ServiceSystem::Instance(); }
    static Account& account() { return services()->GetAccount(); }

    // Frames as a screen runs them: the services first, then whatever the screen polls.
    bool Frames(const std::function<bool()>& until, std::chrono::milliseconds limit = 8000ms) {
        return PumpUntil(
            [&] {
                services()->Update(1.0f / 45.0f);
                return until();
            },
            limit);
    }
    bool Done() const { return account().command == AccountType::kDoneCommand; }
    bool WaitDone() {
        return Frames([this] { return Done(); });
    }
    // Logs in the account of the platform token through the web and the lobby, as the login screen does.
    void PlatformLogIn(const std::string& token) {
        platform.token = token;
        account().PlatformLogin();
        ASSERT_TRUE(WaitDone());
        ASSERT_EQ(account().status, 1);
        account().PlatformAutoLogin("eng", "CN");
        ASSERT_TRUE(WaitDone());
        ASSERT_EQ(account().status, 1);
        ASSERT_TRUE(account().userInfo.loggedIn);
    }
    // Every list of the sample account arrived.
    bool ListsArrived(const TestAccount& sample) const {
        const Account& a = account();
        return a.lordCards.size() == sample.lordCards.size() &&
               a.generalCards.size() == sample.generalCards.size() && a.items.size() == sample.items.size() &&
               a.notices.size() == sample.notices.size() &&
               a.unificationInfos.size() == sample.unification.size() &&
               a.vipPurchases.size() == sample.vipPurchases.size() &&
               a.scenarios.size() == sample.scenarios.size() &&
               a.rentedDice.size() == sample.rentedDice.size();
    }

    std::shared_ptr<TestAccountBook> book = std::make_shared<TestAccountBook>();
    LobbyTestServer lobbyServer{book};
    FakePlatform platform;
};

}  // namespace

TEST_F(AccountLoginTest, ANewPlayerJoinsOnTheWebThenLogsInThroughTheLobby) {
    platform.token = "token-of-a-newcomer";
    platform.nickname = "Newcomer";
    account().PlatformLogin();
    EXPECT_EQ(account().command, AccountType::EStatus::PlatformLogin);
    ASSERT_TRUE(WaitDone());
    ASSERT_EQ(account().status, 1);
    EXPECT_EQ(account().sessionUserId, "0") << "no game account yet: the screen asks for a nickname";

    account().PlatformJoin();
    ASSERT_TRUE(WaitDone());
    ASSERT_EQ(account().status, 1);
    const auto created = book->FindByToken("token-of-a-newcomer");
    ASSERT_TRUE(created);
    EXPECT_EQ(account().sessionUserId, std::to_string(created->uid));
    EXPECT_EQ(account().sessionKey, created->sessionKey);

    account().PlatformAutoLogin("eng", "CN");
    ASSERT_TRUE(WaitDone());
    ASSERT_EQ(account().status, 1);
    EXPECT_EQ(account().result, 0);
    EXPECT_TRUE(account().userInfo.loggedIn);
    EXPECT_EQ(account().userInfo.uid, static_cast<std::int32_t>(created->uid));
    EXPECT_EQ(account().userInfo.nickname, "Newcomer");
    EXPECT_TRUE(messages()->IsConnectedLobbyServer());

    // What went over the wire: the web posts deciphered with the parameter key, the balancer's query,
    // the login request with the web's session identity.
    const auto logins = server->requestsFor("/morvel/platform/plogin.php");
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_TRUE(logins[0].deciphered);
    EXPECT_EQ(logins[0].pair("token"), "token-of-a-newcomer");
    EXPECT_EQ(logins[0].pair("code"), "1");
    const auto joins = server->requestsFor("/morvel/platform/pjoin.php");
    ASSERT_EQ(joins.size(), 1u);
    EXPECT_EQ(joins[0].pair("name"), "Newcomer");
    const auto balancer = server->requestsFor("/morvel/lb/lb.php");
    ASSERT_EQ(balancer.size(), 1u);
    EXPECT_EQ(balancer[0].query, "os=1&version=1.0.3");
    bool sentAutoLogin = false;
    for (const auto& request : lobbyServer.Transport().Requests()) {
        Requests::AutoLogin login;
        if (!DecodeRequest(request, &login)) continue;
        sentAutoLogin = true;
        EXPECT_EQ(login.account, std::to_string(created->uid));
        EXPECT_EQ(login.secret, created->sessionKey);
        EXPECT_EQ(login.language, "eng");
        EXPECT_EQ(login.country, "CN");
    }
    EXPECT_TRUE(sentAutoLogin);

    // The session was saved: the next start logs in from the file.
    Account reader;
    EXPECT_TRUE(reader.LoadSessionKey());
    EXPECT_EQ(reader.sessionKey, created->sessionKey);
}

// A new account starts with the server's starter cards: its general cards are its deck, in order, and its
// cup is owned and equipped; an account the server already had is not given them again.
TEST_F(AccountLoginTest, ANewPlayersAccountStartsWithTheStarterCardsAsItsDeck) {
    const TestAccount veteran = MakeSampleAccount(4242, "Veteran");
    book->Add(veteran);
    book->SetStarter({{12, 3, 7, 1, 9}, 4});
    platform.token = "token-of-a-newcomer";
    platform.nickname = "Newcomer";
    account().PlatformLogin();
    ASSERT_TRUE(WaitDone());
    account().PlatformJoin();
    ASSERT_TRUE(WaitDone());
    ASSERT_EQ(account().status, 1);
    account().PlatformAutoLogin("eng", "CN");
    ASSERT_TRUE(Frames([&] { return account().generalCards.size() == 5u && !account().items.empty(); }));
    const std::uint16_t ids[] = {12, 3, 7, 1, 9};
    for (std::size_t k = 0; k < 5; ++k) {
        const auto card =
            account().GetGeneralCardInfo(static_cast<std::int32_t>(account().userInfo.deck.generals[k]));
        ASSERT_NE(card, nullptr) << "deck slot " << k << " holds a card the account owns";
        EXPECT_EQ(card->generalId, ids[k]);
        EXPECT_EQ(card->grade, 1);
        EXPECT_EQ(card->level, 1);
    }
    EXPECT_EQ(account().userInfo.cupId, 4u);
    EXPECT_EQ(account().GetCupLevel(4), 1);
    EXPECT_EQ(book->FindByUid(4242)->generalCards.size(), veteran.generalCards.size());
}

TEST_F(AccountLoginTest, AnExistingPlayerLogsInAndTakesEveryPagedList) {
    const TestAccount sample = MakeSampleAccount(4242, "Veteran");
    book->Add(sample);
    lobbyServer.SetPageSize(2);  // the card lists come in pages
    PlatformLogIn(sample.platformToken);
    EXPECT_EQ(account().userInfo.uid, 4242);
    EXPECT_EQ(account().userInfo.coin, sample.user.coin);
    EXPECT_EQ(account().userInfo.deck.lord, sample.user.deckLord);
    ASSERT_TRUE(Frames([&] { return ListsArrived(sample); }));
    EXPECT_EQ(account().status, 1);
    EXPECT_EQ(account().command, AccountType::kDoneCommand) << "the lists leave the login's done value";
    for (const auto& card : sample.lordCards) {
        ASSERT_NE(account().GetLordCardInfo(static_cast<std::int32_t>(card.uid)), nullptr);
        EXPECT_EQ(account().GetLordCardInfo(static_cast<std::int32_t>(card.uid))->level, card.level);
    }
    EXPECT_EQ(account().notices, sample.notices);
    EXPECT_EQ(account().GetCupLevel(3), 2);
    EXPECT_EQ(account().RenTalDicTime(7), 600);
}

TEST_F(AccountLoginTest, AWrongPasswordFailsWithTheLoginFailureAndTheRightOneLogsIn) {
    const TestAccount sample = MakeSampleAccount(4242, "Veteran");
    book->Add(sample);
    account().Login(sample.email, "not-the-password", "eng", "CN");
    ASSERT_TRUE(WaitDone());
    EXPECT_EQ(account().status, 2);
    EXPECT_EQ(account().result, AccountType::EResult::LoginFailed);
    EXPECT_FALSE(account().userInfo.loggedIn);

    account().Login(sample.email, sample.password, "eng", "CN");  // connected now: sent at once
    ASSERT_TRUE(WaitDone());
    EXPECT_EQ(account().status, 1);
    EXPECT_TRUE(account().userInfo.loggedIn);
    EXPECT_EQ(account().userInfo.uid, 4242);
    EXPECT_EQ(server->countFor("/morvel/lb/lb.php"), 1);
}

TEST_F(AccountLoginTest, ALostLobbyConnectionAfterTheLoginEndsWithNoLobby) {
    const TestAccount sample = MakeSampleAccount(4242, "Veteran");
    book->Add(sample);
    PlatformLogIn(sample.platformToken);
    lobbyServer.Transport().DisconnectAll();
    ASSERT_TRUE(Frames([] { return account().status == 2; }));
    EXPECT_EQ(account().result, AccountType::EResult::NoLobby);
    EXPECT_EQ(account().command, AccountType::kDoneCommand);
    EXPECT_FALSE(account().userInfo.loggedIn);
}

TEST_F(AccountLoginTest, TheAnswerOfAnOvertakenLoginIsNotTakenAsTheNewOnes) {
    const TestAccount first = MakeSampleAccount(4242, "Veteran");
    TestAccount second = MakeSampleAccount(5151, "Second");
    second.lordCards = {second.lordCards[0]};
    second.lordCards[0].uid = 991;
    book->Add(first);
    book->Add(second);
    PlatformLogIn(first.platformToken);
    ASSERT_TRUE(Frames([&] { return ListsArrived(first); }));

    // The first login's answer is slow; a second login is sent before it comes.
    LobbyTestServer::Fault slow;
    slow.kind = LobbyTestServer::Fault::Delay;
    slow.delayMs = 300;
    slow.uses = 1;
    lobbyServer.SetFault(27, slow);
    account().Login(first.email, first.password, "eng", "CN");
    account().Login(second.email, second.password, "eng", "CN");
    ASSERT_TRUE(WaitDone());
    EXPECT_EQ(account().status, 1);
    EXPECT_EQ(account().userInfo.uid, 5151) << "the first login's success was taken as the second's";
    ASSERT_TRUE(Frames([&] { return ListsArrived(second); }));
    EXPECT_NE(account().GetLordCardInfo(991), nullptr);
    EXPECT_EQ(account().GetLordCardInfo(901), nullptr) << "the first login's lists were taken";
}

TEST_F(AccountLoginTest, AReplyOnTheWrongConnectionChangesNothing) {
    const TestAccount sample = MakeSampleAccount(4242, "Veteran");
    book->Add(sample);
    PlatformLogIn(sample.platformToken);
    ASSERT_TRUE(Frames([&] { return ListsArrived(sample); }));

    testsupport::LoopbackServer game(testsupport::DeploymentKeyTable());
    ASSERT_TRUE(game.Start());
    messages()->ConnectToGameServer("127.0.0.1", game.Port());
    ASSERT_TRUE(Frames([&] { return messages()->IsConnectedGameServer(); }));
    // A push reaches the peers the server has taken in: wait until it has (it may lag the client).
    ASSERT_TRUE(game.WaitForConnects(1, 5s));
    Replies::CashValue cash;
    cash.cash = 7;
    game.Push(LobbyTestServer::Encode(cash));
    Replies::GameLoading loading;
    lobbyServer.Transport().Push(LobbyTestServer::Encode(loading));
    SourceCounter seen;
    messages()->RegisterObjerver(&seen);
    ASSERT_TRUE(Frames([&] {
        return seen.counts[MessageManager::GAME_SERVER] == 1 &&
               seen.counts[MessageManager::LOBBY_SERVER] == 1;
    }));
    messages()->UnregisterObjerver(&seen);
    EXPECT_EQ(account().userInfo.cash, sample.user.cash) << "a lobby reply from the game server";
    EXPECT_EQ(account().userInfo.energy, sample.user.energy) << "a game-server reply from the lobby";

    // Each on its own connection is taken. The lobby's first: a match loading on the game server ends the
    // lobby connection (the room service leaves the lobby), so a lobby reply sent with it might never come.
    lobbyServer.Transport().Push(LobbyTestServer::Encode(cash));
    ASSERT_TRUE(Frames([] { return account().userInfo.cash == 7; }));
    game.Push(LobbyTestServer::Encode(loading));
    ASSERT_TRUE(Frames([&] { return account().userInfo.energy == sample.user.energy - 1; }));
    messages()->DisconnectToGameServer();
    game.Stop();
}

TEST_F(AccountLoginTest, AnswersThatNeverComeOrCannotBeUsedEndAfterTheTimeOut) {
    struct Case {
        const char* label;
        std::function<void()> script;
        std::function<void()> start;
        int result;
    };
    const TestAccount sample = MakeSampleAccount(4242, "Veteran");
    book->Add(sample);
    const Case cases[] = {
        {"the lobby never answers the login",
         [this] {
             LobbyTestServer::Fault drop;
             drop.kind = LobbyTestServer::Fault::Drop;
             lobbyServer.SetFault(27, drop);
         },
         [] { account().Login("Veteran@example.invalid", "pass-Veteran", "eng", "CN"); }, 9},
        {"the balancer stalls",
         [this] {
             WebServerReply stall;
             stall.mode = WebServerReply::Mode::Stall;
             server->serve("/morvel/lb/lb.php", stall);
         },
         [] { account().QuickLogin("eng"); }, 9},
        {"the web login answers a code of no meaning",
         [this] { server->serveFile("/morvel/platform/plogin.php", R"({"code":"7"})"); },
         [] { account().PlatformLogin(); }, 0},
    };
    for (const Case& c : cases) {
        c.script();
        account().SetRequestTimeout(1.0f);
        c.start();
        PumpFor(300ms);
        services()->Update(0.0f);
        EXPECT_EQ(account().status, 0) << c.label << ": still waiting";
        ASSERT_TRUE(WaitDone()) << c.label;
        EXPECT_EQ(account().status, 2) << c.label;
        EXPECT_EQ(account().result, c.result) << c.label;
        // The next case starts on a closed connection whose end the account has taken in.
        lobbyServer.ClearFaults();
        messages()->DisconnectToLobbyServer();
        Frames([] { return false; }, 300ms);
    }
}

TEST_F(AccountLoginTest, PurchasesChargeTheRecordedCostOnceWhateverTheirPages) {
    const TestAccount sample = MakeSampleAccount(4242, "Veteran");
    book->Add(sample);
    PlatformLogIn(sample.platformToken);
    ASSERT_TRUE(Frames([&] { return ListsArrived(sample); }));
    lobbyServer.SetPageSize(2);
    lobbyServer.AddProduct({2, 1, ECostType::Cash, 30, LobbyTestServer::Product::Coin, 500});
    lobbyServer.AddProduct({0, 7, ECostType::Coin, 1000, LobbyTestServer::Product::LordCards, 5});
    GameLobby& lobby = services()->GetLobby();

    // What the lobby service keeps when it sends a purchase: its cost, with the purchase under way.
    lobby.costType = ECostType::Cash;
    lobby.costAmount = 30;
    lobby.status = 0;
    lobby.command = 17;
    messages()->BuyShopProduct(4242, 2, 1, 0);
    ASSERT_TRUE(Frames([&] { return account().userInfo.coin == sample.user.coin + 500; }));
    EXPECT_EQ(account().userInfo.cash, sample.user.cash - 30);
    EXPECT_EQ(account().userInfo.cash, book->FindByUid(4242)->user.cash)
        << "the client agrees with the server";

    lobby.costType = ECostType::Coin;
    lobby.costAmount = 1000;
    lobby.status = 0;  // the lobby took the first purchase's answer in
    lobby.command = 15;
    messages()->BuyShopProduct(4242, 0, 7, 0);
    ASSERT_TRUE(Frames([&] { return account().lordCards.size() == sample.lordCards.size() + 5; }));
    PumpFor(100ms);
    services()->Update(0.0f);
    EXPECT_EQ(account().userInfo.coin, sample.user.coin + 500 - 1000) << "three pages, one charge";
    EXPECT_EQ(account().userInfo.coin, book->FindByUid(4242)->user.coin);
}

TEST_F(AccountLoginTest, DroppedCutAndCorruptedListsLeaveTheRestOfTheLoginStanding) {
    const TestAccount sample = MakeSampleAccount(4242, "Veteran");
    book->Add(sample);
    LobbyTestServer::Fault cut;
    cut.kind = LobbyTestServer::Fault::CutShort;
    cut.cutTo = 100;
    lobbyServer.SetFault(249, cut);  // the general cards never arrive whole
    LobbyTestServer::Fault corrupt;
    corrupt.kind = LobbyTestServer::Fault::Corrupt;
    corrupt.corrupt = [](ServerProtocol::_payload& payload) { payload.bytes[4] = 255; };
    lobbyServer.SetFault(55, corrupt);  // the item page claims 255 entries
    LobbyTestServer::Fault drop;
    drop.kind = LobbyTestServer::Fault::Drop;
    lobbyServer.SetFault(30, drop);
    PlatformLogIn(sample.platformToken);
    ASSERT_TRUE(Frames([&] { return account().rentedDice.size() == sample.rentedDice.size(); }));
    EXPECT_TRUE(account().generalCards.empty());
    EXPECT_EQ(account().items.size(), 38u) << "255 entries cut to the 38 the payload holds";
    EXPECT_TRUE(account().notices.empty());
    EXPECT_EQ(account().lordCards.size(), sample.lordCards.size());
    EXPECT_TRUE(account().userInfo.loggedIn);
}

}  // namespace morvel::test
