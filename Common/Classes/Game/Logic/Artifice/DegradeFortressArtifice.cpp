/*
 * Lowers another player's fortress and repaints it from the match record instead of working out
 * the new size itself. The base class handles the choice, the request and the reply; when its
 * Invoke calls PaintResult, that merely sets a flag, and the next Update or Clear does the
 * painting.
 */
#include "Common/Classes/Game/Logic/Artifice/DegradeFortressArtifice.h"

#include "Common/Classes/Game/Logic/GameObjectSet.h"
#include "Common/Classes/Game/State/GamePlayingData.h"

DegradeFortressArtifice::DegradeFortressArtifice()
    : ForeignFortressArtifice(
          EArtifice::DegradeFortress,
          Rules{kSmallestSize, EFortressSize::XLarge, kGuideKey,
                /*countDownInTutorial=*/true, /*choiceSetsChooseDone=*/false, EReply::DegradeFortress,
                &ChosenOf<DegradeFortressReplyData>, &GameCommunicator::DegradeFortress,
                &IMatchPopUps::ShowArtificeDegradeCastle}) {}

void DegradeFortressArtifice::Clear() {
    // Comes before the base clear because the painting finds the fortress through the card's
    // target, which must still be set.
    if (m_paintPending) PaintFromRecord();
    ForeignFortressArtifice::Clear();
}

void DegradeFortressArtifice::Update(float dt) {
    // The reply was applied right after the card saw it: the record now holds the lowered fortress.
    if (m_paintPending) PaintFromRecord();
    ForeignFortressArtifice::Update(dt);
}

void DegradeFortressArtifice::PaintResult(const GameFortressData& /*fortress*/, int /*target*/) {
    m_paintPending = true;
}

void DegradeFortressArtifice::PaintFromRecord() {
    // Dropped before the checks, so there is a single attempt: with no record or no board the
    // paint is skipped, not retried each frame.
    m_paintPending = false;
    const GameFortressData* fortress = GetTargetFortressData();
    if (fortress == nullptr || Board() == nullptr) return;
    const GamePlayerData* owner = fortress->GetOwnerPlayerData();
    // A fortress without an owner record is painted in the None colour, at the size its record
    // holds.
    Board()->changeFortressColor(fortress->GetFortressID(),
                                 owner != nullptr ? owner->GetColor() : EPlayerColor::None,
                                 fortress->GetSize(), true);
}
