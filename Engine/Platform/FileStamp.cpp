#include "Engine/Platform/FileStamp.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace engine {

bool readFileStamp(const std::string& path, FileStamp* out, std::string* error) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (error) *error = std::strerror(errno);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        if (error) *error = "not a regular file";
        return false;
    }
    if (out) {
        out->size = static_cast<std::uintmax_t>(info.st_size);
        out->modified = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
        out->device = static_cast<std::uintmax_t>(info.st_dev);
        out->inode = static_cast<std::uintmax_t>(info.st_ino);
    }
    return true;
}

}  // namespace engine
