// The unification map screen against the loopback lobby server, driven by taps: the frame's texts and the
// total progress kept within 0..100, a region placed in the view's middle with the map filling the view,
// the reset notices (only OK on the screen's own reset question sends the reset), the ranking, reward and
// help buttons, back to the lobby; the replay of the last game's progress entries; the tutorial from the
// hub's multiplayer button through to the waiting room, and its refused quick match back to the lobby
// with the hold flag cleared.
#include "Common/Classes/Game/UI/Lobby/Dadived/LobbyDadivEdRules.h"
#include "Common/Classes/Game/UI/Lobby/Dadived/LobbyDadivedPopup.h"
#include "Common/Classes/Game/UI/Lobby/Dadived/LobbyDadivedPopupRank.h"
#include "Common/Classes/Game/UI/Lobby/Dadived/LobbyDadivedRewardPopups.h"
#include "Common/Classes/Game/UI/Lobby/Dadived/UnificationScreenFixture.h"
#include "Common/Classes/Game/UI/Lobby/Help/HtmlTopUI.h"
#include "Common/Classes/Network/GameRoom.h"
#include "Engine/Base/NotificationCenter.h"
#include "Engine/Base/Value.h"
#include "Engine/Platform/UserDefault.h"

namespace unification_ui_test {
namespace {

using Screen_ = LobbyDadivEdUI;

// ---- browse

TEST_F(UnificationScreenTest, TheFrameShowsTheTotalProgressKeptWithinZeroAndHundredAndTheDaysResets) {
    // The rows run in turn on one account, so each arrange step replaces or empties the whole
    // list; a row that only added entries would inherit the values of the row before it.
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::string title;
    };
    // Regions 1 to 31 all get the same value. With 9 the total must stop at 100% although the
    // counts lie past the goals, and with -5 it must stop at 0% rather than go below.
    const auto setAll = [](int value) {
        account().unificationInfos.clear();
        for (int region = 1; region <= 31; ++region)
            account().unificationInfos.push_back(
                std::make_shared<_UnificationInfo>(_UnificationInfo{region, value}));
    };
    const std::vector<Case> cases = {
        {"nothing done", [] { account().unificationInfos.clear(); }, "Unified: 0%"},
        {"every goal passed", [&] { setAll(9); }, "Unified: 100%"},
        {"negative values", [&] { setAll(-5); }, "Unified: 0%"},
        {"one region of 31 complete, one id unknown",
         [] {
             // Region 4 has a goal of 2, so the value 2 completes it: 1 of 31 regions is 3.2%,
             // shown as 3%. Id 99 is no region of the map, and its 7 must add nothing to the
             // total.
             account().unificationInfos = {std::make_shared<_UnificationInfo>(_UnificationInfo{4, 2}),
                                           std::make_shared<_UnificationInfo>(_UnificationInfo{99, 7})};
         },
         "Unified: 3%"},
    };
    EnterLobbyAs();
    // A fatal assertion inside a helper returns from that helper alone, so the test has to ask for
    // it here; otherwise it would go on without a lobby.
    ASSERT_FALSE(HasFatalFailure());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        LobbyDadivEdUI* screen = Open(Screen_::MODE_BROWSE);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(TextOf(screen, "_tTitle"), c.title);
        // The rate is checked as a number too, because the whole percent in the title could hide a
        // value slightly out of range, such as 100.3.
        EXPECT_GE(LobbyDadivEdUI::TotalProgressRate(), 0.0f);
        EXPECT_LE(LobbyDadivEdUI::TotalProgressRate(), 100.0f);
    }
    // The frame's other texts: never unified, then unified with a best record.
    account().userInfo.unificationValues[1] = 12345;
    // Slot 1 holds the campaign's current points and slot 0 the best record. The best is set from
    // the start, so the first check also shows that it stays hidden until the map has been unified
    // once.
    account().userInfo.unificationValues[0] = 67890;
    account().userInfo.unificationStep = 0;
    LobbyDadivEdUI* screen = Open(Screen_::MODE_BROWSE);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(TextOf(screen, "_tProgressDesc"), "Campaign points: 12,345");
    EXPECT_EQ(TextOf(screen, "_tResetCount"), "0 / 1") << "VIP level 0 allows one reset a day";
    EXPECT_EQ(TextOf(screen, "_tStaticResetDesc"), Text("ui_unification_button_desc_reset"));
    // A nonzero progress marks a map unified at least once. The screen is opened again afterwards,
    // so the check does not depend on an open frame following changes of the account.
    account().userInfo.unificationProgress = 1;
    screen = Open(Screen_::MODE_BROWSE);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(TextOf(screen, "_tProgressDesc"), "Campaign points: 12,345 (best 67,890)");
    EXPECT_TRUE(Shown(screen->GetNode("_nFrame")));
    EXPECT_FALSE(Shown(screen->GetNode("_nPresentationFrame")));
    // Browsing uses the scroll view that leaves room for the frame; the replay test below expects
    // the other one together with the presentation frame.
    EXPECT_EQ(screen->GetScrollView(), screen->GetNode("_scrollWithFrame"));
}

