#include <dirent.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "Engine/Platform/FileUtils.h"
#include "Engine/Platform/UserDefault.h"
#include "PlatformTestSupport.h"

namespace {

using engine::FileUtils;
using engine::UserDefault;
using platform_test::exists;
using platform_test::LogCapture;
using platform_test::readFile;
using platform_test::TempDir;
using platform_test::writeFile;

UserDefault& settings() {
    return UserDefault::getInstance();
}

class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(tmp.path().empty());
        FileUtils::getInstance().reset();
        FileUtils::getInstance().setWritablePath(tmp / "w");
        settings().reset();
        path = tmp / "w/" + UserDefault::fileName();
    }
    void TearDown() override {
        settings().reset();
        FileUtils::getInstance().reset();
    }

    // Forgets the values in memory and reads the file again, as a new process would.
    static void restart() {
        settings().reset();
        settings().reload();
    }

    std::vector<std::string> writableFiles() const {
        std::vector<std::string> names;
        if (DIR* dir = ::opendir((tmp / "w").c_str())) {
            while (struct dirent* entry = ::readdir(dir)) {
                std::string name = entry->d_name;
                if (name != "." && name != "..") names.push_back(name);
            }
            ::closedir(dir);
        }
        return names;
    }

    TempDir tmp;
    std::string path;
};

// Typed access, so that one table runner serves every type.
template <class T>
struct Typed;
template <>
struct Typed<bool> {
    static void set(const char* k, bool v) { settings().setBoolForKey(k, v); }
    static bool get(const char* k, bool d) { return settings().getBoolForKey(k, d); }
    static bool get(const char* k) { return settings().getBoolForKey(k); }
};
template <>
struct Typed<int> {
    static void set(const char* k, int v) { settings().setIntegerForKey(k, v); }
    static int get(const char* k, int d) { return settings().getIntegerForKey(k, d); }
    static int get(const char* k) { return settings().getIntegerForKey(k); }
};
template <>
struct Typed<float> {
    static void set(const char* k, float v) { settings().setFloatForKey(k, v); }
    static float get(const char* k, float d) { return settings().getFloatForKey(k, d); }
    static float get(const char* k) { return settings().getFloatForKey(k); }
};
template <>
struct Typed<double> {
    static void set(const char* k, double v) { settings().setDoubleForKey(k, v); }
    static double get(const char* k, double d) { return settings().getDoubleForKey(k, d); }
    static double get(const char* k) { return settings().getDoubleForKey(k); }
};
template <>
struct Typed<std::string> {
    static void set(const char* k, const std::string& v) { settings().setStringForKey(k, v); }
    static std::string get(const char* k, const std::string& d) { return settings().getStringForKey(k, d); }
    static std::string get(const char* k) { return settings().getStringForKey(k); }
};

// Floating values compare by bit pattern, so -0.0, NaN and the last bit all count.
template <class T>
bool same(const T& a, const T& b) {
    if constexpr (std::is_floating_point_v<T>)
        return std::memcmp(&a, &b, sizeof a) == 0;
    else
        return a == b;
}

template <class T>
struct Case {
    const char* key;
    bool stored;  // set before reading?
    T value;      // what is set
    T defaultValue;
    T expected;
};

// Checks every case in memory, then again after a flush and a fresh read of the file.
template <class T>
void checkCases(const std::vector<Case<T>>& cases) {
    for (const Case<T>& c : cases)
        if (c.stored) Typed<T>::set(c.key, c.value);
    for (const char* phase : {"in memory", "after reload"}) {
        for (const Case<T>& c : cases) {
            SCOPED_TRACE(std::string(phase) + ": " + c.key);
            EXPECT_TRUE(same(Typed<T>::get(c.key, c.defaultValue), c.expected));
        }
        ASSERT_TRUE(settings().flush());
        settings().reset();
        settings().reload();
    }
}

TEST_F(UserDefaultTest, IntegersReadBackWithDefaults) {
    checkCases<int>({
        {"Language", true, 3, 5, 3},
        {"res_ver", false, 0, 0, 0},
        {"bookshelf_category", false, 0, 7, 7},
        {"TUTORLALSTATE", true, -1, 0, -1},
        {"max", true, INT_MAX, 0, INT_MAX},
        {"min", true, INT_MIN, 0, INT_MIN},
        {"zero", true, 0, 9, 0},
    });
}

