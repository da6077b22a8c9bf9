// ZipReader against archives the test builds itself with libzip.
#include <gtest/gtest.h>
#include <unistd.h>
#include <zip.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Engine/Base/Log.h"
#include "Engine/Zip/ZipReader.h"

namespace engine {
namespace {

struct Entry {
    std::string name;
    std::string data;  // unused for directories
    bool store;        // stored uncompressed, so the test can find and damage its bytes
};

std::string bigText() {
    std::string s;
    for (int i = 0; i < 3000; ++i)
        s += "line " + std::to_string(i) + " of the patch\n";
    return s;  // about 60 KB, several 8192-byte chunks
}

const std::vector<Entry>& entries() {
    static const std::vector<Entry> list = {
        {"res/", "", false},      {"res/data.json", "{\"version\": 7, \"name\": \"patch\"}", true},
        {"res/img/", "", false},  {"res/img/big.txt", bigText(), false},
        {"empty.bin", "", false}, {"top.txt", "the quick brown fox", true},
    };
    return list;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeAll(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Collects errors logged while it lives.
struct ErrorCapture {
    std::vector<std::string> lines;
    ErrorCapture() {
        setLogHook(
            [this](LogLevel level, const std::string& l) {
                if (level == LogLevel::Error) lines.push_back(l);
            },
            true);
    }
    ~ErrorCapture() { setLogHook(nullptr); }
};

class ZipReaderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        char pattern[] = "/tmp/morvel_zip_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        path_ = dir_ + "/fixture.zip";
        int code = 0;
        zip_t* za = zip_open(path_.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
        ASSERT_NE(za, nullptr) << code;
        for (const Entry& e : entries()) {
            zip_int64_t index;
            if (e.name.back() == '/') {
                index = zip_dir_add(za, e.name.substr(0, e.name.size() - 1).c_str(), ZIP_FL_ENC_UTF_8);
            } else {
                zip_source_t* src = zip_source_buffer(za, e.data.data(), e.data.size(), 0);
                ASSERT_NE(src, nullptr);
                index = zip_file_add(za, e.name.c_str(), src, ZIP_FL_ENC_UTF_8);
                if (e.store && index >= 0)
                    zip_set_file_compression(za, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
            }
            ASSERT_GE(index, 0) << e.name;
        }
        ASSERT_EQ(zip_close(za), 0);
        bytes_ = readAll(path_);
        ASSERT_GT(bytes_.size(), 100u);
    }
    static void TearDownTestSuite() {
        std::remove(path_.c_str());
        for (const char* name : {"/junk.zip", "/cut.zip", "/empty.zip"})
            std::remove((dir_ + name).c_str());
        rmdir(dir_.c_str());
    }

    static std::string dir_, path_, bytes_;
};
std::string ZipReaderTest::dir_, ZipReaderTest::path_, ZipReaderTest::bytes_;

void expectEntriesInOrder(ZipReader& zip) {
    ASSERT_EQ(zip.entryCount(), entries().size());
    std::size_t i = 0;
    for (bool more = zip.goToFirstEntry(); more; more = zip.goToNextEntry(), ++i) {
        ASSERT_LT(i, entries().size());
        const Entry& want = entries()[i];
        const ZipEntryInfo& got = zip.currentEntry();
        EXPECT_EQ(got.index, i);
        EXPECT_EQ(got.name, want.name);
        EXPECT_EQ(got.isDirectory, want.name.back() == '/') << want.name;
        EXPECT_EQ(got.uncompressedSize, want.data.size()) << want.name;
        if (!got.isDirectory) {
            ASSERT_TRUE(zip.openCurrentEntry()) << zip.lastError();
            std::string data;
            char chunk[8192];
            long n;
            while ((n = zip.readCurrentEntry(chunk, sizeof chunk)) > 0)
                data.append(chunk, static_cast<std::size_t>(n));
            EXPECT_EQ(n, 0) << zip.lastError();
            EXPECT_EQ(data, want.data) << want.name;
            zip.closeCurrentEntry();
        }
    }
    EXPECT_EQ(i, entries().size());
    EXPECT_EQ(zip.lastError(), "");  // a clean end is not an error
    EXPECT_FALSE(zip.hasCurrentEntry());
}

TEST_F(ZipReaderTest, EntriesInArchiveOrderFromAFile) {
    ZipReader zip;
    ASSERT_TRUE(zip.openFile(path_)) << zip.lastError();
    expectEntriesInOrder(zip);
}

TEST_F(ZipReaderTest, EntriesInArchiveOrderFromMemory) {
    ZipReader zip;
    std::string copy = bytes_;
    ASSERT_TRUE(zip.openMemory(copy.data(), copy.size())) << zip.lastError();
    copy.assign(copy.size(), '\0');  // the reader keeps its own copy
    expectEntriesInOrder(zip);
}

TEST_F(ZipReaderTest, ChunkedReadsOfEverySize) {
    const std::string& want = entries()[3].data;
    for (std::size_t chunkSize : {std::size_t(1), std::size_t(7), std::size_t(4096), std::size_t(8192),
                                  want.size(), want.size() + 1}) {
        SCOPED_TRACE(chunkSize);
        ZipReader zip;
        ASSERT_TRUE(zip.openFile(path_));
        ASSERT_TRUE(zip.goToFirstEntry());
        while (zip.currentEntry().name != "res/img/big.txt")
            ASSERT_TRUE(zip.goToNextEntry());
        ASSERT_TRUE(zip.openCurrentEntry());
        std::vector<char> chunk(chunkSize);
        std::string data;
        std::size_t reads = 0;
        long n;
        while ((n = zip.readCurrentEntry(chunk.data(), chunk.size())) > 0) {
            ASSERT_LE(static_cast<std::size_t>(n), chunkSize);
            data.append(chunk.data(), static_cast<std::size_t>(n));
            ++reads;
        }
        EXPECT_EQ(n, 0);
        EXPECT_EQ(data, want);
        EXPECT_EQ(reads, (want.size() + chunkSize - 1) / chunkSize);
        EXPECT_EQ(zip.readCurrentEntry(chunk.data(), chunk.size()), 0);  // stays at the end
    }
}

TEST_F(ZipReaderTest, ReadEntryByName) {
    ZipReader zip;
    ASSERT_TRUE(zip.openFile(path_));
    std::vector<unsigned char> out;
    ASSERT_TRUE(zip.readEntry("top.txt", out));
    EXPECT_EQ(std::string(out.begin(), out.end()), "the quick brown fox");
    ASSERT_TRUE(zip.readEntry("empty.bin", out));
    EXPECT_TRUE(out.empty());
    ErrorCapture errors;
    EXPECT_FALSE(zip.readEntry("missing.txt", out));
    EXPECT_NE(zip.lastError().find("missing.txt"), std::string::npos);
    EXPECT_EQ(errors.lines.size(), 1u);
}

TEST_F(ZipReaderTest, MalformedArchivesFailToOpen) {
    struct Case {
        const char* label;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"empty", ""},
        {"plain text", "this is not a zip archive, only some text"},
        {"a local header signature only", std::string("PK\x03\x04", 4) + std::string(40, '\0')},
        {"cut in the middle", bytes_.substr(0, bytes_.size() / 2)},
        {"cut before the end record", bytes_.substr(0, bytes_.size() - 10)},
        {"cut by one byte", bytes_.substr(0, bytes_.size() - 1)},
        {"central directory only", bytes_.substr(bytes_.size() - 200)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        for (bool fromFile : {false, true}) {
            ErrorCapture errors;
            ZipReader zip;
            bool opened;
            if (fromFile) {
                std::string junk = dir_ + "/junk.zip";
                writeAll(junk, c.bytes);
                opened = zip.openFile(junk);
            } else {
                opened = zip.openMemory(c.bytes.data(), c.bytes.size());
            }
            EXPECT_FALSE(opened) << (fromFile ? "file" : "memory");
            EXPECT_FALSE(zip.isOpen());
            EXPECT_FALSE(zip.lastError().empty());
            EXPECT_EQ(errors.lines.size(), 1u);
            // Using a reader that failed to open is an error too, never a crash.
            EXPECT_FALSE(zip.goToFirstEntry());
            EXPECT_FALSE(zip.openCurrentEntry());
            char b[16];
            EXPECT_EQ(zip.readCurrentEntry(b, sizeof b), -1);
        }
    }
}

TEST_F(ZipReaderTest, MissingFileFailsToOpen) {
    ErrorCapture errors;
    ZipReader zip;
    EXPECT_FALSE(zip.openFile(dir_ + "/no-such.zip"));
    EXPECT_NE(zip.lastError().find("cannot open"), std::string::npos);
    EXPECT_EQ(errors.lines.size(), 1u);
}

TEST_F(ZipReaderTest, DamagedEntryDataIsAReadError) {
    // The stored entry's bytes sit in the archive as they are; change one of them.
    std::string damaged = bytes_;
    std::size_t at = damaged.find("the quick brown fox");
    ASSERT_NE(at, std::string::npos);
    damaged[at + 4] = 'Q';
    ErrorCapture errors;
    ZipReader zip;
    ASSERT_TRUE(zip.openMemory(damaged.data(), damaged.size()));
    std::vector<unsigned char> out;
    EXPECT_TRUE(zip.readEntry("res/data.json", out));  // the other entries are unharmed
    EXPECT_FALSE(zip.readEntry("top.txt", out));
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(zip.lastError().empty());
    EXPECT_FALSE(errors.lines.empty());
}

TEST_F(ZipReaderTest, ReadingWithoutAnOpenEntryIsAnError) {
    ErrorCapture errors;
    ZipReader zip;
    ASSERT_TRUE(zip.openFile(path_));
    char b[4];
    EXPECT_EQ(zip.readCurrentEntry(b, sizeof b), -1);
    EXPECT_FALSE(zip.goToNextEntry());  // no current entry yet
    ASSERT_TRUE(zip.goToFirstEntry());
    EXPECT_EQ(zip.readCurrentEntry(b, sizeof b), -1);  // not opened
    EXPECT_EQ(errors.lines.size(), 3u);
}

}  // namespace
}  // namespace engine
