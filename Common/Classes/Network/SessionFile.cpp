/*
 * Seals a short text record in a file with AES-256-GCM and opens it again, using OpenSSL's EVP
 * interface. Save gets or makes the key, lays out magic, nonce, tag and body in one buffer,
 * enciphers straight into it and hands the whole to the atomic writer. Load goes the other way,
 * from cheap checks of size and magic to the key and the deciphering, and touches the caller's
 * record only after the tag has verified. Both get their key from LoadKey, which may create one
 * for Save but not for Load.
 */
#include "Common/Classes/Network/SessionFile.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "Engine/Platform/AtomicFile.h"

namespace {

constexpr char kMagic[4] = {'M', 'V', 'S', '1'};
constexpr std::size_t kKeySize = 32;
constexpr std::size_t kNonceSize = 12;
constexpr std::size_t kTagSize = 16;
// 4 + 12 + 16 = 32 bytes come before the body. GCM adds no padding, so a 100-byte record makes a
// 132-byte file.
constexpr std::size_t kHeaderSize = sizeof(kMagic) + kNonceSize + kTagSize;
// Far beyond any session record: a bigger file is not ours.
constexpr std::size_t kMaxFileSize = 4096;

using Bytes = std::vector<unsigned char>;

// Frees the context on every way out of Save and Load. The allocation can fail, so both test the
// pointer first in their chain of calls.
struct CipherContext {
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    ~CipherContext() { EVP_CIPHER_CTX_free(context); }
};

// out may hold bytes even when the result is false, as with a file over the limit, so callers must
// go by the return value.
bool ReadFile(const std::string& path, Bytes& out) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    out.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad() && out.size() <= kMaxFileSize;
}

// The installation's key: read, or made and written when there is none (or it is not a key).
bool LoadKey(const std::string& path, bool make, Bytes& key, std::string* error) {
    if (ReadFile(path, key) && key.size() == kKeySize) return true;
    // Load stops here: a new key could not open a file sealed under another one.
    if (!make) return false;
    key.assign(kKeySize, 0);
    if (RAND_bytes(key.data(), static_cast<int>(key.size())) != 1) {
        if (error != nullptr) *error = "no random bytes for a session key";
        return false;
    }
    // The key is stored before Save enciphers anything, so a failed write ends the save and leaves
    // no session file that depends on a lost key.
    return engine::writeFileAtomically(path, key.data(), key.size(), engine::kPrivateFileMode, error);
}

}  // namespace

namespace SessionFile {

std::string KeyPath(const std::string& path) {
    return path + ".key";
}

bool Save(const std::string& path, const std::string& record, std::string* error) {
    Bytes key;
    if (!LoadKey(KeyPath(path), true, key, error)) return false;
    Bytes file(kHeaderSize + record.size());
    std::memcpy(file.data(), kMagic, sizeof(kMagic));
    unsigned char* nonce = file.data() + sizeof(kMagic);
    unsigned char* tag = nonce + kNonceSize;
    unsigned char* body = tag + kTagSize;
    // GCM must not meet the same nonce twice under one key, and the key outlives many saves, so
    // each save draws a new nonce.
    if (RAND_bytes(nonce, static_cast<int>(kNonceSize)) != 1) {
        if (error != nullptr) *error = "no random bytes for a nonce";
        return false;
    }
    CipherContext cipher;
    int written = 0, last = 0;
    // The chain stops at the first failure. The tag exists only after the final step, so it is
    // fetched last, into the gap left for it before the body.
    const bool ok =
        cipher.context != nullptr &&
        EVP_EncryptInit_ex(cipher.context, EVP_aes_256_gcm(), nullptr, key.data(), nonce) == 1 &&
        EVP_EncryptUpdate(cipher.context, body, &written,
                          reinterpret_cast<const unsigned char*>(record.data()),
                          static_cast<int>(record.size())) == 1 &&
        EVP_EncryptFinal_ex(cipher.context, body + written, &last) == 1 &&
        EVP_CIPHER_CTX_ctrl(cipher.context, EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagSize), tag) == 1;
    if (!ok) {
        if (error != nullptr) *error = "the record could not be enciphered";
        return false;
    }
    return engine::writeFileAtomically(path, file.data(), file.size(), engine::kPrivateFileMode, error);
}

bool Load(const std::string& path, std::string& record, std::size_t maxLength) {
    Bytes file, key;
    // Guarantees that the header can be read and that the subtraction for length below cannot wrap
    // around.
    if (!ReadFile(path, file) || file.size() < kHeaderSize) return false;
    if (std::memcmp(file.data(), kMagic, sizeof(kMagic)) != 0) return false;
    if (!LoadKey(KeyPath(path), false, key, nullptr)) return false;
    const std::size_t length = file.size() - kHeaderSize;
    if (length > maxLength) return false;
    unsigned char* nonce = file.data() + sizeof(kMagic);
    unsigned char* tag = nonce + kNonceSize;
    const unsigned char* body = tag + kTagSize;
    // The spare byte gives the buffer storage even when the record is empty.
    Bytes plain(length + 1);
    CipherContext cipher;
    int written = 0, last = 0;
    // The final step is the one that checks the tag, so the tag is set before it. Until that step
    // returns 1, the bytes in plain are unproven and must not be used.
    const bool ok =
        cipher.context != nullptr &&
        EVP_DecryptInit_ex(cipher.context, EVP_aes_256_gcm(), nullptr, key.data(), nonce) == 1 &&
        EVP_DecryptUpdate(cipher.context, plain.data(), &written, body, static_cast<int>(length)) == 1 &&
        EVP_CIPHER_CTX_ctrl(cipher.context, EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagSize), tag) == 1 &&
        EVP_DecryptFinal_ex(cipher.context, plain.data() + written, &last) == 1;
    if (!ok) return false;  // cut, altered or under another key
    record.assign(reinterpret_cast<const char*>(plain.data()), static_cast<std::size_t>(written + last));
    return true;
}

void Remove(const std::string& path) {
    std::remove(path.c_str());
}

}  // namespace SessionFile
