// The change-lord page against the loopback lobby server, opened from the hub by taps: the equipped lord
// first under every sort and the material-only lords left out, the stats and their gain or loss, the
// equip sent and the new lord shown, a failed equip giving its notice, the passive-skill popup with its
// formatted text, and the story map asked for once.
#include "Common/Classes/Game/UI/Card/Lord/ChangeLordUI.h"

#include <algorithm>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Data/Tables/LobbyTables.h"
#include "Common/Classes/Game/UI/Card/Lord/CardLord.h"
#include "Common/Classes/Game/UI/Card/Lord/LordSkillPopUp.h"
#include "Common/Classes/Game/UI/Lobby/LobbyHubFixture.h"
#include "Common/Classes/Game/UI/Lobby/UIScene/LordMenuUI.h"
#include "Common/Classes/Game/UI/Tutorial/SystemTutorialUI.h"
#include "Common/Classes/Manager/StoryModeManager.h"
#include "Engine/Controls/ScrollView.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"
#include "Engine/Sprites/SpriteTesting.h"

namespace lobby_ui_test {
namespace {

// Lords of several grades, levels and nations; 907 is material-only; 909 stands above 100 in two stats.
testsupport::TestAccount ChangeAccount(std::uint32_t equipped) {
    // Starts from the hub's usual account but drops its lords, so the counts and sort orders
    // checked below depend on these ten rows alone.
    testsupport::TestAccount account = HubAccount();
    account.lordCards.clear();
    // Each row is inventory uid, lord id, level: {906, 16, 20} is the card 906, a lord 16 at level
    // 20. Tests tap and compare uids, while the stat tables are read by lord id.
    const int lords[][3] = {{901, 1, 1},   {902, 2, 2},  {903, 13, 3}, {904, 6, 1},  {905, 11, 1},
                            {906, 16, 20}, {907, 61, 1}, {908, 27, 1}, {909, 5, 60}, {910, 56, 1}};
    for (const auto& l : lords) {
        Replies::LordCardEntry card;
        card.uid = static_cast<std::uint32_t>(l[0]);
        card.lordId = static_cast<std::uint16_t>(l[1]);
        card.level = static_cast<std::uint8_t>(l[2]);
        account.lordCards.push_back(card);
    }
    // Holds the uid of a card, not a lord id: 901 stands for lord 1 here.
    account.user.deckLord = equipped;
    return account;
}

// Dereferences the row unchecked, so the lord table must be loaded and the id must exist in it
// before this is called.
const _LORD_DATA& Lord(int id) {
    return *DataManager::Instance()->GetTable<LordData>("lord")->GetData(id);
}

// Tests that touch the page call Start first, since page_ is null until then. The pointer is not
// retained, so a test that outlives the page on screen has to hold it itself.
class ChangeLordUITest : public LobbyHubTest {
public:
    void Start(std::uint32_t equipped = 901) {
        LogIn(ChangeAccount(equipped));
        EnterIdleLobby();
        TapMember("_btnLordMenu");
        // An open page is not enough: the wait also covers the top bar's back button, which the
        // page turns off while the lobby is dimmed.
        ASSERT_TRUE(
            Frames([this] { return hub_->IsPageOpen() && hub_->GetTopBar()->GetBackButton()->isEnabled(); }));
        auto* menu = dynamic_cast<LordMenuUI*>(hub_->GetCurrentPage());
        ASSERT_NE(menu, nullptr);
        page_ = dynamic_cast<ChangeLordUI*>(menu->GetCurrentPage());
        ASSERT_NE(page_, nullptr) << "the lord container opens on the change tab";
        // Waits for the row to be filled, as Placed and TapCard look cards up among those already
        // placed.
        ASSERT_TRUE(Frames([this] { return !page_->IsLoading() && !page_->GetPlacedCards().empty(); }));
    }
    // Looks through the cards in the row at this moment; null means the uid has no card there,
    // which is how a left-out lord is recognised.
    CardLord* Placed(std::int32_t uid) const {
        for (CardLord* card : page_->GetPlacedCards())
            if (card->GetRecord().uid == uid) return card;
        return nullptr;
    }
    // Brings the card into view before tapping it, since the row is wider than its window.
    void TapCard(std::int32_t uid) {
        CardLord* card = Placed(uid);
        ASSERT_NE(card, nullptr) << uid;
        engine::ScrollView* view = page_->GetScrollView();
        engine::Vec2 offset = view->getContentOffset();
        // Aims to centre the card, then clamps to the scroll range. With a view 400 wide and a
        // smallest offset of -600, a card at x 1000 asks for 200 - 1000 = -800 and gets -600; a
        // card at x 50 asks for 150 and gets 0.
        offset.x = std::min(0.0f, std::max(view->minContainerOffset().x,
                                           view->getViewSize().width / 2.0f - card->getPosition().x));
        view->setContentOffset(offset);
        Tap(card->GetButton());
    }
    // Gives null when the member is not a control button; the callers dereference the result
    // directly, so the name must be that of a button.
    engine::ControlButton* PageButton(const std::string& name) const {
        return dynamic_cast<engine::ControlButton*>(page_->GetMember(name));
    }
    std::string Text(const std::string& name) const {
        return engine::testing::labelText(page_->GetMember(name));
    }
    ChangeLordUI* page_ = nullptr;
};

TEST_F(ChangeLordUITest, TheStatsAndTheGaugeScaleFollowTheTables) {
    // The tables are loaded without a login or a page, as both functions under test are static.
    ui_test::LoadShippedData(harness_);
    // Index k runs in the order soldier, building, life, fortress, dice control, the same order as
    // the stat names used further down.
    const int lord1[] = {17, 25, 24, 23, 12};
    const int lord16at20[] = {61, 82, 43, 61, 69};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(ChangeLordUI::getLordStat(Lord(1), 1, k), lord1[k]) << k;
        EXPECT_EQ(ChangeLordUI::getLordStat(Lord(16), 20, k), lord16at20[k]) << k;
    }
    // Indexes outside 0 to 4 yield 0 instead of reading past the five stats.
    EXPECT_EQ(ChangeLordUI::getLordStat(Lord(1), 1, 5), 0);
    EXPECT_EQ(ChangeLordUI::getLordStat(Lord(1), 1, -1), 0);
    // The pairs pin a linear scale of 1.47 per point, clamped at both ends: 50 gives 73.5, 150
    // stops at the 147 of 100, and -5 stops at 0.
    const std::pair<int, float> gauges[] = {{150, 147.0f}, {100, 147.0f}, {50, 73.5f}, {0, 0.0f}, {-5, 0.0f}};
    for (const auto& g : gauges)
        EXPECT_FLOAT_EQ(ChangeLordUI::GaugeScale(g.first), g.second) << g.first;
}

TEST_F(ChangeLordUITest, TheEquippedLordStandsFirstUnderEverySortAndMaterialOnlyLordsAreLeftOut) {
    Start();
    EXPECT_TRUE(page_->GetUnboundMembers().empty());
    // Ten lords are owned and 907 gets no card, which leaves nine. The count label below still
    // shows all ten.
    EXPECT_EQ(page_->GetPlacedCards().size(), 9u);
    EXPECT_EQ(Placed(907), nullptr);
    EXPECT_EQ(Text("_tCurrentCardCount"), "10");
    EXPECT_EQ(Text("_tMaxCardCount"), "200");
    struct Expect {
        int sort;
        std::int32_t second;  // the first card after the equipped one
    };
    // Grade (descending), then level (descending), then newest first.
    const Expect expects[] = {{ChangeLordUI::SortType::Grade, 909},
                              {ChangeLordUI::SortType::Level, 909},
                              {ChangeLordUI::SortType::InventoryId, 910}};
    for (std::size_t i = 0; i < 3; ++i) {
        // The first pass checks the sort the page opens with; each later pass taps once, so the
        // order of the expects array must follow the button's cycle: grade, level, inventory id.
        if (i > 0) Tap(PageButton("_btnSortButton"));
        EXPECT_EQ(page_->GetSortType(), expects[i].sort);
        CardLord* equipped = Placed(901);
        ASSERT_NE(equipped, nullptr);
        // Cards stand edge to edge and are positioned by their centre: the first at w / 2, the
        // second one full width further on.
        const float w = equipped->getContentSize().width;
        EXPECT_FLOAT_EQ(equipped->getPosition().x, w / 2.0f) << "sort " << expects[i].sort;
        EXPECT_EQ(equipped->GetState(), LORDCARD_LABEL_EQUIPED);
        CardLord* second = Placed(expects[i].second);
        ASSERT_NE(second, nullptr);
        EXPECT_FLOAT_EQ(second->getPosition().x, w / 2.0f + w) << "sort " << expects[i].sort;
        // Every other card in its own place from the second on.
        std::vector<float> xs;
        for (CardLord* card : page_->GetPlacedCards())
            xs.push_back(card->getPosition().x);
        std::sort(xs.begin(), xs.end());
        // Sorting puts equal positions side by side, so finding no equal neighbours proves that no
        // two cards share a place.
        EXPECT_EQ(std::adjacent_find(xs.begin(), xs.end()), xs.end());
    }
}

// Lord 1 (901, level 1): 17 25 24 23 12. Lord 6 (904): 19 25 24 23 12. Lord 16 at 20 (906): 61 82 43 61 69.
// Lord 5 at 60 (909): 96 163 217 94 138.
TEST_F(ChangeLordUITest, EachStatOfTheSelectedLordShowsItsGainOrLoss) {
    Start();
    const char* stats[] = {"Soldier", "Building", "Life", "Fortress", "DiceControl"};
    // The values are padded with zeros to three digits: 17 reads "017".
    EXPECT_EQ(Text("_tValueSoldierEquiped"), "017");
    EXPECT_EQ(Text("_tValueDiceControlEquiped"), "012");
    for (const char* stat : stats)
        EXPECT_FALSE(page_->GetMember(std::string("_tValue") + stat + "Selected")->isVisible())
            << "nothing selected";
    struct Case {
        std::int32_t uid;
        int selected[5];
    };
    const int equipped[] = {17, 25, 24, 23, 12};
    // 904 differs from the equipped lord in the soldier stat only (19 against 17), so it covers
    // one gain and four equal stats. 906 gains in all five, and 909 also passes the gauge's limit
    // with 163, 217 and 138.
    const Case cases[] = {
        {904, {19, 25, 24, 23, 12}}, {906, {61, 82, 43, 61, 69}}, {909, {96, 163, 217, 94, 138}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uid);
        TapCard(c.uid);
        ASSERT_EQ(page_->GetSelectedId(), c.uid);
        EXPECT_TRUE(PageButton("_btnDoEquipButton")->isEnabled());
        for (int k = 0; k < 5; ++k) {
            const std::string stat = stats[k];
            // Measured against 901 in each case, because the loop selects lords but never equips
            // one.
            const int gap = c.selected[k] - equipped[k];
            auto* value = page_->GetMember("_tValue" + stat + "Selected");
            auto* gauge = dynamic_cast<engine::Sprite*>(page_->GetMember("_sGage" + stat + "Selected"));
            auto* delta = dynamic_cast<engine::Sprite*>(page_->GetMember("_sGageDelta" + stat + "Selected"));
            ASSERT_NE(gauge, nullptr);
            ASSERT_NE(delta, nullptr);
            // An equal stat hides both the value and the delta gauge, and the hidden label holds a
            // bare "-".
            if (gap == 0) {
                EXPECT_FALSE(value->isVisible()) << stat;
                EXPECT_EQ(engine::testing::labelText(value), "-");
                EXPECT_FALSE(delta->isVisible()) << stat;
            } else {
                // No case here has a negative gap, so the sign is "+" and the frame is the gain
                // colour. Losses are covered by the next test.
                EXPECT_TRUE(value->isVisible()) << stat;
                EXPECT_EQ(engine::testing::labelText(value).substr(0, 1), "+") << stat;
                EXPECT_EQ(delta->getDisplayFrameName(), "frame_progress_bar_yellowgreen.png");
            }
            // Two gauges make up the bar: the plain one ends at the lower value and the delta one
            // at the higher, so the stretch between them is the difference. For 904's soldier stat
            // they end at 17 and 19. With no gap both have the same scale.
            const int low = gap > 0 ? equipped[k] : c.selected[k];
            const int high = gap > 0 ? c.selected[k] : equipped[k];
            EXPECT_FLOAT_EQ(gauge->getScaleX(), ChangeLordUI::GaugeScale(low)) << stat;
            EXPECT_FLOAT_EQ(delta->getScaleX(), ChangeLordUI::GaugeScale(high)) << stat;
        }
    }
    // Relies on 909 being the last case and still selected: its life of 217 is clamped to the
    // scale of 100.
    EXPECT_FLOAT_EQ(dynamic_cast<engine::Sprite*>(page_->GetMember("_sGageDeltaLifeSelected"))->getScaleX(),
                    147.0f)
        << "above 100 the gauge is full";
}

TEST_F(ChangeLordUITest, ALosingLordShowsItsLossInTheLossColour) {
    Start(906);  // 61 82 43 61 69 against lord 6's 19 25 24 23 12
    TapCard(904);
    auto* delta = dynamic_cast<engine::Sprite*>(page_->GetMember("_sGageDeltaSoldierSelected"));
    auto* gauge = dynamic_cast<engine::Sprite*>(page_->GetMember("_sGageSoldierSelected"));
    EXPECT_EQ(Text("_tValueSoldierSelected").substr(0, 1), "-");
    // A bare "-" is the text for no difference, so the first character alone would not prove that
    // a loss is shown.
    EXPECT_NE(Text("_tValueSoldierSelected"), "-");
    EXPECT_EQ(delta->getDisplayFrameName(), "frame_progress_bar_red.png");
    // With a loss the roles swap: the plain gauge ends at the selected lord's 19 (27.93) and the
    // delta at the equipped lord's 61 (89.67).
    EXPECT_FLOAT_EQ(gauge->getScaleX(), ChangeLordUI::GaugeScale(19));
    EXPECT_FLOAT_EQ(delta->getScaleX(), ChangeLordUI::GaugeScale(61));
}

TEST_F(ChangeLordUITest, TheEquippedLordAndTheBigCardsSelectNothingToEquip) {
    Start();
    // The equipped lord can be selected like any other, but equipping it would change nothing, so
    // the button stays off.
    TapCard(901);
    EXPECT_EQ(page_->GetSelectedId(), 901);
    EXPECT_FALSE(PageButton("_btnDoEquipButton")->isEnabled());
    TapCard(905);
    EXPECT_EQ(page_->GetSelectedId(), 905);
    EXPECT_EQ(Placed(905)->GetState(), LORDCARD_LABEL_SELECTED);
    // The big equipped card shows 901, so if a tap on it selected, the selection would move away
    // from 905.
    Tap(page_->GetEquippedCard()->GetButton());
    Tap(page_->GetSelectedCard()->GetButton());
    EXPECT_EQ(page_->GetSelectedId(), 905) << "a big card selects nothing";
    Tap(PageButton("_btnDoEquipButton"));
    // Lets the equip run to its end, so that no request is still pending when the test finishes.
    EXPECT_TRUE(Frames([this] { return !page_->IsRequestPending(); }));
}

TEST_F(ChangeLordUITest, AnEquipGoesToTheServerAndTheNewLordLeads) {
    Start();
    TapCard(906);
    Tap(PageButton("_btnDoEquipButton"));
    // Both conditions are needed: the server has the message before the page has dealt with the
    // reply, and the checks below depend on the reply.
    ASSERT_TRUE(Frames([this] { return Received(61) == 1 && !page_->IsRequestPending(); }));
    EXPECT_EQ(account().userInfo.deck.lord, 906u);
    EXPECT_EQ(page_->GetEquippedId(), 906);
    EXPECT_EQ(page_->GetSelectedId(), 906);
    // The selection stays on 906, which is now the equipped lord, so the button goes off by the
    // same rule as for 901 before.
    EXPECT_FALSE(PageButton("_btnDoEquipButton")->isEnabled());
    EXPECT_EQ(page_->GetEquippedCard()->GetRecord().uid, 906);
    EXPECT_EQ(Text("_tValueSoldierEquiped"), "061");
    CardLord* first = Placed(906);
    ASSERT_NE(first, nullptr);
    // The row is laid out again after the equip: 906 takes the first place and 901 loses its
    // label.
    EXPECT_FLOAT_EQ(first->getPosition().x, first->getContentSize().width / 2.0f);
    EXPECT_EQ(first->GetState(), LORDCARD_LABEL_EQUIPED);
    EXPECT_EQ(Placed(901)->GetState(), LORDCARD_LABEL_NONE);
}

TEST_F(ChangeLordUITest, AFailedEquipGivesItsNoticeAndKeepsTheLords) {
    Start();
    // Scripted before the tap, so that the equip request is the one answered with the failure.
    server_.SetReplies(61, {Failure()}, 1);
    TapCard(906);
    Tap(PageButton("_btnDoEquipButton"));
    ASSERT_TRUE(Frames([this] { return page_->GetNotice() != nullptr; }));
    EXPECT_EQ(page_->GetNotice()->GetKind(), ChangeLordUI::kNoticeNotEquipped);
    EXPECT_FALSE(hub_->GetTopBar()->GetBackButton()->isEnabled()) << "the lobby dimmed";
    EXPECT_EQ(page_->GetEquippedId(), 901);
    // Only the equip is undone by the failure; the choice stays, while the page and the account
    // both keep 901.
    EXPECT_EQ(page_->GetSelectedId(), 906);
    EXPECT_EQ(account().userInfo.deck.lord, 901u);
    NoticePopUpUI* notice = page_->GetNotice();
    // A notice with one button uses the centre button instead of the OK of the pair, so the tap
    // has to pick the one in use.
    Tap(notice->IsTwoButtons() ? notice->GetOkButton() : notice->GetCenterOkButton());
    ASSERT_TRUE(Frames([this] { return page_->GetNotice() == nullptr; }));
    EXPECT_TRUE(hub_->GetTopBar()->GetBackButton()->isEnabled()) << "the lobby lit again";
}

TEST_F(ChangeLordUITest, ThePassivePopUpExplainsEitherBigCardsSkill) {
    Start();
    // One popup serves both big cards: it exists hidden from the start and gets its text anew when
    // a passive button is tapped.
    LordSkillPopUp* popup = page_->GetSkillPopUp();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->GetUnboundMembers().empty());
    EXPECT_FALSE(popup->isVisible());
    Tap(PageButton("_btnEquipedPassiveSkill"));
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(engine::testing::labelText(popup->GetMember("_tDescription")), "Military dice roll 6% better.");
    // The page's buttons are off while the popup is up, which is why it is closed with OK before
    // the next card is tapped.
    EXPECT_FALSE(PageButton("_btnSortButton")->isEnabled());
    Tap(popup->GetOkButton());
    EXPECT_FALSE(popup->isVisible());
    EXPECT_TRUE(PageButton("_btnSortButton")->isEnabled());
    TapCard(908);  // unique id 6: 10, then the passive value
    Tap(PageButton("_btnSelectedPassiveSkill"));
    EXPECT_EQ(engine::testing::labelText(popup->GetMember("_tDescription")),
              "Sieges of 10 turns deal 7% more damage.");
    Tap(popup->GetOkButton());
    TapCard(910);  // unique id 12: a text per passive level
    Tap(PageButton("_btnSelectedPassiveSkill"));
    EXPECT_EQ(engine::testing::labelText(popup->GetMember("_tDescription")), "Each lap gives 6% more.");
    EXPECT_EQ(Text("_tSelectedPassiveSkillName"), "Swift laps 1");
    Tap(popup->GetOkButton());
}

