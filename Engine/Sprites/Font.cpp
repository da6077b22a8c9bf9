#include "Engine/Sprites/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <cstring>

#include "Engine/Base/Log.h"
#include "Engine/Base/Thread.h"
#include "Engine/Platform/FileUtils.h"

namespace engine {

namespace {

// One FreeType library for the process, made on first use and kept (faces may outlive main).
FT_Library library() {
    static FT_Library lib = [] {
        FT_Library made = nullptr;
        if (FT_Init_FreeType(&made) != 0) {
            logError("FontCache: FreeType cannot be initialised");
            return static_cast<FT_Library>(nullptr);
        }
        return made;
    }();
    return lib;
}

bool endsWithTtf(const std::string& name) {
    if (name.size() < 4) return false;
    std::string tail = name.substr(name.size() - 4);
    for (char& c : tail)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return tail == ".ttf" || tail == ".otf";
}

// System font names of the faces that are shipped under another name with the same metrics.
const char* shippedFaceFor(const std::string& name) {
    static const std::map<std::string, const char*> aliases = {
        {"Helvetica", "common/Font/Helvetica.ttf"},
        {"Arial", "common/Font/Helvetica.ttf"},
        {"ArialMT", "common/Font/Helvetica.ttf"},
        {"sans-serif", "common/Font/Helvetica.ttf"},
        {"Helvetica-Bold", "common/Font/Helvetica-Bold.ttf"},
        {"Arial-BoldMT", "common/Font/Helvetica-Bold.ttf"},
        {"Arial-Bold", "common/Font/Helvetica-Bold.ttf"},
        {"Arial Bold", "common/Font/Helvetica-Bold.ttf"},
        // The phones' bold Korean face of the login forms' edit boxes: the bold face stands in for it.
        {"NanumGothicBold", "common/Font/Helvetica-Bold.ttf"},
    };
    const auto it = aliases.find(name);
    return it == aliases.end() ? nullptr : it->second;
}

}  // namespace

// FontFace.

std::shared_ptr<FontFace> FontFace::load(const std::string& path) {
    FT_Library lib = library();
    if (!lib) return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Face(lib, path.c_str(), 0, &face) != 0) return nullptr;
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
        FT_Done_Face(face);
        return nullptr;
    }
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    std::shared_ptr<FontFace> made(new FontFace());
    made->path_ = path;
    made->face_ = face;
    made->unitsPerEm_ = static_cast<float>(face->units_per_EM);
    made->ascender_ = static_cast<float>(face->ascender);
    made->descender_ = static_cast<float>(face->descender);
    made->lineSpacing_ = static_cast<float>(face->height);
    if (made->lineSpacing_ <= 0) made->lineSpacing_ = made->ascender_ - made->descender_;
    return made;
}

FontFace::~FontFace() {
    rendererData_.reset();  // the renderer's form holds its own reference on the FreeType face
    if (face_) FT_Done_Face(face_);
}

unsigned FontFace::glyphIndex(char32_t codePoint) const {
    if (codePoint < 256) {
        if (latinGlyphs_.empty()) latinGlyphs_.assign(256, -1);
        int& index = latinGlyphs_[codePoint];
        if (index < 0) index = static_cast<int>(FT_Get_Char_Index(face_, static_cast<FT_ULong>(codePoint)));
        return static_cast<unsigned>(index);
    }
    const auto it = glyphs_.find(codePoint);
    if (it != glyphs_.end()) return it->second;
    const unsigned index = FT_Get_Char_Index(face_, static_cast<FT_ULong>(codePoint));
    glyphs_.emplace(codePoint, index);
    return index;
}

float FontFace::advance(unsigned glyph, float size) const {
    if (glyph >= static_cast<unsigned>(face_->num_glyphs)) return 0;
    if (advances_.empty()) advances_.assign(static_cast<std::size_t>(face_->num_glyphs), -1.0f);
    float& units = advances_[glyph];
    if (units < 0) {
        FT_Fixed read = 0;
        if (FT_Get_Advance(face_, glyph, FT_LOAD_NO_SCALE, &read) != 0) read = 0;
        units = static_cast<float>(read);
    }
    return units * size / unitsPerEm_;
}

