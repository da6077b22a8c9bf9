// The deck page opened from the hub by taps: the deck shown from the account, cards moved between list
// and slots, the nation filter, the recommendation and the save to the loopback lobby server.
#include <algorithm>
#include <cmath>
#include <set>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Data/Tables/LobbyTables.h"
#include "Common/Classes/Game/UI/Card/General/CardGeneralChange.h"
#include "Common/Classes/Game/UI/Card/General/CardGeneralLists.h"
#include "Common/Classes/Game/UI/Card/General/CardPagesFixture.h"
#include "Common/Classes/Game/UI/PopUp/Alert/AlertPopUp_Text.h"
#include "Common/Classes/Game/UI/Tutorial/SystemTutorialUI.h"
#include "Common/Classes/Manager/StoryModeManager.h"
#include "Common/Classes/Util/SortCompare.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Controls/ScrollView.h"
#include "Engine/Sprites/Sprite.h"

namespace cards_ui_test {
namespace {

class CardGeneralChangeTest : public CardPagesTest {
public:
    CardGeneralChange* Open() {
        auto* page = OpenPage<CardGeneralChange>(0);
        if (page == nullptr) return nullptr;
        EXPECT_TRUE(Frames([page] { return !page->IsLoading() && !page->GetListCards().empty(); }));
        return page;
    }
    static CardGeneral* ListCard(CardGeneralChange* page, int uid) {
        for (CardGeneral* card : page->GetListCards())
            if (card->GetInventoryId() == uid) return card;
        return nullptr;
    }
    // Drags the list until the card is in view, as a player would, then taps it.
    void TapListCard(CardGeneralChange* page, int uid) {
        CardGeneral* card = ListCard(page, uid);
        ASSERT_NE(card, nullptr) << uid;
        auto* view = dynamic_cast<engine::ScrollView*>(page->GetMember("_scrollGeneralList"));
        ASSERT_NE(view, nullptr);
        const float left = card->getParent()->getPosition().x;
        const float wanted = std::max(-left, view->minContainerOffset().x);
        const engine::Vec2 start =
            view->convertToWorldSpace(engine::Vec2(view->getViewSize().width / 2.0f, 46.0f));
        float moved = 0.0f;
        const float distance = wanted - view->getContentOffset().x;
        harness_.touchBegan(start);
        harness_.step();
        while (std::fabs(distance - moved) > 0.5f) {
            moved += std::max(-30.0f, std::min(30.0f, distance - moved));
            harness_.touchMoved(engine::Vec2(start.x + moved, start.y));
            harness_.step();
        }
        harness_.touchEnded(engine::Vec2(start.x + moved, start.y));
        FramesFor(0.3);
        TapCard(card);
    }
    static int GeneralOf(int uid) {
        const auto card = account().GetGeneralCardInfo(uid);
        return card ? card->generalId : 0;
    }
    void WaitRecommendation(CardGeneralChange* page) {
        ASSERT_TRUE(Frames([page] { return page->IsRecommending(); }, std::chrono::milliseconds(100)) ||
                    !page->IsRecommending());
        ASSERT_TRUE(Frames([page] { return !page->IsRecommending(); }));
    }
};

// The page shows the account's deck with rage stats in the lord's first three slots for his nation, the
// owned list with the deck's generals marked, and the owned count against the capacity.
TEST_F(CardGeneralChangeTest, TheDeckAndTheListComeFromTheAccount) {
    CardGeneralChange* page = Open();
    ASSERT_NE(page, nullptr);
    const std::array<int, 5> deck{{2001, 2002, 2003, 2004, 2005}};
    EXPECT_EQ(page->GetDeck(), deck);
    const bool rage[5] = {true, true, false, false, false};  // 2003 is of nation 2; 2004 sits in slot 4
    for (int n = 0; n < 5; ++n) {
        CardGeneral* card = page->GetSlotCard(n);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->GetOrder(), n);
        EXPECT_EQ(card->IsRage(), rage[n]) << "slot " << n;
        EXPECT_EQ(page->GetMember("_nStaticPromoteNation_" + std::to_string(n + 1))->isVisible(), n < 3);
    }
    EXPECT_EQ(page->GetListCards().size(), 27u);
    EXPECT_EQ(Text(dynamic_cast<engine::Label*>(page->GetMember("_tCurrentCardCount"))), "27");
    // Capacity: "exp_user" column 8 of level 7 (7) + 50.
    EXPECT_EQ(Text(dynamic_cast<engine::Label*>(page->GetMember("_tMaxCardCount"))), "57");
    // Class order: class high to low, then level high to low.
    EXPECT_EQ(page->GetListCards().front()->GetInventoryId(), 2013);
    for (CardGeneral* card : page->GetListCards()) {
        const int general = GeneralOf(card->GetInventoryId());
        const bool inDeck = general == 1 || general == 5 || general == 2 || general == 13 || general == 6;
        EXPECT_EQ(card->IsBattleShown(), inDeck) << card->GetInventoryId();
        EXPECT_FALSE(card->IsRage());
    }
    EXPECT_TRUE(page->GetButton("_btnSave")->isEnabled());
}

// A second copy of a general in the deck is refused, and every copy in the list shows the in-battle
// mark; a card goes into the lowest empty slot.
TEST_F(CardGeneralChangeTest, ADuplicateGeneralIsRefusedAndCardsFillTheLowestEmptySlot) {
    CardGeneralChange* page = Open();
    ASSERT_NE(page, nullptr);
    TapCard(page->GetSlotCard(3));  // 2004 leaves slot 3
    TapCard(page->GetSlotCard(1));  // 2002 leaves slot 1
    EXPECT_EQ(page->GetSlotCard(1), nullptr);
    EXPECT_EQ(page->GetDeck()[1], -1);
    EXPECT_EQ(page->GetDeck()[3], -1);
    EXPECT_FALSE(page->GetButton("_btnSave")->isEnabled());
    EXPECT_FALSE(ListCard(page, 2002)->IsBattleShown());

    TapListCard(page, 2006);  // general 1 again: 2001 is in slot 0
    EXPECT_EQ(page->GetDeck()[1], -1) << "the second copy stays out";
    for (int uid : {2001, 2006, 2007, 2008, 2009, 2010, 2011})
        EXPECT_TRUE(ListCard(page, uid)->IsBattleShown()) << uid;

    TapListCard(page, 2012);
    EXPECT_EQ(page->GetDeck()[1], 2012) << "the lowest empty slot, not the one emptied last";
    EXPECT_EQ(page->GetSlotCard(1)->GetOrder(), 1);
    EXPECT_FALSE(page->GetButton("_btnSave")->isEnabled());
    TapListCard(page, 2016);  // general 9, nation 1: into slot 3, past the rage slots
    EXPECT_EQ(page->GetDeck()[3], 2016);
    EXPECT_FALSE(page->GetSlotCard(3)->IsRage());
    EXPECT_TRUE(page->GetButton("_btnSave")->isEnabled()) << "the deck is full again";
    TapListCard(page, 2014);  // a full deck takes nothing
    const std::array<int, 5> full{{2001, 2012, 2003, 2016, 2005}};
    EXPECT_EQ(page->GetDeck(), full);
}

// The filter steps through the four nations and back to all: the other nations' icons at 80 and their
// cards overlaid; all nations: every icon at 255 and no overlay.
TEST_F(CardGeneralChangeTest, TheNationFilterDimsTheOtherNationsAndTheirCards) {
    CardGeneralChange* page = Open();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetNationFilter(), 4);
    const char* titles[] = {"Valdor", "Westmere", "Eastholm", "the Free Cities", "Free lands"};
    for (int press = 0; press < 5; ++press) {
        Tap(page->GetButton("_btnChangeNation"));
        const int filter = (press + 0) % 5;
        SCOPED_TRACE("filter " + std::to_string(filter));
        EXPECT_EQ(page->GetNationFilter(), filter);
        EXPECT_EQ(page->GetButton("_btnChangeNation")->getCurrentTitle(), titles[filter]);
        for (int n = 0; n < 4; ++n) {
            auto* icon = page->GetMember("_sNationIcon_" + std::to_string(n + 1));
            EXPECT_EQ(icon->getOpacity(), filter == 4 || filter == n ? 255 : 80) << "icon " << n;
        }
        for (CardGeneral* card : page->GetListCards()) {
            const int nation = CardGeneralLists::NationOf(GeneralOf(card->GetInventoryId()));
            EXPECT_EQ(card->IsFrameShown(), filter != 4 && nation != filter + 1) << card->GetInventoryId();
        }
    }
}

