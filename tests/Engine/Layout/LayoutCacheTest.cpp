// Layout files read and parsed once and shared, read again when they change on disk, and refused whole,
// by name, past the limits of bytes, nodes or keyframes a layout may have.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Engine/Base/Log.h"
#include "Engine/Layout/LayoutCache.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Node.h"
#include "Engine/Testing/EngineHarness.h"

using namespace engine;

namespace {

class LayoutCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = harness.writableDir();
        std::filesystem::create_directories(dir + "common/ccbi");
        harness.setResourceRoot(dir);
    }
    void TearDown() override { setLogHook(nullptr); }

    void write(const std::string& name, const std::string& text) {
        std::ofstream(dir + "common/ccbi/" + name, std::ios::binary | std::ios::trunc) << text;
    }
    Node* read(const std::string& name, std::string* error = nullptr) {
        LayoutReader* reader = LayoutReader::create(LayoutLoaderLibrary::create());
        Node* root = reader->readNodeGraphFromFile("common/ccbi/" + name, nullptr, Size(800, 480));
        if (error) *error = reader->getLastError();
        return root;
    }
    // Quiet reads of files that are meant to fail; the error lines are kept.
    void collectErrors() {
        setLogHook(
            [this](LogLevel level, const std::string& line) {
                if (level == LogLevel::Error) errors.push_back(line);
            },
            true);
    }

    engine::testing::EngineHarness harness;
    std::string dir;
    std::vector<std::string> errors;
};

const char* kSpinner = R"({"root": {"type": "Node", "name": "spinner", "children": [
    {"type": "Node", "name": "arm", "animations": {"spin": {"rotation": [
      {"time": 0, "value": 0}, {"time": 1, "value": 360}]}}}]},
  "sequences": [{"name": "spin", "length": 1, "next": "spin"}], "autoPlay": "spin"})";

TEST_F(LayoutCacheTest, TreesOfOneFileShareOneDocumentReadOnce) {
    write("Spinner.ccbi", kSpinner);
    LayoutCache& cache = LayoutCache::getInstance();
    Node* first = read("Spinner");
    Node* second = read("Spinner.ccbi");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second) << "each read builds its own tree";
    EXPECT_EQ(cache.getFileReads(), 1u);
    EXPECT_EQ(cache.size(), 1u);
    const LayoutAnimationManager* a = LayoutAnimationManager::fromNode(first);
    const LayoutAnimationManager* b = LayoutAnimationManager::fromNode(second);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->getDocument(), b->getDocument()) << "the keyframes are kept once";
    EXPECT_EQ(LayoutReader::loadDocument("common/ccbi/Spinner").get(), a->getDocument());
    EXPECT_EQ(cache.getFileReads(), 1u);
}

TEST_F(LayoutCacheTest, AFileChangedOnDiskIsReadAgain) {
    write("Label.ccbi", R"({"root": {"type": "Node", "name": "old"}})");
    Node* before = read("Label");
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(before->getName(), "old");
    // Another size, as a resource patch would leave it.
    write("Label.ccbi", R"({"root": {"type": "Node", "name": "the new one"}})");
    Node* after = read("Label");
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->getName(), "the new one");
    EXPECT_EQ(LayoutCache::getInstance().getFileReads(), 2u);
}

// A tree built again from a kept document, and a tree of the file as it changed once the old document
// is gone (its memory free for the new one), each have the properties of their own document.
TEST_F(LayoutCacheTest, ATreeOfAChangedFileHasTheNewFilesNodesAndProperties) {
    const std::string first = R"({"root": {"type": "Node", "name": "board", "children": [
        {"type": "Node", "name": "a", "position": [1, 2], "tag": 5},
        {"type": "Node", "name": "b", "visible": false, "rotation": 30},
        {"type": "Sprite", "name": "c", "scale": 2}]}})";
    const std::string second = R"({"root": {"type": "Node", "name": "board", "children": [
        {"type": "Sprite", "name": "c", "opacity": 100},
        {"type": "Node", "name": "a", "rotation": 45, "children": [
          {"type": "Node", "name": "d", "position": [7, 8]}]}]}})";
    auto checkFirst = [](Node* board) {
        ASSERT_NE(board, nullptr);
        ASSERT_EQ(board->getChildrenCount(), 3u);
        EXPECT_EQ(board->getChildByName("a")->getPosition(), Vec2(1, 2));
        EXPECT_EQ(board->getChildByName("a")->getTag(), 5);
        EXPECT_FALSE(board->getChildByName("b")->isVisible());
        EXPECT_EQ(board->getChildByName("b")->getRotation(), 30);
        EXPECT_EQ(board->getChildByName("c")->getScaleX(), 2);
    };
    auto checkSecond = [](Node* board) {
        ASSERT_NE(board, nullptr);
        ASSERT_EQ(board->getChildrenCount(), 2u);
        Node* c = board->getChildByName("c");
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->getOpacity(), 100);
        EXPECT_EQ(c->getScaleX(), 1) << "the other file's scale";
        Node* a = board->getChildByName("a");
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->getRotation(), 45);
        EXPECT_EQ(a->getPosition(), Vec2(0, 0)) << "the other file's position";
        EXPECT_EQ(a->getTag(), kNodeTagInvalid) << "the other file's tag";
        ASSERT_NE(a->getChildByName("d"), nullptr);
        EXPECT_EQ(a->getChildByName("d")->getPosition(), Vec2(7, 8));
    };
    // Each file twice (the second tree from the kept document), then the trees go and the cache is
    // emptied, so that the next document may take the old one's memory: the files in turn, with a third
    // of one node, so that a document's memory comes to hold another file.
    const std::string third = R"({"root": {"type": "Node", "name": "board", "tag": 3}})";
    for (int round = 0; round < 9; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        write("Board.ccbi", round % 3 == 0 ? first : round % 3 == 1 ? second : third);
        for (int pass = 0; pass < 2; ++pass) {
            Node* board = read("Board");
            if (round % 3 == 0) {
                checkFirst(board);
            } else if (round % 3 == 1) {
                checkSecond(board);
            } else {
                ASSERT_NE(board, nullptr);
                EXPECT_EQ(board->getChildrenCount(), 0u);
                EXPECT_EQ(board->getTag(), 3);
            }
        }
        EXPECT_EQ(LayoutCache::getInstance().getFileReads(), 1u) << "once since the purge";
        AutoreleasePool::getInstance().clear();
        Director::getInstance().purgeCachedData();
    }
}

