// Control buttons driven by injected touches: the events each gesture sends, states, priorities.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Controls/ControlButton.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Testing/EngineHarness.h"

using namespace engine;

namespace {

std::string eventName(ControlEvent e) {
    switch (e) {
        case control_event::kTouchDown:
            return "down";
        case control_event::kDragInside:
            return "dragInside";
        case control_event::kDragOutside:
            return "dragOutside";
        case control_event::kDragEnter:
            return "dragEnter";
        case control_event::kDragExit:
            return "dragExit";
        case control_event::kTouchUpInside:
            return "upInside";
        case control_event::kTouchUpOutside:
            return "upOutside";
        case control_event::kTouchCancel:
            return "cancel";
        default:
            return "?";
    }
}

class ControlButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = harness.runScene(Scene::create());
        button = ControlButton::create("OK", "Helvetica", 20);
        button->setPreferredSize(Size(100, 40));
        button->setPosition(Vec2(400, 240));  // spans x 350-450, y 220-260
        button->addHandler(control_event::kAll, [this](Ref* sender, ControlEvent e) {
            EXPECT_EQ(sender, button);
            events.push_back(eventName(e));
        });
        scene->addChild(button);
    }

    engine::testing::EngineHarness harness;
    Scene* scene = nullptr;
    ControlButton* button = nullptr;
    std::vector<std::string> events;
};

using Gesture = std::vector<std::pair<char, Vec2>>;  // 'b'egan, 'm'oved, 'e'nded, 'c'ancelled

struct GestureCase {
    const char* what;
    Gesture gesture;
    std::vector<std::string> events;
    bool highlightedAtEnd;
};

TEST_F(ControlButtonTest, GesturesSendTheirEvents) {
    const Vec2 in(400, 240), in2(420, 250), out(600, 240);
    const GestureCase cases[] = {
        {"tap", {{'b', in}, {'e', in}}, {"down", "upInside"}, false},
        {"drag inside", {{'b', in}, {'m', in2}, {'e', in2}}, {"down", "dragInside", "upInside"}, false},
        {"drag out and lift", {{'b', in}, {'m', out}, {'e', out}}, {"down", "dragExit", "upOutside"}, false},
        {"out and back in",
         {{'b', in}, {'m', out}, {'m', out}, {'m', in}, {'e', in}},
         {"down", "dragExit", "dragOutside", "dragEnter", "upInside"},
         false},
        {"cancelled", {{'b', in}, {'c', in}}, {"down", "cancel"}, false},
        {"touch outside", {{'b', out}, {'e', in}}, {}, false},
        {"held down", {{'b', in}, {'m', in2}}, {"down", "dragInside"}, true},
    };
    for (const GestureCase& c : cases) {
        SCOPED_TRACE(c.what);
        events.clear();
        for (const auto& [phase, point] : c.gesture) {
            switch (phase) {
                case 'b':
                    harness.touchBegan(point);
                    break;
                case 'm':
                    harness.touchMoved(point);
                    break;
                case 'e':
                    harness.touchEnded(point);
                    break;
                case 'c':
                    harness.touchCancelled(point);
                    break;
            }
        }
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(button->isHighlighted(), c.highlightedAtEnd);
        harness.touchCancelled(in);  // lift any finger still down
        harness.step();
    }
}

TEST_F(ControlButtonTest, DisabledOrHiddenButtonsIgnoreTouches) {
    button->setEnabled(false);
    harness.tap(Vec2(400, 240));
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(button->getState(), ControlState::Disabled);

    button->setEnabled(true);
    scene->setVisible(false);
    harness.tap(Vec2(400, 240));
    EXPECT_TRUE(events.empty()) << "a hidden ancestor hides the button";

    scene->setVisible(true);
    button->setTouchEnabled(false);
    harness.tap(Vec2(400, 240));
    EXPECT_TRUE(events.empty());

    button->setTouchEnabled(true);
    harness.tap(Vec2(400, 240));
    EXPECT_EQ(events, (std::vector<std::string>{"down", "upInside"}));
}

TEST_F(ControlButtonTest, DisablingWhileHeldDropsTheRestOfTheGesture) {
    harness.touchBegan(Vec2(400, 240));
    button->setEnabled(false);
    harness.touchMoved(Vec2(410, 240));
    harness.touchEnded(Vec2(410, 240));
    EXPECT_EQ(events, std::vector<std::string>{"down"});
}

TEST_F(ControlButtonTest, TheLowerPriorityValueGetsTheTouchFirstAndSwallowsIt) {
    ControlButton* top = ControlButton::create("Top", "Helvetica", 20);
    top->setPreferredSize(Size(100, 40));
    top->setPosition(Vec2(400, 240));
    top->setTouchPriority(-130);
    int topPresses = 0;
    top->addHandler(control_event::kTouchUpInside, [&](Ref*, ControlEvent) { ++topPresses; });
    scene->addChild(top);
    harness.tap(Vec2(400, 240));
    EXPECT_EQ(topPresses, 1);
    EXPECT_TRUE(events.empty());
}

TEST_F(ControlButtonTest, TitlesColoursAndBackgroundsFallBackToTheNormalState) {
    button->setTitleForState("Go", ControlState::Highlighted);
    button->setTitleColorForState(Color3B(1, 2, 3), ControlState::Normal);
    EXPECT_EQ(button->getTitleForState(ControlState::Disabled), "OK");
    EXPECT_EQ(button->getTitleForState(ControlState::Highlighted), "Go");
    EXPECT_EQ(button->getTitleColorForState(ControlState::Selected), Color3B(1, 2, 3));
    ASSERT_NE(button->getTitleLabel(), nullptr);
    EXPECT_EQ(button->getTitleLabel()->getString(), "OK");
    button->setHighlighted(true);
    EXPECT_EQ(button->getTitleLabel()->getString(), "Go");
    EXPECT_EQ(button->getContentSize(), Size(100, 40)) << "the preferred size";
    EXPECT_FALSE(button->setBackgroundSpriteFrameForState("no_such_frame.png", ControlState::Normal));
    EXPECT_EQ(button->getBackgroundSprite(), nullptr);
}

TEST_F(ControlButtonTest, HandlersCanBeRemovedByOwner) {
    int mine = 0;
    int owner = 0;
    button->addHandler(
        control_event::kTouchUpInside, [&](Ref*, ControlEvent) { ++mine; }, &owner);
    button->removeHandlers(&owner, control_event::kTouchUpInside);
    harness.tap(Vec2(400, 240));
    EXPECT_EQ(mine, 0);
    EXPECT_EQ(events.size(), 2u);
}

}  // namespace
