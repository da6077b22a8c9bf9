// The rules the computer players and the local automatic play decide by, as functions of the match
// state: whether to buy or raise a fortress, which own fortress profits from the upgrade and recruiting
// cells, how generals rank for a battle, who is the poorest seat still playing, where to warp, and the
// targets of the offence and support artifices.
//
// The functions only read the match (and the board through the lookups they are given) and draw
// through the match's random seam; the policies turn their answers into requests. Among candidates of
// equal value the earliest in turn order and list order is kept. GL thread only.
#pragma once

#include <functional>
#include <vector>

#include "Common/Classes/Util/SortCompare.h"
#include "Engine/Base/Geometry.h"

class GameFortressData;
class GamePlayingData;
class MapLogic;

namespace PolicyRules {

// What a fortress-management rule asks for.
struct Request {
    enum Kind { Cancel = 0, Manage = 1 };
    Kind kind = Cancel;
    int size = 0;  // EFortressSize::Type, with Manage

    static Request CancelIt() { return Request(); }
    static Request ManageTo(int size) {
        Request r;
        r.kind = Manage;
        r.size = size;
        return r;
    }
    bool operator==(const Request& other) const {
        return kind == other.kind && (kind == Cancel || size == other.size);
    }
};

// The winning-condition kind of a stage won by despoiling fortresses.
constexpr int kDespoilFortresses = 13;

// A despoil stage's restriction: in a scenario stage with a despoil winning condition, a fortress of
// size 2 whose row names the starting colour of a seat of the match is not raised to the largest size.
bool IsDespoilRestricted(const GamePlayingData& match, bool scenario, const std::vector<int>& winningKinds,
                         int fortressId);

// Soldiers the seat needs for that size of the fortress: the fortress row's requirement passed through
// the seat lord's requirement bonus. 0 when the seat or the fortress is missing.
int Requirement(const GamePlayingData& match, int seat, int fortressId, int size);

// The computer players' rule: a seat raises its own fortress only while it keeps twice the way to the
// largest size in hand, and buys a free one only with twice the price. toLargest: the seat may ask for
// the largest size (the Smart and Genius policies); restricted: the fortress must stay below it. Cases
// the rule leaves without a request (a size outside the table) answer Cancel.
Request ComputerFortressManagement(const GamePlayingData& match, int seat, int fortressId, bool toLargest,
                                   bool restricted);

// The local automatic play's rule: an own fortress is raised one size when the seat could pay all the
// way to the largest size; a free one is bought at its default size with the price of size 2 in hand; a
// fortress just taken is raised with the price of the largest size, kept with the price of size 2.
// restricted: an own (or just taken) fortress of size 2 is not raised.
Request AutoFortressManagement(const GamePlayingData& match, int seat, int fortressId, bool restricted);

// Among the fortress ids (in their order), the one whose soldiers are strictly the most, starting from
// floor, among those the filter accepts; 0 when none. A floor of 0 never picks a fortress without
// soldiers; -1 picks one whenever any is accepted.
int MostSoldiersFortress(const GamePlayingData& match, const std::vector<int>& fortressIds, int floor,
                         const std::function<bool(const GameFortressData&)>& accept);

// The seat's generals in deck order, sorted best first by effective intellect or strength. The sort is
// stable: among equals the earlier in the deck comes first. Generals without a match record are left out.
std::vector<GeneralPair> SortedGenerals(const GamePlayingData& match, int seat, bool byIntellect);

// Whether a side ranks its generals by intellect: the defender of a siege or normal battle.
bool RanksByIntellect(int battleKind, bool attacker);

// The poorest seat still in the game: the ranking (richest first, bankrupt seats last) walked from its
// end to the first seat that is not bankrupt; the ranking's first when all are; 0 for an empty match.
int PoorestPlayerInGame(const GamePlayingData& match);

// The recruiting pot the Genius warp cell waits for.
constexpr int kGeniusRecruitingPot = 10000;

// Where a seat warps to, from the cells ahead of its piece.
struct WarpQuery {
    std::vector<engine::Vec2> path;      // the cells ahead, the next first
    int recruitingDistance = -1;         // 1-based steps to the recruiting centre; -1 when none
    int casinoDistance = -1;             // to the casino
    int upgradeDistance = -1;            // to the upgrade cell (the Genius warp cell only)
    int recruitingPotNeeded = 1;         // the recruiting pot qualifies from this many soldiers
    bool ownSize2ToUpgradeCell = false;  // an own size-2 fortress sends the seat to the upgrade cell
    bool casinoPassive = false;          // the seat's lord has the casino-bonus passive
    // Cells the choice does not offer, as a touch on them is refused: the warp cells for the warp cell, the
    // piece's own for the card. A lap's walk may pass another warp cell, and a walk through a fork may come
    // back onto the piece's cell.
    std::vector<engine::Vec2> refused;
};

// The query of a seat whose piece stands on cell (coming from previous): steps cells ahead (-1: one lap
// less one step, the warp cell) and the shop distances; geniusCell adds the Genius warp cell's upgrade
// cell and pot.
WarpQuery WarpQueryOnBoard(MapLogic& board, const engine::Vec2& cell, const engine::Vec2& previous, int steps,
                           bool geniusCell, bool casinoPassive);

// Draws the random cells take at most before the first acceptable cell is taken instead.
constexpr int kMaxWarpDraws = 64;

// The preference order: the recruiting centre with a qualifying pot; an own size-2 fortress; the
// casino for a casino-bonus lord; the first free fortress of default size 2; a random cell that is not
// another player's fortress. A refused cell is never the target: a preference that falls on one counts
// as absent. kNoCell when the path is empty or every cell is another player's fortress or refused.
// fortressAt gives the fortress id on a cell (0 when none).
engine::Vec2 ChooseWarpTarget(const GamePlayingData& match, int seat, const WarpQuery& query,
                              const std::function<int(const engine::Vec2&)>& fortressAt);

// The cell at a 1-based distance along the path, or kNoCell when the distance is not within it.
engine::Vec2 CellAtDistance(const std::vector<engine::Vec2>& path, int distance);

// Turn order, bankrupt seats included.
std::vector<int> SeatsInTurnOrder(const GamePlayingData& match);

// A fortress target of an offence artifice.
struct FortressTarget {
    int owner = 0;
    int fortressId = 0;  // 0 = no choice
};

// Among the fortresses of the given owners (owners in the order given, each owner's fortresses in his
// list order), the one with strictly the most soldiers that the filter accepts.
FortressTarget MostSoldiersOf(const GamePlayingData& match, const std::vector<int>& owners,
                              const std::function<bool(const GameFortressData&)>& accept);

// The seat's own fortress with the fewest soldiers: the first of its list, replaced only by one with
// strictly fewer; 0 when it owns none.
int WeakestOwnFortress(const GamePlayingData& match, int seat);

// Among the other seats in turn order, the one with strictly the most soldiers in hand; 0 when every
// other seat has none.
int RichestInHand(const GamePlayingData& match, int seat);

// A random opponent: the seats in turn order are shuffled until the first is neither the seat nor
// bankrupt; 0 when no seat qualifies. The shuffles are bounded; after the last the first qualifying
// seat in turn order is taken.
int RandomOpponent(const GamePlayingData& match, int seat);
constexpr int kMaxShuffles = 64;

}  // namespace PolicyRules
