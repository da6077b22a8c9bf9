// The lord card: the promotion mark by level, grade and material-only flag; what entering the stage
// clears; a press with touches off posts nothing; the level preview leaving the record alone; the size
// the pages lay their lists out with.
#include "Common/Classes/Game/UI/Card/Lord/CardLord.h"

#include <gtest/gtest.h>

#include "Common/Classes/Game/Scene/GameResourceLoader.h"
#include "Common/Classes/Game/UI/UITestSupport.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/SpriteTesting.h"

namespace {

// Cards are built straight from a record, without an account or a page. Card makes one with a
// fixed uid, a chosen lord and a chosen level, and the tests read back its labels, marks and
// notifications. The card is not on the stage until a test adds it to layer_, which matters
// because entering the stage resets part of its state.
class CardLordTest : public ui_test::ScreenTest {
public:
    void SetUp() override {
        ScreenTest::SetUp();
        GameResourceLoader::LoadInterfaceAtlases();
    }
    // The uid is always 900, so cards made here differ only in lord and level. Set copies the
    // values into the card's labels and marks, so it must run before those are read.
    CardLord* Card(int lordId, int level) {
        CardLord* card = CardLord::CreateCard(layer_);
        EXPECT_NE(card, nullptr);
        if (card == nullptr) return nullptr;
        _InvenLordCardInfo record;
        record.uid = 900;
        record.lordId = static_cast<std::uint16_t>(lordId);
        record.level = static_cast<std::uint8_t>(level);
        card->Set(record);
        return card;
    }
};

TEST_F(CardLordTest, EveryMemberOfTheShippedLayoutIsBound) {
    CardLord* card = CardLord::CreateCard(layer_);
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->GetUnboundMembers().empty());
    // A new card holds the default record.
    EXPECT_EQ(card->GetRecord().uid, 0);
    EXPECT_EQ(card->GetRecord().level, 1);
}

// The sample tables: grade 1 tops out at 20 and can be promoted, grade 5 (top 60) cannot; lord 61 is
// the material-only lord of grade 1.
TEST_F(CardLordTest, ThePromotionMarkShowsAtTheTopLevelOfAPromotableGradeOnly) {
    struct Case {
        int lordId;
        int level;
        bool mark;
    };
    // Each pair around a top level fixes the edge: lord 1 shows the mark at 20 but not at 19, lord
    // 7 at 30 but not at 29. Lord 61 is at its top too and still has no mark, as it is material
    // only, while its neighbour 62 gets one.
    const Case cases[] = {
        {1, 20, true},  {1, 19, false},  {7, 30, true},  {7, 29, false},
        {5, 60, false}, {61, 20, false}, {62, 30, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("lord " + std::to_string(c.lordId) + " level " + std::to_string(c.level));
        CardLord* card = Card(c.lordId, c.level);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->IsPromotionShown(), c.mark);
        EXPECT_EQ(engine::testing::labelText(card->GetLevelLabel()), std::to_string(c.level));
    }
}

TEST_F(CardLordTest, TheNameAndTheLevelColourFollowTheLord) {
    CardLord* low = Card(1, 3);
    CardLord* high = Card(5, 3);
    ASSERT_NE(low, nullptr);
    ASSERT_NE(high, nullptr);
    EXPECT_FALSE(engine::testing::labelText(low->GetNameLabel()).empty());
    // A name that still contains "lord_name" would be the text key itself, meaning that the lookup
    // found no text.
    EXPECT_EQ(engine::testing::labelText(low->GetNameLabel()).find("lord_name"), std::string::npos);
    EXPECT_EQ(low->GetLevelLabel()->getColor(), GetGradeColor(1));
    EXPECT_EQ(high->GetLevelLabel()->getColor(), GetGradeColor(5));
    // Without this the two colour checks above would also pass if every grade had the same colour.
    EXPECT_NE(GetGradeColor(1), GetGradeColor(5));
}

