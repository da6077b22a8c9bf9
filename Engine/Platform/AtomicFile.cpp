#include "Engine/Platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

namespace engine {
namespace {

std::string parentFolder(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// A name nobody can guess ahead: the process, a counter and 64 random bits.
std::string temporaryName(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    thread_local std::mt19937_64 random{std::random_device{}()};
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, ".tmp.%ld.%u.%016llx", static_cast<long>(::getpid()), counter++,
                  static_cast<unsigned long long>(random()));
    return path + suffix;
}

bool writeAll(int fd, const unsigned char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool fail(std::string* error, const std::string& what, int code) {
    if (error) *error = what + ": " + std::strerror(code);
    return false;
}

std::string describeMode(mode_t mode) {
    if (S_ISREG(mode)) return std::string();
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

}  // namespace

std::string describeNonRegularFile(const std::string& path) {
    struct stat st;
    if (path.empty() || ::lstat(path.c_str(), &st) != 0) return std::string();
    return describeMode(st.st_mode);
}

bool appendToFile(const std::string& path, const void* data, std::size_t size, std::size_t maxSize,
                  unsigned mode, std::string* error) {
    if (path.empty()) return fail(error, "no file name", EINVAL);
    if (size > 0 && !data) return fail(error, "no data", EINVAL);
    const std::string planted = describeNonRegularFile(path);
    if (!planted.empty()) {
        if (error) *error = path + " is " + planted + ", not a regular file; it is left as it is";
        return false;
    }
    // O_NOFOLLOW: a link made since the check fails the open; O_NONBLOCK: a pipe never holds it.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                          static_cast<mode_t>(mode));
    if (fd < 0) return fail(error, "cannot open " + path, errno);
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        if (error) *error = path + " is not a regular file; it is left as it is";
        return false;
    }
    const char* step = nullptr;
    int code = 0;
    if (maxSize > 0 && static_cast<std::size_t>(st.st_size) + size > maxSize && ::ftruncate(fd, 0) != 0) {
        step = "cannot start over";
        code = errno;
    } else if (!writeAll(fd, static_cast<const unsigned char*>(data), size)) {
        step = "cannot write";
        code = errno;
    }
    if (::close(fd) != 0 && !step) {
        step = "cannot close";
        code = errno;
    }
    if (step) return fail(error, std::string(step) + " " + path, code);
    return true;
}

bool writeFileAtomically(const std::string& path, const void* data, std::size_t size, unsigned mode,
                         std::string* error) {
    if (path.empty()) return fail(error, "no file name", EINVAL);
    if (size > 0 && !data) return fail(error, "no data", EINVAL);

    // O_EXCL with O_CREAT fails on any existing name, a symbolic link included; O_NOFOLLOW says so twice.
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temporary = temporaryName(path);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    static_cast<mode_t>(mode));
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return fail(error, "cannot create a temporary file next to " + path, errno);

    const char* step = nullptr;
    int code = 0;
    if (!writeAll(fd, static_cast<const unsigned char*>(data), size)) {
        step = "cannot write";
        code = errno;
    } else if (::fsync(fd) != 0) {
        step = "cannot sync";
        code = errno;
    }
    // A failed close can be the first report of a failed write (network and quota file systems).
    if (::close(fd) != 0 && !step) {
        step = "cannot close";
        code = errno;
    }
    if (!step && ::rename(temporary.c_str(), path.c_str()) != 0) {
        step = "cannot rename the temporary file over";
        code = errno;
    }
    if (step) {
        ::unlink(temporary.c_str());
        return fail(error, std::string(step) + " " + path, code);
    }
    const int folder = ::open(parentFolder(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

}  // namespace engine
