// The resource version list decoder and the patch list made from it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/Classes/Network/ResourcePatchList.h"
#include "Common/Classes/Network/ResourceUpdater.h"
#include "Engine/Platform/UserDefault.h"
#include "Engine/Testing/EngineHarness.h"

namespace {

// Feeds hand-built JSON text to the resource list decoder and to an updater's list parser, with no
// server involved. Entry builds one version's JSON, and the tests join such pieces into whole
// lists. The decoder tests check that a good list is read member by member and that a bad one
// leaves no partial result. The patch list tests set the installed version in "res_ver", give the
// updater a target and parse a list directly, then compare the chosen archives, the total size and
// the state that follows.
const std::string kMd5 = "0123456789abcdef0123456789abcdef";

std::string Entry(int version, const std::string& size, const std::vector<std::string>& names) {
    std::string list;
    for (const std::string& name : names)
        list +=
            (list.empty() ? "" : ",") + std::string(R"({"name":")") + name + R"(","md5":")" + kMd5 + R"("})";
    return R"({"version":)" + std::to_string(version) + R"(,"url":"https://cdn.test/p)" +
           std::to_string(version) + R"(/","size":")" + size + R"(","list":[)" + list + "]}";
}

TEST(ResourcePatchListTest, DecodesEveryMember) {
    // The second version has no files, which is valid: an empty "list" array decodes to an empty
    // vector, unlike a missing one, which is refused.
    const std::string text =
        "[" + Entry(4, "1.5", {"patch/a.zip", "patch/b.png"}) + "," + Entry(5, "2", {}) + "]";
    std::vector<_RESOURCE_PATCH_VERSION> list;
    std::string error;
    ASSERT_TRUE(DecodeResourcePatchList(text.data(), text.size(), list, &error)) << error;
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].version, 4);
    EXPECT_FLOAT_EQ(list[0].size, 1.5f);
    EXPECT_EQ(list[0].url, "https://cdn.test/p4/");
    ASSERT_EQ(list[0].files.size(), 2u);
    EXPECT_EQ(list[0].files[1].name, "patch/b.png");
    EXPECT_EQ(list[0].files[1].md5, kMd5);
    EXPECT_EQ(list[1].version, 5);
    EXPECT_TRUE(list[1].files.empty());
}

TEST(ResourcePatchListTest, UnreadableListsAreRefusedWhole) {
    // A valid entry placed ahead of the fault in two of the cases, so that they also show that
    // versions read before the fault are dropped.
    const std::string good = Entry(4, "1", {"a.zip"});
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"not JSON", "<html>oops</html>"},
        {"an object", "{}"},
        {"an element not an object", "[" + good + ",3]"},
        {"version as text", R"([{"version":"4","url":"u","size":"1","list":[]}])"},
        {"size as a number", R"([{"version":4,"url":"u","size":1,"list":[]}])"},
        {"size not a number", R"([{"version":4,"url":"u","size":"big","list":[]}])"},
        {"size with trailing text", R"([{"version":4,"url":"u","size":"1.5MB","list":[]}])"},
        {"no list", R"([{"version":4,"url":"u","size":"1"}])"},
        {"a file without md5", R"([{"version":4,"url":"u","size":"1","list":[{"name":"a.zip"}]}])"},
        {"a short digest", R"([{"version":4,"url":"u","size":"1","list":[{"name":"a.zip","md5":"abc"}]}])"},
        {"a name going up", "[" + Entry(4, "1", {"../evil.zip"}) + "]"},
        {"an absolute name", "[" + Entry(4, "1", {"/etc/evil.zip"}) + "]"},
        {"a folder name", "[" + Entry(4, "1", {"patch/"}) + "]"},
        {"truncated", "[" + good},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The vector starts with one element, so finding it empty afterwards proves that a failed
        // decode clears what the caller passed in.
        std::vector<_RESOURCE_PATCH_VERSION> list(1);
        std::string error;
        EXPECT_FALSE(DecodeResourcePatchList(c.text.data(), c.text.size(), list, &error));
        EXPECT_TRUE(list.empty());
        EXPECT_FALSE(error.empty());
    }
    std::vector<_RESOURCE_PATCH_VERSION> list;
    // The error argument may be left out. A null text of length zero is a failure, whereas "[]" is
    // a valid list with no versions.
    EXPECT_FALSE(DecodeResourcePatchList(nullptr, 0, list));
    EXPECT_TRUE(DecodeResourcePatchList("[]", 2, list));
    EXPECT_TRUE(list.empty());
}

TEST(ResourcePatchListTest, DigestsCompareRegardlessOfCase) {
    EXPECT_TRUE(SameMd5(kMd5, "0123456789ABCDEF0123456789abcdef"));
    // Only the last digit differs, f against e, so the comparison has to reach the end of the
    // digest.
    EXPECT_FALSE(SameMd5(kMd5, "0123456789abcdef0123456789abcdee"));
    EXPECT_FALSE(SameMd5(kMd5, ""));
    EXPECT_FALSE(SameMd5("", ""));
}

