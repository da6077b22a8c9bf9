#include "Common/Classes/Game/Models/Map/MapObjectTables.h"

#include "Engine/Base/Log.h"

namespace MapObjectTables {

namespace {

const char* const kCastle[5][5] = {
    {"map_cas_01_a.png", "map_cas_02_a.png", "map_cas_03_a.png", "map_cas_04_a.png", "map_cas_01_a.png"},
    {"map_cas_01_b.png", "map_cas_02_b.png", "map_cas_03_b.png", "map_cas_04_b.png", "map_cas_01_b.png"},
    {"map_cas_01_c.png", "map_cas_02_c.png", "map_cas_03_c.png", "map_cas_04_c.png", "map_cas_01_c.png"},
    {"map_cas_01_d.png", "map_cas_02_d.png", "map_cas_03_d.png", "map_cas_04_d.png", "map_cas_01_d.png"},
    {"map_cas_01.png", "map_cas_02.png", "map_cas_03.png", "map_cas_03.png", "map_cas_01.png"},
};
const char* const kEffect[5] = {"map_cas_01_effect.png", "map_cas_02_effect.png", "map_cas_03_effect.png",
                                "map_cas_04_effect.png", "map_cas_01_effect.png"};
const char* const kEffectLine[5] = {"map_cas_01_effect_line.png", "map_cas_02_effect_line.png",
                                    "map_cas_03_effect_line.png", "map_cas_04_effect_line.png",
                                    "map_cas_01_effect_line.png"};
const char* const kRecruiting[5] = {"map_cas_up_a.png", "map_cas_up_b.png", "map_cas_up_c.png",
                                    "map_cas_up_d.png", "map_cas_up.png"};

}  // namespace

int CheckedColour(int colour) {
    if (colour >= 0 && colour <= 4) return colour;
    engine::logWarning("map objects: colour %d outside 0..4, read as no owner", colour);
    return 4;
}

int CheckedSize(int size) {
    if (size >= 0 && size <= 4) return size;
    engine::logWarning("map objects: fortress size %d outside 0..4, read as no fortress", size);
    return 4;
}

const char* CastleImage(int colour, int size) {
    return kCastle[CheckedColour(colour)][CheckedSize(size)];
}

const char* CastleEffectImage(int size) {
    return kEffect[CheckedSize(size)];
}

const char* CastleEffectLineImage(int size) {
    return kEffectLine[CheckedSize(size)];
}

const char* RecruitingImage(int colour) {
    return kRecruiting[colour >= 0 && colour <= 3 ? colour : 4];
}

}  // namespace MapObjectTables
