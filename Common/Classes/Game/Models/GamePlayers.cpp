/*
 * Holds one retained piece per player index and turns match events into calls on those pieces.
 * LoadPlayers creates them, MoveBy starts a move, Update advances them each frame, and MoveEnd
 * spreads out the pieces on the cells that were left and reached. The map is the owner of record
 * and m_list mirrors it for the frame loop, so both must change together. The match supplies the
 * current player and turn order, the board the offsets within a cell; either may be null.
 */
#include "Common/Classes/Game/Models/GamePlayers.h"

#include <algorithm>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Game/Models/PlayerLayer.h"
#include "Common/Classes/Game/Models/TargetFlag.h"
#include "Common/Classes/Game/State/GamePlayingData.h"
#include "Common/Classes/Util/TileMapGeometry.h"
#include "Engine/Base/Log.h"
#include "Engine/Scene/Node.h"

using engine::Vec2;

const Vec2 GamePlayers::kNoCell(-10000.0f, -10000.0f);

std::shared_ptr<GamePlayers> GamePlayers::create() {
    return std::make_shared<GamePlayers>();
}

GamePlayers::~GamePlayers() {
    Clear();
}

PlayerLayer* GamePlayers::CreatePlayer(int grade) {
    switch (grade) {
        case 4:
            return PlayerLayerWithAfterImage::create();
        case 5:
            return PlayerLayerMoveJump::create();
        default:
            return PlayerLayer::create();
    }
}

// The fallback of 0 lands in CreatePlayer's default case, so a missing table or row still gives
// the player a plain piece.
int GamePlayers::LordGrade(int lordId) {
    const auto* table = DataManager::Instance()->GetTable<LordData>("lord");
    const _LORD_DATA* row = table != nullptr ? table->GetData(lordId) : nullptr;
    if (row == nullptr) {
        engine::logWarning("pieces: no lord %d, plain piece", lordId);
        return 0;
    }
    return row->grade;
}

// Reaches the pieces that exist now; addPlayer passes the stored match to later ones, so this may
// be called before or after loading.
void GamePlayers::SetMatch(const IPiecesMatch* match) {
    m_match = match;
    for (auto& entry : m_players)
        entry.second->SetMatch(match);
}

bool GamePlayers::LoadPlayers(const GamePlayingData& match, engine::Node* mapNode, int localPlayerIndex,
                              const Vec2& startTile) {
    bool all = true;
    for (const auto& entry : match.GetPlayerDataMap()) {
        const GamePlayerData& record = entry.second;
        PlayerLayer* piece = CreatePlayer(LordGrade(record.GetLordData().GetLordID()));
        // A piece that fails to initialise is simply dropped: it is autoreleased and was never
        // retained here, so it needs no release.
        if (piece == nullptr || !piece->initWithData(record, mapNode)) {
            engine::logError("pieces: no piece for player %d", entry.first);
            all = false;
            continue;
        }
        piece->SetIsLocal(entry.first == localPlayerIndex);
        addPlayer(entry.first, piece);
        // This order is only a starting value, since Update sets a new one every frame. Without a
        // map node the piece stays parentless.
        if (mapNode != nullptr) mapNode->addChild(piece, getZOrderFromCoord(startTile));
    }
    SetVisible(false);
    GoToStartTileCoord(startTile);
    return all;
}

void GamePlayers::addPlayer(int index, PlayerLayer* piece) {
    if (piece == nullptr) return;
    // Retained before the old entry is released, so adding the same piece again under its index
    // cannot destroy it halfway.
    piece->retain();
    auto it = m_players.find(index);
    if (it != m_players.end()) {
        if (m_mover == it->second) m_mover = nullptr;
        // The old piece loses its owner before the new one gets it. If both are the same piece,
        // the later setOwner(this) still wins.
        it->second->setOwner(nullptr);
        it->second->release();
        it->second = piece;
    } else {
        m_players.emplace(index, piece);
    }
    // Rebuilt whole from the map, which keeps the list in player-index order.
    m_list.assign(m_players.begin(), m_players.end());
    piece->setOwner(this);
    piece->SetMatch(m_match);
}

void GamePlayers::Clear() {
    std::map<int, PlayerLayer*> players;
    // The members are emptied first, so anything that calls back during the releases finds no
    // pieces.
    players.swap(m_players);
    m_list.clear();
    for (auto& entry : players) {
        // A piece can outlive this object while its parent node holds it, so its pointer back here
        // must be cleared.
        entry.second->setOwner(nullptr);
        entry.second->release();
    }
    m_mover = nullptr;
    m_eventMovedPlayer = 0;
}

PlayerLayer* GamePlayers::GetPlayer(int index) const {
    const auto it = m_players.find(index);
    return it != m_players.end() ? it->second : nullptr;
}

