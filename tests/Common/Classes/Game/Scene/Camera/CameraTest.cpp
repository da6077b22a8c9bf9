// The board camera: the fit zoom and the view offset, the timed move and zoom (a fraction of what is left
// each frame), the queued steps, the shake, the board centre at the fit zoom, the clamp of the pan, the
// conversions between the board and the play layer, and a touch in window coordinates reaching a cell of
// the board's path through the camera and the board.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Common/Classes/Game/Logic/Map/MapLogic.h"
#include "Common/Classes/Game/Scene/Camera.h"
#include "Common/Classes/Manager/SpeechManager.h"
#include "Common/Classes/Util/TileMapGeometry.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Layer.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/Touch.h"
#include "Engine/Testing/EngineHarness.h"
#include "Engine/TileMap/TMXTiledMap.h"
#include "tests/Common/Classes/Game/Logic/Map/BoardTestSupport.h"

namespace {

using engine::Size;
using engine::Vec2;

// One harness step adds this much time, so the tests sum it to follow the clock that the camera's
// timed moves run on.
constexpr float kFrame = engine::testing::EngineHarness::kFrameTime;
const Size kWindow(800, 480);

// Passes the scene's frame time on to the camera, so stepping the harness advances moves, zooms,
// shakes and queued steps. The instance is looked up on each update rather than stored, so a
// camera destroyed and made again is still driven.
class CameraDriver : public engine::Node {
public:
    // The node is handed over to the autorelease pool, so the caller must add it to a parent to
    // keep it past the frame.
    static CameraDriver* create() {
        auto* driver = new CameraDriver();
        driver->init();
        driver->autorelease();
        return driver;
    }
    // The base call comes first so that the node has entered the scene, then the per-frame update
    // is requested. Without that request the camera's clock would stand still.
    void onEnter() override {
        engine::Node::onEnter();
        scheduleUpdate();
    }
    void update(float dt) override { Camera::Instance()->Update(dt); }
};

// The play scene's shape: a play layer at the window centre holding the board layer the camera drives.
class CameraTest : public ::testing::Test {
protected:
    // The camera is a singleton that outlives a single test, so it is dropped first to start from
    // a fresh state. The driver and both layers hang under the running scene before Initialize,
    // and each test then calls Init with the sizes it needs.
    void SetUp() override {
        Camera::DestroyInstance();
        scene_ = harness_.runScene(engine::Scene::create());
        play_ = engine::Layer::create();
        play_->setPosition(Vec2(kWindow.width / 2, kWindow.height / 2));
        board_ = engine::Layer::create();
        scene_->addChild(CameraDriver::create());
        scene_->addChild(play_);
        play_->addChild(board_, 1);
        camera()->Initialize();
    }
    // Runs before the fixture's members are destroyed, so the camera goes while the scene and the
    // board layer it was given still exist.
    void TearDown() override { Camera::DestroyInstance(); }

    static Camera* camera() { return Camera::Instance(); }
    // A board of 2000 x 1200 pixels, the whole of it pannable, the fit on its middle 1600 x 800.
    void InitBig(int players = 4) {
        // The sizes are, in order, the window, the area to fit, the board and the area that may be
        // scrolled.
        camera()->Init(board_, kWindow, Size(1600, 800), Size(2000, 1200), Size(2000, 1200), players);
    }
    // The board point at the centre of the view.
    Vec2 ViewCentre() const { return camera()->GetPanPosition() * -1.0f; }

