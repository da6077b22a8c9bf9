// The reward cube page in the item panel, against the loopback lobby server, driven by taps: the slots
// from the server's cube list, the selection with its prices, the count-down, the open, accelerate and
// take requests with their replies, and the questions that only the page's own dialog answers.
#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/LobbyTables.h"
#include "Common/Classes/Game/UI/Lobby/Item/Cube/CubeRewardItem.h"
#include "Common/Classes/Game/UI/Lobby/Item/Cube/CubeUI.h"
#include "Common/Classes/Game/UI/Lobby/LobbyHubFixture.h"
#include "Common/Classes/Game/UI/Lobby/UIScene/ItemMenuUI.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/CubeRewardPopUp.h"
#include "Common/Classes/Game/UI/Tutorial/SystemTutorialUI.h"
#include "Common/Classes/Manager/StoryModeManager.h"
#include "Common/Classes/Util/Formatting.h"
#include "Engine/Base/NotificationCenter.h"
#include "Engine/Base/Value.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"
#include "Engine/Sprites/SpriteTesting.h"

namespace lobby_ui_test {
namespace {

// The sample account's cubes (TestAccounts): slot 0 ready to take (row 1), slot 1 opening with 1800 s
// left (row 2: 10 jade or 1000 gold for its 7200 s), slot 2 closed (row 3, 10800 s).
constexpr int kReadySlot = 0;
constexpr int kOpeningSlot = 1;
constexpr int kClosedSlot = 2;

class CubeUITest : public LobbyHubTest {
public:
    void SetUp() override {
        LobbyHubTest::SetUp();
        if (HasFatalFailure()) return;
        LogIn();
        EnterIdleLobby();
    }
    // The cube tab opened by taps, its first list taken in.
    CubeUI* OpenCubes() {
        TapMember("_btnItemMenu");
        EXPECT_TRUE(Frames([this] { return dynamic_cast<ItemMenuUI*>(hub_->GetCurrentPage()) != nullptr; }));
        auto* menu = dynamic_cast<ItemMenuUI*>(hub_->GetCurrentPage());
        if (menu == nullptr) return nullptr;
        EXPECT_TRUE(Frames([this] { return hub_->GetTopBar()->GetBackButton()->isEnabled(); }));
        Tap(menu->GetTabButton(ItemMenuUI::TAB_CUBE));
        auto* page = dynamic_cast<CubeUI*>(menu->GetCurrentPage());
        if (page == nullptr) return nullptr;
        EXPECT_TRUE(Frames([page] { return page->GetStatus() == CubeUI::ECube::IDLE; }));
        return page;
    }
    std::string Text(CubeUI* page, const std::string& member) const {
        return engine::testing::labelText(dynamic_cast<engine::Label*>(page->GetMember(member)));
    }
    engine::ControlButton* ButtonOf(CubeUI* page, const std::string& member) const {
        return dynamic_cast<engine::ControlButton*>(page->GetMember(member));
    }
    bool HubEnabled() const { return hub_->GetTopBar()->GetBackButton()->isEnabled(); }
    // Taps a button of the page's own question (OK or cancel) and lets the page take the answer in.
    void Answer(CubeUI* page, bool ok) {
        NoticePopUpUI* question = page->GetQuestion();
        ASSERT_NE(question, nullptr);
        Tap(ok ? (question->IsTwoButtons() ? question->GetOkButton() : question->GetCenterOkButton())
               : question->GetCancelButton());
        EXPECT_TRUE(Frames([page, question] { return page->GetQuestion() != question; }));
    }
    bool Settled(CubeUI* page) {
        return Frames(
            [page] { return page->GetStatus() == CubeUI::ECube::IDLE && page->GetQuestion() == nullptr; });
    }
};

TEST(CubePriceTest, ThePriceIsTheTimeLeftsShareRoundedUp) {
    struct Case {
        std::uint32_t remainMs;
        int openSeconds;
        int price;
        int expected;
    };
    const Case cases[] = {
        {1800000, 7200, 10, 3},   // 1800 / 7200 x 10 = 2.5
        {1, 7200, 10, 1},         // a millisecond left still costs one
        {0, 7200, 10, 0},         // nothing left, nothing to pay
        {7200000, 7200, 10, 10},  // the whole time: the whole price
        {3600000, 7200, 1000, 500},
        {4000000000u, 3600, 5, 5556},  // far above the opening time (no wrap of the milliseconds)
        {1000, 0, 10, 0},              // a row without an opening time
    };
    for (const Case& c : cases)
        EXPECT_EQ(CubeUI::AccelerationPrice(c.remainMs, c.openSeconds, c.price), c.expected)
            << c.remainMs << " ms of " << c.openSeconds << " s at " << c.price;
}

// The slots show the server's cubes: names, the opening and ready marks, the count of opening cubes;
// the empty slots say so.
TEST_F(CubeUITest, TheSlotsShowTheServersCubes) {
    CubeUI* page = OpenCubes();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->GetUnboundMembers().empty());
    EXPECT_EQ(Received(163), 1) << "one list request";
    EXPECT_EQ(page->GetOpeningCount(), 2);
    EXPECT_EQ(Text(page, "_vOpeningCount"), "2 / 3");
    EXPECT_EQ(page->GetSelected(), -1);
    EXPECT_FALSE(ButtonOf(page, "_btnCube")->isEnabled()) << "nothing selected";
    struct Case {
        int slot;
        int cubeId;
        bool opening;
        bool complete;
    };
    const Case cases[] = {{0, 1, true, true},
                          {1, 2, true, false},
                          {2, 3, false, false},
                          {3, -1, false, false},
                          {8, -1, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("slot " + std::to_string(c.slot));
        const CubeUI::Slot& slot = page->GetSlot(c.slot);
        EXPECT_EQ(slot.cubeId, c.cubeId);
        EXPECT_EQ(slot.opening, c.opening);
        EXPECT_EQ(slot.complete, c.complete);
        EXPECT_EQ(slot.existCube->isVisible(), c.cubeId >= 0);
        EXPECT_EQ(slot.emptyCube->isVisible(), c.cubeId < 0);
        EXPECT_EQ(slot.openingNode->isVisible(), c.opening);
        EXPECT_FALSE(slot.disabled->isVisible()) << "two opening: nothing is dimmed";
        if (c.complete) {
            EXPECT_EQ(engine::testing::labelText(slot.openingText), "Ready");
        }
        if (c.cubeId < 0) {
            EXPECT_EQ(engine::testing::labelText(slot.emptyText), "Empty");
        }
    }
    EXPECT_EQ(engine::testing::labelText(page->GetSlot(1).cubeName), "Bronze Cube");
}

// Selecting by taps: the selection frame, the prices of the time left, and the buttons each kind of
// cube offers.
TEST_F(CubeUITest, ASelectedCubeOffersWhatItsStateAllows) {
    CubeUI* page = OpenCubes();
    ASSERT_NE(page, nullptr);
    Tap(page->GetSlotButton(kOpeningSlot));
    ASSERT_EQ(page->GetSelected(), kOpeningSlot);
    EXPECT_TRUE(page->GetSlot(kOpeningSlot).frameSelected->isVisible());
    // 1800 s less the moments since the list: still above 1500 s, so 3 jade (2.5 rounded up) and 250 gold.
    EXPECT_EQ(page->GetCurrentCubeCostJade(), 3);
    EXPECT_EQ(page->GetCurrentCubeCostCash(), 250);
    FramesFor(0.1);
    EXPECT_EQ(Text(page, "_vJade"), "3");
    EXPECT_EQ(Text(page, "_vCash"), "250");
    EXPECT_EQ(Text(page, "_vTime"),
              secondToStringColon(static_cast<int>(page->GetSlot(kOpeningSlot).remainMs / 1000), 3));
    EXPECT_EQ(Text(page, "_vTime").substr(0, 3), "29:") << "under half an hour left";
    EXPECT_TRUE(page->GetMember("_nDirectOpen")->isVisible());
    EXPECT_TRUE(ButtonOf(page, "_btnJade")->isEnabled());
    EXPECT_TRUE(ButtonOf(page, "_btnCash")->isEnabled());

    Tap(page->GetSlotButton(kClosedSlot));
    EXPECT_FALSE(page->GetSlot(kOpeningSlot).frameSelected->isVisible());
    EXPECT_FALSE(page->GetMember("_nDirectOpen")->isVisible());
    EXPECT_TRUE(ButtonOf(page, "_btnCube")->isEnabled());
    EXPECT_EQ(ButtonOf(page, "_btnCube")->getCurrentTitle(), "Open");
    FramesFor(0.1);
    EXPECT_EQ(Text(page, "_vTime"), "3 h");

    Tap(page->GetSlotButton(kReadySlot));
    EXPECT_TRUE(ButtonOf(page, "_btnCube")->isEnabled());
    EXPECT_EQ(ButtonOf(page, "_btnCube")->getCurrentTitle(), "Ready");
    EXPECT_FALSE(ButtonOf(page, "_btnJade")->isEnabled());

    Tap(page->GetSlotButton(5));
    EXPECT_EQ(page->GetSelected(), kReadySlot) << "an empty slot selects nothing";
}

// The count-down stops at 0 (no wrap-around), and the cube is complete once 999 ms or less are left.
TEST_F(CubeUITest, TheCountDownStopsAtZeroAndCompletesAt999Ms) {
    CubeUI* page = OpenCubes();
    ASSERT_NE(page, nullptr);
    Tap(page->GetSlotButton(kOpeningSlot));
    const std::uint32_t left = page->GetSlot(kOpeningSlot).remainMs;
    ASSERT_GT(left, 1000u);
    page->UpdateTime(left - 1000);
    EXPECT_EQ(page->GetSlot(kOpeningSlot).remainMs, 1000u);
    EXPECT_FALSE(page->GetSlot(kOpeningSlot).complete);
    EXPECT_EQ(page->GetCurrentCubeCostJade(), 1) << "1 s left still costs a jade";
    page->UpdateTime(1);
    EXPECT_EQ(page->GetSlot(kOpeningSlot).remainMs, 999u);
    EXPECT_TRUE(page->GetSlot(kOpeningSlot).complete);
    EXPECT_EQ(ButtonOf(page, "_btnCube")->getCurrentTitle(), "Ready");
    EXPECT_EQ(Text(page, "_vTime"), "Ready");
    // The ready cube no longer counts down; the count of a cube that is still opening stops at 0.
    page->UpdateTime(5000);
    EXPECT_EQ(page->GetSlot(kOpeningSlot).remainMs, 999u);
    Tap(page->GetSlotButton(kClosedSlot));
    page->UpdateTime(4000000000u);
    EXPECT_EQ(page->GetSlot(kClosedSlot).remainMs, 0u) << "a closed cube keeps its time";
}

// Each request and its reply: what the server did, the page's status afterwards and the hub dimmed or
// not. The questions are answered by taps on the page's own dialog.
TEST_F(CubeUITest, TheOpenAccelerateAndTakeRequestsAndTheirReplies) {
    CubeUI* page = OpenCubes();
    ASSERT_NE(page, nullptr);

    // Open: a question, then the open request and a new list: three cubes opening, the rest dimmed.
    Tap(page->GetSlotButton(kClosedSlot));
    Tap(ButtonOf(page, "_btnCube"));
    ASSERT_NE(page->GetQuestion(), nullptr);
    EXPECT_EQ(engine::testing::labelText(page->GetQuestion()->GetDescriptionLabel()),
              "Open this cube? It takes 3 h.");
    EXPECT_FALSE(HubEnabled()) << "25 while the question is shown";
    Answer(page, true);
    ASSERT_TRUE(Settled(page));
    EXPECT_EQ(Received(164), 1);
    EXPECT_EQ(Received(163), 2) << "the list again after the open";
    EXPECT_EQ(page->GetOpeningCount(), 3);
    EXPECT_TRUE(page->GetSlot(kClosedSlot).opening);
    EXPECT_TRUE(HubEnabled());

    // Accelerate with jade: the price asked, the request, the cube complete.
    Tap(page->GetSlotButton(kOpeningSlot));
    Tap(ButtonOf(page, "_btnJade"));
    ASSERT_NE(page->GetQuestion(), nullptr);
    EXPECT_EQ(engine::testing::labelText(page->GetQuestion()->GetDescriptionLabel()),
              "Open it now for 3 jade?");
    Answer(page, true);
    ASSERT_TRUE(Settled(page));
    EXPECT_EQ(Received(165), 1);
    EXPECT_TRUE(page->GetSlot(kOpeningSlot).complete);
    EXPECT_TRUE(HubEnabled());

    // Take: the reward popup over the panel and a fresh list; the hub stays dimmed until it closes.
    Tap(page->GetSlotButton(kReadySlot));
    Tap(ButtonOf(page, "_btnCube"));
    ASSERT_TRUE(Frames([page] { return page->GetRewardPopUp() != nullptr; }));
    EXPECT_EQ(Received(166), 1);
    EXPECT_NE(dynamic_cast<CubeRewardPopUp*>(page->GetRewardPopUp()), nullptr);
    ASSERT_TRUE(Settled(page));
    EXPECT_EQ(Received(163), 3);
    EXPECT_FALSE(HubEnabled());
    // The popup's OK (once its timeline has played) closes it and undims the hub.
    auto* reward = dynamic_cast<CubeRewardPopUp*>(page->GetRewardPopUp());
    ASSERT_NE(reward, nullptr);
    FramesFor(1.5);
    Tap(reward->GetOkButton());
    EXPECT_TRUE(Frames([page] { return page->GetRewardPopUp() == nullptr; }));
    EXPECT_TRUE(Frames([this] { return HubEnabled(); }));
}

// A refused reply leaves the slots as they were, sends no new list and undims the hub; a balance short
// of the price is refused by its notice before anything is sent, and that notice's OK undims the hub.
TEST_F(CubeUITest, RefusalsChangeNothingAndUndimTheHub) {
    CubeUI* page = OpenCubes();
    ASSERT_NE(page, nullptr);
    struct Refusal {
        const char* what;
        int slot;
        const char* button;
        ServerProtocol::command_t request;
        bool question;
    };
    const Refusal refusals[] = {
        {"open", kClosedSlot, "_btnCube", 164, true},
        {"jade", kOpeningSlot, "_btnJade", 165, true},
        {"gold", kOpeningSlot, "_btnCash", 165, true},
        {"take", kReadySlot, "_btnCube", 166, false},
    };
    int sent165 = 0;
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        server_.SetReplies(r.request, {Failure(1)}, 1);
        Tap(page->GetSlotButton(r.slot));
        ASSERT_EQ(page->GetSelected(), r.slot);
        const CubeUI::Slot before = page->GetSlot(r.slot);
        Tap(ButtonOf(page, r.button));
        if (r.question) Answer(page, true);
        ASSERT_TRUE(Settled(page));
        EXPECT_EQ(Received(r.request), r.request == 165 ? ++sent165 : 1);
        EXPECT_EQ(Received(163), 1) << "no new list after a refusal";
        EXPECT_EQ(page->GetSlot(r.slot).opening, before.opening);
        EXPECT_EQ(page->GetSlot(r.slot).complete, before.complete);
        EXPECT_EQ(page->GetRewardPopUp(), nullptr);
        EXPECT_TRUE(HubEnabled());
    }

