// The board effects: the kind catalogue (file, class, layer, "play" timeline), running ids and their
// end on a later tick, the flying sub-effects, the soldier-number reserve, the layout cache and the
// end of a match.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <typeindex>
#include <vector>

#include "Common/Classes/Util/Formatting.h"
#include "Engine/Layout/LayoutAnimationManager.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Platform/FileUtils.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"
#include "tests/Common/Classes/Effects/EffectsTestSupport.h"

namespace {

using effects_test::BoardFixture;
using engine::Vec2;
using K = EEffectType::EStatus;

class EffectManagerTest : public BoardFixture {
protected:
    // Steps until the effect of the id is no longer running; the frames it took, or -1.
    int framesUntilEnded(int id, int cap = 45 * 10) {
        int frames = 0;
        const bool ended =
            harness_.stepUntil([&] { return effects()->GetRunning(id) == nullptr; }, cap, &frames);
        return ended ? frames : -1;
    }
    std::vector<Effect*> effectsOn(engine::Node* layer) const {
        std::vector<Effect*> out;
        for (engine::Node* child : layer->getChildren())
            if (auto* effect = dynamic_cast<Effect*>(child)) out.push_back(effect);
        return out;
    }
};

struct KindCase {
    K kind;
    const char* file;
    std::type_index cls;
    bool screen;
    float length;  // of "play"
};

const KindCase kKinds[] = {
    {K(0), "common/ccbi/InGameNumberCoin.ccbi", typeid(EffectWithLabel), false, 1.0f},
    {K(1), "common/ccbi/InGameNumberShield.ccbi", typeid(Effect), false, 1.0f},
    {K(2), "common/ccbi/InGameNumberSoldier.ccbi", typeid(EffectAcquireSoldier), false, 1.2f},
    {K(3), "common/ccbi/InGameNumberHorse.ccbi", typeid(Effect), false, 1.0f},
    {K(4), "common/ccbi/InGameNumberLifedown.ccbi", typeid(EffectLifeDown), false, 1.0f},
    {K(5), "common/ccbi/InGameNumberLifeup.ccbi", typeid(EffectLifeUp), false, 1.0f},
    {K(6), "common/ccbi/InGameIconArriveLibrary.ccbi", typeid(Effect), false, 0.8f},
    {K(7), "common/ccbi/InGameIconArriveArtifice.ccbi", typeid(Effect), false, 0.8f},
    {K(8), "common/ccbi/InGameNumberLock.ccbi", typeid(Effect), false, 1.0f},
    {K(9), "common/ccbi/InGameNumberLockCount.ccbi", typeid(EffectWithLabel), false, 1.0f},
    {K(10), "common/ccbi/InGameNumberWet.ccbi", typeid(Effect), false, 1.0f},
    {K(11), "common/ccbi/InGameLightEffect.ccbi", typeid(Effect), false, 0.6f},
    {K(12), "common/ccbi/MapCloseEffectIconW.ccbi", typeid(EffectCloseFortress), false, 1.5f},
    {K(13), "common/ccbi/MapCloseEffectIconE.ccbi", typeid(EffectCloseFortress), false, 1.5f},
    {K(14), "common/ccbi/MapCastleSoldierW.ccbi", typeid(EffectCastleSoldier), false, 1.2f},
    {K(15), "common/ccbi/MapCastleSoldierE.ccbi", typeid(EffectCastleSoldier), false, 1.2f},
    {K(16), "common/ccbi/InGameNumberSoldierMove.ccbi", typeid(EffectSoldierMove), true, 1.2f},
    {K(17), "common/ccbi/InGameAvatarHorseEffect.ccbi", typeid(EffectWithDirection), false, 0.5f},
    {K(18), "common/ccbi/InGameNumberSoldierMove.ccbi", typeid(EffectSoldierMove), true, 1.2f},
    {K(19), "common/ccbi/InGameNumberSoldierVolcano.ccbi", typeid(EffectWithLabel), false, 1.2f},
    {K(20), "common/ccbi/InGameNumberSoldier.ccbi", typeid(EffectAcquireSoldier), false, 1.2f},
};

TEST_F(EffectManagerTest, EveryKindPlaysItsLayoutOnItsLayerAndEndsWithItsTimeline) {
    for (const KindCase& c : kKinds) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind);
        EXPECT_EQ(EffectManager::LayoutFile(c.kind), c.file);
        const int before = effects()->GetNextId();
        const int id = effects()->Play(c.kind, Vec2(120, 80), 0.0f);
        ASSERT_EQ(id, before);
        EXPECT_EQ(effects()->GetNextId(), before + 1);
        Effect* effect = effects()->GetRunning(id);
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(std::type_index(typeid(*effect)), c.cls);
        EXPECT_EQ(effect->GetKind(), c.kind);
        EXPECT_EQ(effect->GetRunningId(), id);
        EXPECT_EQ(effect->getParent(), c.screen ? static_cast<engine::Node*>(screen_) : world_);
        EXPECT_EQ(effect->getZOrder(), 1000);
        EXPECT_EQ(effect->getPosition(), Vec2(120, 80));
        ASSERT_NE(effect->GetAnimations(), nullptr);
        EXPECT_FLOAT_EQ(effect->GetAnimations()->getSequenceLength("play"), c.length);
        EXPECT_FALSE(effect->isVisible()) << "hidden until its first update";

