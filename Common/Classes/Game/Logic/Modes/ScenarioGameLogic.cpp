// The scenario rules: opening, warnings, the turn limit, the deed counters and the end of the match.
// The winning conditions are in ScenarioWinning.cpp.
#include "Common/Classes/Game/Logic/Modes/ScenarioGameLogic.h"

#include <algorithm>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Game/Logic/AIPlayerLogic.h"
#include "Common/Classes/Game/Logic/Map/MapLogic.h"
#include "Common/Classes/Game/Logic/Modes/SingleMatchControllers.h"
#include "Common/Classes/Game/State/GameTableSource.h"
#include "Common/Classes/Game/State/WritableGameDataAccessor.h"
#include "Common/Classes/Game/UI/OnlineServices.h"
#include "Common/Classes/Manager/StoryModeManager.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Util/Formatting.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/NotificationCenter.h"
#include "Engine/Base/Value.h"

using engine::Vec2;
using EResult = PlayerLogic::EResult;
using EWinning = GamePlayingData::EWinning;

namespace {

// Start registers the observer under this name and LeaveMatch removes it under the same one, so
// the two must stay in step.
constexpr const char* kNoticeNotification = "NoticePopUpUI";
// The index plus one is the casino level that CellEventOccur records, so 10000 stands for level 2.
// A prize that is not in the list leaves the level as it was.
constexpr int kCasinoPrizes[3] = {5000, 10000, 20000};

std::string Text(const char* key) {
    return TextManager::Instance()->GetText(key);
}

// Returns -1 for a null payload, for a payload that is not a String, and for text with no leading
// number. Trailing text is ignored, so "1x" reads as 1.
int PayloadCode(const engine::Ref* payload) {
    const auto* text = dynamic_cast<const engine::String*>(payload);
    if (text == nullptr) return -1;
    char* end = nullptr;
    const long value = std::strtol(text->getCString(), &end, 10);
    return end == text->getCString() ? -1 : static_cast<int>(value);
}

}  // namespace

