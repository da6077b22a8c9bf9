// The golden-image comparison: what passes, what fails, and what a failure leaves behind to look at.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Engine/Base/Image.h"
#include "Engine/Sprites/ImageCodec.h"
#include "Engine/Testing/GoldenImage.h"

namespace {

namespace fs = std::filesystem;
using engine::Image;
using engine::testing::compareWithGolden;
using engine::testing::GoldenOptions;

// Checks the golden-image comparison against a small PNG written afresh for each test in a scratch
// directory. The fixture saves a 40 by 30 image with one contrasting row and keeps the same pixels
// in memory, so a test can alter a copy and know exactly which pixels differ from the file. The
// tests then look at the returned result and at the files left in the diff directory. Update mode
// is switched through an environment variable, which is process-wide state, so setup clears it
// before each test.
class GoldenImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        unsetenv("MORVEL_UPDATE_GOLDEN");
        // The process id keeps test processes running side by side apart. Tests within one process
        // share the path, hence the removal before it is created.
        dir_ = fs::temp_directory_path() / ("morvel-golden-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        golden_ = Image(40, 30, Image::pack(255, 10, 20, 30));
        for (int x = 0; x < 40; ++x)
            golden_.at(x, 15) = Image::pack(255, 200, 100, 0);
        // A fatal failure here makes GoogleTest skip the test body, so no test compares against a
        // golden that was not written.
        ASSERT_TRUE(engine::savePngFile(golden_, path("golden.png")));
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    fs::path dir_;
    Image golden_;
};

TEST_F(GoldenImageTest, PassesWithinTheToleranceAndFailsBeyondIt) {
    struct Case {
        const char* what;
        int changedPixels;
        int channelChange;
        bool passes;
    };
    // 1200 pixels: at most 2 may differ by more than 16 with the default options.
    const Case cases[] = {
        {"identical", 0, 0, true},
        {"every pixel a shade off", 1200, 16, true},
        {"two pixels far off", 2, 120, true},
        {"three pixels far off", 3, 120, false},
        {"a row a little more than the tolerance off", 40, 17, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Image actual = golden_;
        for (int i = 0; i < c.changedPixels; ++i) {
            std::uint32_t& p = actual.pixels[static_cast<std::size_t>(i)];
            // Only red moves, and the cast never wraps: the largest sum is 200 + 16 = 216, in the
            // contrasting row of the case that changes all 1200 pixels.
            p = Image::pack(255, static_cast<std::uint8_t>(Image::redOf(p) + c.channelChange),
                            Image::greenOf(p), Image::blueOf(p));
        }
        const auto result = compareWithGolden(actual, path("golden.png"), GoldenOptions(), path("diff"));
        EXPECT_EQ(result.ok, c.passes) << result.message;
        EXPECT_EQ(fs::exists(path("diff/golden.diff.png")), !c.passes);
        // Without this, the diff image of a failing case would still be there when a later passing
        // case checks that none exists.
        fs::remove_all(path("diff"));
    }
}

TEST_F(GoldenImageTest, AFailureWritesTheActualAndADiffImage) {
    Image actual = golden_;
    // Red goes from 10 to 255 in ten pixels, far past the tolerance and more than the two allowed.
    for (int x = 0; x < 10; ++x)
        actual.at(x, 0) = Image::pack(255, 255, 255, 255);
    const auto result = compareWithGolden(actual, path("golden.png"), GoldenOptions(), path("diff"));
    ASSERT_FALSE(result.ok);
    EXPECT_EQ(result.differingPixels, 10);
    EXPECT_NE(result.message.find("10 pixels differ"), std::string::npos) << result.message;
    Image written, diff;
    ASSERT_TRUE(engine::loadPngFile(path("diff/golden.actual.png"), written));
    EXPECT_EQ(written.pixels, actual.pixels);
    ASSERT_TRUE(engine::loadPngFile(path("diff/golden.diff.png"), diff));
    EXPECT_EQ(diff.at(3, 0), Image::pack(255, 255, 0, 0)) << "a differing pixel is red";
    EXPECT_NE(diff.at(3, 5), Image::pack(255, 255, 0, 0)) << "an equal pixel is not";
}

TEST_F(GoldenImageTest, AWrongSizeOrAMissingGoldenFailsAndUpdatingWritesIt) {
    const auto smaller = compareWithGolden(Image(20, 30, Image::pack(255, 10, 20, 30)), path("golden.png"),
                                           GoldenOptions(), path("diff"));
    EXPECT_FALSE(smaller.ok);
    EXPECT_NE(smaller.message.find("size"), std::string::npos) << smaller.message;
    const auto missing = compareWithGolden(golden_, path("nowhere.png"), GoldenOptions(), path("diff"));
    EXPECT_FALSE(missing.ok);
    EXPECT_NE(missing.message.find("MORVEL_UPDATE_GOLDEN=1"), std::string::npos) << missing.message;
    EXPECT_FALSE(compareWithGolden(Image(), path("golden.png")).ok) << "nothing rendered";

    setenv("MORVEL_UPDATE_GOLDEN", "1", 1);
    EXPECT_TRUE(compareWithGolden(golden_, path("new/written.png")).ok);
    unsetenv("MORVEL_UPDATE_GOLDEN");
    // With the variable cleared, a missing golden fails as above, so passing here proves that the
    // update really wrote the file.
    EXPECT_TRUE(compareWithGolden(golden_, path("new/written.png")).ok);
}

}  // namespace
