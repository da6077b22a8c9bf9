// The notice dialog: the text of each kind, what each button announces and does, the owner-polled and
// system-message modes, and the follow-ups that poll the services (reset before each request, given up
// after the time-out).
#include <gtest/gtest.h>

#include "Common/Classes/Game/UI/NoticePopUp/NoticePopUpUI.h"
#include "Common/Classes/Game/UI/UITestSupport.h"
#include "Common/Classes/Util/Formatting.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Scene/Director.h"
#include "Engine/Sprites/Label.h"

namespace {

// Expected texts are fetched by key, so rewording a table entry does not break a test; only a
// different key does.
const char* Text(const char* key) {
    return TextManager::Instance()->GetText(key);
}

// The notice a dialog shows on itself, or null.
NoticePopUpUI* ChildNotice(engine::Node* dialog) {
    // Looks at direct children and returns the first match. A notice nested deeper is not found,
    // and the dialog passed in is not considered itself.
    for (engine::Node* child : dialog->getChildren())
        if (auto* notice = dynamic_cast<NoticePopUpUI*>(child)) return notice;
    return nullptr;
}

// Base of the notice tests: shows dialogs on the layer of ScreenTest and reads the effects from
// its recorders. Flow calls, service requests and posted notifications are captured there, so a
// test can press a button and then compare what was recorded.
class NoticeTest : public ui_test::ScreenTest {
protected:
    void TearDown() override {
        // The flag is static and outlives a test. Left set, it would make the plain dialogs of a
        // later test ignore the back key.
        NoticePopUpUI::isExistSystemMessage = false;
        ui_test::ScreenTest::TearDown();
    }
    // A function that returns a value cannot use ASSERT_, so a failed load is reported here and
    // null still goes back to the caller. That is why several tests repeat the check with
    // ASSERT_NE before they use the pointer.
    NoticePopUpUI* Show(int kind, bool twoButtons = true) {
        NoticePopUpUI* dialog = NoticePopUpUI::Load(kind, twoButtons, layer_);
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }
    static std::string Title(NoticePopUpUI* dialog) { return dialog->GetTitleLabel()->getString(); }
    static std::string Description(NoticePopUpUI* dialog) {
        return dialog->GetDescriptionLabel()->getString();
    }
    // Frames until the dialog's poll has run at least once.
    void Poll() { harness_.step(2); }
};

// ---- texts

struct TextCase {
    // The number that selects the notice when it is loaded and that GetKind gives back.
    int kind;
    const char* title;  // key
    const char* text;   // key
};

class NoticeTextTest : public NoticeTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(NoticeTextTest, EachKindShowsItsTitleAndText) {
    NoticePopUpUI* dialog = Show(GetParam().kind);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Title(dialog), Text(GetParam().title)) << GetParam().kind;
    EXPECT_EQ(Description(dialog), Text(GetParam().text)) << GetParam().kind;
    EXPECT_EQ(dialog->GetKind(), GetParam().kind);
}

// Different kinds may share a text: 26 and 27 have the same description, as do 46 and 59, while
// 38, 40, 88, 95 and 200 show the common title with the common description. A change to one shared
// text therefore shows up in several rows.
INSTANTIATE_TEST_SUITE_P(
    Kinds, NoticeTextTest,
    ::testing::Values(TextCase{0, "ui_notice_common_title", "ui_notice_empty_id_description"},
                      TextCase{9, "ui_popup_notice_title", "ui_notice_purchase_success_description"},
                      TextCase{26, "ui_notice_common_title", "ui_notice_changedice_not_equiped"},
                      TextCase{27, "ui_notice_common_title", "ui_notice_changedice_not_equiped"},
                      TextCase{38, "ui_notice_common_title", "ui_notice_common_description"},
                      TextCase{40, "ui_notice_common_title", "ui_notice_common_description"},
                      TextCase{46, "ui_notice_common_title", "ui_notice_invite_friend_impossible"},
                      TextCase{59, "ui_notice_common_title", "ui_notice_invite_friend_impossible"},
                      TextCase{56, "ui_invite_friend_invite", "ui_notice_invite_friend_fail"},
                      TextCase{64, "ui_notice_logout_title", "ui_notice_logout_description"},
                      TextCase{72, "ui_notice_leave_title", "ui_notice_hsp_leave_complete"},
                      TextCase{73, "ui_notice_leave_cancel_title", "ui_notice_leave_cancel_complete"},
                      TextCase{79, "ui_notice_tutorial_option_title",
                               "ui_notice_tutorial_option_description"},
                      TextCase{88, "ui_notice_common_title", "ui_notice_common_description"},
                      TextCase{95, "ui_notice_common_title", "ui_notice_common_description"},
                      TextCase{96, "ui_notice_common_title", "notice_promotechange_change"},
                      TextCase{105, "ui_notice_logout_title", "ui_notice_ask_logout_kakao"},
                      TextCase{200, "ui_notice_common_title", "ui_notice_common_description"}));

