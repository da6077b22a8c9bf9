// The multiplayer waiting room read from its shipped layout over a room service whose seats and pushed
// messages the test sets and whose requests are answered on a later tick: the start and ready button,
// the room changes that cancel an owner's pending start, the two count-downs, the match's map by the
// seats filled, the packs (charged, refunded, remembered), the invitation cool-down, the emoticon lock, an
// emoticon from nobody seated, and the leave that settles before the scene changes once.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Game/Scene/GameResourceLoader.h"
#include "Common/Classes/Game/UI/GameRoom/GameRoomFakes.h"
#include "Common/Classes/Game/UI/GameRoom/GameRoomUI.h"
#include "Common/Classes/Game/UI/GameRoom/GameRoomUIBubble.h"
#include "Common/Classes/Game/UI/GameRoom/GameRoomUIItem.h"
#include "Common/Classes/Game/UI/GameRoom/InviteFriendUI.h"
#include "Common/Classes/Game/UI/NoticePopUp/NoticePopUpUI.h"
#include "Common/Classes/Game/UI/UITestSupport.h"
#include "Common/Classes/Network/ServiceSystem.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Platform/UserDefault.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/SpriteTesting.h"

namespace {

using room_test::FakeRoom;
using room_test::kLocal;

// Fixture that runs the waiting room in a harness over a FakeRoom. A test sets seats, balance and
// ownership on room_ first, then calls Enter, then plays the server by pushing messages or
// answering requests and stepping frames. What the screen asks of the service shows in
// room_.requests, and what it asks of the scene flow shows in flow_.calls.
class GameRoomTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui_test::LoadShippedData(harness_);
        GameResourceLoader::LoadInterfaceAtlases();
        // UserDefault is one instance for the whole process, so a pack remembered by an earlier
        // test would be bought again as soon as the next room is built and shift its balances.
        // Both settings start off here, and a test that wants one sets it before Enter.
        engine::UserDefault& settings = engine::UserDefault::getInstance();
        settings.setBoolForKey("RecommendItem_0", false);
        settings.setBoolForKey("RecommendItem_1", false);
        // The fake has to be in place before Enter builds a screen, since the room reads its
        // seats, balance and owned items through the installed services.
        WaitingRoomServices::Install(&room_);
        scene_ = harness_.runScene(engine::Scene::create());
    }
    // An empty scene replaces the running one first, so the screen is off the stage before the
    // reference taken in Enter is given up and the fake is uninstalled. A test that failed before
    // Enter leaves screen_ null, which safeRelease accepts.
    void TearDown() override {
        harness_.runScene(engine::Scene::create());
        engine::safeRelease(screen_);
        WaitingRoomServices::Install(nullptr);
        IndicatorManager::DestroyInstance();
        SoundManager::DestroyInstance();
        ui_test::UnloadShippedData();
    }
    // The room of map 2 (two seats, two players needed) or map 1 (four seats, four needed), built.
    GameRoomUI* Enter(int map = 2) {
        screen_ = GameRoomUI::Load(scene_);
        // A layout that does not load gives null, and the tests stop on it with ASSERT_NE before
        // they touch screen_.
        if (screen_ == nullptr) return nullptr;
        // This reference keeps screen_ usable even after the scene has let go of it, as the story
        // test does with removeChild. TearDown gives it back.
        screen_->retain();
        // The state is set before the screen joins the scene, and the two frames that follow carry
        // out the build. Only map 1 gets four seats here; map 3 gets two, like map 2.
        screen_->SetRoom(map, map == 1 ? 4 : 2, GameRoomUI::STATE_BUILD);
        scene_->addChild(screen_);
        Step(2);
        return screen_;
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i)
            harness_.step();
    }
    // Time is counted as 45 frames to the second, rounded to the nearest frame: 3.05 s is 137.25,
    // so 137 frames, two past the third full second. The small extras such as 0.05 make sure a
    // whole-second change has already happened when it is checked.
    void Seconds(float seconds) { Step(static_cast<int>(seconds * 45.0f + 0.5f)); }
    // The tap goes to the middle of the node in world coordinates and through the normal touch
    // path, so a disabled button really gets its chance to refuse. The ASSERT leaves only this
    // helper on a null node; the calling test goes on.
    void Tap(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        const engine::Size size = node->getContentSize();
        harness_.tap(node->convertToWorldSpace(engine::Vec2(size.width / 2.0f, size.height / 2.0f)));
    }
    // Reads through screen_, so it may be called only after Enter has succeeded.
    std::string StartTitle() const {
        return engine::testing::labelText(screen_->GetStartButton()->getTitleLabel());
    }

    engine::testing::EngineHarness harness_;
    ui_test::RecordingFlow flow_;
    // Declared after flow_, so it is built later and destroyed earlier: the scope never outlives
    // the recorder it points to.
    ui_test::ScopedFlow scopedFlow_{&flow_};
    FakeRoom room_;
    engine::Scene* scene_ = nullptr;
    // Null until Enter; from then on the fixture owns one reference to it.
    GameRoomUI* screen_ = nullptr;
};

// ---- the start and ready button

struct ButtonCase {
    const char* name;
    // Whether the local player owns the room; if not, the rival in seat 2 does.
    bool owner;
    // Seats filled, the local player's included.
    int users;
    // Ready state of the rivals who do not own the room. An owning rival is seated ready whatever
    // this says, and with one user it has no effect.
    bool othersReady;
    int map;
    bool story;
    bool energy;
    bool enabled;
    // Key into the text table, not the text itself; the test looks it up before it compares.
    const char* title;
};

class GameRoomButtonTest : public GameRoomTest, public ::testing::WithParamInterface<ButtonCase> {};

// The seats are filled before the room is built and no message is pushed, so the button has to be
// right from the build alone. The same button serves both roles: its title tells start from ready,
// and its enabled state follows the seats, the ready flags and, in a story room, the energy.
TEST_P(GameRoomButtonTest, TheStartOrReadyButtonFollowsTheRule) {
    const ButtonCase& c = GetParam();
    room_.story = c.story;
    room_.energy = c.energy;
    // The local player in seat 1; the owner in seat 1 or 2.
    room_.Seat(0, kLocal, "Aria", c.owner, c.owner ? true : false);
    // Rivals take the seats after the local player with uids 601, 602 and so on. For a member with
    // two users the loop runs once: n is 1, so uid 601 sits in seat 2 as the owner and ready, even
    // though othersReady is false.
    for (int n = 1; n < c.users; ++n)
        room_.Seat(n, 600 + n, "Rival " + std::to_string(n), !c.owner && n == 1,
                   (!c.owner && n == 1) || c.othersReady);
    ASSERT_NE(Enter(c.map), nullptr);
    EXPECT_EQ(screen_->GetStartButton()->isEnabled(), c.enabled);
    EXPECT_EQ(StartTitle(), TextManager::Instance()->GetText(c.title));
}

