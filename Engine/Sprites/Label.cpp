/*
 * Turns a string and a font choice into positioned glyphs and a content size for a text label. The
 * create functions go through make, which loads the font and then runs updateContentSize; setters
 * that affect the layout run it again, so fonts must be loaded before it is called. The layout
 * decodes the text, breaks it into lines, then aligns the lines inside the box and stores the
 * glyphs. Parsed bitmap fonts sit in a cache shared by the labels, and the layout's working
 * buffers are shared by the layouts of one thread.
 */
#include "Engine/Sprites/Label.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>

#include "Engine/Base/Log.h"
#include "Engine/Platform/FileUtils.h"
#include "Engine/Sprites/Font.h"

namespace engine {

namespace {

// Parsed bitmap fonts by full path; null for a file that could not be read (so it warns once). Shared
// pointers, so a cleared cache leaves existing labels their font.
std::map<std::string, std::shared_ptr<const Label::BitmapFont>>& fontCache() {
    // The map is allocated once and never deleted, so it stays usable while other static objects
    // are destroyed at exit.
    static auto* cache = new std::map<std::string, std::shared_ptr<const Label::BitmapFont>>();
    return *cache;
}

// Reads key=value pairs of one line of the text .fnt format ("char id=65 x=0 ... xadvance=12").
bool readField(const std::string& line, const char* key, long& out) {
    // The leading space makes the key match as a whole word, so "x" is not found inside "max=".
    // The line gets the same space in front so that a key at its very start matches too.
    std::string pattern = std::string(" ") + key + "=";
    std::size_t at = (" " + line).find(pattern);
    if (at == std::string::npos) return false;
    // The position was found in the padded copy, one further along than in the line, hence the -1.
    // In "char id=65" the pattern " id=" is found at 5, and 5 + 4 - 1 = 8 is the index of the '6'.
    const char* start = line.c_str() + at + pattern.size() - 1;
    char* end = nullptr;
    long v = std::strtol(start, &end, 10);
    if (end == start) return false;
    out = v;
    return true;
}

// A quoted or bare string field (page id=0 file="digits.png").
bool readStringField(const std::string& line, const char* key, std::string& out) {
    // Same matching as readField. A quoted value may contain spaces, a bare one ends at the next
    // space, and an unclosed quote or an empty value counts as not found.
    std::string pattern = std::string(" ") + key + "=";
    std::size_t at = (" " + line).find(pattern);
    if (at == std::string::npos) return false;
    std::size_t from = at + pattern.size() - 1;
    if (from < line.size() && line[from] == '"') {
        const std::size_t close = line.find('"', from + 1);
        if (close == std::string::npos) return false;
        out = line.substr(from + 1, close - from - 1);
    } else {
        const std::size_t stop = line.find(' ', from);
        out = line.substr(from, stop == std::string::npos ? std::string::npos : stop - from);
    }
    return !out.empty();
}

// Lines are recognised by their first word and may come in any order; others are skipped. Only a
// positive lineHeight is required: without it the result is null, even if glyphs were read.
// `folder` is put in front of the page's file name, so it must be empty or end in a slash.
std::unique_ptr<Label::BitmapFont> parseFnt(const std::string& text, const std::string& folder) {
    auto font = std::make_unique<Label::BitmapFont>();
    std::istringstream in(text);
    std::string line;
    bool haveCommon = false;
    while (std::getline(in, line)) {
        // getline leaves the '\r' of a CRLF file on the line, where it would become part of a bare
        // string value at the end.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("common ", 0) == 0) {
            long h = 0;
            if (readField(line, "lineHeight", h) && h > 0) {
                font->lineHeight = static_cast<float>(h);
                haveCommon = true;
            }
        } else if (line.rfind("page ", 0) == 0) {
            long id = -1;
            std::string file;
            // Only the first page is drawn; its path must stay inside the font's folder.
            if (readField(line, "id", id) && id == 0 && readStringField(line, "file", file) &&
                file.find("..") == std::string::npos && file[0] != '/') {
                font->pageFile = folder + file;
            }
        } else if (line.rfind("char ", 0) == 0) {
            long id = 0, advance = 0;
            // A glyph without an id or an advance is left out; the other fields stay 0 when
            // absent. The space in the "char " prefix keeps a "chars count=..." line from landing
            // here. When an id appears twice, the later line wins.
            if (readField(line, "id", id) && readField(line, "xadvance", advance) && id >= 0 &&
                id <= 0x10ffff) {
                Label::BitmapGlyph glyph;
                long v = 0;
                if (readField(line, "x", v)) glyph.x = static_cast<float>(v);
                if (readField(line, "y", v)) glyph.y = static_cast<float>(v);
                if (readField(line, "width", v) && v > 0) glyph.width = static_cast<float>(v);
                if (readField(line, "height", v) && v > 0) glyph.height = static_cast<float>(v);
                if (readField(line, "xoffset", v)) glyph.xOffset = static_cast<float>(v);
                if (readField(line, "yoffset", v)) glyph.yOffset = static_cast<float>(v);
                glyph.advance = static_cast<float>(advance);
                font->glyphs[static_cast<char32_t>(id)] = glyph;
            }
        }
    }
    if (!haveCommon) return nullptr;
    return font;
}

// The characters at which a line may wrap; 0x3000 is the ideographic space. A no-break space is
// not among them, so it holds its neighbours together as one word. Newlines are handled by the
// layout itself.
bool isSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000;
}

}  // namespace

