// Fixed formulas that turn table values and stats into game quantities (percentages, the lord's stat
// effects, fortress tribute and tax), shared by every rule.
//
// The order of operations is the order of evaluation and the float constants (written 0.003f) are the
// single-precision constants widened to double: results depend on both, so keep them as written.
// Built with -ffp-contract=off (no fused multiply-add).
#pragma once

class DataCalc {
public:
    // (int)(((float)a * (float)b) * 0.01f), all in single precision.
    int GetValueFromPercent(int a, int b);
};

class LordDataCalc {
public:
    int GetRecruiting(int a, int s) const;
    // 2, 1 or 0 from one lrand48() draw.
    int GetLibraryBonus(int s) const;
    // The same from a given draw r (0..999).
    static int LibraryBonusFromDraw(int s, long r);
    int GetFortressSizeReq(int a, int s) const;
    double GetFortressMilitaryBonus(int s) const;
    double GetFortressTaxRate(int s) const;
    double GetTributeMilitaryRate(int s) const;
    double GetDiceControllSpeedRate(int s) const;
    double GetCasinoBonusPercent(int s, bool alt) const;
    double GetGeneralRecoveryBonusPercent(int s) const;
    double GetAutoDiceRate(int s) const;
};

class FortressDataCalc {
public:
    int GetTributeMilitary(int a, int b, double rate) const;
    double GetUnitedBonusRate(int n) const;
    int GetTax(int a, int n) const;
};

namespace DataCalculator {
extern DataCalc Data;
extern LordDataCalc LordData;
extern FortressDataCalc FortressData;
}  // namespace DataCalculator
