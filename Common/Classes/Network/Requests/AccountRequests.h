// Requests of the lobby server: account, login and progress.
#pragma once

#include "Common/Classes/Network/Requests/RequestLayout.h"

namespace Requests {

// 21: 2 int32 uid; 6 double version.
struct CheckVersion : RequestCommand<21, kLobby> {
    int uid = 0;
    double version = 0.0;
    template <class IO>
    void Layout(IO& io) {
        io.I32(2, uid);
        io.F64(6, version);
    }
};

using CheckEMailDuplication = RequestShapes::Text<22, kLobby>;  // 2 text[541] e-mail

// 23: 2 text[50] e-mail; 52 text[31] nickname; 83 text[20] password; 103 text[4] language; 107 text[436]
// country.
struct Join : RequestCommand<23, kLobby> {
    std::string email, nickname, password, language, country;
    template <class IO>
    void Layout(IO& io) {
        io.Text(2, 50, email);
        io.Text(52, 31, nickname);
        io.Text(83, 20, password);
        io.Text(103, 4, language);
        io.Text(107, 436, country);
    }
};

// 24 and 25: 2 text[50] e-mail or user id; 52 text[65] password or session key; 117-244 zero; 245 uint16
// platform code; 247 text[40] device UUID; 287 text[192] push token; 479 text[4] language; 483 text[60]
// country.
template <ServerProtocol::command_t C>
struct LoginLayout : RequestCommand<C, kLobby> {
    std::string account, secret;
    int platform = kRequestPlatformCode;
    std::string uuid, token, language, country;
    template <class IO>
    void Layout(IO& io) {
        io.Text(2, 50, account);
        io.Text(52, 65, secret);
        io.U16(245, platform);
        io.Text(247, 40, uuid);
        io.Text(287, 192, token);
        io.Text(479, 4, language);
        io.Text(483, 60, country);
    }
};
using Login = LoginLayout<24>;
using AutoLogin = LoginLayout<25>;

// 26: 2 text[50] user id; 52 text[65] session key; 117-478 zero; 479 text[4] language.
struct QuickLogin : RequestCommand<26, kLobby> {
    std::string userId, key, language;
    template <class IO>
    void Layout(IO& io) {
        io.Text(2, 50, userId);
        io.Text(52, 65, key);
        io.Text(479, 4, language);
    }
};

using FindIDPassword = RequestShapes::Text<105, kLobby>;  // 2 text[541] e-mail
using Logout = RequestShapes::Uid<124, kLobby>;
using Leave = RequestShapes::Uid<130, kLobby>;
using LeaveCancel = RequestShapes::Uid<132, kLobby>;

// 169: 2 int64 member; 10 text[400] token; 410 uint16 platform code; 412 text[40] device UUID; 452 text[4]
// language; 456 text[87] country.
struct HSPLogin : RequestCommand<169, kLobby> {
    long long member = 0;
    std::string token;
    int platform = kRequestPlatformCode;
    std::string uuid, language, country;
    template <class IO>
    void Layout(IO& io) {
        io.I64(2, member);
        io.Text(10, 400, token);
        io.U16(410, platform);
        io.Text(412, 40, uuid);
        io.Text(452, 4, language);
        io.Text(456, 87, country);
    }
};

// 170: 2 int64 member; 10 text[400] session key; 410 uint16 platform code; 412 text[40] device UUID.
struct HSPQuickLogin : RequestCommand<170, kLobby> {
    long long member = 0;
    std::string key;
    int platform = kRequestPlatformCode;
    std::string uuid;
    template <class IO>
    void Layout(IO& io) {
        io.I64(2, member);
        io.Text(10, 400, key);
        io.U16(410, platform);
        io.Text(412, 40, uuid);
    }
};

// 173: 2 int64 member; 10 text[400] token; 410 uint16 platform code; 412 text[40] device UUID; 452
// text[91] language.
struct HSPJoin : RequestCommand<173, kLobby> {
    long long member = 0;
    std::string token;
    int platform = kRequestPlatformCode;
    std::string uuid, language;
    template <class IO>
    void Layout(IO& io) {
        io.I64(2, member);
        io.Text(10, 400, token);
        io.U16(410, platform);
        io.Text(412, 40, uuid);
        io.Text(452, 91, language);
    }
};

using HSPLeave = RequestShapes::UidLong<189, kLobby>;            // 6 int64 member
using SelectNewUserCard = RequestShapes::UidValue<56, kLobby>;   // 6 int32 starting lord
using GetTutorialReward = RequestShapes::UidValue<114, kLobby>;  // 6 int32 cleared

// 114, long form: 2 int32 uid; 6 uint8 cleared; 7 uint16 value; 9 one uint16 per entry, no count.
struct GetTutorialRewardList : RequestCommand<114, kLobby> {
    int uid = 0;
    int cleared = 0;
    int value = 0;
    std::vector<int> list;
    template <class IO>
    void Layout(IO& io) {
        io.I32(2, uid);
        io.U8(6, cleared);
        io.U16(7, value);
        io.List(9, 2, list);
    }
};

using TutorialClear = RequestShapes::UidValue<241, kLobby>;  // 6 int32 tutorial number

// 113: 2 int32 uid; 6 int32 a; 10 int32 b; 14 uint16 c.
struct GetSingleReward : RequestCommand<113, kLobby> {
    int uid = 0;
    int a = 0, b = 0, c = 0;
    template <class IO>
    void Layout(IO& io) {
        io.I32(2, uid);
        io.I32(6, a);
        io.I32(10, b);
        io.U16(14, c);
    }
};

using RetrySingle = RequestShapes::Uid<120, kLobby>;

}  // namespace Requests
