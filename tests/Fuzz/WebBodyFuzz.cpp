// Web request bodies as the web server reads them (WebCipher.h): "a=" and the Base64 variant of the
// parameter text XORed with the key. Each input is read three ways: as a body, as a body behind "a="
// (so the decoder is reached without finding the prefix), and as bare Base64.
//
// Oracles: decoded bytes encode and decode back to themselves, and their length follows from the
// text's; a body that is read gives pairs that, joined and enciphered again, read back the same.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Common/Classes/Network/WebCipher.h"
#include "FuzzSupport.h"

namespace {

// The shipped development key, as the client and the test server use it.
std::string g_key;

[[noreturn]] void fault(const char* what) {
    std::fprintf(stderr, "fuzz webbody: %s\n", what);
    std::abort();
}

void readBody(const std::string& body) {
    WebCipher::Pairs pairs;
    if (!WebCipher::DecodeWebBody(body, g_key, pairs)) {
        if (!pairs.empty()) fault("a refused body left pairs");
        return;
    }
    WebCipher::Pairs again;
    if (!WebCipher::DecodeWebBody(WebCipher::EncodeBody(WebCipher::JoinPairs(pairs), g_key), g_key, again))
        fault("the pairs enciphered again are refused");
    if (again != pairs) fault("the pairs enciphered again read differently");
}

void readBase64(const std::string& text) {
    std::vector<std::uint8_t> bytes;
    if (!WebCipher::Base64Decode(text, bytes)) {
        if (!bytes.empty()) fault("a refused text left bytes");
        return;
    }
    std::size_t pads = 0;
    if (!text.empty() && text.back() == '=') ++pads;
    if (text.size() > 1 && text[text.size() - 2] == '=') ++pads;
    if (bytes.size() != text.size() / 4 * 3 - pads) fault("the decoded length does not follow from the text");
    std::vector<std::uint8_t> again;
    if (!WebCipher::Base64Decode(WebCipher::Base64Encode(bytes), again) || again != bytes)
        fault("decoded bytes do not survive encoding and decoding");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLogs();
    DeploymentConfig config;
    std::string error;
    if (!DeploymentConfig::LoadFile(MORVEL_FUZZ_DEPLOYMENT_CONFIG, config, &error)) {
        std::fprintf(stderr, "fuzz: %s\n", error.c_str());
        std::abort();
    }
    g_key = config.webParameterKey;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    readBody(input);
    readBody("a=" + input);
    readBase64(input);
    return 0;
}
