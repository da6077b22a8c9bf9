// Resource patching against the loopback HTTPS server: the list, the archives, "res_ver", retries
// and failures.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Common/Classes/Network/PatchFiles.h"
#include "Common/Classes/Network/ResourceUpdater.h"
#include "Engine/Base/NotificationCenter.h"
#include "Engine/Platform/UserDefault.h"
#include "WebTestFixture.h"

namespace morvel::test {
namespace {

// Runs the updater through whole updates against a local server and checks the files on disk, the
// stored "res_ver" and the number of requests. A test usually registers archives with AddArchive,
// publishes their entries through Entry and ServeList, then calls Begin and RunToEnd, which pump
// until the updater settles. The served bytes and the listed digest or name can be changed
// separately, which is how most failures are staged. The fixture keeps one retained updater at a
// time, so a test that starts a second run must end and release the first.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Uses lstat, so a symbolic link counts as existing even when its target does not. Any lstat error
// reads as absent.
bool Exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// The digest and the name are kept beside the bytes rather than derived on use, so a test can make
// the list disagree with what the server sends.
struct Archive {
    std::string name;  // relative path in the list
    std::string bytes;
    std::string md5;  // as the list gives it
};

// Adds the updater and the patch server layout to WebTest, which supplies the server, the harness
// and the pumping.
class ResourceUpdaterTest : public WebTest {
protected:
    void SetUp() override {
        WebTest::SetUp();
        root = harness->writableDir();
    }
    // The updater is ended and released while the base fixture's server and harness still exist.
    // The null check covers a test that stops before it creates one.
    void TearDown() override {
        if (updater != nullptr) {
            updater->End();
            engine::safeRelease(updater);
        }
        WebTest::TearDown();
    }

    // Serves an archive under /cdn/p<version>/<name> and returns its list entry.
    Archive AddArchive(int version, const std::string& name, const std::vector<ZipItem>& items) {
        // The digest is computed from the finished zip, so an unmodified entry verifies. Serving
        // the same path again later replaces this reply.
        Archive a{name, MakeZip(items), ""};
        a.md5 = Md5Hex(a.bytes);
        server->serveFile("/cdn/p" + std::to_string(version) + "/" + name, a.bytes);
        return a;
    }
    std::string Entry(int version, const std::string& size, const std::vector<Archive>& archives) {
        std::string list;
        for (const Archive& a : archives)
            list += (list.empty() ? "" : ",") + std::string(R"({"name":")") + a.name + R"(","md5":")" +
                    a.md5 + R"("})";
        // The URL ends where AddArchive's path puts the name: for version 4 and "patch/v4.zip" the
        // two join to /cdn/p4/patch/v4.zip. A change to either layout has to be made in both.
        return R"({"version":)" + std::to_string(version) + R"(,"url":")" + server->url("/cdn/p") +
               std::to_string(version) + R"(/","size":")" + size + R"(","list":[)" + list + "]}";
    }
    void ServeList(const std::string& text) { server->serveFile("/morvel/res/list.json", text); }

    // Writes "res_ver" before creating the updater, which takes its starting point from it. The
    // retain keeps the updater alive while frames are pumped and is matched by a safeRelease in
    // TearDown or in the test. The pointer is overwritten without a check, so an earlier updater
    // must already be released.
    void Begin(int installed, int target) {
        engine::UserDefault::getInstance().setIntegerForKey("res_ver", installed);
        updater = ResourceUpdater::create();
        updater->retain();
        updater->init(server->url("/morvel/res/list.json"), target);
        updater->Start();
    }
    // Tests for exactly this state and returns false if it is not reached in time, so it suits
    // states in which the updater rests.
    bool WaitForState(int state) {
        return PumpUntil([&] { return updater->GetState() == state; });
    }
    // Runs the whole update as the start-up layer does: agree to the download, then wait for the end.
    int RunToEnd() {
        // The first wait also ends on complete and failed, since an empty list or a refused one
        // never becomes ready. If the updater is already ready, as after WaitForState, it ends at
        // once.
        PumpUntil([&] {
            const int s = updater->GetState();
            return s == ResourceUpdater::STATE_READY || s == ResourceUpdater::STATE_COMPLETE ||
                   s == ResourceUpdater::STATE_FAILED;
        });
        if (updater->GetState() == ResourceUpdater::STATE_READY) {
            updater->SetState(ResourceUpdater::STATE_AGREEING);
            updater->startDownload();
            // Ready is left out here because the download has been started and only an outcome
            // counts. When a wait times out, the state reached so far is returned and fails the
            // caller's comparison.
            PumpUntil([&] {
                const int s = updater->GetState();
                return s == ResourceUpdater::STATE_COMPLETE || s == ResourceUpdater::STATE_FAILED;
            });
        }
        return updater->GetState();
    }
    // Reads the stored value rather than asking the updater, so it shows what a later run would
    // start from and still works after End.
    int InstalledVersion() { return engine::UserDefault::getInstance().getIntegerForKey("res_ver", 0); }

    std::string root;
    ResourceUpdater* updater = nullptr;
};

