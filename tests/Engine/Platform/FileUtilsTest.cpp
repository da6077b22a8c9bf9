#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "Engine/Platform/FileUtils.h"
#include "PlatformTestSupport.h"

namespace {

using engine::FileUtils;
using platform_test::exists;
using platform_test::LogCapture;
using platform_test::readFile;
using platform_test::TempDir;
using platform_test::writeFile;

std::vector<std::string> listFolder(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (struct dirent* entry = ::readdir(dir)) {
            std::string name = entry->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        ::closedir(dir);
    }
    return names;
}

// A resource root holding:
//   a.txt  only_root.txt  sp1/a.txt  sp2/a.txt  sp2/b.txt  sp1/sub/d.txt  folder/
// and, outside the root, abs/c.txt.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(tmp.path().empty());
        root = tmp / "res/";
        absFolder = tmp / "abs/";
        for (const char* dir : {"res", "res/sp1", "res/sp1/sub", "res/sp2", "res/folder", "abs"})
            ASSERT_EQ(::mkdir((tmp / dir).c_str(), 0755), 0) << dir;
        for (const char* file : {"res/a.txt", "res/only_root.txt", "res/sp1/a.txt", "res/sp2/a.txt",
                                 "res/sp2/b.txt", "res/sp1/sub/d.txt", "abs/c.txt"})
            ASSERT_TRUE(writeFile(tmp / file, file));
        files().reset();
        files().setResourceRoot(root);
    }
    void TearDown() override { files().reset(); }

    static FileUtils& files() { return FileUtils::getInstance(); }

    TempDir tmp;
    std::string root;
    std::string absFolder;
};

