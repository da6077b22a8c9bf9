/*
 * Opens the end-of-match popups and passes the in-match ones to an inner set. Each result method
 * runs the same three steps: Make finds the play layer and gets a popup of the right class,
 * SetPopUp fills it, and Place wraps it in a handle and attaches it to the layer. The caller gets
 * the handle, which keeps the popup object alive and answers questions about its state. A failure
 * in Make ends the method with a null handle before anything is filled or placed.
 */
#include "Common/Classes/Game/UI/PopUp/GameResult/MatchResultPopUps.h"

#include "Common/Classes/Game/UI/PopUp/GameResult/GameResultEvent.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/GameResultPopUpMulti.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/GameResultPopUpSingle.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/ResultSession.h"
#include "Common/Classes/Manager/PopUpManager.h"
#include "Engine/Base/Log.h"

namespace {

// The popup of that kind on the play layer, or null (logged).
template <typename T>
T* Make(int kind, engine::Node** layerOut) {
    // The layer is looked up on every call and handed back through layerOut, so that Place
    // attaches the popup to the same layer it was requested for.
    engine::Node* layer = ResultSession::Get()->GetPlayLayer();
    *layerOut = layer;
    if (layer == nullptr) {
        engine::logWarning("MatchResultPopUps: no play layer for popup %d", kind);
        return nullptr;
    }
    // The cast yields null both when no popup came back and when it is of another class, so one
    // check covers both cases.
    auto* popup = dynamic_cast<T*>(PopUpManager::Instance()->GetSpecificTypePopUp(kind, layer));
    if (popup == nullptr) engine::logWarning("MatchResultPopUps: popup %d could not be made", kind);
    return popup;
}

std::shared_ptr<IMatchPopUp> Place(PopUpBase* popup, engine::Node* layer) {
    // The handle takes its reference before the popup is attached, so the popup stays valid for
    // the rules even after the layer drops it.
    auto handle = std::make_shared<ResultPopUpHandle>(popup);
    popup->setParentWithDefaultPosition(layer);
    return handle;
}

}  // namespace

// The reference taken here is paired with the release in the destructor. Copying is deleted
// because a second handle on the same pointer would release it twice.
ResultPopUpHandle::ResultPopUpHandle(PopUpBase* popup) : m_popup(popup) {
    if (m_popup != nullptr) m_popup->retain();
}

ResultPopUpHandle::~ResultPopUpHandle() {
    engine::safeRelease(m_popup);
}

// The code stays readable after the popup has left the layer, since the handle still holds it;
// without a popup it is 0.
int ResultPopUpHandle::GetPopUpCode() const {
    return m_popup != nullptr ? m_popup->GetOpenCode() : 0;
}

// Being attached is not enough: a popup that has announced its close counts as closed even while
// it still has a parent, and one that was removed counts as closed without an announcement.
bool ResultPopUpHandle::IsOpen() const {
    return m_popup != nullptr && m_popup->getParent() != nullptr && !m_popup->HasAnnouncedClose();
}

void ResultPopUpHandle::doCloseWithoutNoti() {
    if (m_popup != nullptr) m_popup->doCloseWithoutNoti();
}

// The popup is filled before it is placed, so it is never attached to the layer without its
// result. The same order holds in the other result methods.
std::shared_ptr<IMatchPopUp> MatchResultPopUps::ShowGameResultMulti(
    int winningKind, const std::vector<RANKLIST>& rows, bool needGameLife, std::uint8_t firstRewardIndex,
    int secondRewardId, const std::vector<_RewardItem>& items, int newGrade, bool oakMode) {
    engine::Node* layer = nullptr;
    auto* popup = Make<GameResultPopUpMulti>(GameResultPopUpMulti::kKind, &layer);
    if (popup == nullptr) return nullptr;
    popup->SetPopUp(winningKind, rows, needGameLife, firstRewardIndex,
                    static_cast<std::uint32_t>(secondRewardId), items, newGrade, oakMode);
    return Place(popup, layer);
}

