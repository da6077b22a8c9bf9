// The step script of the four tutorials: one table keyed by the tutorial step and the status handler
// that runs. A row says what its handler waits for at that step, what it shows or locks, and which step
// follows; while its condition does not hold the row does nothing in that frame (the handler is called
// again in the next one). A row returns false to leave the handler to the base's work (a turn the row
// does not cover). A step without a row for a handler does the base's work.
//
// Words: "overlay n" shows overlay type n; "advance" its next row; "help n" the help page n; "pay" the
// base's toll payment; "managed continuation" the colour, the castle soldiers and the camera step after
// a fortress was managed.
#include <vector>

#include "Common/Classes/Game/Logic/Map/MapLogic.h"
#include "Common/Classes/Game/Logic/Modes/TutorialGameLogic.h"
#include "Common/Classes/Game/State/WritableGameDataAccessor.h"

using engine::Vec2;
using EAction = PlayerLogic::EAction;
using EResult = PlayerLogic::EResult;
using Handler = TutorialGameLogic::Handler;
using T = TutorialGameLogic;

// A row is matched on step, handler and result kind. Its work is a plain function pointer, so the
// lambdas in the table cannot capture anything; whatever must last from one frame to the next
// lives in the tutorial object passed in.
struct TutorialGameLogic::Row {
    int step;
    Handler handler;
    int resultKind;  // the cell event's result kind the row is for; -1 any
    bool (*run)(TutorialGameLogic& tutorial, float dt);
};

namespace {

// The lookup treats any negative kind as a wildcard, so a result kind named in a row has to be
// zero or greater to be told apart.
constexpr int kAny = -1;
constexpr int kManaged = EResult::FortressManaged;
constexpr int kToll = EResult::PayToll;
constexpr int kSiege = EResult::SiegeResult;
constexpr int kDuel = EResult::DuelResult;
constexpr int kArtifice = EResult::ArtificeFinished;
// Needle start angle for the guided throws. Steps 24, 26 and 42 set it together with
// SetFirstTutorialDice(true), once their overlay is done.
constexpr float kGuidedNeedle = -7.0f;

}  // namespace

// Tells whether the script covers this handler at the current step, without running anything. The
// test must stay the same as in RunRow, or the two would disagree. At step 13, for example,
// CellEvent with kManaged finds a row and CellEvent with kToll does not. A row that is found may
// still return false when it runs.
bool TutorialGameLogic::HasRow(Handler handler, int resultKind) const {
    for (const Row& row : Script()) {
        if (row.step == m_step && row.handler == handler &&
            (row.resultKind < 0 || row.resultKind == resultKind))
            return true;
    }
    return false;
}

// Runs the first row that matches and hands back its result, so with two matching rows the order
// in the table decides. It returns straight after the row, so a step changed inside the row is not
// looked up again by this call. False means either that no row matched or that the row left the
// work to the base.
bool TutorialGameLogic::RunRow(Handler handler, float dt, int resultKind) {
    for (const Row& row : Script()) {
        if (row.step == m_step && row.handler == handler &&
            (row.resultKind < 0 || row.resultKind == resultKind))
            return row.run(*this, dt);
    }
    return false;
}

// Runs one frame of an artifice lesson for steps 147, 148 and 149. There is no counter for the
// progress: the overlay type now showing says how far the lesson has come, and each branch tests
// it before showing the next one. The step is not changed here; the kArtifice cell event rows do
// that.
void TutorialGameLogic::ArtificeLesson(int lesson, float dt) {
    TakeReplies();
    // Replies are taken before this test, so they are handled even in frames where the artifice
    // event is still running. The overlays and the card's limits stand still in those frames.
    if (m_artificeEvent.Update(dt) != 0) return;
    auto current = CurrentPlayerLogic();
    if (current == nullptr) return;
    // The lesson's target; the card is limited to the same, except where the card reads it otherwise.
    auto limit = [&](int target, int cardLimit) {
        // Undoes the SetArtificeEnable(false) of the explaining overlay before it. The two numbers
        // part ways only in lesson 2, where 1 is recorded as the lesson's target while the card is
        // limited to a player index.
        current->SetArtificeEnable(true);
        current->SetArtificeLimitTargetIndex(cardLimit);
        m_lessonTargets.push_back(target);
    };
    // The second lesson allows one slot of the player-target popup, the top-left one. The card is
    // limited by player, so it gets the player on the first panel that is not the local player's own
    // (a seat never aims at itself): the slot number read as a player index names another seat or
    // none (in an offline tutorial the local player himself), and the lesson would wait for ever.
    auto playerOnFirstPanel = [&] {
        // Picks the lowest panel position among the other seats; best == 0 means none found yet.
        // With local player 1, seat 2 on panel 3, seat 3 on panel 1 and seat 4 at -1, seat 2 is
        // taken first, seat 3 replaces it because 1 < 3, seat 4 is skipped, and 3 is returned.
        const int local = LocalPlayer();
        int best = 0;
        int bestPanel = 0;
        for (int player : Match().GetGameStatus().GetTurnOrder()) {
            const GamePlayerData* seat = Match().GetPlayerData(player);
            if (seat == nullptr || player == local || seat->GetUiPosition() < 0) continue;
            if (best == 0 || seat->GetUiPosition() < bestPanel) {
                best = player;
                bestPanel = seat->GetUiPosition();
            }
        }
        // With no other seat on a panel the result falls back to player 1, so the card still gets
        // a limit that is not 0.
        return best != 0 ? best : 1;
    };
    // The overlays form chains: lesson 1 goes 133, 134, 135; lesson 2 goes 136, 141, 142; lesson 3
    // goes 142, 137, 138, 139, 140. The first number is the overlay left by earlier work (133 by
    // step 145, 136 by step 150, 142 by lesson 2). If one of those is changed, the lesson behind
    // it finds no branch to start with.
    switch (lesson) {
        case 1:
            if (TypeIs(133)) {
                ShowOverlay(134);
                current->SetArtificeEnable(false);
            } else if (TypeIs(134) && OverlayDone()) {
                ShowOverlay(135);
                limit(2004, 2004);
            } else if (TypeIs(135) && current->GetArtificeChooseDone() && !OverlayDone()) {
                // The choice flag is not cleared in this branch, so it is the test for an
                // unfinished overlay that ends the advancing.
                AdvanceOverlay();
            }
            break;
        case 2:
            if (TypeIs(136)) {
                ShowOverlay(141);
                current->SetArtificeEnable(false);
            } else if (TypeIs(141) && OverlayDone()) {
                ShowOverlay(142);
                limit(1, playerOnFirstPanel());
            } else if (TypeIs(142) && current->GetArtificeChooseDone()) {
                // Clearing the flag makes this branch run once per choice. Left set, it would
                // advance the overlay again in the next frame, as the type is still tested against
                // 142.
                current->SetArtificeChooseDone(false);
                AdvanceOverlay();
            }
            break;
        default:
            if (TypeIs(142)) {
                ShowOverlay(137);
                current->SetArtificeEnable(false);
            } else if (TypeIs(137) && OverlayDone()) {
                ShowOverlay(138);
                limit(2001, 2001);
            } else if (TypeIs(138) && current->GetArtificeChooseDone()) {
                // Lesson 3 asks for two choices, first 2001 and then 2009. The flag of the first
                // must be cleared here, or the branch for overlay 140 would take it for the second
                // choice and go on at once.
                current->SetArtificeChooseDone(false);
                ShowOverlay(139);
                current->SetArtificeEnable(false);
            } else if (TypeIs(139) && OverlayDone()) {
                ShowOverlay(140);
                limit(2009, 2009);
            } else if (TypeIs(140) && current->GetArtificeChooseDone()) {
                current->SetArtificeChooseDone(false);
                AdvanceOverlay();
            }
            break;
    }
    // Once the seat is done with its card, the cell's other results follow as in the base.
    const std::shared_ptr<::Artifice> card = current->GetArtifice();
    // Both the seat and its card must be finished; a seat without a card counts as finished once
    // its state is Done. Until then the function ends here and is called again in the next frame.
    const bool done = current->GetState() == PlayerLogic::EState::Done &&
                      (card == nullptr || card->GetState() == ::Artifice::kDone);
    if (!done) return;
    const GameFortressData* fortress = CurrentFortress();
    if (fortress != nullptr && fortress->GetOwnerPlayerIndex() == 0)
        Match().SetIsFortressStill(fortress->GetFortressID(), false);
    if (!LocalTurn()) UI().hideWait();
    // Raises the cell event, which brings the kArtifice rows into play: 147 then leads to 150, 148
    // to 153 and 149 to 154.
    CellEventOccur();
}

