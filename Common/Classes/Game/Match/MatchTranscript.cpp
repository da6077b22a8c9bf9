/*
 * Writes a running match as lines of text: OnMatchStarted resets the state and prints the heading,
 * state changes, replies and frames then add lines, and OnMatchEnded prints the result and lets go
 * of the match. Replies are described by comparing their fields with the match record, so OnReply
 * has to run before the reply is applied to that record. OnFrame finds what no reply tells, such
 * as landings, bankruptcies and warnings, by comparing the match with what it saw on the frame
 * before. Lines inside a match go through Line, which adds the round and the seat on turn, while
 * headings and results go straight to the stream.
 */
#include "Common/Classes/Game/Match/MatchTranscript.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "Common/Classes/Game/Logic/GameLogicBase.h"
#include "Common/Classes/Game/Logic/Map/BoardReport.h"
#include "Common/Classes/Game/Logic/Map/MapLogic.h"
#include "Common/Classes/Game/Logic/Modes/ScenarioGameLogic.h"
#include "Common/Classes/Game/State/GamePlayingData.h"

namespace {

using EWinning = GamePlayingData::EWinning;

// The place of a player's entry in a list kept in player order, made (with a default value) when missing.
template <typename Value>
std::size_t SeenAt(std::vector<std::pair<int, Value>>& seen, int player) {
    // The search finds the first entry not below the player, which is also where a new one
    // belongs: with entries for 1 and 3, asking for 2 inserts at index 1 and the order holds.
    auto it = std::lower_bound(seen.begin(), seen.end(), player,
                               [](const std::pair<int, Value>& entry, int p) { return entry.first < p; });
    if (it == seen.end() || it->first != player) it = seen.insert(it, {player, Value()});
    // An index is returned because it can be used after the insertion, which may move the vector's
    // elements.
    return static_cast<std::size_t>(it - seen.begin());
}

template <typename Value>
Value& SeenOf(std::vector<std::pair<int, Value>>& seen, int player) {
    // The reference is good only until the next insertion into the same list.
    return seen[SeenAt(seen, player)].second;
}

const char* BattleName(int battle) {
    switch (battle) {
        case EBattle::ManToMan:
            return "duel";
        case EBattle::Normal:
            return "battle";
        case EBattle::Siege:
            return "siege";
        default:
            return "fight";
    }
}

const char* AbilityName(int kind) {
    switch (kind) {
        case 0:
            return "strength";
        case 1:
            return "intellect";
        case 2:
            return "health";
        default:
            // Null tells the caller that the kind is no ability; the library line then says
            // "points" for its first gain and leaves out its second.
            return nullptr;
    }
}

// The warning slots of the state's warning flags and their names.
struct WarningSlot {
    std::size_t slot;
    const char* text;
};
// The slots are indexes into a player's warning flags, and each text has to read on after "holds".
// Flags in slots not listed here produce no line.
const WarningSlot kWarningSlots[] = {
    {1, "one important fortress from winning"},
    {2, "two neighbouring fortresses of three"},
    {3, "four fortresses of the largest size"},
    {7, "an open pair of neighbouring fortresses"},
};

int FortressOwner(const GamePlayingData& match, int fortress) {
    const GameFortressData* record = match.GetFortressData(fortress);
    // A missing record reads the same as an unowned fortress, and Seat prints that 0 as "nobody".
    return record != nullptr ? record->GetOwnerPlayerIndex() : 0;
}

int Soldiers(const GamePlayingData& match, int player) {
    const GamePlayerData* seat = match.GetPlayerData(player);
    return seat != nullptr ? seat->GetMilitary() : 0;
}

// The player whose turn it is (0 before the first turn).
int TurnPlayer(const GamePlayingData& match) {
    const GameStatus& status = match.GetGameStatus();
    const std::vector<int>& order = status.GetTurnOrder();
    const int position = status.GetCurrentOrder();
    // The bounds check covers an empty turn order as well as a position outside it.
    return position >= 0 && position < static_cast<int>(order.size())
               ? order[static_cast<std::size_t>(position)]
               : 0;
}

// Why a seat's soldiers changed, after "gains N soldiers" (empty for a change of no named kind).
const char* ChangeReason(EMilitaryCause::Type cause) {
    switch (cause) {
        case EMilitaryCause::Tribute:
            return " in tribute";
        case EMilitaryCause::Salary:
            return ", the salary of a lap";
        case EMilitaryCause::Fortune:
            return " by the fortune card";
        case EMilitaryCause::Volcano:
            return " to the volcano";
        case EMilitaryCause::Revival:
            return " by the revival artifice";
        case EMilitaryCause::Prosperity:
            return " in tribute by the prosperity artifice";
        case EMilitaryCause::PropertyBonus:
            return " by the lord's bonus";
        case EMilitaryCause::Scripted:
            return " by the tutorial's script";
        default:
            return "";
    }
}

// "gains 1200 soldiers" or "loses 1200 soldiers".
std::string GainsOrLoses(int delta) {
    // The sign chooses the verb and the number is printed without it: -1200 gives "loses 1200
    // soldiers". A change of 0 counts as a gain.
    return std::string(delta < 0 ? "loses " : "gains ") + std::to_string(delta < 0 ? -delta : delta) +
           " soldiers";
}

}  // namespace

