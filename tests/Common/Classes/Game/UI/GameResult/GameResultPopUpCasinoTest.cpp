// The reward casino: what a bowl shows by reward kind, the server's first reward whatever bowl is opened,
// the paid second pick with its quick login and request (failures, retries, Cancel, exactly 2 cash), the
// server's reward indexes checked against the items, and a lost reply.
#include <gtest/gtest.h>

#include "Common/Classes/Game/UI/GameResult/ResultTestSupport.h"
#include "Common/Classes/Game/UI/NoticePopUp/NoticePopUpUI.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/GameResultPopUpCasino.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/GameResultPopUpCasinoItem.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Controls/ControlButton.h"

namespace {

using result_test::RecordingOwner;
using result_test::ResultTest;
using Casino = GameResultPopUpCasino;
using Bowl = GameResultPopUpCasinoItem;

// Each item has its own kind, so the kind a bowl shows tells which index was used: 0 is Coin, 1 is
// Jade and 2 is Glaze. Valid indexes end at 2.
const std::vector<_RewardItem> kItems = {
    {GIFTTYPE::Coin, 0, 300}, {GIFTTYPE::Jade, 0, 3}, {GIFTTYPE::Glaze, 0, 2}};
// An arbitrary id; the second-pick request has to carry it back unchanged.
constexpr std::uint32_t kRewardId = 4242;

// Fixture that runs a casino with a recording owner in place of the result popup. Tests set the
// cash and the queued replies first, then call Open, and drive the casino through Pick,
// AskForOneMore and Answer.
class CasinoTest : public ResultTest {
protected:
    void TearDown() override {
        engine::safeRelease(casino_);
        ResultTest::TearDown();
    }

    // The index is passed on unchecked, so a test can hand the casino one that lies outside the
    // items. The casino is retained because the owner's callback takes it off the scene at
    // CALLBACK_CASINO_END, while the tests go on reading it afterwards.
    Casino* Open(int firstIndex = 0, const std::vector<_RewardItem>& items = kItems) {
        casino_ = Casino::Load(scene_);
        if (casino_ == nullptr) return nullptr;
        casino_->retain();
        scene_->addChild(casino_);
        casino_->SetOwner(&owner_);
        casino_->Set(static_cast<std::uint8_t>(firstIndex), kRewardId, items);
        owner_.onCallback = [this](CallbackType code, engine::Ref*) {
            if (code == CALLBACK_CASINO_END) casino_->removeFromParentAndCleanup(true);
        };
        return casino_;
    }
    // Waits for the bowls and opens one.
    void Pick(int bowl) {
        // The bowls do not accept a touch at once, and a tap on a disabled one would be lost. A
        // failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(StepUntil([&] { return casino_->GetBowl(bowl)->IsButtonEnabled(); }));
        Tap(casino_->GetBowl(bowl)->GetSelectButton());
    }
    // Waits for the finish button because it comes on whether or not a second pick can be paid.
    // The one-more button stays off with too little cash, so waiting for that one could run into
    // the cap.
    void WaitForButtons() {
        ASSERT_TRUE(StepUntil([&] { return casino_->GetFinishWithOnemoreButton()->isEnabled(); }));
    }
    // The second pick asked for: the one-more button pressed once the first bowl is open.
    void AskForOneMore() {
        // Needs at least 2 cash set before Open, or the one-more button stays disabled. The tap
        // starts the login straight away, so the queued replies must be in place as well.
        Pick(0);
        WaitForButtons();
        ASSERT_TRUE(casino_->GetOnemoreButton()->isEnabled());
        Tap(casino_->GetOnemoreButton());
    }
    // The extra frame lets the casino act on the choice. Without it, a second Answer in a row
    // could find the notice that was just answered.
    void Answer(bool ok) {
        ASSERT_TRUE(StepUntil([&] { return casino_->GetNotice() != nullptr; }));
        NoticePopUpUI* notice = casino_->GetNotice();
        Tap(ok ? notice->GetOkButton() : notice->GetCancelButton());
        harness_.step(1);
    }

