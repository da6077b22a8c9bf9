/*
 * Builds what a match shows on screen in stages spread over frames, and takes it down again.
 * LoadResources arms the loader, Update waits for the data-ready check, and Next and RunStep then
 * walk the stages, which leave their results in the shared object set as raw pointers. The loader
 * holds a reference on the nodes and the board it puts there, and UnloadResources gives those
 * back. Stage order matters: pieces and dice need the board, and a board failure is the only one
 * that stops the load. Without a data-ready check the loader waits forever; without a match or an
 * object factory, the stages that need them are skipped.
 */
#include "Common/Classes/Game/Scene/GameResourceLoader.h"

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Data/Tables/LobbyTables.h"
#include "Common/Classes/Game/Logic/GameObjectSet.h"
#include "Common/Classes/Game/Logic/Map/MapLogic.h"
#include "Common/Classes/Game/Models/GamePlayers.h"
#include "Common/Classes/Game/Models/PlayerLayer.h"
#include "Common/Classes/Game/Scene/BoardPresentation.h"
#include "Common/Classes/Game/Scene/MapTileLayer.h"
#include "Common/Classes/Game/Scene/MatchSeams.h"
#include "Common/Classes/Game/State/GamePlayingData.h"
#include "Common/Classes/Game/State/MatchRandom.h"
#include "Common/Classes/Game/UI/PopUp/Lobby/LoadingGame.h"
#include "Common/Classes/Manager/EffectManager.h"
#include "Engine/Base/Log.h"
#include "Engine/Platform/FileUtils.h"
#include "Engine/Scene/Director.h"
#include "Engine/Sprites/SpriteFrame.h"
#include "Engine/TileMap/TMXTiledMap.h"

namespace {

const char* const kMatchAtlases[] = {
    "common/Atlas/atlas_avatar01.plist",   "common/Atlas/card_set.plist",
    "common/Atlas/castle_set.plist",       "common/Atlas/char_face_01_set.plist",
    "common/Atlas/char_face_02_set.plist", "common/Atlas/char_face_04_set.plist",
    "common/Atlas/char_set.plist",         "common/Atlas/dice_cup_set.plist",
    "common/Atlas/dice_set.plist",         "common/Atlas/effect_set.plist",
    "common/Atlas/flag_set.plist",         "common/Atlas/guide_set.plist",
    "common/Atlas/InGameUI.plist",         "common/Atlas/popup_battle.plist",
    "common/Atlas/popup_gamble.plist",     "common/Atlas/popup_gameresult.plist",
    "common/Atlas/popup_twobutton.plist",  "common/Atlas/s_ingame_set.plist",
};
const char* const kMapAtlas = "common/Atlas/s_map.plist";
// The atlases the shipped sample layouts draw from.
const char* const kSampleAtlases[] = {
    "common/Atlas/battle_set.plist", "common/Atlas/icon_set.plist",  "common/Atlas/ingame_set.plist",
    "common/Atlas/lobby_set.plist",  "common/Atlas/popup_set.plist",
};

// Half the window left of and below the parent's origin: a 1280 by 720 window gives (-640, -360).
// On a parent whose origin is the middle of the window, this puts the node's origin in the lower
// left corner.
engine::Vec2 ScreenCorner() {
    const engine::Size win = engine::Director::getInstance().getWinSize();
    return engine::Vec2(-win.width / 2.0f, -win.height / 2.0f);
}

// Null when the table is not loaded, so callers test the result before reading it.
const _LORD_DATA* LordRow(int lordId) {
    const auto* lords = DataManager::Instance()->GetTable<LordData>("lord");
    return lords != nullptr ? lords->GetData(lordId) : nullptr;
}

// The object set holds plain pointers, so this reference is what keeps a node alive for it. Each
// call needs its matching release in UnloadResources.
void Retain(engine::Node* node) {
    if (node != nullptr) node->retain();
}

}  // namespace

GameResourceLoader::GameResourceLoader() = default;

GameResourceLoader::~GameResourceLoader() {
    Destroy();
}

void GameResourceLoader::Initialize() {
    m_elapsed = 0.0f;
    m_reconnect = false;
}