TEST_F(UserDefaultTest, BoolsReadBackWithDefaults) {
    checkCases<bool>({
        {"BgmMute", true, true, false, true},
        {"EffectMute", true, false, true, false},
        {"AutoDice", false, false, false, false},
        {"CheckTerms", false, false, true, true},
    });
}

TEST_F(UserDefaultTest, FloatsReadBackExactly) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    checkCases<float>({
        {"tenth", true, 0.1f, 0.0f, 0.1f},
        {"negzero", true, -0.0f, 1.0f, -0.0f},
        {"largest", true, 3.4028235e38f, 0.0f, 3.4028235e38f},
        {"tiny", true, 1e-45f, 0.0f, 1e-45f},
        {"inf", true, -inf, 0.0f, -inf},
        {"nan", true, nan, 0.0f, nan},
        {"unset", false, 0.0f, 2.5f, 2.5f},
    });
}

TEST_F(UserDefaultTest, DoublesReadBackExactly) {
    checkCases<double>({
        {"tenth", true, 0.1, 0.0, 0.1},
        {"third", true, 1.0 / 3.0, 0.0, 1.0 / 3.0},
        {"big", true, 1.7976931348623157e308, 0.0, 1.7976931348623157e308},
        {"denormal", true, 5e-324, 0.0, 5e-324},
        {"negative", true, -2.5, 0.0, -2.5},
        {"unset", false, 0.0, -7.25, -7.25},
    });
}

TEST_F(UserDefaultTest, StringsReadBackByteForByte) {
    checkCases<std::string>({
        {"LoginType", true, "Guest", "", "Guest"},
        {"empty", true, "", "default", ""},
        {"utf8", true, "\xed\x95\x9c\xea\xb5\xad\xec\x96\xb4", "", "\xed\x95\x9c\xea\xb5\xad\xec\x96\xb4"},
        {"escapes", true, "quote\" backslash\\ newline\n tab\t \x01", "",
         "quote\" backslash\\ newline\n tab\t \x01"},
        {"nul", true, std::string("a\0b", 3), "", std::string("a\0b", 3)},
        {"long", true, std::string(100000, 'x'), "", std::string(100000, 'x')},
        {"key \"with\" quotes/and slashes", true, "v", "", "v"},
        {"unset", false, "", "fallback", "fallback"},
    });
}

TEST_F(UserDefaultTest, OneArgumentGettersDefaultToZero) {
    EXPECT_FALSE(settings().getBoolForKey("none"));
    EXPECT_EQ(settings().getIntegerForKey("none"), 0);
    EXPECT_EQ(settings().getFloatForKey("none"), 0.0f);
    EXPECT_EQ(settings().getDoubleForKey("none"), 0.0);
    EXPECT_EQ(settings().getStringForKey("none"), "");
    settings().setIntegerForKey("set", 4);
    EXPECT_EQ(settings().getIntegerForKey("set"), 4);
}

// A value keeps its type: reading it as any other type gives that reader's default.
TEST_F(UserDefaultTest, ReadingWithAnotherTypeGivesTheDefault) {
    const std::vector<std::function<void(const char*)>> setters = {
        [](const char* k) { settings().setBoolForKey(k, true); },
        [](const char* k) { settings().setIntegerForKey(k, 1); },
        [](const char* k) { settings().setFloatForKey(k, 1.0f); },
        [](const char* k) { settings().setDoubleForKey(k, 1.0); },
        [](const char* k) { settings().setStringForKey(k, "1"); },
    };
    // Each reader answers whether it got its default (false/-9/-9f/-9.0/"d") back.
    const std::vector<std::function<bool(const char*)>> readsDefault = {
        [](const char* k) { return settings().getBoolForKey(k, false) == false; },
        [](const char* k) { return settings().getIntegerForKey(k, -9) == -9; },
        [](const char* k) { return settings().getFloatForKey(k, -9.0f) == -9.0f; },
        [](const char* k) { return settings().getDoubleForKey(k, -9.0) == -9.0; },
        [](const char* k) { return settings().getStringForKey(k, "d") == "d"; },
    };
    std::vector<std::string> keys;
    for (size_t s = 0; s < setters.size(); ++s) {
        keys.push_back("key" + std::to_string(s));
        setters[s](keys.back().c_str());
    }
    for (bool reloaded : {false, true}) {
        if (reloaded) {
            ASSERT_TRUE(settings().flush());
            restart();
        }
        for (size_t s = 0; s < setters.size(); ++s)
            for (size_t r = 0; r < readsDefault.size(); ++r)
                EXPECT_EQ(readsDefault[r](keys[s].c_str()), r != s)
                    << "stored as " << s << ", read as " << r << (reloaded ? " after reload" : "");
    }
}

