// The full options popup's account linking and language, the e-mail login and join screen, and the HSP and
// Kakao login screens, against the loopback web and lobby servers and fakes of the platform managers,
// driven by taps: the linking machine with its account choice (only the accounts the last answer offered,
// once), the linking refusals' notices with the buttons back, a platform login that starts nothing, the
// same language sending nothing; the e-mail form's validation order; the HSP terms asked once per answer,
// a member without a game account led to the nickname and a nickname HSP did not take held back; the
// Kakao terms, its platform login and its refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/Classes/Game/UI/Lobby/OptionUI.h"
#include "Common/Classes/Game/UI/Login/HSPLoginUI.h"
#include "Common/Classes/Game/UI/Login/KakaoLoginUI.h"
#include "Common/Classes/Game/UI/Login/LoginTestSupport.h"
#include "Common/Classes/Game/UI/Login/LoginUI.h"
#include "Common/Classes/Game/UI/Login/TermsUI.h"

namespace {

using logintest::LoginScreenTest;
using logintest::Member;
using logintest::Shown;
using logintest::TextOf;
using morvel::test::WebServerReply;

// Path of the first linking request. The tests count its hits to prove that a link was asked for
// once, or not at all.
constexpr const char* kPmapping = "/morvel/platform/pmapping.php";
// Asked only after the first request has answered with two accounts; it carries the player's pick
// between them.
constexpr const char* kPmappingSelect = "/morvel/platform/pmapping_select.php";

// Only the body and the content type are set, so the other fields of the reply keep their
// defaults. A refusal test hands the result to the web server, which then sends it in place of its
// own answer.
WebServerReply Json(const std::string& body) {
    WebServerReply reply;
    reply.body = body;
    reply.headers = {"Content-Type: application/json"};
    return reply;
}

// Keeps the type of each callback as a number, in order of arrival. A test can then compare the
// whole list: empty means the popup never turned to its owner, and {20} means it did so once, for
// the language.
class RecordingOwner : public CallbackInterface {
public:
    void Callback(CallbackType type, engine::Ref*) override { calls.push_back(static_cast<int>(type)); }
    std::vector<int> calls;
};

class ScreensTest : public LoginScreenTest {
protected:
    // The network account is detached before the base fixture is torn down, and only if LogIn
    // attached it, because the screen tests below start without that call.
    void TearDown() override {
        if (m_attached) NetworkAccount::Detach();
        LoginScreenTest::TearDown();
    }
    // Logs the sample account in with its saved session; the screens then read the servers' account, as
    // after a login screen.
    testsupport::TestAccount LogIn(int uid = 4242, const std::string& nickname = "Veteran") {
        // The flag is set right after attaching, ahead of the expectations, so TearDown detaches
        // even when the login itself fails.
        NetworkAccount::Attach();
        m_attached = true;
        testsupport::TestAccount sample = testsupport::MakeSampleAccount(uid, nickname);
        // The servers look accounts up in this book, so the sample has to be in it before the
        // login is sent.
        book_->Add(sample);
        // AutoLogin takes only a language and a country. Whose session it resumes comes from the
        // user id and the session key stored here, so both must be set before the call.
        account().sessionUserId = std::to_string(uid);
        account().SaveSessionInfo(sample.sessionKey);
        EXPECT_TRUE(account().AutoLogin("eng", "US"));
        // The done command says only that the exchange has ended, not how. The status on the next
        // line tells a success from a refusal.
        EXPECT_TRUE(Pump([&] { return account().command == AccountType::kDoneCommand; }));
        EXPECT_EQ(account().status, Account::kSucceeded);
        return sample;
    }
    bool m_attached = false;
};

// ---- the full options popup

class FullOptionsTest : public ScreensTest {
protected:
    // Returns null after a recorded failure, because the fatal ASSERT macros cannot be used in a
    // function that returns a value. Each caller therefore asserts on the pointer before it uses
    // the popup.
    OptionUI* Open() {
        OptionUI* popup = OptionUI::Load(layer_);
        EXPECT_NE(popup, nullptr);
        if (popup == nullptr) return nullptr;
        // The owner is set before the popup joins the layer, so no callback can come before there
        // is someone to record it.
        popup->SetOwner(&owner_);
        layer_->addChild(popup, 5);
        return popup;
    }
    // The information tab, where the linking buttons are.
    OptionUI* OpenInfo() {
        OptionUI* popup = Open();
        if (popup != nullptr) Tap(Member(*popup, "_btnInfo"));
        return popup;
    }
    // Looks the button up by its bound member name and gives it its control type, which isEnabled
    // needs.
    static engine::ControlButton* Button(OptionUI* popup, const std::string& name) {
        return Member<engine::ControlButton>(*popup, name);
    }
    // OK, Leave and Help stand for the buttons that an operation switches off. The platform
    // buttons are left out since the one of a linked platform stays off afterwards. A false result
    // means that at least one of the three is off.
    static bool ButtonsOn(OptionUI* popup) {
        return Button(popup, "_btnOk")->isEnabled() && Button(popup, "_btnLeave")->isEnabled() &&
               Button(popup, "_btnHelp")->isEnabled();
    }
    // Taps Facebook and answers the platform's login as its callback does.
    void LinkFacebook(OptionUI* popup) {
        // Leaves the popup waiting for the platform: the tap moves it to OP_LINK_LOGIN and raises
        // the linking flag, and the status set at the end is noticed only in later frames. The
        // caller has to pump for the outcome. A failed assertion here returns from this helper
        // alone, not from the test.
        Tap(Button(popup, "_btnFacebook"));
        ASSERT_EQ(popup->GetOperation(), OptionUI::OP_LINK_LOGIN);
        EXPECT_FALSE(ButtonsOn(popup)) << "one operation at a time";
        EXPECT_TRUE(platform_.linkingFlag);
        platform_.status = IPlatformLogin::kDone;
    }
    // Lives as long as the fixture, since the popup keeps calling back to it while it is open.
    RecordingOwner owner_;
};

// The plain path through the linking machine: platform login, one mapping request, then the linked
// login stored in the settings.
TEST_F(FullOptionsTest, LinkingAFreePlatformAccountStoresTheLinkedLoginAndBringsTheButtonsBack) {
    LogIn();
    // Facebook has to be in this list for its login to start. With the list empty the same press
    // ends without a request, as a later test shows.
    platform_.sdk = {5, EPlatformType::Facebook};
    platform_.linkingToken = "facebook-token-of-veteran";
    OptionUI* popup = OpenInfo();
    ASSERT_NE(popup, nullptr);
    LinkFacebook(popup);
    // The operation is OP_LINK_LOGIN when the wait begins, so reaching OP_NONE means that the
    // login and the request after it have both ended.
    ASSERT_TRUE(Pump([&] { return popup->GetOperation() == OptionUI::OP_NONE; }));
    EXPECT_EQ(web_->countFor(kPmapping), 1);
    EXPECT_FALSE(popup->IsChoiceShown());
    EXPECT_TRUE(ButtonsOn(popup));
    EXPECT_FALSE(Button(popup, "_btnFacebook")->isEnabled()) << "the linked platform's button stays off";
    EXPECT_EQ(platform_.platformType, EPlatformType::Facebook);
    // Raised when the linking login began, and lowered again here so that it does not outlast the
    // operation.
    EXPECT_FALSE(platform_.linkingFlag);
    engine::UserDefault& settings = engine::UserDefault::getInstance();
    EXPECT_EQ(settings.getStringForKey("LoginType", ""), "Facebook");
    // The stored token is checked in two ways: something must have been written, and the
    // platform's token must not be readable inside it.
    const std::string stored = settings.getStringForKey("AccessToken", "");
    EXPECT_FALSE(stored.empty());
    EXPECT_EQ(stored.find("facebook-token-of-veteran"), std::string::npos);
    EXPECT_FALSE(IndicatorManager::Instance()->IsPlaying());
}

TEST_F(FullOptionsTest, APlatformAccountOfAnotherGameAccountOffersTheTwoAndTakesOneChoiceOnly) {
    testsupport::TestAccount other = testsupport::MakeSampleAccount(5151, "Elder");
    // The platform token already belongs to account 5151 while 4242 is the one logged in. This
    // clash is what makes the server offer two accounts instead of linking.
    other.platformToken = "facebook-token-of-elder";
    book_->Add(other);
    LogIn();
    platform_.sdk = {5, EPlatformType::Facebook};
    platform_.linkingToken = other.platformToken;
    OptionUI* popup = OpenInfo();
    ASSERT_NE(popup, nullptr);
    LinkFacebook(popup);
    ASSERT_TRUE(Pump([&] { return popup->IsChoiceShown(); }));
    // The operation is already back at OP_NONE while the player is choosing, so code that needs to
    // know about the pending choice must ask IsChoiceShown instead.
    EXPECT_EQ(popup->GetOperation(), OptionUI::OP_NONE);
    // The previous account is the one the platform token belongs to, and the current one is the
    // account logged in. Swapping the two texts would make the player pick the wrong account.
    EXPECT_NE(TextOf(Member(*popup, "_tPrevDescription")).find("Elder"), std::string::npos);
    EXPECT_NE(TextOf(Member(*popup, "_tCurrentDescription")).find("Veteran"), std::string::npos);
    EXPECT_FALSE(Button(popup, "_btnOk")->isEnabled()) << "the choice first";
    harness_.backKey();
    EXPECT_TRUE(owner_.calls.empty()) << "the back key waits for the choice";

    // The first press fixes the choice at 5151 and starts the request. The second press, on the
    // other account, comes while that request is under way and must change nothing.
    Tap(Button(popup, "_btnPrevMapping"));
    EXPECT_EQ(popup->GetOperation(), OptionUI::OP_LINK_CHOICE);
    EXPECT_EQ(platform_.linkingChoice, 5151);
    Tap(Button(popup, "_btnCurrentMapping"));
    ASSERT_TRUE(Pump([&] { return !flow_.calls.empty(); }));
    EXPECT_EQ(flow_.calls, (std::vector<std::string>{"ShowLoginScene"}))
        << "the chosen account logs in again";
    EXPECT_EQ(web_->countFor(kPmappingSelect), 1) << "one choice per answer";
    EXPECT_EQ(engine::UserDefault::getInstance().getStringForKey("LoginType", ""), "Facebook");
    // The answer is spent: another press sends nothing.
    Tap(Button(popup, "_btnCurrentMapping"));
    // Twenty frames give a second request the chance to appear before the count is read again.
    Frames(20);
    EXPECT_EQ(web_->countFor(kPmappingSelect), 1);
}

// Pairs the code of the server's answer with the kind of notice the player should then see.
struct LinkRefusal {
    const char* code;
    int notice;
};

// FullOptionsTest is already a test fixture, so the parameter comes in through WithParamInterface;
// deriving from TestWithParam as well would bring in a second Test base.
class LinkRefusalTest : public FullOptionsTest, public ::testing::WithParamInterface<LinkRefusal> {};

TEST_P(LinkRefusalTest, ARefusedLinkShowsItsNoticeWithTheButtonsBack) {
    LogIn();
    platform_.sdk = {5, EPlatformType::Facebook};
    platform_.linkingToken = "facebook-token";
    // The code is sent as a JSON string, not as a number: for the first case the body is
    // {"code":"2"}.
    web_->serve(kPmapping, Json(std::string(R"({"code":")") + GetParam().code + "\"}"));
    OptionUI* popup = OpenInfo();
    ASSERT_NE(popup, nullptr);
    LinkFacebook(popup);
    ASSERT_TRUE(Pump([&] { return OpenNoticeKind() == GetParam().notice; }));
    EXPECT_EQ(popup->GetOperation(), OptionUI::OP_NONE);
    EXPECT_TRUE(ButtonsOn(popup));
    // Unlike after a successful link, the platform's own button is live again, so the player can
    // try once more.
    EXPECT_TRUE(Button(popup, "_btnFacebook")->isEnabled());
    // The empty default comes back, which shows that a refused link leaves no login type in the
    // settings.
    EXPECT_EQ(engine::UserDefault::getInstance().getStringForKey("LoginType", ""), "");
}

// Code 2 leads to notice 30, code 3 to notice 28 and code 1 to notice 2. A new code needs a line
// of its own here.
INSTANTIATE_TEST_SUITE_P(Codes, LinkRefusalTest,
                         ::testing::Values(LinkRefusal{"2", 30}, LinkRefusal{"3", 28}, LinkRefusal{"1", 2}));

TEST_F(FullOptionsTest, ALinkingLoginThatStartsNothingEndsAtOnceWithTheButtonsBack) {
    LogIn();
    // With no platform in the list the login call is still made but starts nothing, so no status
    // will ever arrive. The popup has to end the operation by itself, or its buttons would stay
    // off for good.
    platform_.sdk.clear();
    OptionUI* popup = OpenInfo();
    ASSERT_NE(popup, nullptr);
    Tap(Button(popup, "_btnGoogle"));
    ASSERT_TRUE(Pump([&] { return popup->GetOperation() == OptionUI::OP_NONE; }));
    EXPECT_TRUE(ButtonsOn(popup));
    EXPECT_EQ(web_->countFor(kPmapping), 0);
    // The login was tried exactly once, with the linking flag, and the mapping request never
    // followed.
    EXPECT_EQ(platform_.calls, (std::vector<std::string>{"Login linking 2"}));
}

TEST_F(FullOptionsTest, ASignedInGoogleAccountIsLinkedWithoutAPlatformLogin) {
    LogIn();
    // A Google account that is signed in already has its token at hand, so the popup skips
    // OP_LINK_LOGIN and sends the mapping request straight from the press.
    platform_.googleSignedIn = true;
    platform_.linkingToken = "google-token";
    OptionUI* popup = OpenInfo();
    ASSERT_NE(popup, nullptr);
    Tap(Button(popup, "_btnGoogle"));
    EXPECT_EQ(popup->GetOperation(), OptionUI::OP_LINK_REQUEST);
    ASSERT_TRUE(Pump([&] { return popup->GetOperation() == OptionUI::OP_NONE; }));
    // An empty list proves that the platform's login was not called at all.
    EXPECT_TRUE(platform_.calls.empty());
    EXPECT_EQ(engine::UserDefault::getInstance().getStringForKey("LoginType", ""), "Google");
}

TEST_F(FullOptionsTest, TheSameLanguageSendsNothingAndAnotherAsksTheOwner) {
    LogIn();
    OptionUI* popup = Open();
    ASSERT_NE(popup, nullptr);
    // The chosen language counts from 0 while the button names count from 1, hence the + 1 in each
    // lookup: language 0 is picked with _btnLanguage_1.
    const int current = popup->GetChosenLanguage();
    ASSERT_GE(current, 0);
    ASSERT_LT(current, OptionUI::kLanguages);
    Tap(Button(popup, "_btnSelectLanguage"));
    ASSERT_TRUE(popup->IsLanguageListOpen());
    EXPECT_FALSE(Button(popup, "_btnOk")->isEnabled()) << "only the list is live while it is open";
    Tap(Button(popup, "_btnLanguage_" + std::to_string(current + 1)));
    EXPECT_FALSE(popup->IsLanguageListOpen());
    EXPECT_TRUE(owner_.calls.empty());
    EXPECT_TRUE(ButtonsOn(popup));
    // The modulo wraps the last language round to the first, so the button exists whichever
    // language the test starts in.
    const int other = (current + 1) % OptionUI::kLanguages;
    Tap(Button(popup, "_btnSelectLanguage"));
    Tap(Button(popup, "_btnLanguage_" + std::to_string(other + 1)));
    // The owner is told within the press itself, so no frames are pumped before the check.
    EXPECT_EQ(owner_.calls, (std::vector<int>{20}));
    EXPECT_EQ(popup->GetChosenLanguage(), other);
}

// The Kakao logout's question: either answer brings the buttons back (its panel is never shown in this
// flow, so the handler is called as its button would).
class KakaoLogoutTest : public FullOptionsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(KakaoLogoutTest, EitherAnswerToTheLogoutQuestionBringsTheButtonsBack) {
    LogIn();
    OptionUI* popup = Open();
    ASSERT_NE(popup, nullptr);
    popup->onBtn_LogoutKakao(nullptr, engine::control_event::kTouchUpInside);
    EXPECT_EQ(popup->GetOperation(), OptionUI::OP_KAKAO_LOGOUT);
    EXPECT_FALSE(ButtonsOn(popup));
    NoticePopUpUI* question = OpenNotice();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->GetKind(), 105);
    // True presses OK and false presses Cancel. Both have to end OP_KAKAO_LOGOUT, since the
    // buttons are off until then.
    Tap(GetParam() ? question->GetOkButton() : question->GetCancelButton());
    ASSERT_TRUE(Pump([&] { return popup->GetOperation() == OptionUI::OP_NONE; }));
    EXPECT_TRUE(ButtonsOn(popup));
    EXPECT_EQ(OpenNotice(), nullptr);
}

