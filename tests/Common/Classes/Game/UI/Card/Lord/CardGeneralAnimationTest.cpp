// The general card-draw reveal, stepped frame by frame over the lobby service's newly gained generals:
// the class that picks a card's timeline, the spread of several, a card gone from the list counted as
// revealed, the slot maker, and the closing touch reported once.
#include "Common/Classes/Game/UI/Card/General/CardGeneralAnimation.h"

#include <gtest/gtest.h>

#include "Common/Classes/Game/Scene/GameResourceLoader.h"
#include "Common/Classes/Game/UI/Lobby/LobbyServices.h"
#include "Common/Classes/Game/UI/UITestSupport.h"
#include "Common/Classes/Network/GameLobby.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Sprites/SpriteTesting.h"

namespace {

using Timelines = std::vector<std::string>;

// The reveal reads its cards from the lobby's gainedGenerals map, not from arguments, so a test
// first calls Gain for each card, then Start to load the reveal onto layer_ and begin it, then
// RunToEnd to step frames until it reports its end. The map and the slot card maker are reached
// through static calls and do not belong to the fixture, which is why they are reset here and not
// left to the next test.
class CardGeneralAnimationTest : public ui_test::ScreenTest {
public:
    void SetUp() override {
        ScreenTest::SetUp();
        GameResourceLoader::LoadInterfaceAtlases();
        lobby().gainedGenerals.clear();
    }
    void TearDown() override {
        lobby().gainedGenerals.clear();
        // The maker test installs a lambda holding a reference to a local vector. Left installed,
        // it would write into a dead vector at the next reveal.
        CardGeneralAnimation::SetSlotCardMaker(nullptr);
        ScreenTest::TearDown();
    }
    static GameLobby& lobby() { return LobbyServices::Get()->GetLobby(); }
    // The uid is both the map key and the card's own id, so a second Gain with the same uid
    // replaces the first card. The class travels in the record's grade field.
    static void Gain(std::int32_t uid, int generalId, int generalClass, int level) {
        auto card = std::make_shared<_InvenGeneralCardInfo>();
        card->uid = uid;
        card->generalId = static_cast<std::uint16_t>(generalId);
        card->grade = static_cast<std::uint8_t>(generalClass);
        card->level = static_cast<std::uint8_t>(level);
        lobby().gainedGenerals[uid] = card;
    }
    // A failed load is recorded as a failure and also returned as null, so callers assert on the
    // result before they use it.
    CardGeneralAnimation* Start(int count = 0) {
        CardGeneralAnimation* reveal = CardGeneralAnimation::Load(layer_);
        EXPECT_NE(reveal, nullptr);
        if (reveal == nullptr) return nullptr;
        layer_->addChild(reveal, 10000);
        reveal->InitCardAni(count);
        return reveal;
    }
    bool RunToEnd(CardGeneralAnimation* reveal) {
        // The cap of 600 steps turns a reveal that never ends into a false result instead of a
        // hang.
        for (int i = 0; i < 600 && !reveal->IsFinished(); ++i)
            harness_.step();
        // Runs on past the end, so that a timeline started too late would still show up in
        // GetTimelines.
        harness_.stepSeconds(1.0f);
        return reveal->IsFinished();
    }
};

TEST_F(CardGeneralAnimationTest, EachClassRunsItsTimelineAndSeveralEndInTheSpread) {
    struct Case {
        std::vector<int> classes;
        Timelines timelines;
    };
    // Classes 1, 2 and 3 give one Cardstart, then CardopenBC, CardopenA and CardopenA, and
    // Cardopen10 last because more than one card was drawn. A single card stops after its own
    // opening.
    const Case cases[] = {
        {{1}, {"Cardstart", "CardopenBC"}},
        {{2}, {"Cardstart", "CardopenA"}},  // class B takes the high timeline
        {{4}, {"Cardstart", "CardopenA"}},
        {{1, 2, 3}, {"Cardstart", "CardopenBC", "CardopenA", "CardopenA", "Cardopen10"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.classes.size()) + " cards from class " +
                     std::to_string(c.classes.front()));
        lobby().gainedGenerals.clear();
        // The uids rise with k, so gain order and uid order agree and the expected timelines hold
        // for either.
        for (std::size_t k = 0; k < c.classes.size(); ++k)
            Gain(static_cast<std::int32_t>(3000 + k), 10 + static_cast<int>(k), c.classes[k], 3);
        CardGeneralAnimation* reveal = Start();
        ASSERT_NE(reveal, nullptr);
        EXPECT_TRUE(reveal->GetUnboundMembers().empty());
        EXPECT_EQ(reveal->GetCloseButton()->isVisible(), c.classes.size() > 1);
        ASSERT_TRUE(RunToEnd(reveal));
        EXPECT_EQ(reveal->GetTimelines(), c.timelines);
        EXPECT_EQ(reveal->GetMember("_nCard10")->isVisible(), c.classes.size() > 1);
        // The cases share one layer, so the finished reveal leaves it before the next one starts.
        // The pointer is not used after this.
        reveal->removeFromParentAndCleanup(true);
    }
}

TEST_F(CardGeneralAnimationTest, ACardGoneFromTheListCountsAsRevealedAndTheSlotsTakeTheMakersCards) {
    Gain(3001, 10, 1, 1);
    Gain(3002, 11, 2, 1);
    std::vector<int> made;
    CardGeneralAnimation::SetSlotCardMaker([&made](engine::Node*, int uid) -> engine::Node* {
        made.push_back(uid);
        return engine::Node::create();
    });
    CardGeneralAnimation* reveal = Start(2);
    ASSERT_NE(reveal, nullptr);
    EXPECT_EQ(made, (std::vector<int>{3001, 3002}));
    EXPECT_EQ(reveal->GetSlot(1)->getChildrenCount(), 1u);
    EXPECT_EQ(engine::testing::labelText(reveal->GetMember("_sCount")), "x2");
    // The slots are already made, but no frame has been stepped. Card 3001 therefore adds no
    // opening, 3002 of class 2 adds CardopenA, and the spread still follows.
    lobby().gainedGenerals.erase(3001);  // emptied by another purchase before its turn
    ASSERT_TRUE(RunToEnd(reveal));
    EXPECT_EQ(reveal->GetTimelines(), (Timelines{"Cardstart", "CardopenA", "Cardopen10"}));
}

TEST_F(CardGeneralAnimationTest, TheClosingTouchIsReportedOnceAfterTheEnd) {
    Gain(3001, 10, 1, 1);
    struct Target : CallbackInterface {
        void Callback(CallbackType code, engine::Ref*) override { codes.push_back(code); }
        std::vector<int> codes;
    } target;
    CardGeneralAnimation* reveal = Start();
    ASSERT_NE(reveal, nullptr);
    reveal->SetCallbackTarget(&target);
    harness_.tap(engine::Vec2(400, 240));
    EXPECT_TRUE(target.codes.empty()) << "not taken before the end";
    ASSERT_TRUE(RunToEnd(reveal));
    // The closing touch takes the reveal off its parent, which may drop the last reference. This
    // one keeps it alive for the second tap and the getParent check, and the release below gives
    // it back.
    reveal->retain();
    harness_.tap(engine::Vec2(400, 240));
    harness_.tap(engine::Vec2(400, 240));
    EXPECT_EQ(target.codes, std::vector<int>{CardGeneralAnimation::kClosedCode});
    EXPECT_EQ(reveal->getParent(), nullptr);
    reveal->release();
}

}  // namespace
