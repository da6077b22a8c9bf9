// The end of a multiplayer match, from the game server's match-end record to the lobby: the turn machine
// opens the result through the match's popups, the result runs its gauge, the rank-up notice and the
// reward casino, a button stores the lobby target and opens the cube reward, and the match ends only once
// the cube reward has closed and cleared the result-pending flag. Also: the result popups the rules open
// through MatchResultPopUps.
#include <gtest/gtest.h>

#include <filesystem>

#include "Common/Classes/Game/Logic/TurnRig.h"
#include "Common/Classes/Game/UI/GameResult/ResultTestSupport.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/CubeRewardPopUp.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/GameResultEvent.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/GameResultPopUpCasino.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/GameResultPopUpCasinoItem.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/GameResultPopUpMulti.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/GameResultPopUpSingle.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/GameResultRankUp.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/MatchResultPopUps.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Platform/FileUtils.h"

namespace {

using S = GameLogicBase::EGameStatus;
constexpr int kLocalSeat = 2;

// The session of the rig, whose cube-pending flag is the result's pending flag.
class ResultAwareSession : public turntest::FakeSession {
public:
    bool IsCubePending() const override { return result.pending; }
    result_test::FakeResultSession result;
};

// The rig's match with the shipped data and layouts, a running scene with the play layer, and the
// result's services: seat 2 is the local player (the account's user id).
class EndChainTest : public turntest::TurnRig {
protected:
    void SetUp() override {
        const std::string assets = harness.resourceRoot();
        TurnRig::SetUp();
        if (HasFatalFailure()) return;
        engine::FileUtils::getInstance().addSearchPath(assets);
        std::string error;
        ASSERT_TRUE(DeploymentConfig::LoadAtStartup(assets, &error)) << error;
        ReleaseParserManager();
        ASSERT_TRUE(
            TextManager::Instance()->InitializeFromJSON("strings/", "systext.kxd", NOTIONAL_ENG, true));
        DataManager::Instance()->Destroy();
        DataManager::Instance()->Initialize();
        ASSERT_TRUE(DataManager::Instance()->InitializeFromJSON());
        ASSERT_TRUE(DataManager::Instance()->InitializeData());
        result_test::LoadResultAtlases();

        engine::Scene* scene = harness.runScene(engine::Scene::create());
        playLayer = engine::Layer::create();
        playLayer->setPosition(engine::Vec2(400, 240));
        scene->addChild(playLayer);
        chainSession.communicator = &comm;
        chainSession.match = mf.match.get();
        chainSession.result.layer = playLayer;
        set.session = &chainSession;
        results.SetInner(&popUps);
        set.popUps = &results;
        ResultSession::Install(&chainSession.result);
        RewardServices::InstallAccount(&rewards);
        RewardServices::InstallLobby(&lobby);
        OnlineServices::InstallAccount(&account);
        account.userId = kLocalSeat;
        account.nickname = "seat 1";  // another seat's name: the local row is found by index
        account.lordCard = AccountLordCard{31, 1, 3, {}};
        rewards.lordCardId = 31;
        rewards.lordCardExp = 400;
        mf.match->SetLocalUserId(kLocalSeat);
    }
    void TearDown() override {
        ResultSession::Install(nullptr);
        RewardServices::InstallAccount(nullptr);
        RewardServices::InstallLobby(nullptr);
        OnlineServices::InstallAccount(nullptr);
        TurnRig::TearDown();
        PopUpManager::DestroyInstance();
        IndicatorManager::DestroyInstance();
        SoundManager::DestroyInstance();
        ui_test::UnloadShippedData();
    }

