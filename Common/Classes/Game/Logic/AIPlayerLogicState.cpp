#include "Common/Classes/Game/Logic/AIPlayerLogicState.h"

#include <algorithm>
#include <functional>

#include "Common/Classes/Game/Logic/AIPlayerLogic.h"
#include "Common/Classes/Game/Logic/Artifice/Artifice.h"
#include "Common/Classes/Game/Logic/Artifice/CellInterface.h"
#include "Common/Classes/Game/Logic/Artifice/DegradeFortressArtifice.h"
#include "Common/Classes/Game/Logic/Artifice/OffenceArtifice.h"
#include "Common/Classes/Game/Logic/Artifice/SwapFortressArtifice.h"
#include "Common/Classes/Game/Logic/Artifice/TakeFortressArtifice.h"
#include "Common/Classes/Game/Logic/Artifice/UpgradeFotressArtifice.h"
#include "Common/Classes/Game/Logic/Artifice/WarpArtifice.h"
#include "Common/Classes/Game/Logic/GameObjectSet.h"
#include "Common/Classes/Game/Logic/Map/MapLogic.h"
#include "Common/Classes/Game/Logic/PolicyTables.h"
#include "Common/Classes/Game/State/GamePlayingData.h"
#include "Common/Classes/Game/State/MatchRandom.h"
#include "Engine/Base/Log.h"

using engine::Vec2;

AIPlayerLogicState::AIPlayerLogicState(AIPlayerLogic* owner) : SeatPolicy(*owner), m_owner(owner) {}

bool AIPlayerLogicState::CheckFortressManagement(int fortressId) const {
    const GamePlayingData* match = m_owner->GetMatch();
    _GAMEOBJECT_SET* objects = m_owner->GetObjects();
    if (match == nullptr || objects == nullptr) return false;
    const IGameSession& session = objects->Session();
    if (session.GetGameType() != IGameSession::EGameType::Scenario) return false;
    return PolicyRules::IsDespoilRestricted(
        *match, true, m_owner->GetPolicyTables().GetStageWinningKinds(session.GetGameId()), fortressId);
}

// ---------------------------------------------------------------------------------------------------
// The decisions every computer policy shares

void AIPlayerLogicState::ArtificeTaking() {
    m_owner->ChangeArtifice(m_owner->GetAction().args[0] != 0);
}

void AIPlayerLogicState::Artifice() {
    m_owner->CheckArtifice();
}

void AIPlayerLogicState::CasinoEnd() {
    m_bowlTurn = true;
}

void AIPlayerLogicState::CasinoUpdate(ICasinoPopUp* popUp) {
    if (popUp == nullptr) return;
    const int state = popUp->GetState();
    if (state == ICasinoPopUp::kWaitBowl && m_bowlTurn) {
        m_bowlTurn = false;
        m_owner->SelectCasinoBowl(static_cast<int>(MatchRandom::Lrand48() % 2) + 1);
        return;
    }
    if (state == ICasinoPopUp::kWaitGoOnOrStop && !m_bowlTurn) {
        m_bowlTurn = true;
        const GamePlayingData* match = m_owner->GetMatch();
        if (match != nullptr && PolicyRules::PoorestPlayerInGame(*match) == Seat()) {
            m_owner->StartCasino();
        } else if (MatchRandom::Lrand48() % 2 == 1) {
            m_owner->StartCasino();
        } else {
            m_owner->SelectCasinoBowl(0);
        }
    }
}

void AIPlayerLogicState::ArtificeUpdate() {
    const std::shared_ptr<::Artifice> card = m_owner->GetArtifice();
    if (card == nullptr || card->GetState() != ::Artifice::kDone) return;
    if (card->WaitAction(false) == 0) {
        m_owner->ArtificeDone();
        return;
    }
    const auto* offence = dynamic_cast<const OffenceArtifice*>(card.get());
    if (offence != nullptr && offence->IsChoiceSent()) return;  // nothing to aim at: the card rested
    ChooseArtificeTarget(card->GetID());
}