// Neighbouring cases differ in the condition that decides. Three ready users on map 1 leave the
// owner's button off because four are needed, and a fourth turns it on. A member who is not ready
// can press, as that is how he becomes ready, but in a story room without energy neither role can.
INSTANTIATE_TEST_SUITE_P(Cases, GameRoomButtonTest,
                         ::testing::Values(ButtonCase{"OwnerAloneOnATwoPlayerMap", true, 1, true, 2, false,
                                                      true, false, "ui_gameroom_startmultigame"},
                                           ButtonCase{"OwnerWithAnUnreadyMember", true, 2, false, 2, false,
                                                      true, false, "ui_gameroom_startmultigame"},
                                           ButtonCase{"OwnerWithAReadyMember", true, 2, true, 2, false, true,
                                                      true, "ui_gameroom_startmultigame"},
                                           ButtonCase{"OwnerWithThreeOfFourNeeded", true, 3, true, 1, false,
                                                      true, false, "ui_gameroom_startmultigame"},
                                           ButtonCase{"OwnerWithFourOfFour", true, 4, true, 1, false, true,
                                                      true, "ui_gameroom_startmultigame"},
                                           ButtonCase{"MemberNotReady", false, 2, false, 2, false, true, true,
                                                      "ui_gameroom_readymultigame"},
                                           ButtonCase{"OwnerOfAStoryRoomWithoutEnergy", true, 2, true, 2,
                                                      true, false, false, "ui_gameroom_startmultigame"},
                                           ButtonCase{"MemberOfAStoryRoomWithoutEnergy", false, 2, false, 2,
                                                      true, false, false, "ui_gameroom_readymultigame"}),
                         [](const ::testing::TestParamInfo<ButtonCase>& info) {
                             // gtest builds the test's name from this, so the names must be unique
                             // and made of plain letters and digits.
                             return std::string(info.param.name);
                         });

// ---- the owner's start

class GameRoomStartTest : public GameRoomTest, public ::testing::WithParamInterface<int> {};

// A join, a ready reset, a leave, a new owner or the game server lost, while the owner's start waits for
// its timeline, cancels it: the start-loading request is never sent.
TEST_P(GameRoomStartTest, ARoomChangeCancelsAPendingStart) {
    // An owner with one ready member on the two-player map meets the start rule, so the tap below
    // really begins a start.
    room_.Seat(0, kLocal, "Aria", true, true);
    room_.Seat(1, 602, "Bram", false, true);
    ASSERT_NE(Enter(), nullptr);
    Tap(screen_->GetStartButton());
    // Without this check the test would also pass if the tap had never started anything, since no
    // request would be sent then either.
    ASSERT_TRUE(screen_->IsStartPending());
    room_.Push(GetParam(), 602);
    Step(2);
    EXPECT_FALSE(screen_->IsStartPending());
    Seconds(1.0f);  // the "GameStart" timeline is over
    EXPECT_EQ(room_.Count("StartLoading"), 0);
}

// Each number goes to Push as the message's kind and makes a test of its own, so a kind that stops
// cancelling is named in the failure.
INSTANTIATE_TEST_SUITE_P(Kinds, GameRoomStartTest, ::testing::Values(1, 4, 11, 12, 13));

TEST_F(GameRoomTest, AStartStillPendingAtTheEndOfItsTimelineAsksForTheLoadingOnceWithTheChoice) {
    room_.Seat(0, kLocal, "Aria", true, true);
    room_.Seat(1, 602, "Bram", false, true);
    ASSERT_NE(Enter(), nullptr);
    // Bought before the start so that the request has something to carry: the coin pack sits at
    // place 5 of the six, which gives the trailing 1 in "0 0 0 0 0 1".
    Tap(screen_->GetItemButton(2));  // the coin pack
    Tap(screen_->GetStartButton());
    EXPECT_EQ(screen_->GetTimelineName(), "GameStart");
    Seconds(1.0f);
    // The whole list is compared, which shows both that the request went out once and that buying
    // the pack sent no request of its own.
    EXPECT_EQ(room_.requests, (std::vector<std::string>{"StartLoading 0 0 0 0 0 1"}));
    EXPECT_TRUE(screen_->IsLoadingRequested());
    // The server's start-loading message: two users play map 2, whatever the room's map.
    room_.Push(GameRoomType::EMessage::LoadingStarts, 77);
    Step(2);
    // 102 is map 2 with 100 added, and 77 is the value pushed with the message. The first 2 is not
    // the number of users: it is the same in the tests with one, three and four seated.
    EXPECT_EQ(flow_.calls, (std::vector<std::string>{"ReadyGame 2 102 77", "ChangeScene 2 tip"}));
}

// The local player is a member here, with the owner in seat 2, so the message alone has to take
// him to the match without any start of his own. Three users on map 1 give 101.
TEST_F(GameRoomTest, TheMatchMapFollowsTheSeatsFilledAndTheStoryFlagSurvivesIntoTheMatch) {
    room_.story = true;
    for (int n = 0; n < 3; ++n)
        room_.Seat(n, n == 0 ? kLocal : 600 + n, "P" + std::to_string(n), n == 1, true);
    ASSERT_NE(Enter(1), nullptr);
    room_.Push(GameRoomType::EMessage::LoadingStarts, 5);
    Step(2);
    EXPECT_EQ(flow_.calls, (std::vector<std::string>{"ReadyGame 2 101 5", "ChangeScene 2 tip"}));
    // The fixture's own reference keeps screen_ alive past this removal, so TearDown can still
    // release it.
    scene_->removeChild(screen_, true);  // the scene change takes the room away
    EXPECT_TRUE(room_.story) << "the match still knows it came from the story map";
}

// The start-loading message readies the board of the users seated: more than two play map 1, else map 2,
// whatever map the room was made for.
struct MatchMapCase {
    // The map the room is made with, which should not influence the board.
    int roomMap;
    int users;
    // The exact call the flow should record before the scene change.
    const char* ready;
};

class GameRoomMatchMapTest : public GameRoomTest, public ::testing::WithParamInterface<MatchMapCase> {};

// The local player owns the room and every seated user is ready, but no start is tapped: the
// pushed message alone decides, and the board is worked out when it arrives.
TEST_P(GameRoomMatchMapTest, TheStartLoadingMessageReadiesTheBoardOfTheSeatCount) {
    const MatchMapCase& c = GetParam();
    for (int n = 0; n < c.users; ++n)
        room_.Seat(n, n == 0 ? kLocal : 600 + n, "P" + std::to_string(n), n == 0, true);
    ASSERT_NE(Enter(c.roomMap), nullptr);
    room_.Push(GameRoomType::EMessage::LoadingStarts, 3);
    Step(2);
    EXPECT_EQ(flow_.calls, (std::vector<std::string>{c.ready, "ChangeScene 2 tip"}));
    // MatchMapId returns the map number plus 100. Three users give 101, so 1; two give 102, so 2.
    EXPECT_EQ(GameRoomType::MatchMapId(c.users) - 100, c.users > 2 ? 1 : 2);
}

