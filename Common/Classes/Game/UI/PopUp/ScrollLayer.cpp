/*
 * Keeps buttons inside a scroll view from reacting to touches outside its window or during a drag,
 * and hides rows that are scrolled out of sight. Collect records the buttons of each row with
 * their original geometry. When a touch begins, each button is either restored or collapsed to
 * zero extent for that touch point; a drag disables them all and the end of the touch enables them
 * again. update refreshes row visibility when the scroll offset changes. RefreshButtonList has to
 * be called after rows or buttons change, as the list does not follow the container.
 */
#include "Common/Classes/Game/UI/PopUp/ScrollLayer.h"

#include <cmath>

#include "Engine/Controls/ControlButton.h"
#include "Engine/Controls/ScrollView.h"
#include "Engine/Scene/TouchDispatcher.h"

namespace {

bool IsVertical(const engine::ScrollView* view) {
    return view->getDirection() == engine::ScrollViewDirection::Vertical;
}

// The origin is the node's position, that is where its anchor point lies, not its lower left
// corner, and the size is unscaled. Restoring therefore needs the saved anchor as well.
engine::Rect SavedRect(const engine::Node* node) {
    return engine::Rect(node->getPositionX(), node->getPositionY(), node->getContentSize().width,
                        node->getContentSize().height);
}

bool IsHorizontal(const engine::ScrollView* view) {
    return view->getDirection() == engine::ScrollViewDirection::Horizontal;
}

}  // namespace

