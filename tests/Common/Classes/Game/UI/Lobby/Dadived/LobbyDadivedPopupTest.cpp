// The unification mission popup against the loopback lobby server: the hub's recommended mission opened
// over the hub with the account's progress and let go once it closes; the mission text of every kind and
// actor; the reward shown for each kind and amount; and the close rules (plain, completed, blocked, back).
#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Data/Tables/LobbyTables.h"
#include "Common/Classes/Game/UI/Lobby/Dadived/LobbyDadivedPopup.h"
#include "Common/Classes/Game/UI/Lobby/LobbyHubFixture.h"
#include "Common/Classes/Game/UI/Lobby/StoryMode/StoryModeCommon.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

namespace unification_ui_test {
namespace {

using lobby_ui_test::HubAccount;

// An unknown id gives a static empty row, so the returned reference stays valid after the call and
// its goal and name can be read without a null check.
const _CONQUEST_DATA& Region(int id) {
    static const _CONQUEST_DATA none;
    const auto* table = DataManager::Instance()->GetTable<ConquestData>("conquest");
    const _CONQUEST_DATA* row = StoryMode::RowById(table, id);
    return row != nullptr ? *row : none;
}

// The id must be in the lord table, since the row is used without a null check; the tests pass id
// 1.
std::string LordName(int uniqueId) {
    const _LORD_DATA* lord = DataManager::Instance()->GetTable<LordData>("lord")->GetData(uniqueId, 1);
    return lord->name;
}

std::string GeneralName(int id) {
    return DataManager::Instance()->GetTable<GeneralData>("general")->GetData(id)->name;
}

class UnificationPopupTest : public lobby_ui_test::LobbyHubTest {
public:
    // Region 2 is stored at 1, so the popup that the hub opens by itself has a progress other than
    // 0 to show.
    void SetUp() override {
        LobbyHubTest::SetUp();
        if (HasFatalFailure()) return;
        testsupport::TestAccount account = HubAccount();
        Replies::PairEntry entry;
        entry.first = 2;  // region 2 reached 1 of its goal
        entry.second = 1;
        account.unification = {entry};
        LogIn(account);
        if (HasFatalFailure()) return;
        EnterIdleLobby();
    }
    // A popup over the hub, its opening timeline over.
    LobbyDadivedPopup* Open(int region, int progress, bool completed, bool blocked = false) {
        LobbyDadivedPopup* popup = LobbyDadivedPopup::Load(hub_);
        EXPECT_NE(popup, nullptr);
        if (popup == nullptr) return nullptr;
        // The form and the tap rule are set before the popup joins the hub, so it never appears
        // there unfilled.
        popup->Set(region, progress, false, completed, false);
        popup->SetTapCloseBlocked(blocked);
        hub_->addChild(popup, 50);
        // Waits until the opening timeline is over, because input such as OK is ignored while it
        // runs and a tap made too early would be lost.
        EXPECT_TRUE(Frames([popup] { return !popup->IsAnimating(); }));
        return popup;
    }
    static bool Shown(const engine::Node* node) { return engine::testing::EngineHarness::isShown(node); }
    static std::string TextOf(engine::Node* node) {
        auto* label = dynamic_cast<engine::Label*>(node);
        return label != nullptr ? label->getString() : std::string("<no label>");
    }
    // A tap on the screen away from the OK button.
    void TapElsewhere() { harness_.tap(engine::Vec2(40.0f, 240.0f)); }
};

TEST_F(UnificationPopupTest, TheHubsRecommendedMissionShowsTheRegionAndClosesOnATapElsewhere) {
    // Goes through the hub and not through Load, so it covers the hub's own path: choosing the
    // popup, passing the account's progress and holding it.
    hub_->SetRecommendUnificationMission(2);
    ASSERT_TRUE(
        Frames([this] { return hub_->GetHeldPopUp(LobbyUI::LobbyPopup::UnificationMission) != nullptr; }));
    // The hub hands out its held popup under a general type. The cast proves that it is the real
    // mission popup, and a null result is caught by the next assertion.
    auto* popup =
        dynamic_cast<LobbyDadivedPopup*>(hub_->GetHeldPopUp(LobbyUI::LobbyPopup::UnificationMission));
    ASSERT_NE(popup, nullptr) << "the hub opens the mission popup, not a stand-in";
    EXPECT_EQ(popup->getParent(), hub_);
    const _CONQUEST_DATA& row = Region(2);
    const std::string name = row.name;
    EXPECT_EQ(TextOf(popup->GetNode("_tFortressName")), name);
    EXPECT_EQ(TextOf(popup->GetNode("_tRegionComplete")), "Region: " + name);
    EXPECT_EQ(TextOf(popup->GetNode("_tProgress")), "1 / " + std::to_string(row.goal));
    EXPECT_EQ(TextOf(popup->GetNode("_tDescription")), LobbyDadivedPopup::MissionText(row));
    // The line above compares the label with the same function that fills it, so two empty texts
    // would match. This check rules that out.
    EXPECT_FALSE(LobbyDadivedPopup::MissionText(row).empty());
    EXPECT_TRUE(Shown(popup->GetNode("_nDoChallenge"))) << "the challenge note shows from the lobby";
    // The bar is scaled by progress over goal, here 1 over the row's goal.
    EXPECT_FLOAT_EQ(popup->GetNode("_layerGradientProgress")->getScaleX(),
                    1.0f / static_cast<float>(row.goal));
    // The test takes its own reference, because the hub drops the popup on closing and the parent
    // and reference count are still read after that.
    popup->retain();
    ASSERT_TRUE(Frames([popup] { return !popup->IsAnimating(); }));
    TapElsewhere();
    ASSERT_TRUE(
        Frames([this] { return hub_->GetHeldPopUp(LobbyUI::LobbyPopup::UnificationMission) == nullptr; }));
    EXPECT_EQ(popup->getParent(), nullptr);
    // The one reference left is the test's own, so the hub and its held slot have both let go. The
    // release below gives up that last one, and the popup must not be used after it.
    EXPECT_EQ(popup->getReferenceCount(), 1u) << "the hub let it go";
    popup->release();
    EXPECT_EQ(hub_->GetPopupKind(), LobbyUI::LobbyPopup::None);
    FramesFor(0.2);
    // The hub has to take input again once the popup is gone; a button still disabled here would
    // mean the lobby stayed locked behind it.
    EXPECT_TRUE(Button("_btnShop")->isEnabled());
}

TEST_F(UnificationPopupTest, TheMissionTextFollowsTheKindTheActorAndThePromotedColumn) {
    // Both ids must exist in the tables, as their names are read from there to complete the
    // expected texts.
    const int lord = 1, general = 2;
    struct Case {
        int kind;
        int actor;  // 0 lord, 1 general
        bool promoted;
        std::string expected;  // %N stands for the actor's name
    };
    // Numbers 2, 4 and 6 in columns 5-7; goal 3.
    const std::vector<Case> cases = {
        {0, 0, false, "Win 2 to 4 player games with %N: 3 times"},
        {0, 1, false, "Win 2 to 4 player games with %N: 3 times"},
        {1, 1, true, "Take fortresses with promoted %N: 3 times"},
        {1, 0, false, "Take 6 fortresses with %N: 3 times"},
        {2, 1, false, "Hold 6 key fortresses with %N: 3 times"},
        {2, 0, false, "Hold key fortresses in 2 to 4 player games with %N: 3 times"},
        {3, 1, false, "Bankrupt 6 rivals with %N: 3 times"},
        {3, 0, false, "Bankrupt rivals in 2 to 4 player games with %N: 3 times"},
        {4, 1, false, "Take 6 royal fortresses with %N: 3 times"},
        {4, 0, false, "Take the royal fortress in 2 to 4 player games with %N: 3 times"},
        {5, 1, false, "Hold 6 rows of three fortresses with %N: 3 times"},
        {5, 0, false, "Hold three fortresses in a row in 2 to 4 player games with %N: 3 times"},
        {6, 0, true, "Win 6 duels with %N: 3 times"},
        {7, 1, true, "Defend 6 fortresses with %N: 3 times"},
        {-1, 0, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "kind " << c.kind << " actor " << c.actor << " promoted " << c.promoted);
        // The row is built by hand and not read from the table, so the kinds and actors can be
        // combined freely and a change of the game data does not touch the expected texts.
        _CONQUEST_DATA row;
        row.missionType = c.kind;
        row.actorType = c.actor;
        row.actorId = c.actor == 0 ? lord : general;
        // In these cases the flag changes the wording for kind 1 with a general only. Kinds 6 and
        // 7 are run with it set and their texts do not mention a promotion.
        row.flag8 = c.promoted;
        // Three different numbers show which column a text uses. The first two are the range of
        // players, as in "2 to 4 player games", and the third is the count, as in "Take 6
        // fortresses". The goal of 3 ends up in "3 times".
        row.missionValue[0] = 2;
        row.missionValue[1] = 4;
        row.missionValue[2] = 6;
        row.goal = 3;
        std::string expected = c.expected;
        // The unknown kind -1 expects an empty text without a placeholder. The find then gives
        // npos, and calling replace with that position would throw, hence the check.
        const std::size_t at = expected.find("%N");
        if (at != std::string::npos)
            expected.replace(at, 2, c.actor == 0 ? LordName(lord) : GeneralName(general));
        EXPECT_EQ(LobbyDadivedPopup::MissionText(row), expected);
    }
}

TEST_F(UnificationPopupTest, TheRewardShowsItsKindAndACountOnlyFromTwo) {
    // The cube's picture and name are expected from its own row, so the test follows the table.
    const auto* cubes = DataManager::Instance()->GetTable<CubeData>("cube");
    const _CUBE_DATA* cube = StoryMode::RowById(cubes, 1);
    ASSERT_NE(cube, nullptr);
    struct Case {
        int kind, id, amount;
        bool second;       // from the second set
        const char* node;  // the reward node shown, or null
        bool count;
        std::string frame;  // the reward picture, when an item
    };
    // Kind 10 shows the border of the count: hidden for 1, "x2" for 2. Kind 7 shows no count even
    // for 5, but the cube's name instead. The unknown kind -1 has no reward node, and yet its
    // amount of 4 still shows as "x4".
    const std::vector<Case> cases = {
        {10, 0, 1, false, "_nReward", false, "icon_reward_pill.png"},
        {10, 0, 2, false, "_nReward", true, "icon_reward_pill.png"},
        {11, 0, 3, true, "_nReward", true, "icon_reward_flag.png"},
        {13, 0, 1, true, "_nReward", false, "icon_reward_glaze.png"},
        {7, 1, 5, false, "_nReward", false, cube->image},
        {0, 1, 1, false, "_nCardReward", false, ""},
        {-1, 0, 4, false, nullptr, true, ""},
    };
    // One popup serves all the cases in turn, so SetReward must also hide what the case before it
    // had shown: the cube's name after kind 7, for example, or the card after kind 0.
    LobbyDadivedPopup* popup = Open(1, 0, false);
    ASSERT_NE(popup, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " amount " << c.amount);
        _CONQUEST_DATA row;
        // The set not asked for holds something else, to show which set is read.
        row.rewardType = c.second ? 11 : c.kind;
        // The unused set is given kind 11 and amount 9. If the wrong set were read, the picture or
        // the count would differ, as in the last pill case, where "x9" would show and not "x2".
        row.rewardId = c.second ? 0 : c.id;
        row.rewardAmount = c.second ? 9 : c.amount;
        row.reward2Type = c.second ? c.kind : 11;
        row.reward2Id = c.second ? c.id : 0;
        row.reward2Amount = c.second ? c.amount : 9;
        popup->SetReward(row, c.second);
        // When no node is expected, c.node is null and both nodes must be hidden. The null test
        // has to come first, since a std::string must not be made from a null pointer.
        for (const char* node : {"_nReward", "_nCardReward"})
            EXPECT_EQ(Shown(popup->GetNode(node)), c.node != nullptr && std::string(node) == c.node) << node;
        EXPECT_EQ(popup->GetNode("_vRewardValue")->isVisible(), c.count);
        if (c.count) {
            EXPECT_EQ(TextOf(popup->GetNode("_vRewardValue")), "x" + std::to_string(c.amount));
        }
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the shown frame name begins with the expected one.
        if (!c.frame.empty()) {
            // The table may name the frame without its ".png".
            EXPECT_EQ(dynamic_cast<engine::Sprite*>(popup->GetNode("_sReward"))
                          ->getDisplayFrameName()
                          .rfind(c.frame, 0),
                      0u);
        }
        EXPECT_EQ(popup->GetNode("_nCubeName")->isVisible(), c.kind == 7);
        if (c.kind == 7) {
            EXPECT_EQ(TextOf(popup->GetNode("_tCubeName")), cube->name);
        }
        if (c.kind == 0) {
            EXPECT_EQ(TextOf(popup->GetNode("_cardNameLabel")),
                      DataManager::Instance()->GetTable<LordData>("lord")->GetData(1)->name);
        }
    }
}

// A tap beside the button closes the plain form only. The completed form and the blocked form must
// survive it and then close by OK, so the player has to confirm those.
TEST_F(UnificationPopupTest, TheCloseRulesOfThePlainTheCompletedAndTheBlockedForms) {
    struct Case {
        const char* name;
        bool completed, blocked;
        bool closedByTap;
    };
    for (const Case& c : std::vector<Case>{{"plain", false, false, true},
                                           {"completed", true, false, false},
                                           {"tap-close blocked", false, true, false}}) {
        SCOPED_TRACE(c.name);
        LobbyDadivedPopup* popup = Open(3, 1, c.completed, c.blocked);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->IsCompletedForm(), c.completed);
        // Open has already waited for the timeline, so a form that stays open here does so by its
        // rule and not because input was still ignored.
        TapElsewhere();
        FramesFor(0.05);
        EXPECT_EQ(popup->IsClosed(), c.closedByTap);
        EXPECT_EQ(popup->isVisible(), !c.closedByTap);
        if (!c.closedByTap) {
            Tap(popup->GetOkButton());
            FramesFor(0.05);
            EXPECT_TRUE(popup->IsClosed()) << "OK closes every form";
            EXPECT_FALSE(popup->isVisible());
        }
        // Closing hides the popup without taking it off the hub here, so it is removed before the
        // next form is opened on top.
        popup->removeFromParent();
    }
}

