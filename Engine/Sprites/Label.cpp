#include "Engine/Sprites/Label.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>

#include "Engine/Base/Log.h"
#include "Engine/Platform/FileUtils.h"

namespace engine {

struct Label::BitmapFont {
    float lineHeight = 0;
    std::map<char32_t, float> advances;
};

namespace {

// Parsed bitmap fonts by full path; null for a file that could not be read (so it warns once). Shared
// pointers, so a cleared cache leaves existing labels their font.
std::map<std::string, std::shared_ptr<const Label::BitmapFont>>& fontCache() {
    static auto* cache = new std::map<std::string, std::shared_ptr<const Label::BitmapFont>>();
    return *cache;
}

// Reads key=value pairs of one line of the text .fnt format ("char id=65 x=0 ... xadvance=12").
bool readField(const std::string& line, const char* key, long& out) {
    std::string pattern = std::string(" ") + key + "=";
    std::size_t at = (" " + line).find(pattern);
    if (at == std::string::npos) return false;
    const char* start = line.c_str() + at + pattern.size() - 1;
    char* end = nullptr;
    long v = std::strtol(start, &end, 10);
    if (end == start) return false;
    out = v;
    return true;
}

std::unique_ptr<Label::BitmapFont> parseFnt(const std::string& text) {
    auto font = std::make_unique<Label::BitmapFont>();
    std::istringstream in(text);
    std::string line;
    bool haveCommon = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("common ", 0) == 0) {
            long h = 0;
            if (readField(line, "lineHeight", h) && h > 0) {
                font->lineHeight = static_cast<float>(h);
                haveCommon = true;
            }
        } else if (line.rfind("char ", 0) == 0) {
            long id = 0, advance = 0;
            if (readField(line, "id", id) && readField(line, "xadvance", advance) && id >= 0 &&
                id <= 0x10ffff) {
                font->advances[static_cast<char32_t>(id)] = static_cast<float>(advance);
            }
        }
    }
    if (!haveCommon) return nullptr;
    return font;
}

}  // namespace

std::vector<char32_t> decodeUtf8(const std::string& text) {
    std::vector<char32_t> out;
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    static const char32_t minimum[4] = {0, 0x80, 0x800, 0x10000};
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        const int extra = (c & 0xe0) == 0xc0 ? 1 : (c & 0xf0) == 0xe0 ? 2 : (c & 0xf8) == 0xf0 ? 3 : 0;
        bool ok = extra > 0 && i + static_cast<std::size_t>(extra) < n;
        char32_t cp = static_cast<char32_t>(c & (0x3f >> extra));
        for (int k = 1; ok && k <= extra; ++k) {
            const unsigned char next = p[i + static_cast<std::size_t>(k)];
            ok = (next & 0xc0) == 0x80;
            cp = (cp << 6) | (next & 0x3f);
        }
        if (!ok || cp < minimum[extra] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) {
            out.push_back(0xfffd);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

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
    label->setMaxLineWidth(maxLineWidth);
    return label;
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment,
                                   TextVAlignment vAlignment) {
    return make(Kind::System, text, fontName, fontSize, dimensions, hAlignment, vAlignment);
}

void Label::loadBitmapFont() {
    glyphs_.reset();
    if (fontName_.empty()) {
        logWarning("Label: bitmap font without a file name");
        return;
    }
    FileUtils& files = FileUtils::getInstance();
    std::string key = files.isFileExist(fontName_) ? files.fullPathForFilename(fontName_) : fontName_;
    auto& cache = fontCache();
    auto it = cache.find(key);
    if (it == cache.end()) {
        std::shared_ptr<const BitmapFont> font;
        if (!files.isFileExist(key)) {
            logWarning("Label: bitmap font '%s' not found", fontName_.c_str());
        } else {
            font = parseFnt(files.getStringFromFile(key));
            if (!font)
                logWarning("Label: bitmap font '%s' is malformed (no common lineHeight)", fontName_.c_str());
        }
        it = cache.emplace(key, std::move(font)).first;
    }
    glyphs_ = it->second;
}

void Label::clearBitmapFontCache() {
    fontCache().clear();
}

void Label::updateContentSize() {
    const float lineHeight = glyphs_ ? glyphs_->lineHeight : fontSize_;
    // A fixed width (dimensions, or a bitmap font's wrap width) wraps a line character by character.
    const float wrapWidth = dimensions_.width > 0   ? dimensions_.width
                            : kind_ == Kind::BMFont ? maxLineWidth_
                                                    : 0;
    float widest = 0;
    int lines = 0;
    float width = 0;
    bool lineHasText = false;
    auto endLine = [&] {
        widest = std::max(widest, width);
        ++lines;
        width = 0;
        lineHasText = false;
    };
    for (char32_t c : decodeUtf8(text_)) {
        if (c == U'\n') {
            endLine();
            continue;
        }
        float advance = fontSize_ * 0.5f;
        if (glyphs_) {
            auto g = glyphs_->advances.find(c);
            advance = g != glyphs_->advances.end() ? g->second : 0;
        }
        if (wrapWidth > 0 && lineHasText && width + advance > wrapWidth) endLine();
        width += advance;
        lineHasText = true;
    }
    if (!text_.empty()) endLine();
    Size size(widest, lineHeight * static_cast<float>(lines));
    if (wrapWidth > 0 && dimensions_.width > 0) size.width = dimensions_.width;
    if (dimensions_.height > 0) size.height = dimensions_.height;
    setContentSize(size);
}

void Label::setString(const std::string& text) {
    text_ = text;
    updateContentSize();
}

void Label::setFontName(const std::string& name) {
    fontName_ = name;
    if (kind_ == Kind::BMFont) loadBitmapFont();
    updateContentSize();
}

void Label::setFontSize(float size) {
    fontSize_ = size > 0 && std::isfinite(size) ? size : 0;
    updateContentSize();
}

void Label::setDimensions(const Size& dimensions) {
    dimensions_ = Size(std::max(0.0f, dimensions.width), std::max(0.0f, dimensions.height));
    updateContentSize();
}

void Label::setMaxLineWidth(float width) {
    maxLineWidth_ = width > 0 && std::isfinite(width) ? width : 0;
    updateContentSize();
}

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

std::vector<char32_t> Label::getMissingGlyphs() const {
    std::vector<char32_t> missing;
    if (!glyphs_) return missing;
    for (char32_t c : decodeUtf8(text_)) {
        if (c == U'\n') continue;
        if (!glyphs_->advances.count(c) && std::find(missing.begin(), missing.end(), c) == missing.end()) {
            missing.push_back(c);
        }
    }
    return missing;
}

}  // namespace engine