    Casino* casino_ = nullptr;
    // The casino holds a pointer to this owner, so it has to outlive the casino; TearDown releases
    // the casino before the members are destroyed.
    RecordingOwner owner_;
};

// ---- a bowl

struct BowlCase {
    const char* name;
    // Kind, id and amount. The last is value2, which the label shows as "x300" for 300 coins.
    _RewardItem item;
    const char* frame;
    int color;  // EItemColorType::Type, -1: the layout's
    bool amountShown;
    float rewardScale;
};

class BowlKinds : public CasinoTest, public ::testing::WithParamInterface<BowlCase> {};

TEST_P(BowlKinds, ABowlShowsItsRewardsPictureAmountAndColour) {
    const BowlCase& c = GetParam();
    Bowl* bowl = Bowl::Load(scene_);
    ASSERT_NE(bowl, nullptr);
    scene_->addChild(bowl);
    // Read before Set, since changing the picture could also change the anchor.
    const engine::Vec2 anchor = bowl->GetRewardSprite()->getAnchorPoint();
    bowl->Set(c.item);
    EXPECT_EQ(FrameOf(bowl->GetRewardSprite()), c.frame);
    EXPECT_EQ(bowl->GetRewardSprite()->getAnchorPoint(), anchor) << "the anchor is kept";
    EXPECT_EQ(Visible(bowl->GetAmountLabel()), c.amountShown);
    EXPECT_EQ(TextOf(bowl->GetAmountLabel()), "x" + std::to_string(c.item.value2));
    EXPECT_FLOAT_EQ(bowl->GetRewardNode()->getScale(), c.rewardScale);
    // The expected colour comes from a new label run through the same colour function, so no
    // colour values are repeated here. With -1 the label is left untouched, and the bowl's label
    // must then have a new label's colour.
    engine::Label* expected = engine::Label::createWithSystemFont("", "Helvetica", 12);
    if (c.color >= 0) SetItemBMFontColor(expected, c.color);
    EXPECT_EQ(bowl->GetAmountLabel()->getColor(), expected->getColor());
}

// The cube takes its picture from the id, 2 giving cube_02, and hides its amount. Cash has no
// picture of its own in a bowl and falls back to the coin with the layout's colour. Only the flag
// is drawn at half size.
INSTANTIATE_TEST_SUITE_P(
    Kinds, BowlKinds,
    ::testing::Values(BowlCase{"coin", {GIFTTYPE::Coin, 0, 300}, "icon_reward_coin.png", 1, true, 1.0f},
                      BowlCase{"jade", {GIFTTYPE::Jade, 0, 3}, "icon_reward_jade.png", 3, true, 1.0f},
                      BowlCase{
                          "cube", {GIFTTYPE::RewardCube, 2, 1}, "icon_reward_cube_02.png", -1, false, 1.0f},
                      BowlCase{"peach", {GIFTTYPE::Peach, 0, 2}, "icon_reward_peach.png", 4, true, 1.0f},
                      BowlCase{"elixir", {GIFTTYPE::Elixir, 0, 1}, "icon_reward_pill.png", 5, true, 1.0f},
                      BowlCase{"flag", {GIFTTYPE::Flag, 0, 5}, "icon_reward_flag.png", 20, true, 0.5f},
                      BowlCase{"glaze", {GIFTTYPE::Glaze, 0, 7}, "icon_reward_glaze.png", 18, true, 1.0f},
                      BowlCase{"other", {GIFTTYPE::Cash, 0, 5}, "icon_reward_coin.png", -1, true, 1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CasinoTest, ABowlTouchedWhileItsButtonIsOffReportsNothing) {
    Bowl* bowl = Bowl::Load(scene_);
    ASSERT_NE(bowl, nullptr);
    scene_->addChild(bowl);
    RecordingOwner owner;
    bowl->SetOwner(&owner);
    bowl->SetEnableButton(false);
    // The handler is called directly because a tap might not get past a disabled button; this
    // checks the bowl's own guard.
    bowl->onBtn_Select(nullptr, engine::control_event::kTouchUpInside);
    EXPECT_TRUE(owner.codes.empty());
    bowl->SetEnableButton(true);
    bowl->onBtn_Select(nullptr, engine::control_event::kTouchUpInside);
    EXPECT_EQ(owner.codes, std::vector<int>{CALLBACK_CASINO_BOWL_TOUCHED});
}

// ---- the first pick

class FirstPick : public CasinoTest, public ::testing::WithParamInterface<int> {};

TEST_P(FirstPick, WhicheverBowlIsOpenedShowsTheServersFirstReward) {
    const int picked = GetParam();
    // Index 2 is Glaze. The test runs once for each bowl and expects Glaze every time, so the
    // server's index selects the item and the player's choice only selects where it appears.
    ASSERT_NE(Open(2), nullptr);
    Pick(picked);
    EXPECT_EQ(casino_->GetBowl(picked)->GetKind(), GIFTTYPE::Glaze);
    EXPECT_EQ(casino_->GetBowl(picked)->GetTimeline(), "open");
    // One pick shuts all the bowls, the opened one included. The others may only come back through
    // a paid second pick.
    for (int k = 0; k < Casino::kBowls; ++k) {
        EXPECT_FALSE(casino_->GetBowl(k)->IsButtonEnabled()) << k;
        if (k != picked) {
            EXPECT_EQ(casino_->GetBowl(k)->GetTimeline(), "idle") << "never opened: " << k;
        }
    }
    EXPECT_EQ(casino_->GetPickCount(), 1);
    EXPECT_TRUE(Visible(harness_.find("_nFinishWithOnemore")));
    EXPECT_TRUE(Visible(harness_.find("_nOneMore")));
    EXPECT_FALSE(Visible(harness_.find("_nFinish")));
}

INSTANTIATE_TEST_SUITE_P(Bowls, FirstPick, ::testing::Values(0, 1, 2));

TEST_F(CasinoTest, FinishingReportsToTheOwnerOnceWithTheCloseSound) {
    ASSERT_NE(Open(), nullptr);
    Pick(1);
    WaitForButtons();
    const std::string close = EffectOf(2);
    Tap(casino_->GetFinishWithOnemoreButton());
    EXPECT_EQ(owner_.codes, std::vector<int>{CALLBACK_CASINO_END});
    EXPECT_EQ(PlayedEffects(), std::vector<std::string>{close});
    // The owner has already taken the casino off the scene, but the fixture's reference keeps it
    // valid. A second finish must not report again, or the owner would handle the end twice.
    casino_->onBtn_Finish(nullptr, engine::control_event::kTouchUpInside);
    EXPECT_EQ(owner_.codes.size(), 1u);
}

// ---- the second pick

TEST_F(CasinoTest, ExactlyTwoCashBuysTheSecondPickOnOneOfTheBowlsNotOpened) {
    rewards_.cash = 2;
    // One reply for each service: the login has to succeed before the lobby is asked for the
    // second reward.
    rewards_.poll.answers = {EServiceStatus::Succeeded};
    lobby_.poll.answers = {EServiceStatus::Succeeded};
    lobby_.secondIndex = 1;
    ASSERT_NE(Open(0), nullptr);
    EXPECT_EQ(TextOf(casino_->GetCashLabel()), "2");
    AskForOneMore();
    EXPECT_EQ(rewards_.logins.size(), 1u) << "the session is renewed first";
    EXPECT_TRUE(lobby_.secondRequests.empty());
    EXPECT_EQ(rewards_.cash, 2) << "nothing taken before the lobby's reply";
    ASSERT_TRUE(StepUntil([&] { return casino_->GetBowl(1)->IsButtonEnabled(); }));
    EXPECT_EQ(lobby_.secondRequests, std::vector<std::uint32_t>{kRewardId});
    // Index 1 is Jade with amount 3. It is granted, and the 2 cash taken, when the lobby replies
    // and before a second bowl is touched; the pick afterwards only reveals it.
    EXPECT_EQ(rewards_.granted, (std::vector<std::pair<int, int>>{{GIFTTYPE::Jade, 3}}));
    EXPECT_EQ(rewards_.cash, 0);
    EXPECT_EQ(TextOf(casino_->GetCashLabel()), "0");
    EXPECT_FALSE(casino_->GetBowl(0)->IsButtonEnabled()) << "the first bowl stays shut to a second pick";
    EXPECT_TRUE(casino_->GetBowl(2)->IsButtonEnabled());
    // The bowl's button is off, so the touch is reported directly. The casino itself must also
    // refuse a bowl that is already open.
    casino_->Callback(CALLBACK_CASINO_BOWL_TOUCHED, engine::Integer::create(0));
    EXPECT_EQ(casino_->GetPickCount(), 1) << "the opened bowl cannot be picked again";
    Tap(casino_->GetBowl(2)->GetSelectButton());
    EXPECT_EQ(casino_->GetPickCount(), 2);
    EXPECT_EQ(casino_->GetBowl(2)->GetKind(), GIFTTYPE::Jade);
    EXPECT_TRUE(Visible(harness_.find("_nFinish")));
    EXPECT_FALSE(Visible(harness_.find("_nOneMore")));
    WaitForButtons();
    EXPECT_FALSE(casino_->GetOnemoreButton()->isEnabled()) << "no cash left";
}

TEST_F(CasinoTest, OneCashIsNotEnoughForTheSecondPick) {
    rewards_.cash = 1;
    ASSERT_NE(Open(0), nullptr);
    Pick(0);
    WaitForButtons();
    EXPECT_FALSE(casino_->GetOnemoreButton()->isEnabled());
    // Calls the handler past the disabled button: the price is checked there as well, so no login
    // is sent and the request state stays IDLE.
    casino_->onBtn_Onemore(nullptr, engine::control_event::kTouchUpInside);
    EXPECT_TRUE(rewards_.logins.empty());
    EXPECT_EQ(casino_->GetRequestState(), Casino::IDLE);
}

// The replies are consumed in order, one for each attempt, and answers holds one entry for each
// failure notice. The counts include repeated attempts.
struct RetryCase {
    const char* name;
    std::deque<int> logins;
    std::deque<int> requests;
    std::vector<bool> answers;  // the failure notices' answers, OK true
    std::size_t loginCount;
    std::size_t requestCount;
    bool granted;
};

class SecondPickRetry : public CasinoTest, public ::testing::WithParamInterface<RetryCase> {};

// When the login fails once, OK leads to 2 logins and 1 request. When the request fails once, it
// leads to 1 login and 2 requests, because the successful login is not repeated.
TEST_P(SecondPickRetry, OkRepeatsOnlyTheStepThatFailedAndCancelFinishes) {
    const RetryCase& c = GetParam();
    rewards_.cash = 5;
    rewards_.poll.answers = c.logins;
    lobby_.poll.answers = c.requests;
    ASSERT_NE(Open(0), nullptr);
    AskForOneMore();
    for (bool ok : c.answers)
        Answer(ok);
    harness_.step(10);
    EXPECT_EQ(rewards_.logins.size(), c.loginCount);
    EXPECT_EQ(lobby_.secondRequests.size(), c.requestCount);
    EXPECT_EQ(rewards_.granted.size(), c.granted ? 1u : 0u);
    // A granted pick costs 2 however many attempts it took, so 5 becomes 3; otherwise all 5
    // remain.
    EXPECT_EQ(rewards_.cash, c.granted ? 3 : 5) << "nothing taken unless the lobby reports success";
    // Only the last answer can be Cancel, since it ends the casino. The empty check protects
    // back().
    const bool cancelled = !c.answers.empty() && !c.answers.back();
    EXPECT_EQ(owner_.codes, cancelled ? std::vector<int>{CALLBACK_CASINO_END} : std::vector<int>{});
    if (c.granted) {
        EXPECT_EQ(casino_->GetTimeline(), "Shake1more");
    }
}

// In request_fails_twice one login is followed by three requests with two OKs between them, and
// the reward is granted once. In login_fails_cancel the request list is empty because that step is
// not reached.
INSTANTIATE_TEST_SUITE_P(
    Failures, SecondPickRetry,
    ::testing::Values(RetryCase{"login_fails_then_ok",
                                {EServiceStatus::Failed, EServiceStatus::Succeeded},
                                {EServiceStatus::Succeeded},
                                {true},
                                2,
                                1,
                                true},
                      RetryCase{"request_fails_then_ok",
                                {EServiceStatus::Succeeded},
                                {EServiceStatus::Failed, EServiceStatus::Succeeded},
                                {true},
                                1,
                                2,
                                true},
                      RetryCase{"login_fails_cancel", {EServiceStatus::Failed}, {}, {false}, 1, 0, false},
                      RetryCase{"request_fails_cancel",
                                {EServiceStatus::Succeeded},
                                {EServiceStatus::Failed},
                                {false},
                                1,
                                1,
                                false},
                      RetryCase{"request_fails_twice",
                                {EServiceStatus::Succeeded},
                                {EServiceStatus::Failed, EServiceStatus::Failed, EServiceStatus::Succeeded},
                                {true, true},
                                1,
                                3,
                                true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CasinoTest, CancelAfterAFailureEndsWithoutTheCloseSound) {
    rewards_.cash = 5;
    rewards_.poll.answers = {EServiceStatus::Failed};
    ASSERT_NE(Open(0), nullptr);
    AskForOneMore();
    ASSERT_TRUE(StepUntil([&] { return casino_->GetNotice() != nullptr; }));
    // The result is dropped on purpose: the call empties the record, so the next one starts with
    // the notice's own sound.
    PlayedEffects();
    casino_->GetNotice()->onBtn_cancel(nullptr, engine::control_event::kTouchUpInside);
    const std::string notice = PlayedEffects().front();  // the notice's own cancel sound
    harness_.step(2);
    EXPECT_EQ(owner_.codes, std::vector<int>{CALLBACK_CASINO_END});
    EXPECT_TRUE(PlayedEffects().empty()) << "the casino adds no sound of its own";
    // The notice's cancel sound is the same effect as the casino's close sound, so a sound from
    // the casino as well would play it twice.
    EXPECT_EQ(notice, EffectOf(2));
}

TEST_F(CasinoTest, ALostReplyEndsInTheFailureNotice) {
    rewards_.cash = 5;
    rewards_.poll.answers = {};  // the login is never answered
    ASSERT_NE(Open(0), nullptr);
    AskForOneMore();
    // Stops one second short of the timeout to show that the notice does not come early. The wait
    // below is capped at 135 steps, and the unanswered login then counts as a failed one.
    harness_.stepSeconds(Casino::kReplyTimeout - 1.0);
    EXPECT_EQ(casino_->GetNotice(), nullptr);
    ASSERT_TRUE(StepUntil([&] { return casino_->GetNotice() != nullptr; }, 3 * 45));
    EXPECT_EQ(casino_->GetRequestState(), Casino::LOGIN_FAILED);
}

// ---- the server's indexes

TEST_F(CasinoTest, AFirstRewardIndexOutsideTheItemsOpensTheBowlWithoutAReward) {
    // The three items end at index 2, so 5 matches none. The bowl still opens, with kind -1 and
    // its reward node hidden.
    ASSERT_NE(Open(5), nullptr);
    Pick(1);
    EXPECT_EQ(casino_->GetBowl(1)->GetKind(), -1);
    EXPECT_FALSE(Visible(casino_->GetBowl(1)->GetRewardNode()));
    WaitForButtons();
    EXPECT_TRUE(casino_->GetFinishWithOnemoreButton()->isEnabled()) << "the player can still finish";
}

TEST_F(CasinoTest, ASecondRewardIndexOutsideTheItemsOffersNoSecondBowlAndTakesNothing) {
    rewards_.cash = 5;
    rewards_.poll.answers = {EServiceStatus::Succeeded};
    lobby_.poll.answers = {EServiceStatus::Succeeded};
    // Index 9 is outside the three items, so the pick is refused although the lobby reported
    // success: nothing is granted and the cash stays at 5.
    lobby_.secondIndex = 9;
    ASSERT_NE(Open(0), nullptr);
    AskForOneMore();
    ASSERT_TRUE(StepUntil([&] { return casino_->GetFinishWithOnemoreButton()->isEnabled(); }));
    EXPECT_TRUE(rewards_.granted.empty());
    EXPECT_EQ(rewards_.cash, 5);
    EXPECT_FALSE(casino_->GetOnemoreButton()->isEnabled());
    for (int k = 1; k < Casino::kBowls; ++k)
        EXPECT_FALSE(casino_->GetBowl(k)->IsButtonEnabled()) << k;
    // Bowl 2 was never opened, yet a touch reported for it must be ignored because no second pick
    // was granted.
    casino_->Callback(CALLBACK_CASINO_BOWL_TOUCHED, engine::Integer::create(2));
    EXPECT_EQ(casino_->GetPickCount(), 1);
}

}  // namespace
