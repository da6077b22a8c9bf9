// The achievement alarms: queue order and duplicates, one toast at a time over the attached screen,
// the tick on which an alarm ends and the next starts, and detaching screens. The toasts are recording
// fakes made by a fake factory.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Common/Classes/Manager/AchievementAlarmManager.h"
#include "Engine/Scene/Layer.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Testing/EngineHarness.h"

namespace {

using Alarm = AchievementAlarmManager::Alarm;

// Records what it was asked to show; the test ends its timeline with Finish().
class FakeToast : public AlarmToast {
public:
    FakeToast(int kind, std::vector<std::pair<int, int>>* shown) : kind_(kind), shown_(shown) {}
    static FakeToast* create(int kind, std::vector<std::pair<int, int>>* shown) {
        auto* toast = new FakeToast(kind, shown);
        toast->init();
        toast->autorelease();
        return toast;
    }
    void Set(int id) override { id_ = id; }
    void Play() override {
        playing_ = true;
        setVisible(true);
        shown_->emplace_back(kind_, id_);
    }
    bool IsPlaying() const override { return playing_; }
    void Finish() {
        playing_ = false;
        setVisible(false);
    }

private:
    int kind_;
    int id_ = 0;
    bool playing_ = false;
    std::vector<std::pair<int, int>>* shown_;
};

class FakeFactory : public AlarmToastFactory {
public:
    AlarmToast* Load(int kind, engine::Node* layer) override {
        loads.emplace_back(kind, layer);
        return FakeToast::create(kind, &shown);
    }
    std::vector<std::pair<int, engine::Node*>> loads;
    std::vector<std::pair<int, int>> shown;  // (kind, id) in the order played
};

class AlarmTest : public ::testing::Test {
protected:
    void SetUp() override {
        AchievementAlarmManager::DestroyInstance();
        scene_ = harness_.runScene(engine::Scene::create());
        a_ = engine::Layer::create();
        b_ = engine::Layer::create();
        scene_->addChild(a_);
        scene_->addChild(b_);
        alarms()->Initialize();
        alarms()->SetToastFactory(&factory_);
    }
    void TearDown() override { AchievementAlarmManager::DestroyInstance(); }

    static AchievementAlarmManager* alarms() { return AchievementAlarmManager::Instance(); }
    FakeToast* toast(int kind) const { return static_cast<FakeToast*>(alarms()->GetToast(kind)); }
    // Ticks until nothing is queued or current, finishing each toast as soon as it plays.
    void drain() {
        for (int i = 0; i < 100 && (alarms()->GetCurrent().id != 0 || !alarms()->GetQueue().empty()); ++i) {
            alarms()->Update(0.1f);
            if (alarms()->GetCurrent().id != 0) toast(alarms()->GetCurrent().kind)->Finish();
        }
    }

