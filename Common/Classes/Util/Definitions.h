// Constants shared by the whole system, and the process-wide random engine of the dice board.
#pragma once

#include <cstdint>
#include <random>

#include "Engine/Base/Geometry.h"

// The language of the texts. 5 means that no language has been chosen yet. The type holds any int a
// stored setting may carry; readers treat unknown values as documented per function.
enum NOTIONALCODE : int {
    NOTIONAL_KOR = 0,
    NOTIONAL_CHN = 1,
    NOTIONAL_TWN = 2,
    NOTIONAL_ENG = 3,
    NOTIONAL_JPN = 4,
    NOTIONAL_NONE = 5,
};

namespace Definitions {

// Seat colours, indexed by the player colour 0 red, 1 blue, 2 yellow, 3 green.
inline constexpr engine::Color3B kPlayerColors[4] = {
    {255, 38, 0}, {0, 178, 225}, {255, 200, 0}, {68, 210, 102}};
// A seat that is out.
inline constexpr engine::Color3B kOutPlayerColor{160, 160, 160};
// The result lists' two row colours.
inline constexpr engine::Color3B kResultListColors[2] = {{200, 200, 200}, {255, 255, 255}};
// The soldier count of the castle effect.
inline constexpr engine::Color3B kCastleSoldierColor{255, 80, 80};
// The ranking-history emblem colours.
inline constexpr engine::Color3B kRankingEmblemColors[2] = {{245, 231, 197}, {110, 83, 51}};

// Marks that no touch or target position is set.
inline constexpr engine::Vec2 kNoPosition{-10000.0f, -10000.0f};

inline constexpr const char* kGameIdentifier = "SKMORVEL";
inline constexpr const char* kCountDownLayoutFile = "common/ccbi/Z_ingameUiCountdown.ccbi";
inline constexpr const char* kPlaceholderText = "-";

// Stored-setting keys.
inline constexpr const char* kResourceVersionKey = "res_ver";
inline constexpr const char* kBookshelfCategoryKey = "bookshelf_category";
inline constexpr const char* kLanguageKey = "Language";

// Web endpoint paths, relative to the web base URL of the deployment configuration.
inline constexpr const char* kWebLeaderboardPath = "lb/lb.php";
inline constexpr const char* kWebLoginPath = "platform/plogin.php";
inline constexpr const char* kWebJoinPath = "platform/pjoin.php";
inline constexpr const char* kWebMappingPath = "platform/pmapping.php";
inline constexpr const char* kWebMappingSelectPath = "platform/pmapping_select.php";
inline constexpr const char* kWebSupportSubmitPath = "cscenter/cs_submit.php";

}  // namespace Definitions

// The dice board's random engine (MT19937), seeded with the time in seconds when the library loads.
// Every other random choice uses the C library generator. GL thread only.
extern std::mt19937 g_tr1rand_engine;

// A number from 0 to 999: the engine's next 32-bit output divided by 4294967, drawn again on 1000.
template <typename Engine>
int DrawThousand(Engine& engine) {
    for (;;) {
        const std::uint32_t value = static_cast<std::uint32_t>(engine()) / 4294967u;
        if (value != 1000) return static_cast<int>(value);
    }
}
