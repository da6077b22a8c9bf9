// A second, test-only SEED written from the algorithm description (RFC 4269 for the 128-bit form and
// KISA's 256-bit key schedule), in the published big-endian word order. It shares nothing with the
// production cipher but the S-box bytes, which the OpenSSL comparison checks on their own.
#pragma once

#include <cstdint>
#include <vector>

namespace seedref {

// Installs the two 256-byte S-boxes.
void SetSBoxes(const std::uint8_t s1[256], const std::uint8_t s2[256]);

// The G function of the description, from the S-boxes and the four masks.
std::uint32_t G(std::uint32_t x);

// Round keys (2 per round) of a 16- or 32-byte key: 32 or 48 words.
std::vector<std::uint32_t> KeySchedule(const std::uint8_t* key, std::size_t keyLength);

// Enciphers / deciphers one 16-byte block in place with the given round keys.
void Encrypt(const std::vector<std::uint32_t>& roundKeys, std::uint8_t block[16]);
void Decrypt(const std::vector<std::uint32_t>& roundKeys, std::uint8_t block[16]);

}  // namespace seedref