        // Ends on a later tick, once "play" has run its whole length.
        const int frames = framesUntilEnded(id);
        ASSERT_GT(frames, 0);
        EXPECT_GE(frames * kFrame, c.length);
        EXPECT_LE(frames * kFrame, c.length + 3 * kFrame);
        EXPECT_TRUE(effectsOn(world_).empty());
        EXPECT_TRUE(effectsOn(screen_).empty());
    }
    EXPECT_EQ(effects()->GetReserveSize(), 1u) << "only the kind-2 effect waits for reuse";
}

TEST_F(EffectManagerTest, AnEffectShowsOnceItsDelayHasPassedAndEndsOnALaterTick) {
    const int id = effects()->PlayDecreaseLife(Vec2(10, 10), 7, 0.5f);
    ASSERT_EQ(id, 0);
    auto* effect = dynamic_cast<EffectLifeDown*>(effects()->GetRunning(id));
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->GetDownLabel()->getString(), "7");
    const int hiddenFrames = static_cast<int>(std::floor(0.5f / kFrame)) - 1;
    harness_.step(hiddenFrames);
    EXPECT_FALSE(effect->isVisible());
    EXPECT_TRUE(effect->IsPending());
    harness_.step(2);
    EXPECT_TRUE(effect->isVisible());
    EXPECT_EQ(effect->GetCurrentTimeline(), "play");
    EXPECT_NE(effects()->GetRunning(id), nullptr) << "running until its timeline ends";
    const int frames = framesUntilEnded(id);
    EXPECT_GE((hiddenFrames + 2 + frames) * kFrame, 0.5f + 1.0f);
}

struct SubCase {
    int n;
    int count;
};

TEST_F(EffectManagerTest, SoldiersFlyOnePerThousandUpToFive) {
    const SubCase cases[] = {{1, 1}, {999, 1}, {1000, 2}, {2500, 3}, {4999, 5}, {100000, 5}};
    const Vec2 target(700, 400);
    for (const SubCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "n " << c.n);
        const int k = effects()->GetNextId();
        const int id = effects()->PlayAcquireSoldier(Vec2(50, 60), c.n, 0, target);
        EXPECT_EQ(id, k);
        EXPECT_EQ(effects()->GetNextId(), k + 1 + c.count);
        auto* main = dynamic_cast<EffectAcquireSoldier*>(effects()->GetRunning(k));
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(main->GetNumber(), c.n);
        EXPECT_EQ(main->GetNumberLabel()->getString(), IntToManString(c.n));
        EXPECT_FALSE(main->GetBonusLabel()->isVisible());
        EXPECT_FALSE(main->GetIcon()->isVisible());
        for (int i = 0; i < c.count; ++i) {
            auto* sub = dynamic_cast<EffectSoldierMove*>(effects()->GetRunning(k + 1 + i));
            ASSERT_NE(sub, nullptr) << "sub-effect " << i;
            EXPECT_EQ(sub->GetKind(), K(16));
            EXPECT_EQ(sub->GetRunningId(), k + 1 + i);
            EXPECT_EQ(sub->getParent(), screen_);
            EXPECT_FLOAT_EQ(sub->GetDelay(), 0.1f * i);
            EXPECT_EQ(sub->GetWorldPoint(), Vec2(50, 60));
            EXPECT_EQ(sub->GetTarget(), Vec2(300, 160)) << "target minus half the window";
        }
        EXPECT_EQ(effects()->GetRunning(k + 1 + c.count), nullptr);
        harness_.stepUntil([] { return effects()->GetRunningIds().empty(); });
        ASSERT_TRUE(effects()->GetRunningIds().empty());
    }
}

