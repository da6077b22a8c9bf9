// The parts of a match as the application's start-up installs them into the session: once a stage has
// loaded, the object set holds the real HUD, dice board (with its dice on the board's map), guide banner
// and popups, the board counts its rounds on the HUD's counter, the pieces warn the HUD of the volcano,
// the HUD's and the popups' views of the session are installed, and the end of a match waits for the
// result screens' pending flag. Uninstalling takes every part out again.
#include <gtest/gtest.h>

#include "Common/Classes/App/MatchParts.h"
#include "Common/Classes/Game/Logic/Map/MapLogic.h"
#include "Common/Classes/Game/Logic/MatchInfoPopUps.h"
#include "Common/Classes/Game/Logic/SeatPopUps.h"
#include "Common/Classes/Game/Match/MatchAppFixture.h"
#include "Common/Classes/Game/Models/DiceInWorld.h"
#include "Common/Classes/Game/Models/GamePlayers.h"
#include "Common/Classes/Game/Scene/GameManager.h"
#include "Common/Classes/Game/Scene/GameScenes.h"
#include "Common/Classes/Game/Scene/PlayScene.h"
#include "Common/Classes/Game/State/GamePlayingData.h"
#include "Common/Classes/Game/UI/InGame/CountDownUI.h"
#include "Common/Classes/Game/UI/InGame/DiceBoard.h"
#include "Common/Classes/Game/UI/InGame/GameManagerHudSession.h"
#include "Common/Classes/Game/UI/InGame/HudBanners.h"
#include "Common/Classes/Game/UI/InGame/HudSession.h"
#include "Common/Classes/Game/UI/InGame/InGameUI.h"
#include "Common/Classes/Game/UI/PopUp/CountDownWidget.h"
#include "Common/Classes/Game/UI/PopUp/Match/MatchPopUpContext.h"
#include "Common/Classes/Game/UI/PopUp/PopUpBase.h"
#include "Common/Classes/Game/UI/RewardServices.h"
#include "Engine/Layout/LayoutAnimationManager.h"
#include "Engine/Scene/Director.h"
#include "Engine/Sprites/Label.h"

namespace {

class MatchWiringTest : public match_test::MatchAppTest {
protected:
    GameManager& Session() { return *GameManager::Instance(); }

    // Readies a stage and runs frames until its match has loaded; false when it did not.
    bool LoadStage(int stage) {
        harness_.step(1);  // the launch's login scene
        Session().ReadyGame(GameManager::EGameType::Scenario, stage, -1);
        Session().ChangeScene(NEXT_SCENE_PLAY, true);
        return harness_.stepUntil([this] { return Session().IsResourceLoaded(); }, 45 * 20);
    }
};

TEST_F(MatchWiringTest, ALoadedMatchHasTheRealHudDiceBoardGuideAndPopups) {
    ASSERT_TRUE(LoadStage(3));
    harness_.step(1);  // the play layer adds the match's nodes in the frame that loading finished
    _GAMEOBJECT_SET* objects = Session().GetObjectSet();
    engine::Node* playLayer = Session().GetPlayLayer();
    ASSERT_NE(playLayer, nullptr);

    auto* hud = dynamic_cast<InGameUI*>(objects->inGameUI);
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->getParent(), playLayer);
    EXPECT_NE(hud->GetItemOfPlayer(Session().GetPlayingData()->GetLocalUserId()), nullptr)
        << "the HUD has a panel for the local seat";

    auto* dice = dynamic_cast<DiceBoard*>(objects->diceBoard);
    ASSERT_NE(dice, nullptr);
    EXPECT_EQ(dice->getParent(), playLayer);
    DiceInWorld* onBoard = dice->GetDiceInWorld();
    ASSERT_NE(onBoard, nullptr);
    EXPECT_EQ(onBoard->getParent(), objects->mapLayer);
    EXPECT_EQ(onBoard->getZOrder(), DiceInWorld::kZOrder);
    EXPECT_EQ(onBoard->getPosition(), objects->mapLogic->getDicePosition());

    auto* guide = dynamic_cast<AlertGuideUI*>(objects->alertGuideUI);
    ASSERT_NE(guide, nullptr);
    EXPECT_FALSE(guide->isVisible());
    ASSERT_NE(objects->alertGuide, nullptr);
    objects->Guide().Show("pick a fortress");
    EXPECT_TRUE(guide->isVisible());
    ASSERT_NE(guide->GetGuideLabel(), nullptr);
    EXPECT_EQ(guide->GetGuideLabel()->getString(), "pick a fortress");
    objects->Guide().Hide();
    EXPECT_FALSE(guide->isVisible());