const char* MatchTranscript::ColourName(int colour) {
    switch (colour) {
        case EPlayerColor::Red:
            return "red";
        case EPlayerColor::Blue:
            return "blue";
        case EPlayerColor::Yellow:
            return "yellow";
        case EPlayerColor::Green:
            return "green";
        default:
            return "nobody";
    }
}

// Expects the kind as EWinning numbers it. The finish record holds a value one higher, which
// Describe lowers before storing it in m_winningKind.
const char* MatchTranscript::WinningName(int kind) {
    switch (kind) {
        case EWinning::Bankruptcy:
            return "the others' bankruptcy";
        case EWinning::ImportantFortress:
            return "every important fortress";
        case EWinning::NearThreeFortress:
            return "three neighbouring fortresses";
        case EWinning::XLargeFortress:
            return "five fortresses of the largest size";
        case EWinning::Turn:
            return "the round limit";
        case EWinning::NearTwoFortress:
            return "two neighbouring fortresses";
        case EWinning::None:
            return "no winner";
        default:
            return "the stage's condition";
    }
}

// These numbers belong to a different enum from those of WinningName, so the two are not
// interchangeable. Callers come here only when m_stageKind is 0 or more.
const char* MatchTranscript::StageWinningName(int kind) {
    using Kind = ScenarioGameLogic::EWinningType;
    switch (kind) {
        case Kind::Bankruptcy:
            return "the others' bankruptcy";
        case Kind::LargeFortress:
            return "the large fortresses";
        case Kind::ImportantFortress:
            return "every important fortress";
        case Kind::NearThreeFortress:
            return "the runs of fortresses";
        case Kind::Turn:
            return "the round limit";
        case Kind::SmallFortress:
            return "the fortresses owned";
        case Kind::MiddleFortress:
            return "the middle fortresses";
        case Kind::KingFortress:
            return "the king's fortresses";
        case Kind::Artifice:
            return "the stops at the artifice shop";
        case Kind::MtomBattle:
            return "the duels fought";
        case Kind::Casino:
            return "the casino's prize step";
        case Kind::RecruitMilitary:
            return "the soldiers gathered";
        case Kind::RunLap:
            return "the laps run";
        case Kind::DespoilFortress:
            return "the fortresses taken from their first owner";
        case Kind::BankruptcyTarget:
            return "the rival's bankruptcy";
        case Kind::Left:
            return "the player's leaving";
        default:
            return "no winner";
    }
}

std::string MatchTranscript::Seat(const GamePlayingData& match, int player) const {
    if (player == 0) return "nobody";
    const GamePlayerData* seat = match.GetPlayerData(player);
    // An index the match does not know is still printed, as "player 7" for example, so the line
    // keeps the number.
    if (seat == nullptr) return "player " + std::to_string(player);
    return ColourName(seat->GetColor());
}

std::string MatchTranscript::Prefix(const GamePlayingData& match) const {
    // Sixteen bytes hold even the longest int: "r", eleven characters, a space and the terminator
    // make fourteen. Round 7 with red on turn gives the prefix "r07 red: ".
    char round[16];
    std::snprintf(round, sizeof round, "r%02d ", match.GetGameStatus().GetRound());
    return round + Seat(match, TurnPlayer(match)) + ": ";
}

std::string MatchTranscript::Actor(const GamePlayingData& match, int player) const {
    // The prefix already names the player on turn, so only another seat is named again: "r07 red:
    // blue pays a toll...".
    return player == TurnPlayer(match) ? std::string() : Seat(match, player) + " ";
}

std::string MatchTranscript::OwnFortressesOnWalk(const GamePlayingData& match, int player) const {
    std::vector<int> owned;
    // m_rules is set by OnFrame, so before a match's first frame there is no walk to look at and
    // the result is empty.
    if (m_board != nullptr && m_rules != nullptr) {
        for (const engine::Vec2& cell : m_rules->GetInterestPath()) {
            // Several cells of the walk can belong to one fortress; the search through the list
            // keeps each fortress once, in the order the walk met it. Ownership is tested as it
            // stands now, not as it was when the piece passed.
            const int fortress = m_board->getFortressIDForCharacter(cell);
            if (fortress != 0 && FortressOwner(match, fortress) == player &&
                std::find(owned.begin(), owned.end(), fortress) == owned.end())
                owned.push_back(fortress);
        }
    }
    // The empty string lets the caller drop the whole "from ..." part.
    if (owned.empty()) return std::string();
    std::ostringstream text;
    text << (owned.size() == 1 ? "fortress " : "fortresses ");
    for (std::size_t i = 0; i < owned.size(); ++i)
        text << (i == 0 ? "" : ", ") << owned[i];
    return text.str();
}

std::string MatchTranscript::Cell(const engine::Vec2& cell) const {
    std::ostringstream text;
    const int x = static_cast<int>(cell.x);
    const int y = static_cast<int>(cell.y);
    if (m_board == nullptr) {
        text << "(" << x << ", " << y << ")";
        return text.str();
    }
    const std::vector<engine::Vec2>& ring = m_board->getPathList();
    // 0 stands for a cell off the ring; on the ring the number counts from 1, so a match at index
    // 4 prints "step 5".
    int step = 0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        if (ring[i] == cell) {
            step = static_cast<int>(i) + 1;
            break;
        }
    }
    if (step > 0) {
        text << "step " << step << " ";
    }
    text << "(" << x << ", " << y << ")";
    const int fortress = m_board->getFortressIDForCharacter(cell);
    const int shop = m_board->getShopIDForCharacter(cell);
    // A fortress takes precedence over a shop, and its owner is added only when there is one, as
    // in "step 5 (3, 4) fortress 12 of red".
    if (fortress != 0) {
        text << " fortress " << fortress;
        if (m_match != nullptr) {
            const GameFortressData* record = m_match->GetFortressData(fortress);
            if (record != nullptr && record->GetOwnerPlayerIndex() != 0)
                text << " of " << Seat(*m_match, record->GetOwnerPlayerIndex());
        }
    } else if (shop != 0) {
        // The kind's name can be null, and streaming a null char pointer is undefined, hence the
        // plain word instead.
        const char* name = ShopKindName(shop);
        text << " " << (name != nullptr ? name : "shop");
    }
    return text.str();
}

