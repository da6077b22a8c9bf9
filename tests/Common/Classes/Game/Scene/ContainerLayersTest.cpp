// The container layers outside a match: which pushed lobby messages each reads, when, and what it does
// with them; invitations shown, replaced and their failures reported; the disconnection question.
#include <gtest/gtest.h>

#include "Common/Classes/Game/Scene/ContainerLayers.h"
#include "Common/Classes/Game/Scene/SessionFakes.h"
#include "Common/Classes/Game/UI/NoticePopUp/NoticePopUpUI.h"
#include "Engine/Scene/Scene.h"

namespace {

using session_test::SessionTest;

// Names the concrete layer to build, so that a table row or a loop can choose a screen as plain
// data and leave the creation to Make.
enum class Container { Lobby, Room, Dadived, BookShelf, StoryArea, StoryWorld };

// Returns the new layer through the base class, since the tests work with what the containers
// share. There is no default branch: null is reached only by a value outside the enum.
ContainerLayer* Make(Container kind) {
    switch (kind) {
        case Container::Lobby:
            return LobbyLayer::create();
        case Container::Room:
            return GameRoomLayer::create();
        case Container::Dadived:
            return LobbyDadivEdLayer::create();
        case Container::BookShelf:
            return LobbyBookShelfLayer::create();
        case Container::StoryArea:
            return StoryAreaMapLayer::create();
        case Container::StoryWorld:
            return StoryWorldLayer::create();
    }
    return nullptr;
}

// Fills the invitation's keys, game, room and sender name for that kind alone, because the notice
// shows the name and a join needs something to send. Other kinds carry just their ids.
LobbyMessage Message(int kind, std::vector<int> ids = {}) {
    LobbyMessage message;
    message.kind = kind;
    message.ids = std::move(ids);
    if (kind == LobbyMessage::Invitation) {
        message.keyA = 1;
        message.keyB = 2;
        message.gameId = 103;
        message.roomValue = 4;
        message.name = "Ann";
        message.extraKey = 5;
    }
    return message;
}

class ContainerTest : public SessionTest {
protected:
    // Puts a fresh scene on the harness and then adds the layer to it, so the layer enters a scene
    // that is already running. No tick has passed on return: a test that expects messages to be
    // handled must step the harness afterwards.
    ContainerLayer* Run(Container kind) {
        engine::Scene* scene = harness_.runScene(engine::Scene::create());
        ContainerLayer* layer = Make(kind);
        scene->addChild(layer);
        return layer;
    }
    // Two container ticks.
    void Tick() { harness_.step(3); }
    // Flattens the alarm queue to ids in queue order, so that one comparison checks which alarms
    // arrived, how many and in what sequence.
    std::vector<int> AlarmIds() const {
        std::vector<int> ids;
        for (const auto& alarm : AchievementAlarmManager::Instance()->GetQueue())
            ids.push_back(alarm.id);
        return ids;
    }
    // The flag is static and outlives the layers, so a lobby test that raised it would otherwise
    // hand it on to the next test.
    void TearDown() override {
        NoticePopUpUI::isExistSystemMessage = false;
        SessionTest::TearDown();
    }
};

struct MessageCase {
    Container container;
    std::vector<int> kinds;  // pushed, in order (kind 1 carries id 7, kind 2 id 9)
    bool webPage;
    bool tutorialMark;
    bool energy;
    // Counts messages still in the queue, which shows where reading stopped. A message that was
    // taken but led to nothing visible is missing from this count as well.
    std::size_t leftAfterOneTick;
    bool invitationShown;
    std::vector<int> alarms;
    int purchaseStatus;
    int mailCleared;
};

class ContainerMessageTest : public ContainerTest, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(ContainerMessageTest, ReadsWhatItsConditionsAllow) {
    const MessageCase& c = GetParam();
    services_.lobby.webPage = c.webPage;
    services_.account.tutorialMark = c.tutorialMark;
    services_.account.energy = c.energy;
    // Keeps the connection up, so that the room row is not disturbed by the question it asks when
    // the lobby connection is lost.
    services_.account.lobbyConnected = true;
    for (int kind : c.kinds) {
        // Distinct ids make the alarm queue tell the two kinds apart: 7 can come only from a kind
        // 1 message and 9 only from kind 2.
        services_.lobby.Push(Message(kind, kind == 1   ? std::vector<int>{7}
                                           : kind == 2 ? std::vector<int>{9}
                                                       : std::vector<int>{}));
    }
    ContainerLayer* layer = Run(c.container);
    harness_.step(2);  // one tick
    EXPECT_EQ(services_.lobby.queue.size(), c.leftAfterOneTick);
    EXPECT_EQ(layer->GetInvitationNotice() != nullptr, c.invitationShown);
    EXPECT_EQ(AlarmIds(), c.alarms);
    EXPECT_EQ(services_.platform.purchaseStatus, c.purchaseStatus);
    EXPECT_EQ(services_.lobby.mailCleared, c.mailCleared);
}

// In the first row kinds 1 and 2 queue alarms 7 and 9, kind 4 sets the purchase status to 4, and
// kind 0 shows the invitation and ends the reading, so the last message stays: one left. In the
// book shelf row 3 and 4 do not use up the tick's single message, 1 does, and 2 waits. Without
// energy the story world takes the invitation off the queue but shows no notice.
INSTANTIATE_TEST_SUITE_P(
    Table, ContainerMessageTest,
    ::testing::Values(
        // The lobby reads everything, stopping after an invitation.
        MessageCase{Container::Lobby, {1, 2, 4, 0, 1}, false, false, true, 1, true, {7, 9}, 4, 0},
        MessageCase{Container::Lobby, {1, 2}, true, false, true, 2, false, {}, 0, 0},  // a web page is open
        MessageCase{Container::Lobby, {1}, false, true, true, 1, false, {}, 0, 0},     // the tutorial mark
        // The others handle one message of kind 0-2 per tick; payment completes everywhere.
        MessageCase{Container::BookShelf, {3, 4, 1, 2}, false, false, true, 1, false, {7}, 4, 1},
        MessageCase{Container::StoryArea, {0, 1}, false, false, true, 1, true, {}, 0, 0},
        MessageCase{Container::StoryWorld, {0, 1}, false, false, false, 1, false, {}, 0, 0},  // no energy
        MessageCase{Container::StoryWorld, {2}, true, false, true, 1, false, {}, 0, 0},
        MessageCase{Container::Dadived, {2}, false, false, true, 0, false, {9}, 0, 1},
        MessageCase{Container::Dadived, {2}, false, true, true, 1, false, {}, 0, 0},
        MessageCase{Container::Room, {4, 1}, false, false, true, 0, false, {7}, 4, 0}));

TEST_F(ContainerTest, TheLobbyMarksAnInvitationAsASystemMessageAndOthersDoNot) {
    for (Container kind : {Container::Lobby, Container::StoryArea}) {
        // The lobby round leaves the static flag set, so without this reset the story area round
        // would find it true whatever that layer did.
        NoticePopUpUI::isExistSystemMessage = false;
        services_.lobby.Push(Message(0));
        ContainerLayer* layer = Run(kind);
        harness_.step(2);
        ASSERT_NE(layer->GetInvitationNotice(), nullptr);
        EXPECT_EQ(layer->GetInvitationNotice()->GetKind(), 57);
        EXPECT_EQ(NoticePopUpUI::isExistSystemMessage, kind == Container::Lobby);
    }
}

TEST_F(ContainerTest, ASecondInvitationReplacesTheShownOne) {
    services_.lobby.Push(Message(0));
    ContainerLayer* layer = Run(Container::Lobby);
    harness_.step(2);
    NoticePopUpUI* first = layer->GetInvitationNotice();
    ASSERT_NE(first, nullptr);
    LobbyMessage second = Message(0);
    second.name = "Bo";
    services_.lobby.Push(second);
    Tick();
    // The pointer must be unchanged: the open notice takes over the new text and no second one is
    // built. The count of notice children below would also reveal one stacked on top, which the
    // pointer alone would not.
    EXPECT_EQ(layer->GetInvitationNotice(), first);
    int notices = 0;
    for (engine::Node* child : layer->getChildren())
        if (dynamic_cast<NoticePopUpUI*>(child) != nullptr) ++notices;
    EXPECT_EQ(notices, 1);
    EXPECT_NE(first->GetDescriptionLabel()->getString().find("Bo"), std::string::npos);
}

TEST_F(ContainerTest, AFailedJoinIsReportedAndTheInvitationLetGo) {
    services_.lobby.Push(Message(0));
    ContainerLayer* layer = Run(Container::Lobby);
    harness_.step(2);
    NoticePopUpUI* invitation = layer->GetInvitationNotice();
    ASSERT_NE(invitation, nullptr);
    invitation->onBtn_ok(nullptr, engine::control_event::kTouchUpInside);
    // Pressing OK only sends the join; the outcome comes through the poll. The failure is answered
    // here by hand and the layer acts on it in the following ticks.
    services_.lobby.poll.Reply(EServiceStatus::Failed);
    Tick();
    EXPECT_EQ(layer->GetInvitationNotice(), nullptr);
    // The invitation is no longer held by the layer, so the report has to be looked up among the
    // children. The last notice found is kept, and its text then proves that it is the failure
    // report.
    NoticePopUpUI* report = nullptr;
    for (engine::Node* child : layer->getChildren())
        if (auto* notice = dynamic_cast<NoticePopUpUI*>(child)) report = notice;
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->GetDescriptionLabel()->getString(),
              TextManager::Instance()->GetText("notice_joinroom_fail"));
    EXPECT_TRUE(report->IsSystemMessage());
}

