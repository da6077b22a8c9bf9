// The account's card and social records that the shared sort orders read, and the one account lookup
// they need. The networking layer's Account provides the lookup (SetGeneralCardInfoSource); until it is
// installed the cards are compared as given.
#pragma once

#include <cstdint>
#include <string>

// An owned general card.
struct _InvenGeneralCardInfo {
    std::uint32_t inventoryId = 0;
    std::uint32_t generalId = 0;
    std::uint32_t generalClass = 0;
    std::uint32_t level = 0;
};

// An owned lord card.
struct _InvenLordCardInfo {
    std::uint32_t inventoryId = 0;
    std::uint32_t lordId = 0;
    std::uint32_t level = 0;
};

// A friend-list entry (the list holds the player's own entry too).
struct _FriendInfo {
    long long userId = 0;
    std::string nickname;
    int score = 0;  // ranking score
};

// A ranking-page entry.
struct _TopRankingInfo {
    long long userId = 0;
    std::string nickname;
    int rank = 0;  // rank position
};

// The account's current record of one of its general cards (the account's GetGeneralCardInfo).
class IGeneralCardInfoSource {
public:
    virtual ~IGeneralCardInfoSource() = default;
    // Null when the id is not one of the account's cards.
    virtual const _InvenGeneralCardInfo* GetGeneralCardInfo(std::uint32_t inventoryId) const = 0;
};

// Installs the account lookup (null removes it). GL thread.
void SetGeneralCardInfoSource(const IGeneralCardInfoSource* source);
const IGeneralCardInfoSource* GetGeneralCardInfoSource();
