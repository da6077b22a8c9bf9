#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Engine/Base/Thread.h"
#include "Engine/Sprites/ImageCodec.h"

#include "SpritesTestSupport.h"

namespace {

using engine::Texture2D;
using engine::TextureCache;

using TextureCacheTest = SpritesTest;

TEST_F(TextureCacheTest, PngSizeComesFromTheHeader) {
    Texture2D* texture = TextureCache::getInstance().addImage("images/bg.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getContentSize(), engine::Size(40, 30));
    EXPECT_TRUE(texture->isSizeFromFile());
    EXPECT_FALSE(texture->isPlaceholder());
    // The same file by name and by full path is one texture.
    EXPECT_EQ(TextureCache::getInstance().addImage("images/bg.png"), texture);
    EXPECT_EQ(TextureCache::getInstance().textureForKey("images/bg.png"), texture);
    EXPECT_EQ(TextureCache::getInstance().textureForKey(texture->getPath()), texture);
    EXPECT_EQ(TextureCache::getInstance().getTextureCount(), 1u);
    EXPECT_TRUE(takeWarnings().empty());
}

TEST_F(TextureCacheTest, ReadPngSizeRejectsOtherBytes) {
    struct Case {
        std::vector<unsigned char> bytes;
        bool ok;
    };
    std::vector<unsigned char> good = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13,
                                       'I',  'H', 'D', 'R', 0,    0,    1,    2,    0, 0, 0, 7};
    std::vector<unsigned char> truncated(good.begin(), good.end() - 1);
    std::vector<unsigned char> badSignature = good;
    badSignature[1] = 'Q';
    std::vector<unsigned char> zeroWidth = good;
    zeroWidth[18] = 0;
    zeroWidth[19] = 0;
    std::vector<unsigned char> hugeHeight = good;
    hugeHeight[20] = 0x80;
    const Case cases[] = {{good, true},       {truncated, false},  {badSignature, false},
                          {zeroWidth, false}, {hugeHeight, false}, {{}, false}};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        int w = -1, h = -1;
        EXPECT_EQ(engine::readPngSize(cases[i].bytes, w, h), cases[i].ok) << "case " << i;
        if (cases[i].ok) {
            EXPECT_EQ(w, 258);
            EXPECT_EQ(h, 7);
        }
    }
}

TEST_F(TextureCacheTest, MissingFileWarnsAndGivesNull) {
    EXPECT_EQ(TextureCache::getInstance().addImage("images/nowhere.png"), nullptr);
    EXPECT_TRUE(oneWarningAbout("images/nowhere.png"));
    EXPECT_EQ(TextureCache::getInstance().addImage(""), nullptr);
    EXPECT_TRUE(oneWarningAbout("empty"));
    EXPECT_EQ(TextureCache::getInstance().getTextureCount(), 0u);
    EXPECT_EQ(TextureCache::getInstance().textureForKey("images/nowhere.png"), nullptr);
}

