/*
 * Answers the requests of a match inside the program by applying the game rules itself. A request
 * method checks the seat and its arguments, reads the match, board, pieces and data tables through
 * m_context, draws from MatchRandom where chance decides, and hands a reply object to Reply; a
 * request that fails its checks goes to Refuse, which answers Cancel. Some outcomes span several
 * requests: Battle and Nomination wait for each other, a blocked artifice attack waits for its
 * target's decision, a dice roll leaves an artifice number for ChangeArtifice, and the casino
 * keeps its step and hint. ResetMatchState clears that carried state. Two small adapters supply
 * the rules with table rows and board queries, and turn a missing table or board into a neutral
 * value.
 */
#include "Common/Classes/Game/Communication/LocalListener.h"

#include <algorithm>

#include "Common/Classes/Data/DataCalculator.h"
#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Game/Logic/BattleResult.h"
#include "Common/Classes/Game/Logic/Map/MapLogic.h"
#include "Common/Classes/Game/State/GamePlayingData.h"
#include "Common/Classes/Game/State/GameTableSource.h"
#include "Common/Classes/Game/State/MatchRandom.h"
#include "Engine/Base/Log.h"

using engine::Vec2;

namespace {

// The table is looked up again on each call and the pointer is not kept. The result can be null,
// which RowById, RowAt and RowCount each handle, so callers pass it straight on.
template <typename Table>
const Table* LoadedTable(const char* name) {
    return DataManager::Instance()->GetTable<Table>(name);
}

// Linear search on the id column; with duplicate ids the first row wins. The returned pointer is
// borrowed from the table's container, so it must not be deleted or kept beyond the life of the
// table. Row comes first among the template parameters because it cannot be deduced from the
// arguments.
template <typename Row, typename Table>
const Row* RowById(const Table* table, int id) {
    if (table == nullptr) return nullptr;
    for (const auto& row : table->GetContainer()) {
        if (row->id == id) return row.get();
    }
    return nullptr;
}

// Takes a position counted from 1, not an id: index 1 is element 0, and in a table of 10 rows
// index 10 is element 9. Index 0 yields null, which lets callers use 0 to mean that no card was
// drawn.
template <typename Row, typename Table>
const Row* RowAt(const Table* table, int index) {
    if (table == nullptr || index < 1 || index > static_cast<int>(table->GetContainer().size()))
        return nullptr;
    return table->GetContainer()[static_cast<std::size_t>(index - 1)].get();
}

template <typename Table>
int RowCount(const Table* table) {
    return table == nullptr ? 0 : static_cast<int>(table->GetContainer().size());
}

// Requests carry whole-number coordinates while the board works with float vectors. Whole numbers
// up to 16777216 convert exactly, so a converted cell can be compared with ==.
Vec2 CellOf(int x, int y) {
    return Vec2(static_cast<float>(x), static_cast<float>(y));
}

}  // namespace

// --- DataLocalRulesTables ---

int DataLocalRulesTables::GetArtificeCount() const {
    return RowCount(LoadedTable<ArtificeData>("artifice"));
}
// Artifices and dice are found by id, whereas the two fortune tables below are read by position
// from 1. Mixing up the two kinds of number would quietly return another row.
const _ARTIFICE_DATA* DataLocalRulesTables::GetArtifice(int artificeId) const {
    return RowById<_ARTIFICE_DATA>(LoadedTable<ArtificeData>("artifice"), artificeId);
}
const _FORTUNEDICE_DATA* DataLocalRulesTables::GetFortuneDice(int diceId) const {
    return RowById<_FORTUNEDICE_DATA>(LoadedTable<FortuneDiceData>("fortunedice"), diceId);
}
int DataLocalRulesTables::GetGoodFortuneCount() const {
    return RowCount(LoadedTable<GoodFortuneData>("goodfortune"));
}
int DataLocalRulesTables::GetMisfortuneCount() const {
    return RowCount(LoadedTable<MisfortuneData>("misfortune"));
}
const _FORTUNE_DATA* DataLocalRulesTables::GetGoodFortune(int index) const {
    return RowAt<_FORTUNE_DATA>(LoadedTable<GoodFortuneData>("goodfortune"), index);
}
const _FORTUNE_DATA* DataLocalRulesTables::GetMisfortune(int index) const {
    return RowAt<_FORTUNE_DATA>(LoadedTable<MisfortuneData>("misfortune"), index);
}

// --- MapLogicRulesBoard ---

ReplyPath MapLogicRulesBoard::MovePath(const Vec2& from, const Vec2& previous, int steps) {
    // Without a board an empty path comes back, which Warp and MapWarp take to mean that the
    // target cannot be reached.
    return m_board != nullptr ? m_board->movePath(from, previous, steps) : ReplyPath{};
}
ReplyPath MapLogicRulesBoard::DirectMovePath(const Vec2& from, const Vec2& previous, const Vec2& target) {
    return m_board != nullptr ? m_board->directMovePath(from, previous, target) : ReplyPath{};
}
ReplyPath MapLogicRulesBoard::ReachPath(const Vec2& from, const Vec2& previous, const Vec2& target,
                                        int maxSteps) {
    return m_board != nullptr ? m_board->reachPath(from, previous, target, maxSteps) : ReplyPath{};
}
int MapLogicRulesBoard::GetShopDistance(const Vec2& from, const Vec2& previous, int shopId) {
    // -1 stands for no distance. ExtraSteps tests for a negative value, so 0 stays free for a shop
    // at distance zero.
    return m_board != nullptr ? m_board->getShopDistance(from, previous, shopId) : -1;
}
int MapLogicRulesBoard::GetFortressIdAt(const Vec2& cell) const {
    // 0 is the id for no fortress throughout the listener, here as in FortressAt and
    // GetBiggestFortressID.
    return m_board != nullptr ? m_board->getFortressIDForTouch(cell) : 0;
}
bool MapLogicRulesBoard::IsPathCell(const Vec2& cell) const {
    return m_board != nullptr && m_board->isPathCell(cell);
}
std::vector<Vec2> MapLogicRulesBoard::GetLibraryCells() const {
    return m_board != nullptr ? m_board->getLibraryPosIndex() : std::vector<Vec2>{};
}
std::vector<int> MapLogicRulesBoard::GetLibraryIds() const {
    return m_board != nullptr ? m_board->getLibraryIndex() : std::vector<int>{};
}
int MapLogicRulesBoard::GetCellIndex(const Vec2& cell) const {
    return m_board != nullptr ? m_board->getMapIndexFromTileCoord(cell) : -1;
}
Vec2 MapLogicRulesBoard::GetStartCell() const {
    return m_board != nullptr ? m_board->getStartCell() : MapLogic::kNoCell;
}
ReplyPath MapLogicRulesBoard::GetPathList() const {
    return m_board != nullptr ? m_board->getPathList() : ReplyPath{};
}

// --- LocalListener ---

