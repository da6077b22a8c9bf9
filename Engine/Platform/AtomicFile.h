// Replacing a file so that readers see its old content or its new one, never a mix or an empty file, and
// appending to a trace file, neither of them ever through a link or into anything but a regular file.
//
// The data goes to a temporary file in the same folder, named "<path>.tmp.<unique>" and created
// exclusively (a file or link already there under that name is never opened, let alone followed). Every
// write is checked, the file is synced and closed (both checked too), then renamed over path, and the
// folder is synced so the rename lasts. On any failure the temporary file is removed, path keeps what it
// held and the result says why. A symbolic link at path is replaced itself, never written through.
// Any thread.
#pragma once

#include <cstddef>
#include <string>

namespace engine {

// Permission bits of a replaced file (the umask applies): private to the user, or readable by all.
constexpr unsigned kPrivateFileMode = 0600;
constexpr unsigned kSharedFileMode = 0666;

// path is used as given (relative to the current folder when relative). error, when given, receives
// "<what failed>: <system message>" on failure.
bool writeFileAtomically(const std::string& path, const void* data, std::size_t size, unsigned mode,
                         std::string* error = nullptr);

// Appends the bytes to the regular file at path (made when missing), starting the file over first when
// it would grow past maxSize (0: no limit). Anything at path but a regular file (a symbolic link, dangling
// or not, a named pipe, a device, a folder) is refused and left as it is: the file is opened without
// following a link and without waiting on a pipe, so what is planted in a writable folder never makes
// an append land elsewhere or hang.
bool appendToFile(const std::string& path, const void* data, std::size_t size, std::size_t maxSize,
                  unsigned mode, std::string* error = nullptr);

// What stands at path when it is not a regular file ("a symbolic link", "a named pipe", "a device", "a
// folder", "a socket"); "" for a regular file or nothing at all.
std::string describeNonRegularFile(const std::string& path);

}  // namespace engine
