#include "Common/Classes/Data/DataCalculator.h"

#include <cstdlib>

namespace DataCalculator {
DataCalc Data;
LordDataCalc LordData;
FortressDataCalc FortressData;
}  // namespace DataCalculator

namespace {
// A single-precision constant widened to double.
constexpr double W(float f) {
    return static_cast<double>(f);
}
}  // namespace

int DataCalc::GetValueFromPercent(int a, int b) {
    const float product = static_cast<float>(a) * static_cast<float>(b);
    return static_cast<int>(product * 0.01f);
}

int LordDataCalc::GetRecruiting(int a, int s) const {
    const float half = static_cast<float>(a) * 0.5f;
    return static_cast<int>(static_cast<double>(half) * (1.0 + s * W(0.003f)));
}

int LordDataCalc::LibraryBonusFromDraw(int s, long r) {
    const double p = s * W(0.3f) * 10.0;
    const double draw = static_cast<double>(r);
    if (draw < p) return 2;
    if (draw < p * 3.0) return 1;
    return 0;
}

int LordDataCalc::GetLibraryBonus(int s) const {
    return LibraryBonusFromDraw(s, lrand48() % 1000);
}

int LordDataCalc::GetFortressSizeReq(int a, int s) const {
    return static_cast<int>(a * (1.0 - s * W(0.003f)));
}

double LordDataCalc::GetFortressMilitaryBonus(int s) const {
    return s * W(0.003f);
}

double LordDataCalc::GetFortressTaxRate(int s) const {
    return 1.0 + s * W(0.004f);
}

double LordDataCalc::GetTributeMilitaryRate(int s) const {
    return 1.0 + s * W(0.01f);
}

double LordDataCalc::GetDiceControllSpeedRate(int s) const {
    return 1.0 - s * W(0.002f);
}

double LordDataCalc::GetCasinoBonusPercent(int s, bool alt) const {
    return alt ? s * W(0.4f) : s * 0.5;
}

double LordDataCalc::GetGeneralRecoveryBonusPercent(int s) const {
    return s * W(0.8f);
}

double LordDataCalc::GetAutoDiceRate(int s) const {
    return s * 0.5 + 20.0;
}

int FortressDataCalc::GetTributeMilitary(int a, int b, double rate) const {
    const float share = static_cast<float>(b) / 100.0f;
    return static_cast<int>(a * (static_cast<double>(share) * rate));
}

double FortressDataCalc::GetUnitedBonusRate(int n) const {
    if (n == 0) return 1.0;
    if (n == 1) return 2.0;
    if (n > 1) return 3.0;
    return 1.0;
}

int FortressDataCalc::GetTax(int a, int n) const {
    return static_cast<int>(a * GetUnitedBonusRate(n));
}
