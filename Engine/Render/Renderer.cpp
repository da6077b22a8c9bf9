#include "Engine/Render/Renderer.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Engine/Base/Image.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/Thread.h"
#include "Engine/Controls/ScrollView.h"
#include "Engine/Platform/FileUtils.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Layer.h"
#include "Engine/Scene/Node.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Sprites/DrawNode.h"
#include "Engine/Sprites/Font.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/ProgressTimer.h"
#include "Engine/Sprites/Scale9Sprite.h"
#include "Engine/Sprites/Sprite.h"
#include "Engine/Sprites/SpriteFrame.h"
#include "Engine/Sprites/Texture.h"
#include "Engine/TileMap/TMXTiledMap.h"

namespace engine {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Warns once per subject for the life of the process (a missing picture is drawn every frame).
void warnOnce(const std::string& subject, const char* what) {
    static std::set<std::string>* warned = new std::set<std::string>();
    if (warned->insert(subject + '\n' + what).second) logWarning("Renderer: %s: %s", subject.c_str(), what);
}

cairo_matrix_t toCairo(const AffineTransform& t) {
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    return m;
}

// first, then second.
cairo_matrix_t then(const cairo_matrix_t& first, const cairo_matrix_t& second) {
    cairo_matrix_t r;
    cairo_matrix_multiply(&r, &first, &second);
    return r;
}

bool drawable(const cairo_matrix_t& m) {
    const double det = m.xx * m.yy - m.xy * m.yx;
    return std::isfinite(det) && std::abs(det) > 1e-12 && std::isfinite(m.x0) && std::isfinite(m.y0);
}

// A source-space rectangle (x, y, w, h, y down) of a picture drawn into a destination rectangle.
struct Box {
    double x = 0, y = 0, w = 0, h = 0;
};

// What a texture rectangle looks like to the drawing code: the texture, the rectangle in texture
// pixels (the picture's size before rotation) and whether it is stored rotated 90° clockwise.
struct Picture {
    Texture2D* texture = nullptr;
    Rect rect;
    bool rotated = false;
};

// The rows of each texture a frame draws, gathered before anything is drawn so that each texture decodes
// what the frame needs at once.
struct RowsWanted {
    std::vector<Texture2D*> order;  // as first met
    std::map<Texture2D*, std::vector<std::pair<int, int>>> rows;
    void add(Texture2D* texture, int first, int last) {
        auto& list = rows[texture];
        if (list.empty()) order.push_back(texture);
        list.emplace_back(first, last);
    }
};

class Pass {
public:
    // With wanted, the pass draws nothing: it gathers the texture rows the frame draws.
    Pass(cairo_t* cr, Renderer::Stats& stats, RowsWanted* wanted = nullptr)
        : cr_(cr), stats_(stats), wanted_(wanted) {
        options_ = cairo_font_options_create();
        cairo_font_options_set_antialias(options_, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_style(options_, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options_, CAIRO_HINT_METRICS_OFF);
    }
    ~Pass() { cairo_font_options_destroy(options_); }
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;

    void visit(const Node* node, const cairo_matrix_t& parent, std::uint8_t parentOpacity,
               const Color3B& parentColor);

private:
    void drawNode(const Node* node, const cairo_matrix_t& m, std::uint8_t opacity, const Color3B& color);
    void drawSprite(const Sprite* sprite, const cairo_matrix_t& m, std::uint8_t opacity, const Color3B& color,
                    const Size& box);
    void drawScale9(const Scale9Sprite* sprite, const cairo_matrix_t& m, std::uint8_t opacity,
                    const Color3B& color);
    void drawLabel(const Label* label, const cairo_matrix_t& m, std::uint8_t opacity, const Color3B& color);
    void drawBitmapText(const Label* label, const cairo_matrix_t& m, std::uint8_t opacity,
                        const Color3B& color);
    void drawLayerColor(const LayerColor* layer, const cairo_matrix_t& m, std::uint8_t opacity,
                        const Color3B& color);
    void drawProgress(const ProgressTimer* timer, const cairo_matrix_t& m, std::uint8_t opacity,
                      const Color3B& color);
    void drawShapes(const DrawNode* node, const cairo_matrix_t& m, std::uint8_t opacity);
    void drawTiles(const TMXLayer* layer, const cairo_matrix_t& m, std::uint8_t opacity,
                   const Color3B& color);

    // Draws part of a picture: src in picture pixels (y down from the picture's top-left) into dst, a
    // rectangle of node space (y up), under the node matrix m.
    void drawPicture(const Picture& picture, const Box& src, const Rect& dst, const cairo_matrix_t& m,
                     std::uint8_t opacity, const Color3B& color);
    // A crossed magenta box over a rectangle of node space.
    void drawPlaceholder(const Rect& box, const cairo_matrix_t& m, std::uint8_t opacity);
    // The surface of the kept rows holding [first, last) of the texture; *top is their first row.
    cairo_surface_t* surfaceOf(Texture2D* texture, int first, int last, int* top);
    cairo_font_face_t* fontFaceOf(const FontFace& face);

    cairo_t* cr_;
    Renderer::Stats& stats_;
    RowsWanted* wanted_ = nullptr;
    cairo_font_options_t* options_ = nullptr;
};

void Pass::visit(const Node* node, const cairo_matrix_t& parent, std::uint8_t parentOpacity,
                 const Color3B& parentColor) {
    if (!node->isVisible()) return;
    const cairo_matrix_t m = then(toCairo(node->nodeToParentTransform()), parent);
    if (!drawable(m)) return;
    ++stats_.nodesDrawn;
    const std::uint8_t opacity = node->isCascadeOpacityEnabled()
                                     ? static_cast<std::uint8_t>(node->getOpacity() * parentOpacity / 255)
                                     : node->getOpacity();
    Color3B color = node->getColor();
    if (node->isCascadeColorEnabled()) {
        color = Color3B(static_cast<std::uint8_t>(color.r * parentColor.r / 255),
                        static_cast<std::uint8_t>(color.g * parentColor.g / 255),
                        static_cast<std::uint8_t>(color.b * parentColor.b / 255));
    }

    bool clipped = false;
    if (const auto* scroll = dynamic_cast<const ScrollView*>(node)) {
        if (scroll->isClippingToBounds()) {
            const Size view = scroll->getViewSize();
            cairo_save(cr_);
            cairo_set_matrix(cr_, &m);
            cairo_rectangle(cr_, 0, 0, view.width, view.height);
            cairo_identity_matrix(cr_);
            cairo_clip(cr_);
            clipped = true;
        }
    }

    const std::vector<Node*>& children = node->getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getZOrder() < 0; ++i)
        visit(children[i], m, opacity, color);
    drawNode(node, m, opacity, color);
    for (; i < children.size(); ++i)
        visit(children[i], m, opacity, color);

