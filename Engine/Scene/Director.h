// The director: owns the running scene, the clock, the scheduler and the action manager, and stands in
// for the GL view (frame size, design resolution).
//
// The host calls mainLoop(dt) once per frame with the frame time (a fixed 1/45 s headless, real time in
// an interactive host). Nothing in the engine reads the wall clock. One frame does, in this order:
//   1. apply a scene change asked for between frames (so it is current for this whole frame, and what it
//      schedules on entering runs from this frame);
//   2. frame-start handlers (for example delivery of finished HTTP requests);
//   3. the scheduler: per-frame updates, then interval and one-shot timers;
//   4. the action manager;
//   5. post-action handlers (for example layout timelines);
//   6. apply a scene change asked for during this frame: asked during frame N, current from frame N+1;
//   7. drain the autorelease pool.
// While paused, steps 3-5 are skipped. While the animation is stopped, mainLoop only drains the pool.
//
// Drawing: nothing is drawn by the frame itself. renderFrame() draws the running scene as it stands,
// on request, through the renderer that the drawing library installs (Engine/Render); a host or a
// test that never asks for a frame pays nothing for drawing.
//
// Design resolution: 800 x 480, exact fit: the design space is stretched over the whole frame, x and y
// scaled separately. Window coordinates have their origin top-left (y down); design coordinates
// bottom-left (y up).
// GL thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "Engine/Base/Geometry.h"
#include "Engine/Scene/ActionManager.h"
#include "Engine/Scene/Scheduler.h"

namespace engine {

class Scene;
class TouchDispatcher;
struct Image;

// Draws a scene (null: none is running) into an image of width x height pixels, the design space
// stretched over it.
using FrameRenderer =
    std::function<bool(Scene* scene, const Size& designSize, int width, int height, Image& out)>;

class Director {
public:
    static Director& getInstance();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    // GL view stand-in.
    void setFrameSize(const Size& frameSize);
    const Size& getFrameSize() const { return frameSize_; }
    // Only exact fit is supported; the design size is normally kDesignSize.
    void setDesignResolutionSize(const Size& designSize);
    const Size& getDesignResolutionSize() const { return designSize_; }
    // The design size (what layouts use).
    Size getWinSize() const { return designSize_; }
    // The frame size in pixels.
    Size getWinSizeInPixels() const { return frameSize_; }
    Size getVisibleSize() const { return designSize_; }
    Vec2 getVisibleOrigin() const { return Vec2(); }
    // Window (pixels, y down) to design (y up), and back.
    Vec2 convertToGL(const Vec2& windowPoint) const;
    Vec2 convertToUI(const Vec2& designPoint) const;

    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    void setDisplayStats(bool show) { displayStats_ = show; }
    bool isDisplayStats() const { return displayStats_; }

    // Drawing. The renderer is kept by reset().
    void setFrameRenderer(FrameRenderer renderer) { frameRenderer_ = std::move(renderer); }
    bool hasFrameRenderer() const { return static_cast<bool>(frameRenderer_); }
    // Renders the current frame (the running scene as it stands now) at width x height pixels; 0 x 0
    // means the design resolution. False, with a warning, without a renderer or for a size that is
    // not positive or above 8192 pixels.
    bool renderFrame(Image& out, int width = 0, int height = 0);

    // Texture settings, stored for the texture code.
    void setPVRTextureKey(std::uint32_t k0, std::uint32_t k1, std::uint32_t k2, std::uint32_t k3) {
        pvrKey_ = {k0, k1, k2, k3};
    }
    const std::array<std::uint32_t, 4>& getPVRTextureKey() const { return pvrKey_; }
    void setPVRImagesHavePremultipliedAlpha(bool premultiplied) { pvrPremultiplied_ = premultiplied; }
    bool getPVRImagesHavePremultipliedAlpha() const { return pvrPremultiplied_; }

    // Scenes. Every change takes effect at the next frame boundary (see above); the director retains
    // the scenes it holds. The outgoing scene gets onExit and cleanup; the incoming one onEnter and
    // onEnterTransitionDidFinish.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    // Keeps the running scene on a stack (it gets onExit, not cleanup) and runs the given one.
    void pushScene(Scene* scene);
    // Returns to the scene below on the stack; with none, the same as end().
    void popScene();
    // Removes every scene; the host stops once this has taken effect.
    void end();
    Scene* getRunningScene() const { return runningScene_; }
    // The scene that will become current at the next frame boundary, if a change is pending.
    Scene* getNextScene() const { return pendingScene_; }
    bool isSceneChangePending() const { return pending_ != Pending::None; }
    bool hasEnded() const { return ended_; }

    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }
    void startAnimation() { animating_ = true; }
    void stopAnimation() { animating_ = false; }
    bool isAnimating() const { return animating_; }

    // Runs every purge handler (texture and sprite-frame caches register theirs).
    void purgeCachedData();

    // Handlers return an id for removal. They are kept by reset(): they belong to long-lived services.
    int addPurgeHandler(std::function<void()> handler);
    int addFrameStartHandler(std::function<void()> handler);
    int addPostActionsHandler(std::function<void(float)> handler);
    void removeHandler(int id);

    // One frame (see the order above).
    void mainLoop(float dt);
    // Frames run so far (the current frame's number while inside mainLoop, counting from 1).
    std::uint64_t getFrameCount() const { return frameCount_; }
    // Host time so far, the sum of every dt passed to mainLoop.
    double getTotalTime() const { return totalTime_; }
    // The dt of the current (or last) frame.
    float getDeltaTime() const { return deltaTime_; }
    bool isInFrame() const { return inFrame_; }

    Scheduler& getScheduler() { return scheduler_; }
    ActionManager& getActionManager() { return actionManager_; }
    TouchDispatcher& getTouchDispatcher();

    // Back to the start-up state (tests): scenes released without callbacks beyond onExit/cleanup,
    // timers, actions, touch and keypad delegates cleared, the pool drained, counters zeroed, frame
    // size 800 x 480, not paused, animating. Handlers are kept; clearHandlers() removes them.
    void reset();
    void clearHandlers();

private:
    Director();

    enum class Pending { None, Replace, Push, Pop, End };
    template <typename F>
    struct Handler {
        int id;
        F function;
    };

    void requestChange(Pending kind, Scene* scene);
    void applyPendingChange();
    void setRunningScene(Scene* scene, bool cleanupOld);

    Size frameSize_ = kDesignSize;
    Size designSize_ = kDesignSize;
    double animationInterval_ = 1.0 / 45.0;
    bool displayStats_ = false;
    std::array<std::uint32_t, 4> pvrKey_{};
    bool pvrPremultiplied_ = false;
    FrameRenderer frameRenderer_;

    Scene* runningScene_ = nullptr;
    std::vector<Scene*> sceneStack_;  // scenes below the running one (pushScene)
    Pending pending_ = Pending::None;
    Scene* pendingScene_ = nullptr;
    bool ended_ = false;
    bool paused_ = false;
    bool animating_ = true;
    bool inFrame_ = false;

    std::vector<Handler<std::function<void()>>> purgeHandlers_;
    std::vector<Handler<std::function<void()>>> frameStartHandlers_;
    std::vector<Handler<std::function<void(float)>>> postActionsHandlers_;
    int nextHandlerId_ = 1;

    std::uint64_t frameCount_ = 0;
    double totalTime_ = 0.0;
    float deltaTime_ = 0.0f;

    Scheduler scheduler_;
    ActionManager actionManager_;
};

}  // namespace engine
