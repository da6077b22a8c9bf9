// What the match state and the battle rules ask of the board.
#pragma once

#include <vector>

class IMatchBoard {
public:
    virtual ~IMatchBoard() = default;
    // In every run of exactly two fortress cells of which exactly one has the colour, the other one.
    virtual std::vector<int> GetNearTwoFortress(int colour) const = 0;
    // The fortresses of the united group around that fortress (the fortress itself excluded).
    virtual std::vector<int> GetNearFortressList(int fortressId) const = 0;
};