TEST_F(UserDefaultTest, SettingAnotherTypeReplacesTheValueAndRemovalPersists) {
    settings().setIntegerForKey("k", 3);
    settings().setStringForKey("k", "three");
    settings().setBoolForKey("gone", true);
    ASSERT_TRUE(settings().flush());
    settings().removeKey("gone");
    ASSERT_TRUE(settings().flush());
    restart();
    EXPECT_EQ(settings().getIntegerForKey("k", 8), 8);
    EXPECT_EQ(settings().getStringForKey("k"), "three");
    EXPECT_FALSE(settings().hasKey("gone"));
    EXPECT_TRUE(settings().getBoolForKey("gone", true));
}

TEST_F(UserDefaultTest, UnflushedChangesAreNotOnDisk) {
    settings().setIntegerForKey("a", 1);
    ASSERT_TRUE(settings().flush());
    settings().setIntegerForKey("a", 2);
    restart();
    EXPECT_EQ(settings().getIntegerForKey("a"), 1);
}

TEST_F(UserDefaultTest, MissingFileGivesDefaultsQuietly) {
    LogCapture log;
    restart();
    EXPECT_EQ(settings().getIntegerForKey("Language", 5), 5);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_FALSE(exists(path));
}

TEST_F(UserDefaultTest, FlushWithoutWritableDirectoryFailsWithWarning) {
    FileUtils::getInstance().reset();
    LogCapture log;
    settings().reset();
    settings().setIntegerForKey("a", 1);
    EXPECT_EQ(settings().getIntegerForKey("a"), 1);  // still usable in memory
    EXPECT_FALSE(settings().flush());
    EXPECT_TRUE(log.contains("no writable directory"));
}

TEST_F(UserDefaultTest, CorruptOrTruncatedFileIsKeptAsideAndDefaultsUsed) {
    // A good file to cut short.
    settings().setIntegerForKey("Language", 2);
    settings().setStringForKey("LoginType", "Guest");
    ASSERT_TRUE(settings().flush());
    const std::string good = readFile(path);
    ASSERT_GT(good.size(), 20u);
    settings().reset();

    struct Case {
        const char* what;
        std::string content;
    };
    const std::vector<Case> cases = {
        {"truncated", good.substr(0, good.size() / 2)},
        {"truncated by one byte", good.substr(0, good.size() - 2)},
        {"empty", ""},
        {"garbage", "{not json"},
        // Nested far deeper than a stack holds: it used to end every start before the file was moved.
        {"nested 100,000 levels deep", R"({"format":1,"count":1,"values":)" + std::string(100000, '[')},
        {"binary", std::string("\xff\xfe\x00\x01", 4)},
        {"wrong shape", "[1,2,3]"},
        {"entry lost", R"({"format":1,"count":2,"values":{"Language":{"int":2}}})"},
        {"bad value", R"({"format":1,"count":1,"values":{"Language":{"int":"two"}}})"},
        {"unknown type", R"({"format":1,"count":1,"values":{"Language":{"long":2}}})"},
        {"int out of range", R"({"format":1,"count":1,"values":{"Language":{"int":4294967296}}})"},
        {"unknown format", R"({"format":99,"count":0,"values":{}})"},
    };
    const std::string aside = path + ".corrupt";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(writeFile(path, c.content));
        ::unlink(aside.c_str());
        LogCapture log;
        restart();
        EXPECT_EQ(settings().getIntegerForKey("Language", 5), 5);
        EXPECT_EQ(settings().getStringForKey("LoginType", "none"), "none");
        EXPECT_TRUE(log.contains("corrupt"));
        EXPECT_FALSE(exists(path));
        EXPECT_EQ(readFile(aside), c.content);

        // The next flush writes a fresh file and leaves the bad one alone.
        settings().setIntegerForKey("Language", 1);
        ASSERT_TRUE(settings().flush());
        EXPECT_EQ(readFile(aside), c.content);
        restart();
        EXPECT_EQ(settings().getIntegerForKey("Language"), 1);
        settings().reset();
    }
}

