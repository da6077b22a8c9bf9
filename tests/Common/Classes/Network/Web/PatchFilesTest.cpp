// Writing and unpacking patch files under a root: safe names, folders, links and archives.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "Common/Classes/Network/PatchFiles.h"
#include "Engine/Testing/EngineHarness.h"
#include "Support/Web/WebTestServer.h"

namespace morvel::test {
namespace {

// A missing file gives an empty string, not an error, so the tests compare with content that is
// not empty.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Uses lstat, which looks at a link itself. A link whose target is missing therefore still counts
// as existing.
bool Exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// The stream closes when the function returns, so the whole archive is on disk before a test
// unpacks it.
bool WriteZip(const std::string& path, const std::vector<ZipItem>& items) {
    const std::string bytes = MakeZip(items);
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    return static_cast<bool>(out);
}

// A writable root inside the harness's folder, with a sibling folder standing for "outside".
class PatchFilesTest : public ::testing::Test {
protected:
    // Both paths end in a slash because the tests append names to them directly. As the two
    // folders are siblings, "../evil.txt" seen from the root lands in the harness's folder.
    void SetUp() override {
        root = harness.writableDir() + "root/";
        outside = harness.writableDir() + "outside/";
        ASSERT_EQ(::mkdir(root.c_str(), 0755), 0);
        ASSERT_EQ(::mkdir(outside.c_str(), 0755), 0);
    }
    // Looks only for the names the tests try to smuggle out, in the sibling folder and one level
    // above the root. A test that uses another name needs its own check.
    bool OutsideIsEmpty() const {
        return !Exists(outside + "evil.txt") && !Exists(outside + "passwd") &&
               !Exists(harness.writableDir() + "evil.txt");
    }