// The logging lookup behind the requests. GetPlayer is the silent one, for callers to whom a
// missing piece is a normal answer.
PlayerLayer* GamePlayers::Find(int index, const char* request) const {
    PlayerLayer* piece = GetPlayer(index);
    if (piece == nullptr) engine::logWarning("pieces: %s for player %d, who has no piece", request, index);
    return piece;
}

int GamePlayers::GetStatus(int index) const {
    const PlayerLayer* piece = GetPlayer(index);
    return piece != nullptr ? piece->GetStatus() : -1;
}

void GamePlayers::SetVisible(bool visible) {
    for (auto& entry : m_players)
        entry.second->setVisible(visible);
}

void GamePlayers::GoToStartTileCoord(const Vec2& tile) {
    for (auto& entry : m_players)
        entry.second->SetTileCoord(tile);
}

void GamePlayers::GoToStartTileCoord(const Vec2& ownTile, const Vec2& otherTile) {
    for (auto& entry : m_players)
        entry.second->SetTileCoord(entry.second->IsLocal() ? ownTile : otherTile);
}

void GamePlayers::GoToStartPosition(const Vec2& point) {
    for (auto& entry : m_players)
        entry.second->setPosition(point);
}

// Picks the mover first, then starts the walk. A non-zero event index replaces the current
// player's piece; if that player has no piece, the mover ends up null and nothing moves.
void GamePlayers::MoveBy(const std::vector<Vec2>& cells, int lastCellDirection, int eventPlayerIndex) {
    const int current = m_match != nullptr ? m_match->GetCurrentPlayerIndex() : 0;
    m_mover = GetPlayer(current);
    bool isEvent = false;
    if (eventPlayerIndex != 0) {
        m_mover = Find(eventPlayerIndex, "event move");
        if (m_mover == nullptr) return;
        // Set only once the piece is found, and before its move starts, because Update uses this
        // index to choose JumpUpdate over the normal walk.
        m_eventMovedPlayer = eventPlayerIndex;
        isEvent = true;
    } else if (m_mover == nullptr) {
        engine::logWarning("pieces: move for the current player %d, who has no piece", current);
        return;
    }
    m_mover->MoveBy(cells, lastCellDirection, isEvent);
}

// The arrival cell gained a piece and the departure cell lost one, so both need new offsets.
// Clearing the event index returns Update to the normal walk for every piece.
void GamePlayers::MoveEnd(PlayerLayer* piece) {
    if (piece == nullptr) return;
    RefreshPlayerOrder(piece->GetTileCoord());
    RefreshPlayerOrder(piece->GetMoveStartTileCoord());
    m_eventMovedPlayer = 0;
}

// Example: turn order 3, 1, 2 with current player 1 visits 1, 2, 3. If players 1 and 3 stand on
// the tile, the count is 2, player 1 takes place 1 and player 3 place 2.
void GamePlayers::RefreshPlayerOrder(const Vec2& tile, bool) {
    if (m_match == nullptr) return;
    const int current = m_match->GetCurrentPlayerIndex();
    const std::vector<int> order = m_match->GetTurnOrder();
    const auto start = std::find(order.begin(), order.end(), current);
    // With no current player, or one outside the turn order, positions stay as they are. Passing
    // this test also means the order is not empty, so the modulo below never divides by zero.
    if (current == 0 || start == order.end()) return;
    // Once round the turn order from the current player.
    std::vector<PlayerLayer*> here;
    const std::size_t first = static_cast<std::size_t>(start - order.begin());
    for (std::size_t k = 0; k < order.size(); ++k) {
        PlayerLayer* piece = GetPlayer(order[(first + k) % order.size()]);
        if (piece != nullptr && piece->GetTileCoord() == tile) here.push_back(piece);
    }
    const int count = static_cast<int>(here.size());
    for (int j = 0; j < count; ++j) {
        PlayerLayer* piece = here[static_cast<std::size_t>(j)];
        // Places count from 1. Without a board the offset is zero and the pieces share the tile's
        // own position.
        const Vec2 offset = m_board != nullptr ? m_board->CharOffset(count, j + 1, tile) : Vec2();
        piece->setPosition(tilePosFromTileCoord(piece->GetTileCoord()) + offset);
    }
}

bool GamePlayers::tagCompareZOrder(const PlayerLayer* a, const PlayerLayer* b) {
    return a->getPosition().y > b->getPosition().y;
}

