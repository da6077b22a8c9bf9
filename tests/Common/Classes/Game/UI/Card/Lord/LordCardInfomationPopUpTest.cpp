// The popup factory's lord information popup (kind 20), which no screen opens: made by the factory once
// the lobby side has installed it, read from the shared information layout with every member bound, its
// stage posts instead of "PopUp"; the stats with and without the cup bonus; the deck's names resolved
// through the owned cards; the promotion slots of the player's card or the lord's defaults; and, by
// taps, the promotion slot's card, the passive popup, the help page and the closing touch.
#include "Common/Classes/Game/UI/Card/Lord/LordCardInfomationPopUp.h"

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Game/UI/Card/General/CardPagesFixture.h"
#include "Common/Classes/Game/UI/Card/Lord/LordSkillPopUp.h"
#include "Common/Classes/Game/UI/Lobby/Help/HelpIcon.h"
#include "Common/Classes/Game/UI/Lobby/Help/HtmlTopUI.h"
#include "Common/Classes/Manager/PopUpManager.h"
#include "Engine/Base/Log.h"
#include "Engine/Controls/ControlButton.h"

namespace cards_ui_test {
namespace {

// The cards account (lord 3 at level 3 equipped, deck 2001-2005: generals 1, 5, 2, 13 and 6) with cup 3
// at level 2 (bonus 3, 2, 0, 0, 2) and promotion generals 7, none and 9 on the equipped card.
testsupport::TestAccount InfoAccount() {
    testsupport::TestAccount sample = CardsAccount();
    sample.user.cupId = 3;
    for (auto& card : sample.lordCards) {
        if (card.uid != 903) continue;
        card.promote[0] = 7;
        card.promote[1] = 0;
        card.promote[2] = 9;
    }
    return sample;
}

const _LORD_DATA& Lord(int id) {
    return *DataManager::Instance()->GetTable<LordData>("lord")->GetData(id);
}

std::string GeneralName(int id) {
    const _GENERAL_DATA* row = DataManager::Instance()->GetTable<GeneralData>("general")->GetData(id);
    return row != nullptr ? row->name : std::string();
}

const char* const kStats[] = {"soldier", "building", "life", "fortress", "dicecontrol"};

class LordCardInfomationPopUpTest : public LobbyHubTest {
public:
    void SetUp() override {
        LobbyHubTest::SetUp();
        if (HasFatalFailure()) return;
        LordCardInfomationPopUp::InstallKind();
        LogIn(InfoAccount());
        if (HasFatalFailure()) return;
        EnterIdleLobby();
    }
    void TearDown() override {
        engine::safeRelease(popup_);
        PopUpManager::UnregisterKind(LordCardInfomationPopUp::kKind);
        PopUpManager::DestroyInstance();
        LobbyHubTest::TearDown();
    }
    // Made by the factory, shown over the hub and filled.
    LordCardInfomationPopUp* Open(int lordId, int level, bool noCupBonus, bool notOwn) {
        engine::safeRelease(popup_);
        popup_ = dynamic_cast<LordCardInfomationPopUp*>(
            PopUpManager::Instance()->GetSpecificTypePopUp(LordCardInfomationPopUp::kKind, hub_));
        if (popup_ == nullptr) return nullptr;
        popup_->retain();
        hub_->addChild(popup_, 600);
        popup_->SetPopUp(lordId, level, noCupBonus, notOwn);
        harness_.step();
        return popup_;
    }
    std::string Label(const std::string& name) const {
        return engine::testing::labelText(popup_->GetMember(name));
    }
    // A tap on the centre of a node, in world space.
    void TapAt(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        const engine::Rect box = node->boundingBox();
        harness_.tap(node->getParent()->convertToWorldSpace(
            engine::Vec2(box.origin.x + box.size.width / 2.0f, box.origin.y + box.size.height / 2.0f)));
        harness_.step();
    }
    // A tap away from every slot, icon and button.
    void TapEmpty() {
        harness_.tap(engine::Vec2(560.0f, 420.0f));
        harness_.step();
    }
    std::vector<std::string> Posts(const std::string& name) const {
        std::vector<std::string> out;
        for (const auto& post : harness_.notifications())
            if (post.name == name) out.push_back(post.payload);
        return out;
    }
    LordCardInfomationPopUp* popup_ = nullptr;
};

TEST_F(LordCardInfomationPopUpTest, TheFactoryMakesItOnceInstalledFromTheSharedLayoutWithEveryMemberBound) {
    PopUpManager::UnregisterKind(LordCardInfomationPopUp::kKind);
    const int reads = PopUpManager::Instance()->GetReadCount();
    EXPECT_EQ(PopUpManager::Instance()->GetSpecificTypePopUp(LordCardInfomationPopUp::kKind, hub_), nullptr)
        << "not a kind of the factory's own table";
    EXPECT_EQ(PopUpManager::Instance()->GetReadCount(), reads);
    LordCardInfomationPopUp::InstallKind();
    const PopUpManager::Kind* row = PopUpManager::Find(POPUP_LORD_CARD_INFORMATION);
    ASSERT_NE(row, nullptr);
    EXPECT_STREQ(row->className, "CardThumbnail");
    EXPECT_STREQ(row->layoutFile, "common/ccbi/CardThumbnail.ccbi");

    engine::clearAssertionLog();
    harness_.clearNotifications();
    ASSERT_NE(Open(3, 3, false, false), nullptr);
    EXPECT_TRUE(engine::assertionLog().empty()) << engine::assertionLog().front();
    EXPECT_FALSE(popup_->GetDeclaredMembers().empty());
    EXPECT_TRUE(popup_->GetUnboundMembers().empty()) << popup_->GetUnboundMembers().front();
    EXPECT_EQ(popup_->GetDimmingLayer(), nullptr) << "no dimming layer of its own";
    EXPECT_EQ(Posts("PopUpUI"), (std::vector<std::string>{"0"}));
    EXPECT_TRUE(Posts(PopUpBase::kNotification).empty()) << "no \"PopUp\" when it opens";
    harness_.clearNotifications();
    popup_->CloseWithOwnCode();
    EXPECT_EQ(popup_->getParent(), nullptr);
    EXPECT_EQ(Posts("PopUpUI"), (std::vector<std::string>{"1"}));
    EXPECT_TRUE(Posts(PopUpBase::kNotification).empty()) << "nor when it goes";
    EXPECT_TRUE(Posts(PopUpBase::kGoneNotification).empty());
}

// Lord 3 at level 3: base 27, 35, 32, 29, 16 plus the level's 2, 4, 6, 2, 4; the cup adds 3, 2, 0, 0, 2.
TEST_F(LordCardInfomationPopUpTest, TheStatsWithTheCupBonusAndWithoutIt) {
    const char* values[] = {"29", "39", "38", "31", "20"};
    const char* plus[] = {"+ 3", "+ 2", "", "", "+ 2"};
    const int bonus[] = {3, 2, 0, 0, 2};
    for (bool noCup : {false, true}) {
        SCOPED_TRACE(noCup ? "no cup bonus" : "cup bonus");
        ASSERT_NE(Open(3, 3, noCup, false), nullptr);
        for (int k = 0; k < 5; ++k) {
            SCOPED_TRACE(kStats[k]);
            const std::string stat = kStats[k];
            const float value = std::stof(values[k]);
            EXPECT_EQ(Label(stat + "_value"), values[k]);
            EXPECT_EQ(Label(stat + "_value_plus"), noCup ? "" : plus[k]);
            EXPECT_FLOAT_EQ(popup_->GetMember(stat + "_gage")->getScaleX(), value * 0.01f);
            const float withBonus = noCup || bonus[k] == 0 ? 0.0f : (value + bonus[k]) * 0.01f;
            EXPECT_FLOAT_EQ(popup_->GetMember(stat + "_gage_plus")->getScaleX(), withBonus);
            EXPECT_FALSE(Label(stat + "_text").empty());
        }
        EXPECT_EQ(Label("_tLevel"), "3");
        EXPECT_EQ(Label("_lord_name"), Lord(3).name);
        EXPECT_EQ(Label("_tPromoteGeneralTitle"), "Promotion generals");
        EXPECT_FALSE(popup_->GetMember("_tCombatPowerValue")->isVisible());
    }
}

// The deck holds inventory ids: an owned card names its general; an empty entry and a card the account
// does not own name the lord's own default general of that slot, and show no card.
TEST_F(LordCardInfomationPopUpTest, TheDeckNamesAreResolvedThroughTheOwnedCards) {
    account().userInfo.deck.generals[2] = 0;
    account().userInfo.deck.generals[4] = 999999;
    ASSERT_NE(Open(3, 3, false, false), nullptr);
    const int expected[] = {1, 5, Lord(3).defaultGeneral[2], 13, Lord(3).defaultGeneral[4]};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(popup_->GetDeckGeneral(i), expected[i]);
        ASSERT_NE(popup_->GetDeckName(i), nullptr);
        EXPECT_FALSE(GeneralName(expected[i]).empty());
        EXPECT_EQ(engine::testing::labelText(popup_->GetDeckName(i)), GeneralName(expected[i]));
        EXPECT_EQ(popup_->GetDeckCard(i) != nullptr, i != 2 && i != 4);
    }
    EXPECT_EQ(popup_->GetDeckCard(0)->GetStyle(), CARDSTYLE_LORD_INFO);
    EXPECT_TRUE(popup_->GetDeckCard(0)->IsRage()) << "the equipped lord's rage slot";
}

// The promotion slots: the player's equipped card's generals, an empty one falling back to the lord's
// default (columns 19 to 21); with the not-own flag, the lord's defaults alone. A slot without a general
// is hidden.
TEST_F(LordCardInfomationPopUpTest, ThePromotionSlotsFallBackToTheLordsDefaultsWhenNotOwn) {
    const _LORD_DATA& lord = Lord(3);
    const int defaults[] = {lord.voiceType, lord.value20, lord.value21};
    struct Case {
        bool notOwn;
        int slots[3];
    };
    const Case cases[] = {
        {false, {7, defaults[1], 9}},
        {true, {defaults[0], defaults[1], defaults[2]}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notOwn ? "not own" : "own");
        ASSERT_NE(Open(3, 3, false, c.notOwn), nullptr);
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(popup_->GetPromotionGeneral(k), c.slots[k]);
            const std::string n = std::to_string(k + 1);
            EXPECT_EQ(popup_->GetMember("_sPromoteGeneral_" + n)->isVisible(), c.slots[k] != 0);
            if (c.slots[k] != 0) {
                EXPECT_EQ(Label("_tPromoteGeneral_" + n), GeneralName(c.slots[k]));
            }
        }
    }
    EXPECT_NE(defaults[0], 0) << "the sample lord has a default first promotion general";
}

