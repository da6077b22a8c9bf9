// The seat panels: the local player's emoticon buttons and their cool-down, the item slots, the join and
// exit answers, the stored auto-play choice, the display states, the artifice tag and the character
// button.
#include <gtest/gtest.h>

#include "Common/Classes/Game/UI/InGame/InGameUiItemUse.h"
#include "Common/Classes/Game/UI/NoticePopUp/NoticePopUpUI.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"
#include "Engine/Sprites/SpriteTesting.h"
#include "HudTestFixture.h"

namespace {

using hud_test::HudMatchTest;

// Every case here fills in the seats' records in session_, builds the HUD with MakeHud, and then
// drives it through the panels' handlers or calls on hud_. Results are read back from the panels,
// from the HUD's flags and from the calls that session_ logs as text. Records are normally set
// before MakeHud; a later change shows only once the HUD refreshes, and some cases test just that.
// Cool-downs and timelines advance through harness_, so the steps between checks matter. Handlers
// are called directly with a null sender and kUp, so a hidden or disabled button does not stop the
// call and the handler itself has to refuse it.
constexpr engine::ControlEvent kUp = engine::control_event::kTouchUpInside;

// ---------------------------------------------------------------------------------------------------
// Emoticon buttons

struct GradeCase {
    int lordId;       // lords 1-5 have grades 1-5
    bool visible[5];  // smile, cry, plz, angry, surprise
};

// The HUD fixture is combined with the parameter interface, so each GradeCase runs as its own test
// with its own fixture object and no state carries over between grades.
class EmoticonGradeTest : public HudMatchTest, public ::testing::WithParamInterface<GradeCase> {};

TEST_P(EmoticonGradeTest, TheLocalPanelShowsTheButtonsOfItsLordsGrade) {
    // In these tests game type 2 stands for an online match and 1 for an offline one. The emoticon
    // bar is expected only online.
    session_.gameType = 2;
    session_.Player(1).SetLordData(GameLordData(GetParam().lordId, 1, 0, 0));
    // ASSERT rather than EXPECT, because everything after it goes through the HUD's panels and the
    // test must end here if none was built.
    ASSERT_NE(MakeHud(), nullptr);
    InGameUiItem* local = Panel(1);
    ASSERT_TRUE(local->IsLocal());
    EXPECT_TRUE(local->GetEmoticonBar()->isVisible());
    for (int emoticon = 0; emoticon < 5; ++emoticon)
        EXPECT_EQ(local->GetEmoticonButton(emoticon)->isVisible(), GetParam().visible[emoticon]) << emoticon;
}

// The buttons open up in index order: lord 4 has grade 4, so indexes 0 to 3 are visible and
// surprise, index 4, stays hidden.
INSTANTIATE_TEST_SUITE_P(Grades, EmoticonGradeTest,
                         ::testing::Values(GradeCase{3, {true, true, true, false, false}},
                                           GradeCase{4, {true, true, true, true, false}},
                                           GradeCase{5, {true, true, true, true, true}}));

TEST_F(HudMatchTest, OfflineThereIsNoEmoticonBar) {
    session_.gameType = 1;
    ASSERT_NE(MakeHud(), nullptr);
    EXPECT_FALSE(Panel(1)->GetEmoticonBar()->isVisible());
    EXPECT_FALSE(Panel(1)->GetAutoPlayNode()->isVisible());
}

// A press sends the emoticon and locks the buttons for three to four seconds; presses meanwhile are
// dropped.
TEST_F(HudMatchTest, AnEmoticonPressLocksTheButtonsForThreeToFourSeconds) {
    session_.gameType = 2;
    // Lord 5 has all five buttons, so a refused press below is due to the lock and not to a
    // missing grade.
    session_.Player(1).SetLordData(GameLordData(5, 1, 0, 0));
    ASSERT_NE(MakeHud(), nullptr);
    InGameUiItem* local = Panel(1);
    EXPECT_FALSE(local->GetEmoticonButton(0)->isEnabled()) << "disabled until the rules enable them";
    hud_->SetEmotionEnable(true);
    EXPECT_TRUE(local->GetEmoticonButton(0)->isEnabled());
    harness_.stepSeconds(0.4);
    // Three presses with no step between them: the first starts the lock and the other two must
    // fall into it.
    local->onBtn_smile(nullptr, kUp);
    local->onBtn_cry(nullptr, kUp);
    local->onBtn_surprise(nullptr, kUp);
    // The whole call log is compared, not just a count, so a second emoticon or any other logged
    // call would fail the test as well.
    EXPECT_EQ(session_.calls, (std::vector<std::string>{"Emoticon 0"}));
    for (int emoticon = 0; emoticon < 5; ++emoticon)
        EXPECT_FALSE(local->GetEmoticonButton(emoticon)->isEnabled());
    // The lock lasts between three and four seconds, so both ends are probed: at 2.9 seconds it
    // must still hold, and after another 1.15, at 4.05 in total, it must be over.
    harness_.stepSeconds(2.9);
    EXPECT_TRUE(local->IsEmoticonCoolingDown());
    EXPECT_FALSE(local->GetEmoticonButton(1)->isEnabled());
    harness_.stepSeconds(1.15);
    EXPECT_FALSE(local->IsEmoticonCoolingDown());
    EXPECT_TRUE(local->GetEmoticonButton(1)->isEnabled());
    // Angry is index 3, hence "Emoticon 3". It shows that a press is sent again once the lock has
    // ended.
    local->onBtn_angry(nullptr, kUp);
    EXPECT_EQ(session_.Count("Emoticon 3"), 1);
}

TEST_F(HudMatchTest, TheCoolDownDoesNotReEnableButtonsTheRulesDisabled) {
    session_.gameType = 2;
    ASSERT_NE(MakeHud(), nullptr);
    hud_->SetEmotionEnable(true);
    Panel(1)->onBtn_plz(nullptr, kUp);
    // The rules withdraw permission while the cool-down is running. Five seconds is longer than
    // the longest lock, so its end has passed by the check, and that end must not switch the
    // buttons back on.
    hud_->SetEmotionEnable(false);
    harness_.stepSeconds(5.0);
    EXPECT_FALSE(Panel(1)->GetEmoticonButton(2)->isEnabled());
}

// ---------------------------------------------------------------------------------------------------
// Item slots

struct SlotCase {
    bool ginseng, manifesto, doubleLap;
    // Expected kind for each slot from left to right: 1 is ginseng, 2 manifesto, 6 double lap and
    // 0 an empty slot.
    int kinds[3];
};

class ItemSlotTest : public HudMatchTest, public ::testing::WithParamInterface<SlotCase> {};

TEST_P(ItemSlotTest, PacksTheActiveItemsIntoTheFirstSlots) {
    const SlotCase& c = GetParam();
    session_.Player(2).SetGinSeng(c.ginseng);
    session_.Player(2).SetManifesto(c.manifesto);
    session_.Player(2).SetDoubleLapBonus(c.doubleLap);
    ASSERT_NE(MakeHud(), nullptr);
    for (int slot = 0; slot < 3; ++slot) {
        InGameUiItemUse* item = Panel(2)->GetItemSlot(slot);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetKind(), c.kinds[slot]) << "slot " << slot;
        // An empty slot is hidden rather than drawn blank, so visibility must always agree with
        // the kind.
        EXPECT_EQ(item->isVisible(), c.kinds[slot] != 0) << "slot " << slot;
    }
}

