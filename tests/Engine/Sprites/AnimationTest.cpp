#include <string>
#include <vector>

#include "Engine/Scene/ActionInterval.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Sprites/Sprite.h"
#include "SpritesTestSupport.h"

namespace {

using engine::Animate;
using engine::Animation;
using engine::AnimationCache;
using engine::Sprite;
using engine::SpriteFrame;
using engine::SpriteFrameCache;

constexpr float kStep = 1.0f / 45.0f;
const char* const kFrames[] = {"dice_01.png", "dice_02.png", "dice_03.png", "dice_04.png"};

class AnimationTest : public SpritesTest {
protected:
    void SetUp() override {
        SpritesTest::SetUp();
        ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile(kDiceAtlas));
    }
    // Frames kFrames[order[0]], kFrames[order[1]], ... with the given delay units.
    static Animation* makeAnimation(const std::vector<int>& order, const std::vector<float>& units,
                                    float delay, unsigned loops) {
        Animation* animation = Animation::create();
        for (std::size_t i = 0; i < order.size(); ++i) {
            animation->addSpriteFrame(SpriteFrameCache::getInstance().getSpriteFrameByName(kFrames[order[i]]),
                                      units[i]);
        }
        animation->setDelayPerUnit(delay);
        animation->setLoops(loops);
        return animation;
    }
};