    engine::testing::EngineHarness harness_;
    // These three are borrowed pointers: the running scene holds the layers through its child
    // tree, and nothing here releases them.
    engine::Scene* scene_ = nullptr;
    engine::Layer* play_ = nullptr;
    engine::Layer* board_ = nullptr;
};

// A fit size and the zoom expected for it in the 800 x 480 window.
struct FitCase {
    Size fit;
    float zoom;
};

TEST_F(CameraTest, TheFitZoomShowsTheWholeFitSizeWithAMargin) {
    const FitCase cases[] = {
        {Size(800, 480), 0.85f}, {Size(1600, 480), 0.425f}, {Size(800, 960), 0.425f},
        {Size(400, 480), 0.85f}, {Size(1000, 400), 0.68f},  {Size(0, 480), 1.0f},
    };
    for (const FitCase& c : cases)
        EXPECT_FLOAT_EQ(Camera::FitScale(kWindow, c.fit), c.zoom) << c.fit.width << "x" << c.fit.height;
}

// k is the share of the fit height by which the offset departs from half the window height.
struct OffsetCase {
    int players;
    float k;
};

// Across, the offset is half the window whatever the player count. Down, it is half the window
// plus k times the fit height: with a height of 600, two players give 240 - 90 = 150 and four give
// 240 - 60 = 180.
TEST_F(CameraTest, TheViewOffsetDependsOnThePlayerCount) {
    const Size fit(1000, 600);
    for (const OffsetCase& c :
         {OffsetCase{1, -0.15f}, OffsetCase{2, -0.15f}, OffsetCase{3, -0.1f}, OffsetCase{4, -0.1f}}) {
        const Vec2 offset = Camera::ViewOffset(kWindow, fit, c.players);
        EXPECT_FLOAT_EQ(offset.x, 400.0f) << c.players;
        EXPECT_FLOAT_EQ(offset.y, 240.0f + c.k * 600.0f) << c.players;
    }
    // Init must arrive at the same figures as the static helpers: both ratios are 0.8 here, so the
    // zoom is 0.68, and the board centre is half of 2000 x 1200.
    camera()->Init(board_, kWindow, fit, Size(2000, 1200), Size(2000, 1200), 2);
    EXPECT_FLOAT_EQ(camera()->GetViewOffset().y, 240.0f - 90.0f);
    EXPECT_FLOAT_EQ(camera()->GetFitScale(), 0.68f);
    EXPECT_EQ(camera()->GetBoardCentre(), Vec2(1000, 600));
}

TEST_F(CameraTest, SetViewPositionTruncatesThenShiftsByTheOffset) {
    InitBig(4);
    camera()->SetViewPosition(Vec2(1000.7f, 600.9f));
    // The view position keeps its fraction; the truncation to (1000, 600) goes into the pan alone.
    EXPECT_EQ(camera()->GetViewPosition(), Vec2(1000.7f, 600.9f));
    // pan = (window / 2 - trunc(point)) - offset = (400 - 1000, 240 - 600) - (400, 240 - 80).
    EXPECT_EQ(camera()->GetPanPosition(), Vec2(-1000, -600 + 80));
    EXPECT_EQ(board_->getPosition(), camera()->GetPanPosition()) << "the scroller moves the board";
}

TEST_F(CameraTest, APanBeyondTheScrollAreaIsClamped) {
    camera()->Init(board_, kWindow, Size(1600, 800), Size(2000, 1200), Size(1200, 800), 4);
    // The scroll area is 1200 x 800 around (1000, 600): view centres 600..1400 wide, 400..800 high
    // stay inside it at zoom 1 (half the window each way).
    camera()->SetViewPosition(Vec2(0, 0));
    // The scroll area spans 400..1600 by 200..1000. Taking off half the window, 400 by 240, leaves
    // centres within 800..1200 by 440..760, so a far low request stops at the low corner and the
    // far high one below stops at the opposite corner.
    EXPECT_EQ(ViewCentre(), Vec2(800, 440));
    camera()->SetViewPosition(Vec2(5000, 5000));
    EXPECT_EQ(ViewCentre(), Vec2(1200, 760));
}

// Each frame covers elapsed / duration of the distance still left, so the motion compounds and is
// not linear. If the first frame ended at 0.1 s of 0.5 s, x would go from 700 to 700 + 600 * 0.2 =
// 820, and the next fraction would apply to the remaining 480.
TEST_F(CameraTest, ATimedMoveCoversAFractionOfWhatIsLeftEachFrameAndLandsOnItsTarget) {
    InitBig(4);
    const Vec2 start(700, 500), target(1300, 700);
    camera()->SetViewPosition(start);
    camera()->MoveTo(target, 0.5f);
    Vec2 view = start;
    float elapsed = 0.0f;
    int frames = 0;
    while (camera()->IsMoving() && frames < 100) {
        harness_.step(1);
        ++frames;
        elapsed += kFrame;
        // On the frame that reaches the duration the camera is set on the target itself, so the
        // formula is no longer compared.
        if (elapsed >= 0.5f) break;
        view = view + (target - view) * (elapsed / 0.5f);
        EXPECT_NEAR(camera()->GetViewPosition().x, view.x, 1e-2f) << "frame " << frames;
        EXPECT_NEAR(camera()->GetViewPosition().y, view.y, 1e-2f) << "frame " << frames;
    }
    EXPECT_FALSE(camera()->IsMoving());
    EXPECT_EQ(camera()->GetViewPosition(), target);
    // The move takes the first whole frame at or past 0.5 s. The small subtraction keeps rounding
    // noise from adding a frame when the duration is a whole number of frames.
    EXPECT_EQ(frames, static_cast<int>(std::ceil(0.5f / kFrame - 1e-4f)));
}

TEST_F(CameraTest, ATimedZoomCoversAFractionOfWhatIsLeftEachFrame) {
    InitBig(4);
    camera()->SetScale(1.0f);
    camera()->Zoom(2.0f, 0.4f);
    float zoom = 1.0f;
    float elapsed = 0.0f;
    std::vector<float> seen;
    while (camera()->IsZooming()) {
        harness_.step(1);
        elapsed += kFrame;
        if (elapsed < 0.4f) {
            zoom = zoom + (2.0f - zoom) * (elapsed / 0.4f);
            EXPECT_NEAR(camera()->GetScale(), zoom, 1e-4f);
        }
        seen.push_back(camera()->GetScale());
    }
    EXPECT_FLOAT_EQ(camera()->GetScale(), 2.0f);
    // The zoom may not dip on any frame on its way up, the landing frame included.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_FLOAT_EQ(board_->getScale(), 2.0f);
}

// A step with a point is a move and a step without one is a pause. Action mode must last through
// both, as it is what tells callers that the sequence is still playing.
TEST_F(CameraTest, AMoveStepThenAPauseKeepTheViewStillForThePause) {
    InitBig(4);
    camera()->SetViewPosition(Vec2(800, 500));
    const Vec2 target(1200, 700);
    camera()->BeginAction();
    camera()->PushAction(0.3f, target);
    camera()->PushAction(1.7f);
    camera()->EndAction();
    EXPECT_TRUE(camera()->IsActionMode());
    // EndAction has already taken the move off the queue as the running step, so the pause alone
    // is left waiting.
    EXPECT_EQ(camera()->GetQueuedActions(), 1u);
    int arrived = -1, ended = -1;
    for (int frame = 1; frame <= 45 * 3 && ended < 0; ++frame) {
        harness_.step(1);
        if (arrived < 0 && camera()->GetViewPosition() == target) arrived = frame;
        if (arrived > 0) {
            EXPECT_EQ(camera()->GetViewPosition(), target) << "still at frame " << frame;
        }
        if (!camera()->IsActionMode()) ended = frame;
    }
    ASSERT_GT(arrived, 0);
    ASSERT_GT(ended, 0);
    EXPECT_NEAR(arrived * kFrame, 0.3f, kFrame + 1e-4f);
    // Both the arrival and the end fall on frame boundaries, hence a tolerance of two frames here
    // against one for the move.
    EXPECT_NEAR((ended - arrived) * kFrame, 1.7f, 2 * kFrame + 1e-4f);
    EXPECT_EQ(camera()->GetQueuedActions(), 0u);
}

TEST_F(CameraTest, MoveToTopWithNoTimePutsTheBoardCentreAtTheFitZoomOnTheNextFrame) {
    InitBig(2);
    camera()->SetViewPosition(Vec2(600, 400));
    camera()->SetScale(2.0f);
    camera()->MoveToTop(0.0f);
    EXPECT_TRUE(camera()->IsActionMode()) << "the rules wait while it plays";
    EXPECT_EQ(camera()->GetViewPosition(), Vec2(600, 400)) << "nothing inside the call";
    // The first frame applies the position and the zoom; action mode is left on the second, when
    // no step remains.
    harness_.step(1);
    EXPECT_EQ(camera()->GetViewPosition(), camera()->GetBoardCentre());
    EXPECT_FLOAT_EQ(camera()->GetScale(), camera()->GetFitScale());
    harness_.step(1);
    EXPECT_FALSE(camera()->IsActionMode());
    // A new queue throws the old one away.
    camera()->FocusToConstructingFortress(Vec2(900, 500));
    camera()->MoveToTop(0.0f);
    // The fortress steps are gone and the new move is already the running step, so nothing waits.
    EXPECT_EQ(camera()->GetQueuedActions(), 0u);
    harness_.step(2);
    EXPECT_FALSE(camera()->IsActionMode());
}

// What is measured is the jump from one frame to the next, not the distance from the centre. With
// the centre at 600 and a first jump upward, y runs 610, 600, 610 and so on; from 0.1 s the jumps
// shrink from 10 to 6.
TEST_F(CameraTest, TheShakeJumpsUpAndDownForAFifthOfASecondAroundTheBoardCentre) {
    InitBig(4);
    camera()->SetScale(1.0f);
    const Vec2 centre = camera()->GetBoardCentre();
    camera()->ShakeView();
    EXPECT_TRUE(camera()->IsShaking());
    std::vector<float> steps;
    float last = centre.y;
    float elapsed = 0.0f;
    int frames = 0;
    while (camera()->IsShaking() && frames < 45) {
        harness_.step(1);
        ++frames;
        elapsed += kFrame;
        // The frame that ends the shake makes no jump to measure, so it is left out of the steps.
        if (!camera()->IsShaking()) break;
        steps.push_back(camera()->GetViewPosition().y - last);
        last = camera()->GetViewPosition().y;
        EXPECT_FLOAT_EQ(camera()->GetViewPosition().x, centre.x);
        EXPECT_FLOAT_EQ(std::fabs(steps.back()), elapsed < 0.1f ? 10.0f : 6.0f) << "frame " << frames;
    }
    ASSERT_GE(steps.size(), 2u);
    // Neighbouring jumps of opposite sign have a negative product.
    for (std::size_t i = 1; i < steps.size(); ++i)
        EXPECT_LT(steps[i] * steps[i - 1], 0.0f) << "the sign flips every frame (" << i << ")";
    EXPECT_FALSE(camera()->IsShaking());
    EXPECT_NEAR(frames * kFrame, 0.2f, kFrame + 1e-4f) << "ends 0.2 s after it began";
}

TEST_F(CameraTest, ShakingDuringAZoomKeepsZooming) {
    InitBig(4);
    camera()->SetScale(1.0f);
    camera()->Zoom(1.5f, 0.5f);
    camera()->ShakeView();
    // 0.25 s is past the 0.2 s shake but inside the 0.5 s zoom; the further 0.3 s then carries the
    // zoom past its end.
    harness_.stepSeconds(0.25);
    EXPECT_FALSE(camera()->IsShaking());
    EXPECT_TRUE(camera()->IsZooming());
    harness_.stepSeconds(0.3);
    EXPECT_FLOAT_EQ(camera()->GetScale(), 1.5f);
}

struct RoundTrip {
    Vec2 view;
    float zoom;
    Vec2 point;
};

// The two conversions are not plain inverses: WorldToScreen answers in the play layer's
// coordinates, while ScreenToWorld takes a window point. The play layer has to convert in between.
// Comparing with the nodes' own transforms also holds if the pan was clamped.
TEST_F(CameraTest, WorldAndScreenPointsConvertBothWaysAsTheNodesDo) {
    InitBig(4);
    const RoundTrip cases[] = {
        {Vec2(1000, 600), 1.0f, Vec2(1000, 600)}, {Vec2(1000, 600), 1.0f, Vec2(1200, 500)},
        {Vec2(900, 700), 2.0f, Vec2(950, 710)},   {Vec2(1100, 500), 0.6f, Vec2(300, 900)},
        {Vec2(700, 800), 1.7f, Vec2(0, 0)},
    };
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << " point " << c.point.x << "," << c.point.y);
        camera()->SetScale(c.zoom);
        camera()->SetViewPosition(c.view);
        const Vec2 screen = camera()->WorldToScreen(c.point);
        // What the board node really shows there, in the play layer's coordinates.
        const Vec2 drawn = play_->convertToNodeSpace(board_->convertToWorldSpace(c.point));
        EXPECT_NEAR(screen.x, drawn.x, 1e-2f);
        EXPECT_NEAR(screen.y, drawn.y, 1e-2f);
        // And back from the window point.
        const Vec2 window = play_->convertToWorldSpace(screen);
        const Vec2 back = camera()->ScreenToWorld(window);
        EXPECT_NEAR(back.x, c.point.x, 1e-2f);
        EXPECT_NEAR(back.y, c.point.y, 1e-2f);
    }
}