// Where the container stands to show a region: its cell in the view's middle, the map never leaving a gap
// above or below; the recommended region at once on entry, a tapped one after a 0.2 s camera move.
TEST_F(UnificationScreenTest, ARegionIsPlacedInTheViewsMiddleWithTheMapKeptFillingTheView) {
    EnterLobbyAs();
    ASSERT_FALSE(HasFatalFailure());
    struct Case {
        // A place on the map is not a region id: GetIndexFromUiIndex gives the region that stands
        // at that place, so the cases hold for whatever order the map data has.
        int position;  // on the map: 1 at the bottom, 31 at the top
        const char* where;
    };
    for (const Case& c : std::vector<Case>{
             {1, "bottom: clamped to 0"}, {31, "top: clamped to view - map"}, {15, "middle: centred"}}) {
        SCOPED_TRACE(c.where);
        const int region = Conquest()->GetIndexFromUiIndex(c.position);
        // The recommendation must be set before the screen opens, since the placing is checked
        // right after entry, with no tap and no wait in between.
        account().unificationRecommend = region;
        LobbyDadivEdUI* screen = Open(Screen_::MODE_BROWSE);
        ASSERT_NE(screen, nullptr);
        const float cellY = screen->GetMap()->GetCellPosition(region).y;
        // The rule is view / 2 - cellY, clamped between view - map and 0. With a view of 480 and a
        // map of 2000, a cell at 1000 gives -760; one at 100 would give 140 and becomes 0; one at
        // 1950 would give -1710 and becomes -1520.
        const float expected = DadivEd::PlacedContainerY(cellY, ViewHeight(screen), MapHeight(screen));
        EXPECT_FLOAT_EQ(ContainerY(screen), expected);
        EXPECT_LE(ContainerY(screen), 0.0f);
        // At y = 0 the map's bottom edge meets the view's, and at view - map the top edges meet. A
        // value outside these two bounds would show an empty strip.
        EXPECT_GE(ContainerY(screen), ViewHeight(screen) - MapHeight(screen));
        if (c.position == 1) {
            // The three cases are also checked against values written out here, so an error in
            // PlacedContainerY cannot pass merely because the screen and the expected value share
            // it.
            EXPECT_FLOAT_EQ(ContainerY(screen), 0.0f);
        }
        if (c.position == 31) {
            EXPECT_FLOAT_EQ(ContainerY(screen), ViewHeight(screen) - MapHeight(screen));
        }
        if (c.position == 15) {
            EXPECT_FLOAT_EQ(ContainerY(screen), ViewHeight(screen) * 0.5f - cellY);
        }
        LobbyDadivedItem* cell = screen->GetMap()->GetCellItem(region);
        EXPECT_TRUE(cell->GetNode("_nFocus")->isVisible());
        EXPECT_TRUE(cell->GetNode("_sRecommend")->isVisible());
    }
    // No recommendation: the mean height of the cells, no cell marked.
    account().unificationRecommend = 0;
    LobbyDadivEdUI* screen = Open(Screen_::MODE_BROWSE);
    ASSERT_NE(screen, nullptr);
    // Without a region to aim at, the target is the average over all 31 cells, and it goes through
    // the same clamp as a single cell's height.
    float sum = 0.0f;
    for (int region = 1; region <= 31; ++region)
        sum += screen->GetMap()->GetCellPosition(region).y;
    EXPECT_FLOAT_EQ(ContainerY(screen),
                    DadivEd::PlacedContainerY(sum / 31.0f, ViewHeight(screen), MapHeight(screen)));
    for (int region = 1; region <= 31; ++region)
        EXPECT_FALSE(screen->GetMap()->GetCellItem(region)->GetNode("_sRecommend")->isVisible()) << region;

    // A tap on the lowest region's cell: the camera moves for 0.2 s, then the mission popup shows it.
    const int bottom = Conquest()->GetIndexFromUiIndex(2);
    LobbyDadivedItem* cell = screen->GetMap()->GetCellItem(bottom);
    Tap(cell->GetNode("_btnCell"));
    ASSERT_TRUE(Frames([screen] { return screen->GetMissionPopup() != nullptr; }));
    EXPECT_EQ(screen->GetMissionPopup()->GetRegion(), bottom);
    EXPECT_FALSE(ButtonOf(screen, "_btnBack")->isEnabled()) << "the popup holds the screen";
    // The extra 0.1 s lets the 0.2 s move finish; a position read during the move would lie
    // between the old place and the new one.
    FramesFor(Screen_::kMoveSeconds + 0.1);
    EXPECT_EQ(screen->GetInterfaceStep(), Screen_::STEP_NONE);
    EXPECT_FLOAT_EQ(ContainerY(screen), DadivEd::PlacedContainerY(screen->GetMap()->GetCellPosition(bottom).y,
                                                                  ViewHeight(screen), MapHeight(screen)));
    EXPECT_TRUE(cell->GetNode("_nFocus")->isVisible());
    // Any touch closes it (tap-to-close is allowed outside the tutorial); the buttons come back.
    FramesFor(0.3);
    harness_.tap(engine::Vec2(700.0f, 100.0f));
    ASSERT_TRUE(Frames([screen] { return screen->GetMissionPopup() == nullptr; }));
    EXPECT_TRUE(ButtonOf(screen, "_btnBack")->isEnabled());
}

// A drag that ends on a cell also delivers a tap of that cell. The screen tells the two apart by
// whether the container moved since the last frame, so the test moves the container itself and
// calls Callback directly instead of playing touches.
TEST_F(UnificationScreenTest, ARegionTapThatEndsADragOfTheMapOpensNothing) {
    EnterLobbyAs();
    ASSERT_FALSE(HasFatalFailure());
    LobbyDadivEdUI* screen = Open(Screen_::MODE_BROWSE);
    ASSERT_NE(screen, nullptr);
    FramesFor(0.1);
    LobbyDadivedItem* cell = screen->GetMap()->GetCellItem(3);
    engine::Node* container = screen->GetScrollView()->getContainer();
    // The move has to happen before the step, so that the frame just run is one in which the map
    // changed its place.
    container->setPosition(container->getPosition() + engine::Vec2(0.0f, -30.0f));  // the finger dragged it
    harness_.step();
    screen->Callback(LobbyDadivedItem::kTapped, cell);
    EXPECT_EQ(screen->GetMissionPopup(), nullptr);
    harness_.step();  // still this frame: the map did not move
    screen->Callback(LobbyDadivedItem::kTapped, cell);
    // The same call on the same cell now opens the popup, which shows that the movement, and not
    // the cell or the direct call, held it back the first time.
    ASSERT_NE(screen->GetMissionPopup(), nullptr);
    EXPECT_EQ(screen->GetMissionPopup()->GetRegion(), 3);
}

