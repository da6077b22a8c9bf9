// The members a screen declares: a name binds the first member declared under it, the node's type is
// checked, names declared after binding began are found, and an unknown name is left to others.
#include <gtest/gtest.h>

#include <array>

#include "Common/Classes/Game/UI/PopUp/Match/LayoutMembers.h"
#include "Engine/Base/Log.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"
#include "Engine/Testing/EngineHarness.h"

namespace {

class LayoutMembersTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::clearAssertionLog();
        engine::setLogHook(nullptr, true);
    }
    void TearDown() override { engine::setLogHook(nullptr, false); }

    engine::testing::EngineHarness harness_;
};

TEST_F(LayoutMembersTest, ANameBindsItsFirstMemberOfTheRightTypeWheneverItWasDeclared) {
    LayoutMembers members;
    engine::Sprite* first = nullptr;
    engine::Sprite* again = nullptr;
    engine::Label* title = nullptr;
    std::array<engine::Sprite*, 3> row{};
    members.Declare("_sIcon", first);
    members.Declare("_sIcon", again);
    members.Declare("_tTitle", title);
    members.DeclareNumbered("_sRow_", row, 1);
    engine::Sprite* icon = engine::Sprite::create();
    engine::Sprite* cell = engine::Sprite::create();

    EXPECT_TRUE(members.Assign("_sIcon", icon));
    EXPECT_EQ(first, icon);
    EXPECT_EQ(again, nullptr) << "a repeated name binds the member declared first";
    EXPECT_TRUE(members.Assign("_sRow_3", cell));
    EXPECT_EQ(row[2], cell);
    EXPECT_EQ(row[0], nullptr);
    EXPECT_FALSE(members.Assign("_sLater", cell)) << "not declared (yet)";
    EXPECT_TRUE(engine::assertionLog().empty());

    // Declared after binding began: found as well.
    engine::Sprite* later = nullptr;
    members.Declare("_sLater", later);
    EXPECT_TRUE(members.Assign("_sLater", cell));
    EXPECT_EQ(later, cell);

    // A node of the wrong type: the name is the screen's, the member stays unbound and it is logged.
    EXPECT_TRUE(members.Assign("_tTitle", icon));
    EXPECT_EQ(title, nullptr);
    EXPECT_EQ(engine::assertionLog().size(), 1u);

    const IBoundMemberList::Members list = members.List();
    ASSERT_EQ(list.size(), 7u);
    EXPECT_EQ(list[0], (std::pair<std::string, const engine::Node*>("_sIcon", icon)));
    EXPECT_EQ(list[1], (std::pair<std::string, const engine::Node*>("_sIcon", nullptr)));
    EXPECT_EQ(list[2], (std::pair<std::string, const engine::Node*>("_tTitle", nullptr)));
    EXPECT_EQ(list[5], (std::pair<std::string, const engine::Node*>("_sRow_3", cell)));
    EXPECT_EQ(list[6], (std::pair<std::string, const engine::Node*>("_sLater", cell)));
}

// A screen of hundreds of members, declared in several batches between bindings, numbered with and
// without a suffix and with names repeated across the batches: every name still binds its first member
// and only it, and the list keeps every member in declaration order.
TEST_F(LayoutMembersTest, ManyMembersDeclaredInBatchesEachBindTheirFirstDeclaration) {
    LayoutMembers members;
    std::array<engine::Sprite*, 120> plain{};
    std::array<engine::Sprite*, 120> suffixed{};
    std::array<engine::Sprite*, 120> again{};
    std::array<engine::Label*, 40> late{};
    members.DeclareNumbered("_sCell_", plain, 1);
    engine::Sprite* node = engine::Sprite::create();
    EXPECT_TRUE(members.Assign("_sCell_1", node));
    members.DeclareNumbered("_sCell_", suffixed, 1, "_b");
    EXPECT_TRUE(members.Assign("_sCell_7_b", node));
    members.DeclareNumbered("_sCell_", again, 61);  // _sCell_61.._sCell_180: half of them repeat names
    members.DeclareNumbered("_tLate_", late, 0);

    std::vector<engine::Sprite*> sprites;
    for (int i = 0; i < 120; ++i) {
        sprites.push_back(engine::Sprite::create());
        EXPECT_TRUE(members.Assign("_sCell_" + std::to_string(i + 1), sprites.back()));
        EXPECT_TRUE(members.Assign("_sCell_" + std::to_string(i + 1) + "_b", sprites.back()));
    }
    for (int i = 120; i < 180; ++i)
        EXPECT_TRUE(
            members.Assign("_sCell_" + std::to_string(i + 1), sprites[static_cast<std::size_t>(i - 60)]));
    engine::Label* label = engine::Label::createWithSystemFont("x", "Helvetica", 12);
    for (int i = 0; i < 40; ++i)
        EXPECT_TRUE(members.Assign("_tLate_" + std::to_string(i), label));
    for (const char* unknown :
         {"_sCell_0", "_sCell_181", "_sCell_1_", "_sCell_", "_tLate_40", "", "_sCell_1_b_b"})
        EXPECT_FALSE(members.Assign(unknown, node)) << unknown;

    for (std::size_t i = 0; i < 120; ++i) {
        EXPECT_EQ(plain[i], sprites[i]) << i;
        EXPECT_EQ(suffixed[i], sprites[i]) << i;
        // Names 61..120 were declared first by plain; 121..180 are again's own.
        EXPECT_EQ(again[i], i < 60 ? nullptr : sprites[i]) << i;
    }
    for (engine::Label* bound : late)
        EXPECT_EQ(bound, label);
    EXPECT_TRUE(engine::assertionLog().empty());

    const IBoundMemberList::Members list = members.List();
    ASSERT_EQ(list.size(), 400u);
    EXPECT_EQ(list[0], (std::pair<std::string, const engine::Node*>("_sCell_1", sprites[0])));
    EXPECT_EQ(list[120], (std::pair<std::string, const engine::Node*>("_sCell_1_b", sprites[0])));
    EXPECT_EQ(list[240], (std::pair<std::string, const engine::Node*>("_sCell_61", nullptr)));
    EXPECT_EQ(list[359], (std::pair<std::string, const engine::Node*>("_sCell_180", sprites[119])));
    EXPECT_EQ(list[360], (std::pair<std::string, const engine::Node*>("_tLate_0", label)));
    EXPECT_EQ(list[399], (std::pair<std::string, const engine::Node*>("_tLate_39", label)));
}

}  // namespace
