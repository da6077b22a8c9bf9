// The lord card information popup: opened by the hub's lord button and closed by the top bar's back
// button, the equipped lord's stats with the cup bonus, the player's rage slots, deck and combat power,
// the shop's preview, and the passive text rules.
#include "Common/Classes/Game/UI/Lobby/CardThumbnail.h"

#include <filesystem>
#include <fstream>

#include "Common/Classes/Game/UI/Card/General/CardPagesFixture.h"
#include "Common/Classes/Game/UI/Card/Lord/LordSkillPopUp.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Util/Formatting.h"
#include "Engine/Controls/ControlButton.h"

namespace cards_ui_test {
namespace {

// The cards account with its cup: cup 3 at level 2 gives 2, 1, 0, 0 and 1, raised by 4 % and rounded up
// to 3, 2, 0, 0 and 2.
testsupport::TestAccount CupAccount() {
    testsupport::TestAccount sample = CardsAccount();
    sample.user.cupId = 3;
    return sample;
}

class CardThumbnailTest : public LobbyHubTest {
public:
    void SetUp() override {
        LobbyHubTest::SetUp();
        if (HasFatalFailure()) return;
        LogIn(CupAccount());
        if (HasFatalFailure()) return;
        EnterIdleLobby();
    }
    std::string Label(CardThumbnail* popup, const std::string& name) const {
        return engine::testing::labelText(popup->GetMember(name));
    }
    float Scale(CardThumbnail* popup, const std::string& name) const {
        return popup->GetMember(name)->getScaleX();
    }
    CardThumbnail* Preview(int lordId, int level) {
        CardThumbnail* popup = CardThumbnail::Load(hub_);
        if (popup == nullptr) return nullptr;
        hub_->addChild(popup, 500);
        popup->SetPopUp(lordId, level, true);
        return popup;
    }
};

const char* const kStats[] = {"soldier", "building", "life", "fortress", "dicecontrol"};

// Lord 3 (grade 3) at level 3: base 27, 35, 32, 29, 16 plus the level's 2, 4, 6, 2, 4.
TEST_F(CardThumbnailTest, TheHubOpensItForTheEquippedLordWithTheCupBonus) {
    TapMember("_btnLord");
    ASSERT_TRUE(Frames([this] { return hub_->GetHeldPopUp(LobbyUI::LobbyPopup::LordInfo) != nullptr; }));
    auto* popup = dynamic_cast<CardThumbnail*>(hub_->GetHeldPopUp(LobbyUI::LobbyPopup::LordInfo));
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(Frames([this] { return hub_->GetTopBar()->GetSceneIndex() == SCENEINDEX_LORD_INFO; }))
        << "4 told once it is in";
    const char* values[] = {"29", "39", "38", "31", "20"};
    const char* plus[] = {"+ 3", "+ 2", "", "", "+ 2"};
    const int bonus[] = {3, 2, 0, 0, 2};
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(kStats[k]);
        const std::string stat = kStats[k];
        EXPECT_EQ(Label(popup, stat + "_value"), values[k]);
        EXPECT_EQ(Label(popup, stat + "_value_plus"), plus[k]);
        EXPECT_FLOAT_EQ(Scale(popup, stat + "_gage"), std::stof(values[k]) * 0.01f);
        EXPECT_FLOAT_EQ(Scale(popup, stat + "_gage_plus"),
                        bonus[k] == 0 ? 0.0f : (std::stof(values[k]) + bonus[k]) * 0.01f);
        EXPECT_FALSE(Label(popup, stat + "_text").empty());
    }
    EXPECT_EQ(Label(popup, "_tLevel"), "3");
    // Three rage slots open for a grade-3 lord.
    for (int n = 1; n <= 3; ++n)
        EXPECT_TRUE(popup->GetMember("_nPromoteNation_" + std::to_string(n))->isVisible()) << n;
    EXPECT_EQ(Label(popup, "_tPromoteGeneral_1"), "Release");
    // The deck, the first two of the lord's nation with their rage stats.
    for (int n = 0; n < 5; ++n) {
        CardGeneral* card = popup->GetDeckCard(n);
        ASSERT_NE(card, nullptr) << n;
        EXPECT_EQ(card->GetStyle(), CARDSTYLE_LORD_INFO);
        EXPECT_EQ(card->IsRage(), n < 2) << n;
    }
    // 2 x (135 x 3 + 3) + 15 x (139 + 18 + 7) + the deck's 1657 + 1010 + 948 + 726 + 564.
    EXPECT_EQ(Label(popup, "_tCombatPowerValue"), "8,181");
    EXPECT_EQ(Label(popup, "_tPassiveDesc"), "Military dice roll 8% better.");