LocalListener::LocalListener(GameCommunicator* owner, LocalRulesContext context)
    : ICommunicationListener(owner), m_context(std::move(context)) {}

// Clears everything one request leaves behind for a later one: the drawn artifice number, the
// blocked attack, the casino step and hint, the streak of OneMore faces and the parked halves of a
// battle. A new member that outlives a single request has to be cleared here too, or it would leak
// into the next match.
void LocalListener::ResetMatchState() {
    m_nextArtificeIndex = 0;
    m_pendingAttacker = 0;
    m_pendingTarget = 0;
    m_pendingArtifice = 0;
    m_casinoRewardStep = 0;
    m_oneMoreStreak = 0;
    m_pendingBattle.reset();
    m_pendingNomination.reset();
    m_casinoHintArmed = 0;
    m_casinoHint = 0;
}

// The match is fetched through the callable in the context each time instead of being stored, so
// the listener follows a change of match. An unset callable counts as no match.
const GamePlayingData* LocalListener::Match() const {
    return m_context.match ? m_context.match() : nullptr;
}

int LocalListener::GameId() const {
    return m_context.gameId ? m_context.gameId() : 0;
}

// Common entry check of the requests. A non-null result also proves that a match is running, which
// is why callers go on to use Match() without testing it again. The request text is only used in
// the log.
const GamePlayerData* LocalListener::Seat(int player, const char* request) const {
    const GamePlayingData* match = Match();
    if (match == nullptr) {
        engine::logWarning("rules: %s without a running match", request);
        return nullptr;
    }
    const GamePlayerData* seat = match->GetPlayerData(player);
    if (seat == nullptr) engine::logWarning("rules: %s names the missing seat %d", request, player);
    return seat;
}

// Fills both outputs and returns true only when the piece source knows the player. On false the
// two vectors must not be used.
bool LocalListener::Cells(int player, Vec2* cell, Vec2* previous) const {
    return m_context.pieces != nullptr && m_context.pieces->GetCells(player, cell, previous);
}

int LocalListener::FortressAt(int x, int y) const {
    return m_context.board != nullptr ? m_context.board->GetFortressIdAt(CellOf(x, y)) : 0;
}

// Counts each time the start cell appears in the path, so a walk that passes it twice gives 2, and
// one that ends on it counts as well.
int LocalListener::CountLaps(const ReplyPath& path) const {
    if (m_context.board == nullptr) return 0;
    const Vec2 start = m_context.board->GetStartCell();
    return static_cast<int>(std::count(path.begin(), path.end(), start));
}

// Logs the reason and answers with the same Cancel reply that Rest sends, so a rejected request
// still gets an answer. Request methods write "return Refuse(...)", which is legal because both
// return void, and which keeps them from sending a second reply.
void LocalListener::Refuse(const char* request, const char* why) {
    engine::logWarning("rules: %s refused (%s); answering rest", request, why);
    Reply(EReply::Cancel, std::make_shared<CancelReplyData>());
}

// Both ends are included: 3..5 takes the draw modulo 3 and gives 3, 4 or 5. A reversed range
// returns a and uses no draw, so in that case the later draws receive different numbers than they
// would after a normal range.
int LocalListener::GetRandFromRange(int a, int b) {
    if (b < a) {
        engine::logWarning("rules: empty range %d..%d in the table data", a, b);
        return a;
    }
    return a + static_cast<int>(MatchRandom::Lrand48() % (static_cast<long>(b) - a + 1));
}

// Gives a number from 1 to the row count; 0 means that there is no table or that it is empty, and
// then nothing is drawn.
int LocalListener::GenerateArtificeIndex(int /*gameId*/, int /*player*/) {
    const int rows = m_context.tables != nullptr ? m_context.tables->GetArtificeCount() : 0;
    if (rows <= 0) return 0;
    return static_cast<int>(MatchRandom::Lrand48() % rows) + 1;
}

// True only if the seat holds an artifice whose table row is invoked at Confliction. Artifice
// number 0 is treated as empty hands, and a number without a row counts as no toll artifice.
bool LocalListener::HasTollArtifice(int player) const {
    const GamePlayingData* match = Match();
    const GamePlayerData* seat = match != nullptr ? match->GetPlayerData(player) : nullptr;
    if (seat == nullptr || seat->GetArtifice() == 0 || m_context.tables == nullptr) return false;
    const _ARTIFICE_DATA* row = m_context.tables->GetArtifice(seat->GetArtifice());
    return row != nullptr && row->invocationTime == EInvocationTime::Confliction;
}

// Picks the player's fortress with the most soldiers, leaving out those already at XLarge. Returns
// 0 if none qualifies.
int LocalListener::GetBiggestFortressID(const GamePlayerData& player) const {
    const GamePlayingData* match = Match();
    if (match == nullptr) return 0;
    int best = 0;
    // Starting below zero lets a fortress with 0 soldiers be chosen. The strict comparison further
    // down keeps the earlier fortress in the list when two have equally many.
    int bestSoldiers = -1;
    for (int id : player.GetFortressList()) {
        const GameFortressData* fortress = match->GetFortressData(id);
        if (fortress == nullptr || fortress->GetSize() == EFortressSize::XLarge) continue;
        if (fortress->GetMilitary() > bestSoldiers) {
            best = id;
            bestSoldiers = fortress->GetMilitary();
        }
    }
    return best;
}

// Finds the first other player in turn order, not bankrupt, whose piece stands on the same cell.
// With three pieces on one cell, the turn order therefore decides who is named. 0 means nobody is
// there.
int LocalListener::GetConflictPlayerIndex(int player) const {
    const GamePlayingData* match = Match();
    Vec2 cell;
    Vec2 previous;
    if (match == nullptr || !Cells(player, &cell, &previous)) return 0;
    for (int other : match->GetGameStatus().GetTurnOrder()) {
        if (other == player) continue;
        const GamePlayerData* seat = match->GetPlayerData(other);
        if (seat == nullptr || seat->IsBankruptcy()) continue;
        Vec2 otherCell;
        Vec2 otherPrevious;
        if (Cells(other, &otherCell, &otherPrevious) && otherCell == cell) return other;
    }
    return 0;
}

const _FORTUNE_DATA* LocalListener::GetFortuneData(int kind, int index) const {
    if (m_context.tables == nullptr) return nullptr;
    // Volunteer cards have no table of their own and are read from the good fortune rows. Any
    // other kind falls through to the misfortune table.
    if (kind == EFortune::GoodFortune || kind == EFortune::Volunteer)
        return m_context.tables->GetGoodFortune(index);
    return m_context.tables->GetMisfortune(index);
}