    engine::testing::EngineHarness harness;
    std::string root;
    std::string outside;
};

struct PathCase {
    const char* path;
    bool safe;
};

TEST(PatchPathTest, OnlyRelativePathsWithoutDotComponentsAreSafe) {
    const PathCase cases[] = {
        {"patch/a.zip", true},
        {"a.zip", true},
        {"deep/er/dir/", true},
        {"..a/b..c/d", true},  // dots inside names are fine
        {"", false},
        {"/etc/passwd", false},
        {"\\windows\\file", false},
        {"C:/file", false},
        {"../evil.zip", false},
        {"patch/../../evil.zip", false},
        {"patch\\..\\..\\evil.zip", false},
        {"patch/./a.zip", false},
        {"..", false},
        {"//", false},
    };
    // The components are judged whole: "..a" passes while ".." does not. A backslash separates
    // like a slash, so "patch\..\..\evil.zip" is refused on every platform.
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(PatchFiles::IsSafeRelativePath(c.path), c.safe);
    }
}

TEST_F(PatchFilesTest, WritingMakesTheMissingFoldersAndReplacesOldFiles) {
    ASSERT_TRUE(PatchFiles::WriteFile(root, "a/b/c.txt", "one", 3));
    EXPECT_EQ(ReadFile(root + "a/b/c.txt"), "one");
    // The new content is shorter than the old on purpose: if the file were not cut first, it would
    // read "2ne".
    ASSERT_TRUE(PatchFiles::WriteFile(root, "a/b/c.txt", "2", 1));
    EXPECT_EQ(ReadFile(root + "a/b/c.txt"), "2");
    EXPECT_FALSE(PatchFiles::WriteFile(root, "../evil.txt", "x", 1));
    EXPECT_FALSE(PatchFiles::WriteFile(root, "a/b/", "x", 1));  // a folder is not a file
    EXPECT_TRUE(OutsideIsEmpty());
}

TEST_F(PatchFilesTest, ALinkInTheTreeIsNeverFollowed) {
    ASSERT_EQ(::symlink(outside.c_str(), (root + "linked").c_str()), 0);
    // The target does not exist, so opening through this link would create it outside; the write
    // has to be refused without that happening.
    ASSERT_EQ(::symlink((outside + "passwd").c_str(), (root + "file_link").c_str()), 0);
    EXPECT_FALSE(PatchFiles::WriteFile(root, "linked/passwd", "x", 1));
    EXPECT_FALSE(PatchFiles::WriteFile(root, "file_link", "x", 1));
    EXPECT_FALSE(PatchFiles::MakeDirectories(root, "linked/sub"));
    EXPECT_TRUE(OutsideIsEmpty());
    // OutsideIsEmpty does not look for this name, hence the separate check.
    EXPECT_FALSE(Exists(outside + "sub"));
}

TEST_F(PatchFilesTest, AnArchiveUnpacksIntoItsOwnFolderAndIsDeleted) {
    ASSERT_EQ(::mkdir((root + "patch").c_str(), 0755), 0);
    // The entries are unpacked beside the archive, so "top.txt" becomes patch/top.txt and not
    // top.txt in the root. The folder deep/er has no entry of its own and must be made for the
    // file in it.
    ASSERT_TRUE(
        WriteZip(root + "patch/v4.zip", {{"img/", "", true},
                                         {"img/a.png", "AAAA"},
                                         {"deep/er/b.txt", std::string(20000, 'b')},  // no folder entries
                                         {"top.txt", "top"}}));
    std::string error;
    ASSERT_TRUE(PatchFiles::ExtractArchive(root, "patch/v4.zip", &error)) << error;
    EXPECT_EQ(ReadFile(root + "patch/img/a.png"), "AAAA");
    EXPECT_EQ(ReadFile(root + "patch/deep/er/b.txt"), std::string(20000, 'b'));
    EXPECT_EQ(ReadFile(root + "patch/top.txt"), "top");
    EXPECT_FALSE(Exists(root + "patch/v4.zip"));
}

TEST_F(PatchFilesTest, EntriesThatWouldLeaveTheFolderAreNotWritten) {
    ASSERT_EQ(::symlink(outside.c_str(), (root + "linked").c_str()), 0);
    ASSERT_TRUE(WriteZip(root + "evil.zip", {{"../evil.txt", "x"},
                                             {"../../evil.txt", "x"},
                                             {"/tmp/morvel_patch_abs_evil.txt", "x"},
                                             {"ok.txt", "fine"}}));
    std::string error;
    // Such entries are skipped and do not fail the archive: the call succeeds, and ok.txt, which
    // comes after them, is still written.
    EXPECT_TRUE(PatchFiles::ExtractArchive(root, "evil.zip", &error)) << error;
    EXPECT_EQ(ReadFile(root + "ok.txt"), "fine");
    EXPECT_TRUE(OutsideIsEmpty());
    // An absolute name would land outside the harness's folder, where OutsideIsEmpty does not
    // look.
    EXPECT_FALSE(Exists("/tmp/morvel_patch_abs_evil.txt"));
}

TEST_F(PatchFilesTest, LinksNeverCarryAWriteOutside) {
    // A link placed in the tree, and an archive that brings a link of its own and then writes
    // through both.
    ASSERT_EQ(::symlink(outside.c_str(), (root + "linked").c_str()), 0);
    ASSERT_TRUE(WriteZip(root + "a.zip", {{"linked/passwd", "x"}}));
    // The name itself is harmless, but its folder is a link in the tree. Unlike a name that climbs
    // out, this makes the whole extraction fail.
    EXPECT_FALSE(PatchFiles::ExtractArchive(root, "a.zip"));
    // The fourth value of the item makes the entry a link, with its content as the target. If the
    // link were made, the second entry would write to outside/passwd.
    ASSERT_TRUE(WriteZip(root + "b.zip", {{"escape", outside, false, true}, {"escape/passwd", "x"}}));
    EXPECT_FALSE(PatchFiles::ExtractArchive(root, "b.zip"));
    EXPECT_TRUE(OutsideIsEmpty());
    struct stat st;
    // The entry must have left something behind, and lstat examines that thing itself, not what it
    // might point to.
    ASSERT_EQ(::lstat((root + "escape").c_str(), &st), 0);
    EXPECT_FALSE(S_ISLNK(st.st_mode)) << "an archive's link is never made as a link";
}

TEST_F(PatchFilesTest, AnUnreadableArchiveFails) {
    {
        // The inner block closes the stream, so the bytes are on disk before the archive is
        // opened.
        std::ofstream out(root + "bad.zip", std::ios::binary);
        out << "not a zip archive at all";
    }
    std::string error;
    EXPECT_FALSE(PatchFiles::ExtractArchive(root, "bad.zip", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(PatchFiles::ExtractArchive(root, "missing.zip"));
    EXPECT_FALSE(PatchFiles::ExtractArchive(root, "../bad.zip"));
}

TEST_F(PatchFilesTest, AnEntryNameLongerThanTheLimitFails) {
    std::string name;
    // Adds 11 characters at a time until the name is over the limit. The final "x" makes it a file
    // name, since a name that ends in a slash would be a folder.
    while (name.size() <= PatchFiles::kMaxEntryName)
        name += "abcdefghij/";
    name += "x";
    ASSERT_TRUE(WriteZip(root + "long.zip", {{"first.txt", "1"}, {name, "x"}}));
    EXPECT_FALSE(PatchFiles::ExtractArchive(root, "long.zip"));
    // Entries before the failing one stay on disk, as an extraction is not rolled back. Of the
    // long name, not even the first folder may be made.
    EXPECT_TRUE(Exists(root + "first.txt"));
    EXPECT_FALSE(Exists(root + "abcdefghij"));
}

}  // namespace
}  // namespace morvel::test