// By taps: a slot's picture opens a general card (z 10) that the next tap closes; the passive icon opens
// the passive popup and switches the slots off until its OK; a tap elsewhere removes the popup.
TEST_F(LordCardInfomationPopUpTest, TapsOpenTheSlotsCardAndThePassivePopupAndATapElsewhereCloses) {
    ASSERT_NE(Open(3, 3, false, false), nullptr);
    TapAt(popup_->GetMember("_sPromoteGeneral_3"));
    ASSERT_NE(popup_->GetOpenGeneralCard(), nullptr);
    EXPECT_EQ(popup_->GetOpenGeneralCard()->getZOrder(), 10);
    EXPECT_EQ(popup_->GetOpenGeneralCard()->getParent(), popup_);
    TapEmpty();
    EXPECT_EQ(popup_->GetOpenGeneralCard(), nullptr);
    EXPECT_EQ(popup_->getParent(), hub_) << "the tap closed the card only";

    TapAt(popup_->GetMember("_sPassive"));
    LordSkillPopUp* passive = popup_->GetPassivePopUp();
    ASSERT_NE(passive, nullptr);
    EXPECT_TRUE(passive->isVisible());
    EXPECT_FALSE(popup_->ArePromotionButtonsEnabled());
    EXPECT_EQ(engine::testing::labelText(passive->GetMember("_tDescription")),
              LordSkillPopUp::Description(Lord(3)));
    FramesFor(0.4);
    harness_.clearNotifications();
    Tap(passive->GetOkButton());
    harness_.step();
    EXPECT_EQ(Posts(LordSkillPopUp::kNotification), (std::vector<std::string>{"1"}));
    EXPECT_FALSE(passive->isVisible());
    EXPECT_TRUE(popup_->ArePromotionButtonsEnabled());
    EXPECT_EQ(popup_->getParent(), hub_);

    harness_.clearNotifications();
    TapEmpty();
    EXPECT_EQ(popup_->getParent(), nullptr);
    EXPECT_EQ(Posts("PopUpUI"), (std::vector<std::string>{"1"}));
}