// The reset press opens the notice of the campaign's state; only OK on the reset question sends the reset.
struct ResetCase {
    // This also becomes the end of the test's name, so it must be unique within the table and made
    // of letters and digits.
    const char* name;
    bool unifiedOnce;
    // This is stored as unificationStep. With one reset a day, 0 leaves one, 1 is exactly at the
    // limit, and 3 checks that a count past the limit is treated like the limit rather than
    // compared for equality.
    int usedToday;  // of one a day (VIP level 0)
    int tag;
    const char* textKey;
    // This tells the test which button to press: a question has an OK beside its cancel, a plain
    // notice a single OK in the centre.
    bool twoButtons;
};

// UnificationScreenTest already brings the test base class, so only the parameter interface is
// added; TestWithParam would bring a second one.
class UnificationResetTest : public UnificationScreenTest, public testing::WithParamInterface<ResetCase> {};

// Every case takes the same path: press reset, check the notice, press its OK, wait for it to
// close. The cases part only after that, where the question must lead to a request and the plain
// notices must lead to none.
TEST_P(UnificationResetTest, TheNoticeOfTheCampaignsStateOpensAndOnlyItsResetQuestionsOkSends) {
    const ResetCase& c = GetParam();
    EnterLobbyAs();
    ASSERT_FALSE(HasFatalFailure());
    account().userInfo.unificationProgress = c.unifiedOnce ? 1 : 0;
    account().userInfo.unificationStep = static_cast<std::uint8_t>(c.usedToday);
    account().userInfo.unificationValues[1] = 500;
    LobbyDadivEdUI* screen = Open(Screen_::MODE_BROWSE);
    ASSERT_NE(screen, nullptr);
    Tap(ButtonOf(screen, "_btnReset"));
    ASSERT_TRUE(Frames([screen] { return screen->GetNotice() != nullptr; }));
    NoticePopUpUI* notice = screen->GetNotice();
    // The tag is what the screen remembers about its open notice. It is checked beside the text,
    // because the branch below relies on it to say whether OK may send.
    EXPECT_EQ(screen->GetNoticeTag(), c.tag);
    EXPECT_EQ(notice->IsTwoButtons(), c.twoButtons);
    EXPECT_EQ(notice->GetDescriptionLabel()->getString(), Text(c.textKey));
    EXPECT_EQ(notice->GetTitleLabel()->getString(), Text("ui_popup_notice_title"));
    // The reset button stays off while the notice is open, so a second press cannot stack another
    // notice on the first.
    EXPECT_FALSE(ButtonOf(screen, "_btnReset")->isEnabled());
    FramesFor(0.2);
    Tap(c.twoButtons ? notice->GetOkButton() : notice->GetCenterOkButton());
    ASSERT_TRUE(Frames([screen] { return screen->GetNotice() == nullptr; }));
    if (c.tag == DadivEd::kResetQuestion) {
        // This is read as soon as the notice has closed, while the reply is still to come; once
        // the screen is idle again the request would no longer be pending.
        EXPECT_EQ(screen->GetPendingRequest(), Screen_::PENDING_RESET);
        EXPECT_FALSE(ButtonOf(screen, "_btnReset")->isEnabled()) << "no second reset while one is on its way";
        ASSERT_TRUE(Frames([screen] { return screen->GetState() == Screen_::STATE_IDLE; }));
        // 224 is the reset request. The server's count shows that one OK sends exactly one.
        EXPECT_EQ(Received(224), 1);
        // The reply: the stored values emptied, the day's resets from the server, the current progress 0.
        EXPECT_TRUE(account().unificationInfos.empty());
        // The reset just made counts against the day: the case starts with 0 used, so the text
        // goes from 0 / 1 to 1 / 1.
        EXPECT_EQ(TextOf(screen, "_tResetCount"), "1 / 1");
        EXPECT_EQ(TextOf(screen, "_tProgressDesc"), "Campaign points: 0 (best 0)");
        EXPECT_EQ(screen->GetMap()->GetCellItem(4)->GetProgress(), 0) << "every cell shows the account again";
    } else {
        // Frames are run before counting, so that a request sent by mistake has time to reach the
        // server; a count taken at once could be 0 merely for being early.
        FramesFor(0.2);
        EXPECT_EQ(Received(224), 0);
        // Region 4 starts at 2 in the fixture's account and must keep that value when nothing was
        // sent.
        EXPECT_EQ(screen->GetMap()->GetCellItem(4)->GetProgress(), 2);
    }
    // Both branches must end with the button usable again and no waiting indicator left running.
    EXPECT_TRUE(ButtonOf(screen, "_btnReset")->isEnabled());
    EXPECT_FALSE(IndicatorManager::Instance()->IsPlaying());
}

// The first argument, the prefix of the suite's name, is left empty, so a test is told apart by
// its case name alone.
INSTANTIATE_TEST_SUITE_P(, UnificationResetTest,
                         testing::Values(ResetCase{"NeverUnified", false, 0, DadivEd::kResetEnableGuide,
                                                   "ui_unification_init_enable_guide", false},
                                         ResetCase{"UnifiedWithAResetLeft", true, 0, DadivEd::kResetQuestion,
                                                   "ui_unification_question_record_init", true},
                                         ResetCase{"UnifiedAtTheDaysLimit", true, 1, DadivEd::kResetLimit,
                                                   "ui_unification_init_limit_per_day", false},
                                         ResetCase{"UnifiedPastTheDaysLimit", true, 3, DadivEd::kResetLimit,
                                                   "ui_unification_init_limit_per_day", false}),
                         [](const testing::TestParamInfo<ResetCase>& info) {
                             return std::string(info.param.name);
                         });

