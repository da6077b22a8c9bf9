// The map objects read from their shipped layout files and run on the engine's timelines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Common/Classes/Game/Models/Map/MapCastle.h"
#include "Common/Classes/Game/Models/Map/MapMarkers.h"
#include "Common/Classes/Game/Models/Map/MapVolcano.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/Ref.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"
#include "Engine/Sprites/SpriteFrame.h"
#include "Engine/Testing/EngineHarness.h"

namespace {

namespace fs = std::filesystem;
using engine::Vec2;

class RecordingVolcanoListener : public IVolcanoListener {
public:
    int player = 7;
    int hud = 0;
    std::vector<int> exploded;
    int CurrentPlayerIndex() const override { return player; }
    void RunHudVolcano() override { ++hud; }
    void ExplodePlayer(int playerIndex) override { exploded.push_back(playerIndex); }
};

class MapObjectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* source = std::getenv("MORVEL_SOURCE_DIR");
        ASSERT_NE(source, nullptr);
        root_ = harness_.writableDir() + "resources/";
        fs::create_directories(root_ + "common/ccbi");
        for (const auto& entry : fs::directory_iterator(std::string(source) + "/assets/ccbi/MapObjects")) {
            fs::copy_file(entry.path(), root_ + "common/ccbi/" + entry.path().filename().string());
        }
        fs::create_directories(root_ + "common/Atlas");
        fs::copy_file(std::string(source) + "/assets/maps/map_set.plist",
                      root_ + "common/Atlas/map_set.plist");
        harness_.setResourceRoot(root_);
        framesLoaded_ =
            engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("common/Atlas/map_set.plist");
        scene_ = harness_.runScene(engine::Scene::create());
    }
    void TearDown() override {
        if (scene_ != nullptr) scene_->removeAllChildrenWithCleanup(true);
        engine::AutoreleasePool::getInstance().clear();
    }

    template <typename T>
    T* Add(T* object) {
        EXPECT_NE(object, nullptr);
        if (object != nullptr) scene_->addChild(object);
        return object;
    }
    // Replaces a shipped layout's text in the resource folder.
    void Rewrite(const std::string& layout, const std::string& from, const std::string& to) {
        const std::string path = root_ + "common/ccbi/" + layout;
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        std::string body = text.str();
        const std::size_t at = body.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        body.replace(at, from.size(), to);
        std::ofstream(path, std::ios::trunc) << body;
    }
    static std::string Frame(engine::Sprite* sprite) {
        return sprite != nullptr ? sprite->getDisplayFrameName() : "";
    }

    engine::testing::EngineHarness harness_;
    std::string root_;
    engine::Scene* scene_ = nullptr;
    bool framesLoaded_ = false;
};

TEST_F(MapObjectsTest, CastleSwapsItsImagesWhenTheOutTimelineEnds) {
    ASSERT_TRUE(framesLoaded_);
    MapCastle* castle = Add(MapCastle::Load(scene_));
    ASSERT_NE(castle, nullptr);
    EXPECT_EQ(castle->getRunningTimeline(), "MapCastleDefault");
    EXPECT_FALSE(castle->getEffectSprite()->isVisible());
    EXPECT_FALSE(castle->getEffectLineSprite()->isVisible());
    castle->initPos(Vec2(120, 60), -1.0f);
    EXPECT_EQ(castle->getCastleImage(), "map_cas_01.png");
    EXPECT_EQ(castle->getPosition(), Vec2(120, 60));
    EXPECT_EQ(castle->getScaleX(), -1.0f);

    castle->changeCastleColor(0, 2, 4, 4);
    EXPECT_TRUE(castle->getCastleNode()->isVisible());
    EXPECT_EQ(castle->getRunningTimeline(), "MapCastle1Out");
    castle->setPosition(Vec2(0, 0));
    harness_.stepSeconds(0.2);
    // Still the old picture while the out-timeline plays.
    EXPECT_EQ(castle->getCastleImage(), "map_cas_01.png");
    EXPECT_EQ(Frame(castle->getCastleSprite()), "map_cas_01.png");
    harness_.stepSeconds(0.2);
    EXPECT_EQ(castle->getCastleImage(), "map_cas_03_a.png");
    EXPECT_EQ(Frame(castle->getCastleSprite()), "map_cas_03_a.png");
    EXPECT_EQ(Frame(castle->getEffectSprite()), "map_cas_03_effect.png");
    EXPECT_EQ(Frame(castle->getEffectLineSprite()), "map_cas_03_effect_line.png");
    EXPECT_EQ(castle->getCastleSprite()->getAnchorPoint(), Vec2(0.5f, 0.0f));
    EXPECT_EQ(castle->getPosition(), Vec2(120, 60)) << "back to its base position";
    EXPECT_EQ(castle->getRunningTimeline(), "MapCastle1_NoSound");
    harness_.stepSeconds(0.5);
    EXPECT_FALSE(castle->getCastleNode()->isVisible());
}

