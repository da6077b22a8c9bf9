// The support artifices help their user as soon as they are drawn. SupportArtifice is their base: a
// card that needs no choice starts its result at once (WaitAction calls Invoke and returns 0).
//
//   id  class                        what Invoke does on the device
//    5  ProsperityArtifice           every own fortress pays its tribute to the user at once
//    6  RecoveryArtifice             every general of the user gains 30 HP
//   17  StartSoldierBonusArtifice    nothing but the 1-second wait (the rules grant the bonus)
//
// Warp (WarpArtifice) and upgrade (UpgradeFotressArtifice) let the player choose a cell. GL thread only.
#pragma once

#include "Common/Classes/Game/Logic/Artifice/Artifice.h"

class SupportArtifice : public Artifice {
public:
    explicit SupportArtifice(int id) : Artifice(id) {}

    int WaitAction(bool local) override;
};

class ProsperityArtifice : public SupportArtifice {
public:
    ProsperityArtifice() : SupportArtifice(EArtifice::Prosperity) {}

    void Invoke() override;
    // The soldiers the last Invoke added.
    int GetCollected() const { return m_collected; }

private:
    int m_collected = 0;
};

class RecoveryArtifice : public SupportArtifice {
public:
    static constexpr int kRecoveredHP = 30;

    RecoveryArtifice() : SupportArtifice(EArtifice::Recovery) {}

    void Invoke() override;
};

class StartSoldierBonusArtifice : public SupportArtifice {
public:
    StartSoldierBonusArtifice() : SupportArtifice(EArtifice::StartSoldierBonus) {}

    void Invoke() override;
};
