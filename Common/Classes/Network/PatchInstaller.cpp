/*
 * Collects a version's files in a tree inside the staging folder and moves them into the root by
 * renames, with a marker file deciding what becomes of an interrupted run. The caller stages
 * archives one at a time with StageArchive and then calls CommitVersion, which checks the tree,
 * writes the marker and passes on to Finish; at start-up Recover reads the marker and enters the
 * same Finish. All state between calls is on disk. CommitVersion discards the staging when it
 * fails before the marker, but keeps it afterwards so that Finish can be repeated.
 */
#include "Common/Classes/Network/PatchInstaller.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "Common/Classes/Network/PatchFiles.h"
#include "Common/Classes/Network/ResourcePatchList.h"
#include "Common/Classes/Util/DataCryptor.h"
#include "Engine/Base/Log.h"
#include "Engine/Platform/AtomicFile.h"

namespace PatchInstaller {
namespace {

// The three names lie side by side in the staging folder. The archive and the marker are outside
// the tree, so Walk does not list them and they are not moved among the live files.
constexpr const char* kTree = "tree";
constexpr const char* kIncoming = "incoming.zip";
constexpr const char* kMarker = "complete";

std::string WithSlash(const std::string& root) {
    return root.empty() || root.back() == '/' ? root : root + "/";
}

std::string Staging(const std::string& root) {
    return WithSlash(root) + kStagingFolder + "/";
}

// For root "/data" this is "/data/.patch/tree/"; the final slash lets callers append a relative
// path directly.
std::string Tree(const std::string& root) {
    return Staging(root) + kTree + "/";
}

bool Fail(std::string* error, const std::string& message) {
    if (error != nullptr) *error = message;
    engine::logWarning("patch: %s", message.c_str());
    return false;
}

// One entry of the staged tree, relative to it.
struct Staged {
    // Holds no trailing slash, not even for a folder; Walk adds one when it descends.
    std::string path;
    bool directory = false;
};

// The staged tree in walking order (a folder before what it holds); false when it holds anything but
// files and folders, or cannot be read.
bool Walk(const std::string& tree, const std::string& relative, std::vector<Staged>& out) {
    DIR* dir = ::opendir((tree + relative).c_str());
    if (dir == nullptr) return false;
    // The names are gathered and the folder closed before descending, so only one folder is open
    // at a time, however deep the tree is.
    std::vector<std::string> names;
    while (dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
    for (const std::string& name : names) {
        const std::string path = relative + name;
        struct stat st;
        // With lstat a link in the tree shows up as a link and ends the walk with false, instead
        // of passing for its target.
        if (::lstat((tree + path).c_str(), &st) != 0) return false;
        if (S_ISDIR(st.st_mode)) {
            // Added before its contents, so that Finish has made the folder by the time it renames
            // files into it.
            out.push_back({path, true});
            if (!Walk(tree, path + "/", out)) return false;
        } else if (S_ISREG(st.st_mode)) {
            out.push_back({path, false});
        } else {
            return false;
        }
    }
    return true;
}

// Flushes what was written under the folder (its whole file system) to the disk, so that a power cut
// after the marker cannot leave the marker without the files it vouches for. (A kill needs no flush:
// what was written is the system's, not the process's.)
void SyncUnder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::syncfs(fd);
    ::close(fd);
}

// Steps 3-5: moves what is left of the staged tree into place, stores the version, removes the staging.
bool Finish(const std::string& root, int version, const StoreVersion& store, std::string* error) {
    // Finish must be repeatable, since Recover may run it on a half-moved tree. A missing tree is
    // therefore no failure: an earlier run may have been stopped while removing the staging, and
    // what is left is to store the version and clear up.
    const std::string tree = Tree(root);
    std::vector<Staged> staged;
    struct stat st;
    if (::lstat(tree.c_str(), &st) == 0 && (!S_ISDIR(st.st_mode) || !Walk(tree, "", staged)))
        return Fail(error, "the staged version cannot be read");
    const std::string live = WithSlash(root);
    for (const Staged& entry : staged) {
        const std::string target = live + entry.path;
        // Folders are made rather than renamed, because the live folder may hold files the patch
        // does not replace. One that already exists is accepted, which also lets a repeated run
        // pass.
        if (entry.directory) {
            if (::lstat(target.c_str(), &st) == 0) {
                if (!S_ISDIR(st.st_mode))
                    return Fail(error, entry.path + " is in the way of a folder of the patch");
            } else if (errno != ENOENT || (::mkdir(target.c_str(), 0777) != 0 && errno != EEXIST)) {
                return Fail(error, "cannot make the folder " + entry.path);
            }
            continue;
        }
        // A renamed file has left the tree, so a later run meets only those still to be moved.
        if (::rename((tree + entry.path).c_str(), target.c_str()) != 0)
            return Fail(error, "cannot put " + entry.path + " in place: " + std::strerror(errno));
    }
    // Storing the version syncs its own file, and with it the renames before it.
    if (store && !store(version)) return Fail(error, "the installed version could not be stored");
    // The version is already in place, so a failed removal is not reported; a later Recover deals
    // with the remains.
    std::error_code ignored;
    std::filesystem::remove_all(Staging(root), ignored);
    return true;
}

}  // namespace

void Discard(const std::string& root) {
    // Passing an error_code keeps a failed removal from throwing; a folder that is not there is no
    // error.
    std::error_code ignored;
    // A link in the staging folder's place is removed itself, never followed.
    std::filesystem::remove_all(WithSlash(root) + kStagingFolder, ignored);
}

bool HasStaging(const std::string& root) {
    struct stat st;
    return ::lstat((WithSlash(root) + kStagingFolder).c_str(), &st) == 0;
}

// Only the folder part of relativePath decides where things go: "data/a.zip" is written as
// .patch/incoming.zip and unpacked into .patch/tree/data/.
bool StageArchive(const std::string& root, const std::string& relativePath, const void* data,
                  std::size_t size, const std::string& md5, std::uint64_t* budget, std::string* error) {
    if (!PatchFiles::IsSafeRelativePath(relativePath) ||
        PatchFiles::FirstComponent(relativePath) == kStagingFolder)
        return Fail(error, "the archive's name is not a path the patch may write");
    const std::string incoming = std::string(kStagingFolder) + "/" + kIncoming;
    // The tree is made here even if the archive turns out to hold nothing, because CommitVersion
    // fails when it cannot open it.
    if (!PatchFiles::MakeDirectories(root, std::string(kStagingFolder) + "/" + kTree) ||
        !PatchFiles::WriteFile(root, incoming, data, size))
        return Fail(error, "the archive could not be written");
    const std::string incomingPath = WithSlash(root) + incoming;
    // The digest is taken from the file as written, not from data in memory, so it also catches
    // damage done while writing.
    if (!SameMd5(DataCryptor::GenerateMd5FromFile(incomingPath), md5)) {
        PatchFiles::RemoveFile(root, incoming);
        return Fail(error, "the archive's digest differs");
    }
    const std::size_t slash = relativePath.find_last_of("/\\");
    const std::string folder = slash == std::string::npos ? std::string() : relativePath.substr(0, slash + 1);
    std::string why;
    // Passing kStagingFolder as the reserved component keeps an entry like ".patch/complete" out
    // of the tree; Finish would otherwise rename it over the real marker.
    const bool unpacked =
        PatchFiles::ExtractArchiveTo(incomingPath, Tree(root), folder, budget, kStagingFolder, &why);
    // Removed before the result is looked at, so the archive is cleared away after a failure as
    // well.
    PatchFiles::RemoveFile(root, incoming);
    if (!unpacked) return Fail(error, "the archive could not be unpacked: " + why);
    return true;
}

bool CommitVersion(const std::string& root, int version, const StoreVersion& store, std::string* error) {
    const std::string tree = Tree(root);
    std::vector<Staged> staged;
    if (!Walk(tree, "", staged)) {
        Discard(root);
        return Fail(error, "the staged version cannot be read");
    }
    // Step 1: every staged entry must be able to take its place.
    const std::string live = WithSlash(root);
    // All entries are checked before the marker is written, while the whole version can still be
    // refused without a live file having changed.
    for (const Staged& entry : staged) {
        struct stat st;
        if (::lstat((live + entry.path).c_str(), &st) != 0) continue;
        // A live link may give way to a staged file because rename replaces the link itself, not
        // its target. A staged folder needs a real folder, since files will be moved into it.
        const bool fits =
            entry.directory ? S_ISDIR(st.st_mode) : (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode));
        if (!fits) {
            Discard(root);
            return Fail(error, "the patch cannot be placed: " + entry.path + " is in its way");
        }
    }
    SyncUnder(Staging(root));
    // Step 2: from here on the version counts as installed.
    const std::string number = std::to_string(version) + "\n";
    std::string why;
    if (!engine::writeFileAtomically(Staging(root) + kMarker, number.data(), number.size(),
                                     engine::kPrivateFileMode, &why)) {
        Discard(root);
        return Fail(error, "the patch could not be marked complete: " + why);
    }
    // A failure from here on no longer discards anything, as some files may already have been
    // moved.
    return Finish(root, version, store, error);
}