// The description has two arguments: the reason, which is itself looked up as a text key, and the
// time left with its unit.
TEST_F(NoticeTest, BlockedLoginNamesTheReasonAndTheTimeLeftInItsLargestUnit) {
    struct Case {
        long long seconds;
        std::string time;
    };
    services_.account.blockReason = "ui_notice_login_fail_auth";
    // Days, hours and minutes show the whole units left plus one: 86400 s is 1 day and reads 2, 3
    // hours read 4, 3599 s is 59 whole minutes and reads 60, and 0 s still reads 1 minute. The
    // year does not get the extra one: 400 days hold one whole year and read 1.
    const std::vector<Case> cases = {
        {400LL * 86400, "1" + std::string(Text("common_string_year"))},
        {86400, "2" + std::string(Text("common_string_day"))},
        {3 * 3600, "4" + std::string(Text("common_string_hour"))},
        {3599, "60" + std::string(Text("common_string_minute"))},
        {0, "1" + std::string(Text("common_string_minute"))},
    };
    for (const Case& c : cases) {
        // Set before the dialog is loaded, because the description is read straight after loading,
        // without a frame in between.
        services_.account.blockSeconds = c.seconds;
        NoticePopUpUI* dialog = Show(29);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(Description(dialog), FormatString(Text("ui_notice_login_fail_blocked"),
                                                    Text("ui_notice_login_fail_auth"), c.time))
            << c.seconds;
    }
}

// Kinds 70 and 75 count days by the same plus-one rule as the blocked login: 3 * 86400 s is 3
// whole days and reads 4. Kind 62 shows the server's message as it came, with no format around it.
TEST_F(NoticeTest, FormattedKindsFillTheirFormats) {
    services_.account.deleteSeconds = 3 * 86400;
    services_.account.serverMessage = "Maintenance at noon";
    NoticePopUpUI* leave = Show(70);
    EXPECT_EQ(Description(leave), FormatString(Text("ui_notice_leave_cancel_description"), 4));
    EXPECT_EQ(Description(Show(75)), FormatString(Text("ui_notice_leave_remain_time"), 4));
    EXPECT_EQ(Description(Show(62)), "Maintenance at noon");
    NoticePopUpUI* invite = NoticePopUpUI::Load_Invite(layer_, 1, 2, 103, 9, "Ann", 4);
    ASSERT_NE(invite, nullptr);
    EXPECT_EQ(Title(invite), Text("ui_invite_friend_invite"));
    EXPECT_EQ(Description(invite), FormatString(Text("ui_invite_friend_invite_description"), "Ann"));
}

// Kind 67 is loaded with one button, yet it asks a question: the centre button shows and carries
// the "no" text, while the ok button carries "yes". This centre button is not the centre ok button
// that a plain one-button notice shows.
TEST_F(NoticeTest, AccountLinkingQuestionsUseTheCentreButtonAsNo) {
    NoticePopUpUI* dialog = NoticePopUpUI::Load(67, false, layer_);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Title(dialog), Text("ui_notice_mapping_google"));
    EXPECT_TRUE(dialog->GetCenterButton()->isVisible());
    EXPECT_EQ(dialog->GetCenterButton()->getTitleForState(engine::ControlState::Normal),
              Text("ui_text_btn_no"));
    EXPECT_EQ(dialog->GetOkButton()->getTitleForState(engine::ControlState::Normal), Text("ui_text_btn_yes"));
}

