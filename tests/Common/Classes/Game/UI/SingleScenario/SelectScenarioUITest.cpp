// The scenario selection page, opened from the lobby hub by taps against the loopback lobby server: the
// list (tutorials first, the first row on top) and the map's icons, the three lock outcomes and the start
// they allow, a row whose condition is not a level, a row pressed twice, the start of a tutorial row, of a
// stage at the day's limit and of a stage, and a row press during a system tutorial.
#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Game/UI/Lobby/LobbyHubFixture.h"
#include "Common/Classes/Game/UI/SingleScenario/SelectScenarioUI.h"
#include "Common/Classes/Game/UI/SingleScenario/SelectScenarioWidgets.h"
#include "Common/Classes/Util/Formatting.h"
#include "Engine/Base/Log.h"
#include "Engine/Controls/ScrollView.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Scale9Sprite.h"
#include "Engine/Sprites/Sprite.h"
#include "Engine/Sprites/SpriteTesting.h"

namespace lobby_ui_test {
namespace {

// A cleared scenario record.
std::shared_ptr<_ScenarioList> Cleared(int id) {
    auto record = std::make_shared<_ScenarioList>();
    record->scenarioId = static_cast<std::uint16_t>(id);
    return record;
}

// The shown drawn nodes (sprites, panels, labels with text, buttons) whose rectangle leaves the page's
// part of the screen, under the top bar: (0, 0)-(800, 430). A scroll view counts as its view (it clips
// its rows).
void Outside(const engine::Node* node, std::vector<std::string>& out) {
    if (!node->isVisible()) return;
    const bool view = dynamic_cast<const engine::ScrollView*>(node) != nullptr;
    const bool drawn = view || dynamic_cast<const engine::Sprite*>(node) != nullptr ||
                       dynamic_cast<const engine::Scale9Sprite*>(node) != nullptr ||
                       dynamic_cast<const engine::ControlButton*>(node) != nullptr ||
                       (dynamic_cast<const engine::Label*>(node) != nullptr &&
                        !static_cast<const engine::Label*>(node)->getString().empty());
    if (drawn && dynamic_cast<const engine::ControlButton*>(node->getParent()) == nullptr) {
        const engine::Size size = node->getContentSize();
        const engine::Vec2 a = node->convertToWorldSpace(engine::Vec2(0.0f, 0.0f));
        const engine::Vec2 b = node->convertToWorldSpace(engine::Vec2(size.width, size.height));
        const float left = std::min(a.x, b.x), right = std::max(a.x, b.x);
        const float bottom = std::min(a.y, b.y), top = std::max(a.y, b.y);
        if (left < -0.5f || bottom < -0.5f || right > 800.5f || top > 430.5f)
            out.push_back(node->getName() + " at (" + std::to_string(left) + ", " + std::to_string(bottom) +
                          ")-(" + std::to_string(right) + ", " + std::to_string(top) + ")");
    }
    if (view) return;
    for (const engine::Node* child : node->getChildren())
        Outside(child, out);
}

class SelectScenarioTest : public LobbyHubTest {
public:
    void SetUp() override {
        LobbyHubTest::SetUp();
        if (HasFatalFailure()) return;
        OnlineServices::InstallPlatform(&platform_);
        LogIn();
        // Level 7 (the hub's sample account), stages 1 and 2 cleared.
        account().scenarios = {Cleared(1), Cleared(2)};
        account().userInfo.dailyResetSeconds = 3 * 3600 + 25 * 60;
    }
    void TearDown() override {
        LobbyHubTest::TearDown();
        OnlineServices::InstallPlatform(nullptr);
    }

    // The hub, idle, and the page opened by its button (shown as a build with the single-player start
    // does), its slide over.
    SelectScenarioUI* OpenPage() {
        EnterIdleLobby();
        if (hub_ == nullptr) return nullptr;
        hub_->GetMember("_btnGameSingleStart")->setVisible(true);
        TapMember("_btnGameSingleStart");
        const bool shown = Frames([this] {
            return hub_->IsPageOpen() && hub_->GetCurrentPage() != nullptr &&
                   hub_->GetCurrentPage()->getPositionX() == 0.0f;
        });
        EXPECT_TRUE(shown);
        page_ = dynamic_cast<SelectScenarioUI*>(hub_->GetCurrentPage());
        EXPECT_NE(page_, nullptr);
        return page_;
    }

