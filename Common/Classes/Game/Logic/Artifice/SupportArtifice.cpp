#include "Common/Classes/Game/Logic/Artifice/SupportArtifice.h"

#include "Common/Classes/Game/Logic/GameObjectSet.h"
#include "Common/Classes/Game/Logic/Map/MapLogic.h"
#include "Common/Classes/Game/State/GamePlayingData.h"
#include "Common/Classes/Game/State/WritableGameDataAccessor.h"
#include "Common/Classes/Util/TileMapGeometry.h"

int SupportArtifice::WaitAction(bool /*local*/) {
    Invoke();
    return 0;
}

void ProsperityArtifice::Invoke() {
    m_collected = 0;
    const GamePlayingData* match = Match();
    const GamePlayerData* seat = PlayerData(GetUser());
    if (match != nullptr && seat != nullptr) {
        const engine::Vec2 panel = Objects().UI().GetPlayerUiPos(GetUser());
        for (int id : seat->GetFortressList()) {
            const GameFortressData* fortress = match->GetFortressData(id);
            if (fortress == nullptr) continue;
            const int amount = fortress->GetTributeMilitary();
            const engine::Vec2 cell = Board() != nullptr ? Board()->getTilePos(id) : MapLogic::kNoCell;
            if (amount > 0 && !MapLogic::IsNoCell(cell))
                Objects().Effects().PlayAcquireSoldier(tilePosFromTileCoord(cell), amount, 0, panel);
            m_collected += amount;
        }
        if (Writer() != nullptr) Writer()->AddPlayerMilitary(GetUser(), m_collected);
    }
    if (m_collected <= 0) {
        Objects().Pieces().SadPlayer(GetUser());
    } else {
        Objects().Pieces().HappyPlayer(GetUser());
    }
    StartInvoking();
}

void RecoveryArtifice::Invoke() {
    const GamePlayerData* seat = PlayerData(GetUser());
    if (seat != nullptr && Writer() != nullptr) {
        const std::vector<int> generals = seat->GetGeneralList();
        for (int general : generals)
            Writer()->AddPlayerGeneralHP(GetUser(), general, kRecoveredHP);
    }
    Objects().Effects().PlayRecoveryLife(Objects().Pieces().getPosition(GetUser()), kRecoveredHP);
    Objects().Pieces().HappyPlayer(GetUser());
    StartInvoking();
}

void StartSoldierBonusArtifice::Invoke() {
    StartInvoking();
}