    EXPECT_NE(dynamic_cast<InGameSoldierCountUI*>(objects->mapLogic->getSoldierCounter()), nullptr)
        << "the board's round counter is the HUD's";

    EXPECT_NE(SeatPopUpsOf(objects), nullptr) << "the person's seat finds its popups";
    EXPECT_NE(InfoPopUpsOf(objects), nullptr);
    EXPECT_EQ(MatchPopUpContext::Get().GetPlayingData(), Session().GetPlayingData());
    EXPECT_NE(dynamic_cast<GameManagerHudSession*>(HudSession::Get()), nullptr);
    EXPECT_EQ(HudSession::Get()->GetPlayLayer(), playLayer);
    ASSERT_TRUE(static_cast<bool>(CountDownWidget::GetFactory()));
    CountDownWidget* countDown = CountDownWidget::GetFactory()();
    EXPECT_NE(dynamic_cast<CountDownUI*>(countDown), nullptr) << "a popup's count-down is the HUD's";

    // A popup of the rules goes on the play layer through the factory, and goes when it is let go.
    std::shared_ptr<IMatchPopUp> defeat =
        objects->PopUps().ShowDefeat(Session().GetPlayingData()->GetLocalUserId());
    ASSERT_NE(defeat, nullptr);
    EXPECT_TRUE(defeat->IsOpen());
    defeat->doCloseWithoutNoti();
    EXPECT_FALSE(defeat->IsOpen());
    // The application is torn down in the middle of the match: the harness finds nothing of it alive.
}

TEST_F(MatchWiringTest, ThePiecesWarnTheHudOfTheVolcano) {
    ASSERT_TRUE(LoadStage(3));
    auto* hud = dynamic_cast<InGameUI*>(Session().GetObjectSet()->inGameUI);
    ASSERT_NE(hud, nullptr);
    ASSERT_NE(hud->GetAnimations(), nullptr);
    EXPECT_NE(hud->GetAnimations()->getRunningSequenceName(), "InGameUI_Volcano");
    Session().GetPieces()->RunHudVolcano();
    EXPECT_EQ(hud->GetAnimations()->getRunningSequenceName(), "InGameUI_Volcano");
}

TEST_F(MatchWiringTest, TheEndWaitsForTheResultsPendingFlagAndTheAccountLearnsWhereToGo) {
    IGameSession& rules = Session();
    EXPECT_FALSE(rules.IsCubePending());
    Session().SetResultPending(true);
    EXPECT_TRUE(rules.IsCubePending()) << "a cube reward still open keeps the match from ending";
    Session().SetResultPending(false);
    EXPECT_FALSE(rules.IsCubePending());
    rules.SetAfterMatchDestination(EAutoMovingTarget::StoryArea);
    EXPECT_EQ(RewardServices::Account()->GetAutoMovingTarget(), EAutoMovingTarget::StoryArea);
    EXPECT_EQ(Session().GetAfterMatchDestination(), EAutoMovingTarget::StoryArea);
}

TEST_F(MatchWiringTest, UninstallingTakesThePartsOut) {
    ASSERT_NE(MatchParts::PopUps(), nullptr);
    EXPECT_EQ(Session().GetMatchPopUps(), MatchParts::PopUps());
    ASSERT_NE(Session().GetObjectFactory(), nullptr);
    MatchParts::Uninstall(Session());
    EXPECT_EQ(MatchParts::PopUps(), nullptr);
    EXPECT_EQ(Session().GetMatchPopUps(), nullptr);
    EXPECT_EQ(Session().GetObjectFactory(), nullptr);
    EXPECT_EQ(dynamic_cast<GameManagerHudSession*>(HudSession::Get()), nullptr);
    EXPECT_FALSE(static_cast<bool>(CountDownWidget::GetFactory()));
    EXPECT_EQ(MatchPopUpContext::Get().GetPlayingData(), nullptr);

    // Without them a stage still loads: no HUD, no dice board, no guide.
    ASSERT_TRUE(LoadStage(1));
    const _GAMEOBJECT_SET* objects = Session().GetObjectSet();
    EXPECT_EQ(objects->inGameUI, nullptr);
    EXPECT_EQ(objects->diceBoard, nullptr);
    EXPECT_EQ(objects->alertGuideUI, nullptr);
    EXPECT_EQ(objects->alertGuide, nullptr);
    EXPECT_EQ(objects->mapLogic->getSoldierCounter(), nullptr);
    MatchParts::Install(Session());
}

}  // namespace