    // The back button plays "Out"; 5 then lets the hub drop it.
    Tap(hub_->GetTopBar()->GetBackButton());
    EXPECT_EQ(popup->GetTimeline(), "Out");
    popup->Close();  // a second close while "Out" plays changes nothing
    ASSERT_TRUE(Frames([this] { return hub_->GetHeldPopUp(LobbyUI::LobbyPopup::LordInfo) == nullptr; }));
    EXPECT_EQ(hub_->GetTopBar()->GetSceneIndex(), SCENEINDEX_MAIN);
}

// The shop's preview: the shown lord's stats at level 1 with no "+" and no bonus gauge, while the rage
// slots, the deck and the combat power stay the player's own.
TEST_F(CardThumbnailTest, APreviewLeavesOutTheCupButKeepsThePlayersOwnLordAndDeck) {
    CardThumbnail* popup = Preview(6, 1);  // lord 2 at grade 1: base 19, 25, 24, 23, 12
    ASSERT_NE(popup, nullptr);
    const char* values[] = {"19", "25", "24", "23", "12"};
    for (int k = 0; k < 5; ++k) {
        const std::string stat = kStats[k];
        EXPECT_EQ(Label(popup, stat + "_value"), values[k]) << stat;
        EXPECT_EQ(Label(popup, stat + "_value_plus"), "") << stat;
        EXPECT_FLOAT_EQ(Scale(popup, stat + "_gage_plus"), 0.0f) << stat;
    }
    for (int n = 1; n <= 3; ++n)
        EXPECT_TRUE(popup->GetMember("_nPromoteNation_" + std::to_string(n))->isVisible()) << n;
    EXPECT_TRUE(popup->GetDeckCard(0)->IsRage());
    EXPECT_EQ(Label(popup, "_tCombatPowerValue"), "8,181");
}

// Combat power: one grade less is 270 less from the grade term, and here 285 less from the lower base
// stats (15 x (139 - 120)); an empty deck entry adds nothing and shows no card.
TEST_F(CardThumbnailTest, CombatPowerFollowsTheGradeTheStatsAndTheOwnedDeck) {
    EXPECT_EQ(CardThumbnail::CombatPower(account()), 8181);
    EXPECT_EQ(CardThumbnail::CupBonus(account(), 0), 3);
    EXPECT_EQ(CardThumbnail::CupBonus(account(), 2), 0);
    const auto lord = account().GetLordCardInfo(903);
    ASSERT_TRUE(lord);
    lord->lordId = 2;  // the same lord at grade 2
    EXPECT_EQ(CardThumbnail::CombatPower(account()), 8181 - 270 - 285);
    lord->lordId = 3;
    account().userInfo.deck.generals[2] = 0;       // an empty entry
    account().userInfo.deck.generals[4] = 999999;  // a card the account does not own
    EXPECT_EQ(CardThumbnail::CombatPower(account()), 8181 - 948 - 564);
    CardThumbnail* popup = Preview(3, 3);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetDeckCard(2), nullptr);
    EXPECT_EQ(popup->GetDeckCard(4), nullptr);
    EXPECT_NE(popup->GetDeckCard(3), nullptr);
    // No cup equipped: no bonus at all.
    account().userInfo.cupId = 0;
    EXPECT_EQ(CardThumbnail::CupBonus(account(), 0), 0);
}

// The passive text: unique id 6 is filled with 10 before the passive value; unique id 12 reads the key
// with "_" and the passive level appended.
TEST_F(CardThumbnailTest, ThePassiveTextRulesOfUniqueIdsSixAndTwelve) {
    struct Case {
        int lordId;
        const char* text;
        const char* level;
    };
    const Case cases[] = {
        {26, "Sieges of 10 turns deal 6% more damage.", "1"},
        {56, "Each lap gives 6% more.", "1"},
        {1, "Military dice roll 6% better.", "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("lord " + std::to_string(c.lordId));
        CardThumbnail* popup = Preview(c.lordId, 1);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(Label(popup, "_tPassiveDesc"), c.text);
        EXPECT_EQ(Label(popup, "_tPassiveLevel"), c.level);
        popup->removeFromParentAndCleanup(true);
    }
}

// The passive texts are resources a patch can replace: a text with conversions the values do not fit
// ("%s", "%n", one too many) or longer than the description's buffer is filled by the checked formatter
// and cut, never handed to printf.
TEST_F(CardThumbnailTest, HostilePassiveTextsAreFilledByTheCheckedFormatterAndCut) {
    const std::string hostile = "%s%s%n %d%% %x %*d %.500d";
    const std::string longText(400, 'x');
    const std::string folder = harness_.writableDir() + "/hostile/";
    std::error_code error;
    std::filesystem::create_directories(folder + "eng", error);
    ASSERT_FALSE(error) << error.message();
    {
        std::ofstream out(folder + "eng/systext.json");
        out << "{\"lordpassive_desc_aldric\": \"" << hostile << "\", \"lordpassive_name_aldric\": \""
            << hostile << "\", \"lordpassive_desc_brannoc\": \"" << longText << "%d\"}";
    }
    ASSERT_TRUE(
        TextManager::Instance()->InitializeFromJSON(folder.c_str(), "systext.json", NOTIONAL_ENG, false));
    const auto* lords = DataManager::Instance()->GetTable<LordData>("lord");
    const _LORD_DATA& aldric = *lords->GetData(1);
    ASSERT_EQ(aldric.resourceName, "aldric");
    ASSERT_NE(aldric.uniqueId, 6);
    const std::string filled = SafeFormat(hostile, {aldric.passiveValue});
    EXPECT_EQ(LordSkillPopUp::Description(aldric), filled);
    EXPECT_EQ(LordSkillPopUp::SkillName(aldric), SafeFormat(hostile, {aldric.lapBonusKind}));
    CardThumbnail* popup = Preview(1, 1);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Label(popup, "_tPassiveDesc"), filled);

    const _LORD_DATA* brannoc = nullptr;
    for (int id = 1; id <= 80 && brannoc == nullptr; ++id) {
        const _LORD_DATA* row = lords->GetData(id);
        if (row != nullptr && row->resourceName == "brannoc" && row->uniqueId != 12) brannoc = row;
    }
    ASSERT_NE(brannoc, nullptr);
    popup->SetPopUp(brannoc->id, 1, true);
    EXPECT_EQ(Label(popup, "_tPassiveDesc"), longText.substr(0, CardThumbnail::kDescriptionBytes - 1));
    ASSERT_TRUE(TextManager::Instance()->InitializeFromJSON("strings/", "systext.kxd", NOTIONAL_ENG, true));
}

}  // namespace
}  // namespace cards_ui_test
