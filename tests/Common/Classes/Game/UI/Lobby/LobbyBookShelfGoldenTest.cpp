// A golden image of the collection book, so that a person can judge it: the lord shelf with the sample
// account's collected lords, the first lord focused and its panel open. Rewritten with
// MORVEL_UPDATE_GOLDEN=1 as the other render goldens are.
#include <cstdlib>

#include "Common/Classes/Game/UI/Lobby/LobbyBookShelf.h"
#include "Common/Classes/Game/UI/Lobby/LobbyHubFixture.h"
#include "Engine/Base/Image.h"
#include "Engine/Platform/UserDefault.h"
#include "Engine/Testing/GoldenImage.h"

namespace lobby_ui_test {
namespace {

// Extends the lobby hub fixture with a loader for the book, registered for the length of each
// test, so the test reaches the screen through the lobby button.
class LobbyBookShelfGoldenTest : public LobbyHubTest {
protected:
    void SetUp() override {
        LobbyHubTest::SetUp();
        ContainerScreens::Register(LobbyBookShelf::kLoaderName,
                                   [] { return static_cast<engine::Node*>(LobbyBookShelf::create()); });
    }
    void TearDown() override {
        // Registration goes through a static call, not a fixture member, so the entry is replaced
        // with null before the base teardown.
        ContainerScreens::Register(LobbyBookShelf::kLoaderName, nullptr);
        LobbyHubTest::TearDown();
    }
};

TEST_F(LobbyBookShelfGoldenTest, TheLordShelfWithAFocusedLord) {
    // The category key lives in the user defaults, so it is set before the book opens, lest a
    // value left there change the picture.
    engine::UserDefault::getInstance().setIntegerForKey(LobbyBookShelf::kCategoryKey, 0);
    testsupport::TestAccount sample = HubAccount();
    sample.user.energy = 5;
    LogIn(sample);
    EnterIdleLobby();
    TapMember("_btnBookShelf");
    LobbyBookShelf* book = nullptr;
    // Polls frame by frame: each cast or null check yields null until the running scene is the
    // book's and its layer holds the screen.
    ASSERT_TRUE(Frames([&book] {
        auto* scene = dynamic_cast<LobbyBookShelfScene*>(engine::Director::getInstance().getRunningScene());
        book = scene != nullptr && scene->GetLayer() != nullptr
                   ? dynamic_cast<LobbyBookShelf*>(scene->GetLayer()->GetScreen())
                   : nullptr;
        return book != nullptr;
    }));
    ASSERT_FALSE(book->GetLordFigures().empty());
    engine::Node* figure = book->GetLordFigures()[0];
    // The slot button is a member of the row, two parents above the figure.
    auto* row = dynamic_cast<LobbyBookShelfItem*>(figure->getParent()->getParent());
    ASSERT_NE(row, nullptr);
    // Slot names count from 1 and the focus index from 0, so tapping _btnSlot_1 must give focus 0.
    Tap(row->GetMember("_btnSlot_1"));
    ASSERT_EQ(book->GetFocused(), 0);
    // Capturing while the book is still busy could catch a half-finished transition.
    ASSERT_TRUE(Frames([book] { return !book->IsBusy(); }));
    FramesFor(0.2);

    engine::Image image;
    ASSERT_TRUE(engine::testing::renderCurrentFrame(image));
    EXPECT_EQ(image.width, 800);
    EXPECT_EQ(image.height, 480);
    const char* source = std::getenv("MORVEL_SOURCE_DIR");
    // Building a std::string from a null pointer is undefined, so an unset variable stops the test
    // here.
    ASSERT_NE(source, nullptr);
    const engine::testing::GoldenResult result = engine::testing::compareWithGolden(
        image, std::string(source) + "/tests/Common/Classes/Game/UI/Lobby/golden/book_shelf.png");
    EXPECT_TRUE(result.ok) << result.message;
}

}  // namespace
}  // namespace lobby_ui_test
