// The tour's images: a frame written as an 8-bit RGBA PNG file in one pass, at libpng's fast setting
// (the images are looked at and compared, not shipped; they decode like any other PNG).
#pragma once

#include <string>

#include "Engine/Base/Image.h"

namespace screen_tour {

// False with libpng's reason when the file cannot be written.
bool WriteImage(const engine::Image& image, const std::string& path, std::string* error);

}  // namespace screen_tour