// The node and the description label exclude each other: kind 78 shows the node and hides the
// label, but still sets a title.
TEST_F(NoticeTest, TheTutorialKindShowsItsNodeInsteadOfTheText) {
    NoticePopUpUI* dialog = Show(78);
    EXPECT_TRUE(dialog->GetTutorialNode()->isVisible());
    EXPECT_FALSE(dialog->GetDescriptionLabel()->isVisible());
    EXPECT_EQ(Title(dialog), Text("ui_notice_tutorial_title"));
}

TEST_F(NoticeTest, YesOrNoLabelsAndItsZOrder) {
    NoticePopUpUI* dialog = NoticePopUpUI::LoadYesOrNo(61, true, layer_);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getZOrder(), 5);
    EXPECT_EQ(dialog->GetOkButton()->getTitleForState(engine::ControlState::Normal), Text("ui_text_btn_yes"));
    EXPECT_EQ(dialog->GetCancelButton()->getTitleForState(engine::ControlState::Normal),
              Text("ui_text_btn_no"));
    // A notice from the plain Load on the same layer gets 100, so the two ways of loading differ
    // in z-order as well as in their labels.
    EXPECT_EQ(Show(0)->getZOrder(), 100);
}

// The ok and cancel pair and the centre ok button are alternatives, so exactly one of the two
// arrangements is visible.
TEST_F(NoticeTest, ButtonsFollowTheButtonCount) {
    for (bool two : {true, false}) {
        NoticePopUpUI* dialog = Show(0, two);
        EXPECT_EQ(dialog->GetOkButton()->isVisible(), two);
        EXPECT_EQ(dialog->GetCancelButton()->isVisible(), two);
        EXPECT_EQ(dialog->GetCenterOkButton()->isVisible(), !two);
    }
}

// ---- buttons

struct ButtonCase {
    int kind;
    // True presses ok, false presses cancel.
    bool ok;
    // True loads the dialog as a system message, which posts nothing when a button is pressed.
    bool system;
    std::vector<std::pair<std::string, std::string>> posts;  // after the press, in order
    // Scene changes and game starts requested by the press, in order, as the flow recorder writes
    // them.
    std::vector<std::string> flow;
    // Whether the press takes the dialog off its parent at once. Some kinds stay up although they
    // have already asked for another scene.
    bool closed;
};

class NoticeButtonTest : public NoticeTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(NoticeButtonTest, EachPressAnnouncesAndFollowsUp) {
    const ButtonCase& c = GetParam();
    // The last argument, 7, comes back in the row of kind 82 as "ShowIntroScene 7", which shows
    // that the value given at load time reaches the follow-up.
    NoticePopUpUI* dialog = c.system ? NoticePopUpUI::LoadForSystemMessage("t", "x", true, layer_, c.kind)
                                     : NoticePopUpUI::Load(c.kind, true, layer_, 0, 0, 0, 0, "", 7);
    ASSERT_NE(dialog, nullptr);
    // Closing takes the dialog off its parent, which may drop the last reference. The extra one
    // keeps it readable for the checks below and is given back at the end.
    dialog->retain();
    // Loading already posts a "0" for a dialog that is not a system message. Without this the list
    // would begin with that entry instead of the press.
    harness_.clearNotifications();
    if (c.ok) {
        // The handler is called directly, with no sender, so no touch has to hit the button's
        // position.
        dialog->onBtn_ok(nullptr, engine::control_event::kTouchUpInside);
    } else {
        dialog->onBtn_cancel(nullptr, engine::control_event::kTouchUpInside);
    }
    std::vector<std::pair<std::string, std::string>> posts;
    for (const auto& post : harness_.notifications())
        posts.emplace_back(post.name, post.payload);
    // Comparing whole lists fixes the order too, and an additional post fails the case.
    EXPECT_EQ(posts, c.posts);
    EXPECT_EQ(flow_.calls, c.flow);
    EXPECT_EQ(dialog->getParent() == nullptr, c.closed);
    // The answer is one less than the posted payload: ok posts "1" and answers 0, cancel posts "2"
    // and answers 1.
    EXPECT_EQ(dialog->GetAnswer(), c.ok ? 0 : 1);
    dialog->release();
}

using P = std::vector<std::pair<std::string, std::string>>;
using F = std::vector<std::string>;