// Slots fill without gaps in the fixed order ginseng, manifesto, double lap. With ginseng and
// double lap set, the kinds are 1, 6, 0: the double lap moves into the second slot instead of
// keeping the third.
INSTANTIATE_TEST_SUITE_P(Flags, ItemSlotTest,
                         ::testing::Values(SlotCase{false, false, false, {0, 0, 0}},
                                           SlotCase{true, true, true, {1, 2, 6}},
                                           SlotCase{false, true, false, {2, 0, 0}},
                                           SlotCase{true, false, true, {1, 6, 0}},
                                           SlotCase{false, false, true, {6, 0, 0}}));

// An item that takes effect plays its slot; when the slot's timeline has ended the slots are refilled
// from the record, so a spent item leaves and the others move up.
TEST_F(HudMatchTest, AUsedItemPlaysItsSlotThenTheSlotsAreRefilled) {
    session_.Player(2).SetGinSeng(true);
    session_.Player(2).SetManifesto(true);
    ASSERT_NE(MakeHud(), nullptr);
    // The HUD is given a kind, not a slot number. With both flags set, the manifesto sits in slot
    // 1, so that is the slot that has to play.
    hud_->SetUseGameItem(session_.Player(2), InGameUiItemUse::GameItemType::Manifesto);
    EXPECT_TRUE(Panel(2)->IsSlotPlaying(1));
    EXPECT_EQ(Panel(2)->GetItemSlot(1)->GetPlayState(), InGameUiItemUse::kPlaying);
    // The record changes while slot 1 is still playing. Slot 0 must keep showing ginseng until the
    // timeline ends, or the pictures would shift in the middle of the animation.
    session_.Player(2).SetGinSeng(false);
    harness_.step(3);
    EXPECT_EQ(Panel(2)->GetItemSlot(0)->GetKind(), 1) << "not refilled while the slot plays";
    // The limit of 90 makes a timeline that never ends fail the test instead of hanging it.
    ASSERT_TRUE(harness_.stepUntil([this]() { return !Panel(2)->IsSlotPlaying(1); }, 90));
    // The refill goes by the record and not by which item was played: the ginseng flag is now off
    // and the manifesto flag still on, so the manifesto moves from slot 1 to slot 0 and slot 1
    // becomes empty.
    EXPECT_EQ(Panel(2)->GetItemSlot(0)->GetKind(), 2);
    EXPECT_EQ(Panel(2)->GetItemSlot(1)->GetKind(), 0);
    hud_->SetUseGameItem(session_.Player(2), InGameUiItemUse::GameItemType::DoubleLapBonus);
    EXPECT_FALSE(Panel(2)->IsSlotPlaying(0)) << "no slot of that kind";
}