    if (clipped) cairo_restore(cr_);
}

void Pass::drawNode(const Node* node, const cairo_matrix_t& m, std::uint8_t opacity, const Color3B& color) {
    if (wanted_) {
        // Only what draws pictures.
        if (const auto* label = dynamic_cast<const Label*>(node)) {
            if (label->getKind() == Label::Kind::BMFont && !label->isFontMissing() &&
                !label->getString().empty())
                drawBitmapText(label, m, opacity, color);
            return;
        }
        if (dynamic_cast<const LayerColor*>(node) || dynamic_cast<const DrawNode*>(node)) return;
    }
    if (const auto* sprite = dynamic_cast<const Sprite*>(node)) {
        drawSprite(sprite, m, opacity, color, sprite->getContentSize());
    } else if (const auto* label = dynamic_cast<const Label*>(node)) {
        drawLabel(label, m, opacity, color);
    } else if (const auto* scale9 = dynamic_cast<const Scale9Sprite*>(node)) {
        drawScale9(scale9, m, opacity, color);
    } else if (const auto* layer = dynamic_cast<const LayerColor*>(node)) {
        drawLayerColor(layer, m, opacity, color);
    } else if (const auto* tiles = dynamic_cast<const TMXLayer*>(node)) {
        drawTiles(tiles, m, opacity, color);
    } else if (const auto* timer = dynamic_cast<const ProgressTimer*>(node)) {
        drawProgress(timer, m, opacity, color);
    } else if (const auto* shapes = dynamic_cast<const DrawNode*>(node)) {
        drawShapes(shapes, m, opacity);
    }
}

// Pictures.

cairo_surface_t* Pass::surfaceOf(Texture2D* texture, int first, int last, int* top) {
    TextureRows* rows = texture->rowsFor(first, last);
    if (!rows && texture->prepareRows({{first, last}})) rows = texture->rowsFor(first, last);
    if (!rows || rows->image.empty()) return nullptr;
    *top = rows->top;
    if (rows->rendererData) return static_cast<cairo_surface_t*>(rows->rendererData.get());
    const Image& image = rows->image;
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(image.pixels.data())),
        CAIRO_FORMAT_ARGB32, image.width, image.height, image.width * 4);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    rows->rendererData = std::shared_ptr<void>(
        surface, [](void* s) { cairo_surface_destroy(static_cast<cairo_surface_t*>(s)); });
    return surface;
}

