// The names shared by the artifices (the trick cards), the hand, the special-cell choices and the rules
// that answer them: the card ids, the families of the "artifice" table's kind column and the situations
// of its invocation-time column.
#pragma once

namespace EArtificeKind {
// The table's kind keyword: "defence", "offence", "support"; any other keyword is None.
enum Type { Defence = 0, Offence = 1, Support = 2, None = 3 };
}  // namespace EArtificeKind

namespace EInvocationTime {
// When a card may be used: just drawn (0, or 4 when not usable at 0), against an offence card (1), a
// siege (2) or a toll (3), when the holder's soldiers run out (5), any of 1 to 3 (6, defence rows), on
// the volcano (7); 8 matches no request.
enum Type {
    Immediately = 0,
    ArtificeDefence = 1,
    FortressDefence = 2,
    Confliction = 3,
    AfterAction = 4,
    Revival = 5,
    AbsoluteDefence = 6,
    VolcanoDefence = 7,
    None = 8
};
}  // namespace EInvocationTime

namespace EArtifice {
// The seventeen cards by id; 0 is no card.
enum Id {
    None = 0,
    Invalidate = 1,
    Impregnable = 2,
    Bluff = 3,
    Warp = 4,
    Prosperity = 5,
    Recovery = 6,
    Steal = 7,
    GeneralDisease = 8,
    PassOut = 9,
    TakeFortress = 10,
    UpgradeFortress = 11,
    SwapFortress = 12,
    Revival = 13,
    DegradeFortress = 14,
    AbsoluteDefence = 15,
    Fireguard = 16,
    StartSoldierBonus = 17,
};
constexpr int kCount = 17;
}  // namespace EArtifice

// A board cell sent to the rules as (kNoCellCoord, kNoCellCoord) means that no cell was chosen; such a
// choice goes out as Rest.
constexpr int kArtificeNoCell = -10000;