TEST_F(EffectManagerTest, NoSoldiersPlayNothing) {
    for (int n : {0, -5}) {
        EXPECT_EQ(effects()->PlayAcquireSoldier(Vec2(0, 0), n, 3, Vec2(0, 0)), -1);
        EXPECT_EQ(effects()->GetNextId(), 0);
        EXPECT_TRUE(effects()->GetRunningIds().empty());
        EXPECT_FALSE(effects()->IsLayoutCached(K(2))) << "nothing was read";
    }
}

TEST_F(EffectManagerTest, AFlyingEffectAcceleratesFromItsBoardPointToItsTarget) {
    world_->setPosition(Vec2(30, -20));  // the board scrolled
    const int id = effects()->PlayAcquireArtifice(Vec2(100, 100), Vec2(600, 300));
    auto* move = dynamic_cast<EffectSoldierMove*>(effects()->GetRunning(id));
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->getParent(), screen_);
    EXPECT_EQ(move->GetKind(), K(18));
    const Vec2 target(200, 60);
    EXPECT_EQ(move->GetTarget(), target);
    harness_.step(1);
    const Vec2 start(100 + 30 - 400, 100 - 20 - 240);
    EXPECT_EQ(move->GetScreenStart(), start);
    for (int frames : {10, 10, 15, 10}) {
        harness_.step(frames);
        ASSERT_NE(effects()->GetRunning(id), nullptr);
        const float t = move->GetElapsed() - move->GetDelay();
        const float k = std::min(t * t, 1.0f);
        const Vec2 expected = start + (target - start) * k;
        EXPECT_NEAR(move->getPosition().x, expected.x, 1e-3);
        EXPECT_NEAR(move->getPosition().y, expected.y, 1e-3);
    }
    EXPECT_EQ(move->getPosition(), target) << "arrived after one second";
}

TEST_F(EffectManagerTest, AnEndedSoldierNumberIsReusedOnlyBySoldierNumbers) {
    const int first = effects()->PlayAcquireSoldier(Vec2(0, 0), 10, 5, Vec2(0, 0));
    Effect* pooled = effects()->GetRunning(first);
    ASSERT_NE(pooled, nullptr);
    EXPECT_EQ(dynamic_cast<EffectAcquireSoldier*>(pooled)->GetBonusLabel()->getString(),
              "+" + IntToManString(5));
    harness_.stepUntil([] { return effects()->GetRunningIds().empty(); });
    ASSERT_EQ(effects()->GetReserveSize(), 1u);
    EXPECT_EQ(pooled->getParent(), nullptr);

    const int salary = effects()->PlaySalarySoldier(Vec2(5, 5), 300);
    auto* salaryEffect = dynamic_cast<EffectAcquireSoldier*>(effects()->GetRunning(salary));
    ASSERT_NE(salaryEffect, nullptr);
    EXPECT_NE(salaryEffect, pooled) << "the salary never takes the reserve";
    EXPECT_TRUE(salaryEffect->GetIcon()->isVisible());
    EXPECT_FALSE(salaryEffect->GetBonusLabel()->isVisible());
    EXPECT_EQ(effects()->GetReserveSize(), 1u);

    const int again = effects()->PlayAcquireSoldier(Vec2(7, 8), 20, 0, Vec2(0, 0));
    EXPECT_EQ(effects()->GetRunning(again), pooled);
    EXPECT_EQ(pooled->GetRunningId(), again);
    EXPECT_EQ(pooled->getParent(), world_);
    EXPECT_EQ(pooled->getPosition(), Vec2(7, 8));
    EXPECT_EQ(effects()->GetReserveSize(), 0u);
    EXPECT_EQ(effects()->GetLayoutReads(), 3) << "kinds 2, 16 and 20 read once each";
    // The reused effect plays its timeline again and returns to the reserve.
    EXPECT_GT(framesUntilEnded(again), 0);
    EXPECT_EQ(effects()->GetReserveSize(), 1u);
}

