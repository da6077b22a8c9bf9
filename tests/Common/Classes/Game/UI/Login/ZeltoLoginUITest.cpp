// The login screen against the loopback web and lobby servers, driven by taps: a new player through the
// nickname and lord panels to the lobby, a returning one straight to it, the web login's, the join's and
// the lobby login's answers as their notices, the lobby login's restart, the saved session's fall-back,
// a platform login that starts nothing, the retry every failure offers, the stored login settings, the
// stored kinds and the lord panel's choice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/Classes/Game/UI/Login/LoginSettings.h"
#include "Common/Classes/Game/UI/Login/LoginTestSupport.h"
#include "Common/Classes/Game/UI/Login/TermsUI.h"
#include "Common/Classes/Game/UI/Login/ZeltoLoginUI.h"
#include "Engine/Sprites/Sprite.h"

namespace {

using logintest::LoginScreenTest;
using logintest::Shown;
using morvel::test::WebServerReply;

constexpr const char* kPlogin = "/morvel/platform/plogin.php";
constexpr const char* kPjoin = "/morvel/platform/pjoin.php";

WebServerReply Json(const std::string& body) {
    WebServerReply reply;
    reply.body = body;
    reply.headers = {"Content-Type: application/json"};
    return reply;
}

class ZeltoLoginUITest : public LoginScreenTest {
protected:
    void SetUp() override {
        LoginScreenTest::SetUp();
        if (HasFatalFailure()) return;
        platform_.token = "token-of-a-newcomer";
    }

    ZeltoLoginUI* Open() {
        ZeltoLoginUI* screen = ZeltoLoginUI::Load(layer_);
        EXPECT_NE(screen, nullptr);
        if (screen != nullptr) layer_->addChild(screen);
        return screen;
    }
    // The U8 SDK's login: waits until the screen started it, then reports it done (as its callback does).
    void AnswerPlatformLogin(ZeltoLoginUI* screen, int status = IPlatformLogin::kDone) {
        ASSERT_TRUE(Pump([&] {
            return screen->GetState() == ZeltoLoginUI::STATE_PLATFORM_LOGIN &&
                   platform_.status == IPlatformLogin::kRunning;
        }));
        platform_.status = status;
    }
    // A lost answer is noticed after the account's own time-out and the notice that follows it: under the
    // race detector on a loaded machine that takes longer than the usual wait.
    bool RestsWithNotice(ZeltoLoginUI* screen, int kind) {
        return Pump(
            [&] { return screen->GetState() == ZeltoLoginUI::STATE_REST && OpenNoticeKind() == kind; },
            std::chrono::seconds(40));
    }
};

TEST_F(ZeltoLoginUITest, ANewPlayerMakesAnAccountThroughTheNicknameAndLordPanelsByTaps) {
    ZeltoLoginUI* screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetState(), ZeltoLoginUI::STATE_START_PLATFORM_LOGIN) << "nothing stored: the U8 login";
    AnswerPlatformLogin(screen);

    // The web knows no game account for the token: the nickname panel, the spinner stopped, resting.
    ASSERT_TRUE(Pump([&] { return Shown(screen->GetNicknamePanel()); }));
    EXPECT_EQ(screen->GetState(), ZeltoLoginUI::STATE_REST);
    EXPECT_EQ(account().sessionUserId, "0");
    EXPECT_FALSE(IndicatorManager::Instance()->IsPlaying());
    EXPECT_EQ(platform_.GetPlatformType(), EPlatformType::U8SDK);

    Type(screen->GetNicknameBox(), "Newcomer9");
    EXPECT_EQ(screen->GetNicknameBox()->getText(), "Newcomer") << "at most 8 characters";
    Tap(screen->GetNicknameButton());
    EXPECT_EQ(screen->GetState(), ZeltoLoginUI::STATE_WEB_JOIN);

