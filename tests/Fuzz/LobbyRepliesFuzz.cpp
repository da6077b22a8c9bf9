// The lobby service's reply decoding, as the lobby server feeds it. An input is a run of payloads of 543
// bytes (the last one may be shorter and is zero-filled); the seeds are the golden replies of the lobby
// tests. Each payload is handed to a signed-in account's lobby from the "Lobby" connection twice: first
// while the request the reply answers is under way (so that its decoding is reached, page after page),
// then under the command a byte of the payload picks (so that the gating is crossed), with a purchase
// report, a mail list and a friend list in place for the replies that act on them.
//
// Oracles: nothing reads past the payload (the sanitizers), no list grows past its bound, no text is
// longer than its field, a message's counts stay inside its slots, the polled fields keep their values.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Manager/MessageManager.h"
#include "Common/Classes/Network/Replies/LobbyReplies.h"
#include "Common/Classes/Network/ServiceSystem.h"
#include "Engine/Base/Thread.h"
#include "Engine/Platform/FileUtils.h"
#include "FuzzSupport.h"

namespace {

using ServerProtocol::_payload;

// The lobby request each reply answers (the first of its commands).
const std::map<int, int>& LobbyCommands() {
    static const std::map<int, int> commands = {
        {28, 33},  {191, 39}, {77, 35},  {78, 36},  {79, 37},  {80, 38},  {81, 29},  {161, 30}, {167, 32},
        {264, 31}, {83, 40},  {82, 44},  {242, 76}, {243, 77}, {248, 80}, {149, 47}, {150, 48}, {201, 49},
        {246, 50}, {247, 51}, {199, 66}, {251, 67}, {200, 66}, {252, 67}, {232, 73}, {254, 73}, {224, 52},
        {225, 53}, {151, 54}, {61, 3},   {112, 1},  {156, 2},  {69, 4},   {68, 5},   {115, 6},  {116, 7},
        {255, 8},  {245, 9},  {206, 11}, {212, 68}, {256, 69}, {57, 15},  {250, 16}, {58, 13},  {111, 26},
        {157, 14}, {71, 17},  {73, 18},  {162, 22}, {207, 23}, {208, 24}, {217, 25}, {260, 19}, {262, 21},
        {238, 75}, {72, 20},  {139, 20}, {175, 20}, {163, 55}, {164, 56}, {165, 57}, {166, 58}, {227, 61},
        {113, 42}, {114, 41}, {241, 78}, {34, 45},  {31, 45},  {32, 46},  {36, 40},  {121, 43}, {177, 59},
        {192, 60}, {194, 62}, {196, 64}, {197, 65}, {218, 70}, {231, 71}, {234, 72}, {236, 74}, {240, 79}};
    return commands;
}

[[noreturn]] void fault(const char* what) {
    std::fprintf(stderr, "fuzz lobby: %s\n", what);
    std::abort();
}

void deliver(const _payload& payload) {
    MessageManager::Instance()->Notify(ENetworkNoti::Payload, payload.bytes, MessageManager::LOBBY_SERVER);
}

void logIn(Account& account) {
    account.QuickLogin("eng");
    _payload name{};
    std::memcpy(name.bytes, MessageManager::LOBBY_SERVER, std::strlen(MessageManager::LOBBY_SERVER));
    MessageManager::Instance()->Notify(ENetworkNoti::Connected, name.bytes, MessageManager::LOBBY_SERVER);
    Replies::LoginSuccess login;
    login.key = "fuzz";
    login.user.uid = 77;
    login.user.nickname = "Player";
    login.user.level = 5;
    login.user.coin = 1000;
    login.user.deckLord = 901;
    _payload payload{};
    if (!EncodeReply(login, payload)) fault("the login reply does not encode");
    deliver(payload);
    if (!account.userInfo.loggedIn) fault("the account did not log in");
}

template <class List>
void checkList(const List& list) {
    if (list.size() > GameLobby::kMaxListEntries) fault("a list grew past its bound");
}

void check(GameLobby& lobby) {
    checkList(lobby.friendList);
    checkList(lobby.candidateList);
    checkList(lobby.mailList);
    checkList(lobby.topRanking);
    checkList(lobby.countryRanking);
    checkList(lobby.honorRanking);
    checkList(lobby.worldRanking);
    checkList(lobby.cubeList);
    checkList(lobby.unificationRanking);
    checkList(lobby.completedAchievements);
    checkList(lobby.achievementProgress);
    checkList(lobby.collectedLords);
    checkList(lobby.collectedGenerals);
    checkList(lobby.rewardList);
    checkList(lobby.boughtLordCards);
    checkList(lobby.gainedGenerals);
    checkList(lobby.boughtItems);
    checkList(lobby.invitedRooms);
    checkList(lobby.acceptedLordCards);
    checkList(lobby.rankingInfo.neighbours);
    if (lobby.rankingInfo.emblemHistory.size() > 4) fault("the emblem history ran into the fields after it");
    for (const auto& f : lobby.friendList)
        if (f->name.size() > 31 || f->countryCode.size() > 3)
            fault("a friend's text is longer than its field");
    for (const auto& m : lobby.mailList)
        if (m->senderName.size() > 31 || m->title.size() > 100)
            fault("a mail's text is longer than its field");
    if (lobby.gameServerHost.size() > 50 || lobby.snoAccountName.size() > 31)
        fault("a text is longer than its field");
    for (const auto& [key, room] : lobby.invitedRooms)
        if (room->host.size() > 50 || room->inviterName.size() > 31)
            fault("an invitation's text is too long");
    if (lobby.status < 0 || lobby.status > 2) fault("the status left its values");
    while (const auto message = lobby.PopMessage()) {
        if (message->kind < 0 || message->kind > 4) fault("a message of no kind");
        if (message->achievementCount < 0 || message->achievementCount > 5)
            fault("the achievement count left its slots");
        if (std::memchr(message->inviterName, 0, sizeof(message->inviterName)) == nullptr)
            fault("an inviter name without terminator");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::markGLThread();
    fuzz::quietLogs();
    fuzz::installShippedKey();
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.setResourceRoot(std::string(MORVEL_FUZZ_BUILD_DIR) + "/assets");
    files.setWritablePath(fuzz::scratchFolder());
    DataManager::Instance()->Initialize();
    if (!DataManager::Instance()->InitializeFromJSON() || !DataManager::Instance()->InitializeData())
        fault("the shipped tables do not load");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ServiceSystem::DestroyInstance();
    ServiceSystem* services = ServiceSystem::Instance();
    services->Initialize();
    Account& account = services->GetAccount();
    GameLobby& lobby = services->GetLobby();
    logIn(account);

    std::size_t index = 0;
    for (std::size_t offset = 0; offset < size; offset += ServerProtocol::kPayloadSize, ++index) {
        _payload payload{};
        std::memcpy(payload.bytes, data + offset, std::min(size - offset, ServerProtocol::kPayloadSize));
        // What the replies act on: a purchase report under way, mails and friends listed.
        if (lobby.cashPieceCount == 0) {
            lobby.cashPurchaseText = std::string(payload.bytes[5] % 4 * 300, 'r');
            lobby.cashPieceCount = payload.bytes[5] % 4 + 1;
            lobby.cashPieceIndex = 1;
        }
        if (lobby.mailList.empty()) {
            auto mail = std::make_shared<_MailInfo>();
            mail->mailId = payload.bytes[33];
            mail->giftType = payload.bytes[6] % 13;
            mail->amount = payload.bytes[7];
            lobby.mailList.push_back(mail);
        }
        if (lobby.friendList.empty()) {
            auto entry = std::make_shared<_FriendInfo>();
            entry->uid = payload.bytes[8];
            lobby.friendList.push_back(entry);
        }
        lobby.classUpTarget = 1001;
        lobby.readMailId = payload.bytes[33];
        const auto command = LobbyCommands().find(ServerProtocol::GetCommand(payload));
        // Its own command, and a later page of it while the request stays pending.
        if (lobby.command == GameLobbyType::kDoneCommand || lobby.command == GameLobbyType::kIdleCommand ||
            command == LobbyCommands().end() || lobby.command != command->second) {
            lobby.status = 0;
            lobby.command = command != LobbyCommands().end() ? command->second : 82;
        }
        deliver(payload);
        check(lobby);
        // Under a command the payload picks.
        lobby.status = payload.bytes[9] % 3;
        lobby.command = payload.bytes[10] % 84;
        deliver(payload);
        check(lobby);
        lobby.Update(payload.bytes[11] * 0.1f);
        check(lobby);
        if (index % 3 == 2) {
            lobby.status = 0;
            lobby.command = command != LobbyCommands().end() ? command->second : 82;
        }
    }
    ServiceSystem::DestroyInstance();
    return 0;
}
