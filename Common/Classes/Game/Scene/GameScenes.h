// The scenes of the game and the scene change.
//
// Every scene holds one layer. GameManager::ChangeScene replaces the running scene with a
// RefreshCacheScene: its layer shows a loading picture for one frame, then purges the unused sprite
// frames and textures and builds the next scene (NEXT_SCENE_TYPE 1 lobby, 2 play, 3 login,
// 4 unification lobby).
// GL thread only.
#pragma once

#include <functional>

#include "Engine/Scene/Layer.h"
#include "Engine/Scene/Scene.h"

class GameRoomLayer;
class IntroLayer;
class LobbyBookShelfLayer;
class LobbyDadivEdLayer;
class LobbyLayer;
class StoryAreaMapLayer;
class StoryWorldLayer;

// A scene with a field for its layer (not retained: the layer is the scene's child).
template <class L>
class LayerScene : public engine::Scene {
public:
    void SetLayer(L* layer) { m_layer = layer; }
    L* GetLayer() const { return m_layer; }

protected:
    LayerScene() = default;

private:
    L* m_layer = nullptr;
};

template <class S>
S* CreateScene(S* scene) {
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

class RefreshCacheLayer : public engine::Layer {
public:
    static RefreshCacheLayer* create();
    bool init() override;
    void onExit() override;
    void update(float dt) override;

    // Stores the next scene; with the tip flag shows the loading-status screen (its back layer only on
    // the way to a match), otherwise the bare picture.
    void SetNextScene(int next, bool withTip);
    void ConstructBGWithoutTip();
    void ConstructBG(bool showBackLayer);
    // The next scene with its layer.
    engine::Scene* getNext();
    int GetNextSceneType() const { return m_next; }

private:
    RefreshCacheLayer() = default;
    int m_next = 0;
    bool m_shown = false;
    bool m_done = false;
};

class RefreshCacheScene : public LayerScene<RefreshCacheLayer> {
public:
    static RefreshCacheScene* create() { return CreateScene(new RefreshCacheScene()); }
};

class LoginScene : public LayerScene<engine::Layer> {
public:
    static LoginScene* create() { return CreateScene(new LoginScene()); }
    // A new login scene with a new start-up layer.
    static LoginScene* Scene();
    // The start-up layer's maker (the login area's); without one the scene holds an empty layer.
    using StartupLayerFactory = std::function<engine::Layer*()>;
    static void SetStartupLayerFactory(StartupLayerFactory factory);
};

class LobbyScene : public LayerScene<LobbyLayer> {
public:
    static LobbyScene* create() { return CreateScene(new LobbyScene()); }
};

class LobbyDadivEdScene : public LayerScene<LobbyDadivEdLayer> {
public:
    static LobbyDadivEdScene* create() { return CreateScene(new LobbyDadivEdScene()); }
};

class IntroScene : public LayerScene<IntroLayer> {
public:
    static IntroScene* create() { return CreateScene(new IntroScene()); }
    // A new intro scene with a new intro layer.
    static IntroScene* Scene();
};

class GameRoomScene : public LayerScene<GameRoomLayer> {
public:
    static GameRoomScene* create() { return CreateScene(new GameRoomScene()); }
    // A new waiting-room scene with a new waiting-room layer.
    static GameRoomScene* Scene();
};

// The scenes the lobby replaces itself with: the story world map, the story area map and the collection
// shelf, each holding its container layer.
class StoryWorldScene : public LayerScene<StoryWorldLayer> {
public:
    static StoryWorldScene* create() { return CreateScene(new StoryWorldScene()); }
    static StoryWorldScene* Scene();
};

class StoryAreaMapScene : public LayerScene<StoryAreaMapLayer> {
public:
    static StoryAreaMapScene* create() { return CreateScene(new StoryAreaMapScene()); }
    static StoryAreaMapScene* Scene();
};

class LobbyBookShelfScene : public LayerScene<LobbyBookShelfLayer> {
public:
    static LobbyBookShelfScene* create() { return CreateScene(new LobbyBookShelfScene()); }
    static LobbyBookShelfScene* Scene();
};
