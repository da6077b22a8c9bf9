// The lobby service: the IGameService that the lobby screens use to talk to the lobby server (friends,
// mail, rankings, cards, items, the shop).
//
// What stands here is the service's frame and the values it keeps when it sends a request that the
// account reads when the answer comes (the cost of a purchase, the cards of a card operation, the mail
// being accepted): ServiceSystem registers it, ticks it and hands it to the account. Its requests and its
// reply decoding are added on this frame; until then it answers nothing.
//
// Idle values after Clear(): command 82, result 17, status 0. The done command is 81; a success reads
// result 17. GL thread only (the message queue has its own lock, IGameService.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Common/Classes/Network/IGameService.h"
#include "Common/Classes/Util/AccountRecords.h"

// One mail of the mail list.
struct _MailInfo {
    std::int32_t mailId = 0;
    std::int32_t senderUid = 0;  // 0 for a mail from the game
    std::string senderName;
    std::int32_t mailValue = 0;
    std::int32_t remainSeconds = 0;
    std::uint8_t mailKind = 0;  // 0 friend request, 1 gift, 2 text mail
    std::uint8_t giftType = 0;  // GIFTTYPE
    std::int32_t giftItemId = 0;
    std::int32_t amount = 0;
    std::string title;
    std::int32_t senderLordId = 0;
    std::int32_t senderAccessSeconds = 0;
    bool isRead = false;
};

struct GameLobbyType {
    static constexpr int kIdleCommand = 82;
    static constexpr int kIdleResult = 17;
    static constexpr int kDoneCommand = 81;
    static constexpr int kSuccessResult = 17;

    // A push for the lobby screens: its kind (0 invitation, 1 achievements completed, 2 lord collected,
    // 3 unification, 4 payment complete) and the values of that kind.
    struct Message {
        std::int32_t kind = 0;
        std::int32_t values[6] = {};
        std::string name;
    };
};

class GameLobby : public IGameService<GameLobbyType> {
public:
    // The cost type ClearProductCost() leaves: a type that charges nothing.
    static constexpr int kNoCostType = 10;

    GameLobby() = default;
    ~GameLobby() override;

    // Registers the service with the message manager (once, however often it is called) and clears it.
    void Initialize();
    // Unregisters it.
    void Destroy();

    void OnNotificed(ENetworkNoti::Type type, const void* data) override;
    void Clear() override;
    void Update(float dt) override;

    // Whether a request of that command is under way (status pending with that command).
    bool IsAwaiting(int operation) const { return status == kPending && command == operation; }

    // The first mail of the list with that id; empty when there is none.
    std::shared_ptr<_MailInfo> GetMailInfo(std::int32_t mailId) const;
    // costType 10, costAmount 0.
    void ClearProductCost();

    // Kept when a request is sent, read by the account when its answer comes.
    int costType = kNoCostType;  // ECostType::Type of the purchase under way
    int costAmount = 0;
    std::int32_t deckLordCard = 0;
    std::vector<std::int32_t> deckGenerals;
    std::int32_t composeTarget = 0;  // lord card composed and its materials
    std::vector<std::int32_t> composeMaterials;
    std::int32_t mixCardA = 0;  // the two lord cards mixed
    std::int32_t mixCardB = 0;
    std::int32_t classUpTarget = 0;  // general card raised and its materials
    std::vector<std::int32_t> classUpMaterials;
    std::vector<std::int32_t> soldLordCards;
    std::vector<std::int32_t> soldGeneralCards;
    std::vector<std::shared_ptr<_MailInfo>> mailList;
};
