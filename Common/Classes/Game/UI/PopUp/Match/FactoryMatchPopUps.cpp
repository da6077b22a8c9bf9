#include "Common/Classes/Game/UI/PopUp/Match/FactoryMatchPopUps.h"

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
#include "Common/Classes/Game/UI/PopUp/UserBettingPopUp.h"
#include "Common/Classes/Game/UI/PopUp/WinningCondition/WinningConditionPopUp.h"
#include "Common/Classes/Manager/PopUpManager.h"
#include "Engine/Base/Log.h"

namespace {

// A popup held by its owner: it stays alive while the handle lives.
class PopUpHandle : public IMatchChoicePopUp {
public:
    explicit PopUpHandle(PopUpBase* popup) : m_popup(popup) { m_popup->retain(); }
    ~PopUpHandle() override { m_popup->release(); }
    PopUpHandle(const PopUpHandle&) = delete;
    PopUpHandle& operator=(const PopUpHandle&) = delete;

    int GetPopUpCode() const override { return m_popup->GetOpenCode(); }
    bool IsOpen() const override { return m_popup->getParent() != nullptr && !m_popup->HasAnnouncedClose(); }
    void SetPostOnClose(bool post) override {
        if (auto* match = dynamic_cast<MatchPopUpBase*>(m_popup)) match->SetNotifyOnClose(post);
        if (auto* text = dynamic_cast<AlertPopUp_Text*>(m_popup)) text->SetNotifyOnClose(post);
    }
    void doCloseWithoutNoti() override { m_popup->doCloseWithoutNoti(); }
    int GetAnswer() const override { return m_popup->GetAnswer(); }
    int GetChoice() const override {
        const auto* match = dynamic_cast<const MatchPopUpBase*>(m_popup);
        return match != nullptr ? match->GetChoice() : -1;
    }
    void SetEnable(bool enabled) override {
        if (auto* match = dynamic_cast<MatchPopUpBase*>(m_popup)) match->SetEnable(enabled);
    }
    void SetLimitTargetIndex(int index) override {
        if (auto* match = dynamic_cast<MatchPopUpBase*>(m_popup)) match->SetLimitTargetIndex(index);
    }

private:
    PopUpBase* m_popup;
};

class CasinoHandle : public ICasinoPopUp {
public:
    explicit CasinoHandle(CasinoPopUp* popup) : m_popup(popup) { m_popup->retain(); }
    ~CasinoHandle() override { m_popup->release(); }
    CasinoHandle(const CasinoHandle&) = delete;
    CasinoHandle& operator=(const CasinoHandle&) = delete;

    int GetPopUpCode() const override { return m_popup->GetOpenCode(); }
    bool IsOpen() const override { return m_popup->getParent() != nullptr && !m_popup->HasAnnouncedClose(); }
    void SetPostOnClose(bool post) override { m_popup->SetNotifyOnClose(post); }
    void doCloseWithoutNoti() override { m_popup->doCloseWithoutNoti(); }
    int GetState() const override { return m_popup->GetStep(); }
    int GetPressedButton() const override { return m_popup->GetPendingRequest(); }
    void SetPressedButton(int button) override { m_popup->SetPendingRequest(button); }
    int GetWinnings() const override { return m_popup->GetWinnings(); }
    void SetWinningBowl(int bowl) override { m_popup->SetWinningBowl(bowl); }
    void SetPlayer(int player) override { m_player = player; }
    void SetNextHint(int hint) override { m_popup->SetBonusBowl(hint); }
    void Start() override { m_popup->Start(); }
    void Stop() override { m_popup->Stop(); }
    void Bowl1() override { m_popup->Bowl1(); }
    void Bowl2() override { m_popup->Bowl2(); }
    void SetHidden(bool hidden) override { m_popup->setVisible(!hidden); }

private:
    CasinoPopUp* m_popup;
    int m_player = 0;
};

}  // namespace

std::shared_ptr<IMatchChoicePopUp> FactoryMatchPopUps::Hold(PopUpBase* popup) {
    if (popup == nullptr) return nullptr;
    return std::make_shared<PopUpHandle>(popup);
}

template <typename T>
T* FactoryMatchPopUps::Make(int kind) const {
    if (m_layer == nullptr) {
        engine::logWarning("FactoryMatchPopUps: no layer for popup kind %d", kind);
        return nullptr;
    }
    engine::Node* node = PopUpManager::Instance()->GetSpecificTypePopUp(kind, m_layer);
    T* popup = dynamic_cast<T*>(node);
    if (popup == nullptr && node != nullptr)
        engine::logError("FactoryMatchPopUps: kind %d is not the popup asked for", kind);
    return popup;
}