    struct Shortage {
        const char* button;
        std::uint32_t jade;
        std::uint32_t gold;
        int notice;
    };
    // The prices are 3 jade and 250 gold (less only after minutes).
    const Shortage shortages[] = {{"_btnJade", 2, 340, 87}, {"_btnCash", 45, 200, 13}};
    for (const Shortage& c : shortages) {
        SCOPED_TRACE(c.button);
        account().userInfo.jade = c.jade;
        account().userInfo.cash = c.gold;
        Tap(page->GetSlotButton(kOpeningSlot));
        Tap(ButtonOf(page, c.button));
        {
            SCOPED_TRACE("the question");
            Answer(page, true);
        }
        ASSERT_NE(page->GetQuestion(), nullptr) << "the shortage notice";
        EXPECT_EQ(page->GetQuestion()->GetKind(), c.notice);
        EXPECT_FALSE(HubEnabled());
        Answer(page, true);
        EXPECT_TRUE(HubEnabled()) << "its OK undims the hub";
    }
    EXPECT_EQ(Received(165), sent165) << "nothing sent for a balance short of the price";
}

// A cancelled question undims the hub and leaves the page idle, so that the OK of any other dialog later
// spends nothing.
TEST_F(CubeUITest, ACancelledQuestionLeavesNothingForAnotherDialogsOk) {
    CubeUI* page = OpenCubes();
    ASSERT_NE(page, nullptr);
    Tap(page->GetSlotButton(kOpeningSlot));
    for (const char* member : {"_btnJade", "_btnCash"}) {
        SCOPED_TRACE(member);
        Tap(ButtonOf(page, member));
        Answer(page, false);
        EXPECT_EQ(page->GetStatus(), CubeUI::ECube::IDLE);
        EXPECT_TRUE(HubEnabled());
    }
    Tap(page->GetSlotButton(kClosedSlot));
    Tap(ButtonOf(page, "_btnCube"));
    Answer(page, false);
    // Another dialog's OK, as any notice of the lobby announces it.
    engine::NotificationCenter::getInstance().postNotification(NoticePopUpUI::kNotification,
                                                               engine::String::create("1"));
    FramesFor(0.3);
    EXPECT_EQ(Received(164) + Received(165), 0);
    EXPECT_EQ(page->GetStatus(), CubeUI::ECube::IDLE);
}

// A story challenge to open a cube: the open-cube tutorial over the page after its first list, with the
// hub undimmed; it ends when its last step is done (the challenge forgotten, the open button off) or
// when a slot is chosen.
TEST_F(CubeUITest, AStoryChallengeToOpenACubeRunsTheOpenCubeTutorial) {
    const auto* stages = DataManager::Instance()->GetTable<StoryAreaData>("conquest_new_stage");
    ASSERT_NE(stages, nullptr);
    int stage = 0;
    for (int s = 1; s <= static_cast<int>(stages->GetContainer().size()) && stage == 0; ++s)
        if (stages->GetData(s) != nullptr && stages->GetData(s)->missionType == CubeUI::kOpenCubeMission)
            stage = s;
    ASSERT_NE(stage, 0) << "the sample story has a cube challenge";
    StoryModeManager* story = StoryModeManager::Instance();

    story->m_lobbyPageStage = stage;
    CubeUI* page = OpenCubes();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->GetTutorial(), nullptr);
    EXPECT_EQ(SystemTutorialUI::_tutorialType, CubeUI::kOpenCubeTutorial);
    EXPECT_TRUE(HubEnabled());
    // Its last step done, as the overlay's last step reports it.
    SystemTutorialUI::_step = SystemTutorialUI::GetCountFromType(CubeUI::kOpenCubeTutorial);
    SystemTutorialUI::_stepComplete = true;
    EXPECT_TRUE(Frames([page] { return page->GetTutorial() == nullptr; }));
    EXPECT_EQ(story->m_lobbyPageStage, 0);
    EXPECT_EQ(SystemTutorialUI::_tutorialType, ESystemTutorialType::None);
    EXPECT_FALSE(ButtonOf(page, "_btnCube")->isEnabled());
    EXPECT_TRUE(HubEnabled());