// Walks the first five faces, adding up their weights, and takes the first face whose running sum
// lies above the roll; face 6 gets whatever is left. With weights 20 and 30, rolls 1 to 19 give
// face 1 and rolls 20 to 49 give face 2. It also updates m_oneMoreStreak, so it must run exactly
// once per throw.
int LocalListener::GetFortuneDiceNumber(int roll, const _FORTUNEDICE_DATA& row) {
    int face = 6;
    double sum = 0.0;
    for (int i = 0; i < 5; ++i) {
        double weight = row.faceChance[i];
        if (row.faceKind[i] == EFortune::OneMore) {
            // After two OneMore faces in a row the weight of such a face drops to a tenth, and
            // after three it drops to zero. The loop applies this to the first five faces only, as
            // face 6 has no weight of its own here.
            if (m_oneMoreStreak == 2) weight /= 10.0;
            if (m_oneMoreStreak == 3) weight = 0.0;
        }
        // The sum is cut to a whole number after each face. A OneMore weight of 25, reduced to
        // 2.5, raises a sum of 30 to 32, not 32.5.
        sum = static_cast<double>(static_cast<int>(sum + weight));
        if (roll < sum) {
            face = i + 1;
            break;
        }
    }
    // Any other face ends the streak, so the reduced weights only apply to throws that follow each
    // other directly.
    m_oneMoreStreak = row.faceKind[face - 1] == EFortune::OneMore ? m_oneMoreStreak + 1 : 0;
    return face;
}

// Turns a fortune kind and card into the signed number sent to the client: positive for good
// fortune and volunteer, negative for misfortune. The number of draws depends on the card's
// effect, from none to two. A missing seat, an unknown kind or a card without a row gives 0.
int LocalListener::GetFortuneValue(int player, int kind, int card) {
    const GamePlayingData* match = Match();
    const GamePlayerData* seat = match != nullptr ? match->GetPlayerData(player) : nullptr;
    if (seat == nullptr) return 0;
    int sign = 0;
    if (kind == EFortune::GoodFortune || kind == EFortune::Volunteer) {
        sign = 1;
    } else if (kind == EFortune::Misfortune) {
        // A lord who ignores misfortune gets -1, returned before the card's row is read. The card
        // itself was drawn earlier by DrawFortune and is still reported.
        if (seat->GetLordData().IgnoreMisfortune()) return -1;
        sign = -1;
    } else if (kind == EFortune::Poison) {
        // Poison is a fixed amount and needs no card, so it leaves before the row lookup, which
        // would find nothing for card 0.
        return -12;
    } else {
        return 0;
    }
    const _FORTUNE_DATA* row = GetFortuneData(kind, card);
    if (row == nullptr) return 0;
    const int* v = row->values;
    const int baseMin = v[FortuneCardColumns::kBaseMin];
    const int baseMax = v[FortuneCardColumns::kBaseMax];
    const GameLordData& lord = seat->GetLordData();
    switch (row->effect) {
        case 0: {  // soldiers
            // Base and per-round amounts are drawn in two statements, so the order of the draws is
            // fixed. With a base of 100 and 20 per round, round 5 gives 100 + 5 * 20 = 200 before
            // the bonus or the cap.
            const int base = GetRandFromRange(baseMin, baseMax);
            const int perRound =
                GetRandFromRange(v[FortuneCardColumns::kPerRoundMin], v[FortuneCardColumns::kPerRoundMax]);
            int value = sign * (base + match->GetGameStatus().GetRound() * perRound);
            if (sign > 0)
                return DataCalculator::Data.GetValueFromPercent(value, 100 + lord.GetDiceMilitaryBonus());
            // The thrower is the current player; never more than 80 % of his soldiers.
            const int cap = DataCalculator::Data.GetValueFromPercent(seat->GetMilitary(), 80);
            // Both numbers are negative here, so max picks the smaller loss. With 200 soldiers the
            // cap is 160, and a loss of 200 becomes -160.
            return std::max(value, -cap);
        }
        case 1:  // tribute percent
            return 0;
        case 2: {  // HP of all generals
            // The health bonus is applied for GoodFortune alone. A Volunteer card shares the sign
            // and the table but returns the plain drawn value.
            const int value = sign * GetRandFromRange(baseMin, baseMax);
            if (kind == EFortune::GoodFortune)
                return DataCalculator::Data.GetValueFromPercent(
                    value, 100 + lord.GetIncreaseHealthDiceFortuneBonus());
            return value;
        }
        case 3:  // HP of one general
            return sign * GetRandFromRange(baseMin, baseMax);
        default:
            return sign;
    }
}

// Chooses which general a one-general card (effect 3) hits, as a slot counted from 0. Slot 0 is
// also the answer when no target applies, so the result means something only together with such a
// card.
int LocalListener::GetTargetIndex(int player, int kind, int card) {
    if (kind != EFortune::GoodFortune && kind != EFortune::Misfortune) return 0;
    const _FORTUNE_DATA* row = GetFortuneData(kind, card);
    if (row == nullptr || row->effect != 3) return 0;
    const GamePlayingData* match = Match();
    const GamePlayerData* seat = match != nullptr ? match->GetPlayerData(player) : nullptr;
    const long generals = seat != nullptr ? static_cast<long>(seat->GetGeneralList().size()) : 0;
    if (generals == 0) return 0;  // no general to hit: slot 0, without a draw
    return static_cast<int>(MatchRandom::Lrand48() % generals);
}

// Returns the steps to add to the two dice. For an Artifice face it is the difference that makes
// the walk end at the shop: with dice adding up to 7, a shop 10 cells away gives 3 and one 5 cells
// away gives -2. A negative result is therefore normal.
int LocalListener::ExtraSteps(const _FORTUNEDICE_DATA& row, int face, int diceSum, const Vec2& cell,
                              const Vec2& previous) {
    if (face < 1 || face > 6 || m_context.board == nullptr) return 0;
    const int kind = row.faceKind[face - 1];
    if (kind == EFortune::Movement) return row.faceValue[face - 1];
    if (kind != EFortune::Artifice) return 0;
    const int distance = m_context.board->GetShopDistance(cell, previous, kArtificeShop);
    // No artifice shop on the board: no extra steps.
    return distance < 0 ? 0 : distance - diceSum;
}

// Works out everything that follows from a thrown fortune face. The order is fixed by the data and
// by the draws: the card comes first, because both its value and its target are looked up with it,
// and the value draws before the target does.
LocalListener::FortuneDraw LocalListener::DrawFortune(int player, const _FORTUNEDICE_DATA& row, int face,
                                                      int diceSum, const Vec2& cell, const Vec2& previous) {
    FortuneDraw out;
    if (face < 1 || face > 6 || m_context.tables == nullptr) return out;
    const int kind = row.faceKind[face - 1];
    if (kind == EFortune::Misfortune) {
        const int rows = m_context.tables->GetMisfortuneCount();
        out.card = rows > 0 ? static_cast<int>(MatchRandom::Lrand48() % rows) + 1 : 0;
    } else if (kind == EFortune::GoodFortune) {
        const int rows = m_context.tables->GetGoodFortuneCount();
        out.card = rows > 0 ? static_cast<int>(MatchRandom::Lrand48() % rows) + 1 : 0;
    } else if (kind == EFortune::Volunteer) {
        // A volunteer card is always 1 or 2, whatever the size of the table, so just the first two
        // good fortune rows can come up.
        out.card = static_cast<int>(MatchRandom::Lrand48() % 2) + 1;
    }
    // Kinds that draw no card arrive here with whatever card number FortuneDraw starts with, and
    // GetFortuneValue returns before reading a row for them.
    out.value = GetFortuneValue(player, kind, out.card);
    out.target = GetTargetIndex(player, kind, out.card);
    out.extra = ExtraSteps(row, face, diceSum, cell, previous);
    return out;
}

