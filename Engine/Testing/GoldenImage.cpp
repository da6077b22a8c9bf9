/*
 * Renders the current frame and checks pictures against stored PNG files. compareWithGolden either
 * rewrites the golden, when the environment asks for it, or loads it, counts the differing pixels
 * and weighs them against the allowed fraction. A failed comparison leaves the actual picture, and
 * a diff if a golden was read, in a folder for inspection.
 */
#include "Engine/Testing/GoldenImage.h"

#include <cstdlib>
#include <filesystem>

#include "Engine/Render/Renderer.h"
#include "Engine/Scene/Director.h"
#include "Engine/Sprites/ImageCodec.h"

namespace engine::testing {

bool renderCurrentFrame(Image& out, int width, int height) {
    Renderer::install();
    return Director::getInstance().renderFrame(out, width, height);
}

// A pixel counts once however many channels differ. With a tolerance of 2, channel values 100 and
// 102 match and 100 and 103 do not. Pictures of different sizes are not compared: the whole area
// of actual is returned and diff becomes a copy of it.
int countDifferingPixels(const Image& actual, const Image& expected, int channelTolerance, Image* diff) {
    if (actual.width != expected.width || actual.height != expected.height || actual.empty()) {
        if (diff) *diff = actual;
        return actual.width * actual.height;
    }
    if (diff) *diff = Image(actual.width, actual.height);
    int differing = 0;
    for (std::size_t i = 0; i < actual.pixels.size(); ++i) {
        const std::uint32_t a = actual.pixels[i];
        const std::uint32_t e = expected.pixels[i];
        bool differs = false;
        for (int shift = 0; shift < 32; shift += 8) {
            const int ca = static_cast<int>((a >> shift) & 0xff);
            const int ce = static_cast<int>((e >> shift) & 0xff);
            if (std::abs(ca - ce) > channelTolerance) differs = true;
        }
        if (differs) ++differing;
        if (diff) {
            // Dividing the sum by 9 gives a third of the average brightness, so white becomes 85
            // and the red pixels stand out.
            const auto grey =
                static_cast<std::uint8_t>((Image::redOf(a) + Image::greenOf(a) + Image::blueOf(a)) / 9);
            diff->pixels[i] = differs ? Image::pack(255, 255, 0, 0) : Image::pack(255, grey, grey, grey);
        }
    }
    return differing;
}

GoldenResult compareWithGolden(const Image& image, const std::string& goldenPath,
                               const GoldenOptions& options, const std::string& diffFolder) {
    namespace fs = std::filesystem;
    GoldenResult result;
    if (image.empty()) {
        result.message = "nothing was rendered";
        return result;
    }
    // Only the exact value "1" switches to writing. Nothing is compared then, and ok tells whether
    // the file was saved; the empty check above keeps an empty picture from replacing a golden.
    const char* update = std::getenv("MORVEL_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        std::error_code ec;
        fs::create_directories(fs::path(goldenPath).parent_path(), ec);
        result.ok = savePngFile(image, goldenPath);
        result.message =
            result.ok ? "golden written: " + goldenPath : "cannot write the golden " + goldenPath;
        return result;
    }
    Image golden;
    const bool haveGolden = loadPngFile(goldenPath, golden);
    Image diff;
    result.differingPixels = haveGolden ? countDifferingPixels(image, golden, options.channelTolerance, &diff)
                                        : image.width * image.height;
    // A fraction of 0.001 on an 800 x 480 picture allows 384 pixels: 384 differing pass, 385 fail.
    const double allowed = options.maxDifferingFraction * image.width * image.height;
    // Size is checked apart from the count, because a mismatch counts width * height pixels, which
    // a fraction of 1 would let through.
    const bool sameSize = haveGolden && golden.width == image.width && golden.height == image.height;
    if (sameSize && result.differingPixels <= allowed) {
        result.ok = true;
        return result;
    }

    std::string folder = diffFolder;
    if (folder.empty()) {
        const char* build = std::getenv("MORVEL_BUILD_DIR");
        folder = build ? (fs::path(build) / "golden-diff").string()
                       : (fs::temp_directory_path() / "golden-diff").string();
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    // Only the file name is kept: "goldens/menu.png" gives "menu.actual.png" and "menu.diff.png",
    // so goldens sharing a diff folder need distinct names.
    const std::string stem = (fs::path(folder) / fs::path(goldenPath).stem()).string();
    const std::string actualPath = stem + ".actual.png";
    const std::string diffPath = stem + ".diff.png";
    savePngFile(image, actualPath);
    if (haveGolden) savePngFile(diff, diffPath);
    if (!haveGolden) {
        result.message = "no readable golden image " + goldenPath + " (actual image: " + actualPath +
                         "; run with MORVEL_UPDATE_GOLDEN=1 to write it)";
    } else if (!sameSize) {
        result.message = "size " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                         " differs from the golden's " + std::to_string(golden.width) + "x" +
                         std::to_string(golden.height) + " (actual image: " + actualPath + ")";
    } else {
        // The limit is cut to a whole number for the message, which loses nothing as counts are
        // whole: 38.4 allows 38.
        result.message = std::to_string(result.differingPixels) + " pixels differ from " + goldenPath +
                         " by more than " + std::to_string(options.channelTolerance) + " (at most " +
                         std::to_string(static_cast<int>(allowed)) + " may); actual: " + actualPath +
                         ", diff: " + diffPath;
    }
    return result;
}

}  // namespace engine::testing
