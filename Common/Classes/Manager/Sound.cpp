#include "Common/Classes/Manager/Sound.h"

#include <rapidjson/document.h>
#include <algorithm>

#include "Common/Classes/Util/FileUtils.h"
#include "Engine/Audio/AudioEngine.h"
#include "Engine/Base/JsonReader.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/Thread.h"
#include "Engine/Platform/FileUtils.h"

namespace {

Sound* g_sound = nullptr;

// The full path of a shipped file; the name as given when no such file is shipped (the audio engine
// then gets the name, and a device that cannot open it stays silent).
std::string FullPath(const std::string& file) {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    if (file.empty() || !files.isFileExist(file)) return file;
    return files.fullPathForFilename(file);
}

const rapidjson::Value& Member(const rapidjson::Value& object, const char* name) {
    static const rapidjson::Value null;
    if (!object.IsObject()) return null;
    const auto it = object.FindMember(name);
    return it == object.MemberEnd() ? null : it->value;
}

int IntMember(const rapidjson::Value& object, const char* name) {
    const rapidjson::Value& v = Member(object, name);
    return v.IsInt() ? v.GetInt() : 0;
}

}  // namespace

Sound::~Sound() {
    ReleaseAllSound();
    engine::AudioEngine::end();
}

void Sound::InitializeFromJSON(const std::string& path) {
    ENGINE_ASSERT_GL_THREAD();
    engine::AudioEngine& audio = engine::AudioEngine::getInstance();
    audio.stopBackgroundMusic(true);
    audio.stopAllEffects();

    const std::string fullPath = FullPath(path);
    unsigned long size = 0;
    unsigned char* data = FileUtils::Instance()->GetFileData(fullPath, "r", &size);
    if (data == nullptr) return;
    std::string text(reinterpret_cast<const char*>(data), size);
    delete[] data;

    rapidjson::Document document;
    const engine::JsonResult parsed = engine::parseJson(document, text.data(), text.size());
    if (!parsed) {
        engine::logWarning("Sound: %s: %s", fullPath.c_str(), engine::describeJsonError(parsed).c_str());
        return;
    }

    static const char* const kOrderNames[kOrderListCount] = {"title", "lobby", "game", "intro"};
    const rapidjson::Value& order = Member(document, "bgmorder");
    for (int list = 0; list < kOrderListCount; ++list) {
        const rapidjson::Value& array = Member(order, kOrderNames[list]);
        if (!array.IsArray()) continue;
        for (const rapidjson::Value& element : array.GetArray()) {
            m_orderLists[list].push_back({IntMember(element, "index"), IntMember(element, "level")});
        }
    }

    const rapidjson::Value& sounds = Member(document, "soundlist");
    const auto load = [&](const char* name, bool background) {
        const rapidjson::Value& array = Member(sounds, name);
        if (!array.IsArray()) return;
        for (const rapidjson::Value& element : array.GetArray()) {
            const rapidjson::Value& file = Member(element, "file");
            const std::string fileName = file.IsString() ? file.GetString() : std::string();
            const bool loop = Member(element, "loop").IsTrue();
            if (background) {
                LoadBackground(fileName, IntMember(element, "index"), loop);
            } else {
                LoadEffect(fileName, IntMember(element, "index"), loop);
            }
        }
    };
    load("bgmlist", true);
    load("effectlist", false);
}

void Sound::LoadBackground(const std::string& file, int index, bool loop) {
    auto node = std::make_unique<BackgroundSoundNode>();
    node->path = FullPath(file);
    node->index = index;
    node->loop = loop;
    engine::AudioEngine::getInstance().preloadBackgroundMusic(node->path);
    m_backgrounds.push_back(std::move(node));
}

void Sound::LoadEffect(const std::string& file, int index, bool loop) {
    auto node = std::make_unique<EffectSoundNode>();
    node->path = FullPath(file);
    node->index = index;
    node->loop = loop;
    engine::AudioEngine& audio = engine::AudioEngine::getInstance();
    audio.unloadEffect(node->path);
    audio.preloadEffect(node->path);
    m_effects.push_back(std::move(node));
}

void Sound::SetBackground(int index) {
    for (const auto& node : m_backgrounds) {
        if (node->index == index) {
            engine::AudioEngine::getInstance().preloadBackgroundMusic(node->path);
            return;
        }
    }
}

void Sound::AddBGMPlayList(int index) {
    m_playList.push_back(index);
}

const BackgroundSoundNode* Sound::CurrentPlayListNode() const {
    if (m_playPosition < 0 || static_cast<std::size_t>(m_playPosition) >= m_playList.size()) return nullptr;
    const std::int32_t position = m_playList[static_cast<std::size_t>(m_playPosition)];
    if (position < 0 || static_cast<std::size_t>(position) >= m_backgrounds.size()) return nullptr;
    return m_backgrounds[static_cast<std::size_t>(position)].get();
}

void Sound::PlayCurrent(bool loop) {
    const BackgroundSoundNode* node = CurrentPlayListNode();
    if (node == nullptr) return;
    engine::AudioEngine::getInstance().playBackgroundMusic(node->path, loop);
}

void Sound::PlayBackground() {
    ENGINE_ASSERT_GL_THREAD();
    if (m_playList.empty()) return;
    m_playPosition = 0;
    SetBackground(m_playList[0]);
    PlayCurrent(m_bgmType != 0);
}

void Sound::StopBackground() {
    m_playPosition = 0;
    engine::AudioEngine::getInstance().stopBackgroundMusic(false);
}

void Sound::BGMEndedCallback() {
    if (m_bgmType == 0 || m_playList.empty()) return;
    ++m_playPosition;
    if (static_cast<std::size_t>(m_playPosition) >= m_playList.size()) m_playPosition = 0;
    SetBackground(m_playList[static_cast<std::size_t>(m_playPosition)]);
    PlayCurrent(true);
}

void Sound::PlayEffect(int index) {
    for (const auto& node : m_effects) {
        if (node->index == index) {
            engine::AudioEngine::getInstance().playEffect(node->path, false);
            return;
        }
    }
}

void Sound::StopAllEffect() {
    engine::AudioEngine::getInstance().stopAllEffects();
}

void Sound::SetEffectVolume(float volume) {
    m_effectVolume = volume >= 0.0f ? std::min(volume, 1.0f) : 0.0f;  // NaN reads as 0
    engine::AudioEngine::getInstance().setEffectsVolume(m_effectVolume);
}

void Sound::ReleaseAllSound() {
    m_backgrounds.clear();
    m_effects.clear();
}

Sound* GetSound() {
    ENGINE_ASSERT_GL_THREAD();
    if (g_sound == nullptr) g_sound = new Sound;
    return g_sound;
}

void InitSound(bool) {
    ENGINE_ASSERT_GL_THREAD();
    delete g_sound;
    g_sound = new Sound;
}

void ReleaseSound() {
    ENGINE_ASSERT_GL_THREAD();
    delete g_sound;
    g_sound = nullptr;
}

bool HasSound() {
    return g_sound != nullptr;
}