// The generator names the two runs Ok and Cancel in the test report; without it they would carry
// only their index.
INSTANTIATE_TEST_SUITE_P(Answers, KakaoLogoutTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Ok" : "Cancel");
                         });

// A pending deletion is cancelled from its notice; the mark goes only once the server has taken it back.
class LeaveCancelTest : public FullOptionsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LeaveCancelTest, TheDeletionMarkStaysUntilTheServerHasTakenTheCancellation) {
    const bool answered = GetParam();
    LogIn();
    account().leaveRequested = true;  // as the server's push of a pending deletion sets it
    // For the lost case the lobby server drops its reply, and the time-out is cut to one second so
    // that the request gives up within the test. Both must be in place before the question is
    // confirmed.
    if (!answered) {
        account().SetRequestTimeout(1.0f);
        testsupport::LobbyTestServer::Fault drop;
        drop.kind = testsupport::LobbyTestServer::Fault::Drop;
        lobby_->SetFault(133, drop);
    }
    OptionUI* popup = OpenInfo();
    ASSERT_NE(popup, nullptr);
    // While a deletion is pending, the Leave button asks about cancelling it, which is why the
    // kind of the notice is checked before OK is pressed.
    Tap(Button(popup, "_btnLeave"));
    ASSERT_EQ(OpenNoticeKind(), 70) << "the cancellation's question";
    PressNoticeOk();
    EXPECT_TRUE(account().leaveRequested) << "not when it is asked";
    if (answered) {
        ASSERT_TRUE(Pump([&] { return !account().leaveRequested; }));
        EXPECT_EQ(account().status, Account::kSucceeded);
    } else {
        // The predicate never holds, so this simply runs frames for 1.5 seconds, half a second
        // longer than the request's time-out. Its false result is expected and not looked at.
        Pump([] { return false; }, std::chrono::milliseconds(1500));
        EXPECT_TRUE(account().leaveRequested) << "no answer: the deletion is still pending";
        EXPECT_NE(account().status, Account::kSucceeded);
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, LeaveCancelTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Answered" : "Lost");
                         });