// Works in two passes: all pieces advance first, then the drawing order is computed from their new
// positions.
void GamePlayers::Update(float dt) {
    // Over a snapshot: a piece's update may refresh the others. The vectors are taken out of their
    // members for the call, so an update that comes back here gets vectors of its own. The pieces are
    // read from the list kept beside the map (the same pieces in the same order), not from the map.
    std::vector<std::pair<int, PlayerLayer*>> pieces = std::move(m_snapshotRoom);
    pieces.assign(m_list.begin(), m_list.end());
    for (auto& entry : pieces) {
        if (m_eventMovedPlayer != 0 && entry.first == m_eventMovedPlayer)
            entry.second->JumpUpdate(dt);
        else
            entry.second->Update(dt);
    }
    // Handing the vector back keeps its capacity for the next frame.
    m_snapshotRoom = std::move(pieces);

    std::vector<PlayerLayer*> order = std::move(m_orderRoom);
    order.clear();
    for (const auto& entry : m_list)
        order.push_back(entry.second);
    SortDrawingOrder(order);
    int k = 1;
    for (PlayerLayer* piece : order) {
        // The tile gives the base depth and the rank k separates pieces on it. Example: two pieces
        // on a tile of order 20 get 21 for the higher on screen and 22 for the lower, which is
        // drawn in front.
        int z = getZOrderFromCoord(piece->GetTileCoord()) + k;
        // Between two cells the larger order counts, so the piece is not drawn behind either
        // tile's depth. Example: from 20 to 30 with k = 2 gives max(22, 32) = 32.
        if (piece->GetStatus() == PlayerLayer::Status::Moving)
            z = std::max(getZOrderFromCoord(piece->GetStepFromTile()) + k,
                         getZOrderFromCoord(piece->GetStepToTile()) + k);
        if (piece->getParent() != nullptr)
            piece->getParent()->reorderChild(piece, z);
        else
            piece->setZOrder(z);
        ++k;
    }
    m_orderRoom = std::move(order);
}

void GamePlayers::SortDrawingOrder(std::vector<PlayerLayer*>& order) {
    // A stable insertion sort: a handful of pieces, sorted in place without a buffer; pieces at the
    // same height keep their order by player index. (tagCompareZOrder's test, read in place.)
    for (std::size_t i = 1; i < order.size(); ++i) {
        PlayerLayer* piece = order[i];
        const float y = piece->getPosition().y;
        std::size_t j = i;
        // The strict comparison is what keeps equal heights in order. Example: A at 50, B at 80, C
        // at 80 becomes B, C, A, as C passes A but stops at B.
        for (; j > 0 && y > order[j - 1]->getPosition().y; --j)
            order[j] = order[j - 1];
        order[j] = piece;
    }
}

// A moving piece already answers with its destination; getCurCellTileCoord gives the cell it is on
// even during a move.
Vec2 GamePlayers::getTileCoord(int index) const {
    const PlayerLayer* piece = Find(index, "tile");
    if (piece == nullptr) return kNoCell;
    return piece->GetStatus() == PlayerLayer::Status::Moving ? GetTargetPos(index) : piece->GetTileCoord();
}

Vec2 GamePlayers::getCurCellTileCoord(int index) const {
    const PlayerLayer* piece = Find(index, "current tile");
    return piece != nullptr ? piece->GetTileCoord() : kNoCell;
}

Vec2 GamePlayers::getPrevTileCoord(int index) const {
    const PlayerLayer* piece = Find(index, "previous tile");
    return piece != nullptr ? piece->GetPrevTileCoord() : kNoCell;
}

// A missing piece gives the zero vector here, not kNoCell, so the result alone does not tell it
// from a piece at the origin.
Vec2 GamePlayers::getPosition(int index) const {
    const PlayerLayer* piece = Find(index, "position");
    return piece != nullptr ? piece->getPosition() : Vec2();
}

// Returns a tile, not a screen point. Without a flag it falls back to the last cell of the path,
// and with an empty path to the cell the piece stands on.
Vec2 GamePlayers::GetTargetPos(int index) const {
    const PlayerLayer* piece = Find(index, "destination");
    if (piece == nullptr) return kNoCell;
    const TargetFlag* flag = piece->GetTargetFlag();
    if (flag == nullptr)
        return piece->GetTilePath().empty() ? piece->GetTileCoord() : piece->GetTilePath().back();
    return tilePosFromLocation(flag->getPosition());
}

// Matches the stored tile exactly, so a piece in mid-move counts for the tile it currently
// reports, not for its destination.
void GamePlayers::SetTransparencyOnTileCoord(const Vec2& tile, bool on) {
    for (auto& entry : m_players)
        if (entry.second->GetTileCoord() == tile) entry.second->SetTransparency(on);
}

// The forwards from here on share one pattern: look the piece up, log and do nothing if there is
// none, otherwise pass the call on. The quoted text is used only in that log line.
void GamePlayers::ReadyPlayer(int index) {
    if (PlayerLayer* piece = Find(index, "ready")) piece->Ready();
}

