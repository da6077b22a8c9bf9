// The server's reward records carried by the match-end replies. The network layer decodes them;
// the match core only carries them.
#pragma once

#include <cstdint>

// One player's scores of a finished match: three ints and a byte, in the server's order.
struct _RewardScore {
    int rankPoint = 0;  // rank points gained
    int boostScore = 0;
    int countryScore = 0;
    std::uint8_t extraScore = 0;
};

// One reward of a finished match (the reward casino's three bowls).
struct _RewardItem {
    std::uint8_t kind = 0;  // GIFTTYPE
    int value1 = 0;         // the 1-based "cube" row of a reward cube (kind 6)
    int value2 = 0;         // the amount
};
