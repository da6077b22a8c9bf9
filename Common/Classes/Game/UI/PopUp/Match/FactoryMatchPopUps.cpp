/*
 * Builds the popups of a match and returns them as shared handles, so the caller works with an
 * answer interface instead of the popup class. Apart from the multiplayer game result, which goes
 * to a maker callback, the Show methods take the same path: Make fetches the popup by kind and
 * checks its class, the method fills it, and PlaceHeld wraps it in a handle and puts it into
 * m_layer. The handle keeps the popup alive, so an answer can still be read after the popup has
 * left the layer. When a popup cannot be made the result is null, which callers must check.
 */
#include "Common/Classes/Game/UI/PopUp/Match/FactoryMatchPopUps.h"

#include <algorithm>
#include <functional>

#include "Common/Classes/Game/State/GamePlayingData.h"
#include "Common/Classes/Game/UI/PopUp/Alert/AlertPopUp_Artifice.h"
#include "Common/Classes/Game/UI/PopUp/Alert/AlertPopUp_ArtificeDegradeCastle.h"
#include "Common/Classes/Game/UI/PopUp/Alert/AlertPopUp_ArtificeSwapCastle.h"
#include "Common/Classes/Game/UI/PopUp/Alert/AlertPopUp_ArtificeTakeCastle.h"
#include "Common/Classes/Game/UI/PopUp/Alert/AlertPopUp_ExhaustedAll.h"
#include "Common/Classes/Game/UI/PopUp/Alert/AlertPopUp_GardenResult.h"
#include "Common/Classes/Game/UI/PopUp/Alert/AlertPopUp_LibraryResult.h"
#include "Common/Classes/Game/UI/PopUp/Alert/AlertPopUp_Text.h"
#include "Common/Classes/Game/UI/PopUp/Battle/BattleManToManPopUp.h"
#include "Common/Classes/Game/UI/PopUp/Battle/BattleSelectPopUp.h"
#include "Common/Classes/Game/UI/PopUp/Battle/BattleSiegePopUp.h"
#include "Common/Classes/Game/UI/PopUp/CasinoPopUp.h"
#include "Common/Classes/Game/UI/PopUp/DeFeatPopup.h"
#include "Common/Classes/Game/UI/PopUp/DecideTurn/DecideTurnPopUp.h"
#include "Common/Classes/Game/UI/PopUp/Fortress/FortressManagementPopUp.h"
#include "Common/Classes/Game/UI/PopUp/Fortress/FortressPayPopUp.h"
#include "Common/Classes/Game/UI/PopUp/SelectArtificeTargetPopUp.h"
#include "Common/Classes/Game/UI/PopUp/TwoButtonPopUp.h"
#include "Common/Classes/Game/UI/PopUp/UserBettingPopUp.h"
#include "Common/Classes/Game/UI/PopUp/WinningCondition/WinningConditionPopUp.h"
#include "Common/Classes/Manager/PopUpManager.h"
#include "Engine/Base/Log.h"

namespace {

// A popup held by its owner through one of the answer interfaces: it stays alive while the handle
// lives.
template <typename Interface, typename PopUp = PopUpBase>
class Held : public Interface {
public:
    // Takes one reference, which the destructor gives back. The popup must not be null; Hold and
    // PlaceHeld test for that before they construct a handle.
    explicit Held(PopUp* popup) : m_popup(popup) { m_popup->retain(); }
    ~Held() override { m_popup->release(); }
    // A copy would release the popup a second time for a single retain, so a handle is shared
    // through its shared_ptr instead.
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

