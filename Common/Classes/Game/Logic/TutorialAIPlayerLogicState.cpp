// The tutorial's computer seats: fixed decisions by tutorial stage, round and seat, so that the
// lessons meet their situations. Seats are named by their offset from the local player's index (the
// computer seats of a tutorial are the user id plus 1, 2 and 3). A case the script does not cover still
// ends its Action (the Idiot rule, or a Rest request), so a seat never waits for ever.
#include "Common/Classes/Game/Logic/AIPlayerLogic.h"
#include "Common/Classes/Game/Logic/AIPlayerLogicState.h"
#include "Common/Classes/Game/Logic/GameObjectSet.h"
#include "Common/Classes/Game/State/GamePlayingData.h"
#include "Engine/Base/Log.h"

namespace {

constexpr int kScriptedCellFortress = 2009;

struct ScriptKey {
    int stage = 0;   // the game id, 1001-1004
    int round = 0;   // from 1
    int offset = 0;  // the seat's player index less the local player's
};

ScriptKey KeyOf(AIPlayerLogic& owner) {
    ScriptKey key;
    const GamePlayingData* match = owner.GetMatch();
    _GAMEOBJECT_SET* objects = owner.GetObjects();
    if (match == nullptr || objects == nullptr) return key;
    key.stage = objects->Session().GetGameId();
    key.round = match->GetGameStatus().GetRound();
    key.offset = owner.GetPlayerIndex() - match->GetLocalUserId();
    return key;
}

bool SiegeStage(int stage) {
    return stage == 1002 || stage == 1003;
}

// The slot of that general in the seat's list; -1 when the seat has none of that id.
int SlotOf(AIPlayerLogic& owner, int general) {
    const GamePlayerData* seat = owner.GetPlayerData();
    return seat != nullptr ? seat->GetGeneralInvenIndex(general) : -1;
}

}  // namespace

void TutorialAIPlayerLogicState::FortressManagement() {
    AIPlayerLogic& owner = Owner();
    const ScriptKey key = KeyOf(owner);
    const int fortressId = owner.GetCurrentFortressIndex();
    const GamePlayingData* match = owner.GetMatch();
    const GameFortressData* fortress = match != nullptr ? match->GetFortressData(fortressId) : nullptr;
    auto keep = [&] {
        if (fortress == nullptr) {
            owner.Cancel();
            return;
        }
        owner.ManagedFortress(fortressId, static_cast<EFortressSize::Type>(fortress->GetSize()));
    };
    auto largest = [&] { owner.ManagedFortress(fortressId, EFortressSize::XLarge); };
    if (key.stage == 1001 || (SiegeStage(key.stage) && key.round >= 4)) {
        IdiotAIPlayerLogicState::FortressManagement();
        return;
    }
    if (key.stage == 1004) {
        if (key.round == 2 && key.offset == 2 && fortress != nullptr && fortress->IsStill()) {
            largest();
        } else {
            keep();
        }
        return;
    }
    if (SiegeStage(key.stage)) {
        switch (key.round) {
            case 1:
                if (key.offset == 1 || key.offset == 2) {
                    keep();
                    return;
                }
                if (key.offset == 3) {
                    // The first fortress of the round is declined, the next kept.
                    if (GetScriptStep() == 0) {
                        SetScriptStep(1);
                        owner.Cancel();
                    } else {
                        keep();
                    }
                    return;
                }
                break;
            case 2:
                if (key.stage == 1003 && key.offset == 2) {
                    largest();
                    return;
                }
                if (key.offset >= 1 && key.offset <= 3) {
                    keep();
                    return;
                }
                break;
            case 3:
                if (key.offset == 1 && key.stage == 1002) {
                    largest();
                    return;
                }
                if (key.offset == 1) {
                    keep();
                    return;
                }
                if (key.offset == 2 && key.stage == 1003) {
                    largest();
                    return;
                }
                break;
            default:
                break;
        }
    }
    // No row of the script: the seat leaves the fortress (a Rest request), so that the turn goes on.
    engine::logWarning("tutorial computer %d: no fortress decision for stage %d round %d",
                       owner.GetPlayerIndex(), key.stage, key.round);
    owner.Cancel();
}

void TutorialAIPlayerLogicState::BattleStart() {
    AIPlayerLogic& owner = Owner();
    const ScriptKey key = KeyOf(owner);
    if (SiegeStage(key.stage) && key.round == 2 && key.offset == 2) {
        owner.ClearArtifice();
        owner.SiegeBattleStart(owner.GetCurrentFortressIndex());
        return;
    }
    // In the first three lessons a computer fights only where the script says so: any other toll is paid
    // (the fortress-management rule never besieges, and its request would answer nothing here). A siege
    // left to a coin flip would take the board off the lesson at random, the lesson's steps then waiting
    // for a situation that never comes.
    if (SiegeStage(key.stage) || key.stage == 1001) {
        if (SiegeStage(key.stage)) owner.ClearArtifice();
        owner.Cancel();
        return;
    }
    // Every other stage pays or fights by the Idiot's rule: no request at all would leave the seat
    // waiting.
    IdiotAIPlayerLogicState::BattleStart();
}

void TutorialAIPlayerLogicState::SelectGeneral() {
    AIPlayerLogic& owner = Owner();
    const ScriptKey key = KeyOf(owner);
    const PlayerLogic::Action& action = owner.GetAction();
    const auto kind = static_cast<EBattle::Type>(action.args[3]);
    const int fortress = action.args[2];
    int general = 0;
    if (key.stage == 1001 && key.round == 1 && key.offset == 1) {
        general = 40;
    } else if (SiegeStage(key.stage) && key.round == 2 && key.offset == 2) {
        general = 58;
    } else if (SiegeStage(key.stage) && key.round == 3 && key.offset == 3) {
        general = 31;
    } else if (SiegeStage(key.stage) && key.round == 3 && key.offset == 2) {
        general = 59;
    }
    const int slot = general != 0 ? SlotOf(owner, general) : -1;
    if (slot < 0) {
        // Not scripted, or the named general is not in this seat's list: the Idiot's pick.
        IdiotAIPlayerLogicState::SelectGeneral();
        return;
    }
    // The lesson names the general; the request is the one of the side the seat is on. An attack
    // request from the defender (or a defence from the attacker) answers nothing the battle asked, and
    // the battle would wait for ever for the seat's general.
    if (action.args[0] == owner.GetPlayerIndex()) {
        owner.Battle(kind, slot, fortress);
    } else {
        owner.Nominate(kind, slot, fortress);
    }
}

void TutorialAIPlayerLogicState::Upgrade() {
    DecideCell(kScriptedCellFortress);
}

void TutorialAIPlayerLogicState::Recruiting() {
    DecideCell(kScriptedCellFortress);
}