void AIPlayerLogicState::ChooseArtificeTarget(int artificeId) {
    const GamePlayingData* match = m_owner->GetMatch();
    _GAMEOBJECT_SET* objects = m_owner->GetObjects();
    const MapLogic* board = objects != nullptr ? objects->mapLogic : nullptr;
    const std::shared_ptr<::Artifice> card = m_owner->GetArtifice();
    if (match == nullptr || card == nullptr) {
        m_owner->Cancel();
        return;
    }
    const int seat = Seat();
    std::vector<int> others = PolicyRules::SeatsInTurnOrder(*match);
    others.erase(std::remove(others.begin(), others.end(), seat), others.end());
    const int local = match->GetLocalUserId();
    const bool aimLocal = AimsAtLocalUser() && local != seat && match->ExistentPlayerData(local);
    // The person on this device first (the Genius), then every other seat.
    auto fortressOfOthers = [&](const std::function<bool(const GameFortressData&)>& accept) {
        if (aimLocal) {
            const PolicyRules::FortressTarget first = PolicyRules::MostSoldiersOf(*match, {local}, accept);
            if (first.fortressId != 0) return first;
        }
        return PolicyRules::MostSoldiersOf(*match, others, accept);
    };
    auto cellOf = [&](int fortressId) {
        return fortressId != 0 && board != nullptr ? board->getTilePos(fortressId) : MapLogic::kNoCell;
    };
    auto x = [](const Vec2& cell) {
        return MapLogic::IsNoCell(cell) ? kArtificeNoCell : static_cast<int>(cell.x);
    };
    auto y = [](const Vec2& cell) {
        return MapLogic::IsNoCell(cell) ? kArtificeNoCell : static_cast<int>(cell.y);
    };

    switch (artificeId) {
        case EArtifice::Warp:
            if (auto* warp = dynamic_cast<WarpArtifice*>(card.get())) {
                PolicyRules::WarpQuery query = MakeWarpQuery(WarpArtifice::kMaxSteps, false);
                if (!warp->GetReachableCells().empty()) query.path = warp->GetReachableCells();
                const Vec2 target =
                    board != nullptr
                        ? PolicyRules::ChooseWarpTarget(
                              *match, seat, query,
                              [board](const Vec2& c) { return board->getFortressIDForCharacter(c); })
                        : MapLogic::kNoCell;
                warp->Warp(x(target), y(target));
                return;
            }
            break;
        case EArtifice::UpgradeFortress:
            if (auto* upgrade = dynamic_cast<UpgradeFotressArtifice*>(card.get())) {
                const Vec2 cell = cellOf(BestOwnFortress(true));
                upgrade->UpgradeFortress(x(cell), y(cell));
                return;
            }
            break;
        case EArtifice::DegradeFortress:
            if (auto* degrade = dynamic_cast<DegradeFortressArtifice*>(card.get())) {
                const bool largest = DegradesLargest();
                const PolicyRules::FortressTarget target =
                    fortressOfOthers([largest](const GameFortressData& f) {
                        return f.GetSize() >= EFortressSize::Medium &&
                               (f.GetSize() <= EFortressSize::Large ||
                                (largest && f.GetSize() == EFortressSize::XLarge));
                    });
                const Vec2 cell = cellOf(target.fortressId);
                degrade->ChooseTheFortress(target.owner, x(cell), y(cell));
                return;
            }
            break;
        case EArtifice::TakeFortress:
            if (auto* take = dynamic_cast<TakeFortressArtifice*>(card.get())) {
                const PolicyRules::FortressTarget target = fortressOfOthers(
                    [](const GameFortressData& f) { return f.GetSize() < EFortressSize::XLarge; });
                const Vec2 cell = cellOf(target.fortressId);
                take->ChooseTheFortress(target.owner, x(cell), y(cell));
                return;
            }
            break;
        case EArtifice::SwapFortress:
            if (auto* swap = dynamic_cast<SwapFortressArtifice*>(card.get())) {
                const int own = PolicyRules::WeakestOwnFortress(*match, seat);
                const GameFortressData* ownRecord = match->GetFortressData(own);
                PolicyRules::FortressTarget enemy;
                if (ownRecord != nullptr) {
                    const int floor = ownRecord->GetMilitary();
                    enemy = fortressOfOthers(
                        [floor](const GameFortressData& f) { return f.GetMilitary() > floor; });
                }
                if (enemy.fortressId == 0) {
                    swap->ChooseEnemyFortress(kArtificeNoCell, kArtificeNoCell, 0, kArtificeNoCell,
                                              kArtificeNoCell);
                } else {
                    const Vec2 ownCell = cellOf(own);
                    const Vec2 enemyCell = cellOf(enemy.fortressId);
                    swap->ChooseEnemyFortress(x(ownCell), y(ownCell), enemy.owner, x(enemyCell),
                                              y(enemyCell));
                }
                return;
            }
            break;
        default:
            if (dynamic_cast<OffenceArtifice*>(card.get()) != nullptr) {
                int target = 0;
                if (aimLocal) {
                    target = local;
                } else if (artificeId == EArtifice::Steal) {
                    target = PolicyRules::RichestInHand(*match, seat);
                } else {
                    target = PolicyRules::RandomOpponent(*match, seat);
                }
                m_owner->ChooseThePlayer(target);
                return;
            }
            break;
    }
    engine::logWarning("computer seat %d: artifice %d waits for a target it cannot be given; it rests", seat,
                       artificeId);
    m_owner->Cancel();
}

