// Text labels: TrueType (a font file), bitmap font (an AngelCode .fnt text file) and system font (a font
// name such as "Helvetica-Bold").
//
// The label keeps its text and every text property and lays the text out with its font's metrics
// (Engine/Sprites/Font.h for TrueType and system fonts; the .fnt file's advances and line height for a
// bitmap font): each character (UTF-8 code point) advances by its glyph's advance; a line is as wide as
// its characters; lines are one line height apart. A set width (the dimensions, or a bitmap font's
// maximum line width) wraps lines at spaces, and inside a word only when the word alone is wider; set
// dimensions replace the measured width or height. The layout (each glyph's position) is what the
// renderer draws, so what is measured is what is drawn.
//
// A font that cannot be found or read logs a warning (once per font); the label then measures by an
// estimate (half the font size per character, the font size per line, or for a bitmap font no advance)
// and is drawn as a placeholder box. GL thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <map>

#include "Engine/Scene/Node.h"

namespace engine {

class FontFace;

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

// One laid-out glyph. x is the pen position, y the baseline (TrueType) or the top of the line (bitmap
// font), both in points from the top-left corner of the label's content box, y growing down. glyph is
// the font's glyph index (TrueType) or the code point (bitmap font).
struct LabelGlyph {
    unsigned glyph = 0;
    float x = 0;
    float y = 0;
};

class Label : public Node {
public:
    enum class Kind { TTF, BMFont, System };

    // fontFile is the TrueType file's name as the caller gives it.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size(),
                                TextHAlignment hAlignment = TextHAlignment::Left,
                                TextVAlignment vAlignment = TextVAlignment::Top);
    static Label* createWithBMFont(const std::string& text, const std::string& fntFile,
                                   TextHAlignment hAlignment = TextHAlignment::Left, float maxLineWidth = 0);
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                       const Size& dimensions = Size(),
                                       TextHAlignment hAlignment = TextHAlignment::Left,
                                       TextVAlignment vAlignment = TextVAlignment::Top);

    Kind getKind() const { return kind_; }

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }

    // The font file (TTF, bitmap font) or font name (system). Setting it re-reads a bitmap font.
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return fontName_; }
    // Negative or non-finite sizes are taken as 0.
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }

    // Zero width or height means "as wide/high as the text".
    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return dimensions_; }
    void setHorizontalAlignment(TextHAlignment alignment) { hAlignment_ = alignment; }
    TextHAlignment getHorizontalAlignment() const { return hAlignment_; }
    void setVerticalAlignment(TextVAlignment alignment) { vAlignment_ = alignment; }
    TextVAlignment getVerticalAlignment() const { return vAlignment_; }
    // Bitmap fonts: the width at which lines are wrapped (0 = no wrapping).
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return maxLineWidth_; }

    void enableShadow(const Size& offset, float opacity = 1.0f, float blur = 0.0f);
    void disableShadow() { shadow_ = false; }
    bool isShadowEnabled() const { return shadow_; }
    const Size& getShadowOffset() const { return shadowOffset_; }
    float getShadowOpacity() const { return shadowOpacity_; }
    float getShadowBlur() const { return shadowBlur_; }

    void enableStroke(const Color3B& color, float size);
    void disableStroke() { stroke_ = false; }
    bool isStrokeEnabled() const { return stroke_; }
    const Color3B& getStrokeColor() const { return strokeColor_; }
    float getStrokeSize() const { return strokeSize_; }

    // The bitmap font's line height and whether its file was read (false for other kinds).
    bool isBitmapFontLoaded() const { return bitmapFont_ != nullptr; }
    // Code points of the text that the bitmap font has no glyph for (empty for other kinds or when the
    // font could not be read); newlines are not counted.
    std::vector<char32_t> getMissingGlyphs() const;

    // A parsed .fnt file, shared by every label of that font.
    struct BitmapGlyph {
        float x = 0, y = 0, width = 0, height = 0;  // the glyph's rectangle in the page image
        float xOffset = 0, yOffset = 0;             // where it goes from the pen and the line top
        float advance = 0;
    };
    struct BitmapFont {
        float lineHeight = 0;
        std::string pageFile;  // the first page's image, beside the .fnt file ("" when none)
        std::map<char32_t, BitmapGlyph> glyphs;
    };
    // Forgets parsed bitmap fonts; labels made later read their files again (labels that exist keep
    // theirs).
    static void clearBitmapFontCache();

    // What the renderer draws: the laid-out glyphs, the face (TrueType and system fonts) or the bitmap
    // font, and whether the font is missing (then the label is drawn as a placeholder).
    const std::vector<LabelGlyph>& getGlyphs() const { return glyphs_; }
    const std::shared_ptr<FontFace>& getFontFace() const { return face_; }
    const BitmapFont* getBitmapFont() const { return bitmapFont_.get(); }
    bool isFontMissing() const;
    // The line height the layout used, in points.
    float getLineHeight() const { return lineHeight_; }

protected:
    Label() = default;

private:
    static Label* make(Kind kind, const std::string& text, const std::string& font, float size,
                       const Size& dimensions, TextHAlignment h, TextVAlignment v);
    void loadBitmapFont();
    void loadFace();
    void updateContentSize();

    Kind kind_ = Kind::System;
    std::string text_;
    std::string fontName_;
    float fontSize_ = 0;
    Size dimensions_;
    TextHAlignment hAlignment_ = TextHAlignment::Left;
    TextVAlignment vAlignment_ = TextVAlignment::Top;
    float maxLineWidth_ = 0;
    bool shadow_ = false;
    Size shadowOffset_;
    float shadowOpacity_ = 0;
    float shadowBlur_ = 0;
    bool stroke_ = false;
    Color3B strokeColor_;
    float strokeSize_ = 0;
    std::shared_ptr<const BitmapFont> bitmapFont_;
    std::shared_ptr<FontFace> face_;
    std::vector<LabelGlyph> glyphs_;
    float lineHeight_ = 0;
};

// Decodes UTF-8; malformed bytes become U+FFFD, one per byte.
std::vector<char32_t> decodeUtf8(const std::string& text);

}  // namespace engine