// Throws the two dice and, if the throw was perfect, the seat's fortune dice as well, then walks
// the piece's path and reports all of it in one reply. The checks come before the first draw, so a
// refused throw leaves the random sequence untouched.
void LocalListener::DiceNumber(int player, bool perfect, int /*bet*/, int /*zone*/) {
    const GamePlayerData* seat = Seat(player, "dice");
    Vec2 cell;
    Vec2 previous;
    if (seat == nullptr) return Refuse("dice", "missing seat");
    if (!Cells(player, &cell, &previous) || m_context.board == nullptr) return Refuse("dice", "no piece");
    // Each draw has its own statement because C++ does not fix the order in which the arguments of
    // one call are evaluated. The third is taken even without an artifice table, which keeps the
    // later draws in the same place. Adding, dropping or moving a draw changes the results of
    // those after it.
    const long r1 = MatchRandom::Lrand48();
    const long r2 = MatchRandom::Lrand48();
    const long r3 = MatchRandom::Lrand48();
    const int artificeRows = m_context.tables != nullptr ? m_context.tables->GetArtificeCount() : 0;
    // Kept in the member as well as sent, because ChangeArtifice answers with this same number
    // later. 0 means there was nothing to draw from.
    m_nextArtificeIndex = artificeRows > 0 ? static_cast<int>(r3 % artificeRows) + 1 : 0;
    const int dice1 = static_cast<int>(r1 % 6) + 1;
    const int dice2 = static_cast<int>(r2 % 6) + 1;
    const bool toll = HasTollArtifice(player);

    int face = 0;
    int card = 0;
    int target = 0;
    // -1 is the value sent when no fortune dice was thrown, while the other fortune fields stay 0.
    int value = -1;
    int extra = 0;
    const _FORTUNEDICE_DATA* row = perfect && m_context.tables != nullptr
                                       ? m_context.tables->GetFortuneDice(seat->GetDiceID())
                                       : nullptr;
    if (perfect && row == nullptr) engine::logWarning("rules: dice item %d has no row", seat->GetDiceID());
    if (row != nullptr) {
        // The roll runs from 1 to 100, the scale on which GetFortuneDiceNumber adds up the face
        // weights.
        const int roll = static_cast<int>(MatchRandom::Lrand48() % 100) + 1;
        face = GetFortuneDiceNumber(roll, *row);
        const FortuneDraw fortune = DrawFortune(player, *row, face, dice1 + dice2, cell, previous);
        card = fortune.card;
        value = fortune.value;
        target = fortune.target;
        extra = fortune.extra;
    }
    const bool exhausted = Match()->CheckExhaustion(player);
    const std::uint8_t variant = static_cast<std::uint8_t>(MatchRandom::Lrand48() & 1);
    // A Movement face may hold a negative number, so the total is held at zero. Dice of 1 and 2
    // with -5 extra leave the piece where it is, and do not ask the board for a walk of -2.
    const int steps = std::max(0, dice1 + dice2 + extra);
    ReplyPath path = m_context.board->MovePath(cell, previous, steps);
    // Has to be counted before the reply is built, since the path is moved into it and is no
    // longer usable afterwards.
    const int laps = CountLaps(path);
    Reply(EReply::DiceNumber,
          std::make_shared<DiceNumberReplyData>(dice1, dice2, face, card, value, target, m_nextArtificeIndex,
                                                std::move(path), toll ? 1 : 0, 0, laps, exhausted ? 1 : 0,
                                                kGardenRecovery, variant, 0));
}

// Reports who shares the player's cell. An empty cell is not refused: the reply then carries 0 as
// the other player.
void LocalListener::ConflictWinner(int player) {
    if (Seat(player, "conflict") == nullptr) return Refuse("conflict", "missing seat");
    Reply(EReply::PlayerConflict,
          std::make_shared<PlayerConflictReplyData>(player, GetConflictPlayerIndex(player)));
}

void LocalListener::Rest(int /*player*/) {
    Reply(EReply::Cancel, std::make_shared<CancelReplyData>());
}

// Quotes the soldiers and the price for bringing a fortress to the given size. The size is checked
// against Small and XLarge before it reaches the fortress record.
void LocalListener::FortressManagement(int player, int fortress, int size) {
    if (Seat(player, "fortress management") == nullptr) return Refuse("fortress management", "missing seat");
    const GameFortressData* record = Match()->GetFortressData(fortress);
    if (record == nullptr) return Refuse("fortress management", "missing fortress");
    if (size < EFortressSize::Small || size > EFortressSize::XLarge)
        return Refuse("fortress management", "size out of range");
    Reply(EReply::FortressMng,
          std::make_shared<FortressMngReplyData>(player, fortress, record->GetMilitaryTo(size),
                                                 record->GetPriceMilitaryTo(player, size)));
}

// The payer never hands over more than he has: with 300 soldiers and a toll of 500 the reply says
// 300.
void LocalListener::TaxPayment(int payer, int fortress) {
    const GamePlayerData* seat = Seat(payer, "toll");
    if (seat == nullptr) return Refuse("toll", "missing seat");
    const GameFortressData* record = Match()->GetFortressData(fortress);
    if (record == nullptr) return Refuse("toll", "missing fortress");
    Reply(EReply::TaxPayment, std::make_shared<TaxPaymentReplyData>(
                                  payer, fortress, std::min(seat->GetMilitary(), record->GetTax())));
}

// Checks and parks the attacker's half of a fight. Nothing is answered until the Nomination has
// arrived too, and the two may come in either order. A second Battle before that replaces the
// first. The attacker must name a general he really has.
void LocalListener::Battle(int battle, int attacker, int generalSlot, int fortress) {
    const GamePlayerData* seat = Seat(attacker, "battle");
    if (seat == nullptr) return Refuse("battle", "missing seat");
    if (battle < EBattle::ManToMan || battle > EBattle::Siege) return Refuse("battle", "unknown battle kind");
    if (Match()->GetFortressData(fortress) == nullptr) return Refuse("battle", "missing fortress");
    if (generalSlot < 0 || generalSlot >= static_cast<int>(seat->GetGeneralList().size()))
        return Refuse("battle", "general slot out of range");
    m_pendingBattle = std::make_shared<BattleReplyData>(battle, fortress, attacker, generalSlot);
    TryPairBattle();
}

