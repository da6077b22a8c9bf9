// The friends, gifts, mail, rankings and lobby-information request builders of the message manager.
#include "Common/Classes/Manager/MessageManager.h"
#include "Common/Classes/Network/Requests/LobbyRequests.h"

// Asks for friend, mail, ranking, achievement and similar lobby data, and sends the user's actions
// on them. Each method writes uid and at most one further argument into a local request and passes
// it to SendRequest. The further argument goes into text when it is a string and into value when
// it is a number or flag. The methods return nothing and store no list, so a caller cannot use the
// data right after the call.
void MessageManager::GetFriendList(int uid) {
    Requests::GetFriendList r;
    r.uid = uid;
    SendRequest(r, "GetFriendList(uid)");
}

void MessageManager::SearchFriend(int uid, const std::string& nickname) {
    Requests::SearchFriend r;
    r.uid = uid;
    r.text = nickname;
    SendRequest(r, "SearchFriend(uid, nickname)");
}

// The friend actions from here to CancelFriend share one layout, with uid for one side and user
// for the other. Both are ints, so swapping them compiles and reverses the roles.
void MessageManager::RequestFriend(int uid, int user) {
    Requests::RequestFriend r;
    r.uid = uid;
    r.value = user;
    SendRequest(r, "RequestFriend(uid, user)");
}

void MessageManager::AcceptFriend(int uid, int user) {
    Requests::AcceptFriend r;
    r.uid = uid;
    r.value = user;
    SendRequest(r, "AcceptFriend(uid, user)");
}

void MessageManager::RejectFriend(int uid, int user) {
    Requests::RejectFriend r;
    r.uid = uid;
    r.value = user;
    SendRequest(r, "RejectFriend(uid, user)");
}

void MessageManager::CancelFriend(int uid, int user) {
    Requests::CancelFriend r;
    r.uid = uid;
    r.value = user;
    SendRequest(r, "CancelFriend(uid, user)");
}

void MessageManager::RecommendFriend(int uid) {
    Requests::RecommendFriend r;
    r.uid = uid;
    SendRequest(r, "RecommendFriend(uid)");
}

void MessageManager::SendEnergy(int uid, int user) {
    Requests::SendEnergy r;
    r.uid = uid;
    r.value = user;
    SendRequest(r, "SendEnergy(uid, user)");
}

void MessageManager::SendJade(int uid, int user) {
    Requests::SendJade r;
    r.uid = uid;
    r.value = user;
    SendRequest(r, "SendJade(uid, user)");
}

// Unlike SendJade, this carries no user, so the caller cannot narrow the recipients through it.
void MessageManager::SendJadeAll(int uid) {
    Requests::SendJadeAll r;
    r.uid = uid;
    SendRequest(r, "SendJadeAll(uid)");
}

// The second number is a plain value, not a user as in SendJade, so the two calls should not be
// taken as mirror images with the same argument.
void MessageManager::AcceptJade(int uid, int value) {
    Requests::AcceptJade r;
    r.uid = uid;
    r.value = value;
    SendRequest(r, "AcceptJade(uid, value)");
}

void MessageManager::RequestFaceBookInvite(int uid) {
    Requests::RequestFaceBookInvite r;
    r.uid = uid;
    SendRequest(r, "RequestFaceBookInvite(uid)");
}

void MessageManager::GetMailList(int uid) {
    Requests::GetMailList r;
    r.uid = uid;
    SendRequest(r, "GetMailList(uid)");
}

void MessageManager::AcceptMail(int uid, int mail) {
    Requests::AcceptMail r;
    r.uid = uid;
    r.value = mail;
    SendRequest(r, "AcceptMail(uid, mail)");
}

// Reading and accepting are separate requests on the same mail number: this method does not send
// AcceptMail, and AcceptMail does not send this.
void MessageManager::ReadMail(int uid, int mail) {
    Requests::ReadMail r;
    r.uid = uid;
    r.value = mail;
    SendRequest(r, "ReadMail(uid, mail)");
}

void MessageManager::RemoveReadMail(int uid, int value) {
    Requests::RemoveReadMail r;
    r.uid = uid;
    r.value = value;
    SendRequest(r, "RemoveReadMail(uid, value)");
}

// The method, the request type and the text passed to SendRequest share this spelling, so a rename
// has to cover them together with the declaration and the callers.
void MessageManager::RequestAllMaill(int uid) {
    Requests::RequestAllMaill r;
    r.uid = uid;
    SendRequest(r, "RequestAllMaill(uid)");
}

