// Replacing a file so that readers see its old content or its new one, never a mix or an empty file.
//
// The data goes to a temporary file in the same folder, named "<path>.tmp.<unique>" and created
// exclusively (a file or link already there under that name is never opened, let alone followed). Every
// write is checked, the file is synced and closed (both checked too), then renamed over path, and the
// folder is synced so the rename lasts. On any failure the temporary file is removed, path keeps what it
// held and the result says why.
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

}  // namespace engine