// Notices share one notification channel, so the screen has to recognise its own question. The
// test sends two foreign answers while the question is open and expects neither to close it or to
// send the reset.
TEST_F(UnificationScreenTest, TheResetAnswersOnlyItsOwnQuestionNeverAnotherNoticesOk) {
    EnterLobbyAs();
    ASSERT_FALSE(HasFatalFailure());
    account().userInfo.unificationProgress = 1;
    LobbyDadivEdUI* screen = Open(Screen_::MODE_BROWSE);
    ASSERT_NE(screen, nullptr);
    Tap(ButtonOf(screen, "_btnReset"));
    ASSERT_TRUE(Frames([screen] { return screen->GetNotice() != nullptr; }));
    NoticePopUpUI* question = screen->GetNotice();
    // Another dialog's OK, and a stray answer on the notice channel: neither is the question's.
    NoticePopUpUI* other =
        NoticePopUpUI::Load("ui_popup_notice_title", "ui_unification_init_limit_per_day", false, Running());
    // The second dialog is laid over the running scene, and its own centre OK is pressed, so the
    // answer comes by the same way as a real one.
    ASSERT_NE(other, nullptr);
    FramesFor(0.2);
    Tap(other->GetCenterOkButton());
    engine::NotificationCenter::getInstance().postNotification(NoticePopUpUI::kNotification,
                                                               engine::String::create("1"));
    FramesFor(0.3);
    // The pointer is compared with the one taken earlier, so a question that closed and was opened
    // anew would fail as well.
    EXPECT_EQ(screen->GetNotice(), question) << "the question stays open";
    EXPECT_EQ(Received(224), 0);
    EXPECT_EQ(screen->GetPendingRequest(), Screen_::PENDING_NONE);
    // Its own cancel closes it without sending.
    Tap(question->GetCancelButton());
    ASSERT_TRUE(Frames([screen] { return screen->GetNotice() == nullptr; }));
    FramesFor(0.2);
    EXPECT_EQ(Received(224), 0);
    EXPECT_TRUE(ButtonOf(screen, "_btnReset")->isEnabled());
}

TEST_F(UnificationScreenTest, ARefusedResetLeavesTheFrameAndTheCellsAsTheyWere) {
    EnterLobbyAs();
    ASSERT_FALSE(HasFatalFailure());
    // The server is told to refuse request 224 before the screen opens, so the first reset sent
    // already meets the failure.
    server_.SetReplies(224, {lobby_ui_test::Failure()});
    account().userInfo.unificationProgress = 1;
    // A value other than 0 is needed here: a successful reset shows 0 points, so 77 still standing
    // afterwards proves that the refusal emptied nothing.
    account().userInfo.unificationValues[1] = 77;
    LobbyDadivEdUI* screen = Open(Screen_::MODE_BROWSE);
    ASSERT_NE(screen, nullptr);
    Tap(ButtonOf(screen, "_btnReset"));
    ASSERT_TRUE(Frames([screen] { return screen->GetNotice() != nullptr; }));
    FramesFor(0.2);
    Tap(screen->GetNotice()->GetOkButton());
    // The pending request is awaited first, because the screen is also idle before anything is
    // sent; waiting for idle alone could pass without a request.
    ASSERT_TRUE(Frames([screen] { return screen->GetPendingRequest() == Screen_::PENDING_RESET; }));
    ASSERT_TRUE(Frames([screen] { return screen->GetState() == Screen_::STATE_IDLE; }));
    EXPECT_EQ(TextOf(screen, "_tProgressDesc"), "Campaign points: 77 (best 0)");
    EXPECT_EQ(screen->GetMap()->GetCellItem(4)->GetProgress(), 2);
    EXPECT_EQ(screen->GetNotice(), nullptr) << "no notice for a refused reset";
    EXPECT_TRUE(ButtonOf(screen, "_btnReset")->isEnabled());
    EXPECT_FALSE(IndicatorManager::Instance()->IsPlaying());
}

// The test opens the popup three ways in a row: with rows fetched from the server, with the rows
// already held, and with none after a refusal. The order matters, as the second part needs the
// rows of the first.
TEST_F(UnificationScreenTest, TheRankingIsAskedForOnceAndItsPopupOpensEvenWhenTheRequestFails) {
    testsupport::TestAccount sample = UnificationAccount();
    Replies::UnificationRankingEntry row;
    row.name = "Bryn";
    row.score = 4200;
    row.rank = 1;
    row.lordId = 3;
    row.emblem = 1;
    row.countryCode = "US";
    // One row is enough to tell a filled list from an empty one when the popup's rows are counted.
    sample.unificationRanking = {row};
    EnterLobbyAs(sample);
    ASSERT_FALSE(HasFatalFailure());
    LobbyDadivEdUI* screen = Open(Screen_::MODE_BROWSE);
    ASSERT_NE(screen, nullptr);
    Tap(ButtonOf(screen, "_btnRank"));
    // The popup opens when the answer arrives, not with the press, so the screen must be waiting
    // in between.
    EXPECT_EQ(screen->GetState(), Screen_::STATE_WAIT_RESPONSE);
    ASSERT_TRUE(Frames([screen] { return screen->GetRankPopup() != nullptr; }));
    EXPECT_EQ(Received(225), 1);
    EXPECT_EQ(screen->GetRankPopup()->GetRows().size(), 1u);
    Tap(screen->GetRankPopup()->GetCloseButton());
    ASSERT_TRUE(Frames([screen] { return screen->GetRankPopup() == nullptr; }));
    // The rows are held: the second press opens the popup at once.
    Tap(ButtonOf(screen, "_btnRank"));
    // There is no waiting for frames here on purpose: with held rows the popup must exist as soon
    // as the tap is done, and the screen must not enter the waiting state.
    EXPECT_NE(screen->GetRankPopup(), nullptr);
    EXPECT_EQ(screen->GetState(), Screen_::STATE_IDLE);
    FramesFor(0.2);
    // The count is still the 1 of the first press, so the second one asked the server for nothing.
    EXPECT_EQ(Received(225), 1);
    Tap(screen->GetRankPopup()->GetCloseButton());
    ASSERT_TRUE(Frames([screen] { return screen->GetRankPopup() == nullptr; }));
    // No rows and a refused request: the popup opens with its empty-list text.
    lobby().unificationRanking.clear();
    // With the held rows cleared the next press has to ask again, and this time the request is
    // refused.
    server_.SetReplies(225, {lobby_ui_test::Failure()});
    Tap(ButtonOf(screen, "_btnRank"));
    ASSERT_TRUE(Frames([screen] { return screen->GetRankPopup() != nullptr; }));
    EXPECT_TRUE(screen->GetRankPopup()->GetRows().empty());
    EXPECT_TRUE(Shown(screen->GetRankPopup()->GetLabel("_tStaticNoRecorder")));
    // The waiting indicator must stop on the refused answer too, or it would stay over the opened
    // popup.
    EXPECT_FALSE(IndicatorManager::Instance()->IsPlaying());
}