TEST_F(ResourceUpdaterTest, InstallsTheChosenArchivesIntoTheWritableDirectory) {
    // The first archive has an explicit folder entry, "img/", and the second has none for "data/",
    // so both ways of creating a folder are covered.
    const Archive a = AddArchive(4, "patch/v4.zip", {{"img/", "", true}, {"img/a.png", "four"}});
    const Archive b = AddArchive(5, "patch/v5.zip", {{"data/t.json", "[5]"}});
    ServeList("[" + Entry(4, "1.5", {a}) + "," + Entry(5, "2.5", {b}) + "]");
    Begin(3, 5);
    ASSERT_TRUE(WaitForState(ResourceUpdater::STATE_READY));
    // The sum of the two listed sizes, 1.5 + 2.5, not of the bytes served.
    EXPECT_FLOAT_EQ(updater->GetTotalSize(), 4.0f);
    EXPECT_EQ(updater->GetPatchCount(), 2u);
    EXPECT_EQ(updater->GetCurrentPatchFilename(), "");
    ASSERT_EQ(RunToEnd(), ResourceUpdater::STATE_COMPLETE) << updater->GetFailureReason();
    // Entries are unpacked relative to the archive's own folder: "img/a.png" in "patch/v4.zip"
    // lands in patch/img/a.png.
    EXPECT_EQ(ReadFile(root + "patch/img/a.png"), "four");
    EXPECT_EQ(ReadFile(root + "patch/data/t.json"), "[5]");
    EXPECT_FALSE(Exists(root + "patch/v4.zip"));
    EXPECT_FALSE(Exists(root + "patch/v5.zip"));
    EXPECT_EQ(InstalledVersion(), 5);
    EXPECT_EQ(server->countFor("/cdn/p4/patch/v4.zip"), 1);
}

