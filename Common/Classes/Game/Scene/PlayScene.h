// The scene of a match and its only layer, whose per-frame update is the main loop of the match.
//
// The play layer starts the loader (GameManager::LoadGameResource) when it is made. Each frame it pumps
// the network, runs GameManager::UpdateGame and, in the frame in which loading finishes, adds the match's
// nodes (map layer at z-order 1, HUD 3, dice board 4, guide overlay 9; popups go to 5 and notices to 100)
// and starts the rules; then it updates the effects, the board camera and the speech bubbles. Touches (in
// window coordinates, from the engine's touch dispatch) reach the session's rules engine first, and the
// camera and the board only once the match is loaded; the rules find the cell under a touch through the
// camera (Camera::ScreenToWorld) and the board (_GAMEOBJECT_SET::CellAt). It keeps whether a popup is
// open from the "PopUp" codes (open on an even or negative code, closed on a positive odd one).
// A board that cannot be loaded ends the match: the player is told, and OK returns to the lobby.
// GL thread only.
#pragma once

#include "Common/Classes/Game/Scene/GameScenes.h"

class IInGameUI;
class MapLogic;
class MapTileLayer;

class PlayLayer : public engine::Layer {
public:
    static constexpr int kMapZOrder = 1;
    static constexpr int kHudZOrder = 3;
    static constexpr int kDiceZOrder = 4;
    static constexpr int kGuideZOrder = 9;

    static PlayLayer* create();
    ~PlayLayer() override;
    bool init() override;
    void onExit() override;
    void update(float dt) override;

    void ConstructResource();

    void touchesBegan(const engine::TouchSet& touches) override;
    void touchesMoved(const engine::TouchSet& touches) override;
    void touchesEnded(const engine::TouchSet& touches) override;

    bool IsPopUpOpen() const { return m_popUpOpen; }
    bool IsBoardFailureShown() const { return m_boardFailureShown; }

private:
    PlayLayer() = default;
    void onPopUp(engine::Ref* payload);
    void onFailureNotice(engine::Ref* payload);
    void ShowBoardFailure();

    MapTileLayer* m_mapLayer = nullptr;
    bool m_popUpOpen = false;
    bool m_boardFailureShown = false;
};

class PlayScene : public LayerScene<PlayLayer> {
public:
    static PlayScene* create() { return CreateScene(new PlayScene()); }
};