    // One frame of the match and of the engine.
    void ChainFrame() {
        logic->Update(kDt);
        ui.Tick();
        pieces.Tick();
        dice.Tick();
        camera.Tick();
        popUps.Tick();
        harness.step(1);
    }
    bool ChainUntil(const std::function<bool()>& predicate, int cap = 45 * 30) {
        for (int i = 0; i < cap; ++i) {
            if (predicate()) return true;
            ChainFrame();
        }
        return predicate();
    }
    void Tap(const engine::Node* node) {
        ASSERT_NE(node, nullptr);
        const engine::Size size = node->getContentSize();
        harness.tap(node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
    }
    template <typename T>
    T* OnPlayLayer() const {
        for (engine::Node* child : playLayer->getChildren())
            if (auto* found = dynamic_cast<T*>(child)) return found;
        return nullptr;
    }

    // The game server's match-end record, field by field: the winning kind + 1; the ranking (seat 2
    // first); the total rank points; the scores (rank points, boost score, country score, a fourth);
    // the seven further lists (coins, experience, first-play cube, win cube, lord experience, the
    // boost flag, oaks); the reward items; two flags (the second: game life needed); a value; a flag;
    // the local player's VIP level; the first reward index; the second-pick id; the new grade; oak mode.
    std::shared_ptr<GameFinishData> ServerFinish(int newGrade, int winCube) {
        std::array<std::vector<int>, 7> lists = {std::vector<int>{300, 200, 100},
                                                 {500, 300, 200},
                                                 {0, 0, 0},
                                                 {winCube, 0, 0},
                                                 {330, 0, 0},
                                                 {1, 0, 0},
                                                 {0, 0, 0}};
        return std::make_shared<GameFinishData>(
            GamePlayingData::EWinning::ImportantFortress + 1, std::vector<int>{2, 1, 3},
            std::vector<int>{1530, 1490, 1470},
            std::vector<_RewardScore>{{30, 5, 2, 0}, {10, 0, 1, 0}, {-10, 0, 0, 0}}, lists,
            std::vector<_RewardItem>{
                {GIFTTYPE::Coin, 0, 300}, {GIFTTYPE::Jade, 0, 3}, {GIFTTYPE::Peach, 0, 2}},
            std::array<bool, 2>{false, false}, 0, false, 2, std::uint8_t{1}, 900, newGrade, false);
    }
    // The match up to its result: a turn, then the server's record of the end.
    GameResultPopUpMulti* FinishMatch(int newGrade, int winCube) {
        StartToThrow();
        ThrowAndLand(turntest::WalkFromStart(2));
        EXPECT_TRUE(RunToStatus(S::ReadyForNext));
        comm.OnRepliedFromListener(EReply::GameFinish, ServerFinish(newGrade, winCube));
        EXPECT_TRUE(RunToStatus(S::End));
        return OnPlayLayer<GameResultPopUpMulti>();
    }
    // From the casino's bowls to its finish.
    void PlayTheCasino(GameResultPopUpMulti* result) {
        ASSERT_TRUE(ChainUntil([&] { return result->GetCasino() != nullptr; }));
        GameResultPopUpCasino* casino = result->GetCasino();
        ASSERT_TRUE(ChainUntil([&] { return casino->GetBowl(2)->IsButtonEnabled(); }));
        Tap(casino->GetBowl(2)->GetSelectButton());
        EXPECT_EQ(casino->GetBowl(2)->GetKind(), GIFTTYPE::Jade) << "the record's first reward index 1";
        ASSERT_TRUE(ChainUntil([&] { return casino->GetFinishWithOnemoreButton()->isEnabled(); }));
        Tap(casino->GetFinishWithOnemoreButton());
    }

    ResultAwareSession chainSession;
    MatchResultPopUps results;
    result_test::FakeRewardAccount rewards;
    result_test::FakeRewardLobby lobby;
    ui_test::FakeAccount account;
    engine::Layer* playLayer = nullptr;
};

TEST_F(EndChainTest, ResultRankUpCasinoCubeRewardAndBackToTheLobby) {
    GameResultPopUpMulti* result = FinishMatch(2, 3);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->GetLocalRow(), 0) << "seat 2 won, whatever the names say";
    EXPECT_EQ(result->GetPageIndex(), 0);
    const GameResultPopUpMulti::Page& page = result->GetPage(0);
    EXPECT_EQ(page.userName[0]->getString(), "seat 2");
    EXPECT_EQ(page.coin[0]->getString(), "300");
    EXPECT_EQ(page.rankPoint[0]->getString(), "30");
    EXPECT_EQ(page.rewardExp->getString(), "+100 Exp") << "500 with a boost";
    EXPECT_EQ(page.vipText->getString(), "VIP bonus +4%");
    EXPECT_TRUE(result->IsCubePending());

    // The gauge (two level-ups), then the rank-up notice, and only after its OK the casino.
    ASSERT_TRUE(ChainUntil([&] { return result->GetRankUp() != nullptr; }));
    EXPECT_EQ(result->GetGauge().GetLevelUpsLeft(), 0);
    EXPECT_EQ(result->GetCasino(), nullptr);
    GameResultRankUp* notice = result->GetRankUp();
    ASSERT_TRUE(ChainUntil([&] { return notice->GetOkButton()->isEnabled(); }));
    Tap(notice->GetOkButton());
    PlayTheCasino(result);
    ASSERT_TRUE(result->GetButton(EAutoMovingTarget::OneMoreGame)->isEnabled());
    EXPECT_EQ(logic->GetStatus(), S::End);
    EXPECT_EQ(chainSession.endGames, 0) << "the match waits for the result";