TEST_F(MapObjectsTest, CastleInTimelineFollowsSizeAndSoundFlag) {
    struct Case {
        int size;
        bool sound;
        const char* inTimeline;
        const char* image;
    } cases[] = {
        {3, false, "MapCastle4In", "map_cas_04_b.png"},
        {3, true, "MapCastle4In", "map_cas_04_b.png"},
        {1, true, "MapCastle1In", "map_cas_02_b.png"},
        {0, false, "MapCastle1_NoSound", "map_cas_01_b.png"},
    };
    for (const Case& c : cases) {
        MapCastle* castle = Add(MapCastle::Load(scene_));
        ASSERT_NE(castle, nullptr);
        castle->setSoundFlag(c.sound);
        castle->changeCastleColor(1, c.size, 4, 4);
        harness_.stepSeconds(0.35);
        EXPECT_EQ(castle->getRunningTimeline(), c.inTimeline) << c.size << c.sound;
        EXPECT_EQ(castle->getCastleImage(), c.image);
    }
}

TEST_F(MapObjectsTest, CastleGuardsItsColourChangeAgainstTheWarpHighlight) {
    MapCastle* castle = Add(MapCastle::Load(scene_));
    ASSERT_NE(castle, nullptr);
    castle->changeCastleColor(2, 0, 4, 4);
    castle->runAnimation(MapCastle::AnimationState::Effect);
    EXPECT_EQ(castle->getRunningTimeline(), "MapCastle1Out");
    harness_.stepSeconds(0.35);
    EXPECT_EQ(castle->getCastleImage(), "map_cas_01_c.png") << "the change was not cut short";
    castle->runAnimation(MapCastle::AnimationState::Default);
    EXPECT_EQ(castle->getRunningTimeline(), "MapCastle1_NoSound");
    harness_.stepSeconds(0.5);
    // Idle, then the highlight, then back to the default: both allowed.
    castle->runAnimation(MapCastle::AnimationState::Effect);
    EXPECT_EQ(castle->getRunningTimeline(), "MapCastleEffect");
    castle->runAnimation(MapCastle::AnimationState::Default);
    EXPECT_EQ(castle->getRunningTimeline(), "MapCastleDefault");
    castle->runAnimation(9);
    EXPECT_EQ(castle->getRunningTimeline(), "MapCastleDefault");
}

TEST_F(MapObjectsTest, CastleLoopsRunOnForRoundsAndAChangeAfterThemIsHeardToItsEnd) {
    ASSERT_TRUE(framesLoaded_);
    MapCastle* castle = Add(MapCastle::Load(scene_));
    ASSERT_NE(castle, nullptr);
    castle->initPos(Vec2(40, 20), 1.0f);
    // The default loop (1 s a round), then the highlight (0.6 s a round), each over several rounds.
    harness_.stepSeconds(3.5);
    EXPECT_EQ(castle->getRunningTimeline(), "MapCastleDefault");
    castle->runAnimation(MapCastle::AnimationState::Effect);
    harness_.stepSeconds(2.0);
    EXPECT_EQ(castle->getRunningTimeline(), "MapCastleEffect");
    EXPECT_EQ(castle->getCastleImage(), "map_cas_01.png") << "a round's end changes no picture";

    castle->changeCastleColor(3, 1, 4, 4);
    EXPECT_EQ(castle->getRunningTimeline(), "MapCastle1Out");
    harness_.stepSeconds(0.35);
    EXPECT_EQ(castle->getCastleImage(), "map_cas_02_d.png");
    EXPECT_EQ(castle->getRunningTimeline(), "MapCastle1_NoSound");
    EXPECT_TRUE(castle->getCastleNode()->isVisible());
    harness_.stepSeconds(0.5);
    EXPECT_FALSE(castle->getCastleNode()->isVisible()) << "the in-timeline's end was heard";
    // And back to the default loop, which goes on.
    castle->runAnimation(MapCastle::AnimationState::Default);
    harness_.stepSeconds(2.5);
    EXPECT_EQ(castle->getRunningTimeline(), "MapCastleDefault");
}

