// The first half of a turn: preparing the throw (or skipping the turn), showing the thrown dice,
// the fortune event, the move along the path with the tribute, salary and ground effects on the way,
// and the arrival.
#include <algorithm>

#include "Common/Classes/Data/DataCalculator.h"
#include "Common/Classes/Game/Logic/GameLogicBase.h"
#include "Common/Classes/Game/Logic/Map/MapLogic.h"
#include "Common/Classes/Game/State/GameTableSource.h"
#include "Common/Classes/Game/State/WritableGameDataAccessor.h"
#include "Common/Classes/Util/Formatting.h"
#include "Engine/Base/Log.h"

using engine::Vec2;

namespace {

// Shop id CheckInterest compares against; a passed cell that has this id and no fortress record
// pays out the salary.
constexpr int kRecruitingShop = 3;
constexpr int kPassOutLabelEffect = 9;

// Takes percent as a change on top of the full value, so 20 requests 120 percent and -50 requests
// 50 percent. Chained calls compound, because each one works on the previous result.
int PercentOf(int value, int percent) {
    return DataCalculator::Data.GetValueFromPercent(value, 100 + percent);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// The throw

void GameLogicBase::WaitDiceAction() {
    // Opens the turn of m_currentPlayer. A seat with a pass-out count left is sent to PassOutTime
    // and never throws; otherwise the piece is readied and the status becomes DiceAction, where
    // UpdateDiceAction waits for the reply.
    const int player = m_currentPlayer;
    const bool local = IsLocalPlayer(player);
    if (local) Camera().MoveToTop(0.3f);
    Match().GetGameStatus().SetTurnStarted(true);
    // The event is read before this method clears anything, so an extra throw in round 1 neither
    // repeats the two speeches nor overwrites m_firstCell with a later position.
    if (Match().GetGameStatus().GetRound() == 1 && !m_diceEvent.IsOneMore()) {
        ShowPlayerSpeaking(player, ELordPassiveKind::PropertyBonus, 0.0f);
        ShowPlayerSpeaking(player, ELordPassiveKind::RandomProperty, 0.0f);
        m_firstCell = Pieces().getCurCellTileCoord(player);
    }
    // UpdateDiceAction takes a non-null reply as the throw that has arrived. A reply left from the
    // previous turn would be thrown at once, so it has to go before the status changes.
    m_diceReply.reset();
    Dice().Clear();
    UI().SetTurn(player, true);

    const GamePlayerData* seat = Match().GetPlayerData(player);
    if (seat != nullptr && seat->GetPassOutCount() > 0) {
        // PassOutTime puts the current count on its label, so the count is lowered only
        // afterwards; the other way round the label would already show the reduced number.
        PassOutTime();
        Writer().DecreasePassOutCount(player);
        // A skipped turn never reaches DiceEventOccur, where the event is normally cleared, so an
        // old event has to be dropped here.
        m_diceEvent.Clear();
        return;
    }
    if (!local) UI().showWait(IInGameUI::kWaitNone);
    Pieces().ReadyPlayer(player);
    Pieces().WaitingDicePlayer(player);
    Pieces().RefreshPlayerOrder(Pieces().getTileCoord(player), false);
    // Only the local player sees the cells ahead numbered. The label is the distance from the
    // piece, hence n + 1: the first cell of the path reads 1, not 0. Move hides the numbers again.
    if (local && Board() != nullptr) {
        const std::vector<Vec2> ahead = Board()->movePath(Pieces().getTileCoord(player),
                                                          Pieces().getPrevTileCoord(player), MAP_DICE_COUNT);
        for (std::size_t n = 0; n < ahead.size(); ++n)
            Board()->viewMapDiceCount(ahead[n], static_cast<int>(n) + 1);
    }
    if (auto current = CurrentPlayerLogic())
        current->Progress(PlayerLogic::Action(PlayerLogic::EAction::Throw));
    m_status = EGameStatus::DiceAction;
}

// Shows the skipped turn and starts the countdown that UpdatePassOut runs. It changes no count
// itself; WaitDiceAction does that after the call. Without seat data the label falls back to 0.
void GameLogicBase::PassOutTime() {
    const int player = m_currentPlayer;
    const GamePlayerData* seat = Match().GetPlayerData(player);
    m_timer = FINISHWARNING_PLUSETIME;
    Effects().PlayWithLabel(kPassOutLabelEffect, IntToString(seat != nullptr ? seat->GetPassOutCount() : 0),
                            Pieces().getPosition(player));
    Pieces().SadPlayer(player);
    m_status = EGameStatus::PassOut;
}

// Runs the remaining time down by the frame time and then leaves the turn through CheckGameFinish,
// so a skipped turn has no move and no arrival.
void GameLogicBase::UpdatePassOut(float dt) {
    m_timer -= dt;
    if (m_timer <= 0.0f) CheckGameFinish(false);
}

// Polled while the throw is awaited. The head of the queue is only peeked at, and is popped here
// just for a cancel. The reply is tested a second time at the end, so one that comes in during
// this very update is thrown without waiting for the next.
void GameLogicBase::UpdateDiceAction(float /*dt*/) {
    if (m_diceReply == nullptr) {
        const ReplyDataQueue::_ELEMENT head = m_queue.First();
        if (head.kind == EReply::Cancel) {
            // The rules refused the throw (a seat without a piece, say): the turn ends.
            engine::logWarning("rules: the throw of seat %d was refused; the turn ends", m_currentPlayer);
            m_queue.Pop();
            CheckGameFinish(false);
            return;
        }
        if (!DropStaleControllerReply()) CheckCommunicationData(ECommunicator::Logic);
    }
    if (m_diceReply != nullptr) ThrowDice();
}

// Hands the faces from the reply to the dice board, so the result is already fixed before the dice
// are shown. The waiting sign put up for a remote player in WaitDiceAction comes down here.
void GameLogicBase::ThrowDice() {
    Dice().Throw(m_diceReply->dice1, m_diceReply->dice2, m_diceReply->fortuneFace, m_diceReply->variant != 0);
    // Laps are only parked here. FinishMove writes them once the piece has landed, and
    // m_lapsPending makes sure that happens a single time even if an event adds another move.
    if (m_diceReply->laps != 0) {
        m_laps = m_diceReply->laps;
        m_lapsPending = true;
    }
    m_status = EGameStatus::DiceThrowing;
    if (!IsLocalPlayer(m_currentPlayer)) UI().hideWait();
}

// The dice board drives its own display; the turn goes on only when it reports the dice as hidden.
void GameLogicBase::UpdateDiceThrowing(float /*dt*/) {
    if (Dice().GetThrowState() == IDiceBoard::kHidden) DiceEventOccur();
}

// Replaces the previous throw's event with the one in the reply, where a fortuneFace of 0 means
// there is none. The status becomes DiceEvent in either case, and UpdateDiceEvent passes straight
// on to Move if nothing is showing.
void GameLogicBase::DiceEventOccur() {
    m_diceEvent.Clear();
    const int player = m_currentPlayer;
    if (m_diceReply != nullptr && m_diceReply->fortuneFace != 0) {
        const GamePlayerData* seat = Match().GetPlayerData(player);
        m_diceEvent.Obtain(seat != nullptr ? seat->GetDiceID() : 0, m_diceReply->fortuneFace,
                           m_diceReply->fortuneCard, m_diceReply->fortuneTarget, m_diceReply->fortuneValue);
        if (m_diceEvent.CheckEvent()) {
            m_diceEvent.Occur(player);
            // A misfortune whose value is -1 is announced with the IgnoreMisfortune passive; other
            // misfortunes get no speech here.
            if (m_diceEvent.IsMisfortune() && m_diceReply->fortuneValue == -1) {
                ShowPlayerSpeaking(player, ELordPassiveKind::IgnoreMisfortune, 0.0f);
            } else if (m_diceEvent.IsGoodfortune()) {
                const int effect = m_diceEvent.GetCardEffect();
                if (effect == DiceEvent::kMilitary) {
                    ShowPlayerSpeaking(player, ELordPassiveKind::DiceMilitary, 0.0f);
                } else if (effect == DiceEvent::kHp) {
                    ShowPlayerSpeaking(player, ELordPassiveKind::IncreaseHealthDiceFortune, 0.0f);
                }
            }
        }
    }
    m_status = EGameStatus::DiceEvent;
}

// The state is read again after Update, so the move starts in the same frame in which the event
// stops showing.
void GameLogicBase::UpdateDiceEvent(float dt) {
    if (m_diceEvent.GetState() == DiceEvent::kShowing) m_diceEvent.Update(dt);
    if (m_diceEvent.GetState() != DiceEvent::kShowing) Move();
}

// ---------------------------------------------------------------------------------------------------
// The move

void GameLogicBase::Move() {
    const int player = m_currentPlayer;
    MapLogic* board = Board();
    if (board != nullptr) board->hideMapDiceCount();
    // Extra steps may be negative, so the sum is kept from dropping below zero: 4 + 3 with -2
    // gives 5, while 1 + 1 with -3 gives 0. The number matters only when the path has to be built
    // here.
    const int steps = std::max(0, Dice().GetDice1() + Dice().GetDice2() + m_diceEvent.GetExtraSteps());
    const Vec2 start = Pieces().getCurCellTileCoord(player);
    std::vector<Vec2> path = m_diceReply != nullptr ? m_diceReply->path : std::vector<Vec2>{};
    if (board != nullptr) {
        // The path from the reply is used whole or not at all: a single cell off the board
        // discards it. An empty path, whether discarded or never sent, is then rebuilt from the
        // step count.
        const bool onBoard = std::all_of(path.begin(), path.end(),
                                         [board](const Vec2& cell) { return board->isPathCell(cell); });
        if (!onBoard) {
            engine::logWarning("rules: the throw's path leaves the board; the piece walks its steps instead");
            path.clear();
        }
        if (path.empty())
            path = board->movePath(Pieces().getTileCoord(player), Pieces().getPrevTileCoord(player), steps);
    }
    // With no path the piece stays put, so the start cell also serves as the arrival cell.
    const Vec2 last = path.empty() ? start : path.back();
    Pieces().MoveBy(path, board != nullptr ? board->getCellDirection(last) : 0, 0);
    // The arrival fortress has to be known before the total is computed, because GetTribute adds
    // the last-interest bonus only for the fortress stored in m_lastInterestFortress.
    FillArrivalOwnFortress(last);
    CalculateTotalInterest(path);
    m_groundCell = start;
    m_groundIndex = 0;
    // The ground path begins with the start cell, while the interest path does not. The cell at
    // interest index i is therefore at ground index i + 1, and BoundingGround depends on that
    // offset.
    m_groundPath.assign(1, start);
    m_groundPath.insert(m_groundPath.end(), path.begin(), path.end());
    m_status = EGameStatus::Moving;
    if (AvailablePreCellAction()) {
        m_preCellAction = true;
        WaitCellAction();
    }
}

// Starts a further move within the same turn, along a path the caller supplies. It sets up the
// same tracking as Move but does no board check on the path. The path is taken by value, so
// dropping m_diceReply further down cannot empty it.
void GameLogicBase::MoveByEvent(int nextArtifice, std::vector<Vec2> path) {
    const int player = m_currentPlayer;
    MapLogic* board = Board();
    m_nextArtificeIndex = nextArtifice;
    if (auto current = CurrentPlayerLogic()) current->Clear();
    const Vec2 start = Pieces().getCurCellTileCoord(player);
    const Vec2 last = path.empty() ? start : path.back();
    FillArrivalOwnFortress(last);
    CalculateTotalInterest(path);
    m_groundCell = start;
    m_groundIndex = 0;
    m_groundPath.assign(1, start);
    m_groundPath.insert(m_groundPath.end(), path.begin(), path.end());
    Pieces().SetIsMatengPassive(player, false);
    const GamePlayerData* seat = Match().GetPlayerData(player);
    // The run passive shows only when the path is longer than one full round: on a board of 24
    // cells, 25 steps switch it on and 24 do not. BoundingGround then leaves footprints until
    // FinishMove resets the flag.
    if (seat != nullptr && seat->GetLordData().GetPassiveType() == ELordPassiveKind::IncreaseRunLap &&
        board != nullptr && static_cast<int>(path.size()) > board->getPathLength()) {
        Pieces().SetIsMatengPassive(player, true);
    }
    m_diceReply.reset();
    Pieces().MoveBy(path, board != nullptr ? board->getCellDirection(last) : 0, 0);
    m_status = EGameStatus::Moving;
    if (AvailablePreCellAction()) {
        m_preCellAction = true;
        WaitCellAction();
    }
}

// ---------------------------------------------------------------------------------------------------
// Tribute and salary

void GameLogicBase::FillArrivalOwnFortress(const Vec2& cell) {
    m_lastInterestFortress = 0;
    if (Board() == nullptr) return;
    const int id = Board()->getFortressIDForCharacter(cell);
    const GameFortressData* fortress = Match().GetFortressData(id);
    if (fortress != nullptr && fortress->GetOwnerPlayerIndex() == m_currentPlayer)
        m_lastInterestFortress = id;
}

// Full tribute of one fortress for the current player. The event, lord and arrival bonuses
// compound in that order: with 20, 10 and 50 the requests are 120 percent of the base, 110 percent
// of that, then 150 percent of that. An unknown fortress yields 0.
int GameLogicBase::GetTribute(int fortress) const {
    const GameFortressData* record = Match().GetFortressData(fortress);
    if (record == nullptr) return 0;
    int tribute = record->GetTributeMilitary();
    if (m_diceEvent.GetTributePercent() != 0) tribute = PercentOf(tribute, m_diceEvent.GetTributePercent());
    const GamePlayerData* seat = Match().GetPlayerData(m_currentPlayer);
    if (seat == nullptr) return tribute;
    const int bonus = seat->GetLordData().GetInterestBonus();
    if (bonus != 0) tribute = PercentOf(tribute, bonus);
    if (fortress == m_lastInterestFortress) {
        const int last = seat->GetLordData().GetLastInterestBonus();
        if (last != 0) tribute = PercentOf(tribute, last);
    }
    return tribute;
}

// The tribute before bonuses, used only to split the number shown in CheckInterest. A misfortune
// still lowers it, but a good-fortune percentage is left out and so counts towards the bonus part.
int GameLogicBase::GetPureTribute(int fortress) const {
    const GameFortressData* record = Match().GetFortressData(fortress);
    if (record == nullptr) return 0;
    int tribute = record->GetTributeMilitaryWithoutLordStatBonus();
    if (m_diceEvent.IsMisfortune() && m_diceEvent.GetTributePercent() != 0)
        tribute = PercentOf(tribute, m_diceEvent.GetTributePercent());
    return tribute;
}

// Adds up the tribute of the whole path before the piece has walked it. CheckInterest later only
// shows the parts, and FinishMove books the total once. An own fortress that occurs twice on a
// long path is counted twice.
void GameLogicBase::CalculateTotalInterest(const std::vector<Vec2>& path) {
    m_totalTribute = 0;
    m_interestCell = Pieces().getCurCellTileCoord(m_currentPlayer);
    m_interestPath.clear();
    // -1 means no path cell has been passed yet, so the search in CheckInterest starts at index 0.
    m_interestIndex = -1;
    m_interestSpoken = false;
    for (const Vec2& cell : path) {
        m_interestPath.push_back(cell);
        if (Board() == nullptr) continue;
        const int id = Board()->getFortressIDForCharacter(cell);
        const GameFortressData* fortress = Match().GetFortressData(id);
        if (fortress == nullptr || fortress->GetOwnerPlayerIndex() != m_currentPlayer) continue;
        const int tribute = GetTribute(id);
        m_totalTribute += tribute;
        DumpTribute(id, tribute);
    }
}

// Runs on every update but acts only when the piece has entered another cell. It shows the tribute
// effects for the cells passed since the last call and pays the salary on the way.
void GameLogicBase::CheckInterest() {
    const int player = m_currentPlayer;
    const Vec2 cell = Pieces().getCurCellTileCoord(player);
    if (cell == m_interestCell || Board() == nullptr) return;
    int newEnd = m_interestIndex;
    // Searching only beyond the last index lets a path cross the same cell again on a later lap.
    // If the cell is not found, newEnd stays put and the next loop does nothing.
    for (int i = m_interestIndex + 1; i < static_cast<int>(m_interestPath.size()); ++i) {
        if (m_interestPath[static_cast<std::size_t>(i)] == cell) {
            newEnd = i;
            break;
        }
    }
    // A slow frame can carry the piece over several cells. With the index at 1 and the piece now
    // at 4, cells 2, 3 and 4 are all handled, so no salary is lost.
    for (int i = m_interestIndex + 1; i <= newEnd; ++i) {
        const Vec2& passed = m_interestPath[static_cast<std::size_t>(i)];
        const int id = Board()->getFortressIDForCharacter(passed);
        const GameFortressData* fortress = Match().GetFortressData(id);
        if (fortress != nullptr) {
            if (fortress->GetOwnerPlayerIndex() != player) continue;
            if (!m_interestSpoken) {
                m_interestSpoken = true;
                ShowPlayerSpeaking(player, ELordPassiveKind::InterestBonus, 0.0f);
            }
            const int pure = GetPureTribute(id);
            const int tribute = GetTribute(id);
            Effects().PlayAcquireSoldier(Board()->logicTilePosFromTileCoord(Board()->getTilePos(id)), pure,
                                         tribute - pure, UI().GetPlayerUiPos(player));
        } else if (Board()->getShopIDForCharacter(passed) == kRecruitingShop) {
            GetSalary(Board()->getStartPosition());
        }
    }
    m_interestIndex = newEnd;
    m_interestCell = cell;
}

// Unlike the tribute, the salary is booked at once, during the move. Without the battle table it
// is 0.
void GameLogicBase::GetSalary(const Vec2& position) {
    const int player = m_currentPlayer;
    const GamePlayerData* seat = Match().GetPlayerData(player);
    if (seat == nullptr) return;
    const IGameTableSource* tables = Match().Tables();
    const _BATTLE_VARS_DATA* vars = tables != nullptr ? tables->GetBattleVars() : nullptr;
    int salary = vars != nullptr ? vars->lapSalary : 0;
    // Integer division drops the fraction: 1050 with a bonus of 15 gives 1050 + 157 = 1207.
    // Doubling comes afterwards, so the bonus is doubled too, making 2414.
    salary += salary * seat->GetLordData().GetRecruitingBonus() / 100;
    if (seat->HasDoubleLapBonus()) {
        // The item is used up by this one payment; the next salary is single again unless the flag
        // is set anew.
        Writer().SetDoubleLapBonus(false, player);
        UI().SetUseGameItem(*seat, IInGameUI::kItemDoubleLap);
        salary *= 2;
    }
    Writer().AddPlayerMilitary(player, salary, EMilitaryCause::Salary);
    Effects().PlaySalarySoldier(position, salary);
    ShowPlayerSpeaking(player, ELordPassiveKind::RecruitingBonus, 0.0f);
}

// Plays the ground effect on the cells the piece has left. The cell it now stands on is excluded
// and gets its turn when the piece moves on.
void GameLogicBase::BoundingGround() {
    const Vec2 cell = Pieces().getCurCellTileCoord(m_currentPlayer);
    if (cell == m_groundCell || Board() == nullptr) return;
    int found = -1;
    // Starts from the index CheckInterest has just updated, which keeps the search from matching
    // an earlier lap. At interest index 4 it starts at ground index 4 and finds the current cell
    // at 5.
    for (int i = std::max(0, m_interestIndex); i < static_cast<int>(m_groundPath.size()); ++i) {
        if (m_groundPath[static_cast<std::size_t>(i)] == cell) {
            found = i;
            break;
        }
    }
    if (found < 0) return;
    const bool footprints = Pieces().GetIsMatengPassive(m_currentPlayer);
    for (int i = m_groundIndex; i < found; ++i) {
        const Vec2& passed = m_groundPath[static_cast<std::size_t>(i)];
        Board()->SetGoundBounding(passed);
        if (!footprints) continue;
        const int direction = Board()->GetPathDirection(passed);
        if (direction != 4)
            Effects().PlayAvatarFootEffect(Board()->logicTilePosFromTileCoord(passed), direction);
    }
    m_groundIndex = found;
    m_groundCell = cell;
}

// CheckInterest has to run before BoundingGround, which uses its index. Both run before the
// landing test, so the final cell is still processed in the frame in which the piece lands.
void GameLogicBase::UpdateMoving(float /*dt*/) {
    const int player = m_currentPlayer;
    CheckInterest();
    BoundingGround();
    if (Pieces().GetStatus(player) != IGamePieces::kLanded) return;
    FinishMove();
}

// Settles what the move has gathered, laps first and then tribute, and ends the piece's move
// before CheckPlayerConfliction takes over the arrival. Moves from a throw and from an event both
// end here.
void GameLogicBase::FinishMove() {
    const int player = m_currentPlayer;
    Pieces().SetIsMatengPassive(player, false);
    if (m_lapsPending) {
        m_lapsPending = false;
        ShowPlayerSpeaking(player, ELordPassiveKind::IncreaseRunLap, 0.0f);
        Writer().UpdatePlayerRunLapResult(player, m_laps);
        m_laps = 0;
    }
    if (m_lastInterestFortress != 0 && Board() != nullptr &&
        Board()->getFortressIDForCharacter(Pieces().getCurCellTileCoord(player)) == m_lastInterestFortress) {
        ShowPlayerSpeaking(player, ELordPassiveKind::LastInterestBonus, 0.0f);
    }
    Writer().AddPlayerMilitary(player, m_totalTribute, EMilitaryCause::Tribute);
    if (Board() != nullptr) Board()->hideWarpClickEffect();
    Pieces().TurnEnd(player);
    CheckPlayerConfliction();
}

// Adds one trace line for each own fortress CalculateTotalInterest counts, written when the total
// is computed and not when the piece passes.
void GameLogicBase::DumpTribute(int fortress, int tribute) {
    MatchTrace& trace = TributeTrace();
    trace.Append(FormatPrintf("Index %d : Turn(%d), OwnerPlayer(%d), Fortress(%d), TributeMilitary(%d)\n",
                              trace.NextIndex(), Match().GetGameStatus().GetRound(), m_currentPlayer,
                              fortress, tribute));
}
