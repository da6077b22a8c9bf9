// Scene changes through the one-frame transition, the play scene's main loop and its failure notice,
// the loading page's minimum time, and the transition picture without loading pictures.
#include <gtest/gtest.h>

#include "Common/Classes/Game/Scene/ContainerLayers.h"
#include "Common/Classes/Game/Scene/GameScenes.h"
#include "Common/Classes/Game/Scene/PlayScene.h"
#include "Common/Classes/Game/Scene/SessionFakes.h"
#include "Common/Classes/Game/UI/NoticePopUp/NoticePopUpUI.h"
#include "Common/Classes/Game/UI/PopUp/LoadingStatus.h"
#include "Common/Classes/Util/TileMapGeometry.h"
#include "Engine/Scene/Director.h"

namespace {

using session_test::SessionTest;

// Drives the director through the session's scene changes and, in the play scene, through loading,
// camera, touches and pop-ups. A change passes through a RefreshCacheScene that runs for one
// frame, so the tests start from an empty scene, call ChangeScene and step until the target runs.
// RunPlayScene does this for a match, with ReadyGame first so that the match is chosen before the
// play scene comes up. Loading then goes on over many frames, and tests that need the board step
// until the session says its resources are loaded.
class ScenesTest : public SessionTest {
protected:
    engine::Scene* running() { return engine::Director::getInstance().getRunningScene(); }
    // Frames until the running scene is no longer the transition; counts the frames it was shown.
    int TransitionFrames() {
        int frames = 0;
        // A transition that never ends stops the loop at 10 instead of hanging the test. One that
        // lasts a single frame gives 1: the first step finds it running, the second finds its
        // successor.
        for (int i = 0; i < 10; ++i) {
            harness_.step(1);
            if (dynamic_cast<RefreshCacheScene*>(running()) == nullptr) break;
            ++frames;
        }
        return frames;
    }
    PlayLayer* RunPlayScene(int type, int gameId) {
        harness_.runScene(engine::Scene::create());
        session()->ReadyGame(type, gameId, -1);
        session()->ChangeScene(NEXT_SCENE_PLAY, true);
        EXPECT_EQ(TransitionFrames(), 1);
        auto* scene = dynamic_cast<PlayScene*>(running());
        // Null when the play scene did not come up, so callers assert on the result before using
        // it.
        return scene != nullptr ? scene->GetLayer() : nullptr;
    }
};

// A scene code and a check for the class it must lead to. The function pointer lets one parameter
// type cover scene classes that differ from case to case.
struct SceneCase {
    int next;
    bool (*is)(engine::Scene*);
};

// A dynamic_cast of a null pointer gives null, so having no running scene answers false.
template <typename T>
bool IsScene(engine::Scene* scene) {
    return dynamic_cast<T*>(scene) != nullptr;
}

class SceneChangeTest : public ScenesTest, public ::testing::WithParamInterface<SceneCase> {};

TEST_P(SceneChangeTest, TheTransitionLastsOneFrameThenTheNextSceneRuns) {
    harness_.runScene(engine::Scene::create());
    session()->ChangeScene(GetParam().next, false);
    EXPECT_EQ(TransitionFrames(), 1);
    EXPECT_TRUE(GetParam().is(running())) << GetParam().next;
}

// The codes are written as numbers, so a change in what a code leads to fails its case here.
INSTANTIATE_TEST_SUITE_P(Types, SceneChangeTest,
                         ::testing::Values(SceneCase{1, &IsScene<LobbyScene>},
                                           SceneCase{2, &IsScene<PlayScene>},
                                           SceneCase{3, &IsScene<LoginScene>},
                                           SceneCase{4, &IsScene<LobbyDadivEdScene>}));

TEST_F(ScenesTest, TheUnificationLobbyIsTaggedOne) {
    harness_.runScene(engine::Scene::create());
    session()->ChangeScene(NEXT_SCENE_DADIVED_LOBBY, false);
    TransitionFrames();
    auto* scene = dynamic_cast<LobbyDadivEdScene*>(running());
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->GetLayer()->getTag(), 1);
}