TEST_F(TextureCacheTest, FileThatIsNotAPngHasNoSize) {
    Texture2D* texture = TextureCache::getInstance().addImage("images/not_a_png.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getContentSize(), engine::Size());
    EXPECT_FALSE(texture->isSizeFromFile());
    EXPECT_TRUE(oneWarningAbout("not a readable PNG"));
}

TEST_F(TextureCacheTest, RemoveUnusedKeepsRetainedTextures) {
    TextureCache& cache = TextureCache::getInstance();
    Texture2D* kept = cache.addImage("images/bg.png");
    Texture2D* dropped = cache.addImage("common/Atlas/dice_set.png");
    ASSERT_TRUE(kept && dropped);
    kept->retain();
    EXPECT_EQ(cache.removeUnusedTextures(), 1);
    EXPECT_EQ(cache.textureForKey("images/bg.png"), kept);
    EXPECT_EQ(cache.textureForKey("common/Atlas/dice_set.png"), nullptr);
    // Once released by its holder it is unused too.
    kept->release();
    EXPECT_EQ(cache.removeUnusedTextures(), 1);
    EXPECT_EQ(cache.getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, RemoveAllAndReload) {
    TextureCache& cache = TextureCache::getInstance();
    Texture2D* held = cache.addImage("images/bg.png");
    held->retain();
    cache.reloadAllTextures();
    EXPECT_EQ(held->getReloadCount(), 1);
    cache.removeAllTextures();
    EXPECT_EQ(cache.getTextureCount(), 0u);
    // The holder's reference keeps the object alive; a new add makes a new record.
    EXPECT_EQ(held->getReferenceCount(), 1u);
    Texture2D* again = cache.addImage("images/bg.png");
    EXPECT_NE(again, held);
    held->release();
}

// Without the sprite fixture, whose set-up makes a folder: a child that runs the test again from its
// start (the thread-safe death-test style) and dies in it leaves nothing behind.
TEST(TextureCacheDeathTest, LoadingOffTheGLThreadIsAFault) {
    engine::markGLThread();
    ASSERT_TRUE(engine::isGLThread());
    EXPECT_DEATH(
        {
            std::thread worker([] { TextureCache::getInstance().addImage("images/bg.png"); });
            worker.join();
        },
        "called off the GL thread");
    EXPECT_DEATH(
        {
            std::thread worker([] { engine::SpriteFrameCache::getInstance().hasSpriteFrame("dice_01.png"); });
            worker.join();
        },
        "called off the GL thread");
}

// PVR headers: version 3, the older version 2, both inside a CCZ container (zlib).
std::vector<unsigned char> pvrV3(std::uint32_t width, std::uint32_t height) {
    std::vector<unsigned char> bytes(52 + 16, 0);
    const unsigned char magic[4] = {'P', 'V', 'R', 3};
    std::copy(magic, magic + 4, bytes.begin());
    for (int i = 0; i < 4; ++i) {
        bytes[24 + i] = static_cast<unsigned char>(height >> (8 * i));
        bytes[28 + i] = static_cast<unsigned char>(width >> (8 * i));
    }
    return bytes;
}

std::vector<unsigned char> pvrV2(std::uint32_t width, std::uint32_t height) {
    std::vector<unsigned char> bytes(52 + 16, 0);
    bytes[0] = 52;
    for (int i = 0; i < 4; ++i) {
        bytes[4 + i] = static_cast<unsigned char>(height >> (8 * i));
        bytes[8 + i] = static_cast<unsigned char>(width >> (8 * i));
    }
    const char tag[4] = {'P', 'V', 'R', '!'};
    std::copy(tag, tag + 4, bytes.begin() + 44);
    return bytes;
}

std::vector<unsigned char> ccz(const std::vector<unsigned char>& inner, const char* magic = "CCZ!") {
    uLongf size = compressBound(static_cast<uLong>(inner.size()));
    std::vector<unsigned char> packed(size);
    EXPECT_EQ(compress(packed.data(), &size, inner.data(), static_cast<uLong>(inner.size())), Z_OK);
    packed.resize(size);
    // Magic, compression 0 (zlib), version, reserved, then the inflated length (big-endian).
    std::vector<unsigned char> bytes(magic, magic + 4);
    for (int i = 0; i < 11; ++i)
        bytes.push_back(0);
    bytes.push_back(static_cast<unsigned char>(inner.size()));
    for (unsigned char b : packed)
        bytes.push_back(b);
    return bytes;
}

TEST_F(TextureCacheTest, PvrSizeComesFromItsHeader) {
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        engine::Size expected;  // the atlas says 64 x 64
        bool fromFile;
    };
    std::vector<unsigned char> truncated = pvrV3(512, 256);
    truncated.resize(20);
    const Case cases[] = {
        {"v3.pvr", pvrV3(1024, 512), engine::Size(1024, 512), true},
        {"v2.pvr", pvrV2(256, 128), engine::Size(256, 128), true},
        {"packed_v3.pvr.ccz", ccz(pvrV3(2048, 1024)), engine::Size(2048, 1024), true},
        {"packed_v2.pvr.ccz", ccz(pvrV2(128, 64)), engine::Size(128, 64), true},
        {"protected.pvr.ccz", ccz(pvrV3(2048, 1024), "CCZp"), engine::Size(64, 64), false},
        {"truncated.pvr", truncated, engine::Size(64, 64), false},
        {"zero.pvr", pvrV3(0, 512), engine::Size(64, 64), false},
    };
    const std::string dir =
        (std::filesystem::temp_directory_path() / ("morvel-pvr-" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(dir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir + "/" + c.name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(c.bytes.data()),
                   static_cast<std::streamsize>(c.bytes.size()));
        Texture2D* texture = TextureCache::getInstance().addImageForAtlas(path, engine::Size(64, 64));
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->getContentSize(), c.expected);
        EXPECT_EQ(texture->isSizeFromFile(), c.fromFile);
        // A PVR has no pixels to draw: a warning, once, and no image.
        takeWarnings();
        EXPECT_EQ(texture->getImage(), nullptr);
        EXPECT_TRUE(oneWarningAbout("placeholder"));
        EXPECT_EQ(texture->getImage(), nullptr);
        EXPECT_TRUE(takeWarnings().empty());
    }
    std::filesystem::remove_all(dir);
}

TEST_F(TextureCacheTest, PngPixelsAreDecodedOnceOnFirstUse) {
    Texture2D* texture = TextureCache::getInstance().addImage("images/bg.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_FALSE(texture->isDecoded());
    const engine::Image* image = texture->getImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, texture->getPixelsWide());
    EXPECT_EQ(image->height, texture->getPixelsHigh());
    EXPECT_EQ(texture->getImage(), image) << "decoded once";
}

// Pictures written into a folder of their own for the test.
class DecodedLimitTest : public TextureCacheTest {
protected:
    void SetUp() override {
        TextureCacheTest::SetUp();
        dir =
            (std::filesystem::temp_directory_path() / ("morvel-limits-" + std::to_string(getpid()))).string();
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        TextureCacheTest::TearDown();
        std::filesystem::remove_all(dir);
    }
    // A picture of that size, its rows told apart by their colour.
    std::string picture(const std::string& name, int width, int height) {
        engine::Image image(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.at(x, y) =
                    engine::Image::pack(255, static_cast<std::uint8_t>(y), static_cast<std::uint8_t>(y >> 8),
                                        static_cast<std::uint8_t>(x));
        const std::string path = dir + "/" + name;
        EXPECT_TRUE(engine::savePngFile(image, path));
        return path;
    }
    // A PNG that is only its signature and header: a picture of any size in a few bytes.
    std::string header(const std::string& name, std::uint32_t width, std::uint32_t height) {
        unsigned char bytes[33] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                   0,    0,   0,   13,  'I',  'H',  'D',  'R'};
        for (int i = 0; i < 4; ++i) {
            bytes[16 + i] = static_cast<unsigned char>(width >> (24 - 8 * i));
            bytes[20 + i] = static_cast<unsigned char>(height >> (24 - 8 * i));
        }
        bytes[24] = 8;
        bytes[25] = 6;
        const std::string path = dir + "/" + name;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes), sizeof bytes);
        return path;
    }
    static constexpr std::size_t kSide = 128;
    static constexpr std::size_t kBytes = kSide * kSide * 4;
    std::string dir;
};

