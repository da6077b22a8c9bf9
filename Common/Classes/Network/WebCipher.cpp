/*
 * Turns request parameters into the text of a web request body and back. On the way out JoinPairs
 * makes one text, which EncodeBody passes through Xor and Base64Encode and puts behind its prefix.
 * DecodeWebBody undoes these steps in reverse order and leaves its output empty on failure.
 * JoinPairs escapes nothing, so values must pass ValuesAreJoinable beforehand to survive the way
 * back. The functions share no state except the constant alphabet.
 */
#include "Common/Classes/Network/WebCipher.h"

#include <cstring>

namespace WebCipher {

// The 65th element is the terminating NUL. AlphabetIndex is the inverse of this table written out
// by hand, so the two must change together.
const char kAlphabet[65] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-/";

namespace {

int AlphabetIndex(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '-') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::string Base64Encode(const unsigned char* data, std::size_t length) {
    std::string out;
    // Four characters for each started group of three bytes: 5 bytes reserve (5 + 2) / 3 * 4 = 8.
    out.reserve((length + 2) / 3 * 4);
    for (std::size_t i = 0; i < length; i += 3) {
        const std::size_t left = length - i;
        // Up to three bytes form a 24-bit group, which is cut from the top into four 6-bit
        // indexes. Missing bytes count as zero: the single byte 'M' (77) gives indexes 19 and 16,
        // then two pads, so "TQ==".
        const std::uint32_t group = std::uint32_t(data[i]) << 16 |
                                    (left > 1 ? std::uint32_t(data[i + 1]) << 8 : 0) |
                                    (left > 2 ? std::uint32_t(data[i + 2]) : 0);
        out += kAlphabet[group >> 18 & 63];
        out += kAlphabet[group >> 12 & 63];
        out += left > 1 ? kAlphabet[group >> 6 & 63] : '=';
        out += left > 2 ? kAlphabet[group & 63] : '=';
    }
    return out;
}

std::string Base64Encode(const std::vector<std::uint8_t>& data) {
    return Base64Encode(data.data(), data.size());
}

bool Base64Decode(const std::string& text, std::vector<std::uint8_t>& out) {
    out.clear();
    // An empty text passes this test and decodes to no bytes.
    if (text.size() % 4 != 0) return false;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int pads = 0;
        std::uint32_t group = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const char c = text[i + k];
            if (c == '=') {
                // Only the last two characters of the last group may pad, and a pad is never
                // followed by a data character.
                if (!last || k < 2) return out.clear(), false;
                ++pads;
                // A pad still shifts the group, so the data bits end up where the fixed shifts
                // below expect them.
                group <<= 6;
                continue;
            }
            const int index = AlphabetIndex(c);
            if (index < 0 || pads > 0) return out.clear(), false;
            group = group << 6 | std::uint32_t(index);
        }
        out.push_back(static_cast<std::uint8_t>(group >> 16));
        // Each pad stands for one byte less: "TWE=" yields two bytes and "TQ==" one.
        if (pads < 2) out.push_back(static_cast<std::uint8_t>(group >> 8));
        if (pads < 1) out.push_back(static_cast<std::uint8_t>(group));
    }
    return true;
}

std::vector<std::uint8_t> Xor(const std::string& text, const std::string& key) {
    std::vector<std::uint8_t> out(text.begin(), text.end());
    if (key.empty()) return out;
    // The key starts again when it runs out: with a 20-character key, byte 23 meets key character
    // 3.
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<std::uint8_t>(out[i] ^ static_cast<std::uint8_t>(key[i % key.size()]));
    return out;
}

std::string JoinPairs(const Pairs& pairs) {
    std::string text;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        if (i > 0) text += "||";
        text += pairs[i].first;
        text += '=';
        text += pairs[i].second;
    }
    return text;
}

bool ValuesAreJoinable(const Pairs& pairs) {
    for (const auto& pair : pairs) {
        // Even a single '|' is refused, because it can merge with the separator after it: "x=a|"
        // joined to "y=b" would split into "x=a" and "|y=b".
        if (pair.second.find('|') != std::string::npos) return false;
    }
    return true;
}

std::string EncodeBody(const std::string& text, const std::string& key) {
    return "a=" + Base64Encode(Xor(text, key));
}

bool DecodeWebBody(const std::string& body, const std::string& key, Pairs& out) {
    out.clear();
    // compare stops at the end of the body, so one shorter than two characters is just unequal.
    if (body.compare(0, 2, "a=") != 0) return false;
    std::vector<std::uint8_t> bytes;
    if (!Base64Decode(body.substr(2), bytes)) return false;
    // XOR is its own inverse.
    const std::vector<std::uint8_t> plain = Xor(std::string(bytes.begin(), bytes.end()), key);
    const std::string text(plain.begin(), plain.end());
    // Without this exit the loop would see one pair lacking '=' and reject a body that merely has
    // no parameters.
    if (text.empty()) return true;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find("||", start);
        const std::string pair =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const std::size_t equals = pair.find('=');
        if (equals == std::string::npos) return out.clear(), false;
        out.emplace_back(pair.substr(0, equals), pair.substr(equals + 1));
        // A text that ends in "||" does not stop here; it gets another round with an empty pair,
        // which is refused for lack of '='.
        if (end == std::string::npos) break;
        start = end + 2;
    }
    return true;
}

}  // namespace WebCipher

int base64_encode(const unsigned char* data, std::size_t length, char** out) {
    const std::string text = WebCipher::Base64Encode(data, length);
    *out = new char[text.size() + 1];
    // The extra byte carries the terminating NUL along.
    std::memcpy(*out, text.c_str(), text.size() + 1);
    return 0;
}