// ---------------------------------------------------------------------------------------------------
// Join and exit

TEST_F(HudMatchTest, JoinModeTakesTheLocalPlayerBackFromAutoPlay) {
    session_.gameType = 2;
    ASSERT_NE(MakeHud(), nullptr);
    InGameUiItem* local = Panel(1);
    local->onBtn_Join(nullptr, kUp);
    EXPECT_FALSE(hud_->GetJoin()) << "the button is hidden: nothing";
    // Showing the AI state puts the join button in place of the grade picture. Join stays false
    // until the player presses it.
    hud_->showAI(1);
    EXPECT_TRUE(local->IsAIVisible());
    EXPECT_FALSE(local->GetGradeSprite()->isVisible());
    EXPECT_EQ(local->GetJoinButton()->getTitleForState(engine::ControlState::Normal), "Join");
    EXPECT_FALSE(hud_->GetJoin());
    // The press only records the answer and changes the title to "Waiting". The AI state stays
    // until hideAI, which also clears the answer.
    local->onBtn_Join(nullptr, kUp);
    EXPECT_TRUE(hud_->GetJoin());
    EXPECT_FALSE(hud_->GetExit());
    EXPECT_EQ(local->GetJoinButton()->getTitleForState(engine::ControlState::Normal), "Waiting");
    EXPECT_TRUE(local->GetAutoPlayNode()->isVisible());
    EXPECT_EQ(session_.Count("GoodByeSync"), 0);
    hud_->hideAI(1);
    EXPECT_FALSE(hud_->GetJoin());
    EXPECT_TRUE(local->GetGradeSprite()->isVisible());
}