TEST_F(ChangeLordUITest, TheDescriptionKeysAndFormats) {
    ui_test::LoadShippedData(harness_);
    // Lord 1's key ends with the name, whereas lord 56 has a text per passive level and so gets
    // the level appended, here "_1".
    EXPECT_EQ(LordSkillPopUp::DescriptionKey(Lord(1)), "lordpassive_desc_aldric");
    EXPECT_EQ(LordSkillPopUp::DescriptionKey(Lord(56)), "lordpassive_desc_lothar_1");
    EXPECT_EQ(LordSkillPopUp::Description(Lord(27)), "Sieges of 10 turns deal 7% more damage.");
    EXPECT_EQ(LordSkillPopUp::SkillName(Lord(1)), "Drilled dice 2");
}

TEST_F(ChangeLordUITest, InTheStorysUpdateMessageModeTheStoryMapIsAskedForOnce) {
    Start();
    // Records the codes it receives, so that the request can be counted and not merely noticed.
    struct Owner : CallbackInterface {
        void Callback(CallbackType code, engine::Ref*) override { codes.push_back(code); }
        std::vector<int> codes;
    } owner;
    page_->SetCallbackTarget(&owner);
    StoryModeManager::Instance()->ChangeUpdateMessage(true);
    // Many frames pass with the mode on; a request repeated on each update would push the count
    // above one.
    FramesFor(0.5);
    // The manager is a singleton that other tests share, so the mode is switched off again. The
    // target is cleared too, because owner lives on this test's stack.
    StoryModeManager::Instance()->ChangeUpdateMessage(false);
    page_->SetCallbackTarget(nullptr);
    EXPECT_EQ(std::count(owner.codes.begin(), owner.codes.end(), CALLBACK_OPEN_STORY_AREA_MAP), 1);
}