// The telling cases are those where room and board disagree. Two users in the four-seat room of
// map 1 get 102. Three users in a room of map 3, which Enter makes with two seats, still get 101,
// so it is the users that count and not the room's size.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameRoomMatchMapTest,
    ::testing::Values(MatchMapCase{1, 1, "ReadyGame 2 102 3"}, MatchMapCase{1, 2, "ReadyGame 2 102 3"},
                      MatchMapCase{1, 3, "ReadyGame 2 101 3"}, MatchMapCase{1, 4, "ReadyGame 2 101 3"},
                      MatchMapCase{2, 2, "ReadyGame 2 102 3"}, MatchMapCase{3, 3, "ReadyGame 2 101 3"},
                      MatchMapCase{3, 2, "ReadyGame 2 102 3"}));

// ---- the count-downs

TEST_F(GameRoomTest, AMemberCountsDownOnlyWhileNotReadyAndLeavesBelowOne) {
    room_.Seat(0, kLocal, "Aria", false, false);
    room_.Seat(1, 602, "Bram", true, true);
    ASSERT_NE(Enter(), nullptr);
    EXPECT_EQ(screen_->GetMyCountDown(), GameRoomUI::kMemberCountDown);
    // Three whole seconds bring the member's count to 17, so it started at 20.
    Seconds(3.05f);
    EXPECT_EQ(screen_->GetMyCountDown(), 17);
    // Ready: the count-down stops.
    Tap(screen_->GetStartButton());
    EXPECT_EQ(room_.Count("ReadyGame"), 1);
    // The test plays the server: the seat is changed first and the message pushed after it, so the
    // screen finds the new state when the message makes it look at the seats.
    room_.seats[0].ready = true;
    room_.Push(GameRoomType::EMessage::UserReady, kLocal);
    Seconds(3.0f);
    EXPECT_EQ(screen_->GetMyCountDown(), 17);
    // Unready again: it runs on, "Ready" at 5, the leave below 1.
    room_.seats[0].ready = false;
    room_.Push(GameRoomType::EMessage::UserUnready, kLocal);
    // The count resumes from 17 instead of starting over, and 17 less 12 seconds is 5, the value
    // at which the "Ready" timeline plays.
    Seconds(12.0f);
    EXPECT_EQ(screen_->GetMyCountDown(), 5);
    EXPECT_EQ(screen_->GetTimelineName(), "Ready");
    EXPECT_EQ(room_.Count("LeaveGame"), 0);
    // Five more seconds take the count from 5 down to 0, which is below 1, so the room sends the
    // leave by itself. The check just before shows that 5 alone does not send it.
    Seconds(5.0f);
    EXPECT_EQ(room_.Count("LeaveGame"), 1);
    EXPECT_EQ(screen_->GetScreenState(), GameRoomUI::STATE_LEAVING);
}

// The rule that enables the start button also drives the owner's count. While Bram is unready the
// count stays at its full 15 s; once he is ready, a little over two seconds take it to 13. The
// owner's badge has a count of its own, which must have moved as well.
TEST_F(GameRoomTest, TheOwnerCountsDownOnlyWhileTheStartRuleHolds) {
    room_.Seat(0, kLocal, "Aria", true, true);
    room_.Seat(1, 602, "Bram", false, false);
    ASSERT_NE(Enter(), nullptr);
    EXPECT_EQ(screen_->GetMyCountDown(), GameRoomUI::kOwnerCountDown);
    Seconds(3.0f);
    EXPECT_EQ(screen_->GetMyCountDown(), GameRoomUI::kOwnerCountDown) << "nobody ready: no count-down";
    room_.seats[1].ready = true;
    room_.Push(GameRoomType::EMessage::UserReady, 602);
    Seconds(2.05f);
    EXPECT_EQ(screen_->GetMyCountDown(), 13);
    EXPECT_LT(screen_->GetOwnerBadgeCountDown(), GameRoomUI::kOwnerCountDown);
}

// ---- the leave

TEST_F(GameRoomTest, LeavingSettlesFirstThenChangesToTheLobbyOnceAndRefundsThePacks) {
    // One owner alone cannot start, but packs and the exit work all the same, and no count-down
    // runs to leave the room before the test does.
    room_.Seat(0, kLocal, "Aria", true, true);
    ASSERT_NE(Enter(), nullptr);
    // The fake's account begins with 100 cash and 10000 coin, so the gold pack leaves 70.
    Tap(screen_->GetItemButton(1));  // the gold pack: 30 cash
    EXPECT_EQ(room_.cash, 70);
    Tap(screen_->GetExitButton());
    EXPECT_EQ(room_.Count("LeaveGame"), 1);
    EXPECT_EQ(room_.cash, 100) << "refunded at once";
    // The leave is a request like the others: the refund comes with the tap, but the scene may
    // change only after the answer.
    Step(3);
    EXPECT_TRUE(flow_.calls.empty()) << "nothing changes before the leave is answered";
    // In these tests an answer of 1 means the request succeeded and 2 that it failed.
    room_.Answer(1);
    Step(3);
    EXPECT_EQ(flow_.calls, (std::vector<std::string>{"ChangeScene 1"}));
    EXPECT_EQ(room_.temporaryCoin, 1);
    // A second tap after the change must not begin another leave, or the lobby would be entered
    // twice.
    Tap(screen_->GetExitButton());
    Step(3);
    EXPECT_EQ(flow_.calls.size(), 1u) << "changed once";
    // The refund undoes the payment but not the remembered choice, so the next room can buy the
    // pack again. Only pressing the pack a second time, or choosing the other one, forgets it.
    EXPECT_TRUE(engine::UserDefault::getInstance().getBoolForKey("RecommendItem_0", false))
        << "the choice is remembered for the next room";
}

// A leave that fails has to hand the room back to the player: no scene change, the idle state
// again and a notice. The notice is found among the screen's direct children by its type and told
// from other notices by its kind.
TEST_F(GameRoomTest, AFailedLeaveShowsItsNoticeAndStaysIdle) {
    room_.Seat(0, kLocal, "Aria", true, true);
    ASSERT_NE(Enter(), nullptr);
    Tap(screen_->GetExitButton());
    room_.Answer(2);
    Step(3);
    EXPECT_TRUE(flow_.calls.empty());
    EXPECT_EQ(screen_->GetScreenState(), GameRoomUI::STATE_IDLE);
    bool notice = false;
    for (engine::Node* child : screen_->getChildren())
        if (auto* n = dynamic_cast<NoticePopUpUI*>(child)) notice = n->GetKind() == GameRoomUI::kNoticeFailed;
    EXPECT_TRUE(notice);
}

