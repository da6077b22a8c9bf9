// The cube reward popup: what the lobby's cube-open reward shows by kind (a reward that matches none of
// the cube's entries has no description), the multiplayer prize, the result-pending flag cleared only by
// a multiplayer prize (also when it leaves the screen without OK), the back key's gating and the touches
// that only OK takes.
#include <gtest/gtest.h>

#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Game/UI/GameResult/ResultTestSupport.h"
#include "Common/Classes/Game/UI/NoticePopUp/NoticePopUpUI.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/CubeRewardPopUp.h"
#include "Engine/Controls/ControlButton.h"

namespace {

using result_test::ResultTest;

// Fixture around a single popup. Open creates and retains it, then OpenLobby or OpenPrize fills it
// before it is attached to the play layer, so the layer never gets an unfilled popup.
class CubeTest : public ResultTest {
protected:
    // The system-message flag is static, so it is reset here too: a test that stops at a failed
    // ASSERT would otherwise leave it set for the tests after it.
    void TearDown() override {
        NoticePopUpUI::isExistSystemMessage = false;
        engine::safeRelease(popup_);
        ResultTest::TearDown();
    }
    // The extra reference keeps the popup alive after it closes and leaves its parent, since the
    // tests still read getParent() and other state then. popup_ is overwritten without a release,
    // so a test that opens a second popup has to release the first one beforehand.
    CubeRewardPopUp* Open() {
        popup_ = Make<CubeRewardPopUp>(CubeRewardPopUp::kKind);
        if (popup_ != nullptr) popup_->retain();
        return popup_;
    }
    // SetPopUp receives only the cube row. The kind, id and amount reach the popup through the
    // lobby fake, so cubeReward has to be set before the call.
    CubeRewardPopUp* OpenLobby(int kind, int id, int amount, int cubeRow = 1) {
        lobby_.cubeReward = CubeOpenReward{kind, id, amount};
        if (Open() == nullptr) return nullptr;
        popup_->SetPopUp(cubeRow);
        popup_->setParentWithDefaultPosition(playLayer_);
        return popup_;
    }
    // A prize needs no lobby reward: the cube row is itself what was won.
    CubeRewardPopUp* OpenPrize(int cubeRow, bool firstPlay) {
        if (Open() == nullptr) return nullptr;
        popup_->SetMultiRewardPopUp(cubeRow, firstPlay);
        popup_->setParentWithDefaultPosition(playLayer_);
        return popup_;
    }
    engine::Node* Find(const char* name) const { return harness_.find(name); }