// Uses the same popup class as the multiplayer result, but the SetPopUp overload that takes the
// server's reward record in place of the ranking rows.
std::shared_ptr<IMatchPopUp> MatchResultPopUps::ShowExitResult(const GameRewardReplyData& reward) {
    engine::Node* layer = nullptr;
    auto* popup = Make<GameResultPopUpMulti>(GameResultPopUpMulti::kKind, &layer);
    if (popup == nullptr) return nullptr;
    popup->SetPopUp(reward);
    return Place(popup, layer);
}

std::shared_ptr<IMatchPopUp> MatchResultPopUps::ShowGameResultEvent() {
    engine::Node* layer = nullptr;
    auto* popup = Make<GameResultEvent>(GameResultEvent::kKind, &layer);
    if (popup == nullptr) return nullptr;
    popup->SetPopUp();
    return Place(popup, layer);
}

std::shared_ptr<IMatchPopUp> MatchResultPopUps::ShowGameResultSingle(int winningKind, int stageId, bool won) {
    engine::Node* layer = nullptr;
    auto* popup = Make<GameResultPopUpSingle>(GameResultPopUpSingle::kKind, &layer);
    if (popup == nullptr) return nullptr;
    popup->SetPopUp(winningKind, stageId, won);
    return Place(popup, layer);
}

// From here on each call goes unchanged to the inner set and returns its handle. The pointer is
// checked every time because SetInner may set or clear it at any moment; with none, the result is
// null.
std::shared_ptr<IMatchPopUp> MatchResultPopUps::ShowAlertText(const std::string& text, float seconds) {
    return m_inner != nullptr ? m_inner->ShowAlertText(text, seconds) : nullptr;
}

std::shared_ptr<IMatchPopUp> MatchResultPopUps::ShowLibraryResult(int player, int kind, int amount, int bonus,
                                                                  int doubleKind, int doubleAmount,
                                                                  int doubleBonus, float seconds) {
    return m_inner != nullptr ? m_inner->ShowLibraryResult(player, kind, amount, bonus, doubleKind,
                                                           doubleAmount, doubleBonus, seconds)
                              : nullptr;
}

std::shared_ptr<IMatchPopUp> MatchResultPopUps::ShowDecideTurn(int firstPlayer, int style) {
    return m_inner != nullptr ? m_inner->ShowDecideTurn(firstPlayer, style) : nullptr;
}

std::shared_ptr<IMatchPopUp> MatchResultPopUps::ShowDefeat(int player) {
    return m_inner != nullptr ? m_inner->ShowDefeat(player) : nullptr;
}

std::shared_ptr<IMatchPopUp> MatchResultPopUps::ShowGardenResult(int player, int amount, float seconds) {
    return m_inner != nullptr ? m_inner->ShowGardenResult(player, amount, seconds) : nullptr;
}

std::shared_ptr<IMatchPopUp> MatchResultPopUps::ShowExhaustedAll(int player, int tax) {
    return m_inner != nullptr ? m_inner->ShowExhaustedAll(player, tax) : nullptr;
}

std::shared_ptr<IMatchPopUp> MatchResultPopUps::ShowSiegeBattle(const SiegeBattleResultReplyData& result,
                                                                const std::vector<int>& zone, int attacker,
                                                                int defender, int resultCode) {
    return m_inner != nullptr ? m_inner->ShowSiegeBattle(result, zone, attacker, defender, resultCode)
                              : nullptr;
}

std::shared_ptr<IMatchPopUp> MatchResultPopUps::ShowManToManBattle(
    const ManToManBattleResultReplyData& result, int attacker, int defender) {
    return m_inner != nullptr ? m_inner->ShowManToManBattle(result, attacker, defender) : nullptr;
}

// Differs from the calls above in its handle type, ICasinoPopUp, but follows the same null rule.
std::shared_ptr<ICasinoPopUp> MatchResultPopUps::ShowCasino(bool interactive,
                                                            const std::string& lordResourceName, int hint) {
    return m_inner != nullptr ? m_inner->ShowCasino(interactive, lordResourceName, hint) : nullptr;
}