ScrollLayer* ScrollLayer::create() {
    auto* layer = new ScrollLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

ScrollLayer::~ScrollLayer() {
    ClearButtons();
}

bool ScrollLayer::init() {
    return engine::Layer::init();
}

void ScrollLayer::onEnter() {
    engine::Layer::onEnter();
    registerWithTouchDispatcher();
    scheduleUpdate();
}

void ScrollLayer::registerWithTouchDispatcher() {
    engine::TouchDispatcher& dispatcher = engine::TouchDispatcher::getInstance();
    // The check prevents a second registration if the layer is already a delegate. The false
    // leaves touches unswallowed, so the view and its buttons still receive them.
    if (!dispatcher.hasDelegate(this)) dispatcher.addTargetedDelegate(this, 0, false);
}

void ScrollLayer::onExit() {
    // Done first, so that buttons leave with their saved geometry and not collapsed or disabled.
    Reset();
    unscheduleUpdate();
    engine::Layer::onExit();
    engine::TouchDispatcher::getInstance().removeDelegate(this);
}

// Balances the one retain Collect made for each recorded button.
void ScrollLayer::ClearButtons() {
    for (BUTTON_LIST& entry : m_buttons)
        for (engine::ControlButton* button : entry.buttons)
            button->release();
    m_buttons.clear();
}

// Looks only at the direct children of each row; RefreshButtonList searches the whole subtree.
void ScrollLayer::setScrollView(engine::ScrollView* view) {
    m_view = view;
    Collect(false);
}

void ScrollLayer::RefreshButtonList() {
    Collect(true);
}

// Rebuilds the list from scratch. It must run while the buttons have their full size, since the
// geometry of this moment is what later gets restored. buttons[i] and settings[i] belong together,
// so both are always pushed as a pair.
void ScrollLayer::Collect(bool deep) {
    ClearButtons();
    if (m_view == nullptr) return;
    engine::Node* container = m_view->getContainer();
    if (container == nullptr) return;
    for (engine::Node* row : container->getChildren()) {
        BUTTON_LIST entry;
        entry.row = row;
        if (deep) {
            collectButtonListOfChild(row, row, entry);
        } else {
            for (engine::Node* child : row->getChildren()) {
                auto* button = dynamic_cast<engine::ControlButton*>(child);
                if (button == nullptr) continue;
                auto saved = std::make_shared<BUTTON_SETTINGS>();
                saved->rect = SavedRect(button);
                saved->anchor = button->getAnchorPoint();
                // Keeps the pointer usable even if the row drops the button before the next
                // rebuild.
                button->retain();
                entry.buttons.push_back(button);
                entry.settings.push_back(saved);
            }
        }
        m_buttons.push_back(std::move(entry));
    }
    const std::size_t rows = container->getChildrenCount();
    const engine::Size size = container->getContentSize();
    // Rows are taken to be equally large: a content height of 600 with 5 rows gives 120 each. An
    // empty container keeps a zero size and avoids the division.
    m_rowSize = engine::Size();
    if (rows > 0) {
        const float n = static_cast<float>(rows);
        if (IsVertical(m_view)) m_rowSize = engine::Size(size.width, size.height / n);
        if (IsHorizontal(m_view)) m_rowSize = engine::Size(size.width / n, size.height);
    }
    UpdateItemVisible();
}

// Tests the node itself, then goes on into its children even below a button, so nested buttons are
// recorded too.
void ScrollLayer::collectButtonListOfChild(engine::Node* row, engine::Node* node, BUTTON_LIST& list) {
    if (node == nullptr) return;
    list.row = row;
    if (auto* button = dynamic_cast<engine::ControlButton*>(node)) {
        auto saved = std::make_shared<BUTTON_SETTINGS>();
        saved->rect = SavedRect(button);
        saved->anchor = button->getAnchorPoint();
        button->retain();
        list.buttons.push_back(button);
        list.settings.push_back(saved);
    }
    for (engine::Node* child : node->getChildren())
        collectButtonListOfChild(row, child, list);
}

void ScrollLayer::update(float) {
    if (m_view == nullptr) return;
    const engine::Vec2 offset = m_view->getContentOffset();
    // An unchanged offset means unchanged visibility, so idle frames cost only this comparison.
    if (offset == m_lastOffset) return;
    m_lastOffset = offset;
    UpdateItemVisible();
}

void ScrollLayer::UpdateItemVisible() {
    if (m_view == nullptr) return;
    const bool vertical = IsVertical(m_view);
    // A view that scrolls in neither single direction keeps its rows as they are.
    if (!vertical && !IsHorizontal(m_view)) return;
    const engine::Vec2 offset = m_view->getContentOffset();
    const engine::Size view = m_view->getViewSize();
    engine::Node* container = m_view->getContainer();
    if (container == nullptr) return;
    for (engine::Node* row : container->getChildren()) {
        if (row->getChildrenCount() == 0) continue;
        // Moves the row's position into the view's coordinates: a row at 300 with an offset of
        // -200 lies at 100.
        const float p = vertical ? row->getPositionY() + offset.y : row->getPositionX() + offset.x;
        const float r = vertical ? m_rowSize.height : m_rowSize.width;
        const float v = vertical ? view.height : view.width;
        row->setVisible(IsRowVisible(p, r, v));
    }
}

// Restores both axes, unlike RestoreButton, and undoes a drag's disabling as well.
void ScrollLayer::Reset() {
    for (BUTTON_LIST& entry : m_buttons) {
        for (std::size_t i = 0; i < entry.buttons.size(); ++i) {
            engine::ControlButton* button = entry.buttons[i];
            button->setTouchEnabled(true);
            button->setHighlighted(false);
            const BUTTON_SETTINGS& saved = *entry.settings[i];
            button->setContentSize(saved.rect.size);
            button->setAnchorPoint(saved.anchor);
            button->setPosition(saved.rect.origin);
        }
    }
}

// Puts back only the coordinate along the scroll axis, leaving the other one where it is now.
void ScrollLayer::RestoreButton(engine::ControlButton* button, const BUTTON_SETTINGS& saved, bool vertical) {
    button->setContentSize(saved.rect.size);
    if (vertical) {
        button->setPositionY(saved.rect.origin.y);
    } else {
        button->setPositionX(saved.rect.origin.x);
    }
    button->setAnchorPoint(saved.anchor);
}

// Leaves the button no extent along the scroll axis, so there is nothing to hit. The position is
// always computed from the saved values, so repeated collapsing does not drift: a saved y of 100
// with height 40 and scale 1 gives 80 each time.
void ScrollLayer::CollapseButton(engine::ControlButton* button, const BUTTON_SETTINGS& saved, bool vertical,
                                 float anchor) {
    const float w = saved.rect.size.width;
    const float h = saved.rect.size.height;
    if (vertical) {
        button->setContentSize(engine::Size(w, 0.0f));
        button->setAnchorPoint(engine::Vec2(saved.anchor.x, anchor));
        button->setPosition(
            engine::Vec2(button->getPositionX(), saved.rect.origin.y - h * button->getScaleY() / 2.0f));
    } else {
        button->setContentSize(engine::Size(0.0f, h));
        button->setAnchorPoint(engine::Vec2(anchor, saved.anchor.y));
        button->setPosition(
            engine::Vec2(saved.rect.origin.x - w * button->getScaleX() / 2.0f, button->getPositionY()));
    }
}

void ScrollLayer::FitButton(const BUTTON_LIST& entry, engine::ControlButton* button,
                            const BUTTON_SETTINGS& saved, const engine::Vec2& t) {
    const engine::Node* row = entry.row;
    const engine::Vec2 P = m_view->getPosition();
    const engine::Size S = m_view->getViewSize();
    const engine::Vec2 o = m_view->getContentOffset();
    const bool vertical = IsVertical(m_view);
    const bool ignoreAnchor = m_view->isIgnoreAnchorPointForPosition();
    // A disable left over from an earlier drag must not carry into this touch.
    button->setTouchEnabled(true);
    if (vertical) {
        const float a = ignoreAnchor ? 0.0f : S.height / 2.0f;
        // b and e are the row's lower and upper edges in view coordinates; b below 0 means that
        // the row sticks out at the bottom.
        const float b = row->getPositionY() + o.y;
        const float e = b + row->getContentSize().height * row->getScaleY();
        bool restore = false;
        float anchor = 0.0f;
        if (b < 0.0f) {
            // Only the lower edge matters for such a row. With the view centred on its position at
            // y 300 and 400 high, that edge is at 100: a touch at 120 restores the button, one at
            // 90 collapses it towards its top.
            restore = t.y > P.y - a;
            anchor = 1.0f;
        } else if (e <= S.height) {
            restore = P.y - S.height / 2.0f < t.y && t.y < P.y + S.height / 2.0f;
        } else {
            restore = P.y - a < t.y && t.y < P.y + a;
        }
        if (restore) {
            RestoreButton(button, saved, true);
        } else {
            CollapseButton(button, saved, true, anchor);
        }
    } else {
        const float l = row->getPositionX() + o.x;
        const float r = row->getPositionX() + row->getContentSize().width + o.x;
        bool restore = false;
        float anchor = 0.0f;
        // A row wholly inside is always restored. One cut off on the right needs a touch left of
        // the view's right edge: with P.x 50 and width 300, x 340 restores and x 360 collapses.
        // One cut off on the left needs a touch right of P.x.
        if (l >= 0.0f && r <= S.width) {
            restore = true;
        } else if (l >= 0.0f) {
            restore = t.x < P.x + S.width;
        } else {
            restore = t.x > P.x;
            anchor = 1.0f;
        }
        if (restore) {
            RestoreButton(button, saved, false);
        } else {
            CollapseButton(button, saved, false, anchor);
        }
    }
}

// Returns true even without a view, so that the later moves and the end of this touch are
// delivered too.
bool ScrollLayer::touchBegan(engine::Touch* touch) {
    m_touchStart = touch->getLocation();
    if (m_view == nullptr) return true;
    if (!IsVertical(m_view) && !IsHorizontal(m_view)) return true;
    for (const BUTTON_LIST& entry : m_buttons) {
        for (std::size_t i = 0; i < entry.buttons.size(); ++i) {
            FitButton(entry, entry.buttons[i], *entry.settings[i], m_touchStart);
        }
    }
    return true;
}

void ScrollLayer::touchMoved(engine::Touch* touch) {
    if (m_view == nullptr) return;
    const engine::Vec2 now = touch->getLocation();
    // Measured from where the touch began, not from the last move, so a slow drag adds up as well.
    // Fractions are cut off before the comparison, and reaching the threshold exactly counts as a
    // drag.
    const float travel = IsVertical(m_view) ? now.y - m_touchStart.y : now.x - m_touchStart.x;
    if (std::abs(static_cast<int>(travel)) < kDragThreshold) return;
    for (const BUTTON_LIST& entry : m_buttons) {
        for (engine::ControlButton* button : entry.buttons) {
            // Stays in force until the touch ends, even if the finger returns to its starting
            // point, so releasing after a drag does not press a button.
            button->setTouchEnabled(false);
            button->setHighlighted(false);
        }
    }
}

// The view first gets the final position as one more move. Only the enabled state is put back
// here; sizes stay as fitted until the next touch or Reset.
void ScrollLayer::touchEnded(engine::Touch* touch) {
    if (m_view != nullptr) m_view->touchMoved(touch);
    for (const BUTTON_LIST& entry : m_buttons)
        for (engine::ControlButton* button : entry.buttons)
            button->setTouchEnabled(true);
}
