// The lord compose page against the loopback lobby server, opened from the hub by taps: the material
// experience and cost, the material groups with and without the check box, the promotion offered at the
// top level and paid with coin or cash, the eleventh material refused, the notices, the preview's level
// and gauge, and a compose sent with the target read again from the account.
#include "Common/Classes/Game/UI/Card/Lord/CardComposeUI.h"

#include <algorithm>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/LobbyTables.h"
#include "Common/Classes/Game/UI/Card/Lord/CardLord.h"
#include "Common/Classes/Game/UI/Card/Lord/CardLordAnimation.h"
#include "Common/Classes/Game/UI/Lobby/LobbyHubFixture.h"
#include "Common/Classes/Game/UI/Lobby/UIScene/LordMenuUI.h"
#include "Common/Classes/Game/UI/PopUp/Lobby/CardChargePopUp.h"
#include "Common/Classes/Game/UI/Tutorial/SystemTutorialUI.h"
#include "Common/Classes/Manager/StoryModeManager.h"
#include "Engine/Controls/ScrollView.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/SpriteTesting.h"

namespace lobby_ui_test {
namespace {

_InvenLordCardInfo Card(std::int32_t uid, int lordId, int level, int exp = 0) {
    _InvenLordCardInfo card;
    card.uid = uid;
    card.lordId = static_cast<std::uint16_t>(lordId);
    card.level = static_cast<std::uint8_t>(level);
    card.exp = exp;
    return card;
}

// 901 leads (lord 1, aldric grade 1); 902 and 911 are aldric too (grades 2 and 1); 907 and 912 are
// material-only; 906 stands at the top of grade 1, 909 at the top of grade 5 (which cannot be promoted).
testsupport::TestAccount ComposeAccount(std::uint32_t coin = 128500, int extra = 0) {
    testsupport::TestAccount account = HubAccount();
    account.user.coin = coin;
    account.lordCards.clear();
    const int lords[][3] = {{901, 1, 1},   {902, 2, 2},  {903, 13, 3}, {904, 6, 1},  {905, 11, 1},
                            {906, 16, 20}, {907, 61, 1}, {908, 27, 1}, {909, 5, 60}, {910, 56, 1},
                            {911, 1, 6},   {912, 61, 3}, {913, 61, 20}};
    for (const auto& l : lords) {
        Replies::LordCardEntry card;
        card.uid = static_cast<std::uint32_t>(l[0]);
        card.lordId = static_cast<std::uint16_t>(l[1]);
        card.level = static_cast<std::uint8_t>(l[2]);
        account.lordCards.push_back(card);
    }
    for (int k = 0; k < extra; ++k) {
        Replies::LordCardEntry card;
        card.uid = static_cast<std::uint32_t>(930 + k);
        card.lordId = 61;
        card.level = 1;
        account.lordCards.push_back(card);
    }
    account.user.deckLord = 901;
    return account;
}

class CardComposeUITest : public LobbyHubTest {
public:
    void Start(const testsupport::TestAccount& sample = ComposeAccount()) {
        LogIn(sample);
        EnterIdleLobby();
        TapMember("_btnLordMenu");
        ASSERT_TRUE(
            Frames([this] { return hub_->IsPageOpen() && hub_->GetTopBar()->GetBackButton()->isEnabled(); }));
        auto* menu = dynamic_cast<LordMenuUI*>(hub_->GetCurrentPage());
        ASSERT_NE(menu, nullptr);
        Tap(menu->GetTabButton(1));
        page_ = dynamic_cast<CardComposeUI*>(menu->GetCurrentPage());
        ASSERT_NE(page_, nullptr);
        ASSERT_TRUE(Frames([this] { return page_->GetLoadingState() == 3; }));
    }
    static CardLord* Find(const std::vector<CardLord*>& cards, std::int32_t uid) {
        for (CardLord* card : cards)
            if (card->GetRecord().uid == uid) return card;
        return nullptr;
    }
    void TapIn(engine::ScrollView* view, CardLord* card) {
        ASSERT_NE(card, nullptr);
        engine::Vec2 offset = view->getContentOffset();
        offset.x = std::min(0.0f, std::max(view->minContainerOffset().x,
                                           view->getViewSize().width / 2.0f - card->getPosition().x));
        offset.y = std::min(view->maxContainerOffset().y,
                            std::max(view->minContainerOffset().y,
                                     view->getViewSize().height / 2.0f - card->getPosition().y));
        view->setContentOffset(offset);
        Tap(card->GetButton());
    }
    void ChooseTarget(std::int32_t uid) { TapIn(page_->GetRowView(), Find(page_->GetPlacedCards(), uid)); }
    void TapMaterial(std::int32_t uid) {
        TapIn(page_->GetStuffView(), Find(page_->GetShownMaterials(), uid));
    }
    std::vector<std::int32_t> Offered() const {
        std::vector<std::int32_t> ids;
        for (CardLord* card : page_->GetShownMaterials())
            ids.push_back(card->GetRecord().uid);
        return ids;
    }
    engine::ControlButton* PageButton(const std::string& name) const {
        return dynamic_cast<engine::ControlButton*>(page_->GetMember(name));
    }
    std::string Text(const std::string& name) const {
        return engine::testing::labelText(page_->GetMember(name));
    }
    CardComposeUI* page_ = nullptr;
};

// Grade 1: 100 coin a level, 300 for the same lord or a material-only one, 100 otherwise; grade 2: 200,
// 600, 200. A level adds a fifth of the base; level 10 of the player adds 5 %.
TEST_F(CardComposeUITest, TheExperienceAndTheCostOfTheMaterials) {
    ui_test::LoadShippedData(harness_);
    const _InvenLordCardInfo target = Card(901, 1, 1);
    struct Case {
        std::vector<_InvenLordCardInfo> materials;
        int userLevel;
        int exp;
        int cost;
    };
    const Case cases[] = {
        {{Card(904, 6, 1)}, 7, 100, 100},                    // another lord, level 1: the base once
        {{Card(904, 6, 6)}, 7, 200, 600},                    // level 6: twice
        {{Card(902, 2, 1)}, 7, 600, 200},                    // the same lord, grade 2
        {{Card(911, 1, 6)}, 7, 600, 600},                    // the same lord, grade 1, level 6
        {{Card(907, 61, 1)}, 7, 300, 100},                   // material-only: the same-lord rate
        {{Card(904, 6, 2), Card(905, 11, 2)}, 7, 240, 400},  // 120 + 120
        {{Card(904, 6, 1)}, 10, 105, 100},                   // the player's bonus
        {{Card(904, 6, 2), Card(905, 11, 2)}, 10, 252, 400},
        {{}, 7, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.materials.size()) + " materials, user level " +
                     std::to_string(c.userLevel) + ", exp " + std::to_string(c.exp));
        EXPECT_EQ(CardComposeUI::StuffExp(target, c.materials, c.userLevel), c.exp);
        EXPECT_EQ(CardComposeUI::StuffCost(c.materials), c.cost);
    }
}

TEST_F(CardComposeUITest, TheMaterialGroupsFollowTheTargetAndTheCheckBox) {
    ui_test::LoadShippedData(harness_);
    const std::vector<_InvenLordCardInfo> lords = {Card(901, 1, 1),  Card(902, 2, 2), Card(904, 6, 1),
                                                   Card(907, 61, 1), Card(911, 1, 6), Card(912, 61, 3),
                                                   Card(909, 5, 60)};
    struct Case {
        _InvenLordCardInfo target;
        bool all;
        std::vector<std::int32_t> offered;
    };
    const Case cases[] = {
        // The same lord by grade descending, level ascending; material-only; then the others.
        {Card(911, 1, 6), false, {909, 902, 907, 912}},
        {Card(911, 1, 6), true, {909, 902, 907, 912, 904}},
        {Card(904, 6, 1), false, {907, 912}},
        {Card(904, 6, 1), true, {907, 912, 909, 902, 911}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("target " + std::to_string(c.target.uid) + (c.all ? " all" : ""));
        std::vector<std::int32_t> ids;
        for (const _InvenLordCardInfo& m : CardComposeUI::Materials(lords, c.target, 901, c.all))
            ids.push_back(m.uid);
        EXPECT_EQ(ids, c.offered);
    }
}

TEST_F(CardComposeUITest, ThePageOffersTheMaterialsOfTheTargetAndTheCheckBoxAddsTheOthers) {
    Start();
    EXPECT_TRUE(page_->GetUnboundMembers().empty());
    EXPECT_TRUE(page_->GetCheckBox()) << "13 lords: the box starts on";
    EXPECT_TRUE(page_->GetShownMaterials().empty()) << "no target, no materials";
    EXPECT_EQ(Text("_tTargetCardLevel"), "0");
    ChooseTarget(911);
    EXPECT_EQ(page_->GetTarget().uid, 911);
    const std::vector<std::int32_t> offered = Offered();
    EXPECT_EQ(offered.size(), 11u) << "every lord but the leading one and the target";
    EXPECT_EQ(std::count(offered.begin(), offered.end(), 901), 0);
    EXPECT_EQ(offered.front(), 909) << "the same lord first, the highest grade first";
    TapMaterial(902);
    EXPECT_EQ(page_->GetSelectedMaterials().size(), 1u);
    Tap(PageButton("_btnAllLordCard"));
    EXPECT_FALSE(page_->GetCheckBox());
    EXPECT_EQ(Offered(), (std::vector<std::int32_t>{909, 902, 907, 912, 913}));
    EXPECT_TRUE(page_->GetSelectedMaterials().empty()) << "a new grid clears the selection";
    // The lord row: the target tagged, the leading lord too, other lords dimmed.
    EXPECT_EQ(Find(page_->GetPlacedCards(), 911)->GetState(), LORDCARD_LABEL_SELECTED);
    EXPECT_EQ(Find(page_->GetPlacedCards(), 901)->GetState(), LORDCARD_LABEL_EQUIPED);
    EXPECT_TRUE(Find(page_->GetPlacedCards(), 904)->IsDownLight());
    EXPECT_FALSE(Find(page_->GetPlacedCards(), 902)->IsDownLight()) << "the same name";
}

TEST_F(CardComposeUITest, TheTopLevelOffersPromotionWhereTheGradeAndTheLordAllowIt) {
    Start();
    struct Case {
        std::int32_t target;
        bool promotion;
        bool enabled;
    };
    const Case cases[] = {{906, true, true}, {909, true, false}, {913, true, false}, {911, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        ChooseTarget(c.target);
        EXPECT_EQ(PageButton("_btnPromotion")->isVisible(), c.promotion);
        EXPECT_EQ(PageButton("_btnCompose")->isVisible(), !c.promotion);
        EXPECT_EQ(page_->GetMember("_nComposeCost")->isVisible(), !c.promotion);
        if (c.promotion) {
            EXPECT_EQ(PageButton("_btnPromotion")->isEnabled(), c.enabled);
        }
        if (c.promotion) {
            EXPECT_EQ(Text("_tValueExpectedLevelRate"), "Top level");
            // Materials cannot be picked at the top level.
            ASSERT_FALSE(page_->GetShownMaterials().empty());
            TapMaterial(page_->GetShownMaterials().front()->GetRecord().uid);
            EXPECT_TRUE(page_->GetSelectedMaterials().empty());
        }
    }
}

TEST_F(CardComposeUITest, TheEleventhMaterialIsRefusedAndThePreviewFollowsTheSelection) {
    Start(ComposeAccount(128500, 10));
    ChooseTarget(904);  // brannoc, grade 1, level 1: 140 to level 2, 320 to level 3
    EXPECT_EQ(Text("_tTargetCardLevel"), "1");
    EXPECT_FALSE(PageButton("_btnCompose")->isEnabled()) << "nothing to pay for";
    std::vector<std::int32_t> offered = Offered();
    ASSERT_GE(offered.size(), 11u);
    TapMaterial(907);  // material-only, level 1: 300 experience
    EXPECT_EQ(Text("_tValueComposeCost"), "100");
    EXPECT_TRUE(PageButton("_btnCompose")->isEnabled());
    EXPECT_EQ(page_->GetPreviewLevel(), 2);
    EXPECT_EQ(Text("_tTargetCardLevel"), "2");
    EXPECT_EQ(engine::testing::labelText(page_->GetTargetCard()->GetLevelLabel()), "2");
    EXPECT_TRUE(page_->IsGaugeWrapping()) << "the level changed: the gauge runs out first";
    EXPECT_FLOAT_EQ(page_->GetGaugeGoal(), (300.0f - 140.0f) / 180.0f);
    FramesFor(1.0);
    EXPECT_FALSE(page_->IsGaugeWrapping());
    EXPECT_FLOAT_EQ(page_->GetGaugeValue(), page_->GetGaugeGoal());
    for (std::int32_t uid : offered)
        if (uid != 907) TapMaterial(uid);
    EXPECT_EQ(page_->GetSelectedMaterials().size(), 10u);
    EXPECT_EQ(std::count_if(page_->GetShownMaterials().begin(), page_->GetShownMaterials().end(),
                            [](CardLord* card) { return card->GetCheckBoxVisible(); }),
              10);
}

TEST_F(CardComposeUITest, TheNoticesOfAComposeThatCannotGo) {
    Start(ComposeAccount(50));
    ChooseTarget(904);
    TapMaterial(907);
    Tap(PageButton("_btnCompose"));
    ASSERT_NE(page_->GetNotice(), nullptr);
    EXPECT_EQ(page_->GetNotice()->GetKind(), 21) << "not enough coin";
    EXPECT_FALSE(hub_->GetTopBar()->GetBackButton()->isEnabled());
    Tap(page_->GetNotice()->GetCenterOkButton());
    ASSERT_TRUE(Frames([this] { return page_->GetNotice() == nullptr; }));
    EXPECT_TRUE(hub_->GetTopBar()->GetBackButton()->isEnabled());
    EXPECT_EQ(Received(68), 0);
}

TEST_F(CardComposeUITest, AComposeGoesToTheServerAndTheTargetShowsItsNewLevel) {
    Start();
    ChooseTarget(904);
    TapMaterial(907);
    TapMaterial(912);  // material-only, level 3: 300 × 1.4
    Tap(PageButton("_btnCompose"));
    ASSERT_TRUE(Frames([this] { return Received(68) == 1; }));
    ASSERT_TRUE(
        Frames([this] { return page_->GetState() == CardComposeUI::STATE_IDLE && !page_->IsBusy(); }));
    const auto record = account().GetLordCardInfo(904);
    ASSERT_NE(record, nullptr);
    EXPECT_GT(record->level, 1);
    EXPECT_EQ(account().GetLordCardInfo(907), nullptr);
    EXPECT_EQ(account().GetLordCardInfo(912), nullptr);
    EXPECT_EQ(page_->GetTarget().uid, 904);
    EXPECT_EQ(page_->GetTarget().level, record->level) << "the target read again";
    EXPECT_EQ(page_->GetTarget().exp, record->exp);
    EXPECT_EQ(engine::testing::labelText(page_->GetTargetCard()->GetLevelLabel()),
              std::to_string(record->level));
    EXPECT_EQ(Find(page_->GetShownMaterials(), 907), nullptr);
    EXPECT_TRUE(hub_->GetTopBar()->GetBackButton()->isEnabled());
    FramesFor(0.3);
    EXPECT_EQ(Received(68), 1) << "sent once";
}

TEST_F(CardComposeUITest, AWarningIsAskedOnThePagesOwnDialogAndACancelSendsNothing) {
    Start();
    ChooseTarget(904);
    TapMaterial(902);  // grade 2, level 2: no warning; grade above 2 or top level warn
    TapMaterial(903);  // grade 3
    Tap(PageButton("_btnCompose"));
    ASSERT_NE(page_->GetNotice(), nullptr);
    EXPECT_EQ(page_->GetNotice()->GetKind(), 24);
    EXPECT_EQ(page_->GetState(), CardComposeUI::STATE_COMPOSE_ASK);
    // Another dialog's OK is not this page's answer.
    NoticePopUpUI* other = NoticePopUpUI::Load("ui_notice_common_title", "promotion_question", false, hub_);
    ASSERT_NE(other, nullptr);
    Tap(other->GetCenterOkButton());
    FramesFor(0.2);
    EXPECT_EQ(page_->GetState(), CardComposeUI::STATE_COMPOSE_ASK);
    Tap(page_->GetNotice()->GetCancelButton());
    ASSERT_TRUE(Frames([this] { return page_->GetNotice() == nullptr; }));
    EXPECT_EQ(page_->GetState(), CardComposeUI::STATE_IDLE);
    EXPECT_EQ(Received(68), 0);
    EXPECT_TRUE(hub_->GetTopBar()->GetBackButton()->isEnabled());
}

// The coin-or-cash choice of a promotion: cancel leaves the page as it was; coin or cash is sent as
// chosen and spent from that balance alone; a balance below the price turns its option off.
struct PromotionCase {
    const char* name;
    std::uint32_t cash;
    const char* button;  // null: the cash option is off and the choice is cancelled
    const char* question;
    std::int64_t coinSpent;
    std::int64_t cashSpent;
};

class CardComposePromotionTest : public CardComposeUITest,
                                 public ::testing::WithParamInterface<PromotionCase> {};

TEST_P(CardComposePromotionTest, APromotionIsPaidWithTheCurrencyChosen) {
    const PromotionCase& c = GetParam();
    testsupport::TestAccount sample = ComposeAccount();
    sample.user.cash = c.cash;
    for (Replies::LordCardEntry& card : sample.lordCards)
        if (card.uid == 906) card.promote[0] = 3;
    Start(sample);
    ChooseTarget(906);
    const std::int64_t coin = account().userInfo.coin;
    const std::int64_t cash = account().userInfo.cash;
    Tap(PageButton("_btnPromotion"));
    CardChargePopUp* charge = page_->GetChargePopUp();
    ASSERT_NE(charge, nullptr);
    charge->retain();
    EXPECT_EQ(page_->GetState(), CardComposeUI::STATE_PROMOTE_CHOOSE);
    EXPECT_FALSE(PageButton("_btnPromotion")->isEnabled());
    EXPECT_FALSE(hub_->GetTopBar()->GetBackButton()->isEnabled()) << "the lobby dimmed";
    EXPECT_TRUE(charge->GetButton("_btnCoinCharge")->isEnabled());
    EXPECT_EQ(charge->GetButton("_btnGoldCharge")->isEnabled(), c.button != nullptr);
    Tap(charge->GetButton(c.button != nullptr ? c.button : "_btnCancel"));
    EXPECT_TRUE(Frames([this] { return page_->GetChargePopUp() == nullptr; }));
    EXPECT_EQ(charge->getParent(), nullptr) << "the popup removed";
    charge->release();
    if (c.question == nullptr) {
        EXPECT_EQ(page_->GetState(), CardComposeUI::STATE_IDLE);
        EXPECT_EQ(page_->GetNotice(), nullptr);
        EXPECT_TRUE(PageButton("_btnPromotion")->isEnabled());
        EXPECT_TRUE(hub_->GetTopBar()->GetBackButton()->isEnabled()) << "the lobby lit again";
        FramesFor(0.2);
        EXPECT_EQ(Received(116), 0);
    } else {
        ASSERT_NE(page_->GetNotice(), nullptr);
        EXPECT_EQ(engine::testing::labelText(page_->GetNotice()->GetDescriptionLabel()), c.question);
        EXPECT_EQ(page_->IsPayingWithCash(), c.cashSpent != 0);
        Tap(page_->GetNotice()->GetOkButton());
        ASSERT_TRUE(
            Frames([this] { return Received(116) == 1 && page_->GetState() == CardComposeUI::STATE_IDLE; }));
    }
    EXPECT_EQ(coin - account().userInfo.coin, c.coinSpent);
    EXPECT_EQ(cash - account().userInfo.cash, c.cashSpent);
}

// Grade 1 costs 5,000 coin or 50 cash; the loopback server charges 500 coin or 5 cash. Paid with cash,
// the reset question is never asked.
INSTANTIATE_TEST_SUITE_P(
    Choices, CardComposePromotionTest,
    ::testing::Values(PromotionCase{"cancel", 340, "_btnCancel", nullptr, 0, 0},
                      PromotionCase{"coin", 340, "_btnCoinCharge", "Reset this promotion?", 500, 0},
                      PromotionCase{"cash", 340, "_btnGoldCharge", "Promote this lord?", 0, 5},
                      PromotionCase{"too_little_cash", 49, nullptr, nullptr, 0, 0}),
    [](const ::testing::TestParamInfo<PromotionCase>& info) { return info.param.name; });
}  // namespace
}  // namespace lobby_ui_test

namespace lobby_ui_test {
namespace {

// A promotion: paid with coin, the question (the reset question for a card whose promotion slots are
// taken), the request, the promoted lord's reveal on the page, and the page back to work once it is
// closed.
TEST_F(CardComposeUITest, APromotionAsksSendsAndRevealsThePromotedLord) {
    testsupport::TestAccount sample = ComposeAccount();
    for (Replies::LordCardEntry& card : sample.lordCards)
        if (card.uid == 906) card.promote[1] = 7;
    Start(sample);
    ChooseTarget(906);
    ASSERT_TRUE(PageButton("_btnPromotion")->isEnabled());
    Tap(PageButton("_btnPromotion"));
    ASSERT_NE(page_->GetChargePopUp(), nullptr);
    EXPECT_EQ(page_->GetNotice(), nullptr) << "the choice comes first";
    Tap(page_->GetChargePopUp()->GetButton("_btnCoinCharge"));
    ASSERT_TRUE(Frames([this] { return page_->GetNotice() != nullptr; }));
    EXPECT_EQ(page_->GetChargePopUp(), nullptr) << "the choice taken away";
    EXPECT_EQ(engine::testing::labelText(page_->GetNotice()->GetDescriptionLabel()), "Reset this promotion?");
    Tap(page_->GetNotice()->GetOkButton());
    ASSERT_TRUE(
        Frames([this] { return Received(116) == 1 && page_->GetState() == CardComposeUI::STATE_IDLE; }));
    CardLordAnimation* reveal = nullptr;
    for (engine::Node* child : page_->getChildren())
        if (auto* found = dynamic_cast<CardLordAnimation*>(child)) reveal = found;
    ASSERT_NE(reveal, nullptr);
    EXPECT_EQ(reveal->GetIds(), std::vector<int>{lobby().promotedLordId});
    ASSERT_TRUE(Frames([reveal] { return reveal->IsFinished(); }));
    FramesFor(0.2);
    harness_.tap(engine::Vec2(400, 240));
    ASSERT_TRUE(Frames([this] { return PageButton("_btnSort")->isEnabled(); }));
    EXPECT_TRUE(hub_->GetTopBar()->GetBackButton()->isEnabled()) << "the lobby lit again";
    EXPECT_EQ(page_->GetTarget().uid, 906);
    EXPECT_EQ(page_->GetTarget().promote[0], account().GetLordCardInfo(906)->promote[0]) << "read again";
}

// A story challenge to compose a lord: the compose tutorial over the page (on top of everything), the
// buttons off and the lobby dimmed; once its steps are read the page and the lobby are given back and the
// challenge is forgotten. Leaving the page under the tutorial undims the lobby too.
class CardComposeTutorialTest : public CardComposeUITest {
public:
    static int ComposeStage() {
        const auto* stages = DataManager::Instance()->GetTable<StoryAreaData>("conquest_new_stage");
        if (stages == nullptr) return 0;
        for (int s = 1; s <= static_cast<int>(stages->GetContainer().size()); ++s)
            if (stages->GetData(s) != nullptr &&
                stages->GetData(s)->missionType == CardComposeUI::kComposeMission)
                return s;
        return 0;
    }
    bool HubEnabled() const { return hub_->GetTopBar()->GetBackButton()->isEnabled(); }
    // Opens the compose tab by taps with the challenge held (the lobby dims: the back button is not
    // waited for).
    void StartWithChallenge() {
        const int stage = ComposeStage();
        ASSERT_NE(stage, 0) << "the sample story has a compose challenge";
        LogIn(ComposeAccount());
        EnterIdleLobby();
        // Held once the hub is up (the hub's own guide for the challenge is not under test here).
        StoryModeManager::Instance()->m_lobbyPageStage = stage;
        TapMember("_btnLordMenu");
        ASSERT_TRUE(Frames([this] { return dynamic_cast<LordMenuUI*>(hub_->GetCurrentPage()) != nullptr; }));
        menu_ = dynamic_cast<LordMenuUI*>(hub_->GetCurrentPage());
        FramesFor(0.2);
        Tap(menu_->GetTabButton(1));
        page_ = dynamic_cast<CardComposeUI*>(menu_->GetCurrentPage());
        ASSERT_NE(page_, nullptr);
        ASSERT_TRUE(
            Frames([this] { return page_->GetLoadingState() == 3 && page_->GetTutorial() != nullptr; }));
    }
    LordMenuUI* menu_ = nullptr;
};

TEST_F(CardComposeTutorialTest, TheComposeChallengeHoldsThePageUntilItsTutorialIsRead) {
    StartWithChallenge();
    if (HasFatalFailure()) return;
    SystemTutorialUI* overlay = page_->GetTutorial();
    EXPECT_EQ(overlay->getZOrder(), SystemTutorialUI::kTopZOrder);
    EXPECT_EQ(SystemTutorialUI::_tutorialType, CardComposeUI::kComposeTutorial);
    EXPECT_FALSE(dynamic_cast<engine::ControlButton*>(page_->GetMember("_btnSort"))->isEnabled());
    EXPECT_FALSE(page_->GetRowView()->isTouchEnabled());
    EXPECT_FALSE(HubEnabled());
    const int steps = SystemTutorialUI::GetCountFromType(CardComposeUI::kComposeTutorial);
    ASSERT_GT(steps, 0);
    for (int n = 0; n < steps; ++n) {
        ASSERT_EQ(overlay->GetKind(), SystemTutorialUI::kTextBox);
        harness_.tap(engine::Vec2(760.0f, 20.0f));
        FramesFor(0.05);
    }
    ASSERT_TRUE(Frames([this] { return page_->GetTutorial() == nullptr; }));
    EXPECT_EQ(SystemTutorialUI::_tutorialType, ESystemTutorialType::None);
    EXPECT_TRUE(dynamic_cast<engine::ControlButton*>(page_->GetMember("_btnSort"))->isEnabled());
    EXPECT_TRUE(page_->GetRowView()->isTouchEnabled());
    EXPECT_TRUE(HubEnabled());
    EXPECT_EQ(StoryModeManager::Instance()->m_lobbyPageStage, 0);
}

TEST_F(CardComposeTutorialTest, LeavingThePageUnderTheTutorialUndimsTheLobby) {
    StartWithChallenge();
    if (HasFatalFailure()) return;
    EXPECT_FALSE(HubEnabled());
    CardComposeUI* page = page_;
    page->retain();
    // The overlay takes every tap while it shows its text: the container changes page by itself here
    // (as when the hub leaves for another screen).
    menu_->GetTabButton(0)->sendActionsForControlEvents(engine::control_event::kTouchUpInside);
    ASSERT_TRUE(Frames([page] { return page->getParent() == nullptr; }));
    EXPECT_EQ(page->GetTutorial(), nullptr);
    ASSERT_TRUE(Frames([this] { return HubEnabled(); })) << "26 follows the 25 on the way out";
    page->release();
}

}  // namespace
}  // namespace lobby_ui_test