// The deck a recommendation should give: the lord's nation's strongest first (up to the rage count), then
// the strongest up to count slots, then the most intelligent, no general twice.
std::vector<int> ExpectedRecommendation(int count) {
    std::vector<_InvenGeneralCardInfo> owned = CardGeneralLists::OwnedCards(LobbyHubTest::account());
    std::vector<_InvenGeneralCardInfo> same;
    for (const auto& card : owned)
        if (CardGeneralLists::NationOf(card.generalId) == 1) same.push_back(card);
    std::vector<int> deck;
    std::set<int> generals;
    auto fill = [&](std::vector<_InvenGeneralCardInfo> cards,
                    bool (*order)(const _InvenGeneralCardInfo&, const _InvenGeneralCardInfo&),
                    std::size_t upTo) {
        std::stable_sort(cards.begin(), cards.end(), order);
        for (const auto& card : cards) {
            if (deck.size() >= upTo) return;
            if (generals.insert(card.generalId).second) deck.push_back(card.uid);
        }
    };
    fill(same, SortGeneralChangeStr, std::min<std::size_t>(same.size(), 3));
    fill(owned, SortGeneralChangeStr, static_cast<std::size_t>(count));
    fill(owned, SortGeneralChangeInt, 5);
    return deck;
}

// Three presses give 4 + 1, 3 + 2 and 4 + 1 slots by strength and by intelligence, after the rage
// generals; the deck can then be saved.
TEST_F(CardGeneralChangeTest, RecommendationsAlternateFourAndThreeByStrength) {
    CardGeneralChange* page = Open();
    ASSERT_NE(page, nullptr);
    TapCard(page->GetSlotCard(0));  // an incomplete deck first: the recommendation fills it all the same
    for (int count : {4, 3, 4}) {
        SCOPED_TRACE("count " + std::to_string(count));
        Tap(page->GetButton("_btnRecommend"));
        WaitRecommendation(page);
        EXPECT_EQ(page->GetRecommendCount(), count);
        const std::vector<int> expected = ExpectedRecommendation(count);
        ASSERT_EQ(expected.size(), 5u);
        EXPECT_EQ(std::vector<int>(page->GetDeck().begin(), page->GetDeck().end()), expected);
        EXPECT_TRUE(page->GetSlotCard(0)->IsRage());
        EXPECT_TRUE(page->GetButton("_btnSave")->isEnabled());
    }
    // The two fills differ: a strength pick in the second slot after the rage ones is not the same card
    // as the fifth of the 4 + 1 deck.
    EXPECT_NE(ExpectedRecommendation(4), ExpectedRecommendation(3));
}