void Pass::drawPicture(const Picture& picture, const Box& src, const Rect& dst, const cairo_matrix_t& m,
                       std::uint8_t opacity, const Color3B& color) {
    if (src.w <= 0 || src.h <= 0 || dst.size.width <= 0 || dst.size.height <= 0) return;
    Texture2D* texture = picture.texture;
    auto noPixels = [&] {
        if (texture) {
            warnOnce(texture->getPath(), texture->isPlaceholder()
                                             ? "the image file is missing; drawn as a placeholder"
                                             : "the image has no pixels; drawn as a placeholder");
        }
        drawPlaceholder(dst, m, opacity);
    };
    if (!texture || texture->isPlaceholder()) {
        if (!wanted_) noPixels();
        return;
    }
    // The rectangle as it lies in the texture, clamped to the image.
    const double texW = texture->getImageWidth();
    const double texH = texture->getImageHeight();
    const Rect& r = picture.rect;
    const double regionW = picture.rotated ? r.size.height : r.size.width;
    const double regionH = picture.rotated ? r.size.width : r.size.height;
    const double x0 = std::clamp<double>(std::floor(r.origin.x), 0, texW);
    const double y0 = std::clamp<double>(std::floor(r.origin.y), 0, texH);
    const double x1 = std::clamp<double>(std::ceil(r.origin.x + regionW), 0, texW);
    const double y1 = std::clamp<double>(std::ceil(r.origin.y + regionH), 0, texH);
    if (wanted_) {
        if (x1 > x0 && y1 > y0) wanted_->add(texture, static_cast<int>(y0), static_cast<int>(y1));
        return;
    }
    if (x1 <= x0 || y1 <= y0) {
        // A texture without pixels says so before its rectangle is judged.
        if (!texture->isDecoded() && !texture->prepareRows({{0, 1}})) {
            noPixels();
            return;
        }
        warnOnce(texture->getPath(), "a texture rectangle lies outside the image");
        drawPlaceholder(dst, m, opacity);
        return;
    }
    int top = 0;
    cairo_surface_t* surface = surfaceOf(texture, static_cast<int>(y0), static_cast<int>(y1), &top);
    if (!surface) {
        noPixels();
        return;
    }
    ++stats_.pictures;

    // The region alone (so sampling never reaches a neighbouring frame), tinted when the colour is not
    // white.
    cairo_surface_t* region = nullptr;
    const bool tinted = color != Color3B(255, 255, 255);
    if (tinted) {
        const int w = static_cast<int>(x1 - x0);
        const int h = static_cast<int>(y1 - y0);
        region = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_surface_flush(region);
        const unsigned char* from = cairo_image_surface_get_data(surface);
        const int fromStride = cairo_image_surface_get_stride(surface);
        unsigned char* to = cairo_image_surface_get_data(region);
        const int toStride = cairo_image_surface_get_stride(region);
        for (int y = 0; y < h; ++y) {
            const auto* in =
                reinterpret_cast<const std::uint32_t*>(from + (static_cast<int>(y0) - top + y) * fromStride) +
                static_cast<int>(x0);
            auto* out = reinterpret_cast<std::uint32_t*>(to + y * toStride);
            for (int x = 0; x < w; ++x) {
                const std::uint32_t p = in[x];
                auto mul = [](unsigned c, unsigned t) {
                    return static_cast<std::uint8_t>((c * t + 127) / 255);
                };
                out[x] = Image::pack(Image::alphaOf(p), mul(Image::redOf(p), color.r),
                                     mul(Image::greenOf(p), color.g), mul(Image::blueOf(p), color.b));
            }
        }
        cairo_surface_mark_dirty(region);
    } else {
        region = cairo_surface_create_for_rectangle(surface, x0, y0 - top, x1 - x0, y1 - y0);
    }

    // User space: the destination rectangle of node space, y down, in source pixels.
    cairo_matrix_t user = m;
    cairo_matrix_translate(&user, dst.origin.x, dst.origin.y + dst.size.height);
    cairo_matrix_scale(&user, dst.size.width / src.w, -dst.size.height / src.h);
    if (!drawable(user)) {
        cairo_surface_destroy(region);
        return;
    }
    cairo_set_matrix(cr_, &user);

    // Pattern space: user (u, v) is picture pixel (src.x + u, src.y + v); the picture pixel (p, q) lies
    // in the texture at (r.x + p, r.y + q), or rotated at (r.x + picture height - q, r.y + p); the
    // region starts at (x0, y0).
    cairo_matrix_t toTexture;
    if (picture.rotated) {
        cairo_matrix_init(&toTexture, 0, 1, -1, 0, r.origin.x + r.size.height - src.y, r.origin.y + src.x);
    } else {
        cairo_matrix_init(&toTexture, 1, 0, 0, 1, r.origin.x + src.x, r.origin.y + src.y);
    }
    cairo_matrix_t toRegion;
    cairo_matrix_init_translate(&toRegion, -x0, -y0);
    const cairo_matrix_t patternMatrix = then(toTexture, toRegion);

    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(region);
    cairo_pattern_set_matrix(pattern, &patternMatrix);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_BILINEAR);
    cairo_set_source(cr_, pattern);
    cairo_rectangle(cr_, 0, 0, src.w, src.h);
    if (opacity == 255) {
        cairo_fill(cr_);
    } else {
        cairo_save(cr_);
        cairo_clip(cr_);
        cairo_paint_with_alpha(cr_, opacity / 255.0);
        cairo_restore(cr_);
    }
    cairo_pattern_destroy(pattern);
    cairo_surface_destroy(region);
}