// ---- the packs

struct PackCase {
    const char* name;
    std::vector<int> presses;  // item buttons, 1-based
    long long cash, coin;      // the balance before
    // The balance after all presses, refunds included.
    long long cashAfter, coinAfter;
    // What the choice vector holds at place 3 for the gold pack and place 5 for the coin pack: 1
    // when chosen, 0 when not.
    int goldSlot, coinSlot;
    bool goldMark, coinMark;
    // Whether RecommendItem_0 for gold and RecommendItem_1 for coin are left set for the next
    // room.
    bool goldStored, coinStored;
};

class GameRoomPackTest : public GameRoomTest, public ::testing::WithParamInterface<PackCase> {};

// Each case checks four things that must move together on a press: the balance, the choice sent
// with the start, the check mark on screen and the remembered setting. At most one pack can be
// chosen at a time.
TEST_P(GameRoomPackTest, PressingThePacks) {
    const PackCase& c = GetParam();
    room_.cash = c.cash;
    room_.coin = c.coin;
    room_.Seat(0, kLocal, "Aria", true, true);
    ASSERT_NE(Enter(), nullptr);
    // BuyItem counts from 0 while the buttons count from 1, and calling it directly leaves the
    // touch path out. For GoldToCoin the first press takes cash from 100 to 70; the second gives
    // the 30 back and takes 2000 coin, ending at 100 and 8000.
    for (int press : c.presses)
        screen_->BuyItem(press - 1);
    EXPECT_EQ(room_.cash, c.cashAfter);
    EXPECT_EQ(room_.coin, c.coinAfter);
    EXPECT_EQ(screen_->GetChoice()[3], c.goldSlot);
    EXPECT_EQ(screen_->GetChoice()[5], c.coinSlot);
    EXPECT_EQ(screen_->GetMember("_sCheckGoldPack")->isVisible(), c.goldMark);
    EXPECT_EQ(screen_->GetMember("_sCheckCoinPack")->isVisible(), c.coinMark);
    engine::UserDefault& settings = engine::UserDefault::getInstance();
    EXPECT_EQ(settings.getBoolForKey("RecommendItem_0", false), c.goldStored);
    EXPECT_EQ(settings.getBoolForKey("RecommendItem_1", false), c.coinStored);
}

// The gold pack costs 30 cash, the coin pack 2000 coin.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameRoomPackTest,
    ::testing::Values(PackCase{"NoneToGold", {1}, 100, 10000, 70, 10000, 1, 0, true, false, true, false},
                      PackCase{"GoldToCoin", {1, 2}, 100, 10000, 100, 8000, 0, 1, false, true, false, true},
                      PackCase{"GoldAgain", {1, 1}, 100, 10000, 100, 10000, 0, 0, false, false, false, false},
                      PackCase{"CoinAgain", {2, 2}, 100, 10000, 100, 10000, 0, 0, false, false, false, false},
                      PackCase{"ShortOfCash", {1}, 20, 10000, 20, 10000, 0, 0, false, false, false, false}),
    [](const ::testing::TestParamInfo<PackCase>& info) { return std::string(info.param.name); });

TEST_F(GameRoomTest, RememberedPacksAreChosenAgainAndOneShortOfItsCurrencyIsForgotten) {
    // Written before Enter, because the room reads the settings while it is built and buys what
    // they name.
    engine::UserDefault& settings = engine::UserDefault::getInstance();
    settings.setBoolForKey("RecommendItem_0", true);
    settings.setBoolForKey("RecommendItem_1", true);
    room_.Seat(0, kLocal, "Aria", true, true);
    ASSERT_NE(Enter(), nullptr);
    // Both remembered and paid for: the gold pack, then the coin pack, which gives the gold pack back.
    EXPECT_EQ(screen_->GetChoice()[3], 0);
    EXPECT_EQ(screen_->GetChoice()[5], 1);
    // Cash went from 100 to 70 for the gold pack and back to 100 when the coin pack replaced it;
    // only the 2000 coin stay spent.
    EXPECT_EQ(room_.cash, 100);
    EXPECT_EQ(room_.coin, 8000);
    // Replacing the gold pack also clears its setting, so the next room has only the coin pack to
    // buy.
    EXPECT_FALSE(settings.getBoolForKey("RecommendItem_0", false));
    EXPECT_TRUE(settings.getBoolForKey("RecommendItem_1", false));
}

// A row's item type is its place in the choice vector: a pack row whose type lies outside the six
// places is refused, charging nothing and remembering nothing.
TEST_F(GameRoomTest, APackWhoseItemTypeLiesOutsideTheChoiceIsRefused) {
    auto* table = DataManager::Instance()->GetTable<RecommendItemData>("recommenditem");
    ASSERT_NE(table, nullptr);
    // The test edits the row inside the loaded table, which the screen reads at the time of the
    // tap. It therefore has to be put back.
    auto* row = const_cast<_RECOMMENDITEM_DATA*>(table->GetData(0));
    ASSERT_NE(row, nullptr);
    const int kind = row->itemKind;
    room_.Seat(0, kLocal, "Aria", true, true);
    ASSERT_NE(Enter(), nullptr);
    // 6 is the first index past the six places 0 to 5, -1 lies just below them, and 1000 is far
    // outside.
    for (int bad : {6, -1, 1000}) {
        SCOPED_TRACE("item type " + std::to_string(bad));
        row->itemKind = bad;
        Tap(screen_->GetItemButton(1));
        EXPECT_EQ(room_.cash, 100);
        EXPECT_EQ(room_.coin, 10000);
        EXPECT_EQ(screen_->GetChoice(), std::vector<int>(GameRoomUI::kChoiceSize, 0));
        EXPECT_FALSE(screen_->GetMember("_sCheckGoldPack")->isVisible());
        EXPECT_FALSE(engine::UserDefault::getInstance().getBoolForKey("RecommendItem_0", false));
    }
    // The checks in the loop are EXPECTs, so the row gets its type back even when one of them
    // fails. The last tap then shows that it was the type that caused the refusal, and nothing the
    // refused taps left behind.
    row->itemKind = kind;
    Tap(screen_->GetItemButton(1));
    EXPECT_EQ(room_.cash, 70) << "its own type is taken again";
}

TEST_F(GameRoomTest, ARememberedPackTheBalanceCannotPayIsForgotten) {
    engine::UserDefault& settings = engine::UserDefault::getInstance();
    settings.setBoolForKey("RecommendItem_1", true);
    // 500 short of the coin pack's 2000. The room tries the remembered pack, charges nothing and
    // clears the setting, so the next room does not try it again.
    room_.coin = 1500;
    room_.Seat(0, kLocal, "Aria", true, true);
    ASSERT_NE(Enter(), nullptr);
    EXPECT_EQ(screen_->GetChoice()[5], 0);
    EXPECT_EQ(room_.coin, 1500);
    EXPECT_FALSE(settings.getBoolForKey("RecommendItem_1", false));
}

