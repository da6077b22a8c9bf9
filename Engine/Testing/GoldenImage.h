// Golden images: render the current frame and compare it with a committed PNG.
//
// A comparison passes when no pixel channel differs by more than the channel tolerance, or when the
// pixels that do are at most a small fraction of the image (antialiased edges may move by a shade
// between library versions). On failure the actual image and a diff image (differing pixels red over
// a dimmed copy of the actual) are written next to each other under the diff folder, and the message
// names both. With MORVEL_UPDATE_GOLDEN=1 in the environment the golden is (re)written instead and
// the comparison passes. GL thread.
#pragma once

#include <string>

#include "Engine/Base/Image.h"

namespace engine::testing {

struct GoldenOptions {
    int channelTolerance = 16;            // 0-255, per channel
    double maxDifferingFraction = 0.002;  // of all pixels
};

struct GoldenResult {
    bool ok = false;
    std::string message;  // why it failed, with the paths of the written images
    int differingPixels = 0;
};

// Renders the running scene through the director at width x height (0 x 0: the design resolution),
// installing the engine's renderer first. False when nothing could be rendered.
bool renderCurrentFrame(Image& out, int width = 0, int height = 0);

// Compares image with the golden PNG at goldenPath. Diff images go to diffFolder ("" = the build's
// golden-diff folder, or the temporary directory when MORVEL_BUILD_DIR is not set).
GoldenResult compareWithGolden(const Image& image, const std::string& goldenPath,
                               const GoldenOptions& options = GoldenOptions(),
                               const std::string& diffFolder = "");

// The pixel-by-pixel comparison alone: how many pixels differ by more than the tolerance in a channel
// (every pixel when the sizes differ); diff (when given) receives the diff image.
int countDifferingPixels(const Image& actual, const Image& expected, int channelTolerance,
                         Image* diff = nullptr);

}  // namespace engine::testing