// Kinds 88, 89 and 105 post under a name of their own instead of the general one, while 102 posts
// both, the general one first. Kinds 78 and 30 ask for a scene and leave the dialog up; 61 and 82
// ask for a scene and close it.
INSTANTIATE_TEST_SUITE_P(
    Presses, NoticeButtonTest,
    ::testing::Values(
        ButtonCase{0, true, false, P{{"NoticePopUpUI", "1"}}, F{}, true},
        ButtonCase{0, false, false, P{{"NoticePopUpUI", "2"}}, F{}, true},
        ButtonCase{0, true, true, P{}, F{}, true}, ButtonCase{0, false, true, P{}, F{}, true},
        ButtonCase{88, true, false, P{{"NoticeSkipTutorial", "1"}}, F{}, true},
        ButtonCase{89, false, false, P{{"NoticeAskTutorialComplete", "2"}}, F{}, true},
        ButtonCase{105, true, false, P{{"NoticeAskLogoutKakao", "1"}}, F{}, true},
        ButtonCase{102, true, false, P{{"NoticePopUpUI", "1"}, {"NoticeFacebookInvite", "1"}}, F{}, true},
        ButtonCase{102, false, false, P{{"NoticePopUpUI", "2"}, {"NoticeFacebookInvite", "2"}}, F{}, true},
        ButtonCase{61, true, false, P{{"NoticePopUpUI", "1"}}, F{"ChangeScene 1 tip"}, true},
        ButtonCase{78, true, false, P{{"NoticePopUpUI", "1"}}, F{"ReadyGame 0 1000 -1", "ChangeScene 2 tip"},
                   false},
        ButtonCase{30, true, false, P{{"NoticePopUpUI", "1"}}, F{"ShowLoginScene"}, false},
        ButtonCase{82, true, false, P{{"NoticePopUpUI", "1"}}, F{"ShowIntroScene 7"}, true}));

// Cancel on kind 61 is pressed here; its ok, which changes the scene, is a row of the table above.
TEST_F(NoticeTest, OkOnSixtyOneReturnsToTheLobbyAndCancelEndsTheApplication) {
    Show(61)->onBtn_cancel(nullptr, engine::control_event::kTouchUpInside);
    // One frame is run before the director is asked whether it has ended.
    harness_.step(1);
    EXPECT_TRUE(engine::Director::getInstance().hasEnded());
}

// A shown dialog posts "0" under the same name that later carries "1" for ok and "2" for cancel,
// so a listener tells the three apart by payload. The system message loaded second must add no
// entry.
TEST_F(NoticeTest, AnnouncesItselfWhenShownUnlessItIsASystemMessage) {
    harness_.clearNotifications();
    Show(0);
    NoticePopUpUI::LoadForSystemMessage("t", "x", false, layer_);
    EXPECT_EQ(Posts("NoticePopUpUI"), (std::vector<std::string>{"0"}));
}

// In this mode the owner reads the press from the dialog. A press neither posts nor closes, so a
// second one is still accepted and replaces the first: cancel, then ok, ends as ok.
TEST_F(NoticeTest, AnOwnerPolledDialogRecordsThePressAndStays) {
    NoticePopUpUI* dialog = Show(0);
    dialog->SetOwnerPolled(true);
    EXPECT_EQ(dialog->GetAnswer(), NoticePopUpUI::ANSWER_NONE);
    harness_.clearNotifications();
    dialog->onBtn_cancel(nullptr, engine::control_event::kTouchUpInside);
    EXPECT_EQ(dialog->GetPressedButton(), NoticePopUpUI::PRESSED_CANCEL);
    EXPECT_EQ(dialog->GetAnswer(), NoticePopUpUI::ANSWER_CANCEL);
    dialog->onBtn_ok(nullptr, engine::control_event::kTouchUpInside);
    EXPECT_EQ(dialog->GetPressedButton(), NoticePopUpUI::PRESSED_OK);
    EXPECT_EQ(dialog->getParent(), layer_);
    EXPECT_TRUE(Posts("NoticePopUpUI").empty());
}