// ---------------------------------------------------------------------------------------------------
// The shared forms of the rules

void AIPlayerLogicState::ThrowWithPerfectOneIn(long modulus) {
    const GamePlayerData* seat = m_owner->GetPlayerData();
    const GameLordData lord = seat != nullptr ? seat->GetLordData() : GameLordData();
    m_owner->GetObjects()->Dice().Show(Seat(), false, static_cast<float>(lord.GetDiceControllBonusRate()),
                                       seat != nullptr ? seat->GetCupID() : 0,
                                       seat != nullptr ? seat->GetCupUpgradeLevel() : 0, 0, false);
    const bool perfect = MatchRandom::Lrand48() % modulus == 1;
    const int zone = static_cast<int>(MatchRandom::Lrand48() % 4);
    m_owner->ThrowDice(perfect, 0, zone);
}

void AIPlayerLogicState::ManageFortress(bool toLargest) {
    const GamePlayingData* match = m_owner->GetMatch();
    const int fortress = m_owner->GetCurrentFortressIndex();
    if (match == nullptr) {
        m_owner->Cancel();
        return;
    }
    const bool restricted = toLargest && CheckFortressManagement(fortress);
    const PolicyRules::Request request =
        PolicyRules::ComputerFortressManagement(*match, Seat(), fortress, toLargest, restricted);
    if (request.kind == PolicyRules::Request::Manage) {
        m_owner->ManagedFortress(fortress, static_cast<EFortressSize::Type>(request.size));
    } else {
        m_owner->Cancel();
    }
}

void AIPlayerLogicState::StartSiegeWhenThreeTimes(bool coinFlip) {
    const int fortressId = m_owner->GetCurrentFortressIndex();
    m_owner->ClearArtifice();
    const GamePlayingData* match = m_owner->GetMatch();
    const GameFortressData* fortress = match != nullptr ? match->GetFortressData(fortressId) : nullptr;
    const GamePlayerData* seat = m_owner->GetPlayerData();
    if (fortress == nullptr || seat == nullptr) {
        m_owner->Cancel();
        return;
    }
    const bool strong = static_cast<long>(seat->GetMilitary()) >= 3L * fortress->GetMilitary();
    if (strong && (!coinFlip || MatchRandom::Lrand48() % 2 == 0)) {
        m_owner->SiegeBattleStart(fortressId);
    } else {
        m_owner->Cancel();
    }
}

void AIPlayerLogicState::PickGeneral(bool pickThirdAgainstLocal) {
    const GamePlayingData* match = m_owner->GetMatch();
    const PlayerLogic::Action& action = m_owner->GetAction();
    const bool attacker = action.args[0] == Seat();
    const auto kind = static_cast<EBattle::Type>(action.args[3]);
    const int fortress = action.args[2];
    Candidates() = match != nullptr ? PolicyRules::SortedGenerals(
                                          *match, Seat(), PolicyRules::RanksByIntellect(kind, attacker))
                                    : std::vector<GeneralPair>();
    m_owner->ClearArtifice();
    std::size_t pick = 0;
    const int opponent = attacker ? action.args[1] : action.args[0];
    if (pickThirdAgainstLocal && match != nullptr && opponent != 0 && opponent == match->GetLocalUserId() &&
        !Candidates().empty()) {
        pick = std::min<std::size_t>(2, Candidates().size() - 1);
    }
    const GamePlayerData* seat = m_owner->GetPlayerData();
    int slot = -1;
    if (seat != nullptr && pick < Candidates().size())
        slot = seat->GetGeneralInvenIndex(Candidates()[pick].first->GetGeneralID());
    if (slot < 0) engine::logWarning("computer seat %d: no general to name for the battle", Seat());
    if (attacker) {
        m_owner->Battle(kind, slot, fortress);
    } else {
        m_owner->Nominate(kind, slot, fortress);
    }
}

PolicyRules::WarpQuery AIPlayerLogicState::MakeWarpQuery(int steps, bool geniusCell) const {
    _GAMEOBJECT_SET* objects = m_owner->GetObjects();
    MapLogic* board = objects != nullptr ? objects->mapLogic : nullptr;
    if (board == nullptr) return PolicyRules::WarpQuery();
    const GamePlayerData* seat = m_owner->GetPlayerData();
    const bool casinoPassive =
        seat != nullptr && seat->GetLordData().GetPassiveType() == ELordPassiveKind::CasinoBonus;
    return PolicyRules::WarpQueryOnBoard(*board, objects->Pieces().getTileCoord(Seat()),
                                         objects->Pieces().getPrevTileCoord(Seat()), steps, geniusCell,
                                         casinoPassive);
}

