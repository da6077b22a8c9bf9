// The game server's side of the match replies: each reply record the rules made, put into the wire layout
// the match listener decodes (Common/Classes/Network/Replies/MatchReplies.h), so that a client that decodes
// it gets the record back.
//
// What the wire cannot carry is cut and logged: a path longer than its slots, a byte field's value beyond
// 255 (a duel's round, a power, an ability). A few records travel only inside others (a player conflict
// inside its warp) or not at all (a nomination, which the match settles into the battle's result).
#pragma once

#include <memory>
#include <vector>

#include "Common/Classes/Game/Communication/ReplyData.h"
#include "Common/Classes/Network/ServerProtocol.h"

namespace testsupport {

struct MatchReplyContext {
    int player = 0;       // the acting player (a throw names it; its record does not)
    int room = 0;         // the room number of the replies that carry one
    int request = 0;      // the request answered (147 is answered by 148)
    int otherPlayer = 0;  // a warp's conflict: the player met on the warp's cell (0: none)
};

// The payloads of one record (most give one; a map warp gives one per page of twelve cells); none for a
// record without a wire form.
std::vector<ServerProtocol::_payload> EncodeMatchReply(EReply::Type kind, const IReplyData& record,
                                                       const MatchReplyContext& context);

// The finish of a match for every player (106): the ranking's players in their blocks, best first.
ServerProtocol::_payload EncodeMatchFinish(const GameFinishData& finish);
// One player's rewards of a finished match (129): the experience gained at its int (the sixth) and the
// coin at the first.
ServerProtocol::_payload EncodeMatchRewards(int experience, int coin);

}  // namespace testsupport
