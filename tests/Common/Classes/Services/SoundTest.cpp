// Sound: the effect-number mapping, mute and unmute, the stored mute settings and the background-music
// play lists, all seen through the headless audio device's recording.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/Classes/Manager/Sound.h"
#include "Common/Classes/Manager/SoundManager.h"
#include "Engine/Audio/AudioEngine.h"
#include "Engine/Platform/FileUtils.h"
#include "Engine/Platform/UserDefault.h"
#include "Engine/Testing/EngineHarness.h"

namespace {

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        ReleaseSound();
        SoundManager::DestroyInstance();
        engine::AudioEngine::end();
    }
    void TearDown() override {
        SoundManager::DestroyInstance();
        ReleaseSound();
        engine::AudioEngine::end();
    }

    SoundManager* Load() {
        SoundManager* manager = SoundManager::Instance();
        manager->InitializeFromJSON(SoundManager::kSoundListFile);
        audio().takeRecording();
        return manager;
    }

    static engine::AudioEngine& audio() { return engine::AudioEngine::getInstance(); }

    // The paths of the playEffect calls recorded since the last call.
    static std::vector<std::string> PlayedEffects() {
        std::vector<std::string> out;
        for (const engine::AudioCall& call : audio().takeRecording()) {
            if (call.name == "playEffect" && !call.args.empty()) out.push_back(call.args[0]);
        }
        return out;
    }

    // The path of the first registry effect with that index.
    static std::string EffectPath(int index) {
        for (const auto& node : GetSound()->GetEffects()) {
            if (node->index == index) return node->path;
        }
        return "<none>";
    }

    static std::string BackgroundPath(int position) {
        return GetSound()->GetBackgrounds().at(position)->path;
    }

    // Writes a sound list into the writable folder and returns its full path.
    std::string WriteList(const std::string& text) {
        const std::string path = harness_.writableDir() + "list.json";
        engine::FileUtils::getInstance().writeToFile(path, text.data(), text.size());
        return path;
    }

    engine::testing::EngineHarness harness_;
};

TEST_F(SoundTest, ShippedListRegistersEveryTrackAndEffect) {
    Load();
    Sound* sound = GetSound();
    ASSERT_EQ(sound->GetBackgrounds().size(), 5u);
    for (std::size_t i = 0; i < sound->GetBackgrounds().size(); ++i) {
        EXPECT_EQ(sound->GetBackgrounds()[i]->index, static_cast<int>(i)) << "track index = position";
    }
    // Every registry effect that a SOUND_TYPE, a general's voice or an emoticon voice names.
    for (int type = 0; type < SOUND_TYPE_COUNT; ++type) {
        const int index = SoundManager::EffectIndexOf(type);
        if (index >= 0) {
            EXPECT_NE(EffectPath(index), "<none>") << "type " << type;
        }
    }
    for (int i = 7; i <= 13; ++i)
        EXPECT_NE(EffectPath(i), "<none>") << "voice " << i;
    for (int list = 0; list < Sound::kOrderListCount; ++list) {
        ASSERT_FALSE(sound->GetOrderList(static_cast<Sound::OrderList>(list)).empty()) << list;
        for (const BgmOrderList& record : sound->GetOrderList(static_cast<Sound::OrderList>(list))) {
            EXPECT_LT(static_cast<std::size_t>(record.index), sound->GetBackgrounds().size());
        }
    }
}

TEST_F(SoundTest, EffectNumbersPlayTheirRegistryEffect) {
    SoundManager* manager = Load();
    struct Case {
        int type;
        int effect;  // -1: nothing plays
    };
    const Case cases[] = {
        {0, 0},   {1, 1},   {2, 2},   {3, 3},   {4, 15},  {5, 14},  {6, 8},   {7, 10},    {8, 7},   {9, 9},
        {10, 11}, {11, 8},  {12, 10}, {13, 12}, {14, 13}, {15, 16}, {16, 17}, {17, 18},   {18, 19}, {19, 20},
        {20, 21}, {21, 22}, {22, 25}, {23, 23}, {24, 24}, {25, 4},  {26, 5},  {27, 6},    {28, 29}, {29, 30},
        {30, -1}, {31, 26}, {32, 27}, {33, 28}, {34, 31}, {35, -1}, {-1, -1}, {1000, -1},
    };
    for (const Case& c : cases) {
        manager->PlayEffectSound(c.type);
        const std::vector<std::string> played = PlayedEffects();
        if (c.effect < 0) {
            EXPECT_TRUE(played.empty()) << "type " << c.type;
        } else {
            EXPECT_EQ(played, std::vector<std::string>{EffectPath(c.effect)}) << "type " << c.type;
        }
    }
}

