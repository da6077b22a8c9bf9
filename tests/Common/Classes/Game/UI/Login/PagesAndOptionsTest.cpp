// The terms popup, the web pages with their title bar and the help icon, the options popup of the top bar
// and the guide overlay, against the loopback web and lobby servers, driven by taps: the local pages'
// file names and addresses, the terms' two toggles and their answer, the server pages' addresses with
// the session's identity percent-encoded and only over https, a second page replacing the first, the
// page marked seen under its own keyword, the member number, the coupon's answers, the buttons while a
// request is out, the back key while the help page is open, and the overlay's fades and the touches it
// swallows.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "Common/Classes/Game/Scene/ContainerLayers.h"
#include "Common/Classes/Game/Scene/GameScenes.h"
#include "Common/Classes/Game/UI/Lobby/GuideUI.h"
#include "Common/Classes/Game/UI/Lobby/Help/HelpIcon.h"
#include "Common/Classes/Game/UI/Lobby/Help/HtmlTopUI.h"
#include "Common/Classes/Game/UI/Lobby/LobbyUI.h"
#include "Common/Classes/Game/UI/Lobby/OptionUIU8.h"
#include "Common/Classes/Game/UI/Lobby/UserInfoUI.h"
#include "Common/Classes/Game/UI/Login/LoginTestSupport.h"
#include "Common/Classes/Game/UI/Login/TermsUI.h"
#include "Common/Classes/Game/UI/Login/WebPages.h"
#include "Engine/Platform/FileUtils.h"

