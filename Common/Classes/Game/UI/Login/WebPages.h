// What the web-page screens (the terms popup, the help pages) share: the local page's file name and
// address, and the page's rectangle on the screen.
//
//   file name   "%s_%s.%s" of the base name, the language code ("eng" when none is chosen) and the
//               extension, e.g. "terms_of_service_eng.html"
//   address     the folder and the file name resolved to a full path: a file inside the app package
//               ("assets/..." on a phone) is "file:///android_asset/" + the unresolved path; any other
//               is "file://" + the full (absolute) path, three slashes in all; a file that cannot be found
//               is looked for in the package as well.
//   rectangle   design points measured from the top-left corner of the window, scaled to the GL view's
//               frame: x × sx, y × sy, width × sx, height × sy with sx = frame width / window width and
//               sy = frame height / window height.
// GL thread only.
#pragma once

#include <string>

namespace WebPages {

std::string LocalFileName(const std::string& baseName, const std::string& languageCode,
                          const std::string& extension);
// The address of a local page (folder + file name; see above).
std::string LocalPageUrl(const std::string& folder, const std::string& fileName);

struct PixelRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float frameWidth = 0.0f;  // the GL view's frame size in pixels
    float frameHeight = 0.0f;
};
// The rectangle of design points (x, y from the top-left corner) on the GL view's frame.
PixelRect ScreenRect(float x, float top, float width, float height);

}  // namespace WebPages
