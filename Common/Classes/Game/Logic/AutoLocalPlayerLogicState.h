// The automatic play of the local seat: the decisions the game takes for a player who let it play.
//
// The basic policy throws on a gauge that stops by itself, raises its own fortress only when it could
// pay all the way to the largest size, pays a toll with a toll-time card when it holds one, fights at
// twice the fortress's soldiers, names its best general for the battle, keeps its held card, stops the
// casino at once, warps to the library or the upgrade cell and profits its fortress with most soldiers.
//
// GL thread only.
#pragma once

#include <functional>

#include "Common/Classes/Game/Logic/SeatPolicy.h"

class Artifice;
class GameFortressData;
class LocalPlayerLogicWithAI;

class AutoLocalPlayerLogicState : public SeatPolicy {
public:
    explicit AutoLocalPlayerLogicState(LocalPlayerLogicWithAI* owner);

    // No objection to any fortress management.
    int CheckFortressManagement(int fortressId) const { return 0; }

    bool GetCasinoFlag() const { return m_casino; }

protected:
    LocalPlayerLogicWithAI& Owner() const { return *m_owner; }
    void SetCasinoFlag(bool on) { m_casino = on; }

private:
    LocalPlayerLogicWithAI* m_owner;
    bool m_casino = true;
};

class BasicAutoLocalPlayerLogicState : public AutoLocalPlayerLogicState {
public:
    using AutoLocalPlayerLogicState::AutoLocalPlayerLogicState;

    void Dice() override;
    void FortressManagement() override;
    void BattleStart() override;
    void SelectGeneral() override;
    void ArtificeTaking() override;
    void Artifice() override;
    void CasinoEnd() override;
    void Warp() override;
    void Upgrade() override;
    void Recruiting() override;

    void DiceUpdate() override;
    void ArtificeUpdate() override;
    void CasinoUpdate(ICasinoPopUp* popUp) override;

private:
    // The drawn card's target: the warp rule 12 cells ahead, the upgrade cell's fortress, the first
    // seat in the ranking with a fortress to degrade or take, no swap, the richest other seat.
    void ChooseArtificeTarget(::Artifice& card);
    // In ranking order (richest first, the seat left out), the first seat with an accepted fortress:
    // that seat's one with most soldiers.
    PolicyRules::FortressTarget FirstRankedFortress(
        const std::function<bool(const GameFortressData&)>& accept) const;
    // The own fortress with most soldiers (the first on a tie); below the largest size only when asked.
    int BestOwnFortress(bool belowLargest) const;
    void DecideCell(int fortressId);
};