// The help icon opens the help page (z 100); taps then go to the page, not to the popup; another
// screen's help request opens nothing here; the page's exit closes it and the icon comes back.
TEST_F(LordCardInfomationPopUpTest, TheHelpIconOpensItsPageAndTheExitClosesIt) {
    ASSERT_NE(Open(3, 3, false, false), nullptr);
    HelpIcon* icon = popup_->GetHelpIcon();
    ASSERT_NE(icon, nullptr);
    engine::NotificationCenter::getInstance().postNotification(HelpIcon::kRequestNotification);
    EXPECT_EQ(popup_->GetHelpPage(), nullptr) << "someone else's request";

    Tap(icon->GetButton());
    harness_.step();
    HtmlTopUI* page = popup_->GetHelpPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getZOrder(), HtmlTopUI::kZOrder);
    EXPECT_EQ(page->GetScene(), LordCardInfomationPopUp::kHelpPage);
    TapEmpty();
    EXPECT_EQ(popup_->getParent(), hub_) << "a tap while the page is open does nothing";

    Tap(page->GetExitButton());
    FramesFor(0.1);
    EXPECT_EQ(popup_->GetHelpPage(), nullptr);
    EXPECT_TRUE(icon->GetButton()->isEnabled());
    TapEmpty();
    EXPECT_EQ(popup_->getParent(), nullptr);
}

}  // namespace
}  // namespace cards_ui_test
