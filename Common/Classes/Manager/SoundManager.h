// The sound service every screen calls: effect numbers (SOUND_TYPE) mapped to registry effects, the
// background music by screen kind (SOUND_BGM_TYPE), and the two mute switches, persisted in the stored
// settings "BgmMute" and "EffectMute".
//
// Typical use: start-up loads the list and starts the title music,
//     SoundManager::Instance()->InitializeFromJSON("common/sound/soundlist.json");
//     SoundManager::Instance()->SetBGMType(1);
//     SoundManager::Instance()->SetBGM(SOUND_BGM_TITLE, true);
// and button handlers play SOUND_TYPE 0 (confirm), 1 (press) or 2 (cancel or close).
// GL thread only.
#pragma once

#include <string>

#include "Common/Classes/Util/Singleton.h"

// Effect numbers 0 to 34; see SoundManager::EffectIndexOf for the registry effect of each.
enum SOUND_TYPE {
    SOUND_CONFIRM = 0,
    SOUND_BUTTON = 1,
    SOUND_CANCEL = 2,
    SOUND_ROOM_ENTER = 3,
    SOUND_RESULT_WIN = 4,
    SOUND_RESULT_LOSE = 5,
    SOUND_TURN_ORDER = 9,
    SOUND_DICE_BOARD = 18,
    SOUND_DICE_PERFECT = 19,
    SOUND_DICE_NORMAL = 20,
    SOUND_FORTRESS_BUILT = 22,
    SOUND_CELL_ACTION = 23,
    SOUND_FORTRESS_COLOR = 24,
    SOUND_ALL_READY = 26,
    SOUND_NONE = 30,
    SOUND_WARP_CELL = 31,
    SOUND_LIBRARY_CELL = 32,
    SOUND_RECRUIT_CELL = 33,
    SOUND_AVATAR_STATE = 34,
    SOUND_TYPE_COUNT = 35,
};

enum SOUND_BGM_TYPE {
    SOUND_BGM_TITLE = 1,
    SOUND_BGM_LOBBY = 2,
    SOUND_BGM_GAME = 3,
    SOUND_BGM_INTRO = 4,
};

class SoundManager : public Singleton<SoundManager> {
public:
    static constexpr const char* kBgmMuteKey = "BgmMute";
    static constexpr const char* kEffectMuteKey = "EffectMute";
    static constexpr const char* kSoundListFile = "common/sound/soundlist.json";

    // Does nothing.
    void Initialize() override {}
    // Clear(), then deletes the global Sound (which shuts the audio engine down).
    void Destroy() override;

    // Both mute flags off, saved effect volume 1.0; stops all effects and the music; frees both
    // registries (the order lists and the play list stay, so music started later plays nothing until
    // the list is loaded again).
    void Clear();
    // Loads the sound list, then reads "BgmMute" into the BGM-mute flag and applies "EffectMute".
    void InitializeFromJSON(const std::string& path);
    // Stores both flags and flushes the settings.
    void SaveSoundInfo();

    void SetBGMType(int mode);
    // Nothing while the music is muted. Types 1 to 4 replace the play list with that type's order
    // list; other values keep it. Restarts the music when force is set or the old play list was empty;
    // otherwise the music that plays goes on.
    void SetBGM(int type, bool force);
    void StopBGM();

    // Nothing while effects are muted, for type 30 or for a type outside 0..34.
    void PlayEffectSound(int type);
    // Registry effect 7 + i for i in 0..6 (a general's voice); nothing otherwise or while muted.
    void PlayDirectEffectSoundByIndex(int i);
    // The registry effect with that index; nothing while muted.
    void PlayEffectSoundByEffectIndex(int index);

    // Muting saves the current effect volume (unless already muted) and sets the volume to 0; unmuting
    // restores the saved volume.
    void SetEffectMute(bool mute);
    bool IsEffectMute() const { return m_effectMute; }
    float GetSavedEffectVolume() const { return m_savedEffectVolume; }

    // The registry effect index of a SOUND_TYPE, or -1 when the type plays nothing.
    static int EffectIndexOf(int type);

    // Public: the options screen flips it itself; the foreground handler reads it.
    bool m_bgmMute = false;

private:
    friend class Singleton<SoundManager>;
    SoundManager() = default;

    bool m_effectMute = false;
    float m_savedEffectVolume = 1.0f;
};