// The reward shown depends on two things, whether the map was ever unified and whether the four
// dice are all owned with a count above 0. Each case changes the account, opens the screen anew
// and reads which node of the alert is visible.
TEST_F(UnificationScreenTest, TheRewardOffersTheCubeOnlyWithAllFourDiceOwned) {
    struct Case {
        const char* name;
        bool unifiedOnce;
        // An id of 0 stands for a dice that is not owned, and a count of 0 for one whose entry
        // exists but is used up. Both must rule out the cube, while a count of 2 is as good as 1.
        std::vector<std::pair<int, int>> dice;  // the four dice of the cube: id (0 none), count
        const char* shown;                      // the node of the reward
        // This has a meaning only when the dice node is shown; with the cube it is not compared.
        bool random;
    };
    const std::vector<Case> cases = {
        {"never unified: the first unification's dice",
         false,
         {{5, 1}, {6, 1}, {7, 1}, {8, 1}},
         "_nRewardDice",
         false},
        {"all four owned: the cube", true, {{5, 1}, {6, 1}, {7, 2}, {8, 1}}, "_nRewardMoney", false},
        {"one missing: a random dice", true, {{5, 1}, {6, 1}, {7, 1}, {0, 1}}, "_nRewardDice", true},
        {"one with no count: a random dice", true, {{5, 1}, {6, 1}, {7, 1}, {8, 0}}, "_nRewardDice", true},
    };
    // The dice with ids 5 to 8 are given to the account before login, so that the inventory has
    // four entries which the cases can then rewrite in place.
    testsupport::TestAccount sample = UnificationAccount();
    for (std::uint32_t id = 5; id <= 8; ++id) {
        Replies::ItemEntry item;
        item.kind = 5;
        item.itemId = id;
        item.count = 1;
        sample.items.push_back(item);
    }
    EnterLobbyAs(sample);
    ASSERT_FALSE(HasFatalFailure());
    // The entries are looked up once, before the first case. A case may change an entry's id,
    // after which a search by the old id would no longer find it.
    std::vector<std::shared_ptr<_InventoryInfo>> dice;
    for (int id = 5; id <= 8; ++id)
        dice.push_back(account().GetInventoryInfoFromItemID(5, id));
    for (const auto& item : dice)
        ASSERT_NE(item, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        account().userInfo.unificationProgress = c.unifiedOnce ? 1 : 0;
        for (std::size_t k = 0; k < 4; ++k) {
            // A missing dice gets an id outside the cube's four instead of being removed: for the
            // fourth, k = 3 gives 93. The entry stays in the inventory, so the next case can give
            // it its proper id back.
            dice[k]->itemId = c.dice[k].first != 0 ? c.dice[k].first : 90 + static_cast<int>(k);
            dice[k]->count = c.dice[k].second;
        }
        LobbyDadivEdUI* screen = Open(Screen_::MODE_BROWSE);
        ASSERT_NE(screen, nullptr);
        Tap(ButtonOf(screen, "_btnReward"));
        ASSERT_NE(screen->GetRewardAlert(), nullptr);
        LobbyDadivedPopupAlert* alert = screen->GetRewardAlert();
        EXPECT_TRUE(alert->GetNode(c.shown)->isVisible());
        if (std::string(c.shown) == "_nRewardDice") {
            EXPECT_EQ(alert->GetNode("_sRewardDiceRandom")->isVisible(), c.random);
            // Exactly one of the two pictures may show, the named dice or the random one.
            EXPECT_EQ(alert->GetNode("_sRewardDice")->isVisible(), !c.random);
        }
        FramesFor(0.1);
        // The tap is aimed at no button; a touch on the alert is enough to close it.
        harness_.tap(engine::Vec2(400.0f, 240.0f));
        ASSERT_TRUE(Frames([screen] { return screen->GetRewardAlert() == nullptr; }));
        EXPECT_TRUE(ButtonOf(screen, "_btnReward")->isEnabled());
    }
}