// The order matters: the layout reads the text, font, size, dimensions and alignments, so
// updateContentSize comes after all of them are set. The label is returned autoreleased, so a
// caller that wants to keep it must retain it or give it an owner.
Label* Label::make(Kind kind, const std::string& text, const std::string& font, float size,
                   const Size& dimensions, TextHAlignment h, TextVAlignment v) {
    auto* label = new Label();
    label->init();
    label->kind_ = kind;
    label->text_ = text;
    label->fontName_ = font;
    label->fontSize_ = size > 0 && std::isfinite(size) ? size : 0;
    label->dimensions_ = dimensions;
    label->hAlignment_ = h;
    label->vAlignment_ = v;
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    if (kind == Kind::BMFont) label->loadBitmapFont();
    label->loadFace();
    label->updateContentSize();
    label->autorelease();
    return label;
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    return make(Kind::TTF, text, fontFile, fontSize, dimensions, hAlignment, vAlignment);
}

Label* Label::createWithBMFont(const std::string& text, const std::string& fntFile, TextHAlignment hAlignment,
                               float maxLineWidth) {
    Label* label = make(Kind::BMFont, text, fntFile, 0, Size(), hAlignment, TextVAlignment::Top);
    // make has already laid the text out without wrapping; this lays it out again with the wrap
    // width.
    label->setMaxLineWidth(maxLineWidth);
    return label;
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment,
                                   TextVAlignment vAlignment) {
    return make(Kind::System, text, fontName, fontSize, dimensions, hAlignment, vAlignment);
}

void Label::loadBitmapFont() {
    bitmapFont_.reset();
    if (fontName_.empty()) {
        logWarning("Label: bitmap font without a file name");
        return;
    }
    FileUtils& files = FileUtils::getInstance();
    // The cache key is the full path when the file exists, so different names for one file share
    // an entry. A file that is not found is entered under the name as given.
    std::string key = files.isFileExist(fontName_) ? files.fullPathForFilename(fontName_) : fontName_;
    auto& cache = fontCache();
    auto it = cache.find(key);
    if (it == cache.end()) {
        std::shared_ptr<const BitmapFont> font;
        if (!files.isFileExist(key)) {
            logWarning("Label: bitmap font '%s' not found", fontName_.c_str());
        } else {
            const std::size_t slash = fontName_.rfind('/');
            // The folder comes from the name as given, not from the full path: "fonts/digits.fnt"
            // with the page "digits.png" gives "fonts/digits.png".
            const std::string folder = slash == std::string::npos ? "" : fontName_.substr(0, slash + 1);
            font = parseFnt(files.getStringFromFile(key), folder);
            if (!font)
                logWarning("Label: bitmap font '%s' is malformed (no common lineHeight)", fontName_.c_str());
        }
        // A null font is stored as well, which is what keeps the next label of that font from
        // reading the file and warning again.
        it = cache.emplace(key, std::move(font)).first;
    }
    bitmapFont_ = it->second;
}

// A bitmap font label ends up with no face, and updateContentSize relies on that to choose the
// bitmap metrics. The old face is dropped first so that a failed load cannot leave it in use.
void Label::loadFace() {
    face_.reset();
    if (kind_ == Kind::TTF) {
        face_ = FontCache::getInstance().faceForFile(fontName_);
    } else if (kind_ == Kind::System) {
        face_ = FontCache::getInstance().faceForSystemFont(fontName_);
    }
}

