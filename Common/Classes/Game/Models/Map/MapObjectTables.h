// The image tables of the board's map objects: the castle by owner colour and fortress size, its effect
// and effect-line images by size, the recruiting marker by colour.
//
// Colours are EPlayerColor::Type (0..3, 4 no owner) and sizes EFortressSize::Type (0..3, 4 no
// fortress). An index outside its range is refused with a warning and read as 4.
#pragma once

namespace MapObjectTables {

int CheckedColour(int colour);
int CheckedSize(int size);

const char* CastleImage(int colour, int size);
const char* CastleEffectImage(int size);
const char* CastleEffectLineImage(int size);
// "map_cas_up_a.png" .. "map_cas_up_d.png" for colours 0..3, "map_cas_up.png" otherwise.
const char* RecruitingImage(int colour);

}  // namespace MapObjectTables
