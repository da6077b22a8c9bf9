/*
 * Gives a test a clean engine and drives it by hand. Construction and destruction run the same
 * reset, and the count of live reference-counted objects taken after the first is compared with
 * the count after the second. Scenes, frames and touches go to the engine's singletons, so two
 * harnesses alive at once would disturb each other. Time moves when step() runs the director's
 * main loop; runScene, stepUntil and stepSeconds are built on it, while a touch by itself runs no
 * frame.
 */
#include "Engine/Testing/EngineHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "Engine/Audio/AudioEngine.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/Ref.h"
#include "Engine/Base/Thread.h"
#include "Engine/Layout/LayoutCache.h"
#include "Engine/Platform/FileUtils.h"
#include "Engine/Platform/UserDefault.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/TouchDispatcher.h"
#include "Engine/Sprites/SpriteTesting.h"

namespace engine::testing {

namespace {

// The build directory's assets win over the source directory's. The error_code overload turns an
// unreadable path into "not a directory" instead of an exception; with neither folder present the
// root is an empty string.
std::string defaultResourceRoot() {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (const char* build = std::getenv("MORVEL_BUILD_DIR")) {
        const fs::path dir = fs::path(build) / "assets";
        if (fs::is_directory(dir, ec)) return dir.string();
    }
    if (const char* source = std::getenv("MORVEL_SOURCE_DIR")) {
        const fs::path dir = fs::path(source) / "assets";
        if (fs::is_directory(dir, ec)) return dir.string();
    }
    return "";
}

// The director goes first, so the scenes are torn down before the settings, files and caches they
// may use are cleared.
void resetEngine() {
    Director::getInstance().reset();
    NotificationCenter::getInstance().reset();
    UserDefault::getInstance().reset();
    FileUtils::getInstance().reset();
    resetSpriteCaches();
    LayoutCache::getInstance().clear();
    AudioEngine::end();
}

void sendTouch(TouchPhase phase, const Vec2& design, int id) {
    const Vec2 window = Director::getInstance().convertToUI(design);
    TouchDispatcher::getInstance().handleTouches(phase, {TouchPoint{id, window}});
}

}  // namespace

EngineHarness::EngineHarness() {
    markGLThread();
    resetEngine();
    // mkdtemp writes the real name over the X's, so the pattern has to be a mutable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "morvel-test-XXXXXX").string();
    if (char* made = mkdtemp(pattern.data())) {
        writableDir_ = std::string(made) + "/";
    } else {
        logError("EngineHarness: cannot create a temporary directory");
    }
    // These settings come after resetEngine(), which resets the same objects and would undo them.
    FileUtils& files = FileUtils::getInstance();
    files.setResourceRoot(defaultResourceRoot());
    if (!writableDir_.empty()) files.setWritablePath(writableDir_);
    NotificationCenter::getInstance().setRecording(true);
    // Taken last, so objects that the setup itself leaves alive are not counted as leaks of the
    // test.
    liveAtStart_ = Ref::liveCount();
}

EngineHarness::~EngineHarness() {
    resetEngine();
    // Counted after the reset has released the scenes. With 12 objects at the start and 15 now, 3
    // are reported; the comparison also keeps the unsigned subtraction from wrapping when fewer
    // remain.
    const std::size_t live = Ref::liveCount();
    if (live > liveAtStart_) {
        ADD_FAILURE() << live - liveAtStart_
                      << " reference-counted object(s) created during the test are still alive after its "
                         "scene was torn down (leaked references)";
    }
    if (!writableDir_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(writableDir_, ec);
    }
}

std::vector<AudioCall> EngineHarness::takeAudioCalls() {
    return AudioEngine::getInstance().takeRecording();
}

std::string EngineHarness::resourceRoot() const {
    return FileUtils::getInstance().getResourceRoot();
}

void EngineHarness::setResourceRoot(const std::string& dir) {
    FileUtils::getInstance().setResourceRoot(dir);
}

Scene* EngineHarness::runScene(Scene* scene) {
    Director& director = Director::getInstance();
    if (director.getRunningScene()) {
        director.replaceScene(scene);
    } else {
        director.runWithScene(scene);
    }
    step(1);
    return director.getRunningScene();
}

Scene* EngineHarness::runningScene() const {
    return Director::getInstance().getRunningScene();
}

void EngineHarness::step(int frames) {
    for (int i = 0; i < frames; ++i)
        Director::getInstance().mainLoop(kFrameTime);
}

// A predicate that already holds runs no frame. It is tested once more than the frames run, so a
// cap of 3 allows up to four tests, the last one after the third frame.
bool EngineHarness::stepUntil(const std::function<bool()>& predicate, int maxFrames, int* framesRun) {
    int frames = 0;
    bool held = predicate();
    while (!held && frames < maxFrames) {
        step(1);
        ++frames;
        held = predicate();
    }
    if (framesRun) *framesRun = frames;
    return held;
}

void EngineHarness::stepSeconds(double seconds) {
    // The small margin keeps rounding in the summed frame times from costing an extra frame. At
    // 1/45 s a frame, 0.05 s takes three frames; zero or negative seconds take none.
    const double end = Director::getInstance().getTotalTime() + seconds - 1e-9;
    while (Director::getInstance().getTotalTime() < end)
        step(1);
}

void EngineHarness::touchBegan(const Vec2& design, int id) {
    sendTouch(TouchPhase::Began, design, id);
}

void EngineHarness::touchMoved(const Vec2& design, int id) {
    sendTouch(TouchPhase::Moved, design, id);
}

void EngineHarness::touchEnded(const Vec2& design, int id) {
    sendTouch(TouchPhase::Ended, design, id);
}

void EngineHarness::touchCancelled(const Vec2& design, int id) {
    sendTouch(TouchPhase::Cancelled, design, id);
}

void EngineHarness::tap(const Vec2& design, int id) {
    touchBegan(design, id);
    touchEnded(design, id);
}

int EngineHarness::backKey() {
    return TouchDispatcher::getInstance().dispatchBackKey();
}

Node* EngineHarness::findByName(const Node* root, const std::string& name) {
    if (!root) return nullptr;
    return root->findDescendantByName(name);
}

// Empty parts are skipped, so "/a//b/" finds the same node as "a/b". A missing child makes node
// null, which ends the loop.
Node* EngineHarness::findByPath(const Node* root, const std::string& path) {
    const Node* node = root;
    std::size_t begin = 0;
    while (node && begin <= path.size()) {
        const std::size_t slash = path.find('/', begin);
        const std::string part =
            path.substr(begin, slash == std::string::npos ? std::string::npos : slash - begin);
        if (!part.empty()) node = node->getChildByName(part);
        if (slash == std::string::npos) break;
        begin = slash + 1;
    }
    // A path without any names leaves node at root, which counts as not found.
    return node == root ? nullptr : const_cast<Node*>(node);
}

Node* EngineHarness::find(const std::string& nameOrPath) const {
    const Scene* scene = runningScene();
    if (!scene) return nullptr;
    // A slash changes the depth searched: "name" matches at any level, "/name" only a direct child
    // of the scene.
    if (nameOrPath.find('/') != std::string::npos) return findByPath(scene, nameOrPath);
    return findByName(scene, nameOrPath);
}

bool EngineHarness::isShown(const Node* node) {
    if (!node) return false;
    // The node without a parent decides the result by whether it is running, so a visible node in
    // a detached tree is not shown.
    for (const Node* n = node; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
        if (!n->getParent()) return n->isRunning();
    }
    return false;
}

const std::vector<NotificationCenter::PostRecord>& EngineHarness::notifications() const {
    return NotificationCenter::getInstance().recordedPosts();
}

std::vector<std::string> EngineHarness::notificationNames() const {
    std::vector<std::string> names;
    for (const auto& post : notifications())
        names.push_back(post.name);
    return names;
}

void EngineHarness::clearNotifications() {
    NotificationCenter::getInstance().clearRecordedPosts();
}

}  // namespace engine::testing
