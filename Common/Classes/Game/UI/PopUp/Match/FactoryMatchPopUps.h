// The match's popups over the popup factory: the rules' (IMatchPopUps), the person's seat's (ISeatPopUps)
// and the information popups (IMatchInfoPopUps). Each Show* makes the popup of its kind
// with the layer as the layout's owner, fills it with its set-up call, places it on the layer (the
// battles at the battle position, everything else at the default position) and hands back a handle
// that holds it until the owner lets the handle go. Without a layer, or when the factory cannot make
// the popup, a Show* returns null (the rules then go on as if it had closed).
//
// The multiplayer result (kind 45) is the result screens' popup: it is made through the maker they
// install (SetGameResultMultiMaker); without one it is not shown.
//
// The game session makes one for a match over its play layer and puts it in the match's object set;
// the popups read the match through MatchPopUpContext. GL thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Common/Classes/Game/Logic/MatchInfoPopUps.h"
#include "Common/Classes/Game/Logic/MatchPopUps.h"
#include "Common/Classes/Game/Logic/SeatPopUps.h"

namespace engine {
class Node;
}
class PopUpBase;
class CasinoPopUp;

class FactoryMatchPopUps : public IMatchPopUps, public ISeatPopUps, public IMatchInfoPopUps {
public:
    using GameResultMultiMaker = std::function<std::shared_ptr<IMatchPopUp>(
        engine::Node* layer, int winningKind, const std::vector<RANKLIST>& rows, bool flag, std::uint8_t byte,
        int value, const std::vector<_RewardItem>& items, int value2, bool lastFlag)>;

    // The layer the popups go on (not retained; it outlives the match's popups).
    explicit FactoryMatchPopUps(engine::Node* layer = nullptr) : m_layer(layer) {}
    void SetLayer(engine::Node* layer) { m_layer = layer; }
    engine::Node* GetLayer() const { return m_layer; }
    void SetGameResultMultiMaker(GameResultMultiMaker maker) { m_resultMultiMaker = std::move(maker); }

    // A handle of a popup placed by someone else (the HUD's, the tests').
    static std::shared_ptr<IMatchPopUp> Hold(PopUpBase* popup);

    std::shared_ptr<IMatchPopUp> ShowAlertText(const std::string& text, float seconds) override;
    std::shared_ptr<IMatchPopUp> ShowLibraryResult(int player, int kind, int amount, int bonus,
                                                   int doubleKind, int doubleAmount, int doubleBonus,
                                                   float seconds) override;
    std::shared_ptr<IMatchPopUp> ShowDecideTurn(int firstPlayer, int style) override;
    std::shared_ptr<IMatchPopUp> ShowDefeat(int player) override;
    std::shared_ptr<IMatchPopUp> ShowGameResultMulti(int winningKind, const std::vector<RANKLIST>& rows,
                                                     bool flag, std::uint8_t byte, int value,
                                                     const std::vector<_RewardItem>& items, int value2,
                                                     bool lastFlag) override;
    std::shared_ptr<IMatchPopUp> ShowGardenResult(int player, int amount, float seconds) override;
    std::shared_ptr<IMatchPopUp> ShowExhaustedAll(int player, int tax) override;
    std::shared_ptr<IMatchPopUp> ShowSiegeBattle(const SiegeBattleResultReplyData& result,
                                                 const std::vector<int>& zone, int attacker, int defender,
                                                 int resultCode) override;
    std::shared_ptr<IMatchPopUp> ShowManToManBattle(const ManToManBattleResultReplyData& result, int attacker,
                                                    int defender) override;
    std::shared_ptr<ICasinoPopUp> ShowCasino(bool interactive, const std::string& lordResourceName,
                                             int hint) override;

    // ---- artifices
    std::shared_ptr<IMatchQuestionPopUp> ShowArtificeQuestion(int heldId, int newId, const std::string& text,
                                                              int user) override;
    std::shared_ptr<IMatchPopUp> ShowArtificeAlert(int artifice, int lordId) override;
    // The limit the artifice sets is a player: his slot alone takes a touch.
    std::shared_ptr<IArtificeTargetPopUp> ShowSelectArtificeTarget(int artifice) override;
    std::shared_ptr<IMatchPopUp> ShowArtificeTakeCastle(int userLord, int targetLord, int userColour,
                                                        int targetColour, int size,
                                                        const std::string& name) override;
    std::shared_ptr<IMatchPopUp> ShowArtificeDegradeCastle(int userLord, int targetLord, int userColour,
                                                           int targetColour, int size,
                                                           const std::string& name) override;
    std::shared_ptr<IMatchPopUp> ShowArtificeSwapCastle(int userLord, int targetLord, int userColour,
                                                        int targetColour, int sizeToTarget, int sizeToUser,
                                                        const std::string& nameToTarget,
                                                        const std::string& nameToUser) override;

    // ---- the person's seat
    std::shared_ptr<IFortressManagementPopUp> ShowFortressManagement(int player, int fortress,
                                                                     int mode) override;
    std::shared_ptr<IFortressPayPopUp> ShowFortressPay(int fortress, int player,
                                                       int nearFortressCount) override;
    std::shared_ptr<IBattleSelectPopUp> ShowBattleSelect(int player, int fortress, int battleKind) override;

    // ---- information
    std::shared_ptr<IMatchPopUp> ShowWinningCondition(float seconds, int gameId, bool oneAtATime,
                                                      const std::vector<std::string>& fortressNames,
                                                      bool notify) override;
    std::shared_ptr<IUserBettingPopUp> ShowUserBetting() override;

private:
    template <typename T>
    T* Make(int kind) const;
    void Place(PopUpBase* popup, bool battlePosition) const;

    engine::Node* m_layer;
    GameResultMultiMaker m_resultMultiMaker;
};
