// The unification map over the hub, against the loopback lobby server: a cell on each of the 31
// anchors for the region whose row names that position, each showing the account's value or the last
// game's progress entry; the anchors drawn in height order with the focused one on top; focus and
// recommendation on one cell only; a cell's tap reaching the map's target; the running animation.
#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/LobbyTables.h"
#include "Common/Classes/Game/UI/Lobby/Dadived/LobbyDadivedItem.h"
#include "Common/Classes/Game/UI/Lobby/Dadived/LobbyDadivedMap.h"
#include "Common/Classes/Game/UI/Lobby/LobbyHubFixture.h"
#include "Engine/Controls/ControlButton.h"

namespace unification_ui_test {
namespace {

// Builds a progress entry by word: word 0 is the region, word 1 the value before the game and word
// 2 the value after it.
_UnificationProgressInfo Entry(int region, int before, int after) {
    _UnificationProgressInfo entry;
    entry.words[0] = region;
    entry.words[1] = before;
    entry.words[2] = after;
    return entry;
}

// The fixture signs in with four stored regions; a region without an entry, such as 1, reads as
// progress 0.
class UnificationMapTest : public lobby_ui_test::LobbyHubTest {
public:
    // The sample account's own unification list is cleared first, so the stored values are just
    // these pairs: region 2 at 1, 4 at 2, 5 at 2 and 6 at 1.
    void SetUp() override {
        LobbyHubTest::SetUp();
        if (HasFatalFailure()) return;
        testsupport::TestAccount sample = lobby_ui_test::HubAccount();
        sample.unification.clear();
        for (auto [region, value] : {std::pair<int, int>{2, 1}, {4, 2}, {5, 2}, {6, 1}}) {
            Replies::PairEntry entry;
            entry.first = region;
            entry.second = value;
            sample.unification.push_back(entry);
        }
        LogIn(sample);
        if (HasFatalFailure()) return;
        EnterIdleLobby();
    }
    // The map is loaded after the test has set the account's progress list, because a later change
    // to that list needs UpdateProgressData to reach the cells.
    LobbyDadivedMap* Open() {
        LobbyDadivedMap* map = LobbyDadivedMap::Load(hub_);
        EXPECT_NE(map, nullptr);
        if (map != nullptr) hub_->addChild(map, 50);
        return map;
    }
};

TEST_F(UnificationMapTest, EveryAnchorHoldsItsRegionsCellWithTheStoredOrTheGamesValue) {
    // The last game: region 4 went 2 -> 3, region 5 reports 0 after the game, region 6 appears twice.
    account().unificationProgressList = {Entry(4, 2, 3), Entry(5, 1, 0), Entry(6, 0, 1), Entry(6, 0, 3)};
    LobbyDadivedMap* map = Open();
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->GetCellCount(), 31);
    const auto* table = DataManager::Instance()->GetTable<ConquestData>("conquest");
    // Positions on the map and region ids are separate numberings. The table turns a position into
    // its region, the cell is looked up by region, and its parent must be the anchor of the
    // position started from.
    for (int position = 1; position <= 31; ++position) {
        const int region = table->GetIndexFromUiIndex(position);
        ASSERT_NE(region, 0);
        LobbyDadivedItem* cell = map->GetCellItem(region);
        ASSERT_NE(cell, nullptr) << "position " << position;
        EXPECT_EQ(cell->getParent(), map->GetAnchor(position));
        EXPECT_EQ(map->GetCellPosition(region), map->GetAnchor(position)->getPosition());
        // An anchor nearer the bottom has a smaller y and so a higher order: on a map 1000 high, y
        // 200 gives 800 and y 700 gives 300. Lower cells are thus drawn over those behind them.
        EXPECT_EQ(map->GetAnchor(position)->getZOrder(),
                  static_cast<int>(map->getContentSize().height - map->GetAnchor(position)->getPosition().y));
    }
    struct Case {
        int region, progress, target;
    };
    // Region 4 runs from 2 to 3 as its entry says. Region 5 reports 0 afterwards, so that entry is
    // passed over and the stored 2 serves as start and target. Region 6 has two entries and the
    // first one counts, 0 to 1 and not 0 to 3. Regions 1 and 2 have no entry and stand still at 0
    // and 1.
    for (const Case& c : std::vector<Case>{{1, 0, 0}, {2, 1, 1}, {4, 2, 3}, {5, 2, 2}, {6, 0, 1}}) {
        SCOPED_TRACE(testing::Message() << "region " << c.region);
        LobbyDadivedItem* cell = map->GetCellItem(c.region);
        EXPECT_EQ(cell->GetProgress(), c.progress);
        map->SetProgressStart(c.region);
        // One update of a full second is the whole length of the animation, so the cell must be
        // done straight after it.
        map->Update(1.0f);
        EXPECT_TRUE(map->IsProgressDone(c.region));
        EXPECT_EQ(cell->GetProgress(), c.target) << "the animation ends at the game's value";
        // Stopped before the next round starts another region, so that one region at a time is
        // being animated.
        map->SetProgressStop();
    }
    // Region ids run from 1 to 31; the ids just outside that range give null, not a neighbouring
    // cell.
    EXPECT_EQ(map->GetCellItem(0), nullptr);
    EXPECT_EQ(map->GetCellItem(32), nullptr);
    account().unificationProgressList.clear();
    // Clearing the list is not enough, the map has to be told. Region 4 ended its animation at 3
    // and must now fall back to the stored 2.
    map->UpdateProgressData();
    EXPECT_EQ(map->GetCellItem(4)->GetProgress(), 2) << "the stored values again";
}

TEST_F(UnificationMapTest, FocusPutsOneAnchorOnTopAndRegionZeroFocusesNone) {
    LobbyDadivedMap* map = Open();
    ASSERT_NE(map, nullptr);
    const int height = static_cast<int>(map->getContentSize().height);
    map->SetFocus(7);
    map->SetRecommend(7);
    for (int region = 1; region <= 31; ++region) {
        LobbyDadivedItem* cell = map->GetCellItem(region);
        engine::Node* anchor = cell->getParent();
        EXPECT_EQ(cell->GetNode("_nFocus")->isVisible(), region == 7) << region;
        EXPECT_EQ(cell->GetNode("_sRecommend")->isVisible(), region == 7) << region;
        // The focused anchor gets the full map height as its order. The others get the height less
        // their y, which is no larger as long as y is not negative, so the focused cell is not
        // covered by a lower one.
        EXPECT_EQ(anchor->getZOrder(),
                  region == 7 ? height : static_cast<int>(height - anchor->getPosition().y));
    }
    // Region 0 belongs to no cell, so it serves to clear the focus and the recommendation. Anchor
    // 7 must also get its order by height back, or it would stay on top.
    map->SetFocus(0);
    map->SetRecommend(0);
    for (int region = 1; region <= 31; ++region) {
        LobbyDadivedItem* cell = map->GetCellItem(region);
        EXPECT_FALSE(cell->GetNode("_nFocus")->isVisible()) << region;
        EXPECT_FALSE(cell->GetNode("_sRecommend")->isVisible()) << region;
        EXPECT_EQ(cell->getParent()->getZOrder(),
                  static_cast<int>(height - cell->getParent()->getPosition().y));
    }
}

TEST_F(UnificationMapTest, ACellsTapReachesTheMapsTargetUnlessTheCellsAreOff) {
    struct Target : CallbackInterface {
        std::vector<engine::Ref*> taps;
        void Callback(CallbackType type, engine::Ref* object) override {
            if (type == 1) taps.push_back(object);
        }
    } target;
    LobbyDadivedMap* map = Open();
    ASSERT_NE(map, nullptr);
    map->SetCallbackTarget(&target);
    // Puts the map at the hub's origin, so that the cell of region 1 lies where the tap can reach
    // it.
    map->setPosition(engine::Vec2(0.0f, 0.0f));
    LobbyDadivedItem* cell = map->GetCellItem(1);  // at the bottom of the map, on the screen
    FramesFor(0.05);
    Tap(cell->GetNode("_btnCell"));
    FramesFor(0.05);
    ASSERT_EQ(target.taps.size(), 1u);
    EXPECT_EQ(target.taps[0], cell);
    // Switched off through the map and not on the cell, so this also covers the map passing the
    // state on to its cells.
    map->SetButtonEnable(false);
    Tap(cell->GetNode("_btnCell"));
    FramesFor(0.05);
    EXPECT_EQ(target.taps.size(), 1u);
    map->Callback(static_cast<CallbackType>(2), cell);
    EXPECT_EQ(target.taps.size(), 1u) << "only taps are forwarded";
}

}  // namespace
}  // namespace unification_ui_test