void Pass::drawPlaceholder(const Rect& box, const cairo_matrix_t& m, std::uint8_t opacity) {
    if (wanted_) return;
    ++stats_.placeholders;
    if (box.size.width <= 0 || box.size.height <= 0) return;
    cairo_set_matrix(cr_, &m);
    const double a = opacity / 255.0;
    const Color3B c = Renderer::kPlaceholderColor;
    cairo_rectangle(cr_, box.origin.x, box.origin.y, box.size.width, box.size.height);
    cairo_set_source_rgba(cr_, c.r / 255.0, c.g / 255.0, c.b / 255.0, 0.8 * a);
    cairo_fill(cr_);
    cairo_identity_matrix(cr_);
    // The cross and the border are two pixels wide whatever the node's scale.
    cairo_set_matrix(cr_, &m);
    cairo_move_to(cr_, box.getMinX(), box.getMinY());
    cairo_line_to(cr_, box.getMaxX(), box.getMaxY());
    cairo_move_to(cr_, box.getMinX(), box.getMaxY());
    cairo_line_to(cr_, box.getMaxX(), box.getMinY());
    cairo_rectangle(cr_, box.origin.x, box.origin.y, box.size.width, box.size.height);
    cairo_identity_matrix(cr_);
    cairo_set_line_width(cr_, 2.0);
    cairo_set_source_rgba(cr_, 0, 0, 0, a);
    cairo_stroke(cr_);
}

void Pass::drawSprite(const Sprite* sprite, const cairo_matrix_t& node, std::uint8_t opacity,
                      const Color3B& color, const Size& box) {
    Texture2D* texture = sprite->getTexture();
    if (!texture) {
        if (sprite->isMissingPicture()) {
            const float side = Renderer::kMissingSpriteBox;
            const Vec2 anchor = sprite->getAnchorPointInPoints();
            drawPlaceholder(Rect(anchor.x - side / 2, anchor.y - side / 2, side, side), node, opacity);
        }
        return;
    }
    const Rect& rect = sprite->getTextureRect();
    if (rect.size.width <= 0 || rect.size.height <= 0) return;
    // Flips mirror the content box.
    cairo_matrix_t m = node;
    if (sprite->isFlippedX()) {
        cairo_matrix_translate(&m, box.width, 0);
        cairo_matrix_scale(&m, -1, 1);
    }
    if (sprite->isFlippedY()) {
        cairo_matrix_translate(&m, 0, box.height);
        cairo_matrix_scale(&m, 1, -1);
    }
    // A trimmed picture sits in the untrimmed box at its offset from the centre.
    const Size content = sprite->getContentSize();
    const float sx = box.width / (content.width > 0 ? content.width : rect.size.width);
    const float sy = box.height / (content.height > 0 ? content.height : rect.size.height);
    const Vec2 offset = sprite->getOffsetPosition();
    const float px = (offset.x + (content.width - rect.size.width) / 2) * sx;
    const float py = (offset.y + (content.height - rect.size.height) / 2) * sy;
    const Picture picture{texture, rect, sprite->isTextureRectRotated()};
    drawPicture(picture, Box{0, 0, rect.size.width, rect.size.height},
                Rect(px, py, rect.size.width * sx, rect.size.height * sy), m, opacity, color);
}

