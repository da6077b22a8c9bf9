// Identifiers shared by the match state records.
#pragma once

namespace EFortressSize {
enum Type { Small = 0, Medium = 1, Large = 2, XLarge = 3, None = 4 };
}  // namespace EFortressSize

namespace EAbility {
enum Type { Strength = 0, Intellect = 1, Health = 2 };
}  // namespace EAbility

namespace EPlayerType {
enum Type { Local = 0, AI = 1, Remote = 2, None = 3 };
}  // namespace EPlayerType

namespace EPlayerColor {
enum Type { Red = 0, Blue = 1, Yellow = 2, Green = 3, None = 4 };
}  // namespace EPlayerColor

namespace EUiPosition {
enum Type { LeftTop = 0, RightTop = 1, RightBottom = 2, LeftBottom = 3, None = 4 };
}  // namespace EUiPosition

// Lord passive kinds (the "lord" table's passive keyword).
namespace ELordPassiveKind {
enum Type {
    DiceMilitary = 0,
    UserConfliction = 1,
    InterestBonus = 2,
    RandomProperty = 3,
    CasinoBonus = 4,
    SiegeDamageBonus = 5,
    PropertyBonus = 6,
    LastInterestBonus = 7,
    IgnoreMisfortune = 8,
    ManToManInfiniteHealth = 9,
    IncreaseHealthDiceFortune = 10,
    IncreaseRunLap = 11,
    RecruitingBonus = 12,
    PoisonGarden = 13,
    LibraryDouble = 14,
    None = 15,
};
}  // namespace ELordPassiveKind

// The revival artifice: a seat holding it is not flagged bankrupt at 0 soldiers.
constexpr int kRevivalArtificeId = 13;
