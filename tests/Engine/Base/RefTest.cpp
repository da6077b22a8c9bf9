#include <gtest/gtest.h>

#include "Engine/Base/Ref.h"

namespace {

struct Counted : engine::Ref {
    explicit Counted(int* deaths) : deaths_(deaths) {}
    ~Counted() override { ++*deaths_; }
    int* deaths_;
};

// Autoreleases another object from its destructor, as a node releasing children might.
struct Chained : engine::Ref {
    Chained(int* deaths) : deaths_(deaths) {}
    ~Chained() override { (new Counted(deaths_))->autorelease(); }
    int* deaths_;
};

TEST(RefTest, ReleaseOfLastReferenceDeletes) {
    int deaths = 0;
    auto* object = new Counted(&deaths);
    object->retain();
    EXPECT_EQ(object->getReferenceCount(), 2u);
    object->release();
    EXPECT_EQ(deaths, 0);
    object->release();
    EXPECT_EQ(deaths, 1);
}

TEST(RefTest, PoolDrainDeletesUnretainedAndKeepsRetained) {
    int deaths = 0;
    auto& pool = engine::AutoreleasePool::getInstance();
    pool.clear();
    auto* dropped = new Counted(&deaths);
    dropped->autorelease();
    auto* kept = new Counted(&deaths);
    kept->autorelease();
    kept->retain();
    EXPECT_TRUE(pool.contains(kept));
    pool.clear();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    EXPECT_EQ(pool.size(), 0u);
    kept->release();
    EXPECT_EQ(deaths, 2);
}

TEST(RefTest, ObjectsAutoreleasedWhileDrainingAreDrainedToo) {
    int deaths = 0;
    auto& pool = engine::AutoreleasePool::getInstance();
    pool.clear();
    (new Chained(&deaths))->autorelease();
    pool.clear();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(pool.size(), 0u);
}

TEST(RefTest, SafeAssignToItselfKeepsTheObject) {
    int deaths = 0;
    auto* object = new Counted(&deaths);
    Counted* slot = nullptr;
    engine::safeAssign(slot, object);
    object->release();
    engine::safeAssign(slot, slot);
    EXPECT_EQ(deaths, 0);
    engine::safeRelease(slot);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(slot, nullptr);
}

}  // namespace
