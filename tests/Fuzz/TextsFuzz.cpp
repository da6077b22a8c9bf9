// The texts file, enciphered and loaded the way the start-up loads it, then looked up.
#include <cstddef>
#include <cstdint>

#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Util/JSONParser.h"
#include "Engine/Base/Thread.h"
#include "Engine/Platform/FileUtils.h"
#include "FuzzSupport.h"

namespace {

// Filled once at start-up and then only read, as each input is enciphered with it.
DataCryptor::Key g_key{};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::markGLThread();
    fuzz::quietLogs();
    g_key = fuzz::installShippedKey();
    engine::FileUtils::getInstance().setResourceRoot(fuzz::scratchFolder());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The input is the plain text and is enciphered here, so the fuzzer's changes reach the JSON
    // reader instead of being scrambled by the decipher step.
    const std::vector<unsigned char> file = fuzz::encipher(g_key, data, size);
    fuzz::writeScratch("strings/eng/systext.kxd", file.data(), file.size());
    TextManager* texts = TextManager::Instance();
    if (texts->InitializeFromJSON("strings/", "systext.kxd", NOTIONAL_ENG, true)) {
        for (const char* key : {"", "T:", "no such key"}) {
            (void)texts->GetText(key);
            (void)texts->CheckExistText(key);
        }
    }
    // The texts live in a singleton, so it is destroyed after each input, loaded or not, to keep
    // one input's texts out of the next.
    TextManager::DestroyInstance();
    ReleaseParserManager();
    return 0;
}
