// The stage columns the computer players read beyond the match records: the winning-condition kinds of
// the running scenario stage (a despoil stage keeps the seated players' starting fortresses below the
// largest size). Tests give their own rows; the game reads the loaded "singlescenario" table.
#pragma once

#include <vector>

class IPolicyTables {
public:
    virtual ~IPolicyTables() = default;
    // The three winning-condition kinds of that stage; empty when the table has no such stage.
    virtual std::vector<int> GetStageWinningKinds(int stageId) const = 0;
};

// The "singlescenario" table loaded by DataManager.
class DataPolicyTables : public IPolicyTables {
public:
    std::vector<int> GetStageWinningKinds(int stageId) const override;
    // The one instance the controllers use unless given another.
    static const DataPolicyTables& Shared();
};