TEST_F(HudMatchTest, ExitModeSendsTheLeaveOnce) {
    session_.gameType = 2;
    ASSERT_NE(MakeHud(), nullptr);
    InGameUiItem* local = Panel(1);
    hud_->showExit(1);
    EXPECT_TRUE(local->IsEXITVisible());
    EXPECT_FALSE(local->IsAIVisible());
    EXPECT_EQ(local->GetExitButton()->getTitleForState(engine::ControlState::Normal), "Exit");
    // The same handler serves both modes: after showExit it sets the exit answer and sends the
    // leave call, while after showAI it sets the join answer and sends nothing.
    local->onBtn_Join(nullptr, kUp);
    EXPECT_TRUE(hud_->GetExit());
    EXPECT_FALSE(hud_->GetJoin());
    EXPECT_EQ(session_.calls, (std::vector<std::string>{"GoodByeSync 1"}));
    EXPECT_EQ(local->GetExitButton()->getTitleForState(engine::ControlState::Normal), "Waiting");
    // Asking again resets the earlier answer, so an old press cannot count for the new question.
    hud_->showExit(1);
    EXPECT_FALSE(hud_->GetExit()) << "asked again: not answered yet";
}

// ---------------------------------------------------------------------------------------------------
// Auto-play

// Online the local player's choice is stored and comes back in the next match; an offline match plays
// without auto-play and leaves the stored choice alone.
TEST_F(HudMatchTest, TheAutoPlayChoiceSurvivesTheNextMatchThroughTheStoredSetting) {
    session_.gameType = 2;
    ASSERT_NE(MakeHud(), nullptr);
    EXPECT_FALSE(hud_->GetActiveAuto());
    // The default passed here is the opposite of the expected value, so the check passes only if
    // false has really been stored under the key. The later checks use false as the default in the
    // same way.
    EXPECT_FALSE(engine::UserDefault::getInstance().getBoolForKey("AutoDice", true));
    Panel(1)->onBtn_AutoPlay(nullptr, kUp);
    EXPECT_TRUE(hud_->GetActiveAuto());
    EXPECT_TRUE(session_.autoDice);
    EXPECT_TRUE(Panel(1)->IsAutoBanner());
    EXPECT_TRUE(engine::UserDefault::getInstance().getBoolForKey("AutoDice", false));
    // The banner is updated on a step and not inside the press handler, so one step is needed
    // before it can be seen.
    harness_.step();
    EXPECT_TRUE(hud_->GetAutoPlayBanner()->isVisible()) << "the banner follows the button";

    // The HUD is detached from its parent and the reference in hud_ is released, so the next
    // MakeHud builds a new one that can only know the choice from the stored setting.
    hud_->removeFromParentAndCleanup(true);
    engine::safeRelease(hud_);
    // Cleared by hand so that the true expected below must come from the new HUD reading the
    // stored setting, not from the previous match.
    session_.autoDice = false;
    ASSERT_NE(MakeHud(), nullptr);
    EXPECT_TRUE(hud_->GetActiveAuto()) << "the next online match";
    EXPECT_TRUE(session_.autoDice);
    EXPECT_FALSE(hud_->GetAutoPlayBanner()->isVisible()) << "the stored choice is not a press";

    hud_->removeFromParentAndCleanup(true);
    engine::safeRelease(hud_);
    session_.gameType = 1;
    ASSERT_NE(MakeHud(), nullptr);
    EXPECT_FALSE(hud_->GetActiveAuto());
    EXPECT_FALSE(session_.autoDice);
    EXPECT_TRUE(engine::UserDefault::getInstance().getBoolForKey("AutoDice", false)) << "kept for online";
}

// ---------------------------------------------------------------------------------------------------
// States, pictures, tags

TEST_F(HudMatchTest, APanelTurnedBankruptInTheFullStateFoldsThenShowsDefeat) {
    ASSERT_NE(MakeHud(), nullptr);
    // Gives the panels time to reach the full state, which the assertion below requires before the
    // fold can be tested.
    harness_.stepSeconds(0.5);
    InGameUiItem* panel = Panel(3);
    ASSERT_EQ(panel->GetState(), InGameUiItem::kFull);
    hud_->showBankruptcy(3);
    EXPECT_EQ(panel->GetCurrentTimeline(), "BtoA");
    // The state changes to compact as soon as the fold starts, not when its timeline ends. Defeat
    // follows only after the fold, so the order is full, compact, defeated.
    EXPECT_EQ(panel->GetState(), InGameUiItem::kCompact);
    ASSERT_TRUE(harness_.stepUntil([&]() { return panel->GetCurrentTimeline() == "Defeat"; }, 60));
    EXPECT_EQ(panel->GetState(), InGameUiItem::kDefeated);
    panel->onBtn_character(nullptr, kUp);
    EXPECT_EQ(session_.Count("MakeUserInformation"), 0) << "a bankrupt player's information stays closed";
}