TEST_F(ContainerTest, ADeclinedInvitationIsLetGoWithoutAReport) {
    services_.lobby.Push(Message(0));
    ContainerLayer* layer = Run(Container::StoryArea);
    harness_.step(2);
    ASSERT_NE(layer->GetInvitationNotice(), nullptr);
    layer->GetInvitationNotice()->onBtn_cancel(nullptr, engine::control_event::kTouchUpInside);
    // No reply is supplied, because declining needs none. The layer drops the notice on its own
    // tick, and a child count of zero shows both that the notice left and that no report took its
    // place.
    Tick();
    EXPECT_EQ(layer->GetInvitationNotice(), nullptr);
    EXPECT_EQ(layer->getChildrenCount(), 0u);
}

TEST_F(ContainerTest, TheAlarmBlockHoldsAlarmsUntilTheNextScreen) {
    services_.lobby.Push(Message(3));
    auto* lobby = dynamic_cast<LobbyLayer*>(Run(Container::Lobby));
    ASSERT_NE(lobby, nullptr);
    harness_.step(2);
    EXPECT_TRUE(lobby->HasAlarmBlock());
    EXPECT_TRUE(AchievementAlarmManager::Instance()->IsBlocked());
    // The block is kept by the alarm manager and not by the lobby layer, so it outlasts that
    // screen. No step follows this call, so the block must be lifted by the entry itself and not
    // by a later tick.
    Run(Container::BookShelf);  // a new screen enters
    EXPECT_FALSE(AchievementAlarmManager::Instance()->IsBlocked());
}

