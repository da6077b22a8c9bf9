// The mailbox over the hub, against the loopback lobby server, driven by taps: the gift rows (999 against
// 1000), the timer texts, which gifts receive-all takes, accepting a gift with its popup and the rows
// below moving up and acting on their own mails, and receive-all.
#include "Common/Classes/Game/UI/Lobby/Friend/FriendScreensFixture.h"
#include "Common/Classes/Game/UI/Lobby/MailBox/MailBoxItemUI.h"
#include "Common/Classes/Game/UI/Lobby/MailBox/MailBoxUI.h"
#include "Engine/Sprites/SpriteTesting.h"

namespace lobby_ui_test {
namespace {

// Drives the mailbox through taps in the lobby hub and checks its rows, its labels, the account's
// balances and the requests the loopback server counted. Gift builds one mail, OpenMailBox signs
// in with a list of them and opens the window, and the fixture tests work on the box it returns.
// After a tap that sends a request they wait for LobbyAnswered and run a few frames before reading
// rows or balances. The two tests without the fixture check the static rules for timer texts and
// receivable gift types, with no login.
Replies::MailEntry Gift(std::int32_t mailId, std::uint8_t giftType, std::int32_t amount,
                        std::int32_t sender = 0) {
    Replies::MailEntry mail;
    mail.mailId = mailId;
    mail.senderUid = sender;
    mail.senderName = sender != 0 ? "Aster" : "Morvel";
    mail.mailKind = 1;
    mail.giftType = giftType;
    mail.amount = amount;
    mail.giftItemId = giftType == 0 ? 5 : 1;
    mail.title = "A gift " + std::to_string(mailId);
    mail.remainSeconds = 7200;
    return mail;
}

class MailBoxUITest : public FriendScreensTest {
public:
    // Returns null when the login fails or the window never appears, so callers assert on the
    // result before using it. EXPECT is used inside because the ASSERT macros only work in
    // functions that return void.
    MailBoxUI* OpenMailBox(const std::vector<Replies::MailEntry>& mails) {
        testsupport::TestAccount sample = HubAccount();
        sample.mails = mails;
        LogIn(sample);
        // A fatal failure inside LogIn only leaves LogIn itself, so it has to be checked for here.
        if (HasFatalFailure()) return nullptr;
        EnterIdleLobby();
        TapBar("_btnMailbox");
        EXPECT_TRUE(Frames([this] { return mailbox() != nullptr && Idle(); }));
        FramesFor(0.3);
        return mailbox();
    }
    // Searches the hub's children anew on each call instead of keeping a pointer, so it gives null
    // once the window has been closed.
    MailBoxUI* mailbox() const {
        if (hub_ == nullptr) return nullptr;
        for (engine::Node* child : hub_->getChildren())
            if (auto* found = dynamic_cast<MailBoxUI*>(child)) return found;
        return nullptr;
    }
    // Keeps the order of the rows, so comparing the result checks their order as well as which
    // mails are left.
    static std::vector<std::int32_t> Ids(const std::vector<MailBoxItemUI*>& rows) {
        std::vector<std::int32_t> ids;
        for (MailBoxItemUI* row : rows)
            ids.push_back(row->GetMailId());
        return ids;
    }
    // The same ids taken from the lobby's own mail list, to show that a mail left the data and not
    // just the window.
    static std::vector<std::int32_t> ListIds() {
        std::vector<std::int32_t> ids;
        for (const auto& mail : lobby().mailList)
            ids.push_back(mail->mailId);
        return ids;
    }
};

TEST(MailBoxTimerTest, TheTimerSaysTheLastAccessElseTheTimeLeft) {
    engine::testing::EngineHarness harness;
    ui_test::LoadShippedData(harness);
    struct Case {
        std::int32_t access;
        std::int32_t remain;
        std::string text;
    };
    // An access time wins over the time left, as 3600 with 500 shows. Units round down: 90000 s is
    // 1 day and 3599 s is 59 minutes, while 60, 3600 and 86400 are the first values of the next
    // unit. Zero in both means no expiry.
    const Case cases[] = {
        {90000, 0, "Seen 1 days ago"}, {3600, 500, "Seen within 1 day"}, {0, 59, "59 seconds left"},
        {0, 60, "1 minutes left"},     {0, 3599, "59 minutes left"},     {0, 3600, "1 hours left"},
        {0, 86400, "1 days left"},     {0, 1, "1 seconds left"},         {0, 0, "Does not expire"},
    };
    for (const Case& c : cases) {
        _MailInfo mail;
        mail.senderAccessSeconds = c.access;
        mail.remainSeconds = c.remain;
        EXPECT_EQ(MailBoxItemUI::TimerText(mail), c.text) << c.access << " " << c.remain;
    }
    ui_test::UnloadShippedData();
}

TEST(MailBoxReceivableTest, ReceiveAllTakesCoinCashEnergyJadeBoostsAndGlaze) {
    // Runs through the types that are not taken too, so a type added to the set by mistake fails
    // here.
    for (int type = 0; type <= 13; ++type) {
        const bool expected = type == 2 || type == 3 || type == 4 || type == 5 || type == 8 || type == 12;
        EXPECT_EQ(MailBoxUI::IsReceivable(type), expected) << "gift type " << type;
    }
}

TEST_F(MailBoxUITest, AnEmptyMailBoxHasOkOnAndReceiveAllOff) {
    MailBoxUI* box = OpenMailBox({});
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->GetRows().empty());
    EXPECT_TRUE(box->GetButton("_btnOK")->isEnabled());
    EXPECT_FALSE(box->GetButton("_btnAllRead")->isEnabled());
}

// Cards, cubes and peaches wait, but receive-all takes none of them.
TEST_F(MailBoxUITest, ReceiveAllIsOffWhenNoGiftIsOneItTakes) {
    MailBoxUI* box = OpenMailBox({Gift(11, 0, 1), Gift(12, 6, 1), Gift(13, 9, 3)});
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->GetRows().size(), 3u);
    EXPECT_FALSE(box->GetButton("_btnAllRead")->isEnabled());
}