TEST_F(DecodedLimitTest, APictureThatWouldPassTheLimitIsRefusedByName) {
    TextureCache& cache = TextureCache::getInstance();
    cache.setDecodedLimit(kBytes);
    Texture2D* small = cache.addImage(picture("small.png", kSide, kSide));
    Texture2D* big = cache.addImage(picture("big.png", kSide, kSide + 1));
    takeWarnings();
    ASSERT_NE(small, nullptr);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->getImage(), nullptr);
    const std::vector<std::string> warnings = takeWarnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("big.png' (128 x 129)"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("takes 65 KiB decoded, more than the 64 KiB decoded textures may take"),
              std::string::npos)
        << warnings[0];
    EXPECT_EQ(big->getImage(), nullptr);
    EXPECT_TRUE(takeWarnings().empty()) << "warned once";
    EXPECT_NE(small->getImage(), nullptr) << "a picture within the limit decodes";
    EXPECT_EQ(cache.getDecodedBytes(), kBytes);
}

TEST_F(DecodedLimitTest, DecodedPixelsStayWithinTheLimitDroppingTheLongestUnused) {
    TextureCache& cache = TextureCache::getInstance();
    cache.setDecodedLimit(3 * kBytes);
    Texture2D* t[4];
    for (int i = 0; i < 4; ++i)
        t[i] = cache.addImage(picture("t" + std::to_string(i) + ".png", kSide, kSide));
    for (int i = 0; i < 3; ++i) {
        cache.beginDraw();
        ASSERT_NE(t[i]->getImage(), nullptr);
    }
    EXPECT_EQ(cache.getDecodedBytes(), 3 * kBytes);
    // Nothing a draw uses is dropped for another picture of the same draw: a fourth does not fit.
    cache.beginDraw();
    for (int i = 0; i < 3; ++i)
        t[i]->getImage();
    takeWarnings();
    EXPECT_EQ(t[3]->getImage(), nullptr);
    EXPECT_TRUE(oneWarningAbout("no room to decode"));
    EXPECT_EQ(cache.getDecodedBytes(), 3 * kBytes);
    // In the next draw, what it does not use is dropped, the longest unused first.
    cache.beginDraw();
    t[2]->getImage();
    ASSERT_NE(t[3]->getImage(), nullptr);
    EXPECT_FALSE(t[0]->isDecoded());
    EXPECT_TRUE(t[1]->isDecoded() && t[2]->isDecoded() && t[3]->isDecoded());
    EXPECT_EQ(cache.getDecodedBytes(), 3 * kBytes);
    cache.beginDraw();
    EXPECT_NE(t[0]->getImage(), nullptr) << "a dropped picture decodes again";
    EXPECT_FALSE(t[1]->isDecoded());
    EXPECT_LE(cache.getDecodedBytes(), cache.getDecodedLimit());
}