TEST_F(CardLordTest, EnteringTheStageClearsTheCheckMarkAndTheDimAndRedrawsTheTag) {
    CardLord* card = Card(2, 1);
    ASSERT_NE(card, nullptr);
    // All three are set while the card is still off the stage. Adding it clears the check mark and
    // the dim but keeps the state, whose tag is then drawn.
    card->SetCheckBoxVisible(true);
    card->SetDownLight(true);
    card->SetState(LORDCARD_LABEL_EQUIPED);
    layer_->addChild(card);
    EXPECT_FALSE(card->GetCheckBoxVisible());
    EXPECT_FALSE(card->IsDownLight());
    EXPECT_TRUE(card->GetMember("_sLabelEquiped")->isVisible());
    EXPECT_FALSE(card->GetMember("_sLabelSelected")->isVisible());
    EXPECT_EQ(engine::testing::labelText(card->GetMember("_tLabelEquiped")), "Leading");
    // The tags exclude each other: a new state hides the former tag as well as showing its own,
    // and NONE hides both.
    card->SetState(LORDCARD_LABEL_SELECTED);
    EXPECT_FALSE(card->GetMember("_sLabelEquiped")->isVisible());
    EXPECT_TRUE(card->GetMember("_sLabelSelected")->isVisible());
    card->SetState(LORDCARD_LABEL_NONE);
    EXPECT_FALSE(card->GetMember("_sLabelSelected")->isVisible());
    EXPECT_FALSE(card->GetMember("_sLabelEquiped")->isVisible());
}

TEST_F(CardLordTest, APressPostsTheCardOnlyWhileTouchesAreOn) {
    CardLord* card = Card(2, 1);
    ASSERT_NE(card, nullptr);
    card->setPosition(engine::Vec2(400, 240));
    layer_->addChild(card);
    // Taps the middle of the button in world space, so the helper follows the card wherever it is
    // placed. The card must be on the stage first.
    const auto tap = [&] {
        const engine::Size size = card->GetButton()->getContentSize();
        harness_.tap(card->GetButton()->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
    };
    tap();
    EXPECT_EQ(Posts(CardLord::kTouchNotification).size(), 1u);
    card->touchEnabled = false;
    tap();
    EXPECT_EQ(Posts(CardLord::kTouchNotification).size(), 1u);
    // Touches are switched on again so that the disabled button is the only thing left to stop the
    // press. The count staying at 1 then proves the second switch by itself.
    card->touchEnabled = true;
    card->SetButtonEnable(false);
    tap();
    EXPECT_EQ(Posts(CardLord::kTouchNotification).size(), 1u);
}

TEST_F(CardLordTest, TheLevelPreviewLeavesTheRecordAndTheSizeIsTheScaledFrame) {
    CardLord* card = Card(2, 4);
    ASSERT_NE(card, nullptr);
    // The preview changes only the label: it reads 9 while the record stays at level 4. Setting
    // the card's own record again brings the 4 back.
    card->SetTargetLevelUp(9);
    EXPECT_EQ(engine::testing::labelText(card->GetLevelLabel()), "9");
    EXPECT_EQ(card->GetRecord().level, 4);
    card->Set(card->GetRecord());
    EXPECT_EQ(engine::testing::labelText(card->GetLevelLabel()), "4");
    const engine::Size full = card->getContentSize();
    EXPECT_NEAR(full.width, 180.0f, 0.5f);
    EXPECT_NEAR(full.height, 250.0f, 0.5f);
    // The reported size follows the scale: 180 wide at full scale gives 90 at 0.5. Pages that lay
    // out cards from it need the scale set beforehand.
    card->setScale(0.5f);
    const engine::Size half = card->getContentSize();
    EXPECT_NEAR(half.width, 90.0f, 0.5f);
    EXPECT_NEAR(full.width, 180.0f, 0.5f) << "the first size is a copy";
}

TEST_F(CardLordTest, ALevelOneCardOfALord) {
    CardLord* card = Card(3, 7);
    ASSERT_NE(card, nullptr);
    // Replaces the whole record and not just the lord: the level falls from 7 to 1 and the uid
    // from 900 to 0, so the card no longer stands for one in the inventory.
    card->SetCardIndex(12);
    EXPECT_EQ(card->GetRecord().lordId, 12);
    EXPECT_EQ(card->GetRecord().level, 1);
    EXPECT_EQ(card->GetRecord().uid, 0);
    EXPECT_EQ(engine::testing::labelText(card->GetLevelLabel()), "1");
}

}  // namespace
