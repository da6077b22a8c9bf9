// The friend page over the hub, against the loopback lobby server, driven by taps: the rows' order and
// places with the player's own row, each friend operation and its reply, one request at a time for the
// page, a removal that keeps the list where it was scrolled, and the 50-friend limit.
#include "Common/Classes/Game/UI/Lobby/Friend/FriendScreensFixture.h"
#include "Common/Classes/Game/UI/Lobby/Friend/LobbyFriendInfo.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/SpriteTesting.h"

namespace lobby_ui_test {
namespace {

class LobbyUIFriendTest : public FriendScreensTest {};

// Rows sorted by points (the player's 1000 among them), rows one point apart with the first on top, the
// medals on the first three and numbers below, the player's row marked and without buttons.
TEST_F(LobbyUIFriendTest, RowsAreRankedByPointsWithThePlayersOwnRowAmongThem) {
    LobbyUIFriend* friends =
        OpenFriendPage(FriendAccount({Friend(5001, "Bram", 800), Friend(5002, "Cleo", 3000),
                                      Friend(5003, "Dara", 90, 600), Friend(5004, "Egon", 1200)}));
    ASSERT_NE(friends, nullptr);
    const std::vector<LobbyPlayerListItem*>& rows = friends->GetRows();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(Names(rows), (std::vector<std::string>{"Cleo", "Egon", "Aria", "Bram", "Dara"}));
    const float h = rows[0]->getButtonSize().height;
    EXPECT_EQ(h, 82.0f);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        EXPECT_EQ(rows[i]->getPositionY(), static_cast<float>(rows.size() - i - 1) * (h + 1.0f));
        EXPECT_EQ(rows[i]->getPositionX(), 0.0f);
        EXPECT_EQ(rows[i]->GetMember("_sTopThreeIcon")->isVisible(), i < 3);
        EXPECT_EQ(rows[i]->GetMember("_tRank")->isVisible(), i >= 3);
        EXPECT_EQ(rows[i]->GetMember("_sSelectFrame")->isVisible(), i == 2) << "only the player's own row";
    }
    EXPECT_EQ(engine::testing::labelText(rows[3]->GetMember("_tRank")), "4");
    EXPECT_EQ(engine::testing::labelText(rows[0]->GetMember("_tRankPoint")), "3,000");
    EXPECT_EQ(friends->GetContainer()->getContentSize().height, 5.0f * (h + 1.0f));
    // The top of the list is shown.
    const engine::ScrollView* view = friends->GetScrollView();
    EXPECT_EQ(view->getContentOffset().y, -(5.0f * (h + 1.0f) - view->getViewSize().height));