TEST_F(UnificationScreenTest, HelpHidesItsMarkAndHoldsTheBackKeyAndBackReturnsToTheLobby) {
    EnterLobbyAs();
    ASSERT_FALSE(HasFatalFailure());
    LobbyDadivEdUI* screen = Open(Screen_::MODE_BROWSE);
    ASSERT_NE(screen, nullptr);
    // The mark is compared with the stored flag rather than with a fixed value, because an earlier
    // run may have left the help page marked as read.
    EXPECT_EQ(Shown(screen->GetNode("_sHelpAlarm")), !HtmlTopUI::CheckHelp(Screen_::kHelpPage));
    Tap(ButtonOf(screen, "_btnHelp"));
    ASSERT_NE(screen->GetHelp(), nullptr);
    EXPECT_EQ(screen->GetHelp()->GetScene(), Screen_::kHelpPage);
    EXPECT_FALSE(screen->GetNode("_sHelpAlarm")->isVisible());
    EXPECT_FALSE(ButtonOf(screen, "_btnBack")->isEnabled());
    // The back key is called directly, since the disabled back button would not show whether the
    // key itself is held as well.
    screen->keyBackClicked();
    FramesFor(0.1);
    EXPECT_EQ(Screen(), screen) << "the back key waits for the help page";
    Tap(screen->GetHelp()->GetExitButton());
    ASSERT_TRUE(Frames([screen] { return screen->GetHelp() == nullptr; }));
    EXPECT_TRUE(ButtonOf(screen, "_btnBack")->isEnabled());
    EXPECT_TRUE(HtmlTopUI::CheckHelp(Screen_::kHelpPage));
    // The flag is kept in the user defaults, which outlive this test, so it is put back to unread
    // for the tests that follow.
    engine::UserDefault::getInstance().setBoolForKey(HtmlTopUI::HelpKey(Screen_::kHelpPage).c_str(), false);
    Tap(ButtonOf(screen, "_btnBack"));
    ASSERT_TRUE(Frames([] { return InLobby(); }));
}

// ---- replay

TEST_F(UnificationScreenTest, TheReplayVisitsTwoEntriesInOrderAndAReachedGoalShowsItsCompletionFirst) {
    EnterLobbyAs();
    ASSERT_FALSE(HasFatalFailure());
    // Region 2 gains one count without reaching its goal; region 4 (goal 2) reaches it.
    ASSERT_GT(Goal(2), 2);
    // These goals are what makes the two entries differ: both go from 1 to 2, which completes
    // region 4 but not region 2. If the map data changed, the test would stop here rather than
    // fail somewhere less clear.
    ASSERT_EQ(Goal(4), 2);
    // Each entry holds the region, its value before the game and the one after it. The false says
    // that the whole map was not unified, and the zeros stand where a reward and a record would
    // go.
    account().SetUnificationProgressContainer({Progress(2, 1, 2), Progress(4, 1, 2)}, false, 0, 0, 0, 0);
    LobbyDadivEdUI* screen = Open(Screen_::MODE_REPLAY);
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(Shown(screen->GetNode("_nFrame")));
    EXPECT_TRUE(Shown(screen->GetNode("_nPresentationFrame")));
    EXPECT_EQ(screen->GetScrollView(), screen->GetNode("_scrollWithoutFrame"));
    EXPECT_FALSE(ButtonOf(screen, "_btnBack")->isEnabled());
    EXPECT_EQ(screen->GetCurrentRegion(), 2);
    // The index points into the entry list and counts from 0, apart from the region id beside it.
    EXPECT_EQ(screen->GetProgressIndex(), 0);
    EXPECT_EQ(screen->GetState(), Screen_::STATE_PRESENTATION);
    for (int n = 1; n <= 6; ++n)
        EXPECT_EQ(TextOf(screen, "_tPresentationState" + std::to_string(n)), "Marching on " + RegionName(2));
    // The cell animates from its value before the game to the one after it, then waits.
    ASSERT_TRUE(Frames([screen] { return screen->GetInterfaceStep() == Screen_::STEP_PROGRESS_DELAY; }));
    // The cell has reached the new value by the time the delay starts, so the animation is over
    // before the replay moves to the next entry.
    EXPECT_EQ(screen->GetMap()->GetCellItem(2)->GetProgress(), 2);
    EXPECT_EQ(screen->GetMissionPopup(), nullptr) << "no completion for a goal not reached";
    // The second entry: its completion popup, in the completed form.
    ASSERT_TRUE(Frames([screen] { return screen->GetMissionPopup() != nullptr; }));
    EXPECT_EQ(screen->GetProgressIndex(), 1);
    EXPECT_EQ(screen->GetCurrentRegion(), 4);
    EXPECT_EQ(screen->GetInterfaceStep(), Screen_::STEP_WAIT_MISSION_COMPLETE_POPUP);
    EXPECT_TRUE(screen->GetMissionPopup()->IsCompletedForm());
    EXPECT_EQ(screen->GetMissionPopup()->GetRegion(), 4);
    // The cell has two nodes for a general, and either one counts as shown.
    EXPECT_TRUE(screen->GetMap()->GetCellItem(4)->GetNode("_sGeneral")->isVisible() ||
                screen->GetMap()->GetCellItem(4)->GetNode("_sGeneral2")->isVisible());
    LobbyDadivedPopup* popup = screen->GetMissionPopup();
    // The popup's opening animation has to end before its OK is tapped.
    ASSERT_TRUE(Frames([popup] { return !popup->IsAnimating(); }));
    // Closing the popup leads back to the lobby, which takes the screen away. The extra reference
    // keeps the object alive through that and is given back once the lobby is there.
    popup->retain();
    Tap(popup->GetOkButton());
    // Marked complete, then the campaign's end without the all-unified flag: straight to the lobby with
    // the account holding the new values.
    ASSERT_TRUE(Frames([] { return InLobby(); }));
    popup->release();
    EXPECT_EQ(account().GetUnificationData(2), 2);
    EXPECT_EQ(account().GetUnificationData(4), 2);
    // The list must be empty after a replay, or the next one would show the same entries again.
    EXPECT_TRUE(account().unificationProgressList.empty());
}

