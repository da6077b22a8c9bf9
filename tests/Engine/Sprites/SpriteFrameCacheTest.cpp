/*
 * Exercises the sprite frame cache on small fixture atlases and checks what it holds after frames
 * are added, dropped, replaced and added again. The usual path is to add an atlas, disturb the
 * cache or the disk, then compare frame counts, names, texture identity and the number of file
 * reads. The frame and texture caches are singletons, so tests that repeat a scenario call
 * resetCaches between rounds. Warnings collect until takeWarnings or oneWarningAbout empties them,
 * so each check has to follow the step it is about. Frames hold their texture, so unused frames
 * have to go before unused textures can.
 */
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "Engine/Scene/Director.h"
#include "Engine/Sprites/Label.h"
#include "SpritesTestSupport.h"

namespace {

using engine::Rect;
using engine::Size;
using engine::SpriteFrame;
using engine::SpriteFrameCache;
using engine::TextureCache;
using engine::Vec2;
using Lookup = engine::SpriteFrameCache::LookupKind;

using SpriteFrameCacheTest = SpritesTest;

TEST_F(SpriteFrameCacheTest, LoadsAnAtlasWithItsTexture) {
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache.addSpriteFramesWithFile(kDiceAtlas));
    EXPECT_TRUE(takeWarnings().empty());
    EXPECT_EQ(cache.getSpriteFrameCount(), 4u);
    EXPECT_TRUE(cache.isFileLoaded(kDiceAtlas));

    struct Case {
        const char* name;
        Rect rect;
        bool rotated;
        Vec2 offset;
        Size original;
    };
    // dice_02 was trimmed: 60x62 pixels are left of a 64x64 picture, and the offset of 1,-1
    // records where they sit. dice_03 is stored turned, yet its rect still gives the upright
    // 40x64. In the sheet it spans 64 across, from x 128 to 192, which is where dice_04 begins.
    const Case cases[] = {
        {"dice_01.png", {0, 0, 64, 64}, false, {0, 0}, {64, 64}},
        {"dice_02.png", {64, 0, 60, 62}, false, {1, -1}, {64, 64}},
        {"dice_03.png", {128, 0, 40, 64}, true, {0, 0}, {40, 64}},
        {"dice_04.png", {192, 0, 64, 64}, false, {0, 0}, {64, 64}},
    };
    // The texture is keyed by its path under the resource root, not by the bare file name given
    // for the picture.
    engine::Texture2D* texture = TextureCache::getInstance().textureForKey("common/Atlas/dice_set.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getContentSize(), Size(256, 128));
    for (const Case& c : cases) {
        SpriteFrame* frame = cache.getSpriteFrameByName(c.name);
        // A fatal check, because the lines after it read through the pointer.
        ASSERT_NE(frame, nullptr) << c.name;
        EXPECT_EQ(frame->getName(), c.name);
        EXPECT_EQ(frame->getRect(), c.rect) << c.name;
        EXPECT_EQ(frame->isRotated(), c.rotated) << c.name;
        EXPECT_EQ(frame->getOffset(), c.offset) << c.name;
        EXPECT_EQ(frame->getOriginalSize(), c.original) << c.name;
        // Compared by address: all four frames must share the one cached texture, not hold equal
        // copies of it.
        EXPECT_EQ(frame->getTexture(), texture) << c.name;
    }
}

TEST_F(SpriteFrameCacheTest, OtherAtlasFormats) {
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();
    // Format 3 with an alias; its compressed texture is not shipped, so a placeholder takes the
    // metadata size.
    ASSERT_TRUE(cache.addSpriteFramesWithFile("common/Atlas/spin_set.plist"));
    // This also empties the collected warnings, so the check for old_set.png further down sees
    // only what its own atlas caused.
    EXPECT_TRUE(oneWarningAbout("spin_set.pvr.ccz"));
    SpriteFrame* first = cache.getSpriteFrameByName("spin_01.png");
    ASSERT_NE(first, nullptr);
    // An alias is a second name for the same frame object, so the pointers are equal and a change
    // made through one name shows under the other.
    EXPECT_EQ(cache.getSpriteFrameByName("spin_first.png"), first);
    EXPECT_TRUE(cache.getSpriteFrameByName("spin_02.png")->isRotated());
    ASSERT_NE(first->getTexture(), nullptr);
    EXPECT_TRUE(first->getTexture()->isPlaceholder());
    EXPECT_EQ(first->getTexture()->getContentSize(), Size(128, 32));

    // Format 0 without metadata: the texture is named after the atlas; original sizes are absolute.
    ASSERT_TRUE(cache.addSpriteFramesWithFile("common/Atlas/old_set.plist"));
    EXPECT_TRUE(oneWarningAbout("old_set.png"));
    SpriteFrame* old = cache.getSpriteFrameByName("old_01.png");
    ASSERT_NE(old, nullptr);
    // The spin atlas is still cached here, so this also shows that adding a second and third
    // format leaves no mix-up between their frames.
    EXPECT_EQ(old->getRect(), Rect(2, 4, 20, 10));
    EXPECT_EQ(old->getOffset(), Vec2(0.5f, -1.5f));
    EXPECT_EQ(old->getOriginalSize(), Size(22, 12));
}

TEST_F(SpriteFrameCacheTest, AFileIsReadOnce) {
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache.addSpriteFramesWithFile(kDiceAtlas));
    SpriteFrame* before = cache.getSpriteFrameByName("dice_01.png");
    // The file still counts as loaded, so this add succeeds without replacing anything. The next
    // line compares addresses because a rebuilt frame would have equal values but be another
    // object.
    ASSERT_TRUE(cache.addSpriteFramesWithFile(kDiceAtlas));
    EXPECT_EQ(cache.getSpriteFrameByName("dice_01.png"), before);
    EXPECT_EQ(cache.getSpriteFrameCount(), 4u);
    // Once a frame of it is gone the file may be read again, which restores it.
    cache.removeSpriteFrameByName("dice_02.png");
    // A file counts as loaded only while all its frames are there: three of the four are still
    // cached, but that is not enough.
    EXPECT_FALSE(cache.isFileLoaded(kDiceAtlas));
    ASSERT_TRUE(cache.addSpriteFramesWithFile(kDiceAtlas));
    EXPECT_TRUE(cache.hasSpriteFrame("dice_02.png"));
    // Four and not seven: the three frames that were left are replaced under their names, not
    // added a second time.
    EXPECT_EQ(cache.getSpriteFrameCount(), 4u);
    cache.removeSpriteFramesFromFile(kDiceAtlas);
    EXPECT_EQ(cache.getSpriteFrameCount(), 0u);
}