    // Scrolls the row into the middle of the list and taps it.
    void TapRow(int id) {
        SelectScenarioButton* row = page_->FindButton(id);
        ASSERT_NE(row, nullptr) << "row " << id;
        engine::ScrollView* view = page_->GetScrollView();
        const float middle = (view->getViewSize().height - row->getButtonSize().height) / 2.0f;
        view->setContentOffset(engine::Vec2(0.0f, middle - row->getPositionY()), false);
        harness_.step();
        Tap(row->GetButton());
        harness_.step();
    }
    void TapStart() {
        Tap(page_->GetStartButton());
        harness_.step();
    }
    std::vector<int> PageNotices() const {
        std::vector<int> kinds;
        for (engine::Node* child : page_->getChildren())
            if (auto* notice = dynamic_cast<NoticePopUpUI*>(child)) kinds.push_back(notice->GetKind());
        return kinds;
    }
    NoticePopUpUI* PageNotice() const {
        for (engine::Node* child : page_->getChildren())
            if (auto* notice = dynamic_cast<NoticePopUpUI*>(child)) return notice;
        return nullptr;
    }

    ui_test::FakePlatform platform_;
    SelectScenarioUI* page_ = nullptr;
};

TEST_F(SelectScenarioTest, TheListShowsTheTutorialsFirstAndEveryScenarioHasItsIconOnTheMap) {
    ASSERT_NE(OpenPage(), nullptr);
    const auto& tutorials = page_->GetTutorialButtons();
    const auto& stages = page_->GetScenarioButtons();
    ASSERT_EQ(tutorials.size(), 4u);
    ASSERT_EQ(stages.size(), 14u);
    std::vector<SelectScenarioButton*> rows(tutorials.begin(), tutorials.end());
    rows.insert(rows.end(), stages.begin(), stages.end());
    for (std::size_t n = 0; n < rows.size(); ++n) {
        EXPECT_EQ(rows[n]->GetId(), n < 4 ? 1001 + static_cast<int>(n) : static_cast<int>(n) - 3);
        if (n > 0) {
            EXPECT_LT(rows[n]->getPositionY(), rows[n - 1]->getPositionY()) << "row " << n;
        }
    }
    // The list shows its top: the first tutorial row lies inside the view.
    engine::ScrollView* view = page_->GetScrollView();
    const float top = rows.front()->getPositionY() + view->getContentOffset().y;
    EXPECT_GE(top, 0.0f);
    EXPECT_LE(top + rows.front()->getButtonSize().height, view->getViewSize().height + 0.5f);
    EXPECT_EQ(engine::testing::labelText(rows.front()->GetTitle()),
              SelectScenario::Row(1001) != nullptr ? SelectScenario::Row(1001)->title : "");

    ASSERT_EQ(page_->GetIcons().size(), 14u);
    for (SelectScenarioIcon* icon : page_->GetIcons()) {
        SCOPED_TRACE("icon " + std::to_string(icon->GetId()));
        EXPECT_EQ(icon->getParent(), page_->GetMapSlot(SelectScenario::Row(icon->GetId())->value37));
        EXPECT_EQ(icon->GetClearNode()->isVisible(), icon->GetId() <= 2);
        EXPECT_FALSE(icon->IsFocused());
    }
    // VIP level 0: ten plays a day; the reset in 3 h 25 min.
    EXPECT_EQ(engine::testing::labelText(page_->GetCountLabel()), "0 / 10");
    EXPECT_EQ(engine::testing::labelText(page_->GetTimerLabel()), secondToMinuteStr(3 * 3600 + 25 * 60));
    EXPECT_FALSE(page_->GetNoMore()->isVisible());
}

// Level 7 with stages 1 and 2 cleared: stage 3 is open, stage 5 waits for stage 4 (a lock without its
// text), stage 9 waits for level 9. Each can be selected; start is enabled exactly for the open one.
TEST_F(SelectScenarioTest, TheThreeLockOutcomesAndTheStartTheyAllow) {
    ASSERT_NE(OpenPage(), nullptr);
    struct Case {
        int id;
        bool locked;
        bool lockTextShown;
        std::string lockText;
    };
    const Case cases[] = {
        {3, false, false, ""},
        {5, true, false, ""},
        {9, true, true, "Opens at level 9"},
        {1002, false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("row " + std::to_string(c.id));
        SelectScenarioButton* row = page_->FindButton(c.id);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->IsLocked(), c.locked);
        EXPECT_EQ(row->GetLockNode()->isVisible(), c.locked);
        EXPECT_EQ(row->GetTitle()->isVisible(), !c.locked);
        EXPECT_EQ(row->GetLockNode()->isVisible() && row->GetLockText()->isVisible(), c.lockTextShown);
        if (c.lockTextShown) {
            EXPECT_EQ(engine::testing::labelText(row->GetLockText()), c.lockText);
        }
        TapRow(c.id);
        EXPECT_EQ(page_->GetSelectedIndex(), c.id - 1);
        EXPECT_TRUE(row->IsHighlighted());
        EXPECT_EQ(page_->GetStartButton()->isEnabled(), !c.locked);
        // The rewards of a stage, none for a tutorial row; the stage's icon in focus.
        engine::Node* first = page_->GetRewardHolder(1);
        EXPECT_EQ(first->getChildrenCount(), c.id < 1000 ? 1u : 0u);
        for (SelectScenarioIcon* icon : page_->GetIcons())
            EXPECT_EQ(icon->IsFocused(), icon->GetId() == c.id) << "icon " << icon->GetId();
    }
    // The last selection's rewards: a coin reward and a cube (the sample stage rows' first two groups).
    TapRow(3);
    auto* coin = dynamic_cast<SelectScenarioReward*>(page_->GetRewardHolder(1)->getChildren().front());
    auto* cube = dynamic_cast<SelectScenarioReward*>(page_->GetRewardHolder(2)->getChildren().front());
    auto* empty = dynamic_cast<SelectScenarioReward*>(page_->GetRewardHolder(3)->getChildren().front());
    ASSERT_TRUE(coin != nullptr && cube != nullptr && empty != nullptr);
    EXPECT_EQ(coin->GetShownGroup(), "_nGameMoney");
    EXPECT_EQ(engine::testing::labelText(coin->GetMoneyLabel()),
              "x" + IntToStringComma(SelectScenario::Row(3)->rewardValue2[0]));
    EXPECT_EQ(cube->GetShownGroup(), "_nCube");
    EXPECT_EQ(empty->GetShownGroup(), "");
}

// A row whose open condition is not a level is always locked, and its start stays off whatever the
// level and the cleared stages say.
TEST_F(SelectScenarioTest, ARowWhoseConditionIsNotALevelIsLockedAndCannotBeStarted) {
    auto* row = const_cast<_SINGLESCENARIO_DATA*>(SelectScenario::Row(2));
    ASSERT_NE(row, nullptr);
    const int condition = row->openCondition;
    row->openCondition = 2;
    ASSERT_NE(OpenPage(), nullptr);
    SelectScenarioButton* button = page_->FindButton(2);
    EXPECT_TRUE(button->IsLocked());
    EXPECT_TRUE(button->GetLockNode()->isVisible());
    TapRow(2);
    EXPECT_EQ(page_->GetSelectedIndex(), 1);
    EXPECT_FALSE(page_->GetStartButton()->isEnabled());
    row->openCondition = condition;
}

TEST_F(SelectScenarioTest, PressingTheSelectedRowAgainClearsTheSelectionAndStartAsksForOne) {
    ui_test::RecordingFlow flow;
    ui_test::ScopedFlow scoped(&flow);
    ASSERT_NE(OpenPage(), nullptr);
    TapRow(1);
    ASSERT_EQ(page_->GetSelectedIndex(), 0);
    TapRow(1);
    EXPECT_EQ(page_->GetSelectedIndex(), SelectScenarioUI::kNoSelection);
    EXPECT_FALSE(page_->FindButton(1)->IsHighlighted());
    EXPECT_EQ(page_->GetRewardHolder(1)->getChildrenCount(), 0u);
    for (SelectScenarioIcon* icon : page_->GetIcons())
        EXPECT_FALSE(icon->IsFocused());
    TapStart();
    EXPECT_EQ(PageNotices(), (std::vector<int>{SelectScenarioUI::kNoticeNoSelection}));
    EXPECT_TRUE(flow.calls.empty());
    // The notice answered, another row is selected at once.
    Tap(PageNotice()->GetCenterOkButton());
    ASSERT_TRUE(Frames([this] { return PageNotices().empty(); }));
    TapRow(2);
    EXPECT_EQ(page_->GetSelectedIndex(), 1);
}

// The page and its row, icon and reward bind every member they declare, and what the page shows (a stage
// selected, its icon in focus with its panel) lies inside the page's part of the screen.
TEST_F(SelectScenarioTest, ThePageAndItsPiecesBindEveryMemberAndLieInsideThePage) {
    engine::clearAssertionLog();
    ASSERT_NE(OpenPage(), nullptr);
    TapRow(3);
    EXPECT_TRUE(engine::assertionLog().empty()) << "a member nobody took: " << engine::assertionLog().front();
    const IBoundMemberList* pieces[] = {
        page_, page_->FindButton(3), page_->GetIcons().front(),
        dynamic_cast<SelectScenarioReward*>(page_->GetRewardHolder(1)->getChildren().front())};
    for (const IBoundMemberList* piece : pieces) {
        ASSERT_NE(piece, nullptr);
        for (const std::string& missing : piece->GetUnboundMembers())
            ADD_FAILURE() << "unbound: " << missing;
    }
    std::vector<std::string> outside;
    Outside(page_, outside);
    for (const std::string& node : outside)
        ADD_FAILURE() << "outside the page: " << node;
}

// The seat of the player's colour gives the icon's dice; a colour of none (4) or out of range has none.
TEST_F(SelectScenarioTest, AnIconWhoseRowHasNoPlayerSeatShowsNoDice) {
    auto* row = const_cast<_SINGLESCENARIO_DATA*>(SelectScenario::Row(4));
    ASSERT_NE(row, nullptr);
    const int colour = row->userColor;
    for (int bad : {4, -1, 99}) {
        SCOPED_TRACE("colour " + std::to_string(bad));
        row->userColor = bad;
        SelectScenarioIcon* icon = SelectScenarioIcon::Load(4, harness_.runningScene());
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(engine::testing::labelText(icon->GetDiceName()), "");
    }
    row->userColor = colour;
    SelectScenarioIcon* icon = SelectScenarioIcon::Load(4, harness_.runningScene());
    ASSERT_NE(icon, nullptr);
    EXPECT_NE(engine::testing::labelText(icon->GetDiceName()), "") << "the stage's own seat has its dice";
}

struct StartCase {
    const char* name;
    int id;
    int playsToday;
    std::vector<std::string> calls;
    int tutorialType;  // -1: none started
    int notice;        // 0: none
    bool disconnects;
};

class SelectScenarioStartTest : public SelectScenarioTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(SelectScenarioStartTest, StartDispatchesByTheRow) {
    const StartCase& c = GetParam();
    ui_test::RecordingFlow flow;
    ui_test::ScopedFlow scoped(&flow);
    account().userInfo.dailyScenarioPlays = static_cast<std::uint32_t>(c.playsToday);
    ASSERT_NE(OpenPage(), nullptr);
    EXPECT_EQ(page_->GetNoMore()->isVisible(), c.playsToday >= 10);
    TapRow(c.id);
    ASSERT_TRUE(page_->GetStartButton()->isEnabled());
    TapStart();
    EXPECT_EQ(flow.calls, c.calls);
    EXPECT_EQ(SystemTutorialUI::_tutorialType, c.tutorialType);
    EXPECT_EQ(PageNotices(), c.notice != 0 ? std::vector<int>{c.notice} : std::vector<int>{});
    const bool disconnected = std::find(platform_.calls.begin(), platform_.calls.end(),
                                        "DisconnectToLobbyServer") != platform_.calls.end();
    EXPECT_EQ(disconnected, c.disconnects);
    if (c.notice == SelectScenarioUI::kNoticePlaysUsedUp) {
        // Its OK still goes on to the stage's intro.
        NoticePopUpUI* notice = PageNotice();
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->GetValue(), c.id);
        Tap(notice->GetOkButton());
        harness_.step();
        EXPECT_EQ(flow.calls, (std::vector<std::string>{"ShowIntroScene " + std::to_string(c.id)}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SelectScenarioStartTest,
    ::testing::Values(
        StartCase{"FirstTutorial", 1001, 0, {"ReadyGame 0 1001 -1", "ChangeScene 2 tip"}, 0, 0, false},
        StartCase{"ItemTutorial", 1004, 0, {"ReadyGame 0 1004 -1", "ChangeScene 2 tip"}, 88, 0, false},
        StartCase{"StageAtTheDailyLimit", 3, 10, {}, -1, SelectScenarioUI::kNoticePlaysUsedUp, false},
        StartCase{"Stage", 3, 9, {"ShowIntroScene 3"}, -1, 0, true}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

TEST_F(SelectScenarioTest, ARowPressDuringASystemTutorialCountsOnlyAtItsFirstStepOfTheScenarioTypes) {
    ASSERT_NE(OpenPage(), nullptr);
    struct Case {
        int type;
        int step;
        bool selects;
    };
    for (const Case& c : {Case{79, 1, false}, Case{43, 2, false}, Case{43, 1, true}, Case{0, 1, true}}) {
        SCOPED_TRACE("type " + std::to_string(c.type) + " step " + std::to_string(c.step));
        SystemTutorialUI::Finish();
        SystemTutorialUI::Start(c.type);
        SystemTutorialUI::_step = c.step;
        TapRow(1001);
        EXPECT_EQ(page_->GetSelectedIndex() == 1000, c.selects);
        EXPECT_EQ(SystemTutorialUI::_step, c.selects ? c.step + 1 : c.step);
        if (c.selects) {
            SystemTutorialUI::Finish();
            TapRow(1001);  // cleared again for the next case
            ASSERT_EQ(page_->GetSelectedIndex(), SelectScenarioUI::kNoSelection);
        }
    }
    SystemTutorialUI::Finish();
}

}  // namespace
}  // namespace lobby_ui_test
