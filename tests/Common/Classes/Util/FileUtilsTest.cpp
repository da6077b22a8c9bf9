// The game's file helpers over the engine's file utilities.
#include <gtest/gtest.h>

#include "Common/Classes/Data/DataTestSupport.h"
#include "Common/Classes/Util/FileUtils.h"

namespace {

class GameFileUtilsTest : public DataFileTest {};

TEST_F(GameFileUtilsTest, WritableFullPathForFilename) {
    const std::string writable = engine::FileUtils::getInstance().getWritablePath();
    WritePlain("sub/here.txt", "x");
    WritePlain("here.txt", "x");
    struct Case {
        std::vector<std::string> searchPaths;
        const char* name;
        bool mustExist;
        std::string expected;
    };
    // The engine stores each search path with a trailing '/'; the helper adds no separator of its own.
    const Case cases[] = {
        {{}, "here.txt", false, writable},
        {{}, "missing.txt", false, writable},
        {{}, "here.txt", true, writable},
        {{}, "missing.txt", true, ""},
        {{"sub"}, "here.txt", false, writable + "sub/here.txt"},
        {{"sub", "other"}, "here.txt", true, writable + "sub/here.txt"},
        {{"sub"}, "missing.txt", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " paths " + std::to_string(c.searchPaths.size()));
        engine::FileUtils::getInstance().setSearchPaths(c.searchPaths);
        EXPECT_EQ(FileUtils::Instance()->WritableFullPathForFilename(c.name, c.mustExist), c.expected);
    }
}

TEST_F(GameFileUtilsTest, GetFileDataAndClearSubPath) {
    WritePlain("data.bin", std::string("ab\0c", 4));
    unsigned long size = 99;
    unsigned char* data = FileUtils::Instance()->GetFileData("data.bin", "rb", &size);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), size), std::string("ab\0c", 4));
    delete[] data;

    size = 99;
    EXPECT_EQ(FileUtils::Instance()->GetFileData("missing.bin", "rb", &size), nullptr);
    EXPECT_EQ(size, 0u);

    engine::FileUtils::getInstance().setSearchPaths({"a", "b"});
    FileUtils::Instance()->ClearSubPath();
    EXPECT_TRUE(engine::FileUtils::getInstance().getSearchPaths().empty());
}

}  // namespace