TEST_F(UserDefaultTest, AFileThatIsNotARegularOneIsRefusedWithAWarningThatNamesIt) {
    const std::string path = settings().filePath();
    const std::string folder = path.substr(0, path.rfind('/') + 1);
    const std::string victim = folder + "victim.json";
    ASSERT_TRUE(writeFile(victim, R"({"format":1,"count":1,"values":{"Language":{"int":2}}})"));
    struct Case {
        const char* what;
        std::function<void()> plant;
        const char* named;
    };
    const std::vector<Case> cases = {
        {"a link to a device", [&] { ASSERT_EQ(::symlink("/dev/null", path.c_str()), 0); },
         "a symbolic link"},
        {"a dangling link", [&] { ASSERT_EQ(::symlink((folder + "nowhere").c_str(), path.c_str()), 0); },
         "a symbolic link"},
        {"a link to another settings file", [&] { ASSERT_EQ(::symlink(victim.c_str(), path.c_str()), 0); },
         "a symbolic link"},
        {"a named pipe", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, "a named pipe"},
    };
    const std::string aside = path + ".corrupt";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ::unlink(aside.c_str());
        c.plant();
        LogCapture log;
        restart();
        EXPECT_EQ(settings().getIntegerForKey("Language", 5), 5) << "nothing is read through it";
        EXPECT_TRUE(log.contains(path)) << "the warning names the file";
        EXPECT_TRUE(log.contains(c.named));
        struct stat st;
        EXPECT_NE(::lstat(path.c_str(), &st), 0) << "moved aside";
        ASSERT_EQ(::lstat(aside.c_str(), &st), 0);
        EXPECT_FALSE(S_ISREG(st.st_mode)) << "what was planted is kept as it was";
        settings().setIntegerForKey("Language", 1);
        ASSERT_TRUE(settings().flush());
        ASSERT_EQ(::lstat(path.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(readFile(victim), R"({"format":1,"count":1,"values":{"Language":{"int":2}}})");
        settings().reset();
        ::unlink(path.c_str());
    }
}

TEST_F(UserDefaultTest, ASecondBadFileDoesNotReplaceTheFirstOneKeptAside) {
    const std::string path = settings().filePath();
    ASSERT_TRUE(writeFile(path, "{first bad"));
    restart();
    EXPECT_EQ(settings().getIntegerForKey("Language", 5), 5);
    settings().reset();
    ASSERT_TRUE(writeFile(path, "{second bad"));
    restart();
    EXPECT_EQ(settings().getIntegerForKey("Language", 5), 5);
    EXPECT_EQ(readFile(path + ".corrupt"), "{first bad");
    EXPECT_EQ(readFile(path + ".corrupt.1"), "{second bad");
    settings().reset();
}

TEST_F(UserDefaultTest, ConcurrentSettersKeepEveryValue) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 200; ++i)
                settings().setIntegerForKey(("t" + std::to_string(t) + "_" + std::to_string(i)).c_str(), i);
        });
    for (std::thread& thread : threads)
        thread.join();
    ASSERT_TRUE(settings().flush());
    restart();
    for (int t = 0; t < 4; ++t)
        for (int i = 0; i < 200; ++i)
            ASSERT_EQ(
                settings().getIntegerForKey(("t" + std::to_string(t) + "_" + std::to_string(i)).c_str(), -1),
                i);
}

// One generation of the value set the killed writer stores: every value is derived from g.
constexpr int kKeys = 250;
std::string key(const char* kind, int i) {
    return std::string(kind) + std::to_string(i);
}
std::string text(int g, int i) {
    return std::to_string(g) + ":" + std::string(200 + i % 50, static_cast<char>('a' + (g + i) % 26));
}
void storeGeneration(int g) {
    settings().setIntegerForKey("generation", g);
    for (int i = 0; i < kKeys; ++i) {
        settings().setIntegerForKey(key("i", i).c_str(), g * 1000 + i);
        settings().setDoubleForKey(key("d", i).c_str(), g + i / 1024.0);
        settings().setBoolForKey(key("b", i).c_str(), (g + i) % 2 == 0);
        settings().setStringForKey(key("s", i).c_str(), text(g, i));
    }
}
// The generation the settings hold, after checking that every value belongs to it; -1 when mixed.
int consistentGeneration() {
    int g = settings().getIntegerForKey("generation", 0);
    if (g == 0) return settings().hasKey(key("i", 0).c_str()) ? -1 : 0;
    for (int i = 0; i < kKeys; ++i) {
        if (settings().getIntegerForKey(key("i", i).c_str(), -1) != g * 1000 + i) return -1;
        if (settings().getDoubleForKey(key("d", i).c_str(), -1) != g + i / 1024.0) return -1;
        if (settings().getBoolForKey(key("b", i).c_str(), (g + i) % 2 != 0) != ((g + i) % 2 == 0)) return -1;
        if (settings().getStringForKey(key("s", i).c_str()) != text(g, i)) return -1;
    }
    return g;
}