TEST_F(ResourceUpdaterTest, TheInstalledVersionAdvancesOnlyAfterAVersionsLastArchive) {
    const Archive a1 = AddArchive(4, "v4a.zip", {{"a1.txt", "1"}});
    const Archive a2 = AddArchive(4, "v4b.zip", {{"a2.txt", "2"}});
    const Archive b = AddArchive(5, "v5.zip", {{"b.txt", "3"}});
    ServeList("[" + Entry(4, "1", {a1, a2}) + "," + Entry(5, "1", {b}) + "]");
    // "res_ver" as each archive's download arrives, before it is handled.
    std::vector<std::pair<std::string, int>> seen;
    // The hook sees every posted notification, so it filters by name and records the stored
    // version at the moment each archive arrives.
    engine::NotificationCenter::getInstance().setPostHook([&](const std::string& name, engine::Ref* payload) {
        if (name != ResourceUpdater::kFileNotification) return;
        auto* d = dynamic_cast<HttpDownloader*>(payload);
        seen.emplace_back(d->GetResponseData().relativePath, InstalledVersion());
    });
    Begin(3, 5);
    ASSERT_EQ(RunToEnd(), ResourceUpdater::STATE_COMPLETE) << updater->GetFailureReason();
    engine::NotificationCenter::getInstance().setPostHook(nullptr);
    // Version 4 has two archives, so the second still sees 3. Only when version 5's archive
    // arrives has "res_ver" moved to 4.
    const std::vector<std::pair<std::string, int>> expected = {{"v4a.zip", 3}, {"v4b.zip", 3}, {"v5.zip", 4}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(InstalledVersion(), 5);
}

TEST_F(ResourceUpdaterTest, ABadDigestIsFetchedABoundedNumberOfTimesThenFails) {
    Archive a = AddArchive(4, "v4.zip", {{"a.txt", "1"}});
    const Archive good = a;
    // Only the listed digest is altered. The server still sends an intact zip, so the mismatch
    // alone causes the failure.
    a.md5 = "ffffffffffffffffffffffffffffffff";
    const Archive b = AddArchive(5, "v5.zip", {{"b.txt", "2"}});
    ServeList("[" + Entry(4, "1", {a}) + "," + Entry(5, "1", {b}) + "]");
    Begin(3, 5);
    EXPECT_EQ(RunToEnd(), ResourceUpdater::STATE_FAILED);
    // The limit counts all requests for the file, the first included. Version 5 is then not
    // requested, because versions are installed in order and 4 did not complete.
    EXPECT_EQ(server->countFor("/cdn/p4/v4.zip"), ResourceUpdater::kMaxAttempts);
    EXPECT_EQ(server->countFor("/cdn/p5/v5.zip"), 0);
    EXPECT_EQ(InstalledVersion(), 3);
    EXPECT_FALSE(Exists(root + "a.txt"));
    EXPECT_FALSE(Exists(root + "v4.zip"));
    EXPECT_NE(updater->GetFailureReason().find("v4.zip"), std::string::npos);
}

TEST_F(ResourceUpdaterTest, AnInterruptedUpdateResumesWithTheFirstIncompleteVersion) {
    const Archive a = AddArchive(4, "v4.zip", {{"a.txt", "1"}});
    Archive b = AddArchive(5, "v5.zip", {{"b.txt", "2"}});
    WebServerReply broken;
    broken.status = 503;
    // Replaces the good reply that AddArchive registered, so version 4 installs and version 5
    // fails on each attempt.
    server->serve("/cdn/p5/v5.zip", broken);
    ServeList("[" + Entry(4, "1", {a}) + "," + Entry(5, "1", {b}) + "]");
    Begin(3, 5);
    EXPECT_EQ(RunToEnd(), ResourceUpdater::STATE_FAILED);
    EXPECT_EQ(InstalledVersion(), 4);
    // Begin is about to overwrite the pointer, so the first updater is ended and released here.
    updater->End();
    engine::safeRelease(updater);

    server->serveFile("/cdn/p5/v5.zip", b.bytes);
    Begin(InstalledVersion(), 5);
    ASSERT_EQ(RunToEnd(), ResourceUpdater::STATE_COMPLETE) << updater->GetFailureReason();
    // The server's count covers both runs, so 1 means that the second run, starting from 4,
    // skipped this archive.
    EXPECT_EQ(server->countFor("/cdn/p4/v4.zip"), 1) << "version 4 is not fetched again";
    EXPECT_EQ(ReadFile(root + "b.txt"), "2");
    EXPECT_EQ(InstalledVersion(), 5);
}

TEST_F(ResourceUpdaterTest, AFailedTransferIsRetriedAndCanStillSucceed) {
    const Archive a = AddArchive(4, "v4.zip", {{"a.txt", "1"}});
    WebServerReply cut;
    cut.body = a.bytes;
    cut.mode = WebServerReply::Mode::CutShort;
    // Half the body arrives before the connection is cut, so the first attempt ends with an
    // incomplete file.
    cut.cutAfter = a.bytes.size() / 2;
    WebServerReply whole;
    whole.body = a.bytes;
    // The first request gets the cut reply and the second the whole one, hence the count of 2
    // below.
    server->serveSequence("/cdn/p4/v4.zip", {cut, whole});
    ServeList("[" + Entry(4, "1", {a}) + "]");
    Begin(0, 4);
    ASSERT_EQ(RunToEnd(), ResourceUpdater::STATE_COMPLETE) << updater->GetFailureReason();
    EXPECT_EQ(server->countFor("/cdn/p4/v4.zip"), 2);
    EXPECT_EQ(ReadFile(root + "a.txt"), "1");
}

TEST_F(ResourceUpdaterTest, AnUpperCaseDigestMatches) {
    Archive a = AddArchive(4, "v4.zip", {{"a.txt", "1"}});
    for (char& c : a.md5)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    ServeList("[" + Entry(4, "1", {a}) + "]");
    Begin(0, 4);
    ASSERT_EQ(RunToEnd(), ResourceUpdater::STATE_COMPLETE) << updater->GetFailureReason();
    // One request shows that the digest matched at once and was not accepted after a retry.
    EXPECT_EQ(server->countFor("/cdn/p4/v4.zip"), 1);
    EXPECT_EQ(InstalledVersion(), 4);
}

TEST_F(ResourceUpdaterTest, AListThatCannotBeFetchedOrReadIsAFailureNotNothingToPatch) {
    WebServerReply error;
    error.status = 500;
    error.body = "[]";  // a body that would read as an empty list
    WebServerReply cut;
    cut.body = "[]      ";
    cut.mode = WebServerReply::Mode::CutShort;
    // The two bytes that arrive, "[]", are a valid empty list on their own. Only noticing that the
    // transfer fell short of its 8 bytes keeps this from passing as nothing to patch.
    cut.cutAfter = 2;
    WebServerReply garbage;
    garbage.body = "<html>maintenance</html>";
    // Each reply replaces the last one at the same path and gets its own updater, released at the
    // end of the round.
    for (const WebServerReply& reply : {error, cut, garbage}) {
        SCOPED_TRACE(reply.body);
        server->serve("/morvel/res/list.json", reply);
        Begin(3, 5);
        EXPECT_TRUE(WaitForState(ResourceUpdater::STATE_FAILED)) << updater->GetState();
        EXPECT_FALSE(updater->GetFailureReason().empty());
        updater->End();
        engine::safeRelease(updater);
    }
    // An empty list that did arrive is nothing to patch.
    ServeList("[]");
    Begin(3, 5);
    EXPECT_TRUE(WaitForState(ResourceUpdater::STATE_COMPLETE));
}

TEST_F(ResourceUpdaterTest, AListNameOutsideTheWritableDirectoryWritesNothing) {
    Archive evil = AddArchive(4, "x.zip", {{"a.txt", "1"}});
    // The archive is served under its proper name and only the listed name climbs out of the
    // folder, so the list itself has to be refused.
    evil.name = "../escaped.zip";
    ServeList("[" + Entry(4, "1", {evil}) + "]");
    Begin(0, 4);
    EXPECT_EQ(RunToEnd(), ResourceUpdater::STATE_FAILED);
    EXPECT_EQ(server->requests().size(), 1u) << "only the list is fetched";
    EXPECT_FALSE(Exists(root + "../escaped.zip"));
    EXPECT_EQ(InstalledVersion(), 0);
}

TEST_F(ResourceUpdaterTest, TheProgressRateFollowsTheCurrentTransfer) {
    // Bytes that do not compress, so the archive is as large as its content.
    std::string noise(200000, '\0');
    // A linear congruential generator with a fixed seed gives the same bytes on every run.
    // Unsigned arithmetic wraps by definition, and the top byte is used because the low bits of
    // such a generator repeat quickly.
    std::uint32_t x = 12345;
    for (char& c : noise) {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 24);
    }
    Archive a = AddArchive(4, "v4.zip", {{"big.bin", noise}});
    WebServerReply paused;
    paused.body = a.bytes;
    paused.mode = WebServerReply::Mode::Pause;
    // The server stops at half of the archive, so the rate should rest near 50 while it waits.
    paused.cutAfter = a.bytes.size() / 2;
    // Long enough that a loaded machine still samples the rate while the transfer waits at its half.
    paused.delayMs = 3000;
    server->serve("/cdn/p4/v4.zip", paused);
    ServeList("[" + Entry(4, "1", {a}) + "]");
    Begin(0, 4);
    ASSERT_TRUE(WaitForState(ResourceUpdater::STATE_READY));
    EXPECT_EQ(updater->GetProgressRate(), 0) << "the list's transfer is not a file's";
    updater->startDownload();
    // The name is set by startDownload itself, before any frame is pumped.
    EXPECT_EQ(updater->GetCurrentPatchFilename(), "v4.zip");
    int rate = 0;
    // The first half may arrive in several pieces, so wait until it is all there.
    ASSERT_TRUE(PumpUntil([&] {
        // Waits for at least 40 but below 100, so a finished transfer cannot satisfy it. The
        // checks below then narrow the sampled value to 40 to 60 around the half.
        rate = updater->GetProgressRate();
        return rate >= 40 && rate < 100;
    }));
    EXPECT_GE(rate, 40);
    EXPECT_LE(rate, 60);
    ASSERT_TRUE(WaitForState(ResourceUpdater::STATE_COMPLETE)) << updater->GetFailureReason();
    EXPECT_EQ(updater->GetProgressRate(), 100);
}