// ---- the e-mail login and join screen

TEST(EMailFormTest, TheFirstBrokenRuleGivesItsNotice) {
    struct Login {
        const char* email;
        const char* password;
        int notice;
    };
    // Empty fields come before the form of the address: "abc" without a password gives 1, and only
    // with a password does it give 2. An address needs both an @ and a dot, so "a@bc" and "a.b"
    // both fail. -1 means that the form may be sent.
    const std::vector<Login> logins = {
        {"", "", 0},          {"", "secret", 0}, {"a@b.c", "", 1},     {"abc", "", 1},
        {"abc", "secret", 2}, {"a@bc", "x", 2},  {"a.b", "secret", 2}, {"a@b.c", "secret", -1},
    };
    for (const Login& c : logins)
        EXPECT_EQ(LoginUI::ValidateLogin(c.email, c.password), c.notice) << c.email << " / " << c.password;

    struct Join {
        const char* email;
        const char* nickname;
        const char* password;
        const char* confirmation;
        int notice;
    };
    // Here the form of the address is checked before the passwords: "abc" with both passwords
    // empty gives 2, where the login form gives 1. An empty nickname comes earlier still, with 3.
    // Passwords have 4 to 12 characters: 3 and 13 give 4, while 4 and 12 pass. Two that differ
    // give 5.
    const std::vector<Join> joins = {
        {"", "", "", "", 0},
        {"abc", "", "", "", 3},
        {"abc", "Nick", "", "", 2},
        {"a@b.c", "Nick", "", "pass", 1},
        {"a@b.c", "Nick", "pass", "", 1},
        {"a@b.c", "Nick", "abc", "abc", 4},
        {"a@b.c", "Nick", "abcdefghijklm", "abcdefghijklm", 4},
        {"a@b.c", "Nick", "abcd", "abce", 5},
        {"a@b.c", "Nick", "abcd", "abcd", -1},
        {"a@b.c", "Nick", "abcdefghijkl", "abcdefghijkl", -1},
    };
    for (const Join& c : joins)
        EXPECT_EQ(LoginUI::ValidateJoin(c.email, c.nickname, c.password, c.confirmation), c.notice)
            << c.email << " / " << c.nickname << " / " << c.password << " / " << c.confirmation;
}

