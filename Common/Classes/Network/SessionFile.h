// The saved session in protected form: a short record enciphered with AES-256-GCM under a key of the
// installation's own, made at random on first use and kept beside the session file (path + ".key").
//
// Both files are replaced atomically with mode 0600 (Engine/Platform/AtomicFile.h). The session file is
//   4 bytes  "MVS1"
//   12 bytes the nonce (random for each save)
//   16 bytes the authentication tag
//   the enciphered record
// A file that is missing, cut, altered, written under another key or of another form reads as no
// session; nothing about it is kept in the clear and no key is built in. Any thread (files only).
#pragma once

#include <cstddef>
#include <string>

namespace SessionFile {

// The key file of a session file.
std::string KeyPath(const std::string& path);

// Enciphers record under the key kept at KeyPath(path), making the key first when there is none (or
// it is not a key), and replaces the session file. False with *error set when a file cannot be written.
bool Save(const std::string& path, const std::string& record, std::string* error = nullptr);

// Deciphers the session file into record: false (record untouched) when there is no usable session, or
// when the record is longer than maxLength.
bool Load(const std::string& path, std::string& record, std::size_t maxLength);

// Deletes the session file when it exists (the key stays for the next session).
void Remove(const std::string& path);

}  // namespace SessionFile