TEST_F(MailBoxUITest, AmountsBelowAThousandShowOnTheNarrowLabel) {
    // 999 and 1000 stand on either side of the change of label, and 0 hides the item node
    // altogether.
    MailBoxUI* box = OpenMailBox({Gift(21, 2, 999), Gift(22, 2, 1000), Gift(23, 5, 0)});
    ASSERT_NE(box, nullptr);
    const std::vector<MailBoxItemUI*>& rows = box->GetRows();
    ASSERT_EQ(Ids(rows), (std::vector<std::int32_t>{21, 22, 23}));
    EXPECT_TRUE(rows[0]->GetMember("_tAcceptGift")->isVisible());
    EXPECT_FALSE(rows[0]->GetMember("_tAcceptCoinGift")->isVisible());
    EXPECT_EQ(engine::testing::labelText(rows[0]->GetMember("_tAcceptGift")), "x999");
    EXPECT_FALSE(rows[1]->GetMember("_tAcceptGift")->isVisible());
    EXPECT_TRUE(rows[1]->GetMember("_tAcceptCoinGift")->isVisible());
    EXPECT_EQ(engine::testing::labelText(rows[1]->GetMember("_tAcceptCoinGift")), "x1000");
    EXPECT_FALSE(rows[2]->GetMember("_nItem")->isVisible()) << "nothing to show for no amount";
    // Gift leaves the sender at 0 here, and such a mail shows the game as its sender, with the
    // admin mark.
    EXPECT_EQ(engine::testing::labelText(rows[0]->GetMember("_vUserName")), "Game gift");
    EXPECT_TRUE(rows[0]->GetMember("_sAdmin")->isVisible());
    const float h = rows[0]->getItemSize().height;
    // Rows are placed from the bottom up: with three rows the first stands at 2 x h and the last
    // at 0.
    EXPECT_EQ(rows[0]->getPositionY(), 2.0f * h);
    EXPECT_EQ(rows[2]->getPositionY(), 0.0f);
    EXPECT_TRUE(box->GetButton("_btnAllRead")->isEnabled());
}

