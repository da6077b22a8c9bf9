// The count-down of a choice made on the board (an artifice's target, a special cell's cell): the
// HUD's count-down widget read from "common/ccbi/Z_ingameUiCountdown.ccbi" with the loader "CountDownUI",
// put on the current player's panel and shown with type 4. When it runs out it posts "CountDown" with
// "4"; only this widget's own expiry (its payload object) ends the choice, as no choice.
//
// The count-down also counts the frame time it is given: when no widget can be shown (no panel node,
// no widget maker, no layout) it runs out by that clock, and a widget that has not reported its expiry
// kGraceSeconds after its time is taken as run out, so a choice never waits for ever. GL thread only.
#pragma once

#include <functional>

#include "Engine/Base/Ref.h"

struct _GAMEOBJECT_SET;
class CountDownWidget;

class ChoiceCountDown : public engine::Ref {
public:
    static constexpr int kType = 4;
    static constexpr const char* kNotification = "CountDown";
    static constexpr const char* kLayoutFile = "common/ccbi/Z_ingameUiCountdown.ccbi";
    static constexpr const char* kLoaderName = "CountDownUI";
    static constexpr float kGraceSeconds = 2.0f;

    using Expired = std::function<void()>;

    ChoiceCountDown() = default;
    ~ChoiceCountDown() override;
    ChoiceCountDown(const ChoiceCountDown&) = delete;
    ChoiceCountDown& operator=(const ChoiceCountDown&) = delete;

    // Starts counting seconds; onExpired runs once when the time is over (unless Stop came first). A
    // running count-down is stopped first.
    void Start(const _GAMEOBJECT_SET& objects, float seconds, Expired onExpired);
    // Stops observing, takes the widget off the panel and forgets the callback.
    void Stop();
    // Counts the frame time (the count-down's own clock).
    void Update(float dt);

    bool IsRunning() const { return m_running; }
    // The widget shown; null when the count-down counts by itself or is not running.
    CountDownWidget* GetWidget() const { return m_widget; }

private:
    void OnCountDown(engine::Ref* payload);
    void Expire();
    void DropWidget(bool hide);

    CountDownWidget* m_widget = nullptr;  // retained
    Expired m_expired;
    bool m_running = false;
    float m_left = 0.0f;
};