std::shared_ptr<IMatchChoicePopUp> FactoryMatchPopUps::Place(PopUpBase* popup, bool battlePosition) const {
    if (popup == nullptr) return nullptr;
    std::shared_ptr<IMatchChoicePopUp> handle = Hold(popup);
    if (battlePosition) {
        popup->setParentWithBattlePosition(m_layer);
    } else {
        popup->setParentWithDefaultPosition(m_layer);
    }
    return handle;
}

std::shared_ptr<IMatchPopUp> FactoryMatchPopUps::ShowAlertText(const std::string& text, float seconds) {
    auto* popup = Make<AlertPopUp_Text>(POPUP_ALERT_TEXT);
    if (popup == nullptr) return nullptr;
    popup->SetPopUp_AlertText(text, seconds);
    return Place(popup, false);
}

std::shared_ptr<IMatchPopUp> FactoryMatchPopUps::ShowLibraryResult(int player, int kind, int amount,
                                                                   int bonus, int doubleKind,
                                                                   int doubleAmount, int doubleBonus,
                                                                   float seconds) {
    auto* popup = Make<AlertPopUp_LibraryResult>(POPUP_ALERT_LIBRARY_RESULT);
    if (popup == nullptr) return nullptr;
    popup->SetPopUp_LibraryResult(player, kind, amount, bonus, doubleKind, doubleAmount, doubleBonus,
                                  seconds);
    return Place(popup, false);
}

std::shared_ptr<IMatchPopUp> FactoryMatchPopUps::ShowDecideTurn(int firstPlayer, int style) {
    auto* popup = Make<DecideTurnPopUp>(POPUP_DECIDE_TURN);
    if (popup == nullptr) return nullptr;
    popup->SetPopUp(firstPlayer, style);
    return Place(popup, false);
}

std::shared_ptr<IMatchPopUp> FactoryMatchPopUps::ShowDefeat(int player) {
    auto* popup = Make<DeFeatPopup>(POPUP_DEFEAT);
    if (popup == nullptr) return nullptr;
    popup->setPopUp(player);
    return Place(popup, false);
}

std::shared_ptr<IMatchPopUp> FactoryMatchPopUps::ShowGameResultMulti(int winningKind,
                                                                     const std::vector<RANKLIST>& rows,
                                                                     bool flag, std::uint8_t byte, int value,
                                                                     const std::vector<_RewardItem>& items,
                                                                     int value2, bool lastFlag) {
    if (!m_resultMultiMaker || m_layer == nullptr) return nullptr;
    return m_resultMultiMaker(m_layer, winningKind, rows, flag, byte, value, items, value2, lastFlag);
}

std::shared_ptr<IMatchPopUp> FactoryMatchPopUps::ShowGardenResult(int player, int amount, float seconds) {
    auto* popup = Make<AlertPopUp_GardenResult>(POPUP_ALERT_GARDEN_RESULT);
    if (popup == nullptr) return nullptr;
    popup->SetPopUp_GardenResult(player, amount, seconds);
    return Place(popup, false);
}

std::shared_ptr<IMatchPopUp> FactoryMatchPopUps::ShowExhaustedAll(int player, int tax) {
    auto* popup = Make<AlertPopUp_ExhaustedAll>(POPUP_ALERT_EXHAUSTED_ALL);
    if (popup == nullptr) return nullptr;
    popup->SetPopUp_ExhaustedAll(player, tax);
    return Place(popup, false);
}

std::shared_ptr<IMatchPopUp> FactoryMatchPopUps::ShowSiegeBattle(const SiegeBattleResultReplyData& result,
                                                                 const std::vector<int>& zone, int attacker,
                                                                 int defender, int resultCode) {
    auto* popup = Make<BattleSiegePopUp>(POPUP_BATTLE_SIEGE);
    if (popup == nullptr) return nullptr;
    popup->SetPopUp(result.fortress, zone, attacker, defender, result.attackerSlot, result.defenderSlot,
                    result.attackerPower, result.defenderPower, result.rounds, result.roundLosses, resultCode,
                    result.undefended != 0);
    return Place(popup, true);
}

std::shared_ptr<IMatchPopUp> FactoryMatchPopUps::ShowManToManBattle(
    const ManToManBattleResultReplyData& result, int attacker, int defender) {
    auto* popup = Make<BattleManToManPopUp>(POPUP_BATTLE_MANTOMAN);
    if (popup == nullptr) return nullptr;
    popup->SetPopUp(attacker, defender, result.attackerSlot, result.defenderSlot, result.attackerPower,
                    result.defenderPower, result.toll, result.blows, result.undefended != 0);
    return Place(popup, true);
}

std::shared_ptr<ICasinoPopUp> FactoryMatchPopUps::ShowCasino(bool interactive,
                                                             const std::string& lordResourceName, int hint) {
    auto* popup = Make<CasinoPopUp>(POPUP_CASINO);
    if (popup == nullptr) return nullptr;
    popup->SetBonusBowl(hint);
    popup->setPopUp(interactive, lordResourceName);
    auto handle = std::make_shared<CasinoHandle>(popup);
    popup->setParentWithDefaultPosition(m_layer);
    return handle;
}

