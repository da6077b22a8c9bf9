// The count-down a popup shows on the HUD while it waits for an answer. The HUD's count-down (read from
// "common/ccbi/Z_ingameUiCountdown.ccbi", loader "CountDownUI") derives from this class and installs its
// maker with SetFactory; without one a popup shows no count-down.
//
// At expiry the widget posts "CountDown" (types 0, 1, 4 and others) with a payload object it made for
// that post; GetExpiryPayload() returns that object, so that a popup can tell its own widget's expiry
// from another's.
// GL thread only.
#pragma once

#include <functional>

#include "Engine/Scene/Layer.h"

class CountDownWidget : public engine::Layer {
public:
    using Factory = std::function<CountDownWidget*()>;

    // Starts counting seconds for the player (-1: the current player) with a COUNTDOWNUITYPE.
    virtual void show(float seconds, int type, int player) = 0;
    // Stops and removes the widget (the decision was taken in time).
    virtual void hide() = 0;
    // The payload of the expiry post; null before the widget expired.
    virtual const engine::Ref* GetExpiryPayload() const = 0;
    // The widget counts for the popup of that close code: only that popup's close hides it.
    virtual void CountFor(int /*closeCode*/) {}

    // The maker of the widgets (autoreleased); an empty function removes it.
    static void SetFactory(Factory factory);
    static const Factory& GetFactory();
};
