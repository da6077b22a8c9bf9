/*
 * Builds the two things a native web view needs from the game: a local page's address and its
 * rectangle in frame pixels. The functions keep no state and can be called in any order.
 */
#include "Common/Classes/Game/UI/Login/WebPages.h"

#include "Common/Classes/Util/Formatting.h"
#include "Engine/Platform/FileUtils.h"
#include "Engine/Scene/Director.h"

namespace {

constexpr const char* kPackagePrefix = "assets/";
constexpr const char* kPackageUrl = "file:///android_asset/";

}  // namespace

namespace WebPages {

std::string LocalFileName(const std::string& baseName, const std::string& languageCode,
                          const std::string& extension) {
    const std::string language = languageCode.empty() ? std::string("eng") : languageCode;
    return FormatString("%s_%s.%s", baseName.c_str(), language.c_str(), extension.c_str());
}

std::string LocalPageUrl(const std::string& folder, const std::string& fileName) {
    const std::string path = folder + fileName;
    const std::string full = engine::FileUtils::getInstance().fullPathForFilename(path);
    if (full.empty() || full.compare(0, 7, kPackagePrefix) == 0) return kPackageUrl + path;
    // An absolute path begins with its own "/": "file://" + "/..." has the three slashes of a local file.
    if (engine::FileUtils::isAbsolutePath(full)) return "file://" + full;
    return "file:///" + full;
}

PixelRect ScreenRect(float x, float top, float width, float height) {
    const engine::Director& director = engine::Director::getInstance();
    const engine::Size frame = director.getFrameSize();
    const engine::Size window = director.getWinSize();
    // Each axis has its own factor, so a frame of another shape stretches the rectangle with it. A
    // window size of zero gives factor 1 instead of a division by zero.
    const float sx = window.width > 0.0f ? frame.width / window.width : 1.0f;
    const float sy = window.height > 0.0f ? frame.height / window.height : 1.0f;
    PixelRect rect;
    rect.x = x * sx;
    rect.y = top * sy;
    rect.width = width * sx;
    rect.height = height * sy;
    rect.frameWidth = frame.width;
    rect.frameHeight = frame.height;
    return rect;
}

}  // namespace WebPages