TEST_F(ScenesTest, WithTheTipTheTransitionShowsTheLoadingStatusWithItsBackLayerOnlyToAMatch) {
    for (int next : {1, 2}) {
        harness_.runScene(engine::Scene::create());
        session()->ChangeScene(next, true);
        // Exactly one frame: the transition is running now, and a further step would already
        // replace it.
        harness_.step(1);
        auto* transition = dynamic_cast<RefreshCacheScene*>(running());
        ASSERT_NE(transition, nullptr);
        LoadingStatus* status = nullptr;
        for (engine::Node* child : transition->GetLayer()->getChildren())
            if (auto* found = dynamic_cast<LoadingStatus*>(child)) status = found;
        ASSERT_NE(status, nullptr) << next;
        EXPECT_EQ(status->GetBackLayer()->isVisible(), next == 2);
        EXPECT_FALSE(status->GetTipBoard()->isVisible());
        harness_.step(2);
        session()->Clear();
    }
}

TEST_F(ScenesTest, NoLoadingPicturesDividesNothingByZero) {
    ui_test::UnloadShippedData();  // no "loadingimage" table
    EXPECT_EQ(GameResourceLoader::RandomLoadingPicture(), "");
    harness_.runScene(engine::Scene::create());
    session()->ChangeScene(NEXT_SCENE_LOGIN, false);
    EXPECT_EQ(TransitionFrames(), 1);
    EXPECT_NE(dynamic_cast<LoginScene*>(running()), nullptr);
    // Puts the tables back as SetUp left them for TearDown. The checks above are all EXPECTs,
    // which do not return early, so this runs even when one fails.
    ui_test::LoadShippedData(harness_);
}

TEST_F(ScenesTest, ThePlayLayerBuildsTheMatchOnceAndStartsTheRulesOnce) {
    Camera* camera = Camera::Instance();
    // Leaves the camera with scrolling on and an action queued, so that the checks below prove a
    // reset and not merely a new camera.
    camera->SetTouchScroll(true);
    camera->BeginAction();
    camera->PushAction(5.0f);
    PlayLayer* layer = RunPlayScene(1, 1);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getPosition(), engine::Vec2(400, 240));
    EXPECT_FALSE(camera->IsTouchScroll()) << "the play layer resets the camera";
    EXPECT_EQ(camera->GetQueuedActions(), 0u);
    ASSERT_TRUE(harness_.stepUntil([] { return GameManager::Instance()->IsResourceLoaded(); }, 45 * 10));
    harness_.step(1);
    const _GAMEOBJECT_SET* objects = session()->GetObjectSet();
    // The rules' first move to the whole board, played by the play layer's camera update.
    EXPECT_FALSE(camera->IsActionMode());
    EXPECT_EQ(camera->GetScale(), camera->GetFitScale());
    // The test never updates the camera itself, so reaching the target within these 45 frames
    // shows that the play layer does.
    camera->MoveTo(camera->GetBoardCentre() + engine::Vec2(40, 0), 1.0f);
    harness_.step(45);
    EXPECT_FALSE(camera->IsMoving()) << "the camera is updated every frame";
    EXPECT_EQ(camera->GetViewPosition(), camera->GetBoardCentre() + engine::Vec2(40, 0));
    EXPECT_EQ(objects->mapLayer->getParent(), static_cast<engine::Node*>(layer));
    // The z orders rise from the board to the guide: 1, 3, 4, 9.
    EXPECT_EQ(objects->mapLayer->getZOrder(), 1);
    EXPECT_EQ(objects_.hud->getZOrder(), 3);
    EXPECT_EQ(objects_.dice->getZOrder(), 4);
    EXPECT_EQ(objects_.guide->getZOrder(), 9);
    EXPECT_EQ(EffectManager::Instance()->GetScreenLayer(), layer);
    EXPECT_EQ(SpeechManager::Instance()->GetLayer(), layer);
    EXPECT_EQ(camera->GetBoardLayer(), objects->mapLayer);
    EXPECT_EQ(camera->GetFitScale(),
              Camera::FitScale(engine::Size(800, 480), objects->mapLogic->getPathAreaSize()));
    EXPECT_EQ(camera->GetViewOffset(),
              Camera::ViewOffset(engine::Size(800, 480), objects->mapLogic->getPathAreaSize(), 2))
        << "two seats";
    ASSERT_NE(rules(), nullptr);
    // Still 1 after all the frames that followed loading, so later updates do not start the rules
    // again.
    EXPECT_EQ(rules()->started, 1);
}

