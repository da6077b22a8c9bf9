// The staged loader of a match: shows the game loading page, then builds the match's presentation
// objects one step per frame (atlases, guide overlay, HUD, board, pieces, dice), keeps the loading page
// at least LOADINGPAGE_MIN_VISIBLE_TIME seconds (not on a reconnect), and reports "finished" for exactly
// one frame.
//
// States: 0 waiting for the game data, 1 loading steps, 2 finished (one frame), 3 idle, 4 failed (the
// board could not be loaded; the match cannot go on). Steps 1-6, 0 before the first, 7 none.
// GL thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Common/Classes/Game/Logic/Map/DataBoardTables.h"
#include "Common/Classes/Game/Models/MapLogicPiecesBoard.h"
#include "Common/Classes/Game/Models/PiecesSeams.h"

namespace engine {
class Node;
}
class BoardPresentation;
class GamePlayers;
class IBoardPresentation;
class GamePlayingData;
class IMatchObjectFactory;
struct _GAMEOBJECT_SET;

class GameResourceLoader {
public:
    static constexpr float LOADINGPAGE_MIN_VISIBLE_TIME = 6.0f;
    enum State { STATE_WAITING = 0, STATE_LOADING = 1, STATE_FINISHED = 2, STATE_IDLE = 3, STATE_FAILED = 4 };
    static constexpr int kNoStep = 7;
    static constexpr int kLastStep = 6;
    static constexpr int kDiceZOrder = 100;

    // Makes the loading page for a parent (autoreleased), or null for none.
    using LoadingPageFactory = std::function<engine::Node*(engine::Node* parent)>;

    GameResourceLoader();
    virtual ~GameResourceLoader();
    GameResourceLoader(const GameResourceLoader&) = delete;
    GameResourceLoader& operator=(const GameResourceLoader&) = delete;

    // Elapsed 0, reconnect off.
    void Initialize();
    // Stores the parent, the set and the ids; with a parent, shows the loading page on it. Step 0,
    // state 0.
    void LoadResources(engine::Node* parent, _GAMEOBJECT_SET* objects, int gameId, int option);
    void SetLoading(bool reconnect) { m_reconnect = reconnect; }
    // One frame: see the state list above.
    void Update(float dt);
    // False at step 7; otherwise the next step, true while it is 6 or less.
    bool Next();
    // Clears and drops the pieces, releases the board, the map layer, the HUD, the guide and the dice
    // board, and drops the board's presentation. The object factory's part of the presentation (its
    // wrapper, its guide banner, its hooks on the pieces) goes with them.
    void UnloadResources(_GAMEOBJECT_SET* objects);
    // State 3, step 7, elapsed 0, reconnect off.
    void Clear();
    // Releases the loading page.
    void Destroy();
    // Step 1: the atlases of the match.
    void PreLoadTextures();

    // What step 1 loads, in order: the match atlases, the lords' avatar atlases (by player index), the
    // map atlas, then the sample set's atlases.
    static std::vector<std::string> AtlasList(const GamePlayingData& match);
    // The atlases of the screens outside a match (the notice dialog and the popups' panels and buttons,
    // the lobby, its icons and cards, the dice): the scene change loads them after it purges the caches,
    // and the application before its first scene. The ones this asset set lacks are skipped.
    static const std::vector<std::string>& InterfaceAtlases();
    static void LoadInterfaceAtlases();
    // A random "loadingimage" picture (a 1-based row drawn through the match random source); "" when the
    // table has no rows.
    static std::string RandomLoadingPicture();

    // Where the session's parts come from (not owned). The data-ready check is the session's flag.
    void SetObjectFactory(IMatchObjectFactory* factory) { m_factory = factory; }
    void SetDataReadyCheck(std::function<bool()> ready) { m_dataReady = std::move(ready); }
    void SetMatch(const GamePlayingData* match, int localUserId) {
        m_match = match;
        m_localUserId = localUserId;
    }
    // The loading page maker (empty: the match loading page with its picture and tip).
    void SetLoadingPageFactory(LoadingPageFactory factory) { m_pageFactory = std::move(factory); }

    int GetState() const { return m_state; }
    int GetStep() const { return m_step; }
    bool IsFinished() const { return m_state == STATE_FINISHED; }
    bool HasFailed() const { return m_state == STATE_FAILED; }
    float GetElapsed() const { return m_elapsed; }
    bool IsReconnect() const { return m_reconnect; }
    engine::Node* GetLoadingPage() const { return m_loadingPage; }
    int GetGameId() const { return m_gameId; }
    int GetOption() const { return m_option; }
    BoardPresentation* GetBoardPresentation() const { return m_presentation.get(); }
    // The pieces of the match (made in step 5); null before and after.
    GamePlayers* GetPieces() const { return m_pieces.get(); }
    // Removes the loading page from its parent and releases it.
    void RemoveLoadingPage();

private:
    void RunStep(int step);
    void LoadGuide();
    void LoadHud();
    bool LoadBoard();
    void LoadPieces();
    void LoadDice();
    engine::Node* MakeLoadingPage(engine::Node* parent);

    int m_state = STATE_IDLE;
    int m_step = kNoStep;
    int m_gameId = 0;
    int m_option = -1;
    _GAMEOBJECT_SET* m_objects = nullptr;
    engine::Node* m_parent = nullptr;
    float m_elapsed = 0.0f;
    bool m_reconnect = false;
    engine::Node* m_loadingPage = nullptr;  // retained

    IMatchObjectFactory* m_factory = nullptr;
    std::function<bool()> m_dataReady;
    const GamePlayingData* m_match = nullptr;
    int m_localUserId = 0;
    LoadingPageFactory m_pageFactory;
    DataBoardTables m_boardTables;
    std::unique_ptr<BoardPresentation> m_presentation;
    // The object factory's presentation over m_presentation (what the board is given when there is one).
    std::unique_ptr<IBoardPresentation> m_wrappedPresentation;
    std::shared_ptr<GamePlayers> m_pieces;
    PlayingDataPiecesMatch m_piecesMatch{[this]() { return m_match; }};
    std::unique_ptr<MapLogicPiecesBoard> m_piecesBoard;
};