void GamePlayers::WaitingDicePlayer(int index) {
    if (PlayerLayer* piece = Find(index, "waiting for the dice")) piece->WaitingDice();
}

void GamePlayers::WaitingCasinoPlayer(int index) {
    if (PlayerLayer* piece = Find(index, "waiting for the casino")) piece->WaitingCasino();
}

void GamePlayers::HappyPlayer(int index) {
    if (PlayerLayer* piece = Find(index, "happy")) piece->Happy();
}

void GamePlayers::SadPlayer(int index) {
    if (PlayerLayer* piece = Find(index, "sad")) piece->Sad();
}

void GamePlayers::ExplodePlayer(int index) {
    if (PlayerLayer* piece = Find(index, "explosion")) piece->Explode();
}

void GamePlayers::PoisonPlayer(int index) {
    if (PlayerLayer* piece = Find(index, "poison")) piece->Poison();
}

void GamePlayers::GiveUpPlayer(int index) {
    if (PlayerLayer* piece = Find(index, "give up")) piece->GiveUp();
}

void GamePlayers::TakeCasino(int index, int amount) {
    if (PlayerLayer* piece = Find(index, "casino")) piece->TakeCasino(amount);
}

void GamePlayers::TakePoisonCenterPlayer(int index, int value) {
    if (PlayerLayer* piece = Find(index, "poison centre")) piece->TakePoisonCenter(value);
}

void GamePlayers::TakeRecoveryCenterPlayer(int index, int value) {
    if (PlayerLayer* piece = Find(index, "recovery centre")) piece->TakeRecoveryCenter(value);
}

void GamePlayers::TakeLibraryPlayer(int index, int kind1, int value1, int extra1, int kind2, int value2,
                                    int extra2) {
    if (PlayerLayer* piece = Find(index, "library"))
        piece->TakeLibrary(kind1, value1, extra1, kind2, value2, extra2);
}

void GamePlayers::ActiveArtifice(int index, int artifice) {
    if (PlayerLayer* piece = Find(index, "artifice")) piece->ActiveArtifice(artifice);
}

void GamePlayers::ShowEmoticon(int index, int n) {
    if (PlayerLayer* piece = Find(index, "emoticon")) piece->ShowEmoticon(n);
}

void GamePlayers::HideEmoticon(int index) {
    if (PlayerLayer* piece = Find(index, "emoticon")) piece->HideEmoticon();
}

void GamePlayers::Speak(int index, const std::string& text, float duration, float delay) {
    if (PlayerLayer* piece = Find(index, "speech")) piece->Speak(text, duration, delay);
}

void GamePlayers::Speak(int index, const std::string& text, int seconds, float delay) {
    // The cast selects the float overload; passing the int on unchanged would make this function
    // call itself without end.
    Speak(index, text, static_cast<float>(seconds), delay);
}

void GamePlayers::TurnEnd(int index) {
    if (PlayerLayer* piece = Find(index, "turn end")) piece->TurnEnd();
}

void GamePlayers::TurnFinish(int index) {
    if (PlayerLayer* piece = Find(index, "turn finish")) piece->TurnFinish();
}

void GamePlayers::SetIsMatengPassive(int index, bool on) {
    if (PlayerLayer* piece = Find(index, "footprints")) piece->SetIsMatengPassive(on);
}

// Silent lookup: false means either that the flag is off or that the player has no piece.
bool GamePlayers::GetIsMatengPassive(int index) const {
    const PlayerLayer* piece = GetPlayer(index);
    return piece != nullptr && piece->GetIsMatengPassive();
}

void GamePlayers::PrepareForArrival(int index) {
    PlayerLayer* piece = Find(index, "arrival");
    if (piece == nullptr) return;
    piece->SetIsFirstCell(false);
    piece->SetIsCellActionStart(true);
}

// Either output pointer may be null when the caller does not need that cell. On false, neither
// output is written.
bool GamePlayers::GetCells(int player, Vec2* cell, Vec2* previous) const {
    const PlayerLayer* piece = GetPlayer(player);
    if (piece == nullptr) return false;
    if (cell != nullptr) *cell = piece->GetTileCoord();
    if (previous != nullptr) *previous = piece->GetPrevTileCoord();
    return true;
}

// Zero stands for no match, the same value RefreshPlayerOrder treats as no current player.
int GamePlayers::CurrentPlayerIndex() const {
    return m_match != nullptr ? m_match->GetCurrentPlayerIndex() : 0;
}

void GamePlayers::RunHudVolcano() {
    // Calling an empty std::function throws, so an unset hook has to be skipped.
    if (m_hudVolcano) m_hudVolcano();
}