TEST_F(DecodedLimitTest, ATextureKeepsTheRowsItWasAskedFor) {
    const std::string path = picture("tall.png", 32, 1000);
    Texture2D* texture = TextureCache::getInstance().addImage(path);
    ASSERT_NE(texture, nullptr);
    ASSERT_TRUE(texture->prepareRows({{10, 20}, {500, 510}, {15, 30}, {990, 1200}}));
    EXPECT_EQ(texture->getDecodedBytes(), (20u + 10u + 10u) * 32 * 4) << "rows 10-30, 500-510, 990-1000";
    engine::Image whole;
    ASSERT_TRUE(engine::loadPngFile(path, whole));
    engine::TextureRows* band = texture->rowsFor(12, 29);
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->top, 10);
    EXPECT_EQ(band->image.at(5, 3), whole.at(5, 13));
    EXPECT_EQ(texture->rowsFor(25, 35), nullptr) << "no band holds rows 25-35";
    ASSERT_TRUE(texture->prepareRows({{25, 35}}));
    band = texture->rowsFor(25, 35);
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->top, 10) << "the kept rows stay, merged with the new";
    EXPECT_EQ(band->image.at(7, 20), whole.at(7, 30));
    const engine::Image* image = texture->getImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->pixels, whole.pixels);
    EXPECT_EQ(texture->getDecodedBytes(), whole.pixels.size() * 4);
}

