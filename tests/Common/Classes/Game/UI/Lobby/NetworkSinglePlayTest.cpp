// The single-player service over the loopback lobby server: each request goes out as its lobby request
// and only its own answer settles its ticket; a refusal reads as failed, a lost answer fails once the
// service's time limit has passed, and a tutorial cleared on the account's story stage moves the story on,
// on the server and in the account.
#include <algorithm>

#include "Common/Classes/Game/UI/Lobby/NetworkSinglePlay.h"
#include "Common/Classes/Network/OnlineServiceAdapters.h"
#include "LobbyHubFixture.h"

namespace lobby_ui_test {
namespace {

using T = ISinglePlayService::ETicket;

class NetworkSinglePlayTest : public LobbyHubTest {
protected:
    // The account on its story's first stage, with a little gold.
    void LogInOnStage(std::uint32_t stage, std::uint32_t cash = 340) {
        testsupport::TestAccount sample = HubAccount();
        sample.user.storyStage = stage;
        sample.user.cash = cash;
        LogIn(sample);
    }
    // Ticks the services and the single-player service until the ticket is no longer pending.
    int Settle(int ticket, std::chrono::milliseconds limit = kWait) {
        Pump(
            [&] {
                service_.Update(engine::testing::EngineHarness::kFrameTime);
                return service_.GetTicketState(ticket) != T::Pending;
            },
            limit);
        return service_.GetTicketState(ticket);
    }
    int Received(ServerProtocol::command_t id) const {
        int count = 0;
        for (const auto& request : server_.Transport().Requests())
            if (ServerProtocol::GetCommand(request) == id) ++count;
        return count;
    }
    testsupport::TestAccount ServerSide() const { return *book_->FindByUid(sample_.uid); }