// One run of the selection: the inputs are the installed version, the target and the list, and the
// rest is what must come out.
struct PatchListCase {
    const char* what;
    int installed;
    int target;
    std::string list;
    std::vector<std::string> files;  // relative paths chosen, in order
    float total;
    int stateAfterParse;
};

TEST(MakePatchListTest, PicksTheVersionsBetweenInstalledAndTarget) {
    // Version 4 holds two archives, one with an upper-case extension, and version 5 mixes an
    // archive with a picture.
    const std::string oneToSix = "[" + Entry(1, "1", {"v1.zip"}) + "," + Entry(2, "2", {"v2.zip"}) + "," +
                                 Entry(3, "3", {"v3.zip"}) + "," + Entry(4, "4.25", {"v4a.zip", "v4b.ZIP"}) +
                                 "," + Entry(5, "5", {"v5.zip", "v5.png"}) + "," + Entry(6, "6", {"v6.zip"}) +
                                 "]";
    // Versions above the installed one and up to the target are taken, and of their files only the
    // zips, whatever the case of the extension. Sizes are summed per version, not per file: from 3
    // to 5 gives 4.25 + 5 = 9.25 although three archives are chosen. A version without archives
    // still adds its size, as the 2.5 of "only pictures" shows, yet the state is complete because
    // nothing is left to download. Version 3 ends the walk for target 2, so the version 2 listed
    // after it is not reached.
    const PatchListCase cases[] = {
        {"installed 3, target 5",
         3,
         5,
         oneToSix,
         {"v4a.zip", "v4b.ZIP", "v5.zip"},
         9.25f,
         ResourceUpdater::STATE_READY},
        {"nothing installed, target 2",
         0,
         2,
         oneToSix,
         {"v1.zip", "v2.zip"},
         3.0f,
         ResourceUpdater::STATE_READY},
        {"already at the target", 5, 5, oneToSix, {}, 0.0f, ResourceUpdater::STATE_COMPLETE},
        {"target below the list", 0, 0, oneToSix, {}, 0.0f, ResourceUpdater::STATE_COMPLETE},
        {"only pictures",
         0,
         9,
         "[" + Entry(1, "2.5", {"a.png", "b.json"}) + "]",
         {},
         2.5f,
         ResourceUpdater::STATE_COMPLETE},
        {"stops at the first version above the target",
         0,
         2,
         "[" + Entry(1, "1", {"v1.zip"}) + "," + Entry(3, "3", {"v3.zip"}) + "," + Entry(2, "2", {"v2.zip"}) +
             "]",
         {"v1.zip"},
         1.0f,
         ResourceUpdater::STATE_READY},
        {"an empty list", 0, 9, "[]", {}, 0.0f, ResourceUpdater::STATE_COMPLETE},
    };
    for (const PatchListCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new harness for each case, and "res_ver" is written before the updater is created so
        // that init sees the intended installed version.
        engine::testing::EngineHarness harness;
        engine::UserDefault::getInstance().setIntegerForKey("res_ver", c.installed);
        ResourceUpdater* updater = ResourceUpdater::create();
        updater->init("https://web.test/list", c.target);
        // Start is not called, so the state is set by hand to the one in which a list is awaited,
        // and parsing then moves it on.
        updater->SetState(ResourceUpdater::STATE_REQUEST_VERSION);
        ASSERT_TRUE(updater->doParseResourceVersion(c.list.data(), c.list.size()));
        std::vector<std::string> chosen;
        for (const ResourceUpdater::PATCHFILE& f : updater->GetPatchList())
            chosen.push_back(f.relativePath);
        EXPECT_EQ(chosen, c.files);
        EXPECT_FLOAT_EQ(updater->GetTotalSize(), c.total);
        EXPECT_EQ(updater->GetState(), c.stateAfterParse);
        updater->End();
    }
}

TEST(MakePatchListTest, AFilesUrlIsItsVersionsUrlFollowedByItsName) {
    engine::testing::EngineHarness harness;
    const std::string list = "[" + Entry(1, "1", {"patch/v1.zip"}) + "]";
    ResourceUpdater* updater = ResourceUpdater::create();
    updater->init("https://web.test/list", 1);
    ASSERT_TRUE(updater->doParseResourceVersion(list.data(), list.size()));
    ASSERT_EQ(updater->GetPatchCount(), 1u);
    EXPECT_EQ(updater->GetPatchList()[0].url, "https://cdn.test/p1/patch/v1.zip");
    EXPECT_EQ(updater->GetPatchList()[0].version, 1);
    EXPECT_EQ(updater->GetPatchList()[0].md5, kMd5);
    updater->End();
}

}  // namespace
