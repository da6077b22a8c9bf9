// The story screens against the loopback lobby server, entered from the lobby hub by taps: the hub's
// fixture with the story screens registered and a sample account part way through the story (world 2,
// step 4, one of its two counts done) with friends standing on its stages.
#pragma once

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/LobbyTables.h"
#include "Common/Classes/Game/UI/Lobby/LobbyHubFixture.h"
#include "Common/Classes/Game/UI/Lobby/StoryMode/StoryAreaMap.h"
#include "Common/Classes/Game/UI/Lobby/StoryMode/StoryAreaMapItem.h"
#include "Common/Classes/Game/UI/Lobby/StoryMode/StoryFriendPopUp.h"
#include "Common/Classes/Game/UI/Lobby/StoryMode/StoryModeCommon.h"
#include "Common/Classes/Game/UI/Lobby/StoryMode/StoryStagePopUp.h"
#include "Common/Classes/Game/UI/Lobby/StoryMode/StoryWorldMap.h"
#include "Common/Classes/Game/UI/Lobby/StoryMode/StoryWorldUI.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

namespace story_ui_test {

using lobby_ui_test::HubAccount;

inline Replies::FriendEntry Friend(std::int32_t uid, const std::string& name, int stage, std::uint16_t lord,
                                   const std::string& country = "US") {
    Replies::FriendEntry entry;
    entry.uid = uid;
    entry.name = name;
    entry.lordId = lord;
    entry.emblem = 1;
    entry.countryCode = country;
    entry.level = 5;
    entry.friendValue = stage;
    return entry;
}

// World 2 (stages 10 to 18), standing on stage 13 (its step 4) with 1 of its 2 counts; friends on
// stage 11 (two of them: only the first shows on the map), on stage 15, on no stage, on a stage the
// table does not hold, and one on stage 15 whose lord the table does not hold.
inline testsupport::TestAccount StoryAccount() {
    testsupport::TestAccount account = HubAccount();
    account.user.storyStage = 13;
    account.user.storyValue = 1;
    account.user.energy = 5;
    account.friends = {Friend(501, "Bryn", 11, 3),       Friend(502, "Cato", 0, 4),
                       Friend(503, "Dara", 11, 5, "QQ"), Friend(504, "Enno", 15, 6),
                       Friend(505, "Fenn", 9999, 7),     Friend(506, "Gale", 15, 9999)};
    return account;
}

class StoryTest : public lobby_ui_test::LobbyHubTest {
public:
    void SetUp() override {
        LobbyHubTest::SetUp();
        if (HasFatalFailure()) return;
        StoryMode::RegisterScreens();
        StoryStagePopUp::SetTutorialStarter([this](int game) { tutorials_.push_back(game); });
    }
    void TearDown() override {
        harness_.runScene(engine::Scene::create());
        StoryStagePopUp::SetTutorialStarter(nullptr);
        ContainerScreens::Register(StoryWorldUI::kLoaderName, nullptr);
        ContainerScreens::Register(StoryAreaMap::kLoaderName, nullptr);
        StoryModeManager::SetStoryProgressSource(nullptr);
        LobbyHubTest::TearDown();
    }

    static engine::Scene* Running() { return engine::Director::getInstance().getRunningScene(); }
    template <class Screen, class SceneT>
    static Screen* ScreenOf() {
        auto* scene = dynamic_cast<SceneT*>(Running());
        if (scene == nullptr || scene->GetLayer() == nullptr) return nullptr;
        return dynamic_cast<Screen*>(scene->GetLayer()->GetScreen());
    }
    static StoryWorldUI* World() { return ScreenOf<StoryWorldUI, StoryWorldScene>(); }
    static StoryAreaMap* Area() { return ScreenOf<StoryAreaMap, StoryAreaMapScene>(); }

    // Signs in, enters the lobby and waits for its friend list.
    void EnterLobbyAs(const testsupport::TestAccount& account) {
        LogIn(account);
        if (HasFatalFailure()) return;
        EnterIdleLobby();
        if (lobby().friendList.size() != account.friends.size()) {
            lobby().RequestFriendList();
            ASSERT_TRUE(Frames([&] { return lobby().friendList.size() == account.friends.size(); }));
        }
    }
    // From the hub by a tap on its story button, until the worlds can be pressed.
    StoryWorldUI* EnterWorld() {
        TapMember("_btnUnification");
        EXPECT_TRUE(Frames([] { return World() != nullptr && World()->GetWorldMap() != nullptr; }));
        // The opening timeline over: world 1 can be pressed.
        EXPECT_TRUE(Frames(
            [] { return World() != nullptr && World()->GetWorldMap()->GetWorldButton(1)->isEnabled(); }));
        FramesFor(0.1);
        return World();
    }
    // A tap on an open world, until its area map is built.
    StoryAreaMap* EnterArea(int world) {
        StoryWorldUI* screen = World();
        EXPECT_NE(screen, nullptr);
        if (screen == nullptr) return nullptr;
        Tap(screen->GetWorldMap()->GetWorldButton(world));
        EXPECT_TRUE(Frames([] { return Area() != nullptr && !Area()->GetCells().empty(); }));
        return Area();
    }
    StoryStagePopUp* OpenStage(int step) {
        StoryAreaMap* area = Area();
        EXPECT_NE(area, nullptr);
        if (area == nullptr || area->GetCell(step) == nullptr) return nullptr;
        Tap(area->GetCell(step)->GetMember("_btnCell"));
        EXPECT_TRUE(Frames([area] { return area->GetStagePopUp() != nullptr; }));
        FramesFor(0.4);  // "Open" over
        return area->GetStagePopUp();
    }
    static std::string TextOf(engine::Node* node) {
        auto* label = dynamic_cast<engine::Label*>(node);
        return label != nullptr ? label->getString() : std::string("<no label>");
    }
    static bool Shown(const engine::Node* node) { return engine::testing::EngineHarness::isShown(node); }
    // The notice dialogs shown over a node, by kind.
    static std::vector<int> NoticesOver(engine::Node* parent) {
        std::vector<int> kinds;
        for (engine::Node* child : parent->getChildren())
            if (auto* notice = dynamic_cast<NoticePopUpUI*>(child)) kinds.push_back(notice->GetKind());
        return kinds;
    }

    std::vector<int> tutorials_;
};

}  // namespace story_ui_test
