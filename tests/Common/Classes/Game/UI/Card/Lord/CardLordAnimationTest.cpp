// The lord card-draw reveal, stepped frame by frame: the timelines of one, three and ten cards and of a
// skip half-way, the grade that picks a card's timeline, the cap of ten, a lord the tables do not know,
// the count, the closing touch taken only after the last picture, and the shop locked meanwhile.
#include "Common/Classes/Game/UI/Card/Lord/CardLordAnimation.h"

#include <gtest/gtest.h>

#include "Common/Classes/Game/Scene/GameResourceLoader.h"
#include "Common/Classes/Game/UI/Card/Lord/CardLord.h"
#include "Common/Classes/Game/UI/UITestSupport.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Sprites/SpriteTesting.h"

namespace {

using Timelines = std::vector<std::string>;

// Here the reveal gets its lord ids directly through InitCardAni, so no account or lobby state has
// to be prepared. Start loads and begins a reveal on layer_, RunToEnd steps it to its last
// picture, and TapScreen touches the middle of the screen, which closes a finished reveal.
// GetTimelines is the record most tests compare: the names of the timelines in the order they were
// run.
class CardLordAnimationTest : public ui_test::ScreenTest {
public:
    void SetUp() override {
        ScreenTest::SetUp();
        GameResourceLoader::LoadInterfaceAtlases();
    }
    // The ids are revealed in the order given. The count is a separate figure for the label and
    // does not change how many cards are shown. Null comes back only after a failure has been
    // recorded.
    CardLordAnimation* Start(const std::vector<int>& ids, int count = 0) {
        CardLordAnimation* reveal = CardLordAnimation::Load(layer_);
        EXPECT_NE(reveal, nullptr);
        if (reveal == nullptr) return nullptr;
        layer_->addChild(reveal, 10000);
        reveal->InitCardAni(ids, count);
        return reveal;
    }
    // Frames until the reveal shows its last picture (at most ten seconds of game time).
    bool RunToEnd(CardLordAnimation* reveal) {
        // The loop leaves early once the reveal is finished. If the cap is reached first, the
        // return value is false and the caller's ASSERT_TRUE stops the test.
        for (int i = 0; i < 600 && !reveal->IsFinished(); ++i)
            harness_.step();
        harness_.stepSeconds(1.0f);  // the spread's own timeline over
        return reveal->IsFinished();
    }
    void TapScreen() { harness_.tap(engine::Vec2(400, 240)); }
};

TEST_F(CardLordAnimationTest, EveryMemberOfTheShippedLayoutIsBound) {
    CardLordAnimation* reveal = Start({1});
    ASSERT_NE(reveal, nullptr);
    EXPECT_TRUE(reveal->GetUnboundMembers().empty());
}

// Lords 1, 2 and 6 are of grades 1, 2 and 1; 3, 8 and 5 of grades 3, 3 and 5.
TEST_F(CardLordAnimationTest, EachCardRunsTheTimelineOfItsGradeAndSeveralEndInTheSpread) {
    struct Case {
        std::vector<int> ids;
        Timelines timelines;
        bool spread;
    };
    // Grades 1 and 2 open low, grades 3 and 5 open high. For {1, 8, 2} the grades are 1, 3 and 2,
    // hence low, high, low between Start and Open10. A lone card has no Open10.
    const Case cases[] = {
        {{1}, {"Start", "Open_LowGrade"}, false},
        {{2}, {"Start", "Open_LowGrade"}, false},
        {{3}, {"Start", "Open_HighGrade"}, false},
        {{5}, {"Start", "Open_HighGrade"}, false},
        {{1, 8, 2}, {"Start", "Open_LowGrade", "Open_HighGrade", "Open_LowGrade", "Open10"}, true},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
         {"Start", "Open_LowGrade", "Open_LowGrade", "Open_HighGrade", "Open_HighGrade", "Open_HighGrade",
          "Open_LowGrade", "Open_LowGrade", "Open_HighGrade", "Open_HighGrade", "Open_HighGrade", "Open10"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.ids.size()) + " cards from lord " + std::to_string(c.ids.front()));
        CardLordAnimation* reveal = Start(c.ids);
        ASSERT_NE(reveal, nullptr);
        // Checked before any frame is stepped: the skip button is there from two cards up. It is
        // expected to be gone again at the end, whatever the number of cards.
        EXPECT_EQ(reveal->GetSkipButton()->isVisible(), c.ids.size() > 1);
        ASSERT_TRUE(RunToEnd(reveal));
        EXPECT_EQ(reveal->GetTimelines(), c.timelines);
        EXPECT_EQ(reveal->GetMember("_nCard10")->isVisible(), c.spread);
        EXPECT_FALSE(reveal->GetSkipButton()->isVisible());
        // Slots are numbered from 1 while ids are indexed from 0, so id k sits in slot k + 1.
        // Single cards are covered too: their slot is filled even though the spread stays hidden.
        for (std::size_t k = 0; k < c.ids.size(); ++k) {
            ASSERT_EQ(reveal->GetSlot(static_cast<int>(k) + 1)->getChildrenCount(), 1u);
            auto* card =
                dynamic_cast<CardLord*>(reveal->GetSlot(static_cast<int>(k) + 1)->getChildren().front());
            ASSERT_NE(card, nullptr);
            EXPECT_EQ(card->GetRecord().lordId, c.ids[k]);
            EXPECT_EQ(card->GetRecord().level, 1);
            // The cards in the slots are for show only, so a touch on them must not act as a card
            // press.
            EXPECT_FALSE(card->IsButtonEnabled());
        }
        harness_.stepSeconds(1.0f);
        EXPECT_EQ(reveal->GetTimelines(), c.timelines) << "later frames run nothing more";
        reveal->removeFromParentAndCleanup(true);
    }
}

