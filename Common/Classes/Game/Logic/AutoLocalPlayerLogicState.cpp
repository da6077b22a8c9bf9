#include "Common/Classes/Game/Logic/AutoLocalPlayerLogicState.h"

#include <algorithm>
#include <functional>

#include "Common/Classes/Game/Logic/Artifice/Artifice.h"
#include "Common/Classes/Game/Logic/Artifice/CellInterface.h"
#include "Common/Classes/Game/Logic/Artifice/DegradeFortressArtifice.h"
#include "Common/Classes/Game/Logic/Artifice/OffenceArtifice.h"
#include "Common/Classes/Game/Logic/Artifice/SwapFortressArtifice.h"
#include "Common/Classes/Game/Logic/Artifice/TakeFortressArtifice.h"
#include "Common/Classes/Game/Logic/Artifice/UpgradeFotressArtifice.h"
#include "Common/Classes/Game/Logic/Artifice/WarpArtifice.h"
#include "Common/Classes/Game/Logic/GameObjectSet.h"
#include "Common/Classes/Game/Logic/LocalPlayerLogicWithAI.h"
#include "Common/Classes/Game/Logic/Map/MapLogic.h"
#include "Common/Classes/Game/State/GamePlayingData.h"
#include "Common/Classes/Game/State/MatchRandom.h"
#include "Engine/Base/Log.h"

using engine::Vec2;

AutoLocalPlayerLogicState::AutoLocalPlayerLogicState(LocalPlayerLogicWithAI* owner)
    : SeatPolicy(*owner), m_owner(owner) {}

// ---------------------------------------------------------------------------------------------------
// Decisions

void BasicAutoLocalPlayerLogicState::Dice() {
    const GamePlayerData* seat = Owner().GetPlayerData();
    const GameLordData lord = seat != nullptr ? seat->GetLordData() : GameLordData();
    Owner().GetObjects()->Dice().Show(Seat(), true, static_cast<float>(lord.GetDiceControllBonusRate()),
                                      seat != nullptr ? seat->GetCupID() : 0,
                                      seat != nullptr ? seat->GetCupUpgradeLevel() : 0,
                                      lord.GetAutoDiceRate(), true);
}

void BasicAutoLocalPlayerLogicState::DiceUpdate() {
    IDiceBoard& dice = Owner().GetObjects()->Dice();
    if (dice.GetThrowState() == IDiceBoard::kStopped)
        Owner().ThrowDice(dice.IsPerfect(), dice.GetBet(), dice.GetZone());
}

void BasicAutoLocalPlayerLogicState::FortressManagement() {
    const GamePlayingData* match = Owner().GetMatch();
    const int fortress = Owner().GetCurrentFortressIndex();
    if (match == nullptr) {
        Owner().Cancel();
        return;
    }
    const PolicyRules::Request request =
        PolicyRules::AutoFortressManagement(*match, Seat(), fortress, CheckFortressManagement(fortress) != 0);
    if (request.kind == PolicyRules::Request::Manage) {
        Owner().ManagedFortress(fortress, static_cast<EFortressSize::Type>(request.size));
    } else {
        Owner().Cancel();
    }
}

void BasicAutoLocalPlayerLogicState::BattleStart() {
    Owner().ClearArtifice();
    const int fortressId = Owner().GetCurrentFortressIndex();
    const GamePlayingData* match = Owner().GetMatch();
    const GameFortressData* fortress = match != nullptr ? match->GetFortressData(fortressId) : nullptr;
    const GamePlayerData* seat = Owner().GetPlayerData();
    if (fortress != nullptr && seat != nullptr &&
        static_cast<long>(seat->GetMilitary()) >= 2L * fortress->GetMilitary()) {
        Owner().SiegeBattleStart(fortressId);
    } else {
        Owner().Cancel();
    }
}

void BasicAutoLocalPlayerLogicState::SelectGeneral() {
    const GamePlayingData* match = Owner().GetMatch();
    const PlayerLogic::Action& action = Owner().GetAction();
    const bool attacker = action.args[0] == Seat();
    const auto kind = static_cast<EBattle::Type>(action.args[3]);
    Candidates() = match != nullptr ? PolicyRules::SortedGenerals(
                                          *match, Seat(), PolicyRules::RanksByIntellect(kind, attacker))
                                    : std::vector<GeneralPair>();
    Owner().ClearArtifice();
    const GamePlayerData* seat = Owner().GetPlayerData();
    const int slot = seat != nullptr && !Candidates().empty()
                         ? seat->GetGeneralInvenIndex(Candidates().front().first->GetGeneralID())
                         : -1;
    if (attacker) {
        Owner().Battle(kind, slot, action.args[2]);
    } else {
        Owner().Nominate(kind, slot, action.args[2]);
    }
}

