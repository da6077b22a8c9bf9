#include "Engine/Layout/LayoutCache.h"

#include <vector>

#include "Engine/Base/Thread.h"
#include "Engine/Platform/FileUtils.h"
#include "Engine/Scene/Director.h"

namespace engine {

LayoutCache& LayoutCache::getInstance() {
    static LayoutCache* instance = new LayoutCache();  // never destroyed: documents may outlive main
    return *instance;
}

LayoutCache::LayoutCache() {
    Director::getInstance().addPurgeHandler([] { LayoutCache::getInstance().clear(); });
}

void LayoutCache::clear() {
    entries_.clear();
    fileReads_ = 0;
}

std::shared_ptr<const LayoutDocument> LayoutCache::get(const std::string& fullPath, std::string& error) {
    ENGINE_ASSERT_GL_THREAD();
    error.clear();
    FileStamp stamp;
    std::string why;
    if (!readFileStamp(fullPath, &stamp, &why)) {
        error = "the layout file cannot be read (" + why + ")";
        entries_.erase(fullPath);
        return nullptr;
    }
    auto it = entries_.find(fullPath);
    if (it != entries_.end()) {
        if (it->second.stamp == stamp) return it->second.document;
        entries_.erase(it);
    }
    error = layoutSizeError(static_cast<std::size_t>(stamp.size));
    if (!error.empty()) return nullptr;
    std::vector<unsigned char> bytes;
    ++fileReads_;
    if (!FileUtils::getInstance().getFileData(fullPath, "rb", bytes)) {
        error = "the layout file cannot be read";
        return nullptr;
    }
    auto document = std::make_shared<LayoutDocument>();
    if (!parseLayoutDocument(reinterpret_cast<const char*>(bytes.data()), bytes.size(), *document, error))
        return nullptr;
    entries_[fullPath] = Entry{stamp, document};
    return document;
}

}  // namespace engine