TEST_F(LayoutCacheTest, AFailedFileIsNotKeptAndThePurgeEmptiesTheCache) {
    collectErrors();
    std::string error;
    EXPECT_EQ(read("Late", &error), nullptr);
    EXPECT_EQ(error, "common/ccbi/Late.ccbi: no such layout file");
    write("Late.ccbi", R"({"root": {"type": "Node"})");  // not closed
    EXPECT_EQ(read("Late", &error), nullptr);
    EXPECT_NE(error.find("common/ccbi/Late.ccbi: JSON error"), std::string::npos) << error;
    EXPECT_EQ(LayoutCache::getInstance().size(), 0u);
    write("Late.ccbi", R"({"root": {"type": "Node", "name": "late"}})");
    ASSERT_NE(read("Late"), nullptr);
    EXPECT_EQ(LayoutCache::getInstance().size(), 1u);
    Director::getInstance().purgeCachedData();
    EXPECT_EQ(LayoutCache::getInstance().size(), 0u);
    EXPECT_NE(read("Late"), nullptr);
}

// A layout of n nodes (the root with n - 1 children).
std::string nodes(std::size_t n) {
    std::string text = R"({"root": {"type": "Node", "children": [)";
    for (std::size_t i = 1; i < n; ++i)
        text += std::string(i > 1 ? "," : "") + R"({"type": "Node"})";
    return text + "]}}";
}

// A layout whose one track has n keyframes.
std::string keyframes(std::size_t n) {
    std::string text = R"({"root": {"type": "Node", "animations": {"a": {"rotation": [)";
    for (std::size_t i = 0; i < n; ++i)
        text += std::string(i > 0 ? "," : "") + R"({"time": 0, "value": 1})";
    return text + R"(]}}}, "sequences": [{"name": "a", "length": 1}]})";
}

// The same with n callback keyframes.
std::string callbacks(std::size_t n) {
    std::string text =
        R"({"root": {"type": "Node"}, "sequences": [{"name": "a", "length": 1, "callbacks": [)";
    for (std::size_t i = 0; i < n; ++i)
        text += std::string(i > 0 ? "," : "") + R"({"time": 0, "name": "onA"})";
    return text + "]}]}";
}

TEST_F(LayoutCacheTest, ALayoutPastItsLimitsIsRefusedByNameBeforeAnythingIsBuilt) {
    struct Case {
        const char* what;
        std::string text;
        const char* reason;  // "" when the file is read
    };
    const std::string small = R"({"root": {"type": "Node"}})";
    const Case cases[] = {
        {"bytes at the limit", small + std::string(kMaxLayoutBytes - small.size(), ' '), ""},
        {"bytes past it", small + std::string(kMaxLayoutBytes - small.size() + 1, ' '),
         "bytes, more than the 4194304 a layout may have"},
        {"nodes at the limit", nodes(kMaxLayoutNodes), ""},
        {"nodes past it", nodes(kMaxLayoutNodes + 1), "more than 4096 nodes"},
        {"keyframes at the limit", keyframes(kMaxLayoutKeyframes), ""},
        {"keyframes past it", keyframes(kMaxLayoutKeyframes + 1), "more than 65536 keyframes"},
        {"callback keyframes past it", callbacks(kMaxLayoutKeyframes + 1), "more than 65536 keyframes"},
    };
    collectErrors();
    int file = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "Big" + std::to_string(++file) + ".ccbi";
        write(name, c.text);
        errors.clear();
        std::string error;
        Node* root = read(name, &error);
        if (*c.reason == '\0') {
            EXPECT_NE(root, nullptr) << error;
            continue;
        }
        EXPECT_EQ(root, nullptr);
        EXPECT_EQ(error.rfind("common/ccbi/" + name + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(name), std::string::npos) << errors[0];
        // The bytes given to the reader directly are held to the same limits.
        LayoutReader* reader = LayoutReader::create(LayoutLoaderLibrary::create());
        EXPECT_EQ(reader->readNodeGraphFromData(c.text.data(), c.text.size(), nullptr, Size(800, 480)),
                  nullptr);
        EXPECT_NE(reader->getLastError().find(c.reason), std::string::npos) << reader->getLastError();
    }
    EXPECT_EQ(LayoutCache::getInstance().size(), 3u) << "only the files within the limits are kept";
}

}  // namespace
