/*
 * Runs the shared part of a special-cell choice, while derived classes supply the highlighting and
 * the request. WaitAction opens the choice, touches or ChooseCell record a cell, and Update passes
 * it to Decision once the choice is armed. The count-down reaches Decision by its own path,
 * without arming. Decide is the common end of both paths: it stops the count-down, tidies the
 * board, sends the request or Rest, and sets the chosen flag that blocks a second send. State,
 * chosen, armed and pending are separate flags, so a change to one must be checked against the
 * others.
 */
#include "Common/Classes/Game/Logic/Artifice/CellInterface.h"

#include "Common/Classes/Game/Communication/GameCommunicator.h"
#include "Common/Classes/Game/Logic/Artifice/ArtificeTables.h"
#include "Common/Classes/Game/Logic/GameObjectSet.h"
#include "Common/Classes/Game/State/GamePlayingData.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/NotificationCenter.h"

namespace {

// Stands in while no object set has been given, so Objects() can return a reference at all times.
const _GAMEOBJECT_SET& EmptySet() {
    static const _GAMEOBJECT_SET set;
    return set;
}

}  // namespace

CellInterface::~CellInterface() {
    engine::NotificationCenter::getInstance().removeAllObservers(this);
}

// ---------------------------------------------------------------------------------------------------
// The match's parts

const _GAMEOBJECT_SET& CellInterface::Objects() const {
    return m_objects != nullptr ? *m_objects : EmptySet();
}

const IArtificeTables& CellInterface::Tables() const {
    return m_tables != nullptr ? *m_tables : IArtificeTables::Default();
}

GamePlayingData* CellInterface::Match() const {
    // The writer's match is preferred; the session's match serves only while there is no writer or
    // the writer holds none.
    if (m_writer != nullptr && m_writer->GetPlayingData() != nullptr) return m_writer->GetPlayingData().get();
    return Objects().Session().GetPlayingData();
}

MapLogic* CellInterface::Board() const {
    return Objects().mapLogic;
}

GameCommunicator* CellInterface::Communicator() const {
    return Objects().Session().GetGameCommunicator();
}

bool CellInterface::IsLocalUser() const {
    const GamePlayingData* match = Match();
    // User 0 means no user is set, so it does not count as local even if the match's local id is 0
    // too.
    return match != nullptr && m_user != 0 && match->GetLocalUserId() == m_user;
}

int CellInterface::CurrentPlayer() const {
    const GamePlayingData* match = Match();
    return match != nullptr ? match->GetCurrentPlayerIndex() : 0;
}

int CellInterface::ColourOf(int player) const {
    const GamePlayingData* match = Match();
    const GamePlayerData* seat = match != nullptr ? match->GetPlayerData(player) : nullptr;
    return seat != nullptr ? seat->GetColor() : EPlayerColor::None;
}

// ---------------------------------------------------------------------------------------------------
// The choice

void CellInterface::ChooseCell(int x, int y) {
    // A later call before the next armed update replaces the cell, so the last one recorded is
    // sent.
    m_chosenX = x;
    m_chosenY = y;
    m_pending = true;
}

void CellInterface::Update(float dt) {
    if (m_armed && m_pending) {
        // Both flags drop before Decision runs, so one recorded cell gives one call. WaitAction
        // does not arm again; that takes SetDecisionArmed or Clear.
        m_armed = false;
        m_pending = false;
        Decision(m_chosenX, m_chosenY);
    }
    if (m_state == kWaiting) m_countDown.Update(dt);
}

void CellInterface::Clear() {
    ReleasePopUp();
    // The count-down stops before the fields are reset, so its callback cannot fire for a choice
    // that has been cleared.
    ReleaseCountDownUI();
    m_state = kIdle;
    m_user = 0;
    m_local = false;
    m_touch.Reset();
    m_chosen = false;
    m_pending = false;
    m_isChoose = false;
    m_armed = true;
    m_chosenX = kNoCellCoord;
    m_chosenY = kNoCellCoord;
    m_limitTarget = 0;
}

void CellInterface::UpdateFromReplyData(EReply::Type /*kind*/, IReplyData* /*reply*/) {}