// Saving: a deck with an empty slot sends nothing, even with the button forced on; a full deck goes to
// the server, which keeps it; a refused save shows the failure text and leaves the deck as arranged.
TEST_F(CardGeneralChangeTest, OnlyAFullDeckIsSavedAndARefusalIsShown) {
    CardGeneralChange* page = Open();
    ASSERT_NE(page, nullptr);
    TapCard(page->GetSlotCard(2));
    engine::ControlButton* save = page->GetButton("_btnSave");
    EXPECT_FALSE(save->isEnabled());
    save->setEnabled(true);
    Tap(save);
    FramesFor(0.2);
    EXPECT_EQ(page->GetSaveState(), CardGeneralChange::kSaveIdle);
    EXPECT_EQ(Received(69), 0);

    TapListCard(page, 2014);
    ASSERT_EQ(page->GetDeck()[2], 2014);
    Tap(save);
    EXPECT_EQ(page->GetSaveState(), CardGeneralChange::kSaveWaiting);
    ASSERT_TRUE(Frames([page] { return page->GetSaveState() == CardGeneralChange::kSaveIdle; }));
    EXPECT_EQ(Received(69), 1);
    const std::vector<std::uint32_t> saved{2001, 2002, 2014, 2004, 2005};
    EXPECT_EQ(account().userInfo.deck.generals, saved);
    EXPECT_EQ(book_->FindByUid(sample_.uid)->user.deckGenerals[2], 2014u);
    auto alerts = [page] {
        int n = 0;
        for (engine::Node* child : page->getChildren())
            if (dynamic_cast<AlertPopUp_Text*>(child) != nullptr) ++n;
        return n;
    };
    EXPECT_EQ(alerts(), 0);

    server_.SetReplies(69, {lobby_ui_test::Failure()}, 1);
    TapCard(page->GetSlotCard(4));
    TapListCard(page, 2015);
    Tap(save);
    ASSERT_TRUE(Frames([page] { return page->GetSaveState() == CardGeneralChange::kSaveIdle; }));
    EXPECT_EQ(alerts(), 1);
    EXPECT_EQ(page->GetDeck()[4], 2015) << "the deck stays as arranged";
    EXPECT_EQ(account().userInfo.deck.generals, saved) << "the account keeps the saved deck";
    EXPECT_TRUE(save->isEnabled());
}

