// The HUD's side of the game: the session over GameManager, the board's presentation with the round
// counter, and the count-down as the one every popup shows.
#include <gtest/gtest.h>

#include "Common/Classes/Game/Scene/GameManager.h"
#include "Common/Classes/Game/UI/InGame/CountDownUI.h"
#include "Common/Classes/Game/UI/InGame/GameManagerHudSession.h"
#include "Common/Classes/Game/UI/InGame/HudBanners.h"
#include "Common/Classes/Game/UI/InGame/HudBoardPresentation.h"
#include "Common/Classes/Game/UI/PopUp/PopUpBase.h"
#include "Common/Classes/Manager/EffectManager.h"
#include "Common/Classes/Manager/SpeechManager.h"
#include "Engine/Sprites/Label.h"
#include "HudTestSupport.h"

namespace {

using hud_test::HudTest;

// Checks the HUD's adapter over GameManager by changing one side and reading the other, then
// checks the count-down inside a popup. The adapter tests work on shared instances of the game,
// effect and speech managers, which the fixture destroys after each test so that no state carries
// over. The popup test uses the plain HUD fixture instead: it installs the count-down factory,
// lets time run through the harness and reads the notifications posted at expiry.
class HudSessionTest : public HudTest {
protected:
    void TearDown() override {
        GameManager::DestroyInstance();
        EffectManager::DestroyInstance();
        SpeechManager::DestroyInstance();
        HudTest::TearDown();
    }
};

TEST_F(HudSessionTest, TheGameSessionsFlagsAndMatchAreTheHuds) {
    GameManager* manager = GameManager::Instance();
    manager->Initialize();
    manager->ReadyGame(IGameSession::EGameType::Scenario, 7, -1);
    GameManagerHudSession adapter;
    EXPECT_EQ(adapter.GetGameType(), 1);
    EXPECT_EQ(adapter.GetGameId(), 7);
    EXPECT_FALSE(adapter.IsPreGameDone());
    EXPECT_EQ(adapter.GetPlayingData(), manager->GetPlayingData());
    EXPECT_EQ(adapter.GetLocalUserId(), OnlineServices::Account()->GetUserId());
    adapter.SetScenarioExitAsked(true);
    EXPECT_TRUE(manager->IsScenarioExitAsked());
    EXPECT_TRUE(adapter.IsScenarioExitAsked());
    // The two exit flags are separate: asking to leave the scenario must not set the tutorial's
    // flag.
    EXPECT_FALSE(manager->IsTutorialExitAsked());
    adapter.SetTutorialExitAsked(true);
    EXPECT_TRUE(manager->IsTutorialExitAsked());
    adapter.SetAutoDice(true);
    EXPECT_TRUE(manager->IsAutoDice());
    // From here the manager is written and the adapter read, the reverse of the flags above.
    manager->SetBetBudget(4500);
    EXPECT_EQ(adapter.GetBetBudget(), 4500);
    manager->SetUserInformationOpen(true);
    EXPECT_TRUE(adapter.IsUserInformationOpen());
}

TEST_F(HudSessionTest, ThePiecesAndTheGuideAreReachedThroughTheSession) {
    GameManager* manager = GameManager::Instance();
    manager->Initialize();
    GameManagerHudSession adapter;
    std::vector<std::string> calls;
    adapter.ShowPieceEmoticon(2, 1);  // without the hooks: nothing
    adapter.SetPieceEmoticon(
        [&](int player, int emoticon) {
            calls.push_back("show " + std::to_string(player) + " " + std::to_string(emoticon));
        },
        [&](int player) { calls.push_back("hide " + std::to_string(player)); });
    adapter.ShowPieceEmoticon(2, 1);
    adapter.HidePieceEmoticon(2);
    // Exactly two entries: the call made before the hooks were set left no trace and was not
    // replayed once they were.
    EXPECT_EQ(calls, (std::vector<std::string>{"show 2 1", "hide 2"}));

    AlertGuideUI* guide = AlertGuideUI::Load(nullptr);
    ASSERT_NE(guide, nullptr);
    // The guide has no parent, so the test's own reference keeps it alive while the object set
    // points to it.
    guide->retain();
    manager->GetObjectSet()->alertGuideUI = guide;
    adapter.ShowGuide("Wait for the game");
    EXPECT_TRUE(guide->isVisible());
    EXPECT_EQ(guide->GetGuideLabel()->getString(), "Wait for the game");
    adapter.HideGuide();
    EXPECT_FALSE(guide->isVisible());
    // Cleared before the release, so that the object set does not go on pointing to the guide
    // after the test gives it up.
    manager->GetObjectSet()->alertGuideUI = nullptr;
    guide->release();
}

// The two popups the HUD opens need their own set-up; without it nothing opens.
TEST_F(HudSessionTest, APopUpWithoutItsSetUpIsNotOpened) {
    GameManager* manager = GameManager::Instance();
    manager->Initialize();
    GameManagerHudSession adapter;
    EXPECT_EQ(adapter.MakeUserInformation(layer_, 2), nullptr);
    // Counted after the first call, so the comparison below covers the winning condition alone.
    const std::size_t children = layer_->getChildrenCount();
    adapter.ShowWinningCondition(std::vector<int>(16, 0), {});
    EXPECT_EQ(layer_->getChildrenCount(), children);
}

// ---------------------------------------------------------------------------------------------------
// The count-down of every popup

class TimedPopUp : public PopUpBase {
public:
    // The popup is returned autoreleased, so a caller that needs it beyond its time in the layer
    // has to retain it.
    static TimedPopUp* create() {
        auto* popUp = new TimedPopUp();
        popUp->init();
        popUp->autorelease();
        return popUp;
    }

private:
    TimedPopUp() : PopUpBase(19, 40) {}
};

// Once installed, a popup's count-down is the HUD's: read from its layout into the holder, and at its
// expiry the popup closes with the time-out code.
TEST_F(HudTest, APopUpsCountDownIsTheHudsAndClosesItAtExpiry) {
    session_.AddPlayer(1, 2, 0, 1, 1000, EPlayerType::Local);
    ui_test::RecordingFlow flow;
    flow.gameType = 1;
    flow.holder = engine::Node::create();
    layer_->addChild(flow.holder);
    // Takes the address of flow, which is declared earlier and so outlives it.
    ui_test::ScopedFlow scopedFlow(&flow);
    // The factory has to be in place before setCountDownUI asks for a widget. It is shared by all
    // popups, hence the reset at the end of the test.
    CountDownUI::InstallFactory();
    TimedPopUp* popUp = TimedPopUp::create();
    // Expiry takes the popup off its parent, and the test still reads its parent and answer
    // afterwards.
    popUp->retain();
    popUp->setParentWithDefaultPosition(layer_);
    popUp->setCountDownUI(3.0f);
    // The cast gives null if the popup holds another kind of widget, so the assertion also proves
    // that the factory was used.
    auto* widget = dynamic_cast<CountDownUI*>(popUp->GetCountDownUI());
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->getParent(), flow.holder);
    EXPECT_EQ(widget->GetTimerLabel()->getString(), "3");
    // Drops whatever the set-up posted, leaving only the notifications of the expiry to be
    // compared.
    harness_.clearNotifications();
    // Half a second past the three-second count the popup must still be attached; after one more
    // second, 4.5 in all, it must be gone. The closing thus falls between these two points.
    harness_.stepSeconds(3.5);
    EXPECT_NE(popUp->getParent(), nullptr);
    harness_.stepSeconds(1.0);
    EXPECT_EQ(Posts("CountDown"), (std::vector<std::string>{"0"}));
    EXPECT_EQ(Posts("PopUp"), (std::vector<std::string>{"1"}));
    EXPECT_EQ(popUp->getParent(), nullptr);
    EXPECT_EQ(popUp->GetAnswer(), PopUpBase::ANSWER_NO);
    popUp->HideCountDownUI();  // the expired count-down it still holds: harmless
    popUp->release();
    CountDownWidget::SetFactory(nullptr);
}

}  // namespace