// The order of the steps matters. The flag first blocks the plain dialog; the system message then
// takes the key as cancel, closes and clears the flag; only after that does the same key reach the
// plain dialog, whose single button makes it ok.
TEST_F(NoticeTest, BackKeyActsAsOkWithOneButtonAndASystemMessageHoldsIt) {
    NoticePopUpUI* plain = Show(0, false);
    // Both dialogs close during the test and are read afterwards, so both are held.
    plain->retain();
    NoticePopUpUI* system = NoticePopUpUI::LoadForSystemMessage("t", "x", true, layer_);
    system->retain();
    // Set by hand, so the block on the plain dialog does not depend on how the system message was
    // loaded.
    NoticePopUpUI::isExistSystemMessage = true;
    plain->keyBackClicked();
    EXPECT_EQ(plain->getParent(), layer_) << "ignored while a system message is shown";
    system->keyBackClicked();  // two buttons: cancel
    EXPECT_EQ(system->GetAnswer(), NoticePopUpUI::ANSWER_CANCEL);
    EXPECT_FALSE(NoticePopUpUI::isExistSystemMessage) << "cleared when the system message left";
    harness_.clearNotifications();
    plain->keyBackClicked();
    EXPECT_EQ(plain->GetAnswer(), NoticePopUpUI::ANSWER_OK);
    EXPECT_EQ(Posts("NoticePopUpUI"), (std::vector<std::string>{"1"}));
    plain->release();
    system->release();
}

// A closed dialog can still be called while someone holds a reference. Late presses, the back key
// and an update must then post nothing, and the first answer stays: ok is kept although cancel is
// pressed afterwards.
TEST_F(NoticeTest, NothingReachesADialogOnceItClosed) {
    NoticePopUpUI* dialog = Show(0);
    dialog->retain();
    dialog->onBtn_ok(nullptr, engine::control_event::kTouchUpInside);
    ASSERT_TRUE(dialog->IsClosed());
    harness_.clearNotifications();
    dialog->onBtn_ok(nullptr, engine::control_event::kTouchUpInside);
    dialog->onBtn_cancel(nullptr, engine::control_event::kTouchUpInside);
    dialog->keyBackClicked();
    // Called directly, since a dialog without a parent is no longer part of the running scene.
    dialog->Update(1.0f);
    EXPECT_TRUE(harness_.notifications().empty());
    EXPECT_EQ(dialog->GetAnswer(), NoticePopUpUI::ANSWER_OK);
    dialog->release();
}

TEST_F(NoticeTest, TheTickToggles) {
    NoticePopUpUI* dialog = Show(0);
    dialog->onSelect(nullptr, engine::control_event::kTouchUpInside);
    EXPECT_TRUE(dialog->IsChecked());
    dialog->onSelect(nullptr, engine::control_event::kTouchUpInside);
    EXPECT_FALSE(dialog->IsChecked());
}

// ---- follow-ups

TEST_F(NoticeTest, AcceptedInvitationLooksUpThenJoinsTheRoom) {
    // The arguments split over the two steps: 11, 12 and 13 go into the lookup request, while 103
    // and 2 return in the last map info and in the call that shows the room. Distinct numbers make
    // a swapped argument visible.
    NoticePopUpUI* dialog = NoticePopUpUI::Load_Invite(layer_, 11, 12, 103, 2, "Ann", 13);
    dialog->retain();
    dialog->onBtn_ok(nullptr, engine::control_event::kTouchUpInside);
    EXPECT_EQ(services_.lobby.requests, (std::vector<std::string>{"GetInvitedRoomInfo 11 12 13"}));
    EXPECT_EQ(dialog->GetPending(), NoticePopUpUI::PENDING_INVITE_LOOKUP);
    Poll();
    EXPECT_EQ(dialog->GetPending(), NoticePopUpUI::PENDING_INVITE_LOOKUP) << "no reply yet";
    // The reply to the lookup starts the second request, which is answered by the room's own poll
    // and not by the lobby's.
    services_.lobby.poll.Reply(EServiceStatus::Succeeded);
    Poll();
    EXPECT_EQ(dialog->GetPending(), NoticePopUpUI::PENDING_JOIN_ROOM);
    services_.room.poll.Reply(EServiceStatus::Succeeded);
    Poll();
    EXPECT_TRUE(dialog->IsFinished());
    // 0 means joined; the failures further down read as other values.
    EXPECT_EQ(dialog->GetJoinResult(), 0);
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_EQ(flow_.calls, (std::vector<std::string>{"ShowGameRoomScene 103 2"}));
    // The join is sent first. The map is remembered and the invitation flag cleared after it, so
    // an unanswered join would not leave them behind.
    EXPECT_EQ(services_.room.requests,
              (std::vector<std::string>{"InvitedJoinRoom", "SetLastMapInfo 103 2", "SetInvited 0"}));
    dialog->release();
}

