/*
 * Appends text blocks to a size-bounded file in the writable directory.
 */
#include "Common/Classes/Game/Logic/MatchTrace.h"

#include "Engine/Base/Log.h"
#include "Engine/Platform/AtomicFile.h"
#include "Engine/Platform/FileUtils.h"

std::string MatchTrace::FullPath() const {
    const std::string& folder = engine::FileUtils::getInstance().getWritablePath();
    // The name is joined without a separator, so the writable path has to end with one.
    return folder.empty() ? std::string() : folder + m_fileName;
}

bool MatchTrace::Append(const std::string& block) {
    const std::string path = FullPath();
    // A block above the whole limit would not fit even a fresh file, so it is refused, without a
    // warning.
    if (path.empty() || block.size() > m_maxBytes) return false;
    std::string error;
    if (engine::appendToFile(path, block.data(), block.size(), m_maxBytes, engine::kSharedFileMode, &error)) {
        m_warned = false;
        return true;
    }
    // Once until it can be written again: a trace is appended to every turn.
    if (!m_warned) engine::logWarning("match trace: %s", error.c_str());
    m_warned = true;
    return false;
}