TEST_F(ResourceUpdaterTest, EndStopsListeningAtAnyTime) {
    WebServerReply slow;
    slow.body = "[]";
    // The delay guarantees that End is called while the reply is still outstanding.
    slow.delayMs = 200;
    server->serve("/morvel/res/list.json", slow);
    Begin(3, 5);
    updater->End();
    EXPECT_EQ(updater->GetState(), ResourceUpdater::STATE_IDLE);
    EXPECT_EQ(updater->GetTargetVersion(), 0);
    EXPECT_FALSE(
        engine::NotificationCenter::getInstance().hasObserver(updater, ResourceUpdater::kListNotification));
    EXPECT_FALSE(
        engine::NotificationCenter::getInstance().hasObserver(updater, ResourceUpdater::kFileNotification));
    // First waits until the request has reached the server, then pumps for twice the reply's
    // delay, so the late list has time to arrive. With no observer left it must not move the state
    // from idle.
    PumpUntil([&] { return server->countFor("/morvel/res/list.json") == 1; });
    PumpFor(std::chrono::milliseconds(400));
    EXPECT_EQ(updater->GetState(), ResourceUpdater::STATE_IDLE);
}

// The byte offset of a zip entry's data: after its local header, name and extra field.
std::size_t EntryData(const std::string& zip, const std::string& name) {
    // Looks for the local file header signature and walks from one match to the next.
    std::size_t at = zip.find("PK\x03\x04");
    while (at != std::string::npos) {
        // Zip fields are little-endian, so the low byte comes first: bytes 05 00 give 5. Going
        // through unsigned char keeps bytes above 0x7f from being sign-extended.
        const auto u16 = [&](std::size_t o) {
            return static_cast<std::size_t>(static_cast<unsigned char>(zip[o]) |
                                            static_cast<unsigned char>(zip[o + 1]) << 8);
        };
        // In a local header the name length is at offset 26 and the extra field length at 28. The
        // name starts at 30, followed by the extra field and then the data.
        const std::size_t nameLength = u16(at + 26), extraLength = u16(at + 28);
        if (zip.compare(at + 30, nameLength, name) == 0) return at + 30 + nameLength + extraLength;
        // Resumes just past this signature. If no header carries the name, the result is npos,
        // which the caller has to check.
        at = zip.find("PK\x03\x04", at + 4);
    }
    return std::string::npos;
}