void BasicAutoLocalPlayerLogicState::ArtificeTaking() {
    Owner().ChangeArtifice(false);
}

void BasicAutoLocalPlayerLogicState::Artifice() {
    Owner().CheckArtifice();
}

void BasicAutoLocalPlayerLogicState::CasinoEnd() {
    SetCasinoFlag(true);
}

void BasicAutoLocalPlayerLogicState::CasinoUpdate(ICasinoPopUp* /*popUp*/) {
    if (!GetCasinoFlag()) return;
    Owner().SelectCasinoBowl(0);
    SetCasinoFlag(false);
}

void BasicAutoLocalPlayerLogicState::Warp() {
    const std::shared_ptr<CellInterface> choice = Owner().GetCellInterface();
    if (choice == nullptr) return;
    _GAMEOBJECT_SET* objects = Owner().GetObjects();
    MapLogic* board = objects != nullptr ? objects->mapLogic : nullptr;
    if (board == nullptr) {
        choice->Decision(CellInterface::kNoCellCoord, CellInterface::kNoCellCoord);
        return;
    }
    const Vec2 cell = objects->Pieces().getTileCoord(Seat());
    const Vec2 previous = objects->Pieces().getPrevTileCoord(Seat());
    const int lap = static_cast<int>(board->directMovePath(cell, previous, cell).size());
    const std::vector<Vec2> path = board->movePath(cell, previous, std::max(0, lap - 1));
    // The library or the upgrade cell ahead; a shop the lap does not pass (or beyond the path) is none.
    std::vector<Vec2> targets;
    for (int shop : {MapLogic::kShopLibrary, MapLogic::kShopUpgrade}) {
        const Vec2 at = PolicyRules::CellAtDistance(path, board->getShopDistance(cell, previous, shop));
        if (!MapLogic::IsNoCell(at)) targets.push_back(at);
    }
    Vec2 target = MapLogic::kNoCell;
    if (targets.size() == 2) {
        target = targets[static_cast<std::size_t>(MatchRandom::Lrand48() % 2)];
    } else if (targets.size() == 1) {
        target = targets.front();
    }
    if (MapLogic::IsNoCell(target)) {
        choice->Decision(CellInterface::kNoCellCoord, CellInterface::kNoCellCoord);
    } else {
        choice->Decision(static_cast<int>(target.x), static_cast<int>(target.y));
    }
}

int BasicAutoLocalPlayerLogicState::BestOwnFortress(bool belowLargest) const {
    const GamePlayingData* match = Owner().GetMatch();
    const GamePlayerData* seat = Owner().GetPlayerData();
    if (match == nullptr || seat == nullptr) return 0;
    const int player = Seat();
    return PolicyRules::MostSoldiersFortress(
        *match, seat->GetFortressList(), -1, [&](const GameFortressData& fortress) {
            return fortress.GetOwnerPlayerIndex() == player &&
                   (!belowLargest || fortress.GetSize() < EFortressSize::XLarge);
        });
}

void BasicAutoLocalPlayerLogicState::DecideCell(int fortressId) {
    const std::shared_ptr<CellInterface> choice = Owner().GetCellInterface();
    if (choice == nullptr) return;
    _GAMEOBJECT_SET* objects = Owner().GetObjects();
    const MapLogic* board = objects != nullptr ? objects->mapLogic : nullptr;
    const Vec2 cell = fortressId != 0 && board != nullptr ? board->getTilePos(fortressId) : MapLogic::kNoCell;
    if (MapLogic::IsNoCell(cell)) {
        choice->Decision(CellInterface::kNoCellCoord, CellInterface::kNoCellCoord);
    } else {
        choice->Decision(static_cast<int>(cell.x), static_cast<int>(cell.y));
    }
}

void BasicAutoLocalPlayerLogicState::Upgrade() {
    DecideCell(BestOwnFortress(true));
}

void BasicAutoLocalPlayerLogicState::Recruiting() {
    DecideCell(BestOwnFortress(false));
}

void BasicAutoLocalPlayerLogicState::ArtificeUpdate() {
    const std::shared_ptr<::Artifice> card = Owner().GetArtifice();
    if (card == nullptr || card->GetState() != ::Artifice::kDone) return;
    if (card->WaitAction(false) == 0) {
        Owner().ArtificeDone();
        return;
    }
    const auto* offence = dynamic_cast<const OffenceArtifice*>(card.get());
    if (offence != nullptr && offence->IsChoiceSent()) return;  // nothing to aim at: the card rested
    ChooseArtificeTarget(*card);
}