// ---- invitations and emoticons

// The cool-down advances once a tick however many messages the tick brings: at exactly 10 s the friend's
// button is on again but the record stays; past 10 s it goes.
TEST_F(GameRoomTest, TheInvitationCoolDownLastsTenSecondsOfTicks) {
    room_.Seat(0, kLocal, "Aria", true, true);
    ASSERT_NE(Enter(), nullptr);
    // The pushed uid is the friend's; one frame is enough for the room to take the message in and
    // begin the count.
    room_.Push(GameRoomType::EMessage::Invited, 9001);
    Step(1);
    ASSERT_EQ(screen_->GetInviteTimes().size(), 1u);
    EXPECT_FALSE(screen_->IsInviteEnabled(9001));
    // Messages that come meanwhile (joins and leaves of nobody) do not speed it up.
    for (int i = 0; i < 20; ++i) {
        // 40 messages pile up in the queue. Uid 1234 sits in no seat, so the leaves change nothing
        // in the room.
        room_.Push(GameRoomType::EMessage::UserJoined);
        room_.Push(GameRoomType::EMessage::UserLeft, 1234);
    }
    Seconds(9.0f);
    ASSERT_EQ(screen_->GetInviteTimes().size(), 1u) << "still cooling down";
    EXPECT_FALSE(screen_->IsInviteEnabled(9001));
    // 405 frames before and 68 now make 473, or about 10.5 s, so the count is past its limit and
    // not merely at it.
    Seconds(1.5f);
    EXPECT_TRUE(screen_->GetInviteTimes().empty());
    EXPECT_TRUE(screen_->IsInviteEnabled(9001));
}

TEST_F(GameRoomTest, AnEmoticonLocksEveryEmoticonButtonForTwoSeconds) {
    room_.Seat(0, kLocal, "Aria", true, true);
    room_.Seat(1, 602, "Bram", false, false);
    ASSERT_NE(Enter(), nullptr);
    // Buttons are numbered from 1 and phrases from 0, so button 3 sends phrase 2.
    Tap(screen_->GetEmoticonButton(3));
    EXPECT_EQ(room_.requests, (std::vector<std::string>{"Emoticon 2"}));
    EXPECT_TRUE(screen_->IsEmoticonLocked());
    // All eight are off during the lock, but the tapped one also stays selected, which shows the
    // player which phrase went out.
    for (int n = 1; n <= 8; ++n) {
        EXPECT_FALSE(screen_->GetEmoticonButton(n)->isEnabled()) << n;
        EXPECT_EQ(screen_->GetEmoticonButton(n)->isSelected(), n == 3) << n;
    }
    Tap(screen_->GetEmoticonButton(4));
    EXPECT_EQ(room_.Count("Emoticon"), 1) << "a second one within 2 s is refused";
    Seconds(2.2f);
    EXPECT_FALSE(screen_->IsEmoticonLocked());
    EXPECT_TRUE(screen_->GetEmoticonButton(4)->isEnabled());
    // The echo shows over the sender's seat; one from nobody seated changes nothing.
    room_.Push(GameRoomType::EMessage::Emoticon, 2, 602);
    room_.Push(GameRoomType::EMessage::Emoticon, 5, 777);
    Step(2);
    // Phrase 2 has the text key ending in 3, as the keys count from 1. The sender's uid 602 leads
    // to seat index 1.
    EXPECT_EQ(engine::testing::labelText(screen_->GetBubble(1)->GetCaption()),
              TextManager::Instance()->GetText("room_emoticon_3"));
    EXPECT_TRUE(screen_->GetBubble(1)->isVisible());
    // The two-seat room still has four bubbles. Seat 0 is the local player's; he sent an emoticon
    // earlier, but his bubble stays empty because only the pushed echo shows a phrase.
    for (int seat : {0, 2, 3}) {
        EXPECT_FALSE(screen_->GetBubble(seat)->isVisible()) << seat;
        EXPECT_EQ(engine::testing::labelText(screen_->GetBubble(seat)->GetCaption()), "") << seat;
    }
}

TEST_F(GameRoomTest, ASeatsBubbleHidesAtTheEndOfItsTimelineAndASecondPhraseRestartsIt) {
    room_.Seat(0, kLocal, "Aria", true, true);
    room_.Seat(1, 602, "Bram", false, false);
    ASSERT_NE(Enter(), nullptr);
    GameRoomUIBubble* bubble = screen_->GetBubble(1);
    ASSERT_NE(bubble, nullptr);
    EXPECT_FALSE(bubble->isVisible()) << "hidden until a phrase comes";
    // The bubble's index counts from 0 and the layout's node names from 1.
    EXPECT_EQ(bubble->getParent(), screen_->GetMember("_nodeBubbleCaption2"));
    room_.Push(GameRoomType::EMessage::Emoticon, 0, 602);
    Step(2);
    EXPECT_TRUE(bubble->isVisible());
    Seconds(1.5f);
    // A second phrase within the timeline shows its own text for a whole timeline again.
    room_.Push(GameRoomType::EMessage::Emoticon, 4, 602);
    Step(2);
    EXPECT_EQ(engine::testing::labelText(bubble->GetCaption()),
              TextManager::Instance()->GetText("room_emoticon_5"));
    // Three seconds have passed since the first phrase but only 1.5 since the second. One more
    // second hides the bubble, so the timeline lasts between 1.5 and 2.5 s, and without the
    // restart the first phrase would have hidden it by now.
    Seconds(1.5f);
    EXPECT_TRUE(bubble->isVisible()) << "restarted, not ended by the first phrase's timeline";
    Seconds(1.0f);
    EXPECT_FALSE(bubble->isVisible()) << "hidden again at the end of its timeline";
}

// ---- the cup and dice choosers

struct ChooserCase {
    const char* name;
    // 6 for the cups, 5 for the dice.
    int kind;
    // Ids in any order; the list must not follow this order.
    std::vector<int> owned;
    int equipped;
    // The ids expected on screen, from left to right.
    std::vector<int> listed;
};

class GameRoomChooserTest : public GameRoomTest, public ::testing::WithParamInterface<ChooserCase> {};