TEST_F(UnificationPopupTest, OkIsIgnoredWhileTheTimelineRunsAndTheBackKeyActsAsOk) {
    // Loaded by hand, because Open would wait for the very timeline that this test needs to catch
    // running.
    LobbyDadivedPopup* popup = LobbyDadivedPopup::Load(hub_);
    ASSERT_NE(popup, nullptr);
    popup->Set(4, 0, false, true, false);
    hub_->addChild(popup, 50);
    ASSERT_TRUE(popup->IsAnimating()) << "the complete timeline runs";
    // The handler is called directly, so the refusal is shown to lie in the popup itself and not
    // in a button that happens to be disabled.
    popup->onBtn_ok(nullptr, engine::control_event::kTouchUpInside);
    EXPECT_FALSE(popup->IsClosed());
    // The same popup must close after the timeline ends, which shows that the early OK was dropped
    // and did no lasting harm.
    ASSERT_TRUE(Frames([popup] { return !popup->IsAnimating(); }));
    EXPECT_EQ(TextOf(popup->GetNode("_tProgress")), "0 / " + std::to_string(Region(4).goal));
    EXPECT_FALSE(popup->GetNode("_layerGradientProgress")->isVisible()) << "no bar at progress 0";
    // The back key stands in for OK here on the completed form, which a tap elsewhere does not
    // close.
    harness_.backKey();
    FramesFor(0.05);
    EXPECT_TRUE(popup->IsClosed());
    popup->removeFromParent();
}

}  // namespace
}  // namespace unification_ui_test
