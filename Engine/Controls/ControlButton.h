// A push button: a title label and a scale-9 background per control state.
//
// The title, title colour and background of a state fall back to the normal state's when the state has
// none of its own. The content size is the preferred size when one is set, else the larger of the
// title's size (plus margins) and the background's original size.
//
// Touches: touch down inside the button highlights it (kTouchDown); moving sends kDragEnter,
// kDragInside, kDragExit or kDragOutside and highlights the button exactly while the finger is inside;
// lifting sends kTouchUpInside or kTouchUpOutside; a cancelled touch sends kTouchCancel. A disabled,
// hidden or selected-and-moving button does not react.
// GL thread only.
#pragma once

#include <array>
#include <string>

#include "Engine/Controls/Control.h"

namespace engine {

class Label;
class Scale9Sprite;
class SpriteFrame;

class ControlButton : public Control {
public:
    // No title and no background.
    static ControlButton* create();
    // A system-font title.
    static ControlButton* create(const std::string& title, const std::string& fontName, float fontSize);
    // Takes the label as title label and the sprite as the normal background (either may be null).
    static ControlButton* create(Label* titleLabel, Scale9Sprite* background);
    static ControlButton* create(Scale9Sprite* background);
    ~ControlButton() override;

    bool init() override;

    void setTitleForState(const std::string& title, ControlState state);
    // The state's own title, else the normal one.
    const std::string& getTitleForState(ControlState state) const;
    const std::string& getCurrentTitle() const { return getTitleForState(getState()); }
    void setTitleColorForState(const Color3B& color, ControlState state);
    Color3B getTitleColorForState(ControlState state) const;
    // The label that shows the current title (the button creates a system-font one when none is given).
    void setTitleLabel(Label* label);
    Label* getTitleLabel() const { return titleLabel_; }
    void setTitleFont(const std::string& fontName, float fontSize);

    // The background of a state (retained). A null sprite clears the state's own background.
    void setBackgroundSpriteForState(Scale9Sprite* sprite, ControlState state);
    // Makes a scale-9 sprite of the frame (by name from the cache) for the state. False when missing.
    bool setBackgroundSpriteFrameForState(const std::string& frameName, ControlState state);
    bool setBackgroundSpriteFrameForState(SpriteFrame* frame, ControlState state);
    Scale9Sprite* getBackgroundSpriteForState(ControlState state) const;
    // The background shown now (null when the button has none).
    Scale9Sprite* getBackgroundSprite() const { return getBackgroundSpriteForState(getState()); }

    // A zero size means "from the title and background".
    void setPreferredSize(const Size& size);
    const Size& getPreferredSize() const { return preferredSize_; }
    void setMargins(float horizontal, float vertical);
    // Whether a pressed button grows by 10 % (shown as scale); off by default.
    void setZoomOnTouchDown(bool zoom) { zoomOnTouchDown_ = zoom; }
    bool getZoomOnTouchDown() const { return zoomOnTouchDown_; }

    bool isPushed() const { return pushed_; }

    void setEnabled(bool enabled) override;
    void setSelected(bool selected) override;
    void setHighlighted(bool highlighted) override;

    bool touchBegan(Touch* touch) override;
    void touchMoved(Touch* touch) override;
    void touchEnded(Touch* touch) override;
    void touchCancelled(Touch* touch) override;

protected:
    ControlButton() = default;
    void needsLayout() override;

private:
    std::array<std::string, kControlStateCount> titles_{};
    std::array<bool, kControlStateCount> hasTitle_{};
    std::array<Color3B, kControlStateCount> titleColors_{};
    std::array<bool, kControlStateCount> hasTitleColor_{};
    std::array<Scale9Sprite*, kControlStateCount> backgrounds_{};
    Label* titleLabel_ = nullptr;
    Size preferredSize_;
    float marginH_ = 12.0f;
    float marginV_ = 6.0f;
    bool zoomOnTouchDown_ = false;
    bool pushed_ = false;
};

}  // namespace engine