    // Again, and a slot chosen this time.
    auto* menu = dynamic_cast<ItemMenuUI*>(hub_->GetCurrentPage());
    ASSERT_NE(menu, nullptr);
    Tap(menu->GetTabButton(ItemMenuUI::TAB_DICE));
    story->m_lobbyPageStage = stage;
    Tap(menu->GetTabButton(ItemMenuUI::TAB_CUBE));
    page = dynamic_cast<CubeUI*>(menu->GetCurrentPage());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(Frames([page] { return page->GetTutorial() != nullptr; }));
    page->SelectCube(kClosedSlot);
    EXPECT_EQ(page->GetTutorial(), nullptr);
    EXPECT_EQ(story->m_lobbyPageStage, 0);
    EXPECT_EQ(SystemTutorialUI::_tutorialType, ESystemTutorialType::None);
}

// The reward rows: the icon and amount colour of each reward kind.
TEST(CubeRewardKindTest, EachKindHasItsIconAndColour) {
    struct Case {
        int kind;
        int id;
        const char* icon;
        int colour;
    };
    const Case cases[] = {{0, 0, "icon_reward_coin.png", 1},
                          {1, 0, "icon_reward_cash.png", 0},
                          {2, 0, "icon_reward_mandu.png", 2},
                          {3, 5, "", 19},
                          {4, 2, "", 19},
                          {5, 1, "", 21},
                          {5, 5, "", 25},
                          {5, 6, "", -1},
                          {9, 0, "icon_reward_peach.png", 4},
                          {10, 0, "icon_reward_pill.png", 5},
                          {11, 0, "icon_reward_flag.png", 20},
                          {12, 0, "icon_reward_glaze.png", 18},
                          {13, 0, "icon_reward_jade.png", 3},
                          {14, 0, "", -1}};
    for (const Case& c : cases) {
        EXPECT_STREQ(CubeRewardItem::IconOf(c.kind), c.icon) << "kind " << c.kind;
        EXPECT_EQ(CubeRewardItem::ColourOf(c.kind, c.id), c.colour) << "kind " << c.kind << " id " << c.id;
    }
}

}  // namespace
}  // namespace lobby_ui_test