TEST_F(ResourceUpdaterTest, AnArchiveDamagedInItsSecondEntryChangesNoLiveFile) {
    // Existing files with known content, so that a partial install would show as a changed a.txt.
    ASSERT_TRUE(PatchFiles::WriteFile(root, "a.txt", "old a", 5));
    ASSERT_TRUE(PatchFiles::WriteFile(root, "b.txt", "old b", 5));
    Archive a = AddArchive(
        5, "v5.zip",
        {{"a.txt", "new a " + std::string(5000, 'a')}, {"b.txt", "new b " + std::string(5000, 'b')}});
    const std::size_t data = EntryData(a.bytes, "b.txt");
    ASSERT_NE(data, std::string::npos);
    // XOR with a non-zero value is certain to change the byte. Since the digest is taken
    // afterwards, the archive passes that check and fails only when its second entry is unpacked,
    // after the first one was readable.
    a.bytes[data + 4] = static_cast<char>(a.bytes[data + 4] ^ 0x55);  // the digest is the damaged archive's
    a.md5 = Md5Hex(a.bytes);
    server->serveFile("/cdn/p5/v5.zip", a.bytes);
    ServeList("[" + Entry(5, "1", {a}) + "]");
    Begin(4, 5);
    EXPECT_EQ(RunToEnd(), ResourceUpdater::STATE_FAILED);
    EXPECT_EQ(ReadFile(root + "a.txt"), "old a");
    EXPECT_EQ(ReadFile(root + "b.txt"), "old b");
    EXPECT_EQ(InstalledVersion(), 4);
    EXPECT_FALSE(Exists(root + ".patch")) << "nothing of the failed version is kept";
}

