// The map objects' image tables.
#include <gtest/gtest.h>

#include <string>

#include "Common/Classes/Game/Models/Map/MapObjectTables.h"

namespace {

TEST(MapObjectTablesTest, CastleImageByColourAndSize) {
    struct Case {
        int colour, size;
        const char* image;
    } cases[] = {
        {0, 0, "map_cas_01_a.png"},
        {0, 3, "map_cas_04_a.png"},
        {0, 4, "map_cas_01_a.png"},
        {1, 1, "map_cas_02_b.png"},
        {2, 2, "map_cas_03_c.png"},
        {3, 3, "map_cas_04_d.png"},
        {3, 4, "map_cas_01_d.png"},
        {4, 0, "map_cas_01.png"},
        {4, 2, "map_cas_03.png"},
        {4, 3, "map_cas_03.png"},  // no owner, largest size: the third image
        {4, 4, "map_cas_01.png"},
        // Out of range: read as no owner / no fortress.
        {5, 0, "map_cas_01.png"},
        {-1, 1, "map_cas_02.png"},
        {0, 5, "map_cas_01_a.png"},
        {2, -3, "map_cas_01_c.png"},
        {9, 9, "map_cas_01.png"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(MapObjectTables::CastleImage(c.colour, c.size), c.image) << c.colour << "/" << c.size;
    }
}

TEST(MapObjectTablesTest, EffectImagesBySize) {
    const char* effects[] = {"map_cas_01_effect.png", "map_cas_02_effect.png", "map_cas_03_effect.png",
                             "map_cas_04_effect.png", "map_cas_01_effect.png"};
    for (int size = 0; size <= 4; ++size) {
        EXPECT_STREQ(MapObjectTables::CastleEffectImage(size), effects[size]);
        EXPECT_EQ(std::string(MapObjectTables::CastleEffectLineImage(size)),
                  std::string(effects[size]).replace(std::string(effects[size]).size() - 4, 4, "_line.png"));
    }
    EXPECT_STREQ(MapObjectTables::CastleEffectImage(7), "map_cas_01_effect.png");
    EXPECT_STREQ(MapObjectTables::CastleEffectLineImage(-1), "map_cas_01_effect_line.png");
}

TEST(MapObjectTablesTest, RecruitingImageByColour) {
    EXPECT_STREQ(MapObjectTables::RecruitingImage(0), "map_cas_up_a.png");
    EXPECT_STREQ(MapObjectTables::RecruitingImage(3), "map_cas_up_d.png");
    EXPECT_STREQ(MapObjectTables::RecruitingImage(4), "map_cas_up.png");
    EXPECT_STREQ(MapObjectTables::RecruitingImage(-2), "map_cas_up.png");
}

}  // namespace
