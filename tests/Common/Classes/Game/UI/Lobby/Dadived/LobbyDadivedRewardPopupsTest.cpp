// The unification reward popups over the hub: the reward alert for a cube, a chosen dice and a random
// dice, before and after every region is unified, closed by a touch anywhere or the back key; the
// all-unified popup's reward picture for each kind, its record line, and its OK.
#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Game/UI/Lobby/Dadived/LobbyDadivedRewardPopups.h"
#include "Common/Classes/Game/UI/Lobby/LobbyHubFixture.h"
#include "Common/Classes/Game/UI/Lobby/StoryMode/StoryModeCommon.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

namespace unification_ui_test {
namespace {

// The reward popups take their kind, id and record as arguments, so a plain login is enough and no
// unification data has to be prepared.
class UnificationRewardTest : public lobby_ui_test::LobbyHubTest {
public:
    void SetUp() override {
        LobbyHubTest::SetUp();
        if (HasFatalFailure()) return;
        LogIn();
        if (HasFatalFailure()) return;
        EnterIdleLobby();
    }
    static std::string TextOf(engine::Node* node) {
        auto* label = dynamic_cast<engine::Label*>(node);
        return label != nullptr ? label->getString() : std::string("<no label>");
    }
    // Like TextOf, a node of the wrong type gives a marker text, so a wrong layout shows up in the
    // failure message.
    static std::string FrameOf(engine::Node* node) {
        auto* sprite = dynamic_cast<engine::Sprite*>(node);
        return sprite != nullptr ? sprite->getDisplayFrameName() : std::string("<no sprite>");
    }
    static bool Shown(const engine::Node* node) { return engine::testing::EngineHarness::isShown(node); }
    // The lobby dice picture of a dice id, as the shop row names it.
    static std::string DicePicture(int dice) {
        // The picture is found by letting the shared helper fill a spare sprite, so the expected
        // name comes from the same lookup that the game uses.
        engine::Sprite* sprite = engine::Sprite::create();
        SetLobbyDiceImage(sprite, dice);
        return sprite->getDisplayFrameName();
    }
};

TEST_F(UnificationRewardTest, TheAlertShowsTheCubeTheDiceOrARandomDice) {
    const int dice = 2;
    // An empty name on both sides would make the later comparison pass without a picture, so the
    // dice must first be shown to have one.
    ASSERT_FALSE(DicePicture(dice).empty()) << "the sample shop sells dice 2";
    const _CUBE_DATA* cube = StoryMode::RowById(DataManager::Instance()->GetTable<CubeData>("cube"), 3);
    ASSERT_NE(cube, nullptr);
    struct Case {
        int kind, id;
        bool allClear;
        const char* shown;  // the reward node shown, or null
        bool random;
        std::string description;
    };
    const std::string after = "Every region is unified: this reward is yours.";
    // Id 0 of kind 12 stands for a random dice, while dice 2 has its own picture. Once all regions
    // are unified, the cube and the dice share one sentence. Kind 3 has no node in this alert; its
    // description is left empty because the check is skipped for it.
    const std::vector<Case> cases = {
        {7, 3, false, "_nRewardMoney", false, "Unify every region to win this reward cube."},
        {7, 3, true, "_nRewardMoney", false, after},
        {12, dice, false, "_nRewardDice", false, "Unify every region to win a dice."},
        {12, 0, true, "_nRewardDice", true, after},
        {3, 1, false, nullptr, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "kind " << c.kind << " id " << c.id << " all clear " << c.allClear);
        LobbyDadivedPopupAlert* alert = LobbyDadivedPopupAlert::Load(hub_);
        ASSERT_NE(alert, nullptr);
        // Filled before it is added to the hub, and a new alert is loaded for each case, so
        // nothing is carried over from the case before.
        alert->SetPopUp(c.kind, c.id, c.allClear);
        hub_->addChild(alert, 50);
        // All three reward nodes are checked in each case, so a second reward showing beside the
        // right one is caught as well.
        for (const char* node : {"_nRewardMoney", "_nRewardDice", "_nRewardCard"})
            EXPECT_EQ(Shown(alert->GetNode(node)), c.shown != nullptr && std::string(node) == c.shown)
                << node;
        EXPECT_FALSE(alert->GetNode("_vRewardMoneyValue")->isVisible());
        if (c.kind == 7) {
            // Only the start of the frame name is compared, so the table's image name may lack an
            // ending that the loaded frame has.
            EXPECT_EQ(FrameOf(alert->GetNode("_sRewardMoney")).rfind(cube->image, 0), 0u);
        }
        if (c.kind == 12) {
            // The random picture and the dice's own picture exclude each other, so the second
            // check is the reverse of the first.
            EXPECT_EQ(alert->GetNode("_sRewardDiceRandom")->isVisible(), c.random);
            EXPECT_EQ(alert->GetNode("_sRewardDice")->isVisible(), !c.random);
            if (!c.random) {
                EXPECT_EQ(FrameOf(alert->GetNode("_sRewardDice")), DicePicture(dice));
            }
        }
        if (c.shown != nullptr) {
            EXPECT_EQ(TextOf(alert->GetNode("_tDescription")), c.description);
        }
        alert->removeFromParent();
    }
}

TEST_F(UnificationRewardTest, ATouchAnywhereOrTheBackKeyClosesTheAlertOnce) {
    // A closed alert is hidden but still on the hub, so each round removes its own before the next
    // way of closing is tried on a new one.
    for (bool byBackKey : {false, true}) {
        SCOPED_TRACE(byBackKey ? "back key" : "touch");
        LobbyDadivedPopupAlert* alert = LobbyDadivedPopupAlert::Load(hub_);
        ASSERT_NE(alert, nullptr);
        alert->SetPopUp(12, 0, false);
        hub_->addChild(alert, 50);
        FramesFor(0.05);
        if (byBackKey)
            harness_.backKey();
        else
            harness_.tap(engine::Vec2(700.0f, 100.0f));  // outside its panel
        FramesFor(0.05);
        EXPECT_TRUE(alert->IsClosed());
        EXPECT_FALSE(alert->isVisible());
        alert->removeFromParent();
    }
}

// The kinds are numbered differently here than in the alert: 6 is the cube and 13 the dice, while
// 7, the alert's cube, shows neither picture.
TEST_F(UnificationRewardTest, TheAllUnifiedPopupShowsTheRewardOfItsKindAndTheRecord) {
    struct Case {
        int kind;
        bool cube, dice;
    };
    for (const Case& c : std::vector<Case>{{6, true, false}, {13, false, true}, {7, false, false}}) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind);
        LobbyDadivedEventWin* win = LobbyDadivedEventWin::Load(hub_);
        ASSERT_NE(win, nullptr);
        // The 2 is the reward's id for both kinds: it gives the cube frame ending in _02 and the
        // picture of dice 2. The last argument is the record, shown with thousands separators.
        win->Set(1, c.kind, 2, 1234567);
        hub_->addChild(win, 50);
        EXPECT_EQ(win->GetNode("_sRewardCube")->isVisible(), c.cube);
        EXPECT_EQ(win->GetNode("_sRewardDice")->isVisible(), c.dice);
        if (c.cube) {
            EXPECT_EQ(FrameOf(win->GetNode("_sRewardCube")), "icon_reward_cube_02.png");
        }
        if (c.dice) {
            EXPECT_EQ(FrameOf(win->GetNode("_sRewardDice")), DicePicture(2));
        }
        EXPECT_EQ(TextOf(win->GetNode("_tCompleteRank")), "Your record: 1,234,567");
        // The record is written to two labels, the front one and its backing, and both must hold
        // the same text or the line would look doubled.
        EXPECT_EQ(TextOf(win->GetNode("_tCompleteRankBack")), "Your record: 1,234,567");
        // The title is looked up by its key and not spelled out, so a change of wording does not
        // break the test.
        EXPECT_EQ(TextOf(win->GetNode("_tStaticCelebration")),
                  StoryMode::Text("ui_unification_complete_title"));
        Tap(win->GetOkButton());
        FramesFor(0.05);
        EXPECT_TRUE(win->IsClosed());
        EXPECT_FALSE(win->isVisible());
        win->removeFromParent();
    }
}

}  // namespace
}  // namespace unification_ui_test
