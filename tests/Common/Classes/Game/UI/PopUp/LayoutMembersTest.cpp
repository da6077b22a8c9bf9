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

}  // namespace
