// The winner checks after an arrival result and at the end of every turn, the warnings shown before a
// throw, the first-time alarms, the result popup and the way back to the lobby.
#include "Common/Classes/Data/DataCalculator.h"
#include "Common/Classes/Game/Logic/GameLogicBase.h"
#include "Common/Classes/Game/Logic/Map/MapLogic.h"
#include "Common/Classes/Game/State/WritableGameDataAccessor.h"
#include "Common/Classes/Manager/StoryModeManager.h"
#include "Common/Classes/Util/Formatting.h"
#include "Engine/Base/Log.h"

using engine::Vec2;
using EAction = PlayerLogic::EAction;
using EWinning = GamePlayingData::EWinning;

namespace {

// The scenario winning kinds the alarms know.
constexpr int kScenarioImportantFortress = 2;
constexpr int kScenarioXLargeFortress = 7;
constexpr int kScenarioGatheredSoldiers = 11;
// An exclusive upper bound: the low-soldier alarm is for 1 to 9999 soldiers. The same number is
// handed to the alarm itself.
constexpr int kLowSoldierLimit = 10000;

// Reads past the end give a value-initialised T, so a list shorter than the ranking yields zeros
// instead of an out-of-range access.
template <typename T>
T At(const std::vector<T>& list, std::size_t index) {
    return index < list.size() ? list[index] : T();
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// The winner check

void GameLogicBase::CheckGameFinish(bool arrived) {
    // The list stays in the member because UpdateCheckGameFinish falls back on it when the finish
    // reply does not come in time.
    m_winners.clear();
    Match().CheckGameWinner(&m_winners);
    if (!m_winners.empty()) {
        if (GameCommunicator* communicator = Communicator()) communicator->WaitForGameFinish();
        // The wait has to start from zero here, since UpdateCheckGameFinish only adds to it and
        // ends the match once it reaches kReplyWaitSeconds.
        m_replyWait = 0.0f;
        m_status = EGameStatus::CheckGameFinish;
        return;
    }
    // Without a winner, the end of a turn passes on to the next one, while an arrival still has
    // its exhaustion event and battle question to go through.
    if (!arrived) {
        ReadyForNext();
        return;
    }
    ContinueAfterArrival();
}

// Picks the next step on the reached cell: the exhaustion event first, then the battle question,
// and the cell action once that question has been asked and answered.
void GameLogicBase::ContinueAfterArrival() {
    auto current = CurrentPlayerLogic();
    const GameFortressData* fortress = CurrentFortress();
    // Whether the mover has no general left, as the throw (or the warp cell) reported it. A move that
    // carries neither (a warp artifice) reports none: the battle step follows as usual.
    bool exhausted = false;
    if (m_diceReply != nullptr) {
        exhausted = m_diceReply->exhausted != 0;
    } else if (current != nullptr && current->GetMapWarpReply() != nullptr) {
        exhausted = current->GetMapWarpReply()->exhausted != 0;
    }
    // The event needs an XLarge fortress under the mover. With m_exhaustionShown set, a later pass
    // skips this branch and reaches the battle step, although the reply still reports exhaustion.
    if (exhausted && !m_exhaustionShown && fortress != nullptr &&
        fortress->GetSize() == EFortressSize::XLarge) {
        WaitExhaustionEvent();
        return;
    }
    // Any one of the three conditions is enough to go to the battle step. The code below can
    // therefore rely on m_fightChosen holding a given answer.
    if (!AvailablePreCellAction() || !m_preBattleAsked || !m_preBattleAnswered) {
        WaitBattleAction();
        return;
    }
    // With no mover or no fortress there is nothing to pay or fight for, so this counts as the end
    // of a turn. Passing false keeps CheckGameFinish from coming back into this method.
    if (current == nullptr || fortress == nullptr) {
        CheckGameFinish(false);
        return;
    }
    // The player logic is put into PayOrFight before the choice is carried out; declining the
    // fight then goes through Cancel.
    current->Progress(PlayerLogic::Action(EAction::PayOrFight));
    if (m_fightChosen) {
        current->SiegeBattleStart(fortress->GetFortressID());
    } else {
        current->Cancel();
    }
    m_status = EGameStatus::CellAction;
    current->SetPreBattle(false);
}

// Refills m_winners, so winners found by an earlier check are gone after this call. A result of 0
// from the match means that the turns decide nothing.
bool GameLogicBase::CheckWinnerFromTurn() {
    m_winners.clear();
    return Match().GetWinnerFromTurn(&m_winners) != 0;
}

// Waits for the finish reply and ends the match with it, or with a locally computed result after
// the time limit. The reply is tested before the time is added, so one present in the last frame
// still wins.
void GameLogicBase::UpdateCheckGameFinish(float dt) {
    DropStaleControllerReply();
    CheckCommunicationData(ECommunicator::Logic);
    if (m_finishReply != nullptr) {
        Finish();
        return;
    }
    m_replyWait += dt;
    if (m_replyWait >= kReplyWaitSeconds) {
        // The end of the match was not confirmed: it ends with the winners found here.
        engine::logWarning("rules: no finish reply after %.0f s; the match ends with the local result",
                           static_cast<double>(kReplyWaitSeconds));
        std::vector<int> ranking;
        const int kind = static_cast<int>(Match().CheckGameWinner(&ranking));
        // The fresh check may name nobody; the winners stored by CheckGameFinish then serve as the
        // ranking.
        if (ranking.empty()) ranking = m_winners;
        // The kind is stored one higher because ShowResult takes one off winnerKind before it
        // opens the popup: kind 3 goes in as 4 and is shown as 3.
        m_finishReply = std::make_shared<GameFinishData>(kind + 1, ranking);
        m_systemMessageBlocked = true;
        Finish();
    }
}

// ---------------------------------------------------------------------------------------------------
// Warnings before a throw

void GameLogicBase::GameFinishWarning() {
    // Warnings are queued in a fixed order, which decides what comes first: the fortress kinds in
    // the order of the loop, then the turn warning. A player of 0 means that nobody is close to
    // that kind.
    m_finishWarnings.clear();
    for (EWinning::Type kind :
         {EWinning::ImportantFortress, EWinning::NearThreeFortress, EWinning::XLargeFortress}) {
        const int player = Match().CheckWinningChance(kind);
        if (player != 0) m_finishWarnings.emplace_back(player, kind);
    }
    const int turn = Match().CheckTurn();
    // For the turn kind the first half of the pair holds the result of CheckTurn, not a player. A
    // result of 2 queues nothing.
    if (turn != 2) m_finishWarnings.emplace_back(turn, EWinning::Turn);
    if (ShowGameFinishWaring()) {
        m_status = EGameStatus::GameFinishWarning;
    } else {
        WaitDiceAction();
    }
}

// Takes one warning off the front of the queue and starts its timer. True makes GameFinishWarning
// hold the throw until the timer has run out; false lets it go on to the dice at once.
bool GameLogicBase::ShowGameFinishWaring() {
    if (m_finishWarnings.empty()) return false;
    const std::pair<int, int> warning = m_finishWarnings.front();
    m_finishWarnings.pop_front();
    m_timer = kWarningSeconds;
    const int player = warning.first;
    switch (warning.second) {
        case EWinning::ImportantFortress:
            // The alarm gets one less than the number of important fortresses, so 4 when the match
            // has 5.
            UI().showAlarm(EWinning::ImportantFortress, player, Match().GetImportantFortressCount() - 1, true,
                           1);
            ImportantFortressCellEffect(player);
            break;
        case EWinning::XLargeFortress:
            UI().showAlarm(EWinning::XLargeFortress, player, 4, true, 1);
            XLargeFortressCellEffect();
            break;
        case EWinning::Turn:
            // As the pair carries no player here, the leading player is looked up for the alarm,
            // and the CheckTurn result selects 1 or 5 as its number.
            UI().showAlarm(EWinning::Turn, Match().GetCurrentLeadPlayer(0), warning.first == 1 ? 1 : 5, true,
                           0);
            break;
        case EWinning::NearTwoFortress: {
            const GamePlayerData* seat = Match().GetPlayerData(player);
            // The board searches by colour, not by player index, so the seat is needed first.
            // Without a seat or a board the list stays empty and neither cells nor alarm are
            // shown.
            const std::vector<int> list = seat != nullptr && Board() != nullptr
                                              ? Board()->getNearTwoFortress(seat->GetColor())
                                              : std::vector<int>{};
            if (!list.empty()) {
                NearTwoFortressCellEffect(list);
                UI().showAlarm(EWinning::NearTwoFortress, player, 2, true, 1);
            }
            break;
        }
        default:
            return false;
    }
    return true;
}

void GameLogicBase::UpdateGameFinishWarning(float dt) {
    // The frame that brings the timer to zero or below still returns; clearing the cells and
    // asking for the dice follow in the next frame.
    if (m_timer > 0.0f) {
        m_timer -= dt;
        return;
    }
    // The flag is set when NearTwoFortressCellEffect has marked at least one tile, so a warning
    // without marked cells leaves the board untouched.
    if (m_cellsHighlighted) {
        m_cellsHighlighted = false;
        if (Board() != nullptr) {
            Board()->hideWarpCellEffect();
            Board()->ResetHighlightCell();
        }
    }
    WaitDiceAction();
}

// Marks the important fortresses the warned player does not hold, unowned ones included: the cells
// still missing for this way of winning.
void GameLogicBase::ImportantFortressCellEffect(int player) {
    std::vector<int> picked;
    for (const auto& entry : Match().GetFortressDataMap()) {
        if (entry.second.IsImportant() && entry.second.GetOwnerPlayerIndex() != player)
            picked.push_back(entry.first);
    }
    NearTwoFortressCellEffect(picked);
}

void GameLogicBase::XLargeFortressCellEffect() {
    std::vector<int> picked;
    for (const auto& entry : Match().GetFortressDataMap()) {
        // Owner index 0 stands for no owner. Held fortresses of size Large are picked whoever owns
        // them; those already XLarge are not.
        if (entry.second.GetSize() == EFortressSize::Large && entry.second.GetOwnerPlayerIndex() != 0)
            picked.push_back(entry.first);
    }
    NearTwoFortressCellEffect(picked);
}

// Shared by all the warnings that mark cells, with fortress ids as input. Ids without a cell on
// the board are skipped, and if none is left the highlight and its flag stay unset.
void GameLogicBase::NearTwoFortressCellEffect(const std::vector<int>& fortresses) {
    if (Board() == nullptr) return;
    std::vector<Vec2> tiles;
    for (int id : fortresses) {
        const Vec2 tile = Board()->getTilePos(id);
        if (MapLogic::IsNoCell(tile)) continue;
        Board()->viewWarpCellEffectByPoint(tile);
        tiles.push_back(tile);
    }
    if (tiles.empty()) return;
    Board()->SetHighlightCell(tiles);
    m_cellsHighlighted = true;
}

// ---------------------------------------------------------------------------------------------------
// First alarms

void GameLogicBase::CheckFirstWinningCondition() {
    m_firstAlarms.clear();
    for (const auto& entry : Match().GetPlayerDataMap()) {
        const GamePlayerData& seat = entry.second;
        if (seat.IsBankruptcy()) continue;
        const int colour = seat.GetColor();
        // The colour is used as an index into the alarm flags, so a seat without a real colour
        // must be left out before the cast.
        if (colour < EPlayerColor::Red || colour >= EPlayerColor::None) continue;
        const std::size_t c = static_cast<std::size_t>(colour);
        int important = 0;
        int xlarge = 0;
        for (int id : seat.GetFortressList()) {
            const GameFortressData* fortress = Match().GetFortressData(id);
            if (fortress == nullptr) continue;
            if (fortress->IsImportant()) ++important;
            if (fortress->GetSize() == EFortressSize::XLarge) ++xlarge;
        }
        // A local list keeps this check from overwriting m_winners. The important-fortress alarm
        // is held back, with its flag unset, while the match already has a winner.
        std::vector<int> winners;
        if (important > 0 && !m_importantFortressAlarmed[c] &&
            Match().CheckGameWinner(&winners) == EWinning::None) {
            m_importantFortressAlarmed[c] = true;
            m_firstAlarms.emplace_back(entry.first, EWinning::ImportantFortress);
        }
        if (xlarge > 0 && !m_largeFortressAlarmed[c]) {
            m_largeFortressAlarmed[c] = true;
            m_firstAlarms.emplace_back(entry.first, EWinning::XLargeFortress);
        }
        const int soldiers = seat.GetMilitary();
        if (soldiers >= 1 && soldiers < kLowSoldierLimit && !m_lowSoldierAlarmed[c]) {
            m_lowSoldierAlarmed[c] = true;
            // The 5 marks the low-soldier alarm in this queue; FirstWinningShowAlarm tests for the
            // same number.
            m_firstAlarms.emplace_back(entry.first, 5);
        }
    }
}

bool GameLogicBase::FirstWinningShowAlarm() {
    if (m_firstAlarms.empty()) return false;
    m_timer = FINISHWARNING_TIME;
    const std::pair<int, int>& first = m_firstAlarms.front();
    if (first.second != 5) return false;
    UI().showAlarm(5, first.first, 1, true, kLowSoldierLimit);
    return true;
}

// Sets the alarm flags for conditions that already hold, without queuing anything.
// CheckFirstWinningCondition then stays quiet about them and reports just what is newly reached.
void GameLogicBase::RejoinWinningCondition() {
    Match().CheckWinningChance(EWinning::ImportantFortress);
    Match().CheckWinningChance(EWinning::NearThreeFortress);
    Match().CheckWinningChance(EWinning::XLargeFortress);
    for (const auto& entry : Match().GetPlayerDataMap()) {
        const GamePlayerData& seat = entry.second;
        const int colour = seat.GetColor();
        if (colour < EPlayerColor::Red || colour >= EPlayerColor::None) continue;
        const std::size_t c = static_cast<std::size_t>(colour);
        int important = 0;
        int xlarge = 0;
        for (int id : seat.GetFortressList()) {
            const GameFortressData* fortress = Match().GetFortressData(id);
            if (fortress == nullptr) continue;
            if (fortress->IsImportant()) ++important;
            if (fortress->GetSize() == EFortressSize::XLarge) ++xlarge;
        }
        std::vector<int> winners;
        if (important > 0 && Match().CheckGameWinner(&winners) == EWinning::None)
            m_importantFortressAlarmed[c] = true;
        if (xlarge > 0) m_largeFortressAlarmed[c] = true;
        if (seat.GetMilitary() >= 1 && seat.GetMilitary() < kLowSoldierLimit) m_lowSoldierAlarmed[c] = true;
    }
}

// The scenario form looks at the local player alone and at the kinds listed in the slots. Its own
// three flags are single values, not one per colour.
void GameLogicBase::CheckFirstWinningCondition(const std::vector<WinningSlot>& slots) {
    const int player = Match().GetLocalUserId();
    const GamePlayerData* seat = Match().GetPlayerData(player);
    if (seat == nullptr) return;
    const int colour = seat->GetColor();
    // An unknown colour does not end the check: the scenario alarms still work, and just the flags
    // indexed by colour are left alone.
    const bool colourKnown = colour >= EPlayerColor::Red && colour < EPlayerColor::None;
    int important = 0;
    int xlarge = 0;
    for (int id : seat->GetFortressList()) {
        const GameFortressData* fortress = Match().GetFortressData(id);
        if (fortress == nullptr) continue;
        if (fortress->IsImportant()) ++important;
        if (fortress->GetSize() == EFortressSize::XLarge) ++xlarge;
    }
    // One call shows at most one alarm, the first that applies in slot order. Further conditions
    // met in the same call still set their flags, so their alarms are not made up for later.
    bool shown = false;
    for (const WinningSlot& slot : slots) {
        switch (slot.kind) {
            case kScenarioImportantFortress:
                if (important > 0 && !m_scenarioImportantAlarm) {
                    m_scenarioImportantAlarm = true;
                    // Marking the colour as well keeps the general check from queuing the same
                    // condition again.
                    if (colourKnown) m_importantFortressAlarmed[static_cast<std::size_t>(colour)] = true;
                    if (!shown) {
                        UI().showAlarm(EWinning::ImportantFortress, player, 1, false,
                                       Match().GetImportantFortressCount() - 1);
                        shown = true;
                    }
                }
                break;
            case kScenarioXLargeFortress:
                if (xlarge > 0 && !m_scenarioLargeAlarm) {
                    m_scenarioLargeAlarm = true;
                    if (colourKnown) m_largeFortressAlarmed[static_cast<std::size_t>(colour)] = true;
                    if (!shown) {
                        UI().showAlarm(EWinning::XLargeFortress, player, 1, false, slot.target - 1);
                        shown = true;
                    }
                }
                break;
            case kScenarioGatheredSoldiers:
                // The comparison is strict. If 90 percent of a target of 50000 comes to 45000,
                // exactly 45000 soldiers raise nothing, while 46000 raise the alarm with 4000 as
                // the amount still missing.
                if (DataCalculator::Data.GetValueFromPercent(slot.target, 90) < seat->GetTotalMilitary() &&
                    !m_scenarioSoldierAlarm) {
                    m_scenarioSoldierAlarm = true;
                    if (!shown) {
                        UI().showAlarm(6, player, slot.target - seat->GetTotalMilitary(), false, slot.target);
                        shown = true;
                    }
                }
                break;
            default:
                break;
        }
    }
}

// ---------------------------------------------------------------------------------------------------
// The end of the match

void GameLogicBase::Finish() {
    ReleasePopUp();
    m_popUpClosed = false;
    ShowResult();
    m_status = EGameStatus::End;
}

std::vector<RANKLIST> GameLogicBase::MakeRankList() const {
    std::vector<RANKLIST> rows;
    if (m_finishReply == nullptr) return rows;
    const GameFinishData& finish = *m_finishReply;
    const int local = Match().GetLocalUserId();
    for (std::size_t i = 0; i < finish.ranking.size(); ++i) {
        const int player = finish.ranking[i];
        const GamePlayerData* seat = Match().GetPlayerData(player);
        if (seat == nullptr) {
            engine::logWarning("rules: the ranking names seat %d, which is not in the match", player);
            // The rank comes from the position in the ranking, so a skipped seat leaves a gap:
            // with seats 3, 9, 1 and no seat 9, the rows get ranks 1 and 3.
            continue;
        }
        RANKLIST row;
        row.rank = static_cast<int>(i) + 1;
        row.name = seat->GetName();
        row.lord = seat->GetLordData().GetLordID();
        row.colour = seat->GetColor();
        // The lists of the reply run parallel to the ranking, so they are read by position i and
        // not by player index.
        row.firstListValue = At(finish.perPlayer, i);
        row.score = At(finish.scores, i);
        row.coin = At(finish.perPlayerLists[0], i);
        row.secondListValue = At(finish.perPlayerLists[1], i);
        row.cubeB = At(finish.perPlayerLists[2], i);
        row.cubeA = At(finish.perPlayerLists[3], i);
        row.fifthListValue = At(finish.perPlayerLists[4], i);
        row.sixthListFlag = At(finish.perPlayerLists[5], i) != 0;
        row.seventhListValue = At(finish.perPlayerLists[6], i);
        // The account's own value belongs to the local seat's row, found by player index.
        row.ownValue = player == local ? finish.value1 : 0;
        row.clientValue = seat->GetClientValue();
        row.clientText = seat->GetClientText();
        row.player = player;
        rows.push_back(row);
    }
    return rows;
}

void GameLogicBase::ShowResult() {
    ReleasePopUp();
    m_presentationStep = kMatchPopUpShown;
    // Cleared before the new popup opens, so that the closing of an earlier one cannot make
    // UpdateEnd leave the match at once.
    m_popUpClosed = false;
    const std::vector<RANKLIST> rows = MakeRankList();
    // Stands in when there is no reply, so the popup still opens, with no rows and default values.
    const GameFinishData empty;
    const GameFinishData& finish = m_finishReply != nullptr ? *m_finishReply : empty;
    HoldPopUp(PopUps().ShowGameResultMulti(finish.winnerKind - 1, rows, finish.flags[1], finish.byte0,
                                           finish.value2, finish.items, finish.value3, finish.flag3));
    m_systemMessageBlocked = true;
}

// A story stage takes its success from m_stageProgress and sends a name such as story_3; a plain
// multiplayer match counts position 0 as success.
void GameLogicBase::MultiGameEndSendDataEye(int position) {
    if (!m_analyticsPending || Session().GetGameType() != IGameSession::EGameType::Multiplayer) return;
    const int stage = Session().GetStoryChallengeStage();
    if (stage != 0) {
        Session().SendStageEvent(FormatPrintf("story_%d", stage),
                                 StoryModeManager::Instance()->m_stageProgress != 0);
        return;
    }
    Session().SendStageEvent("multi", position == 0);
}

void GameLogicBase::UpdateEnd(float /*dt*/) {
    // Both conditions hold the match on the result screen: the player must have closed the popup,
    // and the session must have no cube pending.
    if (!m_popUpClosed || Session().IsCubePending()) return;
    StoryModeManager* story = StoryModeManager::Instance();
    story->m_lobbyPageStage = 0;
    // Taken once up front, so the closing calls go through this reference and not through a member
    // of an object that may be gone by then.
    IGameSession& session = Session();
    if (story->GetUpdateMessage()) session.SetAfterMatchDestination(4);
    Clear();
    if (session.GetGameType() != IGameSession::EGameType::Tutorial) session.SetReviewInfo();
    ReleasePopUp();
    // The session may drop this logic while it ends the match: nothing is touched after these calls.
    session.DisconnectToGameServer();
    // The order is fixed: the connection is closed first, then the match ends, and the scene
    // changes last.
    session.EndGame();
    session.ChangeScene(1, true);
}