bool Label::isFontMissing() const {
    return kind_ == Kind::BMFont ? bitmapFont_ == nullptr : face_ == nullptr;
}

void Label::clearBitmapFontCache() {
    fontCache().clear();
}

namespace {

// The working buffers of a layout, kept from one layout to the next so that laying out a changed text
// allocates nothing once they have grown: the decoded text, the glyphs placed so far (line after line),
// the lines (a range of those glyphs and their width), the run being measured and the spaces waiting for
// the next word.
struct LayoutScratch {
    // In `run` and `spaces` x counts from the start of that run; in `placed` it counts from the
    // left edge of the line, before alignment.
    struct Placed {
        unsigned glyph;
        float x;
    };
    // Glyphs [begin, end) of `placed`. An empty line has begin == end and width 0 but still takes
    // up a line's height.
    struct Line {
        std::size_t begin;
        std::size_t end;
        float width;
    };
    std::vector<char32_t> text;
    std::vector<Placed> placed;
    std::vector<Line> lines;
    std::vector<Placed> run;
    std::vector<Placed> spaces;
};

LayoutScratch& layoutScratch() {
    // One set of buffers per thread, so a layout must not start another on the same thread while
    // it is still using them.
    static thread_local LayoutScratch scratch;
    return scratch;
}

void decodeUtf8Into(const std::string& text, std::vector<char32_t>& out) {
    out.clear();
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    // Each code point takes at least one byte, so n entries are enough.
    out.reserve(n);
    // The smallest code point that needs 0, 1, 2 or 3 extra bytes. Anything below it was encoded
    // longer than necessary and is rejected.
    static const char32_t minimum[4] = {0, 0x80, 0x800, 0x10000};
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        // The lead byte's top bits give the number of continuation bytes; 0 marks a byte that
        // cannot start a sequence. For 0xC3 0xA9, extra is 1, the mask 0x3f >> 1 leaves 3, and (3
        // << 6) | 0x29 gives 0xE9.
        const int extra = (c & 0xe0) == 0xc0 ? 1 : (c & 0xf0) == 0xe0 ? 2 : (c & 0xf8) == 0xf0 ? 3 : 0;
        bool ok = extra > 0 && i + static_cast<std::size_t>(extra) < n;
        char32_t cp = static_cast<char32_t>(c & (0x3f >> extra));
        for (int k = 1; ok && k <= extra; ++k) {
            const unsigned char next = p[i + static_cast<std::size_t>(k)];
            ok = (next & 0xc0) == 0x80;
            cp = (cp << 6) | (next & 0x3f);
        }
        // Surrogates and values past 0x10ffff are rejected too. Only one byte is skipped, so
        // decoding picks up again at the next valid lead byte: 0xC0 0x80 gives two U+FFFD.
        if (!ok || cp < minimum[extra] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) {
            out.push_back(0xfffd);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
}

}  // namespace

std::vector<char32_t> decodeUtf8(const std::string& text) {
    std::vector<char32_t> out;
    decodeUtf8Into(text, out);
    return out;
}

// Works in three steps: break the text into lines with x counted from each line's start, derive
// the content size from the lines, then shift each line by the alignment. Newlines and the spaces
// dropped at a wrap get no glyph, so an index into glyphs_ is not an index into the text.
void Label::updateContentSize() {
    using Placed = LayoutScratch::Placed;
    const FontFace* face = face_.get();
    const BitmapFont* bitmap = bitmapFont_.get();
    float ascent = 0;
    if (face) {
        lineHeight_ = face->lineHeight(fontSize_);
        ascent = face->ascender(fontSize_);
    } else if (bitmap) {
        lineHeight_ = bitmap->lineHeight;
    } else {
        lineHeight_ = fontSize_;
        ascent = fontSize_ * 0.8f;
    }
    // Fetched once per layout for code points below 256; larger ones ask the face for index and
    // advance separately. It is null exactly when there is no face, and measure uses it only when
    // there is one.
    FontFace::SizedLatin* latin = face ? &face->latinAt(fontSize_) : nullptr;
    auto measure = [&](char32_t c, unsigned& glyph) -> float {
        if (face) {
            if (c < 256) {
                const FontFace::SizedGlyph& sized = face->sizedGlyph(*latin, c, fontSize_);
                glyph = sized.glyph;
                return sized.advance;
            }
            glyph = face->glyphIndex(c);
            return face->advance(glyph, fontSize_);
        }
        glyph = static_cast<unsigned>(c);
        if (bitmap) {
            // A character the bitmap font lacks takes no width but still gets an entry in glyphs_.
            const auto g = bitmap->glyphs.find(c);
            return g != bitmap->glyphs.end() ? g->second.advance : 0;
        }
        return kind_ == Kind::BMFont ? 0 : fontSize_ * 0.5f;
    };
    // A fixed width (dimensions, or a bitmap font's wrap width) wraps lines.
    const float wrapWidth = dimensions_.width > 0   ? dimensions_.width
                            : kind_ == Kind::BMFont ? maxLineWidth_
                                                    : 0;

    LayoutScratch& scratch = layoutScratch();
    std::vector<char32_t>& text = scratch.text;
    std::vector<Placed>& placed = scratch.placed;
    std::vector<LayoutScratch::Line>& lines = scratch.lines;
    std::vector<Placed>& run = scratch.run;
    std::vector<Placed>& spaces = scratch.spaces;
    decodeUtf8Into(text_, text);
    placed.clear();
    lines.clear();
    // The line being filled: its first glyph in placed and its width.
    std::size_t lineBegin = 0;
    float lineWidth = 0;
    auto endLine = [&] {
        lines.push_back({lineBegin, placed.size(), lineWidth});
        lineBegin = placed.size();
        lineWidth = 0;
    };
    std::size_t i = 0;
    // An empty text makes no lines at all, so its measured height is 0.
    while (i <= text.size() && !text.empty()) {
        // One paragraph: up to the next newline, laid out word by word.
        float pendingSpace = 0;  // spaces after the last word, placed only when a word follows
        spaces.clear();
        while (i < text.size() && text[i] != U'\n') {
            const bool space = isSpace(text[i]);
            run.clear();
            float runWidth = 0;
            // Takes the longest stretch of only spaces or only non-spaces, so words and gaps
            // alternate.
            while (i < text.size() && text[i] != U'\n' && isSpace(text[i]) == space) {
                unsigned glyph = 0;
                const float advance = measure(text[i], glyph);
                run.push_back({glyph, runWidth});
                runWidth += advance;
                ++i;
            }
            if (space) {
                // Swapping instead of copying lets both buffers keep their capacity.
                spaces.swap(run);
                pendingSpace = runWidth;
                continue;
            }
            const bool lineEmpty = placed.size() == lineBegin;
            const bool fits = wrapWidth <= 0 || lineEmpty ? wrapWidth <= 0 || runWidth <= wrapWidth
                                                          : lineWidth + pendingSpace + runWidth <= wrapWidth;
            // With wrap width 50 and 10 per character, "abc def" needs 30 + 10 + 30 = 70, so "def"
            // starts a new line and the space between is dropped. An empty line takes the word
            // however wide it is, and the loop below splits it.
            if (!fits && !lineEmpty) {
                endLine();
                pendingSpace = 0;
                spaces.clear();
            }
            // The spaces must be placed before lineWidth grows by their width, since their x
            // counts from the end of the previous word.
            for (const Placed& s : spaces)
                placed.push_back({s.glyph, lineWidth + s.x});
            lineWidth += pendingSpace;
            spaces.clear();
            pendingSpace = 0;
            // A word wider than the whole width breaks between its characters.
            float start = 0;
            for (std::size_t k = 0; k < run.size(); ++k) {
                const float end = k + 1 < run.size() ? run[k + 1].x : runWidth;
                // A line must already hold something with width before it can break, so a
                // character wider than the wrap width gets a line to itself instead of leaving
                // empty ones. With wrap width 25 and 10 per character, "abcd" becomes "ab" and
                // "cd".
                if (wrapWidth > 0 && placed.size() != lineBegin && lineWidth + (end - start) > wrapWidth &&
                    lineWidth > 0) {
                    endLine();
                }
                // The x comes from lineWidth rather than from the run, because a break inside the
                // word restarts the line at 0.
                placed.push_back({run[k].glyph, lineWidth});
                lineWidth += end - start;
                start = end;
            }
        }
        // Spaces that end a paragraph still take room (as typed).
        for (const Placed& s : spaces)
            placed.push_back({s.glyph, lineWidth + s.x});
        lineWidth += pendingSpace;
        endLine();
        if (i >= text.size()) break;
        ++i;  // the newline
        // Without this the loop would have to start a paragraph at the end of the text; "a\n"
        // therefore gives two lines, the second empty.
        if (i == text.size()) {
            endLine();  // a trailing newline starts an empty line
            break;
        }
    }

    float widest = 0;
    for (const LayoutScratch::Line& line : lines)
        widest = std::max(widest, line.width);
    Size size(widest, lineHeight_ * static_cast<float>(lines.size()));
    if (dimensions_.width > 0) size.width = dimensions_.width;
    if (dimensions_.height > 0) size.height = dimensions_.height;

    // Uses the text's own height, not the box's. Two lines of 20 in a box 100 high start at 30
    // when centred and at 60 at the bottom; text taller than the box gets a negative top for both.
    const float textHeight = lineHeight_ * static_cast<float>(lines.size());
    const float top = vAlignment_ == TextVAlignment::Top      ? 0
                      : vAlignment_ == TextVAlignment::Center ? (size.height - textHeight) / 2
                                                              : size.height - textHeight;
    glyphs_.clear();
    glyphs_.reserve(text.size());
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const LayoutScratch::Line& line = lines[n];
        const float left = hAlignment_ == TextHAlignment::Left     ? 0
                           : hAlignment_ == TextHAlignment::Center ? (size.width - line.width) / 2
                                                                   : size.width - line.width;
        // With line height 20 and ascent 16, the second line of top-aligned text has its baseline
        // at 20 + 16 = 36. Bitmap glyphs are offset from the top of the line, so no ascent is
        // added.
        const float y = top + lineHeight_ * static_cast<float>(n) + (bitmap ? 0 : ascent);
        for (std::size_t k = line.begin; k < line.end; ++k)
            glyphs_.push_back({placed[k].glyph, left + placed[k].x, y});
    }
    setContentSize(size);
}

