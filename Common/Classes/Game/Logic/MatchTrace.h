// An append-only trace file of the match in the writable directory ("status.txt", "tribute.txt").
//
// The file is bounded: a block that would take it past its size limit starts the file over, so a long
// session never fills the storage; the block counter keeps counting. Nothing is written when the file
// cannot be opened (no writable directory, a read-only folder), and nothing but a regular file is ever
// written: a symbolic link, a pipe or a device planted under the trace's name is refused and left as it
// is, with one warning that names it.
//
// GL thread only.
#pragma once

#include <cstddef>
#include <string>

class MatchTrace {
public:
    MatchTrace(std::string fileName, std::size_t maxBytes)
        : m_fileName(std::move(fileName)), m_maxBytes(maxBytes) {}

    // Appends the block (starting the file over first when it would not fit); false when nothing was
    // written.
    bool Append(const std::string& block);
    // The number the next block carries (from 1, for the life of the object).
    int NextIndex() { return ++m_counter; }

    const std::string& GetFileName() const { return m_fileName; }
    std::size_t GetMaxBytes() const { return m_maxBytes; }
    // The file's full path; "" without a writable directory.
    std::string FullPath() const;

private:
    std::string m_fileName;
    std::size_t m_maxBytes;
    int m_counter = 0;
    bool m_warned = false;
};