TEST_F(MapObjectsTest, CastleColourAndSizeAreChecked) {
    MapCastle* castle = Add(MapCastle::Load(scene_));
    ASSERT_NE(castle, nullptr);
    castle->changeCastleColor(12, -1, 4, 4);
    EXPECT_EQ(castle->getOwnerColour(), 4);
    EXPECT_EQ(castle->getFortressSize(), 4);
    harness_.stepSeconds(0.35);
    EXPECT_EQ(castle->getCastleImage(), "map_cas_01.png");
}

TEST_F(MapObjectsTest, VolcanoExplodesAtItsLayoutTimeAndReturnsToLevelTwo) {
    RecordingVolcanoListener listener;
    MapVolcano* volcano = Add(MapVolcano::Load(scene_));
    ASSERT_NE(volcano, nullptr);
    volcano->setListener(&listener);
    EXPECT_FLOAT_EQ(volcano->getExplosionDelay(), 1.5f);
    EXPECT_EQ(volcano->getLevel(), 2);
    EXPECT_FLOAT_EQ(volcano->getScale(), 1.3f);
    EXPECT_EQ(volcano->getRunningTimeline(), "level2");

    volcano->ShowVolcano();
    EXPECT_EQ(volcano->getLevel(), 3);
    EXPECT_EQ(volcano->getRunningTimeline(), "level3");
    EXPECT_EQ(listener.hud, 1);
    EXPECT_EQ(volcano->getPlayerToExplode(), 7);
    listener.player = 2;  // the turn moves on; the remembered player stays
    harness_.stepSeconds(1.1);
    EXPECT_EQ(volcano->getLevel(), 2) << "level3 has ended";
    EXPECT_TRUE(listener.exploded.empty());
    harness_.stepSeconds(0.5);
    EXPECT_EQ(listener.exploded, (std::vector<int>{7}));
    harness_.stepSeconds(3.0);
    EXPECT_EQ(listener.exploded.size(), 1u) << "once";
}

TEST_F(MapObjectsTest, VolcanoExplosionTimeComesFromTheCustomProperty) {
    Rewrite("MapVolcano.ccbi", "\"VocalnoExplode\": 1.5", "\"VocalnoExplode\": 0.25");
    RecordingVolcanoListener listener;
    MapVolcano* volcano = Add(MapVolcano::Load(scene_));
    ASSERT_NE(volcano, nullptr);
    volcano->setListener(&listener);
    EXPECT_FLOAT_EQ(volcano->getExplosionDelay(), 0.25f);
    volcano->ShowVolcano();
    harness_.stepSeconds(0.2);
    EXPECT_TRUE(listener.exploded.empty());
    harness_.stepSeconds(0.1);
    EXPECT_EQ(listener.exploded.size(), 1u);
}

TEST_F(MapObjectsTest, VolcanoTimerNeverReachesATornDownBoard) {
    RecordingVolcanoListener listener;
    MapVolcano* volcano = Add(MapVolcano::Load(scene_));
    ASSERT_NE(volcano, nullptr);
    volcano->setListener(&listener);
    volcano->ShowVolcano();
    ASSERT_TRUE(volcano->isExplosionArmed());
    harness_.stepSeconds(0.5);
    volcano->retain();
    scene_->removeChild(volcano);  // the match ends: the board leaves the scene
    EXPECT_FALSE(volcano->isExplosionArmed());
    harness_.stepSeconds(3.0);
    EXPECT_TRUE(listener.exploded.empty());
    volcano->release();
    harness_.stepSeconds(0.5);
    EXPECT_TRUE(listener.exploded.empty());
}

TEST_F(MapObjectsTest, VolcanoLevelsShowTheirSprites) {
    MapVolcano* volcano = Add(MapVolcano::Load(scene_));
    ASSERT_NE(volcano, nullptr);
    struct Case {
        int level;
        const char* timeline;
    } cases[] = {{0, "Default"}, {1, "Default"}, {2, "level2"}};
    for (const Case& c : cases) {
        volcano->SetVolcanoLevel(c.level);
        EXPECT_EQ(volcano->getRunningTimeline(), c.timeline) << c.level;
        EXPECT_FALSE(volcano->isExplosionArmed());
    }
}

TEST_F(MapObjectsTest, RecruitingMarkerIgnoresEverythingAfterItsOutTimeline) {
    MapRecruiting* marker = Add(MapRecruiting::Load(scene_));
    ASSERT_NE(marker, nullptr);
    marker->RunAnimation("MapCastleSolIn", 1);
    EXPECT_TRUE(marker->isVisible());
    EXPECT_EQ(marker->getImage(), "map_cas_up_b.png");
    EXPECT_EQ(Frame(marker->getSprite()), "map_cas_up_b.png");
    harness_.stepSeconds(0.5);
    marker->RunAnimation("MapCastleSolOut", 4);
    EXPECT_EQ(marker->getImage(), "map_cas_up_b.png") << "the out-timeline keeps the owner's colour";
    harness_.stepSeconds(0.4);
    EXPECT_FALSE(marker->isVisible());
    marker->RunAnimation("MapCastleSolIn", 2);
    EXPECT_FALSE(marker->isVisible());
    EXPECT_EQ(marker->getImage(), "map_cas_up_b.png");
}

