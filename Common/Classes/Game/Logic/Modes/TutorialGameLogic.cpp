// The tutorial rules: opening, the handlers' dispatch to the step script, battles, the winner check,
// the end of a tutorial and the skip question. The rows of the script are in TutorialStepScript.cpp.
#include "Common/Classes/Game/Logic/Modes/TutorialGameLogic.h"

#include <algorithm>
#include <cstdlib>

#include "Common/Classes/Game/Logic/AIPlayerLogic.h"
#include "Common/Classes/Game/Logic/Map/MapLogic.h"
#include "Common/Classes/Game/Logic/Modes/SingleMatchControllers.h"
#include "Common/Classes/Game/State/GameTableSource.h"
#include "Common/Classes/Game/State/WritableGameDataAccessor.h"
#include "Common/Classes/Game/UI/OnlineServices.h"
#include "Common/Classes/Manager/NamedTexts.h"
#include "Common/Classes/Manager/StoryModeManager.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/NotificationCenter.h"
#include "Engine/Base/Value.h"
#include "Engine/Platform/UserDefault.h"

using engine::Vec2;
using EAction = PlayerLogic::EAction;
using EResult = PlayerLogic::EResult;

namespace {

// Both names are used for adding and for removing the observers, so each pair must keep to the
// same constant.
constexpr const char* kSkipNotification = "NoticeSkipTutorial";
constexpr const char* kCompleteNotification = "NoticeAskTutorialComplete";
constexpr float kRequirementSeconds = 2.0f;
// The notices the tutorial asks with (title and question).
const NamedTextList kNamedTexts("TutorialGameLogic", {"ui_notice_common_title", "ingameui_tutorialend_title",
                                                      "ui_notice_disconnect_server_ask"});

// Reads the number a dialog sends as text. "1" gives 1 and "12x" gives 12, while a null payload,
// another type or text without leading digits gives -1, which both handlers take as a no.
int PayloadCode(const engine::Ref* payload) {
    const auto* text = dynamic_cast<const engine::String*>(payload);
    if (text == nullptr) return -1;
    char* end = nullptr;
    const long value = std::strtol(text->getCString(), &end, 10);
    return end == text->getCString() ? -1 : static_cast<int>(value);
}

// A dice board without the tutorial's side: every condition holds at once and nothing is set.
class NoTutorialDice : public ITutorialDiceBoard {
public:
    // Conditions answer true so that a script row waiting for a throw, a reveal or a choice goes
    // on instead of hanging.
    bool IsActive() const override { return true; }
    bool IsThrowStarted() const override { return true; }
    bool IsDiceRevealed() const override { return true; }
    bool IsEvenChosen() const override { return true; }
    bool IsOddChosen() const override { return true; }
    void SetThrowInput(bool) override {}
    void SetNeedleHeld(bool) override {}
    void SetNeedleStartAngle(float) override {}
    void SetFirstTutorialDice(bool) override {}
    void SetTutorialPoint(bool) override {}
    void SetButtonsEnable(bool) override {}
    void SetEvenButton(bool, bool) override {}
    void SetOddButton(bool, bool) override {}
    void SetThrowButton(bool) override {}
    void SetTutorialEvenOddCount(int, int) override {}
    void SetEvenOddPrice(int) override {}
    void SetShown(bool) override {}
};

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Life cycle

TutorialGameLogic::TutorialGameLogic(_GAMEOBJECT_SET* set, SingleMatchServices services)
    : GameLogicBase(set), m_services(std::move(services)) {}

// The handles are only let go here; taking the dialogs off the screen is the work of Clear.
TutorialGameLogic::~TutorialGameLogic() {
    m_help.reset();
    m_question.reset();
    m_skipQuestion.reset();
}

ISinglePlayService& TutorialGameLogic::Service() const {
    return m_services.service != nullptr ? *m_services.service : *OnlineServices::SinglePlay();
}

void TutorialGameLogic::Destroy() {
    m_observing = false;
    GameLogicBase::Destroy();
}

// Brings the tutorial's own state back to its start after the base has cleared the match. Open
// dialogs are closed before their handles are dropped, as dropping a handle alone would leave them
// on the layer.
void TutorialGameLogic::Clear() {
    GameLogicBase::Clear();
    m_step = kNoStep;
    m_history.clear();
    if (m_help != nullptr) m_help->Close();
    m_help.reset();
    m_helpShown = false;
    m_endStep = kEndIdle;
    if (m_question != nullptr) m_question->Close();
    m_question.reset();
    if (m_skipQuestion != nullptr) m_skipQuestion->Close();
    m_skipQuestion.reset();
    m_skipOpen = false;
    m_ticket = 0;
    m_ticketWait = 0.0f;
    m_tollAdvanced = false;
    // A pending exit is dropped as well, which is why EndTutorial copies the scene number before
    // it calls Clear.
    m_leaveTo = 0;
    m_lessonTargets.clear();
}

void TutorialGameLogic::Start() {
    GameLogicBase::Start();
    // The flag keeps a repeated Start from registering the skip observer twice, which would
    // deliver one answer two times.
    if (!m_observing) {
        engine::NotificationCenter::getInstance().addObserver(
            this, &TutorialGameLogic::doNotificationInEndGame, kSkipNotification);
        m_observing = true;
    }
}

void TutorialGameLogic::MakePlayerLogic() {
    // The callback captures this object and is kept by the local seat's controller, so the
    // controllers must not outlive the rules.
    m_players = MakeSingleMatchControllers(Match(), m_maker, m_objects, m_artificeEvent,
                                           AIPlayerLogic::EAIPlayer::Tutorial,
                                           [this](bool fight) { EndPreWaitBattleAction(fight); });
}

void TutorialGameLogic::CheckInterest() {
    GameLogicBase::CheckInterest();
}

// The step is the key by which several methods here choose their behaviour; the history keeps each
// step entered, in order, until Clear.
void TutorialGameLogic::ChangeTutorialStatus(int step) {
    m_step = step;
    m_history.push_back(step);
}

// Maps four consecutive game ids to the overlay type each one begins with: kFirstTutorial + 2
// gives 79, and an id outside the four gives -1.
int TutorialGameLogic::OverlayTypeOf(int gameId) {
    static const int kTypes[] = {0, 43, 79, 88};
    return gameId >= kFirstTutorial && gameId < kFirstTutorial + 4 ? kTypes[gameId - kFirstTutorial] : -1;
}

// Gives the script step at which a type opens, so that each tutorial enters the shared script at
// its own part. Type 79 starts at step 112; type 0, -1 and unknown types start at 0.
int TutorialGameLogic::StartStepOf(int overlayType) {
    switch (overlayType) {
        case 43:
            return 39;
        case 79:
            return 112;
        case 88:
            return 135;
        default:
            return 0;
    }
}

int TutorialGameLogic::LocalPlayer() const {
    return Match().GetLocalUserId();
}

bool TutorialGameLogic::LocalTurn() const {
    return IsLocalPlayer(m_currentPlayer);
}

// ---------------------------------------------------------------------------------------------------
// The frame and the skip question

void TutorialGameLogic::Update(float dt) {
    if (m_writer == nullptr) return;
    // This test must come before the skip test: after a yes the HUD's skip request is still
    // raised, and the question would otherwise open again.
    if (m_leaveTo != 0) {
        // Left here, not in the dialog's notification: the session drops the rules as it ends the match,
        // and the frame's caller keeps them alive meanwhile.
        EndTutorial(m_leaveTo);
        return;
    }
    ISingleMatchUI* ui = UIs();
    // No question is asked in the End state, where the requests and the retry dialog run.
    if (m_status != EGameStatus::End && ui != nullptr && ui->IsSkipRequested() && !m_skipOpen) {
        if (!m_popUpClosed || m_helpShown) {
            // Not while a popup or a help page is open: the request is dropped.
            ui->ClearSkipRequest();
            if (ModeSession() != nullptr) ModeSession()->SetTutorialExitAsked(false);
            return;
        }
        m_skipQuestion = UIs() != nullptr ? UIs()->ShowNotice(kSkipNotice, "ui_notice_common_title",
                                                              "ingameui_tutorialend_title", true)
                                          : nullptr;
        // Set before the null test below, which takes it back when no dialog came up.
        m_skipOpen = true;
        if (m_skipQuestion == nullptr) {
            // No dialog could be shown: the request is taken as declined.
            m_skipOpen = false;
            ui->ClearSkipRequest();
            if (ModeSession() != nullptr) ModeSession()->SetTutorialExitAsked(false);
        }
    }
    // The match stands still while the skip question is open.
    if (m_skipOpen) return;
    GameLogicBase::Update(dt);
}

void TutorialGameLogic::doNotificationInEndGame(engine::Ref* payload) {
    // A notification that arrives with no question open is ignored, so a late or repeated answer
    // cannot end the match.
    if (!m_skipOpen) return;
    const int answer = PayloadCode(payload);
    m_skipOpen = false;
    m_skipQuestion.reset();
    if (answer == 1) {
        // The choice is stored before leaving, and only m_leaveTo is set here; the next Update
        // does the actual exit.
        engine::UserDefault::getInstance().setIntegerForKey(kTutorialStateKey, -1);
        m_leaveTo = 1;
        return;
    }
    // After a no, both the HUD's request and the session flag are cleared. If the request stayed
    // raised, the next frame would ask again.
    if (UIs() != nullptr) UIs()->ClearSkipRequest();
    if (ModeSession() != nullptr) ModeSession()->SetTutorialExitAsked(false);
}

// Leaves the tutorial for the given scene. Update passes 1 after an accepted skip and 3 when the
// closing requests were given up; only 3 also clears the stored progress and drops the lobby
// connection.
void TutorialGameLogic::EndTutorial(int scene) {
    const int leaveTo = scene;
    m_leaveTo = 0;
    // Both observers are removed whichever way led here, so no dialog can call back into rules
    // that are about to go.
    engine::NotificationCenter::getInstance().removeObserver(this, kSkipNotification);
    engine::NotificationCenter::getInstance().removeObserver(this, kCompleteNotification);
    m_observing = false;
    if (ITutorialOverlay* overlay = Overlay()) overlay->Finish();
    if (UIs() != nullptr) UIs()->StopSpinner();
    // The reference and the local leaveTo are all that the last two calls use, so they need
    // nothing from this object.
    IGameSession& session = Session();
    if (leaveTo == 3) {
        if (ModeSession() != nullptr) ModeSession()->SetTutorialExitAsked(false);
        Service().ClearTutorialProgress();
        Service().SetSystemTutorialStart(false);
        OnlineServices::Platform()->DisconnectToLobbyServer();
    }
    Clear();
    m_status = EGameStatus::Idle;
    // The session may drop this logic while it ends the match: nothing is touched after these calls.
    session.EndGame();
    session.ChangeScene(leaveTo, true);
}

// ---------------------------------------------------------------------------------------------------
// The opening

void TutorialGameLogic::WinningRequirement() {
    ShowWinningRequirement();
    m_status = EGameStatus::WinningRequirement;
}

void TutorialGameLogic::ShowWinningRequirement() {
    ReleasePopUp();
    // Set to false before the popup is held, because a popup that could not be made counts as
    // closed at once and must be able to set it to true.
    m_popUpClosed = false;
    const IGameTableSource* tables = Match().Tables();
    for (const auto& entry : Match().GetFortressDataMap()) {
        const _FORTRESS_DATA* row = tables != nullptr ? tables->GetFortress(entry.first) : nullptr;
        // The table's size is limited to 0 to 3, so 5 becomes 3. A fortress without a row keeps
        // the size of its record. All are painted without an owner's colour until the opening.
        const int size = row != nullptr ? std::clamp(row->initialSize, 0, 3) : entry.second.GetSize();
        if (Board() != nullptr) Board()->changeFortressColor(entry.first, EPlayerColor::None, size, false);
    }
    HoldPopUp(UIs() != nullptr ? UIs()->ShowWinningCondition(false, kRequirementSeconds,
                                                             Session().GetGameId(), true, {}, true)
                               : nullptr);
    m_presentationStep = kResultShown;
}

void TutorialGameLogic::UpdateWinningRequirement(float /*dt*/) {
    if (!m_popUpClosed) return;
    ReleasePopUp();
    ShowOpening();
}

// The fortresses are set up first, then the overlay is loaded, and then the turn order is shown.
// The overlay type decides where the script starts; with no overlay the type is -1 and the script
// starts at step 0.
void TutorialGameLogic::ShowOpening() {
    OnlineServices::Platform()->DisconnectToLobbyServer();
    SetTutorialStart();
    SetSystemTutorial();
    ShowDecideTurn();
    m_status = EGameStatus::Opening;
    ITutorialOverlay* overlay = Overlay();
    const int type = overlay != nullptr ? overlay->GetType() : -1;
    // Of the start types, only these two have the libraries painted before their first step.
    if (type == 79 || type == 88) RefreshLibraries();
    ChangeTutorialStatus(StartStepOf(type));
}

// Hands the fortresses to the seats as the table lays down: each is painted in its row's colour,
// and the seat with the same colour becomes its owner. A fortress without a row is left as it is.
void TutorialGameLogic::SetTutorialStart() {
    const IGameTableSource* tables = Match().Tables();
    std::vector<ReconnectFortressState> states;
    for (const auto& entry : Match().GetFortressDataMap()) {
        const _FORTRESS_DATA* row = tables != nullptr ? tables->GetFortress(entry.first) : nullptr;
        if (row == nullptr) continue;
        const int size = std::clamp(row->initialSize, 0, 3);
        if (Board() != nullptr) Board()->changeFortressColor(entry.first, row->color, size, false);
        // A neutral fortress is painted but gets no owner, so it must not reach the search for a
        // seat.
        if (row->color == EPlayerColor::None) continue;
        for (int player : Match().GetGameStatus().GetTurnOrder()) {
            const GamePlayerData* seat = Match().GetPlayerData(player);
            if (seat == nullptr || seat->GetColor() != row->color) continue;
            ReconnectFortressState state;
            state.fortressId = entry.first;
            state.owner = player;
            // The garrison is the number the row asks for at the clamped size, so the index stays
            // within 0 to 3: an initial size of 2 reads soldiersNeeded[2].
            state.soldiers = row->soldiersNeeded[size];
            states.push_back(state);
        }
    }
    // All changes are written in one call, through the same path a reconnect uses, and not at all
    // when no seat owns anything.
    if (!states.empty()) Writer().UpdateDataFromReconnectInfo({}, states, true);
}

void TutorialGameLogic::SetSystemTutorial() {
    if (ITutorialOverlay* overlay = Overlay()) overlay->Load();
}

void TutorialGameLogic::RefreshLibraries() {
    if (Board() == nullptr) return;
    for (const GamePlayingData::_GAMELIBRARYDATA& library : Match().GetLibraryDataContainer())
        Board()->changeLibraryValueByIndex(library.cell, library.kind, library.amount, library.kind,
                                           library.amount, 3, 0);
}

void TutorialGameLogic::GiveFortress(int fortress, int player, bool fullSize) {
    const GameFortressData* record = Match().GetFortressData(fortress);
    const GamePlayerData* seat = Match().GetPlayerData(player);
    // A script step may name a fortress or seat this match lacks; that is logged and nothing is
    // changed.
    if (record == nullptr || seat == nullptr) {
        engine::logWarning("tutorial: fortress %d or seat %d is not in the match", fortress, player);
        return;
    }
    // The size is settled first because the garrison is computed for it; a full-size gift
    // therefore gets the soldiers of an XLarge fortress, not of its present size.
    const int size = fullSize ? EFortressSize::XLarge : record->GetSize();
    ReconnectFortressState state;
    state.fortressId = fortress;
    state.owner = player;
    state.soldiers = record->GetMilitaryTo(size);
    state.size = size;
    Writer().UpdateDataFromReconnectInfo({}, {state}, true);
    // The record is looked up again after the write, so the board is painted with the size that
    // was stored.
    if (const GameFortressData* after = Match().GetFortressData(fortress))
        ChangeFortressColorUsingID(fortress, seat->GetColor(), after->GetSize());
}

void TutorialGameLogic::UpdateOpening(float dt) {
    // The result is ignored because the opening has no default behaviour: without a matching row
    // the frame does nothing. Other handlers use the result to fall back to the base rules.
    RunRow(Handler::Opening, dt);
}

// ---------------------------------------------------------------------------------------------------
// Overlay, help and the pieces of the script

ITutorialOverlay* TutorialGameLogic::Overlay() const {
    return UIs() != nullptr ? &UIs()->Overlay() : nullptr;
}

void TutorialGameLogic::ShowOverlay(int type) {
    if (ITutorialOverlay* overlay = Overlay()) overlay->Show(type);
}

void TutorialGameLogic::AdvanceOverlay() {
    if (ITutorialOverlay* overlay = Overlay()) overlay->Advance();
}

bool TutorialGameLogic::TypeIs(int type) const {
    const ITutorialOverlay* overlay = Overlay();
    // Without an overlay no type matches, so rows bound to a type are not taken.
    return overlay != nullptr && overlay->GetType() == type;
}

bool TutorialGameLogic::OverlayDone() const {
    const ITutorialOverlay* overlay = Overlay();
    // A missing overlay counts as done, so a step that waits for its texts does not stall.
    return overlay == nullptr || overlay->IsStepComplete();
}

void TutorialGameLogic::ShowTutorialPopUp(int content) {
    // One help page at a time: the old page is taken off before the new one is asked for.
    if (m_help != nullptr) m_help->Close();
    m_help = UIs() != nullptr ? UIs()->ShowTutorialHelp(content) : nullptr;
    // A help that could not be made counts as closed at once.
    m_helpShown = true;
}

void TutorialGameLogic::ReleaseTutorialTextPopUp() {
    if (!m_helpShown) return;
    // Input is allowed again only if a page was really shown; the early return above keeps other
    // callers from switching it on.
    if (ModeSession() != nullptr) ModeSession()->SetTutorialInputAllowed(true);
    if (m_help != nullptr) m_help->Close();
    m_help.reset();
    m_helpShown = false;
}

// Polling has a side effect: the call that finds the page finished also releases it. It thus
// returns true once for each page and false after that, so a step must act on the first true.
bool TutorialGameLogic::HelpClosed() {
    if (!m_helpShown) return false;
    if (m_help != nullptr && !m_help->GetIsFinish()) return false;
    ReleaseTutorialTextPopUp();
    return true;
}

ITutorialDiceBoard& TutorialGameLogic::TutorialDice() const {
    // Shared by all callers, which works because it has no state; the result is a valid reference
    // even without a UI.
    static NoTutorialDice none;
    ITutorialDiceBoard* dice = UIs() != nullptr ? UIs()->TutorialDiceOf(Dice()) : nullptr;
    return dice != nullptr ? *dice : none;
}

std::shared_ptr<IGuidedPopUp> TutorialGameLogic::ControllerPopUp(bool target) const {
    const std::shared_ptr<PlayerLogic> controller = target ? TargetPlayerLogic() : CurrentPlayerLogic();
    if (controller == nullptr || UIs() == nullptr) return nullptr;
    std::shared_ptr<IGuidedPopUp> popUp = UIs()->GuidedPopUpOf(*controller);
    // A popup that is already closing is reported as none, so the script does not enable buttons
    // on it.
    return popUp != nullptr && popUp->IsOpen() ? popUp : nullptr;
}

bool TutorialGameLogic::ControllerActionIs(int kind) const {
    const std::shared_ptr<PlayerLogic> current = CurrentPlayerLogic();
    return current != nullptr && current->GetAction().kind == kind;
}

void TutorialGameLogic::SetPresentationState(int state) {
    if (ModeSession() != nullptr) ModeSession()->SetTutorialBattleStep(state);
}

bool TutorialGameLogic::PayConfirmed() const {
    return UI().IsPayTaxFinished();
}

void TutorialGameLogic::Pay(float dt, bool goOn) {
    // The payment is booked on the first call only. Later frames come back here while the revival
    // step runs, and without the flag they would take the toll again.
    if (!m_cellEventApplied) {
        const PlayerLogic::Result& result = m_cellEventResult;
        UI().hidePayTax();
        // The three values come from the stored result of the cell event, which CellEventOccur or
        // the base must have set before this point.
        Writer().PayTax(result.value1, result.value2, result.value3);
        ReleasePopUp();
        m_cellEventApplied = true;
    }
    if (goOn) RevivalStep(dt, true);
}

// Goes on after a fortress was managed: it repaints the fortress, drops the popup, and either
// plays the soldiers' effect for the local player or moves on to the bankruptcy check.
void TutorialGameLogic::ManagedContinuation() {
    const GameFortressData* fortress = CurrentFortress();
    const auto current = CurrentPlayerLogic();
    const std::shared_ptr<FortressMngReplyData> managed =
        current != nullptr ? current->GetFortressMngReply() : nullptr;
    int colour = EPlayerColor::None;
    if (fortress != nullptr) {
        const GamePlayerData* owner = fortress->GetOwnerPlayerData();
        colour = owner != nullptr ? owner->GetColor() : EPlayerColor::None;
        ChangeFortressColorUsingID(fortress->GetFortressID(), colour, fortress->GetSize());
    }
    ReleasePopUp();
    if (LocalTurn()) {
        if (fortress != nullptr && Board() != nullptr) {
            const Vec2 tile = Board()->getTilePos(fortress->GetFortressID());
            Effects().PlayCastleSoldier(Board()->logicTilePosFromTileCoord(tile),
                                        Board()->getTileDirectionForMap(tile),
                                        managed != nullptr ? managed->price : 0, colour);
        }
        // The local turn waits in CameraAction, and the bankruptcy check follows from
        // UpdateCameraAction unless a script row takes that state over.
        m_status = EGameStatus::CameraAction;
        return;
    }
    CheckBankruptcy(false);
}

void TutorialGameLogic::TakeReplies() {
    CheckCommunicationData(ECommunicator::Players);
    CheckCommunicationData(ECommunicator::Logic);
}

// ---------------------------------------------------------------------------------------------------
// The throw and the move

void TutorialGameLogic::DefaultDiceAction(float dt) {
    // The overlay of the throw's lesson goes once the throw has started.
    if (TutorialDice().IsThrowStarted()) {
        if (ITutorialOverlay* overlay = Overlay()) overlay->Hide();
    }
    GameLogicBase::UpdateDiceAction(dt);
}

void TutorialGameLogic::UpdateDiceAction(float dt) {
    // A row that handles the current step replaces the normal behaviour entirely; the default runs
    // only when none did.
    if (RunRow(Handler::DiceAction, dt)) return;
    DefaultDiceAction(dt);
}

void TutorialGameLogic::ThrowDice() {
    if (RunRow(Handler::ThrowDice, 0.0f)) return;
    // Needs the dice reply to have arrived, as it is read without a check. A fortune variant of 0
    // becomes false and any other value true.
    Dice().Throw(m_diceReply->dice1, m_diceReply->dice2, m_diceReply->fortuneFace, m_diceReply->variant != 0);
    m_status = EGameStatus::DiceThrowing;
    if (!LocalTurn()) UI().hideWait();
}

void TutorialGameLogic::UpdateDiceThrowing(float dt) {
    // Nothing goes on until the board has hidden itself, so neither a script row nor the dice
    // event can cut off the throw's show.
    if (Dice().GetThrowState() != IDiceBoard::kHidden) return;
    if (RunRow(Handler::DiceThrowing, dt)) return;
    DiceEventOccur();
}

void TutorialGameLogic::UpdateDiceEvent(float dt) {
    if (RunRow(Handler::DiceEvent, dt)) return;
    GameLogicBase::UpdateDiceEvent(dt);
}

void TutorialGameLogic::UpdateMoving(float dt) {
    // Asks for a row without running it, because a scripted move must first do the walk's own work
    // and wait for the landing.
    if (!HasRow(Handler::Moving)) {
        GameLogicBase::UpdateMoving(dt);
        return;
    }
    // The walk shows its tribute and ground on the way; the row runs once the piece has stopped.
    CheckInterest();
    BoundingGround();
    // Checked after the tribute and ground updates, which have to run in each frame of the walk
    // and not just the last one.
    if (Pieces().GetStatus(m_currentPlayer) != IGamePieces::kLanded) return;
    RunRow(Handler::Moving, dt);
}

// ---------------------------------------------------------------------------------------------------
// Cell actions and events

void TutorialGameLogic::WaitCellAction() {
    if (RunRow(Handler::Arrival, 0.0f)) return;
    GameLogicBase::WaitCellAction();
}

// Opens the meeting with an owned fortress. At XLarge size, with another seat as owner, both
// controllers are sent into a general duel; otherwise the player on the move is asked to pay or
// fight.
void TutorialGameLogic::WaitBattleAction() {
    m_artificeEvent.Clear();
    m_presentationStep = kNothingStarted;
    const GameFortressData* fortress = CurrentFortress();
    auto current = CurrentPlayerLogic();
    // Without a fortress or a controller there is nobody to ask, and the match just moves on to
    // the CellAction state.
    if (fortress == nullptr || current == nullptr) {
        m_status = EGameStatus::CellAction;
        return;
    }
    const int owner = fortress->GetOwnerPlayerIndex();
    if (fortress->GetSize() == EFortressSize::XLarge) {
        auto defender = GetPlayerLogic(owner);
        if (defender != nullptr && owner != m_currentPlayer) {
            UI().updatePlayer(true);
            FillOffenceInfo();
            m_targetPlayer = owner;
            // Set before the controllers are told to choose, because the general choice reads this
            // state.
            if (m_step == 123) SetPresentationState(5);
            const PlayerLogic::Action duel(EAction::ChooseGeneral, m_currentPlayer, owner,
                                           fortress->GetFortressID(), EBattle::ManToMan);
            // Attacker and defender get the same action, so each side chooses its general from the
            // same duel data.
            current->Progress(duel);
            defender->Progress(duel);
            Session().SetPanelRefresh(false);
            // The wait message is only for a duel between two other seats; a local player on
            // either side has a choice to make.
            if (!IsLocalPlayer(m_currentPlayer) && !IsLocalPlayer(owner))
                UI().showWait(IInGameUI::kWaitBattle);
            m_status = EGameStatus::CellAction;
            return;
        }
        engine::logWarning("tutorial: the duel's fortress %d has no defending seat",
                           fortress->GetFortressID());
    }
    current->Progress(PlayerLogic::Action(EAction::PayOrFight));
    if (!LocalTurn()) UI().showWait(IInGameUI::kWaitBattle);
    m_status = EGameStatus::CellAction;
}

void TutorialGameLogic::UpdateCellAction(float dt) {
    if (RunRow(Handler::CellAction, dt)) return;
    GameLogicBase::UpdateCellAction(dt);
}

void TutorialGameLogic::CellEventOccur() {
    auto current = CurrentPlayerLogic();
    const PlayerLogic::Result result = current != nullptr ? current->GetResult() : PlayerLogic::Result();
    // Only sieges and duels can be scripted here; every other result keeps the base handling,
    // which also sets its own state.
    if (result.kind != EResult::SiegeResult && result.kind != EResult::DuelResult) {
        GameLogicBase::CellEventOccur();
        return;
    }
    // The result is stored and marked as not applied before the row runs, since the row and the
    // later frames work from these fields.
    m_cellEventResult = result;
    m_cellEventApplied = false;
    if (!RunRow(Handler::EventOccur, 0.0f, result.kind)) {
        if (result.kind == EResult::DuelResult) {
            ShowManToManBattle();
        } else {
            // A siege outside the script's siege steps is resolved without its show.
            ReleasePopUp();
            // No popup was opened, so the wait for one in UpdateCellEvent has to be passed at
            // once.
            m_popUpClosed = true;
        }
    }
    m_status = EGameStatus::CellEvent;
}

void TutorialGameLogic::UpdateCellEvent(float dt) {
    const int kind = m_cellEventResult.kind;
    // The kind of result is part of the row's key, so a step can script its duel and leave other
    // events to the base.
    if (!HasRow(Handler::CellEvent, kind)) {
        GameLogicBase::UpdateCellEvent(dt);
        return;
    }
    CheckCommunicationData(ECommunicator::Players);
    m_artificeEvent.Update(dt);
    // A delay of 0.5 with frames of 0.2 goes 0.3, 0.1, -0.1 and returns each time; the fourth
    // frame sets it to 0 and goes on.
    if (m_resultDelay > 0.0f) {
        m_resultDelay -= dt;
        return;
    }
    m_resultDelay = 0.0f;
    // The row runs only after the show's popup has closed. Replies and the artifice event are
    // updated above this line, so they do not wait for it.
    if (!m_popUpClosed) return;
    RunRow(Handler::CellEvent, dt, kind);
}

void TutorialGameLogic::UpdateCameraAction(float dt) {
    if (RunRow(Handler::CameraAction, dt)) return;
    CheckBankruptcy(false);
}

void TutorialGameLogic::UpdateBankruptcyChecking(float /*dt*/) {
    // Holds back while a popup is open. False means the check comes at the end of a turn and not
    // on arrival at a cell.
    if (m_popUpClosed) CheckGameFinish(false);
}

// ---------------------------------------------------------------------------------------------------
// The winner check and the end

void TutorialGameLogic::ShowGameResultEvent() {
    ReleasePopUp();
    m_popUpClosed = false;
    HoldPopUp(UIs() != nullptr ? UIs()->ShowGameResultEvent() : nullptr);
}

// Decides between going on and ending. With no winner, true leads to the battle action on the cell
// and false to the next turn; steps 111 and 154 end the match even without a winner.
void TutorialGameLogic::CheckGameFinish(bool arrived) {
    m_winners.clear();
    Match().CheckGameWinner(&m_winners);
    const bool lastStep = m_step == 111 || m_step == 154;
    if (m_winners.empty() && !lastStep) {
        if (arrived) {
            WaitBattleAction();
        } else {
            ReadyForNext();
        }
        return;
    }
    // Only these steps show the end event. In other cases the popup is marked as closed so that
    // the next state does not wait for it.
    if (m_step == 30 || m_step == 79 || lastStep) {
        ShowGameResultEvent();
    } else {
        m_popUpClosed = true;
    }
    if (GameCommunicator* communicator = Communicator()) communicator->WaitForGameFinish();
    m_replyWait = 0.0f;
    m_status = EGameStatus::CheckGameFinish;
}

void TutorialGameLogic::UpdateCheckGameFinish(float dt) {
    if (RunRow(Handler::CheckFinish, dt)) return;
    GameLogicBase::UpdateCheckGameFinish(dt);
}

// Starts the closing sequence that UpdateEnd drives: quick login, then the tutorial's completion
// request, then the way back to the lobby.
void TutorialGameLogic::Finish() {
    ReleasePopUp();
    m_popUpClosed = false;
    if (ITutorialOverlay* overlay = Overlay()) overlay->Finish();
    m_status = EGameStatus::End;
    RequestQuickLogin();
    m_endStep = kEndLogin;
}

void TutorialGameLogic::RequestQuickLogin() {
    // An existing lobby connection is dropped before the new login is asked for.
    if (OnlineServices::Account()->IsLobbyConnected()) OnlineServices::Platform()->DisconnectToLobbyServer();
    if (UIs() != nullptr) UIs()->StartSpinner();
    m_ticket = Service().QuickLogin(TextManager::Instance()->GetLanguageCodeToString());
    // Each new request starts its own waiting time, so the seconds a former one used up do not
    // count against it.
    m_ticketWait = 0.0f;
}

void TutorialGameLogic::RequestCompleteTutorial() {
    // The service gets the tutorial's number counted from 1000: game id 1002 is sent as 2.
    m_ticket = Service().RequestTutorialClear(Session().GetGameId() - 1000);
    m_ticketWait = 0.0f;
    if (UIs() != nullptr) UIs()->StartSpinner();
}

void TutorialGameLogic::AskRetryRequest() {
    // UpdateEnd may ask in several frames; an open question is kept and its observer is not added
    // again.
    if (m_question != nullptr) return;
    engine::NotificationCenter::getInstance().addObserver(this, &TutorialGameLogic::DoNotificationNoticePopUp,
                                                          kCompleteNotification);
    m_question = UIs() != nullptr ? UIs()->ShowNotice(kRetryNotice, "ui_notice_common_title",
                                                      "ui_notice_disconnect_server_ask", true)
                                  : nullptr;
    ++m_questionsShown;
    if (ModeSession() != nullptr) ModeSession()->SetTutorialExitAsked(true);
    if (m_question == nullptr) {
        // Without a dialog there is nobody to ask: the tutorial is left as after a declined question.
        engine::NotificationCenter::getInstance().removeObserver(this, kCompleteNotification);
        m_leaveTo = 3;
    }
}

void TutorialGameLogic::DoNotificationNoticePopUp(engine::Ref* payload) {
    // An answer without an open question is ignored. The handle is then dropped, which lets
    // UpdateEnd run again.
    if (m_question == nullptr) return;
    const int answer = PayloadCode(payload);
    m_question.reset();
    engine::NotificationCenter::getInstance().removeObserver(this, kCompleteNotification);
    if (answer == 1) {
        if (ModeSession() != nullptr) ModeSession()->SetTutorialExitAsked(false);
        // A yes starts over from the login even if only the completion request failed, so both
        // requests are made again.
        RequestQuickLogin();
        m_endStep = kEndLogin;
        return;
    }
    // A no, or a payload that is not a number, only notes the exit; Update leaves on its next
    // frame.
    m_leaveTo = 3;
}

void TutorialGameLogic::UpdateEnd(float dt) {
    if (m_endStep != kEndLogin && m_endStep != kEndComplete) return;
    // While the question is open the failed ticket must not be looked at again, as it would ask
    // once more in each frame.
    if (m_question != nullptr) return;
    const int state = Service().GetTicketState(m_ticket);
    if (state == ISinglePlayService::Pending) {
        m_ticketWait += dt;
        // Once the time is up the code falls through with the state still pending, which the test
        // below treats like a failure.
        if (m_ticketWait < kReplyWaitSeconds) return;
        engine::logWarning("tutorial: no reply to request %d after %.0f s; taken as failed", m_ticket,
                           static_cast<double>(kReplyWaitSeconds));
    }
    if (UIs() != nullptr) UIs()->StopSpinner();
    if (state != ISinglePlayService::Succeeded) {
        AskRetryRequest();
        return;
    }
    // The same ticket field serves both requests. A successful login replaces it with the
    // completion request, and only the success of that one goes past this block.
    if (m_endStep == kEndLogin) {
        RequestCompleteTutorial();
        m_endStep = kEndComplete;
        return;
    }
    // Recorded: the way back to the lobby.
    if (ITutorialOverlay* overlay = Overlay()) overlay->Finish();
    ChangeTutorialStatus(kNoStep);
    StoryModeManager* story = StoryModeManager::Instance();
    // Set before the session is ended, as this is the last point where the rules prepare what
    // comes after the match.
    story->m_lobbyPageStage = 0;
    IGameSession& session = Session();
    if (story->GetUpdateMessage()) session.SetAfterMatchDestination(4);
    engine::NotificationCenter::getInstance().removeObserver(this, kSkipNotification);
    m_observing = false;
    // Clear resets the rules before the session's calls below; the session was taken as a local
    // reference above, so they do not go through this object.
    Clear();
    m_status = EGameStatus::Idle;
    // The session may drop this logic while it ends the match: nothing is touched after these calls.
    session.DisconnectToGameServer();
    session.EndGame();
    session.ChangeScene(1, true);
}
