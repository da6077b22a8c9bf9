// The game's file helpers over the engine's file utilities: paths in the writable directory, whole-file
// reads and the search-path list. Holds no state.
#pragma once

#include <string>

#include "Common/Classes/Util/Singleton.h"

class FileUtils : public Singleton<FileUtils> {
public:
    void Initialize() override {}
    void Destroy() override {}

    // The writable directory followed directly (no separator added) by the first search path and the
    // name; with no search paths, the writable directory alone. When mustExist is set and no file of
    // that name exists, the empty string.
    std::string WritableFullPathForFilename(std::string name, bool mustExist);

    // The whole file, in a buffer allocated with new[] (free with delete[]); *size receives its size.
    // Null and size 0 when the file cannot be read (or is empty).
    unsigned char* GetFileData(std::string name, std::string mode, unsigned long* size);

    // Empties the engine's search-path list.
    void ClearSubPath();

private:
    friend class Singleton<FileUtils>;
    FileUtils() = default;
};