std::string GameResourceLoader::RandomLoadingPicture() {
    const auto* images = DataManager::Instance()->GetTable<LoadingImageData>("loadingimage");
    const long rows = images != nullptr ? static_cast<long>(images->GetContainer().size()) : 0;
    if (rows <= 0) {
        engine::logWarning("loading: the \"loadingimage\" table has no rows; no loading picture");
        return std::string();
    }
    // The remainder is 0-based and the rows are 1-based: with 5 rows, a draw of 12 gives 2 and so
    // row 3. Each pick uses up one number of the match random source; an empty table returns
    // earlier and uses none.
    const _LOADINGIMAGE_DATA* row = images->GetData(static_cast<int>(MatchRandom::Lrand48() % rows) + 1);
    return row != nullptr ? row->file : std::string();
}

// A page factory that is set has the last word: if it returns null there is no page, and the
// standard one is not tried.
engine::Node* GameResourceLoader::MakeLoadingPage(engine::Node* parent) {
    if (m_pageFactory) return m_pageFactory(parent);
    LoadingGame* page = LoadingGame::Load(parent);
    if (page == nullptr) return nullptr;
    page->SetPopUp();
    return page;
}

void GameResourceLoader::LoadResources(engine::Node* parent, _GAMEOBJECT_SET* objects, int gameId,
                                       int option) {
    m_parent = parent;
    m_gameId = gameId;
    m_option = option;
    if (parent != nullptr) {
        // A page left from an earlier load goes first, so that two are never stacked. With a null
        // parent this block is skipped and the load runs without a new page.
        RemoveLoadingPage();
        engine::Node* page = MakeLoadingPage(parent);
        if (page != nullptr) {
            engine::safeAssign(m_loadingPage, page);
            page->setPosition(ScreenCorner());
            parent->addChild(page);
        }
    }
    m_objects = objects;
    m_step = 0;
    m_state = STATE_WAITING;
}

bool GameResourceLoader::Next() {
    if (m_step == kNoStep) return false;
    // From 5 this gives 6 and true; from 6 it gives 7 and false. The test above then holds the
    // counter at 7 however many frames the loader still waits for the minimum time.
    ++m_step;
    return m_step <= kLastStep;
}

void GameResourceLoader::Update(float dt) {
    // Counts in every state, so the wait for the match data is part of the page's minimum time.
    m_elapsed += dt;
    // The finished state is dropped at the start of the next update, so a caller that looks once
    // after each update sees it exactly once.
    if (m_state == STATE_FINISHED) m_state = STATE_IDLE;
    if (m_state == STATE_IDLE || m_state == STATE_FAILED) return;
    if (m_state == STATE_WAITING) {
        if (m_dataReady && m_dataReady()) m_state = STATE_LOADING;
        return;
    }
    if (Next()) {
        RunStep(m_step);
        return;
    }
    // Reached only when the steps are used up. If they end at 2 seconds, the loader keeps coming
    // back here until the total passes 6; a reconnect goes straight on.
    if (!m_reconnect && m_elapsed <= LOADINGPAGE_MIN_VISIBLE_TIME) return;
    RemoveLoadingPage();
    m_state = STATE_FINISHED;
    m_objects = nullptr;
}

void GameResourceLoader::RunStep(int step) {
    // Without a set the steps still count up but build nothing.
    if (m_objects == nullptr) return;
    switch (step) {
        case 1:
            PreLoadTextures();
            break;
        case 2:
            LoadGuide();
            break;
        case 3:
            LoadHud();
            break;
        case 4:
            if (!LoadBoard()) {
                // Update returns early in this state, so the later steps never run and the loading
                // page stays up. What the board step already stored remains in the set for
                // UnloadResources.
                m_state = STATE_FAILED;
                m_step = kNoStep;
            }
            break;
        case 5:
            LoadPieces();
            break;
        case 6:
            LoadDice();
            break;
        default:
            break;
    }
}

std::vector<std::string> GameResourceLoader::AtlasList(const GamePlayingData& match) {
    std::vector<std::string> list(std::begin(kMatchAtlases), std::end(kMatchAtlases));
    for (const auto& entry : match.GetPlayerDataMap()) {
        const _LORD_DATA* lord = LordRow(entry.second.GetLordData().GetLordID());
        // A lord without a row adds nothing, and two players with the same lord put the same atlas
        // in the list twice.
        if (lord != nullptr) list.push_back("common/Atlas/s_avatar_" + lord->resourceName + ".plist");
    }
    list.push_back(kMapAtlas);
    list.insert(list.end(), std::begin(kSampleAtlases), std::end(kSampleAtlases));
    return list;
}