void LocalListener::Nomination(int battle, int defender, int generalSlot, int fortress) {
    const GamePlayerData* seat = Seat(defender, "nomination");
    if (seat == nullptr) return Refuse("nomination", "missing seat");
    const GameFortressData* record = Match()->GetFortressData(fortress);
    if (record == nullptr) return Refuse("nomination", "missing fortress");
    if (record->GetOwnerPlayerIndex() != defender) return Refuse("nomination", "not the fortress's owner");
    // Unlike the attacker, the defender may send -1 as his slot; it is passed on unchanged to the
    // battle calculation.
    if (generalSlot < -1 || generalSlot >= static_cast<int>(seat->GetGeneralList().size()))
        return Refuse("nomination", "general slot out of range");
    // The figures and lists are left at zero and empty: only the defender and his slot are read
    // from this object once the pair is complete.
    m_pendingNomination = std::make_shared<NominationReplyData>(defender, generalSlot, 0, 0, 0, 0, 0, 0,
                                                                std::vector<int>{}, std::vector<int>{});
    TryPairBattle();
}

// Called after either half is stored and does nothing until both are there, so whichever request
// comes second starts the fight.
void LocalListener::TryPairBattle() {
    if (m_pendingBattle == nullptr || m_pendingNomination == nullptr) return;
    // Both halves leave the members before anything is checked or answered. A pair that is refused
    // below is thus used up, and cannot be matched again with a later request.
    const std::shared_ptr<BattleReplyData> battle = std::move(m_pendingBattle);
    const std::shared_ptr<NominationReplyData> nomination = std::move(m_pendingNomination);
    m_pendingBattle.reset();
    m_pendingNomination.reset();
    // The battle names the fight (its kind and fortress); the nomination only gives the defending general.
    // A nomination by a seat that does not own the attacked fortress would send another seat's general.
    const GameFortressData* record =
        Match() != nullptr ? Match()->GetFortressData(battle->fortress) : nullptr;
    if (record == nullptr || record->GetOwnerPlayerIndex() != nomination->defender)
        return Refuse("battle", "the nomination is not by the owner of the attacked fortress");
    FillBattleResult(static_cast<EBattle::Type>(battle->battle), battle->attacker, battle->generalSlot,
                     nomination->generalSlot, battle->fortress, nomination.get());
}

// Hands the fight to the global function of the same name, which decides both the kind of reply
// and its content, and then sends that on.
void LocalListener::FillBattleResult(EBattle::Type battle, int attacker, int attackerSlot, int defenderSlot,
                                     int fortress, NominationReplyData* /*nomination*/) {
    const GamePlayingData* match = Match();
    if (match == nullptr) return Refuse("battle", "no running match");
    // The leading :: is needed. Inside the class the plain name finds this member first and hides
    // the global function.
    BattleOutcome outcome =
        ::FillBattleResult(*match, match->Board(), battle, attacker, attackerSlot, defenderSlot, fortress);
    if (outcome.kind == EReply::Empty || outcome.reply == nullptr)
        return Refuse("battle", "the battle gives no result");
    Reply(outcome.kind, outcome.reply);
}

void LocalListener::CasinoStart(int player) {
    if (Seat(player, "casino start") == nullptr) return Refuse("casino start", "missing seat");
    Reply(EReply::CasinoStart, std::make_shared<CasinoStartReplyData>());
}

// Draws whether the player is told the winning bowl, and which one it is. The draw gives 0 to 100,
// so a percentage of 30 succeeds for 30 of 101 values and 0 never does. The old hint is dropped
// first. A success also sets m_casinoHintArmed, which stops Casino from drawing another hint in
// the same game.
int LocalListener::CasinoBonus(int player, bool flag) {
    m_casinoHint = 0;
    const GamePlayingData* match = Match();
    const GamePlayerData* seat = match != nullptr ? match->GetPlayerData(player) : nullptr;
    if (seat == nullptr) return 0;
    if (MatchRandom::Lrand48() % 101 < seat->GetLordData().GetCasinoPercent(flag)) {
        m_casinoHintArmed = 1;
        m_casinoHint = static_cast<int>(MatchRandom::Lrand48() % 2) + 1;
    }
    return m_casinoHint;
}

// Moves the prize one step on and tells whether the game is over. Wins lead from 0 to 5000 to
// 10000 to 20000, and the third win ends the game by itself. Losing wipes the step, while stopping
// keeps it so that Casino can pay it out.
bool LocalListener::UpdateCasinoReward(int outcome) {
    if (outcome == kCasinoLose) {
        m_casinoRewardStep = 0;
        return true;
    }
    if (outcome == kCasinoStop) return true;
    if (m_casinoRewardStep == 0) {
        m_casinoRewardStep = 5000;
        return false;
    }
    if (m_casinoRewardStep == 5000) {
        m_casinoRewardStep = 10000;
        return false;
    }
    m_casinoRewardStep = 20000;
    return true;
}

// Plays one casino round: bowl 0 stops and takes the prize, 1 and 2 are guesses. The outcome is
// settled first, then the prize step, and the stored state is cleared when the game ends.
void LocalListener::Casino(int player, int bowl) {
    const GamePlayerData* seat = Seat(player, "casino");
    if (seat == nullptr) return Refuse("casino", "missing seat");
    if (bowl < 0 || bowl > 2) return Refuse("casino", "bowl out of range");
    // The chance falls as the prize grows. Only steps 0, 5000 and 10000 occur while a game is
    // open, because the win that reaches 20000 ends it and the step is reset below.
    int chance = 0;
    if (m_casinoRewardStep < 5000)
        chance = 50;
    else if (m_casinoRewardStep == 5000)
        chance = 45;
    else if (m_casinoRewardStep == 10000)
        chance = 40;
    // Drawn even when the player stops or a hint decides the round, so a valid request uses this
    // draw in every case.
    const long r = MatchRandom::Lrand48();
    int outcome = kCasinoWin;
    int winning = bowl;
    if (bowl == 0) {
        outcome = kCasinoStop;
        winning = 0;
    } else if (m_casinoHintArmed != 0 && m_casinoHint != 0) {
        // A waiting hint wins the round whichever of the two bowls was picked, and the reply names
        // the hinted bowl as the choice. The hint is spent here, but the armed flag stays set, so
        // later wins in this game bring no new one.
        bowl = m_casinoHint;
        m_casinoHint = 0;
        winning = bowl;
    } else if (chance < r % 101) {
        outcome = kCasinoLose;
        winning = bowl == 1 ? 2 : 1;
    } else if (m_casinoHintArmed == 0) {
        // An ordinary win may earn a hint for the next round, as long as this game has not had one
        // yet.
        CasinoBonus(player, false);
    }
    const bool ends = UpdateCasinoReward(outcome);
    // Copied before the reset below, because the reply still has to carry the hint when this round
    // ends the game.
    const int hint = m_casinoHint;
    int reward = 0;
    if (ends) {
        // A loss has already set the step to 0 and so pays nothing. Stopping after two wins with a
        // casino bonus of 20 pays 120 percent of 10000.
        if (m_casinoRewardStep > 0)
            reward = DataCalculator::Data.GetValueFromPercent(m_casinoRewardStep,
                                                              100 + seat->GetLordData().GetCasinoBonus());
        m_casinoRewardStep = 0;
        m_casinoHintArmed = 0;
        m_casinoHint = 0;
    }
    Reply(EReply::Casino,
          std::make_shared<CasinoReplyData>(player, bowl, winning, ends ? 1 : 0, reward, hint));
}

