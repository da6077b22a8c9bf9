// Fakes and fixtures of the HUD tests: a recording HUD session with a real match state, and a harness
// fixture with the shipped texts, tables, layouts and atlases in a running scene.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Game/State/GamePlayingData.h"
#include "Common/Classes/Game/State/GameRecords.h"
#include "Common/Classes/Game/UI/InGame/HudSession.h"
#include "Common/Classes/Game/UI/OnlineServices.h"
#include "Common/Classes/Game/UI/UITestSupport.h"
#include "Common/Classes/Manager/SoundManager.h"
#include "Common/Classes/Util/Formatting.h"
#include "Engine/Base/Log.h"
#include "Engine/Platform/UserDefault.h"
#include "Engine/Scene/Layer.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Sprites/SpriteFrame.h"
#include "Engine/Sprites/SpriteTesting.h"
#include "Engine/Testing/EngineHarness.h"

namespace hud_test {

// What the HUD asks of the game, with every request recorded.
class FakeHudSession : public IHudSession {
public:
    int GetGameType() const override { return gameType; }
    int GetGameId() const override { return gameId; }
    bool IsPreGameDone() const override { return preGameDone; }
    // Hands out the live match, not a snapshot, so a test that edits a record or the game status
    // changes what the HUD reads on its next update. With noMatch set it answers null instead.
    const GamePlayingData* GetPlayingData() const override { return noMatch ? nullptr : &match; }
    int GetLocalUserId() const override { return localUserId; }
    engine::Node* GetPlayLayer() const override { return playLayer; }
    bool IsUserInformationOpen() const override { return userInformationOpen; }
    bool IsScenarioExitAsked() const override { return scenarioExitAsked; }
    void SetScenarioExitAsked(bool asked) override { scenarioExitAsked = asked; }
    void SetTutorialExitAsked(bool asked) override { tutorialExitAsked = asked; }
    void SetAutoDice(bool on) override { autoDice = on; }
    int GetBetBudget() const override { return betBudget; }
    void DiceView() override { calls.push_back("DiceView"); }
    void ShakeView() override { calls.push_back("ShakeView"); }
    void SendEmoticon(int emoticon) override { calls.push_back("Emoticon " + std::to_string(emoticon)); }
    void SendGoodByeSync(int userId) override { calls.push_back("GoodByeSync " + std::to_string(userId)); }
    void ShowPieceEmoticon(int player, int emoticon) override {
        calls.push_back("ShowPieceEmoticon " + std::to_string(player) + " " + std::to_string(emoticon));
    }
    void HidePieceEmoticon(int player) override {
        calls.push_back("HidePieceEmoticon " + std::to_string(player));
    }
    void SetSoldierTurn(int round) override { soldierTurns.push_back(round); }
    void ShowGuide(const std::string& text) override { calls.push_back("ShowGuide " + text); }
    void HideGuide() override { calls.push_back("HideGuide"); }
    // Linear search by user id. The pointer aims into clients, so adding to that vector afterwards
    // may invalidate it; null means that no entry has the id.
    const RoomClientInfo* GetClientInfo(int userId) const override {
        for (const RoomClientInfo& client : clients)
            if (client.userId == userId) return &client;
        return nullptr;
    }
    // Records the request and hands back an empty node. It leaves userInformationOpen as it was,
    // so a press on a character button does not block the buttons pressed after it unless the test
    // sets that flag itself.
    engine::Node* MakeUserInformation(engine::Node*, int player) override {
        calls.push_back("MakeUserInformation " + std::to_string(player));
        return engine::Node::create();
    }
    // Keeps copies of the last arguments, so a second call overwrites the first; how often it was
    // called shows in calls.
    void ShowWinningCondition(const std::vector<int>& counts,
                              const std::vector<std::string>& names) override {
        winningCounts = counts;
        winningNames = names;
        calls.push_back("ShowWinningCondition");
    }

