#include "Common/Classes/Game/UI/PopUp/GameResult/GameResultRows.h"

ResultRow ToResultRow(const RANKLIST& in) {
    ResultRow row;
    row.rank = in.rank;
    row.player = in.player;
    row.name = in.name;
    row.lordId = in.lord;
    row.color = in.colour;
    row.totalRankPoint = in.firstListValue;
    row.rankPoint = in.score.rankPoint;
    row.boostScore = in.score.boostScore;
    row.countryScore = in.score.countryScore;
    row.extraScore = in.score.extraScore;
    row.coin = in.coin;
    row.exp = in.secondListValue;
    row.lordExp = in.fifthListValue;
    row.firstPlayCube = in.cubeB;
    row.winCube = in.cubeA;
    row.vipLevel = in.ownValue;
    row.boosted = in.sixthListFlag;
    row.emblemId = in.clientValue;
    row.countryCode = in.clientText;
    row.oakCount = in.seventhListValue;
    return row;
}

std::vector<ResultRow> ToResultRows(const std::vector<RANKLIST>& rows) {
    std::vector<ResultRow> out;
    out.reserve(rows.size());
    for (const RANKLIST& row : rows)
        out.push_back(ToResultRow(row));
    return out;
}

// The reward record in its field order: ten ints (total rank points, rank points, boost score, country
// score, coins, experience, lord experience, first-play cube, place, a byte the result does not show),
// two flags (the second: game life is needed), the VIP level, four bytes (a byte not shown, the boost
// flag, the fourth score, the first reward index), the second-pick reward id, the reward items, the oak
// mode and the oak count.
LeaverReward ReadLeaverReward(const GameRewardReplyData& reward) {
    LeaverReward out;
    ResultRow& row = out.row;
    row.totalRankPoint = reward.values[0];
    row.rankPoint = reward.values[1];
    row.boostScore = reward.values[2];
    row.countryScore = reward.values[3];
    row.coin = reward.values[4];
    row.exp = reward.values[5];
    row.lordExp = reward.values[6];
    row.firstPlayCube = reward.values[7];
    row.rank = reward.values[8];
    row.vipLevel = reward.value10;
    row.boosted = reward.bytes[1] != 0;
    row.extraScore = reward.bytes[2];
    row.oakCount = reward.value12;
    out.needGameLife = reward.flags[1];
    out.firstRewardIndex = reward.bytes[3];
    out.secondRewardId = static_cast<std::uint32_t>(reward.value11);
    out.items = reward.items;
    out.oakMode = reward.flag2;
    return out;
}

int LocalRowIndex(const std::vector<ResultRow>& rows, int user, int shown) {
    for (std::size_t i = 0; i < rows.size() && i < static_cast<std::size_t>(shown); ++i)
        if (rows[i].player == user) return static_cast<int>(i);
    return -1;
}