PolicyRules::FortressTarget BasicAutoLocalPlayerLogicState::FirstRankedFortress(
    const std::function<bool(const GameFortressData&)>& accept) const {
    const GamePlayingData* match = Owner().GetMatch();
    if (match == nullptr) return PolicyRules::FortressTarget();
    std::vector<int> ranking;
    match->FillPlayersRanking(match->GetCurrentLeadPlayer(0), &ranking);
    for (int player : ranking) {
        if (player == Seat()) continue;
        const PolicyRules::FortressTarget target = PolicyRules::MostSoldiersOf(*match, {player}, accept);
        if (target.fortressId != 0) return target;
    }
    return PolicyRules::FortressTarget();
}

void BasicAutoLocalPlayerLogicState::ChooseArtificeTarget(::Artifice& card) {
    const GamePlayingData* match = Owner().GetMatch();
    _GAMEOBJECT_SET* objects = Owner().GetObjects();
    MapLogic* board = objects != nullptr ? objects->mapLogic : nullptr;
    auto cellOf = [&](int fortressId) {
        return fortressId != 0 && board != nullptr ? board->getTilePos(fortressId) : MapLogic::kNoCell;
    };
    auto x = [](const Vec2& cell) {
        return MapLogic::IsNoCell(cell) ? kArtificeNoCell : static_cast<int>(cell.x);
    };
    auto y = [](const Vec2& cell) {
        return MapLogic::IsNoCell(cell) ? kArtificeNoCell : static_cast<int>(cell.y);
    };
    if (match != nullptr) {
        switch (card.GetID()) {
            case EArtifice::Warp:
                if (auto* warp = dynamic_cast<WarpArtifice*>(&card)) {
                    Vec2 target = MapLogic::kNoCell;
                    if (board != nullptr) {
                        const GamePlayerData* seat = Owner().GetPlayerData();
                        PolicyRules::WarpQuery query = PolicyRules::WarpQueryOnBoard(
                            *board, objects->Pieces().getTileCoord(Seat()),
                            objects->Pieces().getPrevTileCoord(Seat()), WarpArtifice::kMaxSteps, false,
                            seat != nullptr &&
                                seat->GetLordData().GetPassiveType() == ELordPassiveKind::CasinoBonus);
                        if (!warp->GetReachableCells().empty()) query.path = warp->GetReachableCells();
                        target = PolicyRules::ChooseWarpTarget(*match, Seat(), query, [board](const Vec2& c) {
                            return board->getFortressIDForCharacter(c);
                        });
                    }
                    warp->Warp(x(target), y(target));
                    return;
                }
                break;
            case EArtifice::UpgradeFortress:
                if (auto* upgrade = dynamic_cast<UpgradeFotressArtifice*>(&card)) {
                    const Vec2 cell = cellOf(BestOwnFortress(true));
                    upgrade->UpgradeFortress(x(cell), y(cell));
                    return;
                }
                break;
            case EArtifice::DegradeFortress:
                if (auto* degrade = dynamic_cast<DegradeFortressArtifice*>(&card)) {
                    const PolicyRules::FortressTarget target = FirstRankedFortress(
                        [](const GameFortressData& f) { return f.GetSize() > EFortressSize::Small; });
                    const Vec2 cell = cellOf(target.fortressId);
                    degrade->ChooseTheFortress(target.owner, x(cell), y(cell));
                    return;
                }
                break;
            case EArtifice::TakeFortress:
                if (auto* take = dynamic_cast<TakeFortressArtifice*>(&card)) {
                    const PolicyRules::FortressTarget target = FirstRankedFortress(
                        [](const GameFortressData& f) { return f.GetSize() != EFortressSize::XLarge; });
                    const Vec2 cell = cellOf(target.fortressId);
                    take->ChooseTheFortress(target.owner, x(cell), y(cell));
                    return;
                }
                break;
            case EArtifice::SwapFortress:
                if (auto* swap = dynamic_cast<SwapFortressArtifice*>(&card)) {
                    swap->ChooseEnemyFortress(kArtificeNoCell, kArtificeNoCell, 0, kArtificeNoCell,
                                              kArtificeNoCell);
                    return;
                }
                break;
            default:
                if (dynamic_cast<OffenceArtifice*>(&card) != nullptr) {
                    Owner().ChooseThePlayer(match->GetCurrentLeadPlayer(Seat()));
                    return;
                }
                break;
        }
    }
    engine::logWarning("local seat %d: artifice %d waits for a target it cannot be given; it rests", Seat(),
                       card.GetID());
    Owner().Cancel();
}
