// The layout documents read so far, parsed once per file and shared by every tree built from them: a
// popup shown again, or the thirty castles of a board, read and parse their file once. Entries are
// kept by the file's full path; a file that changed on disk since (its size, time or inode differ, as
// after a resource patch) is read again. A file past kMaxLayoutBytes is refused before it is read.
//
// Director::purgeCachedData() empties the cache; trees built from a document keep it while they live.
// GL thread only.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>

#include "Engine/Layout/LayoutDocument.h"
#include "Engine/Platform/FileStamp.h"

namespace engine {

class LayoutCache {
public:
    static LayoutCache& getInstance();

    LayoutCache(const LayoutCache&) = delete;
    LayoutCache& operator=(const LayoutCache&) = delete;

    // The document of the file at fullPath (a path FileUtils resolved), read and parsed on first use.
    // Null with the reason in error (what was wrong, without the file's name) when it cannot be read or
    // is not a valid layout; a failed file is not kept, so the next call tries it again.
    std::shared_ptr<const LayoutDocument> get(const std::string& fullPath, std::string& error);

    void clear();
    std::size_t size() const { return entries_.size(); }
    // How many times a file was read from disk since the cache was made or cleared.
    std::size_t getFileReads() const { return fileReads_; }

private:
    LayoutCache();
    ~LayoutCache() = default;

    struct Entry {
        FileStamp stamp;
        std::shared_ptr<const LayoutDocument> document;
    };

    std::map<std::string, Entry> entries_;
    std::size_t fileReads_ = 0;
};

}  // namespace engine
