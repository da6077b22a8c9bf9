// The server's reward records carried by the match-end replies. The network layer decodes them;
// the match core only carries them.
#pragma once

#include <cstdint>

struct _RewardScore {
    int player = 0;
    int score = 0;
};

struct _RewardItem {
    std::uint8_t kind = 0;  // GIFTTYPE
    int value1 = 0;
    int value2 = 0;
};
