// Every request builder, byte for byte: one row per builder with the payload it must send, every byte the
// row does not name checked to be zero, on the connection the command belongs to; and the test server
// decodes each payload with the same layout and encodes it back to the same bytes.
#include <gtest/gtest.h>

#include "Common/Classes/Network/Requests/AccountRequests.h"
#include "Common/Classes/Network/Requests/CardRequests.h"
#include "Common/Classes/Network/Requests/LobbyRequests.h"
#include "Common/Classes/Network/Requests/MatchRequests.h"
#include "Common/Classes/Network/Requests/RoomRequests.h"
#include "RequestTestSupport.h"

using namespace requesttest;
namespace R = Requests;

namespace {

// The bytes of the three sample numbers are nonzero and differ within each number, so a wrong byte
// order or a shifted field shows up in the comparison.
constexpr int kUid = 0x0A0B0C0D;
// The id as it stands in the payload, low byte first: 0x0A0B0C0D becomes 0D 0C 0B 0A.
const std::vector<int> U = {0x0D, 0x0C, 0x0B, 0x0A};
// Shares no byte with kUid, so a builder that swaps player and room is caught.
constexpr int kRoom = 0x01020304;
const std::vector<int> RM = {0x04, 0x03, 0x02, 0x01};
// Needs all eight bytes, so a builder that passes it through a 32-bit number loses the upper half
// and fails.
constexpr long long kMember = 0x1122334455667788LL;
const std::vector<int> MB = {0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11};
// -1 as a four-byte two's complement number.
const std::vector<int> NEG1 = {0xFF, 0xFF, 0xFF, 0xFF};

// One builder call and what must come of it. The send function runs against the connected manager,
// and expected is compared with the payload that the chosen server received.
struct Row {
    const char* name;
    RequestServer server;
    std::function<void(MessageManager&)> send;
    Expected expected;
    // A plain function pointer to the round-trip check for one request type. It takes just the
    // payload, so it does not depend on the arguments given to send.
    bool (*decodes)(const _payload&);
};

// Takes the server and the round-trip check from the same request type, so a row cannot pair them
// wrongly. The send function is still written by hand: if it calls a builder of another type, the
// decoder or the byte comparison fails.
template <class Request>
Row Make(const char* name, std::function<void(MessageManager&)> send, Expected expected) {
    return Row{name, Request::kServer, std::move(send), std::move(expected), &DecodesAndEncodesBack<Request>};
}

// Starts an expected payload with the two command bytes, low byte first. 24 gives 18 00, while 256
// gives 00 01, so the commands above 255 also test the high byte. The rows then add their fields
// by offset.
Expected Cmd(int command) {
    Expected e;
    e.Bytes(0, {command & 0xFF, command >> 8});
    return e;
}

// Builds the table in groups: single rows where the layout is particular, and small local tables
// where many commands share one layout. A new builder needs a row here, with each nonzero byte
// named.
std::vector<Row> Rows() {
    // The first row sends its version as an eight-byte double, low byte first. 1.5 is
    // 0x3FF8000000000000, so six zero bytes come before F8 and 3F.
    std::vector<Row> rows;
    // Account, login and progress.
    rows.push_back(Make<R::CheckVersion>(
        "CheckVersion", [](MessageManager& m) { m.CheckVersion(kUid, 1.5); },
        Cmd(21).Bytes(2, U).Bytes(6, {0, 0, 0, 0, 0, 0, 0xF8, 0x3F})));
    rows.push_back(Make<R::CheckEMailDuplication>(
        "CheckEMailDuplication", [](MessageManager& m) { m.CheckEMailDuplication("a@b.cd"); },
        Cmd(22).Chars(2, "a@b.cd")));
    // The longest email that fits uncut: the field has 50 bytes, the text fills 2 to 50, and the
    // zero at 51 closes it just before the nickname at 52. The lambda keeps its own copy, because
    // the row outlives this function.
    const std::string email49(49, 'e');
    rows.push_back(Make<R::Join>(
        "Join_EmailOf49Characters",
        [email49](MessageManager& m) { m.Join(email49, "nick", "pass", "eng", "CN"); },
        Cmd(23)
            .Chars(2, email49)
            .Bytes(51, {0})
            .Chars(52, "nick")
            .Chars(83, "pass")
            .Chars(103, "eng")
            .Chars(107, "CN")));
    // The device id and the push token are no arguments of Login; the manager must already hold
    // them when the row runs. The bytes 1, 0 at 245 do not come from the call either. Bytes
    // between the password field and 245 must stay zero.
    rows.push_back(Make<R::Login>(
        "Login", [](MessageManager& m) { m.Login("me@x.io", "hunter2", "kor", "CN"); },
        Cmd(24)
            .Chars(2, "me@x.io")
            .Chars(52, "hunter2")
            .Bytes(245, {1, 0})
            .Chars(247, "uuid-0001")
            .Chars(287, "token-abc")
            .Chars(479, "kor")
            .Chars(483, "CN")));
    rows.push_back(Make<R::Login>(
        "Login_NoPushTokenYet",
        [](MessageManager& m) {
            // The token is kept in the manager, so it is changed before the call. The AutoLogin
            // row below expects "token-abc" again, so the fixture has to set it anew for each
            // test.
            m.SetPushToken("");
            m.Login("me@x.io", "hunter2", "kor", "CN");
        },
        Cmd(24)
            .Chars(2, "me@x.io")
            .Chars(52, "hunter2")
            .Bytes(245, {1, 0})
            .Chars(247, "uuid-0001")
            .Bytes(287, {0})
            .Chars(479, "kor")
            .Chars(483, "CN")));
    // Same layout as Login, with an id and a key standing where the email and the password stand
    // there.
    rows.push_back(Make<R::AutoLogin>(
        "AutoLogin", [](MessageManager& m) { m.AutoLogin("10042", "k3y", "jpn", "CN"); },
        Cmd(25)
            .Chars(2, "10042")
            .Chars(52, "k3y")
            .Bytes(245, {1, 0})
            .Chars(247, "uuid-0001")
            .Chars(287, "token-abc")
            .Chars(479, "jpn")
            .Chars(483, "CN")));
    // Uses the offsets of Login for id, key and language, but carries no device id, token or
    // country. Those places, and the two bytes at 245, must be zero.
    rows.push_back(Make<R::QuickLogin>(
        "QuickLogin", [](MessageManager& m) { m.QuickLogin("10042", "k3y", "twn"); },
        Cmd(26).Chars(2, "10042").Chars(52, "k3y").Chars(479, "twn")));
    rows.push_back(Make<R::FindIDPassword>(
        "FindIDPassword", [](MessageManager& m) { m.FindIDPassword("f@g.h"); }, Cmd(105).Chars(2, "f@g.h")));
    rows.push_back(Make<R::Logout>(
        "Logout", [](MessageManager& m) { m.Logout(kUid); }, Cmd(124).Bytes(2, U)));
    rows.push_back(Make<R::Leave>(
        "Leave", [](MessageManager& m) { m.Leave(kUid); }, Cmd(130).Bytes(2, U)));
    rows.push_back(Make<R::LeaveCancel>(
        "LeaveCancel", [](MessageManager& m) { m.LeaveCancel(kUid); }, Cmd(132).Bytes(2, U)));
    // The eight-byte member number comes straight after the command, so the token starts at 10.
    // Its field is 400 bytes wide, which puts the next two bytes at 410 and the device id at 412.
    rows.push_back(Make<R::HSPLogin>(
        "HSPLogin", [](MessageManager& m) { m.HSPLogin(kMember, "tok", "chn", "CN"); },
        Cmd(169)
            .Bytes(2, MB)
            .Chars(10, "tok")
            .Bytes(410, {1, 0})
            .Chars(412, "uuid-0001")
            .Chars(452, "chn")
            .Chars(456, "CN")));
    // The front part of HSPLogin with a session key in the token's place; nothing may follow the
    // device id field.
    rows.push_back(Make<R::HSPQuickLogin>(
        "HSPQuickLogin", [](MessageManager& m) { m.HSPQuickLogin(kMember, "sk"); },
        Cmd(170).Bytes(2, MB).Chars(10, "sk").Bytes(410, {1, 0}).Chars(412, "uuid-0001")));
    // As HSPLogin up to the language at 452, but without a country.
    rows.push_back(Make<R::HSPJoin>(
        "HSPJoin", [](MessageManager& m) { m.HSPJoin(kMember, "tok", "eng"); },
        Cmd(173).Bytes(2, MB).Chars(10, "tok").Bytes(410, {1, 0}).Chars(412, "uuid-0001").Chars(452, "eng")));
    // The fields are packed without padding: the eight-byte member number starts at 6, directly
    // behind the four-byte id.
    rows.push_back(Make<R::HSPLeave>(
        "HSPLeave", [](MessageManager& m) { m.HSPLeave(kUid, kMember); }, Cmd(189).Bytes(2, U).Bytes(6, MB)));
    rows.push_back(Make<R::SelectNewUserCard>(
        "SelectNewUserCard", [](MessageManager& m) { m.SelectNewUserCard(kUid, 3); },
        Cmd(56).Bytes(2, U).Bytes(6, {3, 0, 0, 0})));
    // The two-argument form. It shares command 114 with the list form in the next rows but is its
    // own request type.
    rows.push_back(Make<R::GetTutorialReward>(
        "GetTutorialReward", [](MessageManager& m) { m.GetTutorialReward(kUid, 1); },
        Cmd(114).Bytes(2, U).Bytes(6, {1, 0, 0, 0})));
    // The list form has one byte at 6, a two-byte number at 7 and two-byte entries from 9 on, with
    // no count sent. 0x0102 becomes 02 01 and -1 becomes FF FF.
    rows.push_back(Make<R::GetTutorialRewardList>(
        "GetTutorialReward_List",
        [](MessageManager& m) {
            m.GetTutorialReward(kUid, 1, 0, {7, 0x0102, -1, 9, 4});
        },
        Cmd(114).Bytes(2, U).Bytes(6, {1}).Bytes(7, {0, 0}).Bytes(9, {7, 0, 2, 1, 0xFF, 0xFF, 9, 0, 4, 0})));
    // With no entries, the payload ends after the two-byte number: 0x0506 stands as 06 05 at bytes
    // 7 and 8, and byte 9 onwards must be zero.
    rows.push_back(Make<R::GetTutorialRewardList>(
        "GetTutorialReward_EmptyListEndsAtByte8",
        [](MessageManager& m) { m.GetTutorialReward(kUid, 1, 0x0506, {}); },
        Cmd(114).Bytes(2, U).Bytes(6, {1, 6, 5})));
    rows.push_back(Make<R::TutorialClear>(
        "TutorialClear", [](MessageManager& m) { m.TutorialClear(kUid, 2); },
        Cmd(241).Bytes(2, U).Bytes(6, {2, 0, 0, 0})));
    // The last field has two bytes, so 0x12345 loses its top digit and arrives as 45 23. The -2
    // before it is sent in four bytes as FE FF FF FF.
    rows.push_back(Make<R::GetSingleReward>(
        "GetSingleReward", [](MessageManager& m) { m.GetSingleReward(kUid, 101, -2, 0x12345); },
        Cmd(113)
            .Bytes(2, U)
            .Bytes(6, {101, 0, 0, 0})
            .Bytes(10, {0xFE, 0xFF, 0xFF, 0xFF})
            .Bytes(14, {0x45, 0x23})));
    rows.push_back(Make<R::RetrySingle>(
        "RetrySingle", [](MessageManager& m) { m.RetrySingle(kUid); }, Cmd(120).Bytes(2, U)));

    // Friends, gifts, mail, rankings and lobby information.
    struct UidOnly {
        const char* name;
        int command;
        // Taking the address of a builder with this exact signature also picks the right one where
        // a name is overloaded. A builder that gets another argument list stops compiling here.
        void (MessageManager::*send)(int);
        bool (*decodes)(const _payload&);
    };
    // These commands carry the player id and nothing else. The number, the builder and the decoder
    // are given separately, so a slip in one of them makes the row fail.
    const UidOnly uidOnly[] = {
        {"GetFriendList", 28, &MessageManager::GetFriendList, &DecodesAndEncodesBack<R::GetFriendList>},
        {"RecommendFriend", 190, &MessageManager::RecommendFriend,
         &DecodesAndEncodesBack<R::RecommendFriend>},
        {"SendJadeAll", 264, &MessageManager::SendJadeAll, &DecodesAndEncodesBack<R::SendJadeAll>},
        {"RequestFaceBookInvite", 234, &MessageManager::RequestFaceBookInvite,
         &DecodesAndEncodesBack<R::RequestFaceBookInvite>},
        {"GetMailList", 83, &MessageManager::GetMailList, &DecodesAndEncodesBack<R::GetMailList>},
        {"RequestAllMaill", 248, &MessageManager::RequestAllMaill,
         &DecodesAndEncodesBack<R::RequestAllMaill>},
        {"RequestRanking", 149, &MessageManager::RequestRanking, &DecodesAndEncodesBack<R::RequestRanking>},
        {"RequestTopRanking", 150, &MessageManager::RequestTopRanking,
         &DecodesAndEncodesBack<R::RequestTopRanking>},
        {"RequestHonorRanking", 246, &MessageManager::RequestHonorRanking,
         &DecodesAndEncodesBack<R::RequestHonorRanking>},
        {"RequestWorldRanking", 247, &MessageManager::RequestWorldRanking,
         &DecodesAndEncodesBack<R::RequestWorldRanking>},
        {"RequestInitUnification", 224, &MessageManager::RequestInitUnification,
         &DecodesAndEncodesBack<R::RequestInitUnification>},
        {"RequestUnificationRankingInfo", 225, &MessageManager::RequestUnificationRankingInfo,
         &DecodesAndEncodesBack<R::RequestUnificationRankingInfo>},
        {"SkipUnification", 244, &MessageManager::SkipUnification,
         &DecodesAndEncodesBack<R::SkipUnification>},
        {"RequestAchievement", 199, &MessageManager::RequestAchievement,
         &DecodesAndEncodesBack<R::RequestAchievement>},
        {"RequestDailyAchievement", 251, &MessageManager::RequestDailyAchievement,
         &DecodesAndEncodesBack<R::RequestDailyAchievement>},
        {"RequestCollectList", 232, &MessageManager::RequestCollectList,
         &DecodesAndEncodesBack<R::RequestCollectList>},
        {"RequestVipInfo", 231, &MessageManager::RequestVipInfo, &DecodesAndEncodesBack<R::RequestVipInfo>},
        {"MarKetReview", 192, &MessageManager::MarKetReview, &DecodesAndEncodesBack<R::MarKetReview>},
        {"MonthlyGoldCheck", 218, &MessageManager::MonthlyGoldCheck,
         &DecodesAndEncodesBack<R::MonthlyGoldCheck>},
        {"GetCubeList", 163, &MessageManager::GetCubeList, &DecodesAndEncodesBack<R::GetCubeList>},
        {"ChargeEnergy", 259, &MessageManager::ChargeEnergy, &DecodesAndEncodesBack<R::ChargeEnergy>},
    };
    for (const UidOnly& u : uidOnly) {
        // Copied into a local so that the lambda holds the pointer itself. A reference to the
        // table entry would dangle, because the table ends with this function and the rows run
        // later.
        auto send = u.send;
        // The server is written out here because these rows do not go through Make. An entry for
        // the game server therefore does not belong in this table.
        rows.push_back(Row{u.name, RequestServer::Lobby, [send](MessageManager& m) { (m.*send)(kUid); },
                           Cmd(u.command).Bytes(2, U), u.decodes});
    }
    // Like the table above, for builders that take the player id and one more number.
    struct UidInt {
        const char* name;
        int command;
        void (MessageManager::*send)(int, int);
        bool (*decodes)(const _payload&);
    };
    const UidInt uidInt[] = {
        {"RequestFriend", 77, &MessageManager::RequestFriend, &DecodesAndEncodesBack<R::RequestFriend>},
        {"AcceptFriend", 78, &MessageManager::AcceptFriend, &DecodesAndEncodesBack<R::AcceptFriend>},
        {"RejectFriend", 79, &MessageManager::RejectFriend, &DecodesAndEncodesBack<R::RejectFriend>},
        {"CancelFriend", 80, &MessageManager::CancelFriend, &DecodesAndEncodesBack<R::CancelFriend>},
        {"SendEnergy", 81, &MessageManager::SendEnergy, &DecodesAndEncodesBack<R::SendEnergy>},
        {"SendJade", 161, &MessageManager::SendJade, &DecodesAndEncodesBack<R::SendJade>},
        {"AcceptJade", 167, &MessageManager::AcceptJade, &DecodesAndEncodesBack<R::AcceptJade>},
        {"AcceptMail", 82, &MessageManager::AcceptMail, &DecodesAndEncodesBack<R::AcceptMail>},
        {"ReadMail", 242, &MessageManager::ReadMail, &DecodesAndEncodesBack<R::ReadMail>},
        {"RemoveReadMail", 243, &MessageManager::RemoveReadMail, &DecodesAndEncodesBack<R::RemoveReadMail>},
        {"NationalFlagOnOff", 197, &MessageManager::NationalFlagOnOff,
         &DecodesAndEncodesBack<R::NationalFlagOnOff>},
        {"PromotionCheck", 194, &MessageManager::PromotionCheck, &DecodesAndEncodesBack<R::PromotionCheck>},
        {"ChangeMyLord", 61, &MessageManager::ChangeMyLord, &DecodesAndEncodesBack<R::ChangeMyLord>},
        {"ChangeMyDice", 112, &MessageManager::ChangeMyDice, &DecodesAndEncodesBack<R::ChangeMyDice>},
        {"ChangeMyCup", 156, &MessageManager::ChangeMyCup, &DecodesAndEncodesBack<R::ChangeMyCup>},
        {"UpgradeGeneralCard", 204, &MessageManager::UpgradeGeneralCard,
         &DecodesAndEncodesBack<R::UpgradeGeneralCard>},
        {"SafetyUpgradeGeneralCard", 205, &MessageManager::SafetyUpgradeGeneralCard,
         &DecodesAndEncodesBack<R::SafetyUpgradeGeneralCard>},
        {"PerfectUpgradeGeneralCard", 223, &MessageManager::PerfectUpgradeGeneralCard,
         &DecodesAndEncodesBack<R::PerfectUpgradeGeneralCard>},
        {"CubeOpen", 164, &MessageManager::CubeOpen, &DecodesAndEncodesBack<R::CubeOpen>},
        {"CubeComplete", 166, &MessageManager::CubeComplete, &DecodesAndEncodesBack<R::CubeComplete>},
    };
    for (const UidInt& u : uidInt) {
        auto send = u.send;
        // 0x00C0FFEE goes out low byte first as EE FF C0 00. Three different nonzero bytes show
        // that more than the low byte of the second number is sent.
        rows.push_back(Row{u.name, RequestServer::Lobby,
                           [send](MessageManager& m) { (m.*send)(kUid, 0x00C0FFEE); },
                           Cmd(u.command).Bytes(2, U).Bytes(6, {0xEE, 0xFF, 0xC0, 0x00}), u.decodes});
    }
    // The nickname field starts at 6, right after the id; the space inside the name is sent as it
    // is.
    rows.push_back(Make<R::SearchFriend>(
        "SearchFriend", [](MessageManager& m) { m.SearchFriend(kUid, "Lord Kim"); },
        Cmd(76).Bytes(2, U).Chars(6, "Lord Kim")));
    // An empty name is still sent and not refused. Byte 6 is zero, so the payload looks like one
    // that carries just the id.
    rows.push_back(Make<R::SearchFriend>(
        "SearchFriend_EmptyNickname", [](MessageManager& m) { m.SearchFriend(kUid, ""); },
        Cmd(76).Bytes(2, U).Bytes(6, {0})));
    rows.push_back(Make<R::RequestCountryRanking>(
        "RequestCountryRanking", [](MessageManager& m) { m.RequestCountryRanking(kUid, "CN"); },
        Cmd(201).Bytes(2, U).Chars(6, "CN")));
    rows.push_back(Make<R::CouponInput>(
        "CouponInput", [](MessageManager& m) { m.CouponInput(kUid, "X-1"); },
        Cmd(196).Bytes(2, U).Chars(6, "X-1")));
    // An unsigned value above the range of int must keep its bits: 0xFFFFFFFE becomes FE FF FF FF.
    rows.push_back(Make<R::RequestSecondReward>(
        "RequestSecondReward", [](MessageManager& m) { m.RequestSecondReward(kUid, 0xFFFFFFFEu); },
        Cmd(236).Bytes(2, U).Bytes(6, {0xFE, 0xFF, 0xFF, 0xFF})));
    // The bool arrives as the number 1, with the three bytes after it zero.
    rows.push_back(Make<R::ChangeVisibleEmblem>(
        "ChangeVisibleEmblem", [](MessageManager& m) { m.ChangeVisibleEmblem(kUid, true); },
        Cmd(151).Bytes(2, U).Bytes(6, {1, 0, 0, 0})));
    // The call takes the member number first, but the payload has the player id first, at 2, and
    // the member number after it, at 6.
    rows.push_back(Make<R::GetAccountInfoBySNO>(
        "GetAccountInfoBySNO", [](MessageManager& m) { m.GetAccountInfoBySNO(kMember, kUid); },
        Cmd(177).Bytes(2, U).Bytes(6, MB)));

    // Cards, items, cubes and shop.
    rows.push_back(Make<R::ChangeMyGeneral>(
        "ChangeMyGeneral_EmptySlot",
        [](MessageManager& m) {
            // No byte of the payload carries the 77. The list starts at 6 without a count, four
            // bytes per slot, so an empty slot must be sent as -1 to keep the later ones in place:
            // slot 2 is at 6 + 4 * 2 = 14.
            m.ChangeMyGeneral(kUid, 77, {5, 6, -1, 8, 9});
        },
        Cmd(69)
            .Bytes(2, U)
            .Bytes(6, {5, 0, 0, 0, 6, 0, 0, 0})
            .Bytes(14, NEG1)
            .Bytes(18, {8, 0, 0, 0, 9, 0, 0, 0})));
    // The count takes the single byte at 10, so the four-byte cards start at the odd offset 11.
    // Card n stands at 11 + 4 * n.
    rows.push_back(Make<R::CombineLordCard>(
        "CombineLordCard",
        [](MessageManager& m) {
            m.CombineLordCard(kUid, 40, {1, 2, 3});
        },
        Cmd(68)
            .Bytes(2, U)
            .Bytes(6, {40, 0, 0, 0})
            .Bytes(10, {3})
            .Bytes(11, {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0})));
    rows.push_back(Make<R::PromoteLordCard>(
        "PromoteLordCard", [](MessageManager& m) { m.PromoteLordCard(kUid, 41, 1); },
        Cmd(116).Bytes(2, U).Bytes(6, {41, 0, 0, 0}).Bytes(10, {1})));
    // The first number has a two-byte field, so 0x10203 keeps just 03 02. The next field follows
    // at 8, not at 10.
    rows.push_back(Make<R::MixLordCard>(
        "MixLordCard", [](MessageManager& m) { m.MixLordCard(kUid, 0x10203, 5, -1); },
        Cmd(115).Bytes(2, U).Bytes(6, {3, 2}).Bytes(8, {5, 0, 0, 0}).Bytes(12, NEG1)));
    // Has no target card before the list, so the count is at 6 and the cards start at 7. The
    // values use two bytes each to show the byte order: 0x0201 becomes 01 02 00 00.
    rows.push_back(Make<R::SellLordCard>(
        "SellLordCard",
        [](MessageManager& m) {
            m.SellLordCard(kUid, {0x0201, 0x0403});
        },
        Cmd(212).Bytes(2, U).Bytes(6, {2}).Bytes(7, {1, 2, 0, 0}).Bytes(11, {3, 4, 0, 0})));
    // Same shape as CombineLordCard: the card to work on, a one-byte count and then the list.
    rows.push_back(Make<R::ComposeGeneralCard>(
        "ComposeGeneralCard", [](MessageManager& m) { m.ComposeGeneralCard(kUid, 50, {60}); },
        Cmd(255).Bytes(2, U).Bytes(6, {50, 0, 0, 0}).Bytes(10, {1}).Bytes(11, {60, 0, 0, 0})));
    // Shares command 245 with PromoteGeneralCard below. Both have a card at 6 and a single byte at
    // 10; here the four-byte cards follow from 11.
    rows.push_back(Make<R::ClassUpGeneralCard>(
        "ClassUpGeneralCard_NoCount",
        [](MessageManager& m) {
            m.ClassUpGeneralCard(kUid, 50, {61, 62}, 2);
        },
        Cmd(245).Bytes(2, U).Bytes(6, {50, 0, 0, 0}).Bytes(10, {2}).Bytes(11, {61, 0, 0, 0, 62, 0, 0, 0})));
    // A byte field takes the low eight bits of its argument: 0x1FF leaves FF at 10. Byte 11 must
    // be zero, so the ninth bit may not spill over.
    rows.push_back(Make<R::PromoteGeneralCard>(
        "PromoteGeneralCard", [](MessageManager& m) { m.PromoteGeneralCard(kUid, 51, 0x1FF); },
        Cmd(245).Bytes(2, U).Bytes(6, {51, 0, 0, 0}).Bytes(10, {0xFF})));
    // Command 256 has a zero low byte and 1 in the high byte, which fails if a builder writes just
    // one command byte. The card -1 is sent like any other number.
    rows.push_back(Make<R::SellGeneralCard>(
        "SellGeneralCard", [](MessageManager& m) { m.SellGeneralCard(kUid, {-1}); },
        Cmd(256).Bytes(2, U).Bytes(6, {1}).Bytes(7, NEG1)));
    rows.push_back(Make<R::CubeAccelerate>(
        "CubeAccelerate", [](MessageManager& m) { m.CubeAccelerate(kUid, 9, 1); },
        Cmd(165).Bytes(2, U).Bytes(6, {9, 0, 0, 0}).Bytes(10, {1})));
    // Three widths in a row: one byte at 6, four bytes from 7 and one byte at 11.
    rows.push_back(Make<R::BuyShopProduct>(
        "BuyShopProduct", [](MessageManager& m) { m.BuyShopProduct(kUid, 8, 0x01020304u, 2); },
        Cmd(70).Bytes(2, U).Bytes(6, {8}).Bytes(7, {4, 3, 2, 1}).Bytes(11, {2})));
    rows.push_back(Make<R::RentalDice>(
        "RentalDice", [](MessageManager& m) { m.RentalDice(kUid, 12, 2); },
        Cmd(238).Bytes(2, U).Bytes(6, {12, 0, 0, 0}).Bytes(10, {2, 0, 0, 0})));
    rows.push_back(Make<R::RequestCupLevelUp>(
        "RequestCupLevelUp", [](MessageManager& m) { m.RequestCupLevelUp(kUid, 3); },
        Cmd(193).Bytes(2, U).Bytes(6, {3, 0, 0, 0})));
    rows.push_back(Make<R::RequestCupUpgrade>(
        "RequestCupUpgrade", [](MessageManager& m) { m.RequestCupUpgrade(kUid, 4); },
        Cmd(227).Bytes(2, U).Bytes(6, {4, 0, 0, 0})));
    // The 0 argument leaves nothing to name, but bytes 6 to 9 are still checked to be zero, and 31
    // must stand at 10.
    rows.push_back(Make<R::BuyCashForU8SDK>(
        "BuyCashForU8SDK", [](MessageManager& m) { m.BuyCashForU8SDK(kUid, 0, 31); },
        Cmd(261).Bytes(2, U).Bytes(10, {31, 0, 0, 0})));
    // Byte 10 holds a 1 that is not among the arguments, followed by the number of parts and the
    // number of this part. The text field runs from 13 to 492, so the last number stands at 493
    // however short the text is.
    rows.push_back(Make<R::BuyShopCash>(
        "BuyShopCash", [](MessageManager& m) { m.BuyShopCash(kUid, 7, 3, 2, "part", -1); },
        Cmd(139).Bytes(2, U).Bytes(6, {7, 0, 0, 0}).Bytes(10, {1, 3, 2}).Chars(13, "part").Bytes(493, NEG1)));
    rows.push_back(Make<R::HSPInAppPurchase>(
        "HSPInAppPurchase", [](MessageManager& m) { m.HSPInAppPurchase(kUid, kMember); },
        Cmd(175).Bytes(2, U).Bytes(6, MB)));
    // The third argument selects another overload with its own command, 195 in place of 175. The
    // first 14 bytes are otherwise laid out alike, and the value follows at 14.
    rows.push_back(Make<R::HSPInAppPurchaseValue>(
        "HSPInAppPurchase_Value", [](MessageManager& m) { m.HSPInAppPurchase(kUid, kMember, 6); },
        Cmd(195).Bytes(2, U).Bytes(6, MB).Bytes(14, {6, 0, 0, 0})));
    // The lobby's request has the same layout as QuickMatch on the game server below. The command
    // and the connection keep the two apart.
    rows.push_back(Make<R::RequestQuickMatch>(
        "RequestQuickMatch", [](MessageManager& m) { m.RequestQuickMatch(kUid, 5, 2); },
        Cmd(31).Bytes(2, U).Bytes(6, {5, 0}).Bytes(8, {2})));
    rows.push_back(Make<R::RequestCreateRoom>(
        "RequestCreateRoom", [](MessageManager& m) { m.RequestCreateRoom(kUid, 0x1234, 3); },
        Cmd(32).Bytes(2, U).Bytes(6, {0x34, 0x12}).Bytes(8, {3})));

    // Game-server rooms.
    rows.push_back(Make<R::AuthorizeGameServer>(
        "AuthorizeGameServer", [](MessageManager& m) { m.AuthorizeGameServer(kUid, "session-key"); },
        Cmd(2).Bytes(2, U).Chars(6, "session-key")));
    // Command 0 makes the first two bytes zero, so the id at 2 is the first thing to see in this
    // payload. Map 105 is 0x69 in a two-byte field, and the player count is a byte.
    rows.push_back(Make<R::QuickMatch>(
        "QuickMatch_Map105With4Players", [](MessageManager& m) { m.QuickMatch(kUid, 105, 4); },
        Cmd(0).Bytes(2, U).Bytes(6, {0x69, 0x00}).Bytes(8, {0x04})));
    rows.push_back(Make<R::QuickMatchUnify>(
        "QuickMatchUnify", [](MessageManager& m) { m.QuickMatchUnify(kUid, 106, 2); },
        Cmd(239).Bytes(2, U).Bytes(6, {106, 0}).Bytes(8, {2})));
    rows.push_back(Make<R::CreateRoom>(
        "CreateRoom", [](MessageManager& m) { m.CreateRoom(kUid, 107, 3); },
        Cmd(4).Bytes(2, U).Bytes(6, {107, 0}).Bytes(8, {3})));
    // The last argument is unsigned and above the range of int; its four bytes must arrive
    // unchanged, low byte first.
    rows.push_back(Make<R::JoinRoom>(
        "JoinRoom", [](MessageManager& m) { m.JoinRoom(kUid, kRoom, 0xDEADBEEFu); },
        Cmd(5).Bytes(2, U).Bytes(6, RM).Bytes(10, {0xEF, 0xBE, 0xAD, 0xDE})));
    rows.push_back(Make<R::InviteGameFiend>(
        "InviteGameFiend", [](MessageManager& m) { m.InviteGameFiend(kUid, kRoom, 99, 1); },
        Cmd(104).Bytes(2, U).Bytes(6, RM).Bytes(10, {99, 0, 0, 0}).Bytes(14, {1, 0, 0, 0})));
    // With no items, the seven two-byte slots are zero. The 14 zero bytes from 10 to 23 are
    // spelled out, though bytes that are not named are checked as well.
    rows.push_back(Make<R::ReadyForGame>(
        "ReadyForGame_NoItems", [](MessageManager& m) { m.ReadyForGame(kUid, kRoom, {}); },
        Cmd(11).Bytes(2, U).Bytes(6, RM).Bytes(10, std::vector<int>(14, 0))));
    // There is room for seven items of two bytes, from 10 to 23. A longer list is cut without
    // being refused: the eighth and ninth items are dropped and bytes 24 and 25 stay zero. The
    // seventh, 0x0107, shows that both bytes of an item are sent.
    rows.push_back(Make<R::ReadyForGame>(
        "ReadyForGame_NineItemsSendSeven",
        [](MessageManager& m) {
            m.ReadyForGame(kUid, kRoom, {1, 2, 3, 4, 5, 6, 0x0107, 8, 9});
        },
        Cmd(11)
            .Bytes(2, U)
            .Bytes(6, RM)
            .Bytes(10, {1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 1})
            .Bytes(24, {0, 0})));
    // Two-byte entries start directly at 10, with no count before them.
    rows.push_back(Make<R::StartLoading>(
        "StartLoading",
        [](MessageManager& m) {
            m.StartLoading(kUid, kRoom, {21, 22});
        },
        Cmd(14).Bytes(2, U).Bytes(6, RM).Bytes(10, {21, 0, 22, 0})));
    // 200 is above 127, so it shows that the byte is carried as it is and not limited to the
    // signed range.
    rows.push_back(Make<R::RoomEmoticon>(
        "RoomEmoticon", [](MessageManager& m) { m.RoomEmoticon(kUid, kRoom, 200); },
        Cmd(202).Bytes(2, U).Bytes(6, RM).Bytes(10, {200})));
    // Game-server commands that carry the player id and the room and nothing more. It has the same
    // member types as UidInt, but its second number is a room and its rows go to the other server.
    struct UidRoom {
        const char* name;
        int command;
        void (MessageManager::*send)(int, int);
        bool (*decodes)(const _payload&);
    };
    const UidRoom uidRoom[] = {
        {"RequestInviteList", 235, &MessageManager::RequestInviteList,
         &DecodesAndEncodesBack<R::RequestInviteList>},
        {"UnreadyForGame", 12, &MessageManager::UnreadyForGame, &DecodesAndEncodesBack<R::UnreadyForGame>},
        {"BuyGameArtifice", 110, &MessageManager::BuyGameArtifice,
         &DecodesAndEncodesBack<R::BuyGameArtifice>},
        {"FinishLoading", 15, &MessageManager::FinishLoading, &DecodesAndEncodesBack<R::FinishLoading>},
        {"LeaveGame", 6, &MessageManager::LeaveGame, &DecodesAndEncodesBack<R::LeaveGame>},
        {"Rest", 52, &MessageManager::Rest, &DecodesAndEncodesBack<R::Rest>},
        {"CasinoStart", 84, &MessageManager::CasinoStart, &DecodesAndEncodesBack<R::CasinoStart>},
        {"Library", 66, &MessageManager::Library, &DecodesAndEncodesBack<R::Library>},
        {"DoNotUseBluff", 153, &MessageManager::DoNotUseBluff, &DecodesAndEncodesBack<R::DoNotUseBluff>},
        {"DoNotUseImpregnable", 155, &MessageManager::DoNotUseImpregnable,
         &DecodesAndEncodesBack<R::DoNotUseImpregnable>},
        {"SiegeBattleStart", 154, &MessageManager::SiegeBattleStart,
         &DecodesAndEncodesBack<R::SiegeBattleStart>},
        {"SyncTurn", 102, &MessageManager::SyncTurn, &DecodesAndEncodesBack<R::SyncTurn>},
        {"ReplayUser", 107, &MessageManager::ReplayUser, &DecodesAndEncodesBack<R::ReplayUser>},
        {"GoodByeSync", 203, &MessageManager::GoodByeSync, &DecodesAndEncodesBack<R::GoodByeSync>},
    };
    // As in the tables above, the pointer is copied for the lambda. The connection is set here for
    // the whole table, so a lobby command must not be added to it.
    for (const UidRoom& u : uidRoom) {
        auto send = u.send;
        rows.push_back(Row{u.name, RequestServer::GameServer,
                           [send](MessageManager& m) { (m.*send)(kUid, kRoom); },
                           Cmd(u.command).Bytes(2, U).Bytes(6, RM), u.decodes});
    }

    // In-match actions.
    rows.push_back(Make<R::DiceControl>(
        "DiceControl_ByteOf300", [](MessageManager& m) { m.DiceControl(kUid, true, kRoom, 0x01020304, 300); },
        Cmd(40).Bytes(2, U).Bytes(6, RM).Bytes(10, {1}).Bytes(11, {4, 3, 2, 1}).Bytes(15, {0x2C})));
    // Here the four-byte number comes first and the byte last, at 14. In the DiceControl row
    // above, a flag byte at 10 moves the four-byte number to 11, and 300 (0x12C) leaves just 2C in
    // the byte at 15.
    rows.push_back(Make<R::ManageFortress>(
        "ManageFortress", [](MessageManager& m) { m.ManageFortress(kUid, kRoom, 17, 2); },
        Cmd(42).Bytes(2, U).Bytes(6, RM).Bytes(10, {17, 0, 0, 0}).Bytes(14, {2})));
    rows.push_back(Make<R::AfterBattleManageFortress>(
        "AfterBattleManageFortress",
        [](MessageManager& m) { m.AfterBattleManageFortress(kUid, kRoom, 18, 3); },
        Cmd(147).Bytes(2, U).Bytes(6, RM).Bytes(10, {18, 0, 0, 0}).Bytes(14, {3})));
    rows.push_back(Make<R::TaxPayment>(
        "TaxPayment", [](MessageManager& m) { m.TaxPayment(kUid, kRoom, 1); },
        Cmd(44).Bytes(2, U).Bytes(6, RM).Bytes(10, {1, 0, 0, 0})));
    // The three battle commands share one signature and one layout, so they differ in number,
    // builder and decoder alone.
    struct Battle {
        const char* name;
        int command;
        void (MessageManager::*send)(int, int, int, bool, int);
        bool (*decodes)(const _payload&);
    };
    const Battle battles[] = {
        {"ManToManBattle", 46, &MessageManager::ManToManBattle, &DecodesAndEncodesBack<R::ManToManBattle>},
        {"NormalBattle", 48, &MessageManager::NormalBattle, &DecodesAndEncodesBack<R::NormalBattle>},
        {"SiegeBattle", 50, &MessageManager::SiegeBattle, &DecodesAndEncodesBack<R::SiegeBattle>}};
    for (const Battle& u : battles) {
        auto send = u.send;
        // After player and room come 5 in four bytes at 10, the flag in one byte at 14, and -1 in
        // four bytes at 15. The -1 fills its field with FF, so a shift by one byte would be seen
        // at either end.
        rows.push_back(Row{
            u.name, RequestServer::GameServer,
            [send](MessageManager& m) { (m.*send)(kUid, kRoom, 5, true, -1); },
            Cmd(u.command).Bytes(2, U).Bytes(6, RM).Bytes(10, {5, 0, 0, 0}).Bytes(14, {1}).Bytes(15, NEG1),
            u.decodes});
    }
    rows.push_back(Make<R::Casino>(
        "Casino", [](MessageManager& m) { m.Casino(kUid, kRoom, 2); },
        Cmd(64).Bytes(2, U).Bytes(6, RM).Bytes(10, {2, 0})));
    rows.push_back(Make<R::ChangeArtifice>(
        "ChangeArtifice", [](MessageManager& m) { m.ChangeArtifice(kUid, kRoom, true); },
        Cmd(92).Bytes(2, U).Bytes(6, RM).Bytes(10, {1})));
    // The payload turns the arguments round: the flag comes first, at 10, and the number 12
    // follows in two bytes at 11.
    rows.push_back(Make<R::UseArtifice>(
        "UseArtifice", [](MessageManager& m) { m.UseArtifice(kUid, kRoom, 12, true); },
        Cmd(94).Bytes(2, U).Bytes(6, RM).Bytes(10, {0x01}).Bytes(11, {0x0C, 0x00})));
    // Two cells of two bytes each: 3 at 10 and 17 (0x11) at 12.
    rows.push_back(Make<R::MapWarp>(
        "MapWarp", [](MessageManager& m) { m.MapWarp(kUid, kRoom, 3, 17); },
        Cmd(158).Bytes(2, U).Bytes(6, RM).Bytes(10, {0x03, 0x00, 0x11, 0x00})));
    // A negative cell must stay inside its two bytes. -1 gives FF FF at 10 and 11, and the 2
    // behind it still starts at 12.
    rows.push_back(Make<R::ArtificeWarp>(
        "ArtificeWarp_NegativeCell", [](MessageManager& m) { m.ArtificeWarp(kUid, kRoom, -1, 2); },
        Cmd(87).Bytes(2, U).Bytes(6, RM).Bytes(10, {0xFF, 0xFF, 2, 0})));
    rows.push_back(Make<R::ArtificeUpgradeFortress>(
        "ArtificeUpgradeFortress", [](MessageManager& m) { m.ArtificeUpgradeFortress(kUid, kRoom, 4, 5); },
        Cmd(125).Bytes(2, U).Bytes(6, RM).Bytes(10, {4, 0, 5, 0})));
    rows.push_back(Make<R::ArtificeRecruitingFortress>(
        "ArtificeRecruitingFortress",
        [](MessageManager& m) { m.ArtificeRecruitingFortress(kUid, kRoom, 6, 7); },
        Cmd(257).Bytes(2, U).Bytes(6, RM).Bytes(10, {6, 0, 7, 0})));
    rows.push_back(Make<R::ArtificeSteal>(
        "ArtificeSteal", [](MessageManager& m) { m.ArtificeSteal(kUid, kRoom, 2); },
        Cmd(89).Bytes(2, U).Bytes(6, RM).Bytes(10, {2, 0, 0, 0})));
    rows.push_back(Make<R::ArtificeGeneralDisease>(
        "ArtificeGeneralDisease", [](MessageManager& m) { m.ArtificeGeneralDisease(kUid, kRoom, 3); },
        Cmd(96).Bytes(2, U).Bytes(6, RM).Bytes(10, {3, 0, 0, 0})));
    rows.push_back(Make<R::ArtificePassOut>(
        "ArtificePassOut", [](MessageManager& m) { m.ArtificePassOut(kUid, kRoom, 1); },
        Cmd(98).Bytes(2, U).Bytes(6, RM).Bytes(10, {1, 0, 0, 0})));
    // Mixed widths: the first number takes four bytes at 10, the two after it take two bytes each.
    // The -1 at 16 is therefore FF FF, and byte 18 must already be zero.
    rows.push_back(Make<R::ArtificeTakeFortress>(
        "ArtificeTakeFortress", [](MessageManager& m) { m.ArtificeTakeFortress(kUid, kRoom, 2, 8, -1); },
        Cmd(100).Bytes(2, U).Bytes(6, RM).Bytes(10, {2, 0, 0, 0}).Bytes(14, {8, 0, 0xFF, 0xFF})));
    rows.push_back(Make<R::ArtificeDegradeFortress>(
        "ArtificeDegradeFortress",
        [](MessageManager& m) { m.ArtificeDegradeFortress(kUid, kRoom, 3, 9, 10); },
        Cmd(213).Bytes(2, U).Bytes(6, RM).Bytes(10, {3, 0, 0, 0}).Bytes(14, {9, 0, 10, 0})));
    // Four two-byte numbers in the order of the arguments, from 10 to 17. They all differ, so a
    // swapped pair is caught.
    rows.push_back(Make<R::ArtificeSwapFortress>(
        "ArtificeSwapFortress", [](MessageManager& m) { m.ArtificeSwapFortress(kUid, kRoom, 1, 2, 3, 4); },
        Cmd(127).Bytes(2, U).Bytes(6, RM).Bytes(10, {1, 0, 2, 0, 3, 0, 4, 0})));
    // 500 is 0x1F4, so it needs a second byte: F4 at 10 and 01 at 11.
    rows.push_back(Make<R::Betting>(
        "Betting", [](MessageManager& m) { m.Betting(kUid, kRoom, 500); },
        Cmd(143).Bytes(2, U).Bytes(6, RM).Bytes(10, {0xF4, 0x01, 0, 0})));
    rows.push_back(Make<R::Emoticon>(
        "Emoticon", [](MessageManager& m) { m.Emoticon(kUid, kRoom, 7); },
        Cmd(145).Bytes(2, U).Bytes(6, RM).Bytes(10, {7})));
    // The last two arguments change places in the payload: the fourth stands at 10 and the third
    // at 14. Four different small numbers make the order readable, where equal ones would hide it.
    rows.push_back(Make<R::Recruit>(
        "Recruit_FourthBeforeThird", [](MessageManager& m) { m.Recruit(1, 2, 3, 4); },
        Cmd(62)
            .Bytes(2, {1, 0, 0, 0})
            .Bytes(6, {2, 0, 0, 0})
            .Bytes(10, {4, 0, 0, 0})
            .Bytes(14, {3, 0, 0, 0})));
    return rows;
}

// Test names say which row failed; the bytes of a row say nothing.
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

// Each row runs as its own test with its own servers_, so the request counts start at zero and
// what one row sends cannot be counted for the next.
class RequestGoldenTest : public ::testing::TestWithParam<Row> {
protected:
    void SetUp() override { servers_.Start(); }
    ConnectedManager servers_;
};

}  // namespace

