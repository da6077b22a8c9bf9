// Golden images of the friend screens, so that a person can judge them: the mailbox with the sample
// account's mails (friend request, gifts, a text mail) and the gift popup after a gift is taken.
// Rewritten with MORVEL_UPDATE_GOLDEN=1 as the other render goldens are.
#include <cstdlib>

#include "Common/Classes/Game/UI/Lobby/Friend/FriendScreensFixture.h"
#include "Common/Classes/Game/UI/Lobby/MailBox/MailBoxItemUI.h"
#include "Common/Classes/Game/UI/Lobby/MailBox/MailBoxUI.h"
#include "Common/Classes/Game/UI/Lobby/UserInfoUI.h"
#include "Engine/Base/Image.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Testing/GoldenImage.h"

namespace lobby_ui_test {
namespace {

class SocialGoldenTest : public FriendScreensTest {
public:
    void SetUp() override {
        FriendScreensTest::SetUp();
        if (HasFatalFailure()) return;
        testsupport::TestAccount sample = HubAccount();
        sample.user.energy = 5;  // full: no count-down, whose text would follow the time the test took
        LogIn(sample);
        EnterIdleLobby();
        FramesFor(0.5);
    }
    void ExpectGolden(const std::string& name) {
        engine::Image image;
        ASSERT_TRUE(engine::testing::renderCurrentFrame(image));
        EXPECT_EQ(image.width, 800);
        EXPECT_EQ(image.height, 480);
        const char* source = std::getenv("MORVEL_SOURCE_DIR");
        ASSERT_NE(source, nullptr);
        const engine::testing::GoldenResult result = engine::testing::compareWithGolden(
            image,
            std::string(source) + "/tests/Common/Classes/Game/UI/Lobby/Friend/golden/" + name + ".png");
        EXPECT_TRUE(result.ok) << result.message;
    }
    MailBoxUI* mailbox() const {
        for (engine::Node* child : hub_->getChildren())
            if (auto* found = dynamic_cast<MailBoxUI*>(child)) return found;
        return nullptr;
    }
};

TEST_F(SocialGoldenTest, TheMailBoxWithItsMails) {
    TapBar("_btnMailbox");
    ASSERT_TRUE(Frames([this] { return mailbox() != nullptr && Idle(); }));
    FramesFor(0.5);
    ExpectGolden("mailbox");
}

TEST_F(SocialGoldenTest, TheMailBoxShowingAGiftTaken) {
    TapBar("_btnMailbox");
    ASSERT_TRUE(Frames([this] { return mailbox() != nullptr && Idle(); }));
    MailBoxItemUI* coin = nullptr;
    for (MailBoxItemUI* row : mailbox()->GetRows())
        if (row->GetMailId() == 2) coin = row;
    ASSERT_NE(coin, nullptr);
    Tap(coin->GetButton("_btnAcceptGift"));
    ASSERT_TRUE(LobbyAnswered());
    FramesFor(0.5);
    ASSERT_TRUE(mailbox()->GetMember("_nMailBox_PopUp")->isVisible());
    ExpectGolden("mailbox_gift");
}

TEST_F(SocialGoldenTest, TheRankingPage) {
    TapMember("_btnRank");
    ASSERT_TRUE(
        Frames([this] { return hub_->IsPageOpen() && hub_->GetTopBar()->GetBackButton()->isEnabled(); }));
    FramesFor(0.5);
    ExpectGolden("ranking");
}

}  // namespace
}  // namespace lobby_ui_test