TEST_F(SpriteFrameCacheTest, AnAtlasAddedAgainAfterItsFramesWereDroppedIsNotReadAgain) {
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache.addSpriteFramesWithFile(kDiceAtlas));
    EXPECT_EQ(cache.getFileReads(), 1u);
    // What a scene change does: the frames and then the texture nobody holds are dropped.
    cache.removeUnusedSpriteFrames();
    // Has to come after the frames are dropped, since each of them holds the dice texture and
    // would keep it in use.
    TextureCache::getInstance().removeUnusedTextures();
    ASSERT_EQ(cache.getSpriteFrameCount(), 0u);
    ASSERT_TRUE(cache.addSpriteFramesWithFile(kDiceAtlas));
    EXPECT_EQ(cache.getSpriteFrameCount(), 4u);
    EXPECT_EQ(cache.getSpriteFrameByName("dice_02.png")->getRect(), Rect(64, 0, 60, 62));
    // The counter tells reads from the disk apart from successful adds: two adds have succeeded,
    // but only the first one read the file.
    EXPECT_EQ(cache.getFileReads(), 1u) << "the description read before serves again";
    EXPECT_TRUE(takeWarnings().empty());
}

TEST_F(SpriteFrameCacheTest, AnAtlasChangedOnDiskIsReadAgain) {
    namespace fs = std::filesystem;
    // The process id in the folder name keeps test runs going on at the same time from writing
    // over each other's atlas.
    const fs::path dir = fs::temp_directory_path() / ("morvel-atlas-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const char* source = std::getenv("MORVEL_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const fs::path fixtures = fs::path(source) / "tests/Engine/Sprites/fixtures/common/Atlas";
    // The atlas written below names no texture in its metadata, so the picture is looked for under
    // the atlas's own name and must lie beside it as dice_set.png.
    fs::copy_file(fixtures / "dice_set.png", dir / "dice_set.png", fs::copy_options::overwrite_existing);
    // The stream is a temporary, so it is closed, and its text written out, at the end of the
    // statement. The file is therefore complete on disk before the cache looks at it.
    auto writeAtlas = [&](const std::string& frameName) {
        std::ofstream(dir / "dice_set.plist", std::ios::trunc)
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist "
               "version=\"1.0\"><dict><key>frames</key><dict>"
            << "<key>" << frameName << "</key><dict><key>frame</key><string>{{0,0},{64,64}}</string></dict>"
            << "</dict><key>metadata</key><dict><key>format</key><integer>2</integer></dict></dict></plist>";
    };
    const std::string atlas = (dir / "dice_set.plist").string();
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();
    writeAtlas("one.png");
    ASSERT_TRUE(cache.addSpriteFramesWithFile(atlas));
    // Without this the file would still count as loaded, and the second add would return at once
    // without looking at the disk.
    cache.removeSpriteFramesFromFile(atlas);
    // The name grows from 7 to 13 characters, so the file is 6 bytes longer. The change is then
    // seen even if both writes fall within one tick of the file clock.
    writeAtlas("the_other.png");  // another size: another stamp
    ASSERT_TRUE(cache.addSpriteFramesWithFile(atlas));
    EXPECT_TRUE(cache.hasSpriteFrame("the_other.png"));
    EXPECT_FALSE(cache.hasSpriteFrame("one.png"));
    EXPECT_EQ(cache.getFileReads(), 2u);
    cache.removeSpriteFramesFromFile(atlas);
    fs::remove_all(dir);
}

TEST_F(SpriteFrameCacheTest, MissingOrMalformedAtlasAddsNothing) {
    struct Case {
        const char* file;
        const char* warning;
    };
    // Each file fails at a different depth: it cannot be found, cannot be parsed, lacks a
    // dictionary of frames, or has a frame or format that cannot be used. For bad_rect.plist the
    // expected text is the name of the faulty frame, not of the file. A frames entry of the wrong
    // type is reported just like a missing one.
    const Case cases[] = {
        {"common/Atlas/nowhere.plist", "not found"},
        {"", "not found"},
        {"common/Atlas/truncated.plist", "malformed"},
        {"common/Atlas/no_frames.plist", "no frames dictionary"},
        {"common/Atlas/bad_rect.plist", "bad_02.png"},
        {"common/Atlas/bad_format.plist", "unknown format"},
        {"common/Atlas/frames_array.plist", "no frames dictionary"},
        {"common/Atlas/dangling_key.plist", "malformed"},
        {"common/Atlas/dice_set.png", "malformed"},  // not XML at all
    };
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();
    for (const Case& c : cases) {
        EXPECT_FALSE(cache.addSpriteFramesWithFile(c.file)) << c.file;
        // Exactly one warning per failed add, and the check empties the list, so every case starts
        // without leftovers from the one before.
        EXPECT_TRUE(oneWarningAbout(c.warning)) << c.file;
        EXPECT_EQ(cache.getSpriteFrameCount(), 0u) << c.file;
        EXPECT_FALSE(cache.isFileLoaded(c.file)) << c.file;
    }
    // bad_rect.plist's good frame was not added either.
    EXPECT_FALSE(cache.hasSpriteFrame("good_01.png"));
    // A refused atlas must not leave its picture behind in the texture cache either.
    EXPECT_EQ(TextureCache::getInstance().getTextureCount(), 0u);
}

TEST_F(SpriteFrameCacheTest, MissingFrameWarnsOnceAndGivesNull) {
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache.addSpriteFramesWithFile(kDiceAtlas));
    EXPECT_EQ(cache.getSpriteFrameByName("dice_09.png"), nullptr);
    EXPECT_TRUE(oneWarningAbout("dice_09.png"));
    // The second request for the same missing name still gives null but stays silent, so code that
    // asks on every frame does not flood the log.
    EXPECT_EQ(cache.getSpriteFrameByName("dice_09.png"), nullptr);
    EXPECT_TRUE(takeWarnings().empty());
    // An existence check never warns.
    EXPECT_FALSE(cache.hasSpriteFrame("dice_10.png"));
    EXPECT_TRUE(cache.hasSpriteFrame("dice_01.png"));
    EXPECT_TRUE(takeWarnings().empty());
}

