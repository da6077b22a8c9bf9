// The speech bubbles: ids, the layout read once per match, the delay, the auto-close timing and the
// end of the closing timeline on a later tick.
#include <gtest/gtest.h>

#include <cmath>

#include "Engine/Layout/LayoutAnimationManager.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"
#include "tests/Common/Classes/Effects/EffectsTestSupport.h"

namespace {

using effects_test::BoardFixture;
using engine::Vec2;

class SpeechManagerTest : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        piece_ = engine::Node::create();
        piece_->setPosition(Vec2(500, 100));
        world_->addChild(piece_);
    }
    engine::Node* piece_ = nullptr;
};

TEST_F(SpeechManagerTest, LayoutNamesByKind) {
    EXPECT_EQ(SpeechManager::LayoutName(ESpeechType::EStatus(0)), "InGameTextBubble");
    EXPECT_EQ(SpeechManager::LayoutName(ESpeechType::EStatus(1)), "Z_InGameTextBubble");
    EXPECT_EQ(SpeechManager::LayoutName(ESpeechType::EStatus(2)), "Z_InGameTextBubble");
    EXPECT_EQ(SpeechManager::LayoutName(ESpeechType::EStatus(7)), "InGameTextBubble");
}

TEST_F(SpeechManagerTest, TwoBubblesInOneFrameTakeConsecutiveIdsAndOneRead) {
    const int a = speeches()->Play(ESpeechType::Speech, "Hold the line!", piece_, true, 2.0f, 0.0f);
    const int b = speeches()->Play(ESpeechType::Speech, "Onward", piece_, true, 2.0f, 0.0f);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(speeches()->GetLayoutReads(), 1);
    for (int id : {a, b}) {
        Speech* speech = speeches()->GetRunning(id);
        ASSERT_NE(speech, nullptr);
        EXPECT_EQ(speech->GetRunningId(), id);
        EXPECT_EQ(speech->getParent(), screen_);
        EXPECT_EQ(speech->getZOrder(), 2);
        EXPECT_EQ(speech->GetOwner(), piece_);
        EXPECT_TRUE(speech->isVisible());
        EXPECT_EQ(speech->GetCurrentTimeline(), "TextBubbleStart");
        for (int q = 1; q <= 4; ++q)
            ASSERT_NE(speech->GetTextLabel(q), nullptr);
    }
    EXPECT_EQ(speeches()->GetRunning(a)->GetTextLabel(1)->getString(), "Hold the line!");
    EXPECT_EQ(speeches()->GetRunning(b)->GetTextLabel(4)->getString(), "Onward");
}

TEST_F(SpeechManagerTest, ADelayedBubbleStaysHiddenUntilTheDelayHasPassed) {
    const int id = speeches()->Play(ESpeechType::Speech, "Later", piece_, true, 1.0f, 0.5f);
    Speech* speech = speeches()->GetRunning(id);
    ASSERT_NE(speech, nullptr);
    EXPECT_FALSE(speech->isVisible());
    const int hidden = static_cast<int>(std::floor(0.5f / kFrame)) - 1;
    harness_.step(hidden);
    EXPECT_FALSE(speech->isVisible());
    EXPECT_TRUE(speech->IsWaiting());
    harness_.step(2);
    EXPECT_TRUE(speech->isVisible());
    EXPECT_EQ(speech->GetCurrentTimeline(), "TextBubbleStart");
}

