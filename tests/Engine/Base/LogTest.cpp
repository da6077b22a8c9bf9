#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Base/Log.h"

namespace {

TEST(LogTest, HookSeesFormattedLinesWithLevels) {
    std::vector<std::pair<engine::LogLevel, std::string>> lines;
    engine::setLogHook(
        [&](engine::LogLevel level, const std::string& line) { lines.emplace_back(level, line); }, true);
    engine::log("%d apples", 3);
    engine::logWarning("%s", "careful");
    std::string longText(3000, 'x');
    engine::logError("%s!", longText.c_str());
    engine::setLogHook(nullptr);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], std::make_pair(engine::LogLevel::Info, std::string("3 apples")));
    EXPECT_EQ(lines[1].first, engine::LogLevel::Warning);
    EXPECT_EQ(lines[2].second, longText + "!");
}

TEST(LogTest, AssertionLogCollectsAndClears) {
    engine::setLogHook(nullptr, true);
    engine::clearAssertionLog();
    engine::logAssert("%s function:%s line:%d", "a.cpp", "f", 12);
    engine::setLogHook(nullptr);
    ASSERT_EQ(engine::assertionLog().size(), 1u);
    EXPECT_EQ(engine::assertionLog()[0], "a.cpp function:f line:12");
    engine::clearAssertionLog();
    EXPECT_TRUE(engine::assertionLog().empty());
}

}  // namespace
