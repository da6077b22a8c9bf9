// The audio engine: one background music track and any number of sound effects.
//
// This build plays through the headless device: nothing is heard, but the engine keeps the state a
// real device would have (the current track, playing or paused, the volumes, the live effect ids)
// and records every call with its arguments, so tests can check what the game asked for.
// GL thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace engine {

// One recorded call: the method name as in AudioEngine (e.g. "playEffect") and its arguments in
// order, as text (strings as given, bools "true"/"false", numbers in shortest decimal form).
struct AudioCall {
    std::string name;
    std::vector<std::string> args;
    bool operator==(const AudioCall& o) const { return name == o.name && args == o.args; }
};

class AudioEngine {
public:
    static AudioEngine& getInstance();
    // Stops everything and forgets preloaded sounds, volumes and the recording (shutdown, tests).
    static void end();

    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // Background music.
    void preloadBackgroundMusic(const std::string& path);
    // Replaces the current track, which starts from the beginning.
    void playBackgroundMusic(const std::string& path, bool loop = false);
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    // True while a track plays (false when stopped or paused).
    bool isBackgroundMusicPlaying() const;
    const std::string& currentBackgroundMusic() const { return musicPath_; }
    bool isBackgroundMusicLooping() const { return musicLoop_; }
    float getBackgroundMusicVolume() const { return musicVolume_; }
    // Clamped to 0..1.
    void setBackgroundMusicVolume(float volume);

    // Effects. playEffect returns the id of the new sound (never 0); ids are not reused.
    unsigned playEffect(const std::string& path, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);
    void pauseEffect(unsigned id);
    void resumeEffect(unsigned id);
    // An unknown or finished id is ignored (still recorded).
    void stopEffect(unsigned id);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    void preloadEffect(const std::string& path);
    // Stops the effects playing this file and forgets it.
    void unloadEffect(const std::string& path);
    float getEffectsVolume() const { return effectsVolume_; }
    void setEffectsVolume(float volume);

    // Live effects (playing or paused), for tests and diagnostics.
    bool isEffectPlaying(unsigned id) const;
    bool isEffectPaused(unsigned id) const;
    std::size_t liveEffectCount() const { return effects_.size(); }
    bool isPreloaded(const std::string& path) const;

    // The headless device's recording.
    const std::vector<AudioCall>& recording() const { return recording_; }
    // Returns the calls recorded so far and clears the recording.
    std::vector<AudioCall> takeRecording();

private:
    AudioEngine() = default;
    void reset();
    void record(const char* name, std::vector<std::string> args = {});

    struct Effect {
        std::string path;
        bool loop = false;
        bool paused = false;
    };

    std::string musicPath_;
    bool musicLoop_ = false;
    bool musicActive_ = false;  // started and not stopped
    bool musicPaused_ = false;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    unsigned nextEffectId_ = 1;
    std::map<unsigned, Effect> effects_;
    std::map<std::string, bool> preloaded_;  // path -> is music
    std::vector<AudioCall> recording_;
};

}  // namespace engine