TEST_P(RequestGoldenTest, SendsItsPayloadOnItsConnection) {
    const Row& row = GetParam();
    row.send(*ConnectedManager::manager());
    // Picks the server that must get the request and the one that must stay silent. Both are
    // needed, since a request sent on both connections would pass a check of the target alone.
    testsupport::LoopbackServer& target = row.server == RequestServer::Lobby ? servers_.lobby : servers_.game;
    testsupport::LoopbackServer& other = row.server == RequestServer::Lobby ? servers_.game : servers_.lobby;
    ASSERT_TRUE(target.WaitForRequests(1, 5s)) << "nothing arrived on its connection";
    const std::vector<_payload> requests = target.Requests();
    // Ends the test unless there is exactly one request, because the lines below read requests[0].
    ASSERT_EQ(requests.size(), 1u);
    // Differences gives a text that is empty when the payloads match, so a failure prints where
    // they differ.
    EXPECT_EQ(Differences(requests[0], row.expected.Payload()), "");
    // Calling a null function pointer would crash the test program, so a row without a decoder
    // fails here first.
    ASSERT_NE(row.decodes, nullptr);
    // Checks the decoder against the bytes that really arrived. With the comparison above,
    // builder, table and decoder must agree on the layout.
    EXPECT_TRUE(row.decodes(requests[0])) << "the test server's decoder disagrees";
    // That nothing arrives cannot be waited for, so a misdirected request gets 20 ms to show up
    // before the other server is checked.
    std::this_thread::sleep_for(20ms);
    EXPECT_TRUE(other.Requests().empty()) << "a request also went to the other server";
}

INSTANTIATE_TEST_SUITE_P(Builders, RequestGoldenTest, ::testing::ValuesIn(Rows()),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             // gtest accepts letters, digits and underscores here and wants each
                             // name once. That is why rows for the same builder carry an ending,
                             // as in SearchFriend_EmptyNickname.
                             return std::string(info.param.name);
                         });