// The plain item first whether owned or not, then the shop's items of the kind in the shop's order that
// are owned (a dice rented counts), once each, side by side at 0.94 of an entry apart.
TEST_P(GameRoomChooserTest, TheListStartsWithThePlainItemThenTheOwnedOnesInTheShopsOrder) {
    const ChooserCase& c = GetParam();
    (c.kind == 6 ? room_.ownedCups : room_.ownedDice) = c.owned;
    (c.kind == 6 ? room_.cup : room_.dice) = c.equipped;
    room_.Seat(0, kLocal, "Aria", true, false);
    ASSERT_NE(Enter(), nullptr);
    // The entries are made on the first opening, which is why ownership can be set on the fake
    // without the room noticing before that.
    EXPECT_TRUE(screen_->GetChooserItems(c.kind).empty()) << "built the first time it opens";
    Tap(screen_->GetChangeButton(c.kind));
    ASSERT_TRUE(screen_->IsChooserShown(c.kind));
    EXPECT_FALSE(screen_->IsChooserShown(c.kind == 6 ? 5 : 6));
    const std::vector<GameRoomUIItem*>& items = screen_->GetChooserItems(c.kind);
    std::vector<int> ids;
    for (GameRoomUIItem* item : items)
        ids.push_back(item->GetItemId());
    // An ASSERT, because the loop below uses ids and items by the same index and takes the first
    // item's size.
    ASSERT_EQ(ids, c.listed);
    const engine::Size size = items.front()->GetItemSize();
    ASSERT_GT(size.width, 0.0f);
    for (std::size_t n = 0; n < items.size(); ++n) {
        // For an entry 100 wide the centres lie at 50, 144 and 238, so neighbours overlap by 6.
        EXPECT_FLOAT_EQ(items[n]->getPositionX(), size.width / 2 + size.width * n * 0.94f) << n;
        EXPECT_FLOAT_EQ(items[n]->getPositionY(), size.height / 2) << n;
        EXPECT_EQ(items[n]->IsMarked(), items[n]->GetItemId() == c.equipped) << n;
        EXPECT_EQ(engine::testing::labelText(items[n]->GetName()), GameRoomUIItem::NameOf(c.kind, ids[n]))
            << n;
        EXPECT_FALSE(engine::testing::labelText(items[n]->GetName()).empty()) << n;
    }
    // The container ends exactly where the last entry does. Three entries 100 wide give 282 and 6,
    // so 288, which is the last centre at 238 plus half an entry.
    EXPECT_FLOAT_EQ(items.front()->getParent()->getContentSize().width,
                    size.width * items.size() * 0.94f + size.width * 0.06f);
}