    // One more game: the cube reward opens and the match waits for it.
    Tap(result->GetButton(EAutoMovingTarget::OneMoreGame));
    EXPECT_EQ(rewards.target, EAutoMovingTarget::OneMoreGame);
    CubeRewardPopUp* cube = OnPlayLayer<CubeRewardPopUp>();
    ASSERT_NE(cube, nullptr);
    EXPECT_TRUE(chainSession.result.pending);
    for (int i = 0; i < 45; ++i)
        ChainFrame();
    EXPECT_EQ(chainSession.endGames, 0) << "the cube reward is still open";
    Tap(cube->GetOkButton());
    EXPECT_FALSE(chainSession.result.pending);
    ASSERT_TRUE(ChainUntil([&] { return chainSession.endGames > 0; }, 10));
    EXPECT_EQ(chainSession.disconnects, 1);
    EXPECT_EQ(chainSession.scenes, std::vector<int>{1}) << "back to the lobby";
    EXPECT_EQ(logic->GetStatus(), S::Idle);
}

TEST_F(EndChainTest, WithoutACubeTheMatchEndsAtTheResultsClose) {
    chainSession.result.pending = true;  // left from an earlier result
    GameResultPopUpMulti* result = FinishMatch(0, 0);
    ASSERT_NE(result, nullptr);
    PlayTheCasino(result);
    Tap(result->GetButton(EAutoMovingTarget::Lobby));
    EXPECT_FALSE(chainSession.result.pending);
    ASSERT_TRUE(ChainUntil([&] { return chainSession.endGames > 0; }, 10));
    EXPECT_EQ(rewards.target, EAutoMovingTarget::Lobby);
    EXPECT_EQ(chainSession.scenes, std::vector<int>{1});
}

TEST_F(EndChainTest, ACubeRewardTakenOffTheScreenDoesNotKeepTheMatchWaiting) {
    GameResultPopUpMulti* result = FinishMatch(0, 3);
    ASSERT_NE(result, nullptr);
    PlayTheCasino(result);
    Tap(result->GetButton(EAutoMovingTarget::GeneralCard));
    CubeRewardPopUp* cube = OnPlayLayer<CubeRewardPopUp>();
    ASSERT_NE(cube, nullptr);
    cube->removeFromParentAndCleanup(true);  // the layer went, say
    ASSERT_TRUE(ChainUntil([&] { return chainSession.endGames > 0; }, 10));
    EXPECT_EQ(chainSession.scenes, std::vector<int>{1});
}

TEST_F(EndChainTest, TheRulesResultRowsCarryEachSeatsPlayerIndex) {
    set.popUps = &popUps;  // the rows as the rules hand them over
    FinishMatch(0, 0);
    ASSERT_EQ(popUps.resultRows.size(), 3u);
    EXPECT_EQ(popUps.resultRows[0].player, 2);
    EXPECT_EQ(popUps.resultRows[1].player, 1);
    EXPECT_EQ(popUps.resultRows[2].player, 3);
    EXPECT_EQ(popUps.resultRows[0].cubeA, 0);
    EXPECT_EQ(popUps.resultRows[0].score.countryScore, 2);
}

// ---- the result popups of the rules

TEST_F(EndChainTest, TheResultPopUpsOpenOnThePlayLayerAndTheInnerSetGetsTheRest) {
    std::shared_ptr<IMatchPopUp> single = results.ShowGameResultSingle(1, 3, true);
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->GetPopUpCode(), GameResultPopUpSingle::kOpenCode);
    EXPECT_TRUE(single->IsOpen());
    auto* popup = OnPlayLayer<GameResultPopUpSingle>();
    ASSERT_NE(popup, nullptr);
    popup->onBtn_ok(nullptr, engine::control_event::kTouchUpInside);
    EXPECT_FALSE(single->IsOpen());

    std::shared_ptr<IMatchPopUp> interlude = results.ShowGameResultEvent();
    ASSERT_NE(interlude, nullptr);
    EXPECT_EQ(interlude->GetPopUpCode(), GameResultEvent::kOpenCode);
    EXPECT_TRUE(ChainUntil([&] { return !interlude->IsOpen(); }, 45 * 5));

    const GameRewardReplyData reward({1500, 25, 6, 7, 420, 90, 0, 0, 3, 0}, {false, false}, 0, {0, 0, 0, 0},
                                     0, {}, false, 0, nullptr);
    std::shared_ptr<IMatchPopUp> leaver = results.ShowExitResult(reward);
    ASSERT_NE(leaver, nullptr);
    EXPECT_EQ(leaver->GetPopUpCode(), GameResultPopUpMulti::kOpenCode);
    leaver->doCloseWithoutNoti();
    EXPECT_FALSE(leaver->IsOpen());

    EXPECT_NE(results.ShowDefeat(1), nullptr);
    EXPECT_EQ(popUps.Count(34), 1) << "the in-match popups go to the inner set";
    MatchResultPopUps alone;
    EXPECT_EQ(alone.ShowDefeat(1), nullptr);
    chainSession.result.layer = nullptr;
    EXPECT_EQ(results.ShowGameResultSingle(1, 3, true), nullptr) << "no play layer: nothing to wait for";
}

}  // namespace