class EMailLoginTest : public ScreensTest {
protected:
    // Opens the screen without LogIn, so the network services are not installed yet and the test
    // can see when the screen installs them.
    LoginUI* Open() {
        LoginUI* screen = LoginUI::Load(layer_);
        EXPECT_NE(screen, nullptr);
        if (screen != nullptr) layer_->addChild(screen);
        return screen;
    }
};

TEST_F(EMailLoginTest, ABadFormSendsNothingAndAKnownAccountGoesToTheLobby) {
    testsupport::TestAccount sample = testsupport::MakeSampleAccount(4242, "Veteran");
    book_->Add(sample);
    LoginUI* screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(Shown(screen->GetPanel(LoginUI::PANEL_LOGIN)));
    // The password is the right one, so the address alone can be the cause of the notice.
    Type(screen->GetField(LoginUI::LOGIN_EMAIL), "no-address");
    Type(screen->GetField(LoginUI::LOGIN_PASSWORD), sample.password);
    Tap(Member(*screen, "_btnLogin"));
    EXPECT_EQ(OpenNoticeKind(), 2);
    EXPECT_EQ(screen->GetState(), LoginUI::STATE_IDLE) << "nothing sent";
    PressNoticeOk();

    // Typing replaces the field's text. The password is not typed again: it has to survive the
    // refused form, or this login would fail.
    Type(screen->GetField(LoginUI::LOGIN_EMAIL), sample.email);
    Tap(Member(*screen, "_btnLogin"));
    // The state changes within the press, while the server's answer needs the frames pumped below.
    EXPECT_EQ(screen->GetState(), LoginUI::STATE_LOGIN);
    EXPECT_FALSE(LobbyServices::IsNetworkInstalled()) << "not before the lobby is entered";
    ASSERT_TRUE(Pump([&] { return !flow_.calls.empty(); }));
    EXPECT_EQ(flow_.calls, (std::vector<std::string>{"ChangeScene 1"}));
    EXPECT_EQ(account().userInfo.uid, 4242);
    // The lobby entered runs on the servers' account.
    EXPECT_TRUE(LobbyServices::IsNetworkInstalled());
    // The addresses are compared, not the contents: the lobby must use this very account object,
    // and a copy with equal values would not do.
    EXPECT_EQ(&LobbyServices::Get()->GetAccount(), &account());
    EXPECT_EQ(LobbyServices::Get()->GetAccount().userInfo.nickname, "Veteran");
}

