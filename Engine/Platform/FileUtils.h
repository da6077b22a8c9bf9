// File access for the engine and the game.
//
// Shipped assets live under the resource root; relative names are looked up under each search path
// in order (search paths are relative to the resource root unless absolute), then under the root itself.
// The writable directory is where the game keeps its own files (settings, caches); the host sets it.
// Failures are reported by return value and a logged warning, never by exception.
// The settings (search paths, resource root, writable directory) are changed on the GL thread, before
// other threads use them; lookups, reads and writes may then run on any thread.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class FileUtils {
public:
    static FileUtils& getInstance();

    FileUtils(const FileUtils&) = delete;
    FileUtils& operator=(const FileUtils&) = delete;

    // Replaces the search paths. Each entry is stored with a trailing '/'.
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    // Folder of the shipped assets; stored absolute (a relative root is taken under the current
    // directory once, when it is set) with a trailing '/'. Empty means the current directory.
    void setResourceRoot(const std::string& root);
    const std::string& getResourceRoot() const { return resourceRoot_; }

    // Folder for files the game writes; stored absolute with a trailing '/' and created if missing.
    void setWritablePath(const std::string& path);
    const std::string& getWritablePath() const { return writablePath_; }

    // An absolute path is returned unchanged. A relative name is tried under each search path in
    // order, then under the resource root. The result is an absolute path, so looking it up again gives
    // it back. Returns "" (and logs a warning) when nothing is found.
    std::string fullPathForFilename(const std::string& filename) const;

    // Both resolve relative names like fullPathForFilename, without the warning.
    bool isFileExist(const std::string& path) const;
    bool isDirectoryExist(const std::string& path) const;

    // Reads the whole file into out (cleared first). mode is "rb" or "r"; the bytes are the same on
    // the platforms we run on. Returns false and logs a warning when the file is missing or unreadable.
    bool getFileData(const std::string& path, const char* mode, std::vector<unsigned char>& out) const;
    // The whole file as a string; "" (with a warning) when it cannot be read.
    std::string getStringFromFile(const std::string& path) const;

    // Replaces path atomically: writes a temporary file in the same folder, syncs it, then renames it
    // over path. A relative path is taken under the writable directory. Readers see the old content or
    // the new one, never a mix.
    bool writeToFile(const std::string& path, const void* data, std::size_t size) const;
    // Creates the folder and any missing parents (mode 0755). True when it exists afterwards.
    bool createDirectory(const std::string& path) const;
    // True when the file was removed (a missing file gives false without a warning). A relative path is
    // taken under the writable directory, as for createDirectory.
    bool removeFile(const std::string& path) const;

    // Clears the search paths, the resource root and the writable directory (tests).
    void reset();

    static bool isAbsolutePath(const std::string& path) { return !path.empty() && path[0] == '/'; }

private:
    FileUtils() = default;

    std::string resolveExisting(const std::string& filename) const;
    std::string writableFullPath(const std::string& path) const;

    std::vector<std::string> searchPaths_;
    std::string resourceRoot_;
    std::string writablePath_;
};

}  // namespace engine
