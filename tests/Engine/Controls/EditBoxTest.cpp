// Edit boxes without a keyboard: typing, the maximum length, flags and the delegate.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Controls/EditBox.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Sprites/Scale9Sprite.h"
#include "Engine/Testing/EngineHarness.h"

using namespace engine;

namespace {

class Delegate : public EditBoxDelegate {
public:
    void editBoxEditingDidBegin(EditBox*) override { calls.push_back("began"); }
    void editBoxEditingDidEnd(EditBox* box) override { calls.push_back("ended:" + box->getText()); }
    void editBoxTextChanged(EditBox*, const std::string& text) override {
        calls.push_back("changed:" + text);
    }
    void editBoxReturn(EditBox* box) override { calls.push_back("return:" + box->getText()); }
    std::vector<std::string> calls;
};

class EditBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = harness.runScene(Scene::create());
        box = EditBox::create(Size(200, 40), Scale9Sprite::create());
        box->setPosition(Vec2(400, 240));
        box->setDelegate(&delegate);
        scene->addChild(box);
    }
    engine::testing::EngineHarness harness;
    Scene* scene = nullptr;
    EditBox* box = nullptr;
    Delegate delegate;
};

TEST_F(EditBoxTest, TypedTextIsCutToTheMaximumLengthInCharacters) {
    struct Case {
        int max;
        const char* typed;
        const char* kept;
    };
    const Case cases[] = {
        {8, "abcdefghij", "abcdefgh"},
        {8, "abc", "abc"},
        {0, "no limit at all", "no limit at all"},
        {3, "\xea\xb0\x80\xea\xb0\x81\xea\xb0\x82\xea\xb0\x83",
         "\xea\xb0\x80\xea\xb0\x81\xea\xb0\x82"},  // 4 Hangul
        {2, "a\xc3\xa9z", "a\xc3\xa9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        box->setText("");
        box->setMaxLength(c.max);
        box->typeText(c.typed);
        EXPECT_EQ(box->getText(), c.kept);
    }
}

TEST_F(EditBoxTest, TheDelegateHearsBeginChangeEndAndReturnInOrder) {
    box->setMaxLength(16);
    harness.tap(Vec2(400, 240));
    EXPECT_TRUE(box->isEditing()) << "a tap starts editing";
    box->typeText("coupon");
    box->typeText("coupon");  // no change: no call
    box->pressReturn();
    EXPECT_FALSE(box->isEditing());
    EXPECT_EQ(delegate.calls,
              (std::vector<std::string>{"began", "changed:coupon", "ended:coupon", "return:coupon"}));
    delegate.calls.clear();
    box->setText("from code");
    EXPECT_TRUE(delegate.calls.empty()) << "setText does not call the delegate";
    box->pressReturn();
    EXPECT_TRUE(delegate.calls.empty()) << "return without editing does nothing";
}

TEST_F(EditBoxTest, PlaceholderPasswordAndSettingsShowAsExpected) {
    box->setPlaceHolder("nickname");
    EXPECT_EQ(box->getDisplayedText(), "nickname");
    box->setInputFlag(EditBoxInputFlag::Password);
    box->setText(
        "s\xc3\xa9"
        "cret");
    EXPECT_EQ(box->getDisplayedText(), "******");
    box->setInputFlag(EditBoxInputFlag::Sensitive);
    EXPECT_EQ(box->getDisplayedText(),
              "s\xc3\xa9"
              "cret");
    box->setInputMode(EditBoxInputMode::EmailAddress);
    box->setReturnType(KeyboardReturnType::Done);
    EXPECT_EQ(box->getInputMode(), EditBoxInputMode::EmailAddress);
    EXPECT_EQ(box->getReturnType(), KeyboardReturnType::Done);
    EXPECT_EQ(box->getInputFlag(), EditBoxInputFlag::Sensitive);
}

TEST_F(EditBoxTest, ADisabledBoxCannotBeEdited) {
    box->setEnabled(false);
    harness.tap(Vec2(400, 240));
    box->typeText("x");
    EXPECT_FALSE(box->isEditing());
    EXPECT_EQ(box->getText(), "");
    EXPECT_TRUE(delegate.calls.empty());
}

}  // namespace