    int GetPopUpCode() const override { return m_popup->GetOpenCode(); }
    // Turns false as soon as the close has been announced, even if the popup still hangs in the
    // layer, and is also false before the popup has been placed.
    bool IsOpen() const override { return m_popup->getParent() != nullptr && !m_popup->HasAnnouncedClose(); }
    // Two popup classes carry this flag, so both are tried. On a popup that is neither, the call
    // does nothing and gives no sign of it.
    void SetPostOnClose(bool post) override {
        if (auto* match = dynamic_cast<MatchPopUpBase*>(static_cast<PopUpBase*>(m_popup)))
            match->SetNotifyOnClose(post);
        if (auto* text = dynamic_cast<AlertPopUp_Text*>(static_cast<PopUpBase*>(m_popup)))
            text->SetNotifyOnClose(post);
    }
    void doCloseWithoutNoti() override { m_popup->doCloseWithoutNoti(); }

protected:
    // A plain pointer, but backed by the reference taken in the constructor, so the derived
    // handles use it without a test.
    PopUp* m_popup;
};

// The answer is read through PopUpBase, so this handle needs no popup class of its own and fits
// whichever popup asks the question.
class QuestionHandle : public Held<IMatchQuestionPopUp> {
public:
    using Held::Held;
    int GetAnswer() const override { return m_popup->GetAnswer(); }
};

class TargetHandle : public Held<IArtificeTargetPopUp, SelectArtificeTargetPopUp> {
public:
    using Held::Held;
    // A negative choice is given as 0, so callers test for 0 and do not depend on the popup's own
    // negative values.
    int GetSelectedPlayer() const override { return std::max(m_popup->GetChoice(), 0); }
    void SetEnable(bool enable) override { m_popup->SetEnable(enable); }
    void SetLimitTargetIndex(int target) override {
        // A player's slot (its screen position + 1); 0 leaves every slot; a player not in the match none.
        int limit = 0;
        // A player at screen position 2 gives slot 3. Without a match or without a record the
        // limit is one past the last slot, which matches no one; leaving it at 0 would open every
        // slot instead.
        if (target != 0) {
            const GamePlayingData* match = MatchPopUpBase::Match();
            const GamePlayerData* record = match != nullptr ? match->GetPlayerData(target) : nullptr;
            limit =
                record != nullptr ? record->GetUiPosition() + 1 : SelectArtificeTargetPopUp::kPositions + 1;
        }
        m_popup->SetLimitTargetIndex(limit);
    }
};

class ManagementHandle : public Held<IFortressManagementPopUp, FortressManagementPopUp> {
public:
    using Held::Held;
    // True just for an explicit ANSWER_NO. Any other answer value reads as not cancelled, so this
    // alone does not prove that the player confirmed a size.
    bool IsCancelled() const override { return m_popup->GetAnswer() == PopUpBase::ANSWER_NO; }
    int GetChosenSize() const override { return m_popup->GetChosenSize(); }
};

class PayHandle : public Held<IFortressPayPopUp, FortressPayPopUp> {
public:
    using Held::Held;
    // Whatever is not kPay counts as not paying, so a new answer value in the popup would be read
    // as a refusal here.
    bool IsPay() const override { return m_popup->GetAnswer() == FortressPayPopUp::kPay; }
};

class BattleSelectHandle : public Held<IBattleSelectPopUp, BattleSelectPopUp> {
public:
    using Held::Held;
    // As with the artifice target, a negative value becomes 0 for the caller.
    int GetSelectedGeneral() const override { return std::max(m_popup->GetChosenGeneral(), 0); }
};

class BettingHandle : public Held<IUserBettingPopUp, UserBettingPopUp> {
public:
    using Held::Held;
    // Passed on unchanged, without the lower bound of 0 that the target and battle select handles
    // apply.
    int GetChosenPlayer() const override { return m_popup->GetChosenPlayer(); }
};

// The casino is driven from outside: the caller polls the step and the pressed button, sets the
// winning bowl and the next hint, and starts or stops the popup through this handle. The other
// handles mainly read back an answer.
class CasinoHandle : public Held<ICasinoPopUp, CasinoPopUp> {
public:
    using Held::Held;
    int GetState() const override { return m_popup->GetStep(); }
    // The pressed button is the popup's pending request, and SetPressedButton writes that same
    // request, so the caller can replace it once it has been dealt with.
    int GetPressedButton() const override { return m_popup->GetPendingRequest(); }
    void SetPressedButton(int button) override { m_popup->SetPendingRequest(button); }
    int GetWinnings() const override { return m_popup->GetWinnings(); }
    void SetWinningBowl(int bowl) override { m_popup->SetWinningBowl(bowl); }
    void SetPlayer(int player) override { m_player = player; }
    // The hint becomes the popup's bonus bowl through the same setter that ShowCasino uses for the
    // first hint.
    void SetNextHint(int hint) override { m_popup->SetBonusBowl(hint); }
    void Start() override { m_popup->Start(); }
    void Stop() override { m_popup->Stop(); }
    void Bowl1() override { m_popup->Bowl1(); }
    void Bowl2() override { m_popup->Bowl2(); }
    // Hides the popup without closing it: it keeps its parent, so hiding by itself does not make
    // IsOpen false.
    void SetHidden(bool hidden) override { m_popup->setVisible(!hidden); }

private:
    int m_player = 0;
};

}  // namespace

