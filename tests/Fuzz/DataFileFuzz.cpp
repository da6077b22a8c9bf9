// The data-file form: an enciphered file read the way the game reads its tables and texts (JSONParser),
// and deciphered the way kxdpack unpacks it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Common/Classes/Util/DataCryptor.h"
#include "Common/Classes/Util/JSONParser.h"
#include "Engine/Base/Thread.h"
#include "Engine/Platform/FileUtils.h"
#include "FuzzSupport.h"

namespace {

DataCryptor::Key g_key{};

// Visits every value of the document without recursion and reads every string.
std::size_t walk(const rapidjson::Value& root) {
    std::size_t bytes = 0;
    std::vector<const rapidjson::Value*> pending{&root};
    while (!pending.empty()) {
        const rapidjson::Value* v = pending.back();
        pending.pop_back();
        if (v->IsString()) {
            bytes += v->GetStringLength();
        } else if (v->IsArray()) {
            for (const auto& element : v->GetArray())
                pending.push_back(&element);
        } else if (v->IsObject()) {
            for (const auto& member : v->GetObject()) {
                bytes += member.name.GetStringLength();
                pending.push_back(&member.value);
            }
        }
    }
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::markGLThread();
    fuzz::quietLogs();
    g_key = fuzz::installShippedKey();
    engine::FileUtils::getInstance().setResourceRoot(fuzz::scratchFolder());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::writeScratch("input.kxd", data, size);
    JSONParser* parser = GetParserManager();
    if (parser->LoadEncryptedFile("input.kxd", "")) walk(parser->GetRoot());

    DataCryptor cryptor;
    cryptor.Initialize(g_key);
    std::vector<unsigned char> plain;
    std::uint32_t length = 0;
    const bool formOk = DataCryptor::CheckForm(data, size, &length);
    const bool deciphered = cryptor.Decrypt(data, size, plain);
    // Whatever passes the form check deciphers, to exactly the length its header gives.
    if (formOk != deciphered || (deciphered && plain.size() != length)) __builtin_trap();
    ReleaseParserManager();
    return 0;
}
