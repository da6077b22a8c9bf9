// The touch-script reader: every line read by the same checked reader, refusals that name the line and
// what is wrong with a printable excerpt, numbers of any length, and a large script read and ordered in
// n log n.
#include <gtest/gtest.h>

#include <time.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "Common/Classes/Game/Match/TouchScript.h"
#include "Engine/Host/HostRunner.h"
#include "Engine/Testing/EngineHarness.h"

namespace {

// Feeds text to TouchScript::Read through string streams and checks what comes back, either
// touches in the script or messages in the error vector. A table of short scripts covers taking,
// skipping and refusing, and a line of mixed bytes covers how messages quote bad input. A
// generated script of 200000 taps goes on through engine::HostRunner, which must hand its events
// back in frame order.
struct LineCase {
    const char* what;
    // A std::string, because the NUL case has a zero byte in the middle, where a C string would
    // end.
    std::string line;
    const char* refusal;  // a part of the one refusal, or null when the line is taken (or skipped)
    std::size_t touches;  // when taken
};

// Accepts 0x20 (space) to 0x7e (tilde), so a tab, a line break or a byte such as 0xc3 fails, and
// an empty string passes.
bool AllPrintable(const std::string& text) {
    for (unsigned char c : text) {
        if (c < 0x20 || c >= 0x7f) return false;
    }
    return true;
}

TEST(TouchScriptTest, EachLineIsTakenSkippedOrRefusedWithWhatIsWrong) {
    // The corners row holds two lines and so counts two touches. The "back" row counts one
    // although it carries no point.
    const LineCase cases[] = {
        {"a tap", "10 tap 400 240", nullptr, 1},
        {"blanks of every kind around the words", "\t10\vtap\f400 \r240\r", nullptr, 1},
        {"a vertical tab alone", "\v", nullptr, 0},
        {"a form feed alone", "\f", nullptr, 0},
        {"blanks alone", " \t\v\f\r", nullptr, 0},
        {"a comment after blanks", "\v# later", nullptr, 0},
        {"a coordinate of many digits", "10 tap 400.000000000001 239.99999999999999999", nullptr, 1},
        {"the screen's corners", "1 down 0 0\n2 up 800 480", nullptr, 2},
        {"a frame with leading zeros", "0000000000000010 back", nullptr, 1},
        {"two decimal points", "10 tap 400.0.0 240",
         "line 1: the point 400.0.0 240 is refused: x \"400.0.0\" is not a number", 0},
        {"a sign", "10 tap -1 240", "x \"-1\" is not a number", 0},
        {"past the width", "10 tap 900 1", "is not on the 800 x 480 screen: x 900 is past 800", 0},
        {"past the height", "10 tap 1 480.5", "is not on the 800 x 480 screen: y 480.5 is past 480", 0},
        {"frame 0", "0 tap 1 1", "\"0\" is not a frame number (1 or more)", 0},
        {"a frame past any run", "99999999999999999999 tap 1 1", "is past the last frame a run can reach", 0},
        {"a frame that is not a number", "1e3 tap 1 1", "\"1e3\" is not a frame number", 0},
        {"an unknown touch", "10 swipe 1 1", "no touch \"swipe\"", 0},
        {"a point too few", "10 tap 1", "\"tap\" takes a point X Y", 0},
        {"a control byte", std::string("10 tap 4\x01 1"), "holds a byte that is not text (\\x01)", 0},
        {"bytes outside ASCII", "10 tap \xc3\xa9 1", "holds a byte that is not text (\\xc3)", 0},
        {"a NUL", std::string("10 tap 1\0 1", 11), "holds a byte that is not text (\\x00)", 0},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::istringstream in(c.line);
        TouchScript script;
        std::vector<std::string> errors;
        const bool read = TouchScript::Read(in, &script, &errors);
        // Taken and skipped lines share this branch: Read returns true for both, and a skipped
        // line differs by its 0 touches.
        if (c.refusal == nullptr) {
            EXPECT_TRUE(read) << (errors.empty() ? "" : errors.front());
            EXPECT_EQ(script.Touches().size(), c.touches);
            continue;
        }
        EXPECT_FALSE(read);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors.front().find(c.refusal), std::string::npos) << errors.front();
        // rfind with position 0 can match at the very start alone, so this is a prefix check.
        EXPECT_EQ(errors.front().rfind("line ", 0), 0u) << errors.front();
        EXPECT_TRUE(AllPrintable(errors.front())) << errors.front();
    }
}

TEST(TouchScriptTest, ARefusalShowsAPrintableExcerptNeverTheRawBytes) {
    std::string binary;
    for (int i = 0; i < 5000; ++i)
        binary += static_cast<char>(((i * 37 + 11) & 0xff) == '\n' ? 1 : (i * 37 + 11) & 0xff);
    std::istringstream in("10 tap 1 1\n" + binary + "\n20 back\n");
    std::vector<std::string> errors;
    EXPECT_FALSE(TouchScript::Read(in, nullptr, &errors));
    ASSERT_FALSE(errors.empty());
    EXPECT_LE(errors.size(), static_cast<std::size_t>(TouchScript::kMaxErrors));
    for (const std::string& error : errors) {
        EXPECT_TRUE(AllPrintable(error)) << error;
        // The bad line is 5000 bytes long, so a message that quoted it whole would go far past
        // 300.
        EXPECT_LT(error.size(), 300u) << "an excerpt, not the line";
    }
    EXPECT_EQ(errors.front().rfind("line 2: ", 0), 0u) << errors.front();
    EXPECT_NE(errors.front().find("..."), std::string::npos) << errors.front();
}

TEST(TouchScriptTest, ALargeScriptInReverseFrameOrderIsReadAndOrderedQuickly) {
    engine::testing::EngineHarness harness;
    constexpr int kLines = 200000;
    std::string text;
    // The longest line, "200000 tap 400 240" with its line break, is 19 characters, so 20 for each
    // line avoids regrowing the string.
    text.reserve(static_cast<std::size_t>(kLines) * 20);
    for (int i = kLines; i >= 1; --i)
        text += std::to_string(i) + " tap 400 240\n";
    // The time this thread spent, not the wall clock's: a loaded machine must not fail a sort.
    const auto threadTime = [] {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
    };
    // The clock starts after the text is built, so the measured span holds the stream, the reading
    // and the hand-over to the runner.
    const auto start = threadTime();
    std::istringstream in(text);
    TouchScript script;
    ASSERT_TRUE(TouchScript::Read(in, &script, nullptr));
    engine::HostRunner runner(engine::HostRunner::Options{});
    runner.setScript(script.Events());
    const auto took = threadTime() - start;
    const std::vector<engine::HostEvent>& events = runner.getScript();
    // Each tap becomes a touch that begins and one that ends, so 200000 lines give 400000 events.
    ASSERT_EQ(events.size(), 2u * kLines);
    for (std::size_t i = 1; i < events.size(); ++i)
        ASSERT_LE(events[i - 1].frame, events[i].frame) << i;
    // A tap's two events keep their order within the frame.
    EXPECT_EQ(events[0].kind, engine::HostEvent::Kind::TouchBegan);
    EXPECT_EQ(events[1].kind, engine::HostEvent::Kind::TouchEnded);
    EXPECT_LT(took, std::chrono::seconds(10)) << "far more than n log n";
}

}  // namespace