TEST_F(EffectManagerTest, CastleSoldiersWaitWhileAFortressCloses) {
    const int close = effects()->PlayCloseFortress(Vec2(0, 0), 1, 3);
    ASSERT_GE(close, 0);
    const int next = effects()->GetNextId();
    EXPECT_EQ(effects()->PlayCastleSoldier(Vec2(0, 0), 1, 40, 2), -1);
    EXPECT_EQ(effects()->GetNextId(), next) << "no id used";
    EXPECT_EQ(effects()->GetRunningIds().size(), 1u);
    ASSERT_GT(framesUntilEnded(close), 0);
    const int castle = effects()->PlayCastleSoldier(Vec2(0, 0), 1, 40, 2);
    EXPECT_EQ(castle, next);
    auto* effect = dynamic_cast<EffectCastleSoldier*>(effects()->GetRunning(castle));
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->GetNumber(), 40);
    EXPECT_EQ(effect->GetColourLabel()->getColor(), engine::Color3B(242, 210, 29));
    EXPECT_EQ(effect->GetLabels().size(), 8u);
}

TEST_F(EffectManagerTest, SidePicksTheLayout) {
    struct SideCase {
        int side;
        K close;
        K castle;
    };
    for (const SideCase& c :
         {SideCase{1, K(13), K(15)}, SideCase{0, K(12), K(14)}, SideCase{2, K(12), K(14)}}) {
        SCOPED_TRACE(testing::Message() << "side " << c.side);
        const int castle = effects()->PlayCastleSoldier(Vec2(0, 0), c.side, 1, c.side);
        ASSERT_NE(effects()->GetRunning(castle), nullptr);
        EXPECT_EQ(effects()->GetRunning(castle)->GetKind(), c.castle);
        const int close = effects()->PlayCloseFortress(Vec2(0, 0), c.side, 4);
        auto* effect = dynamic_cast<EffectCloseFortress*>(effects()->GetRunning(close));
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->GetKind(), c.close);
        EXPECT_EQ(effect->GetNumber(), 4);
        EXPECT_EQ(effect->GetLabels().size(), 10u);
        harness_.stepUntil([] { return effects()->GetRunningIds().empty(); });
    }
}

TEST_F(EffectManagerTest, CastleSoldierColours) {
    const std::pair<int, engine::Color3B> cases[] = {{0, {255, 80, 80}},   {1, {0, 252, 255}},
                                                     {2, {242, 210, 29}},  {3, {66, 230, 21}},
                                                     {4, {255, 255, 255}}, {-1, {255, 255, 255}}};
    for (const auto& c : cases) {
        const int id = effects()->PlayCastleSoldier(Vec2(0, 0), 0, 9, c.first);
        auto* effect = dynamic_cast<EffectCastleSoldier*>(effects()->GetRunning(id));
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->GetColourLabel()->getColor(), c.second) << "colour " << c.first;
    }
}