// Gives the player the ability points of the library he stands on, along with the contents the
// library will have next.
void LocalListener::Book(int player) {
    const GamePlayerData* seat = Seat(player, "book");
    Vec2 cell;
    Vec2 previous;
    if (seat == nullptr) return Refuse("book", "missing seat");
    if (!Cells(player, &cell, &previous) || m_context.board == nullptr) return Refuse("book", "no piece");
    const std::vector<Vec2> cells = m_context.board->GetLibraryCells();
    const std::vector<int> ids = m_context.board->GetLibraryIds();
    // The two library lists run in parallel: the position of the player's cell in the first
    // selects the id in the second. The index is checked against the id list too, in case that one
    // is shorter, and an id of -1 counts as no library.
    const auto it = std::find(cells.begin(), cells.end(), cell);
    const std::size_t at = static_cast<std::size_t>(it - cells.begin());
    if (it == cells.end() || at >= ids.size() || ids[at] == -1) return Refuse("book", "not on a library");
    const GamePlayingData::_GAMELIBRARYDATA* library =
        Match()->GetLibraryData(m_context.board->GetCellIndex(cell));
    if (library == nullptr) return Refuse("book", "the library has no record");
    GamePlayingData::_GAMELIBRARYDATA next;
    // Fills in the contents that replace the current ones. It runs only once nothing can be
    // refused any more.
    Match()->SetLibraryInfo(&next);
    const GameLordData& lord = seat->GetLordData();
    const int bonus = lord.GetLibraryBonus();
    // The amount already includes the bonus, and the bonus is also sent separately. A library
    // worth 3 with a bonus of 1 sends 4 and 1, so the receiver must not add them together.
    const int amount = library->amount + bonus;
    // Without the double bonus the second ability is sent as kind 3 with nothing to add. With it,
    // the other one of Strength and Intellect gets the same amount as the first.
    int secondKind = 3;
    int secondAmount = 0;
    int secondBonus = 0;
    if (lord.GetLibraryDoubleBonus()) {
        secondKind = library->kind == EAbility::Strength ? EAbility::Intellect : EAbility::Strength;
        secondAmount = amount;
        secondBonus = bonus;
    }
    Reply(EReply::Book,
          std::make_shared<BookReplyData>(player, library->kind, amount, bonus, secondKind, secondAmount,
                                          secondBonus, ids[at], next.kind, next.amount));
}

// Answers with the number that the last DiceNumber drew and stored, so the artifice shown after
// the throw is the one being decided on. Nothing is drawn here.
void LocalListener::ChangeArtifice(int player, bool replace) {
    if (Seat(player, "artifice change") == nullptr) return Refuse("artifice change", "missing seat");
    Reply(EReply::ChangeArtifice,
          std::make_shared<ChangeArtificeReplyData>(player, m_nextArtificeIndex, replace ? 1 : 0));
}

// The share is 15 to 30 percent, both included: a draw whose remainder is 5 gives 20 percent, so
// 1000 soldiers lose 200. The result is cut down to a whole number, so a seat with 3 soldiers or
// fewer loses none.
int LocalListener::StealAmount(int soldiers) const {
    const float share = static_cast<float>(MatchRandom::Lrand48() % 16 + 15) / 100.0f;
    return static_cast<int>(static_cast<float>(soldiers) * share);
}

// Echoes the use of an artifice, with one exception: declining the invalidation artifice carries
// out the attack that CheckInvalidate had put on hold. In that case the player of this request is
// the victim, and the replies name him as the target.
void LocalListener::Artifice(int player, int artifice, bool use) {
    const GamePlayerData* seat = Seat(player, "artifice");
    if (seat == nullptr) return Refuse("artifice", "missing seat");
    if (use || artifice != kInvalidateArtifice) {
        Reply(EReply::Artifice, std::make_shared<ArtificeReplyData>(player, artifice));
        return;
    }
    // The invalidation holder declined: the blocked attack goes ahead against him.
    // A decline from any other seat is refused and leaves the blocked attack waiting for its target.
    const int pending = m_pendingArtifice;
    if (pending == 0) return Refuse("artifice", "no blocked attack");
    if (m_pendingTarget != player) return Refuse("artifice", "the blocked attack was not against this seat");
    // From here on the attack is used up, even if one of the cases below ends in a refusal.
    m_pendingArtifice = 0;
    m_pendingAttacker = 0;
    m_pendingTarget = 0;
    switch (pending) {
        case kStealArtifice:
            // The amount is drawn now and from the soldiers the victim has at this moment, since
            // the attack was held back before anything was drawn.
            Reply(EReply::Steal, std::make_shared<StealReplyData>(player, StealAmount(seat->GetMilitary())));
            return;
        case kDiseaseArtifice:
            Reply(EReply::GeneralDisease, std::make_shared<GeneralDiseaseReplyData>(player));
            return;
        case kPassOutArtifice:
            Reply(EReply::PassOut, std::make_shared<PassOutReplyData>(player));
            return;
        case kTakeFortressArtifice: {
            // The cell chosen by the attacker was not stored with the blocked attack, so the
            // fortress is picked again by rule: the one with the most soldiers below XLarge.
            const int fortress = GetBiggestFortressID(*seat);
            if (fortress == 0) return Refuse("artifice", "no fortress to take");
            Reply(EReply::TakeFortress, std::make_shared<TakeFortressReplyData>(player, fortress));
            return;
        }
        default:
            return Refuse("artifice", "a declined swap or degrade attack has no answer");
    }
}

// Puts an attack on hold if its target holds the invalidation artifice, and asks that seat for a
// decision. True means that a reply has gone out and the caller must stop. The match is used
// unchecked, so callers have to pass their Seat checks first.
bool LocalListener::CheckInvalidate(int player, int target, int artifice) {
    const GamePlayerData* holder = Match()->GetPlayerData(target);
    if (holder == nullptr || holder->GetArtifice() != kInvalidateArtifice) return false;
    // Artifice reads these back when the holder declines; a later blocked attack overwrites them.
    m_pendingArtifice = artifice;
    m_pendingAttacker = player;
    m_pendingTarget = target;
    Reply(EReply::Invalidate, std::make_shared<InvalidateReplyData>(player, target, artifice));
    return true;
}

