#include "Common/Classes/Game/Logic/MatchTrace.h"

#include <cstdio>

#include "Engine/Platform/FileUtils.h"

std::string MatchTrace::FullPath() const {
    const std::string& folder = engine::FileUtils::getInstance().getWritablePath();
    return folder.empty() ? std::string() : folder + m_fileName;
}

bool MatchTrace::Append(const std::string& block) {
    const std::string path = FullPath();
    if (path.empty() || block.size() > m_maxBytes) return false;
    std::FILE* file = std::fopen(path.c_str(), "ab");
    if (file == nullptr) return false;
    long size = 0;
    if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
    if (size < 0 || static_cast<std::size_t>(size) + block.size() > m_maxBytes) {
        std::fclose(file);
        file = std::fopen(path.c_str(), "wb");
        if (file == nullptr) return false;
    }
    const bool written = std::fwrite(block.data(), 1, block.size(), file) == block.size();
    std::fclose(file);
    return written;
}
