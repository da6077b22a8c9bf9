// The general-card widget over the signed-in account: which cards show rage stats, what a press reports
// for each kind of list, and the compose preview of another level.
#include "Common/Classes/Game/UI/Card/General/CardPagesFixture.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Sprites/Sprite.h"

namespace cards_ui_test {
namespace {

class CardGeneralTest : public CardPagesTest {
public:
    // A card shown on the hub, so that touches reach it.
    CardGeneral* Card(int order, int uid, int style) {
        CardGeneral* card = CardGeneral::Create(hub_);
        if (card == nullptr) return nullptr;
        card->setPosition(engine::Vec2(400, 240));
        hub_->addChild(card, 1000);
        card->SetGeneralCard(order, uid, style);
        return card;
    }
};

// Rage stats only for a card with a position in a deck style (0 or 5), of the lord's nation, below the
// lord's three rage slots; every other card shows the normal columns with the class and level additions.
TEST_F(CardGeneralTest, RageStatsFollowOrderStyleNationAndTheRageCount) {
    struct Case {
        int order;
        int uid;
        int style;
        bool rage;
        const char* hp;
        const char* str;
        const char* intel;
    };
    // General 1 (class 1, level 10: +19 HP, +9, +9): normal 102/82/43, rage 122/92/47.
    // General 13 (class 3, level 5: +11, +4, +4): normal 108/60/74, rage 128/70/78.
    // General 2 (class 1, level 1: +1, 0, 0) is of nation 2.
    const Case cases[] = {
        {0, 2001, CARDSTYLE_DECK, true, "141", "101", "56"},
        {0, 2001, CARDSTYLE_LORD_INFO, true, "141", "101", "56"},
        {-1, 2001, CARDSTYLE_DECK, false, "121", "91", "52"},
        {-1, 2001, CARDSTYLE_LORD_INFO, false, "121", "91", "52"},
        {0, 2001, CARDSTYLE_DECK_LIST, false, "121", "91", "52"},
        {0, 2001, CARDSTYLE_TARGET, false, "121", "91", "52"},
        {0, 2001, CARDSTYLE_MATERIAL, false, "121", "91", "52"},
        {0, 2001, CARDSTYLE_SELL, false, "121", "91", "52"},
        {0, 2001, CARDSTYLE_CARD_REVEAL, false, "121", "91", "52"},
        {2, 2004, CARDSTYLE_DECK, true, "139", "74", "82"},
        {3, 2004, CARDSTYLE_DECK, false, "119", "64", "78"},
        {0, 2003, CARDSTYLE_DECK, false, "110", "43", "98"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("order " + std::to_string(c.order) + " card " + std::to_string(c.uid) + " style " +
                     std::to_string(c.style));
        CardGeneral* card = Card(c.order, c.uid, c.style);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->IsRage(), c.rage);
        EXPECT_EQ(Text(card->GetHpLabel()), c.hp);
        EXPECT_EQ(Text(card->GetStrLabel()), c.str);
        EXPECT_EQ(Text(card->GetIntLabel()), c.intel);
        const engine::Color3B name = card->GetNameLabel()->getColor();
        EXPECT_EQ(name.b, c.rage ? 0 : 255) << "gold name for a rage card, white otherwise";
        EXPECT_EQ(engine::testing::displayedFrameName(card->GetFrameSprite()),
                  c.rage ? "card_general_frame.png" : "card_general_frame_1.png");
        EXPECT_FALSE(card->IsFrameShown());
        EXPECT_FALSE(card->IsBattleShown());
        EXPECT_FALSE(card->GetIsStuffCheckBox());
        EXPECT_EQ(card->GetInventoryId(), c.uid);
        EXPECT_EQ(card->GetOrder(), c.order);
        card->removeFromParentAndCleanup(true);
    }
}

// A press reports 51 + style for the list styles and nothing for the popup's deck and the reveal, nor
// without a target.
TEST_F(CardGeneralTest, APressReportsTheCodeOfItsListAndTheSilentStylesReportNothing) {
    for (int style = CARDSTYLE_DECK; style <= CARDSTYLE_CARD_REVEAL; ++style) {
        SCOPED_TRACE("style " + std::to_string(style));
        Presses presses;
        CardGeneral* card = Card(1, 2002, style);
        ASSERT_NE(card, nullptr);
        card->SetCallbackTarget(&presses);
        TapCard(card);
        if (style <= CARDSTYLE_SELL) {
            ASSERT_EQ(presses.codes.size(), 1u);
            EXPECT_EQ(presses.codes[0], 51 + style);
            EXPECT_EQ(presses.objects[0], card);
        } else {
            EXPECT_TRUE(presses.codes.empty());
        }
        // Off: the press does nothing.
        card->SetButtonEnable(false);
        TapCard(card);
        EXPECT_EQ(presses.codes.size(), style <= CARDSTYLE_SELL ? 1u : 0u);
        card->SetButtonEnable(true);
        card->SetCallbackTarget(nullptr);
        TapCard(card);  // no target: nothing to tell, nothing breaks
        card->removeFromParentAndCleanup(true);
    }
}

// The compose preview: nothing on a fresh widget; on a rage card the normal columns plus the target
// level's additions, the level label kept at the card's own level.
TEST_F(CardGeneralTest, TheLevelPreviewShowsTheNormalColumnsAtTheTargetLevel) {
    CardGeneral* fresh = CardGeneral::Create(hub_);
    ASSERT_NE(fresh, nullptr);
    hub_->addChild(fresh);
    fresh->SetTargetLevel(5);
    EXPECT_EQ(Text(fresh->GetHpLabel()), "");
    EXPECT_EQ(Text(fresh->GetLevelLabel()), "");

    CardGeneral* card = Card(0, 2002, CARDSTYLE_DECK);  // general 5, class 2, level 3, a rage card
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(card->IsRage());
    // General 5: normal 104/49/87. Class 2 at level 7 adds 2 * 6 + 2 = 14 HP, 6 and 6.
    card->SetTargetLevel(7);
    EXPECT_EQ(Text(card->GetHpLabel()), "118");
    EXPECT_EQ(Text(card->GetStrLabel()), "55");
    EXPECT_EQ(Text(card->GetIntLabel()), "93");
    EXPECT_EQ(Text(card->GetLevelLabel()), "3");
    EXPECT_EQ(engine::testing::displayedFrameName(card->GetFrameSprite()), "card_general_frame.png")
        << "the frame stays as it was";
}

// A timeline shows the effect layer and hides the check box until it ends, on a later frame.
TEST_F(CardGeneralTest, ATimelineRunsUntilItsEndAndHidesTheCheckBox) {
    for (const char* timeline : {CardGeneral::kComposeTimeline, CardGeneral::kSellTimeline}) {
        SCOPED_TRACE(timeline);
        CardGeneral* card = Card(-1, 2007, CARDSTYLE_MATERIAL);
        ASSERT_NE(card, nullptr);
        card->SetStuffCheckBox(true);
        ASSERT_TRUE(card->GetIsStuffCheckBox());
        card->RunAnimation(timeline);
        EXPECT_TRUE(card->IsAnimationRunning());
        EXPECT_FALSE(card->GetIsStuffCheckBox());
        EXPECT_TRUE(Frames([card] { return !card->IsAnimationRunning(); }, std::chrono::milliseconds(3000)));
        card->removeFromParentAndCleanup(true);
    }
}

}  // namespace
}  // namespace cards_ui_test