TEST_F(UnificationScreenTest, AnAllUnifiedReplayShowsItsPopupAndADiceRewardIsAddedWhenItCloses) {
    EnterLobbyAs();
    ASSERT_FALSE(HasFatalFailure());
    // The dice must not be owned beforehand, so that the count of 1 at the end can come from the
    // reward alone.
    ASSERT_EQ(account().GetInventoryInfoFromItemID(5, 9), nullptr);
    // Kind 13 (a dice), id 9, count 1, record 3456.
    account().SetUnificationProgressContainer({Progress(2, 1, 2)}, true, LobbyDadivedEventWin::kDice, 9, 1,
                                              3456);
    LobbyDadivEdUI* screen = Open(Screen_::MODE_REPLAY);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(Frames([screen] { return screen->GetEventWin() != nullptr; }));
    EXPECT_EQ(screen->GetInterfaceStep(), Screen_::STEP_UNIFY_ALL);
    // The presentation frame gives way to the popup for the whole map, which follows the last
    // entry.
    EXPECT_FALSE(Shown(screen->GetNode("_nPresentationFrame")));
    FramesFor(0.1);
    Tap(screen->GetEventWin()->GetOkButton());
    ASSERT_TRUE(Frames([] { return InLobby(); }));
    // The reward's kind and the inventory's kind are different numbers: a reward of kind 13 is
    // stored as an item of kind 5 with the same id.
    auto dice = account().GetInventoryInfoFromItemID(5, 9);
    ASSERT_NE(dice, nullptr);
    EXPECT_EQ(dice->count, 1);
}

TEST_F(UnificationScreenTest, AnEmptyReplayListReadsNothingAndEntriesWithoutACellArePassedOver) {
    EnterLobbyAs();
    ASSERT_FALSE(HasFatalFailure());
    account().ClearUnificationProgressContainer();
    LobbyDadivEdScene* scene = LobbyDadivEdScene::create();
    LobbyDadivEdLayer* layer = LobbyDadivEdLayer::create();
    // The layer's tag carries the mode, so it has to be set before the scene runs and the screen
    // starts.
    layer->setTag(Screen_::MODE_REPLAY);
    scene->SetLayer(layer);
    scene->addChild(layer);
    harness_.runScene(scene);
    ASSERT_TRUE(Frames([] { return InLobby(); })) << "nothing to replay: back to the lobby at once";
    EXPECT_EQ(account().GetUnificationData(4), 2) << "the stored values untouched";

    // Regions 0 and 99 have no cell: only region 2 is visited.
    account().SetUnificationProgressContainer({Progress(0, 0, 1), Progress(99, 0, 1), Progress(2, 1, 2)},
                                              false, 0, 0, 0, 0);
    LobbyDadivEdUI* screen = Open(Screen_::MODE_REPLAY);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetCurrentRegion(), 2);
    // Passed-over entries still count in the index: regions 0 and 99 take places 0 and 1, so
    // region 2 is found at 2.
    EXPECT_EQ(screen->GetProgressIndex(), 2);
    ASSERT_TRUE(Frames([] { return InLobby(); }));
    EXPECT_EQ(account().GetUnificationData(2), 2);
}

// ---- the tutorial, from the hub

// Taps the overlay's text box (anywhere off the screen's buttons) until the tutorial leaves that type.
void TapThroughType(UnificationScreenTest& test, engine::testing::EngineHarness& harness, int type) {
    // The tutorial's type is static state shared with the overlay. The limit of six taps keeps a
    // stuck tutorial from looping for ever; the caller then sees the wrong type in its next check.
    for (int n = 0; n < 6 && SystemTutorialUI::_tutorialType == type; ++n) {
        harness.tap(engine::Vec2(780.0f, 300.0f));
        // The tap needs some frames to be handled before the type is read again.
        test.FramesFor(0.1);
    }
}