// Owning only cup 3 still lists cup 1 in front of it. Owning 3, 1 and 2 gives 1, 2, 3, with the
// plain cup once although it is both first by rule and owned. Dice 9 is owned but not sold in the
// shop, so it is left out.
INSTANTIATE_TEST_SUITE_P(Cases, GameRoomChooserTest,
                         ::testing::Values(ChooserCase{"CupsNoneOwned", 6, {}, 1, {1}},
                                           ChooserCase{"CupsThePlainOneNotOwned", 6, {3}, 3, {1, 3}},
                                           ChooserCase{"CupsAllOwned", 6, {3, 1, 2}, 2, {1, 2, 3}},
                                           ChooserCase{"DiceOwnedAndRented", 5, {3, 2}, 1, {1, 2, 3}},
                                           ChooserCase{"DiceOneNotInTheShop", 5, {9}, 1, {1}}),
                         [](const ::testing::TestParamInfo<ChooserCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(GameRoomTest, ChoosingACupAsksTheLobbyAndShowsItOnceAnsweredWhileTheEquippedOneOnlyCloses) {
    room_.ownedCups = {2, 3};
    room_.Seat(0, kLocal, "Aria", true, true);
    room_.Seat(1, 602, "Bram", false, true);
    ASSERT_NE(Enter(), nullptr);
    auto* cupName = dynamic_cast<engine::Label*>(screen_->GetMember("_tCup"));
    ASSERT_NE(cupName, nullptr);
    EXPECT_EQ(engine::testing::labelText(cupName), GameRoomUIItem::NameOf(6, 1));
    // Seen enabled first, so that finding it off below is due to the chooser and not to the start
    // rule.
    ASSERT_TRUE(screen_->GetStartButton()->isEnabled());
    Tap(screen_->GetChangeButton(6));
    ASSERT_TRUE(screen_->IsChooserShown(6));
    // Everything else in the room waits while the chooser shows.
    EXPECT_FALSE(screen_->GetStartButton()->isEnabled());
    EXPECT_FALSE(screen_->GetExitButton()->isEnabled());
    EXPECT_FALSE(screen_->GetEmoticonButton(1)->isEnabled());
    EXPECT_FALSE(screen_->GetChangeButton(5)->isEnabled());
    // The one equipped: closed, nothing asked.
    Tap(screen_->GetChooserItems(6)[0]->GetButton());
    EXPECT_FALSE(screen_->IsChooserShown(6));
    EXPECT_EQ(room_.Count("ChangeMyCup"), 0);
    EXPECT_TRUE(screen_->GetStartButton()->isEnabled());
    EXPECT_TRUE(screen_->GetEmoticonButton(1)->isEnabled());
    // Another one: asked, the chooser open until the answer, then the new cup shown.
    Tap(screen_->GetChangeButton(6));
    // Cups 2 and 3 are owned and the plain one is put in front, so index 2 is cup 3.
    GameRoomUIItem* third = screen_->GetChooserItems(6)[2];
    ASSERT_EQ(third->GetItemId(), 3);
    Tap(third->GetButton());
    EXPECT_EQ(room_.requests, (std::vector<std::string>{"ChangeMyCup 3"}));
    Step(3);
    EXPECT_TRUE(screen_->IsChooserShown(6)) << "not before the lobby answers";
    // Cup and dice changes are answered by the lobby, apart from the room's own requests, which go
    // through Answer. Until then the old cup stays equipped and the chooser stays open.
    room_.AnswerLobby(1);
    Step(2);
    EXPECT_FALSE(screen_->IsChooserShown(6));
    EXPECT_EQ(room_.cup, 3);
    EXPECT_EQ(engine::testing::labelText(cupName), GameRoomUIItem::NameOf(6, 3));
    EXPECT_TRUE(screen_->GetExitButton()->isEnabled());
    // Opened again: the same entries, marked for the new cup.
    Tap(screen_->GetChangeButton(6));
    // The same pointer as before: opening again reuses the entries and only moves the mark.
    ASSERT_EQ(screen_->GetChooserItems(6)[2], third);
    EXPECT_TRUE(third->IsMarked());
    EXPECT_FALSE(screen_->GetChooserItems(6)[0]->IsMarked());
}

TEST_F(GameRoomTest, AFailedDiceChangeLeavesTheChooserOpenAndATouchElsewhereClosesIt) {
    room_.ownedDice = {2};
    room_.Seat(0, kLocal, "Aria", true, false);
    ASSERT_NE(Enter(), nullptr);
    Tap(screen_->GetChangeButton(5));
    ASSERT_EQ(screen_->GetChooserItems(5).size(), 2u);
    Tap(screen_->GetChooserItems(5)[1]->GetButton());
    EXPECT_EQ(room_.requests, (std::vector<std::string>{"ChangeMyDice 2"}));
    // After a failed change the chooser stays up so the player can choose again, and neither the
    // equipped dice nor its name on screen has changed.
    room_.AnswerLobby(2);
    Step(2);
    EXPECT_TRUE(screen_->IsChooserShown(5));
    EXPECT_EQ(room_.dice, 1);
    EXPECT_EQ(engine::testing::labelText(dynamic_cast<engine::Label*>(screen_->GetMember("_tDice"))),
              GameRoomUIItem::NameOf(5, 1));
    // A point outside the chooser: touching there closes it without a request and gives the room's
    // buttons back.
    harness_.tap(engine::Vec2(400.0f, 300.0f));
    EXPECT_FALSE(screen_->IsChooserShown(5));
    EXPECT_TRUE(screen_->GetExitButton()->isEnabled());
}

// ---- the invitation list

class GameRoomInviteTest : public GameRoomTest {
protected:
    void SetUp() override {
        GameRoomTest::SetUp();
        // The third value of each friend goes out with the invitation, as in "InviteGameFriend
        // 9002 72". Bram is seated ready, so the start rule holds in these tests and the owner's
        // 15 s count matters to how long they may run.
        room_.inviteList = {{9001, "Dora", 71, 1}, {9002, "Emil", 72, 2}, {9003, "Fenna", 73, 3}};
        room_.Seat(0, kLocal, "Aria", true, true);
        room_.Seat(1, 602, "Bram", false, true);
    }
    // The owner's invitation button, the list answered on a later tick.
    InviteFriendUI* Open() {
        // Counted against the number before, so Open can be used more than once in a test.
        const int asked = room_.Count("RequestInviteList");
        Tap(screen_->GetMember("_btnInviteFriend_1"));
        EXPECT_EQ(room_.Count("RequestInviteList"), asked + 1);
        Step(2);
        EXPECT_EQ(screen_->GetInvitePopUp(), nullptr) << "not before the list has come";
        room_.Answer(1);
        Step(2);
        // Null if the popup did not open; the tests check it before using the rows.
        return screen_->GetInvitePopUp();
    }
    // Finds a row afresh by the friend's uid, since a refresh rebuilds the rows and pointers kept
    // from before must not be used. A uid that is not listed gives null, which the callers do not
    // check, so they ask only for friends in the list.
    InviteFriendButton* Row(InviteFriendUI* popUp, int uid) {
        for (InviteFriendButton* row : popUp->GetRows())
            if (row->GetUid() == uid) return row;
        return nullptr;
    }
};

TEST_F(GameRoomInviteTest, TheListShowsAFriendPerRowAndAnInvitedOneWaitsTenSecondsOpenOrClosed) {
    ASSERT_NE(Enter(), nullptr);
    InviteFriendUI* popUp = Open();
    ASSERT_NE(popUp, nullptr);
    ASSERT_EQ(popUp->GetRows().size(), 3u);
    std::vector<std::string> names;
    for (InviteFriendButton* row : popUp->GetRows()) {
        names.push_back(engine::testing::labelText(row->GetName()));
        EXPECT_TRUE(row->GetInviteButton()->isEnabled());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Dora", "Emil", "Fenna"}));
    // The first row on top.
    EXPECT_GT(popUp->GetRows()[0]->getPositionY(), popUp->GetRows()[2]->getPositionY());
    // The room waits under the popup.
    EXPECT_FALSE(screen_->GetStartButton()->isEnabled());
    EXPECT_FALSE(screen_->GetExitButton()->isEnabled());
    EXPECT_FALSE(screen_->GetEmoticonButton(1)->isEnabled());

    Tap(Row(popUp, 9002)->GetInviteButton());
    EXPECT_EQ(room_.Count("InviteGameFriend 9002 72"), 1);
    // The test pushes no message of its own here: after the tap, two frames are enough for the
    // invitation to be counted and the row turned off.
    Step(2);
    EXPECT_FALSE(Row(popUp, 9002)->GetInviteButton()->isEnabled());
    EXPECT_TRUE(Row(popUp, 9001)->GetInviteButton()->isEnabled());
    ASSERT_EQ(screen_->GetInviteTimes().size(), 1u);

    // Closed and opened again within the 10 s: still off.
    Tap(popUp->GetOkButton());
    Step(2);
    EXPECT_EQ(screen_->GetInvitePopUp(), nullptr);
    EXPECT_TRUE(screen_->GetStartButton()->isEnabled());
    EXPECT_TRUE(screen_->GetExitButton()->isEnabled());
    Seconds(3.0f);
    // The closed popup is gone and this is a new one, yet 9002 is still off. The times are kept by
    // the room screen and not by the popup, so closing it cannot shorten the wait.
    popUp = Open();
    ASSERT_NE(popUp, nullptr);
    EXPECT_FALSE(Row(popUp, 9002)->GetInviteButton()->isEnabled());
    EXPECT_TRUE(Row(popUp, 9003)->GetInviteButton()->isEnabled());
    // Past the 10 s the row's button comes back while the popup is open.
    Seconds(7.5f);
    EXPECT_TRUE(Row(popUp, 9002)->GetInviteButton()->isEnabled());
    EXPECT_TRUE(screen_->GetInviteTimes().empty());
}

// At exactly 10 s the refresh turns the friend's button on but the record stays (the tick's own advance
// turns it on only past 10 s); just past 10 s the record goes and the button is on.
TEST_F(GameRoomInviteTest, AtExactlyTenSecondsTheRefreshTurnsTheButtonOnAndTheRecordStays) {
    ASSERT_NE(Enter(), nullptr);
    InviteFriendUI* popUp = Open();
    ASSERT_NE(popUp, nullptr);
    Tap(Row(popUp, 9001)->GetInviteButton());
    // Stops at the first frame that has the record, before another tick can add to it. The exact
    // arithmetic below depends on its time still being 0, and the limit of ten frames keeps a
    // missing record from looping for ever.
    for (int frame = 0; frame < 10 && screen_->GetInviteTimes().empty(); ++frame)
        Step(1);
    ASSERT_EQ(screen_->GetInviteTimes().size(), 1u);
    ASSERT_EQ(screen_->GetInviteTimes()[0].seconds, 0.0f) << "taken in at the end of its tick";
    // Advanced by hand, because frame times added up could not be relied on to meet exactly 10 s.
    screen_->AdvanceInviteTimes(GameRoomUI::kInviteCoolDown);
    ASSERT_EQ(screen_->GetInviteTimes().size(), 1u) << "kept at exactly 10 s";
    EXPECT_TRUE(screen_->IsInviteEnabled(9001));
    EXPECT_FALSE(Row(popUp, 9001)->GetInviteButton()->isEnabled()) << "not yet turned on by the tick";
    screen_->RefreshInvitePopUpButton();
    EXPECT_TRUE(Row(popUp, 9001)->GetInviteButton()->isEnabled());
    EXPECT_EQ(screen_->GetInviteTimes().size(), 1u);
    // 10.01 s is past the limit, so the tick's own advance now drops the record.
    screen_->AdvanceInviteTimes(0.01f);
    EXPECT_TRUE(screen_->GetInviteTimes().empty());
    EXPECT_TRUE(Row(popUp, 9001)->GetInviteButton()->isEnabled());
}

TEST_F(GameRoomInviteTest, ARefreshRebuildsTheRowsAndKeepsACountedFriendOff) {
    ASSERT_NE(Enter(), nullptr);
    InviteFriendUI* popUp = Open();
    ASSERT_NE(popUp, nullptr);
    Tap(Row(popUp, 9001)->GetInviteButton());
    Step(2);
    // Added after the first list came, so only a list asked for anew can show it.
    room_.inviteList.push_back({9004, "Gus", 74, 1});
    Tap(popUp->GetRefreshButton());
    // One from Open and one from the refresh.
    EXPECT_EQ(room_.Count("RequestInviteList"), 2);
    room_.Answer(1);
    Step(2);
    ASSERT_EQ(popUp->GetRows().size(), 4u);
    // The row is a new object made from the new list, so its state can only have come from the
    // times the room keeps.
    EXPECT_FALSE(Row(popUp, 9001)->GetInviteButton()->isEnabled()) << "invited less than 10 s ago";
    EXPECT_TRUE(Row(popUp, 9004)->GetInviteButton()->isEnabled());
}

// The refresh's new rows are off exactly for the friends still counting: one invited 3.5 s ago stays off,
// one whose 10 s ended is on again, and a tap on a row that is off sends nothing. (All within the room's
// 15 s count-down.)
TEST_F(GameRoomInviteTest, ARefreshTurnsOffOnlyTheFriendsInvitedInTheLastTenSeconds) {
    ASSERT_NE(Enter(), nullptr);
    InviteFriendUI* popUp = Open();
    ASSERT_NE(popUp, nullptr);
    Tap(Row(popUp, 9001)->GetInviteButton());
    Step(2);
    Seconds(7.0f);
    Tap(Row(popUp, 9002)->GetInviteButton());
    Step(2);
    // 9001 now stands at about 10.5 s and 9002 at about 3.5 s, one on each side of the limit when
    // the rows are rebuilt.
    Seconds(3.5f);
    ASSERT_TRUE(Row(popUp, 9001)->GetInviteButton()->isEnabled());
    ASSERT_FALSE(Row(popUp, 9002)->GetInviteButton()->isEnabled());
    Tap(Row(popUp, 9002)->GetInviteButton());
    EXPECT_EQ(room_.Count("InviteGameFriend 9002 72"), 1) << "a row that is off sends nothing";

    Tap(popUp->GetRefreshButton());
    room_.Answer(1);
    Step(2);
    ASSERT_EQ(popUp->GetRows().size(), 3u);
    EXPECT_TRUE(Row(popUp, 9001)->GetInviteButton()->isEnabled()) << "its count has ended";
    EXPECT_FALSE(Row(popUp, 9002)->GetInviteButton()->isEnabled()) << "invited 3.5 s ago";
    EXPECT_TRUE(Row(popUp, 9003)->GetInviteButton()->isEnabled());
    // Turning a friend's button on again does not invite him a second time.
    EXPECT_EQ(room_.Count("InviteGameFriend 9001 71"), 1);
}

TEST_F(GameRoomInviteTest, AFailedListOpensNothingAndAMembersSeatAsksForNoList) {
    ASSERT_NE(Enter(), nullptr);
    Tap(screen_->GetMember("_btnInviteFriend_1"));
    room_.Answer(2);
    Step(2);
    EXPECT_EQ(screen_->GetInvitePopUp(), nullptr);
    EXPECT_TRUE(screen_->GetStartButton()->isEnabled());
    // The button of a seat the local player does not sit in asks nothing.
    screen_->onBtn_invitefriend(screen_->GetMember("_btnInviteFriend_2"), engine::ControlEvent());
    EXPECT_EQ(room_.Count("RequestInviteList"), 1);
}

TEST_F(GameRoomTest, TheRoomBindsEveryMemberOfItsLayout) {
    // Entries from earlier tests would otherwise count against this layout.
    engine::clearAssertionLog();
    room_.Seat(0, kLocal, "Aria", true, true);
    ASSERT_NE(Enter(), nullptr);
    // The message is put together only when the check fails, so front() is never asked of an empty
    // log.
    EXPECT_TRUE(engine::assertionLog().empty()) << engine::assertionLog().front();
    for (const std::string& missing : screen_->GetUnboundMembers())
        ADD_FAILURE() << "unbound: " << missing;
    const std::vector<std::string> lines = screen_->DescribeSeats();
    EXPECT_EQ(lines.front(), "room: seat 1 Aria owner (this player)");
    // With nobody else seated the start rule does not hold, so the owner's count still shows its
    // full 15 s.
    EXPECT_EQ(lines.back(), "room: count-down 15 s");
}

}  // namespace

namespace {

// Over the room service itself: the waiting room takes its own kinds and leaves the match's board records,
// first player and resume queued for the match.
TEST(WaitingRoomNetworkServicesTest, TheRoomTakesItsKindsAndLeavesTheMatchsOwn) {
    // This is the process-wide room, with no fake installed: the fixtures above uninstall theirs
    // in TearDown, and this test relies on that.
    GameRoom& room = ServiceSystem::Instance()->GetRoom();
    // The two kinds lie between ones that are not the waiting room's, so taking them means passing
    // over 7 to reach 2, and over 9 and 10 to reach 6. A queue that stopped at the first foreign
    // message would hand out nothing.
    for (int kind : {7, 2, 9, 10, 6}) {
        auto message = std::make_shared<GameRoomType::Message>();
        message->kind = kind;
        room.PushMessage(message);
    }
    IWaitingRoomServices* services = WaitingRoomServices::Get();
    std::vector<int> taken;
    while (auto message = services->PopMessage())
        taken.push_back(message->kind);
    EXPECT_EQ(taken, (std::vector<int>{2, 6}));
    std::vector<int> left;
    // The room's own PopMessage takes whatever is next, so it shows what was left behind and that
    // the order was kept.
    while (auto message = room.PopMessage())
        left.push_back(message->kind);
    EXPECT_EQ(left, (std::vector<int>{7, 9, 10}));
    // Drops the shared instance, so no later test finds this one's room.
    ServiceSystem::DestroyInstance();
}

}  // namespace
