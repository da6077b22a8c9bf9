// The resource version list as the web server sends it (ResourcePatchList.h): any bytes, then, for a
// list that is read, the checks the patcher relies on (every name safe inside the writable directory,
// every digest 32 hexadecimal digits, every size a finite number not below 0) and a round trip: the
// list written back as JSON reads back the same.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "Common/Classes/Network/PatchFiles.h"
#include "Common/Classes/Network/ResourcePatchList.h"
#include "Engine/Base/Thread.h"
#include "FuzzSupport.h"

namespace {

// Aborting is what makes the fuzzer report the input as a crash and keep it, so a broken rule is
// found the same way as a memory error.
[[noreturn]] void fault(const char* what) {
    std::fprintf(stderr, "fuzz patchlist: %s\n", what);
    std::abort();
}

// The keys and value types must stay those the decoder reads, or every accepted list would fail
// the round trip. Strings are written with their explicit length, so a zero byte inside a name or
// url is escaped instead of cutting the text short.
std::string writeBack(const std::vector<_RESOURCE_PATCH_VERSION>& list) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartArray();
    for (const _RESOURCE_PATCH_VERSION& entry : list) {
        writer.StartObject();
        writer.Key("version");
        writer.Int(entry.version);
        writer.Key("url");
        writer.String(entry.url.data(), static_cast<rapidjson::SizeType>(entry.url.size()));
        char size[64];
        // Nine significant digits are enough to bring any 32-bit float back to the same value, so
        // the exact comparison in same() holds: 0.1f is written as 0.100000001. The size goes out
        // as a JSON string, not a number.
        std::snprintf(size, sizeof(size), "%.9g", static_cast<double>(entry.size));
        writer.Key("size");
        writer.String(size);
        writer.Key("list");
        writer.StartArray();
        for (const _FILE_INFO& file : entry.files) {
            writer.StartObject();
            writer.Key("name");
            writer.String(file.name.data(), static_cast<rapidjson::SizeType>(file.name.size()));
            writer.Key("md5");
            writer.String(file.md5.data(), static_cast<rapidjson::SizeType>(file.md5.size()));
            writer.EndObject();
        }
        writer.EndArray();
        writer.EndObject();
    }
    writer.EndArray();
    return std::string(buffer.GetString(), buffer.GetSize());
}

// Order matters: entries and files are compared position by position. Each count is checked before
// its loop, so indexing b with a's positions stays in range.
bool same(const std::vector<_RESOURCE_PATCH_VERSION>& a, const std::vector<_RESOURCE_PATCH_VERSION>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].version != b[i].version || a[i].url != b[i].url || a[i].size != b[i].size ||
            a[i].files.size() != b[i].files.size())
            return false;
        for (std::size_t k = 0; k < a[i].files.size(); ++k) {
            if (a[i].files[k].name != b[i].files[k].name || a[i].files[k].md5 != b[i].files[k].md5)
                return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::markGLThread();  // the JSON reader is the GL thread's
    fuzz::quietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<_RESOURCE_PATCH_VERSION> list;
    std::string error;
    // A refusal is checked too: it must leave the list empty and give a reason. Both variables are
    // new for each input, so nothing from an earlier one can satisfy or break this.
    if (!DecodeResourcePatchList(reinterpret_cast<const char*>(data), size, list, &error)) {
        if (!list.empty() || error.empty()) fault("a refused list left entries or gave no reason");
        return 0;
    }
    for (const _RESOURCE_PATCH_VERSION& entry : list) {
        // The finite test is needed beside the sign test, since NaN compares false with 0 and
        // infinity is not below it.
        if (!std::isfinite(entry.size) || entry.size < 0.0f) fault("a size that is not a finite number >= 0");
        for (const _FILE_INFO& file : entry.files) {
            if (!PatchFiles::IsSafeRelativePath(file.name)) fault("an unsafe name was accepted");
            // Comparing a digest with itself turns SameMd5 into a format check: the texts cannot
            // differ, so false can only mean that it does not take the text as a digest.
            if (!SameMd5(file.md5, file.md5))
                fault("a digest that is not 32 hexadecimal digits was accepted");
        }
    }
    const std::string again = writeBack(list);
    std::vector<_RESOURCE_PATCH_VERSION> reread;
    // The written list holds only values the decoder has just accepted, so a refusal here means
    // that reading and writing disagree.
    if (!DecodeResourcePatchList(again.data(), again.size(), reread, &error))
        fault("the list written back is refused");
    if (!same(list, reread)) fault("the list written back reads differently");
    return 0;
}