TEST_F(EMailLoginTest, AWrongPasswordShowsNotice31AndTheFormStays) {
    testsupport::TestAccount sample = testsupport::MakeSampleAccount(4242, "Veteran");
    book_->Add(sample);
    LoginUI* screen = Open();
    ASSERT_NE(screen, nullptr);
    Type(screen->GetField(LoginUI::LOGIN_EMAIL), sample.email);
    // Not empty, so the form's own check lets it through and the refusal has to come from the
    // server.
    Type(screen->GetField(LoginUI::LOGIN_PASSWORD), "wrong");
    Tap(Member(*screen, "_btnLogin"));
    ASSERT_TRUE(Pump([&] { return OpenNoticeKind() == 31; }));
    EXPECT_EQ(account().result, Account::EResult::LoginFailed);
    EXPECT_EQ(screen->GetState(), LoginUI::STATE_IDLE);
    EXPECT_TRUE(Shown(screen->GetPanel(LoginUI::PANEL_LOGIN)));
    EXPECT_TRUE(flow_.calls.empty());
}

TEST_F(EMailLoginTest, AJoinLogsTheNewAccountInAndAsksForItsStartingLord) {
    LoginUI* screen = Open();
    ASSERT_NE(screen, nullptr);
    Tap(Member(*screen, "_btnJoin"));
    ASSERT_TRUE(Shown(screen->GetPanel(LoginUI::PANEL_JOIN)));
    Type(screen->GetField(LoginUI::JOIN_EMAIL), "new@example.invalid");
    Type(screen->GetField(LoginUI::JOIN_NICKNAME), "Newbie");
    // Five characters are within the allowed length, so the differing confirmation is the only
    // rule broken and notice 5 is the one to expect.
    Type(screen->GetField(LoginUI::JOIN_PASSWORD), "abcd1");
    Type(screen->GetField(LoginUI::JOIN_CONFIRMATION), "abcd2");
    Tap(Member(*screen, "_btnJoinConfirm"));
    EXPECT_EQ(OpenNoticeKind(), 5);
    PressNoticeOk();
    Type(screen->GetField(LoginUI::JOIN_CONFIRMATION), "abcd1");
    Tap(Member(*screen, "_btnJoinConfirm"));
    EXPECT_EQ(screen->GetState(), LoginUI::STATE_JOIN);
    ASSERT_TRUE(Pump([&] { return Shown(screen->GetPanel(LoginUI::PANEL_LORD)); }));
    // The account is found in the servers' book, which shows that the join really created it and
    // did not just switch the panel.
    EXPECT_TRUE(book_->FindByEmail("new@example.invalid").has_value());
    // The number in the card's name is the lord's number itself, without the offset of one that
    // the language buttons have.
    Tap(Member(*screen, "_sLordCard_2"));
    EXPECT_EQ(screen->GetChosenLord(), 2);
}

