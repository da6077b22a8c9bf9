// The audio engine's state and the headless device's recording.
#include <gtest/gtest.h>

#include "Engine/Audio/AudioEngine.h"
#include "Engine/Base/Thread.h"

namespace engine {
namespace {

class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        markGLThread();
        AudioEngine::end();
    }
    void TearDown() override { AudioEngine::end(); }
    AudioEngine& audio = AudioEngine::getInstance();
};

TEST_F(AudioEngineTest, RecordsEveryCallWithItsArgumentsInOrder) {
    audio.preloadBackgroundMusic("bgm/lobby.ogg");
    audio.playBackgroundMusic("bgm/lobby.ogg", true);
    audio.setBackgroundMusicVolume(0.25f);
    audio.preloadEffect("se/dice.ogg");
    unsigned a = audio.playEffect("se/dice.ogg");
    unsigned b = audio.playEffect("se/coin.ogg", true, 1.5f, -0.5f, 0.75f);
    audio.stopEffect(a);
    audio.pauseAllEffects();
    audio.resumeAllEffects();
    audio.setEffectsVolume(0.5f);
    audio.stopAllEffects();
    audio.unloadEffect("se/dice.ogg");
    audio.pauseBackgroundMusic();
    audio.resumeBackgroundMusic();
    audio.stopBackgroundMusic(true);

    const std::vector<AudioCall> want = {
        {"preloadBackgroundMusic", {"bgm/lobby.ogg"}},
        {"playBackgroundMusic", {"bgm/lobby.ogg", "true"}},
        {"setBackgroundMusicVolume", {"0.25"}},
        {"preloadEffect", {"se/dice.ogg"}},
        {"playEffect", {"se/dice.ogg", "false", "1", "0", "1", std::to_string(a)}},
        {"playEffect", {"se/coin.ogg", "true", "1.5", "-0.5", "0.75", std::to_string(b)}},
        {"stopEffect", {std::to_string(a)}},
        {"pauseAllEffects", {}},
        {"resumeAllEffects", {}},
        {"setEffectsVolume", {"0.5"}},
        {"stopAllEffects", {}},
        {"unloadEffect", {"se/dice.ogg"}},
        {"pauseBackgroundMusic", {}},
        {"resumeBackgroundMusic", {}},
        {"stopBackgroundMusic", {"true"}},
    };
    EXPECT_EQ(audio.recording(), want);
    EXPECT_EQ(audio.takeRecording(), want);
    EXPECT_TRUE(audio.recording().empty());  // taking clears
    audio.rewindBackgroundMusic();
    EXPECT_EQ(audio.takeRecording(), (std::vector<AudioCall>{{"rewindBackgroundMusic", {}}}));
}

TEST_F(AudioEngineTest, MusicStateFollowsTheCalls) {
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.pauseBackgroundMusic();  // nothing to pause
    audio.resumeBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.playBackgroundMusic("a.ogg", false);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_FALSE(audio.isBackgroundMusicLooping());
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.playBackgroundMusic("b.ogg", true);  // replaces the track
    EXPECT_EQ(audio.currentBackgroundMusic(), "b.ogg");
    EXPECT_TRUE(audio.isBackgroundMusicLooping());
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();  // a stopped track does not resume
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
}

TEST_F(AudioEngineTest, VolumesAreClamped) {
    struct Case {
        float set, got;
    };
    for (Case c :
         {Case{0.5f, 0.5f}, Case{-1.0f, 0.0f}, Case{2.0f, 1.0f}, Case{0.0f, 0.0f}, Case{1.0f, 1.0f}}) {
        audio.setBackgroundMusicVolume(c.set);
        audio.setEffectsVolume(c.set);
        EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), c.got) << c.set;
        EXPECT_FLOAT_EQ(audio.getEffectsVolume(), c.got) << c.set;
    }
}

TEST_F(AudioEngineTest, EffectIdsAndTheirLives) {
    unsigned a = audio.playEffect("x.ogg");
    unsigned b = audio.playEffect("y.ogg");
    unsigned c = audio.playEffect("x.ogg", true);
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);
    EXPECT_EQ(audio.liveEffectCount(), 3u);
    audio.pauseEffect(b);
    EXPECT_TRUE(audio.isEffectPaused(b));
    EXPECT_FALSE(audio.isEffectPlaying(b));
    audio.resumeEffect(b);
    EXPECT_TRUE(audio.isEffectPlaying(b));
    audio.pauseAllEffects();
    EXPECT_TRUE(audio.isEffectPaused(a) && audio.isEffectPaused(b) && audio.isEffectPaused(c));
    audio.resumeAllEffects();
    EXPECT_TRUE(audio.isEffectPlaying(a) && audio.isEffectPlaying(b) && audio.isEffectPlaying(c));
    audio.stopEffect(b);
    audio.stopEffect(12345);  // unknown: ignored
    EXPECT_FALSE(audio.isEffectPlaying(b));
    EXPECT_EQ(audio.liveEffectCount(), 2u);
    audio.preloadEffect("x.ogg");
    EXPECT_TRUE(audio.isPreloaded("x.ogg"));
    audio.unloadEffect("x.ogg");  // stops both x effects
    EXPECT_FALSE(audio.isPreloaded("x.ogg"));
    EXPECT_EQ(audio.liveEffectCount(), 0u);
    unsigned d = audio.playEffect("z.ogg");
    EXPECT_GT(d, c);  // ids are not reused
    audio.stopAllEffects();
    EXPECT_EQ(audio.liveEffectCount(), 0u);
}

TEST_F(AudioEngineTest, EndResetsEverything) {
    audio.playBackgroundMusic("a.ogg", true);
    audio.setEffectsVolume(0.1f);
    audio.playEffect("x.ogg");
    AudioEngine::end();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 1.0f);
    EXPECT_EQ(audio.liveEffectCount(), 0u);
    EXPECT_TRUE(audio.recording().empty());
}

}  // namespace
}  // namespace engine