// The first sample story stage whose challenge is that mission, 0 when none.
int StageOfMission(int mission) {
    const auto* stages = DataManager::Instance()->GetTable<StoryAreaData>("conquest_new_stage");
    if (stages == nullptr) return 0;
    // Stage ids are taken to run from 1 to the row count, which leaves 0 free to mean none; gaps
    // in the ids are skipped.
    for (int s = 1; s <= static_cast<int>(stages->GetContainer().size()); ++s)
        if (stages->GetData(s) != nullptr && stages->GetData(s)->missionType == mission) return s;
    return 0;
}

class ChangeLordTutorialTest : public ChangeLordUITest {
public:
    // The back button stands for the whole hub here: it is off while the lobby is dimmed.
    bool HubEnabled() const { return hub_->GetTopBar()->GetBackButton()->isEnabled(); }
    // Opens the page by taps with the story challenge held (the lobby may dim: the back button is not
    // waited for).
    void StartWithChallenge(int mission) {
        const int stage = StageOfMission(mission);
        ASSERT_NE(stage, 0) << "the sample story has a challenge of mission " << mission;
        LogIn(ChangeAccount(901));
        EnterIdleLobby();
        // Held once the hub is up (the hub's own guide for the challenge is not under test here).
        StoryModeManager::Instance()->m_lobbyPageStage = stage;
        TapMember("_btnLordMenu");
        // Looks the page up afresh each frame, as the menu or its tab may not exist yet, and also
        // waits for the tutorial, which the tests read at once.
        ASSERT_TRUE(Frames([this] {
            auto* menu = dynamic_cast<LordMenuUI*>(hub_->GetCurrentPage());
            page_ = menu != nullptr ? dynamic_cast<ChangeLordUI*>(menu->GetCurrentPage()) : nullptr;
            return hub_->IsPageOpen() && page_ != nullptr && !page_->IsLoading() &&
                   page_->GetTutorial() != nullptr;
        }));
    }
    // Taps the overlay's text box where the page has nothing under it.
    void TapThrough() {
        ASSERT_NE(page_->GetTutorial(), nullptr);
        // Only a text box moves on by a tap anywhere, so another kind of overlay must fail here
        // and not swallow taps.
        ASSERT_EQ(page_->GetTutorial()->GetKind(), SystemTutorialUI::kTextBox);
        harness_.tap(engine::Vec2(760.0f, 20.0f));
        FramesFor(0.05);
    }
};