void MatchTranscript::Line(const GamePlayingData& match, const std::string& text) {
    // The prefix is built from the match at the moment of writing and is part of the repeat test
    // below, so equal dice from another seat or in another round are still printed.
    const std::string line = Prefix(match) + text;
    // A throw the seat makes again before anything else happened (the tutorial's lesson throw, thrown
    // again as its script says) reads the same: it is printed once.
    if (text.rfind("dice ", 0) == 0 && line == m_lastLine) return;
    // Reached only by lines that are really printed, so m_lines counts no suppressed repeats.
    m_out << line << "\n";
    m_lastLine = line;
    ++m_lines;
}

void MatchTranscript::Note(const std::string& text) {
    // All three conditions are needed for the prefix: it reads the round and turn from the match,
    // which is held only between start and end.
    if (m_match != nullptr && m_started && !m_ended) {
        Line(*m_match, text);
    } else {
        m_out << text << "\n";
        // Forgets the last line, so a dice line after this note is not taken for a repeat of one
        // before it.
        m_lastLine.clear();
        ++m_lines;
    }
}

void MatchTranscript::Standings(const GamePlayingData& match, const char* title) {
    std::ostringstream text;
    text << title;
    // The separator changes only after a seat has been written, so a seat without data leaves no
    // stray semicolon: "start: red 5000 soldiers, ...; blue ...".
    const char* separator = ": ";
    for (int player : match.GetGameStatus().GetTurnOrder()) {
        const GamePlayerData* seat = match.GetPlayerData(player);
        if (seat == nullptr) continue;
        text << separator << ColourName(seat->GetColor()) << " " << seat->GetMilitary() << " soldiers, "
             << seat->GetFortressList().size() << " fortresses, " << seat->GetTotalMilitary() << " in all";
        if (seat->IsBankruptcy()) text << " (bankrupt)";
        separator = "; ";
    }
    Line(match, text.str());
}

// Puts the per-match state back to its starting values before anything is written, because the
// object can record one match after another. The match and the board are kept as plain pointers,
// not owned, and must stay alive until OnMatchEnded drops them. The board may be null; the heading
// then leaves out its size. The labels are not reset, since the seat lines below read them.
void MatchTranscript::OnMatchStarted(const GamePlayingData& match, const MapLogic* board) {
    m_board = board;
    m_match = &match;
    m_started = true;
    m_ended = m_abandoned = false;
    m_round = match.GetGameStatus().GetRound();
    m_playedRound = 0;
    // -1 is also the state OnFrame uses when there are no rules, so a match whose first frame is
    // already in a walk still counts as entering it.
    m_lastStatus = -1;
    m_mover = 0;
    m_roundWarned = 0;
    m_winningKind = -1;
    m_ranking.clear();
    m_stageKind = -1;
    m_stageWinners.clear();
    m_leaver = 0;
    m_bankrupt.clear();
    // Starts from the flags already set, so that OnFrame reports only warnings that arise during
    // the match.
    m_warnings.assign(match.GetWarnings().begin(), match.GetWarnings().end());
    m_replyCounts.clear();
    m_rules = nullptr;
    m_local = 0;
    m_purchases.clear();
    m_computers.clear();

    const GameStatus& status = match.GetGameStatus();
    std::ostringstream head;
    head << "match: " << status.GetTurnOrder().size() << " seats";
    if (board != nullptr) {
        head << " on a board of " << board->getPathLength() << " cells and " << board->getFortressIds().size()
             << " fortresses";
    }
    if (status.GetTurnLimit() > 0) head << ", round limit " << status.GetTurnLimit();
    // Written straight to the stream, without the round and seat prefix, so the line count has to
    // be raised by hand here and for the seat lines.
    m_out << head.str() << "\n";
    ++m_lines;
    int position = 0;
    for (int player : status.GetTurnOrder()) {
        const GamePlayerData* seat = match.GetPlayerData(player);
        // Counted before the check for missing data, so the printed turn number stays the place in
        // the turn order even when a seat is skipped.
        ++position;
        if (seat == nullptr) continue;
        std::ostringstream line;
        line << "seat " << ColourName(seat->GetColor()) << ": turn " << position << ", player "
             << seat->GetPlayerIndex() << " \"" << seat->GetName() << "\", lord "
             << seat->GetLordData().GetLordID() << ", "
             << (seat->GetType() == EPlayerType::Local ? "local" : "computer");
        // Labels are looked up by the seat's colour, not its player index; a seat without one gets
        // no brackets.
        const auto label = m_labels.find(seat->GetColor());
        if (label != m_labels.end()) line << " (" << label->second << ")";
        line << ", " << seat->GetMilitary() << " soldiers";
        m_out << line.str() << "\n";
        ++m_lines;
        // Records the present state, so a seat that is bankrupt from the outset is not announced
        // as newly bankrupt on the first frame.
        SeenOf(m_bankrupt, player) = seat->IsBankruptcy();
        if (seat->GetType() == EPlayerType::Local) {
            m_local = player;
        } else {
            // Computer seats are kept by colour, whereas the local seat is kept by player index.
            m_computers.push_back(seat->GetColor());
        }
    }
    Standings(match, "start");
    // What the set-up changed before the rules started (the lords' bonus), as events after the start.
    std::vector<MatchStateChange> early;
    // The swap empties the member list before its changes are written, so they are described once
    // and nothing carries over to a later start.
    early.swap(m_early);
    for (const MatchStateChange& change : early)
        DescribeChange(change, match);
}

