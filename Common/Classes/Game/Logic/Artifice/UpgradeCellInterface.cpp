/*
 * Lets the user choose one of his fortresses for an upgrade and shows the upgraded one on the
 * board. UpgradableFortresses feeds both the highlighting and the touch test, so what is marked
 * and what can be touched follow the same rule. Decision sends the request, and
 * UpdateFromReplyData changes the record first and the board after it.
 */
#include "Common/Classes/Game/Logic/Artifice/UpgradeCellInterface.h"

#include "Common/Classes/Game/Communication/GameCommunicator.h"
#include "Common/Classes/Game/Logic/GameObjectSet.h"
#include "Common/Classes/Game/Logic/Map/MapLogic.h"
#include "Common/Classes/Game/State/GamePlayingData.h"

std::vector<int> UpgradeCellInterface::UpgradableFortresses() const {
    const GamePlayingData* match = Match();
    if (match == nullptr) return {};
    return BoardChoice::OwnFortresses(*match, GetUser(), EFortressSize::Small, kLargestSize);
}

void UpgradeCellInterface::ShowDescription() {
    Describe(kShopSpeech, "ui_shopupgrade_title", "ui_shopupgrade_desc",
             "UI_popup_trick_icon_upgradecastle.png");
}

int UpgradeCellInterface::HighlightTargetCell() {
    const std::vector<int> fortresses = UpgradableFortresses();
    if (fortresses.empty()) {
        CancelAction();
        return 0;
    }
    BoardChoice::MarkFortresses(Board(), fortresses, true);
    // In a tutorial the fortresses are marked, but the guided local choice is not started.
    if (IsLocal() && Objects().Session().GetGameType() != IGameSession::EGameType::Tutorial)
        StartLocalChoice(kGuideKey);
    return 1;
}

void UpgradeCellInterface::TouchesEnded(const engine::TouchSet& touches) {
    const engine::Vec2 cell = TouchedCell(touches);
    if (MapLogic::IsNoCell(cell) || Board() == nullptr) return;
    const int fortress = Board()->getFortressIDForTouch(cell);
    // A limit of 1 or more pins the choice to that fortress id: with limit 4, a touch on fortress
    // 6 is ignored. At 0 the limit does not apply. The pinned fortress must still pass the
    // upgradable test below.
    if (GetLimitTargetIndex() >= 1 && fortress != GetLimitTargetIndex()) return;
    if (!BoardChoice::Contains(UpgradableFortresses(), fortress)) return;
    Board()->viewWarpClickEffect(cell);
    ChooseCell(static_cast<int>(cell.x), static_cast<int>(cell.y));
    SetIsChoose(true);
}

void UpgradeCellInterface::Decision(int x, int y) {
    Decide(x, y, true, [this](GameCommunicator& c, int cx, int cy) { c.UpgradeFortress(GetUser(), cx, cy); });
}

void UpgradeCellInterface::UpdateFromReplyData(EReply::Type kind, IReplyData* reply) {
    BoardChoice::ClearMarks(Board());
    CameraToBoard();
    const auto* upgrade =
        kind == EReply::UpgradeFortress ? dynamic_cast<const UpgradeFortressReplyData*>(reply) : nullptr;
    if (upgrade == nullptr || upgrade->fortress == 0 || Writer() == nullptr) return;
    // If the writer turns the upgrade down, the board stays as it was and the piece does not
    // cheer.
    if (!Writer()->UpgradeFortress(GetUser(), upgrade->fortress, upgrade->added)) return;
    const GamePlayingData* match = Match();
    // Fetched after the writer's change, so that GetSize gives the size after the upgrade.
    const GameFortressData* fortress = match != nullptr ? match->GetFortressData(upgrade->fortress) : nullptr;
    const int colour = ColourOf(GetUser());
    if (fortress != nullptr && Board() != nullptr) {
        // The record sizes the fortress by its soldiers; the board shows it as the record has it.
        BoardChoice::PaintFortress(*Writer(), *Board(), upgrade->fortress, colour, fortress->GetSize());
        // The owner stays the same, so the user's colour is the one recounted.
        BoardChoice::RecountZones(*Writer(), *Board(), colour);
    }
    Objects().Pieces().HappyPlayer(GetUser());
}
