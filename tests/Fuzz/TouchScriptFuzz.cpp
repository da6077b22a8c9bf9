// Touch scripts (the host's --touches file): read whole, then turned into the host's events.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "Common/Classes/Game/Match/TouchScript.h"
#include "Engine/Base/Thread.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::markGLThread();
    fuzz::quietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    TouchScript script;
    std::vector<std::string> errors;
    if (TouchScript::Read(in, &script, &errors)) {
        const std::vector<engine::HostEvent> events = script.Events();
        if (events.size() < script.Touches().size()) __builtin_trap();
    } else {
        // A refusal names its line and shows only printable text.
        for (const std::string& error : errors) {
            if (error.rfind("line ", 0) != 0) __builtin_trap();
            for (unsigned char c : error) {
                if (c < 0x20 || c >= 0x7f) __builtin_trap();
            }
        }
    }
    return 0;
}
