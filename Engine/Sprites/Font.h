// TrueType fonts: faces read with FreeType, found by file or by system font name, and their metrics.
//
// A face is read once per file and shared by every label that uses it. Metrics are unhinted and
// scaled linearly from the font's design units, so a text measures the same at any size and position
// and the renderer draws glyphs exactly where the measurement put them:
//   advance of a glyph   = its horizontal advance (hmtx) * size / unitsPerEm
//   ascender, descender  = the font's (hhea) ascender and descender * size / unitsPerEm
//   line height          = the font's line spacing (ascender - descender + line gap) * size / unitsPerEm
// No kerning is applied.
//
// Names. A TrueType label names a file ("common/Font/Helvetica-Bold.ttf"), looked up through
// FileUtils; a missing or unreadable file gives no face (a warning, once per file). A system font
// names a font ("Helvetica-Bold", or a path without its extension, "common/Font/Helvetica-Bold"): the
// first of <name>.ttf, common/Font/<name>.ttf and the shipped face the name stands for (Arial and
// Helvetica faces share metrics) that exists; a name that matches none gets the default face,
// common/Font/Helvetica.ttf, with a warning once per name, as a device falls back to its default
// font. GL thread.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

struct FT_FaceRec_;

namespace engine {

class FontFace {
public:
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::string& getPath() const { return path_; }
    FT_FaceRec_* getFTFace() const { return face_; }
    float unitsPerEm() const { return unitsPerEm_; }

    // Glyph index of a code point (0, the font's missing-glyph box, when it has none).
    unsigned glyphIndex(char32_t codePoint) const;
    // In points at the given size (see the file comment).
    float advance(unsigned glyph, float size) const;
    float ascender(float size) const { return ascender_ * size / unitsPerEm_; }
    float descender(float size) const { return descender_ * size / unitsPerEm_; }
    float lineHeight(float size) const { return lineSpacing_ * size / unitsPerEm_; }

    // The glyph index and advance at one size of a code point below 256, as glyphIndex and advance
    // give them; remembered per size, so a layout of a short text asks FreeType and the tables nothing.
    struct SizedGlyph {
        unsigned glyph;
        float advance;
    };
    static constexpr unsigned kUnknownGlyph = ~0u;  // an entry not read yet
    using SizedLatin = std::array<SizedGlyph, 256>;
    SizedLatin& latinAt(float size) const;
    const SizedGlyph& sizedGlyph(SizedLatin& table, char32_t codePoint, float size) const {
        SizedGlyph& entry = table[codePoint];
        if (entry.glyph == kUnknownGlyph) {
            const unsigned glyph = glyphIndex(codePoint);
            entry.advance = advance(glyph, size);
            entry.glyph = glyph;
        }
        return entry;
    }

    // A slot for the renderer's own form of the face; dropped with the face.
    const std::shared_ptr<void>& getRendererData() const { return rendererData_; }
    void setRendererData(std::shared_ptr<void> data) const { rendererData_ = std::move(data); }

    // Reads a face from a file; null when FreeType cannot read it as a scalable font.
    static std::shared_ptr<FontFace> load(const std::string& path);

private:
    FontFace() = default;

    std::string path_;
    FT_FaceRec_* face_ = nullptr;
    float unitsPerEm_ = 1000;
    float ascender_ = 0;
    float descender_ = 0;
    float lineSpacing_ = 0;
    // Looked up on first use: glyph indices by code point (a table for the first 256), and advances in
    // design units by glyph index (negative: not read yet).
    mutable std::vector<int> latinGlyphs_;
    mutable std::map<char32_t, unsigned> glyphs_;
    mutable std::vector<float> advances_;
    mutable std::shared_ptr<void> rendererData_;
    // latinAt's tables by the bits of their size.
    mutable std::vector<std::pair<std::uint32_t, std::unique_ptr<SizedLatin>>> sizedLatin_;
};

class FontCache {
public:
    static FontCache& getInstance();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    static constexpr const char* kDefaultFontFile = "common/Font/Helvetica.ttf";

    // The face of a TrueType file; null (warning once per file) when it is missing or unreadable.
    std::shared_ptr<FontFace> faceForFile(const std::string& file);
    // The face of a system font name (see the file comment); null only when not even the default face
    // can be read.
    std::shared_ptr<FontFace> faceForSystemFont(const std::string& name);
    // The file a system font name resolves to ("" when none exists).
    std::string fileForSystemFont(const std::string& name) const;

    // Forgets every face, every name and every warning (tests, or after the search paths changed);
    // labels that exist keep their faces.
    void reset();

private:
    FontCache() = default;

    std::shared_ptr<FontFace> loadByPath(const std::string& fullPath);
    std::shared_ptr<FontFace> findFile(const std::string& file);
    std::shared_ptr<FontFace> findSystemFont(const std::string& name);

    std::map<std::string, std::shared_ptr<FontFace>> faces_;  // by full path; null for unreadable files
    // Faces by the name they were asked for ("file:" or "system:" first), so a label does not look its
    // font up on disk again.
    std::map<std::string, std::shared_ptr<FontFace>> byName_;
    std::set<std::string> warned_;
};

}  // namespace engine