TEST_F(ResourceUpdaterTest, AVersionIsInstalledWholeOrNotAtAll) {
    ASSERT_TRUE(PatchFiles::WriteFile(root, "a.txt", "old a", 5));
    const Archive four = AddArchive(4, "v4.zip", {{"four.txt", "4"}});
    const Archive first = AddArchive(5, "v5a.zip", {{"a.txt", "new a"}});
    const Archive second = AddArchive(5, "v5b.zip", {{"b.txt", "new b"}});
    WebServerReply broken;
    broken.status = 503;
    // The first archive of version 5 is good and the second is refused, so the version stops
    // halfway with one archive already fetched.
    server->serve("/cdn/p5/v5b.zip", broken);
    ServeList("[" + Entry(4, "1", {four}) + "," + Entry(5, "1", {first, second}) + "]");
    Begin(3, 5);
    EXPECT_EQ(RunToEnd(), ResourceUpdater::STATE_FAILED);
    EXPECT_EQ(InstalledVersion(), 4);
    EXPECT_EQ(ReadFile(root + "four.txt"), "4") << "version 4 is complete";
    EXPECT_EQ(ReadFile(root + "a.txt"), "old a") << "half of version 5 is never live";
    EXPECT_FALSE(Exists(root + "b.txt"));
    EXPECT_EQ(server->countFor("/cdn/p5/v5a.zip"), 1);

    // The next run fetches version 5 whole again.
    updater->End();
    engine::safeRelease(updater);
    server->serveFile("/cdn/p5/v5b.zip", second.bytes);
    // Starts from 4, so both archives of version 5 are needed again: what the failed run had
    // fetched does not count.
    Begin(InstalledVersion(), 5);
    ASSERT_EQ(RunToEnd(), ResourceUpdater::STATE_COMPLETE) << updater->GetFailureReason();
    EXPECT_EQ(ReadFile(root + "a.txt"), "new a");
    EXPECT_EQ(ReadFile(root + "b.txt"), "new b");
    EXPECT_EQ(InstalledVersion(), 5);
}