void LocalListener::Steal(int player, int target) {
    if (Seat(player, "steal") == nullptr) return Refuse("steal", "missing seat");
    const GamePlayerData* victim = Seat(target, "steal");
    if (victim == nullptr || target == player) return Refuse("steal", "bad target");
    // Comes before StealAmount, so a blocked attack uses no draw until the holder has decided.
    if (CheckInvalidate(player, target, kStealArtifice)) return;
    Reply(EReply::Steal, std::make_shared<StealReplyData>(target, StealAmount(victim->GetMilitary())));
}

void LocalListener::GeneralDisease(int player, int target) {
    if (Seat(player, "disease") == nullptr) return Refuse("disease", "missing seat");
    if (Seat(target, "disease") == nullptr || target == player) return Refuse("disease", "bad target");
    if (CheckInvalidate(player, target, kDiseaseArtifice)) return;
    Reply(EReply::GeneralDisease, std::make_shared<GeneralDiseaseReplyData>(target));
}

void LocalListener::PassOut(int player, int target) {
    if (Seat(player, "pass out") == nullptr) return Refuse("pass out", "missing seat");
    if (Seat(target, "pass out") == nullptr || target == player) return Refuse("pass out", "bad target");
    if (CheckInvalidate(player, target, kPassOutArtifice)) return;
    Reply(EReply::PassOut, std::make_shared<PassOutReplyData>(target));
}

void LocalListener::TakeFortress(int player, int target, int x, int y) {
    if (Seat(player, "take fortress") == nullptr) return Refuse("take fortress", "missing seat");
    if (Seat(target, "take fortress") == nullptr || target == player)
        return Refuse("take fortress", "bad target");
    // The block is tested before the cell is looked up. Against a holder the answer is thus
    // Invalidate, whatever cell was given.
    if (CheckInvalidate(player, target, kTakeFortressArtifice)) return;
    const int fortress = FortressAt(x, y);
    const GameFortressData* record = Match()->GetFortressData(fortress);
    // The owner must be the named target. Otherwise the invalidation question could go to one seat
    // and the fortress be taken from another.
    if (record == nullptr || record->GetOwnerPlayerIndex() != target)
        return Refuse("take fortress", "no fortress of the target there");
    Reply(EReply::TakeFortress, std::make_shared<TakeFortressReplyData>(target, fortress));
}

// Trades one fortress of the player for one of the target. Each cell is checked against its own
// owner, and the reply lists the target's fortress before the player's.
void LocalListener::SwapFortress(int player, int target, int ownX, int ownY, int enemyX, int enemyY) {
    if (Seat(player, "swap fortress") == nullptr) return Refuse("swap fortress", "missing seat");
    if (Seat(target, "swap fortress") == nullptr || target == player)
        return Refuse("swap fortress", "bad target");
    if (CheckInvalidate(player, target, kSwapFortressArtifice)) return;
    const int own = FortressAt(ownX, ownY);
    const int enemy = FortressAt(enemyX, enemyY);
    const GameFortressData* ownRecord = Match()->GetFortressData(own);
    const GameFortressData* enemyRecord = Match()->GetFortressData(enemy);
    if (ownRecord == nullptr || ownRecord->GetOwnerPlayerIndex() != player)
        return Refuse("swap fortress", "no own fortress there");
    if (enemyRecord == nullptr || enemyRecord->GetOwnerPlayerIndex() != target)
        return Refuse("swap fortress", "no fortress of the target there");
    Reply(EReply::SwapFortress, std::make_shared<SwapFortressReplyData>(target, enemy, own));
}

// Gives the soldiers that belong to a size of this fortress, or 0 without a record. It needs a
// running match, which callers have already made sure of through Seat.
int LocalListener::SoldiersForSize(int fortressId, int size) const {
    const GameFortressData* record = Match()->GetFortressData(fortressId);
    return record != nullptr ? record->GetMilitaryTo(size) : 0;
}

// Lowers a fortress of the target by one size and reports how many soldiers leave it.
void LocalListener::DegradeFortress(int player, int target, int x, int y) {
    if (Seat(player, "degrade") == nullptr) return Refuse("degrade", "missing seat");
    if (Seat(target, "degrade") == nullptr || target == player) return Refuse("degrade", "bad target");
    if (CheckInvalidate(player, target, kDegradeFortressArtifice)) return;
    const int fortress = FortressAt(x, y);
    const GameFortressData* record = Match()->GetFortressData(fortress);
    if (record == nullptr || record->GetOwnerPlayerIndex() != target)
        return Refuse("degrade", "no fortress of the target there");
    // The cast makes both arguments int, as std::min needs one common type. Sizes above XLarge are
    // brought down to it, so the step below always starts from a size within the range.
    const int size = std::min(record->GetSize(), static_cast<int>(EFortressSize::XLarge));
    // There is no size below Small to fall to, so the reply carries 0 for both the size and the
    // soldiers, and no lookup is made for the size beneath.
    if (size <= EFortressSize::Small) {
        Reply(EReply::DegradeFortress, std::make_shared<DegradeFortressReplyData>(target, fortress, 0, 0));
        return;
    }
    // Only soldiers above what the smaller size holds are removed. If that size holds 300, a
    // garrison of 500 loses 200, while one of 250 loses none because the difference is held at
    // zero.
    const int removed = std::max(0, record->GetMilitary() - SoldiersForSize(fortress, size - 1));
    Reply(EReply::DegradeFortress,
          std::make_shared<DegradeFortressReplyData>(target, fortress, size - 1, removed));
}

void LocalListener::UpgradeFortress(int player, int x, int y) {
    if (Seat(player, "upgrade") == nullptr) return Refuse("upgrade", "missing seat");
    const int fortress = FortressAt(x, y);
    const GameFortressData* record = Match()->GetFortressData(fortress);
    if (record == nullptr || record->GetOwnerPlayerIndex() != player)
        return Refuse("upgrade", "no own fortress there");
    // At the largest size the request is still answered, with the size unchanged and no soldiers
    // to add, instead of being refused.
    if (record->GetSize() >= EFortressSize::XLarge) {
        Reply(EReply::UpgradeFortress,
              std::make_shared<UpgradeFortressReplyData>(player, fortress, EFortressSize::XLarge, 0));
        return;
    }
    // The reply carries the difference to the garrison, not the total: with 300 soldiers inside
    // and 500 for the next size it says 200.
    const int size = record->GetSize() + 1;
    Reply(EReply::UpgradeFortress,
          std::make_shared<UpgradeFortressReplyData>(
              player, fortress, size, SoldiersForSize(fortress, size) - record->GetMilitary()));
}

void LocalListener::RecruitingFortress(int player, int x, int y) {
    if (Seat(player, "recruiting") == nullptr) return Refuse("recruiting", "missing seat");
    const int fortress = FortressAt(x, y);
    const GameFortressData* record = Match()->GetFortressData(fortress);
    if (record == nullptr || record->GetOwnerPlayerIndex() != player)
        return Refuse("recruiting", "no own fortress there");
    Reply(EReply::RecruitingFortress, std::make_shared<RecruitingFortressReplyData>(player, fortress));
}

