// Replacing a file atomically: the new content or the old one, whatever fails on the way.
#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "Engine/Platform/AtomicFile.h"
#include "PlatformTestSupport.h"

namespace {

using platform_test::readFile;
using platform_test::TempDir;
using platform_test::writeFile;

std::vector<std::string> folderEntries(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (struct dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        ::closedir(dir);
    }
    return names;
}

unsigned currentUmask() {
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

TEST(AtomicFileTest, ReplacesTheContentWithTheAskedPermissions) {
    TempDir tmp;
    const std::string path = tmp / "out.bin";
    ASSERT_TRUE(writeFile(path, "old content"));
    struct Case {
        unsigned mode;
        std::string data;
    };
    for (const Case& c : {Case{engine::kSharedFileMode, std::string("new\0bytes", 9)},
                          Case{engine::kPrivateFileMode, std::string()}}) {
        std::string error = "unchanged";
        ASSERT_TRUE(engine::writeFileAtomically(path, c.data.data(), c.data.size(), c.mode, &error));
        EXPECT_EQ(error, "unchanged");
        EXPECT_EQ(readFile(path), c.data);
        struct stat st;
        ASSERT_EQ(::lstat(path.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, c.mode & ~currentUmask());
    }
    EXPECT_EQ(folderEntries(tmp.path()), std::vector<std::string>{"out.bin"});
}

// A file-size limit makes the write fail part way, as a full disk or a quota would.
TEST(AtomicFileTest, AWriteThatFailsKeepsTheOldFileAndLeavesNoTemporary) {
    TempDir tmp;
    const std::string path = tmp / "out.bin";
    ASSERT_TRUE(writeFile(path, "old content"));
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(report[0]);
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{100, 100};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const std::string data(500, 'x');
        std::string error;
        const bool written = engine::writeFileAtomically(path, data.data(), data.size(), 0644, &error);
        (void)!::write(report[1], error.data(), error.size());
        ::_exit(written ? 0 : 1);
    }
    ::close(report[1]);
    std::string error;
    char buffer[256];
    for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) > 0;)
        error.append(buffer, static_cast<std::size_t>(n));
    ::close(report[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(error.find("cannot write " + path + ": File too large"), std::string::npos) << error;
    EXPECT_EQ(readFile(path), "old content");
    EXPECT_EQ(folderEntries(tmp.path()), std::vector<std::string>{"out.bin"});
}

TEST(AtomicFileTest, PlantedLinksAreNeverFollowed) {
    TempDir tmp;
    const std::string victim = tmp / "victim";
    ASSERT_TRUE(writeFile(victim, "keep me"));
    const std::string path = tmp / "out.bin";
    // A link at the file itself is replaced, not written through; links at guessable temporary names
    // are left alone.
    ASSERT_EQ(::symlink(victim.c_str(), path.c_str()), 0);
    for (const char* suffix : {".tmp", ".tmp.0", ".tmp.XXXXXX"})
        ASSERT_EQ(::symlink(victim.c_str(), (path + suffix).c_str()), 0);
    ASSERT_TRUE(engine::writeFileAtomically(path, "new", 3, engine::kSharedFileMode));
    EXPECT_EQ(readFile(victim), "keep me");
    struct stat st;
    ASSERT_EQ(::lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(readFile(path), "new");
    EXPECT_EQ(folderEntries(tmp.path()).size(), 5u);  // victim, out.bin and the three links
}

TEST(AtomicFileTest, RefusalsSayWhy) {
    TempDir tmp;
    struct Case {
        std::string path;
        const void* data;
        std::size_t size;
        const char* message;
    };
    const std::vector<Case> cases = {
        {tmp / "no/such/folder/f", "x", 1, "cannot create a temporary file next to"},
        {"", "x", 1, "no file name"},
        {tmp / "f", nullptr, 4, "no data"},
        {tmp.path(), "x", 1, "cannot rename"},  // a folder is not replaced by a file
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string error;
        EXPECT_FALSE(engine::writeFileAtomically(c.path, c.data, c.size, engine::kSharedFileMode, &error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    EXPECT_TRUE(folderEntries(tmp.path()).empty());
}

TEST(AtomicFileTest, AppendingGrowsAFileAndStartsItOverPastItsLimit) {
    TempDir tmp;
    const std::string path = tmp / "trace.txt";
    ASSERT_TRUE(engine::appendToFile(path, "abc", 3, 8, engine::kSharedFileMode));
    ASSERT_TRUE(engine::appendToFile(path, "defgh", 5, 8, engine::kSharedFileMode));
    EXPECT_EQ(readFile(path), "abcdefgh");
    ASSERT_TRUE(engine::appendToFile(path, "ij", 2, 8, engine::kSharedFileMode));
    EXPECT_EQ(readFile(path), "ij") << "past its limit the file starts over";
    ASSERT_TRUE(engine::appendToFile(path, "k", 1, 0, engine::kSharedFileMode));
    EXPECT_EQ(readFile(path), "ijk");
}

TEST(AtomicFileTest, AppendingRefusesAnythingButARegularFile) {
    TempDir tmp;
    const std::string victim = tmp / "victim";
    ASSERT_TRUE(writeFile(victim, "keep me"));
    struct Case {
        const char* what;
        std::string path;
        int (*plant)(const std::string& victim, const std::string& path);
        const char* named;
    };
    const std::vector<Case> cases = {
        {"a link to a file", tmp / "a",
         [](const std::string& v, const std::string& p) { return ::symlink(v.c_str(), p.c_str()); },
         "a symbolic link"},
        {"a dangling link", tmp / "b",
         [](const std::string& v, const std::string& p) {
             return ::symlink((v + ".gone").c_str(), p.c_str());
         },
         "a symbolic link"},
        {"a link to a device", tmp / "c",
         [](const std::string&, const std::string& p) { return ::symlink("/dev/null", p.c_str()); },
         "a symbolic link"},
        {"a named pipe", tmp / "d",
         [](const std::string&, const std::string& p) { return ::mkfifo(p.c_str(), 0600); }, "a named pipe"},
        {"a folder", tmp / "e",
         [](const std::string&, const std::string& p) { return ::mkdir(p.c_str(), 0700); }, "a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(c.plant(victim, c.path), 0);
        EXPECT_EQ(engine::describeNonRegularFile(c.path), c.named);
        std::string error;
        EXPECT_FALSE(engine::appendToFile(c.path, "x", 1, 0, engine::kSharedFileMode, &error));
        EXPECT_NE(error.find(c.path + " is " + c.named), std::string::npos) << error;
        EXPECT_EQ(readFile(victim), "keep me");
        struct stat st;
        ASSERT_EQ(::lstat(c.path.c_str(), &st), 0) << "left as it is";
        EXPECT_FALSE(S_ISREG(st.st_mode));
    }
    EXPECT_EQ(engine::describeNonRegularFile(victim), "");
    EXPECT_EQ(engine::describeNonRegularFile(tmp / "missing"), "");
}

}  // namespace
