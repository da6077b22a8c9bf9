/*
 * Supplies the touch, count-down and result handling for cards that pick a fortress on the board.
 * A touch passes through TouchesBegan and TouchesMoved into m_touch, and TouchedChoice then turns
 * its end into a cell, a fortress and an owner, giving 0 as soon as one test fails. The derived
 * card supplies the list of choosable fortresses and decides what a choice or an expired
 * count-down does.
 */
#include "Common/Classes/Game/Logic/Artifice/FortressOffenceArtifice.h"

#include "Common/Classes/Game/Logic/Artifice/ArtificeTables.h"
#include "Common/Classes/Game/Logic/GameObjectSet.h"
#include "Common/Classes/Game/State/GamePlayingData.h"

void FortressOffenceArtifice::Clear() {
    OffenceArtifice::Clear();
    ReleaseCountDownUI();
    m_local = false;
    m_touch.Reset();
    m_targetPlayer = 0;
    m_resultShown = false;
}

void FortressOffenceArtifice::Update(float dt) {
    if (GetState() == kIdle) return;
    // Calls Artifice::Update directly and passes over OffenceArtifice::Update, whose polling
    // serves the player-choice popup; here the count-down is advanced instead.
    Artifice::Update(dt);
    m_countDown.Update(dt);
}

void FortressOffenceArtifice::Cancel() {
    // Takes down all that an open choice may have put up. No request is sent from here, not even
    // Rest.
    ReleaseCountDownUI();
    Objects().Guide().Hide();
    if (Board() != nullptr) Board()->hideWarpClickEffect();
    BoardChoice::ClearMarks(Board());
    if (IsLocalUser()) Objects().Camera().SetTouchScroll(false);
    SetState(kDone);
}

void FortressOffenceArtifice::SetCountDownUI(float seconds) {
    // The callback captures this, which holds because the count-down is a member of the card and
    // goes away with it.
    m_countDown.Start(Objects(), seconds, [this] { OnCountDownOver(); });
}

void FortressOffenceArtifice::ReleaseCountDownUI() {
    m_countDown.Stop();
}

void FortressOffenceArtifice::TouchesBegan(const engine::TouchSet& touches) {
    if (TouchNeedsEnable() && !IsEnable()) return;
    m_touch.Began(touches);
}

void FortressOffenceArtifice::TouchesMoved(const engine::TouchSet& touches) {
    m_touch.Moved(touches);
}

engine::Vec2 FortressOffenceArtifice::TouchedCell(const engine::TouchSet& touches) {
    // m_local is what WaitAction was told, so a touch cannot choose for a seat played elsewhere;
    // the sent flag blocks further touches while the reply is awaited.
    if (GetState() != kWaiting || !m_local || IsChoiceSent()) return MapLogic::kNoCell;
    if (TouchNeedsEnable() && !IsEnable()) return MapLogic::kNoCell;
    if (m_touch.EndedAsDrag(touches)) return MapLogic::kNoCell;
    return BoardTouch::CellUnder(touches, Objects());
}

bool FortressOffenceArtifice::LimitAllows(int fortressId) const {
    // Limit 0 means no limit. With limit 7, fortress 7 passes and fortress 8 does not.
    return GetLimitTargetIndex() == 0 || GetLimitTargetIndex() == fortressId;
}

int FortressOffenceArtifice::TouchedChoice(const engine::TouchSet& touches, engine::Vec2& cell) {
    // The cell is written even when the result is 0, so callers must test the owner first.
    cell = TouchedCell(touches);
    if (MapLogic::IsNoCell(cell) || Board() == nullptr || Match() == nullptr) return 0;
    const int fortress = Board()->getFortressIDForTouch(cell);
    if (TouchNeedsEnable() && !LimitAllows(fortress)) return 0;
    // Looking the owner up in the choosable list is what keeps a touch from picking a fortress
    // that is not highlighted.
    const int owner = BoardChoice::OwnerIn(*Match(), ChoosableFortresses(), fortress);
    if (owner != 0) Board()->viewWarpClickEffect(cell);
    return owner;
}

void FortressOffenceArtifice::ShowResultPopUp(std::shared_ptr<IMatchPopUp> popUp) {
    HoldPopUp(std::move(popUp));
    // Set whether or not there was a popup to hold.
    m_resultShown = true;
    Objects().UI().hideSpeech(CurrentPlayer());
}

void FortressOffenceArtifice::CameraToBoard(float seconds) const {
    if (!IsLocalUser()) return;
    Objects().Camera().MoveToTop(seconds);
    Objects().Camera().SetTouchScroll(false);
}

void FortressOffenceArtifice::HighlightChoosable() {
    BoardChoice::MarkFortresses(Board(), ChoosableFortresses(), true);
}

void FortressOffenceArtifice::ShowGuide(const char* key) const {
    Objects().Guide().Show(Tables().GetText(key));
}

int FortressOffenceArtifice::ColourOf(int player) const {
    const GamePlayerData* seat = PlayerData(player);
    return seat != nullptr ? seat->GetColor() : EPlayerColor::None;
}
