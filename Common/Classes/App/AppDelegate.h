// The application delegate: how the engine starts, pauses, resumes and ends the game.
//
// Launch puts the director into its fixed configuration (800 x 480 exact fit, no statistics, the texture
// key from the deployment settings, premultiplied PVR textures), finishes or drops a resource patch that
// a kill interrupted, initialises the managers in the start-up order (the message manager with queued
// delivery, which starts the network layer), sets the 1/45 s frame interval and runs the login scene. Going
// to the background stops and pauses the director and the audio, posts "close_webview" and notes the time;
// coming back resumes them (the music stays stopped while it is muted) and hands the seconds spent away to
// the account. The destructor tears the managers down in the teardown order.
//
// Managers are slots by name: those whose classes exist are filled here (the platform and payment
// managers among them, made before any Java callback can arrive); the areas that build the others (the
// services, the downloader) fill their slots with SetManager before launch. An empty slot is skipped.
//
// The time away is measured on a monotonic millisecond clock (SetClock for tests), never negative.
// GL thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Engine/Host/Application.h"

class AppDelegate : public engine::Application {
public:
    using Step = std::function<void()>;
    using Clock = std::function<std::int64_t()>;  // milliseconds, monotonic

    // The start-up order (each slot's initialisation) and the teardown order (each slot's teardown).
    static const std::vector<std::string>& StartupOrder();
    static const std::vector<std::string>& TeardownOrder();
    // Fills (or, with empty steps, empties) a slot.
    static void SetManager(const std::string& name, Step initialize, Step teardown);
    static Step GetInitialize(const std::string& name);
    static Step GetTeardown(const std::string& name);
    // Puts back the slots of the managers built here and empties the others.
    static void ResetManagers();

    AppDelegate();
    ~AppDelegate() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    void SetClock(Clock clock) { m_clock = std::move(clock); }
    bool HasBackgroundStamp() const { return m_hasStamp; }

private:
    std::int64_t Now() const;

    Clock m_clock;
    std::int64_t m_backgroundStamp = 0;
    bool m_hasStamp = false;
};
