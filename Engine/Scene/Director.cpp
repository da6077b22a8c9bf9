#include "Engine/Scene/Director.h"
#include "Engine/Base/Context.h"

#include <algorithm>

#include "Engine/Base/Log.h"
#include "Engine/Base/Thread.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/TouchDispatcher.h"

namespace engine {

Director& Director::getInstance() {
    // One per context, never destroyed: nodes released by static destructors elsewhere must still find it.
    static ContextLocal<Director*> instances;
    Director*& instance = instances.get();
    if (instance == nullptr) instance = new Director();
    return *instance;
}

Director::Director() = default;

TouchDispatcher& Director::getTouchDispatcher() {
    return TouchDispatcher::getInstance();
}

void Director::setFrameSize(const Size& frameSize) {
    if (frameSize.width <= 0 || frameSize.height <= 0) {
        logWarning("Director::setFrameSize: invalid size %gx%g ignored", frameSize.width, frameSize.height);
        return;
    }
    frameSize_ = frameSize;
}

void Director::setDesignResolutionSize(const Size& designSize) {
    if (designSize.width <= 0 || designSize.height <= 0) {
        logWarning("Director::setDesignResolutionSize: invalid size %gx%g ignored", designSize.width,
                   designSize.height);
        return;
    }
    designSize_ = designSize;
}

Vec2 Director::convertToGL(const Vec2& windowPoint) const {
    const float sx = designSize_.width / frameSize_.width;
    const float sy = designSize_.height / frameSize_.height;
    return Vec2(windowPoint.x * sx, (frameSize_.height - windowPoint.y) * sy);
}

Vec2 Director::convertToUI(const Vec2& designPoint) const {
    const float sx = frameSize_.width / designSize_.width;
    const float sy = frameSize_.height / designSize_.height;
    return Vec2(designPoint.x * sx, frameSize_.height - designPoint.y * sy);
}

bool Director::renderFrame(Image& out, int width, int height) {
    ENGINE_ASSERT_GL_THREAD();
    if (width == 0 && height == 0) {
        width = static_cast<int>(designSize_.width);
        height = static_cast<int>(designSize_.height);
    }
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
        logWarning("Director::renderFrame: invalid size %dx%d", width, height);
        return false;
    }
    if (!frameRenderer_) {
        logWarning("Director::renderFrame: no renderer is installed");
        return false;
    }
    return frameRenderer_(runningScene_, designSize_, width, height, out);
}

// Scenes.

void Director::requestChange(Pending kind, Scene* scene) {
    ENGINE_ASSERT_GL_THREAD();
    if ((kind == Pending::Replace || kind == Pending::Push) && !scene) {
        logWarning("Director: null scene ignored");
        return;
    }
    if (pending_ != Pending::None)
        logWarning("Director: a scene change is already pending; the newer request replaces it");
    if (scene) scene->retain();
    if (pendingScene_) pendingScene_->release();
    pendingScene_ = scene;
    pending_ = kind;
}

void Director::runWithScene(Scene* scene) {
    if (runningScene_) {
        logWarning("Director::runWithScene: a scene is already running; replacing it");
    }
    requestChange(Pending::Replace, scene);
}

void Director::replaceScene(Scene* scene) {
    requestChange(Pending::Replace, scene);
}

void Director::pushScene(Scene* scene) {
    requestChange(Pending::Push, scene);
}

void Director::popScene() {
    requestChange(sceneStack_.empty() ? Pending::End : Pending::Pop, nullptr);
}

void Director::end() {
    requestChange(Pending::End, nullptr);
}

void Director::setRunningScene(Scene* scene, bool cleanupOld) {
    Scene* old = runningScene_;
    if (old) {
        old->onExit();
        if (cleanupOld) {
            old->cleanup();
            old->release();
        }
    }
    runningScene_ = scene;
    if (scene) {
        scene->onEnter();
        scene->onEnterTransitionDidFinish();
    }
}

void Director::applyPendingChange() {
    if (pending_ == Pending::None) return;
    const Pending kind = pending_;
    Scene* scene = pendingScene_;  // the pending reference becomes the running one
    pending_ = Pending::None;
    pendingScene_ = nullptr;
    switch (kind) {
        case Pending::Replace:
            ended_ = false;
            setRunningScene(scene, true);
            break;
        case Pending::Push:
            ended_ = false;
            if (runningScene_) sceneStack_.push_back(runningScene_);
            setRunningScene(scene, false);
            break;
        case Pending::Pop: {
            if (sceneStack_.empty()) {
                setRunningScene(nullptr, true);
                ended_ = true;
                break;
            }
            Scene* below = sceneStack_.back();
            sceneStack_.pop_back();
            setRunningScene(below, true);
            break;
        }
        case Pending::End:
            setRunningScene(nullptr, true);
            while (!sceneStack_.empty()) {
                Scene* below = sceneStack_.back();
                sceneStack_.pop_back();
                below->cleanup();
                below->release();
            }
            ended_ = true;
            break;
        case Pending::None:
            break;
    }
}

