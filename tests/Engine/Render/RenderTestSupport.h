// Shared set-up for the drawing tests: a clean engine over the built assets (for the shipped fonts), a
// fixture folder of pictures made by the test itself on the search path, warnings captured, and helpers
// that render, compare with a golden image and read pixels in design coordinates.
//
// The fixture picture "quad.png" is 40 x 32 pixels in four quadrants: red top-left, green top-right,
// blue bottom-left, yellow bottom-right, so its orientation is visible in every pixel. The atlas
// "fixture.plist" (texture "fixture_atlas.png") holds it three ways: "quad.png" as it is, "quad_rot.png"
// stored rotated 90 degrees clockwise, and "quad_trim.png" trimmed to its red quadrant in the untrimmed
// 40 x 32 box. "nine.png" is a 30 x 30 nine-patch: 10-pixel corners in four colours, white edges, a grey
// centre.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Engine/Base/Image.h"
#include "Engine/Base/Log.h"
#include "Engine/Platform/FileUtils.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Sprites/ImageCodec.h"
#include "Engine/Sprites/SpriteFrame.h"
#include "Engine/Testing/EngineHarness.h"
#include "Engine/Testing/GoldenImage.h"

namespace rendertest {

using engine::Color3B;
using engine::Image;
using engine::Size;
using engine::Vec2;

constexpr Color3B kRed{255, 0, 0};
constexpr Color3B kGreen{0, 255, 0};
constexpr Color3B kBlue{0, 0, 255};
constexpr Color3B kYellow{255, 255, 0};

// The quadrant colour of picture pixel (x, y), y down from the top-left.
inline Color3B quadColor(int x, int y) {
    const bool right = x >= 20;
    const bool bottom = y >= 16;
    return bottom ? (right ? kYellow : kBlue) : (right ? kGreen : kRed);
}

inline std::uint32_t opaque(const Color3B& c) {
    return Image::pack(255, c.r, c.g, c.b);
}

inline Image quadImage() {
    Image image(40, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 40; ++x)
            image.at(x, y) = opaque(quadColor(x, y));
    return image;
}

// 128 x 64: quad at (0, 0); quad rotated 90 degrees clockwise in the 32 x 40 region at (40, 0): picture
// pixel (p, q) at (40 + 31 - q, p); the red quadrant alone at (72, 0).
inline Image atlasImage() {
    Image image(128, 64, Image::pack(255, 40, 40, 40));
    for (int q = 0; q < 32; ++q) {
        for (int p = 0; p < 40; ++p) {
            image.at(p, q) = opaque(quadColor(p, q));
            image.at(40 + 31 - q, p) = opaque(quadColor(p, q));
        }
    }
    for (int q = 0; q < 16; ++q)
        for (int p = 0; p < 20; ++p)
            image.at(72 + p, q) = opaque(kRed);
    return image;
}

inline Image nineImage() {
    const Color3B corners[4] = {kRed, kGreen, kBlue,
                                kYellow};  // top-left, top-right, bottom-left, bottom-right
    Image image(30, 30);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 30; ++x) {
            const int col = x < 10 ? 0 : x < 20 ? 1 : 2;
            const int row = y < 10 ? 0 : y < 20 ? 1 : 2;
            Color3B c(128, 128, 128);
            if (col != 1 && row != 1) {
                c = corners[(row == 2 ? 2 : 0) + (col == 2 ? 1 : 0)];
            } else if (col != 1 || row != 1) {
                c = Color3B(255, 255, 255);
            }
            image.at(x, y) = opaque(c);
        }
    }
    return image;
}

inline std::string frameEntry(const std::string& name, const std::string& frame, bool rotated,
                              const std::string& offset, const std::string& sourceSize) {
    return "<key>" + name + "</key><dict><key>frame</key><string>" + frame +
           "</string><key>offset</key><string>" + offset + "</string><key>rotated</key>" +
           (rotated ? "<true/>" : "<false/>") + "<key>sourceSize</key><string>" + sourceSize +
           "</string></dict>\n";
}

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        fixtures_ = harness_.writableDir() + "fixtures/";
        fs::create_directories(fixtures_);
        ASSERT_TRUE(engine::savePngFile(quadImage(), fixtures_ + "quad.png"));
        ASSERT_TRUE(engine::savePngFile(atlasImage(), fixtures_ + "fixture_atlas.png"));
        ASSERT_TRUE(engine::savePngFile(nineImage(), fixtures_ + "nine.png"));
        std::ofstream plist(fixtures_ + "fixture.plist");
        plist << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist "
                 "version=\"1.0\"><dict><key>frames</key><dict>\n"
              << frameEntry("quad.png", "{{0,0},{40,32}}", false, "{0,0}", "{40,32}")
              << frameEntry("quad_rot.png", "{{40,0},{40,32}}", true, "{0,0}", "{40,32}")
              << frameEntry("quad_trim.png", "{{72,0},{20,16}}", false, "{-10,8}", "{40,32}")
              << "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
              << "<key>textureFileName</key><string>fixture_atlas.png</string>"
              << "<key>size</key><string>{128,64}</string></dict></dict></plist>\n";
        plist.close();
        engine::FileUtils::getInstance().addSearchPath(fixtures_);
        ASSERT_TRUE(engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("fixture.plist"));
        engine::setLogHook(
            [this](engine::LogLevel level, const std::string& line) {
                if (level == engine::LogLevel::Warning) warnings_.push_back(line);
            },
            true);
    }

    void TearDown() override { engine::setLogHook(nullptr); }

    // Runs the scene and renders the frame at the design resolution (or the size given).
    Image renderScene(engine::Scene* scene, int width = 0, int height = 0) {
        harness_.runScene(scene);
        Image image;
        EXPECT_TRUE(engine::testing::renderCurrentFrame(image, width, height));
        return image;
    }

    static std::string goldenPath(const std::string& name) {
        const char* source = std::getenv("MORVEL_SOURCE_DIR");
        return std::string(source ? source : ".") + "/tests/Engine/Render/golden/" + name + ".png";
    }

    ::testing::AssertionResult matchesGolden(const Image& image, const std::string& name) {
        const engine::testing::GoldenResult result =
            engine::testing::compareWithGolden(image, goldenPath(name));
        if (result.ok) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << result.message;
    }

    // The pixel at a design point (the image is at the design resolution).
    static Color3B at(const Image& image, float x, float y) {
        const int px = static_cast<int>(x * image.width / engine::kDesignSize.width);
        const int py = image.height - 1 - static_cast<int>(y * image.height / engine::kDesignSize.height);
        const std::uint32_t p = image.at(px, py);
        return Color3B(Image::redOf(p), Image::greenOf(p), Image::blueOf(p));
    }

    std::vector<std::string> takeWarnings() {
        std::vector<std::string> out;
        out.swap(warnings_);
        return out;
    }

    engine::testing::EngineHarness harness_;
    std::string fixtures_;

private:
    std::vector<std::string> warnings_;
};

inline std::string describe(const Color3B& c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// Whether two colours are within tolerance per channel.
inline ::testing::AssertionResult near(const Color3B& actual, const Color3B& expected, int tolerance = 3) {
    if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << describe(actual) << " is not " << describe(expected);
}

}  // namespace rendertest