TEST_F(ContainerTest, TheRoomAsksOnceWhenTheLobbyConnectionIsLost) {
    services_.account.lobbyConnected = false;
    auto* room = dynamic_cast<GameRoomLayer*>(Run(Container::Room));
    ASSERT_NE(room, nullptr);
    // Two calls make four container ticks with the connection still down, which gives the room
    // several chances to ask again. A single notice at the end shows that the asked state is
    // remembered.
    Tick();
    Tick();
    EXPECT_TRUE(room->HasAskedDisconnection());
    int notices = 0;
    for (engine::Node* child : room->getChildren()) {
        if (auto* notice = dynamic_cast<NoticePopUpUI*>(child)) {
            ++notices;
            EXPECT_EQ(notice->GetKind(), 61);
            EXPECT_EQ(notice->getZOrder(), 5);
        }
    }
    EXPECT_EQ(notices, 1);
}

TEST_F(ContainerTest, ContainersPumpTheNetworkAndAttachTheAlarms) {
    ContainerLayer* layer = Run(Container::StoryWorld);
    // Checked before any tick, because the alarms must be attached on entry. The network counters
    // below need ticks, and only their being above zero matters, not the exact number.
    EXPECT_EQ(AchievementAlarmManager::Instance()->GetLayer(), layer);
    Tick();
    EXPECT_GT(services_.platform.notifies, 0);
    EXPECT_GT(services_.account.updates, 0);
    EXPECT_EQ(layer->GetScreen(), nullptr) << "no screen is registered yet";
}

TEST_F(ContainerTest, ARegisteredScreenIsReadFromItsLayoutAndHeld) {
    ContainerScreens::Register("StoryWorldUI", [] { return engine::Layer::create(); });
    ContainerLayer* layer = Run(Container::StoryWorld);
    // The registration is shared by all tests. It is withdrawn before the first assertion, so that
    // a failure cannot leave the maker in place for tests that expect no screen.
    ContainerScreens::Register("StoryWorldUI", nullptr);
    // The story world's layout is shipped: the registered maker's screen is read from it and held.
    ASSERT_NE(layer->GetScreen(), nullptr);
    EXPECT_EQ(layer->GetScreen()->getParent(), layer);
}

}  // namespace
