/*
 * Decides by price thresholds and fixed preference orders, keeping no state of its own between
 * calls. The two fortress rules take their prices from Requirement and the table's starting size
 * from DefaultSize, and answer with a Request. Warping takes two steps: WarpQueryOnBoard collects
 * path, distances and refused cells from the board, then ChooseWarpTarget picks a cell from that
 * query and the match alone. The target pickers scan their lists in order and replace the best
 * only on a strict improvement, so ties go to the earlier entry. Random choices draw from
 * MatchRandom under a bound and fall back on a choice found beforehand.
 */
#include "Common/Classes/Game/Logic/PolicyRules.h"

#include <algorithm>

#include "Common/Classes/Game/Communication/ReplyData.h"
#include "Common/Classes/Game/Logic/Map/MapLogic.h"
#include "Common/Classes/Game/State/GamePlayingData.h"
#include "Common/Classes/Game/State/GameTableSource.h"
#include "Common/Classes/Game/State/MatchRandom.h"

namespace PolicyRules {

using engine::Vec2;

namespace {

bool IsSize(int size) {
    return size >= EFortressSize::Small && size <= EFortressSize::XLarge;
}

// Reads the size from the table row, not from the match record, so it stays the same however far
// the fortress has been raised. A missing table or row gives None, which the callers' range checks
// turn into no request.
int DefaultSize(const GamePlayingData& match, int fortressId) {
    const IGameTableSource* tables = match.Tables();
    const _FORTRESS_DATA* row = tables != nullptr ? tables->GetFortress(fortressId) : nullptr;
    return row != nullptr ? row->initialSize : EFortressSize::None;
}

}  // namespace

bool IsDespoilRestricted(const GamePlayingData& match, bool scenario, const std::vector<int>& winningKinds,
                         int fortressId) {
    if (!scenario) return false;
    if (std::find(winningKinds.begin(), winningKinds.end(), kDespoilFortresses) == winningKinds.end())
        return false;
    const GameFortressData* fortress = match.GetFortressData(fortressId);
    if (fortress == nullptr || fortress->GetSize() != EFortressSize::Large) return false;
    const IGameTableSource* tables = match.Tables();
    const _FORTRESS_DATA* row = tables != nullptr ? tables->GetFortress(fortressId) : nullptr;
    // A row without a colour must stop here, or a seat whose colour is also None would match it
    // below.
    if (row == nullptr || row->color == EPlayerColor::None) return false;
    for (int player : match.GetGameStatus().GetTurnOrder()) {
        const GamePlayerData* seat = match.GetPlayerData(player);
        if (seat != nullptr && seat->GetColor() == row->color) return true;
    }
    return false;
}

int Requirement(const GamePlayingData& match, int seat, int fortressId, int size) {
    const GamePlayerData* player = match.GetPlayerData(seat);
    const GameFortressData* fortress = match.GetFortressData(fortressId);
    // The 0 for bad input looks like a free purchase to a price comparison, so both management
    // rules check seat and fortress themselves before asking for a price.
    if (player == nullptr || fortress == nullptr || !IsSize(size)) return 0;
    return player->GetLordData().GetReqToFortressSize(fortress->GetMilitaryTo(size));
}

Request ComputerFortressManagement(const GamePlayingData& match, int seat, int fortressId, bool toLargest,
                                   bool restricted) {
    const GamePlayerData* player = match.GetPlayerData(seat);
    const GameFortressData* fortress = match.GetFortressData(fortressId);
    if (player == nullptr || fortress == nullptr) return Request::CancelIt();
    const long soldiers = player->GetMilitary();
    const int size = fortress->GetSize();
    auto R = [&](int n) { return static_cast<long>(Requirement(match, seat, fortressId, n)); };

    if (fortress->GetOwnerPlayerIndex() == seat) {
        // The way to the top is the difference between two total requirements. With 1000 for
        // XLarge and 300 for Medium the cost is 700, so the seat needs 1400 in hand, even though
        // this request only goes up to Large.
        const long cost = size >= EFortressSize::Small && size <= EFortressSize::Large
                              ? R(EFortressSize::XLarge) - R(size)
                              : R(EFortressSize::XLarge);
        if (soldiers < 2 * cost) return Request::CancelIt();
        switch (size) {
            case EFortressSize::Small:
                return Request::ManageTo(EFortressSize::Medium);
            case EFortressSize::Medium:
                return Request::ManageTo(EFortressSize::Large);
            case EFortressSize::Large:
                // An own Large fortress that may not grow is cancelled, while the IsStill branch
                // below asks for Large again to keep what it has.
                return toLargest && !restricted ? Request::ManageTo(EFortressSize::XLarge)
                                                : Request::CancelIt();
            default:
                return Request::CancelIt();
        }
    }

    if (fortress->IsStill()) {
        // The full XLarge price counts here, not the difference from the current size as for an
        // own fortress. The richer threshold is tested first because whoever meets it normally
        // meets the Large one too.
        if (soldiers >= 2 * R(EFortressSize::XLarge)) {
            switch (size) {
                case EFortressSize::Small:
                    return Request::ManageTo(EFortressSize::Medium);
                case EFortressSize::Medium:
                    return Request::ManageTo(EFortressSize::Large);
                case EFortressSize::Large:
                    return Request::ManageTo(toLargest && !restricted ? EFortressSize::XLarge
                                                                      : EFortressSize::Large);
                default:
                    return Request::CancelIt();  // nothing to buy at this size
            }
        }
        // Enough for Large but not for XLarge keeps the current size. With prices 400 and 1000, a
        // seat holding 800 to 1999 soldiers ends here.
        if (soldiers >= 2 * R(EFortressSize::Large)) {
            return size >= EFortressSize::Small && size <= EFortressSize::Large ? Request::ManageTo(size)
                                                                                : Request::CancelIt();
        }
        return Request::CancelIt();
    }

    // Reached when the fortress is neither the seat's own nor still. The current owner is not
    // looked at again, so a caller must already know that the fortress can be bought.
    if (soldiers >= 2 * R(EFortressSize::Large)) {
        // The request names the table's size, while the threshold stays at twice the Large price
        // whatever that size is. A default of XLarge or None gives Cancel.
        const int standing = DefaultSize(match, fortressId);
        return standing >= EFortressSize::Small && standing <= EFortressSize::Large
                   ? Request::ManageTo(standing)
                   : Request::CancelIt();
    }
    return Request::CancelIt();
}

// Follows the same three cases as ComputerFortressManagement, but compares against the single
// price instead of twice the price and has no toLargest switch.
Request AutoFortressManagement(const GamePlayingData& match, int seat, int fortressId, bool restricted) {
    const GamePlayerData* player = match.GetPlayerData(seat);
    const GameFortressData* fortress = match.GetFortressData(fortressId);
    if (player == nullptr || fortress == nullptr) return Request::CancelIt();
    const long soldiers = player->GetMilitary();
    const int size = fortress->GetSize();
    auto R = [&](int n) { return static_cast<long>(Requirement(match, seat, fortressId, n)); };
    // One size up; from size 2 only when nothing restricts the fortress.
    auto raise = [&]() {
        if (size < EFortressSize::Small || size > EFortressSize::Large) return Request::CancelIt();
        if (size == EFortressSize::Large && restricted) return Request::CancelIt();
        // Adding one relies on the size constants being consecutive from Small to XLarge. The
        // range check above keeps the result from passing XLarge.
        return Request::ManageTo(size + 1);
    };

    if (fortress->GetOwnerPlayerIndex() == seat) {
        if (size == EFortressSize::XLarge || !IsSize(size)) return Request::CancelIt();
        // The whole remaining way must be affordable although only one step is asked for: with
        // 1000 for XLarge and 100 for Small, 900 soldiers raise it to Medium and 899 do not.
        return R(EFortressSize::XLarge) - R(size) <= soldiers ? raise() : Request::CancelIt();
    }
    if (!fortress->IsStill()) {
        if (R(EFortressSize::Large) > soldiers) return Request::CancelIt();
        const int standing = DefaultSize(match, fortressId);
        return standing >= EFortressSize::Small && standing <= EFortressSize::Large
                   ? Request::ManageTo(standing)
                   : Request::CancelIt();
    }
    if (R(EFortressSize::XLarge) <= soldiers) return raise();
    if (R(EFortressSize::Large) <= soldiers) {
        return size >= EFortressSize::Small && size <= EFortressSize::Large ? Request::ManageTo(size)
                                                                            : Request::CancelIt();
    }
    return Request::CancelIt();
}

int MostSoldiersFortress(const GamePlayingData& match, const std::vector<int>& fortressIds, int floor,
                         const std::function<bool(const GameFortressData&)>& accept) {
    int best = 0;
    int bestSoldiers = floor;
    for (int id : fortressIds) {
        const GameFortressData* fortress = match.GetFortressData(id);
        if (fortress == nullptr || (accept && !accept(*fortress))) continue;
        // Soldiers of 300, 500 and 500 with floor 0 pick the second fortress, since the third does
        // not exceed it. With floor 500 nothing is picked and 0 comes back.
        if (fortress->GetMilitary() > bestSoldiers) {
            bestSoldiers = fortress->GetMilitary();
            best = id;
        }
    }
    return best;
}

std::vector<GeneralPair> SortedGenerals(const GamePlayingData& match, int seat, bool byIntellect) {
    std::vector<GeneralPair> generals;
    const GamePlayerData* player = match.GetPlayerData(seat);
    if (player == nullptr) return generals;
    for (int id : player->GetGeneralList()) {
        const GameGeneralData* general = match.GetGeneralData(seat, id);
        // The second half of the pair stays null; pairs are used because the comparison functions
        // work on GeneralPair.
        if (general != nullptr) generals.emplace_back(general, nullptr);
    }
    std::stable_sort(generals.begin(), generals.end(),
                     byIntellect ? GeneralIntCompare : GeneralStrengthCompare);
    return generals;
}

bool RanksByIntellect(int battleKind, bool attacker) {
    // A man-to-man battle ranks by strength on both sides, and an attacker does so in every kind
    // of battle. The answer suits the byIntellect argument of SortedGenerals.
    return battleKind != EBattle::ManToMan && !attacker;
}

int PoorestPlayerInGame(const GamePlayingData& match) {
    std::vector<int> ranking;
    match.FillPlayersRanking(match.GetCurrentLeadPlayer(0), &ranking);
    if (ranking.empty()) return 0;
    // For a ranking of 2, 4, 1, 3 with seat 3 bankrupt, the walk from the back skips 3 and returns
    // 1. Seats without a record are skipped likewise.
    for (auto it = ranking.rbegin(); it != ranking.rend(); ++it) {
        const GamePlayerData* player = match.GetPlayerData(*it);
        if (player != nullptr && !player->IsBankruptcy()) return *it;
    }
    return ranking.front();
}

Vec2 CellAtDistance(const std::vector<Vec2>& path, int distance) {
    // Shop distances use -1 for none, so that value and distances past the end both become kNoCell
    // here. On a path of 5 cells, 1 gives the first, 5 the last, and 6 none.
    if (distance < 1 || distance > static_cast<int>(path.size())) return MapLogic::kNoCell;
    return path[static_cast<std::size_t>(distance - 1)];
}

WarpQuery WarpQueryOnBoard(MapLogic& board, const Vec2& cell, const Vec2& previous, int steps,
                           bool geniusCell, bool casinoPassive) {
    WarpQuery query;
    const bool warpCell = steps < 0;
    if (warpCell)
        steps = std::max(0, static_cast<int>(board.directMovePath(cell, previous, cell).size()) - 1);
    query.path = board.movePath(cell, previous, steps);
    // Distances are measured from the same cell and direction as the path, which lets
    // ChooseWarpTarget use them as positions in it. A shop farther away than the path reaches
    // counts as absent there.
    query.recruitingDistance = board.getShopDistance(cell, previous, MapLogic::kShopRecruiting);
    query.casinoDistance = board.getShopDistance(cell, previous, MapLogic::kShopCasino);
    // Otherwise the query's defaults stand: no upgrade distance, a pot of 1 soldier is enough, and
    // an own Large fortress is itself the target.
    if (geniusCell) {
        query.upgradeDistance = board.getShopDistance(cell, previous, MapLogic::kShopUpgrade);
        query.recruitingPotNeeded = kGeniusRecruitingPot;
        query.ownSize2ToUpgradeCell = true;
    }
    query.casinoPassive = casinoPassive;
    if (warpCell) {
        query.refused = board.getWarpCells();
    } else {
        query.refused.push_back(cell);
    }
    return query;
}

Vec2 ChooseWarpTarget(const GamePlayingData& match, int seat, const WarpQuery& query,
                      const std::function<int(const Vec2&)>& fortressAt) {
    const std::vector<Vec2>& path = query.path;
    if (path.empty()) return MapLogic::kNoCell;
    auto refused = [&](const Vec2& cell) {
        return std::find(query.refused.begin(), query.refused.end(), cell) != query.refused.end();
    };
    // Shop lookups go through this helper, so a shop too far away and a shop on a refused cell
    // look the same: kNoCell.
    auto at = [&](int distance) {
        const Vec2 cell = CellAtDistance(path, distance);
        return refused(cell) ? MapLogic::kNoCell : cell;
    };

    const Vec2 recruiting = at(query.recruitingDistance);
    // The pot must hold soldiers even if the query asks for 0. With 10000 needed, 9999 falls
    // through to the next preference.
    if (!MapLogic::IsNoCell(recruiting) && match.GetRecruitingMilitary() > 0 &&
        match.GetRecruitingMilitary() >= query.recruitingPotNeeded) {
        return recruiting;
    }

    auto fortressOn = [&](const Vec2& cell) -> const GameFortressData* {
        const int id = fortressAt ? fortressAt(cell) : 0;
        return id != 0 ? match.GetFortressData(id) : nullptr;
    };

    Vec2 candidate = MapLogic::kNoCell;
    // One walk serves two preferences. An own Large fortress returns at once, even behind a free
    // one, while the first free fortress is only remembered because the casino still ranks above
    // it.
    for (const Vec2& cell : path) {
        const GameFortressData* fortress = fortressOn(cell);
        if (fortress == nullptr || refused(cell)) continue;
        if (fortress->GetOwnerPlayerIndex() == seat && fortress->GetSize() == EFortressSize::Large) {
            if (query.ownSize2ToUpgradeCell) {
                const Vec2 upgrade = at(query.upgradeDistance);
                // Without an upgrade cell ahead the fortress itself is the target.
                if (!MapLogic::IsNoCell(upgrade)) return upgrade;
            }
            return cell;
        }
        // Owner 0 means free. The size compared is the table's default, not the current one that
        // the own-fortress test uses.
        if (MapLogic::IsNoCell(candidate) && fortress->GetOwnerPlayerIndex() == 0 &&
            DefaultSize(match, fortress->GetFortressID()) == EFortressSize::Large) {
            candidate = cell;
        }
    }

    const Vec2 casino = at(query.casinoDistance);
    if (!MapLogic::IsNoCell(casino) && query.casinoPassive) return casino;
    if (!MapLogic::IsNoCell(candidate)) return candidate;

    auto acceptable = [&](const Vec2& cell) {
        if (refused(cell)) return false;
        const GameFortressData* fortress = fortressOn(cell);
        return fortress == nullptr || fortress->GetOwnerPlayerIndex() == 0 ||
               fortress->GetOwnerPlayerIndex() == seat;
    };
    // Finding an acceptable cell before drawing proves that one exists and supplies the fallback.
    // If there is none, no random number is used.
    const auto first = std::find_if(path.begin(), path.end(), acceptable);
    if (first == path.end()) return MapLogic::kNoCell;  // every cell is another player's fortress
    const long length = static_cast<long>(path.size());
    // Draws may repeat a cell, so an acceptable one can be missed by chance. With 1 acceptable
    // cell in 4 and even draws, 64 misses in a row happen about once in a hundred million.
    for (int draw = 0; draw < kMaxWarpDraws; ++draw) {
        const Vec2& cell = path[static_cast<std::size_t>(MatchRandom::Lrand48() % length)];
        if (acceptable(cell)) return cell;
    }
    return *first;
}

std::vector<int> SeatsInTurnOrder(const GamePlayingData& match) {
    std::vector<int> seats;
    for (int player : match.GetGameStatus().GetTurnOrder()) {
        // Dropping seats without player data keeps the rest in order, which settles ties in
        // RichestInHand and the fallback in RandomOpponent.
        if (match.ExistentPlayerData(player)) seats.push_back(player);
    }
    return seats;
}

FortressTarget MostSoldiersOf(const GamePlayingData& match, const std::vector<int>& owners,
                              const std::function<bool(const GameFortressData&)>& accept) {
    FortressTarget best;
    int bestSoldiers = 0;
    for (int owner : owners) {
        const GamePlayerData* player = match.GetPlayerData(owner);
        if (player == nullptr) continue;
        for (int id : player->GetFortressList()) {
            const GameFortressData* fortress = match.GetFortressData(id);
            // A list entry counts only if the fortress record names the same owner, so the
            // returned owner and fortress agree.
            if (fortress == nullptr || fortress->GetOwnerPlayerIndex() != owner) continue;
            if (accept && !accept(*fortress)) continue;
            // The best count carries over from owner to owner, so a later owner must beat it
            // outright. Starting at 0 leaves out fortresses without soldiers.
            if (fortress->GetMilitary() > bestSoldiers) {
                bestSoldiers = fortress->GetMilitary();
                best.owner = owner;
                best.fortressId = id;
            }
        }
    }
    return best;
}

int WeakestOwnFortress(const GamePlayingData& match, int seat) {
    const GamePlayerData* player = match.GetPlayerData(seat);
    if (player == nullptr) return 0;
    int weakest = 0;
    int fewest = 0;
    for (int id : player->GetFortressList()) {
        const GameFortressData* fortress = match.GetFortressData(id);
        if (fortress == nullptr || fortress->GetOwnerPlayerIndex() != seat) continue;
        // The test for 0 lets the first own fortress in whatever its count; without it nothing
        // could fall below the starting 0. Unlike MostSoldiersOf, a fortress with no soldiers can
        // be chosen: 400, 0, 0 gives the second.
        if (weakest == 0 || fortress->GetMilitary() < fewest) {
            weakest = id;
            fewest = fortress->GetMilitary();
        }
    }
    return weakest;
}

int RichestInHand(const GamePlayingData& match, int seat) {
    int best = 0;
    int bestSoldiers = 0;
    for (int player : SeatsInTurnOrder(match)) {
        if (player == seat) continue;
        const GamePlayerData* record = match.GetPlayerData(player);
        if (record->GetMilitary() > bestSoldiers) {
            bestSoldiers = record->GetMilitary();
            best = player;
        }
    }
    return best;
}

int RandomOpponent(const GamePlayingData& match, int seat) {
    std::vector<int> seats = SeatsInTurnOrder(match);
    auto qualifies = [&](int player) {
        const GamePlayerData* record = match.GetPlayerData(player);
        return player != seat && record != nullptr && !record->IsBankruptcy();
    };
    const auto first = std::find_if(seats.begin(), seats.end(), qualifies);
    if (first == seats.end()) return 0;
    // Taken before shuffling, because the shuffles reorder seats and the first in turn order could
    // no longer be found.
    const int fallback = *first;
    for (int shuffle = 0; shuffle < kMaxShuffles; ++shuffle) {
        // Swaps each place, from the last down, with a random one at or before it; 4 seats take 3
        // draws. The next pass goes on from the order this one leaves.
        for (std::size_t i = seats.size(); i > 1; --i) {
            const auto j = static_cast<std::size_t>(MatchRandom::Lrand48() % static_cast<long>(i));
            std::swap(seats[i - 1], seats[j]);
        }
        if (qualifies(seats.front())) return seats.front();
    }
    return fallback;
}

}  // namespace PolicyRules
