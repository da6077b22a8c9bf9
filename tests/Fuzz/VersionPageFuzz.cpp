// The version page as the web server sends it (WebReplies.h), read for a U8 channel.
//
// Input: the channel, a newline, the page (an input without a newline is a page read for channel "31").
// For a page that is read: at most one market, and only the channel's; a refused page leaves nothing.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Common/Classes/Network/WebReplies.h"
#include "Engine/Base/Thread.h"
#include "FuzzSupport.h"

namespace {

[[noreturn]] void fault(const char* what) {
    std::fprintf(stderr, "fuzz version: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::markGLThread();  // the JSON reader is the GL thread's
    fuzz::quietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    std::string channel = "31";
    const char* page = text;
    std::size_t pageSize = size;
    if (const void* newline = std::memchr(text, '\n', size)) {
        const std::size_t length = static_cast<std::size_t>(static_cast<const char*>(newline) - text);
        channel.assign(text, length);
        page = text + length + 1;
        pageSize = size - length - 1;
    }
    _VERSION_INFO info;
    std::string error;
    if (!DecodeVersionInfo(page, pageSize, channel, info, &error)) {
        if (!info.version.empty() || !info.markets.empty() || info.resourceVersion != 0 ||
            !info.resourceUrl.empty() || error.empty())
            fault("a refused page left values or gave no reason");
        return 0;
    }
    if (info.markets.size() > 1) fault("more than one market kept");
    int wanted = 0;
    const bool hasChannel = ParseMarketNumber(channel, wanted);
    if (!info.markets.empty() && (!hasChannel || info.markets[0].market != wanted))
        fault("a market other than the channel's was kept");
    return 0;
}
