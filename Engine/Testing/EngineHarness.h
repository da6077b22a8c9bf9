// The test harness: a clean engine for one test.
//
// Construct one at the start of a test (or hold one in a fixture): it marks the calling thread as the GL
// thread, resets the director, the notification centre, the stored settings, the file utilities, the
// sprite caches and the audio engine,
// points the resource root at the built assets and the writable directory at a fresh temporary folder.
// The destructor resets them again (tearing down the scenes) and removes the folder; a reference-counted
// object created during the test and still alive then fails the test, so leaks show in every test.
//
// Frames are stepped at the fixed host step (1/45 s). Touches are given in design coordinates and go
// through the same window conversion as the host's. Other areas add their own readers next to their code
// (label text, displayed frame, frame-lookup and audio recording) in namespace engine::testing.
// GL thread only.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "Engine/Audio/AudioEngine.h"
#include "Engine/Base/Geometry.h"
#include "Engine/Base/NotificationCenter.h"

namespace engine {

class Node;
class Scene;

namespace testing {

class EngineHarness {
public:
    EngineHarness();
    ~EngineHarness();
    EngineHarness(const EngineHarness&) = delete;
    EngineHarness& operator=(const EngineHarness&) = delete;

    static constexpr float kFrameTime = 1.0f / 45.0f;
    // Frames stepUntil runs at most unless told otherwise (one minute of game time).
    static constexpr int kDefaultFrameCap = 45 * 60;

    // The temporary writable directory (absolute, with a trailing '/').
    const std::string& writableDir() const { return writableDir_; }
    std::string resourceRoot() const;
    void setResourceRoot(const std::string& dir);

    // Asks the director to run the scene and steps one frame, so the scene is current on return.
    Scene* runScene(Scene* scene);
    Scene* runningScene() const;

    // Runs n frames of kFrameTime.
    void step(int frames = 1);
    // Runs frames until the predicate holds (checked before each frame) or the cap is reached.
    // Returns whether it held; framesRun (if given) receives the number of frames run.
    bool stepUntil(const std::function<bool()>& predicate, int maxFrames = kDefaultFrameCap,
                   int* framesRun = nullptr);
    // Runs frames until at least the given game time has passed.
    void stepSeconds(double seconds);

    // Touches at design coordinates (between frames, as the host delivers them).
    void touchBegan(const Vec2& design, int id = 0);
    void touchMoved(const Vec2& design, int id = 0);
    void touchEnded(const Vec2& design, int id = 0);
    void touchCancelled(const Vec2& design, int id = 0);
    // Began and ended at the same point, no frame in between.
    void tap(const Vec2& design, int id = 0);
    // Returns how many keypad delegates received the key.
    int backKey();

    // Looks up nodes under the running scene: a name anywhere below it, or a path of names from it
    // ("root/child/leaf", each step a direct child). nullptr when not found.
    Node* find(const std::string& nameOrPath) const;
    static Node* findByName(const Node* root, const std::string& name);
    static Node* findByPath(const Node* root, const std::string& path);
    // Visible, and every ancestor visible, up to a running scene.
    static bool isShown(const Node* node);

    // Notification recording (on from construction).
    const std::vector<NotificationCenter::PostRecord>& notifications() const;
    // Names of the recorded posts, in order.
    std::vector<std::string> notificationNames() const;
    void clearNotifications();

    // The audio calls recorded by the headless device since the last take (then cleared). Label text,
    // displayed frames and frame lookups are read with Engine/Sprites/SpriteTesting.h.
    std::vector<AudioCall> takeAudioCalls();

private:
    std::string writableDir_;
    std::size_t liveAtStart_ = 0;  // Ref::liveCount() once the engine was reset
};

}  // namespace testing
}  // namespace engine