// Moves the piece to a chosen path cell within reach. The reply also brings an artifice number,
// the toll flag and a possible casino hint for the arrival.
void LocalListener::Warp(int player, int x, int y) {
    Vec2 cell;
    Vec2 previous;
    if (Seat(player, "warp") == nullptr) return Refuse("warp", "missing seat");
    if (!Cells(player, &cell, &previous) || m_context.board == nullptr) return Refuse("warp", "no piece");
    if (!m_context.board->IsPathCell(CellOf(x, y))) return Refuse("warp", "target off the path");
    // The card reaches 12 cells ahead, along any branch of a fork: the walk that arrives there.
    ReplyPath path = m_context.board->ReachPath(cell, previous, CellOf(x, y), kWarpSteps);
    if (path.empty()) return Refuse("warp", "target out of reach");
    // The artifice number is drawn before the casino hint. All checks are behind us at this point,
    // so a refused warp uses no draw and leaves an earlier hint alone.
    const int next = GenerateArtificeIndex(GameId(), player);
    const bool toll = HasTollArtifice(player);
    const int hint = CasinoBonus(player, true);
    Reply(EReply::Warp,
          std::make_shared<WarpReplyData>(player, next, std::move(path), toll ? 1 : 0, hint, 0));
}

// Works like Warp, but the reach is the length of the board's path, and a lord with the lap
// passive runs a full lap on the way.
void LocalListener::MapWarp(int player, int x, int y) {
    Vec2 cell;
    Vec2 previous;
    const GamePlayerData* seat = Seat(player, "map warp");
    if (seat == nullptr) return Refuse("map warp", "missing seat");
    if (!Cells(player, &cell, &previous) || m_context.board == nullptr) return Refuse("map warp", "no piece");
    if (!m_context.board->IsPathCell(CellOf(x, y))) return Refuse("map warp", "target off the path");
    // Anywhere within one lap, along any branch of a fork: the walk that arrives there.
    ReplyPath direct = m_context.board->ReachPath(cell, previous, CellOf(x, y),
                                                  static_cast<int>(m_context.board->GetPathList().size()));
    if (direct.empty()) return Refuse("map warp", "target out of reach");
    ReplyPath path;
    int laps = 0;
    if (seat->GetLordData().GetPassiveType() == kIncreaseRunLapPassive) {
        // A whole lap of the board first, then the warp itself: the path is longer than the board's path,
        // which is how the turn logic knows the lap was run.
        path = m_context.board->GetPathList();
        path.insert(path.end(), direct.begin(), direct.end());
        // Counted on the joined path, so passing the start cell in the lap and again in the warp
        // both count. Without the passive the reply carries 0 laps.
        laps = CountLaps(path);
    } else {
        path = std::move(direct);
    }
    const int next = GenerateArtificeIndex(GameId(), player);
    const bool toll = HasTollArtifice(player);
    const int hint = CasinoBonus(player, true);
    const bool exhausted = Match()->CheckExhaustion(player);
    Reply(EReply::MapWarp,
          std::make_shared<MapWarpReplyData>(player, std::move(path), next, toll ? 1 : 0, 0, 0, hint, laps,
                                             exhausted ? 1 : 0, kGardenRecovery));
}

void LocalListener::WaitForGameFinish() {
    const GamePlayingData* match = Match();
    if (match == nullptr) return Refuse("finish", "no running match");
    std::vector<int> ranking;
    // Done in its own statement because the call also fills the ranking. Inside the argument list
    // below, the ranking could be moved away before it was filled.
    const int winner = static_cast<int>(match->CheckGameWinner(&ranking)) + 1;
    Reply(EReply::GameFinish, std::make_shared<GameFinishData>(winner, std::move(ranking)));
}

// Sends the recovery of each seat, with entry i belonging to the seat at position i of the turn
// order. Outside a new round all entries are 0, but the list keeps its full length.
void LocalListener::Sync(int player) {
    if (Seat(player, "turn sync") == nullptr) return Refuse("turn sync", "missing seat");
    const GamePlayingData* match = Match();
    const std::vector<int>& order = match->GetGameStatus().GetTurnOrder();
    std::vector<int> recovery(order.size(), 0);
    if (match->IsNewRound()) {
        // True in rounds 1, 5, 9 and so on. In those the lord's additional value joins the basic
        // 2, so a value of 3 makes 5.
        const bool lordRound = (match->GetGameStatus().GetRound() - 1) % 4 == 0;
        for (std::size_t i = 0; i < order.size(); ++i) {
            const GamePlayerData* seat = match->GetPlayerData(order[i]);
            recovery[i] = 2;
            if (lordRound && seat != nullptr)
                recovery[i] += seat->GetLordData().GetGeneralRecoveryAdditionalValue();
        }
    }
    Reply(EReply::TurnSync, std::make_shared<TurnSyncReplyData>(std::move(recovery)));
}

void LocalListener::DoNotUseBluff(int player) {
    if (Seat(player, "bluff") == nullptr) return Refuse("bluff", "missing seat");
    Reply(EReply::DoNotUseBluff,
          std::make_shared<DoNotUseBluffReplyData>(player, Match()->CheckExhaustion(player) ? 1 : 0));
}

void LocalListener::DoNotUseImpregnable(int player) {
    if (Seat(player, "impregnable") == nullptr) return Refuse("impregnable", "missing seat");
    Reply(EReply::DoNotUseImpregnable, std::make_shared<DoNotUseImpregnableReplyData>(player));
}

// Opens a siege and tells whether the fortress's owner holds an artifice for defending it.
void LocalListener::SiegeBattleStart(int player, int fortress) {
    // Dropped ahead of the checks, so that a half left over from an earlier fight cannot pair up
    // with the new siege. It follows that this request has to come before the Battle and
    // Nomination of its own fight.
    m_pendingBattle.reset();
    m_pendingNomination.reset();
    if (Seat(player, "siege start") == nullptr) return Refuse("siege start", "missing seat");
    const GameFortressData* record = Match()->GetFortressData(fortress);
    if (record == nullptr) return Refuse("siege start", "missing fortress");
    const int defender = record->GetOwnerPlayerIndex();
    bool siegeDefence = false;
    const GamePlayerData* holder = Match()->GetPlayerData(defender);
    if (holder != nullptr && holder->GetArtifice() != 0 && m_context.tables != nullptr) {
        const _ARTIFICE_DATA* row = m_context.tables->GetArtifice(holder->GetArtifice());
        siegeDefence = row != nullptr && row->invocationTime == EInvocationTime::FortressDefence;
    }
    // The last value is inverted: 0 means the owner holds a FortressDefence artifice, and 1 means
    // he does not, which includes a fortress whose owner has no seat record.
    Reply(EReply::SiegeBattleStart,
          std::make_shared<SiegeBattleStartReplyData>(player, defender, siegeDefence ? 0 : 1));
}
