// PNG reading and writing for engine::Image (libpng). Pictures in memory are premultiplied; PNG files
// are straight (not premultiplied) 8-bit RGBA.
#pragma once

#include <string>
#include <vector>

#include "Engine/Base/Image.h"

namespace engine {

// Decodes a PNG of any colour type and bit depth. False (image left empty) when the bytes are not a
// readable PNG; `error` receives libpng's reason when given.
bool decodePng(const std::vector<unsigned char>& bytes, Image& out, std::string* error = nullptr);
// Encodes as 8-bit RGBA, compressing once. The same image always gives the same bytes.
bool encodePng(const Image& image, std::vector<unsigned char>& out);
// Whole files, by path as given (no search paths). Failures are logged. A saved file is replaced
// atomically (AtomicFile.h): whatever stops the write, the file holds its old content or the new one.
bool loadPngFile(const std::string& path, Image& out);
bool savePngFile(const Image& image, const std::string& path);

namespace detail {
// encodePng's bytes as libpng's own writer gives them (encodePng gives the same bytes, faster).
bool encodePngWithLibpng(const Image& image, std::vector<unsigned char>& out);
}  // namespace detail

}  // namespace engine