TEST_F(CameraTest, TouchesScrollTheBoardOnlyWhileTouchScrollingIsOn) {
    InitBig(4);
    camera()->SetViewPosition(Vec2(1000, 600));
    const Vec2 pan = camera()->GetPanPosition();
    // Plays a whole touch from (100, 100) to (150, 120). The second argument is the same point
    // with y counted from the opposite edge of the 480 high window, so 100 pairs with 380. The
    // drag is small enough to stay clear of the pan limits.
    auto drag = [] {
        engine::Touch* touch = new engine::Touch(0);
        touch->autorelease();
        touch->setLocation(Vec2(100, 100), Vec2(100, 380));
        engine::TouchSet touches{touch};
        camera()->TouchesBegan(touches);
        touch->setLocation(Vec2(150, 120), Vec2(150, 360));
        camera()->TouchesMoved(touches);
        camera()->TouchesEnded(touches);
    };
    drag();
    EXPECT_EQ(camera()->GetPanPosition(), pan) << "off: the touch does not scroll";
    camera()->SetTouchScroll(true);
    drag();
    EXPECT_EQ(camera()->GetPanPosition(), pan + Vec2(50, 20)) << "on: the board follows the finger";
}

// A touch layer of the play scene: hands a touch's window point to the camera and the board.
class TouchProbe : public engine::Layer {
public:
    static TouchProbe* create() {
        auto* probe = new TouchProbe();
        probe->init();
        probe->autorelease();
        return probe;
    }
    // Keeps the result of the last touch in the set. The board pointer must be set before a touch
    // arrives, since it is used unchecked.
    void touchesBegan(const engine::TouchSet& touches) override {
        for (engine::Touch* touch : touches) {
            window = touch->getLocation();
            cell = board->getTilePos(Camera::Instance()->ScreenToWorld(window));
        }
    }
    MapLogic* board = nullptr;
    Vec2 window;
    Vec2 cell = MapLogic::kNoCell;
};