    CubeRewardPopUp* popup_ = nullptr;
};

// One reward and what the popup must show for it. The name becomes the suffix of the test's name,
// so it has to be unique and made of letters, digits and underscores.
struct KindCase {
    const char* name;
    int kind;
    int id;
    int amount;
    const char* frame;        // "_sReward"
    const char* description;  // the text key of the matching entry, "" for none
    bool valueShown;          // "_vRewardValue"
    bool cardShown;           // "_nCardReward" in place of "_nReward"
};

class CubeKinds : public CubeTest, public ::testing::WithParamInterface<KindCase> {};

// Cube row 1 of the sample data gives 1000 coins, lord 1 or 1 peach.
TEST_P(CubeKinds, TheCubeOpenRewardShowsByKind) {
    const KindCase& c = GetParam();
    ASSERT_NE(OpenLobby(c.kind, c.id, c.amount), nullptr);
    EXPECT_EQ(TextOf(Find("_tTitle")), Text("cube_open_popup_title"));
    EXPECT_EQ(FrameOf(Find("_sCube")), "icon_reward_cube_01.png");
    EXPECT_EQ(FrameOf(Find("_sReward")), c.frame);
    // The amount takes part in the match: 1000 coins fit the entry of row 1 and get its
    // description, while 999 coins keep the coin picture but have no description.
    EXPECT_EQ(TextOf(Find("_tDescription")), c.description[0] != '\0' ? Text(c.description) : "");
    EXPECT_EQ(Visible(Find("_vRewardValue")), c.valueShown);
    // The text is checked even where the label is hidden: the cube row expects "x1" on a label
    // that is not visible.
    EXPECT_EQ(TextOf(Find("_vRewardValue")), "x" + std::to_string(c.amount));
    // Exactly one of the two nodes is visible, so the card replaces the plain reward and is never
    // drawn over it.
    EXPECT_EQ(Visible(Find("_nCardReward")), c.cardShown);
    EXPECT_EQ(Visible(Find("_nReward")), !c.cardShown);
}

// For a lord pack and a cube the id selects the picture, so cube 2 gives icon_reward_cube_02.png.
// Kind 7 has no picture of its own and falls back to the coin. The lord row also expects the coin
// picture, but there the card node is the one shown.
INSTANTIATE_TEST_SUITE_P(
    Kinds, CubeKinds,
    ::testing::Values(KindCase{"coin", 0, 0, 1000, "icon_reward_coin.png", "cube_reward_1_coin", true, false},
                      KindCase{"coin_not_in_the_cube", 0, 0, 999, "icon_reward_coin.png", "", true, false},
                      KindCase{"cash", 1, 0, 50, "icon_reward_cash.png", "", true, false},
                      KindCase{"energy", 2, 0, 5, "icon_reward_mandu.png", "", true, false},
                      KindCase{"lord", 3, 1, 1, "icon_reward_coin.png", "cube_reward_1_lord", true, true},
                      KindCase{"lord_pack", 4, 1, 1, "icon_reward_card_1.png", "", false, false},
                      KindCase{"cube", 5, 2, 1, "icon_reward_cube_02.png", "", false, false},
                      KindCase{"peach", 9, 0, 1, "icon_reward_peach.png", "cube_reward_1_peach", true, false},
                      KindCase{"elixir", 10, 0, 1, "icon_reward_pill.png", "", true, false},
                      KindCase{"flag", 11, 0, 1, "icon_reward_flag.png", "", true, false},
                      KindCase{"glaze", 12, 0, 1, "icon_reward_glaze.png", "", true, false},
                      KindCase{"jade", 13, 0, 1, "icon_reward_jade.png", "", true, false},
                      KindCase{"nothing_more", 7, 0, 1, "icon_reward_coin.png", "", true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The expected name is read from the lord table and follows the data. The two picture names are
// written out, so they must be updated if lord 6 changes its pictures.
TEST_F(CubeTest, ALordCardRewardShowsTheCardAtLevelOne) {
    ASSERT_NE(OpenLobby(3, 6, 1), nullptr);
    const auto* lords = DataManager::Instance()->GetTable<LordData>("lord");
    ASSERT_NE(lords, nullptr);
    EXPECT_EQ(TextOf(Find("_cardNameLabel")), lords->GetData(6)->name);
    EXPECT_EQ(TextOf(Find("_cardLevelLabel")), "1");
    EXPECT_EQ(FrameOf(Find("_cardSprite")), "UI_char_2_brannoc.png");
    EXPECT_EQ(FrameOf(Find("_cardBGSprite")), "card_bg_1.png");
}

TEST_F(CubeTest, AFlagIsShownAtHalfScaleAndACubeByItsName) {
    ASSERT_NE(OpenLobby(11, 0, 1), nullptr);
    EXPECT_FLOAT_EQ(Find("_sReward")->getScale(), 0.5f);
    // Drops the fixture's reference before Open overwrites popup_. The first popup was not closed
    // and still hangs on the play layer, so the checks below search under popup_ instead of using
    // Find, which could meet the first popup's nodes.
    engine::safeRelease(popup_);
    ASSERT_NE(OpenLobby(5, 3, 1), nullptr);
    EXPECT_TRUE(Visible(popup_->getChildByName("_vRewardCube")));
    EXPECT_EQ(TextOf(popup_->getChildByName("_vRewardCube")), Text("cube_name_3"));
}

TEST_F(CubeTest, TheMultiplayerPrizeNamesTheCubeInItsFormattedDescription) {
    ASSERT_NE(OpenPrize(2, false), nullptr);
    EXPECT_EQ(TextOf(Find("_tTitle")), Text("cubereward_popup_title_win"));
    // Compares with the finished sentence, which proves that the cube's name was filled in.
    EXPECT_EQ(TextOf(Find("_tDescription")), "A victory reward: " + Text("cube_name_2"));
    EXPECT_EQ(FrameOf(Find("_sReward")), "icon_reward_cube_02.png");
    EXPECT_FALSE(Visible(Find("_vRewardValue")));
    EXPECT_EQ(TextOf(Find("_vRewardCube")), Text("cube_name_2"));
}

struct PendingCase {
    bool prize;
    bool pendingAfter;
};

class CubePending : public CubeTest, public ::testing::WithParamInterface<PendingCase> {};

TEST_P(CubePending, OnlyAMultiplayerPrizeClearsTheResultPendingFlag) {
    // The flag starts set in both cases; otherwise the lobby case could not show that the popup
    // leaves it alone.
    session_.pending = true;
    ASSERT_NE(GetParam().prize ? OpenPrize(1, true) : OpenLobby(0, 0, 1000), nullptr);
    const std::string confirm = EffectOf(0);
    // Drops what was posted during opening, so the 75 expected below can only come from the tap on
    // OK.
    harness_.clearNotifications();
    Tap(popup_->GetOkButton());
    EXPECT_EQ(session_.pending, GetParam().pendingAfter);
    EXPECT_EQ(Posts("PopUp"), std::vector<std::string>{"75"});
    EXPECT_EQ(PlayedEffects(), std::vector<std::string>{confirm});
    EXPECT_EQ(popup_->getParent(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Callers, CubePending,
                         ::testing::Values(PendingCase{true, false}, PendingCase{false, true}));

TEST_F(CubeTest, APrizeThatLeavesTheScreenWithoutOkStillClearsTheFlag) {
    session_.pending = true;
    ASSERT_NE(OpenPrize(1, false), nullptr);
    // The parent layer is removed, not the popup, and popup_ still holds a reference. The flag
    // must therefore be cleared on leaving the screen; clearing it in the destructor would come
    // too late for this check.
    playLayer_->removeFromParentAndCleanup(true);
    EXPECT_FALSE(session_.pending);
}

TEST_F(CubeTest, TheBackKeyClosesOnlyOnceTheTimelineEndedAndNoSystemMessageIsUp) {
    session_.pending = true;
    ASSERT_NE(OpenPrize(1, false), nullptr);
    harness_.clearNotifications();
    harness_.backKey();
    EXPECT_EQ(popup_->getParent(), playLayer_) << "the timeline still runs";
    ASSERT_TRUE(StepUntil([&] { return popup_->IsTimelineEnded(); }));
    // The timeline has ended by now, so the flag is the only thing left that can refuse the key.
    NoticePopUpUI::isExistSystemMessage = true;
    harness_.backKey();
    EXPECT_EQ(popup_->getParent(), playLayer_) << "a system message owns the back key";
    NoticePopUpUI::isExistSystemMessage = false;
    harness_.backKey();
    EXPECT_EQ(popup_->getParent(), nullptr);
    // Three presses, one post: the two refused presses must not announce a close.
    EXPECT_EQ(Posts("PopUp"), std::vector<std::string>{"75"});
    EXPECT_FALSE(session_.pending);
}

TEST_F(CubeTest, EveryTouchGoesToThePopupAndOnlyOkReacts) {
    int pressed = 0;
    // An 800 by 480 button under the popup that counts each touch it receives. The tap at (700,
    // 420) would reach it if the popup let the touch through.
    engine::ControlButton* below = engine::ControlButton::create("below", "Helvetica", 20);
    below->setPreferredSize(engine::Size(800, 480));
    below->setPosition(engine::Vec2(400, 240));
    below->setTouchPriority(1);
    below->addHandler(engine::control_event::kTouchUpInside,
                      [&](engine::Ref*, engine::ControlEvent) { ++pressed; });
    layer_->addChild(below);
    ASSERT_NE(OpenLobby(0, 0, 1000), nullptr);
    harness_.step(1);
    harness_.tap(engine::Vec2(700, 420));
    EXPECT_EQ(pressed, 0) << "the popup swallows the touch";
    EXPECT_EQ(popup_->getParent(), playLayer_);
    Tap(popup_->GetOkButton());
    EXPECT_EQ(popup_->getParent(), nullptr);
    // The OK button lies over the same large button, so a touch that OK takes must not be passed
    // on either.
    EXPECT_EQ(pressed, 0);
}

}  // namespace
