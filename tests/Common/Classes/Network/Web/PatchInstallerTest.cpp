// Installing a resource version whole or not at all: staging, the check before a version is put in
// place, recovery at the next start, the expansion budget, and a child process killed at every moment
// of an installation.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Common/Classes/Network/PatchInstaller.h"
#include "Engine/Platform/FileUtils.h"
#include "Engine/Platform/UserDefault.h"
#include "Engine/Testing/EngineHarness.h"
#include "Support/Web/WebTestServer.h"

// POSIX leaves the declaration of this variable to the program; Spawn hands it on so that the
// child gets the same environment.
extern char** environ;

namespace morvel::test {
namespace {

// A missing file reads as an empty string, which LiveVersion counts as belonging to neither
// version.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Makes the missing parent folders first. The temporary stream closes at the end of its statement,
// so the file is complete when the function returns.
void WriteFile(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

bool Exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

class PatchInstallerTest : public ::testing::Test {
protected:
    void SetUp() override { root = harness.writableDir(); }

    // Stages an archive of the items under the relative path.
    bool Stage(const std::string& relative, const std::vector<ZipItem>& items,
               std::uint64_t* budget = nullptr, std::string* error = nullptr) {
        const std::string bytes = MakeZip(items);
        std::uint64_t unlimited = 1u << 30;
        // The checksum is taken from the archive just built, so it always matches, and a refusal
        // must have another cause. Without a budget of the caller's, each call gets a new one of
        // 1073741824 bytes.
        return PatchInstaller::StageArchive(root, relative, bytes.data(), bytes.size(), Md5Hex(bytes),
                                            budget != nullptr ? budget : &unlimited, error);
    }
    // Stands in for the settings: it notes each version it is asked to store and reports success.
    // The function holds a pointer to the fixture, so it must not outlive the test.
    PatchInstaller::StoreVersion Recorder() {
        return [this](int version) {
            stored.push_back(version);
            return true;
        };
    }

    engine::testing::EngineHarness harness;
    std::string root;
    std::vector<int> stored;
};

TEST_F(PatchInstallerTest, NothingIsLiveUntilTheVersionIsCommittedWhole) {
    WriteFile(root + "patch/a.txt", "old a");
    // The archive's folder decides where its entries go: a.txt from patch/v5a.zip becomes
    // patch/a.txt, while top.txt from v5b.zip goes to the root.
    ASSERT_TRUE(Stage("patch/v5a.zip", {{"a.txt", "new a"}, {"img/b.png", "new b"}}));
    ASSERT_TRUE(Stage("v5b.zip", {{"top.txt", "new top"}}));
    // After staging, the live tree must look untouched: the old file keeps its content and the new
    // ones are not there yet.
    EXPECT_EQ(ReadFile(root + "patch/a.txt"), "old a");
    EXPECT_FALSE(Exists(root + "patch/img/b.png"));
    EXPECT_FALSE(Exists(root + "top.txt"));
    EXPECT_FALSE(Exists(root + "patch/v5a.zip")) << "the archive never lands in its live place";
    EXPECT_TRUE(stored.empty());

    std::string error;
    ASSERT_TRUE(PatchInstaller::CommitVersion(root, 5, Recorder(), &error)) << error;
    EXPECT_EQ(ReadFile(root + "patch/a.txt"), "new a");
    EXPECT_EQ(ReadFile(root + "patch/img/b.png"), "new b");
    EXPECT_EQ(ReadFile(root + "top.txt"), "new top");
    // The version is stored exactly once, for both archives together.
    EXPECT_EQ(stored, std::vector<int>{5});
    EXPECT_FALSE(PatchInstaller::HasStaging(root));
}

// Each case leaves a.txt free and blocks another path of the same version. If the commit moved
// files before it had checked all of them, a.txt would already be new when the obstacle was found.
TEST_F(PatchInstallerTest, AVersionThatCannotTakeItsPlaceChangesNothing) {
    struct Case {
        const char* what;
        std::function<void()> plant;  // what stands in the patch's way
    };
    const Case cases[] = {
        {"a folder where a file goes", [this] { std::filesystem::create_directories(root + "b.txt/x"); }},
        {"a file where a folder goes", [this] { WriteFile(root + "img", "a file"); }},
        {"a link where a folder goes",
         [this] { ASSERT_EQ(::symlink(harness.writableDir().c_str(), (root + "img").c_str()), 0); }},
        {"a pipe where a file goes", [this] { ASSERT_EQ(::mkfifo((root + "b.txt").c_str(), 0600), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the case before planted. The folder b.txt has content and needs remove_all;
        // img is a file or a link at most, and removing a link leaves its target alone.
        std::filesystem::remove_all(root + "b.txt");
        std::filesystem::remove(root + "img");
        WriteFile(root + "a.txt", "old a");
        c.plant();
        ASSERT_TRUE(Stage("v5.zip", {{"a.txt", "new a"}, {"b.txt", "new b"}, {"img/c.png", "c"}}));
        std::string error;
        EXPECT_FALSE(PatchInstaller::CommitVersion(root, 5, Recorder(), &error));
        EXPECT_NE(error.find("is in its way"), std::string::npos) << error;
        EXPECT_EQ(ReadFile(root + "a.txt"), "old a");
        // A refused version also loses its staged files, so the next start finds nothing to
        // finish.
        EXPECT_FALSE(PatchInstaller::HasStaging(root));
        EXPECT_TRUE(stored.empty());
    }
}

TEST_F(PatchInstallerTest, TheNextStartFinishesAMarkedVersionAndDropsAnUnmarkedOne) {
    // Unmarked: only staged when the run ended.
    WriteFile(root + "a.txt", "old a");
    ASSERT_TRUE(Stage("v5.zip", {{"a.txt", "new a"}}));
    // Recover tells three outcomes apart: -1 when it dropped an unmarked staging, 0 when there was
    // nothing to do, and the version's number when it finished a marked one.
    EXPECT_EQ(PatchInstaller::Recover(root, Recorder()), -1);
    EXPECT_EQ(ReadFile(root + "a.txt"), "old a");
    EXPECT_FALSE(PatchInstaller::HasStaging(root));
    EXPECT_EQ(PatchInstaller::Recover(root, Recorder()), 0) << "nothing left";

    // Marked: the version could not be stored at the end, so its marker stays.
    ASSERT_TRUE(Stage("v5.zip", {{"a.txt", "new a"}, {"b.txt", "new b"}}));
    std::string error;
    // The store function reports failure, so the commit fails at its last step, after the marker
    // was written. The staging folder has to stay, or the next start could not store the version.
    EXPECT_FALSE(PatchInstaller::CommitVersion(
        root, 5, [](int) { return false; }, &error));
    EXPECT_TRUE(PatchInstaller::HasStaging(root));
    EXPECT_EQ(PatchInstaller::Recover(root, Recorder()), 5);
    // A single entry shows two things: dropping the unmarked staging stored nothing, and the
    // recovery stored the version once.
    EXPECT_EQ(stored, std::vector<int>{5});
    EXPECT_EQ(ReadFile(root + "a.txt"), "new a");
    EXPECT_EQ(ReadFile(root + "b.txt"), "new b");
    EXPECT_FALSE(PatchInstaller::HasStaging(root));
}

TEST_F(PatchInstallerTest, AnArchiveThatExpandsPastItsBudgetFails) {
    struct Case {
        const char* what;
        std::uint64_t budget;
        bool staged;
    };
    // Both entries together need 200000 + 2 = 200002 bytes. With a budget of 200001, one byte is
    // left after the first entry, and the second needs two.
    const std::string big(200000, 'z');  // a few hundred bytes packed
    const Case cases[] = {
        {"the budget fits both entries", 200002, true},
        {"one byte short", 200001, false},
        {"the first entry alone is too much", 1000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before may have left staged files, which must not count in this one.
        PatchInstaller::Discard(root);
        // A copy, because staging lowers the budget by the bytes it unpacks. One budget can so
        // cover several archives, and an exact fit ends at 0.
        std::uint64_t budget = c.budget;
        std::string error;
        EXPECT_EQ(Stage("v5.zip", {{"big.bin", big}, {"two.txt", "22"}}, &budget, &error), c.staged) << error;
        if (c.staged) {
            EXPECT_EQ(budget, 0u);
        } else {
            EXPECT_NE(error.find("expands beyond"), std::string::npos) << error;
        }
    }
}

TEST_F(PatchInstallerTest, ThePatchCannotWriteIntoItsOwnStagingFolder) {
    std::string error;
    // An archive whose own place would be inside the staging folder is refused outright.
    EXPECT_FALSE(Stage(".patch/x.zip", {{"complete", "5\n"}}, nullptr, &error));
    // Here the archive's place is fine but two of its entries aim at the staging folder. They are
    // left out and the rest is staged. A planted "complete" would pass for the marker of a
    // finished staging, and a file under tree could reach the root at the commit.
    ASSERT_TRUE(
        Stage("v5.zip", {{".patch/complete", "5\n"}, {".patch/tree/evil.txt", "x"}, {"ok.txt", "ok"}}));
    ASSERT_TRUE(PatchInstaller::CommitVersion(root, 5, Recorder(), &error)) << error;
    EXPECT_EQ(ReadFile(root + "ok.txt"), "ok");
    EXPECT_FALSE(Exists(root + "evil.txt"));
    EXPECT_FALSE(PatchInstaller::HasStaging(root));
}

// ---- a child killed at every moment of an installation

// A folder in memory when there is one: the kill test writes a lot, and flushing a disk the other
// builds of the machine share would make it slow.
std::string MemoryFolder(const std::string& fallback) {
    if (::access("/dev/shm", W_OK) != 0) return fallback;
    std::string pattern = "/dev/shm/morvel-patch-kill-XXXXXX";
    // mkdtemp replaces the six X in the string's own buffer, so afterwards the string holds the
    // name of the new folder.
    if (::mkdtemp(pattern.data()) == nullptr) return fallback;
    return pattern + "/";
}

// Prepares two archives of version 5 and the child's arguments once; each kill then starts from a
// restored version 4. The live files, the stored version and the staging folder are read back to
// judge the outcome.
class PatchKillTest : public ::testing::Test {
protected:
    static constexpr int kFiles = 400;

    void SetUp() override {
        root = MemoryFolder(harness.writableDir());
        // Only a folder made by MemoryFolder is removed in TearDown; the harness's own folder is
        // left alone.
        made = root != harness.writableDir();
        engine::FileUtils::getInstance().setWritablePath(root);
        engine::UserDefault::getInstance().reset();
        sources = harness.writableDir() + "sources/";
        std::filesystem::create_directories(sources);
        // Version 5 changes every file of version 4 and adds one, in two archives.
        std::vector<ZipItem> first, second;
        // The first archive gets files 0 to 199 and the second 200 to 399, so a kill between the
        // two leaves one archive staged without the other.
        for (int i = 0; i < kFiles; ++i)
            (i < kFiles / 2 ? first : second).push_back({Name(i), Content(5, i)});
        first.push_back({"new5/added.txt", "added in 5"});
        for (const auto& [name, items] : {std::make_pair(std::string("v5a.zip"), first),
                                          std::make_pair(std::string("v5b.zip"), second)}) {
            const std::string bytes = MakeZip(items);
            WriteFile(sources + name, bytes);
            // The child reads these in threes: relative path, archive file, checksum. Two archives
            // give six strings, which keep this order on the command line.
            arguments.push_back("data/" + name);
            arguments.push_back(sources + name);
            arguments.push_back(Md5Hex(bytes));
        }
    }
    void TearDown() override {
        engine::UserDefault::getInstance().reset();
        if (made) std::filesystem::remove_all(root);
    }

    static std::string Name(int i) {
        char name[32];
        std::snprintf(name, sizeof name, "f%03d.txt", i);
        return name;
    }
    // Names both the version and the file, as in "version 5 of f007.txt", so content that landed
    // under the wrong name is noticed too.
    static std::string Content(int version, int i) {
        return "version " + std::to_string(version) + " of " + Name(i);
    }

    // The live tree of version 4, with nothing staged.
    void InstallVersion4() {
        std::filesystem::remove_all(root + PatchInstaller::kStagingFolder);
        std::filesystem::remove_all(root + "data");
        for (int i = 0; i < kFiles; ++i)
            WriteFile(root + "data/" + Name(i), Content(4, i));
        engine::UserDefault& settings = engine::UserDefault::getInstance();
        settings.reset();
        settings.setIntegerForKey("res_ver", 4);
        // The child is another process and sees only what is on disk, so the version has to be
        // flushed before it starts.
        ASSERT_TRUE(settings.flush());
    }

    // Which version the live files hold: 4 or 5, or -1 for a mixture.
    int LiveVersion() {
        // Each file adds to one count at most, and a missing or half-written file adds to neither.
        // Even 400 old files are a mixture, -1, if the file added in version 5 is there.
        int fours = 0, fives = 0;
        for (int i = 0; i < kFiles; ++i) {
            const std::string content = ReadFile(root + "data/" + Name(i));
            fours += content == Content(4, i);
            fives += content == Content(5, i);
        }
        const bool added = ReadFile(root + "data/new5/added.txt") == "added in 5";
        if (fours == kFiles && !added) return 4;
        if (fives == kFiles && added) return 5;
        return -1;
    }
    int StoredVersion() {
        // The child changes the settings on disk, so the values held in this process are out of
        // date until they are loaded again.
        engine::UserDefault::getInstance().reload();
        return engine::UserDefault::getInstance().getIntegerForKey("res_ver", 0);
    }

    pid_t Spawn() {
        std::vector<std::string> args = {MORVEL_PATCH_COMMIT_CHILD, root, "5"};
        args.insert(args.end(), arguments.begin(), arguments.end());
        // The pointers lead into the strings of args, which must not change any more from here on.
        // The list ends with a null pointer, as posix_spawn requires.
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        EXPECT_EQ(::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);
        return pid;
    }
    // Returns the raw status of waitpid, to be taken apart with WIFEXITED and WEXITSTATUS.
    static int Wait(pid_t pid) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        return status;
    }

    engine::testing::EngineHarness harness;
    std::string root;
    bool made = false;
    std::string sources;
    std::vector<std::string> arguments;
};

TEST_F(PatchKillTest, AKillAtAnyMomentLeavesTheOldVersionOrTheNewNeverAMixture) {
    // One whole run first: how long an installation takes.
    InstallVersion4();
    // The time covers starting the process as well as installing, just like the delays derived
    // from it, which are also counted from Spawn.
    const auto start = std::chrono::steady_clock::now();
    const int status = Wait(Spawn());
    const auto whole = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    ASSERT_EQ(LiveVersion(), 5);
    ASSERT_EQ(StoredVersion(), 5);

    // The delays are whole * (i + 1) / 110: the first kill comes after 1/110 of the run, the one
    // with i = 109 after its full length, and the last, 120/110, about nine percent later.
    constexpr int kKills = 120;
    int old = 0, updated = 0, finishedByRecovery = 0;
    for (int i = 0; i < kKills; ++i) {
        SCOPED_TRACE("kill " + std::to_string(i));
        InstallVersion4();
        // Spread over the whole run, with a little past its end.
        const auto delay = whole * (i + 1) / (kKills - 10);
        const pid_t pid = Spawn();
        std::this_thread::sleep_for(delay);
        ::kill(pid, SIGKILL);
        // The files may be examined only once the child is gone. A child that had already ended
        // keeps its process id until this wait, so the kill cannot hit another process.
        Wait(pid);

        // Must be read before Recover, which removes the staging folder and the marker in it.
        const bool marked = Exists(root + PatchInstaller::kStagingFolder + "/complete");
        if (!marked) {
            // Before the marker nothing live may have changed.
            const int live = LiveVersion();
            // Without a marker there are two possibilities: the commit had not begun, or it had
            // ended, and then the version must be stored too.
            ASSERT_TRUE(live == 4 || (live == 5 && StoredVersion() == 5)) << live;
        }
        // The next start.
        const int recovered = PatchInstaller::Recover(root, [](int version) {
            // Does what the child's Store does, so the recovery writes the version to the same
            // settings and reports whether the flush worked.
            engine::UserDefault& settings = engine::UserDefault::getInstance();
            settings.setIntegerForKey("res_ver", version);
            return settings.flush();
        });
        const int live = LiveVersion();
        ASSERT_NE(live, -1) << "a mixture of versions 4 and 5";
        // The files and the stored number must agree. A stored 4 over the files of version 5, or
        // the reverse, is as wrong as a mixture.
        ASSERT_EQ(StoredVersion(), live);
        EXPECT_FALSE(PatchInstaller::HasStaging(root));
        if (marked) {
            // Once the marker exists, the recovery has to go forward to version 5; going back to 4
            // is no longer allowed.
            EXPECT_EQ(recovered, 5);
            ++finishedByRecovery;
        }
        (live == 4 ? old : updated)++;
    }
    std::printf("kills: %d left version 4, %d version 5 (%d finished at the next start)\n", old, updated,
                finishedByRecovery);
    // Both outcomes must have occurred. If every kill had come too early or too late, the loop
    // would have passed without testing the other side.
    EXPECT_GT(old, 0);
    EXPECT_GT(updated, 0);
}

}  // namespace
}  // namespace morvel::test
