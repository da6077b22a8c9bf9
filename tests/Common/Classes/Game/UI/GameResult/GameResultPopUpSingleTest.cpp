// The scenario result: the rewards the lobby granted by kind, the card rewards, the lord gauge runs and
// OK, the boost caption, the buttons' lobby targets, and what a win and a defeat show.
#include <gtest/gtest.h>

#include "Common/Classes/Game/UI/GameResult/ResultTestSupport.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/GameResultPopUpSingle.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/ResultCards.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Controls/ControlButton.h"

namespace {

using result_test::ResultTest;
using Single = GameResultPopUpSingle;

// The kinds used below: 0 lord card, 1 general card, 2 coin, 3 cash, 4 lord experience, 5 energy,
// 6 user experience, 7 cube, 9 peach. The id matters for cards and cubes, and full marks a card
// that met a full inventory.
_rewardInfo Reward(int kind, int amount, int id = 0, bool full = false) {
    _rewardInfo reward;
    reward.kind = static_cast<std::uint8_t>(kind);
    reward.amount = amount;
    reward.itemId = id;
    reward.rewardFlag = full;
    return reward;
}

// Tests fill lobby_.rewards, rewards_ and the lord card first and then call Open, because the
// popup takes its rewards from the lobby and not as arguments.
class SingleTest : public ResultTest {
protected:
    // The card makers belong to ResultCards as a whole and would outlive the test. One of them
    // captures a local vector by reference, so it must not be called after its test has returned.
    void TearDown() override {
        ResultCards::SetLordCardMaker(nullptr);
        ResultCards::SetGeneralCardMaker(nullptr);
        engine::safeRelease(popup_);
        ResultTest::TearDown();
    }
    // Defaults to a win on stage 3. As the popup is retained, it can still be read after a button
    // has closed it.
    Single* Open(int stage = 3, bool won = true) {
        popup_ = Make<Single>(Single::kKind);
        if (popup_ == nullptr) return nullptr;
        popup_->retain();
        popup_->SetPopUp(1, stage, won);
        popup_->setParentWithDefaultPosition(playLayer_);
        return popup_;
    }
    // Panel 0 is the win and panel 1 the defeat. Call it only after a successful Open, since it
    // follows popup_ without a check.
    const Single::Panel& Active() const { return popup_->GetPanel(popup_->GetActivePanel()); }