// Wraps a popup without placing it or changing its parent, for one that is put on screen
// elsewhere. Null in gives null out.
std::shared_ptr<IMatchPopUp> FactoryMatchPopUps::Hold(PopUpBase* popup) {
    if (popup == nullptr) return nullptr;
    return std::make_shared<Held<IMatchPopUp>>(popup);
}

// T has to be the class that the popup manager makes for that kind; the compiler cannot check the
// pair, so it is tested at run time. The null result for a missing layer is what lets Place use
// m_layer without a test of its own.
template <typename T>
T* FactoryMatchPopUps::Make(int kind) const {
    if (m_layer == nullptr) {
        engine::logWarning("FactoryMatchPopUps: no layer for popup kind %d", kind);
        return nullptr;
    }
    engine::Node* node = PopUpManager::Instance()->GetSpecificTypePopUp(kind, m_layer);
    T* popup = dynamic_cast<T*>(node);
    // Separates two reasons for null: a node of another class is a mismatch between kind and T and
    // is logged, while a manager that returned nothing is passed on quietly.
    if (popup == nullptr && node != nullptr)
        engine::logError("FactoryMatchPopUps: kind %d is not the popup asked for", kind);
    return popup;
}

void FactoryMatchPopUps::Place(PopUpBase* popup, bool battlePosition) const {
    // The siege and man-to-man battles ask for the battle position, the other popups placed here
    // for the default one.
    if (battlePosition) {
        popup->setParentWithBattlePosition(m_layer);
    } else {
        popup->setParentWithDefaultPosition(m_layer);
    }
}

// Holds the popup through its answer interface, then places it (it announces its opening when shown).
template <typename Handle, typename PopUp>
std::shared_ptr<Handle> PlaceHeld(PopUp* popup, const std::function<void(PopUpBase*)>& place) {
    // Callers that want a plain handle cast the popup to PopUpBase first, which lets them share
    // one instance of this template. Those with a typed handle pass the popup as it is, because
    // the handle calls methods of that class.
    if (popup == nullptr) return nullptr;
    // The handle is made before the popup is placed, so the popup is already retained when its
    // opening is announced and whatever reacts to that runs.
    auto handle = std::make_shared<Handle>(popup);
    place(popup);
    return handle;
}

std::shared_ptr<IMatchPopUp> FactoryMatchPopUps::ShowAlertText(const std::string& text, float seconds) {
    auto* popup = Make<AlertPopUp_Text>(POPUP_ALERT_TEXT);
    if (popup == nullptr) return nullptr;
    // The content is set before PlaceHeld, because placing shows the popup; the other methods keep
    // the same order.
    popup->SetPopUp_AlertText(text, seconds);
    // Place is a member and PlaceHeld is a free function, so the call is passed in as a lambda. It
    // runs before PlaceHeld returns and is not stored, so capturing this cannot outlive the
    // factory.
    return PlaceHeld<Held<IMatchPopUp>>(static_cast<PopUpBase*>(popup),
                                        [this](PopUpBase* p) { Place(p, false); });
}

std::shared_ptr<IMatchPopUp> FactoryMatchPopUps::ShowLibraryResult(int player, int kind, int amount,
                                                                   int bonus, int doubleKind,
                                                                   int doubleAmount, int doubleBonus,
                                                                   float seconds) {
    auto* popup = Make<AlertPopUp_LibraryResult>(POPUP_ALERT_LIBRARY_RESULT);
    if (popup == nullptr) return nullptr;
    // Seven ints in a row: the compiler does not notice two that are swapped, so the order must be
    // kept equal to that of the popup's method.
    popup->SetPopUp_LibraryResult(player, kind, amount, bonus, doubleKind, doubleAmount, doubleBonus,
                                  seconds);
    return PlaceHeld<Held<IMatchPopUp>>(static_cast<PopUpBase*>(popup),
                                        [this](PopUpBase* p) { Place(p, false); });
}