namespace {

using logintest::LoginScreenTest;
using logintest::Shown;
using logintest::TextOf;

// An owner that records the callbacks it is given.
class RecordingOwner : public CallbackInterface {
public:
    // The type is kept as a plain int and the sender is dropped, so a test compares the whole
    // history with a literal list: {9} means exactly one callback, of type 9.
    void Callback(CallbackType type, engine::Ref*) override { calls.push_back(static_cast<int>(type)); }
    std::vector<int> calls;
};

// A layer under the overlays that counts the touches that reach it.
class Underneath : public engine::Layer {
public:
    // The layer comes back autoreleased, so the caller has to add it to a parent at once, or the
    // pool frees it. One-by-one mode is what delivers single touches to touchBegan.
    static Underneath* make() {
        auto* layer = new Underneath();
        layer->init();
        layer->autorelease();
        layer->setTouchMode(engine::TouchMode::OneByOne);
        layer->setTouchEnabled(true);
        return layer;
    }
    // Returning true claims the touch. The count rises only for touches that nothing above this
    // layer has swallowed.
    bool touchBegan(engine::Touch*) override {
        ++touches;
        return true;
    }
    int touches = 0;
};

// Adds to the login fixture a finished login and a reader of the posted notifications. Tests that
// only look at addresses or pages skip LogIn and set the account's fields by hand.
class PagesTest : public LoginScreenTest {
protected:
    // Logs the sample account in to the lobby server with its saved session (as a returning player).
    testsupport::TestAccount LogIn(int uid = 4242) {
        // The coupon goes into the sample before the book gets it, because the lobby server
        // answers from that book. The coupon tests type this same text.
        testsupport::TestAccount sample = testsupport::MakeSampleAccount(uid, "Veteran");
        sample.coupons = {"SPRING2026"};
        book_->Add(sample);
        // The user id and the saved session key have to be in place before AutoLogin, which is
        // given only the language and the country.
        account().sessionUserId = std::to_string(uid);
        account().SaveSessionInfo(sample.sessionKey);
        EXPECT_TRUE(account().AutoLogin("eng", "US"));
        // AutoLogin only starts the exchange; the answer comes while Pump runs the services. The
        // command reaching done says that the exchange is over, and the status below says whether
        // it succeeded. These are EXPECTs because a fatal ASSERT cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(Pump([&] { return account().command == AccountType::kDoneCommand; }));
        EXPECT_EQ(account().status, Account::kSucceeded);
        return sample;
    }
    // Payloads come back in the order they were posted, so callers can check the answer itself
    // ({"1"}) or just the number of posts.
    std::vector<std::string> Posts(const std::string& name) const {
        std::vector<std::string> payloads;
        for (const auto& post : harness_.notifications())
            if (post.name == name) payloads.push_back(post.payload);
        return payloads;
    }
};

// ---- local pages

TEST_F(PagesTest, ALocalPagesFileNameHasTheLanguageCodeAndEnglishWhenNoneIsChosen) {
    EXPECT_EQ(WebPages::LocalFileName("terms_of_service", "kor", "html"), "terms_of_service_kor.html");
    EXPECT_EQ(WebPages::LocalFileName("terms_of_service", "", "html"), "terms_of_service_eng.html");
}

TEST_F(PagesTest, AShippedPageIsAFileAddressWithThreeSlashesAndAMissingOneIsLookedForInThePackage) {
    const std::string url = WebPages::LocalPageUrl("terms/", "terms_of_service_eng.html");
    const std::string full =
        engine::FileUtils::getInstance().fullPathForFilename("terms/terms_of_service_eng.html");
    ASSERT_FALSE(full.empty());
    ASSERT_EQ(full.front(), '/');
    EXPECT_EQ(url, "file://" + full);
    EXPECT_EQ(url.compare(0, 8, "file:///"), 0);
    // The eight-character check above would also accept four slashes, as a doubled root would
    // give, so nine characters are compared to rule that out.
    EXPECT_NE(url.compare(0, 9, "file:////"), 0) << url;
    // No file has the xxx language, so the full path lookup finds nothing and the address falls
    // back to the package's asset folder with the same sub-folder and name.
    EXPECT_EQ(WebPages::LocalPageUrl("terms/", "terms_of_service_xxx.html"),
              "file:///android_asset/terms/terms_of_service_xxx.html");
}

TEST_F(PagesTest, TheTermsPopupShowsItsPageAndAnswersOnlyWithBothTogglesOn) {
    TermsUI* terms = TermsUI::Load(layer_);
    ASSERT_NE(terms, nullptr);
    layer_->addChild(terms);
    // The page is opened by SetPopUp, after the popup has joined the running scene; the taps below
    // also need it there to be dispatched to it.
    terms->SetPopUp();
    ASSERT_EQ(webView_.shown.size(), 1u);
    const auto& page = webView_.shown.front();
    EXPECT_EQ(page.url, TermsUI::TermsPageUrl());
    EXPECT_NE(page.url.find("/terms/terms_of_service_eng.html"), std::string::npos) << page.url;
    // The page leaves equal margins across a width of 800: 58 + 684 + 58.
    EXPECT_EQ(page.x, 58);
    EXPECT_EQ(page.y, 47);
    EXPECT_EQ(page.width, 684);
    EXPECT_EQ(page.height, 297);

    // OK is on exactly while both toggles are.
    const std::vector<std::pair<int, bool>> steps = {{1, false}, {2, true}, {1, false}, {1, true}};
    EXPECT_FALSE(terms->GetOkButton()->isEnabled());
    // Toggle 1 alone leaves OK off, adding 2 turns it on, switching 1 off again disables it, and
    // switching it back on restores it. This shows that the state follows both toggles and does
    // not latch once reached.
    for (const auto& [toggle, enabled] : steps) {
        Tap(terms->GetToggle(toggle));
        EXPECT_EQ(terms->GetOkButton()->isEnabled(), enabled) << "after toggle " << toggle;
    }
    Tap(terms->GetOkButton());
    EXPECT_EQ(webView_.removed, 1) << "the page goes before the answer";
    EXPECT_FALSE(webView_.open);
    EXPECT_EQ(Posts(TermsUI::kNotification), (std::vector<std::string>{"1"}));
    // The popup is looked for only after two frames, which leaves it time to drop out of the layer
    // once it has answered.
    Frames(2);
    EXPECT_EQ(engine::findBelow<TermsUI>(layer_), nullptr);
}

TEST_F(PagesTest, TheTermsCancelAnswersNo) {
    TermsUI* terms = TermsUI::Load(layer_);
    ASSERT_NE(terms, nullptr);
    layer_->addChild(terms);
    terms->SetPopUp();
    // Neither toggle has been touched, so Cancel works while OK is still disabled. Its answer is
    // "0" where OK's is "1".
    Tap(terms->GetCancelButton());
    EXPECT_EQ(Posts(TermsUI::kNotification), (std::vector<std::string>{"0"}));
    EXPECT_FALSE(webView_.open);
}

// ---- the title bar over a page

TEST_F(PagesTest, TheServerPagesCarryTheSessionPercentEncodedAndTheHelpPagesAreLocal) {
    // The session user id and the numeric uid differ on purpose, so the addresses show which one
    // each page sends: the notice page the first, the option help page the second. The blank and
    // the + / = & would break or split a query if sent raw.
    account().sessionUserId = "12 3";
    account().sessionKey = "a+b/c=d&e";
    account().userInfo.uid = 4242;
    const std::string base = web_->address() + "/morvel";
    struct Case {
        int scene;
        std::string url;
    };
    // Traced by character: the blank becomes %20, + becomes %2B, / becomes %2F, = becomes %3D and
    // & becomes %26, so "a+b/c=d&e" arrives as one value. Scenes 1 and 15 are local files and
    // carry no identity.
    const std::vector<Case> cases = {
        {EHelpScene::Notice, base + "/notice/notice.php?id=12%203&se=a%2Bb%2Fc%3Dd%26e&la=eng"},
        {EHelpScene::OptionHelp, base + "/cscenter/cs_eng.php?id=4242&se=a%2Bb%2Fc%3Dd%26e"},
        {1, WebPages::LocalPageUrl("help/", "help_lordinfo_eng.html")},
        {15, WebPages::LocalPageUrl("help/", "help_unification_eng.html")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HtmlTopUI::PageUrl(c.scene), c.url) << "scene " << c.scene;
    EXPECT_EQ(HtmlTopUI::PageUrl(1).compare(0, 8, "file:///"), 0);
}

TEST_F(PagesTest, AServerPageIsNotShownOffHttpsAndItsAddressIsNotLogged) {
    DeploymentConfig config = DeploymentConfig::Current();
    config.webBaseUrl = "http://127.0.0.1:9";
    DeploymentConfig::Install(config);
    // The message manager is started again after the new configuration is installed, so that it
    // comes up with the http address and not the https one from SetUp.
    MessageManager::Instance()->Destroy();
    ASSERT_TRUE(MessageManager::Instance()->Initialize(false));
    // A value easy to find, so that the search through the log below cannot miss it or match
    // something else.
    account().sessionKey = "secret-session-key";
    EXPECT_EQ(HtmlTopUI::PageUrl(EHelpScene::Notice), "");
    EXPECT_EQ(HtmlTopUI::PageUrl(EHelpScene::OptionHelp), "");
    HtmlTopUI* bar = HtmlTopUI::Load(layer_);
    ASSERT_NE(bar, nullptr);
    layer_->addChild(bar);
    bar->Set(EHelpScene::Notice);
    EXPECT_TRUE(webView_.shown.empty());
    // Without a logged line the loop below would pass having checked nothing, so the refusal
    // itself must leave a warning or an error.
    ASSERT_FALSE(Log().empty());
    for (const std::string& line : Log())
        EXPECT_EQ(line.find("secret-session-key"), std::string::npos) << line;
}

TEST_F(PagesTest, ASecondPageReplacesTheFirstAndClosingMarksOnlyItsOwnPageSeen) {
    HtmlTopUI* bar = HtmlTopUI::Load(layer_);
    ASSERT_NE(bar, nullptr);
    layer_->addChild(bar);
    EXPECT_TRUE(lobby().webPageOpen) << "the containers open nothing over the page";
    // Two calls with no close between them: the second has to take the first page down before
    // showing its own, hence two pages shown but one removal.
    bar->Set(1);
    bar->Set(EHelpScene::Notice);
    ASSERT_EQ(webView_.shown.size(), 2u);
    EXPECT_EQ(webView_.removed, 1) << "one native page at a time";
    EXPECT_TRUE(webView_.open);
    const auto& page = webView_.shown.back();
    // rfind with position 0 can match only at the start, so this is a starts-with test.
    EXPECT_EQ(page.url.rfind("https://", 0), 0u);
    EXPECT_EQ(page.x, 3);
    EXPECT_EQ(page.y, 52);
    EXPECT_EQ(page.width, 794);
    EXPECT_EQ(page.height, 424);
    EXPECT_EQ(TextOf(bar->GetTitleLabel()), TextManager::Instance()->GetText("ui_lobby_notice"));

    // Showing a page does not mark it seen; closing it through the exit button does, which is why
    // the same check is made before and after the tap.
    EXPECT_FALSE(HtmlTopUI::CheckHelp(EHelpScene::Notice));
    Tap(bar->GetExitButton());
    EXPECT_FALSE(webView_.open);
    EXPECT_TRUE(HtmlTopUI::CheckHelp(EHelpScene::Notice));
    // The mark is an ordinary stored setting. Reading it by its literal key pins the name, since
    // renaming it would make pages already seen count as unseen.
    EXPECT_TRUE(engine::UserDefault::getInstance().getBoolForKey("NOTICE", false));
    EXPECT_FALSE(HtmlTopUI::CheckHelp(1)) << "the page it replaced was not closed";
    EXPECT_EQ(Posts(HtmlTopUI::kCloseNotification).size(), 1u) << "no owner: the close is posted";
    // With no owner to act on the close, the bar is still in the layer after its page has gone.
    // The test removes it by hand, and the lobby's flag is down once it has left.
    bar->removeFromParentAndCleanup(true);
    EXPECT_FALSE(lobby().webPageOpen);
}

TEST_F(PagesTest, TheHelpIconShowsWhetherItsPageWasSeenAndAsksForItOnce) {
    HelpIcon* icon = HelpIcon::Load(layer_, 2);
    ASSERT_NE(icon, nullptr);
    layer_->addChild(icon);
    EXPECT_EQ(icon->GetShownTimeline(), "open");
    // The first tap posts the request and disables the button, so the second tap finds it disabled
    // and the count stays at one.
    Tap(icon->GetButton());
    EXPECT_EQ(Posts(HelpIcon::kRequestNotification).size(), 1u);
    EXPECT_FALSE(icon->GetButton()->isEnabled());
    Tap(icon->GetButton());
    EXPECT_EQ(Posts(HelpIcon::kRequestNotification).size(), 1u);

    // Setting the stored mark directly stands for a visit to the page. A second icon is then
    // loaded, which picks its timeline from the mark: "open" while unseen, "normal" once seen.
    engine::UserDefault::getInstance().setBoolForKey(HtmlTopUI::HelpKey(2).c_str(), true);
    HelpIcon* seen = HelpIcon::Load(layer_, 2);
    ASSERT_NE(seen, nullptr);
    layer_->addChild(seen);
    EXPECT_EQ(seen->GetShownTimeline(), "normal");
}

// ---- the options popup

TEST(OptionMemberNumberTest, TheMemberNumberIsUidTimesSevenPlusTheOffsetWithoutOverflow) {
    // For uid 4242 the sum is 4242 * 7 = 29694, plus 1356200 = 1385894. The product has to be
    // computed in 64 bits: uid 306589636 already gives 2147483652, which is past INT32_MAX
    // (2147483647).
    const std::vector<std::pair<std::int32_t, long long>> cases = {
        {0, 1356200LL},
        {1, 1356207LL},
        {4242, 1385894LL},
        {306589635, 2147483645LL},  // the last uid whose number fits in 32 bits
        {306589636, 2147483652LL},  // the first that does not
        {INT32_MAX, 15033741729LL},
    };
    for (const auto& [uid, number] : cases)
        EXPECT_EQ(OptionUIU8::MemberNumber(uid), number) << uid;
}

class OptionsTest : public PagesTest {
protected:
    // A failed load gives null after a non-fatal failure, so each caller has to assert on the
    // result before using it. The owner is set before the popup enters the layer.
    OptionUIU8* Open() {
        OptionUIU8* popup = OptionUIU8::Load(layer_);
        EXPECT_NE(popup, nullptr);
        if (popup == nullptr) return nullptr;
        popup->SetOwner(&owner_);
        layer_->addChild(popup, 5);
        return popup;
    }
    // True needs all four buttons on, so false says that at least one is off. The flag button is
    // judged by its touch state, the others by their enabled state.
    bool ButtonsOn(OptionUIU8* popup) const {
        return popup->GetButton("_btnOk")->isEnabled() && popup->GetButton("_btnHelp")->isEnabled() &&
               popup->GetButton("_btnCouponOK")->isEnabled() &&
               popup->GetButton("_btnFlag")->isTouchEnabled();
    }
    // The popup is given this object's address. TearDown clears the scene before the fixture's
    // members are destroyed, so the owner is still alive when the popup goes.
    RecordingOwner owner_;
};

TEST_F(OptionsTest, ThePopupShowsTheMemberNumberAndTheVersion) {
    LogIn(4242);
    OptionUIU8* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(TextOf(popup->GetLabel("_tMemberNumber")), "1385894");
    EXPECT_EQ(TextOf(popup->GetLabel("_tVersion")).rfind("Ver. ", 0), 0u);
    EXPECT_TRUE(ButtonsOn(popup));
}

struct CouponCase {
    const char* name;
    int failure;      // the server's failure code; 0: the coupon is accepted
    const char* key;  // the result text; nullptr: none shown
};

// OptionsTest supplies the fixture and the popup helpers, and WithParamInterface adds GetParam
// without bringing in a second fixture base.
class CouponTest : public OptionsTest, public ::testing::WithParamInterface<CouponCase> {};

TEST_P(CouponTest, TheCouponsAnswerShowsItsTextAndTheButtonsAreOffWhileItIsOut) {
    LogIn();
    // A failure case replaces the server's reply with an encoded failure. The accepted case leaves
    // the reply alone, so the server answers from the account book, where LogIn put the coupon.
    if (GetParam().failure != 0) {
        Replies::ServerFailure failure;
        failure.code = static_cast<std::uint32_t>(GetParam().failure);
        lobby_->SetReplies(196, {testsupport::LobbyTestServer::Encode(failure)});
    }
    testsupport::LobbyTestServer::Fault slow;
    slow.kind = testsupport::LobbyTestServer::Fault::Delay;
    slow.delayMs = 300;
    // The 300 ms delay holds the answer back so that the checks just after the tap still see the
    // request pending. It is set on 36 in the failure cases and on 196 in the accepted one,
    // although SetReplies above uses 196.
    lobby_->SetFault(GetParam().failure != 0 ? 36 : 196, slow);
    OptionUIU8* popup = Open();
    ASSERT_NE(popup, nullptr);
    Type(popup->GetCouponBox(), "SPRING2026");
    Tap(popup->GetButton("_btnCouponOK"));
    EXPECT_EQ(popup->GetPending(), OptionUIU8::PENDING_COUPON);
    EXPECT_FALSE(ButtonsOn(popup)) << "a second request cannot take this one's answer";
    // Tapping another button during the wait must not replace the pending request, or the coupon's
    // answer would be taken for that of something else.
    Tap(popup->GetButton("_btnFlag"));
    EXPECT_EQ(popup->GetPending(), OptionUIU8::PENDING_COUPON);
    ASSERT_TRUE(Pump([&] { return popup->GetPending() == OptionUIU8::PENDING_NONE; }));
    EXPECT_TRUE(ButtonsOn(popup));
    EXPECT_FALSE(IndicatorManager::Instance()->IsPlaying());
    engine::Label* result = popup->GetLabel("_tResultText");
    // Code 28 has no text of its own, so the label stays hidden while the request still ends and
    // the buttons come back. For the answers that have a text, the box is emptied too, rejected
    // coupons included.
    if (GetParam().key == nullptr) {
        EXPECT_FALSE(result->isVisible());
    } else {
        EXPECT_TRUE(result->isVisible());
        EXPECT_EQ(TextOf(result), TextManager::Instance()->GetText(GetParam().key));
        EXPECT_EQ(popup->GetCouponBox()->getText(), "");
    }
    // Typing again hides the result.
    Tap(popup->GetCouponBox());
    EXPECT_FALSE(result->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Answers, CouponTest,
                         ::testing::Values(CouponCase{"accepted", 0, "coupon_msg_success"},
                                           CouponCase{"invalid", 30, "coupon_msg_invalid"},
                                           CouponCase{"used", 31, "coupon_msg_used"},
                                           CouponCase{"limit", 32, "coupon_msg_limit"},
                                           CouponCase{"unknown", 28, nullptr}),
                         [](const ::testing::TestParamInfo<CouponCase>& info) {
                             // The case's name becomes the last part of the test's name, as in
                             // ".../invalid". Names must be unique and made of letters and digits
                             // for the framework to accept them.
                             return std::string(info.param.name);
                         });

TEST_F(OptionsTest, TheBackKeyDoesNothingWhileTheHelpPageIsOpenAndClosesThePopupAfter) {
    LogIn();
    OptionUIU8* popup = Open();
    ASSERT_NE(popup, nullptr);
    Tap(popup->GetButton("_btnHelp"));
    ASSERT_NE(popup->GetHelpPage(), nullptr);
    ASSERT_EQ(webView_.shown.size(), 1u);
    EXPECT_NE(webView_.shown.front().url.find("/cscenter/cs_eng.php?id=4242&se="), std::string::npos);
    EXPECT_FALSE(ButtonsOn(popup));
    // The first back key arrives with the help page open and must not reach the owner. The second,
    // after the page's exit, gives the single callback 9, the same type that OK sends.
    harness_.backKey();
    EXPECT_TRUE(owner_.calls.empty());
    Tap(popup->GetHelpPage()->GetExitButton());
    EXPECT_EQ(popup->GetHelpPage(), nullptr);
    EXPECT_TRUE(ButtonsOn(popup));
    EXPECT_TRUE(HtmlTopUI::CheckHelp(EHelpScene::OptionHelp));
    harness_.backKey();
    EXPECT_EQ(owner_.calls, (std::vector<int>{9}));
}

TEST_F(OptionsTest, OkSavesBothSoundSwitches) {
    LogIn();
    OptionUIU8* popup = Open();
    ASSERT_NE(popup, nullptr);
    // The starting state is read and not assumed; the later checks are made relative to it.
    const bool music = popup->GetButton("_btnBgm")->isHighlighted();
    Tap(popup->GetButton("_btnBgm"));
    Tap(popup->GetButton("_btnEffect"));
    EXPECT_NE(popup->GetButton("_btnBgm")->isHighlighted(), music);
    Tap(popup->GetButton("_btnOk"));
    EXPECT_EQ(owner_.calls, (std::vector<int>{9}));
    engine::UserDefault& settings = engine::UserDefault::getInstance();
    // A highlighted music button means not muted, so after one tap the stored mute equals the old
    // highlight. The defaults given here and below are the opposite of what is expected, so a key
    // that was not saved fails the check.
    EXPECT_EQ(settings.getBoolForKey("BgmMute", !music), music);
    EXPECT_TRUE(settings.getBoolForKey("EffectMute", false));
}

// The hub opens the options popup from its top bar's option button, and the popup's OK closes it.
TEST_F(OptionsTest, TheTopBarsOptionButtonOpensThePopupAndItsOkClosesIt) {
    LogIn();
    NetworkAccount::Attach();  // as the login screen leaves it
    // The factory is registered before the lobby scene runs, so the container can create the hub
    // by its loader name. The registration outlives the test, so it is cleared at the end.
    ContainerScreens::Register(LobbyUI::kLoaderName,
                               [] { return static_cast<engine::Node*>(LobbyUI::create()); });
    LobbyScene* scene = LobbyScene::create();
    LobbyLayer* layer = LobbyLayer::create();
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(layer, nullptr);
    scene->SetLayer(layer);
    scene->addChild(layer);
    harness_.runScene(scene);
    // OpenNotice searches from scene_, so it has to follow the new scene. layer_ still points into
    // the old one and is not used from here on.
    scene_ = scene;  // the fixture's scene is gone
    UserInfoUI* bar = nullptr;
    // The hub is built over several frames, so the bar is looked up afresh on each pass. The wait
    // also needs the button enabled, visible up to the root and free of any open notice that would
    // take the tap.
    ASSERT_TRUE(Pump([&] {
        bar = engine::findBelow<UserInfoUI>(scene);
        auto* option =
            bar != nullptr ? logintest::Member<engine::ControlButton>(*bar, "_btnOption") : nullptr;
        return option != nullptr && option->isEnabled() && Shown(option) && OpenNotice() == nullptr;
    }));
    Tap(logintest::Member<engine::ControlButton>(*bar, "_btnOption"));
    OptionUIU8* popup = nullptr;
    // The assignment inside the predicate leaves the found popup in the outer variable once the
    // wait succeeds.
    ASSERT_TRUE(Pump([&] { return (popup = engine::findBelow<OptionUIU8>(scene)) != nullptr; }));
    EXPECT_TRUE(Shown(popup->GetButton("_btnOk")));
    EXPECT_EQ(TextOf(popup->GetLabel("_tMemberNumber")), "1385894");
    Tap(popup->GetButton("_btnOk"));
    // The owner here is the real one, not a recorder, so OK has to make the popup leave the scene.
    EXPECT_TRUE(Pump([&] { return engine::findBelow<OptionUIU8>(scene) == nullptr; }));
    // The scene is dropped before the loader is cleared and the account detached, the same
    // screens-first order that TearDown keeps.
    engine::Director::getInstance().reset();
    ContainerScreens::Register(LobbyUI::kLoaderName, {});
    NetworkAccount::Detach();
}

// ---- the guide overlay

TEST_F(PagesTest, TheGuideFadesEachPanelInAndOutSwallowingEveryTouchAndLeavesWhenClosed) {
    // Added before the guide, so it lies beneath it and gets a touch only when the guide lets one
    // through.
    Underneath* below = Underneath::make();
    layer_->addChild(below);
    GuideUI* guide = GuideUI::Load(GuideUI::Lobby1, layer_);
    ASSERT_NE(guide, nullptr);
    layer_->addChild(guide);
    ASSERT_GT(guide->GetFadeableCount(), 0u);
    EXPECT_TRUE(Shown(guide->GetPanel(1)));
    EXPECT_FALSE(Shown(guide->GetPanel(2)));
    const engine::Vec2 middle(400.0f, 240.0f);

    // Half way into the fade in; a touch skips nothing.
    harness_.step(11);
    EXPECT_TRUE(guide->IsFading());
    // Eleven of the 24 frames stepped for this fade would give about 117 of 255 on an even ramp;
    // the wide bounds allow for rounding and for the exact frame count.
    EXPECT_GT(guide->GetOpacity(), 90);
    EXPECT_LT(guide->GetOpacity(), 160);
    harness_.tap(middle);
    EXPECT_EQ(guide->GetCurrentGuide(), GuideUI::Lobby1);
    harness_.step(13);
    EXPECT_FALSE(guide->IsFading());
    EXPECT_EQ(guide->GetOpacity(), 255);

    // A touch fades out to the next panel of the chain, which fades in.
    harness_.tap(middle);
    // The current guide changes at the tap, but the panels swap only when the fade out has ended:
    // 23 frames later the opacity is 0 and panel 2 is showing, and 23 more bring it to 255.
    EXPECT_EQ(guide->GetCurrentGuide(), GuideUI::Lobby2);
    EXPECT_TRUE(guide->IsFading());
    harness_.step(23);
    EXPECT_TRUE(Shown(guide->GetPanel(2)));
    EXPECT_FALSE(Shown(guide->GetPanel(1)));
    EXPECT_EQ(guide->GetOpacity(), 0) << "the next panel starts its fade in";
    harness_.step(23);
    EXPECT_EQ(guide->GetOpacity(), 255);
    EXPECT_EQ(below->touches, 0) << "every touch is the overlay's";

    // The last panel: a touch closes it; it leaves its parent and the screen below gets touches again.
    harness_.tap(middle);
    // One frame more than the fades above, so that the fade out can end and the guide can leave
    // its parent.
    harness_.step(24);
    EXPECT_TRUE(engine::findBelow<GuideUI>(layer_) == nullptr);
    harness_.tap(middle);
    // The same tap now arrives, which also proves that the layer was able to receive touches and
    // that the zero above was the guide's doing.
    EXPECT_EQ(below->touches, 1);
}

TEST_F(PagesTest, AGuideChainIsMarkedCompletedUnderItsKey) {
    EXPECT_FALSE(GuideUI::CheckGuide(GuideUI::Lobby2));
    GuideUI* guide = GuideUI::Load(GuideUI::Lobby1, layer_);
    ASSERT_NE(guide, nullptr);
    layer_->addChild(guide);
    // Called directly, with no fades or touches, since only the stored mark matters here. Lobby1
    // and Lobby2 belong to one chain and share a key, so completing the first marks both, while
    // GameRoom stays unmarked.
    guide->CompleteCurrentGuide();
    EXPECT_TRUE(GuideUI::CheckGuide(GuideUI::Lobby1));
    EXPECT_TRUE(GuideUI::CheckGuide(GuideUI::Lobby2)) << "the chain shares its key";
    EXPECT_FALSE(GuideUI::CheckGuide(GuideUI::GameRoom));
}

}  // namespace
