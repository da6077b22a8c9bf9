// The sound registry: background tracks and effects by number, read from one JSON sound list, the four
// background-music order lists, the play list and the two volumes. Every call goes to the engine's audio
// engine synchronously.
//
// The sound list ("common/sound/soundlist.json", plain JSON):
//   { "bgmorder":  { "title": [{"index": int, "level": int}, ...], "lobby": [...], "game": [...],
//                    "intro": [...] },
//     "soundlist": { "bgmlist":    [{"file": string, "index": int, "loop": bool}, ...],
//                    "effectlist": [{"file": string, "index": int, "loop": bool}, ...] } }
// The play list holds background "index" values and uses them as positions in the background registry,
// so the "bgmlist" indexes run 0, 1, 2, ... in array order. Effects are found by their "index" value.
// Loading appends: loading the list twice doubles every list, and lookups take the first match.
//
// GL thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Called by an audio backend when a background track has ended.
class SoundCallback {
public:
    virtual ~SoundCallback() = default;
    virtual void BGMEndedCallback() = 0;
};

// One record of an order list. The level is read from the file and used by nothing.
struct BgmOrderList {
    std::int32_t index = 0;
    std::int32_t level = 0;
};

struct BackgroundSoundNode {
    std::string path;  // full path of the file
    std::int32_t index = 0;
    bool loop = false;  // kept, not used by playback
};

struct EffectSoundNode {
    std::string path;
    std::int32_t index = 0;
    bool loop = false;
};

class Sound : public SoundCallback {
public:
    // The order lists, by SOUND_BGM_TYPE minus one.
    enum OrderList { kTitle = 0, kLobby = 1, kGame = 2, kIntro = 3, kOrderListCount = 4 };

    Sound() = default;
    // Frees the registries and shuts the engine's audio engine down.
    ~Sound() override;
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    // Stops the music (releasing its data) and all effects, then appends what the list holds. A missing
    // file or one that is not valid JSON loads nothing; a missing member leaves its list unchanged.
    void InitializeFromJSON(const std::string& path);
    // Registers a track (full path of file) and preloads it.
    void LoadBackground(const std::string& file, int index, bool loop);
    // Registers an effect: unloads it by its full path, then preloads it again.
    void LoadEffect(const std::string& file, int index, bool loop);

    // Preloads the first background node with that index; nothing when there is none.
    void SetBackground(int index);
    void AddBGMPlayList(int index);
    // From the start of the play list: plays registry position play list[0], looping when the music mode
    // word is non-zero. Nothing when the play list is empty or names no registered position.
    void PlayBackground();
    // Play position 0; stops the music without releasing its data.
    void StopBackground();
    // Advances to the next play-list entry (wrapping) and plays it looping, when the music mode word is
    // non-zero and the play list is not empty.
    void BGMEndedCallback() override;

    // Plays, without looping, the first effect with that index; nothing when there is none.
    void PlayEffect(int index);
    void StopAllEffect();
    // Clamped to 0..1; also sets the engine's effect volume.
    void SetEffectVolume(float volume);
    float GetEffectVolume() const { return m_effectVolume; }
    float GetBackgroundVolume() const { return m_backgroundVolume; }

    // Deletes every registry node (order lists and the play list stay).
    void ReleaseAllSound();

    void SetBGMType(int mode) { m_bgmType = mode; }
    int GetBGMType() const { return m_bgmType; }

    const std::vector<BgmOrderList>& GetOrderList(OrderList list) const { return m_orderLists[list]; }
    void ClearPlayList() { m_playList.clear(); }
    const std::vector<std::int32_t>& GetPlayList() const { return m_playList; }
    std::int32_t GetPlayPosition() const { return m_playPosition; }
    const std::vector<std::unique_ptr<BackgroundSoundNode>>& GetBackgrounds() const { return m_backgrounds; }
    const std::vector<std::unique_ptr<EffectSoundNode>>& GetEffects() const { return m_effects; }

private:
    // The background node at registry position play list[play position], or null when the play list is
    // empty or the entry is not a position of the registry (after ReleaseAllSound, for one).
    const BackgroundSoundNode* CurrentPlayListNode() const;
    void PlayCurrent(bool loop);

    std::vector<BgmOrderList> m_orderLists[kOrderListCount];
    std::int32_t m_bgmType = 0;
    float m_backgroundVolume = 1.0f;
    float m_effectVolume = 1.0f;
    std::vector<std::int32_t> m_playList;
    std::int32_t m_playPosition = 0;
    std::vector<std::unique_ptr<BackgroundSoundNode>> m_backgrounds;
    std::vector<std::unique_ptr<EffectSoundNode>> m_effects;
};

// The global Sound, created on first use.
Sound* GetSound();
// Deletes the current global Sound, if any, and creates a new one (the argument is not used).
void InitSound(bool unused = false);
// Deletes the global Sound and clears the pointer.
void ReleaseSound();
// True while a global Sound exists (does not create one).
bool HasSound();
