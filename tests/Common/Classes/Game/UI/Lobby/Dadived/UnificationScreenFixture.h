// The unification map screen against the loopback lobby server: the hub's fixture with the screen's
// maker registered, the screen opened in its scene as the unification layer of a mode holds it, or from
// the hub's multiplayer button while the hub's unification tutorial runs.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/LobbyTables.h"
#include "Common/Classes/Game/Scene/ContainerLayers.h"
#include "Common/Classes/Game/Scene/GameScenes.h"
#include "Common/Classes/Game/UI/Lobby/Dadived/LobbyDadivEdUI.h"
#include "Common/Classes/Game/UI/Lobby/Dadived/LobbyDadivedItem.h"
#include "Common/Classes/Game/UI/Lobby/Dadived/LobbyDadivedMap.h"
#include "Common/Classes/Game/UI/Lobby/LobbyHubFixture.h"
#include "Common/Classes/Game/UI/Lobby/StoryMode/StoryModeCommon.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Controls/ScrollView.h"
#include "Engine/Sprites/Label.h"

namespace unification_ui_test {

// The hub's account with values in a few regions: region 2 part way, region 4 complete.
inline testsupport::TestAccount UnificationAccount() {
    testsupport::TestAccount account = lobby_ui_test::HubAccount();
    account.unification.clear();
    for (auto [region, value] : {std::pair<int, int>{2, 1}, {4, 2}}) {
        Replies::PairEntry entry;
        entry.first = region;
        entry.second = value;
        account.unification.push_back(entry);
    }
    return account;
}

inline const ConquestData* Conquest() {
    return DataManager::Instance()->GetTable<ConquestData>("conquest");
}

inline _UnificationProgressInfo Progress(int region, int before, int after) {
    _UnificationProgressInfo entry;
    entry.words[0] = region;
    entry.words[1] = before;
    entry.words[2] = after;
    return entry;
}

class UnificationScreenTest : public lobby_ui_test::LobbyHubTest {
public:
    void SetUp() override {
        LobbyHubTest::SetUp();
        if (HasFatalFailure()) return;
        LobbyDadivEdUI::RegisterScreen();
    }
    void TearDown() override {
        harness_.runScene(engine::Scene::create());
        ContainerScreens::Register(LobbyDadivEdUI::kLoaderName, nullptr);
        LobbyHubTest::TearDown();
    }

    static engine::Scene* Running() { return engine::Director::getInstance().getRunningScene(); }
    static LobbyDadivEdUI* Screen() {
        auto* scene = dynamic_cast<LobbyDadivEdScene*>(Running());
        if (scene == nullptr || scene->GetLayer() == nullptr) return nullptr;
        return dynamic_cast<LobbyDadivEdUI*>(scene->GetLayer()->GetScreen());
    }
    static bool InLobby() { return dynamic_cast<LobbyScene*>(Running()) != nullptr; }

    // Signs in with the account and enters the idle hub.
    void EnterLobbyAs(const testsupport::TestAccount& account = UnificationAccount()) {
        LogIn(account);
        if (HasFatalFailure()) return;
        EnterIdleLobby();
    }
    // The unification scene with its layer tagged with the mode, as the scene change builds it.
    LobbyDadivEdUI* Open(int mode) {
        LobbyDadivEdScene* scene = LobbyDadivEdScene::create();
        LobbyDadivEdLayer* layer = LobbyDadivEdLayer::create();
        EXPECT_TRUE(scene != nullptr && layer != nullptr);
        if (scene == nullptr || layer == nullptr) return nullptr;
        layer->setTag(mode);
        scene->SetLayer(layer);
        scene->addChild(layer);
        harness_.runScene(scene);
        EXPECT_NE(Screen(), nullptr);
        if (Screen() != nullptr) {
            EXPECT_NE(Screen()->GetMap(), nullptr);
        }
        FramesFor(0.05);
        return Screen();
    }
    // From the hub by its multiplayer button while the hub's unification tutorial runs.
    LobbyDadivEdUI* OpenFromHub() {
        hub_->addPopup(LobbyUI::LobbyPopup::SystemTutorial);
        SystemTutorialUI::Start(74);
        // The tutorial's step points at the multiplayer button: the one button left on.
        hub_->SetEnableButton(false);
        Button("_btnGameMultiStart")->setEnabled(true);
        TapMember("_btnGameMultiStart");
        EXPECT_TRUE(Frames([] { return Screen() != nullptr && Screen()->GetMap() != nullptr; }));
        FramesFor(0.05);
        return Screen();
    }

    static engine::ControlButton* ButtonOf(LobbyDadivEdUI* screen, const std::string& name) {
        return dynamic_cast<engine::ControlButton*>(screen->GetNode(name));
    }
    static std::string TextOf(LobbyDadivEdUI* screen, const std::string& name) {
        auto* label = dynamic_cast<engine::Label*>(screen->GetNode(name));
        return label != nullptr ? label->getString() : std::string("<no label>");
    }
    static float ContainerY(LobbyDadivEdUI* screen) {
        return screen->GetScrollView()->getContainer()->getPosition().y;
    }
    static float ViewHeight(LobbyDadivEdUI* screen) { return screen->GetScrollView()->getViewSize().height; }
    static float MapHeight(LobbyDadivEdUI* screen) { return screen->GetMap()->getContentSize().height; }
    static bool Shown(const engine::Node* node) { return engine::testing::EngineHarness::isShown(node); }
    static std::string Text(const char* key) { return StoryMode::Text(key); }
    static std::string RegionName(int region) { return Conquest()->GetData(region)->name; }
    static int Goal(int region) { return Conquest()->GetData(region)->goal; }
};

}  // namespace unification_ui_test
