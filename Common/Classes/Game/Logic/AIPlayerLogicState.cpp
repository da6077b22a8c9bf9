#include "Common/Classes/Game/Logic/AIPlayerLogicState.h"

#include <algorithm>

#include "Common/Classes/Game/Logic/AIPlayerLogic.h"
#include "Common/Classes/Game/Logic/Artifice/Artifice.h"
#include "Common/Classes/Game/Logic/Artifice/CellInterface.h"
#include "Common/Classes/Game/Logic/GameObjectSet.h"
#include "Common/Classes/Game/Logic/Map/MapLogic.h"
#include "Common/Classes/Game/Logic/PolicyTables.h"
#include "Common/Classes/Game/State/GamePlayingData.h"
#include "Common/Classes/Game/State/MatchRandom.h"
#include "Engine/Base/Log.h"

using engine::Vec2;

namespace {

// Invocation times of the defences.
constexpr int kTimeArtificeDefence = 1;
constexpr int kTimeFortressDefence = 2;
constexpr int kTimeConfliction = 3;
constexpr int kTimeVolcano = 7;

// The recruiting pot the Genius warp cell waits for.
constexpr int kGeniusRecruitingPot = 10000;

}  // namespace

int AIPlayerLogicState::Seat() const {
    return m_owner->GetPlayerIndex();
}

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
// The decisions every policy shares

void AIPlayerLogicState::Confliction() {
    m_candidates.clear();
    if (m_owner->CheckDefenceArtifice(kTimeConfliction)) {
        m_owner->UseDefenceArtifice();
        return;
    }
    const int fortress = m_owner->GetCurrentFortressIndex();
    const GamePlayingData* match = m_owner->GetMatch();
    const GameFortressData* record = match != nullptr ? match->GetFortressData(fortress) : nullptr;
    m_owner->PayTax(fortress, record != nullptr ? record->GetTax() : 0);
}

void AIPlayerLogicState::ArtificeTaking() {
    m_owner->ChangeArtifice(m_owner->GetAction().args[0] != 0);
}

void AIPlayerLogicState::Artifice() {
    m_owner->CheckArtifice();
}

void AIPlayerLogicState::ArtificeDefence() {
    if (m_owner->CheckDefenceArtifice(kTimeArtificeDefence)) {
        m_owner->UseDefenceArtifice();
    } else {
        m_owner->EndAction();
    }
}

void AIPlayerLogicState::CasinoEnd() {
    m_bowlTurn = true;
}

void AIPlayerLogicState::ArtificeFortressDefence() {
    if (m_owner->CheckDefenceArtifice(kTimeFortressDefence)) {
        m_owner->UseDefenceArtifice();
    } else {
        m_owner->DoNotUseImpregnable();
    }
}

void AIPlayerLogicState::Volcano() {
    m_owner->Volcano(m_owner->CheckDefenceArtifice(kTimeVolcano));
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
    ChooseArtificeTarget(card->GetID());
}

void AIPlayerLogicState::ChooseArtificeTarget(int artificeId) {
    engine::logWarning("computer seat %d: no target rule for artifice %d; it rests", Seat(), artificeId);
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
    m_candidates = match != nullptr ? PolicyRules::SortedGenerals(
                                          *match, Seat(), PolicyRules::RanksByIntellect(kind, attacker))
                                    : std::vector<GeneralPair>();
    m_owner->ClearArtifice();
    std::size_t pick = 0;
    const int opponent = attacker ? action.args[1] : action.args[0];
    if (pickThirdAgainstLocal && match != nullptr && opponent != 0 && opponent == match->GetLocalUserId() &&
        !m_candidates.empty()) {
        pick = std::min<std::size_t>(2, m_candidates.size() - 1);
    }
    const GamePlayerData* seat = m_owner->GetPlayerData();
    int slot = -1;
    if (seat != nullptr && pick < m_candidates.size())
        slot = seat->GetGeneralInvenIndex(m_candidates[pick].first->GetGeneralID());
    if (slot < 0) engine::logWarning("computer seat %d: no general to name for the battle", Seat());
    if (attacker) {
        m_owner->Battle(kind, slot, fortress);
    } else {
        m_owner->Nominate(kind, slot, fortress);
    }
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
    const Vec2 cell = objects->Pieces().getTileCoord(Seat());
    const Vec2 previous = objects->Pieces().getPrevTileCoord(Seat());
    const int lap = static_cast<int>(board->directMovePath(cell, previous, cell).size());
    PolicyRules::WarpQuery query;
    query.path = board->movePath(cell, previous, std::max(0, lap - 1));
    query.recruitingDistance = board->getShopDistance(cell, previous, MapLogic::kShopRecruiting);
    query.casinoDistance = board->getShopDistance(cell, previous, MapLogic::kShopCasino);
    if (genius) {
        query.upgradeDistance = board->getShopDistance(cell, previous, MapLogic::kShopUpgrade);
        query.recruitingPotNeeded = kGeniusRecruitingPot;
        query.ownSize2ToUpgradeCell = true;
    }
    const GamePlayerData* seat = m_owner->GetPlayerData();
    query.casinoPassive =
        seat != nullptr && seat->GetLordData().GetPassiveType() == ELordPassiveKind::CasinoBonus;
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
