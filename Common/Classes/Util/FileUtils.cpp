#include "Common/Classes/Util/FileUtils.h"

#include <cstring>
#include <vector>

#include "Engine/Platform/FileUtils.h"

std::string FileUtils::WritableFullPathForFilename(std::string name, bool mustExist) {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    if (mustExist && !files.isFileExist(name)) return std::string();
    std::string path = files.getWritablePath();
    const std::vector<std::string>& searchPaths = files.getSearchPaths();
    if (!searchPaths.empty()) {
        path += searchPaths.front();
        path += name;
    }
    return path;
}

unsigned char* FileUtils::GetFileData(std::string name, std::string mode, unsigned long* size) {
    std::vector<unsigned char> bytes;
    const char* openMode = mode == "r" ? "r" : "rb";
    if (!engine::FileUtils::getInstance().getFileData(name, openMode, bytes) || bytes.empty()) {
        if (size != nullptr) *size = 0;
        return nullptr;
    }
    unsigned char* buffer = new unsigned char[bytes.size()];
    std::memcpy(buffer, bytes.data(), bytes.size());
    if (size != nullptr) *size = static_cast<unsigned long>(bytes.size());
    return buffer;
}

void FileUtils::ClearSubPath() {
    engine::FileUtils::getInstance().setSearchPaths({});
}