// Sets up the dice board for one even-odd bet and moves the script to the step that waits for the
// choice. betsLeft is shown out of 3, so step 55 passes 2 and step 59 passes 1. On another seat's
// turn nothing is touched and the base does the work.
bool TutorialGameLogic::OfferBet(int betsLeft, bool odd, int overlay, int nextStep) {
    if (!LocalTurn()) return false;
    ITutorialDiceBoard& dice = TutorialDice();
    dice.SetTutorialEvenOddCount(betsLeft, 3);
    // The general lock goes first and the one button of the lesson is opened after it, so the last
    // call on that button is the one that opens it.
    dice.SetButtonsEnable(false);
    dice.SetTutorialPoint(false);
    if (odd) {
        dice.SetOddButton(true, false);
    } else {
        dice.SetEvenButton(true, false);
    }
    dice.SetEvenOddPrice(0);
    ShowOverlay(overlay);
    ChangeTutorialStatus(nextStep);
    return true;
}

// Waits until the button asked for by the lesson is chosen, then opens the throw. While it waits
// it returns true, which keeps the base's dice action from running before the bet is made. The
// steps it leads to (54, 57 and 47) have no DiceAction row, so the base handles the throw itself
// from the next call.
bool TutorialGameLogic::TakeBet(bool odd, int nextStep) {
    if (!LocalTurn()) return false;
    ITutorialDiceBoard& dice = TutorialDice();
    if (!(odd ? dice.IsOddChosen() : dice.IsEvenChosen())) return true;
    // The pair of flags is the reverse of what was set when the bet was offered: (true, false)
    // while it is open, (false, true) once it is taken.
    if (odd) {
        dice.SetOddButton(false, true);
    } else {
        dice.SetEvenButton(false, true);
    }
    dice.SetThrowButton(true);
    ShowOverlay(122);
    ChangeTutorialStatus(nextStep);
    return true;
}

// Holds the cell action until the controller popup exists, then shows the guide. The base's update
// is not called here; the next steps, 80 and 81, have no CellAction row, so the popup is worked by
// the base from the next frame on.
bool TutorialGameLogic::GuideControllerPopUp(int overlay, int nextStep) {
    if (ControllerPopUp() == nullptr) return true;
    ShowOverlay(overlay);
    ChangeTutorialStatus(nextStep);
    return true;
}

// Keeps the managed result waiting while another overlay is showing, so the guide is not skipped.
// The step stays as it is; the CameraAction row of the same step moves it on.
bool TutorialGameLogic::FinishManagedGuide(int overlay) {
    if (!TypeIs(overlay)) return true;
    AdvanceOverlay();
    ManagedContinuation();
    return true;
}

// The base has to run first because the popup is looked up only after it. The lock then holds
// until the CellAction row of the same step calls UnlockControllerPopUp. An arrival without a
// popup needs no lock and passes through.
bool TutorialGameLogic::LockControllerPopUpOnArrival() {
    GameLogicBase::WaitCellAction();
    if (auto popUp = ControllerPopUp()) popUp->SetButtonLock(true);
    return true;
}

bool TutorialGameLogic::UnlockControllerPopUp(float dt, int overlay, int nextStep) {
    auto popUp = ControllerPopUp();
    if (popUp == nullptr) return true;
    ShowOverlay(overlay);
    popUp->SetButtonLock(false);
    // The step changes before the base's update, so whatever that update sets off is looked up
    // under nextStep and not under the step just finished.
    ChangeTutorialStatus(nextStep);
    GameLogicBase::UpdateCellAction(dt);
    return true;
}

// Works in two phases told apart by NoHelp(). First it waits for the confirmation, pays and opens
// the help page; in later frames it waits for that page to be closed and goes on. Pay gets false
// here and CheckBankruptcy is called by hand afterwards, whereas the rows that pass true to Pay
// leave that call out.
bool TutorialGameLogic::PayTollWithHelp(float dt, int helpPopUp, int nextStep) {
    if (NoHelp()) {
        if (!PayConfirmed()) return true;
        Pay(dt, false);
        ShowTutorialPopUp(helpPopUp);
        return true;
    }
    if (!HelpClosed()) return true;
    // The step must change in the frame in which the page closes. With the help gone, another call
    // at the old step would enter the first phase again and the toll could be paid twice.
    ChangeTutorialStatus(nextStep);
    CheckBankruptcy(false);
    return true;
}

