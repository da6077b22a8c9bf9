/*
 * Each HUD question or request is forwarded to the part of the running game that answers it, and
 * that part is looked up again on every call, so no match object is cached here. The only state of
 * its own is the four hooks. The popup methods combine both sides: the factory makes the node, a
 * hook fills it in, and a refusal by either ends the request.
 */
#include "Common/Classes/Game/UI/InGame/GameManagerHudSession.h"

#include "Common/Classes/Game/Communication/GameCommunicator.h"
#include "Common/Classes/Game/Logic/Map/MapLogic.h"
#include "Common/Classes/Game/Scene/GameManager.h"
#include "Common/Classes/Game/UI/InGame/HudBanners.h"
#include "Common/Classes/Game/UI/OnlineServices.h"
#include "Common/Classes/Game/UI/PopUp/PopUpBase.h"
#include "Common/Classes/Manager/PopUpManager.h"
#include "Engine/Base/Log.h"

namespace {
// Each number must belong to the popup type its hook expects, because the hook receives only a
// plain engine::Node pointer.
constexpr int kUserInformationKind = 8;
constexpr int kWinningConditionKind = 28;

// The pointer is dereferenced untested, so the GameManager must exist before a method that goes
// through here is called.
GameManager& Session() {
    return *GameManager::Instance();
}

// The cast gives null both for an absent banner and for an object of another type, so callers have
// one pointer to test.
AlertGuideUI* Guide() {
    return dynamic_cast<AlertGuideUI*>(Session().GetObjectSet()->alertGuideUI);
}
}  // namespace

int GameManagerHudSession::GetGameType() const {
    return Session().GetGameType();
}
int GameManagerHudSession::GetGameId() const {
    return Session().GetGameId();
}
bool GameManagerHudSession::IsPreGameDone() const {
    return Session().IsPreGameDone();
}
const GamePlayingData* GameManagerHudSession::GetPlayingData() const {
    return Session().GetPlayingData();
}
int GameManagerHudSession::GetLocalUserId() const {
    return OnlineServices::Account()->GetUserId();
}
engine::Node* GameManagerHudSession::GetPlayLayer() const {
    return Session().GetPlayLayer();
}
bool GameManagerHudSession::IsUserInformationOpen() const {
    return Session().IsUserInformationOpen();
}
bool GameManagerHudSession::IsScenarioExitAsked() const {
    return Session().IsScenarioExitAsked();
}
void GameManagerHudSession::SetScenarioExitAsked(bool asked) {
    Session().SetScenarioExitAsked(asked);
}
void GameManagerHudSession::SetTutorialExitAsked(bool asked) {
    Session().SetTutorialExitAsked(asked);
}
void GameManagerHudSession::SetAutoDice(bool on) {
    Session().SetAutoDice(on);
}
int GameManagerHudSession::GetBetBudget() const {
    return Session().GetBetBudget();
}
void GameManagerHudSession::DiceView() {
    Session().DiceView();
}
void GameManagerHudSession::ShakeView() {
    Session().ShakeView();
}

void GameManagerHudSession::SendEmoticon(int emoticon) {
    if (auto communicator = Session().GetGameCommunicator()) communicator->Emoticon(emoticon);
}

void GameManagerHudSession::SendGoodByeSync(int userId) {
    if (auto communicator = Session().GetGameCommunicator()) communicator->GoodByeSync(userId);
}

// Calling an empty std::function throws std::bad_function_call, so the test is what makes an unset
// hook harmless.
void GameManagerHudSession::ShowPieceEmoticon(int player, int emoticon) {
    if (m_showPiece) m_showPiece(player, emoticon);
}

// Tested apart from the show hook, since SetPieceEmoticon stores the two independently and either
// may be empty.
void GameManagerHudSession::HidePieceEmoticon(int player) {
    if (m_hidePiece) m_hidePiece(player);
}

void GameManagerHudSession::SetSoldierTurn(int round) {
    if (MapLogic* board = Session().GetObjectSet()->mapLogic) board->setSoldierTurn(round);
}

void GameManagerHudSession::ShowGuide(const std::string& text) {
    if (AlertGuideUI* guide = Guide()) guide->Show(text);
}

void GameManagerHudSession::HideGuide() {
    if (AlertGuideUI* guide = Guide()) guide->Hide();
}

const RoomClientInfo* GameManagerHudSession::GetClientInfo(int userId) const {
    return OnlineServices::Room()->GetClientInfo(userId);
}

// The hook is tested before the factory is asked, so no popup is made that could not be filled in.
engine::Node* GameManagerHudSession::MakeUserInformation(engine::Node* owner, int player) {
    if (!m_userInformation) {
        engine::logWarning("HUD: the user information popup is not available");
        return nullptr;
    }
    engine::Node* popUp = PopUpManager::Instance()->GetSpecificTypePopUp(kUserInformationKind, owner);
    // The order matters: || stops at a null popup, so the hook never receives one.
    if (popUp == nullptr || !m_userInformation(popUp, player)) return nullptr;
    return popUp;
}

void GameManagerHudSession::ShowWinningCondition(const std::vector<int>& counts,
                                                 const std::vector<std::string>& names) {
    engine::Node* layer = Session().GetPlayLayer();
    if (!m_winningCondition || layer == nullptr) {
        engine::logWarning("HUD: the winning-condition popup is not available");
        return;
    }
    engine::Node* popUp = PopUpManager::Instance()->GetSpecificTypePopUp(kWinningConditionKind, layer);
    // Placing the popup needs the PopUpBase interface. A null popup also casts to null, so the
    // next test covers a failed factory as well as a wrong type, both before the hook runs.
    auto* base = dynamic_cast<PopUpBase*>(popUp);
    if (base == nullptr || !m_winningCondition(popUp, counts, names, Session().GetGameId())) return;
    // Done last, so a popup whose set-up was refused never reaches the play layer.
    base->setParentWithDefaultPosition(layer);
}
