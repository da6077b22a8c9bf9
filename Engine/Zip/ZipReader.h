// Reading zip archives entry by entry.
//
// A ZipReader opens one archive (a file, or bytes in memory that it copies), walks its entries in
// archive order and reads the current entry's data in chunks of the caller's size:
//
//     ZipReader zip;
//     if (!zip.openFile(path)) { /* zip.lastError() says why */ }
//     for (bool more = zip.goToFirstEntry(); more; more = zip.goToNextEntry()) {
//         const ZipEntryInfo& entry = zip.currentEntry();
//         if (entry.isDirectory) continue;
//         if (!zip.openCurrentEntry()) break;
//         char buffer[8192];
//         long n;
//         while ((n = zip.readCurrentEntry(buffer, sizeof buffer)) > 0) { /* use n bytes */ }
//         zip.closeCurrentEntry();  // n < 0: read error (also a CRC mismatch at the end)
//     }
//
// Every failure is logged, remembered in lastError() and returned as false or -1; none aborts.
// One reader is used from one thread at a time (any thread; it touches no engine state).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct zip;
struct zip_file;
struct zip_source;

namespace engine {

struct ZipEntryInfo {
    std::uint64_t index = 0;  // position in the archive's central directory
    std::string name;         // as stored; directories end in '/'
    bool isDirectory = false;
    std::uint64_t uncompressedSize = 0;
    std::uint64_t compressedSize = 0;
    std::uint32_t crc = 0;
};

class ZipReader {
public:
    ZipReader() = default;
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    // Opens an archive; closes the one open before. False (with lastError()) when the file is
    // missing, not a zip archive, or damaged in its directory.
    bool openFile(const std::string& path);
    bool openMemory(const void* data, std::size_t size);
    void close();
    bool isOpen() const { return archive_ != nullptr; }

    std::uint64_t entryCount() const { return count_; }

    // Moves to the first / next entry in archive order. False when there is none (the end, or an
    // unreadable entry: lastError() is empty at a clean end and set on an error).
    bool goToFirstEntry();
    bool goToNextEntry();
    bool hasCurrentEntry() const { return hasCurrent_; }
    const ZipEntryInfo& currentEntry() const { return current_; }

    // Opens the current entry's data for reading (closing a previously opened one).
    bool openCurrentEntry();
    // Reads up to size bytes: the count read, 0 at the end of the entry, -1 on an error.
    long readCurrentEntry(void* buffer, std::size_t size);
    void closeCurrentEntry();

    // The whole data of the named entry; false when there is no such entry or it cannot be read.
    bool readEntry(const std::string& name, std::vector<unsigned char>& out);

    // The reason of the last failure; "" after a success.
    const std::string& lastError() const { return error_; }

private:
    bool openSource(zip_source* source, const std::string& label);
    bool loadEntry(std::uint64_t index);
    bool fail(const std::string& message);

    zip* archive_ = nullptr;
    zip_file* file_ = nullptr;
    std::vector<unsigned char> memory_;
    std::string label_;
    std::uint64_t count_ = 0;
    bool hasCurrent_ = false;
    ZipEntryInfo current_;
    std::uint64_t readSoFar_ = 0;
    std::string error_;
};

}  // namespace engine