// The challenge to choose a lord: the change tutorial over the page; its text read, the page is given
// back and the challenge forgotten; a lord touched then leads on to the choose tutorial, and the equip
// ends it.
TEST_F(ChangeLordTutorialTest, TheChangeChallengeLeadsToTheChooseTutorialAndTheEquipEndsIt) {
    StartWithChallenge(ChangeLordUI::kChangeMission);
    // A failed assert inside StartWithChallenge leaves only that function; without this return the
    // test would go on with a page_ that may be null.
    if (HasFatalFailure()) return;
    EXPECT_EQ(page_->GetTutorial()->getZOrder(), ChangeLordUI::kTutorialZOrder);
    EXPECT_EQ(SystemTutorialUI::_tutorialType, ChangeLordUI::kChangeTutorial);
    EXPECT_FALSE(page_->IsLobbyDimmed());
    // The number of taps is bounded, so a tutorial that never releases the page fails at the next
    // assert and does not loop for ever.
    for (int n = 0; n < ChangeLordUI::kReleaseStep && !page_->IsTutorialReleased(); ++n)
        TapThrough();
    ASSERT_TRUE(Frames([this] { return page_->IsTutorialReleased(); }));
    // Stage 0 means that no challenge is held any more.
    EXPECT_EQ(StoryModeManager::Instance()->m_lobbyPageStage, 0);
    EXPECT_TRUE(PageButton("_btnSortButton")->isEnabled());
    EXPECT_FALSE(PageButton("_btnDoEquipButton")->isEnabled()) << "nothing chosen yet";
    EXPECT_TRUE(HubEnabled());

    // Touching a lord is what switches from the change tutorial to the choose tutorial, and the
    // overlay shows again.
    TapCard(902);
    EXPECT_EQ(SystemTutorialUI::_tutorialType, ChangeLordUI::kChooseTutorial);
    EXPECT_TRUE(page_->GetTutorial()->isVisible());
    while (page_->GetTutorial()->isVisible() && !SystemTutorialUI::_stepComplete)
        TapThrough();
    // The taps that read the text must not have changed the lord chosen before them.
    ASSERT_EQ(page_->GetSelectedId(), 902);
    Tap(PageButton("_btnDoEquipButton"));
    EXPECT_EQ(page_->GetTutorial(), nullptr);
    EXPECT_EQ(SystemTutorialUI::_tutorialType, ESystemTutorialType::None);
    // The tutorial ends with the tap on the button, but the account changes only once the server
    // has answered, hence the separate wait.
    ASSERT_TRUE(Frames([] { return account().userInfo.deck.lord == 902; }));
}