// Without energy no lookup is sent. The same dialog changes into kind 58 and stays up, so a first
// ok turns it into the warning and a second one finishes it.
TEST_F(NoticeTest, AnInvitationWithoutEnergyTurnsIntoTheWarning) {
    services_.account.energy = false;
    NoticePopUpUI* dialog = NoticePopUpUI::Load_Invite(layer_, 1, 2, 103, 2, "Ann", 3);
    dialog->retain();
    dialog->onBtn_ok(nullptr, engine::control_event::kTouchUpInside);
    EXPECT_TRUE(services_.lobby.requests.empty());
    EXPECT_EQ(dialog->GetKind(), 58);
    EXPECT_EQ(Description(dialog), Text("invite_energy_warning"));
    EXPECT_FALSE(dialog->IsFinished());
    dialog->onBtn_ok(nullptr, engine::control_event::kTouchUpInside);
    EXPECT_TRUE(dialog->IsFinished());
    EXPECT_EQ(dialog->getParent(), nullptr);
    dialog->release();
}

// One way for an accepted invitation to fail: at the lookup, or at the room with a given code.
struct JoinCase {
    bool lookupFound;
    int roomResult;  // the room's failure code (lookup found)
    int joinResult;
};

class NoticeJoinTest : public NoticeTest, public ::testing::WithParamInterface<JoinCase> {};

// A join result of 0 stands for success, so a failed lookup and a room failure with code 0 both
// become 1. A room code of 2 is kept as 2. No failure may show the room scene.
TEST_P(NoticeJoinTest, AFailureAlwaysReadsAsOne) {
    NoticePopUpUI* dialog = NoticePopUpUI::Load_Invite(layer_, 1, 2, 103, 2, "Ann", 3);
    dialog->retain();
    dialog->onBtn_ok(nullptr, engine::control_event::kTouchUpInside);
    services_.lobby.poll.Reply(GetParam().lookupFound ? EServiceStatus::Succeeded : EServiceStatus::Failed);
    Poll();
    // The join is requested only after a successful lookup, so there is no room reply to give when
    // the lookup failed.
    if (GetParam().lookupFound) {
        services_.room.poll.Reply(EServiceStatus::Failed, GetParam().roomResult);
        Poll();
    }
    EXPECT_TRUE(dialog->IsFinished());
    EXPECT_EQ(dialog->GetJoinResult(), GetParam().joinResult);
    EXPECT_TRUE(flow_.calls.empty());
    dialog->release();
}

INSTANTIATE_TEST_SUITE_P(Failures, NoticeJoinTest,
                         ::testing::Values(JoinCase{false, 0, 1}, JoinCase{true, 0, 1},
                                           JoinCase{true, 2, 2}));

TEST_F(NoticeTest, LogoutPassesOnlyOnTheReplyToItsOwnRequest) {
    // A done command left over from an earlier request, and a logout that sends nothing.
    services_.account.poll.Reply(EServiceStatus::Succeeded);
    services_.account.sends = false;
    NoticePopUpUI* dialog = Show(64);
    dialog->retain();
    dialog->onBtn_ok(nullptr, engine::control_event::kTouchUpInside);
    // The press resets the account poll exactly once, which wipes the success left over from
    // before. Without the reset the dialog would take that success for its own and go to the
    // login.
    EXPECT_EQ(services_.account.poll.resets, 1);
    Poll();
    EXPECT_EQ(dialog->GetPending(), NoticePopUpUI::PENDING_LOGOUT) << "a stale done command passes nothing";
    // Runs one second past the time-out, so the give-up has certainly been reached. The dialog
    // then closes without a scene change or a platform call.
    harness_.stepSeconds(NoticePopUpUI::kPollTimeout + 1.0);
    EXPECT_EQ(dialog->getParent(), nullptr) << "no reply: given up";
    EXPECT_TRUE(flow_.calls.empty());
    EXPECT_TRUE(services_.platform.calls.empty());
    dialog->release();
}