// Here board_ is the map logic, not the layer that CameraTest calls by that name.
class CameraBoardTest : public boardtest::BoardTest {};

TEST_F(CameraBoardTest, ATouchInWindowCoordinatesReachesAPathCellThroughTheCameraAndTheBoard) {
    // This fixture does not reset the camera, so the test drops it at the start and again at the
    // end.
    Camera::DestroyInstance();
    engine::Scene* scene = harness_.runScene(engine::Scene::create());
    engine::Layer* play = engine::Layer::create();
    play->setPosition(Vec2(kWindow.width / 2, kWindow.height / 2));
    engine::Layer* boardLayer = engine::Layer::create();
    scene->addChild(CameraDriver::create());
    scene->addChild(play);
    play->addChild(boardLayer, 1);
    engine::TMXTiledMap* map = engine::TMXTiledMap::createWithXML(boardtest::BuildTmx(boardtest::Ring28()));
    ASSERT_NE(map, nullptr);
    // The cell-to-point helper used below is handed a cell and no map, so the map is registered
    // beforehand.
    setGlobalTileMap(map);
    boardLayer->addChild(map);
    board_ = MapLogic::create(1, -1, &tables_, &presentation_);
    ASSERT_TRUE(board_->initializeTileMap(map));
    TouchProbe* probe = TouchProbe::create();
    probe->board = board_;
    probe->setTouchEnabled(true);
    play->addChild(probe, 9);

    const Size tile = map->getTileSize();
    // The full pixel size of the map, cells times tile size. It serves as both board and scroll
    // area, and the camera halves it to get the board centre.
    const Size centre(map->getMapSize().width * tile.width, map->getMapSize().height * tile.height);
    Camera* camera = Camera::Instance();
    camera->Initialize();
    camera->Init(boardLayer, kWindow, board_->getPathAreaSize(), centre, centre, 2);
    camera->MoveToTop(0.0f);
    // One frame to place the view, one more to leave action mode.
    harness_.step(2);
    ASSERT_FALSE(camera->IsActionMode());

    for (float zoom : {camera->GetFitScale(), 1.0f, 1.6f}) {
        camera->SetScale(zoom);
        // Set again after each zoom change so that every pass looks at the same board point.
        camera->SetViewPosition(camera->GetBoardCentre());
        int touched = 0;
        for (const Vec2& cell : board_->getPathList()) {
            // The cell's centre where the board draws it, in window coordinates.
            const Vec2 window = play->convertToWorldSpace(camera->WorldToScreen(tilePosFromTileCoord(cell)));
            if (window.x < 1 || window.y < 1 || window.x > kWindow.width - 1 || window.y > kWindow.height - 1)
                continue;  // off screen at this zoom
            SCOPED_TRACE(testing::Message() << "zoom " << zoom << " cell " << cell.x << "," << cell.y);
            harness_.tap(window);
            EXPECT_NEAR(probe->window.x, window.x, 0.5f);
            EXPECT_EQ(probe->cell, cell);
            ++touched;
        }
        // Skipped cells check nothing, so this keeps a pass with every cell off screen from
        // succeeding.
        EXPECT_GE(touched, 8) << "zoom " << zoom << ": most of the ring is on screen";
    }
    // A touch off the path reaches no cell.
    camera->SetScale(1.0f);
    camera->SetViewPosition(camera->GetBoardCentre());
    // Cell (5, 5) lies inside the ring, not on it. The probe still holds a path cell from the last
    // tap, so finding no cell also shows that this tap arrived.
    const Vec2 middle = play->convertToWorldSpace(camera->WorldToScreen(tilePosFromTileCoord(Vec2(5, 5))));
    harness_.tap(middle);
    EXPECT_TRUE(MapLogic::IsNoCell(probe->cell));
    Camera::DestroyInstance();
}

