// Requests of the lobby server: friends, gifts, mail, rankings and lobby information.
#pragma once

#include "Common/Classes/Network/Requests/RequestLayout.h"

namespace Requests {

// Friends and gifts.
using GetFriendList = RequestShapes::Uid<28, kLobby>;
using SearchFriend = RequestShapes::UidText<76, kLobby>;    // 6 text[537] nickname
using RequestFriend = RequestShapes::UidValue<77, kLobby>;  // 6 int32 the other user
using AcceptFriend = RequestShapes::UidValue<78, kLobby>;
using RejectFriend = RequestShapes::UidValue<79, kLobby>;
using CancelFriend = RequestShapes::UidValue<80, kLobby>;
using RecommendFriend = RequestShapes::Uid<190, kLobby>;
using SendEnergy = RequestShapes::UidValue<81, kLobby>;  // 6 int32 receiving friend
using SendJade = RequestShapes::UidValue<161, kLobby>;
using SendJadeAll = RequestShapes::Uid<264, kLobby>;
using AcceptJade = RequestShapes::UidValue<167, kLobby>;
using RequestFaceBookInvite = RequestShapes::Uid<234, kLobby>;

// Mail.
using GetMailList = RequestShapes::Uid<83, kLobby>;
using AcceptMail = RequestShapes::UidValue<82, kLobby>;  // 6 int32 mail id
using ReadMail = RequestShapes::UidValue<242, kLobby>;
using RemoveReadMail = RequestShapes::UidValue<243, kLobby>;
using RequestAllMaill = RequestShapes::Uid<248, kLobby>;

// Rankings and unification.
using RequestRanking = RequestShapes::Uid<149, kLobby>;
using RequestTopRanking = RequestShapes::Uid<150, kLobby>;
using RequestCountryRanking = RequestShapes::UidText<201, kLobby>;  // 6 text[537] country
using RequestHonorRanking = RequestShapes::Uid<246, kLobby>;
using RequestWorldRanking = RequestShapes::Uid<247, kLobby>;
using RequestInitUnification = RequestShapes::Uid<224, kLobby>;
using RequestUnificationRankingInfo = RequestShapes::Uid<225, kLobby>;
using SkipUnification = RequestShapes::Uid<244, kLobby>;

// Achievements, collection and account extras.
using RequestAchievement = RequestShapes::Uid<199, kLobby>;
using RequestDailyAchievement = RequestShapes::Uid<251, kLobby>;
using RequestCollectList = RequestShapes::Uid<232, kLobby>;
using RequestVipInfo = RequestShapes::Uid<231, kLobby>;
using RequestSecondReward = RequestShapes::UidValue<236, kLobby>;  // 6 int32 reward
using ChangeVisibleEmblem = RequestShapes::UidValue<151, kLobby>;  // 6 int32 0 or 1
using NationalFlagOnOff = RequestShapes::UidValue<197, kLobby>;    // 6 int32 0 or 1
using MarKetReview = RequestShapes::Uid<192, kLobby>;
using PromotionCheck = RequestShapes::UidValue<194, kLobby>;  // 6 int32 promotion id
using MonthlyGoldCheck = RequestShapes::Uid<218, kLobby>;
using CouponInput = RequestShapes::UidText<196, kLobby>;          // 6 text[537] coupon
using GetAccountInfoBySNO = RequestShapes::UidLong<177, kLobby>;  // 6 int64 member

}  // namespace Requests
