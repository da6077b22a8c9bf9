// The enciphered file form of the data tables, the texts and the purchase file, and MD5 digests.
//
// File form:
//   offset 0, 4 bytes   plaintext length L, unsigned 32-bit little-endian, not enciphered
//   offset 4            the plaintext padded with zero bytes to a multiple of 16, enciphered block by
//                       block (ECB) with SEED under a 256-bit key (24 rounds, 48 round-key words)
// The cipher's words are little-endian: key byte 4i is the lowest byte of key word i, and each 16-byte
// block forms its four data words the same way (the published big-endian reference without its
// byte-order conversion).
//
// A reader accepts only buffers that keep the limits of the form: at least 4 bytes, a whole number of
// blocks after the header, and L no larger than that part. Nothing is read or written outside the
// buffers for any input.
//
// The key (USERKEY) is a deployment setting: it is installed with SetUserKey() at start-up from the
// deployment configuration and is never logged. Each user owns its DataCryptor.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class DataCryptor {
public:
    static constexpr std::size_t kKeySize = 32;
    static constexpr std::size_t kBlockSize = 16;
    static constexpr std::size_t kHeaderSize = 4;
    static constexpr int kRounds = 24;
    using Key = std::array<std::uint8_t, kKeySize>;

    DataCryptor() = default;
    virtual ~DataCryptor();

    // The process-wide data-file key. Initialize() fails while none is set.
    static void SetUserKey(const Key& key);
    static bool HasUserKey();
    static void ClearUserKey();
    // Counts SetUserKey/ClearUserKey calls, so a holder of round keys sees that the key changed.
    static unsigned UserKeyGeneration();
    // The UserKeyGeneration() the round keys were built from by Initialize() (0: not from USERKEY).
    unsigned KeyGeneration() const { return m_keyGeneration; }

    // Builds the round keys from USERKEY. False when no key was installed (the keys are then zero).
    bool Initialize();
    // Builds the round keys from the given key (the build tool and tests).
    void Initialize(const Key& key);
    bool IsInitialized() const { return m_initialized; }

    // --- the buffer interface -------------------------------------------------------------------
    // Size of the enciphered form of len plaintext bytes: 4 + 16 * ceil(len / 16).
    static std::size_t EncryptedSize(std::size_t len);
    // Allocates EncryptedSize(len) bytes with new[], writes len into the header and zeroes the padding.
    static void AllocEncryptBuffer(unsigned char** out, unsigned len);
    // Copies len bytes to out + 4 and enciphers the padded area in place; returns the file size.
    // out must come from AllocEncryptBuffer with the same len.
    unsigned EncryptData(unsigned char* out, const unsigned char* src, unsigned len) const;
    // Allocates size - 4 bytes for an enciphered buffer of size bytes; null when size < 4.
    static void AllocDecryptBuffer(unsigned char** out, unsigned size);
    // Deciphers the size - 4 bytes after the header into out and returns L. When the buffer breaks the
    // limits of the form, nothing is written, 0 is returned and *ok (when given) is set false.
    unsigned DecryptData(unsigned char* out, const unsigned char* src, unsigned size,
                         bool* ok = nullptr) const;
    // Frees a buffer of the two allocators and clears the caller's pointer.
    static void DeallocBuffer(unsigned char** p);

    // --- the checked interface --------------------------------------------------------------------
    // True when size bytes at src keep the limits of the form; stores L.
    static bool CheckForm(const unsigned char* src, std::size_t size, std::uint32_t* plainLength);
    // The enciphered form of len bytes.
    std::vector<unsigned char> Encrypt(const unsigned char* src, std::size_t len) const;
    // The plaintext of an enciphered buffer; false (plain left empty) when it breaks the limits.
    bool Decrypt(const unsigned char* src, std::size_t size, std::vector<unsigned char>& plain) const;

    // One block, in place (ECB).
    void EncryptBlock(unsigned char block[kBlockSize]) const;
    void DecryptBlock(unsigned char block[kBlockSize]) const;
    // Deciphers count whole blocks in place.
    void DecryptBlocks(unsigned char* data, std::size_t count) const;
    void EncryptBlocks(unsigned char* data, std::size_t count) const;

    // The 48 round-key words (tests).
    const std::uint32_t* RoundKeys() const { return m_roundKeys; }

    // --- the cipher's parts, for the known-answer tests ---------------------------------------------
    // The SEED G function and the round function F on (R0, R1) with one round-key pair.
    static std::uint32_t G(std::uint32_t x);
    static void F(std::uint32_t r0, std::uint32_t r1, std::uint32_t k0, std::uint32_t k1, std::uint32_t* out0,
                  std::uint32_t* out1);
    // The four SS tables.
    static const std::uint32_t (&SS())[4][256];

    // --- digests ---------------------------------------------------------------------------------
    // MD5 (RFC 1321) as 32 lower-case hex digits.
    static std::string GenerateMd5(const char* data, unsigned len);
    // MD5 of the whole file at a full path; "" when it cannot be opened.
    static std::string GenerateMd5FromFile(const std::string& path);

private:
    std::uint32_t m_roundKeys[2 * kRounds] = {};
    bool m_initialized = false;
    unsigned m_keyGeneration = 0;
};
