// The account's reply decoding, as the lobby and game servers feed it. An input is a run of payloads of
// 543 bytes (the last one may be shorter and is zero-filled); the seeds are the golden replies of the
// account tests. Each payload is handed to a signed-in account from both connections, with the lobby's
// request that the reply answers under way (so that the purchase and card replies are reached), and every
// other payload also while a login is pending (so that the login replies are reached).
//
// Oracles: nothing reads past the payload (the sanitizers), no list of the account grows past its bound,
// no text is longer than its field, the polled fields keep their values.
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
#include "Common/Classes/Network/Replies/AccountReplies.h"
#include "Common/Classes/Network/ServiceSystem.h"
#include "Engine/Base/Thread.h"
#include "Engine/Platform/FileUtils.h"
#include "FuzzSupport.h"

namespace {

using ServerProtocol::_payload;

// The lobby request each reply the account reads answers.
const std::map<int, int>& LobbyCommands() {
    static const std::map<int, int> commands = {
        {57, 15}, {250, 16}, {58, 13},  {71, 17},  {73, 18},  {162, 22}, {111, 26}, {157, 14}, {238, 75},
        {72, 20}, {262, 21}, {260, 19}, {192, 60}, {244, 79}, {112, 1},  {156, 2},  {61, 3},   {69, 4},
        {68, 5},  {115, 6},  {116, 7},  {255, 8},  {245, 9},  {212, 68}, {256, 69}, {227, 61}, {206, 11},
        {82, 44}, {231, 71}, {224, 52}, {225, 53}, {113, 42}, {114, 41}};
    return commands;
}

[[noreturn]] void fault(const char* what) {
    std::fprintf(stderr, "fuzz account: %s\n", what);
    std::abort();
}

void deliver(const _payload& payload, const char* source) {
    MessageManager::Instance()->Notify(ENetworkNoti::Payload, payload.bytes, source);
}

void connect() {
    _payload name{};
    std::memcpy(name.bytes, MessageManager::LOBBY_SERVER, std::strlen(MessageManager::LOBBY_SERVER));
    MessageManager::Instance()->Notify(ENetworkNoti::Connected, name.bytes, MessageManager::LOBBY_SERVER);
}

void logIn(Account& account) {
    account.QuickLogin("eng");
    connect();
    Replies::LoginSuccess login;
    login.key = "fuzz";
    login.user.uid = 77;
    login.user.level = 5;
    login.user.coin = 1000;
    login.user.energy = 3;
    login.user.maxEnergy = 5;
    login.user.deckLord = 901;
    _payload payload{};
    if (!EncodeReply(login, payload)) fault("the login reply does not encode");
    deliver(payload, MessageManager::LOBBY_SERVER);
    if (!account.userInfo.loggedIn) fault("the account did not log in");
}

void check(const Account& account) {
    const std::size_t bound = Account::kMaxListEntries;
    if (account.items.size() > bound || account.notices.size() > bound || account.lordCards.size() > bound ||
        account.generalCards.size() > bound || account.scenarios.size() > bound ||
        account.unificationInfos.size() > bound || account.vipPurchases.size() > bound ||
        account.rentedDice.size() > bound)
        fault("a list grew past its bound");
    for (const std::string& notice : account.notices)
        if (notice.size() > 400) fault("a notice is longer than its field");
    if (account.userInfo.nickname.size() > 31 || account.userInfo.countryCode.size() > 3 ||
        account.userInfo.shopPromotionIds.size() > 73 || account.sessionKey.size() > 65 ||
        account.playingGameAddress.size() > 50 || account.serverMessage.size() > ServerProtocol::kPayloadSize)
        fault("a text or id list is longer than its field");
    if (account.status < 0 || account.status > 2) fault("the status left its values");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::markGLThread();
    fuzz::quietLogs();
    fuzz::installShippedKey();
    // The shipped tables, so that the grants read the tables the game reads.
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
    // What the lobby would keep for the card operations and the mail: cards the account owns.
    lobby.composeTarget = 901;
    lobby.composeMaterials = {902, 903};
    lobby.classUpTarget = 1001;
    lobby.classUpMaterials = {1002};
    lobby.mixCardA = 902;
    lobby.mixCardB = 903;
    lobby.soldLordCards = {904};
    lobby.soldGeneralCards = {1003};
    for (int gift = 0; gift <= 12; ++gift) {
        auto mail = std::make_shared<_MailInfo>();
        mail->mailId = gift;
        mail->giftType = static_cast<std::uint8_t>(gift);
        mail->amount = gift * 3 - 5;
        lobby.mailList.push_back(mail);
    }

    std::size_t index = 0;
    for (std::size_t offset = 0; offset < size; offset += ServerProtocol::kPayloadSize, ++index) {
        _payload payload{};
        std::memcpy(payload.bytes, data + offset, std::min(size - offset, ServerProtocol::kPayloadSize));
        const auto command = LobbyCommands().find(ServerProtocol::GetCommand(payload));
        lobby.status = 0;
        lobby.command = command != LobbyCommands().end() ? command->second : 82;
        lobby.costType = payload.bytes[2] % 6;
        lobby.costAmount = payload.bytes[3];
        if (index % 2 == 1) {
            account.QuickLogin("eng");
            connect();
        }
        deliver(payload, MessageManager::LOBBY_SERVER);
        check(account);
        deliver(payload, MessageManager::GAME_SERVER);
        check(account);
        account.AdjustTime(payload.bytes[4]);
        check(account);
    }
    ServiceSystem::DestroyInstance();
    return 0;
}
