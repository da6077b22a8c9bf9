// The table rows the turn state machine and the dice event read beyond the match records: the fortune
// dice and cards, and a few columns of the "general" table. Lookups give null (or the stated default)
// for a missing row, so ids that come with a reply are checked before anything indexes a table.
#pragma once

#include <string>

struct _FORTUNEDICE_DATA;
struct _FORTUNE_DATA;

class ITurnTables {
public:
    virtual ~ITurnTables() = default;
    // The "fortunedice" row of a dice item id; null when absent.
    virtual const _FORTUNEDICE_DATA* GetFortuneDice(int diceId) const = 0;
    virtual int GetGoodFortuneCount() const = 0;
    // Row position 1..count of "goodfortune" / "misfortune"; null outside.
    virtual const _FORTUNE_DATA* GetGoodFortune(int position) const = 0;
    virtual const _FORTUNE_DATA* GetMisfortune(int position) const = 0;
    // The "general" row's name ("" when absent), its second column (0 when absent) and female flag.
    virtual std::string GetGeneralName(int generalId) const = 0;
    virtual int GetGeneralSecondColumn(int generalId) const = 0;
    virtual bool IsGeneralFemale(int generalId) const = 0;
    // The resource name of the "lord" row at that 1-based position; "" when absent.
    virtual std::string GetLordResourceName(int lordId) const = 0;
};

// The tables loaded by DataManager.
class DataTurnTables : public ITurnTables {
public:
    const _FORTUNEDICE_DATA* GetFortuneDice(int diceId) const override;
    int GetGoodFortuneCount() const override;
    const _FORTUNE_DATA* GetGoodFortune(int position) const override;
    const _FORTUNE_DATA* GetMisfortune(int position) const override;
    std::string GetGeneralName(int generalId) const override;
    int GetGeneralSecondColumn(int generalId) const override;
    bool IsGeneralFemale(int generalId) const override;
    std::string GetLordResourceName(int lordId) const override;
};