void Pass::drawScale9(const Scale9Sprite* sprite, const cairo_matrix_t& m, std::uint8_t opacity,
                      const Color3B& color) {
    const SpriteFrame* frame = sprite->getSpriteFrame();
    const Size size = sprite->getContentSize();
    if (!frame) return;
    const Rect& rect = frame->getRect();
    const Size original = frame->getOriginalSize();
    if (rect.size.width <= 0 || rect.size.height <= 0 || original.width <= 0 || original.height <= 0) return;
    // The trimmed picture's box in the untrimmed frame (y up).
    const float trimX = frame->getOffset().x + (original.width - rect.size.width) / 2;
    const float trimY = frame->getOffset().y + (original.height - rect.size.height) / 2;
    const Rect centre = sprite->getEffectiveCapInsets();
    const float srcX[4] = {0, centre.getMinX(), centre.getMaxX(), original.width};
    const float srcY[4] = {0, centre.getMinY(), centre.getMaxY(), original.height};
    float columns[3];
    float rows[3];
    sprite->getSliceSizes(columns, rows);
    const float dstX[4] = {0, columns[0], columns[0] + columns[1], size.width};
    const float dstY[4] = {0, rows[0], rows[0] + rows[1], size.height};
    const Picture picture{frame->getTexture(), rect, frame->isRotated()};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // The slice in untrimmed space, cut to the trimmed picture.
            float s0x = std::max(srcX[col], trimX);
            float s1x = std::min(srcX[col + 1], trimX + rect.size.width);
            float s0y = std::max(srcY[row], trimY);
            float s1y = std::min(srcY[row + 1], trimY + rect.size.height);
            const float sw = srcX[col + 1] - srcX[col];
            const float sh = srcY[row + 1] - srcY[row];
            const float dw = dstX[col + 1] - dstX[col];
            const float dh = dstY[row + 1] - dstY[row];
            if (s1x <= s0x || s1y <= s0y || sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) continue;
            const float kx = dw / sw;
            const float ky = dh / sh;
            const Rect dst(dstX[col] + (s0x - srcX[col]) * kx, dstY[row] + (s0y - srcY[row]) * ky,
                           (s1x - s0x) * kx, (s1y - s0y) * ky);
            // Picture pixels: x from the trimmed box's left, y down from its top.
            const Box src{s0x - trimX, trimY + rect.size.height - s1y, s1x - s0x, s1y - s0y};
            drawPicture(picture, src, dst, m, opacity, color);
        }
    }
}

// Text.

cairo_font_face_t* Pass::fontFaceOf(const FontFace& face) {
    static const cairo_user_data_key_t kFaceKey{};
    if (const std::shared_ptr<void>& data = face.getRendererData())
        return static_cast<cairo_font_face_t*>(data.get());
    FT_Face ft = face.getFTFace();
    cairo_font_face_t* made = cairo_ft_font_face_create_for_ft_face(ft, FT_LOAD_NO_HINTING);
    if (cairo_font_face_status(made) != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(made);
        return nullptr;
    }
    // Cairo may keep the face past the font's own life: it holds a reference of its own on the FreeType
    // face and drops it when it lets go of the face.
    FT_Reference_Face(ft);
    cairo_font_face_set_user_data(made, &kFaceKey, ft,
                                  [](void* f) { FT_Done_Face(static_cast<FT_Face>(f)); });
    face.setRendererData(std::shared_ptr<void>(
        made, [](void* f) { cairo_font_face_destroy(static_cast<cairo_font_face_t*>(f)); }));
    return made;
}

void Pass::drawLabel(const Label* label, const cairo_matrix_t& m, std::uint8_t opacity,
                     const Color3B& color) {
    const Size size = label->getContentSize();
    if (label->getString().empty()) return;
    if (label->isFontMissing()) {
        warnOnce(label->getFontName().empty() ? "(no font name)" : label->getFontName(),
                 "the font is missing; the label is drawn as a placeholder");
        drawPlaceholder(Rect(0, 0, size.width, size.height), m, opacity);
        return;
    }
    if (label->getKind() == Label::Kind::BMFont) {
        drawBitmapText(label, m, opacity, color);
        return;
    }
    const std::vector<LabelGlyph>& laid = label->getGlyphs();
    if (laid.empty() || label->getFontSize() <= 0) return;
    cairo_font_face_t* face = fontFaceOf(*label->getFontFace());
    if (!face) {
        warnOnce(label->getFontFace()->getPath(),
                 "the font cannot be drawn; the label is drawn as a placeholder");
        drawPlaceholder(Rect(0, 0, size.width, size.height), m, opacity);
        return;
    }
    ++stats_.glyphRuns;
    std::vector<cairo_glyph_t> glyphs(laid.size());
    for (std::size_t i = 0; i < laid.size(); ++i)
        glyphs[i] = cairo_glyph_t{laid[i].glyph, laid[i].x, laid[i].y};

    // The content box, y down from its top-left corner.
    cairo_matrix_t text = m;
    cairo_matrix_translate(&text, 0, size.height);
    cairo_matrix_scale(&text, 1, -1);
    cairo_set_matrix(cr_, &text);
    cairo_set_font_face(cr_, face);
    cairo_set_font_size(cr_, label->getFontSize());
    cairo_set_font_options(cr_, options_);
    const double a = opacity / 255.0;

    if (label->isShadowEnabled()) {
        cairo_matrix_t shadow = text;
        cairo_matrix_translate(&shadow, label->getShadowOffset().width, -label->getShadowOffset().height);
        cairo_set_matrix(cr_, &shadow);
        cairo_set_source_rgba(cr_, 0, 0, 0, a * label->getShadowOpacity());
        cairo_show_glyphs(cr_, glyphs.data(), static_cast<int>(glyphs.size()));
        cairo_set_matrix(cr_, &text);
    }
    if (label->isStrokeEnabled() && label->getStrokeSize() > 0) {
        const Color3B s = label->getStrokeColor();
        cairo_glyph_path(cr_, glyphs.data(), static_cast<int>(glyphs.size()));
        cairo_set_line_width(cr_, label->getStrokeSize() * 2);
        cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
        cairo_set_source_rgba(cr_, s.r / 255.0, s.g / 255.0, s.b / 255.0, a);
        cairo_stroke(cr_);
    }
    cairo_set_source_rgba(cr_, color.r / 255.0, color.g / 255.0, color.b / 255.0, a);
    cairo_show_glyphs(cr_, glyphs.data(), static_cast<int>(glyphs.size()));
}

