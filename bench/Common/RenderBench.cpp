// Drawing one 800 x 480 frame of a match screen: the sample stage's board (its tile map and the board's
// own nodes), sixteen piece sprites on its path, and a HUD of four player panels (scale-9 frames, icons,
// a progress bar and labels), a turn banner and two dice. Textures are decoded before timing, as after
// the first frame of a match. Beside it, a screenshot of that frame as the host saves one, and the PNG
// encoding alone.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Common/Classes/Game/Logic/Map/BoardSeams.h"
#include "Common/Classes/Game/Logic/Map/MapLogic.h"
#include "Common/Classes/Util/TileMapGeometry.h"
#include "Engine/Base/Image.h"
#include "Engine/Base/Ref.h"
#include "Engine/Base/Thread.h"
#include "Engine/Platform/FileUtils.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Sprites/ImageCodec.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/ProgressTimer.h"
#include "Engine/Sprites/Scale9Sprite.h"
#include "Engine/Sprites/Sprite.h"
#include "Engine/Sprites/SpriteFrame.h"
#include "Engine/TileMap/TMXTiledMap.h"

namespace {

using engine::Label;
using engine::Sprite;
using engine::Vec2;

class StageOneTables : public IBoardTables {
public:
    bool FindFortress(int fortressId, FortressRow* out) const override {
        if (out) out->name = "Fort " + std::to_string(fortressId);
        return true;
    }
    bool FindStage(int stageId, StageRow* out) const override {
        if (out) {
            out->mapFile = "map/board_01.tmx";
            out->spriteFrames = "common/Atlas/map_set.plist";
        }
        return stageId == 1;
    }
    std::string BackgroundOfMap(int) const override { return ""; }
};

engine::Scene* buildMatchScreen(const IBoardTables& tables) {
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::getInstance();
    for (const char* atlas : {"common/Atlas/ingame_set.plist", "common/Atlas/popup_set.plist",
                              "common/Atlas/icon_set.plist", "common/Atlas/dice_set.plist"})
        frames.addSpriteFramesWithFile(atlas);
    engine::Scene* scene = engine::Scene::create();
    engine::TMXTiledMap* map = engine::TMXTiledMap::create("map/board_01.tmx");
    if (!map) return nullptr;
    setGlobalTileMap(map);
    MapLogic* board = MapLogic::create(1, -1, &tables, nullptr);
    if (!board || !board->initializeTileMap(map)) return nullptr;
    map->setScale(0.5f);
    map->setPosition(-48, -30);
    scene->addChild(map);

    // Pieces on the path.
    const std::vector<std::string> names = frames.getSpriteFrameNames();
    const std::vector<Vec2>& path = board->getPathList();
    for (int i = 0; i < 16 && !path.empty(); ++i) {
        Sprite* piece =
            Sprite::createWithSpriteFrameName(names[static_cast<std::size_t>(i * 37) % names.size()]);
        engine::TMXLayer* ground = map->layerNamed("baseground");
        const Vec2 cell = path[static_cast<std::size_t>(i * 5) % path.size()];
        piece->setPosition(ground->positionAt(cell) + Vec2(64, 48));
        piece->setAnchorPoint(Vec2(0.5f, 0));
        map->addChild(piece, 100 + i);
    }

    // The HUD: four player panels in the corners, a turn banner, two dice.
    for (int seat = 0; seat < 4; ++seat) {
        const float x = seat % 2 ? 690 : 110;
        const float y = seat / 2 ? 420 : 60;
        auto* panel = engine::Scale9Sprite::createWithSpriteFrameName("UI_popup_bg_0" +
                                                                      std::to_string(seat + 1) + ".png");
        panel->setPreferredSize(engine::Size(200, 100));
        panel->setPosition(x, y);
        scene->addChild(panel, 10);
        Label* name =
            Label::createWithTTF("Player " + std::to_string(seat + 1), "common/Font/Helvetica-Bold.ttf", 18);
        name->setPosition(x, y + 30);
        name->enableShadow(engine::Size(1, -1), 0.6f);
        scene->addChild(name, 11);
        Label* soldiers = Label::createWithSystemFont(std::to_string(1200 + 37 * seat), "Helvetica-Bold", 22);
        soldiers->setPosition(x + 40, y);
        scene->addChild(soldiers, 11);
        Label* fortresses = Label::createWithSystemFont("Forts " + std::to_string(3 + seat), "Helvetica", 14);
        fortresses->setPosition(x - 50, y - 30);
        scene->addChild(fortresses, 11);
        for (int icon = 0; icon < 3; ++icon) {
            Sprite* sprite = Sprite::createWithSpriteFrameName(icon == 0   ? "icon_navi_coin.png"
                                                               : icon == 1 ? "icon_navi_cash.png"
                                                                           : "icon_navi_jade.png");
            sprite->setScale(0.4f);
            sprite->setPosition(x - 70 + 28.0f * icon, y);
            scene->addChild(sprite, 11);
        }
        auto* bar = engine::ProgressTimer::create(Sprite::createWithSpriteFrameName(
            "UI_popup_info_player_gage_0" + std::to_string(seat + 1) + ".png"));
        bar->setType(engine::ProgressTimer::Type::Bar);
        bar->setMidpoint(Vec2(0, 0.5f));
        bar->setBarChangeRate(Vec2(1, 0));
        bar->setPercentage(30.0f + 15.0f * seat);
        bar->setScaleX(2.5f);
        bar->setScaleY(0.25f);
        bar->setPosition(x, y - 42);
        scene->addChild(bar, 11);
    }
    Label* turn = Label::createWithSystemFont("Turn 7 - Player 2 rolls the dice", "Helvetica-Bold", 26);
    turn->setPosition(400, 450);
    turn->enableStroke(engine::Color3B(0, 0, 0), 2);
    scene->addChild(turn, 12);
    for (int die = 0; die < 2; ++die) {
        Sprite* sprite =
            Sprite::createWithSpriteFrameName("UI_game_dice01_0" + std::to_string(die + 1) + ".png");
        sprite->setPosition(360.0f + 80.0f * die, 240);
        sprite->setRotation(12.0f - 24.0f * die);
        scene->addChild(sprite, 12);
    }
    return scene;
}

// The match screen over the build's assets, retained (released by the caller), or null with the
// benchmark skipped.
engine::Scene* retainedMatchScreen(benchmark::State& state) {
    engine::markGLThread();
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    engine::FileUtils::getInstance().setResourceRoot((exe.parent_path().parent_path() / "assets").string());
    static const StageOneTables tables;
    engine::Scene* scene = buildMatchScreen(tables);
    if (!scene) {
        state.SkipWithError("the sample board cannot be built (are the assets built?)");
        return nullptr;
    }
    scene->retain();
    return scene;
}

void BM_RenderMatchFrame(benchmark::State& state) {
    engine::Scene* scene = retainedMatchScreen(state);
    if (!scene) return;
    engine::Image image;
    engine::Renderer::Stats stats;
    engine::Renderer::render(scene, engine::kDesignSize, 800, 480, image, &stats);  // decodes the textures
    for (auto _ : state) {
        engine::Renderer::render(scene, engine::kDesignSize, 800, 480, image, &stats);
        benchmark::DoNotOptimize(image.pixels.data());
    }
    state.counters["nodes"] = stats.nodesDrawn;
    state.counters["pictures"] = stats.pictures;
    state.counters["labels"] = stats.glyphRuns;
    scene->release();
    clearGlobalTileMap();
}
BENCHMARK(BM_RenderMatchFrame)->Unit(benchmark::kMillisecond);

// A screenshot as the host takes one: the frame drawn, encoded as PNG and written over the file (the
// textures decoded by a first frame, as after the first screenshot of a run); and the encoding alone.
void BM_ScreenshotOfMatchFrame(benchmark::State& state) {
    engine::Scene* scene = retainedMatchScreen(state);
    if (!scene) return;
    const std::string file =
        (std::filesystem::temp_directory_path() / "morvel_screenshot_bench.png").string();
    engine::Image image;
    engine::Renderer::render(scene, engine::kDesignSize, 800, 480, image);
    for (auto _ : state) {
        if (!engine::Renderer::render(scene, engine::kDesignSize, 800, 480, image) ||
            !engine::savePngFile(image, file)) {
            state.SkipWithError("the screenshot was not saved");
            break;
        }
    }
    std::vector<unsigned char> bytes;
    engine::encodePng(image, bytes);
    state.counters["png_kB"] = static_cast<double>(bytes.size()) / 1024.0;
    std::error_code ec;
    std::filesystem::remove(file, ec);
    scene->release();
    clearGlobalTileMap();
}
BENCHMARK(BM_ScreenshotOfMatchFrame)->Unit(benchmark::kMillisecond);

void BM_EncodeMatchFrame(benchmark::State& state) {
    engine::Scene* scene = retainedMatchScreen(state);
    if (!scene) return;
    engine::Image image;
    engine::Renderer::render(scene, engine::kDesignSize, 800, 480, image);
    std::vector<unsigned char> bytes;
    for (auto _ : state) {
        engine::encodePng(image, bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
    scene->release();
    clearGlobalTileMap();
}
BENCHMARK(BM_EncodeMatchFrame)->Unit(benchmark::kMillisecond);

// What a headless run pays for text without drawing: making a label and changing its text, measured
// with the shipped face, against the estimate a label falls back to when its font file is missing.
void layOutLabels(benchmark::State& state, const char* font) {
    engine::markGLThread();
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    engine::FileUtils::getInstance().setResourceRoot((exe.parent_path().parent_path() / "assets").string());
    int n = 0;
    for (auto _ : state) {
        Label* label = Label::createWithTTF("Fortress 1001", font, 24);
        label->setString("Player " + std::to_string(++n) + " takes the fortress");
        benchmark::DoNotOptimize(label->getContentSize());
        if (n % 256 == 0) engine::AutoreleasePool::getInstance().clear();
    }
    engine::AutoreleasePool::getInstance().clear();
}
void BM_LayOutLabelWithTheFont(benchmark::State& state) {
    layOutLabels(state, "common/Font/Helvetica-Bold.ttf");
}
void BM_LayOutLabelByEstimate(benchmark::State& state) {
    layOutLabels(state, "common/Font/NotShipped.ttf");
}
BENCHMARK(BM_LayOutLabelWithTheFont)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LayOutLabelByEstimate)->Unit(benchmark::kMicrosecond);

}  // namespace
