// The presentations without an answer: defeat, player conflict, the artifice results and the
// board-event results (library, garden, all generals exhausted, and the shop alerts).
#include <gtest/gtest.h>

#include "Common/Classes/Game/UI/PopUp/Alert/AlertPopUp_Artifice.h"
#include "Common/Classes/Game/UI/PopUp/Alert/AlertPopUp_ArtificeDegradeCastle.h"
#include "Common/Classes/Game/UI/PopUp/Alert/AlertPopUp_ArtificeSwapCastle.h"
#include "Common/Classes/Game/UI/PopUp/Alert/AlertPopUp_ArtificeTakeCastle.h"
#include "Common/Classes/Game/UI/PopUp/Alert/AlertPopUp_ExhaustedAll.h"
#include "Common/Classes/Game/UI/PopUp/Alert/AlertPopUp_GardenResult.h"
#include "Common/Classes/Game/UI/PopUp/Alert/AlertPopUp_LibraryResult.h"
#include "Common/Classes/Game/UI/PopUp/Alert/AlertPopUp_MapWarp.h"
#include "Common/Classes/Game/UI/PopUp/Alert/AlertPopUp_Upgrade.h"
#include "Common/Classes/Game/UI/PopUp/DeFeatPopup.h"
#include "Common/Classes/Game/UI/PopUp/RSPPopUp.h"
#include "MatchPopUpTestSupport.h"