std::shared_ptr<IMatchPopUp> FactoryMatchPopUps::ShowDecideTurn(int firstPlayer, int style) {
    auto* popup = Make<DecideTurnPopUp>(POPUP_DECIDE_TURN);
    if (popup == nullptr) return nullptr;
    popup->SetPopUp(firstPlayer, style);
    return PlaceHeld<Held<IMatchPopUp>>(static_cast<PopUpBase*>(popup),
                                        [this](PopUpBase* p) { Place(p, false); });
}

std::shared_ptr<IMatchPopUp> FactoryMatchPopUps::ShowDefeat(int player) {
    auto* popup = Make<DeFeatPopup>(POPUP_DEFEAT);
    if (popup == nullptr) return nullptr;
    // The popup gets just the player id, and any further details of the defeat have to come from
    // the popup itself.
    popup->setPopUp(player);
    return PlaceHeld<Held<IMatchPopUp>>(static_cast<PopUpBase*>(popup),
                                        [this](PopUpBase* p) { Place(p, false); });
}

std::shared_ptr<IMatchPopUp> FactoryMatchPopUps::ShowGameResultMulti(int winningKind,
                                                                     const std::vector<RANKLIST>& rows,
                                                                     bool flag, std::uint8_t byte, int value,
                                                                     const std::vector<_RewardItem>& items,
                                                                     int value2, bool lastFlag) {
    // This popup does not go through Make, so there is no class check and no log entry: without a
    // maker or a layer the caller simply gets null.
    if (!m_resultMultiMaker || m_layer == nullptr) return nullptr;
    // The maker receives the layer along with the results, and it both builds the popup and
    // returns the handle; PlaceHeld is not involved.
    return m_resultMultiMaker(m_layer, winningKind, rows, flag, byte, value, items, value2, lastFlag);
}

std::shared_ptr<IMatchPopUp> FactoryMatchPopUps::ShowGardenResult(int player, int amount, float seconds) {
    auto* popup = Make<AlertPopUp_GardenResult>(POPUP_ALERT_GARDEN_RESULT);
    if (popup == nullptr) return nullptr;
    // The time in seconds is handed to the popup, and no timer is kept here.
    popup->SetPopUp_GardenResult(player, amount, seconds);
    return PlaceHeld<Held<IMatchPopUp>>(static_cast<PopUpBase*>(popup),
                                        [this](PopUpBase* p) { Place(p, false); });
}

std::shared_ptr<IMatchPopUp> FactoryMatchPopUps::ShowExhaustedAll(int player, int tax) {
    auto* popup = Make<AlertPopUp_ExhaustedAll>(POPUP_ALERT_EXHAUSTED_ALL);
    if (popup == nullptr) return nullptr;
    popup->SetPopUp_ExhaustedAll(player, tax);
    return PlaceHeld<Held<IMatchPopUp>>(static_cast<PopUpBase*>(popup),
                                        [this](PopUpBase* p) { Place(p, false); });
}

std::shared_ptr<IMatchPopUp> FactoryMatchPopUps::ShowSiegeBattle(const SiegeBattleResultReplyData& result,
                                                                 const std::vector<int>& zone, int attacker,
                                                                 int defender, int resultCode) {
    auto* popup = Make<BattleSiegePopUp>(POPUP_BATTLE_SIEGE);
    if (popup == nullptr) return nullptr;
    // The slots, powers and rounds come from the server's reply, while the zone, the two players
    // and the result code come from the caller. The undefended field is a number in the reply and
    // becomes a bool, so any value but 0 means undefended.
    popup->SetPopUp(result.fortress, zone, attacker, defender, result.attackerSlot, result.defenderSlot,
                    result.attackerPower, result.defenderPower, result.rounds, result.roundLosses, resultCode,
                    result.undefended != 0);
    return PlaceHeld<Held<IMatchPopUp>>(static_cast<PopUpBase*>(popup),
                                        [this](PopUpBase* p) { Place(p, true); });
}

std::shared_ptr<IMatchPopUp> FactoryMatchPopUps::ShowManToManBattle(
    const ManToManBattleResultReplyData& result, int attacker, int defender) {
    auto* popup = Make<BattleManToManPopUp>(POPUP_BATTLE_MANTOMAN);
    if (popup == nullptr) return nullptr;
    // The players come first here, whereas the siege popup takes the fortress and the zone before
    // them; keep this in mind when copying a call from one to the other.
    popup->SetPopUp(attacker, defender, result.attackerSlot, result.defenderSlot, result.attackerPower,
                    result.defenderPower, result.toll, result.blows, result.undefended != 0);
    return PlaceHeld<Held<IMatchPopUp>>(static_cast<PopUpBase*>(popup),
                                        [this](PopUpBase* p) { Place(p, true); });
}

