// What tells one version of a file from another without reading it: its size, its modification time,
// its device and its inode. Caches of parsed files keep the stamp of what they read and read the file
// again when its stamp differs (a resource patch replaces a file with a new one). Any thread.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

struct FileStamp {
    std::uintmax_t size = 0;
    std::int64_t modified = 0;  // nanoseconds since the epoch
    std::uintmax_t device = 0;
    std::uintmax_t inode = 0;

    bool operator==(const FileStamp& o) const {
        return size == o.size && modified == o.modified && device == o.device && inode == o.inode;
    }
    bool operator!=(const FileStamp& o) const { return !(*this == o); }
};

// The stamp of a regular file at path (used as given). False, with errno's text in error when given,
// when there is none or it is not a regular file.
bool readFileStamp(const std::string& path, FileStamp* out, std::string* error = nullptr);

}  // namespace engine