void AIPlayerLogicState::WarpCell(bool genius) {
    _GAMEOBJECT_SET* objects = m_owner->GetObjects();
    const GamePlayingData* match = m_owner->GetMatch();
    MapLogic* board = objects != nullptr ? objects->mapLogic : nullptr;
    const std::shared_ptr<CellInterface> choice = m_owner->GetCellInterface();
    if (choice == nullptr) return;
    if (board == nullptr || match == nullptr) {
        choice->Decision(CellInterface::kNoCellCoord, CellInterface::kNoCellCoord);
        return;
    }
    const PolicyRules::WarpQuery query = MakeWarpQuery(-1, genius);
    const Vec2 target = PolicyRules::ChooseWarpTarget(
        *match, Seat(), query, [board](const Vec2& c) { return board->getFortressIDForCharacter(c); });
    if (MapLogic::IsNoCell(target)) {
        choice->Decision(CellInterface::kNoCellCoord, CellInterface::kNoCellCoord);
    } else {
        choice->Decision(static_cast<int>(target.x), static_cast<int>(target.y));
    }
}

void AIPlayerLogicState::DecideCell(int fortressId) {
    const std::shared_ptr<CellInterface> choice = m_owner->GetCellInterface();
    if (choice == nullptr) return;
    _GAMEOBJECT_SET* objects = m_owner->GetObjects();
    const MapLogic* board = objects != nullptr ? objects->mapLogic : nullptr;
    const Vec2 cell = fortressId != 0 && board != nullptr ? board->getTilePos(fortressId) : MapLogic::kNoCell;
    if (MapLogic::IsNoCell(cell)) {
        choice->Decision(CellInterface::kNoCellCoord, CellInterface::kNoCellCoord);
    } else {
        choice->Decision(static_cast<int>(cell.x), static_cast<int>(cell.y));
    }
}

int AIPlayerLogicState::BestOwnFortress(bool belowLargest) const {
    const GamePlayingData* match = m_owner->GetMatch();
    const GamePlayerData* seat = m_owner->GetPlayerData();
    if (match == nullptr || seat == nullptr) return 0;
    const int player = Seat();
    return PolicyRules::MostSoldiersFortress(
        *match, seat->GetFortressList(), 0, [&](const GameFortressData& fortress) {
            return fortress.GetOwnerPlayerIndex() == player &&
                   (!belowLargest || fortress.GetSize() < EFortressSize::XLarge) &&
                   !CheckFortressManagement(fortress.GetFortressID());
        });
}

// ---------------------------------------------------------------------------------------------------
// Idiot

void IdiotAIPlayerLogicState::Dice() {
    ThrowWithPerfectOneIn(10);
}

void IdiotAIPlayerLogicState::FortressManagement() {
    ManageFortress(false);
}

void IdiotAIPlayerLogicState::BattleStart() {
    StartSiegeWhenThreeTimes(true);
}

void IdiotAIPlayerLogicState::SelectGeneral() {
    PickGeneral(true);
}

void IdiotAIPlayerLogicState::Warp() {
    WarpCell(false);
}

void IdiotAIPlayerLogicState::Upgrade() {
    DecideCell(0);
}

void IdiotAIPlayerLogicState::Recruiting() {
    DecideCell(0);
}

// ---------------------------------------------------------------------------------------------------
// Smart

void SmartAIPlayerLogicState::Dice() {
    ThrowWithPerfectOneIn(2);
}

void SmartAIPlayerLogicState::FortressManagement() {
    ManageFortress(true);
}

void SmartAIPlayerLogicState::BattleStart() {
    StartSiegeWhenThreeTimes(false);
}

void SmartAIPlayerLogicState::SelectGeneral() {
    PickGeneral(false);
}

void SmartAIPlayerLogicState::Warp() {
    WarpCell(false);
}

void SmartAIPlayerLogicState::Upgrade() {
    DecideCell(BestOwnFortress(true));
}

void SmartAIPlayerLogicState::Recruiting() {
    DecideCell(BestOwnFortress(false));
}

// ---------------------------------------------------------------------------------------------------
// Genius

void GeniusAIPlayerLogicState::Dice() {
    ThrowWithPerfectOneIn(10);
}

void GeniusAIPlayerLogicState::Warp() {
    WarpCell(true);
}

int GeniusAIPlayerLogicState::GetRealability(int strength, int health) {
    return EffectiveGeneralStat(strength, health);
}