void MatchTranscript::OnStateChanged(const MatchStateChange& change, const GamePlayingData& match) {
    if (m_ended) return;
    // Without a started match there is no heading yet to write under, so the change is stored and
    // OnMatchStarted describes it after the "start" line.
    if (!m_started) {
        m_early.push_back(change);
        return;
    }
    DescribeChange(change, match);
}

void MatchTranscript::DescribeChange(const MatchStateChange& change, const GamePlayingData& match) {
    std::ostringstream text;
    // Recovery and FortressGiven write their own line and return; a Military change goes on to the
    // switch over causes below.
    switch (change.kind) {
        case MatchStateChange::Recovery:
            // A garden visit that changes no health gets no line. Otherwise the sign picks the
            // wording: -3 for red gives "poisoned garden: the generals of red lose 3 health".
            if (change.delta == 0) return;
            text << (change.delta > 0 ? "garden: the generals of " : "poisoned garden: the generals of ")
                 << Seat(match, change.player) << (change.delta > 0 ? " recover " : " lose ")
                 << (change.delta > 0 ? change.delta : -change.delta) << " health";
            Line(match, text.str());
            return;
        case MatchStateChange::FortressGiven:
            // For this kind delta is the size of the garrison, not a difference.
            text << "fortress " << change.fortress << " is given to " << Seat(match, change.player)
                 << " with a garrison of " << change.delta;
            Line(match, text.str());
            return;
        case MatchStateChange::Military:
            break;
    }
    const std::string actor = Actor(match, change.player);
    switch (change.cause) {
        // Each of these comes with a reply, whose line named the change.
        case EMilitaryCause::FortressManagement:
        case EMilitaryCause::TaxPayment:
        case EMilitaryCause::Battle:
        case EMilitaryCause::Steal:
        case EMilitaryCause::Conflict:
        case EMilitaryCause::Casino:
        case EMilitaryCause::SiegeResult:
        case EMilitaryCause::ManToManResult:
            return;
        case EMilitaryCause::Toll: {
            // The payer's loss names the toll; the owner gains as much.
            if (change.delta > 0) return;
            const int owner = FortressOwner(match, change.fortress);
            // The delta is a loss here, so it is negated for printing: -800 becomes "pays a toll
            // of 800". A fortress without an owner leaves out the receiver.
            text << actor << "pays a toll of " << -change.delta;
            if (owner != 0) text << " to " << Seat(match, owner);
            text << " at fortress " << change.fortress;
            break;
        }
        default: {
            // "gains 1200 soldiers" or "loses ..." and why.
            text << actor << GainsOrLoses(change.delta) << ChangeReason(change.cause);
            // Only tribute is traced back to fortresses. With two of them on the walk the line
            // reads "gains 1200 soldiers in tribute from fortresses 3, 5".
            const std::string fortresses =
                change.cause == EMilitaryCause::Tribute ? OwnFortressesOnWalk(match, change.player) : "";
            if (!fortresses.empty()) text << " from " << fortresses;
            break;
        }
    }
    Line(match, text.str());
}

void MatchTranscript::OnReply(EReply::Type kind, const IReplyData& data, const GamePlayingData& match) {
    if (!m_started || m_ended) return;
    // Counted before the description, so kinds that get no line, such as Cancel or TurnSync, are
    // in the counts too.
    ++m_replyCounts[kind];
    Describe(kind, data, match);
}

