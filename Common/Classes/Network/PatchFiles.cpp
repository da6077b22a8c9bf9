/*
 * Resolves relative names to folders and files below a root, and unpacks zip archives by the same
 * route. A write goes through OpenForWrite, which checks the name, has MakeLevels verify or create
 * the folders one by one, and opens the last component; WriteAll then pushes the bytes out.
 * ExtractArchive works out the archive's own folder, lets ExtractArchiveTo do the unpacking and
 * deletes the archive afterwards. Nothing is remembered between calls: root, budget and error text
 * belong to the caller.
 */
#include "Common/Classes/Network/PatchFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "Engine/Base/Log.h"
#include "Engine/Zip/ZipReader.h"

namespace PatchFiles {
namespace {

// The components of a relative path, "/" and "\" both separating; empty pieces (doubled or trailing
// separators) are dropped.
std::vector<std::string> Components(const std::string& path) {
    // "a//b\c/" gives a, b, c. A "." or ".." is kept as a component, so that IsSafeRelativePath
    // can refuse it.
    std::vector<std::string> parts;
    std::string piece;
    for (char c : path) {
        if (c == '/' || c == '\\') {
            if (!piece.empty()) parts.push_back(piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
    // The last component usually has no separator after it, so the loop has not stored it yet.
    if (!piece.empty()) parts.push_back(piece);
    return parts;
}

// An empty root stays empty: adding a slash would turn a path below the working directory into one
// below "/".
std::string WithSlash(const std::string& root) {
    return root.empty() || root.back() == '/' ? root : root + "/";
}

// Makes root + the first count components as directories. The root itself is trusted.
bool MakeLevels(const std::string& root, const std::vector<std::string>& parts, std::size_t count) {
    std::string path = WithSlash(root);
    for (std::size_t i = 0; i < count; ++i) {
        path += parts[i];
        struct stat st;
        // lstat reports a link as a link instead of describing its target. When the level is
        // missing and mkdir answers EEXIST, something else made it in between, so the second lstat
        // checks what is really there.
        if (::lstat(path.c_str(), &st) == 0) {
            if (S_ISLNK(st.st_mode) || !S_ISDIR(st.st_mode)) return false;
        } else if (errno != ENOENT || (::mkdir(path.c_str(), 0777) != 0 && errno != EEXIST)) {
            return false;
        } else if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            return false;
        }
        // The slash goes on only after the check, because lstat on a name ending in "/" would
        // follow a link.
        path += '/';
    }
    return true;
}

// Opens root + relative for writing (truncated), its folders made first; -1 on failure.
int OpenForWrite(const std::string& root, const std::string& relative) {
    if (!IsSafeRelativePath(relative)) return -1;
    const std::vector<std::string> parts = Components(relative);
    // Components drops a trailing separator, so without this test "a/b/" would be opened as a file
    // named "a/b".
    if (parts.empty() || relative.back() == '/' || relative.back() == '\\') return -1;
    if (!MakeLevels(root, parts, parts.size() - 1)) return -1;
    std::string path = WithSlash(root);
    // The path is rebuilt from the components, so "a\b//c" opens as a/b/c, below the very folders
    // MakeLevels has just checked.
    for (std::size_t i = 0; i < parts.size(); ++i)
        path += (i > 0 ? "/" : "") + parts[i];
    // O_NOFOLLOW covers the last component only; the ones before it rely on MakeLevels. An older
    // file is emptied here, before the first new byte is written.
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
}

// One write may take fewer bytes than it was given, so the loop continues from where it stopped.
// Size 0 succeeds without a write, which leaves an empty file.
bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// The result is false in every case, so a caller can report and leave in one statement; the log
// gets the message even when error is null.
bool Fail(std::string* error, const std::string& message) {
    if (error != nullptr) *error = message;
    engine::logWarning("patch: %s", message.c_str());
    return false;
}

}  // namespace

bool IsSafeRelativePath(const std::string& path) {
    if (path.empty() || path[0] == '/' || path[0] == '\\') return false;
    // A drive letter ("C:") is an absolute name where archives come from.
    if (path.size() >= 2 && path[1] == ':') return false;
    // The system calls stop at the first NUL, so a name holding one would be checked in full but
    // used only in part.
    if (path.find('\0') != std::string::npos) return false;
    const std::vector<std::string> parts = Components(path);
    if (parts.empty()) return false;
    for (const std::string& part : parts) {
        // Whole components are compared, so names such as "..data" or "a..b" pass.
        if (part == "." || part == "..") return false;
    }
    return true;
}

bool MakeDirectories(const std::string& root, const std::string& relative) {
    if (!IsSafeRelativePath(relative)) return false;
    const std::vector<std::string> parts = Components(relative);
    return MakeLevels(root, parts, parts.size());
}

bool WriteFile(const std::string& root, const std::string& relative, const void* data, std::size_t size) {
    const int fd = OpenForWrite(root, relative);
    if (fd < 0) return false;
    const bool written = WriteAll(fd, static_cast<const char*>(data), size);
    // close comes first so that it runs even after a failed write; its result counts because some
    // file systems report a write error only then.
    return ::close(fd) == 0 && written;
}

bool RemoveFile(const std::string& root, const std::string& relative) {
    if (!IsSafeRelativePath(relative)) return false;
    const std::string path = WithSlash(root) + relative;
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    return ::unlink(path.c_str()) == 0;
}

bool ExtractArchive(const std::string& root, const std::string& archive, std::string* error) {
    if (!IsSafeRelativePath(archive)) return Fail(error, "the archive's name is not a safe path");
    // The archive's own folder (relative to the root), "" for one at the top.
    const std::size_t slash = archive.find_last_of("/\\");
    // The slash is kept because entry names are appended directly: "data/a.zip" gives "data/",
    // "a.zip" gives "".
    const std::string folder = slash == std::string::npos ? std::string() : archive.substr(0, slash + 1);
    if (!ExtractArchiveTo(WithSlash(root) + archive, root, folder, nullptr, std::string(), error))
        return false;
    // The result is ignored: the contents are already in place, so an archive that cannot be
    // deleted does not turn success into failure.
    RemoveFile(root, archive);
    return true;
}

std::string FirstComponent(const std::string& path) {
    const std::vector<std::string> parts = Components(path);
    return parts.empty() ? std::string() : parts.front();
}

// Entries are written in archive order, and a failure stops at once, leaving the files written so
// far. The caller's budget can run across several archives, since it is lowered in place.
bool ExtractArchiveTo(const std::string& archivePath, const std::string& root, const std::string& folder,
                      std::uint64_t* budget, const std::string& skipTop, std::string* error) {
    engine::ZipReader zip;
    if (!zip.openFile(archivePath)) return Fail(error, "cannot open the archive");
    for (bool more = zip.goToFirstEntry(); more; more = zip.goToNextEntry()) {
        const engine::ZipEntryInfo& entry = zip.currentEntry();
        if (entry.name.size() > kMaxEntryName) return Fail(error, "an entry's name is too long");
        if (!IsSafeRelativePath(entry.name)) {
            engine::logWarning("patch: an archive entry outside its folder is not written");
            continue;
        }
        const std::string target = folder + entry.name;
        // The full target is tested because folder, when not empty, supplies the first component:
        // with "data/" and entry "x/y" it is "data", not "x".
        if (!skipTop.empty() && FirstComponent(target) == skipTop) {
            engine::logWarning("patch: an archive entry in the reserved folder %s is not written",
                               skipTop.c_str());
            continue;
        }
        if (entry.isDirectory) {
            if (!MakeDirectories(root, target)) return Fail(error, "cannot make a folder of the archive");
            continue;
        }
        if (budget != nullptr && entry.uncompressedSize > *budget)
            return Fail(error, "the archive expands beyond the size its list gives");
        if (!zip.openCurrentEntry()) return Fail(error, "cannot read an entry of the archive");
        const int fd = OpenForWrite(root, target);
        if (fd < 0) return Fail(error, "cannot write a file of the archive");
        char buffer[kCopyChunk];
        long n = 0;
        bool written = true;
        bool overBudget = false;
        while (written && (n = zip.readCurrentEntry(buffer, sizeof buffer)) > 0) {
            if (budget != nullptr) {
                // Compared before subtracting, since the unsigned budget would wrap round. With
                // 10000 left and an entry that really holds 12000 bytes, a full chunk of 8192
                // leaves 1808, and the remaining 3808 stop the copy.
                if (static_cast<std::uint64_t>(n) > *budget) {
                    overBudget = true;
                    break;
                }
                *budget -= static_cast<std::uint64_t>(n);
            }
            written = WriteAll(fd, buffer, static_cast<std::size_t>(n));
        }
        // The file and the entry are closed before the outcome is judged, so every way out of the
        // copy loop releases them.
        const bool closed = ::close(fd) == 0;
        zip.closeCurrentEntry();
        if (overBudget) return Fail(error, "the archive expands beyond the size its list gives");
        if (!written || n < 0 || !closed) return Fail(error, "cannot copy an entry of the archive");
    }
    // The loop ends the same way after the last entry and after an error; only the error text
    // tells them apart.
    if (!zip.lastError().empty()) return Fail(error, "cannot move to the next entry of the archive");
    zip.close();
    return true;
}

}  // namespace PatchFiles