// The challenge to draw a lord: the shop button alone, the row still and the lobby dimmed; the shop
// button takes the overlay away and lights the lobby again (the hub keeps its bar off while the tutorial
// goes on in the shop).
TEST_F(ChangeLordTutorialTest, TheDrawChallengeLeavesOnlyTheShopButtonAndTheShopUndims) {
    StartWithChallenge(ChangeLordUI::kGoGachaMission);
    if (HasFatalFailure()) return;
    EXPECT_EQ(SystemTutorialUI::_tutorialType, ChangeLordUI::kGoGachaTutorial);
    EXPECT_TRUE(page_->IsLobbyDimmed());
    EXPECT_FALSE(PageButton("_btnSortButton")->isEnabled());
    EXPECT_TRUE(PageButton("_btnGoShopButton")->isEnabled());
    EXPECT_FALSE(page_->GetScrollView()->isTouchEnabled());
    EXPECT_FALSE(HubEnabled());
    while (page_->GetTutorial()->isVisible() && !SystemTutorialUI::_stepComplete)
        TapThrough();
    ChangeLordUI* page = page_;
    // The shop replaces the lord page, which could be freed while the checks below still read it.
    // The checks up to the release are EXPECTs, so a failure cannot skip the release.
    page->retain();
    Tap(PageButton("_btnGoShopButton"));
    EXPECT_EQ(page->GetTutorial(), nullptr);
    EXPECT_FALSE(page->IsLobbyDimmed());
    // The type is static and outlives the overlay, which lets the shop pick up the same tutorial.
    EXPECT_EQ(SystemTutorialUI::_tutorialType, ChangeLordUI::kGoGachaTutorial) << "goes on in the shop";
    EXPECT_TRUE(Frames([page] { return !page->isRunning(); })) << "the lord page gives way to the shop";
    page->release();
}

}  // namespace
}  // namespace lobby_ui_test
