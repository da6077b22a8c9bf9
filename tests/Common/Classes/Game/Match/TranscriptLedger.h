// Reads a match transcript as a ledger of every seat's soldiers: the standings of the "start:" line,
// then every line that moves soldiers (a purchase, a toll, tribute, a siege, a duel's toll, the casino,
// a steal, a meeting on a cell, a battle, and every "gains N soldiers" or "loses N soldiers" line), each
// applied as it says. At every new round ("round:") and at the end ("end:") the standings the
// transcript prints must equal what the lines before them add up to; each difference is a fault.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace match_test {

struct LedgerResult {
    std::vector<std::string> faults;  // "line N: ..." for every standings line that does not add up
    int checks = 0;                   // standings lines compared
    int events = 0;                   // lines that moved soldiers
};

LedgerResult ReconcileSoldiers(const std::string& transcript);

}  // namespace match_test
