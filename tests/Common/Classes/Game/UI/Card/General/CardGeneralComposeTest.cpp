// The compose page opened from the hub by taps: the materials' experience, the expected level and its
// gauge wrap, the cost by the target's level, the questions, and the compose on the loopback lobby
// server with the same target chosen again at its new level.
#include "Common/Classes/Game/UI/Card/General/CardGeneralCompose.h"
#include "Common/Classes/Game/UI/Card/General/CardPagesFixture.h"
#include "Common/Classes/Game/UI/NoticePopUp/NoticePopUpUI.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Controls/ScrollView.h"

namespace cards_ui_test {
namespace {

class CardGeneralComposeTest : public CardPagesTest {
public:
    CardGeneralCompose* Open() {
        auto* page = OpenPage<CardGeneralCompose>(1);
        if (page == nullptr) return nullptr;
        EXPECT_TRUE(Frames([page] { return page->IsLoaded(); }));
        return page;
    }
    void Choose(CardGeneralCompose* page, int uid) {
        TapIn(dynamic_cast<engine::ScrollView*>(page->GetMember("_scrollGeneralList")),
              Find(page->GetListCards(), uid), true);
    }
    void Tick(CardGeneralCompose* page, int uid) {
        TapIn(dynamic_cast<engine::ScrollView*>(page->GetMember("_scrollStuffList")),
              Find(page->GetMaterials(), uid), false);
    }
    std::string Label(CardGeneralCompose* page, const std::string& name) const {
        return Text(dynamic_cast<engine::Label*>(page->GetMember(name)));
    }
};

// A class-1 card gives 100 at level 1 and 200 at level 6 (20 % a level above the first).
TEST_F(CardGeneralComposeTest, AMaterialGivesItsClassExperienceRaisedByItsLevel) {
    EXPECT_EQ(CardGeneralCompose::MaterialExp(1, 1), 100);
    EXPECT_EQ(CardGeneralCompose::MaterialExp(1, 6), 200);
    EXPECT_EQ(CardGeneralCompose::MaterialExp(1, 3), 140);
    EXPECT_EQ(CardGeneralCompose::MaterialExp(4, 25), 2320);
    CardGeneralCompose* page = Open();
    ASSERT_NE(page, nullptr);
    Choose(page, 2012);  // class 2, level 4, experience 420
    ASSERT_TRUE(page->HasTarget());
    EXPECT_FLOAT_EQ(page->GetExpectedExp(), 420.0f);
    // Every list card but the target is overlaid.
    for (CardGeneral* card : page->GetListCards())
        EXPECT_EQ(card->IsFrameShown(), card->GetInventoryId() != 2012) << card->GetInventoryId();
    Tick(page, 2009);  // class 1, level 1
    EXPECT_FLOAT_EQ(page->GetExpectedExp(), 520.0f);
    Tick(page, 2016);  // class 1, level 6
    EXPECT_FLOAT_EQ(page->GetExpectedExp(), 720.0f);
    EXPECT_EQ(page->GetMaterialCount(), 2);
    // Neither the target nor the deck's cards are material; every other card is.
    EXPECT_EQ(Find(page->GetMaterials(), 2012), nullptr);
    for (int uid = 2001; uid <= 2005; ++uid)
        EXPECT_EQ(Find(page->GetMaterials(), uid), nullptr) << uid;
    EXPECT_EQ(page->GetMaterials().size(), 21u);
}

// Ticking across a level wraps the gauge up, back down; reaching the top level shows its text and a
// full gauge, and one material less from there is the level below it without a wrap.
TEST_F(CardGeneralComposeTest, TheExpectedLevelWrapsTheGaugeOnlyWhenTheLevelChanges) {
    CardGeneralCompose* page = Open();
    ASSERT_NE(page, nullptr);
    Choose(page,
           2012);  // class 2: level 4 from 420, 5 from 600, 13 from 2760, 14 from 3120, top 15 from 3500
    FramesFor(0.6);
    struct Step {
        int uid;
        int level;
        bool wrap;
        bool up;
        const char* rate;
    };
    const Step steps[] = {
        {2009, 4, false, true, "55.56%"},     // 520
        {2010, 5, true, true, "10.00%"},      // 620
        {2010, 4, true, false, "55.56%"},     // untick: 520
        {2013, 13, true, true, ""},           // 2840
        {2006, 14, true, true, ""},           // 3120
        {2016, 14, false, true, ""},          // 3320
        {2008, 15, true, true, "Top level"},  // 3500
        {2008, 14, false, true, "52.63%"},    // untick: from the top to the level below, no wrap
    };
    for (const Step& s : steps) {
        SCOPED_TRACE("material " + std::to_string(s.uid));
        FramesFor(0.6);  // the gauge at rest
        Tick(page, s.uid);
        EXPECT_EQ(page->GetShownLevel(), s.level);
        EXPECT_EQ(page->IsWrapping(), s.wrap);
        if (s.wrap) {
            EXPECT_EQ(page->IsWrapUp(), s.up);
        }
        EXPECT_EQ(Label(page, "_tTargetCardLevel"), std::to_string(s.level));
        if (*s.rate != '\0') {
            EXPECT_EQ(Label(page, "_tValueExpectedLevelRate"), s.rate);
        }
    }
    EXPECT_TRUE(Frames([page] { return !page->IsGaugeMoving(); }, std::chrono::milliseconds(3000)));
}

// Each material costs the coin of the target's class and level: the same card costs 230 for a level-4
// target and 200 for a level-1 one of the same class.
TEST_F(CardGeneralComposeTest, TheCostFollowsTheTargetsLevel) {
    CardGeneralCompose* page = Open();
    ASSERT_NE(page, nullptr);
    Choose(page, 2012);
    Tick(page, 2009);
    EXPECT_EQ(page->GetCost(), 230);
    EXPECT_EQ(Label(page, "_tValueComposeCost"), "230");
    Tick(page, 2018);
    EXPECT_EQ(page->GetCost(), 460);
    Choose(page, 2017);  // class 2, level 1: the materials start again
    EXPECT_EQ(page->GetMaterialCount(), 0);
    EXPECT_EQ(page->GetCost(), 0);
    Tick(page, 2009);
    EXPECT_EQ(page->GetCost(), 200);
    // A card at its class's top level cannot be composed.
    Choose(page, 2006);
    EXPECT_FALSE(page->GetButton("_btnCompose")->isEnabled());
    // The filter drops the target and the materials.
    Choose(page, 2012);
    Tick(page, 2009);
    Tap(page->GetButton("_btnNational"));
    EXPECT_FALSE(page->HasTarget());
    EXPECT_EQ(page->GetMaterialCount(), 0);
    EXPECT_TRUE(page->GetMaterials().empty());
    EXPECT_FALSE(page->GetButton("_btnCompose")->isEnabled());
}

// Feeding a copy of the target's general asks first (cancel sends nothing); the compose then goes to
// the server, the materials leave the account and the same target is shown at its new level.
TEST_F(CardGeneralComposeTest, AComposeIsSentAndTheTargetShownAgainAtItsNewLevel) {
    CardGeneralCompose* page = Open();
    ASSERT_NE(page, nullptr);
    Tap(page->GetButton("_btnStr"));  // a sort kept across the compose
    Choose(page, 2007);               // general 1, class 1, level 3
    Tick(page, 2009);                 // general 1 again
    Tick(page, 2018);
    Tap(page->GetButton("_btnCompose"));
    NoticePopUpUI* warning = page->GetWarning();
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(Text(warning->GetDescriptionLabel()), "A card cannot be composed with itself.");
    Tap(warning->GetCancelButton());
    ASSERT_TRUE(Frames([page] { return page->GetState() == CardGeneralCompose::STATE_IDLE; }));
    EXPECT_EQ(Received(255), 0);
    EXPECT_EQ(page->GetMaterialCount(), 2);

    const std::uint32_t coin = account().userInfo.coin;
    Tap(page->GetButton("_btnCompose"));
    ASSERT_NE(page->GetWarning(), nullptr);
    Tap(page->GetWarning()->GetOkButton());
    ASSERT_TRUE(
        Frames([&] { return Received(255) == 1 && page->GetState() == CardGeneralCompose::STATE_IDLE; }));
    EXPECT_FALSE(account().GetGeneralCardInfo(2009));
    EXPECT_FALSE(account().GetGeneralCardInfo(2018));
    EXPECT_EQ(account().GetGeneralCardInfo(2007)->level, 4) << "the server's answer";
    EXPECT_EQ(account().userInfo.coin, coin - 200) << "the server's price";
    ASSERT_TRUE(page->HasTarget());
    EXPECT_EQ(page->GetTarget()->GetInventoryId(), 2007);
    EXPECT_EQ(Text(page->GetTarget()->GetLevelLabel()), "4") << "the target read again";
    EXPECT_EQ(page->GetMaterialCount(), 0);
    EXPECT_EQ(Find(page->GetMaterials(), 2009), nullptr);
    EXPECT_EQ(page->GetCurrentSort(), 2);
    EXPECT_EQ(Label(page, "_tCurrentCardCount"), "25");
}

// Too little coin: notice 21 and nothing sent; a refused compose: notice 20, target and ticks kept.
TEST_F(CardGeneralComposeTest, TooLittleCoinOrARefusalSendsNothingOrKeepsThePage) {
    CardGeneralCompose* page = Open();
    ASSERT_NE(page, nullptr);
    Choose(page, 2014);  // general 7, class 1, level 3: 120 a material
    Tick(page, 2018);
    account().userInfo.coin = 100;
    Tap(page->GetButton("_btnCompose"));
    auto notice = [page](int kind) {
        for (engine::Node* child : page->getChildren())
            if (auto* shown = dynamic_cast<NoticePopUpUI*>(child))
                if (shown->GetKind() == kind && !shown->IsClosed()) return shown;
        return static_cast<NoticePopUpUI*>(nullptr);
    };
    ASSERT_NE(notice(21), nullptr);
    Tap(notice(21)->GetCenterOkButton());
    FramesFor(0.2);
    EXPECT_EQ(Received(255), 0);
    account().userInfo.coin = 50000;
    server_.SetReplies(255, {lobby_ui_test::Failure()}, 1);
    Tap(page->GetButton("_btnCompose"));
    ASSERT_TRUE(
        Frames([&] { return Received(255) == 1 && page->GetState() == CardGeneralCompose::STATE_IDLE; }));
    EXPECT_NE(notice(20), nullptr);
    EXPECT_TRUE(page->HasTarget());
    EXPECT_TRUE(Find(page->GetMaterials(), 2018)->GetIsStuffCheckBox());
    EXPECT_TRUE(page->GetButton("_btnCompose")->isEnabled());
}

}  // namespace
}  // namespace cards_ui_test