// An accepted gift shows its popup and leaves the list; the rows below move up, take their new indices
// and accept their own mails.
TEST_F(MailBoxUITest, AnAcceptedGiftLeavesAndTheRowsBelowActOnTheirOwnMails) {
    MailBoxUI* box = OpenMailBox({Gift(31, 2, 500), Gift(32, 3, 20, 4342), Gift(33, 5, 7)});
    ASSERT_NE(box, nullptr);
    // Read before the tap, so the check is on the 500 gained and not on the sample account's
    // balance.
    const std::uint32_t coin = account().userInfo.coin;
    Tap(box->GetRows()[0]->GetButton("_btnAcceptGift"));
    ASSERT_TRUE(LobbyAnswered());
    FramesFor(0.1);
    EXPECT_EQ(Received(82), 1);
    EXPECT_EQ(account().userInfo.coin, coin + 500);
    ASSERT_TRUE(box->GetMember("_nMailBox_PopUp")->isVisible());
    EXPECT_EQ(engine::testing::labelText(box->GetMember("_vGift_PopUp")), "You received 500");
    EXPECT_EQ(engine::testing::labelText(box->GetMember("_tMailTitle_PopUp")), "Gold coins");
    EXPECT_FALSE(box->GetButton("_btnOK")->isEnabled()) << "the list waits for the popup's OK";
    ASSERT_EQ(Ids(box->GetRows()), (std::vector<std::int32_t>{32, 33}));
    EXPECT_EQ(ListIds(), (std::vector<std::int32_t>{32, 33}));
    const float h = box->GetRows()[0]->getItemSize().height;
    // The tag is the row's index. Mail 32 had index 1 of three and now has 0 of two, which puts it
    // one row height above the bottom.
    EXPECT_EQ(box->GetRows()[0]->getTag(), 0);
    EXPECT_EQ(box->GetRows()[0]->getPositionY(), h);
    Tap(box->GetButton("_btnOK_PopUp"));
    EXPECT_FALSE(box->GetMember("_nMailBox_PopUp")->isVisible());
    EXPECT_TRUE(box->GetButton("_btnOK")->isEnabled());

    // The last row, now the second, accepts the jade of its own mail.
    const std::uint32_t jade = account().userInfo.jade;
    // This row was built third, for mail 33. Had it kept its old index 2, it would point past the
    // two mails left; the 7 jade show that it follows its own mail.
    Tap(box->GetRows()[1]->GetButton("_btnAcceptGift"));
    ASSERT_TRUE(LobbyAnswered());
    FramesFor(0.1);
    EXPECT_EQ(account().userInfo.jade, jade + 7);
    EXPECT_EQ(Ids(box->GetRows()), std::vector<std::int32_t>{32});
    EXPECT_EQ(ListIds(), std::vector<std::int32_t>{32});
}

TEST_F(MailBoxUITest, ReceiveAllTakesTheGiftsItCanAndLeavesTheOthers) {
    // Types 2 and 3 are taken, 0 and 9 are not, and they alternate so that rows are removed from
    // between others.
    MailBoxUI* box = OpenMailBox({Gift(41, 2, 100), Gift(42, 0, 1), Gift(43, 3, 5), Gift(44, 9, 2)});
    ASSERT_NE(box, nullptr);
    const std::uint32_t coin = account().userInfo.coin;
    const std::uint32_t cash = account().userInfo.cash;
    Tap(box->GetButton("_btnAllRead"));
    // Checked straight after the tap, while the reply is still awaited.
    EXPECT_EQ(box->GetPending(), MailBoxUI::PENDING_RECEIVE_ALL);
    ASSERT_TRUE(LobbyAnswered());
    FramesFor(0.1);
    // One request covers both gifts.
    EXPECT_EQ(Received(248), 1);
    EXPECT_EQ(account().userInfo.coin, coin + 100);
    EXPECT_EQ(account().userInfo.cash, cash + 5);
    EXPECT_EQ(Ids(box->GetRows()), (std::vector<std::int32_t>{42, 44}));
    EXPECT_FALSE(box->GetButton("_btnAllRead")->isEnabled()) << "nothing left that it takes";
    EXPECT_TRUE(box->GetButton("_btnOK")->isEnabled());
    EXPECT_TRUE(NoticeKinds().empty());
}

// While one row's request is out, no other goes.
TEST_F(MailBoxUITest, OneRequestIsOutAtATime) {
    MailBoxUI* box = OpenMailBox({Gift(51, 2, 100), Gift(52, 3, 5)});
    ASSERT_NE(box, nullptr);
    // Holds back the reply to the first accept, so that the two calls below come while it is still
    // out.
    server_.SetFault(82, Delay(300));
    Tap(box->GetRows()[0]->GetButton("_btnAcceptGift"));
    // The handlers are called directly, so the refusal has to come from them, whatever state their
    // buttons are in.
    box->GetRows()[1]->onBtn_acceptgift(nullptr, engine::control_event::kTouchUpInside);
    box->onBtn_AllReadMail(nullptr, engine::control_event::kTouchUpInside);
    EXPECT_EQ(box->GetRows()[1]->GetPending(), MailBoxItemUI::PENDING_NONE);
    EXPECT_EQ(box->GetPending(), MailBoxUI::PENDING_NONE);
    ASSERT_TRUE(LobbyAnswered());
    FramesFor(0.1);
    // One accept and no receive-all reached the server, so mail 52 is still there.
    EXPECT_EQ(Received(82), 1);
    EXPECT_EQ(Received(248), 0);
    EXPECT_EQ(Ids(box->GetRows()), std::vector<std::int32_t>{52});
}

TEST_F(MailBoxUITest, OkClosesTheMailBox) {
    MailBoxUI* box = OpenMailBox({Gift(61, 2, 100)});
    ASSERT_NE(box, nullptr);
    Tap(box->GetButton("_btnOK"));
    FramesFor(0.1);
    EXPECT_EQ(mailbox(), nullptr);
    // The hub's own buttons work again once the window is gone.
    EXPECT_TRUE(Button("_btnShop")->isEnabled());
}

}  // namespace
}  // namespace lobby_ui_test