// Handlers.

int Director::addPurgeHandler(std::function<void()> handler) {
    const int id = nextHandlerId_++;
    purgeHandlers_.push_back({id, std::move(handler)});
    return id;
}

int Director::addFrameStartHandler(std::function<void()> handler) {
    const int id = nextHandlerId_++;
    frameStartHandlers_.push_back({id, std::move(handler)});
    return id;
}

int Director::addPostActionsHandler(std::function<void(float)> handler) {
    const int id = nextHandlerId_++;
    postActionsHandlers_.push_back({id, std::move(handler)});
    return id;
}

void Director::removeHandler(int id) {
    auto byId = [id](const auto& h) { return h.id == id; };
    purgeHandlers_.erase(std::remove_if(purgeHandlers_.begin(), purgeHandlers_.end(), byId),
                         purgeHandlers_.end());
    frameStartHandlers_.erase(std::remove_if(frameStartHandlers_.begin(), frameStartHandlers_.end(), byId),
                              frameStartHandlers_.end());
    postActionsHandlers_.erase(std::remove_if(postActionsHandlers_.begin(), postActionsHandlers_.end(), byId),
                               postActionsHandlers_.end());
}

void Director::clearHandlers() {
    purgeHandlers_.clear();
    frameStartHandlers_.clear();
    postActionsHandlers_.clear();
}

namespace {

// Calls, in order, each handler that was registered when the call began and is still registered when
// its turn comes (a handler may remove others, or add some, which wait for the next call). Ids grow
// with each registration, so a list is in id order and the handlers of the call are those up to the
// last id it began with: the list is walked by id, without copying it.
template <typename List, typename... Args>
void runHandlers(const List& list, Args... args) {
    if (list.empty()) return;
    const int last = list.back().id;
    int done = 0;  // ids start at 1
    while (true) {
        auto it = std::upper_bound(list.begin(), list.end(), done,
                                   [](int id, const auto& handler) { return id < handler.id; });
        if (it == list.end() || it->id > last) return;
        done = it->id;
        const auto function = it->function;  // the handler may remove itself while it runs
        function(args...);
    }
}

}  // namespace

void Director::purgeCachedData() {
    ENGINE_ASSERT_GL_THREAD();
    runHandlers(purgeHandlers_);
}

// The frame.

void Director::mainLoop(float dt) {
    ENGINE_ASSERT_GL_THREAD();
    if (dt < 0.0f) dt = 0.0f;
    if (!animating_) {
        AutoreleasePool::getInstance().clear();
        return;
    }
    // A change asked between frames is applied before the frame begins, so what the new scene schedules
    // in onEnter counts this whole frame, as if it had been scheduled between frames.
    applyPendingChange();
    ++frameCount_;
    totalTime_ += dt;
    deltaTime_ = dt;
    scheduler_.beginFrame();
    actionManager_.beginFrame();
    inFrame_ = true;
    runHandlers(frameStartHandlers_);
    if (!paused_) {
        scheduler_.update(dt);
        actionManager_.update(dt);
        runHandlers(postActionsHandlers_, dt);
    }
    inFrame_ = false;
    applyPendingChange();  // asked during this frame
    AutoreleasePool::getInstance().clear();
}

void Director::reset() {
    ENGINE_ASSERT_GL_THREAD();
    if (pendingScene_) pendingScene_->release();
    pendingScene_ = nullptr;
    pending_ = Pending::None;
    if (runningScene_) {
        Scene* scene = runningScene_;
        runningScene_ = nullptr;
        scene->onExit();
        scene->cleanup();
        scene->release();
    }
    while (!sceneStack_.empty()) {
        Scene* below = sceneStack_.back();
        sceneStack_.pop_back();
        below->cleanup();
        below->release();
    }
    actionManager_.removeAllActions();
    scheduler_.unscheduleAll();
    TouchDispatcher::getInstance().reset();
    AutoreleasePool::getInstance().clear();
    frameSize_ = kDesignSize;
    designSize_ = kDesignSize;
    animationInterval_ = 1.0 / 45.0;
    displayStats_ = false;
    ended_ = false;
    paused_ = false;
    animating_ = true;
    inFrame_ = false;
    frameCount_ = 0;
    totalTime_ = 0.0;
    deltaTime_ = 0.0f;
}

}  // namespace engine
