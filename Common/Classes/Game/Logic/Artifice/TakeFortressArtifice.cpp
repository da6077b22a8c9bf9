/*
 * Supplies the rules with which ForeignFortressArtifice runs the card, and the painting of a
 * fortress that has changed hands.
 */
#include "Common/Classes/Game/Logic/Artifice/TakeFortressArtifice.h"

#include "Common/Classes/Game/Logic/GameObjectSet.h"
#include "Common/Classes/Game/State/GamePlayingData.h"

TakeFortressArtifice::TakeFortressArtifice()
    : ForeignFortressArtifice(EArtifice::TakeFortress,
                              Rules{EFortressSize::Small, kLargestSize, kGuideKey,
                                    /*countDownInTutorial=*/false, /*choiceSetsChooseDone=*/true,
                                    EReply::TakeFortress, &ChosenOf<TakeFortressReplyData>,
                                    &GameCommunicator::TakeFortress, &IMatchPopUps::ShowArtificeTakeCastle}) {
}

// Needs a board and a writer, as both are used unchecked. The fortress keeps its size and changes
// just its colour.
void TakeFortressArtifice::PaintResult(const GameFortressData& fortress, int target) {
    const int colour = ColourOf(GetUser());
    const int fortressId = fortress.GetFortressID();
    BoardChoice::PaintFortress(*Writer(), *Board(), fortressId, colour, fortress.GetSize());
    // Both recounts follow the painting, so that they see the fortress under its new colour.
    BoardChoice::RecountZones(*Writer(), *Board(), colour);
    BoardChoice::RecountZones(*Writer(), *Board(), ColourOf(target));
    // A recruiting mark stays on the taken fortress but is drawn again in the user's colour.
    if (fortress.IsRecruitingTarget()) {
        Board()->hideMapRecruitingEffect();
        Board()->viewMapRecruitingEffect(Board()->getTilePos(fortressId), colour);
    }
}