FontFace::SizedLatin& FontFace::latinAt(float size) const {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &size, sizeof bits);
    for (auto& sized : sizedLatin_)
        if (sized.first == bits) return *sized.second;
    auto table = std::make_unique<SizedLatin>();
    table->fill(SizedGlyph{kUnknownGlyph, 0.0f});
    sizedLatin_.emplace_back(bits, std::move(table));
    return *sizedLatin_.back().second;
}

// FontCache.

FontCache& FontCache::getInstance() {
    static FontCache* instance = new FontCache();  // never destroyed: labels may outlive main
    return *instance;
}

std::shared_ptr<FontFace> FontCache::loadByPath(const std::string& fullPath) {
    const auto it = faces_.find(fullPath);
    if (it != faces_.end()) return it->second;
    std::shared_ptr<FontFace> face = FontFace::load(fullPath);
    faces_.emplace(fullPath, face);
    return face;
}

std::shared_ptr<FontFace> FontCache::faceForFile(const std::string& file) {
    ENGINE_ASSERT_GL_THREAD();
    const auto known = byName_.find("file:" + file);
    if (known != byName_.end()) return known->second;
    std::shared_ptr<FontFace> face = findFile(file);
    byName_.emplace("file:" + file, face);
    return face;
}

std::shared_ptr<FontFace> FontCache::findFile(const std::string& file) {
    FileUtils& files = FileUtils::getInstance();
    if (file.empty() || !files.isFileExist(file)) {
        if (warned_.insert(file).second) logWarning("FontCache: font file '%s' not found", file.c_str());
        return nullptr;
    }
    std::shared_ptr<FontFace> face = loadByPath(files.fullPathForFilename(file));
    if (!face && warned_.insert(file).second) {
        logWarning("FontCache: font file '%s' is not a readable TrueType font", file.c_str());
    }
    return face;
}

std::string FontCache::fileForSystemFont(const std::string& name) const {
    FileUtils& files = FileUtils::getInstance();
    std::string stem = name;
    if (endsWithTtf(stem)) stem.resize(stem.size() - 4);
    std::string candidates[3];
    if (!stem.empty()) {
        candidates[0] = stem + ".ttf";
        if (stem.find('/') == std::string::npos) candidates[1] = "common/Font/" + stem + ".ttf";
        const std::size_t slash = stem.rfind('/');
        if (const char* shipped = shippedFaceFor(slash == std::string::npos ? stem : stem.substr(slash + 1)))
            candidates[2] = shipped;
    }
    for (const std::string& candidate : candidates) {
        if (!candidate.empty() && files.isFileExist(candidate)) return candidate;
    }
    return "";
}

std::shared_ptr<FontFace> FontCache::faceForSystemFont(const std::string& name) {
    ENGINE_ASSERT_GL_THREAD();
    const auto known = byName_.find("system:" + name);
    if (known != byName_.end()) return known->second;
    std::shared_ptr<FontFace> face = findSystemFont(name);
    byName_.emplace("system:" + name, face);
    return face;
}

std::shared_ptr<FontFace> FontCache::findSystemFont(const std::string& name) {
    const std::string file = fileForSystemFont(name);
    FileUtils& files = FileUtils::getInstance();
    if (!file.empty()) {
        if (std::shared_ptr<FontFace> face = loadByPath(files.fullPathForFilename(file))) return face;
    }
    const bool haveDefault = files.isFileExist(kDefaultFontFile);
    if (warned_.insert("system:" + name).second) {
        if (haveDefault) {
            logWarning("FontCache: no font for the system font name '%s'; using %s", name.c_str(),
                       kDefaultFontFile);
        } else {
            logWarning("FontCache: no font for the system font name '%s', and the default font %s is missing",
                       name.c_str(), kDefaultFontFile);
        }
    }
    if (!haveDefault) return nullptr;
    return loadByPath(files.fullPathForFilename(kDefaultFontFile));
}

void FontCache::reset() {
    faces_.clear();
    byName_.clear();
    warned_.clear();
}

}  // namespace engine