// The table is built on the first call and then shared by all tutorial objects, which is one more
// reason why a row may keep no state of its own.
const std::vector<TutorialGameLogic::Row>& TutorialGameLogic::Script() {
    // Step numbers are labels, not an order. Tutorial 1, for instance, runs 16, 18, 19, 20, 21,
    // 17, 22 and later 27, 35, 36, 37, 38, 30. To follow or change the path, go by the
    // ChangeTutorialStatus calls and the step arguments of the helpers.
    static const std::vector<Row> rows = {
        // ------------------------------------------------------------------------------------------
        // Tutorial 1 (1001): seat U + 1 owns 1064 and the local player 1063; the local player starts with
        // 50000 soldiers fewer.
        {0, Handler::Opening, kAny,
         [](T& t, float) {
             if (!t.m_popUpClosed) return true;
             t.ReleasePopUp();
             t.m_presentationStep = kNothingStarted;
             t.ChangeTutorialStatus(3);
             return true;
         }},
        {3, Handler::Opening, kAny,
         [](T& t, float) {
             // This all happens in one call that ends by leaving step 3, so the soldiers are taken
             // and the fortresses given once only. The second owner is simply the next player
             // index, so that seat has to exist.
             const int local = t.LocalPlayer();
             t.Writer().AddPlayerMilitary(local, -50000, EMilitaryCause::Scripted);
             t.UI().updatePlayer(false);
             t.GiveFortress(1063, local, false);
             t.GiveFortress(1064, local + 1, false);
             t.ChangeTutorialStatus(4);
             return true;
         }},
        {4, Handler::Opening, kAny,
         [](T& t, float) {
             // The step stays at 4 after this. The next row for 4 belongs to DiceThrowing, so it
             // is the first throw that moves the script on.
             t.WaitDiceAction();
             t.Pieces().SetVisible(true);
             return true;
         }},
        {4, Handler::DiceThrowing, kAny,
         [](T& t, float) {
             // This frame only passes to step 5; the dice event is raised by the row for 5 when
             // the handler is called again.
             t.ChangeTutorialStatus(5);
             return true;
         }},
        {5, Handler::DiceThrowing, kAny,
         [](T& t, float) {
             t.DiceEventOccur();
             t.ChangeTutorialStatus(6);
             return true;
         }},
        {6, Handler::Arrival, kAny,
         [](T& t, float) {
             // No seat has a cell action while the step is 6: every arrival goes straight on.
             auto current = t.CurrentPlayerLogic();
             if (current == nullptr) return false;
             t.Pieces().PrepareForArrival(t.m_currentPlayer);
             t.m_artificeEvent.Clear();
             current->Progress(PlayerLogic::Action(EAction::None));
             // The base's WaitCellAction is not called in this row, so the status and the wait
             // flag that go with a cell action are set by hand.
             t.m_status = EGameStatus::CellAction;
             current->SetWaitCellInterface(true);
             return true;
         }},
        {6, Handler::DiceAction, kAny,
         [](T& t, float) {
             // Step 6 can last over several turns. Other seats get the base's dice action here and
             // go through the arrival row above, and the step ends only when the local player's
             // turn comes.
             if (!t.LocalTurn()) return false;
             t.TutorialDice().SetNeedleHeld(true);
             t.ChangeTutorialStatus(7);
             return true;
         }},
        {7, Handler::DiceAction, kAny,
         [](T& t, float) {
             if (!t.LocalTurn()) return false;
             // The page must not open before the dice board is active, nor on top of another help
             // page.
             if (!t.TutorialDice().IsActive() || !t.NoHelp()) return true;
             t.ShowTutorialPopUp(2);
             // Throwing is locked while page 2 is open. Step 8 unlocks it when the page is closed,
             // so a change to one of these steps needs the matching change in the other.
             t.TutorialDice().SetThrowInput(false);
             t.TutorialDice().SetNeedleHeld(true);
             t.ChangeTutorialStatus(8);
             return true;
         }},
        {8, Handler::DiceAction, kAny,
         [](T& t, float) {
             if (!t.LocalTurn()) return false;
             // The first part of step 8 belongs to the help page. It relies on HelpClosed dropping
             // the page when it returns true: only then does NoHelp hold in the next frame and the
             // throwing part below is reached.
             if (!t.NoHelp()) {
                 if (!t.HelpClosed()) return true;
                 t.TutorialDice().SetThrowInput(true);
                 t.TutorialDice().SetTutorialPoint(false);
                 t.ShowOverlay(108);
                 return true;
             }
             if (t.TutorialDice().IsThrowStarted()) {
                 if (ITutorialOverlay* overlay = t.Overlay()) overlay->Hide();
             }
             // The base runs with a time step of 0 here, so this row adds no time of its own. The
             // status is read right after, in the same frame, to see whether that call has thrown.
             if (t.m_diceReply == nullptr) t.GameLogicBase::UpdateDiceAction(0.0f);
             if (t.m_status == EGameStatus::DiceThrowing) {
                 // The base threw already (it took the reply itself).
                 t.TutorialDice().SetNeedleHeld(false);
                 t.ChangeTutorialStatus(9);
             }
             return true;
         }},
        {9, Handler::DiceEvent, kAny,
         [](T& t, float dt) {
             // The dice event is updated here for as long as it is showing; the move starts only
             // after that, and the text popup is released before it.
             if (t.m_diceEvent.GetState() == DiceEvent::kShowing) {
                 t.m_diceEvent.Update(dt);
                 return true;
             }
             t.ReleaseTutorialTextPopUp();
             t.Move();
             t.ChangeTutorialStatus(11);
             return true;
         }},
        {11, Handler::Moving, kAny,
         [](T& t, float) {
             if (t.NoHelp()) {
                 t.ShowTutorialPopUp(7);
                 return true;
             }
             // The move ends in the same frame as the page closes. If it did not, the next frame
             // would find no help and open page 7 again, because the step is still 11.
             if (t.HelpClosed()) t.FinishMove();
             return true;
         }},
        {11, Handler::Arrival, kAny,
         [](T& t, float) {
             // The base goes first so that the popup, if there is one, can be found. The step
             // moves to 13 either way, which is why the managed row of 13 checks for overlay 109
             // before it advances it.
             t.GameLogicBase::WaitCellAction();
             if (t.ControllerPopUp() != nullptr) t.ShowOverlay(109);
             t.ChangeTutorialStatus(13);
             return true;
         }},
        {13, Handler::CellEvent, kManaged,
         [](T& t, float) {
             if (t.TypeIs(109)) t.AdvanceOverlay();
             t.ManagedContinuation();
             return true;
         }},
        {13, Handler::CameraAction, kAny,
         [](T& t, float) {
             // The managed row of step 13 leaves the step alone, so this camera row is what ends
             // it. Steps 17 and 38 are split in the same way.
             t.ChangeTutorialStatus(14);
             t.CheckBankruptcy(false);
             return true;
         }},
        {14, Handler::CellAction, kAny,
         [](T& t, float dt) {
             t.ChangeTutorialStatus(15);
             t.GameLogicBase::UpdateCellAction(dt);
             return true;
         }},
        {15, Handler::Moving, kAny,
         [](T& t, float) {
             if (t.NoHelp()) {
                 t.ShowTutorialPopUp(6);
                 return true;
             }
             // The end of the move follows in the next frame, at the next step.
             if (t.HelpClosed()) t.ChangeTutorialStatus(16);
             return true;
         }},
        {16, Handler::Arrival, kAny,
         [](T& t, float) { return t.LockControllerPopUpOnArrival(); }},
        {16, Handler::CellAction, kAny,
         [](T& t, float dt) { return t.UnlockControllerPopUp(dt, 114, 18); }},
        {18, Handler::CellEvent, kManaged,
         [](T& t, float) {
             // Here the managed row changes the step itself, so the camera row that follows is
             // listed under 19 and not under 18.
             t.AdvanceOverlay();
             t.ChangeTutorialStatus(19);
             t.ManagedContinuation();
             return true;
         }},
        {19, Handler::CameraAction, kAny,
         [](T& t, float) {
             t.ChangeTutorialStatus(20);
             t.CheckBankruptcy(false);
             return true;
         }},
        {20, Handler::CellEvent, kToll,
         [](T& t, float dt) { return t.PayTollWithHelp(dt, 8, 21); }},
        {21, Handler::Arrival, kAny,
         [](T& t, float) { return t.LockControllerPopUpOnArrival(); }},
        {21, Handler::CellAction, kAny,
         [](T& t, float dt) { return t.UnlockControllerPopUp(dt, 115, 17); }},
        {17, Handler::CellEvent, kManaged,
         [](T& t, float) {
             // Step 17 comes after 21 and leads to 22, in spite of its number.
             t.AdvanceOverlay();
             t.ManagedContinuation();
             return true;
         }},
        {17, Handler::CameraAction, kAny,
         [](T& t, float) {
             t.ChangeTutorialStatus(22);
             t.CheckBankruptcy(false);
             return true;
         }},
        {22, Handler::CellEvent, kToll,
         [](T& t, float dt) { return t.PayTollWithHelp(dt, 9, 23); }},
        {23, Handler::DiceAction, kAny,
         [](T& t, float) {
             if (!t.LocalTurn()) return false;
             t.ShowOverlay(110);
             t.ChangeTutorialStatus(24);
             return true;
         }},
        {24, Handler::DiceAction, kAny,
         [](T& t, float) {
             if (!t.LocalTurn()) return false;
             // Returning true while overlay 110 is open keeps the base's dice action away, so no
             // throw can start before the needle is set up. Step 25 has no DiceAction row, and the
             // base takes over again there.
             if (!t.OverlayDone()) return true;
             t.TutorialDice().SetNeedleStartAngle(kGuidedNeedle);
             t.TutorialDice().SetFirstTutorialDice(true);
             t.AdvanceOverlay();
             t.ChangeTutorialStatus(25);
             return true;
         }},
        {25, Handler::ThrowDice, kAny,
         [](T& t, float) {
             // The perfect throw of the lesson shows 4 and 5, whatever the reply holds.
             t.Dice().Throw(4, 5, t.m_diceReply->fortuneFace, false);
             // This row stands in for the base's throw, so it also has to set the status. The
             // reply is read for its fortune face without a test, so the handler may only be
             // called once a dice reply is held.
             t.m_status = EGameStatus::DiceThrowing;
             if (!t.LocalTurn()) t.UI().hideWait();
             return true;
         }},
        {25, Handler::DiceThrowing, kAny,
         [](T& t, float) {
             // Overlay 111 explains the result, so it waits for the dice to be revealed. The board
             // is kept shown until step 26 switches that off again.
             if (!t.TutorialDice().IsDiceRevealed()) return true;
             t.TutorialDice().SetShown(true);
             t.ShowOverlay(111);
             t.ChangeTutorialStatus(26);
             return true;
         }},
        {26, Handler::DiceThrowing, kAny,
         [](T& t, float) {
             if (!t.OverlayDone()) return true;
             t.TutorialDice().SetShown(false);
             // The same player throws again.
             t.WaitDiceAction();
             // The step remains 26 on purpose: the DiceAction row for 26 picks up from here and
             // prepares the second guided throw.
             return true;
         }},
        {26, Handler::DiceAction, kAny,
         [](T& t, float) {
             if (!t.LocalTurn()) return false;
             if (!t.OverlayDone()) return true;
             t.TutorialDice().SetNeedleStartAngle(kGuidedNeedle);
             t.TutorialDice().SetFirstTutorialDice(true);
             t.AdvanceOverlay();
             t.ChangeTutorialStatus(27);
             return true;
         }},
        {27, Handler::DiceEvent, kAny,
         [](T& t, float) {
             // Page 14 opens only once the dice can be seen. Closing it moves to step 35, which
             // has no DiceEvent row, so the rest of the dice event is the base's.
             if (t.NoHelp()) {
                 if (t.TutorialDice().IsDiceRevealed()) t.ShowTutorialPopUp(14);
                 return true;
             }
             if (t.HelpClosed()) t.ChangeTutorialStatus(35);
             return true;
         }},
        {35, Handler::Arrival, kAny,
         [](T& t, float) {
             t.GameLogicBase::WaitCellAction();
             t.ShowOverlay(113);
             return true;
         }},
        {35, Handler::CellEvent, kToll,
         [](T& t, float dt) {
             // Until the toll is confirmed nothing changes. Then the step moves to 36 before Pay
             // is called, so that what the payment brings about meets the rows of 36.
             if (!t.PayConfirmed()) return true;
             t.SetPresentationState(1);
             t.ChangeTutorialStatus(36);
             t.Pay(dt, true);
             return true;
         }},
        {36, Handler::CellAction, kAny,
         [](T& t, float dt) {
             t.GameLogicBase::UpdateCellAction(dt);
             t.SetPresentationState(1);
             // The base is updated every frame until it asks for a general and the popup is there.
             // The popup is then locked under help page 11, and step 37 opens it again bit by bit.
             if (t.ControllerActionIs(EAction::ChooseGeneral) && t.ControllerPopUp() != nullptr) {
                 t.AdvanceOverlay();
                 t.ControllerPopUp()->SetButtonEnable(false);
                 t.ShowTutorialPopUp(11);
                 t.ChangeTutorialStatus(37);
             }
             return true;
         }},
        {36, Handler::CellEvent, kSiege,
         [](T& t, float dt) {
             if (t.NoHelp()) {
                 t.ShowTutorialPopUp(7);
                 return true;
             }
             if (!t.m_helpShown || t.HelpClosed()) t.GameLogicBase::UpdateCellEvent(dt);
             return true;
         }},
        {37, Handler::CellAction, kAny,
         [](T& t, float dt) {
             // Page 11 stops the base's cell action while it is open. Closing it shows overlay
             // 112, and only under that overlay is the base updated again, so the player can act
             // just when the guide points at the slot.
             if (t.m_helpShown) {
                 if (!t.HelpClosed()) return true;
                 t.ShowOverlay(112);
                 if (auto popUp = t.ControllerPopUp()) {
                     // The popup is locked as a whole and then slot 0 alone is opened, which
                     // leaves one possible choice. Steps 62, 117, 119 and 124 narrow the popup
                     // down in the same order.
                     popUp->SetButtonEnable(false);
                     popUp->SetChangeButtonEnable(false);
                     popUp->SetSlotEnable(true, 0);
                 }
                 return true;
             }
             if (t.TypeIs(112)) t.GameLogicBase::UpdateCellAction(dt);
             return true;
         }},
        {37, Handler::EventOccur, kSiege,
         [](T& t, float) {
             t.AdvanceOverlay();
             t.ShowSiegeBattle();
             t.ChangeTutorialStatus(38);
             return true;
         }},
        {38, Handler::Arrival, kAny,
         [](T& t, float) {
             t.GameLogicBase::WaitCellAction();
             t.ShowOverlay(64);
             if (auto popUp = t.ControllerPopUp()) {
                 popUp->SetButtonEnable(false);
                 popUp->SetS2OkButtonEnable(true);
             }
             return true;
         }},
        {38, Handler::CellEvent, kManaged,
         [](T& t, float) {
             if (t.TypeIs(64)) t.AdvanceOverlay();
             t.ManagedContinuation();
             return true;
         }},
        {38, Handler::CameraAction, kAny,
         [](T& t, float) {
             t.ChangeTutorialStatus(30);
             t.CheckBankruptcy(false);
             return true;
         }},
        {30, Handler::CheckFinish, kAny,
         [](T& t, float) {
             // Finishing waits for the popup to close. The step is set to 34 first, and no row has
             // that step, so the script does nothing more while the game ends.
             if (!t.m_popUpClosed) return true;
             t.ReleaseTutorialTextPopUp();
             t.ChangeTutorialStatus(34);
             t.Finish();
             return true;
         }},

        // ------------------------------------------------------------------------------------------
        // Tutorial 2 (1002): the third die and the even-odd bet. Its dice rows cover the local player's
        // turns; on another seat's turn the throw runs as without a row.
        {39, Handler::Opening, kAny,
         [](T& t, float) {
             // Two waits share this step: first for the opening popup, then for help page 1.
             // NoHelp tells them apart, and leaving the step as soon as the page closes keeps it
             // from opening a second time.
             if (t.NoHelp()) {
                 if (!t.m_popUpClosed) return true;
                 t.ReleasePopUp();
                 t.m_presentationStep = kNothingStarted;
                 t.ShowTutorialPopUp(1);
                 return true;
             }
             if (t.HelpClosed()) t.ChangeTutorialStatus(40);
             return true;
         }},
        {40, Handler::Opening, kAny,
         [](T& t, float) {
             // Unlike in the first tutorial, both 1063 and 1064 go to the local player here, and
             // the next seat gets 2016 and 2004.
             const int local = t.LocalPlayer();
             t.GiveFortress(1063, local, false);
             t.GiveFortress(1064, local, false);
             t.GiveFortress(2016, local + 1, false);
             t.GiveFortress(2004, local + 1, false);
             t.ChangeTutorialStatus(41);
             t.WaitDiceAction();
             t.Pieces().SetVisible(true);
             return true;
         }},
        {41, Handler::DiceAction, kAny,
         [](T& t, float) {
             if (!t.LocalTurn()) return false;
             t.ShowOverlay(116);
             t.ChangeTutorialStatus(42);
             return true;
         }},
        {42, Handler::DiceAction, kAny,
         [](T& t, float) {
             if (!t.LocalTurn()) return false;
             if (!t.OverlayDone()) return true;
             t.TutorialDice().SetNeedleStartAngle(kGuidedNeedle);
             t.TutorialDice().SetFirstTutorialDice(true);
             t.TutorialDice().SetNeedleHeld(true);
             t.ChangeTutorialStatus(43);
             return true;
         }},
        {43, Handler::Moving, kAny,
         [](T& t, float) {
             t.ShowOverlay(117);
             t.ChangeTutorialStatus(44);
             return true;
         }},
        {44, Handler::Moving, kAny,
         [](T& t, float) {
             if (!t.OverlayDone()) return true;
             t.ShowTutorialPopUp(3);
             t.ChangeTutorialStatus(45);
             return true;
         }},
        {45, Handler::Moving, kAny,
         [](T& t, float) {
             if (!t.HelpClosed()) return true;
             t.ChangeTutorialStatus(46);
             // The step is already 46 when the move ends, so the arrival finds the row that guides
             // the popup.
             t.FinishMove();
             return true;
         }},
        {46, Handler::Arrival, kAny,
         [](T& t, float) {
             t.GameLogicBase::WaitCellAction();
             if (auto popUp = t.ControllerPopUp()) {
                 t.ShowOverlay(118);
                 // The broad switch comes first and the single button after it, so the last call
                 // on the OK button is the one that enables it.
                 popUp->SetButtonEnable(false);
                 popUp->SetOkButtonEnable(true);
             }
             return true;
         }},
        {46, Handler::CellEvent, kManaged,
         [](T& t, float) {
             if (t.TypeIs(118)) t.AdvanceOverlay();
             t.ManagedContinuation();
             return true;
         }},
        {46, Handler::CameraAction, kAny,
         [](T& t, float) {
             // Only the step changes in this frame. Step 48 has no CameraAction row, so the next
             // call of the handler does the base's camera work. Steps 80 and 81 end in the same
             // way, at 55 and 59.
             t.ChangeTutorialStatus(48);
             return true;
         }},
        {48, Handler::Moving, kAny,
         [](T& t, float) {
             t.ShowOverlay(119);
             t.ChangeTutorialStatus(49);
             return true;
         }},
        {49, Handler::Moving, kAny,
         [](T& t, float) {
             if (!t.OverlayDone()) return true;
             t.ChangeTutorialStatus(50);
             t.FinishMove();
             return true;
         }},
        {50, Handler::CellEvent, kManaged,
         [](T& t, float) {
             if (!t.TypeIs(119)) return true;
             t.AdvanceOverlay();
             t.ChangeTutorialStatus(51);
             t.ManagedContinuation();
             return true;
         }},
        {51, Handler::DiceAction, kAny,
         [](T& t, float) {
             if (!t.LocalTurn()) return false;
             // The first bet is written out over two steps because overlay 120 comes between
             // locking the buttons and offering the bet. Step 52 then offers it with 3 of 3 left;
             // the later bets use OfferBet with 2 and 1.
             t.TutorialDice().SetButtonsEnable(false);
             t.TutorialDice().SetTutorialPoint(false);
             t.ShowOverlay(120);
             t.ChangeTutorialStatus(52);
             return true;
         }},
        {52, Handler::DiceAction, kAny,
         [](T& t, float) {
             if (!t.LocalTurn()) return false;
             if (!t.OverlayDone()) return true;
             t.TutorialDice().SetTutorialEvenOddCount(3, 3);
             t.TutorialDice().SetEvenOddPrice(0);
             t.TutorialDice().SetEvenButton(true, false);
             t.ShowOverlay(121);
             t.ChangeTutorialStatus(53);
             return true;
         }},
        {53, Handler::DiceAction, kAny, [](T& t, float) { return t.TakeBet(false, 54); }},
        {54, Handler::CellAction, kAny, [](T& t, float) { return t.GuideControllerPopUp(144, 80); }},
        {80, Handler::CellEvent, kManaged, [](T& t, float) { return t.FinishManagedGuide(144); }},
        {80, Handler::CameraAction, kAny,
         [](T& t, float) {
             t.ChangeTutorialStatus(55);
             return true;
         }},
        {55, Handler::DiceAction, kAny, [](T& t, float) { return t.OfferBet(2, true, 123, 56); }},
        {56, Handler::DiceAction, kAny, [](T& t, float) { return t.TakeBet(true, 57); }},
        {57, Handler::CellAction, kAny, [](T& t, float) { return t.GuideControllerPopUp(145, 81); }},
        {81, Handler::CellEvent, kManaged, [](T& t, float) { return t.FinishManagedGuide(145); }},
        {81, Handler::CameraAction, kAny,
         [](T& t, float) {
             t.ChangeTutorialStatus(59);
             return true;
         }},
        {59, Handler::DiceAction, kAny, [](T& t, float) { return t.OfferBet(1, false, 121, 60); }},
        {60, Handler::DiceAction, kAny, [](T& t, float) { return t.TakeBet(false, 47); }},
        {47, Handler::CellAction, kAny,
         [](T& t, float dt) {
             // The limits are set again in every frame of the step, before the base's update, so a
             // popup that appears later is narrowed to its OK button as well.
             if (auto popUp = t.ControllerPopUp()) {
                 popUp->SetButtonEnable(false);
                 popUp->SetOkButtonEnable(true);
             }
             t.GameLogicBase::UpdateCellAction(dt);
             return true;
         }},
        {47, Handler::CellEvent, kToll,
         [](T& t, float dt) {
             if (!t.PayConfirmed()) return true;
             t.ShowOverlay(118);
             t.SetPresentationState(1);
             t.ChangeTutorialStatus(62);
             t.Pay(dt, true);
             return true;
         }},
        {62, Handler::CellAction, kAny,
         [](T& t, float dt) {
             t.GameLogicBase::UpdateCellAction(dt);
             // The base has already been updated in this frame, so both waits, for the general
             // question and for its popup, can pass as soon as that update brings them up.
             if (!t.ControllerActionIs(EAction::ChooseGeneral)) return true;
             auto popUp = t.ControllerPopUp();
             if (popUp == nullptr) return true;
             t.ShowOverlay(112);
             t.SetPresentationState(1);
             popUp->SetButtonEnable(false);
             popUp->SetChangeButtonEnable(false);
             popUp->SetSlotEnable(true, 0);
             t.ChangeTutorialStatus(63);
             return true;
         }},
        {63, Handler::EventOccur, kSiege,
         [](T& t, float) {
             t.AdvanceOverlay();
             t.ShowSiegeBattle();
             t.ChangeTutorialStatus(64);
             return true;
         }},
        {64, Handler::Arrival, kAny,
         [](T& t, float) {
             // Step 64 has nothing to do with overlay type 64, which step 38 shows. Steps and
             // overlays are numbered apart, and the same number may stand for both.
             t.GameLogicBase::WaitCellAction();
             if (auto popUp = t.ControllerPopUp()) {
                 popUp->SetButtonEnable(false);
                 popUp->SetS2OkButtonEnable(true);
                 t.ShowOverlay(124);
             }
             t.ChangeTutorialStatus(79);
             return true;
         }},
        {79, Handler::CellEvent, kManaged,
         [](T& t, float) {
             if (!t.TypeIs(124)) return true;
             t.AdvanceOverlay();
             t.ManagedContinuation();
             return true;
         }},
        {79, Handler::CheckFinish, kAny,
         [](T& t, float) {
             if (!t.m_popUpClosed) return true;
             t.Finish();
             return true;
         }},

        // ------------------------------------------------------------------------------------------
        // Tutorial 3 (1003): sieges, a duel and the upgrade cell.
        {112, Handler::Opening, kAny,
         [](T& t, float) {
             // Four players with consecutive indexes take part. With local player 1, fortresses
             // 2017, 2022 and 2021 go to 1, then 2004 and 2003 to 2, 2018 and 2001 to 3, and 2015
             // and 2023 to 4. GiveFortress gets true here, while the other three openings pass
             // false.
             const int u = t.LocalPlayer();
             for (int id : {2017, 2022, 2021})
                 t.GiveFortress(id, u, true);
             for (int id : {2004, 2003})
                 t.GiveFortress(id, u + 1, true);
             for (int id : {2018, 2001})
                 t.GiveFortress(id, u + 2, true);
             for (int id : {2015, 2023})
                 t.GiveFortress(id, u + 3, true);
             t.ChangeTutorialStatus(113);
             return true;
         }},
        {113, Handler::Opening, kAny,
         [](T& t, float) {
             if (!t.m_popUpClosed) return true;
             t.ReleasePopUp();
             t.m_presentationStep = kNothingStarted;
             t.ChangeTutorialStatus(114);
             t.WaitDiceAction();
             t.Pieces().SetVisible(true);
             return true;
         }},
        {114, Handler::Moving, kAny,
         [](T& t, float) {
             t.ShowOverlay(47);
             t.ChangeTutorialStatus(115);
             return true;
         }},
        {115, Handler::CellAction, kAny,
         [](T& t, float) {
             // The popup must exist and overlay 47, shown during the move, must be done. The
             // base's cell action is held until both are true; step 129 has no CellAction row and
             // lets it run again.
             if (t.ControllerPopUp() == nullptr || !t.OverlayDone()) return true;
             t.ShowOverlay(146);
             t.ChangeTutorialStatus(129);
             return true;
         }},
        {129, Handler::CellEvent, kManaged,
         [](T& t, float) {
             if (!t.TypeIs(146)) return true;
             t.AdvanceOverlay();
             t.ChangeTutorialStatus(130);
             t.ManagedContinuation();
             return true;
         }},
        {130, Handler::CellAction, kAny,
         [](T& t, float dt) {
             t.GameLogicBase::UpdateCellAction(dt);
             // Other seats may take their cell actions at this step, as the base is updated first
             // in any case. Only the local player's own popup shows overlay 147 and ends the step.
             if (t.LocalTurn() && t.ControllerPopUp() != nullptr) {
                 t.ShowOverlay(147);
                 t.ChangeTutorialStatus(131);
             }
             return true;
         }},
        {131, Handler::CellEvent, kManaged,
         [](T& t, float) {
             if (!t.TypeIs(147)) return true;
             t.AdvanceOverlay();
             t.ChangeTutorialStatus(116);
             t.ManagedContinuation();
             return true;
         }},
        {116, Handler::CellEvent, kToll,
         [](T& t, float dt) {
             if (!t.PayConfirmed()) return true;
             t.SetPresentationState(1);
             t.ChangeTutorialStatus(117);
             t.Pay(dt, true);
             return true;
         }},
        {117, Handler::CellAction, kAny,
         [](T& t, float dt) {
             // One step walks through several stages, told apart by the overlay: 147 until the
             // general question appears, 48, then help page 10, then 49, then 52. The base's
             // update runs only under 147 and 52, so in between the question stands still while it
             // is explained.
             if (t.TypeIs(147)) {
                 t.GameLogicBase::UpdateCellAction(dt);
                 auto target = t.ControllerPopUp(true);
                 if (t.ControllerActionIs(EAction::ChooseGeneral) && target != nullptr) {
                     target->SetButtonEnable(false);
                     t.ShowOverlay(48);
                 }
             } else if (t.TypeIs(48)) {
                 if (!t.OverlayDone()) return true;
                 // With overlay 48 done, this branch first opens page 10 and in later frames waits
                 // for it to close. Showing 49 then takes the row out of this branch, so the page
                 // does not open again.
                 if (t.NoHelp()) {
                     t.ShowTutorialPopUp(10);
                 } else if (t.HelpClosed()) {
                     t.ShowOverlay(49);
                 }
             } else if (t.TypeIs(49)) {
                 // Overlay 49 lasts a single frame of this handler: the next call replaces it with
                 // 52 and opens slot 0.
                 t.ShowOverlay(52);
                 if (auto target = t.ControllerPopUp(true)) {
                     target->SetButtonEnable(false);
                     target->SetSlotEnable(true, 0);
                 }
             } else if (t.TypeIs(52)) {
                 t.GameLogicBase::UpdateCellAction(dt);
             }
             return true;
         }},
        {117, Handler::EventOccur, kSiege,
         [](T& t, float) {
             t.AdvanceOverlay();
             t.ShowSiegeBattle();
             t.ChangeTutorialStatus(118);
             return true;
         }},
        {118, Handler::CellEvent, kToll,
         [](T& t, float dt) {
             if (!t.PayConfirmed()) return true;
             t.SetPresentationState(1);
             t.ChangeTutorialStatus(132);
             t.Pay(dt, true);
             return true;
         }},
        {132, Handler::CellAction, kAny,
         [](T& t, float) {
             // The step waits for the local player's question; another seat's cell action (a battle
             // between two computer seats, say) is the base's, or it would wait for ever.
             if (!t.LocalTurn()) return false;
             if (t.ControllerPopUp() == nullptr || !t.OverlayDone()) return true;
             t.ShowOverlay(148);
             t.ChangeTutorialStatus(119);
             return true;
         }},
        {119, Handler::CellAction, kAny,
         [](T& t, float dt) {
             // The step has three phases. Without a help page the base runs until a general is
             // asked for against a target player, and page 11 opens. While that page is unfinished
             // the row waits. After that the page is dropped and slot 0 is opened under overlay
             // 125.
             if (t.NoHelp()) {
                 t.GameLogicBase::UpdateCellAction(dt);
                 auto popUp = t.ControllerPopUp();
                 if (t.ControllerActionIs(EAction::ChooseGeneral) && t.m_targetPlayer != 0 && popUp != nullptr) {
                     t.AdvanceOverlay();
                     popUp->SetButtonEnable(false);
                     t.ShowTutorialPopUp(11);
                 }
                 return true;
             }
             if (t.m_help != nullptr && !t.m_help->GetIsFinish()) {
                 if (t.TypeIs(52)) t.GameLogicBase::UpdateCellAction(dt);
                 return true;
             }
             if (t.ControllerPopUp() == nullptr) return true;
             // The result is not needed, as the page's end was tested above. The call is made for
             // its effect, which is to drop the finished page.
             t.HelpClosed();
             auto popUp = t.ControllerPopUp();
             popUp->SetButtonEnable(false);
             popUp->SetSlotEnable(true, 0);
             t.ShowOverlay(125);
             t.ChangeTutorialStatus(120);
             return true;
         }},
        {120, Handler::EventOccur, kSiege,
         [](T& t, float) {
             t.AdvanceOverlay();
             t.ShowSiegeBattle();
             t.ChangeTutorialStatus(121);
             return true;
         }},
        {121, Handler::CellAction, kAny,
         [](T& t, float dt) {
             // The popup that ends this phase is locked at once, and page 12 explains it. Only
             // when the page is closed is the S2 OK button opened, together with overlay 149.
             if (t.NoHelp()) {
                 t.GameLogicBase::UpdateCellAction(dt);
                 if (auto popUp = t.ControllerPopUp()) {
                     popUp->SetButtonEnable(false);
                     t.ShowTutorialPopUp(12);
                 }
                 return true;
             }
             if (!t.HelpClosed()) return true;
             if (auto popUp = t.ControllerPopUp()) popUp->SetS2OkButtonEnable(true);
             t.ShowOverlay(149);
             t.ChangeTutorialStatus(122);
             return true;
         }},
        {122, Handler::CellEvent, kManaged,
         [](T& t, float) {
             t.AdvanceOverlay();
             t.ChangeTutorialStatus(123);
             t.ManagedContinuation();
             return true;
         }},
        {123, Handler::CellAction, kAny,
         [](T& t, float dt) {
             // This part of the lesson is about the local player as the target. A target of 0, or
             // another player, leaves the cell action to the base, so play goes on until the local
             // player is attacked.
             if (t.m_targetPlayer == 0 || !t.IsLocalPlayer(t.m_targetPlayer)) return false;
             if (!t.TypeIs(66)) {
                 t.ShowOverlay(66);
                 return true;
             }
             // True is returned during both waits, so the base does not carry the attack further
             // while overlay 66 or a help page is still up.
             if (!t.OverlayDone() || !t.NoHelp()) return true;
             t.ShowTutorialPopUp(13);
             if (auto target = t.ControllerPopUp(true)) target->SetButtonEnable(false);
             t.ChangeTutorialStatus(124);
             (void)dt;
             return true;
         }},
        {124, Handler::CellAction, kAny,
         [](T& t, float dt) {
             // Page 13 closes first and overlay 67 follows; only when that is done does the popup
             // get its one open slot. The base is held through all of this and updated again at
             // the end of the step, where 125 has no CellAction row to stop it.
             if (t.m_helpShown) {
                 if (t.HelpClosed()) t.ShowOverlay(67);
                 return true;
             }
             if (!t.OverlayDone()) return true;
             if (auto target = t.ControllerPopUp(true)) {
                 target->SetButtonEnable(false);
                 target->SetChangeButtonEnable(false);
                 target->SetSlotEnable(true, 0);
             }
             t.ShowOverlay(151);
             t.ChangeTutorialStatus(125);
             t.GameLogicBase::UpdateCellAction(dt);
             return true;
         }},
        {125, Handler::EventOccur, kDuel,
         [](T& t, float) {
             // The duel is started without changing the step. The kDuel cell event row for the
             // same step does that, so both rows must keep the number 125.
             t.AdvanceOverlay();
             t.ShowManToManBattle();
             return true;
         }},
        {125, Handler::CellEvent, kDuel,
         [](T& t, float dt) {
             t.ChangeTutorialStatus(133);
             t.GameLogicBase::UpdateCellEvent(dt);
             return true;
         }},
        {133, Handler::CellAction, kAny,
         [](T& t, float dt) {
             t.GameLogicBase::UpdateCellAction(dt);
             if (t.LocalTurn() && t.ControllerPopUp() != nullptr) {
                 t.ShowOverlay(150);
                 t.ChangeTutorialStatus(126);
             }
             return true;
         }},
        {126, Handler::CellEvent, kManaged,
         [](T& t, float) {
             t.AdvanceOverlay();
             t.ChangeTutorialStatus(127);
             t.ManagedContinuation();
             return true;
         }},
        {127, Handler::CellAction, kAny,
         [](T& t, float) {
             if (!t.LocalTurn()) return false;
             if (t.ControllerPopUp() != nullptr) t.ShowOverlay(126);
             // The limit is set before the base is updated for this cell: this row never calls the
             // base on the local turn, and the first update comes with step 128. The upgrade
             // choice is therefore narrowed to 2016 from its start.
             if (auto current = t.CurrentPlayerLogic()) current->SetUpgradeLimitTargetIndex(2016);
             t.ChangeTutorialStatus(128);
             return true;
         }},
        {128, Handler::CellAction, kAny,
         [](T& t, float dt) {
             auto current = t.CurrentPlayerLogic();
             // The finished choice ends the guide, while the base is still updated in the same
             // frame. Step 111 has only a CheckFinish row, so the remaining cell work goes on
             // there without the script.
             if (current != nullptr && current->GetUpgradeChooseDone()) {
                 t.AdvanceOverlay();
                 t.ChangeTutorialStatus(111);
             }
             // The choice itself goes on meanwhile (its touches and its reply).
             t.GameLogicBase::UpdateCellAction(dt);
             return true;
         }},
        {111, Handler::CheckFinish, kAny,
         [](T& t, float) {
             if (!t.m_popUpClosed) return true;
             t.Finish();
             return true;
         }},

        // ------------------------------------------------------------------------------------------
        // Tutorial 4 (1004): items and the three artifice lessons.
        {135, Handler::Opening, kAny,
         [](T& t, float) {
             // Three consecutive player indexes get one fortress each, so this tutorial needs at
             // least two seats after the local player's.
             const int u = t.LocalPlayer();
             t.GiveFortress(2017, u, false);
             t.GiveFortress(2012, u + 1, false);
             t.GiveFortress(2004, u + 2, false);
             t.ChangeTutorialStatus(136);
             return true;
         }},
        {136, Handler::Opening, kAny,
         [](T& t, float) {
             // The opening is spread over steps 136 to 138: the popup, overlay 127 and help page
             // 15 each have to end first. WaitDiceAction comes only at 138, so no turn starts
             // during the explanations.
             if (!t.m_popUpClosed) return true;
             t.ReleasePopUp();
             t.m_presentationStep = kNothingStarted;
             t.Pieces().SetVisible(true);
             t.ShowOverlay(127);
             t.ChangeTutorialStatus(137);
             return true;
         }},
        {137, Handler::Opening, kAny,
         [](T& t, float) {
             if (!t.OverlayDone()) return true;
             t.ShowTutorialPopUp(15);
             t.ChangeTutorialStatus(138);
             return true;
         }},
        {138, Handler::Opening, kAny,
         [](T& t, float) {
             if (!t.HelpClosed()) return true;
             t.ChangeTutorialStatus(139);
             t.WaitDiceAction();
             return true;
         }},
        {139, Handler::Arrival, kAny,
         [](T& t, float) {
             t.GameLogicBase::WaitCellAction();
             if (auto popUp = t.ControllerPopUp()) {
                 t.ShowOverlay(128);
                 // Every button is off, OK included, while overlay 128 is read. The CellAction row
                 // of the same step enables OK when the overlay is done.
                 popUp->SetButtonEnable(false);
                 popUp->SetOkButtonEnable(false);
             }
             return true;
         }},
        {139, Handler::CellAction, kAny,
         [](T& t, float) {
             auto popUp = t.ControllerPopUp();
             if (!t.OverlayDone() || popUp == nullptr) return true;
             t.ShowOverlay(129);
             popUp->SetOkButtonEnable(true);
             t.ChangeTutorialStatus(140);
             return true;
         }},
        {140, Handler::CellEvent, kManaged,
         [](T& t, float) {
             if (!t.TypeIs(129)) return true;
             t.AdvanceOverlay();
             // The item is marked as used for the seat whose turn it is, before the managed
             // continuation goes on. A seat without player data skips only this display. Step 146
             // does the same with the battle item.
             if (const GamePlayerData* seat = t.Match().GetPlayerData(t.m_currentPlayer))
                 t.UI().SetUseGameItem(*seat, IInGameUI::kItemManagement);
             t.ChangeTutorialStatus(141);
             t.ManagedContinuation();
             return true;
         }},
        {141, Handler::CellAction, kAny,
         [](T& t, float dt) {
             t.GameLogicBase::UpdateCellAction(dt);
             if (t.LocalTurn()) {
                 t.ShowOverlay(130);
                 t.SetPresentationState(1);
                 t.ChangeTutorialStatus(142);
             }
             return true;
         }},
        {142, Handler::CellAction, kAny,
         [](T& t, float dt) {
             // The base is updated first, then the general question is looked for. A toll at this
             // step is handled by the CellEvent row below, which leaves the step at 142 so that
             // this row can still catch the question after the payment.
             t.GameLogicBase::UpdateCellAction(dt);
             auto popUp = t.ControllerPopUp();
             if (t.ControllerActionIs(EAction::ChooseGeneral) && popUp != nullptr) {
                 t.ShowOverlay(131);
                 popUp->SetButtonEnable(false);
                 t.ChangeTutorialStatus(143);
             }
             return true;
         }},
        {142, Handler::CellEvent, kToll,
         [](T& t, float dt) {
             // The row runs every frame while the payment is unconfirmed, so the flag lets the
             // overlay advance once only. It is reset just before paying, which leaves it ready
             // for another toll at the same step.
             if (!t.m_tollAdvanced) {
                 t.m_tollAdvanced = true;
                 t.AdvanceOverlay();
             }
             if (!t.PayConfirmed()) return true;
             t.m_tollAdvanced = false;
             t.Pay(dt, true);
             return true;
         }},
        {143, Handler::CellAction, kAny,
         [](T& t, float) {
             // Slot 0 stays locked until overlay 131 is done. The base is not updated here; step
             // 144 has no CellAction row, so the choice runs there.
             auto popUp = t.ControllerPopUp();
             if (!t.OverlayDone() || popUp == nullptr) return true;
             t.ShowOverlay(132);
             popUp->SetSlotEnable(true, 0);
             t.ChangeTutorialStatus(144);
             return true;
         }},
        {144, Handler::EventOccur, kSiege,
         [](T& t, float) {
             t.AdvanceOverlay();
             t.ShowSiegeBattle();
             t.ChangeTutorialStatus(145);
             return true;
         }},
        {145, Handler::CellAction, kAny,
         [](T& t, float dt) {
             auto popUp = t.ControllerPopUp();
             // Until the popup is there the base has to be updated, or nothing would bring it up.
             // As soon as it exists, it is narrowed to its S2 OK button before the base sees it
             // again.
             if (popUp == nullptr) {
                 t.GameLogicBase::UpdateCellAction(dt);
                 return true;
             }
             t.ShowOverlay(133);
             popUp->SetButtonEnable(false);
             popUp->SetS2OkButtonEnable(true);
             t.ChangeTutorialStatus(146);
             return true;
         }},
        {146, Handler::CellEvent, kManaged,
         [](T& t, float) {
             if (!t.TypeIs(133)) return true;
             t.AdvanceOverlay();
             if (const GamePlayerData* seat = t.Match().GetPlayerData(t.m_currentPlayer))
                 t.UI().SetUseGameItem(*seat, IInGameUI::kItemBattle);
             t.ChangeTutorialStatus(147);
             t.ManagedContinuation();
             return true;
         }},
        {147, Handler::CellAction, kAny,
         [](T& t, float dt) {
             if (!t.LocalTurn()) return false;
             t.ArtificeLesson(1, dt);
             return true;
         }},
        {147, Handler::CellEvent, kArtifice,
         [](T& t, float dt) {
             // The lessons do not follow the numbers: the path is 147, 150, 151, 148, 153, 149 and
             // 154. The step changes before the base handles the event, so the lesson's row cannot
             // start again for this result.
             t.ChangeTutorialStatus(150);
             t.GameLogicBase::UpdateCellEvent(dt);
             return true;
         }},
        {150, Handler::DiceEvent, kAny,
         [](T& t, float) {
             if (!t.LocalTurn()) return false;
             // Overlay 136 is also the starting mark of the second lesson, which finds its first
             // branch by that type.
             t.ShowOverlay(136);
             t.ChangeTutorialStatus(151);
             return true;
         }},
        {151, Handler::DiceEvent, kAny,
         [](T& t, float) {
             // The dice event is held until the overlay is done. Step 148 has no DiceEvent row, so
             // the base carries on with it there.
             if (!t.OverlayDone()) return true;
             t.ChangeTutorialStatus(148);
             return true;
         }},
        {148, Handler::CellAction, kAny,
         [](T& t, float dt) {
             if (!t.LocalTurn()) return false;
             t.ArtificeLesson(2, dt);
             return true;
         }},
        {148, Handler::CellEvent, kArtifice,
         [](T& t, float dt) {
             t.ChangeTutorialStatus(153);
             t.GameLogicBase::UpdateCellEvent(dt);
             return true;
         }},
        {153, Handler::Arrival, kAny,
         [](T& t, float) {
             MapLogic* board = t.Board();
             const Vec2 tile = t.Pieces().getTileCoord(t.m_currentPlayer);
             // The tile is looked up before the base's arrival work. It counts as an artifice shop
             // only if no fortress is found on it and the shop ID matches. With no board the first
             // test already gives false and the later ones are not evaluated.
             const bool shop = board != nullptr && t.Match().GetFortressData(board->getFortressIDForCharacter(tile)) ==
                                                       nullptr &&
                               board->getShopIDForCharacter(tile) == MapLogic::kShopArtifice;
             t.GameLogicBase::WaitCellAction();
             // Any other arrival gets the base's work and leaves the step at 153, so the third
             // lesson waits until a seat lands on such a shop.
             if (shop) t.ChangeTutorialStatus(149);
             return true;
         }},
        {149, Handler::CellAction, kAny,
         [](T& t, float dt) {
             if (!t.LocalTurn()) return false;
             t.ArtificeLesson(3, dt);
             return true;
         }},
        {149, Handler::CellEvent, kArtifice,
         [](T& t, float dt) {
             t.ChangeTutorialStatus(154);
             t.GameLogicBase::UpdateCellEvent(dt);
             return true;
         }},
        {154, Handler::CheckFinish, kAny,
         [](T& t, float) {
             // Like steps 79 and 111, this keeps the game open until the popup is closed, and the
             // step is left as it is when the tutorial finishes.
             if (!t.m_popUpClosed) return true;
             t.Finish();
             return true;
         }},
    };
    return rows;
}