TEST_F(MapObjectsTest, GardenFollowsItsPoisonChanges) {
    MapGarden* garden = Add(MapGarden::Load(scene_));
    ASSERT_NE(garden, nullptr);
    EXPECT_EQ(garden->getRunningTimeline(), "idle");
    garden->RunAnimation("contaminate");
    harness_.stepSeconds(0.6);
    EXPECT_EQ(garden->getRunningTimeline(), "poison");
    garden->RunAnimation("clean");
    harness_.stepSeconds(0.6);
    EXPECT_EQ(garden->getRunningTimeline(), "idle");
}

TEST_F(MapObjectsTest, TreasureChestTakesItsIconAndLeavesWhenTaken) {
    std::vector<int> asked;
    MapTreasureChestIcon::SetIconLookup([&asked](int chestId) {
        asked.push_back(chestId);
        return 3;
    });
    MapTreasureChestIcon* chest = MapTreasureChestIcon::Load(scene_);
    ASSERT_NE(chest, nullptr);
    chest->Set(42, 5);
    Add(chest);
    EXPECT_EQ(asked, (std::vector<int>{5}));
    EXPECT_EQ(chest->getCellIndex(), 42);
    chest->Getting();
    harness_.stepSeconds(0.6);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
    MapTreasureChestIcon::SetIconLookup(nullptr);
}

TEST_F(MapObjectsTest, BookIconShowsAtFirstThenAnimatesChanges) {
    MapBookIcon* book = Add(MapBookIcon::Load(scene_));
    ASSERT_NE(book, nullptr);
    EXPECT_FALSE(book->isVisible());
    book->setBookInfo(0, 2, 1, 3, 3, 0);
    EXPECT_TRUE(book->isVisible());
    EXPECT_EQ(book->getCurrentTimeline(), "MapBookDefault") << "shown without an animation";
    EXPECT_FALSE(book->_nSecond->isVisible());
    EXPECT_TRUE(book->_nStr1->isVisible());
    EXPECT_FALSE(book->_nInt1->isVisible());
    EXPECT_EQ(Frame(book->_sCount1), "UI_game_num_2.png");
    EXPECT_EQ(book->_sCount1->getColor(), engine::Color3B(232, 200, 72));

    book->setBookInfo(1, 4, 1, 5, 0, 1);
    EXPECT_EQ(book->getCurrentTimeline(), "MapBookDefaultSelectDouble");
    EXPECT_TRUE(book->_nSecond->isVisible());
    harness_.stepSeconds(0.6);
    EXPECT_EQ(book->getCurrentTimeline(), "MapBookDefaultSelectIn");
    EXPECT_FALSE(book->_nSecond->isVisible());
    EXPECT_TRUE(book->_nInt1->isVisible());
    EXPECT_EQ(Frame(book->_sCount1), "UI_game_num_5.png");
    harness_.stepSeconds(0.4);
    EXPECT_EQ(book->getCurrentTimeline(), "");
}

TEST_F(MapObjectsTest, DiceCountAndPlainMarkersLoad) {
    MapDiceCount* count = Add(MapDiceCount::Load(scene_));
    ASSERT_NE(count, nullptr);
    count->SetCount(7);
    ASSERT_NE(count->getLabel(), nullptr);
    EXPECT_EQ(count->getLabel()->getString(), "7");
    EXPECT_EQ(count->getRunningTimeline(), "MapDiceCount");
    std::vector<MapPlainMarker*> markers{MapArrowEffect::Load(scene_), MapArrowBottomEffect::Load(scene_),
                                         MapCloseEffect::Load(scene_), MapDankiEffect::Load(scene_),
                                         MapDankiClickEffect::Load(scene_)};
    for (MapPlainMarker* marker : markers) {
        ASSERT_NE(marker, nullptr);
        Add(marker);
        EXPECT_TRUE(marker->isVisible());
        EXPECT_EQ(marker->getRunningTimeline(), "MapCastleDefault");
        marker->setVisible(false);
        marker->RunAnimation();
        EXPECT_TRUE(marker->isVisible());
    }
    EXPECT_TRUE(engine::assertionLog().empty()) << engine::assertionLog().front();
}

}  // namespace