void Label::setString(const std::string& text) {
    // Screens set their texts every frame; the same text keeps the glyphs already laid out.
    if (text == text_) return;
    text_ = text;
    updateContentSize();
}

// Loads only what the label's kind uses, then lays out again because every advance may have
// changed.
void Label::setFontName(const std::string& name) {
    fontName_ = name;
    if (kind_ == Kind::BMFont) loadBitmapFont();
    loadFace();
    updateContentSize();
}

void Label::setFontSize(float size) {
    fontSize_ = size > 0 && std::isfinite(size) ? size : 0;
    updateContentSize();
}

void Label::setDimensions(const Size& dimensions) {
    // The 0 comes first on purpose: std::max returns its first argument when the comparison fails,
    // so a NaN becomes 0 as well.
    dimensions_ = Size(std::max(0.0f, dimensions.width), std::max(0.0f, dimensions.height));
    updateContentSize();
}

// The layout uses this width only for bitmap font labels whose dimensions set no width.
void Label::setMaxLineWidth(float width) {
    maxLineWidth_ = width > 0 && std::isfinite(width) ? width : 0;
    updateContentSize();
}

// Neither the shadow nor the stroke changes glyph positions or the content size, so no new layout
// is needed.
void Label::enableShadow(const Size& offset, float opacity, float blur) {
    shadow_ = true;
    shadowOffset_ = offset;
    shadowOpacity_ = std::clamp(opacity, 0.0f, 1.0f);
    shadowBlur_ = std::max(0.0f, blur);
}

void Label::enableStroke(const Color3B& color, float size) {
    stroke_ = true;
    strokeColor_ = color;
    strokeSize_ = std::max(0.0f, size);
}

// Each code point is listed once, in order of first appearance. Spaces are reported too if the
// font has no glyph for them.
std::vector<char32_t> Label::getMissingGlyphs() const {
    std::vector<char32_t> missing;
    if (!bitmapFont_) return missing;
    for (char32_t c : decodeUtf8(text_)) {
        if (c == U'\n') continue;
        if (!bitmapFont_->glyphs.count(c) && std::find(missing.begin(), missing.end(), c) == missing.end()) {
            missing.push_back(c);
        }
    }
    return missing;
}

}  // namespace engine
