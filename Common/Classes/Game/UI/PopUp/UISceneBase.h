// A page that slides in from the right edge of the window and out again (0.33 s each way) and reports the
// end of each slide to its owner (16 open ended, 17 close ended).
// GL thread only.
#pragma once

#include "Common/Classes/Game/UI/PopUp/UIPageBase.h"

namespace engine {
class Action;
}

class UISceneBase : public UIPageBase {
public:
    static constexpr float kSlideSeconds = 0.33f;

    ~UISceneBase() override;

    // Does nothing here.
    void Callback(CallbackType code, engine::Ref* object) override;
    // Does nothing here; pages start their content.
    virtual void Open() {}

    // From x = the window's width to (0, 0) with back-in easing; a close slide under way keeps running.
    void DoOpen();
    // Stops every running action, then moves to (window width, 0).
    void DoClose();

    SCENEINDEX GetSceneIndex() const { return m_sceneIndex; }
    void SetSceneIndex(SCENEINDEX index) { m_sceneIndex = index; }
    engine::Action* GetOpenAction() const { return m_openAction; }
    engine::Action* GetCloseAction() const { return m_closeAction; }

protected:
    UISceneBase() = default;
    void open_action_end();
    void close_action_end();

private:
    engine::Action* m_openAction = nullptr;   // retained while it runs
    engine::Action* m_closeAction = nullptr;  // retained while it runs
    SCENEINDEX m_sceneIndex = SCENEINDEX_NONE;
};