void Pass::drawBitmapText(const Label* label, const cairo_matrix_t& m, std::uint8_t opacity,
                          const Color3B& color) {
    const Label::BitmapFont* font = label->getBitmapFont();
    Texture2D* page = nullptr;
    if (!font->pageFile.empty()) {
        page = TextureCache::getInstance().textureForKey(font->pageFile);
        if (!page && FileUtils::getInstance().isFileExist(font->pageFile))
            page = TextureCache::getInstance().addImage(font->pageFile);
    }
    if (!page)
        warnOnce(label->getFontName(), "the bitmap font's page image is missing; glyphs are placeholders");
    const float height = label->getContentSize().height;
    for (const LabelGlyph& g : label->getGlyphs()) {
        const auto it = font->glyphs.find(static_cast<char32_t>(g.glyph));
        if (it == font->glyphs.end()) continue;
        const Label::BitmapGlyph& glyph = it->second;
        if (glyph.width <= 0 || glyph.height <= 0) continue;
        // The glyph's box in node space (y up).
        const float top = g.y + glyph.yOffset;
        const Rect dst(g.x + glyph.xOffset, height - top - glyph.height, glyph.width, glyph.height);
        if (!page) {
            drawPlaceholder(dst, m, opacity);
            continue;
        }
        const Picture picture{page, Rect(glyph.x, glyph.y, glyph.width, glyph.height), false};
        drawPicture(picture, Box{0, 0, glyph.width, glyph.height}, dst, m, opacity, color);
    }
}

// Layers, timers, shapes, tiles.

void Pass::drawLayerColor(const LayerColor* layer, const cairo_matrix_t& m, std::uint8_t opacity,
                          const Color3B& color) {
    const Size size = layer->getContentSize();
    if (size.width <= 0 || size.height <= 0) return;
    cairo_set_matrix(cr_, &m);
    cairo_rectangle(cr_, 0, 0, size.width, size.height);
    if (const auto* gradient = dynamic_cast<const LayerGradient*>(layer)) {
        Vec2 v = gradient->getVector();
        const double length = std::sqrt(v.x * v.x + v.y * v.y);
        if (length <= 0) v = Vec2(0, -1);
        const double ux = length > 0 ? v.x / length : 0;
        const double uy = length > 0 ? v.y / length : -1;
        const double half = (std::abs(ux) * size.width + std::abs(uy) * size.height) / 2;
        const double cx = size.width / 2;
        const double cy = size.height / 2;
        cairo_pattern_t* pattern =
            cairo_pattern_create_linear(cx - ux * half, cy - uy * half, cx + ux * half, cy + uy * half);
        const Color3B end = gradient->getEndColor();
        const double scale =
            gradient->getOpacity() > 0 ? opacity / static_cast<double>(gradient->getOpacity()) : 0;
        cairo_pattern_add_color_stop_rgba(pattern, 0, color.r / 255.0, color.g / 255.0, color.b / 255.0,
                                          opacity / 255.0);
        cairo_pattern_add_color_stop_rgba(pattern, 1, end.r / 255.0, end.g / 255.0, end.b / 255.0,
                                          std::min(1.0, gradient->getEndOpacity() / 255.0 * scale));
        cairo_set_source(cr_, pattern);
        cairo_fill(cr_);
        cairo_pattern_destroy(pattern);
        return;
    }
    cairo_set_source_rgba(cr_, color.r / 255.0, color.g / 255.0, color.b / 255.0, opacity / 255.0);
    cairo_fill(cr_);
}