TEST_F(SoundTest, DirectAndEffectIndexPlay) {
    SoundManager* manager = Load();
    struct Case {
        bool direct;
        int argument;
        int effect;  // -1: nothing plays
    };
    const Case cases[] = {
        {true, -1, -1}, {true, 0, 7},    {true, 3, 10},   {true, 6, 13},   {true, 7, -1},
        {false, 0, 0},  {false, 22, 22}, {false, 31, 31}, {false, 99, -1}, {false, -1, -1},
    };
    for (const Case& c : cases) {
        if (c.direct) {
            manager->PlayDirectEffectSoundByIndex(c.argument);
        } else {
            manager->PlayEffectSoundByEffectIndex(c.argument);
        }
        const std::vector<std::string> played = PlayedEffects();
        if (c.effect < 0) {
            EXPECT_TRUE(played.empty()) << c.direct << " " << c.argument;
        } else {
            EXPECT_EQ(played, std::vector<std::string>{EffectPath(c.effect)})
                << c.direct << " " << c.argument;
        }
    }
}

TEST_F(SoundTest, MutedEffectsPlayNothing) {
    SoundManager* manager = Load();
    manager->SetEffectMute(true);
    manager->PlayEffectSound(0);
    manager->PlayDirectEffectSoundByIndex(0);
    manager->PlayEffectSoundByEffectIndex(3);
    EXPECT_TRUE(PlayedEffects().empty());
    manager->SetEffectMute(false);
    manager->PlayEffectSound(0);
    EXPECT_EQ(PlayedEffects(), std::vector<std::string>{EffectPath(0)});
}

TEST_F(SoundTest, MuteTwiceUnmuteOnceRestoresTheFirstVolume) {
    SoundManager* manager = Load();
    GetSound()->SetEffectVolume(0.4f);
    manager->SetEffectMute(true);
    EXPECT_EQ(audio().getEffectsVolume(), 0.0f);
    manager->SetEffectMute(true);
    EXPECT_EQ(manager->GetSavedEffectVolume(), 0.4f);
    manager->SetEffectMute(false);
    EXPECT_EQ(GetSound()->GetEffectVolume(), 0.4f);
    EXPECT_EQ(audio().getEffectsVolume(), 0.4f);
}

TEST_F(SoundTest, EffectVolumeIsClamped) {
    Sound* sound = GetSound();
    const float cases[][2] = {{-0.5f, 0.0f}, {0.25f, 0.25f}, {1.5f, 1.0f}};
    for (const auto& c : cases) {
        sound->SetEffectVolume(c[0]);
        EXPECT_EQ(sound->GetEffectVolume(), c[1]) << c[0];
        EXPECT_EQ(audio().getEffectsVolume(), c[1]) << c[0];
    }
}

TEST_F(SoundTest, StoredMuteSettingsAreAppliedOnLoadAndSaved) {
    engine::UserDefault& settings = engine::UserDefault::getInstance();
    settings.setBoolForKey("BgmMute", true);
    settings.setBoolForKey("EffectMute", true);
    SoundManager* manager = Load();
    EXPECT_TRUE(manager->m_bgmMute);
    EXPECT_TRUE(manager->IsEffectMute());
    EXPECT_EQ(audio().getEffectsVolume(), 0.0f);
    manager->SetBGM(SOUND_BGM_TITLE, true);
    EXPECT_FALSE(audio().isBackgroundMusicPlaying()) << "muted music never starts, whatever force says";

    manager->m_bgmMute = false;
    manager->SetEffectMute(false);
    manager->SaveSoundInfo();
    settings.reload();
    EXPECT_FALSE(settings.getBoolForKey("BgmMute", true));
    EXPECT_FALSE(settings.getBoolForKey("EffectMute", true));
}

TEST_F(SoundTest, BackgroundMusicFollowsTheScreenKind) {
    SoundManager* manager = Load();
    manager->SetBGMType(1);
    manager->SetBGM(SOUND_BGM_TITLE, true);
    EXPECT_EQ(audio().currentBackgroundMusic(), BackgroundPath(0));
    EXPECT_TRUE(audio().isBackgroundMusicLooping());
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());

    // Not forced with a play list in place: the list changes, the title music goes on.
    manager->SetBGM(SOUND_BGM_GAME, false);
    EXPECT_EQ(GetSound()->GetPlayList(), (std::vector<std::int32_t>{2, 3}));
    EXPECT_EQ(audio().currentBackgroundMusic(), BackgroundPath(0));
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());

    // An unknown kind keeps the list and restarts its first entry.
    manager->SetBGM(5, true);
    EXPECT_EQ(GetSound()->GetPlayList(), (std::vector<std::int32_t>{2, 3}));
    EXPECT_EQ(audio().currentBackgroundMusic(), BackgroundPath(2));

    manager->SetBGM(SOUND_BGM_LOBBY, true);
    EXPECT_EQ(audio().currentBackgroundMusic(), BackgroundPath(1));
    manager->StopBGM();
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    manager->SetBGM(SOUND_BGM_INTRO, true);
    EXPECT_EQ(audio().currentBackgroundMusic(), BackgroundPath(4));
}

TEST_F(SoundTest, WithoutMusicModeTheTrackDoesNotLoop) {
    SoundManager* manager = Load();
    manager->SetBGM(SOUND_BGM_LOBBY, true);
    EXPECT_EQ(audio().currentBackgroundMusic(), BackgroundPath(1));
    EXPECT_FALSE(audio().isBackgroundMusicLooping());
}

