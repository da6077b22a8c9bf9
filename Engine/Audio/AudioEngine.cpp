#include "Engine/Audio/AudioEngine.h"

#include <algorithm>
#include <cstdio>

#include "Engine/Base/Thread.h"

namespace engine {
namespace {

std::string number(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", v);
    return buffer;
}
std::string flag(bool b) {
    return b ? "true" : "false";
}
float clampVolume(float v) {
    return v != v ? 0.0f : std::min(1.0f, std::max(0.0f, v));
}  // NaN -> 0

}  // namespace

AudioEngine& AudioEngine::getInstance() {
    static AudioEngine instance;
    return instance;
}

void AudioEngine::end() {
    ENGINE_ASSERT_GL_THREAD();
    getInstance().reset();
}

void AudioEngine::reset() {
    musicPath_.clear();
    musicLoop_ = false;
    musicActive_ = false;
    musicPaused_ = false;
    musicVolume_ = 1.0f;
    effectsVolume_ = 1.0f;
    nextEffectId_ = 1;
    effects_.clear();
    preloaded_.clear();
    recording_.clear();
}

void AudioEngine::record(const char* name, std::vector<std::string> args) {
    recording_.push_back(AudioCall{name, std::move(args)});
}

std::vector<AudioCall> AudioEngine::takeRecording() {
    ENGINE_ASSERT_GL_THREAD();
    std::vector<AudioCall> out;
    out.swap(recording_);
    return out;
}

void AudioEngine::preloadBackgroundMusic(const std::string& path) {
    ENGINE_ASSERT_GL_THREAD();
    record("preloadBackgroundMusic", {path});
    preloaded_[path] = true;
}

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    ENGINE_ASSERT_GL_THREAD();
    record("playBackgroundMusic", {path, flag(loop)});
    musicPath_ = path;
    musicLoop_ = loop;
    musicActive_ = true;
    musicPaused_ = false;
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    ENGINE_ASSERT_GL_THREAD();
    record("stopBackgroundMusic", {flag(releaseData)});
    if (releaseData && !musicPath_.empty()) preloaded_.erase(musicPath_);
    musicActive_ = false;
    musicPaused_ = false;
}

void AudioEngine::pauseBackgroundMusic() {
    ENGINE_ASSERT_GL_THREAD();
    record("pauseBackgroundMusic");
    if (musicActive_) musicPaused_ = true;
}

void AudioEngine::resumeBackgroundMusic() {
    ENGINE_ASSERT_GL_THREAD();
    record("resumeBackgroundMusic");
    musicPaused_ = false;
}

void AudioEngine::rewindBackgroundMusic() {
    ENGINE_ASSERT_GL_THREAD();
    record("rewindBackgroundMusic");
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    return musicActive_ && !musicPaused_;
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    ENGINE_ASSERT_GL_THREAD();
    record("setBackgroundMusicVolume", {number(volume)});
    musicVolume_ = clampVolume(volume);
}

unsigned AudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    ENGINE_ASSERT_GL_THREAD();
    unsigned id = nextEffectId_++;
    if (nextEffectId_ == 0) nextEffectId_ = 1;
    record("playEffect", {path, flag(loop), number(pitch), number(pan), number(gain), std::to_string(id)});
    effects_[id] = Effect{path, loop, false};
    return id;
}

void AudioEngine::pauseEffect(unsigned id) {
    ENGINE_ASSERT_GL_THREAD();
    record("pauseEffect", {std::to_string(id)});
    auto it = effects_.find(id);
    if (it != effects_.end()) it->second.paused = true;
}

void AudioEngine::resumeEffect(unsigned id) {
    ENGINE_ASSERT_GL_THREAD();
    record("resumeEffect", {std::to_string(id)});
    auto it = effects_.find(id);
    if (it != effects_.end()) it->second.paused = false;
}

void AudioEngine::stopEffect(unsigned id) {
    ENGINE_ASSERT_GL_THREAD();
    record("stopEffect", {std::to_string(id)});
    effects_.erase(id);
}

void AudioEngine::pauseAllEffects() {
    ENGINE_ASSERT_GL_THREAD();
    record("pauseAllEffects");
    for (auto& e : effects_)
        e.second.paused = true;
}

void AudioEngine::resumeAllEffects() {
    ENGINE_ASSERT_GL_THREAD();
    record("resumeAllEffects");
    for (auto& e : effects_)
        e.second.paused = false;
}

void AudioEngine::stopAllEffects() {
    ENGINE_ASSERT_GL_THREAD();
    record("stopAllEffects");
    effects_.clear();
}

void AudioEngine::preloadEffect(const std::string& path) {
    ENGINE_ASSERT_GL_THREAD();
    record("preloadEffect", {path});
    preloaded_[path] = false;
}

void AudioEngine::unloadEffect(const std::string& path) {
    ENGINE_ASSERT_GL_THREAD();
    record("unloadEffect", {path});
    for (auto it = effects_.begin(); it != effects_.end();) {
        it = it->second.path == path ? effects_.erase(it) : std::next(it);
    }
    auto p = preloaded_.find(path);
    if (p != preloaded_.end() && !p->second) preloaded_.erase(p);
}

void AudioEngine::setEffectsVolume(float volume) {
    ENGINE_ASSERT_GL_THREAD();
    record("setEffectsVolume", {number(volume)});
    effectsVolume_ = clampVolume(volume);
}

bool AudioEngine::isEffectPlaying(unsigned id) const {
    auto it = effects_.find(id);
    return it != effects_.end() && !it->second.paused;
}

bool AudioEngine::isEffectPaused(unsigned id) const {
    auto it = effects_.find(id);
    return it != effects_.end() && it->second.paused;
}

bool AudioEngine::isPreloaded(const std::string& path) const {
    return preloaded_.count(path) != 0;
}

}  // namespace engine
