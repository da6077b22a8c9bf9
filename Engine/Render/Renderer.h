// The draw pass: draws a node tree with Cairo into an image in memory (software, no display).
//
// The design space (origin bottom-left, y up) is stretched over the image (exact fit). A node is drawn
// when it and all its ancestors are visible: first its children of negative z-order, then the node,
// then its other children, siblings in z-order and then order of arrival. Each node's transform
// (position, anchor, scale with negative scale flipping, rotation) applies to it and its subtree; a
// node whose transform collapses (a scale of 0) draws nothing. Opacity and colour reach a node's
// drawing as the node shows them: its own, multiplied by its parent's shown value when cascading is
// enabled on it.
//
// What each kind of node draws:
//   Sprite            its texture rectangle (rotated and trimmed atlas frames included) tinted by its
//                     colour, in its content box; flips mirror the box
//   Scale9Sprite      its frame in nine slices stretched to the content size
//   Label             its laid-out glyphs (TrueType through FreeType, or the bitmap font's page image),
//                     with shadow and stroke when enabled
//   LayerColor        its box filled with its colour (LayerGradient: the gradient)
//   ProgressTimer     the part of its sprite a bar or a dial shows
//   DrawNode          its polygons, dots and segments
//   TMXLayer          its visible tiles from the tilesets' images
//   ScrollView        clips its subtree to its view when clipping to bounds
// Anything that cannot be drawn as asked is drawn as a placeholder (magenta, crossed) and logged once:
// a texture whose file is missing or cannot be decoded, a sprite made from a missing frame or file (a
// small box at its anchor), a label whose font is missing (its content box).
//
// Rendering is deterministic: the same tree gives the same pixels. Texture pixels are decoded on
// first use and kept by the texture cache. GL thread.
#pragma once

#include "Engine/Base/Geometry.h"

namespace engine {

class Node;
struct Image;

class Renderer {
public:
    struct Stats {
        int nodesDrawn = 0;    // visible nodes visited
        int pictures = 0;      // texture rectangles drawn (a scale-9 sprite counts its slices)
        int glyphRuns = 0;     // labels drawn with their font
        int placeholders = 0;  // placeholders drawn
    };

    // Draws root (null: nothing) over an opaque black background into out, width x height pixels, the
    // design space designSize stretched over it. False (with a warning) for a bad size or a drawing
    // failure; out is then black.
    static bool render(const Node* root, const Size& designSize, int width, int height, Image& out,
                       Stats* stats = nullptr);

    // Makes Director::renderFrame() draw with this renderer. Safe to call more than once.
    static void install();

    // The colour placeholders are drawn in.
    static constexpr Color3B kPlaceholderColor{255, 0, 255};
    // The side of the box that marks a sprite made from a missing frame or file.
    static constexpr float kMissingSpriteBox = 24.0f;
};

}  // namespace engine