// The output is reset before the lookup, so a missing table or an unknown id returns false and
// leaves a default stage behind, not the previous one.
bool ScenarioStage::FromTables(int stageId, ScenarioStage* out) {
    *out = ScenarioStage();
    const auto* stages = DataManager::Instance()->GetTable<SingleScenarioData>("singlescenario");
    if (stages == nullptr) return false;
    for (const auto& row : stages->GetContainer()) {
        if (row->id != stageId) continue;
        out->turnLimit = row->turnLimit;
        // The table counts policies from 1 and the controllers from 0, so a row value of 1 becomes
        // 0. A row value of 0 becomes -1, which MakePlayerLogic passes through ClampLevel.
        out->aiPolicy = row->aiPolicy - 1;
        for (int slot = 0; slot < 3; ++slot) {
            out->slots[slot].kind = row->winningCondition[slot];
            out->slots[slot].target = row->winningValue[slot];
        }
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------------
// Life cycle

ScenarioGameLogic::ScenarioGameLogic(_GAMEOBJECT_SET* set, SingleMatchServices services)
    : GameLogicBase(set), m_services(std::move(services)) {}

ScenarioGameLogic::~ScenarioGameLogic() {
    m_startingStates.clear();
    m_lastController.reset();
    m_startingFortresses.clear();
}

// The override flag makes Clear skip the table lookup. Clear does not lower the flag, so a stage
// set here survives repeated resets.
void ScenarioGameLogic::SetStage(const ScenarioStage& stage) {
    m_stage = stage;
    m_stageOverride = true;
}

// A service handed in through the constructor takes precedence over the global one. The finish
// steps reach the service through here, so one object answers both the requests and the ticket
// polls.
ISinglePlayService& ScenarioGameLogic::Service() const {
    return m_services.service != nullptr ? *m_services.service : *OnlineServices::SinglePlay();
}

void ScenarioGameLogic::Destroy() {
    m_observingExit = false;
    GameLogicBase::Destroy();
}

// Resets the state of one match. LeaveMatch runs it too, before the session ends. The finish
// history is left alone here and emptied in Start, so it can still be read after the match was
// left.
void ScenarioGameLogic::Clear() {
    GameLogicBase::Clear();
    m_artificeShopVisits = 0;
    m_duels = 0;
    m_casinoLevel = 0;
    m_scenarioLaps = 0;
    m_startingFortresses.clear();
    m_startingStates.clear();
    m_lapStartPending = true;
    m_winningKind = EWinningType::None;
    m_leaver = 0;
    m_finishStep = kFinishIdle;
    // The id must be read before the lookup below. It also goes to the popups and to the reward
    // request.
    m_stageId = Session().GetGameId();
    if (!m_stageOverride && !ScenarioStage::FromTables(m_stageId, &m_stage))
        engine::logWarning("scenario: no stage row %d; the default conditions apply", m_stageId);
    m_counts.fill(0);
    m_requirementPhase = 0;
    m_diceHintOffered = false;
    m_turnLimitReached = false;
    m_question.reset();
    m_ticket = 0;
    m_ticketWait = 0.0f;
    m_ending = false;
    m_endingWait = 0.0f;
    m_exitRequested = false;
    m_spinning = false;
}

void ScenarioGameLogic::Start() {
    GameLogicBase::Start();
    m_finishHistory.clear();
    GameStatus& status = Match().GetGameStatus();
    // CheckTurn adds the limit and the extra turns to get the last round, so the extra turns must
    // start at 0 or an earlier extension would lengthen this match.
    status.SetTurnLimit(m_stage.turnLimit);
    status.SetExtraTurns(0);
    // The flag keeps a second Start from registering the observer twice, which would deliver each
    // dialog answer twice. LeaveMatch lowers it together with the removal.
    if (!m_observingExit) {
        engine::NotificationCenter::getInstance().addObserver(
            this, &ScenarioGameLogic::doNotificationInEndGame, kNoticeNotification);
        m_observingExit = true;
    }
}

void ScenarioGameLogic::Update(float dt) {
    if (m_exitRequested) {
        // Left here, not in the dialog's notification: the session drops the rules as it ends the match,
        // and the frame's caller keeps them alive meanwhile.
        m_exitRequested = false;
        // The request is used up even if LeaveAsLost declines because the match is already ending.
        // The base update is skipped for this frame.
        LeaveAsLost();
        return;
    }
    GameLogicBase::Update(dt);
}

void ScenarioGameLogic::MakePlayerLogic() {
    // A person's seat plays by hand (never automatically); the computers play the stage's policy.
    m_players = MakeSingleMatchControllers(Match(), m_maker, m_objects, m_artificeEvent,
                                           AIPlayerLogic::ClampLevel(m_stage.aiPolicy),
                                           [this](bool fight) { EndPreWaitBattleAction(fight); });
    m_lastController = m_players.empty() ? nullptr : m_players.back();
}

bool ScenarioGameLogic::AvailablePreCellAction() {
    // The local player by player index, whatever the game type and the automatic-play setting.
    return IsLocalPlayer(m_currentPlayer);
}

int ScenarioGameLogic::LocalPlayer() const {
    return Match().GetLocalUserId();
}

// ---------------------------------------------------------------------------------------------------
// The opening

void ScenarioGameLogic::WinningRequirement() {
    // Phase 0 waits for the conditions popup and phase 1 for the arrows over the important
    // fortresses. UpdateWinningRequirement moves between them.
    m_requirementPhase = 0;
    ShowWinningRequirement();
    m_status = EGameStatus::WinningRequirement;
}

// Paints the fortresses from their table rows, collects the names for the popup and records the
// fortresses that seated players own at the start. The records are only appended here, so they
// rely on Clear having emptied them; UpdateOpening writes them into the match later.
void ScenarioGameLogic::ShowWinningRequirement() {
    std::vector<std::string> names;
    bool first = true;
    const IGameTableSource* tables = Match().Tables();
    for (const auto& entry : Match().GetFortressDataMap()) {
        const int id = entry.first;
        const _FORTRESS_DATA* row = tables != nullptr ? tables->GetFortress(id) : nullptr;
        if (row == nullptr) continue;
        // The clamped size is also the index into soldiersNeeded below: an initialSize of 7
        // becomes 3 and takes soldiersNeeded[3]. Without the clamp a bad row could read outside
        // the array.
        const int size = std::clamp(row->initialSize, 0, 3);
        if (Board() != nullptr) Board()->changeFortressColor(id, row->color, size, first);
        first = false;
        // A fortress without a colour is still painted, but it is neither named in the popup nor
        // given an owner.
        if (row->color == EPlayerColor::None) continue;
        names.push_back(row->name);
        for (int player : Match().GetGameStatus().GetTurnOrder()) {
            const GamePlayerData* seat = Match().GetPlayerData(player);
            // The owner is found by comparing colours. If no seat in the turn order has the
            // fortress's colour, its name is still listed but no starting state is made.
            if (seat == nullptr || seat->GetColor() != row->color) continue;
            m_startingFortresses.push_back(id);
            ReconnectFortressState state;
            state.fortressId = id;
            state.owner = player;
            state.soldiers = row->soldiersNeeded[size];
            m_startingStates.push_back(state);
        }
    }
    HoldModePopUp(UIs() != nullptr
                      ? UIs()->ShowWinningCondition(true, kRequirementSeconds, m_stageId, true, names, true)
                      : nullptr);
    m_presentationStep = kResultShown;
}

void ScenarioGameLogic::UpdateWinningRequirement(float dt) {
    // Nothing moves on until the popup is closed. After that, a stage with an important-fortress
    // slot takes the arrow phase and the others go straight to the opening.
    if (m_requirementPhase == 0) {
        if (!m_popUpClosed) return;
        ReleasePopUp();
        const bool important =
            std::any_of(std::begin(m_stage.slots), std::end(m_stage.slots),
                        [](const WinningSlot& slot) { return slot.kind == EWinningType::ImportantFortress; });
        if (!important) {
            ShowOpening();
            return;
        }
        m_requirementPhase = 1;
        m_timer = kArrowSeconds;
        if (Board() != nullptr) {
            for (const auto& entry : Match().GetFortressDataMap()) {
                if (!entry.second.IsImportant()) continue;
                const Vec2 tile = Board()->getTilePos(entry.first);
                // A fortress without a tile on the board gets no arrow.
                if (!MapLogic::IsNoCell(tile)) Board()->viewArrowEffect(tile);
            }
        }
        return;
    }
    m_timer -= dt;
    // The arrows stay until the timer drops below zero, and they are hidden before the opening so
    // that they do not remain on the board during play.
    if (m_timer >= 0.0f) return;
    if (Board() != nullptr) Board()->hideArrowEffect();
    ShowOpening();
}

void ScenarioGameLogic::ShowOpening() {
    // The lobby connection is dropped before play starts. UpdateCheckGameFinish does the same when
    // a bought extension sends the match back into play.
    OnlineServices::Platform()->DisconnectToLobbyServer();
    ShowDecideTurn();
    m_status = EGameStatus::Opening;
}

void ScenarioGameLogic::UpdateOpening(float /*dt*/) {
    if (!m_popUpClosed) return;
    ReleasePopUp();
    WaitDiceAction();
    Pieces().SetVisible(true);
    // The starting fortresses go in through the writer's reconnect path, as if a match with these
    // owners and soldiers were being resumed. With no recorded state the write is skipped.
    if (!m_startingStates.empty()) Writer().UpdateDataFromReconnectInfo({}, m_startingStates, true);
    if (Board() != nullptr) {
        for (const GamePlayingData::_GAMELIBRARYDATA& library : Match().GetLibraryDataContainer()) {
            Board()->changeLibraryValueByIndex(library.cell, library.kind, library.amount, library.kind,
                                               library.amount, 3, 0);
        }
    }
    m_presentationStep = kNothingStarted;
}

// ---------------------------------------------------------------------------------------------------
// The throw and the move

void ScenarioGameLogic::WaitDiceAction() {
    if (IsLocalPlayer(m_currentPlayer)) {
        Camera().MoveToTop(0.3f);
        // Offered once a match: a hint that could not be shown is not asked for at every throw.
        if (!m_diceHintOffered && UIs() != nullptr && !UIs()->IsLoadingDiceDone(m_stageId)) {
            m_diceHintOffered = true;
            HoldModePopUp(UIs()->ShowLoadingDice(m_stageId));
            m_status = EGameStatus::DicePresentation;
            return;
        }
    }
    GameLogicBase::WaitDiceAction();
}

void ScenarioGameLogic::UpdateDicePresentation(float /*dt*/) {
    if (!m_popUpClosed) return;
    ReleasePopUp();
    WaitDiceAction();
}

void ScenarioGameLogic::Move() {
    const int player = m_currentPlayer;
    const bool local = IsLocalPlayer(player);
    // The cell is taken before the base moves the piece. Since only Clear raises the flag again,
    // the start of the local player's first move stays the lap mark for the whole match.
    if (local && m_lapStartPending) {
        m_lapStartCell = Pieces().getCurCellTileCoord(player);
        m_lapStartPending = false;
    }
    GameLogicBase::Move();
    // Laps are counted for the local player alone. With lap mark S and a path S, A, B, S, index 0
    // is the cell the move left from and is skipped, while index 3 adds one lap.
    if (!local) return;
    // The move's cells follow its start cell in the ground path.
    for (std::size_t i = 1; i < m_groundPath.size(); ++i)
        if (m_groundPath[i] == m_lapStartCell) ++m_scenarioLaps;
}

void ScenarioGameLogic::WaitCellAction() {
    const int player = m_currentPlayer;
    // Counted on the arrival (a move does not start the shop's action early).
    if (!m_preCellAction && IsLocalPlayer(player) && Board() != nullptr) {
        const Vec2 tile = Pieces().getTileCoord(player);
        // The shop is looked up only if no fortress belongs to the tile, so a fortress cell never
        // adds a shop visit.
        if (Match().GetFortressData(Board()->getFortressIDForCharacter(tile)) == nullptr &&
            Board()->getShopIDForCharacter(tile) == kArtificeShop)
            ++m_artificeShopVisits;
    }
    GameLogicBase::WaitCellAction();
}

// A casino result is handled completely here and does not reach the base method. Other results go
// to the base, with duels counted on the way. The result is copied first, so the tax test at the
// end does not depend on what the base call does to the controller.
void ScenarioGameLogic::CellEventOccur() {
    auto current = CurrentPlayerLogic();
    const PlayerLogic::Result result = current != nullptr ? current->GetResult() : PlayerLogic::Result();
    const int player = m_currentPlayer;
    const bool local = IsLocalPlayer(player);
    if (result.kind == EResult::Casino) {
        m_cellEventResult = result;
        m_cellEventApplied = false;
        const int prize = result.value1;
        // A local player's prize starts the action script and is not taken here. Another player's
        // prize, or a prize of 0, is passed to TakeCasino at once.
        if (prize != 0 && local) {
            ShowActionScript();
            // The best level of the match is kept: 20000 followed by 5000 leaves level 3.
            for (int level = 1; level <= 3; ++level)
                if (prize == kCasinoPrizes[level - 1]) m_casinoLevel = std::max(m_casinoLevel, level);
        } else {
            Pieces().TakeCasino(player, prize);
        }
        if (prize > 0) ShowPlayerSpeaking(player, ELordPassiveKind::CasinoBonus, 0.0f);
        // The casino's own popup belonged to the controller: nothing of the rules' is waited for.
        m_popUpClosed = true;
        m_status = EGameStatus::CellEvent;
        return;
    }
    if (result.kind == EResult::DuelResult) ++m_duels;
    GameLogicBase::CellEventOccur();
    // Just the low byte of value1 is tested, so 0x200 shows the script and 0x201 does not.
    if (result.kind == EResult::TaxPaid && (result.value1 & 0xFF) == 0) ShowActionScript();
}

// ---------------------------------------------------------------------------------------------------
// Warnings and the turn limit

int ScenarioGameLogic::CheckTurn() {
    // Returns 0 when five rounds are left counting the current one, 1 in the last round and 2 for
    // no warning. With a limit of 20 and no extra turns, round 16 gives 0 and round 20 gives 1.
    const GameStatus& status = Match().GetGameStatus();
    if (!Match().IsNewRound()) return 2;
    const int last = status.GetTurnLimit() + status.GetExtraTurns();
    if (status.GetRound() == last - 4) return 0;
    if (status.GetRound() == last) return 1;
    return 2;
}

void ScenarioGameLogic::GameFinishWarning() {
    // Warnings are queued here and shown one at a time by ShowGameFinishWaring. If nothing is
    // queued, the throw follows directly.
    m_finishWarnings.clear();
    const int turn = CheckTurn();
    if (turn != 2) m_finishWarnings.emplace_back(turn, EWinning::Turn);
    // The zone chance's answer is not used: the near-two check relies on the warning it records.
    Match().CheckWinningChance(EWinning::NearThreeFortress);
    const int player = Match().CheckWinningChance(EWinning::NearTwoFortress);
    if (player != 0) {
        const GamePlayerData* previous = Match().GetPlayerDataFromOrder(Match().GetPreviousOrder());
        if (previous != nullptr && previous->GetPlayerIndex() != 0) {
            // When the player who moved just before is the one near two zones, that warning
            // replaces the turn warning. If it is another player, both stay queued with the turn
            // warning first.
            if (player == previous->GetPlayerIndex()) m_finishWarnings.clear();
            m_finishWarnings.emplace_back(player, EWinning::NearTwoFortress);
        }
    }
    if (ShowGameFinishWaring()) {
        m_status = EGameStatus::GameFinishWarning;
    } else {
        WaitDiceAction();
    }
}

bool ScenarioGameLogic::ShowGameFinishWaring() {
    // False means the queue is empty. True means a warning was taken from it and the timer was
    // started.
    if (m_finishWarnings.empty()) return false;
    const std::pair<int, int> warning = m_finishWarnings.front();
    m_finishWarnings.pop_front();
    m_timer = FINISHWARNING_TIME;
    if (warning.second == EWinning::Turn) {
        // The first value is CheckTurn's answer, turned into the number of rounds left: 1 stays 1,
        // and 0 becomes 5.
        UI().showAlarm(EWinning::Turn, Match().GetCurrentLeadPlayer(0), warning.first == 1 ? 1 : 5, true, 0);
        return true;
    }
    if (warning.second == EWinning::NearTwoFortress) {
        const GamePlayerData* seat = Match().GetPlayerData(warning.first);
        const std::vector<int> list = seat != nullptr && Board() != nullptr
                                          ? Board()->getNearTwoFortress(seat->GetColor())
                                          : std::vector<int>{};
        // The list is read from the board at this moment and may be empty. Then no alarm shows,
        // but the method still returns true and the timer runs.
        if (!list.empty()) {
            NearTwoFortressCellEffect(list);
            UI().showAlarm(EWinning::NearTwoFortress, warning.first, 2, true, 1);
        }
    }
    return true;
}

// Besides answering, this raises m_turnLimitReached, which ReadyForNext reads after its base call.
// The step set here is a passing one: ReadyForNext replaces it through StartLogin.
bool ScenarioGameLogic::CheckWinnerFromTurn() {
    m_winners.clear();
    if (GetWinnerFromTurn(&m_winners) == 0) return false;
    m_winningKind = EWinningType::Turn;
    SetFinishStep(kFinishRewardWait);
    m_turnLimitReached = true;
    return true;
}

// The flag is lowered first, so after the base call it tells whether the turn limit was reached
// during that very call. If so, the match does not go on: a login starts, which leads to the offer
// of more rounds.
void ScenarioGameLogic::ReadyForNext() {
    m_turnLimitReached = false;
    GameLogicBase::ReadyForNext();
    if (!m_turnLimitReached) return;
    m_turnLimitReached = false;
    StartLogin(kFinishTurnLogin);
    Service().ClearReward();
    // Set last, over whatever status the base call left, so that UpdateCheckGameFinish runs the
    // finish steps.
    m_status = EGameStatus::CheckGameFinish;
}

// ---------------------------------------------------------------------------------------------------
// The winner check

void ScenarioGameLogic::CheckGameFinish(bool arrived) {
    m_winners.clear();
    m_winningKind = CheckGameWinner(&m_winners);
    if (m_winners.empty()) {
        m_winningKind = EWinningType::None;
        CheckFirstWinningCondition(
            std::vector<WinningSlot>(std::begin(m_stage.slots), std::end(m_stage.slots)));
        // With no winner the match goes on. An arrival still has its cell to deal with, so it
        // continues there and does not pass to the next turn.
        if (!arrived) {
            ReadyForNext();
            return;
        }
        ContinueAfterArrival();
        return;
    }
    if (m_winners.front() == LocalPlayer() || m_winningKind != EWinningType::Bankruptcy) {
        ShowGameResultEvent();
    } else {
        ReleasePopUp();
        // No result event is shown when the local player did not win a match decided by
        // bankruptcy. The first finish step waits for a closed popup, so the flag is raised by
        // hand or that step would never pass.
        m_popUpClosed = true;
    }
    SetFinishStep(kFinishLogin);
    m_status = EGameStatus::CheckGameFinish;
}

// ---------------------------------------------------------------------------------------------------
// The end of the match

void ScenarioGameLogic::HoldModePopUp(std::shared_ptr<IMatchPopUp> popUp) {
    ReleasePopUp();
    // Lowered before the new popup is held, so a close reported while it is being held is not
    // overwritten.
    m_popUpClosed = false;
    HoldPopUp(std::move(popUp));
}

void ScenarioGameLogic::ShowGameResultEvent() {
    HoldModePopUp(UIs() != nullptr ? UIs()->ShowGameResultEvent() : nullptr);
}

void ScenarioGameLogic::AskRetry() {
    // The question is kept beside the held popup because the finish steps read its answer after it
    // has closed. It stays null without a UI, which counts as declining.
    m_question = UIs() != nullptr
                     ? UIs()->ShowQuestion(Text("ui_popup_notice_title"), Text("ui_notice_leave_fail"), true)
                     : nullptr;
    HoldModePopUp(m_question);
    m_presentationStep = kResultShown;
}

void ScenarioGameLogic::ShowAddTurn() {
    // The text comes from the patchable table: the checked formatter takes it as the format.
    const std::string text = FormatString(Text("scenario_answer_addturn"), Service().GetGold());
    m_question = UIs() != nullptr ? UIs()->ShowQuestion(Text("ui_popup_notice_title"), text, true) : nullptr;
    HoldModePopUp(m_question);
    m_presentationStep = kResultShown;
}

void ScenarioGameLogic::ShowAddTurnFail() {
    // An alert has no answer to read, so the old question is dropped; the step that follows waits
    // for the close alone.
    m_question.reset();
    HoldModePopUp(UIs() != nullptr
                      ? UIs()->ShowAlertText(Text("scenario_answer_addturn_fail"), kAddTurnFailSeconds)
                      : nullptr);
}

// Finish steps are changed through here so that the history records them in order. Clear sets the
// step directly and leaves no entry.
void ScenarioGameLogic::SetFinishStep(int step) {
    m_finishStep = step;
    m_finishHistory.push_back(step);
}

void ScenarioGameLogic::StartSpinner() {
    // The flag keeps starts and stops paired, so consecutive requests can each call this while the
    // UI gets a single start.
    if (m_spinning || UIs() == nullptr) return;
    m_spinning = true;
    UIs()->StartSpinner();
}

void ScenarioGameLogic::StopSpinner() {
    if (!m_spinning) return;
    m_spinning = false;
    if (UIs() != nullptr) UIs()->StopSpinner();
}

// The next step decides which wait branch polls the ticket: kFinishLoginWait for a decided match,
// kFinishTurnLogin for the turn limit. The wait time is shared by the requests and must restart
// with each new ticket.
void ScenarioGameLogic::StartLogin(int nextStep) {
    StartSpinner();
    m_ticket = Service().QuickLogin(TextManager::Instance()->GetLanguageCodeToString());
    m_ticketWait = 0.0f;
    SetFinishStep(nextStep);
}

void ScenarioGameLogic::RequestReward() {
    StartSpinner();
    // The running time is cut to a whole number, so 93.8 is sent as 93.
    m_ticket = Service().GetSingleReward(m_stageId, static_cast<int>(GetRunningTime()),
                                         Match().GetGameStatus().GetRound());
    m_ticketWait = 0.0f;
    SetFinishStep(kFinishRewardWait);
}

void ScenarioGameLogic::RequestRewardOrEnd() {
    const bool won = !m_winners.empty() && m_winners.front() == LocalPlayer();
    // A loss still earns a reward unless it came from bankruptcy or from leaving.
    const bool deserved =
        won || (m_winningKind != EWinningType::Bankruptcy && m_winningKind != EWinningType::Left);
    // The daily limit is exclusive: with a limit of 5, a reward is requested after 4 plays today
    // but not after 5.
    if (deserved && Service().GetScenarioPlaysToday() < Service().GetDailyScenarioLimit()) {
        RequestReward();
        return;
    }
    EndFinishSteps();
}

void ScenarioGameLogic::EndLostByTurnLimit() {
    // A stage lost by the round limit earns nothing: no reward is asked. The finish record asked for
    // when the limit was reached is the one the result waits for.
    m_winningKind = EWinningType::Turn;
    // This step is only passed through. EndFinishSteps sets idle right after it, so no ticket is
    // polled for it.
    SetFinishStep(kFinishRewardWait);
    EndFinishSteps();
}

// Closes the finish steps and waits for the finish record. If the reply is already held, the
// result follows at once; otherwise m_ending makes UpdateCheckGameFinish wait for it.
void ScenarioGameLogic::EndFinishSteps() {
    StopSpinner();
    SetFinishStep(kFinishIdle);
    m_ending = true;
    m_endingWait = 0.0f;
    CheckCommunicationData(ECommunicator::Logic);
    if (m_finishReply != nullptr) {
        // Lowered before Finish so that the waiting branch does not finish the match a second
        // time.
        m_ending = false;
        Finish();
    }
}

// Returns false while the request is open; ok is written only when the result is true. A wait that
// reaches kReplyWaitSeconds counts as a failure, as does a settled state other than Succeeded.
bool ScenarioGameLogic::TicketSettled(int ticket, float dt, bool* ok) {
    const int state = Service().GetTicketState(ticket);
    if (state == ISinglePlayService::Pending) {
        m_ticketWait += dt;
        if (m_ticketWait < kReplyWaitSeconds) return false;
        engine::logWarning("scenario: no reply to request %d after %.0f s; taken as failed", ticket,
                           static_cast<double>(kReplyWaitSeconds));
        *ok = false;
        return true;
    }
    *ok = state == ISinglePlayService::Succeeded;
    return true;
}

void ScenarioGameLogic::UpdateCheckGameFinish(float dt) {
    // Replies left over for the controllers are dropped first, then the rules' own replies are
    // read.
    DropStaleControllerReply();
    CheckCommunicationData(ECommunicator::Logic);
    // This must come before the switch. The step is idle while ending, and the default branch
    // would call EndFinishSteps every frame and restart the wait.
    if (m_ending) {
        if (m_finishReply == nullptr) {
            m_endingWait += dt;
            if (m_endingWait < kReplyWaitSeconds) return;
            engine::logWarning("scenario: no finish reply after %.0f s; the result shows without it",
                               static_cast<double>(kReplyWaitSeconds));
        }
        m_ending = false;
        Finish();
        return;
    }
    GameCommunicator* communicator = Communicator();
    bool ok = false;
    // A question that could not be shown reads as declined: the way out.
    auto declined = [this]() {
        // The answer is read before the popup is released and the question dropped. Afterwards a
        // missing question would read as declined.
        const bool cancel = m_question == nullptr || m_question->IsCancelled();
        ReleasePopUp();
        m_question.reset();
        m_presentationStep = kNothingStarted;
        return cancel;
    };
    // A decided match runs login, login wait, reward wait and end. The turn limit runs login, the
    // offer of rounds and the extension wait, then returns to play. A failed login or reward
    // request leads to a retry question, whose answer repeats the request or takes the way out.
    switch (m_finishStep) {
        case kFinishLogin:
            if (!m_popUpClosed) return;
            ReleasePopUp();
            StartLogin(kFinishLoginWait);
            if (communicator != nullptr) communicator->WaitForGameFinish();
            Service().ClearReward();
            return;
        case kFinishLoginWait:
            if (!TicketSettled(m_ticket, dt, &ok)) return;
            if (ok) {
                // The spinner is left running here: a reward request keeps using it, and
                // EndFinishSteps stops it otherwise.
                RequestRewardOrEnd();
                return;
            }
            StopSpinner();
            AskRetry();
            SetFinishStep(kFinishLoginRetry);
            return;
        case kFinishLoginRetry:
            if (!m_popUpClosed) return;
            if (declined()) {
                // Declining after a failed login leaves the match at once, with no result popup
                // and no review information.
                ScenarioGameEnd();
                return;
            }
            StartLogin(kFinishLoginWait);
            if (communicator != nullptr) communicator->WaitForGameFinish();
            return;
        case kFinishRewardWait:
            if (!TicketSettled(m_ticket, dt, &ok)) return;
            StopSpinner();
            if (ok) {
                EndFinishSteps();
                return;
            }
            AskRetry();
            SetFinishStep(kFinishRewardRetry);
            return;
        case kFinishRewardRetry:
            // The question's answer is read: a retry of the request, or the end without the reward.
            if (!m_popUpClosed) return;
            if (declined()) {
                // Declining here gives up the reward only; the result is still shown.
                EndFinishSteps();
                return;
            }
            RequestReward();
            return;
        case kFinishTurnLogin:
            if (!TicketSettled(m_ticket, dt, &ok)) return;
            StopSpinner();
            if (ok) {
                ShowAddTurn();
                SetFinishStep(kFinishAddTurn);
                return;
            }
            AskRetry();
            SetFinishStep(kFinishTurnRetry);
            return;
        case kFinishTurnRetry:
            if (!m_popUpClosed) return;
            if (declined()) {
                EndLostByTurnLimit();
                return;
            }
            StartLogin(kFinishTurnLogin);
            if (communicator != nullptr) communicator->WaitForGameFinish();
            return;
        case kFinishAddTurn:
            if (!m_popUpClosed) return;
            if (declined()) {
                EndLostByTurnLimit();
                return;
            }
            // The price is compared before the request is sent. Gold equal to the price is enough.
            if (Service().GetGold() < Service().GetExtensionPrice()) {
                ShowAddTurnFail();
                SetFinishStep(kFinishExtendFail);
                return;
            }
            StartSpinner();
            m_ticket = Service().RetrySingle();
            m_ticketWait = 0.0f;
            SetFinishStep(kFinishExtendWait);
            return;
        case kFinishExtendWait:
            if (!TicketSettled(m_ticket, dt, &ok)) return;
            StopSpinner();
            if (!ok) {
                // Refused or lost: the match ends as lost by the turn limit.
                ShowAddTurnFail();
                SetFinishStep(kFinishExtendFail);
                return;
            }
            {
                GameStatus& status = Match().GetGameStatus();
                // Extensions add up. CheckTurn uses the new sum, so its warnings come again near
                // the new last round.
                status.SetExtraTurns(status.GetExtraTurns() + kExtraRounds);
            }
            // The decision is undone before play resumes. Next has to move the status on, because
            // another pass through this method with the idle step would end the match.
            SetFinishStep(kFinishIdle);
            m_winners.clear();
            m_winningKind = EWinningType::None;
            // The finish record asked for at the limit belongs to the match that did not end.
            m_finishReply.reset();
            m_systemMessageBlocked = false;
            OnlineServices::Platform()->DisconnectToLobbyServer();
            Next();
            return;
        case kFinishExtendFail:
            if (!m_popUpClosed) return;
            ReleasePopUp();
            EndLostByTurnLimit();
            return;
        case kFinishUnused:
            if (m_popUpClosed) SetFinishStep(kFinishIdle);
            return;
        default:
            // Decided, with no step left to run: the result follows.
            EndFinishSteps();
            return;
    }
}

// The match counts as won when the local player is first in m_winners. UpdateEnd waits for this
// popup to close before it leaves the match.
void ScenarioGameLogic::ShowResult() {
    ReleasePopUp();
    m_presentationStep = kMatchPopUpShown;
    m_popUpClosed = false;
    const bool won = !m_winners.empty() && m_winners.front() == LocalPlayer();
    HoldModePopUp(UIs() != nullptr ? UIs()->ShowGameResultSingle(m_winningKind, m_stageId, won) : nullptr);
    m_systemMessageBlocked = true;
}

void ScenarioGameLogic::UpdateEnd(float /*dt*/) {
    // A pending cube holds the match open even after the result popup has closed.
    if (!m_popUpClosed || Session().IsCubePending()) return;
    ReleasePopUp();
    StopSpinner();
    LeaveMatch(true);
}

void ScenarioGameLogic::LeaveAsLost() {
    // A match that is ending or idle is left as it is; otherwise a late exit would replace a
    // result already decided.
    if (m_status == EGameStatus::CheckGameFinish || m_status == EGameStatus::End ||
        m_status == EGameStatus::Idle)
        return;  // the match is ending already
    const int local = LocalPlayer();
    m_winners.clear();
    Match().FillPlayersRanking(local, &m_winners);
    // The local player is moved to the end of the ranking. If it reads 2, 1, 3 and the local
    // player is 1, the winners become 2, 3, 1.
    m_winners.erase(std::remove(m_winners.begin(), m_winners.end(), local), m_winners.end());
    m_winners.push_back(local);
    m_winningKind = EWinningType::Left;
    m_leaver = local;
    // Lowered so that a later dialog's notification is not taken as an answer to the exit
    // question.
    if (ISingleMatchSession* session = ModeSession()) session->SetScenarioExitAsked(false);
    // What the rules held open (a question, a popup of theirs) goes; the controllers' own replies that
    // still arrive are dropped by the finish steps.
    m_question.reset();
    ReleasePopUp();
    // The first finish step waits for a closed popup, and none is open now.
    m_popUpClosed = true;
    m_presentationStep = kNothingStarted;
    SetFinishStep(kFinishLogin);
    m_status = EGameStatus::CheckGameFinish;
}

// The way out without a result popup. Callers must return right after it, since LeaveMatch may
// cost them this object.
void ScenarioGameLogic::ScenarioGameEnd() {
    StopSpinner();
    LeaveMatch(false);
}

// The order matters: the observer goes first so that no notification arrives while leaving, and
// the session is fetched before Clear resets the rules. Review information is set before the
// session ends the match.
void ScenarioGameLogic::LeaveMatch(bool review) {
    engine::NotificationCenter::getInstance().removeObserver(this, kNoticeNotification);
    m_observingExit = false;
    StoryModeManager::Instance()->m_lobbyPageStage = 0;
    IGameSession& session = Session();
    Clear();
    m_status = EGameStatus::Idle;
    if (review) session.SetReviewInfo();
    // The session may drop this logic while it ends the match: nothing is touched after these calls.
    session.DisconnectToGameServer();
    session.EndGame();
    session.ChangeScene(1, true);
}

void ScenarioGameLogic::doNotificationInEndGame(engine::Ref* payload) {
    // Only the answer to the exit question counts: any other dialog's OK must not leave the match.
    ISingleMatchSession* session = ModeSession();
    if (session == nullptr || !session->IsScenarioExitAsked()) return;
    const int answer = PayloadCode(payload);
    // The question stays open, so the player's real answer is still accepted when it comes.
    if (answer == 0) return;  // the dialog was shown
    if (answer == 1) {
        // Only a mark is set here; the next Update carries out the exit.
        m_exitRequested = true;
        return;
    }
    // Any other code closes the question and the match goes on. That includes -1, which
    // PayloadCode gives for a payload it cannot read.
    session->SetScenarioExitAsked(false);
}
