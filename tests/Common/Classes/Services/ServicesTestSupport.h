// Fixtures of the shared-services tests: a clean engine (harness), the shipped sample data loaded
// through the deployment configuration, and the shipped atlases in the sprite-frame cache.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Util/DeploymentConfig.h"
#include "Common/Classes/Util/JSONParser.h"
#include "Engine/Sprites/SpriteFrame.h"
#include "Engine/Sprites/SpriteTesting.h"
#include "Engine/Testing/EngineHarness.h"

namespace services_test {

inline constexpr const char* kAtlases[] = {
    "common/Atlas/battle_set.plist", "common/Atlas/card_set.plist",     "common/Atlas/dice_set.plist",
    "common/Atlas/icon_set.plist",   "common/Atlas/ingame_set.plist",   "common/Atlas/lobby_set.plist",
    "common/Atlas/popup_set.plist",  "common/Atlas/indicator_set.plist"};

// Loads the shipped tables and texts (English) into DataManager; fails the test when they cannot be read.
inline void LoadShippedData(const engine::testing::EngineHarness& harness) {
    std::string error;
    ASSERT_TRUE(DeploymentConfig::LoadAtStartup(harness.resourceRoot(), &error)) << error;
    ReleaseParserManager();
    ASSERT_TRUE(TextManager::Instance()->InitializeFromJSON("strings/", "systext.kxd", NOTIONAL_ENG, true));
    DataManager* data = DataManager::Instance();
    data->Destroy();
    data->Initialize();
    ASSERT_TRUE(data->InitializeFromJSON());
    ASSERT_TRUE(data->InitializeData());
}

inline void UnloadShippedData() {
    ReleaseParserManager();
    TextManager::DestroyInstance();
    DataManager::DestroyInstance();
}

// Every shipped atlas but the dice atlas when withDice is false.
inline void LoadAtlases(bool withDice = true) {
    for (const char* atlas : kAtlases) {
        if (!withDice && std::string(atlas) == "common/Atlas/dice_set.plist") continue;
        ASSERT_TRUE(engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(atlas)) << atlas;
    }
}

}  // namespace services_test