TEST_F(NoticeTest, ASuccessfulLogoutReturnsToTheLogin) {
    NoticePopUpUI* dialog = Show(64);
    dialog->retain();
    dialog->onBtn_ok(nullptr, engine::control_event::kTouchUpInside);
    // Has to come after the press: the press resets the poll, so a reply given earlier would be
    // wiped.
    services_.account.poll.Reply(EServiceStatus::Succeeded);
    Poll();
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_EQ(flow_.calls, (std::vector<std::string>{"ShowLoginScene"}));
    // The lobby state is dropped together with the account: platform, mail and friends are reset
    // once the logout has succeeded, so nothing of the old user remains for the next login.
    EXPECT_EQ(services_.platform.calls,
              (std::vector<std::string>{"LobbyInitialized 0", "DisconnectToLobbyServer"}));
    EXPECT_EQ(services_.account.requests, (std::vector<std::string>{"Logout", "Clear"}));
    EXPECT_EQ(services_.lobby.mailCleared, 1);
    EXPECT_EQ(services_.lobby.friendsCleared, 1);
    dialog->release();
}

// The result appears as a second notice that is a child of the dialog, and nothing is pending any
// more. Success depends on the kind, 65 leading to 71 and 70 to 73, while a failure of either
// leads to 74.
TEST_F(NoticeTest, LeavingShowsItsResultOnTheDialog) {
    struct Case {
        int kind;
        int status;
        int shown;
    };
    for (Case c : {Case{65, EServiceStatus::Succeeded, 71}, Case{65, EServiceStatus::Failed, 74},
                   Case{70, EServiceStatus::Succeeded, 73}, Case{70, EServiceStatus::Failed, 74}}) {
        NoticePopUpUI* dialog = Show(c.kind);
        dialog->onBtn_ok(nullptr, engine::control_event::kTouchUpInside);
        services_.account.poll.Reply(c.status);
        Poll();
        NoticePopUpUI* result = ChildNotice(dialog);
        ASSERT_NE(result, nullptr) << c.kind;
        EXPECT_EQ(result->GetKind(), c.shown) << c.kind;
        EXPECT_EQ(dialog->GetPending(), NoticePopUpUI::PENDING_NONE);
        // Also removes the result notice, which is a child of this dialog, so the rounds do not
        // pile up on the layer.
        dialog->removeFromParentAndCleanup(true);
    }
}

// Kind 66 waits for the platform before the account: status 2 moves on to the leave request,
// status 3 ends the wait and shows notice 74.
TEST_F(NoticeTest, PlatformWithdrawalGoesOnToTheLeaveOrReportsItsFailure) {
    NoticePopUpUI* dialog = Show(66);
    dialog->onBtn_ok(nullptr, engine::control_event::kTouchUpInside);
    // The status has not changed yet, so the dialog has to keep waiting.
    Poll();
    EXPECT_EQ(dialog->GetPending(), NoticePopUpUI::PENDING_HSP_WITHDRAW);
    services_.platform.hspStatus = 2;
    Poll();
    EXPECT_EQ(dialog->GetPending(), NoticePopUpUI::PENDING_LEAVE);
    EXPECT_EQ(services_.account.requests, (std::vector<std::string>{"HSPLeave m-77"}));
    // The dialog puts the status back to 0 once it has acted on it, so the 2 cannot be taken for
    // the reply to a later withdrawal.
    EXPECT_EQ(services_.platform.hspStatus, 0);

    // The first dialog is now waiting for its leave, no longer for the withdrawal, so the next
    // status concerns the new dialog.
    NoticePopUpUI* failing = Show(66);
    failing->onBtn_ok(nullptr, engine::control_event::kTouchUpInside);
    services_.platform.hspStatus = 3;
    Poll();
    EXPECT_EQ(failing->GetPending(), NoticePopUpUI::PENDING_NONE);
    ASSERT_NE(ChildNotice(failing), nullptr);
    EXPECT_EQ(ChildNotice(failing)->GetKind(), 74);
}

}  // namespace