// Builds the line for one reply; a case that returns writes nothing, and one that breaks reaches
// the Line call at the end. Each static_cast relies on the kind naming the real type of the data,
// since a mismatch would be undefined behaviour. Owners and soldiers read from the match are those
// before the reply takes effect.
void MatchTranscript::Describe(EReply::Type kind, const IReplyData& data, const GamePlayingData& match) {
    std::ostringstream text;
    switch (kind) {
        case EReply::DiceNumber: {
            const auto& d = static_cast<const DiceNumberReplyData&>(data);
            // Remembers the last round in which somebody threw. If the counter moves on to 21 and
            // the match ends before a throw, the end line still says 20 rounds.
            m_playedRound = m_round;
            text << "dice " << d.dice1 << "+" << d.dice2;
            if (d.dice1 == d.dice2) text << " (double)";
            if (d.fortuneFace != 0) text << ", fortune die " << d.fortuneFace;
            if (d.fortuneCard != 0) text << ", fortune card " << d.fortuneCard << " value " << d.fortuneValue;
            if (d.laps > 0) text << ", lap " << d.laps;
            if (d.exhausted != 0) text << ", exhausted";
            break;
        }
        case EReply::PlayerConflict: {
            const auto& d = static_cast<const PlayerConflictReplyData&>(data);
            // No loser means no soldiers change hands, so the meeting gets no line.
            if (d.loser == 0) return;
            const GamePlayerData* winner = match.GetPlayerData(d.winner);
            // The reply does not supply the amount here; it is worked out from the winner's
            // record.
            const int amount = winner != nullptr ? WritableGameDataAccessor::ConflictAmount(*winner) : 0;
            const int had = Soldiers(match, d.loser);
            // The line is told from the side of the player on turn, so the one met is whichever of
            // the two is not on turn. If red is on turn and loses, it reads "meets blue on the
            // cell: blue takes ... from red".
            const int other = d.loser == TurnPlayer(match) ? d.winner : d.loser;
            text << "meets " << Seat(match, other) << " on the cell: " << Seat(match, d.winner) << " takes "
                 << amount << " soldiers from " << Seat(match, d.loser);
            // Shown only when the loser cannot cover the amount, because the soldiers really lost
            // are then fewer than the figure printed.
            if (had < amount) text << ", who had " << had;
            break;
        }
        case EReply::Cancel:
            return;
        case EReply::FortressMng: {
            const auto& d = static_cast<const FortressMngReplyData&>(data);
            // The owner before the reply is applied tells a purchase from a raise. If the record
            // were updated first, the buyer would already be the owner, the line would say
            // "raises" and m_purchases would miss it.
            const int owner = FortressOwner(match, d.fortress);
            if (owner != d.player) {
                if (const GamePlayerData* buyer = match.GetPlayerData(d.player))
                    ++m_purchases[buyer->GetColor()];
            }
            text << Actor(match, d.player) << (owner == d.player ? "raises" : "buys") << " fortress "
                 << d.fortress << " for " << d.price << " soldiers, garrison " << d.military;
            break;
        }
        case EReply::TaxPayment: {
            const auto& d = static_cast<const TaxPaymentReplyData&>(data);
            const int owner = FortressOwner(match, d.fortress);
            // Read before the payment, so that a payer who is short shows up: a toll of 900 with
            // 600 in hand adds ", having 600".
            const int had = Soldiers(match, d.payer);
            text << Actor(match, d.payer) << "pays a toll of " << d.amount;
            if (owner != 0) text << " to " << Seat(match, owner);
            text << " at fortress " << d.fortress;
            if (had < d.amount) text << ", having " << had;
            break;
        }
        case EReply::Battle: {
            const auto& d = static_cast<const BattleReplyData&>(data);
            // Kept for the Nomination reply, whose line needs the kind of battle to work out what
            // the defender gains.
            m_battle = d.battle;
            text << "attacks fortress " << d.fortress << " of "
                 << Seat(match, FortressOwner(match, d.fortress)) << ": " << BattleName(d.battle)
                 << ", general " << d.generalSlot;
            break;
        }
        case EReply::Nomination: {
            const auto& d = static_cast<const NominationReplyData&>(data);
            // The attacker ends with the soldiers the record names; the owner gains what a taken siege
            // gives him, or what a lost duel costs the attacker.
            const int attacker = TurnPlayer(match);
            // The reply names the soldiers the attacker ends with, so the change is the difference
            // from what he has now: 3000 against 5000 gives -2000, printed as "loses 2000
            // soldiers".
            const int change = d.attackerMilitary - Soldiers(match, attacker);
            text << "battle: " << Seat(match, d.defender) << " defends with general " << d.generalSlot << ", "
                 << (d.result == 1 ? "the attacker wins" : "the defender holds") << ", fortress "
                 << d.fortressMilitary << "; " << GainsOrLoses(change);
            // A won battle brings the defender something only in a siege, and a lost one only in a
            // duel, where the attacker's -2000 becomes the defender's 2000. The other combinations
            // give 0 and no further text.
            const int gain = d.result == 1 ? (m_battle == EBattle::Siege ? d.defenderGain : 0)
                                           : (m_battle == EBattle::ManToMan ? -change : 0);
            if (gain != 0) text << ", " << Seat(match, d.defender) << " " << GainsOrLoses(gain);
            break;
        }
        case EReply::Book: {
            const auto& d = static_cast<const BookReplyData&>(data);
            text << "library: " << Seat(match, d.player);
            const char* ability = AbilityName(d.kind);
            // An unknown first kind still prints its amount, as "points", whereas an unknown
            // second kind drops the second half of the line.
            text << " gains " << d.amount << " " << (ability != nullptr ? ability : "points");
            if (d.bonus != 0) text << " (bonus " << d.bonus << ")";
            if (const char* second = AbilityName(d.secondKind))
                text << " and " << d.secondAmount << " " << second;
            break;
        }
        case EReply::CasinoStart:
            text << "casino opens";
            break;
        case EReply::Casino: {
            const auto& d = static_cast<const CasinoReplyData&>(data);
            text << Actor(match, d.player);
            // Bowl 0 marks a player who stops instead of choosing, so there is no winning bowl to
            // print.
            if (d.bowl == 0) {
                text << "casino: stops";
            } else {
                text << "casino: bowl " << d.bowl << ", the winning bowl " << d.winningBowl;
            }
            text << ", reward " << d.reward;
            if (d.ends != 0) text << ", ends";
            break;
        }
        case EReply::ChangeArtifice: {
            const auto& d = static_cast<const ChangeArtificeReplyData&>(data);
            text << Seat(match, d.player) << " draws artifice " << d.artifice;
            if (d.replaced != 0) text << " in place of the one held";
            break;
        }
        case EReply::Artifice: {
            const auto& d = static_cast<const ArtificeReplyData&>(data);
            text << Seat(match, d.player) << " uses artifice " << d.artifice;
            break;
        }
        case EReply::Invalidate: {
            const auto& d = static_cast<const InvalidateReplyData&>(data);
            text << "artifice " << d.artifice << " of " << Seat(match, d.attacker) << " is blocked by "
                 << Seat(match, d.target);
            break;
        }
        case EReply::Warp: {
            const auto& d = static_cast<const WarpReplyData&>(data);
            text << "warps";
            // back() on an empty path is undefined, so the length and the destination are printed
            // only for a path with entries.
            if (!d.path.empty()) text << " " << d.path.size() << " to " << Cell(d.path.back());
            break;
        }
        case EReply::MapWarp: {
            const auto& d = static_cast<const MapWarpReplyData&>(data);
            text << "warps on the board";
            if (!d.path.empty()) text << " to " << Cell(d.path.back());
            break;
        }
        case EReply::Steal: {
            const auto& d = static_cast<const StealReplyData&>(data);
            const int had = Soldiers(match, d.target);
            text << "steals " << d.amount << " soldiers from " << Seat(match, d.target);
            if (had < d.amount) text << ", who had " << had;
            break;
        }
        case EReply::GeneralDisease: {
            const auto& d = static_cast<const GeneralDiseaseReplyData&>(data);
            text << "a general of " << Seat(match, d.target) << " falls ill";
            break;
        }
        case EReply::PassOut: {
            const auto& d = static_cast<const PassOutReplyData&>(data);
            text << Seat(match, d.target) << " passes out";
            break;
        }
        case EReply::TakeFortress: {
            const auto& d = static_cast<const TakeFortressReplyData&>(data);
            text << "takes fortress " << d.fortress << " from " << Seat(match, d.target);
            break;
        }
        // These kinds are left out of the text, though OnReply has counted them.
        case EReply::TurnSync:
        case EReply::Replay:
        case EReply::Emoticon:
        case EReply::GameReward:
            return;
        case EReply::GameFinish: {
            const auto& d = static_cast<const GameFinishData&>(data);
            // The record counts the winning kinds one higher than EWinning does, so a 1 in the
            // record becomes 0 here.
            m_winningKind = d.winnerKind - 1;
            m_ranking = d.ranking;
            // A stage's rules decide it by their own conditions: theirs are named, with their ranking
            // when the record has none.
            if (m_stageKind >= 0 && m_ranking.empty()) m_ranking = m_stageWinners;
            // m_stageKind comes from the latest OnFrame, so a stage's own condition is named only
            // if a frame has already seen the stage decided. Otherwise the record's kind is used.
            text << "finish: "
                 << (m_stageKind >= 0 ? StageWinningName(m_stageKind) : WinningName(m_winningKind))
                 << ", ranking";
            // Places follow the order of the ranking, giving ", ranking 1.red 2.blue".
            int place = 0;
            for (int player : m_ranking)
                text << " " << ++place << "." << Seat(match, player);
            break;
        }
        case EReply::SystemMessage: {
            const auto& d = static_cast<const SystemMessageData&>(data);
            text << "system message " << d.message << " about " << Seat(match, d.player);
            break;
        }
        case EReply::UpgradeFortress: {
            const auto& d = static_cast<const UpgradeFortressReplyData&>(data);
            text << "upgrades fortress " << d.fortress << " to size " << d.size << " (+" << d.added << ")";
            break;
        }
        case EReply::RecruitingFortress: {
            const auto& d = static_cast<const RecruitingFortressReplyData&>(data);
            text << "recruiting: fortress " << d.fortress << " of "
                 << Seat(match, FortressOwner(match, d.fortress)) << " becomes the recruiting target";
            break;
        }
        case EReply::SwapFortress: {
            const auto& d = static_cast<const SwapFortressReplyData&>(data);
            text << "swaps fortress " << d.ownFortress << " for fortress " << d.enemyFortress << " of "
                 << Seat(match, d.target);
            break;
        }
        case EReply::DoNotUseBluff: {
            const auto& d = static_cast<const DoNotUseBluffReplyData&>(data);
            text << Seat(match, d.player) << " keeps the bluff card";
            break;
        }
        case EReply::DoNotUseImpregnable: {
            const auto& d = static_cast<const DoNotUseImpregnableReplyData&>(data);
            text << Seat(match, d.player) << " keeps the impregnable card";
            break;
        }
        case EReply::SiegeBattleStart: {
            const auto& d = static_cast<const SiegeBattleStartReplyData&>(data);
            text << "siege of " << Seat(match, d.defender) << " begins";
            if (d.noSiegeDefence != 0) text << " (no defence)";
            break;
        }
        case EReply::SiegeBattleResult: {
            const auto& d = static_cast<const SiegeBattleResultReplyData&>(data);
            text << Actor(match, d.attacker) << "siege of fortress " << d.fortress << ": "
                 << (d.result == 1    ? "taken"
                     : d.result == -1 ? "repelled"
                                      : "undecided")
                 << " in " << d.rounds << " rounds, attacker loses " << d.attackerLoss;
            // The losses of the fortress and the change to its owner are told only when it is
            // taken; both other results print that the garrison stays.
            if (d.result == 1) {
                text << ", fortress loses " << d.fortressLoss;
                // The owner's soldiers become what the record names.
                const int owner = FortressOwner(match, d.fortress);
                // As with the attacker in a battle, the record holds the final number and the
                // difference is worked out here. An unowned fortress has nobody whose soldiers
                // could change.
                const int change = owner != 0 ? d.defenderMilitary - Soldiers(match, owner) : 0;
                if (change != 0) text << ", " << Seat(match, owner) << " " << GainsOrLoses(change);
            } else {
                text << ", the fortress keeps its garrison";
            }
            if (d.undefended != 0) text << ", undefended";
            break;
        }
        case EReply::ManToManBattleResult: {
            const auto& d = static_cast<const ManToManBattleResultReplyData&>(data);
            text << Actor(match, d.attacker) << "duel at fortress " << d.fortress << ": "
                 << (d.result == 1    ? "won"
                     : d.result == -1 ? "lost"
                                      : "undefended")
                 << ", power " << d.attackerPower << " to " << d.defenderPower;
            // A toll of 0 means that none is due, so the clause and its receiver are left out.
            if (d.toll != 0) {
                text << ", toll " << d.toll;
                const int owner = FortressOwner(match, d.fortress);
                if (owner != 0) text << " to " << Seat(match, owner);
            }
            break;
        }
        case EReply::DegradeFortress: {
            const auto& d = static_cast<const DegradeFortressReplyData&>(data);
            // The record holds the size the fortress drops to, and the line names the one above
            // it: size 2 prints "below size 3".
            text << "degrades fortress " << d.fortress << " of " << Seat(match, d.target) << " below size "
                 << d.size + 1;
            break;
        }
        default:
            // A kind without a case still leaves a line with its number, so a newly added reply
            // shows up in the text.
            text << "reply " << static_cast<int>(kind);
            break;
    }
    Line(match, text.str());
}