    // Calls recorded whose text starts with prefix.
    int Count(const std::string& prefix) const {
        // A prefix match lets a test count a request with or without its arguments:
        // "HidePieceEmoticon" matches "HidePieceEmoticon 3" as well. By the same rule
        // "MakeUserInformation 3" would match player 30, which four seats cannot produce.
        int n = 0;
        for (const std::string& call : calls)
            if (call.compare(0, prefix.size(), prefix) == 0) ++n;
        return n;
    }

    // A seat of the match: player index, UI position, colour, lord, soldiers (and total).
    GamePlayerData& AddPlayer(int player, int position, int colour, int lordId, int soldiers,
                              int type = EPlayerType::AI) {
        GamePlayerData record(player, type, soldiers, colour, position);
        record.SetName("Player" + std::to_string(player));
        record.SetLordData(GameLordData(lordId, 1, 0, 0));
        GamePlayerData* stored = match.AddPlayerData(record);
        // The turn order grows by one at the end with each call, so the order of the AddPlayer
        // calls is the turn order: adding 2, 3, 1, 4 gives exactly that order, whatever the UI
        // positions are.
        std::vector<int> order = match.GetGameStatus().GetTurnOrder();
        order.push_back(player);
        match.GetGameStatus().SetTurnOrder(order);
        return *stored;
    }
    // Dereferences the lookup without a check, so the player must have been added first.
    GamePlayerData& Player(int player) { return *match.GetPlayerData_NConst(player); }

    // The tests use 0 for a tutorial, 1 for a scenario and 2 for an online match. Set it before
    // the HUD is loaded, as they do.
    int gameType = 1;
    int gameId = 1;
    bool preGameDone = true;
    bool noMatch = false;
    GamePlayingData match;
    int localUserId = 1;
    engine::Node* playLayer = nullptr;
    bool userInformationOpen = false;
    bool scenarioExitAsked = false;
    bool tutorialExitAsked = false;
    bool autoDice = false;
    int betBudget = 100000;
    std::vector<RoomClientInfo> clients;
    // Requests as text, in the order they arrived; Count reads them.
    std::vector<std::string> calls;
    std::vector<int> soldierTurns;
    std::vector<int> winningCounts;
    std::vector<std::string> winningNames;
};

// The atlases the HUD's layouts and setters name.
inline void LoadHudAtlases() {
    for (const char* atlas :
         {"common/Atlas/InGameUI.plist", "common/Atlas/card_set.plist", "common/Atlas/dice_set.plist",
          "common/Atlas/ingame_set.plist", "common/Atlas/battle_set.plist", "common/Atlas/icon_set.plist",
          "common/Atlas/lobby_set.plist"})
        engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(atlas);
}

// A running scene with a play layer, the shipped data and atlases, and the fake session installed.
class HudTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui_test::LoadShippedData(harness_);
        LoadHudAtlases();
        // Empties the assertion log after the data and atlases are loaded, so a test starts
        // without entries from loading.
        engine::clearAssertionLog();
        scene_ = harness_.runScene(engine::Scene::create());
        layer_ = engine::Layer::create();
        scene_->addChild(layer_);
        // The tests look for notice dialogs among the children of this layer, so the session must
        // name the same one.
        session_.playLayer = layer_;
    }
    // A derived fixture must release its HUD before it calls this, because the shipped data goes
    // away here. The harness and the session are members and outlive this call.
    void TearDown() override {
        SoundManager::DestroyInstance();
        ui_test::UnloadShippedData();
    }

    // The recorded posts of one name, as their payload texts.
    std::vector<std::string> Posts(const std::string& name) const {
        std::vector<std::string> out;
        for (const auto& post : harness_.notifications())
            if (post.name == name) out.push_back(post.payload);
        return out;
    }
    void Post(const std::string& name, const std::string& payload) {
        engine::NotificationCenter::getInstance().postNotification(name, engine::String::create(payload));
    }

    // The order of these members matters. The scoped session takes the address of session_, so it
    // comes after it, and destruction runs backwards: the scoped session goes first, then the
    // fake, then the harness.
    engine::testing::EngineHarness harness_;
    FakeHudSession session_;
    ScopedHudSession scopedSession_{&session_};
    engine::Scene* scene_ = nullptr;
    engine::Layer* layer_ = nullptr;
};

}  // namespace hud_test
