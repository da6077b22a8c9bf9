// Assembles the outcome of a battle from the match state, as the on-device rules answer a paired
// battle request: a duel gives a ManToManBattleResultReplyData (kind 34), a siege a
// SiegeBattleResultReplyData (kind 33), a normal battle nothing.
//
// The generator is reseeded before each battle with MatchRandom::BattleSeed() of the battle (the current
// time on a device).
// The state is only read; the caller queues the reply. A battle naming a missing seat, fortress or
// general gives no reply (kind EReply::Empty) and a warning.
#pragma once

#include <memory>

#include "Common/Classes/Game/Communication/ReplyData.h"

class GamePlayingData;
class IMatchBoard;

struct BattleOutcome {
    EReply::Type kind = EReply::Empty;
    std::shared_ptr<IReplyData> reply;
};

// Fortress size as the siege formulas take it: 0, 1, 2 unchanged, anything above 2 gives 3.
int GetFortressSizetoServer(int size);

BattleOutcome FillBattleResult(const GamePlayingData& match, const IMatchBoard* board, int battle,
                               int attacker, int attackerSlot, int defenderSlot, int fortressId);