TEST_F(AnimationTest, FrameShownAtEachHostStep) {
    // Expected frame index after each 1/45 s step, from step 1; the action is done after the last entry.
    struct Case {
        const char* what;
        std::vector<float> units;
        float delay;
        unsigned loops;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"4 frames of 1/15 s", {1, 1, 1, 1}, 1.0f / 15, 1, {0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 3}},
        {"units 1, 2, 1 of 1/15 s", {1, 2, 1}, 1.0f / 15, 1, {0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2}},
        {"2 frames of 1/15 s, 2 loops", {1, 1}, 1.0f / 15, 2, {0, 0, 1, 1, 1, 0, 0, 0, 1, 1, 1, 1}},
        // 0.1 s per frame: frame 1 from step 5 (0.111 s), frame 2 exactly at step 9 (0.2 s).
        {"3 frames of 0.1 s", {1, 1, 1}, 0.1f, 1, {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2}},
        // 1/6 s: frame 1 from step 8 (0.178 s); 2 frames end at 1/3 s = step 15.
        {"2 frames of 1/6 s", {1, 1}, 1.0f / 6, 1, {0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        std::vector<int> order;
        for (std::size_t i = 0; i < c.units.size(); ++i)
            order.push_back(static_cast<int>(i) + 0);
        Animation* animation = makeAnimation(order, c.units, c.delay, c.loops);
        Animate* animate = Animate::create(animation);
        Sprite* sprite = Sprite::createWithSpriteFrameName("dice_04.png");
        animate->startWithTarget(sprite);
        EXPECT_EQ(animate->getCurrentFrameIndex(), -1) << c.what;
        for (std::size_t step = 0; step < c.expected.size(); ++step) {
            ASSERT_FALSE(animate->isDone()) << c.what << ": done before step " << step + 1;
            animate->step(kStep);
            EXPECT_EQ(animate->getCurrentFrameIndex(), c.expected[step]) << c.what << ", step " << step + 1;
            EXPECT_EQ(sprite->getDisplayFrameName(), kFrames[c.expected[step]])
                << c.what << ", step " << step + 1;
        }
        EXPECT_TRUE(animate->isDone()) << c.what;
        animate->stop();
    }
}

TEST_F(AnimationTest, RepeatedForeverLikeTheSpinner) {
    // 3 frames of 1/15 s repeated: a turn lasts 9 steps; at step 9 the next turn's first frame is due.
    Animate* animate = Animate::create(makeAnimation({0, 1, 2}, {1, 1, 1}, 1.0f / 15, 1));
    engine::RepeatForever* forever = engine::RepeatForever::create(animate);
    Sprite* sprite = Sprite::createWithSpriteFrameName("dice_04.png");
    forever->startWithTarget(sprite);
    const int expected[] = {0, 0, 1, 1, 1, 2, 2, 2, 0, 0, 0, 1, 1, 1, 2, 2, 2, 0, 0, 0, 1};
    for (std::size_t step = 0; step < std::size(expected); ++step) {
        forever->step(kStep);
        EXPECT_EQ(sprite->getDisplayFrameName(), kFrames[expected[step]]) << "step " << step + 1;
    }
    EXPECT_FALSE(forever->isDone());
    forever->stop();
}

TEST_F(AnimationTest, RestoresTheOriginalFrameWhenAsked) {
    for (bool restore : {true, false}) {
        Animation* animation = makeAnimation({0, 1, 2}, {1, 1, 1}, 1.0f / 15, 1);
        animation->setRestoreOriginalFrame(restore);
        Animate* animate = Animate::create(animation);
        Sprite* sprite = Sprite::createWithSpriteFrameName("dice_04.png");
        animate->startWithTarget(sprite);
        while (!animate->isDone())
            animate->step(kStep);
        EXPECT_EQ(sprite->getDisplayFrameName(), "dice_03.png");
        animate->stop();
        EXPECT_EQ(sprite->getDisplayFrameName(), restore ? "dice_04.png" : "dice_03.png") << restore;
        EXPECT_EQ(
            sprite->isFrameDisplayed(SpriteFrameCache::getInstance().getSpriteFrameByName("dice_04.png")),
            restore);
    }
}

TEST_F(AnimationTest, RunsOnTheDirectorsClock) {
    engine::Director& director = engine::Director::getInstance();
    director.reset();
    engine::Scene* scene = engine::Scene::create();
    director.runWithScene(scene);
    director.mainLoop(kStep);
    Sprite* sprite = Sprite::createWithSpriteFrameName("dice_04.png");
    scene->addChild(sprite);
    Animation* animation = makeAnimation({0, 1, 2}, {1, 1, 1}, 1.0f / 15, 1);
    animation->setRestoreOriginalFrame(true);
    sprite->runAction(Animate::create(animation));
    // Run between frames: the next frame is the action's first step.
    const char* expected[] = {"dice_01.png", "dice_01.png", "dice_02.png", "dice_02.png",
                              "dice_02.png", "dice_03.png", "dice_03.png", "dice_03.png"};
    for (const char* name : expected) {
        director.mainLoop(kStep);
        EXPECT_EQ(sprite->getDisplayFrameName(), name) << "frame " << director.getFrameCount();
        EXPECT_EQ(sprite->numberOfRunningActions(), 1u);
    }
    // The ninth step reaches 0.2 s: the action ends and puts the original frame back.
    director.mainLoop(kStep);
    EXPECT_EQ(sprite->numberOfRunningActions(), 0u);
    EXPECT_EQ(sprite->getDisplayFrameName(), "dice_04.png");
    director.reset();
}

TEST_F(AnimationTest, BadInputIsRefusedWithWarnings) {
    EXPECT_EQ(Animate::create(nullptr), nullptr);
    EXPECT_TRUE(oneWarningAbout("no animation"));
    Animation* animation = Animation::create();
    animation->addSpriteFrame(nullptr);
    EXPECT_TRUE(oneWarningAbout("null frame"));
    animation->addSpriteFrame(SpriteFrameCache::getInstance().getSpriteFrameByName("dice_01.png"), 0.0f);
    EXPECT_TRUE(oneWarningAbout("delay units"));
    EXPECT_FALSE(animation->addSpriteFrameWithName("dice_77.png"));
    EXPECT_TRUE(oneWarningAbout("dice_77.png"));
    EXPECT_EQ(animation->getFrameCount(), 0u);

    // An animation without frames lasts its duration and shows nothing; a non-sprite target is left alone.
    animation->setDelayPerUnit(0.5f);
    Animate* empty = Animate::create(animation);
    Sprite* sprite = Sprite::createWithSpriteFrameName("dice_02.png");
    empty->startWithTarget(sprite);
    empty->step(kStep);
    EXPECT_EQ(sprite->getDisplayFrameName(), "dice_02.png");
    empty->stop();

    Animate* animate = Animate::create(makeAnimation({0, 1}, {1, 1}, 0.1f, 1));
    engine::Node* node = engine::Node::create();
    animate->startWithTarget(node);
    EXPECT_TRUE(oneWarningAbout("not a sprite"));
    animate->step(1.0f);
    animate->stop();
}

TEST_F(AnimationTest, CacheByName) {
    AnimationCache& cache = AnimationCache::getInstance();
    Animation* spin = makeAnimation({0, 1, 2, 3}, {1, 1, 1, 1}, 0.1f, 1);
    cache.addAnimation(spin, "spin");
    EXPECT_EQ(cache.animationByName("spin"), spin);
    EXPECT_FLOAT_EQ(spin->getDuration(), 0.4f);
    EXPECT_EQ(cache.animationByName("roll"), nullptr);
    EXPECT_TRUE(oneWarningAbout("roll"));
    cache.removeAnimationByName("spin");
    EXPECT_EQ(cache.getAnimationCount(), 0u);
}

}  // namespace
