// The generic alerts read from their shipped layouts: the timed text and picture alerts, the yes/no
// question, the confirmation message, the coupon input and the transition picture.
#include <gtest/gtest.h>

#include "Common/Classes/Game/UI/NoticePopUp/NoticePopUpUI.h"
#include "Common/Classes/Game/UI/PopUp/Alert/AlertPopUp_Image.h"
#include "Common/Classes/Game/UI/PopUp/Alert/AlertPopUp_Input.h"
#include "Common/Classes/Game/UI/PopUp/Alert/AlertPopUp_Text.h"
#include "Common/Classes/Game/UI/PopUp/IngamePopUpMessage.h"
#include "Common/Classes/Game/UI/PopUp/LoadingStatus.h"
#include "Common/Classes/Game/UI/PopUp/TwoButtonPopUp.h"
#include "Common/Classes/Game/UI/UITestSupport.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"
#include "Engine/Sprites/SpriteFrame.h"
#include "Engine/Sprites/SpriteTesting.h"

namespace {

// Checks how popups look, close and report their result once they are built from layout files. A
// test loads a popup with layer_ as owner, sets its text or options, attaches it where closing or
// timing matters, then steps time through the harness or calls a handler directly. Outcomes are
// read from the popup's state and from the notifications Posts returns, so the record is cleared
// just before the action under test. Read registers the wanted class for the reader, and its cast
// yields null when the root is of another type, hence the null check after a load.
template <typename T>
T* Read(const char* className, const char* file, engine::Node* owner) {
    engine::LayoutLoaderLibrary* library = engine::LayoutLoaderLibrary::create();
    library->registerClass<T>(className);
    engine::LayoutReader* reader = engine::LayoutReader::create(library);
    return dynamic_cast<T*>(reader->readNodeGraphFromFile(file, owner));
}

// The cast gives null when the named node is not a Label, so a wrong name or type shows up where
// the result is used.
engine::Label* LabelOf(engine::Node* root, const char* name) {
    return dynamic_cast<engine::Label*>(engine::testing::EngineHarness::findByName(root, name));
}

// Both helpers pass layer_ as the owner for the read, which does not put the popup on the layer; a
// test attaches it itself with setParentWithDefaultPosition.
class AlertsTest : public ui_test::ScreenTest {
protected:
    AlertPopUp_Text* TextAlert() {
        return Read<AlertPopUp_Text>("AlertPopUp_Text", "common/ccbi/AlertPopUp_Text.ccbi", layer_);
    }
    TwoButtonPopUp* Question() {
        return Read<TwoButtonPopUp>("TwoButtonPopUp", "common/ccbi/TwoButtonPopUp.ccbi", layer_);
    }
};

TEST_F(AlertsTest, TextAlertClosesAfterItsTime) {
    AlertPopUp_Text* alert = TextAlert();
    ASSERT_NE(alert, nullptr);
    alert->SetPopUp_AlertText("Fortress taken", 1.5f);
    alert->setParentWithDefaultPosition(layer_);
    EXPECT_EQ(engine::testing::labelText(LabelOf(alert, "_contentLabel")), "Fortress taken");
    // Cleared after attaching, so the list compared below holds nothing posted while the alert was
    // being set up.
    harness_.clearNotifications();
    harness_.stepSeconds(1.4);
    EXPECT_NE(alert->getParent(), nullptr);
    // 1.4 + 0.2 = 1.6 seconds, just past the 1.5 given above, while the check before it at 1.4
    // still finds the alert attached.
    harness_.stepSeconds(0.2);
    EXPECT_EQ(Posts("PopUp"), (std::vector<std::string>{"19"}));
}

TEST_F(AlertsTest, ArtificeEndClosesATextAlertEarlyAndItsTimerIsGoneAfterExit) {
    AlertPopUp_Text* alert = TextAlert();
    ASSERT_NE(alert, nullptr);
    // Closing takes the alert off its parent; this extra reference keeps it alive for the
    // getParent and hasObserver checks that follow.
    alert->retain();
    alert->SetPopUp_AlertText("text", 3.0f);
    alert->setParentWithDefaultPosition(layer_);
    harness_.step(2);
    harness_.clearNotifications();
    engine::NotificationCenter::getInstance().postNotification("ArtificeEnd");
    EXPECT_EQ(Posts("PopUp"), (std::vector<std::string>{"19"}));
    EXPECT_EQ(alert->getParent(), nullptr);
    EXPECT_FALSE(engine::NotificationCenter::getInstance().hasObserver(alert, "ArtificeEnd"));
    // Runs past the 3.0 second time without clearing the record, so the single post counted next
    // is the one ArtificeEnd caused.
    harness_.stepSeconds(4.0);
    EXPECT_EQ(Posts("PopUp").size(), 1u) << "the timer does not close it a second time";
    alert->release();
}

TEST_F(AlertsTest, TextAlertWithoutNotifyOnCloseClosesSilently) {
    AlertPopUp_Text* alert = TextAlert();
    ASSERT_NE(alert, nullptr);
    alert->SetNotifyOnClose(false);
    alert->SetPopUp_AlertText("text", 0.5f);
    alert->setParentWithDefaultPosition(layer_);
    harness_.clearNotifications();
    // Twice the alert's 0.5 seconds, so the empty list means a silent close and not an alert still
    // waiting.
    harness_.stepSeconds(1.0);
    EXPECT_TRUE(Posts("PopUp").empty());
    EXPECT_EQ(layer_->getChildrenCount(), 1u) << "only the count-down holder is left";
}

TEST_F(AlertsTest, PictureAlertKeepsTheLayoutPictureForAFrameNotInTheCache) {
    // Loaded first so that icon_navi_coin.png can be found by name; the other name in the loop
    // stands for a missing frame.
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("common/Atlas/icon_set.plist");
    for (const char* frame : {"no_such_frame.png", "icon_navi_coin.png"}) {
        auto* alert = Read<AlertPopUp_Image>("AlertPopUp_Image", "common/ccbi/AlertPopUp_Image.ccbi", layer_);
        ASSERT_NE(alert, nullptr);
        auto* picture = dynamic_cast<engine::Sprite*>(
            engine::testing::EngineHarness::findByName(alert, "_sImageAlertImage"));
        ASSERT_NE(picture, nullptr);
        // Taken before SetPopUp_ImageAlert, because it is the expected picture when the frame is
        // missing.
        const std::string before = engine::testing::displayedFrameName(picture);
        alert->SetPopUp_ImageAlert("Title", "Text", frame, 1.0f);
        // The std::string makes this compare characters; two const char pointers would compare
        // addresses.
        const std::string expected = std::string(frame) == "no_such_frame.png" ? before : frame;
        EXPECT_EQ(engine::testing::displayedFrameName(picture), expected) << frame;
        EXPECT_EQ(engine::testing::labelText(LabelOf(alert, "_tImageAlertTitle")), "Title");
    }
}

TEST_F(AlertsTest, QuestionAnswersThroughItsOwnNotificationNeverPopUp37) {
    for (bool ok : {true, false}) {
        TwoButtonPopUp* question = Question();
        ASSERT_NE(question, nullptr);
        // The answer is read after the question has closed, so the test holds its own reference
        // until the release at the end of the pass.
        question->retain();
        question->SetPopUp(0, "Use it?");
        question->setParentWithDefaultPosition(layer_);
        harness_.clearNotifications();
        if (ok) {
            question->onBtn_ok(nullptr, engine::control_event::kTouchUpInside);
        } else {
            question->onBtn_cancel(nullptr, engine::control_event::kTouchUpInside);
        }
        EXPECT_TRUE(Posts("PopUp").empty());
        // The question posts an object where the text alert posts a number, and the answer itself
        // is fetched with GetAnswer: 0 for OK, 1 for cancel.
        EXPECT_EQ(Posts("PopUp_TwoButton"), (std::vector<std::string>{"<object>"}));
        EXPECT_EQ(question->GetAnswer(), ok ? 0 : 1);
        EXPECT_EQ(flow_.holder->getChildrenCount(), 0u) << "its count-down is hidden";
        question->release();
    }
}

TEST_F(AlertsTest, QuestionTimesOutAsNo) {
    TwoButtonPopUp* question = Question();
    ASSERT_NE(question, nullptr);
    question->retain();
    // The third argument is the player the count-down is shown for, checked through
    // lastCountDownPlayer below.
    question->SetPopUp(0, "Use it?", 2);
    question->setParentWithDefaultPosition(layer_);
    EXPECT_EQ(flow_.lastCountDownPlayer, 2);
    harness_.clearNotifications();
    harness_.stepSeconds(9.9);
    EXPECT_NE(question->getParent(), nullptr);
    // 9.9 + 0.2 = 10.1 seconds in all, so the question has to close between those two points, with
    // the same answer 1 that cancel gives.
    harness_.stepSeconds(0.2);
    EXPECT_EQ(question->getParent(), nullptr);
    EXPECT_EQ(question->GetAnswer(), 1);
    EXPECT_EQ(Posts("PopUp_TwoButton").size(), 1u);
    EXPECT_TRUE(Posts("PopUp").empty());
    question->release();
}

TEST_F(AlertsTest, QuestionInATutorialHasNoCountDown) {
    // Set before the question is loaded and shown, so the whole set-up runs under this game type.
    flow_.gameType = 0;
    TwoButtonPopUp* question = Question();
    ASSERT_NE(question, nullptr);
    question->SetPopUp(0, "Use it?");
    question->setParentWithDefaultPosition(layer_);
    // Well beyond the 10.1 seconds by which the timed question has closed.
    harness_.stepSeconds(12.0);
    EXPECT_NE(question->getParent(), nullptr);
}

TEST_F(AlertsTest, QuestionModeOneHidesCancelAndTheCards) {
    TwoButtonPopUp* question = Question();
    ASSERT_NE(question, nullptr);
    // Mode 1 in place of the 0 used by the other questions; the visibility is settled by this
    // call, without attaching the popup.
    question->SetPopUp(1, "Notice");
    for (const char* name : {"_btnCancel", "_oldCardSprite", "_newCardSprite"}) {
        EXPECT_FALSE(engine::testing::EngineHarness::findByName(question, name)->isVisible()) << name;
    }
    EXPECT_TRUE(engine::testing::EngineHarness::findByName(question, "_btnOK")->isVisible());
}

TEST_F(AlertsTest, QuestionShowsTheOfferedArtificeBesideTheHeldOne) {
    TwoButtonPopUp* question = Question();
    ASSERT_NE(question, nullptr);
    auto find = [question](const char* name) {
        return engine::testing::EngineHarness::findByName(question, name);
    };
    question->SetArtifice(2, 5);
    EXPECT_TRUE(find("_changeNode")->isVisible());
    EXPECT_TRUE(find("_oldCardSprite")->isVisible());
    EXPECT_FALSE(find("_contentSprite")->isVisible());
    // The same question is reused, so a second argument of 0 has to undo the card pair shown by
    // the call before and bring the content picture back.
    question->SetArtifice(2, 0);
    EXPECT_FALSE(find("_changeNode")->isVisible());
    EXPECT_TRUE(find("_contentSprite")->isVisible());
}

TEST_F(AlertsTest, ConfirmationMessageIsDimmedAndAnswers) {
    struct Case {
        bool confirm;
        int answer;
    };
    for (Case c : {Case{true, 0}, Case{false, 1}}) {
        auto* message =
            Read<IngamePopUpMessage>("IngamePopUpMessage", "common/ccbi/IngamePopUpMessage.ccbi", layer_);
        ASSERT_NE(message, nullptr);
        message->retain();
        // Checked before SetPopUp and before attaching, so the dimming layer must already exist
        // after the load.
        EXPECT_NE(message->GetDimmingLayer(), nullptr);
        // With true as the last argument the cancel button shows and the centred confirm button
        // stays hidden.
        message->SetPopUp("Retry", "Play the stage again?", true);
        message->setParentWithDefaultPosition(layer_);
        EXPECT_TRUE(engine::testing::EngineHarness::findByName(message, "_cancelButton")->isVisible());
        EXPECT_FALSE(
            engine::testing::EngineHarness::findByName(message, "_confirmButtonCenter")->isVisible());
        harness_.clearNotifications();
        if (c.confirm) {
            message->onConfirm(nullptr, engine::control_event::kTouchUpInside);
        } else {
            message->onCancel(nullptr, engine::control_event::kTouchUpInside);
        }
        // Both buttons post the same 63, so a listener has to ask GetAnswer which one was pressed.
        EXPECT_EQ(Posts("PopUp"), (std::vector<std::string>{"63"}));
        EXPECT_EQ(message->GetAnswer(), c.answer);
        message->release();
    }
}

TEST_F(AlertsTest, CouponInputBuildsItsEditBoxOnceItsTimelineEnded) {
    AlertPopUp_Input* input = AlertPopUp_Input::Load(layer_);
    ASSERT_NE(input, nullptr);
    // Load takes the layer but does not attach the input, so the test adds it; the edit box is
    // still null at this point.
    layer_->addChild(input);
    EXPECT_EQ(input->GetEditBox(), nullptr);
    harness_.stepSeconds(0.5);
    engine::EditBox* box = input->GetEditBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getMaxLength(), 16);
    EXPECT_EQ(box->getInputFlag(), engine::EditBoxInputFlag::Sensitive);
    EXPECT_EQ(box->getReturnType(), engine::KeyboardReturnType::Done);
    // 21 letters against a limit of 16: A to P stay, Q to U are dropped.
    box->typeText("ABCDEFGHIJKLMNOPQRSTU");
    EXPECT_EQ(box->getText(), "ABCDEFGHIJKLMNOP");
}

