// Zip archives (resource patches come as zips): opened from memory, every entry walked and read whole.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Engine/Zip/ZipReader.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::ZipReader zip;
    if (!zip.openMemory(data, size)) return 0;
    // Enough for any real entry; a bomb that inflates further is stopped here, not by the memory limit.
    constexpr std::size_t kMaxRead = 64u << 20;
    std::size_t total = 0;
    char buffer[16384];
    for (bool more = zip.goToFirstEntry(); more && total < kMaxRead; more = zip.goToNextEntry()) {
        if (zip.currentEntry().isDirectory || !zip.openCurrentEntry()) continue;
        long n = 0;
        while (total < kMaxRead && (n = zip.readCurrentEntry(buffer, sizeof buffer)) > 0)
            total += static_cast<std::size_t>(n);
        zip.closeCurrentEntry();
    }
    if (zip.goToFirstEntry() && zip.currentEntry().uncompressedSize < kMaxRead) {
        std::vector<unsigned char> whole;
        zip.readEntry(zip.currentEntry().name, whole);
    }
    return 0;
}
