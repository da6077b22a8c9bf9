// One row of a match result as the result screens read it, and where each value comes from: the rules'
// RANKLIST rows (built from the server's match-end record) and the server's reward record of a player
// who left a running match.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Common/Classes/Game/Logic/MatchPopUps.h"

struct ResultRow {
    int rank = 0;    // place in the final ranking, 1 = the winner
    int player = 0;  // the seat's player index; the local player's row is the one of the account's user id
    std::string name;
    int lordId = 0;
    int color = 0;  // EPlayerColor::Type
    int totalRankPoint = 0;
    int rankPoint = 0;
    int boostScore = 0;
    int countryScore = 0;
    std::uint8_t extraScore = 0;
    int coin = 0;
    int exp = 0;  // includes the 400 of an active experience boost
    int lordExp = 0;
    int firstPlayCube = 0;  // 1-based "cube" row, 0 = none
    int winCube = 0;        // 1-based "cube" row, 0 = none
    int vipLevel = 0;       // the local player's row only
    bool boosted = false;
    int emblemId = 0;
    std::string countryCode;
    int oakCount = 0;
};

// The rules' row: the finish record's first list is the total rank points, its scores the rank points,
// boost and country scores, its further lists coins, experience, first-play cube, win cube, lord
// experience, the boost flag and the oak count; the own value is the local player's VIP level; the
// seat's client value and text are its emblem id and country code.
ResultRow ToResultRow(const RANKLIST& row);
std::vector<ResultRow> ToResultRows(const std::vector<RANKLIST>& rows);

// What the server's reward record gives a player who left, in the record's field order (see the .cpp).
struct LeaverReward {
    ResultRow row;  // rank, scores, coins, experience, cubes, VIP level and boost; the account fills the rest
    bool needGameLife = false;
    std::uint8_t firstRewardIndex = 0;
    std::uint32_t secondRewardId = 0;
    std::vector<_RewardItem> items;
    bool oakMode = false;
};
LeaverReward ReadLeaverReward(const GameRewardReplyData& reward);

// The index of the row of that player (the account's user id) among the first `shown` rows; -1 when
// none of them is his.
int LocalRowIndex(const std::vector<ResultRow>& rows, int user, int shown);
