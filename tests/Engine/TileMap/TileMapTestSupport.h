// Helpers shared by the tile-map tests.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "Engine/Base/Log.h"

namespace engine::test {

// Collects warnings and errors logged while it lives (and keeps them off standard error).
struct ErrorCapture {
    std::vector<std::string> lines;
    ErrorCapture() {
        setLogHook(
            [this](LogLevel level, const std::string& line) {
                if (level == LogLevel::Warning || level == LogLevel::Error) lines.push_back(line);
            },
            true);
    }
    ~ErrorCapture() { setLogHook(nullptr); }
    ErrorCapture(const ErrorCapture&) = delete;
    ErrorCapture& operator=(const ErrorCapture&) = delete;
    std::string text() const {
        std::string all;
        for (const std::string& l : lines)
            all += l + "\n";
        return all;
    }
};

inline std::string fixtureDir() {
    const char* root = std::getenv("MORVEL_SOURCE_DIR");
    return std::string(root ? root : ".") + "/tests/Engine/TileMap/fixtures/";
}

}  // namespace engine::test
