#include "Common/Classes/Game/Logic/Artifice/WarpArtifice.h"

#include <algorithm>

#include "Common/Classes/Game/Communication/GameCommunicator.h"
#include "Common/Classes/Game/Logic/Artifice/ArtificeTables.h"
#include "Common/Classes/Game/Logic/GameObjectSet.h"
#include "Engine/Base/Log.h"

void WarpArtifice::Clear() {
    SupportArtifice::Clear();
    ReleaseCountDownUI();
    m_local = false;
    m_touch.Reset();
    m_nextArtifice = 0;
    m_path.clear();
    m_reach.clear();
    m_pieceCell = MapLogic::kNoCell;
    m_chosen = false;
}

void WarpArtifice::Update(float dt) {
    if (GetState() == kIdle) return;
    Artifice::Update(dt);
    m_countDown.Update(dt);
}

int WarpArtifice::WaitAction(bool local) {
    m_local = local;
    SetState(kWaiting);
    m_chosen = false;
    const IGamePieces& pieces = Objects().Pieces();
    m_pieceCell = pieces.getTileCoord(GetUser());
    m_reach.clear();
    if (Board() != nullptr && !MapLogic::IsNoCell(m_pieceCell)) {
        // One walk decides both what is shown and what is accepted.
        m_reach = Board()->movePath(m_pieceCell, pieces.getPrevTileCoord(GetUser()), kMaxSteps);
        for (const engine::Vec2& cell : m_reach) {
            if (cell != m_pieceCell) Board()->viewWarpCellEffectByPoint(cell);
        }
    }
    if (local) {
        SetCountDownUI(kCountDownSeconds);
        Objects().Guide().Show(Tables().GetText(kGuideKey));
    }
    return 1;
}

void WarpArtifice::TouchesBegan(const engine::TouchSet& touches) {
    m_touch.Began(touches);
}

void WarpArtifice::TouchesMoved(const engine::TouchSet& touches) {
    m_touch.Moved(touches);
}

void WarpArtifice::TouchesEnded(const engine::TouchSet& touches) {
    if (GetState() != kWaiting || !m_local || m_chosen) return;
    if (m_touch.EndedAsDrag(touches)) return;
    const engine::Vec2 cell = BoardTouch::CellUnder(touches, Objects());
    if (MapLogic::IsNoCell(cell) || cell == m_pieceCell || Board() == nullptr) return;
    if (std::find(m_reach.begin(), m_reach.end(), cell) == m_reach.end()) return;
    Board()->viewWarpClickEffect(cell);
    Warp(static_cast<int>(cell.x), static_cast<int>(cell.y));
}

void WarpArtifice::Warp(int x, int y) {
    if (m_chosen) {
        engine::logWarning("artifice %d: a second destination after the first was sent; ignored", GetID());
        return;
    }
    ReleaseCountDownUI();
    Objects().Guide().Hide();
    if (x == kArtificeNoCell && y == kArtificeNoCell) {
        SendRest();
    } else if (GameCommunicator* communicator = Communicator()) {
        communicator->Warp(GetUser(), x, y);
    }
    m_chosen = true;
    if (IsLocalUser()) {
        Objects().Camera().MoveToTop(0.0f);
        Objects().Camera().SetTouchScroll(false);
    }
    Objects().UI().hideSpeech(CurrentPlayer());
}

void WarpArtifice::SetCountDownUI(float seconds) {
    m_countDown.Start(Objects(), seconds, [this] { Warp(kArtificeNoCell, kArtificeNoCell); });
}

void WarpArtifice::ReleaseCountDownUI() {
    m_countDown.Stop();
}

void WarpArtifice::UpdateFromReplyData(EReply::Type kind, IReplyData* reply) {
    const auto* warp = kind == EReply::Warp ? dynamic_cast<const WarpReplyData*>(reply) : nullptr;
    if (warp != nullptr) {
        m_path = warp->path;
        m_nextArtifice = warp->nextArtificeIndex;
    } else {
        m_path.clear();
        m_nextArtifice = 0;
    }
    BoardChoice::ClearMarks(Board());
    SetState(kDone);
}

void WarpArtifice::Invoke() {
    SetState(kDone);
}