// Compares the match with the frame before and writes what changed, in a fixed order: landing,
// round, bankruptcies, warnings, then the round-limit warning. The state is stored last, because
// both the walk and the round-limit warning test for a change of state.
void MatchTranscript::OnFrame(const GamePlayingData& match, const GameLogicBase* rules,
                              const _GAMEOBJECT_SET& objects) {
    if (!m_started || m_ended) return;
    const GameStatus& status = match.GetGameStatus();
    const int state = rules != nullptr ? rules->GetStatus() : -1;
    // The dynamic_cast is made only when the class of the rules differs from the last one seen,
    // which spares it on most frames. Should one type have two type_info addresses, the cast is
    // merely repeated.
    if (rules != nullptr && &typeid(*rules) != m_rulesClass) {
        m_rulesClass = &typeid(*rules);
        m_rulesAreStage = dynamic_cast<const ScenarioGameLogic*>(rules) != nullptr;
    }
    if (rules != nullptr && m_rulesAreStage) {
        const auto* stage = static_cast<const ScenarioGameLogic*>(rules);
        const bool decided = stage->GetWinningKind() != ScenarioGameLogic::EWinningType::None;
        // -1 means undecided and makes the finish and end lines fall back to the general winning
        // kind. The value is read again each frame, so it follows the stage if the decision
        // changes.
        m_stageKind = decided ? stage->GetWinningKind() : -1;
        if (decided) {
            m_stageWinners = stage->GetWinners();
        } else {
            m_stageWinners.clear();
        }
        m_leaver = decided ? stage->GetLeaver() : 0;
    }
    // A walk begins and ends: the cell the piece landed on.
    if (state == GameLogicBase::EGameStatus::Moving && m_lastStatus != state) {
        // Stored when the walk begins, because the landing is reported on a later frame, when the
        // rules may name another current player.
        m_mover = rules->GetCurrentPlayer();
    } else if (m_lastStatus == GameLogicBase::EGameStatus::Moving && state != m_lastStatus && m_mover != 0) {
        // Written on the first frame after the walk, when the piece's cell is its destination.
        // Clearing the mover afterwards makes each walk report one landing.
        Line(match, "lands on " + Cell(objects.Pieces().getCurCellTileCoord(m_mover)));
        m_mover = 0;
    }
    // Kept between frames for OwnFortressesOnWalk, since state changes arrive without the rules.
    m_rules = rules;
    if (status.GetRound() != m_round) {
        // This comes after the landing check, so a walk that ends on the same frame is reported
        // above the new round's standings.
        m_round = status.GetRound();
        Standings(match, "round");
    }
    // Each frame: the seats are walked beside what was seen of them, both in player order (a seat not
    // seen yet is looked up and added).
    std::size_t seenSeat = 0;
    for (const auto& entry : match.GetPlayerDataMap()) {
        if (seenSeat == m_bankrupt.size() || m_bankrupt[seenSeat].first != entry.first)
            seenSeat = SeenAt(m_bankrupt, entry.first);
        // The reference is taken after any insertion above, which could have moved the elements.
        // With 1 and 3 seen and players 1, 2 and 3 in the match, 2 is inserted at index 1 and 3
        // then matches at index 2.
        bool& bankrupt = m_bankrupt[seenSeat++].second;
        if (entry.second.IsBankruptcy() && !bankrupt)
            Line(match, Seat(match, entry.first) + " goes bankrupt");
        // A return to solvency is stored too, without a line, so that a later bankruptcy of the
        // same seat is reported again.
        bankrupt = entry.second.IsBankruptcy();
    }
    std::size_t seenWarnings = 0;
    for (const auto& entry : match.GetWarnings()) {
        if (seenWarnings == m_warnings.size() || m_warnings[seenWarnings].first != entry.first)
            seenWarnings = SeenAt(m_warnings, entry.first);
        std::vector<int>& seen = m_warnings[seenWarnings++].second;
        if (seen == entry.second) continue;  // as on the last frame (most frames)
        // Brings the remembered flags to the same length, with new slots counting as unset. The
        // one bounds check below then covers both vectors.
        seen.resize(entry.second.size(), 0);
        for (const WarningSlot& warning : kWarningSlots) {
            if (warning.slot >= entry.second.size()) continue;
            const int now = entry.second[warning.slot];
            // Only the step from zero to non-zero writes a line, so a warning that stays up is not
            // repeated on later frames.
            if (now != 0 && seen[warning.slot] == 0)
                Line(match, "warning: " + Seat(match, entry.first) + " holds " + warning.text);
        }
        // Cleared flags are copied as well, which lets the same warning be reported again when it
        // comes back.
        seen = entry.second;
    }
    if (state == GameLogicBase::EGameStatus::GameFinishWarning && m_lastStatus != state &&
        m_roundWarned != status.GetRound()) {
        // A stage warns five rounds and one round before its own limit (with the rounds it added).
        int turn = match.CheckTurn();
        if (dynamic_cast<const ScenarioGameLogic*>(rules) != nullptr) {
            // With a limit of 20 and 2 added rounds the last is 22, so the warnings fall in round
            // 18, with five rounds left counting that one, and in round 22.
            const int last = status.GetTurnLimit() + status.GetExtraTurns();
            turn = !match.IsNewRound()             ? 2
                   : status.GetRound() == last - 4 ? 0
                   : status.GetRound() == last     ? 1
                                                   : 2;
        }
        // 2 means no warning is due, 1 the last round and 0 five rounds left. The round is stored
        // only when a line is written, which stops a second one if the state is entered again in
        // that round.
        if (turn != 2) {
            m_roundWarned = status.GetRound();
            Line(match, turn == 1 ? std::string("warning: the last round")
                                  : std::string("warning: five rounds left"));
        }
    }
    m_lastStatus = state;
}