// ---- the HSP login screen

class HSPLoginTest : public ScreensTest {
protected:
    HSPLoginUI* Open() {
        HSPLoginUI* screen = HSPLoginUI::Load(layer_);
        EXPECT_NE(screen, nullptr);
        if (screen != nullptr) layer_->addChild(screen);
        return screen;
    }
    // Counts exact matches, arguments included, so "ChangeNickNameHSP Hero" does not count a
    // change to some other name.
    int Calls(const std::string& call) const {
        int n = 0;
        for (const std::string& c : hsp_.calls)
            n += c == call ? 1 : 0;
        return n;
    }
};

TEST_F(HSPLoginTest, FailedTermsAreAskedAgainOnlyWhenThePlayerSaysSo) {
    // Set before the screen is opened, because the screen is already in its terms state once it
    // has loaded.
    hsp_.termsStart = false;
    HSPLoginUI* screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetState(), HSPLoginUI::STATE_TERMS);
    Frames(30);
    EXPECT_EQ(Calls("TermsInitHSP"), 1) << "not every frame";
    EXPECT_EQ(OpenNoticeKind(), 28);
    // The terms can start again from here on, but nothing is asked until the notice is confirmed.
    // Setting this after the press would make the second attempt fail too.
    hsp_.termsStart = true;
    PressNoticeOk();
    Frames(5);
    EXPECT_EQ(Calls("TermsInitHSP"), 2);
    // The screen polls this value each frame, so changing it acts as HSP's answer.
    hsp_.process = IHSPLogin::kDone;
    Frames(2);
    EXPECT_EQ(screen->GetState(), HSPLoginUI::STATE_AUTO_LOGIN);
}

