// Shared set-up for the sprite tests: the fixture folder as resource root (with the shipped fonts of the
// build reachable through a search path), empty caches, and a log capture that keeps warnings for the
// test to read.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Engine/Base/Log.h"
#include "Engine/Base/Ref.h"
#include "Engine/Platform/FileUtils.h"
#include "Engine/Sprites/Animation.h"
#include "Engine/Sprites/SpriteFrame.h"
#include "Engine/Sprites/SpriteTesting.h"
#include "Engine/Sprites/Texture.h"

class SpritesTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* source = std::getenv("MORVEL_SOURCE_DIR");
        ASSERT_NE(source, nullptr) << "MORVEL_SOURCE_DIR is not set";
        engine::FileUtils::getInstance().reset();
        engine::FileUtils::getInstance().setResourceRoot(std::string(source) +
                                                         "/tests/Engine/Sprites/fixtures");
        const std::string fonts = shippedFontsFolder();
        if (!fonts.empty()) engine::FileUtils::getInstance().addSearchPath(fonts);
        resetCaches();
        engine::setLogHook(
            [this](engine::LogLevel level, const std::string& line) {
                if (level == engine::LogLevel::Warning) warnings_.push_back(line);
            },
            true);
    }

    void TearDown() override {
        engine::AutoreleasePool::getInstance().clear();
        resetCaches();
        engine::setLogHook(nullptr);
        engine::FileUtils::getInstance().reset();
        std::error_code ec;
        std::filesystem::remove_all(fontsFolderPath(), ec);  // the link only, not the fonts
    }

    static void resetCaches() { engine::testing::resetSpriteCaches(); }

    // A folder holding only common/Font, a link to the fonts of the built assets, so labels find the
    // shipped fonts while every other file comes from the fixtures. "" when the build has none.
    static std::filesystem::path fontsFolderPath() {
        return std::filesystem::temp_directory_path() / ("morvel-sprite-fonts-" + std::to_string(getpid()));
    }
    static std::string shippedFontsFolder() {
        namespace fs = std::filesystem;
        const char* build = std::getenv("MORVEL_BUILD_DIR");
        if (!build) return "";
        const fs::path target = fs::path(build) / "assets" / "common" / "Font";
        const fs::path folder = fontsFolderPath();
        std::error_code ec;
        if (!fs::exists(folder / "common" / "Font", ec)) {
            fs::create_directories(folder / "common", ec);
            fs::create_directory_symlink(target, folder / "common" / "Font", ec);
        }
        return fs::is_directory(folder / "common" / "Font", ec) ? folder.string() + "/" : "";
    }

    // Warnings logged since the last call, then forgotten.
    std::vector<std::string> takeWarnings() {
        std::vector<std::string> out;
        out.swap(warnings_);
        return out;
    }

    // Whether exactly one warning was logged since the last take, and it mentions text.
    ::testing::AssertionResult oneWarningAbout(const std::string& text) {
        std::vector<std::string> w = takeWarnings();
        if (w.size() != 1) {
            auto result = ::testing::AssertionFailure() << w.size() << " warnings:";
            for (const auto& line : w)
                result << " [" << line << "]";
            return result;
        }
        if (w[0].find(text) == std::string::npos) {
            return ::testing::AssertionFailure()
                   << "warning [" << w[0] << "] does not mention '" << text << "'";
        }
        return ::testing::AssertionSuccess();
    }

    static constexpr const char* kDiceAtlas = "common/Atlas/dice_set.plist";

private:
    std::vector<std::string> warnings_;
};
