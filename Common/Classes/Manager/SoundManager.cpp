#include "Common/Classes/Manager/SoundManager.h"

#include "Common/Classes/Manager/Sound.h"
#include "Engine/Platform/UserDefault.h"

namespace {

// SOUND_TYPE -> effect-registry index; -1 plays nothing.
constexpr int kEffectIndex[SOUND_TYPE_COUNT] = {
    0,  1,  2,  3,  15, 14, 8,  10, 7,  9,   // 0-9
    11, 8,  10, 12, 13, 16, 17, 18, 19, 20,  // 10-19
    21, 22, 25, 23, 24, 4,  5,  6,  29, 30,  // 20-29
    -1, 26, 27, 28, 31,                      // 30-34
};

// Registry effects of the generals' voices: 7 + i for i in 0..kDirectEffectCount - 1.
constexpr int kDirectEffectBase = 7;
constexpr int kDirectEffectCount = 7;

}  // namespace

int SoundManager::EffectIndexOf(int type) {
    if (type < 0 || type >= SOUND_TYPE_COUNT) return -1;
    return kEffectIndex[type];
}

void SoundManager::Destroy() {
    Clear();
    ReleaseSound();
}

void SoundManager::Clear() {
    ENGINE_ASSERT_GL_THREAD();
    m_bgmMute = false;
    m_effectMute = false;
    m_savedEffectVolume = 1.0f;
    Sound* sound = GetSound();
    sound->StopAllEffect();
    sound->StopBackground();
    sound->ReleaseAllSound();
}

void SoundManager::InitializeFromJSON(const std::string& path) {
    ENGINE_ASSERT_GL_THREAD();
    GetSound()->InitializeFromJSON(path);
    engine::UserDefault& settings = engine::UserDefault::getInstance();
    m_bgmMute = settings.getBoolForKey(kBgmMuteKey, false);
    SetEffectMute(settings.getBoolForKey(kEffectMuteKey, false));
}

void SoundManager::SaveSoundInfo() {
    engine::UserDefault& settings = engine::UserDefault::getInstance();
    settings.setBoolForKey(kEffectMuteKey, m_effectMute);
    settings.setBoolForKey(kBgmMuteKey, m_bgmMute);
    settings.flush();
}

void SoundManager::SetBGMType(int mode) {
    GetSound()->SetBGMType(mode);
}

void SoundManager::SetBGM(int type, bool force) {
    ENGINE_ASSERT_GL_THREAD();
    if (m_bgmMute) return;
    Sound* sound = GetSound();
    if (sound->GetPlayList().empty()) force = true;
    if (type >= SOUND_BGM_TITLE && type <= SOUND_BGM_INTRO) {
        sound->ClearPlayList();
        for (const BgmOrderList& record : sound->GetOrderList(static_cast<Sound::OrderList>(type - 1))) {
            sound->AddBGMPlayList(record.index);
        }
    }
    if (force) {
        sound->StopBackground();
        sound->PlayBackground();
    }
}

void SoundManager::StopBGM() {
    GetSound()->StopBackground();
}

void SoundManager::PlayEffectSound(int type) {
    if (m_effectMute) return;
    const int index = EffectIndexOf(type);
    if (index < 0) return;
    GetSound()->PlayEffect(index);
}

void SoundManager::PlayDirectEffectSoundByIndex(int i) {
    if (m_effectMute || i < 0 || i >= kDirectEffectCount) return;
    GetSound()->PlayEffect(kDirectEffectBase + i);
}

void SoundManager::PlayEffectSoundByEffectIndex(int index) {
    if (m_effectMute) return;
    GetSound()->PlayEffect(index);
}

void SoundManager::SetEffectMute(bool mute) {
    Sound* sound = GetSound();
    if (mute) {
        if (!m_effectMute) m_savedEffectVolume = sound->GetEffectVolume();
        sound->SetEffectVolume(0.0f);
    } else {
        sound->SetEffectVolume(m_savedEffectVolume);
    }
    m_effectMute = mute;
}