// In the story's update-message mode the idle page asks its owner once to open the story area map (the
// hub replaces the scene when it hears it), not on every tick.
TEST_F(CardGeneralChangeTest, InTheStorysUpdateMessageModeTheStoryMapIsAskedForOnce) {
    CardGeneralChange* page = Open();
    ASSERT_NE(page, nullptr);
    struct Owner : CallbackInterface {
        void Callback(CallbackType code, engine::Ref*) override { codes.push_back(code); }
        std::vector<int> codes;
    } owner;
    page->SetCallbackTarget(&owner);
    StoryModeManager::Instance()->ChangeUpdateMessage(true);
    FramesFor(0.5);
    StoryModeManager::Instance()->ChangeUpdateMessage(false);
    page->SetCallbackTarget(nullptr);
    EXPECT_EQ(std::count(owner.codes.begin(), owner.codes.end(), CALLBACK_OPEN_STORY_AREA_MAP), 1);
}

// The first sample story stage whose challenge is that mission, 0 when none.
int StageOfMission(int mission) {
    const auto* stages = DataManager::Instance()->GetTable<StoryAreaData>("conquest_new_stage");
    if (stages == nullptr) return 0;
    for (int s = 1; s <= static_cast<int>(stages->GetContainer().size()); ++s)
        if (stages->GetData(s) != nullptr && stages->GetData(s)->missionType == mission) return s;
    return 0;
}

class CardGeneralChangeTutorialTest : public CardGeneralChangeTest {
public:
    bool HubEnabled() const { return hub_->GetTopBar()->GetBackButton()->isEnabled(); }
    // Opens the deck page by taps with a story challenge held: the page dims the lobby once its list is
    // up, so the top bar's back button is not waited for.
    CardGeneralChange* OpenWithChallenge(int mission) {
        const int stage = StageOfMission(mission);
        EXPECT_NE(stage, 0) << "the sample story has a challenge of mission " << mission;
        StoryModeManager::Instance()->m_lobbyPageStage = stage;
        TapMember("_btnGeneralMenu");
        CardGeneralChange* page = nullptr;
        EXPECT_TRUE(Frames([this, &page] {
            auto* menu = dynamic_cast<GeneralMenuUI*>(hub_->GetCurrentPage());
            page = menu != nullptr ? dynamic_cast<CardGeneralChange*>(menu->GetCurrentPage()) : nullptr;
            return page != nullptr && !page->IsLoading() && page->GetTutorial() != nullptr;
        }));
        return page;
    }
    // Taps the overlay's text box on to the next step (where the page has nothing under it).
    void TapThrough(CardGeneralChange* page) {
        ASSERT_NE(page->GetTutorial(), nullptr);
        ASSERT_EQ(page->GetTutorial()->GetKind(), SystemTutorialUI::kTextBox);
        harness_.tap(engine::Vec2(400.0f, 165.0f));
        FramesFor(0.1);
    }
    static bool ButtonsOn(CardGeneralChange* page, bool on) {
        for (const char* name : {"_btnHP", "_btnStr", "_btnInt", "_btnChangeNation", "_btnRecommend"})
            if (page->GetButton(name)->isEnabled() != on) return false;
        return true;
    }
};