namespace {

using popup_test::General;

// Checks popups that present a result and then leave by themselves. A typical test creates the
// popup, passes the result through its setup call, shows it, clears the notifications recorded so
// far, and steps time until it closes. Frames and labels are compared with names built from the
// data tables, while the posts recorded under "PopUp" tell which close code was sent and how
// often. The two seats added in SetUp are shared by the fixtures derived from this one, and the
// generals and lords given to them decide the expected portraits. Setup calls fill the layout at
// once, so some tests read the labels without showing the popup.
class ResultAlertsTest : public popup_test::MatchPopUpTest {
protected:
    // The base fixture is prepared first because the seats are added to the match it holds. The
    // order of the generals matters: portrait 0 is compared with general 1 and portrait 1 with
    // general 2.
    void SetUp() override {
        popup_test::MatchPopUpTest::SetUp();
        // General 6 of the sample table is a heroine; 1, 2 and 3 are not.
        AddPlayer(1, 0, 0, 30000, 1, {{1, 80, 50, 100}, {2, 60, 60, 100}});
        // The heroine is second in this list, so a search that stopped at the first general would
        // miss her.
        AddPlayer(2, 1, 1, 30000, 2, {{3, 70, 70, 100}, {6, 50, 50, 100}});
        SetTurn(0, 1);
    }
    // Takes the picture name from the table, so the expected frames follow the sample data. The
    // row is dereferenced without a null check, so the id must exist.
    std::string Resource(int generalId) {
        return DataManager::Instance()->GetTable<GeneralData>("general")->GetData(generalId)->resourceName;
    }
    std::string LordResource(int lordId) {
        return DataManager::Instance()->GetTable<LordData>("lord")->GetData(lordId)->resourceName;
    }
    // Steps until the popup has left its parent or the frame budget is used up. Running out of
    // frames raises no failure here; the caller's check of the posts shows it. Callers go on
    // reading the popup afterwards, so it has to outlive its removal from the tree.
    void PlayToClose(PopUpBase* popup, int frames = 400) {
        harness_.stepUntil([&]() { return popup->getParent() == nullptr; }, frames);
    }
};

// The pair holds the winner's weapon first and the loser's second.
TEST(RSPWeaponTest, TheWinnersWeaponBeatsTheLosersForEveryDraw) {
    // Weapon w beats w - 1, and 1 beats 3.
    const std::pair<int, int> expected[] = {{1, 3}, {2, 1}, {3, 2}};
    // Nine draws run through the three outcomes three times, which also covers draws above 2: draw
    // 4 has remainder 1 and must give weapon 2 against weapon 1.
    for (long draw = 0; draw < 9; ++draw) {
        EXPECT_EQ(RSPPopUp::Weapons(draw), expected[draw % 3]) << draw;
    }
}

TEST_F(ResultAlertsTest, TheConflictShowsTheRewardAndEndsWithTheWinnersWeapon) {
    random_.value = 1;  // weapon 2 against 1
    auto* popup = Make<RSPPopUp>(POPUP_RSP);
    // Player 2 stands on the right and is the winner, so both the passive looked up below and the
    // weapon expected on the right belong to that side.
    popup->setPopUp(1, 2, RSPPopUp::kRight);
    Show(popup);
    // The winner's lord may raise the reward. Reading the passive from the table keeps the test
    // valid whichever lord the sample data gives that passive.
    const bool passive = DataManager::Instance()->GetTable<LordData>("lord")->GetData(2)->passiveType ==
                         ELordPassiveKind::UserConfliction;
    const std::string digits = passive ? "4000" : "3000";
    // Members count from 1 and characters from 0. With "3000", member 1 shows UI_game_num_3.png
    // and members 2 to 4 show UI_game_num_0.png, the same on both sides.
    for (int k = 1; k <= 4; ++k) {
        const std::string frame = std::string("UI_game_num_") + digits[k - 1] + ".png";
        EXPECT_EQ(FrameOf(popup, "_sLeftReward_" + std::to_string(k)), frame);
        EXPECT_EQ(FrameOf(popup, "_sRightReward_" + std::to_string(k)), frame);
    }
    EXPECT_EQ(LabelText(popup, "_tRock"), "Scissors");
    // Posts made while opening are dropped here, so the list compared at the end holds just what
    // closing produced.
    harness_.clearNotifications();
    PlayToClose(popup);
    EXPECT_EQ(popup->GetStep(), 5);
    EXPECT_EQ(FrameOf(popup, "_sWeapon_R"), "ingame_vs_weapon2.png");
    EXPECT_EQ(FrameOf(popup, "_sWeapon_L"), "ingame_vs_weapon1.png");
    // Comparing the whole list checks the code and the count together: a second close would add
    // another entry and fail.
    EXPECT_EQ(Posts("PopUp"), (std::vector<std::string>{"53"}));
}

TEST_F(ResultAlertsTest, TheDefeatShowsTheGeneralsInListOrderAndClosesOnce) {
    auto* popup = Make<DeFeatPopup>(POPUP_DEFEAT);
    popup->setPopUp(1);
    Show(popup);
    EXPECT_EQ(FrameOf(popup, "_sprite_general_0"), "UI_char_2_" + Resource(1) + ".png");
    EXPECT_EQ(FrameOf(popup, "_sprite_general_1"), "UI_char_2_" + Resource(2) + ".png");
    // A list of two leaves the other portraits as laid out.
    EXPECT_EQ(FrameOf(popup, "_sprite_general_2"), "UI_char_2_gen01.png");
    EXPECT_EQ(FrameOf(popup, "_sprite_lord"), "UI_char_2_" + LordResource(1) + ".png");
    // Anchored at the middle of its bottom edge, the portrait keeps its foot in place whatever the
    // height of the lord's picture.
    EXPECT_EQ(Find(popup, "_sprite_lord")->getAnchorPoint(), engine::Vec2(0.5f, 0.0f));
    EXPECT_EQ(LabelText(popup, "_Label_name_12"), "player 1");
    harness_.clearNotifications();
    PlayToClose(popup);
    // Time runs on for three seconds after the close, so a timer or animation callback that fired
    // late and posted "69" again would be caught.
    harness_.stepSeconds(3.0);
    EXPECT_EQ(Posts("PopUp"), (std::vector<std::string>{"69"}));
}

// One artifice on a fortress. Sizes count from 0 while the castle frames count from 1, so size 2
// is expected as UI_cas_03.
struct CastleCase {
    int kind;  // 14 swap, 15 take, 16 degrade
    int size;
    // Used by the swap alone, which moves two fortresses; the take and degrade cases leave it at
    // 0.
    int receivedSize;
    // The three popups have different members, so the case carries its own list of what to look
    // at.
    std::vector<std::pair<std::string, std::string>> frames;  // member, frame
};

// WithParamInterface adds the parameter without a second test base; TestWithParam would bring
// another ::testing::Test next to the one inherited from ResultAlertsTest.
class ArtificeCastleTest : public ResultAlertsTest, public ::testing::WithParamInterface<CastleCase> {};

TEST_P(ArtificeCastleTest, ShowsTheFortressBeforeAndAfter) {
    const CastleCase& c = GetParam();
    // The three classes have setup calls of different shapes but share the closing steps, so the
    // rest of the test works through the base pointer.
    PopUpBase* popup = nullptr;
    // User colour 0 (red, "_a"), target colour 1 (blue, "_b").
    if (c.kind == POPUP_ALERT_ARTIFICE_SWAP_CASTLE) {
        auto* swap = Make<AlertPopUp_ArtificeSwapCastle>(c.kind);
        swap->SetPopUp_ArtificeSwapCastle(1, 2, 0, 1, c.size, c.receivedSize, "Mine", "Theirs");
        popup = swap;
    } else if (c.kind == POPUP_ALERT_ARTIFICE_TAKE_CASTLE) {
        auto* take = Make<AlertPopUp_ArtificeTakeCastle>(c.kind);
        take->SetPopUp_ArtificeTakeCastle(1, 2, 0, 1, c.size, "Taken");
        popup = take;
    } else {
        // Reached by whatever kind is neither swap nor take, so a case for a fourth kind needs a
        // branch of its own above.
        auto* degrade = Make<AlertPopUp_ArtificeDegradeCastle>(c.kind);
        degrade->SetPopUp_ArtificeDegradeCastle(1, 2, 0, 1, c.size, "Lowered");
        popup = degrade;
    }
    Show(popup);
    for (const auto& frame : c.frames)
        EXPECT_EQ(FrameOf(popup, frame.first), frame.second) << frame.first;
    harness_.clearNotifications();
    PlayToClose(popup);
    // The expected code is asked of the popup itself, which lets one body serve the three kinds.
    // What is checked is that this code was posted exactly once.
    EXPECT_EQ(Posts("PopUp"), (std::vector<std::string>{std::to_string(popup->GetCloseCode())}));
}

// Degrading keeps the colour and lowers the frame by one, from 03 to 02, stopping at 01. Taking
// keeps the size and changes "_b" to "_a". In the swap, size 0 is the fortress given and size 3
// the one received, and both appear once in either colour: 01 as "_a" and "_b", 04 as "_b" and
// "_a".
INSTANTIATE_TEST_SUITE_P(SizesAndColours, ArtificeCastleTest,
                         ::testing::Values(CastleCase{16,
                                                      2,
                                                      0,
                                                      {{"_sDegradeCastleDefenceCastle", "UI_cas_03_b.png"},
                                                       {"_sDegradeCastleOffenceCastle", "UI_cas_02_b.png"}}},
                                           // The smallest fortress cannot go lower: both castles show it.
                                           CastleCase{16,
                                                      0,
                                                      0,
                                                      {{"_sDegradeCastleDefenceCastle", "UI_cas_01_b.png"},
                                                       {"_sDegradeCastleOffenceCastle", "UI_cas_01_b.png"}}},
                                           CastleCase{15,
                                                      1,
                                                      0,
                                                      {{"_sTakeCastleDefenceCastle", "UI_cas_02_b.png"},
                                                       {"_sTakeCastleOffenceCastle", "UI_cas_02_a.png"}}},
                                           CastleCase{14,
                                                      0,
                                                      3,
                                                      {{"_sSwapGiveFortressMine", "UI_cas_01_a.png"},
                                                       {"_sSwapGetFortressEnemy", "UI_cas_04_b.png"},
                                                       {"_sSwapGiveFortressEnemy", "UI_cas_01_b.png"},
                                                       {"_sSwapGetFortressMine", "UI_cas_04_a.png"}}}));

TEST_F(ResultAlertsTest, TheArtificeCardClosesAfterItsEffectOrAtOnceOnArtificeEnd) {
    auto* popup = Make<AlertPopUp_Artifice>(POPUP_ALERT_ARTIFICE);
    popup->SetPopUp_Artifice(7, 1);
    Show(popup);
    // The artifice number is padded to two digits, so 7 becomes "07".
    EXPECT_EQ(FrameOf(popup, "_sArtificeImage"), "icon_artifice_07.png");
    EXPECT_EQ(FrameOf(popup, "_sArtificeLordFace"), "UI_char_2_" + LordResource(1) + "_01.png");
    harness_.clearNotifications();
    // No frame is stepped between this notification and the checks, so the card has to post its
    // code and leave its parent within the call.
    engine::NotificationCenter::getInstance().postNotification("ArtificeEnd");
    EXPECT_EQ(Posts("PopUp"), (std::vector<std::string>{"25"}));
    EXPECT_EQ(popup->getParent(), nullptr);
}

TEST_F(ResultAlertsTest, InATutorialTheArtificeCardAndTheShopAlertsStay) {
    // Set before the popups are created, so the tutorial mode holds at whatever point they read
    // it.
    flow_.gameType = 0;
    auto* card = Make<AlertPopUp_Artifice>(POPUP_ALERT_ARTIFICE);
    card->SetPopUp_Artifice(7, 1);
    Show(card);
    auto* warp = Make<AlertPopUp_MapWarp>(POPUP_ALERT_MAP_WARP);
    warp->SetPopUp_MapWarp(1);
    Show(warp);
    auto* upgrade = Make<AlertPopUp_Upgrade>(POPUP_ALERT_UPGRADE);
    upgrade->SetPopUp_Upgrade(2);
    Show(upgrade);
    EXPECT_EQ(card->GetAnimations()->getRunningSequenceName(), "effectintro");
    harness_.clearNotifications();
    // Six seconds pass without a post and without the card or the warp alert leaving the tree; in
    // a tutorial they wait for something other than time.
    harness_.stepSeconds(6.0);
    EXPECT_TRUE(Posts("PopUp").empty());
    EXPECT_NE(card->getParent(), nullptr);
    EXPECT_NE(warp->getParent(), nullptr);
    // The flag frame is numbered one above the value passed in: 2 gives 03.
    EXPECT_EQ(FrameOf(upgrade, "_sFlag1"), "battle_castle_flag_03.png");
}

// Kinds 0, 1 and 2 are strength, intellect and HP in the descriptions below; a second kind of 3
// means there is no second ability, which selects the single page. Totals already include their
// bonus.
struct LibraryCase {
    int firstKind, firstTotal, firstBonus, secondKind, secondTotal, secondBonus;
    bool double_;
    bool firstBonusRow;
    bool secondBonusRow;
    const char* description;
};

class LibraryResultTest : public ResultAlertsTest, public ::testing::WithParamInterface<LibraryCase> {};

TEST_P(LibraryResultTest, ChoosesThePageAndTheBonusRows) {
    const LibraryCase& c = GetParam();
    auto* popup = Make<AlertPopUp_LibraryResult>(POPUP_ALERT_LIBRARY_RESULT);
    popup->SetPopUp_LibraryResult(1, c.firstKind, c.firstTotal, c.firstBonus, c.secondKind, c.secondTotal,
                                  c.secondBonus, 2.5f);
    Show(popup);
    EXPECT_EQ(popup->IsDouble(), c.double_);
    EXPECT_EQ(Visible(popup, "_nNormal"), !c.double_);
    EXPECT_EQ(Visible(popup, "_nDouble"), c.double_);
    // The single page uses the bare member names and the double page adds a suffix, so the same
    // checks read "_sAbilityNum" or "_sAbilityNumSecond1".
    const std::string first = c.double_ ? "Second1" : "";
    EXPECT_EQ(Visible(popup, "_nodeBonusEffect" + first), c.firstBonusRow);
    EXPECT_EQ(Visible(popup, "_sAddPointPlus" + first), c.firstBonusRow);
    // The base number is the total without the bonus.
    EXPECT_EQ(FrameOf(popup, "_sAbilityNum" + first),
              "UI_game_num_" + std::to_string(c.firstTotal - c.firstBonus) + ".png");
    // The second bonus row belongs to the double page, so secondBonusRow has no effect in the
    // single-page cases.
    if (c.double_) {
        EXPECT_EQ(Visible(popup, "_nodeBonusEffectSecond2"), c.secondBonusRow);
    }
    EXPECT_EQ(LabelText(popup, "_tLibraryResultDiscription"), c.description);
}

// In the second case a total of 6 with a bonus of 2 must show the base digit 4 and the bonus row.
// In the last case the bonus is on the second ability, so the first row stays hidden while the
// second appears. A frame holds one digit, and the base numbers here stay below 10.
INSTANTIATE_TEST_SUITE_P(
    Pages, LibraryResultTest,
    ::testing::Values(LibraryCase{0, 5, 0, 3, 0, 0, false, false, false, "Strength rose to 5."},
                      LibraryCase{1, 6, 2, 3, 0, 0, false, true, false, "Intellect rose to 6."},
                      LibraryCase{0, 4, 1, 1, 3, 0, true, true, false,
                                  "Strength rose to 4 and Intellect to 3."},
                      LibraryCase{2, 4, 0, 0, 5, 2, true, false, true, "HP rose to 4 and Strength to 5."}));

TEST_F(ResultAlertsTest, AHeroineAnywhereInTheListChangesTheDescription) {
    auto* plain = Make<AlertPopUp_LibraryResult>(POPUP_ALERT_LIBRARY_RESULT);
    // Player 1's generals are 1 and 2, neither of them a heroine.
    plain->SetPopUp_LibraryResult(1, 0, 5, 0, 3, 0, 0, 2.5f);
    EXPECT_FALSE(plain->IsFemale());
    EXPECT_FALSE(Visible(plain, "_sBonusMultiple_0"));
    auto* female = Make<AlertPopUp_LibraryResult>(POPUP_ALERT_LIBRARY_RESULT);
    female->SetPopUp_LibraryResult(2, 0, 5, 0, 3, 0, 0, 2.5f);
    // Checks the sample table before the popup: if general 6 were no longer a heroine, the test
    // would stop here and not blame the popup.
    ASSERT_TRUE(DataManager::Instance()->GetTable<GeneralData>("general")->GetData(6)->female);
    EXPECT_TRUE(female->IsFemale());
    EXPECT_FALSE(Visible(female, "_sBonusMultiple_0"));
    // The heroine's multiplier shows even though the bonus passed in is 0; it follows the general
    // list, not the amount.
    EXPECT_TRUE(Visible(female, "_sBonusMultiple_1"));
    EXPECT_EQ(LabelText(female, "_tLibraryResultDiscription"), "Strength rose to 5, with a heroine's help.");
}

TEST_F(ResultAlertsTest, TheLibraryClosesByItsTimerAndSilentlyWhenTheRulesClearedTheNotice) {
    auto* loud = Make<AlertPopUp_LibraryResult>(POPUP_ALERT_LIBRARY_RESULT);
    loud->SetPopUp_LibraryResult(1, 0, 5, 0, 3, 0, 0, 2.5f);
    Show(loud);
    auto* quiet = Make<AlertPopUp_GardenResult>(POPUP_ALERT_GARDEN_RESULT);
    quiet->SetPopUp_GardenResult(1, 10, 2.5f);
    Show(quiet);
    // Called after Show, so the flag has to be read when the popup closes and not when it opens.
    quiet->SetNotifyOnClose(false);
    harness_.clearNotifications();
    // Both popups live 2.5 seconds. At 2.4 nothing may have been posted; the next step reaches
    // 2.6, by when both are due, yet just the library's "23" appears.
    harness_.stepSeconds(2.4);
    EXPECT_TRUE(Posts("PopUp").empty());
    harness_.stepSeconds(0.2);
    EXPECT_EQ(Posts("PopUp"), (std::vector<std::string>{"23"}));
    EXPECT_EQ(quiet->getParent(), nullptr);
}

struct GardenCase {
    int change;
    const char* value;
    const char* description;
    // Only the ending is stored because the front of the frame name depends on the general's row
    // in the table.
    const char* portrait;  // the ending of the first portrait's frame
};

class GardenResultTest : public ResultAlertsTest, public ::testing::WithParamInterface<GardenCase> {};

// The popup is never shown here; the setup call alone must fill the labels and the portrait.
TEST_P(GardenResultTest, RecoveryOrPoison) {
    auto* popup = Make<AlertPopUp_GardenResult>(POPUP_ALERT_GARDEN_RESULT);
    popup->SetPopUp_GardenResult(1, GetParam().change, 2.5f);
    EXPECT_EQ(LabelText(popup, "_vAddValue"), GetParam().value);
    EXPECT_EQ(LabelText(popup, "_tDesc"), GetParam().description);
    EXPECT_EQ(FrameOf(popup, "_sImageGeneralImage_0"), "UI_char_2_" + Resource(1) + GetParam().portrait);
}

// Zero counts as a recovery and keeps its plus sign and the ordinary portrait. A loss shows its
// sign in the value label, while the sentence gives the bare amount: -15 reads "lose 15 HP".
INSTANTIATE_TEST_SUITE_P(Changes, GardenResultTest,
                         ::testing::Values(GardenCase{20, "+20", "Your generals recover 20 HP.", ".png"},
                                           GardenCase{0, "+0", "Your generals recover 0 HP.", ".png"},
                                           GardenCase{-15, "-15", "Your generals lose 15 HP.", "_02.png"}));

TEST_F(ResultAlertsTest, AllExhaustedShowsTheTollAndClosesAfterPlay) {
    auto* popup = Make<AlertPopUp_ExhaustedAll>(POPUP_ALERT_EXHAUSTED_ALL);
    popup->SetPopUp_ExhaustedAll(1, 1500);
    Show(popup);
    EXPECT_EQ(LabelText(popup, "_tLossValueDesc"), "Toll: 1500 soldiers");
    // Portrait 1 is the second general of the list, drawn with the same "_02" ending that the
    // garden uses for a loss.
    EXPECT_EQ(FrameOf(popup, "_sImageGeneralImage2_1"), "UI_char_2_" + Resource(2) + "_02.png");
    EXPECT_EQ(popup->GetRunningTimeline(), "play");
    harness_.clearNotifications();
    PlayToClose(popup);
    EXPECT_EQ(Posts("PopUp"), (std::vector<std::string>{"101"}));
}

TEST_F(ResultAlertsTest, ATableTextIsAFormatOnlyThroughTheCheckedFormatter) {
    // A patched text asking for more than it is given, and for a string where a number comes.
    TextManager* texts = TextManager::Instance();
    const std::string key = "ui_exhaustedall_loss_value";
    // The pointer is dereferenced when the text is patched, so a missing key has to end the test
    // here.
    ASSERT_NE(texts->FindText(key), nullptr);
    auto* popup = Make<AlertPopUp_ExhaustedAll>(POPUP_ALERT_EXHAUSTED_ALL);
    // The loaded texts are plain strings the manager owns; the test patches one as an update would.
    const_cast<std::string&>(*texts->FindText(key)) = "%s %d %n %s";
    // The number arrives where the patched text has %s first. Passed to a plain printf, that would
    // read 1500 as an address, and %n would write through a pointer.
    popup->SetPopUp_ExhaustedAll(1, 1500);
    const std::string shown = LabelText(popup, "_tLossValueDesc");
    EXPECT_NE(shown.find("1500"), std::string::npos) << shown;
    // The unsupported %n has to come through as ordinary characters, and the number has to survive
    // as well.
    EXPECT_NE(shown.find("%n"), std::string::npos) << shown;
}

}  // namespace
