/*
 * Reads the stored login platform back as a number and writes the login settings, turning the
 * token into a salted digest first. Store is the single place that writes both keys, and it passes
 * the token through ProtectToken on the way.
 */
#include "Common/Classes/Game/UI/Login/LoginSettings.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstdio>
#include <vector>

#include "Engine/Base/Log.h"
#include "Engine/Platform/UserDefault.h"

namespace {

constexpr std::size_t kSaltBytes = 16;

// Writes two digits for each byte, the high half first: 0x3F becomes "3f".
std::string Hex(const unsigned char* bytes, std::size_t length) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(length * 2);
    for (std::size_t i = 0; i < length; ++i) {
        out.push_back(kDigits[bytes[i] >> 4]);
        out.push_back(kDigits[bytes[i] & 0x0F]);
    }
    return out;
}

}  // namespace

namespace LoginSettings {

// The position in kTexts is the returned kind, so the order of the texts must not change. A
// platform the caller does not accept leaves the loop and gives 6, the same as an unknown text.
int ReadLoginKind(bool acceptKakao, bool acceptU8) {
    const std::string text = engine::UserDefault::getInstance().getStringForKey(kLoginTypeKey, "");
    static const char* const kTexts[] = {"Guest", "Facebook", "Google", "GameCenter", "Kakao", "U8SDK"};
    for (int kind = 0; kind < 6; ++kind) {
        if (text != kTexts[kind]) continue;
        if (kind == 4 && !acceptKakao) break;
        if (kind == 5 && !acceptU8) break;
        return kind;
    }
    return 6;
}

std::string ProtectToken(const std::string& token) {
    if (token.empty()) return std::string();
    unsigned char salt[kSaltBytes];
    if (RAND_bytes(salt, static_cast<int>(kSaltBytes)) != 1) {
        // Without randomness nothing is stored rather than something weaker.
        engine::logWarning("login: no random salt for the access token; it is not stored");
        return std::string();
    }
    // The salt goes in front of the token, so the same token gives a different digest at each
    // write.
    std::vector<unsigned char> input(salt, salt + kSaltBytes);
    input.insert(input.end(), token.begin(), token.end());
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(input.data(), input.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
        engine::logWarning("login: the access token could not be digested; it is not stored");
        return std::string();
    }
    // The result has 100 characters: 3 for "s1:", 32 for the salt, 1 for the colon and 64 for the
    // digest.
    return "s1:" + Hex(salt, kSaltBytes) + ":" + Hex(digest, length);
}

// When ProtectToken fails, the login type is still written and the token becomes the empty text,
// replacing the earlier one.
void Store(const std::string& loginType, const std::string& accessToken) {
    engine::UserDefault& settings = engine::UserDefault::getInstance();
    settings.setStringForKey(kLoginTypeKey, loginType);
    settings.setStringForKey(kAccessTokenKey, ProtectToken(accessToken));
    settings.flush();
}

}  // namespace LoginSettings