TEST_F(SpriteFrameCacheTest, RecorderSeesEveryNameAskedWithItsKind) {
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache.addSpriteFramesWithFile(kDiceAtlas));
    cache.hasSpriteFrame("not_recorded.png");  // recording is off by default
    cache.setRecording(true);
    cache.getSpriteFrameByName("dice_01.png");
    cache.hasSpriteFrame("dice_02.png");
    cache.getSpriteFrameByName("UI_char_2_.png");
    cache.hasSpriteFrame("fl_zz.png");
    // Asked a second time on purpose: the recorder keeps one entry per request, while
    // getMissingNames below gives each missing name once.
    cache.getSpriteFrameByName("UI_char_2_.png");
    cache.setRecording(false);
    // Asked after recording was switched off, so it must not appear in the expected list.
    cache.getSpriteFrameByName("after.png");
    // Empties the warnings that the missed look-ups above have caused, as this test is not about
    // them.
    takeWarnings();

    struct Expected {
        const char* name;
        Lookup kind;
        bool found;
    };
    const Expected expected[] = {
        {"dice_01.png", Lookup::Get, true},     {"dice_02.png", Lookup::Check, true},
        {"UI_char_2_.png", Lookup::Get, false}, {"fl_zz.png", Lookup::Check, false},
        {"UI_char_2_.png", Lookup::Get, false},
    };
    const auto& lookups = cache.getLookups();
    // Fatal, because the loop uses the same index for both lists and would read past the end of
    // expected if more look-ups had been recorded.
    ASSERT_EQ(lookups.size(), std::size(expected));
    for (std::size_t i = 0; i < lookups.size(); ++i) {
        EXPECT_EQ(lookups[i].name, expected[i].name) << i;
        EXPECT_EQ(lookups[i].kind, expected[i].kind) << i;
        EXPECT_EQ(lookups[i].found, expected[i].found) << i;
    }
    EXPECT_EQ(cache.getMissingNames(), (std::vector<std::string>{"UI_char_2_.png", "fl_zz.png"}));
    cache.clearLookups();
    EXPECT_TRUE(cache.getLookups().empty());
}

TEST_F(SpriteFrameCacheTest, RemoveUnusedKeepsRetainedFramesAndTheirTexture) {
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache.addSpriteFramesWithFile(kDiceAtlas));
    // Adds three names, spin_01.png, spin_02.png and spin_first.png, to the four of the dice
    // atlas. The drop below counts names, not frame objects: seven less the one kept makes six,
    // although two of them share a frame.
    ASSERT_TRUE(cache.addSpriteFramesWithFile("common/Atlas/spin_set.plist"));
    takeWarnings();
    SpriteFrame* kept = cache.getSpriteFrameByName("dice_03.png");
    // Unused means that nobody but the cache holds the frame. Having looked it up is not enough;
    // this reference is what keeps it through the drop.
    kept->retain();
    // spin_01 is cached under two names; it is still unused.
    EXPECT_EQ(cache.removeUnusedSpriteFrames(), 6);
    EXPECT_EQ(cache.getSpriteFrameNames(), (std::vector<std::string>{"dice_03.png"}));
    EXPECT_EQ(cache.getSpriteFrameByName("dice_03.png"), kept);
    // The kept frame keeps the dice texture; the spin placeholder is now unused.
    EXPECT_EQ(TextureCache::getInstance().removeUnusedTextures(), 1);
    EXPECT_NE(TextureCache::getInstance().textureForKey("common/Atlas/dice_set.png"), nullptr);
    kept->release();
    EXPECT_EQ(cache.removeUnusedSpriteFrames(), 1);
    // Only now can the dice texture go: its last user was the frame dropped in the line before.
    EXPECT_EQ(TextureCache::getInstance().removeUnusedTextures(), 1);
}