TEST_F(DecodedLimitTest, ABandOfALargePictureTakesRoomForItsRowsOnly) {
    TextureCache& cache = TextureCache::getInstance();
    cache.setDecodedLimit(3 * kBytes);
    Texture2D* a = cache.addImage(picture("a.png", kSide, kSide));
    Texture2D* b = cache.addImage(picture("b.png", kSide, kSide));
    const std::string tallPath = picture("tall.png", kSide, 2 * kSide);
    Texture2D* tall = cache.addImage(tallPath);
    ASSERT_TRUE(a && b && tall);
    takeWarnings();
    // One draw keeps two whole pictures and wants 16 rows of a third, which whole would not fit beside them.
    cache.beginDraw();
    ASSERT_NE(a->getImage(), nullptr);
    ASSERT_NE(b->getImage(), nullptr);
    ASSERT_TRUE(tall->prepareRows({{100, 116}}));
    EXPECT_TRUE(takeWarnings().empty());
    EXPECT_TRUE(a->isDecoded() && b->isDecoded());
    EXPECT_EQ(tall->getDecodedBytes(), 16 * kSide * 4);
    EXPECT_EQ(cache.getDecodedBytes(), 2 * kBytes + 16 * kSide * 4);
    engine::Image whole;
    ASSERT_TRUE(engine::loadPngFile(tallPath, whole));
    engine::TextureRows* band = tall->rowsFor(100, 116);
    ASSERT_NE(band, nullptr);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < static_cast<int>(kSide); ++x)
            ASSERT_EQ(band->image.at(x, y), whole.at(x, 100 + y)) << x << ", " << y;
}

TEST_F(DecodedLimitTest, AnAtlasLargerThanTheDesignNeedsIsRefusedWithItsSize) {
    struct Case {
        std::uint32_t width, height;
        bool refused;
    };
    const Case cases[] = {
        {4096, 2048, false}, {4097, 16, true}, {16, 4097, true}, {4096, 2049, true}, {2048, 4096, false},
    };
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::getInstance();
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "atlas" + std::to_string(++n);
        SCOPED_TRACE(name);
        header(name + ".png", c.width, c.height);
        std::ofstream(dir + "/" + name + ".plist")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist "
               "version=\"1.0\"><dict><key>frames</key><dict>"
            << "<key>" << name
            << "_frame.png</key><dict><key>frame</key><string>{{0,0},{8,8}}</string></dict>"
            << "</dict><key>metadata</key><dict><key>format</key><integer>2</integer></dict></dict></plist>";
        takeWarnings();
        EXPECT_EQ(frames.addSpriteFramesWithFile(dir + "/" + name + ".plist"), !c.refused);
        EXPECT_EQ(frames.hasSpriteFrame(name + "_frame.png"), !c.refused);
        if (c.refused) {
            const std::string size = std::to_string(c.width) + " x " + std::to_string(c.height);
            EXPECT_TRUE(oneWarningAbout("is refused: its texture '" + dir + "/" + name + ".png' is " + size));
        } else {
            EXPECT_TRUE(takeWarnings().empty());
        }
    }
    // Decoding one is refused the same way, by its size.
    Texture2D* wide = TextureCache::getInstance().addImage(dir + "/atlas2.png");
    ASSERT_NE(wide, nullptr);
    takeWarnings();
    EXPECT_EQ(wide->getImage(), nullptr);
    EXPECT_TRUE(oneWarningAbout("is 4097 x 16, larger than a texture may be"));
}

// A PNG written by hand: the header, the chunks given, the rows (filter 0 each) in one IDAT, the end.
std::vector<unsigned char> HandMadePng(std::uint32_t width, std::uint32_t height, int depth, int colourType,
                                       int interlace, const std::vector<unsigned char>& pixels,
                                       const std::vector<std::pair<std::string, std::string>>& chunks = {}) {
    std::vector<unsigned char> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    auto put32 = [&out](std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(static_cast<unsigned char>(v >> shift));
    };
    auto chunk = [&](const std::string& type, const std::string& data) {
        put32(static_cast<std::uint32_t>(data.size()));
        const std::string body = type + data;
        out.insert(out.end(), body.begin(), body.end());
        put32(static_cast<std::uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
    };
    std::string header(13, '\0');
    for (int i = 0; i < 4; ++i) {
        header[i] = static_cast<char>(width >> (24 - 8 * i));
        header[4 + i] = static_cast<char>(height >> (24 - 8 * i));
    }
    header[8] = static_cast<char>(depth);
    header[9] = static_cast<char>(colourType);
    header[12] = static_cast<char>(interlace);
    chunk("IHDR", header);
    for (const auto& [type, data] : chunks)
        chunk(type, data);
    const std::size_t stride = pixels.size() / height;
    std::vector<unsigned char> raw;
    for (std::uint32_t y = 0; y < height; ++y) {
        raw.push_back(0);
        raw.insert(raw.end(), pixels.begin() + static_cast<std::ptrdiff_t>(y * stride),
                   pixels.begin() + static_cast<std::ptrdiff_t>((y + 1) * stride));
    }
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<unsigned char> packed(size);
    EXPECT_EQ(compress(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size())), Z_OK);
    chunk("IDAT", std::string(packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(size)));
    chunk("IEND", "");
    return out;
}