TEST_F(EffectManagerTest, SettersFillTheEffects) {
    // Life up: the bonus node above 2, the normal node otherwise.
    for (int n : {1, 2, 3, 6}) {
        auto* up =
            dynamic_cast<EffectLifeUp*>(effects()->GetRunning(effects()->PlayRecoveryLife(Vec2(0, 0), n)));
        ASSERT_NE(up, nullptr);
        EXPECT_EQ(up->GetBonusNode()->isVisible(), n > 2) << n;
        EXPECT_EQ(up->GetNormalNode()->isVisible(), n <= 2) << n;
    }
    // Foot dust: only the node of the direction shows; no direction shows none.
    for (int direction = 0; direction <= 4; ++direction) {
        auto* foot = dynamic_cast<EffectWithDirection*>(effects()->GetRunning(
            effects()->PlayAvatarFootEffect(Vec2(0, 0), static_cast<PATH_DIRECTION_TYPE>(direction))));
        ASSERT_NE(foot, nullptr);
        for (int node = 0; node < 4; ++node) {
            ASSERT_NE(foot->GetDirectionNode(node), nullptr);
            EXPECT_EQ(foot->GetDirectionNode(node)->isVisible(), node == direction)
                << direction << "/" << node;
        }
    }
    // Labels.
    auto* volcano = dynamic_cast<EffectWithLabel*>(
        effects()->GetRunning(effects()->PlayVolcanoDamage(Vec2(0, 0), 1500, 0.2f)));
    ASSERT_NE(volcano, nullptr);
    EXPECT_EQ(volcano->GetLabel()->getString(), IntToManString(1500));
    EXPECT_FLOAT_EQ(volcano->GetDelay(), 0.2f);
    auto* lock = dynamic_cast<EffectWithLabel*>(
        effects()->GetRunning(effects()->PlayWithLabel(K(9), "3", Vec2(0, 0))));
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->GetLabel()->getString(), "3");
}

TEST_F(EffectManagerTest, EachLayoutIsReadOnceAndParsedFromMemory) {
    // A resource root of our own holding one layout, so that taking the file away shows where the
    // second effect comes from.
    const std::string built =
        engine::FileUtils::getInstance().fullPathForFilename("common/ccbi/InGameNumberLock.ccbi");
    ASSERT_FALSE(built.empty());
    const std::string root = harness_.writableDir() + "res/";
    const std::string copy = root + "common/ccbi/InGameNumberLock.ccbi";
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(engine::FileUtils::getInstance().getFileData(built, "rb", bytes));
    ASSERT_TRUE(engine::FileUtils::getInstance().createDirectory(root + "common/ccbi"));
    ASSERT_TRUE(engine::FileUtils::getInstance().writeToFile(copy, bytes.data(), bytes.size()));
    harness_.setResourceRoot(root);

    EXPECT_EQ(effects()->Play(K(8), Vec2(0, 0), 0), 0);
    EXPECT_TRUE(effects()->IsLayoutCached(K(8)));
    ASSERT_TRUE(engine::FileUtils::getInstance().removeFile(copy));
    EXPECT_EQ(effects()->Play(K(8), Vec2(0, 0), 0), 1) << "parsed from the cached bytes";
    EXPECT_EQ(effects()->GetLayoutReads(), 1);
    // Another kind's file is not there: nothing changes, no id is used.
    EXPECT_EQ(effects()->Play(K(10), Vec2(0, 0), 0), -1);
    EXPECT_EQ(effects()->GetNextId(), 2);
    EXPECT_FALSE(effects()->IsLayoutCached(K(10)));

    // The end of the match frees the cache: the file is read again, and it is gone.
    effects()->Destroy();
    effects()->SetWorldLayer(world_);
    EXPECT_EQ(effects()->Play(K(8), Vec2(0, 0), 0), -1);
    EXPECT_EQ(effects()->GetLayoutReads(), 3);
}