    // Joined and logged in without a starting lord: the lord panel after its timelines.
    ASSERT_TRUE(
        Pump([&] { return Shown(screen->GetLordPanel()) && screen->GetCurrentTimeline() == "Default"; }));
    const auto created = book_->FindByToken("token-of-a-newcomer");
    ASSERT_TRUE(created);
    EXPECT_EQ(created->user.nickname, "Newcomer");
    EXPECT_FALSE(Shown(screen->GetNicknamePanel()));
    EXPECT_EQ(screen->GetNicknameBox()->getParent(), nullptr)
        << "the edit box leaves with the nickname panel";
    EXPECT_FALSE(screen->GetSelectButton()->isEnabled());

    // Nothing chosen: OK does nothing.
    Tap(screen->GetSelectButton());
    Frames(30);
    EXPECT_NE(screen->GetCurrentTimeline().rfind("Select", 0), 0u);

    Tap(screen->GetLordNode(2));
    Tap(screen->GetLordNode(3));
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(screen->GetLordFrame(n)->isVisible(), n == 3) << n;
        EXPECT_EQ(screen->GetLordName(n)->isVisible(), n == 3) << n;
    }
    EXPECT_EQ(screen->GetChosenLord(), 3);
    Tap(screen->GetSelectButton());
    EXPECT_EQ(screen->GetCurrentTimeline(), "Select3");
    ASSERT_TRUE(Pump([&] { return !flow_.calls.empty(); }));
    EXPECT_EQ(flow_.calls, (std::vector<std::string>{"ChangeScene 1"}));
    EXPECT_TRUE(account().storyReturn) << "the lobby opens the system tutorial for the new player";
    const auto chosen = book_->FindByToken("token-of-a-newcomer");
    ASSERT_TRUE(chosen);
    ASSERT_EQ(chosen->lordCards.size(), 1u);
    EXPECT_EQ(chosen->lordCards.front().lordId, 3) << "SelectNewUserCard(3)";

    // The stored login: the kind as text, the token never in the clear.
    engine::UserDefault& settings = engine::UserDefault::getInstance();
    EXPECT_EQ(settings.getStringForKey("LoginType", ""), "U8SDK");
    const std::string stored = settings.getStringForKey("AccessToken", "");
    EXPECT_FALSE(stored.empty());
    EXPECT_EQ(stored.find("token-of-a-newcomer"), std::string::npos);
    EXPECT_EQ(stored.rfind("s1:", 0), 0u);
    EXPECT_TRUE(Log().empty()) << Log().front();
}

TEST_F(ZeltoLoginUITest, APlayerWithAStartingLordGoesStraightToTheLobby) {
    testsupport::TestAccount sample = testsupport::MakeSampleAccount(4242, "Veteran");
    platform_.token = sample.platformToken;
    book_->Add(sample);
    ZeltoLoginUI* screen = Open();
    EXPECT_FALSE(LobbyServices::IsNetworkInstalled()) << "not before the lobby is entered";
    AnswerPlatformLogin(screen);
    ASSERT_TRUE(Pump([&] { return !flow_.calls.empty(); }));
    EXPECT_EQ(flow_.calls, (std::vector<std::string>{"ChangeScene 1"}));
    EXPECT_FALSE(Shown(screen->GetNicknamePanel()));
    EXPECT_FALSE(Shown(screen->GetLordPanel()));
    EXPECT_EQ(account().userInfo.uid, 4242);
    // The lobby entered runs on the servers' account, lobby and room.
    EXPECT_TRUE(LobbyServices::IsNetworkInstalled());
    ILobbyServices* services = LobbyServices::Get();
    EXPECT_EQ(&services->GetAccount(), &account());
    EXPECT_EQ(&services->GetLobby(), &lobby());
    EXPECT_EQ(&services->GetRoom(), &ServiceSystem::Instance()->GetRoom());
    EXPECT_EQ(services->GetAccount().userInfo.nickname, "Veteran");
}

// The web login's refusals: the web server's code, the account's result, the notice.
struct WebCase {
    const char* code;
    int notice;
    bool retry;  // its OK starts the platform login again
};