TEST_F(ResourceUpdaterTest, AnArchiveMayNotExpandFarBeyondItsListedSize) {
    // 0.1 MB listed: an archive may bring some 1.1 MiB and unpack to eight times that.
    const Archive fits = AddArchive(4, "v4.zip", {{"text.txt", std::string(2u << 20, 't')}});
    // 64 MiB of zeros compress to a small zip that stays under the download limit, so it is the
    // unpacked size that stops it. The limit is about 9 MiB here, which the 2 MiB of version 4
    // fits within.
    const Archive bomb = AddArchive(5, "v5.zip", {{"zeros.bin", std::string(64u << 20, '\0')}});
    ServeList("[" + Entry(4, "0.1", {fits}) + "," + Entry(5, "0.1", {bomb}) + "]");
    Begin(3, 5);
    EXPECT_EQ(RunToEnd(), ResourceUpdater::STATE_FAILED);
    EXPECT_EQ(InstalledVersion(), 4);
    EXPECT_EQ(ReadFile(root + "text.txt").size(), 2u << 20) << "a version within its limit installs";
    EXPECT_FALSE(Exists(root + "zeros.bin"));
    EXPECT_FALSE(Exists(root + ".patch"));
    EXPECT_NE(updater->GetFailureReason().find("expands beyond"), std::string::npos)
        << updater->GetFailureReason();
}

TEST_F(ResourceUpdaterTest, AnArchiveLargerThanItsListedSizeIsNotKept) {
    // Noise again, because content that compressed well would bring the archive under the limit.
    std::string noise(3u << 20, '\0');
    std::uint32_t x = 99;
    for (char& c : noise) {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 24);
    }
    const Archive big = AddArchive(4, "v4.zip", {{"noise.bin", noise}});
    ServeList("[" + Entry(4, "0.5", {big}) + "]");  // 3 MiB served, 0.5 MB listed
    Begin(3, 4);
    EXPECT_EQ(RunToEnd(), ResourceUpdater::STATE_FAILED);
    EXPECT_EQ(InstalledVersion(), 3);
    EXPECT_FALSE(Exists(root + "noise.bin"));
    EXPECT_NE(updater->GetFailureReason().find("larger than its limit"), std::string::npos)
        << updater->GetFailureReason();
    // The limit is the listed size plus a quarter, plus 1 MiB: for 0.5 that is 655360 + 1048576 =
    // 1703936 bytes, well below the 3 MiB served.
    EXPECT_EQ(ResourceUpdater::DownloadLimit(0.5f), (5u << 20) / 8 + (1u << 20));
}

TEST_F(ResourceUpdaterTest, WhatAnInterruptedRunLeftStagedIsDroppedAtTheStart) {
    // Imitates a run that stopped after staging a file and before making it live.
    ASSERT_TRUE(PatchFiles::WriteFile(root, ".patch/tree/a.txt", "staged", 6));
    engine::UserDefault::getInstance().setIntegerForKey("res_ver", 4);
    updater = ResourceUpdater::create();
    updater->retain();
    // Start is not called, so init alone removes the staged tree. The staged a.txt is discarded,
    // not moved into place.
    updater->init(server->url("/morvel/res/list.json"), 5);
    EXPECT_FALSE(Exists(root + ".patch"));
    EXPECT_FALSE(Exists(root + "a.txt"));
    EXPECT_EQ(updater->GetInstalledVersion(), 4);
}

TEST_F(ResourceUpdaterTest, CheckVersionComparesWithTheInstalledVersion) {
    engine::UserDefault::getInstance().setIntegerForKey("res_ver", 4);
    updater = ResourceUpdater::create();
    updater->retain();
    updater->init("https://web.test/list", 9);
    EXPECT_EQ(updater->GetInstalledVersion(), 4);
    // True means the given version is already covered, that is, not above the installed 4. The
    // target of 9 plays no part.
    EXPECT_TRUE(updater->CheckVersion(3));
    EXPECT_TRUE(updater->CheckVersion(4));
    EXPECT_FALSE(updater->CheckVersion(5));
}

}  // namespace
}  // namespace morvel::test
