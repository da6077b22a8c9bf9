#include <string>
#include <thread>
#include <vector>

#include "Engine/Base/Thread.h"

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

TEST_F(TextureCacheTest, LoadingOffTheGLThreadIsAFault) {
    ASSERT_TRUE(engine::isGLThread());
    EXPECT_DEATH(
        {
            std::thread worker([] { TextureCache::getInstance().addImage("images/bg.png"); });
            worker.join();
        },
        "");
    EXPECT_DEATH(
        {
            std::thread worker([] { engine::SpriteFrameCache::getInstance().hasSpriteFrame("dice_01.png"); });
            worker.join();
        },
        "");
}

}  // namespace