std::shared_ptr<ICasinoPopUp> FactoryMatchPopUps::ShowCasino(bool interactive,
                                                             const std::string& lordResourceName, int hint) {
    auto* popup = Make<CasinoPopUp>(POPUP_CASINO);
    if (popup == nullptr) return nullptr;
    // Stored before setPopUp, so the hint is already in place when the popup is filled. Later
    // hints come through the handle's SetNextHint.
    popup->SetBonusBowl(hint);
    popup->setPopUp(interactive, lordResourceName);
    return PlaceHeld<CasinoHandle>(popup, [this](PopUpBase* p) { Place(p, false); });
}

std::shared_ptr<IMatchQuestionPopUp> FactoryMatchPopUps::ShowArtificeQuestion(int heldId, int newId,
                                                                              const std::string& text,
                                                                              int user) {
    auto* popup = Make<TwoButtonPopUp>(POPUP_TWO_BUTTON);
    if (popup == nullptr) return nullptr;
    // The two artifice ids are handed over before the text and the user. The handle is a
    // QuestionHandle, so the caller can read which button was chosen.
    popup->SetArtifice(heldId, newId);
    popup->SetPopUp(0, text, user);
    return PlaceHeld<QuestionHandle>(static_cast<PopUpBase*>(popup),
                                     [this](PopUpBase* p) { Place(p, false); });
}

std::shared_ptr<IMatchPopUp> FactoryMatchPopUps::ShowArtificeAlert(int artifice, int lordId) {
    auto* popup = Make<AlertPopUp_Artifice>(POPUP_ALERT_ARTIFICE);
    if (popup == nullptr) return nullptr;
    popup->SetPopUp_Artifice(artifice, lordId);
    return PlaceHeld<Held<IMatchPopUp>>(static_cast<PopUpBase*>(popup),
                                        [this](PopUpBase* p) { Place(p, false); });
}

std::shared_ptr<IArtificeTargetPopUp> FactoryMatchPopUps::ShowSelectArtificeTarget(int artifice) {
    auto* popup = Make<SelectArtificeTargetPopUp>(POPUP_SELECT_ARTIFICE_TARGET);
    if (popup == nullptr) return nullptr;
    popup->SetPopUp(artifice);
    // No limit on the targets is set here. The caller narrows them afterwards with
    // SetLimitTargetIndex on the returned handle, when the popup is already placed.
    return PlaceHeld<TargetHandle>(popup, [this](PopUpBase* p) { Place(p, false); });
}

std::shared_ptr<IMatchPopUp> FactoryMatchPopUps::ShowArtificeTakeCastle(int userLord, int targetLord,
                                                                        int userColour, int targetColour,
                                                                        int size, const std::string& name) {
    auto* popup = Make<AlertPopUp_ArtificeTakeCastle>(POPUP_ALERT_ARTIFICE_TAKE_CASTLE);
    if (popup == nullptr) return nullptr;
    // The values run in pairs, user before target: first both lords, then both colours. Swapping a
    // pair would show the castle moving the wrong way.
    popup->SetPopUp_ArtificeTakeCastle(userLord, targetLord, userColour, targetColour, size, name);
    return PlaceHeld<Held<IMatchPopUp>>(static_cast<PopUpBase*>(popup),
                                        [this](PopUpBase* p) { Place(p, false); });
}

std::shared_ptr<IMatchPopUp> FactoryMatchPopUps::ShowArtificeDegradeCastle(int userLord, int targetLord,
                                                                           int userColour, int targetColour,
                                                                           int size,
                                                                           const std::string& name) {
    auto* popup = Make<AlertPopUp_ArtificeDegradeCastle>(POPUP_ALERT_ARTIFICE_DEGRADE_CASTLE);
    if (popup == nullptr) return nullptr;
    // Takes the same arguments in the same order as the take castle alert; what differs is the
    // popup class and its kind, which must be changed together.
    popup->SetPopUp_ArtificeDegradeCastle(userLord, targetLord, userColour, targetColour, size, name);
    return PlaceHeld<Held<IMatchPopUp>>(static_cast<PopUpBase*>(popup),
                                        [this](PopUpBase* p) { Place(p, false); });
}

