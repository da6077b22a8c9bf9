// The level-up popup the lobby hub shows in its start-up when the account has gained a level, with the
// sample account signed in through the loopback lobby server: the bonus column that is announced, the
// rewards, and the popup taking itself away when its timeline ends so that the start-up goes on.
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Game/UI/Lobby/LobbyHubFixture.h"
#include "Common/Classes/Game/UI/PopUp/Lobby/LevelupPopUpUI.h"
#include "Common/Classes/Game/UI/PopUp/Lobby/LobbyPopUpTestSupport.h"
#include "Common/Classes/Util/Formatting.h"

namespace lobby_ui_test {
namespace {

class LevelupPopUpUITest : public LobbyHubTest {
public:
    void SetUp() override {
        LobbyHubTest::SetUp();
        if (HasFatalFailure()) return;
        // Levels 1-6: level, experience, -, coin, cash, then the four bonus columns 5-8.
        lobby_popup_test::BindRows<ExpUserData>("exp_user",
                                                {{"1", "0", "0", "100", "0", "1", "1", "1", "10"},
                                                 {"2", "0", "0", "100", "0", "1", "1", "1", "10"},
                                                 {"3", "0", "0", "100", "0", "1", "1", "1", "10"},
                                                 {"4", "0", "0", "0", "1200", "1", "1", "1", "12"},
                                                 {"5", "0", "0", "300", "0", "3", "4", "2", "14"},
                                                 {"6", "0", "0", "300", "0", "3", "4", "5", "14"}});
        LogIn();
    }
    LevelupPopUpUI* Shown() const {
        if (hub_ == nullptr) return nullptr;
        for (engine::Node* child : hub_->getChildren())
            if (auto* popup = dynamic_cast<LevelupPopUpUI*>(child)) return popup;
        return nullptr;
    }
    static std::string T(const char* key) { return TextManager::Instance()->GetText(key); }
};

struct BonusCase {
    int level;
    const char* key;  // null: no line
    int increase;
    int before;
};

TEST_F(LevelupPopUpUITest, TheBonusLineNamesTheFirstChangedColumnInItsOrder) {
    const BonusCase cases[] = {
        {5, "LevelupPop_bonus_cash", 3, 1},  // columns 5 and 6 changed: 6 comes first
        {6, "LevelupPop_bonus_strengthen", 3, 2},
        {4, "levelup_popup_inventory_increase", 2, 10},
        {3, nullptr, 0, 0},  // nothing changed
        {1, nullptr, 0, 0},  // no level below
        {9, nullptr, 0, 0},  // no row of its own
    };
    for (const BonusCase& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(LevelupPopUpUI::BonusText(c.level),
                  c.key != nullptr ? FormatString(T(c.key), c.increase, c.before) : std::string());
    }
}

// Level 4: 1,200 cash and no coins; the popup shows over the hub's start-up, then takes itself away and
// the start-up goes on to the end.
TEST_F(LevelupPopUpUITest, TheStartUpShowsThePopupUntilItsTimelineEnds) {
    account().userInfo.level = 4;
    account().levelUpPending = true;
    EnterLobby();
    ASSERT_TRUE(Frames([this] { return Shown() != nullptr; }));
    LevelupPopUpUI* popup = Shown();
    EXPECT_EQ(popup->GetText("_vCash"), "1,200");
    EXPECT_EQ(popup->GetText("_vCoin"), "0");
    EXPECT_EQ(popup->GetText("_levelBMFont"), "4");
    EXPECT_EQ(popup->GetText("_tTitle"), T("popup_levelup_title"));
    EXPECT_EQ(popup->GetText("_tbonus"), FormatString(T("levelup_popup_inventory_increase"), 2, 10));
    EXPECT_FALSE(account().levelUpPending);
    engine::clearAssertionLog();
    lobby_popup_test::ExpectWhole("LevelupPopUpUI", popup);
    EXPECT_FALSE(Idle()) << "the start-up waits for the popup";
    ASSERT_TRUE(Frames([this] { return Shown() == nullptr; }));
    ASSERT_TRUE(Frames([this] { return Idle(); }));
}

// Leaving the scene before the timeline ends posts nothing.
TEST_F(LevelupPopUpUITest, APopUpThatLeavesEarlyPostsNothing) {
    EnterIdleLobby();
    int posts = 0;
    struct Counter : engine::Ref {
        int* n;
        void Heard(engine::Ref*) { ++*n; }
    } counter;
    counter.n = &posts;
    engine::NotificationCenter::getInstance().addObserver(&counter, &Counter::Heard,
                                                          LevelupPopUpUI::kNotification);
    LevelupPopUpUI* popup = LevelupPopUpUI::Load(5, hub_);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getParent(), hub_);
    FramesFor(0.2);
    popup->removeFromParentAndCleanup(true);
    FramesFor(2.8);
    EXPECT_EQ(posts, 0);
    // One left to its end posts once and is gone.
    ASSERT_NE(LevelupPopUpUI::Load(5, hub_), nullptr);
    ASSERT_TRUE(Frames([&] { return posts == 1; }));
    EXPECT_EQ(Shown(), nullptr);
    FramesFor(0.2);
    EXPECT_EQ(posts, 1);
    engine::NotificationCenter::getInstance().removeObserver(&counter, LevelupPopUpUI::kNotification);
}

}  // namespace
}  // namespace lobby_ui_test
