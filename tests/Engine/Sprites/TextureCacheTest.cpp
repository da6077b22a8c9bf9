#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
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