void Pass::drawProgress(const ProgressTimer* timer, const cairo_matrix_t& m, std::uint8_t opacity,
                        const Color3B& color) {
    const Sprite* sprite = timer->getSprite();
    const Size size = timer->getContentSize();
    if (!sprite || timer->getPercentage() <= 0) return;
    cairo_save(cr_);
    cairo_set_matrix(cr_, &m);
    if (timer->getType() == ProgressTimer::Type::Bar) {
        const Rect shown = timer->getBarShownRect();
        cairo_rectangle(cr_, shown.origin.x, shown.origin.y, shown.size.width, shown.size.height);
    } else if (timer->getPercentage() < 100) {
        // A sector from twelve o'clock, clockwise (node space is y up, so clockwise runs to smaller
        // angles), round the midpoint.
        const Vec2 mid = timer->getMidpoint();
        const double cx = mid.x * size.width;
        const double cy = mid.y * size.height;
        const double radius = std::hypot(size.width, size.height) + 1;
        const double sweep = 2 * kPi * timer->getPercentage() / 100.0;
        cairo_move_to(cr_, cx, cy);
        if (timer->isReverseDirection()) {
            cairo_arc(cr_, cx, cy, radius, kPi / 2, kPi / 2 + sweep);
        } else {
            cairo_arc_negative(cr_, cx, cy, radius, kPi / 2, kPi / 2 - sweep);
        }
        cairo_close_path(cr_);
    } else {
        cairo_rectangle(cr_, 0, 0, size.width, size.height);
    }
    cairo_identity_matrix(cr_);
    cairo_clip(cr_);
    drawSprite(sprite, m, opacity, color, size);
    cairo_restore(cr_);
}

void Pass::drawShapes(const DrawNode* node, const cairo_matrix_t& m, std::uint8_t opacity) {
    const double a = opacity / 255.0;
    auto source = [&](const Color4F& c) { cairo_set_source_rgba(cr_, c.r, c.g, c.b, c.a * a); };
    for (const DrawNode::Shape& shape : node->getShapes()) {
        cairo_set_matrix(cr_, &m);
        switch (shape.kind) {
            case DrawNode::ShapeKind::Polygon: {
                cairo_move_to(cr_, shape.points[0].x, shape.points[0].y);
                for (std::size_t i = 1; i < shape.points.size(); ++i)
                    cairo_line_to(cr_, shape.points[i].x, shape.points[i].y);
                cairo_close_path(cr_);
                source(shape.fillColor);
                if (shape.borderWidth > 0) {
                    cairo_fill_preserve(cr_);
                    cairo_set_line_width(cr_, shape.borderWidth * 2);
                    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_MITER);
                    source(shape.borderColor);
                    cairo_stroke(cr_);
                } else {
                    cairo_fill(cr_);
                }
                break;
            }
            case DrawNode::ShapeKind::Dot:
                cairo_arc(cr_, shape.points[0].x, shape.points[0].y, shape.borderWidth, 0, 2 * kPi);
                source(shape.fillColor);
                cairo_fill(cr_);
                break;
            case DrawNode::ShapeKind::Segment:
                cairo_move_to(cr_, shape.points[0].x, shape.points[0].y);
                cairo_line_to(cr_, shape.points[1].x, shape.points[1].y);
                cairo_set_line_width(cr_, shape.borderWidth * 2);
                cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
                source(shape.fillColor);
                cairo_stroke(cr_);
                cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
                break;
        }
    }
}