const std::vector<std::string>& GameResourceLoader::InterfaceAtlases() {
    static const std::vector<std::string> atlases = {
        "common/Atlas/popup_set.plist", "common/Atlas/lobby_set.plist", "common/Atlas/icon_set.plist",
        "common/Atlas/card_set.plist",  "common/Atlas/dice_set.plist",
    };
    return atlases;
}

void GameResourceLoader::LoadInterfaceAtlases() {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::getInstance();
    for (const std::string& atlas : InterfaceAtlases())
        if (files.isFileExist(atlas)) frames.addSpriteFramesWithFile(atlas);
}

void GameResourceLoader::PreLoadTextures() {
    if (m_match == nullptr) return;
    engine::FileUtils& files = engine::FileUtils::getInstance();
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::getInstance();
    int missing = 0;
    for (const std::string& atlas : AtlasList(*m_match)) {
        if (!files.isFileExist(atlas)) {
            ++missing;
            continue;
        }
        frames.addSpriteFramesWithFile(atlas);
    }
    if (missing > 0) engine::log("loading: %d of the match atlases are not in this asset set", missing);
}

void GameResourceLoader::LoadGuide() {
    engine::Node* guide = m_factory != nullptr ? m_factory->LoadGuide(m_parent) : nullptr;
    if (guide == nullptr) return;
    guide->setPosition(ScreenCorner());
    Retain(guide);
    m_objects->alertGuideUI = guide;
    // The banner is stored without a reference of its own, so UnloadResources only clears the
    // pointer.
    m_objects->alertGuide = m_factory->GetGuideBanner();
}

void GameResourceLoader::LoadHud() {
    IInGameUI* hud = m_factory != nullptr ? m_factory->LoadHud(m_parent) : nullptr;
    if (hud == nullptr) return;
    // The reference is taken on the HUD's node and given back through GetNode again at unload, so
    // a HUD without a node is not stored, and GetNode must keep returning the same node.
    if (hud->GetNode() == nullptr) {
        engine::logWarning("loading: the HUD has no node; the match plays without it");
        return;
    }
    if (m_match != nullptr) hud->setPlayer(*m_match);
    hud->GetNode()->setPosition(ScreenCorner());
    Retain(hud->GetNode());
    m_objects->inGameUI = hud;
}

bool GameResourceLoader::LoadBoard() {
    MapTileLayer* layer = MapTileLayer::create();
    if (layer == nullptr) return false;
    Retain(layer);
    // Stored before the map data is read, so that a failure further down still leaves the layer
    // where UnloadResources finds it. The board below is stored early for the same reason.
    m_objects->mapLayer = layer;
    EffectManager::Instance()->SetWorldLayer(layer);
    if (!layer->LoadData(m_gameId)) return false;
    engine::TMXTiledMap* map = layer->getTileMap();
    // Made before the board, which is handed a plain pointer to it or to the wrapper around it.
    // Both must therefore outlive the board.
    m_presentation = std::make_unique<BoardPresentation>(map);
    IBoardPresentation* presentation = m_presentation->Get();
    if (m_factory != nullptr) {
        m_wrappedPresentation = m_factory->WrapBoardPresentation(presentation);
        if (m_wrappedPresentation) presentation = m_wrappedPresentation.get();
    }
    MapLogic* board = MapLogic::create(layer->getGameId(), m_option, &m_boardTables, presentation);
    if (board == nullptr) return false;
    Retain(board);
    m_objects->mapLogic = board;
    if (!board->initializeTileMap(map)) return false;
    return true;
}

