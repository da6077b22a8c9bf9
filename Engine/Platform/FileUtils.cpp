#include "Engine/Platform/FileUtils.h"
#include "Engine/Base/Context.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "Engine/Base/Log.h"
#include "Engine/Platform/AtomicFile.h"

namespace engine {
namespace {

std::string withTrailingSlash(const std::string& path) {
    if (path.empty() || path.back() == '/') return path;
    return path + '/';
}

bool statPath(const std::string& path, struct stat& st) {
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

bool isRegularFile(const std::string& path) {
    struct stat st;
    return statPath(path, st) && S_ISREG(st.st_mode);
}

bool isDirectory(const std::string& path) {
    struct stat st;
    return statPath(path, st) && S_ISDIR(st.st_mode);
}

bool pathExists(const std::string& path) {
    struct stat st;
    return statPath(path, st);
}

// mkdir -p: creates each missing level in turn; a level made meanwhile by someone else is fine.
bool makeDirectories(const std::string& full) {
    if (full.empty()) return false;
    if (isDirectory(full)) return true;
    std::size_t pos = 0;
    while (pos != std::string::npos) {
        pos = full.find('/', pos + 1);
        std::string level = full.substr(0, pos);
        if (level.empty() || isDirectory(level)) continue;
        if (::mkdir(level.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return isDirectory(full);
}

std::string currentFolder() {
    std::vector<char> buffer(4096);
    if (!::getcwd(buffer.data(), buffer.size())) return std::string();
    return withTrailingSlash(buffer.data());
}

}  // namespace

FileUtils& FileUtils::getInstance() {
    // One per context, never destroyed.
    static ContextLocal<FileUtils*> instances;
    FileUtils*& instance = instances.get();
    if (instance == nullptr) instance = new FileUtils();
    return *instance;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    searchPaths_.clear();
    for (const std::string& path : paths)
        addSearchPath(path);
}

void FileUtils::addSearchPath(const std::string& path) {
    searchPaths_.push_back(withTrailingSlash(path));
}

void FileUtils::setResourceRoot(const std::string& root) {
    resourceRoot_ = withTrailingSlash(root);
    // Kept absolute: a full path found under the root is absolute, so handing it back for another
    // lookup (as the map, atlas and font loaders do) finds the same file instead of the root twice.
    if (!resourceRoot_.empty() && !isAbsolutePath(resourceRoot_))
        resourceRoot_ = currentFolder() + resourceRoot_;
}

void FileUtils::setWritablePath(const std::string& path) {
    writablePath_ = withTrailingSlash(path);
    // Kept absolute, so that it can serve as a search path and later changes of folder do not move it.
    if (!writablePath_.empty() && !isAbsolutePath(writablePath_))
        writablePath_ = currentFolder() + writablePath_;
    if (!writablePath_.empty() && !makeDirectories(writablePath_))
        logWarning("FileUtils: cannot create the writable directory %s: %s", writablePath_.c_str(),
                   std::strerror(errno));
}

std::string FileUtils::resolveExisting(const std::string& filename) const {
    if (filename.empty()) return std::string();
    if (isAbsolutePath(filename)) return filename;
    std::string found;
    for (const std::string& searchPath : searchPaths_) {
        std::string base = isAbsolutePath(searchPath) ? searchPath : resourceRoot_ + searchPath;
        std::string candidate = base + filename;
        if (pathExists(candidate)) {
            found = candidate;
            break;
        }
    }
    if (found.empty()) {
        std::string candidate = resourceRoot_ + filename;
        if (!pathExists(candidate)) return std::string();
        found = candidate;
    }
    // Without a root (the current folder) what was found is relative; a full path is always absolute.
    return isAbsolutePath(found) ? found : currentFolder() + found;
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    std::string full = resolveExisting(filename);
    if (full.empty()) logWarning("FileUtils: file not found: \"%s\"", filename.c_str());
    return full;
}

bool FileUtils::isFileExist(const std::string& path) const {
    return isRegularFile(resolveExisting(path));
}

bool FileUtils::isDirectoryExist(const std::string& path) const {
    return isDirectory(resolveExisting(path));
}

bool FileUtils::getFileData(const std::string& path, const char* mode,
                            std::vector<unsigned char>& out) const {
    out.clear();
    if (!mode || (std::strcmp(mode, "rb") != 0 && std::strcmp(mode, "r") != 0)) {
        logWarning("FileUtils: unsupported read mode \"%s\" for \"%s\"", mode ? mode : "(null)",
                   path.c_str());
        return false;
    }
    std::string full = fullPathForFilename(path);
    if (full.empty()) return false;
    if (!isRegularFile(full)) {
        logWarning("FileUtils: not a regular file: \"%s\"", full.c_str());
        return false;
    }
    std::FILE* file = std::fopen(full.c_str(), "rb");
    if (!file) {
        logWarning("FileUtils: cannot open \"%s\": %s", full.c_str(), std::strerror(errno));
        return false;
    }
    unsigned char buffer[16384];
    bool ok = true;
    for (;;) {
        std::size_t n = std::fread(buffer, 1, sizeof buffer, file);
        out.insert(out.end(), buffer, buffer + n);
        if (n < sizeof buffer) {
            ok = !std::ferror(file);
            break;
        }
    }
    std::fclose(file);
    if (!ok) {
        logWarning("FileUtils: read error on \"%s\"", full.c_str());
        out.clear();
    }
    return ok;
}

std::string FileUtils::getStringFromFile(const std::string& path) const {
    std::vector<unsigned char> data;
    if (!getFileData(path, "r", data)) return std::string();
    return std::string(data.begin(), data.end());
}

std::string FileUtils::writableFullPath(const std::string& path) const {
    if (path.empty()) return std::string();
    if (isAbsolutePath(path)) return path;
    if (writablePath_.empty()) return std::string();
    return writablePath_ + path;
}

bool FileUtils::writeToFile(const std::string& path, const void* data, std::size_t size) const {
    std::string full = writableFullPath(path);
    if (full.empty()) {
        logWarning("FileUtils: cannot write \"%s\": no writable directory", path.c_str());
        return false;
    }
    if (size > 0 && !data) {
        logWarning("FileUtils: cannot write \"%s\": no data", full.c_str());
        return false;
    }
    std::string error;
    if (!writeFileAtomically(full, data, size, kPrivateFileMode, &error)) {
        logWarning("FileUtils: cannot write \"%s\": %s", full.c_str(), error.c_str());
        return false;
    }
    return true;
}

bool FileUtils::createDirectory(const std::string& path) const {
    std::string full = writableFullPath(path);
    if (full.empty()) {
        logWarning("FileUtils: cannot create \"%s\": no writable directory", path.c_str());
        return false;
    }
    if (makeDirectories(full)) return true;
    logWarning("FileUtils: cannot create the directory \"%s\": %s", full.c_str(), std::strerror(errno));
    return false;
}

bool FileUtils::removeFile(const std::string& path) const {
    std::string full = writableFullPath(path);
    if (full.empty()) {
        logWarning("FileUtils: cannot remove \"%s\": no writable directory", path.c_str());
        return false;
    }
    if (::unlink(full.c_str()) != 0) {
        // Removing a file that is already gone is an ordinary outcome, not worth a warning.
        if (errno != ENOENT)
            logWarning("FileUtils: cannot remove \"%s\": %s", full.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

void FileUtils::reset() {
    searchPaths_.clear();
    resourceRoot_.clear();
    writablePath_.clear();
}

}  // namespace engine