    NetworkSinglePlay service_;
};

struct TutorialCase {
    std::uint32_t stage;  // the account's story stage
    int tutorial;
    int state;
    std::uint32_t stageAfter;  // on the server and in the account
    std::vector<int> recorded;
};

class NetworkTutorialClear : public NetworkSinglePlayTest,
                             public ::testing::WithParamInterface<TutorialCase> {};

TEST_P(NetworkTutorialClear, IsRecordedAndClearsTheStoryStageItIsTheMissionOf) {
    const TutorialCase c = GetParam();
    LogInOnStage(c.stage);
    ASSERT_FALSE(HasFatalFailure());
    const int ticket = service_.RequestTutorialClear(c.tutorial);
    EXPECT_EQ(service_.GetTicketState(ticket), T::Pending) << "answered before the server was asked";
    EXPECT_EQ(Settle(ticket), c.state);
    EXPECT_EQ(Received(241), 1);
    EXPECT_EQ(ServerSide().user.storyStage, c.stageAfter);
    EXPECT_EQ(ServerSide().clearedTutorials, c.recorded);
    EXPECT_EQ(account().userInfo.storyStage, c.stageAfter) << "the story result reached the account";
}

INSTANTIATE_TEST_SUITE_P(
    Stages, NetworkTutorialClear,
    ::testing::Values(TutorialCase{1, 1, T::Succeeded, 2, {1}},  // the first stage's tutorial
                      TutorialCase{3, 3, T::Succeeded, 4, {3}},
                      TutorialCase{5, 2, T::Succeeded, 5, {2}},  // played again later: the story stays
                      TutorialCase{1, 2, T::Succeeded, 1, {2}},  // not this stage's mission
                      TutorialCase{1, 0, T::Failed, 1, {}},      // no such tutorial
                      TutorialCase{1, 5, T::Failed, 1, {}}));

TEST_F(NetworkSinglePlayTest, TheStageRewardFillsTheRewardList) {
    LogInOnStage(62);
    ASSERT_FALSE(HasFatalFailure());
    const std::uint32_t coin = ServerSide().user.coin;
    const int ticket = service_.GetSingleReward(101, 240, 12);
    EXPECT_EQ(Settle(ticket), T::Succeeded);
    const std::vector<SingleReward> rewards = service_.GetRewardList();
    ASSERT_EQ(rewards.size(), 2u);
    EXPECT_EQ(rewards[0].kind, 2);
    EXPECT_EQ(rewards[0].value1, 300) << "the amount";
    EXPECT_EQ(ServerSide().user.coin, coin + 300);
    service_.ClearReward();
    EXPECT_TRUE(service_.GetRewardList().empty());
}

struct ExtensionCase {
    std::uint32_t cash;
    int state;
    std::uint32_t cashAfter;  // on the server
};

class NetworkExtension : public NetworkSinglePlayTest, public ::testing::WithParamInterface<ExtensionCase> {};

TEST_P(NetworkExtension, IsHadOnlyWhileTheGoldCoversItsPrice) {
    const ExtensionCase c = GetParam();
    LogInOnStage(62, c.cash);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(service_.GetGold(), static_cast<int>(c.cash));
    EXPECT_EQ(Settle(service_.RetrySingle()), c.state);
    EXPECT_EQ(Received(120), 1);
    EXPECT_EQ(ServerSide().user.cash, c.cashAfter);
}

// The loopback server's price is 5.
INSTANTIATE_TEST_SUITE_P(Gold, NetworkExtension,
                         ::testing::Values(ExtensionCase{340, T::Succeeded, 335},
                                           ExtensionCase{5, T::Succeeded, 0}, ExtensionCase{4, T::Failed, 4},
                                           ExtensionCase{0, T::Failed, 0}));

TEST_F(NetworkSinglePlayTest, ARefusedRewardFails) {
    LogInOnStage(62);
    ASSERT_FALSE(HasFatalFailure());
    server_.SetReplies(113, {Failure(2)}, 1);
    EXPECT_EQ(Settle(service_.GetSingleReward(101, 240, 12)), T::Failed);
    EXPECT_EQ(Settle(service_.GetSingleReward(101, 240, 12)), T::Succeeded) << "the next one is answered";
}

TEST_F(NetworkSinglePlayTest, ALostAnswerFailsOnceTheTimeLimitHasPassed) {
    LogInOnStage(1);
    ASSERT_FALSE(HasFatalFailure());
    service_.SetReplySeconds(0.5f);
    testsupport::LobbyTestServer::Fault drop;
    drop.kind = testsupport::LobbyTestServer::Fault::Drop;
    server_.SetFault(241, drop);
    const int ticket = service_.RequestTutorialClear(1);
    for (int tick = 0; tick < 10; ++tick)
        service_.Update(engine::testing::EngineHarness::kFrameTime);
    EXPECT_EQ(service_.GetTicketState(ticket), T::Pending) << "failed before its time";
    EXPECT_EQ(Settle(ticket), T::Failed);
}

TEST_F(NetworkSinglePlayTest, OnlyTheRequestsOwnAnswerSettlesItsTicket) {
    LogInOnStage(62);
    ASSERT_FALSE(HasFatalFailure());
    const int first = service_.RetrySingle();
    const int second = service_.GetSingleReward(101, 240, 12);
    EXPECT_NE(first, second);
    EXPECT_EQ(service_.GetTicketState(first), T::Failed) << "overtaken by the later request";
    EXPECT_EQ(Settle(second), T::Succeeded);
    EXPECT_EQ(service_.GetTicketState(second + 100), T::Failed) << "an unknown ticket";

    // Another screen's lobby request in between: its answer is not this ticket's.
    const int third = service_.RequestTutorialClear(2);
    lobby().RequestVipInfo();
    EXPECT_EQ(Settle(third), T::Failed);
}

TEST_F(NetworkSinglePlayTest, ItIsTheLobbysOnceALoginEnteredIt) {
    EXPECT_EQ(dynamic_cast<NetworkSinglePlay*>(OnlineServices::SinglePlay()), nullptr);
    LobbyServices::InstallNetwork();
    EXPECT_NE(dynamic_cast<NetworkSinglePlay*>(OnlineServices::SinglePlay()), nullptr);
    LobbyServices::UninstallNetwork();
    EXPECT_NE(dynamic_cast<OfflineSinglePlay*>(OnlineServices::SinglePlay()), nullptr) << "offline again";
    LobbyServices::Install(&services_);
}

// The match of a quick match reads the room and the account through the online services: a login that
// enters the lobby puts the network's in place, and the end of the application takes them away.
TEST_F(NetworkSinglePlayTest, TheMatchsOnlineServicesAreTheNetworksOnceALoginEnteredTheLobby) {
    ASSERT_FALSE(NetworkServices::IsInstalled());
    EXPECT_EQ(dynamic_cast<NetworkRoomService*>(OnlineServices::Room()), nullptr);
    LobbyServices::InstallNetwork();
    EXPECT_TRUE(NetworkServices::IsInstalled());
    EXPECT_NE(dynamic_cast<NetworkRoomService*>(OnlineServices::Room()), nullptr);
    // Entering again changes nothing.
    IRoomService* room = OnlineServices::Room();
    LobbyServices::InstallNetwork();
    EXPECT_EQ(OnlineServices::Room(), room);
    LobbyServices::UninstallNetwork();
    EXPECT_FALSE(NetworkServices::IsInstalled());
    EXPECT_EQ(dynamic_cast<NetworkRoomService*>(OnlineServices::Room()), nullptr) << "offline again";
    LobbyServices::Install(&services_);
}

}  // namespace
}  // namespace lobby_ui_test