void GameResourceLoader::LoadPieces() {
    MapLogic* board = m_objects->mapLogic;
    if (m_match == nullptr || board == nullptr) return;
    m_pieces = GamePlayers::create();
    m_pieces->Clear();
    m_pieces->SetMatch(&m_piecesMatch);
    m_piecesBoard = std::make_unique<MapLogicPiecesBoard>(board);
    m_pieces->SetBoard(m_piecesBoard.get());
    auto* layer = dynamic_cast<MapTileLayer*>(m_objects->mapLayer);
    // A missing piece is logged but does not stop the load, so later code must accept a null from
    // GetPlayer.
    if (!m_pieces->LoadPlayers(*m_match, layer != nullptr ? layer->getTileMap() : nullptr, m_localUserId,
                               board->getStartCell())) {
        engine::logError("loading: not every player of game %d has a piece", m_gameId);
    }
    // Each seat's first move leaves the start away from its seat's previous cell ("player<n>prev", seat n
    // by colour); without one a piece stood on no cell before and would leave the start either way.
    const std::vector<engine::Vec2>& previous = board->getPlayerPrevCells();
    for (const auto& entry : m_match->GetPlayerDataMap()) {
        PlayerLayer* piece = m_pieces->GetPlayer(entry.first);
        const int seat = entry.second.GetColor();
        // The seat indexes the list of previous cells: with 2 cells, seats 0 and 1 are looked up
        // and seat 2 is skipped.
        if (piece == nullptr || seat < 0 || seat >= static_cast<int>(previous.size())) continue;
        if (!MapLogic::IsNoCell(previous[static_cast<std::size_t>(seat)]))
            piece->SetPrevTileCoord(previous[static_cast<std::size_t>(seat)]);
    }
    board->setVolcanoListener(m_pieces.get());
    m_objects->gamePlayers = m_pieces.get();
    if (m_factory != nullptr) m_factory->OnPiecesLoaded(*m_pieces);
}

void GameResourceLoader::LoadDice() {
    if (m_factory == nullptr || m_objects->mapLogic == nullptr) return;
    IDiceBoard* dice =
        m_factory->LoadDiceBoard(m_parent, m_objects->mapLayer, m_objects->mapLogic->getDicePosition());
    if (dice == nullptr) return;
    engine::Node* node = dice->GetNode();
    if (node == nullptr) {
        engine::logWarning("loading: the dice board has no node; the match plays without it");
        return;
    }
    node->setPosition(ScreenCorner());
    // The dice board starts hidden; nothing in the loader shows it again.
    node->setVisible(false);
    Retain(node);
    m_objects->diceBoard = dice;
}

void GameResourceLoader::UnloadResources(_GAMEOBJECT_SET* objects) {
    if (objects == nullptr) return;
    // The board holds a plain pointer to the pieces, so it is cut before they are dropped. The
    // pieces in turn point to their board adapter, which is why they are reset before it.
    if (objects->mapLogic != nullptr) objects->mapLogic->setVolcanoListener(nullptr);
    if (m_pieces) m_pieces->Clear();
    objects->gamePlayers = nullptr;
    m_pieces.reset();
    m_piecesBoard.reset();
    engine::safeRelease(objects->mapLogic);
    engine::safeRelease(objects->mapLayer);
    if (objects->inGameUI != nullptr) {
        engine::Node* hud = objects->inGameUI->GetNode();
        // Cleared before the release, since that may destroy the HUD and the set must not point at
        // it afterwards.
        objects->inGameUI = nullptr;
        if (hud != nullptr) hud->release();
    }
    objects->alertGuide = nullptr;
    engine::safeRelease(objects->alertGuideUI);
    if (objects->diceBoard != nullptr) {
        engine::Node* dice = objects->diceBoard->GetNode();
        objects->diceBoard = nullptr;
        if (dice != nullptr) dice->release();
    }
    // The board went first; the wrapper before what it wraps.
    m_wrappedPresentation.reset();
    m_presentation.reset();
}

// Touches neither the loading page nor the loaded objects; it only forgets the set. Those objects
// need UnloadResources, which takes the set as an argument and so works before or after this call.
void GameResourceLoader::Clear() {
    m_state = STATE_IDLE;
    m_step = kNoStep;
    m_elapsed = 0.0f;
    m_reconnect = false;
    m_objects = nullptr;
}

void GameResourceLoader::RemoveLoadingPage() {
    if (m_loadingPage == nullptr) return;
    // The loader's own reference keeps the page valid while its parent lets go of it, so the
    // release comes second.
    m_loadingPage->removeFromParentAndCleanup(true);
    engine::safeRelease(m_loadingPage);
}

void GameResourceLoader::Destroy() {
    // Gives up only the loader's reference; a page still attached to a parent stays there.
    // RemoveLoadingPage is the call that takes it off the screen.
    engine::safeRelease(m_loadingPage);
}