    Single* popup_ = nullptr;
};

// ---- rewards

struct RewardCase {
    const char* name;
    _rewardInfo reward;
    // At most one group may show for one reward. An empty name means that none of the five does.
    const char* group;  // "" for none
    const char* value;  // the amount label, "" for none
    int color;
};

class SingleRewards : public SingleTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(SingleRewards, EachRewardShowsItsGroup) {
    const RewardCase& c = GetParam();
    // A single reward per case, so that a visible group can only come from this kind.
    lobby_.rewards = {c.reward};
    ASSERT_NE(Open(), nullptr);
    for (const char* group : {"_nResult_GameMoney", "_nResult_GameCash", "_nResult_GameLife",
                              "_nResult_GamePeach", "_nResult_Cube"})
        EXPECT_EQ(Visible(harness_.find(group)), std::string(group) == c.group) << group;
    EXPECT_EQ(TextOf(harness_.find("_tReward")), Text("ui_gameresult_single_reward"));
    if (c.value[0] != '\0') {
        engine::Node* label = harness_.find(c.value);
        EXPECT_EQ(TextOf(label), "x" + std::to_string(c.reward.amount));
        // The expected colour is made by running the same colour function on a fresh label. The
        // case thus fixes which colour number is chosen, and a change to the palette does not
        // break the test.
        engine::Label* expected = engine::Label::createWithSystemFont("", "Helvetica", 12);
        SetItemBMFontColor(expected, c.color);
        EXPECT_EQ(label->getColor(), expected->getColor());
    }
}

// A cube needs an id: with id 0 no group appears. Lord experience has no group either, because it
// goes to the gauge. Kind 8 stands for a reward that shows nothing.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SingleRewards,
    ::testing::Values(RewardCase{"coin", Reward(2, 500), "_nResult_GameMoney", "_vGameMoney", 1},
                      RewardCase{"cash", Reward(3, 20), "_nResult_GameCash", "_vGameCash", 0},
                      RewardCase{"energy", Reward(5, 3), "_nResult_GameLife", "_vGameLife", 2},
                      RewardCase{"peach", Reward(9, 2), "_nResult_GamePeach", "_vGamePeach", 4},
                      RewardCase{"cube", Reward(7, 1, 2), "_nResult_Cube", "", 0},
                      RewardCase{"cube_without_id", Reward(7, 1, 0), "", "", 0},
                      RewardCase{"lord_experience", Reward(4, 40), "", "", 0},
                      RewardCase{"nothing", Reward(8, 1), "", "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SingleTest, AnEmptyRewardListSaysSoAndDropsTheBoost) {
    // The boost is set although the lobby granted nothing. With no reward there is nothing to
    // boost, so the popup has to drop the flag and cover the boost panel.
    rewards_.boostUsed = true;
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(TextOf(harness_.find("_tReward")), Text("ui_gameresult_single_reward_not"));
    EXPECT_FALSE(popup_->IsBoostUsed());
    EXPECT_TRUE(Visible(Active().boostDisable));
}

TEST_F(SingleTest, ACubeRewardShowsItsRowsPicture) {
    lobby_.rewards = {Reward(7, 1, 2)};
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(FrameOf(harness_.find("_sGameCube")), "icon_reward_cube_02.png");
}

struct CardCase {
    // The stage alone decides the level of the card: stage 3 gives level 1 and stage 1001 gives
    // level 10.
    int stage;
    int level;
};

class SingleLordCard : public SingleTest, public ::testing::WithParamInterface<CardCase> {};

TEST_P(SingleLordCard, ALordCardRewardShowsTheLordAtItsLevel) {
    std::vector<std::pair<int, int>> made;
    // Replaces the real card with an empty node and notes the arguments, so the test sees which
    // lord and level were asked for. The comparison with a list of one entry also proves that the
    // maker ran just once.
    ResultCards::SetLordCardMaker([&made](engine::Node*, int lordId, int level) -> engine::Node* {
        made.emplace_back(lordId, level);
        return engine::Node::create();
    });
    lobby_.rewards = {Reward(0, 1, 12, true)};
    ASSERT_NE(Open(GetParam().stage), nullptr);
    EXPECT_EQ(made, (std::vector<std::pair<int, int>>{{12, GetParam().level}}));
    engine::Node* holder = harness_.find("_nResult_GameLord");
    EXPECT_TRUE(Visible(holder));
    ASSERT_EQ(holder->getChildrenCount(), 1u);
    EXPECT_EQ(holder->getChildren().front()->getZOrder(), -1);
    EXPECT_FLOAT_EQ(holder->getChildren().front()->getScale(), 0.8f);
    EXPECT_TRUE(Visible(harness_.find("_nMaxInventory"))) << "the inventory-full flag";
}

INSTANTIATE_TEST_SUITE_P(Stages, SingleLordCard, ::testing::Values(CardCase{3, 1}, CardCase{1001, 10}));

TEST_F(SingleTest, AGeneralCardRewardIsCentredOnItsHolder) {
    ResultCards::SetGeneralCardMaker([](engine::Node*) -> engine::Node* {
        engine::Node* card = engine::Node::create();
        // A known size is needed to test the centring: half of 100 by 140, moved back from the
        // holder's origin, gives the expected position of -50, -70.
        card->setContentSize(engine::Size(100, 140));
        return card;
    });
    lobby_.rewards = {Reward(1, 1, 5)};
    ASSERT_NE(Open(), nullptr);
    engine::Node* holder = harness_.find("_nResult_GameLord");
    ASSERT_EQ(holder->getChildrenCount(), 1u);
    EXPECT_EQ(holder->getChildren().front()->getPosition(), engine::Vec2(-50, -70));
    EXPECT_FALSE(Visible(harness_.find("_nMaxInventory")));
}

// ---- the gauge

struct GaugeCase {
    const char* name;
    // As in the multiplayer result, level and experience are the state after the reward, and the
    // gauge starts lordExp earlier.
    int cardLevel;
    int cardExp;
    int lordExp;
    float start;
    float end;
    bool levelUpMark;
};

class SingleGauge : public SingleTest, public ::testing::WithParamInterface<GaugeCase> {};

TEST_P(SingleGauge, OkComesOnWhenTheGaugeStops) {
    const GaugeCase& c = GetParam();
    services_.account.lordCard.level = c.cardLevel;
    rewards_.lordCardExp = c.cardExp;
    // The experience comes as a reward of kind 4. The coin beside it shows that the gauge picks
    // out its own kind from a longer list.
    lobby_.rewards = {Reward(4, c.lordExp), Reward(2, 10)};
    ASSERT_NE(Open(), nullptr);
    engine::Sprite* gauge = Active().lordGauge;
    EXPECT_NEAR(gauge->getScaleX(), c.start * Single::kGaugeScale, 0.05f);
    EXPECT_EQ(TextOf(Active().lordGaugeText), "+" + std::to_string(c.lordExp));
    // With nothing to fill OK is on at once, without waiting for the timeline. Three seconds of
    // frames then show that the gauge does not start later either.
    if (c.lordExp == 0) {
        EXPECT_TRUE(popup_->GetOkButton()->isEnabled()) << "nothing to fill";
        harness_.stepSeconds(3.0);
        EXPECT_NEAR(gauge->getScaleX(), c.start * Single::kGaugeScale, 0.05f) << "the gauge stays still";
        return;
    }
    EXPECT_FALSE(popup_->GetOkButton()->isEnabled());
    // Two waits, one after the other: first the timeline, during which the gauge must keep its
    // start value, then the filling, at whose end OK comes on.
    ASSERT_TRUE(StepUntil([&] { return popup_->IsTimelineEnded(); }));
    EXPECT_NEAR(gauge->getScaleX(), c.start * Single::kGaugeScale, 0.05f)
        << "the gauge waits for the timeline";
    // 225 frames, five seconds, is ample, since the longest run passes less than two full gauges.
    ASSERT_TRUE(StepUntil([&] { return popup_->GetOkButton()->isEnabled(); }, 45 * 5));
    EXPECT_NEAR(gauge->getScaleX(), c.end * Single::kGaugeScale, 0.1f);
    EXPECT_EQ(Visible(Active().levelUp), c.levelUpMark);
    EXPECT_FALSE(popup_->GetGauge().IsRunning());
}

// one_level: 400 - 40 = 360 lies in level 3, which begins at 320, so the gauge goes from 40 / 220
// to 80 / 220 without a mark. two_level_ups begins at 70 of level 1's 140. top_level begins at
// 9400, 760 into level 19, and ends full.
INSTANTIATE_TEST_SUITE_P(
    Runs, SingleGauge,
    ::testing::Values(GaugeCase{"no_experience", 3, 400, 0, 80.0f / 220, 80.0f / 220, false},
                      GaugeCase{"one_level", 3, 400, 40, 40.0f / 220, 80.0f / 220, false},
                      GaugeCase{"two_level_ups", 3, 400, 330, 0.5f, 80.0f / 220, true},
                      GaugeCase{"top_level", 20, 9600, 200, 760.0f / 860, 1.0f, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SingleTest, GeneralUsePopUpSwitchesOkOnDuringTheGauge) {
    services_.account.lordCard.level = 3;
    rewards_.lordCardExp = 400;
    // 330 experience means a long run over two level-ups, so OK is surely still off when the
    // notification arrives.
    lobby_.rewards = {Reward(4, 330)};
    ASSERT_NE(Open(), nullptr);
    EXPECT_FALSE(popup_->GetOkButton()->isEnabled());
    engine::NotificationCenter::getInstance().postNotification(Single::kGeneralUseNotification, nullptr);
    EXPECT_TRUE(popup_->GetOkButton()->isEnabled());
}

// ---- the captions

struct BoostCase {
    bool boost;
    int userExp;
    const char* shown;
};

class SingleBoost : public SingleTest, public ::testing::WithParamInterface<BoostCase> {};

// The reward of kind 6 includes the boost's 400: 500 shows as "+100 Exp", and 0 is held at "+0
// Exp" instead of going below zero.
TEST_P(SingleBoost, TheUserExperienceLeavesOutTheBoost) {
    rewards_.boostUsed = GetParam().boost;
    lobby_.rewards = {Reward(6, GetParam().userExp)};
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(TextOf(Active().userExp), GetParam().shown);
    EXPECT_TRUE(Visible(Active().userExp));
    EXPECT_EQ(TextOf(Active().boostText), "+400 Exp");
    EXPECT_EQ(Visible(Active().boostGauge), GetParam().boost);
    EXPECT_EQ(Visible(Active().boostDisable), !GetParam().boost);
    EXPECT_EQ(Active().boostIcon->getOpacity(), GetParam().boost ? 255 : 80);
    EXPECT_EQ(Active().boostFrame->getColor(),
              GetParam().boost ? engine::Color3B(255, 255, 255) : engine::Color3B(200, 200, 200));
}

INSTANTIATE_TEST_SUITE_P(Boosts, SingleBoost,
                         ::testing::Values(BoostCase{true, 500, "+100 Exp"}, BoostCase{true, 0, "+0 Exp"},
                                           BoostCase{false, 500, "+500 Exp"}));

struct ButtonCase {
    int target;
};

class SingleButtons : public SingleTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(SingleButtons, EachButtonStoresItsTargetAndClosesWith97) {
    rewards_.target = -1;
    // Opened as a defeat, so the buttons are shown to work without a win.
    ASSERT_NE(Open(3, false), nullptr);
    harness_.clearNotifications();
    // Called only to empty the list: the defeat sound was played on opening and would otherwise
    // spoil the check for silence below.
    PlayedEffects();
    Tap(popup_->GetButton(GetParam().target));
    EXPECT_EQ(rewards_.target, GetParam().target);
    EXPECT_EQ(Posts("PopUp"), std::vector<std::string>{"97"});
    EXPECT_TRUE(PlayedEffects().empty()) << "no sound";
    EXPECT_EQ(popup_->getParent(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Targets, SingleButtons,
                         ::testing::Values(ButtonCase{EAutoMovingTarget::Lobby},
                                           ButtonCase{EAutoMovingTarget::LordCard},
                                           ButtonCase{EAutoMovingTarget::GeneralCard},
                                           ButtonCase{EAutoMovingTarget::StrengthenItem}));

TEST_F(SingleTest, AWinShowsTheRewardCaptionAndTheStagesTitle) {
    const std::string won = EffectOf(4);
    lobby_.rewards = {Reward(2, 10)};
    ASSERT_NE(Open(3, true), nullptr);
    EXPECT_EQ(popup_->GetActivePanel(), 0);
    EXPECT_EQ(PlayedEffects().front(), won);
    EXPECT_TRUE(Visible(harness_.find("_tReward")));
    EXPECT_FALSE(Visible(harness_.find("_nScenario_lose_lord"))) << "the defeat picture only after a defeat";
    EXPECT_FALSE(Visible(harness_.find("_tScenario_lose_text")));
    EXPECT_EQ(TextOf(Active().result), Text("ui_gameresult_single_win"));
    EXPECT_EQ(TextOf(Active().title), "Stage 3");
    EXPECT_EQ(TextOf(Active().subTitle), Text("stage_title_3") + "/" + Text("stage_desc_3"));
    // The picture is recognised by its rectangle in the texture, compared with that of the named
    // frame.
    EXPECT_EQ(
        Active().lordImage->getTextureRect(),
        engine::SpriteFrameCache::getInstance().getSpriteFrameByName("UI_char_2_aldric.png")->getRect());
}

TEST_F(SingleTest, ADefeatShowsTheTiredLordTheStagesDefeatTextAndTurningEffects) {
    const std::string lost = EffectOf(5);
    lobby_.rewards = {Reward(2, 10)};
    // Stage 2 and not the default 3, so that the defeat text and the rival have to follow the
    // stage that was passed in.
    ASSERT_NE(Open(2, false), nullptr);
    EXPECT_EQ(popup_->GetActivePanel(), 1);
    EXPECT_EQ(PlayedEffects().front(), lost);
    EXPECT_FALSE(Visible(harness_.find("_tReward")));
    EXPECT_EQ(TextOf(Active().result), Text("ui_gameresult_single_lose"));
    EXPECT_EQ(TextOf(harness_.find("_tScenario_lose_text")), Text("stage_defeat_2"));
    EXPECT_TRUE(Visible(harness_.find("_nScenario_lose_lord")));
    // The lord who beat the player: stage 2's rival.
    const auto* winner = dynamic_cast<const engine::Sprite*>(harness_.find("_nScenario_lose_lord"));
    ASSERT_NE(winner, nullptr);
    EXPECT_EQ(
        winner->getTextureRect(),
        engine::SpriteFrameCache::getInstance().getSpriteFrameByName("UI_char_2_corwen.png")->getRect());
    EXPECT_TRUE(Visible(harness_.find("_tScenario_lose_text")));
    EXPECT_EQ(
        Active().lordImage->getTextureRect(),
        engine::SpriteFrameCache::getInstance().getSpriteFrameByName("UI_char_2_aldric_02.png")->getRect());
    // The effects stand still until the timeline has ended, so the angle is read once before it
    // and once a second after it.
    EXPECT_FLOAT_EQ(harness_.find("_sLordEffect")->getRotation(), 0.0f);
    ASSERT_TRUE(StepUntil([&] { return popup_->IsTimelineEnded(); }));
    harness_.stepSeconds(1.0);
    // Slightly less than the second that was stepped, to leave room for the frame on which the
    // clock starts. At 30 degrees per second the angle is then about 30.
    EXPECT_GT(popup_->GetDefeatEffectTime(), 0.9f);
    EXPECT_NEAR(harness_.find("_sLordEffect")->getRotation(), popup_->GetDefeatEffectTime() * 30.0f, 0.01f);
}

}  // namespace