TEST_F(HSPLoginTest, AMemberWithoutAGameAccountChoosesALoginAndIsAskedForANickname) {
    // With the terms already accepted the screen starts in STATE_AUTO_LOGIN instead of
    // STATE_TERMS.
    engine::UserDefault::getInstance().setBoolForKey("CheckTerms", true);
    HSPLoginUI* screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetState(), HSPLoginUI::STATE_AUTO_LOGIN);
    // The automatic login is asked for in the first frame, not while the screen loads.
    Frames(1);
    ASSERT_EQ(Calls("AutoLoginHSP"), 1);
    hsp_.process = IHSPLogin::kFailed;  // no automatic login: the choice
    ASSERT_TRUE(Pump([&] { return Shown(screen->GetLoginTypePanel()); }));
    EXPECT_EQ(screen->GetState(), HSPLoginUI::STATE_CHOOSE_LOGIN);
    Tap(Member(*screen, "_googleButton"));
    Frames(2);
    EXPECT_EQ(Calls("SelectLoginHSP 3"), 1);
    // HSP accepts the member, but the game has no account for it. That gives NoGameAccount, which
    // opens the nickname panel instead of a failure notice.
    hsp_.process = IHSPLogin::kDone;
    ASSERT_TRUE(Pump([&] { return Shown(screen->GetNicknamePanel()); }));
    EXPECT_EQ(account().result, Account::EResult::NoGameAccount);
    EXPECT_FALSE(IndicatorManager::Instance()->IsPlaying());
}

TEST_F(HSPLoginTest, ANicknameHSPDidNotTakeDoesNotPassAndIsReportedAgainOnOk) {
    engine::UserDefault::getInstance().setBoolForKey("CheckTerms", true);
    HSPLoginUI* screen = Open();
    ASSERT_NE(screen, nullptr);
    Frames(1);
    // The automatic login succeeds this time, so the choice of a login is skipped and the missing
    // game account leads straight to the nickname.
    hsp_.process = IHSPLogin::kDone;
    ASSERT_TRUE(Pump([&] { return Shown(screen->GetNicknamePanel()); }));
    // The screen dropped the lobby connection for the join; the player takes a moment to type.
    Pump([] { return false; }, std::chrono::milliseconds(500));
    Type(screen->GetNicknameBox(), "Hero");
    // HSP's nickname change fails.
    hsp_.process = IHSPLogin::kIdle;
    // The process has to be back at kIdle before this press. The kDone left over from the login
    // would otherwise count as a nickname change that succeeded.
    Tap(Member(*screen, "_nickNameConfirmButton"));
    ASSERT_TRUE(Pump([&] { return Calls("ChangeNickNameHSP Hero") == 1; }));
    hsp_.process = IHSPLogin::kFailed;
    ASSERT_TRUE(Pump([&] { return OpenNoticeKind() == 33; }));
    // The failure stays in place for ten frames: the screen must neither repeat the change by
    // itself nor move on to the game login.
    Frames(10);
    EXPECT_EQ(Calls("ChangeNickNameHSP Hero"), 1);
    EXPECT_NE(screen->GetState(), HSPLoginUI::STATE_GAME_LOGIN) << "the game login waits for the nickname";
    PressNoticeOk();
    // The test waits until the second change has been asked for, so that the kDone set next
    // answers that request and not the failed one.
    ASSERT_TRUE(Pump([&] { return Calls("ChangeNickNameHSP Hero") == 2; }));
    // Taken this time: the member logs in with the account the join made and chooses a starting lord.
    hsp_.process = IHSPLogin::kDone;
    ASSERT_TRUE(Pump([&] { return Shown(screen->GetLordPanel()); }));
    // The join registers the account under the HSP id, so the id serves as the token to find it
    // by.
    EXPECT_TRUE(book_->FindByToken(hsp_.hspId).has_value());
}

