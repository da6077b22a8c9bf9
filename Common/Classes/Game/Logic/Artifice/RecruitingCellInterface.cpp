/*
 * Lets the user pick one of his own fortresses as the recruiting fortress and shows the result on
 * the board. HighlightTargetCell marks the candidates, TouchesEnded accepts a touch on one of
 * them, and Decision hands a cell to the communicator as the request. The record and the
 * recruiting mark stay as they are until UpdateFromReplyData gets a reply that names the fortress.
 */
#include "Common/Classes/Game/Logic/Artifice/RecruitingCellInterface.h"

#include "Common/Classes/Game/Communication/GameCommunicator.h"
#include "Common/Classes/Game/Logic/GameObjectSet.h"
#include "Common/Classes/Game/Logic/Map/MapLogic.h"
#include "Common/Classes/Game/State/GamePlayingData.h"

std::vector<int> RecruitingCellInterface::OwnFortresses() const {
    const GamePlayingData* match = Match();
    if (match == nullptr) return {};
    return BoardChoice::OwnFortresses(*match, GetUser(), EFortressSize::Small, EFortressSize::XLarge);
}

void RecruitingCellInterface::ShowDescription() {
    Describe(kShopSpeech, "popup_recruitingcenter_title", "ui_shoprecruiting_desc", "UI_dice_event_03.png");
}

// The candidates are marked for a remote user too; just the guided choice is limited to the local
// one. A user without fortresses has the action cancelled and gets 0.
int RecruitingCellInterface::HighlightTargetCell() {
    const std::vector<int> fortresses = OwnFortresses();
    if (fortresses.empty()) {
        CancelAction();
        return 0;
    }
    BoardChoice::MarkFortresses(Board(), fortresses, true);
    if (IsLocal()) StartLocalChoice(kGuideKey);
    return 1;
}

void RecruitingCellInterface::TouchesEnded(const engine::TouchSet& touches) {
    const engine::Vec2 cell = TouchedCell(touches);
    if (MapLogic::IsNoCell(cell) || Board() == nullptr) return;
    // The list is built again here, so the fortress must belong to the user at the moment of the
    // touch, not just when it was marked.
    if (!BoardChoice::Contains(OwnFortresses(), Board()->getFortressIDForTouch(cell))) return;
    Board()->viewWarpClickEffect(cell);
    ChooseCell(static_cast<int>(cell.x), static_cast<int>(cell.y));
}

void RecruitingCellInterface::Decision(int x, int y) {
    Decide(x, y, true,
           [this](GameCommunicator& c, int cx, int cy) { c.RecruitingFortress(GetUser(), cx, cy); });
}

void RecruitingCellInterface::UpdateFromReplyData(EReply::Type kind, IReplyData* reply) {
    // Marks and camera are handled before the reply is checked, so a reply of another kind also
    // ends the highlighting.
    BoardChoice::ClearMarks(Board());
    CameraToBoard();
    const auto* recruiting = kind == EReply::RecruitingFortress
                                 ? dynamic_cast<const RecruitingFortressReplyData*>(reply)
                                 : nullptr;
    const GamePlayingData* match = Match();
    if (recruiting == nullptr || recruiting->fortress == 0 || Writer() == nullptr || match == nullptr) return;
    const GameFortressData* fortress = match->GetFortressData(recruiting->fortress);
    if (fortress == nullptr) return;
    Writer()->RecruitingFortress(recruiting->fortress);
    if (Board() != nullptr) {
        Board()->hideMapRecruitingEffect();
        Board()->viewMapRecruitingEffect(Board()->getTilePos(recruiting->fortress),
                                         ColourOf(fortress->GetOwnerPlayerIndex()));
    }
    Objects().Pieces().HappyPlayer(GetUser());
}