int CellInterface::WaitAction(bool local) {
    // The state is set before highlighting because HighlightTargetCell may cancel the choice; set
    // afterwards, it would overwrite state 4 with 2.
    m_state = kWaiting;
    m_local = local;
    m_chosen = false;
    return HighlightTargetCell();
}

void CellInterface::CancelAction() {
    m_state = kCancelled;
    m_local = false;
    m_chosen = false;
}

void CellInterface::SetCountDownUI(float seconds) {
    m_countDown.Start(Objects(), seconds, [this] {
        // The state is tested when the time runs out, not when it starts: a choice cancelled in
        // between sends nothing.
        if (m_state == kWaiting) Decision(kNoCellCoord, kNoCellCoord);
    });
}

void CellInterface::ReleaseCountDownUI() {
    m_countDown.Stop();
}

void CellInterface::SendRest() {
    if (GameCommunicator* communicator = Communicator()) communicator->Rest(m_user);
}

// ---------------------------------------------------------------------------------------------------
// Touches

void CellInterface::TouchesBegan(const engine::TouchSet& touches) {
    if (m_state == kWaiting) m_touch.Began(touches);
}

void CellInterface::TouchesMoved(const engine::TouchSet& touches) {
    if (m_state == kWaiting) m_touch.Moved(touches);
}

engine::Vec2 CellInterface::TouchedCell(const engine::TouchSet& touches) {
    // Touches are refused unless the choice is waiting, belongs to the local player and has not
    // been sent yet.
    if (m_state != kWaiting || !m_local || m_chosen) return MapLogic::kNoCell;
    if (m_touch.EndedAsDrag(touches)) return MapLogic::kNoCell;
    return BoardTouch::CellUnder(touches, Objects());
}

// ---------------------------------------------------------------------------------------------------
// Shared steps

void CellInterface::Describe(int kind, const char* titleKey, const char* textKey, const char* picture) {
    ReleasePopUp();
    Objects().UI().showSpeechShop(CurrentPlayer(), kind, Tables().GetText(titleKey),
                                  Tables().GetText(textKey), picture, kSpeechSeconds);
    m_state = kDescribed;
}

void CellInterface::StartLocalChoice(const char* guideKey) {
    SetCountDownUI(kCountDownSeconds);
    Objects().Guide().Show(Tables().GetText(guideKey));
}

void CellInterface::CameraToBoard() const {
    if (!IsLocalUser()) return;
    Objects().Camera().MoveToTop(0.0f);
    Objects().Camera().SetTouchScroll(false);
}

void CellInterface::Decide(int x, int y, bool clearMarks, const Request& send) {
    // The chosen flag stays set until WaitAction, CancelAction, Clear or SetChosen resets it, so a
    // late touch or an expiry after the send ends here.
    if (m_chosen) {
        engine::logWarning("cell choice %d: a second decision after the first was sent; ignored",
                           static_cast<int>(m_kind));
        return;
    }
    // Stopping comes first so that the count-down cannot ask for Rest after a cell was sent. When
    // the expiry itself led here, the callback has already been moved out and stopping is
    // harmless.
    ReleaseCountDownUI();
    const _GAMEOBJECT_SET& objects = Objects();
    MapLogic* board = Board();
    objects.Guide().Hide();
    if (clearMarks && board != nullptr) {
        board->hideWarpClickEffect();
        BoardChoice::ClearMarks(board);
    }
    // Both coordinates must be -10000 to mean Rest; a pair such as (0, 0) is a real cell and goes
    // to send.
    if (x == kNoCellCoord && y == kNoCellCoord) {
        SendRest();
    } else {
        if (GameCommunicator* communicator = Communicator()) send(*communicator, x, y);
        if (board != nullptr)
            board->viewWarpClickEffect(engine::Vec2(static_cast<float>(x), static_cast<float>(y)));
    }
    m_chosen = true;
    // Drops a touch recorded but not yet sent, which would otherwise bring a second decision at
    // the next armed update.
    m_pending = false;
    CameraToBoard();
    objects.UI().hideSpeech(CurrentPlayer());
}