void Pass::drawTiles(const TMXLayer* layer, const cairo_matrix_t& m, std::uint8_t opacity,
                     const Color3B& color) {
    const auto* map = dynamic_cast<const TMXTiledMap*>(layer->getParent());
    if (!map) return;
    const std::vector<TMXTilesetInfo>& tilesets = map->getTilesets();
    std::vector<Texture2D*> textures(tilesets.size(), nullptr);
    TextureCache& cache = TextureCache::getInstance();
    for (std::size_t i = 0; i < tilesets.size(); ++i) {
        const std::string& path = tilesets[i].imagePath;
        if (path.empty()) continue;
        textures[i] = cache.textureForKey(path);
        if (!textures[i]) {
            if (FileUtils::getInstance().isFileExist(path)) {
                textures[i] = cache.addImage(path);
            } else {
                warnOnce(path, "the tileset image is missing; its tiles are placeholders");
            }
        }
    }
    const int width = static_cast<int>(layer->getLayerSize().width);
    const int height = static_cast<int>(layer->getLayerSize().height);
    const std::vector<std::uint32_t>& tiles = layer->getTiles();
    const Vec2 origin = layer->getPosition();
    const bool withSprites = layer->getTileSpriteCount() != 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t stored = tiles[static_cast<std::size_t>(y) * width + x];
            const std::uint32_t gid = stored & kTMXGIDMask;
            if (gid == 0) continue;
            // A tile with a sprite of its own is drawn as that child node (dimmed or moved as it is).
            if (withSprites && layer->hasTileSprite(static_cast<long>(y) * width + x)) continue;
            const Vec2 tile(static_cast<float>(x), static_cast<float>(y));
            if (!layer->isTileVisible(tile)) continue;
            // The tileset with the largest first GID not above this one.
            std::size_t set = tilesets.size();
            for (std::size_t i = 0; i < tilesets.size(); ++i) {
                if (tilesets[i].firstGid <= gid &&
                    (set == tilesets.size() || tilesets[i].firstGid > tilesets[set].firstGid))
                    set = i;
            }
            if (set == tilesets.size()) continue;
            const TMXTilesetInfo& ts = tilesets[set];
            const Vec2 at = layer->positionAt(tile) - origin;
            const Rect dst(at.x, at.y, ts.tileSize.width, ts.tileSize.height);
            if (!textures[set]) {
                drawPlaceholder(dst, m, opacity);
                continue;
            }
            const int local = static_cast<int>(gid - ts.firstGid);
            const int columns = ts.columns > 0
                                    ? ts.columns
                                    : std::max(1, static_cast<int>((textures[set]->getContentSize().width -
                                                                    2 * ts.margin + ts.spacing) /
                                                                   (ts.tileSize.width + ts.spacing)));
            const float sx = ts.margin + (local % columns) * (ts.tileSize.width + ts.spacing);
            const float sy = ts.margin + (local / columns) * (ts.tileSize.height + ts.spacing);
            cairo_matrix_t tm = m;
            if (stored & kTMXFlippedHorizontally) {
                cairo_matrix_translate(&tm, 2 * dst.origin.x + dst.size.width, 0);
                cairo_matrix_scale(&tm, -1, 1);
            }
            if (stored & kTMXFlippedVertically) {
                cairo_matrix_translate(&tm, 0, 2 * dst.origin.y + dst.size.height);
                cairo_matrix_scale(&tm, 1, -1);
            }
            const Picture picture{textures[set], Rect(sx, sy, ts.tileSize.width, ts.tileSize.height), false};
            drawPicture(picture, Box{0, 0, ts.tileSize.width, ts.tileSize.height}, dst, tm, opacity, color);
        }
    }
}

}  // namespace

bool Renderer::render(const Node* root, const Size& designSize, int width, int height, Image& out,
                      Stats* stats) {
    ENGINE_ASSERT_GL_THREAD();
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192 || designSize.width <= 0 ||
        designSize.height <= 0) {
        logWarning("Renderer: cannot render %dx%d pixels of a %gx%g design", width, height, designSize.width,
                   designSize.height);
        out = Image();
        return false;
    }
    // The caller's buffer is reused when it has the size already (a host renders frame after frame).
    if (out.width == width && out.height == height &&
        out.pixels.size() == static_cast<std::size_t>(width) * height) {
        std::fill(out.pixels.begin(), out.pixels.end(), Image::pack(255, 0, 0, 0));
    } else {
        out = Image(width, height, Image::pack(255, 0, 0, 0));
    }
    Stats local;
    Stats& counts = stats ? *stats : local;
    counts = Stats();
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(out.pixels.data()), CAIRO_FORMAT_ARGB32, width, height, width * 4);
    cairo_t* cr = cairo_create(surface);
    bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    if (ok && root) {
        // Design space (y up) onto the image (y down).
        cairo_matrix_t design;
        cairo_matrix_init(&design, width / designSize.width, 0, 0, -height / designSize.height, 0, height);
        // First the rows of the textures this frame draws, each texture decoding what it lacks at once
        // (TextureCache keeps them within its limit), then the drawing.
        TextureCache& textures = TextureCache::getInstance();
        textures.beginDraw();
        RowsWanted wanted;
        {
            Stats ignored;
            Pass gather(cr, ignored, &wanted);
            gather.visit(root, design, 255, Color3B(255, 255, 255));
        }
        for (Texture2D* texture : wanted.order)
            texture->prepareRows(wanted.rows[texture]);
        Pass pass(cr, counts);
        pass.visit(root, design, 255, Color3B(255, 255, 255));
        ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
        if (!ok) logWarning("Renderer: drawing failed: %s", cairo_status_to_string(cairo_status(cr)));
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    if (!ok) std::fill(out.pixels.begin(), out.pixels.end(), Image::pack(255, 0, 0, 0));
    return ok;
}

void Renderer::install() {
    Director::getInstance().setFrameRenderer(
        [](Scene* scene, const Size& designSize, int width, int height, Image& out) {
            return render(scene, designSize, width, height, out);
        });
}

}  // namespace engine