// Sizes and names are sorted by receiver. If the user gives a castle of size 2 and gets one of
// size 3, sizeToTarget is 2 and sizeToUser is 3, and the names follow the same rule.
std::shared_ptr<IMatchPopUp> FactoryMatchPopUps::ShowArtificeSwapCastle(int userLord, int targetLord,
                                                                        int userColour, int targetColour,
                                                                        int sizeToTarget, int sizeToUser,
                                                                        const std::string& nameToTarget,
                                                                        const std::string& nameToUser) {
    auto* popup = Make<AlertPopUp_ArtificeSwapCastle>(POPUP_ALERT_ARTIFICE_SWAP_CASTLE);
    if (popup == nullptr) return nullptr;
    // What the target receives is what the user gives away.
    popup->SetPopUp_ArtificeSwapCastle(userLord, targetLord, userColour, targetColour, sizeToTarget,
                                       sizeToUser, nameToTarget, nameToUser);
    return PlaceHeld<Held<IMatchPopUp>>(static_cast<PopUpBase*>(popup),
                                        [this](PopUpBase* p) { Place(p, false); });
}

std::shared_ptr<IFortressManagementPopUp> FactoryMatchPopUps::ShowFortressManagement(int player, int fortress,
                                                                                     int mode) {
    auto* popup = Make<FortressManagementPopUp>(POPUP_FORTRESS_MANAGEMENT);
    if (popup == nullptr) return nullptr;
    // The mode is reduced to a bool: 0 is false, and 1 and 2 both arrive as true, so the popup
    // cannot tell other modes apart.
    popup->setPopUp(player, fortress, mode != 0);
    return PlaceHeld<ManagementHandle>(popup, [this](PopUpBase* p) { Place(p, false); });
}

std::shared_ptr<IFortressPayPopUp> FactoryMatchPopUps::ShowFortressPay(int fortress, int player,
                                                                       int nearFortressCount) {
    auto* popup = Make<FortressPayPopUp>(POPUP_FORTRESS_PAY);
    if (popup == nullptr) return nullptr;
    popup->SetPopUp(fortress, player, nearFortressCount);
    // The typed handle is needed for IsPay, which compares the answer with a constant of
    // FortressPayPopUp.
    return PlaceHeld<PayHandle>(popup, [this](PopUpBase* p) { Place(p, false); });
}

std::shared_ptr<IBattleSelectPopUp> FactoryMatchPopUps::ShowBattleSelect(int player, int fortress,
                                                                         int battleKind) {
    auto* popup = Make<BattleSelectPopUp>(POPUP_BATTLE_SELECT);
    if (popup == nullptr) return nullptr;
    popup->SetPopUp(player, fortress, battleKind);
    // Placed at the default position although it belongs to a battle.
    return PlaceHeld<BattleSelectHandle>(popup, [this](PopUpBase* p) { Place(p, false); });
}

std::shared_ptr<IMatchPopUp> FactoryMatchPopUps::ShowWinningCondition(
    float seconds, int gameId, bool oneAtATime, const std::vector<std::string>& fortressNames, bool notify) {
    auto* popup = Make<WinningConditionPopUp>(POPUP_WINNING_CONDITION);
    if (popup == nullptr) return nullptr;
    // Whether closing is announced is passed in here as notify, before the popup is shown, so the
    // caller need not set it on the handle afterwards.
    popup->SetPopUp(seconds, gameId, oneAtATime, fortressNames, notify);
    return PlaceHeld<Held<IMatchPopUp>>(static_cast<PopUpBase*>(popup),
                                        [this](PopUpBase* p) { Place(p, false); });
}

std::shared_ptr<IUserBettingPopUp> FactoryMatchPopUps::ShowUserBetting() {
    auto* popup = Make<UserBettingPopUp>(POPUP_USER_BETTING);
    if (popup == nullptr) return nullptr;
    // Takes nothing from the caller, so the popup has to find the players to bet on by itself; the
    // choice comes back through the handle's GetChosenPlayer.
    popup->setPopUp();
    return PlaceHeld<BettingHandle>(popup, [this](PopUpBase* p) { Place(p, false); });
}