TEST_F(TextureCacheTest, BandsOfAPlainPngAreReadRowByRowAsTheWholeDecodeGivesThem) {
    constexpr std::uint32_t kWidth = 7;
    constexpr std::uint32_t kHeight = 16;
    std::mt19937 random(5);
    auto noise = [&random](std::size_t bytes) {
        std::vector<unsigned char> v(bytes);
        for (unsigned char& c : v)
            c = static_cast<unsigned char>(random());
        return v;
    };
    const std::vector<unsigned char> rgba = noise(kWidth * kHeight * 4);
    const std::vector<unsigned char> rgb = noise(kWidth * kHeight * 3);
    const std::string gamma("\x00\x00\xaf\xc8", 4);  // 0.45
    struct Case {
        const char* what;
        std::vector<unsigned char> png;
        bool plain;
    };
    const Case cases[] = {
        {"RGBA", HandMadePng(kWidth, kHeight, 8, 6, 0, rgba), true},
        {"RGB", HandMadePng(kWidth, kHeight, 8, 2, 0, rgb), true},
        {"RGBA with sRGB and text",
         HandMadePng(kWidth, kHeight, 8, 6, 0, rgba,
                     {{"sRGB", std::string(1, '\0')}, {"tEXt", std::string("a\0b", 3)}}),
         true},
        {"RGBA with a gamma", HandMadePng(kWidth, kHeight, 8, 6, 0, rgba, {{"gAMA", gamma}}), false},
        {"RGB with a transparent colour",
         HandMadePng(kWidth, kHeight, 8, 2, 0, rgb, {{"tRNS", std::string(6, '\0')}}), false},
        {"grey", HandMadePng(kWidth, kHeight, 8, 0, 0, noise(kWidth * kHeight)), false},
        {"16-bit RGBA", HandMadePng(kWidth, kHeight, 16, 6, 0, noise(kWidth * kHeight * 8)), false},
        {"interlaced", HandMadePng(kWidth, kHeight, 8, 6, 1, rgba), false},
    };
    const std::vector<std::pair<int, int>> bands = {{0, 1}, {5, 9}, {15, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<engine::Image> rows;
        bool plain = !c.plain;
        std::string error;
        const bool read = engine::decodePngRows(c.png, bands, rows, &plain, &error);
        EXPECT_EQ(plain, c.plain);
        EXPECT_EQ(read, c.plain) << error;
        if (!c.plain) continue;
        engine::Image whole;
        ASSERT_TRUE(engine::decodePng(c.png, whole, &error)) << error;
        ASSERT_EQ(rows.size(), bands.size());
        for (std::size_t b = 0; b < bands.size(); ++b) {
            ASSERT_EQ(rows[b].width, static_cast<int>(kWidth));
            ASSERT_EQ(rows[b].height, bands[b].second - bands[b].first);
            for (int y = 0; y < rows[b].height; ++y)
                for (int x = 0; x < rows[b].width; ++x)
                    ASSERT_EQ(rows[b].at(x, y), whole.at(x, bands[b].first + y)) << x << ", " << y;
        }
    }
    // A plain file cut short inside its pixels: refused with libpng's reason, not taken for another kind.
    std::vector<unsigned char> cut = HandMadePng(kWidth, kHeight, 8, 6, 0, rgba);
    cut.resize(cut.size() - 40);
    std::vector<engine::Image> rows;
    bool plain = false;
    std::string error;
    EXPECT_FALSE(engine::decodePngRows(cut, bands, rows, &plain, &error));
    EXPECT_TRUE(plain);
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(rows.empty());
    // Bands out of order or outside the picture are refused.
    EXPECT_FALSE(engine::decodePngRows(cases[0].png, {{5, 9}, {0, 1}}, rows, &plain, &error));
    EXPECT_FALSE(engine::decodePngRows(cases[0].png, {{10, 17}}, rows, &plain, &error));
}

TEST_F(TextureCacheTest, PngEncodingGivesLibpngsOwnBytes) {
    using engine::Image;
    // The writer here must give what libpng's gives: pictures that pick each filter, small ones (which
    // go through libpng), transparent and half-transparent pixels.
    std::mt19937 random(7);
    auto noise = [&](int w, int h, bool alpha) {
        Image image(w, h);
        for (std::uint32_t& p : image.pixels) {
            const std::uint8_t a = alpha ? static_cast<std::uint8_t>(random()) : 255;
            const auto c = [&] { return static_cast<std::uint8_t>(random() % (a + 1u)); };
            p = Image::pack(a, c(), c(), c());
        }
        return image;
    };
    auto gradient = [](int w, int h) {
        Image image(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                image.at(x, y) =
                    Image::pack(255, static_cast<std::uint8_t>(x * 3 + y), static_cast<std::uint8_t>(y * 2),
                                static_cast<std::uint8_t>(x ^ y));
        return image;
    };
    auto stripes = [](int w, int h) {
        Image image(w, h, Image::pack(0, 0, 0, 0));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; x += (y % 7) + 1)
                image.at(x, y) = Image::pack(128, 100, static_cast<std::uint8_t>(y), 0);
        return image;
    };
    struct Case {
        const char* what;
        Image image;
    };
    const Case cases[] = {
        {"a frame of noise", noise(800, 480, false)},
        {"transparent noise", noise(300, 200, true)},
        {"a gradient", gradient(640, 360)},
        {"stripes over transparency", stripes(500, 70)},
        {"one flat colour", Image(256, 256, Image::pack(255, 20, 120, 220))},
        {"one tall column", gradient(1, 5000)},
        {"one wide row", gradient(6000, 1)},
        {"small", noise(40, 30, true)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<unsigned char> ours;
        std::vector<unsigned char> libpng;
        ASSERT_TRUE(engine::encodePng(c.image, ours));
        ASSERT_TRUE(engine::detail::encodePngWithLibpng(c.image, libpng));
        EXPECT_EQ(ours.size(), libpng.size());
        EXPECT_TRUE(ours == libpng);
    }
}

TEST_F(TextureCacheTest, PngEncodingRoundTripsPremultipliedPixels) {
    using engine::Image;
    Image image(3, 2);
    image.at(0, 0) = Image::pack(255, 255, 0, 0);
    image.at(1, 0) = Image::pack(255, 10, 200, 30);
    image.at(2, 0) = Image::pack(0, 0, 0, 0);
    image.at(0, 1) = Image::pack(128, 128, 64, 0);  // half-transparent orange, premultiplied
    image.at(1, 1) = Image::pack(255, 0, 0, 255);
    image.at(2, 1) = Image::pack(51, 51, 51, 51);
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(engine::encodePng(image, bytes));
    Image back;
    ASSERT_TRUE(engine::decodePng(bytes, back));
    ASSERT_EQ(back.width, 3);
    ASSERT_EQ(back.height, 2);
    for (std::size_t i = 0; i < image.pixels.size(); ++i)
        EXPECT_EQ(back.pixels[i], image.pixels[i]) << i;
    std::vector<unsigned char> again;
    ASSERT_TRUE(engine::encodePng(back, again));
    EXPECT_EQ(again, bytes);
    // Not a PNG, or a PNG cut short: no image.
    std::string error;
    EXPECT_FALSE(engine::decodePng(std::vector<unsigned char>(40, 7), back, &error));
    EXPECT_TRUE(back.empty());
    bytes.resize(bytes.size() / 2);
    EXPECT_FALSE(engine::decodePng(bytes, back, &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