TEST_F(ScenesTest, TheLoadingPageStaysItsMinimumTime) {
    PlayLayer* layer = RunPlayScene(1, 1);
    ASSERT_NE(layer, nullptr);
    GameResourceLoader* loader = session()->GetLoader();
    ASSERT_NE(loader->GetLoadingPage(), nullptr);
    // 5.8 seconds and then 0.4 more straddle the six-second minimum. The session counts as loaded
    // only once the page is gone, not when the loading steps end.
    harness_.stepSeconds(5.8);
    EXPECT_NE(loader->GetLoadingPage(), nullptr) << "the steps are done, the page stays";
    EXPECT_FALSE(session()->IsResourceLoaded());
    harness_.stepSeconds(0.4);
    EXPECT_EQ(loader->GetLoadingPage(), nullptr);
    EXPECT_TRUE(session()->IsResourceLoaded());
}

TEST_F(ScenesTest, TouchesBeforeLoadingReachNeitherTheCameraNorTheBoard) {
    PlayLayer* layer = RunPlayScene(1, 1);
    ASSERT_NE(layer, nullptr);
    Camera* camera = Camera::Instance();
    // A camera that would scroll under a drag from the centre of a large board.
    auto ready = [camera] {
        camera->SetTouchScroll(true);
        camera->SetScale(1.0f);
        camera->SetViewPosition(camera->GetBoardCentre());
        return camera->GetPanPosition();
    };
    auto drag = [this] {
        harness_.touchBegan(engine::Vec2(400, 240));
        harness_.touchMoved(engine::Vec2(430, 250));
        harness_.touchEnded(engine::Vec2(430, 250));
    };
    engine::Node* stand = engine::Node::create();
    layer->addChild(stand);
    // A 3000 by 3000 board in an 800 by 480 window leaves room to scroll, so a pan that stays put
    // means the touch was withheld, not that the camera had nowhere to go.
    camera->Init(stand, engine::Size(800, 480), engine::Size(1000, 1000), engine::Size(3000, 3000),
                 engine::Size(3000, 3000), 2);
    engine::Vec2 pan = ready();
    // One frame is enough for the rules to exist while resources are still loading, which is the
    // state this test needs.
    harness_.step(1);
    ASSERT_NE(rules(), nullptr) << "the match data is ready, loading goes on";
    ASSERT_FALSE(session()->IsResourceLoaded());
    drag();
    EXPECT_EQ(rules()->touches, 0);
    EXPECT_EQ(camera->GetPanPosition(), pan) << "no touch reached the camera";
    ASSERT_TRUE(harness_.stepUntil([] { return GameManager::Instance()->IsResourceLoaded(); }, 45 * 10));
    harness_.step(1);
    ASSERT_EQ(camera->GetBoardLayer(), session()->GetObjectSet()->mapLayer);
    camera->Init(stand, engine::Size(800, 480), engine::Size(1000, 1000), engine::Size(3000, 3000),
                 engine::Size(3000, 3000), 2);
    pan = ready();
    drag();
    // FakeRules counts the began, moved and ended events of the drag as one each.
    EXPECT_EQ(rules()->touches, 3);
    // At scale 1.0 the pan follows the finger one to one: (430, 250) less (400, 240) is (30, 10).
    EXPECT_EQ(camera->GetPanPosition(), pan + engine::Vec2(30, 10)) << "the drag reached the camera";
}

