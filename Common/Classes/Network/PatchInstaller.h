// Installing a resource version whole or not at all.
//
// A version's archives are each written into the staging folder (kStagingFolder under the writable
// root), checked against their digest and unpacked there, into a tree that mirrors the root. Nothing
// of the live files changes while a version is staged: a damaged archive, a failed download or a kill
// leaves the files as the previous version had them. Once every archive of the version is staged,
// CommitVersion makes it live:
//
//   1. the staged tree is checked against the live one (no staged file may land on a folder or a special
//      file, no staged folder on a file or a link), and flushed to the disk;
//   2. the marker file "complete" (the version's number) is written atomically: from here on the
//      version counts as installed;
//   3. every staged file is renamed into its place (each rename replaces one file at once);
//   4. the version is stored ("res_ver", by the caller's function);
//   5. the staging folder is removed.
//
// A kill at any point leaves either no marker (the live files are the previous version's; Recover
// drops the staging folder) or the marker (Recover does steps 3-5 for what is left). So once Recover has
// run, as the start of the next run does before anything reads a patched file, the files and "res_ver"
// are the previous version or the new one, never a mixture.
//
// Any thread, one installation at a time; touches no engine state except through the given function.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace PatchInstaller {

// The staging folder under the writable root; no patch may write under it.
constexpr const char* kStagingFolder = ".patch";

// Stores the installed version; false when it could not be stored.
using StoreVersion = std::function<bool(int version)>;

// Drops whatever is staged (a version that failed, or one started anew).
void Discard(const std::string& root);

// Stages one archive: its bytes are written to the staging folder, their MD5 digest is compared with
// md5 (SameMd5), the archive is unpacked into the staged tree under its own folder (relativePath's
// folder) within *budget expanded bytes (lowered by what it wrote), and removed. False, with the reason,
// when any step fails; what the failed archive staged is overwritten by its next attempt or dropped with
// the version.
bool StageArchive(const std::string& root, const std::string& relativePath, const void* data,
                  std::size_t size, const std::string& md5, std::uint64_t* budget, std::string* error);

// Makes the staged version live (steps 1-5 above). False, with the reason, when the staged tree cannot
// be placed (nothing of it is live then, and the staging is dropped), or when a step after the marker
// failed (Recover finishes it).
bool CommitVersion(const std::string& root, int version, const StoreVersion& store, std::string* error);

// At start-up: finishes a version whose marker is there (returns its number), drops a staging without
// one (returns -1), or finds nothing staged (returns 0).
int Recover(const std::string& root, const StoreVersion& store);

// True when the staging folder exists under the root (tests, progress).
bool HasStaging(const std::string& root);

}  // namespace PatchInstaller