// A scene change keeps the atlases it adds again at once: removeUnusedSpriteFramesKeeping leaves the
// cache as dropping the unused frames and textures and adding those atlases again would (the same frames
// under the same names, the same textures with the same decoded pixels), without building their frames
// again. Each case runs both ways from the same start and compares what they leave.
TEST_F(SpriteFrameCacheTest, KeepingTheAtlasesAddedAgainLeavesWhatDroppingAndAddingThemLeaves) {
    // Holds values and no pointers, because the two ways of changing scenes end with different
    // objects that must nevertheless read the same.
    struct State {
        std::vector<std::string> frames;  // name: texture and rect
        std::vector<std::string> textures;
        std::size_t decoded = 0;
        bool diceLoaded = false;
    };
    // Must run while the held objects are still retained and after the atlas has been added again,
    // since it reads through the frames and counts the decoded bytes of that moment.
    const auto state = [] {
        SpriteFrameCache& cache = SpriteFrameCache::getInstance();
        State s;
        for (const std::string& name : cache.getSpriteFrameNames()) {
            SpriteFrame* f = cache.getSpriteFrameByName(name);
            const Rect& r = f->getRect();
            s.frames.push_back(name + ": " + (f->getTexture() ? f->getTexture()->getPath() : "-") + " " +
                               std::to_string(r.origin.x) + "," + std::to_string(r.origin.y) + " " +
                               std::to_string(r.size.width) + "x" + std::to_string(r.size.height));
        }
        s.textures = TextureCache::getInstance().getTextureKeys();
        s.decoded = TextureCache::getInstance().getDecodedBytes();
        s.diceLoaded = cache.isFileLoaded(kDiceAtlas);
        return s;
    };
    struct Case {
        const char* name;
        // Before the scene change; returns what it holds (released after).
        std::function<std::vector<engine::Ref*>()> before;
        std::size_t decodedAfter;  // what both leave decoded
    };
    const auto frame = [](const char* name) {
        return SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    };
    // Asking for the image is what makes the texture decode its pixels. A failed ASSERT in here
    // leaves only this lambda, not the test, so the case would go on and fail in its later
    // comparisons.
    const auto decodeDice = [] {
        ASSERT_NE(TextureCache::getInstance().textureForKey("common/Atlas/dice_set.png")->getImage(),
                  nullptr);
    };
    const Case cases[] = {
        {"nobody uses its frames: its decoded pixels go",
         [&] {
             decodeDice();
             return std::vector<engine::Ref*>{};
         },
         0},
        {"a frame of it is used: its pixels stay",
         [&] {
             decodeDice();
             // Holding one frame is enough to hold the whole texture, so its 256 * 128 * 4 =
             // 131072 decoded bytes outlive the scene change both ways.
             return std::vector<engine::Ref*>{frame("dice_03.png")};
         },
         256 * 128 * 4},
        {"something else holds its texture: its pixels stay",
         [&] {
             decodeDice();
             return std::vector<engine::Ref*>{
                 TextureCache::getInstance().textureForKey("common/Atlas/dice_set.png")};
         },
         256 * 128 * 4},
        {"a frame of it was replaced by hand: it is added again whole",
         [&] {
             // Takes over one name of the atlas, which is then no longer whole. The keeping call
             // cannot leave it as it is, and the add that follows has to put the atlas's own
             // dice_02.png back.
             SpriteFrame* other = SpriteFrame::createWithTexture(nullptr, Rect(1, 2, 3, 4));
             SpriteFrameCache::getInstance().addSpriteFrame(other, "dice_02.png");
             return std::vector<engine::Ref*>{};
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Index 0 is the run that drops and adds again, index 1 the run that keeps; the first
        // serves as the reference for the second.
        State results[2];
        for (int keeping = 0; keeping < 2; ++keeping) {
            // Both runs must begin from empty caches, or the second would inherit frames, decoded
            // pixels and read counts from the first.
            resetCaches();
            SpriteFrameCache& cache = SpriteFrameCache::getInstance();
            ASSERT_TRUE(cache.addSpriteFramesWithFile(kDiceAtlas));
            ASSERT_TRUE(cache.addSpriteFramesWithFile("common/Atlas/spin_set.plist"));
            std::vector<engine::Ref*> held = c.before();
            // The references are taken before the scene change, so that these objects count as
            // used while the caches are being cleared.
            for (engine::Ref* r : held)
                r->retain();
            // Not retained, so that the frame stays unused. In the dropping run the pointer may no
            // longer be valid after the drop, which is why only the keeping branch compares with
            // it.
            SpriteFrame* used = frame("dice_01.png");
            if (keeping) {
                // This one call stands in for both removals of the other branch, textures
                // included, as the comparison of texture keys below demands. The list also names
                // an atlas that was never added, which must not disturb the rest.
                cache.removeUnusedSpriteFramesKeeping({kDiceAtlas, "common/Atlas/missing.plist"});
                // Asks whether the name exists before looking it up, so an absent frame is neither
                // compared nor warned about. The right side is true for the three cases with a
                // whole atlas and false for the one whose case name contains "replaced".
                EXPECT_EQ(cache.hasSpriteFrame("dice_01.png") && frame("dice_01.png") == used,
                          std::string(c.name).find("replaced") == std::string::npos)
                    << "the frames of a whole atlas are kept, not built again";
            } else {
                // Frames first, then textures: in the other order the frames about to go would
                // still hold their textures, and those would stay cached.
                cache.removeUnusedSpriteFrames();
                TextureCache::getInstance().removeUnusedTextures();
            }
            EXPECT_FALSE(cache.hasSpriteFrame("spin_01.png")) << "another atlas's unused frames go";
            ASSERT_TRUE(cache.addSpriteFramesWithFile(kDiceAtlas));
            // Taken before the held objects are released, as the decoded size depends on who still
            // holds the texture.
            results[keeping] = state();
            // One read each for the dice and the spin atlas at the start of the run; the add after
            // the scene change must not cost a third, whichever way was taken.
            EXPECT_EQ(cache.getFileReads(), 2u);
            for (engine::Ref* r : held)
                r->release();
        }
        EXPECT_EQ(results[1].frames, results[0].frames);
        EXPECT_EQ(results[1].textures, results[0].textures);
        EXPECT_EQ(results[1].decoded, results[0].decoded);
        // Equal results could both be wrong in the same way, so the size is also checked against a
        // fixed number.
        EXPECT_EQ(results[1].decoded, c.decodedAfter);
        EXPECT_EQ(results[1].diceLoaded, results[0].diceLoaded);
        EXPECT_EQ(results[1].frames.size(), 4u);
    }
    takeWarnings();
}

// Dropping every frame of an atlas sets them aside; adding the file again must leave what adding it to
// an empty cache leaves (the same frames under the same names, aliases sharing their frame, on the
// texture the texture cache gives now), whatever happened between, and the frames must be absent
// meanwhile. Each case runs the atlases through a drop and a second add and compares the result with
// one add to empty caches.
TEST_F(SpriteFrameCacheTest, AnAtlasAddedAgainAfterAllItsFramesWentIsAsAddingItFirst) {
    struct State {
        std::vector<std::string> frames;
        std::vector<std::string> textures;
        std::size_t decoded = 0;
        bool diceLoaded = false;
        bool spinLoaded = false;
        bool aliasShared = false;
    };
    // Writes out all that a frame carries, with its own name beside the name it was asked by,
    // since the two differ for an alias. The texture is compared by address with the one cached
    // under its path, so a frame that came back on a dropped texture is marked even though the
    // path reads the same.
    const auto describe = [](const char* name) {
        SpriteFrame* f = SpriteFrameCache::getInstance().getSpriteFrameByName(name);
        const Rect& r = f->getRect();
        engine::Texture2D* t = f->getTexture();
        const bool current = t != nullptr && TextureCache::getInstance().textureForKey(t->getPath()) == t;
        return std::string(name) + ": " + f->getName() + " " + (t ? t->getPath() : "-") +
               (current ? "" : " (not the cached texture)") + " " + std::to_string(r.origin.x) + "," +
               std::to_string(r.origin.y) + " " + std::to_string(r.size.width) + "x" +
               std::to_string(r.size.height) + (f->isRotated() ? " rotated" : "") + " offset " +
               std::to_string(f->getOffset().x) + "," + std::to_string(f->getOffset().y) + " of " +
               std::to_string(f->getOriginalSize().width) + "x" + std::to_string(f->getOriginalSize().height);
    };
    const auto state = [&] {
        SpriteFrameCache& cache = SpriteFrameCache::getInstance();
        State s;
        for (const std::string& name : cache.getSpriteFrameNames())
            s.frames.push_back(describe(name.c_str()));
        s.textures = TextureCache::getInstance().getTextureKeys();
        s.decoded = TextureCache::getInstance().getDecodedBytes();
        s.diceLoaded = cache.isFileLoaded(kDiceAtlas);
        s.spinLoaded = cache.isFileLoaded("common/Atlas/spin_set.plist");
        // The text in frames cannot tell one shared frame from two equal ones, so the sharing of
        // the alias is recorded separately, by address.
        s.aliasShared =
            cache.getSpriteFrameByName("spin_01.png") == cache.getSpriteFrameByName("spin_first.png");
        return s;
    };
    const auto addBoth = [] {
        SpriteFrameCache& cache = SpriteFrameCache::getInstance();
        EXPECT_TRUE(cache.addSpriteFramesWithFile(kDiceAtlas));
        EXPECT_TRUE(cache.addSpriteFramesWithFile("common/Atlas/spin_set.plist"));
    };
    struct Case {
        const char* name;
        std::function<void()> beforeTheDrop;
        // Runs between the drop and the second add, when no atlas frame is cached, and so tests
        // what can happen while frames are set aside.
        std::function<void()> whileDropped;
    };
    const auto nothing = [] {};
    const Case cases[] = {
        {"nothing between", nothing, nothing},
        {"a frame was changed while cached",
         [] {
             // All of these changes must be gone after the second add: dice_02.png has to read
             // 64,0 60x62 again, unrotated, not the 9,9 9x9 set here. Setting frames aside must
             // therefore not bring back an altered frame as it was left.
             SpriteFrame* f = SpriteFrameCache::getInstance().getSpriteFrameByName("dice_02.png");
             f->setRect(Rect(9, 9, 9, 9));
             f->setRotated(true);
             f->setOffset(Vec2(5, 5));
             f->setOriginalSize(Size(1, 1));
             // Goes through the alias, so it renames the frame that spin_01.png gives as well.
             SpriteFrameCache::getInstance().getSpriteFrameByName("spin_first.png")->setName("x");
         },
         nothing},
        {"its texture was decoded, then dropped and read again",
         [] {
             ASSERT_NE(TextureCache::getInstance().textureForKey("common/Atlas/dice_set.png")->getImage(),
                       nullptr);
         },
         [] { ASSERT_NE(TextureCache::getInstance().addImage("common/Atlas/dice_set.png"), nullptr); }},
        {"its names were taken by hand meanwhile", nothing,
         [] {
             // These frames have no texture and sit under names that the atlases will want back.
             // The second add must replace them, for the alias name as much as for a plain one.
             SpriteFrameCache::getInstance().addSpriteFrame(
                 SpriteFrame::createWithTexture(nullptr, Rect(1, 2, 3, 4)), "dice_02.png");
             SpriteFrameCache::getInstance().addSpriteFrame(
                 SpriteFrame::createWithTexture(nullptr, Rect(1, 2, 3, 4)), "spin_first.png");
         }},
    };
    resetCaches();
    addBoth();
    const State fresh = state();
    // Kept as the standard for the second add. The spin atlas has no picture and warns about it,
    // and since its placeholder is dropped with the other textures, the same warning has to come
    // again.
    const std::vector<std::string> freshWarnings = takeWarnings();
    // Four dice names and three spin names, the alias counted as a name of its own.
    ASSERT_EQ(fresh.frames.size(), 7u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetCaches();
        SpriteFrameCache& cache = SpriteFrameCache::getInstance();
        addBoth();
        // Clears the warnings of the first add, so that the checks below see only those caused
        // after the drop.
        takeWarnings();
        c.beforeTheDrop();
        EXPECT_EQ(cache.removeUnusedSpriteFrames(), 7);
        // The dice texture and the spin placeholder. Frames that were set aside must not count as
        // users, or neither texture could be dropped.
        EXPECT_EQ(TextureCache::getInstance().removeUnusedTextures(), 2) << "nothing holds the textures";
        EXPECT_EQ(cache.getSpriteFrameCount(), 0u);
        EXPECT_TRUE(cache.getSpriteFrameNames().empty());
        EXPECT_FALSE(cache.isFileLoaded(kDiceAtlas));
        EXPECT_FALSE(cache.hasSpriteFrame("dice_01.png"));
        // Besides showing that the alias is gone, this uses up the one warning for its name. The
        // end of the loop relies on that: the same name must warn anew once the atlas has been
        // back in between.
        EXPECT_EQ(cache.getSpriteFrameByName("spin_first.png"), nullptr);
        EXPECT_TRUE(oneWarningAbout("spin_first.png"));
        c.whileDropped();
        addBoth();
        // Compares the whole list, so an extra warning fails as surely as a missing one.
        EXPECT_EQ(takeWarnings(), freshWarnings);
        const State again = state();
        EXPECT_EQ(again.frames, fresh.frames);
        EXPECT_EQ(again.textures, fresh.textures);
        EXPECT_EQ(again.decoded, fresh.decoded);
        EXPECT_TRUE(again.diceLoaded);
        EXPECT_TRUE(again.spinLoaded);
        EXPECT_TRUE(again.aliasShared);
        EXPECT_EQ(cache.getFileReads(), 2u) << "neither file is read again";
        // A frame found again is a frame that may be missed again, with its warning.
        cache.removeSpriteFramesFromFile("common/Atlas/spin_set.plist");
        EXPECT_EQ(cache.getSpriteFrameByName("spin_first.png"), nullptr);
        EXPECT_TRUE(oneWarningAbout("spin_first.png"));
    }
}

// Only an atlas that loses all its frames at once is set aside; one that keeps some, or was no longer
// whole, is added again from its description; an atlas changed or removed on disk meanwhile is read
// again or refused.
TEST_F(SpriteFrameCacheTest, AnAtlasNotWholeOrChangedWhenAddedAgainIsBuiltAgain) {
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache.addSpriteFramesWithFile(kDiceAtlas));
    SpriteFrame* kept = cache.getSpriteFrameByName("dice_03.png");
    // Held by the test, so the atlas loses only three of its four frames and takes the path where
    // it is built again from its description.
    kept->retain();
    EXPECT_EQ(cache.removeUnusedSpriteFrames(), 3);
    EXPECT_EQ(cache.getSpriteFrameNames(), (std::vector<std::string>{"dice_03.png"}));
    ASSERT_TRUE(cache.addSpriteFramesWithFile(kDiceAtlas));
    EXPECT_EQ(cache.getSpriteFrameCount(), 4u);
    EXPECT_NE(cache.getSpriteFrameByName("dice_03.png"), kept) << "as adding the file replaces its frames";
    EXPECT_EQ(cache.getSpriteFrameByName("dice_02.png")->getRect(), Rect(64, 0, 60, 62));
    // The kept frame never let go of the dice texture, so the frames built again must be on that
    // same texture and not on a second copy.
    EXPECT_EQ(cache.getSpriteFrameByName("dice_02.png")->getTexture(), kept->getTexture());
    // The cache has put a new frame under this name, so the old one may end here; kept must not be
    // used after this line.
    kept->release();
    // One frame removed by name first: what is left is not the whole file.
    cache.removeSpriteFrameByName("dice_04.png");
    cache.removeUnusedSpriteFrames();
    ASSERT_TRUE(cache.addSpriteFramesWithFile(kDiceAtlas));
    EXPECT_EQ(cache.getSpriteFrameCount(), 4u);
    // Three adds have succeeded so far, all from a single read: building frames again uses the
    // description in memory, not the file.
    EXPECT_EQ(cache.getFileReads(), 1u);
    EXPECT_TRUE(takeWarnings().empty());

    namespace fs = std::filesystem;
    // Named differently from the folder of the other test that writes an atlas, so the two cannot
    // clash within one process.
    const fs::path dir = fs::temp_directory_path() / ("morvel-atlas-aside-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string atlas = (dir / "spin_set.plist").string();
    const auto writeAtlas = [&](const std::string& frameName) {
        std::ofstream(dir / "spin_set.plist", std::ios::trunc)
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist "
               "version=\"1.0\"><dict><key>frames</key><dict>"
            << "<key>" << frameName << "</key><dict><key>frame</key><string>{{0,0},{8,8}}</string></dict>"
            << "</dict><key>metadata</key><dict><key>format</key><integer>2</integer><key>size</key>"
               "<string>{8,8}</string></dict></dict></plist>";
    };
    writeAtlas("first.png");
    ASSERT_TRUE(cache.addSpriteFramesWithFile(atlas));
    takeWarnings();  // no picture beside it
    // The only frame goes, so the atlas loses everything at once and is set aside. The rewrite
    // that follows must make that set useless.
    cache.removeUnusedSpriteFrames();
    writeAtlas("second_name.png");  // another size: another stamp
    ASSERT_TRUE(cache.addSpriteFramesWithFile(atlas));
    EXPECT_TRUE(cache.hasSpriteFrame("second_name.png"));
    EXPECT_FALSE(cache.hasSpriteFrame("first.png"));
    // One read for the dice atlas and one for each of the two versions of this file.
    EXPECT_EQ(cache.getFileReads(), 3u);
    takeWarnings();
    cache.removeUnusedSpriteFrames();
    // The description and the frames of this atlas are still known from before, but a file that is
    // gone must be refused, not answered from memory.
    fs::remove(dir / "spin_set.plist");
    EXPECT_FALSE(cache.addSpriteFramesWithFile(atlas));
    EXPECT_TRUE(oneWarningAbout("not found"));
    EXPECT_FALSE(cache.hasSpriteFrame("second_name.png"));
    writeAtlas("second_name.png");  // back, with a new stamp
    ASSERT_TRUE(cache.addSpriteFramesWithFile(atlas));
    EXPECT_TRUE(cache.hasSpriteFrame("second_name.png"));
    // The text is the same as before the removal, yet the file is read once more, taking the count
    // from three to four.
    EXPECT_EQ(cache.getFileReads(), 4u);
    takeWarnings();
    cache.removeSpriteFramesFromFile(atlas);
    fs::remove_all(dir);
}

TEST_F(SpriteFrameCacheTest, DirectorPurgeDropsUnusedFramesThenTextures) {
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache.addSpriteFramesWithFile(kDiceAtlas));
    SpriteFrame* kept = cache.getSpriteFrameByName("dice_04.png");
    kept->retain();
    // A texture that no frame uses and nobody holds, so the first purge has to drop it while the
    // dice texture stays.
    TextureCache::getInstance().addImage("images/bg.png");
    engine::Director::getInstance().purgeCachedData();
    EXPECT_EQ(cache.getSpriteFrameCount(), 1u);
    EXPECT_EQ(TextureCache::getInstance().getTextureCount(), 1u);  // the dice texture, held by the frame
    kept->release();
    engine::Director::getInstance().purgeCachedData();
    EXPECT_EQ(cache.getSpriteFrameCount(), 0u);
    // A single purge empties both caches, which works only if it drops the frames first: with
    // textures first, the dice texture would still be held by the last frame and remain.
    EXPECT_EQ(TextureCache::getInstance().getTextureCount(), 0u);
}

TEST_F(SpriteFrameCacheTest, FramesAddedByHand) {
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();
    engine::Texture2D* texture = TextureCache::getInstance().addImage("images/bg.png");
    SpriteFrame* frame = SpriteFrame::createWithTexture(texture, Rect(1, 2, 3, 4));
    cache.addSpriteFrame(frame, "hand.png");
    // Adding a frame also gives it the name it is cached under.
    EXPECT_EQ(frame->getName(), "hand.png");
    EXPECT_EQ(cache.getSpriteFrameByName("hand.png"), frame);
    cache.addSpriteFrame(nullptr, "null.png");
    // A null frame is refused with a warning that names the key, and the key stays absent.
    EXPECT_TRUE(oneWarningAbout("null.png"));
    EXPECT_FALSE(cache.hasSpriteFrame("null.png"));
}

// A name is asked for again and again (every frame of a screen): after each change of the frames, the
// next look-up of a name asked for before gives what the cache holds now.
TEST_F(SpriteFrameCacheTest, ANameAskedForAgainGivesWhatTheCacheHoldsAfterEachChange) {
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();
    engine::Texture2D* texture = TextureCache::getInstance().addImage("images/bg.png");
    ASSERT_TRUE(cache.addSpriteFramesWithFile(kDiceAtlas));
    SpriteFrame* hand = SpriteFrame::createWithTexture(texture, Rect(1, 2, 3, 4));
    SpriteFrame* other = SpriteFrame::createWithTexture(texture, Rect(5, 6, 7, 8));
    // Both frames pass in and out of the cache during the steps. These references keep the
    // pointers in the table valid, and they are also why mine.png survives the step that drops
    // unused frames.
    hand->retain();
    other->retain();
    // What "dice_02.png" gives: absent, the atlas's frame (its rectangle), or a frame added by hand.
    enum class Dice { Absent, Atlas, Hand };
    struct Step {
        const char* what;
        std::function<void()> change;
        Dice dice02;
        SpriteFrame* mine;  // what "mine.png" gives
    };
    // The steps build on each other, so their order matters and each row gives the state after all
    // changes up to it. For example, dice_02.png is the hand-made frame after the fourth step and
    // absent after the fifth, and returns only when the atlas is added again. mine.png belongs to
    // no atlas, so removing the atlas leaves it alone and only removing everything takes it away.
    const Step steps[] = {
        {"nothing yet", [] {}, Dice::Atlas, nullptr},
        {"added by hand", [&] { cache.addSpriteFrame(hand, "mine.png"); }, Dice::Atlas, hand},
        {"replaced by hand", [&] { cache.addSpriteFrame(other, "mine.png"); }, Dice::Atlas, other},
        {"an atlas name replaced", [&] { cache.addSpriteFrame(hand, "dice_02.png"); }, Dice::Hand, other},
        {"removed by name", [&] { cache.removeSpriteFrameByName("dice_02.png"); }, Dice::Absent, other},
        {"the atlas removed", [&] { cache.removeSpriteFramesFromFile(kDiceAtlas); }, Dice::Absent, other},
        {"the atlas added", [&] { cache.addSpriteFramesWithFile(kDiceAtlas); }, Dice::Atlas, other},
        {"unused dropped", [&] { cache.removeUnusedSpriteFrames(); }, Dice::Absent, other},
        {"the atlas added again", [&] { cache.addSpriteFramesWithFile(kDiceAtlas); }, Dice::Atlas, other},
        {"all removed", [&] { cache.removeSpriteFrames(); }, Dice::Absent, nullptr},
        {"the atlas at last", [&] { cache.addSpriteFramesWithFile(kDiceAtlas); }, Dice::Atlas, nullptr},
    };
    for (const Step& step : steps) {
        step.change();
        // The first look-up after a change must not give an answer remembered from before it, and
        // the repeats must agree with the first, for absent names as well.
        for (int again = 0; again < 3; ++again) {
            SpriteFrame* dice = cache.getSpriteFrameByName("dice_02.png");
            switch (step.dice02) {
                case Dice::Absent:
                    EXPECT_EQ(dice, nullptr) << step.what;
                    break;
                case Dice::Hand:
                    EXPECT_EQ(dice, hand) << step.what;
                    break;
                case Dice::Atlas:
                    ASSERT_NE(dice, nullptr) << step.what;
                    EXPECT_NE(dice, hand) << step.what;
                    EXPECT_EQ(dice->getRect(), Rect(64, 0, 60, 62)) << step.what;
                    break;
            }
            EXPECT_EQ(cache.hasSpriteFrame("mine.png"), step.mine != nullptr) << step.what;
            // An absent name is checked by existence only, which adds no warning.
            if (step.mine != nullptr) {
                EXPECT_EQ(cache.getSpriteFrameByName("mine.png"), step.mine) << step.what;
            }
        }
    }
    takeWarnings();
    hand->release();
    other->release();
}

// The atlas, its texture and a bitmap font load the same under a relative resource root (as the host
// is given one on its command line) and under an absolute one.
class ResourceRootTest : public SpritesTest, public ::testing::WithParamInterface<bool> {
protected:
    // The base set-up runs first and the resource root is set last, so the root chosen here is the
    // one in force. The working directory belongs to the whole process and must be put back
    // afterwards.
    void SetUp() override {
        SpritesTest::SetUp();
        std::vector<char> buffer(4096);
        ASSERT_NE(::getcwd(buffer.data(), buffer.size()), nullptr);
        saved_ = buffer.data();
        source_ = std::getenv("MORVEL_SOURCE_DIR");
        // The relative root means something only from this folder, so the change of directory must
        // come before the root is set.
        ASSERT_EQ(::chdir(source_.c_str()), 0);
        const std::string relative = "tests/Engine/Sprites/fixtures";
        engine::FileUtils::getInstance().setResourceRoot(GetParam() ? relative : source_ + "/" + relative);
    }
    void TearDown() override {
        // TearDown also runs when SetUp has failed; saved_ is then still empty if the directory
        // was never read, and there is nothing to go back to.
        if (!saved_.empty()) {
            EXPECT_EQ(::chdir(saved_.c_str()), 0);
        }
        SpritesTest::TearDown();
    }
    std::string saved_;
    std::string source_;
};

TEST_P(ResourceRootTest, AtlasTextureAndBitmapFontAreFound) {
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache.addSpriteFramesWithFile(kDiceAtlas));
    EXPECT_EQ(cache.getSpriteFrameCount(), 4u);
    EXPECT_TRUE(cache.isFileLoaded(kDiceAtlas));
    engine::Texture2D* texture = TextureCache::getInstance().textureForKey("common/Atlas/dice_set.png");
    ASSERT_NE(texture, nullptr);
    // A missing picture would still give a texture, as a placeholder, so finding one under the key
    // does not prove that the file was found.
    EXPECT_FALSE(texture->isPlaceholder());
    EXPECT_EQ(cache.getSpriteFrameByName("dice_01.png")->getTexture(), texture);

    engine::Label* bitmap = engine::Label::createWithBMFont("10", "fonts/digits.fnt");
    EXPECT_TRUE(bitmap->isBitmapFontLoaded());
    EXPECT_TRUE(takeWarnings().empty());

    // Leaving the folder the relative root was given in changes nothing: the root is kept absolute.
    ASSERT_EQ(::chdir("/"), 0);
    // Empties what was loaded so far, so the atlas has to be found on disk again from the new
    // folder and is not answered from memory.
    resetCaches();
    ASSERT_TRUE(cache.addSpriteFramesWithFile(kDiceAtlas));
    EXPECT_TRUE(engine::Label::createWithBMFont("10", "fonts/digits.fnt")->isBitmapFontLoaded());
    EXPECT_TRUE(takeWarnings().empty());
}

INSTANTIATE_TEST_SUITE_P(RelativeAndAbsolute, ResourceRootTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // The names follow the use of GetParam in SetUp, where true selects
                             // the relative root; both places have to change together.
                             return info.param ? "Relative" : "Absolute";
                         });

}  // namespace