int Recover(const std::string& root, const StoreVersion& store) {
    const std::string staging = WithSlash(root) + kStagingFolder;
    struct stat st;
    if (::lstat(staging.c_str(), &st) != 0) return 0;
    // Zero stands for no usable marker. Each check below that fails leaves it so, and a file or
    // link in the staging folder's place goes straight to being dropped.
    int version = 0;
    if (S_ISDIR(st.st_mode)) {
        const std::string marker = Staging(root) + kMarker;
        // Below 32 bytes the whole marker fits the buffer, whose last byte stays zero and ends the
        // text for strtol.
        if (::lstat(marker.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 && st.st_size < 32) {
            std::FILE* file = std::fopen(marker.c_str(), "rb");
            char text[32] = {0};
            if (file != nullptr) {
                const std::size_t n = std::fread(text, 1, sizeof text - 1, file);
                std::fclose(file);
                char* end = nullptr;
                const long parsed = std::strtol(text, &end, 10);
                // "42" with its newline gives 42; without it, or with 0, -3 or 1000000000 as the
                // number, version stays 0. The upper bound keeps the cast to int in range.
                if (n > 0 && end != text && *end == '\n' && parsed > 0 && parsed < 1000000000L)
                    version = static_cast<int>(parsed);
            }
        }
    }
    if (version == 0) {
        engine::logWarning("patch: an unfinished patch was found and dropped; the previous version stays");
        Discard(root);
        return -1;
    }
    std::string error;
    // On failure the staging and marker are kept, so the next start tries again; the caller gets
    // 0, as when nothing is staged.
    if (!Finish(root, version, store, &error)) {
        engine::logWarning("patch: version %d could not be finished yet: %s", version, error.c_str());
        return 0;
    }
    engine::log("patch: version %d, interrupted while it was put in place, is now complete", version);
    return version;
}

}  // namespace PatchInstaller
