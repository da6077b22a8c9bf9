// The container layer of a scroll view whose children are the rows of a list.
//
// It hides rows more than two row sizes outside the view, keeps the rows' buttons from reacting while
// the list is dragged (from 6 points of travel along the scroll axis), and, when a touch begins, gives
// the buttons of a row cut by the view's edge a hit area of no height (or width) unless the touch lies
// on the visible part, so that a touch outside the view never presses a row's button.
// The collected buttons are those in every row's subtree (RefreshButtonList) or the rows' direct
// children (setScrollView). GL thread only.
#pragma once

#include <memory>
#include <vector>

#include "Engine/Scene/Layer.h"

namespace engine {
class ControlButton;
class ScrollView;
}  // namespace engine

class ScrollLayer : public engine::Layer {
public:
    static constexpr int kDragThreshold = 6;

    struct BUTTON_SETTINGS {
        engine::Rect rect;  // origin: the button's position; size: its content size
        engine::Vec2 anchor;
    };
    struct BUTTON_LIST {
        engine::Node* row = nullptr;
        std::vector<std::shared_ptr<BUTTON_SETTINGS>> settings;
        std::vector<engine::ControlButton*> buttons;  // retained
    };

    static ScrollLayer* create();
    ~ScrollLayer() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void registerWithTouchDispatcher() override;

    // The view this layer is the container of (not retained). Collects the control buttons that are
    // direct children of the rows, computes the row size and the rows' visibility.
    void setScrollView(engine::ScrollView* view);
    engine::ScrollView* getScrollView() const { return m_view; }
    // Rebuilds the button list (every button in each row's subtree), the row size and the visibility.
    void RefreshButtonList();
    // Adds every control button of the node's subtree (the node first, depth first) to the list.
    void collectButtonListOfChild(engine::Node* row, engine::Node* node, BUTTON_LIST& list);

    void update(float dt) override;
    void UpdateItemVisible();
    // Every collected button: touch on, no highlight, its saved size, anchor and position.
    void Reset();

    bool touchBegan(engine::Touch* touch) override;
    void touchMoved(engine::Touch* touch) override;
    void touchEnded(engine::Touch* touch) override;
    void touchCancelled(engine::Touch*) override {}

    // Whether a row at that position (along the scroll axis, content offset added) is shown.
    static bool IsRowVisible(float position, float rowSize, float viewSize) {
        return position + 2.0f * rowSize > 0.0f && position < 2.0f * rowSize + viewSize;
    }

    const std::vector<BUTTON_LIST>& GetButtonList() const { return m_buttons; }
    const engine::Size& GetRowSize() const { return m_rowSize; }

private:
    ScrollLayer() = default;
    void Collect(bool deep);
    void ClearButtons();
    void RestoreButton(engine::ControlButton* button, const BUTTON_SETTINGS& saved, bool vertical);
    void CollapseButton(engine::ControlButton* button, const BUTTON_SETTINGS& saved, bool vertical,
                        float anchor);
    void FitButton(const BUTTON_LIST& entry, engine::ControlButton* button, const BUTTON_SETTINGS& saved,
                   const engine::Vec2& touch);

    engine::ScrollView* m_view = nullptr;
    engine::Vec2 m_lastOffset;
    engine::Size m_rowSize;
    std::vector<BUTTON_LIST> m_buttons;
    engine::Vec2 m_touchStart;
};