TEST_F(AlertsTest, CouponInputBackKeyCancelsUnlessASystemMessageIsShown) {
    AlertPopUp_Input* input = AlertPopUp_Input::Load(layer_);
    ASSERT_NE(input, nullptr);
    layer_->addChild(input);
    // This flag is static and shared. The blocked press comes first, because a cancel already made
    // would hide whether the flag had any effect, and clearing it afterwards also keeps it from
    // reaching later tests.
    NoticePopUpUI::isExistSystemMessage = true;
    input->keyBackClicked();
    EXPECT_FALSE(input->IsCancel());
    NoticePopUpUI::isExistSystemMessage = false;
    input->keyBackClicked();
    EXPECT_TRUE(input->IsCancel());
    EXPECT_FALSE(input->IsOK());
}

TEST_F(AlertsTest, CouponResultTextByCode) {
    struct Case {
        int code;
        const char* key;
    };
    // Code 7 has no text of its own: its label is expected to be visible but empty.
    for (Case c : {Case{0, "coupon_msg_success"}, Case{1, "coupon_msg_invalid"}, Case{2, "coupon_msg_limit"},
                   Case{3, "coupon_msg_used"}, Case{7, nullptr}}) {
        AlertPopUp_Input* input = AlertPopUp_Input::Load(layer_);
        ASSERT_NE(input, nullptr);
        input->SetText(static_cast<_CouponError>(c.code));
        engine::Label* result = LabelOf(input, "_tResultText");
        EXPECT_TRUE(result->isVisible());
        // The expected text is looked up by key, so rewording a message does not break the test; a
        // null key skips the lookup.
        EXPECT_EQ(result->getString(), c.key != nullptr ? TextManager::Instance()->GetText(c.key) : "")
            << c.code;
        EXPECT_FALSE(engine::testing::EngineHarness::findByName(input, "_btnOK")->isVisible());
    }
}

TEST_F(AlertsTest, TransitionPictureHidesAnEmptyTipAndShowsTheBackLayerOnlyWhenAsked) {
    for (bool back : {true, false}) {
        LoadingStatus* status = LoadingStatus::Load(layer_);
        ASSERT_NE(status, nullptr);
        status->Setloading("common/loading/loading_01.png", "", back);
        EXPECT_FALSE(status->GetTipBoard()->isVisible());
        EXPECT_EQ(status->GetBackLayer()->isVisible(), back);
        // A second call on the same object, now with a tip, shows that the board hidden for the
        // empty one comes back.
        status->Setloading("", "A tip", back);
        EXPECT_TRUE(status->GetTipBoard()->isVisible());
    }
}

}  // namespace
