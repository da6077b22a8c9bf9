// The parameter cipher of the web requests.
//
// The parameters of a POST travel as one text of name=value pairs joined by "||", XORed byte by byte
// with the web parameter key (byte i with key character i mod key length) and Base64-encoded behind
// "a=". The Base64 alphabet is the standard one except at index 62, which is "-" instead of "+";
// "=" pads. The key is a deployment value (DeploymentConfig::webParameterKey), never built in.
//
// The decoding side (DecodeWebBody and Base64Decode) is what the web server does with a body; the
// test server uses it, and a fuzz target may call it with any bytes.
//
// Pure functions: any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Allocates *out (4 * ceil(length / 3) characters and a terminating NUL, freed by the caller with
// delete[]) and encodes length bytes of data into it. Returns 0.
int base64_encode(const unsigned char* data, std::size_t length, char** out);

namespace WebCipher {

// The alphabet, 64 characters.
extern const char kAlphabet[65];

std::string Base64Encode(const unsigned char* data, std::size_t length);
std::string Base64Encode(const std::vector<std::uint8_t>& data);
// Strict decoding of the variant: a length that is a multiple of 4, characters of the alphabet, "="
// only as one or two final pads. False (and out emptied) on anything else.
bool Base64Decode(const std::string& text, std::vector<std::uint8_t>& out);

// Byte i of the text XORed with key[i % key.size()]; the text unchanged when the key is empty.
std::vector<std::uint8_t> Xor(const std::string& text, const std::string& key);

using Pairs = std::vector<std::pair<std::string, std::string>>;

// "name=value" pairs joined by "||", nothing around the whole.
std::string JoinPairs(const Pairs& pairs);
// True when no value holds "|", which would split the pair list.
bool ValuesAreJoinable(const Pairs& pairs);

// "a=" followed by the Base64 text of the XORed text ("a=" alone for an empty text).
std::string EncodeBody(const std::string& text, const std::string& key);

// The server's side: strips "a=", decodes, XORs back and splits the text at "||" into pairs (each
// split at its first "="). False on a body that is not of that form.
bool DecodeWebBody(const std::string& body, const std::string& key, Pairs& out);

}  // namespace WebCipher
