// Button titles and shadowed labels.
#include <gtest/gtest.h>

#include "Common/Classes/Util/LabelHelpers.h"
#include "Engine/Base/Ref.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Sprites/Label.h"

namespace {

// Created nodes are autoreleased: drain the pool at the end of each test, as the frame would.
class LabelHelpersTest : public ::testing::Test {
protected:
    void TearDown() override { engine::AutoreleasePool::getInstance().clear(); }
};

TEST_F(LabelHelpersTest, ButtonTitleForNormalDisabledAndHighlighted) {
    engine::ControlButton* button = engine::ControlButton::create();
    ASSERT_NE(button, nullptr);
    button->retain();
    button->setTitleForState("selected", engine::ControlState::Selected);
    SetControlButtonLabel(button, "Start");
    EXPECT_EQ(button->getTitleForState(engine::ControlState::Normal), "Start");
    EXPECT_EQ(button->getTitleForState(engine::ControlState::Disabled), "Start");
    EXPECT_EQ(button->getTitleForState(engine::ControlState::Highlighted), "Start");
    EXPECT_EQ(button->getTitleForState(engine::ControlState::Selected), "selected");
    SetControlButtonLabel(button, nullptr);
    EXPECT_EQ(button->getTitleForState(engine::ControlState::Normal), "Start");
    SetControlButtonLabel(nullptr, "ignored");
    button->release();
}

TEST_F(LabelHelpersTest, ShadowLabel) {
    engine::Label* label = engine::Label::createWithSystemFont("", "Arial", 12);
    ASSERT_NE(label, nullptr);
    label->retain();
    SetShadowLabel(label, "Hi", engine::Size(2, -2), 0.5f, 1.0f);
    EXPECT_EQ(label->getString(), "Hi");
    EXPECT_TRUE(label->isShadowEnabled());
    EXPECT_EQ(label->getShadowOffset(), engine::Size(2, -2));
    EXPECT_EQ(label->getShadowOpacity(), 0.5f);
    EXPECT_EQ(label->getShadowBlur(), 1.0f);
    SetShadowLabel(nullptr, "x", engine::Size(), 1, 0);
    label->release();
}

}  // namespace
