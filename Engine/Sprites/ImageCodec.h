// PNG reading and writing for engine::Image (libpng). Pictures in memory are premultiplied; PNG files
// are straight (not premultiplied) 8-bit RGBA.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Engine/Base/Image.h"

namespace engine {

// Decodes a PNG of any colour type and bit depth. False (image left empty) when the bytes are not a
// readable PNG; `error` receives libpng's reason when given.
bool decodePng(const std::vector<unsigned char>& bytes, Image& out, std::string* error = nullptr);
// Decodes only the rows [first, last) of each band (sorted, apart from each other, inside the picture),
// each band into its own picture, the pixels as decodePng gives them. The file is read a row at a time and
// the rows of no band are not kept, so a few bands of a large picture never take the memory of the whole.
// This is done for plain PNGs only: 8-bit RGB or RGBA, not interlaced, with no chunk that changes the
// colours or adds transparency (an sRGB chunk is plain; every shipped picture is). False with *plain false
// (nothing logged) for any other PNG, to be decoded whole; false with *plain true and libpng's reason in
// `error` when a plain file is damaged.
bool decodePngRows(const std::vector<unsigned char>& bytes, const std::vector<std::pair<int, int>>& bands,
                   std::vector<Image>& out, bool* plain, std::string* error = nullptr);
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