TEST_F(HudMatchTest, TheToggleSwitchesStatesAndKeepsTheHighlight) {
    ASSERT_NE(MakeHud(), nullptr);
    harness_.stepSeconds(0.5);
    InGameUiItem* panel = Panel(2);
    // The highlight has one light per state, turn A for compact and turn B for full. A toggle must
    // hand it over to the other light without SetSelect being called again.
    panel->SetSelect(true);
    panel->onBtn_Toggle(nullptr, kUp);
    EXPECT_EQ(panel->GetState(), InGameUiItem::kCompact);
    harness_.stepSeconds(0.4);
    EXPECT_TRUE(panel->GetTurnA()->isVisible());
    EXPECT_FALSE(panel->GetTurnB()->isVisible());
    panel->onBtn_Toggle(nullptr, kUp);
    harness_.stepSeconds(0.4);
    EXPECT_EQ(panel->GetState(), InGameUiItem::kFull);
    EXPECT_TRUE(panel->GetTurnB()->isVisible());
    Post("PopUp", "12");
    panel->onBtn_Toggle(nullptr, kUp);
    EXPECT_EQ(panel->GetState(), InGameUiItem::kFull) << "ignored while a popup is open";
}

struct ItemPictureCase {
    int diceId, cupId;
    bool noDice, noCup;
};

class ItemPictureTest : public HudMatchTest, public ::testing::WithParamInterface<ItemPictureCase> {};

// Id 1 means no item for both dice and cup. The empty picture and the item node exclude each
// other, so exactly one of them is visible.
TEST_P(ItemPictureTest, DiceAndCupOneShowTheEmptyPictures) {
    session_.Player(2).SetDiceID(GetParam().diceId);
    session_.Player(2).SetCup(GetParam().cupId, 0);
    ASSERT_NE(MakeHud(), nullptr);
    InGameUiItem* panel = Panel(2);
    EXPECT_EQ(panel->GetNoDice()->isVisible(), GetParam().noDice);
    EXPECT_EQ(panel->GetDiceNode()->isVisible(), !GetParam().noDice);
    EXPECT_EQ(panel->GetNoCup()->isVisible(), GetParam().noCup);
    EXPECT_EQ(panel->GetCupNode()->isVisible(), !GetParam().noCup);
}

// The last case pairs dice 1 with cup 2, which shows that the two are judged separately.
INSTANTIATE_TEST_SUITE_P(Items, ItemPictureTest,
                         ::testing::Values(ItemPictureCase{1, 1, true, true},
                                           ItemPictureCase{2, 3, false, false},
                                           ItemPictureCase{1, 2, true, false}));

// The local panel uses the kind MyArtifice and spells out the name, here "Revival" for artifice
// 13, while another seat's tag has the plain Artifice kind. A seat with no artifice shows no tag.
TEST_F(HudMatchTest, TheArtificeTagIsNamedOnlyOnTheLocalPanel) {
    session_.Player(1).SetArtifice(13);
    session_.Player(2).SetArtifice(5);
    ASSERT_NE(MakeHud(), nullptr);
    InGameUiItemUse* own = Panel(1)->GetArtificeTag();
    EXPECT_TRUE(own->isVisible());
    EXPECT_EQ(own->GetKind(), InGameUiItemUse::GameItemType::MyArtifice);
    EXPECT_EQ(own->GetArtificeLabel()->getString(), "Revival");
    InGameUiItemUse* other = Panel(2)->GetArtificeTag();
    EXPECT_TRUE(other->isVisible());
    EXPECT_EQ(other->GetKind(), InGameUiItemUse::GameItemType::Artifice);
    EXPECT_FALSE(Panel(3)->GetArtificeTag()->isVisible());
    session_.Player(1).SetArtifice(0);
    // The tag does not watch the record; it takes the cleared artifice only when the HUD is told
    // to update its players.
    hud_->updatePlayer(false);
    EXPECT_FALSE(own->isVisible());
}