// A challenge to change the deck: the deck tutorial over the page with its buttons off and the lobby
// dimmed; at its end the page is given back and the lobby undimmed; the recommendation leads on to the
// save tutorial, and the save ends it and goes to the server.
TEST_F(CardGeneralChangeTutorialTest, TheDeckChallengeRunsTheDeckTutorialThenTheSaveTutorial) {
    CardGeneralChange* page = OpenWithChallenge(CardGeneralChange::kChangeGeneralMission);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetTutorial()->getZOrder(), CardGeneralChange::kTutorialZOrder);
    EXPECT_EQ(SystemTutorialUI::_tutorialType, CardGeneralChange::kChangeGeneralTutorial);
    EXPECT_TRUE(ButtonsOn(page, false));
    EXPECT_FALSE(HubEnabled()) << "the lobby is dimmed";

    const int steps = SystemTutorialUI::GetCountFromType(CardGeneralChange::kChangeGeneralTutorial);
    ASSERT_GT(steps, 0);
    for (int n = 0; n < std::min(steps, CardGeneralChange::kReleaseStep + 1) && !page->IsTutorialReleased();
         ++n)
        TapThrough(page);
    ASSERT_TRUE(Frames([page] { return page->IsTutorialReleased(); }));
    EXPECT_TRUE(ButtonsOn(page, true));
    EXPECT_TRUE(HubEnabled()) << "undimmed once the tutorial lets go";
    EXPECT_EQ(StoryModeManager::Instance()->m_lobbyPageStage, 0);

    Tap(page->GetButton("_btnRecommend"));
    EXPECT_EQ(SystemTutorialUI::_tutorialType, CardGeneralChange::kSaveTutorial);
    EXPECT_TRUE(page->GetTutorial()->isVisible());
    WaitRecommendation(page);
    while (page->GetTutorial()->isVisible() && !SystemTutorialUI::_stepComplete)
        TapThrough(page);
    Tap(page->GetButton("_btnSave"));
    EXPECT_EQ(page->GetTutorial(), nullptr);
    EXPECT_EQ(SystemTutorialUI::_tutorialType, ESystemTutorialType::None);
    EXPECT_EQ(page->GetSaveState(), CardGeneralChange::kSaveWaiting);
    ASSERT_TRUE(Frames([page] { return page->GetSaveState() == CardGeneralChange::kSaveIdle; }));
    EXPECT_EQ(Received(69), 1);
    EXPECT_TRUE(HubEnabled());
}

// A challenge to draw a general points at the shop button alone: the list is still and card presses are
// ignored, also once its text is read; the shop button leaves for the shop, and the lobby dimmed for the
// tutorial is undimmed on the way out.
TEST_F(CardGeneralChangeTutorialTest, TheDrawChallengeLeavesOnlyTheShopButtonAndLeavingUndims) {
    CardGeneralChange* page = OpenWithChallenge(CardGeneralChange::kGoGachaMission);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(SystemTutorialUI::_tutorialType, CardGeneralChange::kGoGachaTutorial);
    EXPECT_TRUE(ButtonsOn(page, false));
    EXPECT_FALSE(page->GetButton("_btnSave")->isEnabled());
    EXPECT_TRUE(page->GetButton("_btnGoShop")->isEnabled());
    auto* view = dynamic_cast<engine::ScrollView*>(page->GetMember("_scrollGeneralList"));
    EXPECT_FALSE(view->isTouchEnabled());
    EXPECT_FALSE(HubEnabled());
    while (page->GetTutorial()->isVisible() && !SystemTutorialUI::_stepComplete)
        TapThrough(page);
    FramesFor(0.2);
    EXPECT_FALSE(page->IsTutorialReleased()) << "read, not let go";
    EXPECT_TRUE(ButtonsOn(page, false));
    const std::array<int, 5> deck = page->GetDeck();
    TapCard(page->GetSlotCard(1));
    page->Callback(CALLBACK_GENERAL_LIST_CARD, ListCard(page, 2014));
    EXPECT_EQ(page->GetDeck(), deck);
    ASSERT_NE(page->GetSlotCard(1), nullptr);
    EXPECT_FALSE(HubEnabled());

    page->retain();
    Tap(page->GetButton("_btnGoShop"));
    ASSERT_TRUE(Frames([page] { return page->getParent() == nullptr; }));
    EXPECT_EQ(page->GetTutorial(), nullptr);
    EXPECT_FALSE(page->IsLobbyDimmed());
    EXPECT_EQ(SystemTutorialUI::_tutorialType, CardGeneralChange::kGoGachaTutorial) << "goes on in the shop";
    ASSERT_TRUE(Frames([this] { return HubEnabled(); })) << "26 follows the 25 on the way out";
    page->release();
}

}  // namespace
}  // namespace cards_ui_test