// ---- the Kakao login screen

class KakaoLoginTest : public ScreensTest {
protected:
    KakaoLoginUI* Open() {
        KakaoLoginUI* screen = KakaoLoginUI::Load(layer_);
        EXPECT_NE(screen, nullptr);
        if (screen != nullptr) layer_->addChild(screen);
        return screen;
    }
    // Accepts the terms the screen opened.
    void AcceptTerms() {
        // Both toggles are set before OK is pressed. If no terms are open the assertion leaves
        // only this helper, and the caller's wait for the login panel then fails.
        TermsUI* terms = engine::findBelow<TermsUI>(layer_);
        ASSERT_NE(terms, nullptr);
        Tap(terms->GetToggle(1));
        Tap(terms->GetToggle(2));
        Tap(terms->GetOkButton());
    }
};

TEST_F(KakaoLoginTest, RefusingTheTermsEndsTheApplication) {
    KakaoLoginUI* screen = Open();
    ASSERT_NE(screen, nullptr);
    TermsUI* terms = engine::findBelow<TermsUI>(layer_);
    ASSERT_NE(terms, nullptr) << "nothing stored: the terms first";
    Tap(terms->GetCancelButton());
    Frames(1);
    EXPECT_TRUE(engine::Director::getInstance().hasEnded());
}

TEST_F(KakaoLoginTest, APlatformLoginThatStartsNothingEndsItsWaitWithARetry) {
    // Cleared before the screen opens, so the login pressed later has no platform to start.
    platform_.sdk.clear();
    KakaoLoginUI* screen = Open();
    ASSERT_NE(screen, nullptr);
    AcceptTerms();
    ASSERT_TRUE(Pump([&] { return Shown(screen->GetLoginPanel()); }));
    EXPECT_EQ(platform_.platformType, EPlatformType::Kakao);
    Tap(Member(*screen, "_kakaoLoginButton"));
    ASSERT_TRUE(Pump([&] { return OpenNoticeKind() == 28; }));
    // The retry notice is what sets this apart from refusing the terms: the wait is over, yet the
    // application goes on.
    EXPECT_NE(screen->GetRetryNotice(), nullptr);
    EXPECT_FALSE(engine::Director::getInstance().hasEnded());
}

TEST_F(KakaoLoginTest, ANewPlayerLogsInThroughThePlatformAndIsAskedForANickname) {
    platform_.sdk = {EPlatformType::Kakao};
    platform_.token = "kakao-token-of-newcomer";
    platform_.userInfoStarts = true;
    KakaoLoginUI* screen = Open();
    ASSERT_NE(screen, nullptr);
    AcceptTerms();
    ASSERT_TRUE(Pump([&] { return Shown(screen->GetLoginPanel()); }));
    Tap(Member(*screen, "_kakaoLoginButton"));
    // The platform is called within the press itself, so its last call can be read without
    // pumping.
    EXPECT_EQ(platform_.calls.back(), "Login 4");
    platform_.status = IPlatformLogin::kDone;  // the platform's callback
    ASSERT_TRUE(Pump([&] { return platform_.calls.back() == "GetAccessUserInfomation"; }));
    // The login and the user information are two separate platform requests, and each needs its
    // own kDone. Setting the second one before the information is asked for would answer nothing.
    platform_.status = IPlatformLogin::kDone;
    ASSERT_TRUE(Pump([&] { return Shown(screen->GetNicknamePanel()); }));
    // A player without a game account has "0" as the user id until the join has made one.
    EXPECT_EQ(account().sessionUserId, "0");
    Type(screen->GetNicknameBox(), "Kakaonew");
    Tap(Member(*screen, "_nickNameConfirmButton"));
    ASSERT_TRUE(Pump([&] { return Shown(screen->GetLordPanel()); }));
    const auto created = book_->FindByToken("kakao-token-of-newcomer");
    // Fatal, because the next line reads the optional's content.
    ASSERT_TRUE(created);
    EXPECT_EQ(created->user.nickname, "Kakaonew");
}

}  // namespace
