/*
 * Holds the shared behaviour of the support cards and the results of those that need no choice.
 * Cards without a choice go from WaitAction straight into Invoke, which changes the record, plays
 * the effects and ends in StartInvoking. Cards with a cell choice go through OpenChoice and then
 * StartLocalChoice, and both a touch and the count-down running out end in SendChoice. The flag
 * m_chosen ties these paths together: the first choice sets it, and later ones are dropped until
 * OpenChoice or Clear resets it.
 */
#include "Common/Classes/Game/Logic/Artifice/SupportArtifice.h"

#include "Common/Classes/Game/Communication/GameCommunicator.h"
#include "Common/Classes/Game/Logic/Artifice/ArtificeTables.h"
#include "Common/Classes/Game/Logic/GameObjectSet.h"
#include "Common/Classes/Game/Logic/Map/MapLogic.h"
#include "Common/Classes/Game/State/GamePlayingData.h"
#include "Common/Classes/Game/State/WritableGameDataAccessor.h"
#include "Common/Classes/Util/TileMapGeometry.h"
#include "Engine/Base/Log.h"

int SupportArtifice::WaitAction(bool /*local*/) {
    Invoke();
    return 0;
}

// ---------------------------------------------------------------------------------------------------
// The cell choice of warp and upgrade

void CellChoiceArtifice::Clear() {
    SupportArtifice::Clear();
    ReleaseCountDownUI();
    m_local = false;
    m_touch.Reset();
    m_chosen = false;
}

// An idle card returns early, so its count-down stands still and cannot send Rest.
void CellChoiceArtifice::Update(float dt) {
    if (GetState() == kIdle) return;
    Artifice::Update(dt);
    m_countDown.Update(dt);
}

void CellChoiceArtifice::OpenChoice(bool local) {
    m_local = local;
    SetState(kWaiting);
    m_chosen = false;
}

// Needs OpenChoice first, because m_local is set there; for other seats it does nothing.
void CellChoiceArtifice::StartLocalChoice() {
    if (!m_local) return;
    SetCountDownUI(kCountDownSeconds);
    Objects().Guide().Show(Tables().GetText(m_rules.guideKey));
}

void CellChoiceArtifice::TouchesBegan(const engine::TouchSet& touches) {
    m_touch.Began(touches);
}

void CellChoiceArtifice::TouchesMoved(const engine::TouchSet& touches) {
    m_touch.Moved(touches);
}

void CellChoiceArtifice::TouchesEnded(const engine::TouchSet& touches) {
    if (GetState() != kWaiting || !m_local || m_chosen) return;
    if (m_touch.EndedAsDrag(touches)) return;
    const engine::Vec2 cell = BoardTouch::CellUnder(touches, Objects());
    if (MapLogic::IsNoCell(cell) || Board() == nullptr || !Accepts(cell)) return;
    Board()->viewWarpClickEffect(cell);
    SendChoice(static_cast<int>(cell.x), static_cast<int>(cell.y));
}

// The single exit of the choice. Rest needs both coordinates to be kArtificeNoCell; a pair with
// just one of them goes out as a normal request.
void CellChoiceArtifice::SendChoice(int x, int y) {
    if (m_chosen) {
        engine::logWarning("artifice %d: a second cell after the first was sent; ignored", GetID());
        return;
    }
    // Stopped before anything is sent, so that the count-down cannot add a Rest to a choice
    // already made.
    ReleaseCountDownUI();
    if (m_rules.hideClickEffect && Board() != nullptr) Board()->hideWarpClickEffect();
    Objects().Guide().Hide();
    if (x == kArtificeNoCell && y == kArtificeNoCell) {
        SendRest();
    } else if (GameCommunicator* communicator = Communicator()) {
        (communicator->*m_rules.request)(GetUser(), x, y);
    }
    // Set even when there is no communicator to send through, so the choice is used up either way.
    m_chosen = true;
    if (m_rules.cameraToBoard && IsLocalUser()) {
        Objects().Camera().MoveToTop(0.0f);
        Objects().Camera().SetTouchScroll(false);
    }
    Objects().UI().hideSpeech(CurrentPlayer());
}

void CellChoiceArtifice::SetCountDownUI(float seconds) {
    m_countDown.Start(Objects(), seconds, [this] { SendChoice(kArtificeNoCell, kArtificeNoCell); });
}

void CellChoiceArtifice::ReleaseCountDownUI() {
    m_countDown.Stop();
}

// Adds up the tribute of the user's fortresses and books it as one sum. With tributes of 40, 0 and
// 25, two soldier effects play and a single AddPlayerMilitary call adds 65.
void ProsperityArtifice::Invoke() {
    m_collected = 0;
    const GamePlayingData* match = Match();
    const GamePlayerData* seat = PlayerData(GetUser());
    if (match != nullptr && seat != nullptr) {
        const engine::Vec2 panel = Objects().UI().GetPlayerUiPos(GetUser());
        for (int id : seat->GetFortressList()) {
            const GameFortressData* fortress = match->GetFortressData(id);
            if (fortress == nullptr) continue;
            const int amount = fortress->GetTributeMilitary();
            const engine::Vec2 cell = Board() != nullptr ? Board()->getTilePos(id) : MapLogic::kNoCell;
            // A fortress without a cell on the board loses just its effect; its tribute still
            // counts below.
            if (amount > 0 && !MapLogic::IsNoCell(cell))
                Objects().Effects().PlayAcquireSoldier(tilePosFromTileCoord(cell), amount, 0, panel);
            m_collected += amount;
        }
        if (Writer() != nullptr)
            Writer()->AddPlayerMilitary(GetUser(), m_collected, EMilitaryCause::Prosperity);
    }
    if (m_collected <= 0) {
        Objects().Pieces().SadPlayer(GetUser());
    } else {
        Objects().Pieces().HappyPlayer(GetUser());
    }
    StartInvoking();
}

void RecoveryArtifice::Invoke() {
    const GamePlayerData* seat = PlayerData(GetUser());
    if (seat != nullptr && Writer() != nullptr) {
        // The list is copied, so the loop does not depend on the player's record while the writer
        // changes it.
        const std::vector<int> generals = seat->GetGeneralList();
        for (int general : generals)
            Writer()->AddPlayerGeneralHP(GetUser(), general, kRecoveredHP);
    }
    // One effect stands for the whole use: three generals get three bookings of 30, but the number
    // 30 is shown once, at the user's piece.
    Objects().Effects().PlayRecoveryLife(Objects().Pieces().getPosition(GetUser()), kRecoveredHP);
    Objects().Pieces().HappyPlayer(GetUser());
    StartInvoking();
}

void StartSoldierBonusArtifice::Invoke() {
    StartInvoking();
}