    engine::testing::EngineHarness harness_;
    engine::Scene* scene_ = nullptr;
    engine::Layer* a_ = nullptr;
    engine::Layer* b_ = nullptr;
    FakeFactory factory_;
};

TEST_F(AlarmTest, StartsDetachedFromAnyScreen) {
    EXPECT_EQ(alarms()->GetCurrent().kind, 2);
    EXPECT_EQ(alarms()->GetCurrent().id, 0);
    EXPECT_TRUE(alarms()->GetQueue().empty());
    alarms()->Push(3);
    alarms()->Update(0.1f);
    EXPECT_TRUE(factory_.loads.empty()) << "no screen to show it on";
    EXPECT_EQ(alarms()->GetQueue().size(), 1u);
}

TEST_F(AlarmTest, DuplicatesOfQueuedAlarmsAreDropped) {
    struct Case {
        std::vector<std::pair<int, int>> pushes;  // (kind, id)
        std::vector<Alarm> queued;
    };
    const Case cases[] = {
        {{{0, 5}, {0, 5}}, {{0, 5}}},
        {{{0, 5}, {1, 5}}, {{0, 5}, {1, 5}}},
        {{{1, 9}, {0, 2}, {1, 9}, {0, 2}, {0, 4}}, {{1, 9}, {0, 2}, {0, 4}}},
    };
    for (const Case& c : cases) {
        alarms()->Initialize();
        alarms()->SetToastFactory(&factory_);
        for (const auto& push : c.pushes)
            push.first == 0 ? alarms()->Push(push.second) : alarms()->PushCollect(push.second);
        const std::vector<Alarm> queued(alarms()->GetQueue().begin(), alarms()->GetQueue().end());
        EXPECT_EQ(queued, c.queued);
    }
}

TEST_F(AlarmTest, ShowsOneToastAtATimeInArrivalOrder) {
    alarms()->Enter(a_);
    alarms()->Push(5);
    alarms()->Push(5);
    alarms()->PushCollect(7);
    alarms()->Push(8);

    alarms()->Update(0.1f);
    ASSERT_EQ(factory_.shown, (std::vector<std::pair<int, int>>{{0, 5}}));
    ASSERT_NE(toast(0), nullptr);
    EXPECT_EQ(toast(0)->getParent(), a_);
    EXPECT_EQ(factory_.loads.at(0).second, a_);
    EXPECT_EQ(alarms()->GetCurrent(), (Alarm{0, 5}));

    alarms()->Update(0.1f);
    EXPECT_EQ(factory_.shown.size(), 1u) << "the toast is still playing";
    toast(0)->Finish();
    alarms()->Update(0.1f);
    EXPECT_EQ(alarms()->GetCurrent().id, 0) << "a finished toast ends its alarm on the next tick";
    EXPECT_EQ(alarms()->GetCurrent().kind, 2);
    EXPECT_EQ(factory_.shown.size(), 1u);
    alarms()->Update(0.1f);
    EXPECT_EQ(factory_.shown.back(), std::make_pair(1, 7)) << "the next alarm starts on the tick after";
    EXPECT_EQ(toast(1)->getParent(), a_);

    drain();
    EXPECT_EQ(factory_.shown, (std::vector<std::pair<int, int>>{{0, 5}, {1, 7}, {0, 8}}));
    EXPECT_EQ(factory_.loads.size(), 2u) << "each toast is made once per screen";
}

TEST_F(AlarmTest, AnAlarmEqualToTheOneShowingIsQueuedAgain) {
    alarms()->Enter(a_);
    alarms()->Push(5);
    alarms()->Update(0.1f);
    alarms()->Push(5);
    EXPECT_EQ(alarms()->GetQueue().size(), 1u);
    drain();
    EXPECT_EQ(factory_.shown, (std::vector<std::pair<int, int>>{{0, 5}, {0, 5}}));
}

TEST_F(AlarmTest, AlarmsWaitWhileNoScreenIsAttachedAndFollowOnTheNext) {
    alarms()->Enter(a_);
    alarms()->Exit();
    EXPECT_TRUE(alarms()->IsBlocked());
    alarms()->Push(1);
    alarms()->PushCollect(2);
    for (int i = 0; i < 5; ++i)
        alarms()->Update(0.1f);
    EXPECT_TRUE(factory_.shown.empty());
    EXPECT_EQ(alarms()->GetQueue().size(), 2u);

    alarms()->Enter(b_);
    EXPECT_FALSE(alarms()->IsBlocked());
    drain();
    EXPECT_EQ(factory_.shown, (std::vector<std::pair<int, int>>{{0, 1}, {1, 2}}));
    EXPECT_EQ(toast(0)->getParent(), b_);
}

TEST_F(AlarmTest, AnAlarmShowingWhenTheScreenLeavesShowsAgainOnTheNextScreen) {
    alarms()->Enter(a_);
    alarms()->Push(1);
    alarms()->Push(2);
    alarms()->Update(0.1f);
    harness_.step(1);  // the pool lets go of the new toast
    FakeToast* old = toast(0);
    ASSERT_NE(old, nullptr);
    old->retain();
    alarms()->Exit();
    EXPECT_EQ(old->getParent(), nullptr) << "the toast goes with its screen";
    EXPECT_EQ(old->getReferenceCount(), 1u);
    old->release();
    EXPECT_EQ(alarms()->GetToast(0), nullptr);
    EXPECT_EQ(alarms()->GetCurrent().id, 0);
    EXPECT_EQ(alarms()->GetLayer(), nullptr);

    alarms()->Enter(b_);
    drain();
    EXPECT_EQ(factory_.shown, (std::vector<std::pair<int, int>>{{0, 1}, {0, 1}, {0, 2}}));
}

TEST_F(AlarmTest, AttachedScreensAreHeldAndLetGo) {
    const unsigned base = a_->getReferenceCount();
    alarms()->Enter(a_);
    EXPECT_EQ(a_->getReferenceCount(), base + 1);
    alarms()->Push(4);
    alarms()->Update(0.1f);
    // A second Enter without Exit lets the first screen and its toast go.
    alarms()->Enter(b_);
    EXPECT_EQ(a_->getReferenceCount(), base);
    EXPECT_EQ(alarms()->GetToast(0), nullptr);
    drain();
    EXPECT_EQ(factory_.shown, (std::vector<std::pair<int, int>>{{0, 4}, {0, 4}}));
    EXPECT_EQ(toast(0)->getParent(), b_);
    alarms()->Destroy();
    EXPECT_EQ(alarms()->GetLayer(), nullptr);
    EXPECT_TRUE(alarms()->GetQueue().empty());
    EXPECT_EQ(alarms()->GetCurrent().kind, 2);
}

}  // namespace