TEST_F(SoundTest, EndOfTrackAdvancesThroughThePlayList) {
    SoundManager* manager = Load();
    manager->SetBGMType(1);
    manager->SetBGM(SOUND_BGM_GAME, true);
    EXPECT_EQ(audio().currentBackgroundMusic(), BackgroundPath(2));
    GetSound()->BGMEndedCallback();
    EXPECT_EQ(audio().currentBackgroundMusic(), BackgroundPath(3));
    GetSound()->BGMEndedCallback();
    EXPECT_EQ(audio().currentBackgroundMusic(), BackgroundPath(2)) << "wraps to the start";
}

TEST_F(SoundTest, LoadingTwiceDoublesTheLists) {
    SoundManager* manager = Load();
    manager->InitializeFromJSON(SoundManager::kSoundListFile);
    Sound* sound = GetSound();
    EXPECT_EQ(sound->GetOrderList(Sound::kGame).size(), 4u);
    EXPECT_EQ(sound->GetBackgrounds().size(), 10u);
    EXPECT_EQ(sound->GetEffects().size(), 64u);
    manager->SetBGM(SOUND_BGM_GAME, true);
    EXPECT_EQ(sound->GetPlayList(), (std::vector<std::int32_t>{2, 3, 2, 3}));
}

// Faults mended: the registries freed by Clear() while the play list and order lists stay, and play
// lists naming positions the registry does not have, are never indexed.
TEST_F(SoundTest, ClearedRegistryAndBadIndexesPlayNothing) {
    SoundManager* manager = Load();
    manager->SetBGM(SOUND_BGM_TITLE, true);
    manager->Clear();
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    EXPECT_TRUE(GetSound()->GetBackgrounds().empty());
    EXPECT_FALSE(GetSound()->GetPlayList().empty()) << "the play list survives Clear";
    audio().takeRecording();
    manager->SetBGM(SOUND_BGM_GAME, true);
    manager->SetBGM(5, true);
    GetSound()->SetBGMType(1);
    GetSound()->BGMEndedCallback();
    manager->PlayEffectSound(0);
    for (const engine::AudioCall& call : audio().takeRecording()) {
        EXPECT_NE(call.name, "playBackgroundMusic");
        EXPECT_NE(call.name, "playEffect");
    }

    Load();
    Sound* sound = GetSound();
    for (const int position : {99, -1, 5}) {
        sound->ClearPlayList();
        sound->AddBGMPlayList(position);
        sound->PlayBackground();
        for (const engine::AudioCall& call : audio().takeRecording()) {
            EXPECT_NE(call.name, "playBackgroundMusic") << position;
        }
    }
    sound->ClearPlayList();
    sound->PlayBackground();
    EXPECT_TRUE(audio().takeRecording().empty()) << "an empty play list plays nothing";
}

TEST_F(SoundTest, MissingOrBrokenListsLoadNothing) {
    struct Case {
        const char* what;
        std::string text;  // empty: no file
        std::size_t backgrounds;
        std::size_t effects;
        std::size_t titleOrder;
    };
    const Case cases[] = {
        {"missing file", "", 0, 0, 0},
        {"not JSON", "{\"soundlist\": [", 0, 0, 0},
        {"nested 100,000 levels deep", "{\"soundlist\": " + std::string(100000, '['), 0, 0, 0},
        {"no members", "{}", 0, 0, 0},
        {"only effects", R"({"soundlist":{"effectlist":[{"file":"a.ogg","index":4,"loop":true}]}})", 0, 1, 0},
        {"only order", R"({"bgmorder":{"title":[{"index":0,"level":3}]}})", 0, 0, 1},
    };
    for (const Case& c : cases) {
        ReleaseSound();
        const std::string path = c.text.empty() ? harness_.writableDir() + "none.json" : WriteList(c.text);
        GetSound()->InitializeFromJSON(path);
        EXPECT_EQ(GetSound()->GetBackgrounds().size(), c.backgrounds) << c.what;
        EXPECT_EQ(GetSound()->GetEffects().size(), c.effects) << c.what;
        EXPECT_EQ(GetSound()->GetOrderList(Sound::kTitle).size(), c.titleOrder) << c.what;
    }
    // "loop" counts only as the literal true.
    ReleaseSound();
    GetSound()->InitializeFromJSON(WriteList(
        R"({"soundlist":{"bgmlist":[{"file":"a","index":0,"loop":1},{"file":"b","index":1,"loop":true}]}})"));
    ASSERT_EQ(GetSound()->GetBackgrounds().size(), 2u);
    EXPECT_FALSE(GetSound()->GetBackgrounds()[0]->loop);
    EXPECT_TRUE(GetSound()->GetBackgrounds()[1]->loop);
}

TEST_F(SoundTest, DestroyDeletesTheGlobalSound) {
    SoundManager* manager = Load();
    manager->SetEffectMute(true);
    manager->Destroy();
    EXPECT_FALSE(HasSound());
    EXPECT_FALSE(manager->IsEffectMute());
    InitSound(true);
    EXPECT_TRUE(HasSound());
}

}  // namespace