TEST_F(ScenesTest, ATapOnTheBoardReachesTheRulesAsTheCellUnderIt) {
    PlayLayer* layer = RunPlayScene(1, 3);
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(harness_.stepUntil([] { return GameManager::Instance()->IsResourceLoaded(); }, 45 * 10));
    harness_.step(2);
    const _GAMEOBJECT_SET* objects = session()->GetObjectSet();
    ASSERT_NE(objects->mapLogic, nullptr);
    Camera* camera = Camera::Instance();
    // Drawing turns a cell into a window point and picking turns the point back into a cell; the
    // two must agree at each zoom, not only at the one the match starts with.
    for (float zoom : {camera->GetFitScale(), 1.0f, 1.5f}) {
        camera->SetScale(zoom);
        camera->SetViewPosition(camera->GetBoardCentre());
        int tapped = 0;
        for (const engine::Vec2& cell : objects->mapLogic->getPathList()) {
            // Where the play scene draws the cell's centre, in window coordinates.
            const engine::Vec2 window = objects->mapLayer->convertToWorldSpace(tilePosFromTileCoord(cell));
            // Cells drawn outside the 800 by 480 window, or within a pixel of its edge, cannot be
            // tapped reliably and are skipped.
            if (window.x < 1 || window.y < 1 || window.x > 799 || window.y > 479) continue;
            SCOPED_TRACE(testing::Message() << "zoom " << zoom << " cell " << cell.x << "," << cell.y);
            // FakeRules appends a cell for each touch that begins, so the list is emptied to see
            // this tap alone.
            rules()->touchedCells.clear();
            harness_.tap(window);
            ASSERT_EQ(rules()->touchedCells.size(), 1u);
            EXPECT_EQ(rules()->touchedCells[0], cell);
            ++tapped;
        }
        // Without this, a zoom that pushed the cells out of the window would pass with nothing
        // tapped.
        EXPECT_GE(tapped, 4) << "zoom " << zoom;
    }
}

TEST_F(ScenesTest, ThePopUpFlagFollowsTheCodes) {
    PlayLayer* layer = RunPlayScene(1, 1);
    ASSERT_NE(layer, nullptr);
    auto post = [](const char* code) {
        engine::NotificationCenter::getInstance().postNotification("PopUp", engine::String::create(code));
    };
    // From the second code on, the expected flag is the opposite of the one before, so a code that
    // was ignored would fail its check.
    post("36");
    EXPECT_TRUE(layer->IsPopUpOpen());
    post("37");
    EXPECT_FALSE(layer->IsPopUpOpen());
    post("-2");
    EXPECT_TRUE(layer->IsPopUpOpen());
    post("1");
    EXPECT_FALSE(layer->IsPopUpOpen());
}

TEST_F(ScenesTest, ABrokenBoardTellsThePlayerAndReturnsToTheLobby) {
    const char* source = std::getenv("MORVEL_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    // The path has to be added before the play scene runs, so that loading finds the broken board.
    engine::FileUtils::getInstance().addSearchPath(std::string(source) +
                                                   "/tests/Common/Classes/Game/Scene/fixtures/broken/");
    PlayLayer* layer = RunPlayScene(1, 1);
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(harness_.stepUntil([layer] { return layer->IsBoardFailureShown(); }, 45));
    NoticePopUpUI* notice = nullptr;
    for (engine::Node* child : layer->getChildren())
        if (auto* found = dynamic_cast<NoticePopUpUI*>(child)) notice = found;
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->GetDescriptionLabel()->getString(),
              TextManager::Instance()->GetText("notice_board_load_fail"));
    EXPECT_EQ(session()->GetGameType(), GameManager::EGameType::None);
    // The rules were built once for this match but must not have been started.
    EXPECT_EQ(rules_.size(), 1u);
    EXPECT_EQ(rules()->started, 0);
    // Closing the notice is what leaves the play scene, through the same one-frame transition as
    // other changes.
    notice->onBtn_ok(nullptr, engine::control_event::kTouchUpInside);
    EXPECT_EQ(TransitionFrames(), 1);
    EXPECT_NE(dynamic_cast<LobbyScene*>(running()), nullptr);
}

}  // namespace
