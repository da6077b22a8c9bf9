// The stored login settings the login screens and the options popups write: "LoginType", the text of the
// platform the player last logged in with, and "AccessToken", that platform's token.
//
// "AccessToken" is never kept as readable text and nothing reads it back: what is stored is a one-way
// digest of the token under a salt made at random for each write ("s1:" + salt + ":" + SHA-256 of salt
// and token, in hexadecimal), so neither the token nor any key is in the settings or in the code. An
// empty token is stored as the empty text. GL thread only.
#pragma once

#include <string>

namespace LoginSettings {

constexpr const char* kLoginTypeKey = "LoginType";
constexpr const char* kAccessTokenKey = "AccessToken";

// The platform kind of the stored "LoginType": "Guest" 0, "Facebook" 1, "Google" 2, "GameCenter" 3,
// "Kakao" 4 (only when acceptKakao), "U8SDK" 5 (only when acceptU8); any other text (the empty text
// when nothing is stored) 6.
int ReadLoginKind(bool acceptKakao, bool acceptU8);

// Stores "LoginType" as text and "AccessToken" in protected form, then flushes.
void Store(const std::string& loginType, const std::string& accessToken);

// The protected form of a token (see above); "" for "".
std::string ProtectToken(const std::string& token);

}  // namespace LoginSettings
