// The page and panel bases: reports to the owner, and the sliding panel's open and close movements.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "Common/Classes/Game/UI/PopUp/UISceneBase.h"
#include "Engine/Base/Value.h"
#include "Engine/Scene/Layer.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Testing/EngineHarness.h"

namespace {

// Target of the panel's reports, which keeps them in the order of arrival.
class RecordingOwner : public CallbackInterface {
public:
    void Callback(CallbackType code, engine::Ref* object) override {
        codes.push_back(code);
        // Stored without a reference, so use these pointers for comparison only. A boxed number
        // may be gone after the call, which is why its value is read out here.
        objects.push_back(object);
        if (auto* boxed = dynamic_cast<engine::Integer*>(object)) boxedValues.push_back(boxed->getValue());
    }
    std::vector<int> codes;
    std::vector<engine::Ref*> objects;
    std::vector<int> boxedValues;
};

class Panel : public UISceneBase {
public:
    static Panel* create() {
        auto* panel = new Panel();
        // Construction and init are separate steps. Autorelease gives up the creator's reference,
        // so the panel has to be added to a parent soon to stay alive.
        panel->init();
        panel->autorelease();
        return panel;
    }
};

class PageBasesTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene_ = harness_.runScene(engine::Scene::create());
        panel_ = Panel::create();
        scene_->addChild(panel_);
    }
    engine::testing::EngineHarness harness_;
    engine::Scene* scene_ = nullptr;
    Panel* panel_ = nullptr;
    RecordingOwner owner_;
};

TEST_F(PageBasesTest, ReportsGoToTheTargetAndNowhereWithoutOne) {
    panel_->SendCallback(CALLBACK_BACKGROUND_DISABLE);  // no target: nothing happens
    panel_->SetCallbackTarget(&owner_);
    panel_->SendToLobby_Background_Disable();
    panel_->SendToLobby_Background_Enable();
    panel_->SendToLobby_GotoShop(static_cast<SCENEINDEX>(12));
    // The three reports arrive in the order of the calls. The first passes the panel itself as its
    // object; only the shop report boxes a number, so 12 is the single boxed value.
    EXPECT_EQ(owner_.codes, (std::vector<int>{25, 26, 27}));
    EXPECT_EQ(owner_.objects[0], panel_);
    EXPECT_EQ(owner_.boxedValues, (std::vector<int>{12}));
    EXPECT_EQ(panel_->GetSceneIndex(), SCENEINDEX_NONE);
}

TEST_F(PageBasesTest, OpenSlidesInFromTheRightAndReportsOnALaterTick) {
    panel_->SetCallbackTarget(&owner_);
    panel_->DoOpen();
    // The slide starts at x = 800 and ends at 0. After 0.2 s it is still under way and unreported;
    // by 0.4 s it has arrived, reported 16 and cleared its action.
    EXPECT_EQ(panel_->getPositionX(), 800.0f);
    EXPECT_TRUE(owner_.codes.empty());
    harness_.stepSeconds(0.2);
    EXPECT_TRUE(owner_.codes.empty());
    EXPECT_GT(panel_->getPositionX(), 0.0f);
    harness_.stepSeconds(0.2);
    EXPECT_EQ(owner_.codes, (std::vector<int>{16}));
    EXPECT_EQ(panel_->getPosition(), engine::Vec2(0.0f, 0.0f));
    EXPECT_EQ(panel_->GetOpenAction(), nullptr);
}

TEST_F(PageBasesTest, CloseStopsTheOpenSlideFirst) {
    panel_->SetCallbackTarget(&owner_);
    panel_->DoOpen();
    harness_.stepSeconds(0.1);
    panel_->DoClose();
    harness_.stepSeconds(0.5);
    // An open slide left running would add a 16 and pull the panel back towards 0. The single 17
    // and the end at x = 800 rule both out.
    EXPECT_EQ(owner_.codes, (std::vector<int>{17})) << "the open slide never ended";
    EXPECT_EQ(panel_->getPosition(), engine::Vec2(800.0f, 0.0f));
}

TEST_F(PageBasesTest, OpenDuringACloseSlideLetsBothRun) {
    panel_->SetCallbackTarget(&owner_);
    panel_->DoClose();
    harness_.stepSeconds(0.1);
    panel_->DoOpen();
    harness_.stepSeconds(0.5);
    // Opening does not stop the close slide, so both ends are reported. Their order is left open,
    // hence the two searches.
    EXPECT_EQ(owner_.codes.size(), 2u);
    EXPECT_NE(std::find(owner_.codes.begin(), owner_.codes.end(), 16), owner_.codes.end());
    EXPECT_NE(std::find(owner_.codes.begin(), owner_.codes.end(), 17), owner_.codes.end());
}

}  // namespace