// Waits up to two seconds for the byte `expected` from fd; false on time-out, end of file or another byte.
bool readByte(int fd, char expected) {
    struct pollfd p = {fd, POLLIN, 0};
    char byte = 0;
    return ::poll(&p, 1, 2000) == 1 && ::read(fd, &byte, 1) == 1 && byte == expected;
}

// A child process keeps storing and flushing generations of a large value set, reporting through a pipe
// when each flush begins ('b') and ends ('e'), until it is killed: every other time as soon as the flush's
// temporary file appears (inside the file write), otherwise at a moment spread over a flush. Each time, the
// file must read back as one whole generation, at least the last one whose flush completed: never a mix,
// never a parse failure. The test runs for about three seconds, and longer on a slow machine until it has
// its minimum of kills.
TEST_F(UserDefaultTest, KilledWriterNeverLeavesATornFile) {
    using Clock = std::chrono::steady_clock;
    constexpr int kMinimumKills = 10;
    const auto start = Clock::now();
    const auto deadline = start + std::chrono::milliseconds(3000);
    const auto hardDeadline = start + std::chrono::seconds(60);
    LogCapture log;
    int lastGeneration = 0;
    int kills = 0;
    int killsMidWrite = 0;  // a temporary file was left: the child died inside the file write
    Clock::duration flushTime{};
    auto temporaryFileExists = [this] {
        for (const std::string& name : writableFiles())
            if (name.find(".tmp.") != std::string::npos) return true;
        return false;
    };
    while ((Clock::now() < deadline || kills < kMinimumKills) && kills < 200 && Clock::now() < hardDeadline) {
        settings().reset();
        const int base = lastGeneration + 1;
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            for (int g = base;; ++g) {
                storeGeneration(g);
                if (::write(pipeFds[1], "b", 1) != 1) ::_exit(1);
                settings().flush();
                if (::write(pipeFds[1], "e", 1) != 1) ::_exit(1);
            }
        }
        ::close(pipeFds[1]);
        // Let one generation reach the disk, then kill somewhere in the next flush (or just after it);
        // the first time, measure how long a flush takes.
        bool flushed = readByte(pipeFds[0], 'b') && readByte(pipeFds[0], 'e') && readByte(pipeFds[0], 'b');
        if (flushed && flushTime == Clock::duration{}) {
            auto start = Clock::now();
            flushed = readByte(pipeFds[0], 'e');
            flushTime = Clock::now() - start;
            flushed = flushed && readByte(pipeFds[0], 'b');
        }
        if (flushed && kills % 2 == 0) {
            // Watch for the temporary file (bounded: the flush may finish between two looks).
            const auto watchUntil = Clock::now() + std::chrono::seconds(2);
            while (!temporaryFileExists() && Clock::now() < watchUntil) {
            }
        } else if (flushed) {
            // The file write comes last in a flush, so the moments favour its second half.
            std::this_thread::sleep_for(flushTime * (40 + (kills * 37) % 80) / 100);
        }
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ::close(pipeFds[0]);
        ASSERT_TRUE(flushed) << "the writer did not flush within two seconds";
        ASSERT_TRUE(WIFSIGNALED(status));
        ++kills;

        if (temporaryFileExists()) ++killsMidWrite;
        settings().reload();
        ASSERT_FALSE(log.contains("corrupt")) << "the file did not parse after kill " << kills;
        int g = consistentGeneration();
        ASSERT_NE(g, -1) << "mixed generations after kill " << kills;
        ASSERT_GE(g, base) << "a completed flush was lost after kill " << kills;
        lastGeneration = g;
        // Reading cleaned up what the killed flush left behind.
        for (const std::string& name : writableFiles())
            ASSERT_EQ(name, UserDefault::fileName());
    }
    EXPECT_FALSE(exists(path + ".corrupt"));
    EXPECT_GE(kills, kMinimumKills);
    EXPECT_GT(killsMidWrite, 0) << "no kill landed inside a flush; the test proved nothing";
    std::printf("%d kills, %d inside the file write, flush %.2f ms\n", kills, killsMidWrite,
                std::chrono::duration<double, std::milli>(flushTime).count());
}

}  // namespace
