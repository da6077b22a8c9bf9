// The dice board's random engine and the shared constants.
#include <gtest/gtest.h>

#include "Common/Classes/Util/Definitions.h"
#include "Common/Classes/Util/Singleton.h"

namespace {

TEST(RandomEngineTest, StandardSeedingAndSequence) {
    // The MT19937 reference: the default seed's 10000th output.
    std::mt19937 engine(5489u);
    engine.discard(9999);
    EXPECT_EQ(engine(), 4123659995u);
    // The same seed (the same second) gives the same sequence.
    std::mt19937 a(1766800000u), b(1766800000u);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(a(), b());
}

TEST(RandomEngineTest, DrawThousandStaysInRangeAndRedrawsOnOneThousand) {
    std::mt19937 engine(1u);
    for (int i = 0; i < 10000; ++i) {
        const int v = DrawThousand(engine);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 999);
    }
    // Outputs from 4294967000 up give 1000 and are drawn again.
    struct Fixed {
        std::vector<std::uint32_t> values;
        std::size_t next = 0;
        std::uint32_t operator()() { return values.at(next++); }
    };
    Fixed fixed{{4294967295u, 4294967000u, 4294966999u, 0u}};
    EXPECT_EQ(DrawThousand(fixed), 999);
    EXPECT_EQ(fixed.next, 3u);
    EXPECT_EQ(DrawThousand(fixed), 0);
}

TEST(DefinitionsTest, SharedConstants) {
    EXPECT_EQ(Definitions::kPlayerColors[1], engine::Color3B(0, 178, 225));
    EXPECT_EQ(Definitions::kNoPosition, engine::Vec2(-10000.0f, -10000.0f));
    EXPECT_STREQ(Definitions::kGameIdentifier, "SKMORVEL");
    EXPECT_STREQ(Definitions::kCountDownLayoutFile, "common/ccbi/Z_ingameUiCountdown.ccbi");
}

class Counter : public Singleton<Counter> {
public:
    void Initialize() override { ++initialized; }
    void Destroy() override { ++destroyed; }
    int initialized = 0;
    int destroyed = 0;

private:
    friend class Singleton<Counter>;
    Counter() = default;
};

TEST(SingletonTest, OneInstanceFromFirstUseUntilDestroyed) {
    EXPECT_FALSE(Counter::HasInstance());
    Counter* first = Counter::Instance();
    EXPECT_EQ(Counter::Instance(), first);
    EXPECT_EQ(Counter::SharedInstance(), first);
    first->Destroy();
    EXPECT_EQ(Counter::Instance()->destroyed, 1);
    Counter::DestroyInstance();
    EXPECT_FALSE(Counter::HasInstance());
    Counter::DestroyInstance();
    EXPECT_EQ(Counter::Instance()->destroyed, 0);
    Counter::DestroyInstance();
}

}  // namespace