class ZeltoWebLoginTest : public ZeltoLoginUITest, public ::testing::WithParamInterface<WebCase> {};

TEST_P(ZeltoWebLoginTest, ARefusedWebLoginShowsItsNoticeAndRests) {
    web_->serve(kPlogin, Json(std::string(R"({"code":")") + GetParam().code + "\"}"));
    ZeltoLoginUI* screen = Open();
    AnswerPlatformLogin(screen);
    ASSERT_TRUE(RestsWithNotice(screen, GetParam().notice));
    EXPECT_FALSE(IndicatorManager::Instance()->IsPlaying());
    EXPECT_FALSE(LobbyServices::IsNetworkInstalled()) << "no lobby without a login";
    EXPECT_EQ(screen->GetRetryNotice() != nullptr, GetParam().retry);
    if (!GetParam().retry) return;
    const std::size_t logins = platform_.calls.size();
    PressNoticeOk();
    ASSERT_TRUE(Pump([&] { return platform_.calls.size() > logins; })) << "the platform login starts again";
    EXPECT_EQ(screen->GetState(), ZeltoLoginUI::STATE_PLATFORM_LOGIN);
    EXPECT_EQ(OpenNotice(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Codes, ZeltoWebLoginTest,
                         ::testing::Values(WebCase{"2", 30, false},  // signed in elsewhere (result 4)
                                           WebCase{"3", 28, true},   // login failed (result 5)
                                           WebCase{"1", 2, true}));  // any other refusal

// The join's refusals.
struct JoinCase {
    const char* code;
    int notice;
    bool restarts;  // its OK shows the login scene again instead of leaving the panel for another name
};

class ZeltoJoinTest : public ZeltoLoginUITest, public ::testing::WithParamInterface<JoinCase> {};

TEST_P(ZeltoJoinTest, ARefusedJoinShowsItsNoticeAndLeavesTheNicknamePanelUp) {
    web_->serve(kPjoin, Json(std::string(R"({"code":")") + GetParam().code + "\"}"));
    ZeltoLoginUI* screen = Open();
    AnswerPlatformLogin(screen);
    ASSERT_TRUE(Pump([&] { return Shown(screen->GetNicknamePanel()); }));
    Type(screen->GetNicknameBox(), "Taken");
    Tap(screen->GetNicknameButton());
    ASSERT_TRUE(RestsWithNotice(screen, GetParam().notice));
    EXPECT_TRUE(Shown(screen->GetNicknamePanel())) << "another name can be sent";
    EXPECT_FALSE(IndicatorManager::Instance()->IsPlaying());
    PressNoticeOk();
    if (GetParam().restarts) {
        EXPECT_EQ(flow_.calls, (std::vector<std::string>{"ShowLoginScene"}));
        return;
    }
    EXPECT_TRUE(flow_.calls.empty());
    // Another name goes out: the screen waits for the join again.
    web_->serveAccountCalls(book_);
    Type(screen->GetNicknameBox(), "Another");
    Tap(screen->GetNicknameButton());
    EXPECT_EQ(screen->GetState(), ZeltoLoginUI::STATE_WEB_JOIN);
}

INSTANTIATE_TEST_SUITE_P(Codes, ZeltoJoinTest,
                         ::testing::Values(JoinCase{"5", 35, false},   // nickname in use (result 2)
                                           JoinCase{"21", 34, false},  // nickname refused (result 3)
                                           JoinCase{"2", 30, true},    // signed in elsewhere (result 4)
                                           JoinCase{"3", 28, false},   // login failed (result 5)
                                           JoinCase{"1", 2, false}));  // any other refusal

TEST_F(ZeltoLoginUITest, AnEmptyNicknameShowsNotice3AndSendsNothing) {
    ZeltoLoginUI* screen = Open();
    AnswerPlatformLogin(screen);
    ASSERT_TRUE(Pump([&] { return Shown(screen->GetNicknamePanel()); }));
    const int joins = web_->countFor(kPjoin);
    Tap(screen->GetNicknameButton());
    EXPECT_EQ(OpenNoticeKind(), 3);
    EXPECT_EQ(screen->GetState(), ZeltoLoginUI::STATE_REST);
    Frames(30);
    EXPECT_EQ(web_->countFor(kPjoin), joins);
}

TEST_F(ZeltoLoginUITest, ALobbyLoginRefusedWithResult5ShowsNotice28AndStartsThePlatformLoginAgainByItself) {
    // The web hands out an identity the lobby server does not know: the lobby login is refused (code 3).
    web_->serve(kPlogin, Json(R"({"code":"0","userID":"777","key":"unknown-key"})"));
    ZeltoLoginUI* screen = Open();
    AnswerPlatformLogin(screen);
    ASSERT_TRUE(Pump([&] { return OpenNoticeKind() == 28; }));
    EXPECT_EQ(account().result, Account::EResult::LoginFailed);
    EXPECT_EQ(screen->GetRetryNotice(), nullptr) << "no touch needed";
    const std::size_t logins = platform_.calls.size();
    ASSERT_TRUE(Pump([&] { return platform_.calls.size() > logins; }));
    EXPECT_EQ(platform_.calls.back(), "Login 5");
    EXPECT_NE(OpenNotice(), nullptr) << "while the notice is still open";
}

// The lobby login's other answers: the lobby server's reply to the saved session's login, the notice.
struct LobbyCase {
    const char* name;
    std::function<void(testsupport::LobbyTestServer&)> script;
    int notice;
    bool retry;
};

class ZeltoLobbyLoginTest : public ZeltoLoginUITest, public ::testing::WithParamInterface<LobbyCase> {};

TEST_P(ZeltoLobbyLoginTest, TheLobbyLoginsAnswerShowsItsNotice) {
    testsupport::TestAccount sample = testsupport::MakeSampleAccount(4242, "Veteran");
    platform_.token = sample.platformToken;
    book_->Add(sample);
    GetParam().script(*lobby_);
    ZeltoLoginUI* screen = Open();
    AnswerPlatformLogin(screen);
    ASSERT_TRUE(RestsWithNotice(screen, GetParam().notice)) << GetParam().name;
    EXPECT_EQ(screen->GetRetryNotice() != nullptr, GetParam().retry);
    EXPECT_FALSE(IndicatorManager::Instance()->IsPlaying());
    EXPECT_TRUE(flow_.calls.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Replies, ZeltoLobbyLoginTest,
    ::testing::Values(LobbyCase{"blocked",
                                [](testsupport::LobbyTestServer& server) {
                                    testsupport::LobbyTestServer::Fault fault;
                                    fault.kind = testsupport::LobbyTestServer::Fault::Corrupt;
                                    fault.corrupt = [](ServerProtocol::_payload& p) {
                                        Replies::Blocked blocked;
                                        blocked.seconds = 3600;
                                        blocked.reasonKey = "ui_notice_common_title";
                                        p = testsupport::LobbyTestServer::Encode(blocked);
                                    };
                                    server.SetFault(27, fault);
                                },
                                29, false},
                      LobbyCase{"the server's text",
                                [](testsupport::LobbyTestServer& server) {
                                    testsupport::LobbyTestServer::Fault fault;
                                    fault.kind = testsupport::LobbyTestServer::Fault::Corrupt;
                                    fault.corrupt = [](ServerProtocol::_payload& p) {
                                        Replies::ServerMessage message;
                                        message.text = "Back soon";
                                        p = testsupport::LobbyTestServer::Encode(message);
                                    };
                                    server.SetFault(27, fault);
                                },
                                62, false},
                      // No answer at all: the account's time-out, then a notice whose OK tries again.
                      LobbyCase{"no answer",
                                [](testsupport::LobbyTestServer& server) {
                                    ServiceSystem::Instance()->GetAccount().SetRequestTimeout(1.0f);
                                    testsupport::LobbyTestServer::Fault fault;
                                    fault.kind = testsupport::LobbyTestServer::Fault::Drop;
                                    server.SetFault(27, fault);
                                },
                                28, true}),
    [](const ::testing::TestParamInfo<LobbyCase>& info) {
        std::string name;
        for (const char* c = info.param.name; *c != '\0'; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
        return name;
    });

TEST_F(ZeltoLoginUITest, TheTermsAnswerDecidesTheWayOn) {
    ZeltoLoginUI* screen = Open();
    Frames(2);
    // Refused: the platform login again (login status 1 after the select step).
    screen->ShowTerms();
    TermsUI* terms = engine::findBelow<TermsUI>(layer_);
    ASSERT_NE(terms, nullptr);
    EXPECT_EQ(terms->getParent(), layer_) << "on the screen's parent";
    Tap(terms->GetCancelButton());
    EXPECT_EQ(screen->GetState(), ZeltoLoginUI::STATE_START_PLATFORM_LOGIN);
    EXPECT_EQ(platform_.status, IPlatformLogin::kDone);
    EXPECT_EQ(engine::findBelow<TermsUI>(layer_), nullptr);
    // Accepted: the nickname panel.
    screen->ShowTerms();
    terms = engine::findBelow<TermsUI>(layer_);
    Tap(terms->GetToggle(1));
    Tap(terms->GetToggle(2));
    Tap(terms->GetOkButton());
    EXPECT_TRUE(Shown(screen->GetNicknamePanel()));
    EXPECT_EQ(platform_.status, IPlatformLogin::kDone);
}

// A platform login that starts nothing (no SDK for the kind on this device) ends its wait as a failed
// login, and the notice's OK starts it again.
TEST_F(ZeltoLoginUITest, APlatformLoginThatStartsNothingEndsItsWaitWithARetry) {
    platform_.sdk.clear();
    ZeltoLoginUI* screen = Open();
    ASSERT_TRUE(RestsWithNotice(screen, 28));
    EXPECT_FALSE(IndicatorManager::Instance()->IsPlaying());
    ASSERT_NE(screen->GetRetryNotice(), nullptr);
    platform_.sdk = {5};
    PressNoticeOk();
    AnswerPlatformLogin(screen);
    ASSERT_TRUE(Pump([&] { return Shown(screen->GetNicknamePanel()); }));
}

// The stored kind: the state the screen starts in and the platform kind it sets.
struct KindCase {
    const char* stored;  // nullptr: nothing stored
    int state;
    int platformKind;  // the platform kind after the entry (6 = left as it was)
    const char* call;  // the platform call the entry makes, "" none
};

class ZeltoStoredKindTest : public ZeltoLoginUITest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(ZeltoStoredKindTest, TheStoredKindChoosesTheWayIn) {
    if (GetParam().stored != nullptr)
        engine::UserDefault::getInstance().setStringForKey("LoginType", GetParam().stored);
    engine::UserDefault::getInstance().setBoolForKey("GooglePlayServiceLogin", true);
    platform_.platformType = 6;
    ZeltoLoginUI* screen = Open();
    // The state at the entry, before the first update.
    EXPECT_EQ(screen->GetState(), GetParam().state);
    EXPECT_EQ(platform_.platformType, GetParam().platformKind);
    const std::string calls = platform_.calls.empty() ? "" : platform_.calls.front();
    EXPECT_EQ(calls, GetParam().call);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ZeltoStoredKindTest,
                         ::testing::Values(KindCase{nullptr, 1, 6, ""}, KindCase{"Kakao", 1, 6, ""},
                                           KindCase{"something", 1, 6, ""}, KindCase{"U8SDK", 1, 5, ""},
                                           KindCase{"Guest", 4, 0, "SetGooglePlayServiceLogin"},
                                           KindCase{"Facebook", 4, 1, "SetGooglePlayServiceLogin"},
                                           KindCase{"Google", 4, 2, "Login 2"},
                                           KindCase{"GameCenter", 4, 3, "Login 3"}));

// A saved-session kind whose session file is missing falls back to the platform login instead of
// waiting for an answer to a request that was never sent.
TEST_F(ZeltoLoginUITest, ASavedSessionLoginWithoutASessionFallsBackToThePlatformLogin) {
    engine::UserDefault::getInstance().setStringForKey("LoginType", "Guest");
    ZeltoLoginUI* screen = Open();
    EXPECT_EQ(screen->GetState(), ZeltoLoginUI::STATE_SAVED_SESSION);
    AnswerPlatformLogin(screen);
    ASSERT_TRUE(Pump([&] { return Shown(screen->GetNicknamePanel()); }));
    EXPECT_EQ(web_->countFor(kPlogin), 1);
}

TEST_F(ZeltoLoginUITest, ASavedSessionLogsInAgainWithoutThePlatform) {
    testsupport::TestAccount sample = testsupport::MakeSampleAccount(4242, "Veteran");
    book_->Add(sample);
    account().sessionUserId = std::to_string(sample.uid);
    account().SaveSessionInfo(sample.sessionKey);
    engine::UserDefault::getInstance().setStringForKey("LoginType", "Facebook");
    Open();
    ASSERT_TRUE(Pump([&] { return !flow_.calls.empty(); }));
    EXPECT_EQ(flow_.calls, (std::vector<std::string>{"ChangeScene 1"}));
    EXPECT_TRUE(platform_.calls.empty() || platform_.calls.front() == "SetGooglePlayServiceLogin");
    EXPECT_EQ(web_->countFor(kPlogin), 0);
}

TEST_F(ZeltoLoginUITest, ARefusedStartingLordShowsNotice37AndTheLordPanelStays) {
    ZeltoLoginUI* screen = Open();
    AnswerPlatformLogin(screen);
    ASSERT_TRUE(Pump([&] { return Shown(screen->GetNicknamePanel()); }));
    Type(screen->GetNicknameBox(), "Newcomer");
    Tap(screen->GetNicknameButton());
    ASSERT_TRUE(
        Pump([&] { return Shown(screen->GetLordPanel()) && screen->GetCurrentTimeline() == "Default"; }));
    testsupport::LobbyTestServer::Fault fault;
    fault.kind = testsupport::LobbyTestServer::Fault::Corrupt;
    fault.corrupt = [](ServerProtocol::_payload& p) {
        Replies::ServerFailure failure;
        failure.code = 1;
        p = testsupport::LobbyTestServer::Encode(failure);
    };
    lobby_->SetFault(61, fault);
    Tap(screen->GetLordNode(1));
    Tap(screen->GetSelectButton());
    ASSERT_TRUE(RestsWithNotice(screen, 37));
    EXPECT_TRUE(Shown(screen->GetLordPanel()));
    EXPECT_TRUE(flow_.calls.empty());
    // Again: the choice goes out once more.
    PressNoticeOk();
    lobby_->ClearFaults();
    Tap(screen->GetSelectButton());
    ASSERT_TRUE(Pump([&] { return !flow_.calls.empty(); }));
}

TEST(LoginSettingsTest, TheStoredTokenIsADigestUnderASaltOfItsOwn) {
    const std::string a = LoginSettings::ProtectToken("secret-token");
    const std::string b = LoginSettings::ProtectToken("secret-token");
    EXPECT_NE(a, b) << "a salt of its own each time";
    EXPECT_EQ(a.find("secret-token"), std::string::npos);
    // "s1:" + 32 hex digits of salt + ":" + 64 of digest.
    ASSERT_EQ(a.size(), 3u + 32u + 1u + 64u);
    EXPECT_EQ(a.substr(0, 3), "s1:");
    EXPECT_EQ(a[35], ':');
    EXPECT_EQ(a.find_first_not_of("0123456789abcdef", 3), 35u);
    EXPECT_EQ(LoginSettings::ProtectToken(""), "");
}

}  // namespace