TEST_F(FileUtilsTest, FullPathFollowsSearchPathsThenRoot) {
    struct Case {
        std::vector<std::string> searchPaths;  // "ABS/" stands for the absolute folder outside the root
        std::string name;
        std::string expected;  // relative to the temporary folder; "" = not found; "=" = the name itself
        bool warns;
    };
    const std::vector<Case> cases = {
        {{}, "a.txt", "res/a.txt", false},
        {{"sp1"}, "a.txt", "res/sp1/a.txt", false},
        {{"sp1/"}, "a.txt", "res/sp1/a.txt", false},
        {{"sp2", "sp1"}, "a.txt", "res/sp2/a.txt", false},
        {{"sp1", "sp2"}, "b.txt", "res/sp2/b.txt", false},
        {{"sp1", "sp2"}, "only_root.txt", "res/only_root.txt", false},
        {{"sp1"}, "sub/d.txt", "res/sp1/sub/d.txt", false},
        {{"ABS/", "sp1"}, "c.txt", "abs/c.txt", false},
        {{"sp1"}, "folder", "res/folder", false},
        {{"sp1"}, "missing.txt", "", true},
        {{}, "sp2/b.txt", "res/sp2/b.txt", false},
        {{}, "", "", true},
        {{"sp1"}, "/no/such/file.txt", "=", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("name \"" + c.name + "\", " + std::to_string(c.searchPaths.size()) + " search paths");
        std::vector<std::string> paths;
        for (const std::string& p : c.searchPaths)
            paths.push_back(p == "ABS/" ? absFolder : p);
        files().setSearchPaths(paths);
        LogCapture log;
        std::string full = files().fullPathForFilename(c.name);
        std::string expected = c.expected == "=" ? c.name : c.expected.empty() ? "" : tmp / c.expected;
        EXPECT_EQ(full, expected);
        EXPECT_EQ(!log.lines().empty(), c.warns);
        if (c.warns && !c.name.empty()) {
            EXPECT_TRUE(log.contains(c.name));
        }
    }
}

TEST_F(FileUtilsTest, AbsolutePathIsReturnedUnchangedEvenWhenItExistsUnderASearchPath) {
    files().setSearchPaths({"sp1"});
    std::string absolute = tmp / "res/a.txt";
    EXPECT_EQ(files().fullPathForFilename(absolute), absolute);
}

// Changes the current folder for one scope and goes back at its end.
class CurrentFolder {
public:
    explicit CurrentFolder(const std::string& folder) {
        std::vector<char> buffer(4096);
        if (::getcwd(buffer.data(), buffer.size())) saved_ = buffer.data();
        changed_ = ::chdir(folder.c_str()) == 0;
    }
    ~CurrentFolder() {
        if (!saved_.empty() && ::chdir(saved_.c_str()) != 0) ADD_FAILURE() << "cannot go back to " << saved_;
    }
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;
    bool changed() const { return changed_; }

private:
    std::string saved_;
    bool changed_ = false;
};

TEST_F(FileUtilsTest, RelativeRootIsMadeAbsoluteOnceAndFullPathsResolveToThemselves) {
    struct Case {
        std::string root;  // as the host gives it, from the temporary folder as current folder
        std::vector<std::string> searchPaths;
        std::string name;
        std::string expected;  // relative to the temporary folder
    };
    const std::vector<Case> cases = {
        {"res", {}, "a.txt", "res/a.txt"},
        {"./res/", {}, "sp2/b.txt", "./res/sp2/b.txt"},
        {"res", {"sp1"}, "sub/d.txt", "res/sp1/sub/d.txt"},
        {"ABS", {}, "a.txt", "res/a.txt"},
        {"", {}, "res/a.txt", "res/a.txt"},
        {"", {"res/sp1"}, "a.txt", "res/sp1/a.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("root \"" + c.root + "\", name " + c.name);
        std::string full;
        {
            CurrentFolder here(tmp.path());
            ASSERT_TRUE(here.changed());
            files().setResourceRoot(c.root == "ABS" ? root : c.root);
            files().setSearchPaths(c.searchPaths);
            full = files().fullPathForFilename(c.name);
            EXPECT_EQ(full, tmp / c.expected);
            EXPECT_TRUE(FileUtils::isAbsolutePath(full));
        }
        // From another folder: the stored root still names the same folder, and the full path found
        // is found again as itself (a loader that resolves it a second time reads the same file).
        CurrentFolder elsewhere(absFolder);
        ASSERT_TRUE(elsewhere.changed());
        EXPECT_EQ(files().fullPathForFilename(full), full);
        EXPECT_TRUE(files().isFileExist(full));
        if (!c.root.empty()) {
            EXPECT_TRUE(FileUtils::isAbsolutePath(files().getResourceRoot()));
            EXPECT_EQ(files().fullPathForFilename(c.name), full);
        }
    }
}

TEST_F(FileUtilsTest, SearchPathsAreStoredWithTrailingSlash) {
    files().setSearchPaths({"sp1", "sp2/", "/abs"});
    files().addSearchPath("more");
    EXPECT_EQ(files().getSearchPaths(), (std::vector<std::string>{"sp1/", "sp2/", "/abs/", "more/"}));
    files().setSearchPaths({});
    EXPECT_TRUE(files().getSearchPaths().empty());
    EXPECT_EQ(files().getResourceRoot(), root);
}

TEST_F(FileUtilsTest, ExistenceChecksResolveNamesWithoutWarning) {
    files().setSearchPaths({"sp1"});
    LogCapture log;
    struct Case {
        std::string name;
        bool file;
        bool directory;
    };
    const std::vector<Case> cases = {
        {"a.txt", true, false},           {"sub/d.txt", true, false}, {"sub", false, true},
        {"folder", false, true},          {"missing", false, false},  {"", false, false},
        {tmp / "abs/c.txt", true, false}, {tmp / "abs", false, true}, {"/no/such", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(files().isFileExist(c.name), c.file);
        EXPECT_EQ(files().isDirectoryExist(c.name), c.directory);
    }
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(FileUtilsTest, GetFileDataReadsBinaryContentInBothModes) {
    const std::string binary("\x00\x01\xff\r\n\x00tail", 10);
    ASSERT_TRUE(writeFile(root + "sp1/blob.bin", binary));
    files().setSearchPaths({"sp1"});
    for (const char* mode : {"rb", "r"}) {
        std::vector<unsigned char> data;
        ASSERT_TRUE(files().getFileData("blob.bin", mode, data)) << mode;
        EXPECT_EQ(std::string(data.begin(), data.end()), binary) << mode;
    }
    EXPECT_EQ(files().getStringFromFile("blob.bin"), binary);
    // Larger than one read buffer.
    std::string big(100000, 'q');
    big[99999] = 'z';
    ASSERT_TRUE(writeFile(root + "big.txt", big));
    EXPECT_EQ(files().getStringFromFile("big.txt"), big);
}

TEST_F(FileUtilsTest, FailedReadsWarnAndGiveEmptyResults) {
    struct Case {
        std::string name;
        const char* mode;
    };
    const std::vector<Case> cases = {
        {"missing.txt", "rb"},
        {"missing.txt", "r"},
        {"folder", "rb"},    // a directory
        {"a.txt", "wb"},     // not a read mode
        {"a.txt", nullptr},  // no mode
        {"", "rb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " " + (c.mode ? c.mode : "null"));
        LogCapture log;
        std::vector<unsigned char> data = {1, 2, 3};
        EXPECT_FALSE(files().getFileData(c.name, c.mode, data));
        EXPECT_TRUE(data.empty());
        EXPECT_FALSE(log.lines().empty());
    }
    LogCapture log;
    EXPECT_EQ(files().getStringFromFile("missing.txt"), "");
    EXPECT_TRUE(log.contains("missing.txt"));
}

TEST_F(FileUtilsTest, WritablePathIsCreatedAndEndsWithSlash) {
    std::string writable = tmp / "w/nested/deeper";
    files().setWritablePath(writable);
    EXPECT_EQ(files().getWritablePath(), writable + "/");
    struct stat st;
    ASSERT_EQ(::stat(writable.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // A relative writable path is made absolute, so it can serve as a search path.
    char cwd[4096];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(::chdir(tmp.path().c_str()), 0);
    files().setWritablePath("rel");
    EXPECT_EQ(files().getWritablePath(), tmp.path() + "rel/");
    EXPECT_TRUE(exists(tmp / "rel"));
    ASSERT_EQ(::chdir(cwd), 0);
}

TEST_F(FileUtilsTest, WriteToFileReplacesAtomically) {
    files().setWritablePath(tmp / "w");
    const std::string target = tmp / "w/data.bin";
    ASSERT_TRUE(writeFile(target, "old content"));

    // A reader that opened the old file keeps seeing all of it: the new content arrives as a new file
    // renamed over the name, not by rewriting the old one in place.
    int reader = ::open(target.c_str(), O_RDONLY);
    ASSERT_GE(reader, 0);
    struct stat before;
    ASSERT_EQ(::fstat(reader, &before), 0);

    const std::string fresh("new\0content that is longer", 27);
    ASSERT_TRUE(files().writeToFile("data.bin", fresh.data(), fresh.size()));  // relative: writable dir
    EXPECT_EQ(readFile(target), fresh);

    char buffer[64] = {};
    ssize_t n = ::pread(reader, buffer, sizeof buffer, 0);
    ::close(reader);
    EXPECT_EQ(std::string(buffer, n > 0 ? static_cast<size_t>(n) : 0), "old content");
    struct stat after;
    ASSERT_EQ(::stat(target.c_str(), &after), 0);
    EXPECT_NE(before.st_ino, after.st_ino);

    // No temporary file is left beside it.
    EXPECT_EQ(listFolder(tmp / "w"), std::vector<std::string>{"data.bin"});

    // An empty write gives an empty file; an absolute path is used as it is.
    ASSERT_TRUE(files().writeToFile(target, nullptr, 0));
    EXPECT_EQ(readFile(target), "");
    ASSERT_TRUE(files().writeToFile(tmp / "abs/out.txt", "x", 1));
    EXPECT_EQ(readFile(tmp / "abs/out.txt"), "x");
}

TEST_F(FileUtilsTest, FailedWritesWarnAndLeaveNothingBehind) {
    files().setWritablePath(tmp / "w");
    LogCapture log;
    EXPECT_FALSE(files().writeToFile("no/such/folder/file.txt", "x", 1));
    EXPECT_FALSE(files().writeToFile("", "x", 1));
    EXPECT_FALSE(files().writeToFile("nodata.txt", nullptr, 5));
    EXPECT_EQ(log.lines().size(), 3u);
    EXPECT_TRUE(listFolder(tmp / "w").empty());

    files().reset();  // no writable directory: relative writes have nowhere to go
    log.clear();
    EXPECT_FALSE(files().writeToFile("file.txt", "x", 1));
    EXPECT_TRUE(log.contains("no writable directory"));
}

TEST_F(FileUtilsTest, CreateDirectoryAndRemoveFile) {
    files().setWritablePath(tmp / "w");
    EXPECT_TRUE(files().createDirectory("a/b/c"));
    EXPECT_TRUE(files().isDirectoryExist(tmp / "w/a/b/c"));
    EXPECT_TRUE(files().createDirectory("a/b/c"));  // already there
    EXPECT_TRUE(files().createDirectory(tmp / "abs/x/y/"));
    EXPECT_TRUE(exists(tmp / "abs/x/y"));

    ASSERT_TRUE(writeFile(tmp / "w/a/f.txt", "f"));
    EXPECT_TRUE(files().removeFile("a/f.txt"));
    EXPECT_FALSE(exists(tmp / "w/a/f.txt"));
    LogCapture log;
    EXPECT_FALSE(files().removeFile("a/f.txt"));  // already gone: false, quietly
    EXPECT_TRUE(log.lines().empty());
    EXPECT_FALSE(files().removeFile("a/b"));  // a folder is not a file
    EXPECT_FALSE(log.lines().empty());
    EXPECT_TRUE(exists(tmp / "w/a/b"));
}

TEST_F(FileUtilsTest, ResetClearsEverySetting) {
    files().setSearchPaths({"sp1"});
    files().setWritablePath(tmp / "w");
    files().reset();
    EXPECT_TRUE(files().getSearchPaths().empty());
    EXPECT_EQ(files().getResourceRoot(), "");
    EXPECT_EQ(files().getWritablePath(), "");
}

}  // namespace
