// Writing patch files under the writable directory without ever leaving it.
//
// A patch names its files by paths relative to the writable directory (the patch list's names, and
// the entries of the archives). Such a path is accepted only when it is relative, not empty, and has
// no "." or ".." component, with "/" and "\" both taken as separators. Writing then walks the path
// from the root: a component that exists must be a real directory (a symbolic link is refused), a
// missing one is made (mode 0777 under the process's umask), and the file is opened without following
// a link. So neither a hostile name nor a link placed in the tree can make a write land elsewhere.
//
// Any thread (no engine state); one patch at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace PatchFiles {

// The longest entry name an archive may hold.
constexpr std::size_t kMaxEntryName = 512;
// The size of the chunks an archive entry is copied in.
constexpr std::size_t kCopyChunk = 8192;

// True when path may be written under a root (see above). A trailing "/" (a directory) is allowed.
bool IsSafeRelativePath(const std::string& path);

// Makes root + relative as a directory, each missing level in turn. False when the path is unsafe, a
// level is a link or a file, or a level cannot be made.
bool MakeDirectories(const std::string& root, const std::string& relative);

// Writes the bytes to root + relative (replacing an older file), making the missing folders first.
bool WriteFile(const std::string& root, const std::string& relative, const void* data, std::size_t size);

// Removes root + relative when it is a regular file; true when it was removed.
bool RemoveFile(const std::string& root, const std::string& relative);

// Unpacks the archive at root + archive into the archive's own folder. Directory entries are made;
// a file entry's folders are made when missing; entries whose names are not safe relative paths are
// not written (logged). Any other failure (unreadable archive or entry, a name longer than
// kMaxEntryName, a folder or file that cannot be made) ends with false. On success the archive is
// deleted. *error (when given) receives the reason of a failure.
bool ExtractArchive(const std::string& root, const std::string& archive, std::string* error = nullptr);

// The same unpacking from the archive file at archivePath (used as given) into root + folder (folder a
// safe relative path ending in "/", or ""), keeping the archive. With a budget, the bytes written may
// not pass *budget (an entry's announced size is checked before it is opened, the bytes themselves as
// they are copied): past it the unpacking fails; *budget is lowered by what was written. skipTop, when
// not empty, is a first path component that no entry may write under (skipped like an unsafe name).
bool ExtractArchiveTo(const std::string& archivePath, const std::string& root, const std::string& folder,
                      std::uint64_t* budget, const std::string& skipTop, std::string* error = nullptr);

// The first component of a relative path ("" for none).
std::string FirstComponent(const std::string& path);

}  // namespace PatchFiles