TEST_F(EffectManagerTest, TheEndOfAMatchDropsEverything) {
    effects()->PlayAcquireSoldier(Vec2(0, 0), 2000, 0, Vec2(0, 0));
    harness_.stepUntil([] { return effects()->GetRunningIds().empty(); });
    ASSERT_EQ(effects()->GetReserveSize(), 1u);
    effects()->Play(K(7), Vec2(0, 0), 0);
    effects()->PlayAcquireArtifice(Vec2(0, 0), Vec2(0, 0));
    effects()->PlayAcquireSoldier(Vec2(0, 0), 5, 0, Vec2(0, 0));
    ASSERT_EQ(effects()->GetRunningIds().size(), 4u);
    const int reads = effects()->GetLayoutReads();

    effects()->Destroy();
    EXPECT_TRUE(effects()->GetRunningIds().empty());
    EXPECT_EQ(effects()->GetReserveSize(), 0u);
    EXPECT_EQ(effects()->GetNextId(), 0);
    EXPECT_TRUE(effectsOn(world_).empty());
    EXPECT_TRUE(effectsOn(screen_).empty());
    EXPECT_EQ(effects()->GetWorldLayer(), nullptr);
    EXPECT_EQ(effects()->GetScreenLayer(), nullptr) << "no layer of the old match is kept";
    for (const KindCase& c : kKinds)
        EXPECT_FALSE(effects()->IsLayoutCached(c.kind)) << c.kind;
    EXPECT_EQ(effects()->Play(K(7), Vec2(0, 0), 0), -1) << "no board yet";
    harness_.step(3);  // nothing of the old match runs on

    effects()->SetWorldLayer(world_);
    EXPECT_EQ(effects()->Play(K(7), Vec2(0, 0), 0), 0);
    EXPECT_EQ(effects()->GetLayoutReads(), reads + 1);
}

TEST_F(EffectManagerTest, RemovingAnEffectThatDoesNotRunDoesNothing) {
    const int id = effects()->Play(K(1), Vec2(0, 0), 0);
    harness_.step(1);  // the pool lets go of the new effect
    Effect* effect = effects()->GetRunning(id);
    ASSERT_NE(effect, nullptr);
    effect->retain();
    effects()->Remove(effect);
    EXPECT_EQ(effect->getParent(), nullptr);
    EXPECT_EQ(effect->getReferenceCount(), 1u) << "the map's reference was dropped";
    effects()->Remove(effect);
    effects()->PlayEnd(effect);
    EXPECT_EQ(effect->getReferenceCount(), 1u);
    EXPECT_EQ(effects()->GetReserveSize(), 0u);
    effect->release();
    effects()->Remove(nullptr);
}

TEST_F(EffectManagerTest, OnlyTheEndOfPlayHandsTheEffectBack) {
    // An effect file with a second timeline: its end is not the effect's end.
    const std::string layout = R"({"root": {"type": "Layer", "class": "Effect"},
        "sequences": [{"name": "play", "length": 0.2}, {"name": "flash", "length": 0.1}]})";
    engine::LayoutLoaderLibrary* library = engine::LayoutLoaderLibrary::create();
    library->registerLoader("Effect", EffectLoader::loader());
    engine::LayoutReader* reader = engine::LayoutReader::create(library);
    auto* effect = dynamic_cast<Effect*>(
        reader->readNodeGraphFromData(layout.data(), layout.size(), world_, engine::Size(800, 480)));
    ASSERT_NE(effect, nullptr);
    world_->addChild(effect);
    effect->Play(0.0f);
    effect->Update(kFrame);
    EXPECT_TRUE(effect->isVisible());
    EXPECT_EQ(effect->GetCurrentTimeline(), "play");
    ASSERT_TRUE(effect->GetAnimations()->runSequence("flash"));
    harness_.stepSeconds(0.3);
    EXPECT_EQ(effect->GetAnimations()->getLastCompletedSequenceName(), "flash");
    EXPECT_TRUE(effect->isVisible()) << "the end of another timeline is ignored";
    EXPECT_EQ(effect->getParent(), world_);

    effect->Start();
    harness_.stepSeconds(0.3);
    EXPECT_EQ(effect->GetAnimations()->getLastCompletedSequenceName(), "play");
    EXPECT_FALSE(effect->isVisible()) << "the end of play hides it";
    EXPECT_EQ(effect->getParent(), world_) << "not a running effect: the manager leaves it alone";
}

// The test makes nothing before the statement that dies: a child that runs the test again from its start
// (the thread-safe death-test style) and dies in it leaves no folder or file behind.
TEST(EffectManagerThreadDeathTest, OffTheGLThreadAborts) {
    engine::markGLThread();
    EffectManager* manager = EffectManager::Instance();
    EXPECT_DEATH(
        {
            std::thread other([manager] { manager->Update(0.0f); });
            other.join();
        },
        "called off the GL thread");
    EffectManager::DestroyInstance();
}

}  // namespace