void MessageManager::RequestRanking(int uid) {
    Requests::RequestRanking r;
    r.uid = uid;
    SendRequest(r, "RequestRanking(uid)");
}

void MessageManager::RequestTopRanking(int uid) {
    Requests::RequestTopRanking r;
    r.uid = uid;
    SendRequest(r, "RequestTopRanking(uid)");
}

// The country is the caller's choice and need not be the user's own. The other ranking requests
// here send uid alone.
void MessageManager::RequestCountryRanking(int uid, const std::string& country) {
    Requests::RequestCountryRanking r;
    r.uid = uid;
    r.text = country;
    SendRequest(r, "RequestCountryRanking(uid, country)");
}

void MessageManager::RequestHonorRanking(int uid) {
    Requests::RequestHonorRanking r;
    r.uid = uid;
    SendRequest(r, "RequestHonorRanking(uid)");
}

void MessageManager::RequestWorldRanking(int uid) {
    Requests::RequestWorldRanking r;
    r.uid = uid;
    SendRequest(r, "RequestWorldRanking(uid)");
}

void MessageManager::RequestInitUnification(int uid) {
    Requests::RequestInitUnification r;
    r.uid = uid;
    SendRequest(r, "RequestInitUnification(uid)");
}

void MessageManager::RequestUnificationRankingInfo(int uid) {
    Requests::RequestUnificationRankingInfo r;
    r.uid = uid;
    SendRequest(r, "RequestUnificationRankingInfo(uid)");
}

void MessageManager::SkipUnification(int uid) {
    Requests::SkipUnification r;
    r.uid = uid;
    SendRequest(r, "SkipUnification(uid)");
}

void MessageManager::RequestAchievement(int uid) {
    Requests::RequestAchievement r;
    r.uid = uid;
    SendRequest(r, "RequestAchievement(uid)");
}

void MessageManager::RequestDailyAchievement(int uid) {
    Requests::RequestDailyAchievement r;
    r.uid = uid;
    SendRequest(r, "RequestDailyAchievement(uid)");
}

void MessageManager::RequestCollectList(int uid) {
    Requests::RequestCollectList r;
    r.uid = uid;
    SendRequest(r, "RequestCollectList(uid)");
}

void MessageManager::RequestVipInfo(int uid) {
    Requests::RequestVipInfo r;
    r.uid = uid;
    SendRequest(r, "RequestVipInfo(uid)");
}

void MessageManager::RequestSecondReward(int uid, unsigned int reward) {
    Requests::RequestSecondReward r;
    r.uid = uid;
    r.value = static_cast<int>(reward);
    SendRequest(r, "RequestSecondReward(uid, reward)");
}

void MessageManager::ChangeVisibleEmblem(int uid, bool visible) {
    Requests::ChangeVisibleEmblem r;
    r.uid = uid;
    // The number field gets exactly 1 for true and 0 for false.
    r.value = visible ? 1 : 0;
    SendRequest(r, "ChangeVisibleEmblem(uid, visible)");
}

// Unlike ChangeVisibleEmblem, this takes an int and does not fold it to 1 or 0, so a caller
// passing 2 puts 2 in the request.
void MessageManager::NationalFlagOnOff(int uid, int on) {
    Requests::NationalFlagOnOff r;
    r.uid = uid;
    r.value = on;
    SendRequest(r, "NationalFlagOnOff(uid, on)");
}

void MessageManager::MarKetReview(int uid) {
    Requests::MarKetReview r;
    r.uid = uid;
    SendRequest(r, "MarKetReview(uid)");
}

void MessageManager::PromotionCheck(int uid, int promotion) {
    Requests::PromotionCheck r;
    r.uid = uid;
    r.value = promotion;
    SendRequest(r, "PromotionCheck(uid, promotion)");
}

void MessageManager::MonthlyGoldCheck(int uid) {
    Requests::MonthlyGoldCheck r;
    r.uid = uid;
    SendRequest(r, "MonthlyGoldCheck(uid)");
}

void MessageManager::CouponInput(int uid, const std::string& coupon) {
    Requests::CouponInput r;
    r.uid = uid;
    r.text = coupon;
    SendRequest(r, "CouponInput(uid, coupon)");
}

// The member comes first and uid second, the reverse of the other methods here that take a second
// argument. Swapped integers still compile, and a large member number would be narrowed on the way
// into uid: with a 32-bit int, 4294967303 would arrive as 7.
void MessageManager::GetAccountInfoBySNO(long long member, int uid) {
    Requests::GetAccountInfoBySNO r;
    r.uid = uid;
    r.value = member;
    SendRequest(r, "GetAccountInfoBySNO(member, uid)");
}