std::shared_ptr<IMatchChoicePopUp> FactoryMatchPopUps::ShowBattleSelect(int player, int fortressId,
                                                                        int battleKind) {
    auto* popup = Make<BattleSelectPopUp>(POPUP_BATTLE_SELECT);
    if (popup == nullptr) return nullptr;
    popup->SetPopUp(player, fortressId, battleKind);
    return Place(popup, false);
}

std::shared_ptr<IMatchChoicePopUp> FactoryMatchPopUps::ShowFortressManagement(int player, int fortressId) {
    auto* popup = Make<FortressManagementPopUp>(POPUP_FORTRESS_MANAGEMENT);
    if (popup == nullptr) return nullptr;
    popup->setPopUp(player, fortressId, false);
    return Place(popup, false);
}

std::shared_ptr<IMatchChoicePopUp> FactoryMatchPopUps::ShowFortressPay(int fortressId, int player,
                                                                       int unitedCount) {
    auto* popup = Make<FortressPayPopUp>(POPUP_FORTRESS_PAY);
    if (popup == nullptr) return nullptr;
    popup->SetPopUp(fortressId, player, unitedCount);
    return Place(popup, false);
}

std::shared_ptr<IMatchChoicePopUp> FactoryMatchPopUps::ShowArtificeTarget(int artificeId) {
    auto* popup = Make<SelectArtificeTargetPopUp>(POPUP_SELECT_ARTIFICE_TARGET);
    if (popup == nullptr) return nullptr;
    popup->SetPopUp(artificeId);
    return Place(popup, false);
}

std::shared_ptr<IMatchPopUp> FactoryMatchPopUps::ShowArtifice(int artificeId, int userLordId) {
    auto* popup = Make<AlertPopUp_Artifice>(POPUP_ALERT_ARTIFICE);
    if (popup == nullptr) return nullptr;
    popup->SetPopUp_Artifice(artificeId, userLordId);
    return Place(popup, false);
}

std::shared_ptr<IMatchPopUp> FactoryMatchPopUps::ShowSwapCastle(int userLordId, int targetLordId,
                                                                int userColour, int targetColour,
                                                                int givenSize, int receivedSize,
                                                                const std::string& givenName,
                                                                const std::string& receivedName) {
    auto* popup = Make<AlertPopUp_ArtificeSwapCastle>(POPUP_ALERT_ARTIFICE_SWAP_CASTLE);
    if (popup == nullptr) return nullptr;
    popup->SetPopUp_ArtificeSwapCastle(userLordId, targetLordId, userColour, targetColour, givenSize,
                                       receivedSize, givenName, receivedName);
    return Place(popup, false);
}

std::shared_ptr<IMatchPopUp> FactoryMatchPopUps::ShowTakeCastle(int userLordId, int targetLordId,
                                                                int userColour, int targetColour, int size,
                                                                const std::string& name) {
    auto* popup = Make<AlertPopUp_ArtificeTakeCastle>(POPUP_ALERT_ARTIFICE_TAKE_CASTLE);
    if (popup == nullptr) return nullptr;
    popup->SetPopUp_ArtificeTakeCastle(userLordId, targetLordId, userColour, targetColour, size, name);
    return Place(popup, false);
}

std::shared_ptr<IMatchPopUp> FactoryMatchPopUps::ShowDegradeCastle(int userLordId, int targetLordId,
                                                                   int userColour, int targetColour, int size,
                                                                   const std::string& name) {
    auto* popup = Make<AlertPopUp_ArtificeDegradeCastle>(POPUP_ALERT_ARTIFICE_DEGRADE_CASTLE);
    if (popup == nullptr) return nullptr;
    popup->SetPopUp_ArtificeDegradeCastle(userLordId, targetLordId, userColour, targetColour, size, name);
    return Place(popup, false);
}

std::shared_ptr<IMatchPopUp> FactoryMatchPopUps::ShowWinningCondition(
    float seconds, int gameId, bool oneAtATime, const std::vector<std::string>& fortressNames, bool notify) {
    auto* popup = Make<WinningConditionPopUp>(POPUP_WINNING_CONDITION);
    if (popup == nullptr) return nullptr;
    popup->SetPopUp(seconds, gameId, oneAtATime, fortressNames, notify);
    return Place(popup, false);
}

std::shared_ptr<IMatchChoicePopUp> FactoryMatchPopUps::ShowUserBetting() {
    auto* popup = Make<UserBettingPopUp>(POPUP_USER_BETTING);
    if (popup == nullptr) return nullptr;
    popup->setPopUp();
    return Place(popup, false);
}