    LobbyPlayerListItem* own = rows[2];
    EXPECT_TRUE(own->IsOwnRow());
    EXPECT_FALSE(own->GetButton("_btnSendJade")->isVisible());
    EXPECT_FALSE(own->GetButton("_btnFriendInfo")->isEnabled());
    // Dara cannot be sent jade now; the others can.
    EXPECT_FALSE(rows[4]->GetButton("_btnSendJade")->isVisible());
    EXPECT_TRUE(rows[0]->GetButton("_btnSendJade")->isEnabled());
    EXPECT_TRUE(friends->GetButton("_btnSendAll")->isEnabled());
    EXPECT_FALSE(friends->GetMember("_nInviteFriend")->isVisible());
}

// The player's own row is found by uid: a friend who goes by the player's nickname keeps its buttons.
TEST_F(LobbyUIFriendTest, AFriendWithThePlayersNicknameIsNotThePlayersRow) {
    LobbyUIFriend* friends = OpenFriendPage(FriendAccount({Friend(5001, "Aria", 2000)}));
    ASSERT_NE(friends, nullptr);
    ASSERT_EQ(friends->GetRows().size(), 2u);
    LobbyPlayerListItem* namesake = friends->GetRows()[0];
    EXPECT_EQ(namesake->GetUid(), 5001);
    EXPECT_FALSE(namesake->IsOwnRow());
    EXPECT_FALSE(namesake->GetMember("_sSelectFrame")->isVisible());
    EXPECT_TRUE(namesake->GetButton("_btnSendJade")->isEnabled());
    EXPECT_TRUE(friends->GetButton("_btnSendAll")->isEnabled());
    Tap(namesake->GetButton("_btnSendJade"));
    EXPECT_EQ(namesake->GetPending(), LobbyPlayerListItem::PENDING_JADE);
}

TEST_F(LobbyUIFriendTest, AnEmptyFriendListShowsThePlayersRowAlone) {
    LobbyUIFriend* friends = OpenFriendPage(FriendAccount({}));
    ASSERT_NE(friends, nullptr);
    ASSERT_EQ(friends->GetRows().size(), 1u);
    LobbyPlayerListItem* own = friends->GetRows()[0];
    EXPECT_TRUE(own->IsOwnRow());
    EXPECT_TRUE(own->GetMember("_sTopThreeIcon")->isVisible());
    EXPECT_TRUE(own->GetMember("_sSelectFrame")->isVisible());
    EXPECT_FALSE(own->GetButton("_btnSendJade")->isVisible());
    EXPECT_FALSE(own->GetButton("_btnRemoveFriend")->isVisible());
    EXPECT_FALSE(friends->GetButton("_btnSendAll")->isEnabled());
    EXPECT_FALSE(friends->GetMember("_nSend")->isVisible());
    EXPECT_TRUE(friends->GetMember("_nDontSend")->isVisible());
}

// Each operation of a row, answered or refused by the server.
struct RowCase {
    const char* name;
    bool remove;  // else jade
    bool refused;
};

class LobbyUIFriendRowTest : public LobbyUIFriendTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(LobbyUIFriendRowTest, TheRowShowsTheReplyOfItsOperation) {
    const RowCase& c = GetParam();
    LobbyUIFriend* friends = OpenFriendPage(FriendAccount(Friends(3)));
    ASSERT_NE(friends, nullptr);
    if (c.refused) server_.SetReplies(c.remove ? 80 : 161, {Failure(2)}, 1);
    LobbyPlayerListItem* row = RowOf("Friend 2");
    ASSERT_NE(row, nullptr);
    if (c.remove) {
        Tap(friends->GetButton("_btnRemoveFriend"));
        ASSERT_TRUE(friends->IsRemoveMode());
        ASSERT_TRUE(row->GetButton("_btnRemoveFriend")->isVisible());
        Tap(row->GetButton("_btnRemoveFriend"));
        EXPECT_EQ(row->GetPending(), LobbyPlayerListItem::PENDING_REMOVE);
    } else {
        Tap(row->GetButton("_btnSendJade"));
        EXPECT_FALSE(row->GetButton("_btnSendJade")->isEnabled()) << "off while the gift is out";
    }
    ASSERT_TRUE(LobbyAnswered());
    FramesFor(0.1);
    EXPECT_EQ(Received(c.remove ? 80 : 161), 1);
    if (c.remove && !c.refused) {
        EXPECT_EQ(Names(friends->GetRows()), (std::vector<std::string>{"Friend 1", "Friend 3", "Aria"}));
        EXPECT_TRUE(NoticeKinds().empty());
        EXPECT_TRUE(friends->GetRows()[1]->GetButton("_btnRemoveFriend")->isVisible()) << "still remove mode";
    } else if (c.remove) {
        EXPECT_EQ(friends->GetRows().size(), 4u);
        EXPECT_EQ(NoticeKinds(), std::vector<int>{NoticePopUpUI::kCustomKind});
        EXPECT_EQ(row->GetPending(), LobbyPlayerListItem::PENDING_NONE);
    } else if (!c.refused) {
        EXPECT_FALSE(row->IsSendEnabled());
        EXPECT_FALSE(row->GetButton("_btnSendJade")->isVisible());
        EXPECT_TRUE(row->GetMember("_nDontSend")->isVisible());
        EXPECT_EQ(engine::testing::labelText(row->GetMember("_tAddedJadeCount")), "+10");
        EXPECT_TRUE(NoticeKinds().empty());
    } else {
        EXPECT_TRUE(row->IsSendEnabled());
        EXPECT_TRUE(row->GetButton("_btnSendJade")->isVisible());
        EXPECT_TRUE(row->GetButton("_btnSendJade")->isEnabled()) << "the gift can be tried again";
        EXPECT_TRUE(NoticeKinds().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LobbyUIFriendRowTest,
                         ::testing::Values(RowCase{"JadeSent", false, false},
                                           RowCase{"JadeRefused", false, true},
                                           RowCase{"Removed", true, false},
                                           RowCase{"RemovalRefused", true, true}),
                         [](const ::testing::TestParamInfo<RowCase>& info) { return info.param.name; });

// While one row's request is out no other request of the page goes: neither a second row's gift nor the
// gift to all, so that no one takes another's answer.
TEST_F(LobbyUIFriendTest, OneRequestIsOutAtATimeForThePage) {
    LobbyUIFriend* friends = OpenFriendPage(FriendAccount(Friends(3)));
    ASSERT_NE(friends, nullptr);
    server_.SetFault(161, Delay(300));
    LobbyPlayerListItem* first = RowOf("Friend 1");
    LobbyPlayerListItem* second = RowOf("Friend 2");
    Tap(first->GetButton("_btnSendJade"));
    ASSERT_EQ(first->GetPending(), LobbyPlayerListItem::PENDING_JADE);
    EXPECT_TRUE(friends->IsRequestOut());
    // The handlers as a second press reaches them.
    second->onBtn_sendjade(nullptr, engine::control_event::kTouchUpInside);
    friends->onBtn_sendAll(nullptr, engine::control_event::kTouchUpInside);
    EXPECT_EQ(second->GetPending(), LobbyPlayerListItem::PENDING_NONE);
    EXPECT_EQ(friends->GetInviteState(), LobbyUIFriend::INVITE_IDLE);
    ASSERT_TRUE(LobbyAnswered());
    FramesFor(0.2);
    EXPECT_EQ(Received(161), 1);
    EXPECT_EQ(Received(264), 0);
    EXPECT_FALSE(first->IsSendEnabled());
    EXPECT_TRUE(second->IsSendEnabled()) << "the second row did not take the first one's answer";
    EXPECT_FALSE(friends->IsRequestOut());
    // Once the answer is in the next request goes.
    Tap(second->GetButton("_btnSendJade"));
    ASSERT_TRUE(LobbyAnswered());
    FramesFor(0.1);
    EXPECT_EQ(Received(161), 2);
    EXPECT_FALSE(second->IsSendEnabled());
}

TEST_F(LobbyUIFriendTest, JadeToAllMarksEveryRowAsSent) {
    LobbyUIFriend* friends = OpenFriendPage(FriendAccount(Friends(3)));
    ASSERT_NE(friends, nullptr);
    Tap(friends->GetButton("_btnSendAll"));
    EXPECT_EQ(friends->GetInviteState(), LobbyUIFriend::INVITE_SEND_ALL);
    ASSERT_TRUE(LobbyAnswered());
    FramesFor(0.1);
    EXPECT_EQ(Received(264), 1);
    EXPECT_FALSE(friends->GetButton("_btnSendAll")->isEnabled());
    for (LobbyPlayerListItem* row : friends->GetRows())
        EXPECT_FALSE(row->IsSendEnabled()) << row->GetInfo().name;
}

// A removal from a scrolled list of 6 rows or more rebuilds it where it was: the rows that were shown
// stay shown, one row (82 points and the gap) higher.
TEST_F(LobbyUIFriendTest, ARemovalKeepsTheScrollOffset) {
    LobbyUIFriend* friends = OpenFriendPage(FriendAccount(Friends(9)));
    ASSERT_NE(friends, nullptr);
    ASSERT_EQ(friends->GetRows().size(), 10u);
    engine::ScrollView* view = friends->GetScrollView();
    const float top = view->getContentOffset().y;
    view->setContentOffset(engine::Vec2(0.0f, top + 3.0f * 83.0f), false);
    const float before = friends->GetContainer()->getPositionY();
    Tap(friends->GetButton("_btnRemoveFriend"));
    LobbyPlayerListItem* row = RowOf("Friend 6");
    ASSERT_NE(row, nullptr);
    Tap(row->GetButton("_btnRemoveFriend"));
    ASSERT_TRUE(LobbyAnswered());
    FramesFor(0.1);
    ASSERT_EQ(friends->GetRows().size(), 9u);
    EXPECT_EQ(RowOf("Friend 6"), nullptr);
    EXPECT_EQ(friends->GetContainer()->getPositionY(), before + 83.0f);
    EXPECT_NE(friends->GetContainer()->getPositionY(), view->minContainerOffset().y) << "not back at the top";
}

TEST_F(LobbyUIFriendTest, ARemovalFromAShortListShowsItsTop) {
    LobbyUIFriend* friends = OpenFriendPage(FriendAccount(Friends(4)));
    ASSERT_NE(friends, nullptr);
    Tap(friends->GetButton("_btnRemoveFriend"));
    Tap(RowOf("Friend 4")->GetButton("_btnRemoveFriend"));
    ASSERT_TRUE(LobbyAnswered());
    FramesFor(0.1);
    ASSERT_EQ(friends->GetRows().size(), 4u);
    const engine::ScrollView* view = friends->GetScrollView();
    EXPECT_EQ(view->getContentOffset().y, -(4.0f * 83.0f - view->getViewSize().height));
}

// 50 friends: the search page does not open and nothing is asked; with 49 it opens and asks for the
// recommendations.
struct CapCase {
    int friends;
    bool opens;
};

class LobbyUIFriendCapTest : public LobbyUIFriendTest, public ::testing::WithParamInterface<CapCase> {};

TEST_P(LobbyUIFriendCapTest, AddingAFriendStopsAtFifty) {
    LobbyUIFriend* friends = OpenFriendPage(FriendAccount(Friends(GetParam().friends)));
    ASSERT_NE(friends, nullptr);
    Tap(friends->GetButton("_btnAddFriend"));
    FramesFor(0.2);
    if (GetParam().opens) {
        ASSERT_NE(search(), nullptr);
        EXPECT_TRUE(NoticeKinds().empty());
        ASSERT_TRUE(LobbyAnswered());
        EXPECT_EQ(Received(190), 1);
        EXPECT_FALSE(friends->GetButton("_btnAddFriend")->isEnabled());
        return;
    }
    EXPECT_EQ(search(), nullptr);
    EXPECT_EQ(NoticeKinds(), std::vector<int>{LobbyUIFriend::kNoticeListFull});
    EXPECT_EQ(Received(190), 0);
    EXPECT_FALSE(friends->GetButton("_btnAddFriend")->isEnabled());
    TapFirstNoticeOk();
    FramesFor(0.2);
    EXPECT_TRUE(friends->GetButton("_btnAddFriend")->isEnabled()) << "the notice's OK gives the buttons back";
}

INSTANTIATE_TEST_SUITE_P(Cases, LobbyUIFriendCapTest,
                         ::testing::Values(CapCase{49, true}, CapCase{50, false}));

TEST_F(LobbyUIFriendTest, TheInformationButtonOfThePlayersOwnRowDoesNothing) {
    std::vector<std::string> opened;
    LobbyUIFriend* friends = OpenFriendPage(FriendAccount({Friend(5001, "Bram", 3000)}));
    ASSERT_NE(friends, nullptr);
    LobbyUIFriend::SetFriendInfoMaker([&opened](engine::Node*, const _FriendInfo& info) -> UIPageBase* {
        opened.push_back(info.name);
        return nullptr;
    });
    friends->GetRows()[1]->onBtn_FriendInfo(nullptr, engine::control_event::kTouchUpInside);
    Tap(friends->GetRows()[0]->GetButton("_btnFriendInfo"));
    LobbyUIFriend::SetFriendInfoMaker(nullptr);
    EXPECT_EQ(opened, std::vector<std::string>{"Bram"});
}

// The card the hub's page opens: the tapped friend's, over the page with its buttons off; any tap closes it
// and gives the buttons back, and the next friend's button opens that friend's card.
TEST_F(LobbyUIFriendTest, AFriendsInformationButtonOpensTheirCardAndATapClosesIt) {
    LobbyUIFriend* friends =
        OpenFriendPage(FriendAccount({Friend(5001, "Bram", 3000), Friend(5002, "Cora", 2000)}));
    ASSERT_NE(friends, nullptr);
    const auto rowOf = [friends](const std::string& name) -> LobbyPlayerListItem* {
        for (LobbyPlayerListItem* row : friends->GetRows())
            if (row->GetInfo().name == name) return row;
        return nullptr;
    };
    const auto cards = [friends] {
        std::vector<LobbyFriendInfo*> found;
        for (engine::Node* child : friends->getChildren())
            if (auto* card = dynamic_cast<LobbyFriendInfo*>(child)) found.push_back(card);
        return found;
    };
    ASSERT_NE(rowOf("Cora"), nullptr);
    Tap(rowOf("Cora")->GetButton("_btnFriendInfo"));
    ASSERT_EQ(cards().size(), 1u);
    EXPECT_EQ(cards()[0]->GetPlayer().name, "Cora");
    EXPECT_EQ(cards()[0]->GetText("_tUserNameFriendInfo"), "Cora");
    EXPECT_EQ(cards()[0]->GetText("_tRankPointFriendInfo"), "2,000");
    EXPECT_FALSE(friends->GetButton("_btnAddFriend")->isEnabled());

    // The tap lands on the card, not on Bram's button under it.
    Tap(rowOf("Bram")->GetButton("_btnFriendInfo"));
    FramesFor(0.2);
    EXPECT_TRUE(cards().empty());
    EXPECT_TRUE(friends->GetButton("_btnAddFriend")->isEnabled());

    Tap(rowOf("Bram")->GetButton("_btnFriendInfo"));
    ASSERT_EQ(cards().size(), 1u);
    EXPECT_EQ(cards()[0]->GetPlayer().name, "Bram");
}

}  // namespace
}  // namespace lobby_ui_test