TEST_F(SpeechManagerTest, ABubbleFollowsItsOwnerAndClosesAfterItsDuration) {
    const float duration = 1.0f;
    const int id = speeches()->Play(ESpeechType::Speech, "Hi", piece_, true, duration, 0.0f);
    Speech* speech = speeches()->GetRunning(id);
    ASSERT_NE(speech, nullptr);
    // The piece's window point in the play layer's coordinates (window centre at 0, 0).
    EXPECT_EQ(speech->getPosition(), Vec2(100, -140));
    EXPECT_EQ(speech->GetQuadrant(), 1);
    EXPECT_TRUE(speech->GetBubble(1)->isVisible());
    EXPECT_FALSE(speech->GetBubble(3)->isVisible());
    piece_->setPosition(Vec2(300, 400));
    harness_.step(1);
    EXPECT_EQ(speech->getPosition(), Vec2(-100, 160));
    EXPECT_EQ(speech->GetQuadrant(), 4);
    EXPECT_TRUE(speech->GetBubble(4)->isVisible());
    EXPECT_FALSE(speech->GetBubble(1)->isVisible());

    int frames = 0;
    ASSERT_TRUE(
        harness_.stepUntil([&] { return speech->GetCurrentTimeline() == "TextBubbleEnd"; }, 200, &frames));
    EXPECT_GE((frames + 1) * kFrame, duration);
    EXPECT_LE((frames + 1) * kFrame, duration + 2 * kFrame);
    EXPECT_NE(speeches()->GetRunning(id), nullptr) << "still up while it closes";
    const float closing = speech->GetAnimations()->getSequenceLength("TextBubbleEnd");
    EXPECT_FLOAT_EQ(closing, 0.2f);
    ASSERT_TRUE(harness_.stepUntil([&] { return speeches()->GetRunning(id) == nullptr; }, 200, &frames));
    EXPECT_GE(frames * kFrame, closing);
    EXPECT_LE(frames * kFrame, closing + 3 * kFrame);
    EXPECT_EQ(screen_->getChildrenCount(), 0u);
}

TEST_F(SpeechManagerTest, ABubbleWithoutAutoCloseStaysUp) {
    const int id = speeches()->Play(ESpeechType::Speech, "Stay", piece_, false, 0.1f, 0.0f);
    harness_.stepSeconds(3.0);
    ASSERT_NE(speeches()->GetRunning(id), nullptr);
    EXPECT_TRUE(speeches()->GetRunning(id)->isVisible());
}

TEST_F(SpeechManagerTest, ABubbleKeepsItsOwnerAlive) {
    engine::Node* owner = engine::Node::create();
    owner->retain();
    world_->addChild(owner);
    const int id = speeches()->Play(ESpeechType::Speech, "x", owner, false, 0.0f, 0.0f);
    const unsigned before = owner->getReferenceCount();
    owner->removeFromParent();
    owner->release();  // the piece is gone; the bubble still holds it
    EXPECT_EQ(speeches()->GetRunning(id)->GetOwner(), owner);
    EXPECT_EQ(owner->getReferenceCount(), before - 2);
    harness_.step(2);  // following a detached owner reads no freed memory
    EXPECT_EQ(owner->getReferenceCount(), 1u) << "only the bubble holds it";
    speeches()->Destroy();
}

TEST_F(SpeechManagerTest, TheEndOfAMatchRestartsIdsAndReadsTheLayoutAgain) {
    speeches()->Play(ESpeechType::Speech, "a", piece_, true, 5.0f, 0.0f);
    speeches()->Play(ESpeechType::Speech, "b", piece_, true, 5.0f, 0.0f);
    speeches()->Destroy();
    EXPECT_TRUE(speeches()->GetRunningIds().empty());
    EXPECT_EQ(screen_->getChildrenCount(), 0u);
    EXPECT_EQ(speeches()->GetLayer(), nullptr);
    EXPECT_EQ(speeches()->Play(ESpeechType::Speech, "c", piece_, true, 1.0f, 0.0f), -1) << "no layer";
    speeches()->SetLayer(screen_);
    EXPECT_EQ(speeches()->Play(ESpeechType::Speech, "c", piece_, true, 1.0f, 0.0f), 0);
    EXPECT_EQ(speeches()->GetLayoutReads(), 2);
}

TEST_F(SpeechManagerTest, RemovingABubbleThatDoesNotRunDoesNothing) {
    const int id = speeches()->Play(ESpeechType::Speech, "a", piece_, true, 5.0f, 0.0f);
    harness_.step(1);  // the pool lets go of the new bubble
    Speech* speech = speeches()->GetRunning(id);
    speech->retain();
    speeches()->Remove(speech);
    EXPECT_EQ(speech->getReferenceCount(), 1u);
    speeches()->Remove(speech);
    EXPECT_EQ(speech->getReferenceCount(), 1u);
    speech->release();
    EXPECT_EQ(speeches()->GetNextId(), 1);
}

}  // namespace