// The bubble lives in the play layer while the piece is a child of the board layer, so its place
// must be converted by the camera's zoom and pan. No frame is stepped, so the position has to be
// right as soon as Play returns.
TEST_F(CameraTest, ABubbleOverAPieceOnTheBoardSitsWhereTheCameraPutsThePiece) {
    InitBig(4);
    camera()->SetScale(1.3f);
    camera()->SetViewPosition(Vec2(1000, 600));
    SpeechManager::DestroyInstance();
    SpeechManager::Instance()->Initialize();
    SpeechManager::Instance()->SetLayer(play_);
    engine::Node* piece = engine::Node::create();
    piece->setPosition(Vec2(1100, 640));
    board_->addChild(piece);
    const int id = SpeechManager::Instance()->Play(ESpeechType::Speech, "x", piece, false, 0.0f, 0.0f);
    Speech* bubble = SpeechManager::Instance()->GetRunning(id);
    ASSERT_NE(bubble, nullptr);
    const Vec2 expected = camera()->WorldToScreen(piece->getPosition());
    EXPECT_NEAR(bubble->getPosition().x, expected.x, 1e-2f);
    EXPECT_NEAR(bubble->getPosition().y, expected.y, 1e-2f);
    SpeechManager::DestroyInstance();
}

}  // namespace