TEST_F(CardLordAnimationTest, SkippingHalfWayShowsTheSpreadAtOnce) {
    CardLordAnimation* reveal = Start({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    ASSERT_NE(reveal, nullptr);
    // Stops at the fourth card, far enough from both ends that a skip has cards left to pass over.
    for (int i = 0; i < 600 && reveal->GetRevealPosition() < 4; ++i)
        harness_.step();
    ASSERT_EQ(reveal->GetRevealPosition(), 4);
    const engine::Size size = reveal->GetSkipButton()->getContentSize();
    harness_.tap(reveal->GetSkipButton()->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
    EXPECT_TRUE(reveal->IsFinished());
    // The position jumps to the full count of ten, although only four cards had a timeline.
    EXPECT_EQ(reveal->GetRevealPosition(), 10);
    EXPECT_TRUE(reveal->GetMember("_nCard10")->isVisible());
    EXPECT_EQ(reveal->GetTimelines().back(), "Open10");
    const std::size_t run = reveal->GetTimelines().size();
    EXPECT_EQ(run, 6u) << "Start, four cards, the spread";
    // The fourth card's timeline was still under way at the skip. Its end must not start the fifth
    // card or a second spread, so the number of timelines has to stay at six.
    harness_.stepSeconds(3.0f);
    EXPECT_EQ(reveal->GetTimelines().size(), run) << "the card that was running ends without a sequel";
}

TEST_F(CardLordAnimationTest, MoreThanTenAreLeftOutAndAnUnknownLordCountsAsRevealed) {
    CardLordAnimation* capped = Start({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    ASSERT_NE(capped, nullptr);
    EXPECT_EQ(capped->GetIds().size(), 10u);
    ASSERT_TRUE(RunToEnd(capped));
    // Start, ten openings and Open10 make twelve. Had the two extra ids been kept, it would be
    // fourteen.
    EXPECT_EQ(capped->GetTimelines().size(), 12u);
    capped->removeFromParentAndCleanup(true);

    // With no record to pick a grade from, the card has no opening to wait for. The reveal must
    // still reach its end, or the player could never close it.
    CardLordAnimation* unknown = Start({9999});
    ASSERT_NE(unknown, nullptr);
    EXPECT_FALSE(unknown->GetSkipButton()->isVisible());
    ASSERT_TRUE(RunToEnd(unknown)) << "a single unknown card still ends";
    TapScreen();
    EXPECT_EQ(unknown->getParent(), nullptr);
    // The touch took the reveal off the layer, so the pointer is cleared to keep it from being
    // used again.
    unknown = nullptr;

    CardLordAnimation* mixed = Start({2, 9999, 3});
    ASSERT_NE(mixed, nullptr);
    ASSERT_TRUE(RunToEnd(mixed));
    // The unknown lord in the middle leaves no entry, and the cards on both sides keep their
    // order. The spread still comes, as three ids were given.
    EXPECT_EQ(mixed->GetTimelines(), (Timelines{"Start", "Open_LowGrade", "Open_HighGrade", "Open10"}));
}

TEST_F(CardLordAnimationTest, TheCountShowsOnlyWhenItIsNotZero) {
    CardLordAnimation* none = Start({1, 2});
    ASSERT_NE(none, nullptr);
    EXPECT_FALSE(none->GetMember("_nodeCount")->isVisible());
    // One id with a count of 3: the label follows the count, not the number of ids.
    CardLordAnimation* three = Start({1}, 3);
    ASSERT_NE(three, nullptr);
    EXPECT_TRUE(three->GetMember("_nodeCount")->isVisible());
    EXPECT_EQ(engine::testing::labelText(three->GetMember("_sCount")), "x3");
}

TEST_F(CardLordAnimationTest, OnlyATouchAfterTheLastPictureClosesItAndTheShopIsLockedMeanwhile) {
    CardLordAnimation* reveal = Start({1, 3});
    ASSERT_NE(reveal, nullptr);
    // Posted by the start itself, before any frame: "0" locks the shop's touches and the "1" sent
    // on closing frees them.
    EXPECT_EQ(Posts(CardLordAnimation::kShopTouchNotification), std::vector<std::string>{"0"});
    TapScreen();
    EXPECT_NE(reveal->getParent(), nullptr) << "not taken before the end";
    EXPECT_FALSE(reveal->IsClosed());
    ASSERT_TRUE(RunToEnd(reveal));
    // Closing removes the reveal from its parent, so a reference is held for the checks that
    // follow.
    reveal->retain();
    TapScreen();
    EXPECT_TRUE(reveal->IsClosed());
    EXPECT_EQ(reveal->getParent(), nullptr);
    EXPECT_EQ(Posts(CardLordAnimation::kShopTouchNotification), (std::vector<std::string>{"0", "1"}));
    // A touch after the close must not post a second unlock, so the list stays at two entries.
    TapScreen();
    EXPECT_EQ(Posts(CardLordAnimation::kShopTouchNotification).size(), 2u);
    reveal->release();
}

}  // namespace