// The types must pass in the order unify, select, guide, end, with the region's mission opened and
// closed during select. Only after the last one does the quick match start, so a step left out
// here would never reach the room.
TEST_F(UnificationScreenTest, TheTutorialFromTheHubsMultiplayerButtonWalksToTheLordsRegionAndIntoTheRoom) {
    EnterLobbyAs();
    ASSERT_FALSE(HasFatalFailure());
    // With an address set, the server can answer the quick match's first request; without one it
    // is refused, as the failure test below relies on.
    server_.SetGameServer({"127.0.0.1", 7777});
    // The answer 1 lets the room request succeed; the failure test uses 2 for a refusal.
    services_.roomAnswer = 1;
    account().userInfo.tutorialRewardFlag = true;  // the lobby's messages held
    LobbyDadivEdUI* screen = OpenFromHub();
    ASSERT_NE(screen, nullptr);
    screen->retain();  // read after its scene has gone
    EXPECT_EQ(screen->GetMode(), Screen_::MODE_TUTORIAL);
    ASSERT_NE(screen->GetTutorial(), nullptr);
    EXPECT_EQ(SystemTutorialUI::_tutorialType, Screen_::kTutorialUnify);
    EXPECT_FALSE(ButtonOf(screen, "_btnBack")->isEnabled());
    EXPECT_TRUE(Shown(screen->GetNode("_nFrame")));
    // The region to conquer follows from step 1 and the equipped lord, so the test asks the same
    // data instead of naming a number. A result of 0 would mean that no region fits.
    const int region = Conquest()->GetDataFromStepAndLord(1, StoryMode::EquippedLordId());
    ASSERT_NE(region, 0);
    EXPECT_EQ(screen->GetTutorialRegion(), region);

    TapThroughType(*this, harness_, Screen_::kTutorialUnify);
    ASSERT_EQ(SystemTutorialUI::_tutorialType, Screen_::kTutorialSelect);
    LobbyDadivedItem* cell = screen->GetMap()->GetCellItem(region);
    EXPECT_TRUE(cell->GetNode("_sRecommend")->isVisible());
    EXPECT_EQ(cell->GetLastTimeline(), "tutorial_guide");
    EXPECT_TRUE(dynamic_cast<engine::ControlButton*>(cell->GetNode("_btnCell"))->isEnabled());
    // Another cell must be locked while the lord's is open. Region 2 serves for that, or region 3
    // when 2 is itself the lord's.
    EXPECT_FALSE(dynamic_cast<engine::ControlButton*>(
                     screen->GetMap()->GetCellItem(region == 2 ? 3 : 2)->GetNode("_btnCell"))
                     ->isEnabled());
    EXPECT_FLOAT_EQ(ContainerY(screen), DadivEd::PlacedContainerY(screen->GetMap()->GetCellPosition(region).y,
                                                                  ViewHeight(screen), MapHeight(screen)));
    // The tap on the lord's region (the overlay's text box holds the screen's touches; the cell is what its
    // step points at) opens its mission, which only its OK closes.
    dynamic_cast<LobbyDadivedItem*>(cell)->onBtn_Cell(cell->GetNode("_btnCell"),
                                                      engine::control_event::kTouchUpInside);
    ASSERT_TRUE(Frames([screen] { return screen->GetMissionPopup() != nullptr; }));
    LobbyDadivedPopup* popup = screen->GetMissionPopup();
    EXPECT_EQ(popup->GetRegion(), region);
    ASSERT_TRUE(Frames([popup] { return !popup->IsAnimating(); }));
    harness_.tap(engine::Vec2(780.0f, 300.0f));
    FramesFor(0.1);
    // The popup object itself is asked, as the tap at the text box would have closed it outside
    // the tutorial.
    EXPECT_FALSE(popup->IsClosed()) << "tap-to-close is blocked in the tutorial";
    Tap(popup->GetOkButton());
    ASSERT_TRUE(Frames([screen] { return screen->GetMissionPopup() == nullptr; }));
    TapThroughType(*this, harness_, Screen_::kTutorialSelect);
    TapThroughType(*this, harness_, Screen_::kTutorialGuide);
    ASSERT_EQ(SystemTutorialUI::_tutorialType, Screen_::kTutorialEnd);
    EXPECT_TRUE(ButtonOf(screen, "_btnBack")->isEnabled());
    // Back during the last type advances the tutorial instead of leaving.
    for (int n = 0; n < 4 && screen->GetTutorial() != nullptr; ++n) {
        Tap(ButtonOf(screen, "_btnBack"));
        FramesFor(0.1);
        // The press must be used up by the tutorial; leaving for the lobby here would skip the
        // quick match.
        EXPECT_FALSE(InLobby());
    }
    ASSERT_EQ(screen->GetTutorial(), nullptr);
    EXPECT_EQ(SystemTutorialUI::_tutorialType, ESystemTutorialType::None);
    // The quick match: the address, then the room, then the waiting room.
    ASSERT_TRUE(Frames([] { return dynamic_cast<GameRoomScene*>(Running()) != nullptr; }));
    // 31 is the request for the game server's address, sent once before the room is asked for.
    EXPECT_EQ(Received(31), 1);
    EXPECT_TRUE(services_.Called("QuickMatch 101 " + std::to_string(StoryMode::QuickMatchPlayers())));
    EXPECT_TRUE(services_.Called("ClearRoomStoryMode"));
    EXPECT_FALSE(account().userInfo.tutorialRewardFlag) << "the lobby's messages flow again";
    EXPECT_FALSE(IndicatorManager::Instance()->IsPlaying());
    screen->release();
}

struct QuickMatchFailure {
    const char* name;
    // The quick match can fail at two places, the address or the room after it; this chooses
    // which.
    bool addressRefused;
};

class UnificationQuickMatchTest : public UnificationScreenTest,
                                  public testing::WithParamInterface<QuickMatchFailure> {};

// Both failures must end alike, in the lobby with the hold flag cleared. A flag left set would
// keep the lobby's messages held after the return.
TEST_P(UnificationQuickMatchTest, ARefusedQuickMatchReturnsToTheLobbyWithTheHoldFlagCleared) {
    EnterLobbyAs();
    ASSERT_FALSE(HasFatalFailure());
    if (!GetParam().addressRefused) server_.SetGameServer({"127.0.0.1", 7777});
    // This refusal matters in the second case alone; when the address is refused, the room is
    // never asked for.
    services_.roomAnswer = 2;
    account().userInfo.tutorialRewardFlag = true;
    LobbyDadivEdUI* screen = OpenFromHub();
    ASSERT_NE(screen, nullptr);
    // The tutorial's last type done.
    SystemTutorialUI::Start(Screen_::kTutorialEnd);
    // Marking the last step complete by hand leads straight to the quick match, without the taps
    // that the test above walks through.
    SystemTutorialUI::_stepComplete = true;
    ASSERT_TRUE(Frames([] { return InLobby(); }));
    EXPECT_FALSE(account().userInfo.tutorialRewardFlag);
    // The room request must have been made exactly when an address was given, so the two values
    // are compared instead of writing a branch for each case.
    EXPECT_EQ(services_.Called("QuickMatch 101 " + std::to_string(StoryMode::QuickMatchPlayers())),
              !GetParam().addressRefused);
    // The story mode of the room is cleared on the successful way only, so neither refusal may
    // reach that call.
    EXPECT_FALSE(services_.Called("ClearRoomStoryMode"));
}

INSTANTIATE_TEST_SUITE_P(, UnificationQuickMatchTest,
                         testing::Values(QuickMatchFailure{"AddressRefused", true},
                                         QuickMatchFailure{"RoomRefused", false}),
                         [](const testing::TestParamInfo<QuickMatchFailure>& info) {
                             // The case's name is used as the test's name, so it may hold only
                             // letters and digits, without spaces.
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace unification_ui_test
