// The service base and the service system: the idle and done values of the three services, the order of
// the pushed messages, one registration however often they are initialised, and a frame that delivers
// every queued notification before any service ticks.
#include <gtest/gtest.h>

#include "AccountTestSupport.h"
#include "Common/Classes/Manager/MessageManager.h"
#include "Common/Classes/Network/ServiceSystem.h"

using namespace accounttest;

namespace {

class ServiceSystemTest : public AccountTablesTest {};

}  // namespace

TEST_F(ServiceSystemTest, ClearWritesEachServicesIdleValuesAndTheDoneValuesDiffer) {
    struct Case {
        const char* service;
        int* status;
        int* result;
        int* command;
        void (*clear)();
        int idleCommand, idleResult, done;
    };
    const Case cases[] = {
        {"account", &account().status, &account().result, &account().command, [] { account().Clear(); }, 0, 0,
         AccountType::kDoneCommand},
        {"lobby", &lobby().status, &lobby().result, &lobby().command, [] { lobby().Clear(); }, 82, 17,
         GameLobbyType::kDoneCommand},
        {"room", &services()->GetRoom().status, &services()->GetRoom().result, &services()->GetRoom().command,
         [] { services()->GetRoom().Clear(); }, 0, 0, GameRoomType::kDoneCommand},
    };
    const int done[] = {20, 81, 16};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        *c.status = 2;
        *c.result = 99;
        *c.command = 55;
        c.clear();
        EXPECT_EQ(*c.status, 0) << c.service;
        EXPECT_EQ(*c.result, c.idleResult) << c.service;
        EXPECT_EQ(*c.command, c.idleCommand) << c.service;
        EXPECT_EQ(c.done, done[i]) << c.service;
    }
}

TEST_F(ServiceSystemTest, MessagesArePoppedInPushOrderAndAnEmptyQueueGivesNothing) {
    GameLobby& queue = lobby();
    EXPECT_EQ(queue.PopMessage(), nullptr);
    EXPECT_EQ(queue.GetMessageCount(), 0u);
    auto first = std::make_shared<GameLobbyType::Message>();
    first->kind = 1;
    auto second = std::make_shared<GameLobbyType::Message>();
    second->kind = 2;
    queue.PushMessage(first);
    queue.PushMessage(second);
    EXPECT_EQ(queue.PopMessage(), first);
    EXPECT_EQ(queue.PopMessage(), second);
    EXPECT_EQ(queue.PopMessage(), nullptr);

    queue.PushMessage(first);
    queue.Clear();
    EXPECT_EQ(queue.PopMessage(), nullptr) << "Clear() empties the queue";
}

TEST_F(ServiceSystemTest, InitialisingTwiceLeavesOneRegistrationOfEachService) {
    services()->Initialize();  // the fixture initialised once already
    MessageManager* messages = MessageManager::Instance();
    const IMessageObjerver* observers[] = {&account(), &lobby(), &services()->GetRoom()};
    for (const IMessageObjerver* observer : observers)
        EXPECT_EQ(messages->GetRegistrationCount(observer), 1u);

    // The account takes a notice in once per delivery: one registration, one notice.
    LogIn(PlainUser());
    Replies::Notice notice;
    notice.pages = 2;
    notice.page = 1;
    notice.text = "once";
    Deliver(notice);
    EXPECT_EQ(account().notices, std::vector<std::string>{"once"});

    services()->Destroy();
    for (const IMessageObjerver* observer : observers)
        EXPECT_EQ(messages->GetRegistrationCount(observer), 0u);
}

TEST_F(ServiceSystemTest, AFrameDeliversEveryQueuedNotificationBeforeTheServicesTick) {
    // A login waiting for the lobby, whose connection and login reply arrived since the last frame.
    account().QuickLogin("eng");
    MessageManager* messages = MessageManager::Instance();
    _payload name{};
    std::memcpy(name.bytes, "Lobby", 5);
    messages->PushNotificationData(ENetworkNoti::Connected, &name, MessageManager::LOBBY_SERVER);
    Replies::LoginSuccess login;
    login.key = "k";
    login.user = PlainUser();
    login.user.energyChargeSeconds = 100;
    const _payload reply = testsupport::LobbyTestServer::Encode(login);
    messages->PushNotificationData(ENetworkNoti::Payload, &reply, MessageManager::LOBBY_SERVER);

    services()->Update(2.0f);
    // Had the account ticked first, it would not yet have been logged in and its timer would not run.
    EXPECT_TRUE(account().userInfo.loggedIn);
    EXPECT_EQ(account().userInfo.energyChargeSeconds, 102u);
    EXPECT_EQ(messages->GetQueueSize(), 0u);
}