// The local seat is the one whose player index is the account's user id, whatever the names say.
TEST_F(HudMatchTest, TheLocalSeatIsFoundByPlayerIndexNotByName) {
    session_.gameType = 3;
    session_.Player(1).SetType(EPlayerType::Remote);
    // A misleading name on seat 4. Both seats are also of the Remote type, so neither name nor
    // type can tell the local one apart.
    session_.Player(4).SetName("Player1");
    session_.Player(4).SetType(EPlayerType::Remote);
    ASSERT_NE(MakeHud(), nullptr);
    EXPECT_TRUE(Panel(1)->IsLocal());
    EXPECT_FALSE(Panel(4)->IsLocal());
    EXPECT_EQ(session_.Count("ShowGuide"), 1) << "the rejoin guide once, for the local seat";
    // The local seat comes back in the AI state with its grade hidden, whereas seat 4, also
    // Remote, keeps its grade picture.
    EXPECT_TRUE(Panel(1)->IsAIVisible());
    EXPECT_FALSE(Panel(1)->GetGradeSprite()->isVisible());
    EXPECT_TRUE(Panel(4)->GetGradeSprite()->isVisible());
}

TEST_F(HudMatchTest, TheCharacterButtonOpensTheUserInformationInThePanel) {
    ASSERT_NE(MakeHud(), nullptr);
    InGameUiItem* panel = Panel(3);
    Post("PopUp", "20");
    panel->onBtn_character(nullptr, kUp);
    Post("PopUp", "21");
    // The second press is tried with user information already open. The single zero count below
    // covers both presses, and the press that succeeds at the end shows that the panel was blocked
    // and not simply dead.
    session_.userInformationOpen = true;
    panel->onBtn_character(nullptr, kUp);
    session_.userInformationOpen = false;
    EXPECT_EQ(session_.Count("MakeUserInformation"), 0);
    // A notice on screen blocks it; once the notice is gone it works again.
    NoticePopUpUI* notice = NoticePopUpUI::Load(61, false, layer_);
    ASSERT_NE(notice, nullptr);
    harness_.step();
    panel->onBtn_character(nullptr, kUp);
    EXPECT_EQ(session_.Count("MakeUserInformation"), 0);
    notice->removeFromParentAndCleanup(true);
    panel->onBtn_character(nullptr, kUp);
    // Only the last entry is compared, since building the HUD may already have logged other calls.
    // The 3 is the seat whose button was pressed.
    EXPECT_EQ(session_.calls.back(), "MakeUserInformation 3");
    // The panel is raised when the information opens, and the information is attached as a child
    // of this panel's own node.
    EXPECT_EQ(panel->getZOrder(), 6);
    EXPECT_EQ(panel->GetGeneralInfoNode()->getChildrenCount(), 1u);
}

TEST_F(HudMatchTest, ColoursTintThePanelAndGiveItsButtonsTheSeatsFrames) {
    ASSERT_NE(MakeHud(), nullptr);
    InGameUiItem* panel = Panel(3);
    // Guards the index 0 access below: an empty list must stop the test here instead of being read
    // out of range.
    ASSERT_FALSE(panel->GetFrames().empty());
    EXPECT_EQ(panel->GetFrames()[0]->getColor(), engine::Color3B(255, 200, 0));
    // The light frames get their own, brighter shade of the seat's colour: 255, 220, 10 against
    // 255, 200, 0 for the frames and the total label.
    EXPECT_EQ(panel->GetLightFrames()[0]->getColor(), engine::Color3B(255, 220, 10));
    EXPECT_EQ(panel->GetTotalMilitaryLabel()->getColor(), engine::Color3B(255, 200, 0));
    EXPECT_EQ(
        panel->GetToggleButton()->getBackgroundSpriteForState(engine::ControlState::Highlighted) != nullptr,
        true);
    EXPECT_EQ(panel->GetTurnLightFull()->getChildrenCount(), 1u);
}

}  // namespace
