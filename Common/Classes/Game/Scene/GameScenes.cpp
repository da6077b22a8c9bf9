#include "Common/Classes/Game/Scene/GameScenes.h"

#include "Common/Classes/Game/Scene/ContainerLayers.h"
#include "Common/Classes/Game/Scene/GameResourceLoader.h"
#include "Common/Classes/Game/Scene/PlayScene.h"
#include "Common/Classes/Game/UI/PopUp/LoadingStatus.h"
#include "Engine/Base/Log.h"
#include "Engine/Scene/Director.h"
#include "Engine/Sprites/Sprite.h"
#include "Engine/Sprites/SpriteFrame.h"
#include "Engine/Sprites/Texture.h"

namespace {

LoginScene::StartupLayerFactory& StartupFactory() {
    static LoginScene::StartupLayerFactory factory;
    return factory;
}

constexpr int kUnificationTag = 1;

}  // namespace

// ---------------------------------------------------------------------------------------------------
// The transition

RefreshCacheLayer* RefreshCacheLayer::create() {
    auto* layer = new RefreshCacheLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool RefreshCacheLayer::init() {
    if (!engine::Layer::init()) return false;
    scheduleUpdate();
    return true;
}

void RefreshCacheLayer::onExit() {
    engine::Layer::onExit();
    unscheduleUpdate();
}

void RefreshCacheLayer::SetNextScene(int next, bool withTip) {
    m_next = next;
    if (withTip) {
        ConstructBG(next == 2);
    } else {
        ConstructBGWithoutTip();
    }
}

void RefreshCacheLayer::ConstructBGWithoutTip() {
    const std::string picture = GameResourceLoader::RandomLoadingPicture();
    if (picture.empty()) return;
    engine::Sprite* sprite = engine::Sprite::create(picture);
    if (sprite == nullptr) return;
    const engine::Size win = engine::Director::getInstance().getWinSize();
    sprite->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    sprite->setPosition(engine::Vec2(win.width / 2.0f, win.height / 2.0f));
    addChild(sprite);
}

void RefreshCacheLayer::ConstructBG(bool showBackLayer) {
    const std::string picture = GameResourceLoader::RandomLoadingPicture();
    LoadingStatus* status = LoadingStatus::Load(this);
    if (status == nullptr) return;
    status->Setloading(picture, std::string(), showBackLayer);
    status->setVisible(true);
    addChild(status);
}

void RefreshCacheLayer::update(float) {
    if (m_done) return;
    // The frame in which the transition appeared draws it; the change comes with the next one.
    if (!m_shown) {
        m_shown = true;
        return;
    }
    m_done = true;
    unscheduleUpdate();
    // The unused frames and textures go, but the interface's atlases, which come back at once, stay.
    engine::SpriteFrameCache::getInstance().removeUnusedSpriteFramesKeeping(
        GameResourceLoader::InterfaceAtlases());
    GameResourceLoader::LoadInterfaceAtlases();
    engine::Scene* next = getNext();
    if (next == nullptr) {
        engine::logError("scene: no scene of type %d", m_next);
        return;
    }
    engine::Director::getInstance().replaceScene(next);
}

engine::Scene* RefreshCacheLayer::getNext() {
    switch (m_next) {
        case 1: {
            LobbyScene* scene = LobbyScene::create();
            LobbyLayer* layer = LobbyLayer::create();
            if (scene == nullptr || layer == nullptr) return nullptr;
            scene->SetLayer(layer);
            scene->addChild(layer);
            return scene;
        }
        case 2: {
            PlayScene* scene = PlayScene::create();
            PlayLayer* layer = PlayLayer::create();
            if (scene == nullptr || layer == nullptr) return nullptr;
            scene->SetLayer(layer);
            scene->addChild(layer);
            return scene;
        }
        case 3:
            return LoginScene::Scene();
        case 4: {
            LobbyDadivEdScene* scene = LobbyDadivEdScene::create();
            LobbyDadivEdLayer* layer = LobbyDadivEdLayer::create();
            if (scene == nullptr || layer == nullptr) return nullptr;
            layer->setTag(kUnificationTag);
            scene->SetLayer(layer);
            scene->addChild(layer);
            engine::log("Basic Scene : Option : %d", kUnificationTag);
            return scene;
        }
        default:
            return nullptr;
    }
}

// ---------------------------------------------------------------------------------------------------
// Scenes

LoginScene* LoginScene::Scene() {
    LoginScene* scene = LoginScene::create();
    if (scene == nullptr) return nullptr;
    engine::Layer* layer = StartupFactory() ? StartupFactory()() : engine::Layer::create();
    if (layer != nullptr) {
        scene->SetLayer(layer);
        scene->addChild(layer);
    }
    return scene;
}

void LoginScene::SetStartupLayerFactory(StartupLayerFactory factory) {
    StartupFactory() = std::move(factory);
}

IntroScene* IntroScene::Scene() {
    IntroScene* scene = IntroScene::create();
    IntroLayer* layer = IntroLayer::create();
    if (scene == nullptr || layer == nullptr) return nullptr;
    scene->SetLayer(layer);
    scene->addChild(layer);
    return scene;
}

namespace {

template <class S, class L>
S* SceneWith() {
    S* scene = S::create();
    L* layer = L::create();
    if (scene == nullptr || layer == nullptr) return nullptr;
    scene->SetLayer(layer);
    scene->addChild(layer);
    return scene;
}

}  // namespace

GameRoomScene* GameRoomScene::Scene() {
    return SceneWith<GameRoomScene, GameRoomLayer>();
}

StoryWorldScene* StoryWorldScene::Scene() {
    return SceneWith<StoryWorldScene, StoryWorldLayer>();
}

StoryAreaMapScene* StoryAreaMapScene::Scene() {
    return SceneWith<StoryAreaMapScene, StoryAreaMapLayer>();
}

LobbyBookShelfScene* LobbyBookShelfScene::Scene() {
    return SceneWith<LobbyBookShelfScene, LobbyBookShelfLayer>();
}