// Writes the closing lines once; a second call, or one without a start, does nothing. The match
// must still be alive here, as the standings, names and totals are read from it.
void MatchTranscript::OnMatchEnded(const GamePlayingData& match) {
    if (!m_started || m_ended) return;
    Standings(match, "end");
    m_ended = true;
    m_out << "end: after " << m_playedRound << " rounds, ";
    // A player who left takes precedence over any winning kind, since the stage then ended by his
    // leaving.
    if (m_leaver != 0) {
        m_out << Seat(match, m_leaver) << " left the stage and lost it\n";
    } else {
        m_out << (m_stageKind >= 0 ? StageWinningName(m_stageKind) : WinningName(m_winningKind)) << "\n";
    }
    ++m_lines;
    // The rules' ranking; without one in their finish record (a scenario's), the standings: the most
    // soldiers in all first (in turn order between equals), the bankrupt last.
    std::vector<int> ranking = m_ranking;
    // Remembered before the list is filled, because the heading has to say whether the order is
    // the rules' own or was worked out here.
    const bool standings = ranking.empty();
    if (standings) {
        ranking = match.GetGameStatus().GetTurnOrder();
        // The pair is compared by its first member, then its second: (1, 3000) comes before (1,
        // 2000), and both before a bankrupt seat's (0, 9000). A seat without data gives (0, 0).
        auto standing = [&match](int player) {
            const GamePlayerData* seat = match.GetPlayerData(player);
            if (seat == nullptr) return std::make_pair(0, 0);
            return std::make_pair(seat->IsBankruptcy() ? 0 : 1, seat->GetTotalMilitary());
        };
        // The stable sort is what keeps equal seats in turn order, the order the list was filled
        // in.
        std::stable_sort(ranking.begin(), ranking.end(),
                         [&standing](int a, int b) { return standing(a) > standing(b); });
    }
    // An empty turn order can leave no ranking at all, and then no line is written.
    if (!ranking.empty()) {
        std::ostringstream text;
        text << (standings ? "ranking by the standings:" : "ranking:");
        int place = 0;
        for (int player : ranking) {
            const GamePlayerData* seat = match.GetPlayerData(player);
            text << " " << ++place << ". " << Seat(match, player);
            if (seat != nullptr) text << " \"" << seat->GetName() << "\" " << seat->GetTotalMilitary();
            text << ";";
        }
        std::string line = text.str();
        // Removes the semicolon after the last seat; the string cannot be empty here, as it begins
        // with the heading.
        line.pop_back();
        m_out << line << "\n";
        ++m_lines;
    }
    // From here on the match and the board may be destroyed. Note sees the null pointer and the
    // ended flag, and writes its text without a prefix.
    m_match = nullptr;
    m_board = nullptr;
    m_rules = nullptr;
    m_early.clear();
}

// Needs only the game id, because a match whose board failed to load has nothing to read a round
// or a seat from; the line therefore goes straight to the stream.
void MatchTranscript::OnMatchAbandoned(int gameId) {
    m_abandoned = true;
    m_out << "match: the board of game " << gameId << " could not be loaded; the match is abandoned\n";
    ++m_lines;
}
